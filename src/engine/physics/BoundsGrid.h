#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned box; edges that touch count as overlapping.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    bool Overlaps(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// A uniform grid over a set of boxes, built anew from where they are now. The cells take their
// size from the boxes (twice their mean size, fewer cells when the boxes are spread far apart);
// a box is listed in every cell it covers, and the few boxes far larger than the rest are kept on
// a list of their own instead of filling many cells. A search reads only the cells around the box
// it is given and reports every listed box that overlaps it exactly once. Building reuses the
// storage of the last build: a grid of the same size or smaller allocates nothing.
class BoundsGrid {
public:
    // Lists the boxes `bounds[id]` for every id in `ids`. Both spans are read again by searches,
    // so they must stay as they are until the grid is built again. Every box must be finite.
    void Build(std::span<const Bounds2D> bounds, std::span<const uint32_t> ids);

    // Calls f(id) for every listed box that overlaps `q`, each once, in no particular order.
    template <class F> void ForEachOverlap(const Bounds2D& q, F&& f) const;

private:
    static int Cell(float at, int cells) {
        // The edge cells take everything beyond the grid (and what a float cannot place).
        if (!(at > 0.f)) return 0;
        if (at >= static_cast<float>(cells - 1)) return cells - 1;
        return static_cast<int>(at);
    }
    int CellX(float x) const { return Cell((x - origin_.x) * inverse_, nx_); }
    int CellY(float y) const { return Cell((y - origin_.y) * inverse_, ny_); }

    std::span<const Bounds2D> bounds_;
    std::vector<uint32_t> small_;    // ids in the cells
    std::vector<uint32_t> large_;    // ids searched one by one
    std::vector<uint32_t> start_;    // per cell, row by row: where its ids begin in entries_; one more at the end
    std::vector<uint32_t> entries_;  // ids, cell after cell
    Bounds2D extent_{};              // of the boxes in the cells
    Vector2 origin_{};
    float inverse_ = 1.f;            // cells per world unit
    int nx_ = 0, ny_ = 0;
};

template <class F> void BoundsGrid::ForEachOverlap(const Bounds2D& q, F&& f) const {
    for (uint32_t id : large_)
        if (bounds_[id].Overlaps(q)) f(id);
    if (small_.empty() || !extent_.Overlaps(q)) return;
    const int x0 = CellX(q.min.x), x1 = CellX(q.max.x);
    const int y0 = CellY(q.min.y), y1 = CellY(q.max.y);
    // A box that covers more cells than there are boxes in them is quicker to test against each.
    if (static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1) > small_.size()) {
        for (uint32_t id : small_)
            if (bounds_[id].Overlaps(q)) f(id);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
            for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                const uint32_t id = entries_[k];
                const Bounds2D& b = bounds_[id];
                if (!b.Overlaps(q)) continue;
                // Both boxes cover the cell that holds the lower corner of their overlap, and only
                // one cell holds it: report the pair from there.
                if (CellX(std::max(q.min.x, b.min.x)) == x && CellY(std::max(q.min.y, b.min.y)) == y) f(id);
            }
        }
}

}  // namespace engine

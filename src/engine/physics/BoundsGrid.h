#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned box; edges that touch count as overlapping.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    // Without branches: in a search the outcome is a coin toss for the branch predictor.
    bool Overlaps(const Bounds2D& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y);
    }
};

// A uniform grid over a set of boxes, built anew from where they are now. The cells take their
// size from the boxes (twice their mean size; coarser when the boxes are spread far apart, so
// that there are at most about twice as many cells as boxes), each
// box is listed once, in the cell that holds its centre, and the few boxes far larger than the
// rest are kept on a list of their own. A search reads the cells that can hold the centre of a
// box overlapping the one it is given, and reports every listed box that overlaps it, each once.
// Building reuses the storage of the last build, so that a grid no larger than before allocates
// nothing.
class BoundsGrid {
public:
    // Lists the boxes `bounds[id]` for every id in `ids`; searches read `bounds` again, so it must
    // stay as it is until the next Build. Every box must be finite.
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
    std::vector<uint32_t> cellOf_;   // beside small_: its cell
    std::vector<uint32_t> start_;    // per cell, row by row: where its ids begin in entries_; one more at the end
    std::vector<uint32_t> entries_;  // ids, cell after cell
    Bounds2D centres_{};             // around the centres of the boxes
    Vector2 reach_{};                // the largest half width and half height among them
    Vector2 origin_{};
    float inverse_ = 1.f;            // cells per world unit
    int nx_ = 0, ny_ = 0;
};

template <class F> void BoundsGrid::ForEachOverlap(const Bounds2D& q, F&& f) const {
    for (uint32_t id : large_)
        if (bounds_[id].Overlaps(q)) f(id);
    // A box that overlaps q has its centre within its own reach of q.
    const Bounds2D around{q.min - reach_, q.max + reach_};
    if (small_.empty() || !centres_.Overlaps(around)) return;
    const int x0 = CellX(around.min.x), x1 = CellX(around.max.x);
    const int y0 = CellY(around.min.y), y1 = CellY(around.max.y);
    // A box that covers more cells than there are boxes in them is quicker to test against each.
    if (static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1) > small_.size()) {
        for (uint32_t id : small_)
            if (bounds_[id].Overlaps(q)) f(id);
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(nx_);
        const uint32_t end = start_[row + static_cast<size_t>(x1) + 1];
        // The cells of a row follow each other in entries_.
        for (uint32_t k = start_[row + static_cast<size_t>(x0)]; k < end; ++k) {
            const uint32_t id = entries_[k];
            if (bounds_[id].Overlaps(q)) f(id);
        }
    }
}

}  // namespace engine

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

// A uniform grid over a set of boxes, kept between frames: a box that moves changes cells only
// when its centre crosses into another one, so a crowd that walks costs a check per box that
// moved and no new grid. The boxes are known by ids (small numbers: the physics world's slots)
// and their bounds live with the caller, who passes them to every search.
//
// A build takes the cell size from the boxes (twice their mean size; coarser when they are spread
// far apart, so that there are at most about twice as many cells as boxes) and covers the area
// of their centres. Each box is listed once, in the cell that holds its centre (a centre outside
// the area in the nearest edge cell), and the few boxes far larger than the cells are kept on a
// list of their own. A search reads the cells that can hold the centre of a box overlapping the
// one it is given and reports every listed box that overlaps it, each once. When the boxes have
// become far more or fewer than the grid was built for, or many have walked out of its area, the
// grid says it is stale and the caller builds it anew. Nothing allocates once the grid has seen
// as many boxes as it holds.
class BoundsGrid {
public:
    // Lists the boxes `bounds[id]` for every id in `ids`, and no others. Every box must be finite.
    void Build(std::span<const Bounds2D> bounds, std::span<const uint32_t> ids);
    // Lists nothing any more; `built()` is false until the next build.
    void Clear();
    bool built() const { return built_; }
    size_t size() const { return count_; }
    bool Lists(uint32_t id) const { return id < cell_.size() && cell_[id] != kNone; }

    // The box `id`, listed or not yet, now has bounds `b` (finite): it goes to the cell of its centre.
    void Place(uint32_t id, const Bounds2D& b);
    void Remove(uint32_t id);
    // The box listed as `from` is known as `to` from now on (`to` is not listed).
    void Rename(uint32_t from, uint32_t to);
    // Building the grid anew would serve searches better.
    bool Stale() const;

    // Calls f(id) for every listed box that overlaps `q`, each once, in no particular order.
    template <class F> void ForEachOverlap(std::span<const Bounds2D> bounds, const Bounds2D& q, F&& f) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    static int Cell(float at, int cells) {
        // The edge cells take everything beyond the grid (and what a float cannot place).
        if (!(at > 0.f)) return 0;
        if (at >= static_cast<float>(cells - 1)) return cells - 1;
        return static_cast<int>(at);
    }
    int CellX(float x) const { return Cell((x - origin_.x) * inverse_, nx_); }
    int CellY(float y) const { return Cell((y - origin_.y) * inverse_, ny_); }
    uint32_t largeList() const { return static_cast<uint32_t>(nx_) * static_cast<uint32_t>(ny_); }
    void Link(uint32_t id, uint32_t cell);
    void Unlink(uint32_t id);

    // Per cell, row by row, and then the list of large boxes: the first id there, or kNone.
    std::vector<uint32_t> head_;
    // Per id: the next and the previous id in its cell (kNone at the ends), its cell (kNone when
    // not listed), whether its centre lies outside the grid's area.
    std::vector<uint32_t> next_, prev_, cell_;
    std::vector<uint8_t> outside_;
    Vector2 origin_{};
    float inverse_ = 1.f;  // cells per world unit
    float large_ = 0.f;    // a box wider or taller than this goes on the list of large ones
    int nx_ = 0, ny_ = 0;
    Vector2 area_{};       // the far corner of the area the cells cover
    Vector2 reach_{};      // at least the largest half width and half height of a listed small box
    size_t count_ = 0, builtFor_ = 0, outsideCount_ = 0;
    bool built_ = false;
};

template <class F> void BoundsGrid::ForEachOverlap(std::span<const Bounds2D> bounds, const Bounds2D& q, F&& f) const {
    if (!built_) return;
    for (uint32_t id = head_[largeList()]; id != kNone; id = next_[id])
        if (bounds[id].Overlaps(q)) f(id);
    // A box that overlaps q has its centre within its own reach of q.
    const Bounds2D around{q.min - reach_, q.max + reach_};
    const int x0 = CellX(around.min.x), x1 = CellX(around.max.x);
    const int y0 = CellY(around.min.y), y1 = CellY(around.max.y);
    for (int y = y0; y <= y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(nx_);
        for (int x = x0; x <= x1; ++x)
            for (uint32_t id = head_[row + static_cast<size_t>(x)]; id != kNone; id = next_[id])
                if (bounds[id].Overlaps(q)) f(id);
    }
}

}  // namespace engine

#include "engine/physics/BoundsGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A box wider or taller than this many cells goes on the list of large ones.
constexpr float kLargeInCells = 4.f;
// The grid has at most this many cells per listed box (plus a few), however far apart they are.
constexpr double kCellsPerBox = 2.0;
constexpr float kSmallestCell = 1e-4f;

// Halves first, so that no sum overflows.
Vector2 Centre(const Bounds2D& b) { return {b.min.x * 0.5f + b.max.x * 0.5f, b.min.y * 0.5f + b.max.y * 0.5f}; }

// Grows a vector's storage with room to spare, so that a crowd that keeps growing reaches the
// heap only now and then.
void Room(std::vector<uint32_t>& v, size_t size) {
    if (v.capacity() < size) v.reserve(2 * size);
}
}  // namespace

void BoundsGrid::Build(std::span<const Bounds2D> bounds, std::span<const uint32_t> ids) {
    bounds_ = bounds;
    small_.clear();
    large_.clear();
    cellOf_.clear();
    nx_ = ny_ = 0;
    if (ids.empty()) return;

    // First pass: the mean size and where the centres are.
    double sizes = 0;
    float loX = INFINITY, loY = INFINITY, hiX = -INFINITY, hiY = -INFINITY;
    for (uint32_t id : ids) {
        const Bounds2D& b = bounds[id];
        sizes += std::max(b.max.x - b.min.x, b.max.y - b.min.y);
        const Vector2 c = Centre(b);
        loX = std::min(loX, c.x);
        loY = std::min(loY, c.y);
        hiX = std::max(hiX, c.x);
        hiY = std::max(hiY, c.y);
    }
    centres_ = {{loX, loY}, {hiX, hiY}};
    float cell = std::max(kSmallestCell, static_cast<float>(2.0 * sizes / static_cast<double>(ids.size())));
    const float large = cell * kLargeInCells;

    // Coarser cells for boxes spread far apart, so that the grid stays about as big as the list.
    const double spanX = static_cast<double>(hiX) - loX;
    const double spanY = static_cast<double>(hiY) - loY;
    const double most = kCellsPerBox * static_cast<double>(ids.size()) + 16.0;
    double cx, cy;
    for (;;) {
        cx = std::floor(spanX / cell) + 1.0;
        cy = std::floor(spanY / cell) + 1.0;
        if (cx * cy <= most) break;
        cell = static_cast<float>(cell * std::max(1.25, std::sqrt(cx * cy / most)));
    }
    nx_ = static_cast<int>(cx);
    ny_ = static_cast<int>(cy);
    origin_ = centres_.min;
    inverse_ = 1.f / cell;
    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(ny_);
    Room(start_, cells + 1);
    start_.assign(cells + 1, 0);

    // Second pass: large boxes aside, the others counted into the cell of their centre. In
    // locals: the compiler would store members back on every turn.
    Room(small_, ids.size());
    Room(cellOf_, ids.size());
    float reachX = 0.f, reachY = 0.f;
    for (uint32_t id : ids) {
        const Bounds2D& b = bounds[id];
        if (b.max.x - b.min.x > large || b.max.y - b.min.y > large) {
            large_.push_back(id);
            continue;
        }
        const Vector2 c = Centre(b);
        reachX = std::max(reachX, std::max(c.x - b.min.x, b.max.x - c.x));
        reachY = std::max(reachY, std::max(c.y - b.min.y, b.max.y - c.y));
        const auto at = static_cast<uint32_t>(CellY(c.y) * nx_ + CellX(c.x));
        small_.push_back(id);
        cellOf_.push_back(at);
        ++start_[at + 1];
    }
    if (small_.empty()) return;
    // The differences were rounded: one step up makes sure no box reaches further from its
    // centre, so that a search never misses the cell a box is listed in.
    reach_ = {std::nextafter(reachX, INFINITY), std::nextafter(reachY, INFINITY)};

    // Counting sort: back to front with the ends counting down, so that each end ends up where
    // its cell begins and the ids of a cell keep their order.
    for (size_t i = 1; i <= cells; ++i) start_[i] += start_[i - 1];
    Room(entries_, small_.size());
    entries_.resize(small_.size());
    for (size_t k = small_.size(); k-- > 0;) entries_[--start_[cellOf_[k] + 1]] = small_[k];
    for (size_t i = 0; i < cells; ++i) start_[i] = start_[i + 1];
    start_[cells] = static_cast<uint32_t>(entries_.size());
}

}  // namespace engine

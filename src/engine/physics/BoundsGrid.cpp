#include "engine/physics/BoundsGrid.h"

#include <cmath>

namespace engine {

namespace {
// A box wider or taller than this many cells goes on the list of large ones.
constexpr float kLargeInCells = 4.f;
// The grid has at most this many cells per listed box (plus a few), however far apart they are.
constexpr double kCellsPerBox = 4.0;
constexpr float kSmallestCell = 1e-4f;
}  // namespace

void BoundsGrid::Build(std::span<const Bounds2D> bounds, std::span<const uint32_t> ids) {
    bounds_ = bounds;
    small_.clear();
    large_.clear();
    entries_.clear();
    nx_ = ny_ = 0;
    if (ids.empty()) return;

    double sizes = 0;
    for (uint32_t id : ids) {
        const Bounds2D& b = bounds[id];
        sizes += std::max(b.max.x - b.min.x, b.max.y - b.min.y);
    }
    float cell = std::max(kSmallestCell, static_cast<float>(2.0 * sizes / static_cast<double>(ids.size())));
    const float large = cell * kLargeInCells;
    extent_ = {{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (uint32_t id : ids) {
        const Bounds2D& b = bounds[id];
        if (b.max.x - b.min.x > large || b.max.y - b.min.y > large) {
            large_.push_back(id);
            continue;
        }
        small_.push_back(id);
        extent_.min = {std::min(extent_.min.x, b.min.x), std::min(extent_.min.y, b.min.y)};
        extent_.max = {std::max(extent_.max.x, b.max.x), std::max(extent_.max.y, b.max.y)};
    }
    if (small_.empty()) return;

    // Coarser cells for boxes spread far apart, so that the grid stays about as big as the list.
    const double spanX = static_cast<double>(extent_.max.x) - extent_.min.x;
    const double spanY = static_cast<double>(extent_.max.y) - extent_.min.y;
    const double most = kCellsPerBox * static_cast<double>(small_.size()) + 64.0;
    double cx, cy;
    for (;;) {
        cx = std::floor(spanX / cell) + 1.0;
        cy = std::floor(spanY / cell) + 1.0;
        if (cx * cy <= most) break;
        cell = static_cast<float>(cell * std::max(1.25, std::sqrt(cx * cy / most)));
    }
    nx_ = static_cast<int>(cx);
    ny_ = static_cast<int>(cy);
    origin_ = extent_.min;
    inverse_ = 1.f / cell;

    // Counting sort of the ids into their cells.
    // Room to spare when the storage grows, so that a crowd that keeps growing reaches the heap
    // only now and then.
    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(ny_);
    if (start_.capacity() < cells + 1) start_.reserve(2 * (cells + 1));
    start_.assign(cells + 1, 0);
    for (uint32_t id : small_) {
        const Bounds2D& b = bounds[id];
        const int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++start_[static_cast<size_t>(y) * static_cast<size_t>(nx_) + static_cast<size_t>(x) + 1];
    }
    for (size_t i = 1; i <= cells; ++i) start_[i] += start_[i - 1];
    if (entries_.capacity() < start_[cells]) entries_.reserve(2 * start_[cells]);
    entries_.resize(start_[cells]);
    // Filled back to front with the starts counting down, so they end where each cell begins.
    for (size_t k = small_.size(); k-- > 0;) {
        const uint32_t id = small_[k];
        const Bounds2D& b = bounds[id];
        const int x0 = CellX(b.min.x), x1 = CellX(b.max.x), y0 = CellY(b.min.y), y1 = CellY(b.max.y);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t c = static_cast<size_t>(y) * static_cast<size_t>(nx_) + static_cast<size_t>(x);
                entries_[--start_[c + 1]] = id;
            }
    }
    // Each start_[c + 1] now holds where cell c begins; shift them back by one cell.
    for (size_t i = 0; i < cells; ++i) start_[i] = start_[i + 1];
    start_[cells] = static_cast<uint32_t>(entries_.size());
}

}  // namespace engine

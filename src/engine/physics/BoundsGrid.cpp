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
// A grid is built anew when the boxes are this many times more or fewer than it was built for,
// or when more than this share of them lie outside its area.
constexpr size_t kGrowth = 2;
constexpr size_t kOutsideShare = 8;

// Halves first, so that no sum overflows.
Vector2 Centre(const Bounds2D& b) { return {b.min.x * 0.5f + b.max.x * 0.5f, b.min.y * 0.5f + b.max.y * 0.5f}; }

// Grows a vector's storage with room to spare, so that a crowd that keeps growing reaches the
// heap only now and then.
template <class T> void Room(std::vector<T>& v, size_t size, T fill) {
    if (v.capacity() < size) v.reserve(2 * size);
    if (v.size() < size) v.resize(size, fill);
}
}  // namespace

void BoundsGrid::Clear() {
    std::fill(cell_.begin(), cell_.end(), kNone);
    std::fill(outside_.begin(), outside_.end(), uint8_t{0});
    count_ = builtFor_ = outsideCount_ = 0;
    built_ = false;
}

void BoundsGrid::Build(std::span<const Bounds2D> bounds, std::span<const uint32_t> ids) {
    Clear();
    if (ids.empty()) return;

    // The mean size and where the centres are.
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
    float cell = std::max(kSmallestCell, static_cast<float>(2.0 * sizes / static_cast<double>(ids.size())));
    large_ = cell * kLargeInCells;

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
    origin_ = {loX, loY};
    inverse_ = 1.f / cell;
    area_ = {loX + static_cast<float>(cx) * cell, loY + static_cast<float>(cy) * cell};
    reach_ = {};
    head_.assign(largeList() + 1, kNone);
    built_ = true;
    for (uint32_t id : ids) Place(id, bounds[id]);
    builtFor_ = count_;
}

void BoundsGrid::Link(uint32_t id, uint32_t cell) {
    cell_[id] = cell;
    prev_[id] = kNone;
    next_[id] = head_[cell];
    if (head_[cell] != kNone) prev_[head_[cell]] = id;
    head_[cell] = id;
}

void BoundsGrid::Unlink(uint32_t id) {
    const uint32_t cell = cell_[id];
    if (prev_[id] != kNone)
        next_[prev_[id]] = next_[id];
    else
        head_[cell] = next_[id];
    if (next_[id] != kNone) prev_[next_[id]] = prev_[id];
    cell_[id] = kNone;
}

void BoundsGrid::Place(uint32_t id, const Bounds2D& b) {
    if (!built_) return;
    if (id >= cell_.size()) {
        Room(cell_, size_t{id} + 1, kNone);
        Room(next_, size_t{id} + 1, kNone);
        Room(prev_, size_t{id} + 1, kNone);
        Room(outside_, size_t{id} + 1, uint8_t{0});
    }
    const Vector2 c = Centre(b);
    uint32_t cell;
    if (b.max.x - b.min.x > large_ || b.max.y - b.min.y > large_) {
        cell = largeList();
    } else {
        cell = static_cast<uint32_t>(CellY(c.y) * nx_ + CellX(c.x));
        // The halves were rounded: one step up makes sure no box reaches further from its centre
        // than a search looks.
        const float rx = std::max(c.x - b.min.x, b.max.x - c.x), ry = std::max(c.y - b.min.y, b.max.y - c.y);
        if (rx > reach_.x) reach_.x = std::nextafter(rx, INFINITY);
        if (ry > reach_.y) reach_.y = std::nextafter(ry, INFINITY);
    }
    const uint8_t outside = !(c.x >= origin_.x && c.x <= area_.x && c.y >= origin_.y && c.y <= area_.y);
    if (cell_[id] == kNone) {
        ++count_;
    } else {
        outsideCount_ -= outside_[id];
        if (cell_[id] == cell) {
            outsideCount_ += outside;
            outside_[id] = outside;
            return;
        }
        Unlink(id);
    }
    outsideCount_ += outside;
    outside_[id] = outside;
    Link(id, cell);
}

void BoundsGrid::Remove(uint32_t id) {
    if (!Lists(id)) return;
    Unlink(id);
    outsideCount_ -= outside_[id];
    outside_[id] = 0;
    --count_;
}

void BoundsGrid::Rename(uint32_t from, uint32_t to) {
    if (!Lists(from) || from == to) return;
    if (to >= cell_.size()) {
        Room(cell_, size_t{to} + 1, kNone);
        Room(next_, size_t{to} + 1, kNone);
        Room(prev_, size_t{to} + 1, kNone);
        Room(outside_, size_t{to} + 1, uint8_t{0});
    }
    const uint32_t cell = cell_[from];
    cell_[to] = cell;
    next_[to] = next_[from];
    prev_[to] = prev_[from];
    outside_[to] = outside_[from];
    if (prev_[to] != kNone)
        next_[prev_[to]] = to;
    else
        head_[cell] = to;
    if (next_[to] != kNone) prev_[next_[to]] = to;
    cell_[from] = kNone;
    outside_[from] = 0;
}

bool BoundsGrid::Stale() const {
    if (!built_) return true;
    return count_ > builtFor_ * kGrowth + 16 || count_ * kGrowth + 16 < builtFor_ || outsideCount_ * kOutsideShare > count_ + 16;
}

}  // namespace engine

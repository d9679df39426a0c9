#pragma once
#include <cstdint>

namespace engine::ui {

class RectTransform;

// Lays out a subtree now: sizes asked for bottom-up and rectangles set top-down, widths first,
// then heights. The UI passes lay out every tree before each frame is drawn and before taps are
// cast, so this is for code that reads positions right after changing a container.
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Layout passes run so far (every root laid out counts one), for benchmarks and tests that
    // check a screen which does not change is not laid out again. Frame thread only.
    static std::uint64_t passCount();
};

}  // namespace engine::ui

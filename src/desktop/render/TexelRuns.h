#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop {

// An ARGB image kept as runs along each of its rows, for compositing into a surface: clear texels
// are skipped, a texel repeated along the row (the inside of a panel, a gradient's row, a flat
// part of a map) is kept once and filled or blended over its run, and the rest is kept texel by
// texel, copied where a stretch of it is opaque and blended elsewhere. The interface art (9-sliced
// panels, buttons and bars with gradients from top to bottom) keeps a few percent of its texels,
// and drawing it writes each pixel once without reading a texel for it.
class TexelRuns {
public:
    // Appends a row of `width` texels.
    void AddRow(const uint32_t* argb, int width);
    int rows() const { return rowStarts_.empty() ? 0 : static_cast<int>(rowStarts_.size()) - 1; }
    bool empty() const { return rows() == 0; }
    // Whether every texel of every row is opaque.
    bool opaque() const { return opaque_; }
    size_t bytes() const { return (runs_.capacity() + rowStarts_.capacity()) * sizeof(uint32_t); }
    void clear();
    // Gives back what the rows' vectors hold beyond their texels, once the last row is added.
    void ShrinkToFit();

    // Draws columns [from, to) of row `row` over `out` (the pixel of column `from`) as BlendRow
    // would draw the row's texels: pixel for pixel the same.
    void DrawRow(int row, int from, int to, uint32_t* out) const;

private:
    // A run's word: its kind in the top two bits, its length in texels below.
    enum Kind : uint32_t { kSkip = 0, kCopy = 1, kBlend = 2, kFill = 3 };
    static constexpr int kKindShift = 30;
    static constexpr uint32_t kLengthMask = (1u << kKindShift) - 1;
    // A texel repeated this many times is kept once; clear ones this many times are skipped; an
    // opaque stretch among kept texels this long is copied rather than blended.
    static constexpr int kFillRun = 32, kSkipRun = 8, kCopyRun = 64;
    void AddKept(const uint32_t* argb, int n);
    void AddRun(Kind kind, int n, const uint32_t* texels, int count);

    std::vector<uint32_t> runs_;       // each run's word, then the texels it keeps
    std::vector<uint32_t> rowStarts_;  // where each row's runs start, and where the last one ends
    bool opaque_ = true;
};

}  // namespace desktop

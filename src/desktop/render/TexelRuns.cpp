/*
 * Encodes rows of ARGB texels as runs in one flat array of words, and decodes them again to draw
 * part of a row. AddRow cuts a row into skips and fills and hands what lies between to AddKept,
 * which splits it into copies and blends; both write through AddRun. `rowStarts_` holds one offset
 * more than there are rows, so a row ends where the next begins.
 */
#include "desktop/render/TexelRuns.h"

#include <algorithm>
#include <cstring>

#include "desktop/render/Blend.h"

namespace desktop {

void TexelRuns::clear() {
    runs_.clear();
    rowStarts_.clear();
    opaque_ = true;
}

void TexelRuns::ShrinkToFit() {
    runs_.shrink_to_fit();
    rowStarts_.shrink_to_fit();
}

// `n` is the number of columns covered and `count` the number of texels stored, which differ for
// skips and fills: a fill of 40 columns is the word (3 << 30) | 40 and one texel. `n` must fit
// below the kind bits.
void TexelRuns::AddRun(Kind kind, int n, const uint32_t* texels, int count) {
    runs_.push_back(static_cast<uint32_t>(kind) << kKindShift | static_cast<uint32_t>(n));
    runs_.insert(runs_.end(), texels, texels + count);
}

void TexelRuns::AddKept(const uint32_t* argb, int n) {
    // Opaque stretches long enough are copied; what lies between them is blended.
    int blendFrom = 0;
    for (int i = 0; i < n;) {
        if (argb[i] >> 24 != 255) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && argb[j] >> 24 == 255) ++j;
        if (j - i >= kCopyRun) {
            // For 10 translucent, 70 opaque and 5 translucent texels this gives a blend of 10, a
            // copy of 70 and a blend of 5. With only 40 opaque in the middle, all 55 stay one
            // blend.
            if (i > blendFrom) AddRun(kBlend, i - blendFrom, argb + blendFrom, i - blendFrom);
            AddRun(kCopy, j - i, argb + i, j - i);
            blendFrom = j;
        }
        i = j;
    }
    if (n > blendFrom) AddRun(kBlend, n - blendFrom, argb + blendFrom, n - blendFrom);
}

void TexelRuns::AddRow(const uint32_t* argb, int width) {
    if (rowStarts_.empty()) rowStarts_.push_back(0);
    opaque_ = opaque_ && std::all_of(argb, argb + width, [](uint32_t t) { return t >> 24 == 255; });
    int keptFrom = 0;  // texels from here on are kept one by one, unless a run follows
    for (int i = 0; i < width;) {
        int j = i + 1;
        while (j < width && argb[j] == argb[i]) ++j;
        const bool clear = argb[i] >> 24 == 0;
        // Runs are of identical words, so clear texels that differ in their colour bits do not
        // join into one skip.
        if (j - i >= (clear ? kSkipRun : kFillRun)) {
            if (i > keptFrom) AddKept(argb + keptFrom, i - keptFrom);
            // Clear texels at the end of the row draw nothing: the row ends before them.
            if (j < width || !clear) AddRun(clear ? kSkip : kFill, j - i, argb + i, clear ? 0 : 1);
            keptFrom = j;
        }
        i = j;
    }
    if (width > keptFrom) AddKept(argb + keptFrom, width - keptFrom);
    rowStarts_.push_back(static_cast<uint32_t>(runs_.size()));
}

void TexelRuns::DrawRow(int row, int from, int to, uint32_t* out) const {
    if (row < 0 || row >= rows()) return;
    const uint32_t* at = runs_.data() + rowStarts_[static_cast<size_t>(row)];
    const uint32_t* end = runs_.data() + rowStarts_[static_cast<size_t>(row) + 1];
    int x = 0;  // the column the run starts at
    while (at < end && x < to) {
        const uint32_t word = *at++;
        const auto kind = static_cast<Kind>(word >> kKindShift);
        const int n = static_cast<int>(word & kLengthMask);
        // Clips the run to the columns asked for: a run at column 10 of length 20, drawn from 15
        // to 25, starts at its sixth texel and writes 10 pixels from `out`.
        const int x0 = std::max(x, from), x1 = std::min(x + n, to);
        if (x1 > x0) {
            uint32_t* into = out + (x0 - from);
            const uint32_t* texels = at + (x0 - x);
            switch (kind) {
                case kSkip:
                    break;
                case kCopy:
                    std::memcpy(into, texels, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
                    break;
                case kBlend:
                    BlendRow(texels, into, x1 - x0);
                    break;
                case kFill:
                    if (*at >> 24 == 255) std::fill_n(into, x1 - x0, *at);
                    else BlendFill(*at, into, x1 - x0);
                    break;
            }
        }
        // Must match the count AddRow and AddKept gave AddRun for the kind, also for a run clipped
        // away entirely; otherwise a texel would be read as the next run's word.
        at += kind == kFill ? 1 : kind == kSkip ? 0 : n;
        x += n;
    }
}

}  // namespace desktop

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "desktop/render/Blend.h"
#include "desktop/render/DrawListRasterizer.h"

using desktop::BlendPixel;
using desktop::BlendRow;
using desktop::DrawListRasterizer;

// The row blend, four texels at a time, gives what the per-texel arithmetic gives: over rows of
// every length (the tails), clear, opaque and translucent texels mixed and alone, and every alpha.
TEST(Blend, ARowBlendsEveryTexelAsTheTexelBlendDoes) {
    std::mt19937 random(7);
    auto texel = [&random](int kind) {
        const uint32_t rgb = random() & 0xFFFFFF;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        return rgb | a << 24;
    };
    for (int n = 0; n <= 37; ++n)
        for (int pattern = 0; pattern < 4; ++pattern) {
            std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                src[static_cast<size_t>(i)] = texel(pattern < 3 ? pattern : static_cast<int>(random() % 3));
                dst[static_cast<size_t>(i)] = random();
            }
            std::vector<uint32_t> expected = dst;
            for (int i = 0; i < n; ++i)
                expected[static_cast<size_t>(i)] = BlendPixel(src[static_cast<size_t>(i)], dst[static_cast<size_t>(i)]);
            BlendRow(src.data(), dst.data(), n);
            EXPECT_EQ(dst, expected) << n << " texels, pattern " << pattern;
        }
    // Every alpha over the extremes of source and destination.
    std::vector<uint32_t> src, dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t s : {0x000000u, 0xFFFFFFu, 0x80FF01u})
            for (uint32_t d : {0x00000000u, 0xFFFFFFFFu, 0x7F01FF80u}) {
                src.push_back(s | a << 24);
                dst.push_back(d);
            }
    std::vector<uint32_t> expected(dst.size());
    for (size_t i = 0; i < dst.size(); ++i) expected[i] = BlendPixel(src[i], dst[i]);
    BlendRow(src.data(), dst.data(), static_cast<int>(dst.size()));
    EXPECT_EQ(dst, expected);
    EXPECT_EQ(BlendPixel(0x00123456u, 0xFFABCDEFu), 0xFFABCDEFu) << "a clear texel leaves the pixel";
    EXPECT_EQ(BlendPixel(0xFF123456u, 0x00ABCDEFu), 0xFF123456u) << "an opaque one replaces it";
}

namespace {

// A ring as the range circle draws it, 200 x 200: opaque between radii 80 and 96, translucent
// inside, clear outside.
std::vector<uint32_t> Ring() {
    std::vector<uint32_t> px(200 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const int dx = x - 100, dy = y - 100, r2 = dx * dx + dy * dy;
            px[static_cast<size_t>(y) * 200 + x] = r2 > 96 * 96 ? 0u : r2 >= 80 * 80 ? 0xFF30A0FFu : 0x4030A0FFu;
        }
    return px;
}

}  // namespace

// The pieces cover every texel that shows, exactly once; a piece drawn as a copy holds only
// opaque texels; what is left out is clear. Too many pieces, or nothing to skip, give none.
TEST(Blend, CoverPiecesLeaveOutOnlyClearTilesAndCopyOnlyOpaqueOnes) {
    const std::vector<uint32_t> ring = Ring();
    const auto pieces = DrawListRasterizer::CoverPieces(ring.data(), 200, 200, 16);
    ASSERT_FALSE(pieces.empty());
    std::vector<int> covered(ring.size(), 0);
    for (const auto& p : pieces)
        for (int y = p.rect.y; y < p.rect.y + p.rect.h; ++y)
            for (int x = p.rect.x; x < p.rect.x + p.rect.w; ++x) {
                ++covered[static_cast<size_t>(y) * 200 + x];
                if (p.opaque) {
                    EXPECT_EQ(ring[static_cast<size_t>(y) * 200 + x] >> 24, 255u) << x << "," << y;
                }
            }
    size_t left = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_LE(covered[i], 1) << "texel " << i << " drawn twice";
        if (!covered[i]) {
            EXPECT_EQ(ring[i] >> 24, 0u) << "texel " << i << " shows but is left out";
            ++left;
        }
    }
    EXPECT_GT(left, ring.size() / 10) << "the clear corners are left out";

    // A translucent square: nothing to leave out or copy, so drawn whole.
    const std::vector<uint32_t> haze(200 * 200, 0x80FFFFFFu);
    EXPECT_TRUE(DrawListRasterizer::CoverPieces(haze.data(), 200, 200, 16).empty());
    // A checkerboard of tiles would take too many pieces.
    std::vector<uint32_t> checks(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            checks[static_cast<size_t>(y) * 256 + x] = ((x / 16 + y / 16) % 2) ? 0xFF000000u : 0u;
        }
    EXPECT_TRUE(DrawListRasterizer::CoverPieces(checks.data(), 256, 256, 16).empty());
}

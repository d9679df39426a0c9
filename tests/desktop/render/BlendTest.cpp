#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "desktop/render/Blend.h"
#include "desktop/render/DrawListRasterizer.h"
#include "desktop/render/TexelRuns.h"

using desktop::BlendFill;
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

    // One texel over a row gives what the row of that texel gives, at every alpha and length.
    std::vector<uint32_t> under(37);
    for (uint32_t& d : under) d = random();
    for (uint32_t a = 0; a < 256; ++a)
        for (int n : {0, 1, 3, 4, 7, 37}) {
            const uint32_t texel = 0x80FF01u | a << 24;
            std::vector<uint32_t> filled(under.begin(), under.begin() + n), blended = filled;
            const std::vector<uint32_t> row(static_cast<size_t>(n), texel);
            BlendFill(texel, filled.data(), n);
            BlendRow(row.data(), blended.data(), n);
            EXPECT_EQ(filled, blended) << "alpha " << a << ", " << n << " pixels";
        }
}

// Rows kept as runs draw, over any part of the row, exactly what blending their texels draws:
// clear, opaque and translucent stretches, texels repeated shorter and longer than a run, a
// panel's row (rim, a long inside of one colour, rim), noise, clear texels at either end.
TEST(Blend, RowsKeptAsRunsDrawWhatTheirTexelsDraw) {
    std::mt19937 random(11);
    const int width = 300;
    auto row = [&](int kind) {
        std::vector<uint32_t> r(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            uint32_t& t = r[static_cast<size_t>(x)];
            switch (kind) {
                case 0:
                    t = 0;
                    break;  // clear
                case 1:
                    t = 0xFF000000u | (random() & 0xFFFFFF);
                    break;  // opaque noise
                case 2:
                    t = random();
                    break;  // any texels
                case 3:
                    t = x < 3 || x >= width - 3 ? 0u : x < 6 || x >= width - 6 ? 0x80101010u : 0xFF4060A0u;
                    break;
                case 4:
                    t = 0x60FFFFFFu;
                    break;  // one translucent colour
                case 5:
                    t = x < 40 ? 0u : x < 100 ? 0xFF203040u : x < 104 ? 0xFF203041u : x < 200 ? random() : 0u;
                    break;
                case 6:
                    t = (x / 3) % 2 ? 0xFF102030u : 0x40102030u;
                    break;  // runs shorter than kept
                default:
                    t = x % 50 < 20 ? 0u : x % 50 < 45 ? 0xFF000000u | (random() & 0xFFFFFF) : 0x90ABCDEFu;
                    break;
            }
        }
        return r;
    };
    for (int kind = 0; kind < 8; ++kind) {
        const std::vector<uint32_t> texels = row(kind);
        desktop::TexelRuns runs;
        runs.AddRow(texels.data(), width);
        runs.AddRow(texels.data(), width);
        ASSERT_EQ(runs.rows(), 2);
        for (const auto& [from, to] : {std::pair{0, width}, {1, width - 1}, {5, 6}, {38, 102}, {150, width}, {0, 4}}) {
            std::vector<uint32_t> drawn(static_cast<size_t>(to - from));
            for (uint32_t& d : drawn) d = random();
            std::vector<uint32_t> expected = drawn;
            BlendRow(texels.data() + from, expected.data(), to - from);
            runs.DrawRow(1, from, to, drawn.data());
            EXPECT_EQ(drawn, expected) << "row kind " << kind << ", columns " << from << " to " << to;
        }
    }
    // A panel's rows keep little more than their rims; clear ones keep nothing but their place.
    const std::vector<uint32_t> panel = row(3), clear = row(0);
    desktop::TexelRuns kept;
    for (int y = 0; y < 100; ++y) kept.AddRow((y < 10 ? clear : panel).data(), width);
    kept.ShrinkToFit();
    EXPECT_LT(kept.bytes(), size_t{100} * width * 4 / 10);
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

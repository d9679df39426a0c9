#pragma once
#include <cstdint>

namespace desktop {

// SDL's software blend of a 32-bit ARGB texel over a 32-bit pixel in the same order, as its x86
// blitter computes it: per colour src * a / 256 + dst * (255 - a) / 256 (each floored), the alpha
// 255 * a / 256 + dstA * (255 - a) / 256; an opaque texel is copied and a clear one leaves the
// pixel. A frame composited with it equals one SDL blits, pixel for pixel.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t weight = shift == 24 ? 255 : a;
        const uint32_t c = ((s >> shift & 0xFF) * weight >> 8) + ((d >> shift & 0xFF) * (255 - a) >> 8);
        out |= c << shift;
    }
    return out;
}

// BlendPixel over a row of `n` pixels, four at a time where the processor can.
void BlendRow(const uint32_t* src, uint32_t* dst, int n);
// BlendPixel of one texel over a row of `n` pixels.
void BlendFill(uint32_t src, uint32_t* dst, int n);

}  // namespace desktop

/*
 * Blends 32-bit pixels with alpha in the top byte over a destination row, either from a source row
 * or from one colour. With SSE2 both go four pixels at a time through BlendWide, and BlendPixel
 * finishes the remainder; without SSE2 it does the whole row. Fully opaque and fully clear sources
 * bypass the arithmetic, which would darken them slightly.
 */
#include "desktop/render/Blend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

#if defined(__SSE2__)
namespace {

// Two pixels widened to 16-bit lanes (B G R A B G R A): BlendPixel's arithmetic lane by lane
// (every product fits 16 bits unsigned).
inline __m128i BlendWide(__m128i s, __m128i d) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // Colour lanes are weighted by the source alpha, but the alpha lane by 255, so alpha is not
    // multiplied by itself.
    const __m128i weight = _mm_or_si128(_mm_andnot_si128(_mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), alpha), alphaLanes);
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    // Each product is truncated before the sum: source 200 at alpha 128 over 100 gives 100 + 49 =
    // 149. The sum stays below 256, so packing back to bytes never saturates.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, weight), 8), _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8));
}

}  // namespace
#endif

void BlendRow(const uint32_t* src, uint32_t* dst, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alphaMask);
        const __m128i opaque = _mm_cmpeq_epi32(a, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const int opaqueBits = _mm_movemask_epi8(opaque), clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xFFFF) continue;
        if (opaqueBits == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = BlendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = BlendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        // In a mixed group, opaque and clear pixels are put back exactly: the shift by 8 divides
        // by 256, so 255 at full weight would come out as 254.
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

void BlendFill(uint32_t src, uint32_t* dst, int n) {
    // With alpha 0 and 255 handled up front, the loops below need no per-pixel masks.
    if (src >> 24 == 0) return;
    if (src >> 24 == 255) {
        std::fill_n(dst, n, src);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = BlendWide(wide, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = BlendWide(wide, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = BlendPixel(src, dst[i]);
}

}  // namespace desktop

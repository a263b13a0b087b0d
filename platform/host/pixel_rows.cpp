// One row at a time, with an AVX2 version chosen at run time where the
// processor has it (the build itself targets the baseline instruction set).
#include "platform/host/pixel_rows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUELLPAD_X86 1
#endif

namespace host {
namespace {

void ExpandRow24Plain(const uint8_t* in, uint32_t* out, int count) {
    int x = 0;
    // Four pixels from three words while a whole word remains to be read.
    for (; x + 4 < count; x += 4, in += 12) {
        uint32_t a, b, c;
        std::memcpy(&a, in, 4);
        std::memcpy(&b, in + 4, 4);
        std::memcpy(&c, in + 8, 4);
        out[x] = a | 0xFF000000u;
        out[x + 1] = (a >> 24) | (b << 8) | 0xFF000000u;
        out[x + 2] = (b >> 16) | (c << 16) | 0xFF000000u;
        out[x + 3] = (c >> 8) | 0xFF000000u;
    }
    for (; x < count; ++x, in += 3)
        out[x] = 0xFF000000u | in[0] | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16);
}

// pixman's arithmetic for one pixel: two channels at a time in 16-bit
// halves, x * a / 255 as (t + (t >> 8)) >> 8 with t = x * a + 128, then a
// saturating add.
uint32_t OverPixel(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    auto multiply = [ia](uint32_t pair) {
        uint32_t t = (pair & 0x00FF00FFu) * ia + 0x00800080u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    auto add = [](uint32_t x, uint32_t y) {
        uint32_t t = x + y;
        t |= 0x01000100u - ((t >> 8) & 0x00FF00FFu);
        return t & 0x00FF00FFu;
    };
    uint32_t rb = add(multiply(d), s & 0x00FF00FFu);
    uint32_t ag = add(multiply(d >> 8), (s >> 8) & 0x00FF00FFu);
    return rb | (ag << 8);
}

void BlendRowOverPlain(const uint32_t* src, uint32_t* dst, int count) {
    for (int x = 0; x < count; ++x) dst[x] = OverPixel(src[x], dst[x]);
}

#ifdef QUELLPAD_X86
__attribute__((target("avx2"))) void ExpandRow24Avx2(const uint8_t* in, uint32_t* out, int count) {
    // Each 128-bit lane takes four pixels (12 bytes) from a 16-byte load.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // The second load reads 4 bytes past its pixels: stop while they are in the row.
    for (; 3 * x + 28 <= 3 * count; x += 8) {
        const uint8_t* p = in + 3 * x;
        __m256i bytes =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
        __m256i pixels = _mm256_or_si256(_mm256_shuffle_epi8(bytes, spread), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
    }
    ExpandRow24Plain(in + 3 * x, out + x, count - x);
}

// Eight pixels of source over eight of destination.
__attribute__((target("avx2"))) inline __m256i Over8(__m256i s, __m256i d) {
    // The inverted alpha byte of each pixel, spread over its four 16-bit
    // channels, for the low and the high two pixels of each 128-bit lane.
    const __m256i alphaLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                              3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                               11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const __m256i half = _mm256_set1_epi16(0x0080);
    const __m256i scale = _mm256_set1_epi16(0x0101);
    const __m256i zero = _mm256_setzero_si256();
    __m256i inverse = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
    __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_shuffle_epi8(inverse, alphaLow));
    __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_shuffle_epi8(inverse, alphaHigh));
    low = _mm256_mulhi_epu16(_mm256_add_epi16(low, half), scale);
    high = _mm256_mulhi_epu16(_mm256_add_epi16(high, half), scale);
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

__attribute__((target("avx2"))) void BlendRowOverAvx2(const uint32_t* src, uint32_t* dst, int count) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        // Eight opaque pixels replace the destination; eight clear ones leave it.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
            continue;
        }
        if (_mm256_testz_si256(s, s)) continue;
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), Over8(s, d));
    }
    if (x < count) {
        // The last few pixels, loaded and stored under a mask: nothing past
        // the row is touched.
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), lanes);
        __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + x), mask);
        __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + x), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + x), mask, Over8(s, d));
    }
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasAvx2() { return false; }
#endif

}  // namespace

void ExpandRow24(const uint8_t* in, uint32_t* out, int count) {
#ifdef QUELLPAD_X86
    if (HasAvx2()) return ExpandRow24Avx2(in, out, count);
#endif
    ExpandRow24Plain(in, out, count);
}

bool FastBlendAvailable() { return HasAvx2(); }

void BlendRowOver(const uint32_t* src, uint32_t* dst, int count) {
#ifdef QUELLPAD_X86
    if (HasAvx2()) return BlendRowOverAvx2(src, dst, count);
#endif
    BlendRowOverPlain(src, dst, count);
}

}  // namespace host

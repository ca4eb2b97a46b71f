// The SSSE3 rows of the packed 4:2:2 scalers, but the width enlargers of any
// ratio, the NV12 area average and the packed 1:1 to 3:1 reducer, which keep
// their own units. One unit holds an instruction set's rows: its name gives
// them their compiler options.

#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_steps.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_fixed_body.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_up2d_body.h"

#include <tmmintrin.h>
#include <cstddef>
#include <cstdint>
#include <new>

// The division descale of the whole-factor down-conversion, SSSE3 row: two
// buffer rows of sums into two NV12 luma rows and one chroma row, 16
// destination pixels a step. The sums are parted by a shuffle, widened,
// multiplied by the single-precision reciprocal, rounded by +0.5 and truncated
// exactly as the reference's scalar steps (no contraction), and written
// streaming when the pointers allow it.
namespace {
namespace convert_buffer_to_nv12_descale_16u8u {

using qv_scale_buffer_steps::scalar;

// Eight unsigned 16-bit sums to eight 32-bit results, in two halves.
inline __m128i scale8(__m128i x, __m128 divisor)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i lo = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(x, zero)), divisor), half));
    const __m128i hi = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(x, zero)), divisor), half));
    return _mm_packs_epi32(lo, hi);
}

inline bool on16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

} // namespace convert_buffer_to_nv12_descale_16u8u
} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_sse3s_asm)
{
    using namespace convert_buffer_to_nv12_descale_16u8u;
    const float divisorL = 1.0f / static_cast<float>(scaling);
    const float divisorC = 0.5f / static_cast<float>(scaling);
    const __m128 dl = _mm_set1_ps(divisorL), dc = _mm_set1_ps(divisorC);
    const __m128i part = _mm_load_si128(
        reinterpret_cast<const __m128i*>(QuovantSoftware::image_scaling::convert_buffer::ShuffleConst[0].v));
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const ptrdiff_t ls = pDestination->planeStride[0];
    const auto* r0 = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint8_t* r1 = r0 + pSource->planeStride[0];
    auto* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + ls;
    auto* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    const auto* s0 = reinterpret_cast<const uint16_t*>(r0);
    const auto* s1 = reinterpret_cast<const uint16_t*>(r1);
    auto pair = [&](uint32_t x) {
        const uint16_t* a = s0 + 2 * x;
        const uint16_t* b = s1 + 2 * x;
        l0[x] = scalar(a[0], divisorL);
        l0[x + 1] = scalar(a[2], divisorL);
        l1[x] = scalar(b[0], divisorL);
        l1[x + 1] = scalar(b[2], divisorL);
        c[x] = scalar(uint32_t{a[1]} + b[1], divisorC);
        c[x + 1] = scalar(uint32_t{a[3]} + b[3], divisorC);
    };
    uint32_t x = 0;
    bool stream = on16(l0) && on16(c) && ls % 16 == 0;
    if (!stream && (reinterpret_cast<uintptr_t>(l0) & 1) == 0 && (reinterpret_cast<uintptr_t>(c) & 1) == 0 &&
        ls % 16 == 0 && dstW >= 16) {
        for (; !on16(l0 + x) && x + 1 < dstW; x += 2)
            pair(x);
        stream = on16(c + x);
    }
    for (; x + 16 <= dstW; x += 16) {
        // 16 pixels: 8 pairs, 64 bytes of each buffer row.
        const auto* a = reinterpret_cast<const __m128i*>(r0 + 4 * size_t{x});
        const auto* b = reinterpret_cast<const __m128i*>(r1 + 4 * size_t{x});
        __m128i pa[4], pb[4];
        for (int i = 0; i < 4; ++i) {
            pa[i] = _mm_shuffle_epi8(_mm_loadu_si128(a + i), part);
            pb[i] = _mm_shuffle_epi8(_mm_loadu_si128(b + i), part);
        }
        const __m128i ya = _mm_packus_epi16(scale8(_mm_unpacklo_epi64(pa[0], pa[1]), dl),
                                            scale8(_mm_unpacklo_epi64(pa[2], pa[3]), dl));
        const __m128i yb = _mm_packus_epi16(scale8(_mm_unpacklo_epi64(pb[0], pb[1]), dl),
                                            scale8(_mm_unpacklo_epi64(pb[2], pb[3]), dl));
        const __m128i c0 = _mm_adds_epu16(_mm_unpackhi_epi64(pa[0], pa[1]), _mm_unpackhi_epi64(pb[0], pb[1]));
        const __m128i c1 = _mm_adds_epu16(_mm_unpackhi_epi64(pa[2], pa[3]), _mm_unpackhi_epi64(pb[2], pb[3]));
        const __m128i uv = _mm_packus_epi16(scale8(c0, dc), scale8(c1, dc));
        if (stream) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(l0 + x), ya);
            _mm_stream_si128(reinterpret_cast<__m128i*>(l1 + x), yb);
            _mm_stream_si128(reinterpret_cast<__m128i*>(c + x), uv);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(l0 + x), ya);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(l1 + x), yb);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), uv);
        }
    }
    for (; x + 1 < dstW; x += 2)
        pair(x);
    _mm_sfence();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * ls;
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}

// The shift descale of the whole-factor down-conversion, SSSE3 row: two buffer
// rows of sums into two NV12 luma rows and one chroma row, eight destination
// pixels a step; the luma and chroma sums are parted by shuffles, rounded,
// shifted and clamped to 255 in 16-bit lanes.
namespace {
namespace convert_buffer_to_nv12_descale_log2_16u8u {

inline __m128i part(__m128i lo, __m128i hi, __m128i pattern)
{
    return _mm_unpacklo_epi64(_mm_shuffle_epi8(lo, pattern), _mm_shuffle_epi8(hi, pattern));
}

// min(x, 255) on unsigned 16-bit lanes, then bytes.
inline __m128i to_bytes(__m128i x)
{
    const __m128i clamped = _mm_sub_epi16(x, _mm_subs_epu16(x, _mm_set1_epi16(255)));
    return _mm_packus_epi16(clamped, clamped);
}

using qv_scale_buffer_steps::clamp;

} // namespace convert_buffer_to_nv12_descale_log2_16u8u
} // namespace

QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm)
{
    using namespace convert_buffer_to_nv12_descale_log2_16u8u;
    uint32_t scale = 0;
    for (uint32_t s = scaling; s > 1; s >>= 1)
        ++scale;
    const uint32_t round = scaling >> 1;
    const uint32_t dstW = pDestination->format.Dimension(0).width;
    const auto* r0 = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const uint8_t* r1 = r0 + pSource->planeStride[0];
    auto* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    uint8_t* l1 = l0 + pDestination->planeStride[0];
    auto* c = static_cast<uint8_t*>(pDestination->pvPlane[1]);
    // Each pair holds {Y(2q), U, Y(2q + 1), V}: luma the even lanes, chroma the odd.
    const __m128i lumaLanes = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i chromaLanes = _mm_setr_epi8(2, 3, 6, 7, 10, 11, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i roundL = _mm_set1_epi16(static_cast<int16_t>(round));
    const __m128i roundC = _mm_set1_epi16(static_cast<int16_t>(2 * round));
    const __m128i shiftL = _mm_cvtsi32_si128(static_cast<int>(scale));
    const __m128i shiftC = _mm_cvtsi32_si128(static_cast<int>(scale + 1));
    uint32_t x = 0;
    for (; x + 8 <= dstW; x += 8) {
        const auto* a = reinterpret_cast<const __m128i*>(r0 + 4 * size_t{x});
        const auto* b = reinterpret_cast<const __m128i*>(r1 + 4 * size_t{x});
        const __m128i a0 = _mm_load_si128(a), a1 = _mm_load_si128(a + 1);
        const __m128i b0 = _mm_load_si128(b), b1 = _mm_load_si128(b + 1);
        const __m128i ya = _mm_srl_epi16(_mm_add_epi16(part(a0, a1, lumaLanes), roundL), shiftL);
        const __m128i yb = _mm_srl_epi16(_mm_add_epi16(part(b0, b1, lumaLanes), roundL), shiftL);
        const __m128i uv = _mm_srl_epi16(
            _mm_add_epi16(_mm_add_epi16(part(a0, a1, chromaLanes), part(b0, b1, chromaLanes)), roundC), shiftC);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l0 + x), to_bytes(ya));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(l1 + x), to_bytes(yb));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(c + x), to_bytes(uv));
    }
    const auto* s0 = reinterpret_cast<const uint16_t*>(r0);
    const auto* s1 = reinterpret_cast<const uint16_t*>(r1);
    for (; x + 1 < dstW; x += 2) {
        const uint16_t* a = s0 + 2 * x;
        const uint16_t* b = s1 + 2 * x;
        l0[x] = clamp((a[0] + round) >> scale);
        l0[x + 1] = clamp((a[2] + round) >> scale);
        l1[x] = clamp((b[0] + round) >> scale);
        l1[x + 1] = clamp((b[2] + round) >> scale);
        c[x] = clamp((uint32_t{a[1]} + b[1] + 2 * round) >> (scale + 1));
        c[x + 1] = clamp((uint32_t{a[3]} + b[3] + 2 * round) >> (scale + 1));
    }
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + 2 * pSource->planeStride[0];
    pDestination->pvPlane[0] = l0 + 2 * pDestination->planeStride[0];
    pDestination->pvPlane[1] = c + pDestination->planeStride[1];
}

// The UYVY and YUY2 6:4, 8:6, 4:6 and 6:8 width rows, SSSE3: compile-time
// shuffle and weight tables, whole groups a step, streaming stores on aligned
// rows.
QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_down_horz_6to4_8u_sse3s_asm, true, Group6to4, Madd, row_6to4, madd_table)
QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_down_horz_8to6_8u_sse3s_asm, true, Group8to6, Madd, row_8to6, madd_table)
QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_up_horz_4to6_8u_sse3s_asm, true, Group4to6, Average, row_4to6, average_table)
QV_PACKED_FIXED_ROW(qv_scale_uyvy_image_up_horz_6to8_8u_sse3s_asm, true, Group6to8, Madd, row_6to8, madd_table)
QV_PACKED_FIXED_ROW(qv_scale_yuy2_image_down_horz_6to4_8u_sse3s_asm, false, Group6to4, Madd, row_6to4, madd_table)
QV_PACKED_FIXED_ROW(qv_scale_yuy2_image_down_horz_8to6_8u_sse3s_asm, false, Group8to6, Madd, row_8to6, madd_table)
QV_PACKED_FIXED_ROW(qv_scale_yuy2_image_up_horz_4to6_8u_sse3s_asm, false, Group4to6, Average, row_4to6, average_table)
QV_PACKED_FIXED_ROW(qv_scale_yuy2_image_up_horz_6to8_8u_sse3s_asm, false, Group6to8, Madd, row_6to8, madd_table)

// The 2:1 horizontal step of the whole-factor down-conversion, SSSE3 row: two
// destination pairs from 16 source bytes a step, the four sums of each pair
// formed by one shuffle and one multiply-add with unit weights, added into the
// aligned buffer row with saturation; the last single pair reads exactly its 8
// bytes.
namespace {
namespace scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u {

struct alignas(16) Pattern {
    int8_t v[16];
};

// Per destination pair: the two bytes of Y(2q), of U, of Y(2q + 1) and of V,
// side by side, for a layout whose luma, U and V bytes sit at l, u, v.
constexpr Pattern pattern(int l, int u, int v)
{
    Pattern p{};
    for (int q = 0; q < 2; ++q) {
        const int b = 8 * q;
        const int src[8] = {b + l, b + l + 2, b + u, b + u + 4, b + l + 4, b + l + 6, b + v, b + v + 4};
        for (int i = 0; i < 8; ++i)
            p.v[8 * q + i] = static_cast<int8_t>(src[i]);
    }
    return p;
}

constexpr Pattern kUyvy = pattern(1, 0, 2);
constexpr Pattern kYuy2 = pattern(0, 1, 3);
constexpr Pattern kYvyu = pattern(0, 3, 1);

} // namespace scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u
} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_sse3s_asm)
{
    using namespace scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u;
    const eColorFormat f = pSource->format.colorFormat;
    const Pattern& p = f == QV_FORMAT_UYVY ? kUyvy : f == QV_FORMAT_YVYU ? kYvyu : kYuy2;
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(p.v));
    const __m128i ones = _mm_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    (void)scaling; // always 2 in this family
    uint32_t q = 0;
    for (; q + 2 <= pairs; q += 2) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones);
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), sums));
    }
    if (q < pairs) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones);
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), sums));
    }
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// The 3:1 and 4:1 horizontal steps of the whole-factor down-conversion, SSSE3
// row: one 16-byte load at the start of each pair's span, one shuffle into the
// four groups of its sums, a multiply-add with ones and a horizontal add; four
// pairs a step into the aligned buffer row with saturation. The step loads
// reach past a span, so the last pair of a row is done alone with loads of
// exactly its span.
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm)
{
    using qv_scale_buffer_steps::load32;
    using qv_scale_buffer_steps::load64;
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_3or4::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat, scaling);
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i zero = _mm_setzero_si128();
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto sums = [&](__m128i s) { return _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), ones); };
    auto at = [&](uint32_t q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + span * q)); };
    auto add_one = [&](uint32_t q, __m128i s) {
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), _mm_hadd_epi16(sums(s), zero)));
    };
    uint32_t q = 0;
    for (; q + 4 < pairs; q += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        const __m128i a = _mm_hadd_epi16(sums(at(q)), sums(at(q + 1)));
        const __m128i b = _mm_hadd_epi16(sums(at(q + 2)), sums(at(q + 3)));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), a));
        _mm_store_si128(o + 1, _mm_adds_epu16(_mm_load_si128(o + 1), b));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, at(q));
    if (q < pairs) {
        const uint8_t* s = in + span * q;
        add_one(q, scaling == 4 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s))
                                : _mm_unpacklo_epi64(load64(s), load32(s + 8)));
    }
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// The 5:1 to 8:1 horizontal steps of the whole-factor down-conversion, SSSE3
// row: each pair's span read as two 16-byte halves, four shuffles part its
// first and second pixel's luma from its U and V bytes, sums of absolute
// differences against zero add them up; two pairs a step into the aligned
// buffer row with saturation. The last pair reads exactly its span.
namespace {
namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u {

using qv_scale_buffer_steps::load_tail;

struct Shuffles {
    __m128i s[4];
};

// The pair's sums as 32-bit lanes Y(2q), U, Y(2q + 1), V.
inline __m128i pair_sums(const Shuffles& t, __m128i a, __m128i b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_or_si128(_mm_shuffle_epi8(a, t.s[0]), _mm_shuffle_epi8(b, t.s[1]));
    const __m128i second = _mm_or_si128(_mm_shuffle_epi8(a, t.s[2]), _mm_shuffle_epi8(b, t.s[3]));
    const __m128i joined = _mm_or_si128(_mm_sad_epu8(first, zero), _mm_slli_epi64(_mm_sad_epu8(second, zero), 32));
    return _mm_shuffle_epi32(joined, _MM_SHUFFLE(3, 1, 2, 0));
}

} // namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u
} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_sse3s_asm)
{
    using namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u;
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_5till8::LoadSeparatingConstant;
    const uint32_t format = pSource->format.colorFormat;
    const Shuffles t{{LoadSeparatingConstant(format, scaling, 0), LoadSeparatingConstant(format, scaling, 1),
                      LoadSeparatingConstant(format, scaling, 2), LoadSeparatingConstant(format, scaling, 3)}};
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto at = [&](uint32_t q, size_t half) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + span * q + half));
    };
    auto add_one = [&](uint32_t q, __m128i a, __m128i b) {
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        const __m128i s = _mm_packs_epi32(pair_sums(t, a, b), _mm_setzero_si128());
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), s));
    };
    uint32_t q = 0;
    for (; q + 2 < pairs; q += 2) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        const __m128i s =
            _mm_packs_epi32(pair_sums(t, at(q, 0), at(q, 16)), pair_sums(t, at(q + 1, 0), at(q + 1, 16)));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_store_si128(o, _mm_adds_epu16(_mm_load_si128(o), s));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, at(q, 0), at(q, 16));
    if (q < pairs)
        add_one(q, at(q, 0), load_tail(in + span * q + 16, span - 16));
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// Packed 4:2:2 into NV12 at half width, SSSE3 row: per 16 source bytes a
// shuffle puts the eight luma bytes low and the chroma bytes (U U V V per two
// pairs) high, one multiply-add with ones sums the neighbours, luma is halved
// rounding up and the two rows' chroma sums are quartered rounding up by a
// rounding multiply with 0x2000. 16 destination pixels a step; the last step
// moves back to end at the row end (it rewrites equal values).
namespace {
namespace scale_xyzy_to_nv12_down_horz_2to1_8u {

alignas(16) constexpr int8_t kGather[3][16] = {
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 2, 6, 8, 12, 10, 14}, // UYVY
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 3, 7, 9, 13, 11, 15}, // YUY2
    {0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 1, 5, 11, 15, 9, 13}, // YVYU
};

inline __m128i sums(const uint8_t* p, __m128i gather)
{
    const __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), gather);
    return _mm_maddubs_epi16(v, _mm_set1_epi8(1));
}

// 16 destination pixels of both rows from 64 source bytes of each.
inline void step16(const uint8_t* s0, const uint8_t* s1, uint8_t* l0, uint8_t* l1, uint8_t* c, __m128i gather)
{
    __m128i luma[2][2], chroma[2][2];
    for (int r = 0; r < 2; ++r) {
        const uint8_t* s = r ? s1 : s0;
        for (int h = 0; h < 2; ++h) {
            const __m128i a = sums(s + 32 * h, gather), b = sums(s + 32 * h + 16, gather);
            luma[r][h] = _mm_avg_epu16(_mm_unpacklo_epi64(a, b), _mm_setzero_si128());
            chroma[r][h] = _mm_unpackhi_epi64(a, b);
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l0), _mm_packus_epi16(luma[0][0], luma[0][1]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(l1), _mm_packus_epi16(luma[1][0], luma[1][1]));
    const __m128i q = _mm_set1_epi16(0x2000);
    const __m128i c0 = _mm_mulhrs_epi16(_mm_add_epi16(chroma[0][0], chroma[1][0]), q);
    const __m128i c1 = _mm_mulhrs_epi16(_mm_add_epi16(chroma[0][1], chroma[1][1]), q);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c), _mm_packus_epi16(c0, c1));
}

} // namespace scale_xyzy_to_nv12_down_horz_2to1_8u
} // namespace

QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_sse3s_asm)
{
    using namespace scale_xyzy_to_nv12_down_horz_2to1_8u;
    const uint32_t dstW = pDestination->format.dimension.width;
    const uint32_t dstH = pDestination->format.dimension.height;
    if (dstW < 32 || (dstH & 1) != 0) {
        qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference(pDestination, pSource);
        return;
    }
    const eColorFormat f = pSource->format.colorFormat;
    const __m128i gather = _mm_load_si128(
        reinterpret_cast<const __m128i*>(kGather[f == QV_FORMAT_UYVY ? 0 : f == QV_FORMAT_YVYU ? 2 : 1]));
    for (uint32_t y = 0; y < dstH; y += 2) {
        const uint8_t* s0 = static_cast<const uint8_t*>(pSource->pvPlane[0]) + ptrdiff_t{y} * pSource->planeStride[0];
        const uint8_t* s1 = s0 + pSource->planeStride[0];
        uint8_t* l0 = static_cast<uint8_t*>(pDestination->pvPlane[0]) + ptrdiff_t{y} * pDestination->planeStride[0];
        uint8_t* l1 = l0 + pDestination->planeStride[0];
        uint8_t* c = static_cast<uint8_t*>(pDestination->pvPlane[1]) + ptrdiff_t{y / 2} * pDestination->planeStride[1];
        uint32_t x = 0;
        for (; x + 16 <= dstW; x += 16) {
            _mm_prefetch(reinterpret_cast<const char*>(s0 + 4 * x + 512), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(s1 + 4 * x + 512), _MM_HINT_NTA);
            step16(s0 + 4 * x, s1 + 4 * x, l0 + x, l1 + x, c + x, gather);
        }
        if (x < dstW) {
            x = dstW - 16;
            step16(s0 + 4 * x, s1 + 4 * x, l0 + x, l1 + x, c + x, gather);
        }
    }
}

// Packed 4:2:2 area reduction of any ratio, SSSE3 row. Per row the three
// streams are split out of the pixel pairs and summed up as running totals 16
// source bytes a step; each destination sample is then its inner samples'
// total difference times D plus its two cut end samples, the same integer as
// the reference's walk, and takes the same single-precision step. The sample
// positions and end weights depend on the widths only, so both rows of a pair
// share them.
namespace {
namespace scale_yxyz_image_down_horz_8u {

// 16-bit weight lanes hold D up to 32767, as in the other reducer rows.
constexpr uint32_t kMaxWidth = 32767;

alignas(16) constexpr int8_t kSplit[2][16] = {
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14}, // UYVY: luma, then U, then V
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15}, // YUY2 layout
};

// A call's working array; no standard template, so nothing the unit
// instantiates can leak out with its instruction set.
template <class T>
struct Scratch {
    T* p = nullptr;
    explicit Scratch(size_t n) : p(new (std::nothrow) T[n]) {}
    ~Scratch() { delete[] p; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

inline __m128i prefix4(__m128i x)
{
    x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
    return _mm_add_epi32(x, _mm_slli_si128(x, 8));
}

// Running totals T[0] = 0, T[i + 1] = T[i] + s_i of the luma (S samples), U
// and V (S / 2 samples) streams of one row.
void totals(const uint8_t* in, uint32_t S, __m128i split, int32_t* TY, int32_t* TU, int32_t* TV, bool uyvy)
{
    const uint32_t lo = uyvy ? 1 : 0, co = uyvy ? 0 : 1;
    TY[0] = TU[0] = TV[0] = 0;
    int32_t cy = 0, cu = 0, cv = 0;
    const __m128i zero = _mm_setzero_si128();
    auto last = [](__m128i v) { return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 0xff)); };
    uint32_t p = 0; // source pairs done
    for (; 2 * p + 8 <= S; p += 4) {
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * p)), split);
        const __m128i y = _mm_unpacklo_epi8(b, zero);
        const __m128i c = _mm_unpackhi_epi8(b, zero);
        const __m128i y0 = _mm_add_epi32(prefix4(_mm_unpacklo_epi16(y, zero)), _mm_set1_epi32(cy));
        const __m128i y1 = _mm_add_epi32(prefix4(_mm_unpackhi_epi16(y, zero)), _mm_set1_epi32(last(y0)));
        const __m128i u = _mm_add_epi32(prefix4(_mm_unpacklo_epi16(c, zero)), _mm_set1_epi32(cu));
        const __m128i v = _mm_add_epi32(prefix4(_mm_unpackhi_epi16(c, zero)), _mm_set1_epi32(cv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TY + 2 * p + 1), y0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TY + 2 * p + 5), y1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TU + p + 1), u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TV + p + 1), v);
        cy = last(y1);
        cu = last(u);
        cv = last(v);
    }
    for (; p < S / 2; ++p) {
        TY[2 * p + 1] = TY[2 * p] + in[4 * p + lo];
        TY[2 * p + 2] = TY[2 * p + 1] + in[4 * p + 2 + lo];
        TU[p + 1] = TU[p] + in[4 * p + co];
        TV[p + 1] = TV[p] + in[4 * p + co + 2];
    }
}

// One destination sample of a stream: source samples first ... last, the end
// ones weighing wFirst and wLast (one sample weighing S when they meet).
struct Span {
    uint32_t first, last;
    int32_t cutFirst, cutLast; // D - weight of each end sample
};

inline int32_t span_sum(const Span& s, const int32_t* T, const uint8_t* in, uint32_t step, int32_t D)
{
    return D * (T[s.last + 1] - T[s.first]) - s.cutFirst * in[step * s.first] - s.cutLast * in[step * s.last];
}


// Destination sample j: it covers [j n, (j + 1) n) against source samples
// of width m, n = S and m = D for luma and chroma alike (a chroma pair weighs
// D and a destination pair collects S, as in the reference).
inline Span span(uint64_t j, uint32_t n, uint32_t m)
{
    const uint64_t lo = j * n, hi = (j + 1) * n;
    Span s;
    s.first = static_cast<uint32_t>(lo / m);
    s.last = static_cast<uint32_t>((hi - 1) / m);
    const int32_t wf = static_cast<int32_t>((uint64_t{s.first} + 1) * m - lo);
    const int32_t wl = static_cast<int32_t>(hi - uint64_t{s.last} * m);
    s.cutFirst = static_cast<int32_t>(m) - wf;
    s.cutLast = static_cast<int32_t>(m) - wl;
    if (s.first == s.last) // one sample weighing n (never while reducing)
        s.cutLast = static_cast<int32_t>(m) - static_cast<int32_t>(n) - s.cutFirst;
    return s;
}

} // namespace scale_yxyz_image_down_horz_8u
} // namespace

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_8u_sse3s_asm)
{
    using namespace scale_yxyz_image_down_horz_8u;
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    const uint32_t H = pDestination->format.dimension.height;
    if (D > kMaxWidth || D < 2 || S < 2) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const bool uyvy = pDestination->format.colorFormat == QV_FORMAT_UYVY;
    const uint32_t lo = uyvy ? 1 : 0, co = uyvy ? 0 : 1;
    // Running totals of two rows: luma S + 1, U and V S / 2 + 1 each; and
    // the spans of every destination pair, which depend on the widths only.
    const size_t perRow = (S + 1) + 2 * (S / 2 + 1);
    const uint32_t pairs = D / 2;
    Scratch<int32_t> scratch(2 * perRow);
    Scratch<Span> spanScratch(3 * size_t{pairs});
    Span* spans = spanScratch.p;
    if (!scratch.p || !spans) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    for (uint32_t q = 0; q < pairs; ++q) {
        spans[3 * q] = span(2 * q, S, D);
        spans[3 * q + 1] = span(2 * q + 1, S, D);
        spans[3 * q + 2] = span(q, S, D);
    }
    const __m128i split = _mm_load_si128(reinterpret_cast<const __m128i*>(kSplit[uyvy ? 0 : 1]));
    const float inverse = 1.0f / static_cast<float>(S);
    const __m128 scale = _mm_set1_ps(inverse), half = _mm_set1_ps(0.5f);
    const int32_t d = static_cast<int32_t>(D);
    for (uint32_t y = 0; y < H; y += 2) {
        const uint32_t rows = y + 1 < H ? 2 : 1;
        const uint8_t* in[2];
        uint8_t* out[2];
        int32_t* T[2][3];
        for (uint32_t r = 0; r < rows; ++r) {
            in[r] = static_cast<const uint8_t*>(pSource->pvPlane[0]) + static_cast<ptrdiff_t>(y + r) * pSource->planeStride[0];
            out[r] = static_cast<uint8_t*>(pDestination->pvPlane[0]) +
                     static_cast<ptrdiff_t>(y + r) * pDestination->planeStride[0];
            T[r][0] = scratch.p + r * perRow;
            T[r][1] = T[r][0] + S + 1;
            T[r][2] = T[r][1] + S / 2 + 1;
            totals(in[r], S, split, T[r][0], T[r][1], T[r][2], uyvy);
        }
        for (uint32_t q = 0; q < pairs; ++q) {
            const Span& a = spans[3 * q];
            const Span& b = spans[3 * q + 1];
            const Span& c = spans[3 * q + 2];
            for (uint32_t r = 0; r < rows; ++r) {
                const int32_t ya = span_sum(a, T[r][0], in[r] + lo, 2, d);
                const int32_t yb = span_sum(b, T[r][0], in[r] + lo, 2, d);
                const int32_t u = span_sum(c, T[r][1], in[r] + co, 4, d);
                const int32_t v = span_sum(c, T[r][2], in[r] + co + 2, 4, d);
                const __m128i sums = uyvy ? _mm_setr_epi32(u, ya, v, yb) : _mm_setr_epi32(ya, u, yb, v);
                const __m128i w = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), scale), half));
                const __m128i p16 = _mm_packs_epi32(w, w);
                const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(p16, p16));
                __builtin_memcpy(out[r] + 4 * q, &bytes, 4);
            }
        }
    }
}

// The packed 4:2:2 two-dimensional enlargers 1:2, 1:3 and 3:8 across by 1:2
// down, SSSE3 rows: the horizontal sums of each source row once per band, one
// period of destination pixels a step.
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to2_8u_sse3s_asm, 1, 2, 2, 8)
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to3_8u_sse3s_asm, 1, 3, 3, 24)
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_sse3s_asm, 3, 8, 2, 16)

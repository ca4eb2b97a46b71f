// The AVX2 rows of the packed 4:2:2 scalers. One unit holds an instruction
// set's rows: its name gives them their compiler options.

#include "qv_image_resize/qv_scale_packed/asm/qv_convert_buffer_descale_avx2_body.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_shuffles.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_buffer_steps.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_wide_body.h"
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_packed_up2d_body.h"

#include <immintrin.h>
#include <cstddef>
#include <cstdint>

// The division descale of the whole-factor down-conversion, AVX2 row: the sums
// widened, multiplied by the single-precision reciprocal, rounded by +0.5 and
// truncated as the reference's scalar steps (no contraction), 32 destination
// pixels a step.
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_16u8u_avx2_asm)
{
    using qv_scale_buffer_steps::scalar;
    const float divisorL = 1.0f / static_cast<float>(scaling);
    const float divisorC = 0.5f / static_cast<float>(scaling);
    const __m256 dl = _mm256_set1_ps(divisorL), dc = _mm256_set1_ps(divisorC), half = _mm256_set1_ps(0.5f);
    auto scale = [&](__m256i x, bool chroma) {
        const __m256 d = chroma ? dc : dl;
        const __m256i zero = _mm256_setzero_si256();
        auto one = [&](__m256i w) {
            return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(w), d), half));
        };
        return _mm256_packs_epi32(one(_mm256_unpacklo_epi16(x, zero)), one(_mm256_unpackhi_epi16(x, zero)));
    };
    auto pair = [&](const uint8_t* r0, const uint8_t* r1, uint8_t* l0, uint8_t* l1, uint8_t* c, uint32_t x) {
        const auto* a = reinterpret_cast<const uint16_t*>(r0) + 2 * x;
        const auto* b = reinterpret_cast<const uint16_t*>(r1) + 2 * x;
        l0[x] = scalar(a[0], divisorL);
        l0[x + 1] = scalar(a[2], divisorL);
        l1[x] = scalar(b[0], divisorL);
        l1[x + 1] = scalar(b[2], divisorL);
        c[x] = scalar(uint32_t{a[1]} + b[1], divisorC);
        c[x + 1] = scalar(uint32_t{a[3]} + b[3], divisorC);
    };
    qv_descale_avx2::descale(pDestination, pSource, scale, pair);
}

// The shift descale of the whole-factor down-conversion, AVX2 row: each sum
// divided by its power-of-two total with rounding by one rounding high
// multiply (the two rows' chroma halved first), 32 destination pixels a step.
QV_SCALE_BUFFER_ROW(qv_convert_buffer_to_nv12_descale_log2_16u8u_avx2_asm)
{
    using qv_scale_buffer_steps::clamp;
    if (scaling < 2) { // no shift to round by: the multiplier would not fit its lane
        qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm(pDestination, pSource, scaling);
        return;
    }
    uint32_t shift = 0;
    for (uint32_t s = scaling; s > 1; s >>= 1)
        ++shift;
    const uint32_t round = scaling >> 1;
    // (x x m + 16384) >> 15 with m = 2^(15 - shift) is (x + total / 2) >> shift for x below 32768.
    const __m256i m = _mm256_set1_epi16(static_cast<int16_t>(1u << (15 - shift)));
    auto scale = [&](__m256i x, bool chroma) {
        return _mm256_mulhrs_epi16(chroma ? _mm256_srli_epi16(x, 1) : x, m);
    };
    auto pair = [&](const uint8_t* r0, const uint8_t* r1, uint8_t* l0, uint8_t* l1, uint8_t* c, uint32_t x) {
        const auto* a = reinterpret_cast<const uint16_t*>(r0) + 2 * x;
        const auto* b = reinterpret_cast<const uint16_t*>(r1) + 2 * x;
        l0[x] = clamp((a[0] + round) >> shift);
        l0[x + 1] = clamp((a[2] + round) >> shift);
        l1[x] = clamp((b[0] + round) >> shift);
        l1[x + 1] = clamp((b[2] + round) >> shift);
        c[x] = clamp((uint32_t{a[1]} + b[1] + 2 * round) >> (shift + 1));
        c[x + 1] = clamp((uint32_t{a[3]} + b[3] + 2 * round) >> (shift + 1));
    };
    qv_descale_avx2::descale(pDestination, pSource, scale, pair);
}

// The 2:1 horizontal step of the whole-factor down-conversion, AVX2 row: 16
// destination pairs from four 32-byte loads a step, each pair's four sums by
// the factor-2 shuffle (in both 128-bit lanes) and a multiply-add with ones,
// added into the aligned buffer row with saturation; then single pairs from
// exactly their 8 bytes.
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_avx2_asm)
{
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_2::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat);
    const __m256i shuffle2 = _mm256_broadcastsi128_si256(shuffle);
    const __m256i ones = _mm256_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    (void)scaling; // always 2 in this family
    uint32_t q = 0;
    for (; q + 16 <= pairs; q += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(in + 8 * size_t{q} + 512), _MM_HINT_NTA);
        for (int k = 0; k < 4; ++k) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 8 * size_t{q} + 32 * k));
            const __m256i sums = _mm256_maddubs_epi16(_mm256_shuffle_epi8(s, shuffle2), ones);
            auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q} + 32 * k);
            _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), sums));
        }
    }
    for (; q < pairs; ++q) {
        const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 8 * size_t{q}));
        const __m128i sums = _mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), _mm256_castsi256_si128(ones));
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), sums));
    }
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// The 3:1 and 4:1 horizontal steps of the whole-factor down-conversion, AVX2
// row. Factor 3 goes to the SSSE3 row unchanged (its 12-byte spans do not pair
// into 32-byte loads); factor 4 takes two pair spans a 32-byte load, eight
// pairs a step, the lanes put back in order after the horizontal add. The last
// pair of a row reads exactly its 16 bytes.
QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_avx2_asm)
{
    if (scaling == 3) {
        qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm(pDestination, pSource, scaling);
        return;
    }
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_3or4::LoadSeparatingConstant;
    const __m128i shuffle = LoadSeparatingConstant(pSource->format.colorFormat, 4);
    const __m256i shuffle2 = _mm256_broadcastsi128_si256(shuffle);
    const __m256i ones = _mm256_set1_epi8(1);
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    auto sums = [&](uint32_t q) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16 * size_t{q}));
        return _mm256_maddubs_epi16(_mm256_shuffle_epi8(s, shuffle2), ones);
    };
    uint32_t q = 0;
    for (; q + 8 < pairs; q += 8) {
        _mm_prefetch(reinterpret_cast<const char*>(in + 16 * size_t{q} + 256), _MM_HINT_NTA);
        // hadd keeps lanes apart: pairs (0, 2 | 1, 3), put back as 0 1 2 3.
        const __m256i a = _mm256_permute4x64_epi64(_mm256_hadd_epi16(sums(q), sums(q + 2)), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i b =
            _mm256_permute4x64_epi64(_mm256_hadd_epi16(sums(q + 4), sums(q + 6)), _MM_SHUFFLE(3, 1, 2, 0));
        auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q});
        _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), a));
        _mm256_store_si256(o + 1, _mm256_adds_epu16(_mm256_load_si256(o + 1), b));
    }
    const __m128i one = _mm256_castsi256_si128(ones);
    for (; q < pairs; ++q) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * size_t{q}));
        const __m128i m = _mm_hadd_epi16(_mm_maddubs_epi16(_mm_shuffle_epi8(s, shuffle), one), _mm_setzero_si128());
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), m));
    }
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// The 5:1 to 8:1 horizontal steps of the whole-factor down-conversion, AVX2
// row: four pairs a step, two per register (the second 128-bit lane taking the
// pair two places on), each span's halves parted by the four factor-5-8
// shuffles and summed by sums of absolute differences against zero. Single
// pairs go as in the SSSE3 row; the last reads exactly its span.
namespace {
namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u {

using qv_scale_buffer_steps::load_tail;

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

struct Shuffles {
    __m256i s[4];
};

// Per lane, the pair's sums as 32-bit lanes Y(2q), U, Y(2q + 1), V.
inline __m256i pair_sums(const Shuffles& t, __m256i a, __m256i b)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(a, t.s[0]), _mm256_shuffle_epi8(b, t.s[1]));
    const __m256i second = _mm256_or_si256(_mm256_shuffle_epi8(a, t.s[2]), _mm256_shuffle_epi8(b, t.s[3]));
    const __m256i joined =
        _mm256_or_si256(_mm256_sad_epu8(first, zero), _mm256_slli_epi64(_mm256_sad_epu8(second, zero), 32));
    return _mm256_shuffle_epi32(joined, _MM_SHUFFLE(3, 1, 2, 0));
}

inline __m256i join(__m128i lo, __m128i hi) { return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1); }

} // namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u
} // namespace

QV_SCALE_BUFFER_ROW(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_avx2_asm)
{
    using namespace scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u;
    using QuovantSoftware::image_scaling::horz::xyzy::whole_factor_5till8::LoadSeparatingConstant;
    const uint32_t format = pSource->format.colorFormat;
    Shuffles t;
    for (uint32_t i = 0; i < 4; ++i)
        t.s[i] = _mm256_broadcastsi128_si256(LoadSeparatingConstant(format, scaling, i));
    const uint32_t pairs = pDestination->format.Dimension(0).width / 2;
    const size_t span = 4 * size_t{scaling};
    auto* out = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    const auto* in = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    // Pairs q and q + 2 side by side.
    auto two = [&](uint32_t q) {
        const uint8_t* p = in + span * q;
        const uint8_t* r = p + 2 * span;
        return pair_sums(t, join(load16(p), load16(r)), join(load16(p + 16), load16(r + 16)));
    };
    auto add_one = [&](uint32_t q, __m128i a, __m128i b) {
        const __m256i s = _mm256_packs_epi32(pair_sums(t, _mm256_castsi128_si256(a), _mm256_castsi128_si256(b)),
                                             _mm256_setzero_si256());
        auto* o = reinterpret_cast<__m128i*>(out + 8 * size_t{q});
        _mm_storel_epi64(o, _mm_adds_epu16(_mm_loadl_epi64(o), _mm256_castsi256_si128(s)));
    };
    uint32_t q = 0;
    for (; q + 4 < pairs; q += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(in + span * q + 256), _MM_HINT_NTA);
        // Lane 0 holds pairs q, q + 1 and lane 1 pairs q + 2, q + 3: in order.
        const __m256i s = _mm256_packs_epi32(two(q), two(q + 1));
        auto* o = reinterpret_cast<__m256i*>(out + 8 * size_t{q});
        _mm256_store_si256(o, _mm256_adds_epu16(_mm256_load_si256(o), s));
    }
    for (; q + 1 < pairs; ++q)
        add_one(q, load16(in + span * q), load16(in + span * q + 16));
    if (q < pairs)
        add_one(q, load16(in + span * q), load_tail(in + span * q + 16, span - 16));
    _mm256_zeroupper();
    pSource->pvPlane[0] = static_cast<uint8_t*>(pSource->pvPlane[0]) + pSource->planeStride[0];
    pDestination->pvPlane[0] = static_cast<uint8_t*>(pDestination->pvPlane[0]) + pDestination->planeStride[0];
}

// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX2 row: the records re-laid
// so that one 256-bit load serves pairs k and k + 4 of a block of 8, 16 pixels
// a step (two blocks as streaming stores when the row is at a 64-byte
// boundary); then 8-pixel steps and the recurrence finish the row.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
    return qv_till3_packed::reduce_blocks<qv_till3_packed::V256>(pDst, pSrc, srcWidth, count, pSrcInc, pTable);
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm)
{
    qv_till3_packed::reduce_image<8, avx2::RepackConstants>(pDestination, pSource,
                                                            qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm);
}

// The packed 4:2:2 two-dimensional enlargers 1:2, 1:3 and 3:8 across by 1:2
// down, AVX2 rows: the horizontal sums of each source row once per band, two
// 16-byte vectors a 256-bit register.
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to2_8u_avx2_asm, 1, 2, 2, 16)
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_1to3_8u_avx2_asm, 1, 3, 3, 48)
QV_PACKED_UP2D_ROW(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_avx2_asm, 3, 8, 2, 32)

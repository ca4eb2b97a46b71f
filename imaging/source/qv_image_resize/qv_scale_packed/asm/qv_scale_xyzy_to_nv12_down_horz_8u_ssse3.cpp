// Packed 4:2:2 into NV12 by the area average at equal heights, SSSE3 row, for
// ratios up to 3:1: the packed records give each destination pair's four
// integer sums per source row from one 16-byte window; both rows of an NV12
// chroma row walk together, their chroma sums added before the single-
// precision step (0.5 / S), luma with 1 / S as the reference does. Four pairs
// a step while the windows stay inside the row; the recurrence finishes it.
// Wider ratios and destinations past the 16-bit weight lanes take the
// reference arithmetic.
// It keeps a unit of its own: beside the other rows the steps it shares
// with them are inlined otherwise, and the row's code would change.
#include "qv_image_resize/qv_scale_packed/asm/qv_scale_yxyz_1till3to1_body.h"

namespace {

// Bytes of four packed result pairs: the luma, then U V U V in NV12 order.
alignas(16) constexpr int8_t kLuma[2][16] = {
    {1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1}, // UYVY layout
    {0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1}, // YUY2 layout
};
alignas(16) constexpr int8_t kChroma[3][16] = {
    {0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1}, // UYVY
    {1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1}, // YUY2
    {3, 1, 7, 5, 11, 9, 15, 13, -1, -1, -1, -1, -1, -1, -1, -1}, // YVYU: V stands first
};

inline __m128i raw(const uint8_t* window, const sse3s::const_t* r)
{
    const __m128i w = qv_till3::load16(window);
    const __m128i a = _mm_madd_epi16(_mm_shuffle_epi8(w, qv_till3::rec_lane(r, 0)), qv_till3::rec_lane(r, 2));
    const __m128i b = _mm_madd_epi16(_mm_shuffle_epi8(w, qv_till3::rec_lane(r, 1)), qv_till3::rec_lane(r, 3));
    return _mm_add_epi32(a, b);
}

inline __m128i scaled(__m128i sums, __m128 scale)
{
    return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), scale), _mm_set1_ps(0.5f)));
}

inline uint8_t saturate(float f)
{
    const int v = static_cast<int>(f + 0.5f);
    return static_cast<uint8_t>(v >= 256 ? 255 : v);
}

} // namespace

QV_SCALE_PACKED_ROW(qv_scale_xyzy_to_nv12_down_horz_8u_sse3s_asm)
{
    using namespace qv_till3_packed;
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    const uint32_t H = pDestination->format.dimension.height;
    const eColorFormat f = pSource->format.colorFormat;
    if (D > kMaxTableWidth || D < 2 || S > 3 * D || S <= D || (H & 1) != 0) {
        qv_scale_xyzy_to_nv12_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const PackedCall call(pDestination, pSource, f == QV_FORMAT_UYVY ? QV_FORMAT_UYVY : QV_FORMAT_YUY2);
    if (!call.t.present()) {
        qv_scale_xyzy_to_nv12_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const __m128i lumaBytes = _mm_load_si128(reinterpret_cast<const __m128i*>(kLuma[call.uyvy ? 0 : 1]));
    const __m128i chromaBytes =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kChroma[f == QV_FORMAT_UYVY ? 0 : f == QV_FORMAT_YVYU ? 2 : 1]));
    const float inverseC = 0.5f / static_cast<float>(S);
    const __m128 scaleL = _mm_set1_ps(call.scale), scaleC = _mm_set1_ps(inverseC);
    for (uint32_t y = 0; y < H; y += 2) {
        const uint8_t* in[2] = {src_row(pSource, y), src_row(pSource, y + 1)};
        uint8_t* luma[2] = {dst_row(pDestination, y),
                            dst_row(pDestination, y) + pDestination->planeStride[0]};
        uint8_t* chroma = static_cast<uint8_t*>(pDestination->pvPlane[1]) +
                          static_cast<ptrdiff_t>(y / 2) * pDestination->planeStride[1];
        uint32_t k = 0, pos = 0;
        while (2 * k + 8 + call.guardPixels <= D) {
            _mm_prefetch(reinterpret_cast<const char*>(in[0] + pos + 512), _MM_HINT_NTA);
            _mm_prefetch(reinterpret_cast<const char*>(in[1] + pos + 512), _MM_HINT_NTA);
            __m128i l[2][4], c[4];
            uint32_t p = pos;
            for (int i = 0; i < 4; ++i) {
                const sse3s::const_t* r = call.rec(k + i);
                const __m128i s0 = raw(in[0] + p, r), s1 = raw(in[1] + p, r);
                l[0][i] = scaled(s0, scaleL);
                l[1][i] = scaled(s1, scaleL);
                c[i] = scaled(_mm_add_epi32(s0, s1), scaleC);
                p += static_cast<uint8_t>(call.t.inc[k + i]);
            }
            for (int r = 0; r < 2; ++r)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(luma[r] + 2 * k),
                                 _mm_shuffle_epi8(qv_till3::bytes16(l[r][0], l[r][1], l[r][2], l[r][3]), lumaBytes));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(chroma + 2 * k),
                             _mm_shuffle_epi8(qv_till3::bytes16(c[0], c[1], c[2], c[3]), chromaBytes));
            k += 4;
            pos = p;
        }
        // Inside 3:1 the guard leaves fewer than 16 pairs to the recurrence.
        int chromaSums[16][2] = {};
        const uint32_t first = k;
        for (uint32_t r = 0; r < 2; ++r)
            call.tail_sums(in[r], k, pos, [&](uint32_t q, const int* sums) {
                luma[r][2 * q] = saturate(static_cast<float>(sums[0]) * call.scale);
                luma[r][2 * q + 1] = saturate(static_cast<float>(sums[1]) * call.scale);
                chromaSums[q - first][0] += sums[2];
                chromaSums[q - first][1] += sums[3];
            });
        const bool yvyu = f == QV_FORMAT_YVYU;
        for (uint32_t q = first; q < call.pairs; ++q) {
            chroma[2 * q] = saturate(static_cast<float>(chromaSums[q - first][yvyu ? 1 : 0]) * inverseC);
            chroma[2 * q + 1] = saturate(static_cast<float>(chromaSums[q - first][yvyu ? 0 : 1]) * inverseC);
        }
    }
}

// The SSE2 rows of the plane resizers. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_8u_body.h"
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_out_8u_body.h"
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_width_out_8u_body.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <emmintrin.h>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The 8-bit height reducer, sse2 row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse2_asm)
{
    qv_height_in_sse::height_in(pDestination, pSource, imageWidth, planeIndex);
}

// The 8-bit height enlarger, sse2 row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse2_asm)
{
    qv_height_out_sse::height_out(pDestination, pSource, imageWidth, planeIndex);
}

// The 8-bit width enlarger, sse2 row.
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_sse2_asm)
{
    qv_width_out_sse::width_out(pDestination, pSource, planeIndex);
}

// Area reduction at any ratio, SSE2 row. Two rows a pass share the walk over
// the source (boundary parts and whole samples); the sums are 32-bit and the
// reference's single-precision steps run four samples at a time, saturating to
// 0..255 by packing.
namespace {
namespace scale_plane_image_down_horz_8u {

// Four sums to four bytes: times the reciprocal, plus 0.5, truncated.
inline uint32_t finish4(const int32_t* sums, __m128 reciprocal)
{
    const __m128i acc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(acc), reciprocal), _mm_set1_ps(0.5f));
    const __m128i v = _mm_cvttps_epi32(scaled);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
}

} // namespace scale_plane_image_down_horz_8u
} // namespace

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_8u_sse2_asm)
{
    using namespace scale_plane_image_down_horz_8u;
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    const uint32_t D = d.width;
    const uint32_t S = s.width;
    // Whole-sample weights are products in 32-bit lanes as in the reference;
    // past the 16-bit lane limit the reference runs.
    if (D == 0 || S == 0 || D > 32767) {
        qv_scale_plane_image_down_horz_8u_reference(pDestination, pSource, planeIndex);
        return;
    }
    const __m128 reciprocal = _mm_set1_ps(1.0f / static_cast<float>(S));
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    for (uint32_t row = 0; row < d.height;) {
        const uint32_t pass = d.height - row >= 2 ? 2 : 1;
        uint8_t* out[2] = {dRow + static_cast<ptrdiff_t>(row) * dStride,
                           dRow + static_cast<ptrdiff_t>(row + 1) * dStride};
        const uint8_t* in[2] = {sRow + static_cast<ptrdiff_t>(row) * sStride,
                                sRow + static_cast<ptrdiff_t>(row + 1) * sStride};
        alignas(16) int32_t sums[2][4];
        uint32_t x = 0;
        uint32_t carry = 0; // weight of sample x - 1 owed to the next destination sample
        for (uint32_t j0 = 0; j0 < D; j0 += 4) {
            const uint32_t n = D - j0 < 4 ? D - j0 : 4;
            for (uint32_t i = 0; i < n; ++i) {
                int32_t a0 = 0, a1 = 0;
                if (carry != 0) {
                    a0 = static_cast<int32_t>(carry) * in[0][x - 1];
                    if (pass == 2)
                        a1 = static_cast<int32_t>(carry) * in[1][x - 1];
                }
                uint32_t sum = carry;
                int32_t w0 = 0, w1 = 0; // whole samples, weighed by D below
                uint32_t lastSample = x;
                while (sum < S) {
                    lastSample = x;
                    w0 += in[0][x];
                    if (pass == 2)
                        w1 += in[1][x];
                    ++x;
                    sum += D;
                }
                const uint32_t excess = sum - S;
                const int32_t drop = static_cast<int32_t>(excess);
                sums[0][i] = a0 + static_cast<int32_t>(D) * w0 - drop * in[0][lastSample];
                if (pass == 2)
                    sums[1][i] = a1 + static_cast<int32_t>(D) * w1 - drop * in[1][lastSample];
                carry = excess;
            }
            for (uint32_t p = 0; p < pass; ++p) {
                const uint32_t bytes = finish4(sums[p], reciprocal);
                std::memcpy(out[p] + j0, &bytes, n);
            }
        }
        row += pass;
    }
}

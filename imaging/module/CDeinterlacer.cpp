// Field restore into BGRA: line placement and the restoration kernels.
#include "CDeinterlacer.h"

#include <cstdlib>

#include "CYUVConverter.h"

namespace qvcvi {

namespace {

// Byte offsets inside one block of 16 pixels. Luma starts at 0 with a byte per pixel; u and v hold
// 8 bytes each, one per pair of pixels.
struct BlockLayout {
    int32_t size;
    int32_t alpha;  // -1: none
    int32_t u;
    int32_t v;
};
// 16 luma bytes, then 8 of u and 8 of v.
constexpr BlockLayout kY16 = {32, -1, 16, 24};
// The 16 alpha bytes sit between luma and chroma, which moves u and v up by 16.
constexpr BlockLayout kY16A = {48, 16, 32, 40};

// Spatial weight of a pixel of motion m; the temporal weight is 255 - it.
inline uint32_t SpatialWeight(uint32_t m, uint32_t lower, uint32_t upper)
{
    // The order of the tests matters: the division is reached only when lower < m < upper, so the
    // divisor cannot be 0 even if the thresholds are equal or swapped. With lower 10 and upper 50,
    // m = 30 gives 20 * 255 / 40 = 127. Motion above 255 counts as full motion unless lower is at
    // least as large.
    if (m <= lower)
        return 0;
    if (m >= upper || m > 255)
        return 255;
    return (m - lower) * 255 / (upper - lower);
}

// Both averages taken whole, then weighted and summed.
inline int Blend(int r1, int r2, int s0, int s1, uint32_t wS)
{
    // The weights add up to 255, so byte inputs give a result in 0..255. With references 100 and
    // 100, neighbours 200 and 200 and wS = 51, the sum is 20400 + 10200 and the result 120.
    const uint32_t wT = 255 - wS;
    return static_cast<int>(((r1 + r2) * wT / 2 + (s0 + s1) * wS / 2) / 255);
}

// The layout is a template argument so that the alpha branches are settled at compile time and one
// body serves both formats.
template <const BlockLayout& L>
void Restore(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, const uint8_t* ref1, const uint8_t* ref2,
             ptrdiff_t srcPitch, uint32_t width, uint32_t rows, uint32_t lower, uint32_t upper)
{
    // A partial block is processed whole: width 20 gives 2 blocks, so 128 bytes are written per
    // row.
    const size_t blocks = (static_cast<size_t>(width) + 15) / 16;
    for (uint32_t i = 0; i < rows; ++i) {
        const uint8_t* s0 = src + static_cast<ptrdiff_t>(i) * srcPitch;
        // Row i also reads source line i + 1, so a field of h lines allows at most h - 1 rows.
        const uint8_t* s1 = s0 + srcPitch;
        const uint8_t* r1 = ref1 + static_cast<ptrdiff_t>(i) * srcPitch;
        const uint8_t* r2 = ref2 + static_cast<ptrdiff_t>(i) * srcPitch;
        uint8_t* d = dst + static_cast<ptrdiff_t>(i) * dstStep;
        for (size_t b = 0; b < blocks; ++b, s0 += L.size, s1 += L.size, r1 += L.size, r2 += L.size, d += 64) {
            for (int c = 0; c < 8; ++c) {
                uint32_t w[2];
                // Motion is measured between the two reference fields, not against the source. The
                // chroma differences are shared by both pixels of the pair and count double: a
                // luma difference of 10 with du = 3 and dv = 2 gives m = 20.
                const int du = std::abs(r1[L.u + c] - r2[L.u + c]);
                const int dv = std::abs(r1[L.v + c] - r2[L.v + c]);
                for (int n = 0; n < 2; ++n) {
                    const int k = 2 * c + n;
                    const uint32_t m = static_cast<uint32_t>(std::abs(r1[k] - r2[k]) + 2 * du + 2 * dv);
                    w[n] = SpatialWeight(m, lower, upper);
                    // Mostly transparent neighbours force the spatial weight to 255, which shuts
                    // the references out of colour and alpha alike.
                    if constexpr (L.alpha >= 0)
                        if (s0[L.alpha + k] + s1[L.alpha + k] < 256)
                            w[n] = 255;
                }
                // A pair has one u and one v but two weights: u follows the even pixel, v the odd
                // one.
                const int u = Blend(r1[L.u + c], r2[L.u + c], s0[L.u + c], s1[L.u + c], w[0]) - 128;
                const int v = Blend(r1[L.v + c], r2[L.v + c], s0[L.v + c], s1[L.v + c], w[1]) - 128;
                for (int n = 0; n < 2; ++n) {
                    const int k = 2 * c + n;
                    // Fixed point in 65536ths; the 32768 added below rounds before the shift. Luma
                    // 235 with neutral chroma gives 219 * 76284 = 16706196, which ends as 255;
                    // luma 16 gives 0.
                    const int y = (Blend(r1[k], r2[k], s0[k], s1[k], w[n]) - 16) * 76284;
                    uint8_t* out = d + 4 * k;
                    out[0] = CDeinterlaceImpl::MakeByte((y + 132252 * u + 32768) >> 16);
                    out[1] = CDeinterlaceImpl::MakeByte((y - 25690 * u - 53281 * v + 32768) >> 16);
                    out[2] = CDeinterlaceImpl::MakeByte((y + 104595 * v + 32768) >> 16);
                    if constexpr (L.alpha >= 0) {
                        const int a = Blend(r1[L.alpha + k], r2[L.alpha + k], s0[L.alpha + k], s1[L.alpha + k], w[n]);
                        out[3] = static_cast<uint8_t>(a > 255 ? 255 : a);
                    } else {
                        out[3] = 0;
                    }
                }
            }
        }
    }
}

// Converts `lines` source lines at srcPitch into every other destination
// row, bottom-up: source line r lands at dst + (lines - 1 - r) x 2 x dstPitch.
void ConvertLines(bool alpha, uint8_t* dst, uint8_t* src, uint32_t width, uint32_t lines, int32_t dstStep,
                  int32_t srcPitch)
{
    CYUVConverter converter;
    // Rounded up so that converted lines cover the same whole blocks as the restored ones, with
    // the sum taken in 64 bits so that it cannot wrap. Width 20 becomes 32.
    const uint32_t blockWidth = static_cast<uint32_t>((static_cast<uint64_t>(width) + 15) / 16 * 16);
    if (alpha)
        converter.ConvertY16AToBGRA(dst, src, blockWidth, lines, dstStep, srcPitch);
    else
        converter.ConvertY16ToBGRA(dst, src, blockWidth, lines, dstStep, srcPitch);
}

// The row is widened before the multiplication, so the offset is not limited to 32 bits where
// pointers are wider.
inline uint8_t* Row(uint8_t* base, uint64_t row, int32_t pitch) { return base + static_cast<ptrdiff_t>(row) * pitch; }

// Memory row r of the destination is picture line 2h - 1 - r.
void RestoreLower(bool alpha, CDeinterlaceImpl::kernel_t kernel, uint8_t* dst, uint8_t* ref1, uint8_t* ref2,
                  uint8_t* src, uint32_t width, uint32_t h, int32_t dp, int32_t sp, uint32_t lower, uint32_t upper)
{
    // Picture line 2h - 1 repeats the field's last line.
    ConvertLines(alpha, dst, Row(src, h - 1, sp), width, 1, dp, sp);
    // Source line i is picture line 2i.
    ConvertLines(alpha, Row(dst, 1, dp), src, width, h, 2 * dp, sp);
    // Restored row i is picture line 2i + 1, memory row 2h - 2 - 2i.
    if (h > 1)
        kernel(Row(dst, 2 * static_cast<uint64_t>(h) - 2, dp), -2 * static_cast<ptrdiff_t>(dp), src, ref1, ref2, sp,
               width, h - 1, lower, upper);
}

// With h = 3 the source lines land in memory rows 4, 2 and 0, the repeated first line in row 5,
// and the restored lines in rows 3 and 1. With h = 1 both rows come from the single source line
// and the references are not read.
void RestoreUpper(bool alpha, CDeinterlaceImpl::kernel_t kernel, uint8_t* dst, uint8_t* ref1, uint8_t* ref2,
                  uint8_t* src, uint32_t width, uint32_t h, int32_t dp, int32_t sp, uint32_t lower, uint32_t upper)
{
    // Picture line 0 repeats the field's first line.
    ConvertLines(alpha, Row(dst, 2 * static_cast<uint64_t>(h) - 1, dp), src, width, 1, dp, sp);
    // Source line i is picture line 2i + 1.
    ConvertLines(alpha, dst, src, width, h, 2 * dp, sp);
    // Restored row i is picture line 2i + 2, memory row 2h - 3 - 2i, from
    // the references' line i + 1.
    if (h > 1)
        kernel(Row(dst, 2 * static_cast<uint64_t>(h) - 3, dp), -2 * static_cast<ptrdiff_t>(dp), src, ref1 + sp,
               ref2 + sp, sp, width, h - 1, lower, upper);
}

}  // namespace

// Serves both field orders despite its name: the callers choose the first row, the negative step
// and the reference lines.
void CDeinterlaceImpl::DeinterlaceLowerField_GPR(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src,
                                                 const uint8_t* ref1, const uint8_t* ref2, ptrdiff_t srcPitch,
                                                 uint32_t width, uint32_t rows, uint32_t lower, uint32_t upper)
{
    Restore<kY16>(dst, dstStep, src, ref1, ref2, srcPitch, width, rows, lower, upper);
}

void CDeinterlaceImpl::DeinterlaceLowerFieldAlpha_GPR(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src,
                                                      const uint8_t* ref1, const uint8_t* ref2, ptrdiff_t srcPitch,
                                                      uint32_t width, uint32_t rows, uint32_t lower, uint32_t upper)
{
    Restore<kY16A>(dst, dstStep, src, ref1, ref2, srcPitch, width, rows, lower, upper);
}

// With height 3 the source lines land in memory rows 5, 3 and 1, the repeated last line in row 0,
// and the restored lines in rows 4 and 2.
void CDeinterlacer::RestoreLowerField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                      uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lower,
                                      uint32_t upper)
{
    RestoreLower(false, &CDeinterlaceImpl::DeinterlaceLowerField_GPR, dst, ref1, ref2, src, width, height, dstPitch,
                 fieldPitch, lower, upper);
}

void CDeinterlacer::RestoreUpperField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                      uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lower,
                                      uint32_t upper)
{
    // The same kernel as for the lower field. What differs is the placement and the references,
    // which start one line further down.
    RestoreUpper(false, &CDeinterlaceImpl::DeinterlaceLowerField_GPR, dst, ref1, ref2, src, width, height, dstPitch,
                 fieldPitch, lower, upper);
}

void CDeinterlacer::RestoreLowerFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                           uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lower,
                                           uint32_t upper)
{
    // The flag and the kernel must agree: true selects the Y16A line conversion, and this kernel
    // steps through the same 48-byte blocks.
    RestoreLower(true, &CDeinterlaceImpl::DeinterlaceLowerFieldAlpha_GPR, dst, ref1, ref2, src, width, height,
                 dstPitch, fieldPitch, lower, upper);
}

void CDeinterlacer::RestoreUpperFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                           uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lower,
                                           uint32_t upper)
{
    RestoreUpper(true, &CDeinterlaceImpl::DeinterlaceLowerFieldAlpha_GPR, dst, ref1, ref2, src, width, height,
                 dstPitch, fieldPitch, lower, upper);
}

}  // namespace qvcvi

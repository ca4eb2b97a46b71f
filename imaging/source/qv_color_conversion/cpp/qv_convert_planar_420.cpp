// Kernel wrappers of the 8-bit planar and semi-planar sources, the
// composites (a luma copy or expansion beside a chroma kernel, chroma fills,
// the I420 to Y422 row filter, the S422 views) included.
#include "qv_color_conversion/qv_convert_planar_420.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_expand/qv_expand_families.h"
#include "qv_color_conversion/qv_from_420/qv_from_420_families.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_families.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"
#include "qv_memory/qv_memory.h"

#include <cstddef>
#include <cstdint>

using namespace QuovantSoftware::conversion;

namespace {

// Converts 8-bit planar and semi-planar images in two ways. Most functions hand both images to one
// kernel through run_kernel with a size demand. The composites are built from a plane copy or
// expansion and a chroma step, and make their own tests: the size demand first where there is one,
// then the empty image, then luma, then chroma. Their copies take width and height from the
// source, so the destination's planes must have room for that size.
uint32_t width_of(const IMAGE* image) { return image->format.dimension.width; }
uint32_t height_of(const IMAGE* image) { return image->format.dimension.height; }
// Zero is even, so a size demand alone does not keep an empty image out. Code that goes on to
// compute a last row from the height relies on this test.
bool empty(const IMAGE* image) { return width_of(image) == 0 || height_of(image) == 0; }

// y is widened before the multiplication so that a negative stride steps backwards: y 3 with
// stride -64 moves by -192 bytes.
unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// With one byte a sample, the width is also the byte count of a row.
void copy_luma(const IMAGE* d, const IMAGE* s)
{
    QuovantSoftware::qvCopyPlane_8u(d->pvPlane[0], d->planeStride[0], s->pvPlane[0], s->planeStride[0], width_of(s),
                                    height_of(s));
}

// The destination needs twice the bytes a row: a width of 64 fills 128.
void expand_luma(const IMAGE* d, const IMAGE* s)
{
    QuovantSoftware::qvCopyPlaneExpand_8u16u(d->pvPlane[0], d->planeStride[0], s->pvPlane[0], s->planeStride[0],
                                             width_of(s), height_of(s));
}

// A luma copy, then a chroma-only family; nothing at all for an empty image.
template <auto& Chroma>
eQvStatus luma_copy_and(const IMAGE* d, const IMAGE* s)
{
    // Tested before anything is written, so a refused image leaves the destination untouched.
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    copy_luma(d, s);
    // The kernel reports nothing that is read here, so a call that meets the size demand ends in
    // QV_STATUS_OK.
    Chroma(d, s);
    return QV_STATUS_OK;
}

// Rows of 128 in planes 1 and 2, chromaWidth by chromaRows each.
eQvStatus fill_chroma(const IMAGE* d, uint32_t chromaWidth, uint32_t chromaRows)
{
    // 128 is the neutral chroma value in 8 bits, which makes the picture grey. A width of 0 skips
    // the loop, so no zero-length fill is requested. A failing row ends the work with the earlier
    // rows already written.
    for (size_t plane = 1; plane <= 2; ++plane)
        for (uint32_t k = 0; k < chromaRows && chromaWidth != 0; ++k)
            if (const eQvStatus status = qvSetMemoryByte(row_of(d, plane, k), 128, chromaWidth);
                status != QV_STATUS_OK)
                return status;
    return QV_STATUS_OK;
}

} // namespace

namespace QuovantSoftware {

eQvStatus qvConvertI420ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_i420_to_bgr_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertI420ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_i420_to_bgrx_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertI420ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_i420_to_uyvy_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertI420ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_i420_to_yuy2_8u_namespace::impl::p>(d, s);
}
// Y16 output works in blocks of 16 pixels, a stricter demand than that of UYVY or YUY2: a width of
// 40 is even but no whole number of blocks.
eQvStatus qvConvertI420ToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_i420_to_y16_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertI420ToY16X_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_i420_to_y16x_8u_namespace::impl::p>(d, s);
}
// I420 and NV12 have the same luma plane, so the kernel only has to interleave the chroma.
eQvStatus qvConvertI420ToNV12_8u(const IMAGE* d, const IMAGE* s)
{
    return luma_copy_and<qv_convert_i420_to_nv12_chroma_8u_namespace::impl::p>(d, s);
}
// The steps of luma_copy_and written out, because the luma is widened here and not copied. Used
// for both P010 and P016 destinations.
eQvStatus qvConvertI420ToP01X_8u16u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    expand_luma(d, s);
    qv_convert_i420_to_p01x_chroma_8u16u_namespace::impl::p(d, s);
    return QV_STATUS_OK;
}
eQvStatus qvConvertI420ToS420_8u16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_i420_to_s420_8u16u_namespace::impl::p>(d, s);
}

// Each chroma row of the source fills two destination rows: views of
// stride twice the destination's, the second one row further on.
eQvStatus qvConvertI420ToS422_8u16u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    // The luma plane is treated as a grey image, so one 8-bit to 16-bit function can widen all
    // three planes.
    const IMAGE luma = relabelled(*s, QV_FORMAT_Y400);
    const IMAGE lumaOut = relabelled(*d, QV_FORMAT_S400);
    if (const eQvStatus status = qvConvertY400ToS400_8u16u(&lumaOut, &luma); status != QV_STATUS_OK)
        return status;
    // Two passes a plane: half 0 writes the even destination rows, half 1 the odd ones.
    for (size_t plane = 1; plane <= 2; ++plane)
        for (uint32_t half = 0; half < 2; ++half) {
            IMAGE in = relabelled(*s, QV_FORMAT_Y400);
            // 4:2:0 chroma is half the size both ways: 64 by 48 gives a view of 32 by 24.
            in.format.dimension = {width_of(s) / 2, height_of(s) / 2};
            // The grey conversion works on plane 0, so the chroma plane is moved there in the
            // view.
            in.pvPlane[0] = s->pvPlane[plane];
            in.planeStride[0] = s->planeStride[plane];
            IMAGE out = relabelled(*d, QV_FORMAT_S400);
            out.format.dimension = in.format.dimension;
            // relabelled starts from the destination's format, whose first depth is that of the
            // luma. In this view plane 0 is chroma, so the chroma depth has to take its place, or
            // planes of different depths would be mixed up.
            out.format.bitDepthMinus8 = d->format.bitDepthChromaMinus8;
            out.pvPlane[0] = row_of(d, plane, half);
            // With a stride of 128 the view steps 256 bytes: half 0 reaches rows 0, 2, 4 and half
            // 1 rows 1, 3, 5. The 24 source rows thus fill 48.
            out.planeStride[0] = 2 * d->planeStride[plane];
            if (const eQvStatus status = qvConvertY400ToS400_8u16u(&out, &in); status != QV_STATUS_OK)
                return status;
        }
    return QV_STATUS_OK;
}

// Chroma rows doubled: row 2k a copy of row k, row 2k+1 the mean of rows k
// and k+1 rounded up, the last two rows copies of the last row. A height of
// 0 has no last row and writes nothing.
eQvStatus qvConvertI420ToY422_8u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    copy_luma(d, s);
    const uint32_t chromaRows = height_of(s) / 2, chromaWidth = width_of(s) / 2;
    for (size_t plane = 1; plane <= 2; ++plane) {
        // Runs while row k + 1 exists. Four chroma rows give k from 0 to 2 and fill rows 0 to 5;
        // the loop after it fills 6 and 7.
        for (uint32_t k = 0; k + 1 < chromaRows; ++k) {
            const unsigned char *a = row_of(s, plane, k), *b = row_of(s, plane, k + 1);
            if (const eQvStatus status = qvCopyMemory(row_of(d, plane, 2 * k), a, chromaWidth); status != QV_STATUS_OK)
                return status;
            unsigned char* mean = row_of(d, plane, 2 * k + 1);
            // The sum is formed as int, so 255 + 255 + 1 does not overflow. Values 10 and 13 give
            // 12.
            for (uint32_t x = 0; x < chromaWidth; ++x)
                mean[x] = static_cast<unsigned char>((a[x] + b[x] + 1) >> 1);
        }
        // chromaRows is at least 1 here, as the height is even and not 0. With exactly 1 the loop
        // above does not run and both destination rows are copies of that row.
        const unsigned char* last = row_of(s, plane, chromaRows - 1);
        for (uint32_t r = 2 * chromaRows - 2; r < 2 * chromaRows; ++r)
            if (const eQvStatus status = qvCopyMemory(row_of(d, plane, r), last, chromaWidth); status != QV_STATUS_OK)
                return status;
    }
    return QV_STATUS_OK;
}

eQvStatus qvConvertNV12ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_nv12_to_bgr_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertNV12ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_nv12_to_bgrx_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertNV12ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_nv12_to_uyvy_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertNV12ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_nv12_to_yuy2_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertNV12ToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_nv12_to_yvyu_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertNV12ToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_nv12_to_y16_8u_namespace::impl::p>(d, s);
}
// Also serves YV12 destinations, which the NV12 dispatcher presents as I420 with the chroma planes
// exchanged.
eQvStatus qvConvertNV12ToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return luma_copy_and<qv_convert_nv12_to_i420_chroma_8u_namespace::impl::p>(d, s);
}
// The interleaved pairs keep their order: plane 1 widens as width samples
// by height/2 rows.
eQvStatus qvConvertNV12ToP01X_8u16u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    expand_luma(d, s);
    // The full width is right for the chroma too: 64 pixels have 32 pairs of U and V, which are 64
    // samples a row.
    qvCopyPlaneExpand_8u16u(d->pvPlane[1], d->planeStride[1], s->pvPlane[1], s->planeStride[1], width_of(s),
                            height_of(s) / 2);
    return QV_STATUS_OK;
}

// The DV12 conversions all demand blocks of 16 and an even height, even for BGR, where NV12 needs
// only even sizes.
eQvStatus qvConvertDV12ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_bgr_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertDV12ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_bgrx_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertDV12ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_uyvy_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertDV12ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_yuy2_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertDV12ToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_yvyu_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertDV12ToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_dv12_to_y16_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY422ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y422_to_bgr_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY422ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y422_to_bgrx_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY422ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y422_to_uyvy_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY422ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y422_to_yuy2_8u_namespace::impl::p>(d, s);
}
// No demand on the height, unlike the I420 version: Y422 has a chroma row for each line.
eQvStatus qvConvertY422ToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y422_to_y16_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY422ToY16X_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y422_to_y16x_8u_namespace::impl::p>(d, s);
}
// luma_copy_and brings the even height that Y422 itself does not need but the 4:2:0 destination
// does.
eQvStatus qvConvertY422ToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return luma_copy_and<qv_convert_y422_to_i420_chroma_8u_namespace::impl::p>(d, s);
}
// Drops the chroma. The even width is still demanded, while an empty image is a success with
// nothing written.
eQvStatus qvConvertY422ToY400_8u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (!empty(s))
        copy_luma(d, s);
    return QV_STATUS_OK;
}

// Each pixel has its own chroma sample, so no width or height is refused.
eQvStatus qvConvertY444ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_y444_to_bgr_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY444ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_y444_to_bgrx_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY444ToY400_8u(const IMAGE* d, const IMAGE* s)
{
    if (!empty(s))
        copy_luma(d, s);
    return QV_STATUS_OK;
}

eQvStatus qvConvertY400ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_y400_to_bgr_8u_namespace::impl::p>(d, s);
}
// Two pixels share one U and V in the packed output, hence the even width that BGR output does
// without.
eQvStatus qvConvertY400ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y400_to_uyvy_8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY400ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y400_to_yuy2_8u_namespace::impl::p>(d, s);
}
// qvConvertI420ToS422_8u16u also runs its chroma views through this, and they can have odd sizes:
// a luma width of 6 gives a view 3 wide. A stricter demand here would break it.
eQvStatus qvConvertY400ToS400_8u16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_y400_to_s400_8u16u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertY400ToI420_8u(const IMAGE* d, const IMAGE* s)
{
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (empty(s))
        return QV_STATUS_OK;
    copy_luma(d, s);
    // Chroma planes of half size: a 64 by 48 image gets 32 by 24 samples of 128 in each.
    return fill_chroma(d, width_of(s) / 2, height_of(s) / 2);
}
eQvStatus qvConvertY400ToY444_8u(const IMAGE* d, const IMAGE* s)
{
    if (empty(s))
        return QV_STATUS_OK;
    copy_luma(d, s);
    // Y444 chroma planes are as large as the luma, so no halving and no even size is needed.
    return fill_chroma(d, width_of(s), height_of(s));
}

} // namespace QuovantSoftware

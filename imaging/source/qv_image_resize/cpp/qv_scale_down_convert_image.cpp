// Packed 4:2:2 into NV12 by whole factors: source rows shrunk across and
// summed down into a two-row buffer of 16-bit sums, then divided into two
// luma rows and one chroma row. Every sum stays below 2^16 for totals up to
// 128 (255 x 128, and twice that for the chroma of two rows, formed in 32
// bits).
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_basic_types.h"
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_scale_down_convert_image.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_memory/qv_memory.h"

#include <memory>
#include <new>

// This and the wrappers below give the kernel families plain functions of one signature, so that
// GetHorzFunction and GetConvFunction can return them as pointers.
void qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_namespace::impl::p(pDestination, pSource, scaling);
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl::p(pDestination, pSource, scaling);
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u(IMAGE* pDestination, IMAGE* pSource,
                                                                  uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl::p(pDestination, pSource, scaling);
}

void qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u(IMAGE* pDestination, IMAGE* pSource,
                                                                    uint32_t scaling)
{
    qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_namespace::impl::p(pDestination, pSource,
                                                                                      scaling);
}

// Divides the sums by any total factor; the log2 variant below is chosen only for powers of two.
void qv_convert_buffer_to_nv12_descale_16u8u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl::p(pDestination, pSource, scaling);
}

void qv_convert_buffer_to_nv12_descale_log2_16u8u(IMAGE* pDestination, IMAGE* pSource, uint32_t scaling)
{
    qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl::p(pDestination, pSource, scaling);
}

namespace QuovantSoftware::image_scaling {

namespace {

bool packed(eColorFormat f) { return f == QV_FORMAT_UYVY || f == QV_FORMAT_YUY2 || f == QV_FORMAT_YVYU; }

// Destination rows per pass: one NV12 chroma row covers two luma rows.
constexpr uint32_t vertStep = 2;

// The buffer comes from new[], so it has to be released with delete[].
struct byte_array_deleter {
    void operator()(uint8_t* p) const { delete[] p; }
};

} // namespace

// Returns the kernel for a horizontal factor, or nullptr for a source that is not packed 4:2:2 or
// a factor below 2. Each test relies on the ones before it: a factor of 3 or 4 stops at the second
// range, 5 to 8 at the third, and larger ones reach the end.
horz_scaling_function_t GetHorzFunction(eColorFormat srcFormat, uint32_t horzFactor)
{
    if (!packed(srcFormat) || horzFactor == 0)
        return nullptr;
    if (horzFactor == 1)
        return nullptr; // a factor of 1 is refused by the size tests before this
    if (horzFactor == 2)
        return qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u;
    if (horzFactor <= 4)
        return qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u;
    if (horzFactor <= 8)
        return qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u;
    return qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u;
}

conv_function_t GetConvFunction(eColorFormat dstFormat, uint32_t totalFactor)
{
    if (dstFormat != QV_FORMAT_NV12)
        return nullptr;
    // Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, but 6 & 5 is 4.
    // Zero would pass as well, but ScaleDownConvertImage calls this with at least 4, both factors
    // being 2 or more.
    if ((totalFactor & (totalFactor - 1)) == 0)
        return qv_convert_buffer_to_nv12_descale_log2_16u8u;
    return qv_convert_buffer_to_nv12_descale_16u8u;
}

// Both dimensions must shrink by a whole factor. 1920x1080 to 480x270 gives 4 and 4, a total of
// 16, so the 3-or-4 kernel and the log2 descale are used.
eQvStatus ScaleDownConvertImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const qvSize d = pDestination->format.Dimension(0);
    const qvSize s = pSource->format.Dimension(0);
    if (d.width == 0 || d.width >= s.width || s.width % d.width != 0)
        return QV_ERROR_BAD_SIZE;
    if (d.height == 0 || d.height >= s.height || s.height % d.height != 0)
        return QV_ERROR_BAD_SIZE;
    // The descale writes two luma rows and a pair a step.
    if ((d.width | d.height) & 1)
        return QV_ERROR_BAD_SIZE;
    const uint32_t horzFactor = s.width / d.width;
    const uint32_t vertFactor = s.height / d.height;
    // Each factor is bounded first, so the product is at most 16384 and cannot wrap. Past a total
    // of 128 the 16-bit sums would no longer be covered.
    if (horzFactor > 128 || vertFactor > 128 || horzFactor * vertFactor > 128)
        return QV_ERROR_BAD_SIZE;
    const uint32_t totalFactor = horzFactor * vertFactor;
    const horz_scaling_function_t horz = GetHorzFunction(pSource->format.colorFormat, horzFactor);
    const conv_function_t conv = GetConvFunction(pDestination->format.colorFormat, totalFactor);
    if (!horz || !conv)
        return QV_ERROR_NOT_IMPLEMENTED;
    IMAGE src = *pSource;
    IMAGE dst = *pDestination;
    if (eQvStatus st = qvFixUpImage(&dst); st != QV_STATUS_OK)
        return st;

    // Four bytes per destination pixel: two samples, each a 16-bit sum. The mask rounds up to a
    // multiple of the alignment, which must be a power of two; with 32, a width of 90 needs 360
    // bytes and gets 384.
    const size_t tmpStride = (4 * static_cast<size_t>(d.width) + QV_DEFAULT_ALIGNMENT - 1) &
                             ~static_cast<size_t>(QV_DEFAULT_ALIGNMENT - 1);
    const size_t bufferBytes = vertStep * tmpStride;
    // The extra alignment bytes leave room for moving the start forward. nothrow makes a failed
    // allocation return null, which is reported as a status instead of an exception.
    std::unique_ptr<uint8_t[], byte_array_deleter> owner(new (std::nothrow) uint8_t[bufferBytes +
                                                                                   QV_DEFAULT_ALIGNMENT]);
    if (!owner)
        return QV_ERROR_ALLOCATION;
    // owner keeps the address that new[] returned; buffer may lie further in and must not be
    // freed.
    uint8_t* buffer = align_pointer(owner.get(), QV_DEFAULT_ALIGNMENT);

    // Describes the buffer to both kernels. It is labelled YUY2 for every source format, although
    // its samples are 16 bits wide.
    IMAGE tmp{};
    tmp.format.colorFormat = QV_FORMAT_YUY2;
    tmp.format.dimension = {d.width, vertStep};
    tmp.planeStride[0] = static_cast<ptrdiff_t>(tmpStride);

    for (uint32_t y = 0; y < d.height; y += vertStep) {
        // The rows are added onto what the buffer holds, so leftovers from the previous pass would
        // spoil the sums.
        qvSetMemoryByteTemporal(buffer, 0, bufferBytes);
        for (uint32_t i = 0; i < vertStep; ++i)
            for (uint32_t k = 0; k < vertFactor; ++k) {
                // Each buffer row collects vertFactor source rows: with a factor of 3, six calls
                // fill the two rows. The loop does not move src or dst itself, and passes the same
                // local descriptors to the kernels each time.
                tmp.pvPlane[0] = buffer + i * tmpStride;
                horz(&tmp, &src, horzFactor);
            }
        // The loops leave the pointer on the second row, while the descale has to start at the
        // first.
        tmp.pvPlane[0] = buffer;
        conv(&dst, &tmp, totalFactor);
    }
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware::image_scaling

// The two public entry points and the routing of a source format to its
// dispatcher.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_conversion_forms.h"

namespace {

using namespace QuovantSoftware::conversion;

// Every accepted source code and its dispatcher; AYUV, NV11, YVU9, BGR8,
// S400, Y416, Y410, V210 and P400 have none (V210 is a destination only).
constexpr format_entry kRoutes[] = {
    {QV_FORMAT_BGR, &qvConvertBGRImage},
    {QV_FORMAT_BGRA, &qvConvertBGRAImage},
    {QV_FORMAT_Y444, &qvConvertY444Image},
    {QV_FORMAT_UYVY, &qvConvertUYVYImage},
    {QV_FORMAT_YUY2, &qvConvertYUY2Image},
    {QV_FORMAT_YVYU, &qvConvertYVYUImage},
    {QV_FORMAT_Y16, &qvConvertY16Image},
    {QV_FORMAT_Y16A, &qvConvertY16AImage},
    {QV_FORMAT_Y32, &qvConvertY32Image},
    {QV_FORMAT_Y32_2, &qvConvertY32_2Image},
    {QV_FORMAT_Y32A, &qvConvertY32AImage},
    {QV_FORMAT_Y32A_2, &qvConvertY32A_2Image},
    {QV_FORMAT_Y422, &qvConvertY422Image},
    {QV_FORMAT_I420, &qvConvertI420Image},
    {QV_FORMAT_YV12, &qvConvertYV12Image},
    {QV_FORMAT_NV12, &qvConvertNV12Image},
    {QV_FORMAT_Y41P, &qvConvertY41PImage},
    {QV_FORMAT_IMC1, &qvConvertIMC1Image},
    {QV_FORMAT_IMC2, &qvConvertIMC2Image},
    {QV_FORMAT_IMC3, &qvConvertIMC3Image},
    {QV_FORMAT_IMC4, &qvConvertIMC4Image},
    {QV_FORMAT_Y400, &qvConvertY400Image},
    {QV_FORMAT_DV12, &qvConvertDV12Image},
    {QV_FORMAT_S420, &qvConvertS420Image},
    {QV_FORMAT_S422, &qvConvertS422Image},
    {QV_FORMAT_P420, &qvConvertP420Image},
    {QV_FORMAT_P422, &qvConvertP422Image},
    {QV_FORMAT_Y216, &qvConvertY216Image},
    {QV_FORMAT_Y210, &qvConvertY210Image},
    {QV_FORMAT_P216, &qvConvertP216Image},
    {QV_FORMAT_P210, &qvConvertP210Image},
    {QV_FORMAT_P016, &qvConvertP016Image},
    {QV_FORMAT_P010, &qvConvertP010Image},
    {QV_FORMAT_QV10, &qvConvertQV10Image},
};
// Stops the build when a route is added or dropped without changing this count.
static_assert(std::size(kRoutes) == 34);

constexpr source_table kDispatchers = make_source_table(kRoutes);

} // namespace

// Only the source's format picks the dispatcher. pDestination is not looked at here, not even for
// null; it goes on to the dispatcher as given.
eQvStatus qvConvertImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pSource)
        return QV_ERROR_NULL_POINTER;
    const action_t dispatcher = find_action(kDispatchers, pSource->format.colorFormat);
    // A format without a route gives a null action: V210 as a source ends here.
    if (!dispatcher)
        return QV_ERROR_BAD_FORMAT;
    return dispatcher(pDestination, pSource);
}

// Narrows two local images to the regions and runs the ordinary conversion on them, so format
// routing is the same as for whole images.
eQvStatus qvConvertImageRegion(const IMAGE* pDestination, const IMAGE* pSource, qvRegion roiDestination,
                               qvRegion roiSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    // Nothing here scales: 64 by 32 into 64 by 30 is refused before either image is narrowed.
    if (roiDestination.width != roiSource.width || roiDestination.height != roiSource.height)
        return QV_ERROR_BAD_SIZE;
    // narrow_to_region writes to its argument, so it gets a copy. The copy is shallow: its plane
    // pointers still address the caller's pixels.
    IMAGE destination = *pDestination;
    if (const eQvStatus status = narrow_to_region(destination, roiDestination); status != QV_STATUS_OK)
        return status;
    IMAGE source = *pSource;
    if (const eQvStatus status = narrow_to_region(source, roiSource); status != QV_STATUS_OK)
        return status;
    return qvConvertImage(&destination, &source);
}

namespace QuovantSoftware::conversion {

// Works on a copy and assigns it at the end, so a failure leaves image as it was. qvSetImageRegion
// checks the region; the alpha plane's pointer is moved here.
eQvStatus narrow_to_region(IMAGE& image, qvRegion region)
{
    IMAGE narrowed = image;
    if (const eQvStatus status = qvSetImageRegion(&narrowed, region); status != QV_STATUS_OK)
        return status;
    if (narrowed.pvPlane[ALPHA_PLANE]) {
        // The region is inside the image now, so neither row nor column is
        // negative; only the byte offset can leave the address range.
        const COLOR_FORMAT_INFO* info = qvFindColorFormatInfo(image.format.colorFormat);
        // In an upside-down format the first row in memory is the bottom line. Height 100 with a
        // region at y 10, 20 rows high, starts at memory row 70, otherwise at row 10. A format
        // without info counts as top-down.
        const int64_t row = info && info->upSideDownFlag
                                ? int64_t{image.format.dimension.height} - region.y - region.height
                                : int64_t{region.y};
        int64_t offset = 0;
        // Alpha takes one byte a pixel, so x is added as it is: row 70, stride 64 and x 8 give
        // 4488.
        if (__builtin_mul_overflow(row, int64_t{image.planeStride[ALPHA_PLANE]}, &offset) ||
            __builtin_add_overflow(offset, int64_t{region.x}, &offset))
            return QV_ERROR_BAD_SIZE;
        // A negative offset wraps as unsigned, and the sum wraps back to the lower address.
        narrowed.pvPlane[ALPHA_PLANE] = reinterpret_cast<void*>(
            reinterpret_cast<uintptr_t>(narrowed.pvPlane[ALPHA_PLANE]) + static_cast<uintptr_t>(offset));
    }
    image = narrowed;
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware::conversion

// Dispatcher of the luma-only Y400 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"
#include "qv_memory/qv_memory.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// The luma plane, and every byte of the interleaved chroma plane 128.
eQvStatus y400_to_nv12(const IMAGE* d, const IMAGE* s)
{
    const uint32_t width = s->format.dimension.width, height = s->format.dimension.height;
    if (!meets(even_width_and_height, *s))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (width == 0 || height == 0)
        return QV_STATUS_OK;
    qvCopyPlane_8u(d->pvPlane[0], d->planeStride[0], s->pvPlane[0], s->planeStride[0], width, height);
    auto* chroma = static_cast<unsigned char*>(d->pvPlane[1]);
    for (uint32_t k = 0; k < height / 2; ++k, chroma += d->planeStride[1])
        if (const eQvStatus status = qvSetMemoryByte(chroma, 128, width); status != QV_STATUS_OK)
            return status;
    return QV_STATUS_OK;
}

// Neutral chroma: YUY2 and YVYU are the same bytes, and both chroma planes
// of a 4:2:0 destination take the same value, so no plane is exchanged.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY400ToBGR_8u},
    {QV_FORMAT_UYVY, &qvConvertY400ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertY400ToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertY400ToYUY2_8u},
    {QV_FORMAT_Y400, &qvCopyImage_8u},
    {QV_FORMAT_Y444, &qvConvertY400ToY444_8u},
    {QV_FORMAT_S400, &qvConvertY400ToS400_8u16u},
    {QV_FORMAT_I420, &qvConvertY400ToI420_8u},
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY400ToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY400ToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY400ToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY400ToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY400ToI420_8u>},
    {QV_FORMAT_NV12, &y400_to_nv12},
});

constexpr source_dispatcher kY400{QV_FORMAT_Y400, kDestinations};

} // namespace

eQvStatus qvConvertY400Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY400, pDestination, pSource);
}

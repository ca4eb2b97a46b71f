// Dispatcher of the planar 4:2:2 Y422 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// Routes a Y422 image to the conversion its destination's colour format selects: the table pairs
// formats with actions, and the entry point hands it to dispatch with both images. One I420 kernel
// serves six destination formats; for five of them destination_as relabels the destination and
// keeps or exchanges its chroma planes. The YVYU row reuses the YUY2 kernel with the source's
// chroma planes swapped, so V lands where YUY2 keeps U.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY422ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY422ToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertY422ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertY422ToYUY2_8u},
    {QV_FORMAT_YVYU, &source_as<QV_FORMAT_Y422, planes::swapped, &destination_as<QV_FORMAT_YUY2, planes::kept, &qvConvertY422ToYUY2_8u>>},
    {QV_FORMAT_Y16, &qvConvertY422ToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertY422ToY16X_8u},
    {QV_FORMAT_Y422, &qvCopyImage_8u},
    {QV_FORMAT_I420, &qvConvertY422ToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY422ToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY422ToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY422ToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY422ToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY422ToI420_8u>},
    {QV_FORMAT_Y400, &qvConvertY422ToY400_8u},
});

constexpr source_dispatcher kY422{QV_FORMAT_Y422, kDestinations};

} // namespace

// No check of the two images is made here; that is left to dispatch.
eQvStatus qvConvertY422Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY422, pDestination, pSource);
}

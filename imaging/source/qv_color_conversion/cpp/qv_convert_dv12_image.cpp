// Dispatcher of the semi-planar 4:2:0 DV12 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// No DV12 destination: nothing writes DV12 but the DV decoders.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertDV12ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertDV12ToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertDV12ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertDV12ToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertDV12ToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertDV12ToY16_8u},
});

constexpr source_dispatcher kDV12{QV_FORMAT_DV12, kDestinations};

} // namespace

eQvStatus qvConvertDV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kDV12, pDestination, pSource);
}

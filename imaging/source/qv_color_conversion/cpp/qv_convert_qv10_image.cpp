// Dispatcher of the packed 10-bit QV10 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertQV10ToBGR_16u8u},
    {QV_FORMAT_BGRA, &qvConvertQV10ToBGRX_16u8u},
    {QV_FORMAT_UYVY, &qvConvertQV10ToXYZY_16u8u},
    {QV_FORMAT_YUY2, &qvConvertQV10ToXYZY_16u8u},
    {QV_FORMAT_YVYU, &qvConvertQV10ToXYZY_16u8u},
    {QV_FORMAT_NV12, &qvConvertQV10ToNV12_16u8u},
    {QV_FORMAT_Y400, &qvConvertQV10ToY400_16u8u},
    {QV_FORMAT_P010, &qvConvertQV10ToP01X_16u},
    {QV_FORMAT_P016, &qvConvertQV10ToP01X_16u},
    {QV_FORMAT_P210, &qvConvertQV10ToP21X_16u},
    {QV_FORMAT_P216, &qvConvertQV10ToP21X_16u},
    {QV_FORMAT_Y216, &qvConvertQV10ToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertQV10ToY21X_16u},
    {QV_FORMAT_V210, &qvConvertQV10ToV210_16u},
    {QV_FORMAT_QV10, &qvCopyImage},
});

constexpr source_dispatcher kQV10{QV_FORMAT_QV10, kDestinations};

} // namespace

eQvStatus qvConvertQV10Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kQV10, pDestination, pSource);
}

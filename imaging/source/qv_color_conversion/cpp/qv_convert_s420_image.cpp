// Dispatchers of the low-aligned 4:2:0 S420 source and P420, read as S420.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// V-first 4:2:0 destinations are reached by exchanging their chroma planes;
// an equal layout is the public image copy, which completes both again.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertS420ToBGR_16u8u},
    {QV_FORMAT_BGRA, &qvConvertS420ToBGRX_16u8u},
    {QV_FORMAT_UYVY, &qvConvertS420ToYXYZ_16u8u},
    {QV_FORMAT_YUY2, &qvConvertS420ToYXYZ_16u8u},
    {QV_FORMAT_YVYU, &qvConvertS420ToYXYZ_16u8u},
    {QV_FORMAT_I420, &qvConvertS420ToI420_16u8u},
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertS420ToI420_16u8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertS420ToI420_16u8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertS420ToI420_16u8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertS420ToI420_16u8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertS420ToI420_16u8u>},
    {QV_FORMAT_Y216, &qvConvertS420ToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertS420ToY21X_16u},
    {QV_FORMAT_S420, &qvCopyImage},
    {QV_FORMAT_P420, &destination_as<QV_FORMAT_S420, planes::kept, &qvCopyImage>},
});

constexpr source_dispatcher kS420{QV_FORMAT_S420, kDestinations};

} // namespace

eQvStatus qvConvertS420Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kS420, pDestination, pSource);
}

// The samples of S420 with separate chroma planes.
eQvStatus qvConvertP420Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_P420,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_S420,
        .chroma = planes::kept,
        .plane0Offset = 0,
        .catchAll = false,
        .target = &qvConvertS420Image,
    };
    return dispatch(form, pDestination, pSource);
}

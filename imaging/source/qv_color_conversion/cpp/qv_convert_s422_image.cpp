// Dispatchers of the low-aligned 4:2:2 S422 source and P422, read as S422.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// YVYU is YUY2 with the source's chroma planes exchanged; there is no
// conversion into BGR or BGRA.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_UYVY, &qvConvertS422ToUYVY_16u8u},
    {QV_FORMAT_YUY2, &qvConvertS422ToYUY2_16u8u},
    {QV_FORMAT_YVYU, &source_as<QV_FORMAT_S422, planes::swapped, &destination_as<QV_FORMAT_YUY2, planes::kept, &qvConvertS422ToYUY2_16u8u>>},
    {QV_FORMAT_Y422, &qvConvertS422ToY422_16u8u},
    {QV_FORMAT_Y216, &qvConvertS422ToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertS422ToY21X_16u},
    {QV_FORMAT_S422, &qvCopyImage},
    {QV_FORMAT_P422, &destination_as<QV_FORMAT_S422, planes::kept, &qvCopyImage>},
});

constexpr source_dispatcher kS422{QV_FORMAT_S422, kDestinations};

} // namespace

eQvStatus qvConvertS422Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kS422, pDestination, pSource);
}

// The samples of S422 with separate chroma planes.
eQvStatus qvConvertP422Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    static constexpr relabelling_dispatcher form{
        .source = QV_FORMAT_P422,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_S422,
        .chroma = planes::kept,
        .plane0Offset = 0,
        .catchAll = false,
        .target = &qvConvertS422Image,
    };
    return dispatch(form, pDestination, pSource);
}

// Dispatchers of the high-aligned 4:2:2 P210 and P216 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// Packed output in UYVY and YUY2 order; YVYU is not served.
constexpr destination_table kP210Destinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertP210ToBGR_16u8u},
    {QV_FORMAT_BGRA, &qvConvertP210ToBGRX_16u8u},
    {QV_FORMAT_UYVY, &qvConvertP210ToXYZY_16u8u},
    {QV_FORMAT_YUY2, &qvConvertP210ToXYZY_16u8u},
    {QV_FORMAT_NV12, &qvConvertP210ToNV12_16u8u},
    {QV_FORMAT_Y216, &qvConvertP21XToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertP21XToY21X_16u},
    {QV_FORMAT_P210, &qvCopyImage},
});

// Only the Y21X function is common to both tables. P216 has no route to BGR, BGRA, the packed
// 8-bit formats or NV12.
constexpr destination_table kP216Destinations = make_destination_table({
    {QV_FORMAT_Y216, &qvConvertP21XToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertP21XToY21X_16u},
    {QV_FORMAT_P216, &qvCopyImage},
});

// Each dispatcher ties a source code to its own table, so an entry added for P210 does not become
// available to P216 by itself.
constexpr source_dispatcher kP210{QV_FORMAT_P210, kP210Destinations};
constexpr source_dispatcher kP216{QV_FORMAT_P216, kP216Destinations};

} // namespace

eQvStatus qvConvertP210Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP210, pDestination, pSource);
}

// Same-format copies stay within one code: P216 to P216 is listed, P216 to P210 is not.
eQvStatus qvConvertP216Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP216, pDestination, pSource);
}

// Dispatchers of the high-aligned 4:2:0 P010 and P016 sources.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_deep_colour.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// Packed output in UYVY and YUY2 order; YVYU is not served.
constexpr destination_table kP010Destinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertP010ToBGR_16u8u},
    {QV_FORMAT_BGRA, &qvConvertP010ToBGRX_16u8u},
    {QV_FORMAT_UYVY, &qvConvertP010ToYXYZ_16u8u},
    {QV_FORMAT_YUY2, &qvConvertP010ToYXYZ_16u8u},
    {QV_FORMAT_NV12, &qvConvertP010ToNV12_16u8u},
    {QV_FORMAT_Y216, &qvConvertP01XToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertP01XToY21X_16u},
    {QV_FORMAT_P010, &qvCopyImage},
});

// P016 shares the Y21X function with P010 but has no 8-bit output: BGR, BGRA, UYVY, YUY2 and NV12
// are absent here.
constexpr destination_table kP016Destinations = make_destination_table({
    {QV_FORMAT_Y216, &qvConvertP01XToY21X_16u},
    {QV_FORMAT_Y210, &qvConvertP01XToY21X_16u},
    {QV_FORMAT_P016, &qvCopyImage},
});

// The two sources need a dispatcher each because their tables differ; one common table would offer
// P016 the 8-bit kernels meant for P010.
constexpr source_dispatcher kP010{QV_FORMAT_P010, kP010Destinations};
constexpr source_dispatcher kP016{QV_FORMAT_P016, kP016Destinations};

} // namespace

eQvStatus qvConvertP010Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP010, pDestination, pSource);
}

// A destination is looked up in the P016 table only, so even P010 is not found for a P016 source.
eQvStatus qvConvertP016Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kP016, pDestination, pSource);
}

// Dispatcher of the semi-planar 4:2:0 NV12 source.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_convert_planar_420.h"

using namespace QuovantSoftware::conversion;

namespace {

using namespace QuovantSoftware;

// Converts NV12 by looking up the destination's format in a table built at compile time and
// running the function listed there. Some entries share work: YV12 uses the I420 function with the
// destination's chroma planes exchanged, P010 and P016 use one widening function, and NV12 itself
// is a plain copy.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertNV12ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertNV12ToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertNV12ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertNV12ToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertNV12ToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertNV12ToY16_8u},
    {QV_FORMAT_I420, &qvConvertNV12ToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertNV12ToI420_8u>},
    {QV_FORMAT_NV12, &qvCopyImage_8u},
    {QV_FORMAT_P010, &qvConvertNV12ToP01X_8u16u},
    {QV_FORMAT_P016, &qvConvertNV12ToP01X_8u16u},
});

constexpr source_dispatcher kNV12{QV_FORMAT_NV12, kDestinations};

} // namespace

eQvStatus qvConvertNV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kNV12, pDestination, pSource);
}

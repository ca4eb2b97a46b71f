// Dispatcher and kernel wrappers of the packed 4:2:2 YUY2 source.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/cpp/qv_packed_422_forms.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

// Defines the YUY2 kernel wrappers and routes a YUY2 image by its destination's format. The macro
// supplies the wrappers common to the packed 4:2:2 sources, two more are written out, and the
// table mixes these with the XYZY kernels that the YVYU source shares. The YVYU table also uses
// both written-out wrappers, so a change to either reaches that source as well.
QV_PACKED_422_SOURCE_WRAPPERS(YUY2, yuy2);

eQvStatus qvConvertYUY2ToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    // A YVYU destination marked GRAYSCALE takes the grey kernel here instead of the byte reorder.
    return reorder_or_grey<qv_convert_yuy2_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertYUY2ToY422_8u(const IMAGE* d, const IMAGE* s)
{
    // Four bytes carry two pixels with one U and one V, hence even_width: a row of 5 pixels would
    // end in half a group.
    return run_kernel<even_width, qv_convert_yuy2_to_y422_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

// The actions take just the two images, so the BGRA row uses the BGRX wrapper, which fixes alpha
// at 255. A caller with an alpha of its own needs qvConvertYUY2ToBGRA_8u.
constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertYUY2ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertYUY2ToBGRX_8u},
    // Exchanging the bytes of each pair is its own inverse.
    {QV_FORMAT_UYVY, &qvConvertUYVYToYUY2_8u},
    {QV_FORMAT_YUY2, &copy_or_grey},
    {QV_FORMAT_YVYU, &qvConvertYUY2ToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertYUY2ToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertYUY2ToY16X_8u},
    {QV_FORMAT_Y422, &qvConvertYUY2ToY422_8u},
    {QV_FORMAT_I420, &qvConvertXYZYToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_NV12, &qvConvertYUY2ToNV12_8u},
    {QV_FORMAT_Y400, &qvConvertXYZYToY400_8u},
    {QV_FORMAT_Y216, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_Y210, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_QV10, &qvConvertXYZYToQV10_8u16u},
    {QV_FORMAT_V210, &qvConvertXYZYToV210_8u16u},
});

constexpr source_dispatcher kYUY2{QV_FORMAT_YUY2, kDestinations};

} // namespace

eQvStatus qvConvertYUY2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kYUY2, pDestination, pSource);
}

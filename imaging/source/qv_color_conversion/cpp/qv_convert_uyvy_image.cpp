// Dispatcher and kernel wrappers of the packed 4:2:2 UYVY source.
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

QV_PACKED_422_SOURCE_WRAPPERS(UYVY, uyvy);

eQvStatus qvConvertUYVYToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return reorder_or_grey<qv_convert_uyvy_to_yuy2_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertUYVYToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return reorder_or_grey<qv_convert_uyvy_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertUYVYToY422_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_uyvy_to_y422_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertUYVYToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertUYVYToBGRX_8u},
    {QV_FORMAT_UYVY, &copy_or_grey},
    {QV_FORMAT_YUY2, &qvConvertUYVYToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertUYVYToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertUYVYToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertUYVYToY16X_8u},
    {QV_FORMAT_Y422, &qvConvertUYVYToY422_8u},
    {QV_FORMAT_I420, &qvConvertXYZYToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertXYZYToI420_8u>},
    {QV_FORMAT_NV12, &qvConvertUYVYToNV12_8u},
    {QV_FORMAT_Y400, &qvConvertXYZYToY400_8u},
    {QV_FORMAT_Y216, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_Y210, &qvConvertXYZYToY21X_8u16u},
    {QV_FORMAT_QV10, &qvConvertXYZYToQV10_8u16u},
    {QV_FORMAT_V210, &qvConvertXYZYToV210_8u16u},
});

constexpr source_dispatcher kUYVY{QV_FORMAT_UYVY, kDestinations};

} // namespace

eQvStatus qvConvertUYVYImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kUYVY, pDestination, pSource);
}

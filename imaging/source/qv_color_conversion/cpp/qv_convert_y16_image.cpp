// Dispatcher and kernel wrappers of the Y16 board-block source.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_board_block.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_block_to_bgr/qv_block_to_bgr_families.h"
#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

eQvStatus qvConvertY16ToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_bgr_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_bgrx_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_uyvy_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_yuy2_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToY16X_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_y16x_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToY422_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y16_to_y422_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY16ToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16_even_height, qv_convert_y16_to_i420_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY16ToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY16ToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertY16ToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertY16ToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertY16ToYVYU_8u},
    {QV_FORMAT_Y16, &qvCopyImage_8u},
    {QV_FORMAT_Y16A, &qvConvertY16ToY16X_8u},
    {QV_FORMAT_Y422, &qvConvertY16ToY422_8u},
    {QV_FORMAT_I420, &qvConvertY16ToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY16ToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY16ToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertY16ToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY16ToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertY16ToI420_8u>},
});

constexpr source_dispatcher kY16{QV_FORMAT_Y16, kDestinations};

} // namespace

eQvStatus qvConvertY16Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY16, pDestination, pSource);
}

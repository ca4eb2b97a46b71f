// Dispatcher and kernel wrappers of the BGR source.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_bgr.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

eQvStatus qvConvertBGRToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_bgr_to_bgrx_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_bgr_to_uyvy_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_bgr_to_yuy2_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_bgr_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_bgr_to_y16_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToY16X_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_bgr_to_y16x_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToY422_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_bgr_to_y422_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_bgr_to_i420_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToNV12_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_bgr_to_nv12_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRToY400_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_bgr_to_y400_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvCopyImage_8u},
    {QV_FORMAT_BGRA, &qvConvertBGRToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertBGRToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertBGRToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertBGRToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertBGRToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertBGRToY16X_8u},
    {QV_FORMAT_Y422, &qvConvertBGRToY422_8u},
    {QV_FORMAT_I420, &qvConvertBGRToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertBGRToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertBGRToI420_8u>},
    {QV_FORMAT_NV12, &qvConvertBGRToNV12_8u},
    {QV_FORMAT_Y400, &qvConvertBGRToY400_8u},
});

constexpr source_dispatcher kBGR{QV_FORMAT_BGR, kDestinations};

} // namespace

eQvStatus qvConvertBGRImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kBGR, pDestination, pSource);
}

// Dispatcher and kernel wrappers of the packed 4:1:1 Y41P source.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_board_block.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_y41p_to_422/qv_y41p_to_422_families.h"
#include "qv_color_conversion/qv_y4xx_to_bgr/qv_y4xx_to_bgr_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

eQvStatus qvConvertY41PToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<groups_of_8, qv_convert_y41p_to_bgr_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY41PToBGRX_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<groups_of_8, qv_convert_y41p_to_bgrx_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY41PToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<groups_of_8, qv_convert_y41p_to_uyvy_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY41PToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<groups_of_8, qv_convert_y41p_to_yuy2_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY41PToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<groups_of_8, qv_convert_y41p_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertY41PToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_y41p_to_y16_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertY41PToBGR_8u},
    {QV_FORMAT_BGRA, &qvConvertY41PToBGRX_8u},
    {QV_FORMAT_UYVY, &qvConvertY41PToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertY41PToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertY41PToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertY41PToY16_8u},
    {QV_FORMAT_Y41P, &qvCopyImage_8u},
});

constexpr source_dispatcher kY41P{QV_FORMAT_Y41P, kDestinations};

} // namespace

eQvStatus qvConvertY41PImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kY41P, pDestination, pSource);
}

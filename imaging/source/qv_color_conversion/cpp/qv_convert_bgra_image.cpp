// Dispatcher and kernel wrappers of the BGRA source.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_bgr.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"

using namespace QuovantSoftware::conversion;

namespace {

bool has_alpha_plane(const IMAGE* pDestination)
{
    return pDestination->pvPlane[ALPHA_PLANE] != nullptr;
}

// The alpha-writing family when the destination carries an alpha plane,
// the alpha-blind one otherwise; both under the same size test.
template <size_demand Demand, auto& WithAlpha, auto& WithoutAlpha>
eQvStatus alpha_plane_choice(const IMAGE* d, const IMAGE* s)
{
    if (has_alpha_plane(d))
        return run_kernel<Demand, WithAlpha>(d, s);
    return run_kernel<Demand, WithoutAlpha>(d, s);
}

} // namespace

namespace QuovantSoftware {

eQvStatus qvConvertBGRXToBGR_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<any_size, qv_convert_bgrx_to_bgr_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToUYVY_8u(const IMAGE* d, const IMAGE* s)
{
    return alpha_plane_choice<even_width, qv_convert_bgra_to_xyzy_8u_namespace::impl::p,
                              qv_convert_bgrx_to_uyvy_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToYUY2_8u(const IMAGE* d, const IMAGE* s)
{
    return alpha_plane_choice<even_width, qv_convert_bgra_to_xyzy_8u_namespace::impl::p,
                              qv_convert_bgrx_to_yuy2_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToYVYU_8u(const IMAGE* d, const IMAGE* s)
{
    return alpha_plane_choice<even_width, qv_convert_bgra_to_xyzy_8u_namespace::impl::p,
                              qv_convert_bgrx_to_yvyu_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToY16_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_bgrx_to_y16_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRAToY16A_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<blocks_of_16, qv_convert_bgra_to_y16a_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToY422_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_bgrx_to_y422_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_bgrx_to_i420_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToNV12_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_bgrx_to_nv12_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertBGRXToQV10_8u16u(const IMAGE* d, const IMAGE* s)
{
    return alpha_plane_choice<even_width, qv_convert_bgra_to_qv10_8u16u_namespace::impl::p,
                              qv_convert_bgrx_to_qv10_8u16u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

namespace {

using namespace QuovantSoftware;

constexpr destination_table kDestinations = make_destination_table({
    {QV_FORMAT_BGR, &qvConvertBGRXToBGR_8u},
    {QV_FORMAT_BGRA, &qvCopyImage_8u},
    {QV_FORMAT_UYVY, &qvConvertBGRXToUYVY_8u},
    {QV_FORMAT_YUY2, &qvConvertBGRXToYUY2_8u},
    {QV_FORMAT_YVYU, &qvConvertBGRXToYVYU_8u},
    {QV_FORMAT_Y16, &qvConvertBGRXToY16_8u},
    {QV_FORMAT_Y16A, &qvConvertBGRAToY16A_8u},
    {QV_FORMAT_Y422, &qvConvertBGRXToY422_8u},
    {QV_FORMAT_I420, &qvConvertBGRXToI420_8u},
    // V in plane 1.
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRXToI420_8u>},
    {QV_FORMAT_IMC1, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRXToI420_8u>},
    {QV_FORMAT_IMC2, &destination_as<QV_FORMAT_I420, planes::swapped, &qvConvertBGRXToI420_8u>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertBGRXToI420_8u>},
    {QV_FORMAT_IMC4, &destination_as<QV_FORMAT_I420, planes::kept, &qvConvertBGRXToI420_8u>},
    {QV_FORMAT_NV12, &qvConvertBGRXToNV12_8u},
    {QV_FORMAT_QV10, &qvConvertBGRXToQV10_8u16u},
});

constexpr source_dispatcher kBGRA{QV_FORMAT_BGRA, kDestinations};

} // namespace

eQvStatus qvConvertBGRAImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    return dispatch(kBGRA, pDestination, pSource);
}

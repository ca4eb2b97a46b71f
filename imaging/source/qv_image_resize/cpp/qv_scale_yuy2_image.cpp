// The YUY2 routes (YVYU reaches them relabelled); the height entry is the
// shared packed height route.
#include "qv_image_resize/qv_scale_packed_route.h"

namespace {

// Ties the YUY2 format and its five width kernels together as the parameter of the shared packed
// templates, which serve the width and combined entries.
struct Yuy2Families {
    static constexpr eColorFormat format = QV_FORMAT_YUY2;
    using down_8to6 = qv_scale_yuy2_image_down_horz_8to6_8u_namespace::impl;
    using down_6to4 = qv_scale_yuy2_image_down_horz_6to4_8u_namespace::impl;
    using up_6to8 = qv_scale_yuy2_image_up_horz_6to8_8u_namespace::impl;
    using up_4to6 = qv_scale_yuy2_image_up_horz_4to6_8u_namespace::impl;
    using up_any = qv_scale_yuy2_image_up_horz_8u_namespace::impl;
};

} // namespace

eQvStatus qvResizeYUY2ImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    return qv_packed_route::width_route<Yuy2Families>(pDestination, pSource);
}

// Needs no families: the shared route reads the format from the descriptors, so it also accepts a
// UYVY or YVYU source and can end in the NV12 scaler.
eQvStatus qvResizeYUY2ImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    return QuovantSoftware::image_scaling::ScaleXYZYImageHeight(pDestination, pSource);
}

eQvStatus qvResizeYUY2Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    return qv_packed_route::image_route<Yuy2Families>(pDestination, pSource);
}

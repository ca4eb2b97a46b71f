// The plane workers: the families by direction.
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"

namespace QuovantSoftware {

// Shrinks one plane with the general kernel at any ratio; the special 2:1 and 1-to-3 families are
// chosen only in the format routes. Like the other workers here it tests nothing and returns no
// status, so sizes must be checked beforehand.
void qvResizePlaneImageWidthIn_8u(const IMAGE* d, const IMAGE* s, uint32_t planeIndex)
{
    qv_scale_plane_image_down_horz_8u_namespace::impl::p(d, s, planeIndex);
}

void qvResizePlaneImageWidthOut_8u(const IMAGE* d, const IMAGE* s, uint32_t planeIndex)
{
    qv_resize_plane_image_width_out_8u_namespace::impl::p(d, s, planeIndex);
}

// imageWidth is the length of a row as the kernel sees it, not necessarily the image's width: the
// BGR route passes 3 x W to this 8-bit family, and planar chroma passes W / 2.
void qvResizePlaneImageHeightIn_8u(const IMAGE* d, const IMAGE* s, uint32_t imageWidth, uint32_t planeIndex)
{
    qv_resize_plane_image_height_in_8u_namespace::impl::p(d, s, imageWidth, planeIndex);
}

void qvResizePlaneImageHeightOut_8u(const IMAGE* d, const IMAGE* s, uint32_t imageWidth, uint32_t planeIndex)
{
    qv_resize_plane_image_height_out_8u_namespace::impl::p(d, s, imageWidth, planeIndex);
}

// The 16-bit workers mirror the 8-bit ones, with the same split by direction.
void qvResizePlaneImageWidthIn_16u(const IMAGE* d, const IMAGE* s, uint32_t planeIndex)
{
    qv_scale_plane_image_down_horz_16u_namespace::impl::p(d, s, planeIndex);
}

void qvResizePlaneImageWidthOut_16u(const IMAGE* d, const IMAGE* s, uint32_t planeIndex)
{
    qv_resize_plane_image_width_out_16u_namespace::impl::p(d, s, planeIndex);
}

void qvResizePlaneImageHeightIn_16u(const IMAGE* d, const IMAGE* s, uint32_t imageWidth, uint32_t planeIndex)
{
    qv_resize_plane_image_height_in_16u_namespace::impl::p(d, s, imageWidth, planeIndex);
}

void qvResizePlaneImageHeightOut_16u(const IMAGE* d, const IMAGE* s, uint32_t imageWidth, uint32_t planeIndex)
{
    qv_resize_plane_image_height_out_16u_namespace::impl::p(d, s, imageWidth, planeIndex);
}

} // namespace QuovantSoftware

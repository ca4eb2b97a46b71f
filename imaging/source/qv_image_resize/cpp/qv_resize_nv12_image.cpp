// Routes of NV12: the luma plane through the plane families, then the
// interleaved chroma plane through the matching U/V pair family, on completed
// copies of both descriptors.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"

using namespace qv_resize_route;

namespace {

bool odd(uint32_t v) { return (v & 1) != 0; }

// Chooses the kernels from the luma widths; the chroma pairs shrink or grow by the same ratio, so
// one choice serves both planes. The descriptors are passed with their full size for both calls.
void width_calls(const IMAGE* d, const IMAGE* s)
{
    const uint32_t D = d->format.dimension.width;
    const uint32_t S = s->format.dimension.width;
    if (D > S) {
        qv_resize_plane_image_width_out_8u_namespace::impl::p(d, s, 0);
        qv_scale_uv_plane_up_horz_8u_namespace::impl::p(d, s);
    } else if (2 * D == S) {
        // Exactly 2:1 has its own luma kernel, while the chroma pairs use the 1-to-3 family that
        // the last branch uses as well.
        qv_scale_plane_image_down_horz_2to1_8u_namespace::impl::p(d, s, 0);
        qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl::p(d, s);
    } else if (3 * D < S) {
        // Strictly more than 3:1. From a width of 960, a destination of 320 gives 960 < 960 and
        // falls to the last branch, while 318 gives 954 < 960 and comes here.
        qv_scale_plane_image_down_horz_8u_namespace::impl::p(d, s, 0);
        qv_scale_uv_plane_down_horz_8u_namespace::impl::p(d, s);
    } else {
        qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl::p(d, s, 0);
        qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl::p(d, s);
    }
}

// Changes the heights in both descriptors, so it must be given copies and can run only once on
// them.
void height_calls(IMAGE& d, IMAGE& s)
{
    const uint32_t w = s.format.dimension.width;
    // Settled before the heights are halved. Both are even, so halving would not alter the
    // comparison. For 480 to 240 rows, plane 0 goes 480 to 240 and plane 1 goes 240 to 120, both
    // with w bytes a row.
    const bool reduce = d.format.dimension.height < s.format.dimension.height;
    auto call = [&](uint32_t plane) {
        if (reduce)
            qv_resize_plane_image_height_in_8u_namespace::impl::p(&d, &s, w, plane);
        else
            qv_resize_plane_image_height_out_8u_namespace::impl::p(&d, &s, w, plane);
    };
    call(0);
    // The interleaved plane: half the rows, W bytes each.
    d.format.dimension.height /= 2;
    s.format.dimension.height /= 2;
    call(1);
}

} // namespace

eQvStatus qvResizeNV12ImageWidth(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_NV12); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    // Even sizes are needed because chroma covers two columns and two rows. The destination's
    // height needs no test of its own, being equal to the source's.
    if (d.height != s.height || d.width == 0 || s.width == 0 || s.height == 0 || odd(d.width) || odd(s.width) ||
        odd(s.height) || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (d.width == s.width)
        return qvCopyImage(pDestination, pSource);
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { width_calls(&c.d, &c.s); });
}

eQvStatus qvResizeNV12ImageHeight(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, QV_FORMAT_NV12); st != QV_STATUS_OK)
        return st;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    // Both heights must be even and at least 2, so that the halving in height_calls is exact and
    // leaves at least one chroma row.
    if (d.width != s.width || s.width == 0 || d.height < 2 || s.height < 2 || odd(s.width) || odd(d.height) ||
        odd(s.height) || too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (d.height == s.height)
        return qvCopyImage(pDestination, pSource);
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { height_calls(c.d, c.s); });
}

eQvStatus qvResizeNV12Image(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (odd(d.width) || odd(d.height) || odd(s.width) || odd(s.height))
        return QV_ERROR_BAD_SIZE;
    // Stays in place when both dimensions differ, since no branch below then sets it.
    eQvStatus status = QV_ERROR_NOT_IMPLEMENTED;
    const eQvStatus guard = guarded([&] {
        if (d.width != s.width) {
            if (d.height == s.height)
                status = qvResizeNV12ImageWidth(pDestination, pSource);
        } else if (d.height == s.height) {
            status = qvCopyImage(pDestination, pSource);
        } else {
            status = qvResizeNV12ImageHeight(pDestination, pSource);
        }
    });
    // A failure reported by guarded itself wins; otherwise the status stored inside the lambda is
    // the result.
    return guard != QV_STATUS_OK ? guard : status;
}

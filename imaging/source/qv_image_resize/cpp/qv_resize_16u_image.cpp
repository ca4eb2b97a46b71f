// Routes of the 16-bit formats: S400, S420, S422 (and P420, P422 through
// them). The 16-bit families find each plane's size from the plane scale,
// so the copies are never changed.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"

#include <cstdint>

using namespace qv_resize_route;

namespace {

enum class Layout { s400, s420, s422 };

bool odd(uint32_t v) { return (v & 1) != 0; }

eColorFormat format_of(Layout l)
{
    return l == Layout::s400 ? QV_FORMAT_S400 : l == Layout::s420 ? QV_FORMAT_S420 : QV_FORMAT_S422;
}

// Null, formats and, for the three-plane formats, equal depths.
eQvStatus check_front(Layout l, const IMAGE* d, const IMAGE* s)
{
    if (eQvStatus st = check_formats(d, s, format_of(l)); st != QV_STATUS_OK)
        return st;
    if (l != Layout::s400 && (d->format.bitDepthMinus8 != s->format.bitDepthMinus8 ||
                              d->format.bitDepthChromaMinus8 != s->format.bitDepthChromaMinus8))
        return QV_ERROR_BAD_FORMAT;
    return QV_STATUS_OK;
}

// True means the sizes are refused. Only the width may change, so equal heights are required
// first, and testing s.height then covers d.height too. Halved chroma needs even widths in both
// three-plane layouts, and S420 also needs an even height.
bool width_sizes_bad(Layout l, const qvSize& d, const qvSize& s)
{
    if (d.height != s.height)
        return true;
    switch (l) {
    case Layout::s400:
        return s.width == 0 || s.height == 0 || d.width == 0;
    case Layout::s420:
        return d.width < 2 || s.width < 2 || odd(d.width) || odd(s.width) || s.height == 0 || odd(s.height);
    case Layout::s422:
        return d.width < 2 || s.width < 2 || odd(d.width) || odd(s.width) || s.height == 0;
    }
    // Reached only by a value outside the enum, which is refused.
    return true;
}

// The counterpart for height: the widths must match and both heights must be at least 2. An even,
// nonzero width is at least 2, so the three-plane layouts need no separate minimum for it.
bool height_sizes_bad(Layout l, const qvSize& d, const qvSize& s)
{
    if (d.width != s.width || s.width == 0)
        return true;
    switch (l) {
    case Layout::s400:
        return d.height < 2 || s.height < 2;
    case Layout::s420:
        return odd(s.width) || d.height < 2 || s.height < 2 || odd(d.height) || odd(s.height);
    case Layout::s422:
        return odd(s.width) || d.height < 2 || s.height < 2 || odd(s.height);
    }
    return true;
}

// Reads the descriptors without changing them and passes the plane index on, so the caller's own
// images can be used directly. Equal widths do not arrive here, as the route has already copied
// them, so "not reduce" means enlarging.
void width_calls(const IMAGE& d, const IMAGE& s, uint32_t planes)
{
    const bool reduce = d.format.dimension.width < s.format.dimension.width;
    for (uint32_t i = 0; i < planes; ++i) {
        if (reduce)
            qv_scale_plane_image_down_horz_16u_namespace::impl::p(&d, &s, i);
        else
            qv_resize_plane_image_width_out_16u_namespace::impl::p(&d, &s, i);
    }
}

// Changes d and s in place, so callers must pass descriptors they own. The direction is settled
// once from the full heights, before any halving.
void height_calls(Layout l, IMAGE& d, IMAGE& s, uint32_t planes)
{
    const bool reduce = d.format.dimension.height < s.format.dimension.height;
    uint32_t w = s.format.dimension.width;
    for (uint32_t i = 0; i < planes; ++i) {
        // Runs once, ahead of plane 1, and plane 2 reuses the result. For S420 at width 1920 from
        // height 1080 to 720, planes 1 and 2 are called with w = 960 and heights 540 and 360; S422
        // would keep 1080 and 720.
        if (i == 1) {
            w /= 2;
            d.format.dimension.width /= 2;
            s.format.dimension.width /= 2;
            if (l == Layout::s420) {
                d.format.dimension.height /= 2;
                s.format.dimension.height /= 2;
            }
        }
        if (reduce)
            qv_resize_plane_image_height_in_16u_namespace::impl::p(&d, &s, w, i);
        else
            qv_resize_plane_image_height_out_16u_namespace::impl::p(&d, &s, w, i);
    }
}

eQvStatus width_route(Layout l, const IMAGE* pDestination, const IMAGE* pSource)
{
    // Has to come first, because the size checks below read through both pointers.
    if (eQvStatus st = check_front(l, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    if (width_sizes_bad(l, pDestination->format.dimension, pSource->format.dimension) ||
        too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    // Equal sizes become a plain copy, taken only after the format and size checks have passed.
    if (pDestination->format.dimension.width == pSource->format.dimension.width)
        return qvCopyImage(pDestination, pSource);
    if (l == Layout::s400) {
        width_calls(*pDestination, *pSource, 1);
        return QV_STATUS_OK;
    }
    // Three-plane images run on the descriptors in c, and a failure in completing them is returned
    // before any plane is scaled.
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { width_calls(c.d, c.s, 3); });
}

eQvStatus height_route(Layout l, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_front(l, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    if (height_sizes_bad(l, pDestination->format.dimension, pSource->format.dimension) ||
        too_large(pDestination, pSource))
        return QV_ERROR_BAD_SIZE;
    if (pDestination->format.dimension.height == pSource->format.dimension.height)
        return qvCopyImage(pDestination, pSource);
    if (l == Layout::s400) {
        // height_calls takes its descriptors as mutable references, so even the single-plane case,
        // which never reaches the halving, needs local copies of the const inputs.
        IMAGE d = *pDestination;
        IMAGE s = *pSource;
        return guarded([&] { height_calls(l, d, s, 1); });
    }
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { height_calls(l, c.d, c.s, 3); });
}

} // namespace

eQvStatus qvResizeS400ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::s400, d, s); }
eQvStatus qvResizeS400ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::s400, d, s); }
eQvStatus qvResizeS420ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::s420, d, s); }
eQvStatus qvResizeS420ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::s420, d, s); }
eQvStatus qvResizeS422ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::s422, d, s); }
eQvStatus qvResizeS422ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::s422, d, s); }

// width_route accepts just the S layouts named by format_of, so the P formats go through the S
// entry point under its label. The entry point is a template argument, which ties each wrapper to
// one route.
eQvStatus qvResizeP420ImageWidth(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeS420ImageWidth>(d, s, QV_FORMAT_P420, QV_FORMAT_S420, true);
}
eQvStatus qvResizeP420ImageHeight(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeS420ImageHeight>(d, s, QV_FORMAT_P420, QV_FORMAT_S420, true);
}
eQvStatus qvResizeP422ImageWidth(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeS422ImageWidth>(d, s, QV_FORMAT_P422, QV_FORMAT_S422, true);
}
eQvStatus qvResizeP422ImageHeight(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeS422ImageHeight>(d, s, QV_FORMAT_P422, QV_FORMAT_S422, true);
}

// Routes of the 8-bit planar and grey formats: Y444, Y422, I420 (and YV12,
// IMC1-IMC4 through it) and Y400.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_image_resize/qv_resize_route.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"

#include <cstdint>

using namespace qv_resize_route;

namespace {

// Selects the plane count, the chroma halving and the size rules that the shared routes below
// apply.
enum class Layout { y444, y422, i420, y400 };

// The subsampled layouts report every size fault with the alignment code, so unequal heights or a
// zero width in Y422 give QV_ERROR_BAD_SIZE_ALIGN too, not just odd sizes.
eQvStatus size_code(Layout l)
{
    return (l == Layout::y422 || l == Layout::i420) ? QV_ERROR_BAD_SIZE_ALIGN : QV_ERROR_BAD_SIZE;
}

bool odd(uint32_t v) { return (v & 1) != 0; }

// True when a width resize must be refused. Heights have to match, so testing the source's height
// covers the destination's as well. Y444 and Y422 let a height of zero through, whereas Y400 and
// I420 refuse it.
bool width_sizes_bad(Layout l, const qvSize& d, const qvSize& s)
{
    if (d.height != s.height)
        return true;
    switch (l) {
    case Layout::y444:
        return d.width == 0 || s.width == 0;
    case Layout::y400:
        return s.width == 0 || s.height == 0 || d.width == 0;
    case Layout::y422:
        return d.width == 0 || s.width == 0 || odd(d.width) || odd(s.width);
    case Layout::i420:
        return d.width == 0 || s.width == 0 || s.height == 0 || odd(d.width) || odd(s.width) || odd(s.height);
    }
    return true;
}

// True when a height resize must be refused. Widths are equal past the first test, so only the
// source's is checked for being odd. Y422 keeps full-height chroma, so its heights may be odd;
// I420 halves them and needs both even.
bool height_sizes_bad(Layout l, const qvSize& d, const qvSize& s)
{
    if (d.width != s.width || s.width == 0)
        return true;
    // No kernel can make rows from none, or interpolate from a single row.
    if (d.height == 0 || s.height == 0 || (s.height < 2 && d.height > s.height))
        return true;
    switch (l) {
    case Layout::y444:
    case Layout::y400:
        return false;
    case Layout::y422:
        return odd(s.width);
    case Layout::i420:
        return odd(s.width) || odd(d.height) || odd(s.height);
    }
    return true;
}

// Runs one kernel family over all planes, chosen once from the luma widths. It may halve the sizes
// in d and s, so the caller hands in copies that are not used again.
void width_calls(Layout l, IMAGE& d, IMAGE& s, uint32_t planes)
{
    const uint32_t D = d.format.dimension.width;
    const uint32_t S = s.format.dimension.width;
    if (D > S) {
        for (uint32_t i = 0; i < planes; ++i) {
            // Happens once, on the first chroma plane; plane 2 then reuses the halved sizes. I420
            // from 320x240 to 640x240 runs plane 0 as 320 to 640 over 240 rows, then planes 1 and
            // 2 as 160 to 320 over 120 rows.
            if (i == 1 && l != Layout::y444) {
                // Only this family reads the plane size as passed.
                d.format.dimension.width /= 2;
                s.format.dimension.width /= 2;
                if (l == Layout::i420) {
                    d.format.dimension.height /= 2;
                    s.format.dimension.height /= 2;
                }
            }
            qv_resize_plane_image_width_out_8u_namespace::impl::p(&d, &s, i);
        }
    } else if (2 * D == S) {
        for (uint32_t i = 0; i < planes; ++i)
            qv_scale_plane_image_down_horz_2to1_8u_namespace::impl::p(&d, &s, i);
    } else if (3 * D < S) {
        for (uint32_t i = 0; i < planes; ++i)
            qv_scale_plane_image_down_horz_8u_namespace::impl::p(&d, &s, i);
    } else {
        for (uint32_t i = 0; i < planes; ++i)
            qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl::p(&d, &s, i);
    }
}

// Works like width_calls, but the row width is passed to the kernels separately, so w must be
// halved together with the descriptors when chroma begins.
void height_calls(Layout l, IMAGE& d, IMAGE& s, uint32_t planes)
{
    // Taken from the luma heights before any halving and used for every plane, so all planes of an
    // image go through the same family.
    const bool reduce = d.format.dimension.height < s.format.dimension.height;
    uint32_t w = s.format.dimension.width;
    for (uint32_t i = 0; i < planes; ++i) {
        if (i == 1 && l != Layout::y444) {
            // For Y422 at 640 wide, chroma rows are 320 bytes and keep the full number of rows;
            // for I420 the heights below are halved as well.
            w /= 2;
            d.format.dimension.width /= 2;
            s.format.dimension.width /= 2;
            if (l == Layout::i420) {
                d.format.dimension.height /= 2;
                s.format.dimension.height /= 2;
            }
        }
        if (reduce)
            qv_resize_plane_image_height_in_8u_namespace::impl::p(&d, &s, w, i);
        else
            qv_resize_plane_image_height_out_8u_namespace::impl::p(&d, &s, w, i);
    }
}

// Y400 is luma only. Passing 1 also means the halving at plane 1 is never reached.
uint32_t planes_of(Layout l) { return l == Layout::y400 ? 1 : 3; }

eColorFormat format_of(Layout l)
{
    switch (l) {
    case Layout::y444:
        return QV_FORMAT_Y444;
    case Layout::y422:
        return QV_FORMAT_Y422;
    case Layout::i420:
        return QV_FORMAT_I420;
    case Layout::y400:
        return QV_FORMAT_Y400;
    }
    return QV_FORMAT_I420;
}

// Tests in a fixed order: formats, sizes, equal widths, then kernels. The format check must stay
// first, because the lines after it read both descriptors without a null test of their own.
eQvStatus width_route(Layout l, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, format_of(l)); st != QV_STATUS_OK)
        return st;
    if (width_sizes_bad(l, pDestination->format.dimension, pSource->format.dimension) ||
        too_large(pDestination, pSource))
        return size_code(l);
    if (pDestination->format.dimension.width == pSource->format.dimension.width)
        return qvCopyImage(pDestination, pSource);
    if (l == Layout::y400) {
        // On the caller's descriptors and without a handler: the families
        // take const descriptors and one plane changes nothing in them.
        IMAGE d = *pDestination;
        IMAGE s = *pSource;
        width_calls(l, d, s, 1);
        return QV_STATUS_OK;
    }
    // The kernels run on completed copies because width_calls may change the sizes in them, and
    // the caller's descriptors are const.
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { width_calls(l, c.d, c.s, planes_of(l)); });
}

eQvStatus height_route(Layout l, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (eQvStatus st = check_formats(pDestination, pSource, format_of(l)); st != QV_STATUS_OK)
        return st;
    if (height_sizes_bad(l, pDestination->format.dimension, pSource->format.dimension) ||
        too_large(pDestination, pSource))
        return size_code(l);
    if (pDestination->format.dimension.height == pSource->format.dimension.height)
        return qvCopyImage(pDestination, pSource);
    // Grey needs no completion here either, but unlike in the width route the kernels run under
    // guarded. The plain copies are there because height_calls takes non-const references.
    if (l == Layout::y400) {
        IMAGE d = *pDestination;
        IMAGE s = *pSource;
        return guarded([&] { height_calls(l, d, s, 1); });
    }
    Copies c;
    if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
        return st;
    return guarded([&] { height_calls(l, c.d, c.s, planes_of(l)); });
}

// Sends a resize to the one-way route that fits. Zero sizes are not tested here but left to those
// routes, and a change of both dimensions ends in QV_ERROR_NOT_IMPLEMENTED.
eQvStatus whole_route(Layout l, const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const qvSize& d = pDestination->format.dimension;
    const qvSize& s = pSource->format.dimension;
    if (l == Layout::y422 && (odd(d.width) || odd(s.width)))
        return QV_ERROR_BAD_SIZE_ALIGN;
    if (l == Layout::i420 && (odd(d.width) || odd(s.width) || odd(d.height) || odd(s.height)))
        return QV_ERROR_BAD_SIZE_ALIGN;
    // Images of equal size go to the copy before any format test in this function.
    if (d.width == s.width && d.height == s.height)
        return qvCopyImage(pDestination, pSource);
    // The completed copies are dropped at the end of this block; only the status matters.
    // Descriptors that cannot be completed therefore report that error even when the sizes would
    // lead to QV_ERROR_NOT_IMPLEMENTED. The one-way routes complete their own copies again.
    if (l != Layout::y400) {
        Copies c;
        if (eQvStatus st = complete(c, pDestination, pSource); st != QV_STATUS_OK)
            return st;
    }
    // Kept when neither dimension matches, as in 640x480 to 320x240.
    eQvStatus status = QV_ERROR_NOT_IMPLEMENTED;
    const eQvStatus guard = guarded([&] {
        if (d.height == s.height)
            status = width_route(l, pDestination, pSource);
        else if (d.width == s.width)
            status = height_route(l, pDestination, pSource);
    });
    return guard != QV_STATUS_OK ? guard : status;
}

} // namespace

// The entries from here to Y400 only bind a layout to one of the three shared routes, so a change
// to a route reaches all four layouts.
eQvStatus qvResizeY444ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::y444, d, s); }
eQvStatus qvResizeY444ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::y444, d, s); }
eQvStatus qvResizeY444Image(const IMAGE* d, const IMAGE* s) { return whole_route(Layout::y444, d, s); }
eQvStatus qvResizeY422ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::y422, d, s); }
eQvStatus qvResizeY422ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::y422, d, s); }
eQvStatus qvResizeY422Image(const IMAGE* d, const IMAGE* s) { return whole_route(Layout::y422, d, s); }
eQvStatus qvResizeI420ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::i420, d, s); }
eQvStatus qvResizeI420ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::i420, d, s); }
eQvStatus qvResizeI420Image(const IMAGE* d, const IMAGE* s) { return whole_route(Layout::i420, d, s); }
eQvStatus qvResizeY400ImageWidth(const IMAGE* d, const IMAGE* s) { return width_route(Layout::y400, d, s); }
eQvStatus qvResizeY400ImageHeight(const IMAGE* d, const IMAGE* s) { return height_route(Layout::y400, d, s); }
eQvStatus qvResizeY400Image(const IMAGE* d, const IMAGE* s) { return whole_route(Layout::y400, d, s); }

// YV12 and the IMC formats are resized as I420 (both chroma planes take
// the same weights, so their order never matters); P420 and P422 as S420
// and S422 in the 16-bit unit.
//
// YV12 is relabelled uncompleted: the I420 route's completion gives the
// same planes.
eQvStatus qvResizeYV12ImageWidth(const IMAGE* d, const IMAGE* s)
{
    // The size rules and error codes are those of I420, so an odd width gives
    // QV_ERROR_BAD_SIZE_ALIGN here too.
    return relabelled<qvResizeI420ImageWidth>(d, s, QV_FORMAT_YV12, QV_FORMAT_I420, false);
}
eQvStatus qvResizeYV12ImageHeight(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeI420ImageHeight>(d, s, QV_FORMAT_YV12, QV_FORMAT_I420, false);
}
eQvStatus qvResizeYV12Image(const IMAGE* d, const IMAGE* s)
{
    return relabelled<qvResizeI420Image>(d, s, QV_FORMAT_YV12, QV_FORMAT_I420, false);
}

// Passes true where YV12 passes false: the descriptors are completed under their IMC name before
// being relabelled, since I420 completion would not place the chroma planes as IMC does. There is
// no whole-image entry, so qvResizeImage can change an IMC image in one direction only.
#define QV_RESIZE_IMC_ROUTES(n)                                                                              \
    eQvStatus qvResizeIMC##n##ImageWidth(const IMAGE* d, const IMAGE* s)                                   \
    {                                                                                                        \
        return relabelled<qvResizeI420ImageWidth>(d, s, QV_FORMAT_IMC##n, QV_FORMAT_I420, true);           \
    }                                                                                                        \
    eQvStatus qvResizeIMC##n##ImageHeight(const IMAGE* d, const IMAGE* s)                                  \
    {                                                                                                        \
        return relabelled<qvResizeI420ImageHeight>(d, s, QV_FORMAT_IMC##n, QV_FORMAT_I420, true);          \
    }
QV_RESIZE_IMC_ROUTES(1)
QV_RESIZE_IMC_ROUTES(2)
QV_RESIZE_IMC_ROUTES(3)
QV_RESIZE_IMC_ROUTES(4)

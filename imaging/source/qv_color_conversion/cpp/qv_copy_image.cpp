// Image and plane copies between images of one colour format.
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_expand/qv_expand_families.h"
#include "qv_memory/qv_memory.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware {

// Copies images between two descriptors of one colour format. Both entry points check their
// arguments, prepare local descriptors, with qvFixUpImage for a whole image or qvSetImageRegion
// for a part, and end in qvCopyImage_8u. That function checks the planes first, then passes each
// non-empty one to qvCopyPlane_8u, which moves contiguous rows as one block and others row by row.
// Plane widths are counted in bytes. The expanding plane copy stands apart and forwards to its own
// kernel.
void qvCopyPlane_8u(void* pDestination, ptrdiff_t destinationPitch, const void* pSource, ptrdiff_t sourcePitch,
                    uint32_t width, uint32_t height)
{
    // The memory routines cannot fail on these arguments; their statuses
    // carry nothing here.
    if (destinationPitch > 0 && sourcePitch > 0 && destinationPitch == ptrdiff_t{width} &&
        sourcePitch == ptrdiff_t{width}) {
        // With both pitches equal to the width there is no gap between rows, so the plane is a
        // single run: 1920 by 1080 at pitch 1920 is one copy of 2073600 bytes.
        qvCopyMemory(pDestination, pSource, size_t{width} * size_t{height});
        return;
    }
    auto* d = static_cast<unsigned char*>(pDestination);
    const auto* s = static_cast<const unsigned char*>(pSource);
    for (uint32_t row = 0; row < height; ++row) {
        // Only width bytes of a row are written, so padding keeps its contents. A negative pitch
        // walks upwards from the row passed in.
        qvCopyMemoryNonTemporal(d, s, width);
        d += destinationPitch;
        s += sourcePitch;
    }
}

void qvCopyPlaneExpand_8u16u(void* pDestination, ptrdiff_t destinationPitch, const void* pSource,
                             ptrdiff_t sourcePitch, uint32_t width, uint32_t height)
{
    qv_copy_plane_expand_8u16u_namespace::impl::p(pDestination, destinationPitch, pSource, sourcePitch, width,
                                                  height);
}

eQvStatus qvCopyImage_8u(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t planes = qvGetImageNumberOfPlanes(pSource);
    if (planes == 0)
        return QV_ERROR_BAD_FORMAT;
    struct PlaneCopy {
        void* d;
        ptrdiff_t dPitch;
        const void* s;
        ptrdiff_t sPitch;
        size_t width;
        uint32_t height;
    };
    PlaneCopy copies[ALPHA_PLANE] = {};
    // The cap keeps the index inside copies, which has ALPHA_PLANE entries; a plane at that index
    // or above is not copied.
    const uint32_t n = planes < ALPHA_PLANE ? planes : ALPHA_PLANE;
    // Every plane is checked before the first byte moves, so a destination
    // without a plane the source has is refused whole rather than written
    // through a null pointer.
    for (uint32_t i = 0; i < n; ++i) {
        PlaneCopy& c = copies[i];
        c = {pDestination->pvPlane[i], qvGetImagePlaneBytePitch(pDestination, i), pSource->pvPlane[i],
             qvGetImagePlaneBytePitch(pSource, i), qvGetImagePlaneWidth(pSource, i), qvGetImagePlaneHeight(pSource, i)};
        // An empty plane skips the checks below, so its pointers may be null; the copy loop passes
        // over it by the same test.
        if (c.width == 0 || c.height == 0)
            continue;
        // The width limit protects the narrowing to uint32_t in the copy loop. A source pitch of 0
        // is not caught here but by the next test, as 0 is less than any width that gets this far.
        if (c.width > UINT32_MAX || !c.d || !c.s || c.dPitch == 0)
            return QV_ERROR_BAD_FORMAT;
        // Rows shorter apart than they are long overlap, and the last one
        // runs past its plane (an odd pitch given for a 4:2:0 picture halves
        // to a chroma pitch one byte short of the chroma row).
        const auto span = [](ptrdiff_t pitch) { return pitch < 0 ? size_t(0) - size_t(pitch) : size_t(pitch); };
        // Only the size of the pitch counts, not its sign: -1920 spans 1920 bytes and passes for a
        // row of 1920, while 1919 is refused.
        if (span(c.dPitch) < c.width || span(c.sPitch) < c.width)
            return QV_ERROR_BAD_SIZE;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const PlaneCopy& c = copies[i];
        if (c.width != 0 && c.height != 0)
            qvCopyPlane_8u(c.d, c.dPitch, c.s, c.sPitch, static_cast<uint32_t>(c.width), c.height);
    }
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware

eQvStatus qvCopyImage(const IMAGE* pDestination, const IMAGE* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    if (pDestination->format.dimension.width != pSource->format.dimension.width ||
        pDestination->format.dimension.height != pSource->format.dimension.height)
        return QV_ERROR_BAD_SIZE;
    if (pDestination->format.colorFormat != pSource->format.colorFormat)
        return QV_ERROR_BAD_FORMAT;
    try {
        // The fix-up works on local descriptors, since the caller's are const and must stay as
        // they were.
        IMAGE destination = *pDestination;
        IMAGE source = *pSource;
        if (const eQvStatus status = qvFixUpImage(&destination); status != QV_STATUS_OK)
            return status;
        if (const eQvStatus status = qvFixUpImage(&source); status != QV_STATUS_OK)
            return status;
        return QuovantSoftware::qvCopyImage_8u(&destination, &source);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus qvCopyImageRegion(const IMAGE* pDestination, const IMAGE* pSource, qvRegion roiDestination,
                            qvRegion roiSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    // Only the two regions have to match in size. The images may differ, unlike in qvCopyImage, so
    // a 64 by 64 part of a large picture can go into a small one.
    if (roiDestination.width != roiSource.width || roiDestination.height != roiSource.height)
        return QV_ERROR_BAD_SIZE;
    if (pDestination->format.colorFormat != pSource->format.colorFormat)
        return QV_ERROR_BAD_FORMAT;
    try {
        IMAGE destination = *pDestination;
        IMAGE source = *pSource;
        if (const eQvStatus status = qvSetImageRegion(&destination, roiDestination); status != QV_STATUS_OK)
            return status;
        if (const eQvStatus status = qvSetImageRegion(&source, roiSource); status != QV_STATUS_OK)
            return status;
        return QuovantSoftware::qvCopyImage_8u(&destination, &source);
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

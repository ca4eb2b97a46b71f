// The plane walk of the YADIF drivers: kept rows copied, missing rows
// rebuilt by the row family, two edge rows at the top and bottom of the
// picture filled from the kept field alone.
#include "qv_video_processing/cpp/qv_deinterlace_plane_walk.h"

#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"

#include <cstddef>

namespace QuovantSoftware::yadif {

namespace {

uint8_t* row_of(const IMAGE& image, int64_t r)
{
    return static_cast<uint8_t*>(image.pvPlane[0]) + static_cast<ptrdiff_t>(r) * image.planeStride[0];
}

// Byte-wise rounded mean of two rows, chroma bytes of packed rows included.
void average_rows(uint8_t* pDst, const uint8_t* pA, const uint8_t* pB, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        pDst[i] = static_cast<uint8_t>((pA[i] + pB[i] + 1) >> 1);
}

} // namespace

const plane_layout& single_plane_y400()
{
    static constexpr plane_layout kY400{1, false, &qv_deinterlace_row_yadif_mode0_y400_8u,
                                        &qv_deinterlace_row_yadif_mode2_y400_8u};
    return kY400;
}

IMAGE plane_of(const IMAGE& image, uint32_t planeIndex, qvSize size)
{
    IMAGE plane = image;
    plane.format.colorFormat = QV_FORMAT_Y400;
    plane.format.dimension = size;
    plane.pvPlane[0] = image.pvPlane[planeIndex];
    plane.planeStride[0] = image.planeStride[planeIndex];
    for (uint32_t i = 1; i < NUMBER_OF_PLANES; ++i) {
        plane.pvPlane[i] = nullptr;
        plane.planeStride[i] = 0;
    }
    return plane;
}

eQvStatus check_plane(const plane_layout& layout, const plane_set& planes, qvRegion roi, eFieldPosition fieldIntact)
{
    const qvSize size = planes.destination.format.dimension;
    if (size.width < 16)
        return QV_ERROR_BAD_SIZE;
    if (layout.evenWidth && (size.width & 1) != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    if ((size.height & 1) != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    // Two edge rows at the top and two at the bottom: a lower picture would
    // put the bottom ones above the top ones, or below the picture.
    if (size.height < 4)
        return QV_ERROR_BAD_SIZE;
    const ptrdiff_t pitch = planes.current.planeStride[0];
    if (planes.previous.planeStride[0] != pitch || planes.next.planeStride[0] != pitch)
        return QV_ERROR_FAILED;
    if ((roi.y & 1) != 0 || (roi.height & 1) != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    // The rows read parity as "any non-zero value", their vector forms as
    // bit 0: a field named any other way has no single meaning.
    if (fieldIntact != QV_TOP_FIELD && fieldIntact != QV_BOTTOM_FIELD)
        return QV_ERROR_INVALID_PARAMETER;
    return QV_STATUS_OK;
}

void walk_plane(const plane_layout& layout, const plane_set& planes, qvRegion roi, eFieldPosition fieldIntact,
                ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    const IMAGE& dst = planes.destination;
    const IMAGE& prev = planes.previous;
    const IMAGE& cur = planes.current;
    const IMAGE& next = planes.next;
    const uint32_t width = dst.format.dimension.width;
    const int64_t height = dst.format.dimension.height;
    const size_t copySize = size_t{width} * layout.bytesPerPixel;
    const ptrdiff_t srcStride = cur.planeStride[0];
    const auto row = doTemporalChecking != 0 ? layout.withCheck : layout.withoutCheck;
    const bool keepTop = fieldIntact == QV_TOP_FIELD;
    const auto parity = static_cast<eFieldPosition>(
        static_cast<uint32_t>(fieldIntact) ^ (picStructure == QV_PIC_INTERLACED_TFF ? 1u : 0u));

    const auto copy_row = [&](int64_t to, int64_t from) { qvCopyMemoryNonTemporal(row_of(dst, to), row_of(cur, from), copySize); };
    const auto rebuild_row = [&](int64_t y) {
        row(row_of(dst, y), row_of(prev, y), row_of(cur, y), row_of(next, y), srcStride, width, parity);
    };

    int64_t y = roi.y;
    if (roi.y == 0) {
        if (keepTop) {
            copy_row(0, 0);
            average_rows(row_of(dst, 1), row_of(cur, 0), row_of(cur, 2), copySize);
        } else {
            copy_row(0, 1);
            copy_row(1, 1);
        }
        y = 2;
    }
    const int64_t end = int64_t{roi.y} + roi.height;
    const bool bProcessBottom = end >= height;
    const int64_t stop = (end < height ? end : height) - (bProcessBottom ? 2 : 0);
    if (y >= stop && !bProcessBottom)
        return;
    for (; y < stop; y += 2) {
        if (keepTop) {
            copy_row(y, y);
            rebuild_row(y + 1);
        } else {
            rebuild_row(y);
            copy_row(y + 1, y + 1);
        }
    }
    if (bProcessBottom) {
        if (keepTop) {
            copy_row(y, y);
            copy_row(y + 1, y);
        } else {
            average_rows(row_of(dst, y), row_of(cur, y - 1), row_of(cur, y + 1), copySize);
            copy_row(y + 1, y + 1);
        }
    }
}

eQvStatus run_single_plane(const plane_layout& layout, bool formatMatches, const IMAGE* pDestination,
                           const IMAGE* pPrevious, const IMAGE* pCurrent, const IMAGE* pNext, qvRegion roi,
                           eFieldPosition fieldIntact, ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    if (!formatMatches)
        return QV_ERROR_INVALID_FORMAT;
    try {
        const plane_set planes{*pDestination, *pPrevious, *pCurrent, *pNext};
        if (const eQvStatus status = check_plane(layout, planes, roi, fieldIntact); status != QV_STATUS_OK)
            return status;
        walk_plane(layout, planes, roi, fieldIntact, picStructure, doTemporalChecking);
        return QV_STATUS_OK;
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus run_planar(const planar_layout& layout, bool formatMatches, const IMAGE* pDestination,
                     const IMAGE* pPrevious, const IMAGE* pCurrent, const IMAGE* pNext, qvRegion roi,
                     eFieldPosition fieldIntact, ePictureStructure picStructure, uint32_t doTemporalChecking)
{
    if (!formatMatches)
        return QV_ERROR_INVALID_FORMAT;
    const qvSize size = pDestination->format.dimension;
    if (size.width < layout.minimumWidth)
        return QV_ERROR_BAD_SIZE;
    if (layout.evenWidth && (size.width & 1) != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    const uint32_t m = layout.rowMultiple;
    if (size.height % m != 0 || static_cast<uint32_t>(roi.y) % m != 0 || static_cast<uint32_t>(roi.height) % m != 0)
        return QV_ERROR_BAD_SIZE_ALIGN;
    try {
        plane_set planes[3];
        qvRegion bands[3];
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t ws = i == 0 ? 0 : layout.chromaWidthShift;
            const uint32_t hs = i == 0 ? 0 : layout.chromaHeightShift;
            const qvSize s{size.width >> ws, size.height >> hs};
            planes[i] = {plane_of(*pDestination, i, s), plane_of(*pPrevious, i, s), plane_of(*pCurrent, i, s),
                         plane_of(*pNext, i, s)};
            bands[i] = {roi.x, roi.y >> hs, roi.width, roi.height >> hs};
            // Every plane passes before the first is written: a 4:2:0 picture
            // of 4 rows has chroma planes of 2, and chroma pitches may differ.
            if (const eQvStatus status = check_plane(single_plane_y400(), planes[i], bands[i], fieldIntact);
                status != QV_STATUS_OK)
                return status;
        }
        for (uint32_t i = 0; i < 3; ++i)
            walk_plane(single_plane_y400(), planes[i], bands[i], fieldIntact, picStructure, doTemporalChecking);
        return QV_STATUS_OK;
    } catch (...) {
        qvResetCpuState();
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

} // namespace QuovantSoftware::yadif

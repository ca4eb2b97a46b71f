// The walk every YADIF driver ends in: one plane (grey, one plane of a
// planar picture, or a packed 4:2:2 plane) over one band, checked first and
// written after. The planar drivers check all three planes before they
// write the first, so a refusal never leaves a picture half done.
#pragma once

#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"
#include "qv_video_processing/qv_video_processing.h"

#include <cstdint>

namespace QuovantSoftware::yadif {

// What differs between the layouts that share the walk.
struct plane_layout {
    uint32_t bytesPerPixel; // 2 for packed 4:2:2, 1 for a plane of samples
    bool evenWidth;         // packed rows hold whole pixel pairs
    qv_deinterlace_row_yadif_namespace::function_t withCheck;    // the interlacing check on
    qv_deinterlace_row_yadif_namespace::function_t withoutCheck; // and off
};

// The grey layout, which every plane of a planar picture takes.
const plane_layout& single_plane_y400();

// The four pictures of one call, each reduced to one plane in slot 0.
struct plane_set {
    IMAGE destination, previous, current, next;
};

// The driver's checks after its format check: sizes, pitches, the band and
// the kept field; QV_STATUS_OK when the plane may be walked.
eQvStatus check_plane(const plane_layout& layout, const plane_set& planes, qvRegion roi, eFieldPosition fieldIntact);

// Writes the band's rows of the destination plane; no checks.
void walk_plane(const plane_layout& layout, const plane_set& planes, qvRegion roi, eFieldPosition fieldIntact,
                ePictureStructure picStructure, uint32_t doTemporalChecking);

// The picture's plane moved into slot 0 of a copy, labelled Y400 and sized
// to the plane.
IMAGE plane_of(const IMAGE& image, uint32_t planeIndex, qvSize size);

// A single-plane driver: format check, the checks above and the walk, with
// the catch-all handler.
eQvStatus run_single_plane(const plane_layout& layout, bool formatMatches, const IMAGE* pDestination,
                           const IMAGE* pPrevious, const IMAGE* pCurrent, const IMAGE* pNext, qvRegion roi,
                           eFieldPosition fieldIntact, ePictureStructure picStructure, uint32_t doTemporalChecking);

// What a planar driver demands beyond its formats, and how its chroma
// planes are sized.
struct planar_layout {
    uint32_t minimumWidth;     // below it -4
    bool evenWidth;            // an odd width -5
    uint32_t rowMultiple;      // height, band start and band height: else -5
    uint32_t chromaWidthShift; // planes 1 and 2
    uint32_t chromaHeightShift; // planes 1 and 2, and their band
};

// A planar driver: checks the picture and all three planes, then walks the
// three planes as Y400 planes, with the catch-all handler.
eQvStatus run_planar(const planar_layout& layout, bool formatMatches, const IMAGE* pDestination,
                     const IMAGE* pPrevious, const IMAGE* pCurrent, const IMAGE* pNext, qvRegion roi,
                     eFieldPosition fieldIntact, ePictureStructure picStructure, uint32_t doTemporalChecking);

} // namespace QuovantSoftware::yadif

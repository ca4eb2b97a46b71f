// Entry points of the deinterlacing and alpha combining inside the library:
// the YADIF band driver and its per-layout drivers. The filter object, its
// creator and the combining are declared in qv_services/qv_video_processing.h.
#pragma once

#include "qv_services/qv_video_processing.h"

#include <cstdint>

// Rebuilds the rows roi.y .. roi.y + roi.height - 1 of pDestination: the
// rows of fieldIntact (QV_TOP_FIELD keeps the even rows, QV_BOTTOM_FIELD the
// odd ones) are copied from pCurrent, the others are rebuilt from pPrevious,
// pCurrent and pNext. roi.x and roi.width are not used: a band spans the
// width. A null pointer or plane -2; formats or sizes that differ -3; an
// empty or outlying band -4; a structure other than TFF or BFF -9; a format
// without a driver -8 (3..28) or -3; else the driver's status. Sources are
// only read; bands of one destination may run on several threads at once.
eQvStatus qvDeinterlaceImageYADIF(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                  const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                  ePictureStructure picStructure, uint32_t doTemporalChecking);

namespace QuovantSoftware {

// The drivers behind it, one per layout, with its arguments. Each refuses,
// before writing, a destination of another format (-3), a width below 16
// (32 for the 4:2:2 and 4:2:0 planar ones) or a height below 4 (8 for
// 4:2:0) with -4, odd widths (packed, 4:2:2, 4:2:0), odd heights or bands
// (multiples of 4 for 4:2:0) with -5, sources whose pitches differ with -1,
// and a kept field other than QV_TOP_FIELD or QV_BOTTOM_FIELD with -9. An
// exception gives -6.
eQvStatus qvDeinterlaceImageYADIF_UYVY_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);
// Takes YVYU too: the chroma order does not matter to the rows.
eQvStatus qvDeinterlaceImageYADIF_YUY2_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);
eQvStatus qvDeinterlaceImageYADIF_Y400_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);
eQvStatus qvDeinterlaceImageYADIF_Y444_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);
eQvStatus qvDeinterlaceImageYADIF_Y422_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);
// I420, YV12 and IMC1 to IMC4: the chroma planes as interlaced planes of
// half height, the band halved with them.
eQvStatus qvDeinterlaceImageYADIF_Y420_8u(const IMAGE* pDestination, const IMAGE* pPrevious, const IMAGE* pCurrent,
                                          const IMAGE* pNext, qvRegion roi, eFieldPosition fieldIntact,
                                          ePictureStructure picStructure, uint32_t doTemporalChecking);

} // namespace QuovantSoftware

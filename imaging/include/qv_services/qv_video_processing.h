// Entry points of the deinterlacing filter and the alpha-plane combining
// that the deinterlacer and field interpolation components call.
#pragma once

#include "qv_basic/IBasicInterface.h"
#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware {

enum eVideoDeinterlacerFlags : uint32_t {
    QV_VIDEO_DEINTERLACER_NO_FLAGS = 0,
};

enum eYADIFModes : uint32_t {
    Mode0 = 0,
    Mode1 = 1,
    Mode2 = 2,
    Mode3 = 3,
};

struct VIDEO_DEINTERLACER_PARAMETERS {
    uint32_t numThreads;           // 0 lets the filter choose
    uint32_t threadAffinityMask;   // 0 leaves the threads alone
    eVideoDeinterlacerFlags flags;
    uint32_t mode;                 // an eYADIFModes
};
static_assert(sizeof(VIDEO_DEINTERLACER_PARAMETERS) == 16);

inline constexpr qvGuid IVideoDeinterlacer_GUID = {0xDF532D40, 0x83BE, 0x4F19, {0x91, 0x11, 0x17, 0x52, 0x63, 0x6E, 0x8A, 0xEB}};

// The filter's own interface, distinct from the component interface of the
// same short name. One caller thread at a time: Initialize first.
class IVideoDeinterlacer {
public:
    static const qvGuid& GetGuid() { return IVideoDeinterlacer_GUID; }

    // A mode above 3 gives -8 and changes nothing; else drops the stored
    // pictures and workers and starts min(processor count, 4) threads, or
    // numThreads when that is non-zero and not above it; 0 or the first
    // failing status.
    virtual eQvStatus Initialize(const VIDEO_DEINTERLACER_PARAMETERS* pParameters) = 0;
    // Structure 5 or 6, else -9; the picture joins the ring of the last three.
    // A source the ring does not hold as it is is converted into UYVY, and
    // the conversion's refusal (-3) is passed on. A picture that cannot be
    // stored or converted leaves the ring and its count as they were.
    virtual eQvStatus SetSourceFrame(const IMAGE& source, ePictureStructure picStructure) = 0;
    // Two fields of one format and size, stored as one frame.
    virtual eQvStatus SetSourceFields(const IMAGE& firstField, const IMAGE& secondField,
                                      ePictureStructure picStructure) = 0;
    // 1 with fewer than three stored pictures (nothing written); -4 for a
    // destination of another size; else the progressive frame for the field.
    virtual eQvStatus GetFrame(IMAGE& destination, eFieldPosition parity) = 0;
    virtual eQvStatus GetFrame(IMAGE& destination, eFieldPosition parity, const qvRegion& roi) const = 0;

protected:
    ~IVideoDeinterlacer() = default;
};

} // namespace QuovantSoftware

// A new filter owned by the caller (ended through Destroy), null when memory
// is short. It answers IVideoDeinterlacer_GUID only.
QuovantSoftware::IBasicInterface* qvCreateVideoDeinterlacerYADIF();

// destination = (a x foreground + (256 - a) x background + 128) >> 8 for
// every byte of plane 0 (a = 255 gives the foreground, 0 the background).
// The descriptors are only read. A null descriptor or plane 0 -2; unequal
// format, size or depths -3; a format other than BGR, BGRA, UYVY, YUY2,
// YVYU or Y400 -13; an alpha above 256 -9; else 0. The destination must not
// overlap a source, unless it is that source.
eQvStatus qvCombineImagesAlpha(const IMAGE* pDestination, const IMAGE* pSourceForeground,
                               const IMAGE* pSourceBackground, uint32_t alphaForeground);

// Restoring a full BGRA frame from one field of the boards' block formats.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Each operation builds a bottom-up BGRA frame of 2 x height rows from the
// source field (Y16 or Y16A, height lines) and two reference fields of the
// other parity: the field's lines are converted into their places, and the
// missing lines are blended per pixel between the references' average
// (still picture) and the average of the field's lines above and below
// (motion), by the references' difference against the two thresholds.
//
// Buffers: rows of ceil(width / 16) blocks (32 bytes for Y16, 48 for Y16A;
// 64 destination bytes per block) at the given pitches, which must be
// positive; the three fields share fieldPitch. E_INVALIDARG for a null
// pointer, a width or height of 0 or a pitch not above 0, before anything
// is written; E_FAIL if the restoration fails; else 0.
struct IDeinterlaceMaker : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{323C5C6C-92A6-4024-A80E-03F78EC4105E}"_guid;

    // The source is the upper field: the lower (odd) picture lines are restored.
    virtual HRESULT RestoreLowerField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                      uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                      uint32_t upperThreshold) = 0;
    // The source is the lower field: the upper (even) picture lines are restored.
    virtual HRESULT RestoreUpperField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                      uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                      uint32_t upperThreshold) = 0;
    // The same for Y16A fields; the frame carries the blended alpha.
    virtual HRESULT RestoreLowerFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                           uint32_t height, int32_t dstPitch, int32_t fieldPitch,
                                           uint32_t lowerThreshold, uint32_t upperThreshold) = 0;
    virtual HRESULT RestoreUpperFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                           uint32_t height, int32_t dstPitch, int32_t fieldPitch,
                                           uint32_t lowerThreshold, uint32_t upperThreshold) = 0;

protected:
    ~IDeinterlaceMaker() = default;
};

}  // namespace qvcvi

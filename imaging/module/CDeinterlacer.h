// Frame assembly from one field of the boards' block formats, with the
// missing lines restored by motion-adaptive interpolation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvcvi {

// The arguments of every operation: a bottom-up BGRA destination of
// 2 x height rows at dstPitch; two reference fields and the source field,
// height lines each at fieldPitch. Each row holds ceil(width / 16) blocks.
// The caller has checked them: non-null, width and height above 0, pitches
// above 0 and dstPitch at most INT32_MAX / 2.
class CDeinterlacer {
public:
    virtual ~CDeinterlacer() = default;

    void RestoreUpperField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width, uint32_t height,
                           int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold, uint32_t upperThreshold);
    void RestoreLowerField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width, uint32_t height,
                           int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold, uint32_t upperThreshold);
    void RestoreUpperFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                uint32_t upperThreshold);
    void RestoreLowerFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                uint32_t upperThreshold);
};

// The restoration kernels. For each of `rows` rows i: the source lines
// src + i x srcPitch (above) and the next one (below), the reference lines
// ref1 + i x srcPitch and ref2 + i x srcPitch, and the destination row
// dst + i x dstStep (a signed step). width 0 or rows 0 writes nothing.
class CDeinterlaceImpl {
public:
    using kernel_t = void (*)(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, const uint8_t* ref1,
                              const uint8_t* ref2, ptrdiff_t srcPitch, uint32_t width, uint32_t rows,
                              uint32_t lowerThreshold, uint32_t upperThreshold);

    // Y16: the fourth byte of every restored pixel is 0.
    static void DeinterlaceLowerField_GPR(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src, const uint8_t* ref1,
                                          const uint8_t* ref2, ptrdiff_t srcPitch, uint32_t width, uint32_t rows,
                                          uint32_t lowerThreshold, uint32_t upperThreshold);
    // Y16A: the fourth byte is the blended alpha; a pixel whose neighbours'
    // alphas add up to less than 256 is restored from them alone.
    static void DeinterlaceLowerFieldAlpha_GPR(uint8_t* dst, ptrdiff_t dstStep, const uint8_t* src,
                                               const uint8_t* ref1, const uint8_t* ref2, ptrdiff_t srcPitch,
                                               uint32_t width, uint32_t rows, uint32_t lowerThreshold,
                                               uint32_t upperThreshold);

    // Limits a value to 0..255.
    static uint8_t MakeByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }
};

}  // namespace qvcvi

// Y16A to BGRA conversion through a gamma table of its own.
#pragma once

#include <array>
#include <cstdint>

#include "CYUVConverter.h"

namespace qvcvi {

// Each object keeps its own table, so no converter ever sees another one's
// gamma and no table is written while another thread reads it. One object
// is not to be used by two threads at once while SetGamma runs.
class CYUVConverterGamma : public CYUVConverter {
public:
    // The identity table.
    CYUVConverterGamma();

    // Entry i becomes round(255 x (i / 255)^gamma), limited to 0..255.
    // A gamma that is not finite or not above 0 is refused (false) and the
    // table stays as it was.
    bool SetGamma(double gamma);

    // The block conversion of CYUVConverter, then the table applied to the
    // blue, green and red bytes; alpha is left as the block gives it.
    void ConvertY16AToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitch);

    const std::array<uint8_t, 256>& GammaTable() const { return m_bGammaArray; }

private:
    using y16a_routine_t = void (*)(const uint8_t* table, void* dst, void* src, uint32_t width, uint32_t height,
                                    int32_t dstPitch, int32_t srcPitch);

    static void ConvertY16AToBGRAGamma(const uint8_t* table, void* dst, void* src, uint32_t width, uint32_t height,
                                       int32_t dstPitch, int32_t srcPitch);

    std::array<uint8_t, 256> m_bGammaArray;
    // Bound at construction: never null.
    y16a_routine_t m_ConvertY16AToBGRA;
};

}  // namespace qvcvi

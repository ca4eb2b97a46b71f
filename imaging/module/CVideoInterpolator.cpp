// The field interpolation kernels.
#include "CVideoInterpolator.h"

#include <cstddef>

#include "qv_memory/qv_memory.h"

namespace QuovantVideoInterpolation {

namespace {

// MixLine computes 256 - w unsigned, so a weight above 256 would wrap to a huge factor; clamping
// first rules that out.
inline int32_t ClampWeight(int32_t weight) { return weight < 0 ? 0 : weight > 256 ? 256 : weight; }

template <class Byte>
inline Byte* Line(Byte* base, uint32_t k, int32_t pitch)
{
    // The line number is widened to a signed type before multiplying. In 32-bit unsigned
    // arithmetic a negative pitch would turn into a large positive offset.
    return base + static_cast<ptrdiff_t>(k) * pitch;
}

// With weights 0..256 every product fits in 16 bits and the result in 0..255.
void MixLine(uint8_t* dst, const uint8_t* own, const uint8_t* a, const uint8_t* b, uint32_t n, uint32_t w)
{
    for (uint32_t x = 0; x < n; ++x) {
        // The added 1 rounds a half upwards: 10 and 13 give 24 >> 1 = 12.
        const uint32_t average = (a[x] + b[x] + 1u) >> 1;
        // Weight 256 gives the own byte back and weight 0 the average. With average 12, own 100
        // and w = 64: (12 * 192 + 100 * 64 + 128) >> 8 = 8832 >> 8 = 34.
        dst[x] = static_cast<uint8_t>((average * (256 - w) + own[x] * w + 128) >> 8);
    }
}

}  // namespace

void interpolate_top_field_gpr(uint8_t* dst, const uint8_t* own, const uint8_t* other, uint32_t n, uint32_t lines,
                               int32_t pitch, int32_t weight)
{
    if (lines == 0 || n == 0)
        return;
    const uint32_t w = static_cast<uint32_t>(ClampWeight(weight));
    qvCopyMemory(dst, own, n);
    // Starts at 1 so that k - 1 cannot wrap. Line k reads other line k - 1 after destination line
    // k - 1 has been written, so dst must not share rows with other.
    for (uint32_t k = 1; k < lines; ++k)
        MixLine(Line(dst, k, pitch), Line(own, k, pitch), Line(other, k - 1, pitch),
                Line(other, k, pitch), n, w);
}

void interpolate_bottom_field_gpr(uint8_t* dst, const uint8_t* own, const uint8_t* other, uint32_t n,
                                  uint32_t lines, int32_t pitch, int32_t weight)
{
    // The early return also protects lines - 1 below, which would wrap for zero lines.
    if (lines == 0 || n == 0)
        return;
    const uint32_t w = static_cast<uint32_t>(ClampWeight(weight));
    // Stops one line short, since line k needs other line k + 1. With a single line the loop does
    // not run and only the copy below is made.
    for (uint32_t k = 0; k + 1 < lines; ++k)
        MixLine(Line(dst, k, pitch), Line(own, k, pitch), Line(other, k, pitch),
                Line(other, k + 1, pitch), n, w);
    qvCopyMemory(Line(dst, lines - 1, pitch), Line(own, lines - 1, pitch), n);
}

}  // namespace QuovantVideoInterpolation

namespace qvcvi {

void CVideoInterpolator::InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                             uint32_t lines, int32_t pitch, int32_t weight)
{
    try {
        QuovantVideoInterpolation::interpolate_top_field_gpr(dst, own, other, bytesPerLine, lines, pitch, weight);
    } catch (...) {
        // Nothing in the kernels throws; nothing is reported.
    }
}

void CVideoInterpolator::InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                                uint32_t lines, int32_t pitch, int32_t weight)
{
    try {
        QuovantVideoInterpolation::interpolate_bottom_field_gpr(dst, own, other, bytesPerLine, lines, pitch, weight);
    } catch (...) {
        // Nothing in the kernels throws; nothing is reported.
    }
}

}  // namespace qvcvi

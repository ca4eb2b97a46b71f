// Field interpolation on raw byte rows: each line of one field mixed with
// the average of the two lines of the other field beside it.
#pragma once

#include <cstdint>

namespace QuovantVideoInterpolation {

// (destination, own field, other field, bytes per line n, lines L, pitch of
// all three, weight w). Each mixed byte is
// ((ceil-half average of the other field's two bytes) x (256 - w) + own x w + 128) >> 8.
// A weight outside 0..256 is taken as the nearest end; L = 0 or n = 0
// writes nothing; no row outside the L given rows is touched.
using interpolate_t = void (*)(uint8_t* dst, const uint8_t* own, const uint8_t* other, uint32_t bytesPerLine,
                               uint32_t lines, int32_t pitch, int32_t weight);

// Own field on top: line 0 copied, line k mixed with other lines k - 1 and k.
void interpolate_top_field_gpr(uint8_t* dst, const uint8_t* own, const uint8_t* other, uint32_t bytesPerLine,
                               uint32_t lines, int32_t pitch, int32_t weight);
// Own field below: line k mixed with other lines k and k + 1, the last line copied.
void interpolate_bottom_field_gpr(uint8_t* dst, const uint8_t* own, const uint8_t* other, uint32_t bytesPerLine,
                                  uint32_t lines, int32_t pitch, int32_t weight);

}  // namespace QuovantVideoInterpolation

namespace qvcvi {

class CVideoInterpolator {
public:
    virtual ~CVideoInterpolator() = default;

    void InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine, uint32_t lines,
                             int32_t pitch, int32_t weight);
    void InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine, uint32_t lines,
                                int32_t pitch, int32_t weight);
};

}  // namespace qvcvi

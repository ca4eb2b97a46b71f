// Blending the lines of one field with the other field of its frame, and
// mixing two byte buffers with a constant alpha.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Rows are plain runs of bytes of any packed 8-bit format; the three buffers
// of a call share one pitch. Each mixed byte is
//   ((ceil-half average of the two neighbouring other-field bytes) x (256 - w)
//    + own byte x w + 128) >> 8,
// so weight 256 keeps the own field and 0 rebuilds it from the other field.
// A weight outside 0..256 is taken as the nearest end; zero lines or zero
// bytes per line write nothing. Always 0.
struct IVideoInterpolation : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{2017185A-A785-4573-8503-E0E7FFF1A1AF}"_guid;

    // Own field = top field: its line 0 is copied; line k mixes with other
    // lines k - 1 and k.
    virtual HRESULT InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                        uint32_t lines, int32_t pitch, int32_t weight) = 0;
    // Own field = bottom field: line k mixes with other lines k and k + 1;
    // its last line is copied.
    virtual HRESULT InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                           uint32_t lines, int32_t pitch, int32_t weight) = 0;

protected:
    ~IVideoInterpolation() = default;
};

struct IVideoInterpolation2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{CC50A4CB-6906-480A-855B-A091D159DA61}"_guid;

    virtual HRESULT InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                        uint32_t lines, int32_t pitch, int32_t weight) = 0;
    virtual HRESULT InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                           uint32_t lines, int32_t pitch, int32_t weight) = 0;
    // dst = (alpha x fg + (256 - alpha) x bg + 128) >> 8 over width bytes of
    // height rows (alpha 255 gives fg, 0 gives bg); 0, or E_FAIL when the
    // combination fails.
    virtual HRESULT CombineBuffersAlpha(uint8_t* dst, uint8_t* fg, uint8_t* bg, int32_t pitch, uint32_t width,
                                        uint32_t height, uint32_t alpha) = 0;

protected:
    ~IVideoInterpolation2() = default;
};

}  // namespace qvcvi

// Scaling an image from one caller buffer into another, optionally changing
// its colour format on the way.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Single-buffer images: both sides of one format (a FourCC or a component
// format id), laid out from their first byte with the given pitch (planar
// formats keep their further planes after plane 0). 0, or E_FAIL when the
// format is unknown, a buffer cannot be laid out, or neither the resize nor
// the object's converter can do the work.
struct IStretchImage : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{076F9D3D-D665-41EC-8DAE-71D679F9E118}"_guid;

    virtual HRESULT StretchImage(uint8_t* dst, uint8_t* src, uint32_t dstWidth, uint32_t dstHeight, uint32_t srcWidth,
                                 uint32_t srcHeight, int32_t dstPitch, int32_t srcPitch, int32_t format) = 0;

protected:
    ~IStretchImage() = default;
};

// Plane arrays: the destination planes and pitches and the source planes
// have four entries (entry 3 the alpha plane). Source pitches: entry 0 for
// plane 0 and the alpha plane, and one entry for each further plane of a
// planar source format, where 0 means derived from plane 0. Ids 17 and 18
// describe top-down BGR and BGRA. E_INVALIDARG for an unknown destination
// format, E_FAIL when the conversion fails, else 0.
struct IResizeImage : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{FDCD0A0D-95B5-44E3-A153-F6EC06F4C162}"_guid;

    // ResizeConvertImage with format on both sides.
    virtual HRESULT ResizeImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight, uint32_t srcWidth,
                                uint32_t srcHeight, uint32_t format) = 0;
    virtual HRESULT ResizeConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                       const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight,
                                       uint32_t srcWidth, uint32_t srcHeight, uint32_t dstFormat,
                                       uint32_t srcFormat) = 0;

protected:
    ~IResizeImage() = default;
};

}  // namespace qvcvi

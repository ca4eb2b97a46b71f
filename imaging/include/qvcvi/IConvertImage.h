// Colour-format conversion between caller buffers.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Format codes are a caller FourCC (any case) or directly a component format
// id; ids 17 and 18 describe BGR and BGRA stored top-down. Results: 0;
// E_INVALIDARG for a code that maps to no format (or a negative size);
// E_FAIL when the conversion does not exist or fails. Destinations may be
// partly written after a failure.

struct IConvertImage : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{7F399F71-B8E5-4AAC-97D2-92991D677866}"_guid;

    // Single-plane buffers on both sides.
    virtual HRESULT ConvertImage(uint8_t* dst, uint8_t* src, int32_t width, int32_t height, int32_t dstPitch,
                                 int32_t srcPitch, int32_t dstFormat, int32_t srcFormat) = 0;

protected:
    ~IConvertImage() = default;
};

struct IColorConversion : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{6B67CD22-6EEF-4CD7-9F56-1E766762D3D1}"_guid;

    // Four entries in every array, all read (entry 3 the alpha plane;
    // unused entries null and 0).
    virtual HRESULT ConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                 const int32_t* srcPitches, uint32_t width, uint32_t height, uint32_t dstFormat,
                                 uint32_t srcFormat) = 0;
    // The component format id of a code: E_POINTER for a null formatId;
    // E_INVALIDARG, formatId unchanged, for a code of no format.
    virtual HRESULT GetFormatId(uint32_t* formatId, uint32_t fourcc) = 0;
    // Whether the pair converts, touching no memory.
    virtual HRESULT CheckConversion(uint32_t dstFormat, uint32_t srcFormat) = 0;

protected:
    ~IColorConversion() = default;
};

// Planar 4:2:2 YUV to and from a single-plane image of a component format id
// (no FourCC, no top-down turn); an unknown id is E_FAIL.
struct IConvertImageYUVPlanar : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{EBC3AE44-0A7C-4BA5-AF5D-9EA475C2DC11}"_guid;

    virtual HRESULT ConvertYUVPlanarToImage(uint8_t* dst, uint8_t* srcY, uint8_t* srcU, uint8_t* srcV,
                                            uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitchY,
                                            int32_t srcPitchU, int32_t srcPitchV, int32_t dstFormatId) = 0;
    virtual HRESULT ConvertImageToYUVPlanar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src,
                                            uint32_t width, uint32_t height, int32_t dstPitchY, int32_t dstPitchU,
                                            int32_t dstPitchV, int32_t srcPitch, int32_t srcFormatId) = 0;

protected:
    ~IConvertImageYUVPlanar() = default;
};

struct IConvertImageGamma : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{D3A57963-280A-4BCA-881E-DDCBF832EF61}"_guid;

    // A copy between two buffers of one format, or Y16A to BGRA through this
    // object's gamma table, over whole 16-pixel blocks of the width.
    virtual HRESULT ConvertImageGamma(uint8_t* dst, uint8_t* src, uint32_t width, uint32_t height, int32_t dstPitch,
                                      int32_t srcPitch, int32_t dstFormat, int32_t srcFormat) = 0;
    // Gammas 2.8 and 2.2.
    virtual HRESULT SetGammaPal() = 0;
    virtual HRESULT SetGammaNtsc() = 0;
    // E_INVALIDARG, table unchanged, for a gamma not finite or not above 0.
    virtual HRESULT SetGamma(double gamma) = 0;

protected:
    ~IConvertImageGamma() = default;
};

// A Y16 board-block source (its FourCC or id 1; anything else E_INVALIDARG)
// into planar 4:2:0.
struct IConvertImageToYUV420Planar : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{B2038496-09EA-4DCD-B18F-55FDB181F492}"_guid;

    virtual HRESULT ConvertImageToYUV420Planar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src,
                                               uint32_t width, uint32_t height, int32_t dstPitchY, int32_t dstPitchU,
                                               int32_t dstPitchV, int32_t srcPitch, int32_t srcFormat) = 0;
    // Two fields of height / 2 rows each: the first fills the even rows of
    // every plane, the second the odd ones; an odd last row is not written.
    virtual HRESULT ConvertImageToYUV420Planar2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* srcField1,
                                                uint8_t* srcField2, uint32_t width, uint32_t height,
                                                int32_t dstPitchY, int32_t dstPitchU, int32_t dstPitchV,
                                                int32_t srcPitch, int32_t srcFormat) = 0;

protected:
    ~IConvertImageToYUV420Planar() = default;
};

struct IConvertImageToYUV420Planar_Old : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{15E63D33-F1AA-40CE-AD19-A8E87F4BD1A6}"_guid;

    virtual HRESULT ConvertImageToYUV420Planar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src,
                                               uint32_t width, uint32_t height, int32_t dstPitchY, int32_t dstPitchU,
                                               int32_t dstPitchV, int32_t srcPitch, int32_t srcFormat) = 0;

protected:
    ~IConvertImageToYUV420Planar_Old() = default;
};

}  // namespace qvcvi

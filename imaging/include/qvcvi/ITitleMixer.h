// Titles (premultiplied BGRA pictures laid over video), their RLE stream,
// and moving and adding images into mixing buffers.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Conventions of every operation: both sides have the same width and height;
// strides are signed byte distances between row starts; a region alpha
// weights the whole operation by (alpha + 1) / 256 and is taken as 0 or 255
// when outside that range; format ids name a colour format and colour space
// (ids 17 and 18 are used as they are, not turned). A title or BGRA side is
// BGRA. Results: 0, or E_FAIL when the compositing refuses or fails.
// Pointers and buffer sizes are the caller's to get right.
//
// CompressToRLE appends a title to an RLE stream: *ppOutput is where the
// next bytes go and *ppCount the count slot of the run in progress, both
// moved on (a fresh stream: a zeroed 32-bit slot, *ppCount at it, *ppOutput
// just behind it). A stream takes at most 52 x ceil(width / 16) x height + 4
// bytes. Convert4CableTV writes the visible-block form of every 16-pixel
// block, 48 bytes each, without counts. Both always answer 0.

struct ITitleMixer : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{9A0ABE85-062D-432A-97C4-080E38CA558B}"_guid;

    // The premultiplied title of a straight BGRA source (in place allowed).
    virtual HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    // A straight BGRA source laid behind the title.
    virtual HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    virtual HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                                  int srcStride, int** ppCount) = 0;

protected:
    ~ITitleMixer() = default;
};

struct ITitleMixer2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{765250E8-39F2-473D-B0E2-89A823A8FC2A}"_guid;

    // The premultiplied title of a straight BGRA source (in place allowed).
    virtual HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    // A straight BGRA source laid behind the title.
    virtual HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    virtual HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                                  int srcStride, int** ppCount) = 0;

    virtual HRESULT Convert4CableTV(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride) = 0;

protected:
    ~ITitleMixer2() = default;
};

struct ITitleMixer3 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{47AEE8E0-8BC8-4AE1-B48D-89E4D41EAA5D}"_guid;

    // The premultiplied title of a straight BGRA source (in place allowed).
    virtual HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    // A straight BGRA source laid behind the title.
    virtual HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    virtual HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                                  int srcStride, int** ppCount) = 0;

    // Titles from a source of the given format id: premultiplied, with
    // straight colours, or laid behind the existing title.
    virtual HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    // Not offered by the compositing: always E_FAIL, nothing written.
    virtual HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int dstFormatId) = 0;

    // Undoes the premultiplication; only BGRA destination ids succeed.
    virtual HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int dstFormatId) = 0;

protected:
    ~ITitleMixer3() = default;
};

struct ITitleMixer4 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{1E439B6C-9634-4714-8A1D-888FAD20A083}"_guid;

    // The premultiplied title of a straight BGRA source (in place allowed).
    virtual HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    // A straight BGRA source laid behind the title.
    virtual HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    virtual HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                                  int srcStride, int** ppCount) = 0;

    // Titles from a source of the given format id: premultiplied, with
    // straight colours, or laid behind the existing title.
    virtual HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    // Not offered by the compositing: always E_FAIL, nothing written.
    virtual HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int dstFormatId) = 0;

    // Undoes the premultiplication; only BGRA destination ids succeed.
    virtual HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int dstFormatId) = 0;

    // Into a mixing buffer (UYVY, YUY2 or Y216): written faded by the region
    // alpha, or blended over it.
    virtual HRESULT MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                          int srcFormatId) = 0;

    virtual HRESULT AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                         int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                         int srcFormatId) = 0;

    // Fill width x height elements with the value cut to the element size;
    // E_FAIL when a fill fails (rows before it stay filled).
    virtual HRESULT SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

    virtual HRESULT SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

    virtual HRESULT SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

protected:
    ~ITitleMixer4() = default;
};

struct ITitleMixer5 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{CFEFBAFF-484A-47FE-AF0E-750E6D6C73F3}"_guid;

    // The premultiplied title of a straight BGRA source (in place allowed).
    virtual HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    // A straight BGRA source laid behind the title.
    virtual HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                             int srcStride, int regionAlpha) = 0;

    virtual HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                                  int srcStride, int** ppCount) = 0;

    // Titles from a source of the given format id: premultiplied, with
    // straight colours, or laid behind the existing title.
    virtual HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    virtual HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int srcFormatId) = 0;

    // Not offered by the compositing: always E_FAIL, nothing written.
    virtual HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                    int dstStride, int srcStride, int regionAlpha, int dstFormatId) = 0;

    // Undoes the premultiplication; only BGRA destination ids succeed.
    virtual HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                        int dstStride, int srcStride, int dstFormatId) = 0;

    // Into a mixing buffer (UYVY, YUY2 or Y216): written faded by the region
    // alpha, or blended over it.
    virtual HRESULT MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                          int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                          int srcFormatId) = 0;

    virtual HRESULT AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                         int dstStride, int srcStride, int regionAlpha, int dstFormatId,
                                         int srcFormatId) = 0;

    // Fill width x height elements with the value cut to the element size;
    // E_FAIL when a fill fails (rows before it stay filled).
    virtual HRESULT SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

    virtual HRESULT SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

    virtual HRESULT SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) = 0;

    // A source blended over a mixing buffer pixel by pixel by a separate
    // one-byte alpha plane; E_INVALIDARG, nothing touched, unless the alpha
    // format id names Y400.
    virtual HRESULT BlendImagesByPlane(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                       int dstStride, int srcStride, unsigned char* alpha, int alphaStride,
                                       int dstFormatId, int srcFormatId, int alphaFormatId) = 0;

protected:
    ~ITitleMixer5() = default;
};

}  // namespace qvcvi

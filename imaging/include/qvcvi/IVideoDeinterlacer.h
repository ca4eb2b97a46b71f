// Deinterlacing whole interlaced frames, or pairs of fields, into
// progressive frames through the library's motion-adaptive filter.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Pictures are one plane at data with the given pitch (negative walks
// upwards); formatCode is a FourCC or directly a component format id.
// Structures: 5 top field first, 6 bottom field first. Field positions:
// 0 top, 1 bottom, 2 first, 3 second.
//
// Initialize(mode) builds a fresh filter (modes 0 to 3) and drops the
// previous one with its pictures: E_OUTOFMEMORY when no filter could be
// made, E_INVALIDARG when it refuses to start. Before a successful
// Initialize the other operations answer E_NOTIMPL. A structure other than
// 5 or 6 answers E_INVALIDARG and reaches nothing. GetFrame answers
// E_PENDING until the filter holds three pictures. Any other failure of the
// filter is E_FAIL. Calls on one object must not overlap.
struct IVideoDeinterlacer : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{90463ED7-6A5D-4480-8968-7DD1D9589EF3}"_guid;

    virtual HRESULT Initialize(uint32_t mode) = 0;
    virtual HRESULT SetSourceFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                                   uint32_t picStructure) = 0;
    virtual HRESULT GetFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                             uint32_t fieldPosition) = 0;

protected:
    ~IVideoDeinterlacer() = default;
};

struct IVideoDeinterlacer2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{52DC7BE5-D0EF-41EC-BF35-C651113605DA}"_guid;

    virtual HRESULT Initialize(uint32_t mode) = 0;
    virtual HRESULT SetSourceFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                                   uint32_t picStructure) = 0;
    virtual HRESULT GetFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                             uint32_t fieldPosition) = 0;
    // Two fields of one format, size and pitch, stored as one frame; width
    // and height are those of one field.
    virtual HRESULT SetSourceFields(uint8_t* firstField, uint8_t* secondField, int32_t pitch, uint32_t width,
                                    uint32_t height, int32_t formatCode, uint32_t picStructure) = 0;

protected:
    ~IVideoDeinterlacer2() = default;
};

}  // namespace qvcvi

// Compression of Y16A and straight BGRA images into the title RLE stream.
#pragma once

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

struct IY16ARLECompressor : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{8F29D605-BC2A-482E-8A44-C32B42517356}"_guid;

    // Appends width x height pixels to a title RLE stream (format id 9,
    // "Y16R"): *ppOutput is where the next bytes go and *ppCount the count
    // slot of the run in progress; a new stream starts with a 32-bit slot
    // holding 0 and the output just behind it. Both move on, so a following
    // call appends. formatId 2 is Y16A (48-byte blocks, rows in memory
    // order), 8 straight bottom-up BGRA (emitted from its last stored row).
    // The width is rounded down to a multiple of 16; pixels right of the last
    // whole block are not compressed. The output needs at most
    // 52 x (width / 16) x height bytes. E_INVALIDARG, nothing written, for
    // null pointers (the two positions included), a rounded width or a height of 0, or another format id.
    virtual HRESULT Compress(unsigned char** ppOutput, unsigned char* pSource, unsigned width, unsigned height,
                             int stride, int** ppCount, int formatId) = 0;

protected:
    ~IY16ARLECompressor() = default;
};

}  // namespace qvcvi

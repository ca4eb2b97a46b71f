// A caller's buffer for the per-macroblock description of a decoded H.264 picture (the records
// of qv_h264_frame_info.h), offered by a destination sample.
#pragma once

#include <cstddef>

#include "qv_basic/qv_basic_types.h"

namespace QuovantSoftware {

inline constexpr qvGuid IH264VideoSample2_GUID = {0xC6497CD4, 0xDF73, 0x446C, {0xA7, 0x98, 0x37, 0xA2, 0x48, 0x27, 0x10, 0xAF}};

// Offered by a video sample through its QueryInterface. The decoder fills the buffer that
// GetFrameInfoBuffer names and reports the bytes written through SetFrameInfoSize; it never owns
// the buffer or the interface.
class IH264VideoSample2 {
public:
    static const qvGuid& GetGuid() { return IH264VideoSample2_GUID; }

    // The buffer stays the caller's; a null buffer asks for no description.
    virtual void SetFrameInfoBuffer(void* buffer, size_t bufferSize) = 0;
    // The buffer and, through bufferSize, its capacity in bytes.
    virtual void* GetFrameInfoBuffer(size_t& bufferSize) const = 0;
    virtual void SetFrameInfoSize(size_t dataSize) = 0;
    // Bytes of description in the buffer; 0 until a picture's description is written.
    virtual size_t GetFrameInfoSize() const = 0;

protected:
    ~IH264VideoSample2() = default;
};

}  // namespace QuovantSoftware

// What a destination sample may learn of a decoded H.264 picture besides its samples: the type
// of its slices, and the profile and level of its sequence parameter set.
#pragma once

#include <cstdint>

#include "qv_basic/qv_basic_types.h"

namespace QuovantSoftware {

inline constexpr qvGuid IH264VideoSample_GUID = {0xBB543CCE, 0xD1E7, 0x4857, {0x99, 0xF0, 0x2D, 0x8C, 0xD6, 0x38, 0xDE, 0xC3}};

enum eH264FrameType : uint32_t {
    H264_I_FRAME = 0,
    H264_P_FRAME = 1,
    H264_B_FRAME = 2,
};

// Offered by a video sample through its QueryInterface; the decoder only calls the setters, once
// per delivered picture, and never owns the interface.
class IH264VideoSample {
public:
    static const qvGuid& GetGuid() { return IH264VideoSample_GUID; }

    virtual void SetFrameType(eH264FrameType frameType) = 0;
    virtual eH264FrameType GetFrameType() const = 0;
    // profile_idc as coded.
    virtual void SetProfile(uint32_t profile) = 0;
    virtual uint32_t GetProfile() const = 0;
    // level_idc as coded (31 for level 3.1).
    virtual void SetLevel(uint32_t level) = 0;
    virtual uint32_t GetLevel() const = 0;

protected:
    ~IH264VideoSample() = default;
};

}  // namespace QuovantSoftware

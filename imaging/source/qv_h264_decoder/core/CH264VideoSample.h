// A video sample that also takes the frame type, profile and level of the H.264 picture decoded
// into it: for callers of the decoder, which itself uses only the interface.
#pragma once

#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/IH264VideoSample.h"

namespace QuovantSoftware {

class CH264VideoSample : public CVideoSample, public IH264VideoSample {
public:
    CH264VideoSample() = default;
    ~CH264VideoSample() override = default;

    // The video sample's identifiers and IH264VideoSample_GUID.
    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override;

    void SetFrameType(eH264FrameType frameType) override { m_frameType = frameType; }
    eH264FrameType GetFrameType() const override { return m_frameType; }
    void SetProfile(uint32_t profile) override { m_profile = profile; }
    uint32_t GetProfile() const override { return m_profile; }
    void SetLevel(uint32_t level) override { m_level = level; }
    uint32_t GetLevel() const override { return m_level; }

private:
    eH264FrameType m_frameType = H264_I_FRAME;
    uint32_t m_profile = 0;
    uint32_t m_level = 0;
};

}  // namespace QuovantSoftware

// An H.264 video sample that also carries a caller's buffer for the per-macroblock description
// of the picture decoded into it.
#pragma once

#include "qv_h264_decoder/core/CH264VideoSample.h"
#include "qv_h264_decoder/core/IH264VideoSample2.h"

namespace QuovantSoftware {

class CH264VideoSample2 : public CH264VideoSample, public IH264VideoSample2 {
public:
    CH264VideoSample2() = default;
    ~CH264VideoSample2() override = default;

    // CH264VideoSample's identifiers and IH264VideoSample2_GUID.
    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override;

    // A new buffer holds no description yet.
    void SetFrameInfoBuffer(void* buffer, size_t bufferSize) override {
        m_pFrameInfoBuffer = buffer;
        m_frameInfoBufferSize = buffer ? bufferSize : 0;
        m_frameInfoDataSize = 0;
    }
    void* GetFrameInfoBuffer(size_t& bufferSize) const override {
        bufferSize = m_frameInfoBufferSize;
        return m_pFrameInfoBuffer;
    }
    void SetFrameInfoSize(size_t dataSize) override { m_frameInfoDataSize = dataSize; }
    size_t GetFrameInfoSize() const override { return m_frameInfoDataSize; }

private:
    void* m_pFrameInfoBuffer = nullptr;
    size_t m_frameInfoBufferSize = 0;
    size_t m_frameInfoDataSize = 0;
};

}  // namespace QuovantSoftware

// Media sample over memory it does not own.
#pragma once

#include "qv_basic/IMediaSample.h"
#include "qv_basic/qv_stream_types.h"

namespace QuovantSoftware {

// The buffer and data bookkeeping shared by the media and the video sample.
// Every member starts zeroed; the owner points it at a buffer.
template <typename Interface>
class TMediaSample : public Interface {
public:
    eQvStatus SetBufferPointer(void* pBuffer, size_t bufferSize) override
    {
        m_pBuffer = static_cast<uint8_t*>(pBuffer);
        m_bufferSize = bufferSize;
        m_pData = m_pBuffer;
        m_dataSize = 0;
        return QV_STATUS_OK;
    }
    uint8_t* GetBufferPointer() const override { return m_pBuffer; }
    size_t GetBufferSize() const override { return m_bufferSize; }
    uint8_t* GetDataPointer() const override { return m_pData; }

    eQvStatus IncreaseDataSize(size_t n) override
    {
        // Sizes, not pointer sums: a huge n must not wrap round to "fits".
        if (n > GetRemainBufferSize() || !DataInsideBuffer())
            return QV_ERROR_FAILED;
        m_dataSize += n;
        return QV_STATUS_OK;
    }

    size_t GetDataSize() const override { return (m_pData && DataInsideBuffer()) ? m_dataSize : 0; }

    eQvStatus MoveDataPointer(size_t n) override
    {
        if (!m_pData)
            return QV_ERROR_NULL_POINTER;
        const size_t m = n < m_dataSize ? n : m_dataSize;
        m_pData += m;
        m_dataSize -= m;
        return QV_STATUS_OK;
    }

    size_t GetRemainBufferSize() const override
    {
        if (!DataInsideBuffer())
            return 0;
        return m_bufferSize - DataOffset() - m_dataSize;
    }

    const qvTimePeriod& GetTime() const override { return m_time; }
    void SetTime(const qvTimePeriod& time) override { m_time = time; }

protected:
    TMediaSample() = default;
    ~TMediaSample() = default;

    // Offset of the data from the buffer's start; meaningful only when the
    // data does not start before the buffer.
    size_t DataOffset() const
    {
        return static_cast<size_t>(reinterpret_cast<uintptr_t>(m_pData) - reinterpret_cast<uintptr_t>(m_pBuffer));
    }

    bool DataInsideBuffer() const
    {
        if (reinterpret_cast<uintptr_t>(m_pData) < reinterpret_cast<uintptr_t>(m_pBuffer))
            return false;
        const size_t offset = DataOffset();
        return offset <= m_bufferSize && m_dataSize <= m_bufferSize - offset;
    }

    uint8_t* m_pBuffer = nullptr;
    size_t m_bufferSize = 0;
    uint8_t* m_pData = nullptr;
    size_t m_dataSize = 0;
    qvTimePeriod m_time = {0.0, 0.0};
};

class CMediaSample final : public TMediaSample<IMediaSample> {
public:
    CMediaSample() = default;
    virtual ~CMediaSample() = default;

    // Answers the IMediaSample identifier only.
    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override;
    void Destroy() override;

    eQvStatus SaveFormat(void* info) const override;
    eQvStatus LoadFormat(void* info) override;
};

} // namespace QuovantSoftware

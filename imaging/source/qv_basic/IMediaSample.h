// Interface of a compressed-data sample over caller memory.
#pragma once

#include "qv_basic/IBasicInterface.h"

namespace QuovantSoftware {

inline constexpr qvGuid IMediaSample_GUID = {0x4892DE81, 0x56D7, 0x4EE2, {0x98, 0xE1, 0x64, 0x1F, 0xF0, 0x76, 0x69, 0xAD}};

// The data is a range inside the buffer: it never runs past the buffer's end.
class IMediaSample : public IBasicInterface {
public:
    static const qvGuid& GetGuid() { return IMediaSample_GUID; }

    // The buffer becomes pBuffer/bufferSize with no data at its start.
    virtual eQvStatus SetBufferPointer(void* pBuffer, size_t bufferSize) = 0;
    virtual uint8_t* GetBufferPointer() const = 0;
    virtual size_t GetBufferSize() const = 0;
    // First byte not yet consumed.
    virtual uint8_t* GetDataPointer() const = 0;
    // Grows the data by n bytes; QV_ERROR_FAILED and no change when it would
    // pass the buffer's end.
    virtual eQvStatus IncreaseDataSize(size_t n) = 0;
    // 0 without a data pointer or when the data would run past the buffer.
    virtual size_t GetDataSize() const = 0;
    // Consumes min(n, data size) bytes from the front; QV_ERROR_NULL_POINTER
    // without a data pointer.
    virtual eQvStatus MoveDataPointer(size_t n) = 0;
    // Bytes between the data's end and the buffer's end, 0 when none.
    virtual size_t GetRemainBufferSize() const = 0;
    virtual const qvTimePeriod& GetTime() const = 0;
    virtual void SetTime(const qvTimePeriod& time) = 0;
    // With a null info: the record's size as the result. Else writes the
    // record and gives QV_STATUS_OK.
    virtual eQvStatus SaveFormat(void* info) const = 0;
    // QV_ERROR_NULL_POINTER for null, QV_ERROR_BAD_SIZE (nothing changed) for
    // a record whose size field is below this sample's record size.
    virtual eQvStatus LoadFormat(void* info) = 0;

protected:
    ~IMediaSample() = default;
};

} // namespace QuovantSoftware

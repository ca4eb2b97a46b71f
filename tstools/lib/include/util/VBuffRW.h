// A byte array with a read/write position: sections are written and read in one.
#pragma once

#include "util/VBuff.h"
#include "util/iRW.h"

#include <cstdint>

namespace util {

// A VBuff with the positioned-buffer interface. The position is a 32-bit
// index, 0 at construction, so a buffer holds less than 4 GiB; a Write that
// would take it past that throws std::length_error and changes nothing.
//
// Read, Write and SetPos take the size of the data from Bytes(), so a
// derived buffer that reports a smaller size bounds them by it. When the data
// was shrunk directly through the vector, a position beyond the end reads as
// the end: Read copies nothing and Write appends.
//
// Belongs to one thread at a time.
class VBuffRW : public VBuff, public iRW {
public:
    VBuffRW() = default;

    uint32_t Read(void* dest, uint32_t count) override;
    void Write(const void* src, uint32_t count) override;
    void Clear() override;
    uint32_t Bytes() const override;
    uint32_t SetPos(uint32_t pos) override;
    uint32_t GetPos() const override { return m_pos; }

private:
    uint32_t m_pos = 0;
};

}  // namespace util

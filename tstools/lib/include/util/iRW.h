// The positioned-buffer interface: read and write at a position that moves.
#pragma once

#include <cstdint>

namespace util {

// A byte buffer with one read/write position. Implementations keep the
// position at most at the end of the data after every operation.
//
// Objects are never destroyed through this interface, so it has no virtual
// destructor; the protected one keeps anybody from trying.
class iRW {
public:
    // Copies up to `count` bytes from the position on into `dest`, never past
    // the end of the data; the position advances by the number copied, which
    // is returned (0 at or beyond the end).
    virtual uint32_t Read(void* dest, uint32_t count) = 0;
    // Overwrites the data from the position on while it exists and appends
    // the rest; the position ends just after the last byte written.
    virtual void Write(const void* src, uint32_t count) = 0;
    // Empties the data (the storage stays) and puts the position at 0.
    virtual void Clear() = 0;
    // The number of bytes of data.
    virtual uint32_t Bytes() const = 0;
    // Moves the position, at most to the end of the data; returns the
    // position it had before.
    virtual uint32_t SetPos(uint32_t pos) = 0;
    virtual uint32_t GetPos() const = 0;

protected:
    ~iRW() = default;
};

}  // namespace util

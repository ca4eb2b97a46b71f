// The base of byte outputs.
#pragma once

namespace util {

class iWriteByteStream {
public:
    virtual ~iWriteByteStream() = default;
    // Bytes the stream can tell about; 0 when it cannot.
    virtual unsigned size() = 0;
    // Hands on whatever is held back; the base holds nothing back.
    virtual void flush() {}
    virtual void write(const void* buffer, unsigned n) = 0;
};

}  // namespace util

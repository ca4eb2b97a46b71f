// The base of byte inputs.
#pragma once

namespace util {

class iReadByteStream {
public:
    virtual ~iReadByteStream() = default;
    // Bytes the stream can tell about; 0 when it cannot.
    virtual unsigned size() = 0;
    // True when size() answers 0.
    virtual bool eof() { return size() == 0; }
    // Copies at most n bytes into `buffer`; the count copied, 0 at the end.
    virtual unsigned read(void* buffer, unsigned n) = 0;
};

}  // namespace util

// Time stamps carried along a stream.
#pragma once

#include <chrono>

namespace util {

// Streams that know when their bytes arrived, or that carry a time with
// them, answer Stamped() true and override the rest. The defaults do
// nothing: the Get operations leave their argument unchanged.
class iTemporal {
public:
    virtual bool Stamped() const { return false; }
    // The stamp of the bytes read last.
    virtual void GetStamp(std::chrono::nanoseconds& t) {}
    // The stamp the next bytes written carry.
    virtual void SetStamp(std::chrono::nanoseconds t) {}
    virtual void Sync(std::chrono::nanoseconds t) {}
    virtual void ReStamp() {}
    // The stamp of the newest data waiting to be read.
    virtual void GetStampLast(std::chrono::nanoseconds& t) {}

protected:
    ~iTemporal() = default;
};

}  // namespace util

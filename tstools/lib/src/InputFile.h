// File input: a path read in whole buffers on the buffer thread.
#pragma once

#include "util/io/Buff.h"
#include "util/io/Input.h"

#include <mutex>

namespace util::io {

// Reads the file named by the address (a pipe or FIFO too) into buffers of
// "buf_size" bytes (default 24064, 128 packets), "buf_count" of them
// (default 2). Every buffer but the last is full, so packets stay aligned
// however the bytes trickle in. cancel() ends the input even while the
// thread waits on a pipe.
class InputFile : public Input, private Buff {
public:
    InputFile(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputFile() override;

    void close() override;
    void cancel() override;
    unsigned size() override { return 0; }
    unsigned read(void* buffer, unsigned n) override;
    bool open() override;
    Wheel* GetWheel() override { return &wheel; }

private:
    bool readf(Buffer* buffer) override;
    bool Fits(unsigned size) const override;

    int fd = -1;
    // Signalled by cancel(): the thread's wait on the file also watches it.
    int wake_fd = -1;
    std::mutex device_mutex;
};

}  // namespace util::io

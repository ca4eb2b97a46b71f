// File output: whole buffers written to a path on the buffer thread.
#pragma once

#include "util/io/Buff.h"
#include "util/io/Output.h"

#include <atomic>
#include <cstdint>

namespace util::io {

// Creates or truncates the file named by the address and writes it in
// buffers of "buf_size" bytes (default 24064), "buf_count" of them
// (default 2). A write error stops the output: later data is dropped and
// flush returns at once.
class OutputFile : public Output, private Buff {
public:
    OutputFile(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~OutputFile() override;

    void close() override;
    // The file's write position.
    unsigned size() override { return static_cast<unsigned>(position.load(std::memory_order_relaxed)); }
    void flush() override { Buff::Flush(); }
    void write(const void* buffer, unsigned n) override;
    bool open() override;
    Wheel* GetWheel() override { return &wheel; }

private:
    bool writef(Buffer* buffer) override;
    bool Fits(unsigned size) const override;

    int fd = -1;
    std::atomic<std::uint64_t> position{0};
};

}  // namespace util::io

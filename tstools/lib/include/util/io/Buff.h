// A ring of buffers with a thread of its own that moves them to or from a device.
#pragma once

#include "util/Bag.h"
#include "util/URL.h"
#include "util/Wheel.h"
#include "util/counters/iCounter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace util::io {

// The buffer layer of the udp, rtp and file endpoints, which derive from it
// and supply the device side: readf (inputs) fills one buffer from the
// device, writef (outputs) sends one. Both run on the layer's thread; the
// owner's Read or Write only copies into or out of the ring.
//
// Read, Write, Flush, Clear, Open and Close belong to one owner thread;
// Cancel may come from any thread. An endpoint calls Close in its own
// destructor, before its device goes: the thread calls into it.
class Buff {
public:
    struct Buffer {
        std::chrono::nanoseconds stamp{0};
        std::uint32_t length = 0;  // data bytes in use
        std::unique_ptr<unsigned char[]> data;
    };

    // `bag` and `name` as for Wheel: the ring's fill counter.
    Buff(bool is_input, Bag<counters::iCounter>* bag, const char* name);
    virtual ~Buff();
    Buff(const Buff&) = delete;
    Buff& operator=(const Buff&) = delete;

    // Allocates `count` buffers of `size` bytes, which the URL's "buf_count"
    // and "buf_size" replace, and starts the thread. False (with a log line)
    // when already open, for a count or size of 0, for a size the endpoint
    // refuses (Fits) or for a ring of more than kMaxRingBytes. A malformed
    // parameter throws Panic.
    bool Open(URL* url, unsigned count, unsigned size);

    // Output side. Copies n bytes into the buffer being filled; a write that
    // does not fit hands that buffer on as it is and starts the next; a
    // buffer that becomes exactly full is handed on at once. Dropped when
    // the ring is closed. More than buf_size bytes throws Panic "Fatal error!".
    void Write(const void* data, unsigned n);
    // Hands on the partly filled buffer, then waits until every buffer was
    // sent (true) or the ring was closed first (false).
    bool Flush();
    // One sending step on the caller's thread: the oldest full buffer to
    // writef. False without a step when the ring is closed and empty.
    bool writer();

    // Input side. At most n bytes of the current buffer, never of two; a
    // new buffer is taken only when the one after it has arrived too, or
    // the input has ended. 0 once the input ended and all was read.
    unsigned Read(void* out, unsigned n);

    // Drops what waits in the ring.
    void Clear();
    // Stops and joins the thread and frees the buffers; the ring stays
    // closed until the next Open. Safe to repeat.
    void Close();
    // Stops the thread without waiting for it and closes the ring.
    void Cancel();

    static constexpr std::uint64_t kMaxRingBytes = std::uint64_t{1} << 30;

protected:
    virtual bool readf(Buffer* buffer) { return false; }
    virtual bool writef(Buffer* buffer) { return false; }
    // Whether buffers of `size` bytes suit the device; logs why not.
    virtual bool Fits(unsigned size) const { return true; }

    // The buffer read from, or filled, now; null when none.
    bool Holding() const { return current != nullptr; }
    // Output side: free bytes in the buffer being filled (0 when none).
    unsigned Room() const { return current ? buf_size - cursor : 0; }
    // Output side: hands the buffer being filled on as it is.
    void Hand();
    // Input side: the buffer after the one being read, when it had arrived
    // by the time that one was taken; null otherwise.
    const Buffer* Following() const { return following; }
    // Input side: the newest full buffer waiting in the ring, or null.
    const Buffer* Newest() const;

    bool input;
    std::vector<std::unique_ptr<Buffer>> buffers;
    unsigned buf_count = 0;
    unsigned buf_size = 0;
    Buffer* current = nullptr;
    unsigned current_index = 0;
    // Offsets into the current buffer's data; kept after it is released, so
    // that the position in the last one read stays known.
    unsigned start = 0;
    unsigned cursor = 0;
    unsigned end = 0;
    std::chrono::nanoseconds stamp{0};
    std::chrono::nanoseconds duration{0};
    std::atomic<bool> running{false};
    std::thread thread;
    Wheel wheel;

private:
    void Loop();

    const Buffer* following = nullptr;
};

}  // namespace util::io

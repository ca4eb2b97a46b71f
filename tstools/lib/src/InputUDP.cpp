// UDP input: one datagram of whole packets per buffer.
#include "InputUDP.h"

#include "util/Log.h"

#include <string>

namespace util::io {

InputUDP::InputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : Input(url, bag, clock), Buff(true, bag, "buffs_in") {}

InputUDP::~InputUDP() { close(); }

bool InputUDP::Fits(unsigned size) const {
    if (size >= 188) return true;
    Log::out(LogError, "InputUDP.{} buf_size {} holds no packet", index, size);
    return false;
}

bool InputUDP::open() {
    if (socket) return false;
    std::unique_ptr<Socket> made;
    if (!Socket::make(made, url != nullptr ? url->address : std::string_view{}, true, true)) return false;
    {
        std::lock_guard lock(device_mutex);
        socket = std::move(made);
    }
    dropped_count = 0;
    if (!Buff::Open(url, 500, 1316)) {
        close();
        return false;
    }
    return true;
}

bool InputUDP::readf(Buffer* buffer) {
    for (;;) {
        // A receive error throws: the buffer layer then ends the input.
        const int n = socket->read(0, buffer->data.get(), buf_size, 0);
        if (n == 0 && socket->cancelled()) {
            buffer->length = 0;
            return false;
        }
        if (n <= 0 || n % 188 != 0) {
            // Anybody may send to the port: a stray datagram is no reason to stop.
            dropped_count.fetch_add(1);
            Log::out(LogWarning, "InputUDP.{} dropped a datagram of {} bytes", index, n);
            continue;
        }
        buffer->length = static_cast<std::uint32_t>(n);
        buffer->stamp = clock != nullptr ? clock->Now() : std::chrono::nanoseconds{0};
        byte_count.fetch_add(static_cast<std::uint32_t>(n), std::memory_order_relaxed);
        return true;
    }
}

unsigned InputUDP::read(void* buffer, unsigned n) { return Buff::Read(buffer, n); }

void InputUDP::GetStamp(std::chrono::nanoseconds& t) {
    // Nothing read yet, or an empty datagram: no length to spread the time over.
    if (clock == nullptr || end == start) return;
    t = stamp + std::chrono::nanoseconds{static_cast<std::int64_t>(cursor - start) * duration.count() /
                                         static_cast<std::int64_t>(end - start)};
}

void InputUDP::GetStampLast(std::chrono::nanoseconds& t) {
    if (clock == nullptr) return;
    if (const Buffer* newest = Newest()) t = newest->stamp;
}

void InputUDP::cancel() {
    std::lock_guard lock(device_mutex);
    if (socket) socket->cancel();
    Buff::Cancel();
}

void InputUDP::close() {
    // A receive waits for data without limit: wake it, or the join never returns.
    cancel();
    Buff::Close();
    std::lock_guard lock(device_mutex);
    socket.reset();
}

}  // namespace util::io

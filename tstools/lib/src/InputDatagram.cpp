// What the udp and rtp inputs share.
#include "InputDatagram.h"

#include "util/Log.h"

namespace util::io {

InputDatagram::InputDatagram(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock, const char* name,
                             unsigned defaultSize)
    : Input(url, bag, clock), Buff(true, bag, "buffs_in"), name(name), default_size(defaultSize) {}

bool InputDatagram::open() {
    if (socket) return false;
    std::unique_ptr<Socket> made;
    if (!Socket::make(made, url != nullptr ? url->address : std::string_view{}, true, true)) return false;
    {
        std::lock_guard lock(device_mutex);
        socket = std::move(made);
    }
    Opened();
    if (!Buff::Open(url, 500, default_size)) {
        close();
        return false;
    }
    return true;
}

bool InputDatagram::readf(Buffer* buffer) {
    for (;;) {
        // A receive error throws: the buffer layer then ends the input.
        const int n = socket->read(0, buffer->data.get(), buf_size, 0);
        if (n == 0 && socket->cancelled()) {
            buffer->length = 0;
            return false;
        }
        if (!Accepts(buffer->data.get(), n)) {
            // Anybody may send to the port: a stray datagram is no reason to stop.
            dropped_count.fetch_add(1);
            Log::out(LogWarning, "{}.{} dropped a datagram of {} bytes", name, index, n);
            continue;
        }
        buffer->length = static_cast<std::uint32_t>(n);
        buffer->stamp = Arrival();
        byte_count.fetch_add(static_cast<std::uint32_t>(n), std::memory_order_relaxed);
        return true;
    }
}

void InputDatagram::cancel() {
    std::lock_guard lock(device_mutex);
    if (socket) socket->cancel();
    Buff::Cancel();
}

void InputDatagram::close() {
    // A receive waits for data without limit: wake it, or the join never returns.
    cancel();
    Buff::Close();
    std::lock_guard lock(device_mutex);
    socket.reset();
}

}  // namespace util::io

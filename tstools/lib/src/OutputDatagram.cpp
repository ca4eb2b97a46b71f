// What the udp and rtp outputs share.
#include "OutputDatagram.h"

namespace util::io {

OutputDatagram::OutputDatagram(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock, unsigned defaultSize)
    : Output(url, bag, clock), OutputSpeed(url), Buff(false, bag, "buffs_out"), default_size(defaultSize) {
    Output::rate = Rate();
}

bool OutputDatagram::open() {
    if (socket) return false;
    std::unique_ptr<Socket> made;
    if (!Socket::make(made, url != nullptr ? url->address : std::string_view{}, true, false)) return false;
    {
        std::lock_guard lock(device_mutex);
        socket = std::move(made);
    }
    Opened();
    Arm();
    if (!Buff::Open(url, 500, default_size)) {
        close();
        return false;
    }
    return true;
}

bool OutputDatagram::writef(Buffer* buffer) {
    if (buffer->length == 0) return true;
    Clear2Send(buffer->length);
    try {
        const int n = socket->write(0, buffer->data.get(), buffer->length, 0);
        byte_count.fetch_add(static_cast<std::uint32_t>(n), std::memory_order_relaxed);
    } catch (const Socket::Error&) {
        // That datagram is lost; the next one may well get through.
    }
    return true;
}

void OutputDatagram::cancel() {
    Buff::Cancel();
    Wake();
    std::lock_guard lock(device_mutex);
    if (socket) socket->cancel();
}

void OutputDatagram::close() {
    Wake();
    Buff::Close();
    std::lock_guard lock(device_mutex);
    socket.reset();
}

}  // namespace util::io

// UDP output: one datagram per buffer, optionally rate-limited.
#include "OutputUDP.h"

#include "util/Log.h"

namespace util::io {

OutputUDP::OutputUDP(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock)
    : Output(url, bag, clock), OutputSpeed(url), Buff(false, bag, "buffs_out") {
    Output::rate = Rate();
}

OutputUDP::~OutputUDP() { close(); }

bool OutputUDP::Fits(unsigned size) const {
    if (size >= 188 && size <= kMaxDatagram) return true;
    Log::out(LogError, "OutputUDP.{} buf_size {} is not 188 to {} bytes", index, size, kMaxDatagram);
    return false;
}

bool OutputUDP::open() {
    if (socket) return false;
    std::unique_ptr<Socket> made;
    if (!Socket::make(made, url != nullptr ? url->address : std::string_view{}, true, false)) return false;
    {
        std::lock_guard lock(device_mutex);
        socket = std::move(made);
    }
    Arm();
    if (!Buff::Open(url, 500, 1316)) {
        close();
        return false;
    }
    return true;
}

bool OutputUDP::writef(Buffer* buffer) {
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

void OutputUDP::cancel() {
    Buff::Cancel();
    Wake();
    std::lock_guard lock(device_mutex);
    if (socket) socket->cancel();
}

void OutputUDP::close() {
    Wake();
    Buff::Close();
    std::lock_guard lock(device_mutex);
    socket.reset();
}

}  // namespace util::io

// The property service's UDP endpoint: whole datagrams in byte buffers.
#include "util/uLink.h"

#include "util/Log.h"
#include "util/Panic.h"
#include "util/URL.h"

namespace util {

// Accepts "udp" or no scheme at all. Opening twice without Close is a fatal error, not a false
// return.
bool uLink::Open(std::string_view url) {
    if (socket) Panic::Fatal("uLink::Open");
    // The parsed URL holds views into this string, so it has to live until the address has been
    // used.
    const std::string text(url);
    URL parsed;
    parsed.Parse(text);
    if (!parsed.scheme.empty() && parsed.scheme != "udp") {
        Log::out(LogError, "invalid URL scheme <{}>", parsed.scheme);
        return false;
    }
    Socket::make(socket, parsed.address, /*datagram=*/true, /*listen=*/true);
    return socket != nullptr;
}

void uLink::Close() {
    if (!socket) return;
    socket->close();
    socket.reset();
}

// Only cancels and keeps the socket object, so a thread still inside Recv can return from it.
// Close frees the object and belongs after that thread has ended.
void uLink::Break() {
    if (socket) socket->cancel();
}

// The caller sets the size limit by reserving: with 4096 bytes reserved, a datagram of 120 leaves
// size 120. Without capacity nothing is read, and an empty datagram gives false just like no
// datagram.
bool uLink::Recv(VBuff& buffer, int tmo) {
    if (!socket || buffer.capacity() == 0) return false;
    buffer.resize(buffer.capacity());
    const int got = socket->read_from(buffer.data(), static_cast<unsigned>(buffer.size()), tmo);
    buffer.resize(static_cast<std::size_t>(got));
    return got != 0;
}

bool uLink::Send(const VBuff& buffer) {
    if (!socket) return false;
    const int sent = socket->write(0, buffer.data(), static_cast<unsigned>(buffer.size()), 0);
    // A datagram counts as sent only when it went out whole and the socket was not cancelled
    // meanwhile.
    return sent >= 0 && static_cast<std::size_t>(sent) == buffer.size() && !socket->cancelled();
}

// Differs from Send in using write_to; the server calls it right after Recv, from the same thread.
bool uLink::SendAnswer(const VBuff& buffer) {
    if (!socket) return false;
    const int sent = socket->write_to(buffer.data(), static_cast<unsigned>(buffer.size()), 0);
    return sent >= 0 && static_cast<std::size_t>(sent) == buffer.size() && !socket->cancelled();
}

bool uLink::Connect(const std::string& host, std::uint16_t port) {
    return socket && socket->connect(host, std::to_string(port));
}

unsigned uLink::Drain() { return socket ? socket->discard() : 0; }

std::uint16_t uLink::PortOwn() const { return socket ? socket->port_own(0) : 0; }
// Without a socket the texts are "?" and the ports 0, so log lines can be built at any time.
std::string uLink::AddrOwn() const { return socket ? socket->name_own(0) : "?"; }
std::uint16_t uLink::PortPeer() const { return socket ? socket->port_peer() : 0; }
std::string uLink::AddrPeer() const { return socket ? socket->addr_peer() : "?"; }
const sockaddr_storage* uLink::Peer() const { return socket ? socket->peer_address() : nullptr; }

}  // namespace util


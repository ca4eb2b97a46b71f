// The property service's UDP endpoint: whole datagrams in byte buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/Socket.h"
#include "util/VBuff.h"

namespace util {

// One UDP socket made from a URL "[udp:]address" (the address as
// Socket::make takes it, always with the listen flag; parameters are not
// read). A server gives only a local part and answers each sender; a client
// gives ",host:port" and talks to that remote.
//
// One thread receives and sends; any other thread may call Break. Close
// runs only once the receiving thread is done with the link.
class uLink {
public:
    // True when the socket was made. Throws Panic "uLink::Open" on an open
    // link; a scheme other than "" or "udp" logs "invalid URL scheme <s>".
    bool Open(std::string_view url);
    // Closes and forgets the socket; the link may be opened again.
    void Close();
    // Cancels the socket: a waiting Recv returns false, and so does every
    // later Recv, Send and SendAnswer until Close.
    void Break();

    // Receives one datagram into the buffer's full capacity (reserved by the
    // caller) and shrinks it to what arrived; the sender becomes the peer.
    // False when the link is closed or cancelled, the capacity is 0, or the
    // datagram was empty or longer than the capacity (then dropped and
    // logged). `tmo` in whole seconds, 0 for none; throws Socket::Error on
    // a receive failure or when the time-out expires.
    bool Recv(VBuff& buffer, int tmo);
    // Sends the bytes as one datagram to the connected remote; true when
    // all were sent. Throws Socket::Error when sending fails.
    bool Send(const VBuff& buffer);
    // Sends the bytes as one datagram to the sender of the last datagram received.
    bool SendAnswer(const VBuff& buffer);
    // Connects the socket to host and port; false when closed or refused.
    bool Connect(const std::string& host, std::uint16_t port);
    // Discards every datagram already queued; returns how many.
    unsigned Drain();

    bool IsOpen() const { return socket != nullptr; }
    // Own port and address text of the socket; 0 and "?" when closed.
    std::uint16_t PortOwn() const;
    std::string AddrOwn() const;
    // Port and address text of the last sender; 0 and "?" when none.
    std::uint16_t PortPeer() const;
    std::string AddrPeer() const;
    // The last sender's address; null when none.
    const sockaddr_storage* Peer() const;

private:
    std::unique_ptr<Socket> socket;
};

}  // namespace util

// The tool library's one socket class: IPv4 UDP (unicast and multicast) and TCP.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

#include "util/SocketAddress.h"
#include "util/Sockets.h"

namespace util {

// A socket of one of five kinds, made from an address text
// "[//]local[,remote]" (each part as eport takes it):
//   - UDP bound to local, connected to remote when remote is not empty;
//   - UDP multicast receiver (remote in 224/4, listen flag): joins the group
//     on the local interface and binds to {group, remote port};
//   - UDP multicast sender (remote in 224/4, no listen flag): joins, sends
//     through the local interface and connects to the group;
//   - TCP client bound to local and connected to remote;
//   - TCP server bound to local that accepts connections into a fixed number
//     of slots on a thread of its own.
//
// Threads: one thread reads and one writes a descriptor; any thread may call
// cancel or close to wake them. Cancel shuts the descriptors down, which
// ends a blocked call; the descriptors themselves are closed only by close
// (or the destructor), after every call in flight has returned, so a
// descriptor number is never reused under a reader.
class Socket {
public:
    // The system's error text of the failed call, or "?".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Told about connections (true) and disconnections (false) of a slot.
    using OnConnect = std::function<void(bool connected, std::uint8_t slot)>;

    // Sets `out` to a new socket, or leaves it null on any failure (each
    // failed step is logged). `slot_count` is used by a TCP server only.
    // For a TCP client `on_connect` is called with (true, 0) before make
    // returns. Returns whether a socket was made.
    static bool make(std::unique_ptr<Socket>& out, std::string_view address, bool datagram, bool listen,
                     std::uint8_t slot_count = 0, OnConnect on_connect = {});

    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    virtual ~Socket();

    // Receives into `buffer`; `tmo` is a limit in whole seconds (0: none).
    // Returns the bytes received. 0 means end of stream, a cancelled socket,
    // or on a datagram socket an empty datagram or one longer than `length`
    // (dropped and logged, never handed out cut); cancelled() tells them
    // apart. Throws Error when receiving fails or the limit expires.
    int read(std::uint8_t slot, void* buffer, unsigned length, int tmo);
    // Sends; returns the bytes sent, 0 on a cancelled socket; throws Error.
    int write(std::uint8_t slot, const void* data, unsigned length, int tmo);
    // Receives what is queued without waiting; 0 when nothing is or the call
    // fails. Datagrams longer than `length` are dropped on the way. Never throws.
    int readN(std::uint8_t slot, void* buffer, unsigned length);
    // Throws away every datagram (or byte) already queued on the socket's
    // own descriptor; returns how many receive calls took something.
    unsigned discard();
    // As read, for one datagram whose sender is stored as the peer.
    int read_from(void* buffer, unsigned length, int tmo);
    // As write, to the stored peer (to the connected remote when there is none).
    int write_to(const void* data, unsigned length, int tmo);

    // True when the host part of `text` (before its first ':') is a dotted
    // IPv4 address in 224.0.0.0-239.255.255.255.
    static bool multicast(std::string_view text);
    // Connects the socket to the first address of host and port that accepts.
    bool connect(const std::string& host, const std::string& port);
    // Sets SO_RCVBUF and logs the sizes before and after; always true.
    bool set_readvbuff(int size);

    // Ends the socket: drops the membership, reports the disconnections,
    // wakes and waits out calls in flight, closes every descriptor and joins
    // the accepting thread. Must not be called from on_connect. Idempotent.
    void close();
    // Shuts down both directions and closes `desc`, then sets it to -1;
    // nothing when it is -1. Only for a descriptor no other thread uses.
    static void close_socket(int& desc);
    // Closes one slot of a TCP server and reports its disconnection.
    void reset(std::uint8_t slot);
    // Marks the socket cancelled and shuts down every descriptor, so that
    // blocked calls return and later ones return 0 at once. Safe from any
    // thread, but not from on_connect (which runs under the lock).
    void cancel();
    // The same, for a caller that already holds the lock (on_connect).
    void cancel_internal();
    bool cancelled() const { return cancelled_.load(); }

    // Own port (host order) of the descriptor; 0 when none or not IP.
    std::uint16_t port_own(std::uint8_t slot) const;
    static std::uint16_t get_port_own(int desc);
    // Port of the stored peer; 0 when none is stored or not IP.
    std::uint16_t port_peer() const;
    // Own address text of the descriptor; "?" when there is none.
    std::string name_own(std::uint8_t slot) const;
    static std::string get_name_own(int desc);
    // Address text of the connected remote of the descriptor; "?" when none.
    std::string name_peer(std::uint8_t slot) const;
    // Address text of the stored peer; "?" when none.
    std::string addr_peer() const;
    // The stored peer; null before the first read_from.
    const sockaddr_storage* peer_address() const { return peer_.get(); }

    // Datagrams dropped because they did not fit the caller's buffer.
    std::uint64_t truncated() const { return truncated_.load(); }
    bool datagram() const { return datagram_; }
    bool listening() const { return listening_; }

private:
    // One descriptor and the calls in flight on it; close waits for `busy`
    // to drop to zero before the descriptor is closed.
    struct Channel {
        std::atomic<int> desc{-1};
        std::atomic<int> busy{0};
        int send_tmo = 0;
        int recv_tmo = 0;
    };
    class Use;

    Socket() = default;

    // The channel of `slot`: slot + 1 for a TCP server, else 0 (socket_desc).
    Channel* channel(std::uint8_t slot) const;
    void set_tmo(Channel& ch, int desc, bool send, int tmo);
    int receive(Channel& ch, void* buffer, unsigned length, int tmo, bool from);
    int send(Channel& ch, const void* data, unsigned length, int tmo, bool to);
    // Sets the cancel flag and shuts every descriptor down.
    void shut_all();
    // Waits out the calls in flight on `ch`, then closes its descriptor.
    void close_channel(Channel& ch);
    void waiter();

    mutable std::mutex mutex;
    std::atomic<bool> closing{false};
    bool closed = false;  // guarded by mutex
    std::atomic<bool> cancelled_{false};
    OnConnect on_connect;
    bool datagram_ = true;
    bool listening_ = false;
    // Index 0 holds the socket's own descriptor; 1..slot_count the accepted
    // connections of a TCP server (desc -1: free slot).
    std::unique_ptr<Channel[]> channels;
    unsigned slot_count = 0;
    std::unique_ptr<ip_mreq> membership;
    std::thread waiter_thread;
    std::unique_ptr<sockaddr_storage> peer_;
    socklen_t peer_len = 0;
    std::atomic<std::uint64_t> truncated_{0};
};

}  // namespace util

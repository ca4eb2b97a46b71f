// The tool library's one socket class: IPv4 UDP (unicast and multicast) and TCP.
#include "util/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netdb.h>
#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "util/Log.h"

namespace util {
namespace {

// Opens, uses and closes datagram and TCP sockets. make resolves the addresses and puts the
// descriptor in channels[0]; a listening socket also starts a waiter thread that accepts
// connections into the channels after it. Transfers hold a Use on their channel, and close_channel
// waits for those to finish before it releases the descriptor. Closing has a fixed order: set
// cancelled_, shut the descriptors down to wake blocked calls, wait, close, and join the waiter
// last.
bool InMulticastRange(std::uint32_t host_order) {
    return host_order >= 0xE0000000u && host_order <= 0xEFFFFFFFu;
}

// The port comes back in host byte order; 0 stands for an address family without one here.
std::uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

void CloseDescriptor(int desc) {
    ::shutdown(desc, SHUT_RDWR);
    ::close(desc);
    Log::out(LogInfo, "Socket#{} closed", desc);
}

}  // namespace

// ---- one call in flight ----

// Counts a call on a channel for as long as it runs. The count is raised
// before the cancel flag is read, and close sets the flag before it reads
// the count, so either the call sees the flag or close waits for the call.
class Socket::Use {
public:
    // `inspect`: the call only asks about the descriptor, which a cancelled
    // socket still has until close.
    Use(const Socket& socket, Channel& ch, bool inspect = false) : ch(ch) {
        // Raised even when the call then finds the socket cancelled, because the destructor lowers
        // it in either case.
        ch.busy.fetch_add(1);
        if (inspect || !socket.cancelled_.load()) desc = ch.desc.load();
    }
    ~Use() {
        // fetch_sub returns the count before the subtraction, so 1 means this was the last call
        // and close_channel may be waiting for it.
        if (ch.busy.fetch_sub(1) == 1) ch.busy.notify_all();
    }
    // A copy would lower the count twice for one raise.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Channel& ch;
    int desc = -1;  // -1: cancelled or closed, the call returns 0
};

// ---- creation ----

namespace {

// The two parts of "[//]local[,remote]", each split into host and port.
struct Endpoints {
    std::string local, local_port, remote, remote_port;
};

// "//a:1,b:2" becomes local "a:1" and remote "b:2" before eport splits off the ports.
bool SplitAddress(std::string_view address, Endpoints& e) {
    std::string text(address);
    if (text.rfind("//", 0) == 0) text.erase(0, 2);
    e.local = text;
    if (const auto comma = text.find(','); comma != std::string::npos) {
        e.local = text.substr(0, comma);
        e.remote = text.substr(comma + 1);
    }
    // An absent remote is not an error: both its fields stay empty, which make reads as "do not
    // connect".
    if (!e.remote.empty() && !eport(e.remote, e.remote_port)) return false;
    return eport(e.local, e.local_port);
}

// The group to join when a datagram socket's remote is a multicast address,
// on the local interface when one is named; null for anything else.
std::unique_ptr<ip_mreq> MembershipFor(const addrinfo* remotes, const addrinfo* locals, const std::string& local,
                                       bool datagram) {
    // The first resolved remote alone decides whether this is multicast.
    if (!datagram || remotes->ai_family != AF_INET) return nullptr;
    const auto* group = reinterpret_cast<const sockaddr_in*>(remotes->ai_addr);
    if (!InMulticastRange(ntohl(group->sin_addr.s_addr))) return nullptr;
    auto membership = std::make_unique<ip_mreq>();
    membership->imr_multiaddr = group->sin_addr;
    // INADDR_ANY leaves the choice of interface to the system unless a local address replaces it
    // below.
    membership->imr_interface.s_addr = htonl(INADDR_ANY);
    if (!local.empty()) membership->imr_interface = reinterpret_cast<const sockaddr_in*>(locals->ai_addr)->sin_addr;
    return membership;
}

// Joins the group on `fd`, then binds to it (a receiver) or connects to it
// (a sender). False, with `fd` closed, when a step fails.
bool SetUpMulticast(int& fd, const ip_mreq& membership, const addrinfo* remotes, bool listen) {
    const int one = 1;
    char group_text[INET_ADDRSTRLEN] = "?", if_text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &membership.imr_multiaddr, group_text, sizeof group_text);
    ::inet_ntop(AF_INET, &membership.imr_interface, if_text, sizeof if_text);
    const auto* group = reinterpret_cast<const sockaddr_in*>(remotes->ai_addr);
    Log::out(LogInfo, "Socket#{} milticast if {}, addr {}:{}", fd, if_text, group_text, ntohs(group->sin_port));
    if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0) {
        Sockets::warning("setsockopt/IP_ADD_MEMBERSHIP");
        Socket::close_socket(fd);
        return false;
    }
    Log::out(LogInfo, "Socket#{} milticast IP_ADD_MEMBERSHIP", fd);
    if (listen) {
        // Several receivers of one group may share its port; nothing
        // else gets SO_REUSEADDR, so a unicast port cannot be taken over.
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        // Bound to the group's address and not to the wildcard, so on Linux the socket does not
        // receive datagrams sent to other addresses on the same port.
        at.sin_addr = membership.imr_multiaddr;
        at.sin_port = group->sin_port;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
            Sockets::warning("multicast bind");
            Socket::close_socket(fd);
            return false;
        }
        Log::out(LogInfo, "Socket#{} milticast bind", fd);
        return true;
    }
    // Joining a group does not choose where outgoing datagrams leave; this option does.
    if (::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &membership.imr_interface, sizeof membership.imr_interface) !=
        0) {
        Sockets::warning("setsockopt/IP_MULTICAST_IF");
        Socket::close_socket(fd);
        return false;
    }
    // Connecting a datagram socket sends nothing. It fixes the destination, so that plain send
    // works later.
    if (::connect(fd, remotes->ai_addr, remotes->ai_addrlen) != 0) {
        Sockets::warning("multicast connect");
        Socket::close_socket(fd);
        return false;
    }
    Log::out(LogInfo, "Socket#{} milticast connect", fd);
    return true;
}

// Binds `fd` to `here`, then listens (a TCP server), stays unconnected, or
// connects to the first remote that accepts. False, with `fd` closed, when
// a step fails.
bool SetUpUnicast(int& fd, const addrinfo* here, const addrinfo* remotes, bool datagram, bool listen,
                  bool unconnected) {
    const int one = 1;
    // Failure is only logged, since the option matters just for broadcast destinations.
    if (datagram && ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0)
        Log::out(LogWarning, "Socket#{} failed to set SO_BROADCAST", fd);
    if (::bind(fd, here->ai_addr, here->ai_addrlen) != 0) {
        Socket::close_socket(fd);
        return false;
    }
    if (!datagram && listen) {
        // Listening before make returns: a client started right after
        // must not be refused while the accepting thread starts up.
        if (::listen(fd, 1) != 0) {
            Socket::close_socket(fd);
            return false;
        }
        return true;
    }
    // Such a datagram socket can receive with read_from and answer with write_to, or get its
    // destination later through connect.
    if (unconnected) return true;
    for (const addrinfo* there = remotes; there; there = there->ai_next) {
        if (::connect(fd, there->ai_addr, there->ai_addrlen) == 0) return true;
    }
    Socket::close_socket(fd);
    return false;
}

// The first local address a descriptor can be set up on; -1 when none.
int OpenDescriptor(const addrinfo* locals, const addrinfo* remotes, const ip_mreq* membership, bool datagram,
                   bool listen, bool unconnected) {
    // Each round needs a new descriptor, as a failed set-up has closed the previous one.
    // SOCK_CLOEXEC keeps it from being inherited by programs the process executes.
    for (const addrinfo* here = locals; here; here = here->ai_next) {
        int fd = ::socket(here->ai_family, here->ai_socktype | SOCK_CLOEXEC, here->ai_protocol);
        if (fd < 0) continue;
        if (membership ? SetUpMulticast(fd, *membership, remotes, listen)
                       : SetUpUnicast(fd, here, remotes, datagram, listen, unconnected))
            return fd;
    }
    return -1;
}

}  // namespace

bool Socket::make(std::unique_ptr<Socket>& out, std::string_view address, bool datagram, bool listen,
                  std::uint8_t slot_count, OnConnect on_connect) {
    // Destroying the old socket first releases its port for the new one, and leaves out null on
    // every failure below.
    out.reset();
    Endpoints e;
    if (!SplitAddress(address, e)) return false;

    Sockets::impl().Init();
    AddrList locals = getaddr(e.local, e.local_port, datagram);
    if (!locals) return false;
    AddrList remotes = getaddr(e.remote, e.remote_port, datagram);
    if (!remotes) return false;

    std::unique_ptr<ip_mreq> membership = MembershipFor(remotes.get(), locals.get(), e.local, datagram);
    const bool unconnected = e.remote.empty() && e.remote_port.empty();
    const int desc = OpenDescriptor(locals.get(), remotes.get(), membership.get(), datagram, listen, unconnected);
    if (desc < 0) {
        Log::out(LogInfo, "socket error (bind/connect)");
        return false;
    }

    std::unique_ptr<Socket> socket(new Socket);
    socket->on_connect = std::move(on_connect);
    socket->membership = std::move(membership);
    socket->datagram_ = datagram;
    socket->listening_ = !datagram && listen;
    // Slots exist just for the connections of a listening TCP socket.
    socket->slot_count = socket->listening_ ? slot_count : 0;
    // Index 0 holds the socket's own descriptor and slot n sits at index n + 1, so 3 slots need 4
    // channels.
    socket->channels = std::make_unique<Channel[]>(socket->slot_count + 1);
    socket->channels[0].desc = desc;
    Log::out(LogInfo, "Socket#{} open", desc);
    Socket* made = socket.get();
    // Handed over before the callback or the waiter thread runs, so that on_connect can already
    // find the socket in out.
    out = std::move(socket);
    if (!datagram) {
        if (!made->listening_) {
            if (made->on_connect) made->on_connect(true, 0);
        } else {
            // The raw pointer stays valid for the thread because close, which the destructor
            // calls, joins it.
            made->waiter_thread = std::thread([made] { made->waiter(); });
        }
        // This applies to the whole process: writing to a broken connection then reports an error
        // instead of ending the program.
        std::signal(SIGPIPE, SIG_IGN);
    }
    return true;
}

Socket::~Socket() { close(); }

// ---- reading and writing ----

Socket::Channel* Socket::channel(std::uint8_t slot) const {
    // Without listening there is one channel, and the slot number is ignored.
    if (!listening_) return &channels[0];
    if (slot >= slot_count) return nullptr;
    return &channels[slot + 1u];
}

// Sets the timeout in seconds, skipping the system call when the channel already has that value.
// Zero means wait without limit, and a negative tmo is treated as zero.
void Socket::set_tmo(Channel& ch, int desc, bool send, int tmo) {
    int& applied = send ? ch.send_tmo : ch.recv_tmo;
    if (tmo == applied) return;
    applied = tmo;
    timeval tv{};
    tv.tv_sec = tmo < 0 ? 0 : tmo;
    if (::setsockopt(desc, SOL_SOCKET, send ? SO_SNDTIMEO : SO_RCVTIMEO, &tv, sizeof tv) != 0)
        Sockets::fatal("::setsockopt tmo failed");
}

// Returns 0 for a cancelled or closed socket, the end of a stream, an empty datagram and a dropped
// one, so callers cannot tell these apart by the result. An expired timeout makes the call fail
// with EAGAIN and goes to Sockets::fatal.
int Socket::receive(Channel& ch, void* buffer, unsigned length, int tmo, bool from) {
    Use use(*this, ch);
    if (use.desc < 0) return 0;
    set_tmo(ch, use.desc, false, tmo);
    // On a datagram socket MSG_TRUNC makes the call return the datagram's
    // real length, so a cut one is recognised instead of handed out.
    const int flags = datagram_ ? MSG_TRUNC : 0;
    for (;;) {
        ssize_t got;
        if (from) {
            if (!peer_) peer_ = std::make_unique<sockaddr_storage>();
            // recvfrom overwrites the length with the sender's address size, so it is set to the
            // full room before each call.
            peer_len = sizeof(sockaddr_storage);
            got = ::recvfrom(use.desc, buffer, length, flags, reinterpret_cast<sockaddr*>(peer_.get()), &peer_len);
        } else {
            got = ::recv(use.desc, buffer, length, flags);
        }
        if (got >= 0) {
            // With room for 1316 bytes, a datagram of 1500 makes got 1500 and is dropped whole.
            if (datagram_ && static_cast<std::size_t>(got) > length) {
                truncated_.fetch_add(1);
                Log::out(LogWarning, "Socket#{} dropped a datagram of {} bytes (room for {})", use.desc, got,
                         length);
                return 0;
            }
            return static_cast<int>(got);
        }
        if (errno == EINTR && !cancelled_.load()) continue;
        // shut_all wakes a blocked call by shutting its descriptor down; an error after that is
        // the expected end and not a failure.
        if (cancelled_.load()) return 0;
        Sockets::fatal("socket read error");
    }
}

int Socket::send(Channel& ch, const void* data, unsigned length, int tmo, bool to) {
    Use use(*this, ch);
    if (use.desc < 0) return 0;
    set_tmo(ch, use.desc, true, tmo);
    // A connected datagram socket reports an earlier datagram that nobody
    // took (ICMP port unreachable) on its next send, which then sends
    // nothing. That is no failure of this datagram: it is sent again.
    int refused = 0;
    for (;;) {
        ssize_t sent;
        // write_to answers the sender of the latest read_from. Before there is one, the data goes
        // to the connected destination.
        if (to && peer_)
            sent = ::sendto(use.desc, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(peer_.get()),
                            peer_len);
        else
            sent = ::send(use.desc, data, length, MSG_NOSIGNAL);
        // On a TCP socket this can be less than length; sending the rest is up to the caller.
        if (sent >= 0) return static_cast<int>(sent);
        if (errno == EINTR && !cancelled_.load()) continue;
        // The retry happens once per call; a second refusal falls through to the error below.
        if (datagram_ && errno == ECONNREFUSED && refused++ == 0) continue;
        if (cancelled_.load()) return 0;
        Sockets::fatal("socket write error");
    }
}

int Socket::read(std::uint8_t slot, void* buffer, unsigned length, int tmo) {
    Channel* ch = channel(slot);
    return ch ? receive(*ch, buffer, length, tmo, false) : 0;
}

int Socket::write(std::uint8_t slot, const void* data, unsigned length, int tmo) {
    Channel* ch = channel(slot);
    return ch ? send(*ch, data, length, tmo, false) : 0;
}

// Uses channels[0] directly and records the sender in peer_, of which the socket has one, so the
// next read_from replaces it.
int Socket::read_from(void* buffer, unsigned length, int tmo) {
    return receive(channels[0], buffer, length, tmo, true);
}

int Socket::write_to(const void* data, unsigned length, int tmo) {
    return send(channels[0], data, length, tmo, true);
}

// Takes what has already arrived and never waits. 0 covers nothing there, an error, the end of a
// stream and a closed socket. Unlike receive, it passes over an oversized datagram and tries the
// next one.
int Socket::readN(std::uint8_t slot, void* buffer, unsigned length) {
    Channel* ch = channel(slot);
    if (!ch) return 0;
    Use use(*this, *ch);
    if (use.desc < 0) return 0;
    for (;;) {
        const ssize_t got = ::recv(use.desc, buffer, length, MSG_DONTWAIT | (datagram_ ? MSG_TRUNC : 0));
        if (got < 0) return 0;
        if (!datagram_ || static_cast<std::size_t>(got) <= length) return static_cast<int>(got);
        truncated_.fetch_add(1);
        Log::out(LogWarning, "Socket#{} dropped a datagram of {} bytes (room for {})", use.desc, got, length);
    }
}

// Empties the receive queue and returns the number of reads that took. A datagram counts once
// whatever its size, as the excess is cut off; 1300 waiting bytes of a stream count as 3 (512 +
// 512 + 276).
unsigned Socket::discard() {
    Use use(*this, channels[0]);
    if (use.desc < 0) return 0;
    unsigned count = 0;
    char scratch[512];
    // An empty datagram is something taken; an empty read of a stream is its end.
    for (ssize_t got; (got = ::recv(use.desc, scratch, sizeof scratch, MSG_DONTWAIT)) > 0 || (got == 0 && datagram_);)
        ++count;
    return count;
}

// ---- helpers ----

bool Socket::multicast(std::string_view text) {
    // Without a colon, find gives npos and the whole text is the host.
    const std::string host(text.substr(0, text.find(':')));
    in_addr address{};
    // Only a dotted IPv4 address gets past this; a host name gives false, with no lookup made.
    if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    return InMulticastRange(ntohl(address.s_addr));
}

bool Socket::connect(const std::string& host, const std::string& port) {
    AddrList list = getaddr(host, port, datagram_);
    if (!list) return false;
    // Taken after the name lookup, so a slow lookup does not hold up close.
    Use use(*this, channels[0]);
    if (use.desc < 0) return false;
    for (const addrinfo* there = list.get(); there; there = there->ai_next)
        if (::connect(use.desc, there->ai_addr, there->ai_addrlen) == 0) return true;
    return false;
}

bool Socket::set_readvbuff(int size) {
    Use use(*this, channels[0]);
    int before = 0, after = 0;
    socklen_t len = sizeof before;
    ::getsockopt(use.desc, SOL_SOCKET, SO_RCVBUF, &before, &len);
    ::setsockopt(use.desc, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    // getsockopt changes len, so it is set again before the second query.
    len = sizeof after;
    ::getsockopt(use.desc, SOL_SOCKET, SO_RCVBUF, &after, &len);
    // Linux doubles the requested size and caps it at a system limit, so the value read back can
    // differ from the request.
    Log::out(LogInfo, "set_readvbuff request {} ({} -> {})", size, before, after);
    return true;
}

// After binding to port 0 this tells the port the system chose.
std::uint16_t Socket::get_port_own(int desc) {
    sockaddr_storage address{};
    socklen_t len = sizeof address;
    if (desc < 0 || ::getsockname(desc, reinterpret_cast<sockaddr*>(&address), &len) != 0) return 0;
    return PortOf(address);
}

std::string Socket::get_name_own(int desc) {
    sockaddr_storage address{};
    socklen_t len = sizeof address;
    if (desc < 0 || ::getsockname(desc, reinterpret_cast<sockaddr*>(&address), &len) != 0) return "?";
    return name_it(address);
}

std::uint16_t Socket::port_own(std::uint8_t slot) const {
    Channel* ch = channel(slot);
    if (!ch) return 0;
    // The third argument marks an inspection, so a cancelled socket still gives its port until
    // close.
    Use use(*this, *ch, true);
    return get_port_own(use.desc);
}

std::string Socket::name_own(std::uint8_t slot) const {
    Channel* ch = channel(slot);
    if (!ch) return "?";
    Use use(*this, *ch, true);
    return get_name_own(use.desc);
}

std::string Socket::name_peer(std::uint8_t slot) const {
    Channel* ch = channel(slot);
    if (!ch) return "?";
    Use use(*this, *ch, true);
    sockaddr_storage address{};
    socklen_t len = sizeof address;
    // An unconnected socket has no peer, so getpeername fails and the name is "?".
    if (use.desc < 0 || ::getpeername(use.desc, reinterpret_cast<sockaddr*>(&address), &len) != 0) return "?";
    return name_it(address);
}

std::uint16_t Socket::port_peer() const { return peer_ ? PortOf(*peer_) : 0; }

std::string Socket::addr_peer() const { return peer_ ? name_it(*peer_) : "?"; }

// ---- ending ----

void Socket::close_socket(int& desc) {
    if (desc == -1) return;
    CloseDescriptor(desc);
    desc = -1;
}

// Stops traffic without releasing the descriptors. The flag is set first, so that a call woken by
// the shutdown sees it and returns 0 instead of reporting an error.
void Socket::shut_all() {
    cancelled_.store(true);
    for (unsigned i = 0; i <= slot_count; ++i) {
        const int desc = channels[i].desc.load();
        if (desc >= 0) ::shutdown(desc, SHUT_RDWR);
    }
}

void Socket::close_channel(Channel& ch) {
    ::shutdown(ch.desc.load(), SHUT_RDWR);
    // wait returns when the count changes, for example from 3 to 2, so it is read again until it
    // reaches 0.
    for (int busy = ch.busy.load(); busy != 0; busy = ch.busy.load()) ch.busy.wait(busy);
    // Taken away only after the calls have ended: once closed, the number can be given to another
    // descriptor, which a late call would then use.
    const int desc = ch.desc.exchange(-1);
    if (desc >= 0) CloseDescriptor(desc);
}

void Socket::cancel() {
    std::lock_guard lock(mutex);
    cancel_internal();
}

void Socket::cancel_internal() { shut_all(); }

// Ends one client's connection and frees its slot for the waiter to fill again. Empty slots and
// sockets that do not listen are left alone.
void Socket::reset(std::uint8_t slot) {
    std::lock_guard lock(mutex);
    if (!listening_ || slot >= slot_count) return;
    Channel& ch = channels[slot + 1u];
    if (ch.desc.load() < 0) return;
    close_channel(ch);
    // The callback runs while mutex is held.
    if (on_connect) on_connect(false, slot);
}

void Socket::close() {
    {
        std::lock_guard lock(mutex);
        // Makes a repeated close do nothing, such as the destructor's after an explicit one.
        if (closed) return;
        closed = true;
        // Tells the waiter that a failing accept is now expected and not worth an error line.
        closing.store(true);
        if (membership) {
            // Leaving the group needs the descriptor, so it comes before the channels are closed.
            const int desc = channels[0].desc.load();
            if (desc >= 0) {
                ::setsockopt(desc, IPPROTO_IP, IP_DROP_MEMBERSHIP, membership.get(), sizeof *membership);
                Log::out(LogInfo, "Socket#{} milticast IP_DROP_MEMBERSHIP", desc);
            }
            membership.reset();
        }
        if (on_connect) {
            // Moved out so that the waiter finds no callback from here on. The disconnect calls
            // come before shut_all, while the descriptors are still open.
            OnConnect told = std::move(on_connect);
            // A moved-from object has no promised state, so it is emptied explicitly.
            on_connect = nullptr;
            if (listening_) {
                for (unsigned i = 0; i < slot_count; ++i)
                    if (channels[i + 1].desc.load() >= 0) told(false, static_cast<std::uint8_t>(i));
            } else {
                told(false, 0);
            }
        }
        shut_all();
        for (unsigned i = 0; i <= slot_count; ++i) close_channel(channels[i]);
    }
    // Joined after mutex is released: the waiter takes the same lock for an accepted connection,
    // and waiting for it under the lock could block both threads for good.
    if (waiter_thread.joinable()) waiter_thread.join();
}

// Accepts connections until the socket is cancelled or a call fails. A blocked accept4 is ended by
// the shutdown in shut_all.
void Socket::waiter() {
    Log::out(LogDebug, "socket waiter started");
    for (;;) {
        int accepted;
        {
            // The Use ends with this block, before the new connection is handled, so close_channel
            // need not wait for the callback below.
            Use use(*this, channels[0]);
            if (use.desc < 0) break;
            if (::listen(use.desc, 1) != 0) {
                if (!closing.load()) Log::out(LogError, "Socket#{} ::listen failed", use.desc);
                break;
            }
            if (closing.load()) break;
            accepted = ::accept4(use.desc, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0) {
                if (errno == EINTR) continue;
                if (!closing.load()) Log::out(LogError, "Socket#{} ::accept failed", use.desc);
                break;
            }
        }
        Log::out(LogDebug, "Socket#{} ::accept succeeded ", accepted);
        int slot = -1;
        OnConnect told;
        {
            std::lock_guard lock(mutex);
            // Copied under the lock and called after it is released, since close may empty
            // on_connect in between.
            told = on_connect;
            // A socket cancelled meanwhile takes no new connection: close
            // has already walked the slots and would never see it.
            if (!cancelled_.load()) {
                // The lowest free slot is taken. With none free, slot stays -1 and the connection
                // is closed below.
                for (unsigned i = 0; i < slot_count; ++i) {
                    if (channels[i + 1].desc.load() < 0) {
                        channels[i + 1].desc.store(accepted);
                        // A new descriptor has no timeouts. If the slot's previous client had left
                        // 5 here, set_tmo would skip a request for 5 and the new one would wait
                        // without limit.
                        channels[i + 1].send_tmo = channels[i + 1].recv_tmo = 0;
                        slot = static_cast<int>(i);
                        break;
                    }
                }
            }
        }
        if (slot >= 0) {
            if (told) told(true, static_cast<std::uint8_t>(slot));
            Log::out(LogDebug, "Socket connect succeeded");
        } else {
            CloseDescriptor(accepted);
            Log::out(LogInfo, "Socket connect rejected");
        }
    }
    Log::out(LogDebug, "socket waiter finished");
}

}  // namespace util

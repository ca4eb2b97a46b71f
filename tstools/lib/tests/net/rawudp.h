// Test helper: a plain POSIX UDP socket on the loopback, the peer of our endpoints.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tstest {

// Opens one IPv4 datagram socket in the constructor, binds it to the loopback and keeps it until
// destruction. SendTo and Receive share that descriptor, so a peer that answers the sender's
// address reaches the same object, and Port gives the number to hand to that peer. Setup and
// sending report failure by throwing, while Receive returns an empty optional.
class RawUdp {
public:
    // Bound to 127.0.0.1:port (0: any free port).
    explicit RawUdp(std::uint16_t port = 0) : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) throw std::runtime_error("socket");
        sockaddr_in a = Loopback(port);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
    }
    ~RawUdp() { ::close(fd_); }
    // A copy would hold the same descriptor and close it a second time.
    RawUdp(const RawUdp&) = delete;
    RawUdp& operator=(const RawUdp&) = delete;

    std::uint16_t Port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }

    void SendTo(std::uint16_t port, const std::vector<unsigned char>& bytes) const {
        sockaddr_in a = Loopback(port);
        if (::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) !=
            static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("sendto");
    }

    // One datagram, or nothing within the bound.
    std::optional<std::vector<unsigned char>> Receive(std::chrono::milliseconds bound) const {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(bound.count())) != 1) return std::nullopt;
        // Larger than any UDP payload over IPv4 (65507 bytes), so recv never cuts a datagram
        // short.
        std::vector<unsigned char> buffer(70000);
        const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
        if (n < 0) return std::nullopt;
        // An empty datagram gives n = 0 and so an engaged optional holding an empty vector,
        // distinct from the nullopt of a timeout.
        buffer.resize(static_cast<size_t>(n));
        return buffer;
    }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    int fd_;
};

}  // namespace tstest

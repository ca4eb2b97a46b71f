// A UDP receiver on the loopback for tests.
#include "qvtest/udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

UdpListener::UdpListener(int port) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The descriptor stays open when bind fails; the destructor closes it either way.
    m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

UdpListener::~UdpListener() {
    if (m_fd >= 0) ::close(m_fd);
}

std::vector<std::uint8_t> UdpListener::Receive(int boundMs) {
    pollfd p{m_fd, POLLIN, 0};
    // A timeout (0) and an error (-1) both give an empty vector.
    if (::poll(&p, 1, boundMs) != 1) return {};
    std::vector<std::uint8_t> d(2048);
    // A datagram longer than 2048 bytes is cut to that length and the rest is lost.
    ssize_t n = ::recv(m_fd, d.data(), d.size(), 0);
    d.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return d;
}

void UdpListener::Drain() {
    // A bound of 0 makes poll return at once.
    while (!Receive(0).empty()) {
    }
}

}  // namespace qvtest

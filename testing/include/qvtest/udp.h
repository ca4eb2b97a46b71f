// A UDP receiver on the loopback for tests that listen to what a program sends.
#pragma once

#include <cstdint>
#include <vector>

namespace qvtest {

// Bound to 127.0.0.1:port from construction to destruction.
class UdpListener {
public:
    explicit UdpListener(int port);
    ~UdpListener();
    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    // False when the port could not be bound (taken, or no socket).
    bool Bound() const { return m_bound; }
    // One datagram (up to 2048 bytes), or empty when none came within the bound.
    std::vector<std::uint8_t> Receive(int boundMs);
    // Throws away every datagram already queued.
    void Drain();

private:
    int m_fd = -1;
    bool m_bound = false;
};

}  // namespace qvtest

// Sockets: address forms, UDP unicast and multicast, time-outs, cancel, TCP slots.
#include "util/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

using util::Socket;

std::unique_ptr<Socket> Make(const std::string& address, bool datagram = true, bool listen = false) {
    std::unique_ptr<Socket> s;
    Socket::make(s, address, datagram, listen);
    return s;
}

TEST(Socket, UnicastDatagramReachesTheBoundPort) {
    auto rx = Make("127.0.0.1:0");
    ASSERT_TRUE(rx);
    const auto port = rx->port_own(0);
    ASSERT_NE(port, 0);
    auto tx = Make("," + std::string("127.0.0.1:") + std::to_string(port));
    ASSERT_TRUE(tx);
    const char hello[] = "hello";
    EXPECT_EQ(tx->write(0, hello, 5, 1), 5);
    char got[16] = {};
    EXPECT_EQ(rx->read_from(got, sizeof got, 2), 5);
    EXPECT_EQ(std::string(got, 5), "hello");
    EXPECT_EQ(rx->addr_peer(), "127.0.0.1");
    EXPECT_EQ(rx->port_peer(), tx->port_own(0));
}

}  // namespace

namespace {

TEST(Socket, MulticastSenderReachesAJoinedReceiver) {
    auto rx = Make("127.0.0.1,239.1.2.3:5000", true, true);
    ASSERT_TRUE(rx);
    auto tx = Make("127.0.0.1,239.1.2.3:5000", true, false);
    ASSERT_TRUE(tx);
    const char hello[] = "group";
    EXPECT_EQ(tx->write(0, hello, 5, 1), 5);
    char got[16] = {};
    EXPECT_EQ(rx->read(0, got, sizeof got, 2), 5);
    EXPECT_EQ(std::string(got, 5), "group");
}

}  // namespace

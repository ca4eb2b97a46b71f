// Sockets on a private loopback: address forms, UDP unicast and multicast,
// time-outs, cancel, truncation, refused peers and TCP slots.
#include "util/Socket.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <qvtest/process.h>

#include "../loglines.h"

namespace {

using util::Socket;
using namespace std::chrono_literals;

// Makes a socket and checks that the returned flag and the pointer agree. On failure the result is
// null, so a caller should test it before use.
std::unique_ptr<Socket> Make(const std::string& address, bool datagram = true, bool listen = false,
                             std::uint8_t slots = 0, Socket::OnConnect on_connect = {}) {
    std::unique_ptr<Socket> s;
    const bool made = Socket::make(s, address, datagram, listen, slots, std::move(on_connect));
    EXPECT_EQ(made, s != nullptr);
    return s;
}

// The part before the comma is the socket's own address. Left empty, the system picks the port,
// and the socket is connected to the given port on the loopback.
std::string To(std::uint16_t port) { return ",127.0.0.1:" + std::to_string(port); }

// Counts directory entries, so ".", ".." and the descriptor opened for the listing itself are
// included. Just the difference between two calls means anything.
int OpenDescriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++n;
        closedir(dir);
    }
    return n;
}

TEST(Socket, AddressForms) {
    struct Form {
        const char* address;
        const char* own;   // name_own
        int port;          // port_own; -1: any the system picked
        const char* peer;  // name_peer
    };
    const Form kForms[] = {
        {"127.0.0.1:4000", "127.0.0.1", 4000, "?"},
        {"//127.0.0.1:4001", "127.0.0.1", 4001, "?"},  // the "//" of a URL address
        {"", "0.0.0.0", -1, "?"},                      // any address, unconnected
        {":4002", "0.0.0.0", 4002, "?"},
        {"[127.0.0.1]:4003", "127.0.0.1", 4003, "?"},
        {",127.0.0.1:3000", "127.0.0.1", -1, "127.0.0.1"},  // bound to any, then connected
        {"127.0.0.1,127.0.0.1:3000", "127.0.0.1", -1, "127.0.0.1"},
    };
    for (const auto& f : kForms) {
        auto s = Make(f.address);
        ASSERT_TRUE(s) << f.address;
        EXPECT_EQ(s->name_own(0), f.own) << f.address;
        if (f.port >= 0)
            EXPECT_EQ(s->port_own(0), f.port) << f.address;
        else
            EXPECT_NE(s->port_own(0), 0) << f.address;
        EXPECT_EQ(s->name_peer(0), f.peer) << f.address;
        // name_peer is the address the socket was connected to, while addr_peer and port_peer
        // describe the sender of the last datagram taken by read_from. Nothing has been received
        // here, so they are still "?" and 0.
        EXPECT_EQ(s->addr_peer(), "?");
        EXPECT_EQ(s->port_peer(), 0);
    }
    // An unclosed bracket, text after a closing bracket, a name under the reserved .invalid domain
    // and a port above 65535. Each must leave the pointer null as well as return false.
    for (const char* bad : {"[127.0.0.1", "127.0.0.1,[x]y", "no.such.host.invalid:1", "127.0.0.1:99999"}) {
        std::unique_ptr<Socket> s;
        EXPECT_FALSE(Socket::make(s, bad, true, false)) << bad;
        EXPECT_FALSE(s) << bad;
    }
}

TEST(Socket, UnicastPortCannotBeTakenTwice) {
    // Only multicast receivers share a port; a second unicast bind fails.
    auto first = Make("127.0.0.1:4100");
    ASSERT_TRUE(first);
    std::unique_ptr<Socket> second;
    EXPECT_FALSE(Socket::make(second, "127.0.0.1:4100", true, false));
    // An address left out means every local address, which includes the one already bound, so this
    // clashes too.
    EXPECT_FALSE(Socket::make(second, ":4100", true, false));
}

TEST(Socket, DatagramsKeepTheirBoundariesAndSender) {
    // Port 0 lets the system choose a free port; port_own then tells the sender where to go.
    auto rx = Make("127.0.0.1:0");
    ASSERT_TRUE(rx);
    auto tx = Make(To(rx->port_own(0)));
    ASSERT_TRUE(tx);
    const std::string sizes[] = {std::string(1, 'a'), std::string(188, 'b'), std::string(1316, 'c')};
    // All three are queued before the first read, so a receiver that merged or split datagrams
    // would return other lengths than 1, 188 and 1316.
    for (const auto& d : sizes) ASSERT_EQ(tx->write(0, d.data(), d.size(), 1), static_cast<int>(d.size()));
    for (const auto& d : sizes) {
        char got[2000];
        ASSERT_EQ(rx->read_from(got, sizeof got, 2), static_cast<int>(d.size()));
        EXPECT_EQ(std::string(got, d.size()), d);
        EXPECT_EQ(rx->addr_peer(), "127.0.0.1");
        EXPECT_EQ(rx->port_peer(), tx->port_own(0));
    }
    // The answer goes back to the stored peer.
    ASSERT_EQ(rx->write_to("ok", 2, 1), 2);
    char got[8];
    // tx is connected to rx, so the plain read accepts this answer from it.
    EXPECT_EQ(tx->read(0, got, sizeof got, 2), 2);
}

TEST(Socket, LongDatagramIsDroppedNotCut) {
    tstest::LogLines log;
    auto rx = Make("127.0.0.1:0");
    auto tx = Make(To(rx->port_own(0)));
    const std::string big(5000, 'x'), small(100, 'y');
    tx->write(0, big.data(), big.size(), 1);
    tx->write(0, small.data(), small.size(), 1);
    char got[4096];
    // 5000 bytes do not fit into 4096. The result is 0, the same as after a cancel, so cancelled()
    // and truncated() are checked next to tell the two apart.
    EXPECT_EQ(rx->read_from(got, sizeof got, 2), 0);
    EXPECT_FALSE(rx->cancelled());
    EXPECT_EQ(rx->truncated(), 1u);
    EXPECT_EQ(log.Count("dropped a datagram of 5000 bytes (room for 4096)"), 1u);
    EXPECT_EQ(rx->read_from(got, sizeof got, 2), 100);

    // readN passes over a long one to the next that fits.
    tx->write(0, big.data(), big.size(), 1);
    tx->write(0, small.data(), small.size(), 1);
    // readN returns 0 while nothing is there, hence the polling. It must step over the long
    // datagram within a call, and truncated() goes on counting from the earlier drop.
    ASSERT_TRUE(qvtest::WaitFor([&] { return rx->readN(0, got, sizeof got) == 100; }, 2s));
    EXPECT_EQ(rx->truncated(), 2u);
}

TEST(Socket, ReadTimesOutWithTheSystemText) {
    auto rx = Make("127.0.0.1:0");
    const auto start = std::chrono::steady_clock::now();
    char got[8];
    try {
        // The last argument is the time-out in seconds. When it runs out the read throws, where a
        // cancelled read returns 0.
        rx->read(0, got, sizeof got, 1);
        FAIL() << "no time-out";
    } catch (const Socket::Error& e) {
        EXPECT_EQ(std::string(e.what()), std::strerror(EAGAIN));
    }
    // A little under the full second, to leave room for timer granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    EXPECT_EQ(util::Sockets::impl().last().what, "socket read error");
    rx->cancel();
    // After cancel the same call returns 0 at once instead of timing out with an exception.
    EXPECT_EQ(rx->read(0, got, sizeof got, 1), 0);
    EXPECT_EQ(rx->write(0, got, 1, 1), 0);
}

TEST(Socket, ReadNAndDiscardNeverWait) {
    auto rx = Make("127.0.0.1:0");
    auto tx = Make(To(rx->port_own(0)));
    char got[8];
    EXPECT_EQ(rx->readN(0, got, sizeof got), 0);
    EXPECT_EQ(rx->discard(), 0u);
    for (int i = 0; i < 3; ++i) tx->write(0, "abc", 3, 1);
    tx->write(0, "", 0, 1);
    // discard does not wait either, so it is polled. Once it has removed something the queue must
    // be empty, the zero-length datagram included.
    ASSERT_TRUE(qvtest::WaitFor([&] { return rx->discard() > 0; }, 2s));
    EXPECT_EQ(rx->readN(0, got, sizeof got), 0);
}

TEST(Socket, CancelWakesABlockedReaderAndClosesNothingUnderIt) {
    // Both ways of reading have to wake up on cancel.
    for (bool from : {false, true}) {
        auto rx = Make("127.0.0.1:0");
        // Taken while the socket is open, so cancel must leave the number unchanged and close must
        // lower it by exactly one.
        const int before = OpenDescriptors();
        auto reader = std::async(std::launch::async, [&] {
            char got[8];
            return from ? rx->read_from(got, sizeof got, 0) : rx->read(0, got, sizeof got, 0);
        });
        // Gives the reader time to get into its blocking call before the cancel.
        std::this_thread::sleep_for(50ms);
        rx->cancel();
        ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(reader.get(), 0);
        EXPECT_TRUE(rx->cancelled());
        // The descriptor stays allocated until close, so its number cannot
        // go to another socket while a reader may still hold it.
        EXPECT_EQ(OpenDescriptors(), before);
        rx->close();
        EXPECT_EQ(OpenDescriptors(), before - 1);
        // Closing a second time must do nothing.
        rx->close();
    }
}

TEST(Socket, CloseFromAnotherThreadEndsABlockedReader) {
    auto rx = Make("127.0.0.1:0");
    auto reader = std::async(std::launch::async, [&] {
        char got[8];
        return rx->read(0, got, sizeof got, 0);
    });
    std::this_thread::sleep_for(20ms);
    // No cancel comes first: close alone has to wake the reader and make it return 0.
    rx->close();
    ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(reader.get(), 0);
    char got[8];
    EXPECT_EQ(rx->read(0, got, sizeof got, 0), 0);  // a closed socket reads nothing
}

TEST(Socket, RefusedPeerDoesNotFailTheSender) {
    // Nobody listens: each datagram draws a port-unreachable that the next
    // send would report. A sender to a silent local port must keep going.
    std::uint16_t port;
    {
        // Borrows a free port. The socket is destroyed at the end of the block, so nobody is
        // listening there when tx sends.
        auto probe = Make("127.0.0.1:0");
        port = probe->port_own(0);
    }
    auto tx = Make(To(port));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tx->write(0, "x", 1, 1), 1) << i;
        // Leaves time for the refusal to come back, so that the next write is the one that meets
        // the pending error.
        std::this_thread::sleep_for(5ms);
    }
}

TEST(Socket, MulticastSendAndReceive) {
    // With listen set, the first part names the local interface and the second the group to join.
    // Without it, as for tx below, the group becomes the peer.
    auto rx = Make("127.0.0.1,239.1.2.3:5000", true, true);
    ASSERT_TRUE(rx);
    EXPECT_EQ(rx->name_own(0), "239.1.2.3");  // bound to the group itself
    EXPECT_EQ(rx->port_own(0), 5000);
    auto rx2 = Make("127.0.0.1,239.1.2.3:5000", true, true);  // receivers share the port
    ASSERT_TRUE(rx2);
    auto tx = Make("127.0.0.1,239.1.2.3:5000", true, false);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->name_peer(0), "239.1.2.3");
    EXPECT_EQ(tx->write(0, "group", 5, 1), 5);
    // One send must reach both receivers, each with its own copy.
    for (auto* s : {rx.get(), rx2.get()}) {
        char got[16] = {};
        EXPECT_EQ(s->read(0, got, sizeof got, 2), 5);
        EXPECT_EQ(std::string(got, 5), "group");
    }
    // The same remote part for TCP is no multicast.
    std::unique_ptr<Socket> tcp;
    tstest::LogLines log;
    // The result is dropped because it does not matter whether this connects; the check is on the
    // log.
    Socket::make(tcp, "127.0.0.1,239.1.2.3:5000", false, false);
    EXPECT_EQ(log.Count("milticast"), 0u);
}

TEST(Socket, TcpServerFillsSlotsAndRejectsTheRest) {
    // The mutex, the events and the callback are declared before the server, so they outlive it
    // and may be used until it is gone. The lock is needed because connections can be reported
    // while the test is reading the list.
    std::mutex mutex;
    std::vector<std::pair<bool, int>> events;
    auto record = [&](bool connected, std::uint8_t slot) {
        std::lock_guard lock(mutex);
        events.emplace_back(connected, slot);
    };
    auto count = [&] {
        std::lock_guard lock(mutex);
        return events.size();
    };
    tstest::LogLines log;
    auto server = Make("127.0.0.1:4200", false, true, 1, record);
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->listening());

    bool told = false;
    // `told` needs no lock, since the client's callback has run by the time make returns.
    auto client = Make("127.0.0.1,127.0.0.1:4200", false, false, 0, [&](bool c, std::uint8_t) { told = c; });
    ASSERT_TRUE(client);
    EXPECT_TRUE(told);  // before make returned
    // A client's connect can finish before the server has assigned it a slot, so the server's
    // event has to be waited for.
    ASSERT_TRUE(qvtest::WaitFor([&] { return count() == 1; }, 5s));
    EXPECT_EQ(client->write(0, "ping", 4, 1), 4);
    char got[8];
    EXPECT_EQ(server->read(0, got, sizeof got, 2), 4);
    EXPECT_EQ(server->write(0, "pong", 4, 1), 4);
    EXPECT_EQ(client->read(0, got, sizeof got, 2), 4);
    // With one slot the valid index is 0. A read from slot 1 returns 0 straight away and does not
    // throw.
    EXPECT_EQ(server->read(1, got, sizeof got, 1), 0);  // no such slot

    // The connect itself succeeds although the slot is taken. The server then closes the
    // connection, which the client sees as a read of 0.
    auto extra = Make("127.0.0.1,127.0.0.1:4200", false, false);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->read(0, got, sizeof got, 5), 0);  // closed by the server
    EXPECT_TRUE(qvtest::WaitFor([&] { return log.Has(4, "Socket connect rejected"); }, 5s));

    // Ends the connection in slot 0 and frees the slot: the client reads 0, and the next one can
    // take its place. That makes three events: connected, disconnected, connected.
    server->reset(0);
    EXPECT_EQ(client->read(0, got, sizeof got, 5), 0);
    auto again = Make("127.0.0.1,127.0.0.1:4200", false, false);
    ASSERT_TRUE(qvtest::WaitFor([&] { return count() == 3; }, 5s));
    server->close();
    // Taken after close, because close reports the last disconnect through `record`, which needs
    // the same mutex. The comparison follows without waiting, so that event must be in the list
    // when close returns.
    std::lock_guard lock(mutex);
    const std::vector<std::pair<bool, int>> expected = {{true, 0}, {false, 0}, {true, 0}, {false, 0}};
    EXPECT_EQ(events, expected);
}

TEST(Socket, TcpServerWithoutSlotsClosesEveryConnection) {
    tstest::LogLines log;
    // With 0 slots the server still accepts, but has nowhere to put a connection, so even the
    // first client is turned away.
    auto server = Make("127.0.0.1:4300", false, true, 0);
    auto client = Make("127.0.0.1,127.0.0.1:4300", false, false);
    ASSERT_TRUE(client);
    char got[8];
    EXPECT_EQ(client->read(0, got, sizeof got, 5), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return log.Has(4, "Socket connect rejected"); }, 5s));
}

}  // namespace

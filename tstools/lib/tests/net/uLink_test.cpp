// The datagram link: opening rules, whole datagrams, break, answers.
#include "util/uLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "util/Panic.h"
#include "../loglines.h"

namespace {

using namespace std::chrono_literals;

// Runs links against each other over the loopback. Servers open port 0 and tests read the port
// really taken with PortOwn, which goes into the client's URL after the comma, where the peer
// stands. A receiving buffer offers its reserved capacity, not its size, as the room for a
// datagram, so tests call reserve before a Recv that should succeed.
util::VBuff Bytes(const std::string& text) { return util::VBuff(text.begin(), text.end()); }

TEST(uLink, OpenRules) {
    tstest::LogLines log;
    util::uLink link;
    EXPECT_FALSE(link.Open("tcp:127.0.0.1:0"));
    EXPECT_TRUE(log.Has(2, "invalid URL scheme <tcp>"));
    EXPECT_FALSE(link.IsOpen());
    ASSERT_TRUE(link.Open("127.0.0.1"));  // no scheme is udp (and no port, any)
    // Opening an open link panics instead of returning false as a bad URL does; Close makes the
    // next Open possible.
    EXPECT_THROW(link.Open("udp:127.0.0.1:0"), util::Panic);
    link.Close();
    EXPECT_TRUE(link.Open("udp:127.0.0.1:0?ignored=1"));
    EXPECT_EQ(link.AddrOwn(), "127.0.0.1");
    EXPECT_NE(link.PortOwn(), 0);
}

TEST(uLink, ClientAndServerExchangeWholeDatagrams) {
    util::uLink server, client;
    ASSERT_TRUE(server.Open("udp:127.0.0.1:0"));
    ASSERT_TRUE(client.Open("udp:,127.0.0.1:" + std::to_string(server.PortOwn())));
    ASSERT_TRUE(client.Send(Bytes("request")));
    util::VBuff buffer;
    buffer.reserve(64);
    ASSERT_TRUE(server.Recv(buffer, 2));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "request");
    EXPECT_EQ(server.AddrPeer(), "127.0.0.1");
    EXPECT_EQ(server.PortPeer(), client.PortOwn());
    ASSERT_TRUE(server.SendAnswer(Bytes("answer")));
    // clear drops the bytes but keeps the capacity, so the second Recv again has 64 bytes of room.
    buffer.clear();
    ASSERT_TRUE(client.Recv(buffer, 2));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "answer");
    EXPECT_EQ(buffer.capacity(), 64u);  // what the caller reserved stays
}

TEST(uLink, DatagramsThatCannotBeTakenWhole) {
    util::uLink server, client;
    ASSERT_TRUE(server.Open("udp:127.0.0.1:0"));
    ASSERT_TRUE(client.Open("udp:,127.0.0.1:" + std::to_string(server.PortOwn())));
    util::VBuff buffer;
    EXPECT_FALSE(server.Recv(buffer, 1));  // no room at all: false at once

    buffer.reserve(16);
    // With 16 bytes of room, the 17-byte and the empty datagram each use up one Recv that returns
    // false. The third Recv then gets "fits", which shows that a rejected datagram is removed from
    // the queue.
    client.Send(Bytes(std::string(17, 'x')));  // one byte too long
    client.Send(util::VBuff());                // empty
    client.Send(Bytes("fits"));
    EXPECT_FALSE(server.Recv(buffer, 2));
    EXPECT_FALSE(server.Recv(buffer, 2));
    ASSERT_TRUE(server.Recv(buffer, 2));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "fits");
}

TEST(uLink, BreakEndsAWaitingRecv) {
    util::uLink link;
    ASSERT_TRUE(link.Open("udp:127.0.0.1:0"));
    auto waiting = std::async(std::launch::async, [&] {
        util::VBuff buffer;
        buffer.reserve(16);
        return link.Recv(buffer, 0);
    });
    // Gives the other thread time to enter Recv before the break.
    std::this_thread::sleep_for(30ms);
    link.Break();
    ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    // No peer was ever heard here, yet a broken link returns false; on an unbroken link the same
    // call throws, as AnswerWithoutPeerFails checks.
    EXPECT_FALSE(link.SendAnswer(Bytes("x")));
    link.Close();
    EXPECT_FALSE(link.Send(Bytes("x")));
}

TEST(uLink, AnswerWithoutPeerFails) {
    util::uLink link;
    ASSERT_TRUE(link.Open("udp:127.0.0.1:0"));
    EXPECT_THROW(link.SendAnswer(Bytes("x")), util::Socket::Error);
}

TEST(uLink, DrainDropsWhatIsQueued) {
    util::uLink server, client;
    ASSERT_TRUE(server.Open("udp:127.0.0.1:0"));
    ASSERT_TRUE(client.Open("udp:,127.0.0.1:" + std::to_string(server.PortOwn())));
    for (int i = 0; i < 3; ++i) client.Send(Bytes("old"));
    std::this_thread::sleep_for(20ms);
    // The count is in datagrams, not bytes: three sends of "old" give 3.
    EXPECT_EQ(server.Drain(), 3u);
    client.Send(Bytes("new"));
    util::VBuff buffer;
    buffer.reserve(16);
    ASSERT_TRUE(server.Recv(buffer, 2));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "new");
}

}  // namespace

// UDP stream endpoints on the loopback against a plain socket: datagram sizes, stray datagrams, cancel, stamps.
#include "util/io/Input.h"
#include "util/io/Output.h"

#include "../../src/InputUDP.h"
#include "../heard.h"
#include "rawudp.h"

#include <gtest/gtest.h>
#include <qvtest/process.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using util::io::Input;
using util::io::Output;
using Bytes = std::vector<unsigned char>;

template <class End>
struct Made {
    std::string text;
    util::URL url;
    std::unique_ptr<End> end;

    explicit Made(std::string t, util::PreciseClock* clock = nullptr) : text(std::move(t)) {
        url.Parse(text);
        end = End::Make(&url, nullptr, clock);
    }
};

Bytes Packet(unsigned n) {
    Bytes p(188);
    for (unsigned i = 0; i < 188; ++i) p[i] = static_cast<unsigned char>(n * 31 + i);
    p[0] = 0x47;
    return p;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string To(std::uint16_t port) { return ",127.0.0.1:" + std::to_string(port); }

TEST(UDPOutput, OnePacketPerDatagramWithBufSize188) {
    tstest::RawUdp peer;
    Made<Output> out("udp:" + To(peer.Port()) + "?buf_size=188");
    ASSERT_TRUE(out.end->open());
    EXPECT_TRUE(out.url.CloseFind(nullptr));
    for (unsigned i = 0; i < 3; ++i) out.end->write(Packet(i).data(), 188);
    for (unsigned i = 0; i < 3; ++i) {
        auto got = peer.Receive(10s);
        ASSERT_TRUE(got) << i;
        EXPECT_EQ(*got, Packet(i));
    }
    out.end->flush();
    EXPECT_EQ(out.end->byte_count, 3u * 188);
}

TEST(UDPOutput, SevenPacketsPerDatagramByDefaultAndTheRestOnFlush) {
    tstest::RawUdp peer;
    Made<Output> out("udp:" + To(peer.Port()));
    ASSERT_TRUE(out.end->open());
    Bytes all;
    for (unsigned i = 0; i < 10; ++i) {
        out.end->write(Packet(i).data(), 188);
        const Bytes p = Packet(i);
        all.insert(all.end(), p.begin(), p.end());
    }
    auto first = peer.Receive(10s);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, Bytes(all.begin(), all.begin() + 1316));
    EXPECT_FALSE(peer.Receive(200ms));  // three packets wait for more
    out.end->flush();
    auto rest = peer.Receive(10s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, Bytes(all.begin() + 1316, all.end()));
}

TEST(UDPOutput, SendingGoesOnWhenNobodyListens) {
    tstest::Heard heard;
    std::uint16_t port;
    { port = tstest::RawUdp().Port(); }  // a port that was free and is closed again
    Made<Output> out("udp:" + To(port) + "?buf_size=188");
    ASSERT_TRUE(out.end->open());
    // Connection refusals come back as errors of later sends; each loses
    // one datagram, none stops the sender.
    for (unsigned i = 0; i < 20; ++i) out.end->write(Packet(i).data(), 188);
    out.end->flush();
    tstest::RawUdp peer(port);
    for (unsigned i = 0; i < 3; ++i) out.end->write(Packet(i).data(), 188);
    out.end->flush();
    EXPECT_TRUE(peer.Receive(10s));
}

TEST(UDPOutput, CancelAndCloseDoNotWaitOutTheRateLimit) {
    tstest::RawUdp peer;
    Made<Output> out("udp:" + To(peer.Port()) + "?buf_size=188&speed=1&freq=1");
    ASSERT_TRUE(out.end->open());
    EXPECT_EQ(out.end->rate, 1u);
    auto writing = std::async(std::launch::async, [&] {
        // At one byte per second the second datagram is due in 188 s.
        for (unsigned i = 0; i < 5; ++i) out.end->write(Packet(i).data(), 188);
        out.end->flush();
    });
    ASSERT_TRUE(peer.Receive(10s));
    EXPECT_EQ(writing.wait_for(200ms), std::future_status::timeout);
    out.end->cancel();
    EXPECT_EQ(writing.wait_for(10s), std::future_status::ready);
    auto closing = std::async(std::launch::async, [&] { out.end->close(); });
    EXPECT_EQ(closing.wait_for(10s), std::future_status::ready);
}

TEST(UDPInput, StrayDatagramsAreDroppedAndTheInputGoesOn) {
    tstest::Heard heard;
    constexpr std::uint16_t kPort = 5000;
    Made<Input> in("udp:127.0.0.1:" + std::to_string(kPort));
    ASSERT_TRUE(in.end->open());
    tstest::RawUdp sender;
    const std::vector<Bytes> datagrams = {
        Packet(0),
        {},                                  // empty
        Bytes(100, 0x47),                    // part of a packet
        Join({Packet(1), Packet(2)}),
        Bytes(190, 0x47),                    // a packet and a bit
        Bytes(1504, 0x47),                   // eight packets: longer than a buffer
        Packet(3),
    };
    for (const auto& d : datagrams) sender.SendTo(kPort, d);

    std::vector<Bytes> got;
    auto reading = std::async(std::launch::async, [&] {
        unsigned char p[188];
        for (unsigned n; (n = in.end->read(p, 188)) != 0;) got.emplace_back(p, p + n);
    });
    // The last datagram stays in the ring until another one arrives or the
    // input ends: read what comes before it, then end the input.
    ASSERT_TRUE(qvtest::WaitFor([&] { return dynamic_cast<util::io::InputUDP&>(*in.end).dropped() == 4; }, 10s));
    std::this_thread::sleep_for(100ms);
    in.end->cancel();
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(got, (std::vector<Bytes>{Packet(0), Packet(1), Packet(2), Packet(3)}));
    EXPECT_EQ(in.end->byte_count, 4u * 188);
    EXPECT_GE(heard.Count("dropped a datagram"), 3u);
}

TEST(UDPStreams, MulticastOutputReachesAJoinedInput) {
    Made<Input> in("udp:127.0.0.1,239.1.2.3:5010");
    ASSERT_TRUE(in.end->open());
    Made<Output> out("udp:127.0.0.1,239.1.2.3:5010?buf_size=188");
    ASSERT_TRUE(out.end->open());
    for (unsigned i = 0; i < 3; ++i) out.end->write(Packet(i).data(), 188);
    out.end->flush();
    unsigned char p[188];
    for (unsigned i = 0; i < 2; ++i) {  // the third waits for a successor
        ASSERT_EQ(in.end->read(p, 188), 188u);
        EXPECT_EQ(Bytes(p, p + 188), Packet(i));
    }
    in.end->cancel();
    ASSERT_EQ(in.end->read(p, 188), 188u);
    EXPECT_EQ(Bytes(p, p + 188), Packet(2));
    EXPECT_EQ(in.end->read(p, 188), 0u);
}

TEST(UDPInput, CloseReturnsWhileTheReceiverWaits) {
    Made<Input> in("udp:127.0.0.1:5001");
    ASSERT_TRUE(in.end->open());
    auto closing = std::async(std::launch::async, [&] { in.end.reset(); });
    EXPECT_EQ(closing.wait_for(10s), std::future_status::ready);
}

TEST(UDPEndpoints, BufferSizesThatCannotCarryPacketsAreRefused) {
    struct Case {
        const char* url;
        bool input;
        bool opens;
    };
    const Case cases[] = {
        {"udp:127.0.0.1:5002?buf_size=187", true, false},
        {"udp:,127.0.0.1:5002?buf_size=100", false, false},
        {"udp:,127.0.0.1:5002?buf_size=65508", false, false},  // no such datagram
        {"udp:,127.0.0.1:5002?buf_size=65507", false, true},
        {"udp:,127.0.0.1:5002?buf_size=1000", false, true},    // packets need not fill it
        {"rtp:127.0.0.1:5003?buf_size=1316", true, false},     // 12 + k x 188 only
        {"rtp:,127.0.0.1:5003?buf_size=1316", false, false},
        {"rtp:,127.0.0.1:5003?buf_size=188", false, false},
        {"rtp:,127.0.0.1:5003?buf_size=200", false, true},
        {"rtp:127.0.0.1:5003?buf_size=200", true, true},
        {"udp:[127.0.0.1:5004", true, false},                   // no address
        {"udp:,[127.0.0.1:5004", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.input) {
            Made<Input> in(c.url);
            ASSERT_TRUE(in.end);
            EXPECT_EQ(in.end->open(), c.opens);
        } else {
            Made<Output> out(c.url);
            ASSERT_TRUE(out.end);
            EXPECT_EQ(out.end->open(), c.opens);
        }
    }
}

// Shifts every stamp, so the test sees that stamps go through the clock.
class HourAhead : public util::PreciseClock::Adjust {
public:
    std::chrono::nanoseconds Fix(std::chrono::nanoseconds steady) const override { return steady + 1h; }
};

std::chrono::nanoseconds Steady() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

TEST(UDPInput, PacketsAreStampedBetweenTheirDatagramAndTheNext) {
    HourAhead ahead;
    util::PreciseClock clock(&ahead);
    constexpr std::uint16_t kPort = 5005;
    Made<Input> in("udp:127.0.0.1:" + std::to_string(kPort), &clock);
    ASSERT_TRUE(in.end->open());
    EXPECT_TRUE(in.end->Stamped());
    tstest::RawUdp sender;
    // Each datagram's stamp is read back before the next is sent, so the
    // expectations hold however late the receiving thread gets to run.
    std::chrono::nanoseconds last{-1};
    auto StampOfNext = [&](const Bytes& datagram) {
        const auto before = Steady() + 1h;
        sender.SendTo(kPort, datagram);
        EXPECT_TRUE(qvtest::WaitFor([&] { in.end->GetStampLast(last); return last >= before; }, 10s));
        EXPECT_LE(last, Steady() + 1h);  // taken on its arrival, not earlier or later
        return last;
    };
    const auto a = StampOfNext(Join({Packet(0), Packet(1)}));
    const auto b = StampOfNext(Packet(2));
    const auto c = StampOfNext(Packet(3));
    ASSERT_LT(a, b);
    ASSERT_LT(b, c);

    unsigned char p[188];
    std::chrono::nanoseconds s1{0}, s2{0}, s3{0};
    ASSERT_EQ(in.end->read(p, 188), 188u);
    in.end->GetStamp(s1);
    ASSERT_EQ(in.end->read(p, 188), 188u);
    in.end->GetStamp(s2);
    ASSERT_EQ(in.end->read(p, 188), 188u);
    in.end->GetStamp(s3);
    // After half of a, halfway from a to b; after all of a, b; after b, c.
    EXPECT_EQ(s1, a + (b - a) / 2);
    EXPECT_EQ(s2, b);
    EXPECT_EQ(s3, c);
    in.end->cancel();
}

TEST(UDPInput, NoClockNoStamps) {
    Made<Input> in("udp:127.0.0.1:5006");
    ASSERT_TRUE(in.end->open());
    EXPECT_FALSE(in.end->Stamped());
    tstest::RawUdp sender;
    sender.SendTo(5006, Packet(0));
    sender.SendTo(5006, Packet(1));
    unsigned char p[188];
    ASSERT_EQ(in.end->read(p, 188), 188u);
    std::chrono::nanoseconds t{12345};
    in.end->GetStamp(t);
    in.end->GetStampLast(t);
    EXPECT_EQ(t, std::chrono::nanoseconds{12345});
    in.end->cancel();
}

}  // namespace

// RTP endpoints on the loopback: headers as a Python parser reads them, loss counting, packet times, stray datagrams.
#include "util/io/Input.h"
#include "util/io/Output.h"

#include "../../src/InputRTP.h"
#include "../heard.h"
#include "../peer.h"
#include "rawudp.h"
#include "util/Panic.h"
#include "util/counters/iCounter.h"

#include <gtest/gtest.h>
#include <qvtest/process.h>

#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using util::io::Input;
using util::io::Output;
using Bytes = std::vector<unsigned char>;

// Pairs an endpoint with the URL it was made from. Make is handed a pointer to the url member, and
// members are destroyed in reverse order, so the endpoint goes before the URL and the text. Keep
// `end` declared last.
template <class End>
struct Made {
    std::string text;
    util::URL url;
    std::unique_ptr<End> end;

    // The bag is optional. When one is given, the endpoint's counters can be looked up in it
    // afterwards, as SequenceGapsCountAsLost does with RTP_in_lost.
    explicit Made(std::string t, util::Bag<util::counters::iCounter>* bag = nullptr) : text(std::move(t)) {
        url.Parse(text);
        end = End::Make(&url, bag, nullptr);
    }
};

// A recognisable transport packet. Since 29 is odd, n * 29 modulo 256 differs for every n below
// 256, so packets that are swapped, repeated or missing compare unequal: byte 1 is 1 in packet 0,
// 30 in packet 1 and 59 in packet 2.
Bytes Packet(unsigned n) {
    Bytes p(188);
    for (unsigned i = 0; i < 188; ++i) p[i] = static_cast<unsigned char>(n * 29 + i);
    // Each MPEG transport packet starts with the sync byte 0x47, so it replaces the pattern's
    // first byte.
    p[0] = 0x47;
    return p;
}

// Receives `count` datagrams on `port` and prints, per datagram: its
// length, the RTP header fields as RFC 3550 lays them out, and the payload in hex.
constexpr const char* kListener = R"(
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('127.0.0.1', int(sys.argv[1])))
s.settimeout(30)
print('ready', flush=True)
for _ in range(int(sys.argv[2])):
    d = s.recv(70000)
    b0, b1, seq, ts, ssrc = struct.unpack('!BBHII', d[:12])
    print(len(d), b0 >> 6, (b0 >> 5) & 1, (b0 >> 4) & 1, b0 & 15, b1 >> 7, b1 & 127, seq, ts, ssrc, d[12:].hex(), flush=True)
)";

// One line of the listener's output. Take fills the fields in the order the Python print call
// writes them, so a change to one needs the same change to the other.
struct Heading {
    unsigned length, version, padding, extension, csrcs, marker, type, sequence;
    std::uint32_t timestamp, ssrc;
    std::string payload;
};

// Runs kListener in a child process, so the headers are decoded by code that shares nothing with
// the library. `count` must match the number of datagrams sent: with fewer, the script's 30 s
// receive time-out raises and its exit code is not 0.
class Listener {
public:
    Listener(std::uint16_t port, unsigned count)
        : child_({tstest::kPython, "-c", kListener, std::to_string(port), std::to_string(count)}) {
        // The script prints "ready" after its bind. Returning earlier would let a test send to a
        // port nobody has bound yet, and those datagrams would be lost.
        EXPECT_TRUE(qvtest::WaitFor([&] { return child_.Stdout().find("ready") != std::string::npos; }, 20s));
    }
    std::vector<Heading> Take() {
        // Waits for the script to end, which happens after the last expected datagram. Call it
        // once everything has been sent and flushed.
        const auto result = child_.Wait(30s);
        EXPECT_TRUE(result && result->exitCode == 0) << child_.Stderr();
        std::vector<Heading> out;
        for (const auto& line : tstest::Lines(child_.Stdout())) {
            if (line == "ready") continue;
            std::istringstream in(line);
            Heading h{};
            in >> h.length >> h.version >> h.padding >> h.extension >> h.csrcs >> h.marker >> h.type >> h.sequence >>
                h.timestamp >> h.ssrc >> h.payload;
            out.push_back(h);
        }
        return out;
    }

private:
    qvtest::Child child_;
};

// Hex of the parts back to back with no separator, which is the form of one datagram's payload as
// the listener prints it.
std::string Hex(std::initializer_list<Bytes> parts) {
    std::string out;
    for (const auto& p : parts) out += tstest::Hex(p);
    return out;
}

TEST(RTPOutput, HeadersAsAnRtpParserReadsThem) {
    constexpr std::uint16_t kPort = 6000;
    Listener listener(kPort, 5);
    // 200 bytes are a 12-byte header and one packet, so each write fills a datagram and the
    // headers can be checked packet by packet.
    Made<Output> out("rtp:,127.0.0.1:" + std::to_string(kPort) + "?buf_size=200");
    ASSERT_TRUE(out.end->open());
    EXPECT_TRUE(out.end->Stamped());
    const auto before = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < 3; ++i) {
        out.end->write(Packet(i).data(), 188);
        std::this_thread::sleep_for(10ms);
    }
    // The stamp applies to the next write alone: packet 3 carries it, and packet 4 must be stamped
    // from the clock again.
    out.end->SetStamp(std::chrono::nanoseconds{5000000000});
    out.end->write(Packet(3).data(), 188);
    out.end->write(Packet(4).data(), 188);  // the clock again
    out.end->flush();
    const auto h = listener.Take();
    ASSERT_EQ(h.size(), 5u);
    for (unsigned i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h[i].length, 200u);
        EXPECT_EQ(h[i].version, 2u);
        // The fields are unsigned, so their sum is 0 just when each of them is 0.
        EXPECT_EQ(h[i].padding + h[i].extension + h[i].csrcs + h[i].marker, 0u);
        EXPECT_EQ(h[i].type, 33u);  // MPEG-2 transport stream, RFC 3551
        EXPECT_EQ(h[i].sequence, i + 1);
        EXPECT_EQ(h[i].ssrc, h[0].ssrc);
        EXPECT_EQ(h[i].payload, tstest::Hex(Packet(i)));
    }
    // Timestamps count nanoseconds: 10 ms apart is about ten million.
    EXPECT_GE(std::uint32_t(h[1].timestamp - h[0].timestamp), 10'000'000u);
    // Subtracting in 32 bits gives the right distance even when the timestamp wraps between the
    // two packets.
    EXPECT_LT(std::uint32_t(h[1].timestamp - h[0].timestamp),
              std::uint32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                                 before).count()));
    EXPECT_EQ(h[3].timestamp, 705032704u);  // 5000000000 modulo 2^32
    EXPECT_NE(h[4].timestamp, 705032704u);
    // The count includes the headers: 5 x (12 + 188) = 1000.
    EXPECT_EQ(out.end->byte_count, 5u * 200);
}

TEST(RTPOutput, EveryDatagramStartsWithAHeader) {
    constexpr std::uint16_t kPort = 6001;
    Listener listener(kPort, 3);
    // Room for a header and two packets.
    Made<Output> out("rtp:,127.0.0.1:" + std::to_string(kPort) + "?buf_size=388");
    ASSERT_TRUE(out.end->open());
    const Bytes small(100, 0x11);
    out.end->write(small.data(), 100);
    out.end->write(Packet(0).data(), 188);  // 12 + 100 + 188: full enough
    // 300 bytes are already used and 188 more would make 488, over the limit of 388. The first
    // datagram therefore goes out short and packet 1 is not split.
    out.end->write(Packet(1).data(), 188);  // does not fit: a new datagram
    out.end->write(Packet(2).data(), 188);  // fills it exactly
    out.end->write(Packet(3).data(), 188);
    // The third datagram holds a single packet and is not full. Without the flush the listener
    // would wait for it until its time-out.
    out.end->flush();
    const auto h = listener.Take();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].payload, Hex({small, Packet(0)}));
    EXPECT_EQ(h[1].payload, Hex({Packet(1), Packet(2)}));
    EXPECT_EQ(h[2].payload, Hex({Packet(3)}));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(h[i].version, 2u);
        EXPECT_EQ(h[i].sequence, i + 1);
    }
    // 388 - 12 leaves 376 bytes for payload, so 377 cannot fit even an empty datagram. The write
    // must throw rather than cut the data in two.
    const Bytes tooBig(377);
    EXPECT_THROW(out.end->write(tooBig.data(), 377), util::Panic);
}

TEST(RTPOutput, SevenPacketsPerDatagramByDefault) {
    constexpr std::uint16_t kPort = 6002;
    Listener listener(kPort, 1);
    Made<Output> out("rtp:,127.0.0.1:" + std::to_string(kPort));
    ASSERT_TRUE(out.end->open());
    // There is no flush on purpose: the seventh write must send the datagram by itself, as 12 + 7
    // x 188 = 1328 bytes fill the default buffer.
    for (unsigned i = 0; i < 7; ++i) out.end->write(Packet(i).data(), 188);
    const auto h = listener.Take();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].length, 1328u);
    EXPECT_EQ(h[0].payload,
              Hex({Packet(0), Packet(1), Packet(2), Packet(3), Packet(4), Packet(5), Packet(6)}));
}

// An RTP datagram as a sender elsewhere would build it.
Bytes Datagram(std::uint16_t sequence, std::uint32_t timestamp, std::uint32_t ssrc, unsigned packets,
               unsigned first = 0, unsigned char byte0 = 0x80) {
    // The default first byte 0x80 means version 2 with no padding, extension or CSRC entries, and
    // 0x21 is payload type 33 with the marker clear. The numbers follow high byte first, as RTP
    // wants them.
    Bytes d = {byte0,
               0x21,
               static_cast<unsigned char>(sequence >> 8),
               static_cast<unsigned char>(sequence),
               static_cast<unsigned char>(timestamp >> 24),
               static_cast<unsigned char>(timestamp >> 16),
               static_cast<unsigned char>(timestamp >> 8),
               static_cast<unsigned char>(timestamp),
               static_cast<unsigned char>(ssrc >> 24),
               static_cast<unsigned char>(ssrc >> 16),
               static_cast<unsigned char>(ssrc >> 8),
               static_cast<unsigned char>(ssrc)};
    for (unsigned i = 0; i < packets; ++i) {
        const Bytes p = Packet(first + i);
        d.insert(d.end(), p.begin(), p.end());
    }
    return d;
}

// A packet as read, with the stamp in nanoseconds that GetStamp gave right after that read.
struct Read {
    Bytes packet;
    std::int64_t stamp;
};

// One datagram to send, and whether the input must take it.
struct Sent {
    // Not explicit, so a plain Datagram(...) can stand in a list of Sent and counts as good.
    Sent(Bytes b, bool g = true) : bytes(std::move(b)), good(g) {}
    Bytes bytes;
    bool good;
};

// Sends the datagrams to a fresh rtp input and reads until the input ends,
// which it does once every datagram was received and the input cancelled.
struct Session {
    std::uint16_t port;
    // Declared before `in`, so the bag outlives the input whose counters are registered in it.
    util::Bag<util::counters::iCounter> bag;
    std::unique_ptr<Made<Input>> in;
    // Filled by the reading thread inside Run. Look at it after Run has returned.
    std::vector<Read> reads;

    explicit Session(std::uint16_t p, const std::string& query = "") : port(p) {
        in = std::make_unique<Made<Input>>("rtp:127.0.0.1:" + std::to_string(p) + query, &bag);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(in->end->open());
    }
    // Gives access to lost_count() and dropped(), which the tests need beyond the Input interface.
    // The reference cast throws std::bad_cast if the URL produced another kind of input.
    util::io::InputRTP& rtp() { return dynamic_cast<util::io::InputRTP&>(*in->end); }

    void Run(const std::vector<Sent>& datagrams) {
        tstest::RawUdp sender;
        // Reading runs beside the sending, so the ring is emptied while datagrams arrive. The
        // future from std::async waits for its thread when destroyed, so the captured references
        // stay valid even if a check below fails.
        auto reading = std::async(std::launch::async, [&] {
            unsigned char p[188];
            for (unsigned n; (n = in->end->read(p, 188)) != 0;) {
                std::chrono::nanoseconds t{0};
                // Must follow its own read directly, since the stamp belongs to the packet read
                // last.
                in->end->GetStamp(t);
                reads.push_back({Bytes(p, p + n), t.count()});
            }
        });
        std::uint32_t goodBytes = 0, strays = 0;
        for (const auto& d : datagrams) {
            sender.SendTo(port, d.bytes);
            if (d.good) {
                // Whole datagrams are added up, header included, because that is how the input's
                // byte_count grows.
                goodBytes += static_cast<std::uint32_t>(d.bytes.size());
            } else {
                ++strays;
            }
        }
        // Everything received; the reader has all but the newest datagram,
        // which waits for a successor that the cancel replaces.
        EXPECT_TRUE(qvtest::WaitFor(
            [&] { return in->end->byte_count == goodBytes && rtp().dropped() == strays; }, 10s));
        // byte_count tells what was received, not what was read. The pause lets the reader catch
        // up to the datagram that is held back before the input is cancelled.
        std::this_thread::sleep_for(100ms);
        in->end->cancel();
        EXPECT_EQ(reading.wait_for(10s), std::future_status::ready);
    }
};

TEST(RTPInput, SequenceGapsCountAsLost) {
    tstest::Heard heard;
    Session s(6100);
    // From 10 to 13 the numbers 11 and 12 are missing, so 13 - 10 - 1 = 2 are lost; 13 to 14 adds
    // none. The datagrams that did arrive are still all delivered.
    s.Run({Datagram(10, 0, 9, 1), Datagram(13, 1000, 9, 1), Datagram(14, 2000, 9, 1)});
    EXPECT_EQ(s.reads.size(), 3u);
    EXPECT_EQ(s.rtp().lost_count(), 2u);
    const std::string line = "InputRTP." + std::to_string(s.in->end->index) + " sequence error (10 > 13, lost:2)";
    EXPECT_EQ(heard.Count(line), 1u) << line;
    const auto* counter = s.bag.Find("RTP_in_lost");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->kind, util::counters::kKindLost);
    std::uint32_t lost = 0;
    // Store writes the value into the buffer and returns its size, 4 bytes for this 32-bit
    // counter.
    EXPECT_EQ(counter->Store(&lost), 4u);
    EXPECT_EQ(lost, 2u);
}

TEST(RTPInput, SequenceWrapsAndSourceChangesAreNoLoss) {
    tstest::Heard heard(4);
    Session s(6101);
    // 65535 to 0 is a step of one modulo 2^16. The jump from 0 to 500 comes with a new SSRC, 10
    // instead of 9, so numbering starts afresh and is reported as a source change.
    s.Run({Datagram(65534, 0, 9, 1), Datagram(65535, 1000, 9, 1), Datagram(0, 2000, 9, 1),
           Datagram(500, 3000, 10, 1), Datagram(501, 4000, 10, 1)});
    EXPECT_EQ(s.reads.size(), 5u);
    EXPECT_EQ(s.rtp().lost_count(), 0u);
    EXPECT_EQ(heard.Count("sequence error"), 0u);
    EXPECT_EQ(heard.Count("InputRTP." + std::to_string(s.in->end->index) + " source changed"), 1u);
}

TEST(RTPInput, PacketTimesSpreadOverTheDatagramAndPassTheWrap) {
    Session s(6102);
    // 496 ns between the datagrams, the 32-bit timestamp wrapping between them.
    s.Run({Datagram(1, 4294967000u, 9, 7, 0), Datagram(2, 200, 9, 7, 7), Datagram(3, 696, 9, 7, 14)});
    ASSERT_EQ(s.reads.size(), 21u);
    for (unsigned k = 0; k < 21; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.reads[k].packet, Packet(k));
        // 496 / 7 = 70 per packet within a datagram.
        const std::int64_t datagram = 4294967000 + 496 * std::int64_t(k / 7);
        // Packet 8 is the second of datagram 1: 4294967496 + 70 = 4294967566, beyond 32 bits, so
        // stamps must go on rising past the wrap. The last datagram has no successor to measure
        // against and keeps the step of 70.
        EXPECT_EQ(s.reads[k].stamp, datagram + 70 * (k % 7));
    }
}

TEST(RTPInput, ALongPauseRestartsTheReckoning) {
    tstest::Heard heard;
    Session s(6103);
    // The third datagram comes 300000000 ns after the second. Spreading that over two packets
    // would put packet 3 at 150001400; it is expected at 2100, with the earlier step of 1400 / 2 =
    // 700.
    s.Run({Datagram(1, 0, 9, 2), Datagram(2, 1400, 9, 2), Datagram(3, 300001400, 9, 2), Datagram(4, 300002800, 9, 2)});
    ASSERT_EQ(s.reads.size(), 8u);
    EXPECT_EQ(heard.Count("InputRTP." + std::to_string(s.in->end->index) + " time diff 300000000"), 1u);
    // Two packets per datagram: 700 ns each; the step survives the pause.
    const std::int64_t expected[] = {0, 700, 1400, 2100, 300001400, 300002100, 300002800, 300003500};
    for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(s.reads[k].stamp, expected[k]) << k;
}

TEST(RTPInput, DatagramsThatAreNoRtpPacketsAreDropped) {
    Session s(6104);
    Bytes shortOne = Datagram(2, 0, 9, 0);
    // One byte less than the fixed RTP header.
    shortOne.resize(11);
    Bytes torn = Datagram(5, 0, 9, 1);
    // A valid header followed by 100 of a packet's 188 bytes.
    torn.resize(12 + 100);
    s.Run({Datagram(1, 0, 9, 1, 0),
           {shortOne, false},
           {Datagram(3, 0, 9, 1, 9, 0x40), false},  // version 1
           {Datagram(4, 0, 9, 0), false},           // a header alone
           {torn, false},
           {Bytes{}, false},
           Datagram(2, 0, 9, 1, 1)});
    ASSERT_EQ(s.reads.size(), 2u);
    EXPECT_EQ(s.reads[0].packet, Packet(0));
    EXPECT_EQ(s.reads[1].packet, Packet(1));
    // The strays carry the numbers 2 to 5, yet the good datagram after them is number 2 again. No
    // loss may be counted, so a dropped datagram must not move the expected sequence.
    EXPECT_EQ(s.rtp().lost_count(), 0u);
}

// With two buffers, the one after the last datagram holds an old datagram
// when the input ends; it must not be taken for a successor.
TEST(RTPInput, TheLastDatagramIsNotComparedWithAStaleBuffer) {
    tstest::Heard heard;
    // Each 200-byte buffer takes one datagram of one packet, so the third datagram has to reuse a
    // buffer.
    Session s(6105, "?buf_count=2&buf_size=200");
    tstest::RawUdp sender;
    for (std::uint16_t i = 1; i <= 3; ++i) sender.SendTo(s.port, Datagram(i, 1000u * i, 9, 1, i));
    unsigned char p[188];
    ASSERT_EQ(s.in->end->read(p, 188), 188u);
    ASSERT_EQ(s.in->end->read(p, 188), 188u);  // the ring wraps: datagram 2's buffer is refilled next
    std::this_thread::sleep_for(50ms);
    s.in->end->cancel();
    std::this_thread::sleep_for(50ms);  // the end is in the ring before the last read
    ASSERT_EQ(s.in->end->read(p, 188), 188u);
    EXPECT_EQ(Bytes(p, p + 188), Packet(3));
    EXPECT_EQ(s.in->end->read(p, 188), 0u);
    // Datagram 3 compared with the old datagram 2 behind it would look like a break in the
    // sequence.
    EXPECT_EQ(s.rtp().lost_count(), 0u);
    EXPECT_EQ(heard.Count("sequence error"), 0u);
}

TEST(RTPStreams, OutputToInputRoundTrip) {
    constexpr std::uint16_t kPort = 6200;
    Made<Input> in("rtp:127.0.0.1:" + std::to_string(kPort));
    ASSERT_TRUE(in.end->open());
    Made<Output> out("rtp:,127.0.0.1:" + std::to_string(kPort));
    ASSERT_TRUE(out.end->open());
    constexpr unsigned kPackets = 50;
    std::vector<Bytes> got;
    // The main thread polls this instead of got.size(), because the vector is being changed by the
    // reader. The loop raises it after the packet is stored, so it does not run ahead of the
    // vector.
    std::atomic<size_t> count{0};
    auto reading = std::async(std::launch::async, [&] {
        unsigned char p[188];
        for (unsigned n; got.size() < kPackets && (n = in.end->read(p, 188)) != 0; ++count) got.emplace_back(p, p + n);
    });
    for (unsigned i = 0; i < kPackets; ++i) out.end->write(Packet(i).data(), 188);
    // 50 packets are seven full datagrams and one left over, which stays in the output's buffer
    // until flushed.
    out.end->flush();
    // The input holds back its newest datagram until the next: end it.
    ASSERT_TRUE(qvtest::WaitFor([&] { return count >= kPackets - 7; }, 10s));
    std::this_thread::sleep_for(100ms);
    in.end->cancel();
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(got.size(), kPackets);
    for (unsigned i = 0; i < kPackets; ++i) EXPECT_EQ(got[i], Packet(i)) << i;
    EXPECT_EQ(dynamic_cast<util::io::InputRTP&>(*in.end).lost_count(), 0u);
    // Both sides count headers: 50 x 188 + 8 x 12 = 9496.
    EXPECT_EQ(in.end->byte_count, out.end->byte_count);
}

}  // namespace

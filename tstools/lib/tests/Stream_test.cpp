// Stream endpoints without a network: the choice by scheme, sinks, files and pipes, counters.
#include "util/io/Input.h"
#include "util/io/Output.h"

#include "capture.h"
#include "heard.h"
#include "peer.h"
#include "util/Panic.h"
#include "util/Wheel.h"
#include "util/counters/iCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using util::io::Input;
using util::io::Output;
using Bytes = std::vector<unsigned char>;

// An endpoint with the URL it keeps views into.
template <class End>
struct Made {
    // The order of these members matters: url holds views into text, and end is made from the
    // address of url. Destruction runs backwards, so the endpoint goes first and the text last.
    std::string text;
    util::URL url;
    std::unique_ptr<End> end;

    // The text is moved into the member before it is parsed, so the views point into the member
    // and not into the argument, which is gone after the constructor.
    explicit Made(std::string t, util::Bag<util::counters::iCounter>* bag = nullptr) : text(std::move(t)) {
        url.Parse(text);
        // The result is null for an unknown scheme, so a test that allows one has to check end
        // before using it.
        end = End::Make(&url, bag, nullptr);
    }
};

// A transport stream packet of 188 bytes: the sync byte 0x47, then the fill value everywhere else.
Bytes Packet(unsigned char fill) {
    Bytes p(188, fill);
    p[0] = 0x47;
    return p;
}

TEST(StreamMake, SchemeChoosesTheEndpoint) {
    struct Case {
        const char* url;
        bool made;
        bool buffered;
        unsigned tpSize;
    };
    // The same expectations hold for the input and the output of a URL. GetWheel is null only for
    // the sink, which works without a buffer ring.
    const Case cases[] = {
        {"sink:", true, false, 188},
        {"file:/x.ts", true, true, 188},
        {"/x.ts", true, true, 188},   // no scheme: a file
        {"C:x.ts", true, true, 188},  // one letter is no scheme
        {"udp:,127.0.0.1:5000", true, true, 188},
        {"rtp:,127.0.0.1:5000", true, true, 190},
        {"tcp:x", false, false, 0},
        {"UDP:x", false, false, 0},  // compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Made<Input> in(c.url);
        Made<Output> out(c.url);
        ASSERT_EQ(in.end != nullptr, c.made);
        ASSERT_EQ(out.end != nullptr, c.made);
        // A refused scheme leaves no endpoint to ask.
        if (!c.made) continue;
        EXPECT_EQ(in.end->GetWheel() != nullptr, c.buffered);
        EXPECT_EQ(out.end->GetWheel() != nullptr, c.buffered);
        EXPECT_EQ(in.end->TPsize(), c.tpSize);
        EXPECT_EQ(out.end->TPsize(), c.tpSize);
    }
}

TEST(StreamMake, UnknownSchemeIsLogged) {
    tstest::Heard heard;
    Made<Output> out("tcp:x");
    Made<Input> in("ftp:y");
    EXPECT_EQ(heard.Count("Output: unknown scheme tcp"), 1u);
    EXPECT_EQ(heard.Count("Input: unknown scheme ftp"), 1u);
}

// Inputs and outputs are numbered separately, and earlier tests in the process have already used
// some numbers, so only the difference is checked. The number is given on creation; nothing is
// opened here.
TEST(StreamMake, EveryEndpointTakesTheNextIndexOfItsSide) {
    Made<Input> a("sink:");
    Made<Output> b("sink:");
    Made<Input> c("file:/x");
    Made<Output> d("udp:");
    EXPECT_EQ(c.end->index, a.end->index + 1);
    EXPECT_EQ(d.end->index, b.end->index + 1);
}

// PID 7000 is 0x1B58, which gives the header bytes 1B 58. Payload byte i of packet n is n + i
// modulo 256, and 258 packets carry the count past its wrap: packet 256 starts with 0 again.
TEST(SinkInput, CountingPacketsOfTheGivenPid) {
    Made<Input> in("sink:?pid=7000");
    ASSERT_TRUE(in.end->open());
    // True means that no URL parameter was left unread, so open has taken pid.
    EXPECT_TRUE(in.url.CloseFind(nullptr));
    unsigned char p[188];
    for (unsigned n = 0; n < 258; ++n) {
        ASSERT_EQ(in.end->read(p, 188), 188u);
        ASSERT_EQ(tstest::Bytes("47 1B 58 10"), Bytes(p, p + 4)) << n;
        for (unsigned i = 0; i < 184; ++i) ASSERT_EQ(p[4 + i], static_cast<unsigned char>(n + i)) << n << "/" << i;
    }
    EXPECT_EQ(in.end->byte_count, 258u * 188);
}

TEST(SinkInput, DefaultPidAndAReadLargerThanAPacket) {
    Made<Input> in("sink:");
    ASSERT_TRUE(in.end->open());
    unsigned char big[400];
    // A known pattern, so that a write beyond the packet would show.
    std::memset(big, 0xAA, sizeof big);
    // One read gives at most one packet, however large the buffer is. The default PID 1000 is
    // 0x03E8.
    EXPECT_EQ(in.end->read(big, sizeof big), 188u);
    EXPECT_EQ(tstest::Bytes("47 03 E8 10 00 01"), Bytes(big, big + 6));  // PID 1000
    EXPECT_EQ(big[188], 0xAA);  // nothing beyond the packet is touched
    // A smaller buffer is filled to its own size.
    EXPECT_EQ(in.end->read(big, 10), 10u);
}

// The sink checks the PID and that each packet's payload continues the count of the one before.
// The 300 packets cross the wrap at 256 without an error.
TEST(SinkOutput, VerifiesTheCountingPayload) {
    tstest::Heard heard;
    Made<Input> in("sink:?pid=7000");
    Made<Output> out("sink:?test=1&pid=7000");
    ASSERT_TRUE(in.end->open());
    ASSERT_TRUE(out.end->open());
    EXPECT_TRUE(out.url.CloseFind(nullptr));
    unsigned char p[188];
    in.end->read(p, 188);  // the check starts from whatever comes first
    for (int i = 0; i < 300; ++i) {
        in.end->read(p, 188);
        out.end->write(p, 188);
    }
    EXPECT_EQ(heard.Count("OutputSink"), 0u);

    // A packet of another PID is one error; the sequence then starts over.
    in.end->read(p, 188);
    // This is packet 301 counted from 0, so its first payload byte is 301 - 256 = 45, the number
    // the sink expects and names in its message.
    const unsigned char expected = p[4];
    // Turns 0x58 into 0x59, which makes the PID 7001 and leaves the payload as expected, so the
    // PID alone causes the error.
    p[2] ^= 1;
    out.end->write(p, 188);
    in.end->read(p, 188);
    in.end->read(p, 188);  // a gap: fine after a restart
    out.end->write(p, 188);
    for (int i = 0; i < 5; ++i) {
        in.end->read(p, 188);
        out.end->write(p, 188);
    }
    EXPECT_EQ(heard.Count("OutputSink: data error"), 1u);
    EXPECT_EQ(heard.Count("OutputSink: data error, seqnb " + std::to_string(expected)), 1u);
    // 300 good packets, the bad one, the one after the gap and 5 more make 307: a packet that
    // fails the check still counts.
    EXPECT_EQ(out.end->size(), 307u * 188);
}

TEST(SinkOutput, PartialPacketsAreErrorsNotOverreads) {
    tstest::Heard heard;
    Made<Output> out("sink:?test=1");
    ASSERT_TRUE(out.end->open());
    // Both bytes are right for the default PID, so the length is the only error. The vector holds
    // nothing behind them that could be read.
    const Bytes tiny{0x47, 0x03};
    out.end->write(tiny.data(), tiny.size());
    EXPECT_EQ(heard.Count("OutputSink: data error"), 1u);
}

TEST(SinkOutput, FlagWithoutValueVerifiesNothing) {
    tstest::Heard heard;
    Made<Output> out("sink:?test");
    ASSERT_TRUE(out.end->open());
    const Bytes p = Packet(1);
    // Three equal packets do not continue a count, so an active check would have complained.
    for (int i = 0; i < 3; ++i) out.end->write(p.data(), 188);
    EXPECT_EQ(heard.Count("OutputSink"), 0u);
    EXPECT_TRUE(out.url.CloseFind(nullptr));
    EXPECT_EQ(out.end->size(), 3u * 188);
}

TEST(FileOutput, WritesEveryByteInOrder) {
    tstest::MemFile file;
    // Each buffer holds two packets, so 11 packets fill five buffers and half of a sixth. That
    // last half reaches the file only through flush.
    Made<Output> out("file:" + file.Path() + "?buf_size=376&buf_count=3");
    ASSERT_TRUE(out.end->open());
    std::string expected;
    for (int i = 0; i < 11; ++i) {  // not a whole number of buffers
        const Bytes p = Packet(static_cast<unsigned char>(i));
        out.end->write(p.data(), 188);
        expected.append(p.begin(), p.end());
    }
    out.end->flush();
    EXPECT_EQ(out.end->size(), 11u * 188);
    // Compared before close and again after it: flush alone must bring out everything, and close
    // must not add or repeat bytes.
    EXPECT_EQ(file.Contents(), expected);
    out.end->close();
    EXPECT_EQ(file.Contents(), expected);
}

TEST(FileOutput, AWriteErrorDoesNotHangTheWriter) {
    tstest::Heard heard;
    // Opening /dev/full succeeds, but each write to it fails for lack of space. With two buffers
    // of one packet, 20 packets would block the writer forever if buffers were not released after
    // an error.
    Made<Output> out("/dev/full?buf_size=188&buf_count=2");
    ASSERT_TRUE(out.end->open());
    // Runs in another thread so that a hang shows up as a timeout.
    auto writing = std::async(std::launch::async, [&] {
        const Bytes p = Packet(0);
        for (int i = 0; i < 20; ++i) out.end->write(p.data(), 188);
        out.end->flush();
        out.end->close();
    });
    ASSERT_EQ(writing.wait_for(20s), std::future_status::ready);
    EXPECT_GE(heard.Count("write failed"), 1u);
}

// These URLs still produce an endpoint; the refusal comes from open. A buffer must hold at least
// one packet of 188 bytes, and there must be at least one buffer.
TEST(FileEndpoints, RefusedOpens) {
    struct Case {
        const char* url;
        bool input;
    };
    const Case cases[] = {
        {"file:", true},
        {"file:", false},
        {"file:/nonexistent/dir/x.ts", true},
        {"file:/nonexistent/dir/x.ts", false},
        {"file:/dev/zero?buf_size=187", true},  // not one packet
        {"file:/dev/null?buf_size=100", false},
        {"file:/dev/zero?buf_count=0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        if (c.input) {
            Made<Input> in(c.url);
            EXPECT_FALSE(in.end->open());
        } else {
            Made<Output> out(c.url);
            EXPECT_FALSE(out.end->open());
        }
    }
}

// An endpoint takes the parameters it knows and says nothing about the others. The caller finds
// them with CloseFind, which returns false and describes them in the report.
TEST(FileEndpoints, UnreadParametersAreLeftForTheCaller) {
    Made<Input> in("file:/dev/zero?buf_count=2&foo=1");
    ASSERT_TRUE(in.end->open());
    std::string report;
    EXPECT_FALSE(in.url.CloseFind(&report));
    EXPECT_EQ(report, " unrecognized param: foo=1");
}

TEST(FileInput, FiveWholePacketsThenTheRest) {
    tstest::MemFile file;
    std::string bytes(1000, '\0');
    // The pattern repeats only after 256 bytes, so a packet that is lost, doubled or moved by one
    // changes the result.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_EQ(pwrite(file.Fd(), bytes.data(), bytes.size(), 0), 1000);
    // The sizes cover buffers of one packet, of two, and of 1000 bytes, which is no multiple of
    // 188. The reader must see the same cuts each time: 5 * 188 = 940, then the remaining 60.
    for (const char* size : {"", "?buf_size=188", "?buf_size=1000", "?buf_size=376&buf_count=5"}) {
        SCOPED_TRACE(size);
        Made<Input> in("file:" + file.Path() + size);
        ASSERT_TRUE(in.end->open());
        std::string got;
        std::vector<unsigned> counts;
        char p[188];
        for (unsigned n; (n = in.end->read(p, 188)) != 0;) {
            counts.push_back(n);
            got.append(p, n);
        }
        EXPECT_EQ(counts, (std::vector<unsigned>{188, 188, 188, 188, 188, 60}));
        EXPECT_EQ(got, bytes);
        // The end is lasting: another read gives 0 again and adds nothing to byte_count.
        EXPECT_EQ(in.end->read(p, 188), 0u);
        EXPECT_EQ(in.end->byte_count, 1000u);
    }
}

// A pipe hands out whatever was written so far; packets must still come out whole.
TEST(FileInput, APipeThatTricklesStillGivesWholePackets) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Opening the /proc path gives the endpoint a descriptor of its own, so the test can close
    // fds[0] at once. Each buffer holds 564 / 188 = 3 packets.
    Made<Input> in("file:/proc/self/fd/" + std::to_string(fds[0]) + "?buf_size=564&buf_count=2");
    ASSERT_TRUE(in.end->open());
    ::close(fds[0]);
    std::string sent;
    // The period 251 does not divide 188, so neighbouring packets differ and a swap would be
    // noticed.
    for (int i = 0; i < 20 * 188; ++i) sent.push_back(static_cast<char>(i % 251));
    std::thread writer([&] {
        size_t at = 0;
        // Chunks of uneven size, 1, 4, 13, 40, 121, 364, 93 and so on, so that writes end in the
        // middle of packets. The pauses let the reader run into a pipe that is empty for the
        // moment.
        for (size_t chunk = 1; at < sent.size(); chunk = chunk * 3 % 500 + 1) {
            const size_t n = std::min(chunk, sent.size() - at);
            if (::write(fds[1], sent.data() + at, n) != static_cast<ssize_t>(n)) break;
            at += n;
            if (chunk % 4 == 0) std::this_thread::sleep_for(1ms);
        }
        ::close(fds[1]);
    });
    std::string got;
    char p[188];
    // Ends once the writer has closed the last write end, which the reader sees as end of file.
    for (unsigned n; (n = in.end->read(p, 188)) != 0;) {
        EXPECT_EQ(n, 188u) << "at byte " << got.size();
        got.append(p, n);
    }
    writer.join();
    EXPECT_EQ(got, sent);
}

TEST(FileInput, CancelEndsAReadThatWaitsOnAPipe) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    Made<Input> in("file:/proc/self/fd/" + std::to_string(fds[0]));
    ASSERT_TRUE(in.end->open());
    auto reading = std::async(std::launch::async, [&] {
        char p[188];
        return in.end->read(p, 188);
    });
    // Nothing is written, so the timeout shows that the read is really waiting before it is
    // cancelled.
    EXPECT_EQ(reading.wait_for(100ms), std::future_status::timeout);
    // The write end is still open here, so no end of file can finish the read in place of cancel.
    in.end->cancel();
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(reading.get(), 0u);
    in.end->close();  // returns although the pipe never ended
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(StreamCounters, BytesAndRingFillArePublished) {
    tstest::MemFile file;
    // Declared outside the block, so the bag outlives the endpoint that publishes its counters in
    // it.
    util::Bag<util::counters::iCounter> bag;
    {
        Made<Output> out("file:" + file.Path() + "?buf_size=188", &bag);
        ASSERT_TRUE(out.end->open());
        const Bytes p = Packet(3);
        for (int i = 0; i < 4; ++i) out.end->write(p.data(), 188);
        out.end->flush();
        const auto* bytes = bag.Find("bytes_out");
        const auto* buffs = bag.Find("buffs_out");
        ASSERT_NE(bytes, nullptr);
        ASSERT_NE(buffs, nullptr);
        EXPECT_EQ(bytes->kind, util::counters::kKindBytes);
        EXPECT_EQ(buffs->kind, util::counters::kKindFill);
        std::uint32_t count = 0;
        // Store returns the number of bytes it wrote: 4 for a 32-bit count, 8 for the pair of
        // minimum and maximum below.
        EXPECT_EQ(bytes->Store(&count), 4u);
        EXPECT_EQ(count, 4u * 188);
        util::VRange<unsigned> fill;
        EXPECT_EQ(buffs->Store(&fill), 8u);
        EXPECT_EQ(fill.min, 0u);
        EXPECT_GE(fill.max, 500u);  // one of the two buffers was in use at least
    }
    util::Bag<util::counters::iCounter> inBag;
    Made<Input> in("file:" + file.Path(), &inBag);
    ASSERT_TRUE(in.end->open());
    char p[188];
    // Reads to the end and drops the data; only the counters are of interest.
    while (in.end->read(p, 188) != 0) {
    }
    std::uint32_t count = 0;
    ASSERT_NE(inBag.Find("bytes_in"), nullptr);
    ASSERT_NE(inBag.Find("buffs_in"), nullptr);
    inBag.Find("bytes_in")->Store(&count);
    EXPECT_EQ(count, 4u * 188);
}

}  // namespace

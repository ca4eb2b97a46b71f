// The buffered I/O layer over a scripted device: how writes fill and hand on buffers, reads, ends and failures.
#include "util/io/Buff.h"

#include "util/Panic.h"

#include <gtest/gtest.h>
#include <qvtest/process.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

// Values wrap at 256: 188 bytes from 100 on reach 0 again at index 156. Different starts let a
// test see which write a byte came from.
Bytes Pattern(unsigned n, unsigned char first) {
    Bytes b(n);
    for (unsigned i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(first + i);
    return b;
}

// An output device that records every buffer it is handed; it can be told
// to fail, or to hold the sender until released.
class RecordingOutput : public util::io::Buff {
public:
    RecordingOutput() : Buff(false, nullptr, nullptr) {}
    // Closes here rather than leaving it to the base class, because the sender calls writef, which
    // uses members that are destroyed before the base destructor runs.
    ~RecordingOutput() override { Close(); }

    // Returns a copy made under the lock, as the sender may be adding buffers meanwhile.
    std::vector<Bytes> Sent() {
        std::lock_guard lock(mutex);
        return sent;
    }
    // The first n buffers are recorded and every later one fails; with 1 the second buffer is the
    // first to fail. The initial value is never reached.
    void FailFrom(size_t n) { fail_from = n; }
    void Hold(bool on) {
        {
            std::lock_guard lock(mutex);
            held = on;
        }
        released.notify_all();
    }

private:
    bool writef(Buffer* buffer) override {
        std::unique_lock lock(mutex);
        // Waits for the hold alone and does not notice Cancel, so a test that holds the sender has
        // to release it before the device is destroyed.
        released.wait(lock, [this] { return !held; });
        if (sent.size() >= fail_from) return false;
        sent.emplace_back(buffer->data.get(), buffer->data.get() + buffer->length);
        return true;
    }

    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::vector<Bytes> sent;
    std::atomic<size_t> fail_from{SIZE_MAX};
};

// An input device that delivers scripted chunks, then ends, fails or waits.
class ScriptedInput : public util::io::Buff {
public:
    // What happens once the chunks are used up: a regular end, an exception, or no answer until
    // the buffer is stopped.
    enum class Then { End, Throw, Wait };
    ScriptedInput(std::deque<Bytes> chunks, Then then)
        : Buff(true, nullptr, nullptr), script(std::move(chunks)), after(then) {}
    ~ScriptedInput() override { Close(); }

private:
    bool readf(Buffer* buffer) override {
        if (!script.empty()) {
            // The size is not checked against the buffer, so a test must not script chunks larger
            // than the buffer size it opens with.
            std::memcpy(buffer->data.get(), script.front().data(), script.front().size());
            buffer->length = static_cast<std::uint32_t>(script.front().size());
            // Stamps rise with each chunk: 1000 ns for the first, 2000 for the second.
            buffer->stamp = std::chrono::nanoseconds{1000 * ++delivered};
            script.pop_front();
            return true;
        }
        buffer->length = 0;
        if (after == Then::Throw) throw std::runtime_error("device gone");
        while (after == Then::Wait && running) std::this_thread::sleep_for(1ms);
        return false;
    }

    std::deque<Bytes> script;
    Then after;
    int delivered = 0;
};

// The URL keeps views into `text`, so it must be a literal.
util::URL Parse(const char* text) {
    util::URL url;
    url.Parse(text);
    return url;
}

TEST(BuffWrite, AWriteThatDoesNotFitSendsTheBufferAsItIs) {
    RecordingOutput out;
    ASSERT_TRUE(out.Open(nullptr, 4, 188));
    const Bytes a = Pattern(100, 0), b = Pattern(100, 100);
    out.Write(a.data(), 100);
    // 88 bytes are still free, so nothing has been handed on yet.
    EXPECT_TRUE(out.Sent().empty());
    out.Write(b.data(), 100);
    ASSERT_TRUE(out.Flush());
    // The second write would make 200 bytes of 188. It is not split: the first buffer goes out
    // with 100 bytes and the write starts a new one.
    EXPECT_EQ(out.Sent(), (std::vector<Bytes>{a, b}));
}

TEST(BuffWrite, AnExactlyFullBufferGoesAtOnce) {
    RecordingOutput out;
    ASSERT_TRUE(out.Open(nullptr, 4, 188));
    const Bytes packet = Pattern(188, 7);
    out.Write(packet.data(), 188);
    // No flush: the sender gets it by itself.
    ASSERT_TRUE(qvtest::WaitFor([&] { return out.Sent().size() == 1; }, 10s));
    EXPECT_EQ(out.Sent()[0], packet);
}

TEST(BuffWrite, PacketsShareABufferUntilItIsFull) {
    RecordingOutput out;
    // 1316 bytes hold exactly seven packets of 188, so ten packets make one full buffer and three
    // packets over.
    ASSERT_TRUE(out.Open(nullptr, 8, 1316));
    Bytes all;
    for (unsigned i = 0; i < 10; ++i) {
        const Bytes p = Pattern(188, static_cast<unsigned char>(i));
        out.Write(p.data(), 188);
        all.insert(all.end(), p.begin(), p.end());
    }
    ASSERT_TRUE(out.Flush());
    const auto sent = out.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 1316u);
    EXPECT_EQ(sent[1].size(), 3 * 188u);  // the flush sends the rest
    Bytes joined = sent[0];
    joined.insert(joined.end(), sent[1].begin(), sent[1].end());
    // Sizes alone would not show a lost, repeated or swapped packet; the joined bytes do.
    EXPECT_EQ(joined, all);
}

TEST(BuffWrite, MoreThanABufferIsAFatalError) {
    RecordingOutput out;
    ASSERT_TRUE(out.Open(nullptr, 2, 188));
    const Bytes big(189);
    // One byte over the buffer size. No buffer could ever hold it, so the write throws instead of
    // waiting.
    EXPECT_THROW(out.Write(big.data(), 189), util::Panic);
}

TEST(BuffWrite, AFailingDeviceClosesTheRingSoNothingHangs) {
    RecordingOutput out;
    // Set before Open, so that the sender works with the limit from its first buffer on.
    out.FailFrom(1);
    ASSERT_TRUE(out.Open(nullptr, 2, 188));
    const Bytes p = Pattern(188, 0);
    // Far more than the ring holds: once the device failed, writes are
    // dropped instead of waiting for a sender that is gone.
    auto writing = std::async(std::launch::async, [&] {
        for (int i = 0; i < 50; ++i) out.Write(p.data(), 188);
        out.Flush();
    });
    // The writes run on another thread so that a hang shows up as a timeout here.
    ASSERT_EQ(writing.wait_for(10s), std::future_status::ready);
    writing.get();
    EXPECT_EQ(out.Sent().size(), 1u);
}

TEST(BuffWrite, FlushWaitsUntilTheSenderIsDone) {
    RecordingOutput out;
    ASSERT_TRUE(out.Open(nullptr, 4, 188));
    out.Hold(true);
    const Bytes p = Pattern(188, 0);
    // Three full buffers fit into the ring of four, so these writes return although the sender is
    // held, and only the flush has to wait.
    for (int i = 0; i < 3; ++i) out.Write(p.data(), 188);
    auto flushing = std::async(std::launch::async, [&] { return out.Flush(); });
    EXPECT_EQ(flushing.wait_for(100ms), std::future_status::timeout);
    out.Hold(false);
    EXPECT_TRUE(flushing.get());
    EXPECT_EQ(out.Sent().size(), 3u);
}

TEST(BuffWrite, CancelUnblocksAWriterWaitingForRoom) {
    RecordingOutput out;
    ASSERT_TRUE(out.Open(nullptr, 2, 188));
    out.Hold(true);
    const Bytes p = Pattern(188, 0);
    auto writing = std::async(std::launch::async, [&] {
        // Ten buffers into a ring of two whose sender is held: the writer must get stuck before
        // the end.
        for (int i = 0; i < 10; ++i) out.Write(p.data(), 188);
    });
    EXPECT_EQ(writing.wait_for(100ms), std::future_status::timeout);
    out.Cancel();
    // Ready while the sender is still held, so it was Cancel that freed the writer and not new
    // room in the ring.
    EXPECT_EQ(writing.wait_for(10s), std::future_status::ready);
    out.Hold(false);
}

TEST(BuffOpen, RefusesEmptyRingsAndSecondOpens) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"x:?buf_count=0", false},
        {"x:?buf_size=0", false},
        {"x:?buf_count=2&buf_size=2K", true},           // K factor
        {"x:?buf_count=1M&buf_size=1M", false},         // a terabyte is refused, not attempted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        util::URL url = Parse(c.url);
        RecordingOutput out;
        // The parameters in the URL override the 2 and 188 given here. Zero and oversized rings
        // make Open return false, whereas malformed numbers throw, as the next test shows.
        EXPECT_EQ(out.Open(&url, 2, 188), c.opens);
        if (c.opens) {
            // The ring is already open, so the second call is refused and does not replace it.
            EXPECT_FALSE(out.Open(nullptr, 2, 188));
        }
    }
}

TEST(BuffOpen, MalformedNumbersAreRefusedNotGuessed) {
    // A trailing letter that is no factor, an empty value, no digits at all, and a number beyond
    // 32 bits.
    for (const char* text : {"x:?buf_size=188x", "x:?buf_size=", "x:?buf_count=abc", "x:?buf_size=99999999999"}) {
        SCOPED_TRACE(text);
        util::URL url = Parse(text);
        RecordingOutput out;
        try {
            out.Open(&url, 2, 188);
            ADD_FAILURE() << "opened";
        } catch (const util::Panic& e) {
            // Finding the text at position 0 makes this a prefix test: the message must name the
            // parameter at fault, whatever follows.
            EXPECT_EQ(std::string(e.what()).rfind("invalid parameter: buf_", 0), 0u) << e.what();
        }
    }
}

TEST(BuffRead, SevenPacketsOfOneBufferThenTheEnd) {
    std::deque<Bytes> script{Pattern(1316, 0), Pattern(188, 50)};
    ScriptedInput in(script, ScriptedInput::Then::End);
    ASSERT_TRUE(in.Open(nullptr, 4, 1316));
    unsigned char packet[188];
    for (unsigned i = 0; i < 7; ++i) {
        ASSERT_EQ(in.Read(packet, 188), 188u) << i;
        // The pattern wraps at 256, so packet 2 starts with 376 - 256 = 120.
        EXPECT_EQ(packet[0], static_cast<unsigned char>(188 * i));
    }
    ASSERT_EQ(in.Read(packet, 188), 188u);
    EXPECT_EQ(packet[0], 50);
    EXPECT_EQ(in.Read(packet, 188), 0u);
    // The end is lasting: a further read gives 0 again and does not block.
    EXPECT_EQ(in.Read(packet, 188), 0u);
}

TEST(BuffRead, OneCallNeverSpansTwoBuffers) {
    ScriptedInput in({Pattern(100, 0), Pattern(100, 100)}, ScriptedInput::Then::End);
    ASSERT_TRUE(in.Open(nullptr, 4, 188));
    unsigned char out[188];
    EXPECT_EQ(in.Read(out, 60), 60u);
    // 188 bytes are asked for, but the first buffer has only 40 left after the 60 already read.
    // The read returns those, beginning with byte 60, and does not fill up from the next buffer.
    EXPECT_EQ(in.Read(out, 188), 40u);
    EXPECT_EQ(out[0], 60);
    EXPECT_EQ(in.Read(out, 188), 100u);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(in.Read(out, 188), 0u);
}

TEST(BuffRead, ADeviceErrorEndsTheInputNotTheProcess) {
    ScriptedInput in({Pattern(188, 1)}, ScriptedInput::Then::Throw);
    ASSERT_TRUE(in.Open(nullptr, 4, 188));
    unsigned char out[188];
    // Data delivered before the error still reaches the reader; only then does the exception from
    // the device appear as an ordinary end.
    EXPECT_EQ(in.Read(out, 188), 188u);
    EXPECT_EQ(in.Read(out, 188), 0u);
}

TEST(BuffRead, OneBufferRingStillDelivers) {
    // With one buffer there is no second to wait for before reading.
    ScriptedInput in({Pattern(188, 1), Pattern(188, 2)}, ScriptedInput::Then::Wait);
    // The script waits after its chunks instead of ending, so the reader cannot be released by an
    // end of input. Both chunks have to pass through the same buffer.
    ASSERT_TRUE(in.Open(nullptr, 1, 188));
    unsigned char out[188];
    auto reading = std::async(std::launch::async, [&] {
        unsigned got = in.Read(out, 188);
        return got + in.Read(out, 188);
    });
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    // Two full reads of 188 bytes.
    EXPECT_EQ(reading.get(), 376u);
    in.Cancel();
}

TEST(BuffRead, CancelEndsABlockedRead) {
    // With no chunks the device waits from its first call, so the read has nothing to return until
    // it is cancelled.
    ScriptedInput in({}, ScriptedInput::Then::Wait);
    ASSERT_TRUE(in.Open(nullptr, 4, 188));
    unsigned char out[188];
    auto reading = std::async(std::launch::async, [&] { return in.Read(out, 188); });
    EXPECT_EQ(reading.wait_for(100ms), std::future_status::timeout);
    in.Cancel();
    ASSERT_EQ(reading.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(reading.get(), 0u);
}

TEST(BuffRead, ReadAfterCloseFindsNothing) {
    ScriptedInput in({Pattern(188, 1), Pattern(188, 2), Pattern(188, 3)}, ScriptedInput::Then::End);
    ASSERT_TRUE(in.Open(nullptr, 4, 188));
    unsigned char out[188];
    // One of the three chunks is consumed, so data that was never read remains when the input is
    // closed.
    ASSERT_EQ(in.Read(out, 188), 188u);
    in.Close();
    // The buffers are gone: nothing of them may come back.
    EXPECT_EQ(in.Read(out, 188), 0u);
}

}  // namespace

// The ring arithmetic and chunk bookkeeping of one FIFO end, on plain memory.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "CQVRAMCommonFifo.h"

using namespace qvtk;

namespace {

// One end over a plain buffer. The far end's consumption, which the server
// and client FIFOs bring about, is reached through Consume.
class Ring : public CQVRAMCommonFifo {
public:
    // Sets the base class up directly, with no shared memory and no manager. The base keeps a raw
    // pointer into the vector, so the buffer must keep its size for the life of the ring.
    Ring(std::uint64_t size, bool writer) : m_Buffer(size) {
        m_pData = m_Buffer.data();
        m_RingSize = size;
        m_bWriter = writer;
    }
    // Passes the count on without a check of its own, so callers keep it within the number of
    // listed chunks.
    void Consume(std::uint64_t count) { DropOldest(count); }
    // The check has to come before the append. A refused descriptor never reaches the list, so the
    // ring stays as it was.
    HRESULT Receive(const CQVRAMFifoChunkInfoInternal& chunk) {
        return AcceptsDescriptor(chunk) ? AppendDescriptor(chunk) : E_INVALIDARG;
    }
    std::uint32_t ReadNumber() const { return m_ReadSQNmb; }
    std::uint32_t NumberOf(std::size_t i) const { return m_Chunks.at(i).SQNmb; }
    std::uint8_t* Base() { return m_Buffer.data(); }

    struct Stats {
        int chunks;
        long size, used, tail, head;
    };
    // Each look at the figures also checks their sum, so the tests below get that rule tested
    // wherever they call this.
    Stats Figures() {
        Stats s{};
        EXPECT_EQ(GetFifoStats(&s.chunks, &s.size, &s.used, &s.tail, &s.head), S_OK);
        EXPECT_EQ(s.used + s.tail + s.head, s.size);
        return s;
    }

    // Asks for a run; its offset from the ring's start, or -1 for none.
    long Ask(std::uint32_t maxSize, std::uint32_t minSize, std::uint32_t* size) {
        // At this level a lack of room is S_OK with a null pointer, and only wrong arguments fail.
        // A test that expects a refusal for lack of room therefore looks for -1.
        std::uint8_t* data = nullptr;
        EXPECT_EQ(GetChunksBuff(maxSize, minSize, &data, size), S_OK);
        return data == nullptr ? -1 : static_cast<long>(data - Base());
    }

private:
    std::vector<std::uint8_t> m_Buffer;
};

// Fills the whole array whatever the length, so that a comparison of the full struct meets no
// unset data byte.
CQVRAMFifoChunkClientInfo Info(std::uint32_t length, std::uint8_t fill) {
    CQVRAMFifoChunkClientInfo info;
    info.Length = length;
    std::memset(info.Data, fill, sizeof info.Data);
    return info;
}

TEST(FifoRing, WritesAtTheTailThenRefusesWhatNeitherRunHolds) {
    Ring ring(1000, true);
    std::uint32_t size = 0;
    EXPECT_EQ(ring.Ask(600, 100, &size), 0);
    EXPECT_EQ(size, 600u);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 600, nullptr), S_OK);

    EXPECT_EQ(ring.Ask(600, 500, &size), -1);  // tail 400, head 0
    EXPECT_EQ(size, 0u);
    // The tail run of 400 meets the minimum of 300, so it is granted from 600 on and the size is
    // cut from 600 to 400.
    EXPECT_EQ(ring.Ask(600, 300, &size), 600);
    EXPECT_EQ(size, 400u);
}

TEST(FifoRing, WrapsToTheHeadWhenOnlyTheHeadIsLongEnough) {
    Ring ring(1000, true);
    std::uint32_t size = 0;
    ring.Ask(600, 600, &size);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 600, nullptr), S_OK);
    ring.Ask(300, 300, &size);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 300, nullptr), S_OK);
    // Frees bytes 0 to 599. The chunk at 600 to 899 stays, which leaves a tail of 100 and a head
    // of 600.
    ring.Consume(1);

    // The minimum of 500 rules out the tail, so the run starts at 0. It is 600 long, not 700,
    // because it must stop before the chunk at 600. Asking alone moves W; no confirm is needed.
    EXPECT_EQ(ring.Ask(700, 500, &size), 0);
    EXPECT_EQ(size, 600u);
    // W is at the start now: the free run at W reaches up to the chunk at 600.
    const Ring::Stats s = ring.Figures();
    EXPECT_EQ(s.tail, 600);
    EXPECT_EQ(s.head, 0);
    // The 100 bytes past that chunk stay unused until it is consumed.
    EXPECT_EQ(s.used, 400);
}

TEST(FifoRing, AFullRingHasNoFreeRun) {
    Ring ring(1000, true);
    std::uint32_t size = 0;
    ring.Ask(1000, 1000, &size);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 1000, nullptr), S_OK);
    Ring::Stats s = ring.Figures();
    EXPECT_EQ(s.tail, 0);
    EXPECT_EQ(s.head, 0);
    EXPECT_EQ(s.used, 1000);

    // Oldest chunk starting exactly at W: full again, after a wrap.
    ring.Consume(1);
    ASSERT_EQ(ring.Ask(500, 500, &size), 0);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 500, nullptr), S_OK);
    ASSERT_EQ(ring.Ask(500, 500, &size), 500);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 500, nullptr), S_OK);
    // Leaves the chunk at 500 to 999. The next one fills 0 to 499, so W ends at 500, right where
    // the oldest chunk starts. Equal positions have to read as full here, not as empty, because
    // chunks are still listed.
    ring.Consume(1);
    ASSERT_EQ(ring.Ask(500, 500, &size), 0);
    ASSERT_EQ(ring.ConfirmChunkSize(0, 500, nullptr), S_OK);
    s = ring.Figures();
    EXPECT_EQ(s.chunks, 2);
    EXPECT_EQ(s.used, 1000);
    EXPECT_EQ(ring.Ask(1, 1, &size), -1);
}

TEST(FifoRing, AnEmptyRingStartsAgainAtZero) {
    Ring ring(1000, true);
    std::uint32_t size = 0;
    ring.Ask(300, 300, &size);
    // The chunk may start inside the granted run: it covers bytes 10 to 259, and the 10 bytes
    // before it are left unused.
    ASSERT_EQ(ring.ConfirmChunkSize(10, 250, nullptr), S_OK);
    ring.Consume(1);
    const Ring::Stats s = ring.Figures();
    EXPECT_EQ(s.chunks, 0);
    EXPECT_EQ(s.used, 0);
    // The last chunk ended at 260. Without the restart at 0 no single run could be 1000 bytes
    // long, although nothing is in use.
    EXPECT_EQ(ring.Ask(1000, 1000, &size), 0);
    EXPECT_EQ(size, 1000u);
}

TEST(FifoRing, ClientInfoLengthIsBoundedAndARefusalUsesNoNumber) {
    Ring writer(1000, true);
    std::uint32_t size = 0;
    writer.Ask(1000, 10, &size);
    // One more than the longest length accepted; 128 goes through below.
    CQVRAMFifoChunkClientInfo tooLong = Info(129, 1);
    EXPECT_EQ(writer.ConfirmChunkSize(0, 10, &tooLong), E_INVALIDARG);
    EXPECT_EQ(writer.Figures().chunks, 0);
    CQVRAMFifoChunkClientInfo full = Info(128, 2);
    EXPECT_EQ(writer.ConfirmChunkSize(0, 10, &full), S_OK);
    // No new request is needed between the two confirms: the second chunk takes the free bytes
    // after the first. A null client info is allowed.
    EXPECT_EQ(writer.ConfirmChunkSize(0, 10, nullptr), S_OK);

    // A reader fed with what the writer listed sees numbers 0 and 1 and
    // the client info unchanged; a missing info reads as all zero.
    Ring reader(1000, false);
    // Filled in by hand with the values the writer's first chunk has, as the two rings here share
    // no memory.
    CQVRAMFifoChunkInfoInternal chunk{};
    chunk.Offset = 0;
    chunk.Size = 10;
    chunk.SQNmb = 0;
    chunk.ClientInfo = full;
    ASSERT_EQ(reader.Receive(chunk), S_OK);
    CQVRAMFifoChunkInfo infos[2];
    int count = 0;
    ASSERT_EQ(reader.GetChunksInfo(2, infos, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::memcmp(&infos[0].ClientInfo, &full, sizeof full), 0);
}

TEST(FifoRing, ChunksAreNumberedInOrderAndSkippingCountsThem) {
    Ring writer(1000, true);
    Ring reader(1000, false);
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_GE(writer.Ask(100, 100, &size), 0);
        ASSERT_EQ(writer.ConfirmChunkSize(0, 100, nullptr), S_OK);
    }
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(writer.NumberOf(i), i);
    // What the writer listed, in order, is what a reader accepts.
    for (std::uint32_t i = 0; i < 3; ++i) {
        CQVRAMFifoChunkInfoInternal chunk{};
        // The offsets follow from the writer's three chunks of 100 bytes laid end to end: 0, 100
        // and 200.
        chunk.Offset = 100 * i;
        chunk.Size = 100;
        chunk.SQNmb = i;
        ASSERT_EQ(reader.Receive(chunk), S_OK) << i;
    }
    ASSERT_EQ(reader.SkipChunks(2), S_OK);
    EXPECT_EQ(reader.ReadNumber(), 2u);
    CQVRAMFifoChunkInfo infos[5];
    int count = 0;
    ASSERT_EQ(reader.GetChunksInfo(5, infos, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(infos[0].pData, reader.Base() + 200);

    struct Case {
        int skip;
        HRESULT expected;
        int left;
    };
    // The rows run in this order on one reader with one chunk left. 0 and -1 skip nothing and
    // still succeed, 2 is more than there is and leaves the chunk alone, and 1 takes it.
    const Case cases[] = {{0, S_OK, 1}, {-1, S_OK, 1}, {2, E_INVALIDARG, 1}, {1, S_OK, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(reader.SkipChunks(c.skip), c.expected) << c.skip;
        EXPECT_EQ(reader.Figures().chunks, c.left) << c.skip;
    }
    // 2 from the first skip and 1 from the table. The refused skip of 2 moved nothing.
    EXPECT_EQ(reader.ReadNumber(), 3u);
}

TEST(FifoRing, ReadingDoesNotConsume) {
    Ring reader(1000, false);
    for (std::uint32_t i = 0; i < 2; ++i) {
        CQVRAMFifoChunkInfoInternal chunk{};
        // Chunks at 5 and 305 with sizes 7 and 8: a reader accepts gaps before and between chunks,
        // as a writer may leave them.
        chunk.Offset = 300 * i + 5;
        chunk.Size = 7 + i;
        chunk.SQNmb = i;
        ASSERT_EQ(reader.Receive(chunk), S_OK);
    }
    // The second pass must see what the first one saw, pointers and sizes alike, because only
    // SkipChunks removes chunks.
    for (int pass = 0; pass < 2; ++pass) {
        CQVRAMFifoChunkInfo infos[5];
        int count = 0;
        ASSERT_EQ(reader.GetChunksInfo(5, infos, &count), S_OK);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(infos[0].pData, reader.Base() + 5);
        EXPECT_EQ(infos[0].Size, 7u);
        EXPECT_EQ(infos[1].pData, reader.Base() + 305);
        EXPECT_EQ(infos[1].Size, 8u);
    }
}

TEST(FifoRing, RefusesWrongUseWithoutChangingAnything) {
    Ring writer(1000, true);
    Ring reader(1000, false);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    CQVRAMFifoChunkInfo infos[1];
    int count = 0;
    struct Case {
        const char* what;
        HRESULT got;
        HRESULT expected;
    };
    // The calls run from top to bottom while the table is built, all on the same two rings, so one
    // that changed something could upset those after it. A chunk at 1 with 1000 bytes ends at
    // 1001, one past the tail. 0xFFFFFFFF + 2 is 1 in 32 bits, which would seem to fit.
    const Case cases[] = {
        {"room asked of a reading end", reader.GetChunksBuff(10, 10, &data, &size), E_INVALIDARG},
        {"a minimum of 0", writer.GetChunksBuff(10, 0, &data, &size), E_INVALIDARG},
        {"a minimum above the maximum", writer.GetChunksBuff(10, 11, &data, &size), E_INVALIDARG},
        {"a maximum above the ring", writer.GetChunksBuff(1001, 1, &data, &size), E_INVALIDARG},
        {"no data out", writer.GetChunksBuff(10, 10, nullptr, &size), E_POINTER},
        {"no size out", writer.GetChunksBuff(10, 10, &data, nullptr), E_POINTER},
        {"a confirm on a reading end", reader.ConfirmChunkSize(0, 1, nullptr), E_INVALIDARG},
        {"a chunk past the tail", writer.ConfirmChunkSize(1, 1000, nullptr), E_INVALIDARG},
        {"a chunk whose end wraps 32 bits", writer.ConfirmChunkSize(0xFFFFFFFFu, 2, nullptr), E_INVALIDARG},
        {"chunks read from a writing end", writer.GetChunksInfo(1, infos, &count), E_INVALIDARG},
        {"no chunks asked for", reader.GetChunksInfo(0, infos, &count), E_INVALIDARG},
        {"no array", reader.GetChunksInfo(1, nullptr, &count), E_POINTER},
        {"no count out", reader.GetChunksInfo(1, infos, nullptr), E_POINTER},
        {"a skip on a writing end", writer.SkipChunks(1), E_INVALIDARG},
        {"a skip past the list", reader.SkipChunks(1), E_INVALIDARG},
        {"no count", writer.GetChunksCount(nullptr), E_POINTER},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    long value = 0;
    EXPECT_EQ(writer.GetFifoStats(&count, &value, &value, &value, nullptr), E_POINTER);
    // After all the refusals the writer has no chunk and its free run is still the whole ring.
    EXPECT_EQ(writer.Figures().chunks, 0);
    EXPECT_EQ(writer.Figures().tail, 1000);
}

// Random requests, confirms and consumption against a model of the bytes in
// use: no run handed out may touch a listed chunk or leave the ring, an
// empty ring always grants all of itself, and the figures always add up.
TEST(FifoRing, RandomTrafficNeverHandsOutBytesInUse) {
    // A new seed for each run. The trace prints it with a failure, so the same traffic can be had
    // again by putting that number here.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // From the smallest ring there can be, where each request is for exactly one byte, to 64 KiB.
    // The size of 97 keeps the arithmetic off powers of two.
    for (std::uint64_t ringSize : {1u, 97u, 4096u, 65536u}) {
        SCOPED_TRACE("ring " + std::to_string(ringSize));
        Ring ring(ringSize, true);
        struct Span {
            std::uint64_t offset, size;
        };
        std::deque<Span> listed;
        std::uint64_t listedBytes = 0;
        for (int step = 0; step < 20000; ++step) {
            if (!listed.empty() && random() % 3 == 0) {
                // Between one chunk and all of them. The model drops the same number from its
                // front, as chunks are consumed oldest first.
                const std::uint64_t n = 1 + random() % listed.size();
                for (std::uint64_t i = 0; i < n; ++i) {
                    listedBytes -= listed.front().size;
                    listed.pop_front();
                }
                ring.Consume(n);
                continue;
            }
            const auto minSize = static_cast<std::uint32_t>(1 + random() % ringSize);
            // Lies between the minimum and the ring size. For a ring of 97 and a minimum of 90 the
            // remainder is 0 to 7, so the maximum is 90 to 97.
            const auto maxSize = static_cast<std::uint32_t>(minSize + random() % (ringSize - minSize + 1));
            std::uint32_t size = 0;
            const long at = ring.Ask(maxSize, minSize, &size);
            // A refusal is in order only while something is listed, since an empty ring has to
            // grant any size up to its own.
            if (at < 0) {
                ASSERT_FALSE(listed.empty()) << "an empty ring refused " << minSize;
                continue;
            }
            const auto start = static_cast<std::uint64_t>(at);
            ASSERT_GE(size, minSize);
            ASSERT_LE(size, maxSize);
            ASSERT_LE(start + size, ringSize);
            for (const Span& s : listed)
                ASSERT_TRUE(start + size <= s.offset || s.offset + s.size <= start)
                    << "run " << start << "+" << size << " over chunk " << s.offset << "+" << s.size;
            // May be 0: an empty chunk is confirmed and listed like any other and counts as a
            // chunk in the figures.
            const auto chunkSize = static_cast<std::uint32_t>(random() % (size + 1));
            // Puts the chunk anywhere in the run as long as it fits. A run of 10 and a chunk of 4
            // give offsets 0 to 6.
            const auto offset = static_cast<std::uint32_t>(random() % (size - chunkSize + 1));
            ASSERT_EQ(ring.ConfirmChunkSize(offset, chunkSize, nullptr), S_OK);
            listed.push_back({start + offset, chunkSize});
            listedBytes += chunkSize;
            const Ring::Stats s = ring.Figures();
            ASSERT_EQ(static_cast<std::size_t>(s.chunks), listed.size());
            // At least, not equal: bytes skipped before a chunk or left behind at the ring's end
            // by a wrap count as used though no chunk holds them. The wrap test above has 400 used
            // for a single chunk of 300.
            ASSERT_GE(static_cast<std::uint64_t>(s.used), listedBytes);
        }
    }
}

}  // namespace

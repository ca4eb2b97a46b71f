// Server FIFOs and their manager: creation and lookup, the operations a
// client FIFO uses, and what they refuse.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "fifo_test_support.h"
#include "CQVRAMServerFifoMgr.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"

using namespace qvtk;
using namespace qvtk::testing;
using namespace std::chrono_literals;

namespace {

// The memset leaves the client info with Length 0, so a descriptor built here carries nothing a
// test didn't set on purpose.
CQVRAMFifoChunkInfoInternal Chunk(std::uint64_t offset, std::uint32_t size, std::uint32_t number) {
    CQVRAMFifoChunkInfoInternal chunk;
    std::memset(&chunk, 0, sizeof chunk);
    chunk.Offset = offset;
    chunk.Size = size;
    chunk.SQNmb = number;
    return chunk;
}

// The last three fields divide the ring: bytes counted as used, then the two free runs. With one
// unread 400-byte chunk at offset 0 of a 1000-byte ring they are 400, 600 and 0.
struct Figures {
    int chunks;
    long size, used, tail, head;
};

// Every snapshot also checks that used, tail and head add up to the size, so a test that reads a
// single figure still covers the whole account.
Figures Stats(qv::IQVUnknown* fifo) {
    Figures f{};
    Ptr<IQVRAMFifoStats> stats = As<IQVRAMFifoStats>(fifo);
    EXPECT_EQ(stats->GetFifoStats(&f.chunks, &f.size, &f.used, &f.tail, &f.head), S_OK);
    EXPECT_EQ(f.used + f.tail + f.head, f.size);
    return f;
}

class ServerFifo : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the manager exists, so the manager itself counts as a leak if it outlives
        // TearDown.
        m_Baseline = qv::g_QVModule.load();
        m_Manager.Attach(Make<CQVRAMServerFifoMgr, IQVRAMServerFifoMgrEx2>().Detach());
        ASSERT_TRUE(m_Manager);
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so without this release the
        // manager would still be alive when the count is compared.
        m_Manager.Release();
        EXPECT_EQ(qv::g_QVModule.load(), m_Baseline) << "objects left alive";
    }

    // A writer of 0 makes the server the reading end, 1 the writing end. A failed creation is
    // reported but still returns an empty pointer, so a caller that can't go on must check it.
    Ptr<qv::IQVUnknown> Create(int writer, long size) {
        Ptr<qv::IQVUnknown> fifo;
        EXPECT_EQ(m_Manager->CreateServerFifo(writer, size, &fifo), S_OK);
        return fifo;
    }

    qv::GUID IdOf(qv::IQVUnknown* fifo) {
        qv::GUID id{};
        EXPECT_EQ(As<IQVRAMServerFifo>(fifo)->GetIdGuid(&id), S_OK);
        return id;
    }

    std::int32_t m_Baseline = 0;
    Ptr<IQVRAMServerFifoMgrEx2> m_Manager;
};

TEST_F(ServerFifo, IsFoundByItsNewGuidUntilItsLastReferenceGoes) {
    Ptr<qv::IQVUnknown> fifo = Create(1, 4096);
    ASSERT_TRUE(fifo);
    const qv::GUID id = IdOf(fifo);
    EXPECT_FALSE(id == qv::GUID{});
    // The second FIFO is a temporary: it lives until its GUID has been read and is gone when the
    // statement ends.
    EXPECT_FALSE(id == IdOf(Create(1, 4096))) << "every FIFO gets a GUID of its own";

    Ptr<qv::IQVUnknown> found;
    ASSERT_EQ(m_Manager->GetFifoByGUID(id, &found), S_OK);
    EXPECT_TRUE(found.IsEqualObject(fifo));
    EXPECT_EQ(Stats(found).size, 4096);
    // This reference has to go first, or the release of fifo below would not be the last one and
    // the GUID would still be found.
    found.Release();

    fifo.Release();
    Ptr<qv::IQVUnknown> gone;
    // The manager's own record doesn't keep a FIFO alive: once the callers' references are gone,
    // the lookup fails and leaves the out pointer empty.
    EXPECT_EQ(m_Manager->GetFifoByGUID(id, &gone), E_FAIL);
    EXPECT_FALSE(gone);
}

TEST_F(ServerFifo, AnswersEveryInterfaceOfBothSizeFamilies) {
    Ptr<IQVRAMServerFifoMgr> narrow = As<IQVRAMServerFifoMgr>(m_Manager);
    Ptr<IQVRAMServerFifoMgrEx> narrowEx = As<IQVRAMServerFifoMgrEx>(m_Manager);
    Ptr<IQVRAMServerFifoMgr2> wide = As<IQVRAMServerFifoMgr2>(m_Manager);
    ASSERT_TRUE(narrow && narrowEx && wide);
    Ptr<qv::IQVUnknown> viaNarrow, viaLocked;
    EXPECT_EQ(narrow->CreateServerFifo(0, 8192, &viaNarrow), S_OK);
    EXPECT_EQ(narrowEx->CreateServerFifoEx(1, 8192, &viaLocked, 1), S_OK);
    ASSERT_TRUE(viaNarrow && viaLocked);
    Ptr<qv::IQVUnknown> found;
    // Created through the narrow interface and found through the wide one, so both work on the
    // same set of FIFOs.
    EXPECT_EQ(wide->GetFifoByGUID(IdOf(viaNarrow), &found), S_OK);

    // The FIFO itself: its five interfaces, nothing else.
    for (const qv::IID& iid : {IQVRAMReadFifo::__uuid, IQVRAMWriteFifo::__uuid, IQVRAMServerFifo::__uuid,
                               IQVRAMFifoStats::__uuid, IQVRAMServerFifoInternal::__uuid}) {
        void* view = nullptr;
        EXPECT_EQ(viaNarrow->QueryInterface(iid, &view), S_OK) << qv::guid_to_string(iid);
        // A successful query hands back a reference; left unreleased it would show up in
        // TearDown's count.
        if (view != nullptr) static_cast<qv::IQVUnknown*>(view)->Release();
    }
    // Starts as a non-null value so that the check below proves a refused query clears the out
    // pointer, not merely leaves it alone.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(viaNarrow->QueryInterface(IQVRAMServerFifoMgr::__uuid, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ServerFifo, RefusesSizesBelowOneAndNullOuts) {
    Ptr<IQVRAMServerFifoMgr> narrow = As<IQVRAMServerFifoMgr>(m_Manager);
    Ptr<qv::IQVUnknown> fifo;
    EXPECT_EQ(m_Manager->CreateServerFifo(1, 0L, &fifo), E_INVALIDARG);
    EXPECT_EQ(narrow->CreateServerFifo(1, -1, &fifo), E_INVALIDARG);
    EXPECT_EQ(m_Manager->CreateServerFifoEx(1, std::numeric_limits<long>::min(), &fifo, 0), E_INVALIDARG);
    EXPECT_FALSE(fifo);
    EXPECT_EQ(m_Manager->CreateServerFifo(1, 4096L, nullptr), E_POINTER);
    EXPECT_EQ(m_Manager->GetFifoByGUID(qv::GUID{}, nullptr), E_POINTER);
    // The same lookup with a valid out pointer fails as not found, which sets this answer apart
    // from the null pointer error above.
    EXPECT_EQ(m_Manager->GetFifoByGUID(qv::GUID{}, &fifo), E_FAIL);
}

TEST_F(ServerFifo, AReadingEndListsWhatItsClientWriterHandsIn) {
    Ptr<qv::IQVUnknown> fifo = Create(0, 1000);
    Ptr<IQVRAMServerFifoInternal> internal = As<IQVRAMServerFifoInternal>(fifo);
    Ptr<IQVRAMReadFifo> reader = As<IQVRAMReadFifo>(fifo);
    // Three chunks end to end: [0, 100), [100, 200) and [200, 300), numbered 0 to 2.
    for (std::uint32_t i = 0; i < 3; ++i) ASSERT_EQ(internal->WriteDataChunkDescr(Chunk(100 * i, 100, i)), S_OK);
    int count = 0;
    ASSERT_EQ(reader->GetChunksCount(&count), S_OK);
    EXPECT_EQ(count, 3);

    ASSERT_EQ(reader->SkipChunks(2), S_OK);
    std::uint32_t readNumber = 0;
    // The read number is that of the next chunk to consume. With 0 and 1 skipped it is 2.
    ASSERT_EQ(internal->GetReadSQNmb(&readNumber), S_OK);
    EXPECT_EQ(readNumber, 2u);

    CQVRAMFifoChunkInfoInternal chunks[5];
    // Asks for up to five chunks from number 2 on. Only one is left, so count, not the room given,
    // says how many entries were filled.
    ASSERT_EQ(internal->GetServerChunks(2, 5, chunks, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(chunks[0].Offset, 200u);
    EXPECT_EQ(chunks[0].SQNmb, 2u);
    // A number nobody carries, and no room asked for: nothing.
    EXPECT_EQ(internal->GetServerChunks(0, 5, chunks, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(internal->GetServerChunks(2, 0, chunks, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(internal->GetServerChunks(2, 5, nullptr, &count), E_POINTER);
    EXPECT_EQ(internal->GetReadSQNmb(nullptr), E_POINTER);
}

TEST_F(ServerFifo, AWritingEndFreesRoomOnlyAsItsClientReaderReports) {
    Ptr<qv::IQVUnknown> fifo = Create(1, 1000);
    Ptr<IQVRAMWriteFifo> writer = As<IQVRAMWriteFifo>(fifo);
    Ptr<IQVRAMServerFifoInternal> internal = As<IQVRAMServerFifoInternal>(fifo);
    for (int i = 0; i < 5; ++i) {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        // No timeout is needed: five chunks of 100 take half of the ring, so there is room at
        // once.
        ASSERT_EQ(writer->GetChunksBuff(100, 100, &data, &size, 0), S_OK);
        ASSERT_EQ(writer->ConfirmChunkSize(0, 100, nullptr), S_OK);
    }
    // A writing end can't consume its own chunks. Only the client's reader knows what it has read,
    // and it reports that through SkipUntilNumber.
    EXPECT_EQ(As<IQVRAMReadFifo>(fifo)->SkipChunks(1), E_INVALIDARG);

    // The argument is the first number still unread: 3 drops chunks 0, 1 and 2 and keeps 3 and 4.
    ASSERT_EQ(internal->SkipUntilNumber(3), S_OK);
    std::uint32_t readNumber = 0;
    internal->GetReadSQNmb(&readNumber);
    EXPECT_EQ(readNumber, 3u);
    EXPECT_EQ(Stats(fifo).chunks, 2);
    // Reporting the same position again is accepted and changes nothing.
    ASSERT_EQ(internal->SkipUntilNumber(3), S_OK);
    EXPECT_EQ(Stats(fifo).chunks, 2);

    // A reader cannot have got past the newest chunk: refused, nothing lost.
    EXPECT_EQ(internal->SkipUntilNumber(6), E_INVALIDARG);
    // The position can't move back either: chunk 2 is already given up, and its room may have been
    // reused.
    EXPECT_EQ(internal->SkipUntilNumber(2), E_INVALIDARG);
    EXPECT_EQ(Stats(fifo).chunks, 2);
    // One past the newest chunk, number 4, is the furthest a reader can be, and it empties the
    // list.
    ASSERT_EQ(internal->SkipUntilNumber(5), S_OK);
    EXPECT_EQ(Stats(fifo).chunks, 0);
}

// Whatever a client hands in is checked against the ring, its free space
// and the numbering before it is listed.
TEST_F(ServerFifo, RefusesDescriptorsThatDoNotFitTheRing) {
    Ptr<qv::IQVUnknown> fifo = Create(0, 1000);
    Ptr<IQVRAMServerFifoInternal> internal = As<IQVRAMServerFifoInternal>(fifo);
    ASSERT_EQ(internal->WriteDataChunkDescr(Chunk(0, 400, 0)), S_OK);  // W = 400, R = 0

    // Offset, size and number would all be accepted here, which leaves the client info length as
    // the one reason to refuse.
    CQVRAMFifoChunkInfoInternal longInfo = Chunk(400, 10, 1);
    longInfo.ClientInfo.Length = 129;
    struct Case {
        const char* what;
        CQVRAMFifoChunkInfoInternal chunk;
    };
    // The next descriptor has to carry number 1 and lie in [400, 1000). In the wrapping case the
    // 64-bit sum of offset and size comes out as 8, so a check of the end alone would let it
    // through. The head run is [0, 0) while chunk 0 is unread, so even one byte at 0 is too many.
    const Case cases[] = {
        {"starts past the ring", Chunk(1001, 0, 1)},
        {"ends past the ring", Chunk(900, 200, 1)},
        {"end wraps 64 bits", Chunk(std::numeric_limits<std::uint64_t>::max() - 7, 16, 1)},
        {"lies over the unconsumed chunk", Chunk(200, 100, 1)},
        {"reaches into the unconsumed chunk from the head", Chunk(0, 1, 1)},
        {"skips a number", Chunk(400, 10, 2)},
        {"repeats a number", Chunk(400, 10, 0)},
        {"client info too long", longInfo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internal->WriteDataChunkDescr(c.chunk), E_INVALIDARG) << c.what;
        std::uint8_t byte = 0;
        // The call that also copies bytes must turn down the same descriptors, before anything is
        // listed.
        EXPECT_EQ(internal->WriteDataChunkAll(c.chunk, 1, &byte), E_INVALIDARG) << c.what;
    }
    // One chunk and a tail of 1000 - 400 = 600 are the figures from before the loop, so no refused
    // call left a trace.
    const Figures f = Stats(fifo);
    EXPECT_EQ(f.chunks, 1);
    EXPECT_EQ(f.tail, 600) << "the write position moved";

    // The tail is free up to the ring's end; after the first chunk is
    // consumed the head is free up to the newest.
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(400, 600, 1)), S_OK);
    ASSERT_EQ(As<IQVRAMReadFifo>(fifo)->SkipChunks(1), S_OK);
    // With chunk 0 consumed, chunk 1 fills [400, 1000) and the free run is [0, 400). One byte more
    // would overwrite unread data. The refusal doesn't use up number 2, which the next line sends
    // again.
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(0, 401, 2)), E_INVALIDARG);
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(0, 400, 2)), S_OK);

    // A writing end lists only its own chunks.
    Ptr<qv::IQVUnknown> writing = Create(1, 1000);
    // On an empty reading end this descriptor would be accepted, so the refusal comes from the
    // FIFO's direction alone.
    EXPECT_EQ(As<IQVRAMServerFifoInternal>(writing)->WriteDataChunkDescr(Chunk(0, 10, 0)), E_INVALIDARG);
    EXPECT_EQ(Stats(writing).chunks, 0);
}

// Once the writer has wrapped, the free space is the run between the newest
// chunk and the oldest; the head run is empty. An empty chunk placed at 0
// there would put the write position back over unread bytes, and the next
// descriptor over them would pass.
TEST_F(ServerFifo, KeepsUnreadBytesOnceTheWriterHasWrapped) {
    Ptr<qv::IQVUnknown> fifo = Create(0, 1000);
    Ptr<IQVRAMServerFifoInternal> internal = As<IQVRAMServerFifoInternal>(fifo);
    ASSERT_EQ(internal->WriteDataChunkDescr(Chunk(0, 600, 0)), S_OK);
    // The write position is now 900, with [900, 1000) still free behind it.
    ASSERT_EQ(internal->WriteDataChunkDescr(Chunk(600, 300, 1)), S_OK);
    ASSERT_EQ(As<IQVRAMReadFifo>(fifo)->SkipChunks(1), S_OK);           // R = 600
    // The writer may go back to 0 without filling the tail first. The 100 bytes it leaves at the
    // ring's end can't be written again until the reader has passed them.
    ASSERT_EQ(internal->WriteDataChunkDescr(Chunk(0, 300, 2)), S_OK);  // W = 300: [300, 600) is free

    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(0, 0, 3)), E_INVALIDARG) << "an empty chunk where nothing is free";
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(0, 600, 3)), E_INVALIDARG) << "over the unread [0, 300)";
    // Chunks 1 and 2 are listed. The tail is the run from 300 to 600, so used must be 700: 600
    // bytes of chunks and the 100 left over at the ring's end.
    const Figures f = Stats(fifo);
    EXPECT_EQ(f.chunks, 2);
    EXPECT_EQ(f.tail, 300);
    EXPECT_EQ(f.head, 0);
    // The free run itself still takes chunks, an empty one included.
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(300, 0, 3)), S_OK);
    // The empty chunk moved the numbering on but not the write position, so number 4 starts at 300
    // as well and fills the run exactly up to the unread chunk at 600.
    EXPECT_EQ(internal->WriteDataChunkDescr(Chunk(300, 300, 4)), S_OK);
}

TEST_F(ServerFifo, CopiesChunkBytesInAndOutWithinTheRingOnly) {
    Ptr<qv::IQVUnknown> fifo = Create(0, 1000);
    Ptr<IQVRAMServerFifoInternal> internal = As<IQVRAMServerFifoInternal>(fifo);
    std::uint8_t bytes[300];
    // The pattern repeats only after 256 bytes, so a copy that lands a few bytes off doesn't
    // compare equal.
    for (int i = 0; i < 300; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);

    EXPECT_EQ(internal->WriteDataChunkAll(Chunk(900, 100, 0), 300, bytes), E_INVALIDARG) << "longer than the chunk";
    EXPECT_EQ(internal->WriteDataChunkAll(Chunk(900, 100, 0), 0, bytes), E_INVALIDARG);
    EXPECT_EQ(internal->WriteDataChunkAll(Chunk(900, 100, 0), 100, nullptr), E_POINTER);
    // Number 0 is still the next one, since the refused calls listed nothing. A first chunk
    // needn't start at 0: any place in the free ring will do, here up to its very end.
    ASSERT_EQ(internal->WriteDataChunkAll(Chunk(700, 300, 0), 300, bytes), S_OK);

    // The reader finds the bytes in place, and a copy out gives them back.
    CQVRAMFifoChunkInfo info;
    int count = 0;
    ASSERT_EQ(As<IQVRAMReadFifo>(fifo)->GetChunksInfo(1, &info, &count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::memcmp(info.pData, bytes, 300), 0);
    std::uint8_t back[300] = {};
    // Reads by the descriptor's offset and the length passed in. The chunk needn't have been
    // consumed, and reading it doesn't consume it.
    ASSERT_EQ(internal->ReadDataChunk(Chunk(700, 300, 0), 300, back), S_OK);
    EXPECT_EQ(std::memcmp(back, bytes, 300), 0);

    struct Case {
        const char* what;
        std::uint64_t offset;
        int length;
        HRESULT expected;
    };
    // The ring has 1000 bytes: 999 + 1 just fits and 999 + 2 doesn't. The largest offset plus 2
    // wraps round to 1, so the start has to be checked as well. The descriptors have Size 0, which
    // shows that a read is held to the ring and not to the chunk's size.
    const Case cases[] = {
        {"to the ring's end", 999, 1, S_OK},
        {"one past the ring's end", 999, 2, E_INVALIDARG},
        {"start past the ring", 1001, 1, E_INVALIDARG},
        {"end wraps 64 bits", std::numeric_limits<std::uint64_t>::max(), 2, E_INVALIDARG},
        {"no length", 0, 0, E_INVALIDARG},
        {"negative length", 0, -1, E_INVALIDARG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(internal->ReadDataChunk(Chunk(c.offset, 0, 0), c.length, back), c.expected) << c.what;
    EXPECT_EQ(internal->ReadDataChunk(Chunk(0, 0, 0), 1, nullptr), E_POINTER);
}

TEST_F(ServerFifo, AFullRingWaitsAtMostOnceThenGivesNothing) {
    Ptr<qv::IQVUnknown> fifo = Create(1, 4096);
    Ptr<IQVRAMWriteFifo> writer = As<IQVRAMWriteFifo>(fifo);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    // Takes the whole ring as one chunk. Nobody reads it, so no room can come free for the rest of
    // the test.
    ASSERT_EQ(writer->GetChunksBuff(4096, 4096, &data, &size, 0), S_OK);
    ASSERT_EQ(writer->ConfirmChunkSize(0, 4096, nullptr), S_OK);

    const auto start = std::chrono::steady_clock::now();
    // Running out of time is not an error: the result is S_OK with a null pointer and size 0. A
    // writer has to look at those, not at the result.
    EXPECT_EQ(writer->GetChunksBuff(1, 1, &data, &size, 50), S_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    // Neither 0 nor -1 means waiting without end: on a ring that stays full, such a wait would
    // hang the test here.
    for (int timeout : {0, -1}) {
        data = reinterpret_cast<std::uint8_t*>(1);
        EXPECT_EQ(writer->GetChunksBuff(1, 1, &data, &size, timeout), S_OK);
        EXPECT_EQ(data, nullptr);
    }
    // More than the ring can ever hold is refused, whatever the smallest acceptable size, since no
    // wait could supply it.
    EXPECT_EQ(writer->GetChunksBuff(4097, 1, &data, &size, 50), E_INVALIDARG);
}

// A lookup racing the release of the last reference must never hand out
// the dying FIFO.
TEST_F(ServerFifo, LookupsRacingReleasesNeverReviveAFifo) {
    std::atomic<bool> done{false};
    std::mutex idLock;
    qv::GUID latest{};
    std::thread looker([&] {
        while (!done.load()) {
            qv::GUID id;
            {
                // The lock covers only the copy of the GUID, which can't be read in one step. The
                // lookup runs outside it, so it can meet a release halfway.
                std::lock_guard guard(idLock);
                id = latest;
            }
            Ptr<qv::IQVUnknown> found;
            // Failing to find the FIFO is a normal outcome here. Only a lookup that succeeds makes
            // a promise: the FIFO must then be alive and answer calls.
            if (m_Manager->GetFifoByGUID(id, &found) == S_OK) {
                int count = -1;
                EXPECT_EQ(As<IQVRAMReadFifo>(found)->GetChunksCount(&count), S_OK);
            }
        }
    });
    for (int i = 0; i < 1000; ++i) {
        Ptr<qv::IQVUnknown> fifo = Create(i % 2, 4096);
        ASSERT_TRUE(fifo);
        // The guard is declared after fifo and so is destroyed before it. The GUID is published
        // and the lock is free by the time the last reference goes, which is the moment the other
        // thread should hit.
        std::lock_guard guard(idLock);
        latest = IdOf(fifo);
    }
    // The looker uses the manager, so it must have ended before TearDown releases that and counts
    // objects.
    done = true;
    looker.join();
}

}  // namespace

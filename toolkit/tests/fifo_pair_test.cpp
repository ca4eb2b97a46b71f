// Client FIFOs and their manager: how a pair is made, and how a client end
// stays in step with its server FIFO.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fifo_test_support.h"
#include "CQVRAMClientFifo.h"
#include "CQVRAMClientFifoMgr.h"
#include "CQVRAMServerFifo.h"
#include "CQVRAMServerFifoMgr.h"
#include "CQVServerSharedRAMMgr.h"
#include "qvtk/IQVRAMClientFifo.h"
#include "qvtk/IQVRAMClientFifoMgr.h"
#include "qvtk/IQVRAMFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"

using namespace qvtk;
using namespace qvtk::testing;

namespace {

constexpr long kMiB = 0x100000;

// The out values of GetFifoStats in the order of its arguments. The three byte counts split the
// ring between them: what is used, the free run at the tail and the free run at the head.
struct Figures {
    int chunks;
    long size, used, tail, head;
};

// Works on either end of a pair and checks on each call that the three parts add up to the ring.
// The checks are EXPECT, not ASSERT, because a fatal assertion returns without a value and so
// can't stand in a function that returns one.
Figures Stats(qv::IQVUnknown* fifo) {
    Figures f{};
    EXPECT_EQ(As<IQVRAMFifoStats>(fifo)->GetFifoStats(&f.chunks, &f.size, &f.used, &f.tail, &f.head), S_OK);
    EXPECT_EQ(f.used + f.tail + f.head, f.size);
    return f;
}

// Writes one chunk of size bytes, each byte seed + its index, with seed as
// the client info.
void Put(qv::IQVUnknown* fifo, std::uint32_t size, std::uint8_t seed) {
    // The fifo must be a writing end with room for the whole chunk. A failed ASSERT below only
    // leaves Put, not the test that called it.
    Ptr<IQVRAMWriteFifo> writer = As<IQVRAMWriteFifo>(fifo);
    std::uint8_t* data = nullptr;
    std::uint32_t room = 0;
    // Maximum and minimum are equal, so the run granted is exactly size bytes long or the call
    // fails. No chunk is listed yet at this point.
    ASSERT_EQ(writer->GetChunksBuff(size, size, &data, &room, 0), S_OK);
    ASSERT_NE(data, nullptr);
    // The cast wraps at 256, so with seed 2 the byte at index 254 is 0 again. Seeds repeats the
    // same sum.
    for (std::uint32_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(seed + i);
    CQVRAMFifoChunkClientInfo info{};
    info.Length = 1;
    info.Data[0] = seed;
    // Confirms the run from its first byte to its last. This is the step that lists the chunk, so
    // the bytes have to be written before it.
    ASSERT_EQ(writer->ConfirmChunkSize(0, size, &info), S_OK);
}

// Every chunk the reader has waiting, checked against what Put wrote.
std::vector<std::uint8_t> Seeds(qv::IQVUnknown* fifo, int max) {
    // The result holds one seed per chunk, oldest first, so a test can compare order and content
    // in one go. A max above what is waiting is fine: count says how many entries were filled.
    std::vector<CQVRAMFifoChunkInfo> infos(static_cast<std::size_t>(max));
    int count = 0;
    // Looking leaves the chunks in place. Calling Seeds again shows them again until the test
    // calls SkipChunks.
    EXPECT_EQ(As<IQVRAMReadFifo>(fifo)->GetChunksInfo(max, infos.data(), &count), S_OK);
    std::vector<std::uint8_t> seeds;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t seed = infos[i].ClientInfo.Data[0];
        // The seed came along in the client info, so the expected bytes need no other knowledge of
        // the chunk. The first wrong byte ends the check of this chunk only, and its seed is still
        // returned for the comparison of order.
        for (std::uint32_t b = 0; b < infos[i].Size; ++b)
            if (infos[i].pData[b] != static_cast<std::uint8_t>(seed + b)) {
                ADD_FAILURE() << "chunk " << int(seed) << " byte " << b;
                break;
            }
        seeds.push_back(seed);
    }
    return seeds;
}

// A server manager that has no room above a given ring size, or fails
// every creation with a given status.
class ShortOfMemory final : public IQVRAMServerFifoMgr, public IQVRAMServerFifoMgr2 {
public:
    // Borrows the real manager without adding a reference, so the caller has to keep that manager
    // alive for as long as this object is used.
    ShortOfMemory(IQVRAMServerFifoMgr2* real, long largest, HRESULT failure = E_OUTOFMEMORY)
        : m_Real(real), m_Largest(largest), m_Failure(failure) {}

    // The plain unknown and IQVRAMServerFifoMgr get the same base pointer, which keeps one
    // identity for the object however often it is asked. An unknown interface nulls the out
    // pointer before the status is returned.
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (iid == qv::IID_IQVUnknown || iid == IQVRAMServerFifoMgr::__uuid)
            *out = static_cast<IQVRAMServerFifoMgr*>(this);
        else if (iid == IQVRAMServerFifoMgr2::__uuid)
            *out = static_cast<IQVRAMServerFifoMgr2*>(this);
        else
            return *out = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Counts but never deletes, since the object lives on the test's stack. The count starts at 1
    // for the test itself, so a final 1 means that the client manager gave back all it took.
    std::uint32_t AddRef() override { return ++m_Count; }
    std::uint32_t Release() override { return --m_Count; }

    // Widens and forwards, so a request through the int overload is recorded and limited in the
    // same way as one through the long overload.
    HRESULT CreateServerFifo(int writer, int size, qv::IQVUnknown** fifo) override {
        return CreateServerFifo(writer, static_cast<long>(size), fifo);
    }
    HRESULT CreateServerFifo(int writer, long size, qv::IQVUnknown** fifo) override {
        // Recorded ahead of the limit, so refused sizes appear in the list as well. With a largest
        // of 3 MiB, requests for 4 and then 3 MiB leave both entries, and only the second reaches
        // the real manager.
        m_Asked.push_back(size);
        if (size > m_Largest) return *fifo = nullptr, m_Failure;
        return m_Real->CreateServerFifo(writer, size, fifo);
    }
    HRESULT GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) override {
        return m_Real->GetFifoByGUID(id, fifo);
    }

    std::vector<long> m_Asked;
    std::uint32_t m_Count = 1;

private:
    IQVRAMServerFifoMgr2* m_Real;
    long m_Largest;
    HRESULT m_Failure;
};

// Gives each test its own server and client manager, not yet connected, and checks at the end that
// no object outlives it. Tests connect the two themselves or let Pair do it.
class FifoPair : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before either manager exists, so that TearDown can tell objects left by this test
        // from those that were there before it.
        m_Baseline = qv::g_QVModule.load();
        // Detach gives up the reference that Make returned and Attach takes it over, so each
        // manager ends up with the fixture as its one holder here.
        m_Servers.Attach(Make<CQVRAMServerFifoMgr, IQVRAMServerFifoMgr2>().Detach());
        m_Clients.Attach(Make<CQVRAMClientFifoMgr, IQVRAMClientFifoMgr2>().Detach());
        ASSERT_TRUE(m_Servers && m_Clients);
    }
    void TearDown() override {
        // The test body has returned by now and its local pointers are gone. Both managers must be
        // let go before the count is read, or they would show up as left alive themselves.
        m_Clients.Release();
        m_Servers.Release();
        EXPECT_EQ(qv::g_QVModule.load(), m_Baseline) << "objects left alive";
    }

    // A connected pair of ring size bytes, the client writing when writer.
    Ptr<qv::IQVUnknown> Pair(int writer, long size) {
        // A second ConnectPearMgr is refused, so a test may ask for several pairs only because the
        // flag remembers the first. The flag doesn't see a connection the test made itself, so
        // such a test must not call Pair as well.
        if (!m_Connected) {
            EXPECT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
            m_Connected = true;
        }
        Ptr<qv::IQVUnknown> client;
        long ringSize = 0;
        // Maximum and minimum are the same, which leaves no smaller ring to fall back to: the pair
        // has the size asked for or the call fails.
        EXPECT_EQ(m_Clients->CreateClientFifo(writer, size, size, 0, &ringSize, &client), S_OK);
        EXPECT_EQ(ringSize, size);
        return client;
    }

    // The client reports the id of its server FIFO and the server manager looks it up. The pointer
    // returned holds the server, so a test that wants to see it end must release that pointer too.
    Ptr<qv::IQVUnknown> ServerOf(qv::IQVUnknown* client) {
        qv::GUID id{};
        EXPECT_EQ(As<IQVRAMClientFifo>(client)->GetIdGuid(&id), S_OK);
        Ptr<qv::IQVUnknown> server;
        EXPECT_EQ(m_Servers->GetFifoByGUID(id, &server), S_OK);
        return server;
    }

    std::int32_t m_Baseline = 0;
    Ptr<IQVRAMServerFifoMgr2> m_Servers;
    Ptr<IQVRAMClientFifoMgr2> m_Clients;
    bool m_Connected = false;
};

// The roles are opposite: writer 1 makes the client the writing end and the server the reading
// end, and each refuses the other's calls.
TEST_F(FifoPair, AClientWriterPairsWithAReadingServerOfItsSize) {
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    Ptr<IQVRAMClientFifoMgr> narrow = As<IQVRAMClientFifoMgr>(m_Clients);
    Ptr<qv::IQVUnknown> client;
    int ringSize = 0;
    // Goes through the interface with int sizes. The maximum of 4 MiB is tried first and there is
    // memory for it, so the minimum of 1 MiB plays no part.
    ASSERT_EQ(narrow->CreateClientFifo(1, 0x400000, 0x100000, 0x1000, &ringSize, &client), S_OK);
    EXPECT_EQ(ringSize, 0x400000);

    Ptr<qv::IQVUnknown> server = ServerOf(client);
    ASSERT_TRUE(server);
    EXPECT_EQ(Stats(server).size, 0x400000);
    EXPECT_EQ(Stats(client).size, 0x400000);
    // The server end reads, the client end writes.
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(As<IQVRAMWriteFifo>(server)->GetChunksBuff(1, 1, &data, &size, 0), E_INVALIDARG);
    EXPECT_EQ(As<IQVRAMWriteFifo>(client)->GetChunksBuff(1, 1, &data, &size, 0), S_OK);
    int count = 0;
    CQVRAMFifoChunkInfo info;
    EXPECT_EQ(As<IQVRAMReadFifo>(client)->GetChunksInfo(1, &info, &count), E_INVALIDARG);

    // Releasing the client ends the server FIFO nobody else holds.
    qv::GUID id{};
    // The id has to be taken while the client is alive, since the lookup below needs it after both
    // ends are released.
    As<IQVRAMClientFifo>(client)->GetIdGuid(&id);
    server.Release();
    client.Release();
    Ptr<qv::IQVUnknown> gone;
    EXPECT_EQ(m_Servers->GetFifoByGUID(id, &gone), E_FAIL);
}

TEST_F(FifoPair, RefusesBadSizesAndAnUnconnectedManager) {
    Ptr<qv::IQVUnknown> fifo;
    // An unlikely start value, so that the 0 expected below can only have been written by the
    // refused call.
    long ringSize = -7;
    // These sizes are good, as later tests show. The refusal comes from the missing connection
    // alone.
    EXPECT_EQ(m_Clients->CreateClientFifo(1, kMiB, kMiB, 0, &ringSize, &fifo), E_INVALIDARG);
    EXPECT_EQ(ringSize, 0);
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);

    struct Case {
        const char* what;
        long max, min, floor;
    };
    // The valid order is maximum, minimum, floor, from large to small. The two negative cases keep
    // that order (-1, -1, -1 and 1 MiB, 1 MiB, -1), so only a check of the sign can refuse them.
    const Case cases[] = {
        {"maximum below minimum", kMiB, 2 * kMiB, 0},
        {"minimum below floor", 2 * kMiB, kMiB, kMiB + 1},
        {"negative maximum", -1, -1, -1},
        {"negative floor", kMiB, kMiB, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Clients->CreateClientFifo(1, c.max, c.min, c.floor, &ringSize, &fifo), E_INVALIDARG) << c.what;
    EXPECT_EQ(m_Clients->CreateClientFifo(1, kMiB, kMiB, 0, nullptr, &fifo), E_POINTER);
    EXPECT_EQ(m_Clients->CreateClientFifo(1, kMiB, kMiB, 0, &ringSize, nullptr), E_POINTER);
    int narrowSize = 0;
    EXPECT_EQ(As<IQVRAMClientFifoMgr>(m_Clients)->CreateClientFifo(1, 1, 1, 0, &narrowSize, nullptr), E_POINTER);
    // A ring of 0 bytes is no ring: the server's refusal comes back as is.
    EXPECT_EQ(m_Clients->CreateClientFifo(1, 0, 0, 0, &ringSize, &fifo), E_INVALIDARG);
    EXPECT_FALSE(fifo);
}

TEST_F(FifoPair, ConnectsOnceToAServerFifoManagerOfThisProcess) {
    Ptr<qv::IQVUnknown> sharedRam;
    // A live object that is no server FIFO manager, which tells a missing interface
    // (E_NOINTERFACE) apart from a missing object (E_INVALIDARG).
    sharedRam.Attach(Make<CQVServerSharedRAMMgr, qv::IQVUnknown>().Detach());
    EXPECT_EQ(m_Clients->ConnectPearMgr(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_Clients->ConnectPearMgr(sharedRam), E_NOINTERFACE);
    EXPECT_EQ(m_Clients->ConnectLocalHost(CLSID_QVRAMServerFifoMgr), E_NOTIMPL);
    EXPECT_EQ(m_Clients->ConnectRemoteHost(nullptr, CLSID_QVRAMServerFifoMgr), E_NOTIMPL);
    // Still succeeds after four failed attempts, so a failure doesn't use up the one connection a
    // client manager may have.
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    EXPECT_EQ(m_Clients->ConnectPearMgr(m_Servers), E_INVALIDARG);
}

TEST_F(FifoPair, TriesSmallerRingsWhileThePeerIsShortOfMemory) {
    struct Case {
        const char* what;
        long largest;
        HRESULT failure;
        HRESULT expected;
        long ringSize;
        std::vector<long> asked;
    };
    // Each retry asks for 1 MiB less until the minimum is reached. With room for 3 MiB the 4 is
    // refused and the 3 granted; with no room the list ends at 1 MiB and the last status comes
    // back with a ring size of 0. Only E_OUTOFMEMORY leads to a retry, so E_ACCESSDENIED ends
    // after one request.
    const Case cases[] = {
        {"room for 3 MiB", 3 * kMiB, E_OUTOFMEMORY, S_OK, 3 * kMiB, {4 * kMiB, 3 * kMiB}},
        {"no room at all", 0, E_OUTOFMEMORY, E_OUTOFMEMORY, 0, {4 * kMiB, 3 * kMiB, 2 * kMiB, kMiB}},
        {"another failure ends it", 0, E_ACCESSDENIED, E_ACCESSDENIED, 0, {4 * kMiB}},
    };
    for (const Case& c : cases) {
        // Declared before the client manager and the FIFO so that it is destroyed after them, even
        // when an ASSERT leaves the loop early.
        ShortOfMemory peer(m_Servers, c.largest, c.failure);
        Ptr<IQVRAMClientFifoMgr2> clients;
        clients.Attach(Make<CQVRAMClientFifoMgr, IQVRAMClientFifoMgr2>().Detach());
        ASSERT_EQ(clients->ConnectPearMgr(static_cast<IQVRAMServerFifoMgr*>(&peer)), S_OK);
        Ptr<qv::IQVUnknown> fifo;
        long ringSize = -1;
        EXPECT_EQ(clients->CreateClientFifo(1, 4 * kMiB, kMiB, 0, &ringSize, &fifo), c.expected) << c.what;
        EXPECT_EQ(ringSize, c.ringSize) << c.what;
        EXPECT_EQ(peer.m_Asked, c.asked) << c.what;
        if (c.expected == S_OK) {
            EXPECT_EQ(Stats(fifo).size, c.ringSize) << c.what;
        }
        // The FIFO and then the manager have to go before the count is compared, as either may
        // still hold the peer.
        fifo.Release();
        clients.Release();
        EXPECT_EQ(peer.m_Count, 1u) << c.what << ": the peer is still held";
    }
}

TEST_F(FifoPair, AClientWriterLearnsFromTheServerWhatWasConsumed) {
    Ptr<qv::IQVUnknown> client = Pair(1, 0x10000);
    Ptr<qv::IQVUnknown> server = ServerOf(client);
    // Leaves one free byte, too little for the next request but not a full ring.
    for (std::uint8_t seed = 0; seed < 3; ++seed) Put(client, 21845, seed);  // 65535 of 65536 bytes

    CQVRAMFifoChunkInfoInternal listed[5];
    int count = 0;
    ASSERT_EQ(As<IQVRAMServerFifoInternal>(server)->GetServerChunks(0, 5, listed, &count), S_OK);
    ASSERT_EQ(count, 3);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(listed[i].SQNmb, i);
    EXPECT_EQ(Seeds(server, 5), (std::vector<std::uint8_t>{0, 1, 2}));

    // No room before the server's reader consumes; then the client drops
    // what was consumed and wraps.
    Ptr<IQVRAMWriteFifo> writer = As<IQVRAMWriteFifo>(client);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(writer->GetChunksBuff(20000, 20000, &data, &size, 0), S_FALSE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(Stats(client).chunks, 3);
    ASSERT_EQ(As<IQVRAMReadFifo>(server)->SkipChunks(2), S_OK);
    EXPECT_EQ(Stats(client).chunks, 3) << "only a lack of room makes the client ask";
    // The server has consumed chunks 0 and 1, which covered bytes 0 to 43689. The tail still has
    // one byte, so the 20000 bytes come from the start of the ring, and only chunk 2 stays listed.
    ASSERT_EQ(writer->GetChunksBuff(20000, 20000, &data, &size, 0), S_OK);
    EXPECT_EQ(Stats(client).chunks, 1);
    EXPECT_EQ(size, 20000u);
    // Put asks for the same room once more. That works because the run granted above was never
    // confirmed and so is still free.
    Put(client, 20000, 3);
    EXPECT_EQ(Seeds(server, 5), (std::vector<std::uint8_t>{2, 3}));
}

TEST_F(FifoPair, AClientReaderFetchesFiveAtATimeAndReportsWhatItSkipped) {
    Ptr<qv::IQVUnknown> client = Pair(0, 0x10000);
    Ptr<qv::IQVUnknown> server = ServerOf(client);
    for (std::uint8_t seed = 0; seed < 7; ++seed) Put(server, 1000, seed);
    EXPECT_EQ(Stats(client).chunks, 0) << "nothing fetched yet";

    // Ten are asked for and seven are waiting, yet one call fetches five at most. The other two
    // stay with the server until a later call.
    EXPECT_EQ(Seeds(client, 10), (std::vector<std::uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Stats(client).chunks, 5);
    ASSERT_EQ(As<IQVRAMReadFifo>(client)->SkipChunks(5), S_OK);
    std::uint32_t readNumber = 0;
    // The client's skip has moved the server's read number from 0 to 5 as well, which leaves 7 - 5
    // = 2 chunks there.
    As<IQVRAMServerFifoInternal>(server)->GetReadSQNmb(&readNumber);
    EXPECT_EQ(readNumber, 5u);
    EXPECT_EQ(Stats(server).chunks, 2);

    EXPECT_EQ(Seeds(client, 10), (std::vector<std::uint8_t>{5, 6}));
    ASSERT_EQ(As<IQVRAMReadFifo>(client)->SkipChunks(2), S_OK);
    EXPECT_EQ(Stats(server).chunks, 0);
    EXPECT_EQ(Stats(server).used, 0);
    EXPECT_EQ(Seeds(client, 10), (std::vector<std::uint8_t>{}));
    EXPECT_EQ(As<IQVRAMReadFifo>(client)->SkipChunks(1), E_INVALIDARG);
    EXPECT_EQ(As<IQVRAMWriteFifo>(client)->ConfirmChunkSize(0, 1, nullptr), E_INVALIDARG);
}

TEST_F(FifoPair, AFullRingGivesAClientWriterFalseAtOnce) {
    Ptr<qv::IQVUnknown> client = Pair(1, 4096);
    Put(client, 4096, 9);
    // Neither start value is one the call should leave behind, so the checks below prove that a
    // lack of room clears both.
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
    std::uint32_t size = 7;
    EXPECT_EQ(As<IQVRAMWriteFifo>(client)->GetChunksBuff(1, 1, &data, &size, 0), S_FALSE);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(As<IQVRAMWriteFifo>(client)->GetChunksBuff(1, 1, &data, &size, 20), S_FALSE);
}

TEST_F(FifoPair, AnUnattachedClientRefusesEverything) {
    Ptr<qv::IQVUnknown> client;
    // Only created, never given a ring through FinalConstruct2 as PrivateRing does it.
    client.Attach(Make<CQVRAMClientFifo, qv::IQVUnknown>().Detach());
    qv::GUID id{};
    EXPECT_EQ(As<IQVRAMClientFifo>(client)->GetIdGuid(&id), E_INVALIDARG);
    EXPECT_EQ(As<IQVRAMClientFifo>(client)->GetIdGuid(nullptr), E_POINTER);
    // Skipping 0 chunks is accepted by an end that is set up, so this refusal can only come from
    // the missing ring.
    EXPECT_EQ(As<IQVRAMReadFifo>(client)->SkipChunks(0), E_INVALIDARG);
    CQVRAMFifoChunkInfo info;
    int count = 0;
    EXPECT_EQ(As<IQVRAMReadFifo>(client)->GetChunksInfo(1, &info, &count), E_INVALIDARG);
}

// A client whose ring is private (nobody served it) moves every chunk's
// bytes through the server's copy operations.
class PrivateRing : public FifoPair {
protected:
    // Builds a pair by hand, with a relay between the client and m_Server. The relay pointer
    // handed out owns nothing: it may be used only while the returned client lives. Release the
    // client and m_Server before attaching again.
    Ptr<qv::IQVUnknown> Attach(int writer, RelayServerFifo** relay) {
        Ptr<qv::IQVUnknown> made;
        EXPECT_EQ(m_Servers->CreateServerFifo(writer ? 0 : 1, 0x10000L, &made), S_OK);
        m_Server = made;
        *relay = new RelayServerFifo(As<IQVRAMServerFifoInternal>(m_Server));
        qv::QVComObject<CQVRAMClientFifo>* client = nullptr;
        EXPECT_EQ(qv::QVComObject<CQVRAMClientFifo>::CreateInstance(&client), S_OK);
        Ptr<qv::IQVUnknown> held(client->GetNonDelegatingUnknown());
        EXPECT_EQ(client->FinalConstruct2(writer, 0x10000, *relay), S_OK);
        (*relay)->Release();  // the client's table entry holds it now
        return held;
    }
    void TearDown() override {
        // Members of the fixture outlive TearDown, so the server has to be released here, before
        // the base class counts the objects left.
        m_Server.Release();
        FifoPair::TearDown();
    }
    Ptr<qv::IQVUnknown> m_Server;
};

TEST_F(PrivateRing, ChunkBytesTravelByCopyBothWays) {
    RelayServerFifo* relay = nullptr;
    Ptr<qv::IQVUnknown> writer = Attach(1, &relay);
    for (std::uint8_t seed = 10; seed < 13; ++seed) Put(writer, 5000, seed);
    EXPECT_EQ(Seeds(m_Server, 5), (std::vector<std::uint8_t>{10, 11, 12}));
    writer.Release();
    m_Server.Release();

    Ptr<qv::IQVUnknown> reader = Attach(0, &relay);
    for (std::uint8_t seed = 20; seed < 23; ++seed) Put(m_Server, 5000, seed);
    EXPECT_EQ(Seeds(reader, 5), (std::vector<std::uint8_t>{20, 21, 22}));
    // One copy for each of the three chunks. It is read while the reader is still held, since the
    // client is what keeps the relay alive.
    EXPECT_EQ(relay->m_Reads, 3);
}

TEST_F(PrivateRing, AChunkTheServerRefusesIsTakenBackSoNumbersStayInStep) {
    RelayServerFifo* relay = nullptr;
    Ptr<qv::IQVUnknown> writer = Attach(1, &relay);
    Put(writer, 100, 1);
    // Refuses the next chunk only; the Put further down goes through again.
    relay->m_RefuseWrites = 1;
    Ptr<IQVRAMWriteFifo> write = As<IQVRAMWriteFifo>(writer);
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    ASSERT_EQ(write->GetChunksBuff(100, 100, &data, &size, 0), S_OK);
    EXPECT_EQ(write->ConfirmChunkSize(0, 100, nullptr), E_FAIL);
    // The refused chunk is off the client's list and its 100 bytes are back in the tail, which is
    // 65536 - 100 = 65436 bytes long, all but the first chunk.
    EXPECT_EQ(Stats(writer).chunks, 1);
    EXPECT_EQ(Stats(writer).tail, 0x10000 - 100);
    Put(writer, 100, 2);

    CQVRAMFifoChunkInfoInternal listed[5];
    int count = 0;
    ASSERT_EQ(As<IQVRAMServerFifoInternal>(m_Server)->GetServerChunks(0, 5, listed, &count), S_OK);
    ASSERT_EQ(count, 2);
    // Takes the number and the offset that the refused chunk had. Had the client moved on to
    // number 2, the server, which expects 1, would have turned this chunk down.
    EXPECT_EQ(listed[1].SQNmb, 1u);
    EXPECT_EQ(listed[1].Offset, 100u);
    EXPECT_EQ(Seeds(m_Server, 5), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(PrivateRing, AReaderRefusesFetchedDescriptorsThatDoNotFit) {
    struct Case {
        const char* what;
        std::function<void(CQVRAMFifoChunkInfoInternal*, int*)> tamper;
        int kept;  // descriptors listed before the bad one
    };
    // The two chunks lie at 0 and 1000, 1000 bytes each. An offset of 65526 ends at 66526, past
    // 65536. An offset of 2^64 - 5 ends at 995 after the wrap, so a plain sum would look as if it
    // fitted. An offset of 1 for the second runs into the first, which was already taken over and
    // stays listed.
    const Case cases[] = {
        {"past the ring", [](CQVRAMFifoChunkInfoInternal* c, int*) { c[0].Offset = 0x10000 - 10; }, 0},
        {"end wraps 64 bits", [](CQVRAMFifoChunkInfoInternal* c, int*) { c[0].Offset = ~std::uint64_t{0} - 4; }, 0},
        {"out of step", [](CQVRAMFifoChunkInfoInternal* c, int*) { c[0].SQNmb = 7; }, 0},
        {"second over the first", [](CQVRAMFifoChunkInfoInternal* c, int*) { c[1].Offset = c[0].Offset + 1; }, 1},
        {"client info too long", [](CQVRAMFifoChunkInfoInternal* c, int*) { c[0].ClientInfo.Length = 200; }, 0},
        {"more than asked for", [](CQVRAMFifoChunkInfoInternal*, int* n) { *n = 6; }, 0},
        {"a negative count", [](CQVRAMFifoChunkInfoInternal*, int* n) { *n = -1; }, 0},
    };
    for (const Case& c : cases) {
        RelayServerFifo* relay = nullptr;
        Ptr<qv::IQVUnknown> reader = Attach(0, &relay);
        Put(m_Server, 1000, 1);
        Put(m_Server, 1000, 2);
        relay->m_Tamper = c.tamper;
        CQVRAMFifoChunkInfo infos[5];
        int count = 0;
        // The call fails as a whole even when a good descriptor came before the bad one.
        EXPECT_EQ(As<IQVRAMReadFifo>(reader)->GetChunksInfo(5, infos, &count), E_FAIL) << c.what;
        EXPECT_EQ(Stats(reader).chunks, c.kept) << c.what;
        relay->m_Tamper = nullptr;
        reader.Release();
        m_Server.Release();
    }
}

}  // namespace

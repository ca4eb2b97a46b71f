// Shared RAM blocks, client views and their managers.
#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "fifo_test_support.h"
#include "CQVClientSharedRAM.h"
#include "CQVClientSharedRAMMgr.h"
#include "CQVRAMServerFifoMgr.h"
#include "CQVServerSharedRAM.h"
#include "CQVServerSharedRAMMgr.h"
#include "qvtk/IQVClientSharedRAM.h"
#include "qvtk/IQVServerSharedRAM.h"

using namespace qvtk;
using namespace qvtk::testing;

namespace {

// Exercises the shared RAM managers inside one process, with a peer process for the cross-process
// case. The fixture gives each test a fresh server and client manager, and blocks are then
// created, looked up by GUID and released through them. The list of served blocks doesn't keep
// them alive: a block lasts as long as someone holds a reference or a view of it. The fixture
// compares the module's object count before and after each test, so a leaked reference fails the
// test that caused it.
constexpr qv::GUID kGiven = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"_guid;

// Reads this process's locked memory from /proc, in KiB. The prefix is 6 characters long, and
// strtol skips the blanks after it and stops at the unit, so "VmLck: 4096 kB" gives 4096. Returns
// -1 if there is no such line.
long VmLckKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmLck:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The size starts at -1 so that a failed Describe can't be mistaken for an empty block, which
// reports 0.
struct Block {
    qv::GUID id{};
    std::uint8_t* data = nullptr;
    int size = -1;
};

// Works for server blocks and client views alike, since both interfaces offer the same two
// getters. The reference taken here is dropped on return, so the data pointer is good only while
// the caller still holds the object.
template <class I>
Block Describe(qv::IQVUnknown* object) {
    Block b;
    Ptr<I> block = As<I>(object);
    EXPECT_TRUE(block);
    if (!block) return b;
    EXPECT_EQ(block->GetIdGuid(&b.id), S_OK);
    EXPECT_EQ(block->GetParameters(&b.data, &b.size), S_OK);
    return b;
}

class SharedRAM : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the managers exist, so that TearDown can expect exactly this count once
        // they are gone.
        m_Baseline = qv::g_QVModule.load();
        m_Servers.Attach(Make<CQVServerSharedRAMMgr, IQVServerSharedRAMMgr>().Detach());
        m_Clients.Attach(Make<CQVClientSharedRAMMgr, IQVClientSharedRAMMgr>().Detach());
        ASSERT_TRUE(m_Servers && m_Clients);
    }
    void TearDown() override {
        // The managers are counted objects too and have to go before the comparison; the test
        // body's own pointers are already destroyed by then.
        m_Clients.Release();
        m_Servers.Release();
        EXPECT_EQ(qv::g_QVModule.load(), m_Baseline) << "objects left alive";
    }

    // The reference a successful lookup returns is dropped on leaving, so asking doesn't prolong a
    // block's life. It also checks that status and pointer agree: an object with S_OK, none
    // otherwise.
    bool Listed(const qv::GUID& id) {
        Ptr<qv::IQVUnknown> found;
        const HRESULT hr = m_Servers->GetSharedRAMByGUID(id, &found);
        EXPECT_EQ(hr == S_OK, bool(found));
        return hr == S_OK;
    }

    std::int32_t m_Baseline = 0;
    Ptr<IQVServerSharedRAMMgr> m_Servers;
    Ptr<IQVClientSharedRAMMgr> m_Clients;
};

TEST_F(SharedRAM, AZeroGuidGetsANewOneAndTheBlockIsFoundByIt) {
    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(qv::GUID{}, 4096, &block), S_OK);
    const Block b = Describe<IQVServerSharedRAM>(block);
    EXPECT_FALSE(b.id == qv::GUID{});
    EXPECT_NE(b.data, nullptr);
    EXPECT_EQ(b.size, 4096);
    std::memset(b.data, 0x5A, 4096);

    Ptr<qv::IQVUnknown> found;
    ASSERT_EQ(m_Servers->GetSharedRAMByGUID(b.id, &found), S_OK);
    EXPECT_TRUE(found.IsEqualObject(block));

    Ptr<qv::IQVUnknown> given;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 100, &given), S_OK);
    EXPECT_TRUE(Describe<IQVServerSharedRAM>(given).id == kGiven);
    // Adding a second block must not push the first off the list.
    EXPECT_TRUE(Listed(b.id));
}

TEST_F(SharedRAM, RefusesSizesBelowOneAndLeavesNothingBehind) {
    Ptr<qv::IQVUnknown> block;
    for (int size : {0, -1}) {
        EXPECT_EQ(m_Servers->CreateServerSharedRAM(kGiven, size, &block), E_INVALIDARG) << size;
        EXPECT_FALSE(block);
        EXPECT_FALSE(Listed(kGiven)) << size;
    }
    EXPECT_EQ(m_Servers->CreateServerSharedRAMEx(kGiven, 4096, nullptr, 0), E_POINTER);
    EXPECT_EQ(m_Servers->GetSharedRAMByGUID(kGiven, nullptr), E_POINTER);
    // The name is still free.
    EXPECT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 4096, &block), S_OK);
}

TEST_F(SharedRAM, LookupsOfUnknownGuidsFindNothing) {
    Ptr<qv::IQVUnknown> found(reinterpret_cast<qv::IQVUnknown*>(0));
    EXPECT_EQ(m_Servers->GetSharedRAMByGUID(kGiven, &found), E_FAIL);
    EXPECT_FALSE(found);
    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(qv::GUID{}, 64, &block), S_OK);
    EXPECT_EQ(m_Servers->GetSharedRAMByGUID(kGiven, &found), E_FAIL);
    EXPECT_FALSE(found);
}

TEST_F(SharedRAM, ReleasingTheLastReferenceTakesTheBlockOffTheList) {
    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 64, &block), S_OK);
    EXPECT_TRUE(Listed(kGiven));
    block.Release();
    EXPECT_FALSE(Listed(kGiven));
    // And the section is no longer served: the GUID can be used again.
    EXPECT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 64, &block), S_OK);
}

TEST_F(SharedRAM, ASecondBlockOfAServedGuidFailsAndTheFirstStaysListed) {
    Ptr<qv::IQVUnknown> first;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 64, &first), S_OK);
    Ptr<qv::IQVUnknown> second;
    // A GUID already being served is reported as E_OUTOFMEMORY, not with a code of its own.
    EXPECT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 64, &second), E_OUTOFMEMORY);
    EXPECT_FALSE(second);
    Ptr<qv::IQVUnknown> found;
    ASSERT_EQ(m_Servers->GetSharedRAMByGUID(kGiven, &found), S_OK);
    EXPECT_TRUE(found.IsEqualObject(first));
}

TEST_F(SharedRAM, ABlockMadeByItsClassIsEmpty) {
    Ptr<qv::IQVUnknown> server, client;
    server.Attach(Make<CQVServerSharedRAM, qv::IQVUnknown>().Detach());
    client.Attach(Make<CQVClientSharedRAM, qv::IQVUnknown>().Detach());
    for (const Block& b : {Describe<IQVServerSharedRAM>(server), Describe<IQVClientSharedRAM>(client)}) {
        EXPECT_TRUE(b.id == qv::GUID{});
        EXPECT_EQ(b.data, nullptr);
        EXPECT_EQ(b.size, 0);
    }
    Ptr<IQVServerSharedRAM> block = As<IQVServerSharedRAM>(server);
    int size = 0;
    std::uint8_t* data = nullptr;
    EXPECT_EQ(block->GetIdGuid(nullptr), E_POINTER);
    EXPECT_EQ(block->GetParameters(nullptr, &size), E_POINTER);
    EXPECT_EQ(block->GetParameters(&data, nullptr), E_POINTER);
}

TEST_F(SharedRAM, TheClientManagerConnectsOnceToAServerSideManager) {
    Ptr<qv::IQVUnknown> view;
    // The size is valid here, so the refusal comes from the missing connection. The same code is
    // expected for bad sizes after connecting, below.
    EXPECT_EQ(m_Clients->CreateClientSharedRAM(qv::GUID{}, 64, &view), E_INVALIDARG);
    Ptr<qv::IQVUnknown> fifos;
    fifos.Attach(Make<CQVRAMServerFifoMgr, qv::IQVUnknown>().Detach());
    EXPECT_EQ(m_Clients->ConnectPearMgr(nullptr), E_INVALIDARG);
    EXPECT_EQ(m_Clients->ConnectPearMgr(fifos), E_NOINTERFACE);
    EXPECT_EQ(m_Clients->ConnectLocalHost(CLSID_QVServerSharedRAMMgr), E_NOTIMPL);
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    // A second connection is refused even when it names the same manager.
    EXPECT_EQ(m_Clients->ConnectPearMgr(m_Servers), E_INVALIDARG);

    EXPECT_EQ(m_Clients->CreateClientSharedRAM(qv::GUID{}, 64, nullptr), E_POINTER);
    for (int size : {0, -1}) EXPECT_EQ(m_Clients->CreateClientSharedRAM(qv::GUID{}, size, &view), E_INVALIDARG);
}

TEST_F(SharedRAM, AViewMapsTheSameBytesAndKeepsItsBlockAlive) {
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    Ptr<qv::IQVUnknown> view;
    ASSERT_EQ(m_Clients->CreateClientSharedRAM(qv::GUID{}, 8192, &view), S_OK);
    const Block mine = Describe<IQVClientSharedRAM>(view);
    ASSERT_NE(mine.data, nullptr);
    EXPECT_EQ(mine.size, 8192);

    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->GetSharedRAMByGUID(mine.id, &block), S_OK);
    const Block theirs = Describe<IQVServerSharedRAM>(block);
    // Different addresses show that the view has a mapping of its own, which gives the byte
    // comparisons below their meaning.
    EXPECT_NE(theirs.data, mine.data);
    for (int i = 0; i < 8192; ++i) mine.data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    EXPECT_EQ(std::memcmp(theirs.data, mine.data, 8192), 0);
    // The pattern left 0xE8 in this last byte (8191 * 31 + 7 = 253928, low byte 232), so reading
    // 0xEE through the view proves that writes travel in this direction too.
    theirs.data[8191] = 0xEE;
    EXPECT_EQ(mine.data[8191], 0xEE);

    // Only the view holds the block now.
    block.Release();
    EXPECT_TRUE(Listed(mine.id));
    view.Release();
    EXPECT_FALSE(Listed(mine.id));
}

TEST_F(SharedRAM, AViewOfAServedGuidFailsAndLeavesNothing) {
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->CreateServerSharedRAM(kGiven, 64, &block), S_OK);
    // Counted with the first block alive, so any object left over from the failed view would show
    // up as a higher count.
    const std::int32_t before = qv::g_QVModule.load();
    Ptr<qv::IQVUnknown> view;
    EXPECT_EQ(m_Clients->CreateClientSharedRAM(kGiven, 64, &view), E_OUTOFMEMORY);
    EXPECT_FALSE(view);
    EXPECT_EQ(qv::g_QVModule.load(), before);
    Ptr<qv::IQVUnknown> found;
    ASSERT_EQ(m_Servers->GetSharedRAMByGUID(kGiven, &found), S_OK);
    EXPECT_TRUE(found.IsEqualObject(block));
}

TEST_F(SharedRAM, ALockedBlockStaysInMemoryUntilReleased) {
    const long before = VmLckKiB();
    Ptr<qv::IQVUnknown> block;
    ASSERT_EQ(m_Servers->CreateServerSharedRAMEx(qv::GUID{}, 4 << 20, &block, 1), S_OK);
    // 4 << 20 bytes are 4096 KiB, a whole number of pages, so the difference is exact. Only the
    // difference is tested, as the process may already hold other locks.
    EXPECT_EQ(VmLckKiB() - before, 4096);
    block.Release();
    EXPECT_EQ(VmLckKiB(), before);
}

TEST_F(SharedRAM, AnotherProcessSeesTheBlocksBytes) {
    ASSERT_EQ(m_Clients->ConnectPearMgr(m_Servers), S_OK);
    Ptr<qv::IQVUnknown> view;
    ASSERT_EQ(m_Clients->CreateClientSharedRAM(qv::GUID{}, 100000, &view), S_OK);
    const Block b = Describe<IQVClientSharedRAM>(view);
    for (int i = 0; i < b.size; ++i) b.data[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    // Computes the checksum from the current bytes at each call, so the same request made after a
    // change carries a new expected value.
    const auto crc = [&](int offset, int size) {
        return std::to_string(::crc32(::crc32(0, nullptr, 0), b.data + offset, static_cast<uInt>(size)));
    };

    SectionPeer peer("RAMS_" + qv::guid_to_string(b.id));
    EXPECT_EQ(peer.Ask("0 100000 " + crc(0, 100000)), "ok");
    // The last byte of the block: offset 99999 plus 1 is exactly 100000, which is not a multiple
    // of the page size.
    EXPECT_EQ(peer.Ask("99999 1 " + crc(99999, 1)), "ok");
    b.data[500] ^= 1;  // seen at once over there
    EXPECT_EQ(peer.Ask("0 100000 " + crc(0, 100000)), "ok");
    // A wrong checksum must be turned down, otherwise the "ok" answers above would prove nothing.
    EXPECT_NE(peer.Ask("400 200 0"), "ok");
}

// A lookup racing the release of a block's last reference must never hand
// out the dying block.
TEST_F(SharedRAM, LookupsRacingReleasesNeverReviveABlock) {
    std::atomic<bool> done{false};
    std::mutex idLock;
    qv::GUID latest{};
    std::thread looker([&] {
        while (!done.load()) {
            qv::GUID id;
            {
                // A GUID can't be copied atomically, so the lock prevents reading a half-written
                // one. The scope ends before the lookup, which therefore runs without the lock and
                // can overlap a release.
                std::lock_guard guard(idLock);
                id = latest;
            }
            Ptr<qv::IQVUnknown> found;
            // Failing is a normal result here, since the block may already be gone; only a
            // successful lookup has to deliver a live block with the right id.
            if (m_Servers->GetSharedRAMByGUID(id, &found) == S_OK) {
                const Block b = Describe<IQVServerSharedRAM>(found);
                EXPECT_TRUE(b.id == id);
            }
        }
    });
    for (int i = 0; i < 1000; ++i) {
        Ptr<qv::IQVUnknown> block;
        ASSERT_EQ(m_Servers->CreateServerSharedRAM(qv::GUID{}, 4096, &block), S_OK);
        // Declared after block and so destroyed before it: the lock is free again when the block's
        // last reference goes, and the looker can search for the id at that very moment. Holding
        // the lock across the release would shrink the race this test is after.
        std::lock_guard guard(idLock);
        latest = Describe<IQVServerSharedRAM>(block).id;
    }
    done = true;
    looker.join();
}

}  // namespace

// The resource server against holders written from the interfaces alone:
// who may lock what, the order of unlock requests, and the locks it drops.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GITTable.h"
#include "qv/QVComObject.h"
#include "CQVResourceServer.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;

namespace {

// Holds the three out values of the lock queries in argument order, so a test compares a whole
// answer at once. Read-only answers use it too, and there byCaller and byOther can both be 1.
struct ExclusiveState {
    std::int32_t byCaller, byOther, free;
    bool operator==(const ExclusiveState&) const = default;
};

// gtest finds this operator through the namespace of ExclusiveState and prints the three values
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ExclusiveState& s) {
    return out << "{caller " << s.byCaller << ", other " << s.byOther << ", free " << s.free << "}";
}

// Each test gets a new server and three holders with different GUIDs. The tests drive the server
// through its interface pointer and use the object pointer just to read the entry count. A holder
// lists the callbacks it made in m_Made, in the order the locks were granted, so an index there
// identifies a lock.
class ResourceServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qv::QVComObject<CQVResourceServer>::CreateInstance(&m_pObject), S_OK);
        // The reference stored in server is the one the fixture keeps. m_pObject stays a plain
        // pointer and must not be used once server is cleared.
        ASSERT_EQ(m_pObject->NonDelegatingQueryInterface(IQVResourceServer::__uuid, reinterpret_cast<void**>(&server)),
                  S_OK);
    }
    void TearDown() override {
        // The server goes first, while the holders and the callbacks it may still refer to exist.
        server = nullptr;
        for (FakeHolder* h : {a.p, b.p, c.p}) {
            std::lock_guard lock(h->m_Mutex);
            // The list keeps no callback alive, so its pointers may dangle by now and are dropped
            // without being followed.
            h->m_Made.clear();
        }
    }

    std::int32_t Lock(std::int32_t number, FakeHolder* holder) {
        // Starting at -1 separates a call that wrote nothing from a refusal. A refused lock also
        // returns S_OK, so the flag alone tells 0 for refused from 1 for granted.
        std::int32_t locked = -1;
        EXPECT_EQ(server->QVLockResource(number, &locked, holder), S_OK);
        return locked;
    }
    std::int32_t LockRO(std::int32_t number, FakeHolder* holder) {
        std::int32_t locked = -1;
        EXPECT_EQ(server->QVLockResourceRO(number, &locked, holder), S_OK);
        return locked;
    }
    ExclusiveState Exclusive(std::int32_t number, FakeHolder* holder) {
        // A value the server fails to write stays -1 and matches none of the expected states.
        ExclusiveState s{-1, -1, -1};
        EXPECT_EQ(server->QVGetLockedResource(number, &s.byCaller, &s.byOther, &s.free, holder), S_OK);
        return s;
    }
    ExclusiveState ReadOnly(std::int32_t number, FakeHolder* holder) {
        ExclusiveState s{-1, -1, -1};
        EXPECT_EQ(server->QVGetLockedResourceRO(number, &s.byCaller, &s.byOther, &s.free, holder), S_OK);
        return s;
    }

    // Revokes every cookie the process's table holds for object, as a
    // holder that gives its server up would.
    static void RevokeEverywhere(qv::IQVUnknown* object) {
        // The cookies are copied under the table's mutex and revoked after it is released, so no
        // entry disappears while the loop walks the table. Entries match by pointer value, so
        // callers must pass the same identity pointer that was registered.
        std::vector<std::uint32_t> cookies;
        {
            std::lock_guard lock(CGITWrapper::CGITWrapperOsContext::Mutex());
            for (const auto& [cookie, registered] : CGITWrapper::CGITWrapperOsContext::Table())
                if (registered == object) cookies.push_back(cookie);
        }
        CGITWrapper git;
        for (std::uint32_t& cookie : cookies) git.DeleteGITEntry(cookie);
    }

    // Not counted; valid only as long as server holds its reference.
    qv::QVComObject<CQVResourceServer>* m_pObject = nullptr;
    qv::QVSmartPtr<IQVResourceServer> server;
    Owned<FakeHolder> a{new FakeHolder(QVCreateGuid())};
    Owned<FakeHolder> b{new FakeHolder(QVCreateGuid())};
    Owned<FakeHolder> c{new FakeHolder(QVCreateGuid())};
};

// The states for one resource, as caller, other, free. In an exclusive query exactly one of the
// three is 1.
constexpr ExclusiveState kFree{0, 0, 1};
constexpr ExclusiveState kMine{1, 0, 0};
constexpr ExclusiveState kOthers{0, 1, 0};

TEST_F(ResourceServer, StartsWith32FreeEntriesAndGrowsOnDemandTo64) {
    EXPECT_EQ(m_pObject->EntryCount(), 32u);
    EXPECT_EQ(Exclusive(5, a.p), kFree);
    std::uint32_t mine = 1, others = 1, free = 0;
    ASSERT_EQ(server->QVGetLockedResources(&mine, &others, &free, a.p), S_OK);
    EXPECT_EQ(mine, 0u);
    EXPECT_EQ(others, 0u);
    EXPECT_EQ(free, 0xFFFFFFFFu);

    // The table grows just far enough to hold the number: 40 needs 41 entries, and 63 then needs
    // the full 64.
    EXPECT_EQ(Lock(40, a.p), 1);
    EXPECT_EQ(m_pObject->EntryCount(), 41u);
    EXPECT_EQ(Lock(63, a.p), 1);
    EXPECT_EQ(m_pObject->EntryCount(), 64u);

    // 64 is the first number past the limit, and 1 << 30 would show a table that grows before it
    // checks the range. The flag starts at 7 to prove that a refused call still writes 0.
    for (std::int32_t bad : {64, -1, 1 << 30}) {
        std::int32_t locked = 7;
        EXPECT_EQ(server->QVLockResource(bad, &locked, a.p), E_INVALIDARG) << bad;
        EXPECT_EQ(locked, 0) << bad;
        EXPECT_EQ(server->QVTryUnlockResource(bad), E_INVALIDARG) << bad;
    }
    EXPECT_EQ(m_pObject->EntryCount(), 64u);
}

TEST_F(ResourceServer, LocksAreNotCounted) {
    EXPECT_EQ(Lock(3, a.p), 1);
    // The repeated grant reports 1 but adds no second callback, so the single unlock below frees
    // the resource for b.
    EXPECT_EQ(Lock(3, a.p), 1);
    EXPECT_EQ(a->m_Made.size(), 1u) << "a second grant registers nothing";
    EXPECT_EQ(Exclusive(3, a.p), kMine);
    EXPECT_EQ(server->QVUnlockResource(3, a.p), S_OK);
    EXPECT_EQ(Exclusive(3, a.p), kFree);
    EXPECT_EQ(Lock(3, b.p), 1);
}

TEST_F(ResourceServer, AnExclusiveHolderKeepsOthersOutButMayReadItself) {
    ASSERT_EQ(Lock(3, a.p), 1);
    EXPECT_EQ(Lock(3, b.p), 0);
    EXPECT_EQ(LockRO(3, b.p), 0);
    EXPECT_EQ(Exclusive(3, b.p), kOthers);
    // a holds the resource exclusively, so its read-only request is granted as a separate lock,
    // while the same request from b was refused.
    EXPECT_EQ(LockRO(3, a.p), 1);
    EXPECT_EQ(Exclusive(3, a.p), kMine);
    EXPECT_EQ(ReadOnly(3, a.p), kMine);
    EXPECT_EQ(ReadOnly(3, b.p), kOthers);

    // The exclusive lock goes, the read-only one stays.
    ASSERT_EQ(server->QVUnlockResource(3, a.p), S_OK);
    EXPECT_EQ(Exclusive(3, b.p), kFree);
    EXPECT_EQ(ReadOnly(3, b.p), kOthers);
    EXPECT_EQ(LockRO(3, b.p), 1);
}

// Other readers do not stop a reader from taking the exclusive lock. With a and b reading, b gets
// it although a still reads, while c, which reads nothing, is refused.
TEST_F(ResourceServer, OnlyAReaderMayTakeAReadResourceExclusively) {
    ASSERT_EQ(LockRO(3, a.p), 1);
    ASSERT_EQ(LockRO(3, b.p), 1);
    EXPECT_EQ(Lock(3, c.p), 0);
    EXPECT_EQ(Lock(3, b.p), 1);
    // a and b both read, so the caller and other values are both 1. The exclusive query below sees
    // just b's lock.
    EXPECT_EQ(ReadOnly(3, a.p), (ExclusiveState{1, 1, 0}));
    EXPECT_EQ(Exclusive(3, a.p), kOthers);
    // A reader's second read-only grant adds no second lock.
    EXPECT_EQ(LockRO(3, a.p), 1);
    // One unlock ends a's reading despite its two grants, which leaves b as the only reader.
    ASSERT_EQ(server->QVUnlockResourceRO(3, a.p), S_OK);
    EXPECT_EQ(ReadOnly(3, a.p), kOthers);
}

TEST_F(ResourceServer, MaskOperationsGrantWhatTheyCanAndStayBelow32) {
    ASSERT_EQ(Lock(2, b.p), 1);
    ASSERT_EQ(Lock(40, a.p), 1);
    std::uint32_t locked = 0xDEAD;
    // 0x5 asks for resources 0 and 2. b holds 2, so just bit 0 comes back, and the call still
    // succeeds.
    ASSERT_EQ(server->QVLockResources(0x5, &locked, a.p), S_OK);
    EXPECT_EQ(locked, 0x1u);

    std::uint32_t mine, others, free;
    ASSERT_EQ(server->QVGetLockedResources(&mine, &others, &free, a.p), S_OK);
    EXPECT_EQ(mine, 0x1u);
    EXPECT_EQ(others, 0x4u);
    // Bits 0 and 2 are taken and the other 30 are free. a's lock on 40 has no bit in any of the
    // three masks.
    EXPECT_EQ(free, ~0x5u);

    ASSERT_EQ(server->QVLockResourcesRO(0x3, &locked, c.p), S_OK);
    EXPECT_EQ(locked, 0x2u) << "resource 0 is a's";
    ASSERT_EQ(server->QVGetLockedResourcesRO(&mine, &others, &free, a.p), S_OK);
    EXPECT_EQ(others, 0x2u);
    // The read-only view counts readers alone. Resource 0 is locked exclusively by a and still
    // shows as free here, while c's lock on 1 clears bit 1.
    EXPECT_EQ(free, ~0x2u);

    // A mask with every bit set still releases just the caller's locks below 32: a loses 0, b
    // keeps 2, and a's lock on 40 waits for the unlock-all call below.
    ASSERT_EQ(server->QVUnlockResources(0xFFFFFFFF, a.p), S_OK);
    EXPECT_EQ(Exclusive(0, b.p), kFree);
    EXPECT_EQ(Exclusive(40, b.p), kOthers) << "masks never reach 40";
    ASSERT_EQ(server->QVUnlockResourcesRO(0xFFFFFFFF, c.p), S_OK);
    EXPECT_EQ(ReadOnly(1, a.p), kFree);

    ASSERT_EQ(server->QVUnlockAllResources(a.p), S_OK);
    EXPECT_EQ(Exclusive(40, b.p), kFree);
    EXPECT_EQ(Exclusive(2, a.p), kOthers) << "only the holder's own locks go";
}

TEST_F(ResourceServer, UnlockAllDropsBothKindsOfLock) {
    ASSERT_EQ(Lock(1, a.p), 1);
    ASSERT_EQ(LockRO(1, a.p), 1);
    ASSERT_EQ(LockRO(50, a.p), 1);
    ASSERT_EQ(LockRO(50, b.p), 1);
    ASSERT_EQ(server->QVUnlockAllResources(a.p), S_OK);
    EXPECT_EQ(Exclusive(1, b.p), kFree);
    EXPECT_EQ(ReadOnly(1, b.p), kFree);
    // b's read-only lock on 50 survives, which shows that a's reader was removed from the list
    // without clearing the list.
    EXPECT_EQ(ReadOnly(50, a.p), kOthers);
}

TEST_F(ResourceServer, UnlockRequestsGoToReadersInOrderThenToTheExclusiveHolder) {
    // A number nobody holds is no error, and no holder is asked.
    EXPECT_EQ(server->QVTryUnlockResource(9), S_OK);
    EXPECT_TRUE(a->TryUnlocks().empty());

    ASSERT_EQ(LockRO(3, a.p), 1);
    ASSERT_EQ(LockRO(3, b.p), 1);
    ASSERT_EQ(Lock(3, b.p), 1);
    ASSERT_EQ(a->m_Made.size(), 1u);
    // Each lock registers its own callback, so b has two: m_Made[0] for reading and m_Made[1] for
    // the exclusive lock it took afterwards.
    ASSERT_EQ(b->m_Made.size(), 2u);
    std::vector<FakeCallBack*> order;
    for (FakeCallBack* cb : {a->m_Made[0], b->m_Made[0], b->m_Made[1]})
        cb->m_OnTryUnlock = [&order, cb](std::int32_t number) {
            EXPECT_EQ(number, 3);
            order.push_back(cb);
        };
    EXPECT_EQ(server->QVTryUnlockResource(3), S_OK);
    EXPECT_EQ(order, (std::vector<FakeCallBack*>{a->m_Made[0], b->m_Made[0], b->m_Made[1]}));

    order.clear();
    // The mask 0x9 names resources 0 and 3. Nobody holds 0, so the three calls all come from 3.
    EXPECT_EQ(server->QVTryUnlockResources(0x8 | 0x1), S_OK);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ResourceServer, HoldersAreAskedWithTheServerFreeAndMayUnlockFromInside) {
    ASSERT_EQ(LockRO(3, a.p), 1);
    ASSERT_EQ(LockRO(3, b.p), 1);
    ASSERT_EQ(LockRO(3, c.p), 1);
    // a gives everything up from inside its call; b and c are still asked.
    a->m_OnTryUnlock = [&](std::int32_t number) {
        ExpectNotBlocked("the server's lock is held during the call", [&] { Exclusive(number, c.p); });
        EXPECT_EQ(server->QVUnlockAllResources(a.p), S_OK);
    };
    EXPECT_EQ(server->QVTryUnlockResource(3), S_OK);
    // One request for each holder: none is skipped because a left, and none is asked twice.
    EXPECT_EQ(a->TryUnlocks().size(), 1u);
    EXPECT_EQ(b->TryUnlocks().size(), 1u);
    EXPECT_EQ(c->TryUnlocks().size(), 1u);
    EXPECT_EQ(ReadOnly(3, a.p), kOthers);
    EXPECT_EQ(ReadOnly(3, b.p), (ExclusiveState{1, 1, 0})) << "b and c still read";
}

// a holds 3 both as reader and exclusively, which would normally mean two requests. The reader is
// asked first and gives up both locks, so the server must look at the exclusive lock again before
// asking, and the count stays at 1.
TEST_F(ResourceServer, AnExclusiveHolderThatGaveUpInItsReaderCallIsNotAskedAgain) {
    ASSERT_EQ(LockRO(3, a.p), 1);
    ASSERT_EQ(Lock(3, a.p), 1);
    a->m_OnTryUnlock = [&](std::int32_t number) { server->QVUnlockAllResources(a.p); };
    EXPECT_EQ(server->QVTryUnlockResource(3), S_OK);
    EXPECT_EQ(a->TryUnlocks().size(), 1u);
    EXPECT_EQ(Lock(3, b.p), 1);
}

TEST_F(ResourceServer, ALockRevokedElsewhereCountsAsFree) {
    ASSERT_EQ(Lock(3, a.p), 1);
    ASSERT_EQ(LockRO(4, a.p), 1);
    const int before = g_LiveDoubles;
    // m_Made[0] belongs to the exclusive lock on 3 and m_Made[1] to the read-only lock on 4. The
    // server is not told, so its entries still name both.
    RevokeEverywhere(a->m_Made[0]->Identity());
    RevokeEverywhere(a->m_Made[1]->Identity());
    // Both callbacks are destroyed although the server still has its entries, so those entries
    // hold no reference of their own.
    EXPECT_EQ(g_LiveDoubles, before - 2) << "the table's reference kept the callbacks";
    // The two pointers now dangle and must not be used again.
    a->m_Made.clear();

    EXPECT_EQ(Exclusive(3, b.p), kFree);
    EXPECT_EQ(Lock(3, b.p), 1);
    EXPECT_EQ(Lock(4, b.p), 1) << "the stale reader does not keep b out";
}

TEST_F(ResourceServer, DeadReadersAreDroppedWhereverTheyAreMet) {
    ASSERT_EQ(LockRO(3, a.p), 1);
    a->m_Made[0]->m_bAlive = false;
    // b does not read 3, so a living reader would have kept it out. The grant shows that locking
    // tests the readers and drops the dead one.
    EXPECT_EQ(Lock(3, b.p), 1);
    EXPECT_EQ(ReadOnly(3, b.p), kFree);
}

// Readers are tested whenever they are met, but a dead exclusive holder blocks the resource until
// QVCheckUnlockAllResources runs.
TEST_F(ResourceServer, ADeadExclusiveHolderStaysUntilThePurge) {
    ASSERT_EQ(Lock(3, a.p), 1);
    ASSERT_EQ(LockRO(5, a.p), 1);
    const int before = g_LiveDoubles;
    for (FakeCallBack* cb : a->m_Made) cb->m_bAlive = false;
    // Locking and querying never test the exclusive holder's liveness.
    EXPECT_EQ(Lock(3, b.p), 0);
    EXPECT_EQ(Exclusive(3, b.p), kOthers);
    // The purge below destroys these callbacks, so the pointers are dropped first.
    a->m_Made.clear();

    EXPECT_EQ(server->QVCheckUnlockAllResources(), S_OK);
    // The purge releases both dead callbacks, the exclusive one on 3 and the reader on 5.
    EXPECT_EQ(g_LiveDoubles, before - 2);
    EXPECT_EQ(Lock(3, b.p), 1);
    EXPECT_EQ(ReadOnly(5, b.p), kFree);
}

TEST_F(ResourceServer, OwnershipIsWhatTheHolderAnswers) {
    ASSERT_EQ(Lock(3, a.p), 1);
    // A failing answer is no claim: a's lock counts as someone else's.
    a->m_hrIsYours = E_FAIL;
    EXPECT_EQ(Lock(3, a.p), 0);
    EXPECT_EQ(Exclusive(3, a.p), kOthers);
    // Unlocking something the caller does not own returns S_OK and leaves the lock in place, so
    // the result does not tell whether anything was released.
    EXPECT_EQ(server->QVUnlockResource(3, a.p), S_OK);
    a->m_hrIsYours = S_OK;
    EXPECT_EQ(Exclusive(3, a.p), kMine) << "the unlock without a claim changed nothing";
}

TEST_F(ResourceServer, CallbackFailuresAreReturnedBySingleLocksAndSkippedByMasks) {
    // b now fails whenever the server asks it for a callback, which a new lock needs.
    b->m_hrCallBack = E_ACCESSDENIED;
    std::int32_t locked = 7;
    EXPECT_EQ(server->QVLockResource(3, &locked, b.p), E_ACCESSDENIED);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(server->QVLockResourceRO(3, &locked, b.p), E_ACCESSDENIED);
    EXPECT_EQ(locked, 0);
    std::uint32_t mask = 7;
    // A mask call reports such a failure just by leaving the bit clear: both resources fail, so
    // the mask is 0 with S_OK.
    EXPECT_EQ(server->QVLockResources(0x3, &mask, b.p), S_OK);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(server->QVLockResourcesRO(0x3, &mask, b.p), S_OK);
    EXPECT_EQ(mask, 0u);
    // The failed attempts left no half-made lock behind.
    EXPECT_EQ(Exclusive(3, a.p), kFree);
}

TEST_F(ResourceServer, RefusesNullPointersAndObjectsThatAreNoHolders) {
    // A live object that lacks the holder interface, so its refusal comes from the interface query
    // and not from a null check.
    Owned<FakeCallBack> notAHolder(new FakeCallBack(QVCreateGuid()));
    std::int32_t f = 0;
    std::uint32_t m = 0;
    struct Case {
        const char* what;
        std::function<HRESULT(qv::IQVUnknown* holder)> call;
    };
    // One entry for each method that takes a holder, so all of them face the same two bad
    // arguments. f and m are scratch outputs whose values are not examined.
    const Case cases[] = {
        {"UnlockAll", [&](auto* h) { return server->QVUnlockAllResources(h); }},
        {"LockResources", [&](auto* h) { return server->QVLockResources(1, &m, h); }},
        {"LockResource", [&](auto* h) { return server->QVLockResource(1, &f, h); }},
        {"UnlockResources", [&](auto* h) { return server->QVUnlockResources(1, h); }},
        {"UnlockResource", [&](auto* h) { return server->QVUnlockResource(1, h); }},
        {"GetLockedResources", [&](auto* h) { return server->QVGetLockedResources(&m, &m, &m, h); }},
        {"GetLockedResource", [&](auto* h) { return server->QVGetLockedResource(1, &f, &f, &f, h); }},
        {"LockResourcesRO", [&](auto* h) { return server->QVLockResourcesRO(1, &m, h); }},
        {"LockResourceRO", [&](auto* h) { return server->QVLockResourceRO(1, &f, h); }},
        {"UnlockResourcesRO", [&](auto* h) { return server->QVUnlockResourcesRO(1, h); }},
        {"UnlockResourceRO", [&](auto* h) { return server->QVUnlockResourceRO(1, h); }},
        {"GetLockedResourcesRO", [&](auto* h) { return server->QVGetLockedResourcesRO(&m, &m, &m, h); }},
        {"GetLockedResourceRO", [&](auto* h) { return server->QVGetLockedResourceRO(1, &f, &f, &f, h); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(nullptr), E_POINTER) << c.what;
        EXPECT_EQ(c.call(notAHolder.unk()), E_NOINTERFACE) << c.what;
    }
    // The holder is valid here, so E_POINTER can come only from the missing output.
    EXPECT_EQ(server->QVLockResource(1, nullptr, a.p), E_POINTER);
    EXPECT_EQ(server->QVLockResources(1, nullptr, a.p), E_POINTER);
    EXPECT_EQ(server->QVGetLockedResource(1, &f, nullptr, &f, a.p), E_POINTER);
    EXPECT_EQ(server->QVGetLockedResourcesRO(&m, &m, nullptr, a.p), E_POINTER);
    // The refusals happen before a is asked for any callback.
    EXPECT_TRUE(a->m_Made.empty());
}

TEST_F(ResourceServer, AnswersItsThreeInterfacesAndNothingElse) {
    const std::pair<qv::IID, HRESULT> cases[] = {
        {qv::IID_IQVUnknown, S_OK},
        {IQVResourceServer::__uuid, S_OK},
        {IQVResourceServer_Old::__uuid, S_OK},
        {IQVResourceServerCallBack::__uuid, S_OK},
        {IID_IQVResourceClient, E_NOINTERFACE},
        {qv::IID_IQVMarshal, E_NOINTERFACE},
    };
    for (const auto& [iid, expected] : cases) {
        // The pointer starts as a non-null dummy, so a failed query must write null itself to
        // pass. On success it carries a reference, released below.
        qv::IQVUnknown* out = reinterpret_cast<qv::IQVUnknown*>(1);
        EXPECT_EQ(server->QueryInterface(iid, reinterpret_cast<void**>(&out)), expected) << qv::guid_to_string(iid);
        EXPECT_EQ(out != nullptr, expected == S_OK);
        if (out) out->Release();
    }
    // The old interface reaches the same table.
    qv::QVSmartPtr<IQVResourceServer_Old> old;
    ASSERT_EQ(server->QueryInterface(&old), S_OK);
    std::int32_t locked = 0;
    ASSERT_EQ(old->QVLockResource(7, &locked, a.p), S_OK);
    // A lock taken through the old interface shows up in a query through the new one.
    EXPECT_EQ(Exclusive(7, b.p), kOthers);
}

// Works without the fixture so that the counts are taken before any server or holder exists.
TEST(ResourceServerLifetime, ItsFinalReleaseLetsEveryCallbackGo) {
    const int baseline = qv::g_QVModule;
    {
        Owned<FakeHolder> a(new FakeHolder(QVCreateGuid()));
        const int withHolder = g_LiveDoubles;
        auto server = Create<CQVResourceServer, IQVResourceServer>();
        ASSERT_TRUE(server);
        std::int32_t locked = 0;
        // 0 and 31 are the ends of the initial 32 entries and 45 makes the table grow. Each number
        // gets an exclusive and a read-only lock, which gives 3 times 2, or 6, callbacks.
        for (std::int32_t r : {0, 31, 45}) {
            ASSERT_EQ(server->QVLockResource(r, &locked, a.p), S_OK);
            ASSERT_EQ(server->QVLockResourceRO(r, &locked, a.p), S_OK);
        }
        EXPECT_EQ(g_LiveDoubles, withHolder + 6);
        // This drops the last reference with all six locks still held, so the server itself must
        // release the callbacks.
        server = nullptr;
        EXPECT_EQ(g_LiveDoubles, withHolder);
    }
    EXPECT_EQ(g_LiveDoubles, 0);
    EXPECT_EQ(qv::g_QVModule, baseline);
}

}  // namespace

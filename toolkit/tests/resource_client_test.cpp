// The resource client as a stand-in for its server: connection rules and
// that every call reaches the one table.
#include <gtest/gtest.h>

#include <functional>

#include "CQVResourceClient.h"
#include "CQVResourceServer.h"
#include "QVToolkitPlatform.h"
#include "resource_test_doubles.h"

using namespace qvtk;
using namespace resource_test;

namespace {

// Client and server start unconnected, since some tests check the calls a client refuses without a
// server; the others call ConnectPearServer first. The two holders have different GUIDs, so that
// the table counts them as different owners.
class ResourceClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(client);
        ASSERT_TRUE(server);
    }

    qv::QVSmartPtr<IQVResourceClient> client = Create<CQVResourceClient, IQVResourceClient>();
    qv::QVSmartPtr<IQVResourceServer> server = Create<CQVResourceServer, IQVResourceServer>();
    Owned<FakeHolder> a{new FakeHolder(QVCreateGuid())};
    Owned<FakeHolder> b{new FakeHolder(QVCreateGuid())};
};

TEST_F(ResourceClient, ChecksPointersFirstThenWantsAServer) {
    // Starts at 7 to show that a refused call still clears the output. The masks below start at 5
    // for the same reason.
    std::int32_t locked = 7;
    EXPECT_EQ(client->QVLockResource(3, nullptr, a.p), E_POINTER);
    EXPECT_EQ(client->QVLockResource(3, &locked, nullptr), E_POINTER);
    // With all pointers valid the missing server is what remains, and it has its own code,
    // E_INVALIDARG.
    EXPECT_EQ(client->QVLockResource(3, &locked, a.p), E_INVALIDARG);
    EXPECT_EQ(locked, 0);
    std::uint32_t m1 = 5, m2 = 5, m3 = 5;
    EXPECT_EQ(client->QVGetLockedResourcesRO(&m1, &m2, &m3, a.p), E_INVALIDARG);
    // The OR of the three is 0 only if each of them was cleared.
    EXPECT_EQ(m1 | m2 | m3, 0u);
    EXPECT_EQ(client->QVTryUnlockResource(3), E_INVALIDARG);
    EXPECT_EQ(client->QVCheckUnlockAllResources(), E_INVALIDARG);
    qv::QVSmartPtr<IQVResourceServer_Old> old;
    ASSERT_EQ(client->QueryInterface(&old), S_OK);
    EXPECT_EQ(old->QVUnlockAllResources(nullptr), E_POINTER);
    EXPECT_EQ(old->QVUnlockAllResources(a.p), E_INVALIDARG);
}

TEST_F(ResourceClient, ConnectsOnceToAResourceServer) {
    Owned<FakeHolder> notAServer(new FakeHolder(QVCreateGuid()));
    // Neither refused attempt uses up the one connection: the valid server after them is still
    // accepted.
    EXPECT_EQ(client->ConnectPearServer(nullptr), E_POINTER);
    EXPECT_EQ(client->ConnectPearServer(notAServer.unk()), E_NOINTERFACE);
    ASSERT_EQ(client->ConnectPearServer(server), S_OK);

    auto second = Create<CQVResourceServer, IQVResourceServer>();
    EXPECT_EQ(client->ConnectPearServer(second), E_INVALIDARG);
    std::int32_t locked = 0;
    // The lock is taken after the refused second connection. The first server then reports
    // resource 3 as held by another, and the second reports it free, so the call went to the
    // first.
    ASSERT_EQ(client->QVLockResource(3, &locked, a.p), S_OK);
    ASSERT_EQ(locked, 1);
    std::int32_t mine, others, free;
    ASSERT_EQ(server->QVGetLockedResource(3, &mine, &others, &free, b.p), S_OK);
    EXPECT_EQ(others, 1) << "the first server stays connected";
    ASSERT_EQ(second->QVGetLockedResource(3, &mine, &others, &free, b.p), S_OK);
    EXPECT_EQ(free, 1);
}

TEST_F(ResourceClient, PassesEveryCallToTheOneTable) {
    ASSERT_EQ(client->ConnectPearServer(server), S_OK);
    std::int32_t locked = 0, mine = 0, others = 0, free = 0;
    std::uint32_t mask = 0, mineMask = 0, othersMask = 0, freeMask = 0;

    ASSERT_EQ(server->QVLockResource(1, &locked, a.p), S_OK);
    ASSERT_EQ(client->QVGetLockedResource(1, &mine, &others, &free, b.p), S_OK);
    EXPECT_EQ(others, 1) << "a lock taken on the server is seen through the client";

    // Bit n stands for resource n, so 0x6 asks for 1 and 2. Resource 1 is already a's, and the
    // call still succeeds with just the part it could lock: 0x4.
    ASSERT_EQ(client->QVLockResources(0x6, &mask, b.p), S_OK);
    EXPECT_EQ(mask, 0x4u) << "resource 1 is a's";
    ASSERT_EQ(client->QVLockResourceRO(9, &locked, b.p), S_OK);
    // 0x400 is resource 10. Together with resource 9, which is 0x200, the read-only mask becomes
    // 0x600. These locks are reported apart from the ordinary ones, whose mask stays 0x4 for b.
    ASSERT_EQ(client->QVLockResourcesRO(0x400, &mask, b.p), S_OK);
    ASSERT_EQ(server->QVGetLockedResources(&mineMask, &othersMask, &freeMask, a.p), S_OK);
    EXPECT_EQ(mineMask, 0x2u);
    EXPECT_EQ(othersMask, 0x4u) << "a lock taken through the client is seen on the server";
    ASSERT_EQ(server->QVGetLockedResourcesRO(&mineMask, &othersMask, &freeMask, a.p), S_OK);
    EXPECT_EQ(othersMask, 0x600u);
    ASSERT_EQ(client->QVGetLockedResourcesRO(&mineMask, &othersMask, &freeMask, b.p), S_OK);
    EXPECT_EQ(mineMask, 0x600u);
    ASSERT_EQ(client->QVGetLockedResourceRO(9, &mine, &others, &free, b.p), S_OK);
    EXPECT_EQ(mine, 1);

    // A try-unlock goes to the callback of whoever holds the resource, not to the caller: 0x4 is
    // resource 2, which b holds, and resource 1 is a's. So each holder records one number.
    ASSERT_EQ(client->QVTryUnlockResources(0x4), S_OK);
    ASSERT_EQ(client->QVTryUnlockResource(1), S_OK);
    EXPECT_EQ(b->TryUnlocks(), std::vector<std::int32_t>{2});
    EXPECT_EQ(a->TryUnlocks(), std::vector<std::int32_t>{1});

    // Unlocking somebody else's resource returns S_OK but has no effect; the mask check below
    // shows a still holding resource 1.
    ASSERT_EQ(client->QVUnlockResource(1, b.p), S_OK);
    ASSERT_EQ(client->QVUnlockResources(0x4, b.p), S_OK);
    ASSERT_EQ(client->QVUnlockResourceRO(9, b.p), S_OK);
    ASSERT_EQ(server->QVGetLockedResources(&mineMask, &othersMask, &freeMask, a.p), S_OK);
    EXPECT_EQ(othersMask, 0u);
    EXPECT_EQ(mineMask, 0x2u) << "b's unlock of a's lock changed nothing";
    ASSERT_EQ(server->QVGetLockedResourcesRO(&mineMask, &othersMask, &freeMask, a.p), S_OK);
    // Resource 9 (0x200) was unlocked, so of b's 0x600 only 0x400 is left.
    EXPECT_EQ(othersMask, 0x400u);

    // The old interface reaches the server's unlock of everything.
    qv::QVSmartPtr<IQVResourceServer_Old> old;
    ASSERT_EQ(client->QueryInterface(&old), S_OK);
    ASSERT_EQ(old->QVUnlockAllResources(b.p), S_OK);
    ASSERT_EQ(server->QVGetLockedResourcesRO(&mineMask, &othersMask, &freeMask, a.p), S_OK);
    EXPECT_EQ(othersMask, 0u);
    // The call above has already freed this lock; unlocking it again is no error.
    ASSERT_EQ(client->QVUnlockResourcesRO(0x400, b.p), S_OK);
    EXPECT_EQ(client->QVCheckUnlockAllResources(), S_OK);
}

TEST_F(ResourceClient, AnswersTheOldServerInterfaceButNotTheNewOne) {
    // The client passes for a server only through the old interface; asking it for the new one
    // fails, although it has the same lock calls.
    const std::pair<qv::IID, HRESULT> cases[] = {
        {qv::IID_IQVUnknown, S_OK},
        {IQVResourceClient::__uuid, S_OK},
        {IQVResourceServer_Old::__uuid, S_OK},
        {IQVResourceServer::__uuid, E_NOINTERFACE},
        {IQVResourceServerCallBack::__uuid, E_NOINTERFACE},
    };
    for (const auto& [iid, expected] : cases) {
        void* out = nullptr;
        EXPECT_EQ(client->QueryInterface(iid, &out), expected) << qv::guid_to_string(iid);
        // A successful query hands over a reference, which has to be given back or the client
        // would outlive the test.
        if (out) static_cast<qv::IQVUnknown*>(out)->Release();
    }
}

TEST(ResourceClientLifetime, ItsReleaseLetsTheServerGo) {
    const int baseline = qv::g_QVModule;
    {
        auto client = Create<CQVResourceClient, IQVResourceClient>();
        auto server = Create<CQVResourceServer, IQVResourceServer>();
        ASSERT_EQ(client->ConnectPearServer(server), S_OK);
        // Drops the test's own reference, so that what still counts the server is the client's.
        // The two objects over the baseline are the client and the server.
        server = nullptr;
        EXPECT_EQ(qv::g_QVModule, baseline + 2) << "the client keeps its server";
    }
    // Back at the baseline, which also shows that client and server do not keep each other alive
    // in a circle.
    EXPECT_EQ(qv::g_QVModule, baseline);
}

}  // namespace

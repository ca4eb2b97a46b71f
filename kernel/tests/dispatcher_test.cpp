// The remote-call entry and dispatcher, judged by user memory.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "device/CKX460ML_DEVICE.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::make_context;
using kxtest::Node;
using kxtest::User;
using qvshim::Perm;
using qvshim::shim;

constexpr uint32_t kCanary = 0xC0FFEE11;

class Dispatcher : public testing::Test {
protected:
    void SetUp() override
    {
        memory = bench.probe(bench.add_board());
        node = std::make_unique<Node>();
        ASSERT_TRUE(node->is_open());
        out = User::alloc(4);
        User::write(out, kCanary);
    }
    CKX460ML_DEVICE& device() { return *static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(memory)); }
    uint32_t result() { return User::read<uint32_t>(out); }

    Bench bench;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
    qv_uaddr_t out = 0;
};

TEST_F(Dispatcher, RefusedContextsAnswerMinus22AndDoNothing)
{
    struct Case {
        const char* what;
        uint32_t command;
        uint64_t check;
        bool readNothing;
    };
    const Case cases[] = {
        {"foreign command", 0x220007, KX460ML_CALL_CHECK, true},
        {"command zero", 0, KX460ML_CALL_CHECK, true},
        {"wrong check constant", KX460ML_IOCTL_CALL, KX460ML_CALL_CHECK ^ 1, false},
        {"zero check", KX460ML_IOCTL_CALL, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t readsBefore = shim().ledgers().copiesFromUser;
        EXPECT_EQ(node->call(make_context(KX460ML_FN_GET_VERSION, {out}, c.check), c.command), -22);
        EXPECT_EQ(result(), kCanary);
        if (c.readNothing) {
            EXPECT_EQ(shim().ledgers().copiesFromUser, readsBefore);
        }
    }
    EXPECT_EQ(device().m_Requests.load(), 0u); // nothing reached the dispatcher
}

TEST_F(Dispatcher, UnreadableContextsAnswerMinus22)
{
    Call_Context good = make_context(KX460ML_FN_GET_VERSION, {out});
    // Whole context unreadable, and one whose last bytes lie on an unmapped page.
    qv_uaddr_t none = User::alloc(sizeof good);
    User::write(none, good);
    shim().user_protect(none, sizeof good, Perm::None);
    qv_uaddr_t split = User::alloc(8192) + 4096 - 100;
    User::write(split, good);
    shim().user_protect(split + 100, 4096, Perm::None);
    for (qv_uaddr_t at : {none, split, shim().user_unmapped(), qv_uaddr_t{0}}) {
        EXPECT_EQ(node->call_at(at), -22);
        EXPECT_EQ(result(), kCanary);
    }
}

TEST_F(Dispatcher, FunctionNumbersOutOfRangeAnswerMinus53AndCount)
{
    const int64_t numbers[] = {40, -1, int64_t(1) << 32, (int64_t(1) << 32) | 2, INT64_MIN, 1000};
    uint64_t before = device().m_Requests.load();
    for (int64_t n : numbers) {
        EXPECT_EQ(node->call(n, {out}), -53) << n;
        EXPECT_EQ(result(), kCanary);
    }
    EXPECT_EQ(device().m_Requests.load(), before + std::size(numbers));
}

TEST_F(Dispatcher, VersionAndStatusFunctionsWriteTheirValuesAndReturnTheContext)
{
    struct Case {
        int64_t function;
        uint32_t value;
    };
    const Case cases[] = {{0, 38131}, {1, 0}, {2, 38131}};
    std::mt19937_64 rng(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        Call_Context sent = make_context(c.function, {out});
        for (int i = 1; i < KX460ML_CALL_SLOTS; ++i)
            sent.m_Args[i] = rng(); // never read
        EXPECT_EQ(node->call(sent), 0);
        EXPECT_EQ(result(), c.value);
        Call_Context back = node->last_context();
        EXPECT_EQ(memcmp(&back, &sent, sizeof sent), 0);
        User::write(out, kCanary);
    }
    EXPECT_EQ(device().m_Requests.load(), 3u);
}

TEST_F(Dispatcher, UnwritableResultsAnswerMinus14)
{
    qv_uaddr_t readOnly = User::alloc(4, Perm::Read);
    qv_uaddr_t split = User::alloc(8192) + 4094; // two bytes writable, two not
    shim().user_protect(split + 2, 2, Perm::None);
    for (qv_uaddr_t at : {readOnly, split, shim().user_unmapped(), qv_uaddr_t{0}})
        EXPECT_EQ(node->call(KX460ML_FN_GET_VERSION, {at}), -14);
}

TEST_F(Dispatcher, AContextThatCannotBeWrittenBackAnswersMinus14)
{
    qv_uaddr_t ctx = User::alloc(sizeof(Call_Context));
    User::write(ctx, make_context(KX460ML_FN_GET_COMP_VERSION, {out}));
    shim().user_protect(ctx, sizeof(Call_Context), Perm::Read);
    EXPECT_EQ(node->call_at(ctx), -14);
    EXPECT_EQ(result(), 38131u); // what the function wrote stays written
}

TEST_F(Dispatcher, AdminFunctionsNeedCapSysAdmin)
{
    const int64_t admin[] = {3, 14, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    // Every slot points at the canary: a handler that ran would have to leave it.
    auto ctx = [&](int64_t n) {
        Call_Context c = make_context(n);
        for (auto& s : c.m_Args)
            s = out;
        return c;
    };
    for (int64_t n : admin) {
        SCOPED_TRACE(n);
        User::write(out, kCanary); // function 25 past the gate writes its status
        shim().set_capabilities(0);
        EXPECT_EQ(node->call(ctx(n)), -1);
        EXPECT_EQ(result(), kCanary);
        shim().set_capabilities(shim().cap(21));
        // Past the gate: function 3 then refuses the address as a sub-call
        // number; this board has no flash of a known kind for the others.
        EXPECT_EQ(node->call(ctx(n)), n == 3 ? -53 : -13);
    }
    shim().set_capabilities(shim().cap(21) - 1 + shim().cap(22)); // everything but 21
    EXPECT_EQ(node->call(ctx(3)), -1);
}

// The identity read is open to any caller; only its rewrite is gated.
TEST_F(Dispatcher, IdentityReadNeedsNoPrivilege)
{
    shim().set_capabilities(0);
    const qv_uaddr_t ids = User::alloc(16);
    EXPECT_EQ(node->call(KX460ML_FN_GET_BOARD_ID_NUMBERS, {ids, ids + 8}), 0);
    EXPECT_EQ(node->call(KX460ML_FN_SET_BOARD_ID_NUMBERS, {0, 7}), -1);
}

} // namespace

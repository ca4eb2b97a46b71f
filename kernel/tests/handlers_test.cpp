// The hard and deferred handlers as the shim calls them for the board's line.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/CKX460ML_DEVICE.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

TEST(Handlers, OutsideTheEnabledSpanTheHardHandlerTouchesNothing)
{
    Bench bench;
    // Like a kernel that checks shared lines: an interrupt right after the
    // request (mid-construction) and one right before the release (after
    // IRQDisabled).
    shim().set_debug_shared_irq(true);
    auto& board = bench.add_board();
    bench.probe(board);
    auto atProbe = shim().deliveries(board.dev());
    ASSERT_EQ(atProbe.size(), 1u);
    EXPECT_EQ(atProbe[0].claimed, 0);
    EXPECT_EQ(atProbe[0].locksTaken, 0u);
    bench.remove(board);
    auto all = shim().deliveries(board.dev());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].claimed, 0);
    EXPECT_EQ(all[1].locksTaken, 0u);
    for (auto& a : board.journal())
        EXPECT_NE(a.context, qvshim::Context::Irq) << board.journal_text();
}

TEST(Handlers, AnUninitialisedBoardClaimsNothing)
{
    Bench bench;
    auto& board = bench.add_board();
    bench.probe(board);
    board.clear_journal();
    board.poke(0x14, 0x55249249); // every event pending, sources never enabled
    for (int i = 0; i < 3; ++i)
        board.raise_interrupt();
    auto got = shim().deliveries(board.dev());
    ASSERT_EQ(got.size(), 3u);
    for (auto& d : got) {
        EXPECT_EQ(d.claimed, 0);
        EXPECT_EQ(d.locksTaken, 1u); // enabled: the handler works under the lock
        EXPECT_FALSE(d.deferredRan);
    }
    // Without firmware no register may be touched, not even the status.
    EXPECT_TRUE(board.journal().empty()) << board.journal_text();
}

TEST(Handlers, AnInterruptDuringAHeldLockWaitsForTheUnlock)
{
    Bench bench;
    auto& board = bench.add_board();
    void* m = bench.probe(board);
    auto& d = *static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(m));
    d.m_Lock.Lock();
    board.raise_interrupt();
    EXPECT_TRUE(shim().deliveries(board.dev()).empty());
    d.m_Lock.Unlock();
    EXPECT_EQ(shim().deliveries(board.dev()).size(), 1u);
}

// Interrupts from the board's own thread while clients call: under TSan this
// shows whether the handler and the calls share anything unguarded.
TEST(Handlers, InterruptsFromAnotherThreadBesideCalls)
{
    Bench bench;
    auto& board = bench.add_board();
    bench.probe(board);
    board.set_threaded(true);
    std::atomic<bool> stop{false};
    std::thread calls([&] {
        Node node;
        qv_uaddr_t out = User::alloc(4);
        while (!stop.load())
            ASSERT_EQ(node.call(KX460ML_FN_GET_STATUS, {out}), 0);
    });
    for (int i = 0; i < 200; ++i)
        board.raise_interrupt();
    board.drain();
    stop.store(true);
    calls.join();
    board.set_threaded(false);
    auto got = shim().deliveries(board.dev());
    EXPECT_EQ(got.size(), 200u);
    for (auto& d : got)
        EXPECT_EQ(d.claimed, 0);
}

} // namespace

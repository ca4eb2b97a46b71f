// Interrupt handling judged on the board model's line and status register,
// and by whether the handler claims.
#include <gtest/gtest.h>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using qvshim::shim;

struct Interrupts : testing::Test {
    void SetUp() override
    {
        board = &bench.add_board({0x72010001, 0, 0});
        memory = bench.probe(*board);
    }
    void up()
    {
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = 0; // stopped below: the cases raise their own statuses
        ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
        board->poke(0x20, 0); // no generator fields
        // Function 4 has run the generator since its interrupts went on: the
        // cases count from here.
        dev().m_Lock.Lock();
        for (uint64_t& n : dev().m_FieldsDispatched)
            n = 0;
        dev().m_AllIntEvent = 0;
        dev().m_SyncDpcRequests = 0;
        dev().m_IntsWithNoPLL = 0;
        dev().m_Lock.Unlock();
    }
    int last_claim()
    {
        auto d = shim().deliveries(board->dev());
        return d.empty() ? -1 : d.back().claimed;
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

TEST_F(Interrupts, BeforeTheFirmwareFlagNothingIsTouched)
{
    board->poke(0x14, 0x55249249);
    board->clear_journal();
    board->raise_interrupt();
    EXPECT_EQ(last_claim(), 0);
    EXPECT_TRUE(board->journal().empty()) << board->journal_text();
    EXPECT_EQ(dev().m_3PartyIntEvent, 1u);
}

TEST_F(Interrupts, StatusesThatAreNotTheBoards)
{
    up();
    struct Case {
        uint32_t enables, status;
        const char* why;
    };
    const Case cases[] = {
        {0x55249249, 0, "another device on the line"},
        {0x55249249, 0xAADB6DB6, "field numbers alone"},
        {0x55000000, 0x00000003, "an event of a disabled channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dev().XWriteReg(0x10, c.enables);
        board->poke(0x14, c.status);
        uint64_t third = dev().m_3PartyIntEvent;
        board->raise_interrupt();
        EXPECT_EQ(last_claim(), 0);
        EXPECT_EQ(dev().m_3PartyIntEvent, third + 1);
        EXPECT_EQ(dev().m_3PartyIntCurr, c.status & 0xAADB6DB6);
        EXPECT_EQ(board->peek(0x14), 0u); // acknowledged on the board all the same
    }
    EXPECT_EQ(dev().m_3PartyIntMask, 0xAADB6DB6u);
}

TEST_F(Interrupts, EnableAndConfigure)
{
    up();
    board->poke(0x10, 0x00000009);
    dev().EnableInterrupts(2, true);
    EXPECT_EQ(board->peek(0x10), 0x55000009u);
    board->poke(0x10, 0x55249249);
    dev().EnableInterrupts(1, false);
    EXPECT_EQ(board->peek(0x10), 0x55000000u);
    EXPECT_EQ(dev().m_RegCache[0x10 / 4], 0x55000000u);
    board->poke(0x14, 0x12345678);
    dev().ConfigureInterrupts();
    EXPECT_EQ(board->peek(0x10), 0u);
    EXPECT_EQ(board->peek(0x14), 0u);
}

TEST_F(Interrupts, ClaimedFieldsAreStampedAndDispatched)
{
    up();
    board->poke(0x324, 0xFFFFFFF0);
    board->poke(0x14, 0x01000003); // generator 0 and channel 0, field 1
    board->raise_interrupt();
    EXPECT_EQ(last_claim(), 1);
    int64_t first = dev().m_RefClock64;
    board->poke(0x324, 0x00000010);
    board->poke(0x14, 0x00000001);
    shim().advance_ns(1000);
    board->raise_interrupt();
    EXPECT_EQ(last_claim(), 1);
    EXPECT_EQ(dev().m_RefClock64 - first, 0x20);
    EXPECT_EQ(int64_t(dev().m_IrqRefClock), dev().m_RefClock64);
    EXPECT_EQ(dev().m_FieldsDispatched[8], 1u); // generator 0
    EXPECT_EQ(dev().m_FieldsDispatched[0], 2u); // channel 0
    EXPECT_EQ(dev().m_AllIntEvent, 2u);
    EXPECT_EQ(dev().m_SyncDpcRequests, 1u); // the generator's field went to the deferred part
    EXPECT_EQ(dev().m_SyncEventPending, 0u);
    EXPECT_EQ(dev().m_PulseCnts, 0u); // no event is ever registered

    board->set_video_clock_valid(false);
    board->poke(0x14, 0x00000001);
    board->raise_interrupt();
    EXPECT_EQ(last_claim(), 1);
    EXPECT_EQ(dev().m_IntsWithNoPLL, 1u);
    EXPECT_EQ(dev().m_FieldsDispatched[0], 2u); // no field work without the clock
}

// Generators and inputs raise the line themselves once their events are enabled.
TEST_F(Interrupts, FieldsRaiseTheLine)
{
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = 7;
    p.m_OutputsMask = 0x01;
    p.m_OutputModeMapping[0] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.period27 = 1080000;
    board->set_input_signal(3, sig);
    shim().advance_ns(1'000'000'000);
    EXPECT_GE(board->interrupts_raised(), 100u);
    EXPECT_GE(dev().m_FieldsDispatched[8], 50u); // generator 0: 50 fields a second
    EXPECT_GE(dev().m_FieldsDispatched[0], 50u); // its output
    EXPECT_GE(dev().m_FieldsDispatched[3], 50u); // the input
    EXPECT_EQ(dev().m_3PartyIntEvent, 0u);
    for (const auto& d : shim().deliveries(board->dev()))
        EXPECT_EQ(d.claimed, 1);
}

} // namespace

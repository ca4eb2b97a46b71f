// Register access, the I2C controller and function 3, through the node and,
// for what no client sees yet, over the board model.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::bring_up;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

constexpr uint32_t kCanary = 0xC0FFEE11;

class Registers : public testing::Test {
protected:
    void SetUp() override
    {
        board = &bench.add_board({0x72010007, 0, 0});
        memory = bench.probe(*board);
        node = std::make_unique<Node>();
        shim().set_capabilities(shim().cap(21));
        out = User::alloc(4);
        User::write(out, kCanary);
    }
    int64_t testing(int64_t sub, std::initializer_list<uint64_t> args)
    {
        Call_Context c = kxtest::make_context(KX460ML_FN_TESTING, {uint64_t(sub)});
        int i = 1;
        for (uint64_t a : args)
            c.m_Args[i++] = a;
        return node->call(c);
    }
    uint32_t result() { return User::read<uint32_t>(out); }
    CKX460ML_DEVICE& dev() { return device_of(memory); }

    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
    qv_uaddr_t out = 0;
};

TEST_F(Registers, BoardRegisterCallsCheckTheirArguments)
{
    struct Case {
        int64_t sub;
        uint32_t space, offset;
        int64_t status;
    };
    const Case cases[] = {
        {200, 0, 2, -22},    // not a word offset
        {200, 0, 4096, -22}, // at BAR 0's length
        {201, 0, 4096, -22},
        {201, 0, 0x3FE, -22},
        {200, 7, 0, -22},            // no such space
        {201, 0x100, 0, -22},        // the I2C bus is not a register space
        {200, 0x200, 0x100000, -22}, // offset / 16 past the clock chip's 64 KiB
        {201, 0x200, 0x100000, -22},
        {205, 0, 0, -53},
        {199, 0, 0, -53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(testing(c.sub, {c.space, c.offset, out}), c.status);
        EXPECT_EQ(result(), kCanary);
    }
}

TEST_F(Registers, RegistersBelow0x300OpenOnlyOnceTheFirmwareIsRecognised)
{
    board->poke(0x10, 0x1234);
    EXPECT_EQ(testing(200, {0, 0x10, out}), 0);
    EXPECT_EQ(result(), 0u);
    EXPECT_EQ(testing(201, {0, 0x10, 0xABCD}), 0);
    EXPECT_EQ(board->peek(0x10), 0x1234u);
    EXPECT_EQ(testing(201, {0, 0x318, 0x00005A00}), 0); // above the gate: no busy bit, no transfer
    EXPECT_EQ(board->peek(0x318), 0x5A00u);
    EXPECT_EQ(testing(200, {0, 0x3FC, out}), 0);
    EXPECT_EQ(result(), 0x72010007u);

    bring_up(memory);
    EXPECT_EQ(testing(200, {0, 0x10, out}), 0);
    EXPECT_EQ(result(), 0x1234u);
    EXPECT_EQ(testing(201, {0, 0x10, 0xABCD}), 0);
    EXPECT_EQ(board->peek(0x10), 0xABCDu);
    EXPECT_EQ(testing(200, {0, 0xFFC, out}), 0); // the last word of BAR 0
}

TEST_F(Registers, AnUnknownBoardTypeKeepsTheGateClosed)
{
    kx460sim::Board& other = bench.add_board({kxtest::kNoFlashFirmware, 0, 0});
    void* m = bench.probe(other);
    bring_up(m);
    EXPECT_FALSE(device_of(m).m_FirmwareLoaded);
    EXPECT_EQ(device_of(m).m_FirmwareVersion, kxtest::kNoFlashFirmware);
    other.poke(0x10, 0x1234);
    EXPECT_EQ(device_of(m).XReadReg(0x10), 0u);
    bring_up(memory);
    EXPECT_TRUE(dev().m_FirmwareLoaded);
    EXPECT_EQ(dev().m_FirmwareRevision, 7u);
    EXPECT_EQ(dev().m_FlashParams.m_FlashKind, 2u);
}

TEST_F(Registers, TestMemoryParameters)
{
    qv_uaddr_t a = User::alloc(12);
    EXPECT_EQ(testing(204, {a, a + 4, a + 8}), 0);
    EXPECT_EQ(User::read<uint32_t>(a), 0x8000000u);
    EXPECT_EQ(User::read<uint32_t>(a + 4), 4096u);
    EXPECT_EQ(User::read<uint32_t>(a + 8), 2u);
    EXPECT_EQ(testing(204, {a, shim().user_unmapped(), a + 8}), -14);
}

TEST_F(Registers, GuardedAccessorsAndTheirCache)
{
    CKX460ML_DEVICE& d = dev();
    size_t before = board->journal().size();
    d.XWriteReg(0x10, 0x77);
    EXPECT_EQ(d.XReadReg(0x10), 0u);
    EXPECT_EQ(d.XReadReg(0xFFFFFFFF), 0u);
    EXPECT_EQ(board->journal().size(), before) << board->journal_text();
    EXPECT_EQ(d.XReadRegCached(0x10), 0u);
    d.XWriteReg(0x330, 0x5);
    EXPECT_EQ(board->peek(0x330), 0x5u);
    EXPECT_EQ(d.XReadRegCached(0x330), 0x5u);

    bring_up(memory);
    d.XWriteReg(0x14, 0x99);
    board->poke(0x14, 0x11);
    EXPECT_EQ(d.XReadRegCached(0x14), 0x99u); // what was written, not what the board holds
    EXPECT_EQ(d.XReadReg(0x14), 0x11u);
    EXPECT_EQ(d.XReadRegCached(0x800), 0u); // past the cache
    EXPECT_EQ(d.XReadRegCached(0xFFFFFFFF), 0u);

    uint32_t v = 1;
    d.ReadRegNoBAR(6, 0, &v);
    EXPECT_EQ(v, 0u);
    v = 1;
    d.ReadRegNoBAR(1, 0, &v); // absent BAR
    EXPECT_EQ(v, 0u);
    v = 1;
    d.ReadRegNoBAR(0, 4096, &v);
    EXPECT_EQ(v, 0u);
}

TEST_F(Registers, I2cTransfersOverTheBoardsBus)
{
    struct Case {
        const char* what;
        kx460sim::I2cSwitches switches;
        int64_t sub;
        uint32_t space, device, reg, data;
        int64_t status;
        uint32_t value; // read: the value written back
    };
    const Case cases[] = {
        {"read, 8-bit form with bit 0 set", {}, 202, 0x100, 0xD1, 5, 0, 0, 0x42},
        {"read, 8-bit form", {}, 202, 0x100, 0xD0, 5, 0, 0, 0x42},
        {"read of an absent device", {}, 202, 0x100, 0x20, 5, 0, 0, 0xFF},
        {"read, failed transfer", {false, false, true}, 202, 0x100, 0xD0, 5, 0, 0, 0xFF},
        {"read, wrong echo", {false, true, false}, 202, 0x100, 0xD0, 5, 0, 0, 0xFFFFFFFF},
        {"read, stuck busy", {true, false, false}, 202, 0x100, 0xD0, 5, 0, -110, 0},
        {"read, device above 0xFF", {}, 202, 0x100, 0x100, 5, 0, -22, 0},
        {"read, register above 0xFF", {}, 202, 0x100, 0xD0, 0x100, 0, -22, 0},
        {"read, not the I2C space", {}, 202, 0, 0xD0, 5, 0, -22, 0},
        {"write", {}, 203, 0x100, 0xD0, 7, 0x1AB, 0, kCanary},
        {"write to an absent device", {}, 203, 0x100, 0x20, 7, 0xAB, -110, kCanary},
        {"write, wrong echo", {false, true, false}, 203, 0x100, 0xD0, 7, 0xAB, -110, kCanary},
        {"write, stuck busy", {true, false, false}, 203, 0x100, 0xD0, 7, 0xAB, -110, kCanary},
        {"write, not the I2C space", {}, 203, 0x200, 0xD0, 7, 0xAB, -22, kCanary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->set_i2c_register(0x68, 5, 0x42);
        board->set_i2c_register(0x68, 7, 0);
        board->set_i2c_switches(c.switches);
        User::write(out, kCanary);
        uint64_t t0 = shim().now_ns();
        if (c.sub == 202)
            EXPECT_EQ(testing(202, {c.space, c.device, c.reg, out}), c.status);
        else
            EXPECT_EQ(testing(203, {c.space, c.device, c.reg, c.data}), c.status);
        EXPECT_EQ(result(), c.value);
        if (c.sub == 203 && c.status == 0) {
            EXPECT_EQ(board->i2c_register(0x68, 7), 0xABu);
        }
        if (c.switches.stuckBusy) {
            EXPECT_EQ(shim().now_ns() - t0, 100u * 200000); // gave up after 100 polls of 200 us
        }
        board->set_i2c_switches({});
        shim().advance_ns(kx460sim::Board::kI2cTransferNs); // let a stuck transfer's successor settle
    }
}

TEST_F(Registers, AnAccessFromTheHolderDoesNotLockAgainAndOthersWait)
{
    CKX460ML_DEVICE& d = dev();
    d.m_Lock.Lock();
    // The shim aborts on a recursive lock: this must not take it again.
    EXPECT_EQ(d.XReadReg(0x3FC), 0x72010007u);
    std::atomic<bool> done{false};
    uint32_t seen = 0;
    std::thread other([&] {
        seen = d.XReadReg(0x3FC);
        done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load()); // still waiting for the holder
    d.m_Lock.Unlock();
    other.join();
    EXPECT_EQ(seen, 0x72010007u);
}

TEST_F(Registers, I2cCallsWaitForTheBusLock)
{
    CKX460ML_DEVICE& d = dev();
    board->set_i2c_register(0x68, 9, 0x3C);
    d.m_BusLock.Lock();
    std::atomic<bool> done{false};
    int64_t status = 1;
    std::thread other([&] {
        shim().set_capabilities(shim().cap(21));
        Node n;
        Call_Context c = kxtest::make_context(KX460ML_FN_TESTING, {202, 0x100, 0xD0, 9, out});
        status = n.call(c);
        done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    EXPECT_EQ(board->i2c_transfers(), 0u); // nothing reached the bus
    d.m_BusLock.Unlock();
    other.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(result(), 0x3Cu);
}

TEST(InitRecord, EveryFieldReadsBackFromItsByteOffset)
{
    struct Field {
        size_t offset;
        unsigned words;
    };
    // Offsets of the record as the board manager lays it out.
    const Field fields[] = {{24, 1},  {28, 1},  {32, 4},  {48, 8},  {80, 8},  {112, 1}, {116, 1}, {120, 1},
                            {124, 1}, {128, 1}, {132, 1}, {136, 1}, {140, 1}, {144, 1}, {148, 5}, {168, 1},
                            {172, 1}, {176, 3}, {196, 1}, {208, 1}, {212, 1}, {220, 1}};
    uint8_t bytes[232] = {};
    uint32_t next = 0x1000;
    for (const Field& f : fields)
        for (unsigned i = 0; i < f.words; ++i) {
            uint32_t v = next++;
            memcpy(bytes + f.offset + 4 * i, &v, 4);
        }
    const int64_t late = -123456789012345;
    const uint64_t table = 0x00007F1234567000;
    memcpy(bytes + 200, &late, 8);
    memcpy(bytes + 224, &table, 8);
    _tag_C460BoardInitParams r;
    memcpy(&r, bytes, sizeof r);
    uint32_t expect = 0x1000;
    EXPECT_EQ(r.m_ChannelPairMode, expect++);
    EXPECT_EQ(r.m_OutputsMask, expect++);
    for (uint32_t v : r.m_SyncGenModes)
        EXPECT_EQ(v, expect++);
    for (uint32_t v : r.m_InputModeMapping)
        EXPECT_EQ(v, expect++);
    for (uint32_t v : r.m_OutputModeMapping)
        EXPECT_EQ(v, expect++);
    EXPECT_EQ(r.m_StrictGenlock, expect++);
    EXPECT_EQ(r.m_QuadLinkInputs, expect++);
    EXPECT_EQ(r.m_DualLinkInputs01, expect++);
    EXPECT_EQ(r.m_DualLinkInputs23, expect++);
    EXPECT_EQ(r.m_QuadLinkOutputs, expect++);
    EXPECT_EQ(r.m_DualLinkOutputs45, expect++);
    EXPECT_EQ(r.m_DualLinkOutputs67, expect++);
    EXPECT_EQ(r.m_FrameStartParity, expect++);
    EXPECT_EQ(r.m_SoundFactor, expect++);
    for (uint32_t v : r.m_LayoutOptions)
        EXPECT_EQ(v, expect++);
    EXPECT_EQ(r.m_InsertDummyFrames, expect++);
    EXPECT_EQ(r.m_GenlockDelayBase, expect++);
    for (uint32_t v : r.m_MixerConfig)
        EXPECT_EQ(v, expect++);
    EXPECT_EQ(r.m_GenlockNoFollow, expect++);
    EXPECT_EQ(r.m_DmaToDummyPages, expect++);
    EXPECT_EQ(r.m_InputRateClassEnable, expect++);
    EXPECT_EQ(r.m_DmaTableSize, expect++);
    EXPECT_EQ(r.m_LateOutputLimit, late);
    EXPECT_EQ(r.m_DmaTableAddress, table);
}

} // namespace

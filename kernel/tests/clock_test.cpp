// The clock chips judged on the board model's SPI and I2C journals, its
// Si5342 register file and its PLL: frames, programming sequences, the trim
// through function 3, the dead master and the hold while the chip relocks.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "BringUp.h"
#include "FifoClient.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::FifoClient;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

using Bytes = std::vector<uint8_t>;

// A value as the chip holds it, lowest byte at reg.
uint64_t Chip(const kx460sim::Board& b, uint16_t reg, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b.si5342_register(uint16_t(reg + i));
    return v;
}

struct Clocks : testing::Test {
    void Board(uint32_t firmwareId)
    {
        board = &bench.add_board({firmwareId, 0, 0});
        memory = bench.probe(*board);
        kxtest::bring_up(memory);
        // The probe's identity read went to the flash on device 1.
        board->clear_spi_journal();
    }
    void Open()
    {
        node = std::make_unique<Node>();
        shim().set_capabilities(shim().cap(21));
        out = User::alloc(4);
    }
    int64_t Testing(int64_t sub, std::initializer_list<uint64_t> args)
    {
        Call_Context c = kxtest::make_context(KX460ML_FN_TESTING, {uint64_t(sub)});
        int i = 1;
        for (uint64_t a : args)
            c.m_Args[i++] = a;
        return node->call(c);
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
    qv_uaddr_t out = 0;
};

TEST_F(Clocks, Si5342FramesSelectThePageOnce)
{
    Board(0x72010001);
    dev().SI5342_writeReg48(0x0302, 0x0000112233445566ull);
    dev().SI5342_writeReg32(0x0308, 0xC8000000);
    std::vector<kx460sim::SpiFrame> f = board->spi_journal();
    ASSERT_EQ(f.size(), 3u);
    for (const auto& frame : f)
        EXPECT_EQ(frame.device, 2u);
    EXPECT_EQ(f[0].sent, (Bytes{0x00, 0x01, 0x40, 0x03}));
    EXPECT_TRUE(f[0].received.empty());
    EXPECT_EQ(f[1].sent, (Bytes{0x00, 0x02, 0x60, 0x66, 0x60, 0x55, 0x60, 0x44, 0x60, 0x33, 0x60, 0x22, 0x60, 0x11}));
    EXPECT_EQ(f[2].sent, (Bytes{0x00, 0x08, 0x60, 0x00, 0x60, 0x00, 0x60, 0x00, 0x60, 0xC8}));
    EXPECT_EQ(Chip(*board, 0x0302, 6), 0x112233445566ull);
    EXPECT_EQ(Chip(*board, 0x0308, 4), 0xC8000000ull);
    EXPECT_EQ(dev().m_Si5342Page, 3u);
}

TEST_F(Clocks, Si5342ReadsTakeTheByteAfterEachCommand)
{
    Board(0x72010001);
    board->set_si5342_register(0x000D, 0x5A);
    uint8_t v = 0;
    dev().SI5342_readReg(0x000D, &v);
    EXPECT_EQ(v, 0x5A);
    std::vector<kx460sim::SpiFrame> f = board->spi_journal();
    ASSERT_EQ(f.size(), 2u); // page 0 first: the device starts with none selected
    EXPECT_EQ(f[0].sent, (Bytes{0x00, 0x01, 0x40, 0x00}));
    EXPECT_EQ(f[1].sent, (Bytes{0x00, 0x0D, 0xA0, 0x00}));
    ASSERT_EQ(f[1].received.size(), 4u);
    EXPECT_EQ(f[1].received[3], 0x5A);

    // Six bytes into a 64-bit value: its top two stay the caller's.
    const uint8_t bytes[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    for (int i = 0; i < 6; ++i)
        board->set_si5342_register(uint16_t(0x0508 + i), bytes[i]);
    board->set_si5342_register(0x050E, 0xEE);
    board->set_si5342_register(0x050F, 0xEE);
    uint64_t w = 0xAABB000000000000ull;
    dev().SI5342_readReg48(0x0508, &w);
    EXPECT_EQ(w, 0xAABB060504030201ull);
    uint64_t w7 = 0xAA00000000000000ull;
    dev().SI5342_readReg56(0x0508, &w7);
    EXPECT_EQ(w7, 0xAAEE060504030201ull);
}

// The records of the mode tables, written out again here: the chip must
// hold each value where the sequence puts it.
struct Record {
    uint32_t mode, source;
    uint64_t pn, pd, oofDiv, oofRef, mn, md, bs, bf, l, h, p;
};

TEST_F(Clocks, ReferenceSequenceLeavesTheRecordInTheChip)
{
    Board(0x72010001);
    const Record cases[] = {
        // 1080i50 from SDI input 2
        {7, 2, 2640, 1, 12, 0x1600000, 0xB9A000000000, 0x80000000, 0x07070F0F1D12, 0x0707090A2B18, 0x18B2, 0xE77C,
         0x3B3},
        // 525i from SDI input 1
        {1, 1, 858, 1, 10, 0x1000000, 0x14BCE00000000, 0x80000000, 0x03070F0F1D12, 0x0307090A2B18, 0xD5B8, 0x19DC6,
         0x6A0},
    };
    for (const Record& c : cases) {
        SCOPED_TRACE(c.mode);
        const Tag_CGenlockSettings s = {c.mode, 0, 0, nullptr, FindSDISi5342Settings(c.mode)};
        const uint8_t before = dev().m_PllFreeRunning;
        dev().SetPLLToGenLockSettings(c.source, &s);
        const uint16_t pDivider[3][2] = {{0x0208, 0x020E}, {0x0212, 0x0218}, {0x021C, 0x0222}};
        const uint32_t i = c.source;
        EXPECT_EQ(Chip(*board, pDivider[i][0], 6), c.pn);
        EXPECT_EQ(Chip(*board, pDivider[i][1], 4), c.pd);
        EXPECT_EQ(Chip(*board, 0x0230, 1), 1u << i);
        EXPECT_EQ(Chip(*board, uint16_t(0x0041 + i), 1), c.oofDiv);
        EXPECT_EQ(Chip(*board, uint16_t(0x005A + 4 * i), 4), c.oofRef);
        EXPECT_EQ(Chip(*board, 0x0515, 7), c.mn);
        EXPECT_EQ(Chip(*board, 0x051C, 4), c.md);
        EXPECT_EQ(Chip(*board, 0x0508, 6), c.bs);
        EXPECT_EQ(Chip(*board, 0x050E, 6), c.bf);
        EXPECT_EQ(Chip(*board, 0x00A9, 4), c.l);
        EXPECT_EQ(Chip(*board, 0x0532, 3), c.h);
        EXPECT_EQ(Chip(*board, 0x0589, 2), c.p);
        EXPECT_EQ(Chip(*board, 0x052A, 1), 2 * i + 1);
        EXPECT_EQ(Chip(*board, 0x0535, 1), 1u); // held until genlock releases it
        EXPECT_EQ(Chip(*board, 0x0B24, 1), 0xC3u);
        EXPECT_EQ(Chip(*board, 0x0B25, 1), 0x02u);
        // An SDI input counts as free running.
        EXPECT_EQ(dev().m_PllFreeRunning, 1u);
        EXPECT_EQ(before, 1u);
    }
    EXPECT_EQ(dev().m_PllToFreeRun, 0u);
    EXPECT_EQ(dev().m_PllFromFreeRun, 0u);
    // The analogue reference leaves free run; free run comes back to it.
    const Tag_CGenlockSettings a = {7, 0, 0, nullptr, FindASi5342Settings(7)};
    dev().SetPLLToGenLockSettings(100, &a);
    EXPECT_EQ(Chip(*board, 0x0208, 6), 1u);
    EXPECT_EQ(Chip(*board, 0x005A, 4), 0x1111111u);
    EXPECT_EQ(dev().m_PllFromFreeRun, 1u);
    EXPECT_EQ(dev().m_PllFreeRunning, 0u);
    dev().SetPLLToGenLockSettings(0, &a);
    EXPECT_EQ(dev().m_PllToFreeRun, 1u);
    EXPECT_EQ(Chip(*board, 0x052C, 1), 0x8Fu);
    EXPECT_EQ(Chip(*board, 0x059B, 1), 0xA8u);
}

// The chip writes a run of SPI frames makes, read back from the frames
// alone: page selections, then writes of consecutive bytes.
struct ChipWrite {
    uint16_t reg;
    uint64_t value;
    size_t bytes;
    uint64_t ns;
    bool operator==(const ChipWrite& o) const { return reg == o.reg && value == o.value && bytes == o.bytes; }
};
std::ostream& operator<<(std::ostream& os, const ChipWrite& w)
{
    return os << std::hex << "{0x" << w.reg << ", 0x" << w.value << ", " << std::dec << w.bytes << "}";
}

// page: the page selected before the frames, and after them.
std::vector<ChipWrite> Decode(const std::vector<kx460sim::SpiFrame>& frames, uint32_t& page)
{
    std::vector<ChipWrite> out;
    for (const kx460sim::SpiFrame& f : frames) {
        const Bytes& b = f.sent;
        if (b.size() == 4 && b[0] == 0x00 && b[1] == 0x01 && b[2] == 0x40) {
            page = b[3];
            continue;
        }
        EXPECT_TRUE(b.size() >= 4 && b.size() % 2 == 0 && b[0] == 0x00) << "not a write frame";
        ChipWrite w{uint16_t(page << 8 | b[1]), 0, (b.size() - 2) / 2, f.ns};
        for (size_t i = 0; i < w.bytes; ++i) {
            EXPECT_EQ(b[2 + 2 * i], 0x60);
            w.value |= uint64_t(b[3 + 2 * i]) << (8 * i);
        }
        out.push_back(w);
    }
    return out;
}

TEST_F(Clocks, FreeRunAndReferenceSequences)
{
    Board(0x72010001);
    dev().m_InitParams.m_SyncGenModes[0] = 8; // 1080i59.94: the fractional divider
    dev().m_FractionalRate = 1;
    dev().ResetPLL();
    uint32_t page = 0xFF;
    std::vector<ChipWrite> w = Decode(board->spi_journal(), page);
    const std::vector<ChipWrite> freeRun = {
        {0x0B24, 0xC0, 1, 0},       {0x0B25, 0x00, 1, 0}, {0x0540, 0x01, 1, 0}, {0x0302, 0x2331000000, 6, 0},
        {0x0308, 0xC8000000, 4, 0}, {0x030C, 0x01, 1, 0}, {0x052C, 0x8F, 1, 0}, {0x059B, 0xA8, 1, 0},
        {0x0535, 0x01, 1, 0},       {0x001C, 0x01, 1, 0}, {0x0540, 0x00, 1, 0}, {0x0B24, 0xC3, 1, 0},
        {0x0B25, 0x02, 1, 0}};
    EXPECT_EQ(w, freeRun);
    ASSERT_EQ(w.size(), freeRun.size());
    EXPECT_GE(w[3].ns - w[2].ns, 350'000'000u); // the chip settles before the divider
    EXPECT_EQ(board->video_clock_hz(), 148351648u);

    // The reference sequence of 1080i59.94 on SDI input 1.
    board->clear_spi_journal();
    dev().m_FractionalRate = 0;
    const Tag_CGenlockSettings s = {8, 0, 0, nullptr, FindSDISi5342Settings(8)};
    dev().SetPLLToGenLockSettings(1, &s);
    w = Decode(board->spi_journal(), page);
    const std::vector<ChipWrite> reference = {{0x0B24, 0xC0, 1, 0},
                                              {0x0B25, 0x00, 1, 0},
                                              {0x0540, 0x01, 1, 0},
                                              {0x0212, 2200, 6, 0},
                                              {0x0218, 1, 4, 0},
                                              {0x0230, 0x02, 1, 0},
                                              {0x0042, 12, 1, 0},
                                              {0x005E, 0x15FA5FA, 4, 0},
                                              {0x0515, 0xC18D80000000, 7, 0},
                                              {0x051C, 0xA0000000, 4, 0},
                                              {0x0520, 0xFF, 1, 0},
                                              {0x0508, 0x07030F0F1E13, 6, 0},
                                              {0x050E, 0x070308092E1A, 6, 0},
                                              {0x0514, 0x01, 1, 0},
                                              {0x00A9, 0x13F0, 4, 0},
                                              {0x0532, 0xC119, 3, 0},
                                              {0x0589, 0x316, 2, 0},
                                              {0x0302, 0x2328000000, 6, 0},
                                              {0x0308, 0xC8000000, 4, 0},
                                              {0x030C, 0x01, 1, 0},
                                              {0x0535, 0x01, 1, 0},
                                              {0x052A, 0x03, 1, 0},
                                              {0x001C, 0x01, 1, 0},
                                              {0x0540, 0x00, 1, 0},
                                              {0x0B24, 0xC3, 1, 0},
                                              {0x0B25, 0x02, 1, 0}};
    EXPECT_EQ(w, reference);
}

TEST_F(Clocks, TrimThroughFunction3)
{
    Board(0x72010001);
    Open();
    struct Case {
        int32_t deviation;
        uint32_t denominator;
    };
    const Case cases[] = {
        {1024, 0xC8000019}, {-1024, 0xC7FFFFE7}, {-1, 0xC8000000}, // 0xFFFFFFFF is -1; -25 / 1024 rounds toward zero
        {-41, 0xC7FFFFFF},                                         // -1025 / 1024
        {0, 0xC8000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviation);
        ASSERT_EQ(Testing(201, {0x200, 0, uint32_t(c.deviation)}), 0);
        EXPECT_EQ(Chip(*board, 0x0308, 4), c.denominator);
        EXPECT_EQ(Chip(*board, 0x0302, 6), 0x2328000000u);
        ASSERT_EQ(Testing(200, {0x200, 0, out}), 0);
        EXPECT_EQ(int32_t(User::read<uint32_t>(out)), c.deviation);
        // 148.5 MHz × den / 0xC8000000, as the PLL runs it.
        EXPECT_EQ(board->video_clock_hz(), uint64_t((unsigned __int128)148500000 * c.denominator / 0xC8000000u));
    }
    // Any other offset is chip register offset / 16, one byte.
    ASSERT_EQ(Testing(201, {0x200, 0x0235 * 16, 0x1277}), 0);
    EXPECT_EQ(board->si5342_register(0x0235), 0x77u);
    board->set_si5342_register(0x0A10, 0x9C);
    ASSERT_EQ(Testing(200, {0x200, 0x0A10 * 16, out}), 0);
    EXPECT_EQ(User::read<uint32_t>(out), 0x9Cu);
}

TEST_F(Clocks, TrimOfOlderBoards)
{
    struct Case {
        uint32_t firmware;
        int32_t asked;
        int32_t kept;
        uint32_t csr;
    };
    const Case cases[] = {
        {0x70010300, 100000000, 54975581, 0x00113404}, // clamped
        {0x70010300, -100000000, -54975581, 0x80113404},
        {0x70010300, 1024, 1024, 21},  // 1024 × 21 / 1024
        {0x70010255, 1024, 0, 0xDEAD}, // revision 0x255 ignores it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Bench b;
        board = &b.add_board({c.firmware, 0, 0});
        memory = b.probe(*board);
        kxtest::bring_up(memory);
        Open();
        board->poke(0x32C, 0xDEAD);
        ASSERT_EQ(Testing(201, {0x200, 0, uint32_t(c.asked)}), 0);
        EXPECT_EQ(board->peek(0x32C), c.csr);
        ASSERT_EQ(Testing(200, {0x200, 0, out}), 0);
        EXPECT_EQ(int32_t(User::read<uint32_t>(out)), c.kept);
        EXPECT_TRUE(board->spi_journal().empty());
        node.reset();
    }
}

// The Si5324 writes, in order, for the records of 1080i50 and 525i.
TEST_F(Clocks, Si5324Programming)
{
    struct Case {
        uint32_t mode;
        std::vector<std::pair<uint32_t, uint32_t>> writes;
    };
    const std::vector<std::pair<uint32_t, uint32_t>> fixed = {{0, 0x34},  {1, 0xE4},  {3, 0x45},  {4, 0x12},
                                                              {6, 0x0F},  {7, 0x28},  {10, 0x08}, {19, 0x2F},
                                                              {20, 0x3B}, {21, 0xFC}, {137, 0x01}};
    auto with = [&](std::vector<std::pair<uint32_t, uint32_t>> tail) {
        std::vector<std::pair<uint32_t, uint32_t>> all = fixed;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const Case cases[] = {
        // BwSel 4, N1Hs 9, Nc1Ls 4, N2Hs 11, N2Ls 288, N31 44, N32 16
        {7, with({{2, 0x42},
                  {25, 0xA0},
                  {31, 0},
                  {32, 0},
                  {33, 3},
                  {40, 0xE0},
                  {41, 0x01},
                  {42, 0x1F},
                  {43, 0},
                  {44, 0},
                  {45, 0x2B},
                  {46, 0},
                  {47, 0},
                  {48, 0x0F},
                  {136, 0x40}})},
        // BwSel 6, N1Hs 6, Nc1Ls 6, N2Hs 9, N2Ls 8000, N31 91, N32 364
        {1, with({{2, 0x62},
                  {25, 0x40},
                  {31, 0},
                  {32, 0},
                  {33, 5},
                  {40, 0xA0},
                  {41, 0x1F},
                  {42, 0x3F},
                  {43, 0},
                  {44, 0},
                  {45, 0x5A},
                  {46, 0},
                  {47, 0x01},
                  {48, 0x6B},
                  {136, 0x40}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Bench b;
        board = &b.add_board({0x70010300, 0, 0});
        memory = b.probe(*board);
        kxtest::bring_up(memory);
        dev().m_InitParams.m_SyncGenModes[0] = c.mode;
        board->clear_journal();
        dev().ResetPLL();
        std::vector<std::pair<uint32_t, uint32_t>> seen;
        for (const kx460sim::RegisterAccess& a : board->journal())
            if (a.write && a.offset == 0x318 && (a.value >> 24 & 1)) {
                EXPECT_EQ(a.value >> 17 & 0x7F, 0x68u);
                EXPECT_EQ(a.value >> 16 & 1, 0u);
                seen.push_back({a.value >> 8 & 0xFF, a.value & 0xFF});
            }
        EXPECT_EQ(seen, c.writes);
        EXPECT_TRUE(board->si5324_free_running());
        EXPECT_EQ(board->i2c_register(0x68, 40), 0xE0u * (c.mode == 7) + 0xA0u * (c.mode == 1));
        EXPECT_TRUE(board->spi_journal().empty());
        EXPECT_EQ(dev().m_NeedPostProcessing, 15);
    }
}

TEST_F(Clocks, DeadSpiMasterGivesUp)
{
    Board(0x72010001);
    board->set_spi_dead(true);
    const uint8_t frame[4] = {0x00, 0x01, 0x40, 0x05};
    uint64_t t0 = shim().now_ns();
    EXPECT_EQ(dev().spi_xfer(2, frame, 4, nullptr, 0), -110);
    uint64_t spent = shim().now_ns() - t0;
    EXPECT_GE(spent, 10'000'000u);
    EXPECT_LT(spent, 11'000'000u);
    EXPECT_EQ(board->peek(0x348), 0u); // the master let go

    // A whole free run: every transfer gives up in turn, and the call returns.
    t0 = shim().now_ns();
    dev().ResetPLL();
    spent = shim().now_ns() - t0;
    const size_t frames = board->spi_journal().size() - 1;
    EXPECT_GE(frames, 10u);
    EXPECT_GE(spent, 350'000'000u + frames * 10'000'000u);
    EXPECT_LT(spent, 350'000'000u + frames * 11'000'000u);
    EXPECT_EQ(dev().spi_xfer(2, frame, -1, nullptr, 0), -22);
}

// 1080i60 against 1080i59.94: the fractional family's free run puts the
// PLL at 148.5 / 1.001 MHz, and the generator's fields stretch by 1.001 on
// the board's timeline and in the core's ticks alike.
TEST_F(Clocks, FractionalFamilyStretchesGeneratorFields)
{
    struct Case {
        uint32_t mode;
        uint64_t hz;
    };
    const Case cases[] = {{9, 148500000}, {8, 148351648}};
    double spacing[2] = {}, ticks[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].mode);
        Bench b;
        board = &b.add_board({0x72010001, 0, 0});
        memory = b.probe(*board);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = cases[i].mode;
        ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
        EXPECT_EQ(board->video_clock_hz(), cases[i].hz);
        EXPECT_EQ(Chip(*board, 0x0302, 6), i ? 0x2331000000u : 0x2328000000u);
        shim().advance_ns(500'000'000);
        std::vector<kx460sim::FieldEvent> f = board->generator_fields(0);
        ASSERT_GE(f.size(), 20u);
        spacing[i] = double(f.back().ns - f[f.size() - 11].ns) / 10;
        // Ten frames of the generator's history, in the core's ticks.
        const CSyncGenerator& g = dev().m_SyncGen[0];
        const int32_t last = g.m_HistoryIndex - 1;
        ASSERT_GE(last, 10);
        ticks[i] = double(g.m_History[last].m_FrameStartTicks - g.m_History[last - 10].m_FrameStartTicks);
    }
    EXPECT_NEAR(spacing[1] / spacing[0], 1.001, 1e-6);
    EXPECT_NEAR(ticks[1] / ticks[0], 1.001, 1e-5);
}

// While the chip relocks, from 0xC0 at 0x0B24 to the delay after 0xC3,
// the video clock is not valid: fields are claimed but not processed, so a
// capture FIFO's header words and the generator's count stand still, and
// both go on once the clock is back.
TEST_F(Clocks, FieldsInTheHoldAreNotProcessed)
{
    board = &bench.add_board({0x72010001, 0, 0});
    memory = bench.probe(*board);
    auto p = kxtest::default_params();
    p.m_InputModeMapping[0] = 1;
    ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
    Node n;
    FifoClient capture(n, 9, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    sig.period27 = 1080000; // 1080i50
    board->set_input_signal(0, sig);
    shim().advance_ns(100'000'000);
    const uint64_t irqs = capture.read().header.m_IrqCount;
    EXPECT_GE(irqs, 4u);

    struct Seen {
        uint64_t irqs, frames, generator;
    } during[2] = {};
    auto look = [&](Seen* s) {
        kxtest::FifoView v = capture.read();
        *s = {v.header.m_IrqCount, v.header.m_FieldCount, dev().m_SyncGen[0].m_FieldNumber};
    };
    const uint64_t t0 = shim().now_ns();
    shim().schedule(t0 + 50'000'000, [&] { look(&during[0]); });
    shim().schedule(t0 + 340'000'000, [&] { look(&during[1]); });
    const uint64_t noPll = dev().m_IntsWithNoPLL;
    dev().ResetPLL();
    EXPECT_EQ(during[0].irqs, during[1].irqs);
    EXPECT_EQ(during[0].frames, during[1].frames);
    EXPECT_EQ(during[0].generator, during[1].generator);
    EXPECT_LE(during[0].irqs, irqs + 1);
    EXPECT_GE(dev().m_IntsWithNoPLL, noPll + 25); // input and generator fields of 350 ms
    shim().advance_ns(kx460sim::Board::kLockDelayNs + 100'000'000);
    Seen after;
    look(&after);
    EXPECT_GE(after.irqs, during[1].irqs + 4);
    EXPECT_GE(after.frames, during[1].frames + 2);
    EXPECT_GE(after.generator, during[1].generator + 4);
    EXPECT_EQ(capture.detach(), 0);
}

// Two clients write chip registers on pages of their own through function
// 3 while a free-run sequence runs: each sequence holds the bus, so every
// value lands at its own register and the sequence's own writes all land.
TEST_F(Clocks, ChipSequencesDoNotInterleave)
{
    Board(0x72010001);
    constexpr int kWrites = 24;
    auto writer = [&](uint16_t page) {
        shim().set_capabilities(shim().cap(21));
        Node n;
        for (int i = 0; i < kWrites; ++i) {
            const uint32_t reg = uint32_t(page) << 8 | uint32_t(0x10 + i);
            Call_Context c =
                kxtest::make_context(KX460ML_FN_TESTING, {201, 0x200, reg * 16, uint32_t(page + 3 * i) & 0xFF});
            EXPECT_EQ(n.call(c), 0);
        }
    };
    std::thread a(writer, uint16_t(0x06)), b(writer, uint16_t(0x07));
    std::thread pll([&] { dev().ResetPLL(); });
    a.join();
    b.join();
    pll.join();
    for (uint16_t page : {uint16_t(0x06), uint16_t(0x07)})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(board->si5342_register(uint16_t(page << 8 | (0x10 + i))), (page + 3 * i) & 0xFF)
                << page << " " << i;
    EXPECT_EQ(board->si5342_register(0x052C), 0x8Fu);
    EXPECT_EQ(board->si5342_register(0x059B), 0xA8u);
    EXPECT_EQ(board->si5342_register(0x0535), 0x01u);
    EXPECT_EQ(board->si5342_register(0x0B24), 0xC3u);
    EXPECT_EQ(Chip(*board, 0x0302, 6), 0x2328000000u);
    // Nothing of the other pages' writes reached the pages the sequence uses.
    for (int i = 0; i < kWrites; ++i)
        EXPECT_EQ(board->si5342_register(uint16_t(0x0300 | (0x10 + i))), 0u) << i;
}

} // namespace

// Board initialisation (function 4) and the periodic worker (function 17)
// through the node, on the board model.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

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

constexpr uint64_t kTableAddress = 0x7f0000000000ull;
constexpr uint64_t kHalfSecond = 500'000'000;

_tag_C460BoardInitParams Params()
{
    _tag_C460BoardInitParams p = kxtest::default_params();
    p.m_DmaTableAddress = kTableAddress;
    return p;
}

kx460sim::InputSignal Signal(uint32_t status, uint32_t total, uint32_t active, uint32_t samples, uint32_t activeSamples,
                             uint32_t blanking, uint32_t period27, uint32_t vpid = 0)
{
    kx460sim::InputSignal s;
    s.status = status;
    s.lines = total | active << 16;
    s.samples = samples | activeSamples << 16;
    s.blanking = blanking;
    s.vpid = vpid;
    s.period27 = period27;
    s.fieldBytes = 4096;
    return s;
}
uint32_t Blanking(uint32_t b0, uint32_t p0, uint32_t b1, uint32_t p1) { return b0 | p0 << 8 | b1 << 16 | p1 << 24; }
// SMPTE 274M 1080i50: 2640 samples, 1125 lines, 27 MHz / 25 ticks a frame.
kx460sim::InputSignal Sdi1080i50(uint32_t status = 0x43)
{
    return Signal(status, 1125, 540, 2640, 1920, Blanking(20, 3, 20, 2), 1080000);
}
// 1080p59.94 on a 3 Gb/s link carrying one quarter of a 2160-line picture
// (SMPTE 425 payload identifier, link number in bits 6-7): 27 MHz × 1001 /
// 60000 ticks a frame.
kx460sim::InputSignal Quad1080p5994(uint32_t link, uint32_t extra = 0)
{
    return Signal(0x43 | 2 << 3 | 0x80 | extra, 1125, 1080, 2200, 1920, Blanking(41, 4, 41, 4), 450450,
                  0x97CA0000 | link << 6);
}

struct Rig {
    explicit Rig(uint32_t firmware = 0x72010001)
    {
        board = &bench.add_board({firmware, 0, 0});
        memory = bench.probe(*board);
        board->run_board_clock(true);
        node = std::make_unique<Node>();
    }
    int64_t Init(const _tag_C460BoardInitParams& p, uint64_t buffer = 0, uint32_t size = 0, Node* on = nullptr)
    {
        const qv_uaddr_t at = User::alloc(sizeof p);
        User::write(at, p);
        return (on ? on : node.get())->call(KX460ML_FN_INIT_BOARD, {buffer, size, at});
    }
    int64_t Worker() { return node->call(KX460ML_FN_PERIODIC_WORKER); }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    uint64_t Si5342(uint16_t reg, int bytes) const
    {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t(board->si5342_register(uint16_t(reg + i))) << 8 * i;
        return v;
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
};

// ---- Function 4 --------------------------------------------------------------

TEST(InitBoard, ABadTableRecordChangesNothing)
{
    struct Case {
        uint32_t size;
        uint64_t address;
        const char* why;
    };
    const Case cases[] = {
        {1097747, kTableAddress, "one byte short"},
        {1097748, 0x1000 + 8, "not page-aligned"},
        {1097748, 0, "no address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rig r;
        auto bad = Params();
        bad.m_DmaTableSize = c.size;
        bad.m_DmaTableAddress = c.address;
        bad.m_OutputsMask = 0x0F;
        EXPECT_EQ(r.Init(bad), -22);
        EXPECT_EQ(shim().ledgers().coherentPages, 0u) << "no table made";
        EXPECT_EQ(r.dev().m_InitParams.m_OutputsMask, 0u) << "the record was not taken";
        EXPECT_EQ(shim().ledgers().timersArmed, 0u);
        // A valid record then applies its own configuration.
        auto good = Params();
        good.m_OutputsMask = 0x30;
        EXPECT_EQ(r.Init(good), 0);
        EXPECT_EQ(r.board->peek(0x330), 0x30u);
        EXPECT_GT(shim().ledgers().coherentPages, 0u);
    }
}

TEST(InitBoard, OnceOnlyAndAFailedBufferCheckKeepsTheTable)
{
    {
        Rig r;
        ASSERT_EQ(r.Init(Params()), 0);
        auto other = Params();
        other.m_OutputsMask = 0xFF;
        EXPECT_EQ(r.Init(other), -13);
        EXPECT_EQ(r.dev().m_InitParams.m_OutputsMask, 0u) << "a refused record changes nothing";
    }
    {
        Rig r;
        EXPECT_EQ(r.Init(Params(), User::alloc(4096), 0), -22);
        EXPECT_EQ(r.Init(Params()), -13);
        EXPECT_EQ(r.Init(Params()), -13);
    }
    {
        Rig r;
        EXPECT_EQ(r.Init(Params(), 0, 4096), -22);
        EXPECT_EQ(r.Init(Params()), -13);
    }
}

TEST(InitBoard, UnknownBoardTypeLeavesTheLowRegistersAlone)
{
    Rig r(0x72000001);
    r.board->clear_journal();
    auto p = Params();
    p.m_SoundFactor = 2;
    ASSERT_EQ(r.Init(p), 0);
    EXPECT_FALSE(r.dev().m_FirmwareLoaded);
    bool low = false, high = false;
    for (const kx460sim::RegisterAccess& a : r.board->journal()) {
        if (a.offset < 0x300)
            low = true;
        if (a.write && a.offset >= 0x300)
            high = true;
    }
    EXPECT_FALSE(low) << "a register below 0x300 was touched";
    EXPECT_TRUE(high);
    // 48000 × 2 samples of 16 bytes over 20 (the sound area's share).
    EXPECT_EQ(r.dev().m_SoundAreaSize, 96000u * 16 / 20);
}

TEST(InitBoard, AFractionalGeneratorPicksTheSlowerClock)
{
    Rig r(0x72010001);
    auto p = Params();
    p.m_SyncGenModes[0] = 4;
    p.m_SyncGenModes[1] = 7;
    p.m_SyncGenModes[2] = 5;
    ASSERT_EQ(r.Init(p), 0);
    EXPECT_EQ(r.Si5342(0x0302, 6), 0x2331000000ull);
    EXPECT_EQ(r.Si5342(0x0308, 4), 0xC8000000ull);
    shim().advance_ns(1'000'000'000);
    // The generator's frames last their nominal period × 1.001 on that clock.
    auto fields = r.board->generator_fields(0);
    std::vector<uint64_t> frames;
    for (const kx460sim::FieldEvent& f : fields)
        if (!f.second)
            frames.push_back(f.ns);
    ASSERT_GE(frames.size(), 10u);
    const uint64_t gap = frames.back() - frames[frames.size() - 2];
    const uint64_t nominal = gap * 1000 / 1001;
    // Mode 4 runs at 50 frames a second on the integer clock.
    EXPECT_NEAR(double(nominal), 20'000'000.0, 2.0);
}

TEST(InitBoard, PcieTestsRunForTheChannelsThatExist)
{
    // A channel takes part when it is bound (a non-zero mode mapping).
    struct Case {
        uint32_t outputs, inputsBound, outputsBound;
        std::vector<std::vector<uint32_t>> windows; // channels on together, test by test
        const char* why;
    };
    const Case cases[] = {
        {0x04, 0x03, 0x04, {{0, 2}, {0}, {2}}, "two inputs, one output: 11, 10, 01"},
        {0x00, 0x01, 0x00, {{0}}, "no outputs: only 10"},
        {0x30, 0x03, 0x30, {{0, 1, 4, 5}, {0, 4}, {0}, {4}}, "two of each: all four tests"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rig r(0x72010001);
        r.board->set_pcie_rates(100, 60);
        auto p = Params();
        p.m_OutputsMask = c.outputs;
        for (uint32_t k = 0; k < 8; ++k) {
            p.m_InputModeMapping[k] = c.inputsBound >> k & 1;
            p.m_OutputModeMapping[k] = c.outputsBound >> k & 1;
        }
        ASSERT_EQ(r.Init(p), 0);
        // Group the traffic windows by their start.
        std::vector<kx460sim::TrafficWindow> w = r.board->traffic_windows();
        std::vector<std::vector<uint32_t>> groups;
        uint64_t start = ~0ull;
        for (const kx460sim::TrafficWindow& t : w) {
            EXPECT_NE(t.endNs, 0u) << "traffic left running";
            if (groups.empty() || t.startNs - start > 1'000'000) {
                groups.push_back({});
                start = t.startNs;
            }
            groups.back().push_back(t.channel);
        }
        for (auto& g : groups)
            std::sort(g.begin(), g.end());
        EXPECT_EQ(groups, c.windows);
        // 100 ms of traffic at 100 counts a millisecond per input, 60 per
        // output, scaled by 4 × 500000000 / 2^26 on this board type.
        auto scaled = [](uint64_t counts) { return counts * 4 * 500000000 >> 26; };
        if (c.outputsBound == 0x00) {
            EXPECT_EQ(r.dev().m_PcieB2H10, scaled(10000));
            EXPECT_EQ(r.dev().m_PcieH2B01, 0u);
        } else if (c.outputsBound == 0x04) {
            EXPECT_EQ(r.dev().m_PcieB2H11, scaled(10000));
            EXPECT_EQ(r.dev().m_PcieH2B11, scaled(6000));
            EXPECT_EQ(r.dev().m_PcieB2H22, 0u);
        } else {
            EXPECT_EQ(r.dev().m_PcieB2H22, scaled(20000));
            EXPECT_EQ(r.dev().m_PcieH2B22, scaled(12000));
        }
    }
}

TEST(InitBoard, QuadLinkOutputsBindTheirLinks)
{
    Rig r(0x72010001);
    auto p = Params();
    p.m_OutputsMask = 0xF0;
    p.m_QuadLinkOutputs = 1;
    ASSERT_EQ(r.Init(p), 0);
    EXPECT_EQ(r.board->peek(0x64), 0xE40000u);
    EXPECT_EQ(r.board->peek(0x100 + 0x40 * 4) >> 28 & 3, 3u);
}

TEST(InitBoard, TheBoardIsInServiceAfterwards)
{
    Rig r(0x72010001);
    ASSERT_EQ(r.Init(Params()), 0);
    EXPECT_EQ(r.board->peek(0x10), 0x55249249u) << "both interrupt groups";
    EXPECT_EQ(shim().ledgers().timersArmed, 1u);
    EXPECT_EQ(r.board->si5342_register(0x0535), 1) << "held in free run";
    EXPECT_EQ(r.board->si5342_register(0x052C), 0x8F);
    EXPECT_EQ(r.dev().m_PllFreeRunning, 1);
    EXPECT_EQ(r.dev().m_GenlockSource, 0u);
    // The identity tables go to an input at its first valid field.
    EXPECT_EQ(r.board->lut_loads(0).size(), 0u);
    r.board->set_input_signal(0, Sdi1080i50());
    shim().advance_ns(100'000'000);
    auto loads = r.board->lut_loads(0);
    ASSERT_EQ(loads.size(), 1u);
    for (uint32_t i = 0; i < 3 * 1024; ++i)
        ASSERT_EQ(loads[0][i], i % 1024) << i;
}

// ---- Function 17 -------------------------------------------------------------

TEST(PeriodicWorker, HalfSecondWorkOncePerHalfSecond)
{
    Rig r(0x72010001);
    ASSERT_EQ(r.Init(Params()), 0);
    r.board->set_input_signal(0, Sdi1080i50(0x01)); // present, never locked
    const uint64_t before = r.board->resync_pulses(0);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(r.board->resync_pulses(0), before + 1);
    shim().advance_ns(300'000'000);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(r.board->resync_pulses(0), before + 1) << "0.3 s later: nothing";
    shim().advance_ns(300'000'000);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(r.board->resync_pulses(0), before + 2) << "0.6 s after the first";
}

TEST(PeriodicWorker, ALostInputIsPulsedTwiceASecondThenReacquired)
{
    Rig r(0x72010001);
    ASSERT_EQ(r.Init(Params()), 0);
    r.board->set_input_signal(0, Sdi1080i50());
    for (int i = 0; i < 4; ++i) {
        shim().advance_ns(250'000'000);
        ASSERT_EQ(r.Worker(), 0);
    }
    const uint64_t resets = r.dev().m_InpRsts[0];
    r.board->set_input_signal(0, Sdi1080i50(0x01)); // lock lost
    const uint64_t pulses = r.board->resync_pulses(0);
    for (int i = 0; i < 8; ++i) { // two seconds, four calls a second
        shim().advance_ns(250'000'000);
        ASSERT_EQ(r.Worker(), 0);
    }
    EXPECT_EQ(r.board->resync_pulses(0) - pulses, 4u);
    EXPECT_EQ(r.dev().m_InpRsts[0] - resets, 4u);
    // The signal comes back: the next pulse re-acquires it, and the pulses stop.
    r.board->set_input_signal(0, Sdi1080i50());
    for (int i = 0; i < 8; ++i) {
        shim().advance_ns(250'000'000);
        ASSERT_EQ(r.Worker(), 0);
    }
    EXPECT_EQ(r.board->peek(0x100) & 0x20, 0u) << "the strobe is left low";
    const uint64_t settled = r.board->resync_pulses(0);
    for (int i = 0; i < 4; ++i) {
        shim().advance_ns(250'000'000);
        ASSERT_EQ(r.Worker(), 0);
    }
    EXPECT_EQ(r.board->resync_pulses(0), settled);
}

TEST(PeriodicWorker, QuadLinkInputsAreBoundByTheirLinkNumbers)
{
    Rig r(0x72010001);
    auto p = Params();
    p.m_QuadLinkInputs = 1;
    for (uint32_t k = 0; k < 4; ++k)
        p.m_InputModeMapping[k] = 0;
    ASSERT_EQ(r.Init(p), 0);
    const uint32_t links[4] = {2, 0, 3, 1};
    for (uint32_t k = 0; k < 4; ++k)
        r.board->set_input_signal(k, Quad1080p5994(links[k], 1u << 27));
    // Recognition needs the inputs' field rates: a five-second run, then a check.
    for (int i = 0; i < 22; ++i) {
        shim().advance_ns(kHalfSecond);
        ASSERT_EQ(r.Worker(), 0);
    }
    EXPECT_EQ(r.dev().m_Input[0].m_Layout.m_Mode, 25u);
    EXPECT_EQ(r.dev().m_QuadInpMask, 0xFu);
    // Link n's field holds the input that carries it.
    EXPECT_EQ(r.board->peek(0x64) & 0xFF, 1u | 3u << 2 | 0u << 4 | 2u << 6);
    EXPECT_EQ(r.board->peek(0x100) >> 28 & 3, 3u);
    // Link 3 goes: the group is incomplete and input 0's FIFOs are marked.
    r.board->set_input_signal(2, kx460sim::InputSignal{});
    shim().advance_ns(kHalfSecond);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(r.dev().m_QuadInpMask, 0x7u);
    EXPECT_EQ(r.board->peek(0x100) >> 28 & 3, 1u);
    EXPECT_EQ(r.dev().m_Fifo[9].m_FormatWord, -1);
    EXPECT_GT(r.dev().m_Fifo[25].m_BadInputChecks, 0u);
}

TEST(PeriodicWorker, RatesAfterFiveSeconds)
{
    Rig r(0x72010001);
    ASSERT_EQ(r.Init(Params()), 0);
    ASSERT_EQ(r.Worker(), 0); // the first call starts both periods
    r.board->set_input_signal(0, Sdi1080i50());
    // The first window also holds the wait for the first field: the second is whole.
    for (int i = 0; i < 2; ++i) {
        shim().advance_ns(5'000'000'000);
        ASSERT_EQ(r.Worker(), 0);
    }
    const uint64_t rate = r.dev().m_Input[0].m_FieldRate1000;
    EXPECT_GE(rate, 49'900u);
    EXPECT_LE(rate, 50'100u);
    // Five seconds without fields: no rate, and genlock recognition fails.
    r.board->set_input_signal(0, kx460sim::InputSignal{});
    shim().advance_ns(5'000'000'000);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(r.dev().m_Input[0].m_FieldRate1000, 0u);
    const qv_uaddr_t at = User::alloc(sizeof(tag_CHardGenlockInputStats));
    r.node->call(KX460ML_FN_GET_GENLOCK_INPUT_STATS, {4, at});
    EXPECT_EQ(User::read<tag_CHardGenlockInputStats>(at).m_Mode, 65535u);
}

TEST(PeriodicWorker, CaptureHeaderCarriesTheSignal)
{
    Rig r(0x72010001);
    auto p = Params();
    p.m_InputModeMapping[0] = 1;
    ASSERT_EQ(r.Init(p), 0);
    // Every field reports 3 line CRC errors.
    r.board->set_input_field_script(0, [](uint64_t) {
        kx460sim::InputFieldWords w;
        w.quality = 3;
        return w;
    });
    FifoClient capture(*r.node, 9, {0, 8 << 20, 8, 7});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    ASSERT_EQ(capture.stream(true, &status), 0);
    ASSERT_EQ(r.Worker(), 0);
    EXPECT_EQ(capture.read().header.m_FramesQueued, 0u) << "no signal yet";
    r.board->set_input_signal(0, Sdi1080i50());
    // The client takes every frame as it comes; the newest tells the format.
    std::vector<int32_t> formats;
    for (int i = 0; i < 21; ++i) {
        shim().advance_ns(kHalfSecond);
        ASSERT_EQ(r.Worker(), 0);
        const kxtest::FifoView v = capture.read();
        const uint32_t s = v.header.m_SlotCount, w = v.header.m_WriteIndex;
        if (w != v.header.m_ReadIndex)
            formats.push_back(v.slots[(w + s - 1) % s].m_FormatWord);
        capture.set_read_index(w);
    }
    const kxtest::FifoView v = capture.read();
    EXPECT_EQ(v.header.m_FramesQueued, 1u);
    EXPECT_EQ(v.header.m_FrameCounter, 25000u) << "50 fields a second, halved to frames";
    tag_CInputSignalStats stats;
    memcpy(&stats, v.header.m_InputStats, sizeof stats);
    EXPECT_EQ(stats.m_SignalPresent, 1u);
    EXPECT_GT(stats.m_LineCrcFields, 200u);
    EXPECT_EQ(stats.m_LineCrcSum, 3 * stats.m_LineCrcFields);
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.back(), 0) << "HD";
    // The signal goes: the frames the worker still inserts say so.
    r.board->set_input_signal(0, kx460sim::InputSignal{});
    for (int i = 0; i < 4; ++i) {
        shim().advance_ns(kHalfSecond);
        ASSERT_EQ(r.Worker(), 0);
    }
    EXPECT_EQ(capture.read().header.m_FramesQueued, 0u);
    EXPECT_EQ(r.dev().m_Fifo[9].m_FormatWord, -1);
    ASSERT_EQ(capture.detach(), 0);
}

// ---- Ownership and detach ------------------------------------------------------

TEST(InitBoard, TheInitialisersCloseEndsTheBoardsService)
{
    Rig r(0x72010001);
    auto owner = std::make_unique<Node>();
    auto p = Params();
    ASSERT_EQ(r.Init(p, 0, 0, owner.get()), 0);
    FifoClient capture(*r.node, 9, {0, 8192, 4, 3});
    uint32_t status = 0;
    ASSERT_EQ(capture.attach(&status), 0);
    owner.reset();
    EXPECT_FALSE(r.dev().m_Fifo[9].IsAttached());
    EXPECT_FALSE(r.dev().IsDMATableHeld());
    EXPECT_EQ(shim().ledgers().timersArmed, 0u);
    EXPECT_EQ(shim().ledgers().pins, 0u);
    owner = std::make_unique<Node>();
    EXPECT_EQ(r.Init(p, 0, 0, owner.get()), 0) << "a restarted initialiser";
    EXPECT_EQ(shim().ledgers().timersArmed, 1u);
}

// The board keeps reading a sound output's window after its FIFO goes: the
// window must then name the idle page, never the pages given back.
TEST(SoundOutput, DetachPointsTheWindowAtTheIdlePage)
{
    Rig r(0x72010001);
    auto p = Params();
    p.m_OutputsMask = 0x02;
    p.m_OutputModeMapping[1] = 1;
    ASSERT_EQ(r.Init(p), 0);
    r.board->set_record_violations(true);
    FifoClient sound(*r.node, 18, {0, 1u << 20, 0, 0});
    uint32_t status = 0;
    ASSERT_EQ(sound.attach(&status), 0);
    ASSERT_EQ(sound.stream(true, &status), 0);
    shim().advance_ns(200'000'000);
    ASSERT_FALSE(r.board->sound_read(1).empty());
    ASSERT_EQ(sound.detach(), 0);
    const uint32_t idle = r.dev().m_DmaDummyFrames[CKX460ML_DEVICE::kDummyZ];
    for (uint32_t e = 32768 + 16384; e < 32768 + 16384 + 256; ++e)
        ASSERT_EQ(r.board->entry_frame(e), idle) << e;
    shim().advance_ns(500'000'000);
    EXPECT_TRUE(r.board->violations().empty()) << r.board->violations().front();
}

// ---- Threads -------------------------------------------------------------------

// The Si5342's writes of 0xC0 to 0x0B24 (the start of every programming
// sequence) in the SPI frames from frame `from` on, the page followed.
size_t ProgrammingsSince(const kx460sim::Board& board, size_t from)
{
    size_t n = 0;
    uint32_t page = 0;
    const std::vector<kx460sim::SpiFrame> frames = board.spi_journal();
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& b = frames[i].sent;
        if (frames[i].device != 2 || b.size() < 4 || b[0] != 0x00 || (b[2] != 0x60 && b[2] != 0x40))
            continue;
        if (b[1] == 0x01 && b[2] == 0x40) {
            page = b[3];
            continue;
        }
        if (i >= from && (page << 8 | b[1]) == 0x0B24 && b[3] == 0xC0)
            ++n;
    }
    return n;
}

// Two clients call function 17 as fast as they like while fields run, the
// board locks to a reference and a third client closes with a FIFO
// attached: each half second's work runs once, and the chip is programmed
// once for the one change of source.
TEST(Threaded, TwoWorkersBesideFieldsAndAClose)
{
    Rig r(0x72010001);
    ASSERT_EQ(r.Init(Params()), 0);
    kx460sim::AnalogueReference ref;
    ref.lineTicks13 = 480; // 1080i50 tri-level sync: 480 ticks of 13.5 MHz a line
    ref.fieldTicks13 = 270000;
    ref.frameNs = 40'000'000;
    r.board->set_analogue_reference(ref);
    r.board->set_input_signal(1, Sdi1080i50(0x01)); // never locked: pulsed at each run
    ASSERT_EQ(r.Worker(), 0);
    const size_t mark = r.board->spi_journal().size();
    const uint64_t pulses = r.board->resync_pulses(1);
    ASSERT_EQ(r.node->call(KX460ML_FN_ENABLE_GENLOCK, {100, 0}), 0);

    r.board->set_threaded(true);
    const uint64_t from = shim().now_ns();
    const uint64_t until = from + 8'000'000'000; // ten fitting checks lock it
    shim().start_clock_thread(2'000'000, 50);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            Node node;
            while (shim().now_ns() < until) {
                if (node.call(KX460ML_FN_PERIODIC_WORKER) != 0)
                    ++failures;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
    threads.emplace_back([&] {
        Node node;
        FifoClient f(node, 9, {0, 8192, 4, 3});
        uint32_t status = 0;
        if (f.attach(&status) != 0 || status != 1)
            ++failures;
        while (shim().now_ns() < from + 1'000'000'000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }); // closes with the FIFO attached
    for (auto& t : threads)
        t.join();
    shim().stop_clock_thread();
    r.board->drain();
    r.board->set_threaded(false);
    const uint64_t elapsed = shim().now_ns() - from;
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(r.dev().m_Fifo[9].IsAttached());
    EXPECT_EQ(r.dev().m_GenlockLocked, 1u);
    EXPECT_EQ(ProgrammingsSince(*r.board, mark), 1u);
    const uint64_t runs = r.board->resync_pulses(1) - pulses;
    EXPECT_GE(runs, 2u);
    EXPECT_LE(runs, elapsed / kHalfSecond + 1) << "a half-second run done twice";
}

} // namespace

// Genlock judged on the board model: references recognised from scripted
// inputs and the analogue reference, read back through function 39; the
// phase history of functions 34 and 35; the lock state machine driven by
// function 15 and the half-second checks, watched on the model's clock
// chips and generator 0.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <memory>
#include <vector>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

constexpr int64_t kNoSignal = std::numeric_limits<int64_t>::max();
constexpr uint64_t kHalfSecond = 500'000'000;

// What an input reports for a few rasters (board registers +0x00 status,
// +0x04, +0x08, +0x14 blanking, +0x1C VPID, +0x20 frame period at 27 MHz).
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
// SMPTE 274M 1080i: 20 + 3 blank and post lines in the first field, 20 + 2 in the second.
const uint32_t k1080iBlanking = Blanking(20, 3, 20, 2);
// 1080i at 29.97 frames a second: 27 MHz × 1001 / 30000 ticks a frame.
kx460sim::InputSignal Sdi1080i5994(uint32_t blanking = k1080iBlanking)
{
    return Signal(0x43, 1125, 540, 2200, 1920, blanking, 900900);
}
kx460sim::InputSignal Sdi1080i50() { return Signal(0x43, 1125, 540, 2640, 1920, k1080iBlanking, 1080000); }
// 1080p60 on a 3 Gb/s link (rate class 2, progressive), SMPTE 425 payload identifier.
kx460sim::InputSignal Sdi1080p60(uint32_t vpid)
{
    return Signal(0x43 | 2 << 3 | 0x80, 1125, 1080, 2200, 1920, Blanking(41, 4, 41, 4), 450000, vpid);
}

// 1080i50 tri-level sync: 480 ticks of 13.5 MHz a line, 270000 a field.
kx460sim::AnalogueReference TriLevel1080i50()
{
    kx460sim::AnalogueReference r;
    r.lineTicks13 = 480;
    r.fieldTicks13 = 270000;
    r.frameNs = 40'000'000;
    return r;
}

struct Rig {
    void Up(_tag_C460BoardInitParams p, uint32_t firmware = 0x72010001)
    {
        board = &bench.add_board({firmware, 0, 0});
        memory = bench.probe(*board);
        board->run_board_clock(true);
        ASSERT_EQ(kxtest::bring_up_standard(memory, p), 0);
        node = std::make_unique<Node>();
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    // Half a second, then the periodic worker: its checks every half second,
    // its rates every fifth.
    void HalfSecond()
    {
        shim().advance_ns(kHalfSecond);
        ++halves;
        ASSERT_EQ(node->call(KX460ML_FN_PERIODIC_WORKER), 0);
    }
    // Fields on the inputs, then the rates they give.
    void Settle()
    {
        // Half a second for the worker to find the signal (and re-acquire one
        // that had been lost), then five seconds of its fields for the rate.
        shim().advance_ns(600'000'000);
        ASSERT_EQ(node->call(KX460ML_FN_PERIODIC_WORKER), 0);
        shim().advance_ns(5'000'000'000);
        ASSERT_EQ(node->call(KX460ML_FN_PERIODIC_WORKER), 0);
    }
    int64_t Stats(uint32_t input, tag_CHardGenlockInputStats* out)
    {
        qv_uaddr_t at = User::alloc(sizeof *out);
        std::vector<uint8_t> fill(sizeof *out, 0xAA);
        shim().user_write(at, fill.data(), fill.size());
        int64_t status = node->call(KX460ML_FN_GET_GENLOCK_INPUT_STATS, {input, at});
        *out = User::read<tag_CHardGenlockInputStats>(at);
        return status;
    }
    uint32_t Mode(uint32_t input)
    {
        tag_CHardGenlockInputStats s;
        EXPECT_EQ(Stats(input, &s), 0);
        return s.m_Mode;
    }
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
    std::unique_ptr<Node> node;
    int halves = 0;
};

struct Genlock : testing::Test, Rig {};

// ---- Tables -----------------------------------------------------------------

// A few rows against the tables as published, and the chip records each
// entry carries: every reference mode has both chips' records.
TEST(GenlockTables, RowsAndChipRecords)
{
    const Tag_CSDIGenlockMode& e = SDIGenlockModes[11];
    EXPECT_EQ(e.m_Mode, 8u);
    EXPECT_EQ(e.m_FramePeriod - e.m_RefPhase, 208u);
    EXPECT_EQ(e.m_FieldRate, 59940u);
    EXPECT_EQ(SDIGenlockModes[32].m_Mode, 1000u);
    EXPECT_EQ(SDIGenlockModes[29].m_LevelB, 1u);
    EXPECT_EQ(AGenlockModes[9].m_FieldTicks13, 563062u);
    EXPECT_EQ(AGenlockModes[1].m_FramePeriod - AGenlockModes[1].m_RefPhase, 10338u);
    for (const Tag_CSDIGenlockMode& s : SDIGenlockModes) {
        ASSERT_NE(s.m_Si5342, nullptr) << s.m_Mode;
        ASSERT_NE(s.m_Si5324, nullptr) << s.m_Mode;
        EXPECT_EQ(s.m_Si5342->m_Mode, s.m_Mode);
        EXPECT_EQ(s.m_Si5324->m_Mode, s.m_Mode);
    }
    for (const Tag_CAGenlockMode& a : AGenlockModes) {
        ASSERT_NE(a.m_Si5342, nullptr) << a.m_Mode;
        ASSERT_NE(a.m_Si5324, nullptr) << a.m_Mode;
        EXPECT_EQ(a.m_Si5342->m_Mode, a.m_Mode);
        EXPECT_EQ(a.m_Si5324->m_Mode, a.m_Mode);
    }
    // The analogue 1080i50 record, not the SDI one of the same mode.
    EXPECT_EQ(AGenlockModes[4].m_Si5342->m_OofRef, 0x1111111u);
    EXPECT_EQ(CustomVideoModeGenlockSettings.m_Mode, 2000u);
    EXPECT_EQ(CustomVideoModeGenlockSettings.m_Si5342, nullptr);
    EXPECT_EQ(GetGenlockVideoModeEntry(8), &SDIGenlockModes[11]);
    EXPECT_EQ(GetGenlockVideoModeEntry(3), &SDIGenlockModes[0]); // no such entry: mode 26's
    EXPECT_EQ(GetGenlockVideoModeEntry(2000), &SDIGenlockModes[0]);
    InitGenlockSettings(); // nothing left to link
    EXPECT_EQ(SDIGenlockModes[11].m_Si5342->m_PN, 2200u);
}

// ---- Recognition, read back through function 39 ---------------------------------

TEST_F(Genlock, AnalogueReference)
{
    Up(kxtest::default_params());
    struct Case {
        uint32_t h, v, mode;
        const char* why;
    };
    const Case cases[] = {
        {862, 270000, 0, "864 lies in 862..864"},
        {861, 270000, 65535, "864 is H + 3"},
        {864, 270000, 0, "the top of the window"},
        {865, 270000, 65535, ""},
        {480, 270000, 7, "1080i50 tri-level"},
        {480, 269920, 7, "V × 1.0003 still reaches 270000"},
        {480, 269910, 65535, "just outside"},
        {400, 225225, 8, "1080i59.94"},
        {750, 563062, 33, "720p23.98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.v << " " << c.why);
        kx460sim::AnalogueReference r;
        r.lineTicks13 = c.h;
        r.fieldTicks13 = c.v;
        r.frameNs = 40'000'000;
        board->set_analogue_reference(r);
        shim().advance_ns(100'000'000);
        tag_CHardGenlockInputStats s;
        ASSERT_EQ(Stats(20, &s), 0);
        EXPECT_EQ(s.m_Mode, c.mode);
        if (c.mode == 65535) {
            EXPECT_EQ(dev().m_BadRefH, c.h + 1);
            EXPECT_EQ(dev().m_BadRefV, c.v);
            EXPECT_EQ(s.m_SignalTime, 0);
            continue;
        }
        // The board clock at the reference's last frame start.
        const uint64_t last = board->reference_frames().back();
        EXPECT_EQ(s.m_SignalTime, int64_t(last * 148500000ull / 1'000'000'000u));
        const Tag_CAGenlockMode* a = nullptr;
        for (const Tag_CAGenlockMode& m : AGenlockModes)
            if (m.m_Mode == c.mode)
                a = &m;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(s.m_FrameStart, s.m_SignalTime - int64_t(a->m_FramePeriod - a->m_RefPhase));
        EXPECT_EQ(s.m_ClockFreq, 148500000u);
        EXPECT_EQ(s.m_Custom, 0u);
    }
}

TEST_F(Genlock, SdiRecognition)
{
    Up(kxtest::default_params());
    struct Case {
        kx460sim::InputSignal signal;
        uint32_t mode;
        const char* why;
    };
    const Case cases[] = {
        {Sdi1080i5994(), 8, "1080i59.94"},
        {Sdi1080i50(), 7, "1080i50"},
        {Sdi1080p60(0x97CB0000), 26, "the 3 Gb/s 2160-line link"},
        {Sdi1080p60(0x97FB00C0), 26, "bits 20, 21 and the link are not compared"},
        {Sdi1080p60(0x89CB8001), 12, "another payload: the single link"},
        {Sdi1080p60(0), 12, ""},
        {Sdi1080p60(0x97CB0100), 12, "bit 8 is compared"},
        {Signal(0x03, 1125, 540, 2200, 1920, k1080iBlanking, 900900), 65535, "bit 6 clear: no lock"},
        {Signal(0x43, 1125, 540, 2200, 1920, k1080iBlanking, 0x1FFFFF), 65535, "period saturated"},
        // SMPTE 125M 525 lines at 59.94 fields a second, the blanking as the board counts it.
        {Signal(0x43 | 1 << 3, 525, 244, 858, 720, Blanking(16, 2, 17, 3), 900900), 1, "525i"},
        {Signal(0x43 | 1 << 3, 525, 244, 858, 720, Blanking(19, 0, 19, 0), 900900), 2000,
         "525i without the board's corrections"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        board->set_input_signal(0, c.signal);
        Settle();
        tag_CHardGenlockInputStats s;
        ASSERT_EQ(Stats(4, &s), 0);
        EXPECT_EQ(s.m_Mode, c.mode);
        if (c.mode == 65535)
            continue;
        EXPECT_EQ(s.m_SignalTime, dev().m_Input[0].m_FieldRefClock);
        EXPECT_NE(s.m_SignalTime, 0);
    }
}

// 1080i59.94 with the first field's blank count one off: a measured layout
// that keeps the standard's raster and rate.
TEST_F(Genlock, OffBlankingGivesTheCustomLayout)
{
    Up(kxtest::default_params());
    board->set_input_signal(0, Sdi1080i5994(Blanking(21, 3, 20, 2)));
    Settle();
    tag_CHardGenlockInputStats s;
    ASSERT_EQ(Stats(4, &s), 0);
    EXPECT_EQ(s.m_Mode, 2000u);
    EXPECT_EQ(s.m_Custom, 1u);
    EXPECT_EQ(s.m_ActiveSamples, 1920u);
    EXPECT_EQ(s.m_ActiveLines, 1080u);
    EXPECT_EQ(s.m_TotalSamples, 2200u);
    EXPECT_EQ(s.m_TotalLines, 1125u);
    EXPECT_EQ(s.m_Progressive, 0u);
    EXPECT_EQ(s.m_FrameRate, 30000u);
    EXPECT_EQ(s.m_FrameRateScale, 1001u);
    EXPECT_EQ(s.m_FrameStart, s.m_SignalTime); // the custom entry has no period
    const tag_CFrameLayout& l = dev().m_SignalLayout[0];
    EXPECT_EQ(l.m_Field[0].m_BlankLines, 21u);
    EXPECT_EQ(l.m_Field[1].m_PostLines, 2u);
}

// A raster of no table: the measured layout, its rate snapped to the
// nearest standard fraction within R / 2000.
TEST_F(Genlock, MeasuredLayoutsSnapTheirRates)
{
    Up(kxtest::default_params());
    struct Case {
        uint32_t status, period27, rate, scale, lines;
        const char* why;
    };
    const Case cases[] = {
        {0xC3, 450375, 60000, 1001, 480, "59.95 fps lies within 59.94 ± 0.03"},
        {0xC3, 360000, 75000, 1000, 480, "75 fps: no fraction near"},
        {0xC3, 1080000, 25, 1, 480, "25 fps"},
        {0x43, 1080000, 25, 1, 960, "interlaced 25 fps: 50 fields, both fields' lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        board->set_input_signal(0, Signal(c.status, 500, 480, 1000, 800, 0, c.period27));
        Settle();
        tag_CHardGenlockInputStats s;
        ASSERT_EQ(Stats(4, &s), 0);
        EXPECT_EQ(s.m_Mode, 2000u);
        EXPECT_EQ(s.m_Custom, 1u);
        EXPECT_EQ(s.m_FrameRate, c.rate);
        EXPECT_EQ(s.m_FrameRateScale, c.scale);
        EXPECT_EQ(s.m_ActiveSamples, 800u);
        EXPECT_EQ(s.m_TotalSamples, 800u);
        EXPECT_EQ(s.m_ActiveLines, c.lines);
        EXPECT_EQ(s.m_Progressive, c.status >> 7 & 1);
    }
}

TEST_F(Genlock, InputsFunction39Refuses)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x02;
    p.m_OutputModeMapping[1] = 1;
    Up(p);
    board->set_input_signal(0, Sdi1080i50());
    Settle();
    struct Case {
        uint32_t input;
        int64_t status;
        uint32_t mode;
    };
    const Case cases[] = {
        {3, -22, 65535},  {12, -22, 65535}, {19, -22, 65535},
        {21, -22, 65535}, {5, -22, 65535}, // channel 1 is an output
        {4, 0, 7},        {6, 0, 65535},   // no signal on channel 2
        {20, 0, 65535},                    // no analogue reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        tag_CHardGenlockInputStats s;
        EXPECT_EQ(Stats(c.input, &s), c.status);
        EXPECT_EQ(s.m_Mode, c.mode);
        if (c.mode == 65535) {
            EXPECT_EQ(s.m_ClockFreq, 0u);
            EXPECT_EQ(s.m_SignalTime, 0);
            EXPECT_EQ(s.m_FrameRateScale, 0u);
        }
    }
    EXPECT_EQ(node->call(KX460ML_FN_GET_GENLOCK_INPUT_STATS, {4, shim().user_unmapped()}), -14);
}

// ---- CheckInputMode ------------------------------------------------------------

TEST(GenlockInputs, InputModesFollowTheSignal)
{
    struct Case {
        kx460sim::InputSignal signal;
        uint32_t quad;
        uint32_t mode, lines, link;
        const char* why;
    };
    const Case cases[] = {
        {Sdi1080i50(), 0, 7, 1125, 0, "1080i50"},
        {Sdi1080p60(0x97CB0080), 0, 12, 1125, 2, "a 2160-line link alone: its base mode"},
        {Sdi1080p60(0x97CB00C0), 1, 26, 2250, 3, "inside a four-link group: the 2160-line mode"},
        {Sdi1080i5994(Blanking(21, 3, 20, 2)), 0, 2000, 1125, 0, "off its blanking: as measured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rig r;
        auto p = kxtest::default_params();
        p.m_QuadLinkInputs = c.quad;
        r.Up(p);
        r.board->set_input_signal(0, c.signal);
        r.Settle();
        const CInput& in = r.dev().m_Input[0];
        EXPECT_EQ(in.m_Layout.m_Mode, c.mode);
        EXPECT_EQ(in.m_Layout.m_TotalLines, c.lines);
        EXPECT_EQ(in.m_LinkNumber, c.link);
        if (c.mode == 2000) {
            EXPECT_EQ(in.m_Layout.m_Field[0].m_BlankLines, 21u);
        }
        // The signal goes: no mode, the link number kept.
        r.board->set_input_signal(0, kx460sim::InputSignal{});
        shim().advance_ns(kHalfSecond);
        ASSERT_EQ(r.node->call(KX460ML_FN_PERIODIC_WORKER), 0);
        EXPECT_EQ(in.m_Layout.m_Mode, 65535u);
        EXPECT_EQ(in.m_Layout.m_TotalLines, 0u);
        EXPECT_EQ(in.m_LinkNumber, c.link);
    }
}

// ---- Phase ---------------------------------------------------------------------

// The phase of an SDI reference against generator 0, from the two field
// latches; P = 2475000 (720p60).
TEST_F(Genlock, ShiftFoldsIntoHalfAPeriod)
{
    Up(kxtest::default_params());
    dev().XWriteReg(0x20, 0); // generator 0 still
    dev().XWriteReg(0x20, 3000000);
    struct Case {
        int64_t raw, shift;
        const char* why;
    };
    const Case cases[] = {
        {1300000, -1175000, "past half a period: the next frame's start is nearer"},
        {-100, -100, "just before"},
        {1237500, -1237500, "half a period reports negative"},
        {1237499, 1237499, ""},
        {5 * 2475000 + 10, 10, "whole periods away"},
        {-7 * 2475000 - 10, -10, ""},
    };
    const Tag_CGenlockSettings s = {6, 2475000, 0, nullptr, nullptr};
    CKX460ML_DEVICE& d = dev();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        d.m_Lock.Lock();
        d.m_Input[0].m_FieldRefClock = 1'000'000'000'000;
        d.m_SyncGen[0].m_FieldRefClock = 1'000'000'000'000 - c.raw;
        d.m_Lock.Unlock();
        EXPECT_EQ(d.GetGenlockSignalShift(1, &s), c.shift);
    }
    // The smaller of the entry's period and generator 0's counts.
    dev().XWriteReg(0x20, 1u << 31 | 2000000);
    d.m_SyncGen[0].m_FieldRefClock = 1'000'000'000'000 - 1300000;
    EXPECT_EQ(d.GetGenlockSignalShift(1, &s), -700000);
    // Unknown: no settings, no latch, no such source.
    EXPECT_EQ(d.GetGenlockSignalShift(1, nullptr), 0);
    d.m_Input[0].m_FieldRefClock = 0;
    EXPECT_EQ(d.GetGenlockSignalShift(1, &s), 0);
    EXPECT_EQ(d.GetGenlockSignalShift(50, &s), 0);
    EXPECT_EQ(d.GetGenlockSignalShift(1), 0); // nothing on input 0
}

struct History : Genlock {
    void SetUp() override
    {
        Up(kxtest::default_params());
        dev().XWriteReg(0x20, 0);             // generator 0 still: the cases raise its fields
        dev().m_RegCache[0x20 / 4] = 5940000; // as if it ran 1080i50
        values = User::alloc(8 * 1002);
        count = User::alloc(4);
        period = User::alloc(8);
    }
    void Field0()
    {
        board->poke(0x14, 1u << 24); // generator 0, field bit 0: 1080i50 samples there
        board->raise_interrupt();
    }
    void Store(std::vector<int64_t> v, int32_t index)
    {
        CSyncGenerator& g = dev().m_SyncGen[0];
        for (size_t i = 0; i < v.size(); ++i)
            g.m_GenlockShifts[(index - int32_t(v.size()) + int32_t(i) + 1002) % 1002] = v[i];
        g.m_GenlockShiftIndex = index;
        g.m_GenlockShiftCount = int32_t(v.size());
    }
    std::vector<int64_t> Read(uint32_t max, int64_t* status = nullptr)
    {
        User::write<uint32_t>(count, 0xAAAAAAAA);
        const int64_t s = node->call(KX460ML_FN_GET_GENLOCK_OFFSETS_STATS, {values, max, count, period});
        if (status)
            *status = s;
        std::vector<int64_t> out(User::read<uint32_t>(count));
        if (!out.empty())
            shim().user_read(values, out.data(), 8 * out.size());
        return out;
    }
    qv_uaddr_t values = 0, count = 0, period = 0;
};

TEST_F(History, Function34CopiesTheNewestOldestFirst)
{
    Store({1}, 5);
    EXPECT_TRUE(Read(100).empty()); // one entry: nothing
    EXPECT_EQ(User::read<int64_t>(period), 5940000);
    Store({10, 11, 12, 13, 14}, 5);
    EXPECT_EQ(Read(3), (std::vector<int64_t>{12, 13, 14}));
    EXPECT_EQ(Read(100), (std::vector<int64_t>{10, 11, 12, 13, 14}));
    Store({20, 21, 22, 23, 24}, 2); // around the end of the ring
    EXPECT_EQ(Read(5), (std::vector<int64_t>{20, 21, 22, 23, 24}));
    EXPECT_TRUE(Read(1).empty());
    EXPECT_TRUE(Read(0).empty());
    // A full history, in chunks.
    std::vector<int64_t> full(901);
    for (int i = 0; i < 901; ++i)
        full[size_t(i)] = 1000 + i;
    Store(full, 700);
    EXPECT_EQ(Read(0xFFFFFFFF), full);
    int64_t status = 0;
    User::write<uint32_t>(count, 7);
    EXPECT_EQ(node->call(KX460ML_FN_GET_GENLOCK_OFFSETS_STATS, {shim().user_unmapped(), 10, count, period}), -14);
    EXPECT_EQ(User::read<uint32_t>(count), 0u);
    EXPECT_EQ(node->call(KX460ML_FN_GET_GENLOCK_OFFSETS_STATS, {values, 10, shim().user_unmapped(), period}), -14);
    Read(10, &status);
    EXPECT_EQ(status, 0);
}

TEST_F(History, Function35CorrectsAndSkips)
{
    Store({100, 200, 300}, 10);
    dev().m_SyncGen[0].m_GenlockShifts[6] = 55; // older than the usable ones
    dev().m_SyncGen[0].m_RestartCountdown = -1;
    ASSERT_EQ(node->call(KX460ML_FN_COMPENSATE_GENLOCK_OFFSET, {uint64_t(int64_t(-40))}), 0);
    EXPECT_EQ(Read(3), (std::vector<int64_t>{140, 240, 340}));
    EXPECT_EQ(dev().m_SyncGen[0].m_GenlockShifts[6], 55);
    EXPECT_EQ(board->peek(0x2C), uint32_t(-40));
    // The next three samples are left out, the fourth is kept.
    for (int i = 0; i < 3; ++i)
        Field0();
    EXPECT_EQ(dev().m_SyncGen[0].m_GenlockShiftIndex, 10);
    Field0();
    EXPECT_EQ(dev().m_SyncGen[0].m_GenlockShiftIndex, 11);
    // No signal on the genlock source: the largest signed value.
    EXPECT_EQ(dev().m_SyncGen[0].m_GenlockShifts[10], kNoSignal);
    // Such a sample stays marked through a correction; an extreme delta wraps.
    Store({kNoSignal, 5}, 20);
    ASSERT_EQ(node->call(KX460ML_FN_COMPENSATE_GENLOCK_OFFSET, {uint64_t(std::numeric_limits<int64_t>::min())}), 0);
    EXPECT_EQ(Read(2), (std::vector<int64_t>{kNoSignal, std::numeric_limits<int64_t>::min() + 5}));
}

TEST_F(History, NoSignalSamples)
{
    dev().m_SyncGen[0].m_RestartCountdown = -1;
    // A source in force with nothing on it, then one with a measured layout.
    dev().m_GenlockSource = 100;
    Field0();
    dev().m_GenlockSource = 1;
    board->set_input_signal(0, Sdi1080i5994(Blanking(21, 3, 20, 2)));
    dev().m_Input[0].m_FieldRate1000 = 59940000;
    Field0();
    const std::vector<int64_t> v = Read(2);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], kNoSignal);
    EXPECT_EQ(v[1], kNoSignal);
}

// ---- The state machine, end to end ------------------------------------------------

// The Si5342 writes the SPI frames from frame `from` on made, as (register,
// first byte) pairs; the page register is followed from the first frame.
std::vector<std::pair<uint16_t, uint8_t>> ChipWrites(const kx460sim::Board& board, size_t from)
{
    std::vector<std::pair<uint16_t, uint8_t>> out;
    uint32_t page = 0;
    const std::vector<kx460sim::SpiFrame> frames = board.spi_journal();
    for (size_t i = 0; i < frames.size(); ++i) {
        const kx460sim::SpiFrame& f = frames[i];
        const auto& b = f.sent;
        if (f.device != 2 || b.size() < 4 || b[0] != 0x00 || (b[2] != 0x60 && b[2] != 0x40))
            continue;
        if (b[1] == 0x01 && b[2] == 0x40) {
            page = b[3];
            continue;
        }
        if (i >= from)
            out.push_back({uint16_t(page << 8 | b[1]), b[3]});
    }
    return out;
}
size_t Count(const std::vector<std::pair<uint16_t, uint8_t>>& w, uint16_t reg, uint8_t value)
{
    size_t n = 0;
    for (const auto& x : w)
        n += x.first == reg && x.second == value;
    return n;
}

constexpr uint32_t kDelay = 10000;
// 1080i50 tri-level: phase = 5940000 - 5582; the delay wraps once.
constexpr uint32_t kProgrammed = 5940000 - 5582 + kDelay - 5940000;

TEST_F(Genlock, LocksFollowsAndLoses)
{
    Up(kxtest::default_params()); // generator 0 at 1080i50
    kx460sim::AnalogueReference ref = TriLevel1080i50();
    ref.jitterNs = [](uint64_t n) { return int64_t(n % 3) * 300 - 300; };
    board->set_analogue_reference(ref);
    size_t mark = board->spi_journal().size();
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);
    EXPECT_EQ(dev().m_GenlockSource, 0u); // a request only

    for (int i = 1; i <= 9; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockConfidence, 45);
    EXPECT_EQ(dev().m_GenlockSource, 0u);
    EXPECT_EQ(board->spi_journal().size(), mark);
    HalfSecond(); // the tenth fit
    EXPECT_EQ(dev().m_GenlockSource, 100u);
    EXPECT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(board->peek(0x1C), kProgrammed << 9); // tri-level: source bits 0
    EXPECT_NE(board->peek(0x20) & 1u << 31, 0u);
    auto w = ChipWrites(*board, mark);
    // The reference sequence once, its registers in order (analogue input 0).
    const std::vector<uint16_t> order = {0x0B24, 0x0B25, 0x0540, 0x0208, 0x020E, 0x0230, 0x0041, 0x005A, 0x0515,
                                         0x051C, 0x0520, 0x0508, 0x050E, 0x0514, 0x00A9, 0x0532, 0x0589, 0x0302,
                                         0x0308, 0x030C, 0x0535, 0x052A, 0x001C, 0x0540, 0x0B24, 0x0B25};
    std::vector<uint16_t> regs;
    for (const auto& x : w)
        regs.push_back(x.first);
    EXPECT_EQ(regs, order);
    EXPECT_EQ(Count(w, 0x0B24, 0xC0), 1u);
    EXPECT_EQ(w.front(), (std::pair<uint16_t, uint8_t>{0x0B24, 0xC0}));
    EXPECT_EQ(w.back(), (std::pair<uint16_t, uint8_t>{0x0B25, 0x02}));
    EXPECT_EQ(Count(w, 0x052A, 0x01), 1u);         // the analogue input
    EXPECT_EQ(Count(w, 0x0535, 0x00), 0u);         // held until the post-processing ends
    EXPECT_EQ(board->si5342_register(0x0208), 1u); // the analogue record's P divider

    // Released after 15 checks with a valid clock.
    for (int i = 1; i <= 14; ++i)
        HalfSecond();
    EXPECT_EQ(Count(ChipWrites(*board, mark), 0x0535, 0x00), 0u);
    EXPECT_EQ(dev().m_NeedPostProcessing, 1);
    HalfSecond();
    w = ChipWrites(*board, mark);
    EXPECT_EQ(Count(w, 0x0535, 0x00), 1u);
    EXPECT_EQ(Count(w, 0x0B24, 0xC0), 1u); // programmed once
    EXPECT_EQ(dev().m_NeedPostProcessing, 0);

    // Generator 0 now starts each frame the programmed delay after the
    // reference's frame start, however the reference jitters.
    HalfSecond();
    HalfSecond();
    ASSERT_TRUE(board->generator0_following());
    const std::vector<uint64_t> frames = board->reference_frames();
    const uint64_t delayNs = uint64_t(kProgrammed) * 1'000'000'000 / 148500000;
    int checked = 0;
    for (const kx460sim::FieldEvent& e : board->generator_fields(0)) {
        if (e.second || e.ns + kHalfSecond < shim().now_ns())
            continue;
        uint64_t best = 0;
        for (uint64_t f : frames)
            if (f <= e.ns)
                best = f;
        EXPECT_NEAR(double(e.ns - best), double(delayNs), 1.0);
        ++checked;
    }
    EXPECT_GE(checked, 10);
    // The phase history measures it: minus the requested delay.
    std::vector<int64_t> shifts(8);
    qv_uaddr_t values = User::alloc(8 * 8), count = User::alloc(4), period = User::alloc(8);
    ASSERT_EQ(node->call(KX460ML_FN_GET_GENLOCK_OFFSETS_STATS, {values, 8, count, period}), 0);
    ASSERT_EQ(User::read<uint32_t>(count), 8u);
    shim().user_read(values, shifts.data(), 64);
    for (int64_t s : shifts)
        EXPECT_NEAR(double(s), -double(kDelay), 2.0);

    // Ten misses: unlocked, the source stays, one loss.
    board->set_analogue_reference({});
    for (int i = 1; i <= 9; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 1u);
    HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 0u);
    EXPECT_EQ(dev().m_GenlockSource, 100u);
    EXPECT_EQ(dev().m_GenlockLostCount, 1u);
    EXPECT_EQ(dev().m_BadRefH, 1u); // nothing measured
    // Back: ten fits lock again without reprogramming the chip.
    mark = board->spi_journal().size();
    board->set_analogue_reference(ref);
    for (int i = 1; i <= 10; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(Count(ChipWrites(*board, mark), 0x0B24, 0xC0), 0u);

    // Another standard on the reference: free run at once.
    kx460sim::AnalogueReference p25 = TriLevel1080i50();
    p25.fieldTicks13 = 540000; // 1080p25
    board->set_analogue_reference(p25);
    HalfSecond();
    EXPECT_EQ(dev().m_GenlockSource, 0u);
    EXPECT_EQ(dev().m_GenlockLocked, 0u);
    EXPECT_EQ(board->peek(0x20) & 1u << 31, 0u);
    w = ChipWrites(*board, mark);
    EXPECT_EQ(Count(w, 0x052C, 0x8F), 1u); // the free-run sequence
    EXPECT_EQ(Count(w, 0x0B24, 0xC0), 1u);
    EXPECT_FALSE(board->generator0_following());
}

// Two SDI inputs with 1080i50: from input 1 to input 2 while locked, the
// chip is reprogrammed once, five seconds after the request.
TEST_F(Genlock, SwitchingSourcesReprogramsOnce)
{
    Up(kxtest::default_params());
    board->set_input_signal(0, Sdi1080i50());
    board->set_input_signal(1, Sdi1080i50());
    Settle();
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {1, 0}), 0);
    for (int i = 0; i < 25; ++i)
        HalfSecond();
    ASSERT_EQ(dev().m_GenlockSource, 1u);
    ASSERT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(board->peek(0x1C) & 3, 2u);
    const size_t mark = board->spi_journal().size();
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {2, 0}), 0);
    EXPECT_EQ(dev().m_GenlockConfidence, 0);
    EXPECT_EQ(dev().m_GenlockSettings, nullptr);
    for (int i = 1; i <= 9; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockSource, 1u);
    EXPECT_TRUE(ChipWrites(*board, mark).empty());
    HalfSecond();
    EXPECT_EQ(dev().m_GenlockSource, 2u);
    EXPECT_EQ(board->peek(0x1C) & 3, 3u);
    for (int i = 0; i < 20; ++i)
        HalfSecond();
    auto w = ChipWrites(*board, mark);
    EXPECT_EQ(Count(w, 0x0B24, 0xC0), 1u);
    EXPECT_EQ(Count(w, 0x052A, 0x05), 2u); // SDI input 2, and written back at the release
    EXPECT_EQ(Count(w, 0x0535, 0x00), 1u);
    // A request the state machine does not know: free run.
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {3, 0}), 0);
    HalfSecond();
    EXPECT_EQ(dev().m_GenlockSource, 0u);
}

// Locked to the analogue reference, then asked for an SDI input that
// carries nothing: once the confidence has run out the new source is in
// force, unlocked, with the chip in free run, and a loss is counted.
TEST_F(Genlock, UnrecognisedNewSourceTakesOverUnlocked)
{
    Up(kxtest::default_params());
    board->set_analogue_reference(TriLevel1080i50());
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);
    for (int i = 0; i < 25; ++i)
        HalfSecond();
    ASSERT_EQ(dev().m_GenlockLocked, 1u);
    const size_t mark = board->spi_journal().size();
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {2, kDelay}), 0);
    // The confidence was reset by the request: the first check already finds it at 0.
    HalfSecond();
    EXPECT_EQ(dev().m_GenlockSource, 2u);
    EXPECT_EQ(dev().m_GenlockLocked, 0u);
    EXPECT_EQ(dev().m_GenlockLostCount, 1u);
    EXPECT_EQ(board->peek(0x20) & 1u << 31, 0u);
    const auto w = ChipWrites(*board, mark);
    EXPECT_EQ(Count(w, 0x052C, 0x8F), 1u); // the free-run sequence
    EXPECT_EQ(Count(w, 0x0B24, 0xC0), 1u);
    // The signal comes: ten fits set the locked flag and the delay only.
    board->set_input_signal(1, Sdi1080i50());
    Settle();
    for (int i = 0; i < 10; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(Count(ChipWrites(*board, mark), 0x0B24, 0xC0), 1u);
}

// The genlock register: source bits by reference, bits 2-8 kept, the delay
// from the base, the entry's phase and the request, wrapped once.
TEST_F(Genlock, DelayRegister)
{
    Up(kxtest::default_params());
    struct Case {
        uint32_t source;
        const Tag_CGenlockSettings* s;
        uint32_t base, delay, bits, v;
        const char* why;
    };
    const Case cases[] = {
        {100, &AGenlockModes[0], 100, 50, 1, 5940000 - 10404 + 150, "SD black burst: bit 0"},
        {100, &AGenlockModes[4], 0, 0, 0, 5940000 - 5582, "tri-level"},
        {1, &SDIGenlockModes[12], 0, 300, 2, 5940000 - 208 + 300 - 5940000, "SDI 1, wrapped"},
        {2, &SDIGenlockModes[12], 0, 208, 3, 5940000, "SDI 2, the period itself stays"},
        {7, &SDIGenlockModes[12], 0, 0, 3, 5940000 - 208, "any other source keeps bits 0-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKX460ML_DEVICE& d = dev();
        d.XWriteReg(0x1C, 0x1FC | 3);
        d.m_Lock.Lock();
        d.m_InitParams.m_GenlockDelayBase = c.base;
        d.m_GenlockSource = c.source;
        d.m_GenlockSettings = c.s;
        d.SetGenlockDelay(c.delay);
        d.m_Lock.Unlock();
        EXPECT_EQ(board->peek(0x1C), 0x1FCu | c.bits | c.v << 9);
        EXPECT_EQ(d.m_GenlockDelay, c.delay);
    }
    // No source in force: only the delay is kept.
    dev().m_GenlockSource = 0;
    dev().XWriteReg(0x1C, 0);
    dev().SetGenlockDelay(9);
    EXPECT_EQ(board->peek(0x1C), 0u);
    EXPECT_EQ(dev().m_GenlockDelay, 9u);
}

// 20 s of a bad reference clock: free run, counted, and the count starts again.
TEST_F(Genlock, RefClockWatchdog)
{
    Up(kxtest::default_params());
    board->set_analogue_reference(TriLevel1080i50());
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);
    for (int i = 0; i < 12; ++i)
        HalfSecond();
    ASSERT_EQ(dev().m_GenlockSource, 100u);
    board->set_measured_clock_khz(148400); // 0.07 % slow
    int checks = 0;
    while (dev().m_ForceResetPLLCnt == 0 && checks < 100) {
        HalfSecond();
        ++checks;
        if (checks == 21) {
            EXPECT_EQ(dev().m_BadRefClockTime, 10u);
        }
    }
    EXPECT_EQ(checks, 40);
    EXPECT_EQ(dev().m_GenlockSource, 0u);
    EXPECT_EQ(dev().m_BadRefClockTime, 0u);
    for (int i = 0; i < 4; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_BadRefClockTime, 2u);
    // Within the tolerance again: good.
    board->set_measured_clock_khz(148540);
    HalfSecond();
    EXPECT_EQ(dev().m_BadRefClockTime, 0u);
    EXPECT_EQ(dev().m_ForceResetPLLCnt, 1u);
}

// The strict clock check of older boards reads the measured frequency.
TEST_F(Genlock, StrictClockCheck)
{
    Up(kxtest::default_params(), 0x70010300);
    struct Case {
        uint32_t khz;
        bool strict;
    };
    const Case cases[] = {{148500, true}, {148440, true}, {148439, false}, {148559, true}, {148560, false}};
    for (const Case& c : cases) {
        board->set_measured_clock_khz(c.khz);
        EXPECT_EQ(dev().IsVideoClockValid(true), c.strict) << c.khz;
        EXPECT_TRUE(dev().IsVideoClockValid(false));
    }
    board->set_video_clock_valid(false);
    EXPECT_FALSE(dev().IsVideoClockValid(false));
}

// Boards of type 0x7001: the Si5324 follows its input when locked.
TEST_F(Genlock, Si5324LockRegister)
{
    Up(kxtest::default_params(), 0x70010300);
    board->set_analogue_reference(TriLevel1080i50());
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);
    for (int i = 0; i < 10; ++i)
        HalfSecond();
    ASSERT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(board->i2c_register(0x68, 3), 0x45); // programmed, not released yet
    for (int i = 0; i < 15; ++i)
        HalfSecond();
    EXPECT_EQ(board->i2c_register(0x68, 3), 0x05);
    HalfSecond();
    EXPECT_TRUE(board->generator0_following());
    board->set_analogue_reference({});
    for (int i = 0; i < 10; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 0u);
    EXPECT_EQ(board->i2c_register(0x68, 3), 0x45);
}

TEST_F(Genlock, NoFollowKeepsGenerator0Free)
{
    auto p = kxtest::default_params();
    p.m_GenlockNoFollow = 1;
    Up(p);
    board->set_analogue_reference(TriLevel1080i50());
    ASSERT_EQ(node->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);
    for (int i = 0; i < 27; ++i)
        HalfSecond();
    EXPECT_EQ(dev().m_GenlockLocked, 1u);
    EXPECT_EQ(board->peek(0x20) & 1u << 31, 0u);
    EXPECT_FALSE(board->generator0_following());
}

// Functions 34 and 35 from client threads while generator 0's fields store
// samples from the board's own thread and a third thread runs the
// half-second checks through a lock: every entry a client copies is whole.
TEST(GenlockThreaded, OffsetsBesideFieldsAndChecks)
{
    Bench bench;
    auto& board = bench.add_board({0x72010001, 0, 0});
    void* memory = bench.probe(board);
    board.run_board_clock(true);
    ASSERT_EQ(kxtest::bring_up_standard(memory, kxtest::default_params()), 0);
    board.set_analogue_reference(TriLevel1080i50());
    auto keeper = std::make_unique<Node>();
    ASSERT_EQ(keeper->call(KX460ML_FN_ENABLE_GENLOCK, {100, kDelay}), 0);

    board.set_threaded(true);
    const uint64_t until = shim().now_ns() + 8'000'000'000;
    shim().start_clock_thread(2'000'000, 50);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, failures{0}, copies{0};
    std::thread checks([&] {
        uint64_t last = shim().now_ns();
        int halves = 0;
        while (shim().now_ns() < until) {
            if (shim().now_ns() - last < kHalfSecond) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            last = shim().now_ns();
            ++halves;
            if (keeper->call(KX460ML_FN_PERIODIC_WORKER) != 0)
                failures++;
        }
        done = true;
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < 2; ++c) {
        clients.emplace_back([&, c] {
            Node node;
            qv_uaddr_t values = User::alloc(8 * 64), count = User::alloc(4), period = User::alloc(8);
            std::vector<int64_t> v(64);
            // Contexts placed once: every call reads them from the same user memory.
            auto place = [](const Call_Context& context) {
                qv_uaddr_t at = User::alloc(sizeof context);
                User::write(at, context);
                return at;
            };
            const qv_uaddr_t get =
                place(kxtest::make_context(KX460ML_FN_GET_GENLOCK_OFFSETS_STATS, {values, 64, count, period}));
            const qv_uaddr_t up = place(kxtest::make_context(KX460ML_FN_COMPENSATE_GENLOCK_OFFSET, {1}));
            const qv_uaddr_t down =
                place(kxtest::make_context(KX460ML_FN_COMPENSATE_GENLOCK_OFFSET, {uint64_t(int64_t(-1))}));
            for (int round = 0; !done && round < 20000; ++round) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                // Each correction leaves out the next three samples: rarely enough
                // that the history still fills.
                if (c == 1 && round % 200 == 0) {
                    if (node.call_at(round % 400 ? up : down) != 0)
                        ++failures;
                    continue;
                }
                if (node.call_at(get) != 0) {
                    ++failures;
                    continue;
                }
                const uint32_t n = User::read<uint32_t>(count);
                if (n > 64)
                    ++failures;
                if (n == 0)
                    continue;
                ++copies;
                shim().user_read(values, v.data(), 8 * n);
                // No signal, or a phase within half of 1080i50's period; the
                // corrections move a phase by a few ticks at most.
                for (uint32_t i = 0; i < n; ++i)
                    if (!(v[i] == kNoSignal || (v[i] >= -3000000 && v[i] <= 3000000)))
                        ++torn;
            }
        });
    }
    checks.join();
    for (auto& t : clients)
        t.join();
    shim().stop_clock_thread();
    board.drain();
    board.set_threaded(false);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(copies.load(), 0);
    EXPECT_EQ(kxtest::device_of(memory).m_GenlockLocked, 1u);
}

} // namespace

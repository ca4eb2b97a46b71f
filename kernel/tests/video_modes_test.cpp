// Video modes and standards: groups, the generator, output and input
// set-ups judged by the board model, functions 16 and 36.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BringUp.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::device_of;
using kxtest::Node;
using kxtest::User;
using qvshim::shim;

constexpr uint32_t kFirmware = 0x72010001;

// One board taken into service for a standard.
struct Standard {
    // A videoClock of 0 lets the modes choose the clock: 148351648 Hz, which is 148.5 MHz / 1.001,
    // if a generator has a 1001-rate mode, and 148500000 Hz otherwise. A non-zero value is used as
    // given.
    explicit Standard(const _tag_C460BoardInitParams& p, uint64_t videoClock = 0)
    {
        board = &bench.add_board({kFirmware, 0, 0});
        memory = bench.probe(*board);
        bool fractional = false;
        // Bit m of the mask is set for the same modes that FractionalSetMatchesTheLayouts lists,
        // so the two must change together: the low digits 0x22 stand for modes 1 and 5. The test m
        // < 34 comes first because a shift by 64 or more is undefined.
        for (uint32_t m : p.m_SyncGenModes)
            fractional |= m < 34 && (0x28A4A4922ull >> m & 1);
        // The clock is set before bring-up, so it is already in place when the standard is
        // programmed; the NTSC test expects the device to hold this same frequency afterwards.
        board->set_video_clock_hz(videoClock ? videoClock : fractional ? 148351648 : 148500000);
        // A constructor cannot use ASSERT_EQ, which returns from the function. A failed bring-up
        // is therefore recorded, but the test body still runs, and later mismatches may just
        // follow from it.
        EXPECT_EQ(kxtest::bring_up_standard(memory, p), 0);
    }
    CKX460ML_DEVICE& dev() { return device_of(memory); }
    // Both pointers below come from the bench and are not released here, so they must not be used
    // once this object has gone.
    Bench bench;
    kx460sim::Board* board = nullptr;
    void* memory = nullptr;
};

TEST(VideoModes, Groups)
{
    EXPECT_EQ(GetSyncVideoModesGroup(34), 34u);
    EXPECT_EQ(GetSyncVideoModesGroupStrict(54), 54u);
    EXPECT_TRUE(isSyncableVideoModes(4, 7));
    EXPECT_FALSE(isSyncableVideoModes(4, 5));
    // With a last argument of 1 the match is strict: 10 goes with 21 and 24 but not with 13. With
    // 0 the same pair 10 and 13 is accepted.
    EXPECT_TRUE(isGenlocableVideoModes(10, 21, 1));
    EXPECT_TRUE(isGenlocableVideoModes(10, 24, 1));
    EXPECT_FALSE(isGenlocableVideoModes(10, 13, 1));
    EXPECT_TRUE(isGenlocableVideoModes(10, 13, 0));
    // A number far outside the mode range comes back as its own group, so it cannot fall into a
    // real family by accident.
    EXPECT_EQ(GetSyncVideoModesGroup(1000), 1000u);
}

// Modes of one loose group share a frame-rate family: their frame rates are
// whole multiples of the family's base rate (25, 30000/1001, 30, 24, 24000/1001).
TEST(VideoModes, LooseGroupsAreFrameRateFamilies)
{
    struct Family {
        uint32_t group, num, den;
    };
    const Family families[] = {{0, 25, 1}, {1, 30000, 1001}, {20, 30, 1}, {32, 24, 1}, {33, 24000, 1001}};
    for (uint32_t mode = 0; mode < 34; ++mode) {
        if (mode == 3)
            continue; // not a layout mode
        tag_CFrameLayout l;
        ASSERT_EQ(l.SetVideoMode(mode, 0, 0, 0, 0, 0, 4096), 1u) << mode;
        bool found = false;
        for (const Family& f : families) {
            if (f.group != GetSyncVideoModesGroup(mode))
                continue;
            found = true;
            // rate / scale = n × num / den for a whole n
            uint64_t a = uint64_t(l.m_FrameRate) * f.den, b = uint64_t(l.m_FrameRateScale) * f.num;
            // Dividing rate / scale by num / den gives a / b, so a remainder of 0 means a whole
            // multiple. For 60000/1001 in family 1, a is 60060000 and b is 30030000, which gives
            // 2. The 64-bit casts keep the products from overflowing.
            EXPECT_EQ(a % b, 0u) << "mode " << mode;
        }
        // Without this check a mode whose group is missing from the table would pass with no rate
        // compared at all.
        EXPECT_TRUE(found) << mode;
    }
}

TEST(VideoModes, FractionalSetMatchesTheLayouts)
{
    std::vector<uint32_t> listed;
    for (uint32_t mode = 0; mode < 34; ++mode)
        if (IsRate1001Mode(mode))
            listed.push_back(mode);
    EXPECT_EQ(listed, (std::vector<uint32_t>{1, 5, 8, 11, 14, 17, 19, 22, 25, 27, 31, 33}));
    for (uint32_t mode = 0; mode < 34; ++mode) {
        tag_CFrameLayout l;
        // Numbers that the layout code refuses have no frame-rate scale to compare, so they are
        // skipped here; the fixed list above still covers them.
        if (!l.SetVideoMode(mode, 0, 0, 0, 0, 0, 4096))
            continue;
        EXPECT_EQ(IsRate1001Mode(mode), l.m_FrameRateScale == 1001) << mode;
    }
    EXPECT_FALSE(IsRate1001Mode(35)); // 480p59.94 is fractional, but not a groupable mode
}

TEST(VideoModes, GeneratorFollowsGeneratorZeroOnlyInItsFamily)
{
    struct Case {
        uint32_t mode0, mode1;
        bool follows;
    };
    // 4 and 7 are both 25 Hz based and 16 and 32 both 24 Hz based, so generator 1 can follow. 5 is
    // a 1001-rate mode and 7 is not, and 34 is a group of its own, so those pairs run apart.
    const Case cases[] = {{4, 7, true}, {5, 7, false}, {16, 32, true}, {7, 34, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode0 << "/" << c.mode1);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = c.mode0;
        p.m_SyncGenModes[1] = c.mode1;
        Standard s(p);
        // Generator registers are 0x10 apart starting at 0x20, so 0x30 belongs to generator 1. Bit
        // 31 is the follow flag.
        EXPECT_EQ(s.board->peek(0x30) >> 31, c.follows ? 1u : 0u);
        EXPECT_EQ(s.board->peek(0x20) >> 31, 0u); // generator 0 follows no one
    }
}

TEST(VideoModes, NtscPutsTheBoardInTheFractionalFamily)
{
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = 7;
    // Generator 0 stays on a whole-rate mode, so this shows that one 1001-rate mode on another
    // generator is enough to move the whole board to the fractional clock.
    p.m_SyncGenModes[2] = 1;
    p.m_OutputsMask = 0x01;
    p.m_OutputModeMapping[0] = 3;
    {
        Standard s(p);
        EXPECT_EQ(s.dev().m_FractionalRate, 1u);
        EXPECT_EQ(s.dev().m_VideoClockFreq, 148351648u);
        // 858 × 525 samples at 13.5 MHz ×11 would be 4954950 ticks, 1.001 too slow
        // on the fractional clock.
        EXPECT_EQ(s.board->peek(0x40) & 0x7FFFFF, 4950000u);
        EXPECT_EQ(s.board->peek(0x100) >> 5 & 1, 1u); // the output runs on the fractional clock
        // Mapping values count generators from 1, so the 3 set above selects generator 2, whose
        // period was read from 0x40.
        EXPECT_EQ(s.board->peek(0x100) >> 17 & 3, 2u);
    }

    auto q = kxtest::default_params();
    q.m_SyncGenModes[0] = 0;
    Standard whole(q);
    EXPECT_EQ(whole.dev().m_FractionalRate, 0u);
    EXPECT_EQ(whole.dev().m_VideoClockFreq, 148500000u);
    // That is 5940000 ticks, or 25 frames a second at 148.5 MHz. The word is compared without a
    // mask, so the follow bit must be clear as well.
    EXPECT_EQ(whole.board->peek(0x20), 864u * 625 * 11); // PAL: 13.5 MHz samples ×11
}

// Second-field offsets: the first field's lines (ITU-R BT.656 625: 312, SMPTE
// ST 125: 263, ST 274: 563) × total samples × video clock per sample clock.
TEST(VideoModes, SecondFieldOffsets)
{
    struct Case {
        uint32_t mode, offset;
    };
    // 0x7FFFFF, the largest 23-bit value, marks a mode with no second field. It lies beyond a
    // whole PAL frame of 5940000 ticks, so it cannot be mistaken for a real offset such as PAL's
    // 2965248.
    const Case cases[] = {
        {0, 312 * 864 * 11}, // PAL, 13.5 MHz samples
        {7, 563 * 2640 * 2}, // 1080i50, 74.25 MHz samples
        {9, 563 * 2200 * 2}, // 1080i60
        {4, 0x7FFFFF},       // 720p50: no second field
        {10, 0x7FFFFF},      // 1080p50 level A
        {16, 0x7FFFFF},      // 1080p24
        {24, 0x7FFFFF},      // 2160p50 over four links: one link's 1080p50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = c.mode;
        Standard s(p);
        EXPECT_EQ(s.board->peek(0x24), c.offset);
    }
}

// Frame periods from the standards' rates: 1e9 × scale / rate ns.
TEST(VideoModes, GeneratorFieldsArriveAtTheProgrammedPeriod)
{
    struct Case {
        uint32_t mode;
        uint64_t frameNs;
        uint64_t secondFieldNs; // 0: progressive
    };
    const Case cases[] = {
        {7, 40000000, 40000000ull * 563 / 1125}, // 1080i50: fields about every 20 ms
        {0, 40000000, 40000000ull * 312 / 625},  // PAL
        {4, 20000000, 0},                        // 720p50
        {10, 20000000, 0},                       // 1080p50
        {16, 41666666, 0},                       // 1080p24
        {1, 33366666, 33366666ull * 263 / 525},  // NTSC on the fractional clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = c.mode;
        Standard s(p);
        shim().advance_ns(1000000000);
        auto fields = s.board->generator_fields(0);
        // The slowest case, 1080p24, gives about 24 frames in the simulated second, so 20 leaves
        // some room. The check is fatal because the code below reads the first element.
        ASSERT_GE(fields.size(), 20u);
        std::vector<uint64_t> frames, seconds;
        // The generator has run since function 4 started it: count from its first frame.
        const uint64_t first = fields.front().ns;
        for (auto& f : fields)
            (f.second ? seconds : frames).push_back(f.ns - first);
        ASSERT_FALSE(fields.front().second);
        // frameNs drops the fraction of a nanosecond, so the allowed error grows by one per frame.
        // At 1080p24, frame 3 is due at 125000000 ns while 3 × 41666666 is 124999998, a difference
        // of 2 against a limit of 4. Taking max minus min avoids wrap-around in unsigned
        // arithmetic.
        for (size_t i = 0; i < frames.size(); ++i) {
            // within a nanosecond of rounding, never drifting
            EXPECT_LE(std::max(frames[i], i * c.frameNs) - std::min(frames[i], i * c.frameNs), i + 1) << i;
        }
        if (c.secondFieldNs == 0) {
            EXPECT_TRUE(seconds.empty());
        } else {
            ASSERT_FALSE(seconds.empty());
            for (size_t i = 0; i < seconds.size(); ++i) {
                // Each second field is paired with the frame start before it, which relies on the
                // list opening with a frame, as asserted above. The signed casts let a field that
                // comes too early show as a negative gap instead of a huge one.
                int64_t gap = int64_t(seconds[i]) - int64_t(frames[i]);
                EXPECT_NEAR(double(gap), double(c.secondFieldNs), 1000.0) << i;
            }
        }
        // The field number has two bits and counts first and second fields alike from 0. After 50
        // fields the last has index 49, so it reads 1.
        EXPECT_EQ(s.board->generator_fields(0).back().field, uint32_t((fields.size() - 1) & 3));
    }
}

// Raster of each standard: total lines, total and active samples, active
// lines of a frame (BT.656, BT.1358, ST 296, ST 274, ST 2036-1).
struct Raster {
    uint32_t mode, totalLines, totalSamples, activeSamples, activeLines;
};
// Modes 1 and 3 are the ones below 34 with no row here. A new row is picked up by the raster test
// without other changes.
constexpr Raster kRasters[] = {
    {0, 625, 864, 720, 576},
    {2, 625, 864, 720, 576},
    {4, 750, 1980, 1280, 720},
    {5, 750, 1650, 1280, 720},
    {6, 750, 1650, 1280, 720},
    {7, 1125, 2640, 1920, 1080},
    {8, 1125, 2200, 1920, 1080},
    {9, 1125, 2200, 1920, 1080},
    {10, 1125, 2640, 1920, 1080},
    {11, 1125, 2200, 1920, 1080},
    {12, 1125, 2200, 1920, 1080},
    {13, 1125, 2640, 1920, 1080},
    {14, 1125, 2200, 1920, 1080},
    {15, 1125, 2200, 1920, 1080},
    {16, 1125, 2750, 1920, 1080},
    {17, 1125, 2750, 1920, 1080},
    {18, 750, 3960, 1280, 720},
    {19, 750, 3300, 1280, 720},
    {20, 750, 3300, 1280, 720},
    {32, 750, 4125, 1280, 720},
    {33, 750, 4125, 1280, 720},
    // Level B: two 1080-line pictures interleaved in 2250 lines.
    {21, 2250, 2640, 1920, 2160},
    {22, 2250, 2200, 1920, 2160},
    {23, 2250, 2200, 1920, 2160},
    // Four and two links: each link carries a 1080-line quarter or half.
    {24, 1125, 2640, 1920, 1080},
    {25, 1125, 2200, 1920, 1080},
    {26, 1125, 2200, 1920, 1080},
    {27, 1125, 2200, 1920, 1080},
    {28, 1125, 2200, 1920, 1080},
    {29, 1125, 2640, 1920, 1080},
    {30, 1125, 2750, 1920, 1080},
    {31, 1125, 2750, 1920, 1080},
};

TEST(VideoModes, OutputRasterAndFieldBytesFollowTheStandard)
{
    for (const Raster& r : kRasters) {
        SCOPED_TRACE(r.mode);
        auto p = kxtest::default_params();
        p.m_SyncGenModes[0] = r.mode;
        p.m_OutputsMask = 0x01;
        p.m_OutputModeMapping[0] = 1;
        Standard s(p);
        kx460sim::OutputRaster o = s.board->output_raster(0);
        EXPECT_EQ(o.totalLines, r.totalLines);
        EXPECT_EQ(o.totalSamples, r.totalSamples);
        EXPECT_EQ(o.activeSamples, r.activeSamples);
        EXPECT_TRUE(o.driven);
        EXPECT_TRUE(o.active);
        EXPECT_EQ(o.generator, 0u);
        uint32_t lines[2] = {o.stopLines[0] - o.startLines[0], o.stopLines[1] - o.startLines[1]};
        // The generator's second-field register decides how to count. A progressive raster still
        // fills the second start and stop pair, as the checks below require, so adding both would
        // count lines twice.
        bool progressive = s.board->peek(0x24) == 0x7FFFFF;
        EXPECT_EQ(progressive ? lines[0] : lines[0] + lines[1], r.activeLines);
        // 8-bit 4:2:2: two bytes a sample.
        EXPECT_EQ(o.oddBytes, lines[0] * r.activeSamples * 2);
        // For 1080p50, 1080 lines × 1920 samples × 2 bytes make 4147200 bytes.
        EXPECT_EQ(o.evenBytes, lines[1] * r.activeSamples * 2);
        for (int f = 0; f < 2; ++f) {
            EXPECT_LT(o.startLines[f], o.stopLines[f]);
            EXPECT_LT(o.stopLines[f], r.totalLines);
            EXPECT_LT(o.switchLines[f], r.totalLines);
        }
    }
}

TEST(VideoModes, LinkFollowersAndPairRepeat)
{
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = 24; // 2160p50 over four links
    p.m_SyncGenModes[1] = 7;
    // 0xF3 enables outputs 0, 1 and 4 to 7: a repeating pair below and a four-link group above.
    // Just the first of each, outputs 0 and 4, is given a mapping here.
    p.m_OutputsMask = 0xF3;
    p.m_OutputModeMapping[0] = 2;
    p.m_OutputModeMapping[4] = 1;
    p.m_QuadLinkOutputs = 1;
    p.m_ChannelPairMode = 2 << 0; // channel 1 repeats channel 0
    Standard s(p);
    kx460sim::OutputRaster leader = s.board->output_raster(4);
    EXPECT_TRUE(leader.active);
    EXPECT_EQ(leader.link, 0u);
    for (uint32_t k = 5; k < 8; ++k) {
        SCOPED_TRACE(k);
        kx460sim::OutputRaster f = s.board->output_raster(k);
        EXPECT_TRUE(f.driven);
        EXPECT_EQ(f.generator, 0u);
        EXPECT_EQ(f.link, k & 3);
        EXPECT_FALSE(f.active);
        // Bits 6 and 7 may differ from link to link; the rest of the payload identifier must equal
        // the leader's.
        EXPECT_EQ(f.vpid & ~0xC0u, leader.vpid & ~0xC0u);
        EXPECT_EQ(f.totalSamples, leader.totalSamples);
    }
    kx460sim::OutputRaster r = s.board->output_raster(1);
    EXPECT_TRUE(r.repeat);
    EXPECT_FALSE(r.active);
    // Channel registers are 0x40 apart, so this compares channel 1 with channel 0. Each side masks
    // a different bit, so the match also requires bit 10 to be clear in channel 1 and bit 30 to be
    // clear in channel 0.
    EXPECT_EQ(s.board->peek(0x140) & ~(1u << 30), s.board->peek(0x100) & ~(1u << 10));
    EXPECT_EQ(s.board->peek(0x140) & 1, 0u); // the load strobe went back to 0
    // The repeating channel runs on its partner's fields.
    shim().advance_ns(200000000);
    auto a = s.board->channel_fields(0), b = s.board->channel_fields(1);
    ASSERT_GE(a.size(), 8u);
    // Equal sizes must hold before the loop, which indexes b by the length of a. At 1080i50, 200
    // ms holds about ten fields.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].ns, b[i].ns);
}

TEST(VideoModes, InputControlWords)
{
    auto p = kxtest::default_params();
    p.m_SyncGenModes[0] = 7;
    p.m_SyncGenModes[1] = 10;
    p.m_LayoutOptions[0] = 1; // ancillary lines stored
    p.m_InputRateClassEnable = 1;
    p.m_InputModeMapping[0] = 1;
    p.m_InputModeMapping[1] = 2;
    p.m_InputModeMapping[2] = 100;
    p.m_InputModeMapping[3] = 101;
    p.m_InputModeMapping[4] = 102;
    p.m_InputModeMapping[5] = 0;
    Standard s(p);
    struct Case {
        uint32_t k, control;
    };
    // The rate class sits in bits 3 and 4 beside 0x100: class 2 gives 0x100 | 2 << 3 = 0x110 and
    // class 3 gives 0x118. The raw inputs carry neither, although the rate class option is on.
    const Case cases[] = {
        {0, 0x4000000 | 1 << 10 | 1 << 12 | 0x100},             // 1080i50: rate class 0
        {1, 0x4000000 | 1 << 10 | 1 << 12 | 0x110},             // 1080p50 level A: class 2
        {2, 0x4000000 | 1 << 10 | 1 << 11 | 0x118},             // ASI: class 3
        {3, 0x4000000 | 1 << 10 | 1 << 11},                     // raw
        {4, 0x4000000 | 1 << 10 | 1 << 12 | 1 << 13 | 1 << 15}, // raw with every option
        {5, 0x4000000},                                         // unbound
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.board->peek(0x100 + 0x40 * c.k), c.control) << c.k;
        // This register holds the same value for every kind of binding, including the unbound
        // input.
        EXPECT_EQ(s.board->peek(0x130 + 0x40 * c.k), 0x60640002u) << c.k;
    }
}

TEST(VideoModes, FifoModeMapping)
{
    Bench bench;
    CKX460ML_DEVICE& d = device_of(bench.probe(bench.add_board()));
    for (uint32_t k = 0; k < 8; ++k) {
        // Outputs get 10 + k and inputs 20 + k, so a result names both its table and its channel:
        // 13 is output 3 and 27 is input 7. The 0 expected for fifos 0, 33 and 41 matches no
        // stored value.
        d.m_InitParams.m_OutputModeMapping[k] = 10 + k;
        d.m_InitParams.m_InputModeMapping[k] = 20 + k;
    }
    EXPECT_EQ(d.GetModeMappingForFifo(33), 0u);
    EXPECT_EQ(d.GetModeMappingForFifo(20), 13u);
    EXPECT_EQ(d.GetModeMappingForFifo(1), 10u);
    EXPECT_EQ(d.GetModeMappingForFifo(9), 20u);
    EXPECT_EQ(d.GetModeMappingForFifo(32), 27u);
    EXPECT_EQ(d.GetModeMappingForFifo(0), 0u);
    EXPECT_EQ(d.GetModeMappingForFifo(41), 0u);
}

TEST(VideoModes, InputCheckWithoutARecognisedSignal)
{
    Bench bench;
    CKX460ML_DEVICE& d = device_of(bench.probe(bench.add_board()));
    d.m_Input[3].m_LinkNumber = 2;
    // A stale line count is planted so that the reset is visible. The check must clear the layout
    // and set its mode to 65535, yet keep the link number.
    d.m_Input[3].m_Layout.m_TotalLines = 1125;
    d.CheckInputMode(3);
    EXPECT_EQ(d.m_Input[3].m_Layout.m_Mode, 65535u);
    EXPECT_EQ(d.m_Input[3].m_Layout.m_TotalLines, 0u);
    EXPECT_EQ(d.m_Input[3].m_LinkNumber, 2u);
    d.CheckInputMode(8); // no such input: nothing happens
}

TEST(VideoModes, SignalStatus)
{
    auto p = kxtest::default_params();
    p.m_OutputsMask = 0x20;
    p.m_OutputModeMapping[5] = 1;
    p.m_InputModeMapping[2] = 1;
    Standard s(p);
    kx460sim::InputSignal sig;
    sig.status = 0x43;
    s.board->set_input_signal(2, sig);
    sig.status = 0x41; // present, one lock bit
    s.board->set_input_signal(3, sig);
    // An output's control word reads back as written, status bits included.
    s.board->poke(0x100 + 0x40 * 5, s.board->peek(0x100 + 0x40 * 5) | 0x43);
    Node node;
    qv_uaddr_t present = User::alloc(4), rate = User::alloc(4);
    struct Case {
        uint32_t input, present;
    };
    // Input 0 asks for a bit mask of all channels, here 2 and 5. Other values count from 1, so 3
    // means channel 2, and 4 means channel 3, whose 0x41 lacks a bit of 0x43 and reads as absent.
    // Numbers out of range succeed and report 0.
    const Case cases[] = {{0, 1u << 2 | 1u << 5}, {3, 1}, {4, 0}, {6, 1}, {9, 0}, {0xFFFFFFFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // The filler shows that the call writes both results itself, even when the answer is 0.
        User::write<uint32_t>(present, 0xAAAAAAAA);
        User::write<uint32_t>(rate, 0xAAAAAAAA);
        EXPECT_EQ(node.call(KX460ML_FN_GET_SIGNAL_STATUS, {c.input, present, rate}), 0);
        EXPECT_EQ(User::read<uint32_t>(present), c.present);
        EXPECT_EQ(User::read<uint32_t>(rate), 0u);
    }
    EXPECT_EQ(node.call(KX460ML_FN_GET_SIGNAL_STATUS, {0, shim().user_unmapped(), rate}), -14);
}

TEST(VideoModes, InputLutStagesTheCallersTables)
{
    Standard s(kxtest::default_params());
    Node node;
    CKX460ML_DEVICE& d = s.dev();
    qv_uaddr_t t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = User::alloc(2048);
        // The tables fall instead of rising and differ by 100, so they can be told from the
        // identity tables and from one another. Table 2 runs from 1223 down to 200.
        int16_t v[1024];
        for (int e = 0; e < 1024; ++e)
            v[e] = int16_t(1023 - e + 100 * i);
        shim().user_write(t[i], v, sizeof v);
    }
    // What every input holds after set-up: identity tables, pending.
    std::vector<int16_t> before(d.m_Input[0].m_Lut[0], d.m_Input[0].m_Lut[0] + 3 * 1024);
    EXPECT_EQ(before[1023], 1023);
    // An input counts as unchanged if its three tables, compared as one block of 3072 entries,
    // equal the copy taken from input 0 and its pending flag is still 1.
    auto unchanged = [&](uint32_t k) {
        return memcmp(d.m_Input[k].m_Lut, before.data(), 2 * before.size()) == 0 && d.m_Input[k].m_LutPending == 1;
    };
    // Set-up leaves the flag at 1, which would hide a failed call that sets it. Clearing it on
    // input 5, the target of the failing calls, makes such a change visible.
    d.m_Input[5].m_LutPending = 0;
    auto untouched5 = [&] {
        return memcmp(d.m_Input[5].m_Lut, before.data(), 2 * before.size()) == 0 && d.m_Input[5].m_LutPending == 0;
    };
    // Inputs count from 0 here, unlike in the signal status call, so 8 is the first invalid number
    // and 7, used below, the last valid one.
    EXPECT_EQ(node.call(KX460ML_FN_SET_INPUT_LUT, {8, t[0], t[1], t[2]}), -22);
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_TRUE(k == 5 ? untouched5() : unchanged(k)) << k;

    qv_uaddr_t unreadable = User::alloc(2048, qvshim::Perm::None);
    // The first two tables can be read and the third cannot, so this shows that nothing reaches
    // the input until all three have been copied.
    EXPECT_EQ(node.call(KX460ML_FN_SET_INPUT_LUT, {5, t[0], t[1], unreadable}), -14);
    EXPECT_EQ(node.call(KX460ML_FN_SET_INPUT_LUT, {5, t[0], shim().user_unmapped(), t[2]}), -14);
    EXPECT_TRUE(untouched5()); // nothing pending after a failed copy

    EXPECT_EQ(node.call(KX460ML_FN_SET_INPUT_LUT, {7, t[0], t[1], t[2]}), 0);
    EXPECT_EQ(d.m_Input[7].m_LutPending, 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.m_Input[7].m_Lut[i][0], 1023 + 100 * i);
        EXPECT_EQ(d.m_Input[7].m_Lut[i][1023], 100 * i);
    }
    // The neighbouring input must keep its tables, which shows that the copy went to input 7 alone
    // and did not start too low.
    EXPECT_TRUE(unchanged(6));
}

} // namespace

// Frame layouts and sound sizes, unit by unit, against the modes' standards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BringUp.h"
#include "KernelClient.h"
#include "video/tag_CFrameLayout.h"

namespace {

// Mode 3 is left out on purpose: the unknown-mode test below expects SetVideoMode to return 0 for
// it. That leaves 55 modes: 0 to 2, 4 to 54 and 1000.
std::vector<uint32_t> KnownModes()
{
    std::vector<uint32_t> m = {0, 1, 2};
    for (uint32_t i = 4; i <= 54; ++i)
        m.push_back(i);
    m.push_back(1000);
    return m;
}

tag_CFrameLayout Layout(uint32_t mode, uint32_t vanc = 0, uint32_t post = 0, uint32_t v10 = 0, uint32_t p10 = 0,
                        uint32_t mask = 0)
{
    tag_CFrameLayout l;
    // A nonzero fill makes any member that SetVideoMode forgets to write show up as 0xA5 bytes
    // instead of passing as zero.
    memset(&l, 0xA5, sizeof l);
    l.SetVideoMode(mode, vanc, post, v10, p10, mask, 4096);
    return l;
}

TEST(FrameLayout, Mode0AsWorkedThrough)
{
    tag_CFrameLayout l = Layout(0);
    for (auto& f : l.m_Field) {
        EXPECT_EQ(f.m_StoredLines, 288u);
        EXPECT_EQ(f.m_VideoBytes, 414720u);
        EXPECT_EQ(f.m_FieldBytes, 414720u);
    }
    // Raw fields count whole lines at 20 bits a sample: 864 × 20 / 8 = 2160 bytes, times 312 lines
    // here and 313 in the second field.
    EXPECT_EQ(l.m_Field[0].m_RawFieldBytes, 673920u);
    EXPECT_EQ(l.m_Field[1].m_RawFieldBytes, 676080u);

    l = Layout(0, 1);
    EXPECT_EQ(l.m_Field[0].m_VancLines, 22u);
    EXPECT_EQ(l.m_Field[0].m_VancBytes, 31680u);
    // The blanking bytes enter the field size three times: 414720 + 3 × 31680 = 509760.
    EXPECT_EQ(l.m_Field[0].m_FieldBytes, 509760u);
    EXPECT_EQ(l.m_Field[1].m_VancLines, 23u);

    l = Layout(0, 0, 0, 1, 1, 255);
    // Mask 255 asks for multiples of 256. An 8-bit row of 1440 bytes would round to only 1536, so
    // 2048 also shows that the 10-bit row size is in use.
    EXPECT_EQ(l.m_VancPitch, 2048u);
    EXPECT_EQ(l.m_VideoPitch, 2048u);
}

TEST(FrameLayout, UnknownModesLeaveOnlyTheDefaults)
{
    for (uint32_t mode : {3u, 55u, 999u, 2000u, 0xFFFFFFFFu}) {
        tag_CFrameLayout l;
        memset(&l, 0xA5, sizeof l);
        EXPECT_EQ(l.SetVideoMode(mode, 1, 1, 1, 1, 255, 4096), 0u) << mode;
        tag_CFrameLayout expected;
        // Clearing the whole struct first gives padding a known value too, which the memcmp needs;
        // SetVideoMode must likewise leave no stale byte behind.
        memset(&expected, 0, sizeof expected);
        expected.m_AspectX = 16;
        expected.m_AspectY = 9;
        expected.m_Kind = 1;
        expected.m_LineCode = 7;
        expected.m_Mode = expected.m_BaseMode = mode;
        EXPECT_EQ(memcmp(&l, &expected, sizeof l), 0) << mode;
    }
}

TEST(FrameLayout, EdgeCases)
{
    tag_CFrameLayout l = Layout(21);
    EXPECT_EQ(l.m_TotalLines, 2250u);
    EXPECT_EQ(l.m_FrameLines, 1125u);
    EXPECT_EQ(l.m_Progressive, 1u);

    for (uint32_t mode : {24u, 30u, 45u, 50u}) {
        l = Layout(mode, 1);
        // All ones is a case of its own: the (1 << n) - 1 form that fits mode 10's 41 lines is
        // undefined in C++ once n reaches 64.
        EXPECT_EQ(tag_CFrameLayout::Get64(l.m_VancMask), ~uint64_t{0}) << mode;
        EXPECT_EQ(l.m_Field[0].m_VancLines, l.m_Field[0].m_BlankLines) << mode;
    }
    l = Layout(10, 1);
    EXPECT_EQ(tag_CFrameLayout::Get64(l.m_VancMask), (uint64_t{1} << 41) - 1);

    l = Layout(0, 1);
    tag_CFrameLayout::Set64(l.m_VancMask, 0);
    // The line counts are derived from the mask, so they are stale after an edit until this call.
    l.ReCalculateInternal();
    EXPECT_EQ(l.m_Field[0].m_VancLines, 0u);
    EXPECT_EQ(l.m_Field[0].m_VancSpan, 0u);
    tag_CFrameLayout::Set64(l.m_VancMask, 1 | 1 << 5); // PAL lines 0 and 5
    l.ReCalculateInternal();
    EXPECT_EQ(l.m_Field[0].m_VancLines, 2u);
    EXPECT_EQ(l.m_Field[0].m_VancSpan, 6u);

    l = Layout(10, 1, 1);
    // A progressive mode stores nothing in the second field, yet its line count and raw size stay
    // filled in, so a nonzero m_StoredLines doesn't mean there is data.
    EXPECT_EQ(l.m_Field[1].m_FieldBytes, 0u);
    EXPECT_EQ(l.m_Field[1].m_VideoSamples, 0u);
    EXPECT_EQ(l.m_Field[1].m_StoredLines, l.m_Field[0].m_StoredLines);
    EXPECT_EQ(l.m_Field[1].m_RawFieldBytes, 1125u * 2640 * 20 / 8);
    EXPECT_EQ(l.m_Field[0].m_FieldBytes,
              1080u * 3840 + 3 * 41 * 3840 + 4 * 3840); // 4 post lines at the 8-bit pitch
}

// Sample clocks of the standards: ITU-R BT.601 (13.5 MHz), BT.1358 (27 MHz),
// SMPTE ST 296 and ST 274 (74.25, 148.5 MHz), ST 2036-1 (297, 594 MHz).
TEST(FrameLayout, EveryModeRunsAtItsStandardsSampleClock)
{
    const uint64_t clocks[] = {13500000, 27000000, 74250000, 148500000, 297000000, 594000000};
    for (uint32_t mode : KnownModes()) {
        tag_CFrameLayout l = Layout(mode);
        ASSERT_EQ(l.m_Valid, 1u) << mode;
        // total samples × frame lines × R/S = clock (÷ 1.001 where the rate is fractional)
        uint64_t product = uint64_t(l.m_TotalSamples) * l.m_FrameLines * l.m_FrameRate;
        bool found = false;
        for (uint64_t c : clocks) {
            // Cross-multiplied to stay in exact integers. Mode 8: 2200 × 1125 × 30000 × 1001
            // equals 74250000 × 1001 × 1000.
            if (l.m_Rate1001)
                found |= product * 1001 == c * l.m_FrameRateScale * 1000;
            else
                found |= product == c * l.m_FrameRateScale;
        }
        EXPECT_TRUE(found) << "mode " << mode << ": " << l.m_TotalSamples << " x " << l.m_FrameLines << " x "
                           << l.m_FrameRate << "/" << l.m_FrameRateScale;
        // 525-line modes run at 30000/1001 on an undivided 13.5 MHz clock (858 × 525 × 30000 =
        // 13500000 × 1001), hence a flag apart from m_Rate1001.
        EXPECT_EQ(l.m_Rate1001 || l.m_Ntsc, l.m_FrameRateScale == 1001) << mode;
        uint32_t active = l.m_Field[0].m_ActiveLines + (l.m_Progressive ? 0 : l.m_Field[1].m_ActiveLines);
        EXPECT_EQ(l.m_ActiveFrameLines, active) << mode;
    }
}

// SMPTE ST 352 byte 2: bit 6 progressive picture, bits 3-0 picture rate.
TEST(FrameLayout, PayloadIdentifiersAgreeWithRateAndScan)
{
    struct Rate {
        uint32_t num, den;
    };
    // Indexed by the rate code. Codes 12 to 15 are zero-initialised, so their zero denominator
    // trips the assertion below, as codes 0 and 1 do.
    const Rate codes[16] = {{0, 0},        {0, 0},  {24000, 1001}, {24, 1}, {48000, 1001}, {25, 1},
                            {30000, 1001}, {30, 1}, {48, 1},       {50, 1}, {60000, 1001}, {60, 1}};
    int checked = 0;
    for (uint32_t mode : KnownModes()) {
        tag_CFrameLayout l = Layout(mode);
        if (!l.m_VPID)
            continue;
        uint32_t byte2 = l.m_VPID >> 16 & 0xFF;
        Rate r = codes[byte2 & 0xF];
        ASSERT_NE(r.den, 0u) << mode;
        EXPECT_EQ(uint64_t(r.num) * l.m_FrameRateScale, uint64_t(l.m_FrameRate) * r.den) << mode;
        EXPECT_EQ(byte2 >> 6 & 1, l.m_Progressive) << mode;
        ++checked;
    }
    // Guards against the loop passing because it skipped modes without an identifier: 2 + 30 + 9 =
    // 41.
    EXPECT_EQ(checked, 41); // modes 0, 1, 4-33 and 42-50 carry one
}

TEST(FrameLayout, SoundSizesAddUpToTheNextFramesPosition)
{
    kxtest::Bench bench;
    CKX460ML_DEVICE& d = kxtest::device_of(bench.probe(bench.add_board()));
    for (uint32_t factor : {1u, 2u}) {
        d.m_InitParams.m_SoundFactor = factor;
        for (uint32_t mode : KnownModes()) {
            tag_CFrameLayout l = Layout(mode);
            int64_t sum = 0;
            for (int64_t n = 0; n < 1001; ++n) {
                // Compared before adding, so frame n must start exactly where the sizes of frames
                // 0 to n - 1 end; rounding may neither lose nor repeat a period.
                EXPECT_EQ(d.SoundPosFromFrameNumber(n, l), sum) << mode << " frame " << n;
                sum += d.SoundSizeInFrameFromFrameNumber(n, l);
            }
            // 1001 frames always hold a whole number of 48 kHz periods.
            EXPECT_EQ(sum, int64_t(1001) * l.m_FrameRateScale * 48000 / l.m_FrameRate * factor * 16) << mode;
        }
    }
    // The loop leaves the factor at 2, which would double the sizes expected below.
    d.m_InitParams.m_SoundFactor = 1;
    tag_CFrameLayout ntsc = Layout(8);                             // 30000/1001
    // A frame lasts 1601.6 periods and positions round down: frame 1 starts at 1601 and frame 2 at
    // 3203, so the sizes alternate between 1601 and 1602. Five frames make exactly 8008.
    EXPECT_EQ(d.SoundSizeInFrameFromFrameNumber(0, ntsc), 25616u); // 1601 periods
    EXPECT_EQ(d.SoundSizeInFrameFromFrameNumber(1, ntsc), 25632u); // 1602
    EXPECT_EQ(d.SoundPosFromFrameNumber(5, ntsc), 8008 * 16);
    // Half a frame is 800.8 periods, rounded down, so two field sizes can fall short of their
    // frame.
    EXPECT_EQ(d.SoundSizeInField(ntsc), 800u * 16);
    EXPECT_EQ(d.SoundSizeInField(Layout(10)), 960u * 16);
    tag_CFrameLayout invalid = Layout(3);
    // An unknown mode leaves the frame rate at zero, so the size must come back as 0 without
    // dividing by it.
    EXPECT_EQ(d.SoundSizeInFrameFromFrameNumber(0, invalid), 0u);
}

} // namespace

// The coefficient tables: every gain recomputed from the luma weights of
// ITU-R BT.601 (Kr 0.299, Kb 0.114) and BT.709 (Kr 0.2126, Kb 0.0722), the
// row rule, and the outputs the fixed-point arithmetic gives at the ends
// of the video range.
#include "qv_color_conversion/base/qv_color_conversion_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

namespace cc = QuovantSoftware::color_conversion;

// Green has no field because the three luma weights add up to 1, so both gain functions take it as
// 1 - kr - kb. For BT.601 that is 0.587.
struct Weights {
    double kr, kb;
    // True leaves luma and chroma unscaled. False fits luma to 219 steps and chroma to 224.
    bool fullRange;
};
constexpr Weights kBT601{0.299, 0.114, false};
constexpr Weights kBT709{0.2126, 0.0722, false};
constexpr Weights kBT601Full{0.299, 0.114, true};
// Rows 0 to 4; row 5 (GRAYSCALE) is checked on its own.
constexpr Weights kRowWeights[5] = {kBT601, kBT601, kBT709, kBT709, kBT601Full};

// The cast cuts toward zero after round is added, so round alone decides how a fraction ends.
// Entries are passed as positive magnitudes; the signs are applied in ToBgr and PairChroma.
int32_t Gain(double entry, double scale, double round)
{
    return static_cast<int32_t>(entry * scale + round);
}

// The result is in the order y, u_for_b, u_for_g, v_for_g, v_for_r. GainsOf must list the fields
// in the same order, since the arrays are compared element by element.
std::array<int32_t, 5> YuvToBgrGains(const Weights& w)
{
    const double kg = 1 - w.kr - w.kb;
    // Limited-range luma spans 16 to 235, so 219 steps stretch to 255, a gain of about 1.164.
    const double luma = w.fullRange ? 1 : 255.0 / 219;
    const double c = w.fullRange ? 1 : 255.0 / 224;
    const double s = cc::yuv_to_bgr::scale, r = cc::yuv_to_bgr::round;
    return {Gain(luma, s, r), Gain(2 * (1 - w.kb) * c, s, r), Gain(2 * w.kb * (1 - w.kb) / kg * c, s, r),
            Gain(2 * w.kr * (1 - w.kr) / kg * c, s, r), Gain(2 * (1 - w.kr) * c, s, r)};
}

// Three gains each for Y, U and V, in b, g, r order. Before scaling, the two subtracted entries of
// a chroma row add up to the added one, so grey cancels: for U under BT.601, 0.331 + 0.169 = 0.5.
std::array<int32_t, 9> BgrToYuvGains(const Weights& w)
{
    const double kg = 1 - w.kr - w.kb;
    const double luma = w.fullRange ? 1 : 219.0 / 255;
    const double c = w.fullRange ? 1 : 224.0 / 255;
    const double s = cc::bgr_to_yuv::scale, r = cc::bgr_to_yuv::round;
    return {Gain(w.kb * luma, s, r),
            Gain(kg * luma, s, r),
            Gain(w.kr * luma, s, r),
            Gain(0.5 * c, s, r),
            Gain(0.5 * kg / (1 - w.kb) * c, s, r),
            Gain(0.5 * w.kr / (1 - w.kb) * c, s, r),
            Gain(0.5 * w.kb / (1 - w.kr) * c, s, r),
            Gain(0.5 * kg / (1 - w.kr) * c, s, r),
            Gain(0.5 * c, s, r)};
}

std::array<int32_t, 5> GainsOf(const cc::yuv_to_bgr::CONSTS& k)
{
    return {k.y, k.u_for_b, k.u_for_g, k.v_for_g, k.v_for_r};
}

std::array<int32_t, 9> GainsOf(const cc::bgr_to_yuv::CONSTS& k)
{
    return {k.b_for_y, k.g_for_y, k.r_for_y, k.b_for_u, k.g_for_u, k.r_for_u, k.b_for_v, k.g_for_v, k.r_for_v};
}

TEST(ColourConstants, GainsAreTheMatrixEntriesScaledAndTruncated)
{
    for (unsigned row = 0; row < 5; ++row) {
        EXPECT_EQ(GainsOf(cc::yuv_to_bgr::Constants[row]), YuvToBgrGains(kRowWeights[row])) << "row " << row;
        EXPECT_EQ(GainsOf(cc::bgr_to_yuv::Constants[row]), BgrToYuvGains(kRowWeights[row])) << "row " << row;
    }
    // GRAYSCALE keeps the limited-range luma of BT.601 and no chroma gain.
    const auto grey = GainsOf(cc::yuv_to_bgr::Constants[5]);
    EXPECT_EQ(grey[0], YuvToBgrGains(kBT601)[0]);
    // Element 0 is the luma gain, so the check starts after it. In the other direction luma takes
    // the first three elements.
    EXPECT_TRUE(std::all_of(grey.begin() + 1, grey.end(), [](int32_t g) { return g == 0; }));
    const auto greyIn = GainsOf(cc::bgr_to_yuv::Constants[5]);
    const auto bt601 = BgrToYuvGains(kBT601);
    EXPECT_TRUE(std::equal(greyIn.begin(), greyIn.begin() + 3, bt601.begin()));
    EXPECT_TRUE(std::all_of(greyIn.begin() + 3, greyIn.end(), [](int32_t g) { return g == 0; }));
}

// Takes a raw number so that codes beyond the table's six rows, such as 6 and 10, can be tried as
// well.
IMAGE_FORMAT WithSpace(uint16_t space)
{
    IMAGE_FORMAT format{};
    format.colorFormat = QV_FORMAT_UYVY;
    format.colorSpace = static_cast<eColorSpace>(space);
    return format;
}

// Code 10 must give row 4, as 10 = 6 + 4. Offsets and limits are compared along with the gains, so
// a row cannot be mixed from two colour spaces.
TEST(ColourConstants, TheRowIsTheColourSpaceCodeModuloSix)
{
    const struct {
        uint16_t code;
        unsigned row;
    } cases[] = {
        {DEFAULT, 0}, {ITUR_BT601_5, 1}, {ITUR_BT709_5, 2}, {ITUR_BT2020, 3}, {ITUR_BT601_5_FULL_RANGE, 4},
        {GRAYSCALE, 5}, {6, 0}, {10, 4}, {UNKNOWN, 3},
    };
    for (const auto& c : cases) {
        const IMAGE_FORMAT format = WithSpace(c.code);
        const auto in = cc::yuv_to_bgr::GetConstants(format);
        const auto out = cc::bgr_to_yuv::GetConstants(format);
        EXPECT_EQ(GainsOf(in), GainsOf(cc::yuv_to_bgr::Constants[c.row])) << c.code;
        EXPECT_EQ(in.blue, cc::yuv_to_bgr::Constants[c.row].blue) << c.code;
        EXPECT_EQ(in.green, cc::yuv_to_bgr::Constants[c.row].green) << c.code;
        EXPECT_EQ(in.red, cc::yuv_to_bgr::Constants[c.row].red) << c.code;
        EXPECT_EQ(GainsOf(out), GainsOf(cc::bgr_to_yuv::Constants[c.row])) << c.code;
        EXPECT_EQ(out.luma, cc::bgr_to_yuv::Constants[c.row].luma) << c.code;
        EXPECT_EQ(out.chroma, cc::bgr_to_yuv::Constants[c.row].chroma) << c.code;
        EXPECT_EQ(out.maxChroma, cc::bgr_to_yuv::Constants[c.row].maxChroma) << c.code;
    }
    // BT.2020 and UNKNOWN take the BT.709 matrix.
    for (uint16_t code : {uint16_t{ITUR_BT2020}, uint16_t{UNKNOWN}})
        EXPECT_EQ(GainsOf(cc::yuv_to_bgr::GetConstants(WithSpace(code))),
                  YuvToBgrGains(kBT709));
}

// The argument carries five fractional bits. The shift comes before the clamp, so 8160 gives 255,
// while 8192 gives 256 and is clamped to 255.
int Clamp255(int v)
{
    return std::clamp(v >> 5, 0, 255);
}

// One pixel by the kernels' arithmetic.
std::array<int, 3> ToBgr(const cc::yuv_to_bgr::CONSTS& k, int y, int u, int v)
{
    // Each product is shifted by 8 on its own before the sum. Adding first and shifting once would
    // keep carries that this drops, and could change the result by one.
    const int t = (k.y * y) >> 8;
    return {Clamp255(t + ((k.u_for_b * u) >> 8) - k.blue),
            Clamp255(t + k.green - ((k.u_for_g * u) >> 8) - ((k.v_for_g * v) >> 8)),
            Clamp255(t + ((k.v_for_r * v) >> 8) - k.red)};
}

// The chroma of a pixel pair (sums of the two pixels' samples).
std::array<int, 2> PairChroma(const cc::bgr_to_yuv::CONSTS& k, int b, int g, int r)
{
    // The shift is 9, not 8, because the inputs are sums of two samples; the extra bit halves them
    // to the mean.
    const int u = ((k.b_for_u * b) >> 9) - ((k.g_for_u * g) >> 9) - ((k.r_for_u * r) >> 9) + k.chroma;
    // The minus applies after the shift. A product of 1000 gives -1, whereas shifting -1000 would
    // give -2.
    const int v = -((k.b_for_v * b) >> 9) - ((k.g_for_v * g) >> 9) + ((k.r_for_v * r) >> 9) + k.chroma;
    return {std::clamp(u >> 5, k.min, k.maxChroma), std::clamp(v >> 5, k.min, k.maxChroma)};
}

// The result is clamped, so black and white need only reach or pass 0 and 255. Chroma 128 has to
// cancel against the offsets in all three channels.
TEST(ColourConstants, VideoBlackAndWhiteReachTheEndsOfTheRange)
{
    const auto bt601 = cc::yuv_to_bgr::GetConstants(WithSpace(ITUR_BT601_5));
    EXPECT_EQ(ToBgr(bt601, 235, 128, 128), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(ToBgr(bt601, 16, 128, 128), (std::array<int, 3>{0, 0, 0}));
    const auto bt709 = cc::yuv_to_bgr::GetConstants(WithSpace(ITUR_BT709_5));
    EXPECT_EQ(ToBgr(bt709, 235, 128, 128), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(ToBgr(bt709, 16, 128, 128), (std::array<int, 3>{0, 0, 0}));
}

TEST(ColourConstants, GreyscaleGivesNeutralChromaWhateverTheColour)
{
    const auto grey = cc::bgr_to_yuv::GetConstants(WithSpace(GRAYSCALE));
    std::mt19937 rng(20260317);
    // 510 is twice 255, the largest sum of a pixel pair. The compiler may evaluate the three draws
    // in any order, which does not matter because every triple must give the same answer.
    std::uniform_int_distribution<int> sum(0, 510);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(PairChroma(grey, sum(rng), sum(rng), sum(rng)), (std::array<int, 2>{128, 128}));
    // Pure blue and pure red push U and V furthest from neutral when the chroma gains are not
    // zero.
    EXPECT_EQ(PairChroma(grey, 510, 0, 0), (std::array<int, 2>{128, 128}));
    EXPECT_EQ(PairChroma(grey, 0, 0, 510), (std::array<int, 2>{128, 128}));
    // The same colour under BT.601 is not neutral: the row is what makes it grey.
    const auto bt601 = cc::bgr_to_yuv::GetConstants(WithSpace(ITUR_BT601_5));
    EXPECT_NE(PairChroma(bt601, 510, 0, 0), (std::array<int, 2>{128, 128}));
}

TEST(ColourConstants, GreyscaleYuvIgnoresChroma)
{
    const auto grey = cc::yuv_to_bgr::GetConstants(WithSpace(GRAYSCALE));
    for (int y : {16, 100, 235})
        for (int c : {0, 128, 255}) {
            // U and V move in opposite directions, (0, 255) to (255, 0), so a chroma gain left in
            // any channel would show. Equal channels also need the three offsets to take the same
            // amount off luma.
            const auto bgr = ToBgr(grey, y, c, 255 - c);
            EXPECT_EQ(bgr[0], bgr[1]);
            EXPECT_EQ(bgr[1], bgr[2]);
            EXPECT_EQ(bgr, ToBgr(grey, y, 128, 128));
        }
}

} // namespace

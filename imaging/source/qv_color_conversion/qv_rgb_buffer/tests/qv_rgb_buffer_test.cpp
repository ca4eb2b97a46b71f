// BGRA and BGR laid over mixing buffers: the per-sample forms against their
// closed forms in 64 bits, the worked values through the entries (the
// conversion with each coefficient set, Mix, Blend, the cross-fades, the
// asymmetries at A = 0), the row order and byte orders, the entries' checks
// in their order with nothing written, the catch-all and the a255 routing.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_rgb_buffer.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace QuovantSoftware::title_processing;

IMAGE Image(eColorFormat format, void* pixels, uint32_t width, uint32_t height, int32_t stride,
            eColorSpace space = DEFAULT)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.format.colorSpace = space;
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

int64_t floor_shift(int64_t v, int s) { return v >= 0 ? v >> s : -((-v + (int64_t{1} << s) - 1) >> s); }

TEST(RgbBufferForms, MixRoundsHalfAwayFromZeroForEveryPairOfSamples)
{
    for (uint32_t alpha : {0u, 1u, 256u, 32768u, 128u * 256u, 101u * 51u, 255u * 256u, 65280u, 65535u, 65536u})
        for (int d = 0; d < 256; ++d)
            for (int s = 0; s < 256; ++s) {
                const int64_t diff = s - d;
                const int64_t m = ((diff < 0 ? -diff : diff) * int64_t{alpha} + 32768) / 65536;
                const int64_t want = std::clamp<int64_t>(d + (diff < 0 ? -m : m), 0, 255);
                ASSERT_EQ(Mix(static_cast<uint8_t>(d), static_cast<uint8_t>(s), alpha), want)
                    << d << " " << s << " " << alpha;
            }
}

TEST(RgbBufferForms, BlendAndTheWordCrossFadeAreTheirClosedForms)
{
    for (uint32_t d = 0; d < 65536; d += 3)
        for (int s = 0; s < 256; s += 5)
            for (uint32_t alpha : {0u, 1u, 256u, 32768u, 65280u, 65536u}) {
                const uint64_t want = ((uint64_t{uint32_t(s)} * 256 * alpha) >> 16) + ((uint64_t{d} * (65536 - alpha)) >> 16);
                ASSERT_EQ((Blend<uint16_t, uint8_t, 8>(static_cast<uint16_t>(d), static_cast<uint8_t>(s), alpha)), want);
                const uint32_t r = alpha >> 8 > 255 ? 255 : alpha >> 8;
                const int64_t x = d + floor_shift(int64_t{r + 1} * (int64_t{s} * 256 - d) + 128, 8);
                ASSERT_EQ(CrossFadeWord(static_cast<uint16_t>(d), static_cast<uint8_t>(s), r),
                          std::clamp<int64_t>(x, 0, 65535));
            }
}

// One pair of source pixels over one buffer pair; returns the buffer's
// samples as Y0, Cb, Y1, Cr.
std::array<uint32_t, 4> lay(eQvStatus (*entry)(const IMAGE*, const IMAGE*, uint32_t), eColorFormat buffer,
                            eColorSpace space, std::array<uint8_t, 4> p0, std::array<uint8_t, 4> p1, bool bgra,
                            std::array<uint32_t, 4> before, uint32_t r)
{
    uint8_t src[8];
    const size_t sb = bgra ? 4 : 3;
    std::memcpy(src, p0.data(), sb);
    std::memcpy(src + sb, p1.data(), sb);
    const int order[4] = {buffer == QV_FORMAT_UYVY ? 1 : 0, buffer == QV_FORMAT_UYVY ? 0 : 1,
                          buffer == QV_FORMAT_UYVY ? 3 : 2, buffer == QV_FORMAT_UYVY ? 2 : 3};
    uint8_t bytes[4];
    uint16_t words[4];
    for (int i = 0; i < 4; ++i) {
        bytes[order[i]] = static_cast<uint8_t>(before[i]);
        words[order[i]] = static_cast<uint16_t>(before[i]);
    }
    const bool y216 = buffer == QV_FORMAT_Y216;
    const IMAGE si = Image(bgra ? QV_FORMAT_BGRA : QV_FORMAT_BGR, src, 2, 1, static_cast<int32_t>(2 * sb));
    const IMAGE bi = Image(buffer, y216 ? static_cast<void*>(words) : bytes, 2, 1, y216 ? 8 : 4, space);
    EXPECT_EQ(entry(&bi, &si, r), QV_STATUS_OK);
    std::array<uint32_t, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = y216 ? words[order[i]] : bytes[order[i]];
    return out;
}

// Worked values; BT.601-7 and BT.709-6 matrices, limited range unless said.
TEST(RgbBufferExamples, EntriesGiveTheWorkedValues)
{
    using P = std::array<uint8_t, 4>;
    using S = std::array<uint32_t, 4>;
    const P red{0, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255}, blue{255, 0, 0, 255},
        green{0, 255, 0, 255};
    const struct {
        const char* name;
        bool bgra;
        eColorFormat buffer;
        eColorSpace space;
        P p0, p1;
        S before;
        uint32_t r;
        S want;
    } cases[] = {
        {"two red", true, QV_FORMAT_UYVY, DEFAULT, red, red, {0, 0, 0, 0}, 255, {82, 90, 82, 240}},
        {"two red, yuy2", true, QV_FORMAT_YUY2, ITUR_BT601_5, red, red, {0, 0, 0, 0}, 255, {82, 90, 82, 240}},
        {"two red 709", true, QV_FORMAT_UYVY, ITUR_BT709_5, red, red, {0, 0, 0, 0}, 255, {63, 102, 63, 240}},
        {"two red 2020 takes 709", true, QV_FORMAT_UYVY, ITUR_BT2020, red, red, {0, 0, 0, 0}, 255, {63, 102, 63, 240}},
        {"two red unknown takes 709", true, QV_FORMAT_YUY2, UNKNOWN, red, red, {0, 0, 0, 0}, 255, {63, 102, 63, 240}},
        {"white", true, QV_FORMAT_UYVY, DEFAULT, white, white, {0, 0, 0, 0}, 255, {235, 128, 235, 128}},
        {"black", true, QV_FORMAT_UYVY, DEFAULT, black, black, {99, 99, 99, 99}, 255, {16, 128, 16, 128}},
        {"blue then green", true, QV_FORMAT_UYVY, DEFAULT, blue, green, {0, 0, 0, 0}, 255, {41, 147, 145, 72}},
        {"full-range white", true, QV_FORMAT_UYVY, ITUR_BT601_5_FULL_RANGE, white, white, {0, 0, 0, 0}, 255, {255, 128, 255, 128}},
        {"full-range black", true, QV_FORMAT_UYVY, ITUR_BT601_5_FULL_RANGE, black, black, {9, 9, 9, 9}, 255, {0, 128, 0, 128}},
        {"grey has no chroma", true, QV_FORMAT_UYVY, GRAYSCALE, blue, green, {0, 0, 0, 0}, 255, {S{}[0] + 0, 128, 0, 128}},
        {"mix 16 to 82 at r 127", true, QV_FORMAT_UYVY, DEFAULT, red, red, {16, 90, 16, 240}, 127, {49, 90, 49, 240}},
        // (184 x 101 x 51 + 32768) >> 16 = 14 down from 200.
        {"mix 200 towards 16 at r 100 A 50", true, QV_FORMAT_UYVY, DEFAULT, {0, 0, 0, 50}, {0, 0, 0, 50}, {200, 128, 200, 128}, 100, {186, 128, 186, 128}},
        {"A 0 still moves 8-bit samples", true, QV_FORMAT_UYVY, DEFAULT, {255, 255, 255, 0}, {255, 255, 255, 0}, {16, 128, 16, 128}, 255, {17, 128, 17, 128}},
        {"y216 r 127", true, QV_FORMAT_Y216, DEFAULT, red, red, {4096, 0, 4096, 0}, 127, {12544, 11520, 12544, 30720}},
        {"y216 r 255", true, QV_FORMAT_Y216, DEFAULT, red, red, {4096, 0, 4096, 0}, 255, {20992, 23040, 20992, 61440}},
        {"y216 r 255 A 127", true, QV_FORMAT_Y216, DEFAULT, {0, 0, 255, 127}, {0, 0, 255, 127}, {4096, 0, 4096, 0}, 255, {12544, 11520, 12544, 30720}},
        {"y216 A 0 leaves the words", true, QV_FORMAT_Y216, DEFAULT, {0, 0, 255, 0}, {0, 0, 255, 0}, {4096, 777, 4096, 999}, 255, {4096, 777, 4096, 999}},
        {"bgr 16 to 82 at r 127", false, QV_FORMAT_YUY2, DEFAULT, red, red, {16, 90, 16, 240}, 127, {49, 90, 49, 240}},
        {"bgr r 0 up by one", false, QV_FORMAT_UYVY, DEFAULT, white, white, {16, 128, 16, 128}, 0, {17, 128, 17, 128}},
        {"bgr r 0 down by one", false, QV_FORMAT_UYVY, DEFAULT, black, black, {235, 128, 235, 128}, 0, {234, 128, 234, 128}},
        {"bgr y216 r 127", false, QV_FORMAT_Y216, DEFAULT, red, red, {4096, 23040, 4096, 61440}, 127, {12544, 23040, 12544, 61440}},
        {"bgr y216 r 255", false, QV_FORMAT_Y216, DEFAULT, red, red, {4096, 23040, 4096, 61440}, 255, {20992, 23040, 20992, 61440}},
        {"bgr y216 r 0", false, QV_FORMAT_Y216, DEFAULT, red, red, {4096, 23040, 4096, 61440}, 0, {4162, 23040, 4162, 61440}},
    };
    for (const auto& c : cases) {
        const S got = lay(c.bgra ? qvAddBGRAToXYZYBuffer : qvAddBGRToXYZYBuffer, c.buffer, c.space, c.p0, c.p1,
                          c.bgra, c.before, c.r);
        if (c.space == GRAYSCALE) {
            EXPECT_EQ(got[1], 128u) << c.name;
            EXPECT_EQ(got[3], 128u) << c.name;
        } else {
            EXPECT_EQ(got, c.want) << c.name;
        }
    }
}

// The first source row lies over the last buffer row, pixel 0 over pair 0.
TEST(RgbBufferExamples, TheFirstSourceRowLiesOverTheLastBufferRow)
{
    for (auto entry : {qvAddBGRAToXYZYBuffer, qvAddBGRToXYZYBuffer}) {
        const bool bgra = entry == qvAddBGRAToXYZYBuffer;
        const size_t sb = bgra ? 4 : 3;
        std::vector<uint8_t> src(4 * sb * 2, 0);
        std::memset(src.data(), 255, 4 * sb); // row 0: white
        uint8_t buffer[16] = {};
        const IMAGE si = Image(bgra ? QV_FORMAT_BGRA : QV_FORMAT_BGR, src.data(), 4, 2, static_cast<int32_t>(4 * sb));
        const IMAGE bi = Image(QV_FORMAT_UYVY, buffer, 4, 2, 8);
        ASSERT_EQ(entry(&bi, &si, 255), QV_STATUS_OK);
        // Source row 1 is black, clear in BGRA: 0 towards 16 by 256/65536 stays 0.
        EXPECT_EQ(buffer[1], bgra ? 0 : 16) << "row 0 of the buffer holds source row 1";
        EXPECT_EQ(buffer[8 + 1], 235);
        EXPECT_EQ(buffer[8 + 7], 235) << "the last pair of the row";
    }
}

using Entry = eQvStatus (*)(const IMAGE*, const IMAGE*, uint32_t);

TEST(RgbBufferEntries, ChecksInOrderAndNothingWritten)
{
    const struct {
        const char* name;
        Entry entry;
        eColorFormat format;
    } entries[] = {{"bgra", qvAddBGRAToXYZYBuffer, QV_FORMAT_BGRA}, {"bgr", qvAddBGRToXYZYBuffer, QV_FORMAT_BGR}};
    struct Case {
        const char* name;
        bool nullDestination, nullSource;
        int sourceFormat;
        eColorFormat buffer;
        uint32_t sw, sh, bw, bh;
        eQvStatus want;
    };
    const Case cases[] = {
        {"null buffer", true, false, -1, QV_FORMAT_UYVY, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"null source", false, true, -1, QV_FORMAT_UYVY, 4, 2, 4, 2, QV_ERROR_NULL_POINTER},
        {"source of another format", false, false, QV_FORMAT_UYVY, QV_FORMAT_UYVY, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"widths differ", false, false, -1, QV_FORMAT_UYVY, 4, 2, 6, 2, QV_ERROR_BAD_SIZE},
        {"heights differ", false, false, -1, QV_FORMAT_Y216, 4, 2, 4, 3, QV_ERROR_BAD_SIZE},
        {"sizes before the buffer's format", false, false, -1, QV_FORMAT_YVYU, 4, 2, 6, 2, QV_ERROR_BAD_SIZE},
        {"yvyu buffer", false, false, -1, QV_FORMAT_YVYU, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"y210 buffer", false, false, -1, QV_FORMAT_Y210, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"bgra buffer", false, false, -1, QV_FORMAT_BGRA, 4, 2, 4, 2, QV_ERROR_BAD_FORMAT},
        {"buffer format before the odd width", false, false, -1, QV_FORMAT_YVYU, 5, 2, 5, 2, QV_ERROR_BAD_FORMAT},
        {"odd width, 8-bit", false, false, -1, QV_FORMAT_YUY2, 5, 2, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"odd width, y216", false, false, -1, QV_FORMAT_Y216, 5, 2, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"width 0", false, false, -1, QV_FORMAT_UYVY, 0, 2, 0, 2, QV_STATUS_OK},
        {"height 0", false, false, -1, QV_FORMAT_Y216, 4, 0, 4, 0, QV_STATUS_OK},
    };
    for (const auto& e : entries)
        for (const Case& c : cases)
            for (uint32_t r : {254u, 255u}) {
                std::vector<uint8_t> s(64, 200), d(128, 0x5A);
                const std::vector<uint8_t> before = d;
                const IMAGE si = Image(c.sourceFormat < 0 ? e.format : static_cast<eColorFormat>(c.sourceFormat),
                                       s.data(), c.sw, c.sh, 4 * c.sw);
                const IMAGE bi = Image(c.buffer, d.data(), c.bw, c.bh, 8 * c.bw);
                EXPECT_EQ(e.entry(c.nullDestination ? nullptr : &bi, c.nullSource ? nullptr : &si, r), c.want)
                    << e.name << ", " << c.name;
                EXPECT_EQ(d, before) << e.name << ", " << c.name << ": written";
            }
}

template <class Impl>
struct Swapped {
    typename Impl::function_t saved;
    explicit Swapped(typename Impl::function_t f) : saved(Impl::p.exchange(f)) {}
    ~Swapped() { Impl::p.store(saved); }
};

int g_general = 0, g_a255 = 0;

// 255 goes to the a255 family, 254 to the general one; a throwing kernel
// gives -6 from either entry.
TEST(RgbBufferEntries, RoutingByRegionAlphaAndTheCatchAll)
{
    uint8_t s[32] = {}, d[32] = {};
    const IMAGE si = Image(QV_FORMAT_BGRA, s, 2, 1, 8);
    const IMAGE s3 = Image(QV_FORMAT_BGR, s, 2, 1, 6);
    for (eColorFormat buffer : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_Y216}) {
        const IMAGE bi = Image(buffer, d, 2, 1, 8);
        auto general = +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_general; };
        auto a255 = +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_a255; };
        const bool y216 = buffer == QV_FORMAT_Y216;
        Swapped<qv_add_bgra_to_xyzy_buffer_8u_namespace::impl> g8(y216 ? qv_add_bgra_to_xyzy_buffer_8u_namespace::impl::p.load() : general);
        Swapped<qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl> a8(y216 ? qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl::p.load() : a255);
        Swapped<qv_add_bgra_to_y216_buffer_8u16u_namespace::impl> g16(y216 ? general : qv_add_bgra_to_y216_buffer_8u16u_namespace::impl::p.load());
        Swapped<qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl> a16(y216 ? a255 : qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl::p.load());
        for (uint32_t r : {255u, 254u, 0u}) {
            g_general = g_a255 = 0;
            EXPECT_EQ(qvAddBGRAToXYZYBuffer(&bi, &si, r), QV_STATUS_OK);
            EXPECT_EQ(g_a255, r == 255 ? 1 : 0) << buffer << " r " << r;
            EXPECT_EQ(g_general, r == 255 ? 0 : 1) << buffer << " r " << r;
        }
    }
    auto throwing = +[](const IMAGE*, const IMAGE*, uint32_t) { throw std::runtime_error("kernel"); };
    const IMAGE b8 = Image(QV_FORMAT_UYVY, d, 2, 1, 4), b16 = Image(QV_FORMAT_Y216, d, 2, 1, 8);
    {
        Swapped<qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl> x(throwing);
        EXPECT_EQ(qvAddBGRAToXYZYBuffer(&b8, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_bgra_to_y216_buffer_8u16u_namespace::impl> x(throwing);
        EXPECT_EQ(qvAddBGRAToXYZYBuffer(&b16, &si, 3), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_bgr_to_xyzy_buffer_8u_namespace::impl> x(throwing);
        EXPECT_EQ(qvAddBGRToXYZYBuffer(&b8, &s3, 3), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_add_bgr_to_y216_buffer_8u16u_namespace::impl> x(throwing);
        EXPECT_EQ(qvAddBGRToXYZYBuffer(&b16, &s3, 3), QV_ERROR_EXCEPTION_OCCURED);
    }
}

// ---- moves ----------------------------------------------------------------------

TEST(RgbBufferMoves, EntriesGiveTheWorkedValuesOverAnyGarbage)
{
    using P = std::array<uint8_t, 4>;
    using S = std::array<uint32_t, 4>;
    const P red{0, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const P clearWhite{255, 255, 255, 0}, clearBlack{0, 0, 0, 0}, halfWhite{255, 255, 255, 127};
    const struct {
        const char* name;
        bool bgra;
        eColorFormat buffer;
        eColorSpace space;
        P p;
        uint32_t r;
        S want;
    } cases[] = {
        {"opaque red", true, QV_FORMAT_UYVY, DEFAULT, red, 255, {82, 90, 82, 240}},
        {"clear white is not black", true, QV_FORMAT_YUY2, DEFAULT, clearWhite, 255, {17, 128, 17, 128}},
        {"white at r 127", true, QV_FORMAT_UYVY, DEFAULT, white, 127, {126, 128, 126, 128}},
        {"red at r 127", true, QV_FORMAT_UYVY, DEFAULT, red, 127, {49, 109, 49, 184}},
        {"full-range black", true, QV_FORMAT_UYVY, ITUR_BT601_5_FULL_RANGE, black, 127, {0, 128, 0, 128}},
        {"709 red", true, QV_FORMAT_UYVY, ITUR_BT709_5, red, 255, {63, 102, 63, 240}},
        {"y216 white", true, QV_FORMAT_Y216, DEFAULT, white, 255, {60160, 32768, 60160, 32768}},
        {"y216 white at r 127", true, QV_FORMAT_Y216, DEFAULT, white, 127, {32128, 32768, 32128, 32768}},
        {"y216 clear white", true, QV_FORMAT_Y216, DEFAULT, clearWhite, 255, {4315, 32768, 4315, 32768}},
        {"y216 half white", true, QV_FORMAT_Y216, DEFAULT, halfWhite, 255, {32128, 32768, 32128, 32768}},
        {"y216 clear black at r 0", true, QV_FORMAT_Y216, DEFAULT, clearBlack, 0, {4095, 32767, 4095, 32767}},
        {"y216 red at r 127", true, QV_FORMAT_Y216, DEFAULT, red, 127, {12544, 27904, 12544, 47104}},
        {"y216 full-range black", true, QV_FORMAT_Y216, ITUR_BT601_5_FULL_RANGE, black, 255, {0, 32768, 0, 32768}},
        {"bgr white at r 127", false, QV_FORMAT_UYVY, DEFAULT, white, 127, {126, 128, 126, 128}},
        {"bgr white at r 0", false, QV_FORMAT_YUY2, DEFAULT, white, 0, {17, 128, 17, 128}},
        {"bgr red at r 127", false, QV_FORMAT_UYVY, DEFAULT, red, 127, {49, 109, 49, 184}},
        {"bgr full-range black", false, QV_FORMAT_UYVY, ITUR_BT601_5_FULL_RANGE, black, 0, {0, 128, 0, 128}},
        {"bgr y216 white at r 127", false, QV_FORMAT_Y216, DEFAULT, white, 127, {32128, 32768, 32128, 32768}},
        {"bgr y216 white at r 0", false, QV_FORMAT_Y216, DEFAULT, white, 0, {4315, 32768, 4315, 32768}},
        {"bgr y216 white at r 255", false, QV_FORMAT_Y216, DEFAULT, white, 255, {60160, 32768, 60160, 32768}},
        {"bgr y216 black at r 37", false, QV_FORMAT_Y216, DEFAULT, black, 37, {4096, 32768, 4096, 32768}},
        {"bgr y216 full-range black", false, QV_FORMAT_Y216, ITUR_BT601_5_FULL_RANGE, black, 99, {0, 32768, 0, 32768}},
    };
    for (const auto& c : cases)
        for (const S& garbage : {S{0, 0, 0, 0}, S{255, 1, 77, 200}}) {
            S before = garbage;
            if (c.buffer == QV_FORMAT_Y216)
                for (auto& v : before)
                    v *= 257;
            const S got = lay(c.bgra ? qvMoveBGRAToXYZYBuffer : qvMoveBGRToXYZYBuffer, c.buffer, c.space, c.p, c.p,
                              c.bgra, before, c.r);
            EXPECT_EQ(got, c.want) << c.name;
        }
}

TEST(RgbBufferMoves, EntriesCheckInOrderAndNothingWritten)
{
    const struct {
        const char* name;
        Entry entry;
        eColorFormat format;
    } entries[] = {{"bgra", qvMoveBGRAToXYZYBuffer, QV_FORMAT_BGRA}, {"bgr", qvMoveBGRToXYZYBuffer, QV_FORMAT_BGR}};
    struct Case {
        const char* name;
        int sourceFormat;
        eColorFormat buffer;
        uint32_t sw, bw, bh;
        eQvStatus want;
    };
    const Case cases[] = {
        {"source of another format", QV_FORMAT_UYVY, QV_FORMAT_UYVY, 4, 4, 2, QV_ERROR_BAD_FORMAT},
        {"wrong buffer format and size", -1, QV_FORMAT_Y210, 4, 6, 2, QV_ERROR_BAD_SIZE},
        {"heights differ", -1, QV_FORMAT_UYVY, 4, 4, 3, QV_ERROR_BAD_SIZE},
        {"yvyu buffer", -1, QV_FORMAT_YVYU, 4, 4, 2, QV_ERROR_BAD_FORMAT},
        {"y210 buffer", -1, QV_FORMAT_Y210, 4, 4, 2, QV_ERROR_BAD_FORMAT},
        {"odd width, 8-bit", -1, QV_FORMAT_UYVY, 5, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"odd width, y216", -1, QV_FORMAT_Y216, 5, 5, 2, QV_ERROR_BAD_SIZE_ALIGN},
    };
    for (const auto& e : entries) {
        std::vector<uint8_t> s(64, 200), d(128, 0x5A);
        const IMAGE si = Image(e.format, s.data(), 4, 2, 16), bi = Image(QV_FORMAT_UYVY, d.data(), 4, 2, 8);
        EXPECT_EQ(e.entry(nullptr, &si, 255), QV_ERROR_NULL_POINTER);
        EXPECT_EQ(e.entry(&bi, nullptr, 255), QV_ERROR_NULL_POINTER);
        for (const Case& c : cases)
            for (uint32_t r : {254u, 255u}) {
                const std::vector<uint8_t> before = d;
                const IMAGE sc = Image(c.sourceFormat < 0 ? e.format : static_cast<eColorFormat>(c.sourceFormat),
                                       s.data(), c.sw, 2, 4 * c.sw);
                const IMAGE bc = Image(c.buffer, d.data(), c.bw, c.bh, 8 * c.bw);
                EXPECT_EQ(e.entry(&bc, &sc, r), c.want) << e.name << ", " << c.name;
                EXPECT_EQ(d, before) << e.name << ", " << c.name << ": written";
            }
    }
    // Not implemented, after its own checks; never written.
    std::vector<uint8_t> s(64, 200), d(64, 0x5A);
    const std::vector<uint8_t> before = d;
    const IMAGE bgra = Image(QV_FORMAT_BGRA, s.data(), 2, 2, 8), bgr = Image(QV_FORMAT_BGR, d.data(), 2, 2, 6);
    const IMAGE small = Image(QV_FORMAT_BGR, d.data(), 2, 1, 6), uyvy = Image(QV_FORMAT_UYVY, d.data(), 2, 2, 4);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(nullptr, &bgra), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(&bgr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(&uyvy, &bgra), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(&bgr, &bgr), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(&small, &bgra), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(qvMoveBGRAToBGRBuffer(&bgr, &bgra), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(d, before);
}

TEST(RgbBufferMoves, RoutingByRegionAlphaAndTheCatchAll)
{
    uint8_t s[32] = {}, d[32] = {};
    const IMAGE si = Image(QV_FORMAT_BGRA, s, 2, 1, 8);
    const IMAGE b8 = Image(QV_FORMAT_YUY2, d, 2, 1, 4), b16 = Image(QV_FORMAT_Y216, d, 2, 1, 8);
    auto general = +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_general; };
    auto a255 = +[](const IMAGE*, const IMAGE*, uint32_t) { ++g_a255; };
    {
        Swapped<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl> g(general);
        Swapped<qv_move_bgra_to_xyzy_buffer_a255_8u_namespace::impl> a(a255);
        Swapped<qv_move_bgra_to_y216_buffer_8u16u_namespace::impl> g16(general);
        Swapped<qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl> a16(a255);
        for (const IMAGE* b : {&b8, &b16})
            for (uint32_t r : {255u, 254u}) {
                g_general = g_a255 = 0;
                EXPECT_EQ(qvMoveBGRAToXYZYBuffer(b, &si, r), QV_STATUS_OK);
                EXPECT_EQ(g_a255, r == 255 ? 1 : 0);
                EXPECT_EQ(g_general, r == 255 ? 0 : 1);
            }
    }
    auto throwing = +[](const IMAGE*, const IMAGE*, uint32_t) { throw std::runtime_error("kernel"); };
    const IMAGE s3 = Image(QV_FORMAT_BGR, s, 2, 1, 6);
    {
        Swapped<qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl> x(throwing);
        EXPECT_EQ(qvMoveBGRAToXYZYBuffer(&b16, &si, 255), QV_ERROR_EXCEPTION_OCCURED);
    }
    {
        Swapped<qv_move_bgr_to_xyzy_buffer_8u_namespace::impl> x(throwing);
        EXPECT_EQ(qvMoveBGRToXYZYBuffer(&b8, &s3, 3), QV_ERROR_EXCEPTION_OCCURED);
    }
}

} // namespace

// The mixing-buffer references against their closed forms (exhaustive over
// the 8-bit samples, every 16-bit buffer word on a grid of image samples),
// the worked cases through every row this processor runs, the move front
// end's statuses in order with nothing written, and the wrappers' hand-off
// above region alpha 254.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_convert_packed_422.h"
#include "qv_color_conversion/qv_mixing_buffer.h"
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using qvts::GuardedImage;

IMAGE_FORMAT format(eColorFormat f, uint32_t w, uint32_t h)
{
    return IMAGE_FORMAT{f, {w, h}, 0, 0, DEFAULT};
}

uint16_t word_at(const uint8_t* p, size_t i)
{
    // Put together from bytes, low byte first, so p needs no 2-byte alignment; i counts words, not
    // bytes.
    return static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
}
void put_word(uint8_t* p, size_t i, uint16_t v)
{
    p[2 * i] = static_cast<uint8_t>(v);
    p[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

// Every row of a family that this processor runs.
template <class Impl>
std::vector<typename Impl::function_t> runnable_rows()
{
    std::vector<typename Impl::function_t> out;
    // A row is kept when no bit it requires is absent from the processor's: a row needing 0b110 on
    // a processor with 0b010 leaves 0b100 and is skipped.
    for (const auto& row : Impl::table)
        if ((row.requiredCpu & ~static_cast<uint32_t>(qvGetCpuType())) == 0)
            out.push_back(row.pFunction);
    return out;
}

// ---- closed forms, exhaustive ------------------------------------------------

// One UYVY row of 32768 pixels holds every (d, s) byte pair once; form:
// (s (r + 1) + d (255 - r) + 128) >> 8 for r 0..255, and the extrapolated
// clamp above, with the mixed-sign form of the cross-fade written apart.
TEST(MixingBufferReference, EightBitAddIsItsClosedFormForEveryByteAndAlpha)
{
    // Two bytes a pixel make 65536 bytes, and byte i carries d in its high half and s in its low
    // half: byte 0x1234 mixes a buffer value of 0x12 with an image value of 0x34.
    const uint32_t w = 32768;
    GuardedImage buf(format(QV_FORMAT_UYVY, w, 1), {}), img(format(QV_FORMAT_UYVY, w, 1), {});
    for (uint32_t r : {0u, 1u, 127u, 128u, 254u, 255u, 511u, 32766u}) {
        // The add writes its result over the buffer, so the pairs have to be laid out again before
        // each alpha.
        for (uint32_t i = 0; i < 65536; ++i) {
            buf.plane(0).row(0)[i] = static_cast<uint8_t>(i >> 8);
            img.plane(0).row(0)[i] = static_cast<uint8_t>(i);
        }
        // Table entry 0 is called directly, so neither the wrappers' checks nor the choice of a
        // row by processor takes part.
        qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl::table[0].pFunction(buf.image(), img.image(), r);
        for (uint32_t i = 0; i < 65536; ++i) {
            const int d = static_cast<int>(i >> 8), s = static_cast<int>(i & 255);
            int want;
            if (r <= 255)
                want = (s * static_cast<int>(r + 1) + d * (255 - static_cast<int>(r)) + 128) >> 8;
            else {
                // The same sum rearranged around d. It must be signed, since s - d can be negative
                // and an unsigned product would wrap. At r 511, d 200 and s 250 give 200 + ((512 *
                // 50 + 128) >> 8) = 300, clamped to 255.
                const int64_t x = d + ((int64_t{r + 1} * (s - d) + 128) >> 8);
                want = x < 0 ? 0 : x > 255 ? 255 : static_cast<int>(x);
            }
            ASSERT_EQ(buf.plane(0).row(0)[i], want) << "d " << d << " s " << s << " r " << r;
        }
    }
    // Every alpha from 0 to 255 on a stride of the pairs.
    for (uint32_t r = 0; r < 256; ++r) {
        for (uint32_t i = 0; i < 65536; ++i) {
            buf.plane(0).row(0)[i] = static_cast<uint8_t>(i >> 8);
            img.plane(0).row(0)[i] = static_cast<uint8_t>(i);
        }
        qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl::table[0].pFunction(buf.image(), img.image(), r);
        // 7 shares no factor with 256, so the stride still meets each source byte value, and each
        // buffer value is checked at 36 or 37 places, at about a seventh of the cost.
        for (uint32_t i = 0; i < 65536; i += 7) {
            const int d = static_cast<int>(i >> 8), s = static_cast<int>(i & 255);
            ASSERT_EQ(buf.plane(0).row(0)[i], (s * static_cast<int>(r + 1) + d * (255 - static_cast<int>(r)) + 128) >> 8);
        }
    }
}

// Alpha plane over every (d, s, a): a 0 keeps d, else (s (a + 1) + d (255
// - a) + 128) >> 8; the even pixel's alpha weighs U and Y0, the odd one's V
// and Y1.
TEST(MixingBufferReference, EightBitBlendIsItsClosedFormForEveryByteAndAlpha)
{
    const uint32_t w = 32768;
    GuardedImage buf(format(QV_FORMAT_UYVY, w, 1), {}), img(format(QV_FORMAT_UYVY, w, 1), {}, true);
    uint8_t* alpha = img.plane(ALPHA_PLANE).row(0);
    for (uint32_t a = 0; a < 256; ++a) {
        // The blend works in place as well, so the pairs are rewritten for each alpha.
        for (uint32_t i = 0; i < 65536; ++i) {
            buf.plane(0).row(0)[i] = static_cast<uint8_t>(i >> 8);
            img.plane(0).row(0)[i] = static_cast<uint8_t>(i);
        }
        // Pixel p holds bytes 2p and 2p + 1 of the row; the odd pixel takes
        // 255 - a, so both weights of a pair are exercised.
        for (uint32_t p = 0; p < w; ++p)
            alpha[p] = static_cast<uint8_t>(p % 2 ? 255 - a : a);
        qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl::table[0].pFunction(buf.image(), img.image());
        for (uint32_t i = 0; i < 65536; ++i) {
            const int d = static_cast<int>(i >> 8), s = static_cast<int>(i & 255);
            // Bytes 0 and 1 of a pair belong to the even pixel and bytes 2 and 3 to the odd one: i
            // 6 is pixel 3 and takes 255 - a.
            const int aa = static_cast<int>((i / 2) % 2 ? 255 - a : a);
            // Alpha 0 needs its own branch because the formula would still give the image a weight
            // of 1: s 255 over d 0 would come out as (255 + 128) >> 8 = 1 instead of 0.
            const int want = aa == 0 ? d : (s * (aa + 1) + d * (255 - aa) + 128) >> 8;
            ASSERT_EQ(buf.plane(0).row(0)[i], want) << "d " << d << " s " << s << " a " << aa;
        }
    }
}

// The 8-bit move: black 16 for luma, 128 for chroma, every sample and alpha.
TEST(MixingBufferReference, EightBitMoveIsItsClosedFormOverBlack)
{
    // 128 pixels are 256 bytes, one for each sample value. The two formats differ so that the
    // reordering is checked together with the arithmetic.
    GuardedImage buf(format(QV_FORMAT_YUY2, 128, 1), {}), img(format(QV_FORMAT_UYVY, 128, 1), {});
    for (uint32_t r = 0; r < 256; ++r) {
        for (uint32_t i = 0; i < 256; ++i)
            img.plane(0).row(0)[i] = static_cast<uint8_t>(i);
        // The buffer is not refilled between alphas: a move replaces its content, so what the last
        // round left must not matter.
        qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl::table[0].pFunction(buf.image(), img.image(), r);
        for (uint32_t i = 0; i < 256; ++i) {
            // UYVY byte i lands at YUY2 byte i ^ 1; odd UYVY bytes are luma.
            const int s = static_cast<int>(i), black = i % 2 ? 16 : 128;
            // At r 255 the black weight is 0 and the sample comes through unchanged; at r 0 a luma
            // of 144 gives (144 + 16 * 255 + 128) >> 8 = 17.
            ASSERT_EQ(buf.plane(0).row(0)[i ^ 1], (s * static_cast<int>(r + 1) + black * (255 - static_cast<int>(r)) + 128) >> 8)
                << "s " << s << " r " << r;
        }
    }
}

// Y216 buffers: every buffer word d, the image samples on a grid holding 0,
// 255 << 8 and 65535 (or 0, 128, 255 as bytes), every alpha: the image term
// and the buffer term each truncated.
uint32_t term(uint32_t v, uint32_t weight256) { return (v * weight256) >> 16; }

TEST(MixingBufferReference, Y216FormsAreTheirClosedFormsForEveryWord)
{
    // The images are 65536 pixels wide, and the loops below fill and check the first 65536 words
    // of the buffer, which are its first 32768 pixels.
    const uint32_t w = 2 * 65536; // 4 words a pair, every d once per sample slot
    const uint16_t wordGrid[] = {0, 255 << 8, 65535};
    const uint8_t byteGrid[] = {0, 128, 255};
    GuardedImage buf(format(QV_FORMAT_Y216, w / 2, 1), {}), words(format(QV_FORMAT_Y216, w / 2, 1), {}, true),
        bytes(format(QV_FORMAT_YUY2, w / 2, 1), {}, true);
    uint8_t* b = buf.plane(0).row(0);
    // Alphas 0 to 8 run one by one, then steps of 13 land on 255 (8 + 19 * 13), so both ends of
    // the range are met.
    for (uint32_t a = 0; a < 256; a += (a < 8 || a > 247) ? 1 : 13) {
        for (size_t g = 0; g < 3; ++g) {
            for (uint32_t i = 0; i < 65536; ++i) {
                put_word(words.plane(0).row(0), i, wordGrid[g]);
                bytes.plane(0).row(0)[i] = byteGrid[g];
            }
            // w / 4 is 32768 alphas, one for each pixel whose two words are checked.
            std::memset(words.plane(ALPHA_PLANE).row(0), static_cast<int>(a), w / 4);
            std::memset(bytes.plane(ALPHA_PLANE).row(0), static_cast<int>(a), w / 4);
            // The adds and blends each overwrite the buffer, so the ramp in which word i holds i
            // is laid down again before each of them.
            auto fill_d = [&] {
                for (uint32_t i = 0; i < 65536; ++i)
                    put_word(b, i, static_cast<uint16_t>(i));
            };
            // The two weights sum to 65536, which the shift by 16 in term divides out. The largest
            // product, 65535 * 65536, still fits 32 bits.
            const uint32_t inv = (255 - a) << 8, img = (a + 1) << 8;
            // want takes the word's index, which is also the value d the word held before the
            // call. A failed ASSERT leaves this lambda alone, so the forms after it still run.
            auto expect = [&](const char* what, auto want) {
                for (uint32_t i = 0; i < 65536; ++i)
                    ASSERT_EQ(word_at(b, i), want(i)) << what << " d " << i << " grid " << g << " alpha " << a;
            };
            fill_d();
            qv_add_y21x_to_y216_buffer_16u_namespace::impl::table[0].pFunction(buf.image(), words.image(), a);
            // The two terms are cut separately, which can lose one: 65535 with 65535 at alpha 127
            // gives 32767 + 32767 = 65534, where one shift of the whole sum would give 65535.
            expect("add 16", [&](uint32_t d) { return term(d, inv) + term(wordGrid[g], img); });
            fill_d();
            qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl::table[0].pFunction(buf.image(), bytes.image(), a);
            // A byte s stands for the word s << 8, so its term is exactly s * (a + 1) and nothing
            // is cut from it; only the buffer term truncates.
            expect("add 8", [&](uint32_t d) { return term(d, inv) + byteGrid[g] * (a + 1); });
            fill_d();
            qv_blend_y21x_to_y216_by_plane_16u_namespace::impl::table[0].pFunction(buf.image(), words.image());
            // Alpha 0 leaves the word as it was. The formula would take d / 256 off it and add the
            // image at weight 1.
            expect("blend 16", [&](uint32_t d) { return a == 0 ? d : term(d, inv) + term(wordGrid[g], img); });
            fill_d();
            qv_blend_xyzy_to_y216_by_plane_8u16u_namespace::impl::table[0].pFunction(buf.image(), bytes.image());
            expect("blend 8", [&](uint32_t d) { return a == 0 ? d : term(d, inv) + byteGrid[g] * (a + 1); });
        }
        // Moves: every image sample over black 4096 / 32768.
        for (uint32_t i = 0; i < 65536; ++i)
            put_word(words.plane(0).row(0), i, static_cast<uint16_t>(i));
        // The buffer still holds the last blend's output, which the move has to ignore.
        qv_move_y21x_to_y216_buffer_16u_namespace::impl::table[0].pFunction(buf.image(), words.image(), a);
        for (uint32_t i = 0; i < 65536; ++i) {
            const uint32_t black = i % 2 ? 128 : 16; // words Y0, U, Y1, V
            // Black loses nothing to truncation, as 4096 is 16 << 8 and 32768 is 128 << 8: their
            // terms are exactly 16 * (255 - a) and 128 * (255 - a).
            ASSERT_EQ(word_at(b, i), term(i, (a + 1) << 8) + black * (255 - a)) << "move 16 s " << i << " alpha " << a;
        }
    }
}

// The QV10 blend unpacks each group to the Y21X words (QV10GroupsUnpackAsWritten
// shows those) and blends them as the Y21X blend does (its closed form above):
// random groups, alphas and buffer words give the same buffer both ways.
TEST(MixingBufferReference, QV10BlendIsTheY21XBlendOfItsUnpackedWords)
{
    std::mt19937_64 rng(23);
    // A single pair, then 40 pixels, then 66, which is two steps of 32 and one pair.
    for (uint32_t w : {2u, 40u, 66u}) {
        GuardedImage src(format(QV_FORMAT_QV10, w, 3), {}, true);
        src.fill_random(rng);
        GuardedImage words(format(QV_FORMAT_Y210, w, 3), {}, true);
        // The expected path: unpack to Y210 words first, then blend those with the Y21X reference
        // below.
        qv_convert_qv10_to_y21x_16u_namespace::impl::table[0].pFunction(words.image(), src.image());
        // Both blends have to weigh each pixel alike, so the word image gets the same alpha plane,
        // one byte a pixel.
        for (uint32_t y = 0; y < 3; ++y)
            std::memcpy(words.plane(ALPHA_PLANE).row(y), src.plane(ALPHA_PLANE).row(y), w);
        GuardedImage viaQV10(format(QV_FORMAT_Y216, w, 3), {}), viaWords(format(QV_FORMAT_Y216, w, 3), {});
        viaQV10.fill_random(rng);
        // A blend reads its buffer, so both paths must start from the same random words; a pixel
        // of Y216 is 4 bytes.
        for (uint32_t y = 0; y < 3; ++y)
            std::memcpy(viaWords.plane(0).row(y), viaQV10.plane(0).row(y), 4 * size_t{w});
        qv_blend_qv10_to_y216_by_plane_16u_namespace::impl::table[0].pFunction(viaQV10.image(), src.image());
        qv_blend_y21x_to_y216_by_plane_16u_namespace::impl::table[0].pFunction(viaWords.image(), words.image());
        for (uint32_t y = 0; y < 3; ++y)
            ASSERT_EQ(std::memcmp(viaQV10.plane(0).row(y), viaWords.plane(0).row(y), 4 * size_t{w}), 0)
                << "width " << w << " row " << y;
        EXPECT_EQ(viaQV10.damage(), "") << "width " << w;
    }
}

// ---- worked cases, through every row -------------------------------------------

// A 64-pixel buffer whose every pair holds the same samples, so the main,
// 16-byte and pair steps all meet them.
struct Filled8 {
    // One value for the whole image also makes the byte order irrelevant: whichever pair of
    // formats is used, each byte of the result has the same expected value.
    GuardedImage buf, img;
    Filled8(eColorFormat b, eColorFormat s, uint8_t d, uint8_t v, bool alpha = false, uint8_t a = 0)
        : buf(format(b, 64, 2), {}), img(format(s, 64, 2), {}, alpha)
    {
        buf.fill(d);
        img.fill(v);
        if (alpha)
            img.plane(ALPHA_PLANE).fill(a);
    }
};

template <class Impl, class... A>
void expect_every_row_byte(const char* what, eColorFormat b, eColorFormat s, uint8_t d, uint8_t v, int want, A... alpha)
{
    // Each row gets fresh images because it overwrites its buffer. The trailing pack carries the
    // region alpha after the two images.
    for (auto row : runnable_rows<Impl>()) {
        Filled8 f(b, s, d, v);
        row(f.buf.image(), f.img.image(), alpha...);
        for (size_t y = 0; y < 2; ++y)
            for (size_t x = 0; x < 128; ++x)
                ASSERT_EQ(f.buf.plane(0).row(y)[x], want) << what << " at " << x;
    }
}

TEST(MixingBufferRows, WorkedCasesOfTheEightBitBuffers)
{
    using add = qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl;
    expect_every_row_byte<add>("16 and 235 at 127", QV_FORMAT_UYVY, QV_FORMAT_YVYU, 16, 235, 126, 127u);
    // These four sit at rounding edges. 100 and 228 sum to 228 + 100 * 255 + 128 = 25856, exactly
    // 101 * 256, while 227 falls one short and stays at 100. Going down, 228 and 100 give 58368,
    // exactly 228 * 256, and 229 gives 58623, still 228.
    expect_every_row_byte<add>("100 and 228 at 0", QV_FORMAT_YUY2, QV_FORMAT_UYVY, 100, 228, 101, 0u);
    expect_every_row_byte<add>("100 and 227 at 0", QV_FORMAT_YUY2, QV_FORMAT_YUY2, 100, 227, 100, 0u);
    expect_every_row_byte<add>("229 and 100 at 0", QV_FORMAT_UYVY, QV_FORMAT_YUY2, 229, 100, 228, 0u);
    expect_every_row_byte<add>("228 and 100 at 0", QV_FORMAT_UYVY, QV_FORMAT_UYVY, 228, 100, 228, 0u);
    // At 255 the image weight is 256 and the buffer weight 0, so the buffer's 3 leaves no trace.
    expect_every_row_byte<add>("the image at 255", QV_FORMAT_UYVY, QV_FORMAT_UYVY, 3, 200, 200, 255u);
    // Alpha planes: 1 with 255 over 0 gives 2; 128 with 235 over 16 gives 126.
    using blend = qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl;
    // Each entry is alpha, buffer value, image value, result. The second is (235 * 129 + 16 * 127
    // + 128) >> 8 = 32475 >> 8 = 126.
    for (auto [a, d, s, want] : {std::array<int, 4>{1, 0, 255, 2}, {128, 16, 235, 126}, {0, 77, 200, 77}, {255, 9, 200, 200}})
        for (auto row : runnable_rows<blend>()) {
            Filled8 f(QV_FORMAT_YUY2, QV_FORMAT_YVYU, static_cast<uint8_t>(d), static_cast<uint8_t>(s), true,
                      static_cast<uint8_t>(a));
            row(f.buf.image(), f.img.image());
            // The second row of the image is the one looked at, so the step from row to row has to
            // be right too.
            for (size_t x = 0; x < 128; ++x)
                ASSERT_EQ(f.buf.plane(0).row(1)[x], want) << "alpha " << a;
        }
}

TEST(MixingBufferRows, MovesAtRegionAlphaZeroAndAboveTheRange)
{
    using move = qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl;
    // UYVY source of luma L and chroma C into a UYVY buffer.
    struct Case {
        uint32_t r;
        uint8_t luma, chroma, wantLuma, wantChroma;
    };
    // Above 255 the result runs past the image and is clamped. At 511, luma 100 gives 16 + ((512 *
    // 84 + 128) >> 8) = 184 and 235 would give 454. At 32767, one step above black adds 128, so 17
    // gives 144, and chroma 127, one step below, lands on 0.
    const Case cases[] = {
        {0, 144, 200, 17, 128}, // luma 17 from 144 up
        {0, 143, 255, 16, 128},
        {128, 235, 128, 126, 128},
        {511, 235, 128, 255, 128}, // clamped
        {511, 100, 128, 184, 128},
        {32767, 17, 127, 144, 0},
    };
    for (const Case& c : cases)
        for (auto row : runnable_rows<move>()) {
            GuardedImage buf(format(QV_FORMAT_UYVY, 64, 1), {}), img(format(QV_FORMAT_UYVY, 64, 1), {});
            // A filler far from black, so that a row mixing in the old buffer would miss the
            // expected values.
            buf.fill(0x5A);
            // In UYVY the even bytes are chroma and the odd ones luma.
            for (size_t x = 0; x < 128; ++x)
                img.plane(0).row(0)[x] = x % 2 ? c.luma : c.chroma;
            row(buf.image(), img.image(), c.r);
            for (size_t x = 0; x < 128; ++x)
                ASSERT_EQ(buf.plane(0).row(0)[x], x % 2 ? c.wantLuma : c.wantChroma) << "r " << c.r << " at " << x;
        }
    // Into Y216 at 0: luma 4080 + Y, chroma 32640 + C; from words (Y >> 8) + 4080.
    for (auto row : runnable_rows<qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl>()) {
        GuardedImage buf(format(QV_FORMAT_Y216, 64, 1), {}), img(format(QV_FORMAT_YUY2, 64, 1), {});
        for (size_t x = 0; x < 128; ++x)
            img.plane(0).row(0)[x] = static_cast<uint8_t>(x % 2 ? 200 : 235); // YUY2: even bytes luma
        row(buf.image(), img.image(), 0);
        for (size_t i = 0; i < 128; ++i)
            ASSERT_EQ(word_at(buf.plane(0).row(0), i), i % 2 ? 32640 + 200 : 4080 + 235);
        // Run over the previous result on purpose, since a move depends on the image and the alpha
        // alone. A word buffer keeps the whole sum, so no rounding 128 is added and nothing is
        // shifted out.
        row(buf.image(), img.image(), 128);
        ASSERT_EQ(word_at(buf.plane(0).row(0), 0), 32347); // 235 * 129 + 16 * 127
    }
    for (auto row : runnable_rows<qv_move_y21x_to_y216_buffer_16u_namespace::impl>()) {
        GuardedImage buf(format(QV_FORMAT_Y216, 64, 1), {}), img(format(QV_FORMAT_Y210, 64, 1), {});
        // The low byte 0x40 of the chroma word is there to be lost: at alpha 0 the image term is
        // 0x8040 >> 8 = 128, giving 32768.
        for (size_t i = 0; i < 128; ++i)
            put_word(img.plane(0).row(0), i, i % 2 ? 0x8040 : 0xEB00);
        row(buf.image(), img.image(), 0);
        for (size_t i = 0; i < 128; ++i)
            ASSERT_EQ(word_at(buf.plane(0).row(0), i), i % 2 ? (0x8040 >> 8) + 32640 : (0xEB00 >> 8) + 4080);
    }
}

TEST(MixingBufferRows, Y216WorkedCases)
{
    // Buffer 4096 with 235 (8-bit), 60160 (16-bit) or 940 (QV10) at 127 gives
    // 32128; 235 at 0 gives 4315; alpha 128 with 235 over 4096 gives 32347.
    auto y216 = [](uint16_t v) {
        // Makes a new buffer on each call, since a row overwrites the one it is given and the next
        // case needs the starting value back.
        auto g = std::make_unique<GuardedImage>(format(QV_FORMAT_Y216, 64, 1), qvts::PlaneLayout{});
        for (size_t i = 0; i < 128; ++i)
            put_word(g->plane(0).row(0), i, v);
        return g;
    };
    auto all = [](const GuardedImage& g, uint16_t want) {
        for (size_t i = 0; i < 128; ++i)
            if (word_at(g.plane(0).row(0), i) != want)
                return false;
        return true;
    };
    // The byte image carries an alpha plane for the blend at the end; the adds before it take
    // their weight from the region alpha.
    GuardedImage bytes(format(QV_FORMAT_UYVY, 64, 1), {}, true), words(format(QV_FORMAT_Y210, 64, 1), {});
    bytes.fill(235);
    // 60160 is 235 << 8, the word that stands for the byte 235, so both depths must reach the same
    // result.
    for (size_t i = 0; i < 128; ++i)
        put_word(words.plane(0).row(0), i, 60160);
    // QV10 groups of 940 in every field.
    GuardedImage qv10(format(QV_FORMAT_QV10, 64, 1), {});
    // A group is four 10-bit fields in 5 bytes, low byte first, for two pixels. With the fields
    // equal their order does not matter here; 940 << 6 is 60160, the word used above.
    for (size_t p = 0; p < 32; ++p) {
        const uint64_t g = uint64_t{940} | uint64_t{940} << 10 | uint64_t{940} << 20 | uint64_t{940} << 30;
        for (int k = 0; k < 5; ++k)
            qv10.plane(0).row(0)[5 * p + k] = static_cast<uint8_t>(g >> (8 * k));
    }
    for (auto row : runnable_rows<qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl>()) {
        auto b = y216(4096);
        row(b->image(), bytes.image(), 127);
        // 235 * 128 = 30080 from the image and 4096 * 128 / 256 = 2048 from the buffer. At alpha 0
        // below it is 235 + 4080 = 4315.
        EXPECT_TRUE(all(*b, 32128));
        b = y216(4096);
        row(b->image(), bytes.image(), 0);
        EXPECT_TRUE(all(*b, 4315));
    }
    for (auto row : runnable_rows<qv_add_y21x_to_y216_buffer_16u_namespace::impl>()) {
        auto b = y216(4096);
        row(b->image(), words.image(), 127);
        EXPECT_TRUE(all(*b, 32128));
    }
    auto b = y216(4096);
    qv_add_qv10_to_y216_buffer_16u_namespace::impl::table[0].pFunction(b->image(), qv10.image(), 127);
    EXPECT_TRUE(all(*b, 32128));
    bytes.plane(ALPHA_PLANE).fill(128);
    b = y216(4096);
    // This goes through the wrapper, so its status and the row it picks are checked together: 235
    // * 129 + 4096 * 127 / 256 = 30315 + 2032.
    ASSERT_EQ(QuovantSoftware::qvBlendXYZYToY216ByPlane_8u16u(b->image(), bytes.image()), QV_STATUS_OK);
    EXPECT_TRUE(all(*b, 32347));
}

// 00 02 01 20 EB holds Cb 512, Y0 64, Cr 512, Y1 940; 00 02 F1 3F EB gives
// the Y210 words 0x1000, 0x8000, 0xEB00, 0xFFC0.
TEST(MixingBufferRows, QV10GroupsUnpackAsWritten)
{
    struct Case {
        uint8_t group[5];
        uint16_t words[4]; // Y0, U, Y1, V
    };
    // Read as a 40-bit number, low byte first, a group holds Cb in bits 0 to 9, then Y0, Cr and
    // Y1; each field is shifted left by 6 into its word. In the second case Cr is 1023, so V
    // becomes 0xFFC0 and a field cut at a byte border would show.
    const Case cases[] = {{{0x00, 0x02, 0x01, 0x20, 0xEB}, {4096, 32768, 60160, 32768}},
                          {{0x00, 0x02, 0xF1, 0x3F, 0xEB}, {0x1000, 0x8000, 0xEB00, 0xFFC0}}};
    for (const Case& c : cases) {
        // 40 pixels are 20 groups, 100 bytes.
        GuardedImage src(format(QV_FORMAT_QV10, 40, 1), {});
        for (size_t p = 0; p < 20; ++p)
            std::memcpy(src.plane(0).row(0) + 5 * p, c.group, 5);
        auto check = [&](const GuardedImage& dst, const char* what) {
            for (size_t i = 0; i < 80; ++i)
                ASSERT_EQ(word_at(dst.plane(0).row(0), i), c.words[i % 4]) << what << " word " << i;
        };
        for (auto row : runnable_rows<qv_convert_qv10_to_y21x_16u_namespace::impl>()) {
            GuardedImage dst(format(QV_FORMAT_Y210, 40, 1), {});
            row(dst.image(), src.image());
            check(dst, "conversion row");
        }
        GuardedImage dst(format(QV_FORMAT_Y216, 40, 1), {});
        // At 255 the image has the full weight and black none, so a move has to give the same
        // words as the plain conversion; the add below does likewise with its buffer.
        ASSERT_EQ(QuovantSoftware::qvMoveQV10ToY216Buffer_16u(dst.image(), src.image(), 255), QV_STATUS_OK);
        check(dst, "move at 255");
        dst.fill(0);
        // The front end finds the QV10 path from the two formats, although its name speaks of XYZY
        // on both sides.
        ASSERT_EQ(qvMoveXYZYToXYZYBuffer(dst.image(), src.image(), 300), QV_STATUS_OK);
        check(dst, "move above 255");
        dst.fill(0);
        ASSERT_EQ(QuovantSoftware::qvAddQV10ToY216Buffer_16u(dst.image(), src.image(), 255), QV_STATUS_OK);
        check(dst, "add at 255");
    }
    // A group covers two pixels, so a width of 3 has no whole number of groups. The call must
    // refuse it before writing, which the untouched first byte shows.
    GuardedImage odd(format(QV_FORMAT_QV10, 3, 1), {}), out(format(QV_FORMAT_Y216, 3, 1), {});
    out.fill(0x11);
    EXPECT_EQ(QuovantSoftware::qvConvertQV10ToY21X_16u(out.image(), odd.image()), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(out.plane(0).row(0)[0], 0x11);
}

// ---- front end and wrappers ---------------------------------------------------

template <class Impl>
struct Swapped {
    // Installs f as the family's function and keeps the former one. The destructor puts it back
    // even when an ASSERT returns early or an exception passes, so later tests do not run with the
    // substitute.
    typename Impl::function_t saved;
    explicit Swapped(typename Impl::function_t f) : saved(Impl::p.exchange(f)) {}
    ~Swapped() { Impl::p.store(saved); }
};
void throwing(const IMAGE*, const IMAGE*, uint32_t) { throw std::runtime_error("kernel"); }
// A global, because a plain function pointer has no object in which to count. It has to be reset
// before use.
int g_calls = 0;
void recording(const IMAGE*, const IMAGE*, uint32_t) { ++g_calls; }

TEST(MixingBufferFrontEnd, StatusesInOrderWithNothingWritten)
{
    struct Case {
        const char* what;
        eColorFormat buffer, source;
        uint32_t bufferWidth, sourceWidth, bufferHeight, sourceHeight;
        bool nullBuffer, nullSource;
        eQvStatus want;
    };
    // Several cases are wrong in two ways at once, and the status shows which check comes first:
    // null pointers, the buffer's format, the sizes, the pairing of formats, then the even width.
    // A YVYU buffer with widths 4 and 6, for example, is a bad format and not a bad size.
    const Case cases[] = {
        {"null buffer before its format", QV_FORMAT_YVYU, QV_FORMAT_UYVY, 4, 4, 2, 2, true, false, QV_ERROR_NULL_POINTER},
        {"null source", QV_FORMAT_UYVY, QV_FORMAT_UYVY, 4, 4, 2, 2, false, true, QV_ERROR_NULL_POINTER},
        {"YVYU buffer before sizes", QV_FORMAT_YVYU, QV_FORMAT_UYVY, 4, 6, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"Y210 buffer", QV_FORMAT_Y210, QV_FORMAT_Y216, 4, 4, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"BGRA buffer", QV_FORMAT_BGRA, QV_FORMAT_UYVY, 4, 4, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"widths before the pairing", QV_FORMAT_UYVY, QV_FORMAT_Y216, 4, 6, 2, 2, false, false, QV_ERROR_BAD_SIZE},
        {"heights", QV_FORMAT_Y216, QV_FORMAT_UYVY, 4, 4, 2, 3, false, false, QV_ERROR_BAD_SIZE},
        {"Y216 source into UYVY", QV_FORMAT_UYVY, QV_FORMAT_Y216, 4, 4, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"QV10 source into YUY2 before the width", QV_FORMAT_YUY2, QV_FORMAT_QV10, 3, 3, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"BGRA source into Y216", QV_FORMAT_Y216, QV_FORMAT_BGRA, 4, 4, 2, 2, false, false, QV_ERROR_BAD_FORMAT},
        {"odd width", QV_FORMAT_UYVY, QV_FORMAT_YVYU, 5, 5, 2, 2, false, false, QV_ERROR_BAD_SIZE_ALIGN},
        {"odd width, 16-bit", QV_FORMAT_Y216, QV_FORMAT_Y210, 3, 3, 1, 1, false, false, QV_ERROR_BAD_SIZE_ALIGN},
        {"height 0", QV_FORMAT_Y216, QV_FORMAT_QV10, 4, 4, 0, 0, false, false, QV_STATUS_OK},
    };
    for (const Case& c : cases) {
        // The images are allocated with at least one row and the height is set in the header
        // afterwards, so the height 0 case still has a row in which a stray write can be seen.
        GuardedImage buf(format(c.buffer, c.bufferWidth, std::max(c.bufferHeight, 1u)), {}),
            src(format(c.source, c.sourceWidth, std::max(c.sourceHeight, 1u)), {});
        buf.image()->format.dimension.height = c.bufferHeight;
        src.image()->format.dimension.height = c.sourceHeight;
        // Buffer and source get different fillers, so a copied source byte cannot pass for an
        // untouched one.
        buf.fill(0xA5);
        src.fill(0x3C);
        EXPECT_EQ(qvMoveXYZYToXYZYBuffer(c.nullBuffer ? nullptr : buf.image(), c.nullSource ? nullptr : src.image(), 100),
                  c.want)
            << c.what;
        for (size_t i = 0; i < buf.plane(0).width(); ++i)
            ASSERT_EQ(buf.plane(0).row(0)[i], 0xA5) << c.what;
        EXPECT_EQ(buf.damage(), "") << c.what;
    }
    // Width 0 writes nothing either.
    GuardedImage buf(format(QV_FORMAT_UYVY, 2, 1), {}), src(format(QV_FORMAT_UYVY, 2, 1), {});
    buf.fill(0xA5);
    // The same approach for width 0: the memory for two pixels exists, and the header alone says
    // there are none.
    buf.image()->format.dimension.width = 0;
    src.image()->format.dimension.width = 0;
    EXPECT_EQ(qvMoveXYZYToXYZYBuffer(buf.image(), src.image(), 7), QV_STATUS_OK);
    EXPECT_EQ(buf.plane(0).row(0)[0], 0xA5);
}

TEST(MixingBufferFrontEnd, AnExceptionBelowTheGuardIsMinusSix)
{
    GuardedImage buf(format(QV_FORMAT_Y216, 4, 1), {}), src(format(QV_FORMAT_YUY2, 4, 1), {});
    // The substitute must belong to the family that the formats below select, 8-bit packed into
    // Y216, or the throwing function would not be reached.
    Swapped<qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl> x(&throwing);
    EXPECT_EQ(qvMoveXYZYToXYZYBuffer(buf.image(), src.image(), 9), QV_ERROR_EXCEPTION_OCCURED);
}

// Above 254 the 16-bit sources never reach their families: Y21X is copied
// word for word, QV10 converted; at 254 the family runs.
TEST(MixingBufferWrappers, SixteenBitSourcesAtTheTopCopyOrConvert)
{
    using namespace QuovantSoftware;
    GuardedImage buf(format(QV_FORMAT_Y216, 8, 2), {}), y210(format(QV_FORMAT_Y210, 8, 2), {}),
        qv10(format(QV_FORMAT_QV10, 8, 2), {});
    std::mt19937_64 rng(5);
    y210.fill_random(rng);
    qv10.fill_random(rng);
    using Call = eQvStatus (*)(const IMAGE*, const IMAGE*, uint32_t);
    struct Case {
        Call call;
        IMAGE* source;
        void (*swap)(bool);
    };
    {
        // Each family gets a recorder that counts and writes nothing, so a result seen in the
        // buffer can only come from the copy or the conversion. The block's end restores the four
        // functions.
        Swapped<qv_add_y21x_to_y216_buffer_16u_namespace::impl> a(&recording);
        Swapped<qv_move_y21x_to_y216_buffer_16u_namespace::impl> m(&recording);
        Swapped<qv_add_qv10_to_y216_buffer_16u_namespace::impl> aq(&recording);
        Swapped<qv_move_qv10_to_y216_buffer_16u_namespace::impl> mq(&recording);
        g_calls = 0;
        // 255 is the first value past the family's range, and 70000 does not fit 16 bits, so an
        // alpha cut to a smaller type would fall back to a different value.
        for (uint32_t r : {255u, 256u, 70000u}) {
            for (Call c : {&qvAddY21XToY216Buffer_16u, &qvMoveY21XToY216Buffer_16u}) {
                // Cleared before each call so that the result of the previous wrapper cannot stand
                // in for this one's.
                buf.fill(0);
                ASSERT_EQ(c(buf.image(), y210.image(), r), QV_STATUS_OK);
                EXPECT_TRUE(buf.same_pixels(y210)) << "r " << r;
            }
            for (Call c : {&qvAddQV10ToY216Buffer_16u, &qvMoveQV10ToY216Buffer_16u}) {
                GuardedImage converted(format(QV_FORMAT_Y216, 8, 2), {});
                // The expected image comes from the conversion wrapper itself, whose words
                // QV10GroupsUnpackAsWritten checks.
                ASSERT_EQ(qvConvertQV10ToY21X_16u(converted.image(), qv10.image()), QV_STATUS_OK);
                buf.fill(0);
                ASSERT_EQ(c(buf.image(), qv10.image(), r), QV_STATUS_OK);
                EXPECT_TRUE(buf.same_pixels(converted)) << "r " << r;
            }
        }
        // Twelve calls have been made by now, four wrappers at three alphas, and none may have
        // reached a recorder.
        EXPECT_EQ(g_calls, 0);
        // 254 is the last alpha the families take. Each of the four wrappers must call its family
        // once, which brings the count from 0 to 4; the buffer's content has no meaning here.
        for (Call c : {&qvAddY21XToY216Buffer_16u, &qvMoveY21XToY216Buffer_16u})
            c(buf.image(), y210.image(), 254);
        for (Call c : {&qvAddQV10ToY216Buffer_16u, &qvMoveQV10ToY216Buffer_16u})
            c(buf.image(), qv10.image(), 254);
        EXPECT_EQ(g_calls, 4);
    }
}

} // namespace

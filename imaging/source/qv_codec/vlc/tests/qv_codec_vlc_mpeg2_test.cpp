// MPEG-2 DC differentials: the dct_dc_size codes as the standard's tables
// print them, a bit-list writer of our own here, round trips over every
// size, the bounded reader, and the stream functions' known cases.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_test_util.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace qv_codec_test;

// dct_dc_size codes 0..11, as printed.
const char* const kLuma[12] = {"100",     "00",       "01",        "101",       "110",       "1110",
                               "11110",   "111110",   "1111110",   "11111110",  "111111110", "111111111"};
// Indexed by size like the luma table. Sizes 10 and 11 have codes of equal length here, ten bits,
// told apart by the last bit alone.
const char* const kChroma[12] = {"00",       "01",        "10",         "110",        "1110",      "11110",
                                 "111110",   "1111110",   "11111110",   "111111110",  "1111111110", "1111111111"};

// Appends the size code, then as many value bits as the size says. A negative value is stored as
// diff + 2^s - 1, so its top bit is 0 where a positive one has 1. For luma -5, m is 5 and s is 3,
// giving "101" and then -5 + 7 = 2 as "010". The magnitude must stay within 2047, because 2048
// would need size 12 and the tables end at 11.
void put_dc(Bits& bits, bool luma, int diff)
{
    const int m = diff < 0 ? -diff : diff;
    int s = 0;
    while ((m >> s) != 0)
        ++s;
    for (const char* c = (luma ? kLuma : kChroma)[s]; *c; ++c)
        bits.v.push_back(*c == '1');
    // Size 0 is complete with its code alone; no value bits follow.
    if (s)
        bits.put(diff > 0 ? m : diff + (1 << s) - 1, s);
}

// Differentials over every size, both signs.
std::vector<int> differentials(std::mt19937_64& rng, size_t n)
{
    std::vector<int> d(n);
    for (auto& v : d) {
        // Drawing the size first makes small differentials as frequent as large ones. Size 3 gives
        // 4 to 7 and size 11 gives 1024 to 2047; size 0 is split off because it would shift by -1.
        const int s = static_cast<int>(rng() % 12);
        v = s == 0 ? 0 : static_cast<int>((1u << (s - 1)) + rng() % (1u << (s - 1)));
        if (rng() % 2)
            v = -v;
    }
    return d;
}

// Writes random differentials with put_dc and checks that the decoder adds each one to the right
// predictor. Luma and chroma are interleaved in one stream, so a wrong code length shifts
// everything after it.
TEST(Mpeg2Dc, DecodesTheStandardCodes)
{
    auto& rng = qvts::test_rng();
    for (int rep = 0; rep < 50; ++rep) {
        const auto d = differentials(rng, 1 + rng() % 60);
        Bits bits;
        for (size_t i = 0; i < d.size(); ++i)
            put_dc(bits, i % 3 == 0, d[i]);
        const auto bytes = bits.bytes();
        // Ending at the guard page: the reader takes nothing past the end.
        qvts::GuardedBuffer buf(bytes.size() + 4);
        uint8_t* p = buf.place(bytes.size(), qvts::kEndAtGuard);
        std::memcpy(p, bytes.data(), bytes.size());
        QV_DECODE_VLC_CONTEXT ctx;
        qvInitVLCDecoding_MPEG2(&ctx, p, bytes.size());
        // Indexed by the luma flag: chroma starts at 128 and luma at -5. The unequal starts show
        // up a decoder that mixes them or ignores the incoming predictor.
        int32_t pred[2] = {128, -5};
        for (size_t i = 0; i < d.size(); ++i) {
            const bool luma = i % 3 == 0;
            int16_t v = 0;
            const int32_t before = pred[luma];
            (luma ? qvDecodeVLCLumaDCValue_MPEG2_16s : qvDecodeVLCChromaDCValue_MPEG2_16s)(&v, &pred[luma], &ctx);
            // The running sum can outgrow 16 bits, so the predictor is compared in full and the
            // output value after narrowing.
            ASSERT_EQ(pred[luma], before + d[i]) << "value " << i;
            ASSERT_EQ(v, static_cast<int16_t>(pred[luma]));
        }
    }
}

TEST(Mpeg2Dc, EncodesTheStandardCodes)
{
    auto& rng = qvts::test_rng();
    for (int rep = 0; rep < 50; ++rep) {
        const auto d = differentials(rng, 1 + rng() % 60);
        Bits want;
        // The longest code is chroma size 11, 10 + 11 = 21 bits, so three bytes per value are
        // enough; the 16 extra leave room for the flush.
        std::vector<uint8_t> out(d.size() * 3 + 16, 0xEE);
        QV_ENCODE_VLC_CONTEXT ctx;
        qvInitVLCEncoding_MPEG2(&ctx, out.data());
        int32_t pred[2] = {0, 0};
        for (size_t i = 0; i < d.size(); ++i) {
            const bool luma = i % 2 == 0;
            put_dc(want, luma, d[i]);
            // The encoder is given a sample, not a differential, and must derive the difference
            // from the predictor itself.
            const int16_t v = static_cast<int16_t>(pred[luma] + d[i]);
            (luma ? qvEncodeVLCLumaDCValue_MPEG2_16s : qvEncodeVLCChromaDCValue_MPEG2_16s)(&ctx, &pred[luma], &v);
            ASSERT_EQ(pred[luma], v);
        }
        // Pending bits reach the buffer only here, so the comparison has to come after it.
        // Alignment bytes the flush adds beyond the expected length are not compared.
        qvFlushVLCEncoding_MPEG2(&ctx);
        const auto bytes = want.bytes();
        ASSERT_EQ(std::vector<uint8_t>(out.data(), out.data() + bytes.size()), bytes);
    }
}

TEST(Mpeg2Dc, KnownCodes)
{
    struct Case {
        bool luma;
        const char* bits;
        int diff;
    };
    // "000" is luma size 1 ("00") with value bit 0, hence 0 - 1 = -1. The last two cases are the
    // extremes of size 11: all value bits set for 2047, all clear for -2047.
    const Case cases[] = {{true, "100", 0},           {false, "00", 0},
                          {true, "000", -1},          {true, "001", 1},
                          {true, "111111111" "11111111111", 2047},
                          {false, "1111111111" "00000000000", -2047}};
    for (const auto& c : cases) {
        Bits b;
        for (const char* q = c.bits; *q; ++q)
            b.v.push_back(*q == '1');
        // A marker behind the code: reading it back intact shows that the decoder consumed exactly
        // the code's bits.
        b.put(0b1010, 4);
        const auto bytes = b.bytes();
        QV_DECODE_VLC_CONTEXT ctx;
        qvInitVLCDecoding_MPEG2(&ctx, bytes.data(), bytes.size());
        int32_t pred = 100;
        int16_t v = 0;
        (c.luma ? qvDecodeVLCLumaDCValue_MPEG2_16s : qvDecodeVLCChromaDCValue_MPEG2_16s)(&v, &pred, &ctx);
        EXPECT_EQ(pred, 100 + c.diff) << c.bits;
        QuovantSoftware::codec::vlc::mpeg2_check_bits_available(&ctx, 4);
        EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 4), 0b1010u) << c.bits;
    }
}

TEST(Mpeg2Stream, StartAndFlush)
{
    // The alignment fixes each address modulo 4, on which the expected counts below depend.
    alignas(16) uint8_t s[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
    QV_DECODE_VLC_CONTEXT ctx;
    // Starting at 1 modulo 4, the reader takes three bytes to reach a 4-byte boundary: 24 bits.
    // With a size of 2 below, the end comes first and it stops at 16.
    qvInitVLCDecoding_MPEG2(&ctx, s + 1, 8);
    EXPECT_EQ(ctx.numBits, 24u);
    EXPECT_EQ(ctx.pbSource, s + 4);
    EXPECT_EQ(ctx.readyBits, 0x223344u);
    qvInitVLCDecoding_MPEG2(&ctx, s + 1, 2);
    EXPECT_EQ(ctx.numBits, 16u);
    EXPECT_EQ(ctx.pbSource, s + 3);
    EXPECT_EQ(ctx.pbSourceEnd, s + 3);
    // Past the end: zero bits, nothing read.
    QuovantSoftware::codec::vlc::mpeg2_check_bits_available(&ctx, 24);
    EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 32), 0x22330000u);
    // A null source or a zero size must leave the context as it was, so it is compared with this
    // copy.
    const QV_DECODE_VLC_CONTEXT kept = ctx;
    qvInitVLCDecoding_MPEG2(&ctx, nullptr, 8);
    qvInitVLCDecoding_MPEG2(&ctx, s, 0);
    EXPECT_EQ(0, std::memcmp(&kept, &ctx, sizeof ctx));

    alignas(16) uint8_t out[16];
    std::memset(out, 0xEE, sizeof out);
    QV_ENCODE_VLC_CONTEXT e;
    qvInitVLCEncoding_MPEG2(&e, out + 2);
    // The encoder fills from the top bit and numBits counts the free ones: 64 - 8 = 56.
    e.readyBits = 0xAB00000000000000ull; // 8 pending bits
    e.numBits = 56;
    qvFlushVLCEncoding_MPEG2(&e); // ends at 3 modulo 4: one zero byte
    EXPECT_EQ(e.pbDestination, out + 4);
    EXPECT_EQ(out[2], 0xAB);
    EXPECT_EQ(out[3], 0);
    qvInitVLCEncoding_MPEG2(&e, out + 1);
    qvFlushVLCEncoding_MPEG2(&e); // at 1 modulo 4: one byte, then 2 modulo 4
    EXPECT_EQ(e.pbDestination, out + 2);
}

} // namespace

// The DV block encoders: the code tables against the standard's code list
// (the data file, read at test time), the weights against the decoder's
// inverse weights, block sizes against the bits the writer emits, and
// segments written here and read back by the segment decoders.
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_encode_tables.h"
#include "qv_dv/qv_dv_quant_tables.h"
#include "qv_dv/qv_dv_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace QuovantSoftware;

// (run, amp) -> bits without the sign; amp 0 rows keyed by the zeros they cover.
std::map<std::pair<int, int>, std::string> code_list()
{
    std::ifstream f(QV_DV_AC_VLC_TSV);
    std::map<std::pair<int, int>, std::string> out;
    std::string line;
    // The first line holds the column names.
    std::getline(f, line);
    while (std::getline(f, line)) {
        std::istringstream is(line);
        std::string run, amp, length, bits;
        is >> run >> amp >> length >> bits;
        // The end of block row has no run and amplitude to key it by. Its code, 0110, is checked
        // through the written blocks instead.
        if (run == "EOB")
            continue;
        const int a = amp == "-" ? 0 : std::stoi(amp);
        // In an amp 0 row the coefficient itself is one more zero: run 5 with amp 0 covers six
        // zeros and is stored under {6, 0}.
        out[{std::stoi(run) + (a == 0 ? 1 : 0), a}] = bits;
    }
    return out;
}

std::string bits_of(uint32_t code, uint32_t length)
{
    std::string s;
    // Most significant bit first and with leading zeros kept: code 5 of length 4 becomes 0101.
    for (int i = static_cast<int>(length) - 1; i >= 0; --i)
        s += ((code >> i) & 1) ? '1' : '0';
    return s;
}

TEST(DvEncodeTables, CodesAreTheCodeList)
{
    const auto list = code_list();
    // A missing or shortened data file ends the test here; otherwise the loop below would pass
    // over an empty list.
    ASSERT_EQ(list.size(), 144u);
    size_t seen = 0;
    for (const auto& [key, bits] : list) {
        const auto [run, amp] = key;
        if (amp == 0) {
            ASSERT_GE(run, 1);
            ASSERT_LE(run, 62);
            EXPECT_EQ(bits_of(DVRunCodes[run].code, DVRunCodes[run].length), bits) << "zero run " << run;
        } else {
            // These bounds are asserted before the lookup because run and amp come from the file
            // and index the table directly.
            ASSERT_LT(run, 16);
            ASSERT_LE(amp, 22);
            // The sign bit is counted and written 0.
            EXPECT_EQ(bits_of(DVRunAmpCodes[amp][run].code, DVRunAmpCodes[amp][run].length), bits + "0")
                << "run " << run << " amp " << amp;
        }
        ++seen;
    }
    EXPECT_EQ(seen, 144u);
    EXPECT_EQ(DVRunCodes[0].length, 0);
    // The largest amplitude that has a code of its own after 0 to 14 zeros. From run 15 on there
    // is none, and the writer needs a zero run code first.
    constexpr uint8_t kMaxAmp[15] = {22, 17, 11, 7, 5, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1};
    for (int r = 0; r < 64; ++r) {
        EXPECT_EQ(DVMaxAmp[r], r < 15 ? kMaxAmp[r] : 0) << r;
        // Every amplitude up to the maximum must be in the list and the next one must not, so one
        // comparison with DVMaxAmp is enough to choose between a single code and the longer forms.
        for (int m = 1; m <= DVMaxAmp[r]; ++m)
            EXPECT_TRUE(list.count({r, m})) << "run " << r << " amp " << m;
        if (r < 16) {
            EXPECT_FALSE(list.count({r, DVMaxAmp[r] + 1})) << "run " << r;
        }
    }
}

TEST(DvEncodeTables, WeightsInvertTheDecodersWeights)
{
    // W x 4 x inverse weight / 2^15 is one within the rounding of both.
    for (int mo = 0; mo < 2; ++mo) {
        EXPECT_EQ(DVWeightingTable[mo][0], 8192);
        for (int p = 1; p < 64; ++p) {
            // Each table entry is divided by 32768 once: a weight of 8192 pairs with an inverse
            // weight of 32768, as 8192 x 4 x 32768 / 2^30 = 1.
            const double product = DVWeightingTable[mo][p] * 4.0 * DVInvWeightTable[mo][p] / 32768.0 / 32768.0;
            EXPECT_NEAR(product, 1.0, 0.002) << "mode " << mo << " position " << p;
        }
    }
    // 2-4-8: the difference part's DC weighs 1/2, its other entries those of
    // the sum part.
    EXPECT_EQ(DVWeightingTable[1][32], 16384);
    for (int p = 33; p < 64; ++p)
        EXPECT_EQ(DVWeightingTable[1][p], DVWeightingTable[1][p - 32]);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(DV100WeightTable[t][0], 512);
        // The weight is 65536 over the inverse weight, and half the divisor is added to round to
        // nearest: an inverse of 128 gives 512.
        for (int p = 1; p < 64; ++p)
            EXPECT_EQ(DV100WeightTable[t][p], (65536 + DV100InvWeightingTable[t][p] / 2) / DV100InvWeightingTable[t][p]);
    }
}

// One block written alone into an unbounded area: its bits as a string.
std::string block_bits(const int16_t* block, uint32_t numLevels, uint32_t mo, uint32_t cls,
                       eDVEncodeStatus* status = nullptr, int areaBits = 4096)
{
    std::vector<uint8_t> buf(1024, 0);
    // The ready word starts empty, with all 32 of its bits free.
    DV_STREAM_ENC_CONTEXT s{buf.data(), 0, 32, 0, static_cast<int16_t>(areaBits)};
    DV_BLOCK_ENC_CONTEXT b{block, static_cast<uint8_t>(numLevels), static_cast<uint8_t>(mo), static_cast<uint8_t>(cls), 0};
    const eDVEncodeStatus st = qv_encode_block_vlc_dv_16s_reference(&s, &b);
    if (status)
        *status = st;
    // The count left in the context means room when the block fitted, but overflow when the area
    // was full. A 112-bit block in a 96-bit area leaves 16, so 96 + 16 = 112 bits were written.
    const int used = areaBits - (st == DV_ENCODE_STREAM_FULL ? -s.numAvailableBits : s.numAvailableBits);
    // While there is room, the last bits are still in the ready word and would be missing from buf
    // without this store.
    if (st == DV_ENCODE_STREAM_NOT_FULL)
        qvStoreReadyBits_DV(&s);
    std::string out;
    for (int i = 0; i < used; ++i)
        out += ((buf[i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
    return out;
}

uint32_t size_of(const int16_t* block, uint32_t numLevels)
{
    DV_BLOCK_HEADER h{numLevels, 0, 0, 0};
    uint32_t size = 0;
    qvGetBlockSizeVLC_DV_16s(&size, block, h);
    return size;
}

void set_scan(int16_t* block, int i, int v)
{
    // Takes a scan index and stores at its raster position. The encoder's input is in the 8-8
    // order whatever the block's mode, so row 0 is used throughout.
    block[DVReorderTable[0][i]] = static_cast<int16_t>(v);
}

TEST(DvBlockEncoder, TheWritersCodesAreTheCodeList)
{
    // Each pair alone after the DC, coded as the list says: one code, or a
    // zero run then the run-0 code, or the escape.
    const auto list = code_list();
    for (int run = 0; run < 62; ++run)
        for (int m : {1, 2, 3, 5, 11, 17, 22, 23, 100, 255}) {
            for (int sign : {1, -1}) {
                // The magnitudes surround the limits: 22 is the last with a code at run 0, 23 the
                // first that needs the escape, and 255 the largest the escape holds.
                int16_t block[64] = {};
                block[0] = -3;
                set_scan(block, 1 + run, sign * m);
                // The 12 header bits: DC -3 as nine bits of two's complement (512 - 3 = 0x1FD),
                // mode 0, class 2.
                std::string expect = bits_of(0x1FD, 9) + "0" + "10";
                if (list.count({run, m})) {
                    expect += list.at({run, m});
                } else {
                    // Run 1 with amplitude 22 has no code of its own, so it becomes the code for
                    // one zero followed by the code {0, 22}. At run 0 there are no zeros to
                    // announce.
                    if (run)
                        expect += list.at({run, 0});
                    expect += m <= 22 ? list.at({0, m}) : "1111111" + bits_of(static_cast<uint32_t>(m), 8);
                }
                expect += sign < 0 ? "1" : "0";
                expect += "0110";
                // numLevels is the scan index of the last non-zero coefficient plus one, here 1 +
                // run + 1.
                const std::string got = block_bits(block, static_cast<uint32_t>(run + 2), 0, 2);
                EXPECT_EQ(got, expect) << "run " << run << " amp " << sign * m;
                // The size function must agree with the writer to the bit, as it is what tells
                // whether a segment fits.
                EXPECT_EQ(size_of(block, static_cast<uint32_t>(run + 2)), expect.size());
            }
        }
}

TEST(DvBlockEncoder, EdgeCostsOfThePart)
{
    int16_t block[64] = {};
    block[0] = 100;
    // Coefficient 5 lies beyond numLevels in the next checks and must not be counted: 12 header
    // bits and the 4-bit end of block give 16.
    set_scan(block, 5, 7);
    EXPECT_EQ(size_of(block, 0), 16u);
    EXPECT_EQ(size_of(block, 1), 16u);
    EXPECT_EQ(block_bits(block, 1, 1, 3), bits_of(100, 9) + "1" + "11" + "0110");
    EXPECT_EQ(block_bits(block, 0, 0, 0).size(), 16u);

    int16_t esc[64] = {};
    set_scan(esc, 1, 23);
    EXPECT_EQ(size_of(esc, 2), 32u); // 16 + the 16-bit escape
    int16_t far[64] = {};
    // Index 16 leaves 15 zeros, and that run has no joint code even for amplitude 1. The cost is
    // the zero run code plus 3 bits for amplitude 1 with its sign.
    set_scan(far, 16, -1);
    EXPECT_EQ(size_of(far, 17), 16u + DVRunCodes[15].length + 3u);
    // Magnitudes above 255 cost and code as 255.
    int16_t big[64] = {};
    // The negative of -32768 doesn't fit in 16 bits, so this also covers how the magnitude is
    // taken before it is limited.
    set_scan(big, 1, -32768);
    int16_t clamped[64] = {};
    set_scan(clamped, 1, -255);
    EXPECT_EQ(block_bits(big, 2, 0, 0), block_bits(clamped, 2, 0, 0));
    EXPECT_EQ(size_of(big, 2), 32u);
}

TEST(DvBlockEncoder, ExactlyFullAreaNeitherGivesNorTakes)
{
    // 12 + 6 x 16 + 4 = 112 bits.
    int16_t block[64] = {};
    // Amplitudes 31 to 36 are all above 22, so each costs a 16-bit escape.
    for (int i = 1; i <= 6; ++i)
        set_scan(block, i, 30 + i);
    ASSERT_EQ(size_of(block, 7), 112u);
    eDVEncodeStatus st;
    // The three areas leave exactly nothing, 16 bits of room and 16 bits of overflow, one for each
    // status.
    block_bits(block, 7, 0, 0, &st, 112);
    EXPECT_EQ(st, DV_ENCODE_STREAM_FULL_STREAM_EMPTY);
    block_bits(block, 7, 0, 0, &st, 113 - 1 + 16);
    EXPECT_EQ(st, DV_ENCODE_STREAM_NOT_FULL);
    block_bits(block, 7, 0, 0, &st, 96);
    EXPECT_EQ(st, DV_ENCODE_STREAM_FULL);
}

// ---- Segments ----

enum class Variant { dv, dvcpro50, dvcpro100 };

struct Shape {
    uint32_t blocks, luma;
};
Shape shape(Variant v)
{
    // The luma blocks come first and the rest are chroma: 2 for dv, 2 for dvcpro50 and 4 for
    // dvcpro100.
    return v == Variant::dv ? Shape{6, 4} : v == Variant::dvcpro50 ? Shape{4, 2} : Shape{8, 4};
}

DV_BLOCK_HEADER& header_of(DV_MBLOCK_HEADER& h, uint32_t k, uint32_t luma)
{
    // Maps the running block number to its header: with 4 luma blocks, k = 5 is chroma[1]. The
    // result refers into h, so writing to it changes the macroblock's header.
    return k < luma ? h.luma[k] : h.chroma[k - luma];
}

struct Segment {
    Variant v;
    // Five macroblocks one after another; block k of macroblock j starts at (j x blocks + k) x 64.
    std::vector<int16_t> blocks;
    DV_MBLOCK_HEADER headers[5]{};
};

// A quantised block: numLevels, runs of every length, magnitudes mostly
// small, now and then up to 255, the last level non-zero.
void random_block(int16_t* b, DV_BLOCK_HEADER& h, std::mt19937& rng, double density, bool dv100)
{
    std::memset(b, 0, 128);
    // -256 to 255, the whole range of the 9-bit DC field.
    b[0] = static_cast<int16_t>(static_cast<int>(rng() % 512) - 256);
    uint32_t n = rng() % 65;
    // A quarter of the blocks get at most two levels, which leaves areas with room for the
    // overflow of others.
    if (rng() % 4 == 0)
        n = rng() % 3;
    std::uniform_real_distribution<double> u(0, 1);
    for (uint32_t i = 1; i < n; ++i) {
        // The last level is never skipped, because the decoder's level count is later compared
        // with numLevels and would come out lower if the block ended in zeros.
        if (u(rng) > density && i + 1 != n)
            continue;
        int m = rng() % 16 == 0 ? 1 + static_cast<int>(rng() % 255) : 1 + static_cast<int>(rng() % 4);
        set_scan(b, static_cast<int>(i), rng() % 2 ? m : -m);
    }
    h.numLevels = n;
    // For dvcpro100 the mode is held per macroblock in mbmo, so the block's own field stays 0.
    h.mo = dv100 ? 0 : static_cast<uint8_t>(rng() % 2);
    h.c1c0 = static_cast<uint8_t>(rng() % 4);
}

Segment random_segment(Variant v, std::mt19937& rng)
{
    Segment s{v, std::vector<int16_t>(5 * 64 * shape(v).blocks), {}};
    std::uniform_real_distribution<double> d(0.02, 1.0);
    // One density for the whole segment makes some nearly empty and others far too large; a
    // density per block would average out and give fewer of either.
    const double density = d(rng);
    for (uint32_t j = 0; j < 5; ++j) {
        s.headers[j].qno = static_cast<uint8_t>(rng() % 16);
        s.headers[j].mbmo = static_cast<uint8_t>(rng() % 2);
        for (uint32_t k = 0; k < shape(v).blocks; ++k)
            random_block(&s.blocks[(j * shape(v).blocks + k) * 64], header_of(s.headers[j], k, shape(v).luma), rng,
                         density, v == Variant::dvcpro100);
    }
    return s;
}

uint32_t segment_bits(const Segment& s)
{
    uint32_t total = 0;
    const uint32_t nb = shape(s.v).blocks;
    for (uint32_t j = 0; j < 5; ++j) {
        uint32_t mb = 0;
        const int16_t* b = &s.blocks[j * nb * 64];
        if (s.v == Variant::dv) {
            qvGetMBSizeVLC_DV_16s(&mb, b, s.headers[j]);
        } else if (s.v == Variant::dvcpro50) {
            qvGetMBSizeVLC_DVCPRO50_16s(&mb, b, s.headers[j]);
        } else {
            // The DVCPRO100 size function takes the halves order.
            constexpr uint32_t kSlot[8] = {0, 1, 4, 5, 2, 6, 3, 7};
            int16_t halves[8 * 64];
            for (uint32_t k = 0; k < 8; ++k)
                std::memcpy(halves + 64 * kSlot[k], b + 64 * k, 128);
            uint32_t sizes[8];
            qvGetMBSizeVLC_DVCPRO100_16s(&mb, sizes, halves, s.headers[j]);
            uint32_t sum = 0;
            for (uint32_t k = 0; k < 8; ++k) {
                uint32_t one;
                // header_of returns a non-const reference, hence the cast; the header is only
                // read.
                qvGetBlockSizeVLC_DV_16s(&one, b + 64 * k, header_of(const_cast<DV_MBLOCK_HEADER&>(s.headers[j]), k, 4));
                // The sizes come back in plain block order although the coefficients went in by
                // slot.
                EXPECT_EQ(sizes[k], one);
                sum += one;
            }
            EXPECT_EQ(sum, mb);
        }
        total += mb;
    }
    return total;
}

std::vector<uint8_t> write_segment(const Segment& s)
{
    // The pattern lets a test see that the three ID bytes of each video block are left as they
    // were.
    std::vector<uint8_t> out(5 * 80, 0xA5);
    if (s.v == Variant::dvcpro100)
        qvEncodeMCUVLC_DVCPRO100_16s(*reinterpret_cast<DIF_VIDEO_BLOCK_DV100(*)[5]>(out.data()), s.blocks.data(), s.headers);
    else if (s.v == Variant::dvcpro50)
        qvEncodeMCUVLC_DVCPRO50_16s(*reinterpret_cast<DIF_VIDEO_BLOCK(*)[5]>(out.data()), s.blocks.data(), s.headers);
    else
        qvEncodeMCUVLC_DV_16s(*reinterpret_cast<DIF_VIDEO_BLOCK(*)[5]>(out.data()), s.blocks.data(), s.headers);
    return out;
}

// What the decoder gives for block k of macroblock j, where it puts it.
void compare_decoded(const Segment& s, const std::vector<uint8_t>& bytes, const std::string& what)
{
    const Shape sh = shape(s.v);
    std::vector<int16_t> mcu(5 * 64 * sh.blocks, 0);
    std::vector<uint32_t> levels(5 * sh.blocks);
    const auto* seg = reinterpret_cast<const DIF_VIDEO_BLOCK*>(bytes.data());
    if (s.v == Variant::dv)
        qvDecodeMCUVLC_DV_16s(mcu.data(), levels.data(), seg);
    else if (s.v == Variant::dvcpro50)
        qvDecodeMCUVLC_DVCPRO50_16s(mcu.data(), levels.data(), seg);
    else
        qvDecodeMCUVLC_DVCPRO100_16s(mcu.data(), levels.data(), seg);
    // The decoder delivers dvcpro100 blocks in the slot order that segment_bits uses for its
    // input.
    constexpr uint32_t kSlot100[8] = {0, 1, 4, 5, 2, 6, 3, 7};
    for (uint32_t j = 0; j < 5; ++j) {
        // Comparing the whole byte also requires the upper four bits, STA, to be 0.
        EXPECT_EQ(bytes[80 * j + 3], s.headers[j].qno & 15) << what;
        for (uint32_t k = 0; k < sh.blocks; ++k) {
            const DV_BLOCK_HEADER& h = header_of(const_cast<DV_MBLOCK_HEADER&>(s.headers[j]), k, sh.luma);
            const int16_t* in = &s.blocks[(j * sh.blocks + k) * 64];
            const uint32_t slot = s.v == Variant::dvcpro100 ? kSlot100[k] : k;
            const int16_t* out = &mcu[(j * sh.blocks + slot) * 64];
            const uint32_t mo = s.v == Variant::dvcpro100 ? 0 : h.mo;
            // Reduces the input DC to its low nine bits with sign, which is what the stream
            // carries. Values from -256 to 255 pass unchanged.
            EXPECT_EQ(out[0], static_cast<int16_t>(static_cast<int16_t>(in[0] << 7) >> 7)) << what << " mb " << j << " block " << k;
            for (uint32_t i = 1; i < 64; ++i) {
                const int16_t want = i < h.numLevels ? in[DVReorderTable[0][i]] : 0;
                // The input is indexed by the 8-8 scan and the output by the scan of the block's
                // mode, so equal scan indices are compared, not equal raster positions.
                ASSERT_EQ(out[DVReorderTable[mo][i]], want) << what << " mb " << j << " block " << k << " scan " << i;
            }
            // The DC counts as a level, so blocks with numLevels 0 or 1 both read back as 1.
            EXPECT_EQ(levels[j * sh.blocks + slot], h.numLevels < 2 ? 1u : h.numLevels) << what;
        }
        if (s.v == Variant::dvcpro100) {
            // Y0's mode bit is the macroblock's, the others' 1.
            const uint8_t* vb = &bytes[80 * j];
            EXPECT_EQ((vb[5] >> 6) & 1, s.headers[j].mbmo & 1) << what;
            for (uint32_t a : {14u, 24u, 34u, 44u, 54u, 64u, 72u})
                EXPECT_EQ((vb[a + 1] >> 6) & 1, 1) << what;
        }
    }
}

TEST(DvSegmentEncoder, RandomSegmentsDecodeBackWheneverTheyFit)
{
    // The fixed seed makes a failing round repeatable; variant and round number in the message are
    // enough to find it.
    std::mt19937 rng(80);
    for (Variant v : {Variant::dv, Variant::dvcpro50, Variant::dvcpro100}) {
        int fits = 0, over = 0;
        for (int round = 0; round < 600; ++round) {
            const Segment s = random_segment(v, rng);
            const std::vector<uint8_t> bytes = write_segment(s);
            // IDs are not touched.
            for (uint32_t j = 0; j < 5; ++j)
                for (int b = 0; b < 3; ++b)
                    ASSERT_EQ(bytes[80 * j + b], 0xA5);
            // A segment that is too large can't be read back in full, so for those only the
            // untouched IDs are checked.
            if (segment_bits(s) <= DV_MCU_BIT_SIZE) {
                ++fits;
                compare_decoded(s, bytes, "variant " + std::to_string(static_cast<int>(v)) + " round " + std::to_string(round));
                // A failed ASSERT leaves only compare_decoded, so without this check the loop
                // would go on.
                if (HasFatalFailure())
                    return;
            } else {
                ++over;
            }
        }
        // Makes sure the random segments really reached both cases, should the generator of blocks
        // be changed.
        EXPECT_GT(fits, 100) << static_cast<int>(v);
        EXPECT_GT(over, 20) << static_cast<int>(v);
    }
}

TEST(DvSegmentEncoder, SmallSegmentEndsEveryAreaInZeros)
{
    std::mt19937 rng(3);
    Segment s{Variant::dv, std::vector<int16_t>(5 * 6 * 64), {}};
    for (uint32_t j = 0; j < 5; ++j)
        for (uint32_t k = 0; k < 6; ++k) {
            int16_t* b = &s.blocks[(j * 6 + k) * 64];
            b[0] = static_cast<int16_t>(k * 10 + j);
            set_scan(b, 1, 1);
            header_of(s.headers[j], k, 4).numLevels = 2;
        }
    const auto bytes = write_segment(s);
    // Start and length in bytes of the six areas behind the ID and the STA/QNO byte: 4 + 4 x 14 +
    // 2 x 10 = 80.
    constexpr uint32_t start[6] = {4, 18, 32, 46, 60, 70}, len[6] = {14, 14, 14, 14, 10, 10};
    for (uint32_t j = 0; j < 5; ++j)
        for (uint32_t a = 0; a < 6; ++a) {
            // 12 header bits, "00" + sign 0, end of block: 19 bits, so bytes 3 on are 0.
            const uint8_t* p = &bytes[80 * j + start[a]];
            // 19 bits end three bits into the third byte, so its lower five bits are padding.
            EXPECT_EQ(p[2] & 0x1F, 0) << j << " " << a;
            for (uint32_t i = 3; i < len[a]; ++i)
                EXPECT_EQ(p[i], 0) << j << " " << a << " " << i;
        }
}

TEST(DvSegmentEncoder, Dvcpro50EmptyBlocksSitInAreasOneAndThree)
{
    // The value-initialised headers have numLevels 0, mode 0 and class 0, and all coefficients are
    // 0.
    Segment s{Variant::dvcpro50, std::vector<int16_t>(5 * 4 * 64), {}};
    const auto bytes = write_segment(s);
    for (uint32_t j = 0; j < 5; ++j)
        for (uint32_t a : {18u, 46u}) {
            EXPECT_EQ(bytes[80 * j + a], 0x00);
            // Twelve zero header bits followed by 0110 make the two bytes 0x00 0x06.
            EXPECT_EQ(bytes[80 * j + a + 1], 0x06);
            for (uint32_t i = 2; i < 14; ++i)
                EXPECT_EQ(bytes[80 * j + a + i], 0);
        }
}

// Luma block of scan escapes: 16 + 16 n bits.
void escapes(int16_t* b, int n, int base)
{
    std::memset(b, 0, 128);
    // base + i has to lie between 23 and 255 for each value to cost exactly one 16-bit escape.
    for (int i = 1; i <= n; ++i)
        set_scan(b, i, base + i);
}

TEST(DvSegmentEncoder, MacroblockWithinItsBlockKeepsItsBits)
{
    // Y0 and Y1 overflow (208 bits each), the rest is small: 608 bits or
    // fewer stay in the macroblock's own video block, so it decodes from
    // that block alone, whatever the other four hold.
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        Segment s = random_segment(Variant::dv, rng);
        escapes(&s.blocks[0], 12, 30);
        escapes(&s.blocks[64], 12, 60);
        // 12 escapes plus the DC make 13 levels. The two blocks differ in mode and class, so a
        // mix-up between their overflows would show.
        s.headers[0].luma[0] = {13, 0, 1, 0};
        s.headers[0].luma[1] = {13, 1, 2, 0};
        for (uint32_t k = 2; k < 6; ++k) {
            int16_t* b = &s.blocks[k * 64];
            std::memset(b, 0, 128);
            header_of(s.headers[0], k, 4) = {1, 0, 0, 0};
        }
        uint32_t mb;
        qvGetMBSizeVLC_DV_16s(&mb, s.blocks.data(), s.headers[0]);
        // 208 is 16 + 12 x 16. The sum of 480 stays below the 4 x 112 + 2 x 80 = 608 bits of one
        // video block.
        ASSERT_EQ(mb, 208u + 208u + 4 * 16u);
        auto bytes = write_segment(s);
        // Replaces the other four video blocks with noise, IDs included. Had any bit of macroblock
        // 0 been placed there, the comparison below would fail.
        for (size_t i = 80; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(rng());
        std::vector<int16_t> mcu(30 * 64, 0);
        uint32_t levels[30];
        qvDecodeMCUVLC_DV_16s(mcu.data(), levels, reinterpret_cast<const DIF_VIDEO_BLOCK*>(bytes.data()));
        for (uint32_t k = 0; k < 6; ++k) {
            const uint32_t mo = header_of(s.headers[0], k, 4).mo;
            for (uint32_t i = 1; i < 64; ++i)
                ASSERT_EQ(mcu[k * 64 + DVReorderTable[mo][i]], s.blocks[k * 64 + DVReorderTable[0][i]])
                    << round << " block " << k << " scan " << i;
        }
    }
}

TEST(DvSegmentEncoder, OverflowFillsAreasInBlockOrder)
{
    // Y0 and Y1 overflow by 96 bits each; Y2 has 96 bits of room, Y3 is
    // exactly full, Cr and Cb are full too: Y2's area takes all of Y0's
    // overflow first; Y1's goes to the other macroblocks.
    Segment s{Variant::dv, std::vector<int16_t>(5 * 6 * 64), {}};
    escapes(&s.blocks[0], 12, 30);
    escapes(&s.blocks[64], 12, 60);
    s.headers[0].luma[0].numLevels = 13;
    s.headers[0].luma[1].numLevels = 13;
    s.headers[0].luma[2].numLevels = 1;
    // Six escapes give 16 + 96 = 112 bits, exactly a luma area, so this block neither gives nor
    // takes.
    escapes(&s.blocks[3 * 64], 6, 90);
    s.headers[0].luma[3].numLevels = 7;
    // The chroma areas hold 80 bits, which 16 + 4 x 16 fills exactly.
    escapes(&s.blocks[4 * 64], 4, 40);
    s.headers[0].chroma[0].numLevels = 5;
    escapes(&s.blocks[5 * 64], 4, 50);
    s.headers[0].chroma[1].numLevels = 5;
    // The other macroblocks hold only 16-bit blocks, so Y1's overflow finds room in the first area
    // it meets there.
    for (uint32_t j = 1; j < 5; ++j)
        for (uint32_t k = 0; k < 6; ++k)
            header_of(s.headers[j], k, 4).numLevels = 1;
    const auto bytes = write_segment(s);
    // Written alone, the block shows its whole bit string, which is then cut at 112, the size of
    // its own area.
    const std::string y0 = block_bits(&s.blocks[0], 13, 0, 0);
    const std::string y1 = block_bits(&s.blocks[64], 13, 0, 0);
    ASSERT_EQ(y0.size(), 208u);
    auto area_bits = [&](uint32_t byte, uint32_t n) {
        std::string out;
        for (uint32_t i = 0; i < n; ++i)
            out += ((bytes[byte + i / 8] >> (7 - i % 8)) & 1) ? '1' : '0';
        return out;
    };
    EXPECT_EQ(area_bits(4, 112), y0.substr(0, 112));
    // Y2's area starts at byte 32, and its own block takes the first two bytes. The 96 bits behind
    // it are all of Y0's overflow, 208 - 112.
    EXPECT_EQ(area_bits(32 + 2, 96), y0.substr(112, 96));
    // Y1's overflow starts in macroblock 1's first area with room, after
    // its 16-bit block.
    EXPECT_EQ(area_bits(80 + 4 + 2, 96), y1.substr(112, 96));
    // Checks that the decoder follows the same order of areas and puts both overflowing blocks
    // together again.
    compare_decoded(s, bytes, "crafted");
}

} // namespace

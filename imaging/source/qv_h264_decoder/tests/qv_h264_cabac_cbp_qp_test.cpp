// CABAC transform_size_8x8_flag, coded_block_pattern and mb_qp_delta through the test-side
// encoder: each case's bins are encoded with the context indices worked out by hand from ITU-T
// H.264 clauses 9.3.3.1.1.4, 9.3.3.1.1.5 and 9.3.3.1.1.10 for its neighbours, then decoded. The
// value, the bins consumed and every context byte afterwards must equal the encoder's, so a
// context index off by one anywhere shows as a context left untouched and another one moved.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cabac_encoder.h"
#include "h264_cabac_bins.h"
#include "h264_bit_writer.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac_cbp_qp.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

using namespace QuovantSoftware;
using h264test::BitWriter;
using h264test::CabacEncoder;
using h264test::RandomContexts;
using h264test::TestSeed;

namespace {

// The members the readers work on, with the walk's own types.
struct TestParser : CH264Decompressor {
    H264_BIT_STREAM_CABAC bitStream{};
    H264_DECODING_CONTEXT m_decCtx{};
    H264_MB_INFO current{};
};

struct Bin {
    uint16_t ctx;
    uint8_t bin;
};

// The bins encoded with their contexts and a closing terminating bin, placed at the end of a
// buffer with exactly the decoder's padding behind it.
class EncodedBins {
public:
    EncodedBins(const std::vector<Bin>& bins, const std::vector<uint8_t>& initial) : m_contexts(initial) {
        BitWriter w;
        CabacEncoder enc(w);
        for (const Bin& b : bins)
            enc.EncodeDecision(m_contexts[b.ctx], b.bin);
        enc.EncodeTerminate(1);
        w.AlignZero();
        const std::vector<uint8_t>& bytes = w.Bytes();
        m_buffer.reset(new uint8_t[bytes.size() + SOURCE_SAFE_GUARD]);
        std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
        std::memset(m_buffer.get() + bytes.size(), 0xFF, SOURCE_SAFE_GUARD);
        m_size = bytes.size();
    }
    // Starts the parser's decoder on the bins with the initial contexts.
    void Start(TestParser& p, const std::vector<uint8_t>& initial) const {
        std::memset(&p.bitStream, 0, sizeof(p.bitStream));
        InitializeBitStream(p.bitStream, m_buffer.get(), m_buffer.get() + m_size);
        std::memcpy(p.bitStream.context, initial.data(), CABAC_CONTEXT_NUMBER);
        InitializeCABACDecoding(p.bitStream);
    }
    // The decoder stands right before the closing bin and holds the encoder's contexts.
    void ExpectFinished(TestParser& p, const std::string& what) const {
        EXPECT_EQ(DecodeCABACSymbolEnd(p.bitStream), 1u) << what << ": bins left over or missing";
        for (size_t i = 0; i < CABAC_CONTEXT_NUMBER; ++i)
            EXPECT_EQ(int(p.bitStream.context[i]), int(m_contexts[i])) << what << ": context " << i;
    }

private:
    std::vector<uint8_t> m_contexts;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_size = 0;
};

constexpr int kStateDraws = 16;  // initial context states per case

// Neighbour records.
H264_MB_INFO Coded(uint32_t cbp, uint8_t transform8x8 = 0) {
    H264_MB_INFO mb{};
    mb.mb_type = I_4x4;
    mb.coded_block_pattern = cbp;
    mb.transform_size_8x8_flag = transform8x8;
    return mb;
}
H264_MB_INFO Skipped() {
    H264_MB_INFO mb{};
    mb.mb_type = P_Skip;
    mb.mb_skip_type = Mb_Skip;
    return mb;
}
H264_MB_INFO Pcm() {
    H264_MB_INFO mb{};
    mb.mb_type = I_PCM;
    mb.coded_block_pattern = 63;
    return mb;
}

// The neighbour set-up of one case: which record each pointer names (null for none) and the
// left 4x4 block indexes, as the walk prepares them for frame and MBAFF macroblocks.
struct Neighbours {
    const H264_MB_INFO* left0 = nullptr;
    const H264_MB_INFO* left2 = nullptr;
    const H264_MB_INFO* above = nullptr;
    uint32_t leftLumaBlock[4] = {3, 7, 11, 15};
};

void Prepare(TestParser& p, const Neighbours& n) {
    p.current = {};
    p.m_pMbInfo = &p.current;
    p.m_pLeftMb[0] = p.m_pLeftMb[1] = const_cast<H264_MB_INFO*>(n.left0);
    p.m_pLeftMb[2] = p.m_pLeftMb[3] = const_cast<H264_MB_INFO*>(n.left2);
    p.m_pAboveMb = const_cast<H264_MB_INFO*>(n.above);
    std::memcpy(p.m_leftLumaBlock, n.leftLumaBlock, sizeof(n.leftLumaBlock));
}

}  // namespace

// coded_block_pattern: four luma bins (contexts 73..76) and up to two chroma bins (77..80,
// 81..84). The expected contexts of each row are worked out by hand from the standard.
TEST(H264CabacMbSyntax, CodedBlockPatternContexts) {
    const H264_MB_INFO skip = Skipped();
    const H264_MB_INFO pcm = Pcm();
    const H264_MB_INFO leftLuma0101Chroma2 = Coded(0x25);
    const H264_MB_INFO aboveLuma1000Chroma1 = Coded(0x18);
    const H264_MB_INFO leftLuma1010 = Coded(0x0A);
    const H264_MB_INFO leftChroma1 = Coded(0x10);
    const H264_MB_INFO aboveLuma1111Chroma2 = Coded(0x2F);
    const H264_MB_INFO fieldTopLuma0010 = Coded(0x02);
    const H264_MB_INFO fieldTopLuma0111 = Coded(0x07);
    const H264_MB_INFO frameTopLuma0010Chroma2 = Coded(0x22);
    const H264_MB_INFO frameBottomLuma1101 = Coded(0x0D);
    const H264_MB_INFO aboveLuma0100 = Coded(0x04);

    struct Case {
        const char* name;
        Neighbours n;
        uint32_t cbp;
        std::vector<Bin> bins;
    };
    const std::vector<Case> cases = {
        // No neighbours: only the macroblock's own earlier bins count.
        {"alone_47", {}, 47, {{73, 1}, {73, 1}, {73, 1}, {73, 1}, {77, 1}, {81, 1}}},
        {"alone_0", {}, 0, {{73, 0}, {74, 0}, {75, 0}, {76, 0}, {77, 0}}},
        // Skipped neighbours count 1 for luma, 0 for chroma.
        {"skipped_21", {&skip, &skip, &skip}, 21, {{76, 1}, {75, 0}, {74, 1}, {75, 0}, {77, 1}, {81, 0}}},
        // I_PCM neighbours count 0 for luma, 1 for both chroma bins.
        {"pcm_10", {&pcm, &pcm, &pcm}, 10, {{73, 0}, {74, 1}, {75, 0}, {74, 1}, {80, 0}}},
        {"pcm_32", {&pcm, &pcm, &pcm}, 32, {{73, 0}, {74, 0}, {75, 0}, {76, 0}, {80, 1}, {84, 1}}},
        // Coded neighbours by their 8x8 blocks: left blocks 1 and 3, above blocks 2 and 3.
        {"coded_35",
         {&leftLuma0101Chroma2, &leftLuma0101Chroma2, &aboveLuma1000Chroma1},
         35,
         {{76, 1}, {73, 1}, {74, 0}, {74, 0}, {80, 1}, {82, 1}}},
        // Chroma DC only on the left: the first chroma bin counts it, the second does not.
        {"left_chroma_dc_41",
         {&leftChroma1, &leftChroma1, &aboveLuma1111Chroma2},
         41,
         {{74, 1}, {73, 0}, {74, 0}, {76, 1}, {80, 1}, {83, 1}}},
        {"left_only_28", {&leftLuma1010, &leftLuma1010, nullptr}, 28, {{73, 0}, {74, 0}, {75, 1}, {75, 1}, {77, 1}, {81, 0}}},
        // MBAFF, top frame macroblock beside a field pair: both rows from the top field
        // macroblock's 8x8 block 1 (4x4 blocks 3 and 7).
        {"mbaff_top_frame_by_field",
         {&fieldTopLuma0010, &fieldTopLuma0010, nullptr, {3, 3, 7, 7}},
         0,
         {{73, 0}, {74, 0}, {75, 0}, {76, 0}, {77, 0}}},
        // MBAFF, bottom frame macroblock beside a field pair: both from its 8x8 block 3.
        {"mbaff_bottom_frame_by_field",
         {&fieldTopLuma0111, &fieldTopLuma0111, nullptr, {11, 11, 15, 15}},
         15,
         {{74, 1}, {73, 1}, {74, 1}, {73, 1}, {77, 0}}},
        // MBAFF, field macroblock beside a frame pair: block 0 from the top frame macroblock's
        // 8x8 block 1, block 2 from the bottom one's, chroma from the top one.
        {"mbaff_field_by_frame",
         {&frameTopLuma0010Chroma2, &frameBottomLuma1101, &aboveLuma0100, {3, 11, 3, 11}},
         22,
         {{73, 0}, {76, 1}, {76, 1}, {73, 0}, {78, 1}, {82, 0}}},
    };

    std::mt19937 rng(TestSeed());
    TestParser p;
    for (const Case& c : cases) {
        for (int draw = 0; draw < kStateDraws; ++draw) {
            const std::vector<uint8_t> initial = RandomContexts(rng);
            const EncodedBins enc(c.bins, initial);
            Prepare(p, c.n);
            p.coded_block_pattern = 0x5A5A;
            enc.Start(p, initial);
            DecodeCBP(p);
            EXPECT_EQ(p.coded_block_pattern, c.cbp) << c.name;
            EXPECT_EQ(p.current.coded_block_pattern, c.cbp) << c.name;
            enc.ExpectFinished(p, c.name);
            if (HasFailure())
                return;
        }
    }
}

// transform_size_8x8_flag: context 399 + (left uses the 8x8 transform) + (above uses it).
TEST(H264CabacMbSyntax, TransformSizeFlagContexts) {
    const H264_MB_INFO with = Coded(15, 1);
    const H264_MB_INFO without = Coded(15, 0);
    const H264_MB_INFO skip = Skipped();
    const H264_MB_INFO pcm = Pcm();
    struct Case {
        const char* name;
        Neighbours n;
        uint8_t flag;
        uint16_t ctx;
    };
    const Case cases[] = {
        {"alone", {}, 1, 399},
        {"left", {&with, &with, nullptr}, 0, 400},
        {"above", {nullptr, nullptr, &with}, 1, 400},
        {"both", {&with, &with, &with}, 1, 401},
        {"neither_uses_it", {&without, &without, &without}, 0, 399},
        {"skipped_and_pcm", {&skip, &skip, &pcm}, 1, 399},
        // Neighbour A is the macroblock left of row 0, whatever lies left of row 8.
        {"mbaff_left_row_8_ignored", {&without, &with, nullptr, {3, 11, 3, 11}}, 0, 399},
    };
    std::mt19937 rng(TestSeed() + 1);
    TestParser p;
    for (const Case& c : cases) {
        for (int draw = 0; draw < kStateDraws; ++draw) {
            const std::vector<uint8_t> initial = RandomContexts(rng);
            const EncodedBins enc({{c.ctx, c.flag}}, initial);
            Prepare(p, c.n);
            p.current.transform_size_8x8_flag = 7;
            enc.Start(p, initial);
            DecodeTransformSize8x8Flag(p);
            EXPECT_EQ(p.current.transform_size_8x8_flag, c.flag) << c.name;
            enc.ExpectFinished(p, c.name);
            if (HasFailure())
                return;
        }
    }
}

namespace {

// mb_qp_delta as the standard binarises it (Table 9-3 mapping, unary bins): bin 0 with context
// 60 or 61, bin 1 with 62, the rest with 63.
std::vector<Bin> QpDeltaBins(int32_t delta, bool previousNonZero) {
    const uint32_t n = delta > 0 ? uint32_t(2 * delta - 1) : uint32_t(-2 * delta);
    std::vector<Bin> bins;
    for (uint32_t i = 0; i <= n; ++i) {
        const uint16_t ctx = i == 0 ? uint16_t(previousNonZero ? 61 : 60) : i == 1 ? uint16_t(62) : uint16_t(63);
        bins.push_back({ctx, uint8_t(i < n)});
    }
    return bins;
}

template <bool kWide>
void RunQpCase(TestParser& p, const std::vector<Bin>& bins, const std::vector<uint8_t>& initial) {
    const EncodedBins enc(bins, initial);
    enc.Start(p, initial);
    DecodeQp<kWide>(p);
}

}  // namespace

// mb_qp_delta and the QPY update, clause 7.4.5: the bin strings 0, 10, 110, 1110, 11110 give 0,
// +1, -1, +2, -2; QPY wraps within -QpBdOffsetY..51.
TEST(H264CabacMbSyntax, QpDeltaAndQpUpdate) {
    struct Case {
        const char* name;
        bool wide;            // a configuration with samples above 8 bits
        int32_t qpBdOffsetY;  // the member; the 8-bit configurations must not read it
        int32_t prevDelta;    // mb_qp_delta of the macroblock before
        int32_t qpyPrev;
        int32_t delta;
        int32_t qpy;
    };
    const Case cases[] = {
        {"zero", false, 0, 0, 26, 0, 26},
        {"zero_after_nonzero", false, 0, -3, 26, 0, 26},
        {"plus_1", false, 0, 0, 26, 1, 27},
        {"minus_1_after_nonzero", false, 0, 5, 26, -1, 25},
        {"plus_2", false, 0, 0, 26, 2, 28},
        {"minus_2", false, 0, 0, 26, -2, 24},
        {"wrap_51_plus_1", false, 0, 0, 51, 1, 0},
        {"wrap_0_minus_1", false, 0, 0, 0, -1, 51},
        {"lowest_delta", false, 0, 0, 51, -26, 25},
        {"highest_delta", false, 0, 0, 0, 25, 25},
        // The 8-bit configurations take QpBdOffsetY as 0 whatever the member holds.
        {"narrow_ignores_offset", false, 12, 0, 51, 1, 0},
        {"wide_wrap_minus_12_minus_1", true, 12, 0, -12, -1, 51},
        {"wide_wrap_51_plus_1", true, 12, 0, 51, 1, -12},
        {"wide_lowest_delta", true, 12, 0, 51, -32, 19},
        {"wide_14_bit_lowest", true, 36, 0, -36, -44, 8},
    };
    std::mt19937 rng(TestSeed() + 2);
    TestParser p;
    for (const Case& c : cases) {
        for (int draw = 0; draw < kStateDraws; ++draw) {
            const std::vector<uint8_t> initial = RandomContexts(rng);
            const std::vector<Bin> bins = QpDeltaBins(c.delta, c.prevDelta != 0);
            Prepare(p, {});
            p.QpBdOffsetY = c.qpBdOffsetY;
            p.m_decCtx.prev_mb_qp_delta = c.prevDelta;
            p.QPyPrev = c.qpyPrev;
            p.prev_mb_qp_delta = 99;
            p.current.QPy = c.qpyPrev;
            const EncodedBins enc(bins, initial);
            enc.Start(p, initial);
            if (c.wide)
                DecodeQp<true>(p);
            else
                DecodeQp<false>(p);
            EXPECT_EQ(p.prev_mb_qp_delta, c.delta) << c.name;
            EXPECT_EQ(p.QPyPrev, c.qpy) << c.name;
            EXPECT_EQ(p.current.QPy, c.qpy) << c.name;
            enc.ExpectFinished(p, c.name);
            if (HasFailure())
                return;
        }
    }
}

// A unary value beyond 52 + QpBdOffsetY, which no conforming mb_qp_delta has, raises the
// bitstream error; the longest conforming ones decode.
TEST(H264CabacMbSyntax, QpDeltaRunBeyondTheRangeIsAnError) {
    std::mt19937 rng(TestSeed() + 3);
    TestParser p;
    // n ones then a 0: n = 52 is delta -26 (8 bits), n = 64 is -32 (QpBdOffsetY 12).
    auto unary = [](uint32_t n) {
        std::vector<Bin> bins;
        for (uint32_t i = 0; i <= n; ++i)
            bins.push_back({uint16_t(i == 0 ? 60 : i == 1 ? 62 : 63), uint8_t(i < n)});
        return bins;
    };
    struct Case {
        bool wide;
        int32_t qpBdOffsetY;
        uint32_t n;
        bool error;
    };
    const Case cases[] = {
        {false, 0, 52, false}, {false, 0, 53, true},  {false, 12, 53, true},  // the member is not read
        {true, 12, 64, false}, {true, 12, 65, true},  {true, 36, 88, false},  {true, 36, 89, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.wide ? "wide" : "narrow") + " offset " + std::to_string(c.qpBdOffsetY) +
                                 " n " + std::to_string(c.n);
        const std::vector<uint8_t> initial = RandomContexts(rng);
        Prepare(p, {});
        p.QpBdOffsetY = c.qpBdOffsetY;
        p.m_decCtx.prev_mb_qp_delta = 0;
        p.QPyPrev = 20;
        bool threw = false;
        try {
            if (c.wide)
                RunQpCase<true>(p, unary(c.n), initial);
            else
                RunQpCase<false>(p, unary(c.n), initial);
        } catch (int e) {
            threw = true;
            EXPECT_EQ(e, 0) << name;
        }
        EXPECT_EQ(threw, c.error) << name;
    }
}

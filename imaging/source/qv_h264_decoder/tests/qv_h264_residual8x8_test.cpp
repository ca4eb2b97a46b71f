// The residual of macroblocks with the 8x8 transform, read by the CAVLC and CABAC parsers from
// residuals the test-side writers made: the packed coefficient buffer, numCoeffs, lumaCBP and
// chromaCBP, and where the reader stops. The 8x8 scans come from libavcodec, read at test time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "cabac_encoder.h"
#include "h264_bit_writer.h"
#include "h264_cavlc_encoder.h"
#include "h264_test_seed.h"
#include "libavcodec_tables.h"
#include "qv_h264_decoder/macroblock/CH264ConstructorHigh.h"
#include "qv_h264_decoder/macroblock/TH264DecompressorTemplate.h"
#include "qv_h264_decoder/macroblock/TH264MotionCompensation.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"
#include "qv_h264_decoder/macroblock/TH264ParserCAVLC.h"

using namespace QuovantSoftware;
using h264test::BitWriter;

namespace {

// Both parsers are tested on the same stack: High profile, frame pictures, 4:2:0. D goes to every
// layer of the stack, so one choice of data types sets them all.
template <class D, template <eProfile, ePicStructure, eChromaFormat, class, class> class Parser>
using HighFrame420 = Parser<High, Frame, Chroma420, D,
                            CH264ConstructorHigh<Frame, Chroma420, No, D,
                                                 TH264MotionCompensation<Frame, Chroma420, D,
                                                                         TH264DecompressorTemplate<High, Frame, Chroma420, D,
                                                                                                   CH264Decompressor>>>>;

// The slice data as the decoder keeps it: the bytes, then the padding of 0xFF.
struct Data {
    // size leaves the padding out. The tests pass buf + size to the reader as the end of the data,
    // so the padding lies behind that end but inside the allocation.
    explicit Data(const std::vector<uint8_t>& bytes) : buf(new uint8_t[bytes.size() + SOURCE_SAFE_GUARD]), size(bytes.size()) {
        std::memcpy(buf.get(), bytes.data(), bytes.size());
        std::memset(buf.get() + bytes.size(), 0xFF, SOURCE_SAFE_GUARD);
    }
    std::unique_ptr<uint8_t[]> buf;
    size_t size;
};

// Either both rows hold 64 entries or both are empty and why holds the reason. The tests look at
// rows[0] alone to decide whether to skip.
struct Scans {
    std::vector<uint8_t> rows[2];  // zig-zag, field: scan position to raster
    std::string why;
};

// The static is filled on the first call and shared by the tests after that, so libavcodec's
// tables are looked up once per run.
const Scans& LibavcodecScans() {
    static const Scans s = [] {
        Scans r;
        const auto zigzag = h264test::ReadLibavcodecSymbol("mathtables.o", "ff_zigzag_direct", &r.why);
        // The field scan is looked up only when the zig-zag was found, so a failure of the first
        // lookup keeps its own message in why.
        const auto field = zigzag ? h264test::ReadLibavcodecSymbol("h264_slice.o", "field_scan8x8", &r.why) : std::nullopt;
        if (field) {
            r.rows[0].assign(zigzag->begin(), zigzag->begin() + 64);
            r.rows[1].assign(field->begin(), field->begin() + 64);
        }
        return r;
    }();
    return s;
}

// One macroblock's inputs: neighbours (null when missing), pattern, frame or field coding.
struct Neighbourhood {
    bool left = false, above = false;
    H264_MB_INFO leftMb{}, aboveMb{};
    // Bits 0 to 3 mark the coded 8x8 luma blocks, 0x10 asks for chroma DC alone and 0x20 for
    // chroma DC and AC.
    uint32_t cbp = 0;
    bool field = false;
};

// nC of clause 9.2.1 for the 4x4 block (x, y) of the current macroblock, whose counts so far are
// cur (raster).
int LumaNc(const Neighbourhood& n, const uint8_t* cur, int x, int y) {
    const bool haveA = x > 0 || n.left, haveB = y > 0 || n.above;
    // The left neighbour gives its rightmost column and the one above its bottom row. Block (0, 1)
    // reads entry 7 of the left macroblock, block (2, 0) entry 14 of the one above.
    const int a = x > 0 ? cur[4 * y + x - 1] : n.left ? n.leftMb.numCoeffs[4 * y + 3] : 0;
    const int b = y > 0 ? cur[4 * (y - 1) + x] : n.above ? n.aboveMb.numCoeffs[12 + x] : 0;
    // With both neighbours the mean is rounded up, so 3 and 4 give 4. With one neighbour its count
    // is used as it is, and with none nC is 0.
    return haveA && haveB ? (a + b + 1) >> 1 : haveA ? a : haveB ? b : 0;
}
// c is the chroma plane and k the 4x4 block in its 2x2 square. cur points at the plane's own
// counts, while the neighbours are indexed from the start of numCoeffs, hence the 16 + 16 * c.
int ChromaNc(const Neighbourhood& n, const uint8_t* cur, int c, int k) {
    const int x = k & 1, y = k >> 1;
    const bool haveA = x > 0 || n.left, haveB = y > 0 || n.above;
    // Odd entries are the right column of the neighbour's square, and entries 2 and 3 are its
    // bottom row. For c = 1, k = 2 the left count is entry 35 and the one above is cur[0].
    const int a = x > 0 ? cur[k - 1] : n.left ? n.leftMb.numCoeffs[16 + 16 * c + 2 * y + 1] : 0;
    const int b = y > 0 ? cur[k - 2] : n.above ? n.aboveMb.numCoeffs[16 + 16 * c + 2 + x] : 0;
    return haveA && haveB ? (a + b + 1) >> 1 : haveA ? a : haveB ? b : 0;
}

// Draws may hit the same position twice, so maxCount is an upper bound on the non-zero values and
// not their number. A maxCount of 0 gives an all-zero part.
std::vector<int32_t> RandomPart(std::mt19937& rng, unsigned n, unsigned maxCount) {
    std::vector<int32_t> c(n, 0);
    const unsigned count = rng() % (maxCount + 1);
    for (unsigned i = 0; i < count; ++i) {
        // A quarter of the draws reach up to 2000, so that long level codes occur next to the
        // common small ones. The magnitude is at least 1, so a draw never writes a zero.
        const int32_t v = rng() % 4 == 0 ? 1 + int32_t(rng() % 2000) : 1 + int32_t(rng() % 3);
        c[rng() % n] = (rng() & 1) ? v : -v;
    }
    return c;
}

unsigned Count(const std::vector<int32_t>& c) {
    return unsigned(std::count_if(c.begin(), c.end(), [](int32_t v) { return v != 0; }));
}

// Marks expected chroma values that are not compared. RandomPart stays within 2000 of zero, so no
// real coefficient can equal it.
constexpr int32_t kUnread = INT32_MIN;

// What the reader must leave: the packed buffer's luma and chroma areas, the record's fields.
struct Expected {
    // Both lists hold just the blocks that take room in the buffer, so their sizes are also the
    // distances the parser's write pointers must move.
    std::vector<int32_t> luma, chroma;
    uint8_t numCoeffs[48] = {};
    uint32_t lumaCBP = 0, chromaCBP[2] = {0, 0};
    // Set by the caller once the residual is written, not by WriteCavlcResidual.
    size_t bits = 0;
};

// The residual of one macroblock written by the CAVLC block writer: the coded 8x8 blocks as four
// interleaved parts each (part k carries the 8x8 scan positions 4i + k), then chroma DC and AC.
// emptyParts makes every part of the luma blocks empty.
Expected WriteCavlcResidual(BitWriter& w, const h264test::CavlcCodeTables& t, const Neighbourhood& n,
                            const std::vector<uint8_t>& scan, std::mt19937& rng, bool emptyParts) {
    Expected e;
    for (int b = 0; b < 4; ++b) {
        // An uncoded block writes no bits and takes no room in the packed buffer. Its four counts
        // stay 0, and later blocks use these zeros for their nC.
        if (!(n.cbp & (1u << b)))
            continue;
        std::vector<int32_t> block(64, 0);
        for (int k = 0; k < 4; ++k) {
            // The four parts are counted as if they were the 4x4 blocks of the 8x8 block. Block 3,
            // part 2 gives x = 2, y = 3, which is entry 14 of numCoeffs.
            const int x = 2 * (b & 1) + (k & 1), y = 2 * (b >> 1) + (k >> 1);
            const std::vector<int32_t> part = RandomPart(rng, 16, emptyParts ? 0 : 16);
            // nC depends on the counts of the parts already written, so each count must be stored
            // before the next part is coded.
            h264test::WriteCavlcBlock(w, t, part.data(), 16, LumaNc(n, e.numCoeffs, x, y));
            e.numCoeffs[4 * y + x] = uint8_t(Count(part));
            for (int i = 0; i < 16; ++i)
                block[scan[size_t(4 * i + k)]] = part[size_t(i)];
        }
        // A coded block adds its 64 values even when all four parts are empty, unlike the chroma
        // blocks below, which take room only when they have a coefficient.
        e.luma.insert(e.luma.end(), block.begin(), block.end());
        // The four bits start at bit 1, because bit 0 is not part of the 4x4 flags. Block 0 gives
        // 0x1E and block 2 gives 0x1E00, whatever the parts contain.
        e.lumaCBP |= 0x1Eu << (4 * b);
    }
    if ((n.cbp & 0x30) == 0)
        return e;
    // The DC blocks of both planes come before any AC block, so the two loops over c cannot be
    // merged.
    for (int c = 0; c < 2; ++c) {
        const std::vector<int32_t> dc = RandomPart(rng, 4, 4);
        // An nC of -1 selects the coeff_token table for chroma DC, which does not depend on
        // neighbours.
        h264test::WriteCavlcBlock(w, t, dc.data(), 4, -1);
        // An all-zero DC block still costs bits in the stream, but it takes no slot and leaves bit
        // 0 of chromaCBP clear.
        if (Count(dc)) {
            e.chroma.insert(e.chroma.end(), dc.begin(), dc.end());
            e.chroma.resize(e.chroma.size() + 12, kUnread);  // a DC slot's rest is not written
            e.chromaCBP[c] |= 1;
        }
    }
    if (!(n.cbp & 0x20))
        return e;
    constexpr uint8_t kZigZag4x4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
    constexpr uint8_t kField4x4[16] = {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k) {
            // An AC block has 15 values, because its DC is carried by the block written earlier.
            const std::vector<int32_t> ac = RandomPart(rng, 15, 15);
            uint8_t* cc = e.numCoeffs + 16 + 16 * c;
            h264test::WriteCavlcBlock(w, t, ac.data(), 15, ChromaNc(n, cc, c, k));
            // The count is stored for an empty block too, since the blocks to the right and below
            // take their nC from it.
            cc[k] = uint8_t(Count(ac));
            if (cc[k]) {
                std::vector<int32_t> block(16, 0);
                // The AC values start at scan position 1, hence i + 1. Raster entry 0 stays 0 and
                // the reader must leave that zero in the buffer.
                for (int i = 0; i < 15; ++i)
                    block[(n.field ? kField4x4 : kZigZag4x4)[i + 1]] = ac[size_t(i)];
                e.chroma.insert(e.chroma.end(), block.begin(), block.end());
                // Bit 0 is the DC flag, so block k has bit 1 + k: an AC block 3 sets 0x10.
                e.chromaCBP[c] |= 1u << (1 + k);
            }
        }
    return e;
}

// Runs the CAVLC parser alone, with just the state set here, and compares all it leaves behind
// with e. A failed ASSERT ends this call only, so the caller goes on to its next read.
template <class D>
void ExpectCavlcReads(const Neighbourhood& n, const std::vector<uint8_t>& bytes, const Expected& e, const char* what) {
    using parser_t = HighFrame420<D, TH264ParserCAVLC>;
    using residual_t = typename D::residual_t;
    auto p = std::make_unique<parser_t>();
    H264_SEQ_PARAM_SET sps{};
    sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    H264_MB_INFO cur{};
    cur.isField = n.field;
    cur.transform_size_8x8_flag = 1;
    p->m_pSeqParamSet = &sps;
    p->m_pMbInfo = &cur;
    // Every left pointer gets the same macroblock, and a null pointer stands for a missing
    // neighbour.
    for (H264_MB_INFO*& l : p->m_pLeftMb)
        l = n.left ? const_cast<H264_MB_INFO*>(&n.leftMb) : nullptr;
    p->m_pAboveMb = n.above ? const_cast<H264_MB_INFO*>(&n.aboveMb) : nullptr;
    p->coded_block_pattern = n.cbp;
    // The filler fits in 16 bits and is far above the 2000 that RandomPart can reach, so a value
    // the parser did not write cannot pass for a coefficient.
    std::vector<residual_t> buffer(816, residual_t(0x5A5A));
    p->m_pWriteCoeffsLuma = buffer.data();
    // Chroma has a fixed start in the buffer, however few luma blocks were written, so the two
    // write pointers are checked separately.
    p->m_pWriteCoeffsChroma = buffer.data() + H264_CHROMA_COEFFS_OFFSET;
    Data data(bytes);
    InitializeBitStream(p->bitStream, data.buf.get(), data.buf.get() + data.size);
    p->Decode8x8ACResidual();

    // The position must be the exact bit count of the residual, though more bits follow it in the
    // data.
    EXPECT_EQ(BitPosition(p->bitStream, data.buf.get()), int64_t(e.bits)) << what;
    // The distances are asserted before the values are compared, since a block too many or too few
    // would shift everything after it.
    ASSERT_EQ(p->m_pWriteCoeffsLuma - buffer.data(), ptrdiff_t(e.luma.size())) << what;
    ASSERT_EQ(p->m_pWriteCoeffsChroma - buffer.data() - ptrdiff_t(H264_CHROMA_COEFFS_OFFSET), ptrdiff_t(e.chroma.size()))
        << what;
    for (size_t i = 0; i < e.luma.size(); ++i)
        ASSERT_EQ(int32_t(buffer[i]), e.luma[i]) << what << ": luma value " << i;
    for (size_t i = 0; i < e.chroma.size(); ++i) {
        if (e.chroma[i] != kUnread) {
            ASSERT_EQ(int32_t(buffer[H264_CHROMA_COEFFS_OFFSET + i]), e.chroma[i]) << what << ": chroma value " << i;
        }
    }
    // With pattern 0 this is the first value of the buffer, so it also shows that nothing was
    // written at all.
    EXPECT_EQ(buffer[e.luma.size()], residual_t(0x5A5A)) << what << ": written past the luma blocks";
    // All 48 entries are compared. cur began zeroed, so the entries of uncoded blocks must still
    // be 0.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(cur.numCoeffs[i], e.numCoeffs[i]) << what << ": numCoeffs " << i;
    EXPECT_EQ(cur.lumaCBP, e.lumaCBP) << what;
    EXPECT_EQ(cur.chromaCBP[0], e.chromaCBP[0]) << what;
    EXPECT_EQ(cur.chromaCBP[1], e.chromaCBP[1]) << what;
}

}  // namespace

// The Part's cases and random neighbourhoods, each read by the 16- and 32-bit variants.
TEST(H264Residual8x8, CavlcMacroblocksReadAsWritten) {
    std::string why;
    const h264test::CavlcCodeTables* t = h264test::LibavcodecCavlcTables(&why);
    const Scans& scans = LibavcodecScans();
    if (t == nullptr || scans.rows[0].empty())
        GTEST_SKIP() << why << scans.why << " (libavcodec-dev)";
    struct Case {
        const char* what;
        uint32_t cbp;
        bool left, above, field, emptyParts;
        uint8_t leftCount, aboveCount;  // in every numCoeffs entry of the neighbour
    };
    // The neighbour counts lead to different code tables: 3 and 5 give nC 4 for the first part, 2
    // and 9 give 6. Pattern 47 is 0x2F, all luma with chroma DC and AC, and 16 + 9 is luma blocks
    // 0 and 3 with chroma DC.
    const Case cases[] = {
        {"pattern 0", 0, true, true, false, false, 3, 5},
        {"pattern 5", 5, true, true, false, false, 2, 9},
        {"only block 3", 8, false, false, false, false, 0, 0},
        {"four empty parts", 1, true, false, false, true, 4, 0},
        // nC (16 + 0 + 1) >> 1 = 8 for the first part.
        {"I_PCM on the left, an empty block above", 15, true, true, false, false, 16, 0},
        {"above only", 7, false, true, false, false, 0, 6},
        {"field scan", 15, true, true, true, false, 1, 2},
        {"chroma after the luma", 47, true, true, false, false, 3, 1},
        {"chroma DC only", 16 + 9, false, true, true, false, 0, 4},
    };
    // One generator serves the cases and the trials in turn, so adding or removing a case changes
    // the data of everything after it.
    std::mt19937 rng(h264test::TestSeed());
    auto run = [&](const Neighbourhood& n, bool emptyParts, const std::string& what) {
        BitWriter w;
        Expected e = WriteCavlcResidual(w, *t, n, scans.rows[n.field], rng, emptyParts);
        // Must be taken before the trailing bits are added, or they would count as residual.
        e.bits = w.BitCount();
        w.UE(rng() % 64);  // what follows the residual: the reader leaves it
        w.Bits(rng(), 32);
        // The same bytes are read by both variants, so a difference between them can only come
        // from the data types.
        ExpectCavlcReads<data_types_8bit>(n, w.Bytes(), e, what.c_str());
        ExpectCavlcReads<data_types_16bit>(n, w.Bytes(), e, what.c_str());
    };
    for (const Case& c : cases) {
        Neighbourhood n;
        n.left = c.left;
        n.above = c.above;
        n.field = c.field;
        n.cbp = c.cbp;
        std::memset(n.leftMb.numCoeffs, c.leftCount, sizeof(n.leftMb.numCoeffs));
        std::memset(n.aboveMb.numCoeffs, c.aboveCount, sizeof(n.aboveMb.numCoeffs));
        // The case is found by the words in its name, so the name and this text must change
        // together. Entry 12 is the bottom-left block of the macroblock above, the one the first
        // part uses.
        if (std::string(c.what).find("empty block above") != std::string::npos)
            n.aboveMb.numCoeffs[12] = 0;
        run(n, c.emptyParts, c.what);
    }
    for (int trial = 0; trial < 300; ++trial) {
        Neighbourhood n;
        n.left = rng() % 3 != 0;
        n.above = rng() % 3 != 0;
        n.field = rng() % 2;
        // Values below 48 cover each luma pattern with no chroma, DC only, and DC with AC. 0x10
        // and 0x20 are never set together.
        n.cbp = rng() % 48;
        for (uint8_t& v : n.leftMb.numCoeffs)
            v = uint8_t(rng() % 17);
        for (uint8_t& v : n.aboveMb.numCoeffs)
            v = uint8_t(rng() % 17);
        // About one trial in eight has only empty luma parts; its chroma stays random.
        run(n, rng() % 8 == 0, "trial " + std::to_string(trial));
    }
}

// The CABAC reader of 8x8 luma blocks: no coded_block_flag, one 64-value block per pattern bit,
// four lumaCBP bits each, and nothing read for an uncoded block. A marker bin after the residual
// must decode as written.
TEST(H264Residual8x8, CabacLumaBlocksReadAsWritten) {
    const Scans& scans = LibavcodecScans();
    if (scans.rows[0].empty())
        GTEST_SKIP() << scans.why << " (libavcodec-dev)";
    using parser_t = HighFrame420<data_types_16bit, TH264ParserCABAC>;
    std::mt19937 rng(h264test::TestSeed());
    for (int trial = 0; trial < 64; ++trial) {
        // The pattern changes with each trial and the scan after every 16, so 64 trials take each
        // pair twice. Trial 21 is pattern 5 with the field scan.
        const uint32_t cbp = uint32_t(trial % 16);
        const int field = (trial / 16) % 2;
        std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER);
        for (uint8_t& c : initial)
            c = uint8_t(rng() % 126);
        BitWriter w;
        h264test::CabacEncoder enc(w);
        // The encoder works on a copy, because the parser must start from the same untouched
        // states.
        std::vector<uint8_t> ctx = initial;
        // The row is chosen by frame or field coding. Entry 1 is the base for the significance
        // flags, 2 for the last flags and 3 for the levels.
        const uint32_t* base = ctxIdxOffset8x8[field];
        std::vector<int32_t> want;
        for (int b = 0; b < 4; ++b) {
            if (!(cbp & (1u << b)))
                continue;
            // These coefficients are in scan order; they are put into raster order only for the
            // comparison.
            std::vector<int32_t> coeffs = RandomPart(rng, 64, 20);
            if (Count(coeffs) == 0)
                coeffs[rng() % 64] = 1;  // a coded 8x8 block under CABAC has a coefficient
            size_t lastPos = 0;
            for (size_t i = 0; i < 64; ++i)
                if (coeffs[i] != 0)
                    lastPos = i;
            // Context increment of the last flag, from the first range end above i: position 0
            // gives 0, 1 to 15 give 1, 16 to 31 give 2, and 60 to 62 give 8. The search needs i
            // below 63, which the loop below ensures.
            auto lastInc = [](size_t i) -> uint32_t {
                static constexpr size_t kEnds[] = {1, 16, 32, 40, 48, 52, 56, 60, 63};
                uint32_t inc = 0;
                while (i >= kEnds[inc])
                    ++inc;
                return inc;
            };
            // Position 63 has no flags of its own. If none of the first 63 positions is marked as
            // last, the reader must infer that the coefficient at 63 is there.
            for (size_t i = 0; i < 63 && i <= lastPos; ++i) {
                enc.EncodeDecision(ctx[base[1] + ctxIdxIncSignificantCoeffFlag[field][i]], coeffs[i] != 0);
                if (coeffs[i] != 0)
                    enc.EncodeDecision(ctx[base[2] + lastInc(i)], i == lastPos);
            }
            // Levels in reverse scan order: coeff_abs_level_minus1 (prefix TU with cMax 14 on
            // ctxIdx 426 +, suffix UEG0 bypass) and the sign, as clause 9.3.2.3 binarises them.
            uint32_t numGt1 = 0, numEq1 = 0;
            for (size_t i = 64; i-- > 0;) {
                if (coeffs[i] == 0)
                    continue;
                const uint32_t absMinus1 = uint32_t(std::abs(coeffs[i])) - 1;
                // The first bin's context grows with the levels of magnitude 1 seen so far, up to
                // 4, and falls to 0 for good after a larger one. Levels 1, 1, 3, 1 in coding order
                // use increments 1, 2, 3, 0.
                const uint32_t inc0 = numGt1 != 0 ? 0 : std::min<uint32_t>(4, 1 + numEq1);
                const uint32_t incN = 5 + std::min<uint32_t>(4, numGt1);
                const uint32_t levels = base[3] + ctxIdxBlockCatOffset[LUMA_8X8_AC_LEVELS][3];
                const uint32_t prefix = std::min<uint32_t>(absMinus1, 14);
                // The prefix is that many ones and a closing zero, which is dropped at 14. A
                // magnitude of 3 gives the bins 1, 1, 0, the first with inc0 and the others with
                // incN.
                for (uint32_t k = 0; k < prefix + (prefix < 14 ? 1 : 0); ++k)
                    enc.EncodeDecision(ctx[levels + (k == 0 ? inc0 : incN)], k < prefix);
                // Exp-Golomb suffix of order 0. For a magnitude of 20, absMinus1 is 19 and v is 5:
                // two ones leave v = 2 and kk = 2, then come the zero and the bits 1, 0.
                if (absMinus1 >= 14) {
                    uint32_t v = absMinus1 - 14, kk = 0;
                    while (v >= (1u << kk)) {
                        enc.EncodeBypass(1);
                        v -= 1u << kk;
                        ++kk;
                    }
                    enc.EncodeBypass(0);
                    while (kk-- > 0)
                        enc.EncodeBypass((v >> kk) & 1);
                }
                enc.EncodeBypass(coeffs[i] < 0);
                if (absMinus1 == 0)
                    ++numEq1;
                else
                    ++numGt1;
            }
            std::vector<int32_t> block(64, 0);
            for (size_t i = 0; i < 64; ++i)
                block[scans.rows[field][i]] = coeffs[i];
            want.insert(want.end(), block.begin(), block.end());
        }
        enc.EncodeDecision(ctx[0], 1);  // the marker
        enc.EncodeTerminate(1);
        w.AlignZero();

        auto p = std::make_unique<parser_t>();
        H264_MB_INFO cur{};
        cur.mb_type = I_8x8;
        cur.isField = uint8_t(field);
        cur.transform_size_8x8_flag = 1;
        cur.lumaCBP = 1;  // bit 0 is not the reader's
        p->m_pMbInfo = &cur;
        p->coded_block_pattern = cbp;
        std::vector<int32_t> buffer(816, 0x5A5A);
        p->m_pWriteCoeffsLuma = buffer.data();
        p->m_pWriteCoeffsChroma = buffer.data() + H264_CHROMA_COEFFS_OFFSET;
        Data data(w.Bytes());
        std::memset(&p->bitStream, 0, sizeof(p->bitStream));
        InitializeBitStream(p->bitStream, data.buf.get(), data.buf.get() + data.size);
        // The states are loaded after the memset, which would clear them, and before the first bin
        // is decoded.
        std::memcpy(p->bitStream.context, initial.data(), CABAC_CONTEXT_NUMBER);
        InitializeCABACDecoding(p->bitStream);
        p->Decode8x8ACResidual();
        SCOPED_TRACE("pattern " + std::to_string(cbp) + (field ? ", field" : ", frame"));
        ASSERT_EQ(p->m_pWriteCoeffsLuma - buffer.data(), ptrdiff_t(want.size()));
        EXPECT_EQ(std::vector<int32_t>(buffer.begin(), buffer.begin() + ptrdiff_t(want.size())), want);
        EXPECT_EQ(buffer[want.size()], 0x5A5A);
        // The patterns have no chroma bits, so the chroma pointer must not move.
        EXPECT_EQ(p->m_pWriteCoeffsChroma - buffer.data(), ptrdiff_t(H264_CHROMA_COEFFS_OFFSET));
        // Starts at 1 because the reader must keep the bit set in cur.lumaCBP before the call.
        uint32_t bits = 1;
        for (uint32_t b = 0; b < 4; ++b)
            if (cbp & (1u << b))
                bits |= 0x1Eu << (4 * b);
        EXPECT_EQ(cur.lumaCBP, bits);
        // The marker comes out right only if the parser consumed the same bins as were encoded, so
        // this stands in for the bit position checked in the CAVLC test.
        EXPECT_EQ(DecodeCABACBin(p->bitStream, 0), 1u);
    }
}

// The de-interleaved 8x8 scans against libavcodec's CAVLC scans, the runs' first and last
// entries as they are known, and each row a permutation.
TEST(H264Residual8x8, CavlcScanRunsEqualLibavcodec) {
    std::string why;
    const auto zigzag = h264test::ReadLibavcodecSymbol("h264_slice.o", "zigzag_scan8x8_cavlc", &why);
    const auto field = zigzag ? h264test::ReadLibavcodecSymbol("h264_slice.o", "field_scan8x8_cavlc", &why) : std::nullopt;
    if (!field)
        GTEST_SKIP() << why << " (libavcodec-dev)";
    // The sizes are asserted first, as the loop indexes both tables up to 63.
    ASSERT_GE(zigzag->size(), 64u);
    ASSERT_GE(field->size(), 64u);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Block8x8ScanMatrixCAVLC[0][i], (*zigzag)[size_t(i)]) << "frame " << i;
        EXPECT_EQ(Block8x8ScanMatrixCAVLC[1][i], (*field)[size_t(i)]) << "field " << i;
    }
    // Run k holds scan positions k, k + 4, k + 8 and so on. The zig-zag begins 0, 1, 8, 16, 9, so
    // run 0 begins 0, 9.
    const uint8_t heads[2][4][4] = {{{0, 9, 17, 18}, {1, 2, 24, 11}, {8, 3, 32, 4}, {16, 10, 25, 5}},
                                    {{0, 9, 2, 56}, {8, 24, 25, 33}, {16, 32, 40, 10}, {1, 17, 48, 3}}};
    // Entry 15 of run k is scan position 60 + k, so these are the last four positions of each
    // scan.
    const uint8_t ends[2][4] = {{47, 55, 62, 63}, {39, 47, 55, 63}};
    for (int s = 0; s < 2; ++s) {
        std::vector<uint8_t> row(Block8x8ScanMatrixCAVLC[s], Block8x8ScanMatrixCAVLC[s] + 64);
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(row[size_t(16 * k + i)], heads[s][k][i]) << "row " << s << " run " << k;
            EXPECT_EQ(row[size_t(16 * k + 15)], ends[s][k]) << "row " << s << " run " << k;
        }
        // Sorting destroys the order, so it is done on the copy and after the runs are checked. A
        // raster position that is missing or doubled then shows as an entry unlike its index.
        std::sort(row.begin(), row.end());
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(row[size_t(i)], i) << "row " << s;
    }
}

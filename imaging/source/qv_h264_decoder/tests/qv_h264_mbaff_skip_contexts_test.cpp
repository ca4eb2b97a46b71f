// The contexts of mb_skip_flag and mb_field_decoding_flag in MBAFF frames under CABAC, against
// the standard's derivation written here: neighbours A and B of a macroblock by Table 6-4
// (clauses 6.4.10.1 and 6.4.12.2, luma locations (-1, 0) and (0, -1)), ctxIdxInc as the sum of
// condTermFlagA and condTermFlagB (clause 9.3.3.1.1.1), and for the field flag the left and
// above pairs (clause 6.4.10). The context a decode used is the one whose state moved.
// Under CAVLC, the skip counter over pairs against a walker of the slice data loop of clause
// 7.3.4 on crafted pair sequences: after the top the count tells whether the pair's flag is in
// the stream (the top coded, or the run ending at the top) or inferred (both skipped).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "h264_bit_writer.h"
#include "h264_test_seed.h"

#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"
#include "qv_h264_decoder/macroblock/TH264ParserCAVLC.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

using namespace QuovantSoftware;

namespace {

// The walk's members with the parser's own types.
struct WalkStandIn : CH264DecompressorMBAFF {
    H264_DECODING_CONTEXT m_decCtx{};
    int16_t coeffs[1024] = {};
    int16_t* m_pWriteCoeffsLuma = coeffs;
    int16_t* m_pWriteCoeffsChroma = coeffs + 272;
};
using MbaffParser = TH264ParserCABAC<Main, MBAFF, Chroma420, data_types_8bit, WalkStandIn>;
using MbaffParserCAVLC = TH264ParserCAVLC<Main, MBAFF, Chroma420, data_types_8bit, WalkStandIn>;

enum class At { Top, BottomKnown, BottomAhead };
const char* Name(At a) {
    return a == At::Top ? "top" : a == At::BottomKnown ? "bottom known" : "bottom read ahead";
}
enum class Pair { Absent, Frame, Field };
const char* Name(Pair p) { return p == Pair::Absent ? "absent" : p == Pair::Frame ? "frame" : "field"; }

// A picture two pairs wide and two pair rows high; the current pair at (1, 1) when it has a left
// and an above pair, its neighbours missing by standing at the picture's edge.
struct Scene {
    Pair left, above;
    uint32_t cx, cy;
    std::vector<H264_MB_INFO> records = std::vector<H264_MB_INFO>(8);
    H264_MB_INFO* Record(uint32_t x, uint32_t mbRow) { return &records[size_t(mbRow) * 2 + x]; }
    H264_MB_INFO* LeftTop() { return left == Pair::Absent ? nullptr : Record(cx - 1, 2 * cy); }
    H264_MB_INFO* LeftBottom() { return left == Pair::Absent ? nullptr : Record(cx - 1, 2 * cy + 1); }
    H264_MB_INFO* AboveTop() { return above == Pair::Absent ? nullptr : Record(cx, 2 * cy - 2); }
    H264_MB_INFO* AboveBottom() { return above == Pair::Absent ? nullptr : Record(cx, 2 * cy - 1); }
    H264_MB_INFO* Top() { return Record(cx, 2 * cy); }

    // Table 6-4 at (-1, 0): the left pair's top, but for a bottom macroblock its bottom when the
    // left pair is of the same kind.
    H264_MB_INFO* A(bool bottom, bool field) {
        if (!bottom)
            return LeftTop();
        return (left == Pair::Field) == field ? LeftBottom() : LeftTop();
    }
    // Table 6-4 at (0, -1): a frame bottom sees its own top; a field top the above field pair's
    // top; everything else the above pair's bottom.
    H264_MB_INFO* B(bool bottom, bool field) {
        if (bottom && !field)
            return Top();
        if (!bottom && field && above == Pair::Field)
            return AboveTop();
        return AboveBottom();
    }
    // Clause 7.4.4: a pair whose flag is not (yet) decoded takes the left pair's, else the
    // above pair's, else frame.
    bool Inferred() const { return left != Pair::Absent ? left == Pair::Field : above == Pair::Field; }
};

uint32_t CondTerm(const H264_MB_INFO* p) { return p != nullptr && p->mb_skip_type != Mb_Skip; }

// The state every context starts at (state 20, MPS 0), so that a decode from offset 0 moves only
// its own context to state 21.
constexpr uint8_t kStart = 40;

struct Engine {
    uint8_t data[64] = {};
    void Arm(H264_BIT_STREAM_CABAC& bs) {
        bs = {};
        bs.pbCur = data;
        bs.pbSrcEnd = data + sizeof(data);
        bs.codIRange = 510;
        bs.codIOffset = 0;
        for (uint8_t& c : bs.context)
            c = kStart;
    }
};

// The increment over [first, first + 3) whose context moved, -1 for none or several.
int Moved(const H264_BIT_STREAM_CABAC& bs, uint32_t first) {
    int found = -1;
    for (uint32_t k = 0; k < 3; ++k) {
        if (bs.context[first + k] != kStart) {
            if (found >= 0)
                return -1;
            found = int(k);
        }
    }
    return found;
}

TEST(H264MbaffSkipContexts, SkipAndFieldFlagContextsEqualTheStandardsDerivation) {
    Engine engine;
    H264_SEQ_PARAM_SET sps{};
    sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    int cases = 0;
    for (At at : {At::Top, At::BottomKnown, At::BottomAhead})
        for (bool field : {false, true})
            for (Pair left : {Pair::Absent, Pair::Frame, Pair::Field})
                for (Pair above : {Pair::Absent, Pair::Frame, Pair::Field})
                    for (uint32_t skips = 0; skips < 32; ++skips)
                        for (uint32_t firstSkip : {uint32_t(P_MB_SKIP_FLAG_CTX), uint32_t(B_MB_SKIP_FLAG_CTX)}) {
                            Scene s{left, above, left != Pair::Absent ? 1u : 0u, above != Pair::Absent ? 1u : 0u};
                            // A top's flag and a bottom's read ahead come before the pair's
                            // field flag: there the pair's kind is the inferred one, and kinds
                            // the neighbours do not infer cannot occur.
                            if (at != At::BottomKnown && field != s.Inferred())
                                continue;
                            ++cases;
                            const std::string where = std::string(Name(at)) + (field ? " field" : " frame") +
                                                      " left " + Name(left) + " above " + Name(above) + " skips " +
                                                      std::to_string(skips) + " ctx " + std::to_string(firstSkip);
                            MbaffParser d;
                            d.m_pSeqParamSet = &sps;
                            d.m_pMbInfoBase = s.records.data();
                            d.m_mbInfoStride = 2;
                            d.m_mbWidth = 2;
                            d.m_mbUnit = 2;
                            d.m_mbFirst = 0;
                            H264_BASE_CONTEXT ctx{};
                            ctx.mbY = 2 * s.cy;
                            d.pairMbY = 2 * s.cy;
                            d.m_mbX = 0;
                            d.m_mbAddr = 4 * s.cy;
                            d.m_pMbInfo = s.Record(0, 2 * s.cy);
                            d.PrepareNeighbours(ctx);
                            auto pairKind = [](Pair p) { return uint8_t(p == Pair::Field); };
                            if (s.cx == 1) {  // walk the left pair
                                d.m_pMbInfo->isField = pairKind(left);
                                d.SetNeighbouringMbTop();
                                d.AdvanceMacroBlockTop();
                                d.m_pMbInfo->isField = pairKind(left);
                                d.SetNeighbouringMbBottom();
                                d.AdvanceMacroBlockBottom();
                                d.AdvanceNeighbours(ctx);
                            }
                            ASSERT_EQ(d.m_pMbInfo, s.Top()) << where;
                            // The neighbours' kinds and skip flags, and whether the own top
                            // was skipped.
                            H264_MB_INFO* others[4] = {s.LeftTop(), s.LeftBottom(), s.AboveTop(), s.AboveBottom()};
                            for (uint32_t i = 0; i < 4; ++i) {
                                if (others[i] != nullptr) {
                                    others[i]->isField = pairKind(i < 2 ? left : above);
                                    others[i]->mb_skip_type = (skips >> i) & 1 ? Mb_Skip : Mb_Regular;
                                }
                            }
                            H264_MB_INFO* top = s.Top();
                            const bool topSkipped = at == At::BottomAhead || ((skips >> 4) & 1) != 0;
                            top->isField = uint8_t(field);
                            top->mb_skip_type = at == At::Top ? Mb_Regular : topSkipped ? Mb_Skip : Mb_Regular;
                            ASSERT_EQ(d.InheritMbPairStructure(), uint32_t(s.Inferred())) << where;

                            const bool bottom = at != At::Top;
                            const uint32_t expected = CondTerm(s.A(bottom, field)) + CondTerm(s.B(bottom, field));
                            engine.Arm(d.bitStream);
                            bool skipped = true;
                            if (at == At::Top) {
                                d.SetNeighbouringMbTop();
                                skipped = d.DecodeTopMBSkipFlag(firstSkip);
                            } else if (at == At::BottomAhead) {
                                d.SetNeighbouringMbTop();
                                skipped = d.DecodeBottomMBSkipFlag(firstSkip, true);
                            } else {
                                d.SetNeighbouringMbTop();
                                d.AdvanceMacroBlockTop();
                                d.m_pMbInfo->isField = uint8_t(field);
                                d.m_pMbInfo->mb_skip_type = Mb_Regular;
                                d.SetNeighbouringMbBottom();
                                skipped = d.DecodeBottomMBSkipFlag(firstSkip, false);
                            }
                            EXPECT_FALSE(skipped) << where;
                            EXPECT_EQ(Moved(d.bitStream, firstSkip), int(expected)) << where << ": mb_skip_flag";

                            // The pair's flag, read at the first coded macroblock: the top,
                            // or the bottom after a skipped top.
                            if (at != At::BottomKnown || topSkipped) {
                                const uint32_t fieldInc =
                                    uint32_t(left == Pair::Field) + uint32_t(above == Pair::Field);
                                engine.Arm(d.bitStream);
                                EXPECT_EQ(d.DecodeMbPairStructure(), 0u) << where;
                                EXPECT_EQ(Moved(d.bitStream, MB_FIELD_PAIR_FLAG_CTX), int(fieldInc))
                                    << where << ": mb_field_decoding_flag";
                            }
                            if (HasFailure())
                                return;
                        }
    EXPECT_GT(cases, 0);
}

// CAVLC slice data of pairs: per macroblock 'S' skipped or 'C' coded, a coded macroblock's
// layer standing in as the three bits 101 after the pair's flag where it is written.
constexpr uint32_t kLayer = 5;

struct WalkedMb {
    bool skipped = true;
    int64_t flagAt = -1;  // the bit position of the pair's flag read before this macroblock
    int64_t end = 0;      // the bit position after its layer
};

// A reader of its own over the written bytes.
struct Reader {
    const std::vector<uint8_t>& bytes;
    int64_t pos = 0;
    uint32_t Bit() {
        const uint32_t b = (bytes[size_t(pos / 8)] >> (7 - pos % 8)) & 1;
        ++pos;
        return b;
    }
    uint32_t UE() {
        int zeros = 0;
        while (Bit() == 0)
            ++zeros;
        uint32_t v = 0;
        for (int i = 0; i < zeros; ++i)
            v = (v << 1) | Bit();
        return (1u << zeros) - 1 + v;
    }
};

// The loop of clause 7.3.4 for a P slice with MbaffFrameFlag 1 under CAVLC; more_rbsp_data()
// is whether bits precede the stop bit at payloadBits.
std::vector<WalkedMb> WalkSliceData(const std::vector<uint8_t>& bytes, int64_t payloadBits, size_t mbs) {
    std::vector<WalkedMb> out(mbs);
    Reader r{bytes};
    size_t addr = 0;
    bool moreDataFlag = true;
    while (moreDataFlag && addr < mbs) {
        const uint32_t run = r.UE();
        const bool prevMbSkipped = run > 0;
        for (uint32_t i = 0; i < run && addr < mbs; ++i)
            out[addr++].skipped = true;
        if (run > 0)
            moreDataFlag = r.pos < payloadBits;
        if (moreDataFlag && addr < mbs) {
            if (addr % 2 == 0 || prevMbSkipped) {
                out[addr].flagAt = r.pos;
                r.Bit();
            }
            out[addr].skipped = false;
            r.pos += 3;
            out[addr].end = r.pos;
            ++addr;
        }
        moreDataFlag = r.pos < payloadBits;
    }
    return out;
}

struct PairSequence {
    std::string kinds;  // two letters a pair
    std::vector<uint8_t> field;
};

TEST(H264MbaffSkipCounter, RunsOverPairsFollowTheSliceDataLoop) {
    std::vector<PairSequence> sequences;
    // Runs ending at a top, at a bottom, covering whole pairs, across several pairs, and
    // running out the slice's data.
    for (const char* k : {"SCCC", "CSCC", "SSSSCC", "CCSCSSSCCSSS", "CSSSSC", "SS", "CCCCCS", "SCSCSC", "SSCS"})
        sequences.push_back({k, {}});
    std::mt19937 rng(h264test::TestSeed());
    for (int i = 0; i < 300; ++i) {
        PairSequence q;
        const uint32_t pairs = 1 + rng() % 8;
        for (uint32_t p = 0; p < 2 * pairs; ++p)
            q.kinds += rng() % 2 ? 'S' : 'C';
        sequences.push_back(q);
    }
    for (PairSequence& q : sequences) {
        const size_t mbs = q.kinds.size();
        q.field.resize(mbs / 2);
        for (uint8_t& f : q.field)
            f = uint8_t(rng() % 2);
        // The writer: a run before each coded macroblock, the flag before the pair's first coded
        // one, a final run when the slice ends skipped.
        h264test::BitWriter w;
        uint32_t run = 0;
        for (size_t a = 0; a < mbs; ++a) {
            if (q.kinds[a] == 'S') {
                ++run;
                continue;
            }
            w.UE(run);
            if (a % 2 == 0 || q.kinds[a - 1] == 'S')
                w.Bits(q.field[a / 2], 1);
            run = 0;
            w.Bits(kLayer, 3);
        }
        if (run)
            w.UE(run);
        const int64_t payloadBits = int64_t(w.BitCount());
        w.TrailingBits();
        std::vector<uint8_t> bytes = w.Bytes();
        const std::vector<WalkedMb> walked = WalkSliceData(bytes, payloadBits, mbs);

        // The decoder's reader over the data followed by the padding the slice keeps.
        std::unique_ptr<uint8_t[]> buf(new uint8_t[bytes.size() + SOURCE_SAFE_GUARD]);
        std::memcpy(buf.get(), bytes.data(), bytes.size());
        std::memset(buf.get() + bytes.size(), 0xFF, SOURCE_SAFE_GUARD);
        MbaffParserCAVLC d;
        InitializeBitStream(d.bitStream, buf.get(), buf.get() + bytes.size());
        d.m_decCtx.mbFirst = 0;
        d.m_decCtx.mbLast = uint32_t(mbs);
        d.m_decCtx.mbUnit = 2;
        std::vector<H264_MB_INFO> records(mbs);
        for (size_t a = 0; a < mbs; ++a) {
            const std::string where = q.kinds + " macroblock " + std::to_string(a);
            d.m_pMbInfo = &records[a];
            const bool skipped = d.DecodeSkipping();
            ASSERT_EQ(skipped, walked[a].skipped) << where;
            EXPECT_EQ(records[a].mb_skip_type, skipped ? Mb_Skip : Mb_Regular) << where;
            if (a % 2 == 0) {
                // After the top: 0 the top is coded (its bottom's run still to read), 1 the run
                // ends at it, more the bottom is skipped too and the pair's flag is not in the
                // stream.
                const int64_t flagAt = walked[a].flagAt >= 0 ? walked[a].flagAt : walked[a + 1].flagAt;
                const uint32_t count = d.m_decCtx.mb_skip_run;
                EXPECT_EQ(count <= 1, flagAt >= 0) << where << " count " << count;
                EXPECT_EQ(count >= 2, skipped && walked[a + 1].skipped) << where << " count " << count;
                if (count <= 1 && flagAt >= 0) {
                    ASSERT_EQ(BitPosition(d.bitStream, buf.get()), flagAt) << where;
                    EXPECT_EQ(GetBit(d.bitStream), q.field[a / 2]) << where;
                }
            }
            if (!skipped) {
                EXPECT_EQ(GetBits(d.bitStream, 3), kLayer) << where;
                EXPECT_EQ(BitPosition(d.bitStream, buf.get()), walked[a].end) << where;
            }
            if (HasFailure())
                return;
        }
        EXPECT_FALSE(d.IsThereMoreData()) << q.kinds;
    }
}

}  // namespace

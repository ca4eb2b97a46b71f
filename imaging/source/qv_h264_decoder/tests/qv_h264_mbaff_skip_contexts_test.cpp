// The contexts of mb_skip_flag and mb_field_decoding_flag in MBAFF frames under CABAC, against
// the standard's derivation written here: neighbours A and B of a macroblock by Table 6-4
// (clauses 6.4.10.1 and 6.4.12.2, luma locations (-1, 0) and (0, -1)), ctxIdxInc as the sum of
// condTermFlagA and condTermFlagB (clause 9.3.3.1.1.1), and for the field flag the left and
// above pairs (clause 6.4.10). The context a decode used is the one whose state moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qv_h264_decoder/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/TH264ParserCABAC.h"
#include "qv_h264_decoder/qv_h264_bit_stream_cabac.h"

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

}  // namespace

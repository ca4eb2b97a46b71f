// The MBAFF boundary strengths against ITU-T H.264 8.7.2.1 on random pair neighbourhoods: a
// frame or field pair with a left and an above pair each absent, of frame or of field
// macroblocks, in I, P and B slices. For every line of every edge of both macroblocks the test
// finds p0 and q0 by their frame coordinates (6.4.1, 8.7.1), takes bS from the macroblocks that
// hold them, and compares it with the strength the deblocker's operations leave for that line
// (mixed left edges: eight strengths over the two halves of the rows; the top edge of a frame
// macroblock under a field pair: one word per field), and the neighbour it filters against
// with the macroblock that holds p0.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "h264_mbaff_deblocking_model.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/macroblock/TH264DeblockingProcessor.h"

using namespace QuovantSoftware;
using namespace h264test;
using namespace h264test::mbaff;

namespace {

struct Deblocker : CH264DeblockerMBAFF {};

// Pairs 0 (unused), 1 (above), 2 (left) and 3 (current) of a frame two pairs wide; record row
// 2r + t holds the macroblocks at position t of pair row r.
constexpr int kAbove = 1, kLeft = 2, kCurrent = 3;

struct Neighbourhood {
    PairFrame frame;
    bool haveLeft, haveAbove;
    H264_MB_INFO records[8];
    H264_MB_INFO* Slot(int pair, int t) { return &records[(2 * (pair / 2) + t) * 2 + pair % 2]; }
    const H264_MB_INFO* Record(int pair, int t) const { return &records[(2 * (pair / 2) + t) * 2 + pair % 2]; }
};

// The operations 25.105 runs for one direction of the current macroblock.
void RunDirection(Deblocker& d, bool vertical, eH264SliceType type) {
    const H264_MB_INFO& mb = *d.m_pMbInfo;
    const bool intra = type == I_SLICE || uint32_t(mb.mb_type) < 256;
    const bool field = mb.isField != 0;
    const bool one = mb.mbDivType == Div_16x16;
    if (intra) {
        if (vertical) {
            d.mixedModeEdgeFlag[0] ? d.PrepareIMbVertOuterMixed() : d.PrepareIMbVertOuter();
            d.PrepareIMbVertInner();
        } else {
            d.mixedModeEdgeFlag[1] && !field ? d.PrepareIMbHorzOuterExtra() : d.PrepareIMbHorzOuter();
            d.PrepareIMbHorzInner();
        }
        return;
    }
    const bool b = type == B_SLICE;
    if (vertical) {
        if (d.mixedModeEdgeFlag[0])
            field ? d.PreparePMbVertOuterMixedField() : d.PreparePMbVertOuterMixedFrame();
        else
            b ? d.PrepareBMbVertOuter() : d.PreparePMbVertOuter();
        one ? d.PreparePMbVertInner16x16() : b ? d.PrepareBMbVertInner8x8() : d.PreparePMbVertInner8x8();
    } else {
        if (d.mixedModeEdgeFlag[1] && !field)
            d.PreparePMbHorzOuterMixedFrame();
        else if (d.mixedModeEdgeFlag[1])
            d.PreparePMbHorzOuterMixedField(d.m_pAboveMb);
        else
            b ? d.PrepareBMbHorzOuter() : d.PreparePMbHorzOuter();
        one ? d.PreparePMbHorzInner16x16() : b ? d.PrepareBMbHorzInner8x8() : d.PreparePMbHorzInner8x8();
    }
}

void ExpectMacroblock(Deblocker& d, const Neighbourhood& n, int t, eH264SliceType type) {
    const PairFrame& f = n.frame;
    const bool field = f.field[kCurrent];
    const int py = kCurrent / f.w, px = kCurrent % f.w;
    t == 0 ? d.PrepareNeighboursMbTop() : d.PrepareNeighboursMbBottom();
    ASSERT_EQ(d.m_maxVerDiff, field ? 2u : 4u);
    ASSERT_EQ(d.leftBlock, t == 0 ? 3u : 11u);
    ASSERT_EQ(d.mixedModeEdgeFlag[0], n.haveLeft && f.field[kLeft] != field ? 1u : 0u);
    // The top edge: inside the pair for a bottom frame macroblock, else against the above pair.
    const bool haveTop = (t == 1 && !field) || n.haveAbove;
    const bool topMixed = !(t == 1 && !field) && n.haveAbove && f.field[kAbove] != field;
    ASSERT_EQ(d.mixedModeEdgeFlag[1], topMixed ? 1u : 0u);
    const bool twice = topMixed && !field;  // a top frame macroblock under a field pair
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(std::string(vertical ? "vertical" : "horizontal") + (field ? " field" : " frame") +
                     " macroblock " + std::to_string(t) + (n.haveLeft ? (f.field[kLeft] ? ", left field" : ", left frame") : "") +
                     (n.haveAbove ? (f.field[kAbove] ? ", above field" : ", above frame") : ""));
        RunDirection(d, vertical, type);
        if (twice && !vertical) {
            for (int w = 1; w < 4; ++w)
                ASSERT_EQ(d.outer_edge_strengths[w] | d.extra_edge_strengths[w], 0u);
        }
        for (int e = 0; e < 4; ++e)
            for (int line = 0; line < 16; ++line)
                for (int parity = 0; parity < (!vertical && e == 0 && twice ? 2 : 1); ++parity) {
                    // q0 and p0 in frame coordinates, and what the deblocker holds for the line.
                    const Where q = vertical ? Where{kCurrent, t, line, 4 * e} : Where{kCurrent, t, 4 * e, line};
                    const int qx = px * 16 + q.col;
                    int qy = FrameRow(f, kCurrent, t, q.row, 16);
                    int px0 = qx, py0 = qy;
                    if (vertical)
                        px0 = qx - 1;
                    else if (e == 0 && twice)
                        qy = py * 32 + parity, py0 = qy - 2;
                    else
                        py0 = qy - (field ? 2 : 1);
                    int got;
                    const H264_MB_INFO* against = nullptr;
                    if (e != 0) {
                        got = d.strengths[4 * e + line / 4];
                    } else if (vertical && d.mixedModeEdgeFlag[0]) {
                        const int h = field ? line / 8 : line % 2, k = field ? (line % 8) / 2 : line / 4;
                        got = d.complex_strengths[4 * h + k];
                        against = d.m_pLeftNeighbour + h * d.m_mbInfoStride;
                        ASSERT_EQ(d.edge_strengths[0], 0u);
                    } else if (!vertical && twice) {
                        got = (parity == 0 ? d.outer_strengths : d.extra_strengths)[line / 4];
                        against = d.m_pAboveMb + parity * d.m_mbInfoStride;
                        ASSERT_EQ(d.edge_strengths[0], 0u);
                    } else {
                        got = d.strengths[line / 4];
                        against = vertical ? d.m_pLeftMb : d.m_pAboveMb;
                    }
                    const bool edgeThere = e != 0 || (vertical ? n.haveLeft : haveTop);
                    if (!edgeThere) {
                        ASSERT_EQ(got, 0) << "edge " << e << " line " << line;
                        ASSERT_EQ(against, nullptr);
                        continue;
                    }
                    const Where p = LumaAt(f, px0, py0);
                    if (e == 0) {
                        ASSERT_EQ(against, n.Record(p.pair, p.t)) << "line " << line << " parity " << parity;
                    }
                    const int want = Strength(f, p, LumaAt(f, qx, qy), vertical, e == 0);
                    ASSERT_EQ(got, want) << "edge " << e << " line " << line << " parity " << parity;
                }
    }
}

TEST(H264DeblockingMbaffStrengths, EqualTheStandardOnRandomPairNeighbourhoods) {
    std::mt19937 rng(h264test::TestSeed());
    for (int run = 0; run < 12000; ++run) {
        const eH264SliceType type = run % 3 == 0 ? I_SLICE : run % 3 == 1 ? P_SLICE : B_SLICE;
        const bool cavlc = rng() % 2 == 0;
        Neighbourhood n;
        n.frame = RandomFrame(rng, 2, 2, false, true, type, 8, cavlc);
        n.haveLeft = rng() % 4 != 0;
        n.haveAbove = rng() % 4 != 0;
        for (int pair = 0; pair < 4; ++pair)
            for (int t = 0; t < 2; ++t)
                *n.Slot(pair, t) = n.frame.RecordOf(pair, t);
        Deblocker d;
        d.m_cavlc = cavlc;
        d.m_mbInfoStride = 2;
        d.m_pMbInfo = n.Record(kCurrent, 0);
        d.m_pLeftNeighbour = n.haveLeft ? n.Record(kLeft, 0) : nullptr;
        d.m_pAboveNeighbour = n.haveAbove ? n.Record(kAbove, 0) : nullptr;
        ExpectMacroblock(d, n, 0, type);
        if (HasFatalFailure())
            return;
        d.m_pMbInfo += d.m_mbInfoStride;
        ExpectMacroblock(d, n, 1, type);
        if (HasFatalFailure())
            return;
    }
}

// The cases worth naming, each on a fixed neighbourhood: strengths the Part's edge cases state.
TEST(H264DeblockingMbaffStrengths, NamedCases) {
    std::mt19937 rng(7);
    auto make = [&](bool curField, bool leftField, bool aboveField, bool intra) {
        Neighbourhood n;
        n.frame = RandomFrame(rng, 2, 2, false, false, P_SLICE, 8, false);
        n.frame.field[kCurrent] = curField;
        n.frame.field[kLeft] = leftField;
        n.frame.field[kAbove] = aboveField;
        n.haveLeft = n.haveAbove = true;
        for (int pair = 0; pair < 4; ++pair)
            for (int t = 0; t < 2; ++t) {
                H264_MB_INFO r{};
                r.mb_type = intra && pair == kCurrent ? I_4x4 : P_16x16;
                r.mbDivType = Div_16x16;
                r.isField = n.frame.field[size_t(pair)];
                for (int b = 0; b < 16; ++b) {
                    r.predType[b] = 1;
                    r.refNum[0][b] = uint8_t(pair);  // every pair its own picture: the normal rule gives 1
                }
                *n.Slot(pair, t) = r;
            }
        return n;
    };
    auto prepare = [](Deblocker& d, const Neighbourhood& n) {
        d.m_mbInfoStride = 2;
        d.m_pMbInfo = n.Record(kCurrent, 0);
        d.m_pLeftNeighbour = n.Record(kLeft, 0);
        d.m_pAboveNeighbour = n.Record(kAbove, 0);
    };
    {
        // A frame pair beside a field pair, inter without coefficients: all eight strengths 1.
        const Neighbourhood n = make(false, true, false, false);
        Deblocker d;
        prepare(d, n);
        d.PrepareNeighboursMbTop();
        EXPECT_EQ(d.mixedModeEdgeFlag[0], 1u);
        EXPECT_EQ(d.leftBlock, 3u);
        d.PreparePMbVertOuterMixedFrame();
        EXPECT_EQ(d.complex_edge_strengths[0], 0x01010101u);
        EXPECT_EQ(d.complex_edge_strengths[1], 0x01010101u);
        EXPECT_EQ(d.edge_strengths[0], 0u);
        d.m_pMbInfo += 2;
        d.PrepareNeighboursMbBottom();
        EXPECT_EQ(d.mixedModeEdgeFlag[0], 1u);
        EXPECT_EQ(d.leftBlock, 11u);
        EXPECT_EQ(d.m_pLeftMb, n.Record(kLeft, 0));
    }
    {
        // A top frame macroblock under a field pair, intra: 3 against each field, edge 0 clear.
        const Neighbourhood n = make(false, false, true, true);
        Deblocker d;
        prepare(d, n);
        d.PrepareNeighboursMbTop();
        EXPECT_EQ(d.mixedModeEdgeFlag[1], 1u);
        EXPECT_EQ(d.m_outerEdgeIntraStrengths, 0x03030303u);
        EXPECT_EQ(d.m_pAboveMb, n.Record(kAbove, 0));
        d.PrepareIMbHorzOuterExtra();
        EXPECT_EQ(d.edge_strengths[0], 0u);
        EXPECT_EQ(d.outer_edge_strengths[0], 0x03030303u);
        EXPECT_EQ(d.extra_edge_strengths[0], 0x03030303u);
        // Its bottom macroblock: the pair's top one above, never mixed, intra strength 4.
        d.m_pMbInfo += 2;
        d.PrepareNeighboursMbBottom();
        EXPECT_EQ(d.m_pAboveMb, n.Record(kCurrent, 0));
        EXPECT_EQ(d.mixedModeEdgeFlag[1], 0u);
        d.PrepareIMbHorzOuter();
        EXPECT_EQ(d.edge_strengths[0], 0x04040404u);
    }
    {
        // A bottom field macroblock under a frame pair: the above pair's bottom macroblock, at least 1.
        const Neighbourhood n = make(true, true, false, false);
        Deblocker d;
        prepare(d, n);
        d.m_pMbInfo += 2;
        d.PrepareNeighboursMbBottom();
        EXPECT_EQ(d.m_pAboveMb, n.Record(kAbove, 1));
        EXPECT_EQ(d.mixedModeEdgeFlag[1], 1u);
        d.PreparePMbHorzOuterMixedField(d.m_pAboveMb);
        EXPECT_EQ(d.edge_strengths[0], 0x01010101u);
    }
    {
        // A field pair under a field pair: same parity above, intra 3, vertical limit 2.
        const Neighbourhood n = make(true, true, true, true);
        Deblocker d;
        prepare(d, n);
        d.PrepareNeighboursMbTop();
        EXPECT_EQ(d.m_pAboveMb, n.Record(kAbove, 0));
        EXPECT_EQ(d.m_maxVerDiff, 2u);
        d.PrepareIMbHorzOuter();
        EXPECT_EQ(d.edge_strengths[0], 0x03030303u);
        d.m_pMbInfo += 2;
        d.PrepareNeighboursMbBottom();
        EXPECT_EQ(d.m_pAboveMb, n.Record(kAbove, 1));
        EXPECT_EQ(d.mixedModeEdgeFlag[1], 0u);
    }
}

}  // namespace

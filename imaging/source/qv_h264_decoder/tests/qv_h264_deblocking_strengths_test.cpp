// Boundary strengths and edge parameters of the deblocking processors against slow models of
// ITU-T H.264 8.7.2.1 and 8.7.2.2. Pairs of synthetic macroblocks are drawn as partitions
// (intra, coefficients per transform block, reference pictures and vectors per partition) and
// written into H264_MB_INFO records the way the row decoders fill them; the model finds p0 and
// q0 of every edge sample in the partitions, never in the records.
#include "qv_h264_decoder/macroblock/TH264DeblockingProcessor.h"
#include "h264_deblocking_records.h"
#include "h264_test_seed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace QuovantSoftware;

namespace {

using namespace h264test;

struct Deblocker : CH264Deblocker {};

// Runs the operations a row job runs for the current macroblock in one direction and returns
// the strengths of the direction, or all zero when an inter macroblock's flag skips it.
void Strengths(Deblocker& d, bool vertical, eH264SliceType type, uint8_t out[16]) {
    const H264_MB_INFO& mb = *d.m_pMbInfo;
    const bool intra = type == I_SLICE || uint32_t(mb.mb_type) < 256;
    const bool one = mb.mbDivType == Div_16x16;
    if (intra) {
        vertical ? (d.PrepareIMbVertOuter(), d.PrepareIMbVertInner()) : (d.PrepareIMbHorzOuter(), d.PrepareIMbHorzInner());
    } else if (type == P_SLICE) {
        if (vertical) {
            d.PreparePMbVertOuter();
            one ? d.PreparePMbVertInner16x16() : d.PreparePMbVertInner8x8();
        } else {
            d.PreparePMbHorzOuter();
            one ? d.PreparePMbHorzInner16x16() : d.PreparePMbHorzInner8x8();
        }
    } else {
        // A B macroblock with one partition shares the P inner operation: both sides of an inner
        // edge have the same motion, so coefficients alone can raise the strength. The outer edge
        // still needs the B form, because the neighbour's references and vectors may differ in
        // both lists.
        if (vertical) {
            d.PrepareBMbVertOuter();
            one ? d.PreparePMbVertInner16x16() : d.PrepareBMbVertInner8x8();
        } else {
            d.PrepareBMbHorzOuter();
            one ? d.PreparePMbHorzInner16x16() : d.PrepareBMbHorzInner8x8();
        }
    }
    std::memcpy(out, d.strengths, 16);
    // A clear flag makes a row job skip the whole direction, so a non-zero strength left behind it
    // would be an edge that loses its filtering. The opposite case, a set flag over zero
    // strengths, is not checked here.
    if (!intra && d.m_flagDeblocking == 0) {
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(out[i], 0) << "flag clear with a non-zero strength";
    }
}

struct PairKind {
    const char* name;
    bool curIntra, curB, nbIntra, nbB, field;
};

// Compares all 32 strengths of cur, 16 per direction, with the model. An ASSERT here or in
// Strengths leaves just that function, so callers that loop have to ask HasFatalFailure
// themselves.
void ExpectPairMatchesModel(const MbModel& cur, const MbModel& left, const MbModel& above, bool field, bool haveLeft,
                            bool haveAbove, std::mt19937& rng) {
    const H264_MB_INFO rc = Record(cur, rng), rl = Record(left, rng), ra = Record(above, rng);
    Deblocker d;
    // Smallest vertical vector difference that gives strength 1, in quarter samples: 4 in frames,
    // 2 in fields, where a row step covers two frame rows. The horizontal limit stays 4 in both.
    d.m_maxVerDiff = field ? 2 : 4;
    // One byte per segment of an outer intra edge. H.264 lowers 4 to 3 in field pictures for
    // horizontal edges alone and keeps 4 on vertical ones, which is why the model is given both
    // the direction and the field flag.
    d.m_outerEdgeIntraStrengths = field ? 0x03030303u : 0x04040404u;
    d.m_pMbInfo = &rc;
    d.m_pLeftMb = haveLeft ? &rl : nullptr;
    d.m_pAboveMb = haveAbove ? &ra : nullptr;
    const eH264SliceType type = cur.intra && rng() % 2 ? I_SLICE : cur.bSlice ? B_SLICE : P_SLICE;
    for (const bool vertical : {true, false}) {
        uint8_t got[16];
        Strengths(d, vertical, type, got);
        for (int e = 0; e < 4; ++e)
            for (int s = 0; s < 4; ++s) {
                // Strengths lie as edge, then segment, in both directions, while blocks are
                // numbered in raster order, so the roles of row and column swap. Edge 2, segment 1
                // is block 6 against 5 when vertical, and block 9 against 5 when horizontal.
                const int qi = vertical ? 4 * s + e : 4 * e + s;
                int want;
                if (e == 0) {
                    const MbModel& nb = vertical ? left : above;
                    const bool have = vertical ? haveLeft : haveAbove;
                    // On edge 0 the p block lies in the neighbour: qi + 3 is the last column of
                    // the same row on the left, qi + 12 the bottom row of the same column above.
                    // Without a neighbour the expected strength is 0, even for an intra
                    // macroblock.
                    want = have ? ModelStrength(nb, vertical ? qi + 3 : qi + 12, cur, qi, true, vertical, field) : 0;
                } else {
                    want = ModelStrength(cur, vertical ? qi - 1 : qi - 4, cur, qi, false, vertical, field);
                }
                ASSERT_EQ(int(got[4 * e + s]), want)
                    << (vertical ? "vertical" : "horizontal") << " edge " << e << " segment " << s << " div "
                    << cur.div << " t8x8 " << cur.transform8x8 << " field " << field;
            }
    }
}

// The names become test name suffixes, which GoogleTest requires to be unique and made of letters,
// digits and underscores.
const PairKind kPairs[] = {
    {"intra_intra", true, false, true, false, false},
    {"p_p", false, false, false, false, false},
    {"p_intra", false, false, true, false, false},
    {"b_b", false, true, false, true, false},
    {"b_p", false, true, false, false, false},
    {"p_beside_b", false, false, false, true, false},  // the standard's rule, not list 0 alone
    {"p_p_field", false, false, false, false, true},
    {"b_b_field", false, true, false, true, true},
    {"intra_b_field", true, true, false, true, true},
};

class H264DeblockingStrengths : public ::testing::TestWithParam<PairKind> {};

TEST_P(H264DeblockingStrengths, EqualTheModelOnRandomPairs) {
    const PairKind& k = GetParam();
    std::mt19937 rng(h264test::TestSeed());
    for (int i = 0; i < 120000; ++i) {
        const int bx = int(rng() % 8), by = int(rng() % 8);
        const MbModel cur = RandomMb(rng, k.curIntra, k.curB, bx, by);
        const MbModel left = RandomMb(rng, k.nbIntra, k.nbB, bx, by);
        // The neighbour kind is strict for the left macroblock only. The one above also turns
        // intra in about a quarter of the draws, so one inter macroblock can meet an inter
        // neighbour on one side and an intra one on the other.
        const MbModel above = RandomMb(rng, rng() % 4 == 0 || k.nbIntra, k.nbB, bx, by);
        ExpectPairMatchesModel(cur, left, above, k.field, rng() % 8 != 0, rng() % 8 != 0, rng);
        // The failed assertion ended the helper, not this loop; without the check, one mismatch
        // would be followed by reports from the remaining pairs.
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, H264DeblockingStrengths, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairKind>& i) { return std::string(i.param.name); });

// Every coded-block pattern of a one-partition macroblock: inner edges carry 2 exactly beside
// coded blocks, whichever way the table is indexed.
TEST(H264DeblockingStrengths, EveryLumaCbpOfTheInnerEdges) {
    std::mt19937 rng(1);
    for (uint32_t cbp = 0; cbp < 0x10000; ++cbp) {
        // Odd patterns, those with block 0 coded, draw a B macroblock and even ones a P
        // macroblock, so both slice types reach the shared one-partition operations.
        MbModel m = RandomMb(rng, false, cbp & 1, 0, 0);
        m.div = Div_16x16;
        m.transform8x8 = false;
        for (int i = 0; i < 16; ++i) {
            // The copy gives all blocks the motion of block 0 and also its coded bit, so the
            // pattern's own bit has to be written after it. With 0x0020 just block 5 is coded, and
            // the strengths of 2 are at segment 1 of edges 1 and 2 in both directions.
            m.b[i] = m.b[0];
            m.b[i].coded = (cbp >> i) & 1;
        }
        // The macroblock stands in for its own neighbours merely to fill the parameters: both are
        // declared absent, so edge 0 is expected to be zero.
        ExpectPairMatchesModel(m, m, m, false, false, false, rng);
        if (HasFatalFailure())
            return;
    }
}

// Fixed cases: vector steps at the thresholds, and the flag that skips a direction.
TEST(H264DeblockingStrengths, VectorThresholdsAndTheSkipFlag) {
    std::mt19937 rng(2);
    struct Step {
        int dx, dy;
        bool field;
        int bS;
    };
    // Each threshold is tried one step below and exactly on it: 3 and 4 across, 3 and 4 down in
    // frames, 1 and 2 down in fields. The negative steps require the magnitude of the difference
    // to be compared.
    const Step kSteps[] = {{3, 0, false, 0}, {4, 0, false, 1}, {0, 3, false, 0}, {0, 4, false, 1},
                           {0, 1, true, 0},  {0, 2, true, 1},  {-4, 0, true, 1}, {-3, -1, true, 0}};
    for (const Step& st : kSteps) {
        MbModel cur = RandomMb(rng, false, false, 0, 0), left = cur;
        cur.div = left.div = Div_16x16;
        for (int i = 0; i < 16; ++i) {
            // No coefficients and the same reference on both sides leave the vector difference as
            // the sole source of a strength.
            cur.b[i] = {false, {1, -1}, {{0, 0}, {0, 0}}};
            left.b[i] = {false, {1, -1}, {{st.dx, st.dy}, {0, 0}}};
        }
        const H264_MB_INFO rc = Record(cur, rng), rl = Record(left, rng);
        Deblocker d;
        d.m_maxVerDiff = st.field ? 2 : 4;
        d.m_outerEdgeIntraStrengths = st.field ? 0x03030303u : 0x04040404u;
        d.m_pMbInfo = &rc;
        d.m_pLeftMb = &rl;
        d.m_pAboveMb = nullptr;
        uint8_t got[16];
        Strengths(d, true, P_SLICE, got);
        EXPECT_EQ(got[0], st.bS) << st.dx << "," << st.dy << (st.field ? " field" : " frame");
        // Inner edges have strength 0 here, since one motion covers the macroblock and nothing is
        // coded. The flag therefore follows the left edge alone, and it must be clear when that
        // edge is 0, which Strengths does not demand.
        EXPECT_EQ(d.m_flagDeblocking != 0, st.bS != 0);
    }
}

// 8.7.2.2 written out: the record a luma or chroma call fills.
struct Recorded {
    // Reset to 0 before each luma or chroma call, since it both counts the callbacks and selects
    // the slot: luma fills slot 0, chroma slot 0 for Cb and slot 1 for Cr.
    int calls = 0;
    QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U r16[2];
    QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U r8[2];
    uint8_t strengths[2][16];
} g_recorded;

void Record16(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    const int i = g_recorded.calls++ % 2;
    std::memcpy(static_cast<void*>(&g_recorded.r16[i]), &r, sizeof(r));  // a packed record: no member copies
    std::memcpy(g_recorded.strengths[i], qvDeblockingStrengths(r), 16);
}
void Record8(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    const int i = g_recorded.calls++ % 2;
    std::memcpy(static_cast<void*>(&g_recorded.r8[i]), &r, sizeof(r));
    std::memcpy(g_recorded.strengths[i], qvDeblockingStrengths(r), 16);
}

// The using declarations make the two edge functions public members, so the test can call them
// directly with a recording callback in place of a filter.
template <class data_types, eChromaFormat chroma>
struct Params : TH264DeblockingTemplate<High, Frame, chroma, data_types, CH264Deblocker> {
    using Base = TH264DeblockingTemplate<High, Frame, chroma, data_types, CH264Deblocker>;
    using Base::ProcessChromaEdge;
    using Base::ProcessLumaEdge;
};

// Table 8-16 (alpha', beta' for index 16 to 51) and Table 8-17 (tC0' for bS 1, 2, 3 at 17 to 51).
constexpr int kAlpha16[36] = {4,  4,  5,  6,  7,  8,  9,  10, 12, 13,  15,  17,  20,  22,  25,  28,  32,  36,
                              40, 45, 50, 56, 63, 71, 80, 90, 101, 113, 127, 144, 162, 182, 203, 226, 255, 255};
constexpr int kBeta16[36] = {2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 6, 6, 7, 7, 8, 8, 9, 9,
                             10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18};
// Rows are bS - 1 and columns index - 17; smaller indices give 0 in every row.
constexpr int kTc17[3][35] = {
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 6, 7, 8, 9, 10, 11, 13},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8, 10, 11, 12, 13, 15, 17},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 6, 7, 8, 9, 10, 11, 13, 14, 16, 18, 20, 23, 25}};

int Alpha(int i) { return i < 16 ? 0 : kAlpha16[i - 16]; }
int Beta(int i) { return i < 16 ? 0 : kBeta16[i - 16]; }
// Strength 4 is expected to carry the value of bS 3, though the standard's bS 4 filter uses no
// tC0: Tc0(51, 4) is 25.
int Tc0(int i, int bS) { return bS == 0 || i < 17 ? 0 : kTc17[(bS > 3 ? 3 : bS) - 1][i - 17]; }

template <class data_types, eChromaFormat chroma>
void ExpectParameters(int depth, std::mt19937& rng) {
    using T = typename data_types::data_t;
    Params<data_types, chroma> p;
    // Lowest luma QP at this depth, -QpBdOffsetY: 0 at 8 bits, -12 at 10 and -36 at 14. The draws
    // below span low to 51, so 64 values at 10 bits.
    const int low = -6 * (depth - 8);
    for (int run = 0; run < 4000; ++run) {
        H264_MB_INFO cur{}, nb{};
        cur.QPy = low + int(rng() % uint32_t(52 - low));
        nb.QPy = rng() % 8 == 0 ? 0 : low + int(rng() % uint32_t(52 - low));  // 0: an I_PCM neighbour
        cur.transform_size_8x8_flag = rng() % 3 == 0;
        p.m_pMbInfo = &cur;
        p.bit_depth_luma_minus8 = p.bit_depth_chroma_minus8 = uint32_t(depth - 8);
        // Both filter offsets are even numbers from -12 to 12, as the slice header codes them
        // halved.
        p.slice_alpha_c0_offset = 2 * (int(rng() % 13) - 6);
        p.slice_beta_offset = 2 * (int(rng() % 13) - 6);
        p.chroma_qp_index_offset[0] = int(rng() % 25) - 12;
        p.chroma_qp_index_offset[1] = int(rng() % 25) - 12;
        for (uint8_t& s : p.strengths)
            s = uint8_t(rng() % 5);
        // One sample per plane is enough: the callbacks record the pointer and do not touch
        // samples.
        T planes[3][1] = {};
        for (int i = 0; i < 3; ++i)
            p.m_pPlanes[i] = planes[i];
        const bool haveNb = rng() % 4 != 0;
        // Table values are defined for 8-bit samples and scale with depth: alpha' 4 becomes 16 at
        // 10 bits. 16-bit storage at depth 8 has shift 0 and must match the 8-bit numbers.
        const int shift = sizeof(T) == 2 ? depth - 8 : 0;
        // Element 0 of alpha and beta belongs to the outer edge and element 1 to the three inner
        // edges, which use the macroblock's own QP without averaging. clipValues has one entry per
        // segment, in the order of the strengths.
        auto check = [&](const auto& r, const uint8_t* bs, int qp, int qpN, bool luma, const char* what) {
            SCOPED_TRACE(std::string(what) + " depth " + std::to_string(depth) + " qp " + std::to_string(qp) + " nb " +
                         std::to_string(qpN));
            if (haveNb) {
                // Rounds halves up, also for negative sums: 20 and 25 give 23, 20 and -12 give 4.
                // Without a neighbour the outer values are left unchecked.
                const int qpav = (qp + qpN + 1) >> 1;
                const int a = std::clamp(qpav + p.slice_alpha_c0_offset, 0, 51);
                const int b = std::clamp(qpav + p.slice_beta_offset, 0, 51);
                ASSERT_EQ(int(r.alpha[0]), Alpha(a) << shift);
                ASSERT_EQ(int(r.beta[0]), Beta(b) << shift);
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(int(r.clipValues[s]), Tc0(a, bs[s]) << shift) << "segment " << s;
            }
            const int a = std::clamp(qp + p.slice_alpha_c0_offset, 0, 51);
            const int b = std::clamp(qp + p.slice_beta_offset, 0, 51);
            ASSERT_EQ(int(r.alpha[1]), Alpha(a) << shift);
            ASSERT_EQ(int(r.beta[1]), Beta(b) << shift);
            for (int e = 1; e < 4; ++e) {
                // Chroma 4:2:0 has a single inner transform edge, held at index 2, while 4:2:2 is
                // checked at all three. Edges that are unused or have four zero strengths are
                // skipped, so their clip values may hold anything.
                const bool used = luma || e == 2 || chroma == Chroma422;
                const bool any = bs[4 * e] | bs[4 * e + 1] | bs[4 * e + 2] | bs[4 * e + 3];
                if (!used || !any)
                    continue;
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(int(r.clipValues[4 * e + s]), Tc0(a, bs[4 * e + s]) << shift) << "edge " << e;
            }
            ASSERT_EQ(int(r.bitDepth), sizeof(T) == 2 ? depth : 8);
        };
        auto record = [&](int i) -> const auto& {
            if constexpr (sizeof(T) == 2)
                return g_recorded.r16[i];
            else
                return g_recorded.r8[i];
        };
        deblocking_proc_t<T> proc;
        if constexpr (sizeof(T) == 2)
            proc = &Record16;
        else
            proc = &Record8;
        g_recorded.calls = 0;
        p.ProcessLumaEdge(haveNb ? &nb : nullptr, proc);
        ASSERT_EQ(g_recorded.calls, 1);
        uint8_t masked[16];
        std::memcpy(masked, p.strengths, 16);
        // The mask applies to the copy in the record; the chroma check below compares with the
        // unmasked p.strengths, so the luma call must leave the member intact.
        if (cur.transform_size_8x8_flag)  // High: no luma edges 1 and 3 under the 8x8 transform
            for (int s = 0; s < 4; ++s)
                masked[4 + s] = masked[12 + s] = 0;
        ASSERT_EQ(std::memcmp(g_recorded.strengths[0], masked, 16), 0);
        T* const plane0 = record(0).pPlane;  // by value: the member is packed
        ASSERT_EQ(plane0, planes[0]);
        check(record(0), masked, cur.QPy, nb.QPy, true, "luma");
        g_recorded.calls = 0;
        p.ProcessChromaEdge(haveNb ? &nb : nullptr, proc);
        ASSERT_EQ(g_recorded.calls, 2);
        for (int c = 0; c < 2; ++c) {
            T* const plane = record(c).pPlane;
            ASSERT_EQ(plane, planes[1 + c]);
            ASSERT_EQ(std::memcmp(g_recorded.strengths[c], p.strengths, 16), 0);
            const int bitDepthC = sizeof(T) == 2 ? depth : 8;
            // Each side's luma QP is mapped to chroma first and averaged afterwards inside check.
            // The mapping is not linear, so averaging the luma values first could give another
            // index.
            check(record(c), p.strengths, QPc(cur.QPy, p.chroma_qp_index_offset[c], bitDepthC),
                  QPc(nb.QPy, p.chroma_qp_index_offset[c], bitDepthC), false, c ? "cr" : "cb");
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(H264DeblockingParameters, EqualTheStandardsTablesAtDepths8To14) {
    std::mt19937 rng(h264test::TestSeed());
    ExpectParameters<data_types_8bit, Chroma420>(8, rng);
    ExpectParameters<data_types_8bit, Chroma422>(8, rng);
    // 8-bit storage runs at depth 8 alone; 16-bit storage runs there as well, then at depths where
    // both the QP range and the shift grow.
    for (int depth : {8, 10, 14}) {
        ExpectParameters<data_types_16bit, Chroma420>(depth, rng);
        ExpectParameters<data_types_16bit, Chroma422>(depth, rng);
    }
}

// The decision on chroma QP: at 10 bits QPc may go below zero (QpBdOffsetC 12), as libavcodec
// and the standard have it: QPc 20 beside -12 with FilterOffsetA +12 gives indexA 16, alpha' 4.
TEST(H264DeblockingParameters, ChromaQpBelowZeroAtTenBits) {
    Params<data_types_16bit, Chroma420> p;
    H264_MB_INFO cur{}, nb{};
    cur.QPy = 20;
    nb.QPy = -12;
    p.m_pMbInfo = &cur;
    p.bit_depth_luma_minus8 = p.bit_depth_chroma_minus8 = 2;
    p.slice_alpha_c0_offset = 12;
    std::memset(p.strengths, 1, 16);
    uint16_t planes[3][1] = {};
    for (int i = 0; i < 3; ++i)
        p.m_pPlanes[i] = planes[i];
    g_recorded.calls = 0;
    p.ProcessChromaEdge(&nb, &Record16);
    // The average is (20 - 12 + 1) >> 1 = 4, and the offset brings it to 16. Clamping the
    // neighbour's QPc to 0 would average to 10, reach index 22 and give 9 << 2 = 36 instead of 16.
    EXPECT_EQ(g_recorded.r16[0].alpha[0], 4 << 2);
}

}  // namespace

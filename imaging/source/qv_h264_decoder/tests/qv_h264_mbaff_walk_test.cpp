// The MBAFF pair walk against the standard's neighbour derivation by sample position (ITU-T
// H.264 clause 6.4.12.2, Table 6-4), written here from the clause: on random pair rows of frame
// and field pairs, with slices starting inside them, every macroblock's left, above, above-right
// and above-left records and blocks, luma and chroma of 4:2:0 and 4:2:2, equal the table's.
// Also the pair structure inference, the frame/field scaling of neighbours in the predictors,
// and the forced-skip cycle of the CABAC engine against a bit-serial engine of clause 9.3.3.2.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "h264_test_seed.h"
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

using namespace QuovantSoftware;

namespace {

// One picture of records, W pairs wide and H pair rows high, each pair's kind chosen.
struct Scene {
    uint32_t width;
    uint32_t pairRows;
    uint32_t mbFirst;  // the slice's first top address
    std::vector<H264_MB_INFO> records;
    std::vector<uint8_t> field;  // by pair, raster order

    H264_MB_INFO* Record(uint32_t x, uint32_t row) { return &records[size_t(row) * width + x]; }
    bool PairField(uint32_t x, uint32_t py) const { return field[size_t(py) * width + x] != 0; }
};

// The neighbour of sample (xN, yN) of the macroblock (x, py, bottom) of the given kind, by Table
// 6-4: the record and the row yW inside it, null when the pair is missing or outside the slice.
struct Neighbour {
    const H264_MB_INFO* record = nullptr;
    int32_t yW = 0;
};

Neighbour Derive(Scene& s, uint32_t x, uint32_t py, bool bottom, bool field, int32_t xN, int32_t yN, int32_t maxW,
                 int32_t maxH) {
    auto available = [&](int32_t px, int32_t pyy) {
        if (px < 0 || pyy < 0 || px >= int32_t(s.width))
            return false;
        return uint32_t(2 * pyy) * s.width + uint32_t(px) >= s.mbFirst;
    };
    // The pair X and whether N is its bottom macroblock, and yM.
    int32_t px = int32_t(x);
    int32_t ppy = int32_t(py);
    bool nBottom = false;
    int32_t yM = yN;
    bool sameTop = false;  // N is the current pair's top macroblock
    const bool frame = !field;
    if (xN < 0 && yN < 0) {  // D, or A for a frame bottom macroblock
        if (frame && !bottom) {
            px -= 1, ppy -= 1, nBottom = true;
        } else if (frame && bottom) {
            if (x == 0)
                return {};
            px -= 1;
            // The left field pair's bottom at its middle row, or the left frame pair's top.
            nBottom = s.PairField(x - 1, py);
            if (nBottom)
                yM = (yN + maxH) >> 1;
        } else if (!bottom) {
            px -= 1, ppy -= 1;
            const bool xField = x > 0 && py > 0 && s.PairField(x - 1, py - 1);
            nBottom = !xField;
            yM = xField ? yN : 2 * yN;
        } else {
            px -= 1, ppy -= 1, nBottom = true;
        }
    } else if (xN < 0) {  // A
        px -= 1;
        if (x == 0)
            return {};
        const bool xField = s.PairField(x - 1, py);
        if (frame && !bottom) {
            if (!xField) {
                nBottom = false;
            } else {
                nBottom = (yN % 2) != 0;
                yM = yN >> 1;
            }
        } else if (frame && bottom) {
            if (!xField) {
                nBottom = true;
            } else {
                nBottom = (yN % 2) != 0;
                yM = (yN + maxH) >> 1;
            }
        } else if (!bottom) {
            if (!xField) {
                nBottom = yN >= maxH / 2;
                yM = nBottom ? (yN << 1) - maxH : yN << 1;
            } else {
                nBottom = false;
            }
        } else {
            if (!xField) {
                nBottom = yN >= maxH / 2;
                yM = nBottom ? (yN << 1) + 1 - maxH : (yN << 1) + 1;
            } else {
                nBottom = true;
            }
        }
    } else {  // B (xN inside) or C (xN > maxW - 1)
        const bool c = xN > maxW - 1;
        if (c)
            px += 1;
        if (frame && bottom) {
            if (c)
                return {};
            sameTop = true;
        } else if (frame || bottom) {
            ppy -= 1, nBottom = true;
        } else {
            ppy -= 1;
            const bool xField = py > 0 && px < int32_t(s.width) && s.PairField(uint32_t(px), py - 1);
            nBottom = !xField;
            yM = xField ? yN : 2 * yN;
        }
    }
    if (!sameTop && !available(px, ppy))
        return {};
    Neighbour n;
    n.record = s.Record(uint32_t(px), uint32_t(2 * ppy) + (nBottom ? 1u : 0u));
    n.yW = (yM + maxH) % maxH;
    return n;
}

struct Walk {
    CH264DecompressorMBAFF d;
    H264_SEQ_PARAM_SET sps{};
};

void ExpectTables(Walk& w, Scene& s, uint32_t x, uint32_t py, bool bottom, const std::string& where) {
    CH264DecompressorMBAFF& d = w.d;
    const bool field = s.PairField(x, py);
    auto n = [&](int32_t xN, int32_t yN, int32_t maxH) { return Derive(s, x, py, bottom, field, xN, yN, 16, maxH); };
    // Rows of 4x4 blocks on the left.
    for (uint32_t r = 0; r < 4; ++r) {
        const Neighbour a = n(-1, int32_t(4 * r), 16);
        EXPECT_EQ(d.m_pLeftMb[r], a.record) << where << " left row " << r;
        if (a.record != nullptr) {
            EXPECT_EQ(d.m_leftLumaBlock[r], uint32_t(4 * (a.yW / 4) + 3)) << where << " left row " << r;
        }
    }
    const Neighbour b = n(0, -1, 16);
    EXPECT_EQ(d.m_pAboveMb, b.record) << where << " above";
    const Neighbour c = n(16, -1, 16);
    EXPECT_EQ(d.m_pAboveRightMb, c.record) << where << " above-right";
    for (uint32_t r = 0; r < 4; ++r) {
        const Neighbour dd = n(-1, int32_t(4 * r) - 1, 16);
        EXPECT_EQ(d.m_pAboveLeftMb[r], dd.record) << where << " above-left " << r;
        if (dd.record != nullptr) {
            EXPECT_EQ(d.m_aboveLeftLumaBlock[r], uint32_t(4 * (dd.yW / 4) + 3)) << where << " above-left " << r;
        }
    }
    // Chroma: 4:2:0 uses entries 0 and 1 with the records of luma rows 0 and 2; 4:2:2 all four.
    const bool c422 = w.sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_422;
    const int32_t maxH = c422 ? 16 : 8;
    for (uint32_t r = 0; r < (c422 ? 4u : 2u); ++r) {
        const Neighbour a = n(-1, int32_t(4 * r), maxH);
        EXPECT_EQ(d.m_pLeftMb[c422 ? r : 2 * r], a.record) << where << " chroma row " << r;
        if (a.record != nullptr) {
            EXPECT_EQ(d.m_leftChromaBlock[r], uint32_t(2 * (a.yW / 4) + 1)) << where << " chroma row " << r;
        }
    }
}

TEST(H264MbaffWalk, NeighbourTablesEqualTheStandardsDerivation) {
    std::mt19937 rng(h264test::TestSeed());
    for (int trial = 0; trial < 400; ++trial) {
        Scene s;
        s.width = 1 + rng() % 5;
        s.pairRows = 1 + rng() % 3;
        s.records.assign(size_t(s.width) * 2 * s.pairRows, H264_MB_INFO{});
        s.field.resize(size_t(s.width) * s.pairRows);
        for (uint8_t& f : s.field)
            f = uint8_t(rng() % 2);
        // A slice starting anywhere in the picture's pairs.
        const uint32_t firstPair = rng() % (s.width * s.pairRows);
        s.mbFirst = 2 * firstPair - firstPair % s.width;
        Walk w;
        w.sps.chroma_format_idc = trial % 2 ? H264_CHROMA_FORMAT_IDC_422 : H264_CHROMA_FORMAT_IDC_420;
        CH264DecompressorMBAFF& d = w.d;
        d.m_pSeqParamSet = &w.sps;
        d.m_pMbInfoBase = s.records.data();
        d.m_mbInfoStride = ptrdiff_t(s.width);
        d.m_mbWidth = s.width;
        d.m_mbUnit = 2;
        d.m_mbFirst = s.mbFirst;
        for (uint32_t py = firstPair / s.width; py < s.pairRows; ++py) {
            const uint32_t x0 = py == firstPair / s.width ? firstPair % s.width : 0;
            H264_BASE_CONTEXT ctx{};
            ctx.mbFirst = s.mbFirst;
            ctx.mbY = 2 * py;
            d.pairMbY = 2 * py;
            d.m_mbX = x0;
            d.m_mbAddr = 2 * py * s.width + x0;
            d.m_pMbInfo = s.Record(x0, 2 * py);
            d.mbNum = 0;
            d.PrepareNeighbours(ctx);
            for (uint32_t x = x0; x < s.width; ++x) {
                const std::string where = "trial " + std::to_string(trial) + " pair (" + std::to_string(x) + ", " +
                                          std::to_string(py) + ")";
                ASSERT_EQ(d.m_pMbInfo, s.Record(x, 2 * py)) << where;
                d.m_pMbInfo->isField = s.field[size_t(py) * s.width + x];
                d.SetNeighbouringMbTop();
                ExpectTables(w, s, x, py, false, where + " top");
                d.AdvanceMacroBlockTop();
                ASSERT_EQ(d.m_pMbInfo, s.Record(x, 2 * py + 1)) << where;
                d.m_pMbInfo->isField = s.field[size_t(py) * s.width + x];
                d.SetNeighbouringMbBottom();
                ExpectTables(w, s, x, py, true, where + " bottom");
                d.AdvanceMacroBlockBottom();
                d.AdvanceNeighbours(ctx);
            }
        }
        if (HasFatalFailure() || HasFailure())
            return;
    }
}

// A skipped pair takes the left pair's kind, else the above pair's, else frame.
TEST(H264MbaffWalk, SkippedPairsInheritLeftThenAboveThenFrame) {
    std::vector<H264_MB_INFO> records(2 * 2 * 2);
    CH264DecompressorMBAFF d;
    H264_MB_INFO* left = &records[0];
    H264_MB_INFO* above = &records[1];
    struct Row {
        bool haveLeft, leftField, haveAbove, aboveField;
        uint32_t expected;
    };
    for (const Row& r : {Row{true, true, true, false, 1}, Row{true, false, true, true, 0}, Row{false, false, true, true, 1},
                         Row{false, false, true, false, 0}, Row{false, false, false, false, 0}}) {
        left->isField = uint8_t(r.leftField);
        above->isField = uint8_t(r.aboveField);
        d.m_pLeftNeighbour = r.haveLeft ? left : nullptr;
        d.m_pAboveNeighbour = r.haveAbove ? above : nullptr;
        EXPECT_EQ(d.InheritMbPairStructure(), r.expected) << r.haveLeft << r.leftField << r.haveAbove << r.aboveField;
    }
}

// The scaling of the clause's examples: a frame macroblock sees a field neighbour's index 3 and
// vector (4, -3) as 1 and (4, -6); a field macroblock a frame neighbour's index 1 and (4, -3) as
// 2 and (4, -1). With only A available, the predictor is A's scaled vector.
TEST(H264MbaffWalk, PredictorsScaleNeighboursOfTheOtherKind) {
    struct Row {
        uint8_t curField, refIdxN;
        int16_t mvY;
        uint8_t refIdxCur;
        int16_t expectedY;
    };
    for (const Row& r : {Row{0, 3, -3, 1, -6}, Row{1, 1, -3, 2, -1}, Row{1, 1, 7, 2, 3}, Row{0, 2, 5, 1, 10}}) {
        H264_MB_INFO left{};
        H264_MB_INFO cur{};
        left.isField = uint8_t(1 - r.curField);
        cur.isField = r.curField;
        std::fill(std::begin(left.predType), std::end(left.predType), uint8_t(PredForward));
        std::fill(std::begin(left.refIdx[0]), std::end(left.refIdx[0]), r.refIdxN);
        for (H264_VECTOR& v : left.mv[0]) {
            v.x = 4;
            v.y = r.mvY;
        }
        std::fill(std::begin(cur.refIdx[0]), std::end(cur.refIdx[0]), r.refIdxCur);
        CH264DecompressorMBAFF d;
        d.m_pMbInfo = &cur;
        for (H264_MB_INFO*& p : d.m_pLeftMb)
            p = &left;
        const H264_VECTOR mv = d.GetMotionVectorPredictor16x16(PredForward, 0);
        EXPECT_EQ(mv.x, 4);
        EXPECT_EQ(mv.y, r.expectedY) << "current field " << int(r.curField);
    }
}

// A bit-serial CABAC engine written from clause 9.3.3.2: 9-bit range and offset, the decision
// with the rLPS of state 63 (2 at every range quarter), MPS 1, and the terminate bin. Input bits
// are never needed in this state, so none are supplied.
struct SerialEngine {
    uint32_t range;
    uint32_t offset;
    bool Decision() {
        range -= 2;
        if (offset >= range)
            return false;  // LPS: the state would leave 63; not reached by the rows below
        if (range < 256) {
            range <<= 1;
            offset <<= 1;
        }
        return true;
    }
    bool Terminate() {
        range -= 2;
        if (offset >= range)
            return true;
        if (range < 256) {
            range <<= 1;
            offset <<= 1;
        }
        return false;
    }
};

// The engine the rows leave in the skip state: the skip contexts at state 63 with MPS 1, the
// offset 258 and the range 510, or 508 between the two macroblocks of a pair. Per pair the rows
// decode two skip flags and end_of_slice_flag; the end fires at the 42nd pair, or after a 508
// reset at the end of the 41st pair after it; a 510 reset after a top would make the 42nd
// pair's top skip flag decode 0.
TEST(H264MbaffForcedSkip, EndBinFiresAtPair42AndAfter508At41) {
    struct Row {
        const char* name;
        uint32_t range;
        bool startsAtBottom;  // the reset came between the top and the bottom macroblock
        int firesAfter;       // whole pairs after the reset's pair; -1: a skip flag decodes 0 first
    };
    for (const Row& r : {Row{"pair 510", 510, false, 42}, Row{"after top 508", 508, true, 41},
                         Row{"after top 510", 510, true, -1}}) {
        H264_BIT_STREAM_CABAC bs{};
        const uint8_t guard[64] = {};
        bs.pbCur = guard;
        bs.pbSrcEnd = guard + sizeof(guard);
        bs.codIRange = r.range;
        bs.codIOffset = cabac_t(258) << 32;
        bs.context[P_MB_SKIP_FLAG_CTX] = bs.context[P_MB_SKIP_FLAG_CTX + 1] = bs.context[P_MB_SKIP_FLAG_CTX + 2] = 0x7F;
        SerialEngine ref{r.range, 258};
        int fullPairs = 0;
        bool partial = r.startsAtBottom;
        bool zero = false;
        bool fired = false;
        for (int pair = 0; pair < 100 && !fired && !zero; ++pair) {
            for (int k = 0; k < (partial ? 1 : 2) && !zero; ++k) {
                const bool ours = DecodeCABACBin(bs, P_MB_SKIP_FLAG_CTX + uint32_t(k)) != 0;
                ASSERT_EQ(ours, ref.Decision()) << r.name << " pair " << pair;
                zero = !ours;
            }
            if (zero)
                break;
            fired = DecodeCABACSymbolEnd(bs) != 0;
            ASSERT_EQ(fired, ref.Terminate()) << r.name << " pair " << pair;
            fullPairs += partial ? 0 : 1;
            partial = false;
        }
        if (r.firesAfter < 0) {
            EXPECT_TRUE(zero) << r.name;
            EXPECT_EQ(fullPairs, 41) << r.name;
        } else {
            EXPECT_TRUE(fired) << r.name;
            EXPECT_EQ(fullPairs, r.firesAfter) << r.name;
            EXPECT_EQ(bs.pbCur, guard) << r.name << ": the state reads no bit";
        }
    }
}

}  // namespace

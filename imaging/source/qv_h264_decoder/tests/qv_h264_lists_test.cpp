// Reference lists on a hand-built DPB: initial lists of P and B frames and fields, modification
// commands, the default picture in every unfilled entry, MBAFF field sets and the temporal-direct
// scale factors, as ITU-T H.264 clauses 8.2.4, 8.4.1.2.3 and 8.4.2.3 define them.
#include <gtest/gtest.h>

#include <string>

#include "h264_dpb_builder.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

using namespace QuovantSoftware;

namespace {

using h264test::Dpb;

// A picture's name for failure messages: frame number and field.
std::string Name(const CH264Picture* p) {
    if (p == nullptr)
        return "-";
    const CH264Frame* f = p->GetOwningFrame();
    std::string s = std::to_string(f->FrameNum);
    if (p == &f->m_fields[0])
        s += "t";
    else if (p == &f->m_fields[1])
        s += "b";
    return s;
}

std::vector<std::string> Names(CH264Picture* const* list, size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(Name(list[i]));
    return out;
}

using V = std::vector<std::string>;

TEST(H264Lists, PFrames) {
    struct Case {
        const char* name;
        std::vector<int32_t> frameNums;  // short-term frames in decoding order
        int32_t longTermFrameNum;        // -1: none
        uint32_t frameNum, n0;
        std::vector<std::pair<uint32_t, uint32_t>> modification;
        V expected;  // entries 0 .. n0
    };
    const Case cases[] = {
        {"short descending, then long-term", {5, 6, 7}, 2, 8, 3, {}, {"7", "6", "5", "2"}},
        {"FrameNum wrap: FrameNumWrap -1 and 0", {15, 0}, -1, 1, 1, {}, {"0", "15"}},
        {"missing entries repeat entry 0", {6, 7}, -1, 8, 4, {}, {"7", "6", "7", "7", "7"}},
        {"modification: CurrPicNum - 1 first, no second copy", {5, 6, 7}, -1, 8, 2, {{0, 0}}, {"7", "6", "5"}},
        {"modification: one back", {5, 6, 7}, -1, 8, 2, {{0, 1}}, {"6", "7", "5"}},
        {"modification: down then up", {5, 6, 7}, -1, 8, 2, {{0, 2}, {1, 1}}, {"5", "7", "6"}},
        {"modification: a picture not buffered", {5, 6, 7}, -1, 8, 2, {{0, 3}}, {"7", "6", "5"}},
        {"modification: long-term first", {6, 7}, 2, 8, 2, {{2, 0}}, {"2", "7", "6"}},
        {"modification: one picture twice", {6, 7}, -1, 8, 2, {{0, 0}, {1, 15}}, {"7", "7", "6"}},
        {"modification: below 0 wraps", {15, 0}, -1, 1, 1, {{0, 1}}, {"15", "0"}},
        // A difference far beyond MaxPicNum names no picture; nothing overflows on the way.
        {"modification: difference 2^32 - 1", {5, 6, 7}, -1, 8, 2, {{0, 4294967294u}, {1, 4294967294u}}, {"7", "6", "5"}},
    };
    for (const Case& c : cases) {
        Dpb dpb;
        for (int32_t fn : c.frameNums)
            dpb.Frame(fn, 2 * fn);
        if (c.longTermFrameNum >= 0)
            dpb.Frame(c.longTermFrameNum, 100, LONG_TERM_REFERENCE, 0);
        CH264Slice& s = dpb.Slice(P_SLICE, c.frameNum, -1, c.n0, 0, c.modification);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK) << c.name;
        EXPECT_EQ(Names(s.m_refs.pRefs[0], c.n0 + 1), c.expected) << c.name;
        // Every entry past the active ones holds the default picture, entry 0 of the initial
        // list: the short-term frame of the largest FrameNumWrap.
        const std::string def = c.frameNum == 1 ? "0" : "7";
        for (uint32_t i = c.n0 + 1; i < 32; ++i)
            EXPECT_EQ(Name(s.m_refs.pRefs[0][i]), def) << c.name << " entry " << i;
        for (uint32_t i = 0; i < 32; ++i) {
            EXPECT_EQ(s.m_refs.refTypes[0][i], s.m_refs.pRefs[0][i]->m_refType) << c.name;
            EXPECT_EQ(s.m_refs.pRefs[1][i], nullptr) << c.name;
        }
    }
}

TEST(H264Lists, EmptyListFailsAndISlicesHaveNone) {
    Dpb dpb;
    dpb.Frame(3, 6, UNUSED_FOR_REFERENCE);
    CH264Slice& p = dpb.Slice(P_SLICE, 4, -1, 0);
    EXPECT_EQ(dpb.core.ReorderSetReferences(&p), QV_ERROR_FAILED);
    CH264Slice& b = dpb.Slice(B_SLICE, 4, -1, 0);
    EXPECT_EQ(dpb.core.ReorderSetReferences(&b), QV_ERROR_FAILED);
    dpb.Frame(2, 4);
    CH264Slice& i = dpb.Slice(I_SLICE, 4, -1, 0);
    EXPECT_EQ(dpb.core.ReorderSetReferences(&i), QV_STATUS_OK);
    EXPECT_EQ(i.m_refs.pRefs[0][0], nullptr);
}

TEST(H264Lists, FramesForGapsAreShortTermCandidates) {
    Dpb dpb;
    dpb.Frame(5, 10);
    dpb.Frame(6, 12, SHORT_TERM_REFERENCE_ABSENT);
    CH264Slice& s = dpb.Slice(P_SLICE, 7, -1, 1);
    ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
    EXPECT_EQ(Names(s.m_refs.pRefs[0], 2), (V{"6", "5"}));
    // A modification reaches it as well.
    CH264Slice& m = dpb.Slice(P_SLICE, 7, -1, 1, 0, {{0, 1}});
    ASSERT_EQ(dpb.core.ReorderSetReferences(&m), QV_STATUS_OK);
    EXPECT_EQ(Names(m.m_refs.pRefs[0], 2), (V{"5", "6"}));
}

TEST(H264Lists, MoreCandidatesThanEntriesDropTheSurplus) {
    Dpb dpb(2);  // MaxFrameNum 64
    for (int32_t fn = 0; fn < 40; ++fn)
        dpb.Frame(fn, 2 * fn);
    CH264Slice& s = dpb.Slice(P_SLICE, 40, -1, 15);
    ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
    EXPECT_EQ(Name(s.m_refs.pRefs[0][0]), "39");
    EXPECT_EQ(Name(s.m_refs.pRefs[0][15]), "24");
}

TEST(H264Lists, BFrames) {
    struct Case {
        const char* name;
        std::vector<int32_t> pocs;  // short-term frames (FrameNum = POC / 2)
        int32_t poc;
        V l0, l1;
    };
    const Case cases[] = {
        {"both sides", {4, 6, 10, 12}, 8, {"3", "2", "5", "6"}, {"5", "6", "3", "2"}},
        {"all before: list 1 swaps its first two", {2, 4}, 8, {"2", "1"}, {"1", "2"}},
        {"all after: list 1 swaps its first two", {10, 12}, 8, {"5", "6"}, {"6", "5"}},
        {"one reference: nothing to swap", {4}, 8, {"2"}, {"2"}},
    };
    for (const Case& c : cases) {
        Dpb dpb(4);
        for (int32_t poc : c.pocs)
            dpb.Frame(poc / 2, poc);
        dpb.cur->PicOrderCnt = c.poc;
        const uint32_t n = uint32_t(c.l0.size() - 1);
        CH264Slice& s = dpb.Slice(B_SLICE, 7, -1, n, n);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK) << c.name;
        EXPECT_EQ(Names(s.m_refs.pRefs[0], n + 1), c.l0) << c.name;
        EXPECT_EQ(Names(s.m_refs.pRefs[1], n + 1), c.l1) << c.name;
    }
}

TEST(H264Lists, PFields) {
    {
        // Second field (bottom) of a reference pair: same parity first, the own first field
        // leads the opposite parity.
        Dpb dpb;
        dpb.Frame(3, 6);
        dpb.FirstField(H264_TOP_FIELD, SHORT_TERM_REFERENCE, 8);
        CH264Slice& s = dpb.Slice(P_SLICE, 4, 1, 2);
        dpb.cur->FrameNum = 4;
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 3), (V{"3b", "4t", "3t"}));
    }
    {
        // With no field of its own parity buffered, the first field is entry 0.
        Dpb dpb;
        dpb.FirstField(H264_TOP_FIELD, SHORT_TERM_REFERENCE, 8);
        dpb.cur->FrameNum = 4;
        CH264Slice& s = dpb.Slice(P_SLICE, 4, 1, 1);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 2), (V{"4t", "4t"}));
    }
    {
        // First field of a frame: alternation by FrameNumWrap, the longer parity's rest behind,
        // then the long-term fields by index, alternating too.
        Dpb dpb;
        dpb.Frame(1, 2);
        CH264Frame& lone = dpb.Frame(2, 4);
        lone.m_fields[1].m_refType = UNUSED_FOR_REFERENCE;
        lone.m_refType = UNUSED_FOR_REFERENCE;
        dpb.Frame(3, 6);
        dpb.Frame(0, 100, LONG_TERM_REFERENCE, 1);
        dpb.Frame(9, 200, LONG_TERM_REFERENCE, 0);
        CH264Slice& s = dpb.Slice(P_SLICE, 4, 0, 8);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 9), (V{"3t", "3b", "2t", "1b", "1t", "9t", "9b", "0t", "0b"}));
        // Field numbers of the same parity are odd: 2 * FrameNumWrap + 1.
        EXPECT_EQ(s.m_refs.pRefs[0][0]->PicNum, 7);
        EXPECT_EQ(s.m_refs.pRefs[0][1]->PicNum, 6);
        EXPECT_EQ(s.m_refs.pRefs[0][5]->LongTermPicNum, 1);
    }
    {
        // Second field whose first field is long-term: it joins the opposite long-term parity
        // in index order.
        Dpb dpb;
        dpb.Frame(3, 6);
        dpb.Frame(0, 100, LONG_TERM_REFERENCE, 0);
        dpb.Frame(1, 120, LONG_TERM_REFERENCE, 2);
        CH264Picture& first = dpb.FirstField(H264_BOTTOM_FIELD, LONG_TERM_REFERENCE, 8);
        first.LongTermFrameIdx = 1;
        dpb.cur->FrameNum = 4;
        CH264Slice& s = dpb.Slice(P_SLICE, 4, 0, 7);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 8), (V{"3t", "3b", "0t", "0b", "1t", "4b", "1b", "3t"}));
    }
}

TEST(H264Lists, BFields) {
    {
        // Current top field of POC 8: frames by count, fields alternating by parity.
        Dpb dpb(4);
        dpb.Frame(2, 4);
        dpb.Frame(3, 6);
        dpb.Frame(5, 10);
        dpb.cur->m_fields[0].PicOrderCnt = 8;
        CH264Slice& s = dpb.Slice(B_SLICE, 7, 0, 5, 5);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 6), (V{"3t", "3b", "2t", "2b", "5t", "5b"}));
        EXPECT_EQ(Names(s.m_refs.pRefs[1], 6), (V{"5t", "5b", "3t", "3b", "2t", "2b"}));
    }
    {
        // The lists are identical (all references before): list 1 swaps its first two.
        Dpb dpb(4);
        dpb.Frame(2, 4);
        dpb.cur->m_fields[1].PicOrderCnt = 9;
        CH264Slice& s = dpb.Slice(B_SLICE, 7, 1, 1, 1);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 2), (V{"2b", "2t"}));
        EXPECT_EQ(Names(s.m_refs.pRefs[1], 2), (V{"2t", "2b"}));
    }
    {
        // The two opposite-parity fields are the only short-term ones, one on each side: the
        // lists differ, so nothing is swapped (clause 8.2.4.2.4 tests for identical lists).
        Dpb dpb(4);
        CH264Frame& x = dpb.Frame(6, 4);
        x.m_fields[1].m_refType = UNUSED_FOR_REFERENCE;
        x.m_refType = UNUSED_FOR_REFERENCE;
        dpb.FirstField(H264_TOP_FIELD, SHORT_TERM_REFERENCE, 0);
        dpb.cur->m_fields[1].PicOrderCnt = 1;
        dpb.cur->PicOrderCnt = 0;
        dpb.cur->FrameNum = 7;
        CH264Slice& s = dpb.Slice(B_SLICE, 7, 1, 1, 1);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        EXPECT_EQ(Names(s.m_refs.pRefs[0], 2), (V{"7t", "6t"}));
        EXPECT_EQ(Names(s.m_refs.pRefs[1], 2), (V{"6t", "7t"}));
    }
}

TEST(H264Lists, MbaffFieldSets) {
    Dpb dpb;
    dpb.mbaff = true;
    dpb.Frame(6, 12);
    dpb.Frame(7, 14);
    CH264Slice& s = dpb.Slice(P_SLICE, 8, -1, 1);
    ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
    EXPECT_EQ(Names(s.m_fieldRefs[0].pRefs[0], 6), (V{"7t", "7b", "6t", "6b", "7t", "7b"}));
    EXPECT_EQ(Names(s.m_fieldRefs[1].pRefs[0], 6), (V{"7b", "7t", "6b", "6t", "7b", "7t"}));
    EXPECT_EQ(s.m_fieldRefs[1].refTypes[0][3], SHORT_TERM_REFERENCE);
}

TEST(H264Lists, DistScaleFactorsAndImplicitWeights) {
    struct Case {
        const char* name;
        int32_t fwdPoc, curPoc, bwdPoc;
        bool fwdLong;
        int16_t dsf, w1;
    };
    const Case cases[] = {
        {"halfway", 4, 6, 8, false, 128, 32},
        {"td 6, tb 2, tx 2731", 4, 6, 10, false, 85, 21},
        {"long-term list 0 picture", 4, 6, 10, true, 128, 32},
        {"far beyond: DistScaleFactor clipped, weight out of range", 4, 100, 6, false, 1023, 32},
    };
    for (const Case& c : cases) {
        Dpb dpb(4);
        dpb.weightedBipredIdc = 2;
        dpb.Frame(2, c.fwdPoc, c.fwdLong ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE);
        dpb.Frame(3, c.bwdPoc);
        dpb.cur->PicOrderCnt = c.curPoc;
        // List 0 entry 0 and list 1 entry 0 as the case names them.
        CH264Slice& s = dpb.Slice(B_SLICE, 4, -1, 0, 0);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK) << c.name;
        s.m_refs.pRefs[0][0] = dpb.core.m_dpb.front().get();
        s.m_refs.pRefs[1][0] = dpb.core.m_dpb.back().get();
        s.SetMVDistScaleFactor();
        EXPECT_EQ(s.m_refs.distScaleFactorsMV[0], c.dsf) << c.name;
        EXPECT_EQ(s.m_refs.distScaleFactorsIW[0][0], c.w1) << c.name;
        // No entry keeps a value of an earlier slice.
        for (int i = 1; i < 32; ++i)
            EXPECT_EQ(s.m_refs.distScaleFactorsMV[i], 128) << c.name;
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                if (i || j) {
                    ASSERT_EQ(s.m_refs.distScaleFactorsIW[j][i], 32) << c.name << " " << j << "," << i;
                }
            }
    }
    {
        // MBAFF: each field set against the current frame's field of its parity.
        Dpb dpb(4);
        dpb.weightedBipredIdc = 2;
        dpb.mbaff = true;
        CH264Frame& fwd = dpb.Frame(2, 4);
        fwd.m_fields[1].PicOrderCnt = 5;
        CH264Frame& bwd = dpb.Frame(3, 10);
        bwd.m_fields[1].PicOrderCnt = 11;
        dpb.cur->m_fields[0].PicOrderCnt = 6;
        dpb.cur->m_fields[1].PicOrderCnt = 7;
        dpb.cur->PicOrderCnt = 6;
        CH264Slice& s = dpb.Slice(B_SLICE, 4, -1, 0, 0);
        ASSERT_EQ(dpb.core.ReorderSetReferences(&s), QV_STATUS_OK);
        // Top set, entry 0 (fwd top 4) against list-1 entry 0 (bwd top 10): td 6, tb 2.
        EXPECT_EQ(s.m_fieldRefs[0].distScaleFactorsMV[0], 85);
        // Bottom set, entry 0 (fwd bottom 5) against bwd bottom 11, current bottom 7: td 6, tb 2.
        EXPECT_EQ(s.m_fieldRefs[1].distScaleFactorsMV[0], 85);
        // Bottom set, entry 1 (fwd top 4) against bwd bottom 11: td 7, tb 3, tx 2341, 110.
        EXPECT_EQ(s.m_fieldRefs[1].distScaleFactorsMV[1], 110);
        EXPECT_EQ(s.m_fieldRefs[1].distScaleFactorsIW[0][1], 27);
    }
}

TEST(H264Lists, PackRefPicList) {
    CH264Frame a, b, c;
    CH264Picture* list[32] = {};
    list[0] = &a;
    list[3] = &b;
    list[31] = &c;
    EXPECT_EQ(PackRefPicList(list), 3u);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list[2], &c);
    EXPECT_EQ(list[3], nullptr);
    EXPECT_EQ(list[31], nullptr);
    CH264Picture* full[32];
    for (auto& p : full)
        p = &a;
    EXPECT_EQ(PackRefPicList(full), 32u);
}

}  // namespace

// Reference marking on a hand-built DPB: IDR marking, the sliding window and the memory
// management control operations of ITU-T H.264 clause 8.2.5, and the bounds kept on damaged
// streams.
#include <gtest/gtest.h>

#include "h264_dpb_builder.h"

using namespace QuovantSoftware;

namespace {

using h264test::Dpb;

H264_SLICE_HEADER_INFO Info(uint32_t frameNum, uint32_t nalRefIdc = 1, bool idr = false, bool flag = false, int field = -1) {
    H264_SLICE_HEADER_INFO i{};
    i.frame_num = frameNum;
    i.nal_ref_idc = nalRefIdc;
    i.IdrPicFlag = idr;
    i.adaptive_ref_pic_marking_mode_flag = flag;  // long_term_reference_flag for IDR
    i.field_pic_flag = field >= 0;
    i.bottom_field_flag = field == 1;
    return i;
}

// The current frame as a loaded frame picture with frame_num fn and one slice.
CH264Slice& LoadFrame(Dpb& dpb, uint32_t numRefFrames, int32_t fn, const std::vector<std::vector<uint32_t>>& ops = {}) {
    dpb.cur->m_picStructure = dpb.cur->m_frameStructure = H264_PIC_FRAME;
    dpb.cur->FrameNum = fn;
    dpb.cur->m_seqParamSet.num_ref_frames = numRefFrames;
    dpb.core.ResetDPBPicNumbers(fn, 16, 0);
    dpb.cur->PicNum = fn;
    return dpb.MarkingSlice(-1, ops);
}

std::vector<int32_t> ShortTermFrames(const CH264FusionCore& core) {
    std::vector<int32_t> out;
    for (const auto& f : core.m_dpb)
        if (f->m_refType == SHORT_TERM_REFERENCE)
            out.push_back(f->FrameNum);
    return out;
}

TEST(H264Marking, SlidingWindow) {
    for (uint32_t numRefFrames : {0u, 1u, 3u}) {
        // num_ref_frames 0 acts as 1: every reference frame then releases the one before.
        Dpb dpb;
        for (int32_t fn = 0; fn < 6; ++fn) {
            LoadFrame(dpb, numRefFrames, fn);
            dpb.core.MarkReferences(Info(uint32_t(fn)));
            EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE);
            dpb.Finish();
        }
        std::vector<int32_t> expected;
        for (int32_t fn = 6 - int32_t(std::max(numRefFrames, 1u)); fn < 6; ++fn)
            expected.push_back(fn);
        EXPECT_EQ(ShortTermFrames(dpb.core), expected) << numRefFrames;
    }
}

TEST(H264Marking, FrameForAGapIsAnAbsentShortTermFrame) {
    Dpb dpb;
    dpb.Frame(3, 6);
    dpb.cur->m_picStructure = dpb.cur->m_frameStructure = H264_PIC_FRAME;
    dpb.cur->FrameNum = 4;
    dpb.cur->m_seqParamSet.num_ref_frames = 1;
    dpb.core.ResetDPBPicNumbers(4, 16, 0);
    dpb.core.MarkReferences(Info(4));
    EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE_ABSENT);
    EXPECT_EQ(dpb.cur->m_fields[1].m_refType, SHORT_TERM_REFERENCE_ABSENT);
    EXPECT_EQ(dpb.core.PrevRefFrameNum, 4u);
    // The sliding window releases it like any short-term frame.
    dpb.Finish();
    LoadFrame(dpb, 1, 5);
    dpb.core.MarkReferences(Info(5));
    EXPECT_EQ(dpb.core.m_dpb.back()->m_refType, UNUSED_FOR_REFERENCE);
}

TEST(H264Marking, NonReferencePictureChangesNothing) {
    Dpb dpb;
    dpb.Frame(3, 6);
    dpb.core.PrevRefFrameNum = 3;
    LoadFrame(dpb, 1, 4);
    dpb.core.MarkReferences(Info(4, 0));
    EXPECT_EQ(dpb.core.PrevRefFrameNum, 3u);
    EXPECT_EQ(dpb.cur->m_refType, UNUSED_FOR_REFERENCE);
    EXPECT_EQ(ShortTermFrames(dpb.core), (std::vector<int32_t>{3}));
}

TEST(H264Marking, IdrMarking) {
    for (bool longTerm : {false, true}) {
        Dpb dpb;
        dpb.Frame(3, 6);
        dpb.Frame(0, 0, LONG_TERM_REFERENCE, 0);
        LoadFrame(dpb, 4, 0);
        dpb.core.MarkReferences(Info(0, 3, true, longTerm));
        for (const auto& f : dpb.core.m_dpb)
            EXPECT_EQ(f->m_refType | f->m_fields[0].m_refType | f->m_fields[1].m_refType, UNUSED_FOR_REFERENCE);
        const eH264ReferenceType t = longTerm ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
        EXPECT_EQ(dpb.cur->m_refType, t);
        EXPECT_EQ(dpb.cur->m_fields[0].m_refType, t);
        EXPECT_EQ(dpb.cur->m_fields[1].m_refType, t);
        EXPECT_EQ(dpb.cur->LongTermFrameIdx, 0);
        EXPECT_EQ(dpb.core.MaxLongTermFrameIdx, longTerm ? 0 : -1);
    }
}

TEST(H264Marking, SecondFieldRunsNoSlidingWindow) {
    Dpb dpb;
    dpb.Frame(3, 6);
    // The first field (top) releases the buffered frame: num_ref_frames 1.
    dpb.cur->m_picStructure = dpb.cur->m_frameStructure = H264_PIC_FIELD_PAIR;
    dpb.cur->FrameNum = 4;
    dpb.cur->m_fields[0].m_seqParamSet.num_ref_frames = 1;
    dpb.cur->m_fields[1].m_seqParamSet.num_ref_frames = 1;
    dpb.core.ResetDPBPicNumbers(4, 16, 0);
    dpb.MarkingSlice(0, {});
    dpb.core.MarkReferences(Info(4, 1, false, false, 0));
    EXPECT_TRUE(ShortTermFrames(dpb.core).empty());
    EXPECT_EQ(dpb.cur->m_fields[0].m_refType, SHORT_TERM_REFERENCE);
    EXPECT_EQ(dpb.cur->m_refType, UNUSED_FOR_REFERENCE);
    // The second field completes the reference frame without releasing anything more.
    dpb.MarkingSlice(1, {});
    dpb.core.MarkReferences(Info(4, 1, false, false, 1));
    EXPECT_EQ(dpb.cur->m_fields[1].m_refType, SHORT_TERM_REFERENCE);
    EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE);
    EXPECT_EQ(dpb.core.m_dpb.front()->m_refType, UNUSED_FOR_REFERENCE);
}

TEST(H264Marking, Operation1OnTheOwnFirstField) {
    Dpb dpb;
    dpb.cur->m_picStructure = dpb.cur->m_frameStructure = H264_PIC_FIELD_PAIR;
    dpb.cur->FrameNum = 5;
    dpb.MarkingSlice(0, {});
    dpb.cur->m_fields[0].m_refType = SHORT_TERM_REFERENCE;
    dpb.cur->m_fields[1].m_seqParamSet.num_ref_frames = 2;
    // Second field (bottom): CurrPicNum 11, picNumX = 11 - 1 = 10 = 2 x frame_num, the top field.
    dpb.core.ResetDPBPicNumber(5, 1);
    dpb.MarkingSlice(1, {{1, 0}});
    dpb.core.MarkReferences(Info(5, 1, false, true, 1));
    EXPECT_EQ(dpb.cur->m_fields[0].m_refType, UNUSED_FOR_REFERENCE);
    EXPECT_EQ(dpb.cur->m_fields[1].m_refType, SHORT_TERM_REFERENCE);
    EXPECT_EQ(dpb.cur->m_refType, UNUSED_FOR_REFERENCE);
}

TEST(H264Marking, Operations) {
    {
        // 1 frame mode, 9 skipped, 2.
        Dpb dpb;
        dpb.Frame(5, 10);
        dpb.Frame(6, 12);
        CH264Frame& lt = dpb.Frame(1, 2, LONG_TERM_REFERENCE, 3);
        LoadFrame(dpb, 4, 7, {{9}, {1, 1}, {2, 3}});
        lt.LongTermPicNum = 3;
        dpb.core.MarkReferences(Info(7, 1, false, true));
        EXPECT_EQ(ShortTermFrames(dpb.core), (std::vector<int32_t>{6}));
        EXPECT_EQ(lt.m_refType, UNUSED_FOR_REFERENCE);
    }
    {
        // 3 beside a long-term field: the top field joins its long-term bottom field, and the
        // frame becomes long-term with the new index.
        Dpb dpb;
        CH264Frame& x = dpb.Frame(3, 6);
        x.m_refType = UNUSED_FOR_REFERENCE;
        x.m_fields[1].m_refType = LONG_TERM_REFERENCE;
        x.m_fields[1].LongTermFrameIdx = 2;
        dpb.cur->m_picStructure = dpb.cur->m_frameStructure = H264_PIC_FIELD_PAIR;
        dpb.cur->FrameNum = 4;
        dpb.cur->m_fields[0].m_seqParamSet.num_ref_frames = 4;
        dpb.core.ResetDPBPicNumbers(4, 16, 0);
        // CurrPicNum 9; the top field of frame 3 has PicNum 7: difference_of_pic_nums_minus1 1.
        dpb.MarkingSlice(0, {{3, 1, 1}});
        dpb.core.MarkReferences(Info(4, 1, false, true, 0));
        EXPECT_EQ(x.m_fields[0].m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(x.m_fields[0].LongTermFrameIdx, 1);
        EXPECT_EQ(x.m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(x.LongTermFrameIdx, 1);
        EXPECT_EQ(x.m_fields[1].LongTermFrameIdx, 1);
    }
    {
        // 4 with 0 releases every long-term frame and field; later 3 and 6 are refused.
        Dpb dpb;
        CH264Frame& a = dpb.Frame(1, 2, LONG_TERM_REFERENCE, 0);
        CH264Frame& b = dpb.Frame(2, 4, UNUSED_FOR_REFERENCE);
        b.m_fields[0].m_refType = LONG_TERM_REFERENCE;
        b.m_fields[0].LongTermFrameIdx = 1;
        dpb.Frame(3, 6);
        LoadFrame(dpb, 4, 4, {{4, 0}, {6, 0}});
        dpb.core.MarkReferences(Info(4, 1, false, true));
        EXPECT_EQ(a.m_refType, UNUSED_FOR_REFERENCE);
        EXPECT_EQ(b.m_fields[0].m_refType, UNUSED_FOR_REFERENCE);
        EXPECT_EQ(dpb.core.MaxLongTermFrameIdx, -1);
        EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE);
        EXPECT_EQ(ShortTermFrames(dpb.core), (std::vector<int32_t>{3}));
    }
    {
        // 4 with 1 keeps index 0; 6 with an index above the maximum is refused, with 0 it frees
        // the index from the frame holding it and gives it to the current frame.
        Dpb dpb;
        CH264Frame& a = dpb.Frame(1, 2, LONG_TERM_REFERENCE, 0);
        CH264Frame& b = dpb.Frame(2, 4, LONG_TERM_REFERENCE, 1);
        LoadFrame(dpb, 4, 4, {{4, 1}, {6, 2}});
        dpb.core.MarkReferences(Info(4, 1, false, true));
        EXPECT_EQ(a.m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(b.m_refType, UNUSED_FOR_REFERENCE);
        EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE);
        dpb.Finish();
        LoadFrame(dpb, 4, 5, {{6, 0}});
        dpb.core.MarkReferences(Info(5, 1, false, true));
        EXPECT_EQ(a.m_refType, UNUSED_FOR_REFERENCE);
        EXPECT_EQ(dpb.cur->m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(dpb.cur->m_fields[1].LongTermFrameIdx, 0);
    }
    {
        // 3 in frame mode: short-term frame 2 becomes long-term 0.
        Dpb dpb;
        CH264Frame& f2 = dpb.Frame(2, 4);
        LoadFrame(dpb, 4, 3, {{3, 0, 0}});
        dpb.core.MarkReferences(Info(3, 1, false, true));
        EXPECT_EQ(f2.m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(f2.m_fields[0].m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(f2.LongTermFrameIdx, 0);
    }
}

TEST(H264Marking, Operation5RebasesTheCounts) {
    struct Case {
        int32_t top, bottom;
        int32_t topAfter, bottomAfter;
        int32_t nextPoc;  // a reference frame with pic_order_cnt_lsb 4 (MaxPicOrderCntLsb 16)
    };
    // The next count starts from the rebased top count (clause 8.2.1): lsb 4 after 2 stays in
    // the same Msb, where lsb 4 after the old 12 would have wrapped to 20.
    const Case cases[] = {
        {10, 12, 0, 2, 4},
        {12, 10, 2, 0, 4},
    };
    for (const Case& c : cases) {
        Dpb dpb;
        dpb.Frame(2, 4);
        LoadFrame(dpb, 4, 3, {{5}});
        dpb.cur->m_fields[0].PicOrderCnt = c.top;
        dpb.cur->m_fields[1].PicOrderCnt = c.bottom;
        dpb.cur->PicOrderCnt = std::min(c.top, c.bottom);
        dpb.core.TopFieldOrderCnt = c.top;
        dpb.core.BottomFieldOrderCnt = c.bottom;
        dpb.core.prevPicOrderCntLsb = uint32_t(c.top);
        dpb.core.MarkReferences(Info(3, 1, false, true));
        EXPECT_EQ(dpb.cur->m_fields[0].PicOrderCnt, c.topAfter);
        EXPECT_EQ(dpb.cur->m_fields[1].PicOrderCnt, c.bottomAfter);
        EXPECT_EQ(dpb.cur->PicOrderCnt, 0);
        EXPECT_EQ(dpb.cur->FrameNum, 0);
        EXPECT_EQ(dpb.cur->m_isIDR, 1u);
        EXPECT_EQ(dpb.core.PrevRefFrameNum, 0u);
        EXPECT_EQ(dpb.core.m_dpb.front()->m_refType, UNUSED_FOR_REFERENCE);
        dpb.Finish();
        H264_SEQ_PARAM_SET sps{};
        H264_PARTIAL_SLICE_HEADER h{};
        h.nal_ref_idc = 1;
        h.pic_order_cnt_lsb = 4;
        dpb.core.DecodePicOrderCountType0(dpb.cur, sps, h);
        EXPECT_EQ(dpb.cur->PicOrderCnt, c.nextPoc);
    }
}

TEST(H264Marking, AdaptiveMarkingThatFreesNothingStillMakesRoom) {
    Dpb dpb;
    dpb.core.m_dpbSize = 2;
    dpb.Frame(5, 10);
    dpb.Frame(6, 12);
    // Operation 1 names frame 1, which is not buffered.
    LoadFrame(dpb, 2, 7, {{1, 5}});
    dpb.core.MarkReferences(Info(7, 1, false, true));
    EXPECT_EQ(ShortTermFrames(dpb.core), (std::vector<int32_t>{6}));
}

TEST(H264Marking, ReferencesBeyondTheSpsAreReleased) {
    {
        // Two long-term frames and the current one over num_ref_frames 2: the lowest index goes.
        Dpb dpb;
        CH264Frame& l0 = dpb.Frame(1, 2, LONG_TERM_REFERENCE, 0);
        CH264Frame& l1 = dpb.Frame(2, 4, LONG_TERM_REFERENCE, 1);
        LoadFrame(dpb, 2, 3);
        dpb.core.MarkReferences(Info(3));
        EXPECT_EQ(l0.m_refType, UNUSED_FOR_REFERENCE);
        EXPECT_EQ(l1.m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(dpb.cur->m_refType, SHORT_TERM_REFERENCE);
    }
    {
        // Long-term indices given by operation 6 to every frame: never more than
        // num_ref_frames references stay, so the DPB can always recycle a frame.
        Dpb dpb;
        for (uint32_t fn = 0; fn < 8; ++fn) {
            LoadFrame(dpb, 3, int32_t(fn), {{6, fn}});
            dpb.core.MarkReferences(Info(fn, 1, false, true));
            dpb.Finish();
        }
        int refs = 0;
        for (const auto& f : dpb.core.m_dpb)
            refs += f->m_refType != UNUSED_FOR_REFERENCE;
        EXPECT_EQ(refs, 3);
        EXPECT_EQ(dpb.core.m_dpb.back()->m_refType, LONG_TERM_REFERENCE);
        EXPECT_EQ(dpb.core.m_dpb.back()->LongTermFrameIdx, 7);
    }
}

TEST(H264Marking, IsThereFreeBuffer) {
    Dpb dpb;
    dpb.core.m_dpbSize = 2;
    dpb.Frame(1, 2);
    CH264Frame& half = dpb.Frame(2, 4, UNUSED_FOR_REFERENCE);
    half.m_fields[1].m_refType = LONG_TERM_REFERENCE;
    EXPECT_TRUE(dpb.core.IsThereFreeBuffer(Info(3, 0)));
    EXPECT_FALSE(dpb.core.IsThereFreeBuffer(Info(3)));
    // The first field of a pair always finds room: its frame is the one being assembled.
    EXPECT_TRUE(dpb.core.IsThereFreeBuffer(Info(3, 1, false, false, 0)));
    half.m_fields[1].m_refType = UNUSED_FOR_REFERENCE;
    EXPECT_TRUE(dpb.core.IsThereFreeBuffer(Info(3)));
}

}  // namespace

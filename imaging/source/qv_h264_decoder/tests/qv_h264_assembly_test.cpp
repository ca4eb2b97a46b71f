// Picture assembly through the loader on header-only streams from the bit writer: field pairs
// and lone fields, frame_num gaps, picture order counts (ITU-T H.264 clause 8.2.1), slice
// boundaries, and the refusals that keep slices and fields from overlapping.
#include <gtest/gtest.h>

#include <limits>

#include "h264_core_harness.h"
#include "h264_dpb_builder.h"
#include "h264_header_writer.h"
#include "qv_basic/CMediaSample.h"

using namespace QuovantSoftware;
using h264test::PpsFields;
using h264test::SliceFields;
using h264test::SpsFields;

namespace {

// Joins the units into the byte string that a test hands over as one sample.
std::vector<uint8_t> Sample(std::initializer_list<std::vector<uint8_t>> units) { return h264test::JoinUnits(units); }

// Keeps the parameter sets and the slices written against them together. Slice headers depend on
// fields of both sets, such as the bit lengths of frame_num and pic_order_cnt_lsb, so a test
// changes sps and pps before it writes the first unit.
struct Stream {
    SpsFields sps;
    PpsFields pps;
    Stream() {
        sps.pic_order_cnt_type = 0;
        // Gives 8 bits of lsb, a range of 256. The counts used with this struct stay far below
        // half of that, so none of them wraps.
        sps.log2_max_pic_order_cnt_lsb_minus4 = 4;
        pps.entropy_coding_mode_flag = false;
    }
    std::vector<uint8_t> Headers() const { return Sample({h264test::WriteSps(sps), h264test::WritePps(pps)}); }
    std::vector<uint8_t> Slice(const SliceFields& f) const { return h264test::WriteSliceHeader(f, sps, pps); }
};

SliceFields Pic(unsigned nalType, unsigned refIdc, uint64_t sliceType, uint64_t frameNum, uint64_t lsb, int field = -1) {
    SliceFields f;
    f.nal_unit_type = nalType;
    f.nal_ref_idc = refIdc;
    f.slice_type = sliceType;
    f.frame_num = frameNum;
    f.pic_order_cnt_lsb = lsb;
    f.field_pic_flag = field >= 0;
    f.bottom_field_flag = field == 1;
    return f;
}

// LoadSource on one sample, as DecodeFrame runs it (a free frame first).
eQvStatus Load(CH264FusionCore& core, const std::vector<uint8_t>& bytes, size_t* left = nullptr) {
    CMediaSample sample;
    sample.SetBufferPointer(const_cast<uint8_t*>(bytes.data()), bytes.size());
    sample.IncreaseDataSize(bytes.size());
    core.PrepareDPB();
    const eQvStatus r = core.LoadSource(&sample);
    // What the loader did not consume: 0 once the sample is taken, the full size when the same
    // sample has to be offered again.
    if (left)
        *left = sample.GetDataSize();
    return r;
}

// Lists the counts in the order the harness recorded the converted frames, so a comparison checks
// output order as well as values.
std::vector<int32_t> OutputPocs(const h264test::CoreHarness& core) {
    std::vector<int32_t> out;
    for (const auto& c : core.converted)
        out.push_back(c.picOrderCnt);
    return out;
}

// Runs one stream through a single core, so each step starts from the frames and the waiting field
// that the step before left behind.
TEST(H264Assembly, FieldPairsLoneFieldsAndTwoTopFields) {
    Stream st;
    st.sps.frame_mbs_only_flag = false;
    // With frame_mbs_only_flag 0 a map unit covers two macroblock rows of the frame: 4 + 1 units
    // make 10 rows, 5 for each field.
    st.sps.pic_height_in_map_units_minus1 = 4;
    st.sps.num_ref_frames = 2;
    h264test::CoreHarness core;
    ASSERT_EQ(core.Start(), QV_STATUS_OK);
    size_t left = 1;
    // A field pair: the first field loads (0) and waits, the second completes the frame.
    EXPECT_EQ(Load(core, Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(Pic(5, 3, 7, 0, 0, 0))})),
              QV_STATUS_OK);
    // A first field stays in the free frame; it enters m_dpb only when the frame is completed, by
    // its second field or alone.
    EXPECT_TRUE(core.m_dpb.empty());
    EXPECT_EQ(core.GetFreeFrame()->m_picStructure, H264_PIC_FIELD_PAIR);
    // The second field of an IDR picture may be a non-IDR field. It shares frame_num 0 and has the
    // other parity, which makes it a pair, and the frame still counts as IDR below.
    EXPECT_EQ(Load(core, Sample({st.Slice(Pic(1, 3, 7, 0, 1, 1))})), QV_STATUS_OK);
    ASSERT_EQ(core.m_dpb.size(), 1u);
    const CH264Frame& pair = *core.m_dpb.back();
    EXPECT_EQ(pair.m_fields[0].m_slices.size(), 1u);
    EXPECT_EQ(pair.m_fields[1].m_slices.size(), 1u);
    // The smaller of the two field counts, 0 and 1.
    EXPECT_EQ(pair.PicOrderCnt, 0);
    EXPECT_EQ(pair.m_fields[1].PicOrderCnt, 1);
    EXPECT_EQ(pair.m_refType, SHORT_TERM_REFERENCE);
    EXPECT_EQ(pair.m_isIDR, 1u);
    // A first field followed by a frame: the lone field is completed first (2), the sample
    // left for the next call.
    EXPECT_EQ(Load(core, Sample({st.Slice(Pic(1, 3, 5, 1, 4, 0))})), QV_STATUS_OK);
    const auto frame = Sample({st.Slice(Pic(1, 3, 5, 2, 8))});
    EXPECT_EQ(Load(core, frame, &left), QV_STATUS_BUFFER_ISNT_ENOUGH);
    // The refused sample must be left whole, since the next call parses it again from its first
    // byte.
    EXPECT_EQ(left, frame.size());
    ASSERT_EQ(core.m_dpb.size(), 2u);
    EXPECT_EQ(core.m_dpb.back()->m_fields[0].m_slices.size(), 1u);
    EXPECT_TRUE(core.m_dpb.back()->m_fields[1].m_slices.empty());
    EXPECT_EQ(Load(core, frame, &left), QV_STATUS_OK);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(core.m_dpb.size(), 3u);
    EXPECT_EQ(core.m_dpb.back()->m_picStructure, H264_PIC_FRAME);
    // Two top fields in a row: the second completes the first alone and starts a new frame.
    EXPECT_EQ(Load(core, Sample({st.Slice(Pic(1, 3, 5, 3, 12, 0))})), QV_STATUS_OK);
    const auto top = Sample({st.Slice(Pic(1, 3, 5, 4, 16, 0))});
    EXPECT_EQ(Load(core, top), QV_STATUS_BUFFER_ISNT_ENOUGH);
    EXPECT_EQ(Load(core, top), QV_STATUS_OK);
    // The pair, the lone field, the frame and the first of the two top fields. The second top
    // field is still waiting in the free frame.
    EXPECT_EQ(core.m_dpb.size(), 4u);
    // With this field six reference pictures have been loaded: two fields of the pair, one lone
    // field, one frame and two top fields. The marking count below rests on that sum.
    EXPECT_EQ(core.GetFreeFrame()->m_fields[0].m_slices.size(), 1u);
    // The lone fields were marked when they were loaded, and only then: one state per
    // reference picture.
    EXPECT_EQ(core.markings.size(), 6u);
}

// Each case offers a bottom field after an IDR top field, so parity alone would allow the pair. It
// differs from a valid second field in one respect, frame_num or the parameter sets it names.
TEST(H264Assembly, SecondFieldsPairOnlyWithTheirFrame) {
    Stream st;
    st.sps.frame_mbs_only_flag = false;
    st.sps.pic_height_in_map_units_minus1 = 4;
    st.sps.num_ref_frames = 2;
    // A second pair of sets under id 1, 21 macroblocks wide. Both pairs are stored before the
    // first field, so the later field can switch to them by its PPS id alone.
    SpsFields other = st.sps;
    other.seq_parameter_set_id = 1;
    other.pic_width_in_mbs_minus1 = 20;
    PpsFields otherPps = st.pps;
    otherPps.pic_parameter_set_id = 1;
    otherPps.seq_parameter_set_id = 1;
    struct Case {
        const char* name;
        SliceFields second;
    };
    SliceFields otherFrameNum = Pic(1, 3, 7, 1, 1, 1);
    // frame_num stays 0 as in the first field, leaving the geometry as the reason not to pair.
    SliceFields otherGeometry = Pic(1, 3, 7, 0, 1, 1);
    otherGeometry.pic_parameter_set_id = 1;
    const Case cases[] = {{"another frame_num", otherFrameNum}, {"another geometry", otherGeometry}};
    for (const Case& c : cases) {
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        EXPECT_EQ(Load(core, Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), h264test::WriteSps(other),
                                     h264test::WritePps(otherPps), st.Slice(Pic(5, 3, 7, 0, 0, 0))})),
                  QV_STATUS_OK);
        // The header is written with the sets it names, or its fields would not match what the
        // loader parses.
        const auto second = Sample({c.second.pic_parameter_set_id ? h264test::WriteSliceHeader(c.second, other, otherPps)
                                                                  : st.Slice(c.second)});
        // The call spends itself on completing the waiting field alone. It ends up in m_dpb with
        // an empty second field, and the new sample has to be offered again.
        EXPECT_EQ(Load(core, second), QV_STATUS_BUFFER_ISNT_ENOUGH) << c.name;
        ASSERT_EQ(core.m_dpb.size(), 1u) << c.name;
        EXPECT_TRUE(core.m_dpb.back()->m_fields[1].m_slices.empty()) << c.name;
        EXPECT_EQ(Load(core, second), QV_STATUS_OK) << c.name;
        // On the second offer the bottom field opens a new frame, as that frame's first field.
        EXPECT_EQ(core.GetFreeFrame()->m_firstFieldIdx, H264_BOTTOM_FIELD) << c.name;
    }
}

// A slice must start after the last kept one. In the second case 40 is kept, 0 is refused for
// lying before it, and 60 is kept, so one refused slice does not end the picture.
TEST(H264Assembly, SlicesOfOnePicture) {
    Stream st;
    struct Case {
        const char* name;
        std::vector<uint64_t> firstMbs;
        std::vector<uint32_t> kept;  // mbFirst of the slices kept
    };
    const Case cases[] = {
        {"in order: the first slice ends where the second starts", {0, 40}, {0, 40}},
        {"out of order: refused", {40, 0, 60}, {40, 60}},
        {"the same macroblock twice: refused", {0, 0, 30}, {0, 30}},
    };
    for (const Case& c : cases) {
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        std::vector<uint8_t> bytes = st.Headers();
        for (uint64_t mb : c.firstMbs) {
            // Apart from first_mb_in_slice the headers are identical, so the loader sees slices of
            // one picture and not the start of another.
            SliceFields f = Pic(5, 3, 7, 0, 0);
            f.first_mb_in_slice = mb;
            const auto s = Sample({st.Slice(f)});
            bytes.insert(bytes.end(), s.begin(), s.end());
        }
        EXPECT_EQ(Load(core, bytes), QV_STATUS_OK) << c.name;
        ASSERT_EQ(core.m_dpb.size(), 1u) << c.name;
        const auto& slices = core.m_dpb.back()->m_slices;
        std::vector<uint32_t> kept, last;
        for (const auto& s : slices) {
            kept.push_back(s->m_decCtx.mbFirst);
            last.push_back(s->m_decCtx.mbLast);
            // The decoding, reconstruction and deblocking contexts each hold their own end, and
            // all three must move when a later slice cuts the current one short.
            EXPECT_EQ(s->m_recCtx.mbLast, s->m_decCtx.mbLast) << c.name;
            EXPECT_EQ(s->m_debCtx.mbLast, s->m_decCtx.mbLast) << c.name;
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        // mbLast is one past the slice's last macroblock. Each end is therefore the next kept
        // slice's start, and the last slice runs to the picture's size: starts 0 and 40 give ends
        // 40 and 99.
        std::vector<uint32_t> expectedLast(kept.begin() + 1, kept.end());
        expectedLast.push_back(99);  // 11 x 9 macroblocks
        EXPECT_EQ(last, expectedLast) << c.name;
        // The stored payload is followed by 1024 bytes of 0xFF.
        for (const auto& m : core.m_dpb.back()->m_memPieces)
            for (size_t i = 0; i < SOURCE_SAFE_GUARD; ++i)
                ASSERT_EQ(m->m_pbBuf[m->m_dataSize + i], 0xFF) << c.name;
    }
    {
        // A later slice naming another PPS is left out.
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        // Same content under another id, so the id is what keeps the second slice out.
        PpsFields pps1 = st.pps;
        pps1.pic_parameter_set_id = 1;
        SliceFields a = Pic(5, 3, 7, 0, 0);
        SliceFields b = a;
        b.first_mb_in_slice = 50;
        b.pic_parameter_set_id = 1;
        EXPECT_EQ(Load(core, Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), h264test::WritePps(pps1), st.Slice(a),
                                     h264test::WriteSliceHeader(b, st.sps, pps1)})),
                  QV_STATUS_OK);
        ASSERT_EQ(core.m_dpb.size(), 1u);
        EXPECT_EQ(core.m_dpb.back()->m_slices.size(), 1u);
        // With no picture set up nothing is added.
        EXPECT_EQ(core.AddSliceToPicture(nullptr, 0), QV_ERROR_FAILED);
    }
}

// Runs once for a frame and once for a lone top field, since a first field would otherwise leave
// the free frame waiting for its partner.
TEST(H264Assembly, SampleWithoutSliceLeavesNothingSetUp) {
    Stream st;
    st.sps.frame_mbs_only_flag = false;
    st.sps.pic_height_in_map_units_minus1 = 4;
    for (int field : {-1, 0}) {
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        SliceFields bad = Pic(5, 3, 7, 0, 0, field);
        bad.slice_qp_delta = 40;  // the partial header is fine, the full one is refused
        EXPECT_EQ(Load(core, Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(bad)})), QV_ERROR_FAILED);
        CH264Frame* f = core.GetFreeFrame();
        ASSERT_NE(f, nullptr);
        // The free frame has to return to its unset state. A structure left behind would make the
        // next picture look like a continuation, and a leftover IDR flag would be passed on to it.
        EXPECT_EQ(f->m_picStructure, H264_UNKNOWN_STRUCTURE) << field;
        EXPECT_EQ(f->m_isIDR, 0u) << field;
        // Again, with a later slice naming a PPS never stored: the sample answers a missing set,
        // as a first slice naming it would.
        SliceFields absent = Pic(5, 3, 7, 0, 0, field);
        absent.pic_parameter_set_id = 3;
        // The sample carries no parameter sets; those stored by the first call are still in force
        // even though that call failed.
        EXPECT_EQ(Load(core, Sample({st.Slice(bad), st.Slice(absent)})), QV_ERROR_FAILED) << field;
        EXPECT_EQ(f->m_picStructure, H264_UNKNOWN_STRUCTURE) << field;
        // Nothing is output for it, and the next picture is no IDR picture.
        EXPECT_EQ(Load(core, Sample({st.Slice(Pic(1, 3, 7, 1, 2))})), QV_STATUS_OK) << field;
        ASSERT_EQ(core.m_dpb.size(), 1u) << field;
        EXPECT_EQ(core.m_dpb.back()->m_isIDR, 0u) << field;
        EXPECT_EQ(core.Drain(), QV_ERROR_END_OF_STREAM);
        // One output for the one good picture, none for the two refused samples.
        EXPECT_EQ(core.converted.size(), 1u) << field;
    }
}

// Reference frames 0 to 3 are followed by a jump in frame_num. For 7 the missing numbers are 4 to
// 6. For 12 they are 4 to 11, of which the last three are inserted, as many as a DPB of 4 holds
// beside the current frame.
TEST(H264Assembly, FramesForFrameNumGaps) {
    struct Case {
        const char* name;
        bool gapsAllowed;
        uint64_t frameNum;
        std::vector<int32_t> inserted;
    };
    const Case cases[] = {
        {"4, 5 and 6 before 7", true, 7, {4, 5, 6}},
        {"only the last m_dpbSize - 1 before 12", true, 12, {9, 10, 11}},
        {"gaps not allowed", false, 7, {}},
    };
    for (const Case& c : cases) {
        Stream st;
        st.sps.level_idc = 10;  // 396 / 99 macroblocks: a DPB of 4 frames
        st.sps.num_ref_frames = 4;
        st.sps.gaps_in_frame_num_value_allowed_flag = c.gapsAllowed;
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        const std::vector<uint8_t> first = Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(Pic(5, 3, 7, 0, 0))});
        EXPECT_EQ(core.Decode(first.data(), first.size()), QV_STATUS_DATA_ISNT_ENOUGH) << c.name;
        for (uint64_t fn = 1; fn <= 3; ++fn) {
            // nal_ref_idc 2 makes these reference frames, so frame_num has to rise by one each
            // time. The count 2 * fn rises with it, which keeps output in decoding order.
            const auto s = Sample({st.Slice(Pic(1, 2, 5, fn, 2 * fn))});
            core.Decode(s.data(), s.size());
        }
        // The limit of three inserted frames in the second case is this size less one.
        EXPECT_EQ(core.m_dpbSize, 4u) << c.name;
        const auto gap = Sample({st.Slice(Pic(1, 2, 5, c.frameNum, 2 * c.frameNum))});
        // Starts non-zero, so the check for 0 passes only if Decode has written it.
        size_t left = 1;
        core.Decode(gap.data(), gap.size(), &left);
        EXPECT_EQ(left, 0u) << c.name;
        EXPECT_EQ(core.gapFrames, c.inserted) << c.name;
        EXPECT_EQ(core.Drain(), QV_ERROR_END_OF_STREAM) << c.name;
        // Frames inserted for the gap are never output.
        std::vector<int32_t> shown;
        for (const auto& o : core.converted)
            shown.push_back(o.frameNum);
        // The same list holds for every case: the picture after the jump is decoded and shown
        // whether or not frames were inserted before it.
        EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, int32_t(c.frameNum)})) << c.name;
    }
    {
        // No gap for an IDR picture or for frame_num equal to PrevRefFrameNum.
        Stream st;
        st.sps.gaps_in_frame_num_value_allowed_flag = true;
        st.sps.num_ref_frames = 4;
        h264test::CoreHarness core;
        ASSERT_EQ(core.Start(), QV_STATUS_OK);
        // The third picture is a non-reference one that repeats frame_num 1. The last is an IDR
        // picture with frame_num 9, a jump that would count as a gap in any other picture.
        for (const auto& s : {Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(Pic(5, 3, 7, 0, 0))}),
                              Sample({st.Slice(Pic(1, 2, 5, 1, 2))}), Sample({st.Slice(Pic(1, 0, 5, 1, 3))}),
                              Sample({st.Slice(Pic(5, 3, 7, 9, 0))})})
            core.Decode(s.data(), s.size());
        EXPECT_TRUE(core.gapFrames.empty());
    }
}

// Calls the derivation directly with the previous reference picture's Msb and Lsb set by hand, so
// each case is a single step. From Lsb 14 to 2 the drop is 12, at least half of 16, so Msb becomes
// 16 and the count 18. A drop from 10 to 2 is exactly 8 and still wraps; from 9 to 2 it is 7 and
// does not.
TEST(H264Assembly, PictureOrderCountType0) {
    struct Case {
        const char* name;
        uint32_t prevMsb, prevLsb, lsb;
        int field;  // -1 frame, 0 top, 1 bottom
        int32_t deltaBottom;
        int32_t top, bottom;  // expected counts of the picture's fields (-1: untouched)
    };
    // MaxPicOrderCntLsb 16.
    const Case cases[] = {
        {"lsb wraps forward: Msb + 16", 0, 14, 2, -1, 0, 18, 18},
        {"lsb wraps back: Msb - 16", 0, 2, 14, -1, 0, -2, -2},
        {"half the range back wraps", 0, 10, 2, -1, 0, 18, 18},
        {"less than half is no wrap", 0, 9, 2, -1, 0, 2, 2},
        {"delta_pic_order_cnt_bottom", 0, 0, 4, -1, 1, 4, 5},
        {"bottom field", 0, 0, 6, 1, 0, -1, 6},
    };
    for (const Case& c : cases) {
        h264test::Dpb dpb;
        dpb.core.prevPicOrderCntMsb = c.prevMsb;
        dpb.core.prevPicOrderCntLsb = c.prevLsb;
        // Zeroed, so log2_max_pic_order_cnt_lsb_minus4 is 0 and the lsb has 4 bits.
        H264_SEQ_PARAM_SET sps{};
        H264_PARTIAL_SLICE_HEADER h{};
        // A reference picture, because its lsb must become the previous one for the next picture,
        // as checked at the end of the loop.
        h.nal_ref_idc = 1;
        h.pic_order_cnt_lsb = c.lsb;
        h.field_pic_flag = c.field >= 0;
        h.bottom_field_flag = c.field == 1;
        h.delta_pic_order_cnt_bottom = c.deltaBottom;
        dpb.core.DecodePicOrderCountType0(dpb.cur, sps, h);
        // A field picture sets the count of its own field, so the other field's expected value is
        // a filler and is not compared.
        if (c.field != 1) {
            EXPECT_EQ(dpb.cur->m_fields[0].PicOrderCnt, c.top) << c.name;
        }
        if (c.field != 0) {
            EXPECT_EQ(dpb.cur->m_fields[1].PicOrderCnt, c.bottom) << c.name;
        }
        EXPECT_EQ(dpb.cur->PicOrderCnt, std::min(dpb.cur->m_fields[0].PicOrderCnt, dpb.cur->m_fields[1].PicOrderCnt)) << c.name;
        EXPECT_EQ(dpb.core.prevPicOrderCntLsb, c.lsb) << c.name;
    }
}

TEST(H264Assembly, PictureOrderCountTypes1And2) {
    h264test::Dpb dpb;
    H264_SEQ_PARAM_SET_EXT sps{};
    H264_PARTIAL_SLICE_HEADER h{};
    // Type 2: a non-reference frame with frame_num 3 after a reference frame with frame_num 3.
    dpb.core.prevFrameNum = 3;
    h.frame_num = 3;
    h.nal_ref_idc = 0;
    // Type 2 doubles FrameNumOffset + frame_num and takes one off for a non-reference picture: 2 *
    // (0 + 3) - 1 = 5.
    dpb.core.DecodePicOrderCountType2(dpb.cur, sps, h);
    EXPECT_EQ(dpb.cur->PicOrderCnt, 5);
    // frame_num below the previous one: FrameNumOffset grows by MaxFrameNum (16).
    h.frame_num = 1;
    h.nal_ref_idc = 1;
    // Runs on the state the call before left behind, where the previous frame_num is still 3, so 1
    // counts as a wrap.
    dpb.core.DecodePicOrderCountType2(dpb.cur, sps, h);
    EXPECT_EQ(dpb.cur->PicOrderCnt, 2 * (16 + 1));
    // Type 1, cycle {2, 4}: expectedDeltaPerPicOrderCntCycle 6.
    sps.num_ref_frames_in_pic_order_cnt_cycle = 2;
    sps.offset_for_ref_frame[0] = 2;
    sps.offset_for_ref_frame[1] = 4;
    sps.offset_for_non_ref_pic = -1;
    sps.offset_for_top_to_bottom_field = 1;
    // In the first row absFrameNum 3 gives (3 - 1) / 2 = 1 full cycle with remainder 0, hence 6 +
    // 2 = 8 for the top field and 8 + 1 = 9 for the bottom. In the third row the top is 8 + 2 = 10
    // and the bottom 10 + 1 - 3 = 8.
    struct Case {
        uint32_t frameNum, nalRefIdc;
        int field;
        int32_t delta0, delta1;
        int32_t top, bottom;
    };
    const Case cases[] = {
        {3, 1, -1, 0, 0, 8, 9},   // absFrameNum 3: one cycle (6) and offset[0] (2)
        {3, 0, -1, 0, 0, 5, 6},   // non-reference: absFrameNum 2, 2 + 4, then -1
        {3, 1, -1, 2, -3, 10, 8}, // delta_pic_order_cnt[0] and [1]
        {3, 1, 1, 1, 0, 0, 10},   // bottom field: expected + top-to-bottom offset + delta[0]
    };
    for (const Case& c : cases) {
        h264test::Dpb d;
        // Equal to every case's frame_num, so no wrap is seen and FrameNumOffset stays 0.
        d.core.prevFrameNum = 3;
        H264_PARTIAL_SLICE_HEADER t{};
        t.frame_num = c.frameNum;
        t.nal_ref_idc = c.nalRefIdc;
        t.field_pic_flag = c.field >= 0;
        t.bottom_field_flag = c.field == 1;
        t.delta_pic_order_cnt[0] = c.delta0;
        t.delta_pic_order_cnt[1] = c.delta1;
        d.core.DecodePicOrderCountType1(d.cur, sps, t);
        if (c.field < 0) {
            EXPECT_EQ(d.cur->m_fields[0].PicOrderCnt, c.top) << c.frameNum << "/" << c.nalRefIdc;
        }
        EXPECT_EQ(d.cur->m_fields[1].PicOrderCnt, c.bottom) << c.frameNum << "/" << c.nalRefIdc;
    }
    // Extreme offsets of a damaged SPS: the counts wrap into 32 bits without overflow.
    h264test::Dpb x;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 255; ++i)
        sps.offset_for_ref_frame[i] = kMax;
    sps.num_ref_frames_in_pic_order_cnt_cycle = 255;
    sps.log2_max_frame_num_minus4 = 12;
    x.core.prevFrameNumOffset = 0xFFFFFFFFu;
    // frame_num is 0 in the header below, so it lies under this value and adds a further 65536 to
    // an offset already at its maximum.
    x.core.prevFrameNum = 0xFFFF;
    H264_PARTIAL_SLICE_HEADER e{};
    e.nal_ref_idc = 1;
    e.delta_pic_order_cnt[0] = kMax;
    x.core.DecodePicOrderCountType1(x.cur, sps, e);
    const uint64_t absFrameNum = uint64_t(0xFFFFFFFFu) + 65536;
    // Full cycles times the cycle's sum, then the entries of the begun cycle, then
    // delta_pic_order_cnt[0]. The total is slightly above 2^63, which unsigned 64 bits still hold,
    // so its low 32 bits are exact.
    const uint64_t expected = ((absFrameNum - 1) / 255) * (255 * uint64_t(kMax)) +
                              ((absFrameNum - 1) % 255 + 1) * uint64_t(kMax) + uint64_t(kMax);
    EXPECT_EQ(x.cur->m_fields[0].PicOrderCnt, int32_t(uint32_t(expected)));
}

// The pairs arrive with counts 0, 8 and 4. Each pair's count is that of its earlier field, and the
// pair with 4 must overtake the one with 8 on output.
TEST(H264Assembly, OutputOfFieldPairsFollowsTheirCounts) {
    // An IDR pair, then a P pair and a B pair in between by count: output 0, 2, 4 (frames).
    Stream st;
    st.sps.frame_mbs_only_flag = false;
    st.sps.pic_height_in_map_units_minus1 = 4;
    st.sps.num_ref_frames = 2;
    h264test::CoreHarness core;
    ASSERT_EQ(core.Start(), QV_STATUS_OK);
    const std::vector<std::vector<uint8_t>> samples = {
        Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(Pic(5, 3, 7, 0, 0, 0))}),
        Sample({st.Slice(Pic(1, 3, 7, 0, 1, 1))}),
        Sample({st.Slice(Pic(1, 2, 5, 1, 8, 0))}),
        Sample({st.Slice(Pic(1, 2, 5, 1, 9, 1))}),
        Sample({st.Slice(Pic(1, 0, 6, 2, 4, 0))}),
        Sample({st.Slice(Pic(1, 0, 6, 2, 5, 1))}),
    };
    for (const auto& s : samples) {
        size_t left = 1;
        const eQvStatus r = core.Decode(s.data(), s.size(), &left);
        // Whether a call already yields a frame is left open here; a negative status is what
        // fails.
        EXPECT_GE(r, 0);
        // Every field is consumed at its first offer, because each second field matches the frame
        // that waits for it.
        EXPECT_EQ(left, 0u);
    }
    EXPECT_EQ(core.Drain(), QV_ERROR_END_OF_STREAM);
    EXPECT_EQ(OutputPocs(core), (std::vector<int32_t>{0, 4, 8}));
}

TEST(H264Assembly, GetInfoDescribesAFieldPairByItsFirstField) {
    Stream st;
    st.sps.frame_mbs_only_flag = false;
    st.sps.pic_height_in_map_units_minus1 = 4;
    st.sps.frame_cropping_flag = true;
    st.sps.crop[3] = 1;  // bottom: one crop unit of 4 lines in an interlaced 4:2:0 stream
    h264test::CoreHarness core;
    ASSERT_EQ(core.Start(), QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO info{};
    // No picture has been loaded yet, so there is nothing to describe and the call asks for more
    // data.
    EXPECT_EQ(core.GetInfo(info), QV_STATUS_DATA_ISNT_ENOUGH);
    // Bottom field first.
    EXPECT_EQ(Load(core, Sample({h264test::WriteSps(st.sps), h264test::WritePps(st.pps), st.Slice(Pic(5, 3, 7, 0, 0, 1))})),
              QV_STATUS_OK);
    EXPECT_EQ(Load(core, Sample({st.Slice(Pic(1, 3, 7, 0, 1, 0))})), QV_STATUS_OK);
    ASSERT_EQ(core.m_dpb.size(), 1u);
    CH264Frame& pair = *core.m_dpb.back();
    // Asserted because the next lines alter the sets of the frame and of the top field; they must
    // not touch the one GetInfo is expected to read.
    ASSERT_EQ(pair.m_firstFieldIdx, H264_BOTTOM_FIELD);
    // What a frame picture decoded earlier into the same object, and the other field, would
    // describe instead.
    pair.m_seqParamSet.pic_width_in_mbs_minus1 = 40;
    // Either altered set would give a width of 41 * 16 = 656 instead of 176, which shows at once
    // which one was read.
    pair.m_fields[H264_TOP_FIELD].m_seqParamSet.pic_width_in_mbs_minus1 = 40;
    ASSERT_EQ(core.GetInfo(info), QV_STATUS_OK);
    EXPECT_EQ(info.nativeFormat.dimension.width, 176u);
    // 5 map units of two macroblock rows make 160 lines, less the 4 cropped ones: 156.
    EXPECT_EQ(info.nativeFormat.dimension.height, 16u * 5 * 2 - 4);
    EXPECT_EQ(info.streamStructure, QV_INTERLACED);
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_IMC4);
    // A frame already shown is no longer described, which leaves GetInfo without a picture again.
    pair.m_isShown = 1;
    EXPECT_EQ(core.GetInfo(info), QV_STATUS_DATA_ISNT_ENOUGH);
}

// Extreme counts of types 0 and 2 in a damaged stream: the sums are formed in 64 bits and wrap
// into 32 (what UBSan checks), the frame's count the smaller field's.
TEST(H264Assembly, PictureOrderCountTypes0And2WrapAtTheirExtremes) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    // Conversion to unsigned is modulo 2^32, so this keeps the low 32 bits without signed
    // overflow: 2^31 becomes -2^31.
    auto wrap = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
    H264_SEQ_PARAM_SET_EXT sps{};
    sps.log2_max_pic_order_cnt_lsb_minus4 = 12;  // MaxPicOrderCntLsb 65536
    struct Case0 {
        const char* name;
        uint32_t prevMsb, prevLsb, lsb;
        int32_t deltaBottom;
        int64_t msb;  // PicOrderCntMsb as the standard derives it, in 64 bits
    };
    // In the first row Msb reaches 2^31 and is stored as -2^31, giving a top count of -2^31 + 10.
    // In the last row the top is -(2^31 - 2), and adding -(2^31 - 1) wraps to a bottom count of 3.
    const Case0 cases0[] = {
        {"msb past the top: lsb wraps forwards", uint32_t(kMax - 65535), 65000, 10, 0, kMax - 65535 + 65536},
        {"msb past the bottom: lsb wraps backwards", uint32_t(int32_t(-kMax)), 10, 65000, 0, -kMax - 65536},
        {"delta_pic_order_cnt_bottom 2^31 - 1", 0x7FF00000u, 5, 6, int32_t(kMax), 0x7FF00000},
        {"delta_pic_order_cnt_bottom -(2^31 - 1)", uint32_t(int32_t(-kMax + 1)), 0, 0, int32_t(-kMax), -kMax + 1},
    };
    for (const Case0& c : cases0) {
        h264test::Dpb d;
        d.core.prevPicOrderCntMsb = c.prevMsb;
        d.core.prevPicOrderCntLsb = c.prevLsb;
        H264_PARTIAL_SLICE_HEADER h{};
        h.nal_ref_idc = 1;
        h.pic_order_cnt_lsb = c.lsb;
        h.delta_pic_order_cnt_bottom = c.deltaBottom;
        d.core.DecodePicOrderCountType0(d.cur, sps, h);
        const int32_t top = wrap(c.msb + c.lsb);
        EXPECT_EQ(d.cur->m_fields[H264_TOP_FIELD].PicOrderCnt, top) << c.name;
        // Adding to the wrapped top gives the same low 32 bits as adding to the full 64-bit sum,
        // so it does not matter where the wrap is applied.
        EXPECT_EQ(d.cur->m_fields[H264_BOTTOM_FIELD].PicOrderCnt, wrap(int64_t(top) + c.deltaBottom)) << c.name;
        EXPECT_EQ(d.cur->PicOrderCnt, std::min(top, wrap(int64_t(top) + c.deltaBottom))) << c.name;
        // The member is unsigned, so a negative Msb is compared by its 32-bit pattern.
        EXPECT_EQ(d.core.prevPicOrderCntMsb, uint32_t(wrap(c.msb))) << c.name;
        // A bottom field alone takes msb + lsb.
        h264test::Dpb b;
        b.core.prevPicOrderCntMsb = c.prevMsb;
        b.core.prevPicOrderCntLsb = c.prevLsb;
        h.field_pic_flag = 1;
        h.bottom_field_flag = 1;
        // The header still carries delta_pic_order_cnt_bottom from above. It applies to frames and
        // must be ignored here, so the expected count equals the top field's.
        b.core.DecodePicOrderCountType0(b.cur, sps, h);
        EXPECT_EQ(b.cur->m_fields[H264_BOTTOM_FIELD].PicOrderCnt, top) << c.name;
    }
    // Type 2 with MaxFrameNum 65536 and FrameNumOffset at the top of its 32 bits: frame_num
    // below the previous one adds MaxFrameNum again.
    sps.log2_max_frame_num_minus4 = 12;
    struct Case2 {
        const char* name;
        uint32_t prevOffset, prevFrameNum, frameNum, nalRefIdc;
        int field;
    };
    // Worked counts: the first row has offset 2^32 + 65535, so twice that leaves 131070. The
    // second adds frame_num 1 and takes off 1 for a non-reference picture, giving 131071. The
    // third doubles 2^31 - 1 + 65535 and leaves 131068.
    const Case2 cases2[] = {
        {"reference frame, frame_num wraps", 0xFFFFFFFFu, 65535, 0, 1, -1},
        {"non-reference frame", 0xFFFFFFFFu, 65535, 1, 0, -1},
        {"bottom field, no wrap", 0x7FFFFFFFu, 3, 65535, 1, 1},
    };
    for (const Case2& c : cases2) {
        h264test::Dpb d;
        d.core.prevFrameNumOffset = c.prevOffset;
        d.core.prevFrameNum = c.prevFrameNum;
        H264_PARTIAL_SLICE_HEADER h{};
        h.frame_num = c.frameNum;
        h.nal_ref_idc = c.nalRefIdc;
        h.field_pic_flag = c.field >= 0;
        h.bottom_field_flag = c.field == 1;
        d.core.DecodePicOrderCountType2(d.cur, sps, h);
        const int64_t offset = int64_t(c.prevOffset) + (c.frameNum < c.prevFrameNum ? 65536 : 0);
        const int32_t count = wrap(2 * (offset + c.frameNum) - (c.nalRefIdc == 0 ? 1 : 0));
        // For a frame the top field is compared, for the bottom field picture its own field.
        EXPECT_EQ(d.cur->m_fields[c.field == 1 ? 1 : 0].PicOrderCnt, count) << c.name;
        // The stored offset wraps too: 0xFFFFFFFF + 65536 is kept as 65535, and the next picture
        // continues from there.
        EXPECT_EQ(d.core.prevFrameNumOffset, uint32_t(wrap(offset))) << c.name;
    }
}

}  // namespace

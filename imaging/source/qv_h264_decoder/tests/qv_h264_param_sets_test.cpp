// Refusals and limits of the SPS, PPS and slice-header decoders, on units made by the test-side
// writers with values at 0, the maximum, the maximum + 1 and 2^32 - 1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "h264_header_writer.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

using namespace QuovantSoftware;
using namespace h264test;

namespace {

// Held in 64 bits, so the cases can pass the extremes of the 32-bit range through the field
// structs without a sign change or a wrap in the arithmetic.
constexpr uint64_t kMax32 = 0xFFFFFFFFu;

// Runs one round trip: the writer turns the fields into a unit, and the decoder gets exactly
// u.size bytes of it as its limit. The unit lives only for this call; the caller keeps the status
// and whatever was stored in sps.
eQvStatus DecodeSps(const SpsFields& f, H264_SEQ_PARAM_SET_EXT& sps) {
    const PaddedUnit u = PadUnit(WriteSps(f));
    return qvDecodeH264SequenceParamSet(&sps, u.data(), u.size);
}

// A PPS is decoded against an SPS, because the lower limit of the initial QP depends on the luma
// bit depth and the scaling lists can come from the SPS. The callers therefore decode the SPS
// first and stop if that fails.
eQvStatus DecodePps(const PpsFields& f, const H264_SEQ_PARAM_SET_EXT& sps, H264_PIC_PARAM_SET_EXT& pps) {
    const PaddedUnit u = PadUnit(WritePps(f));
    return qvDecodeH264PictureParamSet(&pps, u.data(), u.size, &sps);
}

// One row of the table: edit changes a default SpsFields, so a row names just the values that
// matter and a refusal can be traced to them.
struct SpsCase {
    const char* name;
    std::function<void(SpsFields&)> edit;
    eQvStatus expected;
};

// Most limits are tested as a pair, the last accepted value and the first refused one. The two
// error codes are distinct: QV_ERROR_UNSUPPORTED is for values the standard allows but this
// decoder does not handle, such as chroma_format_idc 3, and QV_ERROR_FAILED is for values out of
// range, such as 4.
TEST(H264SequenceParamSet, Refusals) {
    // Sizes are limited per side and by area. 1024 x 136 = 139264 macroblocks pass, while 1055 x
    // 133 = 140315 fail although each side is allowed. With frame_mbs_only_flag off the height
    // counts twice, so 528 map units make 1056 and fail. The default picture is 176x144, which
    // gives the crop limits: 100 + 75 = 175 leaves something of the width, 100 + 76 = 176 does
    // not.
    const SpsCase cases[] = {
        {"defaults", [](SpsFields&) {}, QV_STATUS_OK},
        {"profile 0", [](SpsFields& f) { f.profile_idc = 0; }, QV_ERROR_FAILED},
        {"profile 255", [](SpsFields& f) { f.profile_idc = 255; }, QV_ERROR_FAILED},
        {"profile 66", [](SpsFields& f) { f.profile_idc = 66; }, QV_STATUS_OK},
        {"sps id 31", [](SpsFields& f) { f.seq_parameter_set_id = 31; }, QV_STATUS_OK},
        {"sps id 32", [](SpsFields& f) { f.seq_parameter_set_id = 32; }, QV_ERROR_FAILED},
        {"sps id 2^32-1", [](SpsFields& f) { f.seq_parameter_set_id = kMax32; }, QV_ERROR_FAILED},
        {"chroma 0", [](SpsFields& f) { f.chroma_format_idc = 0; }, QV_ERROR_UNSUPPORTED},
        {"chroma 2", [](SpsFields& f) { f.chroma_format_idc = 2; }, QV_STATUS_OK},
        {"chroma 3", [](SpsFields& f) { f.chroma_format_idc = 3; }, QV_ERROR_UNSUPPORTED},
        {"chroma 4", [](SpsFields& f) { f.chroma_format_idc = 4; }, QV_ERROR_FAILED},
        {"luma depth 14", [](SpsFields& f) { f.bit_depth_luma_minus8 = 6; }, QV_STATUS_OK},
        {"luma depth 15", [](SpsFields& f) { f.bit_depth_luma_minus8 = 7; }, QV_ERROR_FAILED},
        {"chroma depth 15", [](SpsFields& f) { f.bit_depth_chroma_minus8 = 7; }, QV_ERROR_FAILED},
        {"lossless", [](SpsFields& f) { f.qpprime_y_zero_transform_bypass_flag = true; }, QV_ERROR_UNSUPPORTED},
        {"frame num 12", [](SpsFields& f) { f.log2_max_frame_num_minus4 = 12; }, QV_STATUS_OK},
        {"frame num 13", [](SpsFields& f) { f.log2_max_frame_num_minus4 = 13; }, QV_ERROR_FAILED},
        {"poc lsb 12", [](SpsFields& f) { f.log2_max_pic_order_cnt_lsb_minus4 = 12; }, QV_STATUS_OK},
        {"poc lsb 13", [](SpsFields& f) { f.log2_max_pic_order_cnt_lsb_minus4 = 13; }, QV_ERROR_FAILED},
        {"poc type 2", [](SpsFields& f) { f.pic_order_cnt_type = 2; }, QV_STATUS_OK},
        {"poc type 3", [](SpsFields& f) { f.pic_order_cnt_type = 3; }, QV_ERROR_FAILED},
        {"poc cycle 255", [](SpsFields& f) { f.pic_order_cnt_type = 1; f.num_ref_frames_in_pic_order_cnt_cycle = 255; }, QV_STATUS_OK},
        {"poc cycle 256", [](SpsFields& f) { f.pic_order_cnt_type = 1; f.num_ref_frames_in_pic_order_cnt_cycle = 256; }, QV_ERROR_FAILED},
        {"width 1055 mbs", [](SpsFields& f) { f.pic_width_in_mbs_minus1 = 1054; }, QV_STATUS_OK},
        {"width 1056 mbs", [](SpsFields& f) { f.pic_width_in_mbs_minus1 = 1055; }, QV_ERROR_FAILED},
        {"width 2^32 mbs", [](SpsFields& f) { f.pic_width_in_mbs_minus1 = kMax32 - 1; }, QV_ERROR_FAILED},
        {"height 1055 mbs", [](SpsFields& f) { f.pic_height_in_map_units_minus1 = 1054; }, QV_STATUS_OK},
        {"field height 1056 mbs", [](SpsFields& f) { f.frame_mbs_only_flag = false; f.pic_height_in_map_units_minus1 = 527; }, QV_ERROR_FAILED},
        {"139264 mbs", [](SpsFields& f) { f.pic_width_in_mbs_minus1 = 1023; f.pic_height_in_map_units_minus1 = 135; }, QV_STATUS_OK},
        {"139265+ mbs", [](SpsFields& f) { f.pic_width_in_mbs_minus1 = 1054; f.pic_height_in_map_units_minus1 = 132; }, QV_ERROR_FAILED},
        {"no direct 8x8 with fields", [](SpsFields& f) { f.frame_mbs_only_flag = false; f.direct_8x8_inference_flag = false; }, QV_ERROR_FAILED},
        {"no direct 8x8, frames only", [](SpsFields& f) { f.direct_8x8_inference_flag = false; }, QV_STATUS_OK},
        {"crop width - 1", [](SpsFields& f) { f.frame_cropping_flag = true; f.crop[0] = 100; f.crop[1] = 75; }, QV_STATUS_OK},
        {"crop width", [](SpsFields& f) { f.frame_cropping_flag = true; f.crop[0] = 100; f.crop[1] = 76; }, QV_ERROR_FAILED},
        {"crop height - 1", [](SpsFields& f) { f.frame_cropping_flag = true; f.crop[2] = 143; }, QV_STATUS_OK},
        {"crop height", [](SpsFields& f) { f.frame_cropping_flag = true; f.crop[3] = 144; }, QV_ERROR_FAILED},
        {"crop 2^32-1", [](SpsFields& f) { f.frame_cropping_flag = true; f.crop[0] = kMax32; }, QV_ERROR_FAILED},
        {"num_ref_frames 2^32-2", [](SpsFields& f) { f.num_ref_frames = kMax32 - 1; }, QV_STATUS_OK},
    };
    for (const SpsCase& c : cases) {
        // Fresh fields for each row, so that an edit cannot leak into the next one.
        SpsFields f;
        c.edit(f);
        H264_SEQ_PARAM_SET_EXT sps;
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row name
        // tells which one failed. Only the status is compared, since sps has no defined content
        // after a refusal.
        EXPECT_EQ(DecodeSps(f, sps), c.expected) << c.name;
    }
}

TEST(H264SequenceParamSet, TruncatedUnitsFailWithoutReadingBeyondTheirBuffer) {
    SpsFields f;
    // The VUI makes the unit longer, so that cuts also fall into the optional part at the end of
    // the SPS.
    f.vui = true;
    const std::vector<uint8_t> unit = WriteSps(f);
    // Each cut drops at least two bytes: a unit of 20 bytes is tried with 0 to 18. The cut by a
    // single byte is left out because the last byte may hold nothing but trailing bits, and then
    // no syntax element would be lost. Writing size + 1 on the left avoids the unsigned wrap that
    // unit.size() - 1 would have for an empty unit.
    for (size_t size = 0; size + 1 < unit.size(); ++size) {
        // The cut is a vector of its own, so the removed tail is not in the memory handed to the
        // decoder and cannot be read by accident. Size 0 gives an empty unit, which must fail as
        // well.
        std::vector<uint8_t> cut(unit.begin(), unit.begin() + std::ptrdiff_t(size));
        const PaddedUnit u = PadUnit(cut, 0x00);
        H264_SEQ_PARAM_SET_EXT sps;
        EXPECT_EQ(qvDecodeH264SequenceParamSet(&sps, u.data(), u.size), QV_ERROR_FAILED) << size;
    }
}

TEST(H264SequenceParamSet, ProfilesBelowHighGetFlatLists) {
    SpsFields f;
    // Profile 77 (Main) has neither chroma_format_idc nor scaling matrices in its SPS syntax, so
    // the decoder has to fill in the inferred values itself: 4:2:0 and lists with 16 in every
    // entry.
    f.profile_idc = 77;
    H264_SEQ_PARAM_SET_EXT sps;
    // ASSERT, because the checks below read sps and also decode a PPS against it.
    ASSERT_EQ(DecodeSps(f, sps), QV_STATUS_OK);
    EXPECT_EQ(sps.chroma_format_idc, H264_CHROMA_FORMAT_IDC_420);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(sps.ScalingList4x4[i][j], 16);
        for (int j = 0; j < 64; ++j)
            EXPECT_EQ(sps.ScalingList8x8[i][j], 16);
    }
    // A PPS with the extension but without matrices of its own must take over the lists of the
    // SPS. The flat 16 set above therefore has to show up again in the PPS, checked here at the
    // last entry of one 8x8 list.
    PpsFields p;
    p.extension = true;
    H264_PIC_PARAM_SET_EXT pps;
    ASSERT_EQ(DecodePps(p, sps, pps), QV_STATUS_OK);
    EXPECT_EQ(pps.transform_8x8_mode_flag, 1);
    EXPECT_EQ(pps.ScalingList8x8[Qv_8x8_Inter_Y][63], 16);
}

// The tables must be indexed by raster position, not by scan position. Scan index 2 of the 4x4
// list lies at the start of the second row, so entry 4 is 13 and entry 2 is 20; a table left in
// zig-zag order would have 13 at entry 2.
TEST(H264SequenceParamSet, DefaultListsInRasterOrder) {
    // ITU-T H.264 Table 7-3: Default_4x4_Intra in zig-zag order is 6,13,13,20,20,20,28,28,...
    const int16_t expected4x4Intra[16] = {6, 13, 20, 28, 13, 20, 28, 32, 20, 28, 32, 37, 28, 32, 37, 42};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Default_4x4_Intra[size_t(i)], expected4x4Intra[i]);
    // Table 7-4: the last entries of both 8x8 lists and the first row of the intra one.
    EXPECT_EQ(Default_8x8_Intra[63], 42);
    EXPECT_EQ(Default_8x8_Inter[63], 35);
    // Entry 63 is the same in zig-zag and raster order, so only this row can tell the two apart
    // for the 8x8 intra list: in scan order the third entry would be 10 instead of 13.
    const int16_t intraRow0[8] = {6, 10, 13, 16, 18, 23, 25, 27};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Default_8x8_Intra[size_t(i)], intraRow0[i]);
}

struct PpsCase {
    const char* name;
    std::function<void(PpsFields&)> edit;
    eQvStatus expected;
    // Last and with a default, so that rows which do not depend on the bit depth can leave it out.
    // The value 2 stands for 10-bit luma.
    uint64_t lumaDepthMinus8 = 0;
};

TEST(H264PictureParamSet, Refusals) {
    // The lowest pic_init_qp_minus26 falls by 6 for each luma bit above 8: it is -26 at 8 bits and
    // -(26 + 2 * 6) = -38 at 10 bits, while the upper limit is 25 in the 8-bit rows. The reference
    // counts go up to 31 here because a field may use 32 references; the tighter limit for frames
    // can be applied only once a slice header is read.
    const PpsCase cases[] = {
        {"defaults", [](PpsFields&) {}, QV_STATUS_OK},
        {"sps id 31", [](PpsFields& f) { f.seq_parameter_set_id = 31; }, QV_STATUS_OK},
        {"sps id 32", [](PpsFields& f) { f.seq_parameter_set_id = 32; }, QV_ERROR_FAILED},
        {"sps id 2^32-1", [](PpsFields& f) { f.seq_parameter_set_id = kMax32; }, QV_ERROR_FAILED},
        {"slice groups", [](PpsFields& f) { f.num_slice_groups_minus1 = 1; }, QV_ERROR_UNSUPPORTED},
        {"l0 31", [](PpsFields& f) { f.num_ref_idx_l0_default_active_minus1 = 31; }, QV_STATUS_OK},
        {"l0 32", [](PpsFields& f) { f.num_ref_idx_l0_default_active_minus1 = 32; }, QV_ERROR_FAILED},
        {"l1 32", [](PpsFields& f) { f.num_ref_idx_l1_default_active_minus1 = 32; }, QV_ERROR_FAILED},
        {"bipred 2", [](PpsFields& f) { f.weighted_bipred_idc = 2; }, QV_STATUS_OK},
        {"bipred 3", [](PpsFields& f) { f.weighted_bipred_idc = 3; }, QV_ERROR_FAILED},
        {"init qp -26", [](PpsFields& f) { f.pic_init_qp_minus26 = -26; }, QV_STATUS_OK},
        {"init qp -27", [](PpsFields& f) { f.pic_init_qp_minus26 = -27; }, QV_ERROR_FAILED},
        {"init qp 25", [](PpsFields& f) { f.pic_init_qp_minus26 = 25; }, QV_STATUS_OK},
        {"init qp 26", [](PpsFields& f) { f.pic_init_qp_minus26 = 26; }, QV_ERROR_FAILED},
        {"init qp -38 at 10 bits", [](PpsFields& f) { f.pic_init_qp_minus26 = -38; }, QV_STATUS_OK, 2},
        {"init qp -39 at 10 bits", [](PpsFields& f) { f.pic_init_qp_minus26 = -39; }, QV_ERROR_FAILED, 2},
        {"chroma offset -12", [](PpsFields& f) { f.chroma_qp_index_offset = -12; }, QV_STATUS_OK},
        {"chroma offset 13", [](PpsFields& f) { f.chroma_qp_index_offset = 13; }, QV_ERROR_FAILED},
        {"second offset 12", [](PpsFields& f) { f.extension = true; f.second_chroma_qp_index_offset = 12; }, QV_STATUS_OK},
        {"second offset -13", [](PpsFields& f) { f.extension = true; f.second_chroma_qp_index_offset = -13; }, QV_ERROR_FAILED},
    };
    for (const PpsCase& c : cases) {
        SpsFields s;
        // The depth goes into the SPS and reaches the PPS decoder only through the decoded sps, so
        // the SPS has to be rebuilt for each row.
        s.bit_depth_luma_minus8 = c.lumaDepthMinus8;
        H264_SEQ_PARAM_SET_EXT sps;
        // A failure here ends the whole test, because the PPS result would mean nothing without a
        // valid SPS.
        ASSERT_EQ(DecodeSps(s, sps), QV_STATUS_OK);
        PpsFields f;
        c.edit(f);
        H264_PIC_PARAM_SET_EXT pps;
        EXPECT_EQ(DecodePps(f, sps, pps), c.expected) << c.name;
    }
}

struct SliceCase {
    const char* name;
    // The edit gets all three field sets, since the limits of a slice header depend on both
    // parameter sets. std::function is needed because many rows capture the helpers P and W, which
    // a plain function pointer could not hold.
    std::function<void(SpsFields&, PpsFields&, SliceFields&)> edit;
    eQvStatus expected;
};

// An accepted header is also checked for where reading stopped. A field that is skipped or read
// too often without an error would otherwise go unnoticed and shift the start of the slice data.
TEST(H264SliceHeader, RefusalsAndHeaderEnd) {
    // Slice type 5 is P. The unit type is set to 1 because an IDR picture cannot hold P slices.
    auto P = [](SliceFields& s) { s.nal_unit_type = 1; s.slice_type = 5; };
    // An explicitly weighted P slice with n references, every flag set, the first luma weight
    // and the Cr weights given.
    auto W = [P](PpsFields& p, SliceFields& s, size_t n, int64_t luma, int64_t cr) {
        // This sets slice_type to 5, so rows that want a B slice must change the type after
        // calling W, not before.
        P(s);
        p.weighted_pred_flag = true;
        // Has no effect on a P slice, but makes the B slices built on this helper explicitly
        // weighted too.
        p.weighted_bipred_idc = 1;
        // The header carries its own count, so that it matches the n entries put into weights[0]
        // below. n must be at least 1, because n - 1 would wrap for 0.
        s.override = true;
        s.num_ref_idx_l0_active_minus1 = n - 1;
        h264test::WeightEntry e;
        e.luma_weight_flag = e.chroma_weight_flag = true;
        // Index 0 is Cb and index 1 is Cr. The entry is copied n times, so cr goes to every
        // reference, whereas the luma weight is set on the first copy only.
        e.chroma_weight[1] = cr;
        s.weights[0].assign(n, e);
        s.weights[0][0].luma_weight = luma;
    };
    // The default picture has 11 x 9 = 99 macroblocks, so 98 is the last valid first_mb_in_slice.
    // With frame_mbs_only_flag off the frame has 198, but MBAFF counts pairs and a field has half
    // of them, so the limit stays 98. Frames take up to 16 references and fields 32. The slice QP
    // is 26 + init + delta: a delta of 25 gives 51, and 102 gives 128, which would turn negative
    // in 8 bits and must be refused before it is narrowed.
    const SliceCase cases[] = {
        {"I defaults", [](SpsFields&, PpsFields&, SliceFields&) {}, QV_STATUS_OK},
        {"slice type 9 (SI)", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_type = 9; }, QV_ERROR_UNSUPPORTED},
        {"slice type 8 (SP)", [](SpsFields&, PpsFields&, SliceFields& s) { s.nal_unit_type = 1; s.slice_type = 8; }, QV_ERROR_UNSUPPORTED},
        {"slice type 10", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_type = 10; }, QV_ERROR_FAILED},
        {"slice type 2^32-1", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_type = kMax32; }, QV_ERROR_FAILED},
        {"first mb 98", [](SpsFields&, PpsFields&, SliceFields& s) { s.first_mb_in_slice = 98; }, QV_STATUS_OK},
        {"first mb 99", [](SpsFields&, PpsFields&, SliceFields& s) { s.first_mb_in_slice = 99; }, QV_ERROR_FAILED},
        {"first mb 2^32-2", [](SpsFields&, PpsFields&, SliceFields& s) { s.first_mb_in_slice = kMax32 - 1; }, QV_ERROR_FAILED},
        {"mbaff first mb 98", [](SpsFields& q, PpsFields&, SliceFields& s) { q.frame_mbs_only_flag = false; q.mb_adaptive_frame_field_flag = true; s.first_mb_in_slice = 98; }, QV_STATUS_OK},
        {"mbaff first mb 99", [](SpsFields& q, PpsFields&, SliceFields& s) { q.frame_mbs_only_flag = false; q.mb_adaptive_frame_field_flag = true; s.first_mb_in_slice = 99; }, QV_ERROR_FAILED},
        {"field first mb 98", [](SpsFields& q, PpsFields&, SliceFields& s) { q.frame_mbs_only_flag = false; s.field_pic_flag = true; s.first_mb_in_slice = 98; }, QV_STATUS_OK},
        {"field first mb 99", [](SpsFields& q, PpsFields&, SliceFields& s) { q.frame_mbs_only_flag = false; s.field_pic_flag = true; s.first_mb_in_slice = 99; }, QV_ERROR_FAILED},
        {"P l0 15", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.override = true; s.num_ref_idx_l0_active_minus1 = 15; }, QV_STATUS_OK},
        {"P l0 16", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.override = true; s.num_ref_idx_l0_active_minus1 = 16; }, QV_ERROR_FAILED},
        {"P l0 2^32-1", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.override = true; s.num_ref_idx_l0_active_minus1 = kMax32; }, QV_ERROR_FAILED},
        {"P pps l0 16 in a frame", [P](SpsFields&, PpsFields& p, SliceFields& s) { P(s); p.num_ref_idx_l0_default_active_minus1 = 16; }, QV_ERROR_FAILED},
        {"field P l0 31", [P](SpsFields& q, PpsFields&, SliceFields& s) { P(s); q.frame_mbs_only_flag = false; s.field_pic_flag = true; s.override = true; s.num_ref_idx_l0_active_minus1 = 31; }, QV_STATUS_OK},
        {"field P l0 32", [P](SpsFields& q, PpsFields&, SliceFields& s) { P(s); q.frame_mbs_only_flag = false; s.field_pic_flag = true; s.override = true; s.num_ref_idx_l0_active_minus1 = 32; }, QV_ERROR_FAILED},
        {"B l1 16", [](SpsFields&, PpsFields&, SliceFields& s) { s.nal_unit_type = 1; s.slice_type = 6; s.override = true; s.num_ref_idx_l1_active_minus1 = 16; }, QV_ERROR_FAILED},
        {"one modification", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.modification_l0 = {{0, 0}}; }, QV_STATUS_OK},
        {"two modifications for one ref", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.modification_l0 = {{0, 0}, {1, 0}}; }, QV_ERROR_FAILED},
        {"modification idc 6", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.modification_l0 = {{6, 0}}; }, QV_ERROR_FAILED},
        {"weights: luma denom 7", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.luma_log2_weight_denom = 7; }, QV_STATUS_OK},
        {"weights: luma denom 8", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.luma_log2_weight_denom = 8; }, QV_ERROR_FAILED},
        {"weights: luma denom 2^32-1", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.luma_log2_weight_denom = kMax32; }, QV_ERROR_FAILED},
        {"weights: chroma denom 7", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.chroma_log2_weight_denom = 7; }, QV_STATUS_OK},
        {"weights: chroma denom 8", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.chroma_log2_weight_denom = 8; }, QV_ERROR_FAILED},
        {"weights: luma -128 and 127", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 2, -128, 0); s.weights[0][1].luma_weight = 127; }, QV_STATUS_OK},
        {"weights: luma 128", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 2, 0, 0); s.weights[0][1].luma_weight = 128; }, QV_ERROR_FAILED},
        {"weights: luma -129", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, -129, 0); }, QV_ERROR_FAILED},
        {"weights: Cr 127 and -128", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 2, 0, 127); s.weights[0][0].chroma_weight[0] = -128; }, QV_STATUS_OK},
        {"weights: Cr 128", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 2, 0, 128); }, QV_ERROR_FAILED},
        {"weights: Cb -129 of the last entry", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 3, 0, 0); s.weights[0][2].chroma_weight[0] = -129; }, QV_ERROR_FAILED},
        // Offsets are kept as their low 8 bits; any se(v) is read.
        {"weights: offsets beyond 8 bits", [W](SpsFields&, PpsFields& p, SliceFields& s) { W(p, s, 1, 0, 0); s.weights[0][0].luma_offset = 1000; s.weights[0][0].chroma_offset[1] = -70000; }, QV_STATUS_OK},
        {"weights: B lists 0 and 1", [W](SpsFields&, PpsFields& p, SliceFields& s) {
             // Gives list 0 two entries with luma 5 and Cr -5 for the first; list 1 is then made
             // from it.
             W(p, s, 2, 5, -5);
             s.slice_type = 6;
             // A count of 1 means two references, matching the two entries that list 1 gets by the
             // copy.
             s.num_ref_idx_l1_active_minus1 = 1;
             s.weights[1] = s.weights[0];
             // Must follow the copy, which would overwrite it. Only the last entry of list 1 is at
             // the limit, so the decoder has to read both lists to the end.
             s.weights[1][1].luma_weight = 127;
         }, QV_STATUS_OK},
        {"weights: B list 1 luma 128", [W](SpsFields&, PpsFields& p, SliceFields& s) {
             W(p, s, 2, 5, -5);
             s.slice_type = 6;
             s.num_ref_idx_l1_active_minus1 = 1;
             s.weights[1] = s.weights[0];
             // Differs from the previous row by one step in one weight, so the refusal shows that
             // list 1 gets the same range check as list 0.
             s.weights[1][1].luma_weight = 128;
         }, QV_ERROR_FAILED},
        {"weights: B bipred 2 reads none", [W](SpsFields&, PpsFields& p, SliceFields& s) {
             W(p, s, 1, 0, 0);
             s.slice_type = 6;
             // Mode 2 derives the weights implicitly, so the header has no table even though the
             // slice fields still hold entries. If the decoder tried to read one, the header end
             // compared below would be off.
             p.weighted_bipred_idc = 2;
         }, QV_STATUS_OK},
        {"cabac idc 2", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.cabac_init_idc = 2; }, QV_STATUS_OK},
        {"cabac idc 3", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.cabac_init_idc = 3; }, QV_ERROR_FAILED},
        {"cabac idc 2^32-1", [P](SpsFields&, PpsFields&, SliceFields& s) { P(s); s.cabac_init_idc = kMax32; }, QV_ERROR_FAILED},
        {"qp 51", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_qp_delta = 25; }, QV_STATUS_OK},
        {"qp 52", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_qp_delta = 26; }, QV_ERROR_FAILED},
        {"qp 0", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_qp_delta = -26; }, QV_STATUS_OK},
        {"qp -1", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_qp_delta = -27; }, QV_ERROR_FAILED},
        {"qp -12 at 10 bits", [](SpsFields& q, PpsFields&, SliceFields& s) { q.bit_depth_luma_minus8 = 2; s.slice_qp_delta = -38; }, QV_STATUS_OK},
        {"qp -13 at 10 bits", [](SpsFields& q, PpsFields&, SliceFields& s) { q.bit_depth_luma_minus8 = 2; s.slice_qp_delta = -39; }, QV_ERROR_FAILED},
        {"qp delta 128 (wraps in 8 bits)", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_qp_delta = 128 - 26; }, QV_ERROR_FAILED},
        {"deblock idc 1", [](SpsFields&, PpsFields&, SliceFields& s) { s.disable_deblocking_filter_idc = 1; }, QV_STATUS_OK},
        {"deblock idc 2", [](SpsFields&, PpsFields&, SliceFields& s) { s.disable_deblocking_filter_idc = 2; }, QV_STATUS_OK},
        {"deblock idc 3", [](SpsFields&, PpsFields&, SliceFields& s) { s.disable_deblocking_filter_idc = 3; }, QV_ERROR_FAILED},
        {"alpha 6", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_alpha_c0_offset_div2 = 6; }, QV_STATUS_OK},
        {"alpha 7", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_alpha_c0_offset_div2 = 7; }, QV_ERROR_FAILED},
        {"beta -6", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_beta_offset_div2 = -6; }, QV_STATUS_OK},
        {"beta -7", [](SpsFields&, PpsFields&, SliceFields& s) { s.slice_beta_offset_div2 = -7; }, QV_ERROR_FAILED},
    };
    for (const SliceCase& c : cases) {
        SpsFields sf;
        PpsFields pf;
        SliceFields slf;
        c.edit(sf, pf, slf);
        H264_SEQ_PARAM_SET_EXT sps;
        // Both parameter sets must decode, so that an expected refusal can come only from the
        // slice header. For instance, a PPS default of 16 for list 0 is accepted here and refused
        // later, for a frame slice.
        ASSERT_EQ(DecodeSps(sf, sps), QV_STATUS_OK) << c.name;
        H264_PIC_PARAM_SET_EXT pps;
        ASSERT_EQ(DecodePps(pf, sps, pps), QV_STATUS_OK) << c.name;
        size_t headerBits = 0;
        // The writer gets the same field sets that the decoded parameter sets came from, as they
        // decide which header elements are present. It also reports the length of the header in
        // bits.
        const PaddedUnit u = PadUnit(WriteSliceHeader(slf, sf, pf, &headerBits));
        H264_BIT_STREAM bs, reordering, marking;
        // The end pointer is based on u.size, so the padding does not count as part of the stream.
        InitializeBitStream(bs, u.data(), u.data() + u.size);
        H264_SLICE_HEADER h;
        EXPECT_EQ(qvDecodeH264SliceHeader(h, bs, reordering, marking, sps, pps), c.expected) << c.name;
        if (c.expected == QV_STATUS_OK) {
            // The decoder must leave bs right behind the header. The position is taken relative to
            // byte 4 of the unit, from which headerBits is counted, although the stream itself was
            // opened at byte 0.
            EXPECT_EQ(BitPosition(bs, u.data() + 4), int64_t(headerBits)) << c.name;
            // The partial header agrees with the full one.
            H264_BIT_STREAM pbs;
            // The partial decoder needs a stream of its own that starts at the beginning of the
            // unit, since bs already stands behind the header.
            InitializeBitStream(pbs, u.data(), u.data() + u.size);
            H264_PARTIAL_SLICE_HEADER partial;
            EXPECT_EQ(qvDecodeH264PartialSliceHeader(partial, pbs, sps, pps), QV_STATUS_OK) << c.name;
            EXPECT_EQ(partial.first_mb_in_slice, h.first_mb_in_slice) << c.name;
            // Rewound again, because the partial decoder has moved pbs forward.
            InitializeBitStream(pbs, u.data(), u.data() + u.size);
            // This lookup takes no parameter sets, so it can be used to find out which PPS a slice
            // needs before any is chosen. No row changes the PPS id, hence 0 throughout.
            EXPECT_EQ(qvGetPicParamSetIndexOfSlice(pbs), 0u) << c.name;
        }
    }
}

// Coded types 5 to 9 mean the same as 0 to 4 and are stored as one value: both 7 and 2 become
// I_SLICE. Counts of lists that a slice type does not use must be stored as 0 and not as the PPS
// default.
TEST(H264SliceHeader, StoredSliceTypesAndInheritedCounts) {
    SpsFields sf;
    PpsFields pf;
    // The two defaults differ from each other and from 0, so swapped lists and a missing
    // inheritance would both show.
    pf.num_ref_idx_l0_default_active_minus1 = 2;
    pf.num_ref_idx_l1_default_active_minus1 = 1;
    H264_SEQ_PARAM_SET_EXT sps;
    H264_PIC_PARAM_SET_EXT pps;
    ASSERT_EQ(DecodeSps(sf, sps), QV_STATUS_OK);
    ASSERT_EQ(DecodePps(pf, sps, pps), QV_STATUS_OK);
    struct Case {
        uint64_t coded;
        eH264SliceType stored;
        // Expected counts in the minus1 form, where 2 means three references.
        uint8_t l0, l1;
    };
    // A P slice takes 2 from the PPS for list 0 but 0 for list 1, although the PPS says 1 there;
    // only the B slice takes both.
    const Case cases[] = {{7, I_SLICE, 0, 0}, {2, I_SLICE, 0, 0}, {5, P_SLICE, 2, 0}, {0, P_SLICE, 2, 0}, {6, B_SLICE, 2, 1}};
    for (const Case& c : cases) {
        SliceFields s;
        s.nal_unit_type = 1;
        s.slice_type = c.coded;
        const PaddedUnit u = PadUnit(WriteSliceHeader(s, sf, pf));
        H264_BIT_STREAM bs, reordering, marking;
        InitializeBitStream(bs, u.data(), u.data() + u.size);
        H264_SLICE_HEADER h;
        // ASSERT, because h is not initialised and its fields are read next.
        ASSERT_EQ(qvDecodeH264SliceHeader(h, bs, reordering, marking, sps, pps), QV_STATUS_OK) << c.coded;
        EXPECT_EQ(h.slice_type, c.stored) << c.coded;
        EXPECT_EQ(h.num_ref_idx_lx_active_minus1[0], c.l0) << c.coded;
        EXPECT_EQ(h.num_ref_idx_lx_active_minus1[1], c.l1) << c.coded;
    }
}

TEST(H264ImageRegion, CropWindow) {
    // Starts zeroed, so the crop offsets and the cropping flag are 0 until they are set below. The
    // struct is filled by hand, without passing through the decoder's range checks.
    H264_SEQ_PARAM_SET sps{};
    sps.pic_width_in_mbs_minus1 = 12;  // 208
    sps.pic_height_in_map_units_minus1 = 7;  // 128
    sps.frame_mbs_only_flag = 1;
    sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    qvRegion r;
    qvGetImageRegion(r, sps);
    EXPECT_EQ(r.width, 208);
    EXPECT_EQ(r.height, 128);
    sps.frame_cropping_flag = 1;
    // Offsets count in crop units, which are 2x2 luma samples for progressive 4:2:0: 4 * 2 = 8
    // samples are cut, leaving 208 - 8 = 200 and 128 - 8 = 120.
    sps.frame_crop_right_offset = 4;
    sps.frame_crop_bottom_offset = 4;
    qvGetImageRegion(r, sps);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.width, 200);
    EXPECT_EQ(r.height, 120);
    // Interlaced 4:2:0: CropUnitY is 4.
    sps.frame_mbs_only_flag = 0;
    // The height is now 2 * 128 = 256, as map units cover two macroblock rows. The top offset cuts
    // 1 * 4 = 4 lines and the bottom offset, still 4, cuts 16, so 20 lines go in all.
    sps.frame_crop_top_offset = 1;
    qvGetImageRegion(r, sps);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(r.height, 256 - 20);
    // Offsets the reader checks only without the crop unit: the window comes out empty, not
    // wrapped.
    sps.frame_mbs_only_flag = 1;
    // 100 + 100 = 200 is below the width of 208, but in units of 2 samples it cuts 400, so the
    // width becomes 208 - 400 = -192. The region has to keep signed sizes, and its users have to
    // take a width below zero as nothing to show.
    sps.frame_crop_left_offset = 100;
    sps.frame_crop_right_offset = 100;
    qvGetImageRegion(r, sps);
    EXPECT_LT(r.width, 0);
}

}  // namespace

// Every stored SPS, PPS, pic_timing and slice-header field, and the first bit of slice_data, of
// x264 streams made at test time, against ffmpeg's own header parser (trace_headers).
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "h264_trace_headers.h"
#include "qv_basic/qv_basic_find_start_code.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_sei.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;
using h264test::TraceField;
using h264test::TraceSection;

namespace {

using Index = std::vector<int>;
// Every getter widens to int64_t, so flags, unsigned counts and negative offsets compare against
// the trace value in one signed type. The Index holds the subscripts ffmpeg printed after the
// field name and is empty for a plain field.
template <typename T>
using Getter = std::function<int64_t(const T&, const Index&)>;

// Builds one table entry from a lambda without captures. The expression may use only r, the
// record, and i, the trace subscripts, and the enclosing function must first alias its record type
// as Rec. The cast to void keeps entries that ignore i free of unused-parameter warnings.
#define FIELD(traceName, expr) {traceName, [](const Rec& r, const Index& i) -> int64_t { (void)i; return int64_t(expr); }}

// ffmpeg's names of the fields we store, and where we store them.
using SpsRec = H264_SEQ_PARAM_SET_EXT;
// Keys are ffmpeg's spellings and the expressions are the record's own, so the two may differ:
// max_num_ref_frames reads num_ref_frames, and max_num_reorder_frames reads num_reorder_frames.
// Array entries use i.at(0), which throws when the trace gives no subscript, so a mismatch in
// shape fails the test instead of reading element 0.
const std::map<std::string, Getter<SpsRec>>& SpsFields() {
    using Rec = SpsRec;
    // Built on the first call and kept until the program ends, so callers can hold the returned
    // reference.
    static const std::map<std::string, Getter<SpsRec>> m = {
        FIELD("profile_idc", r.profile_idc),
        FIELD("constraint_set0_flag", r.constraint_set0_flag),
        FIELD("constraint_set1_flag", r.constraint_set1_flag),
        FIELD("constraint_set2_flag", r.constraint_set2_flag),
        FIELD("constraint_set3_flag", r.constraint_set3_flag),
        FIELD("level_idc", r.level_idc),
        FIELD("seq_parameter_set_id", r.seq_parameter_set_id),
        FIELD("chroma_format_idc", r.chroma_format_idc),
        FIELD("bit_depth_luma_minus8", r.bit_depth_luma_minus8),
        FIELD("bit_depth_chroma_minus8", r.bit_depth_chroma_minus8),
        FIELD("qpprime_y_zero_transform_bypass_flag", r.qpprime_y_zero_transform_bypass_flag),
        FIELD("seq_scaling_matrix_present_flag", r.seq_scaling_matrix_present_flag),
        FIELD("seq_scaling_list_present_flag", r.seq_scaling_list_present_flag[i.at(0)]),
        FIELD("log2_max_frame_num_minus4", r.log2_max_frame_num_minus4),
        FIELD("pic_order_cnt_type", r.pic_order_cnt_type),
        FIELD("log2_max_pic_order_cnt_lsb_minus4", r.log2_max_pic_order_cnt_lsb_minus4),
        FIELD("delta_pic_order_always_zero_flag", r.delta_pic_order_always_zero_flag),
        FIELD("offset_for_non_ref_pic", r.offset_for_non_ref_pic),
        FIELD("offset_for_top_to_bottom_field", r.offset_for_top_to_bottom_field),
        FIELD("num_ref_frames_in_pic_order_cnt_cycle", r.num_ref_frames_in_pic_order_cnt_cycle),
        FIELD("offset_for_ref_frame", r.offset_for_ref_frame[i.at(0)]),
        FIELD("max_num_ref_frames", r.num_ref_frames),
        FIELD("gaps_in_frame_num_allowed_flag", r.gaps_in_frame_num_value_allowed_flag),
        FIELD("pic_width_in_mbs_minus1", r.pic_width_in_mbs_minus1),
        FIELD("pic_height_in_map_units_minus1", r.pic_height_in_map_units_minus1),
        FIELD("frame_mbs_only_flag", r.frame_mbs_only_flag),
        FIELD("mb_adaptive_frame_field_flag", r.mb_adaptive_frame_field_flag),
        FIELD("direct_8x8_inference_flag", r.direct_8x8_inference_flag),
        FIELD("frame_cropping_flag", r.frame_cropping_flag),
        FIELD("frame_crop_left_offset", r.frame_crop_left_offset),
        FIELD("frame_crop_right_offset", r.frame_crop_right_offset),
        FIELD("frame_crop_top_offset", r.frame_crop_top_offset),
        FIELD("frame_crop_bottom_offset", r.frame_crop_bottom_offset),
        FIELD("vui_parameters_present_flag", r.vui_parameters_present_flag),
        FIELD("aspect_ratio_info_present_flag", r.vuiParam.aspect_ratio_info_present_flag),
        FIELD("aspect_ratio_idc", r.vuiParam.aspect_ratio_idc),
        FIELD("sar_width", r.vuiParam.sar_width),
        FIELD("sar_height", r.vuiParam.sar_height),
        FIELD("overscan_info_present_flag", r.vuiParam.overscan_info_present_flag),
        FIELD("overscan_appropriate_flag", r.vuiParam.overscan_appropriate_flag),
        FIELD("video_signal_type_present_flag", r.vuiParam.video_signal_type_present_flag),
        FIELD("video_format", r.vuiParam.video_format),
        FIELD("video_full_range_flag", r.vuiParam.video_full_range_flag),
        FIELD("colour_description_present_flag", r.vuiParam.colour_description_present_flag),
        FIELD("colour_primaries", r.vuiParam.colour_primaries),
        FIELD("transfer_characteristics", r.vuiParam.transfer_characteristics),
        FIELD("matrix_coefficients", r.vuiParam.matrix_coefficients),
        FIELD("chroma_loc_info_present_flag", r.vuiParam.chroma_loc_info_present_flag),
        FIELD("chroma_sample_loc_type_top_field", r.vuiParam.chroma_sample_loc_type_top_field),
        FIELD("chroma_sample_loc_type_bottom_field", r.vuiParam.chroma_sample_loc_type_bottom_field),
        FIELD("timing_info_present_flag", r.vuiParam.timing_info_present_flag),
        FIELD("num_units_in_tick", r.vuiParam.num_units_in_tick),
        FIELD("time_scale", r.vuiParam.time_scale),
        FIELD("fixed_frame_rate_flag", r.vuiParam.fixed_frame_rate_flag),
        FIELD("nal_hrd_parameters_present_flag", r.vuiParam.nal_hrd_parameters_present_flag),
        FIELD("vcl_hrd_parameters_present_flag", r.vuiParam.vcl_hrd_parameters_present_flag),
        FIELD("cpb_cnt_minus1", r.vuiParam.hrdParam.cpb_cnt_minus1),
        FIELD("bit_rate_scale", r.vuiParam.hrdParam.bit_rate_scale),
        FIELD("cpb_size_scale", r.vuiParam.hrdParam.cpb_size_scale),
        FIELD("bit_rate_value_minus1", r.vuiParam.hrdParam.bit_rate_value_minus1[i.at(0)]),
        FIELD("cpb_size_value_minus1", r.vuiParam.hrdParam.cpb_size_value_minus1[i.at(0)]),
        FIELD("cbr_flag", r.vuiParam.hrdParam.cbr_flag[i.at(0)]),
        FIELD("initial_cpb_removal_delay_length_minus1", r.vuiParam.hrdParam.initial_cpb_removal_delay_length_minus1),
        FIELD("cpb_removal_delay_length_minus1", r.vuiParam.hrdParam.cpb_removal_delay_length_minus1),
        FIELD("dpb_output_delay_length_minus1", r.vuiParam.hrdParam.dpb_output_delay_length_minus1),
        FIELD("time_offset_length", r.vuiParam.hrdParam.time_offset_length),
        FIELD("low_delay_hrd_flag", r.vuiParam.low_delay_hrd_flag),
        FIELD("pic_struct_present_flag", r.vuiParam.pic_struct_present_flag),
        FIELD("bitstream_restriction_flag", r.vuiParam.bitstream_restriction_flag),
        FIELD("motion_vectors_over_pic_boundaries_flag", r.vuiParam.motion_vectors_over_pic_boundaries_flag),
        FIELD("max_bytes_per_pic_denom", r.vuiParam.max_bytes_per_pic_denom),
        FIELD("max_bits_per_mb_denom", r.vuiParam.max_bits_per_mb_denom),
        FIELD("log2_max_mv_length_horizontal", r.vuiParam.log2_max_mv_length_horizontal),
        FIELD("log2_max_mv_length_vertical", r.vuiParam.log2_max_mv_length_vertical),
        FIELD("max_num_reorder_frames", r.vuiParam.num_reorder_frames),
        FIELD("max_dec_frame_buffering", r.vuiParam.max_dec_frame_buffering),
    };
    return m;
}

using PpsRec = H264_PIC_PARAM_SET_EXT;
// Works like the SPS table. Both chroma offsets live in one array: chroma_qp_index_offset is
// element 0 and second_chroma_qp_index_offset is element 1. The default reference counts of the
// PPS map to members without "default" in their names. seq_parameter_set_id is a key here as well
// as in the SPS table, which is why each record type needs its own map.
const std::map<std::string, Getter<PpsRec>>& PpsFields() {
    using Rec = PpsRec;
    static const std::map<std::string, Getter<PpsRec>> m = {
        FIELD("pic_parameter_set_id", r.pic_parameter_set_id),
        FIELD("seq_parameter_set_id", r.seq_parameter_set_id),
        FIELD("entropy_coding_mode_flag", r.entropy_coding_mode_flag),
        FIELD("bottom_field_pic_order_in_frame_present_flag", r.pic_order_present_flag),
        FIELD("num_slice_groups_minus1", r.num_slice_groups_minus1),
        FIELD("num_ref_idx_l0_default_active_minus1", r.num_ref_idx_l0_active_minus1),
        FIELD("num_ref_idx_l1_default_active_minus1", r.num_ref_idx_l1_active_minus1),
        FIELD("weighted_pred_flag", r.weighted_pred_flag),
        FIELD("weighted_bipred_idc", r.weighted_bipred_idc),
        FIELD("pic_init_qp_minus26", r.pic_init_qp_minus26),
        FIELD("pic_init_qs_minus26", r.pic_init_qs_minus26),
        FIELD("chroma_qp_index_offset", r.chroma_qp_index_offset[0]),
        FIELD("deblocking_filter_control_present_flag", r.deblocking_filter_control_present_flag),
        FIELD("constrained_intra_pred_flag", r.constrained_intra_pred_flag),
        FIELD("redundant_pic_cnt_present_flag", r.redundant_pic_cnt_present_flag),
        FIELD("transform_8x8_mode_flag", r.transform_8x8_mode_flag),
        FIELD("pic_scaling_matrix_present_flag", r.pic_scaling_matrix_present_flag),
        FIELD("pic_scaling_list_present_flag", r.pic_scaling_list_present_flag[i.at(0)]),
        FIELD("second_chroma_qp_index_offset", r.chroma_qp_index_offset[1]),
    };
    return m;
}

// Offsets are stored scaled to the bit depth; the getters take them back to the coded value.
struct SliceRec {
    // The header as qvDecodeH264SliceHeader fills it; the shifts beside it come from the SPS,
    // since the header getters have no other access to the bit depth.
    H264_SLICE_HEADER h;
    // Bit depth minus 8 for luma and chroma, to be set before any offset is compared. With 10-bit
    // samples the shift is 2, so a coded offset of -3 is stored as -12, and -12 >> 2 gives -3
    // again. With 8-bit samples the shift is 0 and the stored value is the coded one.
    uint32_t lumaShift, chromaShift;
};
// The trace subscripts chroma weights by reference entry and then by chroma component, while the
// record puts the component first, hence i.at(1) before i.at(0). For example
// chroma_weight_l0[2][1] reads chroma_weight_lx[0][1][2]. slice_type has no entry, because its
// coded value needs a modulo and the test checks it apart.
const std::map<std::string, Getter<SliceRec>>& SliceFields() {
    using Rec = SliceRec;
    static const std::map<std::string, Getter<SliceRec>> m = {
        FIELD("nal_ref_idc", r.h.nal_ref_idc),
        FIELD("nal_unit_type", r.h.nal_unit_type),
        FIELD("first_mb_in_slice", r.h.first_mb_in_slice),
        FIELD("pic_parameter_set_id", r.h.pic_parameter_set_id),
        FIELD("colour_plane_id", r.h.colour_plane_id),
        FIELD("frame_num", r.h.frame_num),
        FIELD("field_pic_flag", r.h.field_pic_flag),
        FIELD("bottom_field_flag", r.h.bottom_field_flag),
        FIELD("idr_pic_id", r.h.idr_pic_id),
        FIELD("pic_order_cnt_lsb", r.h.pic_order_cnt_lsb),
        FIELD("delta_pic_order_cnt_bottom", r.h.delta_pic_order_cnt_bottom),
        FIELD("delta_pic_order_cnt", r.h.delta_pic_order_cnt[i.at(0)]),
        FIELD("redundant_pic_cnt", r.h.redundant_pic_cnt),
        FIELD("direct_spatial_mv_pred_flag", r.h.direct_spatial_mv_pred_flag),
        FIELD("num_ref_idx_active_override_flag", r.h.num_ref_idx_active_override_flag),
        FIELD("num_ref_idx_l0_active_minus1", r.h.num_ref_idx_lx_active_minus1[0]),
        FIELD("num_ref_idx_l1_active_minus1", r.h.num_ref_idx_lx_active_minus1[1]),
        FIELD("luma_log2_weight_denom", r.h.luma_log2_weight_denom),
        FIELD("chroma_log2_weight_denom", r.h.chroma_log2_weight_denom),
        FIELD("luma_weight_l0_flag", r.h.luma_weight_lx_flag[0][i.at(0)]),
        FIELD("luma_weight_l1_flag", r.h.luma_weight_lx_flag[1][i.at(0)]),
        FIELD("luma_weight_l0", r.h.luma_weight_lx[0][i.at(0)]),
        FIELD("luma_weight_l1", r.h.luma_weight_lx[1][i.at(0)]),
        FIELD("luma_offset_l0", r.h.luma_offset_lx[0][i.at(0)] >> r.lumaShift),
        FIELD("luma_offset_l1", r.h.luma_offset_lx[1][i.at(0)] >> r.lumaShift),
        FIELD("chroma_weight_l0_flag", r.h.chroma_weight_lx_flag[0][i.at(0)]),
        FIELD("chroma_weight_l1_flag", r.h.chroma_weight_lx_flag[1][i.at(0)]),
        FIELD("chroma_weight_l0", r.h.chroma_weight_lx[0][i.at(1)][i.at(0)]),
        FIELD("chroma_weight_l1", r.h.chroma_weight_lx[1][i.at(1)][i.at(0)]),
        FIELD("chroma_offset_l0", r.h.chroma_offset_lx[0][i.at(1)][i.at(0)] >> r.chromaShift),
        FIELD("chroma_offset_l1", r.h.chroma_offset_lx[1][i.at(1)][i.at(0)] >> r.chromaShift),
        FIELD("no_output_of_prior_pics_flag", r.h.no_output_of_prior_pics_flag),
        FIELD("long_term_reference_flag", r.h.long_term_reference_flag),
        FIELD("adaptive_ref_pic_marking_mode_flag", r.h.adaptive_ref_pic_marking_mode_flag),
        FIELD("cabac_init_idc", r.h.cabac_init_idc),
        FIELD("slice_qp_delta", r.h.slice_qp_delta),
        FIELD("sp_for_switch_flag", r.h.sp_for_switch_flag),
        FIELD("slice_qs_delta", r.h.slice_qs_delta),
        FIELD("disable_deblocking_filter_idc", r.h.disable_deblocking_filter_idc),
        FIELD("slice_alpha_c0_offset_div2", r.h.slice_alpha_c0_offset_div2),
        FIELD("slice_beta_offset_div2", r.h.slice_beta_offset_div2),
    };
    return m;
}

using TimingRec = H264_SEI_PIC_TIMING;
// Only the two delays and pic_struct are compared. The clock timestamp fields of the same message
// are listed in kNotStored, so they pass through CompareFields without an entry here.
const std::map<std::string, Getter<TimingRec>>& TimingFields() {
    using Rec = TimingRec;
    static const std::map<std::string, Getter<TimingRec>> m = {
        FIELD("cpb_removal_delay", r.cpb_removal_delay),
        FIELD("dpb_output_delay", r.dpb_output_delay),
        FIELD("pic_struct", r.pic_struct),
    };
    return m;
}
#undef FIELD

// Fields the decoder reads but does not keep, or keeps only as positions for later Parts
// (list modification and marking are re-read from the saved reader states).
const std::set<std::string> kNotStored = {
    "forbidden_zero_bit", "reserved_zero_2bits", "constraint_set4_flag", "constraint_set5_flag",
    "rbsp_stop_one_bit", "rbsp_alignment_zero_bit", "cabac_alignment_one_bit", "delta_scale",
    "ref_pic_list_modification_flag_l0", "ref_pic_list_modification_flag_l1", "modification_of_pic_nums_idc",
    "abs_diff_pic_num_minus1", "long_term_pic_num", "memory_management_control_operation",
    "difference_of_pic_nums_minus1", "long_term_frame_idx", "max_long_term_frame_idx_plus1",
    // pic_timing clock timestamps are not used
    "clock_timestamp_flag", "bit_equal_to_one", "bit_equal_to_zero", "ct_type", "nuit_field_based_flag",
    "counting_type", "full_timestamp_flag", "discontinuity_flag", "cnt_dropped_flag", "n_frames",
    "seconds_value", "minutes_value", "hours_value", "seconds_flag", "minutes_flag", "hours_flag",
    "time_offset",
};

// The trace drives the comparison: each field ffmpeg printed must be skipped by name, or have a
// getter that returns the same value. A table entry whose field is absent from this section is
// simply not used, so syntax elements that the stream leaves out are not checked.
template <typename T>
void CompareFields(const std::string& what, const TraceSection& s, const T& rec,
                   const std::map<std::string, Getter<T>>& table, const std::set<std::string>& skip) {
    for (const TraceField& f : s.fields) {
        // skip holds the names this one caller leaves out, while kNotStored applies to all record
        // types.
        if (skip.count(f.name) || kNotStored.count(f.name))
            continue;
        const auto it = table.find(f.name);
        // An unknown name is a failure and not a silent pass, so a syntax element that a new
        // fixture brings into the trace must be given a getter or be listed as not stored.
        if (it == table.end()) {
            ADD_FAILURE() << what << ": ffmpeg field " << f.name << " has no counterpart here";
            continue;
        }
        // A mismatch does not stop the loop, so one run reports all wrong fields of the section.
        // The subscripts are printed after the name to tell array elements apart.
        EXPECT_EQ(it->second(rec, f.index), f.value) << what << ": " << f.name << ::testing::PrintToString(f.index);
    }
}

// Skipped for SPS and PPS, whose tables have no getters for the NAL header. The slice table does
// have them, so slice sections are compared with these two fields included.
const std::set<std::string> kNalHeader = {"nal_ref_idc", "nal_unit_type"};

// One NAL unit of the fixture's stream. It does not own its bytes, so the CodecFixture must
// outlive it.
struct Unit {
    // Points at the three-byte start code, which makes p[3] the NAL header byte.
    const uint8_t* p;
    // Counts from the start code up to the next one, so the start code itself is included.
    size_t size;
    // Zero-based index into the fixture's packetSizes, matched later against the packet number of
    // the trace section.
    size_t packet;
};

// Cuts the stream at its start codes and gives each unit the packet its first byte falls in. A
// stream without a start code yields an empty list, which the slice count at the end of the test
// turns into a failure.
std::vector<Unit> SplitUnits(const qvts::CodecFixture& f) {
    std::vector<Unit> units;
    const uint8_t* p = f.stream.data();
    size_t left = f.stream.size();
    if (qvFindStartCode(&p, &left) != QV_STATUS_OK)
        return units;
    // Running totals of the packet sizes, each the offset just past its packet. Sizes 100, 50 and
    // 70 give 100, 150 and 220.
    std::vector<size_t> packetEnds;
    size_t end = 0;
    for (size_t s : f.packetSizes)
        packetEnds.push_back(end += s);
    // More than three bytes must remain, so that a header byte follows the start code and p + 3
    // stays inside the stream.
    while (left > 3) {
        // The search starts behind the current start code; started at p it would find the same
        // code again and the loop would not advance.
        const uint8_t* next = p + 3;
        size_t nextLeft = left - 3;
        const bool more = qvFindStartCode(&next, &nextLeft) == QV_STATUS_OK;
        const size_t offset = size_t(p - f.stream.data());
        size_t packet = 0;
        // An end offset belongs to the following packet, hence <=. With ends 100, 150 and 220, a
        // unit at offset 99 is in packet 0 and one at offset 100 is in packet 1.
        while (packet < packetEnds.size() && packetEnds[packet] <= offset)
            ++packet;
        // next is used even when no further start code was found, so the size of the last unit
        // depends on where qvFindStartCode leaves the pointer after a failed search.
        units.push_back({p, size_t(next - p), packet});
        if (!more)
            break;
        p = next;
        left = nextLeft;
    }
    return units;
}

// An unescaped copy of a unit. Only the first size bytes of buf are the unit; the rest is guard
// filling, so readers must be given size and not buf.size().
struct Padded {
    std::vector<uint8_t> buf;
    size_t size = 0;
};
// The buffer is allocated at the escaped size plus SOURCE_SAFE_GUARD and filled with the guard
// value before the copy. Unescaping can only shorten the data, so the result fits and is followed
// by at least SOURCE_SAFE_GUARD bytes of slack.
Padded CopyUnit(const Unit& u, uint8_t guard) {
    Padded p;
    p.buf.assign(u.size + SOURCE_SAFE_GUARD, guard);
    // Drops the emulation prevention bytes, so 00 00 03 01 in the stream becomes 00 00 01. The
    // start code stays in front, which is why later code still adds 3 to reach the NAL header.
    qvRemovePreventionBytes(p.buf.data(), p.size, u.p, u.size);
    return p;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. viaFfmpeg chooses the encoder front end and with it the form of options:
// command-line switches for x264, key=value for ffmpeg.
struct FixtureCase {
    const char* name;
    int width, height;
    const char* options;
    bool viaFfmpeg = false;
};

class H264Headers : public ::testing::TestWithParam<FixtureCase> {};

// Walks the units in stream order, decodes each with the real header parser and pairs it with the
// next trace section of the same kind. Parameter sets are kept as they arrive, since later units
// are parsed against them.
TEST_P(H264Headers, EqualFfmpegTraceHeaders) {
    const FixtureCase& c = GetParam();
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("x264"))
        GTEST_SKIP() << "ffmpeg or x264 missing (scripts/install-deps.sh)";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = 8;
    const qvts::CodecFixture f = c.viaFfmpeg ? qvts::MakeFfmpegX264Fixture(dir, "s", src, c.options)
                                             : qvts::MakeX264Fixture(dir, "s", src, c.options);
    ASSERT_TRUE(f.ok()) << f.error;
    std::string error;
    const std::vector<TraceSection> trace = h264test::TraceHeaders(f.file, &error);
    ASSERT_FALSE(trace.empty()) << error;

    // Slots are indexed by parameter set id, and a set sent again under the same id replaces the
    // earlier one, as it does in a decoder.
    std::array<std::unique_ptr<H264_SEQ_PARAM_SET_EXT>, MAX_NUM_SEQ_PARAM_SETS> sps;
    std::array<std::unique_ptr<H264_PIC_PARAM_SET_EXT>, MAX_NUM_PIC_PARAM_SETS> pps;
    // The latest SPS, used for SEI units because a pic_timing message names no parameter set. It
    // points into sps and must be set anew whenever a slot is replaced.
    const H264_SEQ_PARAM_SET_EXT* lastSps = nullptr;
    // Shared cursor into the trace that only moves forward, which keeps the pairing in stream
    // order.
    size_t next = 0;
    size_t slices = 0;
    // Passes over sections of other kinds, such as access unit delimiters, and returns the next
    // one of the wanted kind. Passed sections are not visited again. If none is left the cursor
    // stays at the end and every later call returns null, so callers assert on the result.
    auto nextSection = [&](const std::string& kind, size_t packet) -> const TraceSection* {
        while (next < trace.size() && trace[next].kind != kind)
            ++next;
        if (next == trace.size())
            return nullptr;
        const TraceSection* s = &trace[next++];
        // Both sides must agree on the packet. Without this check, a unit missed by one side could
        // be paired with a similar section further on and go unnoticed when the fields happen to
        // match.
        EXPECT_EQ(s->packet, packet) << kind << " found in another packet";
        return s;
    };

    for (const Unit& u : SplitUnits(f)) {
        // The low five bits of the NAL header are the unit type: 0x67 & 0x1F is 7, an SPS, and
        // 0x65 & 0x1F is 5, an IDR slice.
        const unsigned type = u.p[3] & 0x1F;
        if (type == NAL_SEQ_PARAM_SET) {
            const Padded p = CopyUnit(u, 0xFF);
            auto rec = std::make_unique<H264_SEQ_PARAM_SET_EXT>();
            ASSERT_EQ(qvDecodeH264SequenceParamSet(rec.get(), p.buf.data(), p.size), QV_STATUS_OK);
            const TraceSection* s = nextSection("Sequence Parameter Set", u.packet);
            ASSERT_NE(s, nullptr);
            CompareFields("SPS", *s, *rec, SpsFields(), kNalHeader);
            // The id is read before the move, because rec is empty afterwards.
            const size_t id = rec->seq_parameter_set_id;
            sps[id] = std::move(rec);
            // The assignment above may have freed the record lastSps pointed to, so the pointer is
            // renewed at once.
            lastSps = sps[id].get();
        } else if (type == NAL_PIC_PARAM_SET) {
            const Padded p = CopyUnit(u, 0xFF);
            // The SPS id is fetched ahead of the full decode, because PPS parsing needs the SPS:
            // with the 8x8 transform, the number of scaling lists depends on chroma_format_idc.
            const uint32_t spsId = qvGetSeqParamSetIndexOfPicParamSet(p.buf.data(), p.size);
            ASSERT_LT(spsId, MAX_NUM_SEQ_PARAM_SETS);
            ASSERT_TRUE(sps[spsId]);
            auto rec = std::make_unique<H264_PIC_PARAM_SET_EXT>();
            ASSERT_EQ(qvDecodeH264PictureParamSet(rec.get(), p.buf.data(), p.size, sps[spsId].get()), QV_STATUS_OK);
            const TraceSection* s = nextSection("Picture Parameter Set", u.packet);
            ASSERT_NE(s, nullptr);
            CompareFields("PPS", *s, *rec, PpsFields(), kNalHeader);
            // std::move is only a cast here, so the id is still read from a live record before the
            // assignment takes it over.
            pps[rec->pic_parameter_set_id] = std::move(rec);
        } else if (type == NAL_SEI && lastSps) {
            const Padded p = CopyUnit(u, 0x00);
            H264_SEI_PIC_TIMING timing{};
            // A SEI unit for which the walk returns false takes no trace section, so the cursor
            // stays where it is for the next unit.
            if (qvWalkH264SEIMessages(timing, p.buf.data(), p.size, *lastSps)) {
                const TraceSection* s = nextSection("Picture Timing", u.packet);
                ASSERT_NE(s, nullptr);
                CompareFields("pic_timing", *s, timing, TimingFields(), {});
            }
        } else if (type >= NAL_CODED_SLICE_NON_IDR && type <= NAL_CODED_SLICE_IDR) {
            const Padded p = CopyUnit(u, 0xFF);
            H264_BIT_STREAM bs;
            InitializeBitStream(bs, p.buf.data(), p.buf.data() + p.size);
            // A first pass over the slice only to learn its PPS, without which the header cannot
            // be parsed.
            const uint32_t ppsId = qvGetPicParamSetIndexOfSlice(bs);
            ASSERT_LT(ppsId, MAX_NUM_PIC_PARAM_SETS);
            ASSERT_TRUE(pps[ppsId]);
            // The slot is filled: the PPS branch asserted that its SPS was there, and slots are
            // replaced but never cleared.
            const H264_SEQ_PARAM_SET_EXT& s = *sps[pps[ppsId]->seq_parameter_set_id];
            SliceRec rec{};
            rec.lumaShift = s.bit_depth_luma_minus8;
            rec.chromaShift = s.bit_depth_chroma_minus8;
            H264_BIT_STREAM reordering, marking;
            // Puts the reader back at the start of the unit, since the PPS lookup read from the
            // same bs.
            InitializeBitStream(bs, p.buf.data(), p.buf.data() + p.size);
            ASSERT_EQ(qvDecodeH264SliceHeader(rec.h, bs, reordering, marking, s, *pps[ppsId]), QV_STATUS_OK);
            const TraceSection* t = nextSection("Slice Header", u.packet);
            ASSERT_NE(t, nullptr);
            // slice_type is stored minus 5.
            CompareFields("slice " + std::to_string(slices), *t, rec, SliceFields(), {"slice_type"});
            // Becomes the bit just past the last header field in the trace, which is where
            // slice_data begins.
            int64_t dataStart = 0;
            for (const TraceField& tf : t->fields) {
                if (tf.name == "slice_type") {
                    EXPECT_EQ(int64_t(rec.h.slice_type), tf.value % 5);
                }
                // The alignment ones before CABAC data belong to slice_data, not to the header. If
                // the header ends at bit 45 and three ones follow up to bit 48, the expected start
                // is 45.
                if (tf.name != "cabac_alignment_one_bit")
                    dataStart = tf.position + tf.length;
            }
            // Counting from buf + 3 leaves out the start code, so bit 0 is the first bit of the
            // NAL header, as in the trace.
            EXPECT_EQ(BitPosition(bs, p.buf.data() + 3), dataStart) << "slice " << slices << " data start";
            ++slices;
        }
    }
    // Each frame has at least one slice, so fewer than 8 means units were lost, and the
    // comparisons above would have passed by not running.
    EXPECT_GE(slices, size_t(src.frames));
}

// The 200x120 cases exercise cropping: 200 is not a multiple of 16, so 13 macroblocks code 208
// columns and the 8 extra ones are cropped, which is a right offset of 4 in 4:2:0 units. Likewise
// 120 rows are coded as 128.
const FixtureCase kFixtures[] = {
    {"cavlc_idr10", 176, 144, "--no-cabac --bframes 0 --keyint 10"},
    {"cavlc_cropped", 200, 120, "--no-cabac --bframes 0 --keyint 10"},
    {"pyramid", 176, 144, "--bframes 3 --b-pyramid normal --weightb --ref 4"},
    {"weightp", 176, 144, "--weightp 2 --ref 3 --bframes 0"},
    {"slices", 176, 144, "--slices 4"},
    {"deblock", 176, 144, "--deblock -3:3"},
    {"ref16", 176, 144, "--ref 16 --level 4.1"},
    {"sar_fps", 176, 144, "--sar 16:11 --fps 30000/1001"},
    {"hrd", 176, 144, "--nal-hrd vbr --vbv-bufsize 1000 --vbv-maxrate 1000 --pic-struct --aud"},
    {"mbaff", 176, 144, "--tff"},
    {"cqm_jvt", 176, 144, "--cqm jvt"},
    {"depth10_qp4", 176, 144, "--output-depth 10 --qp 4"},
    {"i422_10", 176, 144, "--output-csp i422 --output-depth 10"},
    {"cropped_pyramid", 200, 120, "--bframes 3 --b-pyramid normal --weightb"},
    {"cabac_idc2", 176, 144, "cabac-idc=2", true},
};

// Uses the case name as the suffix, so a single case can be chosen with a filter such as
// X264/H264Headers.EqualFfmpegTraceHeaders/hrd.
INSTANTIATE_TEST_SUITE_P(X264, H264Headers, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<FixtureCase>& i) { return std::string(i.param.name); });

}  // namespace

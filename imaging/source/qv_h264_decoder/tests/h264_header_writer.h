// Test-side writers of SPS, PPS and slice headers with every field settable, so that refusal
// tests can put any value (0, max, max + 1, 2^32 - 1) into any field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "h264_bit_writer.h"

namespace h264test {

struct SpsFields {
    uint64_t profile_idc = 100;
    uint64_t constraint_flags = 0;
    uint64_t level_idc = 30;
    uint64_t seq_parameter_set_id = 0;
    uint64_t chroma_format_idc = 1;
    uint64_t bit_depth_luma_minus8 = 0;
    uint64_t bit_depth_chroma_minus8 = 0;
    bool qpprime_y_zero_transform_bypass_flag = false;
    bool seq_scaling_matrix_present_flag = false;
    // With the flag, the lists in index order (4x4 Intra Y, Cb, Cr, Inter Y, Cb, Cr, then 8x8):
    // an empty or missing list is absent, {0} asks for the default one, any other is written
    // whole, in scan order.
    std::vector<std::vector<int64_t>> scaling_lists;
    uint64_t log2_max_frame_num_minus4 = 0;
    uint64_t pic_order_cnt_type = 0;
    uint64_t log2_max_pic_order_cnt_lsb_minus4 = 2;
    uint64_t num_ref_frames_in_pic_order_cnt_cycle = 1;
    int64_t offset_for_non_ref_pic = 0;
    int64_t offset_for_top_to_bottom_field = 0;
    std::vector<int64_t> offset_for_ref_frame;  // empty: 1 for every entry of the cycle
    uint64_t num_ref_frames = 1;
    bool gaps_in_frame_num_value_allowed_flag = false;
    uint64_t pic_width_in_mbs_minus1 = 10;
    uint64_t pic_height_in_map_units_minus1 = 8;
    bool frame_mbs_only_flag = true;
    bool mb_adaptive_frame_field_flag = false;
    bool direct_8x8_inference_flag = true;
    bool frame_cropping_flag = false;
    uint64_t crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
    bool vui = false;
};
std::vector<uint8_t> WriteSps(const SpsFields& f);  // unit without emulation prevention

struct PpsFields {
    uint64_t pic_parameter_set_id = 0;
    uint64_t seq_parameter_set_id = 0;
    bool entropy_coding_mode_flag = true;
    bool pic_order_present_flag = false;
    uint64_t num_slice_groups_minus1 = 0;
    uint64_t num_ref_idx_l0_default_active_minus1 = 0;
    uint64_t num_ref_idx_l1_default_active_minus1 = 0;
    bool weighted_pred_flag = false;
    uint64_t weighted_bipred_idc = 0;
    int64_t pic_init_qp_minus26 = 0;
    int64_t pic_init_qs_minus26 = 0;
    int64_t chroma_qp_index_offset = 0;
    bool deblocking_filter_control_present_flag = true;
    bool extension = false;  // transform_8x8_mode_flag, the matrix flag, second offset
    // Written with extension; the lists as in SpsFields, 6 + 2 of them (6 + 6 for 4:4:4, which
    // chroma_format_idc here gives, as the picture parameter set has no field of its own).
    bool pic_scaling_matrix_present_flag = false;
    std::vector<std::vector<int64_t>> scaling_lists;
    uint64_t chroma_format_idc = 1;
    int64_t second_chroma_qp_index_offset = 0;
};
std::vector<uint8_t> WritePps(const PpsFields& f);

// One reference's entry of pred_weight_table; a weight and offset are written only with their flag.
struct WeightEntry {
    bool luma_weight_flag = false;
    int64_t luma_weight = 0, luma_offset = 0;
    bool chroma_weight_flag = false;
    int64_t chroma_weight[2] = {0, 0}, chroma_offset[2] = {0, 0};
};

struct SliceFields {
    unsigned nal_unit_type = 5;
    unsigned nal_ref_idc = 3;
    uint64_t first_mb_in_slice = 0;
    uint64_t slice_type = 7;
    uint64_t pic_parameter_set_id = 0;
    uint64_t frame_num = 0;
    bool field_pic_flag = false;   // written only without frame_mbs_only_flag
    bool bottom_field_flag = false;
    uint64_t idr_pic_id = 0;
    uint64_t pic_order_cnt_lsb = 0;
    bool override = false;
    uint64_t num_ref_idx_l0_active_minus1 = 0;
    uint64_t num_ref_idx_l1_active_minus1 = 0;
    bool direct_spatial_mv_pred_flag = true;  // B slices
    int64_t delta_pic_order_cnt_bottom = 0;
    int64_t delta_pic_order_cnt[2] = {0, 0};  // pic_order_cnt_type 1
    std::vector<std::pair<uint64_t, uint64_t>> modification_l0;  // idc, argument; idc 3 appended
    // pred_weight_table, written where the PPS calls for it (weighted_pred_flag in P slices,
    // weighted_bipred_idc 1 in B slices), one entry per element whatever the active counts.
    uint64_t luma_log2_weight_denom = 0;
    uint64_t chroma_log2_weight_denom = 0;  // written unless the SPS is monochrome
    std::vector<WeightEntry> weights[2];
    bool long_term_reference_flag = false;                        // IDR slices
    std::vector<std::vector<uint64_t>> mmco;  // operation and its arguments; the closing 0 appended
    uint64_t cabac_init_idc = 0;
    int64_t slice_qp_delta = 0;
    uint64_t disable_deblocking_filter_idc = 0;
    int64_t slice_alpha_c0_offset_div2 = 0;
    int64_t slice_beta_offset_div2 = 0;
    bool slice_data = true;  // append a few bytes of slice data
};
// Writes a slice header for the given SPS and PPS fields (which decide what is present).
std::vector<uint8_t> WriteSliceHeader(const SliceFields& f, const SpsFields& sps, const PpsFields& pps,
                                      size_t* headerBits = nullptr);

// Units as the writers return them (no emulation prevention) joined into one sample with it.
std::vector<uint8_t> JoinUnits(std::initializer_list<std::vector<uint8_t>> units);

}  // namespace h264test

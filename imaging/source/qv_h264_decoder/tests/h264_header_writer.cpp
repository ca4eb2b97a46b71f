// Test-side parameter-set and slice-header writers, from the standard's syntax tables.
#include "h264_header_writer.h"

namespace h264test {

namespace {
// Builds SPS, PPS and slice header units by appending fields to a BitWriter in syntax order, then
// putting the start code and NAL header byte in front. Field values are not range-checked, so
// refusal tests can write illegal ones. The SPS and PPS structs also decide which slice fields
// exist and how wide they are, so WriteSliceHeader needs the same structs that wrote the stream's
// parameter sets. Units stay unescaped until JoinUnits, which relies on their prefix being four
// bytes long.
std::vector<uint8_t> Unit(unsigned refIdc, unsigned type, const BitWriter& w) {
    std::vector<uint8_t> unit = {0, 0, 1, uint8_t((refIdc << 5) | type)};
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    return unit;
}

// scaling_list(): each entry as its difference from the one before, kept to -128..127.
void ScalingList(BitWriter& w, const std::vector<int64_t>& list, size_t size) {
    if (list.size() == 1 && list[0] == 0) {
        w.SE(-8);  // nextScale 0 at the first entry: the default list
        return;
    }
    // The reader's prediction also starts at 8, so a first entry of 16 is written as 8.
    int64_t last = 8;
    for (size_t j = 0; j < size; ++j) {
        // A list shorter than size is filled by repeating its last entry, which costs a delta of 0
        // each time.
        const int64_t next = j < list.size() ? list[j] : last;
        // The reader adds the delta modulo 256, so a long step is written the short way round:
        // from 8 to 200 is 192, written as -64, and 8 - 64 + 256 gives 200 again.
        int64_t delta = (next - last) % 256;
        if (delta > 127)
            delta -= 256;
        if (delta < -128)
            delta += 256;
        w.SE(delta);
        last = next;
    }
}

// Writes one present flag per list up to count, so lists missing at the end still get their 0 bit.
// The first six are 4x4 lists of 16 entries, the later ones 8x8 lists of 64.
void ScalingLists(BitWriter& w, const std::vector<std::vector<int64_t>>& lists, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const bool present = i < lists.size() && !lists[i].empty();
        w.Flag(present);
        if (present)
            ScalingList(w, lists[i], i < 6 ? 16 : 64);
    }
}
}  // namespace

std::vector<uint8_t> WriteSps(const SpsFields& f) {
    BitWriter w;
    w.Bits(f.profile_idc, 8);
    w.Bits(f.constraint_flags, 8);
    w.Bits(f.level_idc, 8);
    w.UE(f.seq_parameter_set_id);
    if (f.profile_idc > 99) {
        w.UE(f.chroma_format_idc);
        // separate_colour_plane_flag; keeping it 0 means slice headers carry no colour_plane_id.
        if (f.chroma_format_idc == 3)
            w.Flag(false);
        w.UE(f.bit_depth_luma_minus8);
        w.UE(f.bit_depth_chroma_minus8);
        w.Flag(f.qpprime_y_zero_transform_bypass_flag);
        w.Flag(f.seq_scaling_matrix_present_flag);
        if (f.seq_scaling_matrix_present_flag)
            ScalingLists(w, f.scaling_lists, f.chroma_format_idc == 3 ? 12 : 8);
    }
    w.UE(f.log2_max_frame_num_minus4);
    w.UE(f.pic_order_cnt_type);
    if (f.pic_order_cnt_type == 0) {
        w.UE(f.log2_max_pic_order_cnt_lsb_minus4);
    } else if (f.pic_order_cnt_type == 1) {
        // delta_pic_order_always_zero_flag is 0, which is why WriteSliceHeader writes
        // delta_pic_order_cnt[0] in every slice of this type.
        w.Flag(false);
        w.SE(f.offset_for_non_ref_pic);
        w.SE(f.offset_for_top_to_bottom_field);
        w.UE(f.num_ref_frames_in_pic_order_cnt_cycle);
        // The cap keeps the unit small when a test puts a huge count such as 2^32 - 1 in the
        // field; legal counts end at 255 and are written in full.
        for (uint64_t i = 0; i < f.num_ref_frames_in_pic_order_cnt_cycle && i < 300; ++i)
            w.SE(i < f.offset_for_ref_frame.size() ? f.offset_for_ref_frame[i] : 1);
    }
    w.UE(f.num_ref_frames);
    w.Flag(f.gaps_in_frame_num_value_allowed_flag);
    w.UE(f.pic_width_in_mbs_minus1);
    w.UE(f.pic_height_in_map_units_minus1);
    w.Flag(f.frame_mbs_only_flag);
    if (!f.frame_mbs_only_flag)
        w.Flag(f.mb_adaptive_frame_field_flag);
    w.Flag(f.direct_8x8_inference_flag);
    w.Flag(f.frame_cropping_flag);
    if (f.frame_cropping_flag)
        for (uint64_t c : f.crop)
            w.UE(c);
    w.Flag(f.vui);
    if (f.vui) {
        w.Flag(true);  // aspect_ratio_info_present_flag
        // aspect_ratio_idc 255 (Extended_SAR) makes the explicit 16:11 sample aspect ratio follow.
        w.Bits(255, 8);
        w.Bits(16, 16);
        w.Bits(11, 16);
        w.Flag(false);  // overscan
        w.Flag(false);  // video signal
        w.Flag(false);  // chroma loc
        w.Flag(true);   // timing
        // num_units_in_tick 1001 and time_scale 60000: with two ticks to a frame, 60000 / 2002 is
        // about 29.97 frames per second. The flag after them is fixed_frame_rate_flag.
        w.Bits(1001, 32);
        w.Bits(60000, 32);
        w.Flag(true);
        w.Flag(false);  // nal hrd
        w.Flag(false);  // vcl hrd
        w.Flag(true);   // pic_struct_present_flag
        w.Flag(false);  // bitstream restriction
    }
    w.TrailingBits();
    return Unit(3, 7, w);
}

std::vector<uint8_t> WritePps(const PpsFields& f) {
    BitWriter w;
    w.UE(f.pic_parameter_set_id);
    w.UE(f.seq_parameter_set_id);
    w.Flag(f.entropy_coding_mode_flag);
    w.Flag(f.pic_order_present_flag);
    w.UE(f.num_slice_groups_minus1);
    // Legal counts get map type 0 with a run length of one unit per group. From 8 up only the
    // count is written, so an illegal value cannot make the loop run away.
    if (f.num_slice_groups_minus1 > 0 && f.num_slice_groups_minus1 < 8) {
        w.UE(0);  // slice_group_map_type 0
        for (uint64_t i = 0; i <= f.num_slice_groups_minus1; ++i)
            w.UE(0);
    }
    w.UE(f.num_ref_idx_l0_default_active_minus1);
    w.UE(f.num_ref_idx_l1_default_active_minus1);
    w.Flag(f.weighted_pred_flag);
    w.Bits(f.weighted_bipred_idc, 2);
    w.SE(f.pic_init_qp_minus26);
    w.SE(f.pic_init_qs_minus26);
    w.SE(f.chroma_qp_index_offset);
    w.Flag(f.deblocking_filter_control_present_flag);
    // constrained_intra_pred_flag, then redundant_pic_cnt_present_flag; with the latter 0,
    // WriteSliceHeader has no redundant_pic_cnt to write.
    w.Flag(false);
    w.Flag(false);
    if (f.extension) {
        // transform_8x8_mode_flag must be 1 for the 8x8 lists counted below to belong to the
        // syntax.
        w.Flag(true);
        w.Flag(f.pic_scaling_matrix_present_flag);
        if (f.pic_scaling_matrix_present_flag)
            ScalingLists(w, f.scaling_lists, f.chroma_format_idc == 3 ? 12 : 8);
        w.SE(f.second_chroma_qp_index_offset);
    }
    w.TrailingBits();
    return Unit(3, 8, w);
}

std::vector<uint8_t> WriteSliceHeader(const SliceFields& f, const SpsFields& sps, const PpsFields& pps,
                                      size_t* headerBits) {
    BitWriter w;
    w.UE(f.first_mb_in_slice);
    w.UE(f.slice_type);
    w.UE(f.pic_parameter_set_id);
    // The SPS sets the width: log2_max_frame_num_minus4 0 gives 4 bits, enough for frame_num 0 to
    // 15.
    w.Bits(f.frame_num, unsigned(sps.log2_max_frame_num_minus4 + 4));
    if (!sps.frame_mbs_only_flag) {
        w.Flag(f.field_pic_flag);
        if (f.field_pic_flag)
            w.Flag(f.bottom_field_flag);
    }
    if (f.nal_unit_type == 5)
        w.UE(f.idr_pic_id);
    if (sps.pic_order_cnt_type == 0) {
        w.Bits(f.pic_order_cnt_lsb, unsigned(sps.log2_max_pic_order_cnt_lsb_minus4 + 4));
        if (pps.pic_order_present_flag && !f.field_pic_flag)
            w.SE(f.delta_pic_order_cnt_bottom);
    } else if (sps.pic_order_cnt_type == 1) {
        w.SE(f.delta_pic_order_cnt[0]);
        if (pps.pic_order_present_flag && !f.field_pic_flag)
            w.SE(f.delta_pic_order_cnt[1]);
    }
    const uint64_t type = f.slice_type % 5;
    const bool isP = type == 0 || type == 3;
    const bool isB = type == 1;
    if (isB)
        w.Flag(f.direct_spatial_mv_pred_flag);
    if (isP || isB) {
        w.Flag(f.override);
        if (f.override) {
            w.UE(f.num_ref_idx_l0_active_minus1);
            if (isB)
                w.UE(f.num_ref_idx_l1_active_minus1);
        }
        w.Flag(!f.modification_l0.empty());
        if (!f.modification_l0.empty()) {
            for (auto [idc, arg] : f.modification_l0) {
                w.UE(idc);
                w.UE(arg);
            }
            w.UE(3);
        }
        // List 1 is never reordered; its modification flag still has to be there in B slices.
        if (isB)
            w.Flag(false);
    }
    if ((pps.weighted_pred_flag && isP) || (pps.weighted_bipred_idc == 1 && isB)) {
        w.UE(f.luma_log2_weight_denom);
        if (sps.chroma_format_idc != 0)
            w.UE(f.chroma_log2_weight_denom);
        for (int list = 0; list < (isB ? 2 : 1); ++list) {
            for (const WeightEntry& e : f.weights[list]) {
                w.Flag(e.luma_weight_flag);
                if (e.luma_weight_flag) {
                    w.SE(e.luma_weight);
                    w.SE(e.luma_offset);
                }
                if (sps.chroma_format_idc == 0)
                    continue;
                w.Flag(e.chroma_weight_flag);
                if (e.chroma_weight_flag) {
                    for (int c = 0; c < 2; ++c) {
                        w.SE(e.chroma_weight[c]);
                        w.SE(e.chroma_offset[c]);
                    }
                }
            }
        }
    }
    if (f.nal_ref_idc != 0) {
        if (f.nal_unit_type == 5) {
            // no_output_of_prior_pics_flag. IDR slices have these two flags in place of the
            // marking operations.
            w.Flag(false);
            w.Flag(f.long_term_reference_flag);
        } else {
            w.Flag(!f.mmco.empty());
            if (!f.mmco.empty()) {
                for (const auto& op : f.mmco)
                    for (uint64_t v : op)
                        w.UE(v);
                w.UE(0);
            }
        }
    }
    if (pps.entropy_coding_mode_flag && type != 2 && type != 4)
        w.UE(f.cabac_init_idc);
    w.SE(f.slice_qp_delta);
    if (pps.deblocking_filter_control_present_flag) {
        w.UE(f.disable_deblocking_filter_idc);
        if (f.disable_deblocking_filter_idc != 1) {
            w.SE(f.slice_alpha_c0_offset_div2);
            w.SE(f.slice_beta_offset_div2);
        }
    }
    // Counted from the bit after the NAL header byte and before emulation prevention, so it is an
    // offset into the unescaped payload.
    if (headerBits)
        *headerBits = w.BitCount();
    if (f.slice_data) {
        // Arbitrary filler that does not decode as real macroblocks; tests that parse only the
        // header need something behind it.
        w.Bits(0xA5C3, 16);
        w.TrailingBits();
    }
    std::vector<uint8_t> unit = {0, 0, 1, uint8_t((f.nal_ref_idc << 5) | f.nal_unit_type)};
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    return unit;
}

std::vector<uint8_t> JoinUnits(std::initializer_list<std::vector<uint8_t>> units) {
    std::vector<uint8_t> out;
    for (const auto& u : units) {
        // Escaping begins behind the start code and header byte, since the start code itself must
        // stay unescaped. Each unit therefore needs at least four bytes.
        const auto epb = AddEmulationPrevention(std::vector<uint8_t>(u.begin() + 4, u.end()));
        out.insert(out.end(), u.begin(), u.begin() + 4);
        out.insert(out.end(), epb.begin(), epb.end());
    }
    return out;
}

}  // namespace h264test

// Sequence and picture parameter-set decoding, scaling lists with their fall-back rules, and the
// crop window.
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

#include <algorithm>
#include <cstring>

namespace QuovantSoftware {

// Indexed directly by aspect_ratio_idc, so DecodeVui tests for 16 or less first. Entry 0, the
// unspecified ratio, is given as square samples.
const SampleAspectRatioEntry SampleAspectRatio[17] = {
    {1, 1},   {1, 1},   {12, 11}, {10, 11}, {16, 11},  {40, 33}, {24, 11}, {20, 11}, {32, 11},
    {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1},
};

namespace {

// A parameter set's RBSP begins behind the start code and header byte.
constexpr size_t kRbspStart = 4;

// The 4x4 lists run three intra, then three inter. The 8x8 lists alternate, so there an even index
// is intra and an odd one inter.
const int16_t* DefaultList(size_t size, size_t listIdx) {
    if (size == 16)
        return listIdx <= 2 ? Default_4x4_Intra.data() : Default_4x4_Inter.data();
    return (listIdx & 1) == 0 ? Default_8x8_Intra.data() : Default_8x8_Inter.data();
}

void ReadFlag(uint8_t& v, H264_BIT_STREAM& bs) { v = uint8_t(GetBits(bs, 1)); }

// Lists of a set with a matrix: present ones decoded, absent ones by the fall-back rule.
// fallBack4x4/8x8 are the rule-B lists (the SPS's) or null for rule A (the defaults).
void ReadScalingMatrix(int16_t (*list4x4)[16], int16_t (*list8x8)[64], uint8_t* presentFlags, size_t numLists,
                       H264_BIT_STREAM& bs, const int16_t (*fallBack4x4)[16], const int16_t (*fallBack8x8)[64]) {
    // The lists must be filled in rising order, because an absent one may copy a list finished
    // earlier in this same loop.
    for (size_t i = 0; i < numLists; ++i) {
        presentFlags[i] = uint8_t(GetBits(bs, 1));
        if (i < 6) {
            if (presentFlags[i]) {
                qvDecodeH264ScalingList(list4x4[i], 16, bs, i);
            } else if (i == 0 || i == 3) {
                // Lists 0 and 3 head the intra and inter groups and have no predecessor to copy. A
                // null fall-back makes qvCopyH264ScalingList choose the default list.
                qvCopyH264ScalingList(list4x4[i], 16, i, fallBack4x4 ? fallBack4x4[i] : nullptr);
            } else {
                // Absence chains: if lists 1 and 2 are both absent, both end up equal to list 0.
                qvCopyH264ScalingList(list4x4[i], 16, i, list4x4[i - 1]);
            }
        } else {
            const size_t j = i - 6;
            if (presentFlags[i]) {
                qvDecodeH264ScalingList(list8x8[j], 64, bs, j);
            } else if (j < 2) {
                qvCopyH264ScalingList(list8x8[j], 64, j, fallBack8x8 ? fallBack8x8[j] : nullptr);
            } else {
                // The step back is two, not one, so that intra copies from intra and inter from
                // inter.
                qvCopyH264ScalingList(list8x8[j], 64, j, list8x8[j - 2]);
            }
        }
    }
}

void SetFlatLists(int16_t (*list4x4)[16], int16_t (*list8x8)[64]) {
    for (size_t i = 0; i < 6; ++i) {
        std::memcpy(list4x4[i], Flat_4x4.data(), sizeof(list4x4[i]));
        std::memcpy(list8x8[i], Flat_8x8.data(), sizeof(list8x8[i]));
    }
}

// Absent fields keep the zeros set by qvDecodeH264SequenceParamSet. The result is QV_STATUS_OK
// whenever it returns; data that runs out is found by the IsPastEnd test in DecodeSps, and a bad
// Exp-Golomb code leaves by exception.
eQvStatus DecodeVui(H264_VUI_PARAMETERS& vui, H264_BIT_STREAM& bs) {
    // Square samples stand unless a usable ratio follows. They remain for the values 17 to 254 and
    // for an explicit ratio with a zero in it, so neither term is ever 0 for a caller that
    // divides.
    vui.sar_width = 1;
    vui.sar_height = 1;
    ReadFlag(vui.aspect_ratio_info_present_flag, bs);
    if (vui.aspect_ratio_info_present_flag) {
        vui.aspect_ratio_idc = uint8_t(GetBits(bs, 8));
        if (vui.aspect_ratio_idc <= 16) {
            vui.sar_width = SampleAspectRatio[vui.aspect_ratio_idc].sar_width;
            vui.sar_height = SampleAspectRatio[vui.aspect_ratio_idc].sar_height;
        } else if (vui.aspect_ratio_idc == 255) {
            const uint16_t w = uint16_t(GetBits(bs, 16));
            const uint16_t h = uint16_t(GetBits(bs, 16));
            if (w != 0 && h != 0) {
                vui.sar_width = w;
                vui.sar_height = h;
            }
        }
    }
    ReadFlag(vui.overscan_info_present_flag, bs);
    if (vui.overscan_info_present_flag)
        ReadFlag(vui.overscan_appropriate_flag, bs);
    ReadFlag(vui.video_signal_type_present_flag, bs);
    if (vui.video_signal_type_present_flag) {
        vui.video_format = uint8_t(GetBits(bs, 3));
        ReadFlag(vui.video_full_range_flag, bs);
        ReadFlag(vui.colour_description_present_flag, bs);
        if (vui.colour_description_present_flag) {
            vui.colour_primaries = uint8_t(GetBits(bs, 8));
            vui.transfer_characteristics = uint8_t(GetBits(bs, 8));
            vui.matrix_coefficients = uint8_t(GetBits(bs, 8));
        }
    }
    ReadFlag(vui.chroma_loc_info_present_flag, bs);
    if (vui.chroma_loc_info_present_flag) {
        vui.chroma_sample_loc_type_top_field = uint8_t(GetUExpGolombCode(bs));
        vui.chroma_sample_loc_type_bottom_field = uint8_t(GetUExpGolombCode(bs));
    }
    ReadFlag(vui.timing_info_present_flag, bs);
    if (vui.timing_info_present_flag) {
        vui.num_units_in_tick = GetBits(bs, 32);
        vui.time_scale = GetBits(bs, 32);
        ReadFlag(vui.fixed_frame_rate_flag, bs);
    }
    ReadFlag(vui.nal_hrd_parameters_present_flag, bs);
    if (vui.nal_hrd_parameters_present_flag)
        qvDecodeH264HRDParameters(&vui.hrdParam, bs);
    // Both HRD sets are decoded into the same hrdParam. Each has to be read to keep the bit
    // position right, and with both present the values read here replace the earlier ones.
    ReadFlag(vui.vcl_hrd_parameters_present_flag, bs);
    if (vui.vcl_hrd_parameters_present_flag)
        qvDecodeH264HRDParameters(&vui.hrdParam, bs);
    if (vui.nal_hrd_parameters_present_flag || vui.vcl_hrd_parameters_present_flag)
        ReadFlag(vui.low_delay_hrd_flag, bs);
    ReadFlag(vui.pic_struct_present_flag, bs);
    ReadFlag(vui.bitstream_restriction_flag, bs);
    if (vui.bitstream_restriction_flag) {
        ReadFlag(vui.motion_vectors_over_pic_boundaries_flag, bs);
        vui.max_bytes_per_pic_denom = uint8_t(GetUExpGolombCode(bs));
        vui.max_bits_per_mb_denom = GetUExpGolombCode(bs);
        vui.log2_max_mv_length_horizontal = uint16_t(GetUExpGolombCode(bs));
        vui.log2_max_mv_length_vertical = uint16_t(GetUExpGolombCode(bs));
        vui.num_reorder_frames = uint16_t(GetUExpGolombCode(bs));
        vui.max_dec_frame_buffering = uint16_t(GetUExpGolombCode(bs));
    }
    return QV_STATUS_OK;
}

// Reads the fields in bitstream order, where earlier values decide which later ones exist, so no
// read can be moved. The structure is filled as it goes: after a failure it holds a partly decoded
// set and must not be used.
eQvStatus DecodeSps(H264_SEQ_PARAM_SET_EXT& sps, H264_BIT_STREAM& bs) {
    const uint32_t profile = GetBits(bs, 8);
    switch (profile) {
        case 44: case 66: case 77: case 88: case 100: case 110: case 122: case 244: break;
        default: return QV_ERROR_FAILED;
    }
    sps.profile_idc = eH264Profile(profile);
    // The top four bits of this byte are kept as flags; the lower four are read only to move past
    // them.
    const uint32_t constraints = GetBits(bs, 8);
    sps.constraint_set0_flag = uint8_t((constraints >> 7) & 1);
    sps.constraint_set1_flag = uint8_t((constraints >> 6) & 1);
    sps.constraint_set2_flag = uint8_t((constraints >> 5) & 1);
    sps.constraint_set3_flag = uint8_t((constraints >> 4) & 1);
    sps.level_idc = uint8_t(GetBits(bs, 8));
    const uint32_t spsId = GetUExpGolombCode(bs);
    if (spsId > 31)
        return QV_ERROR_FAILED;
    sps.seq_parameter_set_id = uint8_t(spsId);

    // Of the profiles let through above, 100, 110, 122 and 244 pass the first test. These sets
    // carry chroma format, bit depths and scaling lists; reading them for another profile would
    // misplace every later field.
    if (profile > 99 || profile == H264_CAVLC_444) {
        const uint32_t chromaFormat = GetUExpGolombCode(bs);
        if (chromaFormat > 3)
            return QV_ERROR_FAILED;
        // Monochrome and 4:4:4 are valid but refused. With 3 ruled out, the
        // separate_colour_plane_flag that would follow it is never present and stays 0, and eight
        // scaling lists are enough below.
        if (chromaFormat == 0 || chromaFormat == 3)
            return QV_ERROR_UNSUPPORTED;
        sps.chroma_format_idc = eH264ChromaFormatIdc(chromaFormat);
        const uint32_t depthLuma = GetUExpGolombCode(bs);
        const uint32_t depthChroma = GetUExpGolombCode(bs);
        // The limit of 6 allows depths of 8 to 14 bits. It also bounds the shifts that ReadWeights
        // makes with these values.
        if (depthLuma > 6 || depthChroma > 6)
            return QV_ERROR_FAILED;
        sps.bit_depth_luma_minus8 = uint8_t(depthLuma);
        sps.bit_depth_chroma_minus8 = uint8_t(depthChroma);
        ReadFlag(sps.qpprime_y_zero_transform_bypass_flag, bs);
        if (sps.qpprime_y_zero_transform_bypass_flag)
            return QV_ERROR_UNSUPPORTED;
        ReadFlag(sps.seq_scaling_matrix_present_flag, bs);
        // Flat lists go in first because ReadScalingMatrix, called for eight lists, writes only
        // the first two of the six 8x8 ones.
        SetFlatLists(sps.ScalingList4x4, sps.ScalingList8x8);
        if (sps.seq_scaling_matrix_present_flag)
            ReadScalingMatrix(sps.ScalingList4x4, sps.ScalingList8x8, sps.seq_scaling_list_present_flag, 8, bs,
                              nullptr, nullptr);
    } else {
        // As the standard infers for these profiles: 4:2:0, 8 bits, flat lists.
        sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
        SetFlatLists(sps.ScalingList4x4, sps.ScalingList8x8);
    }

    const uint32_t log2MaxFrameNum = GetUExpGolombCode(bs);
    // The slice header reads frame_num with this value plus 4 as its width, so the limit gives 4
    // to 16 bits. The POC limit below works the same way.
    if (log2MaxFrameNum > 12)
        return QV_ERROR_FAILED;
    sps.log2_max_frame_num_minus4 = uint8_t(log2MaxFrameNum);
    const uint32_t pocType = GetUExpGolombCode(bs);
    if (pocType == 0) {
        const uint32_t log2MaxPocLsb = GetUExpGolombCode(bs);
        if (log2MaxPocLsb > 12)
            return QV_ERROR_FAILED;
        sps.log2_max_pic_order_cnt_lsb_minus4 = uint8_t(log2MaxPocLsb);
    } else if (pocType == 1) {
        ReadFlag(sps.delta_pic_order_always_zero_flag, bs);
        sps.offset_for_non_ref_pic = GetSExpGolombCode(bs);
        sps.offset_for_top_to_bottom_field = GetSExpGolombCode(bs);
        sps.num_ref_frames_in_pic_order_cnt_cycle = GetUExpGolombCode(bs);
        // The count is tested before the loop because it bounds the index into
        // offset_for_ref_frame.
        if (sps.num_ref_frames_in_pic_order_cnt_cycle > 255)
            return QV_ERROR_FAILED;
        for (uint32_t i = 0; i < sps.num_ref_frames_in_pic_order_cnt_cycle; ++i)
            sps.offset_for_ref_frame[i] = GetSExpGolombCode(bs);
        if (IsPastEnd(bs))
            return QV_ERROR_FAILED;
    } else if (pocType != 2) {
        return QV_ERROR_FAILED;
    }
    sps.pic_order_cnt_type = uint8_t(pocType);

    sps.num_ref_frames = GetUExpGolombCode(bs);
    sps.gaps_in_frame_num_value_allowed_flag = GetBits(bs, 1);
    sps.pic_width_in_mbs_minus1 = GetUExpGolombCode(bs);
    sps.pic_height_in_map_units_minus1 = GetUExpGolombCode(bs);
    ReadFlag(sps.frame_mbs_only_flag, bs);
    if (!sps.frame_mbs_only_flag)
        ReadFlag(sps.mb_adaptive_frame_field_flag, bs);
    ReadFlag(sps.direct_8x8_inference_flag, bs);
    // Streams that may hold field macroblocks must use 8x8 inference for direct prediction, as the
    // standard demands.
    if (!sps.direct_8x8_inference_flag && !sps.frame_mbs_only_flag)
        return QV_ERROR_FAILED;

    // The sums are 64-bit because a coded value can reach 2^32 - 2, where adding 1 and doubling
    // would overflow 32 bits. An interlaced stream counts its height in pairs: 34 map units with
    // frame_mbs_only_flag 0 are 68 macroblocks, or 1088 lines.
    const uint64_t widthMbs = uint64_t(sps.pic_width_in_mbs_minus1) + 1;
    const uint64_t heightMbs = (uint64_t(sps.pic_height_in_map_units_minus1) + 1) * (2 - sps.frame_mbs_only_flag);
    // Each side is tested before the product, and || stops at the first failure, so the
    // multiplication only runs on bounded values and cannot wrap.
    if (widthMbs > H264_MAX_DIMENSION_MBS || heightMbs > H264_MAX_DIMENSION_MBS ||
        widthMbs * heightMbs > H264_MAX_PICTURE_MBS)
        return QV_ERROR_FAILED;

    ReadFlag(sps.frame_cropping_flag, bs);
    if (sps.frame_cropping_flag) {
        sps.frame_crop_left_offset = GetUExpGolombCode(bs);
        sps.frame_crop_right_offset = GetUExpGolombCode(bs);
        sps.frame_crop_top_offset = GetUExpGolombCode(bs);
        sps.frame_crop_bottom_offset = GetUExpGolombCode(bs);
    }
    ReadFlag(sps.vui_parameters_present_flag, bs);
    if (sps.vui_parameters_present_flag)
        DecodeVui(sps.vuiParam, bs);
    // Reads are not checked one by one, so this test covers everything since the previous one, VUI
    // included.
    if (IsPastEnd(bs))
        return QV_ERROR_FAILED;

    if (sps.frame_cropping_flag) {
        if (uint64_t(sps.frame_crop_left_offset) + sps.frame_crop_right_offset >= 16 * widthMbs)
            return QV_ERROR_FAILED;
        if (uint64_t(sps.frame_crop_top_offset) + sps.frame_crop_bottom_offset >=
            16 * (uint64_t(sps.pic_height_in_map_units_minus1) + 1))
            return QV_ERROR_FAILED;
    }
    return QV_STATUS_OK;
}

// sps must be the set that this PPS names, already decoded: its bit depth sets the QP range and
// its lists are the fall-back. The id read below is only checked for range, not compared with sps.
eQvStatus DecodePps(H264_PIC_PARAM_SET_EXT& pps, H264_BIT_STREAM& bs, const H264_SEQ_PARAM_SET_EXT& sps) {
    // The SPS's lists stand until the PPS gives its own; they are flat for the profiles below
    // High, so a PPS that uses High tools in such a stream still finds defined lists.
    std::memcpy(pps.ScalingList4x4, sps.ScalingList4x4, sizeof(pps.ScalingList4x4));
    std::memcpy(pps.ScalingList8x8, sps.ScalingList8x8, sizeof(pps.ScalingList8x8));

    pps.pic_parameter_set_id = uint8_t(GetUExpGolombCode(bs));
    const uint32_t spsId = GetUExpGolombCode(bs);
    if (spsId > 31)
        return QV_ERROR_FAILED;
    pps.seq_parameter_set_id = uint8_t(spsId);
    ReadFlag(pps.entropy_coding_mode_flag, bs);
    ReadFlag(pps.pic_order_present_flag, bs);
    pps.num_slice_groups_minus1 = GetUExpGolombCode(bs);
    // More than one slice group would be followed by a map description that is not parsed, so the
    // read has to stop here.
    if (pps.num_slice_groups_minus1 != 0)
        return QV_ERROR_UNSUPPORTED;
    const uint32_t refL0 = GetUExpGolombCode(bs);
    const uint32_t refL1 = GetUExpGolombCode(bs);
    if (refL0 > 31 || refL1 > 31)
        return QV_ERROR_FAILED;
    pps.num_ref_idx_l0_active_minus1 = uint8_t(refL0);
    pps.num_ref_idx_l1_active_minus1 = uint8_t(refL1);
    ReadFlag(pps.weighted_pred_flag, bs);
    pps.weighted_bipred_idc = uint8_t(GetBits(bs, 2));
    // Two bits can hold 3, which is reserved; 0, 1 and 2 mean default, explicit and implicit
    // weighting.
    if (pps.weighted_bipred_idc > 2)
        return QV_ERROR_FAILED;
    const int32_t initQp = GetSExpGolombCode(bs);
    const int32_t initQs = GetSExpGolombCode(bs);
    const int32_t chromaOffset = GetSExpGolombCode(bs);
    // The lower QP limit falls as luma depth grows: the standard's offset is 6 per extra bit, so
    // 8-bit video allows -26 and 10-bit video -38. The limits also make the int8_t casts below
    // lossless.
    if (initQp < -(26 + QpBdOffsetY(sps)) || initQp > 25 || initQs < -26 || initQs > 25 || chromaOffset < -12 ||
        chromaOffset > 12)
        return QV_ERROR_FAILED;
    pps.pic_init_qp_minus26 = int8_t(initQp);
    pps.pic_init_qs_minus26 = int8_t(initQs);
    pps.chroma_qp_index_offset[0] = int8_t(chromaOffset);
    // The second chroma offset equals the first unless the optional tail of the PPS gives its own.
    pps.chroma_qp_index_offset[1] = int8_t(chromaOffset);
    ReadFlag(pps.deblocking_filter_control_present_flag, bs);
    ReadFlag(pps.constrained_intra_pred_flag, bs);
    ReadFlag(pps.redundant_pic_cnt_present_flag, bs);
    if (IsPastEnd(bs))
        return QV_ERROR_FAILED;
    // With only the stop bit left, the PPS ends here: transform_8x8_mode_flag stays 0 and the
    // lists copied from the SPS stand.
    if (!more_rbsp_data(bs))
        return QV_STATUS_OK;

    ReadFlag(pps.transform_8x8_mode_flag, bs);
    ReadFlag(pps.pic_scaling_matrix_present_flag, bs);
    if (pps.pic_scaling_matrix_present_flag) {
        // If the SPS sent a matrix, absent lists fall back to its lists. If not, they fall back to
        // the default lists, not to the flat ones that the SPS then holds.
        const bool ruleB = sps.seq_scaling_matrix_present_flag != 0;
        // Without the 8x8 transform only the six 4x4 lists are in the data, and the 8x8 lists keep
        // their SPS values.
        ReadScalingMatrix(pps.ScalingList4x4, pps.ScalingList8x8, pps.pic_scaling_list_present_flag,
                          6 + 2 * size_t(pps.transform_8x8_mode_flag), bs, ruleB ? sps.ScalingList4x4 : nullptr,
                          ruleB ? sps.ScalingList8x8 : nullptr);
    }
    const int32_t secondOffset = GetSExpGolombCode(bs);
    if (secondOffset < -12 || secondOffset > 12)
        return QV_ERROR_FAILED;
    pps.chroma_qp_index_offset[1] = int8_t(secondOffset);
    if (IsPastEnd(bs))
        return QV_ERROR_FAILED;
    return QV_STATUS_OK;
}

}  // namespace

eQvStatus qvDecodeH264HRDParameters(H264_HRD_PARAMETERS* hrd, H264_BIT_STREAM& bs) {
    // A count above 31 is cut rather than refused, so the loop below fills at most 32 entries. The
    // count is stored less one: 0 still means one entry.
    hrd->cpb_cnt_minus1 = std::min<uint16_t>(uint16_t(GetUExpGolombCode(bs)), 31);
    hrd->bit_rate_scale = uint8_t(GetBits(bs, 4));
    hrd->cpb_size_scale = uint8_t(GetBits(bs, 4));
    for (uint32_t i = 0; i <= hrd->cpb_cnt_minus1; ++i) {
        hrd->bit_rate_value_minus1[i] = GetUExpGolombCode(bs);
        hrd->cpb_size_value_minus1[i] = GetUExpGolombCode(bs);
        hrd->cbr_flag[i] = uint8_t(GetBits(bs, 1));
    }
    // Each delay length is five bits less one, so 1 to 32 bits; qvDecodeH264SEIPicTimig uses the
    // two delay lengths as read widths.
    hrd->initial_cpb_removal_delay_length_minus1 = uint8_t(GetBits(bs, 5));
    hrd->cpb_removal_delay_length_minus1 = uint8_t(GetBits(bs, 5));
    hrd->dpb_output_delay_length_minus1 = uint8_t(GetBits(bs, 5));
    hrd->time_offset_length = uint8_t(GetBits(bs, 5));
    return QV_STATUS_OK;
}

// size counts elements, not bytes, and must be 16 or 64 to match the list; listIdx matters only
// when pFallBackList is null.
void qvCopyH264ScalingList(int16_t* pScalingList, size_t size, size_t listIdx, const int16_t* pFallBackList) {
    const int16_t* src = pFallBackList ? pFallBackList : DefaultList(size, listIdx);
    std::memcpy(pScalingList, src, size * sizeof(int16_t));
}

// Values arrive as differences in scan order and are stored at the position scan gives. The
// starting value is 8, so a first delta of 8 makes the first entry 16.
void qvDecodeH264ScalingList(int16_t* pScalingList, size_t size, H264_BIT_STREAM& bs, size_t listIdx) {
    const uint8_t* scan = size == 16 ? Block4x4ScanMatrix : Block8x8ScanMatrix;
    int32_t lastScale = 8;
    for (size_t j = 0; j < size; ++j) {
        const int64_t delta = GetSExpGolombCode(bs);
        // C++ % keeps the sign, so 256 is added before the second %: 8 - 10 = -2 becomes 254. The
        // 64-bit delta keeps the sum from overflowing.
        const int32_t nextScale = int32_t(((lastScale + delta) % 256 + 256) % 256);
        // A scale of 0 is a signal, not a value. As the first entry (delta -8) it selects the
        // default list; later it repeats the last scale to the end, so 16 followed by 0 fills the
        // whole list with 16.
        if (nextScale == 0) {
            if (j == 0) {
                qvCopyH264ScalingList(pScalingList, size, listIdx, nullptr);
                return;
            }
            for (; j < size; ++j)
                pScalingList[scan[j]] = int16_t(lastScale);
            return;
        }
        pScalingList[scan[j]] = int16_t(nextScale);
        lastScale = nextScale;
    }
}

// pbSrc starts at a three-byte start code and the header byte. Emulation-prevention bytes are not
// removed here, so that must already be done. Clearing the structure first gives every absent
// field the value 0, on which the decoding relies.
eQvStatus qvDecodeH264SequenceParamSet(H264_SEQ_PARAM_SET_EXT* pSps, const uint8_t* pbSrc, size_t srcSize) {
    std::memset(pSps, 0, sizeof(*pSps));
    if (srcSize <= kRbspStart)
        return QV_ERROR_FAILED;
    H264_BIT_STREAM bs;
    InitializeBitStream(bs, pbSrc + kRbspStart, pbSrc + srcSize);
    try {
        return DecodeSps(*pSps, bs);
    } catch (int) {
        return QV_ERROR_FAILED;
    }
}

// Finds which SPS to pass to qvDecodeH264PictureParamSet before the PPS can be decoded. 0xFFFFFFFF
// marks failure and cannot clash with an id, as the largest Exp-Golomb value is 2^32 - 2. The id
// is not range-checked here.
uint32_t qvGetSeqParamSetIndexOfPicParamSet(const uint8_t* pbSrc, size_t srcSize) {
    if (srcSize <= kRbspStart)
        return 0xFFFFFFFFu;
    H264_BIT_STREAM bs;
    InitializeBitStream(bs, pbSrc + kRbspStart, pbSrc + srcSize);
    try {
        // The PPS's own id comes first and is read only to get past it.
        GetUExpGolombCode(bs);
        const uint32_t id = GetUExpGolombCode(bs);
        return IsPastEnd(bs) ? 0xFFFFFFFFu : id;
    } catch (int) {
        return 0xFFFFFFFFu;
    }
}

eQvStatus qvDecodeH264PictureParamSet(H264_PIC_PARAM_SET_EXT* pPps, const uint8_t* pbSrc, size_t srcSize,
                                      const H264_SEQ_PARAM_SET_EXT* pSps) {
    std::memset(pPps, 0, sizeof(*pPps));
    if (srcSize <= kRbspStart || pSps == nullptr)
        return QV_ERROR_FAILED;
    H264_BIT_STREAM bs;
    InitializeBitStream(bs, pbSrc + kRbspStart, pbSrc + srcSize);
    try {
        return DecodePps(*pPps, bs, *pSps);
    } catch (int) {
        return QV_ERROR_FAILED;
    }
}

// The result is in luma samples. For 4:2:0 with 120 by 68 macroblocks, frame_mbs_only_flag 1 and a
// bottom offset of 4, cropUnitY is 2 and the height 1088 - 8 = 1080.
void qvGetImageRegion(qvRegion& region, const H264_SEQ_PARAM_SET& sps) {
    const int64_t fullWidth = 16 * (int64_t(sps.pic_width_in_mbs_minus1) + 1);
    const int64_t fullHeight = 16 * (int64_t(sps.pic_height_in_map_units_minus1) + 1) * (2 - sps.frame_mbs_only_flag);
    if (!sps.frame_cropping_flag) {
        region = {0, 0, int32_t(fullWidth), int32_t(fullHeight)};
        return;
    }
    const int64_t cropUnitX = (sps.chroma_format_idc == 1 || sps.chroma_format_idc == 2) ? 2 : 1;
    // Offsets count chroma rows, and rows of each field when the stream may be interlaced, so a
    // 4:2:0 unit is then four luma lines.
    const int64_t cropUnitY = (2 - sps.frame_mbs_only_flag) * (sps.chroma_format_idc == 1 ? 2 : 1);
    // An offset can use all 32 bits and is multiplied by up to 4, so the 64-bit results are
    // limited before they are narrowed.
    auto clampToInt = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    region.x = clampToInt(cropUnitX * sps.frame_crop_left_offset);
    region.y = clampToInt(cropUnitY * sps.frame_crop_top_offset);
    region.width = clampToInt(fullWidth - cropUnitX * (int64_t(sps.frame_crop_left_offset) + sps.frame_crop_right_offset));
    region.height = clampToInt(fullHeight - cropUnitY * (int64_t(sps.frame_crop_top_offset) + sps.frame_crop_bottom_offset));
}

}  // namespace QuovantSoftware

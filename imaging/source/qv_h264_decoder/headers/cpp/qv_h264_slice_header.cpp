// Slice-header decoding: ranges checked here so that nothing downstream indexes a table with a
// value the standard does not allow.
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

#include <cstring>

#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

namespace QuovantSoftware {

namespace {

constexpr uint32_t kStartCodeSize = 3;

// The frame slices of every configuration address at most 16 references per list; fields 32.
constexpr uint32_t kMaxFrameRefIdx = 15;
constexpr uint32_t kMaxRefIdx = 31;

// Reads from the start code up to the picture order count fields and leaves bs just behind them,
// where DecodeFull goes on. h must be zeroed beforehand, as absent fields are not written.
eQvStatus DecodePartial(H264_PARTIAL_SLICE_HEADER& h, H264_BIT_STREAM& bs, const H264_SEQ_PARAM_SET& sps,
                        const H264_PIC_PARAM_SET& pps) {
    SkipBits(bs, kStartCodeSize * 8);
    SkipBits(bs, 1);  // forbidden_zero_bit
    h.nal_ref_idc = GetBits(bs, 2);
    h.nal_unit_type = eH264NALUnitType(GetBits(bs, 5));
    // The extension is 24 bits long, and its first bit selects the layout. MVC carries the inverse
    // of the IDR flag, hence the 1u - non_idr_flag.
    if (h.nal_unit_type == NAL_CODED_SLICE_EXT) {
        h.header_ext.svc_extension_flag = uint8_t(GetBits(bs, 1));
        if (h.header_ext.svc_extension_flag) {
            qvDecodeH264NalHeaderSvcExt(h.header_ext.svc, bs);
        } else {
            qvDecodeH264NalHeaderMvcExt(h.header_ext.mvc, bs);
            h.IdrPicFlag = 1u - h.header_ext.mvc.non_idr_flag;
        }
    } else {
        h.IdrPicFlag = h.nal_unit_type == NAL_CODED_SLICE_IDR ? 1 : 0;
    }
    h.first_mb_in_slice = GetUExpGolombCode(bs);
    uint32_t sliceType = GetUExpGolombCode(bs);
    if (sliceType > 9)
        return QV_ERROR_FAILED;
    if (sliceType > 4)
        sliceType -= 5;
    h.slice_type = eH264SliceType(sliceType);
    if (h.slice_type == SP_SLICE || h.slice_type == SI_SLICE)
        return QV_ERROR_UNSUPPORTED;
    h.pic_parameter_set_id = uint16_t(GetUExpGolombCode(bs));
    if (sps.separate_colour_plane_flag)
        h.colour_plane_id = uint16_t(GetBits(bs, 2));
    // The width comes from the SPS, so decoding with the wrong set shifts every field after this
    // one.
    h.frame_num = GetBits(bs, sps.log2_max_frame_num_minus4 + 4u);
    if (!sps.frame_mbs_only_flag) {
        h.field_pic_flag = uint8_t(GetBits(bs, 1));
        if (h.field_pic_flag)
            h.bottom_field_flag = uint8_t(GetBits(bs, 1));
        else
            h.mbaff_pic_flag = sps.mb_adaptive_frame_field_flag;
    }
    // With 120 by 34 map units and frame_mbs_only_flag 0, a field has 4080 macroblocks and a frame
    // 8160. In MBAFF first_mb_in_slice counts pairs and is doubled, so 4079 gives 8158 and passes,
    // while 4080 gives 8160 and fails.
    const uint64_t mapUnits = (uint64_t(sps.pic_width_in_mbs_minus1) + 1) * (uint64_t(sps.pic_height_in_map_units_minus1) + 1);
    const uint64_t picSizeInMbs = h.field_pic_flag ? mapUnits : mapUnits * (2 - sps.frame_mbs_only_flag);
    const uint64_t firstMb = uint64_t(h.first_mb_in_slice) * (h.mbaff_pic_flag ? 2 : 1);
    if (firstMb >= picSizeInMbs)
        return QV_ERROR_FAILED;
    if (h.IdrPicFlag)
        h.idr_pic_id = GetUExpGolombCode(bs);
    if (sps.pic_order_cnt_type == 0) {
        h.pic_order_cnt_lsb = GetBits(bs, sps.log2_max_pic_order_cnt_lsb_minus4 + 4u);
        // The separate delta for the bottom field exists only when one header covers both fields,
        // that is, for a frame picture.
        if (pps.pic_order_present_flag && !h.field_pic_flag)
            h.delta_pic_order_cnt_bottom = GetSExpGolombCode(bs);
    } else if (sps.pic_order_cnt_type == 1 && !sps.delta_pic_order_always_zero_flag) {
        h.delta_pic_order_cnt[0] = GetSExpGolombCode(bs);
        if (pps.pic_order_present_flag && !h.field_pic_flag)
            h.delta_pic_order_cnt[1] = GetSExpGolombCode(bs);
    }
    return IsPastEnd(bs) ? QV_ERROR_FAILED : QV_STATUS_OK;
}

// Moves past the commands without applying them; DecodeFull has already saved the position for
// whoever does. The list may hold as many commands as there are active references: with
// numRefIdxActiveMinus1 = 0 a second command fails.
eQvStatus SkipRefPicListModification(H264_BIT_STREAM& bs, uint32_t numRefIdxActiveMinus1) {
    if (!GetBits(bs, 1))
        return QV_STATUS_OK;
    for (uint32_t count = 0;; ++count) {
        const uint32_t idc = GetUExpGolombCode(bs);
        if (idc == 3)
            return QV_STATUS_OK;
        // Each command has one operand, which is read before idc is judged.
        GetUExpGolombCode(bs);
        if (idc > 5 || count + 1 > numRefIdxActiveMinus1 + 1)
            return QV_ERROR_FAILED;
    }
}

// The denominators and the active reference counts must be in h before this call, since they set
// the default weights and the loop length.
eQvStatus ReadWeights(H264_SLICE_HEADER& h, H264_BIT_STREAM& bs, const H264_SEQ_PARAM_SET& sps, uint32_t list) {
    for (uint32_t i = 0; i <= h.num_ref_idx_lx_active_minus1[list]; ++i) {
        h.luma_weight_lx_flag[list][i] = uint8_t(GetBits(bs, 1));
        if (h.luma_weight_lx_flag[list][i]) {
            const int32_t w = GetSExpGolombCode(bs);
            if (w < -128 || w > 127)
                return QV_ERROR_FAILED;
            h.luma_weight_lx[list][i] = int16_t(w);
            // Offsets are coded on an 8-bit scale and raised to the real depth: 3 becomes 12 for
            // 10-bit video.
            h.luma_offset_lx[list][i] = int16_t(int8_t(GetSExpGolombCode(bs)) * (1 << sps.bit_depth_luma_minus8));
        } else {
            // Without its own weight a reference gets a factor of one: a denominator exponent of 5
            // gives 32, and 32 / 2^5 = 1.
            h.luma_weight_lx[list][i] = int16_t(1 << h.luma_log2_weight_denom);
            h.luma_offset_lx[list][i] = 0;
        }
        if (sps.chroma_format_idc != H264_CHROMA_FORMAT_IDC_400) {
            h.chroma_weight_lx_flag[list][i] = uint8_t(GetBits(bs, 1));
            for (uint32_t c = 0; c < 2; ++c) {
                if (h.chroma_weight_lx_flag[list][i]) {
                    const int32_t w = GetSExpGolombCode(bs);
                    if (w < -128 || w > 127)
                        return QV_ERROR_FAILED;
                    h.chroma_weight_lx[list][c][i] = int16_t(w);
                    h.chroma_offset_lx[list][c][i] =
                        int16_t(int8_t(GetSExpGolombCode(bs)) * (1 << sps.bit_depth_chroma_minus8));
                } else {
                    h.chroma_weight_lx[list][c][i] = int16_t(1 << h.chroma_log2_weight_denom);
                    h.chroma_offset_lx[list][c][i] = 0;
                }
            }
        }
    }
    return QV_STATUS_OK;
}

eQvStatus DecodeFull(H264_SLICE_HEADER& h, H264_BIT_STREAM& bs, H264_BIT_STREAM& bsReordering,
                     H264_BIT_STREAM& bsMarking, const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps) {
    if (const eQvStatus r = DecodePartial(h, bs, sps, pps); r != QV_STATUS_OK)
        return r;
    const bool isP = IsPSlice(h.slice_type);
    const bool isB = IsBSlice(h.slice_type);
    if (pps.redundant_pic_cnt_present_flag)
        h.redundant_pic_cnt = uint16_t(GetUExpGolombCode(bs));
    if (isB)
        h.direct_spatial_mv_pred_flag = uint8_t(GetBits(bs, 1));
    if (isP || isB) {
        h.num_ref_idx_active_override_flag = uint8_t(GetBits(bs, 1));
        // The PPS counts are defaults that the slice may override. List 1 gets 0 for a P slice,
        // which lets one limit test serve both lists.
        uint32_t active[2] = {pps.num_ref_idx_l0_active_minus1, isB ? pps.num_ref_idx_l1_active_minus1 : 0u};
        if (h.num_ref_idx_active_override_flag) {
            active[0] = GetUExpGolombCode(bs);
            if (isB)
                active[1] = GetUExpGolombCode(bs);
        }
        // The PPS defaults are tested as well as the overrides, because a PPS may say 31, which
        // only a field slice can use.
        const uint32_t limit = h.field_pic_flag ? kMaxRefIdx : kMaxFrameRefIdx;
        if (active[0] > limit || active[1] > limit)
            return QV_ERROR_FAILED;
        h.num_ref_idx_lx_active_minus1[0] = uint8_t(active[0]);
        h.num_ref_idx_lx_active_minus1[1] = uint8_t(active[1]);
    }
    bsReordering = bs;
    if (isP || isB) {
        if (SkipRefPicListModification(bs, h.num_ref_idx_lx_active_minus1[0]) != QV_STATUS_OK)
            return QV_ERROR_FAILED;
        if (isB && SkipRefPicListModification(bs, h.num_ref_idx_lx_active_minus1[1]) != QV_STATUS_OK)
            return QV_ERROR_FAILED;
    }
    // Only explicit weighting sends a table. For B slices that is idc 1; with idc 2 the weights
    // are derived, not transmitted, so nothing may be read.
    if ((pps.weighted_pred_flag && isP) || (pps.weighted_bipred_idc == 1 && isB)) {
        const uint32_t lumaDenom = GetUExpGolombCode(bs);
        // A limit of 7 keeps the default weight, 1 shifted by this value, at 128 or less.
        if (lumaDenom > 7)
            return QV_ERROR_FAILED;
        h.luma_log2_weight_denom = uint8_t(lumaDenom);
        if (sps.chroma_format_idc != H264_CHROMA_FORMAT_IDC_400) {
            const uint32_t chromaDenom = GetUExpGolombCode(bs);
            if (chromaDenom > 7)
                return QV_ERROR_FAILED;
            h.chroma_log2_weight_denom = uint8_t(chromaDenom);
        }
        if (ReadWeights(h, bs, sps, 0) != QV_STATUS_OK)
            return QV_ERROR_FAILED;
        if (isB && ReadWeights(h, bs, sps, 1) != QV_STATUS_OK)
            return QV_ERROR_FAILED;
        h.do_uni_dir_weighting = 1;
    }
    // Marking syntax exists only in reference pictures, and its form depends on whether the
    // picture is IDR.
    if (h.nal_ref_idc != 0) {
        if (h.IdrPicFlag) {
            h.no_output_of_prior_pics_flag = uint8_t(GetBits(bs, 1));
            h.long_term_reference_flag = uint8_t(GetBits(bs, 1));
        } else {
            h.adaptive_ref_pic_marking_mode_flag = uint8_t(GetBits(bs, 1));
            if (h.adaptive_ref_pic_marking_mode_flag) {
                // The copy stands on the first operation, behind the flag. It is meaningful only
                // when adaptive_ref_pic_marking_mode_flag is set.
                bsMarking = bs;
                // Every operation takes at least one bit, so the walk ends within the data and
                // its padding, where ue(v) reads 0.
                for (;;) {
                    const uint32_t op = GetUExpGolombCode(bs);
                    if (op == 0)
                        break;
                    // Operations 1, 2, 4 and 6 have one operand and 3 has two; 5 has none. The
                    // walk needs this to find the end of the list, where the header goes on.
                    if (op == 1 || op == 2 || op == 4 || op == 6) {
                        GetUExpGolombCode(bs);
                    } else if (op == 3) {
                        GetUExpGolombCode(bs);
                        GetUExpGolombCode(bs);
                    }
                    if (IsPastEnd(bs))
                        return QV_ERROR_FAILED;
                }
            }
        }
    }
    if (pps.entropy_coding_mode_flag && !IsISlice(h.slice_type)) {
        const uint32_t idc = GetUExpGolombCode(bs);
        if (idc > 2)
            return QV_ERROR_FAILED;
        h.cabac_init_idc = uint8_t(idc);
    }
    // The delta is kept in 64 bits because it is unbounded until the sum is tested. With
    // pic_init_qp_minus26 = 2 and a delta of 4, the slice QP is 26 + 2 + 4 = 32.
    const int64_t qpDelta = GetSExpGolombCode(bs);
    const int64_t sliceQp = 26 + int64_t(pps.pic_init_qp_minus26) + qpDelta;
    if (sliceQp < -QpBdOffsetY(sps) || sliceQp > 51)
        return QV_ERROR_FAILED;
    // Both the sum and the PPS value are bounded by now, so the delta fits int8_t.
    h.slice_qp_delta = int8_t(qpDelta);
    if (pps.deblocking_filter_control_present_flag) {
        const uint32_t idc = GetUExpGolombCode(bs);
        if (idc > 2)
            return QV_ERROR_FAILED;
        h.disable_deblocking_filter_idc = uint8_t(idc);
        // With idc 1 deblocking is off and no offsets are sent; they keep the value 0.
        if (idc != 1) {
            const int32_t alpha = GetSExpGolombCode(bs);
            const int32_t beta = GetSExpGolombCode(bs);
            if (alpha < -6 || alpha > 6 || beta < -6 || beta > 6)
                return QV_ERROR_FAILED;
            h.slice_alpha_c0_offset_div2 = int8_t(alpha);
            h.slice_beta_offset_div2 = int8_t(beta);
        }
    }
    if (pps.num_slice_groups_minus1 != 0)
        return QV_ERROR_UNSUPPORTED;
    return IsPastEnd(bs) ? QV_ERROR_FAILED : QV_STATUS_OK;
}

}  // namespace

// Finds the PPS id without any parameter set, which is what a caller needs before it can choose
// the sets for the full decode. bs is moved, so decoding the same slice needs a copy taken before.
// 0xFFFFFFFF reports failure.
uint32_t qvGetPicParamSetIndexOfSlice(H264_BIT_STREAM& bs) {
    try {
        SkipBits(bs, kStartCodeSize * 8 + 1 + 2);
        const uint32_t type = GetBits(bs, 5);
        // The extension flag and its 23 bits are skipped together, as both layouts have the same
        // length.
        if (type == NAL_CODED_SLICE_EXT)
            SkipBits(bs, 24);
        GetUExpGolombCode(bs);
        GetUExpGolombCode(bs);
        const uint32_t id = GetUExpGolombCode(bs);
        return IsPastEnd(bs) ? 0xFFFFFFFFu : id;
    } catch (int) {
        return 0xFFFFFFFFu;
    }
}

// bs must stand on the start code. On success it is left behind the last field read; after a
// failure h may be partly filled.
eQvStatus qvDecodeH264PartialSliceHeader(H264_PARTIAL_SLICE_HEADER& h, H264_BIT_STREAM& bs,
                                         const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps) {
    std::memset(&h, 0, sizeof(h));
    try {
        return DecodePartial(h, bs, sps, pps);
    } catch (int) {
        return QV_ERROR_FAILED;
    }
}

eQvStatus qvDecodeH264SliceHeader(H264_SLICE_HEADER& h, H264_BIT_STREAM& bs, H264_BIT_STREAM& bsReordering,
                                  H264_BIT_STREAM& bsMarking, const H264_SEQ_PARAM_SET& sps,
                                  const H264_PIC_PARAM_SET& pps) {
    std::memset(&h, 0, sizeof(h));
    // Gives bsMarking a defined value for slices without marking commands. bsReordering is set
    // only once DecodeFull gets past the reference counts, so after an early failure it is
    // unchanged.
    bsMarking = bs;
    try {
        return DecodeFull(h, bs, bsReordering, bsMarking, sps, pps);
    } catch (int) {
        return QV_ERROR_FAILED;
    }
}

}  // namespace QuovantSoftware

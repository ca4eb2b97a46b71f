// The records and enumerations every part of the H.264 decoder shares: bit readers, parameter
// sets, slice headers, slice contexts, reference sets and the per-macroblock record. Their field
// order and sizes are frozen by the static_asserts below: row decoders, kernels and the
// frame-information export address them by offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv_basic/qv_basic_types.h"

// Fixes the memory layout of the plain records that the H.264 decoder fills from the stream and
// then works from. Parameter sets and slice headers hold parsed syntax, the contexts add a
// position in the picture and a bit reader or plane pointers, and H264_MB_INFO keeps the result
// for one macroblock. Larger records derive from smaller ones, so a function that needs only the
// common part can take the base. None of the records has a constructor or default values, so
// whoever creates one has to initialise it before a field is read.
class CH264Slice;
class CH264Picture;

// Records that extend another by inheritance are not standard-layout; GCC and Clang lay them out
// base first all the same, which the offset checks below pin down.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// ---------------------------------------------------------------------------------------------
// Bit readers
// ---------------------------------------------------------------------------------------------

// Plain reader: the unread bits are the low numBits bits of the cache, most significant first.
// The next unread bit lies at 8 * pbCur - numBits.
struct H264_BIT_STREAM {
    const uint8_t* pbSrcEnd;
    // Next byte to load, which runs ahead of the reading position. After InitializeBitStream and
    // GetBits(8) it has advanced 4 bytes while numBits is 24, so BitPosition gives 8 * 4 - 24 = 8.
    // It may move past pbSrcEnd, which is how IsPastEnd notices an overrun.
    const uint8_t* pbCur;
    union {
        // Bits above the low numBits are already consumed but not cleared, so readers mask after
        // shifting. RefillBits shifts the cache by 32 and loses nothing unread as long as requests
        // stay at 32 bits or fewer, because it then refills only with at most 31 bits left.
        uint64_t bits;
        uint32_t bitsPart[2];
    };
    // Ranges from 0 to 64. AlignBitStream relies on it to find the byte boundary: with 13 unread
    // bits it skips 13 & 7 = 5, then hands the remaining 8 back by moving pbCur one byte down.
    uint32_t numBits;
    uint32_t spare;
};
static_assert(sizeof(H264_BIT_STREAM) == 32);
static_assert(offsetof(H264_BIT_STREAM, pbCur) == 8);
static_assert(offsetof(H264_BIT_STREAM, bits) == 16);
static_assert(offsetof(H264_BIT_STREAM, numBits) == 24);

using cabac_t = uint64_t;
// A 9-bit offset shifted by 32 needs 41 bits, which is why cabac_t has to be a 64-bit type.
inline constexpr uint32_t CABAC_EXTRA_BITS = 32;
// Valid context indices are 0 to 459. The array ends at 48 + 460 = 508 and alignment rounds the
// record up to the asserted 512.
inline constexpr size_t CABAC_CONTEXT_NUMBER = 460;

// The arithmetic decoder: codIOffset holds the 9-bit offset shifted left by CABAC_EXTRA_BITS with
// numBits read-ahead bits below it; each context byte is pStateIdx * 2 + valMPS.
struct H264_BIT_STREAM_CABAC : H264_BIT_STREAM {
    cabac_t codIRange;
    cabac_t codIOffset;
    // State 10 with valMPS 1 is stored as 21. States end at 63, so a byte never exceeds 127.
    uint8_t context[CABAC_CONTEXT_NUMBER];
};
static_assert(offsetof(H264_BIT_STREAM_CABAC, codIRange) == 32);
static_assert(offsetof(H264_BIT_STREAM_CABAC, codIOffset) == 40);
static_assert(offsetof(H264_BIT_STREAM_CABAC, context) == 48);
static_assert(sizeof(H264_BIT_STREAM_CABAC) == 512);

// Bytes of padding behind every stored payload; the readers rely on them instead of testing the
// end of the data on each load.
inline constexpr size_t SOURCE_SAFE_GUARD = 1024;

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

enum eH264NALUnitType : uint32_t {
    // The values are the nal_unit_type codes of the standard, a five-bit field, so 31 is the
    // largest that can be read. Codes above 20 have no name here, but the fixed underlying type
    // can hold them, so a switch needs a default branch.
    NAL_UNIT_UNSPECIFIED = 0,
    NAL_CODED_SLICE_NON_IDR = 1,
    NAL_CODED_SLICE_PART_A = 2,
    NAL_CODED_SLICE_PART_B = 3,
    NAL_CODED_SLICE_PART_C = 4,
    NAL_CODED_SLICE_IDR = 5,
    NAL_SEI = 6,
    NAL_SEQ_PARAM_SET = 7,
    NAL_PIC_PARAM_SET = 8,
    NAL_ACCES_UNIT_DELIMITER = 9,
    NAL_END_OF_SEQ = 10,
    NAL_END_OF_STREAM = 11,
    NAL_FILLER_DATA = 12,
    NAL_SEQ_PARAM_SET_EXT = 13,
    NAL_PREFIX_UNIT = 14,
    NAL_SUBSET_SEQ_PARAM_SET = 15,
    NAL_UNIT_16 = 16,
    NAL_UNIT_17 = 17,
    NAL_UNIT_18 = 18,
    NAL_CODED_SLICE_AUX = 19,
    NAL_CODED_SLICE_EXT = 20,
};

enum eH264SliceType : uint32_t {
    P_SLICE = 0,
    B_SLICE = 1,
    I_SLICE = 2,
    SP_SLICE = 3,
    SI_SLICE = 4,
    // Codes 5 to 9 mean the same as 0 to 4 and add the promise that the whole picture uses that
    // type. Taking the value modulo 5 gives the basic type: 7 % 5 = 2, I_SLICE.
    P_SLICES_ONLY = 5,
    B_SLICES_ONLY = 6,
    I_SLICES_ONLY = 7,
    SP_SLICES_ONLY = 8,
    SI_SLICE_ONLY = 9,
};

enum eH264Profile : uint32_t {
    H264_CAVLC_444 = 44,
    H264_BASELINE = 66,
    H264_MAIN = 77,
    H264_EXTENDED = 88,
    H264_HIGH = 100,
    H264_HIGH_10 = 110,
    H264_HIGH_422 = 122,
    H264_HIGH_444 = 244,
};

enum eH264ChromaFormatIdc : uint8_t {
    // The one-byte underlying type keeps the field at a single byte inside H264_SEQ_PARAM_SET; a
    // wider one would shift the asserted offsets. qvFillH264VideoStreamInfo treats a value other
    // than 0, 1 or 2 as 4:4:4.
    H264_CHROMA_FORMAT_IDC_400 = 0,
    H264_CHROMA_FORMAT_IDC_420 = 1,
    H264_CHROMA_FORMAT_IDC_422 = 2,
    H264_CHROMA_FORMAT_IDC_444 = 3,
};

enum eH264PicStructure : int32_t {
    H264_UNKNOWN_STRUCTURE = -1,
    // From 0 to 3 the values work as a field mask: upper 1 | lower 2 = pair 3. This does not
    // extend to 4 and 5, since H264_PIC_SECOND_FIELD also has bit 0 set without meaning the upper
    // field.
    H264_PIC_FRAME = 0,
    H264_PIC_UPPER_FIELD = 1,
    H264_PIC_LOWER_FIELD = 2,
    H264_PIC_FIELD_PAIR = 3,
    H264_PIC_FIRST_FIELD = 4,
    H264_PIC_SECOND_FIELD = 5,
    H264_PIC_FRAME_MBAFF = 8,
};

enum eH264ReferenceType : uint32_t {
    // Short and long are separate bits, so ANY_TERM_REFERENCE works as a mask for both.
    // SHORT_TERM_REFERENCE_ABSENT is 4 + 1: a test of the short-term bit matches it too, and only
    // a comparison for equality tells it apart.
    UNUSED_FOR_REFERENCE = 0,
    SHORT_TERM_REFERENCE = 1,
    LONG_TERM_REFERENCE = 2,
    ANY_TERM_REFERENCE = 3,
    SHORT_TERM_REFERENCE_ABSENT = 5,
};

enum eH264RefPicMarkingOp : uint32_t {
    // The values are the memory management operation codes of the slice header, where 0 ends the
    // list. Operation 4 sets a new limit on long-term indices, so it drops the frames above that
    // limit and not necessarily every long-term one.
    REF_MARKING_FINISH = 0,
    REF_MARKING_SHORT_AS_UNUSED = 1,
    REF_MARKING_LONG_AS_UNUSED = 2,
    REF_MARKING_SHORT_AS_LONG = 3,
    REF_MARKING_DISCARD_LONGS = 4,
    REF_MARKING_ALL_AS_UNUSED = 5,
    REF_MARKING_CURR_AS_LONG = 6,
};

enum eH264MbType : uint32_t {
    // The values are built from bits: 1 marks intra, 256 inter and 512 the B types, while 2, 4 and
    // 8 describe the partitioning. I_PCM equals INTRA_MB because it has no partition bits, so it
    // must be recognised by equality; a mask test would match every intra type.
    I_PCM = 1,
    INTRA_MB = 1,
    I_16x16 = 3,
    I_8x8 = 5,
    I_4x4 = 9,
    // The union of I_8x8 and I_4x4: 5 | 9 = 13.
    I_NxN = 13,
    INTER_MB = 256,
    P_Skip = 256,
    P_16x16 = 258,
    P_16x8 = 260,
    P_8x16 = 264,
    P_8x8 = 268,
    // 256 + 14, so the bit that marks P_16x16 is set here as well, and B_Direct repeats the
    // pattern with 768 + 14. Testing bit 2 alone does not prove a 16x16 partition.
    P_8x8ref0 = 270,
    // Contains INTER_MB, so a nonzero result of a mask test is not enough: 258 & 768 is 256 for
    // P_16x16. Compare the masked value with 768, or test 512.
    INTER_MB_BWD = 768,
    B_Skip = 768,
    B_16x16 = 770,
    B_16x8 = 772,
    B_8x16 = 776,
    B_8x8 = 780,
    B_Direct = 782,
};

enum eH264DivBlockType : uint32_t {
    Div_16x16 = 0,
    Div_16x8 = 1,
    Div_8x16 = 2,
    Div_8x8 = 3,
    Div_8x4 = 4,
    Div_4x8 = 5,
    Div_4x4 = 6,
    // The number of shapes, for sizing tables, and not a shape itself.
    Div_Number = 7,
};

enum eH264PredType : uint8_t {
    // Shares 0 with PredDirect, so the stored byte cannot separate the two; the macroblock type
    // has to. Forward and backward are single bits, and PredBiDir is both together.
    PredIntra = 0,
    PredDirect = 0,
    PredForward = 1,
    PredBackward = 2,
    PredBiDir = 3,
};

enum eH264MbSkipType : int32_t {
    Mb_Unknown = -1,
    Mb_Regular = 0,
    Mb_Skip = 1,
    Mb_Direct = 2,
};

enum eH264Error : uint32_t {
    H264_NO_ERROR = 0,
    H264_ERROR_END_OF_SLICE = 1,
    H264_ERROR_EXCEPTION = 2,
};

// Scaling-list slots of the parameter sets.
enum : uint32_t {
    // Slot = 3 * inter + component, so Inter_Cb is 3 + 1 = 4.
    Qv_4x4_Intra_Y = 0,
    Qv_4x4_Intra_Cb = 1,
    Qv_4x4_Intra_Cr = 2,
    Qv_4x4_Inter_Y = 3,
    Qv_4x4_Inter_Cb = 4,
    Qv_4x4_Inter_Cr = 5,
};
enum : uint32_t {
    // The order differs from the 4x4 slots: slot = 2 * component + inter, so Inter_Cb is 2 + 1 =
    // 3. An index computed for one set must not be used for the other.
    Qv_8x8_Intra_Y = 0,
    Qv_8x8_Inter_Y = 1,
    Qv_8x8_Intra_Cb = 2,
    Qv_8x8_Inter_Cb = 3,
    Qv_8x8_Intra_Cr = 4,
    Qv_8x8_Inter_Cr = 5,
};

enum : uint32_t { SEI_PIC_TIMING = 1 };

// An id must be below 32 before it indexes an array of this size, because the byte that stores it
// can hold up to 255. For picture parameter sets the byte covers exactly the 256 ids.
inline constexpr size_t MAX_NUM_SEQ_PARAM_SETS = 32;
inline constexpr size_t MAX_NUM_PIC_PARAM_SETS = 256;

// ---------------------------------------------------------------------------------------------
// Parameter sets
// ---------------------------------------------------------------------------------------------

struct H264_HRD_PARAMETERS {
    // One less than the number of schedules in use. It must not exceed 31, the last index of the
    // three arrays below; entries after it carry no meaning.
    uint16_t cpb_cnt_minus1;
    uint8_t bit_rate_scale;
    uint8_t cpb_size_scale;
    // The rate in bits per second is (value + 1) << (6 + bit_rate_scale): 15624 with scale 0 gives
    // 15625 * 64 = 1000000.
    uint32_t bit_rate_value_minus1[32];
    uint32_t cpb_size_value_minus1[32];
    uint8_t cbr_flag[32];
    uint8_t initial_cpb_removal_delay_length_minus1;
    // Gives the width of a field in the picture timing SEI message, which cannot be parsed without
    // it: 23 means 24 bits. time_offset_length below is not reduced by one, so there 0 means that
    // the field is absent.
    uint8_t cpb_removal_delay_length_minus1;
    uint8_t dpb_output_delay_length_minus1;
    uint8_t time_offset_length;
};
static_assert(offsetof(H264_HRD_PARAMETERS, bit_rate_value_minus1) == 4);
static_assert(offsetof(H264_HRD_PARAMETERS, cbr_flag) == 260);
static_assert(sizeof(H264_HRD_PARAMETERS) == 296);

struct H264_VUI_PARAMETERS {
    uint8_t aspect_ratio_info_present_flag;
    uint8_t aspect_ratio_idc;
    // qvFillH264VideoStreamInfo uses this pair without looking at aspect_ratio_idc, so a ratio
    // chosen by a preset code must be written here too. 16:15 on a 720x576 picture gives
    // 11520:8640, reduced to 4:3. With 0:0 the result is 0:0.
    uint16_t sar_width;
    uint16_t sar_height;
    uint8_t overscan_info_present_flag;
    uint8_t overscan_appropriate_flag;
    uint8_t video_signal_type_present_flag;
    uint8_t video_format;
    uint8_t video_full_range_flag;
    uint8_t colour_description_present_flag;
    uint8_t colour_primaries;
    uint8_t transfer_characteristics;
    uint8_t matrix_coefficients;
    uint8_t chroma_loc_info_present_flag;
    uint8_t chroma_sample_loc_type_top_field;
    uint8_t chroma_sample_loc_type_bottom_field;
    uint8_t timing_info_present_flag;
    // A tick lasts one field, so the frame rate is time_scale / (2 * num_units_in_tick): 60000 and
    // 1001 give 60000 / 2002, about 29.97.
    uint32_t num_units_in_tick;
    uint32_t time_scale;
    uint8_t fixed_frame_rate_flag;
    uint8_t nal_hrd_parameters_present_flag;
    uint8_t vcl_hrd_parameters_present_flag;
    uint8_t low_delay_hrd_flag;
    H264_HRD_PARAMETERS hrdParam;
    uint8_t pic_struct_present_flag;
    uint8_t bitstream_restriction_flag;
    uint8_t motion_vectors_over_pic_boundaries_flag;
    uint8_t max_bytes_per_pic_denom;
    uint32_t max_bits_per_mb_denom;
    uint16_t log2_max_mv_length_horizontal;
    uint16_t log2_max_mv_length_vertical;
    // Sent only with bitstream_restriction_flag. Without that flag a 0 here is no promise that
    // pictures leave in decoding order.
    uint16_t num_reorder_frames;
    uint16_t max_dec_frame_buffering;
};
static_assert(offsetof(H264_VUI_PARAMETERS, num_units_in_tick) == 20);
static_assert(offsetof(H264_VUI_PARAMETERS, hrdParam) == 32);
static_assert(offsetof(H264_VUI_PARAMETERS, max_bits_per_mb_denom) == 332);
static_assert(sizeof(H264_VUI_PARAMETERS) == 344);

struct H264_SEQ_PARAM_SET {
    eH264Profile profile_idc;
    uint8_t constraint_set0_flag;
    uint8_t constraint_set1_flag;
    uint8_t constraint_set2_flag;
    uint8_t constraint_set3_flag;
    uint8_t level_idc;
    uint8_t seq_parameter_set_id;
    // Baseline, Main and Extended streams do not send this field, and the standard then infers
    // 4:2:0, which is 1. Clearing the record is therefore not enough: a leftover 0 would be
    // reported as 4:0:0.
    eH264ChromaFormatIdc chroma_format_idc;
    uint8_t separate_colour_plane_flag;
    uint8_t bit_depth_luma_minus8;
    uint8_t bit_depth_chroma_minus8;
    uint8_t qpprime_y_zero_transform_bypass_flag;
    uint8_t seq_scaling_matrix_present_flag;
    uint8_t seq_scaling_list_present_flag[8];
    // frame_num takes this value plus 4 bits and wraps: 0 means 4 bits, so 15 is followed by 0.
    uint8_t log2_max_frame_num_minus4;
    uint8_t pic_order_cnt_type;
    uint8_t log2_max_pic_order_cnt_lsb_minus4;
    uint8_t delta_pic_order_always_zero_flag;
    int32_t offset_for_non_ref_pic;
    int32_t offset_for_top_to_bottom_field;
    // Number of valid entries in offset_for_ref_frame. The standard limits it to 255, which the
    // 256 entries cover.
    uint32_t num_ref_frames_in_pic_order_cnt_cycle;
    uint32_t num_ref_frames;
    uint32_t gaps_in_frame_num_value_allowed_flag;
    uint32_t pic_width_in_mbs_minus1;
    // Counts macroblock rows when frame_mbs_only_flag is 1 and pairs of rows when it is 0. A
    // height of 1088 is thus 67 with the flag set, 16 * 68, and 33 without it, 16 * 34 * 2.
    uint32_t pic_height_in_map_units_minus1;
    // Must be exactly 0 or 1, because the picture height is computed with 2 - frame_mbs_only_flag.
    uint8_t frame_mbs_only_flag;
    uint8_t mb_adaptive_frame_field_flag;
    uint8_t direct_8x8_inference_flag;
    uint8_t frame_cropping_flag;
    // The four offsets count crop units, not samples. In progressive 4:2:0 a unit is 2 samples, so
    // a bottom offset of 4 cuts 1088 rows to 1080; in interlaced 4:2:0 a vertical unit is 4 rows.
    uint32_t frame_crop_left_offset;
    uint32_t frame_crop_right_offset;
    uint32_t frame_crop_top_offset;
    uint32_t frame_crop_bottom_offset;
    uint8_t vui_parameters_present_flag;
    H264_VUI_PARAMETERS vuiParam;
};
static_assert(offsetof(H264_SEQ_PARAM_SET, seq_scaling_list_present_flag) == 16);
static_assert(offsetof(H264_SEQ_PARAM_SET, offset_for_non_ref_pic) == 28);
static_assert(offsetof(H264_SEQ_PARAM_SET, frame_mbs_only_flag) == 56);
static_assert(offsetof(H264_SEQ_PARAM_SET, vui_parameters_present_flag) == 76);
static_assert(offsetof(H264_SEQ_PARAM_SET, vuiParam) == 80);
static_assert(sizeof(H264_SEQ_PARAM_SET) == 424);

struct H264_SEQ_PARAM_SET_EXT : H264_SEQ_PARAM_SET {
    int32_t offset_for_ref_frame[256];
    // The first index is a Qv_4x4_* slot, and the Qv_8x8_* slots index the next table.
    int16_t ScalingList4x4[6][16];
    int16_t ScalingList8x8[6][64];
};
static_assert(offsetof(H264_SEQ_PARAM_SET_EXT, offset_for_ref_frame) == 424);
static_assert(offsetof(H264_SEQ_PARAM_SET_EXT, ScalingList4x4) == 1448);
static_assert(sizeof(H264_SEQ_PARAM_SET_EXT) == 1448 + 192 + 768);

struct H264_PIC_PARAM_SET {
    uint8_t pic_parameter_set_id;
    uint8_t seq_parameter_set_id;
    uint8_t entropy_coding_mode_flag;
    uint8_t pic_order_present_flag;
    uint32_t num_slice_groups_minus1;
    uint8_t num_ref_idx_l0_active_minus1;
    uint8_t num_ref_idx_l1_active_minus1;
    uint8_t weighted_pred_flag;
    uint8_t weighted_bipred_idc;
    // Signed offset from 26, to which the slice adds its own: -3 with a slice_qp_delta of 5 starts
    // the slice at 26 - 3 + 5 = 28.
    int8_t pic_init_qp_minus26;
    int8_t pic_init_qs_minus26;
    // Entry 0 is for Cb and entry 1 for Cr. The second is optional in the stream and must repeat
    // the first when absent. For 8-bit video the offset is added to the luma QP, clipped to 0..51
    // and looked up in H264ChromaQPTable: 40 + 2 = 42 gives 37.
    int8_t chroma_qp_index_offset[2];
    uint8_t deblocking_filter_control_present_flag;
    uint8_t constrained_intra_pred_flag;
    uint8_t redundant_pic_cnt_present_flag;
    uint8_t transform_8x8_mode_flag;
    uint8_t pic_scaling_matrix_present_flag;
    uint8_t pic_scaling_list_present_flag[12];
};
static_assert(offsetof(H264_PIC_PARAM_SET, num_slice_groups_minus1) == 4);
static_assert(offsetof(H264_PIC_PARAM_SET, pic_init_qp_minus26) == 12);
static_assert(offsetof(H264_PIC_PARAM_SET, pic_scaling_list_present_flag) == 21);
static_assert(sizeof(H264_PIC_PARAM_SET) == 36);

struct H264_PIC_PARAM_SET_EXT : H264_PIC_PARAM_SET {
    int16_t ScalingList4x4[6][16];
    int16_t ScalingList8x8[6][64];
};
static_assert(offsetof(H264_PIC_PARAM_SET_EXT, ScalingList4x4) == 36);
static_assert(sizeof(H264_PIC_PARAM_SET_EXT) == 36 + 192 + 768);

// ---------------------------------------------------------------------------------------------
// SEI and NAL header extensions
// ---------------------------------------------------------------------------------------------

struct H264_SEI_PIC_TIMING {
    uint32_t cpb_removal_delay;
    uint32_t dpb_output_delay;
    uint8_t pic_struct;
};
static_assert(sizeof(H264_SEI_PIC_TIMING) == 12);

struct H264_NAL_UNIT_HEADER_SVC_EXTENSION {
    uint8_t idr_flag;
    uint8_t priority_id;
    uint8_t no_inter_layer_pred_flag;
    uint8_t dependency_id;
    uint8_t quality_id;
    uint8_t temporal_id;
    uint8_t use_ref_base_pic_flag;
    uint8_t discardable_flag;
    uint8_t output_flag;
};
static_assert(sizeof(H264_NAL_UNIT_HEADER_SVC_EXTENSION) == 9);

struct H264_NAL_UNIT_HEADER_MVC_EXTENSION {
    // The polarity is opposite to idr_flag in the SVC record: here 0 marks an IDR picture.
    uint8_t non_idr_flag;
    uint16_t priority_id;
    uint16_t view_id;
    uint8_t temporal_id;
    uint8_t anchor_pic_flag;
    uint8_t inter_view_flag;
};
static_assert(sizeof(H264_NAL_UNIT_HEADER_MVC_EXTENSION) == 10);

struct H264_NAL_UNIT_HEADER_EXTENSION {
    // Selects the valid union member: 1 for svc, 0 for mvc.
    uint8_t svc_extension_flag;
    union {
        H264_NAL_UNIT_HEADER_SVC_EXTENSION svc;
        H264_NAL_UNIT_HEADER_MVC_EXTENSION mvc;
    };
};
static_assert(sizeof(H264_NAL_UNIT_HEADER_EXTENSION) == 12);

// ---------------------------------------------------------------------------------------------
// Slice headers
// ---------------------------------------------------------------------------------------------

struct H264_PARTIAL_SLICE_HEADER {
    // This part of the header includes the fields the standard compares between consecutive slices
    // to find where a new picture starts.
    uint32_t IdrPicFlag;
    uint32_t nal_ref_idc;
    eH264NALUnitType nal_unit_type;
    H264_NAL_UNIT_HEADER_EXTENSION header_ext;
    // In an MBAFF frame this counts macroblock pairs, so 60 there means macroblock address 120.
    uint32_t first_mb_in_slice;
    eH264SliceType slice_type;
    uint16_t pic_parameter_set_id;
    uint16_t colour_plane_id;
    uint32_t frame_num;
    uint8_t field_pic_flag;
    uint8_t bottom_field_flag;
    uint16_t mbaff_pic_flag;
    uint32_t idr_pic_id;
    uint32_t pic_order_cnt_lsb;
    int32_t delta_pic_order_cnt_bottom;
    int32_t delta_pic_order_cnt[2];
};
static_assert(offsetof(H264_PARTIAL_SLICE_HEADER, header_ext) == 12);
static_assert(offsetof(H264_PARTIAL_SLICE_HEADER, first_mb_in_slice) == 24);
static_assert(offsetof(H264_PARTIAL_SLICE_HEADER, frame_num) == 36);
static_assert(sizeof(H264_PARTIAL_SLICE_HEADER) == 64);

struct H264_SLICE_HEADER : H264_PARTIAL_SLICE_HEADER {
    uint16_t redundant_pic_cnt;
    uint8_t direct_spatial_mv_pred_flag;
    uint8_t num_ref_idx_active_override_flag;
    uint8_t num_ref_idx_lx_active_minus1[2];
    uint8_t luma_log2_weight_denom;
    uint8_t chroma_log2_weight_denom;
    uint8_t luma_weight_lx_flag[2][32];
    int16_t luma_weight_lx[2][32];
    int16_t luma_offset_lx[2][32];
    uint8_t chroma_weight_lx_flag[2][32];
    int16_t chroma_weight_lx[2][2][32];
    int16_t chroma_offset_lx[2][2][32];
    uint32_t do_uni_dir_weighting;
    uint8_t no_output_of_prior_pics_flag;
    union {
        // The two flags share a byte because a slice carries only one of them: IDR slices the
        // first, other reference slices the second. Check IdrPicFlag before reading either.
        uint8_t long_term_reference_flag;
        uint8_t adaptive_ref_pic_marking_mode_flag;
    };
    uint8_t cabac_init_idc;
    int8_t slice_qp_delta;
    uint8_t sp_for_switch_flag;
    int8_t slice_qs_delta;
    uint8_t disable_deblocking_filter_idc;
    int8_t slice_alpha_c0_offset_div2;
    int8_t slice_beta_offset_div2;
    uint16_t slice_group_change_cycle;
};
static_assert(offsetof(H264_SLICE_HEADER, luma_weight_lx_flag) == 72);
static_assert(offsetof(H264_SLICE_HEADER, luma_weight_lx) == 136);
static_assert(offsetof(H264_SLICE_HEADER, chroma_weight_lx) == 456);
static_assert(offsetof(H264_SLICE_HEADER, do_uni_dir_weighting) == 968);
static_assert(sizeof(H264_SLICE_HEADER) == 984);

struct H264_SLICE_HEADER_INFO {
    uint32_t IdrPicFlag;
    uint32_t nal_ref_idc;
    uint32_t frame_num;
    uint8_t field_pic_flag;
    uint8_t bottom_field_flag;
    uint16_t mbaff_pic_flag;
    union {
        uint8_t long_term_reference_flag;
        uint8_t adaptive_ref_pic_marking_mode_flag;
    };
};
static_assert(sizeof(H264_SLICE_HEADER_INFO) == 20);

// ---------------------------------------------------------------------------------------------
// Per-macroblock record
// ---------------------------------------------------------------------------------------------

union H264_VECTOR {
    struct {
        int16_t x;
        int16_t y;
    };
    // Both components as one word, so vectors can be copied or compared in one operation.
    uint32_t scalar;
};
static_assert(sizeof(H264_VECTOR) == 4);

struct H264_MB_INFO {
    eH264MbType mb_type;
    eH264DivBlockType mbDivType;
    union {
        uint8_t blockDivType[4];
        // The same four bytes as blockDivType, for setting or comparing all four 8x8 blocks at
        // once.
        uint32_t blockDivTypes;
    };
    uint8_t isField;
    uint8_t chromaIntraPredMode;
    uint8_t transform_size_8x8_flag;
    uint8_t extra_bytes1[1];
    uint8_t predType[16];
    uint8_t lumaIntraPredModes[16];
    uint32_t lumaCBP;
    uint32_t chromaCBP[2];
    // Signed because luma QP goes below zero at bit depths above 8.
    int32_t QPy;
    uint8_t refIdx[2][16];
    uint8_t refNum[2][16];
    H264_VECTOR mv[2][16];
    H264_VECTOR mvd[2][16];
    eH264MbSkipType mb_skip_type;
    uint32_t coded_block_pattern;
    uint8_t blockDirectFlag[4];
    // Filler that places numCoeffs at 400, a multiple of 16.
    uint8_t extra_bytes0[4];
    uint8_t numCoeffs[48];
};
static_assert(offsetof(H264_MB_INFO, blockDivType) == 8);
static_assert(offsetof(H264_MB_INFO, isField) == 12);
static_assert(offsetof(H264_MB_INFO, predType) == 16);
static_assert(offsetof(H264_MB_INFO, lumaIntraPredModes) == 32);
static_assert(offsetof(H264_MB_INFO, lumaCBP) == 48);
static_assert(offsetof(H264_MB_INFO, QPy) == 60);
static_assert(offsetof(H264_MB_INFO, refIdx) == 64);
static_assert(offsetof(H264_MB_INFO, refNum) == 96);
static_assert(offsetof(H264_MB_INFO, mv) == 128);
static_assert(offsetof(H264_MB_INFO, mvd) == 256);
static_assert(offsetof(H264_MB_INFO, mb_skip_type) == 384);
static_assert(offsetof(H264_MB_INFO, blockDirectFlag) == 392);
static_assert(offsetof(H264_MB_INFO, numCoeffs) == 400);
static_assert(sizeof(H264_MB_INFO) == 448);

// ---------------------------------------------------------------------------------------------
// Reference set and slice contexts
// ---------------------------------------------------------------------------------------------

struct H264_REFERENCE_SET {
    CH264Picture* pRefs[2][32];
    // Runs parallel to pRefs, so the two must be reordered together.
    eH264ReferenceType refTypes[2][32];
    int16_t distScaleFactorsMV[32];
    int16_t distScaleFactorsIW[32][32];  // [list-1 index][list-0 index]
};
static_assert(offsetof(H264_REFERENCE_SET, refTypes) == 512);
static_assert(offsetof(H264_REFERENCE_SET, distScaleFactorsMV) == 768);
static_assert(offsetof(H264_REFERENCE_SET, distScaleFactorsIW) == 832);
static_assert(sizeof(H264_REFERENCE_SET) == 2880);

struct H264_BASE_CONTEXT {
    CH264Slice* pSlice;
    H264_MB_INFO* pMBInfo;
    ptrdiff_t mbInfoStride;
    uint32_t mbAddr;
    uint32_t mbFirst;
    uint32_t mbWidth;
    uint32_t mbUnit;
    uint32_t mbLast;
    uint32_t mbX;
    uint32_t mbY;
    uint32_t isSecondField;
};
static_assert(offsetof(H264_BASE_CONTEXT, mbAddr) == 24);
static_assert(sizeof(H264_BASE_CONTEXT) == 56);

struct H264_DECODING_CONTEXT : H264_BASE_CONTEXT {
    // Derives from H264_BIT_STREAM, so GetBits and the other plain readers accept it directly and
    // advance the same position.
    H264_BIT_STREAM_CABAC bitStream;
    uint32_t mb_skip_run;
    // Predictor for the next QP. In 8-bit video the sum wraps modulo 52: 50 with a delta of 5
    // gives 3.
    int32_t QPyPrev;
    int32_t prev_mb_qp_delta;
    eH264Error error;
};
static_assert(offsetof(H264_DECODING_CONTEXT, bitStream) == 56);
static_assert(offsetof(H264_DECODING_CONTEXT, mb_skip_run) == 568);
static_assert(sizeof(H264_DECODING_CONTEXT) == 584);

// Both aliases below name the same void instance, so overloads cannot tell reconstruction from
// deblocking. The offsets asserted for it hold for other sample types too, as object pointers have
// equal size on the supported platforms.
template <typename T>
struct H264_RECONSTRUCTING_CONTEXT_T : H264_BASE_CONTEXT {
    // Through the void instance a plane must be cast to its sample type before planeStride is
    // added: 1920 samples are 1920 bytes at 8 bits but 3840 in 16-bit storage.
    T* pPlanes[3];
    ptrdiff_t planeStride;  // in samples
};
using H264_RECONSTRUCTING_CONTEXT = H264_RECONSTRUCTING_CONTEXT_T<void>;
using H264_DEBLOCKING_CONTEXT = H264_RECONSTRUCTING_CONTEXT_T<void>;
static_assert(offsetof(H264_RECONSTRUCTING_CONTEXT, pPlanes) == 56);
static_assert(sizeof(H264_RECONSTRUCTING_CONTEXT) == 88);

#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------------
// Constant tables shared by every reader
// ---------------------------------------------------------------------------------------------

namespace QuovantSoftware {

// Entry n is 2^n - 1.
inline constexpr uint32_t BitMask[33] = {
    0x00000000u, 0x00000001u, 0x00000003u, 0x00000007u, 0x0000000Fu, 0x0000001Fu, 0x0000003Fu,
    0x0000007Fu, 0x000000FFu, 0x000001FFu, 0x000003FFu, 0x000007FFu, 0x00000FFFu, 0x00001FFFu,
    0x00003FFFu, 0x00007FFFu, 0x0000FFFFu, 0x0001FFFFu, 0x0003FFFFu, 0x0007FFFFu, 0x000FFFFFu,
    0x001FFFFFu, 0x003FFFFFu, 0x007FFFFFu, 0x00FFFFFFu, 0x01FFFFFFu, 0x03FFFFFFu, 0x07FFFFFFu,
    0x0FFFFFFFu, 0x1FFFFFFFu, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu,
};

// QPc as a function of qPi (0..51) for 8-bit chroma (ITU-T H.264 Table 8-15); values below 30
// map to themselves.
inline constexpr uint8_t H264ChromaQPTable[52] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29, 30, 31, 32, 32, 33,
    34, 34, 35, 35, 36, 36, 37, 37, 37, 38, 38, 38, 39, 39, 39, 39,
};

}  // namespace QuovantSoftware

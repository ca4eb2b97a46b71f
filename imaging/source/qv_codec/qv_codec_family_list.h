// The block-codec core at a glance: every family with its entry point,
// signature kind and processor rows in table order, and every entry point
// with the test it makes before passing a call on. The tables of the built
// families are held against this list by the tests.
#pragma once

#include "qv_cpu_features/qv_cpu_type.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace QuovantSoftware::codec {

// Kinds separate families by what their arguments mean, not only by their C++ types. The
// dct_blocks and idct_block entry points both take an int16_t pointer and a uint32_t, but the
// number is a count of blocks for the first and the number of levels in one block for the second.
// A caller that picks arguments by C++ type alone would mix the two up. Both families of an entry
// point chosen by alpha have the same kind, since one call must fit either.
enum class signature_kind : uint8_t {
    // Three families share quantize_record, because the 14-bit, 11-bit and on-value quantisers all
    // read one QV_QUANTIZE_PARAMETERS. The quantize_block form takes bare pointers for a single
    // block and writes its number of levels through pNumLevels, while quantize_value has no block
    // at all and returns its result. The matrix_mpeg2 form is the one here whose input matrix may
    // be null.
    block_activity, quantize_record, quantize_block, quantize_value, inverse_quantize_record, matrix_mpeg2,
    // The forward kinds differ in what they need beside the blocks: dct_blocks_depth adds
    // bitDepthMinus8, so 8-bit samples pass 0 and 10-bit samples pass 2, and dct_block_pair has
    // separate destination and source pointers that may be equal. Three inverse transforms take a
    // QV_IDCT_MCU through idct_record; the two idct_block ones take one block and its number of
    // levels.
    dct_blocks, dct_blocks_depth, dct_block_pair, idct_record, idct_block,
    // The KSXD and JPEG coders handle a block in one call, with a luma and a chroma family for
    // each direction. The MPEG-2 coders split the block instead: the DC value has its own luma and
    // chroma families, while the AC values have one family for each direction. Code that walks the
    // list must therefore not expect a luma and chroma pair for every coding kind.
    decode_block, encode_block, copy_stream, decode_dc_mpeg2, decode_ac_mpeg2, encode_dc_mpeg2, encode_ac_mpeg2,
    // These two kinds cover 90 of the 122 families, 40 loads and 50 saves. The entry points that
    // test width, height or alpha are all of these kinds.
    load_mcu, save_mcu,
};

// Which family of a two-family entry point a family serves.
enum class alpha_role : uint8_t { none, alpha_given, no_alpha };

// One row describes one family, not one entry point. An entry point that chooses by alpha has two
// rows with the same entryPoint and kind, one marked alpha_given and the other no_alpha; a row
// marked none is the sole family of its entry point. Lookups by entryPoint must allow for two
// hits. The strings are views of literals, which live as long as the program, so copies of a row
// stay valid.
struct family_entry {
    // Unique in the list, so it can serve as the key of a row.
    std::string_view family;
    // Stored rather than derived, because the two spellings do not map onto each other by rule:
    // qv_decode_luma_block_jpeg_16s serves qvDecodeVLCLumaBlock_JPEG_16s, and the bgrx, bgr0 and
    // 0yuv families serve entry points spelled with BGRA or AYUV. It has to match a name in
    // kEntryPoints exactly, including case.
    std::string_view entryPoint;
    signature_kind kind;
    // Set to something other than none only where two families share the entry point. A family
    // such as qv_load_422_mcu_from_bgrx_dv_8u serves a BGRA entry point alone and so stays none,
    // as no choice by pbAlpha is made there.
    alpha_role alpha;
    // The tag at index i belongs to table row i + 1, because row 0 is the reference and has no
    // tag. For {"sse2", "avx"} row 1 is sse2, row 2 is avx and the last two tags are empty views,
    // filled in by aggregate initialisation. A reader can stop at the first empty tag, so a list
    // must have no gaps. Two families use all four places; a fifth tag would not compile until the
    // array grows.
    std::array<std::string_view, 4> tags; // rows 1 and up; empty past the last
};

// Records the test an entry point makes before the family pointer is used. The MCU tests
// correspond to the templates in qv_codec_dispatch.h, but the two enums are not one to one: route
// has no value for plain or partial_byte_only, and the combination of alpha and width is
// route_mcu_alpha with route::width16. A change of the rule given to a template needs the matching
// change in kEntryPoints.
enum class entry_routing : uint8_t {
    // No property of the call is looked at, so an MCU of any width reaches the selected processor
    // row. All the DV loads and saves are of this sort, as are the Y16 ones for MJPG and MPEG2, so
    // their processor rows must themselves cope with whatever width the callers pass.
    plain,               // straight to the family pointer
    // The test is for exactly 16, not for at least 16 or a multiple of it: widths 8 and 32 both go
    // to table[0]. Height plays no part, so an MCU 16 wide and 7 high still takes the family
    // pointer.
    width16,             // width 16: family, else its reference
    // Used by the five 4:2:0 MJPG saves. An MCU of 16 by 8 passes, while 16 by 7 goes to the
    // reference because 7 & 1 is 1. The 4:2:0 XYZY load and save for MPEG2 do not belong here;
    // they test the width alone.
    width16_even_height, // width 16 and even height: family, else its reference
    // The alpha choice comes first and also decides whose reference is used. With
    // qvLoad422MCUFromBGRAImage_MJPG, a non-null pbAlpha and width 8 lead to row 0 of the bgra
    // family, while a null pbAlpha and width 16 lead to the pointer of the bgrx family. Falling
    // back to the other family's reference would treat the alpha plane wrongly.
    alpha_then_width16,  // pbAlpha picks the family, then width 16 as above
    // The two Y16A entry points for MJPG use this. In route_mcu the flag rows then stays true
    // whatever the width or height, so the reference runs only if the family itself picked it, and
    // the processor rows get every MCU size.
    alpha_only,          // pbAlpha picks the family, which is always dispatched
    // Held by qvCopyBitStream_JPEG alone. It depends on the state of the bit stream and not on an
    // MCU record, so route_mcu cannot express it. A test that wants to exercise the mmp or sse3s
    // row through the entry point has to start the copy inside a byte.
    partial_byte_only,   // dispatched only when the first byte is partly filled
};

// One row for each public function, however many families stand behind it. The families are found
// by comparing name with family_entry::entryPoint; the two alpha routings have exactly two such
// families and the other routings exactly one.
struct entry_point_entry {
    std::string_view name;
    // Has to agree with the alpha roles in kFamilies: alpha_then_width16 and alpha_only need one
    // family marked alpha_given and one marked no_alpha, and every other routing needs a family
    // marked none.
    entry_routing routing;
};

// Tag -> the eCpuType mask its rows require.
constexpr uint32_t tag_mask(std::string_view tag)
{
    // The comparisons match the whole tag and its case, so "avx" does not catch "avx2" and the
    // order of the tests has no effect on the result. This tag occurs once in the list, as row 1
    // of qv_copy_bit_stream_jpeg.
    if (tag == "mmp") return eCpu_mmp;
    // The usual first processor row: every family that has tags begins with it, except
    // qv_copy_bit_stream_jpeg, which begins with mmp, and qv_load_420_mcu_from_xyzy_mpeg2_8u,
    // which begins with sse3s. Code must therefore not take row 1 to be sse2.
    if (tag == "sse2") return eCpu_sse2;
    if (tag == "sse3s") return eCpu_sse3s;
    // Found only in the DV loads from Y16, for 4:1:1, its edge form and 4:2:0, where it stands in
    // the place that sse3s has in the neighbouring loads.
    if (tag == "sse41") return eCpu_sse41;
    // Used only by transform families. The avx and avx2 tags are separate rows with separate
    // masks, and a family may have the one without the other: qv_do_8x8_dct_16s stops at avx,
    // while the quantisers go from sse3s to avx2.
    if (tag == "avx") return eCpu_avx;
    if (tag == "avx2") return eCpu_avx2;
    // The two AVX-512 tags have masks of their own and no family lists both. This one serves a
    // forward transform and the UYVY load for MPEG2; avx512vbmi2 serves the JPEG block encoders
    // and the MPEG-2 AC encoder.
    if (tag == "avx512bwvl") return eCpu_avx512bwvl;
    if (tag == "avx512vbmi2") return eCpu_avx512vbmi2;
    // Needed only by the two JPEG block decoders, where it follows sse2 directly.
    if (tag == "bmi") return eCpu_bmi;
    // An unknown tag, and also the empty one that fills unused places, yields all 32 bits instead
    // of 0. Zero would read as a row that requires nothing, whereas a full mask demands every bit.
    // A new tag therefore needs a line above before its rows can be compared with a built table. A
    // loop over tags should stop at the empty one and not treat this result as the mask of a row.
    return 0xFFFFFFFF;
}

// The list is a second statement of what the family tables contain, so adding, removing or
// reordering a processor row means editing the tags here as well. Five families have an empty tag
// list and so only their reference, among them qv_do_8x8_idct_scaled15_16s and
// qv_save_420_mcu_to_xyzy_mpeg2_8u; for that save both outcomes of the width test end in the same
// function. Being inline, the array is one object shared by all units that include the header,
// unlike the internal-linkage tables of the block constants.
inline constexpr family_entry kFamilies[] = {
    {"qv_get_sum_of_abs_8x8_16s", "qvGetSumOfAbs8x8_16s", signature_kind::block_activity, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_quantize_blocks_14bits_16s", "qvQuantizeBlocks14Bits_16s", signature_kind::quantize_record, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_quantize_blocks_11bits_and_descale_16s", "qvQuantizeBlocks11BitsAndDescale_16s", signature_kind::quantize_record, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_quantize_block_11bits_and_descale_16s", "qvQuantizeBlock11BitsAndDescale_16s", signature_kind::quantize_block, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_quantize_blocks_on_value_16s", "qvQuantizeBlocksOnValue_16s", signature_kind::quantize_record, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_quantize_on_value_16s", "qvQuantizeOnValue_16s", signature_kind::quantize_value, alpha_role::none, {}},
    {"qv_inverse_quantize_blocks_16s", "qvInverseQuantizeBlocks_16s", signature_kind::inverse_quantize_record, alpha_role::none, {"sse2"}},
    {"qv_prepare_inverse_quantizing_matrix_mpeg2_16s", "qvPrepareInverseQuantizingMatrix_MPEG2_16s", signature_kind::matrix_mpeg2, alpha_role::none, {"sse2"}},
    {"qv_do_8x8_dct_16s", "qvDo8x8DCT_16s", signature_kind::dct_blocks, alpha_role::none, {"sse2", "avx"}},
    {"qv_do_8x8_dct_scale_16s", "qvDo8x8DCTScale_16s", signature_kind::dct_blocks, alpha_role::none, {"sse2", "avx", "avx2", "avx512bwvl"}},
    {"qv_do_8x8_dct_scale15_16s", "qvDo8x8DCTScale15_16s", signature_kind::dct_blocks_depth, alpha_role::none, {"sse2"}},
    {"qv_do_2x4x8_dct_scale_dv_16s", "qvDo2x4x8DCTScale_DV_16s", signature_kind::dct_block_pair, alpha_role::none, {"sse2", "avx"}},
    {"qv_do_8x8_idct_16s", "qvDo8x8IDCT_16s", signature_kind::idct_record, alpha_role::none, {"sse2", "avx", "avx2"}},
    {"qv_do_8x8_idct_scaled_4_bits_16s", "qvDo8x8IDCTScaled4Bits_16s", signature_kind::idct_record, alpha_role::none, {"sse2", "avx", "avx2"}},
    {"qv_do_8x8_idct_scaled15_16s", "qvDo8x8IDCTScaled15_16s", signature_kind::idct_record, alpha_role::none, {}},
    {"qv_do_8x8_idct_block_16s", "qvDo8x8IDCTBlock_16s", signature_kind::idct_block, alpha_role::none, {"sse2", "avx"}},
    {"qv_do_2x4x8_idct_block_dv_16s", "qvDo2x4x8IDCTBlock_DV_16s", signature_kind::idct_block, alpha_role::none, {"sse2", "avx"}},
    {"qv_decode_luma_block_ksxd_16s", "qvDecodeVLCLumaBlock_KSXD_16s", signature_kind::decode_block, alpha_role::none, {"sse2"}},
    {"qv_decode_chroma_block_ksxd_16s", "qvDecodeVLCChromaBlock_KSXD_16s", signature_kind::decode_block, alpha_role::none, {"sse2"}},
    {"qv_decode_luma_block_jpeg_16s", "qvDecodeVLCLumaBlock_JPEG_16s", signature_kind::decode_block, alpha_role::none, {"sse2", "bmi"}},
    {"qv_decode_chroma_block_jpeg_16s", "qvDecodeVLCChromaBlock_JPEG_16s", signature_kind::decode_block, alpha_role::none, {"sse2", "bmi"}},
    {"qv_encode_luma_block_ksxd_16s", "qvEncodeVLCLumaBlock_KSXD_16s", signature_kind::encode_block, alpha_role::none, {"sse2"}},
    {"qv_encode_chroma_block_ksxd_16s", "qvEncodeVLCChromaBlock_KSXD_16s", signature_kind::encode_block, alpha_role::none, {"sse2"}},
    {"qv_encode_vlc_luma_block_jpeg_16s", "qvEncodeVLCLumaBlock_JPEG_16s", signature_kind::encode_block, alpha_role::none, {"sse2", "sse3s", "avx512vbmi2"}},
    {"qv_encode_vlc_chroma_block_jpeg_16s", "qvEncodeVLCChromaBlock_JPEG_16s", signature_kind::encode_block, alpha_role::none, {"sse2", "sse3s", "avx512vbmi2"}},
    {"qv_copy_bit_stream_jpeg", "qvCopyBitStream_JPEG", signature_kind::copy_stream, alpha_role::none, {"mmp", "sse3s"}},
    {"qv_decode_vlc_luma_dc_value_mpeg2_16s", "qvDecodeVLCLumaDCValue_MPEG2_16s", signature_kind::decode_dc_mpeg2, alpha_role::none, {}},
    {"qv_decode_vlc_chroma_dc_value_mpeg2_16s", "qvDecodeVLCChromaDCValue_MPEG2_16s", signature_kind::decode_dc_mpeg2, alpha_role::none, {}},
    {"qv_decode_vlc_block_ac_values_table1_mpeg2_16s", "qvDecodeVLCBlockACValuesTable1_MPEG2_16s", signature_kind::decode_ac_mpeg2, alpha_role::none, {"sse2"}},
    {"qv_encode_vlc_luma_dc_value_mpeg2_16s", "qvEncodeVLCLumaDCValue_MPEG2_16s", signature_kind::encode_dc_mpeg2, alpha_role::none, {"sse2"}},
    {"qv_encode_vlc_chroma_dc_value_mpeg2_16s", "qvEncodeVLCChromaDCValue_MPEG2_16s", signature_kind::encode_dc_mpeg2, alpha_role::none, {"sse2"}},
    {"qv_encode_vlc_block_ac_values_table1_mpeg2_16s", "qvEncodeVLCBlockACValuesTable1_MPEG2_16s", signature_kind::encode_ac_mpeg2, alpha_role::none, {"sse2", "avx512vbmi2"}},
    {"qv_load_411_mcu_from_bgr_dv_8u", "qvLoad411MCUFromBGRImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_bgr_edge_dv_8u", "qvLoad411MCUFromBGRImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_bgrx_dv_8u", "qvLoad411MCUFromBGRAImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_bgrx_edge_dv_8u", "qvLoad411MCUFromBGRAImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_uyvy_dv_8u", "qvLoad411MCUFromUYVYImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_uyvy_edge_dv_8u", "qvLoad411MCUFromUYVYImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_y16_dv_8u", "qvLoad411MCUFromY16Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse41"}},
    {"qv_load_411_mcu_from_y16_edge_dv_8u", "qvLoad411MCUFromY16ImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse41"}},
    {"qv_load_411_mcu_from_yuy2_dv_8u", "qvLoad411MCUFromYUY2Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_yuy2_edge_dv_8u", "qvLoad411MCUFromYUY2ImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_yvyu_dv_8u", "qvLoad411MCUFromYVYUImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_411_mcu_from_yvyu_edge_dv_8u", "qvLoad411MCUFromYVYUImageEdge_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_420_mcu_from_bgr_dv_8u", "qvLoad420MCUFromBGRImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_420_mcu_from_bgrx_dv_8u", "qvLoad420MCUFromBGRAImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_420_mcu_from_uyvy_dv_8u", "qvLoad420MCUFromUYVYImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_load_420_mcu_from_y16_dv_8u", "qvLoad420MCUFromY16Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse41"}},
    {"qv_load_420_mcu_from_yuy2_dv_8u", "qvLoad420MCUFromYUY2Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_load_420_mcu_from_yvyu_dv_8u", "qvLoad420MCUFromYVYUImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_load_422_mcu_from_bgr_dv_8u", "qvLoad422MCUFromBGRImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_bgrx_dv_8u", "qvLoad422MCUFromBGRAImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_uyvy_dv_8u", "qvLoad422MCUFromUYVYImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_y16_dv_8u", "qvLoad422MCUFromY16Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_load_422_mcu_from_yuy2_dv_8u", "qvLoad422MCUFromYUY2Image_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_yvyu_dv_8u", "qvLoad422MCUFromYVYUImage_DV", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_bgr_mjpg_8u", "qvLoad422MCUFromBGRImage_MJPG", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_bgra_mjpg_8u", "qvLoad422MCUFromBGRAImage_MJPG", signature_kind::load_mcu, alpha_role::alpha_given, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_bgrx_mjpg_8u", "qvLoad422MCUFromBGRAImage_MJPG", signature_kind::load_mcu, alpha_role::no_alpha, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_uyvy_mjpg_8u", "qvLoad422MCUFromUYVYImage_MJPG", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_load_422_mcu_from_yuy2_mjpg_8u", "qvLoad422MCUFromYUY2Image_MJPG", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_load_422_mcu_from_yvyu_mjpg_8u", "qvLoad422MCUFromYVYUImage_MJPG", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_load_422_mcu_from_y16_mjpg_8u", "qvLoad422MCUFromY16Image_MJPG", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_load_422_mcu_from_y16a_mjpg_8u", "qvLoad422MCUFromY16AImage_MJPG", signature_kind::load_mcu, alpha_role::alpha_given, {"sse2"}},
    {"qv_load_422_mcu_from_y16x_mjpg_8u", "qvLoad422MCUFromY16AImage_MJPG", signature_kind::load_mcu, alpha_role::no_alpha, {"sse2"}},
    {"qv_load_420_mcu_from_xyzy_mpeg2_8u", "qvLoad420MCUFromXYZYImage_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse3s", "avx2"}},
    {"qv_load_422_mcu_from_bgr_mpeg2_8u", "qvLoad422MCUFromBGRImage_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_bgrx_mpeg2_8u", "qvLoad422MCUFromBGRAImage_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_uyvy_mpeg2_8u", "qvLoad422MCUFromUYVYImage_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s", "avx2", "avx512bwvl"}},
    {"qv_load_422_mcu_from_yuy2_mpeg2_8u", "qvLoad422MCUFromYUY2Image_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_yvyu_mpeg2_8u", "qvLoad422MCUFromYVYUImage_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_load_422_mcu_from_y16_mpeg2_8u", "qvLoad422MCUFromY16Image_MPEG2", signature_kind::load_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_411_mcu_to_bgr_dv_8u", "qvSave411MCUToBGRImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_bgr_edge_dv_8u", "qvSave411MCUToBGRImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_bgr0_dv_8u", "qvSave411MCUToBGRAImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_411_mcu_to_bgr0_edge_dv_8u", "qvSave411MCUToBGRAImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_411_mcu_to_uyvy_dv_8u", "qvSave411MCUToUYVYImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_uyvy_edge_dv_8u", "qvSave411MCUToUYVYImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_yuy2_dv_8u", "qvSave411MCUToYUY2Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_yuy2_edge_dv_8u", "qvSave411MCUToYUY2ImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_yvyu_dv_8u", "qvSave411MCUToYVYUImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_yvyu_edge_dv_8u", "qvSave411MCUToYVYUImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_y16_dv_8u", "qvSave411MCUToY16Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_y16_edge_dv_8u", "qvSave411MCUToY16ImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_411_mcu_to_y41p_dv_8u", "qvSave411MCUToY41PImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_411_mcu_to_y41p_edge_dv_8u", "qvSave411MCUToY41PImageEdge_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_bgr_dv_8u", "qvSave420MCUToBGRImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_420_mcu_to_bgr0_dv_8u", "qvSave420MCUToBGRAImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_uyvy_dv_8u", "qvSave420MCUToUYVYImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_yuy2_dv_8u", "qvSave420MCUToYUY2Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_yvyu_dv_8u", "qvSave420MCUToYVYUImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_y16_dv_8u", "qvSave420MCUToY16Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_dv12_dv_8u", "qvSave420MCUToDV12Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_bgr_mjpg_8u", "qvSave420MCUToBGRImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_420_mcu_to_bgr0_mjpg_8u", "qvSave420MCUToBGRAImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_uyvy_mjpg_8u", "qvSave420MCUToUYVYImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_yuy2_mjpg_8u", "qvSave420MCUToYUY2Image_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_yvyu_mjpg_8u", "qvSave420MCUToYVYUImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_bgr_mjpg_8u", "qvSave422MCUToBGRImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s", "avx2"}},
    {"qv_save_422_mcu_to_bgra_mjpg_8u", "qvSave422MCUToBGRAImage_MJPG", signature_kind::save_mcu, alpha_role::alpha_given, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_bgr0_mjpg_8u", "qvSave422MCUToBGRAImage_MJPG", signature_kind::save_mcu, alpha_role::no_alpha, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_ayuv_mjpg_8u", "qvSave422MCUToAYUVImage_MJPG", signature_kind::save_mcu, alpha_role::alpha_given, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_0yuv_mjpg_8u", "qvSave422MCUToAYUVImage_MJPG", signature_kind::save_mcu, alpha_role::no_alpha, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_uyvy_mjpg_8u", "qvSave422MCUToUYVYImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_yuy2_mjpg_8u", "qvSave422MCUToYUY2Image_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_yvyu_mjpg_8u", "qvSave422MCUToYVYUImage_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2", "avx2"}},
    {"qv_save_422_mcu_to_y16_mjpg_8u", "qvSave422MCUToY16Image_MJPG", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_y16a_mjpg_8u", "qvSave422MCUToY16AImage_MJPG", signature_kind::save_mcu, alpha_role::alpha_given, {"sse2"}},
    {"qv_save_422_mcu_to_y160_mjpg_8u", "qvSave422MCUToY16AImage_MJPG", signature_kind::save_mcu, alpha_role::no_alpha, {"sse2"}},
    {"qv_save_422_mcu_to_bgr_dv_8u", "qvSave422MCUToBGRImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_422_mcu_to_bgr0_dv_8u", "qvSave422MCUToBGRAImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_uyvy_dv_8u", "qvSave422MCUToUYVYImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_yuy2_dv_8u", "qvSave422MCUToYUY2Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_yvyu_dv_8u", "qvSave422MCUToYVYUImage_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_y16_dv_8u", "qvSave422MCUToY16Image_DV", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_420_mcu_to_xyzy_mpeg2_8u", "qvSave420MCUToXYZYImage_MPEG2", signature_kind::save_mcu, alpha_role::none, {}},
    {"qv_save_422_mcu_to_bgr_mpeg2_8u", "qvSave422MCUToBGRImage_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2", "sse3s"}},
    {"qv_save_422_mcu_to_bgr0_mpeg2_8u", "qvSave422MCUToBGRAImage_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_uyvy_mpeg2_8u", "qvSave422MCUToUYVYImage_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_yuy2_mpeg2_8u", "qvSave422MCUToYUY2Image_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_yvyu_mpeg2_8u", "qvSave422MCUToYVYUImage_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
    {"qv_save_422_mcu_to_y16_mpeg2_8u", "qvSave422MCUToY16Image_MPEG2", signature_kind::save_mcu, alpha_role::none, {"sse2"}},
};

// Names follow the order in which they first appear as entryPoint in kFamilies, with an alpha pair
// taking one place, which makes the two lists easy to compare by eye. The routing cannot be
// guessed from the pixel format: the BGRA load tests alpha and width for MJPG, only width for
// MPEG2 and nothing for DV. A new entry point needs its line here and at least one family above.
inline constexpr entry_point_entry kEntryPoints[] = {
    {"qvGetSumOfAbs8x8_16s", entry_routing::plain},
    {"qvQuantizeBlocks14Bits_16s", entry_routing::plain},
    {"qvQuantizeBlocks11BitsAndDescale_16s", entry_routing::plain},
    {"qvQuantizeBlock11BitsAndDescale_16s", entry_routing::plain},
    {"qvQuantizeBlocksOnValue_16s", entry_routing::plain},
    {"qvQuantizeOnValue_16s", entry_routing::plain},
    {"qvInverseQuantizeBlocks_16s", entry_routing::plain},
    {"qvPrepareInverseQuantizingMatrix_MPEG2_16s", entry_routing::plain},
    {"qvDo8x8DCT_16s", entry_routing::plain},
    {"qvDo8x8DCTScale_16s", entry_routing::plain},
    {"qvDo8x8DCTScale15_16s", entry_routing::plain},
    {"qvDo2x4x8DCTScale_DV_16s", entry_routing::plain},
    {"qvDo8x8IDCT_16s", entry_routing::plain},
    {"qvDo8x8IDCTScaled4Bits_16s", entry_routing::plain},
    {"qvDo8x8IDCTScaled15_16s", entry_routing::plain},
    {"qvDo8x8IDCTBlock_16s", entry_routing::plain},
    {"qvDo2x4x8IDCTBlock_DV_16s", entry_routing::plain},
    {"qvDecodeVLCLumaBlock_KSXD_16s", entry_routing::plain},
    {"qvDecodeVLCChromaBlock_KSXD_16s", entry_routing::plain},
    {"qvDecodeVLCLumaBlock_JPEG_16s", entry_routing::plain},
    {"qvDecodeVLCChromaBlock_JPEG_16s", entry_routing::plain},
    {"qvEncodeVLCLumaBlock_KSXD_16s", entry_routing::plain},
    {"qvEncodeVLCChromaBlock_KSXD_16s", entry_routing::plain},
    {"qvEncodeVLCLumaBlock_JPEG_16s", entry_routing::plain},
    {"qvEncodeVLCChromaBlock_JPEG_16s", entry_routing::plain},
    {"qvCopyBitStream_JPEG", entry_routing::partial_byte_only},
    {"qvDecodeVLCLumaDCValue_MPEG2_16s", entry_routing::plain},
    {"qvDecodeVLCChromaDCValue_MPEG2_16s", entry_routing::plain},
    {"qvDecodeVLCBlockACValuesTable1_MPEG2_16s", entry_routing::plain},
    {"qvEncodeVLCLumaDCValue_MPEG2_16s", entry_routing::plain},
    {"qvEncodeVLCChromaDCValue_MPEG2_16s", entry_routing::plain},
    {"qvEncodeVLCBlockACValuesTable1_MPEG2_16s", entry_routing::plain},
    {"qvLoad411MCUFromBGRImage_DV", entry_routing::plain},
    {"qvLoad411MCUFromBGRImageEdge_DV", entry_routing::plain},
    {"qvLoad411MCUFromBGRAImage_DV", entry_routing::plain},
    {"qvLoad411MCUFromBGRAImageEdge_DV", entry_routing::plain},
    {"qvLoad411MCUFromUYVYImage_DV", entry_routing::plain},
    {"qvLoad411MCUFromUYVYImageEdge_DV", entry_routing::plain},
    {"qvLoad411MCUFromY16Image_DV", entry_routing::plain},
    {"qvLoad411MCUFromY16ImageEdge_DV", entry_routing::plain},
    {"qvLoad411MCUFromYUY2Image_DV", entry_routing::plain},
    {"qvLoad411MCUFromYUY2ImageEdge_DV", entry_routing::plain},
    {"qvLoad411MCUFromYVYUImage_DV", entry_routing::plain},
    {"qvLoad411MCUFromYVYUImageEdge_DV", entry_routing::plain},
    {"qvLoad420MCUFromBGRImage_DV", entry_routing::plain},
    {"qvLoad420MCUFromBGRAImage_DV", entry_routing::plain},
    {"qvLoad420MCUFromUYVYImage_DV", entry_routing::plain},
    {"qvLoad420MCUFromY16Image_DV", entry_routing::plain},
    {"qvLoad420MCUFromYUY2Image_DV", entry_routing::plain},
    {"qvLoad420MCUFromYVYUImage_DV", entry_routing::plain},
    {"qvLoad422MCUFromBGRImage_DV", entry_routing::plain},
    {"qvLoad422MCUFromBGRAImage_DV", entry_routing::plain},
    {"qvLoad422MCUFromUYVYImage_DV", entry_routing::plain},
    {"qvLoad422MCUFromY16Image_DV", entry_routing::plain},
    {"qvLoad422MCUFromYUY2Image_DV", entry_routing::plain},
    {"qvLoad422MCUFromYVYUImage_DV", entry_routing::plain},
    {"qvLoad422MCUFromBGRImage_MJPG", entry_routing::width16},
    {"qvLoad422MCUFromBGRAImage_MJPG", entry_routing::alpha_then_width16},
    {"qvLoad422MCUFromUYVYImage_MJPG", entry_routing::width16},
    {"qvLoad422MCUFromYUY2Image_MJPG", entry_routing::width16},
    {"qvLoad422MCUFromYVYUImage_MJPG", entry_routing::width16},
    {"qvLoad422MCUFromY16Image_MJPG", entry_routing::plain},
    {"qvLoad422MCUFromY16AImage_MJPG", entry_routing::alpha_only},
    {"qvLoad420MCUFromXYZYImage_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromBGRImage_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromBGRAImage_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromUYVYImage_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromYUY2Image_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromYVYUImage_MPEG2", entry_routing::width16},
    {"qvLoad422MCUFromY16Image_MPEG2", entry_routing::plain},
    {"qvSave411MCUToBGRImage_DV", entry_routing::plain},
    {"qvSave411MCUToBGRImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToBGRAImage_DV", entry_routing::plain},
    {"qvSave411MCUToBGRAImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToUYVYImage_DV", entry_routing::plain},
    {"qvSave411MCUToUYVYImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToYUY2Image_DV", entry_routing::plain},
    {"qvSave411MCUToYUY2ImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToYVYUImage_DV", entry_routing::plain},
    {"qvSave411MCUToYVYUImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToY16Image_DV", entry_routing::plain},
    {"qvSave411MCUToY16ImageEdge_DV", entry_routing::plain},
    {"qvSave411MCUToY41PImage_DV", entry_routing::plain},
    {"qvSave411MCUToY41PImageEdge_DV", entry_routing::plain},
    {"qvSave420MCUToBGRImage_DV", entry_routing::plain},
    {"qvSave420MCUToBGRAImage_DV", entry_routing::plain},
    {"qvSave420MCUToUYVYImage_DV", entry_routing::plain},
    {"qvSave420MCUToYUY2Image_DV", entry_routing::plain},
    {"qvSave420MCUToYVYUImage_DV", entry_routing::plain},
    {"qvSave420MCUToY16Image_DV", entry_routing::plain},
    {"qvSave420MCUToDV12Image_DV", entry_routing::plain},
    {"qvSave420MCUToBGRImage_MJPG", entry_routing::width16_even_height},
    {"qvSave420MCUToBGRAImage_MJPG", entry_routing::width16_even_height},
    {"qvSave420MCUToUYVYImage_MJPG", entry_routing::width16_even_height},
    {"qvSave420MCUToYUY2Image_MJPG", entry_routing::width16_even_height},
    {"qvSave420MCUToYVYUImage_MJPG", entry_routing::width16_even_height},
    {"qvSave422MCUToBGRImage_MJPG", entry_routing::width16},
    {"qvSave422MCUToBGRAImage_MJPG", entry_routing::alpha_then_width16},
    {"qvSave422MCUToAYUVImage_MJPG", entry_routing::alpha_then_width16},
    {"qvSave422MCUToUYVYImage_MJPG", entry_routing::width16},
    {"qvSave422MCUToYUY2Image_MJPG", entry_routing::width16},
    {"qvSave422MCUToYVYUImage_MJPG", entry_routing::width16},
    {"qvSave422MCUToY16Image_MJPG", entry_routing::plain},
    {"qvSave422MCUToY16AImage_MJPG", entry_routing::alpha_only},
    {"qvSave422MCUToBGRImage_DV", entry_routing::plain},
    {"qvSave422MCUToBGRAImage_DV", entry_routing::plain},
    {"qvSave422MCUToUYVYImage_DV", entry_routing::plain},
    {"qvSave422MCUToYUY2Image_DV", entry_routing::plain},
    {"qvSave422MCUToYVYUImage_DV", entry_routing::plain},
    {"qvSave422MCUToY16Image_DV", entry_routing::plain},
    {"qvSave420MCUToXYZYImage_MPEG2", entry_routing::width16},
    {"qvSave422MCUToBGRImage_MPEG2", entry_routing::width16},
    {"qvSave422MCUToBGRAImage_MPEG2", entry_routing::width16},
    {"qvSave422MCUToUYVYImage_MPEG2", entry_routing::width16},
    {"qvSave422MCUToYUY2Image_MPEG2", entry_routing::width16},
    {"qvSave422MCUToYVYUImage_MPEG2", entry_routing::width16},
    {"qvSave422MCUToY16Image_MPEG2", entry_routing::plain},
};

// The bound is deduced from the initialiser, so a line lost or added in an edit would otherwise go
// unnoticed by the compiler. The assertion checks the count only; swapping one family for another
// still compiles. Update the number together with the list.
static_assert(std::size(kFamilies) == 122);
// The two totals are tied together: 122 families less 117 entry points leaves 5, one extra family
// for each entry point that chooses by alpha, three with alpha_then_width16 and two with
// alpha_only. A new single-family entry point raises both numbers by 1, while a new alpha pair
// raises the families by 2 and the entry points by 1.
static_assert(std::size(kEntryPoints) == 117);

} // namespace QuovantSoftware::codec

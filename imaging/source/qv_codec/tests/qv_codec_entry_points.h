// The block-codec entry points: how each passes a call on, and the family
// it calls (two for an entry point whose pbAlpha picks one: the family for a
// given alpha plane first). The families' rows are the registry's, as the
// check units register them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qv_codec_test {

enum class entry_routing : uint8_t {
    plain,               // straight to the family pointer
    width16,             // width 16: family, else its reference
    width16_even_height, // width 16 and even height: family, else its reference
    alpha_then_width16,  // pbAlpha picks the family, then width 16 as above
    alpha_only,          // pbAlpha picks the family, which is always dispatched
    partial_byte_only,   // dispatched only when the first byte is partly filled
};

struct entry_point_entry {
    std::string_view name;
    entry_routing routing;
    std::array<std::string_view, 2> families; // the second empty unless pbAlpha picks
};

inline constexpr entry_point_entry kEntryPoints[] = {
    {"qvGetSumOfAbs8x8_16s", entry_routing::plain, {"qv_get_sum_of_abs_8x8_16s"}},
    {"qvQuantizeBlocks14Bits_16s", entry_routing::plain, {"qv_quantize_blocks_14bits_16s"}},
    {"qvQuantizeBlocks11BitsAndDescale_16s", entry_routing::plain, {"qv_quantize_blocks_11bits_and_descale_16s"}},
    {"qvQuantizeBlock11BitsAndDescale_16s", entry_routing::plain, {"qv_quantize_block_11bits_and_descale_16s"}},
    {"qvQuantizeBlocksOnValue_16s", entry_routing::plain, {"qv_quantize_blocks_on_value_16s"}},
    {"qvQuantizeOnValue_16s", entry_routing::plain, {"qv_quantize_on_value_16s"}},
    {"qvInverseQuantizeBlocks_16s", entry_routing::plain, {"qv_inverse_quantize_blocks_16s"}},
    {"qvPrepareInverseQuantizingMatrix_MPEG2_16s", entry_routing::plain, {"qv_prepare_inverse_quantizing_matrix_mpeg2_16s"}},
    {"qvDo8x8DCT_16s", entry_routing::plain, {"qv_do_8x8_dct_16s"}},
    {"qvDo8x8DCTScale_16s", entry_routing::plain, {"qv_do_8x8_dct_scale_16s"}},
    {"qvDo8x8DCTScale15_16s", entry_routing::plain, {"qv_do_8x8_dct_scale15_16s"}},
    {"qvDo2x4x8DCTScale_DV_16s", entry_routing::plain, {"qv_do_2x4x8_dct_scale_dv_16s"}},
    {"qvDo8x8IDCT_16s", entry_routing::plain, {"qv_do_8x8_idct_16s"}},
    {"qvDo8x8IDCTScaled4Bits_16s", entry_routing::plain, {"qv_do_8x8_idct_scaled_4_bits_16s"}},
    {"qvDo8x8IDCTScaled15_16s", entry_routing::plain, {"qv_do_8x8_idct_scaled15_16s"}},
    {"qvDo8x8IDCTBlock_16s", entry_routing::plain, {"qv_do_8x8_idct_block_16s"}},
    {"qvDo2x4x8IDCTBlock_DV_16s", entry_routing::plain, {"qv_do_2x4x8_idct_block_dv_16s"}},
    {"qvDecodeVLCLumaBlock_KSXD_16s", entry_routing::plain, {"qv_decode_luma_block_ksxd_16s"}},
    {"qvDecodeVLCChromaBlock_KSXD_16s", entry_routing::plain, {"qv_decode_chroma_block_ksxd_16s"}},
    {"qvDecodeVLCLumaBlock_JPEG_16s", entry_routing::plain, {"qv_decode_luma_block_jpeg_16s"}},
    {"qvDecodeVLCChromaBlock_JPEG_16s", entry_routing::plain, {"qv_decode_chroma_block_jpeg_16s"}},
    {"qvEncodeVLCLumaBlock_KSXD_16s", entry_routing::plain, {"qv_encode_luma_block_ksxd_16s"}},
    {"qvEncodeVLCChromaBlock_KSXD_16s", entry_routing::plain, {"qv_encode_chroma_block_ksxd_16s"}},
    {"qvEncodeVLCLumaBlock_JPEG_16s", entry_routing::plain, {"qv_encode_vlc_luma_block_jpeg_16s"}},
    {"qvEncodeVLCChromaBlock_JPEG_16s", entry_routing::plain, {"qv_encode_vlc_chroma_block_jpeg_16s"}},
    {"qvCopyBitStream_JPEG", entry_routing::partial_byte_only, {"qv_copy_bit_stream_jpeg"}},
    {"qvDecodeVLCLumaDCValue_MPEG2_16s", entry_routing::plain, {"qv_decode_vlc_luma_dc_value_mpeg2_16s"}},
    {"qvDecodeVLCChromaDCValue_MPEG2_16s", entry_routing::plain, {"qv_decode_vlc_chroma_dc_value_mpeg2_16s"}},
    {"qvDecodeVLCBlockACValuesTable1_MPEG2_16s", entry_routing::plain, {"qv_decode_vlc_block_ac_values_table1_mpeg2_16s"}},
    {"qvDecodeVLCBlockACValuesTable0_MPEG2_16s", entry_routing::plain, {"qv_decode_vlc_block_ac_values_table0_mpeg2_16s"}},
    {"qvEncodeVLCLumaDCValue_MPEG2_16s", entry_routing::plain, {"qv_encode_vlc_luma_dc_value_mpeg2_16s"}},
    {"qvEncodeVLCChromaDCValue_MPEG2_16s", entry_routing::plain, {"qv_encode_vlc_chroma_dc_value_mpeg2_16s"}},
    {"qvEncodeVLCBlockACValuesTable1_MPEG2_16s", entry_routing::plain, {"qv_encode_vlc_block_ac_values_table1_mpeg2_16s"}},
    {"qvLoad411MCUFromBGRImage_DV", entry_routing::plain, {"qv_load_411_mcu_from_bgr_dv_8u"}},
    {"qvLoad411MCUFromBGRImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_bgr_edge_dv_8u"}},
    {"qvLoad411MCUFromBGRAImage_DV", entry_routing::plain, {"qv_load_411_mcu_from_bgrx_dv_8u"}},
    {"qvLoad411MCUFromBGRAImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_bgrx_edge_dv_8u"}},
    {"qvLoad411MCUFromUYVYImage_DV", entry_routing::plain, {"qv_load_411_mcu_from_uyvy_dv_8u"}},
    {"qvLoad411MCUFromUYVYImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_uyvy_edge_dv_8u"}},
    {"qvLoad411MCUFromY16Image_DV", entry_routing::plain, {"qv_load_411_mcu_from_y16_dv_8u"}},
    {"qvLoad411MCUFromY16ImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_y16_edge_dv_8u"}},
    {"qvLoad411MCUFromYUY2Image_DV", entry_routing::plain, {"qv_load_411_mcu_from_yuy2_dv_8u"}},
    {"qvLoad411MCUFromYUY2ImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_yuy2_edge_dv_8u"}},
    {"qvLoad411MCUFromYVYUImage_DV", entry_routing::plain, {"qv_load_411_mcu_from_yvyu_dv_8u"}},
    {"qvLoad411MCUFromYVYUImageEdge_DV", entry_routing::plain, {"qv_load_411_mcu_from_yvyu_edge_dv_8u"}},
    {"qvLoad420MCUFromBGRImage_DV", entry_routing::plain, {"qv_load_420_mcu_from_bgr_dv_8u"}},
    {"qvLoad420MCUFromBGRAImage_DV", entry_routing::plain, {"qv_load_420_mcu_from_bgrx_dv_8u"}},
    {"qvLoad420MCUFromUYVYImage_DV", entry_routing::plain, {"qv_load_420_mcu_from_uyvy_dv_8u"}},
    {"qvLoad420MCUFromY16Image_DV", entry_routing::plain, {"qv_load_420_mcu_from_y16_dv_8u"}},
    {"qvLoad420MCUFromYUY2Image_DV", entry_routing::plain, {"qv_load_420_mcu_from_yuy2_dv_8u"}},
    {"qvLoad420MCUFromYVYUImage_DV", entry_routing::plain, {"qv_load_420_mcu_from_yvyu_dv_8u"}},
    {"qvLoad422MCUFromBGRImage_DV", entry_routing::plain, {"qv_load_422_mcu_from_bgr_dv_8u"}},
    {"qvLoad422MCUFromBGRAImage_DV", entry_routing::plain, {"qv_load_422_mcu_from_bgrx_dv_8u"}},
    {"qvLoad422MCUFromUYVYImage_DV", entry_routing::plain, {"qv_load_422_mcu_from_uyvy_dv_8u"}},
    {"qvLoad422MCUFromY16Image_DV", entry_routing::plain, {"qv_load_422_mcu_from_y16_dv_8u"}},
    {"qvLoad422MCUFromYUY2Image_DV", entry_routing::plain, {"qv_load_422_mcu_from_yuy2_dv_8u"}},
    {"qvLoad422MCUFromYVYUImage_DV", entry_routing::plain, {"qv_load_422_mcu_from_yvyu_dv_8u"}},
    {"qvLoad422MCUFromBGRImage_MJPG", entry_routing::width16, {"qv_load_422_mcu_from_bgr_mjpg_8u"}},
    {"qvLoad422MCUFromBGRAImage_MJPG", entry_routing::alpha_then_width16, {"qv_load_422_mcu_from_bgra_mjpg_8u", "qv_load_422_mcu_from_bgrx_mjpg_8u"}},
    {"qvLoad422MCUFromUYVYImage_MJPG", entry_routing::width16, {"qv_load_422_mcu_from_uyvy_mjpg_8u"}},
    {"qvLoad422MCUFromYUY2Image_MJPG", entry_routing::width16, {"qv_load_422_mcu_from_yuy2_mjpg_8u"}},
    {"qvLoad422MCUFromYVYUImage_MJPG", entry_routing::width16, {"qv_load_422_mcu_from_yvyu_mjpg_8u"}},
    {"qvLoad422MCUFromY16Image_MJPG", entry_routing::plain, {"qv_load_422_mcu_from_y16_mjpg_8u"}},
    {"qvLoad422MCUFromY16AImage_MJPG", entry_routing::alpha_only, {"qv_load_422_mcu_from_y16a_mjpg_8u", "qv_load_422_mcu_from_y16x_mjpg_8u"}},
    {"qvLoad420MCUFromXYZYImage_MPEG2", entry_routing::width16, {"qv_load_420_mcu_from_xyzy_mpeg2_8u"}},
    {"qvLoad422MCUFromBGRImage_MPEG2", entry_routing::width16, {"qv_load_422_mcu_from_bgr_mpeg2_8u"}},
    {"qvLoad422MCUFromBGRAImage_MPEG2", entry_routing::width16, {"qv_load_422_mcu_from_bgrx_mpeg2_8u"}},
    {"qvLoad422MCUFromUYVYImage_MPEG2", entry_routing::width16, {"qv_load_422_mcu_from_uyvy_mpeg2_8u"}},
    {"qvLoad422MCUFromYUY2Image_MPEG2", entry_routing::width16, {"qv_load_422_mcu_from_yuy2_mpeg2_8u"}},
    {"qvLoad422MCUFromYVYUImage_MPEG2", entry_routing::width16, {"qv_load_422_mcu_from_yvyu_mpeg2_8u"}},
    {"qvLoad422MCUFromY16Image_MPEG2", entry_routing::plain, {"qv_load_422_mcu_from_y16_mpeg2_8u"}},
    {"qvSave411MCUToBGRImage_DV", entry_routing::plain, {"qv_save_411_mcu_to_bgr_dv_8u"}},
    {"qvSave411MCUToBGRImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_bgr_edge_dv_8u"}},
    {"qvSave411MCUToBGRAImage_DV", entry_routing::plain, {"qv_save_411_mcu_to_bgr0_dv_8u"}},
    {"qvSave411MCUToBGRAImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_bgr0_edge_dv_8u"}},
    {"qvSave411MCUToUYVYImage_DV", entry_routing::plain, {"qv_save_411_mcu_to_uyvy_dv_8u"}},
    {"qvSave411MCUToUYVYImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_uyvy_edge_dv_8u"}},
    {"qvSave411MCUToYUY2Image_DV", entry_routing::plain, {"qv_save_411_mcu_to_yuy2_dv_8u"}},
    {"qvSave411MCUToYUY2ImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_yuy2_edge_dv_8u"}},
    {"qvSave411MCUToYVYUImage_DV", entry_routing::plain, {"qv_save_411_mcu_to_yvyu_dv_8u"}},
    {"qvSave411MCUToYVYUImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_yvyu_edge_dv_8u"}},
    {"qvSave411MCUToY16Image_DV", entry_routing::plain, {"qv_save_411_mcu_to_y16_dv_8u"}},
    {"qvSave411MCUToY16ImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_y16_edge_dv_8u"}},
    {"qvSave411MCUToY41PImage_DV", entry_routing::plain, {"qv_save_411_mcu_to_y41p_dv_8u"}},
    {"qvSave411MCUToY41PImageEdge_DV", entry_routing::plain, {"qv_save_411_mcu_to_y41p_edge_dv_8u"}},
    {"qvSave420MCUToBGRImage_DV", entry_routing::plain, {"qv_save_420_mcu_to_bgr_dv_8u"}},
    {"qvSave420MCUToBGRAImage_DV", entry_routing::plain, {"qv_save_420_mcu_to_bgr0_dv_8u"}},
    {"qvSave420MCUToUYVYImage_DV", entry_routing::plain, {"qv_save_420_mcu_to_uyvy_dv_8u"}},
    {"qvSave420MCUToYUY2Image_DV", entry_routing::plain, {"qv_save_420_mcu_to_yuy2_dv_8u"}},
    {"qvSave420MCUToYVYUImage_DV", entry_routing::plain, {"qv_save_420_mcu_to_yvyu_dv_8u"}},
    {"qvSave420MCUToY16Image_DV", entry_routing::plain, {"qv_save_420_mcu_to_y16_dv_8u"}},
    {"qvSave420MCUToDV12Image_DV", entry_routing::plain, {"qv_save_420_mcu_to_dv12_dv_8u"}},
    {"qvSave420MCUToBGRImage_MJPG", entry_routing::width16_even_height, {"qv_save_420_mcu_to_bgr_mjpg_8u"}},
    {"qvSave420MCUToBGRAImage_MJPG", entry_routing::width16_even_height, {"qv_save_420_mcu_to_bgr0_mjpg_8u"}},
    {"qvSave420MCUToUYVYImage_MJPG", entry_routing::width16_even_height, {"qv_save_420_mcu_to_uyvy_mjpg_8u"}},
    {"qvSave420MCUToYUY2Image_MJPG", entry_routing::width16_even_height, {"qv_save_420_mcu_to_yuy2_mjpg_8u"}},
    {"qvSave420MCUToYVYUImage_MJPG", entry_routing::width16_even_height, {"qv_save_420_mcu_to_yvyu_mjpg_8u"}},
    {"qvSave422MCUToBGRImage_MJPG", entry_routing::width16, {"qv_save_422_mcu_to_bgr_mjpg_8u"}},
    {"qvSave422MCUToBGRAImage_MJPG", entry_routing::alpha_then_width16, {"qv_save_422_mcu_to_bgra_mjpg_8u", "qv_save_422_mcu_to_bgr0_mjpg_8u"}},
    {"qvSave422MCUToBGRAImageNonTemporal_MJPG", entry_routing::alpha_then_width16, {"qv_save_422_mcu_to_bgra_non_temporal_mjpg_8u", "qv_save_422_mcu_to_bgr0_non_temporal_mjpg_8u"}},
    {"qvSave422MCUToAYUVImage_MJPG", entry_routing::alpha_then_width16, {"qv_save_422_mcu_to_ayuv_mjpg_8u", "qv_save_422_mcu_to_0yuv_mjpg_8u"}},
    {"qvSave422MCUToUYVYImage_MJPG", entry_routing::width16, {"qv_save_422_mcu_to_uyvy_mjpg_8u"}},
    {"qvSave422MCUToYUY2Image_MJPG", entry_routing::width16, {"qv_save_422_mcu_to_yuy2_mjpg_8u"}},
    {"qvSave422MCUToYVYUImage_MJPG", entry_routing::width16, {"qv_save_422_mcu_to_yvyu_mjpg_8u"}},
    {"qvSave422MCUToY16Image_MJPG", entry_routing::plain, {"qv_save_422_mcu_to_y16_mjpg_8u"}},
    {"qvSave422MCUToY16AImage_MJPG", entry_routing::alpha_only, {"qv_save_422_mcu_to_y16a_mjpg_8u", "qv_save_422_mcu_to_y160_mjpg_8u"}},
    {"qvSave422MCUToBGRImage_DV", entry_routing::plain, {"qv_save_422_mcu_to_bgr_dv_8u"}},
    {"qvSave422MCUToBGRAImage_DV", entry_routing::plain, {"qv_save_422_mcu_to_bgr0_dv_8u"}},
    {"qvSave422MCUToUYVYImage_DV", entry_routing::plain, {"qv_save_422_mcu_to_uyvy_dv_8u"}},
    {"qvSave422MCUToYUY2Image_DV", entry_routing::plain, {"qv_save_422_mcu_to_yuy2_dv_8u"}},
    {"qvSave422MCUToYVYUImage_DV", entry_routing::plain, {"qv_save_422_mcu_to_yvyu_dv_8u"}},
    {"qvSave422MCUToY16Image_DV", entry_routing::plain, {"qv_save_422_mcu_to_y16_dv_8u"}},
    {"qvSave420MCUToXYZYImage_MPEG2", entry_routing::width16, {"qv_save_420_mcu_to_xyzy_mpeg2_8u"}},
    {"qvSave422MCUToBGRImage_MPEG2", entry_routing::width16, {"qv_save_422_mcu_to_bgr_mpeg2_8u"}},
    {"qvSave422MCUToBGRAImage_MPEG2", entry_routing::width16, {"qv_save_422_mcu_to_bgr0_mpeg2_8u"}},
    {"qvSave422MCUToUYVYImage_MPEG2", entry_routing::width16, {"qv_save_422_mcu_to_uyvy_mpeg2_8u"}},
    {"qvSave422MCUToYUY2Image_MPEG2", entry_routing::width16, {"qv_save_422_mcu_to_yuy2_mpeg2_8u"}},
    {"qvSave422MCUToYVYUImage_MPEG2", entry_routing::width16, {"qv_save_422_mcu_to_yvyu_mpeg2_8u"}},
    {"qvSave422MCUToY16Image_MPEG2", entry_routing::plain, {"qv_save_422_mcu_to_y16_mpeg2_8u"}},
};

} // namespace qv_codec_test

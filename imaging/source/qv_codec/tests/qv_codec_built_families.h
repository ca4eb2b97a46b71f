// The families built so far, as the tests walk them.
#pragma once

#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"
#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"

#include <string_view>
#include <vector>

namespace qv_codec_test {

// Lets tests walk many kernel families of different signatures through one plain list. describe
// turns the compile-time table of one family into a BuiltFamily, and built_families gathers one
// for each family listed. In a BuiltFamily the three vectors run in parallel: index i is the same
// row in each, in the order of the family's own table, with the reference row first. The selection
// function works on that same table, so a test can set its answer for a processor mask beside the
// names, masks and functions.
struct BuiltFamily {
    // The family name without a row suffix. Like the row names it is only a view, so the
    // characters behind Impl::names must outlive the list.
    std::string_view name;
    std::vector<std::string_view> rowNames;
    // The requiredCpu value of each row, in the same kind of bit mask that select takes.
    std::vector<uint32_t> masks;
    // Addresses with their type removed, because each family has its own signature. A test must
    // cast one back to that family's exact function_t before calling it; calling through another
    // type is undefined behaviour.
    std::vector<const void*> functions;
    // A plain function pointer, bound to its family when describe is instantiated. It carries no
    // state, so copies of a BuiltFamily all select from the same table.
    size_t (*select)(uint32_t mask);
};

// Works for any Impl that offers names, table and tableSize, where names has an entry for each of
// the tableSize rows. It reads the tables and calls none of the kernels, so it can run on a
// processor that lacks the instructions some rows need.
template <class Impl>
BuiltFamily describe()
{
    BuiltFamily f;
    // Cuts the last 10 characters off the name of row 0: "qv_do_8x8_dct_16s_reference", 27
    // characters, leaves "qv_do_8x8_dct_16s". The cut goes by length and does not compare the
    // text, so row 0 must be the row whose name ends in _reference, or the family name comes out
    // wrong.
    f.name = Impl::names[0].substr(0, Impl::names[0].size() - std::string_view("_reference").size());
    // The three vectors grow together, one entry each per pass, which is what keeps an index valid
    // across them.
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        f.rowNames.push_back(Impl::names[i]);
        f.masks.push_back(Impl::table[i].requiredCpu);
        // Turning a function pointer into an object pointer is only conditionally supported by
        // C++, but POSIX systems rely on it. reinterpret_cast is needed, as static_cast does not
        // allow this conversion.
        f.functions.push_back(reinterpret_cast<const void*>(Impl::table[i].pFunction));
    }
    // The lambda captures nothing, which is what lets it convert to the plain pointer in
    // BuiltFamily. It reaches the table through the type Impl instead. Adding a capture, even of
    // f, would stop this from compiling. The mask is passed in by the caller, so a test can ask
    // about processors other than the one it runs on.
    f.select = [](uint32_t mask) { return QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, mask); };
    return f;
}

// Builds the whole list anew on each call and returns it by value. A test that needs it
// repeatedly, or that keeps references to entries, should hold the result in a variable. The
// function is inline so that several test units can include this header without clashing
// definitions.
inline std::vector<BuiltFamily> built_families()
{
    // A family is seen by tests that walk this list only once it has a line here, and its header
    // must be included above. Entries keep the order written, and nothing removes duplicates, so a
    // family listed twice would be walked twice. The element type is fixed, while each describe
    // call is a separate instantiation for its own Impl.
    return {
        describe<qv_get_sum_of_abs_8x8_16s_namespace::impl>(),
        describe<qv_quantize_blocks_14bits_16s_namespace::impl>(),
        describe<qv_quantize_blocks_11bits_and_descale_16s_namespace::impl>(),
        describe<qv_quantize_block_11bits_and_descale_16s_namespace::impl>(),
        describe<qv_quantize_blocks_on_value_16s_namespace::impl>(),
        describe<qv_quantize_on_value_16s_namespace::impl>(),
        describe<qv_inverse_quantize_blocks_16s_namespace::impl>(),
        describe<qv_prepare_inverse_quantizing_matrix_mpeg2_16s_namespace::impl>(),
        describe<qv_do_8x8_dct_16s_namespace::impl>(),
        describe<qv_do_8x8_dct_scale_16s_namespace::impl>(),
        describe<qv_do_8x8_dct_scale15_16s_namespace::impl>(),
        describe<qv_do_2x4x8_dct_scale_dv_16s_namespace::impl>(),
        describe<qv_do_8x8_idct_16s_namespace::impl>(),
        describe<qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl>(),
        describe<qv_do_8x8_idct_scaled15_16s_namespace::impl>(),
        describe<qv_do_8x8_idct_block_16s_namespace::impl>(),
        describe<qv_do_2x4x8_idct_block_dv_16s_namespace::impl>(),
        // Block VLC coding: the families whose rows are all built.
        describe<qv_decode_luma_block_ksxd_16s_namespace::impl>(),
        describe<qv_decode_chroma_block_ksxd_16s_namespace::impl>(),
        describe<qv_encode_luma_block_ksxd_16s_namespace::impl>(),
        describe<qv_encode_chroma_block_ksxd_16s_namespace::impl>(),
        describe<qv_decode_luma_block_jpeg_16s_namespace::impl>(),
        describe<qv_decode_chroma_block_jpeg_16s_namespace::impl>(),
        describe<qv_encode_vlc_luma_block_jpeg_16s_namespace::impl>(),
        describe<qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl>(),
        describe<qv_copy_bit_stream_jpeg_namespace::impl>(),
        describe<qv_decode_vlc_luma_dc_value_mpeg2_16s_namespace::impl>(),
        describe<qv_decode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl>(),
        describe<qv_encode_vlc_luma_dc_value_mpeg2_16s_namespace::impl>(),
        describe<qv_encode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl>(),
        describe<qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>(),
        describe<qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>(),
        describe<qv_load_411_mcu_from_bgr_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_bgr_edge_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_bgrx_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_bgrx_edge_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_uyvy_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_uyvy_edge_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_y16_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_y16_edge_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_yuy2_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_yuy2_edge_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_yvyu_dv_8u_namespace::impl>(),
        describe<qv_load_411_mcu_from_yvyu_edge_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_bgr_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_bgrx_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_uyvy_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_y16_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_yuy2_dv_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_yvyu_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgr_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgrx_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_uyvy_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_y16_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yuy2_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yvyu_dv_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgr_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgra_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgrx_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_uyvy_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yuy2_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yvyu_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_y16_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_y16a_mjpg_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_y16x_mjpg_8u_namespace::impl>(),
        describe<qv_load_420_mcu_from_xyzy_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgr_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_bgrx_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_uyvy_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yuy2_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_yvyu_mpeg2_8u_namespace::impl>(),
        describe<qv_load_422_mcu_from_y16_mpeg2_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_bgr_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_bgr_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_bgr0_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_bgr0_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_uyvy_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_uyvy_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_yuy2_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_yuy2_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_yvyu_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_yvyu_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_y16_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_y16_edge_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_y41p_dv_8u_namespace::impl>(),
        describe<qv_save_411_mcu_to_y41p_edge_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_bgr_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_bgr0_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_uyvy_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_yuy2_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_yvyu_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_y16_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_dv12_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_bgr_mjpg_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_bgr0_mjpg_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_uyvy_mjpg_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_yuy2_mjpg_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_yvyu_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgra_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr0_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_ayuv_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_0yuv_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_uyvy_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yuy2_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yvyu_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_y16_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_y16a_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_y160_mjpg_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr_dv_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr0_dv_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_uyvy_dv_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yuy2_dv_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yvyu_dv_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_y16_dv_8u_namespace::impl>(),
        describe<qv_save_420_mcu_to_xyzy_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_bgr0_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_uyvy_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yuy2_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_yvyu_mpeg2_8u_namespace::impl>(),
        describe<qv_save_422_mcu_to_y16_mpeg2_8u_namespace::impl>(),
    };
}

} // namespace qv_codec_test

// The rows every SIMD family resolves to under the processor types the
// decoder is tested with: 0 and 15 (below SSE2), 31 (SSE2), 127 (SSSE3),
// 383 (SSE4.1), 4991 (AVX) and 37759 (AVX2). The expected rows are the
// published ladders of the intra prediction, inverse transform and
// deblocking kernels, read at each type; each family's table must give the
// same row and have exactly as many rows.
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kTypes[7] = {0, 15, 31, 127, 383, 4991, 37759};

struct Expected {
    std::string_view family;
    size_t rows;
    const char* picks[7];
    std::vector<std::string_view> (*resolve)();
    size_t (*tableSize)();
};

template <class Impl>
std::vector<std::string_view> resolve()
{
    std::vector<std::string_view> names;
    for (const uint32_t type : kTypes)
        names.push_back(Impl::names[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, type)]);
    return names;
}

template <class Impl>
size_t table_size()
{
    return Impl::tableSize;
}

#define PICKS(family, rows, ...) \
    Expected{#family, rows, {__VA_ARGS__}, &resolve<family##_namespace::impl>, &table_size<family##_namespace::impl>}

const Expected kExpected[] = {
    PICKS(qv_predict_intra_luma_4x4_vertical_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_vertical_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_horizontal_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_4x4_horizontal_h264_16u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_4x4_dc_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_dc_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_vertical_right_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_vertical_right_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_vertical_left_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_4x4_vertical_left_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_vertical_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_vertical_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "avx", "avx"),
    PICKS(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "avx", "avx"),
    PICKS(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "avx", "avx"),
    PICKS(qv_predict_intra_luma_8x8_dc_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_dc_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_8x8_vertical_right_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_vertical_right_h264_16u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_down_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_down_h264_16u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_vertical_left_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_vertical_left_h264_16u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_up_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_8x8_horizontal_up_h264_16u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_luma_16x16_vertical_h264_8u, 2, "reference", "sse", "sse", "sse", "sse", "sse", "sse"),
    PICKS(qv_predict_intra_luma_16x16_vertical_h264_16u, 3, "reference", "sse", "sse", "sse", "sse", "avx", "avx"),
    PICKS(qv_predict_intra_luma_16x16_horizontal_h264_8u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "avx2"),
    PICKS(qv_predict_intra_luma_16x16_horizontal_h264_16u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "avx2"),
    PICKS(qv_predict_intra_luma_16x16_dc_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_luma_16x16_plane_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_420_dc_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_420_horizontal_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_chroma_420_horizontal_h264_16u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "avx2"),
    PICKS(qv_predict_intra_chroma_420_vertical_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_420_vertical_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_420_plane_h264_8u, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_predict_intra_chroma_420_plane_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_dc_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_dc_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_horizontal_h264_8u, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_predict_intra_chroma_422_horizontal_h264_16u, 4, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "avx2"),
    PICKS(qv_predict_intra_chroma_422_vertical_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_vertical_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_plane_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_predict_intra_chroma_422_plane_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_inverse_quant_transform_add_block_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_block_4x4_h264_32s, 3, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "sse41"),
    PICKS(qv_inverse_quant_transform_add_block_8x8_h264_16s, 4, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_block_8x8_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s, 4, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "avx2"),
    PICKS(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s, 4, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "avx2"),
    PICKS(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_inverse_quant_transform_luma_dc_block_h264_16s, 3, "reference", "reference", "sse2", "sse3s", "sse3s", "sse3s", "sse3s"),
    PICKS(qv_inverse_quant_transform_luma_dc_block_h264_32s, 3, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "sse41"),
    PICKS(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s, 3, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "sse41"),
    PICKS(qv_inverse_scale_transform_add_block_4x4_h264_16s, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_inverse_scale_transform_add_block_8x8_h264_16s, 4, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx"),
    PICKS(qv_inverse_scale_transform_add_block_8x8_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s, 3, "reference", "reference", "sse2", "sse2", "sse2", "avx", "avx"),
    PICKS(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s, 3, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "sse41"),
    PICKS(qv_inverse_scale_transform_add_block_4x4_h264_32s, 3, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "sse41"),
    PICKS(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s, 4, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "avx2"),
    PICKS(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s, 4, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "avx2"),
    PICKS(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s, 5, "reference", "reference", "sse2", "sse2", "sse41", "avx", "avx2"),
    PICKS(qv_deblocking_filter_luma_horz_edge_h264_8u, 6, "reference", "reference", "sse2", "sse3s", "sse41", "avx", "avx2"),
    PICKS(qv_deblocking_filter_luma_horz_edge_h264_16u, 6, "reference", "reference", "sse2", "sse3s", "sse41", "avx", "avx2"),
    PICKS(qv_deblocking_filter_luma_vert_edge_h264_8u, 3, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "avx2"),
    PICKS(qv_deblocking_filter_luma_vert_edge_h264_16u, 4, "reference", "reference", "sse2", "sse2", "sse41", "sse41", "avx2"),
    PICKS(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(deblocking_chroma_horz_edge_h264_8u, 3, "reference", "reference", "reference", "sse3s", "sse3s", "sse3s", "avx2"),
    PICKS(deblocking_chroma420_vert_edge_h264_8u, 3, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "avx2"),
    PICKS(deblocking_chroma422_vert_edge_h264_8u, 3, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "avx2"),
    PICKS(deblocking_chroma420_vert_edge_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(deblocking_chroma422_vert_edge_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(deblocking_chroma422_horz_edge_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(deblocking_chroma422_mbaff_vert_edge_h264_8u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
    PICKS(deblocking_chroma422_mbaff_vert_edge_h264_16u, 2, "reference", "reference", "sse2", "sse2", "sse2", "sse2", "sse2"),
};

#undef PICKS

TEST(H264RowTables, EachTypeResolvesToThePublishedRow)
{
    for (const Expected& e : kExpected) {
        EXPECT_EQ(e.tableSize(), e.rows) << e.family;
        const auto got = e.resolve();
        for (size_t i = 0; i < 7; ++i) {
            const std::string want = std::string(e.family) + (std::string_view(e.picks[i]) == "reference" ? "_reference" : "_" + std::string(e.picks[i]) + "_asm");
            EXPECT_EQ(got[i], want) << "processor type " << kTypes[i];
        }
    }
}

} // namespace

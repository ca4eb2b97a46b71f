// The rows named processor types get from the intra prediction, inverse
// transform and deblocking families. Which row every other processor type
// gets is the selection rule's (qv_kernel_check --ladders).
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct Named {
    std::string_view family;
    uint32_t mask;
    std::string_view row; // short name
    std::string_view (*select)(uint32_t mask);
};

template <class Impl>
std::string_view selected(uint32_t mask)
{
    return Impl::names[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, mask)];
}

#define NAMED(family, mask, row) Named{#family, mask, row, &selected<family##_namespace::impl>}

const Named kNamed[] = {
    // Intra: with SSE but not SSE2 only the luma 16x16 vertical families
    // take a vector row; with AVX2 the luma 16x16 horizontal ones take AVX2.
    NAMED(qv_predict_intra_luma_16x16_vertical_h264_8u, eCpu_sse, "sse"),
    NAMED(qv_predict_intra_luma_16x16_vertical_h264_16u, eCpu_sse, "sse"),
    NAMED(qv_predict_intra_luma_16x16_horizontal_h264_8u, eCpu_sse, "reference"),
    NAMED(qv_predict_intra_luma_4x4_dc_h264_8u, eCpu_sse, "reference"),
    NAMED(qv_predict_intra_chroma_420_dc_h264_8u, eCpu_sse, "reference"),
    NAMED(qv_predict_intra_luma_16x16_horizontal_h264_8u, eCpu_avx2, "avx2"),
    NAMED(qv_predict_intra_luma_16x16_horizontal_h264_16u, eCpu_avx2, "avx2"),
    // Inverse transform with AVX2: the 32-bit intra-both and inter-both
    // quantising families their AVX2 rows, the 16-bit 8x8 families their
    // AVX rows, the 16-bit luma DC family its SSSE3 row.
    NAMED(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s, eCpu_avx2, "avx2"),
    NAMED(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s, eCpu_avx2, "avx2"),
    NAMED(qv_inverse_quant_transform_add_block_8x8_h264_16s, eCpu_avx2, "avx"),
    NAMED(qv_inverse_scale_transform_add_block_8x8_h264_16s, eCpu_avx2, "avx"),
    NAMED(qv_inverse_quant_transform_luma_dc_block_h264_16s, eCpu_avx2, "sse3s"),
    // Deblocking: SSE4.2 without AVX gets row 3 of the horizontal luma
    // families and row 1 of the chroma one, AVX2 row 5; SSSE3 without SSE4.1
    // rows 2 and 1; SSE2 alone row 1 and the chroma reference.
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_8u, eCpu_sse42, "sse41"),
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_16u, eCpu_sse42, "sse41"),
    NAMED(deblocking_chroma_horz_edge_h264_8u, eCpu_sse42, "sse3s"),
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_8u, eCpu_avx2, "avx2"),
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_16u, eCpu_avx2, "avx2"),
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_8u, eCpu_sse3s, "sse3s"),
    NAMED(deblocking_chroma_horz_edge_h264_8u, eCpu_sse3s, "sse3s"),
    NAMED(qv_deblocking_filter_luma_horz_edge_h264_8u, eCpu_sse2, "sse2"),
    NAMED(deblocking_chroma_horz_edge_h264_8u, eCpu_sse2, "reference"),
};

#undef NAMED

TEST(H264RowTables, NamedProcessorTypesGetTheirRows)
{
    for (const Named& n : kNamed) {
        const std::string want =
            std::string(n.family) + (n.row == "reference" ? "_reference" : "_" + std::string(n.row) + "_asm");
        EXPECT_EQ(n.select(n.mask), want) << "processor type 0x" << std::hex << n.mask;
    }
    // The deblocking rows are counted by their place above.
    static_assert(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::tableSize == 6);
    static_assert(deblocking_chroma_horz_edge_h264_8u_namespace::impl::tableSize == 3);
}

} // namespace

// Selection of the reconstruction kernels: every outer slot and every
// family's own pointer starts at its selector, is patched on its first call
// with the row the processor type picks, and keeps it when the type is
// forced afterwards; two threads racing on one slot's first call both get
// the right samples. Its own program: selection is process-wide and latches.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Inputs every kernel may run on: zero samples and coefficients, all
// neighbours present, blocks well inside their planes.
struct Args {
    static constexpr ptrdiff_t kStride = 64;
    std::vector<uint8_t> plane8 = std::vector<uint8_t>(kStride * 48);
    std::vector<uint16_t> plane16 = std::vector<uint16_t>(kStride * 48);
    std::vector<int16_t> coeffs16 = std::vector<int16_t>(128);
    std::vector<int32_t> coeffs32 = std::vector<int32_t>(128);
    int16_t values16[16] = {};
    int32_t values32[16] = {};
    const int16_t dcs16[2] = {64, -64};
    const int32_t dcs32[2] = {64, -64};
    const uint16_t matrix[64] = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};

    QV_PREDICT_INTRA_LUMA_H264_8U l8;
    QV_PREDICT_INTRA_LUMA_H264_16U l16;
    QV_PREDICT_INTRA_CHROMA_H264_8U c8;
    QV_PREDICT_INTRA_CHROMA_H264_16U c16;
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S a16;
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S a32;
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S d16;
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S d32;

    QV_PREDICT_INTRA_LUMA_H264_8U& luma8u(int mode)
    {
        return l8 = {plane8.data() + 8 * kStride + 8, kStride, 31, static_cast<eH264IntraPredLumaMode>(mode), 8};
    }
    QV_PREDICT_INTRA_LUMA_H264_16U& luma16u(int mode)
    {
        return l16 = {plane16.data() + 8 * kStride + 8, kStride, 31, static_cast<eH264IntraPredLumaMode>(mode), 10};
    }
    QV_PREDICT_INTRA_CHROMA_H264_8U& chroma8u(int mode)
    {
        return c8 = {{plane8.data() + 8 * kStride + 8, plane8.data() + 8 * kStride + 32}, kStride, 31,
                     static_cast<eH264IntraPredChromaMode>(mode), 8};
    }
    QV_PREDICT_INTRA_CHROMA_H264_16U& chroma16u(int mode)
    {
        return c16 = {{plane16.data() + 8 * kStride + 8, plane16.data() + 8 * kStride + 32}, kStride, 31,
                      static_cast<eH264IntraPredChromaMode>(mode), 10};
    }
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S& add16s() { return a16 = {plane8.data() + 8, kStride, coeffs16.data(), matrix, 20, 8}; }
    QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S& add32s() { return a32 = {plane16.data() + 8, kStride, coeffs32.data(), matrix, 20, 10}; }
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S& dc16s() { return d16 = {values16, coeffs16.data(), matrix, 20, 8}; }
    QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S& dc32s() { return d32 = {values32, coeffs32.data(), matrix, 20, 10}; }
};

template <class Impl>
typename Impl::function_t selected_row()
{
    return Impl::table[QuovantSoftware::select_row(Impl::table.data(), Impl::tableSize, qvGetCpuType())].pFunction;
}

// A type forced after the first call must change nothing.
constexpr eCpuType kLaterType = eCpu_plain;

template <class Impl, auto& Table, size_t I, class... A>
void check_slot(A... args)
{
    constexpr auto selector = QuovantSoftware::init_pointer_of<Impl, Table, I>;
    const std::string name = std::string(Impl::names[0]) + " in slot " + std::to_string(I);
    // The race test may have patched its slot already.
    if (Table[I].load() != selected_row<Impl>()) {
        EXPECT_EQ(Table[I].load(), selector) << name << " does not start at its selector";
    }
    Table[I](args...);
    const auto chosen = selected_row<Impl>();
    EXPECT_EQ(Table[I].load(), chosen) << name << " not patched with its row";
    const uint32_t detected = qvGetCpuType();
    qvSetCpuType(kLaterType);
    Table[I](args...);
    EXPECT_EQ(Table[I].load(), chosen) << name << " changed after the type was forced";
    qvSetCpuType(static_cast<eCpuType>(detected));
}

template <class Impl, class... A>
void check_own(A... args)
{
    constexpr auto selector = QuovantSoftware::init_pointer_of<Impl, &Impl::p>;
    const std::string name(Impl::names[0]);
    if (Impl::p.load() != selected_row<Impl>()) {
        EXPECT_EQ(Impl::p.load(), selector) << name << " does not start at its selector";
    }
    Impl::p(args...);
    const auto chosen = selected_row<Impl>();
    EXPECT_EQ(Impl::p.load(), chosen) << name;
    const uint32_t detected = qvGetCpuType();
    qvSetCpuType(kLaterType);
    Impl::p(args...);
    EXPECT_EQ(Impl::p.load(), chosen) << name << " changed after the type was forced";
    qvSetCpuType(static_cast<eCpuType>(detected));
}

} // namespace

// First, before anything else patches it: two threads race on the first
// call of one slot, each predicting its own block from known neighbours.
TEST(H264Dispatch, RacingFirstCallsBothPredictRightly)
{
    constexpr ptrdiff_t kStride = 32;
    std::vector<uint8_t> planes[2] = {std::vector<uint8_t>(kStride * 20), std::vector<uint8_t>(kStride * 20)};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 16; ++i) {
            planes[t][i + 1] = static_cast<uint8_t>(10 + t);           // above: 10 or 11
            planes[t][(i + 1) * kStride] = static_cast<uint8_t>(30 + t); // left: 30 or 31
        }
    std::atomic<int> ready{0};
    auto work = [&](int t) {
        const QV_PREDICT_INTRA_LUMA_H264_8U rec{planes[t].data() + kStride + 1, kStride, 31, INTRA_PRED_LUMA_DC, 8};
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        qvPredictIntraLuma16x16_H264_8u(&rec);
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    for (int t = 0; t < 2; ++t)
        for (int y = 1; y <= 16; ++y)
            for (int x = 1; x <= 16; ++x)
                ASSERT_EQ(planes[t][y * kStride + x], 20 + t) << "thread " << t << " at " << x << "," << y;
    EXPECT_EQ(qv_predict_intra_luma_16x16_h264_8u_namespace::table[INTRA_PRED_LUMA_DC].load(),
              selected_row<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl>());
}

TEST(H264Dispatch, EveryOuterSlotPatchesOnceAndKeepsItsRow)
{
    Args args;
    check_slot<qv_predict_intra_luma_4x4_vertical_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 0>(&args.luma8u(0));
    check_slot<qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 1>(&args.luma8u(1));
    check_slot<qv_predict_intra_luma_4x4_dc_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 2>(&args.luma8u(2));
    check_slot<qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 3>(&args.luma8u(3));
    check_slot<qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 4>(&args.luma8u(4));
    check_slot<qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 5>(&args.luma8u(5));
    check_slot<qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 6>(&args.luma8u(6));
    check_slot<qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 7>(&args.luma8u(7));
    check_slot<qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace::impl, qv_predict_intra_luma_4x4_h264_8u_namespace::table, 8>(&args.luma8u(8));
    check_slot<qv_predict_intra_luma_4x4_vertical_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 0>(&args.luma16u(0));
    check_slot<qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 1>(&args.luma16u(1));
    check_slot<qv_predict_intra_luma_4x4_dc_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 2>(&args.luma16u(2));
    check_slot<qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 3>(&args.luma16u(3));
    check_slot<qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 4>(&args.luma16u(4));
    check_slot<qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 5>(&args.luma16u(5));
    check_slot<qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 6>(&args.luma16u(6));
    check_slot<qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 7>(&args.luma16u(7));
    check_slot<qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace::impl, qv_predict_intra_luma_4x4_h264_16u_namespace::table, 8>(&args.luma16u(8));
    check_slot<qv_predict_intra_luma_8x8_vertical_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 0>(&args.luma8u(0));
    check_slot<qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 1>(&args.luma8u(1));
    check_slot<qv_predict_intra_luma_8x8_dc_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 2>(&args.luma8u(2));
    check_slot<qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 3>(&args.luma8u(3));
    check_slot<qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 4>(&args.luma8u(4));
    check_slot<qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 5>(&args.luma8u(5));
    check_slot<qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 6>(&args.luma8u(6));
    check_slot<qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 7>(&args.luma8u(7));
    check_slot<qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace::impl, qv_predict_intra_luma_8x8_h264_8u_namespace::table, 8>(&args.luma8u(8));
    check_slot<qv_predict_intra_luma_8x8_vertical_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 0>(&args.luma16u(0));
    check_slot<qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 1>(&args.luma16u(1));
    check_slot<qv_predict_intra_luma_8x8_dc_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 2>(&args.luma16u(2));
    check_slot<qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 3>(&args.luma16u(3));
    check_slot<qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 4>(&args.luma16u(4));
    check_slot<qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 5>(&args.luma16u(5));
    check_slot<qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 6>(&args.luma16u(6));
    check_slot<qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 7>(&args.luma16u(7));
    check_slot<qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace::impl, qv_predict_intra_luma_8x8_h264_16u_namespace::table, 8>(&args.luma16u(8));
    check_slot<qv_predict_intra_luma_16x16_vertical_h264_8u_namespace::impl, qv_predict_intra_luma_16x16_h264_8u_namespace::table, 0>(&args.luma8u(0));
    check_slot<qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace::impl, qv_predict_intra_luma_16x16_h264_8u_namespace::table, 1>(&args.luma8u(1));
    check_slot<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl, qv_predict_intra_luma_16x16_h264_8u_namespace::table, 2>(&args.luma8u(2));
    check_slot<qv_predict_intra_luma_16x16_plane_h264_8u_namespace::impl, qv_predict_intra_luma_16x16_h264_8u_namespace::table, 3>(&args.luma8u(3));
    check_slot<qv_predict_intra_luma_16x16_vertical_h264_16u_namespace::impl, qv_predict_intra_luma_16x16_h264_16u_namespace::table, 0>(&args.luma16u(0));
    check_slot<qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace::impl, qv_predict_intra_luma_16x16_h264_16u_namespace::table, 1>(&args.luma16u(1));
    check_slot<qv_predict_intra_luma_16x16_dc_h264_16u_namespace::impl, qv_predict_intra_luma_16x16_h264_16u_namespace::table, 2>(&args.luma16u(2));
    check_slot<qv_predict_intra_luma_16x16_plane_h264_16u_namespace::impl, qv_predict_intra_luma_16x16_h264_16u_namespace::table, 3>(&args.luma16u(3));
    check_slot<qv_predict_intra_chroma_420_dc_h264_8u_namespace::impl, qv_predict_intra_chroma_420_h264_8u_namespace::table, 0>(&args.chroma8u(0));
    check_slot<qv_predict_intra_chroma_420_horizontal_h264_8u_namespace::impl, qv_predict_intra_chroma_420_h264_8u_namespace::table, 1>(&args.chroma8u(1));
    check_slot<qv_predict_intra_chroma_420_vertical_h264_8u_namespace::impl, qv_predict_intra_chroma_420_h264_8u_namespace::table, 2>(&args.chroma8u(2));
    check_slot<qv_predict_intra_chroma_420_plane_h264_8u_namespace::impl, qv_predict_intra_chroma_420_h264_8u_namespace::table, 3>(&args.chroma8u(3));
    check_slot<qv_predict_intra_chroma_420_dc_h264_16u_namespace::impl, qv_predict_intra_chroma_420_h264_16u_namespace::table, 0>(&args.chroma16u(0));
    check_slot<qv_predict_intra_chroma_420_horizontal_h264_16u_namespace::impl, qv_predict_intra_chroma_420_h264_16u_namespace::table, 1>(&args.chroma16u(1));
    check_slot<qv_predict_intra_chroma_420_vertical_h264_16u_namespace::impl, qv_predict_intra_chroma_420_h264_16u_namespace::table, 2>(&args.chroma16u(2));
    check_slot<qv_predict_intra_chroma_420_plane_h264_16u_namespace::impl, qv_predict_intra_chroma_420_h264_16u_namespace::table, 3>(&args.chroma16u(3));
    check_slot<qv_predict_intra_chroma_422_dc_h264_8u_namespace::impl, qv_predict_intra_chroma_422_h264_8u_namespace::table, 0>(&args.chroma8u(0));
    check_slot<qv_predict_intra_chroma_422_horizontal_h264_8u_namespace::impl, qv_predict_intra_chroma_422_h264_8u_namespace::table, 1>(&args.chroma8u(1));
    check_slot<qv_predict_intra_chroma_422_vertical_h264_8u_namespace::impl, qv_predict_intra_chroma_422_h264_8u_namespace::table, 2>(&args.chroma8u(2));
    check_slot<qv_predict_intra_chroma_422_plane_h264_8u_namespace::impl, qv_predict_intra_chroma_422_h264_8u_namespace::table, 3>(&args.chroma8u(3));
    check_slot<qv_predict_intra_chroma_422_dc_h264_16u_namespace::impl, qv_predict_intra_chroma_422_h264_16u_namespace::table, 0>(&args.chroma16u(0));
    check_slot<qv_predict_intra_chroma_422_horizontal_h264_16u_namespace::impl, qv_predict_intra_chroma_422_h264_16u_namespace::table, 1>(&args.chroma16u(1));
    check_slot<qv_predict_intra_chroma_422_vertical_h264_16u_namespace::impl, qv_predict_intra_chroma_422_h264_16u_namespace::table, 2>(&args.chroma16u(2));
    check_slot<qv_predict_intra_chroma_422_plane_h264_16u_namespace::impl, qv_predict_intra_chroma_422_h264_16u_namespace::table, 3>(&args.chroma16u(3));
    check_slot<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table, 0>(&args.dc16s());
    check_slot<qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace::impl, qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table, 1>(&args.dc16s());
    check_slot<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table, 0>(&args.dc32s());
    check_slot<qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace::impl, qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table, 1>(&args.dc32s());
    check_slot<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table, 0>(&args.dc16s());
    check_slot<qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace::impl, qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table, 1>(&args.dc16s());
    check_slot<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table, 0>(&args.dc32s());
    check_slot<qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace::impl, qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table, 1>(&args.dc32s());
    check_slot<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table, 0>(&args.dc16s());
    check_slot<qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace::impl, qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table, 1>(&args.dc16s());
    check_slot<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table, 0>(&args.dc32s());
    check_slot<qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace::impl, qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table, 1>(&args.dc32s());
    check_slot<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table, 0>(&args.dc16s());
    check_slot<qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace::impl, qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table, 1>(&args.dc16s());
    check_slot<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table, 0>(&args.dc32s());
    check_slot<qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace::impl, qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table, 1>(&args.dc32s());
    check_slot<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table, 0>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table, 1>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table, 2>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table, 3>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table, 0>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table, 1>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table, 2>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table, 3>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table, 0>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table, 1>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table, 2>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table, 3>(&args.add16s(), args.dcs16);
    check_slot<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table, 0>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table, 1>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table, 2>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table, 3>(&args.add32s(), args.dcs32);
    check_slot<qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table, 1>(&args.add16s());
    check_slot<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table, 3>(&args.add16s());
    check_slot<qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table, 1>(&args.add32s());
    check_slot<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table, 3>(&args.add32s());
    check_slot<qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table, 1>(&args.add16s());
    check_slot<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table, 3>(&args.add16s());
    check_slot<qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table, 1>(&args.add32s());
    check_slot<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table, 3>(&args.add32s());
}

TEST(H264Dispatch, HelperSlotsHoldTheirHelpers)
{
    using namespace qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace;
    EXPECT_EQ(table[0].load(), &qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S>);
    EXPECT_EQ(table[2].load(), &qvInverseQuantTransformAddInterRightBlock4x4_h264_16s);
    EXPECT_EQ(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[0].load(),
              &qvNothingToDo<QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S>);
    EXPECT_EQ(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[2].load(),
              &qvInverseScaleTransformAddInterRightBlock4x4_h264_32s);
}

TEST(H264Dispatch, EveryOwnPointerPatchesOnceAndKeepsItsRow)
{
    Args args;
    check_own<qv_predict_intra_luma_4x4_vertical_h264_8u_namespace::impl>(&args.luma8u(0));
    check_own<qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace::impl>(&args.luma8u(1));
    check_own<qv_predict_intra_luma_4x4_dc_h264_8u_namespace::impl>(&args.luma8u(2));
    check_own<qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace::impl>(&args.luma8u(3));
    check_own<qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace::impl>(&args.luma8u(4));
    check_own<qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace::impl>(&args.luma8u(5));
    check_own<qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace::impl>(&args.luma8u(6));
    check_own<qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace::impl>(&args.luma8u(7));
    check_own<qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace::impl>(&args.luma8u(8));
    check_own<qv_predict_intra_luma_4x4_vertical_h264_16u_namespace::impl>(&args.luma16u(0));
    check_own<qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace::impl>(&args.luma16u(1));
    check_own<qv_predict_intra_luma_4x4_dc_h264_16u_namespace::impl>(&args.luma16u(2));
    check_own<qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace::impl>(&args.luma16u(3));
    check_own<qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace::impl>(&args.luma16u(4));
    check_own<qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace::impl>(&args.luma16u(5));
    check_own<qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace::impl>(&args.luma16u(6));
    check_own<qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace::impl>(&args.luma16u(7));
    check_own<qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace::impl>(&args.luma16u(8));
    check_own<qv_predict_intra_luma_8x8_vertical_h264_8u_namespace::impl>(&args.luma8u(0));
    check_own<qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace::impl>(&args.luma8u(1));
    check_own<qv_predict_intra_luma_8x8_dc_h264_8u_namespace::impl>(&args.luma8u(2));
    check_own<qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace::impl>(&args.luma8u(3));
    check_own<qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace::impl>(&args.luma8u(4));
    check_own<qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace::impl>(&args.luma8u(5));
    check_own<qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace::impl>(&args.luma8u(6));
    check_own<qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace::impl>(&args.luma8u(7));
    check_own<qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace::impl>(&args.luma8u(8));
    check_own<qv_predict_intra_luma_8x8_vertical_h264_16u_namespace::impl>(&args.luma16u(0));
    check_own<qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace::impl>(&args.luma16u(1));
    check_own<qv_predict_intra_luma_8x8_dc_h264_16u_namespace::impl>(&args.luma16u(2));
    check_own<qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace::impl>(&args.luma16u(3));
    check_own<qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace::impl>(&args.luma16u(4));
    check_own<qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace::impl>(&args.luma16u(5));
    check_own<qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace::impl>(&args.luma16u(6));
    check_own<qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace::impl>(&args.luma16u(7));
    check_own<qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace::impl>(&args.luma16u(8));
    check_own<qv_predict_intra_luma_16x16_vertical_h264_8u_namespace::impl>(&args.luma8u(0));
    check_own<qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace::impl>(&args.luma8u(1));
    check_own<qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl>(&args.luma8u(2));
    check_own<qv_predict_intra_luma_16x16_plane_h264_8u_namespace::impl>(&args.luma8u(3));
    check_own<qv_predict_intra_luma_16x16_vertical_h264_16u_namespace::impl>(&args.luma16u(0));
    check_own<qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace::impl>(&args.luma16u(1));
    check_own<qv_predict_intra_luma_16x16_dc_h264_16u_namespace::impl>(&args.luma16u(2));
    check_own<qv_predict_intra_luma_16x16_plane_h264_16u_namespace::impl>(&args.luma16u(3));
    check_own<qv_predict_intra_chroma_420_dc_h264_8u_namespace::impl>(&args.chroma8u(0));
    check_own<qv_predict_intra_chroma_420_horizontal_h264_8u_namespace::impl>(&args.chroma8u(1));
    check_own<qv_predict_intra_chroma_420_vertical_h264_8u_namespace::impl>(&args.chroma8u(2));
    check_own<qv_predict_intra_chroma_420_plane_h264_8u_namespace::impl>(&args.chroma8u(3));
    check_own<qv_predict_intra_chroma_420_dc_h264_16u_namespace::impl>(&args.chroma16u(0));
    check_own<qv_predict_intra_chroma_420_horizontal_h264_16u_namespace::impl>(&args.chroma16u(1));
    check_own<qv_predict_intra_chroma_420_vertical_h264_16u_namespace::impl>(&args.chroma16u(2));
    check_own<qv_predict_intra_chroma_420_plane_h264_16u_namespace::impl>(&args.chroma16u(3));
    check_own<qv_predict_intra_chroma_422_dc_h264_8u_namespace::impl>(&args.chroma8u(0));
    check_own<qv_predict_intra_chroma_422_horizontal_h264_8u_namespace::impl>(&args.chroma8u(1));
    check_own<qv_predict_intra_chroma_422_vertical_h264_8u_namespace::impl>(&args.chroma8u(2));
    check_own<qv_predict_intra_chroma_422_plane_h264_8u_namespace::impl>(&args.chroma8u(3));
    check_own<qv_predict_intra_chroma_422_dc_h264_16u_namespace::impl>(&args.chroma16u(0));
    check_own<qv_predict_intra_chroma_422_horizontal_h264_16u_namespace::impl>(&args.chroma16u(1));
    check_own<qv_predict_intra_chroma_422_vertical_h264_16u_namespace::impl>(&args.chroma16u(2));
    check_own<qv_predict_intra_chroma_422_plane_h264_16u_namespace::impl>(&args.chroma16u(3));
    check_own<qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl>(&args.add16s(), args.dcs16);
    check_own<qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl>(&args.add32s(), args.dcs32);
    check_own<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl>(&args.add16s());
    check_own<qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl>(&args.add32s());
    check_own<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace::impl>(&args.dc32s());
    check_own<qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace::impl>(&args.dc16s());
    check_own<qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace::impl>(&args.dc32s());
}

// The SSE2 rows of the H.264 intra predictors, both sample depths.
// One unit holds an instruction set's rows: its name gives them their compiler options.

#include "qv_h264_intra_prediction_simd.h"

// Builds H.264 intra predictions, filling a luma block or both chroma planes from neighbouring
// samples that are already reconstructed, so the neighbours must be final before a call. Each
// function fixes the mode, block size and sample depth and passes the work to an ipx helper; where
// both depths call the same helper, the type of pParams tells them apart. Plain luma copies go
// through block_of, chroma copies through on_both_planes, and the other modes hand over the whole
// of pParams. Nothing is kept here between calls.
void qv_predict_intra_luma_4x4_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::vertical(ipx::block_of(pParams), 4, 4);
}

void qv_predict_intra_luma_4x4_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::horizontal(ipx::block_of(pParams), 4, 4);
}

void qv_predict_intra_luma_4x4_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // DC takes all of pParams, not just a block, because H.264 averages whichever of the upper row
    // and left column are available, and uses mid-grey, 128 at 8 bits, when neither is.
    ipx::luma_dc<4>(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // In H.264 this mode reads the four samples above and the four above right, and a sample
    // depends only on x + y, so 4x4 has seven distinct values, for sums 0 to 6.
    ipx::luma4x4_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // Unlike down-left, this mode needs the row above, the left column and the corner between
    // them; a sample depends only on x - y, and the main diagonal is centred on the corner.
    ipx::luma4x4_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_4x4_vertical_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // H.264 chooses the filter here by 2x - y: even values from zero up average two neighbours,
    // odd ones weight three. At x = 1, y = 0 the value is 2, so two are averaged.
    ipx::luma4x4_vertical_right(pParams);
}

void qv_predict_intra_luma_4x4_vertical_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma4x4_vertical_left(pParams);
}

void qv_predict_intra_luma_8x8_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // The 8x8 modes have helpers of their own, even for plain copies, because H.264 smooths the
    // neighbours before 8x8 luma prediction. Using ipx::vertical here would copy the unsmoothed
    // row and drift from the encoder.
    ipx::luma8x8_vertical(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_horizontal(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_8x8_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // This average is also taken over smoothed neighbours, so it is not interchangeable with
    // luma_dc at size 8.
    ipx::luma8x8_dc(pParams);
}

void qv_predict_intra_luma_8x8_vertical_right_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_vertical_right(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_down_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_horizontal_down(pParams);
}

void qv_predict_intra_luma_8x8_vertical_left_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma8x8_vertical_left(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_up_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // Horizontal-up reads only the left column. Positions that would run past its end repeat the
    // last smoothed left sample, which fills the lower right of the block.
    ipx::luma8x8_horizontal_up(pParams);
}

void qv_predict_intra_luma_16x16_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::horizontal(ipx::block_of(pParams), 16, 16);
}

void qv_predict_intra_luma_4x4_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    // The 16-bit rows start here. The sizes count samples, not bytes, so they match the 8-bit rows
    // although a row of four now takes eight bytes.
    ipx::vertical(ipx::block_of(pParams), 4, 4);
}

void qv_predict_intra_luma_4x4_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::horizontal(ipx::block_of(pParams), 4, 4);
}

void qv_predict_intra_luma_4x4_dc_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma_dc<4>(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma4x4_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma4x4_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_4x4_vertical_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma4x4_vertical_right(pParams);
}

void qv_predict_intra_luma_4x4_vertical_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma4x4_vertical_left(pParams);
}

void qv_predict_intra_luma_8x8_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_vertical(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_horizontal(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_diagonal_down_left(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_diagonal_down_right(pParams);
}

void qv_predict_intra_luma_8x8_dc_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_dc(pParams);
}

void qv_predict_intra_luma_8x8_vertical_right_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_vertical_right(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_horizontal_down(pParams);
}

void qv_predict_intra_luma_8x8_vertical_left_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_vertical_left(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_up_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::luma8x8_horizontal_up(pParams);
}

void qv_predict_intra_luma_16x16_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    ipx::horizontal(ipx::block_of(pParams), 16, 16);
}

void qv_predict_intra_luma_16x16_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    ipx::luma_dc<16>(pParams);
}

void qv_predict_intra_luma_16x16_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    // Plane prediction fits a linear gradient to the border, so it needs the row above, the left
    // column and the corner, and clips each result to the sample range.
    ipx::luma16x16_plane_8u(pParams);
}

void qv_predict_intra_chroma_420_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // The template argument is the height of the chroma block: 8 rows for 4:2:0 and 16 for 4:2:2,
    // the width being 8 in both.
    ipx::chroma_dc<8>(pParams);
}

void qv_predict_intra_chroma_420_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // The lambda is generic because the type of b follows the sample depth; the same body serves
    // the 16-bit row below.
    ipx::on_both_planes(pParams, [](auto b) { ipx::horizontal(b, 8, 8); });
}

void qv_predict_intra_chroma_420_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::horizontal(b, 8, 8); });
}

void qv_predict_intra_chroma_420_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::vertical(b, 8, 8); });
}

void qv_predict_intra_chroma_420_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::vertical(b, 8, 8); });
}

void qv_predict_intra_chroma_420_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // The height also changes the arithmetic: H.264 scales the vertical gradient by 34 for 8 rows
    // but by 5 for 16, so the two instances must not be swapped.
    ipx::chroma_plane_8u<8>(pParams);
}

void qv_predict_intra_chroma_420_plane_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::chroma_plane_16u<8>(pParams);
}

void qv_predict_intra_chroma_422_dc_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // H.264 gives each 4x4 chroma block its own DC value, so an 8x16 plane has eight of them,
    // against four in 4:2:0.
    ipx::chroma_dc<16>(pParams);
}

void qv_predict_intra_chroma_422_dc_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::chroma_dc<16>(pParams);
}

void qv_predict_intra_chroma_422_horizontal_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // Width comes before height. Exchanging the two would write 16 samples across and only 8 rows
    // down, over the neighbouring block.
    ipx::on_both_planes(pParams, [](auto b) { ipx::horizontal(b, 8, 16); });
}

void qv_predict_intra_chroma_422_horizontal_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::horizontal(b, 8, 16); });
}

void qv_predict_intra_chroma_422_vertical_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::vertical(b, 8, 16); });
}

void qv_predict_intra_chroma_422_vertical_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::on_both_planes(pParams, [](auto b) { ipx::vertical(b, 8, 16); });
}

void qv_predict_intra_chroma_422_plane_h264_8u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    ipx::chroma_plane_8u<16>(pParams);
}

void qv_predict_intra_chroma_422_plane_h264_16u_sse2_asm(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    ipx::chroma_plane_16u<16>(pParams);
}

// The spies' installation over every slot and pointer construction reaches.
#include "qv_h264_construct_spy.h"

namespace h264_spy {

using A16 = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_16S;
using A32 = QV_INVERSE_TRANSFORM_ADD_PARAMETERS_H264_32S;
using D16 = QV_INVERSE_TRANSFORM_PARAMETERS_H264_16S;
using D32 = QV_INVERSE_TRANSFORM_PARAMETERS_H264_32S;

SpyInstaller::SpyInstaller()
{
    swap_all(qv_predict_intra_luma_4x4_h264_8u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_8U>);
    swap_all(qv_predict_intra_luma_4x4_h264_16u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_16U>);
    swap_all(qv_predict_intra_luma_8x8_h264_8u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_8U>);
    swap_all(qv_predict_intra_luma_8x8_h264_16u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_16U>);
    swap_all(qv_predict_intra_luma_16x16_h264_8u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_8U>);
    swap_all(qv_predict_intra_luma_16x16_h264_16u_namespace::table, &predict_luma<QV_PREDICT_INTRA_LUMA_H264_16U>);
    swap_all(qv_predict_intra_chroma_420_h264_8u_namespace::table, &predict_chroma<QV_PREDICT_INTRA_CHROMA_H264_8U>);
    swap_all(qv_predict_intra_chroma_420_h264_16u_namespace::table, &predict_chroma<QV_PREDICT_INTRA_CHROMA_H264_16U>);
    swap_all(qv_predict_intra_chroma_422_h264_8u_namespace::table, &predict_chroma<QV_PREDICT_INTRA_CHROMA_H264_8U>);
    swap_all(qv_predict_intra_chroma_422_h264_16u_namespace::table, &predict_chroma<QV_PREDICT_INTRA_CHROMA_H264_16U>);
    swap(qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl::p, &luma_dc<D16>);
    swap(qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl::p, &single<'4', 16, A16>);
    swap(qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl::p, &single<'8', 64, A16>);
    swap(qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table[0], &chroma_dc<D16, 0>);
    swap(qv_inverse_quant_transform_chroma_420_dc_h264_16s_namespace::table[1], &chroma_dc<D16, 1>);
    swap(qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table[0], &chroma_dc<D16, 0>);
    swap(qv_inverse_quant_transform_chroma_422_dc_h264_16s_namespace::table[1], &chroma_dc<D16, 1>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table[0], &intra_pair<A16, int16_t, 0>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table[0], &inter_pair<A16, 0>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table[1], &intra_pair<A16, int16_t, 1>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table[1], &inter_pair<A16, 1>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table[2], &intra_pair<A16, int16_t, 2>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table[2], &inter_pair<A16, 2>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_16s_namespace::table[3], &intra_pair<A16, int16_t, 3>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_16s_namespace::table[3], &inter_pair<A16, 3>);
    swap(qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl::p, &luma_dc<D32>);
    swap(qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl::p, &single<'4', 16, A32>);
    swap(qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl::p, &single<'8', 64, A32>);
    swap(qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table[0], &chroma_dc<D32, 0>);
    swap(qv_inverse_quant_transform_chroma_420_dc_h264_32s_namespace::table[1], &chroma_dc<D32, 1>);
    swap(qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table[0], &chroma_dc<D32, 0>);
    swap(qv_inverse_quant_transform_chroma_422_dc_h264_32s_namespace::table[1], &chroma_dc<D32, 1>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table[0], &intra_pair<A32, int32_t, 0>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table[0], &inter_pair<A32, 0>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table[1], &intra_pair<A32, int32_t, 1>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table[1], &inter_pair<A32, 1>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table[2], &intra_pair<A32, int32_t, 2>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table[2], &inter_pair<A32, 2>);
    swap(qv_inverse_quant_transform_add_intra_4x4_h264_32s_namespace::table[3], &intra_pair<A32, int32_t, 3>);
    swap(qv_inverse_quant_transform_add_inter_4x4_h264_32s_namespace::table[3], &inter_pair<A32, 3>);
    swap(qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl::p, &luma_dc<D16>);
    swap(qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl::p, &single<'4', 16, A16>);
    swap(qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl::p, &single<'8', 64, A16>);
    swap(qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table[0], &chroma_dc<D16, 0>);
    swap(qv_inverse_scale_transform_chroma_420_dc_h264_16s_namespace::table[1], &chroma_dc<D16, 1>);
    swap(qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table[0], &chroma_dc<D16, 0>);
    swap(qv_inverse_scale_transform_chroma_422_dc_h264_16s_namespace::table[1], &chroma_dc<D16, 1>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table[0], &intra_pair<A16, int16_t, 0>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table[0], &inter_pair<A16, 0>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table[1], &intra_pair<A16, int16_t, 1>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table[1], &inter_pair<A16, 1>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table[2], &intra_pair<A16, int16_t, 2>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table[2], &inter_pair<A16, 2>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_16s_namespace::table[3], &intra_pair<A16, int16_t, 3>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_16s_namespace::table[3], &inter_pair<A16, 3>);
    swap(qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl::p, &luma_dc<D32>);
    swap(qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl::p, &single<'4', 16, A32>);
    swap(qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl::p, &single<'8', 64, A32>);
    swap(qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table[0], &chroma_dc<D32, 0>);
    swap(qv_inverse_scale_transform_chroma_420_dc_h264_32s_namespace::table[1], &chroma_dc<D32, 1>);
    swap(qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table[0], &chroma_dc<D32, 0>);
    swap(qv_inverse_scale_transform_chroma_422_dc_h264_32s_namespace::table[1], &chroma_dc<D32, 1>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table[0], &intra_pair<A32, int32_t, 0>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[0], &inter_pair<A32, 0>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table[1], &intra_pair<A32, int32_t, 1>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[1], &inter_pair<A32, 1>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table[2], &intra_pair<A32, int32_t, 2>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[2], &inter_pair<A32, 2>);
    swap(qv_inverse_scale_transform_add_intra_4x4_h264_32s_namespace::table[3], &intra_pair<A32, int32_t, 3>);
    swap(qv_inverse_scale_transform_add_inter_4x4_h264_32s_namespace::table[3], &inter_pair<A32, 3>);
}

SpyInstaller::~SpyInstaller()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        it->restore(it->slot, it->value);
}

} // namespace h264_spy

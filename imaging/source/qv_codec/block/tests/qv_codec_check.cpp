// The block families in the kernel check, each with the checker of its
// signature kind.
#include "qv_codec/block/tests/qv_codec_checkers.h"

#include "qv_test_system/kernel_registry.h"

namespace {

// A checker for the registry, over one of the block checkers.
#define QV_CODEC_CHECKER(name) [](auto& check) { qv_codec_test::name(check); }

} // namespace

QVTS_REGISTER_FAMILY(qv_get_sum_of_abs_8x8_16s_namespace::impl, QV_CODEC_CHECKER(check_sum_of_abs));
QVTS_REGISTER_FAMILY(qv_quantize_blocks_14bits_16s_namespace::impl, QV_CODEC_CHECKER(check_quantize_record));
QVTS_REGISTER_FAMILY(qv_quantize_blocks_11bits_and_descale_16s_namespace::impl, QV_CODEC_CHECKER(check_quantize_record));
QVTS_REGISTER_FAMILY(qv_quantize_block_11bits_and_descale_16s_namespace::impl, QV_CODEC_CHECKER(check_quantize_block));
QVTS_REGISTER_FAMILY(qv_quantize_blocks_on_value_16s_namespace::impl, QV_CODEC_CHECKER(check_quantize_record));
QVTS_REGISTER_FAMILY(qv_quantize_on_value_16s_namespace::impl, QV_CODEC_CHECKER(check_quantize_value));
QVTS_REGISTER_FAMILY(qv_inverse_quantize_blocks_16s_namespace::impl, QV_CODEC_CHECKER(check_inverse_quantize));
QVTS_REGISTER_FAMILY(qv_prepare_inverse_quantizing_matrix_mpeg2_16s_namespace::impl, QV_CODEC_CHECKER(check_matrix));
QVTS_REGISTER_FAMILY(qv_do_8x8_dct_16s_namespace::impl, QV_CODEC_CHECKER(check_dct_blocks));
QVTS_REGISTER_FAMILY(qv_do_8x8_dct_scale_16s_namespace::impl, QV_CODEC_CHECKER(check_dct_blocks));
QVTS_REGISTER_FAMILY(qv_do_8x8_dct_scale15_16s_namespace::impl, QV_CODEC_CHECKER(check_dct_depth));
QVTS_REGISTER_FAMILY(qv_do_2x4x8_dct_scale_dv_16s_namespace::impl, QV_CODEC_CHECKER(check_dct_pair));
QVTS_REGISTER_FAMILY(qv_do_8x8_idct_16s_namespace::impl, QV_CODEC_CHECKER(check_idct_record));
QVTS_REGISTER_FAMILY(qv_do_8x8_idct_scaled_4_bits_16s_namespace::impl, QV_CODEC_CHECKER(check_idct_record));
QVTS_REGISTER_FAMILY(qv_do_8x8_idct_scaled15_16s_namespace::impl, QV_CODEC_CHECKER(check_idct_record));
QVTS_REGISTER_FAMILY(qv_do_8x8_idct_block_16s_namespace::impl, QV_CODEC_CHECKER(check_idct_block));
QVTS_REGISTER_FAMILY(qv_do_2x4x8_idct_block_dv_16s_namespace::impl, QV_CODEC_CHECKER(check_idct_block));

// The block families in the kernel check, each with the checker of its
// signature kind and the entry point that calls it.
#include "qv_codec/block/tests/qv_codec_checkers.h"
#include "qv_codec/qv_codec.h"
#include "qv_codec/tests/qv_codec_entry_points.h"

#include "qv_test_system/kernel_registry.h"

namespace {

// A checker for the registry, over one of the block checkers.
#define QV_CODEC_CHECKER(name) [](auto& check) { qv_codec_test::name(check); }

} // namespace

// Registers each block family with its public entry point and the checker that compares its rows
// with the reference. The checkers are templates over the check object, so QV_CODEC_CHECKER wraps
// each one in a generic lambda that can be passed as a macro argument. The checker has to match
// the family's argument list, because it calls the reference and the row directly.
QV_CODEC_FAMILY(qv_get_sum_of_abs_8x8_16s, qvGetSumOfAbs8x8_16s, plain, QV_CODEC_CHECKER(check_sum_of_abs));
// The record checker searches the family name for 14bits, 11bits and on_value to pick input ranges
// and arguments, so renaming a family can change what it is tested on.
QV_CODEC_FAMILY(qv_quantize_blocks_14bits_16s, qvQuantizeBlocks14Bits_16s, plain,
                QV_CODEC_CHECKER(check_quantize_record));
QV_CODEC_FAMILY(qv_quantize_blocks_11bits_and_descale_16s, qvQuantizeBlocks11BitsAndDescale_16s, plain,
                QV_CODEC_CHECKER(check_quantize_record));
// The single-block form takes destination, level count, source and table as loose arguments, not a
// parameter record.
QV_CODEC_FAMILY(qv_quantize_block_11bits_and_descale_16s, qvQuantizeBlock11BitsAndDescale_16s, plain,
                QV_CODEC_CHECKER(check_quantize_block));
QV_CODEC_FAMILY(qv_quantize_blocks_on_value_16s, qvQuantizeBlocksOnValue_16s, plain,
                QV_CODEC_CHECKER(check_quantize_record));
QV_CODEC_FAMILY(qv_quantize_on_value_16s, qvQuantizeOnValue_16s, plain, QV_CODEC_CHECKER(check_quantize_value));
QV_CODEC_FAMILY(qv_inverse_quantize_blocks_16s, qvInverseQuantizeBlocks_16s, plain,
                QV_CODEC_CHECKER(check_inverse_quantize));
QV_CODEC_FAMILY(qv_prepare_inverse_quantizing_matrix_mpeg2_16s, qvPrepareInverseQuantizingMatrix_MPEG2_16s, plain,
                QV_CODEC_CHECKER(check_matrix));
QV_CODEC_FAMILY(qv_do_8x8_dct_16s, qvDo8x8DCT_16s, plain, QV_CODEC_CHECKER(check_dct_blocks));
QV_CODEC_FAMILY(qv_do_8x8_dct_scale_16s, qvDo8x8DCTScale_16s, plain, QV_CODEC_CHECKER(check_dct_blocks));
// This transform takes a third argument, run from 0 to 4, which check_dct_blocks does not pass.
QV_CODEC_FAMILY(qv_do_8x8_dct_scale15_16s, qvDo8x8DCTScale15_16s, plain, QV_CODEC_CHECKER(check_dct_depth));
// Destination and source are separate arguments, so this pair form is tried in place and apart.
QV_CODEC_FAMILY(qv_do_2x4x8_dct_scale_dv_16s, qvDo2x4x8DCTScale_DV_16s, plain, QV_CODEC_CHECKER(check_dct_pair));
QV_CODEC_FAMILY(qv_do_8x8_idct_16s, qvDo8x8IDCT_16s, plain, QV_CODEC_CHECKER(check_idct_record));
QV_CODEC_FAMILY(qv_do_8x8_idct_scaled_4_bits_16s, qvDo8x8IDCTScaled4Bits_16s, plain,
                QV_CODEC_CHECKER(check_idct_record));
QV_CODEC_FAMILY(qv_do_8x8_idct_scaled15_16s, qvDo8x8IDCTScaled15_16s, plain, QV_CODEC_CHECKER(check_idct_record));
QV_CODEC_FAMILY(qv_do_8x8_idct_block_16s, qvDo8x8IDCTBlock_16s, plain, QV_CODEC_CHECKER(check_idct_block));
QV_CODEC_FAMILY(qv_do_2x4x8_idct_block_dv_16s, qvDo2x4x8IDCTBlock_DV_16s, plain, QV_CODEC_CHECKER(check_idct_block));

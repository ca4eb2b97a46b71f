// Entry points of the block-codec core that the intra-frame codecs call.
// Kernels check no argument and report nothing; each entry point passes its
// call to the row its family picked for this processor on its first call.
// Ranges and alignments the callers keep: quantiser sources and
// destinations 32-byte aligned, other blocks, tables and matrices 16; the
// transforms take any alignment.
#pragma once

#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_records.h"
#include "qv_codec/qv_codec_save_mcu.h"

#include <cstdint>

// Activity: sum of the 64 absolute values.
uint32_t qvGetSumOfAbs8x8_16s(const int16_t* psBlock);

// Quantisers; each also yields every block's number of levels.
void qvQuantizeBlocks14Bits_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams);
void qvQuantizeBlocks11BitsAndDescale_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams);
void qvQuantizeBlock11BitsAndDescale_16s(int16_t* psDestination, uint32_t* pNumLevels, const int16_t* psSource,
                                         const int16_t* psTable);
void qvQuantizeBlocksOnValue_16s(const QV_QUANTIZE_PARAMETERS* pQuantizeParams);
uint16_t qvQuantizeOnValue_16s(uint16_t value, uint32_t qValue);

// Inverse quantisation and the MPEG-2 intra matrix (psUserMatrix may be null).
void qvInverseQuantizeBlocks_16s(const QV_INVERSE_QUANTIZING_PARAMETERS* pInverseQuantizingParam);
void qvPrepareInverseQuantizingMatrix_MPEG2_16s(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                uint32_t intra_dc_precision, uint32_t quantiser_scale);

// Forward transforms, in place except the 2-4-8 form (which may be).
void qvDo8x8DCT_16s(int16_t* psBlocks, uint32_t numBlocks);
void qvDo8x8DCTScale_16s(int16_t* psBlocks, uint32_t numBlocks);
void qvDo8x8DCTScale15_16s(int16_t* psBlocks, uint32_t numBlocks, uint32_t bitDepthMinus8);
void qvDo2x4x8DCTScale_DV_16s(int16_t* psDestinationBlock, const int16_t* psSourceBlock);

// Inverse transforms, in place.
void qvDo8x8IDCT_16s(const QV_IDCT_MCU* pMCU);
void qvDo8x8IDCTScaled4Bits_16s(const QV_IDCT_MCU* pMCU);
void qvDo8x8IDCTScaled15_16s(const QV_IDCT_MCU* pMCU);
void qvDo8x8IDCTBlock_16s(int16_t* psBlock, uint32_t numLevels);
void qvDo2x4x8IDCTBlock_DV_16s(int16_t* psBlock, uint32_t numLevels);

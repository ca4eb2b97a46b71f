// Signatures and rows of the DV block kernels: the AC decoder and the
// inverse quantisers. The only header the asm/ units of these families
// see; they take constant copies of the plain tables it brings.
#pragma once

#include "qv_dv/qv_dv_decode_types.h"
#include "qv_dv/qv_dv_huffman_tables.h"
#include "qv_dv/qv_dv_quant_tables.h"

#include <cstdint>

namespace qv_inverse_quantize_block_dv_16s_namespace {
using function_t = void (*)(int16_t* psBlock, uint32_t numLevels, uint32_t qno, uint32_t classNumber, uint32_t mo);
}
void qv_inverse_quantize_block_dv_16s_reference(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                                uint32_t classNumber, uint32_t mo);
void qv_inverse_quantize_block_dv_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                               uint32_t classNumber, uint32_t mo);
void qv_inverse_quantize_block_dv_16s_sse3s_asm(int16_t* psBlock, uint32_t numLevels, uint32_t qno,
                                                uint32_t classNumber, uint32_t mo);

namespace qv_inverse_quantize_block_dv100_16s_namespace {
using function_t = void (*)(int16_t* psBlock, uint32_t numLevels, QuovantSoftware::eDV100WeightingType type,
                            uint32_t qStep);
}
void qv_inverse_quantize_block_dv100_16s_reference(int16_t* psBlock, uint32_t numLevels,
                                                   QuovantSoftware::eDV100WeightingType type, uint32_t qStep);
void qv_inverse_quantize_block_dv100_16s_sse2_asm(int16_t* psBlock, uint32_t numLevels,
                                                  QuovantSoftware::eDV100WeightingType type, uint32_t qStep);
void qv_inverse_quantize_block_dv100_16s_sse41_asm(int16_t* psBlock, uint32_t numLevels,
                                                   QuovantSoftware::eDV100WeightingType type, uint32_t qStep);
void qv_inverse_quantize_block_dv100_16s_avx2_asm(int16_t* psBlock, uint32_t numLevels,
                                                  QuovantSoftware::eDV100WeightingType type, uint32_t qStep);

// The AC decoder of one block from one area (qv_dv_huffman_tables.h).
namespace qv_decode_ac_dv_16s_namespace {
using function_t = QuovantSoftware::eDVDecodeStatus (*)(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                        QuovantSoftware::DV_STREAM_CONTEXT* pStream);
}
QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_reference(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                               QuovantSoftware::DV_STREAM_CONTEXT* pStream);
QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_sse2_asm(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                              QuovantSoftware::DV_STREAM_CONTEXT* pStream);
QuovantSoftware::eDVDecodeStatus qv_decode_ac_dv_16s_bmi_asm(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                             QuovantSoftware::DV_STREAM_CONTEXT* pStream);

// The codes of one segment (five video blocks from pSegment on) into the
// blocks of psMCU, which the caller has zeroed, and each block's last scan
// position plus 1 into pNumLevels; kind: 0 DV and DVCPRO (30 blocks), 1
// DVCPRO50 (20), 2 DVCPRO100 (40). Reads only the five blocks.
namespace qv_decode_segment_vlc_dv_16s_namespace {
using function_t = void (*)(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment, uint32_t kind);
}
void qv_decode_segment_vlc_dv_16s_reference(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                            uint32_t kind);
void qv_decode_segment_vlc_dv_16s_sse2_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                           uint32_t kind);
void qv_decode_segment_vlc_dv_16s_bmi_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                          uint32_t kind);
void qv_decode_segment_vlc_dv_16s_bmi2_asm(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment,
                                           uint32_t kind);

// Signatures and rows of the DV block encoding kernels: the weightings of
// DV and DVCPRO100 blocks, the AC writer and the copy of overflow bits.
// The only header the asm/ units of these families see.
#pragma once

#include "qv_dv/qv_dv_decode_types.h"
#include "qv_dv/qv_dv_encode_tables.h"
#include "qv_dv/qv_dv_encode_types.h"

#include <cstdint>

namespace qv_weight_block_15bits_dv_16s_namespace {
using function_t = void (*)(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode);
}
void qv_weight_block_15bits_dv_16s_reference(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode);
void qv_weight_block_15bits_dv_16s_sse2_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode);
void qv_weight_block_15bits_dv_16s_sse3s_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode);
void qv_weight_block_15bits_dv_16s_sse41_asm(int16_t* psBlock, uint32_t* pMaxAbsACLevel, uint32_t mode);

namespace qv_weight_block_15bits_dv100_16s_namespace {
using function_t = void (*)(int16_t* psBlocks, uint32_t* pMaxAbsACLevels, QuovantSoftware::eDV100WeightingType type,
                            uint32_t numBlocks);
}
void qv_weight_block_15bits_dv100_16s_reference(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                                QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks);
void qv_weight_block_15bits_dv100_16s_sse2_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                               QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks);
void qv_weight_block_15bits_dv100_16s_sse3s_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                                QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks);
void qv_weight_block_15bits_dv100_16s_sse41_asm(int16_t* psBlocks, uint32_t* pMaxAbsACLevels,
                                                QuovantSoftware::eDV100WeightingType type, uint32_t numBlocks);

namespace qv_encode_ac_vlc_dv_16s_namespace {
using function_t = QuovantSoftware::eDVEncodeStatus (*)(QuovantSoftware::DV_STREAM_ENC_CONTEXT* pStream,
                                                        const QuovantSoftware::DV_BLOCK_ENC_CONTEXT* pBlock);
}
QuovantSoftware::eDVEncodeStatus qv_encode_ac_vlc_dv_16s_reference(QuovantSoftware::DV_STREAM_ENC_CONTEXT* pStream,
                                                                   const QuovantSoftware::DV_BLOCK_ENC_CONTEXT* pBlock);
QuovantSoftware::eDVEncodeStatus qv_encode_ac_vlc_dv_16s_bmi_asm(QuovantSoftware::DV_STREAM_ENC_CONTEXT* pStream,
                                                                 const QuovantSoftware::DV_BLOCK_ENC_CONTEXT* pBlock);

namespace qv_copy_ac_bits_vlc_dv_8u_namespace {
using function_t = QuovantSoftware::eDVEncodeStatus (*)(QuovantSoftware::DV_STREAM_ENC_CONTEXT* pRecipient,
                                                        QuovantSoftware::DV_STREAM_ENC_CONTEXT* pDonor);
}
QuovantSoftware::eDVEncodeStatus qv_copy_ac_bits_vlc_dv_8u_reference(QuovantSoftware::DV_STREAM_ENC_CONTEXT* pRecipient,
                                                                     QuovantSoftware::DV_STREAM_ENC_CONTEXT* pDonor);

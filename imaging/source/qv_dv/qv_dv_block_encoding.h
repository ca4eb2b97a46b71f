// The DV block encoding kernels: weighting, the 2-4-8 reorder, the exact
// coded sizes of blocks and macroblocks, and the segment writers. They
// check nothing: blocks are quantised, AC magnitudes above 255 are coded
// as 255 (in the sizes and the writers alike), numLevels is 0-64.
#pragma once

#include "qv_dv/qv_dv_decode_types.h"
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_encode_types.h"

#include <cstdint>

namespace QuovantSoftware {

// Each coefficient times DVWeightingTable[mode] (Q15, rounded);
// *pMaxAbsACLevel is the largest weighted magnitude of positions 1-63.
void qvWeightBlock15Bits_DV_16s(int16_t* psBlock, uint32_t* pMaxAbsACLevel, eDVBlockMode mode);
// numBlocks consecutive blocks by DV100WeightTable[type], one maximum each.
void qvWeightBlock15Bits_DV100_16s(int16_t* psBlocks, uint32_t* pMaxAbsACLevels, eDV100WeightingType type,
                                   uint32_t numBlocks);

// Stores a 2-4-8 block so that the zig-zag visits it in the 2-4-8 scan.
void qvReorderBlock2x4x8To8x8_DV_16s(int16_t* psBlock);

// Bits the block codes to with header.numLevels levels: header, AC codes
// and end of block.
void qvGetBlockSizeVLC_DV_16s(uint32_t* pBlockSize, const int16_t* psBlock, const DV_BLOCK_HEADER& header);
// Of the six blocks of a DV macroblock; of the four of a DVCPRO50 one with
// its two empty blocks; of the eight of a DVCPRO100 one, stored as the
// halves Y0 Y1 Cr0 Cb0, Y2 Y3 Cr1 Cb1, the sizes in header order.
void qvGetMBSizeVLC_DV_16s(uint32_t* pMBSize, const int16_t* psBlocks, const DV_MBLOCK_HEADER& header);
void qvGetMBSizeVLC_DVCPRO50_16s(uint32_t* pMBSize, const int16_t* psBlocks, const DV_MBLOCK_HEADER& header);
void qvGetMBSizeVLC_DVCPRO100_16s(uint32_t* pMBSize, uint32_t* pBlockSizes, const int16_t* psBlocks,
                                  const DV_MBLOCK_HEADER& header);

// One segment's five macroblocks into its five video blocks: QNO and the
// areas (bytes 3-79); the IDs are left alone. Blocks 5 x 6 x 64 (DV), 5 x 4
// x 64 (DVCPRO50: Y0 Y1 Cr Cb), 5 x 8 x 64 (DVCPRO100: Y0-Y3 Cr0 Cr1 Cb0 Cb1).
void qvEncodeMCUVLC_DV_16s(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                           const DV_MBLOCK_HEADER (&headers)[5]);
void qvEncodeMCUVLC_DVCPRO50_16s(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                                 const DV_MBLOCK_HEADER (&headers)[5]);
void qvEncodeMCUVLC_DVCPRO100_16s(DIF_VIDEO_BLOCK_DV100 (&segment)[5], const int16_t* psBlocks,
                                  const DV_MBLOCK_HEADER (&headers)[5]);

// The writer's pieces (PutBits is in qv_dv_encode_types.h), for the tests:
// one block into its area (header and AC codes), the copy of a donor's overflow into a recipient's room, and
// the zero bits to an area's end.
eDVEncodeStatus qv_encode_block_vlc_dv_16s_reference(DV_STREAM_ENC_CONTEXT* pStream,
                                                     const DV_BLOCK_ENC_CONTEXT* pBlock);
eDVEncodeStatus qvCopyACBits_DV_8u(DV_STREAM_ENC_CONTEXT* pRecipient, DV_STREAM_ENC_CONTEXT* pDonor);
void qv_flush_ac_bits_vlc_dv_8u(DV_STREAM_ENC_CONTEXT* pStream);

} // namespace QuovantSoftware

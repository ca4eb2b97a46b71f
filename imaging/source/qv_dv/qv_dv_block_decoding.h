// The DV block kernels the decoders call per block.
#pragma once

#include "qv_dv/qv_dv_decode_types.h"
#include "qv_dv/qv_dv_dif.h"

#include <cstdint>

namespace QuovantSoftware {

// Dequantises and unweights one block of DV, DVCPRO or DVCPRO50 in place:
// the steps of DVQuantSteps[qno][classNumber] by area of mode mo, then the
// inverse weights of that mode; the DC is only scaled by 4. Coefficients at
// scan positions from numLevels on must be zero.
void qvInverseQuantizeBlock_DV_16s(int16_t* psBlock, uint32_t numLevels, uint32_t qno, uint32_t classNumber,
                                   uint32_t mo);

// The same for DVCPRO100: weights of the given type and one step,
// DV100QuantizationSteps[qno][class].
void qvInverseQuantizeBlock_DV100_16s(int16_t* psBlock, uint32_t numLevels, eDV100WeightingType type,
                                      uint32_t qStep);

// Pass 1 of one block: its 16-bit header (DC, mode, class) from the start
// of its own area, then the AC decoder unless the header's last four bits
// are already the end of block.
eDVDecodeStatus qv_decode_block_dv_16s_reference(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream);

// The AC decoder (the dispatched row of qv_decode_ac_dv_16s).
eDVDecodeStatus qvDecodeACBlock_DV_16s(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream);

// The codes of one segment (five video blocks from pSegment on) into the
// blocks of psMCU, which the caller has zeroed: 30 blocks for DV and
// DVCPRO, 20 for DVCPRO50, 40 for DVCPRO100, with the overflow of bits
// between the areas of a macroblock and then of the segment. pNumLevels
// gets each block's last scan position plus 1. Reads only the five blocks.
void qvDecodeMCUVLC_DV_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment);
void qvDecodeMCUVLC_DVCPRO50_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment);
void qvDecodeMCUVLC_DVCPRO100_16s(int16_t* psMCU, uint32_t* pNumLevels, const DIF_VIDEO_BLOCK* pSegment);

} // namespace QuovantSoftware

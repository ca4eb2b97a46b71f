#pragma once

#include <cstdint>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

// What the CABAC parser's residual methods read and write of the
// decompressor below them: the macroblock and its neighbours, the coded
// block pattern they fill in, and the coefficient write pointers.
template <class residual_t>
struct H264ResidualState {
    H264_MB_INFO* m_pMbInfo = nullptr;
    H264_MB_INFO* m_pLeftMb[4] = {};
    uint32_t m_leftLumaBlock[4] = {3, 7, 11, 15};
    uint32_t m_leftChromaBlock[4] = {1, 3, 5, 7};
    H264_MB_INFO* m_pAboveMb = nullptr;
    uint32_t coded_block_pattern = 0;
    residual_t* m_pWriteCoeffsLuma = nullptr;
    residual_t* m_pWriteCoeffsChroma = nullptr;
};

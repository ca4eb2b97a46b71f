// CABAC transform_size_8x8_flag, coded_block_pattern and mb_qp_delta of one macroblock, with the
// QPY update. Written once over the parser: every CABAC parser configuration calls these with
// itself, so the context rules exist in one place.
//
// The parser provides the members of the macroblock walk (m_pMbInfo, m_pLeftMb, m_leftLumaBlock,
// m_pAboveMb, coded_block_pattern, QPyPrev, prev_mb_qp_delta, QpBdOffsetY), its slice's
// decoding context m_decCtx and its arithmetic decoder bitStream. The current record must be
// reset and the neighbour pointers set for the macroblock; a missing neighbour is a null
// pointer, and a skipped or I_PCM neighbour is told apart by the coded_block_pattern its record
// holds (0 and 63).
#pragma once

#include <algorithm>
#include <cstdint>

#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace QuovantSoftware {

template <class Parser>
void DecodeTransformSize8x8Flag(Parser& p) {
    const H264_MB_INFO* left = p.m_pLeftMb[0];
    const H264_MB_INFO* above = p.m_pAboveMb;
    const uint32_t inc = uint32_t(left != nullptr && left->transform_size_8x8_flag != 0) +
                         uint32_t(above != nullptr && above->transform_size_8x8_flag != 0);
    p.m_pMbInfo->transform_size_8x8_flag = uint8_t(DecodeCABACBin(p.bitStream, TRANSFORM_SIZE_8X8_FLAG_CTX + inc));
}

template <class Parser>
void DecodeCBP(Parser& p) {
    // The 8x8 block (coded_block_pattern bit) that holds a 4x4 block of the right-hand column,
    // the only column a left neighbour's block can lie in.
    static constexpr uint32_t LeftMbCbpBitOffset[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 3};

    // Terms are 1 where the neighbouring 8x8 block has no coded luma; a missing neighbour
    // counts 0, a skipped one (pattern 0) 1, an I_PCM one (pattern 63) 0.
    uint32_t leftLuma0 = 0, leftLuma2 = 0, leftChroma0 = 0, leftChroma1 = 0;
    if (const H264_MB_INFO* a = p.m_pLeftMb[0]) {
        // Entry 2 lies in the same macroblock or pair, so it is available together with entry 0.
        leftLuma0 = ((a->coded_block_pattern >> LeftMbCbpBitOffset[p.m_leftLumaBlock[0]]) & 1) ^ 1;
        leftLuma2 = ((p.m_pLeftMb[2]->coded_block_pattern >> LeftMbCbpBitOffset[p.m_leftLumaBlock[2]]) & 1) ^ 1;
        leftChroma0 = uint32_t((a->coded_block_pattern >> 4) != 0);
        leftChroma1 = uint32_t((a->coded_block_pattern >> 4) >= 2);
    }
    uint32_t aboveLuma0 = 0, aboveLuma1 = 0, aboveChroma0 = 0, aboveChroma1 = 0;
    if (const H264_MB_INFO* b = p.m_pAboveMb) {
        aboveLuma0 = ((b->coded_block_pattern >> 2) & 1) ^ 1;
        aboveLuma1 = ((b->coded_block_pattern >> 3) & 1) ^ 1;
        aboveChroma0 = uint32_t((b->coded_block_pattern >> 4) != 0);
        aboveChroma1 = uint32_t((b->coded_block_pattern >> 4) >= 2);
    }

    H264_BIT_STREAM_CABAC& bs = p.bitStream;
    const uint32_t b0 = DecodeCABACBin(bs, LUMA_CBP_CTX + leftLuma0 + 2 * aboveLuma0);
    const uint32_t b1 = DecodeCABACBin(bs, LUMA_CBP_CTX + (b0 ^ 1) + 2 * aboveLuma1);
    const uint32_t b2 = DecodeCABACBin(bs, LUMA_CBP_CTX + leftLuma2 + 2 * (b0 ^ 1));
    const uint32_t b3 = DecodeCABACBin(bs, LUMA_CBP_CTX + (b2 ^ 1) + 2 * (b1 ^ 1));
    uint32_t chroma = 0;
    if (DecodeCABACBin(bs, CHROMA_CBP_CTX + leftChroma0 + 2 * aboveChroma0))
        chroma = 1 + DecodeCABACBin(bs, CHROMA_CBP_CTX + 4 + leftChroma1 + 2 * aboveChroma1);

    const uint32_t cbp = b0 | (b1 << 1) | (b2 << 2) | (b3 << 3) | (chroma << 4);
    p.coded_block_pattern = cbp;
    p.m_pMbInfo->coded_block_pattern = cbp;
}

// kSamplesAbove8Bits: the configurations with samples above 8 bits, the only ones whose luma QP
// range reaches below 0; the 8-bit ones leave QpBdOffsetY unread.
//
// The unary value of a conforming mb_qp_delta is at most 52 + QpBdOffsetY; a longer run is a
// damaged stream and raises the bitstream error (throw int 0) instead of reading on into the
// padding. QPY is computed in 64 bits and clamped into range, so no value a stream carries can
// overflow it or leave it outside the tables it indexes.
template <bool kSamplesAbove8Bits, class Parser>
void DecodeQp(Parser& p) {
    const int32_t qpBdOffsetY = kSamplesAbove8Bits ? p.QpBdOffsetY : 0;
    H264_BIT_STREAM_CABAC& bs = p.bitStream;
    uint32_t n = 0;
    if (DecodeCABACBin(bs, MB_QP_DELTA_CTX + uint32_t(p.m_decCtx.prev_mb_qp_delta != 0))) {
        n = 1;
        if (DecodeCABACBin(bs, MB_QP_DELTA_CTX + 2)) {
            const uint32_t maxValue = 52 + uint32_t(qpBdOffsetY);
            n = 2;
            while (DecodeCABACBin(bs, MB_QP_DELTA_CTX + 3)) {
                if (++n > maxValue)
                    throw 0;
            }
        }
    }
    // Table 9-3: 1, 2, 3, 4 ... map to +1, -1, +2, -2 ...
    const int32_t delta = (n & 1) ? int32_t((n + 1) / 2) : -int32_t(n / 2);
    p.prev_mb_qp_delta = delta;

    const int64_t range = 52 + int64_t(qpBdOffsetY);
    int64_t qp = (int64_t(p.QPyPrev) + delta + 52 + 2 * int64_t(qpBdOffsetY)) % range - qpBdOffsetY;
    qp = std::clamp<int64_t>(qp, -int64_t(qpBdOffsetY), 51);
    p.QPyPrev = int32_t(qp);
    p.m_pMbInfo->QPy = int32_t(qp);
}

}  // namespace QuovantSoftware

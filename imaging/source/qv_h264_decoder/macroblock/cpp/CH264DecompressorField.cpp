// The field walk's own operations: the colocated macroblock of field pictures (ITU-T H.264
// clause 8.4.1.2.1, Table 8-6) and temporal direct between frame and field colocated data
// (8.4.1.2.3).
#include "qv_h264_decoder/macroblock/CH264DecompressorField.h"

#include <algorithm>

#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"

namespace QuovantSoftware {

namespace {

inline bool IsInterMb(const H264_MB_INFO& mb) { return mb.mb_type > 255; }

// Intra colocated macroblocks count as one 16x16 partition.
inline uint32_t ColocatedShape(const H264_MB_INFO& mb) { return IsInterMb(mb) ? mb.mbDivType : uint32_t(Div_16x16); }

// The sub-shape a frame macroblock's shape gives the half of a field macroblock it covers.
inline uint8_t FrameToFieldShape(uint32_t frameShape) {
    if (frameShape == Div_16x16 || frameShape == Div_8x16)
        return Div_8x8;
    return frameShape == Div_16x8 ? uint8_t(Div_8x4) : uint8_t(Div_4x4);
}

inline uint32_t ColocatedBlockList(const H264_MB_INFO& col, uint32_t block) { return (col.predType[block] & 1) ? 0 : 1; }

}  // namespace

bool CH264DecompressorField::IsFieldColocated(const H264_MB_INFO& col) const {
    return m_colFrameStructure == H264_PIC_FIELD_PAIR || (m_colFrameStructure != H264_PIC_FRAME && col.isField);
}

void CH264DecompressorField::SetOneToOne(const H264_MB_INFO* m) {
    for (const H264_MB_INFO*& p : m_pMbInfoCol)
        p = m;
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    if (m_pSlcHeader->direct_spatial_mv_pred_flag) {
        static constexpr uint32_t inferred[4] = {0, 3, 12, 15};
        static constexpr uint32_t plain[4] = {0, 2, 8, 10};
        for (uint32_t q = 0; q < 4; ++q)
            m_spatialBlockCol[q] = inference ? inferred[q] : plain[q];
    } else {
        for (uint32_t b = 0; b < 16; ++b)
            m_temporalBlockCol[b] = inference ? (b & 8 ? 12u : 0u) + (b & 2 ? 3u : 0u) : b;
    }
}

void CH264DecompressorField::SetFrameToField(const H264_MB_INFO* t, const H264_MB_INFO* u) {
    m_pMbInfoCol[0] = m_pMbInfoCol[1] = t;
    m_pMbInfoCol[2] = m_pMbInfoCol[3] = u;
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    if (m_pSlcHeader->direct_spatial_mv_pred_flag) {
        static constexpr uint32_t inferred[4] = {0, 3, 8, 11};
        static constexpr uint32_t plain[4] = {0, 2, 0, 2};
        for (uint32_t q = 0; q < 4; ++q)
            m_spatialBlockCol[q] = inference ? inferred[q] : plain[q];
    } else {
        // Both halves of the field macroblock read the upper two block rows of T and U, as
        // they lie in the field's lines.
        static constexpr uint32_t plain[16] = {0, 1, 2, 3, 8, 9, 10, 11, 0, 1, 2, 3, 8, 9, 10, 11};
        for (uint32_t b = 0; b < 16; ++b)
            m_temporalBlockCol[b] = inference ? (b & 8 ? 8u : 0u) + (b & 2 ? 3u : 0u) : plain[b];
    }
}

void CH264DecompressorField::PrepareColocated() {
    const CH264Picture* colPic = m_pRefs[1][0];
    // Every list entry names a picture once the slice is set up; one without records cannot
    // serve direct prediction.
    if (colPic == nullptr || colPic->m_pMbInfo == nullptr)
        throw 0;
    m_colFrameStructure = colPic->m_frameStructure;
    const ptrdiff_t s = colPic->m_mbInfoStride;
    if (m_colFrameStructure == H264_PIC_FIELD_PAIR) {
        SetOneToOne(colPic->m_pMbInfo + s * ptrdiff_t(m_mbY) + m_mbX);
        return;
    }
    // The records of a frame picture or of a macroblock-adaptive frame: a field's view of them
    // starts one frame row down for the bottom field.
    const ptrdiff_t h = s / 2;
    const H264_MB_INFO* base = colPic->m_pMbInfo - (colPic->m_picStructure == H264_PIC_LOWER_FIELD ? h : 0);
    const H264_MB_INFO* top = base + 2 * ptrdiff_t(m_mbY) * h + m_mbX;
    if (m_colFrameStructure == H264_PIC_FRAME) {
        SetFrameToField(top, top + h);
        return;
    }
    m_pColocatedPair = top;
}

void CH264DecompressorField::SetColocatedMb() {
    if (m_colFrameStructure != H264_PIC_FRAME_MBAFF || m_pColocatedPair == nullptr)
        return;
    const CH264Picture* colPic = m_pRefs[1][0];
    const ptrdiff_t h = colPic->m_mbInfoStride / 2;
    const H264_MB_INFO* p = m_pColocatedPair;
    if (p->isField)
        SetOneToOne(m_pSlcHeader->bottom_field_flag ? p + h : p);
    else
        SetFrameToField(p, p + h);
    ++m_pColocatedPair;
}

void CH264DecompressorField::GetTemporalBMacroBlockDivision() {
    H264_MB_INFO& mb = *m_pMbInfo;
    const H264_MB_INFO& col = *m_pMbInfoCol[0];
    const bool inference = m_pSeqParamSet->direct_8x8_inference_flag != 0;
    if (IsFieldColocated(col)) {
        if (!IsInterMb(col)) {
            mb.mbDivType = Div_16x16;
            return;
        }
        mb.mbDivType = col.mbDivType <= Div_8x8 ? col.mbDivType : Div_8x8;
        for (uint32_t q = 0; q < 4; ++q)
            mb.blockDivType[q] = inference ? uint8_t(Div_8x8) : col.blockDivType[q];
        return;
    }
    const H264_MB_INFO& t = *m_pMbInfoCol[0];
    const H264_MB_INFO& u = *m_pMbInfoCol[2];
    if (ColocatedShape(t) == Div_16x16 && ColocatedShape(u) == Div_16x16) {
        mb.mbDivType = Div_16x8;
        return;
    }
    mb.mbDivType = Div_8x8;
    mb.blockDivType[0] = mb.blockDivType[1] = FrameToFieldShape(ColocatedShape(t));
    mb.blockDivType[2] = mb.blockDivType[3] = FrameToFieldShape(ColocatedShape(u));
}

void CH264DecompressorField::GetTemporalBlock8x8Division(uint32_t q) {
    H264_MB_INFO& mb = *m_pMbInfo;
    if (m_pSeqParamSet->direct_8x8_inference_flag) {
        mb.blockDivType[q] = Div_8x8;
        return;
    }
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    if (IsFieldColocated(col))
        mb.blockDivType[q] = IsInterMb(col) && col.mbDivType == Div_8x8 ? col.blockDivType[q] : uint8_t(Div_8x8);
    else
        mb.blockDivType[q] = FrameToFieldShape(ColocatedShape(col));
}

void CH264DecompressorField::GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t q, uint32_t b) {
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    const uint32_t c = m_temporalBlockCol[b] & 15;
    const uint32_t colRefNum = col.refNum[ColocatedBlockList(col, c)][c];
    // A frame macroblock refers to a frame: the field of it with the current field's parity.
    SetTemporalReferences(refInfo,
                          IsFieldColocated(col) ? colRefNum : 2 * colRefNum + (m_pSlcHeader->bottom_field_flag & 1));
}

H264_VECTOR CH264DecompressorField::GetColocatedMotionVector(uint32_t q, uint32_t b) {
    const H264_MB_INFO& col = *m_pMbInfoCol[q];
    const uint32_t c = m_temporalBlockCol[b] & 15;
    H264_VECTOR mv = col.mv[ColocatedBlockList(col, c)][c];
    // A frame vector in field lines: halved, toward zero.
    if (!IsFieldColocated(col))
        mv.y = int16_t(mv.y / 2);
    return mv;
}

}  // namespace QuovantSoftware

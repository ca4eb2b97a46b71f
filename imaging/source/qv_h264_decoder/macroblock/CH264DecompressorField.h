// The macroblock walk of field pictures: the frame walk over the field's records, with the
// colocated and temporal-direct rules of fields.
#pragma once

#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

namespace QuovantSoftware {

class CH264DecompressorField : public CH264Decompressor {
public:
    void PrepareColocated() override;
    void SetColocatedMb() override;
    void GetTemporalBMacroBlockDivision() override;
    void GetTemporalBlock8x8Division(uint32_t block8x8Num) override;
    void GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t block8x8Num, uint32_t blockNum) override;
    H264_VECTOR GetColocatedMotionVector(uint32_t block8x8Num, uint32_t blockNum) override;

    // The top record of the colocated macroblock pair when RefPicList1[0] belongs to a
    // macroblock-adaptive frame: which of the pair serves is decided per macroblock.
    const H264_MB_INFO* m_pColocatedPair = nullptr;

protected:
    // Whether a colocated record holds a field macroblock: every record of a field pair, none
    // of a frame picture, each pair's own choice in a macroblock-adaptive frame.
    bool IsFieldColocated(const H264_MB_INFO& col) const;
    // The mappings of the tables the slice's direct mode reads: one to one over a field, or
    // the frame macroblocks T (upper) and U (lower) that the current field macroblock covers.
    void SetOneToOne(const H264_MB_INFO* m);
    void SetFrameToField(const H264_MB_INFO* t, const H264_MB_INFO* u);
    eH264PicStructure m_colFrameStructure = H264_UNKNOWN_STRUCTURE;
};

}  // namespace QuovantSoftware

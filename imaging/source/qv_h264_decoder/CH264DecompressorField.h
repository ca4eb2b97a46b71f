// The macroblock walk of field pictures: the frame walk over the field's records, with the
// colocated and temporal-direct rules of fields, which come with the B rows.
#pragma once

#include "qv_h264_decoder/qv_h264_decompressor.h"

namespace QuovantSoftware {

class CH264DecompressorField : public CH264Decompressor {
public:
    void PrepareColocated() override;
    void SetColocatedMb() override;
    void GetTemporalBMacroBlockDivision() override;
    void GetTemporalBlock8x8Division(uint32_t block8x8Num) override;
    void GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t block8x8Num, uint32_t blockNum) override;
    H264_VECTOR GetColocatedMotionVector(uint32_t block8x8Num, uint32_t blockNum) override;
};

}  // namespace QuovantSoftware

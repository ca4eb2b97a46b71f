// The macroblock walk of MBAFF frames: macroblock pairs, frame and field neighbours. Not built
// yet: every operation of its own raises the bitstream error, so no MBAFF picture is decoded by
// the frame rules.
#pragma once

#include "qv_h264_decoder/CH264DecompressorField.h"

namespace QuovantSoftware {

class CH264DecompressorMBAFF : public CH264DecompressorField {
public:
    void PrepareColocated() override;
    void ReconstructSkipMotionVectorPMacroBlock() override;
    H264_VECTOR GetMotionVectorPredictor16x16(eH264PredType predType, uint32_t blockNum) override;
    H264_VECTOR GetMotionVectorPredictor16x8(eH264PredType predType, uint32_t blockNum) override;
    H264_VECTOR GetMotionVectorPredictor8x16(eH264PredType predType, uint32_t blockNum) override;
    H264_VECTOR GetMotionVectorPredictorXxX(eH264PredType predType, uint32_t blockNum) override;
    void ReconstructSpatialMotionVectors8x8Block(uint32_t block8x8Num, uint32_t blockNum) override;
    void GetTemporalBMacroBlockDivision() override;
    void GetTemporalBlock8x8Division(uint32_t block8x8Num) override;
    void GetTemporalReferences(H264_TEMPORAL_REFERENCES& refInfo, uint32_t block8x8Num, uint32_t blockNum) override;
    H264_VECTOR GetColocatedMotionVector(uint32_t block8x8Num, uint32_t blockNum) override;

    // The pair walk hides the frame walk's.
    void PrepareMacroBlock(const H264_BASE_CONTEXT& ctx);
    void PrepareNeighbours(const H264_BASE_CONTEXT& ctx);
    void SetNeighbouringMb();
    void AdvanceMacroBlock();
    void AdvanceNeighbours(const H264_BASE_CONTEXT& ctx);
};

}  // namespace QuovantSoftware

// The macroblock walk of MBAFF frames: macroblock pairs, each two frame macroblocks or a top-
// and a bottom-field macroblock, the neighbour tables of each macroblock from its own and its
// neighbouring pairs' kind (ITU-T H.264 clause 6.4.12.2, Table 6-4), and the predictors that see
// neighbours of the other kind scaled between frame and field units, and direct prediction over
// colocated pairs of either kind.
#pragma once

#include "qv_h264_decoder/macroblock/CH264DecompressorField.h"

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

    // The pair walk hides the frame walk's. A run is the rest of the context's pair row (or
    // less where the slice ends inside it), counted in macroblocks: two a pair.
    void PrepareMacroBlock(const H264_BASE_CONTEXT& ctx);
    // The pair neighbours of the run's first pair: above and above-right inside the slice, no
    // left and no above-left pair.
    void PrepareNeighbours(const H264_BASE_CONTEXT& ctx);
    // The macroblock neighbours of the pair's top and bottom macroblock, from the current
    // record's isField and the pair neighbours.
    void SetNeighbouringMbTop();
    void SetNeighbouringMbBottom();
    // The kind a pair takes when its flag is not in the stream: the left pair's, else the above
    // pair's, else frame.
    uint32_t InheritMbPairStructure() const;
    void AdvanceMacroBlockTop();
    void AdvanceMacroBlockBottom();
    // The finished pair becomes the left pair; the pairs above move one pair on.
    void AdvanceNeighbours(const H264_BASE_CONTEXT& ctx);
    // Direct prediction's colocated macroblock of the top and the bottom macroblock, by their
    // kind and the colocated pair's: one to one, a field macroblock over two frame ones, or a
    // frame macroblock over half of the nearer field's.
    void SetColocatedMbTop();
    void SetColocatedMbBottom();
    void AdvanceColocated();

    CH264Picture* m_pPicFrame = nullptr;
    CH264Picture* m_pPicFields[2] = {};
    const H264_REFERENCE_SET* m_pFrameRefSet = nullptr;
    const H264_REFERENCE_SET* m_pFieldRefSet[2] = {};
    const H264_SLICE_HEADER* m_pFrameSlcHeader = nullptr;
    const H264_SLICE_HEADER* m_pFieldSlcHeader[2] = {};
    const H264_MB_INFO* m_pColocatedFrame = nullptr;
    const H264_MB_INFO* m_pColocatedField = nullptr;
    uint32_t pairMbY = 0;
    // Top records of the neighbouring pairs, null when missing or in another slice.
    H264_MB_INFO* m_pLeftNeighbour = nullptr;
    H264_MB_INFO* m_pAboveNeighbour = nullptr;
    H264_MB_INFO* m_pAboveRightNeighbour = nullptr;
    H264_MB_INFO* m_pAboveLeftNeighbour = nullptr;

private:
    // The pair neighbours of the pair at the walk's column: above ones inside the slice only.
    void SetAbovePairs();
    H264_MB_INFO* Bottom(H264_MB_INFO* top) const { return top ? top + m_mbInfoStride : nullptr; }
    void SetLeftTables(bool bottom);
    void SetColocated(bool bottom);
    ptrdiff_t m_colStride = 0;
};

}  // namespace QuovantSoftware

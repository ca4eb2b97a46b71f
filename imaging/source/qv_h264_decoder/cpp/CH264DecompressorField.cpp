// The field and MBAFF walks' own operations: they come with the B rows and the MBAFF rows, and
// raise the bitstream error until then.
#include "qv_h264_decoder/CH264DecompressorField.h"

#include "qv_h264_decoder/CH264DecompressorMBAFF.h"

namespace QuovantSoftware {

void CH264DecompressorField::PrepareColocated() { throw 0; }
void CH264DecompressorField::SetColocatedMb() { throw 0; }
void CH264DecompressorField::GetTemporalBMacroBlockDivision() { throw 0; }
void CH264DecompressorField::GetTemporalBlock8x8Division(uint32_t) { throw 0; }
void CH264DecompressorField::GetTemporalReferences(H264_TEMPORAL_REFERENCES&, uint32_t, uint32_t) { throw 0; }
H264_VECTOR CH264DecompressorField::GetColocatedMotionVector(uint32_t, uint32_t) { throw 0; }

void CH264DecompressorMBAFF::PrepareColocated() { throw 0; }
void CH264DecompressorMBAFF::ReconstructSkipMotionVectorPMacroBlock() { throw 0; }
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor16x16(eH264PredType, uint32_t) { throw 0; }
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor16x8(eH264PredType, uint32_t) { throw 0; }
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictor8x16(eH264PredType, uint32_t) { throw 0; }
H264_VECTOR CH264DecompressorMBAFF::GetMotionVectorPredictorXxX(eH264PredType, uint32_t) { throw 0; }
void CH264DecompressorMBAFF::ReconstructSpatialMotionVectors8x8Block(uint32_t, uint32_t) { throw 0; }
void CH264DecompressorMBAFF::GetTemporalBMacroBlockDivision() { throw 0; }
void CH264DecompressorMBAFF::GetTemporalBlock8x8Division(uint32_t) { throw 0; }
void CH264DecompressorMBAFF::GetTemporalReferences(H264_TEMPORAL_REFERENCES&, uint32_t, uint32_t) { throw 0; }
H264_VECTOR CH264DecompressorMBAFF::GetColocatedMotionVector(uint32_t, uint32_t) { throw 0; }

void CH264DecompressorMBAFF::PrepareMacroBlock(const H264_BASE_CONTEXT&) { throw 0; }
void CH264DecompressorMBAFF::PrepareNeighbours(const H264_BASE_CONTEXT&) { throw 0; }
void CH264DecompressorMBAFF::SetNeighbouringMb() { throw 0; }
void CH264DecompressorMBAFF::AdvanceMacroBlock() { throw 0; }
void CH264DecompressorMBAFF::AdvanceNeighbours(const H264_BASE_CONTEXT&) { throw 0; }

}  // namespace QuovantSoftware

// Test-only: the core's own unit lists for programs that link the core without the decoding
// processors (the core fuzz target, whose harness brings its own units and accepts every
// picture).
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"

eQvStatus CH264FusionCore::BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) {
    if (t == MAIN_THREAD)
        units.push_back(std::make_unique<CH264BreakProcessingUnit>(m_guard, t));
    return QV_STATUS_OK;
}

eQvStatus CH264FusionCore::CheckSliceDecodable(const CH264Picture&, const CH264Slice&) const { return QV_STATUS_OK; }

// The harness names its worker count, so the count the core would choose is never asked; the
// processor counting lives in a library the target does not link.
uint32_t qvGetNumberOfUsableProcessors() { return 1; }

// The core's unit lists and the processors its pictures need.
#include "qv_h264_decoder/CH264ColorCnvProcessingUnit.h"
#include "qv_h264_decoder/CH264DebProcessingUnit.h"
#include "qv_h264_decoder/CH264DecRecProcessingUnit.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_h264_decoder/IH264Processor.h"

eQvStatus CH264FusionCore::BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) {
    if (t == MAIN_THREAD) {
        units.push_back(std::make_unique<CH264ColorCnvProcessingUnit>(m_guard, t));
        units.push_back(std::make_unique<CH264BreakProcessingUnit>(m_guard, t));
    }
    // With helpers, each worker first prefers deblocking that lags far and decoding not too far
    // ahead of it, then any deblocking and any decoding.
    if (m_numThreads > 1) {
        units.push_back(std::make_unique<CH264DebProcessingUnit>(m_guard, t, 4));
        units.push_back(std::make_unique<CH264DecRecProcessingUnit>(m_guard, t, 8));
    }
    units.push_back(std::make_unique<CH264DebProcessingUnit>(m_guard, t, 1));
    units.push_back(std::make_unique<CH264DecRecProcessingUnit>(m_guard, t, 0x10000));
    return QV_STATUS_OK;
}

// Only the I, P and B rows of Main frame pictures (CAVLC and CABAC) decode yet; every other
// picture is refused here rather than concealed row by row.
eQvStatus CH264FusionCore::CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const {
    const H264_SLICE_HEADER& h = slice.m_slcHeader;
    const uint32_t index = QuovantSoftware::H264DecodingProcessorIndex(picture.m_seqParamSet, picture.m_picParamSet,
                                                                       h.field_pic_flag, h.mbaff_pic_flag);
    const bool mainFrame = index == QuovantSoftware::MAIN_FRAME || index == QuovantSoftware::MAIN_FRAME_CABAC;
    if (!mainFrame || (h.slice_type != I_SLICE && h.slice_type != P_SLICE && h.slice_type != B_SLICE))
        return QV_ERROR_UNSUPPORTED;
    return QV_STATUS_OK;
}

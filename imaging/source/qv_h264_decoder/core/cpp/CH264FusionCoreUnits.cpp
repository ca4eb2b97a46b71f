// The core's unit lists and the processors its pictures need.
#include "qv_h264_decoder/core/CH264ColorCnvProcessingUnit.h"
#include "qv_h264_decoder/core/CH264DebProcessingUnit.h"
#include "qv_h264_decoder/core/CH264DecRecProcessingUnit.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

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

// Every named processor (Main, High 4:2:0 and 4:2:2 at any depth, with or without matrices, for
// frame pictures, field pictures and MBAFF frames under both coders) decodes I, P and B slices;
// SP and SI slices, 4:0:0 and 4:4:4 chroma and the 4:4:4 profile are refused here rather than
// concealed row by row.
eQvStatus CH264FusionCore::CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const {
    using namespace QuovantSoftware;
    const H264_SLICE_HEADER& h = slice.m_slcHeader;
    const uint32_t index =
        H264DecodingProcessorIndex(picture.m_seqParamSet, picture.m_picParamSet, h.field_pic_flag, h.mbaff_pic_flag);
    if (!H264DecodingProcessorNamed(index) || picture.m_seqParamSet.profile_idc == H264_HIGH_444)
        return QV_ERROR_UNSUPPORTED;
    if (h.slice_type != I_SLICE && h.slice_type != P_SLICE && h.slice_type != B_SLICE)
        return QV_ERROR_UNSUPPORTED;
    return QV_STATUS_OK;
}

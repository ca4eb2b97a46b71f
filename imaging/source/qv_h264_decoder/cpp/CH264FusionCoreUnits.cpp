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

// Frame pictures of the Main and the High processors decode their I, P and B slices under both
// coders, field pictures their I and P slices under both coders and their B slices under CAVLC
// and, under CABAC, in Main and High 4:2:0 8-bit, MBAFF frames their I, P and B slices. Other B
// fields, 4:0:0 and 4:4:4 chroma and the 4:4:4 profile are refused here rather than concealed
// row by row.
eQvStatus CH264FusionCore::CheckSliceDecodable(const CH264Picture& picture, const CH264Slice& slice) const {
    using namespace QuovantSoftware;
    const H264_SLICE_HEADER& h = slice.m_slcHeader;
    const uint32_t index =
        H264DecodingProcessorIndex(picture.m_seqParamSet, picture.m_picParamSet, h.field_pic_flag, h.mbaff_pic_flag);
    const bool frame = (index & (FIELD_FLAG | MBAFF_FLAG)) == 0;
    if (!H264DecodingProcessorNamed(index) || picture.m_seqParamSet.profile_idc == H264_HIGH_444)
        return QV_ERROR_UNSUPPORTED;
    // Field pictures so far: I and P slices of every named field processor under either coder, B
    // slices of every named field processor under CAVLC and of Main and High 4:2:0 8-bit under CABAC.
    if ((index & (FIELD_FLAG | MBAFF_FLAG)) == FIELD_FLAG) {
        if (h.slice_type == I_SLICE || h.slice_type == P_SLICE)
            return QV_STATUS_OK;
        const bool bFields = (index & CABAC_FLAG) == 0 || index == MAIN_FIELD_CABAC || index == HIGH_FIELD_420_CABAC;
        return h.slice_type == B_SLICE && bFields ? QV_STATUS_OK : QV_ERROR_UNSUPPORTED;
    }
    if (index & MBAFF_FLAG)
        return h.slice_type == I_SLICE || h.slice_type == P_SLICE || h.slice_type == B_SLICE ? QV_STATUS_OK
                                                                                             : QV_ERROR_UNSUPPORTED;
    if (!frame)
        return QV_ERROR_UNSUPPORTED;
    if (h.slice_type != I_SLICE && h.slice_type != P_SLICE && h.slice_type != B_SLICE)
        return QV_ERROR_UNSUPPORTED;
    return QV_STATUS_OK;
}

// Which processor decodes and which deblocks a picture, and the creation of the decoding
// processor an index names.
#include "qv_h264_decoder/pictures/IH264Processor.h"

#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

namespace QuovantSoftware {

namespace {

// Packs a picture's coding properties into a bit index and turns a decoding index into a processor
// object. The picture overloads read the parameter sets and slice header stored in the picture and
// forward to the parameter-set overloads, which share one chroma rule: chroma_format_idc times the
// 4:2:0 flag, so 0 adds nothing, 2 adds twice the flag, and a value above 3 adds nothing. Creation
// first checks that the index is named, then routes it by structure, entropy coder and, in part,
// sample size to a unit whose switch picks the template.
constexpr uint32_t ChromaFlag(uint32_t chroma_format_idc, uint32_t step) {
    return chroma_format_idc <= 3 ? chroma_format_idc * step : 0;
}

}  // namespace

uint32_t H264DecodingProcessorIndex(const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps,
                                    uint32_t field_pic_flag, uint32_t mbaff_pic_flag) {
    uint32_t index = (field_pic_flag ? uint32_t(FIELD_FLAG) : 0) | (mbaff_pic_flag ? uint32_t(MBAFF_FLAG) : 0) |
                     (pps.entropy_coding_mode_flag ? uint32_t(CABAC_FLAG) : 0);
    // Without the High processor the chroma is fixed at 4:2:0, and neither scaling matrices nor
    // bit depths are looked at.
    if (!H264UsesHighProcessor(sps, pps))
        return index | CHROMA_420_FLAG;
    index |= HIGH_PROFILE_FLAG | ChromaFlag(sps.chroma_format_idc, CHROMA_420_FLAG);
    if (sps.seq_scaling_matrix_present_flag || pps.pic_scaling_matrix_present_flag)
        index |= SCALING_FLAG;
    // 8-bit luma with deeper chroma, or the reverse, is decoded with 16-bit samples for both.
    if (sps.bit_depth_luma_minus8 || sps.bit_depth_chroma_minus8)
        index |= DATA_16_BITS;
    return index;
}

uint32_t H264DeblockingProcessorIndex(const H264_SEQ_PARAM_SET& sps, const H264_PIC_PARAM_SET& pps,
                                      uint32_t field_pic_flag, uint32_t mbaff_pic_flag) {
    // Entropy coder and scaling matrices leave no trace here, so pictures differing only in those
    // share a deblocking index. The bits come from the deblocking namespace and must not be mixed
    // with the decoding flags.
    uint32_t index = (field_pic_flag ? uint32_t(deblocking::FIELD_FLAG) : 0) |
                     (mbaff_pic_flag ? uint32_t(deblocking::MBAFF_FLAG) : 0);
    if (!H264UsesHighProcessor(sps, pps))
        return index | deblocking::CHROMA_420_FLAG;
    index |= deblocking::HIGH_PROFILE_FLAG | ChromaFlag(sps.chroma_format_idc, deblocking::CHROMA_420_FLAG);
    if (sps.bit_depth_luma_minus8 || sps.bit_depth_chroma_minus8)
        index |= deblocking::DATA_16_BITS;
    return index;
}

uint32_t H264DecodingProcessorIndex(const CH264Picture& pic) {
    return H264DecodingProcessorIndex(pic.m_seqParamSet, pic.m_picParamSet, pic.m_slcHeaderInfo.field_pic_flag,
                                      pic.m_slcHeaderInfo.mbaff_pic_flag);
}

uint32_t H264DeblockingProcessorIndex(const CH264Picture& pic) {
    return H264DeblockingProcessorIndex(pic.m_seqParamSet, pic.m_picParamSet, pic.m_slcHeaderInfo.field_pic_flag,
                                        pic.m_slcHeaderInfo.mbaff_pic_flag);
}

IH264Processor* qvCreateH264Processor(uint32_t index, bool* pNamed) {
    const bool named = H264DecodingProcessorNamed(index);
    // Written before any return, so a caller can tell an index with no processor (false) from a
    // null that came from a unit's creation function (true).
    if (pNamed != nullptr)
        *pNamed = named;
    if (!named)
        return nullptr;
    const bool cabac = index & CABAC_FLAG;
    const bool wide = index & DATA_16_BITS;
    // Field is tested before MBAFF, and a frame is what remains when neither bit is set.
    if (index & FIELD_FLAG) {
        // Sample size selects a unit only for CAVLC field and frame pictures; the other units
        // receive 8-bit and 16-bit indexes alike.
        if (cabac)
            return qvCreateH264ProcessorFieldCABAC(index);
        return wide ? qvCreateH264ProcessorFieldCAVLC16(index) : qvCreateH264ProcessorFieldCAVLC8(index);
    }
    if (index & MBAFF_FLAG)
        return cabac ? qvCreateH264ProcessorMBAFFCABAC(index) : qvCreateH264ProcessorMBAFFCAVLC(index);
    if (cabac)
        return qvCreateH264ProcessorFrameCABAC(index);
    return wide ? qvCreateH264ProcessorFrameCAVLC16(index) : qvCreateH264ProcessorFrameCAVLC8(index);
}

}  // namespace QuovantSoftware

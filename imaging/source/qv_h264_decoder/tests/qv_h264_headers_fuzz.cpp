// Fuzz target: one unit of arbitrary bytes through the SPS, PPS, SEI and slice-header readers,
// copied as the decoder stores header units (guard bytes behind, nothing more).
#include <cstring>
#include <memory>

#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_sei.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

using namespace QuovantSoftware;

namespace {

struct Unit {
    Unit(const uint8_t* data, size_t size, uint8_t guard) : size(size + 4), buf(new uint8_t[size + 4 + SOURCE_SAFE_GUARD]) {
        const uint8_t prefix[3] = {0, 0, 1};
        // The prefix and byte 3 are written even for empty input, so a reader gets at least a
        // start code and one header byte; data is not read when size is 0.
        std::memcpy(buf.get(), prefix, 3);
        buf[3] = size ? data[0] : 0;
        if (size > 1)
            std::memcpy(buf.get() + 4, data + 1, size - 1);
        // Ten input bytes give a unit of 13, the prefix plus the input; none gives 4. The member
        // shadows the parameter, hence this->size. The fill below runs from there to the end of
        // the allocation, so no byte stays uninitialised.
        this->size = size ? size + 3 : 4;
        std::memset(buf.get() + this->size, guard, SOURCE_SAFE_GUARD + 4 + size - this->size);
    }
    size_t size;
    std::unique_ptr<uint8_t[]> buf;
};

// A valid High 4:2:0 SPS and CABAC PPS for the slice readers when the input is not one itself.
H264_SEQ_PARAM_SET_EXT DefaultSps(bool frameMbsOnly) {
    H264_SEQ_PARAM_SET_EXT s{};
    s.profile_idc = H264_HIGH;
    s.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    s.log2_max_frame_num_minus4 = 4;
    s.log2_max_pic_order_cnt_lsb_minus4 = 4;
    // Both variants are 120 macroblocks wide and 1088 rows high: 68 map units of 16 rows, or 34 of
    // 32 when field coding is allowed.
    s.pic_width_in_mbs_minus1 = 119;
    s.pic_height_in_map_units_minus1 = frameMbsOnly ? 67 : 33;
    s.frame_mbs_only_flag = frameMbsOnly;
    s.mb_adaptive_frame_field_flag = !frameMbsOnly;
    s.direct_8x8_inference_flag = 1;
    s.vuiParam.nal_hrd_parameters_present_flag = 1;
    // Length 31 + 1 makes both delays 32 bits wide, the longest the syntax allows.
    s.vuiParam.hrdParam.cpb_removal_delay_length_minus1 = 31;
    s.vuiParam.hrdParam.dpb_output_delay_length_minus1 = 31;
    s.vuiParam.pic_struct_present_flag = 1;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Unit u(data, size, 0xFF);
    auto sps = std::make_unique<H264_SEQ_PARAM_SET_EXT>();
    const bool haveSps = qvDecodeH264SequenceParamSet(sps.get(), u.buf.get(), u.size) == QV_STATUS_OK;
    auto pps = std::make_unique<H264_PIC_PARAM_SET_EXT>();
    const H264_SEQ_PARAM_SET_EXT interlaced = DefaultSps(false);
    const H264_SEQ_PARAM_SET_EXT progressive = DefaultSps(true);
    // The index is dropped; the call is made only to run the parser.
    qvGetSeqParamSetIndexOfPicParamSet(u.buf.get(), u.size);
    qvDecodeH264PictureParamSet(pps.get(), u.buf.get(), u.size, haveSps ? sps.get() : &progressive);

    // In SEI syntax an 0xFF byte continues a payload type or size and a zero ends it, so this copy
    // gets a zero guard.
    Unit sei(data, size, 0x00);
    H264_SEI_PIC_TIMING timing;
    qvWalkH264SEIMessages(timing, sei.buf.get(), sei.size, interlaced);

    H264_PIC_PARAM_SET_EXT cabac{};
    // These flags switch on optional slice header fields, such as weight tables, deblocking
    // offsets and redundant_pic_cnt.
    cabac.entropy_coding_mode_flag = 1;
    cabac.pic_order_present_flag = 1;
    cabac.weighted_pred_flag = 1;
    cabac.weighted_bipred_idc = 1;
    cabac.deblocking_filter_control_present_flag = 1;
    cabac.redundant_pic_cnt_present_flag = 1;
    // With the interlaced SPS the header also carries field_pic_flag, which frame_mbs_only_flag
    // leaves out.
    for (const H264_SEQ_PARAM_SET_EXT* s : {&interlaced, &progressive}) {
        H264_BIT_STREAM bs, reordering, marking;
        InitializeBitStream(bs, u.buf.get(), u.buf.get() + u.size);
        qvGetPicParamSetIndexOfSlice(bs);
        // Set up again so that each reader starts at the unit's first byte.
        InitializeBitStream(bs, u.buf.get(), u.buf.get() + u.size);
        H264_PARTIAL_SLICE_HEADER partial;
        qvDecodeH264PartialSliceHeader(partial, bs, *s, cabac);
        InitializeBitStream(bs, u.buf.get(), u.buf.get() + u.size);
        auto h = std::make_unique<H264_SLICE_HEADER>();
        qvDecodeH264SliceHeader(*h, bs, reordering, marking, *s, cabac);
    }
    return 0;
}

// SEI message walk and pic_timing.
#include "qv_h264_decoder/headers/qv_h264_sei.h"

#include <cstring>

namespace QuovantSoftware {

// The payload cannot be read without the active SPS: its VUI says whether the delays are present
// and how many bits, 1 to 32, each takes. Absent fields stay 0.
eQvStatus qvDecodeH264SEIPicTimig(H264_SEI_PIC_TIMING& t, const uint8_t* pbSrc, size_t srcSize,
                                  const H264_SEQ_PARAM_SET& sps) {
    std::memset(&t, 0, sizeof(t));
    H264_BIT_STREAM bs;
    InitializeBitStream(bs, pbSrc, pbSrc + srcSize);
    const H264_VUI_PARAMETERS& vui = sps.vuiParam;
    if (vui.nal_hrd_parameters_present_flag || vui.vcl_hrd_parameters_present_flag) {
        t.cpb_removal_delay = GetBits(bs, vui.hrdParam.cpb_removal_delay_length_minus1 + 1u);
        t.dpb_output_delay = GetBits(bs, vui.hrdParam.dpb_output_delay_length_minus1 + 1u);
    }
    if (vui.pic_struct_present_flag)
        t.pic_struct = uint8_t(GetBits(bs, 4));
    return QV_STATUS_OK;
}

// The walk starts behind the four bytes of start code and header. With several pic_timing messages
// the last one wins, since each decode clears the structure.
bool qvWalkH264SEIMessages(H264_SEI_PIC_TIMING& seiPicTimig, const uint8_t* pbUnit, size_t unitSize,
                           const H264_SEQ_PARAM_SET& sps) {
    const uint8_t* end = pbUnit + unitSize;
    const uint8_t* p = pbUnit + 4;
    bool found = false;
    while (p < end) {
        uint64_t payloadType = 0;
        // Type and size are sums of bytes, continued while a byte is 0xFF: FF FF 05 means 255 +
        // 255 + 5 = 515.
        while (p < end && *p == 0xFF)
            payloadType += *p++;
        if (p == end)
            break;
        payloadType += *p++;
        uint64_t payloadSize = 0;
        while (p < end && *p == 0xFF)
            payloadSize += *p++;
        if (p == end)
            break;
        payloadSize += *p++;
        if (payloadType == SEI_PIC_TIMING) {
            qvDecodeH264SEIPicTimig(seiPicTimig, p, size_t(end - p), sps);
            found = true;
        }
        // Compared before p moves, so a size running past the unit ends the walk instead of taking
        // p beyond end.
        if (payloadSize >= uint64_t(end - p))
            break;
        p += payloadSize;
        // A new stream at p lets more_rbsp_data tell a further message from the closing stop bit.
        H264_BIT_STREAM bs;
        InitializeBitStream(bs, p, end);
        if (!more_rbsp_data(bs))
            break;
    }
    return found;
}

}  // namespace QuovantSoftware

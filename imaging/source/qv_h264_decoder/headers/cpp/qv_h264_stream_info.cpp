// Stream description and display aspect ratio.
#include "qv_h264_decoder/headers/qv_h264_stream_info.h"

#include <cstring>
#include <numeric>

#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

namespace QuovantSoftware {

qvAspectRatio qvGetDisplayAspectRatio(const qvSize& size, const qvAspectRatio& sar) {
    const uint32_t w = uint32_t(sar.width) * size.width;
    const uint32_t h = uint32_t(sar.height) * size.height;
    // std::gcd(0, 0) is 0, and gcd(x, 0) is x: only the both-zero case needs a divisor of 1.
    uint32_t g = std::gcd(w, h);
    if (g == 0)
        g = 1;
    return {uint16_t(w / g), uint16_t(h / g)};
}

eQvStatus qvFillH264VideoStreamInfo(QV_VIDEO_STREAM_INFO& info, const H264_SEQ_PARAM_SET& sps,
                                    const H264_PIC_PARAM_SET&) {
    std::memset(&info, 0, sizeof(info));
    // The record is packed: its format is built apart and copied in.
    IMAGE_FORMAT format{};
    format.dimension.width = 16 * (sps.pic_width_in_mbs_minus1 + 1);
    format.dimension.height = 16 * (sps.pic_height_in_map_units_minus1 + 1) * (2 - sps.frame_mbs_only_flag);
    info.frameRate = 2500;
    info.frameRateScale = 100;
    info.streamStructure = sps.frame_mbs_only_flag ? QV_PROGRESSIVE : QV_INTERLACED;
    const bool deep = sps.bit_depth_luma_minus8 != 0 || sps.bit_depth_chroma_minus8 != 0;
    switch (sps.chroma_format_idc) {
    case H264_CHROMA_FORMAT_IDC_400:
        info.chromaFormat = QV_CHROMA_FORMAT_400;
        format.colorFormat = QV_FORMAT_Y400;
        break;
    case H264_CHROMA_FORMAT_IDC_420:
        info.chromaFormat = QV_CHROMA_FORMAT_420;
        format.colorFormat = deep ? QV_FORMAT_S420 : QV_FORMAT_IMC4;
        break;
    case H264_CHROMA_FORMAT_IDC_422:
        info.chromaFormat = QV_CHROMA_FORMAT_422;
        format.colorFormat = deep ? QV_FORMAT_S422 : QV_FORMAT_Y422;
        break;
    default:
        info.chromaFormat = QV_CHROMA_FORMAT_444;
        format.colorFormat = QV_FORMAT_Y444;
        break;
    }
    if (deep && (sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_420 || sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_422)) {
        format.bitDepthMinus8 = sps.bit_depth_luma_minus8;
        format.bitDepthChromaMinus8 = sps.bit_depth_chroma_minus8;
    }
    info.compression = QV_VIDEO_AVC;
    if (sps.frame_cropping_flag) {
        // Offsets the parameter-set reader lets through may exceed the picture: the window then
        // has no samples rather than a wrapped size.
        qvRegion region;
        qvGetImageRegion(region, sps);
        format.dimension.width = region.width > 0 ? uint32_t(region.width) : 0;
        format.dimension.height = region.height > 0 ? uint32_t(region.height) : 0;
    }
    if (sps.vui_parameters_present_flag) {
        const H264_VUI_PARAMETERS& vui = sps.vuiParam;
        info.aspectRatio = qvGetDisplayAspectRatio(format.dimension, {vui.sar_width, vui.sar_height});
        // A zero tick or time scale (which the standard forbids) would give a rate of 0 or a
        // zero scale; such timing is ignored, as is a tick whose double leaves 32 bits.
        if (vui.timing_info_present_flag && vui.num_units_in_tick != 0 && vui.time_scale != 0 &&
            vui.num_units_in_tick <= 0x7FFFFFFFu) {
            info.frameRate = vui.time_scale;
            info.frameRateScale = 2 * vui.num_units_in_tick;
        }
    }
    info.nativeFormat = format;
    return QV_STATUS_OK;
}

}  // namespace QuovantSoftware

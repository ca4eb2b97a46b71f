// The stream description the decoder reports from a sequence parameter set, and the display
// aspect ratio of a picture size and a sample aspect ratio.
#pragma once

#include "qv_basic/qv_stream_types.h"
#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace QuovantSoftware {

// {sar.width x size.width, sar.height x size.height} reduced by their greatest common divisor
// (products in 32 bits, each term kept in 16 bits); 0:0 stays 0:0.
qvAspectRatio qvGetDisplayAspectRatio(const qvSize& size, const qvAspectRatio& sar);

// Clears all of info, then describes the stream of sps: the cropped picture size and native
// format, structure, chroma format, AVC compression, display aspect ratio and frame rate
// (25 per second when the VUI gives no usable timing). The picture parameter set is not read.
// Always QV_STATUS_OK.
eQvStatus qvFillH264VideoStreamInfo(QV_VIDEO_STREAM_INFO& info, const H264_SEQ_PARAM_SET& sps,
                                    const H264_PIC_PARAM_SET& pps);

}  // namespace QuovantSoftware

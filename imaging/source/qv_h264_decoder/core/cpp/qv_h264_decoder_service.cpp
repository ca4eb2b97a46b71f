// The creator the video codec component's table calls.
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_services/qv_h264_decoder.h"

QuovantSoftware::IBasicInterface* qvCreateH264Decoder() { return qvNewH264Decoder(); }

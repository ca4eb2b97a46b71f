// Stand-in for the H.264 decoder until it is built: no decoder can be created.
#include "qv_services/qv_h264_decoder.h"

QuovantSoftware::IBasicInterface* qvCreateH264Decoder() { return nullptr; }

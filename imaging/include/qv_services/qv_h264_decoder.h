// Creator of the H.264 decoder that the video codec component's table calls.
//
// Buffer contract of every decoder: Decode writes only into the destination
// sample's image, which must have the picture size given to Initialize and
// planes that hold it; a destination of another size, or a stream whose
// picture does not fit it, is refused with a failure status and nothing is
// written.
#pragma once

#include "qv_basic/IBasicInterface.h"

// A new decoder owned by the caller and ended through Destroy, null when
// memory runs out. It answers QuovantSoftware::IVideoDecoder_GUID only and
// takes Initialize with the picture size, QV_VIDEO_AVC and "AVC1".
QuovantSoftware::IBasicInterface* qvCreateH264Decoder();

// Creator of the H.264 decoder that the video codec component's table calls.
//
// Buffer contract: Decode writes only into the destination sample's image,
// within its planes. The decoded picture, narrowed to the stream's cropping
// window, is converted into the destination's format and resized when the
// destination's size differs; a destination the converter cannot produce is
// refused with a failure status.
//
// A destination whose QueryInterface answers IH264VideoSample_GUID also
// receives the frame type, profile_idc and level_idc; one answering
// IH264VideoSample2_GUID with a buffer receives the per-macroblock records of
// the cropping window (version 100) and their size. When the records do not
// fit (or a macroblock has no record), Decode returns that failure; the
// picture, already written into the image, is not handed over again.
#pragma once

#include "qv_basic/IBasicInterface.h"

// A new decoder owned by the caller and ended through Destroy, null when
// memory runs out. It answers QuovantSoftware::IVideoDecoder_GUID only and
// takes Initialize with the picture size, QV_VIDEO_AVC and "AVC1". A null
// source sample drains it: each such Decode hands over the next picture it
// still holds, and QV_ERROR_END_OF_STREAM once none is left.
QuovantSoftware::IBasicInterface* qvCreateH264Decoder();

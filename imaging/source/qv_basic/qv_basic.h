// The whole base layer of the image library in one include.
#pragma once

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IBasicInterface.h"
#include "qv_basic/IMediaSample.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_basic_find_start_code.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_color_format_tables.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_basic/qv_image_types.h"
#include "qv_basic/qv_stream_types.h"
#include "qv_basic/qv_vfw_codec_functions.h"

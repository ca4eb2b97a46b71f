// Reference JPEG block encoders: the luma and chroma rows and their AC routine.
#include "qv_codec/vlc/qv_codec_vlc_reference_core.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

QV_VLC_ENCODE_BLOCK_REFERENCES(qv_encode_vlc_block_jpeg_16s, qv_encode_vlc_luma_block_jpeg_16s,
                               qv_encode_vlc_chroma_block_jpeg_16s, jpeg_check_space_available);

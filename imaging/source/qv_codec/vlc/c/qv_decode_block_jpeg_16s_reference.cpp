// Reference JPEG block decoders: the luma and chroma rows and their AC routine.
#include "qv_codec/vlc/qv_codec_vlc_reference_core.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

QV_VLC_DECODE_BLOCK_REFERENCES(qv_decode_block_jpeg_16s, qv_decode_luma_block_jpeg_16s, qv_decode_chroma_block_jpeg_16s,
                               jpeg_check_bits_available);

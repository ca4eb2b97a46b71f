// Reference KSXD block encoders: the luma and chroma rows and their AC routine.
#include "qv_codec/vlc/qv_codec_vlc_reference_core.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

QV_VLC_ENCODE_BLOCK_REFERENCES(qv_encode_block_ksxd_16s, qv_encode_luma_block_ksxd_16s,
                               qv_encode_chroma_block_ksxd_16s, ksxd_check_space_available);

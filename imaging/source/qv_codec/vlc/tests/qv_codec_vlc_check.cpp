// The JPEG and KSXD VLC families and the join in the kernel check.
#include "qv_codec/vlc/tests/qv_codec_vlc_checkers.h"

#include "qv_test_system/kernel_registry.h"

using qv_codec_test::StreamKind;

QVTS_REGISTER_FAMILY(qv_decode_luma_block_ksxd_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::ksxd, true>(c); });
QVTS_REGISTER_FAMILY(qv_decode_chroma_block_ksxd_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::ksxd, false>(c); });
QVTS_REGISTER_FAMILY(qv_decode_luma_block_jpeg_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::jpeg, true>(c); });
QVTS_REGISTER_FAMILY(qv_decode_chroma_block_jpeg_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::jpeg, false>(c); });
QVTS_REGISTER_FAMILY(qv_encode_luma_block_ksxd_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::ksxd>(c, true); });
QVTS_REGISTER_FAMILY(qv_encode_chroma_block_ksxd_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::ksxd>(c, false); });
QVTS_REGISTER_FAMILY(qv_encode_vlc_luma_block_jpeg_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::jpeg>(c, true); });
QVTS_REGISTER_FAMILY(qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::jpeg>(c, false); });
QVTS_REGISTER_FAMILY(qv_copy_bit_stream_jpeg_namespace::impl,
                     [](auto& c) { qv_codec_test::check_copy_bit_stream(c); });
QVTS_REGISTER_FAMILY(qv_decode_vlc_luma_dc_value_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_dc_mpeg2(c); });
QVTS_REGISTER_FAMILY(qv_decode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_dc_mpeg2(c); });
QVTS_REGISTER_FAMILY(qv_encode_vlc_luma_dc_value_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_dc_mpeg2(c); });
QVTS_REGISTER_FAMILY(qv_encode_vlc_chroma_dc_value_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_dc_mpeg2(c); });
QVTS_REGISTER_FAMILY(qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_ac_mpeg2(c, true); });
QVTS_REGISTER_FAMILY(qv_decode_vlc_block_ac_values_table0_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_decode_ac_mpeg2(c, false); });
QVTS_REGISTER_FAMILY(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl,
                     [](auto& c) { qv_codec_test::check_encode_ac_mpeg2(c); });

// The JPEG and KSXD VLC families and the join in the kernel check, each
// with the entry point that calls it.
#include "qv_codec/vlc/tests/qv_codec_vlc_checkers.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/tests/qv_codec_entry_points.h"

#include "qv_test_system/kernel_registry.h"

using qv_codec_test::StreamKind;

// Binds each VLC family to its public entry point and to the lambda that checks it. The lambda
// gets a check object and passes it to a checker template, which draws inputs from that object's
// generator, runs the reference and the row under test on them, and reports a mismatch through
// fail. Stream kind and table choice are fixed here, so one checker can serve several families.
QV_CODEC_FAMILY(qv_decode_luma_block_ksxd_16s, qvDecodeVLCLumaBlock_KSXD_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::ksxd, true>(c); });
QV_CODEC_FAMILY(qv_decode_chroma_block_ksxd_16s, qvDecodeVLCChromaBlock_KSXD_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::ksxd, false>(c); });
QV_CODEC_FAMILY(qv_decode_luma_block_jpeg_16s, qvDecodeVLCLumaBlock_JPEG_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::jpeg, true>(c); });
QV_CODEC_FAMILY(qv_decode_chroma_block_jpeg_16s, qvDecodeVLCChromaBlock_JPEG_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_vlc<StreamKind::jpeg, false>(c); });
// The encode checker takes luma or chroma as a run-time argument, while the decode checker takes
// it as a template argument because it has to build a matching stream first.
QV_CODEC_FAMILY(qv_encode_luma_block_ksxd_16s, qvEncodeVLCLumaBlock_KSXD_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::ksxd>(c, true); });
QV_CODEC_FAMILY(qv_encode_chroma_block_ksxd_16s, qvEncodeVLCChromaBlock_KSXD_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::ksxd>(c, false); });
QV_CODEC_FAMILY(qv_encode_vlc_luma_block_jpeg_16s, qvEncodeVLCLumaBlock_JPEG_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::jpeg>(c, true); });
QV_CODEC_FAMILY(qv_encode_vlc_chroma_block_jpeg_16s, qvEncodeVLCChromaBlock_JPEG_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_vlc<StreamKind::jpeg>(c, false); });
// The checker offers 1 to 7 free bits only, in line with partial_byte_only. Joins with 0 or 8 free
// bits go through the entry point in the JPEG tests.
QV_CODEC_FAMILY(qv_copy_bit_stream_jpeg, qvCopyBitStream_JPEG, partial_byte_only,
                [](auto& c) { qv_codec_test::check_copy_bit_stream(c); });
QV_CODEC_FAMILY(qv_decode_vlc_luma_dc_value_mpeg2_16s, qvDecodeVLCLumaDCValue_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_dc_mpeg2(c); });
QV_CODEC_FAMILY(qv_decode_vlc_chroma_dc_value_mpeg2_16s, qvDecodeVLCChromaDCValue_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_dc_mpeg2(c); });
QV_CODEC_FAMILY(qv_encode_vlc_luma_dc_value_mpeg2_16s, qvEncodeVLCLumaDCValue_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_dc_mpeg2(c); });
QV_CODEC_FAMILY(qv_encode_vlc_chroma_dc_value_mpeg2_16s, qvEncodeVLCChromaDCValue_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_dc_mpeg2(c); });
// The flag selects the code list the valid streams are written from, so it has to match the
// family's own table.
QV_CODEC_FAMILY(qv_decode_vlc_block_ac_values_table1_mpeg2_16s, qvDecodeVLCBlockACValuesTable1_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_ac_mpeg2(c, true); });
QV_CODEC_FAMILY(qv_decode_vlc_block_ac_values_table0_mpeg2_16s, qvDecodeVLCBlockACValuesTable0_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_decode_ac_mpeg2(c, false); });
QV_CODEC_FAMILY(qv_encode_vlc_block_ac_values_table1_mpeg2_16s, qvEncodeVLCBlockACValuesTable1_MPEG2_16s, plain,
                [](auto& c) { qv_codec_test::check_encode_ac_mpeg2(c); });

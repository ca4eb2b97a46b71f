// The ladders of the JPEG and KSXD VLC families, the stream join and the
// MPEG-2 DC coders, rows in rising order.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Each row pairs a kernel with the CPU level it needs, beginning with the plain reference. The
// entry points reach a family through its name followed by _namespace::impl::p, so renaming a
// family here means changing its caller too.
QV_KERNEL_FAMILY(qv_decode_luma_block_ksxd_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_luma_block_ksxd_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_luma_block_ksxd_16s_sse2_asm, eCpu_sse2));
// Chroma is a family of its own: a row added to the luma ladder does not reach it.
QV_KERNEL_FAMILY(qv_decode_chroma_block_ksxd_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_chroma_block_ksxd_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_chroma_block_ksxd_16s_sse2_asm, eCpu_sse2));
// JPEG decoding goes on to BMI and BMI2 rows, where KSXD decoding stops at SSE2.
QV_KERNEL_FAMILY(qv_decode_luma_block_jpeg_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_luma_block_jpeg_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_luma_block_jpeg_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_decode_luma_block_jpeg_16s_bmi_asm, eCpu_bmi),
    QV_KERNEL_VARIANT(qv_decode_luma_block_jpeg_16s_bmi2_asm, eCpu_bmi2));
QV_KERNEL_FAMILY(qv_decode_chroma_block_jpeg_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_chroma_block_jpeg_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_chroma_block_jpeg_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_decode_chroma_block_jpeg_16s_bmi_asm, eCpu_bmi),
    QV_KERNEL_VARIANT(qv_decode_chroma_block_jpeg_16s_bmi2_asm, eCpu_bmi2));
// The AC routines have no ladder in this header; the KSXD and JPEG families cover whole blocks, DC
// and AC together.
QV_KERNEL_FAMILY(qv_encode_luma_block_ksxd_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_luma_block_ksxd_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_luma_block_ksxd_16s_sse2_asm, eCpu_sse2));
QV_KERNEL_FAMILY(qv_encode_chroma_block_ksxd_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_chroma_block_ksxd_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_chroma_block_ksxd_16s_sse2_asm, eCpu_sse2));
// The _reference names have to match those the encoder reference file builds from the base names
// it passes to its macro.
QV_KERNEL_FAMILY(qv_encode_vlc_luma_block_jpeg_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_block_jpeg_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_block_jpeg_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_block_jpeg_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_asm, eCpu_avx512vbmi2));
// The levels are the same as for luma, so both components have a kernel at each step.
QV_KERNEL_FAMILY(qv_encode_vlc_chroma_block_jpeg_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_block_jpeg_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_block_jpeg_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_block_jpeg_16s_sse3s_asm, eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_asm, eCpu_avx512vbmi2));
// qvCopyBitStream_JPEG copies byte-aligned joins itself, so these kernels are called with 1 to 7
// free bits in the first byte. The reference also clears the three bytes after its last output
// position, so the destination needs spare room behind the joined stream.
QV_KERNEL_FAMILY(qv_copy_bit_stream_jpeg, function_t,
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_mmp_asm, eCpu_mmp),
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_sse3s_asm, eCpu_sse3s));
// DC decoding has the plain row alone, for luma and chroma alike, while DC encoding below also has
// SSE2. The dispatch is kept even for one row, so the entry points call every family in the same
// way.
QV_KERNEL_FAMILY(qv_decode_vlc_luma_dc_value_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_vlc_luma_dc_value_mpeg2_16s_reference, eCpu_plain));
QV_KERNEL_FAMILY(qv_decode_vlc_chroma_dc_value_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_vlc_chroma_dc_value_mpeg2_16s_reference, eCpu_plain));
// A DC encoder updates the predictor as well as the bit cache, so a new row has to leave both as
// the reference does.
QV_KERNEL_FAMILY(qv_encode_vlc_luma_dc_value_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_dc_value_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_luma_dc_value_mpeg2_16s_sse2_asm, eCpu_sse2));
QV_KERNEL_FAMILY(qv_encode_vlc_chroma_dc_value_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_dc_value_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_chroma_dc_value_mpeg2_16s_sse2_asm, eCpu_sse2));

// MPEG-2 intra AC coders.
QV_KERNEL_FAMILY(qv_decode_vlc_block_ac_values_table1_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_vlc_block_ac_values_table1_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_decode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm, eCpu_sse2));
// Table B-14 keeps its reference: the same register-held reader measured
// no faster on it.
QV_KERNEL_FAMILY(qv_decode_vlc_block_ac_values_table0_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_decode_vlc_block_ac_values_table0_mpeg2_16s_reference, eCpu_plain));
// Encoding has a family for Table B-15 alone; Table B-14 can be decoded but has no encoder here.
// The reference falls back to the 24-bit escape when a level exceeds the largest one coded for its
// run, for instance level 6 after two zeros, where the table ends at 5.
QV_KERNEL_FAMILY(qv_encode_vlc_block_ac_values_table1_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm, eCpu_avx512vbmi2));


// The ladders of the JPEG and KSXD VLC families, the stream join and the
// MPEG-2 DC coders, rows in rising order.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

// Reference and SSE2.
#define QV_VLC_SSE2_FAMILY(family)                                                           \
    namespace family##_namespace {                                                           \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {              \
        QV_KERNEL_VARIANT(family##_reference, eCpu_plain),                                   \
        QV_KERNEL_VARIANT(family##_sse2_asm, eCpu_sse2),                                     \
    };                                                                                       \
    using impl = QuovantSoftware::kernel_family<variants>;                                   \
    }

// Reference, SSE2, then BMI and BMI2 (which need no SSE bit and so come
// last).
#define QV_VLC_SSE2_BMI_FAMILY(family)                                                       \
    namespace family##_namespace {                                                           \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {              \
        QV_KERNEL_VARIANT(family##_reference, eCpu_plain),                                   \
        QV_KERNEL_VARIANT(family##_sse2_asm, eCpu_sse2),                                     \
        QV_KERNEL_VARIANT(family##_bmi_asm, eCpu_bmi),                                       \
        QV_KERNEL_VARIANT(family##_bmi2_asm, eCpu_bmi2),                                     \
    };                                                                                       \
    using impl = QuovantSoftware::kernel_family<variants>;                                   \
    }

// Reference, SSE2, SSSE3 and AVX-512 VBMI2.
#define QV_VLC_SSE2_SSSE3_FAMILY(family)                                                     \
    namespace family##_namespace {                                                           \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {              \
        QV_KERNEL_VARIANT(family##_reference, eCpu_plain),                                   \
        QV_KERNEL_VARIANT(family##_sse2_asm, eCpu_sse2),                                     \
        QV_KERNEL_VARIANT(family##_sse3s_asm, eCpu_sse3s),                                   \
        QV_KERNEL_VARIANT(family##_avx512vbmi2_asm, eCpu_avx512vbmi2),                       \
    };                                                                                       \
    using impl = QuovantSoftware::kernel_family<variants>;                                   \
    }

// The reference alone.
#define QV_VLC_REFERENCE_FAMILY(family)                                                      \
    namespace family##_namespace {                                                           \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {              \
        QV_KERNEL_VARIANT(family##_reference, eCpu_plain),                                   \
    };                                                                                       \
    using impl = QuovantSoftware::kernel_family<variants>;                                   \
    }

QV_VLC_SSE2_FAMILY(qv_decode_luma_block_ksxd_16s)
QV_VLC_SSE2_FAMILY(qv_decode_chroma_block_ksxd_16s)
QV_VLC_SSE2_BMI_FAMILY(qv_decode_luma_block_jpeg_16s)
QV_VLC_SSE2_BMI_FAMILY(qv_decode_chroma_block_jpeg_16s)
QV_VLC_SSE2_FAMILY(qv_encode_luma_block_ksxd_16s)
QV_VLC_SSE2_FAMILY(qv_encode_chroma_block_ksxd_16s)
QV_VLC_SSE2_SSSE3_FAMILY(qv_encode_vlc_luma_block_jpeg_16s)
QV_VLC_SSE2_SSSE3_FAMILY(qv_encode_vlc_chroma_block_jpeg_16s)
QV_KERNEL_FAMILY(qv_copy_bit_stream_jpeg, function_t,
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_mmp_asm, eCpu_mmp),
    QV_KERNEL_VARIANT(qv_copy_bit_stream_jpeg_sse3s_asm, eCpu_sse3s));
QV_VLC_REFERENCE_FAMILY(qv_decode_vlc_luma_dc_value_mpeg2_16s)
QV_VLC_REFERENCE_FAMILY(qv_decode_vlc_chroma_dc_value_mpeg2_16s)
QV_VLC_SSE2_FAMILY(qv_encode_vlc_luma_dc_value_mpeg2_16s)
QV_VLC_SSE2_FAMILY(qv_encode_vlc_chroma_dc_value_mpeg2_16s)

// MPEG-2 intra AC coders.
QV_VLC_SSE2_FAMILY(qv_decode_vlc_block_ac_values_table1_mpeg2_16s)
// Table B-14 keeps its reference: the same register-held reader measured
// no faster on it.
QV_VLC_REFERENCE_FAMILY(qv_decode_vlc_block_ac_values_table0_mpeg2_16s)
QV_KERNEL_FAMILY(qv_encode_vlc_block_ac_values_table1_mpeg2_16s, function_t,
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm, eCpu_sse2),
    QV_KERNEL_VARIANT(qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm, eCpu_avx512vbmi2));

#undef QV_VLC_REFERENCE_FAMILY
#undef QV_VLC_SSE2_FAMILY
#undef QV_VLC_SSE2_BMI_FAMILY
#undef QV_VLC_SSE2_SSSE3_FAMILY

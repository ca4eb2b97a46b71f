// The AVX-512 row of the MPEG-2 UYVY load, its own source compiled once more
// over portable stand-ins of its instructions (SIMDe) under another name, so
// its arithmetic is checked on processors without AVX-512 too. The native
// row stays the one in the table.
#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>
// SIMDe 0.7.4 names the 64-bit form of the lane shuffle without an alias;
// on whole 128-bit lanes it is the 32-bit form.
#undef _mm512_shuffle_i64x2
#define _mm512_shuffle_i64x2(a, b, imm) simde_mm512_shuffle_i64x2(a, b, imm)

#define qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_asm qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_emulated
#include "qv_codec/load_mcu/asm/qv_codec_load_mcu_avx512bwvl.cpp"

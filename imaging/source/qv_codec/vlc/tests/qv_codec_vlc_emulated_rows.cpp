// The AVX-512 VBMI2 rows' own sources, compiled once more over portable
// stand-ins of their instructions (SIMDe, and a word compression and a
// byte expansion of our own, which SIMDe lacks) under other names, so that their logic is
// checked on processors without VBMI2 too. The native rows stay the ones in
// the tables.
#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstring>

namespace {
// Selected words packed to the low end, the rest zero.
simde__m512i emulated_maskz_compress_epi16(uint32_t k, simde__m512i a)
{
    int16_t in[32], out[32] = {};
    std::memcpy(in, &a, sizeof in);
    int n = 0;
    for (int i = 0; i < 32; ++i)
        if ((k >> i) & 1)
            out[n++] = in[i];
    std::memcpy(&a, out, sizeof out);
    return a;
}
// Consecutive bytes from p into the selected bytes, the rest zero.
simde__m512i emulated_maskz_expandloadu_epi8(uint64_t k, const void* p)
{
    uint8_t out[64] = {};
    const uint8_t* in = static_cast<const uint8_t*>(p);
    for (int i = 0; i < 64; ++i)
        if ((k >> i) & 1)
            out[i] = *in++;
    simde__m512i a;
    std::memcpy(&a, out, sizeof out);
    return a;
}
} // namespace
#undef _mm512_maskz_expandloadu_epi8
#define _mm512_maskz_expandloadu_epi8(k, p) emulated_maskz_expandloadu_epi8(k, p)
#undef _mm512_maskz_compress_epi16
#define _mm512_maskz_compress_epi16(k, a) emulated_maskz_compress_epi16(k, a)

#define qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_asm qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_emulated
#define qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_asm qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_emulated
#include "qv_codec/vlc/asm/qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2.cpp"
#include "qv_codec/vlc/asm/qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2.cpp"
#define qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm                                          \
    qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_emulated
#include "qv_codec/vlc/asm/qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2.cpp"

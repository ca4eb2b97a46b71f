// The AVX-512 row's own source, compiled once more over portable stand-ins
// of its instructions (SIMDe) under another name, so that its arithmetic is
// checked on processors without AVX-512 too. The native row stays the one
// in the table.
#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>
// SIMDe 0.7.4 aliases this one with the masked form's four arguments.
#undef _mm512_madd_epi16
#define _mm512_madd_epi16(a, b) simde_mm512_madd_epi16(a, b)

#include <cstring>

namespace {
// Nor has it the 32-bit arithmetic shift of 512-bit vectors: lane by lane.
simde__m512i emulated_srai_epi32(simde__m512i a, unsigned n)
{
    int32_t v[16];
    std::memcpy(v, &a, sizeof v);
    for (auto& x : v)
        x = n > 31 ? (x < 0 ? -1 : 0) : x >> n;
    std::memcpy(&a, v, sizeof v);
    return a;
}

// Its 32-bit additions overflow signed integers where the instructions wrap.
template <bool Subtract>
simde__m512i emulated_addsub_epi32(simde__m512i a, simde__m512i b)
{
    uint32_t x[16], y[16];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    for (int i = 0; i < 16; ++i)
        x[i] = Subtract ? x[i] - y[i] : x[i] + y[i];
    std::memcpy(&a, x, sizeof x);
    return a;
}
} // namespace
#undef _mm512_srai_epi32
#define _mm512_srai_epi32(a, n) emulated_srai_epi32(a, n)
#undef _mm512_add_epi32
#define _mm512_add_epi32(a, b) emulated_addsub_epi32<false>(a, b)
#undef _mm512_sub_epi32
#define _mm512_sub_epi32(a, b) emulated_addsub_epi32<true>(a, b)

#ifndef __AVX512BW__
#define __AVX512BW__ 1
#endif
#define qv_do_8x8_dct_scale_16s_avx512bwvl_asm qv_do_8x8_dct_scale_16s_avx512bwvl_emulated
#include "qv_codec/block/asm/qv_do_8x8_dct_scale_16s_avx512bwvl.cpp"

// The AVX-512 P01X chroma row's own source, compiled once more over portable
// stand-ins of its instructions (SIMDe) under another name, so that its
// head, main and masked tail are checked on processors without AVX-512 too.
// The native row stays the one in the table.
#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// SIMDe 0.7.4 has no zero-extension of bytes into 32-bit lanes: lane by lane.
simde__m512i emulated_cvtepu8_epi32(simde__m128i a)
{
    uint8_t in[16];
    uint32_t out[16];
    std::memcpy(in, &a, sizeof in);
    for (int i = 0; i < 16; ++i)
        out[i] = in[i];
    simde__m512i r;
    std::memcpy(&r, out, sizeof r);
    return r;
}

// Nor its masked byte load and 32-bit store: only the bytes the mask names
// are read or written, as the instructions do.
simde__m128i emulated_maskz_loadu_epi8(uint16_t mask, const void* p)
{
    uint8_t v[16] = {};
    for (int i = 0; i < 16; ++i)
        if (mask >> i & 1)
            v[i] = static_cast<const uint8_t*>(p)[i];
    simde__m128i r;
    std::memcpy(&r, v, sizeof r);
    return r;
}

void emulated_mask_storeu_epi32(void* p, uint16_t mask, simde__m512i a)
{
    uint8_t v[64];
    std::memcpy(v, &a, sizeof v);
    for (int i = 0; i < 16; ++i)
        if (mask >> i & 1)
            std::memcpy(static_cast<uint8_t*>(p) + 4 * i, v + 4 * i, 4);
}

// A streaming store faults off 64 bytes; so does its stand-in.
void emulated_stream_si512(void* p, simde__m512i a)
{
    if (reinterpret_cast<uintptr_t>(p) % 64 != 0)
        std::abort();
    std::memcpy(p, &a, sizeof a);
}
} // namespace
// No upper vector state to clear in the stand-ins.
#undef _mm256_zeroupper
#define _mm256_zeroupper() ((void)0)
#undef _mm512_stream_si512
#define _mm512_stream_si512(p, a) emulated_stream_si512(p, a)
#undef _mm512_cvtepu8_epi32
#define _mm512_cvtepu8_epi32(a) emulated_cvtepu8_epi32(a)
#undef _mm_maskz_loadu_epi8
#define _mm_maskz_loadu_epi8(m, p) emulated_maskz_loadu_epi8(m, p)
#undef _mm512_mask_storeu_epi32
#define _mm512_mask_storeu_epi32(p, m, a) emulated_mask_storeu_epi32(p, m, a)

#define qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_asm qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl_emulated
#include "qv_color_conversion/qv_from_420/asm/qv_convert_i420_to_p01x_chroma_8u16u_avx512bwvl.cpp"

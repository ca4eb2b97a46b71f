// The AVX-512 blend row's own source, compiled once more over portable
// stand-ins of its instructions (SIMDe) under another name, so that its
// arithmetic and its masks are checked on processors without AVX-512 too.
// The native row stays the one in the table.
#include <immintrin.h>

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstring>

namespace {
// SIMDe 0.7.4 has neither the masked loads and stores nor the byte-word
// conversions of 512-bit vectors: element by element, touching only the
// elements the mask selects, as the instructions do.
simde__m512i emulated_maskz_loadu_epi16(uint32_t m, const void* p)
{
    uint16_t w[32] = {};
    for (int i = 0; i < 32; ++i)
        if (m >> i & 1)
            std::memcpy(&w[i], static_cast<const uint8_t*>(p) + 2 * i, 2);
    simde__m512i v;
    std::memcpy(&v, w, sizeof w);
    return v;
}
simde__m256i emulated_maskz_loadu_epi8(uint32_t m, const void* p)
{
    uint8_t b[32] = {};
    for (int i = 0; i < 32; ++i)
        if (m >> i & 1)
            b[i] = static_cast<const uint8_t*>(p)[i];
    simde__m256i v;
    std::memcpy(&v, b, sizeof b);
    return v;
}
void emulated_mask_storeu_epi16(void* p, uint32_t m, simde__m512i v)
{
    uint16_t w[32];
    std::memcpy(w, &v, sizeof w);
    for (int i = 0; i < 32; ++i)
        if (m >> i & 1)
            std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &w[i], 2);
}
simde__m512i emulated_cvtepu8_epi16(simde__m256i a)
{
    uint8_t b[32];
    uint16_t w[32];
    std::memcpy(b, &a, sizeof b);
    for (int i = 0; i < 32; ++i)
        w[i] = b[i];
    simde__m512i v;
    std::memcpy(&v, w, sizeof w);
    return v;
}
simde__m256i emulated_cvtusepi16_epi8(simde__m512i a)
{
    uint16_t w[32];
    uint8_t b[32];
    std::memcpy(w, &a, sizeof w);
    for (int i = 0; i < 32; ++i)
        b[i] = static_cast<uint8_t>(w[i] > 255 ? 255 : w[i]);
    simde__m256i v;
    std::memcpy(&v, b, sizeof b);
    return v;
}
} // namespace
#define _mm512_maskz_loadu_epi16(m, p) emulated_maskz_loadu_epi16(m, p)
#define _mm256_maskz_loadu_epi8(m, p) emulated_maskz_loadu_epi8(m, p)
#define _mm512_mask_storeu_epi16(p, m, v) emulated_mask_storeu_epi16(p, m, v)
#define _mm512_cvtepu8_epi16(a) emulated_cvtepu8_epi16(a)
#define _mm512_cvtusepi16_epi8(a) emulated_cvtusepi16_epi8(a)

#define qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_asm qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_emulated
#include "qv_color_conversion/qv_mixing_buffer/asm/qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl.cpp"

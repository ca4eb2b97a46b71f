// The AVX-512 VBMI rows of the BGR and BGRX repacking (BGR to BGRX with 255 as the
// fourth byte, and back). One unit holds an instruction set's rows: its name
// gives them their compiler options; each row's own steps sit in a namespace
// of its name, which the row opens.
// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_rows.h"

#include "qv_color_conversion/qv_bgr_repack/asm/qv_bgr_repack_avx512_ops.h"

// BGR to BGRX, fourth byte 255, AVX-512 VBMI row: 64 pixels a step, three
// source vectors spread by one- and two-source byte permutes into four
// whole destination vectors; the rest of a row in 16-pixel steps under byte
// masks, which read and write nothing past the row. Streams only when the
// call does (qv_store_choice.h) and the row's destination is on 64 bytes.
namespace {
namespace convert_bgr_to_bgrx_8u {

// Source byte of destination byte j of a step (pixel j / 4, byte j % 4; the
// fourth byte takes any, then 255).
constexpr size_t source_byte(size_t j)
{
    return 3 * (j / 4) + (j % 4 == 3 ? 0 : j % 4);
}

struct indices {
    __m512i one;     // 16 pixels from the first 48 bytes of one vector
    __m512i part[4]; // destination vector k from source vectors first(k), first(k) + 1
    __m512i alpha;
};

// The first source vector destination vector k reads: 0, 0, 1, 2.
constexpr size_t first(size_t k)
{
    return k == 0 ? 0 : k - 1;
}

indices make_indices()
{
    indices x;
    x.one = index_of([](size_t j) { return static_cast<uint8_t>(source_byte(j)); });
    for (size_t k = 0; k < 4; ++k)
        x.part[k] =
            index_of([k](size_t j) { return static_cast<uint8_t>(source_byte(64 * k + j) - 64 * first(k)); });
    x.alpha = _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u));
    return x;
}

template <bool Stream>
void main_steps(uint8_t*& d, const uint8_t*& s, uint32_t& n, const indices& x)
{
    for (; n >= 64; n -= 64, d += 256, s += 192) {
        __m512i v[4];
        for (int i = 0; i < 3; ++i)
            v[i] = _mm512_loadu_si512(s + 64 * i);
        v[3] = v[2]; // destination vector 3 reads source vector 2 only
        for (size_t k = 0; k < 4; ++k)
            store64<Stream>(d + 64 * k, _mm512_or_si512(_mm512_permutex2var_epi8(v[first(k)], x.part[k],
                                                                                   v[first(k) + 1]),
                                                         x.alpha));
    }
}

void row(uint8_t* d, const uint8_t* s, uint32_t n, const indices& x, bool stream)
{
    if (stream && on64(d))
        main_steps<true>(d, s, n, x);
    else
        main_steps<false>(d, s, n, x);
    for (; n > 0; d += 64, s += 48) {
        const uint32_t m = n < 16 ? n : 16;
        const __m512i v = _mm512_maskz_loadu_epi8(first_bytes(3 * size_t{m}), s);
        _mm512_mask_storeu_epi8(d, first_bytes(4 * size_t{m}),
                                _mm512_or_si512(_mm512_permutexvar_epi8(x.one, v), x.alpha));
        n -= m;
    }
}

} // namespace convert_bgr_to_bgrx_8u
} // namespace

void qv_convert_bgr_to_bgrx_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgr_to_bgrx_8u;
    const indices x = make_indices();
    repack_rows(
        pDestination, pSource, [&x](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, x, stream); },
        true);
}

// BGRX to BGR, AVX-512 VBMI row: 64 pixels a step, four source vectors
// joined by two-source byte permutes into three whole destination vectors;
// the rest of a row in 16-pixel steps under byte masks, which read and
// write nothing past the row. Streams only when the call does
// (qv_store_choice.h) and the row's destination is on 64 bytes.
namespace {
namespace convert_bgrx_to_bgr_8u {

// Destination byte j of a step (pixel j / 3, byte j % 3) as a source byte.
constexpr size_t source_byte(size_t j)
{
    return 4 * (j / 3) + j % 3;
}

struct indices {
    __m512i one;       // 16 pixels of one vector into its first 48 bytes
    __m512i joined[3]; // destination vector k from source vectors k and k + 1
};

indices make_indices()
{
    indices x;
    x.one = index_of([](size_t j) { return static_cast<uint8_t>(j < 48 ? source_byte(j) : 0); });
    for (size_t k = 0; k < 3; ++k)
        x.joined[k] = index_of([k](size_t j) { return static_cast<uint8_t>(source_byte(64 * k + j) - 64 * k); });
    return x;
}

template <bool Stream>
void main_steps(uint8_t*& d, const uint8_t*& s, uint32_t& n, const indices& x)
{
    for (; n >= 64; n -= 64, d += 192, s += 256) {
        __m512i v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = _mm512_loadu_si512(s + 64 * i);
        for (int k = 0; k < 3; ++k)
            store64<Stream>(d + 64 * k, _mm512_permutex2var_epi8(v[k], x.joined[k], v[k + 1]));
    }
}

void row(uint8_t* d, const uint8_t* s, uint32_t n, const indices& x, bool stream)
{
    if (stream && on64(d))
        main_steps<true>(d, s, n, x);
    else
        main_steps<false>(d, s, n, x);
    for (; n > 0; d += 48, s += 64) {
        const uint32_t m = n < 16 ? n : 16;
        const __m512i v = _mm512_maskz_loadu_epi8(first_bytes(4 * size_t{m}), s);
        _mm512_mask_storeu_epi8(d, first_bytes(3 * size_t{m}), _mm512_permutexvar_epi8(x.one, v));
        n -= m;
    }
}

} // namespace convert_bgrx_to_bgr_8u
} // namespace

void qv_convert_bgrx_to_bgr_8u_avx512vbmi_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace convert_bgrx_to_bgr_8u;
    const indices x = make_indices();
    repack_rows(
        pDestination, pSource, [&x](uint8_t* d, const uint8_t* s, uint32_t n, bool stream) { row(d, s, n, x, stream); },
        false);
}

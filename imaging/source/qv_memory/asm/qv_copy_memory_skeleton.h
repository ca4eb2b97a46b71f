// The loop every processor-specific copy row shares; the rows differ in how
// they load and how they bring large blocks into the cache. Internal
// linkage for the reason given in qv_memory_string_ops.h.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_memory_string_ops.h"

#include <emmintrin.h>

namespace {

enum class BlockScheme {
    None,             // no block loop
    TouchForward4K,   // read 4 KiB ahead from its start, then stream it
    TouchBackward8K,  // read 8 KiB ahead from its end, then stream it
    StreamThrough4K,  // streaming loads into a stack buffer, then streaming stores
};

inline __m128i load_aligned(const unsigned char* s)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(s));
}

inline __m128i load_unaligned(const unsigned char* s)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
}

inline void store_aligned(unsigned char* d, __m128i v)
{
    _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
}

template <bool Streaming>
inline void store(unsigned char* d, __m128i v)
{
    if constexpr (Streaming)
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
    else
        _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
}

template <bool Streaming, class Load>
inline void copy_64(unsigned char* d, const unsigned char* s, Load load)
{
    const __m128i a = load(s), b = load(s + 16), c = load(s + 32), e = load(s + 48);
    store<Streaming>(d, a);
    store<Streaming>(d + 16, b);
    store<Streaming>(d + 32, c);
    store<Streaming>(d + 48, e);
}

// Copies whole blocks with streaming stores; the destination is 64-byte
// aligned here.
template <BlockScheme Scheme, class Policy, class Load>
inline void copy_blocks(unsigned char*& d, const unsigned char*& s, size_t& n, Load load)
{
    if constexpr (Scheme == BlockScheme::TouchForward4K || Scheme == BlockScheme::TouchBackward8K) {
        constexpr size_t block = Scheme == BlockScheme::TouchForward4K ? 4096 : 8192;
        while (n >= block) {
            if constexpr (Scheme == BlockScheme::TouchForward4K)
                touch_forward(s, block);
            else
                touch_backward(s, block);
            for (size_t off = 0; off < block; off += 64)
                copy_64<true>(d + off, s + off, load);
            d += block;
            s += block;
            n -= block;
        }
    } else if constexpr (Scheme == BlockScheme::StreamThrough4K) {
        alignas(16) unsigned char buffer[4096];
        while (n >= sizeof buffer) {
            for (size_t off = 0; off < sizeof buffer; off += 128)
                for (size_t k = 0; k < 128; k += 16)
                    store_aligned(buffer + off + k, Policy::stream(s + off + k));
            for (size_t off = 0; off < sizeof buffer; off += 64)
                copy_64<true>(d + off, buffer + off, load_aligned);
            d += sizeof buffer;
            s += sizeof buffer;
            n -= sizeof buffer;
        }
    }
}

// Policy gives: nonTemporal; unalignedScheme and alignedScheme (the block
// loop of either source path); unaligned(p), the row's unaligned load;
// aligned64(p), the load of the aligned path's 64-byte steps; stream(p), the
// streaming load, needed only by StreamThrough4K. The loads are passed by
// address: mark them QV_NO_ICF, or the equal loads of two policies in one unit
// are folded into one, and the rows that call it are inlined otherwise.
template <class Policy>
inline void copy_skeleton(void* pDst, const void* pSrc, size_t n)
{
    auto* d = static_cast<unsigned char*>(pDst);
    auto* s = static_cast<const unsigned char*>(pSrc);
    constexpr bool nt = Policy::nonTemporal;

    if (misalignment(d, 64) != 0) {
        if (const size_t m = misalignment(d, 16); m != 0) {
            const size_t k = smaller(16 - m, n);
            string_move(d, s, k);
            d += k;
            s += k;
            n -= k;
        }
        while (n >= 16 && misalignment(d, 64) != 0) {
            store_aligned(d, Policy::unaligned(s));
            d += 16;
            s += 16;
            n -= 16;
        }
    }

    if (misalignment(s, 16) == 0) {
        if constexpr (nt)
            copy_blocks<Policy::alignedScheme, Policy>(d, s, n, load_aligned);
        for (; n >= 64; d += 64, s += 64, n -= 64)
            copy_64<nt>(d, s, Policy::aligned64);
        for (; n >= 16; d += 16, s += 16, n -= 16)
            store_aligned(d, load_aligned(s));
    } else {
        if constexpr (nt)
            copy_blocks<Policy::unalignedScheme, Policy>(d, s, n, Policy::unaligned);
        for (; n >= 64; d += 64, s += 64, n -= 64)
            copy_64<nt>(d, s, Policy::unaligned);
        for (; n >= 16; d += 16, s += 16, n -= 16)
            store_aligned(d, Policy::unaligned(s));
    }

    string_move(d, s, n);
    if constexpr (nt)
        _mm_sfence();
}

} // namespace

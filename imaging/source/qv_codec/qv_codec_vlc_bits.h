// The bit reader and writer steps the block VLC coders share with the
// codecs' own header readers and writers. Every refill is bounded: nothing
// at or past the end pointer is read, and a stream that runs out yields
// zero bits.
#pragma once

#include "qv_codec/qv_codec_records.h"

#include <cstdint>
#include <cstring>

namespace QuovantSoftware::codec::vlc {

// --- reading -------------------------------------------------------------

// Next n bits (1..32) of a context holding at least n.
inline uint32_t peek_bits(const QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    return static_cast<uint32_t>((pCtx->readyBits >> (pCtx->numBits - n)) & ((uint64_t{1} << n) - 1));
}
inline void skip_bits(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n) { pCtx->numBits -= n; }

// One JPEG byte: the stuffing byte after a 0xFF is stepped over.
inline uint32_t jpeg_next_byte(QV_DECODE_VLC_CONTEXT* pCtx)
{
    if (pCtx->pbSource >= pCtx->pbSourceEnd)
        return 0;
    const uint32_t b = *pCtx->pbSource;
    pCtx->pbSource += (b == 0xFF && pCtx->pbSource + 1 < pCtx->pbSourceEnd) ? 2 : 1;
    return b;
}

// Refill whenever the request is not below the bits held.
inline void jpeg_check_bits_available(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    for (int i = 0; i < 4; ++i)
        pCtx->readyBits = pCtx->readyBits << 8 | jpeg_next_byte(pCtx);
    pCtx->numBits += 32;
}

inline uint32_t ksxd_next_word(QV_DECODE_VLC_CONTEXT* pCtx)
{
    if (pCtx->psSource >= pCtx->psSourceEnd)
        return 0;
    uint16_t w;
    std::memcpy(&w, pCtx->psSource++, 2);
    return w;
}

inline void ksxd_check_bits_available(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    const uint32_t hi = ksxd_next_word(pCtx);
    const uint32_t lo = ksxd_next_word(pCtx);
    pCtx->readyBits = pCtx->readyBits << 32 | hi << 16 | lo;
    pCtx->numBits += 32;
}

// MPEG-2: aligned 32-bit words while a whole word lies before the end,
// bytes near it, zeros past it.
inline void mpeg2_check_bits_available(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    uint32_t w = 0;
    if (pCtx->pbSourceEnd - pCtx->pbSource >= 4) {
        std::memcpy(&w, pCtx->pbSource, 4);
        w = __builtin_bswap32(w);
        pCtx->pbSource += 4;
    } else {
        for (int i = 0; i < 4; ++i) {
            w <<= 8;
            if (pCtx->pbSource < pCtx->pbSourceEnd)
                w |= *pCtx->pbSource++;
        }
    }
    pCtx->readyBits = pCtx->readyBits << 32 | w;
    pCtx->numBits += 32;
}

// EXTEND of T.81 Annex F: L value bits to a signed value.
inline int32_t extend(uint32_t v, uint32_t length)
{
    if (length == 0)
        return 0;
    return (v >> (length - 1)) & 1 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - (1 << length) + 1;
}

// --- writing -------------------------------------------------------------

inline void jpeg_save_byte(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t b)
{
    *pCtx->pbDestination++ = static_cast<uint8_t>(b);
    if (b == 0xFF)
        *pCtx->pbDestination++ = 0;
}

// The cache step: the upper 32 bits go out when n would not strictly fit.
inline void jpeg_check_space_available(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    for (int shift = 56; shift >= 32; shift -= 8)
        jpeg_save_byte(pCtx, static_cast<uint32_t>(pCtx->readyBits >> shift) & 0xFF);
    pCtx->readyBits <<= 32;
    pCtx->numBits += 32;
}

inline void ksxd_check_space_available(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    const uint16_t w[2] = {static_cast<uint16_t>(pCtx->readyBits >> 48), static_cast<uint16_t>(pCtx->readyBits >> 32)};
    std::memcpy(pCtx->psDestination, w, 4);
    pCtx->psDestination += 2;
    pCtx->readyBits <<= 32;
    pCtx->numBits += 32;
}

// MPEG-2 writes the upper 32 bits as four bytes in stream order, unstuffed.
inline void mpeg2_check_space_available(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    if (n < pCtx->numBits)
        return;
    const uint32_t w = __builtin_bswap32(static_cast<uint32_t>(pCtx->readyBits >> 32));
    std::memcpy(pCtx->pbDestination, &w, 4);
    pCtx->pbDestination += 4;
    pCtx->readyBits <<= 32;
    pCtx->numBits += 32;
}

// Appends the low n bits (at most 32; no other bit set) after the step.
template <void (*Step)(QV_ENCODE_VLC_CONTEXT*, uint32_t)>
inline void put_bits(QV_ENCODE_VLC_CONTEXT* pCtx, uint32_t bits, uint32_t n)
{
    Step(pCtx, n);
    pCtx->numBits -= n;
    pCtx->readyBits |= static_cast<uint64_t>(bits) << pCtx->numBits;
}

// Number of significant bits of |v|.
inline uint32_t level_length(int32_t v)
{
    const uint32_t m = static_cast<uint32_t>(v < 0 ? -v : v);
    return m == 0 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(m));
}

// The value bits of a difference or coefficient of the given size.
inline uint32_t signed_value_bits(int32_t v, uint32_t length)
{
    const int32_t bits = v < 0 ? v + (1 << length) - 1 : v;
    return static_cast<uint32_t>(bits) & ((1u << length) - 1);
}

} // namespace QuovantSoftware::codec::vlc

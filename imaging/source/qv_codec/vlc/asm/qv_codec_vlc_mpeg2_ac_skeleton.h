// The MPEG-2 intra AC coders of the vector rows.
//
// The decoder keeps the cache in registers, left-aligned, for the whole
// block and refills it in 32-bit steps whenever 32 bits or fewer are left,
// so any code (24 bits at most) can be read after the one test. It reads
// the same bytes as the reference (whole words while a word lies before
// the end, then the last bytes, then zeros) and so ends at the same stream
// position; only how many bits stay loaded in the context differs.
//
// The encoders keep their cache in registers and take each code from one
// combined table, which gives a (run, magnitude) its code with the sign
// bit's place, or tells it to escape; the cache is emptied when 32 bits or
// fewer are free, four bytes at a time. The vector row walks only the
// non-zero coefficients, handed to it in scan order with their positions
// as a mask; the SSE2 row walks the scan once.
//
// Everything has internal linkage and its own copy of the tables.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"

#include <cstdint>
#include <cstring>

namespace {

struct AcDecodeTable {
    uint32_t v[1152]; // length | run << 8 | amp << 16
};
constexpr AcDecodeTable ac_decode_table()
{
    AcDecodeTable t{};
    for (uint32_t i = 0; i < 1152; ++i) {
        const DECODE_ELEMENT e = QuovantSoftware::codec::mpeg2_decode::vlcDecTable.data()[i];
        t.v[i] = e.length | static_cast<uint32_t>(e.run) << 8 | static_cast<uint32_t>(static_cast<uint16_t>(e.amp))
                                                                   << 16;
    }
    return t;
}

// One more word of the stream into the low end of the free bits: n (at most
// 32) bits are held at the top of acc.
inline void refill(uint64_t& acc, uint32_t& n, const uint8_t*& src, const uint8_t* end)
{
    uint32_t w = 0;
    if (end - src >= 4) {
        std::memcpy(&w, src, 4);
        w = __builtin_bswap32(w);
        src += 4;
    } else {
        for (int i = 0; i < 4; ++i) {
            w <<= 8;
            if (src < end)
                w |= *src++;
        }
    }
    acc |= static_cast<uint64_t>(w) << (32 - n);
    n += 32;
}

inline void decode_ac_block(const AcDecodeTable& table, int16_t* psBlock, uint32_t* pNumLevels,
                            QV_DECODE_VLC_CONTEXT* pCtx, const uint8_t* pReorderTable)
{
    uint32_t n = pCtx->numBits;
    uint64_t acc = n == 0 ? 0 : pCtx->readyBits << (64 - n);
    const uint8_t* src = pCtx->pbSource;
    const uint8_t* const end = pCtx->pbSourceEnd;
    uint32_t idx = 0;
    for (;;) {
        if (n <= 32)
            refill(acc, n, src, end);
        const uint32_t w = static_cast<uint32_t>(acc >> 55);
        uint32_t pos;
        int32_t level;
        if (__builtin_expect(w >= 16, 1)) {
            const uint32_t item = table.v[w];
            const uint32_t length = item & 0xFF;
            acc <<= length;
            n -= length;
            pos = idx + ((item >> 8) & 0xFF);
            level = static_cast<int32_t>(item) >> 16;
        } else if (w >= 8) {
            const uint32_t e = static_cast<uint32_t>(acc >> 40);
            acc <<= 24;
            n -= 24;
            pos = idx + ((e >> 12) & 63) + 1;
            level = static_cast<int32_t>(e << 20) >> 20;
        } else {
            const uint32_t v = static_cast<uint32_t>(acc >> 49);
            const uint32_t item = v >= 32 ? table.v[512 + v] : table.v[1024 + static_cast<uint32_t>(acc >> 47)];
            const uint32_t length = item & 0xFF;
            acc <<= length;
            n -= length;
            pos = idx + ((item >> 8) & 0xFF);
            level = static_cast<int32_t>(item) >> 16;
        }
        if (pos > 63)
            break;
        psBlock[pReorderTable[pos]] = static_cast<int16_t>(level);
        idx = pos;
    }
    *pNumLevels = idx + 1;
    pCtx->readyBits = n == 0 ? 0 : acc >> (64 - n);
    pCtx->numBits = n;
    pCtx->pbSource = src;
}

// [run][magnitude, 41 for any larger]: code with a 0 sign bit << 5 | its
// length; 0 where the pair escapes.
struct AcEncodeTable {
    uint32_t v[64][42];
};
constexpr AcEncodeTable ac_encode_table()
{
    AcEncodeTable t{};
    for (uint32_t run = 0; run < 32; ++run)
        for (uint32_t a = 1; a <= QuovantSoftware::codec::mpeg2_encode::vlcMaxAmpOnRunTable.data()[run]; ++a) {
            const ENCODE_ELEMENT e = QuovantSoftware::codec::mpeg2_encode::vlcEncTable.data()[run].data()[a];
            t.v[run][a] = static_cast<uint32_t>(static_cast<uint16_t>(e.code)) << 5 | e.codeLength;
        }
    return t;
}

struct BitWriter {
    uint64_t acc; // pending bits at the top
    uint32_t free;
    uint8_t* dst;

    explicit BitWriter(const QV_ENCODE_VLC_CONTEXT* c) : acc(c->readyBits), free(c->numBits), dst(c->pbDestination) {}
    void room()
    {
        if (free > 32)
            return;
        const uint32_t w = __builtin_bswap32(static_cast<uint32_t>(acc >> 32));
        std::memcpy(dst, &w, 4);
        dst += 4;
        acc <<= 32;
        free += 32;
    }
    // n is at most 24 and room() came first.
    void put(uint32_t bits, uint32_t n)
    {
        free -= n;
        acc |= static_cast<uint64_t>(bits) << free;
    }
    void finish(QV_ENCODE_VLC_CONTEXT* c) const
    {
        c->readyBits = acc;
        c->numBits = free;
        c->pbDestination = dst;
    }
};

// One non-zero coefficient v after run zeros: its table code and sign, or
// the escape with v's low 12 bits.
inline void put_code(const AcEncodeTable& table, BitWriter& bw, uint32_t run, int32_t v)
{
    const uint32_t a = static_cast<uint16_t>(v < 0 ? -v : v);
    const uint32_t e = table.v[run][a > 41 ? 41 : a];
    bw.room();
    if (e != 0)
        bw.put(e >> 5 | (v < 0 ? 1u : 0u), e & 31);
    else
        bw.put(QuovantSoftware::codec::mpeg2_tables::kEscapeCode << 18 | run << 12 | (static_cast<uint32_t>(v) & 4095),
               24);
}

inline void put_end_of_block(BitWriter& bw, QV_ENCODE_VLC_CONTEXT* pCtx)
{
    bw.room();
    bw.put(0b0110, 4);
    bw.finish(pCtx);
}

// Codes the coefficients whose scan positions (1..63) are set in mask, from
// the block in scan order, then end of block.
inline void encode_ac_nonzero(const AcEncodeTable& table, QV_ENCODE_VLC_CONTEXT* pCtx, uint64_t mask,
                              const int16_t* scanned)
{
    BitWriter bw(pCtx);
    uint32_t last = 0;
    while (mask != 0) {
        const uint32_t k = static_cast<uint32_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
        const int32_t v = scanned[k];
        const uint32_t run = k - last - 1;
        last = k;
        put_code(table, bw, run, v);
    }
    put_end_of_block(bw, pCtx);
}

// Codes scan positions 1..n-1 of the block in one pass, a zero only
// counted, then end of block.
inline void encode_ac_scan(const AcEncodeTable& table, QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                           uint32_t n, const uint8_t* pReorderTable)
{
    BitWriter bw(pCtx);
    uint32_t run = 0;
    for (uint32_t k = 1; k < n; ++k) {
        const int32_t v = psBlock[pReorderTable[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        put_code(table, bw, run, v);
        run = 0;
    }
    put_end_of_block(bw, pCtx);
}

} // namespace

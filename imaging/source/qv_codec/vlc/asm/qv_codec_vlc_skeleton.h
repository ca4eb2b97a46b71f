// The KSXD and JPEG block coders on SSE2: the encoder finds the non-zero
// coefficients of a block with vector compares and walks only those, each
// code and its value bits written in one step; the decoder loads 32-bit
// groups at once. Everything here has internal linkage and its own copy of
// the tables as plain arrays, so nothing is shared with units built for
// other processors.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"

#include <emmintrin.h>
#ifdef __SSSE3__
#include <tmmintrin.h>
#endif

#include <cstdint>
#include <cstring>

namespace {

// Maps zig-zag position to raster index: v[k] is where the k-th coefficient of the scan lies in
// psBlock. Both coding directions read it, so they agree on the scan order.
struct ZigZag {
    uint8_t v[64];
};
constexpr ZigZag kZigZag = [] {
    ZigZag z{};
    for (int k = 0; k < 64; ++k)
        z.v[k] = QuovantSoftware::codec::ReorderTable[k];
    return z;
}();

// Entry 0 is the code for sixteen zeros, entry 1 ends the block, and the rest are grouped by value
// size, then by run: 2 + 16 * (size - 1) + run. Size 10 with run 15 gives 161, the last entry.
struct AcCodes {
    uint16_t length[162];
    uint16_t code[162];
};
constexpr AcCodes ac_codes(bool luma)
{
    AcCodes t{};
    for (int i = 0; i < 162; ++i) {
        const auto& e = luma ? QuovantSoftware::codec::jpeg_encode::vlcLumaACTable[i]
                             : QuovantSoftware::codec::jpeg_encode::vlcChromaACTable[i];
        t.length[i] = e.codeLength;
        t.code[i] = e.vlcCode;
    }
    return t;
}
constexpr AcCodes kLumaAc = ac_codes(true);
constexpr AcCodes kChromaAc = ac_codes(false);

// Indexed by the magnitude of the difference (1 to 15), not by its size, which saves a step for
// small differences. length counts the code alone; the value bits are added by encode_dc_part.
struct DcCodes {
    uint8_t length[16];
    uint8_t code[16];
};
constexpr DcCodes dc_codes(bool luma)
{
    DcCodes t{};
    for (int i = 0; i < 16; ++i) {
        const auto& e = luma ? QuovantSoftware::codec::jpeg_encode::vlcLumaDCLength[i]
                             : QuovantSoftware::codec::jpeg_encode::vlcChromaDCLength[i];
        t.length[i] = e.codeLength;
        t.code[i] = e.vlcCode;
    }
    return t;
}
constexpr DcCodes kLumaDc = dc_codes(true);
constexpr DcCodes kChromaDc = dc_codes(false);

enum class Stream { jpeg, ksxd };

// Empties the upper half of the cache when n bits would not strictly fit.
// Wide: a JPEG cache without 0xFF in its upper half goes out as one 8-byte
// store (the bytes past the first 4 are rewritten later; the callers leave
// 8 bytes of room).
template <Stream S, bool Wide = false>
inline void make_room(QV_ENCODE_VLC_CONTEXT* c, uint32_t n)
{
    // numBits counts the free bits. The test is strict, so at least one bit stays free after each
    // put. With n at most 32, reaching the flush means that numBits is at most 32 and the upper
    // half is completely filled.
    if (n < c->numBits)
        return;
    const uint32_t top = static_cast<uint32_t>(c->readyBits >> 32);
    const uint32_t inv = ~top;
    // Finds a zero byte without a loop. For top = 0x12FF3456, inv is 0xED00CBA9, and the
    // expression leaves 0x00800000, which is not zero.
    const bool hasFF = ((inv - 0x01010101u) & ~inv & 0x80808080u) != 0; // a zero byte of ~top
    if (S == Stream::jpeg && Wide && !hasFF) {
        const uint64_t out = __builtin_bswap64(c->readyBits);
        std::memcpy(c->pbDestination, &out, 8);
        // Only four bytes count as written. The other four came from the lower half, which may
        // still be incomplete, and the next store starts on top of them.
        c->pbDestination += 4;
    } else if constexpr (S == Stream::ksxd) {
        // Words in stream order: the older half first, each little-endian.
        const uint32_t swapped = top << 16 | top >> 16;
        std::memcpy(c->psDestination, &swapped, 4);
        c->psDestination += 2;
    } else {
        // Each 0xFF is followed by a zero byte, so one flush can write up to 8 bytes.
        for (int shift = 24; shift >= 0; shift -= 8) {
            const uint8_t b = static_cast<uint8_t>(top >> shift);
            *c->pbDestination++ = b;
            if (b == 0xFF)
                *c->pbDestination++ = 0;
        }
    }
    // The lower half moves up, so the next free bit is again just below the last one written.
    c->readyBits <<= 32;
    c->numBits += 32;
}

// Appends the low n bits of bits, most significant first. bits must have nothing set above bit n -
// 1, because it is ORed in and would otherwise damage bits already in the cache.
template <Stream S, bool Wide = false>
inline void put(QV_ENCODE_VLC_CONTEXT* c, uint32_t bits, uint32_t n)
{
    make_room<S, Wide>(c, n);
    c->numBits -= n;
    c->readyBits |= static_cast<uint64_t>(bits) << c->numBits;
}

// Number of bits in the magnitude: 5 and -5 both give 3. Zero is handled apart because
// __builtin_clz is undefined for it.
inline uint32_t size_of(int32_t v)
{
    const uint32_t m = static_cast<uint32_t>(v < 0 ? -v : v);
    return m == 0 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(m));
}

// A negative value is sent as the ones' complement of its magnitude: with s = 3, 5 becomes 101 and
// -5 becomes -5 + 8 - 1 = 2, or 010. extend_bits reverses this by looking at the top bit.
inline uint32_t value_bits(int32_t v, uint32_t s)
{
    return static_cast<uint32_t>(v < 0 ? v + (1 << s) - 1 : v) & ((1u << s) - 1);
}

// Non-zero coefficients as a 64-bit mask in zig-zag order.
inline uint64_t nonzero_zigzag(const int16_t* psBlock)
{
    uint64_t raster = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psBlock + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psBlock + i + 8)), zero);
        // Saturating packing keeps 0 as 0 and -1 as -1, so each 16-bit compare result becomes one
        // byte and then one mask bit.
        const uint32_t zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
        raster |= static_cast<uint64_t>(~zeros & 0xFFFF) << i;
    }
    uint64_t zz = 0;
    // Starts at 1, so the bit of the DC coefficient stays clear.
    for (int k = 1; k < 64; ++k)
        zz |= ((raster >> kZigZag.v[k]) & 1) << k;
    return zz;
}

using mask_fn = uint64_t (*)(const int16_t*);

#ifdef __SSSE3__
// The zero flags of the block as bytes, put into zig-zag order with byte
// shuffles: each 16 zig-zag positions gather from the four raster quarters.
struct ShuffleIndices {
    alignas(16) int8_t v[4][4][16]; // [output quarter][source quarter][lane]
};
constexpr ShuffleIndices kZigZagShuffle = [] {
    ShuffleIndices t{};
    for (int j = 0; j < 4; ++j)
        for (int src = 0; src < 4; ++src)
            for (int lane = 0; lane < 16; ++lane) {
                const int r = kZigZag.v[16 * j + lane] - 16 * src;
                // An index with its top bit set makes the byte shuffle write zero. Raster position
                // 18 gets index 2 in source quarter 1 and -128 in the other three, so the four
                // shuffles can simply be ORed.
                t.v[j][src][lane] = static_cast<int8_t>(r >= 0 && r < 16 ? r : -128);
            }
    return t;
}();

// Gives the same mask as nonzero_zigzag, but reorders 16 flags at a time. It works on the flags
// for zero and inverts them at the end, where position 0 is cleared as well.
inline uint64_t nonzero_zigzag_ssse3(const int16_t* psBlock)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i q[4];
    for (int i = 0; i < 4; ++i) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psBlock + 16 * i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(psBlock + 16 * i + 8)), zero);
        q[i] = _mm_packs_epi16(a, b);
    }
    uint64_t zeros = 0;
    for (int j = 0; j < 4; ++j) {
        __m128i out = zero;
        for (int src = 0; src < 4; ++src)
            out = _mm_or_si128(out, _mm_shuffle_epi8(q[src], _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                                  kZigZagShuffle.v[j][src]))));
        zeros |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(out))) << (16 * j);
    }
    return ~zeros & ~uint64_t{1};
}
#endif

// The DC difference: its code and value bits in one step below size 16.
template <Stream S, bool Luma, bool Wide>
inline void encode_dc_part(QV_ENCODE_VLC_CONTEXT* c, const int16_t* psBlock, int32_t* pDC)
{
    // The predictor is replaced before anything is written, so blocks must be coded in stream
    // order with one predictor per component.
    const DcCodes& dc = Luma ? kLumaDc : kChromaDc;
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(psBlock[0]) - static_cast<uint32_t>(*pDC));
    *pDC = psBlock[0];
    const uint32_t m = static_cast<uint32_t>(diff < 0 ? -diff : diff);
    if (diff == 0) {
        // Size 0 is the two-bit code 00 in both tables and has no value bits.
        put<S, Wide>(c, 0, 2);
    } else if (m < 16) {
        const uint32_t s = size_of(diff);
        put<S, Wide>(c, static_cast<uint32_t>(dc.code[m]) << s | value_bits(diff, s), dc.length[m] + s);
    } else if (m < 2048) {
        const uint32_t s = size_of(diff);
        // From size 5 up the codes are a row of ones closed by a zero, so they are computed. A
        // luma difference of 20 has s = 5, code 110 in 3 bits and value 10100, written together as
        // 11010100.
        const uint32_t code = Luma ? (1u << (s - 2)) - 2 : (1u << s) - 2;
        const uint32_t len = Luma ? s - 2 : s;
        put<S, Wide>(c, code << s | value_bits(diff, s), len + s);
    } else {
        // The same pattern at size 12: 10 bits for luma, 12 for chroma.
        put<S, Wide>(c, Luma ? 0x3FEu : 0xFFEu, Luma ? 10 : 12);
        put<S, Wide>(c, value_bits(diff, 12), 12);
    }
}

// Writes the DC difference, then one code for each non-zero coefficient in scan order, and an
// end-of-block code unless position 63 was coded. Wide and nonzero change how the work is done,
// not the bits produced. Coefficients at or past numLevels are left out even when they are not
// zero.
template <Stream S, bool Luma, bool Wide = false, mask_fn nonzero = nonzero_zigzag>
inline void encode_block(QV_ENCODE_VLC_CONTEXT* c, const int16_t* psBlock, uint32_t numLevels, int32_t* pDC)
{
    const AcCodes& ac = Luma ? kLumaAc : kChromaAc;
    encode_dc_part<S, Luma, Wide>(c, psBlock, pDC);
    if (numLevels <= 1) {
        put<S, Wide>(c, ac.code[1], ac.length[1]);
        return;
    }
    // A shift by 64 is undefined, so a full block is handled apart. numLevels = 10 gives 0x3FF,
    // positions 0 to 9.
    const uint64_t within = numLevels >= 64 ? ~uint64_t{0} : (uint64_t{1} << numLevels) - 1;
    uint64_t mask = nonzero(psBlock) & within & ~uint64_t{1};
    uint32_t last = 0;
    while (mask != 0) {
        const uint32_t idx = static_cast<uint32_t>(__builtin_ctzll(mask));
        // Clears the lowest set bit, which moves on to the next non-zero coefficient.
        mask &= mask - 1;
        int32_t v = psBlock[kZigZag.v[idx]];
        // Limits the size to 10, which keeps item within the 162 entries.
        v = v > 1023 ? 1023 : (v < -1023 ? -1023 : v);
        // Zeros since the last coded position. With last = 0 and idx = 20 the run is 19: one code
        // for sixteen zeros, then run 3. For v = -5 that gives s = 3 and item = 2 + 32 + 3 = 37.
        uint32_t run = idx - last - 1;
        for (; run >= 16; run -= 16)
            put<S, Wide>(c, ac.code[0], ac.length[0]);
        const uint32_t s = size_of(v);
        const uint32_t item = 2 + 16 * (s - 1) + run;
        put<S, Wide>(c, static_cast<uint32_t>(ac.code[item]) << s | value_bits(v, s), ac.length[item] + s);
        last = idx;
    }
    // A coefficient at position 63 ends the block by itself; decode_block stops there without
    // reading an end code.
    if (last != 63)
        put<S, Wide>(c, ac.code[1], ac.length[1]);
}

} // namespace

namespace {

// Three ranges in one table: 0 to 247 by the first 8 bits, 256 to 375 by the 7 bits after a prefix
// of five ones, 384 to 511 by the 7 bits after nine ones. level holds the number of value bits,
// not a value.
struct AcDecode {
    uint8_t length[512];
    uint8_t run[512];
    uint8_t level[512];
};
constexpr AcDecode ac_decode(bool luma)
{
    AcDecode t{};
    for (int i = 0; i < 512; ++i) {
        const auto& e = luma ? QuovantSoftware::codec::jpeg_decode::vlcLumaACTable[i]
                             : QuovantSoftware::codec::jpeg_decode::vlcChromaACTable[i];
        t.length[i] = e.codeLength;
        t.run[i] = e.run;
        t.level[i] = static_cast<uint8_t>(e.levelLength);
    }
    return t;
}
constexpr AcDecode kLumaAcDecode = ac_decode(true);
constexpr AcDecode kChromaAcDecode = ac_decode(false);

// Entries 0 to 14 are looked up by the first 4 bits. Luma codes starting with 1111 use entries 16
// to 31, chosen by the next 4 bits; for chroma the upper half stays zero and decode_block computes
// the size instead.
struct DcDecode {
    uint8_t length[32];
    uint8_t size[32];
};
constexpr DcDecode dc_decode(bool luma)
{
    DcDecode t{};
    for (int i = 0; i < (luma ? 32 : 16); ++i) {
        const auto& e = luma ? QuovantSoftware::codec::jpeg_decode::vlcLumaDCLength[i]
                             : QuovantSoftware::codec::jpeg_decode::vlcChromaDCLength[i];
        t.length[i] = e.codeLength;
        t.size[i] = e.value;
    }
    return t;
}
constexpr DcDecode kLumaDcDecode = dc_decode(true);
constexpr DcDecode kChromaDcDecode = dc_decode(false);

// KSXD: two words a load, their halves swapped into stream order; near the
// end word by word, zeros past it.
inline void ksxd_refill(QV_DECODE_VLC_CONTEXT* c, uint32_t n)
{
    // Here numBits counts unread bits, held at the low end of readyBits. For n up to 32 a refill
    // happens with at most 32 of them left, so the shift loses only bits already consumed.
    if (n < c->numBits)
        return;
    uint32_t group = 0;
    if (c->psSourceEnd - c->psSource >= 2) {
        int32_t raw;
        std::memcpy(&raw, c->psSource, 4);
        group = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(raw), 0xE1)));
        c->psSource += 2;
    } else {
        // A single remaining word still lands in the upper half of the group, followed by zeros.
        for (int i = 0; i < 2; ++i) {
            uint16_t w = 0;
            if (c->psSource < c->psSourceEnd)
                std::memcpy(&w, c->psSource++, 2);
            group = group << 16 | w;
        }
    }
    c->readyBits = c->readyBits << 32 | group;
    c->numBits += 32;
}

// JPEG: four bytes a load when none of them is 0xFF (one vector compare);
// otherwise byte by byte, stepping over stuffing; zeros past the end.
inline void jpeg_refill(QV_DECODE_VLC_CONTEXT* c, uint32_t n)
{
    if (n < c->numBits)
        return;
    if (c->pbSourceEnd - c->pbSource >= 4) {
        int32_t raw;
        std::memcpy(&raw, c->pbSource, 4);
        const __m128i v = _mm_cvtsi32_si128(raw);
        // The mask keeps only the four bytes that were loaded.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))) & 0xF) == 0) {
            c->readyBits = c->readyBits << 32 | __builtin_bswap32(static_cast<uint32_t>(raw));
            c->pbSource += 4;
            c->numBits += 32;
            return;
        }
    }
    for (int i = 0; i < 4; ++i) {
        uint32_t b = 0;
        if (c->pbSource < c->pbSourceEnd) {
            b = *c->pbSource;
            // 0xFF and the byte after it are passed together, and only 0xFF enters the cache. A
            // 0xFF at the very end advances by one, so pbSource does not go beyond pbSourceEnd.
            c->pbSource += (b == 0xFF && c->pbSource + 1 < c->pbSourceEnd) ? 2 : 1;
        }
        c->readyBits = c->readyBits << 8 | b;
    }
    c->numBits += 32;
}

// Returns the next n bits without consuming them; the caller lowers numBits afterwards. Consumed
// bits may remain above numBits, hence the mask.
inline uint32_t peek(const QV_DECODE_VLC_CONTEXT* c, uint32_t n)
{
    return static_cast<uint32_t>((c->readyBits >> (c->numBits - n)) & ((uint64_t{1} << n) - 1));
}

// Inverse of value_bits: a leading 0 marks a negative value. With s = 3, 101 gives 5 and 010 gives
// 2 - 8 + 1 = -5.
inline int32_t extend_bits(uint32_t v, uint32_t s)
{
    return s == 0 ? 0 : ((v >> (s - 1)) & 1 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - (1 << s) + 1);
}

using peek_fn = uint32_t (*)(const QV_DECODE_VLC_CONTEXT*, uint32_t);

// Reads one DC difference and then run and size pairs until the block ends. Only the positions
// reached by a code are written, so the caller must clear psBlock beforehand if the skipped ones
// are to read as zero.
template <void (*Refill)(QV_DECODE_VLC_CONTEXT*, uint32_t), bool Luma, peek_fn peek = peek>
inline void decode_block(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDC, QV_DECODE_VLC_CONTEXT* c)
{
    // The size of the DC difference.
    Refill(c, 4);
    uint32_t p = peek(c, 4), size;
    if (p < 15) {
        const DcDecode& t = Luma ? kLumaDcDecode : kChromaDcDecode;
        c->numBits -= t.length[p];
        size = t.size[p];
    } else if (Luma) {
        Refill(c, 8);
        const uint32_t q = 16 + (peek(c, 8) & 15);
        c->numBits -= kLumaDcDecode.length[q];
        size = kLumaDcDecode.size[q];
    } else {
        Refill(c, 11);
        // Counting 1-bits after 1111: the first 0 among bits 5..10 ends the code.
        const uint32_t ones = static_cast<uint32_t>(__builtin_clz(~(peek(c, 11) << 21) | 0x200000u));
        // In this range a chroma code is as long as the size it stands for: 111110 has five ones,
        // so the size is 6 and 6 bits are consumed.
        size = ones == 4 ? 5 : (ones >= 10 ? 11 : ones + 1);
        c->numBits -= size;
    }
    if (size == 0) {
        psBlock[0] = static_cast<int16_t>(*pDC);
    } else {
        Refill(c, size);
        const int32_t diff = extend_bits(peek(c, size), size);
        c->numBits -= size;
        // Added as unsigned so that an overflow wraps instead of being undefined.
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(*pDC) + static_cast<uint32_t>(diff));
        *pDC = v;
        psBlock[0] = static_cast<int16_t>(v);
    }
    const AcDecode& t = Luma ? kLumaAcDecode : kChromaAcDecode;
    uint32_t idx = 0;
    for (;;) {
        Refill(c, 16);
        const uint32_t bits = peek(c, 16);
        uint32_t item = bits >> 8;
        // 0xFA30 starts with 250, so the next 7 bits (35) select entry 291. 0xFFC0 has 124 there,
        // which is not below 120, so its low 7 bits (64) select entry 448.
        if (item >= 248)
            item = ((bits >> 4) & 127) < 120 ? 256 + ((bits >> 4) & 127) : 384 + (bits & 127);
        c->numBits -= t.length[item];
        const uint32_t pos = idx + t.run[item] + 1;
        const uint32_t s = t.level[item];
        Refill(c, s);
        // The end of the block has no test of its own: any run that leads past position 63 stops
        // here. The value bits of that code are still consumed, so the next block starts at the
        // right bit.
        if (pos > 63) {
            c->numBits -= s;
            *pNumLevels = idx + 1;
            return;
        }
        // A code without value bits stores 0 and still advances idx, which is how long runs of
        // zeros are passed over.
        psBlock[kZigZag.v[pos]] = static_cast<int16_t>(extend_bits(s ? peek(c, s) : 0, s));
        c->numBits -= s;
        idx = pos;
        if (pos == 63) {
            *pNumLevels = 64;
            return;
        }
    }
}

} // namespace

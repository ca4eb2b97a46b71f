// Header-only helper of the AC decoder rows (asm/ only). An area holds at
// most 112 bits and a carried block at most 15 more, so the whole of what
// the block may still read fits one 128-bit window: it is loaded once, on
// entry, with zeros past the area's last bit, and a code is consumed by one
// double-register shift. The loop has no fetch and so no fetch branch,
// whose outcome changes every few codes and was the loop's costliest
// misprediction. One look-up at 11 bits resolves every code of up to 11
// bits with its sign (nearly all of them); the rarer long codes and the
// escape take the two 9-bit tables on a side path.
//
// The stream context the row leaves must be the one a decoder that fetches
// 16 bits whenever 15 or fewer are ready would leave: the fetches made up
// to the last code looked up are counted afterwards from the bits consumed
// before it, which tell them exactly (each code takes at most 16 bits, so
// every look-up had at least 16 bits ready, or all of them).
//
// Each row gives its own way to tell the escape and to cut the window's
// fields. Internal linkage: every unit compiles its own copy under its own
// instruction set, and nothing is shared between rows.
#pragma once

#include "qv_dv/qv_dv_block_rows.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr QuovantSoftware::dv_huffman::Tables kTables = QuovantSoftware::dv_huffman::make_tables();
// Plain arrays: no accessor of a library type is instantiated in the unit.
struct ScanRows {
    uint8_t v[2][64];
};
constexpr ScanRows make_scan_rows()
{
    const QuovantSoftware::dv_tables::Table3x64 t = QuovantSoftware::dv_tables::make_reorder();
    ScanRows s{};
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 64; ++i)
            s.v[m][i] = t[m][i];
    return s;
}
constexpr ScanRows kScan = make_scan_rows();

// The first look-up, by the window's first kWideBits bits, gives up to two
// codes. The first: every code of at most kWideBits bits (its sign
// counted); 0 bits for the long codes, the escape and the entries no code
// reaches, which the side path sorts out. The pair: that code and the one
// after it when both fit in the bits looked up and the second does not end
// the block, else the first code alone again. The loop takes the pair
// whenever the area still holds it and the scan stays in the block, which
// fails only near either end: the branch is taken nearly always, whether
// the entry held one code or two, and a pair halves the loop's one
// dependent chain (window, look-up, shift) for the short codes that make up
// most of a picture.
//
// Each half of an entry also holds 64 minus the bits it consumes, the
// shift that brings the low word's bits up, so that it is loaded beside
// the size rather than worked out after it on that chain. The amplitudes
// of the codes (not the escape) fit a byte.
constexpr uint32_t kWideBits = 11;
// No area holds this many bits: an entry whose first code is not resolved.
constexpr uint8_t kNoSecond = 0xFF;
struct WideEntry {
    uint8_t codeSize;
    uint8_t run;
    int8_t amp;
    uint8_t lowShift;
    uint8_t pairSize; // the pair's bits, or kNoSecond
    uint8_t pairRun;  // the pair's advance
    int8_t amp2;
    uint8_t pairLowShift;
};
struct WideTable {
    WideEntry e[1u << kWideBits];
};
constexpr int8_t amp_byte(int32_t amp)
{
    if (amp < -128 || amp > 127)
        throw "a code's amplitude outside a byte";
    return static_cast<int8_t>(amp);
}
// The code that the window's first kWideBits bits (i) begin with, when it
// has at most kWideBits bits; size 0 otherwise.
constexpr QuovantSoftware::DV_DECODE_ELEMENT wide_code(uint32_t i)
{
    using QuovantSoftware::DV_TABLE_0_MAX_BITS;
    using QuovantSoftware::DV_TABLE_1_MAX_BITS;
    const uint32_t p = i >> (kWideBits - 9);
    if (p < DV_TABLE_0_MAX_BITS)
        return kTables.t0[p];
    if (p < DV_TABLE_1_MAX_BITS) {
        // The long table reads bits 4 to 12; a code of at most kWideBits
        // bits fills every entry that shares its first kWideBits, so the
        // one with the bits after them clear stands for all.
        const QuovantSoftware::DV_DECODE_ELEMENT e = kTables.t1[(i << (13 - kWideBits)) & 511];
        if (e.codeSize != 0 && e.codeSize <= kWideBits)
            return e;
    }
    return {};
}
constexpr WideTable make_wide_table()
{
    constexpr uint32_t kMask = (1u << kWideBits) - 1;
    WideTable w{};
    for (uint32_t i = 0; i < (1u << kWideBits); ++i) {
        const QuovantSoftware::DV_DECODE_ELEMENT a = wide_code(i);
        WideEntry& e = w.e[i];
        const auto shift = static_cast<uint8_t>(64 - a.codeSize);
        e = {a.codeSize, a.run, amp_byte(a.amp), shift, a.codeSize, a.run, amp_byte(a.amp), shift};
        if (a.codeSize == 0) {
            e.pairSize = kNoSecond;
            continue;
        }
        if (a.run > 63)
            continue;
        const QuovantSoftware::DV_DECODE_ELEMENT b = wide_code((i << a.codeSize) & kMask);
        const uint32_t both = uint32_t{a.codeSize} + b.codeSize;
        if (b.codeSize == 0 || b.run > 63 || both > kWideBits)
            continue;
        e.pairSize = static_cast<uint8_t>(both);
        e.pairRun = static_cast<uint8_t>(a.run + b.run);
        e.amp2 = amp_byte(b.amp);
        e.pairLowShift = static_cast<uint8_t>(64 - both);
    }
    return w;
}
constexpr WideTable kWide = make_wide_table();

inline uint64_t top_bits(uint64_t acc, uint32_t n)
{
    return n == 0 ? 0 : acc & ~(~uint64_t{0} >> n);
}

inline uint64_t load_be64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
}

inline uint64_t load_be32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return __builtin_bswap32(v);
}

// The `bytes` bytes from p on (an even count up to 16), left-aligned in
// hi:lo with zeros after them; reads none of the bytes after them.
inline void load_area(const uint8_t* p, uint32_t bytes, uint64_t& hi, uint64_t& lo)
{
    if (bytes >= 8) {
        hi = load_be64(p);
        // The last eight bytes brought up to their place, or nothing when
        // they are the high word's: masked rather than branched on, as the
        // count changes from one call to the next.
        const uint32_t shift = (8 * (16 - bytes)) & 63;
        const uint64_t keep = uint64_t{0} - uint64_t{bytes > 8};
        lo = (load_be64(p + bytes - 8) << shift) & keep;
    } else if (bytes >= 4) {
        const uint64_t tail = (load_be32(p + bytes - 4) << (8 * (8 - bytes))) & 0xFFFFFFFFu;
        hi = (load_be32(p) << 32) | tail;
        lo = 0;
    } else {
        hi = bytes == 0 ? 0 : uint64_t{(uint32_t{p[0]} << 8) | p[1]} << 48;
        lo = 0;
    }
}

// Ops::escape(acc): the window starts with seven 1 bits. Ops::index1(acc):
// the low 9 bits of the window's first 13.
template <class Ops>
inline QuovantSoftware::eDVDecodeStatus decode_ac(QuovantSoftware::DV_BLOCK_CONTEXT* pBlock,
                                                  QuovantSoftware::DV_STREAM_CONTEXT* pStream)
{
    using namespace QuovantSoftware;
    const uint8_t* src = pStream->pbSource;
    uint32_t n = pStream->numReadyBits;
    uint32_t avail = pStream->numAvailableBits;
    uint64_t ready = n == 0 ? 0 : uint64_t{pStream->readyBits} << (64 - n);
    if (const uint32_t r = pBlock->numRemainBits; r != 0) {
        // The carried bits go before the ready ones; more than 32 together
        // and the last fetched unit is given back, as it would be fetched
        // again.
        if (n + r > 32) {
            n -= 16;
            ready = top_bits(ready, n);
            src -= 2;
        }
        ready = (uint64_t{pBlock->remainBits} << (64 - r)) | (ready >> r);
        n += r;
        avail += r;
        pBlock->numRemainBits = 0;
        pBlock->remainBits = 0;
    }
    // The units not fetched yet, then the window: n <= 32 ready bits, then
    // those units. A context that breaks its own rules (fewer bits left
    // than ready, more than the window holds) still reads nothing past the
    // 16 bytes the window can take.
    uint32_t units = ((avail - n) & (0u - uint32_t{avail > n})) / 16;
    if (units > 8)
        units = 8;
    uint64_t hi, lo;
    load_area(src, 2 * units, hi, lo);
    if (n != 0) {
        lo = (hi << (64 - n)) | (lo >> n);
        hi = ready | (hi >> n);
    }
    const uint32_t n0 = n;

    const uint8_t* scan = kScan.v[pBlock->mo & 1];
    int16_t* block = pBlock->psBlock;
    uint32_t pos = pBlock->lastIndex;
    // The bits consumed are counted down in avail alone: one counter less
    // on the loop, whose registers are all taken.
    const uint32_t avail0 = avail;
    uint32_t availBefore = avail;
    eDVDecodeStatus status;
    // The next look-up's index is cut from the high word's shift alone,
    // before the low word's bits are merged in: a shift of at most 53
    // leaves the window's first kWideBits bits all from the high word,
    // and the merge is one step less on the loop's dependent chain.
    uint64_t idx = hi >> (64 - kWideBits);
    for (;;) {
        availBefore = avail;
        // Read where used, not copied whole: a copy takes a register a
        // field, and the side path's fields were spilled on the fast one.
        const WideEntry& w = kWide.e[idx];
        if (avail >= w.pairSize && pos + w.pairRun <= 63) [[likely]] {
            block[scan[pos + w.run]] = static_cast<int16_t>(w.amp);
            pos += w.pairRun;
            block[scan[pos]] = static_cast<int16_t>(w.amp2);
            // 1 <= size <= kWideBits: both shifts are defined.
            const uint64_t top = hi << w.pairSize;
            idx = top >> (64 - kWideBits);
            hi = top | (lo >> w.pairLowShift);
            lo <<= w.pairSize;
            avail -= w.pairSize;
            continue;
        }
        // One code: the first of the entry's, or from the side path.
        uint32_t size = w.codeSize, run = w.run, lowShift = w.lowShift;
        int32_t amp = w.amp;
        if (size == 0) {
            if (!Ops::escape(hi)) {
                const uint32_t p = static_cast<uint32_t>(hi >> 55);
                const DV_DECODE_ELEMENT e = p < DV_TABLE_0_MAX_BITS ? kTables.t0[p] : kTables.t1[Ops::index1(hi)];
                size = e.codeSize;
                run = e.run;
                amp = e.amp;
                lowShift = 64 - size;
                if (size == 0) {
                    status = avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
                    break;
                }
            } else {
                size = DV_ESCAPE_CODE_SIZE;
                lowShift = 64 - DV_ESCAPE_CODE_SIZE;
                run = pos == 63 ? 64 : 1;
                const auto a = static_cast<int32_t>(Ops::escape_amp(hi));
                amp = ((hi >> 48) & 1) ? -a : a;
            }
        }
        if (avail < size) {
            // Fewer than 16 bits left, the rest of the area: every unit has
            // been fetched and the stream is emptied into the block.
            pBlock->numRemainBits = static_cast<uint8_t>(avail);
            // Shifted in two steps, which gives 0 for 0 bits without a
            // branch on the count.
            pBlock->remainBits = static_cast<uint16_t>((hi >> 1) >> (63 - avail));
            pBlock->lastIndex = static_cast<uint8_t>(pos);
            pStream->pbSource = src + 2 * units;
            pStream->numReadyBits = 0;
            pStream->numAvailableBits = 0;
            pStream->readyBits = 0;
            return DV_DECODE_BLOCK_NOT_FULL;
        }
        const uint64_t top = hi << size;
        idx = top >> (64 - kWideBits);
        hi = top | (lo >> lowShift);
        lo <<= size;
        avail -= size;
        if (pos + run > 63) {
            status = avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
            break;
        }
        pos += run;
        block[scan[pos]] = static_cast<int16_t>(amp);
    }
    // The fewest fetches that left 16 bits ready at the last look-up, as
    // many as there were units at most.
    const uint32_t before = avail0 - availBefore, consumed = avail0 - avail;
    const int32_t need = 16 + static_cast<int32_t>(before) - static_cast<int32_t>(n0);
    uint32_t fetched = (static_cast<uint32_t>(need > 0 ? need : 0) + 15) / 16;
    if (fetched > units)
        fetched = units;
    const uint32_t left = n0 + 16 * fetched - consumed;
    pBlock->lastIndex = static_cast<uint8_t>(pos);
    pStream->pbSource = src + 2 * fetched;
    pStream->numReadyBits = static_cast<uint8_t>(left);
    pStream->numAvailableBits = static_cast<uint8_t>(avail);
    pStream->readyBits = static_cast<uint32_t>((hi >> 1) >> (63 - left));
    return status;
}

} // namespace

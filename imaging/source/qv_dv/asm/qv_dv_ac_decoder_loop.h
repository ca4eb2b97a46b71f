// Header-only helper of the AC decoder and segment decoder rows (asm/
// only). An area holds at most 112 bits and a carried block at most 15
// more, so the whole of what the block may still read fits one 128-bit
// window: it is loaded once, on entry, with zeros past the area's last
// bit, and a code is consumed by one double-register shift. The loop has
// no fetch and so no fetch branch, whose outcome changes every few codes
// and was the loop's costliest misprediction. One look-up at 11 bits resolves every code of up to 11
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
#include "qv_dv/qv_dv_segment_rows.h"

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
// The look-up and the scans in one object: one base register serves both
// on a loop that runs two blocks at once and has no register to spare. A
// block's place in its scan is kept as 64 * mode + position, one index
// into both scans.
struct DecodeTables {
    WideTable wide;
    uint8_t scan[128];
};
constexpr DecodeTables make_decode_tables()
{
    DecodeTables t{make_wide_table(), {}};
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 64; ++i)
            t.scan[64 * m + i] = kScan.v[m][i];
    return t;
}
constexpr DecodeTables kDecode = make_decode_tables();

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

// One block's codes in flight: the window hi:lo, of which the first avail
// bits are the stream and the rest zeros, the next look-up's index, and
// the block's place in its scan, 64 * mode + position.
struct CodeStream {
    uint64_t hi, lo, idx;
    uint32_t avail, at;
};

inline CodeStream code_stream(uint64_t hi, uint64_t lo, uint32_t avail, uint32_t at)
{
    // The next look-up's index is cut from the high word's shift alone,
    // before the low word's bits are merged in: a shift of at most 53
    // leaves the window's first kWideBits bits all from the high word,
    // and the merge is one step less on the loop's dependent chain.
    return {hi, lo, hi >> (64 - kWideBits), avail, at};
}

// One step of the loop on the codes of block: a pair of codes (or one) from
// the first look-up, or one code from the side path. False when the block
// stops: full (the status by the bits left), or not full when the next
// code is longer than the bits left, the window, avail and the place then
// as they were before it. availBefore: avail at the step's look-up. Always
// inlined: called apart, the stream lives in memory.
//
// Ops::escape(acc): the window starts with seven 1 bits. Ops::index1(acc):
// the low 9 bits of the window's first 13.
//
// kCutLate: the index cut from the merged window at the look-up, a step
// more on the chain but no register held for it from one step to the next
// (the loop of two blocks, which spilled a window word without it).
template <class Ops, bool kCutLate = false>
[[gnu::always_inline]] inline bool code_step(CodeStream& s, int16_t* block, uint32_t& availBefore,
                                             QuovantSoftware::eDVDecodeStatus& status)
{
    using namespace QuovantSoftware;
    availBefore = s.avail;
    // Read where used, not copied whole: a copy takes a register a field,
    // and the side path's fields were spilled on the fast one.
    const WideEntry& w = kDecode.wide.e[kCutLate ? s.hi >> (64 - kWideBits) : s.idx];
    if (s.avail >= w.pairSize && (s.at & 63) + w.pairRun <= 63) [[likely]] {
        block[kDecode.scan[s.at + w.run]] = static_cast<int16_t>(w.amp);
        s.at += w.pairRun;
        block[kDecode.scan[s.at]] = static_cast<int16_t>(w.amp2);
        // 1 <= size <= kWideBits: both shifts are defined.
        const uint64_t top = s.hi << w.pairSize;
        s.idx = top >> (64 - kWideBits);
        s.hi = top | (s.lo >> w.pairLowShift);
        s.lo <<= w.pairSize;
        s.avail -= w.pairSize;
        return true;
    }
    // One code: the first of the entry's, or from the side path.
    uint32_t size = w.codeSize, run = w.run, lowShift = w.lowShift;
    int32_t amp = w.amp;
    if (size == 0) {
        if (!Ops::escape(s.hi)) {
            const uint32_t p = static_cast<uint32_t>(s.hi >> 55);
            const DV_DECODE_ELEMENT e = p < DV_TABLE_0_MAX_BITS ? kTables.t0[p] : kTables.t1[Ops::index1(s.hi)];
            size = e.codeSize;
            run = e.run;
            amp = e.amp;
            lowShift = 64 - size;
            if (size == 0) {
                status = s.avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
                return false;
            }
        } else {
            size = DV_ESCAPE_CODE_SIZE;
            lowShift = 64 - DV_ESCAPE_CODE_SIZE;
            run = (s.at & 63) == 63 ? 64 : 1;
            const auto a = static_cast<int32_t>(Ops::escape_amp(s.hi));
            amp = ((s.hi >> 48) & 1) ? -a : a;
        }
    }
    // Fewer than 16 bits left, the rest of the area.
    if (s.avail < size) {
        status = DV_DECODE_BLOCK_NOT_FULL;
        return false;
    }
    const uint64_t top = s.hi << size;
    s.idx = top >> (64 - kWideBits);
    s.hi = top | (s.lo >> lowShift);
    s.lo <<= size;
    s.avail -= size;
    if ((s.at & 63) + run > 63) {
        status = s.avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
        return false;
    }
    s.at += run;
    block[kDecode.scan[s.at]] = static_cast<int16_t>(amp);
    return true;
}

template <class Ops, bool kCutLate = false>
[[gnu::always_inline]] inline QuovantSoftware::eDVDecodeStatus run_codes(CodeStream& s, int16_t* block,
                                                                         uint32_t& availBefore)
{
    QuovantSoftware::eDVDecodeStatus status;
    while (code_step<Ops, kCutLate>(s, block, availBefore, status)) {
    }
    return status;
}

// The codes of two blocks side by side, each step of one beside a step of
// the other, until one stops; then the other alone. The blocks read their
// own areas and write their own coefficients, so each meets the codes it
// meets alone; the two dependent chains (window, look-up, shift) overlap,
// and the one chain, not the work on it, is what a block's loop waits for.
// The second block is the 64 coefficients after the first: one pointer
// less on a loop that has none to spare.
template <class Ops>
[[gnu::always_inline]] inline void run_codes2(CodeStream& a, CodeStream& b, int16_t* blocks,
                                              QuovantSoftware::eDVDecodeStatus& sa,
                                              QuovantSoftware::eDVDecodeStatus& sb)
{
    uint32_t unused;
    for (;;) {
        if (!code_step<Ops, true>(a, blocks, unused, sa)) {
            sb = run_codes<Ops, true>(b, blocks + 64, unused);
            return;
        }
        if (!code_step<Ops, true>(b, blocks + 64, unused, sb)) {
            sa = run_codes<Ops, true>(a, blocks, unused);
            return;
        }
    }
}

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

    uint32_t pos = pBlock->lastIndex;
    // The bits consumed are counted down in avail alone: one counter less
    // on the loop, whose registers are all taken.
    const uint32_t avail0 = avail;
    uint32_t availBefore = avail;
    CodeStream cs = code_stream(hi, lo, avail, 64 * (pBlock->mo & 1u) + pos);
    const eDVDecodeStatus status = run_codes<Ops>(cs, pBlock->psBlock, availBefore);
    hi = cs.hi;
    avail = cs.avail;
    pos = cs.at & 63;
    if (status == DV_DECODE_BLOCK_NOT_FULL) {
        // Every unit has been fetched and the stream is emptied into the
        // block.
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

// ---- The segment decoder fused round the same loop. ----
//
// A stream context exists to be handed from one call to the next; inside
// one segment nothing but the loop reads it, so an area is kept as the
// window the loop would build from it (its bits not yet consumed,
// left-aligned, zeros after) and a block as its carried bits and scan
// position. A block's turn on an area is then the loop between two merges
// of at most 15 carried bits, with nothing counted on entry or exit: those
// entries and exits took some 30 per cent of the AC row's time on DV25,
// and the walk round the calls a fifth more.
//
// The bits of an area in the window are the bits the stream context of the
// walk would still deliver, so every block meets the codes it meets there.
// The window holds 128 bits: an area whose carried and own bits come to
// more (only a block whose first code after its carried bits is none of
// the codes leaves them in the area, and only a stream of such blocks piles
// them up) sends the whole segment back to the walk with the contexts.
// The present code list never does: every 16-bit pattern begins with one
// of its codes or the escape.
struct FusedArea {
    uint64_t hi, lo;
    uint32_t avail;
};
struct FusedBlock {
    int16_t* coefficients;
    uint64_t carry; // left-aligned, zeros after
    uint32_t carried;
    uint32_t at; // 64 * mode + position
};
// Not a status of the walk: the segment goes back to it.
constexpr int32_t kFusedTooLong = 2;

// The area's window with the block's carried bits before it, or false
// when the two do not fit the window.
inline bool fused_stream(const FusedBlock& b, const FusedArea& a, CodeStream& s)
{
    uint64_t hi = a.hi, lo = a.lo;
    uint32_t avail = a.avail;
    if (const uint32_t c = b.carried; c != 0) {
        if (avail + c > 128)
            return false;
        lo = (hi << (64 - c)) | (lo >> c);
        hi = b.carry | (hi >> c);
        avail += c;
    }
    s = code_stream(hi, lo, avail, b.at);
    return true;
}

// Where the block and the area stand after the block's turn.
inline void fused_after(const CodeStream& s, QuovantSoftware::eDVDecodeStatus status, FusedBlock& b, FusedArea& a)
{
    b.at = s.at;
    if (status == QuovantSoftware::DV_DECODE_BLOCK_NOT_FULL) {
        b.carried = s.avail;
        b.carry = top_bits(s.hi, s.avail);
        a = {0, 0, 0};
        return;
    }
    b.carried = 0;
    b.carry = 0;
    a = {s.hi, s.lo, s.avail};
}

template <class Ops>
inline int32_t fused_turn(FusedBlock& b, FusedArea& a)
{
    CodeStream s;
    if (!fused_stream(b, a, s))
        return kFusedTooLong;
    uint32_t unused;
    const QuovantSoftware::eDVDecodeStatus status = run_codes<Ops>(s, b.coefficients, unused);
    fused_after(s, status, b, a);
    return status;
}

// dv_distribute's order over the fused records; false: too long.
template <class Ops>
inline bool fused_distribute(FusedBlock* const* blocks, uint32_t numBlocks, FusedArea* const* areas, uint32_t numAreas,
                             FusedBlock** leftBlocks, uint32_t* numLeftBlocks, FusedArea** leftAreas,
                             uint32_t* numLeftAreas)
{
    using namespace QuovantSoftware;
    uint32_t bi = 0, ai = 0;
    while (bi < numBlocks && ai < numAreas) {
        switch (fused_turn<Ops>(*blocks[bi], *areas[ai])) {
        case DV_DECODE_BLOCK_NOT_FULL: ++ai; break;
        case DV_DECODE_BLOCK_FULL_STREAM_EMPTY: ++bi; ++ai; break;
        case DV_DECODE_BLOCK_FULL: ++bi; break;
        default: return false;
        }
    }
    if (!leftBlocks)
        return true;
    for (; bi < numBlocks; ++bi)
        leftBlocks[(*numLeftBlocks)++] = blocks[bi];
    for (; ai < numAreas; ++ai)
        leftAreas[(*numLeftAreas)++] = areas[ai];
    return true;
}

template <class Ops>
inline bool decode_segment_fused(const DvSegmentLayout& L, int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* base)
{
    using namespace QuovantSoftware;
    constexpr uint32_t kMBs = kDvSegmentMBs;
    FusedArea areas[kMBs][kDvMaxAreas];
    FusedBlock blocks[kMBs][kDvMaxAreas];
    FusedBlock* unfinished[kMBs][kDvMaxAreas];
    FusedArea* room[kMBs][kDvMaxAreas];
    uint32_t numUnfinished[kMBs] = {}, numRoom[kMBs] = {};
    FusedBlock* segUnfinished[kMBs * kDvMaxAreas];
    FusedArea* segRoom[kMBs * kDvMaxAreas];
    uint32_t numSegUnfinished = 0, numSegRoom = 0;

    for (uint32_t j = 0; j < kMBs; ++j) {
        const uint8_t* vb = base + j * kDvVideoBlockBytes;
        // The macroblock's blocks each start on their own area, two at a
        // time in the order of their slots, each pair of slots next to each
        // other in the buffer; the lists follow the areas' order.
        uint32_t areaOf[kDvMaxAreas];
        for (uint32_t a = 0; a < L.numAreas; ++a) {
            uint64_t hi, lo;
            load_area(vb + L.areaStart[a], L.areaBits[a] / 8u, hi, lo);
            FusedArea& area = areas[j][a];
            if (L.slot[a] < 0) {
                area = {hi, lo, L.areaBits[a]};
                continue;
            }
            // The header: DC, mode and class in the first 16 bits. Its last
            // four bits are the first of the codes: an end of block there
            // is one.
            const auto word = static_cast<uint32_t>(hi >> 48);
            const auto slot = static_cast<uint32_t>(L.slot[a]);
            FusedBlock& b = blocks[j][slot];
            b.coefficients = psMCU + (j * L.blocksPerMB + slot) * 64;
            b.coefficients[0] = static_cast<int16_t>(static_cast<int16_t>(word) >> 7);
            b.carry = 0;
            b.carried = 0;
            b.at = L.dv100 ? 0 : 64 * ((word >> 6) & 1);
            area = {(hi << 12) | (lo >> 52), lo << 12, L.areaBits[a] - 12u};
            areaOf[slot] = a;
        }
        QuovantSoftware::eDVDecodeStatus status[kDvMaxAreas];
        // Every layout has an even count of blocks.
        for (uint32_t k = 0; k + 1 < L.blocksPerMB; k += 2) {
            FusedBlock &b0 = blocks[j][k], &b1 = blocks[j][k + 1];
            FusedArea &r0 = areas[j][areaOf[k]], &r1 = areas[j][areaOf[k + 1]];
            // No carried bits yet: the windows are the areas'.
            CodeStream s0 = code_stream(r0.hi, r0.lo, r0.avail, b0.at);
            CodeStream s1 = code_stream(r1.hi, r1.lo, r1.avail, b1.at);
            run_codes2<Ops>(s0, s1, b0.coefficients, status[k], status[k + 1]);
            fused_after(s0, status[k], b0, r0);
            fused_after(s1, status[k + 1], b1, r1);
        }
        for (uint32_t a = 0; a < L.numAreas; ++a) {
            if (L.slot[a] < 0) {
                room[j][numRoom[j]++] = &areas[j][a];
                continue;
            }
            const auto slot = static_cast<uint32_t>(L.slot[a]);
            switch (status[slot]) {
            case DV_DECODE_BLOCK_NOT_FULL: unfinished[j][numUnfinished[j]++] = &blocks[j][slot]; break;
            case DV_DECODE_BLOCK_FULL: room[j][numRoom[j]++] = &areas[j][a]; break;
            default: break;
            }
        }
    }
    for (uint32_t j = 0; j < kMBs; ++j)
        if (!fused_distribute<Ops>(unfinished[j], numUnfinished[j], room[j], numRoom[j], segUnfinished,
                                   &numSegUnfinished, segRoom, &numSegRoom))
            return false;
    if (!fused_distribute<Ops>(segUnfinished, numSegUnfinished, segRoom, numSegRoom, nullptr, nullptr, nullptr,
                               nullptr))
        return false;

    for (uint32_t j = 0; j < kMBs; ++j)
        for (uint32_t k = 0; k < L.blocksPerMB; ++k)
            pNumLevels[j * L.blocksPerMB + k] = (blocks[j][k].at & 63) + 1u;
    return true;
}

// The row of the segment decoder for Ops: the fused records, or, for a
// segment they cannot hold, the walk with the contexts through the same
// loop on the zeroed blocks again.
template <class Ops>
inline void decode_segment(int16_t* psMCU, uint32_t* pNumLevels, const uint8_t* pSegment, uint32_t kind)
{
    const DvSegmentLayout& L = dv_segment_layout(kind);
    if (decode_segment_fused<Ops>(L, psMCU, pNumLevels, pSegment))
        return;
    std::memset(psMCU, 0, size_t{kDvSegmentMBs} * L.blocksPerMB * 64 * sizeof(int16_t));
    dv_decode_segment_walk(L, psMCU, pNumLevels, pSegment,
                           [](QuovantSoftware::DV_BLOCK_CONTEXT* b, QuovantSoftware::DV_STREAM_CONTEXT* s) {
                               return decode_ac<Ops>(b, s);
                           });
}

} // namespace

// Header-only helper of the AC decoder rows (asm/ only): the decoding loop
// with the stream's bits kept left-aligned in one 64-bit register, so a
// look-up past the area's last bit reads zeros without a test and a code is
// consumed by one shift; the contexts are written back only when the block
// stops. Each row gives its own way to tell the escape and to cut the
// window's fields. Internal linkage: every unit compiles its own copy under
// its own instruction set, and nothing is shared between rows.
#pragma once

#include "qv_dv/qv_dv_block_rows.h"

#include <cstdint>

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

inline uint64_t top_bits(uint64_t acc, uint32_t n)
{
    return n == 0 ? 0 : acc & ~(~uint64_t{0} >> n);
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
    uint64_t acc = n == 0 ? 0 : uint64_t{pStream->readyBits} << (64 - n);
    if (const uint32_t r = pBlock->numRemainBits; r != 0) {
        if (n + r > 32) {
            n -= 16;
            acc = top_bits(acc, n);
            src -= 2;
        }
        acc = (uint64_t{pBlock->remainBits} << (64 - r)) | (acc >> r);
        n += r;
        avail += r;
        pBlock->numRemainBits = 0;
        pBlock->remainBits = 0;
    }
    const uint8_t* scan = kScan.v[pBlock->mo & 1];
    int16_t* block = pBlock->psBlock;
    uint32_t pos = pBlock->lastIndex;
    eDVDecodeStatus status;
    for (;;) {
        if (n <= 15 && avail > n) {
            acc |= uint64_t{(uint32_t{src[0]} << 8) | src[1]} << (48 - n);
            src += 2;
            n += 16;
        }
        uint32_t size, run;
        int32_t amp;
        if (!Ops::escape(acc)) {
            const uint32_t p = static_cast<uint32_t>(acc >> 55);
            const DV_DECODE_ELEMENT e = p < DV_TABLE_0_MAX_BITS ? kTables.t0[p] : kTables.t1[Ops::index1(acc)];
            size = e.codeSize;
            run = e.run;
            amp = e.amp;
            if (size == 0) {
                status = avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
                break;
            }
        } else {
            size = DV_ESCAPE_CODE_SIZE;
            run = pos == 63 ? 64 : 1;
            const auto a = static_cast<int32_t>(Ops::escape_amp(acc));
            amp = ((acc >> 48) & 1) ? -a : a;
        }
        if (avail < size) {
            // Fewer than 16 bits left: all of them are ready, and they are
            // the rest of the area.
            pBlock->numRemainBits = static_cast<uint8_t>(avail);
            pBlock->remainBits = static_cast<uint16_t>(avail == 0 ? 0 : acc >> (64 - avail));
            acc = 0;
            n = 0;
            avail = 0;
            status = DV_DECODE_BLOCK_NOT_FULL;
            break;
        }
        acc <<= size;
        n -= size;
        avail -= size;
        if (pos + run > 63) {
            status = avail != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
            break;
        }
        pos += run;
        block[scan[pos]] = static_cast<int16_t>(amp);
    }
    pBlock->lastIndex = static_cast<uint8_t>(pos);
    pStream->pbSource = src;
    pStream->numReadyBits = static_cast<uint8_t>(n);
    pStream->numAvailableBits = static_cast<uint8_t>(avail);
    pStream->readyBits = n == 0 ? 0 : static_cast<uint32_t>(acc >> (64 - n));
    return status;
}

} // namespace

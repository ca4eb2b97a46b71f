// Row qv_decode_ac_dv_16s_bmi_asm: the ready bits right-aligned as the
// context keeps them, the next 16 taken and the used ones cut with BEXTR,
// the escape told by the leading ones (LZCNT of the inverted window).
#include "qv_dv/qv_dv_block_rows.h"

#include <immintrin.h>

#include <cstdint>

using QuovantSoftware::DV_BLOCK_CONTEXT;
using QuovantSoftware::DV_DECODE_ELEMENT;
using QuovantSoftware::DV_STREAM_CONTEXT;
using QuovantSoftware::eDVDecodeStatus;

namespace {

constexpr QuovantSoftware::dv_huffman::Tables kTables = QuovantSoftware::dv_huffman::make_tables();
constexpr QuovantSoftware::dv_tables::Table3x64 kScan = QuovantSoftware::dv_tables::make_reorder();

// BEXTR takes the start in bits 7-0 and the length in bits 15-8.
inline uint32_t field(uint32_t v, uint32_t start, uint32_t length)
{
    return _bextr_u32(v, start, length);
}

} // namespace

eDVDecodeStatus qv_decode_ac_dv_16s_bmi_asm(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    const uint8_t* src = pStream->pbSource;
    uint32_t ready = pStream->readyBits;
    uint32_t n = pStream->numReadyBits;
    uint32_t avail = pStream->numAvailableBits;
    if (const uint32_t r = pBlock->numRemainBits; r != 0) {
        if (n + r > 32) {
            ready >>= 16;
            n -= 16;
            src -= 2;
        }
        ready |= uint32_t{pBlock->remainBits} << n;
        n += r;
        avail += r;
        pBlock->numRemainBits = 0;
        pBlock->remainBits = 0;
    }
    const uint8_t* scan = kScan[pBlock->mo & 1].data();
    int16_t* block = pBlock->psBlock;
    uint32_t pos = pBlock->lastIndex;
    eDVDecodeStatus status = QuovantSoftware::DV_DECODE_BLOCK_FULL;
    for (;;) {
        if (n <= 15 && avail > n) {
            ready = (ready << 16) | (uint32_t{src[0]} << 8) | src[1];
            src += 2;
            n += 16;
        }
        const uint32_t bits = n >= 16 ? field(ready, n - 16, 16) : (ready << (16 - n)) & 0xFFFF;
        uint32_t size;
        if (_lzcnt_u32(~(bits << 16)) >= 7) {
            size = QuovantSoftware::DV_ESCAPE_CODE_SIZE;
            if (avail < size)
                goto exhausted;
            n -= size;
            avail -= size;
            ready = field(ready, 0, n);
            if (pos == 63)
                break;
            ++pos;
            const int32_t a = static_cast<int32_t>(field(bits, 1, 8));
            block[scan[pos]] = static_cast<int16_t>((bits & 1) ? -a : a);
            continue;
        }
        const uint32_t p = bits >> 7;
        const DV_DECODE_ELEMENT e =
            p < QuovantSoftware::DV_TABLE_0_MAX_BITS ? kTables.t0[p] : kTables.t1[field(bits, 3, 9)];
        size = e.codeSize;
        if (size == 0)
            break;
        if (avail < size)
            goto exhausted;
        n -= size;
        avail -= size;
        ready = field(ready, 0, n);
        if (pos + e.run > 63)
            break;
        pos += e.run;
        block[scan[pos]] = e.amp;
    }
    status = avail != 0 ? QuovantSoftware::DV_DECODE_BLOCK_FULL : QuovantSoftware::DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
    goto done;

exhausted:
    // Fewer than 16 bits left: all of them are ready, and they are the rest.
    pBlock->numRemainBits = static_cast<uint8_t>(avail);
    pBlock->remainBits = static_cast<uint16_t>(ready);
    ready = 0;
    n = 0;
    avail = 0;
    status = QuovantSoftware::DV_DECODE_BLOCK_NOT_FULL;

done:
    pBlock->lastIndex = static_cast<uint8_t>(pos);
    pStream->pbSource = src;
    pStream->readyBits = ready;
    pStream->numReadyBits = static_cast<uint8_t>(n);
    pStream->numAvailableBits = static_cast<uint8_t>(avail);
    return status;
}

// Row qv_decode_ac_dv_16s_sse2_asm: the stream's bits kept left-aligned in
// one 64-bit register, so a look-up past the area's last bit reads zeros
// without a test and a code is consumed by one shift; the context is
// written back only when the block stops. The code has no lane-parallel
// work: this row is the register-resident loop of the x86-64 baseline.
#include "qv_dv/qv_dv_block_rows.h"

#include <cstdint>

using QuovantSoftware::DV_BLOCK_CONTEXT;
using QuovantSoftware::DV_DECODE_ELEMENT;
using QuovantSoftware::DV_STREAM_CONTEXT;
using QuovantSoftware::eDVDecodeStatus;

namespace {

constexpr QuovantSoftware::dv_huffman::Tables kTables = QuovantSoftware::dv_huffman::make_tables();
constexpr QuovantSoftware::dv_tables::Table3x64 kScan = QuovantSoftware::dv_tables::make_reorder();

inline uint64_t top_bits(uint64_t acc, uint32_t n)
{
    return n == 0 ? 0 : acc & ~(~uint64_t{0} >> n);
}

} // namespace

eDVDecodeStatus qv_decode_ac_dv_16s_sse2_asm(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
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
    const uint8_t* scan = kScan[pBlock->mo & 1].data();
    int16_t* block = pBlock->psBlock;
    uint32_t pos = pBlock->lastIndex;
    eDVDecodeStatus status;
    for (;;) {
        if (n <= 15 && avail > n) {
            acc |= uint64_t{(uint32_t{src[0]} << 8) | src[1]} << (48 - n);
            src += 2;
            n += 16;
        }
        const uint32_t bits = static_cast<uint32_t>(acc >> 48);
        const uint32_t p = bits >> 7;
        uint32_t size, run;
        int32_t amp;
        if (p < QuovantSoftware::DV_TABLE_1_MAX_BITS) {
            const DV_DECODE_ELEMENT e =
                p < QuovantSoftware::DV_TABLE_0_MAX_BITS ? kTables.t0[p] : kTables.t1[(bits >> 3) & 511];
            size = e.codeSize;
            run = e.run;
            amp = e.amp;
            if (size == 0) {
                status = avail != 0 ? QuovantSoftware::DV_DECODE_BLOCK_FULL
                                    : QuovantSoftware::DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
                break;
            }
        } else {
            size = QuovantSoftware::DV_ESCAPE_CODE_SIZE;
            run = pos == 63 ? 64 : 1;
            const int32_t a = static_cast<int32_t>((bits >> 1) & 0xFF);
            amp = (bits & 1) ? -a : a;
        }
        if (avail < size) {
            pBlock->numRemainBits = static_cast<uint8_t>(avail);
            pBlock->remainBits = static_cast<uint16_t>(avail == 0 ? 0 : bits >> (16 - avail));
            // The area's bits were all fetched (its length is whole units).
            acc = 0;
            n = 0;
            avail = 0;
            status = QuovantSoftware::DV_DECODE_BLOCK_NOT_FULL;
            break;
        }
        acc <<= size;
        n -= size;
        avail -= size;
        if (pos + run > 63) {
            status = avail != 0 ? QuovantSoftware::DV_DECODE_BLOCK_FULL
                                : QuovantSoftware::DV_DECODE_BLOCK_FULL_STREAM_EMPTY;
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

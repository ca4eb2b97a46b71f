// Row 0 of qv_decode_ac_dv_16s: one code at a time through the two tables.
//
// The stream context never holds a bit past its area: a 16-bit unit is
// fetched only while the area has bits not yet fetched, and a look-up
// that reaches past the area's last bit sees 0 bits there. A code longer
// than the bits left is never taken, so what lies past the area does not
// matter, and the last area of a frame is never read beyond its end.
#include "qv_dv/qv_dv_block_rows.h"
#include "qv_dv/qv_dv_huffman_tables.h"
#include "qv_dv/qv_dv_tables.h"

using namespace QuovantSoftware;

namespace {

void fetch(DV_STREAM_CONTEXT& s)
{
    if (s.numReadyBits <= 15 && s.numAvailableBits > s.numReadyBits) {
        s.readyBits = (s.readyBits << 16) | (uint32_t{s.pbSource[0]} << 8) | s.pbSource[1];
        s.pbSource += 2;
        s.numReadyBits = static_cast<uint8_t>(s.numReadyBits + 16);
    }
}

// The next 16 bits of the area, 0 past its end.
uint32_t peek16(const DV_STREAM_CONTEXT& s)
{
    const uint32_t n = s.numReadyBits;
    const uint32_t bits = n >= 16 ? s.readyBits >> (n - 16) : s.readyBits << (16 - n);
    return bits & 0xFFFF;
}

void consume(DV_STREAM_CONTEXT& s, uint32_t n)
{
    s.numReadyBits = static_cast<uint8_t>(s.numReadyBits - n);
    s.numAvailableBits = static_cast<uint8_t>(s.numAvailableBits - n);
    s.readyBits &= s.numReadyBits == 0 ? 0u : 0xFFFFFFFFu >> (32 - s.numReadyBits);
}

} // namespace

eDVDecodeStatus qv_decode_ac_dv_16s_reference(DV_BLOCK_CONTEXT* pBlock, DV_STREAM_CONTEXT* pStream)
{
    DV_BLOCK_CONTEXT& b = *pBlock;
    DV_STREAM_CONTEXT& s = *pStream;
    if (b.numRemainBits != 0) {
        if (s.numReadyBits + b.numRemainBits > 32) {
            s.readyBits >>= 16;
            s.numReadyBits = static_cast<uint8_t>(s.numReadyBits - 16);
            s.pbSource -= 2;
        }
        s.readyBits |= uint32_t{b.remainBits} << s.numReadyBits;
        s.numReadyBits = static_cast<uint8_t>(s.numReadyBits + b.numRemainBits);
        s.numAvailableBits = static_cast<uint8_t>(s.numAvailableBits + b.numRemainBits);
        b.numRemainBits = 0;
        b.remainBits = 0;
    }
    const uint8_t* scan = DVReorderTable[b.mo & 1].data();
    uint32_t pos = b.lastIndex;
    while (pos < 64) {
        fetch(s);
        const uint32_t bits = peek16(s);
        const uint32_t p = bits >> 7;
        if (p < DV_TABLE_1_MAX_BITS) {
            const DV_DECODE_ELEMENT e = p < DV_TABLE_0_MAX_BITS ? HuffmanTable0[p] : HuffmanTable1[(bits >> 3) & 511];
            if (e.codeSize == 0)
                break; // no code reaches such an entry; never spin on one
            if (s.numAvailableBits < e.codeSize)
                goto exhausted;
            consume(s, e.codeSize);
            if (pos + e.run > 63)
                break;
            pos += e.run;
            b.psBlock[scan[pos]] = e.amp;
        } else {
            if (s.numAvailableBits < DV_ESCAPE_CODE_SIZE)
                goto exhausted;
            consume(s, DV_ESCAPE_CODE_SIZE);
            if (pos == 63)
                break;
            ++pos;
            const int32_t amp = static_cast<int32_t>((bits >> 1) & 0xFF);
            b.psBlock[scan[pos]] = static_cast<int16_t>((bits & 1) ? -amp : amp);
        }
    }
    b.lastIndex = static_cast<uint8_t>(pos > 63 ? 63 : pos);
    return s.numAvailableBits != 0 ? DV_DECODE_BLOCK_FULL : DV_DECODE_BLOCK_FULL_STREAM_EMPTY;

exhausted:
    b.lastIndex = static_cast<uint8_t>(pos);
    b.numRemainBits = s.numAvailableBits;
    b.remainBits = static_cast<uint16_t>(peek16(s) >> (16 - s.numAvailableBits));
    consume(s, s.numAvailableBits);
    return DV_DECODE_BLOCK_NOT_FULL;
}

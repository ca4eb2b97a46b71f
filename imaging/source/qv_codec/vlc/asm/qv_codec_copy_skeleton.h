// The join of a JPEG stream behind a partly filled byte, 8 source bytes a
// step while neither they nor the bytes they make hold 0xFF (so no
// stuffing is dropped or added), else the byte step. The 8-byte shift is
// the row's own; everything here has internal linkage.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"

#include <cstdint>
#include <cstring>

namespace {

// Shift8(word, carry, f, &out, &carryOut): out = the 8 output bytes (big
// endian in a word) of the 8 source bytes in word; false when a source or
// output byte is 0xFF.
using shift8_fn = bool (*)(uint64_t word, uint32_t carry, uint32_t f, uint64_t* out, uint32_t* carryOut);

template <shift8_fn Shift8>
inline void copy_bit_stream(uint8_t** ppDst, uint32_t* pFree, const uint8_t* pSrc, size_t srcSize, uint32_t v)
{
    const uint32_t f = *pFree;
    uint8_t* out = *ppDst;
    uint32_t carry = *out;
    size_t i = 0;
    while (i < srcSize) {
        if (srcSize - i >= 9) { // the ninth keeps a final 0xFF's stuffing in view
            uint64_t word, shifted;
            uint32_t next;
            std::memcpy(&word, pSrc + i, 8);
            if (Shift8(word, carry, f, &shifted, &next)) {
                std::memcpy(out, &shifted, 8);
                out += 8;
                carry = next;
                i += 8;
                continue;
            }
        }
        const uint32_t b = pSrc[i];
        i += b == 0xFF ? 2 : 1;
        out[1] = 0;
        const uint32_t byte = (carry | (b >> (8 - f))) & 0xFF;
        out[0] = static_cast<uint8_t>(byte);
        out += byte == 0xFF ? 2 : 1;
        carry = (b << f) & 0xFF;
    }
    out[0] = static_cast<uint8_t>(carry);
    out[1] = out[2] = out[3] = 0;
    *ppDst = v < f ? out - 1 : out;
    *pFree = ((f - v - 1) & 7) + 1;
}

} // namespace

// The plain bit reader of every H.264 header and CAVLC reader, the Exp-Golomb codes and the
// syntax helpers that work on whole NAL units.
#pragma once

#include <cstring>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace QuovantSoftware {

// The four bytes at p, big-endian. Bytes beyond the padding behind the data read as 0xFF, so a
// damaged stream can never make a refill leave its buffer; inside it nothing is tested but the
// one compare.
inline uint32_t LoadBigEndian32(const H264_BIT_STREAM& bs, const uint8_t* p) {
    const uint8_t* limit = bs.pbSrcEnd + SOURCE_SAFE_GUARD;
    if (p + 4 <= limit) [[likely]] {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return __builtin_bswap32(v);
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | (p + i < limit ? p[i] : 0xFFu);
    return v;
}

inline uint32_t PeekNextBits(const H264_BIT_STREAM& bs) { return LoadBigEndian32(bs, bs.pbCur); }

inline void RefillBits(H264_BIT_STREAM& bs, uint32_t n) {
    if (bs.numBits < n) {
        bs.bits = (bs.bits << 32) | PeekNextBits(bs);
        bs.pbCur += 4;
        bs.numBits += 32;
    }
}

inline uint32_t GetBits(H264_BIT_STREAM& bs, uint32_t n) {
    RefillBits(bs, n);
    bs.numBits -= n;
    return uint32_t(bs.bits >> bs.numBits) & BitMask[n];
}

inline void SkipBits(H264_BIT_STREAM& bs, uint32_t n) {
    RefillBits(bs, n);
    bs.numBits -= n;
}

inline uint32_t PeekBits(H264_BIT_STREAM& bs, uint32_t n) {
    RefillBits(bs, n);
    return uint32_t(bs.bits >> (bs.numBits - n)) & BitMask[n];
}

inline uint32_t GetBit(H264_BIT_STREAM& bs) {
    if (bs.numBits > 0) {
        --bs.numBits;
        return uint32_t(bs.bits >> bs.numBits) & 1u;
    }
    bs.bits = (uint64_t(LoadBigEndian32(bs, bs.pbCur)) << 32) | LoadBigEndian32(bs, bs.pbCur + 4);
    bs.pbCur += 8;
    bs.numBits = 63;
    return uint32_t(bs.bits >> 63);
}

inline void AlignBitStream(H264_BIT_STREAM& bs) {
    SkipBits(bs, bs.numBits & 7);
    bs.pbCur -= bs.numBits / 8;
    bs.numBits = 0;
}

// Loads single bytes into the cache until pbCur is a multiple of 4, so that the next refills are
// aligned loads; the cache never holds more than 64 bits.
inline void ReloadBitStream(H264_BIT_STREAM& bs) {
    const uint8_t* limit = bs.pbSrcEnd + SOURCE_SAFE_GUARD;
    while ((reinterpret_cast<uintptr_t>(bs.pbCur) & 3) != 0 && bs.numBits <= 56) {
        bs.bits = (bs.bits << 8) | (bs.pbCur < limit ? *bs.pbCur : 0xFFu);
        ++bs.pbCur;
        bs.numBits += 8;
    }
}

// Sets a reader up at a byte position with an empty cache.
inline void InitializeBitStream(H264_BIT_STREAM& bs, const uint8_t* pbCur, const uint8_t* pbSrcEnd) {
    bs.pbSrcEnd = pbSrcEnd;
    bs.pbCur = pbCur;
    bs.bits = 0;
    bs.numBits = 0;
    bs.spare = 0;
}

// Bits from p to the reader's next unread bit (negative when the reader stands before p).
inline int64_t BitPosition(const H264_BIT_STREAM& bs, const uint8_t* p) {
    return 8 * int64_t(bs.pbCur - p) - int64_t(bs.numBits);
}

// True once the reader has consumed a bit beyond pbSrcEnd.
inline bool IsPastEnd(const H264_BIT_STREAM& bs) { return BitPosition(bs, bs.pbSrcEnd) > 0; }

// ue(v) and se(v). A codeword with 32 or more leading zeros has no 32-bit value: it raises the
// decoder's bitstream error (throw int 0) and reads no further.
uint32_t GetUExpGolombCode(H264_BIT_STREAM& bitStream);
int32_t GetSExpGolombCode(H264_BIT_STREAM& bitStream);

// True when a 1 bit follows the next bit before pbSrcEnd (the next bit itself being the
// candidate rbsp_stop_one_bit). Trailing zero bytes must have been removed.
bool more_rbsp_data(const H264_BIT_STREAM& bitStream);

// Copies a unit without its emulation-prevention bytes and trailing zero bytes; pbDst holds
// srcSize bytes, dstSize is set to the bytes written.
void qvRemovePreventionBytes(uint8_t* pbDst, size_t& dstSize, const uint8_t* pbSrc, size_t srcSize);

eQvStatus qvDecodeH264NalHeaderSvcExt(H264_NAL_UNIT_HEADER_SVC_EXTENSION& svcExt, H264_BIT_STREAM& bitStream);
eQvStatus qvDecodeH264NalHeaderMvcExt(H264_NAL_UNIT_HEADER_MVC_EXTENSION& mvcExt, H264_BIT_STREAM& bitStream);

}  // namespace QuovantSoftware

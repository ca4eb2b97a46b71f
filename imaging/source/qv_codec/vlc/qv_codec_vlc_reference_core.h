// The reference block decoder and encoder, written once over the refill or
// cache step of a stream kind; the reference units of JPEG and KSXD
// instantiate them.
#pragma once

#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/qv_codec_vlc_jpeg_tables.h"

namespace QuovantSoftware::codec::vlc {

using Refill = void (*)(QV_DECODE_VLC_CONTEXT*, uint32_t);
using Step = void (*)(QV_ENCODE_VLC_CONTEXT*, uint32_t);

// The refill R runs before the peek, so that n bits are in the context when they are looked at,
// and the skip then moves past them. The routines below that peek for themselves keep the same
// order: refill, peek, skip.
template <Refill R>
inline uint32_t get_bits(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t n)
{
    R(pCtx, n);
    const uint32_t v = peek_bits(pCtx, n);
    skip_bits(pCtx, n);
    return v;
}

template <Refill R>
inline int32_t decode_signed_value(QV_DECODE_VLC_CONTEXT* pCtx, uint32_t length)
{
    // Size 0 has no value bits: nothing is refilled, read or extended, and the stream stays where
    // it is.
    if (length == 0)
        return 0;
    return extend(get_bits<R>(pCtx, length), length);
}

// Returns the size of the DC difference, not the difference itself, and leaves the stream at the
// first value bit. Four bits settle the codes that do not begin with 1111 and index the first 16
// table entries. The rest use entries 16 to 31, chosen by the four bits after that prefix:
// 11110010 gives p = 15 and then entry 16 + 2 = 18.
template <Refill R>
inline uint32_t decode_luma_dc_code_length(QV_DECODE_VLC_CONTEXT* pCtx)
{
    R(pCtx, 4);
    const uint32_t p = peek_bits(pCtx, 4);
    QV_VLC_DC_DECODE_ITEM_8U item;
    if (p < 15) {
        item = jpeg_decode::vlcLumaDCLength[p];
    } else {
        R(pCtx, 8);
        item = jpeg_decode::vlcLumaDCLength[16 + (peek_bits(pCtx, 8) & 15)];
    }
    skip_bits(pCtx, item.codeLength);
    return item.value;
}

// The short codes come from the table as for luma, but codes that begin with 1111 are measured
// instead: their length is the position of the first 0 bit, and that length is also the size.
template <Refill R>
inline uint32_t decode_chroma_dc_code_length(QV_DECODE_VLC_CONTEXT* pCtx)
{
    R(pCtx, 4);
    const uint32_t p = peek_bits(pCtx, 4);
    if (p < 15) {
        const auto item = jpeg_decode::vlcChromaDCLength[p];
        skip_bits(pCtx, item.codeLength);
        return item.value;
    }
    R(pCtx, 11);
    const uint32_t bits = peek_bits(pCtx, 11); // bit 1 is the first
    // 11 stands when bits 5 to 10 are all ones; bit 11 itself is not tested.
    uint32_t size = 11;
    if (((bits >> 6) & 1) == 0) {
        size = 5;
    } else {
        // Looks for the first 0 bit from bit 6 on. With 11111110xxx, bits 6 and 7 are ones and bit
        // 8 is 0, so the size is 8 and 8 bits are skipped.
        for (uint32_t b = 6; b <= 10; ++b)
            if (((bits >> (11 - b)) & 1) == 0) {
                size = b;
                break;
            }
    }
    skip_bits(pCtx, size);
    return size;
}

// The DC predictor adds with wrap in 32 bits: a corrupt stream may push it
// anywhere, never into undefined arithmetic.
inline void add_dc(int16_t* psBlock, int32_t* pDCPrediction, int32_t diff)
{
    const int32_t p = static_cast<int32_t>(static_cast<uint32_t>(*pDCPrediction) + static_cast<uint32_t>(diff));
    *pDCPrediction = p;
    // The block gets the low 16 bits while the predictor keeps all 32. A sum of 40000 is stored as
    // -25536, yet the next difference is added to 40000.
    psBlock[0] = static_cast<int16_t>(p);
}

// Reads run and level pairs until the block ends. idx is the last scan position handled and starts
// at 0, the DC slot, which is not touched here. Positions jumped over by a run are not written, so
// the caller must hand in a block whose AC coefficients are already zero.
template <Refill R>
inline void decode_ac(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                      const QV_VLC_AC_DECODE_ITEM_8U* table)
{
    uint32_t idx = 0;
    for (;;) {
        R(pCtx, 8);
        // The table has three parts, chosen by how many leading ones the code has. Fewer than five
        // (p < 248) index it directly by 8 bits. Five to eight use 256 plus the low 7 of 12 bits,
        // and nine or more use 384 plus the low 7 of 16 bits. For 1111111110000010, p is 255, q is
        // 120 and the entry is 384 + 2 = 386.
        const uint32_t p = peek_bits(pCtx, 8);
        QV_VLC_AC_DECODE_ITEM_8U item;
        if (p < 248) {
            item = table[p];
        } else {
            R(pCtx, 12);
            const uint32_t q = peek_bits(pCtx, 12) & 127;
            if (q < 120) {
                item = table[256 + q];
            } else {
                R(pCtx, 16);
                item = table[384 + (peek_bits(pCtx, 16) & 127)];
            }
        }
        R(pCtx, item.codeLength);
        skip_bits(pCtx, item.codeLength);
        // run counts the zeros before the coefficient, so with idx = 4 and run = 2 the level
        // belongs to position 7.
        const uint32_t pos = idx + item.run + 1;
        R(pCtx, item.levelLength);
        // This test must come before the store, since it keeps pos within ReorderTable and the
        // block. An item whose run leads past 63 ends the block; its value bits are still skipped,
        // so that the stream stands at the next symbol. The level count is one more than the last
        // position handled, hence 1 when the first item ends the block.
        if (pos > 63) {
            skip_bits(pCtx, item.levelLength);
            *pNumLevels = idx + 1;
            return;
        }
        // An item with levelLength 0 stores a zero here and still advances idx, so a long run of
        // zeros can be spread over several items.
        psBlock[ReorderTable[pos]] = static_cast<int16_t>(decode_signed_value<R>(pCtx, item.levelLength));
        idx = pos;
        // A block filled up to position 63 has no end code after it; encode_ac leaves it out in
        // the same case. Looping once more would consume bits of the next block.
        if (pos == 63) {
            *pNumLevels = 64;
            return;
        }
    }
}

// The DC part comes first in the stream, so it has to be read before ac continues from the same
// context. The AC routine is passed as a pointer, which lets the luma and chroma rows go through
// one shared function. Luma selects both the DC size codes and the AC table.
template <Refill R, bool Luma>
inline void decode_block(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction, QV_DECODE_VLC_CONTEXT* pCtx,
                         void (*ac)(int16_t*, uint32_t*, QV_DECODE_VLC_CONTEXT*, const QV_VLC_AC_DECODE_ITEM_8U*))
{
    const uint32_t size = Luma ? decode_luma_dc_code_length<R>(pCtx) : decode_chroma_dc_code_length<R>(pCtx);
    // Size 0 means the DC equals the prediction, which therefore stays unchanged.
    if (size == 0)
        psBlock[0] = static_cast<int16_t>(*pDCPrediction);
    else
        add_dc(psBlock, pDCPrediction, decode_signed_value<R>(pCtx, size));
    ac(psBlock, pNumLevels, pCtx,
       Luma ? jpeg_decode::vlcLumaACTable.data() : jpeg_decode::vlcChromaACTable.data());
}

// --- encoding ------------------------------------------------------------

template <Step S, bool Luma>
inline void encode_dc(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, int32_t* pDCPrediction)
{
    // Subtracts with wrap, the counterpart of add_dc. The predictor then takes this block's DC at
    // once, so blocks must be encoded in the order in which they will be decoded.
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(psBlock[0]) - static_cast<uint32_t>(*pDCPrediction));
    *pDCPrediction = psBlock[0];
    // Size 0 is the code 00 for luma and chroma alike, and no value bits follow.
    if (diff == 0) {
        put_bits<S>(pCtx, 0, 2);
        return;
    }
    const uint32_t m = static_cast<uint32_t>(diff < 0 ? -diff : diff);
    // Small differences are looked up by magnitude; both signs share an entry, and the sign goes
    // into the value bits.
    if (m < 16) {
        const auto& item = Luma ? jpeg_encode::vlcLumaDCLength[m] : jpeg_encode::vlcChromaDCLength[m];
        put_bits<S>(pCtx, item.vlcCode, item.codeLength);
        put_bits<S>(pCtx, signed_value_bits(diff, item.valueLength), item.valueLength);
        return;
    }
    if (m < 2048) {
        // Here s is 5 to 11 and the code is a row of ones closed by a 0, so it can be computed.
        // For a difference of 100, s is 7: luma writes 2^5 - 2 = 11110 in 5 bits, chroma 2^7 - 2 =
        // 1111110 in 7 bits.
        const uint32_t s = level_length(diff);
        if (Luma)
            put_bits<S>(pCtx, (1u << (s - 2)) - 2, s - 2);
        else
            put_bits<S>(pCtx, (1u << s) - 2, s);
        put_bits<S>(pCtx, signed_value_bits(diff, s), s);
        return;
    }
    // Beyond baseline 8-bit data: kept as the coder always wrote it.
    if (Luma)
        put_bits<S>(pCtx, 0x3FE, 10);
    else
        put_bits<S>(pCtx, 0xFFE, 12);
    put_bits<S>(pCtx, signed_value_bits(diff, 12), 12);
}

// Table layout: entry 0 stands for 16 zeros, entry 1 ends the block, and from entry 2 on there are
// 16 runs for each size.
template <Step S>
inline void encode_ac(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                      const QV_VLC_AC_ENCODE_ITEM* table)
{
    if (numLevels <= 1) {
        put_bits<S>(pCtx, table[1].vlcCode, table[1].codeLength);
        return;
    }
    uint32_t lastIdx = 0;
    // Positions from numLevels on are not looked at, so it must cover the last nonzero coefficient
    // in scan order.
    for (uint32_t idx = 1; idx < numLevels && idx < 64; ++idx) {
        int32_t v = psBlock[ReorderTable[idx]];
        if (v == 0)
            continue;
        // The tables end at size 10: larger magnitudes go out saturated.
        v = v > 1023 ? 1023 : (v < -1023 ? -1023 : v);
        // With lastIdx = 0 and idx = 20 the run is 19: one entry 0 for 16 zeros, then a run of 3.
        // Trailing zeros never get here, because runs are written only in front of a nonzero
        // level.
        uint32_t run = idx - lastIdx - 1;
        for (; run >= 16; run -= 16)
            put_bits<S>(pCtx, table[0].vlcCode, table[0].codeLength);
        const uint32_t s = level_length(v);
        // A level of -5 after 3 zeros has s = 3 and uses entry 2 + 32 + 3 = 37. Size 10 with run
        // 15 gives the highest index, 161.
        const auto& item = table[2 + 16 * (s - 1) + run];
        put_bits<S>(pCtx, item.vlcCode, item.codeLength);
        put_bits<S>(pCtx, signed_value_bits(v, s), s);
        lastIdx = idx;
    }
    if (lastIdx != 63)
        put_bits<S>(pCtx, table[1].vlcCode, table[1].codeLength);
}

} // namespace QuovantSoftware::codec::vlc

// The three reference rows of one block coder (KSXD and JPEG differ only
// in their names and their bit-stream checks): the AC routine and the luma
// and chroma rows over it. Ac, Luma and Chroma are the rows' names without
// "_reference"; Check is the coder's refill (decode) or space check (encode).
#define QV_VLC_DECODE_BLOCK_REFERENCES(Ac, Luma, Chroma, Check)                                              \
    void Ac##_reference(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,                 \
                        const QV_VLC_AC_DECODE_ITEM_8U* pVlcTable)                                           \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::decode_ac<QuovantSoftware::codec::vlc::Check>(psBlock, pNumLevels, pCtx, \
                                                                                  pVlcTable);               \
    }                                                                                                        \
    void Luma##_reference(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,                    \
                          QV_DECODE_VLC_CONTEXT* pCtx)                                                       \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::decode_block<QuovantSoftware::codec::vlc::Check, true>(                 \
            psBlock, pNumLevels, pDCPrediction, pCtx, Ac##_reference);                                       \
    }                                                                                                        \
    void Chroma##_reference(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,                  \
                            QV_DECODE_VLC_CONTEXT* pCtx)                                                     \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::decode_block<QuovantSoftware::codec::vlc::Check, false>(                \
            psBlock, pNumLevels, pDCPrediction, pCtx, Ac##_reference);                                       \
    }                                                                                                        \
    static_assert(true)

// The encoding counterpart: each row writes the DC and then calls the shared AC routine with its
// own table. Check is looked up inside the vlc namespace, so it must be declared there. The
// closing static_assert takes the semicolon written after the macro's use.
#define QV_VLC_ENCODE_BLOCK_REFERENCES(Ac, Luma, Chroma, Check)                                              \
    void Ac##_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,             \
                        const QV_VLC_AC_ENCODE_ITEM* vlcTable)                                               \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::encode_ac<QuovantSoftware::codec::vlc::Check>(pCtx, psBlock, numLevels, \
                                                                                  vlcTable);                \
    }                                                                                                        \
    void Luma##_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,           \
                          int32_t* pDCPrediction)                                                            \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::encode_dc<QuovantSoftware::codec::vlc::Check, true>(pCtx, psBlock,      \
                                                                                        pDCPrediction);     \
        Ac##_reference(pCtx, psBlock, numLevels, QuovantSoftware::codec::jpeg_encode::vlcLumaACTable.data()); \
    }                                                                                                        \
    void Chroma##_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,         \
                            int32_t* pDCPrediction)                                                          \
    {                                                                                                        \
        QuovantSoftware::codec::vlc::encode_dc<QuovantSoftware::codec::vlc::Check, false>(pCtx, psBlock,     \
                                                                                         pDCPrediction);    \
        Ac##_reference(pCtx, psBlock, numLevels,                                                             \
                       QuovantSoftware::codec::jpeg_encode::vlcChromaACTable.data());                        \
    }                                                                                                        \
    static_assert(true)

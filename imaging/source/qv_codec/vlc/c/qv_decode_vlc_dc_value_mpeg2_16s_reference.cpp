// Reference MPEG-2 DC differential decoders, luma and chroma.
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec;
using namespace QuovantSoftware::codec::vlc;

namespace {

// Short codes by one lookup; the long ones by the length table after their
// common leading 1-bits. The predictor adds with wrap in 32 bits.
template <bool Luma>
void decode_dc(int16_t* psDcValue, int32_t* pDcPredictor, QV_DECODE_VLC_CONTEXT* pCtx)
{
    // Number of 1-bits that mark a long code: 11 for luma, 111 for chroma.
    constexpr uint32_t lead = Luma ? 2 : 3;
    // The longest code with its difference takes 9 + 11 bits for luma and 10 + 11 for chroma, so
    // this one refill covers every peek below.
    mpeg2_check_bits_available(pCtx, Luma ? 20 : 21);
    const uint32_t a = peek_bits(pCtx, 6);
    int32_t diff;
    // A short code has at most 3 difference bits, so 6 bits hold code and difference together and
    // the lookup gives the finished value. Luma 101100 starts with 10 and is short; 110100 starts
    // with 11 and is long.
    if ((a >> (6 - lead)) != (1u << lead) - 1) {
        const DC_DIFFERENCE d = Luma ? mpeg2_decode::LumaDcDifference[a] : mpeg2_decode::ChromaDcDifference[a];
        diff = d.difference;
        skip_bits(pCtx, d.bitsToSkip);
    } else {
        // The mask drops the leading 1-bits, leaving the next 7 bits as the index.
        const DC_DIFFERENCE_LENGTH q = mpeg2_decode::DcDifferenceLength[peek_bits(pCtx, lead + 7) & 127];
        const uint32_t n = lead + q.codeLength + q.diffLength;
        // Code and difference are peeked together and the mask keeps the difference bits.
        const uint32_t d = peek_bits(pCtx, n) & ((1u << q.diffLength) - 1);
        skip_bits(pCtx, n);
        diff = mpeg2_tables::differential(d, q.diffLength);
    }
    // The predictor keeps the full 32-bit sum; the caller's DC value gets its low 16 bits.
    const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(*pDcPredictor) + static_cast<uint32_t>(diff));
    *pDcPredictor = value;
    *psDcValue = static_cast<int16_t>(value);
}

} // namespace

void qv_decode_vlc_luma_dc_value_mpeg2_16s_reference(int16_t* psDcValue, int32_t* pDcPredictor,
                                                     QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_dc<true>(psDcValue, pDcPredictor, pCtx);
}

void qv_decode_vlc_chroma_dc_value_mpeg2_16s_reference(int16_t* psDcValue, int32_t* pDcPredictor,
                                                       QV_DECODE_VLC_CONTEXT* pCtx)
{
    decode_dc<false>(psDcValue, pDcPredictor, pCtx);
}

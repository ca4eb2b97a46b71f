// Reference MPEG-2 DC differential encoders, luma and chroma.
#include "qv_codec/qv_codec_vlc_bits.h"
#include "qv_codec/vlc/qv_codec_vlc_rows.h"

using namespace QuovantSoftware::codec;
using namespace QuovantSoftware::codec::vlc;

namespace {

// Magnitudes are taken modulo 2048, the width of the largest size.
template <bool Luma>
void encode_dc(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor, const int16_t* psDcValue)
{
    // Room for the longest size code plus 11 magnitude bits, checked once because both fields are
    // written below without another check.
    mpeg2_check_space_available(pCtx, Luma ? 20 : 21);
    const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(*psDcValue) - static_cast<uint32_t>(*pDcPredictor));
    *pDcPredictor = *psDcValue;
    // Negating in 64 bits keeps the most negative 32-bit difference from overflowing.
    const uint32_t m = static_cast<uint32_t>(diff < 0 ? -static_cast<int64_t>(diff) : diff) & 2047;
    const ENCODE_ELEMENT* sizes = Luma ? mpeg2_encode::LumaDcDifference : mpeg2_encode::ChromaDcDifference;
    // Bit width of the magnitude. Zero is handled apart because __builtin_clz(0) is undefined.
    const uint32_t s = m == 0 ? 0 : 32 - static_cast<uint32_t>(__builtin_clz(m));
    // Negative values are sent as the one's complement of the magnitude: -5 gives m = 5, s = 3 and
    // bits 7 - 5 = 010, while +5 gives 101.
    const uint32_t bits = diff > 0 ? m : (1u << s) - 1 - m;
    pCtx->numBits -= sizes[s].codeLength;
    // Going through uint16_t stops a code with its top bit set from sign-extending over bits
    // already in the cache.
    pCtx->readyBits |= static_cast<uint64_t>(static_cast<uint16_t>(sizes[s].code)) << pCtx->numBits;
    pCtx->numBits -= s;
    pCtx->readyBits |= static_cast<uint64_t>(bits) << pCtx->numBits;
}

} // namespace

void qv_encode_vlc_luma_dc_value_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                     const int16_t* psDcValue)
{
    encode_dc<true>(pCtx, pDcPredictor, psDcValue);
}

void qv_encode_vlc_chroma_dc_value_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                       const int16_t* psDcValue)
{
    encode_dc<false>(pCtx, pDcPredictor, psDcValue);
}

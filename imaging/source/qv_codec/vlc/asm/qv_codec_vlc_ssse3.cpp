// The SSSE3 rows of the block VLC coding and the bit-stream copy. One unit
// holds an instruction set's rows: its name gives them their compiler options.

#include "qv_codec/vlc/asm/qv_codec_copy_skeleton.h"
#include "qv_codec/vlc/asm/qv_codec_vlc_skeleton.h"

#include <tmmintrin.h>

// 8 source bytes put into stream order with a byte shuffle and shifted in one
// vector register.
namespace {
namespace copy_bit_stream_jpeg {

bool shift8_ssse3(uint64_t word, uint32_t carry, uint32_t f, uint64_t* out, uint32_t* carryOut)
{
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i reverse = _mm_set_epi8(15, 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7);
    const __m128i src = _mm_cvtsi64_si128(static_cast<long long>(word));
    bool ok = (_mm_movemask_epi8(_mm_cmpeq_epi8(src, ones)) & 0xFF) == 0;
    const __m128i be = _mm_shuffle_epi8(src, reverse);
    const __m128i shifted = _mm_or_si128(_mm_srl_epi64(be, _mm_cvtsi32_si128(static_cast<int>(8 - f))),
                                         _mm_slli_epi64(_mm_cvtsi32_si128(static_cast<int>(carry)), 56));
    const __m128i bytes = _mm_shuffle_epi8(shifted, reverse); // back to memory order
    ok = ok && (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ones)) & 0xFF) == 0;
    *out = static_cast<uint64_t>(_mm_cvtsi128_si64(bytes));
    *carryOut = static_cast<uint32_t>(_mm_cvtsi128_si64(_mm_sll_epi64(be, _mm_cvtsi32_si128(static_cast<int>(f))))) & 0xFF;
    return ok;
}

} // namespace copy_bit_stream_jpeg
} // namespace

void qv_copy_bit_stream_jpeg_sse3s_asm(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                       size_t srcSize, uint32_t lastSrcByteValidBitsLeft)
{
    using namespace copy_bit_stream_jpeg;
    copy_bit_stream<shift8_ssse3>(ppDst, pFirstDstByteFreeBitsRight, pSrc, srcSize, lastSrcByteValidBitsLeft);
}

// The non-zero coefficients in zig-zag order by byte shuffles, each code
// written with its value bits, the cache stored 8 bytes at a time when it
// holds no 0xFF.
void qv_encode_vlc_chroma_block_jpeg_16s_sse3s_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                   uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, false, true, nonzero_zigzag_ssse3>(pCtx, psBlock, numLevels, pDCPrediction);
}

void qv_encode_vlc_luma_block_jpeg_16s_sse3s_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                 uint32_t numLevels, int32_t* pDCPrediction)
{
    encode_block<Stream::jpeg, true, true, nonzero_zigzag_ssse3>(pCtx, psBlock, numLevels, pDCPrediction);
}

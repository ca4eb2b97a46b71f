// Row qv_copy_bit_stream_jpeg_mmp_asm: 8 source bytes shifted in one MMX
// register, 0xFF found with byte compares.
#include "qv_codec/vlc/asm/qv_codec_copy_skeleton.h"

#include <xmmintrin.h>

namespace {

bool shift8_mmx(uint64_t word, uint32_t carry, uint32_t f, uint64_t* out, uint32_t* carryOut)
{
    const __m64 ones = _mm_set1_pi8(-1);
    const __m64 src = _mm_cvtsi64_m64(static_cast<long long>(word));
    bool ok = _mm_movemask_pi8(_mm_cmpeq_pi8(src, ones)) == 0;
    // Stream order as a big-endian number, shifted right by 8 - f, the
    // carry on top.
    const uint64_t be = __builtin_bswap64(word);
    const __m64 shifted = _mm_or_si64(_mm_srli_si64(_mm_cvtsi64_m64(static_cast<long long>(be)), 8 - f),
                                      _mm_slli_si64(_mm_cvtsi32_si64(static_cast<int>(carry)), 56));
    const uint64_t result = static_cast<uint64_t>(_mm_cvtm64_si64(shifted));
    const __m64 bytes = _mm_cvtsi64_m64(static_cast<long long>(result));
    ok = ok && _mm_movemask_pi8(_mm_cmpeq_pi8(bytes, ones)) == 0;
    _mm_empty();
    *out = __builtin_bswap64(result);
    *carryOut = static_cast<uint32_t>(be << f) & 0xFF;
    return ok;
}

} // namespace

void qv_copy_bit_stream_jpeg_mmp_asm(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                     size_t srcSize, uint32_t lastSrcByteValidBitsLeft)
{
    copy_bit_stream<shift8_mmx>(ppDst, pFirstDstByteFreeBitsRight, pSrc, srcSize, lastSrcByteValidBitsLeft);
}

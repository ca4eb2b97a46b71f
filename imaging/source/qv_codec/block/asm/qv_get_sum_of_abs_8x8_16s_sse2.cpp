// Row qv_get_sum_of_abs_8x8_16s_sse2_asm, one row a vector; -32768 counts 32767 (a saturating negation).
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

uint32_t qv_get_sum_of_abs_8x8_16s_sse2_asm(const int16_t* psBlock)
{
    using V = V128;
    using T = V::T;
    T sum = V::zero();
    for (int i = 0; i < 64; i += V::kLanes) {
        const T x = V::loadu(psBlock + i);
        sum = V::add32(sum, V::madd(V::max16(x, V::subs(V::zero(), x)), V::set16(1)));
    }
    return V::hsum32(sum);
}

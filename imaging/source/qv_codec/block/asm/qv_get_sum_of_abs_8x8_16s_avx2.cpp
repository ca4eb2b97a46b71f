// Row qv_get_sum_of_abs_8x8_16s_avx2_asm, two rows a vector; -32768 counts -32768 (the absolute value stays 0x8000).
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

uint32_t qv_get_sum_of_abs_8x8_16s_avx2_asm(const int16_t* psBlock)
{
    using V = V256;
    using T = V::T;
    T sum = V::zero();
    for (int i = 0; i < 64; i += V::kLanes) {
        const T x = V::loadu(psBlock + i);
        sum = V::add32(sum, V::madd(V::abs16(x), V::set16(1)));
    }
    return V::hsum32(sum);
}

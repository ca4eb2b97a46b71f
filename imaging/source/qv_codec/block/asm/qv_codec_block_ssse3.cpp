// The SSSE3 rows of the block sums and quantisers, one block row a 128-bit
// vector. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"
#include "qv_codec/block/asm/qv_codec_quant_skeleton.h"

// Row qv_get_sum_of_abs_8x8_16s_sse3s_asm, one row a vector; -32768 counts
// -32768 (the absolute value stays 0x8000).
uint32_t qv_get_sum_of_abs_8x8_16s_sse3s_asm(const int16_t* psBlock)
{
    using V = V128;
    using T = V::T;
    T sum = V::zero();
    for (int i = 0; i < 64; i += V::kLanes) {
        const T x = V::loadu(psBlock + i);
        sum = V::add32(sum, V::madd(V::abs16(x), V::set16(1)));
    }
    return V::hsum32(sum);
}

// Row qv_quantize_block_11bits_and_descale_16s_sse3s_asm, one row a vector;
// equal to the reference for every input: the rounding multiply is exactly (x
// t + 16384) >> 15.
void qv_quantize_block_11bits_and_descale_16s_sse3s_asm(int16_t* psDestination, uint32_t* pNumLevels,
                                                       const int16_t* psSource, const int16_t* psTable)
{
    using V = V128;
    using T = V::T;
    *pNumLevels = quantise_block<V>(psSource, psDestination, [&](T x, int i) { return V::mulhrs(x, V::loadu(psTable + i)); });
}

// Row qv_quantize_blocks_11bits_and_descale_16s_sse3s_asm, one row a vector;
// equal to the reference for every input: the rounding multiply is exactly (x
// t + 16384) >> 15.
void qv_quantize_blocks_11bits_and_descale_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return V::mulhrs(x, V::loadu(p->psTable + i)); });
}

// Row qv_quantize_blocks_14bits_16s_sse3s_asm, one row a vector; equal to the
// reference for sources -16384..16383: the source is doubled in 16 bits before
// the rounding multiply.
void qv_quantize_blocks_14bits_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_run<V>(p, [&](T x, int i) { return V::mulhrs(V::template slli16<1>(x), V::loadu(p->psTable + i)); });
}

// Row qv_quantize_blocks_on_value_16s_sse3s_asm, one row a vector; equal to
// the reference for every input: the rounding multiply is exactly the
// reference's step.
void qv_quantize_blocks_on_value_16s_sse3s_asm(const QV_QUANTIZE_PARAMETERS* p)
{
    using V = V128;
    using T = V::T;
    quantise_on_value_run<V>(p, [](T x, T r) { return V::mulhrs(x, r); });
}

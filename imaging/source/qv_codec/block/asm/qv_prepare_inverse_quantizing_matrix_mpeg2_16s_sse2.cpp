// Row qv_prepare_inverse_quantizing_matrix_mpeg2_16s_sse2_asm: the 16-bit
// products of the matrix and the scale; entry 0 is the DC multiplier of the
// precision alone, as MPEG-2 ignores the matrix there.
#include "qv_codec/block/asm/qv_codec_simd_vectors.h"
#include "qv_codec/block/qv_codec_block_rows.h"

namespace {
// A plain copy of the default matrix: a standard container's accessors would
// be instantiated under this unit's options.
struct Matrix {
    alignas(16) int16_t v[64];
};
constexpr Matrix kDefault = [] {
    Matrix m{};
    for (int i = 0; i < 64; ++i)
        m.v[i] = static_cast<int16_t>(QuovantSoftware::codec::DefaultQuantizingMaxtrix[i]);
    return m;
}();
} // namespace

void qv_prepare_inverse_quantizing_matrix_mpeg2_16s_sse2_asm(int16_t* psMatrix, const int16_t* psUserMatrix,
                                                             uint32_t intra_dc_precision, uint32_t quantiser_scale)
{
    using V = V128;
    const int16_t* m = psUserMatrix ? psUserMatrix : kDefault.v;
    const V::T scale = V::set16(static_cast<int16_t>(quantiser_scale));
    for (int r = 0; r < 8; ++r) {
        V::T y = V::mullo(V::loadu(m + 8 * r), scale);
        if (r == 0)
            y = _mm_insert_epi16(y, 16 << (3 - intra_dc_precision), 0);
        V::store(psMatrix + 8 * r, y);
    }
}

// Reference of a QV10 image moved over black 4096/32768 into a Y216 buffer.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_move_qv10_to_y216_buffer_16u_namespace {
// The buffer is only written, never read, so its earlier contents have no effect on the result.
void qv_move_qv10_to_y216_buffer_16u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_pairs(pDestination, pSource, 8, false, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
        const pair_samples p = qv10_samples(s);
        // Both Blend inputs are on the same 16-bit scale: a field of 64 arrives as 64 << 6 = 4096,
        // equal to black luma.
        for (int i = 0; i < 4; ++i)
            put_word(d, i, Blend(kBlackWords[i], p.s[i], regionAlpha));
    });
}
}

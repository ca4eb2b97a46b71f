// Reference of a QV10 image blended by its alpha plane into a Y216 buffer.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_blend_qv10_to_y216_by_plane_16u_namespace {
void qv_blend_qv10_to_y216_by_plane_16u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    // Passing true makes walk_pairs step through the source's ALPHA_PLANE, two samples per pair.
    walk_pairs(pDestination, pSource, 8, true, [&](uint8_t* d, const uint8_t* s, const uint8_t* a) {
        const pair_samples p = qv10_samples(s);
        // Words Y0 and U take a[0], Y1 and V take a[1], as i / 2 gives 0, 0, 1, 1. Alpha 0 leaves
        // the buffer word unwritten.
        for (int i = 0; i < 4; ++i)
            if (const uint8_t alpha = a[i / 2]; alpha != 0)
                put_word(d, i, Blend(word(d, i), p.s[i], alpha));
    });
}
}

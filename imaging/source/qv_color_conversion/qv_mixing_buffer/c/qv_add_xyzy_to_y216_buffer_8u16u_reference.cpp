// Reference of an 8-bit packed image cross-faded into a Y216 buffer.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_rows.h"

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_reference_walk.h"

using namespace qv_mixing_reference;
using QuovantSoftware::title_processing::Blend;
using QuovantSoftware::title_processing::CrossFade;

namespace qv_add_xyzy_to_y216_buffer_8u16u_namespace {
void qv_add_xyzy_to_y216_buffer_8u16u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    const qv_packed_422::order from = qv_packed_422::order_of(pSource->format.colorFormat);
    // A pair takes 8 buffer bytes but 4 source bytes; walk_pairs works out the source step itself
    // from the format code.
    walk_pairs(pDestination, pSource, 8, false, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
        const pair_samples p = packed_samples(s, from);
        // packed_samples leaves bytes unwidened, so 128 is still 128 in p.s, not 32768; the cast
        // passes Blend an 8-bit sample.
        for (int i = 0; i < 4; ++i)
            put_word(d, i, Blend(word(d, i), static_cast<uint8_t>(p.s[i]), regionAlpha));
    });
}
}

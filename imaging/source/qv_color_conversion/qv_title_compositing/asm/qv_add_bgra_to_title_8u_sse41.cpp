// Row qv_add_bgra_to_title_8u_sse41_asm.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_add_bgra_to_title_ops.h"

namespace qv_add_bgra_to_title_8u_namespace {
void qv_add_bgra_to_title_8u_sse41_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    // A title alpha of 255 leaves its pixel unchanged; opaque white over an empty title at
    // regionAlpha 255 adds 65280 * 65280 >> 24 = 254.
    walk_title_rows<Stores::temporal>(pDestination, pSource, add_bgra_to_title_ops<Isa::sse41>(regionAlpha));
}
}

// Row qv_convert_bgra_to_np_title_temporal_8u_sse41_asm.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_bgra_to_np_title_ops.h"

namespace qv_convert_bgra_to_np_title_temporal_8u_namespace {
void qv_convert_bgra_to_np_title_temporal_8u_sse41_asm(const IMAGE* pDestination, const IMAGE* pSource,
                                                     uint32_t regionAlpha)
{
    // regionAlpha must stay below 255, where the 16-bit multiplier wraps to 0 and would clear
    // every alpha; at 127, alpha 200 becomes 200 * 128 >> 8 = 100.
    walk_title_rows<Stores::temporal>(pDestination, pSource, bgra_to_np_title_ops<NpIsa::sse41>(regionAlpha));
}
}

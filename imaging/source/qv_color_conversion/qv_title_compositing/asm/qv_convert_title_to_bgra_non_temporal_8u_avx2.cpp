// Row qv_convert_title_to_bgra_non_temporal_8u_avx2_asm.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_title_to_bgra_avx2_ops.h"

namespace qv_convert_title_to_bgra_non_temporal_8u_namespace {
// Runs the same ops as the temporal AVX2 row, so only the store policy differs; no region alpha
// enters this direction.
void qv_convert_title_to_bgra_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    walk_title_rows<Stores::streaming>(pDestination, pSource, title_to_bgra_avx2_ops());
}
}

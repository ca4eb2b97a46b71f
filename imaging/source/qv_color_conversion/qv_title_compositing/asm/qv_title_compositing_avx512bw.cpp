// The AVX-512 rows of BGRA into titles, on qv_bgra_to_title_avx512_walk.h,
// with the stores their names give. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include "qv_bgra_to_title_avx512_walk.h"

namespace qv_convert_bgra_to_title_temporal_8u_namespace {
void qv_convert_bgra_to_title_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_bgra_to_title_512<Stores512::temporal>(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_bgra_to_title_non_temporal_8u_namespace {
void qv_convert_bgra_to_title_non_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    walk_bgra_to_title_512<Stores512::streaming>(pDestination, pSource, regionAlpha);
}
}

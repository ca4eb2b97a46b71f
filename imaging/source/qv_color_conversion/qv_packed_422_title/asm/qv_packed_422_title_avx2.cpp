// The AVX2 rows of packed 4:2:2 images into titles and behind them, each one
// instance of the row template of qv_packed_422_title_ops.h. One unit holds
// an instruction set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"

#include "qv_color_conversion/qv_packed_422_title/asm/qv_packed_422_title_ops.h"

namespace qv_convert_uyvy_to_title_temporal_8u_namespace {
// Each entry point fixes the byte order, the store kind and whether to write or composite as
// template arguments, then passes its parameters to convert(). That derives the weight regionAlpha
// + 1 and walks the rows. A row on 8 bytes is first aligned to a cache line, then takes 32-pixel
// steps, up to two 16-pixel steps and a 128-bit tail.
void qv_convert_uyvy_to_title_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::uyvy, false, method::avx2>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_uyvy_to_title_non_temporal_8u_namespace {
void qv_convert_uyvy_to_title_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    // Stream is true here, yet it reaches the main steps only: the aligning prologue and the tail
    // keep ordinary stores.
    title_row<order::uyvy, true, method::avx2>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_yuy2_to_title_temporal_8u_namespace {
void qv_convert_yuy2_to_title_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::yuy2, false, method::avx2>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_yuy2_to_title_non_temporal_8u_namespace {
void qv_convert_yuy2_to_title_non_temporal_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::yuy2, true, method::avx2>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_add_uyvy_to_title_8u_namespace {
void qv_add_uyvy_to_title_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    // The add loads the title before each store. Region alpha 256 over title alpha 0 gives the
    // share 255 * 257 = 65535, which just fits a 16-bit lane.
    title_row<order::uyvy, false, method::avx2, true>::convert(pDestination, pSource, regionAlpha);
}
}

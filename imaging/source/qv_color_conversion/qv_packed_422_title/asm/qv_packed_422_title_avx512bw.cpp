// The AVX-512BW rows of packed 4:2:2 images into titles, each one
// instance of the row template of qv_packed_422_title_ops.h. One unit holds
// an instruction set's rows: its name gives them their compiler options.

// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"

#include "qv_color_conversion/qv_packed_422_title/asm/qv_packed_422_title_ops.h"

namespace qv_convert_uyvy_to_title_temporal_8u_namespace {
void qv_convert_uyvy_to_title_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::uyvy, false, method::avx512bw>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_uyvy_to_title_non_temporal_8u_namespace {
void qv_convert_uyvy_to_title_non_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::uyvy, true, method::avx512bw>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_yuy2_to_title_temporal_8u_namespace {
void qv_convert_yuy2_to_title_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::yuy2, false, method::avx512bw>::convert(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_yuy2_to_title_non_temporal_8u_namespace {
void qv_convert_yuy2_to_title_non_temporal_8u_avx512bw_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_packed_422_title_rows;
    title_row<order::yuy2, true, method::avx512bw>::convert(pDestination, pSource, regionAlpha);
}
}

// The AVX2 rows of the packed 4:2:2 byte-order conversions (UYVY, YUY2, YVYU), the byte shuffle
// in both 16-byte lanes, and of UYVY and YUY2 to the Y422 planes. One unit holds an instruction
// set's rows: its name gives them their compiler options.

#include "qv_color_conversion/qv_reorder/qv_reorder_rows.h"

#include "qv_color_conversion/qv_reorder/asm/qv_shuffle_reorder_avx2.h"
#include "qv_color_conversion/qv_reorder/asm/qv_packed_to_planar_avx2.h"

void qv_convert_uyvy_to_yuy2_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_avx2<qv_uyvy_to_yuy2_shuffle_pattern>(pDestination, pSource);
}

void qv_convert_uyvy_to_yvyu_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_avx2<qv_conversion_xyzy_to_yxyz_shuffle_pattern[0]>(pDestination, pSource);
}

void qv_convert_yuy2_to_yvyu_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_avx2<qv_conversion_xyzy_to_yxyz_shuffle_pattern[1]>(pDestination, pSource);
}

void qv_convert_yvyu_to_uyvy_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_reorder_rows::reorder_avx2<qv_yvyu_to_uyvy_shuffle_pattern>(pDestination, pSource);
}

void qv_convert_uyvy_to_y422_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_packed_to_planar_rows::packed_to_y422_avx2<qv_packed_422::kUYVY>(pDestination, pSource);
}

void qv_convert_yuy2_to_y422_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    qv_packed_to_planar_rows::packed_to_y422_avx2<qv_packed_422::kYUY2>(pDestination, pSource);
}

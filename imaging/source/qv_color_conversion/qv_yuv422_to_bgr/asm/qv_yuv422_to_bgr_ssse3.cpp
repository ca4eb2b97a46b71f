// The SSSE3 rows of the packed 4:2:2 (UYVY, YUY2, YVYU) and planar Y422 to BGR, BGRA and BGRX
// conversions. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_packed_to_bgr_ops.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/asm/qv_y422_to_bgr_ops.h"

void qv_convert_uyvy_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<false, 3, method::ssse3>::convert(pDestination, pSource, 0);
}

void qv_convert_uyvy_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<false, 4, method::ssse3>::convert(pDestination, pSource, alpha);
}

void qv_convert_yuy2_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 3, method::ssse3>::convert(pDestination, pSource, 0);
}

void qv_convert_yuy2_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 4, method::ssse3>::convert(pDestination, pSource, alpha);
}

void qv_convert_yvyu_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 3, method::ssse3, true>::convert(pDestination, pSource, 0);
}

void qv_convert_yvyu_to_bgra_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t alpha)
{
    using namespace qv_packed_to_bgr_rows;
    packed_row<true, 4, method::ssse3, true>::convert(pDestination, pSource, alpha);
}

void qv_convert_y422_to_bgr_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_y422_to_bgr_rows;
    convert<y422_source<method::ssse3>, 3, method::ssse3>(pDestination, pSource);
}

void qv_convert_y422_to_bgrx_8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_y422_to_bgr_rows;
    convert<y422_source<method::ssse3>, 4, method::ssse3>(pDestination, pSource);
}

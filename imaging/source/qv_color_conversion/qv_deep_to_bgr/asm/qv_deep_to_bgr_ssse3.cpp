// The SSSE3 rows of the deep-colour to BGR and BGRX conversions: P210 to
// BGR and BGRX, QV10 to BGR. One unit holds an instruction set's rows: its
// name gives them their compiler options. (QV10 to BGRX keeps a unit of its
// own.)
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

// P210 to BGR, SSSE3 row.
void qv_convert_p210_to_bgr_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<p210_source, 3, method::ssse3>(pDestination, pSource);
}

// P210 to BGRX, SSSE3 row.
void qv_convert_p210_to_bgrx_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<p210_source, 4, method::ssse3>(pDestination, pSource);
}

// QV10 to BGR, SSSE3 row.
void qv_convert_qv10_to_bgr_16u8u_sse3s_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<qv10_source, 3, method::ssse3>(pDestination, pSource);
}

// The AVX2 rows of the deep-colour to BGRX conversions: P010, S420 and
// QV10. One unit holds an instruction set's rows: its name gives them their
// compiler options. (P210 to BGRX and the P010 and S420 to BGR rows keep
// units of their own.)
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"

#include "qv_color_conversion/qv_deep_to_bgr/asm/qv_deep_to_bgr_ops.h"

// P010 to BGRX, AVX2 row.
void qv_convert_p010_to_bgrx_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert_p010<4, method::avx2>(pDestination, pSource);
}

// S420 to BGRX, AVX2 row.
void qv_convert_s420_to_bgrx_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert_s420<4, method::avx2>(pDestination, pSource);
}

// QV10 to BGRX, AVX2 row.
void qv_convert_qv10_to_bgrx_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_deep_to_bgr_rows;
    convert<qv10_source, 4, method::avx2>(pDestination, pSource);
}

// DV12 to YUY2, SSE2.
#include "qv_color_conversion/qv_from_420/qv_from_420_rows.h"

#include "qv_color_conversion/qv_from_420/asm/qv_dv12_sse2.h"

// Runs the shared SSE2 DV12 rows with output bytes ordered Y U Y V; height 0 writes nothing.
void qv_convert_dv12_to_yuy2_8u_sse2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    using namespace qv_from_420_rows;
    convert_dv12_sse2<dv12_out::yuy2>(pDestination, pSource);
}

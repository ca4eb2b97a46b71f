// Reference of adding a YVYU image behind a title.
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_reference_walk.h"

namespace qv_add_yvyu_to_title_8u_namespace {
// Scales each converted pixel by the share the title's alpha leaves free and adds it to the title
// in place, clamping every byte at 255.
void qv_add_yvyu_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware::color_conversion::yuv422_walk;
    add_packed_422_to_title<YVYUSource>(pDestination, pSource, regionAlpha);
}
}

// Reference of the UYVY to title conversion and the two rows that call it.
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_rows.h"

#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_reference_walk.h"

namespace {

// Weights each converted colour by (regionAlpha + 1) / 256 and stores regionAlpha as the alpha
// byte, in one function that both entry points below forward to.
void qv_convert_uyvy_to_title_8u_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace QuovantSoftware::color_conversion::yuv422_walk;
    // With regionAlpha 127 the factor is 128, so a colour of 200 becomes (200 * 128) >> 8 = 100;
    // at 255 colours pass unchanged.
    packed_422_to_title<UYVYSource>(pDestination, pSource, regionAlpha);
}

} // namespace

namespace qv_convert_uyvy_to_title_temporal_8u_namespace {
void qv_convert_uyvy_to_title_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                    uint32_t regionAlpha)
{
    qv_convert_uyvy_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}

namespace qv_convert_uyvy_to_title_non_temporal_8u_namespace {
void qv_convert_uyvy_to_title_non_temporal_8u_reference(const IMAGE* pDestination, const IMAGE* pSource,
                                                        uint32_t regionAlpha)
{
    // Streaming changes how bytes reach memory, not their values, so the temporal result serves
    // here too.
    qv_convert_uyvy_to_title_8u_reference(pDestination, pSource, regionAlpha);
}
}

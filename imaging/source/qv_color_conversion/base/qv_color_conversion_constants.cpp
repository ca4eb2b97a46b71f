// The coefficient getters of the portable colour-matrix kernels.
#include "qv_color_conversion/base/qv_color_conversion_constants.h"

namespace QuovantSoftware::color_conversion {

yuv_to_bgr::CONSTS yuv_to_bgr::GetConstants(const IMAGE_FORMAT& format)
{
    return Constants[constants_row(format)];
}

bgr_to_yuv::CONSTS bgr_to_yuv::GetConstants(const IMAGE_FORMAT& format)
{
    return Constants[constants_row(format)];
}

} // namespace QuovantSoftware::color_conversion

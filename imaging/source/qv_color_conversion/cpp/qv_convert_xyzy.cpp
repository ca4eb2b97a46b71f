// Kernel wrappers shared by the three packed 4:2:2 sources: their families
// read the packing order from the images' format codes.
#include "qv_color_conversion/qv_convert_packed_422.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_luma/qv_luma_families.h"
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"

namespace QuovantSoftware {

using namespace conversion;

eQvStatus qvConvertXYZYToI420_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_xyzy_to_i420_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertXYZYToY400_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_xyzy_to_y400_8u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertXYZYToY21X_8u16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_xyzy_to_y21x_8u16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertXYZYToQV10_8u16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_xyzy_to_qv10_8u16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertXYZYToV210_8u16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_xyzy_to_v210_8u16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertXYZYToXYZYGrayscale_8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_xyzy_to_xyzy_grayscale_8u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

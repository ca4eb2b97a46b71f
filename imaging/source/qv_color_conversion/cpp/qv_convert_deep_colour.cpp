// Kernel wrappers of the 10-bit and 16-bit sources: each is its size demand
// and its family.
#include "qv_color_conversion/qv_convert_deep_colour.h"

#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_deep_to_8bit/qv_deep_to_8bit_families.h"
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_families.h"
#include "qv_color_conversion/qv_qv10_to_16bit/qv_qv10_to_16bit_families.h"
#include "qv_color_conversion/qv_qv10_to_8bit/qv_qv10_to_8bit_families.h"
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_families.h"
#include "qv_color_conversion/qv_to_y21x/qv_to_y21x_families.h"

using namespace QuovantSoftware::conversion;

namespace QuovantSoftware {

// Binds each 10-bit or 16-bit conversion to one kernel through run_kernel, giving it a size demand
// and the kernel's entry as template arguments. The functions hold no pixel code and return
// whatever status run_kernel gives. The demand mostly follows the chroma: a 4:2:0 format on either
// side asks for even width and height, the others for even width alone. The conversions from 4:2:0
// to Y21X are the exception and leave the height free.
eQvStatus qvConvertS420ToBGR_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_s420_to_bgr_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS420ToBGRX_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_s420_to_bgrx_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS420ToI420_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_s420_to_i420_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS420ToYXYZ_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_s420_to_yxyz_16u8u_namespace::impl::p>(d, s);
}
// Asks for even width only, unlike the 8-bit outputs of S420: an image of 6 by 5 meets this demand
// but not that of qvConvertS420ToBGR_16u8u.
eQvStatus qvConvertS420ToY21X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_s420_to_y21x_16u_namespace::impl::p>(d, s);
}

// S422 has a chroma row for each luma row, so an odd height leaves no row without its partner.
eQvStatus qvConvertS422ToUYVY_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_s422_to_uyvy_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS422ToYUY2_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_s422_to_yuy2_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS422ToY422_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_s422_to_y422_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertS422ToY21X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_s422_to_y21x_16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertP010ToBGR_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_p010_to_bgr_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertP010ToBGRX_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_p010_to_bgrx_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertP010ToNV12_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_p010_to_nv12_16u8u_namespace::impl::p>(d, s);
}
// The P010 table lists this function for both UYVY and YUY2. No byte order is passed here, so the
// kernel has only the two images to tell them apart by.
eQvStatus qvConvertP010ToYXYZ_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_p010_to_yxyz_16u8u_namespace::impl::p>(d, s);
}
// Serves P010 and P016 sources with Y210 and Y216 destinations, four pairings in all; a change to
// the demand touches each of them.
eQvStatus qvConvertP01XToY21X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_p01x_to_y21x_16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertP210ToBGR_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_p210_to_bgr_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertP210ToBGRX_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_p210_to_bgrx_16u8u_namespace::impl::p>(d, s);
}
// The height must be even too, because NV12 stores one chroma row for two luma rows; the other
// P210 conversions keep a row of chroma or colour for each line.
eQvStatus qvConvertP210ToNV12_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_p210_to_nv12_16u8u_namespace::impl::p>(d, s);
}
// Shared by UYVY and YUY2 in the P210 table, so the order has to come from the destination image.
eQvStatus qvConvertP210ToXYZY_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_p210_to_xyzy_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertP21XToY21X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_p21x_to_y21x_16u_namespace::impl::p>(d, s);
}

eQvStatus qvConvertQV10ToBGR_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_bgr_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertQV10ToBGRX_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_bgrx_16u8u_namespace::impl::p>(d, s);
}
// NV12 halves the chroma rows, hence the even height that the BGR outputs of QV10 do not need.
eQvStatus qvConvertQV10ToNV12_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_qv10_to_nv12_16u8u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertQV10ToXYZY_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_xyzy_16u8u_namespace::impl::p>(d, s);
}
// The even width stays demanded although the destination has no chroma.
eQvStatus qvConvertQV10ToY400_16u8u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_y400_16u8u_namespace::impl::p>(d, s);
}
// Same reason as for NV12: the 4:2:0 destination pairs up rows. The P21X version below keeps all
// chroma rows and leaves the height free.
eQvStatus qvConvertQV10ToP01X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width_and_height, qv_convert_qv10_to_p01x_16u_namespace::impl::p>(d, s);
}
eQvStatus qvConvertQV10ToP21X_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_p21x_16u_namespace::impl::p>(d, s);
}
// V210 packs six pixels to a group, but the demand is only an even width: a width of 8 meets it
// and ends in a partly filled group.
eQvStatus qvConvertQV10ToV210_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_qv10_to_v210_16u_namespace::impl::p>(d, s);
}

// The one function here that writes QV10.
eQvStatus qvConvertY21xToQV10_16u(const IMAGE* d, const IMAGE* s)
{
    return run_kernel<even_width, qv_convert_y21x_to_qv10_16u_namespace::impl::p>(d, s);
}

} // namespace QuovantSoftware

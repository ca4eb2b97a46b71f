// The two table actions of the packed 4:2:2 sources that depend on the
// destination's colour space: a reorder, or a copy, unless the destination
// is GRAYSCALE, which takes the grey kernel instead.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_conversion_forms.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_color_conversion/qv_convert_packed_422.h"

namespace QuovantSoftware::conversion {

// Supplies table actions and kernel wrappers for the packed 4:2:2 sources. The actions read the
// destination's colour space at run time, which a table keyed by format cannot express, and send
// GRAYSCALE to one shared grey kernel; otherwise they reorder or copy. The macro writes six
// wrappers for one source, each naming a kernel family and the size condition for run_kernel: even
// width for the BGR forms, blocks_of_16 for Y16 and Y16X, even width and height for NV12. BGRX and
// BGRA share a family and differ in the alpha passed. The closing static_assert takes the
// semicolon written after the macro.
template <auto& Family>
eQvStatus reorder_or_grey(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The format code cannot tell the two cases apart: a YVYU destination marked GRAYSCALE arrives
    // through the same table row as a coloured one. The grey route returns before run_kernel, so
    // even_width is not applied here.
    if (pDestination->format.colorSpace == GRAYSCALE)
        return qvConvertXYZYToXYZYGrayscale_8u(pDestination, pSource);
    // Width 6 is three groups of four bytes, while width 7 would end in half a group, hence
    // even_width. Family is a reference parameter, so the template argument names the family's p
    // itself and not a value copied from it.
    return run_kernel<even_width, Family>(pDestination, pSource);
}

// The same packing into itself: a plane copy, or grey.
inline eQvStatus copy_or_grey(const IMAGE* pDestination, const IMAGE* pSource)
{
    // The same test is needed for equal packings, because a plain copy would carry the source's
    // chroma into an image marked GRAYSCALE.
    if (pDestination->format.colorSpace == GRAYSCALE)
        return qvConvertXYZYToXYZYGrayscale_8u(pDestination, pSource);
    // The copy has refusals of its own: a missing plane is a bad format, and a pitch shorter than
    // its row a bad size.
    return qvCopyImage_8u(pDestination, pSource);
}

} // namespace QuovantSoftware::conversion

// The wrappers every packed 4:2:2 source has, for the source Name (UYVY,
// YUY2, YVYU) whose families are spelt name: BGR, BGRX (alpha 255), BGRA,
// Y16, Y16X and NV12. Used inside namespace QuovantSoftware.
#define QV_PACKED_422_SOURCE_WRAPPERS(Name, name)                                                                      \
    eQvStatus qvConvert##Name##ToBGR_8u(const IMAGE* d, const IMAGE* s)                                                \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::even_width, qv_convert_##name##_to_bgr_8u_namespace::impl::p>(d, s); \
    }                                                                                                                  \
    eQvStatus qvConvert##Name##ToBGRX_8u(const IMAGE* d, const IMAGE* s)                                               \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::even_width, qv_convert_##name##_to_bgra_8u_namespace::impl::p>(      \
            d, s, 255u);                                                                                               \
    }                                                                                                                  \
    eQvStatus qvConvert##Name##ToBGRA_8u(const IMAGE* d, const IMAGE* s, uint32_t alpha)                               \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::even_width, qv_convert_##name##_to_bgra_8u_namespace::impl::p>(      \
            d, s, alpha);                                                                                              \
    }                                                                                                                  \
    eQvStatus qvConvert##Name##ToY16_8u(const IMAGE* d, const IMAGE* s)                                                \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::blocks_of_16,                                                        \
                                      qv_convert_##name##_to_y16_8u_namespace::impl::p>(d, s);                         \
    }                                                                                                                  \
    eQvStatus qvConvert##Name##ToY16X_8u(const IMAGE* d, const IMAGE* s)                                               \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::blocks_of_16,                                                        \
                                      qv_convert_##name##_to_y16x_8u_namespace::impl::p>(d, s);                        \
    }                                                                                                                  \
    eQvStatus qvConvert##Name##ToNV12_8u(const IMAGE* d, const IMAGE* s)                                               \
    {                                                                                                                  \
        return conversion::run_kernel<conversion::even_width_and_height,                                               \
                                      qv_convert_##name##_to_nv12_8u_namespace::impl::p>(d, s);                        \
    }                                                                                                                  \
    static_assert(true)

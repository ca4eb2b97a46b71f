// S420 to BGR: samples low in 16-bit words at the source's
// declared depths, U and V in planes of their own, one chroma row for two
// luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/c/qv_deep_to_bgr_paired_rows.h"

namespace {

using namespace QuovantSoftware::color_conversion;
using namespace QuovantSoftware::color_conversion::deep_walk::paired;

// One luma row with chroma row k.
void qv_convert_s420_to_bgr_even_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU,
                                                const uint16_t* pV, qvSize size, const yuv_to_bgr::Converter& c)
{
    s420_even<3>(pDst, pY, pU, pV, size, c);
}

// One luma row between chroma row k and the rows one stride below.
void qv_convert_s420_to_bgr_odd_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pU,
                                               ptrdiff_t srcStrideU, const uint16_t* pV, ptrdiff_t srcStrideV,
                                               qvSize size, const yuv_to_bgr::Converter& c)
{
    s420_odd<3>(pDst, pY, pU, srcStrideU, pV, srcStrideV, size, c);
}

} // namespace

void qv_convert_s420_to_bgr_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    s420_walk(pDestination, pSource, &qv_convert_s420_to_bgr_even_16u8u_reference,
              &qv_convert_s420_to_bgr_odd_16u8u_reference);
}

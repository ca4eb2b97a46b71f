// P010 to BGR: whole 16-bit words, one interleaved chroma row
// for two luma rows, blended vertically on the second.
#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_rows.h"
#include "qv_color_conversion/qv_deep_to_bgr/c/qv_deep_to_bgr_paired_rows.h"

namespace {

using namespace QuovantSoftware::color_conversion;
using namespace QuovantSoftware::color_conversion::deep_walk::paired;

// One luma row with chroma row k.
void qv_convert_p010_to_bgr_even_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC, qvSize size,
                                                const yuv_to_bgr::Converter& c)
{
    p010_even<3>(pDst, pY, pC, size, c);
}

// One luma row between chroma row k and the row one stride below.
void qv_convert_p010_to_bgr_odd_16u8u_reference(uint8_t* pDst, const uint16_t* pY, const uint16_t* pC,
                                               ptrdiff_t srcStrideC, qvSize size, const yuv_to_bgr::Converter& c)
{
    p010_odd<3>(pDst, pY, pC, srcStrideC, size, c);
}

} // namespace

void qv_convert_p010_to_bgr_16u8u_reference(const IMAGE* pDestination, const IMAGE* pSource)
{
    p010_walk(pDestination, pSource, &qv_convert_p010_to_bgr_even_16u8u_reference,
              &qv_convert_p010_to_bgr_odd_16u8u_reference);
}

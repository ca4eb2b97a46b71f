// The gamma converter of the conversion component: a copy between two
// buffers of one format, or Y16A to BGRA through a gamma table.
#pragma once

#include <cstdint>

#include "CYUVConverterGamma.h"
#include "qv/status.h"

namespace qvcvi {

class CImageConverter {
public:
    // 0; E_INVALIDARG for a gamma that is not finite or not above 0, which
    // leaves the table as it was.
    HRESULT SetGamma(double gamma);

    // The format codes are FourCCs or format ids (FourccToFormatId).
    // Equal ids: the single-plane buffers are copied by qvCopyImage, E_FAIL
    // when it fails. Destination BGRA (id 8) from source Y16A (id 2): the
    // gamma conversion, bottom-up as CYUVConverter writes it, over
    // width / 16 whole blocks per row; E_FAIL when it throws. Any other pair,
    // a null buffer or a negative width or height: E_INVALIDARG before
    // anything is touched. 0 on success.
    HRESULT ConvertImageGamma(uint8_t* dst, uint8_t* src, int32_t width, int32_t height, int32_t dstPitch,
                              int32_t srcPitch, int32_t dstFormat, int32_t srcFormat);

    const CYUVConverterGamma& Converter() const { return m_Converter; }

private:
    CYUVConverterGamma m_Converter;
};

}  // namespace qvcvi

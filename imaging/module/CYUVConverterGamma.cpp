// The gamma table and the gamma-corrected Y16A conversion.
#include "CYUVConverterGamma.h"

#include <cmath>
#include <cstddef>

namespace qvcvi {

namespace {

uint8_t GammaEntry(int i, double gamma)
{
    const double value = std::pow(i / 255.0, gamma) * 255.0 + 0.5;
    if (!(value >= 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

CYUVConverterGamma::CYUVConverterGamma() : m_ConvertY16AToBGRA(&ConvertY16AToBGRAGamma)
{
    for (int i = 0; i < 256; ++i)
        m_bGammaArray[i] = static_cast<uint8_t>(i / 255.0 * 255.0 + 0.5);
}

bool CYUVConverterGamma::SetGamma(double gamma)
{
    if (!std::isfinite(gamma) || !(gamma > 0.0))
        return false;
    for (int i = 0; i < 256; ++i)
        m_bGammaArray[i] = GammaEntry(i, gamma);
    return true;
}

void CYUVConverterGamma::ConvertY16AToBGRA(void* dst, void* src, uint32_t width, uint32_t height, int32_t dstPitch,
                                           int32_t srcPitch)
{
    m_ConvertY16AToBGRA(m_bGammaArray.data(), dst, src, width, height, dstPitch, srcPitch);
}

void CYUVConverterGamma::ConvertY16AToBGRAGamma(const uint8_t* table, void* dst, void* src, uint32_t width,
                                                uint32_t height, int32_t dstPitch, int32_t srcPitch)
{
    CYUVConverterImpl::ConvertYUVCombToBGRA(dst, 16, 32, 48, src, width, height, dstPitch, srcPitch);
    const uint32_t pixels = width / 16 * 16;
    for (uint32_t row = 0; row < height; ++row) {
        uint8_t* d = static_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(row) * dstPitch;
        for (uint32_t x = 0; x < pixels; ++x, d += 4) {
            d[0] = table[d[0]];
            d[1] = table[d[1]];
            d[2] = table[d[2]];
        }
    }
}

}  // namespace qvcvi

// The gamma converter of the conversion component.
#include "CImageConverter.h"

#include "ImageRecords.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_services/qv_color_conversion.h"

namespace qvcvi {

namespace {

constexpr uint32_t kFormatIdY16A = 2;
constexpr uint32_t kFormatIdBGRA = 8;

// Fills in plane 0 only, so it suits formats that keep all their data in one plane. The record
// points at the caller's buffer.
IMAGE SinglePlane(uint32_t id, uint8_t* data, int32_t width, int32_t height, int32_t pitch)
{
    IMAGE image = ImageRecordOfId(id, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    return image;
}

}  // namespace

HRESULT CImageConverter::SetGamma(double gamma)
{
    return m_Converter.SetGamma(gamma) ? S_OK : E_INVALIDARG;
}

HRESULT CImageConverter::ConvertImageGamma(uint8_t* dst, uint8_t* src, int32_t width, int32_t height,
                                           int32_t dstPitch, int32_t srcPitch, int32_t dstFormat, int32_t srcFormat)
{
    // Both codes are reduced to ids first, so a FourCC and the plain id of one format compare as
    // equal.
    const uint32_t dstId = FourccToFormatId(static_cast<uint32_t>(dstFormat));
    const uint32_t srcId = FourccToFormatId(static_cast<uint32_t>(srcFormat));
    const bool copy = dstId == srcId;
    const bool gamma = dstId == kFormatIdBGRA && srcId == kFormatIdY16A;
    // Negative sizes must be stopped here, because the casts to uint32_t below would turn them
    // into huge counts. Zero is let through.
    if ((!copy && !gamma) || !dst || !src || width < 0 || height < 0)
        return E_INVALIDARG;

    // Equal formats never reach the gamma table, not even BGRA to BGRA.
    if (copy) {
        IMAGE source = SinglePlane(srcId, src, width, height, srcPitch);
        IMAGE destination = SinglePlane(dstId, dst, width, height, dstPitch);
        return qvCopyImage(&destination, &source) == QV_STATUS_OK ? S_OK : E_FAIL;
    }
    // An exception becomes E_FAIL; rows written before it stay in dst.
    try {
        m_Converter.ConvertY16AToBGRA(dst, src, static_cast<uint32_t>(width), static_cast<uint32_t>(height), dstPitch,
                                      srcPitch);
    } catch (...) {
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace qvcvi

// The conversion component.
#include "CConvertImage.h"

#include "ImageRecords.h"
#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_services/qv_color_conversion.h"

namespace qvcvi {

namespace {

// The one format id of Y16 board blocks.
constexpr uint32_t kY16FormatId = 1;

// Never read: nothing is converted at size zero.
uint8_t* const kPlaceholder = reinterpret_cast<uint8_t*>(uintptr_t{1});

IMAGE Y422(uint32_t width, uint32_t height, uint8_t* y, uint8_t* u, uint8_t* v, int32_t pitchY, int32_t pitchU,
           int32_t pitchV)
{
    IMAGE image = ImageRecord(QV_FORMAT_Y422, DEFAULT, width, height);
    image.pvPlane[0] = y;
    image.pvPlane[1] = u;
    image.pvPlane[2] = v;
    image.planeStride[0] = pitchY;
    image.planeStride[1] = pitchU;
    image.planeStride[2] = pitchV;
    return image;
}

HRESULT Converted(eQvStatus status)
{
    return status == QV_STATUS_OK ? S_OK : E_FAIL;
}

template <class F>
HRESULT Guarded(F&& f)
{
    try {
        return f();
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace

HRESULT CreateConvertImageFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CConvertImage>::CreateClassFactory(iid, out);
}

HRESULT CConvertImage::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IConvertImage, IColorConversion, IConvertImageYUVPlanar, IConvertImageGamma,
                             IConvertImageToYUV420Planar, IConvertImageToYUV420Planar_Old>(iid, out);
}

HRESULT CConvertImage::ConvertImage(uint8_t* dst, uint8_t* src, int32_t width, int32_t height, int32_t dstPitch,
                                    int32_t srcPitch, int32_t dstFormat, int32_t srcFormat)
{
    // A negative size would become a huge one.
    if (width < 0 || height < 0)
        return E_INVALIDARG;
    uint8_t* dstPlanes[4] = {dst, nullptr, nullptr, nullptr};
    const int32_t dstPitches[4] = {dstPitch, 0, 0, 0};
    const uint8_t* srcPlanes[4] = {src, nullptr, nullptr, nullptr};
    const int32_t srcPitches[4] = {srcPitch, 0, 0, 0};
    IColorConversion* self = this;
    return self->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, static_cast<uint32_t>(width),
                              static_cast<uint32_t>(height), static_cast<uint32_t>(dstFormat),
                              static_cast<uint32_t>(srcFormat));
}

HRESULT CConvertImage::ConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                                    const int32_t* srcPitches, uint32_t width, uint32_t height, uint32_t dstFormat,
                                    uint32_t srcFormat)
{
    if (!dstPlanes || !dstPitches || !srcPlanes || !srcPitches)
        return E_POINTER;
    const uint32_t srcId = FourccToFormatId(srcFormat);
    const uint32_t dstId = FourccToFormatId(dstFormat);

    IMAGE source = {};
    source.format = QuovantSoftware::GetFormat(srcId);
    source.format.dimension = {width, height};
    IMAGE destination = {};
    destination.format = QuovantSoftware::GetFormat(dstId);
    destination.format.dimension = {width, height};
    for (unsigned plane = 0; plane < NUMBER_OF_PLANES; ++plane) {
        source.pvPlane[plane] = const_cast<uint8_t*>(srcPlanes[plane]);
        source.planeStride[plane] = srcPitches[plane];
        destination.pvPlane[plane] = dstPlanes[plane];
        destination.planeStride[plane] = dstPitches[plane];
    }
    QuovantSoftware::CorrectImage(source, srcId);
    QuovantSoftware::CorrectImage(destination, dstId);

    if (source.format.colorFormat == QV_FORMAT_NONE || destination.format.colorFormat == QV_FORMAT_NONE)
        return E_INVALIDARG;
    return Converted(qvConvertImage(&destination, &source));
}

HRESULT CConvertImage::GetFormatId(uint32_t* formatId, uint32_t fourcc)
{
    if (!formatId)
        return E_POINTER;
    const uint32_t id = FourccToFormatId(fourcc);
    eColorSpace space;
    if (QuovantSoftware::qvGetFormat(space, id) == QV_FORMAT_NONE)
        return E_INVALIDARG;
    *formatId = id;
    return S_OK;
}

HRESULT CConvertImage::CheckConversion(uint32_t dstFormat, uint32_t srcFormat)
{
    uint8_t* dstPlanes[4] = {kPlaceholder, nullptr, nullptr, nullptr};
    const uint8_t* srcPlanes[4] = {kPlaceholder, nullptr, nullptr, nullptr};
    const int32_t pitches[4] = {0, 0, 0, 0};
    IColorConversion* self = this;
    return self->ConvertImage(dstPlanes, pitches, srcPlanes, pitches, 0, 0, dstFormat, srcFormat);
}

HRESULT CConvertImage::ConvertYUVPlanarToImage(uint8_t* dst, uint8_t* srcY, uint8_t* srcU, uint8_t* srcV,
                                               uint32_t width, uint32_t height, int32_t dstPitch, int32_t srcPitchY,
                                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstFormatId)
{
    IMAGE source = Y422(width, height, srcY, srcU, srcV, srcPitchY, srcPitchU, srcPitchV);
    IMAGE destination = ImageRecordOfId(static_cast<uint32_t>(dstFormatId), width, height);
    destination.pvPlane[0] = dst;
    destination.planeStride[0] = dstPitch;
    if (destination.format.colorFormat == QV_FORMAT_NONE)
        return E_FAIL;
    return Converted(qvConvertImage(&destination, &source));
}

HRESULT CConvertImage::ConvertImageToYUVPlanar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src,
                                               uint32_t width, uint32_t height, int32_t dstPitchY, int32_t dstPitchU,
                                               int32_t dstPitchV, int32_t srcPitch, int32_t srcFormatId)
{
    IMAGE destination = Y422(width, height, dstY, dstU, dstV, dstPitchY, dstPitchU, dstPitchV);
    IMAGE source = ImageRecordOfId(static_cast<uint32_t>(srcFormatId), width, height);
    source.pvPlane[0] = src;
    source.planeStride[0] = srcPitch;
    if (source.format.colorFormat == QV_FORMAT_NONE)
        return E_FAIL;
    return Converted(qvConvertImage(&destination, &source));
}

HRESULT CConvertImage::ConvertImageGamma(uint8_t* dst, uint8_t* src, uint32_t width, uint32_t height,
                                         int32_t dstPitch, int32_t srcPitch, int32_t dstFormat, int32_t srcFormat)
{
    return Guarded([&] {
        return m_Converter.ConvertImageGamma(dst, src, static_cast<int32_t>(width & ~15u),
                                             static_cast<int32_t>(height), dstPitch, srcPitch, dstFormat, srcFormat);
    });
}

HRESULT CConvertImage::SetGammaPal()
{
    return Guarded([&] { return m_Converter.SetGamma(2.8); });
}

HRESULT CConvertImage::SetGammaNtsc()
{
    return Guarded([&] { return m_Converter.SetGamma(2.2); });
}

HRESULT CConvertImage::SetGamma(double gamma)
{
    return Guarded([&] { return m_Converter.SetGamma(gamma); });
}

HRESULT CConvertImage::ConvertImageToYUV420Planar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src,
                                                  uint32_t width, uint32_t height, int32_t dstPitchY,
                                                  int32_t dstPitchU, int32_t dstPitchV, int32_t srcPitch,
                                                  int32_t srcFormat)
{
    if (FourccToFormatId(static_cast<uint32_t>(srcFormat)) != kY16FormatId)
        return E_INVALIDARG;
    IMAGE source = ImageRecordOfId(kY16FormatId, width, height);
    source.pvPlane[0] = src;
    source.planeStride[0] = srcPitch;
    IMAGE destination = {};
    destination.format.colorFormat = QV_FORMAT_I420;
    destination.format.colorSpace = DEFAULT;
    destination.format.dimension = {width, height};
    destination.pvPlane[0] = dstY;
    destination.pvPlane[1] = dstU;
    destination.pvPlane[2] = dstV;
    destination.planeStride[0] = dstPitchY;
    destination.planeStride[1] = dstPitchU;
    destination.planeStride[2] = dstPitchV;
    return Converted(qvConvertY16Image(&destination, &source));
}

HRESULT CConvertImage::ConvertImageToYUV420Planar2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* srcField1,
                                                   uint8_t* srcField2, uint32_t width, uint32_t height,
                                                   int32_t dstPitchY, int32_t dstPitchU, int32_t dstPitchV,
                                                   int32_t srcPitch, int32_t srcFormat)
{
    if (FourccToFormatId(static_cast<uint32_t>(srcFormat)) != kY16FormatId)
        return E_INVALIDARG;
    const uint32_t fieldHeight = height >> 1;
    IMAGE source = ImageRecordOfId(kY16FormatId, width, fieldHeight);
    source.pvPlane[0] = srcField1;
    source.planeStride[0] = srcPitch;
    // Every plane steps over the other field's rows; doubled in 64 bits so
    // that a large pitch cannot overflow.
    IMAGE destination = {};
    destination.format.colorFormat = QV_FORMAT_I420;
    destination.format.colorSpace = DEFAULT;
    destination.format.dimension = {width, fieldHeight};
    uint8_t* const planes[3] = {dstY, dstU, dstV};
    const int32_t pitches[3] = {dstPitchY, dstPitchU, dstPitchV};
    for (int plane = 0; plane < 3; ++plane) {
        destination.pvPlane[plane] = planes[plane];
        destination.planeStride[plane] = 2 * static_cast<ptrdiff_t>(pitches[plane]);
    }
    if (qvConvertY16Image(&destination, &source) != QV_STATUS_OK)
        return E_FAIL;

    source.pvPlane[0] = srcField2;
    for (int plane = 0; plane < 3; ++plane)
        destination.pvPlane[plane] = planes[plane] ? planes[plane] + pitches[plane] : nullptr;
    return Converted(qvConvertY16Image(&destination, &source));
}

}  // namespace qvcvi

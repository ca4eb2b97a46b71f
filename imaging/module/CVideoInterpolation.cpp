// The field interpolation component.
#include "CVideoInterpolation.h"

#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_services/qv_video_processing.h"

namespace qvcvi {

namespace {

// Describes the buffer as one grey plane. The record is zeroed first, so the planes and strides
// not set here stay null and zero.
IMAGE GreyBuffer(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height)
{
    IMAGE image = {};
    image.format.colorFormat = QV_FORMAT_Y400;
    image.format.dimension = {width, height};
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    return image;
}

}  // namespace

HRESULT CreateVideoInterpolationFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CVideoInterpolation>::CreateClassFactory(iid, out);
}

HRESULT CVideoInterpolation::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IVideoInterpolation, IVideoInterpolation2>(iid, out);
}

HRESULT CVideoInterpolation::InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine,
                                                 uint32_t lines, int32_t pitch, int32_t weight)
{
    // The interpolator returns nothing, so the answer is S_OK whatever the arguments, also when
    // zero lines or bytes leave the destination untouched.
    m_Interpolator.InterpolateTopField(dst, own, other, bytesPerLine, lines, pitch, weight);
    return S_OK;
}

HRESULT CVideoInterpolation::InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other,
                                                    uint32_t bytesPerLine, uint32_t lines, int32_t pitch,
                                                    int32_t weight)
{
    m_Interpolator.InterpolateBottomField(dst, own, other, bytesPerLine, lines, pitch, weight);
    return S_OK;
}

HRESULT CVideoInterpolation::CombineBuffersAlpha(uint8_t* dst, uint8_t* fg, uint8_t* bg, int32_t pitch,
                                                 uint32_t width, uint32_t height, uint32_t alpha)
{
    // One pitch, width and height describe all three buffers, so the caller must lay them out
    // alike.
    IMAGE destination = GreyBuffer(dst, pitch, width, height);
    IMAGE foreground = GreyBuffer(fg, pitch, width, height);
    IMAGE background = GreyBuffer(bg, pitch, width, height);
    // Alpha is handed on as given, with no clamping here, unlike the interpolation weight, which
    // the kernels limit. Any status other than QV_STATUS_OK becomes E_FAIL.
    return qvCombineImagesAlpha(&destination, &foreground, &background, alpha) == QV_STATUS_OK ? S_OK : E_FAIL;
}

}  // namespace qvcvi

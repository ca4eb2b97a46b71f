// The conversion component: caller buffers described as images and handed
// to the library's conversion.
#pragma once

#include "CImageConverter.h"
#include "qv/QVComObject.h"
#include "qvcvi/IConvertImage.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// Keeps no image state and takes no lock: any number of threads may convert
// through one object. The gamma table is the object's own.
class CConvertImage : public qv::QVComObjectRoot<CConvertImage, &CLINFO_ConvertImage>,
                      public IConvertImage,
                      public IColorConversion,
                      public IConvertImageYUVPlanar,
                      public IConvertImageGamma,
                      public IConvertImageToYUV420Planar,
                      public IConvertImageToYUV420Planar_Old {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT ConvertImage(uint8_t* dst, uint8_t* src, int32_t width, int32_t height, int32_t dstPitch,
                         int32_t srcPitch, int32_t dstFormat, int32_t srcFormat) override;
    HRESULT ConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                         const int32_t* srcPitches, uint32_t width, uint32_t height, uint32_t dstFormat,
                         uint32_t srcFormat) override;
    HRESULT GetFormatId(uint32_t* formatId, uint32_t fourcc) override;
    HRESULT CheckConversion(uint32_t dstFormat, uint32_t srcFormat) override;
    HRESULT ConvertImageToYUVPlanar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src, uint32_t width,
                                    uint32_t height, int32_t dstPitchY, int32_t dstPitchU, int32_t dstPitchV,
                                    int32_t srcPitch, int32_t srcFormatId) override;
    HRESULT ConvertYUVPlanarToImage(uint8_t* dst, uint8_t* srcY, uint8_t* srcU, uint8_t* srcV, uint32_t width,
                                    uint32_t height, int32_t dstPitch, int32_t srcPitchY, int32_t srcPitchU,
                                    int32_t srcPitchV, int32_t dstFormatId) override;
    HRESULT ConvertImageGamma(uint8_t* dst, uint8_t* src, uint32_t width, uint32_t height, int32_t dstPitch,
                              int32_t srcPitch, int32_t dstFormat, int32_t srcFormat) override;
    HRESULT SetGammaPal() override;
    HRESULT SetGammaNtsc() override;
    HRESULT SetGamma(double gamma) override;
    HRESULT ConvertImageToYUV420Planar(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* src, uint32_t width,
                                       uint32_t height, int32_t dstPitchY, int32_t dstPitchU, int32_t dstPitchV,
                                       int32_t srcPitch, int32_t srcFormat) override;
    HRESULT ConvertImageToYUV420Planar2(uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, uint8_t* srcField1,
                                        uint8_t* srcField2, uint32_t width, uint32_t height, int32_t dstPitchY,
                                        int32_t dstPitchU, int32_t dstPitchV, int32_t srcPitch,
                                        int32_t srcFormat) override;

private:
    CImageConverter m_Converter;
};

}  // namespace qvcvi

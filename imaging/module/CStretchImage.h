// The stretch component: the image resize, with an image converter for what
// the resize cannot do alone.
#pragma once

#include <memory>

#include "qv/QVComObject.h"
#include "qv_services/qv_color_conversion.h"
#include "qvcvi/IStretchImage.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// Its converter pools temporary buffers without a lock: one thread at a
// time per object.
class CStretchImage : public qv::QVComObjectRoot<CStretchImage, &CLINFO_StretchImage>,
                      public IStretchImage,
                      public IResizeImage {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;
    // Makes the converter: E_OUTOFMEMORY without one, E_FAIL when it cannot
    // take the library's conversion.
    HRESULT FinalConstruct();

    HRESULT StretchImage(uint8_t* dst, uint8_t* src, uint32_t dstWidth, uint32_t dstHeight, uint32_t srcWidth,
                         uint32_t srcHeight, int32_t dstPitch, int32_t srcPitch, int32_t format) override;
    HRESULT ResizeImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                        const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight, uint32_t srcWidth,
                        uint32_t srcHeight, uint32_t format) override;
    HRESULT ResizeConvertImage(uint8_t** dstPlanes, const int32_t* dstPitches, const uint8_t** srcPlanes,
                               const int32_t* srcPitches, uint32_t dstWidth, uint32_t dstHeight, uint32_t srcWidth,
                               uint32_t srcHeight, uint32_t dstFormat, uint32_t srcFormat) override;

private:
    std::shared_ptr<QuovantSoftware::IImageConverter> m_pConverter;
};

}  // namespace qvcvi

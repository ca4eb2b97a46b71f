// The field interpolation component.
#pragma once

#include "CVideoInterpolator.h"
#include "qv/QVComObject.h"
#include "qvcvi/IVideoInterpolation.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// Keeps no state and takes no lock: one object may serve any number of
// callers whose buffers do not overlap.
class CVideoInterpolation : public qv::QVComObjectRoot<CVideoInterpolation, &CLINFO_VideoInterpolation>,
                            public IVideoInterpolation,
                            public IVideoInterpolation2 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT InterpolateTopField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine, uint32_t lines,
                                int32_t pitch, int32_t weight) override;
    HRESULT InterpolateBottomField(uint8_t* dst, uint8_t* own, uint8_t* other, uint32_t bytesPerLine, uint32_t lines,
                                   int32_t pitch, int32_t weight) override;
    HRESULT CombineBuffersAlpha(uint8_t* dst, uint8_t* fg, uint8_t* bg, int32_t pitch, uint32_t width, uint32_t height,
                                uint32_t alpha) override;

private:
    CVideoInterpolator m_Interpolator;
};

}  // namespace qvcvi

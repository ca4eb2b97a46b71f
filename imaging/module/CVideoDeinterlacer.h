// The deinterlacer component: the face of the library's deinterlacing filter.
#pragma once

#include <memory>

#include "qv/QVComObject.h"
#include "qv_services/qv_video_processing.h"
#include "qvcvi/IVideoDeinterlacer.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// Owns one filter, made afresh by every Initialize. No operation takes the
// object's lock: calls on one object must not overlap.
class CVideoDeinterlacer : public qv::QVComObjectRoot<CVideoDeinterlacer, &CLINFO_VideoDeinterlacer>,
                           public IVideoDeinterlacer,
                           public IVideoDeinterlacer2 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT Initialize(uint32_t mode) override;
    HRESULT SetSourceFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                           uint32_t picStructure) override;
    HRESULT GetFrame(uint8_t* data, int32_t pitch, uint32_t width, uint32_t height, int32_t formatCode,
                     uint32_t fieldPosition) override;
    HRESULT SetSourceFields(uint8_t* firstField, uint8_t* secondField, int32_t pitch, uint32_t width,
                            uint32_t height, int32_t formatCode, uint32_t picStructure) override;

private:
    std::shared_ptr<QuovantSoftware::IVideoDeinterlacer> m_Filter;
};

}  // namespace qvcvi

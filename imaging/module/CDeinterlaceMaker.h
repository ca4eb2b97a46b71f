// The field restore component: full BGRA frames from one Y16 or Y16A field.
#pragma once

#include "CDeinterlacer.h"
#include "qv/QVComObject.h"
#include "qvcvi/IDeinterlaceMaker.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// Keeps no state between calls: its operations may run at the same time on
// disjoint buffers. No operation takes the object's lock.
class CDeinterlaceMaker : public qv::QVComObjectRoot<CDeinterlaceMaker, &CLINFO_DeinterlaceMaker>,
                          public IDeinterlaceMaker {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT RestoreUpperField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                              uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                              uint32_t upperThreshold) override;
    HRESULT RestoreLowerField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                              uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                              uint32_t upperThreshold) override;
    HRESULT RestoreUpperFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                   uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                   uint32_t upperThreshold) override;
    HRESULT RestoreLowerFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width,
                                   uint32_t height, int32_t dstPitch, int32_t fieldPitch, uint32_t lowerThreshold,
                                   uint32_t upperThreshold) override;

private:
    CDeinterlacer m_Deinterlacer;
};

}  // namespace qvcvi

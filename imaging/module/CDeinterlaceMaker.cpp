// The field restore component.
#include "CDeinterlaceMaker.h"

#include <climits>
#include <cstdio>

#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"

namespace qvcvi {

namespace {

using restore_t = void (CDeinterlacer::*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint32_t, uint32_t, int32_t, int32_t,
                                         uint32_t, uint32_t);

// The frame has 2 x height rows and rows of 64 x ceil(width / 16) bytes;
// every offset stays within what the caller described.
bool Acceptable(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width, uint32_t height,
                int32_t dstPitch, int32_t fieldPitch)
{
    // The width limit keeps width + 15 from wrapping when it is rounded up to blocks. The dstPitch
    // limit exists because the field's own lines are written two rows apart, so 2 x dstPitch must
    // still fit in int32_t. The thresholds are not tested here: the weight calculation accepts
    // them in either order.
    return dst && ref1 && ref2 && src && width > 0 && width <= UINT32_MAX - 15 && height > 0 && dstPitch > 0 &&
           dstPitch <= INT32_MAX / 2 && fieldPitch > 0;
}

// Written unchanged to the standard error stream, no line end added.
void QVOutputDebugString(const char* text)
{
    std::fputs(text, stderr);
}

// The four public operations differ only in the member pointer and the text they pass, so argument
// checks and the mapping of exceptions to result codes live here once.
HRESULT Run(CDeinterlacer& deinterlacer, restore_t restore, const char* failureText, uint8_t* dst, uint8_t* ref1,
            uint8_t* ref2, uint8_t* src, uint32_t width, uint32_t height, int32_t dstPitch, int32_t fieldPitch,
            uint32_t lower, uint32_t upper)
{
    // Tested before the restorer runs, so a rejected call leaves dst as it was.
    if (!Acceptable(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch))
        return E_INVALIDARG;
    // No exception passes beyond this point to the caller of an HRESULT method. After a failure
    // part of the frame may already be written, since nothing is rolled back.
    try {
        (deinterlacer.*restore)(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower, upper);
    } catch (...) {
        // A null text means the failure is reported by the result code alone.
        if (failureText)
            QVOutputDebugString(failureText);
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace

HRESULT CreateDeinterlaceMakerFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CDeinterlaceMaker>::CreateClassFactory(iid, out);
}

HRESULT CDeinterlaceMaker::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IDeinterlaceMaker>(iid, out);
}

HRESULT CDeinterlaceMaker::RestoreUpperField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src,
                                             uint32_t width, uint32_t height, int32_t dstPitch, int32_t fieldPitch,
                                             uint32_t lower, uint32_t upper)
{
    // The upper and lower operations without alpha pass no failure text; the two alpha ones each
    // pass their own.
    return Run(m_Deinterlacer, &CDeinterlacer::RestoreUpperField, nullptr, dst, ref1, ref2, src, width, height,
               dstPitch, fieldPitch, lower, upper);
}

HRESULT CDeinterlaceMaker::RestoreLowerField(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src,
                                             uint32_t width, uint32_t height, int32_t dstPitch, int32_t fieldPitch,
                                             uint32_t lower, uint32_t upper)
{
    return Run(m_Deinterlacer, &CDeinterlacer::RestoreLowerField, nullptr, dst, ref1, ref2, src, width, height,
               dstPitch, fieldPitch, lower, upper);
}

HRESULT CDeinterlaceMaker::RestoreUpperFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src,
                                                  uint32_t width, uint32_t height, int32_t dstPitch,
                                                  int32_t fieldPitch, uint32_t lower, uint32_t upper)
{
    // The alpha variants read 48-byte Y16A blocks, so fieldPitch has to cover those and not the
    // 32-byte blocks of Y16.
    return Run(m_Deinterlacer, &CDeinterlacer::RestoreUpperFieldAlpha, "RestoreUpperFieldAlpha - exeption happend",
               dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower, upper);
}

HRESULT CDeinterlaceMaker::RestoreLowerFieldAlpha(uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src,
                                                  uint32_t width, uint32_t height, int32_t dstPitch,
                                                  int32_t fieldPitch, uint32_t lower, uint32_t upper)
{
    return Run(m_Deinterlacer, &CDeinterlacer::RestoreLowerFieldAlpha, "RestoreLowerFieldAlpha - exeption happend",
               dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower, upper);
}

}  // namespace qvcvi

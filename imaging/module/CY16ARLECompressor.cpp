// The title RLE compressor component.
#include "CY16ARLECompressor.h"

#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"

namespace qvcvi {

namespace {

constexpr int kFormatIdY16A = 2;
constexpr int kFormatIdBGRA = 8;

}  // namespace

HRESULT CreateY16ARLECompressorFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CY16ARLECompressor>::CreateClassFactory(iid, out);
}

HRESULT CY16ARLECompressor::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IY16ARLECompressor>(iid, out);
}

HRESULT CY16ARLECompressor::Compress(unsigned char** ppOutput, unsigned char* pSource, unsigned width,
                                     unsigned height, int stride, int** ppCount, int formatId)
{
    // Only whole blocks of 16 pixels are compressed: width 50 becomes 48 and the last 2 columns
    // are dropped, while a width below 16 is refused.
    const unsigned blockWidth = width / 16 * 16;
    if (!ppOutput || !*ppOutput || !pSource || blockWidth == 0 || height == 0 || !ppCount || !*ppCount)
        return E_INVALIDARG;
    // Compared as a number: the top-down BGRA id 18 is not accepted.
    if (formatId != kFormatIdY16A && formatId != kFormatIdBGRA)
        return E_INVALIDARG;
    // A void* local is needed because an unsigned char** does not convert to void**. Whatever
    // position the compressor leaves in it is handed back through ppOutput. No buffer size is
    // passed, so the caller must provide enough room.
    void* output = *ppOutput;
    if (formatId == kFormatIdY16A)
        m_MixTitle.CompressY16AToMultiplyedRLEBuffer(&output, pSource, blockWidth, height, stride, ppCount);
    else
        m_MixTitle.CompressBGRAToMultiplyedRLEBuffer(&output, pSource, blockWidth, height, stride, ppCount);
    *ppOutput = static_cast<unsigned char*>(output);
    // Once the arguments pass, the answer is S_OK; no result of the compressor is examined.
    return S_OK;
}

}  // namespace qvcvi

// The title RLE compressor component.
#pragma once

#include "CMixTitle.h"
#include "qv/QVComObject.h"
#include "qvcvi/IY16ARLECompressor.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

class CY16ARLECompressor : public qv::QVComObjectRoot<CY16ARLECompressor, &CLINFO_Y16ARLECompressor>,
                           public IY16ARLECompressor {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    // ppOutput and ppCount must already point at the caller's buffers: null at either level is
    // refused. *ppOutput is rewritten on success, so keep a copy of the start address.
    HRESULT Compress(unsigned char** ppOutput, unsigned char* pSource, unsigned width, unsigned height, int stride,
                     int** ppCount, int formatId) override;

private:
    CMixTitle m_MixTitle;
};

}  // namespace qvcvi

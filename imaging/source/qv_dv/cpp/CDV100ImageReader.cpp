// The macroblock reader of the DVCPRO100 encoder.
#include "qv_dv/CDV100ImageReader.h"

namespace QuovantSoftware {

eQvStatus CDV100ImageReader::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    Close();
    if (const eQvStatus s = CDV100Image::Initialize(image, compression, flags); s != QV_STATUS_OK)
        return s;
    m_pLoadFunction = qvDVLoadKernels(eDVMCULayout::L422, m_image.format.colorFormat).normal;
    return m_pLoadFunction ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT;
}

void CDV100ImageReader::Close()
{
    CDV100Image::Close();
    m_pLoadFunction = nullptr;
}

} // namespace QuovantSoftware

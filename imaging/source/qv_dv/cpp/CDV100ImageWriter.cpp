// The macroblock writer of the DVCPRO100 decoder.
#include "qv_dv/CDV100ImageWriter.h"

namespace QuovantSoftware {

eQvStatus CDV100ImageWriter::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    Close();
    if (const eQvStatus s = CDV100Image::Initialize(image, compression, flags); s != QV_STATUS_OK)
        return s;
    m_pSaveFunction = qvDVSaveKernels(eDVMCULayout::L422, m_image.format.colorFormat).normal;
    m_save = {};
    m_save.width = 16;
    m_save.height = 8;
    m_save.colorFormat = m_image.format.colorFormat;
    m_save.colorSpace = m_image.format.colorSpace;
    return m_pSaveFunction ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT;
}

void CDV100ImageWriter::Close()
{
    CDV100Image::Close();
    m_pSaveFunction = nullptr;
    m_save = {};
}

} // namespace QuovantSoftware

// The macroblock writer of the standard-definition DV decoders.
#include "qv_dv/CDVImageWriter.h"

namespace QuovantSoftware {

eQvStatus CDVImageWriter::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    Close();
    if (const eQvStatus s = CDVImage::Initialize(image, compression, flags); s != QV_STATUS_OK)
        return s;
    const DV_SAVE_KERNELS k = qvDVSaveKernels(m_layout, m_image.format.colorFormat);
    if (!k.normal || !k.edge)
        return QV_ERROR_BAD_FORMAT;
    m_pSaveFunction = k.normal;
    m_pSaveFunctionEdge = k.edge;
    m_save = {};
    m_save.imageStep = m_image.planeStride[0];
    m_save.width = m_mbWidth;
    m_save.height = m_mbHeight;
    m_save.colorFormat = m_image.format.colorFormat;
    m_save.colorSpace = m_image.format.colorSpace;
    return QV_STATUS_OK;
}

void CDVImageWriter::Close()
{
    CDVImage::Close();
    m_pSaveFunction = nullptr;
    m_pSaveFunctionEdge = nullptr;
    m_save = {};
}

void CDVImageWriter::SaveMB(const int16_t* psMB, uint32_t s, uint32_t k, uint32_t j) const
{
    const qvPoint16u p = GetImagePosition(s, k, j);
    QV_SAVE_MCU save = m_save;
    save.pbImage[0] = plane0_at(p);
    if (m_image.format.colorFormat == QV_FORMAT_DV12)
        save.pbImage[1] = plane1_at(p);
    save.psMCU = psMB;
    (is_edge(k, j) ? m_pSaveFunctionEdge : m_pSaveFunction)(&save);
}

} // namespace QuovantSoftware

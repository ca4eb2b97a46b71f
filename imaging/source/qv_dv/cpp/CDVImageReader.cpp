// The macroblock reader of the standard-definition DV encoders.
#include "qv_dv/CDVImageReader.h"

namespace QuovantSoftware {

eQvStatus CDVImageReader::Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags)
{
    Close();
    if (const eQvStatus s = CDVImage::Initialize(image, compression, flags); s != QV_STATUS_OK)
        return s;
    const DV_LOAD_KERNELS k = qvDVLoadKernels(m_layout, m_image.format.colorFormat);
    if (!k.normal || !k.edge)
        return QV_ERROR_BAD_FORMAT;
    m_pLoadFunction = k.normal;
    m_pLoadFunctionEdge = k.edge;
    return QV_STATUS_OK;
}

void CDVImageReader::Close()
{
    CDVImage::Close();
    m_pLoadFunction = nullptr;
    m_pLoadFunctionEdge = nullptr;
}

void CDVImageReader::LoadMCU(int16_t* psMCU, uint32_t s, uint32_t k) const
{
    for (uint32_t j = 0; j < 5; ++j) {
        const qvPoint16u p = GetImagePosition(s, k, j);
        QV_LOAD_MCU load{};
        load.psMCU[0] = psMCU + size_t{j} * m_mbSize;
        load.pbImage[0] = plane0_at(p);
        load.imageStep = m_image.planeStride[0];
        load.width = m_mbWidth;
        load.height = m_mbHeight;
        load.colorFormat = m_image.format.colorFormat;
        load.mcuColorSpace = m_image.format.colorSpace;
        (is_edge(k, j) ? m_pLoadFunctionEdge : m_pLoadFunction)(&load);
    }
}

} // namespace QuovantSoftware

// Loads the macroblocks of a DV, DVCPRO or DVCPRO50 segment from the picture.
#pragma once

#include "qv_dv/CDVImage.h"

namespace QuovantSoftware {

class CDVImageReader : public CDVImage {
public:
    // CDVImage::Initialize, then the layout's load kernels for the format
    // (neither Y41P nor DV12 can be read): QV_ERROR_BAD_FORMAT when the
    // layout has none.
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // Loads the five macroblocks of segment k of sequence s into five
    // consecutive m_mbSize-coefficient slots, j = 0 … 4. Unchecked as SaveMB.
    void LoadMCU(int16_t* psMCU, uint32_t s, uint32_t k) const;

private:
    dv_load_mcu_t m_pLoadFunction = nullptr;
    dv_load_mcu_t m_pLoadFunctionEdge = nullptr;
};

} // namespace QuovantSoftware

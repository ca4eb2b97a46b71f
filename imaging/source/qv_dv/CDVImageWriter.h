// Saves decoded macroblocks of a DV, DVCPRO or DVCPRO50 frame into the picture.
#pragma once

#include "qv_dv/CDVImage.h"

namespace QuovantSoftware {

class CDVImageWriter : public CDVImage {
public:
    // CDVImage::Initialize, then the layout's save kernels for the format
    // (Y41P with 4:1:1 only, DV12 with 4:2:0 only): QV_ERROR_BAD_FORMAT
    // when the layout has none.
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // Writes macroblock j of segment k of sequence s from its m_mbSize
    // coefficients (samples after the inverse transform). Unchecked: the
    // writer is initialised and s, k, j are in range.
    void SaveMB(const int16_t* psMB, uint32_t s, uint32_t k, uint32_t j) const;

private:
    dv_save_mcu_t m_pSaveFunction = nullptr;
    dv_save_mcu_t m_pSaveFunctionEdge = nullptr;
    // The kernel's arguments that hold for every macroblock of the picture,
    // filled once: zeroing the whole record for each macroblock compiled to
    // a string store a call, from half a per cent to 2 per cent of a 4:2:0
    // decode in profiles.
    QV_SAVE_MCU m_save{};
};

} // namespace QuovantSoftware

// Saves decoded DVCPRO100 macroblocks into the picture.
#pragma once

#include "qv_codec/qv_codec_records.h"
#include "qv_dv/CDV100Image.h"
#include "qv_dv/qv_dv_mcu_kernels.h"

namespace QuovantSoftware {

class CDV100ImageWriter : public CDV100Image {
public:
    // CDV100Image::Initialize, then the 4:2:2 save kernel of the format
    // (QV_ERROR_BAD_FORMAT when there is none).
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // Writes the macroblock j of pos from its 512 coefficients: two kernel
    // calls of 16 x 8, the second on the coefficients 256 on. fieldMode is
    // the macroblock's DCT-mode bit (bit 6 of byte 5 of its video block); the
    // bottom strip does not look at it. Unchecked: pos is valid and j in range.
    template <class Pos>
    void SaveMB(const int16_t* psMB, Pos& pos, uint32_t j, bool fieldMode) const
    {
        pos.SetMacroblockIndex(j);
        const Units u = units(pos, fieldMode);
        QV_SAVE_MCU save = m_save;
        save.imageStep = u.step;
        save.pbImage[0] = u.first;
        save.psMCU = psMB;
        m_pSaveFunction(&save);
        save.pbImage[0] = u.second;
        save.psMCU = psMB + 256;
        m_pSaveFunction(&save);
    }

private:
    dv_save_mcu_t m_pSaveFunction = nullptr;
    // The kernel's arguments that hold for every macroblock, filled once
    // rather than the whole record zeroed for each.
    QV_SAVE_MCU m_save{};
};

} // namespace QuovantSoftware

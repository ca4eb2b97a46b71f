// Loads DVCPRO100 macroblocks from the picture.
#pragma once

#include "qv_codec/qv_codec_records.h"
#include "qv_dv/CDV100Image.h"
#include "qv_dv/qv_dv_mcu_kernels.h"

namespace QuovantSoftware {

class CDV100ImageReader : public CDV100Image {
public:
    // CDV100Image::Initialize, then the 4:2:2 load kernel of the format
    // (QV_ERROR_BAD_FORMAT when there is none).
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // Loads the macroblock j of pos into 512 coefficients, the two 16 x 8
    // units as SaveMB places them. Unchecked as SaveMB.
    template <class Pos>
    void LoadMB(int16_t* psMB, Pos& pos, uint32_t j, bool fieldMode) const
    {
        pos.SetMacroblockIndex(j);
        const Units u = units(pos, fieldMode);
        QV_LOAD_MCU load{};
        load.imageStep = u.step;
        load.width = 16;
        load.height = 8;
        load.colorFormat = m_image.format.colorFormat;
        load.mcuColorSpace = m_image.format.colorSpace;
        load.pbImage[0] = u.first;
        load.psMCU[0] = psMB;
        m_pLoadFunction(&load);
        load.pbImage[0] = u.second;
        load.psMCU[0] = psMB + 256;
        m_pLoadFunction(&load);
    }

private:
    dv_load_mcu_t m_pLoadFunction = nullptr;
};

} // namespace QuovantSoftware

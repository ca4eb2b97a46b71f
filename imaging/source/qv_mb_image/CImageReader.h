// The base of the macroblock image readers: hands an encoder the picture's
// MCUs row by row through the load kernel its set-up picked.
#pragma once

#include <cstring>

#include "qv_codec/qv_codec_records.h"
#include "qv_mb_image/CMbImageWalk.h"
#include "qv_mb_image/IImageReader.h"
#include "qv_memory/qv_memory.h"

namespace QuovantSoftware {

using load_mcu_t = void (*)(const QV_LOAD_MCU* pLoadMCU);

template <uint32_t heightMCU, uint32_t progressive>
class CImageReader : public IImageReader, public CMbImageWalk<heightMCU, progressive, QV_LOAD_MCU> {
public:
    void BeginImage() override {}
    void BeginMbRow(uint32_t mbY) override
    {
        uint8_t* pb = nullptr;
        ptrdiff_t step = 0;
        uint32_t height = 0;
        if (!this->PositionRow(mbY, pb, step, height)) {
            std::memset(&this->m_mcu, 0, sizeof this->m_mcu);
            return;
        }
        if (this->InScratchRow()) {
            for (uint32_t k = 0; k < height; ++k)
                qvCopyMemory(pb + ptrdiff_t(k) * step, this->Line(this->ScratchHome(k, height)), this->LineBytes());
        }
        this->m_mcu.pbImage[0] = pb;
        this->m_mcu.imageStep = step;
        this->m_mcu.width = 16;
        this->m_mcu.height = height;
    }
    void Advance(uint32_t count) override
    {
        if (this->m_mcu.height == 0)
            return;
        this->m_mcu.pbImage[0] += ptrdiff_t(count) * this->m_mbStep;
        if (this->m_mcu.pbAlpha)
            this->m_mcu.pbAlpha += 16 * ptrdiff_t(count);
        this->m_mbX += count;
    }
    void LoadMb(int16_t* psMCU) override
    {
        if (this->m_mcu.height == 0 || !m_pLoadFunc || this->m_mbX >= this->m_mbWidth)
            return;
        this->m_mcu.psMCU[0] = psMCU;
        if (this->m_mbX + 1 == this->m_mbWidth)
            this->m_mcu.width = this->m_image.format.dimension.width - 16 * this->m_mbX;
        m_pLoadFunc(&this->m_mcu);
        Advance(1);
    }
    void FinishMbRow() override {}
    void FinishImage() override {}

protected:
    load_mcu_t m_pLoadFunc = nullptr;
};

} // namespace QuovantSoftware

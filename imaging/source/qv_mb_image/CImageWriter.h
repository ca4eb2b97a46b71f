// The base of the macroblock image writers: stores decoded MCUs row by row
// into the caller's image through the save kernel its set-up picked.
#pragma once

#include <cstring>

#include "qv_codec/qv_codec_records.h"
#include "qv_mb_image/CMbImageWalk.h"
#include "qv_memory/qv_memory.h"

namespace QuovantSoftware {

using save_mcu_t = void (*)(const QV_SAVE_MCU* pSaveMCU);

template <uint32_t heightMCU, uint32_t progressive>
class CImageWriter : public CMbImageWalk<heightMCU, progressive, QV_SAVE_MCU> {
    using Walk = CMbImageWalk<heightMCU, progressive, QV_SAVE_MCU>;

public:
    virtual ~CImageWriter() = default;

    // Prepares the walk over one coded picture of destination: fieldNum picks
    // the field of a field walk, bit 0 of flags shifts the picture one line
    // down. QV_ERROR_INVALID_FORMAT for a format the writer has no kernel
    // for, QV_ERROR_ALLOCATION when the scratch lines cannot be had.
    virtual eQvStatus SetDestination(const IMAGE& destination, uint32_t fieldNum, uint32_t flags) = 0;
    virtual void BeginImage() {}
    virtual void BeginMbRow(uint32_t mbY)
    {
        uint8_t* pb = nullptr;
        ptrdiff_t step = 0;
        uint32_t height = 0;
        if (this->PositionRow(mbY, pb, step, height)) {
            this->m_mcu.pbImage[0] = pb;
            this->m_mcu.imageStep = step;
            this->m_mcu.width = 16;
            this->m_mcu.height = height;
        } else {
            std::memset(&this->m_mcu, 0, sizeof this->m_mcu);
        }
    }
    virtual void FinishMbRow()
    {
        if (!this->InScratchRow() || this->m_mcu.height == 0)
            return;
        const uint32_t n = this->m_mcu.height;
        const uint8_t* scratch = static_cast<const uint8_t*>(this->m_pBuf);
        for (uint32_t k = 0; k < n; ++k)
            qvCopyMemory(this->Line(this->ScratchHome(k, n)), scratch + ptrdiff_t(k) * this->m_bufStep,
                         this->LineBytes());
    }
    virtual void FinishImage() {}

    // Stores the MCU at the current column (the last column cut to the
    // picture's width); a row past the picture stores nothing.
    void SaveMb(const int16_t* psMCU)
    {
        if (this->m_mcu.height == 0 || !m_pSaveFunc)
            return;
        this->m_mcu.psMCU = psMCU;
        if (this->m_mbX + 1 == this->m_mbWidth)
            this->m_mcu.width = this->m_image.format.dimension.width - 16 * this->m_mbX;
        else if (this->m_mbX >= this->m_mbWidth)
            return;
        m_pSaveFunc(&this->m_mcu);
    }
    void AdvanceMb()
    {
        if (this->m_mcu.height == 0)
            return;
        this->m_mcu.pbImage[0] += this->m_mbStep;
        if (this->m_mcu.pbAlpha)
            this->m_mcu.pbAlpha += 16;
        ++this->m_mbX;
    }

    // The kernel SetDestination picked (null before, or for a refused format).
    save_mcu_t SaveKernel() const { return m_pSaveFunc; }

protected:
    save_mcu_t m_pSaveFunc = nullptr;
};

} // namespace QuovantSoftware

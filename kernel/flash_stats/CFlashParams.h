// Geometry of the board's configuration flash, chosen by the firmware id.
#pragma once

#include <stdint.h>

struct CFlashParams {
    // Kind 0: no flash known; 1: BPI (16-bit words); 2, 3: SPI, 4-byte addresses.
    static uint32_t KindOfFirmwareId(uint32_t firmwareId);
    void InitFlashParams(uint32_t kind);

    uint32_t m_FlashSize = 0;
    uint32_t m_SectorSize = 0;
    uint32_t m_FlashPageSize = 0;
    uint32_t m_ProtectBoundary = 0;
    uint32_t m_FlashKind = 0;
};

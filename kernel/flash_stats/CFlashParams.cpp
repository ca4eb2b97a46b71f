// CFlashParams: the flash table.
#include "flash_stats/CFlashParams.h"

uint32_t CFlashParams::KindOfFirmwareId(uint32_t firmwareId)
{
    switch (firmwareId) {
    case 0x7001: return 1;
    case 0x7201: return 2;
    case 0x7301: return 3;
    default: return 0;
    }
}

void CFlashParams::InitFlashParams(uint32_t kind)
{
    m_FlashKind = kind <= 3 ? kind : 0;
    m_FlashSize = 0x2000000;
    switch (m_FlashKind) {
    case 1:
        m_SectorSize = 0x20000;
        m_FlashPageSize = 512;
        m_ProtectBoundary = 0x1020000;
        break;
    case 2:
    case 3:
        m_SectorSize = 0x10000;
        m_FlashPageSize = 256;
        m_ProtectBoundary = 0x1000000;
        break;
    default:
        m_SectorSize = 0;
        m_FlashPageSize = 0;
        m_ProtectBoundary = 0;
        break;
    }
}

// CKX460ML_DEVICE: construction defaults, release, identity, firmware recognition.
#include "device/CKX460ML_DEVICE.h"

CKX460ML_DEVICE::CKX460ML_DEVICE(qv_pci_dev_t* pciDevice) : COMMON_DEVICE(pciDevice)
{
    // Until board initialisation replaces them: sync generator 0 in video
    // mode 7, frames starting at parity 1, sound factor 1.
    m_InitParams.m_SyncGenModes[0] = 7;
    m_InitParams.m_FrameStartParity = 1;
    m_InitParams.m_SoundFactor = 1;
}

void CKX460ML_DEVICE::Release()
{
    // The DMA table goes back here at the latest, so that no coherent page
    // outlives the device, and no armed timer outlives it either.
    KX460MLHardwareReset();
    StopTimer();
    DeinitDMATable();
    ReleaseSharedClockInfo(nullptr);
}

void CKX460ML_DEVICE::RecogniseFirmware()
{
    // The flash parameters belong with the flash operations' bus lock.
    BusLockHolder bus(m_BusLock);
    m_Lock.Lock();
    m_FirmwareLoaded = true;
    uint32_t version = XReadReg(FIRMWARE_VERSION);
    uint32_t kind = CFlashParams::KindOfFirmwareId(version >> 16);
    if (kind == 0)
        m_FirmwareLoaded = false;
    m_FlashParams.InitFlashParams(kind);
    m_Lock.Unlock();
    m_FirmwareRevision = version & 0xFFFF;
    m_FirmwareVersion = version;
}

int64_t CKX460ML_DEVICE::SoundPosFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const
{
    // An invalid layout has no rate: it carries no sound, and must not divide by 0.
    if (layout.m_FrameRate == 0)
        return 0;
    int64_t periods = int64_t(layout.m_FrameRateScale) * frame * 48000 / int64_t(layout.m_FrameRate);
    return periods * int64_t(m_InitParams.m_SoundFactor) * 16;
}

uint32_t CKX460ML_DEVICE::SoundSizeInField(const tag_CFrameLayout& layout) const
{
    uint32_t fieldRate = layout.m_Progressive ? layout.m_FrameRate : 2 * layout.m_FrameRate;
    if (fieldRate == 0)
        return 0;
    return layout.m_FrameRateScale * 48000 / fieldRate * m_InitParams.m_SoundFactor * 16;
}

uint32_t CKX460ML_DEVICE::SoundSizeInFrameFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const
{
    int64_t s = int64_t(layout.m_FrameRateScale) * 48000, r = int64_t(layout.m_FrameRate);
    if (r == 0)
        return 0;
    uint32_t periods = uint32_t((frame + 1) * s / r - frame * s / r);
    return periods * m_InitParams.m_SoundFactor * 16;
}

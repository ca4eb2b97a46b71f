// CKX460ML_DEVICE: raw and guarded register access, the I2C controller and
// remote function 3.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;
constexpr int32_t kEBADR = -53;
constexpr int32_t kETIMEDOUT = -110;

constexpr uint32_t kNoRegister = 0xFFFFFFFF;
constexpr uint32_t kFirmwareGateEnd = 0x2FF;
constexpr uint32_t kI2cControl = 0x318;
constexpr uint32_t kI2cBusy = 1u << 24;
constexpr uint32_t kI2cError = 1u << 25;
constexpr uint32_t kI2cRead = 1u << 16;
constexpr uint32_t kI2cEchoMask = 0x00FFFF00; // register, direction, address
constexpr int kI2cPolls = 100;
constexpr uint32_t kI2cPollUs = 200;

constexpr uint32_t kSpaceBar0 = 0;
constexpr uint32_t kSpaceI2c = 0x100;
constexpr uint32_t kSpaceClockChip = 0x200;

// Earlier stores reach memory before a register write, and the write is
// done before later ones; a register read is not hoisted above earlier loads.
inline void StoreFence() { asm volatile("sfence" ::: "memory"); }
inline void LoadFence() { asm volatile("lfence" ::: "memory"); }

uint32_t I2cCommand(uint32_t device, uint32_t reg, bool read, uint32_t data)
{
    return kI2cBusy | ((device >> 1) & 0x7F) << 17 | (read ? kI2cRead : 0) | (reg & 0xFF) << 8 | (data & 0xFF);
}

} // namespace

volatile uint32_t* CKX460ML_DEVICE::RegisterAddress(uint32_t bar, uint32_t offset)
{
    if (bar >= QV_BAR_COUNT || !m_Bars[bar].address)
        return nullptr;
    uint32_t aligned = offset & ~3u;
    if (aligned >= m_Bars[bar].length)
        return nullptr;
    return reinterpret_cast<volatile uint32_t*>(static_cast<volatile uint8_t*>(m_Bars[bar].address) + aligned);
}

void CKX460ML_DEVICE::WriteRegNoBAR(uint32_t bar, uint32_t offset, uint32_t value)
{
    DeviceLockUnlessHeld lock(m_Lock, IsIRQEnabled());
    uint64_t f;
    uint64_t t0 = qv_time_get(&f);
    if (volatile uint32_t* r = RegisterAddress(bar, offset)) {
        StoreFence();
        qv_mmio_write32(r, value);
        StoreFence();
    }
    int64_t dt = int64_t(qv_time_get(&f) - t0);
    if (dt > m_RegWriteMaxTime) {
        m_RegWriteMaxTime = dt;
        m_RegWriteMaxOffs = offset;
    }
    if (dt > int64_t(f / 1000)) {
        m_RegWriteBigCnt += 1;
        m_RegWriteBigTime = dt;
        m_RegWriteBigOffs = offset;
    }
}

void CKX460ML_DEVICE::ReadRegNoBAR(uint32_t bar, uint32_t offset, uint32_t* value)
{
    DeviceLockUnlessHeld lock(m_Lock, IsIRQEnabled());
    uint64_t f;
    uint64_t t0 = qv_time_get(&f);
    uint32_t v = 0;
    if (volatile uint32_t* r = RegisterAddress(bar, offset)) {
        LoadFence();
        v = qv_mmio_read32(r);
    }
    *value = v;
    int64_t dt = int64_t(qv_time_get(&f) - t0);
    if (dt > m_RegReadMaxTime) {
        m_RegReadMaxTime = dt;
        m_RegReadMaxOffs = offset;
    }
    if (dt > int64_t(f / 1000)) {
        m_RegReadBigCnt += 1;
        m_RegReadBigTime = dt;
        m_RegReadBigOffs = offset;
    }
}

void CKX460ML_DEVICE::XWriteReg(uint32_t offset, uint32_t value)
{
    if (offset == kNoRegister)
        return;
    if (offset <= kFirmwareGateEnd && !m_FirmwareLoaded)
        return;
    // The interrupt path reads the cache (the enables) under the lock: the
    // write and its cache entry change together. Callers of XReadRegCached
    // read without it, so each word is stored whole.
    DeviceLockUnlessHeld lock(m_Lock, IsIRQEnabled());
    WriteRegNoBAR(0, offset, value);
    if (offset / 4 < kRegCacheWords)
        __atomic_store_n(&m_RegCache[offset / 4], value, __ATOMIC_RELAXED);
}

void CKX460ML_DEVICE::XReadReg(uint32_t offset, uint32_t* value)
{
    *value = 0;
    if (offset == kNoRegister)
        return;
    if (offset <= kFirmwareGateEnd && !m_FirmwareLoaded)
        return;
    ReadRegNoBAR(0, offset, value);
}

uint32_t CKX460ML_DEVICE::XReadReg(uint32_t offset)
{
    uint32_t v;
    XReadReg(offset, &v);
    return v;
}

void CKX460ML_DEVICE::XReadRegCached(uint32_t offset, uint32_t* value) { *value = XReadRegCached(offset); }

uint32_t CKX460ML_DEVICE::XReadRegCached(uint32_t offset)
{
    if (offset == kNoRegister || offset > (kRegCacheWords - 1) * 4)
        return 0;
    // No lock: a word written under it by another context is read whole,
    // the old value or the new.
    return __atomic_load_n(&m_RegCache[offset / 4], __ATOMIC_RELAXED);
}

int32_t CKX460ML_DEVICE::get_board_i2c_register_internal(uint32_t space, uint32_t device, uint32_t reg, uint32_t* value)
{
    if (device > 0xFF || reg > 0xFF || space != kSpaceI2c)
        return kEINVAL;
    *value = 0;
    uint32_t command = I2cCommand(device, reg, true, 0);
    XWriteReg(kI2cControl, command);
    for (int i = 0; i < kI2cPolls; ++i) {
        qv_sleep_us(kI2cPollUs);
        uint32_t r = XReadReg(kI2cControl);
        if ((r & kI2cEchoMask) != (command & kI2cEchoMask)) {
            *value = 0xFFFFFFFF;
            return 0;
        }
        if (!(r & kI2cBusy)) {
            *value = (r & kI2cError) ? 0xFF : (r & 0xFF);
            return 0;
        }
    }
    // A controller that never finishes is not a byte of 0.
    return kETIMEDOUT;
}

int32_t CKX460ML_DEVICE::rpc_set_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg, uint32_t data)
{
    if (device > 0xFF || reg > 0xFF || space != kSpaceI2c)
        return kEINVAL;
    uint32_t command = I2cCommand(device, reg, false, data);
    XWriteReg(kI2cControl, command);
    for (int i = 0; i < kI2cPolls; ++i) {
        qv_sleep_us(kI2cPollUs);
        uint32_t r = XReadReg(kI2cControl);
        if ((r & kI2cEchoMask) != (command & kI2cEchoMask))
            return kETIMEDOUT;
        if (!(r & kI2cBusy))
            return (r & kI2cError) ? kETIMEDOUT : 0;
    }
    return kETIMEDOUT;
}

int32_t CKX460ML_DEVICE::rpc_get_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg,
                                                    CUserSpacePtr<uint32_t> out)
{
    uint32_t v = 0;
    int32_t status = get_board_i2c_register_internal(space, device, reg, &v);
    if (out.CopyOut(v) != 0)
        return kEFAULT;
    return status;
}

int32_t CKX460ML_DEVICE::rpc_get_board_register(uint32_t space, uint32_t offset, CUserSpacePtr<uint32_t> out)
{
    if (offset % 4)
        return kEINVAL;
    if (space == kSpaceClockChip) {
        // offset / 16 names a chip register; past 0xFFFF it would name another.
        if (offset / 16 > 0xFFFF)
            return kEINVAL;
        uint32_t v = 0;
        {
            BusLockHolder bus(m_BusLock);
            if (offset == 0) {
                v = uint32_t(m_ClockDeviation);
            } else {
                uint8_t byte = 0;
                SI5342_readData(uint16_t(offset / 16), &byte, 1);
                v = byte;
            }
        }
        return out.CopyOut(v) == 0 ? 0 : kEFAULT;
    }
    if (space != kSpaceBar0)
        return kEINVAL;
    if (offset >= m_Bars[0].length)
        return kEINVAL;
    uint32_t v = 0;
    if (offset > kFirmwareGateEnd || m_FirmwareLoaded)
        ReadRegNoBAR(0, offset, &v);
    return out.CopyOut(v) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_set_board_register(uint32_t space, uint32_t offset, uint32_t value)
{
    if (offset % 4)
        return kEINVAL;
    if (space == kSpaceClockChip) {
        if (offset / 16 > 0xFFFF)
            return kEINVAL;
        BusLockHolder bus(m_BusLock);
        if (offset == 0) {
            m_ClockDeviation = int64_t(int32_t(value));
            SetClockDeviation();
        } else {
            const uint8_t byte = uint8_t(value);
            SI5342_writeData(uint16_t(offset / 16), &byte, 1);
        }
        return 0;
    }
    if (space != kSpaceBar0)
        return kEINVAL;
    if (offset >= m_Bars[0].length)
        return kEINVAL;
    XWriteReg(offset, value);
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_testing(const Call_Context& c)
{
    auto u32 = [&](int slot) { return uint32_t(c.m_Args[slot]); };
    auto ptr = [&](int slot) { return CUserSpacePtr<uint32_t>(c.m_Args[slot]); };
    switch (int64_t(c.m_Args[0])) {
    case 200: return rpc_get_board_register(u32(1), u32(2), ptr(3));
    case 201: return rpc_set_board_register(u32(1), u32(2), u32(3));
    case 202: {
        // The I2C bus is shared with the clock chips: one sequence at a time.
        BusLockHolder bus(m_BusLock);
        return rpc_get_board_i2c_register(u32(1), u32(2), u32(3), ptr(4));
    }
    case 203: {
        BusLockHolder bus(m_BusLock);
        return rpc_set_board_i2c_register(u32(1), u32(2), u32(3), u32(4));
    }
    case 204: {
        int32_t s = ptr(1).CopyOut(0x8000000);
        if (s == 0)
            s = ptr(2).CopyOut(4096);
        if (s == 0)
            s = ptr(3).CopyOut(2);
        return s;
    }
    default: return kEBADR;
    }
}

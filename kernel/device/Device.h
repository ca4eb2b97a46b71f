// Root of the board device chain: the one device lock, interrupt stamps and
// handler durations, the node's names and registration, the device number.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "device/Atomic.h"
#include "device/DeviceLock.h"
#include "qv_shim.h"

class Device {
public:
    explicit Device(qv_pci_dev_t* pciDevice);
    virtual ~Device();
    // The shim owns the memory a device is built in: deleting frees nothing.
    static void operator delete(void*) {}

    virtual int Prepare() = 0;
    virtual void Release() = 0;
    virtual bool ProcessIRQ() = 0;
    virtual void ProcessDPC() = 0;
    virtual bool NeedDPC() = 0;
    virtual void IRQEnabled();
    virtual void IRQDisabled();

    bool IsIRQEnabled() const { return m_IrqEnabled.load(); }
    // Whether the calling context holds the device lock: another processor's
    // hold must not pass for its own when it decides whether to lock.
    bool IsInterruptLocked() const { return m_Lock.IsHeldByCaller(); }
    // index < 0 takes the device number.
    void SetName(const char* prefix, const char* base, int64_t index);
    int InitCDev(const _qv_fops_t* table);
    void DeinitCDev();
    bool IsCDevRegistered() const;

    // The handlers the shim calls for this device's interrupt line.
    static int HardHandler(uint32_t irq, void* device);
    static int DeferredHandler(uint64_t ignored, void* device);

    static constexpr uint64_t kSignature = 0x4B58343630444556ull;

    DeviceLock m_Lock;
    int64_t m_IrqSystemTime = 0;
    uint64_t m_IrqTicks = 0;
    uint64_t m_IrqRefClock = 0;
    int64_t m_isr_time_curr = 0;
    int64_t m_isr_time_max = 0;
    int64_t m_DPC_time_curr = 0;
    int64_t m_DPC_time_max = 0;
    uint64_t m_Signature;
    qv_pci_dev_t* m_PciDevice;
    // The hard handler reads it without the lock.
    Atomic<bool> m_IrqEnabled{false};
    char m_ShortName[64] = {};
    char m_PathName[64] = {};
    qv_cdev_record_t m_CDevRecord = {};
    uint32_t m_DevNumber;

    static Atomic<uint32_t> m_DevCounter;
    static uint64_t m_st_problem1;
    static uint64_t m_st_problem2;
};

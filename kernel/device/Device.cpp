// Device: construction, names, node registration and the interrupt glue.
#include "device/Device.h"

Atomic<uint32_t> Device::m_DevCounter{0};
uint64_t Device::m_st_problem1 = 0;
uint64_t Device::m_st_problem2 = 0;

Device::Device(qv_pci_dev_t* pciDevice)
    : m_Signature(kSignature), m_PciDevice(pciDevice), m_DevNumber(m_DevCounter.fetch_add(1))
{
    SetName(nullptr, qv_module_name(), -1);
    m_Lock.Init();
}

Device::~Device()
{
    // DeinitCDev has normally run already; the record then says so.
    if (IsCDevRegistered())
        qv_cdev_deregister(&m_CDevRecord);
}

void Device::IRQEnabled() { m_IrqEnabled.store(true); }

void Device::IRQDisabled() { m_IrqEnabled.store(false); }

void Device::SetName(const char* prefix, const char* base, int64_t index)
{
    long long n = index < 0 ? (long long)m_DevNumber : (long long)index;
    qv_snprintf(m_ShortName, sizeof m_ShortName, "%s-%lld", base, n);
    if (prefix)
        qv_snprintf(m_PathName, sizeof m_PathName, "%s/%s-%lld", prefix, base, n);
    else
        qv_snprintf(m_PathName, sizeof m_PathName, "%s-%lld", base, n);
    for (char* p = m_ShortName; *p; ++p)
        *p = char(qv_tolower(*p));
    for (char* p = m_PathName; *p; ++p)
        *p = char(qv_tolower(*p));
}

int Device::InitCDev(const _qv_fops_t* table)
{
    return qv_cdev_register(&m_CDevRecord, m_PciDevice, this, table, m_ShortName, m_PathName);
}

bool Device::IsCDevRegistered() const { return m_CDevRecord.words[14] != 0 && m_CDevRecord.words[15] != 0; }

void Device::DeinitCDev()
{
    if (IsCDevRegistered())
        qv_cdev_deregister(&m_CDevRecord);
}

int Device::HardHandler(uint32_t irq, void* device)
{
    Device* d = static_cast<Device*>(device);
    // Until probe enables it (and again from remove on) the object may be
    // half built: touch nothing, not even the lock.
    if (!d->m_IrqEnabled.load())
        return 0;
    uint64_t rate;
    uint64_t entry = qv_time_get(&rate);
    uint64_t save0, save1;
    d->m_Lock.LockIrqSave(&save0, &save1);
    bool claimed = d->ProcessIRQ();
    if (claimed)
        d->NeedDPC();
    // Measured from entry: an interrupt some other device raised on the
    // shared line then costs what it cost, not the time since the last field.
    d->m_isr_time_curr = int64_t(qv_time_get(&rate) - entry);
    if (d->m_isr_time_curr > d->m_isr_time_max)
        d->m_isr_time_max = d->m_isr_time_curr;
    d->m_Lock.UnlockIrqRestore(save0, save1);
    return claimed ? 1 : 0;
}

int Device::DeferredHandler(uint64_t ignored, void* device)
{
    Device* d = static_cast<Device*>(device);
    uint64_t rate;
    uint64_t t0 = qv_time_get(&rate);
    // The deferred work reads and clears FIFO records that a close resets
    // under the lock, and the statistics call reads its times under it.
    uint64_t save0, save1;
    d->m_Lock.LockIrqSave(&save0, &save1);
    d->ProcessDPC();
    const int64_t took = int64_t(qv_time_get(&rate) - t0);
    d->m_DPC_time_curr = took;
    if (took > d->m_DPC_time_max)
        d->m_DPC_time_max = took;
    d->m_Lock.UnlockIrqRestore(save0, save1);
    return 1;
}

// The core's exports and its character-node callback table.
#include <new>

#include "device/CKX460ML_DEVICE.h"
#include "kx460ml.h"

extern "C" {

const uint32_t qv_device_size = sizeof(CKX460ML_DEVICE);
uint32_t kx460ml_major = 0;

// Reached only through a broken vtable: there is no one to report to.
void __cxa_pure_virtual() { __builtin_trap(); }

} // extern "C"

namespace {

CKX460ML_DEVICE* Dev(void* device) { return static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(device)); }

constexpr int32_t kEOPNOTSUPP = -95;

int64_t Seek(void*, qv_file_t*, int64_t, int) { return kEOPNOTSUPP; }
int32_t Mmap(void*, qv_file_t*, void*) { return kEOPNOTSUPP; }
int32_t Fasync(void*, qv_file_t*, int) { return kEOPNOTSUPP; }
int32_t Flush(void*, qv_file_t*) { return kEOPNOTSUPP; }
int64_t Ioctl(void* device, qv_file_t* file, uint32_t command, qv_uaddr_t argument)
{
    return Dev(device)->IoControl(file, command, argument);
}
int32_t Open(void* device, qv_file_t* file) { return Dev(device)->Open(file); }
int32_t Release(void* device, qv_file_t* file) { return Dev(device)->Close(file); }

const _qv_fops_t kCallbacks = {Seek, Mmap, Fasync, Flush, Ioctl, Open, Release};

} // namespace

int32_t CKX460ML_DEVICE::Open(qv_file_t*)
{
    m_OpenFiles.fetch_add(1);
    return 0;
}

int32_t CKX460ML_DEVICE::Close(qv_file_t* file)
{
    // Closes run one at a time: two last files closed at once would both see
    // the count at zero and tear the board down over each other.
    BusLockHolder closing(m_CloseLock);
    m_OpenFiles.fetch_add(uint32_t(-1));
    CloseCleanUp(file);
    return 0;
}

extern "C" {

int qv_driver_init(void) { return 0; }

void qv_driver_exit(void) {}

int qv_device_probe(qv_pci_dev_t* pci_device, void* memory)
{
    CKX460ML_DEVICE* d = ::new (memory) CKX460ML_DEVICE(pci_device);
    Device* base = d;
    base->Prepare();
    base->IRQEnabled();
    {
        BusLockHolder bus(d->m_BusLock);
        d->ReadSoftNumber();
    }
    d->SetName("kxext", "kx460ml", int64_t(d->m_SoftNumber));
    // A failed registration leaves the record empty; remove then has nothing to undo.
    d->InitCDev(&kCallbacks);
    return 0;
}

void qv_device_remove(void* device)
{
    Device* d = static_cast<Device*>(device);
    d->DeinitCDev();
    d->IRQDisabled();
    d->Release();
    d->~Device();
}

} // extern "C"

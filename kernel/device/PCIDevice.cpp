// PCIDevice: the PCI function taken and given back.
#include "device/PCIDevice.h"

PCIDevice::PCIDevice(qv_pci_dev_t* pciDevice) : Device(pciDevice)
{
    // Nothing here stops construction: a board that lacks a resource still
    // gets its node. The destructor's calls are safe for what was not taken
    // (a cookie of -1, BAR entries left null).
    qv_pci_enable_device(pciDevice);
    qv_pci_toggle_master(pciDevice, 1);
    qv_pci_map_bars(pciDevice, m_Bars);
    int32_t cookie = qv_pci_request_interrupt(pciDevice, &Device::HardHandler, &Device::DeferredHandler, "QVDF",
                                              static_cast<Device*>(this));
    m_IrqCookie = cookie < 0 ? -1 : cookie;
}

PCIDevice::~PCIDevice()
{
    qv_pci_release_interrupt(m_PciDevice, m_IrqCookie, static_cast<Device*>(this));
    m_IrqCookie = -1;
    qv_pci_toggle_master(m_PciDevice, 0);
    qv_pci_disable_device(m_PciDevice);
    qv_pci_unmap_bars(m_PciDevice, m_Bars);
}

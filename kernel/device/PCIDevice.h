// PCI layer of the device chain: the PCI function, its BARs and interrupt.
#pragma once

#include "device/Device.h"

class PCIDevice : public Device {
public:
    explicit PCIDevice(qv_pci_dev_t* pciDevice);
    ~PCIDevice() override;

    int32_t m_IrqCookie = -1;
    qv_bar_t m_Bars[QV_BAR_COUNT] = {};
};

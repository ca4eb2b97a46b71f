/* Exports of the kx460ml core, called by the kernel shim. */
#ifndef KX460ML_H
#define KX460ML_H

#include <stdint.h>

#include "qv_shim.h"

#ifdef __cplusplus
extern "C" {
#endif

int qv_driver_init(void);
void qv_driver_exit(void);
/* Builds the board's device in memory of qv_device_size bytes; always 0. */
int qv_device_probe(qv_pci_dev_t* pci_device, void* memory);
void qv_device_remove(void* device);

extern const uint32_t qv_device_size;
/* For the shim alone: the core never reads or writes it. */
extern uint32_t kx460ml_major;

#ifdef __cplusplus
}
#endif

#endif /* KX460ML_H */

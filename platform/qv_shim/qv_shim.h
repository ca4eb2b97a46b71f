/* Services of the kernel shim that links the kx460ml core: the core calls
 * these, the shim calls the core's exports and its callback table. The shim
 * owns the layouts behind the opaque records; the core only reserves room. */
#ifndef QV_SHIM_H
#define QV_SHIM_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque handles owned by the shim. */
typedef struct qv_pci_dev qv_pci_dev_t;
typedef struct qv_task qv_task_t;
typedef struct qv_file qv_file_t;
typedef struct qv_pages qv_pages_t;

/* A user-space address: reachable only through qv_copy_*, qv_lock_pages
 * and qv_map_user, never by dereference. */
typedef uint64_t qv_uaddr_t;

/* Room the core reserves for the shim's records inside its device object. */
typedef struct qv_spinlock {
    uint64_t opaque[8];
} qv_spinlock_t;
typedef struct qv_timer {
    uint64_t opaque[8];
} qv_timer_t;
/* The last two words are non-zero exactly while the node is registered. */
typedef struct qv_cdev_record {
    uint32_t words[16];
} qv_cdev_record_t;

typedef struct qv_bar {
    volatile void* address; /* null: the BAR is absent */
    uint32_t length;        /* mapped bytes */
} qv_bar_t;

#define QV_BAR_COUNT 6
#define QV_PAGE_SIZE 4096u

#define QV_DMA_TO_DEVICE 1u   /* the board reads the page */
#define QV_DMA_FROM_DEVICE 2u /* the board writes the page */

#define QV_CAP_SYS_ADMIN 21u

/* Answers 1 when the interrupt was the board's; the shim then runs the
 * deferred handler outside interrupt context. */
typedef int (*qv_hard_handler_t)(uint32_t irq, void* device);
typedef int (*qv_deferred_handler_t)(uint64_t ignored, void* device);
typedef void (*qv_timer_routine_t)(qv_timer_t* timer);

/* The seven character-device callbacks, filled by the core. */
typedef struct _qv_fops {
    int64_t (*seek)(void* device, qv_file_t* file, int64_t offset, int whence);             /* 1 */
    int32_t (*mmap)(void* device, qv_file_t* file, void* area);                             /* 2 */
    int32_t (*fasync)(void* device, qv_file_t* file, int on);                               /* 3 */
    int32_t (*flush)(void* device, qv_file_t* file);                                        /* 4 */
    int64_t (*ioctl)(void* device, qv_file_t* file, uint32_t command, qv_uaddr_t argument); /* 5 */
    int32_t (*open)(void* device, qv_file_t* file);                                         /* 6 */
    int32_t (*release)(void* device, qv_file_t* file);                                      /* 7 */
} _qv_fops_t;

/* PCI function */
int qv_pci_enable_device(qv_pci_dev_t* dev);
void qv_pci_disable_device(qv_pci_dev_t* dev);
void qv_pci_toggle_master(qv_pci_dev_t* dev, int on);
int qv_pci_map_bars(qv_pci_dev_t* dev, qv_bar_t bars[QV_BAR_COUNT]);
void qv_pci_unmap_bars(qv_pci_dev_t* dev, qv_bar_t bars[QV_BAR_COUNT]);
/* Cookie, negative on failure. */
int32_t qv_pci_request_interrupt(qv_pci_dev_t* dev, qv_hard_handler_t hard, qv_deferred_handler_t deferred,
                                 const char* name, void* device);
/* A negative cookie releases nothing. */
void qv_pci_release_interrupt(qv_pci_dev_t* dev, int32_t cookie, void* device);

/* Register access: every BAR read and write goes through these. */
uint32_t qv_mmio_read32(const volatile void* address);
void qv_mmio_write32(volatile void* address, uint32_t value);

/* DMA. Bus address of the 4096-byte page at offset of a pinned range; 0 on failure. */
uint64_t qv_pci_dma_map_page(qv_pci_dev_t* dev, qv_pages_t* pages, void* kernel_base, uint64_t offset,
                             uint32_t direction);
void qv_pci_dma_unmap_page(qv_pci_dev_t* dev, uint64_t bus, uint32_t direction);
/* One 4096-byte page per call, bytes must be 4096; null on failure. */
void* qv_dma_alloc_coherent(qv_pci_dev_t* dev, uint32_t bytes, uint64_t* bus, uint32_t tag);
void qv_dma_free_coherent(qv_pci_dev_t* dev, uint32_t bytes, void* kernel_address, uint64_t bus);

/* User memory. Pinning answers 1 when every page of the range is pinned. */
int qv_lock_pages(qv_pages_t** pages, qv_uaddr_t address, uint64_t bytes);
void qv_unlock_pages(qv_pages_t* pages, uint64_t bytes);
/* A contiguous kernel view of a pinned range of the same size; null on failure. */
void* qv_map_user(qv_pages_t* pages, uint64_t bytes);
void qv_unmap_user(void* kernel_address);
/* Both answer the number of bytes NOT copied; 0 means all of them. */
uint64_t qv_copy_from_user(void* destination, qv_uaddr_t source, uint64_t bytes);
uint64_t qv_copy_to_user(qv_uaddr_t destination, const void* source, uint64_t bytes);

/* Kernel memory */
void* qv_vmalloc(uint64_t bytes, uint32_t tag);
void qv_vfree(void* memory);
void* qv_memcpy(void* destination, const void* source, size_t bytes);

/* Spin locks: not recursive; while held, local interrupts stay off. */
void qv_spin_lock_init(qv_spinlock_t* lock);
void qv_spin_lock(qv_spinlock_t* lock);
void qv_spin_unlock(qv_spinlock_t* lock);
int qv_spin_is_locked(qv_spinlock_t* lock);
void qv_spin_lock_irqsave(qv_spinlock_t* lock, uint64_t* save0, uint64_t* save1);
void qv_spin_unlock_irqrestore(qv_spinlock_t* lock, uint64_t save0, uint64_t save1);

/* Time: monotonic ticks (their rate stored through rate), system time in
 * 100-ns units. */
uint64_t qv_time_get(uint64_t* rate);
int64_t qv_time_get_real(void);
void qv_delay_us(uint32_t microseconds); /* busy wait: allowed under a spin lock */
void qv_sleep_us(uint32_t microseconds); /* sleeps: never under a lock or in an interrupt */

/* One-shot timers; the routine runs in timer context (no sleeping). A
 * negative due time is relative, in 100-ns units; otherwise absolute
 * system time. */
void qv_timer_init(qv_timer_t* timer, uint32_t slot, qv_timer_routine_t routine, void* device);
void qv_timer_set(qv_timer_t* timer, int64_t due, uint32_t slot);
void qv_timer_cancel(qv_timer_t* timer);

/* Character node; 0 on success. */
int qv_cdev_register(qv_cdev_record_t* record, qv_pci_dev_t* dev, void* device, const _qv_fops_t* fops,
                     const char* short_name, const char* path_name);
void qv_cdev_deregister(qv_cdev_record_t* record);

/* Caller */
qv_task_t* qv_current(void);
int qv_capable(uint32_t capability); /* 1 when the caller holds it */
const char* qv_module_name(void);

/* Text */
int qv_snprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int qv_tolower(int c);

#ifdef __cplusplus
}
#endif

#endif /* QV_SHIM_H */

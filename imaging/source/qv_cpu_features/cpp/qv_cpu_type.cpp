// The process-wide processor type, cache sizes and processor counts.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <unistd.h>

#include <atomic>
#include <thread>

namespace QuovantSoftware::cpu {

// Written without a lock: every writer stores the same detected value, so
// relaxed order is all the sharing needs.
std::atomic<uint32_t> cpuType{eCpu_UNKNOWN};
// In both sizes 0 stands for not yet detected; the getters below fill them on first use.
std::atomic<uint32_t> cacheSize{0};
std::atomic<uint32_t> l2CacheSize{0};

uint32_t qv_get_cpu_type_asm()
{
    return cpu_type_from(collect_cpuid_snapshot());
}

uint32_t qv_get_cpu_cache_size_asm()
{
    return cpu_cache_size_from(collect_cpuid_snapshot());
}

// The caller sets pInfo->idx first: it chooses the cache entry, and the whole record is then
// overwritten.
void qv_get_cpu_cache_info_asm(CPU_CACHE_INFO* pInfo)
{
    *pInfo = cpu_cache_info_from(collect_cpuid_snapshot(), pInfo->idx);
}

void qv_reset_cpu_state_asm()
{
    // sfence orders earlier stores, non-temporal ones included, before later ones; emms frees the
    // x87 registers that MMX code leaves marked in use. The memory clobber stops the compiler
    // moving memory accesses across them.
    __asm__ volatile("sfence\n\temms" ::: "memory");
}

} // namespace QuovantSoftware::cpu

using namespace QuovantSoftware::cpu;

eCpuType qvGetCpuType()
{
    uint32_t type = cpuType.load(std::memory_order_relaxed);
    if (type == eCpu_UNKNOWN) {
        type = qv_get_cpu_type_asm();
        cpuType.store(type, std::memory_order_relaxed);
    }
    return static_cast<eCpuType>(type);
}

// Replaces the type for the whole process; storing eCpu_UNKNOWN makes the next qvGetCpuType detect
// again.
void qvSetCpuType(eCpuType requiredCpuType)
{
    cpuType.store(requiredCpuType, std::memory_order_relaxed);
}

uint32_t qvGetNumberOfProcessors()
{
    // Counts configured processors, offline ones included; on failure sysconf gives -1, which
    // becomes 1.
    const long n = sysconf(_SC_NPROCESSORS_CONF);
    return n >= 1 ? static_cast<uint32_t>(n) : 1u;
}

uint32_t qvGetNumberOfPhisicalCores()
{
    return qvGetNumberOfProcessors();
}

uint32_t qvGetNumberOfAvailableCores()
{
    // May be 0, when the library cannot tell the count.
    return std::thread::hardware_concurrency();
}

uint32_t qvGetCpuCacheSize()
{
    uint32_t size = cacheSize.load(std::memory_order_relaxed);
    if (size == 0) {
        size = qv_get_cpu_cache_size_asm();
        cacheSize.store(size, std::memory_order_relaxed);
    }
    return size;
}

uint32_t qvGetCpuL2CacheSize()
{
    uint32_t size = l2CacheSize.load(std::memory_order_relaxed);
    if (size == 0) {
        CPU_CACHE_INFO info{L2, NONE, 0};
        qv_get_cpu_cache_info_asm(&info);
        // Only a unified L2 of nonzero size is taken; otherwise the default is stored.
        size = info.type == COMBINED && info.size != 0 ? info.size : DEFAULT_CACHE_SIZE;
        l2CacheSize.store(size, std::memory_order_relaxed);
    }
    return size;
}

void qvResetCpuState()
{
    qv_reset_cpu_state_asm();
}

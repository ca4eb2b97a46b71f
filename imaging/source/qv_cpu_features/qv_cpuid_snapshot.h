// What the processor answers to CPUID and XGETBV, collected once, and the
// pure decisions made from it. Only the collector executes CPUID, so every
// decision can be tested with registers of processors this host is not.
#pragma once

#include "qv_cpu_features/qv_cpu_type.h"

#include <array>
#include <cstdint>

namespace QuovantSoftware::cpu {

struct CpuidRegisters {
    uint32_t eax = 0;
    uint32_t ebx = 0;
    uint32_t ecx = 0;
    uint32_t edx = 0;
};

// Leaves are stored as read, even beyond the highest leaf the processor
// supports (where it answers with unrelated data); the decisions check the
// highest leaf before trusting one.
struct CpuidSnapshot {
    CpuidRegisters leaf0;        // highest standard leaf, vendor string
    CpuidRegisters leaf1;        // feature flags
    CpuidRegisters leaf7;        // structured extended features, sub-leaf 0
    CpuidRegisters extended0;    // 0x80000000: highest extended leaf
    CpuidRegisters extended1;    // 0x80000001: extended feature flags
    CpuidRegisters extended6;    // 0x80000006: AMD L2 and L3
    std::array<CpuidRegisters, 16> leaf4{}; // deterministic cache parameters, by sub-leaf
    std::array<CpuidRegisters, 16> extended1d{}; // 0x8000001D: AMD's cache parameters, by sub-leaf
    uint64_t xcr0 = 0;           // read only when the system set OSXSAVE
};

enum class CpuVendor { Other, Intel, AMD };

CpuVendor vendor_from(const CpuidSnapshot& s);

// The cumulative feature mask.
uint32_t cpu_type_from(const CpuidSnapshot& s);

// Bytes of the largest data or unified cache, DEFAULT_CACHE_SIZE when the
// processor reports none.
uint32_t cpu_cache_size_from(const CpuidSnapshot& s);

// Type and size of the cache at idx (type NONE and size 0 when unknown).
CPU_CACHE_INFO cpu_cache_info_from(const CpuidSnapshot& s, eCacheIndex idx);

// The second-level cache size as qvGetCpuL2CacheSize reports it.
uint32_t cpu_l2_cache_size_from(const CpuidSnapshot& s);

// Bytes of the highest-level data or unified cache that the cache-parameter
// leaf describes (leaf 4; on AMD 0x8000001D when the processor has topology
// extensions, else the L3, or the L2, of leaf 0x80000006); 0 when the
// processor describes none. Unlike cpu_cache_size_from, no default.
uint64_t last_level_cache_bytes_from(const CpuidSnapshot& s);

// Executes CPUID (and XGETBV when the system allows it) on this processor.
CpuidSnapshot collect_cpuid_snapshot();

} // namespace QuovantSoftware::cpu

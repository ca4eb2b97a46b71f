// The feature ladder and the cache sizes, decided from a CPUID snapshot.
#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <algorithm>

namespace QuovantSoftware::cpu {
namespace {

constexpr bool bit(uint32_t reg, unsigned n)
{
    return ((reg >> n) & 1u) != 0;
}

// "GenuineIntel" and "AuthenticAMD" as CPUID spells them in EBX, EDX, ECX.
constexpr uint32_t kIntelEbx = 0x756E6547, kIntelEdx = 0x49656E69, kIntelEcx = 0x6C65746E;
constexpr uint32_t kAmdEbx = 0x68747541, kAmdEdx = 0x69746E65, kAmdEcx = 0x444D4163;

uint32_t max_standard_leaf(const CpuidSnapshot& s)
{
    return s.leaf0.eax;
}

// A processor without extended leaves may answer 0x80000000 with data of
// another leaf; only a value in the extended range means anything.
uint32_t max_extended_leaf(const CpuidSnapshot& s)
{
    const uint32_t v = s.extended0.eax;
    return (v & 0xFFFF0000u) == 0x80000000u ? v : 0;
}

CpuidRegisters leaf7_checked(const CpuidSnapshot& s)
{
    return max_standard_leaf(s) >= 7 ? s.leaf7 : CpuidRegisters{};
}

CpuidRegisters extended1_checked(const CpuidSnapshot& s)
{
    return max_extended_leaf(s) >= 0x80000001u ? s.extended1 : CpuidRegisters{};
}

uint32_t saturate32(uint64_t v)
{
    return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

// Sets x line size x partitions x ways of one leaf-4 entry.
uint32_t leaf4_size(const CpuidRegisters& r)
{
    const uint64_t sets = uint64_t{r.ecx} + 1;
    const uint64_t line = (r.ebx & 0xFFFu) + 1;
    const uint64_t partitions = ((r.ebx >> 12) & 0x3FFu) + 1;
    const uint64_t ways = ((r.ebx >> 22) & 0x3FFu) + 1;
    return saturate32(sets * line * partitions * ways);
}

uint32_t amd_l2_size(const CpuidSnapshot& s)
{
    return saturate32(uint64_t{s.extended6.ecx >> 16} * 1024u);
}

uint32_t amd_l3_size(const CpuidSnapshot& s)
{
    return saturate32(uint64_t{s.extended6.edx >> 18} * 524288u);
}

} // namespace

CpuVendor vendor_from(const CpuidSnapshot& s)
{
    const auto& r = s.leaf0;
    if (r.ebx == kIntelEbx && r.edx == kIntelEdx && r.ecx == kIntelEcx)
        return CpuVendor::Intel;
    if (r.ebx == kAmdEbx && r.edx == kAmdEdx && r.ecx == kAmdEcx)
        return CpuVendor::AMD;
    return CpuVendor::Other;
}

uint32_t cpu_type_from(const CpuidSnapshot& s)
{
    const uint32_t ecx1 = s.leaf1.ecx;
    const uint32_t edx1 = s.leaf1.edx;
    const CpuidRegisters l7 = leaf7_checked(s);
    const CpuidRegisters e1 = extended1_checked(s);

    const bool avxUsable = (ecx1 & 0x18000000u) == 0x18000000u; // OSXSAVE and AVX
    bool osSavesAvx = false;
    uint32_t type;

    if (avxUsable) {
        osSavesAvx = (s.xcr0 & 6u) == 6u;
        const bool osSavesAvx512 = (s.xcr0 & 0xE6u) == 0xE6u;
        if (osSavesAvx512 && bit(l7.ebx, 16)) {
            // AVX-512F: the AVX2 level underneath is taken for granted. The
            // other AVX-512 subsets count only together with VL.
            type = 0x4937E;
            if (bit(l7.ebx, 31)) {
                type |= 0x200000;
                if (bit(l7.ebx, 30))
                    type |= 0x100000;
                if (bit(l7.ebx, 17))
                    type |= 0x80000;
                if (bit(l7.ecx, 1))
                    type |= 0x400000;
                if (bit(l7.ecx, 6))
                    type |= 0x800000;
            }
        } else if (osSavesAvx) {
            type = bit(l7.ebx, 5) ? 0x937E : 0x137E;
        } else {
            // The processor has AVX but the system does not save its state.
            type = 0x37E;
        }
    } else if (bit(ecx1, 20)) {
        type = 0x37E;
    } else if (bit(ecx1, 19)) {
        type = 0x17E;
    } else if (bit(ecx1, 9)) {
        type = 0x7E;
    } else if (bit(ecx1, 0)) {
        type = 0x3E;
    } else if (bit(edx1, 26)) {
        type = 0x1E;
    } else if (bit(edx1, 25)) {
        type = 0xE;
    } else {
        type = 0x2;
    }

    if (bit(edx1, 15))
        type |= eCpu_cmov;
    // FMA is VEX-encoded: without the system saving AVX state it raises #UD.
    if (osSavesAvx && bit(ecx1, 12))
        type |= eCpu_fma;
    if (bit(ecx1, 25))
        type |= eCpu_aes;
    if (bit(ecx1, 30))
        type |= eCpu_rdrand;
    if (bit(e1.ecx, 5))
        type |= eCpu_abm;
    if (bit(l7.ebx, 3))
        type |= cpu_bit::bmi1;
    if (bit(l7.ebx, 8))
        type |= cpu_bit::bmi2;
    if (bit(l7.ebx, 9))
        type |= eCpu_erms;

    switch (vendor_from(s)) {
    case CpuVendor::Intel:
        type |= eCpu_Intel;
        break;
    case CpuVendor::AMD:
        type |= eCpu_AMD;
        break;
    case CpuVendor::Other:
        break;
    }
    return type;
}

uint32_t cpu_cache_size_from(const CpuidSnapshot& s)
{
    if (vendor_from(s) == CpuVendor::AMD) {
        if (max_extended_leaf(s) < 0x80000006u)
            return DEFAULT_CACHE_SIZE;
        const uint32_t largest = std::max(amd_l2_size(s), amd_l3_size(s));
        return largest != 0 ? largest : DEFAULT_CACHE_SIZE;
    }

    const uint32_t maxLeaf = max_standard_leaf(s);
    if (maxLeaf >= 4) {
        uint32_t largest = 0;
        for (const CpuidRegisters& r : s.leaf4) {
            const uint32_t type = r.eax & 0x1Fu;
            if (type == NONE)
                break;
            if (type == INSTRUCTION)
                continue;
            largest = std::max(largest, leaf4_size(r));
        }
        return largest != 0 ? largest : DEFAULT_CACHE_SIZE;
    }
    if (maxLeaf == 0)
        return DEFAULT_CACHE_SIZE;
    return bit(s.leaf1.edx, 28) ? 524288 : DEFAULT_CACHE_SIZE;
}

CPU_CACHE_INFO cpu_cache_info_from(const CpuidSnapshot& s, eCacheIndex idx)
{
    CPU_CACHE_INFO info{idx, NONE, 0};
    if (vendor_from(s) == CpuVendor::AMD && max_extended_leaf(s) >= 0x80000006u) {
        // Only the L2 row is ever asked; AMD's leaf describes it unified.
        info.type = COMBINED;
        info.size = amd_l2_size(s);
    } else if (vendor_from(s) != CpuVendor::AMD && max_standard_leaf(s) >= 4) {
        if (idx < s.leaf4.size()) {
            const CpuidRegisters& r = s.leaf4[idx];
            info.type = static_cast<eCacheType>(r.eax & 0x1Fu);
            info.size = info.type == NONE ? 0 : leaf4_size(r);
        }
    } else {
        // Processors too old for leaf 4 describe their caches by descriptor
        // bytes; the one entry ever asked for is the unified L2.
        info.type = COMBINED;
        info.size = DEFAULT_CACHE_SIZE;
    }
    return info;
}

uint32_t cpu_l2_cache_size_from(const CpuidSnapshot& s)
{
    const CPU_CACHE_INFO info = cpu_cache_info_from(s, L2);
    return info.type == COMBINED && info.size != 0 ? info.size : DEFAULT_CACHE_SIZE;
}

uint64_t last_level_cache_bytes_from(const CpuidSnapshot& s)
{
    // Leaf 4 and 0x8000001D share one layout: entries up to the first of
    // type NONE, the level in EAX bits 7..5.
    const auto highest = [](const std::array<CpuidRegisters, 16>& entries) {
        uint32_t level = 0;
        uint64_t bytes = 0;
        for (const CpuidRegisters& r : entries) {
            const uint32_t type = r.eax & 0x1Fu;
            if (type == NONE)
                break;
            const uint32_t entryLevel = (r.eax >> 5) & 7u;
            if (type == INSTRUCTION || entryLevel < level)
                continue;
            const uint64_t size = leaf4_size(r);
            bytes = entryLevel > level ? size : std::max(bytes, size);
            level = entryLevel;
        }
        return bytes;
    };
    if (vendor_from(s) == CpuVendor::AMD) {
        const uint32_t maxExtended = max_extended_leaf(s);
        const bool topologyExtensions = bit(extended1_checked(s).ecx, 22);
        if (maxExtended >= 0x8000001Du && topologyExtensions) {
            const uint64_t bytes = highest(s.extended1d);
            if (bytes != 0)
                return bytes;
        }
        if (maxExtended < 0x80000006u)
            return 0;
        const uint64_t l3 = uint64_t{s.extended6.edx >> 18} * 524288u;
        return l3 != 0 ? l3 : uint64_t{s.extended6.ecx >> 16} * 1024u;
    }
    return max_standard_leaf(s) >= 4 ? highest(s.leaf4) : 0;
}

} // namespace QuovantSoftware::cpu

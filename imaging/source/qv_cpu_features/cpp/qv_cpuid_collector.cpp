// The one place that executes CPUID and XGETBV.
#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <cpuid.h>

namespace QuovantSoftware::cpu {
namespace {

CpuidRegisters cpuid(uint32_t leaf, uint32_t subLeaf = 0)
{
    CpuidRegisters r;
    __cpuid_count(leaf, subLeaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

// XGETBV spelled as bytes so that this unit needs no instruction-set option;
// the caller checks OSXSAVE first, without it the instruction faults.
uint64_t xgetbv0()
{
    uint32_t lo = 0, hi = 0;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t{hi} << 32) | lo;
}

} // namespace

CpuidSnapshot collect_cpuid_snapshot()
{
    CpuidSnapshot s;
    s.leaf0 = cpuid(0);
    // Every leaf is read whatever the highest one is: CPUID answers any leaf
    // without faulting, and the decisions discard what lies beyond.
    s.leaf1 = cpuid(1);
    s.leaf7 = cpuid(7, 0);
    if (s.leaf0.eax >= 4)
        for (uint32_t i = 0; i < s.leaf4.size(); ++i)
            s.leaf4[i] = cpuid(4, i);
    s.extended0 = cpuid(0x80000000u);
    s.extended1 = cpuid(0x80000001u);
    s.extended6 = cpuid(0x80000006u);
    if (s.extended0.eax >= 0x8000001Du && s.extended0.eax <= 0x8000FFFFu)
        for (uint32_t i = 0; i < s.extended1d.size(); ++i)
            s.extended1d[i] = cpuid(0x8000001Du, i);
    if ((s.leaf1.ecx >> 27) & 1u)
        s.xcr0 = xgetbv0();
    return s;
}

} // namespace QuovantSoftware::cpu

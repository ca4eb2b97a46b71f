// The detected mask against the compiler runtime's own reading of CPUID,
// which this process can consult on any processor, emulated ones included.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_cpu_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(CompilerOracle, FeatureBitsAgreeWithBuiltinCpuSupports)
{
    __builtin_cpu_init();
    const uint32_t t = qvGetCpuType();
    const bool vl = __builtin_cpu_supports("avx512vl");
    struct Bit {
        const char* name;
        uint32_t bit;
        bool expected;
    };
    // The subsets of AVX-512 count only together with VL.
    const Bit bits[] = {
        {"cmov", 0x1, __builtin_cpu_supports("cmov") != 0},
        {"mmx", 0x2, __builtin_cpu_supports("mmx") != 0},
        {"sse", 0x8, __builtin_cpu_supports("sse") != 0},
        {"sse2", 0x10, __builtin_cpu_supports("sse2") != 0},
        {"sse3", 0x20, __builtin_cpu_supports("sse3") != 0},
        {"ssse3", 0x40, __builtin_cpu_supports("ssse3") != 0},
        {"fma", 0x80, __builtin_cpu_supports("fma") != 0},
        {"sse4.1", 0x100, __builtin_cpu_supports("sse4.1") != 0},
        {"sse4.2", 0x200, __builtin_cpu_supports("sse4.2") != 0},
        // The runtime has no name for ABM; the instruction answers instead.
        {"abm", 0x400, qv_cpu_probe::lzcnt_executes()},
        {"aes", 0x800, __builtin_cpu_supports("aes") != 0},
        {"avx", 0x1000, __builtin_cpu_supports("avx") != 0},
        {"bmi", 0x4000, __builtin_cpu_supports("bmi") != 0},
        {"avx2", 0x8000, __builtin_cpu_supports("avx2") != 0},
        {"bmi2", 0x10000, __builtin_cpu_supports("bmi2") != 0},
        {"avx512f", 0x40000, __builtin_cpu_supports("avx512f") != 0},
        {"avx512dq", 0x80000, vl && __builtin_cpu_supports("avx512dq")},
        {"avx512bw", 0x100000, vl && __builtin_cpu_supports("avx512bw")},
        {"avx512vl", 0x200000, vl},
        {"avx512vbmi", 0x400000, vl && __builtin_cpu_supports("avx512vbmi")},
        {"avx512vbmi2", 0x800000, vl && __builtin_cpu_supports("avx512vbmi2")},
    };
    for (const Bit& b : bits)
        EXPECT_EQ((t & b.bit) != 0, b.expected) << b.name << " in 0x" << std::hex << t;
    const bool intel = __builtin_cpu_is("intel"), amd = __builtin_cpu_is("amd");
    EXPECT_EQ((t & eCpu_Intel) != 0, intel);
    EXPECT_EQ((t & eCpu_AMD) != 0, amd);
}

} // namespace

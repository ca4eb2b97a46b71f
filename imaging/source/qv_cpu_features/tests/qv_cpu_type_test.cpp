// The processor type of this host against what the kernel reports of it, and
// the caching and override rules of the process-wide values.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_cpu_features/qv_cpuid_snapshot.h"
#include "qv_cpu_probe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::set<std::string> cpuinfo_flags(std::string* vendor)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    std::set<std::string> flags;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(" \t") + 1);
        if (key == "vendor_id" && vendor->empty()) {
            std::istringstream(line.substr(colon + 1)) >> *vendor;
        } else if (key == "flags" && flags.empty()) {
            std::istringstream words(line.substr(colon + 1));
            for (std::string w; words >> w;)
                flags.insert(w);
        }
    }
    return flags;
}

// The host's mask by the ladder's rules from the kernel's flag names: the
// MMX-extension bit is left out (the ladder assumes it), and the AVX-512
// subsets count only with VL. ABM is asked of the processor itself, since a
// hypervisor may set its CPUID bit while the guest's flag list lacks "abm".
TEST(HostProcessor, MaskAgreesWithProcCpuinfo)
{
    std::string vendor;
    const std::set<std::string> f = cpuinfo_flags(&vendor);
    ASSERT_FALSE(f.empty()) << "no flags line in /proc/cpuinfo";
    auto has = [&](const char* name) { return f.count(name) != 0; };
    const bool vl = has("avx512vl") && has("avx512f");
    struct Bit {
        uint32_t bit;
        const char* name;
        bool present;
    };
    const Bit bits[] = {
        {0x1, "cmov", has("cmov")},
        {0x2, "mmx", has("mmx")},
        {0x8, "sse", has("sse")},
        {0x10, "sse2", has("sse2")},
        {0x20, "sse3", has("pni")},
        {0x40, "ssse3", has("ssse3")},
        {0x80, "fma", has("fma") && has("avx")},
        {0x100, "sse4.1", has("sse4_1")},
        {0x200, "sse4.2", has("sse4_2")},
        {0x400, "abm (lzcnt probe)", qv_cpu_probe::lzcnt_executes()},
        {0x800, "aes", has("aes")},
        {0x1000, "avx", has("avx")},
        {0x2000, "rdrand", has("rdrand")},
        {0x4000, "bmi1", has("bmi1")},
        {0x8000, "avx2", has("avx2")},
        {0x10000, "bmi2", has("bmi2")},
        {0x20000, "erms", has("erms")},
        {0x40000, "avx512f", has("avx512f")},
        {0x80000, "avx512dq", vl && has("avx512dq")},
        {0x100000, "avx512bw", vl && has("avx512bw")},
        {0x200000, "avx512vl", vl},
        {0x400000, "avx512vbmi", vl && has("avx512vbmi")},
        {0x800000, "avx512vbmi2", vl && has("avx512_vbmi2")},
    };
    uint32_t expected = 0;
    for (const Bit& b : bits)
        if (b.present)
            expected |= b.bit;
    if (vendor == "GenuineIntel")
        expected |= eCpu_Intel;
    else if (vendor == "AuthenticAMD")
        expected |= eCpu_AMD;

    qvSetCpuType(eCpu_UNKNOWN);
    const uint32_t detected = qvGetCpuType() & ~0x4u;
    std::string differing;
    for (const Bit& b : bits)
        if ((detected ^ expected) & b.bit)
            differing += std::string(" ") + b.name + ((detected & b.bit) ? " (detected only)" : " (expected only)");
    EXPECT_EQ(detected, expected) << std::hex << "detected 0x" << detected << ", expected 0x" << expected
                                  << "; bits:" << differing;
}

TEST(HostProcessor, L2CacheAgreesWithSysfs)
{
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index2/";
    std::ifstream level(dir + "level"), type(dir + "type"), size(dir + "size");
    int lv = 0;
    std::string ty, sz;
    if (!level || !type || !size)
        GTEST_SKIP() << "sysfs describes no cache index2; detected L2 " << qvGetCpuL2CacheSize() << " bytes";
    if (!(level >> lv) || !(type >> ty) || !(size >> sz) || lv != 2 || ty != "Unified")
        GTEST_SKIP() << "sysfs cache index2 is level " << lv << " type '" << ty << "', not a unified L2; detected L2 "
                     << qvGetCpuL2CacheSize() << " bytes";
    uint64_t bytes = std::stoull(sz);
    if (sz.back() == 'K')
        bytes *= 1024;
    else if (sz.back() == 'M')
        bytes *= 1024 * 1024;
    EXPECT_EQ(qvGetCpuL2CacheSize(), bytes);
    EXPECT_GE(qvGetCpuCacheSize(), qvGetCpuL2CacheSize());
}

TEST(HostProcessor, ProcessorCounts)
{
    const long configured = sysconf(_SC_NPROCESSORS_CONF);
    EXPECT_EQ(qvGetNumberOfProcessors(), static_cast<uint32_t>(configured > 0 ? configured : 1));
    EXPECT_EQ(qvGetNumberOfPhisicalCores(), qvGetNumberOfProcessors());
    EXPECT_EQ(qvGetNumberOfAvailableCores(), std::thread::hardware_concurrency());
}

// Restores detection for the next test whatever this one forced.
class CpuTypeOverride : public testing::Test {
protected:
    void TearDown() override { qvSetCpuType(eCpu_UNKNOWN); }
};

TEST_F(CpuTypeOverride, ForcedValueIsReturnedExactly)
{
    qvSetCpuType(eCpu_sse2);
    EXPECT_EQ(qvGetCpuType(), 0x1Fu);
    qvSetCpuType(eCpu_plain);
    EXPECT_EQ(qvGetCpuType(), 0u);
}

TEST_F(CpuTypeOverride, UnknownMakesTheNextCallDetect)
{
    const uint32_t detected =
        QuovantSoftware::cpu::cpu_type_from(QuovantSoftware::cpu::collect_cpuid_snapshot());
    qvSetCpuType(eCpu_avx512vbmi2);
    qvSetCpuType(eCpu_UNKNOWN);
    EXPECT_EQ(qvGetCpuType(), detected);
    EXPECT_EQ(QuovantSoftware::cpu::cpuType.load(), detected) << "the detected value is cached";
}

TEST(CacheSizes, ComputedOnceThenKept)
{
    using QuovantSoftware::cpu::l2CacheSize;
    const uint32_t first = qvGetCpuL2CacheSize();
    EXPECT_NE(first, 0u);
    // A cached value is returned as it stands, without asking the processor.
    l2CacheSize.store(12345);
    EXPECT_EQ(qvGetCpuL2CacheSize(), 12345u);
    l2CacheSize.store(0);
    EXPECT_EQ(qvGetCpuL2CacheSize(), first);
}

// After MMX code the x87 stack is full; without EMMS the next long double
// arithmetic yields a NaN.
TEST(ResetCpuState, LeavesTheFloatingPointStackUsable)
{
    __asm__ volatile("movq %%rax, %%mm0" : : "a"(uint64_t{0x1234}) : "mm0");
    qvResetCpuState();
    volatile long double a = 1.5L, b = 2.25L;
    const long double c = a * b + a;
    EXPECT_EQ(c, 4.875L);
}

} // namespace

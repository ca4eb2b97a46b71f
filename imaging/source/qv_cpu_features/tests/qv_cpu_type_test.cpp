// The processor type of this host against what the kernel reports of it, and
// the caching and override rules of the process-wide values.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_cpu_features/qv_cpuid_snapshot.h"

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
// subsets count only with VL.
TEST(HostProcessor, MaskAgreesWithProcCpuinfo)
{
    std::string vendor;
    const std::set<std::string> f = cpuinfo_flags(&vendor);
    ASSERT_FALSE(f.empty()) << "no flags line in /proc/cpuinfo";
    auto has = [&](const char* name) { return f.count(name) != 0; };
    const bool vl = has("avx512vl") && has("avx512f");
    const std::pair<uint32_t, bool> bits[] = {
        {0x1, has("cmov")},          {0x2, has("mmx")},           {0x8, has("sse")},
        {0x10, has("sse2")},         {0x20, has("pni")},          {0x40, has("ssse3")},
        {0x80, has("fma") && has("avx")}, {0x100, has("sse4_1")}, {0x200, has("sse4_2")},
        {0x400, has("abm")},         {0x800, has("aes")},         {0x1000, has("avx")},
        {0x2000, has("rdrand")},     {0x4000, has("bmi1")},       {0x8000, has("avx2")},
        {0x10000, has("bmi2")},      {0x20000, has("erms")},      {0x40000, has("avx512f")},
        {0x80000, vl && has("avx512dq")}, {0x100000, vl && has("avx512bw")}, {0x200000, vl},
        {0x400000, vl && has("avx512vbmi")}, {0x800000, vl && has("avx512_vbmi2")},
    };
    uint32_t expected = 0;
    for (const auto& [bit, present] : bits)
        if (present)
            expected |= bit;
    if (vendor == "GenuineIntel")
        expected |= eCpu_Intel;
    else if (vendor == "AuthenticAMD")
        expected |= eCpu_AMD;

    qvSetCpuType(eCpu_UNKNOWN);
    const uint32_t detected = qvGetCpuType();
    EXPECT_EQ(detected & ~0x4u, expected) << std::hex << "detected 0x" << detected << ", expected 0x" << expected;
}

TEST(HostProcessor, L2CacheAgreesWithSysfs)
{
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index2/";
    std::ifstream level(dir + "level"), type(dir + "type"), size(dir + "size");
    int lv = 0;
    std::string ty, sz;
    if (!(level >> lv) || !(type >> ty) || !(size >> sz) || lv != 2 || ty != "Unified")
        GTEST_SKIP() << "no unified L2 described in sysfs";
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

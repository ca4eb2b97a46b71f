// The feature ladder and cache sizes from synthetic CPUID answers.
#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

using namespace QuovantSoftware::cpu;

namespace {

// Register bits as the processor manuals number them.
constexpr uint32_t bit(unsigned n)
{
    return 1u << n;
}
// Leaf 1 EDX
constexpr uint32_t kCmov = bit(15), kSse = bit(25), kSse2 = bit(26), kHtt = bit(28);
// Leaf 1 ECX
constexpr uint32_t kSse3 = bit(0), kSsse3 = bit(9), kFma = bit(12), kSse41 = bit(19), kSse42 = bit(20),
                   kAes = bit(25), kOsxsave = bit(27), kAvx = bit(28), kRdrand = bit(30);
// Leaf 7 EBX / ECX
constexpr uint32_t kBmi1 = bit(3), kAvx2 = bit(5), kBmi2 = bit(8), kErms = bit(9), kAvx512f = bit(16),
                   kAvx512dq = bit(17), kAvx512bw = bit(30), kAvx512vl = bit(31);
constexpr uint32_t kVbmi = bit(1), kVbmi2 = bit(6);
// Leaf 0x80000001 ECX
constexpr uint32_t kAbm = bit(5);
// XCR0: x87, SSE, AVX, opmask, ZMM upper halves, ZMM 16-31
constexpr uint64_t kXcrSseAvx = 0x7, kXcrAvx512 = 0xE7;

struct Regs {
    const char* vendor = "GenuineIntel";
    uint32_t maxLeaf = 0xD;
    uint32_t edx1 = 0, ecx1 = 0;
    uint32_t ebx7 = 0, ecx7 = 0;
    uint32_t maxExtended = 0x80000008u;
    uint32_t ecxExt1 = 0;
    uint64_t xcr0 = 0;
};

CpuidSnapshot make(const Regs& r)
{
    CpuidSnapshot s;
    s.leaf0.eax = r.maxLeaf;
    // The vendor string reads EBX, EDX, ECX in that order.
    std::memcpy(&s.leaf0.ebx, r.vendor + 0, 4);
    std::memcpy(&s.leaf0.edx, r.vendor + 4, 4);
    std::memcpy(&s.leaf0.ecx, r.vendor + 8, 4);
    s.leaf1.edx = r.edx1;
    s.leaf1.ecx = r.ecx1;
    s.leaf7.ebx = r.ebx7;
    s.leaf7.ecx = r.ecx7;
    s.extended0.eax = r.maxExtended;
    s.extended1.ecx = r.ecxExt1;
    s.xcr0 = r.xcr0;
    return s;
}

constexpr uint32_t kBaseEdx = kCmov | kSse | kSse2;
constexpr uint32_t kSse42Ecx = kSse3 | kSsse3 | kSse41 | kSse42;
constexpr uint32_t kAvxEcx = kSse42Ecx | kOsxsave | kAvx;

struct LadderCase {
    const char* name;
    Regs regs;
    uint32_t expected;
};

const LadderCase kLadder[] = {
    {"nothing", {.vendor = "GenuineIntel", .maxLeaf = 1}, eCpu_mmx | eCpu_Intel},
    {"cmov_only", {.maxLeaf = 1, .edx1 = kCmov}, eCpu_cmov | eCpu_mmx | eCpu_Intel},
    // Below SSE2 the ladder assumes MMX and its extensions.
    {"sse", {.maxLeaf = 1, .edx1 = kCmov | kSse}, eCpu_sse | eCpu_Intel},
    {"sse_without_cmov", {.maxLeaf = 1, .edx1 = kSse}, (eCpu_sse & ~eCpu_cmov) | eCpu_Intel},
    {"sse2", {.maxLeaf = 1, .edx1 = kBaseEdx}, eCpu_sse2 | eCpu_Intel},
    {"sse3", {.edx1 = kBaseEdx, .ecx1 = kSse3}, eCpu_sse3 | eCpu_Intel},
    {"ssse3", {.edx1 = kBaseEdx, .ecx1 = kSse3 | kSsse3}, eCpu_sse3s | eCpu_Intel},
    // Each rung is decided by its own bit, not by the bits below it.
    {"ssse3_bit_alone", {.edx1 = kBaseEdx, .ecx1 = kSsse3}, eCpu_sse3s | eCpu_Intel},
    {"sse41", {.edx1 = kBaseEdx, .ecx1 = kSse3 | kSsse3 | kSse41}, eCpu_sse41 | eCpu_Intel},
    {"sse42", {.edx1 = kBaseEdx, .ecx1 = kSse42Ecx}, eCpu_sse42 | eCpu_Intel},
    {"avx", {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .xcr0 = kXcrSseAvx}, eCpu_avx | eCpu_Intel},
    {"avx2", {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx2, .xcr0 = kXcrSseAvx}, eCpu_avx2 | eCpu_Intel},
    // AVX without OSXSAVE is not usable: the SSE ladder decides.
    {"avx_without_osxsave", {.edx1 = kBaseEdx, .ecx1 = kSse42Ecx | kAvx | kFma, .ebx7 = kAvx2},
     eCpu_sse42 | eCpu_Intel},
    // OSXSAVE but the system saves no AVX state: SSE4.2 level, and no FMA.
    {"os_without_avx_state",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx | kFma, .ebx7 = kAvx2 | kAvx512f, .xcr0 = 0x3},
     eCpu_sse42 | eCpu_Intel},
    {"fma_with_avx_state", {.edx1 = kBaseEdx, .ecx1 = kAvxEcx | kFma, .ebx7 = kAvx2, .xcr0 = kXcrSseAvx},
     eCpu_avx2 | eCpu_fma | eCpu_Intel},
    // AVX-512F on a system that saves only SSE and AVX state.
    {"avx512_without_zmm_state",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx2 | kAvx512f | kAvx512vl | kAvx512bw, .xcr0 = 0x6},
     eCpu_avx2 | eCpu_Intel},
    // Without VL the other subsets do not count.
    {"avx512f_without_vl",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx2 | kAvx512f | kAvx512bw | kAvx512dq, .ecx7 = kVbmi | kVbmi2,
      .xcr0 = kXcrAvx512},
     eCpu_avx512f | eCpu_Intel},
    {"avx512_bw_dq_vl",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx2 | kAvx512f | kAvx512vl | kAvx512bw | kAvx512dq,
      .xcr0 = kXcrAvx512},
     eCpu_avx512bwdqvl | eCpu_Intel},
    {"avx512_vbmi2",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx2 | kAvx512f | kAvx512vl | kAvx512bw | kAvx512dq,
      .ecx7 = kVbmi | kVbmi2, .xcr0 = kXcrAvx512},
     eCpu_avx512bwdqvl | eCpu_avx512vbmi2 | eCpu_Intel},
    // The AVX-512 branch takes the AVX2 level for granted.
    {"avx512f_assumes_avx2", {.edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = kAvx512f | kAvx512vl, .xcr0 = kXcrAvx512},
     eCpu_avx512vl | eCpu_Intel},
    // Leaf 7 beyond the highest leaf holds unrelated data: nothing of it counts.
    {"max_leaf_5_garbage_leaf7",
     {.maxLeaf = 5, .edx1 = kBaseEdx, .ecx1 = kAvxEcx, .ebx7 = 0xFFFFFFFF, .ecx7 = 0xFFFFFFFF, .xcr0 = kXcrAvx512},
     eCpu_avx | eCpu_Intel},
    {"max_leaf_5_garbage_leaf7_sse2", {.maxLeaf = 5, .edx1 = kBaseEdx, .ebx7 = 0xFFFFFFFF},
     eCpu_sse2 | eCpu_Intel},
    {"gpr_features",
     {.edx1 = kBaseEdx, .ecx1 = kSse42Ecx | kAes | kRdrand, .ebx7 = kBmi1 | kBmi2 | kErms, .ecxExt1 = kAbm},
     eCpu_sse42 | eCpu_aes | eCpu_rdrand | eCpu_bmi2 | eCpu_erms | eCpu_Intel},
    // 0x80000001 beyond the highest extended leaf does not count either.
    {"abm_without_extended_leaf", {.edx1 = kBaseEdx, .maxExtended = 0x80000000u, .ecxExt1 = kAbm},
     eCpu_sse2 | eCpu_Intel},
    {"extended_range_garbage", {.edx1 = kBaseEdx, .maxExtended = 0x00000D0Du, .ecxExt1 = kAbm},
     eCpu_sse2 | eCpu_Intel},
    {"amd_vendor", {.vendor = "AuthenticAMD", .edx1 = kBaseEdx, .ecx1 = kSse3}, eCpu_venice},
    {"other_vendor", {.vendor = "CentaurHauls", .edx1 = kBaseEdx}, eCpu_sse2},
    {"near_miss_vendor", {.vendor = "GenuineIntex", .edx1 = kBaseEdx}, eCpu_sse2},
    // A desktop processor with AVX2 on a system that saves no AVX-512 state.
    {"desktop_example",
     {.edx1 = kBaseEdx, .ecx1 = kAvxEcx | kFma | kAes | kRdrand, .ebx7 = kAvx2 | kBmi1 | kBmi2 | kErms,
      .ecxExt1 = kAbm, .xcr0 = kXcrSseAvx},
     0x937Fu + 0x80 + 0x4000 + 0x10000 + 0x400 + 0x20000 + 0x800 + 0x2000 + eCpu_Intel},
};

void PrintTo(const LadderCase& c, std::ostream* os)
{
    *os << c.name;
}

class Ladder : public testing::TestWithParam<LadderCase> {};

TEST_P(Ladder, Mask)
{
    const LadderCase& c = GetParam();
    EXPECT_EQ(cpu_type_from(make(c.regs)), c.expected) << std::hex << "expected 0x" << c.expected;
}

INSTANTIATE_TEST_SUITE_P(Cpuid, Ladder, testing::ValuesIn(kLadder),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ladder, BwDqVlContainsTheWholeLevel)
{
    const uint32_t t = cpu_type_from(make({.edx1 = kBaseEdx, .ecx1 = kAvxEcx,
                                           .ebx7 = kAvx512f | kAvx512vl | kAvx512bw | kAvx512dq,
                                           .xcr0 = kXcrAvx512}));
    EXPECT_EQ(t & eCpu_avx512bwdqvl, uint32_t{eCpu_avx512bwdqvl});
}

// Leaf-4 entry: EAX type and level, EBX ways/partitions/line, ECX sets.
CpuidRegisters leaf4(eCacheType type, uint32_t level, uint32_t ways, uint32_t partitions, uint32_t line,
                     uint32_t sets)
{
    CpuidRegisters r;
    r.eax = type | (level << 5);
    r.ebx = (ways - 1) << 22 | (partitions - 1) << 12 | (line - 1);
    r.ecx = sets - 1;
    return r;
}

CpuidSnapshot intel_with_caches()
{
    CpuidSnapshot s = make({.maxLeaf = 0x16});
    s.leaf4[0] = leaf4(DATA, 1, 12, 1, 64, 64);         // 48 KiB
    s.leaf4[1] = leaf4(INSTRUCTION, 1, 8, 1, 64, 64);   // 32 KiB
    s.leaf4[2] = leaf4(COMBINED, 2, 20, 1, 64, 1024);   // 1.25 MiB
    s.leaf4[3] = leaf4(COMBINED, 3, 12, 1, 64, 40960);  // 30 MiB
    return s;
}

TEST(CacheSize, IntelLeaf4)
{
    const CpuidSnapshot s = intel_with_caches();
    EXPECT_EQ(cpu_cache_size_from(s), 30u * 1024 * 1024);
    EXPECT_EQ(cpu_l2_cache_size_from(s), 1310720u);
    const CPU_CACHE_INFO l1 = cpu_cache_info_from(s, L1D);
    EXPECT_EQ(l1.type, DATA);
    EXPECT_EQ(l1.size, 48u * 1024);
}

TEST(CacheSize, IntelEnumerationStopsAtTheFirstEmptyEntry)
{
    CpuidSnapshot s = intel_with_caches();
    s.leaf4[2] = {};
    // Entry 3 lies past the end of the list and is not a cache.
    EXPECT_EQ(cpu_cache_size_from(s), 48u * 1024);
    EXPECT_EQ(cpu_l2_cache_size_from(s), DEFAULT_CACHE_SIZE);
}

TEST(CacheSize, IntelInstructionCachesAreSkipped)
{
    CpuidSnapshot s = make({.maxLeaf = 4});
    s.leaf4[0] = leaf4(INSTRUCTION, 1, 8, 1, 64, 4096); // 2 MiB, but instructions
    s.leaf4[1] = leaf4(DATA, 1, 8, 1, 64, 64);
    EXPECT_EQ(cpu_cache_size_from(s), 32u * 1024);
}

TEST(CacheSize, IntelSecondEntryThatIsNotUnifiedGivesTheDefault)
{
    CpuidSnapshot s = intel_with_caches();
    s.leaf4[2] = leaf4(DATA, 2, 20, 1, 64, 1024);
    EXPECT_EQ(cpu_l2_cache_size_from(s), DEFAULT_CACHE_SIZE);
}

TEST(CacheSize, OldProcessors)
{
    EXPECT_EQ(cpu_cache_size_from(make({.maxLeaf = 0})), DEFAULT_CACHE_SIZE);
    EXPECT_EQ(cpu_cache_size_from(make({.maxLeaf = 2, .edx1 = kHtt})), 524288u);
    EXPECT_EQ(cpu_cache_size_from(make({.maxLeaf = 2})), DEFAULT_CACHE_SIZE);
    // Leaf 4 data read past the highest leaf is ignored.
    CpuidSnapshot s = make({.maxLeaf = 3});
    s.leaf4[0] = leaf4(COMBINED, 2, 16, 1, 64, 4096);
    EXPECT_EQ(cpu_cache_size_from(s), DEFAULT_CACHE_SIZE);
    EXPECT_EQ(cpu_l2_cache_size_from(s), DEFAULT_CACHE_SIZE);
}

TEST(CacheSize, Amd)
{
    CpuidSnapshot s = make({.vendor = "AuthenticAMD", .maxLeaf = 0x10, .maxExtended = 0x80000020u});
    s.extended6.ecx = 512u << 16; // L2 512 KiB
    s.extended6.edx = 64u << 18;  // L3 64 x 512 KiB
    EXPECT_EQ(cpu_cache_size_from(s), 32u * 1024 * 1024);
    EXPECT_EQ(cpu_l2_cache_size_from(s), 524288u);
    // AMD never reads leaf 4, whatever it holds.
    s.leaf4[2] = leaf4(COMBINED, 2, 16, 1, 64, 65536);
    EXPECT_EQ(cpu_l2_cache_size_from(s), 524288u);

    s.extended6.edx = 0; // no L3: the L2 is the largest
    EXPECT_EQ(cpu_cache_size_from(s), 524288u);
    s.extended6.ecx = 0; // neither
    EXPECT_EQ(cpu_cache_size_from(s), DEFAULT_CACHE_SIZE);
    EXPECT_EQ(cpu_l2_cache_size_from(s), DEFAULT_CACHE_SIZE);
}

TEST(CacheSize, AmdWithoutLeaf80000006)
{
    CpuidSnapshot s = make({.vendor = "AuthenticAMD", .maxLeaf = 1, .maxExtended = 0x80000004u});
    s.extended6.ecx = 1024u << 16;
    EXPECT_EQ(cpu_cache_size_from(s), DEFAULT_CACHE_SIZE);
    EXPECT_EQ(cpu_l2_cache_size_from(s), DEFAULT_CACHE_SIZE);
}

TEST(CacheSize, ProductsDoNotWrap)
{
    CpuidSnapshot s = make({.maxLeaf = 4});
    s.leaf4[0] = leaf4(COMBINED, 3, 1024, 1024, 4096, 1); // 2^32 bytes
    EXPECT_EQ(cpu_cache_size_from(s), 0xFFFFFFFFu);
}

// An AMD EPYC guest as the tree's collector read it: 0x80000006 gives a
// 320 MiB L3 (EDX 0x0a009140) while leaf 0x8000001D, and the kernel's cache
// list, describe 32 MiB shared by its 16 cores.
CpuidSnapshot amd_guest_with_cache_parameters()
{
    CpuidSnapshot s = make({.vendor = "AuthenticAMD", .maxLeaf = 0x10, .maxExtended = 0x80000021u,
                            .ecxExt1 = 0x004003f3});
    s.extended6.ecx = 0x04006140;
    s.extended6.edx = 0x0a009140;
    s.extended1d[0] = {0x00000121, 0x01c0003f, 0x0000003f, 0x00000000};
    s.extended1d[1] = {0x00000122, 0x01c0003f, 0x0000003f, 0x00000000};
    s.extended1d[2] = {0x00000143, 0x01c0003f, 0x000007ff, 0x00000002};
    s.extended1d[3] = {0x0003c163, 0x03c0003f, 0x00007fff, 0x00000001};
    return s;
}

TEST(LastLevelCache, AmdReadsTheCacheParameterLeaf)
{
    CpuidSnapshot s = amd_guest_with_cache_parameters();
    EXPECT_EQ(last_level_cache_bytes_from(s), 32u << 20);
    // The documented cache query keeps the older leaf.
    EXPECT_EQ(cpu_cache_size_from(s), 320u << 20);

    // Without topology extensions (0x80000001 ECX bit 22) the parameter
    // leaf means nothing: the older leaf's L3, then its L2.
    s.extended1.ecx &= ~bit(22);
    EXPECT_EQ(last_level_cache_bytes_from(s), 320u << 20);
    s.extended6.edx = 0;
    EXPECT_EQ(last_level_cache_bytes_from(s), 1u << 20);
    s.extended6.ecx = 0;
    EXPECT_EQ(last_level_cache_bytes_from(s), 0u);
}

TEST(LastLevelCache, AmdParameterLeafEmptyOrBeyondTheHighestLeaf)
{
    CpuidSnapshot s = amd_guest_with_cache_parameters();
    s.extended0.eax = 0x8000001Cu;
    EXPECT_EQ(last_level_cache_bytes_from(s), 320u << 20);
    s = amd_guest_with_cache_parameters();
    s.extended1d = {};
    EXPECT_EQ(last_level_cache_bytes_from(s), 320u << 20);
    s.extended0.eax = 0x80000005u;
    EXPECT_EQ(last_level_cache_bytes_from(s), 0u);
}

TEST(LastLevelCache, IntelHighestLevelOfLeaf4)
{
    CpuidSnapshot s = intel_with_caches();
    EXPECT_EQ(last_level_cache_bytes_from(s), 30u * 1024 * 1024);
    // The last level, not the largest: an L3 below the L2 still counts.
    s.leaf4[3] = leaf4(COMBINED, 3, 8, 1, 64, 1024);
    EXPECT_EQ(last_level_cache_bytes_from(s), 512u * 1024);
    // Instruction entries never count; the list ends at the first empty one.
    s.leaf4[2] = {};
    EXPECT_EQ(last_level_cache_bytes_from(s), 48u * 1024);
    EXPECT_EQ(last_level_cache_bytes_from(make({.maxLeaf = 3})), 0u);
}

// CPUID as real processors answered it, recorded with the tree's collector;
// masks and L2 sizes read off the manuals' bits and cache formulas by hand.
struct RecordedCase {
    const char* name;
    CpuidSnapshot snapshot;
    uint32_t expected;
    uint32_t l2Bytes;
};

void PrintTo(const RecordedCase& c, std::ostream* os)
{
    *os << c.name;
}

const RecordedCase kRecorded[] = {
    // An AMD EPYC (family 19h) guest. Its /proc/cpuinfo may lack "abm" while
    // 0x80000001 ECX bit 5 is set; the processor executes LZCNT. No AVX-512.
    // L2 from 0x80000006 ECX[31:16]: 0x200 KiB.
    {"amd_epyc_guest",
     {.leaf0 = {0x00000010, 0x68747541, 0x444d4163, 0x69746e65},
      .leaf1 = {0x00a00f11, 0x07080800, 0xfffa3203, 0x178bfbfd},
      .leaf7 = {0x00000000, 0x219c07ab, 0x0040069c, 0x88000010},
      .extended0 = {0x80000022, 0x68747541, 0x444d4163, 0x69746e65},
      .extended1 = {0x00a00f11, 0x40000000, 0x004003f3, 0x2fd3fbfd},
      .extended6 = {0x48002200, 0x68004200, 0x02006140, 0x08009140},
      .xcr0 = 0x207},
     eCpu_avx2 | eCpu_fma | eCpu_aes | eCpu_rdrand | eCpu_bmi2 | eCpu_erms | eCpu_AMD,
     512 * 1024},
    // An Intel Skylake server as qemu's Skylake-Server model presents it
    // without AVX-512 (its software emulation offers none). L2 from leaf 4
    // sub-leaf 2: 16 ways x 1 partition x 64-byte lines x 4096 sets.
    {"intel_skylake_server_model",
     {.leaf0 = {0x0000000d, 0x756e6547, 0x6c65746e, 0x49656e69},
      .leaf1 = {0x00050654, 0x00000800, 0xfed83203, 0x078bfbfd},
      .leaf7 = {0x00000000, 0x019803a9, 0x00000008, 0x00000000},
      .extended0 = {0x80000008, 0x756e6547, 0x6c65746e, 0x49656e69},
      .extended1 = {0x00050654, 0x00000000, 0x00000021, 0x2c100800},
      .extended6 = {0x00000000, 0x42004200, 0x02008140, 0x00808140},
      .leaf4 = {{{0x00000121, 0x01c0003f, 0x0000003f, 0x00000001},
                 {0x00000122, 0x01c0003f, 0x0000003f, 0x00000001},
                 {0x00000143, 0x03c0003f, 0x00000fff, 0x00000001},
                 {0x00000163, 0x03c0003f, 0x00003fff, 0x00000006}}},
      .xcr0 = 0x207},
     eCpu_avx2 | eCpu_fma | eCpu_aes | eCpu_rdrand | eCpu_bmi2 | eCpu_erms | eCpu_Intel,
     16 * 64 * 4096},
};

class Recorded : public testing::TestWithParam<RecordedCase> {};

TEST_P(Recorded, MaskAndL2)
{
    const RecordedCase& c = GetParam();
    EXPECT_EQ(cpu_type_from(c.snapshot), c.expected) << std::hex << "expected 0x" << c.expected;
    EXPECT_EQ(cpu_l2_cache_size_from(c.snapshot), c.l2Bytes);
}

INSTANTIATE_TEST_SUITE_P(Cpuid, Recorded, testing::ValuesIn(kRecorded),
                         [](const testing::TestParamInfo<RecordedCase>& i) { return std::string(i.param.name); });

} // namespace

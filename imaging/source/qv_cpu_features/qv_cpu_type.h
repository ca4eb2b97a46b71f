// The processor's instruction-set features as one cumulative mask, cache
// sizes and processor counts: what every kernel selector and worker pool asks.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

// One bit per feature; a named level carries every bit below it on its line
// of descent, and the top four bits name the vendor.
enum eCpuType : uint32_t {
    eCpu_plain = 0x0,

    eCpu_cmov = 0x1,
    eCpu_mmx = 0x2,
    eCpu_mmp = 0x7,
    eCpu_sse = 0xF,
    eCpu_sse2 = 0x1F,
    eCpu_sse3 = 0x3F,
    eCpu_sse3s = 0x7F, // SSSE3
    eCpu_fma = 0x80,
    eCpu_sse41 = 0x17F,
    eCpu_sse42 = 0x37F,
    eCpu_abm = 0x400,
    eCpu_aes = 0x800,
    eCpu_avx = 0x137F,
    eCpu_rdrand = 0x2000,
    eCpu_bmi = 0x4400,
    eCpu_avx2 = 0x937F,
    eCpu_bmi2 = 0x14400,
    eCpu_erms = 0x20000,
    eCpu_avx512f = 0x4937F,
    eCpu_avx512dq = 0xC937F,
    eCpu_avx512bw = 0x14937F,
    eCpu_avx512vl = 0x24937F,
    eCpu_avx512vbmi = 0x74937F,
    eCpu_avx512vbmi2 = 0xF4937F,
    eCpu_avx512bwvl = 0x34937F,
    eCpu_avx512bwdqvl = 0x3C937F,

    eCpu_vendorMask = 0xF0000000,
    eCpu_Intel = 0x10000000,
    eCpu_AMD = 0x20000000,

    // Generations: names for masks only, never detected as such.
    eCpu_katmai = 0x1000000F,
    eCpu_willamette = 0x1000001F,
    eCpu_prescott = 0x1000003F,
    eCpu_merom = 0x1000007F,
    eCpu_penryn = 0x1000017F,
    eCpu_nehalem = 0x1000037F,
    eCpu_sandybridge = 0x1002137F,
    eCpu_ivybridge = 0x1002337F,
    eCpu_haswell = 0x1003F7FF,
    eCpu_skylake = 0x107FF7FF,
    eCpu_athlon = 0x20000007,
    eCpu_palomino = 0x2000000F,
    eCpu_clawhammer = 0x2000001F,
    eCpu_venice = 0x2000003F,
    eCpu_barcelona = 0x2000043F,
    eCpu_bulldozer = 0x200017FF,
    eCpu_piledriver = 0x200057FF,
    eCpu_zen = 0x2001F7FF,

    // All bits set: no detection has run yet.
    eCpu_UNKNOWN = 0xFFFFFFFF,
};
static_assert(sizeof(eCpuType) == 4);

// Single feature bits, for code that tests one feature rather than a level.
namespace QuovantSoftware::cpu_bit {
inline constexpr uint32_t cmov = 0x1;
inline constexpr uint32_t mmx = 0x2;
inline constexpr uint32_t mmx_ext = 0x4;
inline constexpr uint32_t sse = 0x8;
inline constexpr uint32_t sse2 = 0x10;
inline constexpr uint32_t sse3 = 0x20;
inline constexpr uint32_t ssse3 = 0x40;
inline constexpr uint32_t fma = 0x80;
inline constexpr uint32_t sse41 = 0x100;
inline constexpr uint32_t sse42 = 0x200;
inline constexpr uint32_t abm = 0x400;
inline constexpr uint32_t aes = 0x800;
inline constexpr uint32_t avx = 0x1000;
inline constexpr uint32_t rdrand = 0x2000;
inline constexpr uint32_t bmi1 = 0x4000;
inline constexpr uint32_t avx2 = 0x8000;
inline constexpr uint32_t bmi2 = 0x10000;
inline constexpr uint32_t erms = 0x20000;
inline constexpr uint32_t avx512f = 0x40000;
inline constexpr uint32_t avx512dq = 0x80000;
inline constexpr uint32_t avx512bw = 0x100000;
inline constexpr uint32_t avx512vl = 0x200000;
inline constexpr uint32_t avx512vbmi = 0x400000;
inline constexpr uint32_t avx512vbmi2 = 0x800000;
} // namespace QuovantSoftware::cpu_bit

namespace QuovantSoftware::cpu {

// Cache levels and kinds of the cache query; the kinds are the codes of the
// cache-type field of CPUID leaf 4.
enum eCacheIndex : uint32_t { L1D = 0, L1I = 1, L2 = 2, L3 = 3 };
enum eCacheType : uint32_t { NONE = 0, DATA = 1, INSTRUCTION = 2, COMBINED = 3 };

struct CPU_CACHE_INFO {
    eCacheIndex idx;
    eCacheType type;
    uint32_t size; // bytes
};

// Reported for a cache the processor says nothing usable about.
inline constexpr uint32_t DEFAULT_CACHE_SIZE = 262144;

// The cached answers of the calls below.
extern std::atomic<uint32_t> cpuType;     // eCpu_UNKNOWN until detected
extern std::atomic<uint32_t> cacheSize;   // 0 until computed
extern std::atomic<uint32_t> l2CacheSize; // 0 until computed

// The uncached detection routines behind them.
uint32_t qv_get_cpu_type_asm();
uint32_t qv_get_cpu_cache_size_asm();
void qv_get_cpu_cache_info_asm(CPU_CACHE_INFO* pInfo);
void qv_reset_cpu_state_asm();

// The processors of the affinity mask, lowered to the CPU quota of the
// cgroups that procSelfCgroup (the text of /proc/self/cgroup) names in the
// tree under cgroupRoot: the unified hierarchy's cpu.max at the root, and the
// cpu controller's cpu.cfs_quota_us and cpu.cfs_period_us under the folder
// named after its line's controllers ("cpu,cpuacct"). The smallest quota of
// those cgroups and of their ancestors, divided by its period and rounded
// up. "max", -1, a missing or unreadable file give no quota. At least 1.
uint32_t usable_processors_from(uint32_t affinityCount, const std::string& cgroupRoot, std::string_view procSelfCgroup);
// The processors the affinity mask of the calling thread holds; 0 when the
// system cannot tell.
uint32_t affinity_processor_count();

} // namespace QuovantSoftware::cpu

// The cached type; the first call detects it. A value stored by
// qvSetCpuType is returned unchanged, eCpu_UNKNOWN makes the next call
// detect again. Never fails and takes no lock.
eCpuType qvGetCpuType();
// Overrides the type for every kernel family not yet called.
void qvSetCpuType(eCpuType requiredCpuType);

// Configured processors, at least 1.
uint32_t qvGetNumberOfProcessors();
uint32_t qvGetNumberOfPhisicalCores();
// Online processors; 0 when the system cannot tell.
uint32_t qvGetNumberOfAvailableCores();
// The processors this process may use: its affinity mask, within the CPU
// quota of its cgroup; at least 1. Asked afresh on every call, since both can
// change while the process runs. What a codec left to choose its worker count
// sizes its pool by.
uint32_t qvGetNumberOfUsableProcessors();

// Bytes of the largest data or unified cache, and of the second level;
// computed once.
uint32_t qvGetCpuCacheSize();
uint32_t qvGetCpuL2CacheSize();

// Orders pending streaming stores and leaves the MMX state empty; every
// catch-all of the library calls it before answering
// QV_ERROR_EXCEPTION_OCCURED.
void qvResetCpuState();

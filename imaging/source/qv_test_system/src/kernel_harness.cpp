// Row naming, mask names and the ran/skipped report of the kernel harness.
#include "qv_test_system/kernel_harness.h"

#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>

namespace qvts {
namespace {

// Turns processor-type masks into names and back, and tells from a signal handler which kernel
// case was running when a fault came. A mask is looked up whole in kNamedMasks first and spelled
// bit by bit from kBits only when nothing matches. set_current_case and set_repeat_command fill
// static buffers that report_fault reads, so they have to be called before the code under test
// runs, with install_fault_reporter called once ahead of them. The forced mask and the set of
// families already reported are process-wide too.
struct Named {
    uint32_t mask;
    const char* name;
};

// Levels first, then generations: a mask that is exactly one of them is
// shown by that name.
constexpr Named kNamedMasks[] = {
    {eCpu_plain, "reference"},      {eCpu_cmov, "cmov"},
    {eCpu_mmx, "mmx"},              {eCpu_mmp, "mmp"},
    {eCpu_sse, "sse"},              {eCpu_sse2, "sse2"},
    {eCpu_sse3, "sse3"},            {eCpu_sse3s, "sse3s"},
    {eCpu_sse41, "sse41"},          {eCpu_sse42, "sse42"},
    {eCpu_abm, "abm"},              {eCpu_avx, "avx"},
    {eCpu_bmi, "bmi"},              {eCpu_avx2, "avx2"},
    {eCpu_bmi2, "bmi2"},            {eCpu_erms, "erms"},
    {eCpu_avx512f, "avx512f"},      {eCpu_avx512dq, "avx512dq"},
    {eCpu_avx512bw, "avx512bw"},    {eCpu_avx512vl, "avx512vl"},
    {eCpu_avx512vbmi, "avx512vbmi"}, {eCpu_avx512vbmi2, "avx512vbmi2"},
    {eCpu_avx512bwvl, "avx512bwvl"}, {eCpu_avx512bwdqvl, "avx512bwdqvl"},
    {eCpu_katmai, "katmai"},        {eCpu_willamette, "willamette"},
    {eCpu_prescott, "prescott"},    {eCpu_merom, "merom"},
    {eCpu_penryn, "penryn"},        {eCpu_nehalem, "nehalem"},
    {eCpu_sandybridge, "sandybridge"}, {eCpu_ivybridge, "ivybridge"},
    {eCpu_haswell, "haswell"},      {eCpu_skylake, "skylake"},
    {eCpu_athlon, "athlon"},        {eCpu_palomino, "palomino"},
    {eCpu_clawhammer, "clawhammer"}, {eCpu_venice, "venice"},
    {eCpu_barcelona, "barcelona"},  {eCpu_bulldozer, "bulldozer"},
    {eCpu_piledriver, "piledriver"}, {eCpu_zen, "zen"},
};

// One name per bit, lowest first.
constexpr Named kBits[] = {
    {0x1, "cmov"},        {0x2, "mmx"},          {0x4, "mmxext"},      {0x8, "sse"},
    {0x10, "sse2"},       {0x20, "sse3"},        {0x40, "ssse3"},      {0x80, "fma"},
    {0x100, "sse4.1"},    {0x200, "sse4.2"},     {0x400, "abm"},       {0x800, "aes"},
    {0x1000, "avx"},      {0x2000, "rdrand"},    {0x4000, "bmi1"},     {0x8000, "avx2"},
    {0x10000, "bmi2"},    {0x20000, "erms"},     {0x40000, "avx512f"}, {0x80000, "avx512dq"},
    {0x100000, "avx512bw"}, {0x200000, "avx512vl"}, {0x400000, "avx512vbmi"},
    {0x800000, "avx512vbmi2"}, {0x10000000, "intel"}, {0x20000000, "amd"},
};

// Joins the names of the set bits with single spaces, lowest bit first: 0x18 gives "sse sse2". A
// zero mask gives an empty string.
std::string bit_names(uint32_t mask)
{
    std::string out;
    for (const Named& b : kBits) {
        if (mask & b.mask) {
            if (!out.empty())
                out += ' ';
            out += b.name;
        }
    }
    // 0x30FFFFFF is the union of the bits in kBits (0 to 23, 28 and 29). What lies outside is
    // shown as one hex number, so 0x40000001 becomes "cmov 0x40000000". A new entry in kBits has
    // to be added to this constant as well, or its bit is printed twice.
    const uint32_t unnamed = mask & ~0x30FFFFFFu;
    if (unnamed) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%x", unnamed);
        if (!out.empty())
            out += ' ';
        out += buf;
    }
    return out;
}

// Relaxed loads and stores are enough, as the mask publishes no other data.
std::atomic<uint32_t> g_forcedMask{eCpu_UNKNOWN};

// Plain static arrays, because the signal handler reads them and must neither allocate nor lock.
// They start zeroed, and an empty string means that nothing is set.
char g_case[256];
char g_repeat[512];
// A row that touches an inaccessible page, executes an instruction this
// processor lacks, divides by zero, or trips an assertion of its checker.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The actions in force before installation, at the same index as their signal in kFaultSignals.
struct sigaction g_previous[std::size(kFaultSignals)];

// Cuts the text to fit and always terminates it: a label of 300 characters leaves 255 in g_case.
// The size must be at least 1, since size - 1 would wrap at zero.
void copy_text(char* to, size_t size, std::string_view text)
{
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    // Clearing a label with {} takes this path.
    if (n != 0)
        std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// Writes straight to the descriptor instead of through stdio, whose locks or buffers the
// interrupted code may hold half changed.
void report_fault(int sig, siginfo_t* info, void* context)
{
    static const char prefix[] = "\nfault while testing ";
    static const char repeat[] = "repeat: ";
    const size_t n = strnlen(g_case, sizeof g_case);
    [[maybe_unused]] ssize_t w = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    // 16 is the length of the fallback text "(no kernel case)"; change both together.
    w = write(STDERR_FILENO, n ? g_case : "(no kernel case)", n ? n : 16);
    w = write(STDERR_FILENO, "\n", 1);
    if (const size_t r = strnlen(g_repeat, sizeof g_repeat); r != 0) {
        w = write(STDERR_FILENO, repeat, sizeof repeat - 1);
        w = write(STDERR_FILENO, g_repeat, r);
        w = write(STDERR_FILENO, "\n", 1);
    }
    // Hand the fault on: the previous handler (or the default action) runs
    // when the faulting instruction repeats. A signal another process (a
    // time limit) or abort sent repeats nothing: it is raised again, to be
    // taken once this handler returns.
    for (size_t i = 0; i < std::size(kFaultSignals); ++i)
        if (kFaultSignals[i] == sig)
            sigaction(sig, &g_previous[i], nullptr);
    // Faults raised by the processor carry a positive si_code, those sent by a process zero or
    // less. The signal being handled is blocked until the handler returns, so the raised one waits
    // and then meets the action restored above.
    if (info->si_code <= 0)
        raise(sig);
    (void)context;
}

} // namespace

// The processor is queried on the first call only. Later calls, from whatever thread, get the
// stored value.
uint32_t detected_cpu_type()
{
    static const uint32_t detected = QuovantSoftware::cpu::cpu_type_from(QuovantSoftware::cpu::collect_cpuid_snapshot());
    return detected;
}

uint32_t forced_cpu_mask()
{
    return g_forcedMask.load(std::memory_order_relaxed);
}

void set_forced_cpu_mask(uint32_t mask)
{
    g_forcedMask.store(mask, std::memory_order_relaxed);
}

void set_current_case(std::string_view label)
{
    copy_text(g_case, sizeof g_case, label);
}

void set_repeat_command(std::string_view command)
{
    copy_text(g_repeat, sizeof g_repeat, command);
}

const char* current_case()
{
    return g_case;
}

void install_fault_reporter()
{
    // Once: a second install would chain the handler to itself.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = report_fault;
        action.sa_flags = SA_SIGINFO;
        // No further signals are blocked while the handler runs, only the one it handles.
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kFaultSignals); ++i)
            sigaction(kFaultSignals[i], &action, &g_previous[i]);
    });
}

// Gives the table name on an exact match, else the hex value and its bits: 0x1002037F becomes
// "0x1002037f (cmov mmx mmxext sse sse2 sse3 ssse3 sse4.1 sse4.2 erms intel)". If two entries
// share a mask, the earlier one names it.
std::string cpu_mask_name(uint32_t mask)
{
    for (const Named& n : kNamedMasks)
        if (n.mask == mask)
            return n.name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", mask);
    return std::string(buf) + " (" + bit_names(mask) + ")";
}

// Bits that executable_features drops from the requirement are not reported as missing. The result
// is empty when nothing lacks.
std::string missing_features(uint32_t required, uint32_t available)
{
    return bit_names(executable_features(required) & ~available);
}

// Exact and case-sensitive, and limited to kNamedMasks: a bit name such as "sse4.1" finds nothing.
std::optional<uint32_t> cpu_mask_named(std::string_view name)
{
    for (const Named& n : kNamedMasks)
        if (name == n.name)
            return n.mask;
    return std::nullopt;
}

// The masks under which ladder_faults tries a table. Nothing removes duplicates, so one mask may
// appear under two names.
std::vector<NamedCpuMask> known_cpu_masks()
{
    std::vector<NamedCpuMask> out;
    for (const Named& n : kNamedMasks)
        out.push_back({n.mask, n.name});
    // The suffix sets the single bit apart from the level of the same name, as with "sse2" in both
    // tables.
    for (const Named& b : kBits)
        out.push_back({b.mask, std::string(b.name) + " alone"});
    // The qemu models of the emulated checks whose masks have no name of
    // their own: an Intel core with ERMS but no AVX, and an AMD one with
    // AVX2, BMI2 and ERMS.
    out.push_back({0x1002037Fu, "qemu Nehalem,+erms"});
    // Bits 0 to 10, 12 to 17 and amd, so aes (0x800) is the one gap below erms.
    out.push_back({0x2003F7FFu, "qemu max"});
    out.push_back({0xFFFFFFFFu, "every bit"});
    out.push_back({detected_cpu_type(), "this processor (" + cpu_mask_name(detected_cpu_type()) + ")"});
    return out;
}

// "qv_x_reference" gives "qv_x"; a name without the suffix comes back unchanged. The result points
// into the caller's characters and lives no longer than they do.
std::string_view family_name_of(std::string_view referenceName)
{
    constexpr std::string_view suffix = "_reference";
    if (referenceName.size() >= suffix.size() && referenceName.substr(referenceName.size() - suffix.size()) == suffix)
        referenceName.remove_suffix(suffix.size());
    return referenceName;
}

// For family "qv_x", "qv_x_avx2_asm" becomes "avx2". A row named after another family keeps that
// prefix and loses only "_asm". The strict size comparisons keep either step from leaving an empty
// name.
std::string_view row_short_name(std::string_view familyName, std::string_view rowName)
{
    if (rowName.size() > familyName.size() + 1 && rowName.substr(0, familyName.size()) == familyName &&
        rowName[familyName.size()] == '_')
        rowName.remove_prefix(familyName.size() + 1);
    constexpr std::string_view asmSuffix = "_asm";
    if (rowName.size() > asmSuffix.size() && rowName.substr(rowName.size() - asmSuffix.size()) == asmSuffix)
        rowName.remove_suffix(asmSuffix.size());
    return rowName;
}

// Reads like "ran reference sse2; skipped avx2 (needs avx2)", or ends in "skipped none". Ran rows
// are parted by spaces, skipped ones by commas, since their reasons contain spaces.
std::string RowSummary::line() const
{
    std::string out = "ran";
    for (const std::string& r : ran)
        out += " " + r;
    out += "; skipped";
    if (skipped.empty())
        out += " none";
    for (size_t i = 0; i < skipped.size(); ++i)
        out += (i ? ", " : " ") + skipped[i];
    return out;
}

// Prints a family's line the first time it is reported in this process; a later summary for the
// same family is dropped even if its rows differ. The lock is held through the printing, which
// keeps lines from different threads whole.
void report_rows(std::string_view family, const RowSummary& summary)
{
    static std::mutex guard;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (!reported.emplace(family).second)
        return;
    // The length is passed as precision because a string_view need not be terminated.
    std::printf("[ rows     ] %.*s: %s\n", static_cast<int>(family.size()), family.data(), summary.line().c_str());
    std::fflush(stdout);
}

// Gives the index of the first differing byte, or -1 for equal buffers: {1,2,3} against {1,9,3}
// gives 1. The byte walk runs only after memcmp has found a difference. With n zero neither
// pointer is read.
ptrdiff_t first_difference(const void* a, const void* b, size_t n)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (n == 0 || std::memcmp(x, y, n) == 0)
        return -1;
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return static_cast<ptrdiff_t>(i);
    return -1;
}

} // namespace qvts

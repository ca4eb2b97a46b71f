// Per-variant tests of kernel families: every row this processor can execute
// is reached through its family's table and compared with row 0, and the
// rows it cannot execute are named in one "ran / skipped" line.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvts {

// Vendor bits and ERMS steer selection but add no instruction: a row that
// requires them executes on any processor with its other features.
inline constexpr uint32_t kSteeringBits = eCpu_vendorMask | eCpu_erms;

constexpr uint32_t executable_features(uint32_t mask)
{
    return mask & ~kSteeringBits;
}

constexpr bool can_execute(uint32_t required, uint32_t available)
{
    return (executable_features(required) & ~available) == 0;
}

// The processor's own features, whatever qvSetCpuType forced on the process.
uint32_t detected_cpu_type();

// The mask forced by --cpu-mask in this process, or eCpu_UNKNOWN.
uint32_t forced_cpu_mask();
void set_forced_cpu_mask(uint32_t mask);

// "sse41", "penryn", or "0x..." with the feature names of the bits.
std::string cpu_mask_name(uint32_t mask);
// Names of the features in required that available lacks ("avx2 bmi2").
std::string missing_features(uint32_t required, uint32_t available);
// The mask a level or generation name stands for ("sse41", "penryn";
// "reference" for none), or nothing when no mask has that name.
std::optional<uint32_t> cpu_mask_named(std::string_view name);

struct NamedCpuMask {
    uint32_t mask;
    std::string name;
};
// Every named level and generation, each single feature bit, the models the
// emulated checks pose as where no name covers them, every bit at once and
// this processor: the types a family's selection is held against.
std::vector<NamedCpuMask> known_cpu_masks();

// Family and row names from the table: row 0 is "<family>_reference", and a
// row "<family>_<variant>_asm" is shown as "<variant>".
std::string_view family_name_of(std::string_view referenceName);
std::string_view row_short_name(std::string_view familyName, std::string_view rowName);

template <class Impl>
std::string_view family_name()
{
    return family_name_of(Impl::names[0]);
}

template <class Impl>
struct KernelRow {
    size_t index;
    std::string_view name;  // short name: "reference", "sse2", "penryn"
    std::string label;      // "<family>/<row>", the start of every failure message
    typename Impl::function_t function;
};

// What the process is testing, for the message of a fault handler: a kernel
// that reads or writes an inaccessible page dies naming its row and case.
void set_current_case(std::string_view label);
const char* current_case();
// The command that runs the family under test again as it ran here; the
// fault handler prints it after the case, since a fault ends the run before
// any report of it.
void set_repeat_command(std::string_view command);
// Installs that handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
// ahead of any handler already there (which then still runs).
void install_fault_reporter();

struct RowSummary {
    std::vector<std::string> ran;
    std::vector<std::string> skipped; // "<row> (needs <features>)"
    std::string line() const;
};

// Prints the summary line once per family and process.
void report_rows(std::string_view family, const RowSummary& summary);

// Calls body(const KernelRow<Impl>&) for every row the processor can execute,
// row 0 included, and reports the rest.
template <class Impl, class Body>
RowSummary for_each_runnable_row(Body&& body, uint32_t available = detected_cpu_type())
{
    RowSummary summary;
    const std::string_view family = family_name<Impl>();
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        const auto& row = Impl::table[i];
        const std::string_view shortName = row_short_name(family, Impl::names[i]);
        if (!can_execute(row.requiredCpu, available)) {
            summary.skipped.push_back(std::string(shortName) + " (needs " +
                                      missing_features(row.requiredCpu, available) + ")");
            continue;
        }
        summary.ran.emplace_back(shortName);
        const KernelRow<Impl> kr{i, shortName, std::string(family) + "/" + std::string(shortName), row.pFunction};
        set_current_case(kr.label);
        body(kr);
        set_current_case({});
    }
    report_rows(family, summary);
    return summary;
}

// Index of the first byte where a and b differ, or -1.
ptrdiff_t first_difference(const void* a, const void* b, size_t n);

} // namespace qvts

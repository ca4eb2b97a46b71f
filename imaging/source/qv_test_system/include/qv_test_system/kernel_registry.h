// The test-only registry of kernel families. A kernel folder's check unit
// registers each family once, at namespace scope, with the checker of its
// signature kind:
//
//   QVTS_REGISTER_FAMILY(qv_copy_memory_temporal_namespace::impl, qvts::memory_copy_checker{});
//
// qv_kernel_check then runs every row the processor can run against row 0
// through that checker. A checker is any callable void(qvts::RowCheck<Impl>&);
// the ready-made ones are in kernel_checkers.h.
#pragma once

#include "qv_test_system/kernel_harness.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvts {

struct CheckFailure {
    std::string label;  // "<family>/<row>/<geometry>"
    std::string detail; // first bad byte, plane, values
};

// What one row's check has to hand: its generator and where its failures go.
class RowCheckBase {
public:
    RowCheckBase(std::string_view family, std::string_view rowName, uint64_t seed,
                 std::vector<CheckFailure>& failures);

    const std::string_view family;
    const std::string_view rowName; // short name: "reference", "sse2", "avx2"

    // Seeded from the run's seed, the family and the row, so one family or
    // one row repeats alone what it did in the whole run.
    std::mt19937_64& rng() { return m_rng; }

    // Names the case about to run, for the report of a fault on a guard page.
    void begin_case(std::string_view geometry);
    void fail(std::string geometry, std::string detail);
    bool failed() const { return m_failed; }

private:
    std::mt19937_64 m_rng;
    std::vector<CheckFailure>& m_failures;
    bool m_failed = false;
};

// A row's check as its checker sees it: by the rows' function type, not by
// family, so that every family of one signature registered with one kind of
// checker runs one instance of that checker's code. A unit registering a
// hundred families of a few signatures then compiles its checkers a few
// times, not a hundred: those instances were most of a large check unit's
// build under the sanitizers.
template <class Function>
class RowCheckOf : public RowCheckBase {
public:
    using function_t = Function;

    RowCheckOf(std::string_view family, std::string_view rowName, function_t referenceRow, function_t rowUnderTest,
               size_t index, uint64_t seed, std::vector<CheckFailure>& failures)
        : RowCheckBase(family, rowName, seed, failures), reference(referenceRow), row(rowUnderTest), rowIndex(index)
    {
    }

    const function_t reference; // row 0
    const function_t row;       // the row under test (row 0 itself when index is 0)
    const size_t rowIndex;
};

template <class Impl>
using RowCheck = RowCheckOf<typename Impl::function_t>;

struct RegisteredRow {
    std::string_view name;      // full name, "<family>_<isa>_asm"
    std::string_view shortName; // "<isa>"
    uint32_t requiredCpu;
    const void* function;
};

// One timed call of a row on prepared buffers, for the benchmarks; peer, when
// set, does the same work another way (memcpy, a library routine) into
// buffers of its own, and agree() runs both and compares their outputs.
struct Workload {
    std::string name;  // "1920x1080", "n4096_aligned"
    size_t bytes;      // bytes the call processes, for the rate
    std::function<void()> call;
    std::string peerName;
    std::function<void()> peer;
    std::function<bool()> agree;
};

struct RegisteredFamily {
    std::string_view family;
    std::string_view source; // the check unit that registered it
    std::vector<RegisteredRow> rows;
    // Runs the family's checker on row i.
    std::function<void(size_t row, uint64_t seed, std::vector<CheckFailure>&)> check;
    // Benchmark cases of row i, when the checker offers workloads(check).
    std::function<std::vector<Workload>(size_t row)> workloads;
    // The family's own pointer, as its callers find it now, and the first-call
    // selector it starts at; unset for a table that has no pointer.
    const void* (*pointer)() = nullptr;
    const void* selector = nullptr;
    // Runs the family's checker with the pointer in place of a row, so that
    // the pointer's first call, which picks the row, and the calls after it
    // take the inputs the checker knows the family's callers may feed it;
    // the run ends after that many calls through the pointer.
    std::function<void(uint64_t seed, size_t calls, std::vector<CheckFailure>&)> check_pointer;
};

// Where a registered family's pointer breaks the first-call rule, each fault
// naming the family: before any call it must hold its selector or the row
// select_row picks for mask (an earlier call may have made it); called on
// the checker's inputs it must give what row 0 gives; after that it must
// hold the picked row, and keep it when the processor type is forced to
// plain and the pointer called again. Changes the processor type only for
// the second call, and restores it. Each of the two runs ends after calls
// calls through the pointer: what picks the row is the first call, and the
// picked row's output on every input is the kernel check's to judge, so a
// few calls do here what the whole check would, in a fraction of its time.
std::vector<std::string> pointer_faults(const RegisteredFamily& family, uint32_t mask, uint64_t seed,
                                        size_t calls = 4);

// Every family registered in this process, in registration order.
const std::vector<RegisteredFamily>& registered_families();
bool add_family(RegisteredFamily family);

// Why a family cannot be checked as registered ("rows 1 and 2 share one
// function", "row 3 is not named <family>_<isa>_asm"); empty when it can.
std::vector<std::string> refusals(const RegisteredFamily& family, const std::vector<RegisteredFamily>& all);

// What breaks the selection rule in a family's ladder, each fault naming the
// family, the row and, where one decides it, the mask:
// - a row's mask is not the level or generation its name ends with;
// - a row past row 0 that its own mask does not select (a later row
//   requiring no more shadows it, so no processor ever gets it);
// - with nested (every family but those the rule orders by table place),
//   a row that lacks a feature an earlier row requires;
// - under one of masks, the selected row requires a feature the mask lacks,
//   or (nested) another row the mask runs requires features it does not:
//   the processor does not get the widest row it can run.
std::vector<std::string> ladder_faults(const RegisteredFamily& family, const std::vector<NamedCpuMask>& masks,
                                       bool nested);
// Whether the selection rule orders the family's rows by what they require
// (true for all but the vendor- and ERMS-steered memory rows and the BMI
// decoders, where the later row wins whatever else the processor has).
bool ladder_rises(std::string_view family);

// What a registered family runs: its checker over its rows. Held by the
// rows' function type and the checker's type only (not by family, as a
// lambda in register_family would be), so that families sharing both share
// this code too.
template <class Function, class Checker>
struct FamilyRows {
    Checker checker;
    std::string_view family;
    std::vector<std::string_view> shortNames;
    std::vector<Function> functions;

    RowCheckOf<Function> row_check(size_t row, uint64_t seed, std::vector<CheckFailure>& failures) const
    {
        return RowCheckOf<Function>(family, shortNames[row], functions[0], functions[row], row, seed, failures);
    }
    void operator()(size_t row, uint64_t seed, std::vector<CheckFailure>& failures)
    {
        RowCheckOf<Function> check = row_check(row, seed, failures);
        checker(check);
    }
};

// A row that calls the family's own pointer: a plain function of the rows'
// type, so any checker runs it as it runs a row.
template <class Impl, class Function>
struct PointerRow;
// Thrown by a pointer row once its run has spent its calls, and caught where
// the run began: the checker's own loop has no way to be told to stop.
struct PointerCallsSpent {};
inline thread_local size_t pointer_calls_left = SIZE_MAX;

template <class Impl, class R, class... A>
struct PointerRow<Impl, R (*)(A...)> {
    static R call(A... args)
    {
        if (pointer_calls_left == 0)
            throw PointerCallsSpent{};
        --pointer_calls_left;
        return Impl::p(args...);
    }
};

template <class Impl>
const void* current_pointer()
{
    return reinterpret_cast<const void*>(Impl::p.load());
}

// Held, as FamilyRows is, by the rows' function type and the checker's type
// only: each family adds no more than its two small functions above.
template <class Function, class Checker>
struct FamilyPointer {
    FamilyRows<Function, Checker> rows;
    Function pointerRow;

    void operator()(uint64_t seed, size_t calls, std::vector<CheckFailure>& failures)
    {
        RowCheckOf<Function> check(rows.family, "pointer", rows.functions[0], pointerRow, rows.functions.size(), seed,
                                   failures);
        pointer_calls_left = calls;
        try {
            rows.checker(check);
        } catch (const PointerCallsSpent&) {
        }
        pointer_calls_left = SIZE_MAX;
    }
};

// Out of line, so that a family's registration only calls it.
template <class Function, class Checker>
[[gnu::noinline]] std::function<void(uint64_t, size_t, std::vector<CheckFailure>&)>
pointer_check(const FamilyRows<Function, Checker>& rows, Function pointerRow)
{
    return FamilyPointer<Function, Checker>{rows, pointerRow};
}

template <class Function, class Checker>
struct FamilyWorkloads {
    FamilyRows<Function, Checker> rows;

    std::vector<Workload> operator()(size_t row) const
    {
        std::vector<CheckFailure> unused;
        RowCheckOf<Function> check = rows.row_check(row, 1, unused);
        return rows.checker.workloads(check);
    }
};

template <class Impl, class Checker>
bool register_family(Checker checker, std::string_view source)
{
    using Function = typename Impl::function_t;
    RegisteredFamily f;
    f.family = Impl::family;
    f.source = source;
    FamilyRows<Function, Checker> rows{std::move(checker), Impl::family, {}, {}};
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        f.rows.push_back({Impl::names[i], row_short_name(Impl::family, Impl::names[i]), Impl::table[i].requiredCpu,
                          reinterpret_cast<const void*>(Impl::table[i].pFunction)});
        rows.shortNames.push_back(f.rows.back().shortName);
        rows.functions.push_back(Impl::table[i].pFunction);
    }
    if constexpr (requires(RowCheckOf<Function>& c) { rows.checker.workloads(c); })
        f.workloads = FamilyWorkloads<Function, Checker>{rows};
    if constexpr (requires { Impl::p.load(); &PointerRow<Impl, Function>::call; }) {
        f.pointer = &current_pointer<Impl>;
        f.selector = reinterpret_cast<const void*>(QuovantSoftware::init_pointer_of<Impl, &Impl::p>);
        f.check_pointer = pointer_check(rows, &PointerRow<Impl, Function>::call);
    }
    f.check = std::move(rows);
    return add_family(std::move(f));
}

// The check program: options --family=<glob> (repeatable), --list,
// --ladders (only the selection rule over the chosen families' tables),
// --seed=<n>, --cpu-mask=<m> (only the rows processor m could run),
// --folder=<kernel folder> (the families its check units registered).
// Output goes to out; the result is the exit status.
int kernel_check_main(int argc, char** argv, std::ostream& out);

// fnmatch-style '*' and '?' match, for --family.
bool glob_match(std::string_view pattern, std::string_view text);

} // namespace qvts

#define QVTS_CONCAT_INNER(a, b) a##b
#define QVTS_CONCAT(a, b) QVTS_CONCAT_INNER(a, b)

// A check unit with many families is compiled in parts (the build defines
// QVTS_UNIT_PART of QVTS_UNIT_PARTS for each): each part registers, and so
// instantiates the checkers of, only the families whose place in the unit
// falls to it, so that no one unit holds up a build on few cores.
#ifndef QVTS_UNIT_PARTS
#define QVTS_UNIT_PARTS 1
#define QVTS_UNIT_PART 0
#endif

namespace qvts {
template <bool InThisPart, class Impl, class Checker>
bool register_family_in_part(Checker checker, std::string_view source)
{
    if constexpr (InThisPart)
        return register_family<Impl>(std::move(checker), source);
    else
        return false;
}
} // namespace qvts

// Registers a family and its checker; the checker may hold commas.
#define QVTS_REGISTER_FAMILY(impl, ...)                                                                        \
    [[maybe_unused]] static const bool QVTS_CONCAT(qvts_registered_family_, __LINE__) =                       \
        ::qvts::register_family_in_part<__COUNTER__ % QVTS_UNIT_PARTS == QVTS_UNIT_PART, impl>(__VA_ARGS__, __FILE__)

#include "qv_test_system/kernel_checkers.h"

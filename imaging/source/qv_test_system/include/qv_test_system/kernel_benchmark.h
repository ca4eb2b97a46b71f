// The rows of a kernel family as Google Benchmark cases, one per row this
// processor can execute, named "<family>/<row>/<case>".
#pragma once

#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvts {

// Reads a buffer half as large again as the last-level cache (its size
// asked of the system at run time; 512 MiB when it does not say), one byte
// a line: whatever a cold case touched before is out of every cache level.
inline void evict_last_level_cache()
{
    static std::vector<uint8_t> big = [] {
        const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
        const size_t llc = l3 > 0 ? static_cast<size_t>(l3) : size_t{512} << 20;
        return std::vector<uint8_t>(llc + llc / 2, 1);
    }();
    uint64_t sum = 0;
    for (size_t i = 0; i < big.size(); i += 64)
        sum += big[i];
    benchmark::DoNotOptimize(sum);
}

// Seconds of one call of `run`, the fastest of `calls` timed calls (on a
// shared machine the least disturbed one), each after
// evict_last_level_cache when `cold`.
template <class Run>
double fastest_seconds(Run&& run, bool cold, int calls = 7)
{
    std::vector<double> t;
    for (int k = 0; k < calls; ++k) {
        if (cold)
            evict_last_level_cache();
        const auto a = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    return *std::min_element(t.begin(), t.end());
}

// Row 0's time over a row's as a counter, and a flag on a row under twice
// row 0: a vector row no faster than that may do little more than wrap the
// reference.
inline void set_beside_row0(benchmark::State& state, double row0Seconds, double rowSeconds)
{
    state.counters["row0_over_row"] = row0Seconds / rowSeconds;
    if (row0Seconds < 2 * rowSeconds)
        state.SetLabel("FLAG: under 2x row 0");
}

// run(benchmark::State&, function_t) is the benchmark body; the returned
// cases take further settings (Arg, Range, ...) from the caller.
template <class Impl, class Run>
std::vector<benchmark::internal::Benchmark*> register_row_benchmarks(const std::string& caseName, Run run)
{
    std::vector<benchmark::internal::Benchmark*> out;
    const uint32_t available = detected_cpu_type();
    const std::string family(family_name<Impl>());
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        if (!can_execute(Impl::table[i].requiredCpu, available))
            continue;
        const auto function = Impl::table[i].pFunction;
        const std::string name = family + "/" + std::string(row_short_name(family, Impl::names[i])) + "/" + caseName;
        out.push_back(benchmark::RegisterBenchmark(name.c_str(), [run, function](benchmark::State& state) {
            run(state, function);
        }));
    }
    return out;
}

// One case per registered family matching glob, per row this processor can
// execute and per workload of its checker, named "<family>/<row>/<workload>",
// and the workload's peer beside them as "<family>/<peer>/<workload>"; each
// row's case reports its speed against the peer's and their agreement.
// Registration happens in main, once every check unit has registered its
// families (QVTS_BENCHMARK_MAIN).
inline void register_registry_benchmarks(std::string_view glob = "*")
{
    const uint32_t available = detected_cpu_type();
    for (const RegisteredFamily& f : registered_families()) {
        if (!f.workloads || !glob_match(glob, f.family))
            continue;
        for (size_t i = 0; i < f.rows.size(); ++i) {
            if (!can_execute(f.rows[i].requiredCpu, available))
                continue;
            for (const Workload& w : f.workloads(i)) {
                const std::string base = std::string(f.family) + "/";
                const size_t bytes = w.bytes;
                // The row's case also times the peer over as many calls and
                // reports peer time over row time (above 1: the row is
                // faster) and whether both wrote the same bytes.
                benchmark::RegisterBenchmark((base + std::string(f.rows[i].shortName) + "/" + w.name).c_str(),
                                             [w, bytes](benchmark::State& state) {
                                                 const auto start = std::chrono::steady_clock::now();
                                                 for (auto _ : state) {
                                                     w.call();
                                                     benchmark::ClobberMemory();
                                                 }
                                                 const auto rowTime = std::chrono::steady_clock::now() - start;
                                                 state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                                                         static_cast<int64_t>(bytes));
                                                 if (!w.peer)
                                                     return;
                                                 const auto peerStart = std::chrono::steady_clock::now();
                                                 for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
                                                     w.peer();
                                                     benchmark::ClobberMemory();
                                                 }
                                                 const auto peerTime = std::chrono::steady_clock::now() - peerStart;
                                                 state.counters["peer/row"] =
                                                     std::chrono::duration<double>(peerTime).count() /
                                                     std::max(std::chrono::duration<double>(rowTime).count(), 1e-12);
                                                 if (w.agree)
                                                     state.counters["agrees"] = w.agree() ? 1 : 0;
                                             });
                if (i == 0 && w.peer)
                    benchmark::RegisterBenchmark((base + w.peerName + "/" + w.name).c_str(),
                                                 [w, bytes](benchmark::State& state) {
                                                     for (auto _ : state) {
                                                         w.peer();
                                                         benchmark::ClobberMemory();
                                                     }
                                                     state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                                                             static_cast<int64_t>(bytes));
                                                 });
            }
        }
    }
}

// The registered families whose names match glob, in registration order,
// for a benchmark that sets up its own geometry and peers: it takes its
// families and their rows from here (never a list of its own), so that a
// family a check unit registers is measured too.
inline std::vector<const RegisteredFamily*> families_matching(std::string_view glob)
{
    std::vector<const RegisteredFamily*> out;
    for (const RegisteredFamily& f : registered_families())
        if (glob_match(glob, f.family))
            out.push_back(&f);
    return out;
}

// The rows of a registered family this processor can execute; row 0 first.
inline std::vector<const RegisteredRow*> runnable_rows(const RegisteredFamily& f)
{
    std::vector<const RegisteredRow*> out;
    const uint32_t available = detected_cpu_type();
    for (const RegisteredRow& r : f.rows)
        if (can_execute(r.requiredCpu, available))
            out.push_back(&r);
    return out;
}

// A row's function as its family's pointer type F.
template <class F>
F row_function(const RegisteredRow& r)
{
    return reinterpret_cast<F>(const_cast<void*>(r.function));
}

// The families a benchmark took by glob (take_families), so that it can
// name on stderr the registered ones it has no workload for.
inline std::vector<std::string_view>& taken_families()
{
    static std::vector<std::string_view> taken;
    return taken;
}

inline std::vector<const RegisteredFamily*> take_families(std::string_view glob)
{
    auto families = families_matching(glob);
    for (const RegisteredFamily* f : families)
        taken_families().push_back(f->family);
    return families;
}

// "<why> for <family>: left out" for every registered family not taken.
inline void name_untaken_families(const char* why)
{
    const auto& taken = taken_families();
    for (const RegisteredFamily& f : registered_families())
        if (std::find(taken.begin(), taken.end(), f.family) == taken.end())
            std::fprintf(stderr, "%s for %.*s: left out\n", why, static_cast<int>(f.family.size()), f.family.data());
}

// One case per runnable row of the families matching glob (taken), named
// "<family>/<row's full name>/<workload>": the row's calls, then the peer's
// as often; bytes a call for the rate, the peer's time over the row's as
// "<peerName>/row" (above 1: the row is faster), and, when distance is
// set, distance(row) as "max_diff" after the timing.
template <class F>
void register_rows_beside_peer(std::string_view glob, const std::string& workload, const std::string& peerName,
                               size_t bytes, std::function<void(F)> row, std::function<void()> peer,
                               std::function<int(F)> distance = {})
{
    for (const RegisteredFamily* family : take_families(glob))
        for (const RegisteredRow* r : runnable_rows(*family)) {
            const F f = row_function<F>(*r);
            const std::string name = std::string(family->family) + "/" + std::string(r->name) + "/" + workload;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                const auto start = std::chrono::steady_clock::now();
                for (auto _ : state) {
                    row(f);
                    benchmark::ClobberMemory();
                }
                const double rowTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const auto peerStart = std::chrono::steady_clock::now();
                for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
                    peer();
                    benchmark::ClobberMemory();
                }
                const double peerTime =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - peerStart).count();
                state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
                state.counters[peerName + "/row"] = peerTime / std::max(rowTime, 1e-12);
                if (distance)
                    state.counters["max_diff"] = distance(f);
            });
        }
}

// Registrations that need the registry filled, run by QVTS_BENCHMARK_MAIN
// after the registry's own cases (static initialisers of other units may
// not have run before a unit's own).
inline std::vector<void (*)()>& benchmark_hooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}

inline bool add_benchmark_hook(void (*hook)())
{
    benchmark_hooks().push_back(hook);
    return true;
}

} // namespace qvts

// A unit's registration function, run by QVTS_BENCHMARK_MAIN.
#define QVTS_BENCHMARK_HOOK(hook)                                                                              \
    [[maybe_unused]] static const bool QVTS_CONCAT(qvts_benchmark_hook_, __LINE__) = ::qvts::add_benchmark_hook(hook)

// The main of a benchmark program whose cases come from the registry: the
// checkers' workloads of the families matching glob ("" for none), then the
// units' hooks.
#define QVTS_BENCHMARK_MAIN(glob)                                                                              \
    int main(int argc, char** argv)                                                                            \
    {                                                                                                          \
        ::qvts::register_registry_benchmarks(glob);                                                            \
        for (void (*hook)() : ::qvts::benchmark_hooks())                                                       \
            hook();                                                                                            \
        ::benchmark::Initialize(&argc, argv);                                                                  \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))                                              \
            return 1;                                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                 \
        ::benchmark::Shutdown();                                                                               \
        return 0;                                                                                              \
    }

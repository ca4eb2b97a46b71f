// The rows of a kernel family as Google Benchmark cases, one per row this
// processor can execute, named "<family>/<row>/<case>".
#pragma once

#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <string>
#include <vector>

namespace qvts {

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

} // namespace qvts

// The main of a benchmark program whose cases come from the registry.
#define QVTS_BENCHMARK_MAIN(glob)                                                                              \
    int main(int argc, char** argv)                                                                            \
    {                                                                                                          \
        ::qvts::register_registry_benchmarks(glob);                                                            \
        ::benchmark::Initialize(&argc, argv);                                                                  \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))                                              \
            return 1;                                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                 \
        ::benchmark::Shutdown();                                                                               \
        return 0;                                                                                              \
    }

// The rows of a kernel family as Google Benchmark cases, one per row this
// processor can execute, named "<family>/<row>/<case>".
#pragma once

#include "qv_test_system/kernel_harness.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>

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
// and the workload's peer beside them as "<family>/<peer>/<workload>".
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
                auto add = [&](const std::string& who, const std::function<void()>& call) {
                    const size_t bytes = w.bytes;
                    benchmark::RegisterBenchmark((base + who + "/" + w.name).c_str(), [call, bytes](benchmark::State& state) {
                        for (auto _ : state) {
                            call();
                            benchmark::ClobberMemory();
                        }
                        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
                    });
                };
                add(std::string(f.rows[i].shortName), w.call);
                if (i == 0 && w.peer)
                    add(w.peerName, w.peer);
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

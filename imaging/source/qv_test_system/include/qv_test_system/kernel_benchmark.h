// The rows of a kernel family as Google Benchmark cases, one per row this
// processor can execute, named "<family>/<row>/<case>".
#pragma once

#include "qv_test_system/kernel_harness.h"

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

} // namespace qvts

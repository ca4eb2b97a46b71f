// Every executable row of the memory families on sizes from one cache line
// to far past the L2 cache.
#include "qv_memory/qv_memory_families.h"

#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int64_t kSizes[] = {64, 4096, 65536, 1 << 20, 16 << 20};

template <class Impl>
void copy_benchmarks(int64_t srcMisalignment)
{
    const std::string caseName = srcMisalignment ? "unaligned_source" : "aligned";
    for (auto* b : qvts::register_row_benchmarks<Impl>(caseName, [srcMisalignment](benchmark::State& state, auto f) {
             const auto n = static_cast<size_t>(state.range(0));
             std::vector<unsigned char> src(n + 64, 1), dst(n + 64);
             for (auto _ : state) {
                 f(dst.data(), src.data() + srcMisalignment, n);
                 benchmark::ClobberMemory();
             }
             state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
         }))
        for (int64_t size : kSizes)
            b->Arg(size);
}

template <class Impl>
void fill_benchmarks(size_t elementSize)
{
    for (auto* b : qvts::register_row_benchmarks<Impl>("fill", [elementSize](benchmark::State& state, auto f) {
             const auto n = static_cast<size_t>(state.range(0));
             std::vector<unsigned char> dst(n + 64);
             for (auto _ : state) {
                 f(dst.data(), 0x5A, n / elementSize);
                 benchmark::ClobberMemory();
             }
             state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
         }))
        for (int64_t size : kSizes)
            b->Arg(size);
}

const bool registered = [] {
    copy_benchmarks<qv_copy_memory_temporal_namespace::impl>(0);
    copy_benchmarks<qv_copy_memory_temporal_namespace::impl>(3);
    copy_benchmarks<qv_copy_memory_non_temporal_namespace::impl>(0);
    copy_benchmarks<qv_copy_memory_non_temporal_namespace::impl>(3);
    fill_benchmarks<qv_set_memory_byte_temporal_namespace::impl>(1);
    fill_benchmarks<qv_set_memory_byte_non_temporal_namespace::impl>(1);
    fill_benchmarks<qv_set_memory_word_temporal_namespace::impl>(2);
    fill_benchmarks<qv_set_memory_word_non_temporal_namespace::impl>(2);
    fill_benchmarks<qv_set_memory_dword_temporal_namespace::impl>(4);
    fill_benchmarks<qv_set_memory_dword_non_temporal_namespace::impl>(4);

    using zero = qv_zero_64byte_memory_namespace::impl;
    for (auto* b : qvts::register_row_benchmarks<zero>("chunks", [](benchmark::State& state, auto f) {
             const auto n = static_cast<size_t>(state.range(0));
             std::vector<unsigned char> dst(n + 64);
             for (auto _ : state) {
                 f(dst.data(), static_cast<uint32_t>(n / 64));
                 benchmark::ClobberMemory();
             }
             state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
         }))
        for (int64_t size : kSizes)
            b->Arg(size);

    using block = qv_copy_128bytes_memory_namespace::impl;
    qvts::register_row_benchmarks<block>("block", [](benchmark::State& state, auto f) {
        alignas(32) unsigned char a[128] = {}, b[128];
        for (auto _ : state) {
            f(b, a);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 128);
    });
    return true;
}();

} // namespace

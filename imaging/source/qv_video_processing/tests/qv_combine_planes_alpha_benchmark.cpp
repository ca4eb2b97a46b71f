// Every row of the alpha combining family on 1920 x 1080 grey frames, hot
// (one frame) and cold (frames rotated beyond the last-level cache), with
// libyuv's InterpolatePlane doing the same mix beside each: its time over
// the row's (above 1: the row is faster) and whether both wrote the same
// bytes. Rows come from the family's table; rows this processor lacks are
// left out.
#include "qv_video_processing/qv_combine_planes_alpha_families.h"

#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv/planar_functions.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using impl = qv_combine_planes_alpha_8u_namespace::impl;

constexpr uint32_t kW = 1920, kH = 1080, kAlpha = 100;

struct Frames {
    explicit Frames(int count)
    {
        std::mt19937_64 rng(5);
        for (int i = 0; i < count; ++i) {
            fg.emplace_back(size_t{kW} * kH);
            bg.emplace_back(size_t{kW} * kH);
            dst.emplace_back(size_t{kW} * kH);
            for (auto* v : {&fg.back(), &bg.back()})
                for (auto& b : *v)
                    b = static_cast<uint8_t>(rng());
        }
    }
    std::vector<std::vector<uint8_t>> fg, bg, dst;
};

Frames& frames(bool cold)
{
    static Frames hot(1), rotated(16); // 16 x 6 MB, past the last-level cache
    return cold ? rotated : hot;
}

void run(benchmark::State& state, impl::function_t row, bool cold)
{
    Frames& f = frames(cold);
    const size_t n = f.fg.size();
    size_t i = 0, calls = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        row(f.dst[i].data(), kW, f.fg[i].data(), kW, f.bg[i].data(), kW, kW, kH, kAlpha);
        benchmark::DoNotOptimize(f.dst[i].data());
        i = (i + 1) % n;
        ++calls;
    }
    const double rowTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto t1 = std::chrono::steady_clock::now();
    for (size_t c = 0; c < calls; ++c) {
        const size_t k = c % n;
        libyuv::InterpolatePlane(f.bg[k].data(), kW, f.fg[k].data(), kW, f.dst[k].data(), kW, kW, kH, kAlpha);
        benchmark::DoNotOptimize(f.dst[k].data());
    }
    const double peerTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    std::vector<uint8_t> ours(size_t{kW} * kH), peer(size_t{kW} * kH);
    row(ours.data(), kW, f.fg[0].data(), kW, f.bg[0].data(), kW, kW, kH, kAlpha);
    libyuv::InterpolatePlane(f.bg[0].data(), kW, f.fg[0].data(), kW, peer.data(), kW, kW, kH, kAlpha);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kW * kH * 3);
    state.counters["peer/row"] = rowTime > 0 ? peerTime / rowTime : 0;
    state.counters["agrees"] = ours == peer ? 1 : 0;
}

const bool registered = [] {
    for (const bool cold : {false, true})
        qvts::register_row_benchmarks<impl>(cold ? "1920x1080_cold" : "1920x1080_hot",
                                            [cold](benchmark::State& state, impl::function_t row) {
                                                run(state, row, cold);
                                            });
    return true;
}();

} // namespace

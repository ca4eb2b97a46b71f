// Every row of the alpha combining family on 1920 x 1080 grey frames, hot
// (one frame) and cold (frames rotated beyond the last-level cache), with
// libyuv's InterpolatePlane doing the same mix beside each: its time over
// the row's (above 1: the row is faster) and whether both wrote the same
// bytes. Rows come from the registry (the folder's check unit); rows this
// processor lacks are left out. Then the entry point on 1920 x 1080 UYVY,
// hot (the same buffers again) and cold (every cache level emptied before
// each call by reading a buffer larger than the last-level cache), beside
// InterpolatePlane over the same bytes: Mpix/s of both, the peer's time
// over ours and agreement.
#include "qv_services/qv_video_processing.h"
#include "qv_video_processing/qv_combine_planes_alpha_families.h"

#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>
#include <libyuv/planar_functions.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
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

void entry_point(benchmark::State& state, bool cold)
{
    const size_t bytes = size_t{kW} * 2 * kH;
    std::vector<uint8_t> fg(bytes), bg(bytes), ours(bytes), peer(bytes);
    std::mt19937_64 rng(6);
    for (size_t i = 0; i < bytes; ++i) {
        fg[i] = static_cast<uint8_t>(rng());
        bg[i] = static_cast<uint8_t>(rng());
    }
    auto uyvy = [](std::vector<uint8_t>& v) {
        IMAGE image{};
        image.format.colorFormat = QV_FORMAT_UYVY;
        image.format.dimension = {kW, kH};
        image.pvPlane[0] = v.data();
        image.planeStride[0] = kW * 2;
        return image;
    };
    const IMAGE f = uyvy(fg), b = uyvy(bg), d = uyvy(ours);
    auto mine = [&] {
        if (qvCombineImagesAlpha(&d, &f, &b, kAlpha) != QV_STATUS_OK)
            state.SkipWithError("combining refused");
    };
    auto theirs = [&] {
        libyuv::InterpolatePlane(bg.data(), kW * 2, fg.data(), kW * 2, peer.data(), kW * 2, kW * 2, kH, kAlpha);
    };
    mine();
    theirs();
    state.counters["agrees"] = ours == peer ? 1 : 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            qvts::evict_last_level_cache();
            state.ResumeTiming();
        }
        mine();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kW * kH);
    const double t = qvts::fastest_seconds(mine, cold), tp = qvts::fastest_seconds(theirs, cold);
    state.counters["Mpix/s"] = kW * kH / t / 1e6;
    state.counters["peer_Mpix/s"] = kW * kH / tp / 1e6;
    state.counters["peer/ours"] = tp / t;
}

const bool registered = [] {
    for (const bool cold : {false, true}) {
        auto* b = benchmark::RegisterBenchmark(cold ? "qvCombineImagesAlpha/uyvy_1920x1080_cold"
                                                    : "qvCombineImagesAlpha/uyvy_1920x1080_hot",
                                               [cold](benchmark::State& state) { entry_point(state, cold); });
        if (cold)
            b->Iterations(20);
    }
    return true;
}();

// The rows of the alpha combining families the check unit registered.
void add_families()
{
    for (const qvts::RegisteredFamily* family : qvts::families_matching("qv_combine_planes_alpha_*"))
        for (const bool cold : {false, true})
            for (const qvts::RegisteredRow* r : qvts::runnable_rows(*family)) {
                const impl::function_t row = qvts::row_function<impl::function_t>(*r);
                const std::string name = std::string(family->family) + "/" + std::string(r->shortName) + "/" +
                                         (cold ? "1920x1080_cold" : "1920x1080_hot");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [row, cold](benchmark::State& state) { run(state, row, cold); });
            }
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

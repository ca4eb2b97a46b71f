// I420 to BGRX at 1920x1080, every row this processor runs beside libyuv's
// I420ToARGBMatrix on the same frame, hot (frame left in cache) and cold (a
// buffer larger than the last-level cache read before every call). Each
// case reports its Mpix/s, the peer's, their ratio and the largest byte
// difference (our row h-1-r against the peer's row r, flat chroma so
// libyuv's nearest-sample chroma agrees with our means). The family and
// its rows come from the registry (the unit's check unit).
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"
#include "qv_test_system/pixel_access.h"

#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kW = 1920, kH = 1080;

struct Frame {
    std::shared_ptr<qvts::GuardedImage> src, dst, peer;
};

Frame make_frame()
{
    const IMAGE_FORMAT sf{QV_FORMAT_I420, {kW, kH}, 0, 0, ITUR_BT601_5}, df{QV_FORMAT_BGRA, {kW, kH}, 0, 0, ITUR_BT601_5};
    Frame f{std::make_shared<qvts::GuardedImage>(sf, qvts::PlaneLayout{}),
            std::make_shared<qvts::GuardedImage>(df, qvts::PlaneLayout{}),
            std::make_shared<qvts::GuardedImage>(df, qvts::PlaneLayout{})};
    // A smooth in-gamut picture: luma ramps, chroma flat.
    const qvts::PixelAccess a(*f.src->image());
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            a.set(qvts::Sample::Y, x, y, 32 + (x + y) % 192);
            a.set(qvts::Sample::U, x, y, 110);
            a.set(qvts::Sample::V, x, y, 150);
        }
    return f;
}

// Reading this much between calls leaves none of the frame in cache.
void evict()
{
    static std::vector<uint8_t> big(256u << 20, 1);
    volatile uint8_t sink = 0;
    uint8_t acc = 0;
    for (size_t i = 0; i < big.size(); i += 64)
        acc = static_cast<uint8_t>(acc + big[i]);
    sink = acc;
    (void)sink;
}

void peer(const IMAGE* d, const IMAGE* s)
{
    auto p = [&](int i) { return static_cast<const uint8_t*>(s->pvPlane[i]); };
    libyuv::I420ToARGBMatrix(p(0), int(s->planeStride[0]), p(1), int(s->planeStride[1]), p(2), int(s->planeStride[2]),
                             static_cast<uint8_t*>(d->pvPlane[0]), int(d->planeStride[0]), &libyuv::kYuvI601Constants,
                             int(kW), int(kH));
}

int max_difference(const qvts::GuardedImage& ours, const qvts::GuardedImage& other)
{
    const auto& a = ours.plane(0);
    const auto& b = other.plane(0);
    int worst = 0;
    for (size_t r = 0; r < a.height(); ++r)
        for (size_t x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(int(a.row(a.height() - 1 - r)[x]) - int(b.row(r)[x])));
    return worst;
}

template <class F>
double timed(bool cold, F&& f)
{
    if (cold)
        evict();
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using row_t = void (*)(const IMAGE*, const IMAGE*);

// One family's rows beside the peer, hot and cold.
void register_family(const qvts::RegisteredFamily& family, void (*peer)(const IMAGE*, const IMAGE*),
                     const char* peerName)
{
    const Frame f = make_frame();
    const row_t ref = qvts::row_function<row_t>(family.rows[0]);
    for (bool cold : {false, true})
        for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
            const row_t function = qvts::row_function<row_t>(*r);
            const std::string name = std::string(family.family) + "/" + std::string(r->shortName) + "/" +
                                     (cold ? "cold" : "hot") + "_1920x1080_beside_" + peerName;
            benchmark::RegisterBenchmark(name.c_str(), [f, cold, ref, function, peer](benchmark::State& state) {
                double rowTime = 0, peerTime = 0, refTime = 0;
                for (auto _ : state) {
                    rowTime += timed(cold, [&] { function(f.dst->image(), f.src->image()); });
                    peerTime += timed(cold, [&] { peer(f.peer->image(), f.src->image()); });
                    refTime += timed(cold, [&] { ref(f.dst->image(), f.src->image()); });
                }
                function(f.dst->image(), f.src->image());
                const double n = double(state.iterations()), mpix = double(kW) * kH / 1e6;
                state.counters["Mpix/s"] = mpix * n / rowTime;
                state.counters["peer_Mpix/s"] = mpix * n / peerTime;
                state.counters["row/peer"] = peerTime / rowTime;
                state.counters["row/reference"] = refTime / rowTime;
                state.counters["max_diff"] = max_difference(*f.dst, *f.peer);
            })
                // The figures come from the calls' own clocks; a fixed count
                // keeps the eviction reads from stretching the run.
                ->Iterations(cold ? 10 : 40);
        }
}

// Every family the unit's check unit registered that has a peer here (the
// frame is I420 in, BGRX out); the others are named on stderr.
void add_families()
{
    for (const qvts::RegisteredFamily* family : qvts::families_matching("*")) {
        if (family->family == "qv_convert_i420_to_bgrx_8u")
            register_family(*family, &peer, "I420ToARGBMatrix");
        else
            std::fprintf(stderr, "no peer for %.*s: left out\n", int(family->family.size()), family->family.data());
    }
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

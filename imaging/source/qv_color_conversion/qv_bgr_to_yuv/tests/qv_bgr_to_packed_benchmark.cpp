// Speed of every BGRX to UYVY and YUY2 row at 1080p beside libyuv's
// ARGBToUYVY and ARGBToYUY2 in one process, on a smooth in-gamut picture:
// each row's case reports peer time over row time (above 1: the row is
// faster), its own reference's time over its time, and the largest sample
// difference from the peer (our row H - 1 - r against the peer's row r).
// Never run by ctest.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"

#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kW = 1920, kH = 1080;

struct Buffer {
    std::vector<uint8_t> bytes;
    uint8_t* data;
    explicit Buffer(size_t n) : bytes(n + 64)
    {
        data = bytes.data() + (64 - reinterpret_cast<uintptr_t>(bytes.data()) % 64) % 64;
    }
};

// Gentle gradients well inside the gamut, so rounding and not clipping
// decides any difference from the peer.
void smooth_picture(uint8_t* p)
{
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            uint8_t* q = p + 4 * (size_t{y} * kW + x);
            q[0] = static_cast<uint8_t>(40 + 160 * x / kW);
            q[1] = static_cast<uint8_t>(40 + 160 * y / kH);
            q[2] = static_cast<uint8_t>(120 + 80 * std::sin(x * 0.01 + y * 0.02));
            q[3] = 255;
        }
}

template <class Impl, class Peer>
void register_family(const char* peerName, Peer peer, eColorFormat format)
{
    qvts::register_row_benchmarks<Impl>("1920x1080_hot", [peer, peerName, format](benchmark::State& state,
                                                                                  typename Impl::function_t row) {
        Buffer src(4 * size_t{kW} * kH), ours(2 * size_t{kW} * kH), theirs(2 * size_t{kW} * kH),
            reference(2 * size_t{kW} * kH);
        smooth_picture(src.data);
        IMAGE s{}, d{}, r{};
        s.format = {QV_FORMAT_BGRA, {kW, kH}, 0, 0, ITUR_BT601_5};
        d.format = {format, {kW, kH}, 0, 0, ITUR_BT601_5};
        s.pvPlane[0] = src.data;
        s.planeStride[0] = ptrdiff_t{4 * kW};
        d.pvPlane[0] = ours.data;
        d.planeStride[0] = ptrdiff_t{2 * kW};
        r = d;
        r.pvPlane[0] = reference.data;
        auto time = [&](auto&& f) {
            const auto start = std::chrono::steady_clock::now();
            for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
                f();
                benchmark::ClobberMemory();
            }
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            row(&d, &s);
            benchmark::ClobberMemory();
        }
        const double rowTime =
            std::max(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1e-12);
        const double peerTime = time([&] { peer(src.data, int(4 * kW), theirs.data, int(2 * kW), int(kW), int(kH)); });
        const double refTime = time([&] { Impl::table[0].pFunction(&r, &s); });
        int worst = 0;
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < 2 * kW; ++x)
                worst = std::max(worst, std::abs(ours.data[size_t{kH - 1 - y} * 2 * kW + x] -
                                                 theirs.data[size_t{y} * 2 * kW + x]));
        state.counters["Mpix/s"] = benchmark::Counter(double(kW) * kH * double(state.iterations()) / rowTime / 1e6);
        state.counters["peer/row"] = peerTime / rowTime;
        state.counters["ref/row"] = refTime / rowTime;
        state.counters["max_diff"] = worst;
        state.counters["equals_ref"] = std::memcmp(ours.data, reference.data, 2 * size_t{kW} * kH) == 0;
        state.SetLabel(std::string("peer ") + peerName);
    });
}

} // namespace

int main(int argc, char** argv)
{
    register_family<qv_convert_bgrx_to_uyvy_8u_namespace::impl>(
        "ARGBToUYVY", [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
            libyuv::ARGBToUYVY(s, ss, d, ds, w, h);
        }, QV_FORMAT_UYVY);
    register_family<qv_convert_bgrx_to_yuy2_8u_namespace::impl>(
        "ARGBToYUY2", [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
            libyuv::ARGBToYUY2(s, ss, d, ds, w, h);
        }, QV_FORMAT_YUY2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

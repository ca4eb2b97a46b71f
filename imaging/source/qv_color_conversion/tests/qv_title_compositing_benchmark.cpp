// Every runnable title row per 1920 x 1080 frame beside its libyuv peer in
// the same process: the row's rate, peer time over row time (above 1: the
// row is faster) and the largest byte distance between the two outputs
// (the peers round by 255 where titles scale by 256; a few units is the
// same work, a large one is not). RGB24ToARGB makes opaque BGRA, the same
// traffic as a BGR title at region alpha 255, which it equals.
#include "qv_color_conversion/qv_title_compositing_families.h"

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kW = 1920, kH = 1080;

IMAGE Image(eColorFormat format, void* pixels, uint32_t bytesPerPixel)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = static_cast<int32_t>(kW * bytesPerPixel);
    return image;
}

struct Frames {
    std::vector<uint8_t> bgra, bgr, title, out, peerOut;
    Frames() : bgra(kW * kH * 4), bgr(kW * kH * 3), title(kW * kH * 4), out(kW * kH * 4), peerOut(kW * kH * 4)
    {
        std::mt19937 rng(1);
        for (auto& b : bgra)
            b = static_cast<uint8_t>(rng());
        for (auto& b : bgr)
            b = static_cast<uint8_t>(rng());
        for (size_t i = 0; i < title.size(); i += 4) {
            const uint8_t a = static_cast<uint8_t>(rng());
            for (int k = 0; k < 3; ++k)
                title[i + k] = static_cast<uint8_t>(rng() % (a + 1u));
            title[i + 3] = a;
        }
    }
};

Frames& frames()
{
    static Frames f;
    return f;
}

int distance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// One case per runnable row: the row, then the peer as often. Adds write
// over their own title call after call, so their outputs are not compared.
template <class Impl>
void register_family(const char* peerName, size_t bytes, std::function<void(typename Impl::function_t)> row,
                     std::function<void()> peer, bool compare = true)
{
    const uint32_t cpu = qvGetCpuType();
    for (size_t i = 0; i < Impl::tableSize; ++i) {
        if ((Impl::table[i].requiredCpu & ~cpu) != 0)
            continue;
        const auto f = Impl::table[i].pFunction;
        const std::string name = std::string(Impl::family) + "/" + std::string(Impl::names[i]) + "/1920x1080";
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
            const double peerTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - peerStart).count();
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
            state.counters[std::string(peerName) + "/row"] = peerTime / std::max(rowTime, 1e-12);
            if (compare)
                state.counters["max_diff"] = distance(frames().out, frames().peerOut);
        });
    }
}

void register_all()
{
    Frames& fr = frames();
    const size_t px = size_t{kW} * kH;
    auto bgraToTitle = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.bgra.data(), 4);
        f(&d, &s, 255);
    };
    auto attenuate = [&fr] { libyuv::ARGBAttenuate(fr.bgra.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<qv_convert_bgra_to_title_temporal_8u_namespace::impl>("ARGBAttenuate", px * 8, bgraToTitle, attenuate);
    register_family<qv_convert_bgra_to_title_non_temporal_8u_namespace::impl>("ARGBAttenuate", px * 8, bgraToTitle, attenuate);

    auto bgrToTitle = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGR, fr.bgr.data(), 3);
        f(&d, &s, 255);
    };
    auto rgb24 = [&fr] { libyuv::RGB24ToARGB(fr.bgr.data(), kW * 3, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<qv_convert_bgr_to_title_temporal_8u_namespace::impl>("RGB24ToARGB", px * 7, bgrToTitle, rgb24);
    register_family<qv_convert_bgr_to_title_non_temporal_8u_namespace::impl>("RGB24ToARGB", px * 7, bgrToTitle, rgb24);

    // The adds write over the title each time: the same work every call.
    auto addBgra = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.bgra.data(), 4);
        f(&d, &s, 255);
    };
    auto blend = [&fr] {
        libyuv::ARGBBlend(fr.title.data(), kW * 4, fr.bgra.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH);
    };
    register_family<qv_add_bgra_to_title_8u_namespace::impl>("ARGBBlend", px * 12, addBgra, blend, false);
    auto addBgr = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGR, fr.bgr.data(), 3);
        f(&d, &s, 255);
    };
    register_family<qv_add_bgr_to_title_8u_namespace::impl>("ARGBBlend", px * 11, addBgr, blend, false);

    auto back = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.title.data(), 4);
        f(&d, &s);
    };
    auto unattenuate = [&fr] { libyuv::ARGBUnattenuate(fr.title.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<qv_convert_title_to_bgra_temporal_8u_namespace::impl>("ARGBUnattenuate", px * 8, back, unattenuate);
    register_family<qv_convert_title_to_bgra_non_temporal_8u_namespace::impl>("ARGBUnattenuate", px * 8, back, unattenuate);
}

} // namespace

int main(int argc, char** argv)
{
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

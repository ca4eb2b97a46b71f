// Every runnable mixing-buffer row per 1920 x 1080 frame beside its libyuv
// peer in the same process: the row's rate, peer time over row time (above
// 1: the row is faster) and the largest sample distance between the two
// outputs from the same inputs (0 for the 8-bit add and move, whose peer
// is InterpolatePlane at fraction r + 1; at most 1 for the blend beside
// BlendPlane; the 16-bit add beside InterpolatePlane_16 rounds apart).
// The families and rows come from the registry (the unit's check unit).
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"

#include <libyuv/planar_functions.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kW = 1920, kH = 1080;
constexpr uint32_t kAlpha = 127;

IMAGE Image(eColorFormat format, void* pixels, uint32_t bytesPerPixel, const void* alpha = nullptr)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = static_cast<int32_t>(kW * bytesPerPixel);
    image.pvPlane[ALPHA_PLANE] = const_cast<void*>(alpha);
    image.planeStride[ALPHA_PLANE] = static_cast<int32_t>(kW);
    return image;
}

struct Frames {
    std::vector<uint8_t> buffer8, image8, alpha, spread, black8, out8, peer8;
    std::vector<uint16_t> buffer16, image16, out16, peer16;
    Frames()
        : buffer8(size_t{kW} * kH * 2), image8(buffer8.size()), alpha(size_t{kW} * kH), spread(buffer8.size()),
          black8(buffer8.size()), out8(buffer8.size()), peer8(buffer8.size()), buffer16(size_t{kW} * kH * 2),
          image16(buffer16.size()), out16(buffer16.size()), peer16(buffer16.size())
    {
        std::mt19937 rng(1);
        for (auto* v : {&buffer8, &image8, &alpha})
            for (auto& b : *v)
                b = static_cast<uint8_t>(rng());
        for (size_t i = 0; i < spread.size(); ++i)
            spread[i] = alpha[i / 2];
        for (size_t i = 0; i < black8.size(); ++i)
            black8[i] = i % 2 ? 16 : 128; // UYVY
        for (auto* v : {&buffer16, &image16})
            for (auto& w : *v)
                w = static_cast<uint16_t>(rng());
    }
};

Frames& frames()
{
    static Frames f;
    return f;
}

template <class T>
int distance(const std::vector<T>& a, const std::vector<T>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    return worst;
}

// One case per runnable row of the registered families matching glob: the
// row, then the peer as often; after the timing the row and the peer run
// once from the same inputs and their distance is kept.
template <class F>
void register_family(std::string_view glob, const char* peerName, size_t bytes, std::function<void(F)> row,
                     std::function<void()> peer, std::function<int(F)> agreement)
{
    qvts::register_rows_beside_peer<F>(glob, "1920x1080", peerName, bytes, row, peer, agreement);
}

using alpha_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);
using pair_t = void (*)(const IMAGE*, const IMAGE*);

void register_all()
{
    Frames& fr = frames();
    const size_t bytes8 = fr.buffer8.size(), bytes16 = fr.buffer16.size() * 2;
    const int stride8 = 2 * kW, stride16 = 2 * kW;

    // Adds and blends write over their buffer; the timed calls repeat the
    // same traffic, the agreement runs from a fresh copy.
    auto add8 = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_UYVY, fr.out8.data(), 2), s = Image(QV_FORMAT_UYVY, fr.image8.data(), 2);
        f(&d, &s, kAlpha);
    };
    auto interpolate = [&fr, stride8] {
        libyuv::InterpolatePlane(fr.buffer8.data(), stride8, fr.image8.data(), stride8, fr.peer8.data(), stride8,
                                 stride8, kH, kAlpha + 1);
    };
    register_family<alpha_t>("qv_add_xyzy_to_xyzy_buffer_8u", "InterpolatePlane", bytes8 * 3, add8, interpolate,
                             [&fr, add8, interpolate](auto f) {
                                 fr.out8 = fr.buffer8;
                                 add8(f);
                                 interpolate();
                                 return distance(fr.out8, fr.peer8);
                             });

    auto move8 = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_UYVY, fr.out8.data(), 2), s = Image(QV_FORMAT_UYVY, fr.image8.data(), 2);
        f(&d, &s, kAlpha);
    };
    auto overBlack = [&fr, stride8] {
        libyuv::InterpolatePlane(fr.black8.data(), stride8, fr.image8.data(), stride8, fr.peer8.data(), stride8,
                                 stride8, kH, kAlpha + 1);
    };
    register_family<alpha_t>("qv_move_xyzy_to_xyzy_buffer_8u", "InterpolatePlane", bytes8 * 2, move8, overBlack,
                             [&fr, move8, overBlack](auto f) {
                                 move8(f);
                                 overBlack();
                                 return distance(fr.out8, fr.peer8);
                             });

    auto blend8 = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_UYVY, fr.out8.data(), 2),
                    s = Image(QV_FORMAT_UYVY, fr.image8.data(), 2, fr.alpha.data());
        f(&d, &s);
    };
    auto blendPlane = [&fr, stride8] {
        libyuv::BlendPlane(fr.image8.data(), stride8, fr.buffer8.data(), stride8, fr.spread.data(), stride8,
                           fr.peer8.data(), stride8, stride8, kH);
    };
    register_family<pair_t>("qv_blend_xyzy_to_xyzy_by_plane_8u", "BlendPlane", bytes8 * 3 + fr.alpha.size(), blend8,
                            blendPlane, [&fr, blend8, blendPlane](auto f) {
                                fr.out8 = fr.buffer8;
                                blend8(f);
                                blendPlane();
                                return distance(fr.out8, fr.peer8);
                            });

    auto add16 = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_Y216, fr.out16.data(), 4), s = Image(QV_FORMAT_Y216, fr.image16.data(), 4);
        f(&d, &s, kAlpha);
    };
    auto interpolate16 = [&fr, stride16] {
        libyuv::InterpolatePlane_16(fr.buffer16.data(), stride16, fr.image16.data(), stride16, fr.peer16.data(),
                                    stride16, stride16, kH, kAlpha + 1);
    };
    register_family<alpha_t>("qv_add_y21x_to_y216_buffer_16u", "InterpolatePlane_16", bytes16 * 3, add16, interpolate16,
                             [&fr, add16, interpolate16](auto f) {
                                 fr.out16 = fr.buffer16;
                                 add16(f);
                                 interpolate16();
                                 return distance(fr.out16, fr.peer16);
                             });
}

} // namespace

int main(int argc, char** argv)
{
    register_all();
    // A family the unit registers that no registration takes has no peer
    // here yet: said, so that it is not left out unseen.
    qvts::name_untaken_families("no peer");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Every row of the 8-bit plane families on 1920×1080 grey frames, one
// dimension at a time (→ 1280 and → 960 wide, → 720 and → 540 high, and the
// enlargements back), hot (one frame) and cold (frames rotated beyond the
// last-level cache), each row next to row 0 (whose time over the row's is
// printed, flagged under 2x), with libyuv's ScalePlane doing the same resize
// beside them. Rows are taken from their tables, never through the dispatch
// pointer; rows this processor lacks are left out.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv/scale.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kColdFrames = 24; // 24 × 2 MB source frames, beyond the caches

struct Frames {
    uint32_t sw, sh, dw, dh;
    std::vector<std::vector<uint8_t>> src, dst;
    std::vector<IMAGE> s, d;
    Frames(uint32_t sw_, uint32_t sh_, uint32_t dw_, uint32_t dh_, int count) : sw(sw_), sh(sh_), dw(dw_), dh(dh_)
    {
        std::mt19937_64 rng(1);
        for (int i = 0; i < count; ++i) {
            src.emplace_back(size_t{sw} * sh);
            dst.emplace_back(size_t{dw} * dh);
            for (auto& v : src.back())
                v = static_cast<uint8_t>(rng());
        }
        for (int i = 0; i < count; ++i) {
            IMAGE a{}, b{};
            a.format = {QV_FORMAT_Y400, {sw, sh}, 0, 0, {}};
            a.pvPlane[0] = src[i].data();
            a.planeStride[0] = sw;
            b.format = {QV_FORMAT_Y400, {dw, dh}, 0, 0, {}};
            b.pvPlane[0] = dst[i].data();
            b.planeStride[0] = dw;
            s.push_back(a);
            d.push_back(b);
        }
    }
};

template <class F>
void run(benchmark::State& state, Frames& f, F&& call)
{
    size_t i = 0;
    for (auto _ : state) {
        call(f.d[i], f.s[i], f);
        i = (i + 1) % f.s.size();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t{f.dw} * f.dh);
}

struct Geometry {
    uint32_t sw, sh, dw, dh;
};

template <class Impl>
void add_family(const std::vector<Geometry>& geometries, bool height)
{
    for (const Geometry& g : geometries) {
        for (int cold = 0; cold < 2; ++cold) {
            const std::string size = std::to_string(g.sw) + "x" + std::to_string(g.sh) + "_to_" +
                                     std::to_string(g.dw) + "x" + std::to_string(g.dh) + (cold ? "/cold" : "/hot");
            auto frames = std::make_shared<Frames>(g.sw, g.sh, g.dw, g.dh, cold ? kColdFrames : 1);
            for (size_t r = 0; r < Impl::tableSize; ++r) {
                if ((qvGetCpuType() & Impl::table[r].requiredCpu) != Impl::table[r].requiredCpu)
                    continue;
                const auto fn = Impl::table[r].pFunction;
                benchmark::RegisterBenchmark((std::string(Impl::names[r]) + "/" + size).c_str(),
                                             [frames, fn, r](benchmark::State& st) {
                                                 auto call = [](auto row, IMAGE& d, IMAGE& s, Frames& f) {
                                                     if constexpr (requires { row(&d, &s, 0u, 0u); })
                                                         row(&d, &s, f.dw, 0u);
                                                     else
                                                         row(&d, &s, 0u);
                                                 };
                                                 run(st, *frames, [&](IMAGE& d, IMAGE& s, Frames& f) {
                                                     call(fn, d, s, f);
                                                 });
                                                 if (r == 0)
                                                     return;
                                                 Frames& f = *frames;
                                                 const auto row0 = Impl::table[0].pFunction;
                                                 qvts::set_beside_row0(
                                                     st, qvts::fastest_seconds([&] { call(row0, f.d[0], f.s[0], f); }, false),
                                                     qvts::fastest_seconds([&] { call(fn, f.d[0], f.s[0], f); }, false));
                                             });
            }
            const libyuv::FilterMode mode = g.dw * g.dh < g.sw * g.sh ? libyuv::kFilterBox : libyuv::kFilterBilinear;
            benchmark::RegisterBenchmark((std::string("libyuv_ScalePlane_") + Impl::family.data() + "/" + size).c_str(),
                                         [frames, mode](benchmark::State& st) {
                                             run(st, *frames, [mode](IMAGE& d, IMAGE& s, Frames& f) {
                                                 libyuv::ScalePlane(static_cast<const uint8_t*>(s.pvPlane[0]),
                                                                    static_cast<int>(f.sw), static_cast<int>(f.sw),
                                                                    static_cast<int>(f.sh),
                                                                    static_cast<uint8_t*>(d.pvPlane[0]),
                                                                    static_cast<int>(f.dw), static_cast<int>(f.dw),
                                                                    static_cast<int>(f.dh), mode);
                                             });
                                         });
        }
    }
}

const bool registered = [] {
    add_family<qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl>({{1920, 1080, 1280, 1080}}, false);
    add_family<qv_scale_plane_image_down_horz_2to1_8u_namespace::impl>({{1920, 1080, 960, 1080}}, false);
    add_family<qv_scale_plane_image_down_horz_8u_namespace::impl>({{1920, 1080, 480, 1080}}, false);
    add_family<qv_resize_plane_image_width_out_8u_namespace::impl>({{1280, 1080, 1920, 1080}}, false);
    add_family<qv_resize_plane_image_height_in_8u_namespace::impl>({{1920, 1080, 1920, 720}, {1920, 1080, 1920, 540}},
                                                                   true);
    add_family<qv_resize_plane_image_height_out_8u_namespace::impl>({{1920, 720, 1920, 1080}}, true);
    return true;
}();

} // namespace

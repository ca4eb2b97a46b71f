// Every row of the 8-bit plane families on 1920×1080 grey frames, one
// dimension at a time (→ 1280 and → 960 wide, → 720 and → 540 high, and the
// enlargements back), hot (one frame) and cold (frames rotated beyond the
// last-level cache), each row next to row 0 (whose time over the row's is
// printed, flagged under 2x), with libyuv's ScalePlane doing the same resize
// beside them. Families and rows are taken from the registry, never through
// the dispatch pointer; rows this processor lacks are left out.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv/scale.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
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

using width_t = qv_resize_plane_width_namespace::function_t;
using height_t = qv_resize_plane_height_namespace::function_t;

// One call of a row of either kind on a frame.
struct Row {
    width_t width = nullptr;
    height_t height = nullptr;
    void operator()(IMAGE& d, IMAGE& s, const Frames& f) const
    {
        if (height)
            height(&d, &s, f.dw, 0u);
        else
            width(&d, &s, 0u);
    }
};

Row row_of(const qvts::RegisteredRow& r, bool height)
{
    return height ? Row{nullptr, qvts::row_function<height_t>(r)} : Row{qvts::row_function<width_t>(r), nullptr};
}

// Each 8-bit family's sizes, from its name.
std::vector<Geometry> geometries_of(std::string_view family)
{
    const auto has = [&](std::string_view part) { return family.find(part) != std::string_view::npos; };
    if (has("1till3to1"))
        return {{1920, 1080, 1280, 1080}};
    if (has("2to1"))
        return {{1920, 1080, 960, 1080}};
    if (has("down_horz"))
        return {{1920, 1080, 480, 1080}};
    if (has("width_out"))
        return {{1280, 1080, 1920, 1080}};
    if (has("height_in"))
        return {{1920, 1080, 1920, 720}, {1920, 1080, 1920, 540}};
    return {{1920, 720, 1920, 1080}}; // height_out
}

void add_family_cases(const qvts::RegisteredFamily& family)
{
    const bool height = family.family.find("height") != std::string_view::npos;
    const Row row0 = row_of(family.rows[0], height);
    for (const Geometry& g : geometries_of(family.family)) {
        for (int cold = 0; cold < 2; ++cold) {
            const std::string size = std::to_string(g.sw) + "x" + std::to_string(g.sh) + "_to_" +
                                     std::to_string(g.dw) + "x" + std::to_string(g.dh) + (cold ? "/cold" : "/hot");
            auto frames = std::make_shared<Frames>(g.sw, g.sh, g.dw, g.dh, cold ? kColdFrames : 1);
            for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
                const Row fn = row_of(*r, height);
                const bool isRow0 = r == &family.rows[0];
                benchmark::RegisterBenchmark((std::string(r->name) + "/" + size).c_str(),
                                             [frames, fn, row0, isRow0](benchmark::State& st) {
                                                 run(st, *frames, fn);
                                                 if (isRow0)
                                                     return;
                                                 Frames& f = *frames;
                                                 qvts::set_beside_row0(
                                                     st, qvts::fastest_seconds([&] { row0(f.d[0], f.s[0], f); }, false),
                                                     qvts::fastest_seconds([&] { fn(f.d[0], f.s[0], f); }, false));
                                             });
            }
            const libyuv::FilterMode mode = g.dw * g.dh < g.sw * g.sh ? libyuv::kFilterBox : libyuv::kFilterBilinear;
            benchmark::RegisterBenchmark((std::string("libyuv_ScalePlane_") + std::string(family.family) + "/" + size).c_str(),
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

// Every 8-bit family the unit's check unit registered (the frames are
// 8-bit planes).
void add_families()
{
    for (const qvts::RegisteredFamily* f : qvts::families_matching("*_8u"))
        if (f->source.find("qv_resize_plane_check") != std::string_view::npos)
            add_family_cases(*f);
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

// Every row of the BGR, BGRA and NV12 chroma families on 1920x1080 frames,
// width only (BGRA and NV12 -> 1280 and -> 640 through the table-driven
// reducers, the any-ratio reducers -> 480, the enlargers 1280 -> 1920), hot
// (one frame) and cold (frames rotated beyond the last-level cache), each row
// next to row 0 (whose time over the row's is printed, flagged under 2x).
// Families and rows are taken from the registry, never through the
// dispatch pointer; rows this processor lacks are left out.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"
#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kColdFrames = 12; // 12 x 8 MB BGRA source frames, beyond the caches

struct Frames {
    uint32_t sw, dw, h;
    std::vector<std::vector<uint8_t>> src, dst;
    std::vector<IMAGE> s, d;
    Frames(eColorFormat f, uint32_t sw_, uint32_t dw_, uint32_t h_, int count) : sw(sw_), dw(dw_), h(h_)
    {
        const uint32_t bpp = f == QV_FORMAT_BGRA ? 4 : f == QV_FORMAT_BGR ? 3 : 1;
        const size_t lines = f == QV_FORMAT_NV12 ? h + h / 2 : h;
        std::mt19937_64 rng(1);
        for (int i = 0; i < count; ++i) {
            src.emplace_back(size_t{sw} * bpp * lines);
            dst.emplace_back(size_t{dw} * bpp * lines);
            for (auto& v : src.back())
                v = static_cast<uint8_t>(rng());
        }
        for (int i = 0; i < count; ++i) {
            IMAGE a{}, b{};
            a.format = {f, {sw, h}, 0, 0, {}};
            b.format = {f, {dw, h}, 0, 0, {}};
            a.pvPlane[0] = src[i].data();
            b.pvPlane[0] = dst[i].data();
            a.planeStride[0] = static_cast<ptrdiff_t>(sw * bpp);
            b.planeStride[0] = static_cast<ptrdiff_t>(dw * bpp);
            if (f == QV_FORMAT_NV12) {
                a.pvPlane[1] = src[i].data() + size_t{sw} * h;
                b.pvPlane[1] = dst[i].data() + size_t{dw} * h;
                a.planeStride[1] = sw;
                b.planeStride[1] = dw;
            }
            s.push_back(a);
            d.push_back(b);
        }
    }
};

using function_t = qv_scale_pixel_namespace::function_t;

// Each family's layout and sizes, from its name: the table-driven reducers
// -> 1280 and -> 640, the any-ratio reducers -> 480 (BGR -> 1280), the
// enlargers 1280 -> 1920.
struct Geometry {
    eColorFormat format;
    std::vector<std::pair<uint32_t, uint32_t>> widths;
};

Geometry geometry_of(std::string_view family)
{
    const bool bgra = family.find("_bgra_") != std::string_view::npos;
    const bool bgr = family.find("_bgr_") != std::string_view::npos;
    const eColorFormat f = bgra ? QV_FORMAT_BGRA : bgr ? QV_FORMAT_BGR : QV_FORMAT_NV12;
    if (family.find("1till3to1") != std::string_view::npos)
        return {f, {{1920, 1280}, {1920, 640}}};
    if (family.find("down_horz") != std::string_view::npos)
        return {f, {{1920, bgr ? 1280u : 480u}}};
    return {f, {{1280, 1920}}};
}

void add_family_cases(const qvts::RegisteredFamily& family)
{
    const Geometry g = geometry_of(family.family);
    const auto rows = qvts::runnable_rows(family);
    const function_t row0 = qvts::row_function<function_t>(family.rows[0]);
    for (auto [sw, dw] : g.widths)
        for (int cold = 0; cold < 2; ++cold) {
            const std::string size =
                std::to_string(sw) + "x1080_to_" + std::to_string(dw) + "x1080" + (cold ? "/cold" : "/hot");
            auto frames = std::make_shared<Frames>(g.format, sw, dw, 1080, cold ? kColdFrames : 1);
            for (const qvts::RegisteredRow* row : rows) {
                const function_t fn = qvts::row_function<function_t>(*row);
                const bool isRow0 = row == &family.rows[0];
                benchmark::RegisterBenchmark((std::string(row->name) + "/" + size).c_str(),
                                             [frames, fn, row0, isRow0](benchmark::State& st) {
                                                 size_t i = 0;
                                                 for (auto _ : st) {
                                                     fn(&frames->d[i], &frames->s[i]);
                                                     i = (i + 1) % frames->s.size();
                                                     benchmark::ClobberMemory();
                                                 }
                                                 st.SetItemsProcessed(st.iterations() * int64_t{frames->dw} *
                                                                      frames->h);
                                                 if (isRow0)
                                                     return;
                                                 qvts::set_beside_row0(
                                                     st,
                                                     qvts::fastest_seconds([&] { row0(&frames->d[0], &frames->s[0]); },
                                                                          false),
                                                     qvts::fastest_seconds([&] { fn(&frames->d[0], &frames->s[0]); },
                                                                          false));
                                             });
            }
        }
}

// Every family the unit's check unit registered.
void add_families()
{
    for (const qvts::RegisteredFamily* f : qvts::families_matching("*"))
        if (f->source.find("qv_scale_pixel_check") != std::string_view::npos)
            add_family_cases(*f);
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

// Every row of the packed 4:2:2 area reducers, the packed to NV12 families,
// the fixed-ratio width families at the DV codecs' ratios and the any-ratio
// enlarger on 1080-row UYVY frames, hot (one frame) and cold (frames rotated
// beyond the last-level cache), each row next to row 0. Rows are taken from their tables, never
// through the dispatch pointer; rows this processor lacks are left out.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_scale_packed_families.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kColdFrames = 12; // 12 x 4 MB UYVY source frames, beyond the caches

struct Frames {
    uint32_t dw, h;
    std::vector<std::vector<uint8_t>> src, dst;
    std::vector<IMAGE> s, d;
    Frames(eColorFormat df, uint32_t sw, uint32_t dw_, uint32_t h_, int count) : dw(dw_), h(h_)
    {
        const bool nv12 = df == QV_FORMAT_NV12;
        std::mt19937_64 rng(1);
        for (int i = 0; i < count; ++i) {
            src.emplace_back(size_t{sw} * 2 * h);
            dst.emplace_back(nv12 ? size_t{dw} * h * 3 / 2 : size_t{dw} * 2 * h);
            for (auto& v : src.back())
                v = static_cast<uint8_t>(rng());
        }
        for (int i = 0; i < count; ++i) {
            IMAGE a{}, b{};
            a.format = {QV_FORMAT_UYVY, {sw, h}, 0, 0, {}};
            b.format = {df, {dw, h}, 0, 0, {}};
            a.pvPlane[0] = src[i].data();
            a.planeStride[0] = static_cast<ptrdiff_t>(sw * 2);
            b.pvPlane[0] = dst[i].data();
            b.planeStride[0] = static_cast<ptrdiff_t>(nv12 ? dw : dw * 2);
            if (nv12) {
                b.pvPlane[1] = dst[i].data() + size_t{dw} * h;
                b.planeStride[1] = dw;
            }
            s.push_back(a);
            d.push_back(b);
        }
    }
};

template <class Impl>
void add_family(eColorFormat df, std::initializer_list<std::pair<uint32_t, uint32_t>> widths)
{
    for (auto [sw, dw] : widths)
        for (int cold = 0; cold < 2; ++cold) {
            const std::string size =
                std::to_string(sw) + "x1080_to_" + std::to_string(dw) + "x1080" + (cold ? "/cold" : "/hot");
            auto frames = std::make_shared<Frames>(df, sw, dw, 1080, cold ? kColdFrames : 1);
            for (size_t r = 0; r < Impl::tableSize; ++r) {
                if ((qvGetCpuType() & Impl::table[r].requiredCpu) != Impl::table[r].requiredCpu)
                    continue;
                const auto fn = Impl::table[r].pFunction;
                benchmark::RegisterBenchmark((std::string(Impl::names[r]) + "/" + size).c_str(),
                                             [frames, fn](benchmark::State& st) {
                                                 size_t i = 0;
                                                 for (auto _ : st) {
                                                     fn(&frames->d[i], &frames->s[i]);
                                                     i = (i + 1) % frames->s.size();
                                                     benchmark::ClobberMemory();
                                                 }
                                                 st.SetItemsProcessed(st.iterations() * int64_t{frames->dw} *
                                                                      frames->h);
                                             });
            }
        }
}

const bool registered = [] {
    add_family<qv_scale_yxyz_image_down_horz_1till3to1_8u_namespace::impl>(QV_FORMAT_UYVY, {{1920, 1000}});
    add_family<qv_scale_yxyz_image_down_horz_8u_namespace::impl>(QV_FORMAT_UYVY, {{1920, 600}, {1920, 240}});
    add_family<qv_scale_xyzy_to_nv12_down_horz_2to1_8u_namespace::impl>(QV_FORMAT_NV12, {{1920, 960}});
    add_family<qv_scale_xyzy_to_nv12_down_horz_8u_namespace::impl>(QV_FORMAT_NV12, {{1920, 1280}});
    // The DV codecs' width ratios, and an any-ratio enlargement.
    add_family<qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl>(QV_FORMAT_UYVY, {{1920, 1440}});
    add_family<qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl>(QV_FORMAT_UYVY, {{1920, 1280}});
    add_family<qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl>(QV_FORMAT_UYVY, {{1440, 1920}, {960, 1280}});
    add_family<qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl>(QV_FORMAT_UYVY, {{1280, 1920}});
    add_family<qv_scale_uyvy_image_up_horz_8u_namespace::impl>(QV_FORMAT_UYVY, {{720, 1920}});
    return true;
}();

} // namespace

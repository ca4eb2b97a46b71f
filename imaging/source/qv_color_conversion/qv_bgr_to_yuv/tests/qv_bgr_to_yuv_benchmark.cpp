// Speed of the RGB-to-YUV rows at 1080p on a smooth in-gamut picture, hot
// and cold (the source evicted by reading a buffer larger than the
// last-level cache before each call), in one process beside libyuv and
// libswscale where they write the same format: each row's case prints its
// Mpix/s, peer time over row time per peer (above 1: the row is faster),
// its reference's time over its time, whether it equals the reference, and
// the largest sample difference from each peer (our row H - 1 - r against
// the peer's row r). The families and rows are the registry's (the unit's
// check unit); their geometry and peers are this file's. Never run by ctest.
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"

#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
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

// Reading twice the last-level cache evicts the source.
void evict()
{
    static std::vector<uint8_t> big = [] {
        long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
        size_t n = std::clamp<size_t>(l3 > 0 ? 2 * size_t(l3) : size_t{64} << 20, size_t{32} << 20, size_t{512} << 20);
        return std::vector<uint8_t>(n, 1);
    }();
    uint64_t sum = 0;
    for (size_t i = 0; i < big.size(); i += 64)
        sum += big[i];
    benchmark::DoNotOptimize(sum);
}

double per_call(const std::function<void()>& f, bool cold, int calls = 10)
{
    double total = 0;
    for (int i = 0; i < calls; ++i) {
        if (cold)
            evict();
        const auto t = std::chrono::steady_clock::now();
        f();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    }
    return total / calls;
}

void smooth_picture(uint8_t* p, size_t bytes)
{
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            uint8_t* q = p + bytes * (size_t{y} * kW + x);
            q[0] = static_cast<uint8_t>(40 + 160 * x / kW);
            q[1] = static_cast<uint8_t>(40 + 160 * y / kH);
            q[2] = static_cast<uint8_t>(120 + 80 * std::sin(x * 0.01 + y * 0.02));
            if (bytes == 4)
                q[3] = static_cast<uint8_t>(x ^ y);
        }
}

// A destination's planes: bytes of a row and rows, per plane.
struct Plane {
    size_t rowBytes, rows;
};
struct Target {
    eColorFormat format;
    std::vector<Plane> planes; // index = plane number; rowBytes 0: absent
};

struct Image {
    std::vector<Buffer> planes;
    IMAGE image{};
    Image(const Target& t)
    {
        image.format = {t.format, {kW, kH}, 0, 0, ITUR_BT601_5};
        for (size_t i = 0; i < t.planes.size(); ++i) {
            planes.emplace_back(t.planes[i].rowBytes * t.planes[i].rows);
            if (t.planes[i].rowBytes) {
                image.pvPlane[i] = planes.back().data;
                image.planeStride[i] = static_cast<ptrdiff_t>(t.planes[i].rowBytes);
            }
        }
    }
};

// A peer writes the planes of a target top-down from a source of 4-byte
// pixels.
struct Peer {
    std::string name;
    std::function<void(const uint8_t* src, Image& out)> run;
};

int flipped_difference(const Target& t, const Image& ours, const Image& theirs)
{
    int worst = 0;
    for (size_t i = 0; i < t.planes.size(); ++i) {
        const Plane p = t.planes[i];
        for (size_t r = 0; r < p.rows; ++r)
            for (size_t x = 0; x < p.rowBytes; ++x)
                worst = std::max(worst, std::abs(ours.planes[i].data[(p.rows - 1 - r) * p.rowBytes + x] -
                                                 theirs.planes[i].data[r * p.rowBytes + x]));
    }
    return worst;
}

bool same(const Target& t, const Image& a, const Image& b)
{
    for (size_t i = 0; i < t.planes.size(); ++i)
        if (std::memcmp(a.planes[i].data, b.planes[i].data, t.planes[i].rowBytes * t.planes[i].rows) != 0)
            return false;
    return true;
}

using row_t = void (*)(const IMAGE*, const IMAGE*);

// A family's workload: its source's bytes per pixel, what it writes, and
// the peers that write the same.
struct Geometry {
    size_t srcBytes;
    Target target;
    std::vector<Peer> peers;
};

void register_family(const qvts::RegisteredFamily& family, const Geometry& g)
{
    const row_t referenceRow = qvts::row_function<row_t>(family.rows[0]);
    const size_t srcBytes = g.srcBytes;
    const Target target = g.target;
    const std::vector<Peer> peers = g.peers;
    for (bool cold : {false, true})
        for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
            const row_t row = qvts::row_function<row_t>(*r);
            const std::string name = std::string(family.family) + "/" + std::string(r->shortName) + "/" +
                                     (cold ? "1920x1080_cold" : "1920x1080_hot");
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                Buffer src(srcBytes * kW * kH);
                smooth_picture(src.data, srcBytes);
                IMAGE s{};
                s.format = {srcBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA, {kW, kH}, 0, 0, ITUR_BT601_5};
                s.pvPlane[0] = src.data;
                s.planeStride[0] = static_cast<ptrdiff_t>(srcBytes * kW);
                Image ours(target), reference(target);
                for (auto _ : state) {
                    if (cold) {
                        state.PauseTiming();
                        evict();
                        state.ResumeTiming();
                    }
                    row(&ours.image, &s);
                    benchmark::ClobberMemory();
                }
                const double rowTime = per_call([&] { row(&ours.image, &s); }, cold);
                const double refTime = per_call([&] { referenceRow(&reference.image, &s); }, cold, 3);
                state.counters["Mpix/s"] = double(kW) * kH / rowTime / 1e6;
                state.counters["ref/row"] = refTime / rowTime;
                state.counters["equals_ref"] = same(target, ours, reference);
                for (const Peer& p : peers) {
                    Image theirs(target);
                    const double peerTime = per_call([&] { p.run(src.data, theirs); }, cold);
                    state.counters[p.name + "/row"] = peerTime / rowTime;
                    state.counters[p.name + "_maxdiff"] = flipped_difference(target, ours, theirs);
                }
            })
                ->Iterations(cold ? 10 : 50)
                ->Unit(benchmark::kMillisecond);
        }
}

// libswscale in its accurate area mode with the chroma sited on the even
// pixel (and row), as our kernels site it.
Peer swscale(AVPixelFormat dst)
{
    return {"swscale", [dst](const uint8_t* src, Image& out) {
                static SwsContext* ctx = nullptr;
                static AVPixelFormat made = AV_PIX_FMT_NONE;
                if (!ctx || made != dst) {
                    if (ctx)
                        sws_freeContext(ctx);
                    ctx = sws_alloc_context();
                    av_opt_set_int(ctx, "srcw", kW, 0);
                    av_opt_set_int(ctx, "srch", kH, 0);
                    av_opt_set_int(ctx, "dstw", kW, 0);
                    av_opt_set_int(ctx, "dsth", kH, 0);
                    av_opt_set_int(ctx, "src_format", AV_PIX_FMT_BGRA, 0);
                    av_opt_set_int(ctx, "dst_format", dst, 0);
                    av_opt_set_int(ctx, "sws_flags", SWS_AREA | SWS_ACCURATE_RND, 0);
                    av_opt_set_int(ctx, "dst_h_chr_pos", 128, 0);
                    av_opt_set_int(ctx, "dst_v_chr_pos", 128, 0);
                    // A refused context would be timed as if it converted.
                    if (sws_init_context(ctx, nullptr, nullptr) < 0) {
                        std::fprintf(stderr, "libswscale refuses BGRA to pixel format %d\n", int(dst));
                        std::exit(1);
                    }
                    made = dst;
                }
                const uint8_t* in[4] = {src};
                const int inStride[4] = {int(4 * kW)};
                uint8_t* o[4] = {};
                int oStride[4] = {};
                for (size_t i = 0; i < 3 && i < out.planes.size(); ++i) {
                    o[i] = static_cast<uint8_t*>(out.image.pvPlane[i]);
                    oStride[i] = int(out.image.planeStride[i]);
                }
                sws_scale(ctx, in, inStride, 0, kH, o, oStride);
            }};
}

uint8_t* plane(Image& im, int i)
{
    return static_cast<uint8_t*>(im.image.pvPlane[i]);
}

// Every family the unit's check unit registered, with the geometry of its
// destination; a family without one is named on stderr and left out.
void add_families()
{
    const Target packed{QV_FORMAT_UYVY, {{2 * kW, kH}}};
    const Target yuy2{QV_FORMAT_YUY2, {{2 * kW, kH}}};
    const Target yvyu{QV_FORMAT_YVYU, {{2 * kW, kH}}};
    const Target i420{QV_FORMAT_I420, {{kW, kH}, {kW / 2, kH / 2}, {kW / 2, kH / 2}}};
    const Target nv12{QV_FORMAT_NV12, {{kW, kH}, {kW, kH / 2}}};
    const Peer uyvyPeer{"libyuv", [](const uint8_t* s, Image& o) {
                            libyuv::ARGBToUYVY(s, int(4 * kW), plane(o, 0), int(2 * kW), int(kW), int(kH));
                        }};
    const Peer yuy2Peer{"libyuv", [](const uint8_t* s, Image& o) {
                            libyuv::ARGBToYUY2(s, int(4 * kW), plane(o, 0), int(2 * kW), int(kW), int(kH));
                        }};
    const Peer i420Peer{"libyuv", [](const uint8_t* s, Image& o) {
                            libyuv::ARGBToI420(s, int(4 * kW), plane(o, 0), int(kW), plane(o, 1), int(kW / 2),
                                               plane(o, 2), int(kW / 2), int(kW), int(kH));
                        }};
    const Peer nv12Peer{"libyuv", [](const uint8_t* s, Image& o) {
                            libyuv::ARGBToNV12(s, int(4 * kW), plane(o, 0), int(kW), plane(o, 1), int(kW), int(kW),
                                               int(kH));
                        }};
    const std::map<std::string_view, Geometry> geometry{
        {"qv_convert_bgrx_to_uyvy_8u", {4, packed, {uyvyPeer, swscale(AV_PIX_FMT_UYVY422)}}},
        {"qv_convert_bgrx_to_yuy2_8u", {4, yuy2, {yuy2Peer, swscale(AV_PIX_FMT_YUYV422)}}},
        {"qv_convert_bgrx_to_yvyu_8u", {4, yvyu}},
        {"qv_convert_bgrx_to_i420_8u", {4, i420, {i420Peer, swscale(AV_PIX_FMT_YUV420P)}}},
        {"qv_convert_bgrx_to_nv12_8u", {4, nv12, {nv12Peer, swscale(AV_PIX_FMT_NV12)}}},
        {"qv_convert_bgra_to_xyzy_8u", {4, Target{QV_FORMAT_UYVY, {{2 * kW, kH}, {}, {}, {kW, kH}}}}},
        {"qv_convert_bgra_to_qv10_8u16u", {4, Target{QV_FORMAT_QV10, {{5 * kW / 2, kH}, {}, {}, {kW, kH}}}}},
        {"qv_convert_bgrx_to_qv10_8u16u", {4, Target{QV_FORMAT_QV10, {{5 * kW / 2, kH}}}}},
        {"qv_convert_bgr_to_i420_8u", {3, i420}},
        {"qv_convert_bgr_to_nv12_8u", {3, nv12}},
        {"qv_convert_bgr_to_uyvy_8u", {3, packed}},
        {"qv_convert_bgr_to_yuy2_8u", {3, yuy2}},
        {"qv_convert_bgr_to_yvyu_8u", {3, yvyu}},
        {"qv_convert_bgr_to_y16_8u", {3, Target{QV_FORMAT_Y16, {{2 * kW, kH}}}}},
        {"qv_convert_bgrx_to_y16_8u", {4, Target{QV_FORMAT_Y16, {{2 * kW, kH}}}}},
        {"qv_convert_bgr_to_y16x_8u", {3, Target{QV_FORMAT_Y16A, {{3 * kW, kH}}}}},
        {"qv_convert_bgra_to_y16a_8u", {4, Target{QV_FORMAT_Y16A, {{3 * kW, kH}}}}},
    };
    for (const qvts::RegisteredFamily* f : qvts::families_matching("*")) {
        const auto g = geometry.find(f->family);
        if (g == geometry.end())
            std::fprintf(stderr, "no geometry for %.*s: left out\n", int(f->family.size()), f->family.data());
        else
            register_family(*f, g->second);
    }
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

// Speed of every repacking row beside libyuv's RGB24ToARGB and ARGBToRGB24
// in one process: each row's case times the peer over as many calls and
// reports peer time over row time (above 1: the row is faster) and whether
// both wrote the same bytes. Frames 720x576 (in cache) and 1920x1080 and
// 3840x2160 (streamed). The families and rows come from the registry (the
// unit's check unit). Never run by ctest.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"

#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Frame {
    uint32_t w, h;
    const char* name;
};
constexpr Frame kFrames[] = {{720, 576, "720x576"}, {1920, 1080, "1920x1080"}, {3840, 2160, "3840x2160"}};

// 64-byte aligned rows, as frame buffers are.
struct Buffer {
    std::vector<uint8_t> bytes;
    uint8_t* data;
    explicit Buffer(size_t n) : bytes(n + 64)
    {
        data = bytes.data() + (64 - reinterpret_cast<uintptr_t>(bytes.data()) % 64) % 64;
    }
};

using row_t = void (*)(const IMAGE*, const IMAGE*);
using peer_t = void (*)(const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h);

// A family's pixel sizes and its libyuv peer.
struct Repack {
    size_t SrcBytes, DstBytes;
    const char* peerName;
    peer_t peer;
};

void register_family(const qvts::RegisteredFamily& family, const Repack& g)
{
    const size_t SrcBytes = g.SrcBytes, DstBytes = g.DstBytes;
    const char* peerName = g.peerName;
    const peer_t peer = g.peer;
    for (const Frame& f : kFrames)
        for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
            const row_t row = qvts::row_function<row_t>(*r);
            const std::string name = std::string(family.family) + "/" + std::string(r->shortName) + "/" + f.name;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                Buffer src(SrcBytes * f.w * f.h), ours(DstBytes * f.w * f.h), theirs(DstBytes * f.w * f.h);
                std::mt19937 rng(7);
                for (size_t i = 0; i < src.bytes.size() - 64; ++i)
                    src.data[i] = static_cast<uint8_t>(rng());
                IMAGE s{}, d{};
                s.format = {SrcBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA, {f.w, f.h}, 0, 0, DEFAULT};
                d.format = {DstBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA, {f.w, f.h}, 0, 0, DEFAULT};
                s.pvPlane[0] = src.data;
                s.planeStride[0] = ptrdiff_t(SrcBytes * f.w);
                d.pvPlane[0] = ours.data;
                d.planeStride[0] = ptrdiff_t(DstBytes * f.w);
                const auto start = std::chrono::steady_clock::now();
                for (auto _ : state) {
                    row(&d, &s);
                    benchmark::ClobberMemory();
                }
                const auto rowTime = std::chrono::steady_clock::now() - start;
                const auto peerStart = std::chrono::steady_clock::now();
                for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
                    peer(src.data, int(SrcBytes * f.w), theirs.data, int(DstBytes * f.w), int(f.w), int(f.h));
                    benchmark::ClobberMemory();
                }
                const auto peerTime = std::chrono::steady_clock::now() - peerStart;
                state.SetBytesProcessed(int64_t(state.iterations()) * int64_t((SrcBytes + DstBytes) * f.w * f.h));
                state.counters["peer/row"] = std::chrono::duration<double>(peerTime).count() /
                                             std::max(std::chrono::duration<double>(rowTime).count(), 1e-12);
                state.counters["agrees"] = std::memcmp(ours.data, theirs.data, DstBytes * f.w * f.h) == 0;
                state.SetLabel(std::string("peer ") + peerName);
            });
        }
}

// Every family the unit's check unit registered that has a peer here; the
// others are named on stderr.
void add_families()
{
    const std::map<std::string_view, Repack> repacks{
        {"qv_convert_bgr_to_bgrx_8u",
         {3, 4, "RGB24ToARGB",
          [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) { libyuv::RGB24ToARGB(s, ss, d, ds, w, h); }}},
        {"qv_convert_bgrx_to_bgr_8u",
         {4, 3, "ARGBToRGB24",
          [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) { libyuv::ARGBToRGB24(s, ss, d, ds, w, h); }}},
    };
    for (const qvts::RegisteredFamily* f : qvts::families_matching("*")) {
        const auto g = repacks.find(f->family);
        if (g == repacks.end())
            std::fprintf(stderr, "no peer for %.*s: left out\n", int(f->family.size()), f->family.data());
        else
            register_family(*f, g->second);
    }
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

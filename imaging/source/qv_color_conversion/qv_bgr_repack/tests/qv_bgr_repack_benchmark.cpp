// Speed of every repacking row beside libyuv's RGB24ToARGB and ARGBToRGB24
// in one process: each row's case times the peer over as many calls and
// reports peer time over row time (above 1: the row is faster) and whether
// both wrote the same bytes. Frames 720x576 (in cache) and 1920x1080 and
// 3840x2160 (streamed). Never run by ctest.
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"

#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv.h>

#include <chrono>
#include <cstring>
#include <random>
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

template <class Impl, size_t SrcBytes, size_t DstBytes, class Peer>
void register_family(const char* peerName, Peer peer)
{
    for (const Frame& f : kFrames) {
        qvts::register_row_benchmarks<Impl>(f.name, [f, peer, peerName](benchmark::State& state,
                                                                        typename Impl::function_t row) {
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

} // namespace

int main(int argc, char** argv)
{
    register_family<qv_convert_bgr_to_bgrx_8u_namespace::impl, 3, 4>(
        "RGB24ToARGB", [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
            libyuv::RGB24ToARGB(s, ss, d, ds, w, h);
        });
    register_family<qv_convert_bgrx_to_bgr_8u_namespace::impl, 4, 3>(
        "ARGBToRGB24", [](const uint8_t* s, int ss, uint8_t* d, int ds, int w, int h) {
            libyuv::ARGBToRGB24(s, ss, d, ds, w, h);
        });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

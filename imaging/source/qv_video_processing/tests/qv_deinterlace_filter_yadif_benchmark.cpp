// The YADIF filter on 1080i UYVY at 1, 2 and 4 threads, beside libavfilter's
// yadif on the same pictures as 4:2:2 planes at as many threads: the peer's
// time per frame over ours (above 1: ours is faster), and how far the two
// frames lie apart (largest difference and PSNR; the roundings differ by
// design, so the frames are close, not equal).
#include "qv_services/qv_video_processing.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

constexpr int kW = 1920, kH = 1080;

// Three pictures of slow diagonal motion, packed and as planes.
struct Pictures {
    Pictures()
    {
        for (int t = 0; t < 3; ++t) {
            std::vector<uint8_t> y(kW * kH), u(kW / 2 * kH), v(kW / 2 * kH), p(kW * 2 * kH);
            for (int r = 0; r < kH; ++r)
                for (int x = 0; x < kW; ++x) {
                    y[r * kW + x] = static_cast<uint8_t>(128 + 60 * std::sin(0.05 * x + 0.03 * r + 0.4 * t));
                    if ((x & 1) == 0) {
                        u[r * kW / 2 + x / 2] = static_cast<uint8_t>(128 + 40 * std::cos(0.02 * x - 0.04 * r + 0.3 * t));
                        v[r * kW / 2 + x / 2] = static_cast<uint8_t>(128 + 40 * std::sin(0.03 * x + 0.02 * r - 0.2 * t));
                    }
                }
            for (int r = 0; r < kH; ++r)
                for (int x = 0; x < kW; x += 2) {
                    uint8_t* q = &p[(r * kW + x) * 2];
                    q[0] = u[r * kW / 2 + x / 2];
                    q[1] = y[r * kW + x];
                    q[2] = v[r * kW / 2 + x / 2];
                    q[3] = y[r * kW + x + 1];
                }
            Y.push_back(y);
            U.push_back(u);
            V.push_back(v);
            packed.push_back(p);
        }
    }
    std::vector<std::vector<uint8_t>> Y, U, V, packed;
};

const Pictures& pictures()
{
    static const Pictures p;
    return p;
}

IMAGE uyvy(uint8_t* data)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = data;
    image.planeStride[0] = kW * 2;
    return image;
}

// libavfilter's yadif, mode 0, top field first, fed picture after picture.
class Peer {
public:
    explicit Peer(int threads)
    {
        graph = avfilter_graph_alloc();
        graph->nb_threads = threads;
        char args[160];
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", kW, kH,
                      AV_PIX_FMT_YUV422P);
        avfilter_graph_create_filter(&src, avfilter_get_by_name("buffer"), "in", args, nullptr, graph);
        avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "yadif", "mode=0:parity=tff:deint=all",
                                     nullptr, graph);
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph);
        avfilter_link(src, 0, yadif, 0);
        avfilter_link(yadif, 0, sink, 0);
        avfilter_graph_config(graph, nullptr);
        out = av_frame_alloc();
    }
    ~Peer()
    {
        av_frame_free(&out);
        avfilter_graph_free(&graph);
    }
    // Pushes picture t % 3; true when a frame came out (kept in out).
    bool push(int64_t t)
    {
        const Pictures& p = pictures();
        AVFrame* f = av_frame_alloc();
        f->format = AV_PIX_FMT_YUV422P;
        f->width = kW;
        f->height = kH;
        av_frame_get_buffer(f, 64);
        const std::vector<uint8_t>* planes[3] = {&p.Y[t % 3], &p.U[t % 3], &p.V[t % 3]};
        for (int i = 0; i < 3; ++i) {
            const int w = i == 0 ? kW : kW / 2;
            for (int r = 0; r < kH; ++r)
                std::memcpy(f->data[i] + r * f->linesize[i], planes[i]->data() + r * w, w);
        }
        f->interlaced_frame = 1;
        f->top_field_first = 1;
        f->pts = t;
        av_buffersrc_add_frame(src, f);
        av_frame_free(&f);
        av_frame_unref(out);
        return av_buffersink_get_frame(sink, out) >= 0;
    }
    AVFrame* out = nullptr;

private:
    AVFilterGraph* graph = nullptr;
    AVFilterContext *src = nullptr, *yadif = nullptr, *sink = nullptr;
};

void BM_Yadif1080i(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const Pictures& p = pictures();
    std::unique_ptr<IBasicInterface, void (*)(IBasicInterface*)> object(qvCreateVideoDeinterlacerYADIF(),
                                                                        &IBasicInterface::Deleter);
    void* face = nullptr;
    object->QueryInterface(IVideoDeinterlacer_GUID, &face);
    auto* filter = static_cast<IVideoDeinterlacer*>(face);
    const VIDEO_DEINTERLACER_PARAMETERS params{static_cast<uint32_t>(threads), 0, QV_VIDEO_DEINTERLACER_NO_FLAGS, 0};
    filter->Initialize(&params);
    std::vector<std::vector<uint8_t>> ring = p.packed;
    for (auto& picture : ring) {
        const IMAGE image = uyvy(picture.data());
        filter->SetSourceFrame(image, QV_PIC_INTERLACED_TFF);
    }
    std::vector<uint8_t> frame(kW * 2 * kH);
    IMAGE dst = uyvy(frame.data());
    int64_t frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        filter->GetFrame(dst, QV_FIRST_FIELD);
        benchmark::DoNotOptimize(frame.data());
        ++frames;
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // The peer over as many frames, after two to fill it.
    Peer peer(threads);
    peer.push(0);
    peer.push(1);
    const auto t1 = std::chrono::steady_clock::now();
    for (int64_t t = 0; t < frames; ++t)
        peer.push(t + 2);
    const double theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();

    // Agreement on the frame of picture 1: the peer's second output.
    Peer again(threads);
    again.push(0);
    again.push(1);
    again.push(2);
    double se = 0;
    int maxDiff = 0;
    for (int r = 0; r < kH; ++r)
        for (int x = 0; x < kW; ++x) {
            const int d = frame[(r * kW + x) * 2 + 1] - again.out->data[0][r * again.out->linesize[0] + x];
            maxDiff = std::max(maxDiff, std::abs(d));
            se += d * d;
        }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(frames * kW * kH * 2);
    state.counters["peer/ours"] = ours > 0 ? theirs / ours : 0;
    state.counters["luma_max_diff"] = maxDiff;
    state.counters["luma_psnr_dB"] = se == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * kW * kH / se);
}

BENCHMARK(BM_Yadif1080i)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

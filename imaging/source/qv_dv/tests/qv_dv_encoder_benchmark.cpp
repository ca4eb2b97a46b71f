// Speed of the DV25 625/50 encoder beside libavcodec's dvvideo encoder in
// one process, on ffmpeg's UYVY pictures (testsrc2, mandelbrot). Ours reads
// the UYVY picture itself; libavcodec is given the picture already in its
// 4:2:0 planes (that conversion is not timed). One thread and all threads
// (ours at most 4), hot (the same picture again) and cold (picture and
// frame flushed from the caches before each call). Both frames are first
// decoded by libavcodec and must meet the oracle bound (ours at most 1.5 dB
// below libavcodec's PSNR-Y against the picture), or the program stops.
// Frames/s, Mpixel/s and the ratio ours / peer are printed at the end.
#include <benchmark/benchmark.h>
#include <immintrin.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;

constexpr uint32_t kHeight = 576;
constexpr size_t kFrameBytes = 144000;

struct Picture {
    std::string name;
    std::vector<uint8_t> uyvy;
    AVFrame* planar = nullptr; // yuv420p for libavcodec
};
std::vector<Picture> g_pictures;
std::map<std::string, double> g_fps;

void Flush(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i += 64)
        _mm_clflush(b + i);
    _mm_mfence();
}

uint32_t AllThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

std::string Key(const char* side, const Picture& p, uint32_t threads, bool cold)
{
    return std::string(side) + " " + p.name + (threads == 1 ? " 1 " : " all ") + (cold ? "cold" : "hot");
}

void Record(benchmark::State& state, const std::string& key, double seconds)
{
    const double fps = double(state.iterations()) / seconds;
    state.counters["frames/s"] = fps;
    state.counters["Mpix/s"] = fps * 720 * kHeight / 1e6;
    g_fps[key] = fps;
}

std::unique_ptr<CDVEncoder> MakeOurs(uint32_t threads)
{
    auto enc = std::make_unique<CDVEncoder>(QV_VIDEO_DV, 4, 2);
    IMAGE_FORMAT fmt{};
    fmt.dimension = {720, kHeight};
    fmt.colorFormat = QV_FORMAT_UYVY;
    QV_VIDEO_STREAM_INFO info{};
    const VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
    if (enc->GetStreamFormat(info, fmt) != QV_STATUS_OK || enc->Initialize(info, &p) != QV_STATUS_OK)
        return nullptr;
    return enc;
}

bool EncodeOurs(CDVEncoder& enc, std::vector<uint8_t>& picture, std::vector<uint8_t>& frame)
{
    IMAGE_FORMAT fmt{};
    fmt.dimension = {720, kHeight};
    fmt.colorFormat = QV_FORMAT_UYVY;
    CVideoSample src;
    src.SetImageFormat(fmt);
    src.SetBufferPointer(picture.data(), picture.size());
    CMediaSample dst;
    dst.SetBufferPointer(frame.data(), frame.size());
    return enc.Encode(&dst, &src) == QV_STATUS_OK;
}

AVCodecContext* MakePeer(uint32_t threads)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = 720;
    ctx->height = int(kHeight);
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, 25};
    ctx->thread_count = int(threads);
    ctx->thread_type = FF_THREAD_SLICE;
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        avcodec_free_context(&ctx);
    return ctx;
}

bool EncodePeer(AVCodecContext* ctx, AVFrame* in, AVPacket* pkt, std::vector<uint8_t>* out)
{
    if (avcodec_send_frame(ctx, in) < 0)
        return false;
    bool got = false;
    while (avcodec_receive_packet(ctx, pkt) == 0) {
        if (out)
            out->assign(pkt->data, pkt->data + pkt->size);
        got = true;
        av_packet_unref(pkt);
    }
    return got;
}

void OursBench(benchmark::State& state, Picture* p, uint32_t threads, bool cold)
{
    auto enc = MakeOurs(threads);
    std::vector<uint8_t> frame(kFrameBytes);
    double seconds = 0;
    for (auto _ : state) {
        if (cold) {
            Flush(p->uyvy.data(), p->uyvy.size());
            Flush(frame.data(), frame.size());
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (!EncodeOurs(*enc, p->uyvy, frame))
            state.SkipWithError("encode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, Key("ours", *p, threads, cold), seconds);
}

void PeerBench(benchmark::State& state, Picture* p, uint32_t threads, bool cold)
{
    AVCodecContext* ctx = MakePeer(threads);
    AVPacket* pkt = av_packet_alloc();
    double seconds = 0;
    for (auto _ : state) {
        if (cold)
            for (int pl = 0; pl < 3; ++pl)
                Flush(p->planar->data[pl], size_t(p->planar->linesize[pl]) * (pl ? kHeight / 2 : kHeight));
        const auto t0 = std::chrono::steady_clock::now();
        if (!EncodePeer(ctx, p->planar, pkt, nullptr))
            state.SkipWithError("peer encode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    Record(state, Key("peer", *p, threads, cold), seconds);
}

double LumaPsnr(const std::vector<uint8_t>& frame, const Picture& p)
{
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {frame});
    if (!lav.ok() || lav.pictures.empty() || !lav.messages.empty())
        return 0;
    const qvts::OraclePicture src = qvts::PlanesOfUyvy(p.uyvy.data(), 1440, 720, kHeight);
    return qvts::ComparePlanes(lav.pictures[0].planes[0], src.planes[0]).psnr;
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* content : {"testsrc2", "mandelbrot"}) {
        qvts::FfmpegFixtureRequest r;
        r.source = content;
        r.width = 720;
        r.height = int(kHeight);
        r.rate = "25";
        r.pixelFormat = "uyvy422";
        r.encoderOptions = "-f rawvideo";
        r.extension = "uyvy";
        const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
        if (!f.ok()) {
            std::fprintf(stderr, "%s\n", f.error.c_str());
            return 1;
        }
        Picture p;
        p.name = content;
        p.uyvy = f.stream;
        p.planar = av_frame_alloc();
        p.planar->format = AV_PIX_FMT_YUV420P;
        p.planar->width = 720;
        p.planar->height = int(kHeight);
        av_frame_get_buffer(p.planar, 64);
        SwsContext* sws = sws_getContext(720, int(kHeight), AV_PIX_FMT_UYVY422, 720, int(kHeight),
                                         AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        const uint8_t* in[1] = {p.uyvy.data()};
        const int pitch[1] = {1440};
        sws_scale(sws, in, pitch, 0, int(kHeight), p.planar->data, p.planar->linesize);
        sws_freeContext(sws);
        g_pictures.push_back(p);
    }
    // The oracle bound first: a wrong encoder's speed means nothing.
    for (Picture& p : g_pictures) {
        auto enc = MakeOurs(1);
        std::vector<uint8_t> ours(kFrameBytes), theirs;
        AVCodecContext* ctx = MakePeer(1);
        AVPacket* pkt = av_packet_alloc();
        const bool ok = enc && ctx && EncodeOurs(*enc, p.uyvy, ours) && EncodePeer(ctx, p.planar, pkt, &theirs);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        const double o = ok ? LumaPsnr(ours, p) : 0, t = ok ? LumaPsnr(theirs, p) : 0;
        std::printf("%s PSNR-Y against the picture: ours %.2f dB, libavcodec %.2f dB\n", p.name.c_str(), o, t);
        if (!ok || o == 0 || t == 0 || o < t - 1.5)
            return 1;
    }
    const uint32_t all = AllThreads();
    for (Picture& p : g_pictures)
        for (bool cold : {false, true})
            for (uint32_t t : {1u, all}) {
                const std::string tag = p.name + "/" + (t == 1 ? "1" : "all") + (cold ? "/cold" : "/hot");
                benchmark::RegisterBenchmark(("ours/" + tag).c_str(), OursBench, &p, t, cold)->UseRealTime();
                benchmark::RegisterBenchmark(("libavcodec/" + tag).c_str(), PeerBench, &p, t, cold)->UseRealTime();
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-28s %10s %10s %10s %8s\n", "", "ours f/s", "peer f/s", "ours Mpx/s", "ratio");
    for (const Picture& p : g_pictures)
        for (uint32_t t : {1u, all})
            for (bool cold : {false, true}) {
                const double o = g_fps[Key("ours", p, t, cold)], q = g_fps[Key("peer", p, t, cold)];
                const std::string k = Key("", p, t, cold);
                std::printf("%-28s %10.1f %10.1f %10.1f %8.2f\n", k.c_str(), o, q, o * 720 * kHeight / 1e6,
                            q > 0 ? o / q : 0.0);
            }
    for (Picture& p : g_pictures)
        av_frame_free(&p.planar);
    benchmark::Shutdown();
    return 0;
}

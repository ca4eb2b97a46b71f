// Speed of the DV25 625/50 and the DVCPRO HD 1080/60 encoders beside
// libavcodec's dvvideo encoder in one process, on ffmpeg's UYVY pictures
// (testsrc2, mandelbrot). Ours reads the UYVY picture itself; libavcodec is
// given the picture already in its planes (4:2:0 or 4:2:2; that conversion
// is not timed). One thread and all threads (ours at most 4), hot (the same
// picture again) and cold (picture, frame and the encoder's own scratch,
// tables and internal picture flushed from the caches before each call).
// Both frames are first decoded by libavcodec and must meet the oracle
// bound (ours at most 1.5 dB below libavcodec's PSNR-Y against the
// picture), or the program stops. Frames/s, Mpixel/s and the ratio
// ours / peer are printed at the end.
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
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;

// One encoder under test: its layout and libavcodec's.
struct Format {
    // Starts each picture name, as in "dv25-625/testsrc2", so it also ends up in the benchmark
    // names and in the keys of g_fps.
    const char* name;
    uint32_t width, height;
    const char* rate;
    // The inverse of rate: "30000/1001" goes with {1001, 30000}. Change the two together.
    AVRational timeBase;
    AVPixelFormat peerFormat;
    // Exact size given to our destination buffer, which is allocated once and written again by
    // every call.
    size_t frameBytes;
    // Selects the encoder class in MakeOurs. The peer has one codec for both layouts and tells
    // them apart by size, pixel format and time base.
    bool dv100;
};

const Format kFormats[] = {
    {"dv25-625", 720, 576, "25", {1, 25}, AV_PIX_FMT_YUV420P, 144000, false},
    {"dvcprohd-1080i60", 1280, 1080, "30000/1001", {1001, 30000}, AV_PIX_FMT_YUV422P, 480000, true},
};

struct Picture {
    std::string name;
    const Format* format = nullptr;
    std::vector<uint8_t> uyvy;
    // Owned by hand: copying a Picture copies only this pointer, so just one copy may free it.
    // main does so for the entries of g_pictures once the benchmarks have run.
    AVFrame* planar = nullptr; // libavcodec's planes
};
// Must be complete before benchmarks are registered, because they keep pointers to its elements
// and a later push_back could move them.
std::vector<Picture> g_pictures;
// Frames per second under the text built by Key. The library may call a benchmark function several
// times while it settles the iteration count; each call overwrites the entry, so the last one is
// reported.
std::map<std::string, double> g_fps;

void Flush(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    // One flush per 64-byte cache line: a 144000-byte frame takes 2250 of them.
    for (size_t i = 0; i < n; i += 64)
        _mm_clflush(b + i);
    // Keeps later loads and stores from starting before the flushes are done, so their cost does
    // not leak into the timed call.
    _mm_mfence();
}

// An encoder whose own buffers the cold runs can flush: every thread's
// scratch, the quantiser tables and the internal picture.
template <class Base>
class Flushable : public Base {
public:
    using Base::Base;
    // Deriving from the encoder gives access to its buffers without changing its class. The sizes
    // below repeat the encoder's own layout and have to follow it if that changes.
    void FlushOwnBuffers() const
    {
        // A thread slot without a worker is passed over, so Scratch is asked only for slots that
        // have one. Each block counts as 128 coefficients of 2 bytes, 256 bytes in all.
        for (uint32_t t = 0; t < this->Threads(); ++t)
            if (this->m_threadCtx.Worker(t))
                Flush(this->Scratch(t), size_t{this->m_numBlocksInMCU} * 128 * sizeof(int16_t));
        Flush(static_cast<const int16_t*>(this->m_psQuantTablesBuffer), 13 * 64 * sizeof(int16_t));
        if (this->m_pBuffer.Size())
            Flush(static_cast<const uint8_t*>(this->m_pBuffer), this->m_pBuffer.Size());
    }
};

// hardware_concurrency may return 0 when the count is unknown; that becomes one thread.
uint32_t AllThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// Used both to store a result and to look it up, so the two spellings cannot drift apart. Example:
// "ours dv25-625/testsrc2 all cold". Any thread count other than 1 reads "all".
std::string Key(const char* side, const Picture& p, uint32_t threads, bool cold)
{
    return std::string(side) + " " + p.name + (threads == 1 ? " 1 " : " all ") + (cold ? "cold" : "hot");
}

double Mpix(const Picture& p, double fps) { return fps * p.format->width * p.format->height / 1e6; }

void Record(benchmark::State& state, const Picture& p, const std::string& key, double seconds)
{
    // Uses the seconds summed by the caller around the encode calls, not the library's own time,
    // which in cold runs includes the flushing.
    const double fps = double(state.iterations()) / seconds;
    state.counters["frames/s"] = fps;
    state.counters["Mpix/s"] = Mpix(p, fps);
    g_fps[key] = fps;
}

IMAGE_FORMAT SourceFormat(const Format& f)
{
    IMAGE_FORMAT fmt{};
    fmt.dimension = {f.width, f.height};
    fmt.colorFormat = QV_FORMAT_UYVY;
    return fmt;
}

// Both kinds behind the one interface the benchmark needs.
struct OurEncoder {
    // MakeOurs fills exactly one of the two pointers; get and FlushOwnBuffers rely on that and
    // take hd whenever dv is null.
    std::unique_ptr<Flushable<CDVEncoder>> dv;
    std::unique_ptr<Flushable<CDVCPRO100Encoder>> hd;
    CDVEncoder& get() const { return dv ? static_cast<CDVEncoder&>(*dv) : *hd; }
    // Flushable adds this method separately to each class, not to their common base, so get()
    // cannot reach it and the choice is made by hand.
    void FlushOwnBuffers() const
    {
        if (dv)
            dv->FlushOwnBuffers();
        else
            hd->FlushOwnBuffers();
    }
};

std::unique_ptr<OurEncoder> MakeOurs(const Format& f, uint32_t threads)
{
    auto enc = std::make_unique<OurEncoder>();
    if (f.dv100)
        enc->hd = std::make_unique<Flushable<CDVCPRO100Encoder>>(true);
    else
        enc->dv = std::make_unique<Flushable<CDVEncoder>>(QV_VIDEO_DV, 4, 2);
    QV_VIDEO_STREAM_INFO info{};
    const VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
    // GetStreamFormat fills info from the picture layout and Initialize then consumes it, so the
    // order matters. If either fails the result is null, which both callers test.
    if (enc->get().GetStreamFormat(info, SourceFormat(f)) != QV_STATUS_OK ||
        enc->get().Initialize(info, &p) != QV_STATUS_OK)
        return nullptr;
    return enc;
}

bool EncodeOurs(const OurEncoder& enc, const Format& f, std::vector<uint8_t>& picture, std::vector<uint8_t>& frame)
{
    // The sample objects are built anew for each call, inside the timed span, so their small cost
    // counts towards our time.
    CVideoSample src;
    src.SetImageFormat(SourceFormat(f));
    src.SetBufferPointer(picture.data(), picture.size());
    CMediaSample dst;
    dst.SetBufferPointer(frame.data(), frame.size());
    return enc.get().Encode(&dst, &src) == QV_STATUS_OK;
}

AVCodecContext* MakePeer(const Format& f, uint32_t threads)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = int(f.width);
    ctx->height = int(f.height);
    ctx->pix_fmt = f.peerFormat;
    ctx->time_base = f.timeBase;
    ctx->thread_count = int(threads);
    // Slice threading splits one picture among the threads. Frame threading would work on several
    // pictures at once and delay packets, which would not compare with a single Encode call.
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
    // Drains until the encoder has nothing more to give. Success needs at least one packet, not
    // merely an accepted picture.
    while (avcodec_receive_packet(ctx, pkt) == 0) {
        // Timed runs pass null and skip this copy; the oracle check needs the bytes, and must take
        // them before the packet is released.
        if (out)
            out->assign(pkt->data, pkt->data + pkt->size);
        got = true;
        av_packet_unref(pkt);
    }
    return got;
}

void OursBench(benchmark::State& state, Picture* p, uint32_t threads, bool cold)
{
    auto enc = MakeOurs(*p->format, threads);
    std::vector<uint8_t> frame(p->format->frameBytes);
    // One frame first, so that the internal picture and the converters'
    // pools exist before the first flush.
    if (!enc || !EncodeOurs(*enc, *p->format, p->uyvy, frame)) {
        // Returning here leaves no entry in g_fps, so the table shows 0 for this run.
        state.SkipWithError("encode failed");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        // Flushing comes before the clock is read, so only the encode on cold memory is timed.
        if (cold) {
            Flush(p->uyvy.data(), p->uyvy.size());
            Flush(frame.data(), frame.size());
            enc->FlushOwnBuffers();
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (!EncodeOurs(*enc, *p->format, p->uyvy, frame))
            state.SkipWithError("encode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, *p, Key("ours", *p, threads, cold), seconds);
}

void PeerBench(benchmark::State& state, Picture* p, uint32_t threads, bool cold)
{
    AVCodecContext* ctx = MakePeer(*p->format, threads);
    AVPacket* pkt = av_packet_alloc();
    // Chroma planes have half the lines in 4:2:0 (576 gives 288) and the full number in 4:2:2
    // (1080 stays 1080).
    const uint32_t chromaLines =
        p->format->peerFormat == AV_PIX_FMT_YUV420P ? p->format->height / 2 : p->format->height;
    double seconds = 0;
    for (auto _ : state) {
        if (cold)
            for (int pl = 0; pl < 3; ++pl)
                Flush(p->planar->data[pl], size_t(p->planar->linesize[pl]) * (pl ? chromaLines : p->format->height));
        const auto t0 = std::chrono::steady_clock::now();
        if (!EncodePeer(ctx, p->planar, pkt, nullptr))
            state.SkipWithError("peer encode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    Record(state, *p, Key("peer", *p, threads, cold), seconds);
}

// Both encoders' frames pass through the same decoder, so the difference in PSNR comes from the
// encoding. 0 means failure, and main treats it so.
double LumaPsnr(const std::vector<uint8_t>& frame, const Picture& p)
{
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {frame}, true);
    // A decoder message counts as failure even when a picture came out.
    if (!lav.ok() || lav.pictures.empty() || !lav.messages.empty())
        return 0;
    const qvts::OraclePicture src =
        qvts::PlanesOfUyvy(p.uyvy.data(), 2 * p.format->width, p.format->width, p.format->height);
    return qvts::ComparePlanes(lav.pictures[0].planes[0], src.planes[0]).psnr;
}

} // namespace

int main(int argc, char** argv)
{
    for (const Format& fmt : kFormats)
        for (const char* content : {"testsrc2", "mandelbrot"}) {
            qvts::FfmpegFixtureRequest r;
            r.source = content;
            r.width = int(fmt.width);
            r.height = int(fmt.height);
            r.rate = fmt.rate;
            r.pixelFormat = "uyvy422";
            r.encoderOptions = "-f rawvideo";
            r.extension = "uyvy";
            const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
            if (!f.ok()) {
                std::fprintf(stderr, "%s\n", f.error.c_str());
                return 1;
            }
            Picture p;
            p.name = std::string(fmt.name) + "/" + content;
            p.format = &fmt;
            p.uyvy = f.stream;
            p.planar = av_frame_alloc();
            p.planar->format = fmt.peerFormat;
            p.planar->width = int(fmt.width);
            p.planar->height = int(fmt.height);
            av_frame_get_buffer(p.planar, 64);
            // Input and output sizes are equal, so only the chroma layout changes, with no scaling
            // of the picture.
            SwsContext* sws = sws_getContext(int(fmt.width), int(fmt.height), AV_PIX_FMT_UYVY422, int(fmt.width),
                                             int(fmt.height), fmt.peerFormat, SWS_POINT, nullptr, nullptr, nullptr);
            const uint8_t* in[1] = {p.uyvy.data()};
            const int pitch[1] = {int(2 * fmt.width)};
            sws_scale(sws, in, pitch, 0, int(fmt.height), p.planar->data, p.planar->linesize);
            sws_freeContext(sws);
            g_pictures.push_back(p);
        }
    // The oracle bound first: a wrong encoder's speed means nothing.
    for (Picture& p : g_pictures) {
        auto enc = MakeOurs(*p.format, 1);
        std::vector<uint8_t> ours(p.format->frameBytes), theirs;
        AVCodecContext* ctx = MakePeer(*p.format, 1);
        AVPacket* pkt = av_packet_alloc();
        // The order protects the calls: neither encoder is used unless both were created.
        const bool ok =
            enc && ctx && EncodeOurs(*enc, *p.format, p.uyvy, ours) && EncodePeer(ctx, p.planar, pkt, &theirs);
        av_packet_free(&pkt);
        avcodec_free_context(&ctx);
        const double o = ok ? LumaPsnr(ours, p) : 0, t = ok ? LumaPsnr(theirs, p) : 0;
        std::printf("%s PSNR-Y against the picture: ours %.2f dB, libavcodec %.2f dB\n", p.name.c_str(), o, t);
        // The zeros need their own test: if both were 0, the bound alone would pass. With
        // libavcodec at 40.0 dB, ours must reach 38.5 dB.
        if (!ok || o == 0 || t == 0 || o < t - 1.5)
            return 1;
    }
    const uint32_t all = AllThreads();
    for (Picture& p : g_pictures)
        for (bool cold : {false, true})
            for (uint32_t t : {1u, all}) {
                const std::string tag = p.name + "/" + (t == 1 ? "1" : "all") + (cold ? "/cold" : "/hot");
                // Wall time is used because work done on other threads does not show in the main
                // thread's CPU time.
                benchmark::RegisterBenchmark(("ours/" + tag).c_str(), OursBench, &p, t, cold)->UseRealTime();
                benchmark::RegisterBenchmark(("libavcodec/" + tag).c_str(), PeerBench, &p, t, cold)->UseRealTime();
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-40s %10s %10s %10s %8s\n", "", "ours f/s", "peer f/s", "ours Mpx/s", "ratio");
    for (const Picture& p : g_pictures)
        for (uint32_t t : {1u, all})
            for (bool cold : {false, true}) {
                // A key that was never recorded, for instance because a filter on the command line
                // left the benchmark out, reads as 0; the ratio then prints 0.00 instead of
                // dividing by zero.
                const double o = g_fps[Key("ours", p, t, cold)], q = g_fps[Key("peer", p, t, cold)];
                const std::string k = Key("", p, t, cold);
                std::printf("%-40s %10.1f %10.1f %10.1f %8.2f\n", k.c_str(), o, q, Mpix(p, o), q > 0 ? o / q : 0.0);
            }
    for (Picture& p : g_pictures)
        av_frame_free(&p.planar);
    benchmark::Shutdown();
    return 0;
}

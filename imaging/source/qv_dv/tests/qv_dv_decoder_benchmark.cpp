// Speed of the DV25 decoder beside libavcodec's dvvideo in one process, on
// ffmpeg's frames of both systems (525/60 4:1:1 and 625/50 4:2:0; testsrc2
// and cellauto): native output (ours into a destination without colour
// format, libavcodec its own frame) and UYVY (ours against libavcodec plus
// libswscale). One thread and all threads, hot (the same frame again) and
// cold (frame and output flushed from the caches before each call). Our
// pictures outside the oracle bound (55 dB against libavcodec) stop the
// program. Frames/s, Mpixel/s and the ratio ours / peer are printed at the
// end.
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
#include "qv_basic/qv_basic_image.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;

// One encoded frame with what is needed to decode it. info is filled by the format detection in
// main, and its compression picks the decoder in OursBench and Agrees. height, 480 or 576, sizes
// the output buffers and the pixel rates.
struct Stream {
    std::string name;
    uint32_t height;
    std::vector<uint8_t> frame;
    QV_VIDEO_STREAM_INFO info{};
};
// Filled completely before any benchmark is registered. The benchmarks keep pointers to the
// elements, so adding a stream after that could move them and leave the pointers dangling.
std::vector<Stream> g_streams;
// Frames per second under the names Key builds; it carries the results from the benchmark
// functions to the table main prints last.
std::map<std::string, double> g_fps;

// Evicts n bytes at p from the caches, one 64-byte line per step. The closing fence makes the
// evictions complete before later loads and stores, so they do not run on into the decode that
// follows.
void Flush(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; i += 64)
        _mm_clflush(b + i);
    _mm_mfence();
}

// hardware_concurrency may return 0 when the count is unknown; the maximum turns that into one
// thread.
uint32_t AllThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// Turns the seconds summed by the caller into rates: 100 frames/s at 576 lines is 100 x 720 x 576
// / 1e6 = 41.47 Mpix/s. The library may call a benchmark several times while it looks for an
// iteration count; each call overwrites the entry, so the last one stays.
void Record(benchmark::State& state, const std::string& name, double seconds, uint32_t height)
{
    const double fps = double(state.iterations()) / seconds;
    state.counters["frames/s"] = fps;
    state.counters["Mpix/s"] = fps * 720 * height / 1e6;
    g_fps[name] = fps;
}

// Builds the name under which a result is stored and later looked up, for example "ours
// testsrc2-525 uyvy 1 cold". Both sides must go through here, or the table would miss the entry.
// Any thread count but 1 reads "all"; on a machine with one processor both settings share the "1"
// entry.
std::string Key(const char* side, const Stream& s, bool uyvy, uint32_t threads, bool cold)
{
    return std::string(side) + " " + s.name + (uyvy ? " uyvy " : " native ") + (threads == 1 ? "1 " : "all ") +
           (cold ? "cold" : "hot");
}

// Times our Decode alone: the decoder is built once before the loop, and the samples are set up
// and the caches flushed outside the two clock reads. The library's own time column covers the
// whole loop body, so in cold runs it does not match the frames/s counter.
void OursBench(benchmark::State& state, const Stream* s, bool uyvy, uint32_t threads, bool cold)
{
    std::unique_ptr<CDVDecoder> dec = std::make_unique<CDVDecoder>(eVideoFormat{s->info.compression});
    const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
    dec->Initialize(s->info, &p);
    std::vector<uint8_t> frame = s->frame;
    // UYVY takes two bytes per pixel, so 480 lines need 720 x 480 x 2 = 691200 bytes.
    std::vector<uint8_t> out(size_t{720} * s->height * 2);
    double seconds = 0;
    for (auto _ : state) {
        CVideoSample dst;
        dst.GetImage().format.colorFormat = uyvy ? QV_FORMAT_UYVY : QV_FORMAT_NONE;
        dst.GetImage().format.dimension = {720, s->height};
        if (uyvy)
            dst.SetBufferPointer(out.data(), out.size());
        CMediaSample src;
        src.SetBufferPointer(frame.data(), frame.size());
        src.IncreaseDataSize(frame.size());
        if (cold) {
            Flush(frame.data(), frame.size());
            Flush(out.data(), out.size());
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (dec->Decode(&dst, &src) != QV_STATUS_OK)
            state.SkipWithError("decode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The plane addresses are known only once Decode has filled in the image, so this flush
        // follows the clock read and prepares the next iteration.
        if (cold && !uyvy) {
            // The decoder's own picture, plane by plane.
            const IMAGE& im = dst.GetImage();
            for (uint32_t pl = 0; pl < qvGetImageNumberOfPlanes(&im); ++pl)
                Flush(im.pvPlane[pl], size_t(im.planeStride[pl]) * qvGetImagePlaneHeight(&im, pl));
        }
    }
    Record(state, Key("ours", *s, uyvy, threads, cold), seconds, s->height);
}

// The libavcodec counterpart of OursBench, recorded under the same key but for the side. Codec
// context, packet and frame are reused through all iterations.
void PeerBench(benchmark::State& state, const Stream* s, bool uyvy, uint32_t threads, bool cold)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = int(threads);
    // Slice threading shares one picture among the threads. Frame threading would hold pictures
    // back and overlap several of them, which is not the time one frame takes.
    ctx->thread_type = FF_THREAD_SLICE;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<uint8_t> out(size_t{720} * s->height * 2);
    SwsContext* sws = nullptr;
    double seconds = 0;
    // av_new_packet adds the padding libavcodec needs behind the data, which the plain vector
    // lacks. Sending leaves the packet with the caller, so the same one can be sent again in each
    // iteration.
    av_new_packet(pkt, int(s->frame.size()));
    std::memcpy(pkt->data, s->frame.data(), s->frame.size());
    for (auto _ : state) {
        if (cold) {
            Flush(pkt->data, s->frame.size());
            Flush(out.data(), out.size());
        }
        const auto t0 = std::chrono::steady_clock::now();
        avcodec_send_packet(ctx, pkt);
        // Receives until the decoder has no more pictures, so that it accepts the packet of the
        // next iteration.
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (uyvy) {
                // The source pixel format is known from the first decoded picture, 4:1:1 or 4:2:0,
                // so the scaler is created then and kept for later iterations.
                if (!sws)
                    sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                         frame->height, AV_PIX_FMT_UYVY422, SWS_POINT, nullptr, nullptr, nullptr);
                uint8_t* dst[1] = {out.data()};
                const int pitch[1] = {720 * 2};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, pitch);
            }
            if (cold)
                for (int p = 0; p < 3; ++p)
                    Flush(frame->data[p], size_t(frame->linesize[p]) * s->height);
            av_frame_unref(frame);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Native runs never create a scaler; freeing a null context does nothing.
    sws_freeContext(sws);
    av_packet_unref(pkt);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    Record(state, Key("peer", *s, uyvy, threads, cold), seconds, s->height);
}

// Decodes the frame once with one thread to native planes and compares all three with
// libavcodec's. The figures are printed before the test, so the plane that fails still shows its
// difference. A failed decode on either side also counts as disagreement.
bool Agrees(const Stream& s)
{
    std::unique_ptr<CDVDecoder> dec = std::make_unique<CDVDecoder>(eVideoFormat{s.info.compression});
    const VIDEO_DECODER_PARAMETERS p{1, 0, QV_VIDEO_DECODE_NO_FLAGS};
    dec->Initialize(s.info, &p);
    CVideoSample dst;
    dst.GetImage().format.colorFormat = QV_FORMAT_NONE;
    dst.GetImage().format.dimension = {720, s.height};
    std::vector<uint8_t> frame = s.frame;
    CMediaSample src;
    src.SetBufferPointer(frame.data(), frame.size());
    src.IncreaseDataSize(frame.size());
    if (dec->Decode(&dst, &src) != QV_STATUS_OK)
        return false;
    const qvts::OraclePicture ours = qvts::PlanesOfImage(dst.GetImage());
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {s.frame});
    if (!lav.ok() || lav.pictures.empty())
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[i], lav.pictures[0].planes[i]);
        std::printf("%s plane %zu: max |d| %d, %.2f dB against libavcodec\n", s.name.c_str(), i, c.maxAbsDiff, c.psnr);
        if (c.psnr < 55)
            return false;
    }
    return true;
}

} // namespace

// The order matters: the streams are built, then checked against libavcodec, then registered and
// run, and the table reads what the runs recorded. A failure in the first two stages returns 1
// before anything is timed.
int main(int argc, char** argv)
{
    for (const char* content : {"testsrc2", "cellauto"})
        for (uint32_t height : {480u, 576u}) {
            qvts::FfmpegFixtureRequest r;
            r.source = content;
            r.width = 720;
            r.height = int(height);
            r.rate = height == 480 ? "30000/1001" : "25";
            r.pixelFormat = height == 480 ? "yuv411p" : "yuv420p";
            r.encoderOptions = "-c:v dvvideo -f dv";
            r.extension = "dv";
            const qvts::CodecFixture f = qvts::MakeFfmpegFixture(r);
            if (!f.ok()) {
                std::fprintf(stderr, "%s\n", f.error.c_str());
                return 1;
            }
            Stream s;
            s.name = std::string(content) + (height == 480 ? "-525" : "-625");
            s.height = height;
            s.frame = f.stream;
            // Clears the low three bits and keeps the upper five, so 0x79 would become 0x78. This
            // must come before the detection below, which reads these bytes to fill info;
            // libavcodec later gets the same changed frame.
            if (height == 480)
                s.frame[4] &= 0xF8; // ffmpeg marks 525 4:1:1 as DVCPRO; APT 0 makes it DV
            if (qvDVGetInternalVideoFormat(&s.info, reinterpret_cast<const DIF_SEQUENCE*>(s.frame.data()),
                                           s.frame.size()) != QV_STATUS_OK)
                return 1;
            g_streams.push_back(s);
        }
    // The oracle bound first: a wrong decoder's speed means nothing.
    for (const Stream& s : g_streams)
        if (!Agrees(s))
            return 1;
    const uint32_t all = AllThreads();
    for (const Stream& s : g_streams)
        for (bool uyvy : {false, true})
            for (bool cold : {false, true})
                for (uint32_t t : {1u, all}) {
                    const std::string tag = s.name + (uyvy ? "/uyvy/" : "/native/") + (t == 1 ? "1" : "all") +
                                            (cold ? "/cold" : "/hot");
                    // s refers to an element of g_streams, so its address outlives this loop. Real
                    // time makes the library choose iteration counts by the wall clock; the main
                    // thread's CPU time would leave out work done on other threads.
                    benchmark::RegisterBenchmark(("ours/" + tag).c_str(), OursBench, &s, uyvy, t, cold)->UseRealTime();
                    benchmark::RegisterBenchmark(("libavcodec/" + tag).c_str(), PeerBench, &s, uyvy, t, cold)
                        ->UseRealTime();
                }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-36s %10s %10s %10s %8s\n", "", "ours f/s", "peer f/s", "ours Mpx/s", "ratio");
    for (const Stream& s : g_streams)
        for (bool uyvy : {false, true})
            for (uint32_t t : {1u, all})
                for (bool cold : {false, true}) {
                    // A benchmark left out by a command-line filter has no entry, and the lookup
                    // then yields 0. The ratio prints as 0.00 when the peer's value is missing,
                    // which avoids a division by zero.
                    const double o = g_fps[Key("ours", s, uyvy, t, cold)], p = g_fps[Key("peer", s, uyvy, t, cold)];
                    const std::string k = Key("", s, uyvy, t, cold);
                    // A ratio above 1 means ours is faster: 1200 against 800 frames/s prints 1.50.
                    std::printf("%-36s %10.1f %10.1f %10.1f %8.2f\n", k.c_str(), o, p, o * 720 * s.height / 1e6,
                                p > 0 ? o / p : 0.0);
                }
    benchmark::Shutdown();
    return 0;
}

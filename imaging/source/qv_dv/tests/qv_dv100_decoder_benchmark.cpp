// Speed of the DVCPRO100 decoder beside libavcodec's dvvideo in one
// process, on ffmpeg's DVCPRO HD 1080/60 frames (testsrc2, and cellauto,
// whose busy blocks fill every area): ours into a UYVY destination of the
// coded size (written straight), libavcodec its own planar frame. One thread
// and all threads, hot (the same frame again) and cold (frame and output
// flushed from the caches before each call). Our pictures outside the
// oracle bound (55 dB against libavcodec) stop the program. Frames/s,
// Mpixel/s and the ratio ours / peer are printed at the end.
#include <benchmark/benchmark.h>
#include <immintrin.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/qv_dv_format.h"
#include "qv_dv/tests/dv_ffmpeg_frames.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/codec_oracle.h"

namespace {

using namespace QuovantSoftware;

// Must match kDv100Layouts[0], the layout main fetches: the output buffers, the peer comparison
// and the Mpixel/s figures all rest on these two numbers, not on the size in the stream's info.
constexpr uint32_t kWidth = 1280, kHeight = 1080;

struct Stream {
    std::string name;
    std::vector<uint8_t> frame;
    QV_VIDEO_STREAM_INFO info{};
};
// Filled completely before main registers a benchmark. The benchmarks keep pointers to the
// elements, so a later push_back could reallocate the vector and leave them dangling.
std::vector<Stream> g_streams;
// Frames per second under the string Key builds; Record fills it and the closing table of main
// reads it. The benchmark library may call a function several times while it settles the iteration
// count, and the last call's figure stays.
std::map<std::string, double> g_fps;

void Flush(const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    // One flush per 64 bytes, the x86 cache line.
    for (size_t i = 0; i < n; i += 64)
        _mm_clflush(b + i);
    // The fence holds later memory accesses back until the flushes are done, so they do not run on
    // into the decode that follows.
    _mm_mfence();
}

// hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps a valid thread
// count.
uint32_t AllThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// One iteration is one frame, and seconds is the caller's own sum of clocked spans. A picture is
// 1280 x 1080 = 1.3824 Mpixel, so 100 frames/s gives 138.24 Mpix/s.
void Record(benchmark::State& state, const std::string& name, double seconds)
{
    const double fps = double(state.iterations()) / seconds;
    state.counters["frames/s"] = fps;
    state.counters["Mpix/s"] = fps * kWidth * kHeight / 1e6;
    g_fps[name] = fps;
}

// Writer and reader of g_fps must both build the name here, or the lookup finds nothing. Example:
// "ours testsrc2-1080i60 1 hot". Any thread count other than 1 reads "all".
std::string Key(const char* side, const Stream& s, uint32_t threads, bool cold)
{
    return std::string(side) + " " + s.name + (threads == 1 ? " 1 " : " all ") + (cold ? "cold" : "hot");
}

// Ours into a UYVY picture of the coded size; false when a call fails.
bool DecodeInto(CDVCPRO100Decoder& dec, std::vector<uint8_t>& frame, std::vector<uint8_t>& out)
{
    CVideoSample dst;
    dst.GetImage().format.colorFormat = QV_FORMAT_UYVY;
    dst.GetImage().format.dimension = {kWidth, kHeight};
    dst.SetBufferPointer(out.data(), out.size());
    CMediaSample src;
    src.SetBufferPointer(frame.data(), frame.size());
    src.IncreaseDataSize(frame.size());
    return dec.Decode(&dst, &src) == QV_STATUS_OK;
}

void OursBench(benchmark::State& state, const Stream* s, uint32_t threads, bool cold)
{
    CDVCPRO100Decoder dec;
    const VIDEO_DECODER_PARAMETERS p{threads, 0, QV_VIDEO_DECODE_NO_FLAGS};
    dec.Initialize(s->info, &p);
    // A copy of its own, because DecodeInto takes a mutable frame and the stream is shared and
    // const.
    std::vector<uint8_t> frame = s->frame;
    // UYVY takes two bytes per pixel: 1280 x 1080 x 2 = 2,764,800 bytes.
    std::vector<uint8_t> out(size_t{kWidth} * kHeight * 2);
    double seconds = 0;
    for (auto _ : state) {
        if (cold) {
            Flush(frame.data(), frame.size());
            Flush(out.data(), out.size());
        }
        // The clock starts after the flushes, so a cold run pays for the cache misses but not for
        // the eviction.
        const auto t0 = std::chrono::steady_clock::now();
        if (!DecodeInto(dec, frame, out))
            state.SkipWithError("decode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, Key("ours", *s, threads, cold), seconds);
}

void PeerBench(benchmark::State& state, const Stream* s, uint32_t threads, bool cold)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = int(threads);
    // Slice threads split a single frame among them. Frame threads would work on several frames at
    // once and delay the output, which does not compare with one Decode call per frame.
    ctx->thread_type = FF_THREAD_SLICE;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double seconds = 0;
    // av_new_packet adds the zeroed padding that libavcodec requires behind the data; the vector's
    // own bytes have none, hence the copy.
    av_new_packet(pkt, int(s->frame.size()));
    std::memcpy(pkt->data, s->frame.data(), s->frame.size());
    for (auto _ : state) {
        if (cold)
            Flush(pkt->data, s->frame.size());
        const auto t0 = std::chrono::steady_clock::now();
        avcodec_send_packet(ctx, pkt);
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (cold)
                for (int p = 0; p < 3; ++p)
                    Flush(frame->data[p], size_t(frame->linesize[p]) * kHeight);
            av_frame_unref(frame);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    av_packet_unref(pkt);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    Record(state, Key("peer", *s, threads, cold), seconds);
}

// Decodes the stream once on one thread and compares it with libavcodec plane by plane; a failed
// decode on either side counts as disagreement.
bool Agrees(const Stream& s)
{
    CDVCPRO100Decoder dec;
    const VIDEO_DECODER_PARAMETERS p{1, 0, QV_VIDEO_DECODE_NO_FLAGS};
    dec.Initialize(s.info, &p);
    std::vector<uint8_t> frame = s.frame;
    std::vector<uint8_t> out(size_t{kWidth} * kHeight * 2);
    if (!DecodeInto(dec, frame, out))
        return false;
    // Splitting the packed picture into Y, Cb and Cr lets the planes be compared without a colour
    // conversion that would add its own rounding.
    const qvts::OraclePicture ours = qvts::PlanesOfUyvy(out.data(), kWidth * 2, kWidth, kHeight);
    const qvts::PeerOutput lav = qvts::DecodeWithLibavcodec("dvvideo", {s.frame});
    if (!lav.ok() || lav.pictures.empty())
        return false;
    for (size_t i = 0; i < 3; ++i) {
        const qvts::PlaneComparison c = qvts::ComparePlanes(ours.planes[i], lav.pictures[0].planes[i]);
        std::printf("%s plane %zu: max |d| %d, %.2f dB against libavcodec\n", s.name.c_str(), i, c.maxAbsDiff, c.psnr);
        // For 8-bit samples 55 dB is a mean squared error of about 0.21. The figures are printed
        // before this test, so the plane that fails is on record.
        if (c.psnr < 55)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* content : {"testsrc2", "cellauto"}) {
        const qvts::CodecFixture f = qv_dv_test::ffmpeg_dv100_frame(qv_dv_test::kDv100Layouts[0], content);
        if (!f.ok()) {
            std::fprintf(stderr, "%s\n", f.error.c_str());
            return 1;
        }
        Stream s;
        s.name = std::string(content) + "-1080i60";
        s.frame = f.stream;
        // The stream description comes from the frame's own header blocks, not from the layout
        // table.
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
    // Two streams, hot and cold, one and all threads, two decoders: 16 benchmarks. s must stay a
    // reference, since &s outlives the loop.
    for (const Stream& s : g_streams)
        for (bool cold : {false, true})
            for (uint32_t t : {1u, all}) {
                const std::string tag = s.name + (t == 1 ? "/1" : "/all") + (cold ? "/cold" : "/hot");
                // Wall time drives the iteration count, because the main thread's CPU time would
                // miss the work of the decoder's other threads.
                benchmark::RegisterBenchmark(("ours/" + tag).c_str(), OursBench, &s, t, cold)->UseRealTime();
                benchmark::RegisterBenchmark(("libavcodec/" + tag).c_str(), PeerBench, &s, t, cold)->UseRealTime();
            }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-28s %10s %10s %10s %8s\n", "", "ours f/s", "peer f/s", "ours Mpx/s", "ratio");
    for (const Stream& s : g_streams)
        for (uint32_t t : {1u, all})
            for (bool cold : {false, true}) {
                // A benchmark left out by a command-line filter has no entry, and operator[] then
                // yields 0; the test on p below prints a ratio of 0.00 instead of dividing by
                // zero.
                const double o = g_fps[Key("ours", s, t, cold)], p = g_fps[Key("peer", s, t, cold)];
                // The empty side leaves just the stream, threads and cache state as the row label.
                const std::string k = Key("", s, t, cold);
                std::printf("%-28s %10.1f %10.1f %10.1f %8.2f\n", k.c_str(), o, p, o * kWidth * kHeight / 1e6,
                            p > 0 ? o / p : 0.0);
            }
    benchmark::Shutdown();
    return 0;
}

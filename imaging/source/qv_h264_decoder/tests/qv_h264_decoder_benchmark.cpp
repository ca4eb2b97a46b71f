// Speed of the H.264 decoder beside libavcodec's in one process: a 1920 x 1080 CAVLC I-only
// stream of noisy testsrc2, made by x264 at start-up, decoded from memory at 1, 2, 4 and 8
// threads (ours into an I420 picture, libavcodec into its frames). Both decodes are checked
// first, frame by frame by MD5; the frames/s of both sides and their ratio are printed only once
// they agree, with our scaling against one worker and the share of the threads' time each side
// leaves idle (process CPU time against threads x wall time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/md5.h>
}

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/CH264Decoder.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using namespace QuovantSoftware;

constexpr uint32_t kW = 1920, kH = 1080;
constexpr int kFrames = 8;
constexpr uint32_t kThreads[] = {1, 2, 4, 8};
constexpr size_t kPictureBytes = size_t(kW) * kH * 3 / 2;

std::vector<uint8_t> g_stream;
std::vector<size_t> g_packets;
std::map<std::string, double> g_fps;
std::map<std::string, double> g_idle;

// User and system time of the whole process: our workers and libavcodec's threads alike.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

using Md5 = std::array<uint8_t, 16>;

Md5 Digest(const uint8_t* p, size_t n) {
    Md5 d{};
    av_md5_sum(d.data(), p, n);
    return d;
}

// Our decoder with its worker count; each call decodes the whole stream and drains it.
class Ours {
public:
    explicit Ours(uint32_t threads) : m_picture(kPictureBytes) {
        QV_VIDEO_STREAM_INFO info{};
        info.compression = QV_VIDEO_AVC;
        info.nativeFormat.colorFormat = QV_FORMAT_I420;
        info.nativeFormat.dimension = {kW, kH};
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = threads;
        m_ok = m_decoder.Initialize(info, &params) == QV_STATUS_OK;
    }
    bool ok() const { return m_ok; }

    // The number of pictures delivered; digests of each when asked.
    int DecodeStream(std::vector<Md5>* digests) {
        int pictures = 0;
        auto deliver = [&](IMediaSample* source) {
            CVideoSample destination;
            IMAGE_FORMAT format{};
            format.colorFormat = QV_FORMAT_I420;
            format.dimension = {kW, kH};
            destination.SetImageFormat(format);
            destination.SetBufferPointer(m_picture.data(), kPictureBytes);
            const eQvStatus r = m_decoder.Decode(&destination, source);
            if (r == QV_STATUS_OK && destination.GetDataSize() == kPictureBytes) {
                ++pictures;
                if (digests)
                    digests->push_back(Digest(m_picture.data(), kPictureBytes));
            }
            return r;
        };
        size_t offset = 0;
        for (size_t size : g_packets) {
            CMediaSample sample;
            sample.SetBufferPointer(g_stream.data() + offset, size);
            sample.IncreaseDataSize(size);
            for (int call = 0; call < 8 && sample.GetDataSize() != 0; ++call)
                if (deliver(&sample) < 0)
                    return -1;
            offset += size;
        }
        for (int call = 0; call < 64 && deliver(nullptr) == QV_STATUS_OK; ++call) {
        }
        return pictures;
    }

private:
    CH264Decoder m_decoder;
    std::vector<uint8_t> m_picture;
    bool m_ok = false;
};

// libavcodec's decoder with thread_count threads (its default frame and slice threading).
class Peer {
public:
    explicit Peer(uint32_t threads) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        m_ctx = avcodec_alloc_context3(codec);
        m_ctx->thread_count = int(threads);
        m_ok = avcodec_open2(m_ctx, codec, nullptr) == 0;
        m_pkt = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~Peer() {
        av_frame_free(&m_frame);
        av_packet_free(&m_pkt);
        avcodec_free_context(&m_ctx);
    }
    bool ok() const { return m_ok; }

    int DecodeStream(std::vector<Md5>* digests) {
        int pictures = 0;
        auto receive = [&] {
            while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
                ++pictures;
                if (digests)
                    digests->push_back(FrameDigest());
                av_frame_unref(m_frame);
            }
        };
        size_t offset = 0;
        for (size_t size : g_packets) {
            av_new_packet(m_pkt, int(size));
            std::memcpy(m_pkt->data, g_stream.data() + offset, size);
            offset += size;
            avcodec_send_packet(m_ctx, m_pkt);
            av_packet_unref(m_pkt);
            receive();
        }
        avcodec_send_packet(m_ctx, nullptr);
        receive();
        avcodec_flush_buffers(m_ctx);
        return pictures;
    }

private:
    // The frame as yuv420p without row padding, as our I420 picture lies.
    Md5 FrameDigest() {
        std::vector<uint8_t> planes;
        planes.reserve(kPictureBytes);
        for (int p = 0; p < 3; ++p) {
            const int w = p ? m_frame->width / 2 : m_frame->width;
            const int h = p ? m_frame->height / 2 : m_frame->height;
            for (int y = 0; y < h; ++y) {
                const uint8_t* row = m_frame->data[p] + ptrdiff_t(y) * m_frame->linesize[p];
                planes.insert(planes.end(), row, row + w);
            }
        }
        return Digest(planes.data(), planes.size());
    }

    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_pkt = nullptr;
    AVFrame* m_frame = nullptr;
    bool m_ok = false;
};

template <class Decoder>
void DecodeBench(benchmark::State& state, const std::string& side, uint32_t threads) {
    Decoder decoder(threads);
    if (!decoder.ok()) {
        state.SkipWithError("initialisation failed");
        return;
    }
    // One untimed pass first: frame buffers, processors and worker start-up belong to the
    // decoder's set-up, not to its steady speed.
    if (decoder.DecodeStream(nullptr) != kFrames) {
        state.SkipWithError("a picture went missing");
        return;
    }
    double seconds = 0;
    double cpu = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int n = decoder.DecodeStream(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ProcessCpuSeconds() - c0;
        if (n != kFrames) {
            state.SkipWithError("a picture went missing");
            return;
        }
        frames += n;
    }
    const double fps = double(frames) / seconds;
    const double idle = 100.0 * (1.0 - cpu / (double(threads) * seconds));
    state.counters["frames/s"] = fps;
    state.counters["idle %"] = idle;
    g_fps[side + " " + std::to_string(threads)] = fps;
    g_idle[side + " " + std::to_string(threads)] = idle;
}

}  // namespace

int main(int argc, char** argv) {
    qvts::TempDir dir;
    const std::string file = (dir.path() / "noise1080.264").string();
    // testsrc2 with temporal noise over it: flat areas no longer code as cheap 16x16 blocks.
    const std::string cmd =
        "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=25 "
        "-vf noise=alls=16:allf=t -frames:v " +
        std::to_string(kFrames) +
        " -pix_fmt yuv420p -f yuv4mpegpipe - | x264 --quiet --no-progress --threads 1 --demuxer y4m "
        "--no-cabac --no-8x8dct --no-deblock --keyint 1 --profile main --preset veryfast -o " +
        qvts::ShellQuote(file) + " - 2>&1";
    const qvts::CommandResult made = qvts::RunCommand(cmd);
    if (made.exitCode != 0) {
        std::fprintf(stderr, "%s: %s\n", cmd.c_str(), made.output.c_str());
        return 1;
    }
    g_packets = qvts::FfmpegPacketSizes(file);
    {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (f == nullptr)
            return 1;
        uint8_t buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof(buf), f)) > 0;)
            g_stream.insert(g_stream.end(), buf, buf + n);
        std::fclose(f);
    }
    size_t total = 0;
    for (size_t s : g_packets)
        total += s;
    if (g_stream.empty() || total != g_stream.size()) {
        std::fprintf(stderr, "the packet sizes do not add up to the stream\n");
        return 1;
    }
    std::printf("stream: %d frames 1920x1080, %zu bytes\n", kFrames, g_stream.size());

    // Output agreement first, at every thread count: a wrong decode's speed means nothing.
    std::vector<Md5> reference;
    {
        Peer peer(1);
        if (!peer.ok() || peer.DecodeStream(&reference) != kFrames) {
            std::fprintf(stderr, "libavcodec did not decode the stream\n");
            return 1;
        }
    }
    bool agree = true;
    for (uint32_t t : kThreads) {
        std::vector<Md5> ours;
        Ours decoder(t);
        const int n = decoder.ok() ? decoder.DecodeStream(&ours) : -1;
        const bool same = n == kFrames && ours == reference;
        std::printf("ours at %u threads: %d frames, MD5s %s libavcodec's\n", t, n, same ? "equal" : "differ from");
        agree = agree && same;
    }

    for (uint32_t t : kThreads) {
        const std::string tag = std::to_string(t);
        benchmark::RegisterBenchmark(("decode/ours/" + tag).c_str(), DecodeBench<Ours>, std::string("ours"), t)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("decode/libavcodec/" + tag).c_str(), DecodeBench<Peer>, std::string("peer"), t)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-10s %12s %12s %14s %16s %12s %12s\n", "threads", "ours f/s", "peer f/s", "ours / peer",
                "ours / ours@1", "ours idle %", "peer idle %");
    const double one = g_fps["ours 1"];
    for (uint32_t t : kThreads) {
        const std::string tag = std::to_string(t);
        const double ours = g_fps["ours " + tag];
        const double peer = g_fps["peer " + tag];
        const double idleOurs = g_idle["ours " + tag];
        const double idlePeer = g_idle["peer " + tag];
        if (!agree || ours == 0 || peer == 0) {
            std::printf("%-10u %12.1f %12.1f %14s %16s %12.0f %12.0f\n", t, ours, peer, "-", "-", idleOurs, idlePeer);
            continue;
        }
        std::printf("%-10u %12.1f %12.1f %14.2f %16.2f %12.0f %12.0f\n", t, ours, peer, ours / peer,
                    one > 0 ? ours / one : 0.0, idleOurs, idlePeer);
    }
    if (!agree)
        std::printf("no ratio: the outputs differ\n");
    return agree ? 0 : 1;
}

// Speed of the H.264 decoder beside libavcodec's in one process: two 1920 x 1080 CAVLC I-only
// streams of noisy testsrc2 made by x264 at start-up, one with the default loop filter and one
// without (--no-deblock), decoded from memory at 1, 2, 4 and 8 threads (ours into an I420
// picture, libavcodec into its frames), two filtered IP streams (one I picture, then P
// pictures over 4 references) and two filtered IPB streams (3 B pictures between references,
// b-pyramid, implicit weights, spatial direct), one of each under CAVLC and one under CABAC, at
// 1 and 8. Both decodes are checked first, frame by frame by MD5; the
// frames/s of both sides and their ratio are printed only once they agree, with our scaling
// against one worker and the share of the threads' time each side leaves idle (process CPU
// time against threads x wall time); last, each side's share of time spent in the loop filter: the filtered stream against the same stream with its slice headers
// rewritten to disable_deblocking_filter_idc 1, so that only the filter differs. Two High
// streams besides: x264's AVC-Intra 100 (CAVLC 4:2:2 10-bit intra, ours into a 16-bit planar
// 4:2:2 picture) and an IP stream of x264's High defaults, at 1 and 8 threads; then x264's
// default preset with its B pictures, and the share of the B pictures in each side's time: the
// stream without b-pyramid against its I and P pictures alone.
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
#include <type_traits>
#include <vector>

#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_test_system/codec_fixture.h"
#include "h264_header_rewriter.h"

namespace {

using namespace QuovantSoftware;

constexpr uint32_t kW = 1920, kH = 1080;

// The selected stream's picture: I420, or 16-bit planar 4:2:2 (S422) for deeper 4:2:2 streams.
eColorFormat g_format = QV_FORMAT_I420;
size_t PictureBytes() { return g_format == QV_FORMAT_S422 ? size_t(kW) * kH * 4 : size_t(kW) * kH * 3 / 2; }

std::vector<uint8_t> g_stream;
std::vector<size_t> g_packets;
int g_frames = 0;  // the selected stream's
std::map<std::string, double> g_fps;
std::map<std::string, double> g_idle;
std::map<std::string, double> g_cpuMs;  // process CPU time a picture
// Ours only: pictures in flight per job, the share of worker time spent waiting to be woken, the
// rows sent back for reference rows not yet final per 100 jobs, and the output delay the decoder
// ran with.
std::map<std::string, double> g_inFlight;
std::map<std::string, double> g_waiting;
std::map<std::string, double> g_deferred;
std::map<std::string, uint32_t> g_delay;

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
    explicit Ours(uint32_t threads) : m_format(g_format), m_bytes(PictureBytes()), m_picture(m_bytes) {
        QV_VIDEO_STREAM_INFO info{};
        info.compression = QV_VIDEO_AVC;
        info.nativeFormat.colorFormat = m_format;
        info.nativeFormat.bitDepthMinus8 = info.nativeFormat.bitDepthChromaMinus8 = DepthMinus8();
        info.nativeFormat.dimension = {kW, kH};
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = threads;
        m_ok = m_decoder.Initialize(info, &params) == QV_STATUS_OK;
    }
    bool ok() const { return m_ok; }
    H264_PIPELINE_COUNTERS Counters() const { return m_decoder.Core()->GetPipelineCounters(); }
    uint32_t Delay() const { return m_decoder.Core()->OutputDelay(); }

    // The number of pictures delivered; digests of each when asked.
    int DecodeStream(std::vector<Md5>* digests) {
        int pictures = 0;
        auto deliver = [&](IMediaSample* source) {
            CVideoSample destination;
            IMAGE_FORMAT format{};
            format.colorFormat = m_format;
            format.bitDepthMinus8 = format.bitDepthChromaMinus8 = DepthMinus8();  // 10-bit samples as they are
            format.dimension = {kW, kH};
            destination.SetImageFormat(format);
            destination.SetBufferPointer(m_picture.data(), m_bytes);
            const eQvStatus r = m_decoder.Decode(&destination, source);
            if (r == QV_STATUS_OK && destination.GetDataSize() == m_bytes) {
                ++pictures;
                if (digests)
                    digests->push_back(Digest(m_picture.data(), m_bytes));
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
    uint8_t DepthMinus8() const { return m_format == QV_FORMAT_S422 ? 2 : 0; }

    CH264Decoder m_decoder;
    eColorFormat m_format;
    size_t m_bytes;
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
    // The frame's planes without row padding, as our picture lies: yuv420p for I420; for S422
    // 16-bit samples, the chroma rows of both planes side by side in rows of the luma pitch.
    Md5 FrameDigest() {
        std::vector<uint8_t> planes;
        planes.reserve(PictureBytes());
        auto row = [&](int p, int y, int bytes) {
            const uint8_t* r = m_frame->data[p] + ptrdiff_t(y) * m_frame->linesize[p];
            planes.insert(planes.end(), r, r + bytes);
        };
        if (g_format == QV_FORMAT_S422) {
            for (int y = 0; y < m_frame->height; ++y)
                row(0, y, 2 * m_frame->width);
            for (int y = 0; y < m_frame->height; ++y) {
                row(1, y, m_frame->width);
                row(2, y, m_frame->width);
            }
        } else {
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < (p ? m_frame->height / 2 : m_frame->height); ++y)
                    row(p, y, p ? m_frame->width / 2 : m_frame->width);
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
    if (decoder.DecodeStream(nullptr) != g_frames) {
        state.SkipWithError("a picture went missing");
        return;
    }
    double seconds = 0;
    double cpu = 0;
    int64_t frames = 0;
    H264_PIPELINE_COUNTERS before{};
    if constexpr (std::is_same_v<Decoder, Ours>)
        before = decoder.Counters();
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int n = decoder.DecodeStream(nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ProcessCpuSeconds() - c0;
        if (n != g_frames) {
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
    g_cpuMs[side + " " + std::to_string(threads)] = frames ? 1000.0 * cpu / double(frames) : 0.0;
    g_idle[side + " " + std::to_string(threads)] = idle;
    if constexpr (std::is_same_v<Decoder, Ours>) {
        const H264_PIPELINE_COUNTERS after = decoder.Counters();
        const uint64_t jobs = after.jobs - before.jobs;
        const std::string tag = side + " " + std::to_string(threads);
        g_inFlight[tag] = jobs ? double(after.picturesInFlight - before.picturesInFlight) / double(jobs) : 0.0;
        g_waiting[tag] = 100.0 * 1e-9 * double(after.idleNanoseconds - before.idleNanoseconds) / (double(threads) * seconds);
        g_deferred[tag] = jobs ? 100.0 * double(after.deferredRows - before.deferredRows) / double(jobs) : 0.0;
        g_delay[tag] = decoder.Delay();
        state.counters["in flight"] = g_inFlight[tag];
    }
}

// One x264 stream of the benchmark, read into memory and cut at ffmpeg's packets.
struct Stream {
    std::string name;
    int frames = 8;
    std::vector<uint32_t> threads = {1, 2, 4, 8};
    std::vector<uint8_t> bytes;
    std::vector<size_t> packets;
    bool agree = false;
    // x264's options before the stream's own, and our picture's format.
    std::string base = "--no-cabac --no-8x8dct --profile main --preset veryfast";
    eColorFormat format = QV_FORMAT_I420;
};

bool MakeStream(const qvts::TempDir& dir, Stream& s, const std::string& options) {
    const std::string file = (dir.path() / (s.name + ".264")).string();
    // testsrc2 with temporal noise over it: flat areas no longer code as cheap 16x16 blocks.
    const std::string cmd =
        "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc2=size=1920x1080:rate=25 "
        "-vf noise=alls=16:allf=t -frames:v " +
        std::to_string(s.frames) +
        " -pix_fmt yuv420p -f yuv4mpegpipe - | x264 --quiet --no-progress --threads 1 --demuxer y4m " + s.base + " " +
        options + " -o " + qvts::ShellQuote(file) + " - 2>&1";
    const qvts::CommandResult made = qvts::RunCommand(cmd);
    if (made.exitCode != 0) {
        std::fprintf(stderr, "%s: %s\n", cmd.c_str(), made.output.c_str());
        return false;
    }
    s.packets = qvts::FfmpegPacketSizes(file);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr)
        return false;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof(buf), f)) > 0;)
        s.bytes.insert(s.bytes.end(), buf, buf + n);
    std::fclose(f);
    size_t total = 0;
    for (size_t n : s.packets)
        total += n;
    if (s.bytes.empty() || total != s.bytes.size()) {
        std::fprintf(stderr, "the packet sizes do not add up to the stream\n");
        return false;
    }
    std::printf("stream %s: %d frames 1920x1080, %zu bytes\n", s.name.c_str(), s.frames, s.bytes.size());
    return true;
}

void Select(const Stream& s) {
    g_format = s.format;
    g_stream = s.bytes;
    g_packets = s.packets;
    g_frames = s.frames;
}

// Output agreement first, at every thread count: a wrong decode's speed means nothing.
bool Agree(const Stream& s) {
    Select(s);
    std::vector<Md5> reference;
    {
        Peer peer(1);
        if (!peer.ok() || peer.DecodeStream(&reference) != s.frames) {
            std::fprintf(stderr, "libavcodec did not decode the stream\n");
            return false;
        }
    }
    bool agree = true;
    for (uint32_t t : s.threads) {
        std::vector<Md5> ours;
        Ours decoder(t);
        const int n = decoder.ok() ? decoder.DecodeStream(&ours) : -1;
        const bool same = n == s.frames && ours == reference;
        std::printf("%s, ours at %u threads: %d frames, MD5s %s libavcodec's\n", s.name.c_str(), t, n,
                    same ? "equal" : "differ from");
        agree = agree && same;
    }
    return agree;
}

// The stream without its non-reference pictures (packets whose slices all have nal_ref_idc 0):
// of a stream whose B pictures are no references, its I and P pictures alone, decodable as
// they stand.
Stream WithoutNonReferencePictures(const Stream& in, const std::string& name) {
    Stream out = in;
    out.name = name;
    out.bytes.clear();
    out.packets.clear();
    out.frames = 0;
    size_t at = 0;
    for (size_t size : in.packets) {
        const uint8_t* p = in.bytes.data() + at;
        bool reference = false, picture = false;
        for (size_t i = 0; i + 3 < size; ++i)
            if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
                const uint8_t type = p[i + 3] & 0x1F;
                if (type == 1 || type == 5) {
                    picture = true;
                    reference = reference || (p[i + 3] & 0x60) != 0;
                }
            }
        if (!picture || reference) {
            out.bytes.insert(out.bytes.end(), p, p + size);
            out.packets.push_back(size);
            out.frames += picture ? 1 : 0;
        }
        at += size;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    qvts::TempDir dir;
    Stream streams[12];
    streams[0].name = "filtered";
    streams[1].name = "unfiltered";
    streams[2].name = "filtered_idc1";
    // One I picture, then P pictures over 4 references, filtered.
    streams[3].name = "ip";
    streams[3].frames = 16;
    streams[3].threads = {1, 8};
    // The same under CABAC.
    streams[4].name = "cabac_ip";
    streams[4].frames = 16;
    streams[4].threads = {1, 8};
    streams[4].base = "--no-8x8dct --profile main --preset veryfast";
    streams[5].name = "avc_intra_100";
    streams[5].threads = {1, 8};
    streams[5].base = "--avcintra-class 100 --output-csp i422 --output-depth 10";
    streams[5].format = QV_FORMAT_S422;
    // x264's High defaults without B pictures: CABAC and the 8x8 transform.
    streams[6].name = "high_ip";
    streams[6].frames = 16;
    streams[6].base = "--bframes 0";
    // B pictures between P pictures, filtered, under CAVLC.
    streams[7].name = "ipb";
    streams[7].frames = 16;
    streams[7].threads = {1, 8};
    // The same under CABAC.
    streams[8].name = "cabac_ipb";
    streams[8].frames = 16;
    streams[8].threads = {1, 8};
    streams[8].base = "--no-8x8dct --profile main --preset veryfast";
    // x264's default preset with its B pictures (CABAC, 8x8 transform, 3 B pictures, b-pyramid,
    // implicit weights, spatial direct).
    streams[9].name = "high_ipb";
    streams[9].frames = 16;
    streams[9].base = "--keyint 250";
    // The same without b-pyramid, so that no B picture is a reference, and then its I and P
    // pictures alone: the B pictures' share of the time.
    streams[10].name = "high_ipb_flat";
    streams[10].frames = 16;
    streams[10].threads = {1, 8};
    streams[10].base = "--keyint 250 --b-pyramid none";
    const std::string bOptions = "--keyint 250 --bframes 3 --b-pyramid normal --weightb --direct spatial --ref 3";
    if (!MakeStream(dir, streams[0], "--keyint 1") || !MakeStream(dir, streams[1], "--no-deblock --keyint 1") ||
        !MakeStream(dir, streams[3], "--keyint 250 --bframes 0 --ref 4") ||
        !MakeStream(dir, streams[4], "--keyint 250 --bframes 0 --ref 4") || !MakeStream(dir, streams[5], "") ||
        !MakeStream(dir, streams[6], "") || !MakeStream(dir, streams[7], bOptions) ||
        !MakeStream(dir, streams[8], bOptions) || !MakeStream(dir, streams[9], "") ||
        !MakeStream(dir, streams[10], ""))
        return 1;
    streams[11] = WithoutNonReferencePictures(streams[10], "high_ipb_flat_ip");
    {
        const h264test::RewrittenStream r = h264test::RewriteSliceFilters(
            dir.path() / "filtered.264", streams[0].bytes, streams[0].packets,
            [](size_t) { return h264test::FilterChoice{1, 0, 0}; });
        if (!r.error.empty()) {
            std::fprintf(stderr, "rewriting the filtered stream: %s\n", r.error.c_str());
            return 1;
        }
        streams[2].bytes = r.stream;
        streams[2].frames = streams[0].frames;
        streams[2].packets = r.packetSizes;
    }
    for (Stream& s : streams)
        s.agree = Agree(s);

    for (const Stream& s : streams) {
        for (uint32_t t : s.threads) {
            const std::string tag = s.name + "/" + std::to_string(t);
            const Stream* ps = &s;
            benchmark::RegisterBenchmark(("decode/" + s.name + "/ours/" + std::to_string(t)).c_str(),
                                         [ps, t](benchmark::State& st) {
                                             Select(*ps);
                                             DecodeBench<Ours>(st, ps->name + " ours", t);
                                         })
                ->UseRealTime();
            benchmark::RegisterBenchmark(("decode/" + s.name + "/libavcodec/" + std::to_string(t)).c_str(),
                                         [ps, t](benchmark::State& st) {
                                             Select(*ps);
                                             DecodeBench<Peer>(st, ps->name + " peer", t);
                                         })
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    bool agree = true;
    for (const Stream& s : streams) {
        std::printf("\n%s\n%-10s %12s %12s %14s %16s %12s %12s %10s %10s %8s %12s %12s %10s\n", s.name.c_str(), "threads",
                    "ours f/s", "peer f/s", "ours / peer", "ours / ours@1", "ours idle %", "peer idle %", "in flight",
                    "waiting %", "delay", "ours CPU ms", "peer CPU ms", "deferred %");
        const double one = g_fps[s.name + " ours 1"];
        for (uint32_t t : s.threads) {
            const std::string tag = std::to_string(t);
            const double ours = g_fps[s.name + " ours " + tag];
            const double peer = g_fps[s.name + " peer " + tag];
            const double idleOurs = g_idle[s.name + " ours " + tag];
            const double idlePeer = g_idle[s.name + " peer " + tag];
            const double inFlight = g_inFlight[s.name + " ours " + tag];
            const double waiting = g_waiting[s.name + " ours " + tag];
            const uint32_t delay = g_delay[s.name + " ours " + tag];
            const double cpuOurs = g_cpuMs[s.name + " ours " + tag];
            const double cpuPeer = g_cpuMs[s.name + " peer " + tag];
            const double deferred = g_deferred[s.name + " ours " + tag];
            if (!s.agree || ours == 0 || peer == 0) {
                std::printf("%-10u %12.1f %12.1f %14s %16s %12.0f %12.0f %10.2f %10.0f %8u %12.2f %12.2f %10.1f\n", t, ours,
                            peer, "-", "-", idleOurs, idlePeer, inFlight, waiting, delay, cpuOurs, cpuPeer, deferred);
                continue;
            }
            std::printf("%-10u %12.1f %12.1f %14.2f %16.2f %12.0f %12.0f %10.2f %10.0f %8u %12.2f %12.2f %10.1f\n", t, ours,
                        peer, ours / peer, one > 0 ? ours / one : 0.0, idleOurs, idlePeer, inFlight, waiting, delay, cpuOurs,
                        cpuPeer, deferred);
        }
        if (!s.agree)
            std::printf("no ratio: the outputs differ\n");
        agree = agree && s.agree;
    }
    // The filter's share of a frame's time: 1 - (time without) / (time with), per side, on the
    // same coded data.
    std::printf("\nloop filter share of decoding time (filtered against filtered_idc1)\n%-10s %12s %12s\n", "threads",
                "ours", "peer");
    for (uint32_t t : streams[0].threads) {
        const std::string tag = std::to_string(t);
        auto share = [&](const char* side) {
            const double with = g_fps[std::string("filtered ") + side + " " + tag];
            const double without = g_fps[std::string("filtered_idc1 ") + side + " " + tag];
            return with > 0 && without > 0 ? 100.0 * (1.0 - with / without) : 0.0;
        };
        std::printf("%-10u %11.0f%% %11.0f%%\n", t, share("ours"), share("peer"));
    }
    // The B pictures' share of a stream's time: 1 - (time of its I and P pictures alone) / (time
    // of all), per side, the same coded I and P pictures in both.
    std::printf("\nB picture share of decoding time (high_ipb_flat against high_ipb_flat_ip, %d of %d pictures B)\n"
                "%-10s %12s %12s\n",
                streams[10].frames - streams[11].frames, streams[10].frames, "threads", "ours", "peer");
    for (uint32_t t : streams[10].threads) {
        const std::string tag = std::to_string(t);
        auto share = [&](const char* side) {
            const double all = g_fps[std::string("high_ipb_flat ") + side + " " + tag];
            const double ip = g_fps[std::string("high_ipb_flat_ip ") + side + " " + tag];
            if (all <= 0 || ip <= 0)
                return 0.0;
            return 100.0 * (1.0 - (streams[11].frames / ip) / (streams[10].frames / all));
        };
        std::printf("%-10u %11.0f%% %11.0f%%\n", t, share("ours"), share("peer"));
    }
    return agree ? 0 : 1;
}

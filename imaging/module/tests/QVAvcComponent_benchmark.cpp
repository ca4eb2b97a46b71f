// Speed of the module's AVC row as a client meets it: the module opened by
// path, the codec component created through DllGetClassObject, DecSetFormat
// on the "AVC1" row, one access unit a Decode into I420 (P422 for the 10-bit
// 4:2:2 streams), empty samples to drain. Beside it, in the same process on
// the same packets, libavcodec at one thread and at its automatic threading,
// each frame copied into one contiguous buffer of the component's layout as
// the component fills its transport. Streams are made when the program
// starts, or read from the fixture cache (noisy testsrc2, so that flat areas
// do not code as cheap blocks): the progressive ones by ffmpeg's libx264, the
// 1080i ones (MBAFF CABAC 4:2:2 10-bit, AVC-Intra class 100) by x264 over two
// source frames woven into each. Every side's pictures are checked by MD5
// against libavcodec's one-thread decode before anything is timed; a stream
// that differs prints no ratio.
//
// The component decides its own worker count from the processors the process
// may use: "all" runs it under the mask the program was started with (run it
// under `taskset -c` to see what a process of N processors gets), "1w" holds
// the process to one of those processors, where the component starts one
// worker; libavcodec's one-thread figures are taken under the same hold. The
// component reports no pipeline counters, so pictures in flight and the
// workers' waiting share come from the same decoder made directly, left to
// choose its count as the component leaves it, on the same packets and
// transport. With --cpu-type=<hex> the library's rows are held to that
// processor type (as qvSetCpuType), with --isa=<level> to the type of a
// processor of that level, e.g. --isa=avx2 on a machine with AVX-512: in
// the program and in the module, which keeps its own copy; the
// first line printed says whether the module's was reached. --streams=<part of
// a name> and --sides=<ours,ours1,lav1,auto> keep a profile to the stream and
// the sides it is about; the last lines say which goal each stream meets.
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/md5.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QVModuleCpuType.h"
#include "QVModuleTestSupport.h"
#include "QVPeerDecoderSession.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using Md5 = std::array<uint8_t, 16>;

Md5 Digest(const uint8_t* p, size_t n)
{
    Md5 d{};
    av_md5_sum(d.data(), p, n);
    return d;
}

// The component's format code of planar 4:2:2 in 16-bit samples (format id 31, no FourCC).
constexpr uint32_t kP422 = 31;

struct Stream {
    const char* name;
    int width, height, frames;
    // ffmpeg's libx264 options; for an x264 stream (x264 set), the x264 command line's.
    const char* options;
    bool x264 = false;
    bool deep422 = false; // 10-bit 4:2:2: P422 transport, else I420
    std::vector<std::vector<uint8_t>> packets;

    uint32_t Transport() const { return deep422 ? kP422 : qvFourcc("IYUV"); }
    int Pitch() const { return deep422 ? 2 * width : width; }
    // Bytes of a sample, and the chroma planes' height.
    int SampleBytes() const { return deep422 ? 2 : 1; }
    int ChromaHeight() const { return deep422 ? height : height / 2; }
    size_t PictureBytes() const
    {
        return size_t(SampleBytes()) * (size_t(width) * height + 2 * size_t(width / 2) * ChromaHeight());
    }
};

// One decode of the whole stream: the pictures delivered, their digests when asked.
struct Pass {
    int pictures = 0;
    std::vector<Md5> digests;
};

class Component {
public:
    explicit Component(const Stream& s) : m_stream(s), m_picture(s.PictureBytes())
    {
        qvcvitest::CreateVideoCodecEnum(QV_CONVERT_IMAGE_MODULE, m_enum);
        if (m_enum == nullptr ||
            m_enum->QueryInterface(qvcvi::IVideoDecoder::__uuid, reinterpret_cast<void**>(&m_decoder)) != S_OK)
            return;
        m_row = qvcvitest::FindCodecRow(m_enum, "AVC1");
    }
    ~Component()
    {
        if (m_decoder)
            m_decoder->Release();
        if (m_enum)
            m_enum->Release();
    }
    // A fresh decoder on the row, as a client starts a stream.
    bool Start()
    {
        return m_decoder && m_row >= 0 && m_decoder->DecSetFormat(m_row, m_stream.width, m_stream.height) == S_OK;
    }

    Pass Decode(bool digests)
    {
        Pass pass;
        uint8_t* planes[4] = {m_picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {m_stream.Pitch(), 0, 0, 0};
        const uint32_t transport = m_stream.Transport();
        auto take = [&](HRESULT r) {
            if (r != S_OK)
                return false;
            ++pass.pictures;
            if (digests)
                pass.digests.push_back(Digest(m_picture.data(), m_picture.size()));
            return true;
        };
        for (const std::vector<uint8_t>& p : m_stream.packets)
            take(m_decoder->Decode(planes, pitches, transport, p.data(), int(p.size())));
        for (int k = 0; k < 64 && take(m_decoder->Decode(planes, pitches, transport, nullptr, 0)); ++k) {
        }
        return pass;
    }

private:
    const Stream& m_stream;
    std::vector<uint8_t> m_picture;
    qvcvi::IVideoCodecEnum* m_enum = nullptr;
    qvcvi::IVideoDecoder* m_decoder = nullptr;
    int m_row = -1;
};

// The decoder behind the row, made directly so that its pipeline counters can be read: the
// worker count left to it and the picture described as the component describes its transport
// (the format id's colour format and space, 8-bit depths), samples fed as the component feeds
// them.
class Counted {
public:
    explicit Counted(const Stream& s) : m_stream(s), m_picture(s.PictureBytes()) {}

    bool Start()
    {
        m_decoder = std::make_unique<CH264Decoder>();
        QV_VIDEO_STREAM_INFO info{};
        info.nativeFormat.dimension = {uint32_t(m_stream.width), uint32_t(m_stream.height)};
        info.compression = QV_VIDEO_AVC;
        info.fourcc = qvFourcc("AVC1");
        return m_decoder->Initialize(info, nullptr) == QV_STATUS_OK;
    }
    int Decode()
    {
        int pictures = 0;
        auto deliver = [&](QuovantSoftware::IMediaSample* source) {
            QuovantSoftware::CVideoSample destination;
            destination.SetTime({-1.0, -1.0});
            destination.SetPictureStructure(QV_PIC_PROGRESSIVE);
            destination.SetAspectRatio({0, 0});
            IMAGE_FORMAT format{};
            format.dimension = {uint32_t(m_stream.width), uint32_t(m_stream.height)};
            eColorSpace space = DEFAULT;
            format.colorFormat = QuovantSoftware::qvGetFormat(space, FourccToFormatId(m_stream.Transport()));
            format.colorSpace = space;
            destination.SetImageFormat(format);
            if (qvSetUpImageByPitch(&destination.GetImage(), m_picture.data(), m_stream.Pitch()) != QV_STATUS_OK)
                return QV_ERROR_INVALID_PARAMETER;
            const eQvStatus r = m_decoder->Decode(&destination, source);
            pictures += r == QV_STATUS_OK;
            return r;
        };
        for (const std::vector<uint8_t>& p : m_stream.packets) {
            QuovantSoftware::CMediaSample sample;
            sample.SetBufferPointer(const_cast<uint8_t*>(p.data()), p.size());
            sample.IncreaseDataSize(p.size());
            sample.SetTime({-1.0, -1.0});
            // Until the sample is taken, as the component holds a remainder for its next call; a
            // sample refused nine times running is given up as the component gives it up.
            for (int refused = 0, calls = 0; sample.GetDataSize() != 0 && refused < 9 && calls < 64; ++calls) {
                const size_t before = sample.GetDataSize();
                const eQvStatus r = deliver(&sample);
                refused = r != QV_STATUS_OK && sample.GetDataSize() == before ? refused + 1 : 0;
            }
        }
        for (int k = 0; k < 64 && deliver(nullptr) == QV_STATUS_OK; ++k) {
        }
        return pictures;
    }
    H264_PIPELINE_COUNTERS Counters() const { return m_decoder->Core()->GetPipelineCounters(); }
    uint32_t Workers() const { return m_decoder->Core()->WorkerCount(); }

private:
    const Stream& m_stream;
    std::vector<uint8_t> m_picture;
    std::unique_ptr<CH264Decoder> m_decoder;
};

// What the counters say of one pass after an untimed one: the workers, the DPB frames not yet
// complete a job, the share of the workers' time spent waiting to be woken.
struct Pipeline {
    uint32_t workers = 0;
    double inFlight = 0;
    double waitingPercent = 0;
};

Pipeline Observe(Counted& side, const Stream& s)
{
    Pipeline p;
    if (!side.Start() || side.Decode() != s.frames)
        return p;
    const H264_PIPELINE_COUNTERS before = side.Counters();
    const auto t0 = std::chrono::steady_clock::now();
    const int n = side.Decode();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const H264_PIPELINE_COUNTERS after = side.Counters();
    if (n != s.frames)
        return p;
    p.workers = side.Workers();
    const uint64_t jobs = after.jobs - before.jobs;
    p.inFlight = jobs ? double(after.picturesInFlight - before.picturesInFlight) / double(jobs) : 0.0;
    p.waitingPercent =
        100.0 * 1e-9 * double(after.idleNanoseconds - before.idleNanoseconds) / (double(p.workers) * seconds);
    return p;
}

class Libavcodec {
public:
    Libavcodec(const Stream& s, int threads)
        : m_stream(s), m_session(AV_CODEC_ID_H264, threads), m_picture(s.PictureBytes())
    {
    }
    bool Start() { return m_session.Start(); }

    Pass Decode(bool digests)
    {
        Pass pass;
        m_session.Decode(m_stream.packets, [&](const AVFrame& frame) {
            Copy(frame);
            ++pass.pictures;
            if (digests)
                pass.digests.push_back(Digest(m_picture.data(), m_picture.size()));
        });
        return pass;
    }

private:
    // The frame's planes without row padding, one after another: the component's I420 or P422
    // (yuv422p10le's little-endian 16-bit samples as they lie).
    void Copy(const AVFrame& frame)
    {
        uint8_t* out = m_picture.data();
        const int bytes = m_stream.SampleBytes();
        for (int p = 0; p < 3; ++p) {
            const int w = (p ? m_stream.width / 2 : m_stream.width) * bytes;
            const int h = p ? m_stream.ChromaHeight() : m_stream.height;
            for (int y = 0; y < h; ++y, out += w)
                std::memcpy(out, frame.data[p] + ptrdiff_t(y) * frame.linesize[p], size_t(w));
        }
    }

    const Stream& m_stream;
    qvcvitest::PeerDecoderSession m_session;
    std::vector<uint8_t> m_picture;
};

using qvcvitest::Timing;

// Best of `runs` whole-stream decodes, each from a fresh start, after one untimed pass.
template <class Side>
Timing Time(Side& side, const Stream& s, int runs)
{
    return qvcvitest::BestOfPasses(
        runs, s.frames, [&] { return side.Start(); }, [&] { return side.Decode(false).pictures; });
}

bool Make(const qvts::TempDir& dir, Stream& s)
{
    qvts::CodecFixture fx;
    if (s.x264) {
        // Two frames of a 50 Hz source woven into each picture, top field first.
        qvts::FixtureSource src;
        src.width = s.width;
        src.height = s.height;
        src.rate = "50";
        src.frames = s.frames;
        src.pixelFormat = s.deep422 ? "yuv422p" : "yuv420p";
        fx = qvts::CachedStreamFixture(
            dir, s.name, qvts::X264FixtureCommand(src, "noise=alls=16:allf=t,tinterlace=interleave_top", s.options));
    } else {
        qvts::FfmpegFixtureRequest request;
        request.width = s.width;
        request.height = s.height;
        request.frames = s.frames;
        request.filters = "noise=alls=16:allf=t";
        request.encoderOptions = std::string("-c:v libx264 -threads 1 ") + s.options + " -f h264";
        request.extension = "264";
        request.packets = true;
        fx = qvts::MakeFfmpegFixture(request);
    }
    if (!fx.ok()) {
        std::fprintf(stderr, "%s: %s\n", s.name, fx.error.c_str());
        return false;
    }
    size_t offset = 0;
    for (size_t size : fx.packetSizes) {
        s.packets.emplace_back(fx.stream.begin() + std::ptrdiff_t(offset),
                               fx.stream.begin() + std::ptrdiff_t(offset + size));
        offset += size;
    }
    return !s.packets.empty();
}

size_t StreamBytes(const Stream& s)
{
    size_t n = 0;
    for (const std::vector<uint8_t>& p : s.packets)
        n += p.size();
    return n;
}

double Ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; }

// Processors kept busy on average: CPU time a picture times pictures a second. Far below the
// workers on a loaded machine, where the threads wait for a processor rather than for work.
double Cores(const Timing& t) { return 1e-3 * t.cpuMsPerPicture * t.fps; }

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    std::string only; // streams whose name holds it, e.g. under a profiler
    // The sides timed (all when not given), so that a profile holds one: ours at all workers,
    // ours at one, libavcodec at one thread, at its automatic threading. The MD5 check decodes
    // every side once whatever is timed.
    std::string sides = ",ours,ours1,lav1,auto,";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--streams=", 0) == 0) {
            only = a.substr(10);
        } else if (a.rfind("--sides=", 0) == 0) {
            sides = "," + a.substr(8) + ",";
        } else if (!qvcvitest::CommonOption(a, runs)) {
            std::fprintf(stderr,
                         "usage: %s [--cpu-type=<hex> | --isa=<level>] [--runs=<n>] [--streams=<part of a name>] "
                         "[--sides=<ours,ours1,lav1,auto by commas>]\n",
                         argv[0]);
            return 2;
        }
    }
    // Load the module before anything is decoded, so that its own processor type can follow
    // a --cpu-type the program was given.
    if (qvcvitest::CodecRow("AVC1") < 0)
        return 1;
    const eCpuType type = qvGetCpuType();
    const char* reached = qvcvitest::FollowCpuType(QV_CONVERT_IMAGE_MODULE);
    std::printf("rows at processor type 0x%X (%s); %d processors in the process's mask; \"1w\" runs held to one of "
                "them\n",
                unsigned(type), reached,
                qvcvitest::UsableProcessors());
    Stream streams[] = {
        {"cavlc_ip_1080", 1920, 1080, 24,
         "-preset veryfast -profile:v main -x264-params cabac=0:keyint=250:bframes=0:ref=4:8x8dct=0"},
        {"cabac_high_ipb_1080", 1920, 1080, 24, "-preset medium -x264-params keyint=250"},
        // x264's medium preset (CABAC, 3 B pictures) on MBAFF frames, at a rate near 170 Mb/s.
        {"mbaff_cabac_422_10_1080i", 1920, 1080, 24, "--tff --output-csp i422 --output-depth 10 --keyint 250 --crf 20",
         true, true},
        // CAVLC 4:2:2 10-bit intra, MBAFF frames, about 110 Mb/s.
        {"avc_intra_100_1080i", 1920, 1080, 24,
         "--avcintra-class 100 --interlaced --tff --output-csp i422 --output-depth 10", true, true},
        {"cabac_high_ipb_sd", 720, 576, 48, "-preset medium -x264-params keyint=250"},
    };
    qvts::TempDir dir;
    struct Line {
        const Stream* stream;
        bool same = false;
        Timing ours, ours1, lav1, lavAuto;
        Pipeline all, one;
    };
    std::vector<Line> lines;
    bool agree = true;
    for (Stream& s : streams) {
        if (!only.empty() && std::string(s.name).find(only) == std::string::npos)
            continue;
        if (!Make(dir, s))
            return 1;
        Line line{&s};
        Component ours(s);
        Counted counted(s);
        Libavcodec one(s, 1), automatic(s, 0);
        if (!one.Start() || !ours.Start() || !automatic.Start()) {
            std::fprintf(stderr, "%s: a decoder did not start\n", s.name);
            return 1;
        }
        const Pass reference = one.Decode(true);
        const Pass got = ours.Decode(true);
        const Pass peerAuto = automatic.Decode(true);
        Pass got1;
        {
            const qvcvitest::OneProcessor held;
            if (held.held() && ours.Start())
                got1 = ours.Decode(true);
        }
        line.same = reference.pictures == s.frames && got.digests == reference.digests &&
                    got1.digests == reference.digests && peerAuto.digests == reference.digests;
        std::printf("%s: %d pictures %dx%d, %.1f Mb/s at 25 pictures a second; MD5s of the component (all, 1w) %s "
                    "libavcodec's\n",
                    s.name, got.pictures, s.width, s.height, 25e-6 * 8.0 * double(StreamBytes(s)) / s.frames,
                    line.same ? "equal" : "DIFFER from");
        agree = agree && line.same;
        if (!line.same) {
            lines.push_back(line);
            continue;
        }
        auto timed = [&](const char* side) { return sides.find(std::string(",") + side + ",") != std::string::npos; };
        if (timed("ours")) {
            line.ours = Time(ours, s, runs);
            line.all = Observe(counted, s);
        }
        if (timed("auto"))
            line.lavAuto = Time(automatic, s, runs);
        {
            const qvcvitest::OneProcessor held;
            if (held.held() && timed("ours1")) {
                line.ours1 = Time(ours, s, runs);
                line.one = Observe(counted, s);
            }
            if (held.held() && timed("lav1"))
                line.lav1 = Time(one, s, runs);
        }
        lines.push_back(line);
    }

    std::printf("\nframes/s and CPU ms a picture (getrusage, the whole process), each the best of %d runs; x = ours "
                "over libavcodec in frames/s; N/1w = ours' CPU a picture at all workers over one worker's; cores = "
                "processors kept busy at all workers, ours and libavcodec auto's; N workers, pictures in flight and "
                "waiting share at all workers, then at one, from the decoder made directly\n",
                runs);
    std::printf("%-25s | %8s %8s %6s | %8s %8s %6s | %8s %8s %6s %8s %8s | %5s %5s | %3s %6s %6s | %6s %6s\n", "stream",
                "ours f/s", "auto f/s", "x auto", "1w f/s", "lav1 f/s", "x lav1", "ours ms", "1w ms", "N/1w", "lav1 ms",
                "auto ms", "cores", "auto", "N", "flight", "wait %", "flight", "wait %");
    // Workers, pictures in flight and waiting share; dashes when the direct decode lost a picture.
    auto pipeline = [](const Pipeline& p, bool workers) {
        char t[32];
        if (p.workers == 0)
            std::snprintf(t, sizeof t, workers ? "%3s %6s %6s" : "%6s %6s", "-", "-", "-");
        else if (workers)
            std::snprintf(t, sizeof t, "%3u %6.2f %6.0f", p.workers, p.inFlight, p.waitingPercent);
        else
            std::snprintf(t, sizeof t, "%6.2f %6.0f", p.inFlight, p.waitingPercent);
        return std::string(t);
    };
    for (const Line& l : lines) {
        if (!l.same) {
            std::printf("%-25s | MD5s differ: no figures\n", l.stream->name);
            continue;
        }
        std::printf(
            "%-25s | %8.1f %8.1f %6.2f | %8.1f %8.1f %6.2f | %8.2f %8.2f %6.2f %8.2f %8.2f | %5.1f %5.1f | %s | "
            "%s\n",
            l.stream->name, l.ours.fps, l.lavAuto.fps, Ratio(l.ours.fps, l.lavAuto.fps), l.ours1.fps, l.lav1.fps,
            Ratio(l.ours1.fps, l.lav1.fps), l.ours.cpuMsPerPicture, l.ours1.cpuMsPerPicture,
            Ratio(l.ours.cpuMsPerPicture, l.ours1.cpuMsPerPicture), l.lav1.cpuMsPerPicture, l.lavAuto.cpuMsPerPicture,
            Cores(l.ours), Cores(l.lavAuto), pipeline(l.all, true).c_str(), pipeline(l.one, false).c_str());
    }
    std::printf("\ngoals: all workers >= 1.2x lav auto (1080 classes); one worker >= 1.0x lav1; CPU a picture at N "
                "workers <= 1.15x one worker's and <= lav1's\n");
    for (const Line& l : lines) {
        if (!l.same)
            continue;
        const bool hd = l.stream->height >= 1080;
        const double xAuto = Ratio(l.ours.fps, l.lavAuto.fps), xLav1 = Ratio(l.ours1.fps, l.lav1.fps);
        const double growth = Ratio(l.ours.cpuMsPerPicture, l.ours1.cpuMsPerPicture);
        const double cpuToLav1 = Ratio(l.ours.cpuMsPerPicture, l.lav1.cpuMsPerPicture);
        // A ratio of 0 is a side not timed.
        auto verdict = [](double r, bool met) { return r == 0 ? "-  " : met ? "met" : "NOT"; };
        std::printf("%-25s | x auto %s | x lav1 %s | N/1w %s | N/lav1 %s\n", l.stream->name,
                    hd ? verdict(xAuto, xAuto >= 1.2) : "-  ", verdict(xLav1, xLav1 >= 1.0),
                    verdict(growth, growth <= 1.15), verdict(cpuToLav1, cpuToLav1 <= 1.0));
    }
    return agree ? 0 : 1;
}

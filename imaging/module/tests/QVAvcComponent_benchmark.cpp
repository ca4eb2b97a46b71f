// Speed of the module's AVC row as a client meets it: the module opened by
// path, the codec component created through DllGetClassObject, DecSetFormat
// on the "AVC1" row, one access unit a Decode into I420, empty samples to
// drain. Beside it, in the same process on the same packets, libavcodec at
// one thread and at its automatic threading, each frame copied into one
// contiguous I420 buffer as the component fills its transport. Streams are
// made by ffmpeg's libx264 when the program starts, or read from the fixture
// cache (noisy testsrc2, so that flat areas do not code as cheap blocks). Every side's pictures are checked by MD5
// against libavcodec's one-thread decode before anything is timed; a stream
// that differs prints no ratio.
//
// The component decides its own worker count: to see what a process of N
// processors gets, run the program under `taskset -c`. With
// --cpu-type=<hex> the library's rows are held to that processor type (as
// qvSetCpuType), e.g. the AVX2 level on a machine with AVX-512.
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/md5.h>
}

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QVModuleTestSupport.h"
#include "QVPeerDecoderSession.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using Md5 = std::array<uint8_t, 16>;

Md5 Digest(const uint8_t* p, size_t n)
{
    Md5 d{};
    av_md5_sum(d.data(), p, n);
    return d;
}

struct Stream {
    const char* name;
    int width, height, frames;
    const char* options;
    std::vector<std::vector<uint8_t>> packets;
};

size_t I420Bytes(const Stream& s) { return size_t(s.width) * s.height * 3 / 2; }

// One decode of the whole stream: the pictures delivered, their digests when asked.
struct Pass {
    int pictures = 0;
    std::vector<Md5> digests;
};

class Component {
public:
    explicit Component(const Stream& s) : m_stream(s), m_picture(I420Bytes(s))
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
        const int pitches[4] = {m_stream.width, 0, 0, 0};
        const uint32_t iyuv = qvFourcc("IYUV");
        auto take = [&](HRESULT r) {
            if (r != S_OK)
                return false;
            ++pass.pictures;
            if (digests)
                pass.digests.push_back(Digest(m_picture.data(), m_picture.size()));
            return true;
        };
        for (const std::vector<uint8_t>& p : m_stream.packets)
            take(m_decoder->Decode(planes, pitches, iyuv, p.data(), int(p.size())));
        for (int k = 0; k < 64 && take(m_decoder->Decode(planes, pitches, iyuv, nullptr, 0)); ++k) {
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

class Libavcodec {
public:
    Libavcodec(const Stream& s, int threads)
        : m_stream(s), m_session(AV_CODEC_ID_H264, threads), m_picture(I420Bytes(s))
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
    // The frame's planes without row padding, one after another: the component's I420.
    void Copy(const AVFrame& frame)
    {
        uint8_t* out = m_picture.data();
        for (int p = 0; p < 3; ++p) {
            const int w = p ? m_stream.width / 2 : m_stream.width, h = p ? m_stream.height / 2 : m_stream.height;
            for (int y = 0; y < h; ++y, out += w)
                std::memcpy(out, frame.data[p] + ptrdiff_t(y) * frame.linesize[p], size_t(w));
        }
    }

    const Stream& m_stream;
    qvcvitest::PeerDecoderSession m_session;
    std::vector<uint8_t> m_picture;
};

struct Timing {
    double fps = 0;
    double cpuMsPerPicture = 0;
};

// Best of `runs` whole-stream decodes, each from a fresh start, after one untimed pass.
template <class Side>
Timing Time(Side& side, const Stream& s, int runs)
{
    Timing best;
    if (!side.Start() || side.Decode(false).pictures != s.frames)
        return best;
    for (int r = 0; r < runs; ++r) {
        if (!side.Start())
            return {};
        const double c0 = qvcvitest::ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int n = side.Decode(false).pictures;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = qvcvitest::ProcessCpuSeconds() - c0;
        if (n != s.frames)
            return {};
        if (double(n) / seconds > best.fps)
            best = {double(n) / seconds, 1e3 * cpu / n};
    }
    return best;
}

bool Make(Stream& s)
{
    qvts::FfmpegFixtureRequest request;
    request.width = s.width;
    request.height = s.height;
    request.frames = s.frames;
    request.filters = "noise=alls=16:allf=t";
    request.encoderOptions = std::string("-c:v libx264 -threads 1 ") + s.options + " -f h264";
    request.extension = "264";
    request.packets = true;
    const qvts::CodecFixture fx = qvts::MakeFfmpegFixture(request);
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

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!qvcvitest::CommonOption(a, runs)) {
            std::fprintf(stderr, "usage: %s [--cpu-type=<hex>] [--runs=<n>]\n", argv[0]);
            return 2;
        }
    }
    Stream streams[] = {
        {"cavlc_ip_1080",
         1920,
         1080,
         24,
         "-preset veryfast -profile:v main -x264-params cabac=0:keyint=250:bframes=0:ref=4:8x8dct=0",
         {}},
        {"cabac_high_ipb_1080", 1920, 1080, 24, "-preset medium -x264-params keyint=250", {}},
        {"cabac_high_ipb_sd", 720, 576, 48, "-preset medium -x264-params keyint=250", {}},
    };
    bool agree = true;
    std::printf("%-22s %10s %10s %10s %8s %8s %10s %10s %10s\n", "stream", "ours f/s", "lav1 f/s", "lavauto f/s",
                "/lav1", "/auto", "ours ms", "lav1 ms", "auto ms");
    for (Stream& s : streams) {
        if (!Make(s))
            return 1;
        Component ours(s);
        Libavcodec one(s, 1), automatic(s, 0);
        if (!one.Start() || !ours.Start()) {
            std::fprintf(stderr, "%s: a decoder did not start\n", s.name);
            return 1;
        }
        const Pass reference = one.Decode(true);
        const Pass got = ours.Decode(true);
        automatic.Start();
        const Pass peerAuto = automatic.Decode(true);
        const bool same =
            got.pictures == s.frames && got.digests == reference.digests && peerAuto.digests == reference.digests;
        std::printf("%s: %d pictures %dx%d, MD5s of the component %s libavcodec's\n", s.name, got.pictures, s.width,
                    s.height, same ? "equal" : "DIFFER from");
        agree = agree && same;
        const Timing tOurs = Time(ours, s, runs), tOne = Time(one, s, runs), tAuto = Time(automatic, s, runs);
        if (!same || tOurs.fps == 0 || tOne.fps == 0 || tAuto.fps == 0) {
            std::printf("%-22s %10.1f %10.1f %10.1f %8s %8s\n", s.name, tOurs.fps, tOne.fps, tAuto.fps, "-", "-");
            continue;
        }
        std::printf("%-22s %10.1f %10.1f %10.1f %8.2f %8.2f %10.2f %10.2f %10.2f\n", s.name, tOurs.fps, tOne.fps,
                    tAuto.fps, tOurs.fps / tOne.fps, tOurs.fps / tAuto.fps, tOurs.cpuMsPerPicture, tOne.cpuMsPerPicture,
                    tAuto.cpuMsPerPicture);
    }
    return agree ? 0 : 1;
}

// What the component benchmarks share: the codec component as a client
// makes it, its decoder on one row, their common options, libavcodec's
// decoder of one codec fed whole packets, the process's CPU time, the best
// of timed passes and the agreement of two pictures.
#pragma once

#include <sched.h>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "QVModuleCpuType.h"
#include "QVModuleTestSupport.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/affinity_scope.h"

namespace qvcvitest {

// User and system time of the whole process: our workers and the peer's threads alike.
inline double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// libavcodec's decoder of `codec` at thread_count `threads` (0: its automatic threading).
class PeerDecoderSession {
public:
    PeerDecoderSession(AVCodecID codec, int threads) : m_codec(codec), m_threads(threads)
    {
        m_pkt = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~PeerDecoderSession()
    {
        avcodec_free_context(&m_ctx);
        av_frame_free(&m_frame);
        av_packet_free(&m_pkt);
    }
    PeerDecoderSession(const PeerDecoderSession&) = delete;
    PeerDecoderSession& operator=(const PeerDecoderSession&) = delete;

    // A fresh decoder, as a client starts a stream.
    bool Start()
    {
        avcodec_free_context(&m_ctx);
        const AVCodec* codec = avcodec_find_decoder(m_codec);
        m_ctx = avcodec_alloc_context3(codec);
        if (m_ctx == nullptr)
            return false;
        m_ctx->thread_count = m_threads;
        return avcodec_open2(m_ctx, codec, nullptr) == 0;
    }

    // Every packet, then the drain; each frame handed back goes to take(const AVFrame&).
    template <class Take>
    void Decode(const std::vector<std::vector<uint8_t>>& packets, Take take)
    {
        auto receive = [&] {
            while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
                take(*m_frame);
                av_frame_unref(m_frame);
            }
        };
        for (const std::vector<uint8_t>& p : packets) {
            if (av_new_packet(m_pkt, int(p.size())) != 0)
                break;
            std::memcpy(m_pkt->data, p.data(), p.size());
            avcodec_send_packet(m_ctx, m_pkt);
            av_packet_unref(m_pkt);
            receive();
        }
        avcodec_send_packet(m_ctx, nullptr);
        receive();
    }

private:
    AVCodecID m_codec;
    int m_threads;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_pkt = nullptr;
    AVFrame* m_frame = nullptr;
};

struct Timing {
    double fps = 0;
    double cpuMsPerPicture = 0;
};

// Best of `runs` passes, each after start() (a fresh codec, as a client
// starts a stream), after one untimed pass: the highest rate and, apart, the
// least processor time, as on a shared machine the run that lost its
// processor longest is seldom the one that waited longest for memory. A
// pass returns the pictures it made; one short of `pictures` voids the
// figure.
template <class Start, class Pass>
Timing BestOfPasses(int runs, int pictures, Start start, Pass pass)
{
    Timing best;
    if (!start() || pass() != pictures)
        return best;
    for (int r = 0; r < runs; ++r) {
        if (!start())
            return {};
        const double c0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        const int n = pass();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = ProcessCpuSeconds() - c0;
        if (n != pictures)
            return {};
        best.fps = std::max(best.fps, double(n) / seconds);
        best.cpuMsPerPicture = r == 0 ? 1e3 * cpu / n : std::min(best.cpuMsPerPicture, 1e3 * cpu / n);
    }
    return best;
}

// The processors in the process's mask, from which the codecs count their
// workers.
inline int UsableProcessors() { return int(qvts::AffinityScope::Allowed()); }

// The process held to the one processor it runs on while in scope, then
// given back the mask it had: the one-worker figures. Not the first of the
// mask (qvts::AffinityScope), which on a shared machine is the one every
// other job was started on too.
class OneProcessor {
public:
    OneProcessor()
    {
        CPU_ZERO(&m_saved);
        if (sched_getaffinity(0, sizeof m_saved, &m_saved) != 0)
            return;
        int cpu = sched_getcpu();
        if (cpu < 0 || !CPU_ISSET(cpu, &m_saved))
            for (cpu = 0; cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &m_saved); ++cpu) {
            }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_held = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneProcessor()
    {
        if (m_held)
            sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    bool held() const { return m_held; }

private:
    cpu_set_t m_saved;
    bool m_held = false;
};

// --cpu-type=<hex> (the library's rows held to that processor type, as
// qvSetCpuType), --isa=<level> (the type of a processor of that level, see
// isa_mask) and --runs=<n>; false for any other argument, and for a level
// this processor lacks.
inline bool CommonOption(const std::string& a, int& runs)
{
    if (a.rfind("--cpu-type=", 0) == 0) {
        qvSetCpuType(static_cast<eCpuType>(std::strtoul(a.c_str() + 11, nullptr, 16)));
        return true;
    }
    if (a.rfind("--isa=", 0) == 0) {
        return set_isa(std::string_view(a).substr(6));
    }
    if (a.rfind("--runs=", 0) == 0) {
        runs = std::max(1, std::atoi(a.c_str() + 7));
        return true;
    }
    return false;
}

// The video codec component's interface T, made through the module's class
// factory as a client makes it; null when it cannot be had.
template <class T>
T* CreateCodecInterface()
{
    qvcvi::IVideoCodecEnum* codecs = nullptr;
    CreateVideoCodecEnum(QV_CONVERT_IMAGE_MODULE, codecs);
    if (codecs == nullptr)
        return nullptr;
    T* object = nullptr;
    if (codecs->QueryInterface(T::__uuid, reinterpret_cast<void**>(&object)) != S_OK)
        object = nullptr;
    codecs->Release();
    return object;
}

// The first row of the component's table whose FourCC is `fourcc`; -1 when
// there is none or the component cannot be had.
inline int CodecRow(const char* fourcc)
{
    qvcvi::IVideoCodecEnum* codecs = CreateCodecInterface<qvcvi::IVideoCodecEnum>();
    if (codecs == nullptr)
        return -1;
    const int row = FindCodecRow(codecs, fourcc);
    codecs->Release();
    return row;
}

// Called with each picture of a pass, in order; may be empty.
using PictureSink = std::function<void(int index, const uint8_t* picture)>;

// The component's decoder on one row: every frame, one a Decode, into a
// picture laid out from one plane of `pitch` bytes a line.
class ComponentDecoder {
public:
    ComponentDecoder(const std::vector<std::vector<uint8_t>>& frames, int row, int width, int height, uint32_t fourcc,
                     int pitch)
        : m_frames(frames), m_row(row), m_width(width), m_height(height), m_fourcc(fourcc), m_pitch(pitch),
          m_picture(size_t(pitch) * size_t(height)), m_decoder(CreateCodecInterface<qvcvi::IVideoDecoder>())
    {
    }
    ~ComponentDecoder()
    {
        if (m_decoder)
            m_decoder->Release();
    }
    ComponentDecoder(const ComponentDecoder&) = delete;
    ComponentDecoder& operator=(const ComponentDecoder&) = delete;

    // A fresh decoder on the row, as a client starts a stream: the decoder
    // counts its workers here.
    bool Start() { return m_decoder && m_row >= 0 && m_decoder->DecSetFormat(m_row, m_width, m_height) == S_OK; }

    int Decode(const PictureSink& sink)
    {
        uint8_t* planes[4] = {m_picture.data(), nullptr, nullptr, nullptr};
        const int pitches[4] = {m_pitch, 0, 0, 0};
        int pictures = 0;
        for (const std::vector<uint8_t>& f : m_frames) {
            if (m_decoder->Decode(planes, pitches, m_fourcc, f.data(), int(f.size())) != S_OK)
                continue;
            if (sink)
                sink(pictures, m_picture.data());
            ++pictures;
        }
        return pictures;
    }

private:
    const std::vector<std::vector<uint8_t>>& m_frames;
    int m_row, m_width, m_height;
    uint32_t m_fourcc;
    int m_pitch;
    std::vector<uint8_t> m_picture;
    qvcvi::IVideoDecoder* m_decoder;
};

// Worst picture and largest difference of one side against the other.
struct Agreement {
    double worstPsnr = std::numeric_limits<double>::infinity();
    int maxAbsDiff = 0;
    int pictures = 0;

    // Every `step`-th byte from `first` on, of n bytes.
    void Add(const uint8_t* a, const uint8_t* b, size_t n, size_t first = 0, size_t step = 1)
    {
        double sse = 0;
        size_t count = 0;
        for (size_t i = first; i < n; i += step, ++count) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            maxAbsDiff = std::max(maxAbsDiff, d);
            sse += double(d) * d;
        }
        const double psnr =
            sse == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 * double(count) / sse);
        worstPsnr = std::min(worstPsnr, psnr);
        ++pictures;
    }
    std::string Text() const
    {
        char t[64];
        std::snprintf(t, sizeof t, "max %d, %.1f dB", maxAbsDiff, worstPsnr);
        return t;
    }
};

} // namespace qvcvitest

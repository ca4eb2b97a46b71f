// Speed of the QVMJ decoder core beside TurboJPEG and libavcodec on one
// 1920 x 1080 4:2:2 picture (cjpeg, quality 90, standard tables), in one
// process: our UYVY against TurboJPEG's 4:2:2 planes, our BGRA against
// TurboJPEG's BGRA, our UYVY against libavcodec's mjpeg decoder. Each pair
// runs hot (the same frame again) and cold (the compressed frame and every
// output line flushed from the caches before each decode), on one thread
// and on all threads (ours over an 8-entry segment table cut by the tests'
// walker; the peers have no threads inside one picture, so they stay on
// one, except TurboJPEG, which on all threads decodes one picture per
// thread, its figure the pictures of all threads). Outputs are compared before timing; our UYVY outside the oracle
// bound (max |d| 3, 45 dB against TurboJPEG's planes) stops the program. Mpixel/s of both sides, the
// ratio ours / peer (above 1: ours is faster) and the agreement are printed
// at the end.
#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <turbojpeg.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qv_basic/qv_basic_fourcc.h"
#include "qv_test_system/aligned_vector.h"
#include "qv_test_system/codec_fixture.h"
#include "qvmj/CDecoderQVMJMultiThreads.h"
#include "qvmj_benchmark_pairs.h"
#include "qvmj_segment_table.h"

namespace {

using namespace qvmj_bench;

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

constexpr uint32_t kW = 1920, kH = 1080;
constexpr double kMpix = double(kW) * kH / 1e6;

std::vector<uint8_t> g_jpeg;   // the cjpeg picture
std::vector<uint8_t> g_tabled; // the same with an 8-entry segment table

// Output pictures on 64 bytes, as capture and display buffers come (page
// aligned): the streaming BGRA saves take their whole-line path only there.
using Bytes = qvts::aligned_vector<uint8_t>;

// Our core into one output format, the buffer owned here.
class Ours {
public:
    Ours(size_t threads, uint32_t fourcc, uint16_t bitCount, size_t bytesPerPixel)
        : m_out(size_t(kW) * kH * bytesPerPixel)
    {
        if (threads > 1)
            m_dec = std::make_unique<CDecoderQVMJMultiThreads>(threads);
        else
            m_dec = std::make_unique<CDecoderQVMJSingleThread>();
        m_dec->Init(nullptr, nullptr);
        m_outHeader = BITMAPINFOHEADER{40, int32_t(kW), int32_t(kH), 1, bitCount, fourcc, uint32_t(m_out.size()),
                                       0, 0, 0, 0};
    }
    bool Decode(const std::vector<uint8_t>& frame)
    {
        BITMAPINFOHEADER in{40, int32_t(kW), int32_t(kH), 1, 16, qvFourcc("QVMJ"), uint32_t(frame.size()), 0, 0, 0, 0};
        ICDECOMPRESS ic{0, &in, const_cast<uint8_t*>(frame.data()), &m_outHeader, m_out.data(), 0};
        return m_dec->Decompress(&ic, eVideoDecodingFlags(0)) == S_OK;
    }
    const Bytes& out() const { return m_out; }

private:
    std::unique_ptr<CDecoderQVMJSingleThread> m_dec;
    BITMAPINFOHEADER m_outHeader{};
    Bytes m_out;
};

struct Turbo {
    tjhandle d = tjInitDecompress();
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kW) * kH), u = std::vector<uint8_t>(size_t(kW / 2) * kH),
                         v = std::vector<uint8_t>(size_t(kW / 2) * kH), bgra = std::vector<uint8_t>(size_t(kW) * 4 * kH);
    ~Turbo()
    {
        if (d)
            tjDestroy(d);
    }
    Turbo() = default;
    Turbo(Turbo&& o) noexcept : d(o.d), y(std::move(o.y)), u(std::move(o.u)), v(std::move(o.v)), bgra(std::move(o.bgra))
    {
        o.d = nullptr;
    }
    Turbo(const Turbo&) = delete;
    bool Planes(const std::vector<uint8_t>& jpeg = g_jpeg)
    {
        unsigned char* planes[3] = {y.data(), u.data(), v.data()};
        int strides[3] = {int(kW), int(kW / 2), int(kW / 2)};
        return tjDecompressToYUVPlanes(d, jpeg.data(), (unsigned long)jpeg.size(), planes, int(kW), strides, int(kH),
                                       0) == 0;
    }
    bool Bgra(const std::vector<uint8_t>& jpeg = g_jpeg)
    {
        return tjDecompress2(d, jpeg.data(), (unsigned long)jpeg.size(), bgra.data(), int(kW), int(kW) * 4, int(kH),
                             TJPF_BGRA, 0) == 0;
    }
    void FlushAll()
    {
        Flush(y.data(), y.size());
        Flush(u.data(), u.size());
        Flush(v.data(), v.size());
        Flush(bgra.data(), bgra.size());
    }
};

// TurboJPEG on n threads at once, each its own decoder, outputs and a
// copy of the picture; a call returns when every thread has decoded one.
class TurboThreads {
public:
    explicit TurboThreads(size_t n) : m_turbo(n), m_frames(n, g_jpeg)
    {
        for (size_t i = 0; i < n; ++i)
            m_threads.emplace_back([this, i] { Work(i); });
    }
    ~TurboThreads()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_start.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    bool Run(bool bgra)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_bgra = bgra;
        m_pending = m_threads.size();
        m_failed = false;
        ++m_generation;
        m_start.notify_all();
        m_done.wait(lock, [this] { return m_pending == 0; });
        return !m_failed;
    }
    void FlushAll()
    {
        for (size_t i = 0; i < m_turbo.size(); ++i) {
            Flush(m_frames[i].data(), m_frames[i].size());
            m_turbo[i].FlushAll();
        }
    }

private:
    void Work(size_t i)
    {
        uint64_t seen = 0;
        for (;;) {
            bool bgra;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                bgra = m_bgra;
            }
            const bool ok = bgra ? m_turbo[i].Bgra(m_frames[i]) : m_turbo[i].Planes(m_frames[i]);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_failed = m_failed || !ok;
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }

    std::vector<Turbo> m_turbo;
    std::vector<std::vector<uint8_t>> m_frames;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_start, m_done;
    uint64_t m_generation = 0;
    size_t m_pending = 0;
    bool m_bgra = false, m_failed = false, m_stop = false;
};

struct Lavc {
    AVCodecContext* c = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    Lavc()
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        c = avcodec_alloc_context3(codec);
        c->thread_count = 1;
        avcodec_open2(c, codec, nullptr);
    }
    ~Lavc()
    {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&c);
    }
    bool Decode()
    {
        pkt->data = g_jpeg.data();
        pkt->size = int(g_jpeg.size());
        if (avcodec_send_packet(c, pkt) < 0)
            return false;
        return avcodec_receive_frame(c, frame) == 0;
    }
    void FlushAll()
    {
        if (frame->data[0])
            for (int p = 0; p < 3; ++p)
                Flush(frame->data[p], size_t(frame->linesize[p]) * kH);
    }
};

// Largest difference and PSNR over every sample of two equal-length runs.
struct Agreement {
    int worst = 0;
    double psnr = 99;
    std::string text;
    explicit Agreement(const std::vector<int>& d)
    {
        double sq = 0;
        for (int x : d) {
            worst = std::max(worst, std::abs(x));
            sq += double(x) * x;
        }
        if (sq > 0)
            psnr = 10 * std::log10(255.0 * 255.0 * double(d.size()) / sq);
        char t[96];
        std::snprintf(t, sizeof t, "max |d| %d, %.1f dB", worst, psnr);
        text = t;
    }
    bool WithinOracleBound() const { return worst <= 3 && psnr >= 45; }
};

// Our UYVY against planes of the picture's 4:2:2 grid.
Agreement UyvyAgreement(const Bytes& uyvy, const uint8_t* y, ptrdiff_t ys, const uint8_t* u,
                          const uint8_t* v, ptrdiff_t cs)
{
    std::vector<int> d;
    d.reserve(size_t(kW) * kH * 2);
    for (uint32_t r = 0; r < kH; ++r)
        for (uint32_t x = 0; x < kW; x += 2) {
            const uint8_t* p = uyvy.data() + (size_t(r) * kW + x) * 2;
            d.push_back(p[0] - u[r * cs + x / 2]);
            d.push_back(p[1] - y[r * ys + x]);
            d.push_back(p[2] - v[r * cs + x / 2]);
            d.push_back(p[3] - y[r * ys + x + 1]);
        }
    return Agreement(d);
}

bool MakePicture()
{
    qvts::TempDir dir;
    const auto ppm = dir.path() / "src.ppm", jpg = dir.path() / "pic.jpg";
    if (qvts::RunCommand("ffmpeg -v error -f lavfi -i testsrc2=size=1920x1080 -frames:v 1 -y " +
                         qvts::ShellQuote(ppm.string()) + " 2>&1")
                .exitCode != 0 ||
        qvts::RunCommand("cjpeg -sample 2x1 -quality 90 -outfile " + qvts::ShellQuote(jpg.string()) + " " +
                         qvts::ShellQuote(ppm.string()) + " 2>&1")
                .exitCode != 0)
        return false;
    std::ifstream in(jpg, std::ios::binary);
    g_jpeg.assign(std::istreambuf_iterator<char>(in), {});
    const auto table = qvmj_test::SegmentTableOf(g_jpeg, 8);
    if (!table)
        return false;
    g_tabled = qvmj_test::WithSegmentTable(g_jpeg, *table);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!MakePicture()) {
        std::fprintf(stderr, "ffmpeg and cjpeg are needed to make the picture\n");
        return 1;
    }
    const size_t all = std::min<size_t>(QV_QVMJ_MAX_THREADS, std::max(1u, std::thread::hardware_concurrency()));
    static Turbo turbo;
    static Lavc lavc;
    static std::vector<std::unique_ptr<Ours>> keep;

    // Agreement first: our outputs of both thread counts against the peers.
    turbo.Planes();
    turbo.Bgra();
    lavc.Decode();
    for (size_t threads : {size_t(1), all}) {
        const std::string t = threads == 1 ? "1" : std::to_string(threads);
        const auto& frame = threads == 1 ? g_jpeg : g_tabled;
        auto* uyvy = keep.emplace_back(std::make_unique<Ours>(threads, qvFourcc("UYVY"), 16, 2)).get();
        auto* bgra = keep.emplace_back(std::make_unique<Ours>(threads, 0, 32, 4)).get();
        if (!uyvy->Decode(frame) || !bgra->Decode(frame)) {
            std::fprintf(stderr, "our decode failed\n");
            return 1;
        }
        const Agreement planes = UyvyAgreement(uyvy->out(), turbo.y.data(), kW, turbo.u.data(), turbo.v.data(), kW / 2);
        if (!planes.WithinOracleBound()) {
            std::fprintf(stderr, "our UYVY on %s threads is outside the oracle bound: %s\n", t.c_str(),
                         planes.text.c_str());
            return 1;
        }
        std::vector<int> d;
        for (uint32_t r = 0; r < kH; ++r) // RGB bitmaps run bottom-up
            for (uint32_t i = 0; i < kW * 4; ++i)
                if (i % 4 != 3)
                    d.push_back(bgra->out()[size_t(kH - 1 - r) * kW * 4 + i] - turbo.bgra[size_t(r) * kW * 4 + i]);
        const std::string lav = lavc.frame->format == AV_PIX_FMT_YUVJ422P
                                    ? UyvyAgreement(uyvy->out(), lavc.frame->data[0], lavc.frame->linesize[0],
                                                    lavc.frame->data[1], lavc.frame->data[2], lavc.frame->linesize[1])
                                          .text
                                    : "peer gave another layout";
        for (const char* cache : {"hot", "cold"}) {
            const std::string tail = "|" + t + "|" + cache;
            g_rows["uyvy vs TurboJPEG 4:2:2 planes" + tail].agreement = planes.text;
            g_rows["bgra vs TurboJPEG BGRA" + tail].agreement = Agreement(d).text + ", BT.601 vs JFIF";
            g_rows["uyvy vs libavcodec mjpeg" + tail].agreement = lav;
        }
        for (bool cold : {false, true}) {
            const std::string tail = "|" + t + "|" + (cold ? "cold" : "hot");
            const auto* f = &frame;
            Side("uyvy vs TurboJPEG 4:2:2 planes" + tail, true, cold, [uyvy, f] { return uyvy->Decode(*f); },
                 [uyvy, f] { Flush(f->data(), f->size()), Flush(uyvy->out().data(), uyvy->out().size()); });
            Side("bgra vs TurboJPEG BGRA" + tail, true, cold, [bgra, f] { return bgra->Decode(*f); },
                 [bgra, f] { Flush(f->data(), f->size()), Flush(bgra->out().data(), bgra->out().size()); });
            Side("uyvy vs libavcodec mjpeg" + tail, true, cold, [uyvy, f] { return uyvy->Decode(*f); },
                 [uyvy, f] { Flush(f->data(), f->size()), Flush(uyvy->out().data(), uyvy->out().size()); });
            auto flushPeer = [] { Flush(g_jpeg.data(), g_jpeg.size()), turbo.FlushAll(), lavc.FlushAll(); };
            if (threads == 1) {
                Side("uyvy vs TurboJPEG 4:2:2 planes" + tail, false, cold, [] { return turbo.Planes(); }, flushPeer);
                Side("bgra vs TurboJPEG BGRA" + tail, false, cold, [] { return turbo.Bgra(); }, flushPeer);
            } else {
                static TurboThreads pool(threads);
                for (const char* pair : {"uyvy vs TurboJPEG 4:2:2 planes", "bgra vs TurboJPEG BGRA"})
                    g_rows[pair + tail].peerPictures = int(threads);
                auto flushPool = [] { pool.FlushAll(); };
                Side("uyvy vs TurboJPEG 4:2:2 planes" + tail, false, cold, [] { return pool.Run(false); }, flushPool);
                Side("bgra vs TurboJPEG BGRA" + tail, false, cold, [] { return pool.Run(true); }, flushPool);
            }
            Side("uyvy vs libavcodec mjpeg" + tail, false, cold, [] { return lavc.Decode(); }, flushPeer);
        }
    }

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n1920x1080 4:2:2, cjpeg q90 (%zu bytes); threads: ours on one picture; TurboJPEG one picture a thread, libavcodec one thread\n", g_jpeg.size());
    PrintRows(32, kMpix);
    return 0;
}

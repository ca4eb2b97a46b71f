// YADIF on 1080i, top field first, mode 0: the filter's GetFrame on UYVY at
// 1 and 4 threads and on Y422 at 1, beside libavfilter's yadif on yuv422p
// frames of the same samples at one thread; the peer at 4 threads and the
// peer's UYVY graph (a conversion to yuv422p before yadif and one back) are
// printed beside. Pictures: a smooth in-gamut picture moving 4 pixels a
// frame, and noise; hot (the same buffers again) and cold (every cache level
// emptied before each call by reading a buffer larger than the last-level
// cache). Before timing each case holds its frame against the peer's (kept
// rows equal; on the smooth picture at least 97 % of the rebuilt interior
// samples within 1 and 45 dB, or the case stops) and the 4-thread frame
// against the 1-thread one (identical). Each prints output Mpix/s of ours
// and of every peer and the peer's time over ours (above 1: ours faster);
// goals: 1 thread at least 1.0x the peer's one thread, 4 threads at least
// 3x it.
//
// Then every row of the YADIF row families the check units register over
// the 540 missing rows of a 1080-row picture beside row 0: row 0's time
// over the row's, a vector row under twice row 0 flagged.
#include "qv_basic/qv_basic_image.h"
#include "qv_services/qv_video_processing.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"
#include "qv_video_processing/qv_deinterlace_row_yadif_families.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace QuovantSoftware;

constexpr int kW = 1920, kH = 1080;
constexpr uint64_t kPixels = uint64_t{kW} * kH;

// Three pictures as 4:2:2 planes and as UYVY: smooth ones move 4 pixels a
// picture to the right, noise is new each picture.
struct Pictures {
    explicit Pictures(bool smooth)
    {
        std::mt19937_64 rng(11);
        for (int t = 0; t < 3; ++t) {
            std::vector<uint8_t> y(kPixels), u(kPixels / 2), v(kPixels / 2), p(kPixels * 2);
            for (int r = 0; r < kH; ++r)
                for (int x = 0; x < kW; ++x) {
                    const double s = x - 4.0 * t;
                    y[r * kW + x] = smooth ? static_cast<uint8_t>(std::lround(
                                                 125.5 + 100 * std::sin(0.031 * s + 0.017 * r) * std::cos(0.006 * r)))
                                           : static_cast<uint8_t>(rng());
                    if ((x & 1) == 0) {
                        u[r * kW / 2 + x / 2] = smooth ? static_cast<uint8_t>(std::lround(
                                                             128 + 90 * std::cos(0.013 * s - 0.021 * r)))
                                                       : static_cast<uint8_t>(rng());
                        v[r * kW / 2 + x / 2] = smooth ? static_cast<uint8_t>(std::lround(
                                                             128 + 90 * std::sin(0.019 * s + 0.011 * r)))
                                                       : static_cast<uint8_t>(rng());
                    }
                }
            for (int r = 0; r < kH; ++r)
                for (int x = 0; x < kW; x += 2) {
                    uint8_t* q = &p[(size_t(r) * kW + x) * 2];
                    q[0] = u[r * kW / 2 + x / 2];
                    q[1] = y[r * kW + x];
                    q[2] = v[r * kW / 2 + x / 2];
                    q[3] = y[r * kW + x + 1];
                }
            Y.push_back(std::move(y));
            U.push_back(std::move(u));
            V.push_back(std::move(v));
            packed.push_back(std::move(p));
        }
    }
    std::vector<std::vector<uint8_t>> Y, U, V, packed;
};

const Pictures& pictures(bool smooth)
{
    static const Pictures s(true), n(false);
    return smooth ? s : n;
}

IMAGE uyvy(uint8_t* data)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = data;
    image.planeStride[0] = kW * 2;
    return image;
}

IMAGE y422(uint8_t* y, uint8_t* u, uint8_t* v)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_Y422;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = y;
    image.planeStride[0] = kW;
    image.pvPlane[1] = u;
    image.planeStride[1] = kW / 2;
    image.pvPlane[2] = v;
    image.planeStride[2] = kW / 2;
    return image;
}

// A frame in 4:2:2 planes, whatever the layout it came in.
struct Planes {
    std::vector<uint8_t> y = std::vector<uint8_t>(kPixels), u = std::vector<uint8_t>(kPixels / 2),
                         v = std::vector<uint8_t>(kPixels / 2);
};

Planes from_uyvy(const std::vector<uint8_t>& p)
{
    Planes f;
    for (size_t i = 0; i < kPixels / 2; ++i) {
        f.u[i] = p[4 * i];
        f.y[2 * i] = p[4 * i + 1];
        f.v[i] = p[4 * i + 2];
        f.y[2 * i + 1] = p[4 * i + 3];
    }
    return f;
}

// The filter object with the three pictures in its ring, in UYVY or Y422.
class Ours {
public:
    Ours(bool smooth, uint32_t threads, bool planar) : m_planar(planar), m_object(qvCreateVideoDeinterlacerYADIF(), &IBasicInterface::Deleter)
    {
        void* face = nullptr;
        if (!m_object || m_object->QueryInterface(IVideoDeinterlacer_GUID, &face) != QV_STATUS_OK)
            throw std::runtime_error("no filter");
        m_filter = static_cast<IVideoDeinterlacer*>(face);
        const VIDEO_DEINTERLACER_PARAMETERS params{threads, 0, QV_VIDEO_DEINTERLACER_NO_FLAGS, Mode0};
        if (m_filter->Initialize(&params) != QV_STATUS_OK)
            throw std::runtime_error("filter not initialised");
        const Pictures& p = pictures(smooth);
        // The filter only reads the pictures (into its ring).
        auto bytes = [](const std::vector<uint8_t>& v) { return const_cast<uint8_t*>(v.data()); };
        for (int t = 0; t < 3; ++t) {
            const IMAGE image =
                planar ? y422(bytes(p.Y[t]), bytes(p.U[t]), bytes(p.V[t])) : uyvy(bytes(p.packed[t]));
            if (m_filter->SetSourceFrame(image, QV_PIC_INTERLACED_TFF) != QV_STATUS_OK)
                throw std::runtime_error("picture refused");
        }
        m_image = planar ? y422(m_out.y.data(), m_out.u.data(), m_out.v.data()) : uyvy(m_packed.data());
    }
    // The first field's frame: the top field kept, the bottom one rebuilt.
    void run()
    {
        if (m_filter->GetFrame(m_image, QV_FIRST_FIELD) != QV_STATUS_OK)
            throw std::runtime_error("GetFrame failed");
    }
    Planes frame() const { return m_planar ? m_out : from_uyvy(m_packed); }

private:
    bool m_planar;
    std::unique_ptr<IBasicInterface, void (*)(IBasicInterface*)> m_object;
    IVideoDeinterlacer* m_filter = nullptr;
    Planes m_out;
    std::vector<uint8_t> m_packed = std::vector<uint8_t>(kPixels * 2);
    IMAGE m_image{};
};

// libavfilter's yadif (mode 0, top field first, every frame), fed the three
// pictures in turn from frames made once; a UYVY graph converts to yuv422p
// before yadif and back after it.
class Peer {
public:
    Peer(bool smooth, int threads, bool packed) : m_packed(packed)
    {
        const Pictures& p = pictures(smooth);
        m_graph = avfilter_graph_alloc();
        m_graph->nb_threads = threads;
        const AVPixelFormat format = packed ? AV_PIX_FMT_UYVY422 : AV_PIX_FMT_YUV422P;
        char args[160];
        std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", kW, kH,
                      format);
        AVFilterContext *yadif = nullptr, *last = nullptr;
        bool ok = avfilter_graph_create_filter(&m_src, avfilter_get_by_name("buffer"), "in", args, nullptr, m_graph) >= 0 &&
                  avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "yadif",
                                               "mode=0:parity=tff:deint=all", nullptr, m_graph) >= 0 &&
                  avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                               m_graph) >= 0 &&
                  avfilter_link(m_src, 0, yadif, 0) >= 0;
        last = yadif;
        if (ok && packed) {
            AVFilterContext* back = nullptr;
            ok = avfilter_graph_create_filter(&back, avfilter_get_by_name("format"), "back", "pix_fmts=uyvy422",
                                              nullptr, m_graph) >= 0 &&
                 avfilter_link(yadif, 0, back, 0) >= 0;
            last = back;
        }
        ok = ok && avfilter_link(last, 0, m_sink, 0) >= 0 && avfilter_graph_config(m_graph, nullptr) >= 0;
        if (!ok)
            throw std::runtime_error("no yadif graph");
        for (int t = 0; t < 3; ++t) {
            AVFrame* f = av_frame_alloc();
            f->format = format;
            f->width = kW;
            f->height = kH;
            av_frame_get_buffer(f, 64);
            if (packed) {
                for (int r = 0; r < kH; ++r)
                    std::memcpy(f->data[0] + r * f->linesize[0], p.packed[t].data() + size_t(r) * kW * 2, kW * 2);
            } else {
                const std::vector<uint8_t>* planes[3] = {&p.Y[t], &p.U[t], &p.V[t]};
                for (int i = 0; i < 3; ++i) {
                    const int w = i == 0 ? kW : kW / 2;
                    for (int r = 0; r < kH; ++r)
                        std::memcpy(f->data[i] + r * f->linesize[i], planes[i]->data() + size_t(r) * w, w);
                }
            }
            f->interlaced_frame = 1;
            f->top_field_first = 1;
            m_in.push_back(f);
        }
        m_out = av_frame_alloc();
        // Its first output is picture 0 against itself; the second is
        // picture 1 between 0 and 2, the frame ours gives.
        push();
        push();
        push();
        if (m_out->width != kW)
            throw std::runtime_error("yadif gave no frame");
        m_first = frame();
    }
    ~Peer()
    {
        for (AVFrame* f : m_in)
            av_frame_free(&f);
        av_frame_free(&m_out);
        avfilter_graph_free(&m_graph);
    }
    // One picture in (by reference), one frame out.
    void push()
    {
        AVFrame* f = m_in[m_t % 3];
        f->pts = m_t++;
        if (av_buffersrc_add_frame_flags(m_src, f, AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
            throw std::runtime_error("yadif took no picture");
        av_frame_unref(m_out);
        av_buffersink_get_frame(m_sink, m_out);
    }
    const Planes& first() const { return m_first; }

private:
    Planes frame() const
    {
        if (m_packed) {
            std::vector<uint8_t> p(kPixels * 2);
            for (int r = 0; r < kH; ++r)
                std::memcpy(p.data() + size_t(r) * kW * 2, m_out->data[0] + r * m_out->linesize[0], kW * 2);
            return from_uyvy(p);
        }
        Planes f;
        std::vector<uint8_t>* planes[3] = {&f.y, &f.u, &f.v};
        for (int i = 0; i < 3; ++i) {
            const int w = i == 0 ? kW : kW / 2;
            for (int r = 0; r < kH; ++r)
                std::memcpy(planes[i]->data() + size_t(r) * w, m_out->data[i] + r * m_out->linesize[i], w);
        }
        return f;
    }
    bool m_packed;
    AVFilterGraph* m_graph = nullptr;
    AVFilterContext *m_src = nullptr, *m_sink = nullptr;
    std::vector<AVFrame*> m_in;
    AVFrame* m_out = nullptr;
    int64_t m_t = 0;
    Planes m_first;
};

struct Agreement {
    bool keptEqual = true;
    double within1 = 1; // share of the rebuilt interior samples within 1
    double psnr = 99;   // over the rebuilt interior samples
    int maxDiff = 0;
};

// Kept rows (even) everywhere; rebuilt rows (odd) 2 to H - 3 and samples 4
// to the plane's width - 5, where neither side's edge rules apply.
Agreement compare(const Planes& a, const Planes& b)
{
    Agreement r;
    uint64_t near = 0, count = 0;
    double se = 0;
    const std::vector<uint8_t> Planes::*planes[3] = {&Planes::y, &Planes::u, &Planes::v};
    for (int i = 0; i < 3; ++i) {
        const int w = i == 0 ? kW : kW / 2;
        const auto& pa = a.*planes[i];
        const auto& pb = b.*planes[i];
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < w; ++x) {
                const int d = std::abs(int{pa[size_t(y) * w + x]} - int{pb[size_t(y) * w + x]});
                if (y % 2 == 0) {
                    r.keptEqual = r.keptEqual && d == 0;
                    continue;
                }
                if (y < 2 || y > kH - 3 || x < 4 || x > w - 5)
                    continue;
                ++count;
                near += d <= 1;
                se += double(d) * d;
                r.maxDiff = std::max(r.maxDiff, d);
            }
    }
    r.within1 = double(near) / double(count);
    if (se > 0)
        r.psnr = 10 * std::log10(255.0 * 255.0 * double(count) / se);
    return r;
}

void BM_Yadif1080i(benchmark::State& st, bool smooth, uint32_t threads, bool planar, bool cold)
{
    Ours ours(smooth, threads, planar);
    ours.run();
    const Planes mine = ours.frame();
    Peer peer1(smooth, 1, false), peer4(smooth, 4, false), peerUyvy(smooth, 1, true);
    const Agreement a = compare(mine, peer1.first());
    st.counters["kept_equal"] = a.keptEqual;
    st.counters["within1_%"] = 100 * a.within1;
    st.counters["psnr_dB"] = a.psnr;
    st.counters["maxd"] = a.maxDiff;
    if (!a.keptEqual || (smooth && (a.within1 < 0.97 || a.psnr < 45))) {
        st.SkipWithError("the frame does not agree with libavfilter's");
        return;
    }
    if (threads > 1 || planar) {
        // The same picture on one thread, in the other layout if planar.
        Ours one(smooth, 1, false);
        one.run();
        const Planes base = one.frame();
        const bool same = base.y == mine.y && base.u == mine.u && base.v == mine.v;
        st.counters["same_as_uyvy_1thread"] = same;
        if (!same) {
            st.SkipWithError("not the 1-thread UYVY frame");
            return;
        }
    }
    st.counters["threads"] = std::min<uint32_t>(threads, std::min<uint32_t>(qvGetNumberOfProcessors(), 4));

    for (auto _ : st) {
        if (cold) {
            st.PauseTiming();
            qvts::evict_last_level_cache();
            st.ResumeTiming();
        }
        ours.run();
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * int64_t(kPixels));
    const double t = qvts::fastest_seconds([&] { ours.run(); }, cold);
    const double t1 = qvts::fastest_seconds([&] { peer1.push(); }, cold);
    const double t4 = qvts::fastest_seconds([&] { peer4.push(); }, cold);
    const double tu = qvts::fastest_seconds([&] { peerUyvy.push(); }, cold);
    st.counters["Mpix/s"] = double(kPixels) / t / 1e6;
    st.counters["peer1_Mpix/s"] = double(kPixels) / t1 / 1e6;
    st.counters["x_peer1"] = t1 / t;
    st.counters["peer4_Mpix/s"] = double(kPixels) / t4 / 1e6;
    st.counters["x_peer4"] = t4 / t;
    st.counters["peer_uyvy_graph_Mpix/s"] = double(kPixels) / tu / 1e6;
    st.counters["x_peer_uyvy_graph"] = tu / t;
}

using row_t = qv_deinterlace_row_yadif_mode0_y400_8u_namespace::impl::function_t;

// Rows of one registered family over every missing row of a 1080-row
// picture: Y400 or, for the UYVY and YUY2 families, packed 4:2:2.
void add_rows(const qvts::RegisteredFamily& family)
{
    const bool packed = family.family.find("_y400_") == std::string_view::npos;
    const ptrdiff_t stride = packed ? kW * 2 : kW;
    struct Frames {
        std::vector<uint8_t> prev, cur, next, dst;
    };
    auto f = std::make_shared<Frames>();
    const Pictures& p = pictures(true);
    const auto& src = packed ? p.packed : p.Y;
    f->prev = src[0];
    f->cur = src[1];
    f->next = src[2];
    f->dst.assign(f->cur.size(), 0);
    auto walk = [f, stride](row_t row) {
        for (int y = 3; y < kH - 2; y += 2) {
            const ptrdiff_t o = stride * y;
            row(f->dst.data() + o, f->prev.data() + o, f->cur.data() + o, f->next.data() + o, stride, kW,
                QV_TOP_FIELD);
        }
    };
    const row_t row0 = qvts::row_function<row_t>(family.rows[0]);
    for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
        const row_t fn = qvts::row_function<row_t>(*r);
        const bool isRow0 = r == &family.rows[0];
        benchmark::RegisterBenchmark((std::string(r->name) + "/1920x1080").c_str(),
                                     [walk, fn, row0, isRow0](benchmark::State& st) {
                                         for (auto _ : st) {
                                             walk(fn);
                                             benchmark::ClobberMemory();
                                         }
                                         st.SetItemsProcessed(st.iterations() * int64_t(kPixels / 2));
                                         if (isRow0)
                                             return;
                                         const double t0 = qvts::fastest_seconds([&] { walk(row0); }, false);
                                         const double t = qvts::fastest_seconds([&] { walk(fn); }, false);
                                         qvts::set_beside_row0(st, t0, t);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    struct Kind {
        const char* name;
        uint32_t threads;
        bool planar;
    };
    for (const Kind k : {Kind{"uyvy/1thread", 1, false}, Kind{"uyvy/4threads", 4, false}, Kind{"y422/1thread", 1, true}})
        for (const bool smooth : {true, false})
            for (const bool cold : {false, true}) {
                const std::string name = std::string("yadif_1080i_tff_mode0/") + k.name + (smooth ? "/smooth" : "/noise") +
                                         (cold ? "/cold" : "/hot");
                auto* b = benchmark::RegisterBenchmark(name.c_str(), [k, smooth, cold](benchmark::State& st) {
                    BM_Yadif1080i(st, smooth, k.threads, k.planar, cold);
                });
                b->Unit(benchmark::kMillisecond)->UseRealTime();
                if (cold)
                    b->Iterations(10);
            }
    for (const qvts::RegisteredFamily* family : qvts::families_matching("qv_deinterlace_row_yadif_*"))
        add_rows(*family);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

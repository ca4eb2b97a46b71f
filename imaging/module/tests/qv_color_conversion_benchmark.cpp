// qvConvertImage beside a peer library, pair by pair, on the same 1920x1080
// frames of smooth BT.601 content: each timed hot (buffers left in the
// caches) and cold (source and destinations flushed before every run). The
// counters give both speeds in Mpix/s and ours over the peer's (above 1: we
// are faster); before any timing the two outputs are compared, exactly
// where the peer is exact, else within the pair's stated largest
// difference, and a pair that disagrees is reported as an error. A memcpy
// of the source frame gives the memory roof. The program ends with one
// markdown table of every pair, hot and cold, beside that roof, with the
// outputs' agreement: largest byte difference, PSNR and share of bytes
// equal (libswscale rounds its own way, so its pairs are held to a PSNR).
// Never run by ctest.
//
// The pairs with an RGB side run in both row orders and through both
// public entries: qvConvertImage, and IColorConversion::ConvertImage of the
// built module created by class identifier as a client does. Bottom-up
// (ids 7 and 8) the peer is given a negative stride; top-down (ids 17 and
// 18) the peer writes or reads its own natural layout. Every figure is the
// best of the rounds run (--benchmark_repetitions), so that a round
// slowed by the shared machine's load is not the one quoted.
//
// --isa=plain|sse2|ssse3|avx2 (or --isa=0x<mask>) has qvConvertImage select
// the rows of that processor level, as qvSetCpuType does, and libyuv its
// code paths of the same level (MaskCpuFlags, AVX-512 and GFNI off below
// AVX-512BW), and so does the module behind IColorConversion (its own copy
// of the library, set by hand). A level this processor lacks is refused.
#include "QVBenchmarkIsa.h"
#include "QVModuleCpuType.h"
#include "qv_color_conversion/qv_color_conversion.h"

#include "qv_color_conversion/qv_deep_to_bgr/qv_deep_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"
#include "qv_test_system/pixel_access.h"
#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qvcvi/IConvertImage.h"
#include "qvcvi/QVConvertImage.h"

#include <dlfcn.h>

#include <benchmark/benchmark.h>
#include <libyuv.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using qvts::GuardedImage;
using clock_type = std::chrono::steady_clock;

constexpr uint32_t kWidth = 1920, kHeight = 1080;

std::shared_ptr<GuardedImage> make_image(eColorFormat f)
{
    return std::make_shared<GuardedImage>(IMAGE_FORMAT{f, {kWidth, kHeight}, 0, 0, ITUR_BT601_5}, qvts::PlaneLayout{});
}

// Smooth limited-range content: luma and both chroma samples in gentle
// gradients, as a camera picture rather than noise; deeper containers hold
// the same levels scaled to their range.
std::shared_ptr<GuardedImage> smooth_source(eColorFormat f)
{
    auto image = make_image(f);
    const qvts::PixelAccess a(*image->image());
    const uint32_t scale = (a.max_value(qvts::Sample::Y) + 1) / 256;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            a.set(qvts::Sample::Y, x, y, scale * (16 + (x + 2 * y) * 219 / (kWidth + 2 * kHeight)));
            a.set(qvts::Sample::U, x, y, scale * (16 + x * 224 / kWidth));
            a.set(qvts::Sample::V, x, y, scale * (240 - y * 224 / kHeight));
        }
    return image;
}

// The same gradients as BGR or BGRA bytes (alpha a gradient too).
std::shared_ptr<GuardedImage> smooth_rgb_source(eColorFormat f)
{
    auto image = make_image(f);
    const size_t bytes = f == QV_FORMAT_BGR ? 3 : 4;
    for (uint32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image->plane(0).row(y);
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = row + bytes * x;
            p[0] = static_cast<uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<uint8_t>(y * 255 / kHeight);
            p[2] = static_cast<uint8_t>((x + 2 * y) * 255 / (kWidth + 2 * kHeight));
            if (bytes == 4)
                p[3] = static_cast<uint8_t>(x + y);
        }
    }
    return image;
}

std::shared_ptr<GuardedImage> smooth_any_source(eColorFormat f)
{
    return f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA ? smooth_rgb_source(f) : smooth_source(f);
}

// What each pair measured, for the closing table: per temperature (0 hot,
// 1 cold) our and the peer's Mpix/s.
struct Measured {
    std::string peer, goal[2];
    double ours[2] = {}, theirs[2] = {};
    bool have[2] = {};
    int delta = 0;
    // Byte agreement of the two outputs (the worst of the runs): PSNR in
    // dB (infinite when equal) and the share of bytes equal; none for
    // outputs whose bytes are not samples.
    bool agreement = false;
    double psnr = HUGE_VAL, equal = 1;
};
std::map<std::string, Measured>& results()
{
    static std::map<std::string, Measured> r;
    return r;
}
double g_roof[2] = {};

// Flushed before each side's timed run: its own buffers and the other
// side's destination too, whose dirty lines would otherwise be written back
// inside this side's run and charge it for the other's stores.
void flush(const GuardedImage& image)
{
    for (size_t p = 0; p < image.planes(); ++p) {
        if (!image.has_plane(p))
            continue;
        const auto& plane = image.plane(p);
        for (size_t y = 0; y < plane.height(); ++y)
            for (size_t x = 0; x < plane.width(); x += 64)
                _mm_clflush(plane.row(y) + x);
    }
    _mm_mfence();
}

const uint8_t* in(const GuardedImage& i, int p) { return i.plane(p).origin(); }
uint8_t* out(GuardedImage& i, int p) { return i.plane(p).origin(); }
int pitch(const GuardedImage& i, int p) { return static_cast<int>(i.plane(p).stride()); }

// One pair: the peer writes into its own destination; agree() compares the
// two outputs and gives the largest difference, or -1 when they cannot be
// compared.
struct Pair {
    std::string name;
    std::string peerName;
    eColorFormat source, destination;
    int statedMaxDelta; // 0: the peer is exact
    std::function<void(GuardedImage& peerDestination, const GuardedImage& source)> peer;
    std::function<int(const GuardedImage& ours, const GuardedImage& peers)> difference;
    const char* goalHot = "-";  // ours over the peer's the pair aims at
    const char* goalCold = "-";
    // The peer on top-down RGB rows (its natural layout); empty for pairs
    // without an RGB side, whose planes have one row order only.
    std::function<void(GuardedImage& peerDestination, const GuardedImage& source)> peerTopDown = {};
    // A peer that rounds its own way: the PSNR below which the outputs are
    // taken to disagree (0: statedMaxDelta alone decides), and what the
    // peer chose for itself on its first call, for the label.
    double minPsnr = 0;
    std::shared_ptr<const std::string> peerChoice = {};
};

// The public entry a run goes through, and the RGB side's row order.
enum class Entry { function, component };
struct Mode {
    Entry entry = Entry::function;
    bool topDown = false;
};

bool is_rgb(eColorFormat f)
{
    return f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA;
}

// The component format id of one of the pairs' formats; RGB in the given
// row order.
uint32_t format_id(eColorFormat f, bool topDown)
{
    switch (f) {
    case QV_FORMAT_UYVY: return 0;
    case QV_FORMAT_YUY2: return 5;
    case QV_FORMAT_BGR: return topDown ? 17 : 7;
    case QV_FORMAT_BGRA: return topDown ? 18 : 8;
    case QV_FORMAT_I420: return 11;
    case QV_FORMAT_Y422: return 30;
    case QV_FORMAT_NV12: return 24;
    default: return ~0u;
    }
}

// The colour conversion component of the built module, created once by
// class identifier; null when the module cannot be loaded.
qvcvi::IColorConversion* component()
{
    static qvcvi::IColorConversion* const conversion = [] () -> qvcvi::IColorConversion* {
        void* module = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
        if (module == nullptr)
            return nullptr;
        std::printf("IColorConversion: rows at processor type 0x%X (%s)\n", unsigned(qvGetCpuType()),
                    qvcvitest::FollowCpuType(QV_CONVERT_IMAGE_MODULE));
        auto* getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
        qv::IQVClassFactory* factory = nullptr;
        qvcvi::IColorConversion* c = nullptr;
        if (getClassObject == nullptr ||
            getClassObject(qvcvi::CLSID_ConvertImage, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)) !=
                S_OK)
            return nullptr;
        if (factory->CreateInstance(nullptr, qvcvi::IColorConversion::__uuid, reinterpret_cast<void**>(&c)) != S_OK)
            c = nullptr;
        factory->Release();
        return c;
    }();
    return conversion;
}

// The image as a top-down RGB picture is seen by the library: its first
// stored row is the top, so the library's bottom-up view starts at the last
// with a negative stride. Other formats are left as they are.
IMAGE seen_top_down(const IMAGE& image)
{
    IMAGE view = image;
    if (is_rgb(image.format.colorFormat) && image.format.dimension.height > 0) {
        view.pvPlane[0] = static_cast<uint8_t*>(image.pvPlane[0]) +
                          static_cast<ptrdiff_t>(image.format.dimension.height - 1) * image.planeStride[0];
        view.planeStride[0] = -image.planeStride[0];
    }
    return view;
}

// One call through the entry and order of the mode.
std::function<eQvStatus()> our_call(const Mode& mode, GuardedImage& destination, const GuardedImage& source)
{
    IMAGE* d = destination.image();
    const IMAGE* s = source.image();
    if (mode.entry == Entry::function) {
        if (!mode.topDown)
            return [d, s] { return qvConvertImage(d, s); };
        return [d, s] {
            const IMAGE dv = seen_top_down(*d), sv = seen_top_down(*s);
            return qvConvertImage(&dv, &sv);
        };
    }
    qvcvi::IColorConversion* c = component();
    if (c == nullptr)
        return [] { return QV_ERROR_FAILED; };
    const uint32_t dstId = format_id(d->format.colorFormat, mode.topDown);
    const uint32_t srcId = format_id(s->format.colorFormat, mode.topDown);
    return [c, d, s, dstId, srcId] {
        uint8_t* dstPlanes[4];
        const uint8_t* srcPlanes[4];
        int32_t dstPitches[4], srcPitches[4];
        for (int p = 0; p < 4; ++p) {
            dstPlanes[p] = static_cast<uint8_t*>(d->pvPlane[p]);
            dstPitches[p] = static_cast<int32_t>(d->planeStride[p]);
            srcPlanes[p] = static_cast<const uint8_t*>(s->pvPlane[p]);
            srcPitches[p] = static_cast<int32_t>(s->planeStride[p]);
        }
        return c->ConvertImage(dstPlanes, dstPitches, srcPlanes, srcPitches, kWidth, kHeight, dstId, srcId) == S_OK
                   ? QV_STATUS_OK
                   : QV_ERROR_FAILED;
    };
}

std::string mode_suffix(const Mode& mode, bool rgb)
{
    std::string s = mode.entry == Entry::component ? "/component" : "";
    if (rgb)
        s += mode.topDown ? "/top_down" : "/bottom_up";
    return s;
}

int exact_difference(const GuardedImage& a, const GuardedImage& b)
{
    return a.same_pixels(b) ? 0 : 256;
}

// libyuv repeats the upper chroma row where we average two: the rows that
// repeat a chroma row (the even ones and the last) must agree exactly.
int even_rows_difference(const GuardedImage& a, const GuardedImage& b)
{
    const auto& pa = a.plane(0);
    const auto& pb = b.plane(0);
    for (size_t y = 0; y < pa.height(); ++y)
        if ((y % 2 == 0 || y + 1 == pa.height()) && std::memcmp(pa.row(y), pb.row(y), pa.width()) != 0)
            return 256;
    return 0;
}

// Every present plane's bytes of two outputs of one format: the PSNR of
// the bytes as 8-bit samples and the share of them that are equal.
struct Agreement {
    double psnr = HUGE_VAL, equal = 1;
};
Agreement agreement(const GuardedImage& a, const GuardedImage& b)
{
    double squares = 0, bytes = 0, same = 0;
    for (size_t p = 0; p < a.planes(); ++p) {
        if (!a.has_plane(p))
            continue;
        const auto& x = a.plane(p);
        const auto& y = b.plane(p);
        for (size_t r = 0; r < x.height(); ++r)
            for (size_t c = 0; c < x.width(); ++c) {
                const int d = int(x.row(r)[c]) - int(y.row(r)[c]);
                squares += double(d) * d;
                same += d == 0;
            }
        bytes += double(x.width()) * x.height();
    }
    Agreement g;
    if (bytes > 0) {
        g.equal = same / bytes;
        g.psnr = squares == 0 ? HUGE_VAL : 10 * std::log10(255.0 * 255.0 * bytes / squares);
    }
    return g;
}

// V210 words pack 10-bit samples across byte boundaries: its bytes are no
// samples to compare.
bool bytes_are_samples(eColorFormat f) { return f != QV_FORMAT_V210; }

void run_pair(benchmark::State& state, const Pair& pair, bool cold, Mode mode = {})
{
    const auto source = smooth_any_source(pair.source);
    const auto ours = make_image(pair.destination);
    const auto theirs = make_image(pair.destination);

    const auto convert = our_call(mode, *ours, *source);
    if (convert() != QV_STATUS_OK) {
        state.SkipWithError(mode.entry == Entry::component ? "IColorConversion::ConvertImage refused the pair"
                                                           : "qvConvertImage refused the pair");
        return;
    }
    const auto& peer = mode.topDown ? pair.peerTopDown : pair.peer;
    peer(*theirs, *source);
    const std::string peerName =
        pair.peerChoice && !pair.peerChoice->empty() ? pair.peerName + " (" + *pair.peerChoice + ")" : pair.peerName;
    const int delta = pair.difference(*ours, *theirs);
    state.counters["max_delta"] = delta;
    const bool samples = bytes_are_samples(pair.destination);
    const Agreement agreed = samples ? agreement(*ours, *theirs) : Agreement{};
    if (samples) {
        state.counters["psnr_dB"] = std::min(agreed.psnr, 999.0);
        state.counters["bytes_equal"] = agreed.equal;
    }
    if (delta < 0 || delta > pair.statedMaxDelta || agreed.psnr < pair.minPsnr) {
        state.SkipWithError(("outputs disagree with " + peerName).c_str());
        return;
    }

    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        if (cold) {
            flush(*source);
            flush(*ours);
            flush(*theirs);
        }
        auto start = clock_type::now();
        convert();
        benchmark::ClobberMemory();
        const double o = std::chrono::duration<double>(clock_type::now() - start).count();
        if (cold) {
            flush(*source);
            flush(*theirs);
            flush(*ours);
        }
        start = clock_type::now();
        peer(*theirs, *source);
        benchmark::ClobberMemory();
        const double p = std::chrono::duration<double>(clock_type::now() - start).count();
        oursSeconds += o;
        peerSeconds += p;
        state.SetIterationTime(o);
    }
    const double pixels = double(kWidth) * kHeight * double(state.iterations());
    state.counters["ours_Mpix/s"] = pixels / oursSeconds / 1e6;
    state.counters["peer_Mpix/s"] = pixels / peerSeconds / 1e6;
    state.counters["ours/peer"] = peerSeconds / oursSeconds;
    state.SetLabel("beside " + peerName);
    Measured& m = results()[pair.name + mode_suffix(mode, is_rgb(pair.source) || is_rgb(pair.destination))];
    // A peer that chooses its own setup may choose differently hot and
    // cold: the table names every choice its agreement figures cover.
    if (m.peer.empty())
        m.peer = peerName;
    else if (m.peer.find(peerName) == std::string::npos)
        m.peer += "; " + peerName;
    if (samples) {
        m.agreement = true;
        m.psnr = std::min(m.psnr, agreed.psnr);
        m.equal = std::min(m.equal, agreed.equal);
    }
    m.goal[0] = pair.goalHot;
    m.goal[1] = pair.goalCold;
    m.delta = std::max(m.delta, delta);
    // The best round of each side.
    m.ours[cold] = std::max(m.ours[cold], pixels / oursSeconds / 1e6);
    m.theirs[cold] = std::max(m.theirs[cold], pixels / peerSeconds / 1e6);
    m.have[cold] = true;
}

// libswscale between two packed or planar layouts of one size.
std::function<void(GuardedImage&, const GuardedImage&)> swscale_repack(AVPixelFormat from, AVPixelFormat to)
{
    std::shared_ptr<SwsContext> context(sws_getContext(kWidth, kHeight, from, kWidth, kHeight, to,
                                                       SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                                                       nullptr),
                                        sws_freeContext);
    return [context](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {in(s, 0), nullptr, nullptr, nullptr};
        const int srcStride[4] = {pitch(s, 0), 0, 0, 0};
        uint8_t* dst[4] = {out(d, 0), nullptr, nullptr, nullptr};
        const int dstStride[4] = {pitch(d, 0), 0, 0, 0};
        sws_scale(context.get(), src, srcStride, 0, kHeight, dst, dstStride);
    };
}

// UYVY to V210 the way a libav user does it: libswscale into planar 10-bit
// 4:2:2, then libavcodec's V210 encoder; the packet's rows are copied into
// the peer's destination.
std::function<void(GuardedImage&, const GuardedImage&)> v210_chain()
{
    struct State {
        std::shared_ptr<SwsContext> sws;
        std::shared_ptr<AVCodecContext> codec;
        std::shared_ptr<AVFrame> frame;
        std::shared_ptr<AVPacket> packet;
    };
    auto st = std::make_shared<State>();
    st->sws.reset(sws_getContext(kWidth, kHeight, AV_PIX_FMT_UYVY422, kWidth, kHeight, AV_PIX_FMT_YUV422P10LE,
                                 SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
                  sws_freeContext);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_V210);
    st->codec.reset(avcodec_alloc_context3(encoder), [](AVCodecContext* c) { avcodec_free_context(&c); });
    st->codec->width = kWidth;
    st->codec->height = kHeight;
    st->codec->pix_fmt = AV_PIX_FMT_YUV422P10LE;
    st->codec->time_base = {1, 25};
    avcodec_open2(st->codec.get(), encoder, nullptr);
    st->frame.reset(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    st->frame->format = AV_PIX_FMT_YUV422P10LE;
    st->frame->width = kWidth;
    st->frame->height = kHeight;
    av_frame_get_buffer(st->frame.get(), 0);
    st->packet.reset(av_packet_alloc(), [](AVPacket* k) { av_packet_free(&k); });
    return [st](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {in(s, 0), nullptr, nullptr, nullptr};
        const int srcStride[4] = {pitch(s, 0), 0, 0, 0};
        sws_scale(st->sws.get(), src, srcStride, 0, kHeight, st->frame->data, st->frame->linesize);
        if (avcodec_send_frame(st->codec.get(), st->frame.get()) < 0 ||
            avcodec_receive_packet(st->codec.get(), st->packet.get()) < 0)
            return;
        const size_t rowBytes = st->packet->size / kHeight;
        for (uint32_t y = 0; y < kHeight; ++y)
            std::memcpy(d.plane(0).row(y), st->packet->data + y * rowBytes, std::min(rowBytes, d.plane(0).width()));
        av_packet_unref(st->packet.get());
    };
}

// V210 outputs sample by sample: libswscale widens 8 bits to 10 by its own
// rule, so the chain's samples may differ from ours in the low bits.
int v210_difference(const GuardedImage& a, const GuardedImage& b)
{
    const qvts::PixelAccess x(*a.image()), y(*b.image());
    int worst = 0;
    for (uint32_t r = 0; r < kHeight; ++r)
        for (uint32_t c = 0; c < kWidth; ++c)
            for (const qvts::Sample s : {qvts::Sample::Y, qvts::Sample::U, qvts::Sample::V})
                worst = std::max(worst, std::abs(int(x.get(s, c, r)) - int(y.get(s, c, r))));
    return worst;
}

// Bytes of two interleaved RGB images, the largest difference of one byte.
int byte_difference(const GuardedImage& a, const GuardedImage& b)
{
    const auto& x = a.plane(0);
    const auto& y = b.plane(0);
    int worst = 0;
    for (size_t r = 0; r < x.height(); ++r)
        for (size_t c = 0; c < x.width(); ++c)
            worst = std::max(worst, std::abs(int(x.row(r)[c]) - int(y.row(r)[c])));
    return worst;
}

// libyuv's ARGB is B, G, R, A in memory; a negative height turns its
// picture upside down, into our bottom-up order. BT.601 limited range, as
// our source's colour space.
std::function<void(GuardedImage&, const GuardedImage&)> libyuv_packed_to_argb(bool uyvy)
{
    return [uyvy](GuardedImage& d, const GuardedImage& s) {
        const int h = -static_cast<int>(kHeight);
        if (uyvy)
            libyuv::UYVYToARGB(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, h);
        else
            libyuv::YUY2ToARGB(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, h);
    };
}

// libswscale writes top-down: given the last row and a negative stride, its
// rows land where ours do.
std::function<void(GuardedImage&, const GuardedImage&)> swscale_to_bgr24(AVPixelFormat from)
{
    std::shared_ptr<SwsContext> context(sws_getContext(kWidth, kHeight, from, kWidth, kHeight, AV_PIX_FMT_BGR24,
                                                       SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                                       nullptr, nullptr),
                                        sws_freeContext);
    return [context](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {in(s, 0), nullptr, nullptr, nullptr};
        const int srcStride[4] = {pitch(s, 0), 0, 0, 0};
        uint8_t* dst[4] = {d.plane(0).row(kHeight - 1), nullptr, nullptr, nullptr};
        const int dstStride[4] = {-pitch(d, 0), 0, 0, 0};
        sws_scale(context.get(), src, srcStride, 0, kHeight, dst, dstStride);
    };
}

// Every plane's bytes, the largest difference of one byte.
int planes_difference(const GuardedImage& a, const GuardedImage& b)
{
    int worst = 0;
    for (size_t p = 0; p < a.planes(); ++p) {
        if (!a.has_plane(p))
            continue;
        const auto& x = a.plane(p);
        const auto& y = b.plane(p);
        for (size_t r = 0; r < x.height(); ++r)
            for (size_t c = 0; c < x.width(); ++c)
                worst = std::max(worst, std::abs(int(x.row(r)[c]) - int(y.row(r)[c])));
    }
    return worst;
}

// libswscale from our bottom-up BGR24: given the last row and a negative
// stride, it reads the picture top-down, as our YUV destinations hold it.
std::function<void(GuardedImage&, const GuardedImage&)> swscale_from_bgr24(AVPixelFormat to)
{
    std::shared_ptr<SwsContext> context(sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGR24, kWidth, kHeight, to,
                                                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
                                        sws_freeContext);
    return [context](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {s.plane(0).row(kHeight - 1), nullptr, nullptr, nullptr};
        const int srcStride[4] = {-pitch(s, 0), 0, 0, 0};
        uint8_t* dst[4] = {};
        int dstStride[4] = {};
        for (size_t p = 0; p < d.planes() && p < 3; ++p)
            if (d.has_plane(p)) {
                dst[p] = out(d, static_cast<int>(p));
                dstStride[p] = pitch(d, static_cast<int>(p));
            }
        sws_scale(context.get(), src, srcStride, 0, kHeight, dst, dstStride);
    };
}

// libswscale from packed 4:2:2 into a planar layout, point-sampled: a
// repacking, every plane of the destination.
std::function<void(GuardedImage&, const GuardedImage&)> swscale_packed_to_planar(AVPixelFormat from, AVPixelFormat to)
{
    std::shared_ptr<SwsContext> context(sws_getContext(kWidth, kHeight, from, kWidth, kHeight, to,
                                                       SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                                                       nullptr),
                                        sws_freeContext);
    return [context](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {in(s, 0), nullptr, nullptr, nullptr};
        const int srcStride[4] = {pitch(s, 0), 0, 0, 0};
        uint8_t* dst[4] = {};
        int dstStride[4] = {};
        for (size_t p = 0; p < d.planes() && p < 3; ++p)
            if (d.has_plane(p)) {
                dst[p] = out(d, static_cast<int>(p));
                dstStride[p] = pitch(d, static_cast<int>(p));
            }
        sws_scale(context.get(), src, srcStride, 0, kHeight, dst, dstStride);
    };
}

// The same from planar or semi-planar sources: every plane of the source;
// topDown writes the peer's natural layout instead.
std::function<void(GuardedImage&, const GuardedImage&)> swscale_planar_to_bgr24(AVPixelFormat from,
                                                                                bool topDown = false)
{
    std::shared_ptr<SwsContext> context(sws_getContext(kWidth, kHeight, from, kWidth, kHeight, AV_PIX_FMT_BGR24,
                                                       SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                                       nullptr, nullptr),
                                        sws_freeContext);
    return [context, topDown](GuardedImage& d, const GuardedImage& s) {
        const uint8_t* src[4] = {};
        int srcStride[4] = {};
        for (size_t p = 0; p < s.planes() && p < 3; ++p)
            if (s.has_plane(p)) {
                src[p] = in(s, static_cast<int>(p));
                srcStride[p] = pitch(s, static_cast<int>(p));
            }
        uint8_t* dst[4] = {topDown ? out(d, 0) : d.plane(0).row(kHeight - 1), nullptr, nullptr, nullptr};
        const int dstStride[4] = {topDown ? pitch(d, 0) : -pitch(d, 0), 0, 0, 0};
        sws_scale(context.get(), src, srcStride, 0, kHeight, dst, dstStride);
    };
}

// libswscale set up as a caller after speed would: no accurate rounding,
// no full chroma interpolation, and of the usual filters the one that runs
// this conversion fastest here, chosen on the first call (best of three
// calls each, on the frame at hand). Both row orders of a pair share one
// choice; an RGB side is given bottom-up as ours unless topDown.
struct SwsFastest {
    std::vector<std::pair<std::string, std::shared_ptr<SwsContext>>> candidates;
    SwsContext* chosen = nullptr;
    std::shared_ptr<std::string> name = std::make_shared<std::string>();
};

std::shared_ptr<SwsFastest> swscale_fastest(AVPixelFormat from, AVPixelFormat to)
{
    auto f = std::make_shared<SwsFastest>();
    for (const auto& [flag, name] : {std::pair{SWS_FAST_BILINEAR, "fast bilinear"}, std::pair{SWS_BILINEAR, "bilinear"},
                                     std::pair{SWS_BICUBIC, "bicubic"}, std::pair{SWS_POINT, "point"}}) {
        SwsContext* c = sws_getContext(kWidth, kHeight, from, kWidth, kHeight, to, flag, nullptr, nullptr, nullptr);
        if (c != nullptr)
            f->candidates.emplace_back(name, std::shared_ptr<SwsContext>(c, sws_freeContext));
    }
    return f;
}

std::function<void(GuardedImage&, const GuardedImage&)> swscale_fast(const std::shared_ptr<SwsFastest>& f, bool topDown)
{
    return [f, topDown](GuardedImage& d, const GuardedImage& s) {
        // RGB rows bottom-up: the last row first, upwards.
        const auto planes = [topDown](const GuardedImage& image, uint8_t*(&data)[4], int(&stride)[4]) {
            for (size_t p = 0; p < 4; ++p) {
                data[p] = nullptr;
                stride[p] = 0;
            }
            if (is_rgb(image.image()->format.colorFormat) && !topDown) {
                data[0] = image.plane(0).row(kHeight - 1);
                stride[0] = -pitch(image, 0);
                return;
            }
            for (size_t p = 0; p < image.planes() && p < 4; ++p)
                if (image.has_plane(p)) {
                    data[p] = image.plane(p).origin();
                    stride[p] = pitch(image, static_cast<int>(p));
                }
        };
        uint8_t* src[4];
        uint8_t* dst[4];
        int srcStride[4], dstStride[4];
        planes(s, src, srcStride);
        planes(d, dst, dstStride);
        const auto run = [&](SwsContext* c) { sws_scale(c, src, srcStride, 0, kHeight, dst, dstStride); };
        if (f->chosen == nullptr && !f->candidates.empty()) {
            double best = HUGE_VAL;
            for (const auto& [name, context] : f->candidates)
                for (int i = 0; i < 3; ++i) {
                    const auto start = clock_type::now();
                    run(context.get());
                    const double t = std::chrono::duration<double>(clock_type::now() - start).count();
                    if (t < best) {
                        best = t;
                        f->chosen = context.get();
                        *f->name = name;
                    }
                }
        }
        if (f->chosen != nullptr)
            run(f->chosen);
    };
}

// A pair beside libswscale's fastest setup: it rounds and interpolates
// chroma its own way, so agreement is the PSNR and share of equal bytes
// the table gives, held to 30 dB (a layout or row-order mistake falls far
// below), not a largest difference.
Pair swscale_fast_pair(std::string name, std::string what, eColorFormat from, eColorFormat to, AVPixelFormat avFrom,
                       AVPixelFormat avTo)
{
    const auto f = swscale_fastest(avFrom, avTo);
    Pair p{std::move(name), "libswscale " + std::move(what), from, to, 255, swscale_fast(f, false), planes_difference};
    if (is_rgb(from) || is_rgb(to))
        p.peerTopDown = swscale_fast(f, true);
    p.minPsnr = 30;
    p.peerChoice = f->name;
    return p;
}

std::vector<Pair> pairs()
{
    std::vector<Pair> out_;
    out_.push_back({"UYVY_to_I420", "libyuv UYVYToI420", QV_FORMAT_UYVY, QV_FORMAT_I420, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::UYVYToI420(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           out(d, 2), pitch(d, 2), kWidth, kHeight);
                    },
                    exact_difference, "-", "1.0"});
    out_.push_back({"UYVY_to_NV12", "libyuv UYVYToNV12", QV_FORMAT_UYVY, QV_FORMAT_NV12, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::UYVYToNV12(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           kWidth, kHeight);
                    },
                    exact_difference, "-", "1.0"});
    out_.push_back({"YUY2_to_NV12", "libyuv YUY2ToNV12", QV_FORMAT_YUY2, QV_FORMAT_NV12, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::YUY2ToNV12(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"UYVY_to_Y422", "libyuv UYVYToI422", QV_FORMAT_UYVY, QV_FORMAT_Y422, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::UYVYToI422(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           out(d, 2), pitch(d, 2), kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"UYVY_to_Y422_vs_libswscale", "libswscale uyvy422 to yuv422p", QV_FORMAT_UYVY, QV_FORMAT_Y422, 0,
                    swscale_packed_to_planar(AV_PIX_FMT_UYVY422, AV_PIX_FMT_YUV422P), exact_difference});
    out_.push_back({"UYVY_to_Y400", "libyuv UYVYToY", QV_FORMAT_UYVY, QV_FORMAT_Y400, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::UYVYToY(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"UYVY_to_YUY2", "libswscale uyvy422 to yuyv422", QV_FORMAT_UYVY, QV_FORMAT_YUY2, 0,
                    swscale_repack(AV_PIX_FMT_UYVY422, AV_PIX_FMT_YUYV422), exact_difference});
    out_.push_back({"YUY2_to_UYVY", "libswscale yuyv422 to uyvy422", QV_FORMAT_YUY2, QV_FORMAT_UYVY, 0,
                    swscale_repack(AV_PIX_FMT_YUYV422, AV_PIX_FMT_UYVY422), exact_difference});
    // 1920 pixels are 320 whole blocks: the encoder's rows are ours in size.
    out_.push_back({"UYVY_to_V210", "libswscale yuv422p10le + libavcodec v210", QV_FORMAT_UYVY, QV_FORMAT_V210, 3,
                    v210_chain(), v210_difference, "4", "4"});
    // The 8-bit planar and semi-planar sources.
    out_.push_back({"I420_to_UYVY", "libyuv I420ToUYVY (point-sampled chroma)", QV_FORMAT_I420, QV_FORMAT_UYVY, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::I420ToUYVY(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2),
                                           out(d, 0), pitch(d, 0), kWidth, kHeight);
                    },
                    even_rows_difference});
    out_.push_back({"NV12_to_I420", "libyuv NV12ToI420", QV_FORMAT_NV12, QV_FORMAT_I420, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::NV12ToI420(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), out(d, 0), pitch(d, 0),
                                           out(d, 1), pitch(d, 1), out(d, 2), pitch(d, 2), kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"I420_to_NV12", "libyuv I420ToNV12", QV_FORMAT_I420, QV_FORMAT_NV12, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::I420ToNV12(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2),
                                           out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1), kWidth, kHeight);
                    },
                    exact_difference});
    // Fixed point of another design: within 4 of ours.
    out_.push_back({"UYVY_to_BGRA", "libyuv UYVYToARGB", QV_FORMAT_UYVY, QV_FORMAT_BGRA, 4,
                    libyuv_packed_to_argb(true), byte_difference, "1.3", "1.0"});
    out_.push_back({"YUY2_to_BGRA", "libyuv YUY2ToARGB", QV_FORMAT_YUY2, QV_FORMAT_BGRA, 4,
                    libyuv_packed_to_argb(false), byte_difference, "1.3", "1.0"});
    out_.push_back({"UYVY_to_BGR", "libswscale uyvy422 to bgr24", QV_FORMAT_UYVY, QV_FORMAT_BGR, 4,
                    swscale_to_bgr24(AV_PIX_FMT_UYVY422), byte_difference});
    // The BGR and BGRA sources. A negative height makes libyuv read our
    // bottom-up rows top-down, as our YUV destinations hold them; libyuv's
    // fixed point differs from ours by a few steps.
    const int flipped = -static_cast<int>(kHeight);
    out_.push_back({"BGRA_to_UYVY", "libyuv ARGBToUYVY", QV_FORMAT_BGRA, QV_FORMAT_UYVY, 3,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::ARGBToUYVY(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, flipped);
                    },
                    planes_difference, "1.5", "1.5"});
    out_.push_back({"BGRA_to_YUY2", "libyuv ARGBToYUY2", QV_FORMAT_BGRA, QV_FORMAT_YUY2, 3,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::ARGBToYUY2(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, flipped);
                    },
                    planes_difference});
    out_.push_back({"BGRA_to_I420", "libyuv ARGBToI420", QV_FORMAT_BGRA, QV_FORMAT_I420, 3,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::ARGBToI420(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           out(d, 2), pitch(d, 2), kWidth, flipped);
                    },
                    planes_difference});
    out_.push_back({"BGRA_to_NV12", "libyuv ARGBToNV12", QV_FORMAT_BGRA, QV_FORMAT_NV12, 3,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::ARGBToNV12(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                           kWidth, flipped);
                    },
                    planes_difference});
    out_.push_back({"BGR_to_UYVY", "libswscale bgr24 to uyvy422", QV_FORMAT_BGR, QV_FORMAT_UYVY, 3,
                    swscale_from_bgr24(AV_PIX_FMT_UYVY422), planes_difference});
    out_.push_back({"BGR_to_I420", "libyuv RGB24ToI420", QV_FORMAT_BGR, QV_FORMAT_I420, 3,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::RGB24ToI420(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1),
                                            out(d, 2), pitch(d, 2), kWidth, flipped);
                    },
                    planes_difference});
    out_.push_back({"BGR_to_I420_vs_libswscale", "libswscale bgr24 to yuv420p", QV_FORMAT_BGR, QV_FORMAT_I420, 3,
                    swscale_from_bgr24(AV_PIX_FMT_YUV420P), planes_difference});
    // Repacking keeps the row order: exact.
    out_.push_back({"BGR_to_BGRA", "libyuv RGB24ToARGB", QV_FORMAT_BGR, QV_FORMAT_BGRA, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::RGB24ToARGB(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"BGRA_to_BGR", "libyuv ARGBToRGB24", QV_FORMAT_BGRA, QV_FORMAT_BGR, 0,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::ARGBToRGB24(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, kHeight);
                    },
                    exact_difference});
    out_.push_back({"I420_to_BGRA", "libyuv I420ToARGB", QV_FORMAT_I420, QV_FORMAT_BGRA, 4,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::I420ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2),
                                           out(d, 0), pitch(d, 0), kWidth, flipped);
                    },
                    byte_difference, "1.3", "1.0"});
    // I420 into 3-byte BGR: libswscale interpolates chroma as we do, libyuv
    // repeats its rows (libyuv's RGB24 is B, G, R in memory).
    out_.push_back({"I420_to_BGR", "libswscale yuv420p to bgr24", QV_FORMAT_I420, QV_FORMAT_BGR, 4,
                    swscale_planar_to_bgr24(AV_PIX_FMT_YUV420P), byte_difference});
    out_.push_back({"I420_to_BGR_vs_libyuv", "libyuv I420ToRGB24", QV_FORMAT_I420, QV_FORMAT_BGR, 4,
                    [flipped](GuardedImage& d, const GuardedImage& s) {
                        libyuv::I420ToRGB24(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2),
                                            out(d, 0), pitch(d, 0), kWidth, flipped);
                    },
                    byte_difference});
    // The 10-bit and 16-bit sources, and NV12 into BGRA beside them; libyuv
    // repeats chroma where we interpolate, within 4 on smooth content.
    out_.push_back({"NV12_to_BGRA", "libyuv NV12ToARGB", QV_FORMAT_NV12, QV_FORMAT_BGRA, 4,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::NV12ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), out(d, 0), pitch(d, 0),
                                           kWidth, -static_cast<int>(kHeight));
                    },
                    byte_difference});
    const auto words = [](const GuardedImage& s, int p) { return reinterpret_cast<const uint16_t*>(in(s, p)); };
    out_.push_back({"P210_to_BGRA", "libyuv P210ToARGBMatrix", QV_FORMAT_P210, QV_FORMAT_BGRA, 4,
                    [words](GuardedImage& d, const GuardedImage& s) {
                        libyuv::P210ToARGBMatrix(words(s, 0), pitch(s, 0) / 2, words(s, 1), pitch(s, 1) / 2, out(d, 0),
                                                 pitch(d, 0), &libyuv::kYuvI601Constants, kWidth,
                                                 -static_cast<int>(kHeight));
                    },
                    byte_difference});
    out_.push_back({"P010_to_BGRA", "libyuv P010ToARGBMatrix", QV_FORMAT_P010, QV_FORMAT_BGRA, 4,
                    [words](GuardedImage& d, const GuardedImage& s) {
                        libyuv::P010ToARGBMatrix(words(s, 0), pitch(s, 0) / 2, words(s, 1), pitch(s, 1) / 2, out(d, 0),
                                                 pitch(d, 0), &libyuv::kYuvI601Constants, kWidth,
                                                 -static_cast<int>(kHeight));
                    },
                    byte_difference});
    out_.push_back({"P010_to_NV12", "libyuv Convert16To8Plane on both planes", QV_FORMAT_P010, QV_FORMAT_NV12, 0,
                    [words](GuardedImage& d, const GuardedImage& s) {
                        libyuv::Convert16To8Plane(words(s, 0), pitch(s, 0) / 2, out(d, 0), pitch(d, 0), 256, kWidth,
                                                  kHeight);
                        libyuv::Convert16To8Plane(words(s, 1), pitch(s, 1) / 2, out(d, 1), pitch(d, 1), 256, kWidth,
                                                  kHeight / 2);
                    },
                    exact_difference});
    out_.push_back({"Y422_to_BGRA", "libyuv I422ToARGB", QV_FORMAT_Y422, QV_FORMAT_BGRA, 4,
                    [](GuardedImage& d, const GuardedImage& s) {
                        libyuv::I422ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2),
                                           out(d, 0), pitch(d, 0), kWidth, -static_cast<int>(kHeight));
                    },
                    byte_difference});
    out_.push_back({"Y422_to_BGR", "libswscale yuv422p to bgr24", QV_FORMAT_Y422, QV_FORMAT_BGR, 4,
                    [sws = swscale_planar_to_bgr24(AV_PIX_FMT_YUV422P)](GuardedImage& d, const GuardedImage& s) {
                        sws(d, s);
                    },
                    byte_difference});
    out_.push_back({"P210_to_BGR", "libswscale p210le to bgr24", QV_FORMAT_P210, QV_FORMAT_BGR, 4,
                    [sws = swscale_planar_to_bgr24(AV_PIX_FMT_P210LE)](GuardedImage& d, const GuardedImage& s) {
                        sws(d, s);
                    },
                    byte_difference});
    out_.push_back({"P010_to_BGR", "libswscale p010le to bgr24", QV_FORMAT_P010, QV_FORMAT_BGR, 4,
                    [sws = swscale_planar_to_bgr24(AV_PIX_FMT_P010LE)](GuardedImage& d, const GuardedImage& s) {
                        sws(d, s);
                    },
                    byte_difference});
    // The pairs into BGRA and into 4:2:0 again, beside libswscale on its
    // fastest setup.
    out_.push_back(swscale_fast_pair("UYVY_to_BGRA_vs_libswscale", "uyvy422 to bgra", QV_FORMAT_UYVY, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_UYVY422, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("YUY2_to_BGRA_vs_libswscale", "yuyv422 to bgra", QV_FORMAT_YUY2, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_YUYV422, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("Y422_to_BGRA_vs_libswscale", "yuv422p to bgra", QV_FORMAT_Y422, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_YUV422P, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("I420_to_BGRA_vs_libswscale", "yuv420p to bgra", QV_FORMAT_I420, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("NV12_to_BGRA_vs_libswscale", "nv12 to bgra", QV_FORMAT_NV12, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_NV12, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("BGR_to_BGRA_vs_libswscale", "bgr24 to bgra", QV_FORMAT_BGR, QV_FORMAT_BGRA,
                                     AV_PIX_FMT_BGR24, AV_PIX_FMT_BGRA));
    out_.push_back(swscale_fast_pair("UYVY_to_I420_vs_libswscale", "uyvy422 to yuv420p", QV_FORMAT_UYVY, QV_FORMAT_I420,
                                     AV_PIX_FMT_UYVY422, AV_PIX_FMT_YUV420P));
    out_.push_back(swscale_fast_pair("UYVY_to_NV12_vs_libswscale", "uyvy422 to nv12", QV_FORMAT_UYVY, QV_FORMAT_NV12,
                                     AV_PIX_FMT_UYVY422, AV_PIX_FMT_NV12));
    out_.push_back(swscale_fast_pair("YUY2_to_NV12_vs_libswscale", "yuyv422 to nv12", QV_FORMAT_YUY2, QV_FORMAT_NV12,
                                     AV_PIX_FMT_YUYV422, AV_PIX_FMT_NV12));
    // The peers' own layouts for the top-down runs, and the goals of the
    // pairs held to them: 1.2 hot, 1.0 cold, in both orders.
    const auto yuy = [](bool uyvy) {
        return [uyvy](GuardedImage& d, const GuardedImage& s) {
            (uyvy ? libyuv::UYVYToARGB : libyuv::YUY2ToARGB)(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth,
                                                              kHeight);
        };
    };
    const std::map<std::string, std::function<void(GuardedImage&, const GuardedImage&)>> natural = {
        {"UYVY_to_BGRA", yuy(true)},
        {"YUY2_to_BGRA", yuy(false)},
        {"I420_to_BGRA",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::I420ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2), out(d, 0),
                                pitch(d, 0), kWidth, kHeight);
         }},
        {"I420_to_BGR", swscale_planar_to_bgr24(AV_PIX_FMT_YUV420P, true)},
        {"I420_to_BGR_vs_libyuv",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::I420ToRGB24(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2), out(d, 0),
                                 pitch(d, 0), kWidth, kHeight);
         }},
        {"NV12_to_BGRA",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::NV12ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), out(d, 0), pitch(d, 0), kWidth,
                                kHeight);
         }},
        {"Y422_to_BGRA",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::I422ToARGB(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2), out(d, 0),
                                pitch(d, 0), kWidth, kHeight);
         }},
        {"BGRA_to_UYVY",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::ARGBToUYVY(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, kHeight);
         }},
        {"BGRA_to_YUY2",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::ARGBToYUY2(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), kWidth, kHeight);
         }},
        {"BGRA_to_I420",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::ARGBToI420(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1), out(d, 2),
                                pitch(d, 2), kWidth, kHeight);
         }},
        {"BGRA_to_NV12",
         [](GuardedImage& d, const GuardedImage& s) {
             libyuv::ARGBToNV12(in(s, 0), pitch(s, 0), out(d, 0), pitch(d, 0), out(d, 1), pitch(d, 1), kWidth,
                                kHeight);
         }},
    };
    const char* const held[] = {"UYVY_to_BGRA", "YUY2_to_BGRA", "I420_to_BGRA", "NV12_to_BGRA", "Y422_to_BGRA",
                                "BGRA_to_UYVY", "BGRA_to_YUY2", "BGRA_to_I420", "UYVY_to_I420", "UYVY_to_NV12",
                                "I420_to_UYVY", "BGR_to_BGRA",  "BGRA_to_BGR"};
    for (Pair& p : out_) {
        if (const auto it = natural.find(p.name); it != natural.end())
            p.peerTopDown = it->second;
        else if (!p.peerTopDown && is_rgb(p.source) && is_rgb(p.destination))
            p.peerTopDown = p.peer; // one row order on both sides
        for (const char* h : held)
            if (p.name == h) {
                p.goalHot = "1.2";
                p.goalCold = "1.0";
            }
    }
    return out_;
}

void memory_roof(benchmark::State& state, bool cold)
{
    const size_t bytes = size_t{kWidth} * kHeight * 2;
    std::unique_ptr<uint8_t[]> a(new uint8_t[bytes]), b(new uint8_t[bytes]);
    std::memset(a.get(), 1, bytes);
    std::memset(b.get(), 2, bytes);
    double seconds = 0;
    for (auto _ : state) {
        if (cold) {
            for (size_t i = 0; i < bytes; i += 64) {
                _mm_clflush(a.get() + i);
                _mm_clflush(b.get() + i);
            }
            _mm_mfence();
        }
        const auto start = clock_type::now();
        std::memcpy(b.get(), a.get(), bytes);
        benchmark::ClobberMemory();
        const double t = std::chrono::duration<double>(clock_type::now() - start).count();
        seconds += t;
        state.SetIterationTime(t);
    }
    if (seconds > 0)
        g_roof[cold] = std::max(g_roof[cold], double(kWidth) * kHeight * double(state.iterations()) / seconds / 1e6);
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.SetItemsProcessed(int64_t(kWidth) * kHeight * state.iterations());
    state.SetLabel("memcpy of one UYVY frame");
}

// 10-bit S420 into I420 beside libyuv's I010ToI420, which truncates where
// we round: the two agree within 1.
void s420_to_i420(benchmark::State& state, bool cold)
{
    auto source = std::make_shared<GuardedImage>(IMAGE_FORMAT{QV_FORMAT_S420, {kWidth, kHeight}, 2, 2, ITUR_BT601_5},
                                                 qvts::PlaneLayout{});
    const qvts::PixelAccess a(*source->image());
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            a.set(qvts::Sample::Y, x, y, 64 + (x + 2 * y) * 876 / (kWidth + 2 * kHeight));
            a.set(qvts::Sample::U, x, y, 64 + x * 896 / kWidth);
            a.set(qvts::Sample::V, x, y, 960 - y * 896 / kHeight);
        }
    const auto ours = make_image(QV_FORMAT_I420), theirs = make_image(QV_FORMAT_I420);
    const auto peer = [&] {
        const auto* s = source.get();
        libyuv::I010ToI420(reinterpret_cast<const uint16_t*>(in(*s, 0)), pitch(*s, 0) / 2,
                           reinterpret_cast<const uint16_t*>(in(*s, 1)), pitch(*s, 1) / 2,
                           reinterpret_cast<const uint16_t*>(in(*s, 2)), pitch(*s, 2) / 2, out(*theirs, 0),
                           pitch(*theirs, 0), out(*theirs, 1), pitch(*theirs, 1), out(*theirs, 2), pitch(*theirs, 2),
                           kWidth, kHeight);
    };
    const auto convert = [&] { qvConvertImage(ours->image(), source->image()); };
    convert();
    peer();
    int delta = 0;
    for (size_t p = 0; p < 3; ++p)
        for (size_t y = 0; y < ours->plane(p).height(); ++y)
            for (size_t x = 0; x < ours->plane(p).width(); ++x)
                delta = std::max(delta, std::abs(int(ours->plane(p).row(y)[x]) - int(theirs->plane(p).row(y)[x])));
    state.counters["max_delta"] = delta;
    if (delta > 1) {
        state.SkipWithError("outputs disagree with libyuv I010ToI420");
        return;
    }
    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        if (cold) {
            flush(*source);
            flush(*ours);
            flush(*theirs);
        }
        auto start = clock_type::now();
        convert();
        benchmark::ClobberMemory();
        const double o = std::chrono::duration<double>(clock_type::now() - start).count();
        if (cold) {
            flush(*source);
            flush(*theirs);
            flush(*ours);
        }
        start = clock_type::now();
        peer();
        benchmark::ClobberMemory();
        peerSeconds += std::chrono::duration<double>(clock_type::now() - start).count();
        oursSeconds += o;
        state.SetIterationTime(o);
    }
    const double pixels = double(kWidth) * kHeight * double(state.iterations());
    state.counters["ours_Mpix/s"] = pixels / oursSeconds / 1e6;
    state.counters["peer_Mpix/s"] = pixels / peerSeconds / 1e6;
    state.counters["ours/peer"] = peerSeconds / oursSeconds;
    state.SetLabel("beside libyuv I010ToI420");
    Measured& m = results()["S420_10bit_to_I420"];
    m.peer = "libyuv I010ToI420";
    m.goal[0] = m.goal[1] = "-";
    m.ours[cold] = pixels / oursSeconds / 1e6;
    m.theirs[cold] = pixels / peerSeconds / 1e6;
    m.have[cold] = true;
}

// The image converter resizing and converting at once, I420 1920x1080 into
// UYVY 1280x720, beside libyuv's box-filtered I420Scale followed by
// I420ToUYVY. The scalers round differently, so agreement is the largest
// and the mean byte difference (counters), not an equality; the converter's
// pool is filled by the first call, so every timed call allocates nothing.
void converter_i420_to_uyvy(benchmark::State& state, bool cold)
{
    constexpr uint32_t kOutWidth = 1280, kOutHeight = 720;
    const auto source = smooth_source(QV_FORMAT_I420);
    const IMAGE_FORMAT outFormat{QV_FORMAT_UYVY, {kOutWidth, kOutHeight}, 0, 0, ITUR_BT601_5};
    GuardedImage ours(outFormat, qvts::PlaneLayout{}), theirs(outFormat, qvts::PlaneLayout{});
    GuardedImage scaled(IMAGE_FORMAT{QV_FORMAT_I420, {kOutWidth, kOutHeight}, 0, 0, ITUR_BT601_5},
                        qvts::PlaneLayout{});

    const std::shared_ptr<QuovantSoftware::IImageConverter> converter =
        QuovantSoftware::QueryInterface<QuovantSoftware::IImageConverter>(
            QuovantSoftware::TakeOwnership(qvCreateImageConverter()));
    if (!converter || converter->Initialize(&qvConvertImage) != QV_STATUS_OK) {
        state.SkipWithError("no image converter");
        return;
    }
    const auto convert = [&] { return converter->ConvertImage(*ours.image(), *source->image()); };
    const auto peer = [&] {
        const GuardedImage& s = *source;
        libyuv::I420Scale(in(s, 0), pitch(s, 0), in(s, 1), pitch(s, 1), in(s, 2), pitch(s, 2), kWidth, kHeight,
                          out(scaled, 0), pitch(scaled, 0), out(scaled, 1), pitch(scaled, 1), out(scaled, 2),
                          pitch(scaled, 2), kOutWidth, kOutHeight, libyuv::kFilterBox);
        libyuv::I420ToUYVY(in(scaled, 0), pitch(scaled, 0), in(scaled, 1), pitch(scaled, 1), in(scaled, 2),
                           pitch(scaled, 2), out(theirs, 0), pitch(theirs, 0), kOutWidth, kOutHeight);
    };
    if (convert() != QV_STATUS_OK) {
        state.SkipWithError("the converter refused the pair");
        return;
    }
    peer();
    int delta = 0;
    double total = 0;
    for (size_t y = 0; y < kOutHeight; ++y)
        for (size_t x = 0; x < 2 * kOutWidth; ++x) {
            const int d = std::abs(int(ours.plane(0).row(y)[x]) - int(theirs.plane(0).row(y)[x]));
            delta = std::max(delta, d);
            total += d;
        }
    state.counters["max_delta"] = delta;
    state.counters["mean_delta"] = total / (2.0 * kOutWidth * kOutHeight);
    // Both average whole areas of smooth content: within 2 of each other.
    if (delta > 2) {
        state.SkipWithError("outputs disagree with libyuv I420Scale + I420ToUYVY");
        return;
    }

    double oursSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        if (cold) {
            flush(*source);
            flush(ours);
            flush(scaled);
            flush(theirs);
        }
        auto start = clock_type::now();
        convert();
        benchmark::ClobberMemory();
        const double o = std::chrono::duration<double>(clock_type::now() - start).count();
        if (cold) {
            flush(*source);
            flush(scaled);
            flush(theirs);
            flush(ours);
        }
        start = clock_type::now();
        peer();
        benchmark::ClobberMemory();
        peerSeconds += std::chrono::duration<double>(clock_type::now() - start).count();
        oursSeconds += o;
        state.SetIterationTime(o);
    }
    const double pixels = double(kWidth) * kHeight * double(state.iterations());
    state.counters["ours_Mpix/s"] = pixels / oursSeconds / 1e6;
    state.counters["peer_Mpix/s"] = pixels / peerSeconds / 1e6;
    state.counters["ours/peer"] = peerSeconds / oursSeconds;
    state.SetLabel("source Mpix/s, beside libyuv I420Scale (box) + I420ToUYVY");
}

// QV10 into V210 beside the memory roof (no peer reads QV10): a memcpy of
// the V210 frame's bytes. Our output is first read back sample by sample
// against the source.
void qv10_to_v210(benchmark::State& state, bool cold)
{
    const auto source = smooth_source(QV_FORMAT_QV10);
    const auto ours = make_image(QV_FORMAT_V210), roof = make_image(QV_FORMAT_V210);
    if (qvConvertImage(ours->image(), source->image()) != QV_STATUS_OK) {
        state.SkipWithError("qvConvertImage refused the pair");
        return;
    }
    const qvts::PixelAccess a(*source->image()), b(*ours->image());
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            for (const qvts::Sample c : {qvts::Sample::Y, qvts::Sample::U, qvts::Sample::V})
                if (a.get(c, x, y) != b.get(c, x, y)) {
                    state.SkipWithError("V210 does not hold the QV10 samples");
                    return;
                }
    state.counters["max_delta"] = 0;
    const size_t rowBytes = ours->plane(0).width();
    double oursSeconds = 0, roofSeconds = 0;
    for (auto _ : state) {
        if (cold) {
            flush(*source);
            flush(*ours);
            flush(*roof);
        }
        auto start = clock_type::now();
        qvConvertImage(ours->image(), source->image());
        benchmark::ClobberMemory();
        const double o = std::chrono::duration<double>(clock_type::now() - start).count();
        if (cold) {
            flush(*ours);
            flush(*roof);
        }
        start = clock_type::now();
        for (uint32_t y = 0; y < kHeight; ++y)
            std::memcpy(roof->plane(0).row(y), ours->plane(0).row(y), rowBytes);
        benchmark::ClobberMemory();
        roofSeconds += std::chrono::duration<double>(clock_type::now() - start).count();
        oursSeconds += o;
        state.SetIterationTime(o);
    }
    const double pixels = double(kWidth) * kHeight * double(state.iterations());
    state.counters["ours_Mpix/s"] = pixels / oursSeconds / 1e6;
    state.counters["peer_Mpix/s"] = pixels / roofSeconds / 1e6;
    state.counters["ours/peer"] = roofSeconds / oursSeconds;
    state.SetLabel("beside memcpy of the V210 frame");
}

// Each row of a registered family on the pairs' frames, hot; rows the
// processor lacks are named and skipped.
template <class... Alpha>
void register_family_rows(const char* group, const qvts::RegisteredFamily& family, eColorFormat source,
                          eColorFormat destination, Alpha... alpha)
{
    using row_t = void (*)(const IMAGE*, const IMAGE*, Alpha...);
    const uint32_t cpu = qvGetCpuType();
    for (const qvts::RegisteredRow& r : family.rows) {
        const std::string name = std::string(group) + "/" + std::string(r.name) + "/1920x1080/hot";
        const row_t f = qvts::row_function<row_t>(r);
        const bool runnable = (r.requiredCpu & ~cpu) == 0;
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
            if (!runnable) {
                state.SkipWithError("the processor lacks this row's instructions");
                return;
            }
            const auto s = smooth_source(source);
            const auto d = make_image(destination);
            for (auto _ : state) {
                f(d->image(), s->image(), alpha...);
                benchmark::ClobberMemory();
            }
            state.counters["Mpix/s"] =
                benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
        })->Unit(benchmark::kMillisecond);
    }
}

// The sides a family's name gives, qv_convert_<source>_to_<destination>_...:
// a BGRA destination takes the alpha value as a third argument, BGRX none.
struct NamedPair {
    eColorFormat source, destination;
    bool alpha;
};
std::optional<NamedPair> pair_named(std::string_view family)
{
    static constexpr std::pair<std::string_view, eColorFormat> kSides[] = {
        {"uyvy", QV_FORMAT_UYVY}, {"yuy2", QV_FORMAT_YUY2}, {"yvyu", QV_FORMAT_YVYU}, {"y422", QV_FORMAT_Y422},
        {"nv12", QV_FORMAT_NV12}, {"i420", QV_FORMAT_I420}, {"dv12", QV_FORMAT_DV12}, {"p010", QV_FORMAT_P010},
        {"p210", QV_FORMAT_P210}, {"s420", QV_FORMAT_S420}, {"qv10", QV_FORMAT_QV10}, {"bgr", QV_FORMAT_BGR},
        {"bgra", QV_FORMAT_BGRA}, {"bgrx", QV_FORMAT_BGRA},
    };
    const auto side = [](std::string_view word) -> std::optional<eColorFormat> {
        for (const auto& [name, format] : kSides)
            if (name == word)
                return format;
        return std::nullopt;
    };
    constexpr std::string_view prefix = "qv_convert_", to = "_to_";
    if (!family.starts_with(prefix))
        return std::nullopt;
    const std::string_view rest = family.substr(prefix.size());
    const size_t split = rest.find(to);
    if (split == std::string_view::npos)
        return std::nullopt;
    const std::string_view into = rest.substr(split + to.size(), rest.find('_', split + to.size()) - split - to.size());
    const auto s = side(rest.substr(0, split)), d = side(into);
    if (!s || !d)
        return std::nullopt;
    return NamedPair{*s, *d, into == "bgra"};
}

// Every family this program's check units register (the packed and planar
// 4:2:2, the 4:2:0 and the deep to BGR and BGRA families), its sides read
// from its name; one whose name gives none is named and left out.
void register_rows(const char* group)
{
    for (const qvts::RegisteredFamily& f : qvts::registered_families()) {
        const std::optional<NamedPair> pair = pair_named(f.family);
        if (!pair)
            std::fprintf(stderr, "%.*s names no pair of formats: left out\n", static_cast<int>(f.family.size()),
                         f.family.data());
        else if (pair->alpha)
            register_family_rows(group, f, pair->source, pair->destination, 255u);
        else
            register_family_rows(group, f, pair->source, pair->destination);
    }
}

// The front end's own cost: one call on a 2 x 2 frame, whose rows take a
// few nanoseconds, through either entry; beside a 1080p call of the same
// pair it is the per-call share.
void front_end_call(benchmark::State& state, Entry entry, eColorFormat from, eColorFormat to)
{
    const auto image = [](eColorFormat f) {
        return std::make_shared<GuardedImage>(IMAGE_FORMAT{f, {2, 2}, 0, 0, ITUR_BT601_5}, qvts::PlaneLayout{});
    };
    const auto source = image(from), destination = image(to);
    IMAGE* d = destination->image();
    const IMAGE* s = source->image();
    std::function<eQvStatus()> call;
    if (entry == Entry::function) {
        call = [d, s] { return qvConvertImage(d, s); };
    } else {
        qvcvi::IColorConversion* c = component();
        if (c == nullptr) {
            state.SkipWithError("module not loaded");
            return;
        }
        const uint32_t dstId = format_id(to, false), srcId = format_id(from, false);
        call = [c, d, s, dstId, srcId] {
            uint8_t* dp[4] = {static_cast<uint8_t*>(d->pvPlane[0]), nullptr, nullptr, nullptr};
            const uint8_t* sp[4] = {static_cast<const uint8_t*>(s->pvPlane[0]), nullptr, nullptr, nullptr};
            const int32_t dpitch[4] = {static_cast<int32_t>(d->planeStride[0]), 0, 0, 0};
            const int32_t spitch[4] = {static_cast<int32_t>(s->planeStride[0]), 0, 0, 0};
            return c->ConvertImage(dp, dpitch, sp, spitch, 2, 2, dstId, srcId) == S_OK ? QV_STATUS_OK : QV_ERROR_FAILED;
        };
    }
    if (call() != QV_STATUS_OK) {
        state.SkipWithError("the entry refused the pair");
        return;
    }
    for (auto _ : state) {
        call();
        benchmark::ClobberMemory();
    }
    state.SetLabel("one 2x2 call: the front end's cost per call");
}

void register_all()
{
    for (const Entry entry : {Entry::function, Entry::component})
        benchmark::RegisterBenchmark(entry == Entry::function ? "front_end/UYVY_to_BGRA/2x2"
                                                              : "front_end/component/UYVY_to_BGRA/2x2",
                                     [entry](benchmark::State& s) {
                                         front_end_call(s, entry, QV_FORMAT_UYVY, QV_FORMAT_BGRA);
                                     })
            ->Unit(benchmark::kNanosecond);
    register_rows("rows");
    for (const bool cold : {false, true}) {
        const char* temperature = cold ? "cold" : "hot";
        benchmark::RegisterBenchmark((std::string("memcpy_1080p_uyvy/") + temperature).c_str(),
                                     [cold](benchmark::State& s) { memory_roof(s, cold); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("S420_10bit_to_I420/1920x1080/") + temperature).c_str(),
                                     [cold](benchmark::State& s) { s420_to_i420(s, cold); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("converter_I420_to_UYVY/1920x1080_to_1280x720/") + temperature).c_str(),
                                     [cold](benchmark::State& s) { converter_i420_to_uyvy(s, cold); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("QV10_to_V210/1920x1080/") + temperature).c_str(),
                                     [cold](benchmark::State& s) { qv10_to_v210(s, cold); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const Pair& p : pairs()) {
            const bool rgb = is_rgb(p.source) || is_rgb(p.destination);
            // The component only where it has ids for both formats.
            const bool ids = format_id(p.source, false) != ~0u && format_id(p.destination, false) != ~0u;
            std::vector<Mode> modes = {{Entry::function, false}};
            if (ids)
                modes.push_back({Entry::component, false});
            if (p.peerTopDown)
                modes.push_back({Entry::function, true});
            if (p.peerTopDown && ids)
                modes.push_back({Entry::component, true});
            for (const Mode& mode : modes)
                benchmark::RegisterBenchmark((p.name + mode_suffix(mode, rgb) + "/1920x1080/" + temperature).c_str(),
                                             [p, cold, mode](benchmark::State& s) { run_pair(s, p, cold, mode); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        }
    }
}

std::string figure(bool have, double value)
{
    if (!have)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string ratio(bool have, double ours, double theirs)
{
    if (!have || theirs <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

std::string psnr_text(const Measured& m)
{
    if (!m.agreement)
        return "-";
    if (m.psnr == HUGE_VAL)
        return "equal";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", m.psnr);
    return text;
}

std::string equal_text(const Measured& m)
{
    if (!m.agreement)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * m.equal);
    return text;
}

// Every pair that ran, in Mpix/s of 1920x1080 frames, and the memcpy roof.
void print_table()
{
    if (results().empty())
        return;
    std::printf("\n| pair | peer | largest difference | PSNR dB | bytes equal | hot ours | hot peer | hot ours/peer | "
                "hot goal | cold ours | cold peer | cold ours/peer | cold goal |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [name, m] : results())
        std::printf("| %s | %s | %d | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(),
                    m.peer.c_str(), m.delta, psnr_text(m).c_str(), equal_text(m).c_str(),
                    figure(m.have[0], m.ours[0]).c_str(), figure(m.have[0], m.theirs[0]).c_str(),
                    ratio(m.have[0], m.ours[0], m.theirs[0]).c_str(), m.goal[0].c_str(),
                    figure(m.have[1], m.ours[1]).c_str(), figure(m.have[1], m.theirs[1]).c_str(),
                    ratio(m.have[1], m.ours[1], m.theirs[1]).c_str(), m.goal[1].c_str());
    std::printf("| memcpy of a UYVY frame (roof) | - | - | - | - | %s | - | - | - | %s | - | - | - |\n",
                figure(g_roof[0] > 0, g_roof[0]).c_str(), figure(g_roof[1] > 0, g_roof[1]).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (!qvcvitest::apply_isa(argc, argv))
        return 2;
    register_all();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    print_table();
    return 0;
}

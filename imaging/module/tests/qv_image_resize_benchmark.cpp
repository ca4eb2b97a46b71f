// The resize entry points beside libyuv and libswscale on 1920 x 1080
// frames, a smooth in-gamut picture and noise, hot (the same buffers again)
// and cold (every cache level emptied before each call by reading a buffer
// larger than the last-level cache):
// - UYVY to 1280 x 720 through the stretch component and as the two passes
//   it makes (height, then width), against libyuv UYVYToI422 + I422Scale
//   (box) + I422ToUYVY and libswscale area and bilinear; goal 1.5x libyuv;
// - I420 and BGRA to 1280 x 720 by the same two passes, against libyuv
//   I420Scale / ARGBScale (box) and libswscale area;
// - UYVY into NV12 960 x 540 in one call, against libyuv UYVYToNV12 +
//   NV12Scale (box) and libswscale area.
// Every case first sets its output beside each peer's (largest difference
// and PSNR; the stretch must reach 35 dB against libswscale area on the
// smooth picture, or the case stops before timing), then prints output
// Mpix/s of ours and of every peer and the peer's time over ours (above 1:
// ours is faster). One thread throughout.
#include "CStretchImage.h"
#include "QVConvertImageFactories.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_services/qv_image_resize.h"
#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert.h>
#include <libyuv/convert_from.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each maker builds a Case whose contestants share one source picture, filled once and then used
// as input, while each contestant writes to an output picture of its own. add turns a case into a
// hot and a cold benchmark for each of its own entries. The benchmark bodies run later and hold
// the case by shared pointer, which keeps sources, intermediates and library contexts alive until
// then. A body first runs the contestants once and compares their outputs byte by byte, and only
// then starts timing. Pictures and contexts are created while the case is made, so that cost stays
// out of the timed calls.
constexpr uint32_t kW = 1920, kH = 1080;

// A picture of `format` in one tight buffer, described by `image`.
struct Picture {
    // The plane pointers in image point into this buffer. A plain copy of a Picture would still
    // describe the first one's bytes, so the cases share pictures by shared_ptr.
    std::vector<uint8_t> bytes;
    IMAGE image{};
    // The pitch is the tight byte width of plane 0: 1920 pixels give 3840 for UYVY, 7680 for BGRA
    // and 1920 for the planar formats. compare walks the buffer from end to end, so padding would
    // enter its error sum.
    Picture(eColorFormat format, uint32_t w, uint32_t h)
    {
        image.format.colorFormat = format;
        image.format.dimension = {w, h};
        const size_t size = qvGetImageSizeAligned(&image.format, 1);
        const ptrdiff_t pitch = ptrdiff_t{w} * (format == QV_FORMAT_UYVY ? 2 : format == QV_FORMAT_BGRA ? 4 : 1);
        bytes.assign(size, 0);
        // The size is tested first, so a format that yields no size is refused before the layout
        // call gets an empty buffer.
        if (size == 0 || qvSetUpImageByPitch(&image, bytes.data(), pitch) != QV_STATUS_OK)
            throw std::runtime_error("no layout");
    }
    uint8_t* plane(int p) const { return static_cast<uint8_t*>(image.pvPlane[p]); }
    // Narrowed because libyuv and libswscale take strides as int; the widest one here is 1920 x 4
    // = 7680.
    int stride(int p) const { return static_cast<int>(image.planeStride[p]); }
    uint32_t width() const { return image.format.dimension.width; }
    uint32_t height() const { return image.format.dimension.height; }
};

// Smooth: luma 16-235 and chroma 16-240 by slow waves (BGRA its colours);
// noise: every byte random.
void fill(Picture& p, bool smooth)
{
    // The seed is fixed, so noise is the same in each run and results can be compared between
    // runs.
    std::mt19937_64 rng(7);
    if (!smooth) {
        // A draw gives its low 8 bits. BGRA alpha is random here too, and compare counts it like
        // the colours.
        for (auto& b : p.bytes)
            b = static_cast<uint8_t>(rng());
        return;
    }
    const uint32_t w = p.width(), h = p.height();
    // Sine times cosine stays within -1 to 1, so the value lies between 16.5 and 234.5 and rounds
    // to 17 to 235; the cast cannot wrap.
    auto luma = [](double x, double y) {
        return static_cast<uint8_t>(std::lround(125.5 + 109 * std::sin(0.011 * x + 0.007 * y) * std::cos(0.004 * y)));
    };
    // Gives 28 to 228. The phase shifts the wave so that the channels of one picture differ and
    // swapped channels would show up in the comparison.
    auto chroma = [](double x, double y, double phase) {
        return static_cast<uint8_t>(std::lround(128 + 100 * std::sin(0.006 * x - 0.009 * y + phase)));
    };
    switch (p.image.format.colorFormat) {
    case QV_FORMAT_UYVY:
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; x += 2) {
                // One step writes the four bytes of two pixels, so the width must be even. At
                // width 1920 the last pair starts at x = 1918, byte 3836, and ends on byte 3839,
                // the last of the row.
                uint8_t* q = p.plane(0) + size_t{y} * p.stride(0) + 2 * x;
                q[0] = chroma(x, y, 0);
                q[1] = luma(x, y);
                q[2] = chroma(x, y, 2);
                q[3] = luma(x + 1, y);
            }
        break;
    case QV_FORMAT_I420:
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                p.plane(0)[size_t{y} * p.stride(0) + x] = luma(x, y);
        // One sample covers 2 x 2 pixels, so the wave is read at doubled coordinates: sample 100
        // takes the value of pixel 200, which keeps chroma in step with luma.
        for (uint32_t y = 0; y < h / 2; ++y)
            for (uint32_t x = 0; x < w / 2; ++x) {
                p.plane(1)[size_t{y} * p.stride(1) + x] = chroma(2 * x, 2 * y, 0);
                p.plane(2)[size_t{y} * p.stride(2) + x] = chroma(2 * x, 2 * y, 2);
            }
        break;
    // Any format without a case above lands here and is written at 4 bytes a pixel, so fill may be
    // given only UYVY, I420 or BGRA pictures.
    default: // BGRA
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                uint8_t* q = p.plane(0) + size_t{y} * p.stride(0) + 4 * x;
                q[0] = chroma(x, y, 1);
                q[1] = luma(x, y);
                q[2] = chroma(x, y, 4);
                q[3] = 255;
            }
    }
}

// One implementation with its own output. run must leave its result in out, and no other
// contestant may write there, because compare reads it after the others have run.
struct Contestant {
    std::string name;
    std::function<void()> run;
    std::shared_ptr<Picture> out;
};

struct Case {
    std::string name;
    uint64_t pixels = 0; // output pixels of a call
    // Benchmark bodies pick their entry from ours by index, so both lists must be complete before
    // the case goes to add.
    std::vector<Contestant> ours, peers;
    // The peer whose agreement is a condition of timing, and its bound.
    std::string requiredPeer;
    // In dB, and a result equal to the bound passes. A bound of 35 means a mean squared error of
    // about 20.6, or some 4.5 levels root mean square.
    double minPsnr = 0;
};

struct Agreement {
    int maxDiff = 0;
    // Stays at this value for identical pictures, where the formula would divide by zero.
    double psnr = 99;
};

// Both pictures must have the same format and size, since the length of a also indexes b. Every
// byte weighs the same, be it luma, chroma or alpha. If all bytes are off by 2, the mean squared
// error is 4 and the result is 10 log10(65025 / 4), about 42.1 dB.
Agreement compare(const Picture& a, const Picture& b)
{
    Agreement r;
    double se = 0;
    for (size_t i = 0; i < a.bytes.size(); ++i) {
        const int d = int{a.bytes[i]} - int{b.bytes[i]};
        r.maxDiff = std::max(r.maxDiff, std::abs(d));
        se += double(d) * d;
    }
    if (se > 0)
        r.psnr = 10 * std::log10(255.0 * 255.0 * double(a.bytes.size()) / se);
    return r;
}

void add(const std::shared_ptr<Case>& c)
{
    for (size_t o = 0; o < c->ours.size(); ++o)
        for (const bool cold : {false, true}) {
            // The library may enter this body several times while it settles the iteration count
            // of a hot case, so the agreement check and the peer timings below are repeated with
            // each entry.
            auto* b = benchmark::RegisterBenchmark(
                (c->name + "/" + c->ours[o].name + (cold ? "/cold" : "/hot")).c_str(),
                [c, o, cold](benchmark::State& st) {
                    const Contestant& me = c->ours[o];
                    // Agreement before any timing.
                    me.run();
                    for (const Contestant& peer : c->peers) {
                        peer.run();
                        // me.out still holds the result of the single run above, because the peers
                        // write to pictures of their own.
                        const Agreement a = compare(*me.out, *peer.out);
                        st.counters["maxd_" + peer.name] = a.maxDiff;
                        st.counters["psnr_" + peer.name] = a.psnr;
                        // Where a case names no required peer, nothing matches and the figures are
                        // only reported. Otherwise the bound holds for each of our entries, not
                        // just the first.
                        if (peer.name == c->requiredPeer && a.psnr < c->minPsnr) {
                            st.SkipWithError(("only " + std::to_string(a.psnr) + " dB against " + peer.name).c_str());
                            return;
                        }
                    }
                    for (auto _ : st) {
                        // Only the eviction is off the clock; fetching the source from memory
                        // again is part of the timed call.
                        if (cold) {
                            st.PauseTiming();
                            qvts::evict_last_level_cache();
                            st.ResumeTiming();
                        }
                        me.run();
                        // Makes the compiler treat memory as read and changed here, so the stores
                        // of the call cannot be dropped.
                        benchmark::ClobberMemory();
                    }
                    st.SetItemsProcessed(st.iterations() * int64_t(c->pixels));
                    // The rates and ratios come from separate fastest_seconds measurements with
                    // the same cold setting, not from the loop above. A 1280 x 720 call of 0.5 ms
                    // gives 921600 / 0.0005 / 1e6 = 1843 Mpix/s; a peer at 0.75 ms then gives a
                    // ratio of 1.5.
                    const double mine = qvts::fastest_seconds(me.run, cold);
                    st.counters["Mpix/s"] = double(c->pixels) / mine / 1e6;
                    for (const Contestant& peer : c->peers) {
                        const double theirs = qvts::fastest_seconds(peer.run, cold);
                        st.counters[peer.name + "_Mpix/s"] = double(c->pixels) / theirs / 1e6;
                        st.counters["x_" + peer.name] = theirs / mine;
                    }
                });
            b->Unit(benchmark::kMillisecond);
            // A fixed count bounds the run: the library would otherwise choose it by timed
            // seconds, which leave out the evictions, and the wait could grow far beyond them.
            if (cold)
                b->Iterations(10);
        }
}

// libswscale from one picture into another of its size and format, one thread.
Contestant swscale(const std::string& name, std::shared_ptr<Picture> src, std::shared_ptr<Picture> out,
                   AVPixelFormat sf, AVPixelFormat df, int flags)
{
    // The context is tied to these sizes, formats and flags. The formats are passed separately
    // from the pictures and nothing compares the two, so sf and df must describe src and out.
    std::shared_ptr<SwsContext> ctx(sws_getContext(int(src->width()), int(src->height()), sf, int(out->width()),
                                                   int(out->height()), df, flags, nullptr, nullptr, nullptr),
                                    &sws_freeContext);
    // sws_getContext returns null for a conversion it cannot set up; throwing here stops the
    // program before any benchmark starts.
    if (!ctx)
        throw std::runtime_error("no swscale context for " + name);
    // The closure owns a share of the context and both pictures, so they outlive this function and
    // are freed with the last copy of the closure.
    return {name,
            [ctx, src, out] {
                const uint8_t* sp[4] = {src->plane(0), src->plane(1), src->plane(2), nullptr};
                const int ss[4] = {src->stride(0), src->stride(1), src->stride(2), 0};
                uint8_t* dp[4] = {out->plane(0), out->plane(1), out->plane(2), nullptr};
                const int ds[4] = {out->stride(0), out->stride(1), out->stride(2), 0};
                // The slice starts at row 0 and spans the full source height, so one call produces
                // the whole output.
                sws_scale(ctx.get(), sp, ss, 0, int(src->height()), dp, ds);
            },
            out};
}

// The two passes of the converter for a lower destination: height into a
// caller-held intermediate, then width.
Contestant two_passes(const std::string& name, std::shared_ptr<Picture> src, std::shared_ptr<Picture> out)
{
    // Source width by output height, 1920 x 720 for these cases: the width pass then handles 720
    // rows instead of 1080. It is allocated once and reused by each call.
    auto mid = std::make_shared<Picture>(src->image.format.colorFormat, src->width(), out->height());
    return {name,
            [src, out, mid] {
                // The passes must run in this order, since mid has the shape that only the height
                // pass can fill from src. If the first is refused, the second is not attempted.
                if (qvResizeImageHeight(&mid->image, &src->image) != QV_STATUS_OK ||
                    qvResizeImageWidth(&out->image, &mid->image) != QV_STATUS_OK)
                    throw std::runtime_error("resize refused");
            },
            out};
}

// Goes through the class factory, as a user of the component would, and hands back the object's
// one reference in a shared_ptr.
std::shared_ptr<qvcvi::IStretchImage> stretch_component()
{
    qv::IQVClassFactory* factory = nullptr;
    if (qvcvi::CreateStretchImageFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)) != S_OK)
        throw std::runtime_error("no stretch factory");
    qvcvi::IStretchImage* object = nullptr;
    const HRESULT hr =
        factory->CreateInstance(nullptr, qvcvi::IStretchImage::__uuid, reinterpret_cast<void**>(&object));
    // Released before the result is checked, so the factory is given back on the failure path too.
    factory->Release();
    if (hr != S_OK)
        throw std::runtime_error("no stretch object");
    // The deleter calls Release instead of delete, because the object manages its own lifetime by
    // reference count.
    return std::shared_ptr<qvcvi::IStretchImage>(object, [](qvcvi::IStretchImage* s) { s->Release(); });
}

std::shared_ptr<Case> uyvy_stretch(bool smooth)
{
    auto c = std::make_shared<Case>();
    c->name = std::string("uyvy_1920x1080_to_1280x720/") + (smooth ? "smooth" : "noise");
    c->pixels = 1280 * 720;
    auto src = std::make_shared<Picture>(QV_FORMAT_UYVY, kW, kH);
    fill(*src, smooth);
    auto out = [] { return std::make_shared<Picture>(QV_FORMAT_UYVY, 1280, 720); };

    auto stretch = stretch_component();
    auto viaStretch = out();
    // The component takes destination before source in its pointers, sizes and strides. A single
    // format code is passed, so both sides are UYVY.
    c->ours.push_back({"stretch_component",
                       [stretch, src, viaStretch] {
                           if (stretch->StretchImage(viaStretch->plane(0), src->plane(0), 1280, 720, kW, kH,
                                                     viaStretch->stride(0), src->stride(0),
                                                     static_cast<int32_t>(qvFourcc("UYVY"))) != S_OK)
                               throw std::runtime_error("stretch failed");
                       },
                       viaStretch});
    c->ours.push_back(two_passes("height_then_width", src, out()));

    // libyuv has no packed scaler: to planes, scale, back.
    auto big = std::make_shared<Picture>(QV_FORMAT_Y422, kW, kH);
    // The planar pictures for both sizes are made once here, so the libyuv time covers its two
    // conversions and the scaling but not these buffers.
    auto small = std::make_shared<Picture>(QV_FORMAT_Y422, 1280, 720);
    auto viaLibyuv = out();
    c->peers.push_back({"libyuv",
                        [src, big, small, viaLibyuv] {
                            libyuv::UYVYToI422(src->plane(0), src->stride(0), big->plane(0), big->stride(0),
                                               big->plane(1), big->stride(1), big->plane(2), big->stride(2), kW, kH);
                            libyuv::I422Scale(big->plane(0), big->stride(0), big->plane(1), big->stride(1),
                                              big->plane(2), big->stride(2), kW, kH, small->plane(0),
                                              small->stride(0), small->plane(1), small->stride(1), small->plane(2),
                                              small->stride(2), 1280, 720, libyuv::kFilterBox);
                            libyuv::I422ToUYVY(small->plane(0), small->stride(0), small->plane(1), small->stride(1),
                                               small->plane(2), small->stride(2), viaLibyuv->plane(0),
                                               viaLibyuv->stride(0), 1280, 720);
                        },
                        viaLibyuv});
    c->peers.push_back(swscale("sws_area", src, out(), AV_PIX_FMT_UYVY422, AV_PIX_FMT_UYVY422, SWS_AREA));
    c->peers.push_back(swscale("sws_bilinear", src, out(), AV_PIX_FMT_UYVY422, AV_PIX_FMT_UYVY422, SWS_BILINEAR));
    // Only the smooth picture carries a bound; on noise the same figures are reported without
    // stopping the case.
    if (smooth) {
        c->requiredPeer = "sws_area";
        c->minPsnr = 35;
    }
    return c;
}

// Scales three separate planes with no format change on either side. No required peer is named, so
// poor agreement shows in the counters but timing goes on.
std::shared_ptr<Case> i420_1080_to_720(bool smooth)
{
    auto c = std::make_shared<Case>();
    c->name = std::string("i420_1920x1080_to_1280x720/") + (smooth ? "smooth" : "noise");
    c->pixels = 1280 * 720;
    auto src = std::make_shared<Picture>(QV_FORMAT_I420, kW, kH);
    fill(*src, smooth);
    auto out = [] { return std::make_shared<Picture>(QV_FORMAT_I420, 1280, 720); };
    c->ours.push_back(two_passes("height_then_width", src, out()));
    auto viaLibyuv = out();
    c->peers.push_back({"libyuv",
                        [src, viaLibyuv] {
                            libyuv::I420Scale(src->plane(0), src->stride(0), src->plane(1), src->stride(1),
                                              src->plane(2), src->stride(2), kW, kH, viaLibyuv->plane(0),
                                              viaLibyuv->stride(0), viaLibyuv->plane(1), viaLibyuv->stride(1),
                                              viaLibyuv->plane(2), viaLibyuv->stride(2), 1280, 720,
                                              libyuv::kFilterBox);
                        },
                        viaLibyuv});
    c->peers.push_back(swscale("sws_area", src, out(), AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV420P, SWS_AREA));
    return c;
}

// All four channels are scaled alike, alpha included. libyuv names formats by the little-endian
// word, so its ARGB is the B, G, R, A byte order used here.
std::shared_ptr<Case> bgra_1080_to_720(bool smooth)
{
    auto c = std::make_shared<Case>();
    c->name = std::string("bgra_1920x1080_to_1280x720/") + (smooth ? "smooth" : "noise");
    c->pixels = 1280 * 720;
    auto src = std::make_shared<Picture>(QV_FORMAT_BGRA, kW, kH);
    fill(*src, smooth);
    auto out = [] { return std::make_shared<Picture>(QV_FORMAT_BGRA, 1280, 720); };
    c->ours.push_back(two_passes("height_then_width", src, out()));
    auto viaLibyuv = out();
    c->peers.push_back({"libyuv",
                        [src, viaLibyuv] {
                            libyuv::ARGBScale(src->plane(0), src->stride(0), kW, kH, viaLibyuv->plane(0),
                                              viaLibyuv->stride(0), 1280, 720, libyuv::kFilterBox);
                        },
                        viaLibyuv});
    c->peers.push_back(swscale("sws_area", src, out(), AV_PIX_FMT_BGRA, AV_PIX_FMT_BGRA, SWS_AREA));
    return c;
}

// Halves both directions and changes format. Ours does this in one call; the libyuv peer has to
// write a full-size NV12 picture first and scale that, and both steps count in its time.
std::shared_ptr<Case> uyvy_to_nv12_half(bool smooth)
{
    auto c = std::make_shared<Case>();
    c->name = std::string("uyvy_1920x1080_to_nv12_960x540/") + (smooth ? "smooth" : "noise");
    // Rates count output pixels, 518400 here, so they do not compare directly with the
    // 921600-pixel cases.
    c->pixels = 960 * 540;
    auto src = std::make_shared<Picture>(QV_FORMAT_UYVY, kW, kH);
    fill(*src, smooth);
    auto out = [] { return std::make_shared<Picture>(QV_FORMAT_NV12, 960, 540); };
    auto ours = out();
    c->ours.push_back({"resize",
                       [src, ours] {
                           if (qvResizeImage(&ours->image, &src->image) != QV_STATUS_OK)
                               throw std::runtime_error("resize refused");
                       },
                       ours});
    auto big = std::make_shared<Picture>(QV_FORMAT_NV12, kW, kH);
    auto viaLibyuv = out();
    c->peers.push_back({"libyuv",
                        [src, big, viaLibyuv] {
                            libyuv::UYVYToNV12(src->plane(0), src->stride(0), big->plane(0), big->stride(0),
                                               big->plane(1), big->stride(1), kW, kH);
                            libyuv::NV12Scale(big->plane(0), big->stride(0), big->plane(1), big->stride(1), kW, kH,
                                              viaLibyuv->plane(0), viaLibyuv->stride(0), viaLibyuv->plane(1),
                                              viaLibyuv->stride(1), 960, 540, libyuv::kFilterBox);
                        },
                        viaLibyuv});
    c->peers.push_back(swscale("sws_area", src, out(), AV_PIX_FMT_UYVY422, AV_PIX_FMT_NV12, SWS_AREA));
    return c;
}

} // namespace

// Cases are made in main: the stretch component and the kernel tables are
// set up by static initialisers of other units.
int main(int argc, char** argv)
{
    // Gives 8 cases with 10 entries of ours between them, hence 20 benchmarks with hot and cold.
    // All their pictures are in memory together from here on.
    for (const bool smooth : {true, false}) {
        add(uyvy_stretch(smooth));
        add(i420_1080_to_720(smooth));
        add(bgra_1080_to_720(smooth));
        add(uyvy_to_nv12_half(smooth));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

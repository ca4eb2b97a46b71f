// The compositing entry points beside libyuv on the same 1920 x 1080 frames
// in one process, hot (frames in cache) and cold (every frame flushed from
// the caches before each call, outside the timing). Each case times ours and
// the peer alternately and reports both rates in Mpix/s and their ratio
// (ours over the peer: above 1, ours is faster); agreement is checked once,
// before any timing, and reported as the largest distance over the bytes
// both define. Also the NP-title rows, the temporal and streaming NP
// families side by side at two sizes, the moves beside memcpy, and MovTitle
// through the built module beside the bare entry. --isa=<level> holds our
// rows, the module's and libyuv's to one processor level (QVBenchmarkIsa.h).
#include "QVBenchmarkIsa.h"
#include "QVModuleCpuType.h"
#include "qv_color_conversion/qv_mixing_buffer.h"
#include "qv_color_conversion/qv_title_compositing.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qvcvi/ITitleMixer.h"
#include "qvcvi/QVConvertImage.h"

#include <dlfcn.h>

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

#include <immintrin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// One static set of frames holds the inputs and results of the paired cases, which all run on it
// in turn. register_pair calls a pair's agreement at once and prints the text, then registers a
// hot and a cold benchmark that time both sides within the same loop. Kernels that add onto their
// destination need it restored before each call, which prepare does outside the clock. The NP rows
// have no peer and use buffers of their own. Both kinds report manual time, so preparing and
// flushing stay out of the figures, and a missed agreement goal is printed but does not stop the
// timing.
constexpr uint32_t kW = 1920, kH = 1080;
constexpr double kPixels = double(kW) * kH;

// Describes memory the caller keeps; nothing is copied or owned. Only plane 0 is set and the rest
// stays zero, so a caller with an alpha plane must add its pointer and stride afterwards.
IMAGE Image(eColorFormat format, void* pixels, uint32_t w, uint32_t h, int32_t stride)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {w, h};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

using Bytes = std::vector<uint8_t>;

// Inputs are built once from a fixed seed. out and peer take the results, and buffer is the
// working copy of buffer0, which must stay untouched because it is what buffer gets restored from.
struct Frames {
    Bytes bgra, opaque, title, attenuated, uyvy, yuy2, buffer, buffer0, alpha, alpha2, out, peer, tmp;
    Frames()
        : bgra(kW * kH * 4), opaque(kW * kH * 4), title(kW * kH * 4), attenuated(kW * kH * 4), uyvy(kW * kH * 2),
          yuy2(kW * kH * 2), buffer(kW * kH * 2), buffer0(kW * kH * 2), alpha(kW * kH), alpha2(kW * kH * 2),
          out(kW * kH * 4), peer(kW * kH * 4), tmp(kW * kH * 4)
    {
        std::mt19937 rng(1);
        for (auto& b : bgra)
            b = static_cast<uint8_t>(rng());
        // Same colours as bgra with alpha forced to 255, for the pair whose peer takes no account
        // of alpha.
        opaque = bgra;
        for (size_t i = 3; i < opaque.size(); i += 4)
            opaque[i] = 255;
        for (size_t i = 0; i < title.size(); i += 4) {
            const uint8_t a = static_cast<uint8_t>(rng());
            // The remainder keeps each colour at or below its alpha, as premultiplied pixels
            // require: with alpha 100 the draw is taken modulo 101 and gives 0 to 100. With alpha
            // 0 the colours are 0.
            for (int k = 0; k < 3; ++k)
                title[i + k] = static_cast<uint8_t>(rng() % (a + 1u));
            title[i + 3] = a;
        }
        // The premultiplied form of bgra, made in advance so that one of the blend peers can be
        // timed without this step.
        libyuv::ARGBAttenuate(bgra.data(), kW * 4, attenuated.data(), kW * 4, kW, kH);
        // Gives 16 to 235 for luma and chroma bytes alike, which keeps the random pictures off the
        // extremes of the byte range.
        for (auto* v : {&uyvy, &yuy2, &buffer0})
            for (size_t i = 0; i < v->size(); ++i)
                (*v)[i] = static_cast<uint8_t>(16 + rng() % 220);
        buffer = buffer0;
        for (size_t i = 0; i < alpha.size(); ++i) {
            alpha[i] = static_cast<uint8_t>(rng());
            // Packed 4:2:2 has two bytes a pixel, so pixel i's alpha is stored at 2i and 2i + 1 to
            // line up with them.
            alpha2[2 * i] = alpha2[2 * i + 1] = alpha[i];
        }
    }
};

// Built on the first call and kept until the program ends, so references to the frames held by
// benchmark bodies stay valid. The frames are shared: a case must set up whatever it reads that
// another may have changed.
Frames& frames()
{
    static Frames f;
    return f;
}

// Steps by 64 bytes, the x86 cache line size, since one clflush evicts the whole line its address
// falls in.
void flush(const Bytes& v)
{
    for (size_t i = 0; i < v.size(); i += 64)
        _mm_clflush(v.data() + i);
}

// Takes all frames, not just those of the current pair, so nothing an earlier call left in cache
// can help the next.
void flush_all()
{
    Frames& f = frames();
    for (const Bytes* v : {&f.bgra, &f.opaque, &f.title, &f.attenuated, &f.uyvy, &f.yuy2, &f.buffer, &f.buffer0,
                           &f.alpha, &f.alpha2, &f.out, &f.peer, &f.tmp})
        flush(*v);
    // Waits for the flushes to complete, so that none of them runs on into the timed call.
    _mm_mfence();
}

// Largest distance over every step-th group of `group` bytes of [0, n),
// skipping the bytes `skip` says both do not define.
int distance(const uint8_t* a, const uint8_t* b, size_t n, std::function<bool(size_t)> skip = {})
{
    int worst = 0;
    for (size_t i = 0; i < n; ++i)
        if (!skip || !skip(i))
            worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Two implementations of one operation. agreement runs without prepare before it, so it has to
// restore in-place destinations itself and call both sides before it compares.
struct Pair {
    std::string name;
    std::function<void()> ours, peer;
    std::function<void()> prepare; // untimed, before each call of either
    std::function<std::string()> agreement;
};

void register_pair(const Pair& p)
{
    // Runs while registering, so the line is printed even for a pair that a filter on the command
    // line leaves out.
    const std::string agreement = p.agreement();
    std::printf("%-44s agreement: %s\n", p.name.c_str(), agreement.c_str());
    for (bool cold : {false, true}) {
        benchmark::RegisterBenchmark((p.name + (cold ? "/cold" : "/hot")).c_str(), [p, cold](benchmark::State& state) {
            double ours = 0, peer = 0;
            for (auto _ : state) {
                // prepare comes before the flush: its copy pulls frames into cache, and in the
                // reverse order a cold call would find them warm.
                auto timed = [&](const std::function<void()>& f) {
                    if (p.prepare)
                        p.prepare();
                    if (cold)
                        flush_all();
                    const auto t0 = std::chrono::steady_clock::now();
                    f();
                    // Inside the timed span, so the stores of f count as used before the clock is
                    // read.
                    benchmark::ClobberMemory();
                    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                };
                // Alternating the two within one iteration exposes both to the same drift in clock
                // speed and load. Only our time goes to the library, so ours alone decides the
                // iteration count.
                const double o = timed(p.ours);
                peer += timed(p.peer);
                ours += o;
                state.SetIterationTime(o);
            }
            // The totals become means: 2073600 pixels at a mean of 1 ms give 2073.6 Mpix/s. The
            // ratio divides the peer's time by ours, so 2 ms for ours and 3 ms for the peer give
            // 1.5.
            const double n = double(state.iterations());
            state.counters["ours_Mpix/s"] = kPixels * n / ours / 1e6;
            state.counters["peer_Mpix/s"] = kPixels * n / peer / 1e6;
            state.counters["ours/peer"] = peer / ours;
        })->UseManualTime()->Unit(benchmark::kMillisecond);
    }
}

void register_pairs()
{
    Frames& f = frames();
    // Row lengths in bytes, 7680 for BGRA and 3840 for packed 4:2:2. Calls to libyuv that treat a
    // packed frame as a plain byte plane use s2 as their width too.
    const int s4 = kW * 4, s2 = kW * 2;
    auto bgra = [&](Bytes& v) { return Image(QV_FORMAT_BGRA, v.data(), kW, kH, s4); };
    auto packed = [&](eColorFormat fmt, Bytes& v) { return Image(fmt, v.data(), kW, kH, s2); };

    register_pair({"convert BGRA to title r255 | ARGBAttenuate",
                   [&] {
                       const IMAGE d = bgra(f.out), s = bgra(f.bgra);
                       qvConvertBGRAToTitle(&d, &s, 255);
                   },
                   [&] { libyuv::ARGBAttenuate(f.bgra.data(), s4, f.peer.data(), s4, kW, kH); },
                   {},
                   [&] {
                       // Both sides are run again here because the timed bodies have not run yet.
                       // Colour and alpha are measured apart, as their goals differ.
                       const IMAGE d = bgra(f.out), s = bgra(f.bgra);
                       qvConvertBGRAToTitle(&d, &s, 255);
                       libyuv::ARGBAttenuate(f.bgra.data(), s4, f.peer.data(), s4, kW, kH);
                       return "colour " + std::to_string(distance(f.out.data(), f.peer.data(), f.out.size(),
                                                                   [](size_t i) { return i % 4 == 3; })) +
                              " (goal 2), alpha " +
                              std::to_string(distance(f.out.data(), f.peer.data(), f.out.size(),
                                                      [](size_t i) { return i % 4 != 3; })) + " (goal 0)";
                   }});

    // The title in front, the image behind: ARGBBlend lays its first image
    // over the second, which must be premultiplied already.
    auto addAgreement = [&] {
        f.out = f.title;
        const IMAGE d = bgra(f.out), s = bgra(f.bgra);
        qvAddBGRAToTitle(&d, &s, 255);
        libyuv::ARGBBlend(f.title.data(), s4, f.attenuated.data(), s4, f.peer.data(), s4, kW, kH);
        return "colour " + std::to_string(distance(f.out.data(), f.peer.data(), f.out.size(),
                                                    [](size_t i) { return i % 4 == 3; })) + " (goal 2)";
    };
    auto addOurs = [&] {
        const IMAGE d = bgra(f.out), s = bgra(f.bgra);
        qvAddBGRAToTitle(&d, &s, 255);
    };
    // The add reads its destination as the title in front. Without this copy each call would add
    // the image onto the previous result instead.
    auto addPrepare = [&] { std::memcpy(f.out.data(), f.title.data(), f.out.size()); };
    register_pair({"add BGRA to title r255 | ARGBBlend (premultiplied)", addOurs,
                   [&] { libyuv::ARGBBlend(f.title.data(), s4, f.attenuated.data(), s4, f.peer.data(), s4, kW, kH); },
                   addPrepare, addAgreement});
    // Ours starts from straight alpha, so this peer also pays for premultiplying and does the same
    // work from the same input; the pair above leaves that step out of the peer's time.
    register_pair({"add BGRA to title r255 | ARGBAttenuate+ARGBBlend", addOurs,
                   [&] {
                       libyuv::ARGBAttenuate(f.bgra.data(), s4, f.tmp.data(), s4, kW, kH);
                       libyuv::ARGBBlend(f.title.data(), s4, f.tmp.data(), s4, f.peer.data(), s4, kW, kH);
                   },
                   addPrepare, addAgreement});

    // Divides the colours by alpha again. That is why it reads title, where no colour exceeds its
    // alpha, so quotients stay within 255. Alpha is left out of the comparison.
    register_pair({"convert title to image | ARGBUnattenuate",
                   [&] {
                       const IMAGE d = bgra(f.out), s = bgra(f.title);
                       qvConvertTitleToImage(&d, &s);
                   },
                   [&] { libyuv::ARGBUnattenuate(f.title.data(), s4, f.peer.data(), s4, kW, kH); },
                   {},
                   [&] {
                       const IMAGE d = bgra(f.out), s = bgra(f.title);
                       qvConvertTitleToImage(&d, &s);
                       libyuv::ARGBUnattenuate(f.title.data(), s4, f.peer.data(), s4, kW, kH);
                       return std::to_string(distance(f.out.data(), f.peer.data(), f.out.size(),
                                                      [](size_t i) { return i % 4 == 3; })) +
                              " (goal 2, C <= A)";
                   }});

    // The add works in place; the peer writes a third frame.
    register_pair({"add UYVY to buffer r127 | InterpolatePlane",
                   [&] {
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer), s = packed(QV_FORMAT_UYVY, f.uyvy);
                       qvAddImageToXYZYBuffer(&d, &s, 127);
                   },
                   [&] {
                       libyuv::InterpolatePlane(f.buffer0.data(), s2, f.uyvy.data(), s2, f.peer.data(), s2, s2, kH,
                                                128);
                   },
                   [&] { std::memcpy(f.buffer.data(), f.buffer0.data(), f.buffer.size()); },
                   [&] {
                       f.buffer = f.buffer0;
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer), s = packed(QV_FORMAT_UYVY, f.uyvy);
                       qvAddImageToXYZYBuffer(&d, &s, 127);
                       libyuv::InterpolatePlane(f.buffer0.data(), s2, f.uyvy.data(), s2, f.peer.data(), s2, s2, kH,
                                                128);
                       return std::to_string(distance(f.buffer.data(), f.peer.data(), f.buffer.size())) + " (goal 0)";
                   }});

    // Bottom-up BGRA into a top-down buffer: the peer flips by a negative
    // height.
    register_pair({"move BGRA to UYVY buffer r255 | ARGBToUYVY",
                   [&] {
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer), s = bgra(f.opaque);
                       qvMoveImageToXYZYBuffer(&d, &s, 255);
                   },
                   [&] { libyuv::ARGBToUYVY(f.opaque.data(), s4, f.peer.data(), s2, kW, -int(kH)); },
                   {},
                   [&] {
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer), s = bgra(f.opaque);
                       qvMoveImageToXYZYBuffer(&d, &s, 255);
                       libyuv::ARGBToUYVY(f.opaque.data(), s4, f.peer.data(), s2, kW, -int(kH));
                       // In UYVY, chroma sits on even bytes and luma on odd ones, so skipping even
                       // bytes leaves luma. The length is that of buffer, as peer is sized for 4
                       // bytes a pixel and only its first half is written here.
                       return "luma " + std::to_string(distance(f.buffer.data(), f.peer.data(), f.buffer.size(),
                                                                 [](size_t i) { return i % 2 == 0; })) +
                              " (goal 1), chroma " +
                              std::to_string(distance(f.buffer.data(), f.peer.data(), f.buffer.size(),
                                                      [](size_t i) { return i % 2 == 1; })) + " (goal 2)";
                   }});

    register_pair({"convert UYVY to title r255 | UYVYToARGB",
                   [&] {
                       const IMAGE d = bgra(f.out), s = packed(QV_FORMAT_UYVY, f.uyvy);
                       // The negative height makes the peer write its rows bottom-up, matching the
                       // row order of our title.
                       qvConvertImageToTitle(&d, &s, 255);
                   },
                   [&] { libyuv::UYVYToARGB(f.uyvy.data(), s2, f.peer.data(), s4, kW, -int(kH)); },
                   {},
                   [&] {
                       // The comparison below counts pixels as i / 4 through the whole frame. As
                       // the width is even, an odd count is also an odd column in every row: bytes
                       // 4 to 7 are pixel 1 and are skipped.
                       const IMAGE d = bgra(f.out), s = packed(QV_FORMAT_UYVY, f.uyvy);
                       qvConvertImageToTitle(&d, &s, 255);
                       libyuv::UYVYToARGB(f.uyvy.data(), s2, f.peer.data(), s4, kW, -int(kH));
                       // Even pixels only: the peer gives the odd pixel its
                       // own pair's chroma, ours the mean with the next pair.
                       return std::to_string(distance(f.out.data(), f.peer.data(), f.out.size(),
                                                      [](size_t i) { return (i / 4) % 2 == 1 || i % 4 == 3; })) +
                              " (goal 2)";
                   }});

    // The peer blends a byte plane by a byte alpha: each pixel's alpha
    // doubled to cover its two bytes.
    register_pair({"blend UYVY by alpha plane | BlendPlane",
                   [&] {
                       // Not const, since the alpha plane is added after the image is built. That
                       // plane has one byte a pixel, hence a stride of kW beside 3840 for the
                       // picture.
                       IMAGE s = packed(QV_FORMAT_UYVY, f.uyvy);
                       s.pvPlane[ALPHA_PLANE] = f.alpha.data();
                       s.planeStride[ALPHA_PLANE] = kW;
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer);
                       qvAddImageToXYZYBuffer(&d, &s, 255);
                   },
                   [&] {
                       // The first source is weighted by alpha and the second by the remainder to
                       // 255, so uyvy must come first to be the picture in front, as in our call.
                       libyuv::BlendPlane(f.uyvy.data(), s2, f.buffer0.data(), s2, f.alpha2.data(), s2, f.peer.data(),
                                          s2, s2, kH);
                   },
                   [&] { std::memcpy(f.buffer.data(), f.buffer0.data(), f.buffer.size()); },
                   [&] {
                       // Without this reset the check would blend onto whatever the previous pair
                       // left in buffer.
                       f.buffer = f.buffer0;
                       IMAGE s = packed(QV_FORMAT_UYVY, f.uyvy);
                       s.pvPlane[ALPHA_PLANE] = f.alpha.data();
                       s.planeStride[ALPHA_PLANE] = kW;
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer);
                       qvAddImageToXYZYBuffer(&d, &s, 255);
                       libyuv::BlendPlane(f.uyvy.data(), s2, f.buffer0.data(), s2, f.alpha2.data(), s2, f.peer.data(),
                                          s2, s2, kH);
                       return std::to_string(distance(f.buffer.data(), f.peer.data(), f.buffer.size())) + " (goal 1)";
                   }});

    // The moves beside memcpy of their written bytes (the buffer), cold.
    register_pair({"move UYVY to UYVY buffer r200 | memcpy",
                   [&] {
                       const IMAGE d = packed(QV_FORMAT_UYVY, f.buffer), s = packed(QV_FORMAT_UYVY, f.uyvy);
                       qvMoveImageToXYZYBuffer(&d, &s, 200);
                   },
                   [&] { std::memcpy(f.peer.data(), f.uyvy.data(), f.uyvy.size()); }, {},
                   [] { return std::string("(bandwidth roof; goal ours/peer >= 0.7 cold)"); }});
}

using np_title_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);

// The NP-title rows, and the temporal family beside the streaming one at
// two sizes (the wrapper's choice should be the faster of the two); the
// families and rows are the registry's (the title check unit).
void register_np_rows()
{
    // 0 stands for the full 1920 x 1080 frame; 128 gives 65536 bytes each for source and
    // destination, small enough to show the families on data that fits in cache.
    for (uint32_t side : {0u, 128u}) {
        const uint32_t w = side ? side : kW, h = side ? side : kH;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (bool cold : {false, true}) {
            auto run = [w, h, cold](benchmark::State& state, auto function) {
                // Static, so the rows reuse the same two buffers. They are refilled on each entry,
                // so every row starts from equal contents whatever ran before.
                static Bytes src, dst;
                src.assign(size_t{w} * h * 4, 0x5A);
                dst.assign(size_t{w} * h * 4, 0);
                const IMAGE d = Image(QV_FORMAT_BGRA, dst.data(), w, h, int32_t(w * 4));
                const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), w, h, int32_t(w * 4));
                for (auto _ : state) {
                    // Flushes just these two buffers, before the clock starts; the shared frames
                    // are not used here.
                    if (cold) {
                        flush(src);
                        flush(dst);
                        _mm_mfence();
                    }
                    const auto t0 = std::chrono::steady_clock::now();
                    function(&d, &s, 127u);
                    benchmark::ClobberMemory();
                    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                }
                // The library divides this total by the manual time, so the flushes do not lower
                // the rate.
                state.counters["Mpix/s"] =
                    benchmark::Counter(double(w) * h * double(state.iterations()), benchmark::Counter::kIsRate);
            };
            const std::string regime = size + (cold ? "/cold" : "/hot");
            // Rows come from the registry by name pattern, so a family that matches is measured
            // without a change here. Its name, the row's and the size go into the benchmark name
            // to keep the entries apart.
            for (const qvts::RegisteredFamily* family :
                 qvts::families_matching("qv_convert_bgra_to_np_title_*temporal_8u"))
                for (const qvts::RegisteredRow* r : qvts::runnable_rows(*family)) {
                    const auto function = qvts::row_function<np_title_t>(*r);
                    const std::string name =
                        std::string(family->family) + "/" + std::string(r->shortName) + "/" + regime;
                    // run and function are captured by value, since the body is called long after
                    // these loops have ended.
                    benchmark::RegisterBenchmark(name.c_str(), [run, function](benchmark::State& state) {
                        run(state, function);
                    })->UseManualTime();
                }
        }
    }
}

// MovTitle through the built module's third mixer, created by class
// identifier, beside the bare entry it calls: the component's own cost.
void register_mixer()
{
    // RTLD_NOW resolves the symbols at load, so an unusable module is reported here and not in the
    // middle of a benchmark. The handle stays open because the mixer's code lives in the module.
    void* module = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
    if (module == nullptr) {
        std::printf("MovTitle through CTitleMixer3: module not loaded (%s), skipped\n", dlerror());
        return;
    }
    std::printf("MovTitle through CTitleMixer3: rows at processor type 0x%X (%s)\n", unsigned(qvGetCpuType()),
                qvcvitest::FollowCpuType(QV_CONVERT_IMAGE_MODULE));
    auto* getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
    qv::IQVClassFactory* factory = nullptr;
    qvcvi::ITitleMixer3* mixer = nullptr;
    // The order matters: each step needs the pointer obtained by the one before, and the first
    // failure ends the chain. A failure only skips this pair, and the other benchmarks still run.
    if (getClassObject == nullptr ||
        getClassObject(qvcvi::CLSID_TitleMixer3, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)) != S_OK ||
        factory->CreateInstance(nullptr, qvcvi::ITitleMixer3::__uuid, reinterpret_cast<void**>(&mixer)) != S_OK) {
        std::printf("MovTitle through CTitleMixer3: no mixer, skipped\n");
        return;
    }
    // The factory is no longer needed once the mixer exists; the mixer keeps its own reference.
    factory->Release();
    Frames& f = frames();
    const int s4 = kW * 4;
    // The body runs after this function has returned, so the mixer pointer and stride are captured
    // by value, and f refers to the static frames. A ratio near 1 means the component adds next to
    // nothing to the entry.
    register_pair({"MovTitle r200 through CTitleMixer3 | the bare entry",
                   [&f, mixer, s4] { mixer->MovTitle(f.out.data(), f.bgra.data(), kW, kH, s4, s4, 200); },
                   [&f, s4] {
                       const IMAGE d = Image(QV_FORMAT_BGRA, f.peer.data(), kW, kH, s4);
                       const IMAGE s = Image(QV_FORMAT_BGRA, f.bgra.data(), kW, kH, s4);
                       qvConvertBGRAToTitle(&d, &s, 200);
                   },
                   {},
                   [&f, mixer, s4] {
                       mixer->MovTitle(f.out.data(), f.bgra.data(), kW, kH, s4, s4, 200);
                       const IMAGE d = Image(QV_FORMAT_BGRA, f.peer.data(), kW, kH, s4);
                       const IMAGE s = Image(QV_FORMAT_BGRA, f.bgra.data(), kW, kH, s4);
                       qvConvertBGRAToTitle(&d, &s, 200);
                       // No bytes are skipped: alpha has to match as well, since both sides should
                       // come down to the same conversion.
                       return std::to_string(distance(f.out.data(), f.peer.data(), f.out.size())) + " (goal 0)";
                   }});
}

} // namespace

int main(int argc, char** argv)
{
    // Must come first, because registration already runs kernels for the agreement lines and asks
    // the registry which rows can run. A refused level exits with 2, an unknown argument with 1.
    if (!qvcvitest::apply_isa(argc, argv))
        return 2;
    register_pairs();
    register_np_rows();
    register_mixer();
    // Registration is finished by now, so the library's filter and list options see all
    // benchmarks.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

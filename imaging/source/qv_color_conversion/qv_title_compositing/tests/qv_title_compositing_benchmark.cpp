// Every runnable title row per 1920 x 1080 frame beside its libyuv peer in
// the same process: the row's rate, peer time over row time (above 1: the
// row is faster) and the largest byte distance between the two outputs
// (the peers round by 255 where titles scale by 256; a few units is the
// same work, a large one is not). RGB24ToARGB makes opaque BGRA, the same
// traffic as a BGR title at region alpha 255, which it equals.
//
// The packed 4:2:2 titles and the BGRA into mixing-buffer rows run hot (the
// frames stay in cache) and cold (every frame flushed from the caches
// before each call, outside the timing), each beside its libyuv chain on
// opaque pixels, with the largest distance over the samples both define.
// The BGRA and BGR titles and adds run cold too, beside the same peers.
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>

#include <immintrin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kW = 1920, kH = 1080;

// The rows' two kinds: with a region alpha, and titles back to BGRA.
using alpha_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);
using pair_t = void (*)(const IMAGE*, const IMAGE*);

IMAGE Image(eColorFormat format, void* pixels, uint32_t bytesPerPixel)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {kW, kH};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = static_cast<int32_t>(kW * bytesPerPixel);
    return image;
}

struct Frames {
    std::vector<uint8_t> bgra, bgr, title, out, peerOut;
    Frames() : bgra(kW * kH * 4), bgr(kW * kH * 3), title(kW * kH * 4), out(kW * kH * 4), peerOut(kW * kH * 4)
    {
        std::mt19937 rng(1);
        for (auto& b : bgra)
            b = static_cast<uint8_t>(rng());
        for (auto& b : bgr)
            b = static_cast<uint8_t>(rng());
        for (size_t i = 0; i < title.size(); i += 4) {
            const uint8_t a = static_cast<uint8_t>(rng());
            for (int k = 0; k < 3; ++k)
                title[i + k] = static_cast<uint8_t>(rng() % (a + 1u));
            title[i + 3] = a;
        }
    }
};

Frames& frames()
{
    static Frames f;
    return f;
}

int distance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// One case per runnable row: the row, then the peer as often. Adds write
// over their own title call after call, so their outputs are not compared.
template <class F>
void register_family(std::string_view glob, const char* peerName, size_t bytes, std::function<void(F)> row,
                     std::function<void()> peer, bool compare = true)
{
    std::function<int(F)> agreement;
    if (compare)
        agreement = [](F) { return distance(frames().out, frames().peerOut); };
    qvts::register_rows_beside_peer<F>(glob, "1920x1080", peerName, bytes, row, peer, agreement);
}

// ---- packed 4:2:2 titles and mixing buffers, hot and cold -------------------------

struct Planes {
    std::vector<uint8_t> uyvy, opaque, buffer, buffer0, words, title0, tmp, black, out, peer;
    Planes()
        : uyvy(kW * kH * 2), opaque(kW * kH * 4), buffer(kW * kH * 2), buffer0(kW * kH * 2), words(kW * kH * 4),
          title0(kW * kH * 4), tmp(kW * kH * 4), black(kW * kH * 2), out(kW * kH * 4), peer(kW * kH * 4)
    {
        std::mt19937 rng(3);
        for (size_t i = 0; i < uyvy.size(); i += 2) {
            uyvy[i] = static_cast<uint8_t>(16 + rng() % 225);     // chroma
            uyvy[i + 1] = static_cast<uint8_t>(16 + rng() % 220); // luma
        }
        for (size_t i = 0; i < opaque.size(); ++i)
            opaque[i] = i % 4 == 3 ? 255 : static_cast<uint8_t>(rng());
        for (size_t i = 0; i < buffer0.size(); i += 2) {
            buffer0[i] = static_cast<uint8_t>(16 + rng() % 225);
            buffer0[i + 1] = static_cast<uint8_t>(16 + rng() % 220);
            black[i] = 128;
            black[i + 1] = 16;
        }
        title0 = frames().title;
    }
};

Planes& planes()
{
    static Planes p;
    return p;
}

void flush(const std::vector<uint8_t>& v)
{
    for (size_t i = 0; i < v.size(); i += 64)
        _mm_clflush(v.data() + i);
}
void flush_all()
{
    Planes& p = planes();
    Frames& f = frames();
    for (const auto* v : {&p.uyvy, &p.opaque, &p.buffer, &p.buffer0, &p.words, &p.title0, &p.tmp, &p.black, &p.out,
                          &p.peer, &f.bgra, &f.bgr, &f.title, &f.out, &f.peerOut})
        flush(*v);
    _mm_mfence();
}

// Largest distance over [0, n) of ours and the peer's bytes, every step-th
// group of `group` bytes.
int distance_of(const uint8_t* a, const uint8_t* b, size_t n, size_t step = 1, size_t group = 1)
{
    int worst = 0;
    for (size_t i = 0; i < n; i += step * group)
        for (size_t k = 0; k < group && i + k < n; ++k)
            worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
    return worst;
}

struct Timed {
    std::function<void()> prepare; // untimed, before each call (restores what an add overwrote)
    std::function<void()> call;
};

// One case per runnable row and regime: the row and its peer alternate,
// each timed on its own; the counters give the peer's time over the row's
// and the distance once both have run.
// Regimes: hot and cold, or cold alone for rows registered hot elsewhere.
// Without an agreement no distance is given.
template <class F>
void register_chain(std::string_view glob, const char* peerName, size_t bytes, std::function<Timed(F)> row, Timed peer,
                    std::function<int()> agreement, bool coldOnly = false)
{
    for (const qvts::RegisteredFamily* family : qvts::take_families(glob))
        for (const qvts::RegisteredRow* r : qvts::runnable_rows(*family)) {
            const F f = qvts::row_function<F>(*r);
            for (const bool cold : {false, true}) {
                if (coldOnly && !cold)
                    continue;
                const std::string name =
                    std::string(family->family) + "/" + std::string(r->name) + "/1920x1080/" + (cold ? "cold" : "hot");
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                    const Timed ours = row(f);
                    double rowTime = 0, peerTime = 0;
                    auto timed = [cold](const Timed& t) {
                        if (t.prepare)
                            t.prepare();
                        if (cold)
                            flush_all();
                        const auto start = std::chrono::steady_clock::now();
                        t.call();
                        benchmark::ClobberMemory();
                        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    };
                    for (auto _ : state) {
                        const double t = timed(ours);
                        rowTime += t;
                        peerTime += timed(peer);
                        state.SetIterationTime(t);
                    }
                    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
                    const double calls =
                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
                    state.counters["row_ms"] = 1e3 * rowTime / calls;
                    state.counters["peer_ms"] = 1e3 * peerTime / calls;
                    state.counters[std::string(peerName) + "/row"] = peerTime / std::max(rowTime, 1e-12);
                    // The row's output last, for the comparison.
                    if (ours.prepare)
                        ours.prepare();
                    ours.call();
                    if (agreement)
                        state.counters["max_diff"] = agreement();
                })->UseManualTime();
            }
        }
}

void register_packed_and_buffers()
{
    Planes& p = planes();
    const size_t px = size_t{kW} * kH;
    const int w = int(kW), h = int(kH);

    // Packed 4:2:2 into titles at region alpha 255 beside UYVYToARGB (rows
    // the other way up through a negative height); even pixels compared,
    // where both take the pair's own chroma.
    auto toTitle = [&p](auto f) {
        return Timed{nullptr, [&p, f] {
                         const IMAGE d = Image(QV_FORMAT_BGRA, p.out.data(), 4), s = Image(QV_FORMAT_UYVY, p.uyvy.data(), 2);
                         f(&d, &s, 255);
                     }};
    };
    const Timed uyvyToArgb{nullptr, [&p, w, h] { libyuv::UYVYToARGB(p.uyvy.data(), 2 * w, p.peer.data(), 4 * w, w, -h); }};
    auto evenPixels = [&p, px] { return distance_of(p.out.data(), p.peer.data(), px * 4, 2, 4); };
    register_chain<alpha_t>("qv_convert_uyvy_to_title_*temporal_8u", "UYVYToARGB", px * 6, toTitle, uyvyToArgb,
                            evenPixels);

    // Behind a title: ours in place over a fresh copy of the title; the
    // peer converts and lays the title over it with ARGBBlend.
    auto addToTitle = [&p](auto f) {
        return Timed{[&p] { std::memcpy(p.out.data(), p.title0.data(), p.out.size()); },
                     [&p, f] {
                         const IMAGE d = Image(QV_FORMAT_BGRA, p.out.data(), 4), s = Image(QV_FORMAT_UYVY, p.uyvy.data(), 2);
                         f(&d, &s, 255);
                     }};
    };
    const Timed convertAndBlend{nullptr, [&p, w, h] {
                                    libyuv::UYVYToARGB(p.uyvy.data(), 2 * w, p.tmp.data(), 4 * w, w, -h);
                                    libyuv::ARGBBlend(p.title0.data(), 4 * w, p.tmp.data(), 4 * w, p.peer.data(),
                                                      4 * w, w, h);
                                }};
    register_chain<alpha_t>("qv_add_uyvy_to_title_8u", "UYVYToARGB+ARGBBlend", px * 10, addToTitle, convertAndBlend,
                            evenPixels);

    // BGRA over an 8-bit buffer, in place over a fresh copy of the buffer;
    // the peer converts and interpolates at the same weight (opaque pixels:
    // (r + 1) / 256).
    for (const uint32_t r : {127u, 255u}) {
        auto add = [&p, r](auto f) {
            return Timed{[&p] { std::memcpy(p.buffer.data(), p.buffer0.data(), p.buffer.size()); },
                         [&p, f, r] {
                             const IMAGE d = Image(QV_FORMAT_UYVY, p.buffer.data(), 2),
                                         s = Image(QV_FORMAT_BGRA, p.opaque.data(), 4);
                             f(&d, &s, r);
                         }};
        };
        const Timed peerAdd{nullptr, [&p, w, h, r] {
                                libyuv::ARGBToUYVY(p.opaque.data(), 4 * w, p.tmp.data(), 2 * w, w, -h);
                                libyuv::InterpolatePlane(p.buffer0.data(), 2 * w, p.tmp.data(), 2 * w, p.peer.data(),
                                                         2 * w, 2 * w, h, int(r) + 1 > 255 ? 255 : int(r) + 1);
                            }};
        auto bufferAgreement = [&p, px] { return distance_of(p.buffer.data(), p.peer.data(), px * 2); };
        const char* peerName = "ARGBToUYVY+InterpolatePlane";
        if (r == 255)
            register_chain<alpha_t>("qv_add_bgra_to_xyzy_buffer_a255_8u", peerName, px * 8, add, peerAdd,
                                    bufferAgreement);
        else
            register_chain<alpha_t>("qv_add_bgra_to_xyzy_buffer_8u", peerName, px * 8, add, peerAdd, bufferAgreement);

        // Moves over black: at 255 the conversion alone, at 127 from black.
        auto move = [&p, r](auto f) {
            return Timed{nullptr, [&p, f, r] {
                             const IMAGE d = Image(QV_FORMAT_UYVY, p.buffer.data(), 2),
                                         s = Image(QV_FORMAT_BGRA, p.opaque.data(), 4);
                             f(&d, &s, r);
                         }};
        };
        if (r == 255) {
            const Timed convert{nullptr, [&p, w, h] {
                                    libyuv::ARGBToUYVY(p.opaque.data(), 4 * w, p.peer.data(), 2 * w, w, -h);
                                }};
            register_chain<alpha_t>("qv_move_bgra_to_xyzy_buffer_a255_8u", "ARGBToUYVY", px * 6, move, convert,
                                    bufferAgreement);
            // Y216 at 255: the words' high bytes beside the conversion.
            auto words = [&p](auto f) {
                return Timed{nullptr, [&p, f] {
                                 const IMAGE d = Image(QV_FORMAT_Y216, p.words.data(), 4),
                                             s = Image(QV_FORMAT_BGRA, p.opaque.data(), 4);
                                 f(&d, &s, 255);
                             }};
            };
            const Timed convertYuy2{nullptr, [&p, w, h] {
                                        libyuv::ARGBToYUY2(p.opaque.data(), 4 * w, p.peer.data(), 2 * w, w, -h);
                                    }};
            auto wordAgreement = [&p, px] {
                int worst = 0;
                for (size_t i = 0; i < px * 2; ++i)
                    worst = std::max(worst, std::abs(int(p.words[2 * i + 1]) - int(p.peer[i])));
                return worst;
            };
            register_chain<alpha_t>("qv_move_bgra_to_y216_buffer_a255_8u16u", "ARGBToYUY2", px * 8, words, convertYuy2,
                                    wordAgreement);
        } else {
            const Timed convertFromBlack{nullptr, [&p, w, h] {
                                             libyuv::ARGBToUYVY(p.opaque.data(), 4 * w, p.tmp.data(), 2 * w, w, -h);
                                             libyuv::InterpolatePlane(p.black.data(), 2 * w, p.tmp.data(), 2 * w,
                                                                      p.peer.data(), 2 * w, 2 * w, h, 128);
                                         }};
            register_chain<alpha_t>("qv_move_bgra_to_xyzy_buffer_8u", "ARGBToUYVY+InterpolatePlane", px * 6, move,
                                    convertFromBlack, bufferAgreement);
        }
    }
}

void register_all()
{
    Frames& fr = frames();
    const size_t px = size_t{kW} * kH;
    auto bgraToTitle = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.bgra.data(), 4);
        f(&d, &s, 255);
    };
    auto attenuate = [&fr] { libyuv::ARGBAttenuate(fr.bgra.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<alpha_t>("qv_convert_bgra_to_title_*temporal_8u", "ARGBAttenuate", px * 8, bgraToTitle, attenuate);

    auto bgrToTitle = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGR, fr.bgr.data(), 3);
        f(&d, &s, 255);
    };
    auto rgb24 = [&fr] { libyuv::RGB24ToARGB(fr.bgr.data(), kW * 3, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<alpha_t>("qv_convert_bgr_to_title_*temporal_8u", "RGB24ToARGB", px * 7, bgrToTitle, rgb24);

    // The adds write over the title each time: the same work every call.
    auto addBgra = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.bgra.data(), 4);
        f(&d, &s, 255);
    };
    auto blend = [&fr] {
        libyuv::ARGBBlend(fr.title.data(), kW * 4, fr.bgra.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH);
    };
    register_family<alpha_t>("qv_add_bgra_to_title_8u", "ARGBBlend", px * 12, addBgra, blend, false);
    auto addBgr = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGR, fr.bgr.data(), 3);
        f(&d, &s, 255);
    };
    register_family<alpha_t>("qv_add_bgr_to_title_8u", "ARGBBlend", px * 11, addBgr, blend, false);

    auto back = [&fr](auto f) {
        const IMAGE d = Image(QV_FORMAT_BGRA, fr.out.data(), 4), s = Image(QV_FORMAT_BGRA, fr.title.data(), 4);
        f(&d, &s);
    };
    auto unattenuate = [&fr] { libyuv::ARGBUnattenuate(fr.title.data(), kW * 4, fr.peerOut.data(), kW * 4, kW, kH); };
    register_family<pair_t>("qv_convert_title_to_bgra_*temporal_8u", "ARGBUnattenuate", px * 8, back, unattenuate);

    // The same rows from cold caches: every frame flushed before each call
    // of the row and of the peer, outside the timing.
    auto cold = [](const char* glob, const char* peerName, size_t bytes, auto row, std::function<void()> peer,
                   bool compare) {
        using F = alpha_t;
        std::function<int()> agreement;
        if (compare)
            agreement = [] { return distance(frames().out, frames().peerOut); };
        register_chain<F>(glob, peerName, bytes, [row](F f) { return Timed{nullptr, [row, f] { row(f); }}; },
                          Timed{nullptr, peer}, agreement, true);
    };
    cold("qv_convert_bgra_to_title_*temporal_8u", "ARGBAttenuate", px * 8, bgraToTitle, attenuate, true);
    cold("qv_convert_bgr_to_title_*temporal_8u", "RGB24ToARGB", px * 7, bgrToTitle, rgb24, true);
    cold("qv_add_bgra_to_title_8u", "ARGBBlend", px * 12, addBgra, blend, false);
    cold("qv_add_bgr_to_title_8u", "ARGBBlend", px * 11, addBgr, blend, false);
}

} // namespace

int main(int argc, char** argv)
{
    register_all();
    register_packed_and_buffers();
    // A family the three units register that no registration takes has no
    // peer here yet: said, so that it is not left out unseen.
    qvts::name_untaken_families("no peer");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

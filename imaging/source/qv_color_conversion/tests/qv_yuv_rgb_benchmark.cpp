// Every executable row of the YUV and RGB families that have a libyuv
// counterpart, at 720x576 and 1920x1080, timed beside that counterpart on
// the same input (chroma flat for the YUV sources): the counters give peer time over row time (above 1: the
// row is faster) and the largest difference between their outputs. Our
// rows write bottom-up, libyuv top-down; the comparison follows that. The
// families and rows come from the registry (the three units' check units).
#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_families.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_benchmark.h"
#include "qv_test_system/kernel_registry.h"
#include "qv_test_system/pixel_access.h"

#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qvts::GuardedImage;

struct Frame {
    std::shared_ptr<GuardedImage> src, dst, peerDst;
};

Frame make_frame(eColorFormat s, eColorFormat d, uint32_t w, uint32_t h)
{
    const IMAGE_FORMAT sf{s, {w, h}, 0, 0, ITUR_BT601_5}, df{d, {w, h}, 0, 0, ITUR_BT601_5};
    Frame f{std::make_shared<GuardedImage>(sf, qvts::PlaneLayout{}), std::make_shared<GuardedImage>(df, qvts::PlaneLayout{}),
            std::make_shared<GuardedImage>(df, qvts::PlaneLayout{})};
    std::mt19937_64 rng(1);
    f.src->fill_random(rng);
    // libyuv takes the nearest chroma sample where we take the mean of two:
    // with chroma flat the outputs are comparable, and luma stays random.
    if (s != QV_FORMAT_BGR && s != QV_FORMAT_BGRA) {
        const qvts::PixelAccess a(*f.src->image());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                a.set(qvts::Sample::U, x, y, 100);
                a.set(qvts::Sample::V, x, y, 160);
            }
    }
    return f;
}

// Largest difference of plane bytes, our row h-1-r against the peer's row r.
int max_difference(const GuardedImage& ours, const GuardedImage& peer)
{
    int worst = 0;
    for (size_t p = 0; p < ours.planes(); ++p) {
        if (!ours.has_plane(p))
            continue;
        const auto& a = ours.plane(p);
        const auto& b = peer.plane(p);
        for (size_t r = 0; r < a.height(); ++r)
            for (size_t x = 0; x < a.width(); ++x)
                worst = std::max(worst, std::abs(int(a.row(a.height() - 1 - r)[x]) - int(b.row(r)[x])));
    }
    return worst;
}

using Peer = std::function<void(const IMAGE* d, const IMAGE* s)>;

// The rows of the registered family named beside the peer.
template <class F, class Call>
void rows_beside(std::string_view family, const char* peerName, eColorFormat s, eColorFormat d, Call call, Peer peer)
{
    const auto families = qvts::take_families(family);
    if (families.empty()) {
        std::fprintf(stderr, "%.*s is not registered: left out\n", static_cast<int>(family.size()), family.data());
        return;
    }
    const qvts::RegisteredFamily& registered = *families[0];
    // 1920x32 stays in a core's second-level cache with the peer's copy:
    // there the rows' own instruction mix shows, apart from the memory.
    for (qvSize size : {qvSize{1920, 32}, qvSize{720, 576}, qvSize{1920, 1080}}) {
        const Frame f = make_frame(s, d, size.width, size.height);
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + "_beside_" + peerName;
        for (const qvts::RegisteredRow* r : qvts::runnable_rows(registered)) {
            const F function = qvts::row_function<F>(*r);
            const std::string caseName = std::string(registered.family) + "/" + std::string(r->shortName) + "/" + name;
            benchmark::RegisterBenchmark(caseName.c_str(), [f, call, peer, function](benchmark::State& state) {
                const auto start = std::chrono::steady_clock::now();
                for (auto _ : state) {
                    call(function, f.dst->image(), f.src->image());
                    benchmark::ClobberMemory();
                }
                const double rowTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const auto peerStart = std::chrono::steady_clock::now();
                for (benchmark::IterationCount k = 0; k < state.iterations(); ++k) {
                    peer(f.peerDst->image(), f.src->image());
                    benchmark::ClobberMemory();
                }
                const double peerTime =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - peerStart).count();
                state.counters["peer/row"] = peerTime / std::max(rowTime, 1e-12);
                state.counters["max_diff"] = max_difference(*f.dst, *f.peerDst);
                state.SetItemsProcessed(state.iterations() * int64_t(f.src->image()->format.dimension.width) *
                                        int64_t(f.src->image()->format.dimension.height));
            });
        }
    }
}

const uint8_t* plane(const IMAGE* i, int p) { return static_cast<const uint8_t*>(i->pvPlane[p]); }
uint8_t* out_plane(const IMAGE* i, int p) { return static_cast<uint8_t*>(i->pvPlane[p]); }
int stride(const IMAGE* i, int p) { return static_cast<int>(i->planeStride[p]); }
int width(const IMAGE* i) { return static_cast<int>(i->format.dimension.width); }
int height(const IMAGE* i) { return static_cast<int>(i->format.dimension.height); }

using pair_t = void (*)(const IMAGE*, const IMAGE*);
using alpha_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);

auto plain = [](auto f, const IMAGE* d, const IMAGE* s) { f(d, s); };
auto opaque = [](auto f, const IMAGE* d, const IMAGE* s) { f(d, s, 255u); };

void register_all()
{
    rows_beside<alpha_t>("qv_convert_uyvy_to_bgra_8u", "UYVYToARGB", QV_FORMAT_UYVY, QV_FORMAT_BGRA, opaque,
                         [](const IMAGE* d, const IMAGE* s) {
                             libyuv::UYVYToARGB(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0), width(s),
                                                height(s));
                         });
    rows_beside<alpha_t>("qv_convert_yuy2_to_bgra_8u", "YUY2ToARGB", QV_FORMAT_YUY2, QV_FORMAT_BGRA, opaque,
                         [](const IMAGE* d, const IMAGE* s) {
                             libyuv::YUY2ToARGB(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0), width(s),
                                                height(s));
                         });
    rows_beside<pair_t>("qv_convert_y422_to_bgr_8u", "I422ToRGB24Matrix", QV_FORMAT_Y422, QV_FORMAT_BGR, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::I422ToRGB24Matrix(plane(s, 0), stride(s, 0), plane(s, 1), stride(s, 1), plane(s, 2),
                                                      stride(s, 2), out_plane(d, 0), stride(d, 0),
                                                      &libyuv::kYuvI601Constants, width(s), height(s));
                        });
    rows_beside<pair_t>("qv_convert_i420_to_bgrx_8u", "I420ToARGBMatrix", QV_FORMAT_I420, QV_FORMAT_BGRA, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::I420ToARGBMatrix(plane(s, 0), stride(s, 0), plane(s, 1), stride(s, 1), plane(s, 2),
                                                     stride(s, 2), out_plane(d, 0), stride(d, 0),
                                                     &libyuv::kYuvI601Constants, width(s), height(s));
                        });
    rows_beside<pair_t>("qv_convert_nv12_to_bgrx_8u", "NV12ToARGBMatrix", QV_FORMAT_NV12, QV_FORMAT_BGRA, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::NV12ToARGBMatrix(plane(s, 0), stride(s, 0), plane(s, 1), stride(s, 1),
                                                     out_plane(d, 0), stride(d, 0), &libyuv::kYuvI601Constants,
                                                     width(s), height(s));
                        });
    // Formats libyuv lacks beside its path of equal volume on the same
    // bytes: DV12 with flat chroma equals NV12; YVYU read as YUY2 swaps the
    // flat U and V, so its max_diff says nothing.
    rows_beside<pair_t>("qv_convert_dv12_to_bgrx_8u", "NV12ToARGBMatrix", QV_FORMAT_DV12, QV_FORMAT_BGRA, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::NV12ToARGBMatrix(plane(s, 0), stride(s, 0), plane(s, 1), stride(s, 1),
                                                     out_plane(d, 0), stride(d, 0), &libyuv::kYuvI601Constants,
                                                     width(s), height(s));
                        });
    rows_beside<pair_t>("qv_convert_dv12_to_bgr_8u", "NV12ToRGB24Matrix", QV_FORMAT_DV12, QV_FORMAT_BGR, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::NV12ToRGB24Matrix(plane(s, 0), stride(s, 0), plane(s, 1), stride(s, 1),
                                                      out_plane(d, 0), stride(d, 0), &libyuv::kYuvI601Constants,
                                                      width(s), height(s));
                        });
    rows_beside<alpha_t>("qv_convert_yvyu_to_bgra_8u", "YUY2ToARGB", QV_FORMAT_YVYU, QV_FORMAT_BGRA, opaque,
                         [](const IMAGE* d, const IMAGE* s) {
                             libyuv::YUY2ToARGB(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0), width(s),
                                                height(s));
                         });
    rows_beside<pair_t>("qv_convert_bgrx_to_uyvy_8u", "ARGBToUYVY", QV_FORMAT_BGRA, QV_FORMAT_UYVY, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::ARGBToUYVY(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0), width(s),
                                               height(s));
                        });
    rows_beside<pair_t>("qv_convert_bgrx_to_i420_8u", "ARGBToI420", QV_FORMAT_BGRA, QV_FORMAT_I420, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::ARGBToI420(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0),
                                               out_plane(d, 1), stride(d, 1), out_plane(d, 2), stride(d, 2), width(s),
                                               height(s));
                        });
    rows_beside<pair_t>("qv_convert_bgrx_to_nv12_8u", "ARGBToNV12", QV_FORMAT_BGRA, QV_FORMAT_NV12, plain,
                        [](const IMAGE* d, const IMAGE* s) {
                            libyuv::ARGBToNV12(plane(s, 0), stride(s, 0), out_plane(d, 0), stride(d, 0),
                                               out_plane(d, 1), stride(d, 1), width(s), height(s));
                        });
}

} // namespace

int main(int argc, char** argv)
{
    register_all();
    // A family the check units register that no registration takes has no
    // libyuv counterpart here: said, so that it is not left out unseen.
    qvts::name_untaken_families("no peer");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

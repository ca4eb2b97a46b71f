// Every row of the packed 4:2:2 area reducers, the packed to NV12 families,
// the fixed-ratio width families at the DV codecs' ratios, the any-ratio and
// two-dimensional enlargers and the UYVY into NV12 buffer road on 1080-row
// UYVY frames, hot (one frame) and cold (frames rotated and flushed before
// each call), each row next to row 0 (whose time over the row's is printed,
// flagged under 2x). Families and rows are taken from the registry (the
// buffer roads' pairs from their tables), never through the dispatch
// pointer; rows this processor lacks are left out. The peers' ratio to our
// best rows is timed on unflushed frames.
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_test_system/kernel_benchmark.h"

#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kColdFrames = 12; // 12 x 4 MB UYVY source frames, rotated

// Cold runs also flush the frame a call is about to touch out of every cache
// level (the last level may be far larger than the rotation), untimed.
void flush(const std::vector<uint8_t>& v)
{
    // CLFLUSH evicts the whole cache line holding the address it is given, so the loop steps by
    // the 64-byte line size of x86 rather than byte by byte.
    for (size_t i = 0; i < v.size(); i += 64)
        _mm_clflush(v.data() + i);
    // The fence makes the flushes finish before anything after it touches memory; without it part
    // of their cost could slip into the timed call.
    _mm_mfence();
}

// A set of source and destination frames with the image descriptors the kernels take, s[i] and
// d[i] belonging together. The descriptors hold raw pointers into src and dst, so those vectors
// must not be resized after construction, and a copied Frames would still point at the buffers of
// the one it was copied from. dw and h are the destination's size; the source's is kept in the
// descriptors alone.
struct Frames {
    uint32_t dw, h;
    std::vector<std::vector<uint8_t>> src, dst;
    std::vector<IMAGE> s, d;
    // A source height of 0 means the same height as the destination, for kernels that change the
    // width alone; the two-dimensional enlargers give their own, such as 540 rows for 1080.
    Frames(eColorFormat df, uint32_t sw, uint32_t dw_, uint32_t h_, int count, uint32_t sh_ = 0) : dw(dw_), h(h_)
    {
        const uint32_t sh = sh_ ? sh_ : h;
        const bool nv12 = df == QV_FORMAT_NV12;
        // The fixed seed gives the same bytes on each run, and the hot frame of a given source
        // size equals the first cold frame of that size.
        std::mt19937_64 rng(1);
        for (int i = 0; i < count; ++i) {
            src.emplace_back(size_t{sw} * 2 * sh);
            // NV12 takes a full luma plane and half as much chroma, so 960 x 1080 needs 1,555,200
            // bytes; packed 4:2:2 takes two bytes a pixel, so 1000 x 1080 needs 2,160,000.
            dst.emplace_back(nv12 ? size_t{dw} * h * 3 / 2 : size_t{dw} * 2 * h);
            for (auto& v : src.back())
                v = static_cast<uint8_t>(rng());
        }
        for (int i = 0; i < count; ++i) {
            IMAGE a{}, b{};
            a.format = {QV_FORMAT_UYVY, {sw, sh}, 0, 0, {}};
            b.format = {df, {dw, h}, 0, 0, {}};
            a.pvPlane[0] = src[i].data();
            // Strides are in bytes and the rows are unpadded: 1920 pixels of UYVY are 3840 bytes.
            a.planeStride[0] = static_cast<ptrdiff_t>(sw * 2);
            b.pvPlane[0] = dst[i].data();
            b.planeStride[0] = static_cast<ptrdiff_t>(nv12 ? dw : dw * 2);
            if (nv12) {
                // The interleaved chroma plane starts right after the dw * h luma bytes. It has
                // half the rows but the same bytes a row, as one U and V pair serves two pixels,
                // hence the equal stride.
                b.pvPlane[1] = dst[i].data() + size_t{dw} * h;
                b.planeStride[1] = dw;
            }
            s.push_back(a);
            d.push_back(b);
        }
    }
};


// Seconds a call of `run(i)` takes, the median of nine timed calls over the
// frames in turn: the figure a row is set beside.
template <class Run>
double seconds_per_call(Run run, size_t frames)
{
    // No frame is flushed in here, so the comparison figures of the cold rows come from rotated
    // but unflushed frames. `frames` must not be 0, as it is the divisor of the remainder below;
    // with 12 frames the nine calls use frames 0 to 8, with one they repeat frame 0.
    std::vector<double> t;
    for (size_t k = 0; k < 9; ++k) {
        const auto a = std::chrono::steady_clock::now();
        run(k % frames);
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    // The fifth of nine sorted times is the median, so a few calls slowed by an interrupt do not
    // move the figure.
    return t[4];
}

using qvts::set_beside_row0;

using packed_t = qv_scale_packed_namespace::function_t;

// Registers one benchmark for each width pair, hot or cold state and runnable row, named like
// row/720x540_to_1920x1080/cold. `sh` is the source height; the destination always has 1080 rows.
// The family must have at least one row, since row 0 is read before the loop.
void add_family_cases(const qvts::RegisteredFamily& family, eColorFormat df,
                      const std::vector<std::pair<uint32_t, uint32_t>>& widths, uint32_t sh)
{
    const packed_t row0 = qvts::row_function<packed_t>(family.rows[0]);
    for (auto [sw, dw] : widths)
        for (int cold = 0; cold < 2; ++cold) {
            const std::string size = std::to_string(sw) + "x" + std::to_string(sh) + "_to_" + std::to_string(dw) +
                                     "x1080" + (cold ? "/cold" : "/hot");
            // The rows of one size share one set of frames. The benchmarks run after this function
            // has returned, so each closure holds the set by shared_ptr. It is allocated at
            // registration: twelve 1920 x 1080 UYVY sources come to about 50 MB, and the sets stay
            // in memory together.
            auto frames = std::make_shared<Frames>(df, sw, dw, 1080, cold ? kColdFrames : 1, sh);
            for (const qvts::RegisteredRow* r : qvts::runnable_rows(family)) {
                const packed_t fn = qvts::row_function<packed_t>(*r);
                // Row 0 is recognised by its address, which works as long as runnable_rows hands
                // back pointers into family.rows and not to copies.
                const bool isRow0 = r == &family.rows[0];
                benchmark::RegisterBenchmark((std::string(r->name) + "/" + size).c_str(),
                                             [frames, fn, row0, isRow0, cold](benchmark::State& st) {
                                                 size_t i = 0;
                                                 for (auto _ : st) {
                                                     if (cold) {
                                                         // The destination is flushed as well as the source,
                                                         // because stores into lines still in the cache would
                                                         // make a cold call look faster. Pausing the timer
                                                         // keeps the flushes out of the row's time.
                                                         st.PauseTiming();
                                                         flush(frames->src[i]);
                                                         flush(frames->dst[i]);
                                                         st.ResumeTiming();
                                                     }
                                                     fn(&frames->d[i], &frames->s[i]);
                                                     // Moves to the next frame and wraps after the last;
                                                     // a hot run has one frame, so i stays 0.
                                                     i = (i + 1) % frames->s.size();
                                                     // Makes the compiler treat memory as observed here,
                                                     // so that the kernel's stores count as used although
                                                     // nothing reads them.
                                                     benchmark::ClobberMemory();
                                                 }
                                                 // Items are destination pixels, so rows of one size
                                                 // compare directly: a 1920 x 1080 result counts
                                                 // 2,073,600 a call. The int64_t keeps the product
                                                 // from overflowing 32 bits.
                                                 st.SetItemsProcessed(st.iterations() * int64_t{frames->dw} *
                                                                      frames->h);
                                                 // Row 0 is the reference and has nothing to be set
                                                 // beside.
                                                 if (isRow0)
                                                     return;
                                                 // This runs after the benchmark loop, so its
                                                 // eighteen extra calls, nine for row 0 and nine for
                                                 // this row, do not enter the reported time. Timing
                                                 // both here, on the same frames, keeps the ratio
                                                 // independent of when row 0's own benchmark ran.
                                                 auto call = [&](auto f) {
                                                     return seconds_per_call(
                                                         [&](size_t k) { f(&frames->d[k], &frames->s[k]); },
                                                         frames->s.size());
                                                 };
                                                 set_beside_row0(st, call(row0), call(fn));
                                             });
            }
        }
}


// The UYVY into NV12 buffer road of a whole factor f both ways, a frame at a
// time as its front end drives it: each buffer row gathers f source rows
// through the horizontal step, each two buffer rows become two luma rows
// and a chroma row. Row r of both families side by side (row 0 the
// references); then libswscale's area filter and libyuv's UYVYToNV12 plus
// NV12Scale (box) on the same frames, with their largest difference from
// our bytes.
struct Road {
    // The output is 1920 / f by 1080 / f: 960 x 540, 640 x 360 or 480 x 270 for the factors 2, 3
    // and 4. The heights are even, which run needs as it works in pairs of rows. stride is that of
    // one buffer row at four bytes a pixel, two 16-bit values, rounded up to 64.
    uint32_t f, dw, dh, stride;
    std::vector<std::vector<uint8_t>> src, dst;
    // Two rows of sums, owned by the Road and freed in its destructor, so a Road is shared by
    // pointer and not copied. Each call of run overwrites them, so two calls on one Road must not
    // overlap.
    uint8_t* buffer;
    Road(uint32_t f_, int count) : f(f_), dw(1920 / f_), dh(1080 / f_), stride((4 * (1920 / f_) + 63) & ~63u)
    {
        std::mt19937_64 rng(2);
        for (int i = 0; i < count; ++i) {
            src.emplace_back(size_t{1920} * 2 * 1080);
            for (auto& v : src.back())
                v = static_cast<uint8_t>(rng());
            dst.emplace_back(size_t{dw} * dh * 3 / 2);
        }
        // aligned_alloc wants a size that is a multiple of the alignment; stride is already a
        // multiple of 64, so two rows of it are too.
        buffer = static_cast<uint8_t*>(std::aligned_alloc(64, 2 * size_t{stride}));
    }
    ~Road() { std::free(buffer); }
    // Scales source frame i into dst[i], two output rows at a time, through the shared buffer.
    // `step` and `descale` must agree on the buffer's layout, as the one writes what the other
    // reads.
    void run(size_t i, qv_scale_buffer_namespace::function_t step, qv_scale_buffer_namespace::function_t descale)
    {
        uint8_t* y = dst[i].data();
        uint8_t* uv = y + size_t{dw} * dh;
        // Each pass makes two luma rows and one chroma row; an odd last row would be left
        // unwritten, but 540, 360 and 270 are even.
        for (uint32_t row = 0; row + 1 < dh; row += 2) {
            // The f steps into one buffer row add up there, so the buffer must start at zero;
            // otherwise the sums of the pair before would be carried into this one.
            std::memset(buffer, 0, 2 * size_t{stride});
            for (uint32_t r = 0; r < 2; ++r)
                for (uint32_t k = 0; k < f; ++k) {
                    IMAGE tmp{}, s{};
                    // The format gives the order of the components, not their size: the stride is
                    // at least 4 * dw bytes, twice what 8-bit YUY2 would take, because the buffer
                    // holds 16-bit sums.
                    tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
                    tmp.pvPlane[0] = buffer + r * size_t{stride};
                    tmp.planeStride[0] = stride;
                    s.format = {QV_FORMAT_UYVY, {1920, 1080}, 0, 0, {}};
                    // Output row `row + r` gathers source rows (row + r) * f to (row + r) * f + f
                    // - 1. With f = 3, row = 2, r = 1 and k = 2 this is source row 11, at byte
                    // 42,240; with f = 4 the last one is 269 * 4 + 3 = 1079, the frame's last row.
                    s.pvPlane[0] = src[i].data() + ((size_t{row} + r) * f + k) * 3840;
                    s.planeStride[0] = 3840;
                    step(&tmp, &s, f);
                }
            IMAGE tmp{}, d{};
            tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
            tmp.pvPlane[0] = buffer;
            tmp.planeStride[0] = stride;
            d.format = {QV_FORMAT_NV12, {dw, dh}, 0, 0, {}};
            d.pvPlane[0] = y + size_t{row} * dw;
            d.planeStride[0] = dw;
            // One chroma row serves two luma rows, so luma rows 2 and 3 go with chroma row 1.
            // `row` is even here, so the division is exact.
            d.pvPlane[1] = uv + size_t{row / 2} * dw;
            d.planeStride[1] = dw;
            // Each output luma value is the sum of f samples across and f rows down, so the
            // divisor is f * f: 4, 9 or 16. At f = 4 the sum is at most 16 * 255 = 4080, well
            // within 16 bits.
            descale(&d, &tmp, f * f);
        }
    }
};

// Returns the largest absolute difference between bytes at the same place, 0 to 255, over the
// length of the shorter vector; an empty one gives 0.
int max_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int m = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        m = d > m ? d : m;
    }
    return m;
}

// Registers the road for factor f, hot and cold: one benchmark for each runnable pair of Step and
// Descale rows, then the two peers. Both tables must begin with their reference row and list
// matching rows at the same index, since one r picks from both.
template <class Step, class Descale>
void add_buffer_road(uint32_t f)
{
    for (int cold = 0; cold < 2; ++cold) {
        auto road = std::make_shared<Road>(f, cold ? kColdFrames : 1);
        const std::string size =
            "1920x1080_to_nv12_" + std::to_string(road->dw) + "x" + std::to_string(road->dh) + (cold ? "/cold" : "/hot");
        auto items = [road](benchmark::State& st) {
            st.SetItemsProcessed(st.iterations() * int64_t{road->dw} * road->dh);
        };
        // The best pair starts as row 0 and becomes the last pair the loop accepts, so it is the
        // fastest one only if the tables are ordered from slow to fast.
        qv_scale_buffer_namespace::function_t bestStep = Step::table[0].pFunction,
                                              bestDescale = Descale::table[0].pFunction;
        for (size_t r = 0; r < Step::tableSize && r < Descale::tableSize; ++r) {
            const uint32_t cpu = qvGetCpuType();
            // A pair is kept only if the processor has all the feature bits both rows ask for; one
            // missing bit in either drops the pair, and a requirement of 0 always passes.
            if ((cpu & Step::table[r].requiredCpu) != Step::table[r].requiredCpu ||
                (cpu & Descale::table[r].requiredCpu) != Descale::table[r].requiredCpu)
                continue;
            const auto step = Step::table[r].pFunction;
            const auto descale = Descale::table[r].pFunction;
            bestStep = step;
            bestDescale = descale;
            benchmark::RegisterBenchmark(
                (std::string(Step::names[r]) + "+" + std::string(Descale::names[r]) + "/" + size).c_str(),
                [road, step, descale, items, r, cold](benchmark::State& st) {
                    size_t i = 0;
                    for (auto _ : st) {
                        if (cold) {
                            st.PauseTiming();
                            // The two-row buffer is left in the cache: it is rewritten for each
                            // pair of rows, so it would be warm again after the first pair anyway.
                            flush(road->src[i]);
                            flush(road->dst[i]);
                            st.ResumeTiming();
                        }
                        road->run(i, step, descale);
                        i = (i + 1) % road->src.size();
                        benchmark::ClobberMemory();
                    }
                    items(st);
                    if (r == 0)
                        return;
                    // The reference is the whole road with row 0 of both tables, so the ratio
                    // covers step and descale together and not either alone.
                    const double row0 = seconds_per_call(
                        [&](size_t k) { road->run(k, Step::table[0].pFunction, Descale::table[0].pFunction); },
                        road->src.size());
                    set_beside_row0(st, row0,
                                    seconds_per_call([&](size_t k) { road->run(k, step, descale); }, road->src.size()));
                });
        }
        // Our bytes of frame 0 by the best rows, for the peers' agreement.
        auto ours = std::make_shared<std::vector<uint8_t>>();
        // Runs at registration, before any benchmark, and the result is copied out at once,
        // because the benchmarks that follow write to the same dst[0].
        road->run(0, bestStep, bestDescale);
        *ours = road->dst[0];
        // Our best rows' time, set beside each peer's.
        auto oursTime = [road, bestStep, bestDescale] {
            return seconds_per_call([&](size_t k) { road->run(k, bestStep, bestDescale); }, road->src.size());
        };
        benchmark::RegisterBenchmark(("swscale_area_uyvy422_to_nv12/" + size).c_str(),
                                     [road, ours, items, oursTime, cold](benchmark::State& st) {
                                         // The context is made once, outside the loop, so that
                                         // building the filters is not counted in the time of a
                                         // call.
                                         SwsContext* c = sws_getContext(1920, 1080, AV_PIX_FMT_UYVY422, road->dw,
                                                                        road->dh, AV_PIX_FMT_NV12,
                                                                        SWS_AREA | SWS_ACCURATE_RND, nullptr,
                                                                        nullptr, nullptr);
                                         // NV12 has two planes, both dw bytes a row; the entries
                                         // not given are zero.
                                         const int ds[4] = {static_cast<int>(road->dw), static_cast<int>(road->dw)};
                                         const int ss[4] = {3840};
                                         size_t i = 0;
                                         for (auto _ : st) {
                                             if (cold) {
                                                 st.PauseTiming();
                                                 flush(road->src[i]);
                                                 flush(road->dst[i]);
                                                 st.ResumeTiming();
                                             }
                                             const uint8_t* sp[4] = {road->src[i].data()};
                                             uint8_t* y = road->dst[i].data();
                                             uint8_t* dp[4] = {y, y + size_t{road->dw} * road->dh};
                                             // The slice from row 0 with 1080 rows hands over the
                                             // whole frame in one call.
                                             sws_scale(c, sp, ss, 0, 1080, dp, ds);
                                             i = (i + 1) % road->src.size();
                                             benchmark::ClobberMemory();
                                         }
                                         // This must come before oursTime below. The loop starts
                                         // at frame 0, so dst[0] now holds the peer's picture, but
                                         // oursTime writes our own over it and the difference
                                         // would then always be 0.
                                         st.counters["max_diff_vs_ours"] = max_difference(road->dst[0], *ours);
                                         items(st);
                                         // Times the peer in the same way as oursTime times our
                                         // rows, a median of nine on unflushed frames, so that the
                                         // ratio compares like with like even in the cold runs.
                                         const double peer = seconds_per_call(
                                             [&](size_t k) {
                                                 const uint8_t* sp[4] = {road->src[k].data()};
                                                 uint8_t* y = road->dst[k].data();
                                                 uint8_t* dp[4] = {y, y + size_t{road->dw} * road->dh};
                                                 sws_scale(c, sp, ss, 0, 1080, dp, ds);
                                             },
                                             road->src.size());
                                         sws_freeContext(c);
                                         const double mine = oursTime();
                                         st.counters["ours_ms"] = 1e3 * mine;
                                         st.counters["peer_ms"] = 1e3 * peer;
                                         // Above 1 our rows are faster: 3 ms for the peer against
                                         // 1.5 ms for ours gives 2.
                                         st.counters["peer_over_ours"] = peer / mine;
                                     });
        benchmark::RegisterBenchmark(("libyuv_UYVYToNV12_NV12Scale_box/" + size).c_str(),
                                     [road, ours, items, oursTime, cold](benchmark::State& st) {
                                         // Holds the full-size NV12 picture between the two libyuv
                                         // calls: 2,073,600 luma bytes, then half as many of
                                         // chroma. It is allocated once, so the allocation is not
                                         // timed.
                                         std::vector<uint8_t> mid(size_t{1920} * 1080 * 3 / 2);
                                         // Used by both the benchmark loop and seconds_per_call,
                                         // so the two measure the same pair of calls.
                                         auto run = [&](size_t i) {
                                             uint8_t* y = road->dst[i].data();
                                             const uint32_t dw = road->dw, dh = road->dh;
                                             libyuv::UYVYToNV12(road->src[i].data(), 3840, mid.data(), 1920,
                                                                mid.data() + 1920 * 1080, 1920, 1920, 1080);
                                             libyuv::NV12Scale(mid.data(), 1920, mid.data() + 1920 * 1080, 1920, 1920,
                                                               1080, y, static_cast<int>(dw),
                                                               y + size_t{dw} * dh, static_cast<int>(dw),
                                                               static_cast<int>(dw), static_cast<int>(dh),
                                                               libyuv::kFilterBox);
                                         };
                                         size_t i = 0;
                                         for (auto _ : st) {
                                             if (cold) {
                                                 st.PauseTiming();
                                                 flush(road->src[i]);
                                                 flush(road->dst[i]);
                                                 st.ResumeTiming();
                                             }
                                             run(i);
                                             i = (i + 1) % road->src.size();
                                             benchmark::ClobberMemory();
                                         }
                                         // Read before oursTime, which replaces libyuv's picture
                                         // in dst[0] with ours.
                                         st.counters["max_diff_vs_ours"] = max_difference(road->dst[0], *ours);
                                         items(st);
                                         const double peer = seconds_per_call(run, road->src.size());
                                         const double mine = oursTime();
                                         st.counters["ours_ms"] = 1e3 * mine;
                                         st.counters["peer_ms"] = 1e3 * peer;
                                         st.counters["peer_over_ours"] = peer / mine;
                                     });
    }
}

// A family's frames by the part of its name that says its ratio: the
// area reducers, the packed to NV12 families, the DV codecs' width ratios,
// the any-ratio enlargement and the two-dimensional enlargers into 1080 rows.
struct Geometry {
    // Looked for anywhere in a family's name, and the first entry that matches wins, so a narrower
    // part must stand before a wider one that would match the same name.
    std::string_view part;
    eColorFormat destination;
    // Pairs of source width and destination width, each of which gets its own hot and cold
    // benchmarks.
    std::vector<std::pair<uint32_t, uint32_t>> widths;
    uint32_t sourceHeight = 1080;
};

// Returns a reference to one table built on the first call. The search in add_families relies on
// that, as it takes begin() and end() from separate calls and keeps an iterator into the table.
const std::vector<Geometry>& geometries()
{
    // The widths must fit the ratio of their kernel: 1920 * 6 / 8 = 1440 for 8 to 6, 720 * 8 / 3 =
    // 1920 for 3 to 8, while 1920 to 1000 is 1.92 to 1, between 1 and 3. A trailing 540 or 360 is
    // the source height that a vertical factor of 2 or 3 brings to 1080 rows.
    static const std::vector<Geometry> g = {
        {"yxyz_image_down_horz_1till3to1", QV_FORMAT_UYVY, {{1920, 1000}}},
        {"yxyz_image_down_horz_8u", QV_FORMAT_UYVY, {{1920, 600}, {1920, 240}}},
        {"to_nv12_down_horz_2to1", QV_FORMAT_NV12, {{1920, 960}}},
        {"to_nv12_down_horz_8u", QV_FORMAT_NV12, {{1920, 1280}}},
        {"down_horz_8to6", QV_FORMAT_UYVY, {{1920, 1440}}},
        {"down_horz_6to4", QV_FORMAT_UYVY, {{1920, 1280}}},
        {"up_horz_6to8", QV_FORMAT_UYVY, {{1440, 1920}, {960, 1280}}},
        {"up_horz_4to6", QV_FORMAT_UYVY, {{1280, 1920}}},
        {"image_up_horz_8u", QV_FORMAT_UYVY, {{720, 1920}, {1440, 1920}}},
        {"up_1to2", QV_FORMAT_UYVY, {{960, 1920}}, 540},
        {"3to8_vert_1to2", QV_FORMAT_UYVY, {{720, 1920}}, 540},
        {"up_1to3", QV_FORMAT_UYVY, {{640, 1920}}, 360},
    };
    return g;
}

// Every family of the unit's check unit over UYVY frames (a YUY2 twin is
// its UYVY family's rows over the other order); the buffer families run as
// roads, a scaling step and its descale. A family no geometry names is
// reported, so that a new one is not left out unseen.
void add_families()
{
    for (const qvts::RegisteredFamily* f : qvts::families_matching("*")) {
        const std::string_view name = f->family;
        if (f->source.find("qv_scale_packed_check") == std::string_view::npos ||
            name.find("yuy2") != std::string_view::npos || name.find("buffer") != std::string_view::npos)
            continue;
        const auto g = std::find_if(geometries().begin(), geometries().end(),
                                    [&](const Geometry& x) { return name.find(x.part) != std::string_view::npos; });
        if (g == geometries().end()) {
            // A string_view need not end in a zero byte, so its length is passed as the precision.
            std::fprintf(stderr, "no frames for %.*s: left out\n", static_cast<int>(name.size()), name.data());
            continue;
        }
        add_family_cases(*f, g->destination, g->widths, g->sourceHeight);
    }
    // The divisors are 4 and 16 for the factors 2 and 4, powers of two that the log2 descale can
    // take; factor 3 divides by 9 and so needs the other descale. Factors 3 and 4 share one step
    // family, which is told the factor on each call.
    add_buffer_road<qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl,
                    qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl>(2);
    add_buffer_road<qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl,
                    qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl>(3);
    add_buffer_road<qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl,
                    qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl>(4);
}

QVTS_BENCHMARK_HOOK(&add_families);

} // namespace

QVTS_BENCHMARK_MAIN("")

// YADIF against libavfilter's yadif filter. With means and halvings that
// truncate and the vertical score one lower, the row walk must give the
// filter's bytes exactly on every rebuilt sample away from the picture's
// edges; with the production rounding the drivers must stay within one
// level almost everywhere on smooth moving content.
#include "qv_video_processing/qv_deinterlace_row_yadif.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qv_video_processing/tests/qv_yadif_test_pictures.h"

#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Picture size shared by the peer's graph, the planes, the packed buffers and the driver's
// rectangle, so all of them must change together. Both must stay even: 4:2:0 chroma is 64 by 32
// here, and the packed layout stores luma in pairs.
constexpr int kW = 128;
constexpr int kH = 64;

// Samples lie row after row without padding, so w is also the stride handed to the row template
// and to the drivers. row() does no range check.
struct Plane {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    uint8_t* row(int y) { return px.data() + static_cast<size_t>(y) * w; }
    const uint8_t* row(int y) const { return px.data() + static_cast<size_t>(y) * w; }
};

struct Picture {
    std::vector<Plane> planes;
};

// The shifts size the chroma planes and also choose the colour format in describe(), so a new
// entry needs a matching case there.
struct Format {
    const char* name;
    AVPixelFormat av;
    int chromaWShift, chromaHShift; // -1: no chroma planes
};

// The packed test takes entry 1 by index and relies on it being 4:2:2, so the order matters.
const Format kFormats[] = {
    {"gray", AV_PIX_FMT_GRAY8, -1, -1},
    {"yuv422p", AV_PIX_FMT_YUV422P, 1, 0},
    {"yuv444p", AV_PIX_FMT_YUV444P, 0, 0},
    {"yuv420p", AV_PIX_FMT_YUV420P, 1, 1},
};

// Moving edges over noise: direction choices and clamps of every kind.
// Smooth: a slow moving wave, where the two roundings stay close.
Picture make_picture(const Format& f, int t, bool smooth, std::mt19937_64& rng)
{
    Picture p;
    const int n = f.chromaWShift < 0 ? 1 : 3;
    for (int i = 0; i < n; ++i) {
        Plane pl;
        // Plane 0 skips the shift, which keeps gray's -1 from ever being used as a shift count.
        pl.w = i == 0 ? kW : kW >> f.chromaWShift;
        pl.h = i == 0 ? kH : kH >> f.chromaHShift;
        pl.px.resize(static_cast<size_t>(pl.w) * pl.h);
        for (int y = 0; y < pl.h; ++y)
            for (int x = 0; x < pl.w; ++x) {
                double v;
                if (smooth) {
                    // The wave spans at most 128 ± 80, that is 48 to 208. It draws nothing from
                    // rng, so smooth pictures are the same on every run.
                    v = 128 + 50 * std::sin(0.09 * x + 0.05 * y + 0.5 * t + i) +
                        30 * std::cos(0.04 * x - 0.07 * y + 0.3 * t);
                } else {
                    // A slanted edge that moves five samples to the right per picture and seven
                    // per plane. In plane 0 at row 10 the bright side starts at x = 6 for t = 0
                    // and at x = 11 for t = 1.
                    const bool right = x > y / 2 + 5 * t + 7 * i;
                    // Noise of -20 to 20 gives 20..60 on the dark side and 180..220 on the bright
                    // side, so the two sides never overlap and the clamp below changes nothing.
                    v = (right ? 200 : 40) + static_cast<int>(rng() % 41) - 20;
                }
                pl.row(y)[x] = static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
            }
        p.planes.push_back(std::move(pl));
    }
    return p;
}

// The peer's frames for the pictures, one thread, its vector code off.
std::vector<Picture> run_peer(const Format& f, const std::vector<Picture>& in, int mode, bool tff)
{
    // This setting is global to libavutil and stays in force after the function returns. It has to
    // come before the graph is configured, since the filter picks its line routines while being
    // set up.
    av_force_cpu_flags(0);
    AVFilterGraph* graph = avfilter_graph_alloc();
    graph->nb_threads = 1;
    AVFilterContext *src = nullptr, *yadif = nullptr, *sink = nullptr;
    char args[160];
    std::snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=1/25:pixel_aspect=1/1", kW, kH, f.av);
    EXPECT_GE(avfilter_graph_create_filter(&src, avfilter_get_by_name("buffer"), "in", args, nullptr, graph), 0);
    // Modes 0 and 1 run the spatial interlacing check, 2 and 3 skip it; odd modes give one frame
    // per field. Parity is stated outright, and deint=all makes the filter work on every frame
    // whatever its flags say.
    const std::string options = "mode=" + std::to_string(mode) + ":parity=" + (tff ? "tff" : "bff") + ":deint=all";
    EXPECT_GE(avfilter_graph_create_filter(&yadif, avfilter_get_by_name("yadif"), "yadif", options.c_str(), nullptr,
                                           graph),
              0);
    EXPECT_GE(avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph),
              0);
    EXPECT_GE(avfilter_link(src, 0, yadif, 0), 0);
    EXPECT_GE(avfilter_link(yadif, 0, sink, 0), 0);
    EXPECT_GE(avfilter_graph_config(graph, nullptr), 0);

    std::vector<Picture> out;
    AVFrame* got = av_frame_alloc();
    // Takes every frame the sink can give now. A negative return ends the loop, both when more
    // input is needed and at the end of the stream.
    const auto drain = [&] {
        while (av_buffersink_get_frame(sink, got) >= 0) {
            // The copy only supplies the plane sizes; each sample is then overwritten. Rows are
            // copied one by one because linesize may be larger than the plane's width.
            Picture p = in[0];
            for (size_t i = 0; i < p.planes.size(); ++i)
                for (int y = 0; y < p.planes[i].h; ++y)
                    std::copy_n(got->data[i] + static_cast<ptrdiff_t>(y) * got->linesize[i], p.planes[i].w,
                                p.planes[i].row(y));
            out.push_back(std::move(p));
            // Drops the buffers but keeps the frame itself, so the next call can fill it again.
            av_frame_unref(got);
        }
    };
    for (size_t t = 0; t < in.size(); ++t) {
        AVFrame* frame = av_frame_alloc();
        frame->format = f.av;
        frame->width = kW;
        frame->height = kH;
        EXPECT_GE(av_frame_get_buffer(frame, 32), 0);
        for (size_t i = 0; i < in[t].planes.size(); ++i)
            for (int y = 0; y < in[t].planes[i].h; ++y)
                std::copy_n(in[t].planes[i].row(y), in[t].planes[i].w,
                            frame->data[i] + static_cast<ptrdiff_t>(y) * frame->linesize[i]);
        frame->interlaced_frame = 1;
        frame->top_field_first = tff ? 1 : 0;
        frame->pts = static_cast<int64_t>(t);
        // The source takes over the frame's buffer reference and leaves the frame blank, so the
        // free that follows releases only the shell.
        EXPECT_GE(av_buffersrc_add_frame(src, frame), 0);
        av_frame_free(&frame);
        drain();
    }
    // A null frame marks the end of the stream. The filter needs a following picture before it can
    // finish one, so the last picture's frames come out only after this.
    EXPECT_GE(av_buffersrc_add_frame(src, nullptr), 0);
    drain();
    av_frame_free(&got);
    avfilter_graph_free(&graph);
    return out;
}

// The rebuilt rows of one plane by the row template with the truncating
// policy, the way the drivers walk them (rows 2 .. h - 3).
template <bool check>
void walk_truncating(Plane& dst, const Plane& prev, const Plane& cur, const Plane& next, eFieldPosition kept,
                     bool tff)
{
    // The value of kept is the parity of the rows that stay, while the template wants to know
    // whether that field comes first in time. With tff, kept 0 gives 1 and kept 1 gives 0; with
    // bff the value passes unchanged. The result is therefore 1 for the first field and 0 for the
    // second.
    const auto parity = static_cast<eFieldPosition>(kept ^ (tff ? 1u : 0u));
    // YADIF reads two rows above and below the one it rebuilds, hence the margin of two. One
    // stride, dst.w, serves all four planes, so they must have equal sizes.
    for (int y = 2; y < dst.h - 2; ++y)
        if ((y & 1) != static_cast<int>(kept))
            qv_deinterlace_row_yadif<1, check, QuovantSoftware::yadif::truncating_rounding>(
                dst.row(y), prev.row(y), cur.row(y), next.row(y), dst.w, static_cast<uint32_t>(dst.w), parity);
}

// Our frame of pictures[1] (kept field, interlacing check by mode) against
// the peer's frame, as mismatches over the rebuilt interior samples.
size_t exact_mismatches(const std::vector<Picture>& pics, const Picture& peer, eFieldPosition kept, int mode, bool tff,
                        std::string& first)
{
    size_t bad = 0;
    for (size_t i = 0; i < pics[1].planes.size(); ++i) {
        // Starting from the current picture puts the kept rows in place already; the walk then
        // writes only the others.
        Plane dst = pics[1].planes[i];
        if (mode < 2)
            walk_truncating<true>(dst, pics[0].planes[i], pics[1].planes[i], pics[2].planes[i], kept, tff);
        else
            walk_truncating<false>(dst, pics[0].planes[i], pics[1].planes[i], pics[2].planes[i], kept, tff);
        for (int y = 2; y < dst.h - 2; ++y) {
            if ((y & 1) == static_cast<int>(kept))
                continue;
            // The direction search reaches sideways, so four samples at each end are left out. A
            // 64 sample chroma row is compared from 4 to 59.
            for (int x = 4; x < dst.w - 4; ++x)
                if (dst.row(y)[x] != peer.planes[i].row(y)[x] && bad++ == 0)
                    first = "plane " + std::to_string(i) + " row " + std::to_string(y) + " x " + std::to_string(x) +
                            ": " + std::to_string(dst.row(y)[x]) + " for " + std::to_string(peer.planes[i].row(y)[x]);
        }
    }
    return bad;
}

// Which of the peer's frames are the first and the second field of
// pictures[1]: one frame per picture in modes 0 and 2, two in 1 and 3.
std::vector<std::pair<eFieldPosition, size_t>> fields_of_mode(int mode, bool tff)
{
    const auto first = tff ? QV_TOP_FIELD : QV_BOTTOM_FIELD;
    const auto second = tff ? QV_BOTTOM_FIELD : QV_TOP_FIELD;
    if (mode == 0 || mode == 2)
        return {{first, 1}};
    // With two frames per picture, picture n gives frames 2n and 2n + 1, so the middle picture
    // owns 2 and 3. For tff, frame 2 keeps the top field and frame 3 the bottom one.
    return {{first, 2}, {second, 3}};
}

TEST(YadifPeer, TruncatingRowsEqualTheFilterExactly)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const Format& f : kFormats)
        for (const bool smooth : {false, true}) {
            // One set of three pictures serves all modes and field orders, and only the middle one
            // is judged, as it has a real neighbour on both sides. Per set that makes 12
            // comparisons: for each field order, one frame in modes 0 and 2 and two in modes 1 and
            // 3.
            std::vector<Picture> pics;
            for (int t = 0; t < 3; ++t)
                pics.push_back(make_picture(f, t, smooth, rng));
            for (int mode = 0; mode < 4; ++mode)
                for (const bool tff : {true, false}) {
                    const std::vector<Picture> peer = run_peer(f, pics, mode, tff);
                    for (const auto& [kept, index] : fields_of_mode(mode, tff)) {
                        // Stops the test before peer is indexed past its end if the filter gave
                        // fewer frames than expected.
                        ASSERT_LT(index, peer.size()) << f.name << " mode " << mode;
                        std::string first;
                        EXPECT_EQ(exact_mismatches(pics, peer[index], kept, mode, tff, first), 0u)
                            << f.name << (smooth ? " smooth" : " edges") << " mode " << mode
                            << (tff ? " tff" : " bff") << " kept " << kept << ": " << first;
                    }
                }
        }
}

// Packed rows take steps of 2 and 4 bytes: the same exactness on UYVY and
// YUY2 pictures packed from the peer's 4:2:2 planes.
TEST(YadifPeer, TruncatingPackedRowsEqualTheFilterExactly)
{
    std::mt19937_64& rng = qvts::test_rng();
    const Format& f = kFormats[1];
    std::vector<Picture> pics;
    for (int t = 0; t < 3; ++t)
        pics.push_back(make_picture(f, t, false, rng));
    // Byte offsets inside a group of four bytes that carries two pixels. The second luma sample
    // lies two bytes after y.
    struct Order {
        const char* name;
        int y, u, v;
    };
    for (const Order order : {Order{"uyvy", 1, 0, 2}, Order{"yuy2", 0, 1, 3}})
        for (int mode = 0; mode < 4; ++mode)
            for (const bool tff : {true, false}) {
                const std::vector<Picture> peer = run_peer(f, pics, mode, tff);
                std::vector<std::vector<uint8_t>> packed(3, std::vector<uint8_t>(kW * 2 * kH));
                for (int t = 0; t < 3; ++t)
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            // For x = 5 the group starts at byte 8 of the row, and in uyvy the
                            // luma goes to 8 + 1 + 2 = 11. Both pixels of a pair write the same
                            // chroma bytes with the same values.
                            uint8_t* pair = &packed[t][y * kW * 2 + (x / 2) * 4];
                            pair[order.y + (x & 1) * 2] = pics[t].planes[0].row(y)[x];
                            pair[order.u] = pics[t].planes[1].row(y)[x / 2];
                            pair[order.v] = pics[t].planes[2].row(y)[x / 2];
                        }
                for (const auto& [kept, index] : fields_of_mode(mode, tff)) {
                    ASSERT_LT(index, peer.size());
                    std::vector<uint8_t> dst = packed[1];
                    const auto parity = static_cast<eFieldPosition>(kept ^ (tff ? 1u : 0u));
                    const ptrdiff_t stride = kW * 2;
                    for (int y = 2; y < kH - 2; ++y) {
                        if ((y & 1) == static_cast<int>(kept))
                            continue;
                        const ptrdiff_t o = y * stride;
                        using trunc = QuovantSoftware::yadif::truncating_rounding;
                        // The step comes in as an integral_constant so that its value, read from
                        // the type, can be a template argument. The offset moves all four pointers
                        // alike, and the stride stays in bytes.
                        const auto run = [&](auto step, int offset, uint32_t samples) {
                            if (mode < 2)
                                qv_deinterlace_row_yadif<decltype(step)::value, true, trunc>(
                                    dst.data() + o + offset, packed[0].data() + o + offset,
                                    packed[1].data() + o + offset, packed[2].data() + o + offset, stride, samples,
                                    parity);
                            else
                                qv_deinterlace_row_yadif<decltype(step)::value, false, trunc>(
                                    dst.data() + o + offset, packed[0].data() + o + offset,
                                    packed[1].data() + o + offset, packed[2].data() + o + offset, stride, samples,
                                    parity);
                        };
                        // The three passes touch separate bytes of the row, so their order is
                        // free. In uyvy the last luma sample falls on byte 1 + 127 * 2 = 255, the
                        // end of the 256 byte row.
                        run(std::integral_constant<int, 2>{}, order.y, kW);
                        run(std::integral_constant<int, 4>{}, order.u, kW / 2);
                        run(std::integral_constant<int, 4>{}, order.v, kW / 2);
                    }
                    size_t bad = 0;
                    for (int y = 2; y < kH - 2; ++y) {
                        if ((y & 1) == static_cast<int>(kept))
                            continue;
                        for (int x = 4; x < kW - 4; ++x)
                            bad += dst[y * stride + (x / 2) * 4 + order.y + (x & 1) * 2] != peer[index].planes[0].row(y)[x];
                        // The margin counts chroma samples here, so it spans twice as many pixels
                        // as the luma margin above.
                        for (int x = 4; x < kW / 2 - 4; ++x) {
                            bad += dst[y * stride + x * 4 + order.u] != peer[index].planes[1].row(y)[x];
                            bad += dst[y * stride + x * 4 + order.v] != peer[index].planes[2].row(y)[x];
                        }
                    }
                    EXPECT_EQ(bad, 0u) << order.name << " mode " << mode << (tff ? " tff" : " bff") << " kept "
                                       << kept;
                }
            }
}

// The image only points into p, so p must outlive it and its planes must not be resized meanwhile.
// Gray is tested first, and the vertical shift before the horizontal one, because 4:2:0 and 4:2:2
// both have a horizontal shift of 1.
IMAGE describe(Picture& p, const Format& f)
{
    IMAGE image{};
    image.format.colorFormat = f.chromaWShift < 0    ? QV_FORMAT_Y400
                               : f.chromaHShift == 1 ? QV_FORMAT_I420
                               : f.chromaWShift == 1 ? QV_FORMAT_Y422
                                                     : QV_FORMAT_Y444;
    image.format.dimension = {kW, kH};
    for (size_t i = 0; i < p.planes.size(); ++i) {
        image.pvPlane[i] = p.planes[i].px.data();
        image.planeStride[i] = p.planes[i].w;
    }
    return image;
}

// The production rounding through the drivers: kept rows are the peer's,
// and on smooth motion the rebuilt interior stays within one level almost
// everywhere. Noise flips direction choices, so no such bound holds there.
TEST(YadifPeer, ProductionDriversStayCloseOnSmoothMotion)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const Format& f : kFormats) {
        std::vector<Picture> pics;
        for (int t = 0; t < 3; ++t)
            pics.push_back(make_picture(f, t, true, rng));
        for (int mode = 0; mode < 4; ++mode)
            for (const bool tff : {true, false}) {
                const std::vector<Picture> peer = run_peer(f, pics, mode, tff);
                for (const auto& [kept, index] : fields_of_mode(mode, tff)) {
                    ASSERT_LT(index, peer.size());
                    Picture out = pics[1];
                    // Clearing the output forces the driver to write the kept rows itself. Smooth
                    // samples are never below 48, so a kept row left at zero would count as a
                    // mismatch.
                    for (auto& pl : out.planes)
                        std::fill(pl.px.begin(), pl.px.end(), uint8_t{0});
                    IMAGE d = describe(out, f), p0 = describe(pics[0], f), p1 = describe(pics[1], f),
                          p2 = describe(pics[2], f);
                    // The driver takes the kept field and the field order separately, not the
                    // combined parity the row template gets. The last argument turns the
                    // interlacing check on for modes 0 and 1.
                    ASSERT_EQ(qvDeinterlaceImageYADIF(&d, &p0, &p1, &p2, {0, 0, kW, kH}, kept,
                                                      tff ? QV_PIC_INTERLACED_TFF : QV_PIC_INTERLACED_BFF,
                                                      mode < 2 ? 1u : 0u),
                              QV_STATUS_OK);
                    // The rows this process selected give the reference
                    // rows' frame, which is held against the peer.
                    Picture byReference = pics[1];
                    {
                        // The inner braces limit this object's lifetime to the second driver call,
                        // so the next round's first call runs with the process's own choice again.
                        const yadif_tests::ReferenceRows referenceRows;
                        IMAGE r = describe(byReference, f);
                        ASSERT_EQ(qvDeinterlaceImageYADIF(&r, &p0, &p1, &p2, {0, 0, kW, kH}, kept,
                                                          tff ? QV_PIC_INTERLACED_TFF : QV_PIC_INTERLACED_BFF,
                                                          mode < 2 ? 1u : 0u),
                                  QV_STATUS_OK);
                    }
                    // Whole planes are compared, edges included. Comparing inside EXPECT_TRUE
                    // keeps a failure from printing every byte.
                    for (size_t i = 0; i < out.planes.size(); ++i)
                        EXPECT_TRUE(out.planes[i].px == byReference.planes[i].px) << f.name << " plane " << i;
                    size_t near = 0, total = 0, keptBad = 0;
                    double se = 0;
                    for (size_t i = 0; i < out.planes.size(); ++i) {
                        const Plane& o = out.planes[i];
                        const Plane& q = peer[index].planes[i];
                        for (int y = 0; y < o.h; ++y) {
                            const bool keptRow = (y & 1) == static_cast<int>(kept);
                            for (int x = 0; x < o.w; ++x) {
                                const int diff = o.row(y)[x] - q.row(y)[x];
                                if (keptRow) {
                                    // Kept rows are plain copies on both sides, so they are
                                    // compared over the full width and height; the interior
                                    // margins apply only to rebuilt rows.
                                    keptBad += diff != 0;
                                } else if (y >= 2 && y < o.h - 2 && x >= 4 && x < o.w - 4) {
                                    ++total;
                                    near += std::abs(diff) <= 1;
                                    se += diff * diff;
                                }
                            }
                        }
                    }
                    // With no error at all the ratio would divide by zero, so 99 stands for a
                    // perfect match.
                    const double psnr = se == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * total / se);
                    const std::string what = std::string(f.name) + " mode " + std::to_string(mode) +
                                             (tff ? " tff" : " bff") + " kept " + std::to_string(kept);
                    EXPECT_EQ(keptBad, 0u) << what;
                    // Integer products avoid rounding. Gray has 30 rebuilt rows of 120 samples,
                    // 3600 in all, so at least 3492 must be within one level.
                    EXPECT_GE(near * 100, total * 97) << what << ": " << near << " of " << total;
                    // Bounds the size of the few outliers the 97 percent rule lets through: 45 dB
                    // is a mean squared error of about 2.06. If 3 percent of samples were off by 8
                    // and the rest exact, the mean would be 1.92 and pass; off by 9 gives 2.43 and
                    // fails.
                    EXPECT_GE(psnr, 45.0) << what;
                }
            }
    }
}

} // namespace

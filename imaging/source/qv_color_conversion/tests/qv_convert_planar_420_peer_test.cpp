// The 4:2:0 conversions against independent peers: libyuv's NV12ToI420,
// I420ToNV12 and (on the rows it does not interpolate) I420ToUYVY,
// libswscale's unscaled nv12 and yuv420p conversions, and P010 read back
// through libavutil's p010le descriptor.
#include "qv_color_conversion/qv_color_conversion.h"

#include <gtest/gtest.h>

#include <libyuv.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <random>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Builds a descriptor that borrows the vectors' storage, so they must outlive it and must not be
// resized while it is in use. The order of the list becomes the plane order: an I420 caller passes
// Y, U, V. Planes that are not listed stay null with stride 0.
IMAGE image(eColorFormat format, uint32_t w, uint32_t h, std::initializer_list<std::pair<bytes*, ptrdiff_t>> planes)
{
    IMAGE im{};
    im.format = {format, {w, h}, 0, 0, DEFAULT};
    size_t i = 0;
    for (auto [plane, stride] : planes) {
        im.pvPlane[i] = plane->data();
        im.planeStride[i++] = stride;
    }
    return im;
}

// Takes the low byte of each draw of a seeded Mersenne Twister, whose sequence the C++ standard
// fixes, so a failing size fails again with the same data.
bytes random_bytes(size_t n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

// Both members must be even wherever a size is used here: the tests halve them with truncating
// division to size the chroma planes. A width of 3 would give one chroma sample, while libyuv
// rounds up and would write two.
struct Size {
    uint32_t w, h;
};
// Widths off every vector step, a frame line, even heights.
constexpr Size kSizes[] = {{2, 2}, {66, 6}, {720, 4}, {1922, 2}, {130, 10}};

// Checks both directions on one set of buffers: our I420 result is the input of the way back, and
// libyuv reads that same input. NV12 and I420 hold the same samples in different places, so the
// bytes must be equal with no tolerance.
TEST(PlanarPeers, Nv12AndI420BothWaysAgainstLibyuv)
{
    for (const Size s : kSizes) {
        const uint32_t w = s.w, h = s.h, cw = w / 2, ch = h / 2;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        // The interleaved plane has cw pairs of two bytes, hence w bytes per row. At 66 x 6 that
        // is 396 luma bytes, 198 interleaved bytes and 99 bytes each for U and V.
        bytes y = random_bytes(size_t{w} * h, w), uv = random_bytes(size_t{w} * ch, h);
        bytes oy(size_t{w} * h), ou(size_t{cw} * ch), ov(size_t{cw} * ch);
        bytes py(oy.size()), pu(ou.size()), pv(ov.size());
        const IMAGE nv12 = image(QV_FORMAT_NV12, w, h, {{&y, w}, {&uv, w}});
        const IMAGE i420 = image(QV_FORMAT_I420, w, h, {{&oy, w}, {&ou, cw}, {&ov, cw}});
        // qvConvertImage takes the destination first, libyuv the source first; swapping the
        // arguments would overwrite the random input.
        ASSERT_EQ(qvConvertImage(&i420, &nv12), QV_STATUS_OK);
        ASSERT_EQ(libyuv::NV12ToI420(y.data(), w, uv.data(), w, py.data(), w, pu.data(), cw, pv.data(), cw, w, h), 0);
        EXPECT_EQ(oy, py);
        EXPECT_EQ(ou, pu);
        EXPECT_EQ(ov, pv);

        bytes ny(oy.size()), nuv(uv.size()), qy(oy.size()), quv(uv.size());
        const IMAGE back = image(QV_FORMAT_NV12, w, h, {{&ny, w}, {&nuv, w}});
        ASSERT_EQ(qvConvertImage(&back, &i420), QV_STATUS_OK);
        ASSERT_EQ(libyuv::I420ToNV12(oy.data(), w, ou.data(), cw, ov.data(), cw, qy.data(), w, quv.data(), w, w, h), 0);
        EXPECT_EQ(ny, qy);
        EXPECT_EQ(nuv, quv);
    }
}

// libyuv point-samples chroma, so only the rows that repeat a chroma row
// (the even ones, and the last) are held against it.
TEST(PlanarPeers, I420ToUyvyEvenRowsAgainstLibyuv)
{
    for (const Size s : kSizes) {
        const uint32_t w = s.w, h = s.h, cw = w / 2, ch = h / 2;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        bytes y = random_bytes(size_t{w} * h, 1), u = random_bytes(size_t{cw} * ch, 2), v = random_bytes(size_t{cw} * ch, 3);
        bytes ours(size_t{w} * 2 * h), peer(ours.size());
        const IMAGE i420 = image(QV_FORMAT_I420, w, h, {{&y, w}, {&u, cw}, {&v, cw}});
        const IMAGE uyvy = image(QV_FORMAT_UYVY, w, h, {{&ours, 2 * w}});
        ASSERT_EQ(qvConvertImage(&uyvy, &i420), QV_STATUS_OK);
        ASSERT_EQ(libyuv::I420ToUYVY(y.data(), w, u.data(), cw, v.data(), cw, peer.data(), 2 * w, w, h), 0);
        for (uint32_t r = 0; r < h; ++r) {
            // At height 10 rows 0, 2, 4, 6, 8 and 9 are compared whole; at height 2 both rows are.
            const bool repeats = r % 2 == 0 || r + 1 == h;
            for (uint32_t x = 0; x < 2 * w; ++x) {
                // UYVY keeps chroma in the even bytes and luma in the odd ones, so luma is still
                // compared on the rows where chroma is averaged.
                if (repeats || x % 2 == 1) {
                    ASSERT_EQ(ours[size_t{r} * 2 * w + x], peer[size_t{r} * 2 * w + x]) << "row " << r << " byte " << x;
                }
            }
        }
    }
}

// Unscaled libswscale between nv12 and yuv420p moves samples unchanged.
TEST(PlanarPeers, Nv12AndYuv420pAgainstSwscale)
{
    // libswscale's vector rows store aligned: chroma rows of whole 16 bytes.
    for (const Size s : {Size{64, 4}, Size{704, 6}, Size{1920, 2}}) {
        // The three widths give chroma rows of 32, 352 and 960 bytes, multiples of 16 as the
        // vector stores need.
        const int w = int(s.w), h = int(s.h), cw = w / 2, ch = h / 2;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        bytes y = random_bytes(size_t(w) * h, 7), uv = random_bytes(size_t(w) * ch, 8);
        bytes oy(y.size()), ou(size_t(cw) * ch), ov(ou.size()), sy(y.size()), su(ou.size()), sv(ou.size());
        const IMAGE nv12 = image(QV_FORMAT_NV12, w, h, {{&y, w}, {&uv, w}});
        const IMAGE i420 = image(QV_FORMAT_I420, w, h, {{&oy, w}, {&ou, cw}, {&ov, cw}});
        ASSERT_EQ(qvConvertImage(&i420, &nv12), QV_STATUS_OK);

        // Equal input and output sizes keep libswscale from resampling. A context is bound to its
        // pair of formats, so the way back needs one of its own.
        SwsContext* a = sws_getContext(w, h, AV_PIX_FMT_NV12, w, h, AV_PIX_FMT_YUV420P, SWS_POINT | SWS_BITEXACT, nullptr, nullptr, nullptr);
        ASSERT_NE(a, nullptr);
        const uint8_t* in[4] = {y.data(), uv.data(), nullptr, nullptr};
        const int inStride[4] = {w, w, 0, 0};
        uint8_t* out[4] = {sy.data(), su.data(), sv.data(), nullptr};
        const int outStride[4] = {w, cw, cw, 0};
        // The image goes in as a single slice from row 0, and the return value is the number of
        // rows written. EXPECT rather than ASSERT lets a failure still reach the call that frees
        // the context.
        EXPECT_EQ(sws_scale(a, in, inStride, 0, h, out, outStride), h);
        sws_freeContext(a);
        EXPECT_EQ(oy, sy);
        EXPECT_EQ(ou, su);
        EXPECT_EQ(ov, sv);

        bytes ny(y.size()), nuv(uv.size()), ty(y.size()), tuv(uv.size());
        const IMAGE back = image(QV_FORMAT_NV12, w, h, {{&ny, w}, {&nuv, w}});
        ASSERT_EQ(qvConvertImage(&back, &i420), QV_STATUS_OK);
        SwsContext* b = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_NV12, SWS_POINT | SWS_BITEXACT, nullptr, nullptr, nullptr);
        ASSERT_NE(b, nullptr);
        const uint8_t* in2[4] = {oy.data(), ou.data(), ov.data(), nullptr};
        const int in2Stride[4] = {w, cw, cw, 0};
        uint8_t* out2[4] = {ty.data(), tuv.data(), nullptr, nullptr};
        const int out2Stride[4] = {w, w, 0, 0};
        EXPECT_EQ(sws_scale(b, in2, in2Stride, 0, h, out2, out2Stride), h);
        sws_freeContext(b);
        EXPECT_EQ(ny, ty);
        EXPECT_EQ(nuv, tuv);
    }
}

// Our P010 read through libavutil's description of p010le: every component
// is the 8-bit sample in the high bits of its word (10-bit value v << 2).
TEST(PlanarPeers, I420ToP010ReadThroughTheAvutilDescriptor)
{
    // The descriptor gives the plane, step, offset and shift of each component, so the layout is
    // judged by a definition from outside this project.
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AV_PIX_FMT_P010LE);
    ASSERT_NE(desc, nullptr);
    for (const Size s : kSizes) {
        const int w = int(s.w), h = int(s.h), cw = w / 2, ch = h / 2;
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        bytes y = random_bytes(size_t(w) * h, 9), u = random_bytes(size_t(cw) * ch, 10), v = random_bytes(size_t(cw) * ch, 11);
        // Samples take two bytes: a luma row is 2 * w bytes, and so is a chroma row of cw pairs.
        // Chroma has half as many rows.
        bytes py(size_t(w) * 2 * h), puv(size_t(w) * 2 * ch);
        const IMAGE i420 = image(QV_FORMAT_I420, w, h, {{&y, w}, {&u, cw}, {&v, cw}});
        IMAGE p010 = image(QV_FORMAT_P010, w, h, {{&py, 2 * w}, {&puv, 2 * w}});
        ASSERT_EQ(qvConvertImage(&p010, &i420), QV_STATUS_OK);
        const uint8_t* data[4] = {py.data(), puv.data(), nullptr, nullptr};
        const int linesize[4] = {2 * w, 2 * w, 0, 0};
        std::vector<uint16_t> line(static_cast<size_t>(w));
        for (int r = 0; r < h; ++r) {
            // Reads component 0 of row r into 16-bit elements, with the descriptor's shift
            // applied. A luma byte 0xAB is stored as 0xAB00 and comes back as 0x2AC, which is 171
            // << 2 = 684.
            av_read_image_line2(line.data(), data, linesize, desc, 0, r, 0, w, 0, 2);
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(line[size_t(x)], uint16_t(y[size_t(r) * w + x] << 2)) << "Y " << x << "," << r;
        }
        for (int r = 0; r < ch; ++r)
            for (int c = 1; c <= 2; ++c) {
                // Here r counts rows of the chroma plane, not of the image, and cw samples fill
                // the first half of the line buffer. Components 1 and 2 are U and V, so an
                // exchanged pair fails.
                av_read_image_line2(line.data(), data, linesize, desc, 0, r, c, cw, 0, 2);
                const bytes& plane = c == 1 ? u : v;
                for (int x = 0; x < cw; ++x)
                    ASSERT_EQ(line[size_t(x)], uint16_t(plane[size_t(r) * cw + x] << 2)) << "C" << c << " " << x << "," << r;
            }
    }
}

} // namespace

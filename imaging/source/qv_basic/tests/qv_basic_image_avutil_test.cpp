// Plane offsets, strides, sizes and region offsets checked against libavutil's
// own image layout code, at even sizes and at the odd ones where pairs and
// chroma rows round up.
#include "qv_basic/qv_basic_image.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/common.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Peer {
    eColorFormat format;
    AVPixelFormat peer;
    uint32_t planesToCompare; // side-by-side chroma has no libavutil layout beyond plane 1's start
    bool compareRegions;
};

const Peer kPeers[] = {
    {QV_FORMAT_I420, AV_PIX_FMT_YUV420P, 3, true},
    {QV_FORMAT_YV12, AV_PIX_FMT_YUV420P, 3, true}, // V and U planes take U's and V's places
    {QV_FORMAT_NV12, AV_PIX_FMT_NV12, 2, true},
    {QV_FORMAT_UYVY, AV_PIX_FMT_UYVY422, 1, true},
    {QV_FORMAT_YUY2, AV_PIX_FMT_YUYV422, 1, true},
    {QV_FORMAT_YVYU, AV_PIX_FMT_YVYU422, 1, true},
    {QV_FORMAT_Y422, AV_PIX_FMT_YUV422P, 3, true},
    {QV_FORMAT_Y444, AV_PIX_FMT_YUV444P, 3, true},
    {QV_FORMAT_Y400, AV_PIX_FMT_GRAY8, 1, true},
    {QV_FORMAT_BGR, AV_PIX_FMT_BGR24, 1, true},
    {QV_FORMAT_BGRA, AV_PIX_FMT_BGRA, 1, true},
    {QV_FORMAT_P010, AV_PIX_FMT_P010LE, 2, true},
    {QV_FORMAT_P016, AV_PIX_FMT_P016LE, 2, true},
    {QV_FORMAT_P210, AV_PIX_FMT_P210LE, 2, true},
    {QV_FORMAT_P216, AV_PIX_FMT_P216LE, 2, true},
    {QV_FORMAT_Y210, AV_PIX_FMT_Y210LE, 1, true},
    {QV_FORMAT_S400, AV_PIX_FMT_GRAY16LE, 1, true},
    {QV_FORMAT_S420, AV_PIX_FMT_YUV420P16LE, 1, false},
    {QV_FORMAT_S422, AV_PIX_FMT_YUV422P16LE, 1, false},
    {QV_FORMAT_P420, AV_PIX_FMT_YUV420P10LE, 3, true},
    {QV_FORMAT_P422, AV_PIX_FMT_YUV422P10LE, 3, true},
};

const qvSize kSizes[] = {{720, 576}, {1920, 1080}, {1280, 720}, {352, 288}, {16, 2}, {724, 10}};

int Step(const AVPixFmtDescriptor* desc, int plane)
{
    for (int c = 0; c < desc->nb_components; ++c)
        if (desc->comp[c].plane == plane)
            return desc->comp[c].step;
    return 0;
}

TEST(ImageAgainstAvutil, OffsetsStridesAndSizes)
{
    for (const Peer& peer : kPeers) {
        for (const qvSize& s : kSizes) {
            uint8_t* data[4] = {};
            int linesize[4] = {};
            uint8_t* const base = reinterpret_cast<uint8_t*>(uintptr_t{1} << 24); // layout only, never touched
            const int peerSize = av_image_fill_arrays(data, linesize, base, peer.peer, int(s.width), int(s.height), 1);
            ASSERT_GT(peerSize, 0);

            IMAGE image{};
            image.format.colorFormat = peer.format;
            image.format.dimension = s;
            ASSERT_EQ(qvSetUpImageByPointer(&image, base, size_t(peerSize)), QV_STATUS_OK)
                << peer.format << " " << s.width << "x" << s.height;
            EXPECT_EQ(qvGetImageSize(&image.format), size_t(peerSize)) << peer.format << " " << s.width;
            EXPECT_EQ(image.planeStride[0], linesize[0]) << peer.format;
            for (uint32_t p = 0; p < peer.planesToCompare; ++p) {
                EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[p]) - base, data[p] - base)
                    << peer.format << " " << s.width << "x" << s.height << " plane " << p;
                EXPECT_EQ(image.planeStride[p], linesize[p]) << peer.format << " plane " << p;
            }
            if (peer.planesToCompare == 1 && qvGetImageNumberOfPlanes(&image) > 1) { // chroma starts after luma
                EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[1]) - base, data[1] - base) << peer.format;
            }
        }
    }
}

TEST(ImageAgainstAvutil, RegionOffsets)
{
    const qvRegion regions[] = {{2, 2, 8, 4}, {6, 4, 10, 6}, {100, 50, 200, 100}, {0, 0, 720, 576}};
    for (const Peer& peer : kPeers) {
        if (!peer.compareRegions)
            continue;
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(peer.peer);
        for (const qvRegion& r : regions) {
            uint8_t* data[4] = {};
            int linesize[4] = {};
            uint8_t* const base = reinterpret_cast<uint8_t*>(uintptr_t{1} << 24);
            ASSERT_GT(av_image_fill_arrays(data, linesize, base, peer.peer, 720, 576, 1), 0);
            IMAGE image{};
            image.format.colorFormat = peer.format;
            image.format.dimension = {720, 576};
            ASSERT_EQ(qvSetUpImageByPointer(&image, base, 1u << 24), QV_STATUS_OK);
            ASSERT_EQ(qvSetImageRegion(&image, r), QV_STATUS_OK) << peer.format;
            // Bottom-up formats count region rows from the end of the buffer.
            const int row = qvGetColorFormatDescription(&image.format)->upSideDownFlag ? 576 - r.y - r.height : r.y;
            for (uint32_t p = 0; p < peer.planesToCompare; ++p) {
                const int shiftW = p ? desc->log2_chroma_w : 0;
                const int shiftH = p ? desc->log2_chroma_h : 0;
                const ptrdiff_t expected =
                    (data[p] - base) + ptrdiff_t(row >> shiftH) * linesize[p] + ptrdiff_t(r.x >> shiftW) * Step(desc, p);
                EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[p]) - base, expected)
                    << peer.format << " plane " << p << " region " << r.x << "," << r.y;
            }
        }
    }
}

// Odd widths and heights: the last pixel has no partner in its pair, the
// last luma row none in its chroma row.
const qvSize kOddSizes[] = {
    {721, 577}, {721, 576}, {720, 577}, {1, 1}, {3, 3}, {1919, 5},
};

// libavutil lays planes out tight; ours keep plane 0's pitch at the format's
// alignment and place the chroma planes after the height rounded up to the
// chroma subsampling. What both must agree on: every plane holds
// libavutil's rows of libavutil's row length, apart from the other planes and
// inside the size we report. A tight picture copied in through our planes and
// out again comes back unchanged, and under ASan no row may touch a byte past
// the buffer.
TEST(ImageAgainstAvutil, OddSizesHoldEveryRowOfThePeer)
{
    std::mt19937_64 rng(20261217);
    for (const Peer& peer : kPeers) {
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(peer.peer);
        for (const qvSize& s : kOddSizes) {
            const int w = int(s.width), h = int(s.height);
            const std::string where = std::to_string(peer.format) + " " + std::to_string(w) + "x" + std::to_string(h);
            IMAGE image{};
            image.format.colorFormat = peer.format;
            image.format.dimension = s;
            std::vector<uint8_t> ours(qvGetImageSize(&image.format));
            ASSERT_EQ(qvSetUpImageByPointer(&image, ours.data(), ours.size()), QV_STATUS_OK) << where;

            int lines[4] = {};
            ASSERT_GE(av_image_fill_linesizes(lines, peer.peer, w), 0);
            const int planes = av_pix_fmt_count_planes(peer.peer);
            ASSERT_EQ(uint32_t(planes), qvGetImageNumberOfPlanes(&image)) << where;
            uint8_t* dst[4] = {};
            int dstLines[4] = {};
            for (int p = 0; p < planes; ++p) {
                const int rows = p ? AV_CEIL_RSHIFT(h, desc->log2_chroma_h) : h;
                EXPECT_EQ(qvGetImagePlaneWidth(&image, uint32_t(p)), size_t(lines[p])) << where << " plane " << p;
                EXPECT_EQ(qvGetImagePlaneHeight(&image, uint32_t(p)), uint32_t(rows)) << where << " plane " << p;
                EXPECT_GE(image.planeStride[p], lines[p]) << where << " plane " << p;
                dst[p] = static_cast<uint8_t*>(image.pvPlane[p]);
                dstLines[p] = int(image.planeStride[p]);
            }

            const int tightSize = av_image_get_buffer_size(peer.peer, w, h, 1);
            ASSERT_GT(tightSize, 0);
            std::vector<uint8_t> tight(static_cast<size_t>(tightSize)), back(static_cast<size_t>(tightSize));
            for (size_t i = 0; i < tight.size(); i += 8) {
                const uint64_t v = rng();
                std::memcpy(tight.data() + i, &v, std::min<size_t>(8, tight.size() - i));
            }
            uint8_t* src[4] = {};
            int srcLines[4] = {};
            ASSERT_GT(av_image_fill_arrays(src, srcLines, tight.data(), peer.peer, w, h, 1), 0);
            const uint8_t* srcConst[4] = {src[0], src[1], src[2], src[3]};
            av_image_copy(dst, dstLines, srcConst, srcLines, peer.peer, w, h);
            const uint8_t* oursConst[4] = {dst[0], dst[1], dst[2], dst[3]};
            ASSERT_EQ(av_image_copy_to_buffer(back.data(), tightSize, oursConst, dstLines, peer.peer, w, h, 1),
                      tightSize)
                << where;
            EXPECT_TRUE(back == tight) << where << ": planes overlap or rows are cut";
        }
    }
}

// Our own padding at 721 x 577, where libavutil's tight layout differs: plane
// 0's pitch rounds up to the format's minimum alignment and to whole chroma
// samples, and the chroma planes start after the height rounded up to the
// vertical subsampling.
TEST(ImageAgainstAvutil, OddSizesKeepOurPadding)
{
    struct Layout {
        eColorFormat format;
        ptrdiff_t pitch, plane1, stride1, plane2;
        size_t size;
    };
    const Layout kLayouts[] = {
        // 722 x 578 luma, 361 x 289 per chroma plane (libavutil: 624675 bytes)
        {QV_FORMAT_I420, 722, 722 * 578, 361, 722 * 578 + 361 * 289, 625974},
        {QV_FORMAT_NV12, 722, 722 * 578, 722, 0, 625974},
        {QV_FORMAT_Y422, 722, 722 * 577, 361, 722 * 577 + 361 * 577, 833188},
        // 16-bit samples: a chroma row of 361 samples needs a 1444-byte luma pitch
        {QV_FORMAT_P420, 1444, 1444 * 578, 722, 1444 * 578 + 722 * 289, 1251948},
        {QV_FORMAT_P010, 1444, 1444 * 578, 1444, 0, 1251948},
        // the last pixel keeps its pair: 361 pairs of 4 and of 8 bytes
        {QV_FORMAT_UYVY, 1444, 0, 0, 0, 1444 * 577},
        {QV_FORMAT_Y210, 2888, 0, 0, 0, 2888 * 577},
    };
    uint8_t* const base = reinterpret_cast<uint8_t*>(uintptr_t{1} << 24); // layout only, never touched
    for (const Layout& l : kLayouts) {
        IMAGE image{};
        image.format.colorFormat = l.format;
        image.format.dimension = {721, 577};
        ASSERT_EQ(qvSetUpImageByPointer(&image, base, l.size), QV_STATUS_OK) << l.format;
        EXPECT_EQ(qvGetImageSize(&image.format), l.size) << l.format;
        EXPECT_EQ(image.planeStride[0], l.pitch) << l.format;
        if (l.plane1) {
            EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[1]) - base, l.plane1) << l.format;
            EXPECT_EQ(image.planeStride[1], l.stride1) << l.format;
        }
        if (l.plane2) {
            EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[2]) - base, l.plane2) << l.format;
        }
    }
}

} // namespace

// Plane offsets, strides, sizes and region offsets checked against libavutil's
// own image layout code.
#include "qv_basic/qv_basic_image.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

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

} // namespace

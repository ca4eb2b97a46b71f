// The picture geometry of the nine DV-family layouts: every layout covers
// its picture exactly once, the worked positions of IEC 61834-2 / SMPTE 370M
// layouts, the tables against their rules, and the readers moving the right
// samples through the MCU load kernels.
#include "qv_dv/CDV100ImageReader.h"
#include "qv_dv/CDV100ImageWriter.h"
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDV100_1080i60MbPos.h"
#include "qv_dv/CDV100_720p50MbPos.h"
#include "qv_dv/CDV100_720p60MbPos.h"
#include "qv_dv/CDVImageReader.h"
#include "qv_dv/CDVImageWriter.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

struct Rect {
    uint32_t x, y, w, h;
};

// Counts how often each luma sample is covered; reports the first sample
// covered twice or left out, and rectangles that leave the picture.
class Coverage {
public:
    Coverage(uint32_t w, uint32_t h) : m_w(w), m_h(h), m_count(size_t{w} * h, 0) {}
    void add(Rect r)
    {
        ++m_macroblocks;
        if (r.x + r.w > m_w || r.y + r.h > m_h) {
            if (m_error.empty())
                m_error = "macroblock at " + std::to_string(r.x) + "," + std::to_string(r.y) + " leaves the picture";
            return;
        }
        for (uint32_t y = r.y; y < r.y + r.h; ++y)
            for (uint32_t x = r.x; x < r.x + r.w; ++x)
                if (++m_count[size_t{y} * m_w + x] == 2 && m_error.empty())
                    m_error = "sample " + std::to_string(x) + "," + std::to_string(y) + " covered twice";
    }
    std::string verdict() const
    {
        if (!m_error.empty())
            return m_error;
        for (size_t i = 0; i < m_count.size(); ++i)
            if (m_count[i] != 1)
                return "sample " + std::to_string(i % m_w) + "," + std::to_string(i / m_w) + " not covered";
        return "";
    }
    uint32_t macroblocks() const { return m_macroblocks; }

private:
    uint32_t m_w, m_h;
    std::vector<uint8_t> m_count;
    std::string m_error;
    uint32_t m_macroblocks = 0;
};

struct SdLayout {
    const char* name;
    eVideoFormat compression;
    uint32_t height;
    uint32_t sequences;
    uint32_t macroblocks;
};

constexpr SdLayout kSdLayouts[] = {
    {"dv525_411", QV_VIDEO_DV, 480, 10, 1350},
    {"dvcpro525_411", QV_VIDEO_DVCPRO, 480, 10, 1350},
    {"dvcpro625_411", QV_VIDEO_DVCPRO, 576, 12, 1620},
    {"dv625_420", QV_VIDEO_DV, 576, 12, 1620},
    {"dvcpro50_525", QV_VIDEO_DVCPRO50, 480, 20, 2700},
    {"dvcpro50_625", QV_VIDEO_DVCPRO50, 576, 24, 3240},
};

IMAGE_FORMAT format_of(eColorFormat f, uint32_t w, uint32_t h)
{
    IMAGE_FORMAT fmt{};
    fmt.colorFormat = f;
    fmt.dimension = {w, h};
    fmt.colorSpace = ITUR_BT601_5;
    return fmt;
}

// A descriptor the geometry alone looks at; nothing is read through it.
IMAGE descriptor(eColorFormat f, uint32_t w, uint32_t h)
{
    IMAGE img{};
    img.format = format_of(f, w, h);
    img.planeStride[0] = ptrdiff_t{w} * 4;
    return img;
}

Rect sd_rect(const CDVImage& image, uint32_t s, uint32_t k, uint32_t j)
{
    const qvPoint16u p = image.GetImagePosition(s, k, j);
    if (image.Layout() == eDVMCULayout::L411 && j == 4 && k >= 24)
        return {p.x, p.y, 16, 16};
    return {p.x, p.y, image.GetMBWidth(), image.GetMBHeight()};
}

TEST(DvGeometry, StandardDefinitionLayoutsCoverTheirPictureOnce)
{
    for (const SdLayout& l : kSdLayouts) {
        CDVImage image;
        ASSERT_EQ(image.Initialize(descriptor(QV_FORMAT_UYVY, 720, l.height), l.compression), QV_STATUS_OK) << l.name;
        Coverage cover(720, l.height);
        for (uint32_t s = 0; s < l.sequences; ++s)
            for (uint32_t k = 0; k < 27; ++k)
                for (uint32_t j = 0; j < 5; ++j)
                    cover.add(sd_rect(image, s, k, j));
        EXPECT_EQ(cover.verdict(), "") << l.name;
        EXPECT_EQ(cover.macroblocks(), l.macroblocks) << l.name;
    }
}

template <class Pos>
Rect hd_rect(Pos& pos, uint32_t j)
{
    const qvPoint16u p = CDV100Image::GetImagePosition(pos, j);
    return pos.IsBottomMacroblock() ? Rect{p.x, p.y, 32, 8} : Rect{p.x, p.y, 16, 16};
}

template <class Pos>
void cover_hd(const char* name, eDVStreamType type, uint32_t w, uint32_t h, uint32_t offset, uint32_t expected,
              uint32_t expectTop = 0, uint32_t expectBottom = 0)
{
    Coverage cover(w, h);
    uint32_t top = 0, bottom = 0;
    const uint32_t sequences = qvDVNumDIFSequences(type);
    for (uint32_t s = 0; s < sequences; ++s) {
        for (uint32_t k = 0; k < 27; ++k) {
            Pos pos(s, k, offset);
            ASSERT_EQ(pos.IsValidSegment(), qvDVSequenceCarriesPicture(type, s)) << name << " sequence " << s;
            if (!pos.IsValidSegment())
                continue;
            for (uint32_t j = 0; j < 5; ++j) {
                const Rect r = hd_rect(pos, j);
                EXPECT_EQ(pos.IsInterlacedPossible(), !pos.IsBottomMacroblock());
                top += s == 11 && r.y == 0 ? 1 : 0;
                bottom += pos.IsBottomMacroblock() ? 1 : 0;
                cover.add(r);
            }
        }
    }
    EXPECT_EQ(cover.verdict(), "") << name << " offset " << offset;
    EXPECT_EQ(cover.macroblocks(), expected) << name;
    if (expectTop) {
        EXPECT_EQ(top, expectTop) << name;
    }
    EXPECT_EQ(bottom, expectBottom) << name;
}

TEST(DvGeometry, Dvcpro100LayoutsCoverTheirPictureOnce)
{
    cover_hd<CDV100_1080i60MbPos>("1080i60", DV100_1080i60, 1280, 1080, 0, 5400, 0, 40);
    cover_hd<CDV100_1080i50MbPos>("1080i50", DV100_1080i50, 1440, 1080, 0, 6075, 90, 45);
    for (uint32_t offset : {0u, 2u}) {
        cover_hd<CDV100_720p60MbPos>("720p60", DV100_720p60, 960, 720, offset, 2700);
        cover_hd<CDV100_720p50MbPos>("720p50", DV100_720p50, 960, 720, offset, 2700);
    }
}

TEST(DvGeometry, WorkedPositions)
{
    CDVImage dv525;
    ASSERT_EQ(dv525.Initialize(descriptor(QV_FORMAT_UYVY, 720, 480), QV_VIDEO_DV), QV_STATUS_OK);
    const qvPoint16u a = dv525.GetImagePosition(0, 0, 0);
    EXPECT_EQ(a.x, 288);
    EXPECT_EQ(a.y, 96);
    const qvPoint16u b = dv525.GetImagePosition(0, 26, 4);
    EXPECT_EQ(b.x, 704);
    EXPECT_EQ(b.y, 224);

    struct Case {
        uint32_t s, k, j, x, y;
        bool bottom;
    };
    const Case cases[] = {
        {0, 0, 0, 576, 256, false},
        {1, 13, 4, 960, 0, false},    // x0 1280, y0 448: folded into the top band
        {1, 14, 4, 160, 1040, false}, // y0 640: into lines 1024-1071
        {8, 6, 4, 0, 1072, true},     // y0 960: the bottom strip
    };
    for (const Case& c : cases) {
        CDV100_1080i60MbPos pos(c.s, c.k, 0);
        pos.SetMacroblockIndex(c.j);
        EXPECT_EQ(pos.GetMacroblockCoord().x, c.x) << c.s << "," << c.k << "," << c.j;
        EXPECT_EQ(pos.GetMacroblockCoord().y, c.y) << c.s << "," << c.k << "," << c.j;
        EXPECT_EQ(pos.IsBottomMacroblock(), c.bottom);
    }
}

// The tables against the rules as the formats state them.
TEST(DvGeometry, OffsetTables)
{
    const uint32_t C[5] = {2, 1, 3, 0, 4}, O[5] = {2, 6, 8, 0, 4};
    for (uint32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(SuperBlockOffsets::Horizontal[j], 144 * C[j]);
        for (uint32_t s = 0; s < 24; ++s) {
            EXPECT_EQ(SuperBlockOffsets::Vertical_625_422[s][j], 24 * (s / 12) + 48 * ((s % 12 + O[j]) % 12));
            if (s < 10) {
                EXPECT_EQ(SuperBlockOffsets::Vertical_525[s][j], 48 * ((s + O[j]) % 10));
            }
        }
    }
    // Format_420 columns of three run down, up, down ...
    EXPECT_EQ(MacroBlockOffsets::Format_420[3][0].y, 32);
    EXPECT_EQ(MacroBlockOffsets::Format_420[5][0].y, 0);
    EXPECT_EQ(MacroBlockOffsets::Format_422[26][2].x, 128);
    EXPECT_EQ(MacroBlockOffsets::Format_422[26][2].y, 16);
    // 4:1:1 column 4 ends in three 16 x 16 macroblocks; columns 1 and 3 start with three at x 0.
    EXPECT_EQ(MacroBlockOffsets::Format_411[25][4].y, 16);
    EXPECT_EQ(MacroBlockOffsets::Format_411[25][0].y, 8);
    EXPECT_EQ(MacroBlockOffsets::Format_411[2][1].y, 40);
    EXPECT_EQ(MacroBlockOffsets::Format_411[9][2].x, 64);
    EXPECT_EQ(MacroBlockOffsets::Format_411[9][2].y, 0);
    EXPECT_EQ(MacroBlockOffsets::Format_720p[30].x, 16 * 0);
    EXPECT_EQ(MacroBlockOffsets::Format_720p[30].y, 16);
}

TEST(DvGeometry, InitializeStatuses)
{
    CDVImage image;
    EXPECT_EQ(image.Initialize(descriptor(QV_FORMAT_UYVY, 704, 480), QV_VIDEO_DV), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(image.Initialize(descriptor(QV_FORMAT_UYVY, 720, 486), QV_VIDEO_DV), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(image.Initialize(descriptor(QV_FORMAT_I420, 720, 480), QV_VIDEO_DV), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(image.Initialize(descriptor(QV_FORMAT_UYVY, 720, 480), QV_VIDEO_DVCPRO100), QV_ERROR_BAD_FORMAT);
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16,
                           QV_FORMAT_Y41P, QV_FORMAT_DV12})
        EXPECT_EQ(image.Initialize(descriptor(f, 720, 576), QV_VIDEO_DVCPRO50), QV_STATUS_OK) << f;

    // Neither Y41P nor DV12 can be read; the other six in every layout.
    for (const SdLayout& l : kSdLayouts) {
        CDVImageReader reader;
        for (eColorFormat f : {QV_FORMAT_Y41P, QV_FORMAT_DV12})
            EXPECT_EQ(reader.Initialize(descriptor(f, 720, l.height), l.compression), QV_ERROR_BAD_FORMAT) << l.name;
        for (eColorFormat f :
             {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_Y16})
            EXPECT_EQ(reader.Initialize(descriptor(f, 720, l.height), l.compression), QV_STATUS_OK) << l.name << f;
    }

    CDV100Image hd;
    EXPECT_EQ(hd.Initialize(descriptor(QV_FORMAT_UYVY, 1920, 1080), QV_VIDEO_DVCPRO100), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(hd.Initialize(descriptor(QV_FORMAT_UYVY, 1280, 720), QV_VIDEO_DVCPRO100), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(hd.Initialize(descriptor(QV_FORMAT_Y41P, 1440, 1080), QV_VIDEO_DVCPRO100), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(hd.Initialize(descriptor(QV_FORMAT_UYVY, 1440, 1080), QV_VIDEO_DVCPRO50), QV_ERROR_BAD_FORMAT);
    // Any of the three sizes whatever the stream: the decoder keeps the pairs apart.
    for (qvSize size : {qvSize{1440, 1080}, qvSize{1280, 1080}, qvSize{960, 720}})
        EXPECT_EQ(hd.Initialize(descriptor(QV_FORMAT_BGRA, size.width, size.height), QV_VIDEO_DVCPRO100),
                  QV_STATUS_OK);
    CDV100ImageReader hdReader;
    EXPECT_EQ(hdReader.Initialize(descriptor(QV_FORMAT_Y16, 960, 720), QV_VIDEO_DVCPRO100), QV_STATUS_OK);
}

// Luma of a picture built so that every sample tells where it is.
uint8_t luma_at(uint32_t x, uint32_t y)
{
    return static_cast<uint8_t>(16 + (x * 7 + y * 13) % 220);
}

void fill_luma(qvts::GuardedImage& img)
{
    const qvts::PixelAccess px(*img.image());
    const qvSize d = img.image()->format.dimension;
    for (uint32_t y = 0; y < d.height; ++y)
        for (uint32_t x = 0; x < d.width; ++x) {
            px.set(qvts::Sample::Y, x, y, luma_at(x, y));
            px.set(qvts::Sample::U, x, y, 128);
            px.set(qvts::Sample::V, x, y, 128);
        }
}

// The luma blocks of one MCU against the picture: blocks of 8 x 8, `across`
// of them side by side, then the next band of 8 lines (lineOf maps the
// MCU's line to the picture's).
template <class LineOf>
std::string check_luma(const int16_t* mcu, uint32_t x0, uint32_t blocks, uint32_t across, LineOf lineOf)
{
    for (uint32_t b = 0; b < blocks; ++b)
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t c = 0; c < 8; ++c) {
                const uint32_t x = x0 + 8 * (b % across) + c, line = 8 * (b / across) + r;
                const uint32_t y = lineOf(line);
                const int want = luma_at(x, y) - 128;
                if (mcu[64 * b + 8 * r + c] != want)
                    return "block " + std::to_string(b) + " sample " + std::to_string(r) + "," + std::to_string(c) +
                           " (picture " + std::to_string(x) + "," + std::to_string(y) + "): " +
                           std::to_string(mcu[64 * b + 8 * r + c]) + ", want " + std::to_string(want);
            }
    return "";
}

TEST(DvGeometry, ReaderLoadsEachMacroblockFromItsPlace)
{
    for (const SdLayout& l : kSdLayouts) {
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
            qvts::GuardedImage img(format_of(f, 720, l.height), qvts::PlaneLayout{32, false, 0});
            fill_luma(img);
            CDVImageReader reader;
            ASSERT_EQ(reader.Initialize(*img.image(), l.compression), QV_STATUS_OK);
            std::vector<int16_t> mcu(5 * reader.GetMBSize());
            for (uint32_t s = 0; s < l.sequences; ++s)
                for (uint32_t k = 0; k < 27; ++k) {
                    reader.LoadMCU(mcu.data(), s, k);
                    for (uint32_t j = 0; j < 5; ++j) {
                        const Rect r = sd_rect(reader, s, k, j);
                        const uint32_t blocks = reader.Layout() == eDVMCULayout::L422 ? 2 : 4;
                        const uint32_t across = r.w / 8;
                        const std::string bad = check_luma(&mcu[j * reader.GetMBSize()], r.x, blocks, across,
                                                           [&](uint32_t line) { return r.y + line; });
                        ASSERT_EQ(bad, "") << l.name << " format " << f << " (" << s << "," << k << "," << j << ")";
                    }
                }
            EXPECT_EQ(img.damage(), "");
        }
    }
}

// BGR pictures are stored bottom-up: a reader of a BGR picture sees the
// same luma as one of the UYVY picture of the same content (grey g is
// luma 16 + 219 g / 255 in BT.601).
TEST(DvGeometry, BottomUpPicturesReadTheRightWayUp)
{
    qvts::GuardedImage uyvy(format_of(QV_FORMAT_UYVY, 720, 576), qvts::PlaneLayout{});
    {
        const qvts::PixelAccess px(*uyvy.image());
        for (uint32_t y = 0; y < 576; ++y)
            for (uint32_t x = 0; x < 720; ++x) {
                px.set(qvts::Sample::Y, x, y, static_cast<uint32_t>(16 + 219.0 * luma_at(x, y) / 255 + 0.5));
                px.set(qvts::Sample::U, x, y, 128);
                px.set(qvts::Sample::V, x, y, 128);
            }
    }
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA}) {
        qvts::GuardedImage bgr(format_of(f, 720, 576), qvts::PlaneLayout{});
        const uint32_t bytes = f == QV_FORMAT_BGR ? 3 : 4;
        for (uint32_t y = 0; y < 576; ++y) {
            // Row y of the picture is stored (575 - y) rows into the buffer.
            uint8_t* row = bgr.plane(0).row(575 - y);
            for (uint32_t x = 0; x < 720; ++x)
                for (uint32_t c = 0; c < 3; ++c)
                    row[bytes * x + c] = luma_at(x, y);
        }
        CDVImageReader a, b;
        ASSERT_EQ(a.Initialize(*bgr.image(), QV_VIDEO_DVCPRO50), QV_STATUS_OK);
        ASSERT_EQ(b.Initialize(*uyvy.image(), QV_VIDEO_DVCPRO50), QV_STATUS_OK);
        std::vector<int16_t> ma(5 * 256), mb(5 * 256);
        for (uint32_t s = 0; s < 24; s += 5)
            for (uint32_t k = 0; k < 27; k += 4) {
                a.LoadMCU(ma.data(), s, k);
                b.LoadMCU(mb.data(), s, k);
                for (uint32_t j = 0; j < 5; ++j)
                    for (uint32_t i = 0; i < 128; ++i) // the luma blocks
                        ASSERT_NEAR(ma[256 * j + i], mb[256 * j + i], 2) << f << " (" << s << "," << k << "," << j << ")";
            }
    }
}

template <class Pos>
void check_hd_loads(const char* name, eDVStreamType type, uint32_t w, uint32_t h, uint32_t offset)
{
    qvts::GuardedImage img(format_of(QV_FORMAT_UYVY, w, h), qvts::PlaneLayout{0, false, qvts::kEndAtGuard});
    fill_luma(img);
    CDV100ImageReader reader;
    ASSERT_EQ(reader.Initialize(*img.image(), QV_VIDEO_DVCPRO100), QV_STATUS_OK);
    std::vector<int16_t> mb(512);
    const uint32_t sequences = qvDVNumDIFSequences(type);
    // Every third segment keeps the test quick and still meets every row of the tables.
    for (uint32_t s = 0; s < sequences; ++s)
        for (uint32_t k = s % 3; k < 27; k += 3) {
            Pos pos(s, k, offset);
            if (!pos.IsValidSegment())
                continue;
            for (uint32_t j = 0; j < 5; ++j)
                for (bool field : {false, true}) {
                    reader.LoadMB(mb.data(), pos, j, field);
                    const qvPoint16u p = pos.GetMacroblockCoord();
                    std::string bad;
                    if (pos.IsBottomMacroblock()) {
                        bad = check_luma(mb.data(), p.x, 2, 2, [&](uint32_t line) { return p.y + line; });
                        if (bad.empty())
                            bad = check_luma(mb.data() + 256, p.x + 16, 2, 2, [&](uint32_t line) { return p.y + line; });
                    } else {
                        const uint32_t step = field ? 2 : 1;
                        bad = check_luma(mb.data(), p.x, 2, 2, [&](uint32_t line) { return p.y + step * line; });
                        if (bad.empty())
                            bad = check_luma(mb.data() + 256, p.x, 2, 2, [&](uint32_t line) {
                                return p.y + (field ? 1 + 2 * line : 8 + line);
                            });
                    }
                    ASSERT_EQ(bad, "") << name << " offset " << offset << " (" << s << "," << k << "," << j
                                       << ") field " << field;
                }
        }
}

TEST(DvGeometry, Dvcpro100ReaderLoadsBothUnitsFromTheirPlace)
{
    check_hd_loads<CDV100_1080i60MbPos>("1080i60", DV100_1080i60, 1280, 1080, 0);
    check_hd_loads<CDV100_1080i50MbPos>("1080i50", DV100_1080i50, 1440, 1080, 0);
    check_hd_loads<CDV100_720p60MbPos>("720p60", DV100_720p60, 960, 720, 2);
    check_hd_loads<CDV100_720p50MbPos>("720p50", DV100_720p50, 960, 720, 0);
}

} // namespace

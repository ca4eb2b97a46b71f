// The DV image writers: which formats each layout's writer takes, and one
// saved macroblock changing exactly its own rectangle of a canary-filled
// picture, in every layout and format, bottom-up pictures included.
#include "qv_dv/CDV100ImageWriter.h"
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDV100_1080i60MbPos.h"
#include "qv_dv/CDV100_720p50MbPos.h"
#include "qv_dv/CDV100_720p60MbPos.h"
#include "qv_dv/CDVImageWriter.h"
#include "qv_test_system/guarded_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

IMAGE_FORMAT format_of(eColorFormat f, uint32_t w, uint32_t h)
{
    IMAGE_FORMAT fmt{};
    fmt.colorFormat = f;
    fmt.dimension = {w, h};
    fmt.colorSpace = ITUR_BT601_5;
    return fmt;
}

uint32_t bits_of(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_BGR:
        return 24;
    case QV_FORMAT_BGRA:
        return 32;
    case QV_FORMAT_Y41P:
        return 12;
    case QV_FORMAT_DV12:
        return 8;
    default:
        return 16;
    }
}

struct Rect {
    uint32_t x, y, w, h;
};

// The bytes of one stored row of one plane that a macroblock covers.
struct Span {
    size_t lo = 0, hi = 0;
};

// Per plane, per stored row: the span the rectangle covers (empty outside
// it). BGR and BGRA store the picture's last line first; a DV12 picture's
// chroma plane has one row per two lines.
std::vector<std::vector<Span>> spans_of(const qvts::GuardedImage& img, Rect q)
{
    const eColorFormat f = img.image()->format.colorFormat;
    const bool bottomUp = f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA;
    const uint32_t bits = bits_of(f);
    std::vector<std::vector<Span>> spans(img.planes());
    for (size_t p = 0; p < img.planes(); ++p) {
        if (!img.has_plane(p))
            continue;
        const size_t height = img.plane(p).height();
        spans[p].resize(height);
        for (size_t r = 0; r < height; ++r) {
            if (p == 0) {
                const size_t y = bottomUp ? height - 1 - r : r;
                if (y >= q.y && y < q.y + q.h)
                    spans[p][r] = {size_t{q.x} * bits / 8, size_t{q.x + q.w} * bits / 8};
            } else if (r >= q.y / 2 && r < (q.y + q.h) / 2) {
                spans[p][r] = {q.x, size_t{q.x} + q.w};
            }
        }
    }
    return spans;
}

// Saves twice, over two canary fills of the same picture: no byte of a row
// outside the rectangle may change, every byte inside must change in one of
// them. The canaries around the rows are not refilled: the caller looks at
// them once all its saves are done.
// save(image) saves the macroblock and returns its rectangle.
std::string check_save(qvts::GuardedImage& img, const std::function<Rect(const IMAGE&)>& save)
{
    std::vector<std::vector<uint8_t>> firstPass;
    std::vector<std::vector<Span>> spans;
    for (int pass = 0; pass < 2; ++pass) {
        const uint8_t canary = pass == 0 ? 0xA5 : 0x5A;
        img.fill(canary);
        const Rect rect = save(*img.image());
        if (pass == 0)
            spans = spans_of(img, rect);
        for (size_t p = 0; p < img.planes(); ++p) {
            if (!img.has_plane(p))
                continue;
            const qvts::GuardedPlane& plane = img.plane(p);
            const std::vector<uint8_t> canaries(plane.width(), canary);
            for (size_t r = 0; r < plane.height(); ++r) {
                const uint8_t* row = plane.row(r);
                const Span sp = spans[p][r];
                const size_t lo = sp.hi > sp.lo ? sp.lo : plane.width(), hi = sp.hi > sp.lo ? sp.hi : plane.width();
                // The bytes outside the span, compared whole; the first changed one is named.
                for (auto [from, to] : {std::pair{size_t{0}, lo}, std::pair{hi, plane.width()}})
                    if (to > from && std::memcmp(row + from, canaries.data(), to - from) != 0)
                        for (size_t b = from; b < to; ++b)
                            if (row[b] != canary)
                                return "plane " + std::to_string(p) + " row " + std::to_string(r) + " byte " +
                                       std::to_string(b) + " written outside the macroblock";
                if (hi <= lo)
                    continue;
                if (pass == 0) {
                    firstPass.emplace_back(row + lo, row + hi);
                    continue;
                }
                const std::vector<uint8_t>& before = firstPass[0];
                for (size_t i = 0; i < before.size(); ++i)
                    if (before[i] == 0xA5 && row[lo + i] == 0x5A)
                        return "plane " + std::to_string(p) + " row " + std::to_string(r) + " byte " +
                               std::to_string(lo + i) + " of the macroblock not written";
                firstPass.erase(firstPass.begin());
            }
        }
    }
    return "";
}

std::vector<int16_t> samples(size_t n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> d(-100, 100);
    std::vector<int16_t> v(n);
    for (auto& x : v)
        x = static_cast<int16_t>(d(rng));
    return v;
}

struct SdLayout {
    const char* name;
    eVideoFormat compression;
    uint32_t height;
    uint32_t sequences;
    eDVMCULayout layout;
};

constexpr SdLayout kSdLayouts[] = {
    {"dv525_411", QV_VIDEO_DV, 480, 10, eDVMCULayout::L411},
    {"dvcpro625_411", QV_VIDEO_DVCPRO, 576, 12, eDVMCULayout::L411},
    {"dv625_420", QV_VIDEO_DV, 576, 12, eDVMCULayout::L420},
    {"dvcpro50_525", QV_VIDEO_DVCPRO50, 480, 20, eDVMCULayout::L422},
    {"dvcpro50_625", QV_VIDEO_DVCPRO50, 576, 24, eDVMCULayout::L422},
};

constexpr eColorFormat kFormats[] = {QV_FORMAT_BGR,  QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2,
                                     QV_FORMAT_YVYU, QV_FORMAT_Y16,  QV_FORMAT_Y41P, QV_FORMAT_DV12};

bool writer_takes(eDVMCULayout layout, eColorFormat f)
{
    if (f == QV_FORMAT_Y41P)
        return layout == eDVMCULayout::L411;
    if (f == QV_FORMAT_DV12)
        return layout == eDVMCULayout::L420;
    return true;
}

TEST(DvWriter, FormatsEachLayoutTakes)
{
    for (const SdLayout& l : kSdLayouts)
        for (eColorFormat f : kFormats) {
            qvts::GuardedImage img(format_of(f, 720, l.height), qvts::PlaneLayout{});
            CDVImageWriter writer;
            EXPECT_EQ(writer.Initialize(*img.image(), l.compression),
                      writer_takes(l.layout, f) ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT)
                << l.name << " format " << f;
        }
    for (eColorFormat f : kFormats) {
        qvts::GuardedImage img(format_of(f, 960, 720), qvts::PlaneLayout{});
        CDV100ImageWriter writer;
        const bool takes = f != QV_FORMAT_Y41P && f != QV_FORMAT_DV12;
        EXPECT_EQ(writer.Initialize(*img.image(), QV_VIDEO_DVCPRO100), takes ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT)
            << f;
    }
}

TEST(DvWriter, OneMacroblockChangesExactlyItsRectangle)
{
    for (const SdLayout& l : kSdLayouts)
        for (eColorFormat f : kFormats) {
            if (!writer_takes(l.layout, f))
                continue;
            qvts::GuardedImage img(format_of(f, 720, l.height), qvts::PlaneLayout{16, false, 0});
            // A normal macroblock, the last one, and in 4:1:1 the 16 x 16 edge ones.
            struct Place {
                uint32_t s, k, j;
            };
            const Place places[] = {{0, 0, 0}, {l.sequences - 1, 26, 4}, {1, 24, 4}, {l.sequences / 2, 25, 3}};
            for (const Place& at : places) {
                const auto mb = samples(384, at.s * 1000 + at.k * 10 + at.j);
                const std::string bad = check_save(img, [&](const IMAGE& image) {
                    CDVImageWriter writer;
                    EXPECT_EQ(writer.Initialize(image, l.compression), QV_STATUS_OK);
                    writer.SaveMB(mb.data(), at.s, at.k, at.j);
                    const qvPoint16u p = writer.GetImagePosition(at.s, at.k, at.j);
                    const bool edge = l.layout == eDVMCULayout::L411 && at.j == 4 && at.k >= 24;
                    return edge ? Rect{p.x, p.y, 16, 16} : Rect{p.x, p.y, writer.GetMBWidth(), writer.GetMBHeight()};
                });
                EXPECT_EQ(bad, "") << l.name << " format " << f << " (" << at.s << "," << at.k << "," << at.j << ")";
            }
            EXPECT_EQ(img.damage(), "") << l.name << " format " << f;
        }
}

// Each format saves one macroblock j of segment (s, k), the formats taking
// the five j and both DCT modes in turn (first is where the turns start).
template <class Pos>
void check_hd(const char* name, uint32_t w, uint32_t h, uint32_t offset, uint32_t s, uint32_t k, uint32_t first)
{
    uint32_t turn = first;
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU,
                           QV_FORMAT_Y16}) {
        qvts::GuardedImage img(format_of(f, w, h), qvts::PlaneLayout{16, false, 0});
        {
            const uint32_t j = turn % 5;
            const bool field = turn % 2 == 1;
            const auto mb = samples(512, s * 100 + k * 10 + j);
            const std::string bad = check_save(img, [&](const IMAGE& image) {
                CDV100ImageWriter writer;
                EXPECT_EQ(writer.Initialize(image, QV_VIDEO_DVCPRO100), QV_STATUS_OK);
                Pos pos(s, k, offset);
                writer.SaveMB(mb.data(), pos, j, field);
                const qvPoint16u p = pos.GetMacroblockCoord();
                return pos.IsBottomMacroblock() ? Rect{p.x, p.y, 32, 8} : Rect{p.x, p.y, 16, 16};
            });
            EXPECT_EQ(bad, "") << name << " format " << f << " (" << s << "," << k << "," << j << ") field " << field;
            ++turn;
        }
        EXPECT_EQ(img.damage(), "") << name << " format " << f;
    }
}

TEST(DvWriter, Dvcpro100MacroblockChangesExactlyItsRectangle)
{
    check_hd<CDV100_1080i60MbPos>("1080i60", 1280, 1080, 0, 8, 6, 4);   // j 4: the bottom strip
    check_hd<CDV100_1080i60MbPos>("1080i60", 1280, 1080, 0, 1, 14, 0);  // j 4: folded into lines 1024-1071
    check_hd<CDV100_1080i50MbPos>("1080i50", 1440, 1080, 0, 11, 20, 2); // the top lines and the strip
    check_hd<CDV100_720p60MbPos>("720p60", 960, 720, 2, 17, 26, 1);
    check_hd<CDV100_720p50MbPos>("720p50", 960, 720, 0, 21, 3, 3);
}

} // namespace

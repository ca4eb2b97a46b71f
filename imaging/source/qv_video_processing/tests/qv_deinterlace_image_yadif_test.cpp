// The YADIF band entry point and its drivers: the order of the checks and
// their codes, the edge rows, the kept rows, bands, and the exact relations
// between layouts that hold the same samples.
#include "qv_video_processing/qv_deinterlace_row_yadif_families.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qv_video_processing/tests/qv_yadif_test_pictures.h"

#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using yadif_tests::fill_moving;
using yadif_tests::Picture;

constexpr auto TFF = QV_PIC_INTERLACED_TFF;
constexpr auto BFF = QV_PIC_INTERLACED_BFF;

// The four pictures of one call, all of one format and size.
struct Call {
    Call(eColorFormat format, uint32_t width, uint32_t height)
        : dst(format, width, height), prev(format, width, height), cur(format, width, height),
          next(format, width, height)
    {
        fill_moving(prev, 0);
        fill_moving(cur, 1);
        fill_moving(next, 2);
        dst.fill(0xEE);
    }
    IMAGE d() const { return *dst.image(); }
    eQvStatus run(qvRegion roi, eFieldPosition kept = QV_TOP_FIELD, ePictureStructure s = TFF, uint32_t check = 1)
    {
        return qvDeinterlaceImageYADIF(dst.image(), prev.image(), cur.image(), next.image(), roi, kept, s, check);
    }
    Picture dst, prev, cur, next;
};

qvRegion whole(const Call& c) { return {0, 0, static_cast<int32_t>(c.dst.width()), static_cast<int32_t>(c.dst.height())}; }

// One row per check, in the order they are made; each case changes one
// thing on a picture that passes every check.
struct CheckCase {
    const char* what;
    eColorFormat format;
    uint32_t width, height;
    std::function<eQvStatus(Call&)> call;
    eQvStatus expected;
};

eQvStatus with_descriptors(Call& c, const std::function<void(IMAGE&, IMAGE&, IMAGE&, IMAGE&)>& change,
                           qvRegion roi = {0, 0, 0, 0}, eFieldPosition kept = QV_TOP_FIELD,
                           ePictureStructure s = TFF)
{
    IMAGE d = *c.dst.image(), p = *c.prev.image(), q = *c.cur.image(), n = *c.next.image();
    change(d, p, q, n);
    if (roi.height == 0 && roi.y == 0)
        roi = {0, 0, static_cast<int32_t>(d.format.dimension.width), static_cast<int32_t>(d.format.dimension.height)};
    return qvDeinterlaceImageYADIF(&d, &p, &q, &n, roi, kept, s, 1);
}

const auto kNone = [](IMAGE&, IMAGE&, IMAGE&, IMAGE&) {};

const CheckCase kCheckCases[] = {
    {"null previous", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return qvDeinterlaceImageYADIF(c.dst.image(), nullptr, c.cur.image(), c.next.image(), whole(c), QV_TOP_FIELD, TFF, 1); },
     QV_ERROR_NULL_POINTER},
    {"null destination", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return qvDeinterlaceImageYADIF(nullptr, c.prev.image(), c.cur.image(), c.next.image(), whole(c), QV_TOP_FIELD, TFF, 1); },
     QV_ERROR_NULL_POINTER},
    {"next of another format", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE&, IMAGE&, IMAGE&, IMAGE& n) { n.format.colorFormat = QV_FORMAT_YUY2; }); },
     QV_ERROR_INVALID_FORMAT},
    {"previous of another height", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE&, IMAGE& p, IMAGE&, IMAGE&) { p.format.dimension.height = 6; }); },
     QV_ERROR_INVALID_FORMAT},
    {"empty band", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, 0, 32, 0}); }, QV_ERROR_BAD_SIZE},
    {"band above the picture", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, -2, 32, 4}); }, QV_ERROR_BAD_SIZE},
    {"band past the bottom", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, 4, 32, 6}); }, QV_ERROR_BAD_SIZE},
    // 32-bit sums would wrap to a small end.
    {"band end past INT32_MAX", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, 4, 32, INT32_MAX - 2}); },
     QV_ERROR_BAD_SIZE},
    {"progressive structure", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return c.run(whole(c), QV_TOP_FIELD, QV_PIC_INTERLACED); }, QV_ERROR_INVALID_PARAMETER},
    {"BGR", QV_FORMAT_BGR, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_UNSUPPORTED},
    {"NV12", QV_FORMAT_NV12, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_UNSUPPORTED},
    {"format 0", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE& d, IMAGE& p, IMAGE& q, IMAGE& n) { for (IMAGE* i : {&d, &p, &q, &n}) i->format.colorFormat = QV_FORMAT_NONE; }); },
     QV_ERROR_INVALID_FORMAT},
    {"format 40", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE& d, IMAGE& p, IMAGE& q, IMAGE& n) { for (IMAGE* i : {&d, &p, &q, &n}) i->format.colorFormat = static_cast<eColorFormat>(40); }); },
     QV_ERROR_INVALID_FORMAT},
    // The component describes a destination by plane 0 alone.
    {"I420 destination without chroma planes", QV_FORMAT_I420, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE& d, IMAGE&, IMAGE&, IMAGE&) { d.pvPlane[1] = d.pvPlane[2] = nullptr; }); },
     QV_ERROR_NULL_POINTER},
    {"UYVY 16 wide", QV_FORMAT_UYVY, 16, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"UYVY 15 wide", QV_FORMAT_UYVY, 15, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"UYVY 14 wide", QV_FORMAT_UYVY, 14, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"UYVY 18 wide", QV_FORMAT_UYVY, 18, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"UYVY 17 wide", QV_FORMAT_UYVY, 17, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE_ALIGN},
    {"Y400 15 wide", QV_FORMAT_Y400, 15, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"Y400 17 wide", QV_FORMAT_Y400, 17, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"odd height", QV_FORMAT_YUY2, 32, 9, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE_ALIGN},
    // The bottom edge rows would land below a 2-row picture.
    {"YUY2 2 rows", QV_FORMAT_YUY2, 32, 2, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"Y400 2 rows", QV_FORMAT_Y400, 32, 2, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"YVYU 4 rows", QV_FORMAT_YVYU, 32, 4, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"sources of different pitches", QV_FORMAT_UYVY, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE&, IMAGE&, IMAGE&, IMAGE& n) { n.planeStride[0] += 64; }); },
     QV_ERROR_FAILED},
    // Rows of 48 bytes in buffers of pitch 64: the destination packed tight.
    {"destination of its own pitch", QV_FORMAT_UYVY, 24, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE& d, IMAGE&, IMAGE&, IMAGE&) { d.planeStride[0] = 48; }); },
     QV_STATUS_OK},
    {"odd band start", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, 1, 32, 4}); }, QV_ERROR_BAD_SIZE_ALIGN},
    {"odd band height", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run({0, 2, 32, 3}); }, QV_ERROR_BAD_SIZE_ALIGN},
    // The rows read parity as non-zero, their vector forms as bit 0.
    {"first field unresolved", QV_FORMAT_UYVY, 32, 8, [](Call& c) { return c.run(whole(c), QV_FIRST_FIELD); },
     QV_ERROR_INVALID_PARAMETER},
    {"Y444 15 wide", QV_FORMAT_Y444, 15, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"Y444 odd band", QV_FORMAT_Y444, 16, 8, [](Call& c) { return c.run({0, 2, 16, 3}); }, QV_ERROR_BAD_SIZE_ALIGN},
    {"Y422 30 wide", QV_FORMAT_Y422, 30, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"Y422 33 wide", QV_FORMAT_Y422, 33, 8, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE_ALIGN},
    {"Y422 32 wide", QV_FORMAT_Y422, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"I420 38 rows", QV_FORMAT_I420, 32, 38, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE_ALIGN},
    {"I420 band from row 2", QV_FORMAT_I420, 32, 40, [](Call& c) { return c.run({0, 2, 32, 38}); },
     QV_ERROR_BAD_SIZE_ALIGN},
    // Chroma planes of 2 rows, refused before the luma plane is written.
    {"I420 4 rows", QV_FORMAT_I420, 32, 4, [](Call& c) { return c.run(whole(c)); }, QV_ERROR_BAD_SIZE},
    {"YV12 8 rows", QV_FORMAT_YV12, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"IMC2 8 rows", QV_FORMAT_IMC2, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"IMC4 8 rows", QV_FORMAT_IMC4, 32, 8, [](Call& c) { return c.run(whole(c)); }, QV_STATUS_OK},
    {"I420 chroma pitches differ", QV_FORMAT_I420, 32, 8,
     [](Call& c) { return with_descriptors(c, [](IMAGE&, IMAGE& p, IMAGE&, IMAGE&) { p.planeStride[2] += 32; }); },
     QV_ERROR_FAILED},
};

TEST(YadifDrivers, ChecksInOrderWithTheirCodes)
{
    for (const CheckCase& c : kCheckCases) {
        Call call(c.format, c.width, c.height);
        const Picture before(call.dst);
        const eQvStatus status = c.call(call);
        EXPECT_EQ(status, c.expected) << c.what;
        if (status != QV_STATUS_OK) {
            EXPECT_TRUE(call.dst.same_pixels(before)) << c.what << ": a refused call wrote pixels";
        }
    }
}

// Every rebuilt row is the row family's output on that row with parity
// kept XOR TFF; every kept row is the current picture's; the two edge rows
// at the top and bottom follow the kept field.
TEST(YadifDrivers, KeptRowsEdgeRowsAndRebuiltRows)
{
    struct Layout {
        eColorFormat format;
        qv_deinterlace_row_yadif_namespace::function_t mode0, mode2;
        size_t bpp;
    };
    const Layout layouts[] = {
        {QV_FORMAT_UYVY, qv_deinterlace_row_yadif_mode0_uyvy_8u_namespace::impl::table[0].pFunction,
         qv_deinterlace_row_yadif_mode2_uyvy_8u_namespace::impl::table[0].pFunction, 2},
        {QV_FORMAT_YUY2, qv_deinterlace_row_yadif_mode0_yuy2_8u_namespace::impl::table[0].pFunction,
         qv_deinterlace_row_yadif_mode2_yuy2_8u_namespace::impl::table[0].pFunction, 2},
        {QV_FORMAT_Y400, qv_deinterlace_row_yadif_mode0_y400_8u_namespace::impl::table[0].pFunction,
         qv_deinterlace_row_yadif_mode2_y400_8u_namespace::impl::table[0].pFunction, 1},
    };
    std::mt19937_64& rng = qvts::test_rng();
    for (const Layout& l : layouts)
        for (const uint32_t height : {4u, 6u, 20u})
            for (const auto s : {TFF, BFF})
                for (const auto kept : {QV_TOP_FIELD, QV_BOTTOM_FIELD})
                    for (const uint32_t check : {0u, 1u}) {
                        Call c(l.format, 40, height);
                        c.prev.fill_random(rng);
                        c.cur.fill_random(rng);
                        c.next.fill_random(rng);
                        ASSERT_EQ(c.run(whole(c), kept, s, check), QV_STATUS_OK);
                        const std::string what = "format " + std::to_string(l.format) + " h" +
                                                 std::to_string(height) + " s" + std::to_string(s) + " kept " +
                                                 std::to_string(kept) + " check " + std::to_string(check);
                        const size_t bytes = 40 * l.bpp;
                        const auto avg = [&](uint32_t a, uint32_t b) {
                            std::vector<uint8_t> v(bytes);
                            for (size_t x = 0; x < bytes; ++x)
                                v[x] = static_cast<uint8_t>((c.cur.row(0, a)[x] + c.cur.row(0, b)[x] + 1) >> 1);
                            return v;
                        };
                        const auto row_is = [&](uint32_t y, const std::vector<uint8_t>& v) {
                            return std::equal(v.begin(), v.end(), c.dst.row(0, y));
                        };
                        const auto parity = static_cast<eFieldPosition>(kept ^ (s == TFF ? 1u : 0u));
                        const uint32_t H = height;
                        for (uint32_t y = 0; y < H; ++y) {
                            const bool keptRow = (y & 1) == kept;
                            if (kept == QV_TOP_FIELD && y == 1) {
                                EXPECT_TRUE(row_is(1, avg(0, 2))) << what;
                            } else if (kept == QV_TOP_FIELD && y == H - 1) {
                                EXPECT_TRUE(c.dst.same_row(c.cur, 0, y, H - 2)) << what << " last row";
                            } else if (kept == QV_BOTTOM_FIELD && y == 0) {
                                EXPECT_TRUE(c.dst.same_row(c.cur, 0, 0, 1)) << what << " first row";
                            } else if (kept == QV_BOTTOM_FIELD && y == H - 2) {
                                EXPECT_TRUE(row_is(y, avg(H - 3, H - 1))) << what;
                            } else if (keptRow) {
                                EXPECT_TRUE(c.dst.same_row(c.cur, 0, y, y)) << what << " kept row " << y;
                            } else {
                                std::vector<uint8_t> want(bytes);
                                (check ? l.mode0 : l.mode2)(want.data(), c.prev.row(0, y), c.cur.row(0, y),
                                                            c.next.row(0, y), c.cur.image()->planeStride[0], 40,
                                                            parity);
                                EXPECT_TRUE(row_is(y, want)) << what << " rebuilt row " << y;
                            }
                        }
                    }
}

// A band writes exactly its own rows; bands of the filter's shape add up to
// the whole picture.
TEST(YadifDrivers, BandsWriteTheirRowsAndAddUp)
{
    for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_I420, QV_FORMAT_Y444})
        for (const auto kept : {QV_TOP_FIELD, QV_BOTTOM_FIELD}) {
            Call one(format, 48, 40);
            ASSERT_EQ(one.run(whole(one), kept), QV_STATUS_OK);
            struct Band {
                int32_t y, h;
            };
            for (const Band b : {Band{0, 2}, Band{38, 2}, Band{0, 20}, Band{20, 20}, Band{8, 12}}) {
                if (format == QV_FORMAT_I420 && (b.y % 4 != 0 || b.h % 4 != 0))
                    continue;
                Call c(format, 48, 40);
                ASSERT_EQ(c.run({7, b.y, 3, b.h}, kept), QV_STATUS_OK) << "band " << b.y; // x and width unused
                for (uint32_t y = 0; y < 40; ++y) {
                    const bool inside = static_cast<int32_t>(y) >= b.y && static_cast<int32_t>(y) < b.y + b.h;
                    EXPECT_EQ(c.dst.same_row(one.dst, 0, y, y), inside) << "band " << b.y << " row " << y;
                }
            }
            Call split(format, 48, 40);
            ASSERT_EQ(split.run({0, 0, 48, 20}, kept), QV_STATUS_OK);
            ASSERT_EQ(split.run({0, 20, 48, 20}, kept), QV_STATUS_OK);
            EXPECT_TRUE(split.dst.same_pixels(one.dst));
        }
}

// The packed orders and the 4:2:2 planes hold the same samples: the same
// frames after unpacking, for widths of 32 and more.
TEST(YadifDrivers, PackedOrdersAndPlanesAgree)
{
    std::mt19937_64& rng = qvts::test_rng();
    const uint32_t W = 36, H = 12;
    Picture planar[3] = {Picture(QV_FORMAT_Y422, W, H), Picture(QV_FORMAT_Y422, W, H), Picture(QV_FORMAT_Y422, W, H)};
    for (auto& p : planar)
        p.fill_random(rng);
    struct Order {
        eColorFormat format;
        int y, u, v;
    };
    for (const auto s : {TFF, BFF})
        for (const auto kept : {QV_TOP_FIELD, QV_BOTTOM_FIELD})
            for (const uint32_t check : {0u, 1u}) {
                Call ref(QV_FORMAT_Y422, W, H);
                ref.prev.copy_pixels_from(planar[0]);
                ref.cur.copy_pixels_from(planar[1]);
                ref.next.copy_pixels_from(planar[2]);
                ASSERT_EQ(ref.run(whole(ref), kept, s, check), QV_STATUS_OK);
                for (const Order o : {Order{QV_FORMAT_UYVY, 1, 0, 2}, Order{QV_FORMAT_YUY2, 0, 1, 3},
                                      Order{QV_FORMAT_YVYU, 0, 3, 1}}) {
                    Call c(o.format, W, H);
                    Picture* packed[3] = {&c.prev, &c.cur, &c.next};
                    for (int t = 0; t < 3; ++t)
                        for (uint32_t y = 0; y < H; ++y)
                            for (uint32_t x = 0; x < W; ++x) {
                                uint8_t* pair = packed[t]->row(0, y) + (x / 2) * 4;
                                pair[o.y + (x & 1) * 2] = planar[t].row(0, y)[x];
                                pair[o.u] = planar[t].row(1, y)[x / 2];
                                pair[o.v] = planar[t].row(2, y)[x / 2];
                            }
                    ASSERT_EQ(c.run(whole(c), kept, s, check), QV_STATUS_OK);
                    size_t bad = 0;
                    for (uint32_t y = 0; y < H; ++y)
                        for (uint32_t x = 0; x < W; ++x) {
                            const uint8_t* pair = c.dst.row(0, y) + (x / 2) * 4;
                            bad += pair[o.y + (x & 1) * 2] != ref.dst.row(0, y)[x];
                            bad += pair[o.u] != ref.dst.row(1, y)[x / 2];
                            bad += pair[o.v] != ref.dst.row(2, y)[x / 2];
                        }
                    EXPECT_EQ(bad, 0u) << "format " << o.format << " s" << s << " kept " << kept << " check " << check;
                }
            }
}

// Exchanging U and V in the pictures exchanges them in the frame.
TEST(YadifDrivers, ExchangingChromaExchangesTheOutput)
{
    std::mt19937_64& rng = qvts::test_rng();
    Call a(QV_FORMAT_UYVY, 40, 12), b(QV_FORMAT_UYVY, 40, 12);
    for (Picture* p : {&a.prev, &a.cur, &a.next})
        p->fill_random(rng);
    const auto swap_uv = [](const Picture& from, Picture& to) {
        for (uint32_t y = 0; y < from.height(); ++y)
            for (uint32_t x = 0; x < from.width() * 2; x += 4) {
                to.row(0, y)[x] = from.row(0, y)[x + 2];
                to.row(0, y)[x + 1] = from.row(0, y)[x + 1];
                to.row(0, y)[x + 2] = from.row(0, y)[x];
                to.row(0, y)[x + 3] = from.row(0, y)[x + 3];
            }
    };
    swap_uv(a.prev, b.prev);
    swap_uv(a.cur, b.cur);
    swap_uv(a.next, b.next);
    ASSERT_EQ(a.run(whole(a), QV_BOTTOM_FIELD, BFF), QV_STATUS_OK);
    ASSERT_EQ(b.run(whole(b), QV_BOTTOM_FIELD, BFF), QV_STATUS_OK);
    Picture swapped(a.dst);
    swap_uv(a.dst, swapped);
    EXPECT_TRUE(swapped.same_pixels(b.dst));
}

// Without the interlacing check a rebuilt row never reads the rows two
// above and below it; with the check it does.
TEST(YadifDrivers, ModeTwoIgnoresTheRowsTwoAway)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const uint32_t check : {0u, 1u}) {
        bool changed = false;
        for (int trial = 0; trial < 4; ++trial) {
            Call a(QV_FORMAT_Y400, 64, 16);
            for (Picture* p : {&a.prev, &a.cur, &a.next})
                p->fill_random(rng);
            Call b(QV_FORMAT_Y400, 64, 16);
            b.prev.copy_pixels_from(a.prev);
            b.cur.copy_pixels_from(a.cur);
            b.next.copy_pixels_from(a.next);
            const uint32_t y0 = 7; // a rebuilt row with the top field kept
            for (Picture* p : {&b.prev, &b.cur, &b.next})
                for (const uint32_t y : {y0 - 2, y0 + 2})
                    for (uint32_t x = 0; x < 64; ++x)
                        p->row(0, y)[x] ^= 0xA5;
            ASSERT_EQ(a.run(whole(a), QV_TOP_FIELD, TFF, check), QV_STATUS_OK);
            ASSERT_EQ(b.run(whole(b), QV_TOP_FIELD, TFF, check), QV_STATUS_OK);
            changed |= !b.dst.same_row(a.dst, 0, y0, y0);
        }
        EXPECT_EQ(changed, check != 0) << "check " << check;
    }
}

// The rows the process selected give every format the reference rows'
// frames: noise and moving content, both modes, kept
// fields and structures, narrow, odd and frame widths.
TEST(YadifDrivers, SelectedRowsGiveTheReferenceFrames)
{
    std::printf("%s", yadif_tests::selected_yadif_rows().c_str());
    std::mt19937_64& rng = qvts::test_rng();
    struct Shape {
        eColorFormat format;
        uint32_t width, height;
    };
    const Shape shapes[] = {{QV_FORMAT_Y400, 1920, 10}, {QV_FORMAT_Y400, 77, 10}, {QV_FORMAT_Y400, 16, 8},
                            {QV_FORMAT_Y444, 45, 8},    {QV_FORMAT_Y422, 98, 8},  {QV_FORMAT_I420, 132, 16},
                            {QV_FORMAT_UYVY, 1920, 8},  {QV_FORMAT_UYVY, 58, 8},  {QV_FORMAT_YUY2, 66, 10},
                            {QV_FORMAT_YVYU, 100, 8}};
    for (const Shape& shape : shapes)
        for (const bool noise : {true, false})
            for (const uint32_t check : {0u, 1u})
                for (const auto kept : {QV_TOP_FIELD, QV_BOTTOM_FIELD})
                    for (const auto s : {TFF, BFF}) {
                        Call got(shape.format, shape.width, shape.height);
                        if (noise)
                            for (Picture* p : {&got.prev, &got.cur, &got.next})
                                p->fill_random(rng);
                        Call want(shape.format, shape.width, shape.height);
                        want.prev.copy_pixels_from(got.prev);
                        want.cur.copy_pixels_from(got.cur);
                        want.next.copy_pixels_from(got.next);
                        {
                            const yadif_tests::ReferenceRows referenceRows;
                            ASSERT_EQ(want.run(whole(want), kept, s, check), QV_STATUS_OK);
                        }
                        ASSERT_EQ(got.run(whole(got), kept, s, check), QV_STATUS_OK);
                        EXPECT_TRUE(got.dst.same_pixels(want.dst))
                            << "format " << shape.format << " " << shape.width << "x" << shape.height
                            << (noise ? " noise" : " moving") << " check " << check << " kept " << kept << " s" << s;
                    }
}

} // namespace

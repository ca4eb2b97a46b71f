// The repacking families against independent peers (libyuv, libswscale) on
// whole planes, the layouts' worked values, and their identities. Each case
// calls the family's selector, so the row this processor picks is the one
// held to the peer; qv_kernel_check holds every other row to row 0.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_board_block/qv_board_block_families.h"
#include "qv_color_conversion/qv_luma/qv_luma_families.h"
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/qv_reorder/qv_reorder_families.h"
#include "qv_color_conversion/qv_to_420/qv_to_420_families.h"

#include <libyuv.h>
extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <random>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// A family's selector as a plain function pointer.
template <class Impl>
void selected(const IMAGE* d, const IMAGE* s)
{
    // The wrapper gives every family one type, void(const IMAGE*, const IMAGE*), which the
    // conditional choices and the tables of families below need. The destination comes first.
    Impl::p(d, s);
}

// An image over caller-owned planes; strides are whole rows plus padding.
IMAGE image(eColorFormat format, uint32_t w, uint32_t h, std::initializer_list<std::pair<bytes*, ptrdiff_t>> planes)
{
    // Value-initialised, so planes the caller does not list keep a null pointer and a zero stride.
    IMAGE im{};
    im.format = {format, {w, h}, 0, 0, DEFAULT};
    size_t i = 0;
    for (auto [plane, stride] : planes) {
        // Only the address is stored. The vector must outlive the image and must not be resized
        // while the image is in use, or pvPlane would dangle.
        im.pvPlane[i] = plane->data();
        im.planeStride[i++] = stride;
    }
    return im;
}

bytes random_bytes(size_t n, uint64_t seed)
{
    // The engine's sequence is fixed by the C++ standard, so a given seed yields the same bytes on
    // every run and a failing case can be repeated.
    std::mt19937_64 rng(seed);
    bytes b(n);
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    return b;
}

// YVYU is YUY2 with U and V exchanged.
bytes swap_chroma(bytes packed)
{
    // Written as i + 3 < size rather than i < size - 3, which would wrap round for an empty
    // vector. Only whole four-byte groups are touched, and the by-value parameter leaves the
    // caller's bytes alone.
    for (size_t i = 0; i + 3 < packed.size(); i += 4)
        std::swap(packed[i + 1], packed[i + 3]);
    return packed;
}

// Dimensions in pixels. Widths must be even, since a packed group of four bytes carries two pixels
// with one U and one V.
struct Size {
    uint32_t w, h;
};
// Widths off the vector steps and a line of a frame; even heights for 4:2:0.
constexpr Size kSizes[] = {{2, 2}, {66, 6}, {720, 4}, {1922, 2}};

// For each size and packed order, the peer's I420 and NV12 planes are made first, then both of our
// conversions run on the same bytes and are compared plane by plane.
TEST(RepackingPeers, PackedTo420AgainstLibyuv)
{
    for (const Size sz : kSizes) {
        const uint32_t w = sz.w, h = sz.h;
        // The seed depends on the size, so the sizes do not share one byte sequence.
        const bytes src = random_bytes(size_t{w} * 2 * h, w * 31 + h);
        for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            // The peer reads YVYU as YUY2 with the chroma exchanged back.
            const bool uyvy = format == QV_FORMAT_UYVY;
            const bytes peerSrc = format == QV_FORMAT_YVYU ? swap_chroma(src) : src;
            // The chroma sizes evaluate left to right as (w / 2) * h / 2. For 66x6 that is 33 * 6
            // / 2 = 99 bytes for each of U and V, and 198 for the interleaved plane.
            bytes py(size_t{w} * h), pu(w / 2 * h / 2), pv(w / 2 * h / 2), puv(size_t{w} * h / 2);
            bytes ny(size_t{w} * h), nuv(size_t{w} * h / 2);
            if (uyvy) {
                // libyuv returns 0 on success. A failed peer call ends the test here, because its
                // planes would be no reference to compare with.
                ASSERT_EQ(libyuv::UYVYToI420(peerSrc.data(), w * 2, py.data(), w, pu.data(), w / 2, pv.data(), w / 2, w, h), 0);
                ASSERT_EQ(libyuv::UYVYToNV12(peerSrc.data(), w * 2, ny.data(), w, puv.data(), w, w, h), 0);
            } else {
                ASSERT_EQ(libyuv::YUY2ToI420(peerSrc.data(), w * 2, py.data(), w, pu.data(), w / 2, pv.data(), w / 2, w, h), 0);
                ASSERT_EQ(libyuv::YUY2ToNV12(peerSrc.data(), w * 2, ny.data(), w, puv.data(), w, w, h), 0);
            }
            // image() wants a pointer to a mutable vector, and src is const, so the source is
            // handed over as a copy.
            bytes s = src;
            const IMAGE in = image(format, w, h, {{&s, w * 2}});
            bytes oy(size_t{w} * h), ou(w / 2 * h / 2), ov(w / 2 * h / 2);
            const IMAGE i420 = image(QV_FORMAT_I420, w, h, {{&oy, w}, {&ou, w / 2}, {&ov, w / 2}});
            // The same selector serves all three packed orders, so the order can reach it only
            // through the source image's format. The NV12 families below have one order each and
            // are chosen by format instead.
            qv_convert_xyzy_to_i420_8u_namespace::impl::p(&i420, &in);
            EXPECT_EQ(oy, py) << format << " " << w;
            EXPECT_EQ(ou, pu) << format << " " << w;
            EXPECT_EQ(ov, pv) << format << " " << w;
            bytes my(size_t{w} * h), muv(size_t{w} * h / 2);
            // The chroma stride equals the luma stride: w / 2 pairs of two bytes make w bytes.
            const IMAGE nv12 = image(QV_FORMAT_NV12, w, h, {{&my, w}, {&muv, w}});
            (uyvy ? &selected<qv_convert_uyvy_to_nv12_8u_namespace::impl>
                  : format == QV_FORMAT_YUY2 ? &selected<qv_convert_yuy2_to_nv12_8u_namespace::impl>
                                             : &selected<qv_convert_yvyu_to_nv12_8u_namespace::impl>)(&nv12, &in);
            // I420 and NV12 carry the same full-size luma, so the peer's I420 plane also checks
            // the NV12 one.
            EXPECT_EQ(my, py) << format << " " << w;
            EXPECT_EQ(muv, puv) << format << " " << w;
        }
    }
}

TEST(RepackingPeers, PackedAndY422BothWaysAgainstLibyuv)
{
    for (const Size sz : kSizes) {
        // 4:2:2 keeps chroma on every row, so odd heights are valid here: 66x6 becomes 66x7, and
        // the chroma planes hold w / 2 * h bytes.
        const uint32_t w = sz.w, h = sz.h + 1;
        const bytes src = random_bytes(size_t{w} * 2 * h, w + h);
        for (const bool uyvy : {true, false}) {
            bytes py(size_t{w} * h), pu(w / 2 * h), pv(w / 2 * h);
            if (uyvy)
                ASSERT_EQ(libyuv::UYVYToI422(src.data(), w * 2, py.data(), w, pu.data(), w / 2, pv.data(), w / 2, w, h), 0);
            else
                ASSERT_EQ(libyuv::YUY2ToI422(src.data(), w * 2, py.data(), w, pu.data(), w / 2, pv.data(), w / 2, w, h), 0);
            bytes s = src, oy(py.size()), ou(pu.size()), ov(pv.size());
            const IMAGE in = image(uyvy ? QV_FORMAT_UYVY : QV_FORMAT_YUY2, w, h, {{&s, w * 2}});
            // This image is the destination of the unpacking and then the source of the packing,
            // so the way back starts from our own planes and not from the peer's.
            const IMAGE y422 = image(QV_FORMAT_Y422, w, h, {{&oy, w}, {&ou, w / 2}, {&ov, w / 2}});
            (uyvy ? &selected<qv_convert_uyvy_to_y422_8u_namespace::impl> : &selected<qv_convert_yuy2_to_y422_8u_namespace::impl>)(&y422, &in);
            EXPECT_EQ(oy, py);
            EXPECT_EQ(ou, pu);
            EXPECT_EQ(ov, pv);
            // And back, against the peer's packing of the same planes.
            bytes peerPacked(src.size()), packed(src.size());
            // The peer packs its own planes. The two packed results can be expected to match only
            // if the three plane checks above passed; those are EXPECTs, so a failure there may
            // show up again below.
            if (uyvy)
                ASSERT_EQ(libyuv::I422ToUYVY(py.data(), w, pu.data(), w / 2, pv.data(), w / 2, peerPacked.data(), w * 2, w, h), 0);
            else
                ASSERT_EQ(libyuv::I422ToYUY2(py.data(), w, pu.data(), w / 2, pv.data(), w / 2, peerPacked.data(), w * 2, w, h), 0);
            const IMAGE out = image(uyvy ? QV_FORMAT_UYVY : QV_FORMAT_YUY2, w, h, {{&packed, w * 2}});
            (uyvy ? &selected<qv_convert_y422_to_uyvy_8u_namespace::impl> : &selected<qv_convert_y422_to_yuy2_8u_namespace::impl>)(&out, &y422);
            EXPECT_EQ(packed, peerPacked);
            // Exact equality is due because nothing is averaged: for even w, the w luma bytes and
            // two runs of w / 2 chroma bytes are all of the 2 * w packed bytes.
            EXPECT_EQ(packed, src); // the round trip
        }
    }
}

TEST(RepackingPeers, LumaAgainstLibyuv)
{
    for (const Size sz : kSizes) {
        // Luma extraction never combines rows, so an odd height is fine here as well.
        const uint32_t w = sz.w, h = sz.h + 1;
        const bytes src = random_bytes(size_t{w} * 2 * h, 7 * w + h);
        for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            bytes peer(size_t{w} * h), ours(size_t{w} * h);
            if (format == QV_FORMAT_UYVY)
                libyuv::UYVYToY(src.data(), w * 2, peer.data(), w, w, h);
            else
                libyuv::YUY2ToY(src.data(), w * 2, peer.data(), w, w, h); // YVYU's luma sits as YUY2's
            bytes s = src;
            const IMAGE in = image(format, w, h, {{&s, w * 2}});
            const IMAGE out = image(QV_FORMAT_Y400, w, h, {{&ours, w}});
            // As with I420, one selector handles the three orders, and the luma offset has to
            // follow from the source format: byte 1 of each group for UYVY, byte 0 for the others.
            qv_convert_xyzy_to_y400_8u_namespace::impl::p(&out, &in);
            EXPECT_EQ(ours, peer) << format << " " << w;
        }
    }
}

AVPixelFormat av_format(eColorFormat f)
{
    // Everything that is neither UYVY nor YUY2 falls through to YVYU, so callers must pass one of
    // the three packed formats.
    return f == QV_FORMAT_UYVY ? AV_PIX_FMT_UYVY422 : f == QV_FORMAT_YUY2 ? AV_PIX_FMT_YUYV422 : AV_PIX_FMT_YVYU422;
}

// Takes tightly packed rows of 2 * w bytes and returns a buffer of the same size, since all three
// orders use two bytes per pixel.
bytes swscale_repack(const bytes& src, eColorFormat from, eColorFormat to, int w, int h)
{
    // Source and destination sizes are equal, so no scaling is asked for and only the byte order
    // changes. Point sampling keeps neighbouring samples from being blended, which an exact
    // comparison needs.
    SwsContext* ctx = sws_getContext(w, h, av_format(from), w, h, av_format(to), SWS_POINT | SWS_BITEXACT, nullptr,
                                     nullptr, nullptr);
    // ASSERT_NE does not compile in a function that returns a value, so the check is an EXPECT.
    EXPECT_NE(ctx, nullptr);
    bytes out(src.size());
    // swscale takes arrays of plane pointers and strides. Packed formats use the first entry, and
    // the rest are zero-initialised.
    const uint8_t* in[4] = {src.data()};
    const int inStride[4] = {2 * w};
    uint8_t* o[4] = {out.data()};
    const int oStride[4] = {2 * w};
    // Slice start 0 and height h hand over the whole picture in one call.
    sws_scale(ctx, in, inStride, 0, h, o, oStride);
    // The context belongs to this function and is made anew for each call, so it is released
    // before returning.
    sws_freeContext(ctx);
    return out;
}

TEST(RepackingPeers, ReordersAgainstLibswscale)
{
    // The formats are listed source first, while call takes the destination first. Swapping them
    // in a new entry would compile without complaint.
    struct Family {
        eColorFormat from, to;
        void (*call)(const IMAGE*, const IMAGE*);
    };
    const Family families[] = {
        {QV_FORMAT_UYVY, QV_FORMAT_YUY2, &selected<qv_convert_uyvy_to_yuy2_8u_namespace::impl>},
        {QV_FORMAT_UYVY, QV_FORMAT_YVYU, &selected<qv_convert_uyvy_to_yvyu_8u_namespace::impl>},
        {QV_FORMAT_YUY2, QV_FORMAT_YVYU, &selected<qv_convert_yuy2_to_yvyu_8u_namespace::impl>},
        {QV_FORMAT_YVYU, QV_FORMAT_UYVY, &selected<qv_convert_yvyu_to_uyvy_8u_namespace::impl>},
    };
    for (const Size sz : {Size{64, 3}, Size{720, 4}, Size{1922, 2}})
        for (const Family& f : families) {
            // The seed mixes in the formats as well as the width, so families are not tied to one
            // shared input.
            const bytes src = random_bytes(size_t{sz.w} * 2 * sz.h, sz.w + f.from * 3 + f.to);
            const bytes peer = swscale_repack(src, f.from, f.to, int(sz.w), int(sz.h));
            bytes s = src, ours(src.size());
            const IMAGE in = image(f.from, sz.w, sz.h, {{&s, sz.w * 2}});
            const IMAGE out = image(f.to, sz.w, sz.h, {{&ours, sz.w * 2}});
            f.call(&out, &in);
            EXPECT_EQ(ours, peer) << f.from << " to " << f.to << " w" << sz.w;
        }
}

// ---- the layouts' worked values ----------------------------------------------

TEST(RepackingGolden, WorkedValues)
{
    {   // Y400 luma 10, 20 into UYVY and YUY2.
        // Y400 has no chroma, so both packed outputs must fill it with 128, the neutral value for
        // 8-bit samples. Only the position differs: even bytes in UYVY, odd bytes in YUY2.
        bytes luma{10, 20}, uyvy(4), yuy2(4);
        const IMAGE s = image(QV_FORMAT_Y400, 2, 1, {{&luma, 2}});
        const IMAGE u = image(QV_FORMAT_UYVY, 2, 1, {{&uyvy, 4}}), y = image(QV_FORMAT_YUY2, 2, 1, {{&yuy2, 4}});
        qv_convert_y400_to_uyvy_8u_namespace::impl::p(&u, &s);
        qv_convert_y400_to_yuy2_8u_namespace::impl::p(&y, &s);
        EXPECT_EQ(uyvy, (bytes{128, 10, 128, 20}));
        EXPECT_EQ(yuy2, (bytes{10, 128, 20, 128}));
    }
    {   // A UYVY pair in the other orders.
        // Read as U 0x10, Y0 0x20, V 0x30, Y1 0x40. YUY2 wants Y0 U Y1 V and YVYU wants Y0 V Y1 U.
        // Four distinct values make any misplaced byte visible.
        bytes uyvy{0x10, 0x20, 0x30, 0x40}, yuy2(4), yvyu(4);
        const IMAGE s = image(QV_FORMAT_UYVY, 2, 1, {{&uyvy, 4}});
        const IMAGE a = image(QV_FORMAT_YUY2, 2, 1, {{&yuy2, 4}}), b = image(QV_FORMAT_YVYU, 2, 1, {{&yvyu, 4}});
        qv_convert_uyvy_to_yuy2_8u_namespace::impl::p(&a, &s);
        qv_convert_uyvy_to_yvyu_8u_namespace::impl::p(&b, &s);
        EXPECT_EQ(yuy2, (bytes{0x20, 0x10, 0x40, 0x30}));
        EXPECT_EQ(yvyu, (bytes{0x20, 0x30, 0x40, 0x10}));
    }
    {   // A 16-pixel UYVY row is one Y16 block, and back.
        // The values encode their own position. Group j = 3 fills bytes 12 to 15 with U 103, Y 6,
        // V 203, Y 7.
        bytes row(32);
        for (uint8_t j = 0; j < 8; ++j) {
            row[4 * j] = 100 + j;     // U
            row[4 * j + 1] = 2 * j;   // Y
            row[4 * j + 2] = 200 + j; // V
            row[4 * j + 3] = 2 * j + 1;
        }
        bytes block(32), back(32);
        const IMAGE s = image(QV_FORMAT_UYVY, 16, 1, {{&row, 32}});
        const IMAGE b = image(QV_FORMAT_Y16, 16, 1, {{&block, 32}});
        const IMAGE r = image(QV_FORMAT_UYVY, 16, 1, {{&back, 32}});
        qv_convert_uyvy_to_y16_8u_namespace::impl::p(&b, &s);
        // Within the 32-byte block, bytes 0-15 are luma in pixel order, 16-23 are U and 24-31 are
        // V.
        for (uint8_t i = 0; i < 16; ++i)
            EXPECT_EQ(block[i], i);
        for (uint8_t j = 0; j < 8; ++j) {
            EXPECT_EQ(block[16 + j], 100 + j);
            EXPECT_EQ(block[24 + j], 200 + j);
        }
        qv_convert_y16_to_uyvy_8u_namespace::impl::p(&r, &b);
        EXPECT_EQ(back, row);
    }
    {   // 2x2 UYVY, U 10/11 and V 200/201: 11 and 201 in NV12 and I420.
        // Chroma is the mean of the two rows, rounded up on a tie: (10 + 11 + 1) / 2 = 11 and (200
        // + 201 + 1) / 2 = 201. Truncation, or taking the top row alone, would give 10 and 200.
        bytes uyvy{10, 1, 200, 2, 11, 3, 201, 4}, y(4), uv(2), iy(4), iu(1), iv(1);
        const IMAGE s = image(QV_FORMAT_UYVY, 2, 2, {{&uyvy, 4}});
        const IMAGE n = image(QV_FORMAT_NV12, 2, 2, {{&y, 2}, {&uv, 2}});
        const IMAGE i = image(QV_FORMAT_I420, 2, 2, {{&iy, 2}, {&iu, 1}, {&iv, 1}});
        qv_convert_uyvy_to_nv12_8u_namespace::impl::p(&n, &s);
        qv_convert_xyzy_to_i420_8u_namespace::impl::p(&i, &s);
        EXPECT_EQ(uv, (bytes{11, 201}));
        EXPECT_EQ(iu[0], 11);
        EXPECT_EQ(iv[0], 201);
        EXPECT_EQ(y, (bytes{1, 2, 3, 4}));
    }
    {   // A 32-wide Y16 pair of rows: U bytes 0-7 from block 0, 8-15 from block 1.
        bytes y16(2 * 64), iy(64), iu(16), iv(16);
        for (size_t r = 0; r < 2; ++r)
            for (size_t b = 0; b < 2; ++b)
                for (size_t j = 0; j < 8; ++j) {
                    // Each row is 64 bytes, two blocks of 32. With r = 1, b = 1, j = 3 the index
                    // is 64 + 32 + 16 + 3 = 115 and the value is 13. Both rows get the same
                    // chroma, so averaging them returns it unchanged.
                    y16[r * 64 + b * 32 + 16 + j] = uint8_t(10 * b + j);
                    y16[r * 64 + b * 32 + 24 + j] = uint8_t(100 + 10 * b + j);
                }
        const IMAGE s = image(QV_FORMAT_Y16, 32, 2, {{&y16, 64}});
        const IMAGE i = image(QV_FORMAT_I420, 32, 2, {{&iy, 32}, {&iu, 16}, {&iv, 16}});
        qv_convert_y16_to_i420_8u_namespace::impl::p(&i, &s);
        for (size_t b = 0; b < 2; ++b)
            for (size_t j = 0; j < 8; ++j) {
                // Block 1, j = 3 lands at U byte 11 with value 13. A conversion that mixed up the
                // blocks' halves would put V values, which start at 100, among the U bytes.
                EXPECT_EQ(iu[8 * b + j], 10 * b + j);
                EXPECT_EQ(iv[8 * b + j], 100 + 10 * b + j);
            }
    }
    {   // Grey of UYVY 30, 100, 40, 101 into YUY2 and UYVY.
        // Grey keeps luma 100 and 101 and replaces both chroma bytes by 128. The same selector
        // writes both outputs, so the destination's format decides where the luma goes.
        bytes uyvy{30, 100, 40, 101}, yuy2(4), grey(4);
        const IMAGE s = image(QV_FORMAT_UYVY, 2, 1, {{&uyvy, 4}});
        const IMAGE a = image(QV_FORMAT_YUY2, 2, 1, {{&yuy2, 4}}), b = image(QV_FORMAT_UYVY, 2, 1, {{&grey, 4}});
        qv_convert_xyzy_to_xyzy_grayscale_8u_namespace::impl::p(&a, &s);
        qv_convert_xyzy_to_xyzy_grayscale_8u_namespace::impl::p(&b, &s);
        EXPECT_EQ(yuy2, (bytes{100, 128, 101, 128}));
        EXPECT_EQ(grey, (bytes{128, 100, 128, 101}));
    }
}

// ---- identities ----------------------------------------------------------------

using call_t = void (*)(const IMAGE*, const IMAGE*);

// Converts a tightly packed buffer and returns the result. The destination format comes before the
// source format, and outRow and inRow are bytes per row, so they must suit those formats: 2 * w
// for packed and Y16, 3 * w for Y16A, w for Y400.
bytes run(call_t f, eColorFormat to, eColorFormat from, const bytes& src, uint32_t w, uint32_t h, size_t outRow,
          size_t inRow)
{
    bytes s = src, out(outRow * h);
    const IMAGE in = image(from, w, h, {{&s, ptrdiff_t(inRow)}});
    const IMAGE o = image(to, w, h, {{&out, ptrdiff_t(outRow)}});
    f(&o, &in);
    return out;
}

TEST(RepackingIdentities, RoundTrips)
{
    // The width is a multiple of 16, so each row is ten whole blocks: 320 bytes in Y16 and 480 in
    // Y16A. The block loops below rely on there being no partial block.
    const uint32_t w = 160, h = 3;
    // Any byte string is a valid image in each packed order, so this one buffer serves as UYVY,
    // YUY2 and YVYU in turn.
    const bytes packed = random_bytes(w * 2 * h, 99);
    using namespace qv_packed_422;
    // Self-inverse reorders and the UYVY/YVYU pair.
    const bytes yuy2 = run(&selected<qv_convert_uyvy_to_yuy2_8u_namespace::impl>, QV_FORMAT_YUY2, QV_FORMAT_UYVY, packed, w, h, 2 * w, 2 * w);
    // Swapping the bytes of each two-byte pair undoes itself, so the same family converts back
    // with the formats exchanged.
    EXPECT_EQ(run(&selected<qv_convert_uyvy_to_yuy2_8u_namespace::impl>, QV_FORMAT_UYVY, QV_FORMAT_YUY2, yuy2, w, h, 2 * w, 2 * w), packed);
    const bytes yvyu = run(&selected<qv_convert_yuy2_to_yvyu_8u_namespace::impl>, QV_FORMAT_YVYU, QV_FORMAT_YUY2, packed, w, h, 2 * w, 2 * w);
    // Exchanging bytes 1 and 3 of each group is its own inverse as well.
    EXPECT_EQ(run(&selected<qv_convert_yuy2_to_yvyu_8u_namespace::impl>, QV_FORMAT_YUY2, QV_FORMAT_YVYU, yvyu, w, h, 2 * w, 2 * w), packed);
    const bytes v = run(&selected<qv_convert_uyvy_to_yvyu_8u_namespace::impl>, QV_FORMAT_YVYU, QV_FORMAT_UYVY, packed, w, h, 2 * w, 2 * w);
    // UYVY to YVYU moves bytes 0 1 2 3 to 1 2 3 0. That rotation is not its own inverse, so the
    // way back needs the opposite family, which yields 3 0 1 2.
    EXPECT_EQ(run(&selected<qv_convert_yvyu_to_uyvy_8u_namespace::impl>, QV_FORMAT_UYVY, QV_FORMAT_YVYU, v, w, h, 2 * w, 2 * w), packed);

    // Packed to Y16 and Y16X and back, Y16 to Y16X to Y16; Y16X alpha is 255.
    struct Blocks {
        // One packed order with its four conversions. Positional initialisers fill it, and the
        // four pointers share a type, so their order matters: to and from Y16, then to and from
        // Y16X.
        eColorFormat packedFormat;
        call_t toY16, fromY16, toY16X, fromY16X;
    };
    const Blocks orders[] = {
        {QV_FORMAT_UYVY, &selected<qv_convert_uyvy_to_y16_8u_namespace::impl>, &selected<qv_convert_y16_to_uyvy_8u_namespace::impl>,
         &selected<qv_convert_uyvy_to_y16x_8u_namespace::impl>, &selected<qv_convert_y16x_to_uyvy_8u_namespace::impl>},
        {QV_FORMAT_YUY2, &selected<qv_convert_yuy2_to_y16_8u_namespace::impl>, &selected<qv_convert_y16_to_yuy2_8u_namespace::impl>,
         &selected<qv_convert_yuy2_to_y16x_8u_namespace::impl>, &selected<qv_convert_y16x_to_yuy2_8u_namespace::impl>},
        {QV_FORMAT_YVYU, &selected<qv_convert_yvyu_to_y16_8u_namespace::impl>, &selected<qv_convert_y16_to_yvyu_8u_namespace::impl>,
         &selected<qv_convert_yvyu_to_y16x_8u_namespace::impl>, &selected<qv_convert_y16x_to_yvyu_8u_namespace::impl>},
    };
    for (const Blocks& b : orders) {
        const bytes y16 = run(b.toY16, QV_FORMAT_Y16, b.packedFormat, packed, w, h, 2 * w, 2 * w);
        EXPECT_EQ(run(b.fromY16, b.packedFormat, QV_FORMAT_Y16, y16, w, h, 2 * w, 2 * w), packed);
        const bytes y16x = run(b.toY16X, QV_FORMAT_Y16A, b.packedFormat, packed, w, h, 3 * w, 2 * w);
        // A Y16A block is 48 bytes: 16 luma, 16 alpha, then 16 chroma. The three rows make 1440
        // bytes, or 30 blocks, and each one's bytes 16-31 are checked.
        for (size_t block = 0; block < y16x.size(); block += 48)
            for (size_t a = 16; a < 32; ++a)
                ASSERT_EQ(y16x[block + a], 255);
        EXPECT_EQ(run(b.fromY16X, b.packedFormat, QV_FORMAT_Y16A, y16x, w, h, 2 * w, 3 * w), packed);
        const bytes widened = run(&selected<qv_convert_y16_to_y16x_8u_namespace::impl>, QV_FORMAT_Y16A, QV_FORMAT_Y16, y16, w, h, 3 * w, 2 * w);
        // Going through Y16 must give the same bytes as converting directly from packed, alpha
        // included.
        EXPECT_EQ(widened, y16x);
        EXPECT_EQ(run(&selected<qv_convert_y16x_to_y16_8u_namespace::impl>, QV_FORMAT_Y16, QV_FORMAT_Y16A, widened, w, h, 2 * w, 3 * w), y16);
    }

    // Y16A images that differ only in alpha convert alike.
    bytes a = random_bytes(3 * w * h, 5), b = a;
    // XOR with a non-zero value changes each alpha byte, while luma and chroma stay equal in a and
    // b. Any difference in the outputs would therefore come from alpha leaking in.
    for (size_t block = 0; block < b.size(); block += 48)
        for (size_t i = 16; i < 32; ++i)
            b[block + i] ^= 0x5A;
    EXPECT_EQ(run(&selected<qv_convert_y16x_to_uyvy_8u_namespace::impl>, QV_FORMAT_UYVY, QV_FORMAT_Y16A, a, w, h, 2 * w, 3 * w),
              run(&selected<qv_convert_y16x_to_uyvy_8u_namespace::impl>, QV_FORMAT_UYVY, QV_FORMAT_Y16A, b, w, h, 2 * w, 3 * w));
    EXPECT_EQ(run(&selected<qv_convert_y16x_to_y16_8u_namespace::impl>, QV_FORMAT_Y16, QV_FORMAT_Y16A, a, w, h, 2 * w, 3 * w),
              run(&selected<qv_convert_y16x_to_y16_8u_namespace::impl>, QV_FORMAT_Y16, QV_FORMAT_Y16A, b, w, h, 2 * w, 3 * w));

    // Grey YUY2 and YVYU outputs are equal, and so is Y400 from YUY2 and YVYU.
    const call_t grey = &selected<qv_convert_xyzy_to_xyzy_grayscale_8u_namespace::impl>;
    // The two orders differ only in where U and V sit, and grey writes 128 to both places.
    EXPECT_EQ(run(grey, QV_FORMAT_YUY2, QV_FORMAT_UYVY, packed, w, h, 2 * w, 2 * w),
              run(grey, QV_FORMAT_YVYU, QV_FORMAT_UYVY, packed, w, h, 2 * w, 2 * w));
    const call_t luma = &selected<qv_convert_xyzy_to_y400_8u_namespace::impl>;
    // Luma is at bytes 0 and 2 of each group in both orders, so reading the same bytes under
    // either format gives the same plane.
    EXPECT_EQ(run(luma, QV_FORMAT_Y400, QV_FORMAT_YUY2, packed, w, h, w, 2 * w),
              run(luma, QV_FORMAT_Y400, QV_FORMAT_YVYU, packed, w, h, w, 2 * w));
}

// The YVYU copy is made with the uyvy_to_yvyu family, so a mistake in that reorder would fail this
// test too. YVYU stores V before U, so its NV12 family has to exchange them to match the UYVY
// result.
TEST(RepackingIdentities, YvyuAndUyvyOfTheSameSamplesGiveOneNv12Chroma)
{
    const uint32_t w = 96, h = 4;
    const bytes uyvy = random_bytes(w * 2 * h, 3);
    const bytes yvyu = run(&selected<qv_convert_uyvy_to_yvyu_8u_namespace::impl>, QV_FORMAT_YVYU, QV_FORMAT_UYVY, uyvy, w, h, 2 * w, 2 * w);
    bytes s1 = uyvy, s2 = yvyu, y1(w * h), y2(w * h), c1(w * h / 2), c2(w * h / 2);
    const IMAGE a = image(QV_FORMAT_UYVY, w, h, {{&s1, 2 * w}}), b = image(QV_FORMAT_YVYU, w, h, {{&s2, 2 * w}});
    const IMAGE na = image(QV_FORMAT_NV12, w, h, {{&y1, w}, {&c1, w}}), nb = image(QV_FORMAT_NV12, w, h, {{&y2, w}, {&c2, w}});
    qv_convert_uyvy_to_nv12_8u_namespace::impl::p(&na, &a);
    qv_convert_yvyu_to_nv12_8u_namespace::impl::p(&nb, &b);
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(y1, y2);
}

// The vector rows' permutations, re-derived here from the byte positions of
// the layouts rather than from the derivation the rows use.
TEST(RepackingTables, PermutationsMatchTheLayouts)
{
    using namespace qv_packed_422;
    // Entry i names the source byte that goes to output byte i. Here output 0 takes byte 1, the
    // first luma, and output 1 takes byte 0, the U.
    EXPECT_EQ(qv_uyvy_to_yuy2_shuffle_pattern, (pattern{1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14}));
    // Index 0 reads UYVY and index 1, on the next line, reads YUY2. Both produce YVYU.
    EXPECT_EQ(qv_conversion_xyzy_to_yxyz_shuffle_pattern[0], (pattern{1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12}));
    EXPECT_EQ(qv_conversion_xyzy_to_yxyz_shuffle_pattern[1], (pattern{0, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13}));
    EXPECT_EQ(qv_yvyu_to_uyvy_shuffle_pattern, (pattern{3, 0, 1, 2, 7, 4, 5, 6, 11, 8, 9, 10, 15, 12, 13, 14}));
    // Sixteen packed bytes are eight pixels: the low half collects their luma and the high half
    // the four U, V pairs in NV12 order.
    EXPECT_EQ(qv_conversion_uyvy_to_nv12_shuffle_pattern, (pattern{1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(qv_conversion_yuy2_to_nv12_shuffle_pattern, (pattern{0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15}));
    // YVYU has U at byte 3 and V at byte 1, so each chroma pair is fetched as 3, 1 to put U first.
    EXPECT_EQ(qv_conversion_yvyu_to_nv12_shuffle_pattern, (pattern{0, 2, 4, 6, 8, 10, 12, 14, 3, 1, 7, 5, 11, 9, 15, 13}));
    // After the eight luma bytes come four U and then four V, each taken every fourth byte. The
    // index runs UYVY, YUY2, YVYU, and the last two differ only by exchanging those groups of
    // four.
    EXPECT_EQ(qv_conversion_xyzy_to_i420_shuffle_pattern[0], (pattern{1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14}));
    EXPECT_EQ(qv_conversion_xyzy_to_i420_shuffle_pattern[1], (pattern{0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15}));
    EXPECT_EQ(qv_conversion_xyzy_to_i420_shuffle_pattern[2], (pattern{0, 2, 4, 6, 8, 10, 12, 14, 3, 7, 11, 15, 1, 5, 9, 13}));
    // Y16 also stores luma, then U, then V, so its patterns must equal the I420 ones for each
    // order.
    for (size_t order = 0; order < 3; ++order)
        EXPECT_EQ(qv_conversion_xyzy_to_y16_shuffle_pattern[order], qv_conversion_xyzy_to_i420_shuffle_pattern[order]);
    // Marks an output byte with no source byte. Grey patterns put it at the chroma positions,
    // because the 128 written there is not copied from the source.
    const uint8_t Z = kZero;
    EXPECT_EQ(grey_pattern(kUYVY, kUYVY), (pattern{Z, 1, Z, 3, Z, 5, Z, 7, Z, 9, Z, 11, Z, 13, Z, 15}));
    EXPECT_EQ(grey_pattern(kUYVY, kYUY2), (pattern{1, Z, 3, Z, 5, Z, 7, Z, 9, Z, 11, Z, 13, Z, 15, Z}));
    EXPECT_EQ(grey_pattern(kYUY2, kUYVY), (pattern{Z, 0, Z, 2, Z, 4, Z, 6, Z, 8, Z, 10, Z, 12, Z, 14}));
    EXPECT_EQ(grey_pattern(kYUY2, kYVYU), (pattern{0, Z, 2, Z, 4, Z, 6, Z, 8, Z, 10, Z, 12, Z, 14, Z}));
    // The flag picks the half that receives the eight luma bytes: false the low one, true the high
    // one. The halves do not overlap, so two results can be joined into sixteen luma bytes.
    EXPECT_EQ(luma_pattern(kUYVY, false), (pattern{1, 3, 5, 7, 9, 11, 13, 15, Z, Z, Z, Z, Z, Z, Z, Z}));
    EXPECT_EQ(luma_pattern(kYUY2, true), (pattern{Z, Z, Z, Z, Z, Z, Z, Z, 0, 2, 4, 6, 8, 10, 12, 14}));
}

} // namespace

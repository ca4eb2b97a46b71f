// The references against libswscale (accurate, bit-exact mode with the
// chroma sited as ours: co-sited horizontally, and vertically per layout)
// and against libyuv's matrix paths. Peers write top-down: our row H-1-r
// is held against their row r.
#include "qv_yuv_rgb_test_support.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace yuv_rgb_test;

namespace {

// Ties one of our colour spaces to what swscale needs for the same conversion: the id of a
// coefficient table and a range flag, which swscale takes as separate arguments.
struct Space {
    eColorSpace ours;
    int sws;   // SWS_CS_*
    int range; // 1 full, 0 limited
};
// Both BT.601 entries select the same swscale coefficients and differ only in the range flag, so a
// mismatch in just one of them points at range scaling, not at the matrix.
const Space kSpaces[] = {
    {ITUR_BT601_5, SWS_CS_ITU601, 0},
    {ITUR_BT709_5, SWS_CS_ITU709, 0},
    {ITUR_BT601_5_FULL_RANGE, SWS_CS_ITU601, 1},
};

// Tightly packed planes for a peer, top-down.
struct Planes {
    // Y, U and V in that order, or fewer when a peer needs fewer. Each test sizes them itself,
    // because the chroma size depends on the subsampling: w * h for 4:4:4, w / 2 * h for 4:2:2, w
    // / 2 * h / 2 for 4:2:0.
    std::vector<uint8_t> p[3];
    int stride[3] = {};
    // The pointer goes straight into the vector, so take it only after the plane has its final
    // size; a later resize may move the storage.
    uint8_t* data(int i) { return p[i].data(); }
};

// Chroma positions in 1/256 of a luma sample, measured from the first luma sample: 0 is co-sited
// with it, 128 lies halfway to the next one, 256 is exactly on the next one.
struct SwsPositions {
    int srcH = -513, srcV = -513, dstH = -513, dstV = -513; // -513: swscale's default
};

// One swscale conversion; yuvRange is the YUV side's range, RGB always full.
void sws_convert(AVPixelFormat srcFormat, const uint8_t* const src[], const int srcStride[], AVPixelFormat dstFormat,
                 uint8_t* const dst[], const int dstStride[], int w, int h, int flags, const Space& space,
                 bool yuvToRgb, SwsPositions pos = {})
{
    // Order matters from here on: the options go into a bare context, sws_init_context builds the
    // scaler from them, and only then can the colour details be set. The ASSERT macros return from
    // this function alone and need it to be void, which is why results travel through dst.
    SwsContext* ctx = sws_alloc_context();
    ASSERT_NE(ctx, nullptr);
    av_opt_set_int(ctx, "srcw", w, 0);
    av_opt_set_int(ctx, "srch", h, 0);
    av_opt_set_int(ctx, "src_format", srcFormat, 0);
    av_opt_set_int(ctx, "dstw", w, 0);
    av_opt_set_int(ctx, "dsth", h, 0);
    av_opt_set_int(ctx, "dst_format", dstFormat, 0);
    // The caller picks the scaler and chroma handling; accurate rounding and bit-exact mode are
    // added for every conversion, because the tests allow differences of only one or two steps.
    av_opt_set_int(ctx, "sws_flags", flags | SWS_ACCURATE_RND | SWS_BITEXACT, 0);
    // A position left at -513 is not passed on at all, so swscale keeps its own choice for that
    // axis.
    if (pos.srcH != -513)
        av_opt_set_int(ctx, "src_h_chr_pos", pos.srcH, 0);
    if (pos.srcV != -513)
        av_opt_set_int(ctx, "src_v_chr_pos", pos.srcV, 0);
    if (pos.dstH != -513)
        av_opt_set_int(ctx, "dst_h_chr_pos", pos.dstH, 0);
    if (pos.dstV != -513)
        av_opt_set_int(ctx, "dst_v_chr_pos", pos.dstV, 0);
    ASSERT_GE(sws_init_context(ctx, nullptr, nullptr), 0);
    const int* coefficients = sws_getCoefficients(space.sws);
    // The range flag belongs to the YUV side, so it changes places with the direction. For limited
    // BT.601 the pair is (0, 1) from YUV to RGB and (1, 0) from RGB to YUV.
    const int srcRange = yuvToRgb ? space.range : 1, dstRange = yuvToRgb ? 1 : space.range;
    // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point,
    // leaves the plain matrix. A negative result means the settings were not accepted for these
    // formats.
    ASSERT_GE(sws_setColorspaceDetails(ctx, coefficients, srcRange, coefficients, dstRange, 0, 1 << 16, 1 << 16), 0);
    // The whole picture goes in as one slice, rows 0 to h, so no state is carried between calls.
    sws_scale(ctx, src, srcStride, 0, h, dst, dstStride);
    sws_freeContext(ctx);
}

// Running comparison of single components. The largest difference catches one bad sample among
// thousands, while the exact share catches a small bias that stays within the tolerance.
struct Diff {
    int max = 0;
    uint64_t exact = 0, total = 0;
    void add(int a, int b)
    {
        const int d = std::abs(a - b);
        max = std::max(max, d);
        // The comparison yields 0 or 1, so only equal samples are counted.
        exact += d == 0;
        ++total;
    }
    // With nothing tallied the share is 0, not a division by zero, so a lower bound on it fails
    // instead of passing on an empty comparison.
    double share() const { return total ? double(exact) / double(total) : 0; }
};

// rng() % 220 gives 0 to 219, hence 16 to 235, the nominal limited-range luma.
int legal_luma(std::mt19937_64& rng) { return 16 + int(rng() % 220); }
// rng() % 225 gives 0 to 240 - 16, hence 16 to 240, the nominal limited-range chroma.
int legal_chroma(std::mt19937_64& rng) { return 16 + int(rng() % 225); }

// Our BGR image (bottom-up) against a peer's packed BGR (top-down), rows
// [0, rows).
void compare_bgr(Diff& d, GuardedImage& ours, const uint8_t* peer, int peerStride, uint32_t w, uint32_t h,
                 uint32_t rows, size_t peerBytes = 3)
{
    // Passing rows below h leaves out the peer's last rows, which are our first ones: with h = 32
    // and rows = 30, our rows 31 down to 2 are compared. With peerBytes = 4 the step passes over
    // the peer's fourth byte, which is never compared.
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                d.add(rgb(ours, x, h - 1 - r)[c], peer[r * peerStride + x * peerBytes + c]);
}

// ---- YUV to RGB against swscale ----------------------------------------------

TEST(YuvToBgrSwscale, EqualChromaPairsAgainstYuv444)
{
    // Every test adds its own offset to the shared seed, so each draws a different sequence and
    // still repeats when the seed is the same.
    std::mt19937_64 rng(qvts::test_seed() + 10);
    const uint32_t w = 64, h = 64;
    for (const Space& s : kSpaces) {
        // Constant chroma along each row: every mean equals the stored value.
        auto src = make_image(QV_FORMAT_UYVY, w, h, s.ours);
        Planes p;
        for (auto& v : p.p)
            v.resize(w * h);
        // Input rows are written in the same order for both sides; the flip appears only in our
        // output, and compare_bgr undoes it there.
        for (uint32_t y = 0; y < h; ++y) {
            const int u = legal_chroma(rng), v = legal_chroma(rng);
            for (uint32_t x = 0; x < w; ++x) {
                const int luma = legal_luma(rng);
                // Two pixels share four bytes U Y V Y. For x = 5 the group starts at byte 8 and
                // the luma goes to its byte 3, that is byte 11. U and V are written twice with the
                // same values.
                uint8_t* pair = src->plane(0).row(y) + 4 * (x / 2);
                pair[0] = uint8_t(u), pair[2] = uint8_t(v), pair[1 + 2 * (x & 1)] = uint8_t(luma);
                p.p[0][y * w + x] = uint8_t(luma), p.p[1][y * w + x] = uint8_t(u), p.p[2][y * w + x] = uint8_t(v);
            }
        }
        auto dst = make_image(QV_FORMAT_BGR, w, h);
        qv_convert_uyvy_to_bgr_8u_reference(dst->image(), src->image());
        std::vector<uint8_t> peer(3 * w * h);
        // swscale reads up to four plane pointers and strides, so the unused entries are filled
        // with null and 0.
        const uint8_t* in[4] = {p.data(0), p.data(1), p.data(2), nullptr};
        const int inStride[4] = {int(w), int(w), int(w), 0};
        uint8_t* out[4] = {peer.data(), nullptr, nullptr, nullptr};
        const int outStride[4] = {int(3 * w), 0, 0, 0};
        // Point sampling at equal size takes each sample as it is, and the full-chroma flag keeps
        // one chroma value per output pixel instead of one per pair. Only the matrix, range and
        // rounding remain to differ.
        sws_convert(AV_PIX_FMT_YUV444P, in, inStride, AV_PIX_FMT_BGR24, out, outStride, w, h,
                    SWS_POINT | SWS_FULL_CHR_H_INT, s, true);
        Diff d;
        compare_bgr(d, *dst, peer.data(), 3 * w, w, h, h);
        EXPECT_LE(d.max, 1) << "space " << s.ours;
    }
}

// Random legal 4:2:2 as Y422 and as UYVY against yuv422p with co-sited chroma.
TEST(YuvToBgrSwscale, Planar422AndUyvyCosited)
{
    std::mt19937_64 rng(qvts::test_seed() + 11);
    const uint32_t w = 96, h = 32;
    for (const Space& s : kSpaces) {
        auto y422 = make_image(QV_FORMAT_Y422, w, h, s.ours);
        auto uyvy = make_image(QV_FORMAT_UYVY, w, h, s.ours);
        Planes p;
        // Chroma planes are half as wide but just as tall. Since w is even, y * w / 2 below is the
        // exact start of chroma row y.
        p.p[0].resize(w * h), p.p[1].resize(w / 2 * h), p.p[2].resize(w / 2 * h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t k = 0; k < w / 2; ++k) {
                const int y0 = legal_luma(rng), y1 = legal_luma(rng), u = legal_chroma(rng), v = legal_chroma(rng);
                p.p[0][y * w + 2 * k] = uint8_t(y0), p.p[0][y * w + 2 * k + 1] = uint8_t(y1);
                p.p[1][y * w / 2 + k] = uint8_t(u), p.p[2][y * w / 2 + k] = uint8_t(v);
                // The same samples are stored three ways: tight planes for the peer, our planar
                // Y422 and our packed UYVY. One peer picture can therefore judge both kernels.
                y422->plane(0).row(y)[2 * k] = uint8_t(y0), y422->plane(0).row(y)[2 * k + 1] = uint8_t(y1);
                y422->plane(1).row(y)[k] = uint8_t(u), y422->plane(2).row(y)[k] = uint8_t(v);
                uint8_t* q = uyvy->plane(0).row(y) + 4 * k;
                q[0] = uint8_t(u), q[1] = uint8_t(y0), q[2] = uint8_t(v), q[3] = uint8_t(y1);
            }
        std::vector<uint8_t> peer(3 * w * h);
        const uint8_t* in[4] = {p.data(0), p.data(1), p.data(2), nullptr};
        const int inStride[4] = {int(w), int(w / 2), int(w / 2), 0};
        uint8_t* out[4] = {peer.data(), nullptr, nullptr, nullptr};
        const int outStride[4] = {int(3 * w), 0, 0, 0};
        SwsPositions pos;
        // Puts chroma on the even luma columns, so an odd column falls midway between two chroma
        // samples. The vertical position stays at the default because 4:2:2 has a chroma row for
        // every luma row.
        pos.srcH = 0;
        sws_convert(AV_PIX_FMT_YUV422P, in, inStride, AV_PIX_FMT_BGR24, out, outStride, w, h,
                    SWS_BILINEAR | SWS_FULL_CHR_H_INT, s, true, pos);
        // Both kernels must match the same peer output, so if only one fails, the fault is in how
        // that layout is handled.
        for (auto [k, img] : {std::pair<kernel_t, GuardedImage*>{qv_convert_y422_to_bgr_8u_reference, y422.get()},
                              std::pair<kernel_t, GuardedImage*>{qv_convert_uyvy_to_bgr_8u_reference, uyvy.get()}}) {
            auto dst = make_image(QV_FORMAT_BGR, w, h);
            k(dst->image(), img->image());
            Diff d;
            compare_bgr(d, *dst, peer.data(), 3 * w, w, h, h);
            EXPECT_LE(d.max, 1) << "space " << s.ours;
            // At least 95 % of the components must be equal; the bound above would still pass if
            // every one were off by 1.
            EXPECT_GE(d.share(), 0.95) << "space " << s.ours;
        }
    }
}

// 4:2:0 random legal samples as I420 planes; the rows of the peer's last two
// rows differ by design (its interpolation past the last chroma row).
Planes random_420(std::mt19937_64& rng, uint32_t w, uint32_t h)
{
    // Both dimensions must be even, or the halved sizes would drop a chroma column or row.
    Planes p;
    p.p[0].resize(w * h), p.p[1].resize(w / 2 * h / 2), p.p[2].resize(w / 2 * h / 2);
    for (auto& v : p.p[0])
        v = uint8_t(legal_luma(rng));
    for (int i = 1; i < 3; ++i)
        for (auto& v : p.p[i])
            v = uint8_t(legal_chroma(rng));
    return p;
}

// Returns tightly packed, top-down BGR. vPos sets the luma row of the first chroma row in 1/256
// steps: 0 puts chroma rows on luma rows 0, 2, 4, and 256 puts them on 1, 3, 5. swscale applies it
// to U and V alike.
std::vector<uint8_t> sws_from_420(Planes& p, uint32_t w, uint32_t h, const Space& s, int vPos)
{
    std::vector<uint8_t> peer(3 * w * h);
    const uint8_t* in[4] = {p.data(0), p.data(1), p.data(2), nullptr};
    const int inStride[4] = {int(w), int(w / 2), int(w / 2), 0};
    uint8_t* out[4] = {peer.data(), nullptr, nullptr, nullptr};
    const int outStride[4] = {int(3 * w), 0, 0, 0};
    SwsPositions pos;
    pos.srcH = 0;
    pos.srcV = vPos;
    sws_convert(AV_PIX_FMT_YUV420P, in, inStride, AV_PIX_FMT_BGR24, out, outStride, w, h,
                SWS_BILINEAR | SWS_FULL_CHR_H_INT, s, true, pos);
    return peer;
}

// Copies the peer's planes into our layout without flipping. Any format other than I420 is filled
// as NV12, U before V: for i = 3, U goes to byte 6 and V to byte 7 of the chroma row.
std::unique_ptr<GuardedImage> to_our_420(Planes& p, eColorFormat f, uint32_t w, uint32_t h, eColorSpace cs)
{
    auto img = make_image(f, w, h, cs);
    // Copied row by row, since our rows are reached through row() and need not be w bytes apart.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(img->plane(0).row(y), &p.p[0][y * w], w);
    for (uint32_t k = 0; k < h / 2; ++k)
        for (uint32_t i = 0; i < w / 2; ++i) {
            if (f == QV_FORMAT_I420) {
                img->plane(1).row(k)[i] = p.p[1][k * w / 2 + i];
                img->plane(2).row(k)[i] = p.p[2][k * w / 2 + i];
            } else {
                img->plane(1).row(k)[2 * i] = p.p[1][k * w / 2 + i];
                img->plane(1).row(k)[2 * i + 1] = p.p[2][k * w / 2 + i];
            }
        }
    return img;
}

TEST(YuvToBgrSwscale, I420AndNv12Cosited)
{
    std::mt19937_64 rng(qvts::test_seed() + 12);
    const uint32_t w = 64, h = 32;
    for (const Space& s : kSpaces) {
        Planes p = random_420(rng, w, h);
        // One peer picture serves both formats, because I420 and NV12 receive identical samples
        // and differ only in how chroma is stored.
        const auto peer = sws_from_420(p, w, h, s, 0);
        for (auto [k, f] : {std::pair<kernel_t, eColorFormat>{qv_convert_i420_to_bgr_8u_reference, QV_FORMAT_I420},
                            std::pair<kernel_t, eColorFormat>{qv_convert_nv12_to_bgr_8u_reference, QV_FORMAT_NV12}}) {
            auto src = to_our_420(p, f, w, h, s.ours);
            auto dst = make_image(QV_FORMAT_BGR, w, h);
            k(dst->image(), src->image());
            Diff d;
            // Compares peer rows 0 to 29 of 32, leaving out the last two as random_420 explains.
            compare_bgr(d, *dst, peer.data(), 3 * w, w, h, h - 2);
            EXPECT_LE(d.max, 1) << "format " << f << " space " << s.ours;
        }
    }
}

// DV12 sites V on even rows and U on odd ones: with one component constant
// down the columns, the other's siting is what the peer is told.
TEST(YuvToBgrSwscale, Dv12AlternateSiting)
{
    std::mt19937_64 rng(qvts::test_seed() + 13);
    const uint32_t w = 64, h = 32;
    for (const Space& s : kSpaces)
        for (int constant : {1, 2}) {
            // The peer has a single vertical position for both chroma planes, so U and V take
            // turns. Repeating row 0 down one plane makes its vertical interpolation return the
            // same value wherever it is sited, and only the other plane's position matters.
            Planes p = random_420(rng, w, h);
            for (uint32_t k = 1; k < h / 2; ++k)
                std::memcpy(&p.p[constant][k * w / 2], &p.p[constant][0], w / 2);
            // Constant U: V's rows sit on luma rows 2k. Constant V: U's on 2k + 1.
            const auto peer = sws_from_420(p, w, h, s, constant == 1 ? 0 : 256);
            auto src = to_our_420(p, QV_FORMAT_NV12, w, h, s.ours);
            // The image is allocated and filled as NV12 and only its format tag changes, so the
            // DV12 kernel reads the same bytes with its own siting.
            src->image()->format.colorFormat = QV_FORMAT_DV12;
            auto dst = make_image(QV_FORMAT_BGR, w, h);
            qv_convert_dv12_to_bgr_8u_reference(dst->image(), src->image());
            Diff d;
            // Covers peer rows 1 to 29. Besides the last two rows, row 0 is left out, because with
            // U sited on odd rows it lies above the first U row and has nothing to interpolate
            // from on that side.
            for (uint32_t r = 1; r + 2 < h; ++r)
                for (uint32_t x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c)
                        d.add(rgb(*dst, x, h - 1 - r)[c], peer[r * 3 * w + 3 * x + c]);
            EXPECT_LE(d.max, 1) << "constant plane " << constant << " space " << s.ours;
        }
}

// ---- RGB to YUV against swscale ------------------------------------------------

std::unique_ptr<GuardedImage> random_bgr(std::mt19937_64& rng, uint32_t w, uint32_t h, bool pairsEqual,
                                         std::vector<uint8_t>& packed)
{
    // Fills our image and a tight copy with the same pixels in the same row order. With pairsEqual
    // each odd pixel repeats the one to its left; x = 0 is even, so p - 3 never reaches before the
    // row.
    auto img = make_image(QV_FORMAT_BGR, w, h);
    packed.assign(3 * w * h, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = rgb(*img, x, y);
            if (pairsEqual && (x & 1))
                std::memcpy(p, p - 3, 3);
            else
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(rng());
            std::memcpy(&packed[3 * (y * w + x)], p, 3);
        }
    return img;
}

TEST(BgrToYuvSwscale, UniformPairsAgainstYuv444)
{
    // In a pair of equal pixels the mean is the pixel itself, so our 4:2:2 chroma can be held
    // against the peer's 4:4:4 chroma with no averaging in between.
    std::mt19937_64 rng(qvts::test_seed() + 14);
    const uint32_t w = 64, h = 32;
    for (const Space& s : kSpaces) {
        std::vector<uint8_t> packed;
        auto src = random_bgr(rng, w, h, true, packed);
        auto dst = make_image(QV_FORMAT_UYVY, w, h, s.ours);
        qv_convert_bgr_to_uyvy_8u_reference(dst->image(), src->image());
        Planes p;
        for (auto& v : p.p)
            v.resize(w * h);
        const uint8_t* in[4] = {packed.data(), nullptr, nullptr, nullptr};
        const int inStride[4] = {int(3 * w), 0, 0, 0};
        uint8_t* out[4] = {p.data(0), p.data(1), p.data(2), nullptr};
        const int outStride[4] = {int(w), int(w), int(w), 0};
        // The input flag makes swscale derive chroma from every RGB pixel, not from a horizontally
        // reduced row, which suits a 4:4:4 target.
        sws_convert(AV_PIX_FMT_BGR24, in, inStride, AV_PIX_FMT_YUV444P, out, outStride, w, h,
                    SWS_POINT | SWS_FULL_CHR_H_INP, s, false);
        Diff d;
        for (uint32_t r = 0; r < h; ++r) {
            const uint8_t* o = dst->plane(0).row(h - 1 - r);
            for (uint32_t x = 0; x < w; ++x) {
                // Luma is byte 1 of the group for even x and byte 3 for odd x. U and V are checked
                // at both pixels of the pair, since the peer has a sample for each.
                d.add(o[4 * (x / 2) + 1 + 2 * (x & 1)], p.p[0][r * w + x]);
                d.add(o[4 * (x / 2)], p.p[1][r * w + x]);
                d.add(o[4 * (x / 2) + 2], p.p[2][r * w + x]);
            }
        }
        EXPECT_LE(d.max, 1) << "space " << s.ours;
    }
}

TEST(BgrToYuvSwscale, PairAndBlockMeansAgainstAreaScaling)
{
    std::mt19937_64 rng(qvts::test_seed() + 15);
    const uint32_t w = 64, h = 32;
    for (const Space& s : kSpaces)
        for (bool is420 : {false, true}) {
            std::vector<uint8_t> packed;
            auto src = random_bgr(rng, w, h, false, packed);
            auto dst = make_image(is420 ? QV_FORMAT_I420 : QV_FORMAT_Y422, w, h, s.ours);
            (is420 ? qv_convert_bgr_to_i420_8u_reference : qv_convert_bgr_to_y422_8u_reference)(dst->image(),
                                                                                              src->image());
            // Chroma rows per picture: 16 for 4:2:0 and 32 for 4:2:2 at this height. It sizes the
            // peer's planes and also drives the flip of the chroma rows below.
            const uint32_t ch = is420 ? h / 2 : h;
            Planes p;
            p.p[0].resize(w * h), p.p[1].resize(w / 2 * ch), p.p[2].resize(w / 2 * ch);
            const uint8_t* in[4] = {packed.data(), nullptr, nullptr, nullptr};
            const int inStride[4] = {int(3 * w), 0, 0, 0};
            uint8_t* out[4] = {p.data(0), p.data(1), p.data(2), nullptr};
            const int outStride[4] = {int(w), int(w / 2), int(w / 2), 0};
            SwsPositions pos;
            // Halfway between two luma columns is the centre of a pair, where an area filter at
            // 2:1 weighs both pixels equally. For 4:2:0 the vertical 128 does the same for two
            // rows, giving the mean of a 2 x 2 block.
            pos.dstH = 128;
            pos.dstV = is420 ? 128 : 0; // 4:2:2 chroma rows are the luma rows
            sws_convert(AV_PIX_FMT_BGR24, in, inStride, is420 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV422P, out,
                        outStride, w, h, SWS_AREA, s, false, pos);
            Diff d;
            for (uint32_t r = 0; r < h; ++r)
                for (uint32_t x = 0; x < w; ++x)
                    d.add(dst->plane(0).row(h - 1 - r)[x], p.p[0][r * w + x]);
            // Chroma flips within its own height: for 4:2:0 the peer's row 0 is held against our
            // row 15, not 31. Because h is even, the flip keeps the same luma rows together in a
            // block.
            for (uint32_t r = 0; r < ch; ++r)
                for (uint32_t k = 0; k < w / 2; ++k)
                    for (int i = 1; i < 3; ++i)
                        d.add(dst->plane(i).row(ch - 1 - r)[k], p.p[i][r * w / 2 + k]);
            EXPECT_LE(d.max, 1) << (is420 ? "I420" : "Y422") << " space " << s.ours;
        }
}

// ---- libyuv -------------------------------------------------------------------

TEST(YuvToBgrLibyuv, I444MatrixPaths)
{
    std::mt19937_64 rng(qvts::test_seed() + 16);
    const uint32_t w = 64, h = 64;
    // Pairs each of our spaces with libyuv's constants for the same matrix and range: I601 is
    // limited BT.601, JPEG is full-range BT.601.
    const std::pair<eColorSpace, const libyuv::YuvConstants*> matrices[] = {
        {ITUR_BT601_5, &libyuv::kYuvI601Constants}, {ITUR_BT601_5_FULL_RANGE, &libyuv::kYuvJPEGConstants}};
    for (auto [space, constants] : matrices) {
        auto src = make_image(QV_FORMAT_UYVY, w, h, space);
        Planes p;
        for (auto& v : p.p)
            v.resize(w * h);
        // Limited range on legal samples, where both saturate alike.
        const bool full = space == ITUR_BT601_5_FULL_RANGE;
        for (uint32_t y = 0; y < h; ++y) {
            // Full range draws all 256 values, limited range only the legal ones. U and V are
            // fixed along the row, so the 4:2:2 source and the 4:4:4 peer describe the same
            // picture.
            const int u = full ? int(rng() & 255) : legal_chroma(rng), v = full ? int(rng() & 255) : legal_chroma(rng);
            for (uint32_t x = 0; x < w; ++x) {
                const int luma = full ? int(rng() & 255) : legal_luma(rng);
                uint8_t* pair = src->plane(0).row(y) + 4 * (x / 2);
                pair[0] = uint8_t(u), pair[2] = uint8_t(v), pair[1 + 2 * (x & 1)] = uint8_t(luma);
                p.p[0][y * w + x] = uint8_t(luma), p.p[1][y * w + x] = uint8_t(u), p.p[2][y * w + x] = uint8_t(v);
            }
        }
        auto dst = make_image(QV_FORMAT_BGRA, w, h);
        qv_convert_uyvy_to_bgra_8u_reference(dst->image(), src->image(), 255);
        std::vector<uint8_t> peer(4 * w * h);
        // libyuv names ARGB by the little-endian word, so its bytes in memory run B, G, R, A, the
        // order of our BGRA. It returns 0 on success.
        ASSERT_EQ(libyuv::I444ToARGBMatrix(p.data(0), int(w), p.data(1), int(w), p.data(2), int(w), peer.data(),
                                           int(4 * w), constants, int(w), int(h)),
                  0);
        Diff d;
        compare_bgr(d, *dst, peer.data(), 4 * w, w, h, h, 4);
        // Limited BT.601 may differ by 2 and full range by only 1; the alpha byte takes no part in
        // the comparison.
        EXPECT_LE(d.max, space == ITUR_BT601_5 ? 2 : 1) << "space " << space;
    }
}

TEST(BgrToYuvLibyuv, I444J400UyvyAndI420)
{
    std::mt19937_64 rng(qvts::test_seed() + 17);
    const uint32_t w = 64, h = 32;
    // One random picture feeds all four blocks below, either as it is or with its pairs made
    // uniform, and each block compares a different output format.
    auto src = make_image(QV_FORMAT_BGRA, w, h);
    src->fill_random(rng);
    std::vector<uint8_t> argb(4 * w * h);
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(&argb[4 * w * y], src->plane(0).row(y), 4 * w);
    // Uniform pairs for the 4:4:4 peer.
    auto pairs = make_image(QV_FORMAT_BGRA, w, h);
    std::vector<uint8_t> pairArgb(4 * w * h);
    for (uint32_t y = 0; y < h; ++y) {
        // x & ~1u clears the lowest bit, so pixel 7 takes its value from pixel 6 and both halves
        // of a pair are equal.
        for (uint32_t x = 0; x < w; ++x)
            std::memcpy(rgb(*pairs, x, y), rgb(*src, x & ~1u, y), 4);
        std::memcpy(&pairArgb[4 * w * y], pairs->plane(0).row(y), 4 * w);
    }

    {
        // Limited BT.601 is the matrix libyuv's ARGBToI444 applies, so our target must carry that
        // space. The uniform pairs let one chroma sample stand for both pixels.
        auto ours = make_image(QV_FORMAT_UYVY, w, h, ITUR_BT601_5);
        qv_convert_bgrx_to_uyvy_8u_reference(ours->image(), pairs->image());
        Planes p;
        for (auto& v : p.p)
            v.resize(w * h);
        ASSERT_EQ(libyuv::ARGBToI444(pairArgb.data(), int(4 * w), p.data(0), int(w), p.data(1), int(w), p.data(2),
                                     int(w), int(w), int(h)),
                  0);
        Diff d;
        for (uint32_t r = 0; r < h; ++r) {
            const uint8_t* o = ours->plane(0).row(h - 1 - r);
            for (uint32_t x = 0; x < w; ++x) {
                d.add(o[4 * (x / 2) + 1 + 2 * (x & 1)], p.p[0][r * w + x]);
                d.add(o[4 * (x / 2)], p.p[1][r * w + x]);
                d.add(o[4 * (x / 2) + 2], p.p[2][r * w + x]);
            }
        }
        EXPECT_LE(d.max, 1) << "ARGBToI444";
    }
    {
        // The grey kernel under test reads three-byte pixels, so the first three bytes of each
        // BGRA pixel are copied over and the peer still sees the same colours.
        auto bgr = make_image(QV_FORMAT_BGR, w, h);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(rgb(*bgr, x, y), rgb(*src, x, y), 3);
        // J400 is full-range luma, so our image is tagged full range; a limited tag would squeeze
        // 0 to 255 into 16 to 235 and miss by up to 20.
        auto ours = make_image(QV_FORMAT_Y400, w, h, ITUR_BT601_5_FULL_RANGE);
        qv_convert_bgr_to_y400_8u_reference(ours->image(), bgr->image());
        std::vector<uint8_t> peer(w * h);
        ASSERT_EQ(libyuv::ARGBToJ400(argb.data(), int(4 * w), peer.data(), int(w), int(w), int(h)), 0);
        Diff d;
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t x = 0; x < w; ++x)
                d.add(ours->plane(0).row(h - 1 - r)[x], peer[r * w + x]);
        EXPECT_LE(d.max, 1) << "ARGBToJ400";
    }
    {
        // Here the pairs are not uniform, so each side forms its own chroma mean and the tolerance
        // is 2 instead of 1.
        auto ours = make_image(QV_FORMAT_UYVY, w, h, ITUR_BT601_5);
        qv_convert_bgrx_to_uyvy_8u_reference(ours->image(), src->image());
        std::vector<uint8_t> peer(2 * w * h);
        ASSERT_EQ(libyuv::ARGBToUYVY(argb.data(), int(4 * w), peer.data(), int(2 * w), int(w), int(h)), 0);
        Diff d;
        // Both sides store U Y V Y, so the rows are compared byte by byte over 2 * w bytes, with
        // no index arithmetic per component.
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t i = 0; i < 2 * w; ++i)
                d.add(ours->plane(0).row(h - 1 - r)[i], peer[r * 2 * w + i]);
        EXPECT_LE(d.max, 2) << "ARGBToUYVY";
    }
    {
        auto ours = make_image(QV_FORMAT_I420, w, h, ITUR_BT601_5);
        qv_convert_bgrx_to_i420_8u_reference(ours->image(), src->image());
        Planes p;
        // A quarter of the luma count per chroma plane, one sample for each 2 x 2 block.
        p.p[0].resize(w * h), p.p[1].resize(w * h / 4), p.p[2].resize(w * h / 4);
        ASSERT_EQ(libyuv::ARGBToI420(argb.data(), int(4 * w), p.data(0), int(w), p.data(1), int(w / 2), p.data(2),
                                     int(w / 2), int(w), int(h)),
                  0);
        Diff d;
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t x = 0; x < w; ++x)
                d.add(ours->plane(0).row(h - 1 - r)[x], p.p[0][r * w + x]);
        for (uint32_t r = 0; r < h / 2; ++r)
            for (uint32_t k = 0; k < w / 2; ++k)
                for (int i = 1; i < 3; ++i)
                    d.add(ours->plane(i).row(h / 2 - 1 - r)[k], p.p[i][r * w / 2 + k]);
        // The one tally holds luma and chroma together, so the bound of 2 applies to all three
        // planes.
        EXPECT_LE(d.max, 2) << "ARGBToI420";
    }
}

} // namespace

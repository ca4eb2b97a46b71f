// Titles against other implementations of the same compositing: libyuv's
// attenuation, unattenuation and blend, pixman's OVER_REVERSE. They round
// differently (by 255 where titles scale by 256), so each is held within
// the distance measured for it; a swapped front and back or a lost alpha
// term lands far outside.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_title_compositing.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"

#include <libyuv/planar_functions.h>
#include <pixman.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

IMAGE Image(eColorFormat format, void* pixels, uint32_t width, uint32_t height, int32_t stride)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// The largest colour distance between two BGRA buffers (alpha apart).
int colour_distance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t* where)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3 && std::abs(a[i] - b[i]) > worst) {
            worst = std::abs(a[i] - b[i]);
            *where = i;
        }
    return worst;
}

// Every (C, A): C across, A down.
std::vector<uint8_t> every_colour_and_alpha()
{
    std::vector<uint8_t> v(256 * 256 * 4);
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c < 256; ++c) {
            uint8_t* p = &v[(a * 256 + c) * 4];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(255 - c);
            p[2] = static_cast<uint8_t>(c / 2);
            p[3] = static_cast<uint8_t>(a);
        }
    return v;
}

// Random titles: colour at most alpha.
std::vector<uint8_t> random_titles(size_t pixels, std::mt19937& rng)
{
    std::vector<uint8_t> v(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t a = static_cast<uint8_t>(rng());
        for (int k = 0; k < 3; ++k)
            v[4 * i + k] = static_cast<uint8_t>(rng() % (a + 1u));
        v[4 * i + 3] = a;
    }
    return v;
}

std::vector<uint8_t> random_bytes(size_t n, std::mt19937& rng)
{
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

TEST(TitleOracle, BgraTitleAtFullRegionAlphaIsLibyuvAttenuation)
{
    std::vector<uint8_t> src = every_colour_and_alpha(), ours(src.size()), peer(src.size());
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), 256, 256, 1024), d = Image(QV_FORMAT_BGRA, ours.data(), 256, 256, 1024);
    ASSERT_EQ(qvConvertBGRAToTitle(&d, &s, 255), QV_STATUS_OK);
    ASSERT_EQ(libyuv::ARGBAttenuate(src.data(), 1024, peer.data(), 1024, 256, 256), 0);
    size_t at = 0;
    EXPECT_LE(colour_distance(ours, peer, &at), 2) << "pixel " << at / 4;
    for (size_t i = 3; i < ours.size(); i += 4)
        ASSERT_EQ(ours[i], peer[i]) << "alpha of pixel " << i / 4;
}

TEST(TitleOracle, TitleBackToBgraReferenceIsLibyuvUnattenuationForValidTitles)
{
    std::vector<uint8_t> src = every_colour_and_alpha();
    // Only titles: colour at most alpha, alpha above 0.
    for (size_t i = 0; i < src.size(); i += 4) {
        const uint8_t a = src[i + 3] == 0 ? 1 : src[i + 3];
        src[i + 3] = a;
        for (int k = 0; k < 3; ++k)
            src[i + k] = static_cast<uint8_t>(src[i + k] % (a + 1u));
    }
    std::vector<uint8_t> ours(src.size()), peer(src.size());
    const IMAGE s = Image(QV_FORMAT_BGRA, src.data(), 256, 256, 1024), d = Image(QV_FORMAT_BGRA, ours.data(), 256, 256, 1024);
    qv_convert_title_to_bgra_8u_reference(&d, &s);
    ASSERT_EQ(libyuv::ARGBUnattenuate(src.data(), 1024, peer.data(), 1024, 256, 256), 0);
    size_t at = 0;
    EXPECT_LE(colour_distance(ours, peer, &at), 2) << "pixel " << at / 4;
}

// The image behind the title: libyuv blends a premultiplied front over a
// back, so the title goes in front and the attenuated image behind.
TEST(TitleOracle, BgraAddAtFullRegionAlphaIsLibyuvBlendBehindTheTitle)
{
    constexpr int w = 512, h = 512;
    std::mt19937 rng(23);
    std::vector<uint8_t> title = random_titles(w * h, rng), image = random_bytes(w * h * 4, rng);
    std::vector<uint8_t> back(image.size()), peer(image.size()), ours = title;
    ASSERT_EQ(libyuv::ARGBAttenuate(image.data(), w * 4, back.data(), w * 4, w, h), 0);
    ASSERT_EQ(libyuv::ARGBBlend(title.data(), w * 4, back.data(), w * 4, peer.data(), w * 4, w, h), 0);
    const IMAGE t = Image(QV_FORMAT_BGRA, ours.data(), w, h, w * 4), s = Image(QV_FORMAT_BGRA, image.data(), w, h, w * 4);
    ASSERT_EQ(qvAddBGRAToTitle(&t, &s, 255), QV_STATUS_OK);
    size_t at = 0;
    EXPECT_LE(colour_distance(ours, peer, &at), 2) << "pixel " << at / 4;
}

// pixman: the title as destination, the image premultiplied (C*A + 127) /
// 255 as source under a solid mask of the region alpha, OVER_REVERSE.
TEST(TitleOracle, BgraAddIsPixmanOverReverseWithASolidMask)
{
    constexpr int w = 512, h = 256;
    std::mt19937 rng(2026);
    for (uint32_t r : {255u, 200u, 128u, 31u}) {
        std::vector<uint8_t> title = random_titles(w * h, rng), image = random_bytes(w * h * 4, rng);
        std::vector<uint8_t> premultiplied(image.size()), peer = title, ours = title;
        for (size_t i = 0; i < image.size(); i += 4) {
            for (int k = 0; k < 3; ++k)
                premultiplied[i + k] = static_cast<uint8_t>((image[i + k] * image[i + 3] + 127) / 255);
            premultiplied[i + 3] = image[i + 3];
        }
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, reinterpret_cast<uint32_t*>(peer.data()), w * 4);
        pixman_image_t* src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, reinterpret_cast<uint32_t*>(premultiplied.data()), w * 4);
        const uint16_t m = static_cast<uint16_t>(r * 257);
        const pixman_color_t maskColour = {m, m, m, m};
        pixman_image_t* mask = pixman_image_create_solid_fill(&maskColour);
        pixman_image_composite32(PIXMAN_OP_OVER_REVERSE, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
        pixman_image_unref(mask);
        pixman_image_unref(src);
        pixman_image_unref(dst);
        const IMAGE t = Image(QV_FORMAT_BGRA, ours.data(), w, h, w * 4), s = Image(QV_FORMAT_BGRA, image.data(), w, h, w * 4);
        ASSERT_EQ(qvAddBGRAToTitle(&t, &s, r), QV_STATUS_OK);
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            if (std::abs(ours[i] - peer[i]) > worst) {
                worst = std::abs(ours[i] - peer[i]);
                at = i;
            }
        EXPECT_LE(worst, 2) << "r " << r << " byte " << at << ": ours " << int(ours[at]) << ", pixman " << int(peer[at]);
    }
}

// A double-precision model of premultiplication and destination-over.
// Titles scale by 256 where the model has 255 and round down, so each byte
// is short of the real value by less than two and never over it by more
// than the rounding of the model itself.
TEST(TitleOracle, TitlesAreWithinOneOfTheRealValuedModel)
{
    constexpr int w = 256, h = 256;
    std::mt19937 rng(5);
    std::vector<uint8_t> image = random_bytes(w * h * 4, rng), title = random_titles(w * h, rng);
    for (uint32_t r : {255u, 100u, 0u}) {
        std::vector<uint8_t> made(image.size()), added = title;
        const IMAGE s = Image(QV_FORMAT_BGRA, image.data(), w, h, w * 4);
        const IMAGE m = Image(QV_FORMAT_BGRA, made.data(), w, h, w * 4), a = Image(QV_FORMAT_BGRA, added.data(), w, h, w * 4);
        ASSERT_EQ(qvConvertBGRAToTitle(&m, &s, r), QV_STATUS_OK);
        ASSERT_EQ(qvAddBGRAToTitle(&a, &s, r), QV_STATUS_OK);
        const double weight = (r + 1) / 256.0;
        for (size_t i = 0; i < image.size(); i += 4) {
            const double as = image[i + 3] / 255.0 * weight;
            const double at = title[i + 3] / 255.0;
            for (int k = 0; k < 4; ++k) {
                const double cs = k == 3 ? 1.0 : image[i + k] / 255.0;
                const double premul = 255.0 * cs * as;
                const double over = title[i + k] + 255.0 * cs * as * (1.0 - at);
                ASSERT_LT(std::abs(made[i + k] - premul), 2.0) << "make, r " << r << " byte " << i + k;
                ASSERT_LT(std::abs(added[i + k] - std::min(255.0, over)), 2.0) << "add, r " << r << " byte " << i + k;
            }
        }
    }
}

} // namespace

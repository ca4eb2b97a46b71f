// Images, pixels and the kernel list shared by the YUV and RGB kernel tests.
#pragma once

#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace yuv_rgb_test {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;

// The caller owns the image. Its samples start at 0, so a test that needs other input sets it
// after this call.
inline std::unique_ptr<GuardedImage> make_image(eColorFormat format, uint32_t width, uint32_t height,
                                                eColorSpace space = DEFAULT, const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT f{format, {width, height}, 0, 0, space};
    auto image = std::make_unique<GuardedImage>(f, layout);
    image->fill(0);
    return image;
}

// Pixel x of row y of an interleaved RGB image (3 or 4 bytes a pixel).
inline uint8_t* rgb(GuardedImage& image, uint32_t x, uint32_t y)
{
    // Every format but QV_FORMAT_BGR is taken as 4 bytes a pixel, so the image must be interleaved
    // RGB. Pixel 5 starts at byte 15 of its row in QV_FORMAT_BGR and at byte 20 otherwise; x is
    // not checked against the width.
    const size_t bytes = image.image()->format.colorFormat == QV_FORMAT_BGR ? 3 : 4;
    return image.plane(0).row(y) + x * bytes;
}
inline std::array<int, 3> bgr_at(GuardedImage& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = rgb(image, x, y);
    return {p[0], p[1], p[2]};
}
// Values keep only their low 8 bits: 256 is stored as 0. The fourth byte of a 4-byte pixel stays
// as it was.
inline void set_bgr(GuardedImage& image, uint32_t x, uint32_t y, int b, int g, int r)
{
    uint8_t* p = rgb(image, x, y);
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

using kernel_t = void (*)(const IMAGE*, const IMAGE*);

} // namespace yuv_rgb_test

// Images, pixels and the kernel list shared by the YUV and RGB kernel tests.
#pragma once

#include "qv_color_conversion/qv_bgr_to_yuv/qv_bgr_to_yuv_rows.h"
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_rows.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_rows.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace yuv_rgb_test {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;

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
    const size_t bytes = image.image()->format.colorFormat == QV_FORMAT_BGR ? 3 : 4;
    return image.plane(0).row(y) + x * bytes;
}
inline std::array<int, 3> bgr_at(GuardedImage& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = rgb(image, x, y);
    return {p[0], p[1], p[2]};
}
inline void set_bgr(GuardedImage& image, uint32_t x, uint32_t y, int b, int g, int r)
{
    uint8_t* p = rgb(image, x, y);
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

using kernel_t = void (*)(const IMAGE*, const IMAGE*);

// Every reference as a two-argument call (the BGRA rows with alpha 255),
// with the sizes its callers guarantee.
struct Kernel {
    const char* name;
    std::function<void(const IMAGE*, const IMAGE*)> call;
    eColorFormat destination, source;
    uint32_t widthStep, heightStep;
};

inline std::vector<Kernel> all_kernels()
{
    auto alpha = [](void (*f)(const IMAGE*, const IMAGE*, uint32_t)) {
        return [f](const IMAGE* d, const IMAGE* s) { f(d, s, 255); };
    };
    return {
        {"uyvy_to_bgr", qv_convert_uyvy_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_UYVY, 2, 1},
        {"uyvy_to_bgra", alpha(qv_convert_uyvy_to_bgra_8u_reference), QV_FORMAT_BGRA, QV_FORMAT_UYVY, 2, 1},
        {"yuy2_to_bgr", qv_convert_yuy2_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_YUY2, 2, 1},
        {"yuy2_to_bgra", alpha(qv_convert_yuy2_to_bgra_8u_reference), QV_FORMAT_BGRA, QV_FORMAT_YUY2, 2, 1},
        {"yvyu_to_bgr", qv_convert_yvyu_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_YVYU, 2, 1},
        {"yvyu_to_bgra", alpha(qv_convert_yvyu_to_bgra_8u_reference), QV_FORMAT_BGRA, QV_FORMAT_YVYU, 2, 1},
        {"y422_to_bgr", qv_convert_y422_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_Y422, 2, 1},
        {"y422_to_bgrx", qv_convert_y422_to_bgrx_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_Y422, 2, 1},
        {"nv12_to_bgr", qv_convert_nv12_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_NV12, 2, 2},
        {"nv12_to_bgrx", qv_convert_nv12_to_bgrx_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_NV12, 2, 2},
        {"i420_to_bgr", qv_convert_i420_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_I420, 2, 2},
        {"i420_to_bgrx", qv_convert_i420_to_bgrx_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_I420, 2, 2},
        {"dv12_to_bgr", qv_convert_dv12_to_bgr_8u_reference, QV_FORMAT_BGR, QV_FORMAT_DV12, 16, 2},
        {"dv12_to_bgrx", qv_convert_dv12_to_bgrx_8u_reference, QV_FORMAT_BGRA, QV_FORMAT_DV12, 16, 2},
        {"bgr_to_uyvy", qv_convert_bgr_to_uyvy_8u_reference, QV_FORMAT_UYVY, QV_FORMAT_BGR, 2, 1},
        {"bgr_to_yuy2", qv_convert_bgr_to_yuy2_8u_reference, QV_FORMAT_YUY2, QV_FORMAT_BGR, 2, 1},
        {"bgr_to_yvyu", qv_convert_bgr_to_yvyu_8u_reference, QV_FORMAT_YVYU, QV_FORMAT_BGR, 2, 1},
        {"bgr_to_y422", qv_convert_bgr_to_y422_8u_reference, QV_FORMAT_Y422, QV_FORMAT_BGR, 2, 1},
        {"bgr_to_i420", qv_convert_bgr_to_i420_8u_reference, QV_FORMAT_I420, QV_FORMAT_BGR, 2, 2},
        {"bgr_to_nv12", qv_convert_bgr_to_nv12_8u_reference, QV_FORMAT_NV12, QV_FORMAT_BGR, 2, 2},
        {"bgr_to_y400", qv_convert_bgr_to_y400_8u_reference, QV_FORMAT_Y400, QV_FORMAT_BGR, 1, 1},
        {"bgrx_to_uyvy", qv_convert_bgrx_to_uyvy_8u_reference, QV_FORMAT_UYVY, QV_FORMAT_BGRA, 2, 1},
        {"bgrx_to_yuy2", qv_convert_bgrx_to_yuy2_8u_reference, QV_FORMAT_YUY2, QV_FORMAT_BGRA, 2, 1},
        {"bgrx_to_yvyu", qv_convert_bgrx_to_yvyu_8u_reference, QV_FORMAT_YVYU, QV_FORMAT_BGRA, 2, 1},
        {"bgrx_to_y422", qv_convert_bgrx_to_y422_8u_reference, QV_FORMAT_Y422, QV_FORMAT_BGRA, 2, 1},
        {"bgrx_to_i420", qv_convert_bgrx_to_i420_8u_reference, QV_FORMAT_I420, QV_FORMAT_BGRA, 2, 2},
        {"bgrx_to_nv12", qv_convert_bgrx_to_nv12_8u_reference, QV_FORMAT_NV12, QV_FORMAT_BGRA, 2, 2},
    };
}

} // namespace yuv_rgb_test

// Every executable row of every repacking family, enumerated from the
// registry (the units' check files), on 720x576 and 1920x1080 frames, with
// libyuv doing the same work beside each row where it has the routine:
// peer/row above 1 means the row is faster, and agreement is checked.
#include "qv_color_conversion/qv_packed_422_layout.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"
#include "qv_test_system/kernel_benchmark.h"

#include <libyuv.h>

namespace {

using qv_conversion_tests::frame_peer;

// planeStride counts bytes, and libyuv takes int strides, so the helpers narrow both strides and
// dimensions in one place.
const uint8_t* in(const IMAGE* image, size_t plane) { return static_cast<const uint8_t*>(image->pvPlane[plane]); }
// A const IMAGE fixes the descriptor, not the pixels: the pointer held in pvPlane stays writable,
// so a destination can be passed as const too.
uint8_t* out(const IMAGE* image, size_t plane) { return static_cast<uint8_t*>(image->pvPlane[plane]); }
int stride(const IMAGE* image, size_t plane) { return static_cast<int>(image->planeStride[plane]); }
int width(const IMAGE* image) { return static_cast<int>(image->format.dimension.width); }
int height(const IMAGE* image) { return static_cast<int>(image->format.dimension.height); }

// Pairs as ARGB pixels, reordered by libyuv's byte shuffle.
frame_peer shuffle(qv_packed_422::order from, qv_packed_422::order to)
{
    // Worked out once per peer and captured by value, so the lambda still owns its pattern after
    // this function has returned and no timed call pays for deriving it.
    const qv_packed_422::pattern p = qv_packed_422::reorder_pattern(from, to);
    return {"libyuv_ARGBShuffle", [p](const IMAGE* d, const IMAGE* s) {
                // One four-byte ARGB pixel covers a packed pair of two pixels, hence half the
                // width: a 720-pixel row is 360 ARGB pixels, or 1440 bytes.
                libyuv::ARGBShuffle(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), p.bytes, width(d) / 2, height(d));
            }};
}

bool add_peers()
{
    using namespace qv_packed_422;
    // Bound by reference so that the entries land in the shared table. Each key must spell the
    // family's name exactly, and assigning the same key again replaces the earlier peer.
    auto& peers = qv_conversion_tests::frame_peers();
    peers["qv_convert_uyvy_to_yuy2_8u"] = shuffle(kUYVY, kYUY2);
    peers["qv_convert_uyvy_to_yvyu_8u"] = shuffle(kUYVY, kYVYU);
    peers["qv_convert_yuy2_to_yvyu_8u"] = shuffle(kYUY2, kYVYU);
    peers["qv_convert_yvyu_to_uyvy_8u"] = shuffle(kYVYU, kUYVY);
    peers["qv_convert_uyvy_to_nv12_8u"] = {"libyuv_UYVYToNV12", [](const IMAGE* d, const IMAGE* s) {
        libyuv::UYVYToNV12(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), out(d, 1), stride(d, 1), width(d), height(d));
    }};
    peers["qv_convert_yuy2_to_nv12_8u"] = {"libyuv_YUY2ToNV12", [](const IMAGE* d, const IMAGE* s) {
        libyuv::YUY2ToNV12(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), out(d, 1), stride(d, 1), width(d), height(d));
    }};
    // The family also takes YUY2 and YVYU, but this peer reads its source as UYVY, so the two
    // agree only on a UYVY frame.
    peers["qv_convert_xyzy_to_i420_8u"] = {"libyuv_UYVYToI420", [](const IMAGE* d, const IMAGE* s) {
        libyuv::UYVYToI420(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), out(d, 1), stride(d, 1), out(d, 2),
                           stride(d, 2), width(d), height(d));
    }};
    peers["qv_convert_uyvy_to_y422_8u"] = {"libyuv_UYVYToI422", [](const IMAGE* d, const IMAGE* s) {
        libyuv::UYVYToI422(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), out(d, 1), stride(d, 1), out(d, 2),
                           stride(d, 2), width(d), height(d));
    }};
    peers["qv_convert_yuy2_to_y422_8u"] = {"libyuv_YUY2ToI422", [](const IMAGE* d, const IMAGE* s) {
        libyuv::YUY2ToI422(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), out(d, 1), stride(d, 1), out(d, 2),
                           stride(d, 2), width(d), height(d));
    }};
    // The plane roles turn round here: three source planes go in and one packed plane comes out.
    peers["qv_convert_y422_to_uyvy_8u"] = {"libyuv_I422ToUYVY", [](const IMAGE* d, const IMAGE* s) {
        libyuv::I422ToUYVY(in(s, 0), stride(s, 0), in(s, 1), stride(s, 1), in(s, 2), stride(s, 2), out(d, 0),
                           stride(d, 0), width(d), height(d));
    }};
    peers["qv_convert_y422_to_yuy2_8u"] = {"libyuv_I422ToYUY2", [](const IMAGE* d, const IMAGE* s) {
        libyuv::I422ToYUY2(in(s, 0), stride(s, 0), in(s, 1), stride(s, 1), in(s, 2), stride(s, 2), out(d, 0),
                           stride(d, 0), width(d), height(d));
    }};
    peers["qv_convert_xyzy_to_y400_8u"] = {"libyuv_UYVYToY", [](const IMAGE* d, const IMAGE* s) {
        libyuv::UYVYToY(in(s, 0), stride(s, 0), out(d, 0), stride(d, 0), width(d), height(d));
    }};
    peers["qv_convert_p010_to_nv12_16u8u"] = {"libyuv_Convert16To8Plane", [](const IMAGE* d, const IMAGE* s) {
        // Source strides are halved because libyuv counts them in 16-bit samples. Scale 256
        // multiplies and then shifts right by 16, which keeps the high byte: 0xAB40 becomes 0xAB.
        // The interleaved chroma row holds width / 2 pairs, so it has as many samples as a luma
        // row, while its plane has half the rows: 288 for a height of 576.
        for (size_t plane = 0; plane < 2; ++plane)
            libyuv::Convert16To8Plane(reinterpret_cast<const uint16_t*>(in(s, plane)), stride(s, plane) / 2, out(d, plane),
                                      stride(d, plane), 256, width(d), plane == 0 ? height(d) : height(d) / 2);
    }};
    // The value only gives kPeers something to be initialised from, which is what makes this
    // function run during static initialisation.
    return true;
}
// Before main: the registry's benchmarks are made in main.
const bool kPeers = add_peers();

} // namespace

QVTS_BENCHMARK_MAIN("qv_co*")

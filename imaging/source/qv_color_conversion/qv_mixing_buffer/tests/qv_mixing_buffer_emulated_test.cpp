// The AVX-512 blend row, its own source over emulated instructions
// (qv_mixing_buffer_emulated_rows.cpp), against row 0 on every processor:
// every pairing, widths round the 32-pixel step, every kind of head and
// tail mask, buffers off 4 bytes, last rows against the guard page. The
// native row is checked by the kernel check where it runs.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_test_system/guarded_image.h"

#include <cstdio>
#include <random>
#include <string>

namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace {
signature_t qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_emulated;
}

namespace {

using qvts::GuardedImage;
using qvts::PlaneLayout;

TEST(MixingBufferEmulatedRows, BlendAvx512RowIsRowZero)
{
    using namespace qv_blend_xyzy_to_xyzy_by_plane_8u_namespace;
    std::mt19937_64 rng(qvts::test_seed());
    size_t k = 0;
    for (eColorFormat buffer : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
        for (eColorFormat source : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
            for (uint32_t w : {2u, 4u, 6u, 30u, 32u, 34u, 62u, 64u, 66u, 96u, 130u, 1922u})
                for (size_t off : {size_t{0}, size_t{2}, size_t{4}, size_t{8}, size_t{36}, size_t{60}, qvts::kEndAtGuard}) {
                    ++k;
                    const PlaneLayout dl{k % 3 == 0 ? 5u : 0u, k % 4 == 1, off};
                    const PlaneLayout sl{0, k % 5 == 2, k % 2 ? qvts::kEndAtGuard : (off + 7) % 64};
                    GuardedImage src(IMAGE_FORMAT{source, {w, 3}, 0, 0, DEFAULT}, sl, true);
                    GuardedImage a(IMAGE_FORMAT{buffer, {w, 3}, 0, 0, DEFAULT}, dl), b(IMAGE_FORMAT{buffer, {w, 3}, 0, 0, DEFAULT}, dl);
                    src.fill_random(rng);
                    if (k % 4 != 0) // all 0, all 255, or 0 and 255 within each pair
                        for (size_t y = 0; y < 3; ++y)
                            for (size_t x = 0; x < w; ++x)
                                src.plane(ALPHA_PLANE).row(y)[x] = k % 4 == 1 ? 0 : k % 4 == 2 ? 255 : (x % 2 ? 255 : 0);
                    a.fill_random(rng);
                    b.plane(0).copy_from(a.plane(0));
                    qv_blend_xyzy_to_xyzy_by_plane_8u_reference(a.image(), src.image());
                    qv_blend_xyzy_to_xyzy_by_plane_8u_avx512bwvl_emulated(b.image(), src.image());
                    const std::string g = "w" + std::to_string(w) + "_off" +
                                          (off == qvts::kEndAtGuard ? std::string("end") : std::to_string(off)) + "_f" +
                                          std::to_string(source) + "to" + std::to_string(buffer);
                    const auto d = a.plane(0).first_difference(b.plane(0));
                    ASSERT_LT(d.y, 0) << "qv_blend_xyzy_to_xyzy_by_plane_8u/avx512bwvl-emulated/" << g << ": row " << d.y
                                      << " byte " << d.x;
                    ASSERT_EQ(b.damage(), "") << g;
                }
    std::printf("[ rows     ] qv_blend_xyzy_to_xyzy_by_plane_8u: ran avx512bwvl emulated (not the native row)\n");
}

} // namespace

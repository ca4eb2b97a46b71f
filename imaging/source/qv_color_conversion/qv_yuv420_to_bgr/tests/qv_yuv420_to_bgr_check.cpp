// The 4:2:0 to BGR families in the kernel check: every later row is held
// against the reference over widths past each row's steps, even heights,
// odd offsets, padded and negative strides, guard pages and the
// colour-space rows.
#include "qv_color_conversion/qv_yuv420_to_bgr/qv_yuv420_to_bgr_families.h"

#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/tests/qv_bgr_row_walk_checker.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using qv_conversion_tests::both_checkers;
using qv_conversion_tests::run_row_against_reference;

using qvts::image_pair_checker;

// One of each coefficient row, and a code past the table's end.
const std::vector<eColorSpace> kSpaces = {DEFAULT, ITUR_BT709_5, ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};

// I420, NV12 and DV12 with each plane laid out on its own. The I420 and
// NV12 rows (BGR and BGRX) pick their store path from the destination's offset mod 64 and
// their luma loads from the luma pointer's, and their wide steps read a
// chroma column ahead: every destination offset, each source plane moved alone (or ending
// at an inaccessible page), widths straddling every step from 0 to 160 and
// 1920. The DV12 rows pick one path per call from six addresses and
// strides: each moved off 16 alone, widths of 0 to 320 by 16. Both: padded
// and negative strides per plane, heights 0 to 6, every colour-space code,
// depth fields set, and extreme and legal-range values.
struct planar_checker {
    eColorFormat source, destination;

    struct Case {
        uint32_t w, h;
        size_t dOff, off[3];
        size_t dPad, pad[3];
        bool dNeg, neg[3];
        uint16_t space;
        uint8_t depth; // both depth fields
        int fill;      // 0 noise, 1 bytes 0/255, 2 Y 16/235 and chroma 16/240/128
    };

    template <class Check>
    void operator()(Check& check) const
    {
        static constexpr uint16_t kCodes[] = {0, 1, 2, 3, 4, 5, 6, 10, 65535};
        static constexpr size_t kOffsets[] = {0, 1, 3, 4, 8, 16, 32, qvts::kEndAtGuard};
        static constexpr size_t kPads[] = {0, 1, 16, 65};
        static constexpr uint32_t kHeights[] = {0, 2, 4, 6};
        std::vector<Case> cases;
        size_t k = 0;
        auto add = [&](uint32_t w, uint32_t h, size_t d, size_t y, size_t u, size_t v) {
            ++k;
            cases.push_back({w, h, d, {y, u, v}, kPads[k % 4], {kPads[(k + 1) % 4], kPads[(k + 2) % 4], kPads[(k + 3) % 4]},
                             k % 5 == 0, {k % 3 == 0, k % 7 == 0, k % 4 == 0}, kCodes[k % 9],
                             static_cast<uint8_t>(k % 11 == 0 ? 2 : 0), static_cast<int>(k % 3)});
        };
        if (source == QV_FORMAT_DV12) {
            for (uint32_t w = 0; w <= 320; w += 16)
                add(w, kHeights[k % 4], (16 * k) % 64, kOffsets[k % 8], kOffsets[(k + 3) % 8], 0);
            for (uint32_t w : {16u, 32u, 48u, 320u})
                for (uint32_t h : kHeights)
                    for (int moved = 0; moved <= 6; ++moved) {
                        Case c{w, h, 0, {0, 0, 0}, 0, {0, 0, 0}, (k + moved) % 2 == 0, {moved % 3 == 0, moved % 2 == 0, false},
                               kCodes[(k + moved) % 9], 0, moved % 3};
                        ++k;
                        switch (moved) {
                        case 1: c.dOff = 4; break;
                        case 2: c.dPad = 4; break;
                        case 3: c.off[0] = 8; break;
                        case 4: c.off[1] = 4; break;
                        case 5: c.pad[0] = 1; break;
                        case 6: c.pad[1] = 8; break;
                        }
                        cases.push_back(c);
                    }
            for (uint32_t w : {16u, 64u})
                cases.push_back({w, 4, 0, {qvts::kEndAtGuard, qvts::kEndAtGuard, 0}, 0, {0, 0, 0}, false, {}, 0, 0, 0});
            for (const Case& c : cases)
                if (!run(check, c))
                    return;
            return;
        }
        std::vector<uint32_t> widths;
        for (uint32_t w = 0; w <= 160; w += 2)
            widths.push_back(w);
        widths.push_back(1920);
        for (uint32_t w : widths)
            add(w, kHeights[k % 4], (7 * k) % 64, kOffsets[k % 8], kOffsets[(k + 3) % 8], kOffsets[(k + 5) % 8]);
        for (uint32_t w : {2u, 4u, 6u, 18u, 20u, 32u, 34u, 36u, 66u, 100u})
            for (size_t d = 0; d < 64; ++d)
                add(w, 2, d, 0, 0, 0);
        for (uint32_t w : {18u, 34u, 66u, 98u})
            for (int plane = 0; plane < 3; ++plane)
                for (size_t o : kOffsets) {
                    size_t off[3] = {0, 0, 0};
                    off[plane] = o;
                    add(w, 4, 0, off[0], off[1], off[2]);
                }
        for (const Case& c : cases)
            if (!run(check, c))
                return;
    }

    template <class Check>
    bool run(Check& check, const Case& c) const
    {
        auto off = [](size_t o) { return o == qvts::kEndAtGuard ? ptrdiff_t{-1} : static_cast<ptrdiff_t>(o); };
        char geometry[160];
        std::snprintf(geometry, sizeof geometry,
                      "w%u_h%u_doff%zu_off%td.%td.%td_pad%zu.%zu.%zu.%zu_neg%d%d%d%d_cs%u_depth%u_fill%d", c.w, c.h,
                      c.dOff, off(c.off[0]), off(c.off[1]), off(c.off[2]), c.dPad, c.pad[0], c.pad[1], c.pad[2],
                      c.dNeg, c.neg[0], c.neg[1], c.neg[2], c.space, c.depth, c.fill);
        // Planes of zero rows or zero-byte rows get one spare row or byte
        // that no row may touch.
        const size_t rows = std::max<size_t>(c.h, 1), cRows = std::max<size_t>(c.h / 2, 1);
        const bool interleaved = source == QV_FORMAT_DV12 || source == QV_FORMAT_NV12;
        const int planes = interleaved ? 2 : 3;
        const size_t chroma = interleaved ? c.w : c.w / 2;
        const size_t widths[3] = {std::max<size_t>(c.w, 1), std::max<size_t>(chroma, 1), std::max<size_t>(chroma, 1)};
        const size_t bpp = destination == QV_FORMAT_BGR ? 3 : 4;
        std::unique_ptr<qvts::GuardedPlane> src[3];
        for (int p = 0; p < planes; ++p)
            src[p] = std::make_unique<qvts::GuardedPlane>(widths[p], p ? cRows : rows, c.pad[p], c.neg[p], c.off[p]);
        std::mt19937_64& rng = check.rng();
        for (int p = 0; p < planes; ++p) {
            src[p]->fill_random(rng);
            if (c.fill == 0)
                continue;
            static constexpr uint8_t kLuma[] = {16, 235}, kChroma[] = {16, 240, 128}, kBytes[] = {0, 255};
            for (size_t y = 0; y < src[p]->height(); ++y)
                for (size_t x = 0; x < src[p]->width(); ++x) {
                    const uint64_t r = rng();
                    src[p]->row(y)[x] = c.fill == 1 ? kBytes[r % 2] : p ? kChroma[r % 3] : kLuma[r % 2];
                }
        }
        qvts::GuardedPlane dstA(std::max<size_t>(bpp * c.w, bpp), rows, c.dPad, c.dNeg, c.dOff);
        qvts::GuardedPlane dstB(dstA.width(), rows, c.dPad, c.dNeg, c.dOff);
        dstA.fill_random(rng);
        dstB.copy_from(dstA);
        IMAGE s{}, a{}, b{};
        s.format = {source, {c.w, c.h}, c.depth, c.depth, static_cast<eColorSpace>(c.space)};
        for (int p = 0; p < planes; ++p) {
            s.pvPlane[p] = src[p]->origin();
            s.planeStride[p] = src[p]->stride();
        }
        a.format = {destination, {c.w, c.h}, 0, 0, DEFAULT};
        a.pvPlane[0] = dstA.origin();
        a.planeStride[0] = dstA.stride();
        b = a;
        b.pvPlane[0] = dstB.origin();
        return run_row_against_reference(check, geometry, s, a, b, dstA, dstB);
    }
};

// A checker run again with every call streaming: the BGR rows stream by a
// call's size alone, which no picture of the sweeps reaches.
template <class Inner>
struct streaming_too {
    Inner inner;

    template <class Check>
    void operator()(Check& check) const
    {
        inner(check);
        if (check.failed())
            return;
        const size_t kept = qv_set_conversion_stream_limit(0);
        inner(check);
        qv_set_conversion_stream_limit(kept);
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_nv12_to_bgr_8u_namespace::impl,
                     image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_NV12, .widthStep = 2,
                                        .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces});
QVTS_REGISTER_FAMILY(qv_convert_nv12_to_bgrx_8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_NV12, .widthStep = 2,
                                             .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces},
                          planar_checker{QV_FORMAT_NV12, QV_FORMAT_BGRA}});
QVTS_REGISTER_FAMILY(qv_convert_i420_to_bgr_8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_I420, .widthStep = 2,
                                             .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces},
                          streaming_too<planar_checker>{{QV_FORMAT_I420, QV_FORMAT_BGR}}});
QVTS_REGISTER_FAMILY(qv_convert_i420_to_bgrx_8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_I420, .widthStep = 2,
                                             .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces},
                          planar_checker{QV_FORMAT_I420, QV_FORMAT_BGRA}});
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_bgr_8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGR, .source = QV_FORMAT_DV12, .widthStep = 16,
                                             .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces},
                          planar_checker{QV_FORMAT_DV12, QV_FORMAT_BGR}});
QVTS_REGISTER_FAMILY(qv_convert_dv12_to_bgrx_8u_namespace::impl,
                     both_checkers{image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_DV12, .widthStep = 16,
                                             .heightStep = 2, .vectorStep = 48, .colorSpaces = kSpaces},
                          planar_checker{QV_FORMAT_DV12, QV_FORMAT_BGRA}});

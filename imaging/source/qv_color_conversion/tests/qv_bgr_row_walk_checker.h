// The check of the BGR and BGRX rows that convert one chroma row per luma
// row (Y422, P210, QV10), or one for two luma rows with the rows between two
// chroma rows taking their means (P010), with each source plane laid out on its own, exactly
// as wide as its row's bytes. The rows pick their store path from the
// destination's offset mod 64 (8, 16 and 64 bytes), read the chroma pair
// after each step but the last, and QV10 rows read exactly 5·w/2 bytes:
// every destination offset, each source plane moved alone or ending at an
// inaccessible page, widths straddling every step from 0 to 160 and 1922,
// padded and negative strides per plane, heights 0 to 5, every colour-space
// code, and noise, extreme and legal-range values (16-bit words with their
// low bits set among them).
#pragma once

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qv_conversion_tests {

// Runs row 0 into a and the row into b from the same source, then compares
// the destinations and their canaries.
template <class Check>
bool run_row_against_reference(Check& check, const std::string& geometry, const IMAGE& s, IMAGE& a, IMAGE& b,
                               const qvts::GuardedPlane& dstA, const qvts::GuardedPlane& dstB)
{
    check.begin_case(geometry);
    check.reference(&a, &s);
    check.row(&b, &s);
    if (!dstB.canaries_intact()) {
        const auto d = dstB.damaged_canary();
        check.fail(geometry, "canary at row " + std::to_string(d.y) + " byte " + std::to_string(d.x));
        return false;
    }
    if (const auto d = dstB.first_difference(dstA); d.y >= 0) {
        check.fail(geometry, "row " + std::to_string(d.y) + " byte " + std::to_string(d.x) + ": reference " +
                                 std::to_string(dstA.row(d.y)[d.x]) + ", row " + std::to_string(dstB.row(d.y)[d.x]));
        return false;
    }
    return true;
}

struct bgr_row_walk_checker {
    eColorFormat source, destination;

    struct Case {
        uint32_t w, h;
        size_t dOff, off[3];
        size_t dPad, pad[3];
        bool dNeg, neg[3];
        uint16_t space;
        int fill; // 0 noise, 1 bytes 0/255, 2 legal-range samples
    };

    bool words() const { return source == QV_FORMAT_P210 || source == QV_FORMAT_P010; }
    int planes() const { return source == QV_FORMAT_Y422 ? 3 : words() ? 2 : 1; }
    // P010's chroma plane: a row for every two luma rows, the last of an odd
    // height alone.
    size_t plane_rows(int p, uint32_t h) const { return source == QV_FORMAT_P010 && p ? (size_t{h} + 1) / 2 : h; }

    size_t plane_bytes(int p, uint32_t w) const
    {
        switch (source) {
        case QV_FORMAT_Y422: return p ? w / 2 : w;
        case QV_FORMAT_P210:
        case QV_FORMAT_P010: return 2 * size_t{w};
        default: return 5 * size_t{w} / 2; // QV10
        }
    }

    template <class Check>
    void operator()(Check& check) const
    {
        static constexpr uint16_t kCodes[] = {0, 1, 2, 3, 4, 5, 6, 10, 65535};
        static constexpr size_t kOffsets[] = {0, 1, 3, 4, 8, 16, 32, qvts::kEndAtGuard};
        static constexpr size_t kPads[] = {0, 1, 16, 65};
        static constexpr uint32_t kHeights[] = {0, 1, 2, 3, 5};
        std::vector<Case> cases;
        size_t k = 0;
        auto add = [&](uint32_t w, uint32_t h, size_t d, size_t a, size_t b, size_t c) {
            ++k;
            cases.push_back({w, h, d, {a, b, c}, kPads[k % 4], {kPads[(k + 1) % 4], kPads[(k + 2) % 4], kPads[(k + 3) % 4]},
                             k % 5 == 0, {k % 3 == 0, k % 7 == 0, k % 4 == 0}, kCodes[k % 9], static_cast<int>(k % 3)});
        };
        std::vector<uint32_t> widths;
        for (uint32_t w = 0; w <= 160; w += 2)
            widths.push_back(w);
        widths.push_back(1922);
        for (uint32_t w : widths)
            add(w, kHeights[k % 5], (7 * k) % 64, kOffsets[k % 8], kOffsets[(k + 3) % 8], kOffsets[(k + 5) % 8]);
        for (uint32_t w : {2u, 4u, 6u, 16u, 18u, 20u, 32u, 34u, 36u, 66u, 100u})
            for (size_t d = 0; d < 64; ++d)
                add(w, 2, d, 0, 0, 0);
        for (uint32_t w : {2u, 18u, 34u, 66u, 98u})
            for (int plane = 0; plane < planes(); ++plane)
                for (size_t o : kOffsets) {
                    size_t off[3] = {0, 0, 0};
                    off[plane] = o;
                    add(w, 3, 0, off[0], off[1], off[2]);
                }
        for (const Case& c : cases)
            if (!run(check, c))
                return;
    }

    // Legal-range samples: 8-bit Y 16/235, chroma 16/240/128; P210 and P010 words of
    // 10-bit 64/940 and 64/960/512, half of them with their low six bits set.
    void fill_legal(qvts::GuardedPlane& plane, int p, std::mt19937_64& rng) const
    {
        static constexpr uint8_t kLuma[] = {16, 235}, kChroma[] = {16, 240, 128};
        static constexpr uint16_t kLumaWords[] = {0x1000, 0xEB00, 0x103F, 0xEB3F};
        static constexpr uint16_t kChromaWords[] = {0x1000, 0xF000, 0x8000, 0x803F};
        for (size_t y = 0; y < plane.height(); ++y) {
            uint8_t* row = plane.row(y);
            if (source == QV_FORMAT_Y422) {
                for (size_t x = 0; x < plane.width(); ++x)
                    row[x] = p ? kChroma[rng() % 3] : kLuma[rng() % 2];
            } else if (words()) {
                for (size_t x = 0; x + 1 < plane.width(); x += 2) {
                    const uint16_t v = p ? kChromaWords[rng() % 4] : kLumaWords[rng() % 4];
                    row[x] = static_cast<uint8_t>(v);
                    row[x + 1] = static_cast<uint8_t>(v >> 8);
                }
            } else {
                // QV10 groups of legal fields: Y 64/940, chroma 64/960/512.
                static constexpr uint32_t kY[] = {64, 940}, kC[] = {64, 960, 512};
                for (size_t x = 0; x + 5 <= plane.width(); x += 5) {
                    const uint64_t g = uint64_t{kC[rng() % 3]} | uint64_t{kY[rng() % 2]} << 10 |
                                       uint64_t{kC[rng() % 3]} << 20 | uint64_t{kY[rng() % 2]} << 30;
                    for (size_t i = 0; i < 5; ++i)
                        row[x + i] = static_cast<uint8_t>(g >> (8 * i));
                }
            }
        }
    }

    template <class Check>
    bool run(Check& check, const Case& c) const
    {
        auto off = [](size_t o) { return o == qvts::kEndAtGuard ? ptrdiff_t{-1} : static_cast<ptrdiff_t>(o); };
        char geometry[160];
        std::snprintf(geometry, sizeof geometry, "w%u_h%u_doff%zu_off%td.%td.%td_pad%zu.%zu.%zu.%zu_neg%d%d%d%d_cs%u_fill%d",
                      c.w, c.h, c.dOff, off(c.off[0]), off(c.off[1]), off(c.off[2]), c.dPad, c.pad[0], c.pad[1],
                      c.pad[2], c.dNeg, c.neg[0], c.neg[1], c.neg[2], c.space, c.fill);
        // Planes of zero rows or zero-byte rows get one spare row or byte
        // that no row may touch.
        const size_t rows = std::max<size_t>(c.h, 1);
        const size_t bpp = destination == QV_FORMAT_BGR ? 3 : 4;
        std::unique_ptr<qvts::GuardedPlane> src[3];
        std::mt19937_64& rng = check.rng();
        for (int p = 0; p < planes(); ++p) {
            src[p] = std::make_unique<qvts::GuardedPlane>(std::max<size_t>(plane_bytes(p, c.w), 1),
                                                          std::max<size_t>(plane_rows(p, c.h), 1), c.pad[p], c.neg[p],
                                                          c.off[p]);
            src[p]->fill_random(rng);
            if (c.fill == 2) {
                fill_legal(*src[p], p, rng);
            } else if (c.fill == 1) {
                for (size_t y = 0; y < src[p]->height(); ++y)
                    for (size_t x = 0; x < src[p]->width(); ++x)
                        src[p]->row(y)[x] = rng() % 2 ? 0xFF : 0x00;
            }
        }
        qvts::GuardedPlane dstA(std::max<size_t>(bpp * c.w, bpp), rows, c.dPad, c.dNeg, c.dOff);
        qvts::GuardedPlane dstB(dstA.width(), rows, c.dPad, c.dNeg, c.dOff);
        dstA.fill_random(rng);
        dstB.copy_from(dstA);
        IMAGE s{}, a{}, b{};
        s.format = {source, {c.w, c.h}, 0, 0, static_cast<eColorSpace>(c.space)};
        for (int p = 0; p < planes(); ++p) {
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

// The shared sweep, then a family's own.
template <class First, class Second>
struct both_checkers {
    First first;
    Second second;
    template <class Check>
    void operator()(Check& check) const
    {
        first(check);
        if (!check.failed())
            second(check);
    }
};
template <class First, class Second>
both_checkers(First, Second) -> both_checkers<First, Second>;

} // namespace qv_conversion_tests

// The BGR and BGRX repacking families in the kernel check. The SSSE3 rows'
// paths depend on where each destination row starts (heads to 8, 16 and 64
// bytes, or to 16) and how many pixels are left (16-pixel steps, tails of
// 4, 2, 1), so every destination line offset meets widths across the heads,
// two main steps and the tails, beside source offsets that end loads on odd
// bytes, padded and negative strides, and rows ending at an inaccessible
// page so that a load past the row faults; all under both store kinds.
#include "qv_color_conversion/base/qv_store_choice.h"
#include "qv_color_conversion/qv_bgr_repack/qv_bgr_repack_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_registry.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using qvts::GuardedPlane;
using qvts::kEndAtGuard;

struct Case {
    uint32_t width, height;
    size_t dstOffset, srcOffset;
    size_t padding;
    bool negative;
};

constexpr size_t kSourceOffsets[] = {0, 1, 4, 8, 12, 16, 32};

std::vector<Case> cases()
{
    std::vector<Case> out;
    size_t k = 0;
    // Every destination offset against the widths that run the heads, one
    // or two main steps and each tail.
    for (size_t dst = 0; dst < 64; ++dst)
        for (uint32_t w = 0; w <= 40; ++w, ++k)
            out.push_back({w, 1, dst, kSourceOffsets[k % 7], 0, false});
    // Every width to 160 and a frame line, offsets and layouts in turn.
    for (uint32_t w = 0; w <= 160; ++w, ++k) {
        const size_t dst = (k * 37) % 64;
        out.push_back({w, uint32_t(1 + k % 3), dst, kSourceOffsets[k % 7], (k % 4) * 5, k % 2 == 1});
    }
    for (uint32_t w : {1920u, 1921u})
        for (size_t dst : {size_t{0}, size_t{4}, size_t{7}, size_t{60}})
            out.push_back({w, 2, dst, kSourceOffsets[(k++) % 7], 16, dst == 7});
    // Heights 0 and rows that end right at the page.
    for (uint32_t w : {0u, 1u, 3u, 17u, 31u, 48u})
        out.push_back({w, 0, 1, 0, 0, false});
    for (uint32_t w : {1u, 2u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 33u, 160u})
        for (int neg = 0; neg < 2; ++neg) {
            out.push_back({w, 2, kEndAtGuard, 3, 0, neg == 1});
            out.push_back({w, 2, 5, kEndAtGuard, 0, neg == 1});
        }
    return out;
}

std::string offset_name(size_t o)
{
    return o == kEndAtGuard ? "end" : std::to_string(o);
}

std::string geometry(const Case& c)
{
    std::string g = "w" + std::to_string(c.width) + "_h" + std::to_string(c.height) + "_dst" +
                    offset_name(c.dstOffset) + "_src" + offset_name(c.srcOffset);
    if (c.padding)
        g += "_pad" + std::to_string(c.padding);
    if (c.negative)
        g += "_neg";
    return g;
}

IMAGE image_of(eColorFormat f, const Case& c, const GuardedPlane& p)
{
    IMAGE i{};
    i.format = {f, {c.width, c.height}, 0, 0, DEFAULT};
    i.pvPlane[0] = p.origin();
    i.planeStride[0] = p.stride();
    return i;
}

std::string compare(const GuardedPlane& expected, const GuardedPlane& actual)
{
    if (const auto d = expected.damaged_canary(); d.y >= 0)
        return "row 0 wrote outside the rows: row " + std::to_string(d.y) + " byte " + std::to_string(d.x);
    if (const auto d = actual.damaged_canary(); d.y >= 0)
        return "the row wrote outside the rows: row " + std::to_string(d.y) + " byte " + std::to_string(d.x);
    const auto d = expected.first_difference(actual);
    if (d.y < 0)
        return {};
    char buf[160];
    std::snprintf(buf, sizeof buf, "row %td: first bad byte %td, row 0 wrote 0x%02x, the row 0x%02x", d.y, d.x,
                  expected.row(size_t(d.y))[d.x], actual.row(size_t(d.y))[d.x]);
    return buf;
}

template <size_t SrcBytes, size_t DstBytes>
struct repack_checker {
    // The rows store temporally or streaming by the call's size, and the
    // cases are all small: every case again with every call streaming.
    template <class Check>
    void operator()(Check& check) const
    {
        run(check, "");
        if (check.failed())
            return;
        const size_t kept = qv_set_conversion_stream_limit(0);
        run(check, "_streaming");
        qv_set_conversion_stream_limit(kept);
    }

    template <class Check>
    void run(Check& check, const char* kind) const
    {
        const eColorFormat src = SrcBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA;
        const eColorFormat dst = DstBytes == 3 ? QV_FORMAT_BGR : QV_FORMAT_BGRA;
        for (const Case& c : cases()) {
            const std::string g = geometry(c) + kind;
            // A plane of empty rows needs a pitch: it gets one byte of padding.
            const size_t padding = c.width == 0 ? std::max<size_t>(c.padding, 1) : c.padding;
            GuardedPlane srcA(c.width * SrcBytes, c.height, padding, c.negative, c.srcOffset);
            GuardedPlane srcB(c.width * SrcBytes, c.height, padding, c.negative, c.srcOffset);
            GuardedPlane dstA(c.width * DstBytes, c.height, padding, c.negative, c.dstOffset);
            GuardedPlane dstB(c.width * DstBytes, c.height, padding, c.negative, c.dstOffset);
            srcA.fill_random(check.rng());
            srcB.copy_from(srcA);
            dstA.fill_random(check.rng());
            dstB.copy_from(dstA);
            const IMAGE sa = image_of(src, c, srcA), sb = image_of(src, c, srcB);
            const IMAGE da = image_of(dst, c, dstA), db = image_of(dst, c, dstB);
            check.begin_case(g);
            check.reference(&da, &sa);
            check.row(&db, &sb);
            std::string bad = compare(dstA, dstB);
            if (bad.empty() && !srcA.same_pixels(srcB))
                bad = "source changed";
            if (!bad.empty()) {
                check.fail(g, bad);
                return;
            }
        }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_bgr_to_bgrx_8u_namespace::impl, (repack_checker<3, 4>{}));
QVTS_REGISTER_FAMILY(qv_convert_bgrx_to_bgr_8u_namespace::impl, (repack_checker<4, 3>{}));

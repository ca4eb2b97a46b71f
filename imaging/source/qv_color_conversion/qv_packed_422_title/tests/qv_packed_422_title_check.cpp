// The packed 4:2:2 to title and add families in the kernel check: the shared image
// pair sweep over region alphas and every colour-space row, then a sweep of
// every destination offset in a cache line (the prologue's paths), source
// offsets, widths around the main step and a frame width, guard pages after
// and before the rows, both stride signs, legal-limit and chroma-step
// sources.
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_checkers.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every coefficient row, and UNKNOWN, which takes the BT.709 row.
const std::vector<eColorSpace> kSpaces = {DEFAULT,    ITUR_BT601_5,           ITUR_BT709_5, ITUR_BT2020,
                                          ITUR_BT601_5_FULL_RANGE, GRAYSCALE, UNKNOWN};
const std::vector<std::vector<int64_t>> kAlphas = {{255}, {0}, {1}, {127}, {128}, {254}, {37}};

enum class Fill { random, legal_limits, chroma_steps };

// Sources the rows meet at their edges: Y 16/235 and C 16/240 in turn, or
// chroma that changes by one to large steps between neighbouring pairs.
void fill(qvts::GuardedImage& image, Fill kind, std::mt19937_64& rng)
{
    if (kind == Fill::random) {
        image.fill_random(rng);
        return;
    }
    qvts::GuardedPlane& plane = image.plane(0);
    for (size_t y = 0; y < plane.height(); ++y) {
        uint8_t* row = plane.row(y);
        for (size_t x = 0; x < plane.width(); ++x) {
            const uint64_t r = rng();
            if (kind == Fill::legal_limits)
                row[x] = (r & 1) ? ((r & 2) ? 16 : 235) : ((r & 2) ? 240 : static_cast<uint8_t>(r >> 8));
            else
                row[x] = static_cast<uint8_t>((x / 4) * ((r & 1) ? 1 : 97) + y);
        }
    }
}

struct title_alignment_checker {
    eColorFormat source;
    bool add = false; // reads the title: both start from the same one, r up to 256

    template <class Check>
    void operator()(Check& check) const
    {
        static constexpr size_t kSourceOffsets[] = {0, 1, 2, 3, 4, 8, 12, 16, 32, 60};
        static constexpr uint32_t kWidths[] = {2, 4, 6, 18, 20, 34, 36, 126, 128, 130};
        const uint32_t kRegionAlphas[] = {0, 255, 127, 1, add ? 256u : 254u};
        size_t k = 0;
        for (uint32_t w : kWidths)
            for (size_t d = 0; d < 64; d += 4 + (w & 4)) {
                ++k;
                const Case c{w, k % 3 == 0 ? 3u : 1u, d + (k % 7 == 0 ? 3 : 0), kSourceOffsets[k % 10], k % 4 == 0,
                             kRegionAlphas[k % 5], kSpaces[k % kSpaces.size()], static_cast<Fill>(k % 3)};
                if (!run(check, c))
                    return;
            }
        // A frame width, and rows that end (then start) at a guard page.
        const Case frame{1922, 2, 0, 2, false, 200, ITUR_BT709_5, Fill::random};
        const Case endGuard{130, 3, qvts::kEndAtGuard, qvts::kEndAtGuard, false, 255, DEFAULT, Fill::random};
        const Case startGuard{130, 3, qvts::kEndAtGuard, qvts::kEndAtGuard, true, 77, GRAYSCALE, Fill::chroma_steps};
        for (const Case& c : {frame, endGuard, startGuard})
            if (!run(check, c))
                return;
    }

    struct Case {
        uint32_t width, height;
        size_t dOff, sOff;
        bool negative;
        uint32_t alpha;
        eColorSpace space;
        Fill values;
    };

    template <class Check>
    bool run(Check& check, const Case& c) const
    {
        char geometry[128];
        std::snprintf(geometry, sizeof geometry, "w%u_h%u_doff%zd_soff%zd%s_r%u_cs%u_v%d", c.width, c.height,
                      static_cast<ptrdiff_t>(c.dOff), static_cast<ptrdiff_t>(c.sOff), c.negative ? "_neg" : "",
                      c.alpha, static_cast<unsigned>(c.space), static_cast<int>(c.values));
        const IMAGE_FORMAT sf{source, {c.width, c.height}, 0, 0, c.space};
        const IMAGE_FORMAT df{QV_FORMAT_BGRA, {c.width, c.height}, 0, 0, DEFAULT};
        const size_t pad = c.dOff == qvts::kEndAtGuard ? 0 : 4;
        qvts::GuardedImage src(sf, {0, c.negative, c.sOff}), a(df, {pad, c.negative, c.dOff}),
            b(df, {pad, c.negative, c.dOff});
        std::mt19937_64 gen(check.rng()());
        fill(src, c.values, gen);
        // Conversions run over different garbage: the result may not depend
        // on it. Adds start from one title.
        std::mt19937_64 ga(check.rng()()), gb(check.rng()());
        a.fill_random(ga);
        if (add)
            b.plane(0).copy_from(a.plane(0));
        else
            b.fill_random(gb);
        check.begin_case(geometry);
        check.reference(a.image(), src.image(), c.alpha);
        check.row(b.image(), src.image(), c.alpha);
        if (!b.damage().empty()) {
            check.fail(geometry, "canary: " + b.damage());
            return false;
        }
        if (!a.same_pixels(b)) {
            check.fail(geometry, "bytes differ from the reference");
            return false;
        }
        return true;
    }
};

template <class First, class Second>
struct both {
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
both(First, Second) -> both<First, Second>;

const std::vector<std::vector<int64_t>> kAddAlphas = {{255}, {0}, {1}, {127}, {128}, {254}, {256}};

auto title_checker(eColorFormat source, bool add = false)
{
    return both{qvts::image_pair_checker{.destination = QV_FORMAT_BGRA, .source = source, .widthStep = 2,
                                         .heightStep = 1, .vectorStep = 16, .extras = add ? kAddAlphas : kAlphas,
                                         .colorSpaces = kSpaces},
                title_alignment_checker{source, add}};
}

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_UYVY));
QVTS_REGISTER_FAMILY(qv_convert_uyvy_to_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_UYVY));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_YUY2));
QVTS_REGISTER_FAMILY(qv_convert_yuy2_to_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_YUY2));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_YVYU));
QVTS_REGISTER_FAMILY(qv_convert_yvyu_to_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_YVYU));
QVTS_REGISTER_FAMILY(qv_add_uyvy_to_title_8u_namespace::impl, title_checker(QV_FORMAT_UYVY, true));
QVTS_REGISTER_FAMILY(qv_add_yuy2_to_title_8u_namespace::impl, title_checker(QV_FORMAT_YUY2, true));
QVTS_REGISTER_FAMILY(qv_add_yvyu_to_title_8u_namespace::impl, title_checker(QV_FORMAT_YVYU, true));

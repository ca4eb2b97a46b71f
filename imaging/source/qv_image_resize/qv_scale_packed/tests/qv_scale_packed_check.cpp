// Registry lines of the packed 4:2:2 families: every row against row 0 on
// guarded images over the ratios its route passes it. Families holding row 0
// only are listed; their later rows are held against it with no more work.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_image_resize/qv_resize_plane/tests/qv_resize_plane_checkers.h"
#include "qv_test_system/guarded_image.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct PackedCase {
    uint32_t S, D; // widths in pixels, both even
};

// Every even ratio above 1:1 up to 3:1 on small rows, the guard-distance
// cases (32 wide from 34 to 44), and wide rows past the 16-pixel blocks.
std::vector<PackedCase> till3_cases()
{
    std::vector<PackedCase> out;
    for (uint32_t D = 2; D <= 40; D += 2)
        for (uint32_t S = D + 2; S <= 3 * D && S <= 120; S += 2)
            out.push_back({S, D});
    for (uint32_t D : {62u, 64u, 66u, 126u, 128u, 130u, 640u, 1280u, 1440u})
        for (uint32_t S : {D + 2, D * 3 / 2 + (D * 3 / 2) % 2, 2 * D, 3 * D - 2, 3 * D})
            out.push_back({S, D});
    out.push_back({1920, 640});
    out.push_back({1920, 1000});
    return out;
}

// One call's geometry: formats and sizes of both sides.
struct Geometry {
    eColorFormat sf, df;
    uint32_t sw, sh, dw, dh;
};

using cases_t = std::vector<Geometry> (*)();

std::vector<Geometry> till3_geometry()
{
    std::vector<Geometry> out;
    uint32_t n = 0;
    for (const PackedCase& c : till3_cases())
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2}) {
            const uint32_t h = 1 + n++ % 3;
            out.push_back({f, f, c.S, h, c.D, h});
        }
    return out;
}

std::vector<Geometry> reduce_geometry()
{
    std::vector<Geometry> out;
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2})
        for (uint32_t D = 2; D <= 16; D += 2)
            for (uint32_t S : {3 * D + 2, 4 * D, 7 * D + 2, 16 * D})
                out.push_back({f, f, S, 1 + S % 3, D, 1 + S % 3});
    out.push_back({QV_FORMAT_UYVY, QV_FORMAT_UYVY, 2000, 2, 600, 2});
    return out;
}

std::vector<Geometry> nv12_2to1_geometry()
{
    std::vector<Geometry> out;
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
        for (uint32_t dw : {2u, 16u, 30u, 32u, 34u, 64u, 66u, 130u, 960u})
            out.push_back({f, QV_FORMAT_NV12, 2 * dw, 2 + dw % 6, dw, 2 + dw % 6});
    return out;
}

std::vector<Geometry> nv12_area_geometry()
{
    std::vector<Geometry> out;
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
        for (uint32_t dw : {2u, 4u, 10u, 32u, 64u, 66u, 1280u})
            for (uint32_t sw : {dw + 2, 3 * dw / 2 + (3 * dw / 2) % 2, 3 * dw, 5 * dw + 2})
                out.push_back({f, QV_FORMAT_NV12, sw, 2, dw, 2});
    return out;
}

std::string difference(const qvts::GuardedImage& a, const qvts::GuardedImage& b)
{
    for (size_t p = 0; p < a.planes(); ++p) {
        if (!a.has_plane(p))
            continue;
        const qvts::GuardedPlane::Damage d = a.plane(p).first_difference(b.plane(p));
        if (d.y >= 0)
            return "plane " + std::to_string(p) + " row " + std::to_string(d.y) + " byte " + std::to_string(d.x) +
                   ": " + std::to_string(a.plane(p).row(d.y)[d.x]) + " vs " + std::to_string(b.plane(p).row(d.y)[d.x]);
    }
    return "destination bytes differ from row 0";
}

struct packed_checker {
    cases_t cases;

    template <class Check>
    void operator()(Check& check) const
    {
        // Destination rows start at every offset 0-63 in turn; sources flush
        // against the guard page (one-row sources, since only the last stored
        // row meets it), padded, or stored bottom-up.
        const qvts::PlaneLayout srcLayouts[] = {{0, false, qvts::kEndAtGuard}, {3, false, 1}, {0, true, 0},
                                                {64, false, 7}};
        size_t n = 0;
        for (Geometry g : cases()) {
            const qvts::PlaneLayout sl = srcLayouts[n % std::size(srcLayouts)];
            if (sl.offset == qvts::kEndAtGuard && g.sh == g.dh && g.df != QV_FORMAT_NV12)
                g.sh = g.dh = 1;
            const qvts::PlaneLayout dl{n % 2 ? size_t{0} : size_t{5}, n % 7 == 3, n % 64};
            IMAGE_FORMAT sf{g.sf, {g.sw, g.sh}, 0, 0, {}};
            IMAGE_FORMAT df{g.df, {g.dw, g.dh}, 0, 0, {}};
            qvts::GuardedImage src(sf, sl);
            qvts::GuardedImage a(df, dl);
            qvts::GuardedImage b(df, dl);
            if (n % 4 == 1)
                src.fill(0xff);
            else
                src.fill_random(check.rng());
            a.fill(0x5a);
            b.fill(0x5a);
            const std::string geometry = std::to_string(g.sf) + "to" + std::to_string(g.df) + "_s" +
                                         std::to_string(g.sw) + "x" + std::to_string(g.sh) + "_d" +
                                         std::to_string(g.dw) + "x" + std::to_string(g.dh) + "_off" +
                                         std::to_string(dl.offset);
            check.begin_case(geometry);
            check.reference(a.image(), src.image());
            check.row(b.image(), src.image());
            if (!a.same_pixels(b))
                check.fail(geometry, difference(a, b));
            if (const std::string d = b.damage(); !d.empty())
                check.fail(geometry, d);
            ++n;
        }
    }
};

// The buffer steps on 64-byte aligned buffer rows: the horizontal step adds
// one source row into a pre-filled row of sums, the descale turns two rows
// of sums into NV12.
struct buffer_checker {
    int mode; // 0 the horizontal step, 1 the descale by division, 2 by shift
    uint32_t lowest = 2, highest = 16; // the factors the family's route hands it

    template <class Check>
    void operator()(Check& check) const
    {
        if (mode != 0) {
            // Division totals (82: factors 41 and 2) and every power-of-two total
            // 2-128, on the NV12 layouts that choose each store path.
            const uint32_t division[] = {3, 6, 9, 10, 12, 40, 82, 128};
            const uint32_t shift[] = {2, 4, 8, 16, 32, 64, 128};
            const auto& totals = mode == 1 ? std::vector<uint32_t>(std::begin(division), std::end(division))
                                           : std::vector<uint32_t>(std::begin(shift), std::end(shift));
            uint32_t n = 0;
            for (uint32_t total : totals)
                for (uint32_t dw : {2u, 16u, 30u, 34u, 64u, 66u, 130u})
                    for (int fill = 0; fill < 2; ++fill)
                        run(check, total, dw, QV_FORMAT_YUY2, fill == 1, n++);
            return;
        }
        for (uint32_t f : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 16u}) {
            if (f < lowest || f > highest)
                continue;
            for (uint32_t dw : {2u, 4u, 6u, 8u, 10u, 16u, 30u, 64u, 66u, 130u})
                for (eColorFormat sf : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
                    run(check, f, dw, sf, false, 0);
        }
    }

    // Descale layouts: an odd luma pointer; a luma pointer 10 bytes past a
    // 16-byte boundary with a stride on a multiple of 32 (single pairs first);
    // aligned pointers and stride (streaming); the same bottom-up.
    static qvts::PlaneLayout nv12_layout(uint32_t dw, uint32_t n)
    {
        const size_t to32 = (32 - dw % 32) % 32;
        switch (n % 4) {
        case 0: return {0, false, 3};
        case 1: return {to32, false, 10};
        case 2: return {to32, false, 0};
        default: return {to32, true, 32};
        }
    }

    template <class Check>
    void run(Check& check, uint32_t f, uint32_t dw, eColorFormat sf, bool extreme, uint32_t n) const
    {
        const size_t stride = (4 * size_t{dw} + 63) & ~size_t{63};
        IMAGE_FORMAT bf{QV_FORMAT_Y400, {static_cast<uint32_t>(stride), 2}, 0, 0, {}};
        qvts::GuardedImage buf(bf, {0, false, 0});
        const std::string geometry = "f" + std::to_string(f) + "_d" + std::to_string(dw) + "_" + std::to_string(sf) +
                                     (extreme ? "_max" : "") + (mode ? "_layout" + std::to_string(n % 4) : "");
        check.begin_case(geometry);
        // Sums the descale may see: below 255 x total (a total up to 128).
        const bool descale = mode != 0;
        // A descale's f is its total; the horizontal step's sums stay below 255 x f.
        const uint32_t total = f;
        auto fill_sums = [&](qvts::GuardedImage& img) {
            for (uint32_t y = 0; y < 2; ++y) {
                auto* w = reinterpret_cast<uint16_t*>(img.plane(0).row(y));
                for (size_t i = 0; i < 2 * size_t{dw}; ++i)
                    w[i] = static_cast<uint16_t>(extreme ? 255 * total : check.rng()() % (255 * total + 1));
            }
        };
        if (descale) {
            IMAGE_FORMAT nf{QV_FORMAT_NV12, {dw, 2}, 0, 0, {}};
            const qvts::PlaneLayout nl = nv12_layout(dw, n);
            qvts::GuardedImage a(nf, nl), b(nf, nl);
            fill_sums(buf);
            a.fill(0x5a);
            b.fill(0x5a);
            for (int r = 0; r < 2; ++r) {
                IMAGE tmp{};
                tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
                tmp.pvPlane[0] = buf.plane(0).row(0);
                tmp.planeStride[0] = static_cast<ptrdiff_t>(stride);
                IMAGE dst = *(r ? b : a).image();
                (r ? check.row : check.reference)(&dst, &tmp, total);
            }
            if (!a.same_pixels(b))
                check.fail(geometry, difference(a, b));
            if (const std::string d = b.damage(); !d.empty())
                check.fail(geometry, d);
        } else {
            IMAGE_FORMAT pf{sf, {f * dw, 1}, 0, 0, {}};
            qvts::GuardedImage src(pf, {0, false, qvts::kEndAtGuard});
            src.fill_random(check.rng());
            qvts::GuardedImage a(bf, {0, false, 0}), b(bf, {0, false, 0});
            fill_sums(a);
            for (uint32_t y = 0; y < 2; ++y)
                std::memcpy(b.plane(0).row(y), a.plane(0).row(y), stride);
            for (int r = 0; r < 2; ++r) {
                IMAGE tmp{};
                tmp.format = {QV_FORMAT_YUY2, {dw, 2}, 0, 0, {}};
                tmp.pvPlane[0] = (r ? b : a).plane(0).row(0);
                tmp.planeStride[0] = static_cast<ptrdiff_t>(stride);
                IMAGE s = *src.image();
                (r ? check.row : check.reference)(&tmp, &s, f);
            }
            if (!a.same_pixels(b))
                check.fail(geometry, difference(a, b));
        }
    }
};

// The fixed ratios on every admitted destination width up to 1920 (a
// multiple of Out pixels), each row start 0, 2, 4 or 6 bytes past a 64-byte
// boundary on both sides, strides on and off multiples of 16 and 64,
// bottom-up images, one, two and three rows, and a height of 0 that must
// leave the destination untouched.
// A layout's offset as a failure names it.
std::string offset_name(size_t offset) { return offset == qvts::kEndAtGuard ? "guard" : std::to_string(offset); }

template <uint32_t In, uint32_t Out, eColorFormat F>
struct fixed_checker {
    template <class Check>
    void operator()(Check& check) const
    {
        uint32_t n = 0;
        for (uint32_t d = Out; d <= 1920; d += Out, ++n) {
            const uint32_t s = d / Out * In;
            const uint32_t h = n % 7 == 5 ? 0 : 1 + n % 3;
            run(check, s, d, h, n);
        }
        // Flush against the guard page on a one-row source, the widths the
        // DV codecs use.
        for (uint32_t d : {1920u, 1440u, 1280u, 960u})
            if (d % Out == 0)
                run(check, d / Out * In, d, 1, 0, true);
    }

    static size_t padding(uint32_t bytes, uint32_t k)
    {
        switch (k % 4) {
        case 0: return 0;
        case 1: return (16 - bytes % 16) % 16 + 16; // a multiple of 16
        case 2: return (64 - bytes % 64) % 64;      // a multiple of 64
        default: return 3;
        }
    }

    template <class Check>
    void run(Check& check, uint32_t s, uint32_t d, uint32_t h, uint32_t n, bool atGuard = false) const
    {
        const uint32_t hh = h ? h : 1;
        const qvts::PlaneLayout sl{atGuard ? 0 : padding(2 * s, n / 2), n % 5 == 2,
                                   atGuard ? qvts::kEndAtGuard : size_t{2} * ((n / 4) % 4)};
        const qvts::PlaneLayout dl{padding(2 * d, n + 1), n % 6 == 1, size_t{2} * (n % 4)};
        IMAGE_FORMAT sf{F, {s, hh}, 0, 0, {}}, df{F, {d, hh}, 0, 0, {}};
        qvts::GuardedImage src(sf, sl), a(df, dl), b(df, dl);
        if (n % 4 == 3)
            src.fill(0xff);
        else
            src.fill_random(check.rng());
        a.fill(0x5a);
        b.fill(0x5a);
        IMAGE si = *src.image(), ai = *a.image(), bi = *b.image();
        si.format.dimension.height = ai.format.dimension.height = bi.format.dimension.height = h;
        const std::string geometry = "s" + std::to_string(s) + "_d" + std::to_string(d) + "x" + std::to_string(h) +
                                     "_off" + std::to_string(dl.offset) + "_" + offset_name(sl.offset) +
                                     (dl.negativeStride ? "_neg" : "") + "_pad" + std::to_string(dl.padding);
        check.begin_case(geometry);
        check.reference(&ai, &si);
        check.row(&bi, &si);
        if (!a.same_pixels(b))
            check.fail(geometry, difference(a, b));
        if (const std::string dmg = b.damage(); !dmg.empty())
            check.fail(geometry, dmg);
        if (h == 0) {
            qvts::GuardedImage untouched(df, dl);
            untouched.fill(0x5a);
            if (!b.same_pixels(untouched))
                check.fail(geometry, "a height of 0 wrote pixels");
        }
    }
};

// The any-ratio enlargers: every row equals row 0 except, by one level, at
// the luma and chroma samples whose single-precision weight product is an
// exact half above an even integer (the vector rows round ties to even).
// Widths past the 32-pixel staged blocks, row starts on and off 4 and 64
// bytes, strides on and off multiples of 64 (the row-pair staged path),
// bottom-up images, odd heights, a 2-pixel source and a height of 0.
template <eColorFormat F>
struct enlarge_checker {
    template <class Check>
    void operator()(Check& check) const
    {
        uint32_t n = 0;
        for (uint32_t S = 2; S <= 24; S += 2)
            for (uint32_t D = S + 2; D <= 3 * S + 8; D += 4)
                run(check, S, D, n++);
        for (uint32_t D : {32u, 34u, 62u, 64u, 66u, 96u, 130u, 500u})
            for (uint32_t S : {2u, 4u, 30u, D / 2 + D / 2 % 2, D - 2})
                if (S < D)
                    run(check, S, D, n++);
        for (uint32_t S : {720u, 960u, 1280u, 1440u, 1918u})
            run(check, S, 1920, n++);
        run(check, 121 * 2, 242 * 2, n++);
    }

    static size_t padding(uint32_t bytes, uint32_t k)
    {
        switch (k % 4) {
        case 0: return 0;
        case 1: return (64 - bytes % 64) % 64; // stride a multiple of 64
        case 2: return (64 - bytes % 64) % 64 + 4;
        default: return 2;
        }
    }

    template <class Check>
    void run(Check& check, uint32_t S, uint32_t D, uint32_t n) const
    {
        constexpr uint32_t lb = F == QV_FORMAT_UYVY ? 1 : 0;
        const uint32_t h = n % 9 == 4 ? 0 : 1 + n % 4;
        const uint32_t hh = h ? h : 1;
        const qvts::PlaneLayout sl{size_t{n % 3}, n % 5 == 3, n % 7 == 0 && hh == 1 ? qvts::kEndAtGuard : size_t{n % 16}};
        const size_t offsets[] = {0, 2, 4, 6, 8, 20, 60};
        const qvts::PlaneLayout dl{padding(2 * D, n), n % 6 == 2, offsets[n % 7]};
        IMAGE_FORMAT sf{F, {S, hh}, 0, 0, {}}, df{F, {D, hh}, 0, 0, {}};
        qvts::GuardedImage src(sf, sl), a(df, dl), b(df, dl);
        if (n % 5 == 1)
            src.fill(0xff);
        else
            src.fill_random(check.rng());
        a.fill(0x5a);
        b.fill(0x5a);
        IMAGE si = *src.image(), ai = *a.image(), bi = *b.image();
        si.format.dimension.height = ai.format.dimension.height = bi.format.dimension.height = h;
        const std::string geometry = "s" + std::to_string(S) + "_d" + std::to_string(D) + "x" + std::to_string(h) +
                                     "_off" + std::to_string(dl.offset) + (dl.negativeStride ? "_neg" : "") +
                                     "_pad" + std::to_string(dl.padding);
        check.begin_case(geometry);
        check.reference(&ai, &si);
        check.row(&bi, &si);
        if (const std::string dmg = b.damage(); !dmg.empty())
            check.fail(geometry, dmg);
        const std::vector<bool> tiesY = qv_resize_tests::tie_columns(S, D);
        const std::vector<bool> tiesC = qv_resize_tests::tie_columns(S / 2, D / 2);
        for (uint32_t y = 0; y < hh; ++y) {
            const uint8_t* ra = a.plane(0).row(y);
            const uint8_t* rb = b.plane(0).row(y);
            for (uint32_t x = 0; x < 2 * D; ++x) {
                const bool luma = x % 2 == lb;
                const bool tie = luma ? tiesY[x / 2] : tiesC[x / 4];
                const int diff = int{ra[x]} - int{rb[x]};
                if (diff != 0 && !(tie && (diff == 1 || diff == -1) && h != 0)) {
                    check.fail(geometry, "row " + std::to_string(y) + " byte " + std::to_string(x) + ": " +
                                             std::to_string(ra[x]) + " vs " + std::to_string(rb[x]) +
                                             (tie ? " (a tie)" : ""));
                    return;
                }
            }
        }
    }
};

// The two-dimensional enlargers: UYVY, YUY2 and YVYU; source widths from
// the smallest (only the last block runs) past several periods; plane starts
// 0, 2, 4, 6 and 8 bytes past a 64-byte boundary; strides on and off
// multiples of 16 and 32; bottom-up images; one-row sources (every band the
// last); a destination height of 0 that must leave it untouched.
template <uint32_t HN, uint32_t HD, uint32_t VD>
struct up2d_checker {
    template <class Check>
    void operator()(Check& check) const
    {
        const uint32_t unit = HN == 3 ? 6 : 2;
        uint32_t n = 0;
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU})
            for (uint32_t g : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 12u, 13u, 16u, 17u, 33u, 64u, 161u})
                for (uint32_t sh : {1u, 2u, 3u}) {
                    run(check, f, unit * g, sh, n);
                    ++n;
                }
    }

    static size_t padding(uint32_t bytes, uint32_t k)
    {
        switch (k % 4) {
        case 0: return 0;
        case 1: return (16 - bytes % 16) % 16 + 16; // a multiple of 16, not always of 32
        case 2: return (32 - bytes % 32) % 32;      // a multiple of 32
        default: return 6;
        }
    }

    template <class Check>
    void run(Check& check, eColorFormat f, uint32_t sw, uint32_t sh, uint32_t n) const
    {
        const uint32_t dw = sw * HD / HN, dh = n % 11 == 7 ? 0 : sh * VD;
        const size_t offsets[] = {0, 2, 4, 6, 8};
        const qvts::PlaneLayout sl{padding(2 * sw, n / 3), n % 5 == 4,
                                   sh == 1 && n % 2 ? qvts::kEndAtGuard : offsets[(n / 2) % 5]};
        const qvts::PlaneLayout dl{padding(2 * dw, n), n % 7 == 3, offsets[n % 5]};
        IMAGE_FORMAT sf{f, {sw, sh}, 0, 0, {}}, df{f, {dw, dh ? dh : VD}, 0, 0, {}};
        qvts::GuardedImage src(sf, sl), a(df, dl), b(df, dl);
        if (n % 6 == 5)
            src.fill(0xff);
        else
            src.fill_random(check.rng());
        a.fill(0x5a);
        b.fill(0x5a);
        IMAGE si = *src.image(), ai = *a.image(), bi = *b.image();
        ai.format.dimension.height = bi.format.dimension.height = dh;
        const std::string geometry = std::to_string(f) + "_s" + std::to_string(sw) + "x" + std::to_string(sh) + "_d" +
                                     std::to_string(dw) + "x" + std::to_string(dh) + "_off" +
                                     std::to_string(dl.offset) + "_" + offset_name(sl.offset) +
                                     (dl.negativeStride ? "_neg" : "") + "_pad" + std::to_string(dl.padding);
        check.begin_case(geometry);
        check.reference(&ai, &si);
        check.row(&bi, &si);
        if (!a.same_pixels(b))
            check.fail(geometry, difference(a, b));
        if (const std::string dmg = b.damage(); !dmg.empty())
            check.fail(geometry, dmg);
        if (dh == 0) {
            qvts::GuardedImage untouched(df, dl);
            untouched.fill(0x5a);
            if (!b.same_pixels(untouched))
                check.fail(geometry, "a height of 0 wrote pixels");
        }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_scale_yxyz_image_down_horz_1till3to1_8u_namespace::impl, packed_checker{till3_geometry});
QVTS_REGISTER_FAMILY(qv_scale_yxyz_image_down_horz_8u_namespace::impl, packed_checker{reduce_geometry});
QVTS_REGISTER_FAMILY(qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl, fixed_checker<8, 6, QV_FORMAT_UYVY>{});
QVTS_REGISTER_FAMILY(qv_scale_yuy2_image_down_horz_8to6_8u_namespace::impl, fixed_checker<8, 6, QV_FORMAT_YUY2>{});
QVTS_REGISTER_FAMILY(qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl, fixed_checker<6, 4, QV_FORMAT_UYVY>{});
QVTS_REGISTER_FAMILY(qv_scale_yuy2_image_down_horz_6to4_8u_namespace::impl, fixed_checker<6, 4, QV_FORMAT_YUY2>{});
QVTS_REGISTER_FAMILY(qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl, fixed_checker<6, 8, QV_FORMAT_UYVY>{});
QVTS_REGISTER_FAMILY(qv_scale_yuy2_image_up_horz_6to8_8u_namespace::impl, fixed_checker<6, 8, QV_FORMAT_YUY2>{});
QVTS_REGISTER_FAMILY(qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl, fixed_checker<4, 6, QV_FORMAT_UYVY>{});
QVTS_REGISTER_FAMILY(qv_scale_yuy2_image_up_horz_4to6_8u_namespace::impl, fixed_checker<4, 6, QV_FORMAT_YUY2>{});
QVTS_REGISTER_FAMILY(qv_scale_uyvy_image_up_horz_8u_namespace::impl, enlarge_checker<QV_FORMAT_UYVY>{});
QVTS_REGISTER_FAMILY(qv_scale_yuy2_image_up_horz_8u_namespace::impl, enlarge_checker<QV_FORMAT_YUY2>{});
QVTS_REGISTER_FAMILY(qv_scale_yxyz_image_up_1to2_8u_namespace::impl, up2d_checker<1, 2, 2>{});
QVTS_REGISTER_FAMILY(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_namespace::impl, up2d_checker<3, 8, 2>{});
QVTS_REGISTER_FAMILY(qv_scale_yxyz_image_up_1to3_8u_namespace::impl, up2d_checker<1, 3, 3>{});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_namespace::impl, packed_checker{nv12_2to1_geometry});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_nv12_down_horz_8u_namespace::impl, packed_checker{nv12_area_geometry});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_namespace::impl, buffer_checker{0});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl,
                     buffer_checker{0, 2, 2});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl,
                     buffer_checker{0, 3, 4});
QVTS_REGISTER_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_namespace::impl,
                     buffer_checker{0, 5, 8});
QVTS_REGISTER_FAMILY(qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl, buffer_checker{1});
QVTS_REGISTER_FAMILY(qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl, buffer_checker{2});

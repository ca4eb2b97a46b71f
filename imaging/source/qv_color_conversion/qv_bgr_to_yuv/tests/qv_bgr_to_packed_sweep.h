// The sweep the packed 4:2:2 rows get beyond the shared image checker:
// source and destination placed independently (every destination line
// offset, since the heads depend on it), strides tight, padded and
// negative per image, rows ending at an inaccessible page, every colour
// space row and codes past the table, noise and 0/255 components in every
// mix, and the head and body cases the row walk names.
#pragma once

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace qv_bgr_to_packed_sweep {

struct Placement {
    size_t offset = 0; // line offset of the lowest row, or qvts::kEndAtGuard
    size_t padding = 0;
    bool negative = false;
};

struct Case {
    uint32_t width, height;
    Placement dst, src;
    uint16_t colorSpace;
    int values; // 0 noise, 1 components 0 or 255, 2 all 0, 3 all 255
};

inline std::string name(const Case& c)
{
    auto place = [](const Placement& p) {
        std::string s = p.offset == qvts::kEndAtGuard ? "end" : "off" + std::to_string(p.offset);
        if (p.padding)
            s += "_pad" + std::to_string(p.padding);
        if (p.negative)
            s += "_neg";
        return s;
    };
    return "w" + std::to_string(c.width) + "_h" + std::to_string(c.height) + "_dst" + place(c.dst) + "_src" +
           place(c.src) + "_cs" + std::to_string(c.colorSpace) + "_v" + std::to_string(c.values);
}

inline std::vector<Case> cases()
{
    static const uint16_t kSpaces[] = {0, 1, 2, 3, 4, 5, 6, 10, 65535};
    static const size_t kSrcOffsets[] = {0, 1, 4, 8, 12, 16, 32};
    static const Placement kStrides[] = {{0, 0, false}, {0, 1, false}, {0, 16, false}, {0, 65, false}, {0, 0, true}};
    std::vector<Case> out;
    size_t k = 0;
    auto add = [&](uint32_t w, uint32_t h, size_t dstOffset, size_t srcOffset) {
        Placement d = kStrides[k % 5], s = kStrides[(k / 5 + k) % 5];
        d.offset = dstOffset;
        s.offset = srcOffset;
        out.push_back({w, h, d, s, kSpaces[k % std::size(kSpaces)], static_cast<int>(k % 4)});
        ++k;
    };
    // Every even width to 160 and a frame row, every height to 5.
    for (uint32_t w = 0; w <= 160; w += 2)
        add(w, 1 + w / 2 % 5, w * 5 % 64, kSrcOffsets[w / 2 % 7]);
    for (uint32_t h = 0; h <= 5; ++h)
        add(1920, h, 4 * h, kSrcOffsets[h]);
    add(64, 0, 0, 0);
    add(0, 3, 4, 0);
    // Every destination line offset, at widths that reach the body.
    for (size_t d = 0; d < 64; ++d)
        for (uint32_t w : {8u, 40u, 70u, 130u})
            add(w, 2, d, kSrcOffsets[(d + w) % 7]);
    // The walk's named cases: no head under 8 pixels; a head of pairs and
    // eights; one body step; a body after one pair; the unaligned path.
    for (uint32_t w : {6u, 8u})
        for (size_t d : {4u, 16u})
            add(w, 2, d, 0);
    for (size_t d : {0u, 4u, 16u})
        add(40, 2, d, 16);
    add(100, 2, 60, 0);
    add(70, 2, 2, 1);
    // Rows that end at an inaccessible page, on both sides.
    for (uint32_t w : {2u, 30u, 64u, 98u}) {
        out.push_back({w, 3, {qvts::kEndAtGuard, 0, false}, {qvts::kEndAtGuard, 0, false}, 1, 0});
        out.push_back({w, 3, {0, 0, true}, {qvts::kEndAtGuard, 0, true}, 2, 1});
    }
    return out;
}

inline void fill_source(qvts::GuardedPlane& p, int values, std::mt19937_64& rng)
{
    for (size_t y = 0; y < p.height(); ++y) {
        uint8_t* r = p.row(y);
        for (size_t x = 0; x < p.width(); ++x) {
            const uint64_t v = rng();
            r[x] = values == 0 ? static_cast<uint8_t>(v) : values == 1 ? ((v & 1) ? 255 : 0) : values == 2 ? 0 : 255;
        }
    }
}

inline std::string compare(const char* what, const qvts::GuardedPlane& a, const qvts::GuardedPlane& b)
{
    if (auto d = a.damaged_canary(); d.y >= 0)
        return std::string(what) + ": row 0 wrote past the row at y " + std::to_string(d.y) + " x " + std::to_string(d.x);
    if (auto d = b.damaged_canary(); d.y >= 0)
        return std::string(what) + ": the row wrote past the row at y " + std::to_string(d.y) + " x " +
               std::to_string(d.x);
    if (auto d = a.first_difference(b); d.y >= 0)
        return std::string(what) + " row " + std::to_string(d.y) + ": first bad byte " + std::to_string(d.x) +
               ", row 0 wrote " + std::to_string(a.row(d.y)[d.x]) + ", the row " + std::to_string(b.row(d.y)[d.x]);
    return {};
}

// Widths of the board blocks: the sweep's widths moved onto multiples of 16
// up to 320 (a frame row stays).
inline Case on_blocks(Case c)
{
    if (c.width % 16 != 0)
        c.width = c.width / 2 % 21 * 16;
    return c;
}

// Source pixels of Bytes bytes, destination bytes per pixel pair, an alpha
// plane (one byte a pixel) in plane 3 when Alpha, widths a multiple of
// WidthStep (2 or 16).
template <size_t Bytes, size_t PairBytes, bool Alpha, uint32_t WidthStep = 2>
struct checker {
    static_assert(WidthStep == 2 || WidthStep == 16);
    // Destination codes, one per case in turn (the mixing buffer takes its
    // order from the code).
    std::vector<eColorFormat> destinations;

    template <class Check>
    void operator()(Check& check) const
    {
        size_t i = 0;
        for (const Case& c : cases())
            if (!run(check, WidthStep == 16 ? on_blocks(c) : c, destinations.at(i++ % destinations.size())))
                return;
    }

    static qvts::GuardedPlane plane(size_t widthBytes, uint32_t height, const Placement& p)
    {
        // A zero-byte row gets one byte of padding: the canary check needs a pitch.
        return qvts::GuardedPlane(widthBytes, height, widthBytes == 0 && p.padding == 0 ? 1 : p.padding, p.negative,
                                  p.offset);
    }

    template <class Check>
    bool run(Check& check, const Case& c, eColorFormat destination) const
    {
        const std::string g = name(c) + (destinations.size() > 1 ? "_fmt" + std::to_string(destination) : "");
        qvts::GuardedPlane srcA = plane(size_t{c.width} * Bytes, c.height, c.src);
        qvts::GuardedPlane srcB = plane(size_t{c.width} * Bytes, c.height, c.src);
        qvts::GuardedPlane dstA = plane(size_t{c.width} / 2 * PairBytes, c.height, c.dst);
        qvts::GuardedPlane dstB = plane(size_t{c.width} / 2 * PairBytes, c.height, c.dst);
        // Plane 3 at odd offsets with a negative stride of its own.
        const Placement alphaPlace{(c.dst.offset == qvts::kEndAtGuard ? 0 : c.dst.offset) | 1, 3, !c.dst.negative};
        qvts::GuardedPlane alphaA = plane(Alpha ? c.width : 0, Alpha ? c.height : 0, alphaPlace);
        qvts::GuardedPlane alphaB = plane(Alpha ? c.width : 0, Alpha ? c.height : 0, alphaPlace);
        std::mt19937_64 a(check.rng()());
        fill_source(srcA, c.values, a);
        srcB.copy_from(srcA);
        std::mt19937_64 f(check.rng()());
        std::mt19937_64 f2 = f;
        dstA.fill_random(f);
        dstB.fill_random(f2);
        alphaA.fill_random(f);
        alphaB.fill_random(f2);

        auto image = [&](qvts::GuardedPlane& p, qvts::GuardedPlane* alpha, eColorFormat format) {
            IMAGE im{};
            im.format.colorFormat = format;
            im.format.dimension = {c.width, c.height};
            im.format.colorSpace = static_cast<eColorSpace>(c.colorSpace);
            im.pvPlane[0] = p.origin();
            im.planeStride[0] = p.stride();
            if (alpha) {
                im.pvPlane[3] = alpha->origin();
                im.planeStride[3] = alpha->stride();
            }
            return im;
        };
        const IMAGE sa = image(srcA, nullptr, QV_FORMAT_BGRA), sb = image(srcB, nullptr, QV_FORMAT_BGRA);
        const IMAGE da = image(dstA, Alpha ? &alphaA : nullptr, destination);
        const IMAGE db = image(dstB, Alpha ? &alphaB : nullptr, destination);
        check.begin_case(g);
        check.reference(&da, &sa);
        check.row(&db, &sb);
        std::string bad = compare("plane 0", dstA, dstB);
        if (bad.empty() && Alpha)
            bad = compare("plane 3", alphaA, alphaB);
        if (bad.empty() && !srcB.same_pixels(srcA))
            bad = "the row changed its source";
        if (!bad.empty()) {
            check.fail(g, bad);
            return false;
        }
        return true;
    }
};

// Runs the shared checker, then this sweep; the shared one's benchmark
// workloads stay available.
template <class Shared, class Sweep>
struct both {
    Shared shared;
    Sweep sweep;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return shared.workloads(check);
    }
    template <class Check>
    void operator()(Check& check) const
    {
        shared(check);
        if (!check.failed())
            sweep(check);
    }
};

} // namespace qv_bgr_to_packed_sweep

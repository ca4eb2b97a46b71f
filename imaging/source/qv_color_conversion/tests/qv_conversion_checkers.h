// Checkers of the colour-conversion kernels that read or write several
// formats through one family (the XYZY families take the order from each
// image's code): the ready-made image pair checker once per format pair.
#pragma once

#include "qv_test_system/kernel_registry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv_conversion_tests {

// The placements the vector rows' paths turn on, beyond the registry's
// sweep: a destination 2 bytes past a multiple of 4 (the unaligned path), a
// 6-pixel row at 16n + 4 (the prologue's pair steps alone), strides off 16
// and 32 bytes (row pairs unaligned), and bottom-up rows. Widths are rounded
// up to the family's step, heights to its row step.
struct placement {
    uint32_t width, height;
    qvts::PlaneLayout layout;
};
inline const std::vector<placement>& vector_path_placements()
{
    static const std::vector<placement> kPlacements = {
        {40, 3, {0, false, 2}},    // destination at 2 mod 4
        {130, 2, {0, false, 2}},   // the same past the main steps
        {6, 2, {4, false, 4}},     // 12-byte rows in 16-byte strides, all at 16n + 4
        {6, 1, {4, false, 20}},    // 16n + 4 within a line
        {64, 4, {3, false, 0}},    // strides off 16
        {160, 4, {16, false, 0}},  // strides a multiple of 16 but not of 32
        {194, 4, {5, true, 2}},    // bottom-up, odd padding
        {256, 2, {0, true, 0}},    // bottom-up, aligned
    };
    return kPlacements;
}

// A library routine that does a family's work on its first format pair,
// by family name; the benchmark program fills this, so that the check
// program needs no peer library.
struct frame_peer {
    std::string name;
    std::function<void(const IMAGE* pDestination, const IMAGE* pSource)> call;
};
inline std::map<std::string, frame_peer, std::less<>>& frame_peers()
{
    static std::map<std::string, frame_peer, std::less<>> peers;
    return peers;
}

// 720x576 and 1920x1080 frames of the first pair, with the peer beside the
// row where there is one.
std::vector<qvts::Workload> frame_workloads(const qvts::image_pair_checker& pair, std::string_view family,
                                            std::function<void(const IMAGE*, const IMAGE*)> row);

struct image_pairs_checker {
    std::vector<qvts::image_pair_checker> pairs;

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        const auto row = check.row;
        return frame_workloads(pairs.front(), check.family, [row](const IMAGE* d, const IMAGE* s) { row(d, s); });
    }

    template <class Check>
    void operator()(Check& check) const
    {
        for (const qvts::image_pair_checker& pair : pairs) {
            pair(check);
            if (check.failed())
                return;
            for (const placement& p : vector_path_placements()) {
                const uint32_t w = (p.width + pair.widthStep - 1) / pair.widthStep * pair.widthStep;
                const uint32_t h = (p.height + pair.heightStep - 1) / pair.heightStep * pair.heightStep;
                const qvts::image_pair_checker::Case c{w, h, p.layout, qvts::Values::random, 0, 0, 0};
                if (!pair.run_case(check, c, [&](const IMAGE* d, const IMAGE* s, bool reference) {
                        (reference ? check.reference : check.row)(d, s);
                    }))
                    return;
            }
        }
    }
};

// The widening of bare planes: the registry's sweep, then widths 1, 7, 8,
// 31, 32, 33 and 100 at odd, even, 16-byte and 64-byte aligned destinations.
struct expansion_checker {
    qvts::plane_checker sweep;

    // A 1920x1080 luma plane and a 1920x540 interleaved chroma plane, as
    // the P01X conversions hand them over; no peer writes these words.
    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        std::vector<qvts::Workload> out;
        const auto row = check.row;
        for (const qvSize plane : {qvSize{1920, 1080}, qvSize{1920, 540}}) {
            auto src = std::make_shared<qvts::GuardedPlane>(plane.width, plane.height, 0, false, 0);
            auto dst = std::make_shared<qvts::GuardedPlane>(2 * size_t{plane.width}, plane.height, 0, false, 0);
            std::mt19937_64 rng(1);
            qvts::fill_plane(*src, sweep.sourceSamples, qvts::Values::random, rng);
            out.push_back({std::to_string(plane.width) + "x" + std::to_string(plane.height),
                           3 * size_t{plane.width} * plane.height,
                           [=] { row(dst->origin(), dst->stride(), src->origin(), src->stride(), plane.width, plane.height); },
                           {}, {}, {}});
        }
        return out;
    }

    template <class Check>
    void operator()(Check& check) const
    {
        sweep(check);
        if (check.failed())
            return;
        for (const uint32_t w : {1u, 7u, 8u, 31u, 32u, 33u, 100u})
            for (const size_t offset : {size_t{1}, size_t{2}, size_t{16}, size_t{0}})
                for (const bool bottomUp : {false, true}) {
                    const qvts::plane_checker::Case c{w, 3, {bottomUp ? 5u : 0u, bottomUp, offset}, qvts::Values::random};
                    if (!sweep.run_case(check, c,
                                        [&](void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t width,
                                            uint32_t height, bool reference) {
                                            (reference ? check.reference : check.row)(d, dp, s, sp, width, height);
                                        }))
                        return;
                }
    }
};

inline std::vector<qvts::Workload> frame_workloads(const qvts::image_pair_checker& pair, std::string_view family,
                                                   std::function<void(const IMAGE*, const IMAGE*)> row)
{
    std::vector<qvts::Workload> out;
    const auto peer = frame_peers().find(family);
    for (const qvSize frame : {qvSize{720, 576}, qvSize{1920, 1080}}) {
        const uint32_t w = frame.width / pair.widthStep * pair.widthStep;
        const uint32_t h = frame.height / pair.heightStep * pair.heightStep;
        const IMAGE_FORMAT sf{pair.source, {w, h}, pair.depths[0].sourceMinus8, pair.depths[0].sourceMinus8, DEFAULT};
        const IMAGE_FORMAT df{pair.destination, {w, h}, pair.depths[0].destinationMinus8,
                              pair.depths[0].destinationMinus8, DEFAULT};
        auto src = std::make_shared<qvts::GuardedImage>(sf, qvts::PlaneLayout{});
        auto dst = std::make_shared<qvts::GuardedImage>(df, qvts::PlaneLayout{});
        auto peerDst = std::make_shared<qvts::GuardedImage>(df, qvts::PlaneLayout{});
        std::mt19937_64 rng(1);
        size_t bytes = 0;
        for (size_t i = 0; i < src->planes(); ++i)
            if (src->has_plane(i)) {
                qvts::fill_plane(src->plane(i), qvts::sample_kind(sf, i), qvts::Values::random, rng);
                bytes += src->plane(i).width() * src->plane(i).height();
            }
        for (size_t i = 0; i < dst->planes(); ++i)
            if (dst->has_plane(i))
                bytes += dst->plane(i).width() * dst->plane(i).height();
        qvts::Workload work{std::to_string(w) + "x" + std::to_string(h), bytes,
                            [=] { row(dst->image(), src->image()); }, {}, {}, {}};
        if (peer != frame_peers().end()) {
            const auto call = peer->second.call;
            work.peerName = peer->second.name;
            work.peer = [=] { call(peerDst->image(), src->image()); };
            work.agree = [=] {
                row(dst->image(), src->image());
                call(peerDst->image(), src->image());
                return dst->same_pixels(*peerDst);
            };
        }
        out.push_back(std::move(work));
    }
    return out;
}

// The packed 4:2:2 sweep: every even width to 160 and the registry's wide
// ones, heights 0 and 1 too.
inline image_pairs_checker packed_pair(eColorFormat destination, eColorFormat source, uint32_t widthStep = 2,
                                            uint32_t heightStep = 1)
{
    qvts::image_pair_checker c;
    c.destination = destination;
    c.source = source;
    c.widthStep = widthStep;
    c.heightStep = heightStep;
    c.vectorStep = 80;
    return image_pairs_checker{{c}};
}

// One checker over several format pairs of one family.
inline image_pairs_checker merged(std::initializer_list<image_pairs_checker> parts)
{
    image_pairs_checker all;
    for (const image_pairs_checker& part : parts)
        all.pairs.insert(all.pairs.end(), part.pairs.begin(), part.pairs.end());
    return all;
}

} // namespace qv_conversion_tests

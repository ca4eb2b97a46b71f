// The deblocking families in the kernel check: each row on the same random records as row 0,
// in the domain where the rows must agree bit for bit (the strength shapes the standard's
// derivation gives, table thresholds, depths 8 to 14 for the 16-bit family), on step content
// that the filters take about half the time; the whole plane must match.
#include "qv_h264_functions/qv_h264_deblocking_families.h"
#include "qv_h264_deblocking_model.h"

#include "qv_test_system/kernel_registry.h"

#include <string>

namespace {

using namespace h264_deblocking_model;

struct deblocking_checker {
    // The record families share a signature: the plane and edge direction are the checker's.
    Kind luma = Kind::LumaH;

    template <class Check>
    void operator()(Check& check) const
    {
        using function_t = typename Check::function_t;
        constexpr bool chroma = !std::is_invocable_v<function_t, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U*> &&
                                !std::is_invocable_v<function_t, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
        constexpr bool wide = std::is_invocable_v<function_t, const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U*>;
        using T = std::conditional_t<wide, uint16_t, uint8_t>;
        for (int depth = 8; depth <= (wide ? 14 : 8); ++depth)
            for (int run = 0; run < 2000; ++run) {
                const std::string g = "d" + std::to_string(depth) + "_run" + std::to_string(run);
                // The vertical rows filter each segment by its own strength, so they must also agree on
                // the shapes no derivation gives (bS 4 beside lower strengths on one edge).
                const bool vertical = luma == Kind::LumaV || luma == Kind::C420V || luma == Kind::C422V || luma == Kind::LumaMbaff ||
                                      luma == Kind::C422Mbaff;
                const bool anyShape = vertical && run % 2 == 1;
                Case c = RandomCase(check.rng(), chroma ? Kind::C420H : luma, depth, !anyShape);
                Plane<T> got(c.plane), want(c.plane);
                check.begin_case(g);
                if constexpr (chroma) {
                    const uint8_t alpha[2] = {uint8_t(c.alpha[0]), uint8_t(c.alpha[1])};
                    const uint8_t beta[2] = {uint8_t(c.beta[0]), uint8_t(c.beta[1])};
                    const uint8_t thresholds[8] = {uint8_t(c.clip[0]), uint8_t(c.clip[1]), uint8_t(c.clip[2]),
                                                   uint8_t(c.clip[3]), uint8_t(c.clip[8]), uint8_t(c.clip[9]),
                                                   uint8_t(c.clip[10]), uint8_t(c.clip[11])};
                    check.row(got.origin(), kWidth, alpha, beta, thresholds, c.strengths);
                    check.reference(want.origin(), kWidth, alpha, beta, thresholds, c.strengths);
                } else {
                    const auto r = MakeRecord<T>(c, got.origin());
                    const auto ref = MakeRecord<T>(c, want.origin());
                    check.row(&r);
                    check.reference(&ref);
                }
                const int diff = got.FirstDifference(want);
                if (diff >= 0)
                    return check.fail(g, "sample " + std::to_string(diff % kWidth - kLeft) + "," +
                                             std::to_string(diff / kWidth - kTop) + " differs from row 0: " + Describe(c));
            }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl, deblocking_checker{});
QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_horz_edge_h264_16u_namespace::impl, deblocking_checker{});
QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_vert_edge_h264_8u_namespace::impl, deblocking_checker{Kind::LumaV});
QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_vert_edge_h264_16u_namespace::impl, deblocking_checker{Kind::LumaV});
QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_namespace::impl, deblocking_checker{Kind::LumaMbaff});
QVTS_REGISTER_FAMILY(qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_namespace::impl, deblocking_checker{Kind::LumaMbaff});
QVTS_REGISTER_FAMILY(deblocking_chroma_horz_edge_h264_8u_namespace::impl, deblocking_checker{});
QVTS_REGISTER_FAMILY(deblocking_chroma420_vert_edge_h264_8u_namespace::impl, deblocking_checker{Kind::C420V});
QVTS_REGISTER_FAMILY(deblocking_chroma422_vert_edge_h264_8u_namespace::impl, deblocking_checker{Kind::C422V});
QVTS_REGISTER_FAMILY(deblocking_chroma420_vert_edge_h264_16u_namespace::impl, deblocking_checker{Kind::C420V});
QVTS_REGISTER_FAMILY(deblocking_chroma422_vert_edge_h264_16u_namespace::impl, deblocking_checker{Kind::C422V});
QVTS_REGISTER_FAMILY(deblocking_chroma422_horz_edge_h264_16u_namespace::impl, deblocking_checker{Kind::C422H});
QVTS_REGISTER_FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_8u_namespace::impl, deblocking_checker{Kind::C422Mbaff});
QVTS_REGISTER_FAMILY(deblocking_chroma422_mbaff_vert_edge_h264_16u_namespace::impl, deblocking_checker{Kind::C422Mbaff});

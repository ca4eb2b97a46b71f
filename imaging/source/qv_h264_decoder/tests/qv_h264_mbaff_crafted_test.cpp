// Crafted CAVLC MBAFF frames against ffmpeg's decode: pairs with a chosen
// mb_field_decoding_flag, I_PCM and P_L0_16x16 macroblocks, P_Skip runs ending at a top
// (the pair's flag then comes before the bottom), at a bottom, and covering whole pairs (the
// flag inferred from the left pair, else the above one, else frame). The slice data is written
// by the loop of ITU-T H.264 clause 7.3.4 over the pairs, so the decoder's skip counter over
// pairs meets the runs as the standard lays them out. Every worker count decodes the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "h264_cavlc_encoder.h"
#include "h264_crafted_writer.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#ifdef QV_H264_FORCED_MASK_ONLY
#include "qv_test_system/kernel_harness.h"
#endif
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

// One pair: the kinds of its top and bottom ('S' P_Skip, 'P' P_L0_16x16 without residual, 'I'
// I_PCM) and its flag, written only when one of the two is coded.
struct CraftPair {
    char top, bottom;
    bool field;
};
using PairList = std::vector<CraftPair>;

class MbaffStreamWriter : h264test::CraftedSliceWriter {
public:
    MbaffStreamWriter(const h264test::CavlcCodeTables& t, uint32_t mbWidth, uint32_t pairRows, uint32_t seed,
                      uint32_t deblockIdc)
        : CraftedSliceWriter(t, mbWidth, 2 * pairRows, seed), m_pairs(mbWidth * pairRows), m_deblockIdc(deblockIdc) {
        m_sps.profile_idc = 77;
        m_sps.level_idc = 30;
        m_sps.pic_width_in_mbs_minus1 = mbWidth - 1;
        m_sps.pic_height_in_map_units_minus1 = pairRows - 1;
        m_sps.frame_mbs_only_flag = false;
        m_sps.mb_adaptive_frame_field_flag = true;
        m_sps.num_ref_frames = 2;
        m_sps.log2_max_frame_num_minus4 = 4;
        m_sps.pic_order_cnt_type = 2;
        m_pps.entropy_coding_mode_flag = false;
    }

    // An IDR frame of I_PCM pairs of the given kinds (a flag per pair).
    std::vector<uint8_t> Idr(const std::vector<bool>& field) {
        std::vector<uint8_t> out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        h264test::SliceFields f;
        f.disable_deblocking_filter_idc = m_deblockIdc;
        f.slice_data = false;
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed);
        for (uint32_t p = 0; p < m_pairs; ++p) {
            w.Bits(field[p] ? 1 : 0, 1);
            for (int k = 0; k < 2; ++k) {
                w.UE(25);
                Pcm(w);
            }
        }
        return Finish(out, w);
    }

    // A P frame over the previous one: one slice of the pairs in order.
    std::vector<uint8_t> P(uint32_t frameNum, const PairList& pairs) {
        h264test::SliceFields f;
        f.nal_unit_type = 1;
        f.slice_type = 5;
        f.frame_num = frameNum;
        f.override = true;
        f.num_ref_idx_l0_active_minus1 = 0;
        f.disable_deblocking_filter_idc = m_deblockIdc;
        f.slice_data = false;
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed + 1000 * frameNum);
        // Clause 7.3.4: a run before each coded macroblock; the pair's flag before its top, or
        // before its bottom when the run ended at the top; nothing for a pair skipped whole.
        uint32_t run = 0;
        for (const CraftPair& p : pairs) {
            for (int k = 0; k < 2; ++k) {
                const char kind = k ? p.bottom : p.top;
                if (kind == 'S') {
                    ++run;
                    continue;
                }
                w.UE(run);
                const bool prevMbSkipped = run > 0;
                run = 0;
                if (k == 0 || prevMbSkipped)
                    w.Bits(p.field ? 1 : 0, 1);
                if (kind == 'I') {
                    w.UE(30);
                    Pcm(w);
                    continue;
                }
                h264test::PMacroblockSyntax s;
                s.mbType = 0;
                // A field macroblock chooses between the two fields of the one reference frame.
                s.refIdxRange = p.field ? 1 : 0;
                s.refIdx = {p.field ? uint32_t(m_gen() % 2) : 0u};
                s.mvd = {{int32_t(m_gen() % 17) - 8, int32_t(m_gen() % 17) - 8}};
                s.cbpCodeNum = h264test::InterCbpCodeNum(0);
                s.cbpNonZero = false;
                WritePMacroblock(w, s);
            }
        }
        if (run)
            w.UE(run);
        return Finish({}, w);
    }

private:
    uint32_t m_pairs;
    uint32_t m_deblockIdc;
};

constexpr uint32_t kW = 3, kPairRows = 2;

// Two pictures of pairs that meet every run ending: at a top (pair 1, 2 of the second), at a
// bottom (pair 4 of the first into the next pair, pair 1 of the second), covering whole pairs
// with the flag inferred from the left (pairs 2 and 5 of the first), from the above pair (pair
// 3 of the second) and as frame (pair 0 of the second), runs across the pair row.
const PairList kFixed[2] = {
    {{'P', 'P', true}, {'S', 'P', false}, {'S', 'S', true}, {'S', 'I', true}, {'P', 'S', true}, {'S', 'S', false}},
    {{'S', 'S', true}, {'I', 'S', true}, {'S', 'P', true}, {'S', 'S', true}, {'S', 'S', false}, {'P', 'P', false}},
};

PairList RandomPairs(std::mt19937& gen) {
    PairList pairs(kW * kPairRows);
    auto kind = [&] {
        const uint32_t r = gen() % 20;
        return r < 10 ? 'S' : r < 17 ? 'P' : 'I';
    };
    for (CraftPair& p : pairs) {
        p.top = kind();
        p.bottom = kind();
        p.field = gen() % 2 != 0;
    }
    return pairs;
}

struct Scenario {
    std::vector<uint8_t> stream;
    std::vector<size_t> sizes;
};

Scenario Build(const h264test::CavlcCodeTables& t, uint32_t seed, uint32_t deblockIdc) {
    MbaffStreamWriter w(t, kW, kPairRows, seed, deblockIdc);
    std::mt19937 gen(seed);
    std::vector<bool> idrField(kW * kPairRows);
    for (size_t i = 0; i < idrField.size(); ++i)
        idrField[i] = seed == 0 ? i % 2 == 0 : gen() % 2 != 0;
    std::vector<std::vector<uint8_t>> parts = {w.Idr(idrField)};
    for (uint32_t n = 1; n <= 4; ++n)
        parts.push_back(w.P(n, seed == 0 && n <= 2 ? kFixed[n - 1] : RandomPairs(gen)));
    Scenario s;
    for (const auto& p : parts) {
        s.stream.insert(s.stream.end(), p.begin(), p.end());
        s.sizes.push_back(p.size());
    }
    return s;
}

}  // namespace

class H264MbaffCrafted : public h264test::CraftedPicturesTest {};

TEST_F(H264MbaffCrafted, PairsAndSkipRunsDecodeAsFfmpegDecodesThem) {
#ifdef QV_H264_FORCED_MASK_ONLY
    // The processor's own kernels run in qv_h264_mbaff_crafted_test.
    if (qvts::forced_cpu_mask() == eCpu_UNKNOWN)
        GTEST_SKIP() << "runs under --cpu-mask only";
#endif
    for (uint32_t deblockIdc : {1u, 0u}) {
        for (uint32_t seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " deblocking idc " + std::to_string(deblockIdc));
            const Scenario s = Build(*tables, seed, deblockIdc);
            const std::vector<Picture> peer =
                h264test::FfmpegYuv420Of(dir, "mbaff_crafted", s.stream, int(16 * kW), int(32 * kPairRows));
            ASSERT_EQ(peer.size(), 5u);
            for (uint32_t workers : {1u, 2u, 3u, 8u}) {
                const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK) << "workers " << workers;
                EXPECT_EQ(h264test::FirstDifference(ours.pictures, peer), "") << "workers " << workers;
            }
            if (HasFailure())
                return;
        }
    }
}

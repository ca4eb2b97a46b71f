// Crafted CAVLC B pictures: macroblocks of every B type and every sub_mb_type written from the
// standard's syntax over I_PCM and P references, with spatial and temporal direct prediction,
// default, explicit (random weight tables) and implicit weighting, and direct_8x8_inference_flag
// 0 and 1, in frames and in field pictures (picture order count types 0 and 1, colocated field
// pairs, frames and MBAFF frames), decoded by the core against ffmpeg's decode. Damaged B
// slices (sub_mb_type 13, a pattern codeNum of 48, a ref_idx past the active count, data that
// stops inside a skip run) must equal ffmpeg's decode of the intended stream: the slice written
// as B_Skip from the start of the failed row, or to its end after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "h264_cavlc_encoder.h"
#include "h264_crafted_writer.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#include "h264_vector_export.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

constexpr uint32_t kW = 4, kH = 3;

// One macroblock: 'S' skipped, 'I' I_PCM, 'J' another intra type (B slices), 'P' a coded P
// macroblock, 'B' a coded B one.
struct CraftMb {
    char kind = 'S';
    h264test::PMacroblockSyntax p;
    h264test::BMacroblockSyntax b;
    uint32_t cbp = 0;
    bool field = false;  // of its pair, in an MBAFF frame (read with the top macroblock)
};
using MbList = std::vector<CraftMb>;

struct StreamOptions {
    bool inference = true;
    uint32_t weightedBipred = 0;
    bool weightedPred = false;  // explicit weights in P slices too
    bool filtered = false;
    uint32_t mbHeight = kH;  // of the frame
    bool fields = false;     // the SPS allows field pictures (mbHeight even)
    // Picture order count type 1: the counts asked for reached by delta_pic_order_cnt[0] over
    // a cycle of one reference frame 2 apart, non-reference pictures 1 earlier, bottom fields
    // 1 later than top fields.
    bool pocType1 = false;
    // The SPS's mb_adaptive_frame_field_flag: frames are MBAFF frames, of I_PCM and P macroblocks
    // without residual (no macroblock skipped), frame and field pairs drawn.
    bool mbaff = false;
};

class BStreamWriter : h264test::CraftedSliceWriter {
public:
    BStreamWriter(const h264test::CavlcCodeTables& t, uint32_t seed, const StreamOptions& o)
        : CraftedSliceWriter(t, kW, o.mbHeight, seed), m_options(o) {
        m_sps.profile_idc = 77;
        m_sps.pic_width_in_mbs_minus1 = kW - 1;
        m_sps.pic_height_in_map_units_minus1 = o.fields ? o.mbHeight / 2 - 1 : o.mbHeight - 1;
        m_sps.frame_mbs_only_flag = !o.fields;
        m_sps.num_ref_frames = 4;
        m_sps.log2_max_frame_num_minus4 = 4;
        m_sps.pic_order_cnt_type = 0;
        m_sps.log2_max_pic_order_cnt_lsb_minus4 = 4;
        m_sps.direct_8x8_inference_flag = o.inference;
        m_sps.mb_adaptive_frame_field_flag = o.mbaff;
        if (o.pocType1) {
            m_sps.pic_order_cnt_type = 1;
            m_sps.num_ref_frames_in_pic_order_cnt_cycle = 1;
            m_sps.offset_for_ref_frame = {2};
            m_sps.offset_for_non_ref_pic = -1;
            m_sps.offset_for_top_to_bottom_field = 1;
        }
        m_pps.entropy_coding_mode_flag = false;
        m_pps.weighted_bipred_idc = o.weightedBipred;
        m_pps.weighted_pred_flag = o.weightedPred;
    }

    // Pictures from here on: the field of parity field (0 top, 1 bottom), or a frame with -1;
    // B pictures are references or not.
    void SetField(int field) { m_field = field; }
    void SetBReference(bool reference) { m_bReference = reference; }
    // Macroblocks of the current picture.
    uint32_t Mbs() const { return kW * (m_field >= 0 ? m_options.mbHeight / 2 : m_options.mbHeight); }

    std::vector<uint8_t> Idr() {
        std::vector<uint8_t> out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        h264test::SliceFields f;
        f.disable_deblocking_filter_idc = 1;
        f.slice_data = false;
        SetParity(f);
        SetCount(f, 0);
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed + 7);
        for (uint32_t i = 0; i < Mbs(); ++i) {
            if (MbaffFrame() && i % 2 == 0)
                w.Flag(m_gen() % 2 != 0);
            w.UE(25);
            Pcm(w);
        }
        return Finish(out, w);
    }

    // A reference P picture or a non-reference B picture of one or two slices.
    std::vector<uint8_t> Picture(bool b, uint32_t frameNum, uint32_t poc, const uint32_t (&ranges)[2],
                                 const std::vector<std::pair<uint32_t, MbList>>& slices, int spatial = -1) {
        std::vector<uint8_t> out;
        for (const auto& [first, mbs] : slices) {
            h264test::SliceFields f;
            f.nal_unit_type = 1;
            f.nal_ref_idc = b && !m_bReference ? 0 : 2;
            f.slice_type = b ? 1 : 0;
            SetParity(f);
            f.first_mb_in_slice = first;
            f.frame_num = frameNum;
            f.pic_order_cnt_lsb = poc;
            SetCount(f, poc);
            f.override = true;
            f.num_ref_idx_l0_active_minus1 = ranges[0];
            f.num_ref_idx_l1_active_minus1 = ranges[1];
            f.direct_spatial_mv_pred_flag = spatial < 0 ? (m_gen() & 1) != 0 : spatial != 0;
            m_lastSpatial = f.direct_spatial_mv_pred_flag;
            f.disable_deblocking_filter_idc = m_options.filtered ? 0 : 1;
            f.slice_qp_delta = int64_t(m_gen() % 9) - 4;
            if (b ? m_options.weightedBipred == 1 : m_options.weightedPred)
                RandomWeights(f, ranges);
            f.slice_data = false;
            h264test::BitWriter w = Header(f);
            m_rng.seed(m_seed + 1000 * poc + first);
            m_totals.StartSlice(first);
            uint32_t run = 0;
            for (size_t i = 0; i < mbs.size(); ++i) {
                const uint32_t addr = first + uint32_t(i);
                Totals& cur = m_totals[addr];
                cur = {};
                if (mbs[i].kind == 'S') {
                    ++run;
                    continue;
                }
                w.UE(run);
                run = 0;
                if (MbaffFrame() && i % 2 == 0)
                    w.Flag(mbs[i].field);
                if (mbs[i].kind == 'I') {
                    w.UE(b ? 48 : 30);
                    Pcm(w);
                    std::memset(cur.luma, 16, sizeof(cur.luma));
                    std::memset(cur.chroma, 16, sizeof(cur.chroma));
                    continue;
                }
                if (mbs[i].kind == 'J') {
                    // Intra types of a B slice, offset by 23: I_NxN with every 4x4 mode
                    // predicted (DC beside inter neighbours), or Intra16x16 DC with no AC and no
                    // chroma (26) or chroma DC only (30); chroma DC prediction.
                    const uint32_t type = mbs[i].b.mbType;
                    w.UE(type);
                    if (type == 23) {
                        for (int k = 0; k < 16; ++k)
                            w.Flag(true);
                        w.UE(0);
                        w.UE(3);  // coded_block_pattern 0
                        continue;
                    }
                    w.UE(0);
                    w.SE(int32_t(m_gen() % 3) - 1);
                    Block(w, 16, m_totals.LumaNc(addr, 0));
                    if (type == 30)
                        for (int c = 0; c < 2; ++c)
                            Block(w, 4, -1);
                    continue;
                }
                bool coded;
                if (mbs[i].kind == 'P') {
                    h264test::PMacroblockSyntax s = mbs[i].p;
                    // A field macroblock of an MBAFF frame refers to the fields of the frames.
                    s.refIdxRange = mbs[i - i % 2].field ? 2 * ranges[0] + 1 : ranges[0];
                    WritePMacroblock(w, s);
                    coded = s.cbpCodeNum < 48;
                } else {
                    h264test::BMacroblockSyntax s = mbs[i].b;
                    s.refIdxRange[0] = ranges[0];
                    s.refIdxRange[1] = ranges[1];
                    WriteBMacroblock(w, s);
                    coded = s.cbpCodeNum < 48;
                }
                if (coded && mbs[i].cbp)
                    Residual(w, addr, cur, mbs[i].cbp);
            }
            if (run)
                w.UE(run);
            out = Finish(out, w);
        }
        return out;
    }

    MbList RandomP(uint32_t count, uint32_t range) {
        MbList mbs(count);
        for (CraftMb& mb : mbs) {
            const uint32_t r = m_gen() % 10;
            if (r < 2)
                continue;
            if (r == 2) {
                mb.kind = 'I';
                continue;
            }
            RandomPMacroblock(mb, range + 1);
            Pattern(mb, mb.p.cbpCodeNum, mb.p.cbpNonZero, mb.p.qpDelta);
        }
        return mbs;
    }

    // The macroblocks of an MBAFF P frame over range + 1 reference frames: pairs of frame or
    // field macroblocks, I_PCM or P_L0_16x16 or P_8x8 without residual, none skipped.
    MbList RandomMbaffP(uint32_t count, uint32_t range) {
        MbList mbs(count);
        bool field = false;
        for (uint32_t i = 0; i < count; ++i) {
            CraftMb& mb = mbs[i];
            if (i % 2 == 0)
                field = m_gen() % 2 != 0;
            mb.field = field;
            if (m_gen() % 8 == 0) {
                mb.kind = 'I';
                continue;
            }
            RandomPMacroblock(mb, field ? 2 * range + 2 : range + 1);
            mb.p.cbpCodeNum = h264test::InterCbpCodeNum(0);
        }
        return mbs;
    }

    MbList RandomB(uint32_t count, const uint32_t (&ranges)[2]) {
        MbList mbs(count);
        for (CraftMb& mb : mbs) {
            const uint32_t r = m_gen() % 16;
            if (r < 3)
                continue;
            if (r == 3) {
                mb.kind = m_gen() % 2 ? 'I' : 'J';
                static const uint32_t kIntra[3] = {23, 26, 30};
                mb.b.mbType = kIntra[m_gen() % 3];
                continue;
            }
            mb.kind = 'B';
            h264test::BMacroblockSyntax& s = mb.b;
            s.mbType = r < 6 ? 0 : r < 10 ? 22 : 1 + m_gen() % 21;
            if (s.mbType == 22) {
                for (uint32_t& t : s.subMbType)
                    t = m_gen() % 13;
                for (int l = 0; l < 2; ++l)
                    for (uint32_t t : s.subMbType)
                        if (h264test::BSubMbLists(t) & (1u << l)) {
                            s.refIdx[l].push_back(m_gen() % (ranges[l] + 1));
                            for (unsigned k = 0; k < h264test::BSubMbParts(t); ++k)
                                s.mvd[l].push_back(RandomMvd());
                        }
            } else {
                for (int l = 0; l < 2; ++l)
                    for (uint32_t lists : h264test::BPartitionLists(s.mbType))
                        if (lists & (1u << l)) {
                            s.refIdx[l].push_back(m_gen() % (ranges[l] + 1));
                            s.mvd[l].push_back(RandomMvd());
                        }
            }
            Pattern(mb, s.cbpCodeNum, s.cbpNonZero, s.qpDelta);
        }
        return mbs;
    }

private:
    bool MbaffFrame() const { return m_options.mbaff && m_field < 0; }
    void SetParity(h264test::SliceFields& f) const {
        f.field_pic_flag = m_field >= 0;
        f.bottom_field_flag = m_field == 1;
    }
    // The count poc for the picture f heads under type 1 (clause 8.2.1.2): the expected count
    // absFrameNum * 2, 1 less for a non-reference picture, 1 more for a bottom field.
    void SetCount(h264test::SliceFields& f, uint32_t poc) const {
        if (!m_options.pocType1)
            return;
        const bool reference = f.nal_ref_idc != 0;
        const int64_t absFrameNum = int64_t(f.frame_num) - (reference || f.frame_num == 0 ? 0 : 1);
        const int64_t expected = 2 * absFrameNum + (reference ? 0 : -1);
        f.delta_pic_order_cnt[0] = int64_t(poc) - expected - (f.field_pic_flag && f.bottom_field_flag ? 1 : 0);
    }
    // P_L0_16x16 or P_8x8 with random sub-macroblock types, references of refs and vectors.
    void RandomPMacroblock(CraftMb& mb, uint32_t refs) {
        mb.kind = 'P';
        h264test::PMacroblockSyntax& s = mb.p;
        s.mbType = m_gen() % 2 ? 0 : 3;
        unsigned vectors = s.mbType == 0 ? 1 : 0;
        if (s.mbType == 3)
            for (uint32_t& t : s.subMbType) {
                t = m_gen() % 4;
                vectors += h264test::PSubMbVectors(t);
            }
        for (unsigned k = 0; k < (s.mbType == 0 ? 1u : 4u); ++k)
            s.refIdx.push_back(m_gen() % refs);
        for (unsigned k = 0; k < vectors; ++k)
            s.mvd.push_back(RandomMvd());
    }
    std::pair<int32_t, int32_t> RandomMvd() {
        return {int32_t(m_gen() % 49) - 24, int32_t(m_gen() % 49) - 24};
    }
    void Pattern(CraftMb& mb, uint32_t& codeNum, bool& nonZero, int32_t& qpDelta) {
        static const uint32_t kPatterns[] = {0, 0, 0, 15, 47, 16, 1, 32, 5, 10};
        mb.cbp = kPatterns[m_gen() % std::size(kPatterns)];
        codeNum = h264test::InterCbpCodeNum(mb.cbp);
        nonZero = mb.cbp != 0;
        qpDelta = int32_t(m_gen() % 5) - 2;
    }
    // Weights of either sign, offsets, flags clear; logWD 0 to 7. Every pair of weights keeps
    // to the standard's -128..128 (127 at logWD 7): at logWD 7 a clear flag's 128 would not, and
    // there libavcodec's sums leave the standard's formula.
    void RandomWeights(h264test::SliceFields& f, const uint32_t (&ranges)[2]) {
        f.luma_log2_weight_denom = m_gen() % 8;
        f.chroma_log2_weight_denom = m_gen() % 8;
        for (int l = 0; l < 2; ++l) {
            f.weights[l].resize(ranges[l] + 1);
            for (h264test::WeightEntry& e : f.weights[l]) {
                e.luma_weight_flag = m_gen() % 3 != 0 || f.luma_log2_weight_denom == 7;
                e.luma_weight = int64_t(m_gen() % 128) - 64;
                e.luma_offset = int64_t(m_gen() % 41) - 20;
                e.chroma_weight_flag = m_gen() % 3 != 0 || f.chroma_log2_weight_denom == 7;
                for (int c = 0; c < 2; ++c) {
                    e.chroma_weight[c] = int64_t(m_gen() % 128) - 64;
                    e.chroma_offset[c] = int64_t(m_gen() % 41) - 20;
                }
            }
        }
    }

    StreamOptions m_options;
    int m_field = -1;
    bool m_bReference = false;

public:
    // The direct mode the last slice written drew.
    bool m_lastSpatial = false;
};

struct Scenario {
    std::vector<uint8_t> stream;
    std::vector<size_t> sizes;
    bool bFrameSpatial = false;  // BuildFields' B frame: its direct mode
};

void Add(Scenario& s, const std::vector<uint8_t>& part) {
    s.stream.insert(s.stream.end(), part.begin(), part.end());
    s.sizes.push_back(part.size());
}

// IDR (POC 0), P (12), B (4), B (8), P (24), B (16) of two slices whose first is given, B (20).
Scenario Build(const h264test::CavlcCodeTables& t, uint32_t seed, const StreamOptions& o,
               const MbList* bSlice0 = nullptr, int spatial = -1) {
    BStreamWriter w(t, seed, o);
    Scenario s;
    Add(s, w.Idr());
    Add(s, w.Picture(false, 1, 12, {0, 0}, {{0, w.RandomP(kW * kH, 0)}}));
    const uint32_t one[2] = {0, 0};
    const uint32_t two[2] = {1, 1};
    Add(s, w.Picture(true, 2, 4, one, {{0, w.RandomB(kW * kH, one)}}));
    Add(s, w.Picture(true, 2, 8, two, {{0, w.RandomB(7, two)}, {7, w.RandomB(kW * kH - 7, two)}}));
    Add(s, w.Picture(false, 2, 24, {1, 0}, {{0, w.RandomP(kW * kH, 1)}}));
    const uint32_t three[2] = {2, 2};
    MbList first = bSlice0 ? *bSlice0 : w.RandomB(7, three);
    Add(s, w.Picture(true, 3, 16, three, {{0, first}, {7, w.RandomB(kW * kH - 7, three)}}, spatial));
    Add(s, w.Picture(true, 3, 20, two, {{0, w.RandomB(kW * kH, two)}}));
    return s;
}

std::vector<Picture> FfmpegOf(const qvts::TempDir& dir, const Scenario& s, const char* name, uint32_t mbHeight = kH) {
    return h264test::FfmpegYuv420Of(dir, name, s.stream, 16 * kW, 16 * int(mbHeight));
}

constexpr uint32_t kFieldMbHeight = 6;

// Field pairs and frames over 4x6 macroblocks (4x3 per field), first field of parity first, in
// decoding order with their output counts: an IDR field pair (0, 1; the second field P), a P
// field pair (12, 13), a B field pair (4, 5) over that pair's fields, a B frame (8) over the
// field pair, a P frame (24), a reference B field pair (16, 17) over the frame's fields, its
// second field also referring to its first, a B field pair (20, 21), a P field pair (36, 37)
// over the reference B fields, and a B field pair (28, 29). Every B slice draws spatial or
// temporal direct prediction; the second slice of a B field starts inside a row.
Scenario BuildFields(const h264test::CavlcCodeTables& t, uint32_t seed, StreamOptions o, int first) {
    o.mbHeight = kFieldMbHeight;
    o.fields = true;
    BStreamWriter w(t, seed, o);
    Scenario s;
    const int second = 1 - first;
    auto pair = [&](bool b, uint32_t frameNum, uint32_t poc, const uint32_t (&r0)[2], const uint32_t (&r1)[2]) {
        w.SetField(first);
        const uint32_t n = w.Mbs();
        Add(s, b ? w.Picture(true, frameNum, poc, r0, {{0, w.RandomB(5, r0)}, {5, w.RandomB(n - 5, r0)}})
                 : w.Picture(false, frameNum, poc, r0, {{0, w.RandomP(n, r0[0])}}));
        w.SetField(second);
        Add(s, b ? w.Picture(true, frameNum, poc + 1, r1, {{0, w.RandomB(n, r1)}})
                 : w.Picture(false, frameNum, poc + 1, r1, {{0, w.RandomP(n, r1[0])}}));
    };
    auto frame = [&](bool b, uint32_t frameNum, uint32_t poc, const uint32_t (&r)[2]) {
        w.SetField(-1);
        const uint32_t n = w.Mbs();
        Add(s, b ? w.Picture(true, frameNum, poc, r, {{0, w.RandomB(n, r)}}) : w.Picture(false, frameNum, poc, r, {{0, w.RandomP(n, r[0])}}));
    };
    w.SetField(first);
    Add(s, w.Idr());
    w.SetField(second);
    Add(s, w.Picture(false, 0, 1, {0, 0}, {{0, w.RandomP(w.Mbs(), 0)}}));
    pair(false, 1, 12, {1, 0}, {2, 0});
    pair(true, 2, 4, {1, 1}, {2, 1});
    frame(true, 2, 8, {0, 1});
    s.bFrameSpatial = w.m_lastSpatial;
    frame(false, 2, 24, {1, 0});
    w.SetBReference(true);
    pair(true, 3, 16, {3, 1}, {2, 2});
    w.SetBReference(false);
    pair(true, 4, 20, {1, 1}, {1, 3});
    pair(false, 4, 36, {3, 0}, {3, 0});
    pair(true, 5, 28, {2, 1}, {1, 1});
    return s;
}

// MBAFF frames as the colocated pictures of B fields, over 4x6 macroblocks (4x3 per field):
// an IDR MBAFF frame (0), a P MBAFF frame (16), a B field pair (8, 9) over the fields of both, a
// P MBAFF frame (24) over both frames, a B field pair (20, 21) and a P field pair (32, 33). The
// colocated pair of each B field macroblock is a frame pair or a field pair of the MBAFF frame,
// whose reference indices name frames or fields.
Scenario BuildMbaffColocated(const h264test::CavlcCodeTables& t, uint32_t seed, StreamOptions o, int first) {
    o.mbHeight = kFieldMbHeight;
    o.fields = true;
    o.mbaff = true;
    BStreamWriter w(t, seed, o);
    Scenario s;
    auto pair = [&](bool b, uint32_t frameNum, uint32_t poc, const uint32_t (&r)[2]) {
        for (int f : {first, 1 - first}) {
            w.SetField(f);
            const uint32_t n = w.Mbs();
            const uint32_t at = poc + uint32_t(f != first);
            Add(s, b ? w.Picture(true, frameNum, at, r, {{0, w.RandomB(6, r)}, {6, w.RandomB(n - 6, r)}})
                     : w.Picture(false, frameNum, at, r, {{0, w.RandomP(n, r[0])}}));
        }
    };
    auto frame = [&](uint32_t frameNum, uint32_t poc, uint32_t range) {
        w.SetField(-1);
        const uint32_t ranges[2] = {range, 0};
        Add(s, w.Picture(false, frameNum, poc, ranges, {{0, w.RandomMbaffP(w.Mbs(), range)}}));
    };
    w.SetField(-1);
    Add(s, w.Idr());
    frame(1, 16, 0);
    pair(true, 2, 8, {1, 1});
    frame(2, 24, 1);
    pair(true, 3, 20, {2, 2});
    pair(false, 3, 32, {3, 0});
    return s;
}

using h264test::FirstDifference;

}  // namespace

class H264BCrafted : public h264test::CraftedPicturesTest {};

TEST_F(H264BCrafted, EveryBMacroblockKindDecodesAsFfmpegDecodesIt) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        StreamOptions o;
        o.inference = seed % 4 != 0;
        o.weightedBipred = seed % 3;
        o.filtered = seed % 2 == 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", inference " + std::to_string(o.inference) +
                     ", weighted_bipred_idc " + std::to_string(o.weightedBipred));
        const Scenario s = Build(*tables, seed, o);
        const std::vector<Picture> peer = FfmpegOf(dir, s, "crafted_b");
        ASSERT_EQ(peer.size(), 7u);
        for (uint32_t workers : {1u, 3u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}

// B fields: every B macroblock kind in field pictures over colocated field pairs (one to one),
// frames (the frame macroblocks a field macroblock covers) and, for a B frame, a field pair
// (the nearer field), top and bottom field first, with default, explicit and implicit weights,
// at every worker count.
TEST_F(H264BCrafted, BFieldsDecodeAsFfmpegDecodesThem) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        StreamOptions o;
        o.weightedBipred = seed % 3;
        o.filtered = seed % 2 == 0;
        const int first = seed % 4 < 2 ? 0 : 1;
        o.pocType1 = seed >= 5;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", weighted_bipred_idc " + std::to_string(o.weightedBipred) +
                     (first ? ", bottom first" : ", top first") + (o.pocType1 ? ", POC type 1" : ""));
        const Scenario s = BuildFields(*tables, seed, o, first);
        const std::vector<Picture> peer = FfmpegOf(dir, s, "crafted_b_fields", kFieldMbHeight);
        ASSERT_EQ(peer.size(), 9u);
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}

// The vectors of frames only: a field pair's output frame gives one entry of no size, for the
// comparison to pass over.
h264test::Vectors FrameOnlyQuadrantVectors(const CH264Frame& f) {
    if (f.m_picStructure != H264_PIC_FRAME)
        return {{0, 0, 0, 0, 0, 0}};
    return h264test::FrameQuadrantVectors(f);
}

// A B frame whose colocated picture is a field pair (the nearer field's macroblock, its vectors
// doubled in temporal direct), and a P frame over field pairs: both lists' vectors of every
// quadrant equal libavcodec's export, B_Skip and B_Direct included, either field order and both
// direct modes.
TEST_F(H264BCrafted, FrameVectorsOverFieldPairsEqualLibavcodecsExport) {
    size_t frames = 0;
    bool modes[2] = {};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        StreamOptions o;
        o.weightedBipred = seed % 3;
        const int first = seed % 2;
        SCOPED_TRACE("seed " + std::to_string(seed) + (first ? ", bottom first" : ", top first"));
        const Scenario s = BuildFields(*tables, 300 + seed, o, first);
        const std::vector<h264test::Vectors> peer = h264test::PeerVectors(s.stream, s.sizes, true);
        ASSERT_EQ(peer.size(), 9u);
        h264test::VectorsCore core(1, FrameOnlyQuadrantVectors);
        ASSERT_EQ(h264test::DecodePackets(core, s.stream, s.sizes, 1), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), peer.size());
        std::vector<h264test::Vectors> ours, theirs;
        for (size_t i = 0; i < peer.size(); ++i) {
            if (core.pictures[i].size() == 1 && core.pictures[i][0].width == 0)
                continue;
            ours.push_back(core.pictures[i]);
            theirs.push_back(peer[i]);
        }
        ASSERT_EQ(ours.size(), 2u);  // the B frame and the P frame
        frames += ours.size();
        h264test::ExpectSameVectors(ours, theirs);
        // Which direct mode the B frame's slice drew, from its header: the direct macroblocks
        // of both modes must have met the export over the seeds.
        modes[s.bFrameSpatial] = true;
    }
    EXPECT_TRUE(modes[0] && modes[1]);
    EXPECT_EQ(frames, 16u);
}

// Explicit weights in field pictures: P fields with weighted_pred_flag 1 and B fields with
// weighted_bipred_idc 1, each slice's own random table of a weight and offset per reference field
// (so the two fields of one frame weigh apart), top and bottom field first, at every worker count.
TEST_F(H264BCrafted, FieldsWithExplicitWeightsDecodeAsFfmpegDecodesThem) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        StreamOptions o;
        o.weightedPred = true;
        o.weightedBipred = 1;
        o.filtered = seed % 3 == 0;
        const int first = seed % 2;
        o.pocType1 = seed >= 5;
        SCOPED_TRACE("seed " + std::to_string(seed) + (first ? ", bottom first" : ", top first") +
                     (o.filtered ? ", filtered" : "") + (o.pocType1 ? ", POC type 1" : ""));
        const Scenario s = BuildFields(*tables, 100 + seed, o, first);
        const std::vector<Picture> peer = FfmpegOf(dir, s, "crafted_weighted_fields", kFieldMbHeight);
        ASSERT_EQ(peer.size(), 9u);
        // The P weights must show: the first frame, whose second field is a P field over the
        // first, decodes otherwise without them.
        StreamOptions plain = o;
        plain.weightedPred = false;
        const std::vector<Picture> unweighted =
            FfmpegOf(dir, BuildFields(*tables, 100 + seed, plain, first), "plain_fields", kFieldMbHeight);
        ASSERT_EQ(unweighted.size(), 9u);
        EXPECT_NE(unweighted[0], peer[0]);
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}

// B fields whose colocated pictures are MBAFF frames mixing frame and field pairs: the field
// macroblock's colocated macroblock in a field pair, or the frame macroblock of a frame pair, its
// vector and reference carried to the field, under spatial and temporal direct prediction.
TEST_F(H264BCrafted, BFieldsOverMbaffFramesDecodeAsFfmpegDecodesThem) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        StreamOptions o;
        o.weightedBipred = seed % 3;
        o.filtered = seed > 3;
        const int first = seed % 2;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", weighted_bipred_idc " + std::to_string(o.weightedBipred) +
                     (first ? ", bottom first" : ", top first") + (o.filtered ? ", filtered" : ""));
        const Scenario s = BuildMbaffColocated(*tables, seed, o, first);
        const std::vector<Picture> peer = FfmpegOf(dir, s, "crafted_b_mbaff", kFieldMbHeight);
        ASSERT_EQ(peer.size(), 6u);
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}

TEST_F(H264BCrafted, DamagedSlicesEqualTheirIntendedSkips) {
    struct Case {
        const char* name;
        char damage;  // 's' sub_mb_type 13, 'c' cbp codeNum 48, 'r' ref_idx past the range, 'e' data ends in a run
        uint32_t at;  // the damaged macroblock of slice 0 (row 0 and 3 of row 1)
    };
    const Case cases[] = {{"sub_mb_type_13", 's', 5}, {"cbp_48", 'c', 6},     {"ref_idx_past_range", 'r', 4},
                          {"ref_idx_row0", 'r', 1},     {"cbp_48_row0", 'c', 2},  {"run_then_end", 'e', 3}};
    for (const Case& c : cases) {
        // Where the data ends decides what its stop bit and padding would parse as: several
        // shapes of the first macroblock move it.
        for (int variant = 0; variant < (c.damage == 'e' ? 6 : 2); ++variant) {
            const int spatial = variant & 1;
            SCOPED_TRACE(std::string(c.name) + (spatial ? ", spatial" : ", temporal") + ", variant " +
                         std::to_string(variant));
            MbList good(7);
            for (uint32_t i = 0; i < 7; ++i) {
                CraftMb& mb = good[i];
                mb.kind = 'B';
                h264test::BMacroblockSyntax& s = mb.b;
                s.mbType = 22;
                for (uint32_t q = 0; q < 4; ++q)
                    s.subMbType[q] = (3 * i + 4 * q + 1) % 13;
                if (i == 0)
                    s.subMbType[0] = 1 + uint32_t(variant >> 1);
                for (int l = 0; l < 2; ++l)
                    for (uint32_t t : s.subMbType)
                        if (h264test::BSubMbLists(t) & (1u << l)) {
                            s.refIdx[l].push_back((i + uint32_t(l)) % 3);
                            for (unsigned k = 0; k < h264test::BSubMbParts(t); ++k)
                                s.mvd[l].push_back({int32_t(i) - 3, 2 - int32_t(k)});
                        }
                mb.cbp = i % 2 ? 47 : 0;
                s.cbpCodeNum = h264test::InterCbpCodeNum(mb.cbp);
                s.cbpNonZero = mb.cbp != 0;
            }
            MbList bad = good;
            h264test::BMacroblockSyntax& d = bad[c.at].b;
            switch (c.damage) {
                case 's': d.subMbType[2] = 13; break;
                case 'c': d.cbpCodeNum = 48; d.cbpNonZero = false; bad[c.at].cbp = 0; break;
                case 'r':
                    d.refIdx[1].assign(d.refIdx[1].size(), 1);
                    d.refIdx[1].back() = 3;  // the picture's range is 2
                    break;
                default:
                    bad.resize(c.at + 3);
                    for (uint32_t i = c.at; i < c.at + 3; ++i)
                        bad[i] = CraftMb{};  // a run of three, then the data ends
                    break;
            }
            MbList intended = good;
            const uint32_t from = c.damage == 'e' ? c.at : c.at - c.at % kW;
            for (uint32_t i = from; i < intended.size(); ++i)
                intended[i] = CraftMb{};
            StreamOptions o;
            o.weightedBipred = 2;
            const Scenario damaged = Build(*tables, 31, o, &bad, spatial);
            const Scenario meant = Build(*tables, 31, o, &intended, spatial);
            const std::vector<Picture> peer = FfmpegOf(dir, meant, "intended");
            ASSERT_EQ(peer.size(), 7u);
            EXPECT_NE(FfmpegOf(dir, Build(*tables, 31, o, &good, spatial), "undamaged")[4], peer[4]);
            for (uint32_t workers : {1u, 2u, 3u}) {
                const std::vector<Picture> ours = h264test::DecodeAll(damaged.stream, damaged.sizes, workers).pictures;
                EXPECT_EQ(FirstDifference(ours, peer), "") << "workers " << workers;
            }
        }
    }
}

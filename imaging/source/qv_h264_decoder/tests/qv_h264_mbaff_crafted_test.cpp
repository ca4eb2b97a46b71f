// Crafted CAVLC MBAFF frames against ffmpeg's decode: pairs with a chosen
// mb_field_decoding_flag, I_PCM, Intra16x16, P, B 16x16 and B_Direct_16x16 macroblocks, P_Skip
// and B_Skip runs ending at a top (the pair's flag then comes before the bottom), at a bottom,
// and covering whole pairs (the flag inferred from the left pair, else the above one, else
// frame). The slice data is written by the loop of ITU-T H.264 clause 7.3.4 over the pairs, so
// the decoder's skip counter over pairs meets the runs as the standard lays them out; residual
// blocks take their nC from the pair neighbours of Table 6-4. Also streams mixing field pictures
// and MBAFF frames, each the colocated picture of the other in direct prediction. Every worker
// count decodes the same.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "h264_cavlc_encoder.h"
#include "h264_crafted_writer.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

// One pair: the kinds of its top and bottom ('S' skipped, 'I' I_PCM, 'A' Intra16x16, 'P' a P
// macroblock of one to four partitions, 'B' B_L0, B_L1 or B_Bi 16x16, 'D' B_Direct_16x16) and
// its flag, written only when one of the two is coded.
struct CraftPair {
    char top, bottom;
    bool field;
};
using PairList = std::vector<CraftPair>;

// A picture's slice header: its type (2 I, 0 P, 1 B), numbers, active reference counts
// (num_ref_idx_lX_active_minus1) and direct mode; a field picture's parity, -1 for an MBAFF frame.
struct PictureSpec {
    uint32_t sliceType = 0;
    uint32_t frameNum = 0;
    uint32_t poc = 0;
    bool reference = true;
    uint32_t ranges[2] = {0, 0};
    bool spatial = true;
    int parity = -1;
};

// What the macroblocks written so far drew, for a test to show that its streams reach each case.
struct Drawn {
    uint32_t intraModes[2][4] = {};  // Intra16x16 prediction modes, of frame and field macroblocks
    uint32_t intraAc[2] = {};        // Intra16x16 without and with AC
    uint32_t bTypes[2][4] = {};      // B_Direct_16x16 to B_Bi_16x16, of frame and field macroblocks
    uint32_t oppositeParity = 0;     // field macroblocks' references to the other parity
    uint32_t directSlices[2] = {};   // B slices of temporal and spatial direct prediction
};

class MbaffStreamWriter : h264test::CraftedSliceWriter {
public:
    MbaffStreamWriter(const h264test::CavlcCodeTables& t, uint32_t mbWidth, uint32_t pairRows, uint32_t seed,
                      uint32_t deblockIdc)
        : CraftedSliceWriter(t, mbWidth, 2 * pairRows, seed), m_w(mbWidth), m_pairs(mbWidth * pairRows),
          m_deblockIdc(deblockIdc) {
        m_sps.profile_idc = 77;
        m_sps.level_idc = 30;
        m_sps.pic_width_in_mbs_minus1 = mbWidth - 1;
        m_sps.pic_height_in_map_units_minus1 = pairRows - 1;
        m_sps.frame_mbs_only_flag = false;
        m_sps.mb_adaptive_frame_field_flag = true;
        m_sps.num_ref_frames = 3;
        m_sps.log2_max_frame_num_minus4 = 4;
        m_sps.pic_order_cnt_type = 0;
        m_sps.log2_max_pic_order_cnt_lsb_minus4 = 4;
        m_pps.entropy_coding_mode_flag = false;
        m_pps.pic_order_present_flag = true;
    }

    // Coded inter macroblocks carry residual of random patterns; B slices weigh as idc says; a
    // frame's bottom field counts delta after its top.
    void SetInterResidual(bool on) { m_interResidual = on; }
    // Coded P macroblocks are P_L0_16x16, P_L0_L0_16x8, P_L0_L0_8x16 or P_8x8 (vectors apart in
    // a colocated macroblock's halves), not P_L0_16x16 alone.
    void SetPPartitions(bool on) { m_pPartitions = on; }
    void SetWeightedBipred(uint32_t idc) { m_pps.weighted_bipred_idc = idc; }
    void SetBottomDelta(int32_t delta) { m_bottomDelta = delta; }
    const Drawn& drawn() const { return m_drawn; }

    // An IDR frame of I_PCM pairs of the given kinds (a flag per pair).
    std::vector<uint8_t> Idr(const std::vector<bool>& field) {
        PairList pairs(m_pairs);
        for (uint32_t p = 0; p < m_pairs; ++p)
            pairs[p] = {'I', 'I', field[p]};
        return Idr(pairs);
    }
    std::vector<uint8_t> Idr(const PairList& pairs) {
        PictureSpec s;
        s.sliceType = 2;
        return Frame(s, pairs);
    }

    // A P frame over the previous one: one slice of the pairs in order.
    std::vector<uint8_t> P(uint32_t frameNum, const PairList& pairs) {
        PictureSpec s;
        s.frameNum = frameNum;
        s.poc = 4 * frameNum;
        return Frame(s, pairs);
    }

    // An MBAFF frame of one slice of the pairs in order.
    std::vector<uint8_t> Frame(const PictureSpec& s, const PairList& pairs) {
        std::vector<char> kinds;
        std::vector<bool> flags;
        for (const CraftPair& p : pairs) {
            kinds.push_back(p.top);
            kinds.push_back(p.bottom);
            flags.push_back(p.field);
        }
        return Write(s, kinds, flags);
    }

    // A field picture of one slice of the macroblocks (kinds) in raster order.
    std::vector<uint8_t> Field(const PictureSpec& s, const std::string& kinds) {
        return Write(s, std::vector<char>(kinds.begin(), kinds.end()), {});
    }

private:
    std::vector<uint8_t> Write(const PictureSpec& s, const std::vector<char>& kinds, const std::vector<bool>& flags) {
        std::vector<uint8_t> out;
        if (!m_wroteSets)
            out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        m_wroteSets = true;
        h264test::SliceFields f;
        f.nal_unit_type = s.sliceType == 2 && s.frameNum == 0 ? 5 : 1;
        f.nal_ref_idc = s.reference ? 2 : 0;
        f.slice_type = s.sliceType + 5;
        f.field_pic_flag = s.parity >= 0;
        f.bottom_field_flag = s.parity == 1;
        f.frame_num = s.frameNum;
        f.pic_order_cnt_lsb = s.poc;
        f.delta_pic_order_cnt_bottom = m_bottomDelta;
        f.override = s.sliceType != 2;
        f.num_ref_idx_l0_active_minus1 = s.ranges[0];
        f.num_ref_idx_l1_active_minus1 = s.ranges[1];
        f.direct_spatial_mv_pred_flag = s.spatial;
        f.disable_deblocking_filter_idc = m_deblockIdc;
        f.slice_qp_delta = int64_t(m_gen() % 9) - 4;
        f.slice_data = false;
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed + 1000 * s.poc + uint32_t(s.parity + 1));
        if (s.sliceType == 1)
            ++m_drawn.directSlices[s.spatial];
        m_mbaff = s.parity < 0;
        m_pairField.assign(m_pairs, false);
        m_totals.StartSlice(0);
        const uint32_t typeBase = s.sliceType == 2 ? 0 : s.sliceType == 0 ? 5 : 23;
        // Clause 7.3.4: a run before each coded macroblock of a P or B slice; the pair's flag
        // before its top, or before its bottom when the run ended at the top; nothing for a pair
        // skipped whole, whose flag is inferred.
        uint32_t run = 0;
        for (uint32_t addr = 0; addr < kinds.size(); ++addr) {
            Totals& cur = m_totals[addr];
            cur = {};
            if (m_mbaff && addr % 2 == 0) {
                const uint32_t pair = addr / 2;
                const bool coded = kinds[addr] != 'S' || kinds[addr + 1] != 'S';
                m_pairField[pair] = coded ? flags[pair] : InferredField(pair);
            }
            const char kind = kinds[addr];
            if (kind == 'S') {
                ++run;
                continue;
            }
            if (s.sliceType != 2)
                w.UE(run);
            const bool prevMbSkipped = run > 0;
            run = 0;
            if (m_mbaff && (addr % 2 == 0 || prevMbSkipped))
                w.Flag(m_pairField[addr / 2]);
            const bool field = m_mbaff && m_pairField[addr / 2];
            if (kind == 'I') {
                w.UE(typeBase + 25);
                Pcm(w);
                std::memset(cur.luma, 16, sizeof(cur.luma));
                std::memset(cur.chroma, 16, sizeof(cur.chroma));
            } else if (kind == 'A') {
                Intra16x16(w, addr, cur, typeBase, field);
            } else if (kind == 'P') {
                h264test::PMacroblockSyntax m;
                m.mbType = m_pPartitions ? m_gen() % 4 : 0;
                // A field macroblock chooses among the fields of the reference frames.
                m.refIdxRange = field ? 2 * s.ranges[0] + 1 : s.ranges[0];
                static const unsigned kParts[4] = {1, 2, 2, 4};
                unsigned vectors = kParts[m.mbType];
                if (m.mbType == 3) {
                    vectors = 0;
                    for (uint32_t& t : m.subMbType) {
                        t = m_gen() % 4;
                        vectors += h264test::PSubMbVectors(t);
                    }
                }
                for (unsigned k = 0; k < kParts[m.mbType]; ++k)
                    m.refIdx.push_back(RefIdx(m.refIdxRange, field));
                for (unsigned k = 0; k < vectors; ++k)
                    m.mvd.push_back(Mvd());
                const uint32_t cbp = Pattern(m.cbpCodeNum, m.qpDelta);
                m.cbpNonZero = cbp != 0;
                WritePMacroblock(w, m);
                if (cbp)
                    Residual(w, addr, cur, cbp);
            } else {
                h264test::BMacroblockSyntax m;
                m.mbType = kind == 'D' ? 0 : 1 + m_gen() % 3;
                ++m_drawn.bTypes[field][m.mbType];
                for (int l = 0; l < 2; ++l) {
                    m.refIdxRange[l] = field ? 2 * s.ranges[l] + 1 : s.ranges[l];
                    if (m.mbType != 0 && (h264test::BPartitionLists(m.mbType)[0] & (1u << l))) {
                        m.refIdx[l] = {RefIdx(m.refIdxRange[l], field)};
                        m.mvd[l] = {Mvd()};
                    }
                }
                const uint32_t cbp = Pattern(m.cbpCodeNum, m.qpDelta);
                m.cbpNonZero = cbp != 0;
                WriteBMacroblock(w, m);
                if (cbp)
                    Residual(w, addr, cur, cbp);
            }
        }
        if (run)
            w.UE(run);
        return Finish(out, w);
    }

    // Intra16x16 with a luma and a chroma prediction mode its neighbours allow, chroma pattern 0
    // to 2, with or without AC.
    void Intra16x16(h264test::BitWriter& w, uint32_t addr, Totals& cur, uint32_t typeBase, bool field) {
        const bool a = Available(addr, 'A'), b = Available(addr, 'B');
        const bool all = a && b && Available(addr, 'D');
        std::vector<uint32_t> luma = {2}, chroma = {0};
        if (b)
            luma.push_back(0), chroma.push_back(2);
        if (a)
            luma.push_back(1), chroma.push_back(1);
        if (all)
            luma.push_back(3), chroma.push_back(3);
        const uint32_t mode = luma[m_gen() % luma.size()];
        const uint32_t chromaPattern = m_gen() % 3;
        const bool ac = m_gen() % 2 != 0;
        ++m_drawn.intraModes[field][mode];
        ++m_drawn.intraAc[ac];
        w.UE(typeBase + 1 + mode + 4 * chromaPattern + (ac ? 12 : 0));
        w.UE(chroma[m_gen() % chroma.size()]);
        w.SE(int32_t(m_gen() % 5) - 2);
        Block(w, 16, LumaNc(addr, 0));
        Residual(w, addr, cur, (ac ? 15u : 0u) | chromaPattern << 4, 15);
    }

    uint32_t RefIdx(uint32_t range, bool field) {
        const uint32_t r = m_gen() % (range + 1);
        m_drawn.oppositeParity += field && r % 2;
        return r;
    }
    std::pair<int32_t, int32_t> Mvd() { return {int32_t(m_gen() % 33) - 16, int32_t(m_gen() % 33) - 16}; }
    // No residual unless asked for; otherwise a random pattern and QP step.
    uint32_t Pattern(uint32_t& codeNum, int32_t& qpDelta) {
        static const uint32_t kPatterns[] = {0, 0, 15, 47, 16, 1, 32, 6};
        const uint32_t cbp = m_interResidual ? kPatterns[m_gen() % std::size(kPatterns)] : 0;
        codeNum = h264test::InterCbpCodeNum(cbp);
        qpDelta = int32_t(m_gen() % 5) - 2;
        return cbp;
    }

    // Clause 7.4.4: a pair skipped whole takes the flag of the left pair, else of the above
    // pair, else frame.
    bool InferredField(uint32_t pair) const {
        if (pair % m_w)
            return m_pairField[pair - 1];
        return pair >= m_w && m_pairField[pair - m_w];
    }

    // Whether the neighbour A (left), B (above) or D (above left) of the macroblock exists in
    // the picture (a single slice): by pairs under Table 6-4 in an MBAFF frame.
    bool Available(uint32_t addr, char n) const {
        if (!m_mbaff) {
            const bool left = addr % m_w != 0, above = addr >= m_w;
            return n == 'A' ? left : n == 'B' ? above : left && above;
        }
        const uint32_t pair = addr / 2;
        const bool left = pair % m_w != 0, above = pair >= m_w;
        const bool frameBottom = addr % 2 && !m_pairField[pair];
        if (n == 'A')
            return left;
        if (n == 'B')
            return frameBottom || above;
        return frameBottom ? left : left && above;
    }

    // Table 6-4 at (-1, yN) of the macroblock at addr of an MBAFF frame: the macroblock of the
    // left pair and the row yM in it.
    std::optional<std::pair<uint32_t, int32_t>> Left(uint32_t addr, int32_t yN, int32_t maxH) const {
        const uint32_t pair = addr / 2;
        if (pair % m_w == 0)
            return std::nullopt;
        const bool bottom = addr % 2 != 0, cur = m_pairField[pair], left = m_pairField[pair - 1];
        bool nBottom = bottom;
        int32_t yM = yN;
        if (!cur && left) {
            nBottom = yN % 2 != 0;
            yM = (yN + (bottom ? maxH : 0)) >> 1;
        } else if (cur && !left) {
            const int32_t y2 = 2 * yN + (bottom ? 1 : 0);
            nBottom = y2 >= maxH;
            yM = nBottom ? y2 - maxH : y2;
        }
        return std::pair{2 * (pair - 1) + (nBottom ? 1u : 0u), yM};
    }
    // Table 6-4 at (0, -1): a frame bottom's own top; otherwise the above pair's bottom, or its
    // top for a field top over a field pair.
    std::optional<uint32_t> Above(uint32_t addr) const {
        const uint32_t pair = addr / 2;
        const bool bottom = addr % 2 != 0, cur = m_pairField[pair];
        if (!cur && bottom)
            return addr - 1;
        if (pair < m_w)
            return std::nullopt;
        const uint32_t above = pair - m_w;
        return 2 * above + (cur && !bottom && m_pairField[above] ? 0u : 1u);
    }
    static int Nc(const uint8_t* a, const uint8_t* b) {
        if (a && b)
            return (*a + *b + 1) >> 1;
        return a ? *a : b ? *b : 0;
    }
    // Clause 9.2.1 over the pair neighbours of an MBAFF frame.
    int LumaNc(uint32_t addr, uint32_t raster) override {
        if (!m_mbaff)
            return m_totals.LumaNc(addr, raster);
        const uint32_t x = raster % 4, y = raster / 4;
        const Totals& cur = m_totals[addr];
        const auto left = Left(addr, int32_t(4 * y), 16);
        const auto above = Above(addr);
        const uint8_t* a = x      ? &cur.luma[raster - 1]
                           : left ? &m_totals[left->first].luma[4 * (left->second / 4) + 3]
                                  : nullptr;
        const uint8_t* b = y ? &cur.luma[raster - 4] : above ? &m_totals[*above].luma[12 + x] : nullptr;
        return Nc(a, b);
    }
    int ChromaNc(uint32_t addr, int c, uint32_t blk) override {
        if (!m_mbaff)
            return m_totals.ChromaNc(addr, c, blk);
        const uint32_t x = blk % 2, y = blk / 2;
        const Totals& cur = m_totals[addr];
        const auto left = Left(addr, int32_t(4 * y), 8);
        const auto above = Above(addr);
        const uint8_t* a = x ? &cur.chroma[c][blk - 1]
                             : left ? &m_totals[left->first].chroma[c][2 * (left->second / 4) + 1] : nullptr;
        const uint8_t* b = y ? &cur.chroma[c][blk - 2] : above ? &m_totals[*above].chroma[c][2 + x] : nullptr;
        return Nc(a, b);
    }

    uint32_t m_w;
    uint32_t m_pairs;
    uint32_t m_deblockIdc;
    bool m_interResidual = false;
    bool m_pPartitions = false;
    int32_t m_bottomDelta = 0;
    bool m_wroteSets = false;
    bool m_mbaff = true;              // the picture being written is an MBAFF frame
    std::vector<bool> m_pairField;    // its pairs' flags, inferred ones included
    Drawn m_drawn;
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

// B frames' pairs that meet every B_Skip run ending, each under both direct modes (seeds 0 and
// 1): at a top (pair 2 of the first, pair 1 of the second), at a bottom (the bottom of pair 4
// alone in the first, from the bottom of pair 3 over pair 4 in the second), at the slice's end
// (the first), covering whole pairs with the flag inferred from the left (pair 1 of the first,
// pairs 2 and 4 of the second), from the above field pair (pair 3 of the first) and as frame
// (pair 0 of the second).
const PairList kFixedB[2] = {
    {{'B', 'D', true}, {'S', 'S', false}, {'S', 'A', false}, {'S', 'S', false}, {'I', 'S', true}, {'D', 'S', false}},
    {{'S', 'S', true}, {'S', 'B', true}, {'S', 'S', false}, {'A', 'S', false}, {'S', 'S', true}, {'B', 'B', true}},
};

// Random pairs of the kinds a slice type allows ("SPIA" for P, "SBDIA" for B): each macroblock
// skipped half the time, else of one of the coded kinds after the leading 'S'.
PairList RandomKinds(std::mt19937& gen, const std::string& kinds) {
    PairList pairs(kW * kPairRows);
    auto kind = [&] { return gen() % 2 ? 'S' : kinds[1 + gen() % (kinds.size() - 1)]; };
    for (CraftPair& p : pairs) {
        p.top = kind();
        p.bottom = kind();
        p.field = gen() % 2 != 0;
    }
    return pairs;
}

// Random pairs of I_PCM and Intra16x16 macroblocks, for an IDR frame.
PairList IntraPairs(std::mt19937& gen) {
    PairList pairs = RandomKinds(gen, "SIA");
    for (CraftPair& p : pairs) {
        p.top = p.top == 'S' ? 'A' : p.top;
        p.bottom = p.bottom == 'S' ? 'I' : p.bottom;
    }
    return pairs;
}

PictureSpec Spec(uint32_t sliceType, uint32_t frameNum, uint32_t poc, uint32_t range0, uint32_t range1, bool spatial) {
    PictureSpec s;
    s.sliceType = sliceType;
    s.frameNum = frameNum;
    s.poc = poc;
    s.reference = sliceType != 1;
    s.ranges[0] = range0;
    s.ranges[1] = range1;
    s.spatial = spatial;
    return s;
}

void Add(Scenario& s, const std::vector<uint8_t>& part) {
    s.stream.insert(s.stream.end(), part.begin(), part.end());
    s.sizes.push_back(part.size());
}

// MBAFF frames in decoding order IDR (POC 0) of I_PCM and Intra16x16 pairs, P (12), B (4), B (8),
// P (24), B (16), B (20), the B frames non-reference; coded inter macroblocks with residual, P
// macroblocks of every partition. The
// direct mode alternates from frame to frame, starting with the seed's parity.
Scenario BuildB(const h264test::CavlcCodeTables& t, uint32_t seed, uint32_t deblockIdc, Drawn& drawn) {
    MbaffStreamWriter w(t, kW, kPairRows, seed, deblockIdc);
    w.SetInterResidual(true);
    w.SetPPartitions(true);
    w.SetWeightedBipred(seed % 3 == 2 ? 2 : 0);
    w.SetBottomDelta(int32_t(seed % 3) - 1);
    std::mt19937 gen(seed + 77);
    bool spatial = seed % 2 != 0;
    auto b = [&](uint32_t frameNum, uint32_t poc, uint32_t r0, uint32_t r1, const PairList* fixed) {
        spatial = !spatial;
        return w.Frame(Spec(1, frameNum, poc, r0, r1, spatial), fixed ? *fixed : RandomKinds(gen, "SBDIA"));
    };
    Scenario s;
    Add(s, w.Idr(IntraPairs(gen)));
    Add(s, w.Frame(Spec(0, 1, 12, 0, 0, false), RandomKinds(gen, "SPIA")));
    const bool fixed = seed < 2;
    Add(s, b(2, 4, 0, 1, fixed ? &kFixedB[0] : nullptr));
    Add(s, b(2, 8, 0, 1, fixed ? &kFixedB[1] : nullptr));
    Add(s, w.Frame(Spec(0, 2, 24, 1, 0, false), RandomKinds(gen, "SPIA")));
    Add(s, b(3, 16, 1, 2, nullptr));
    Add(s, b(3, 20, 1, 1, nullptr));
    const Drawn& d = w.drawn();
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 4; ++k)
            drawn.intraModes[f][k] += d.intraModes[f][k], drawn.bTypes[f][k] += d.bTypes[f][k];
    for (int k = 0; k < 2; ++k)
        drawn.intraAc[k] += d.intraAc[k], drawn.directSlices[k] += d.directSlices[k];
    drawn.oppositeParity += d.oppositeParity;
    return s;
}

// Random macroblocks of a field picture, in raster order, of the kinds a slice type allows.
std::string RandomFieldKinds(std::mt19937& gen, const std::string& kinds) {
    std::string mbs(kW * kPairRows, 'S');
    for (char& k : mbs)
        k = gen() % 3 == 0 ? 'S' : kinds[1 + gen() % (kinds.size() - 1)];
    return mbs;
}

// Field pictures and MBAFF frames in decoding order: an IDR MBAFF frame (POC 0); a P field pair
// (12, 13; first field of parity first, over the frame's fields, the second also over the
// first); two MBAFF B frames (4, 8) whose list1[0] is that complementary field pair, one of
// temporal and one of spatial direct prediction; an MBAFF P frame (24) over the pair and the
// IDR frame; a B field pair (16, 17) whose colocated picture is that MBAFF frame, skipped pairs
// and P partitions in it; and an MBAFF B frame (20) over it.
Scenario BuildMixed(const h264test::CavlcCodeTables& t, uint32_t seed, int first, Drawn& drawn) {
    MbaffStreamWriter w(t, kW, kPairRows, seed, seed % 2 ? 0 : 1);
    w.SetInterResidual(true);
    w.SetPPartitions(true);
    w.SetWeightedBipred(seed % 3 == 1 ? 2 : 0);
    w.SetBottomDelta(int32_t(seed % 2));
    std::mt19937 gen(seed + 501);
    const bool spatial = seed % 4 >= 2;
    Scenario s;
    Add(s, w.Idr(IntraPairs(gen)));
    auto fieldPair = [&](uint32_t sliceType, uint32_t frameNum, uint32_t poc, uint32_t r0, uint32_t r0Second,
                         uint32_t r1) {
        for (int k = 0; k < 2; ++k) {
            PictureSpec f = Spec(sliceType, frameNum, poc + uint32_t(k), k ? r0Second : r0, r1, (seed + k) % 2 != 0);
            f.parity = k ? 1 - first : first;
            Add(s, w.Field(f, RandomFieldKinds(gen, sliceType == 0 ? "SPIA" : "SBDIA")));
        }
    };
    fieldPair(0, 1, 12, 1, 2, 0);
    Add(s, w.Frame(Spec(1, 2, 4, 1, 1, spatial), RandomKinds(gen, "SBDIA")));
    Add(s, w.Frame(Spec(1, 2, 8, 1, 1, !spatial), RandomKinds(gen, "SBDIA")));
    Add(s, w.Frame(Spec(0, 2, 24, 1, 0, false), RandomKinds(gen, "SPIA")));
    fieldPair(1, 3, 16, 3, 3, 3);
    Add(s, w.Frame(Spec(1, 3, 20, 1, 1, spatial), RandomKinds(gen, "SBDIA")));
    drawn.directSlices[0] += w.drawn().directSlices[0];
    drawn.directSlices[1] += w.drawn().directSlices[1];
    return s;
}

}  // namespace

class H264MbaffCrafted : public h264test::CraftedPicturesTest {
protected:
    // Our decode at 1, 2, 3 and 8 workers: no error, ffmpeg's pictures.
    void ExpectFfmpegsPictures(const Scenario& s, const char* name, size_t pictures) {
        const std::vector<Picture> peer =
            h264test::FfmpegYuv420Of(dir, name, s.stream, int(16 * kW), int(32 * kPairRows));
        ASSERT_EQ(peer.size(), pictures);
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK) << "workers " << workers;
            EXPECT_EQ(h264test::FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
};

TEST_F(H264MbaffCrafted, PairsAndSkipRunsDecodeAsFfmpegDecodesThem) {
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

// B pairs of frame and field macroblocks: B_L0, B_L1 and B_Bi 16x16 (a field macroblock's
// references naming either parity), B_Direct_16x16 and B_Skip under spatial and temporal direct
// prediction over colocated frames of both pair kinds, skip runs of every ending, and Intra16x16
// pairs of every prediction mode their neighbours allow, with and without AC, in I, P and B
// frames; default and implicit weights, filtered and not.
TEST_F(H264MbaffCrafted, BAndIntra16x16PairsDecodeAsFfmpegDecodesThem) {
    Drawn drawn;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        const uint32_t deblockIdc = seed % 4 < 2 ? 1 : 0;
        SCOPED_TRACE("seed " + std::to_string(seed) + " deblocking idc " + std::to_string(deblockIdc));
        ExpectFfmpegsPictures(BuildB(*tables, seed, deblockIdc, drawn), "mbaff_crafted_b", 7);
        if (HasFailure())
            return;
    }
    // The streams reach every case named above.
    for (int field = 0; field < 2; ++field) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(drawn.intraModes[field][k], 0u) << "Intra16x16 mode " << k << (field ? " field" : " frame");
            EXPECT_GT(drawn.bTypes[field][k], 0u) << "B mb_type " << k << (field ? " field" : " frame");
        }
    }
    EXPECT_GT(drawn.intraAc[0] * drawn.intraAc[1], 0u);
    EXPECT_GT(drawn.directSlices[0] * drawn.directSlices[1], 0u);
    EXPECT_GT(drawn.oppositeParity, 0u);
}

// Mixed streams: MBAFF B frames whose colocated picture is a complementary field pair (the field
// a frame or field macroblock takes its colocated data from) and B field pictures whose
// colocated picture is an MBAFF frame of frame, field and skipped pairs, top and bottom field
// first, under both direct modes, default and implicit weights, filtered and not.
TEST_F(H264MbaffCrafted, MbaffFramesAndFieldPairsMixedDecodeAsFfmpegDecodesThem) {
    Drawn drawn;
    for (uint32_t seed = 0; seed < 8; ++seed) {
        const int first = seed % 4 < 2 ? 0 : 1;
        SCOPED_TRACE("seed " + std::to_string(seed) + (first ? ", bottom field first" : ", top field first"));
        ExpectFfmpegsPictures(BuildMixed(*tables, seed, first, drawn), "mbaff_mixed", 7);
        if (HasFailure())
            return;
    }
    EXPECT_GT(drawn.directSlices[0] * drawn.directSlices[1], 0u);
}

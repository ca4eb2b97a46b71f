// Crafted CAVLC P pictures: macroblocks of every P type written from the standard's syntax over
// I_PCM references, decoded by the core against ffmpeg's decode. Damaged slices (a pattern
// codeNum of 48, sub_mb_type 4, a ref_idx past the active count, data that stops early) must
// equal ffmpeg's decode of the intended stream: the same slice written as P_Skip from the
// start of the failed row, or from the end of the data. Vectors reaching 2000 rows decode the
// same at every worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "h264_cavlc_encoder.h"
#include "h264_crafted_writer.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

std::vector<Picture> Pictures(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                              uint32_t workers) {
    return h264test::DecodeAll(stream, packets, workers).pictures;
}

// One macroblock of a P slice: 'S' P_Skip, 'P' coded inter, 'I' I_PCM (mb_type 30).
struct CraftMb {
    char kind = 'S';
    h264test::PMacroblockSyntax syntax;
    uint32_t cbp = 0;  // the pattern of the residual written after the syntax
};
using MbList = std::vector<CraftMb>;

class PStreamWriter : h264test::CraftedSliceWriter {
public:
    PStreamWriter(const h264test::CavlcCodeTables& t, uint32_t mbWidth, uint32_t mbHeight, uint32_t seed)
        : CraftedSliceWriter(t, mbWidth, mbHeight, seed), m_mbWidth(mbWidth), m_mbHeight(mbHeight) {
        m_sps.profile_idc = 77;
        m_sps.level_idc = 30;
        m_sps.pic_width_in_mbs_minus1 = mbWidth - 1;
        m_sps.pic_height_in_map_units_minus1 = mbHeight - 1;
        m_sps.num_ref_frames = 4;
        m_sps.log2_max_frame_num_minus4 = 4;
        m_sps.pic_order_cnt_type = 2;
        m_pps.entropy_coding_mode_flag = false;
    }

    h264test::SpsFields& Sps() { return m_sps; }

    // Field pictures from here on: the SPS allows them (the picture's height in macroblocks must
    // be even), and each picture written is the field of parity field (0 top, 1 bottom), or a
    // frame with -1.
    void AllowFields() {
        m_sps.frame_mbs_only_flag = false;
        m_sps.pic_height_in_map_units_minus1 = m_mbHeight / 2 - 1;
    }
    void SetField(int field) { m_field = field; }
    void SetDeblocking(uint32_t idc) { m_deblockIdc = idc; }
    // Changes the header of the next picture's slices (marking, list modification, counts).
    void EditNext(std::function<void(h264test::SliceFields&)> edit) { m_edit = std::move(edit); }

    // An IDR picture of I_PCM macroblocks of random samples.
    std::vector<uint8_t> Idr(uint32_t idrPicId) {
        std::vector<uint8_t> out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        h264test::SliceFields f;
        f.idr_pic_id = idrPicId;
        f.disable_deblocking_filter_idc = m_deblockIdc;
        f.slice_data = false;
        SetParity(f);
        if (m_edit)
            m_edit(f);
        m_edit = nullptr;
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed + 7 * idrPicId);
        for (uint32_t i = 0; i < m_mbWidth * MbRows(); ++i) {
            w.UE(25);
            Pcm(w);
        }
        return Finish(out, w);
    }

    // A P picture (a reference) of slices, each from its first macroblock; the last written
    // macroblock of a slice may be followed by nothing (its data then stops there).
    std::vector<uint8_t> P(uint32_t frameNum, uint32_t refRange, const std::vector<std::pair<uint32_t, MbList>>& slices) {
        std::vector<uint8_t> out;
        for (const auto& [first, mbs] : slices) {
            h264test::SliceFields f;
            f.nal_unit_type = 1;
            f.slice_type = 5;
            f.first_mb_in_slice = first;
            f.frame_num = frameNum;
            f.override = true;
            f.num_ref_idx_l0_active_minus1 = refRange;
            f.disable_deblocking_filter_idc = m_deblockIdc;
            f.slice_data = false;
            SetParity(f);
            if (m_edit)
                m_edit(f);
            h264test::BitWriter w = Header(f);
            // Each slice draws its samples and levels afresh, so a change in one slice leaves the
            // others' alone.
            m_rng.seed(m_seed + 1000 * frameNum + first + (m_field == 1 ? 500 : 0));
            m_totals.StartSlice(first);
            m_qp = 26;
            uint32_t run = 0;
            m_mbEnds.assign(mbs.size(), 0);
            // A skipped macroblock is settled by the run written after it.
            auto settleRun = [&](size_t end) {
                for (size_t k = end - run; k < end; ++k)
                    m_mbEnds[k] = w.BitCount();
            };
            for (size_t i = 0; i < mbs.size(); ++i) {
                const uint32_t addr = first + uint32_t(i);
                Totals& cur = m_totals[addr];
                cur = {};
                if (mbs[i].kind == 'S') {
                    ++run;
                    continue;
                }
                w.UE(run);
                settleRun(i);
                run = 0;
                if (mbs[i].kind == 'I') {
                    w.UE(30);
                    Pcm(w);
                    m_mbEnds[i] = w.BitCount();
                    std::memset(cur.luma, 16, sizeof(cur.luma));
                    std::memset(cur.chroma, 16, sizeof(cur.chroma));
                    continue;
                }
                h264test::PMacroblockSyntax s = mbs[i].syntax;
                s.refIdxRange = refRange;
                WritePMacroblock(w, s);
                if (s.cbpCodeNum < 48 && mbs[i].cbp)
                    Residual(w, addr, cur, mbs[i].cbp);
                m_qp += s.cbpNonZero ? s.qpDelta : 0;
                m_mbEnds[i] = w.BitCount();
            }
            if (run) {
                w.UE(run);
                settleRun(mbs.size());
            }
            out = Finish(out, w);
        }
        m_edit = nullptr;
        return out;
    }

    // Per macroblock of the last slice written, the bits of its slice data (after the NAL
    // header byte, without emulation prevention) up to where it is settled.
    const std::vector<size_t>& MbEnds() const { return m_mbEnds; }

    // Random macroblocks of every kind for a slice of count macroblocks.
    MbList RandomMbs(uint32_t count, uint32_t refRange) {
        MbList mbs(count);
        for (CraftMb& mb : mbs) {
            const uint32_t r = m_gen() % 20;
            if (r < 4)
                continue;  // P_Skip
            if (r == 4) {
                mb.kind = 'I';
                continue;
            }
            mb.kind = 'P';
            h264test::PMacroblockSyntax& s = mb.syntax;
            s.mbType = m_gen() % 5;
            static const unsigned kParts[5] = {1, 2, 2, 4, 0};
            unsigned vectors = s.mbType < 3 ? kParts[s.mbType] : 0;
            if (s.mbType >= 3)
                for (uint32_t& t : s.subMbType) {
                    t = m_gen() % 4;
                    vectors += h264test::PSubMbVectors(t);
                }
            for (unsigned k = 0; k < kParts[s.mbType]; ++k)
                s.refIdx.push_back(m_gen() % (refRange + 1));
            for (unsigned k = 0; k < vectors; ++k)
                s.mvd.push_back({int32_t(m_gen() % 81) - 40, int32_t(m_gen() % 81) - 40});
            static const uint32_t kPatterns[] = {0, 0, 0, 15, 47, 16, 1, 32, 5, 10};
            mb.cbp = kPatterns[m_gen() % std::size(kPatterns)];
            s.cbpCodeNum = h264test::InterCbpCodeNum(mb.cbp);
            s.cbpNonZero = mb.cbp != 0;
            s.qpDelta = int32_t(m_gen() % 5) - 2;
        }
        return mbs;
    }

private:
    uint32_t MbRows() const { return m_field >= 0 ? m_mbHeight / 2 : m_mbHeight; }
    void SetParity(h264test::SliceFields& f) const {
        f.field_pic_flag = m_field >= 0;
        f.bottom_field_flag = m_field == 1;
    }

    uint32_t m_mbWidth, m_mbHeight;
    int32_t m_qp = 26;
    int m_field = -1;
    uint32_t m_deblockIdc = 1;
    std::function<void(h264test::SliceFields&)> m_edit;
    std::vector<size_t> m_mbEnds;
};

std::vector<Picture> FfmpegOf(const qvts::TempDir& dir, const std::vector<uint8_t>& stream, const char* name,
                              uint32_t width, uint32_t height) {
    return h264test::FfmpegYuv420Of(dir, name, stream, int(width), int(height));
}

using h264test::FirstDifference;

std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& parts, std::vector<size_t>* sizes) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
        sizes->push_back(p.size());
    }
    return out;
}

constexpr uint32_t kW = 4, kH = 3;

// An IDR, four P pictures (reference ranges 0 to 3, so te() and ue() indices) of two slices,
// the second starting inside row 1, then another IDR. The fourth picture's slice 0 is given.
struct Scenario {
    std::vector<uint8_t> stream;
    std::vector<size_t> sizes;
};
Scenario Build(const h264test::CavlcCodeTables& t, uint32_t seed, const MbList* fourthSlice0 = nullptr) {
    PStreamWriter w(t, kW, kH, seed);
    std::vector<std::vector<uint8_t>> parts = {w.Idr(0)};
    constexpr uint32_t split = 7;
    for (uint32_t n = 1; n <= 4; ++n) {
        const uint32_t range = n - 1;
        MbList a = w.RandomMbs(split, range);
        const MbList b = w.RandomMbs(kW * kH - split, range);
        if (n == 4 && fourthSlice0)
            a = *fourthSlice0;
        parts.push_back(w.P(n, range, {{0, a}, {split, b}}));
    }
    parts.push_back(w.Idr(1));
    Scenario s;
    s.stream = Join(parts, &s.sizes);
    return s;
}

}  // namespace

// ffmpeg and libavcodec's code tables, or the case is skipped; a folder for the streams.
class H264InterCrafted : public h264test::CraftedPicturesTest {};

TEST_F(H264InterCrafted, EveryPMacroblockKindDecodesAsFfmpegDecodesIt) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Scenario s = Build(*tables, seed);
        const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "crafted_p", 16 * kW, 16 * kH);
        ASSERT_EQ(peer.size(), 6u);
        for (uint32_t workers : {1u, 3u}) {
            const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
        }
    }
}

TEST_F(H264InterCrafted, DamagedSlicesEqualTheirIntendedSkips) {
    struct Case {
        const char* name;
        char damage;   // 'c' cbp codeNum 48, 's' sub_mb_type 4, 'r' ref_idx past the range, 'e' data ends
        uint32_t at;   // the damaged macroblock of slice 0 (7 macroblocks: row 0 and 3 of row 1)
    };
    const Case cases[] = {{"cbp_48", 'c', 5}, {"sub_mb_type_4", 's', 6}, {"ref_idx_past_range", 'r', 4},
                          {"ref_idx_past_range_row0", 'r', 2}, {"data_ends", 'e', 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MbList good(7);
        for (uint32_t i = 0; i < 7; ++i) {
            CraftMb& mb = good[i];
            mb.kind = 'P';
            mb.syntax.mbType = 3;
            for (uint32_t& t : mb.syntax.subMbType)
                t = (i + 1) % 4;
            mb.syntax.refIdx = {i % 3, 0, 2, 1};
            unsigned vectors = 0;
            for (uint32_t t : mb.syntax.subMbType)
                vectors += h264test::PSubMbVectors(t);
            mb.syntax.mvd.assign(vectors, {int32_t(i) - 3, 3 - int32_t(i)});
            mb.cbp = i % 2 ? 47 : 0;
            mb.syntax.cbpCodeNum = h264test::InterCbpCodeNum(mb.cbp);
            mb.syntax.cbpNonZero = mb.cbp != 0;
        }
        MbList bad = good;
        switch (c.damage) {
            case 'c': bad[c.at].syntax.cbpCodeNum = 48; bad[c.at].syntax.cbpNonZero = false; bad[c.at].cbp = 0; break;
            case 's': bad[c.at].syntax.subMbType[1] = 4; break;
            case 'r': bad[c.at].syntax.refIdx[2] = 3; break;  // the fourth picture's range is 2: te() would not do
            default: bad.resize(c.at + 1); break;
        }
        // What the decoder must make of it: P_Skip from the failed row's start, or after the
        // last macroblock the data holds.
        MbList intended = good;
        const uint32_t from = c.damage == 'e' ? c.at + 1 : c.at - c.at % kW;
        for (uint32_t i = from; i < intended.size(); ++i)
            intended[i] = CraftMb{};
        // The fourth picture has range 3 in Build; both streams use range 2 for it.
        auto build = [&](const MbList& slice0) {
            PStreamWriter w(*tables, kW, kH, 21);
            std::vector<std::vector<uint8_t>> parts = {w.Idr(0)};
            for (uint32_t n = 1; n <= 3; ++n) {
                const uint32_t range = std::min(n - 1, 2u);
                parts.push_back(w.P(n, range, {{0, w.RandomMbs(7, range)}, {7, w.RandomMbs(5, range)}}));
            }
            parts.push_back(w.P(4, 2, {{0, slice0}, {7, w.RandomMbs(5, 2)}}));
            parts.push_back(w.P(5, 2, {{0, w.RandomMbs(7, 2)}, {7, w.RandomMbs(5, 2)}}));
            parts.push_back(w.Idr(1));
            Scenario s;
            s.stream = Join(parts, &s.sizes);
            return s;
        };
        const Scenario damaged = build(bad);
        const Scenario meant = build(intended);
        const std::vector<Picture> peer = FfmpegOf(dir, meant.stream, "intended", 16 * kW, 16 * kH);
        ASSERT_EQ(peer.size(), 7u);
        // The skips must matter: the undamaged slice decodes otherwise.
        EXPECT_NE(FfmpegOf(dir, build(good).stream, "undamaged", 16 * kW, 16 * kH)[4], peer[4]);
        for (uint32_t workers : {1u, 2u, 3u}) {
            const std::vector<Picture> ours = Pictures(damaged.stream, damaged.sizes, workers);
            EXPECT_EQ(FirstDifference(ours, peer), "") << "workers " << workers;
        }
    }
}

namespace {

// A P picture of P_16x16 macroblocks with reference index 0 whose vectors are the given ones:
// the differences come from the 16x16 prediction of clause 8.4.1.3 for a slice where every
// neighbour is such a macroblock.
MbList VectorsAsGiven(const std::vector<std::pair<int32_t, int32_t>>& mv, uint32_t width) {
    MbList mbs(mv.size());
    auto median = [](int32_t a, int32_t b, int32_t c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); };
    for (size_t i = 0; i < mv.size(); ++i) {
        const uint32_t x = uint32_t(i) % width, y = uint32_t(i) / width;
        std::pair<int32_t, int32_t> pred{0, 0};
        if (y == 0) {
            if (x > 0)
                pred = mv[i - 1];  // only A: its vector
        } else {
            const std::pair<int32_t, int32_t> zero{0, 0};
            const auto a = x > 0 ? mv[i - 1] : zero;
            const auto b = mv[i - width];
            const auto c = x + 1 < width ? mv[i - width + 1] : x > 0 ? mv[i - width - 1] : zero;
            pred = {median(a.first, b.first, c.first), median(a.second, b.second, c.second)};
        }
        CraftMb& mb = mbs[i];
        mb.kind = 'P';
        mb.syntax.mvd = {{mv[i].first - pred.first, mv[i].second - pred.second}};
    }
    return mbs;
}

Scenario LongVectors(const h264test::CavlcCodeTables& t, uint32_t height, uint32_t level, uint32_t seed) {
    PStreamWriter w(t, kW, height, seed);
    w.Sps().level_idc = level;
    std::vector<std::vector<uint8_t>> parts = {w.Idr(0)};
    std::mt19937 rng(seed);
    for (uint32_t n = 1; n <= 3; ++n) {
        std::vector<std::pair<int32_t, int32_t>> mv(size_t(kW) * height);
        for (auto& v : mv) {
            // 2000 rows up or down, or a near vector; any fraction.
            const int32_t far = int32_t(rng() % 3);
            v.first = int32_t(rng() % 401) - 200;
            v.second = far == 0 ? 8000 - int32_t(rng() % 16) : far == 1 ? -8000 + int32_t(rng() % 16) : int32_t(rng() % 65) - 32;
        }
        parts.push_back(w.P(n, 0, {{0, VectorsAsGiven(mv, kW)}}));
    }
    Scenario s;
    s.stream = Join(parts, &s.sizes);
    return s;
}

}  // namespace

// Vectors of 2000 rows, from a stream whose level_idc allows 64: a picture of 528 rows, where
// the scheduler's reach covers every row, decodes as ffmpeg decodes it; a taller one decodes the
// same at every worker count (rows past the reach read the last guaranteed row).
TEST_F(H264InterCrafted, VectorsFarBeyondTheLevelDecodeDeterministically) {
    const Scenario exact = LongVectors(*tables, 33, 10, 3);
    const std::vector<Picture> peer = FfmpegOf(dir, exact.stream, "long_vectors", 16 * kW, 16 * 33);
    ASSERT_EQ(peer.size(), 4u);
    for (uint32_t workers : {1u, 2u, 8u})
        EXPECT_EQ(FirstDifference(Pictures(exact.stream, exact.sizes, workers), peer), "") << "workers " << workers;
    const Scenario tall = LongVectors(*tables, 48, 10, 4);
    const std::vector<Picture> one = Pictures(tall.stream, tall.sizes, 1);
    ASSERT_EQ(one.size(), 4u);
    for (uint32_t workers : {2u, 8u})
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(FirstDifference(Pictures(tall.stream, tall.sizes, workers), one), "") << "workers " << workers;
}

namespace {

// A stream of field pairs (first field of parity first, 0 top) over 4x6 macroblocks: an IDR
// field of I_PCM, its second field a P field over it, then P field pairs whose reference ranges
// grow to four fields of both parities; with frames, every third picture is a P frame instead.
Scenario FieldPairs(const h264test::CavlcCodeTables& t, uint32_t seed, int first, bool frames, uint32_t deblocking,
                    uint32_t lone = 0) {
    constexpr uint32_t fieldRows = kH;
    PStreamWriter w(t, kW, 2 * fieldRows, seed);
    w.AllowFields();
    w.SetDeblocking(deblocking);
    std::vector<std::vector<uint8_t>> parts;
    w.SetField(first);
    parts.push_back(w.Idr(0));
    w.SetField(1 - first);
    parts.push_back(w.P(0, 0, {{0, w.RandomMbs(kW * fieldRows, 0)}}));
    uint32_t fields = 2;  // reference fields so far (num_ref_frames 4 keeps up to 8)
    for (uint32_t n = 1; n <= 5; ++n) {
        if (frames && n % 3 == 0) {
            w.SetField(-1);
            const uint32_t range = std::min(fields / 2, 4u) - 1;
            parts.push_back(w.P(n, range, {{0, w.RandomMbs(kW * 2 * fieldRows, range)}}));
            fields += 2;
            continue;
        }
        for (int k = 0; k < (n == lone ? 1 : 2); ++k) {
            w.SetField(k ? 1 - first : first);
            const uint32_t range = std::min(fields, 4u) - 1;
            const uint32_t split = 5;  // a second slice starting inside row 1
            MbList a = w.RandomMbs(split, range);
            const MbList b = w.RandomMbs(kW * fieldRows - split, range);
            parts.push_back(w.P(n, range, {{0, a}, {split, b}}));
            ++fields;
        }
    }
    Scenario s;
    s.stream = Join(parts, &s.sizes);
    return s;
}

}  // namespace

// Field pictures: I_PCM and every P macroblock kind, top or bottom field first, second fields
// over their first, P frames among the pairs, filtered and not, as ffmpeg decodes them.
TEST_F(H264InterCrafted, FieldPairsDecodeAsFfmpegDecodesThem) {
    struct Case {
        const char* name;
        int first;
        bool frames;
        uint32_t deblocking;
    };
    const Case cases[] = {{"top_first", 0, false, 1},           {"bottom_first", 1, false, 1},
                          {"top_first_frames", 0, true, 1},     {"bottom_first_frames", 1, true, 1},
                          {"top_first_filtered", 0, false, 0},  {"bottom_first_filtered", 1, true, 0},
                          {"top_first_slice_edges", 0, true, 2}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const Scenario s = FieldPairs(*tables, seed, c.first, c.frames, c.deblocking);
            const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "fields", 16 * kW, 32 * kH);
            ASSERT_EQ(peer.size(), 6u);
            for (uint32_t workers : {1u, 2u, 3u, 8u}) {
                const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
            }
        }
    }
}

// A field whose pair never comes (the next frame number follows it, or the stream ends) is
// output as a frame whose missing lines repeat the field's lines (line 2k + 1 from 2k for a top
// field, 2k from 2k + 1 for a bottom one); ffmpeg outputs no picture for it, so the other
// pictures are compared with ffmpeg's.
TEST_F(H264InterCrafted, LoneFieldsAreOutputWithTheirLinesRepeated) {
    struct Case {
        const char* name;
        int first;
        uint32_t lone;
    };
    const Case cases[] = {{"top_mid_stream", 0, 3}, {"bottom_mid_stream", 1, 2}, {"top_at_end", 0, 5}, {"bottom_at_end", 1, 5}};
    constexpr size_t width = 16 * kW, height = 32 * kH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scenario s = FieldPairs(*tables, 4, c.first, false, 0, c.lone);
        const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "lone", int(width), int(height));
        ASSERT_EQ(peer.size(), 5u);
        for (uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            ASSERT_EQ(ours.pictures.size(), 6u);
            const Picture lone = ours.pictures[c.lone];
            ASSERT_EQ(lone.size(), width * height * 3 / 2);
            // Luma, then the two chroma planes, each a run of rows.
            const struct { size_t offset, w, h; } planes[3] = {
                {0, width, height}, {width * height, width / 2, height / 2}, {width * height * 5 / 4, width / 2, height / 2}};
            for (const auto& p : planes)
                for (size_t y = 0; y < p.h; y += 2) {
                    const uint8_t* top = lone.data() + p.offset + y * p.w;
                    EXPECT_TRUE(std::equal(top, top + p.w, top + p.w)) << "rows " << y << " and " << y + 1;
                }
            ours.pictures.erase(ours.pictures.begin() + c.lone);
            EXPECT_EQ(FirstDifference(ours.pictures, peer), "");
        }
    }
}

namespace {

// Long-term fields and the marking operations on fields, over 4x6 macroblocks (4x3 per field),
// first field of parity first, each P picture of one slice over every reference field it may
// name:
//   frame 0: an IDR field and its second field;
//   frame 1: operation 4 (MaxLongTermFrameIdx 1) in the first field, operation 3 twice in the
//            second field making each field of frame 0 long-term (index 0): libavcodec moves the
//            whole frame at the first, so a field left short-term beside a long-term one would
//            part from it;
//   frame 2: operation 2 in the second field dropping one of those long-term fields, and
//            operation 1 dropping a short-term field of frame 1;
//   frame 3: operation 5 in the first field (frame_num 0 for its second field);
//   frame 4: short-term fields, made a long-term pair (index 0) by operation 3 twice in the
//            first field of frame 5;
//   frame 6: a P frame, long-term (index 1) by operation 6;
//   frame 7: a field pair over long-term and short-term fields.
// libavcodec drops a long-term first field when its second field repeats operation 6 (which
// the standard asks of the second field), so operation 6 is met in the frame. With gap,
// frame_num jumps by two after frame 7 (gaps allowed) and the pair after the gap names every
// reference field it uses by list modification.
Scenario MarkingFields(const h264test::CavlcCodeTables& t, uint32_t seed, int first, bool gap) {
    constexpr uint32_t fieldRows = kH;
    constexpr uint32_t n = kW * fieldRows;
    PStreamWriter w(t, kW, 2 * fieldRows, seed);
    w.AllowFields();
    w.Sps().gaps_in_frame_num_value_allowed_flag = gap;
    std::vector<std::vector<uint8_t>> parts;
    const int second = 1 - first;
    using Ops = std::vector<std::vector<uint64_t>>;
    auto field = [&](int parity, uint32_t frameNum, uint32_t range, Ops mmco,
                     std::vector<std::pair<uint64_t, uint64_t>> modification = {}) {
        w.SetField(parity);
        w.EditNext([mmco, modification](h264test::SliceFields& f) {
            f.mmco = mmco;
            f.modification_l0 = modification;
        });
        parts.push_back(w.P(frameNum, range, {{0, w.RandomMbs(n, range)}}));
    };
    w.SetField(first);
    parts.push_back(w.Idr(0));
    field(second, 0, 0, {});
    field(first, 1, 1, {{4, 2}});
    // CurrPicNum 3: frame 0's field of this parity has PicNum 1, the other 0.
    field(second, 1, 2, {{3, 1, 0}, {3, 2, 0}});
    // That field, of this second field's parity: LongTermPicNum 2 * 0 + 1. Frame 1's second
    // field, of this field's parity, PicNum 2 * 1 + 1 = 3 from CurrPicNum 5.
    field(first, 2, 3, {});
    field(second, 2, 3, {{2, 1}, {1, 1}});
    field(first, 3, 3, {{5}});
    field(second, 0, 0, {});
    field(first, 1, 1, {});
    field(second, 1, 2, {});
    // CurrPicNum 5: frame 4's field of this parity has PicNum 3, the other 2.
    field(first, 2, 3, {{4, 2}, {3, 1, 0}, {3, 2, 0}});
    field(second, 2, 3, {});
    w.SetField(-1);
    w.EditNext([](h264test::SliceFields& f) { f.mmco = {{6, 1}}; });
    parts.push_back(w.P(3, 2, {{0, w.RandomMbs(2 * n, 2)}}));
    field(first, 4, 3, {});
    field(second, 4, 3, {});
    if (gap) {
        // frame_num 5 never comes. Frame 7's fields (this parity PicNum 2 * 4 + 1 = 9, the
        // other 8) from CurrPicNum 13, then the first field (PicNum 12) for the second.
        field(first, 6, 1, {}, {{0, 3}, {0, 0}});
        field(second, 6, 0, {}, {{0, 0}});
    }
    Scenario s;
    s.stream = Join(parts, &s.sizes);
    return s;
}

}  // namespace

// Long-term fields and marking operations 1 to 6 in field pictures, and a frame_num gap in a
// field stream, top and bottom field first, as ffmpeg decodes them.
TEST_F(H264InterCrafted, LongTermFieldsAndMarkingDecodeAsFfmpegDecodesThem) {
    for (const bool gap : {false, true})
        for (int first = 0; first < 2; ++first)
            for (uint32_t seed = 1; seed <= 2; ++seed) {
                SCOPED_TRACE(std::string(gap ? "gap, " : "") + (first ? "bottom first" : "top first") + ", seed " +
                             std::to_string(seed));
                const Scenario s = MarkingFields(*tables, seed, first, gap);
                const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "marking_fields", 16 * kW, 32 * kH);
                ASSERT_EQ(peer.size(), gap ? 9u : 8u);
                for (uint32_t workers : {1u, 2u, 3u, 8u}) {
                    const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
                    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                    EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
                }
            }
}

namespace {

constexpr uint32_t kDamageW = 2, kDamageRows = 6;

// Over 2x12 macroblocks (2x6 per field), top field first: an IDR field pair, two P field
// pairs, then a second IDR pair; the second field of the second P pair (packet 5) is the one
// damaged, one slice over the whole field, whose macroblocks' ends it reports.
struct DamageScenario {
    Scenario s;
    std::vector<size_t> mbEnds;
};
DamageScenario DamageFields(const h264test::CavlcCodeTables& t, uint32_t seed) {
    constexpr uint32_t n = kDamageW * kDamageRows;
    PStreamWriter w(t, kDamageW, 2 * kDamageRows, seed);
    w.AllowFields();
    w.SetDeblocking(0);
    std::vector<std::vector<uint8_t>> parts;
    DamageScenario d;
    for (uint32_t idr = 0; idr < 2; ++idr) {
        w.SetField(0);
        parts.push_back(w.Idr(idr));
        w.SetField(1);
        parts.push_back(w.P(0, 0, {{0, w.RandomMbs(n, 0)}}));
        for (uint32_t k = 1; idr == 0 && k <= 2; ++k) {
            w.SetField(0);
            parts.push_back(w.P(k, 1, {{0, w.RandomMbs(n, 1)}}));
            w.SetField(1);
            parts.push_back(w.P(k, 2, {{0, w.RandomMbs(n, 2)}}));
            if (k == 2)
                d.mbEnds = w.MbEnds();
        }
    }
    d.s.stream = Join(parts, &d.s.sizes);
    return d;
}

// The bits of slice data whole before byte at of a unit (counted from its NAL header byte):
// emulation prevention bytes take no bits.
size_t WholeBits(const uint8_t* unit, size_t at) {
    return at == 0 ? 0 : size_t(h264test::RbspBitsBefore(unit, at, at) - 8);
}

}  // namespace

// A P field slice truncated at every byte, with single bits flipped and with its tail filled
// with 0xFF: every damaged stream decodes without a fault or a hang into as many pictures;
// in the damaged field every macroblock row two or more above the first macroblock whose bits
// were touched equals the undamaged decode, and so does the picture after the next IDR.
TEST_F(H264InterCrafted, DamagedFieldSlicesKeepTheRowsAboveTheDamage) {
    constexpr size_t width = 16 * kDamageW, height = 32 * kDamageRows;
    const DamageScenario d = DamageFields(*tables, 3);
    const Scenario& s = d.s;
    const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "damage_fields", width, height);
    ASSERT_EQ(peer.size(), 4u);
    const std::vector<Picture> clean = Pictures(s.stream, s.sizes, 1);
    ASSERT_EQ(FirstDifference(clean, peer), "");
    // The damaged packet: one unit after its start code.
    size_t begin = 0;
    for (size_t i = 0; i < 5; ++i)
        begin += s.sizes[i];
    const size_t size = s.sizes[5];
    ASSERT_EQ(s.stream[begin + 2], 1);
    const size_t unit = begin + 3;  // the NAL header byte
    const size_t unitSize = size - 3;
    auto check = [&](const std::vector<uint8_t>& stream, const std::vector<size_t>& sizes, size_t wholeBits,
                     uint32_t workers, const std::string& what) {
        SCOPED_TRACE(what);
        const std::vector<Picture> got = Pictures(stream, sizes, workers);
        ASSERT_EQ(got.size(), clean.size());
        uint32_t firstDamaged = 0;
        while (firstDamaged < d.mbEnds.size() && d.mbEnds[firstDamaged] <= wholeBits)
            ++firstDamaged;
        const uint32_t keptRows = firstDamaged / kDamageW >= 2 ? firstDamaged / kDamageW - 1 : 0;
        // Frame 2 holds the damaged bottom field: its lines 2 * y + 1.
        for (size_t y = 0; y < 16 * size_t(keptRows); ++y) {
            const size_t line = 2 * y + 1;
            ASSERT_TRUE(std::equal(got[2].begin() + ptrdiff_t(line * width), got[2].begin() + ptrdiff_t((line + 1) * width),
                                   clean[2].begin() + ptrdiff_t(line * width)))
                << "field line " << y << ", first damaged macroblock " << firstDamaged;
        }
        EXPECT_EQ(got[1], clean[1]);
        EXPECT_EQ(got.back(), clean.back()) << "after the IDR";
    };
    for (size_t cut = 1; cut < unitSize; ++cut) {
        std::vector<uint8_t> stream(s.stream.begin(), s.stream.begin() + ptrdiff_t(unit + cut));
        stream.insert(stream.end(), s.stream.begin() + ptrdiff_t(begin + size), s.stream.end());
        std::vector<size_t> sizes = s.sizes;
        sizes[5] = 3 + cut;
        check(stream, sizes, WholeBits(&s.stream[unit], cut), cut % 16 == 0 ? 3 : 1, "cut at " + std::to_string(cut));
    }
    // Flips inside the slice data only: a header bit may start another picture.
    size_t dataStart = 1;
    while (WholeBits(&s.stream[unit], dataStart + 1) < d.mbEnds[0])
        ++dataStart;
    std::mt19937 gen(5);
    for (int flip = 0; flip < 120; ++flip) {
        std::vector<uint8_t> stream = s.stream;
        const size_t at = dataStart + gen() % (unitSize - dataStart);
        stream[unit + at] ^= uint8_t(1u << (gen() % 8));
        check(stream, s.sizes, WholeBits(&s.stream[unit], at), flip % 8 == 0 ? 3 : 1, "bit flip in byte " + std::to_string(at));
    }
    for (size_t from = 1; from < unitSize; from += 7) {
        std::vector<uint8_t> stream = s.stream;
        std::fill(stream.begin() + ptrdiff_t(unit + from), stream.begin() + ptrdiff_t(begin + size), 0xFF);
        check(stream, s.sizes, WholeBits(&s.stream[unit], from), 1, "0xFF from byte " + std::to_string(from));
    }
}

namespace {

// Field pairs whose marking leaves more reference frames than the SPS's three, over 4x6
// macroblocks, first field of parity first; every P field names every reference field it may:
//   frame 0: an IDR field and its second field;
//   frames 1-6: every field marks adaptively, with operation 4 only (MaxLongTermFrameIdx 1)
//            unless said otherwise, which frees nothing: from frame 3 on each first field
//            leaves four frames, and the short-term frame of the smallest FrameNumWrap goes
//            (frame 0, then 1, 4 and 5: the long-term ones stay);
//   frame 3: its second field makes frame 2's fields long-term (index 0, operation 3 twice);
//   frame 4: its second field makes frame 3's fields long-term (index 1);
//   frame 6: its second field lowers MaxLongTermFrameIdx to 0 (operation 4): index 1 goes;
//   then an IDR pair and a P pair over it.
// libavcodec releases as the rule does (the short-term frame of the smallest FrameNumWrap,
// without one the lowest long-term index), and moves a frame to long-term at the first of the
// two operations: each makes a whole pair long-term here.
Scenario ReferencesBeyondTheSpsInFields(const h264test::CavlcCodeTables& t, uint32_t seed, int first) {
    constexpr uint32_t n = kW * kH;
    PStreamWriter w(t, kW, 2 * kH, seed);
    w.AllowFields();
    w.Sps().num_ref_frames = 3;
    std::vector<std::vector<uint8_t>> parts;
    const int second = 1 - first;
    using Ops = std::vector<std::vector<uint64_t>>;
    auto field = [&](int parity, uint32_t frameNum, uint32_t range, Ops mmco) {
        w.SetField(parity);
        w.EditNext([mmco](h264test::SliceFields& f) { f.mmco = mmco; });
        parts.push_back(w.P(frameNum, range, {{0, w.RandomMbs(n, range)}}));
    };
    const Ops keep = {{4, 2}};
    // CurrPicNum 2 * frame_num + 1 in a second field: the previous frame's field of its parity
    // has PicNum 2 * frame_num - 1, the other 2 * frame_num - 2.
    auto longTerm = [](uint64_t index) { return Ops{{3, 1, index}, {3, 2, index}}; };
    w.SetField(first);
    parts.push_back(w.Idr(0));
    field(second, 0, 0, {});
    // The range: every reference field there is, the first field's own in a second field.
    field(first, 1, 1, keep);
    field(second, 1, 2, keep);
    field(first, 2, 3, keep);
    field(second, 2, 4, keep);
    field(first, 3, 5, keep);  // frames 2, 1, 0: frame 0 goes
    field(second, 3, 4, longTerm(0));
    field(first, 4, 5, keep);  // frames 3, 1 and long-term 2: frame 1 goes
    field(second, 4, 4, longTerm(1));
    field(first, 5, 5, keep);  // frame 4, long-term 2 and 3: frame 4 goes
    field(second, 5, 4, keep);
    field(first, 6, 5, keep);  // frame 5 goes
    field(second, 6, 4, {{4, 1}});  // MaxLongTermFrameIdx 0: long-term 3 goes
    field(first, 7, 3, keep);
    field(second, 7, 4, keep);
    w.SetField(first);
    parts.push_back(w.Idr(1));
    field(second, 0, 0, {});
    field(first, 1, 1, {});
    field(second, 1, 2, {});
    Scenario s;
    s.stream = Join(parts, &s.sizes);
    return s;
}

}  // namespace

// References beyond the SPS's count left by marking in field pairs, short-term and long-term, top
// and bottom field first: no hang, every field pair comes out, as ffmpeg decodes them.
TEST_F(H264InterCrafted, FieldReferencesBeyondTheSpsAreReleasedAsFfmpegReleasesThem) {
    for (int first = 0; first < 2; ++first)
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(first ? "bottom first" : "top first") + ", seed " + std::to_string(seed));
            const Scenario s = ReferencesBeyondTheSpsInFields(*tables, seed, first);
            const std::vector<Picture> peer = FfmpegOf(dir, s.stream, "fields_beyond_sps", 16 * kW, 32 * kH);
            ASSERT_EQ(peer.size(), 10u);
            for (uint32_t workers : {1u, 2u, 3u, 8u}) {
                const h264test::Decoded ours = h264test::DecodeAll(s.stream, s.sizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                EXPECT_EQ(FirstDifference(ours.pictures, peer), "") << "workers " << workers;
            }
        }
}

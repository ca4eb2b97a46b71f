// Robustness of the decoder on damaged and unusual streams: redundant slices, loop bounds of
// stream-counted syntax, concealment of missing and damaged slices, decoded the same at every
// worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "h264_cabac_slice_writer.h"
#include "h264_crafted_writer.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "h264_vector_export.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_sei.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::DecodeAtEveryWorkerCount;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct RedundantCase {
    const char* name;
    const char* options;
};

void PrintTo(const RedundantCase& c, std::ostream* os) { *os << c.name; }

class H264RedundantSlices : public ::testing::TestWithParam<RedundantCase> {};

// Each slice followed by a redundant copy: the copies are skipped without an error, so the
// pictures equal ffmpeg's decode of the stream without them, even where the copy's data is
// garbage. A picture whose primary slice is missing keeps that slice's area concealed, exactly
// as when neither slice arrived, and is not rebuilt from the copy.
TEST_P(H264RedundantSlices, CopiesAreSkippedAndMissingPrimariesConcealed) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 4;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "redundant", src, GetParam().options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", 176 * 144 * 3 / 2);
    ASSERT_EQ(peer.size(), 4u);

    // ffmpeg reads the primary slices with their new count as the original: the rewriter changed
    // no picture. (Its raw-stream parser takes a copy starting at macroblock 0 for a new picture,
    // so it cannot read the copies themselves.)
    const h264test::RewrittenStream primaries = h264test::AddRedundantSlices(
        fx.file, fx.stream, fx.packetSizes, [](size_t) { return h264test::RedundantChoice{true, false, false}; });
    ASSERT_TRUE(primaries.error.empty()) << primaries.error;
    EXPECT_EQ(h264test::FfmpegYuv420Of(dir, "primaries", primaries.stream, 176, 144), peer);

    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged copies" : "exact copies");
        const h264test::RewrittenStream r = h264test::AddRedundantSlices(
            fx.file, fx.stream, fx.packetSizes, [&](size_t) { return h264test::RedundantChoice{true, true, damaged}; });
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_GT(r.stream.size(), fx.stream.size() * 3 / 2);
        EXPECT_TRUE(DecodeAtEveryWorkerCount(r.stream, r.packetSizes) == peer);
    }

    // The second slice of the IDR picture (macroblock rows 3 to 5) missing, with and without its
    // redundant copy.
    auto dropSecond = [](bool copy) {
        return [copy](size_t slice) {
            return slice == 1 ? h264test::RedundantChoice{false, copy, true} : h264test::RedundantChoice{true, false, false};
        };
    };
    const h264test::RewrittenStream withCopy = h264test::AddRedundantSlices(fx.file, fx.stream, fx.packetSizes, dropSecond(true));
    const h264test::RewrittenStream without = h264test::AddRedundantSlices(fx.file, fx.stream, fx.packetSizes, dropSecond(false));
    ASSERT_TRUE(withCopy.error.empty()) << withCopy.error;
    ASSERT_TRUE(without.error.empty()) << without.error;
    const std::vector<Picture> concealed = DecodeAtEveryWorkerCount(without.stream, without.packetSizes);
    ASSERT_EQ(concealed.size(), 4u);
    EXPECT_TRUE(DecodeAtEveryWorkerCount(withCopy.stream, withCopy.packetSizes) == concealed);
    // Inside the missing rows, away from the filtered edges, the picture is mid-grey.
    for (int y = 56; y < 88; ++y)
        for (int x = 0; x < 176; ++x)
            ASSERT_EQ(concealed[0][size_t(y) * 176 + x], 128) << "luma at " << x << "," << y;
    EXPECT_EQ(concealed[0].size(), peer[0].size());
    EXPECT_TRUE(std::equal(peer[0].begin(), peer[0].begin() + 176 * 40, concealed[0].begin()))
        << "rows above the missing slice differ";
}

INSTANTIATE_TEST_SUITE_P(X264, H264RedundantSlices,
                         ::testing::Values(RedundantCase{"Cavlc", "--no-cabac --bframes 0 --slices 3"},
                                           RedundantCase{"CavlcB", "--no-cabac --bframes 2 --slices 3"},
                                           RedundantCase{"Cabac", "--bframes 2 --slices 3"}),
                         [](const auto& info) { return std::string(info.param.name); });


// Crafted CAVLC pictures over an I_PCM IDR picture: each P or B picture is written once with a
// damaged macroblock and once as intended, where the damaged macroblock's row and everything
// after it in its slice are skipped macroblocks. ffmpeg decodes the intended stream; the damaged one must
// decode to the same pictures at every worker count.
constexpr uint32_t kMbWidth = 5, kMbHeight = 4;

// One macroblock: 'S' skipped, 'M' P_L0_16x16 (or B_L0_16x16) with vector difference (dx, dy)
// and no residual, 'E' the damage.
struct CraftedMb {
    char kind = 'S';
    int dx = 0, dy = 0;
};
using CraftedSlice = std::vector<CraftedMb>;

// The damage's bits, given the skip run before it and the macroblocks left in the slice from it on.
using Damage = std::function<void(h264test::BitWriter&, uint32_t run, uint32_t left)>;

struct DamageCase {
    const char* name;
    bool b = false;  // a B picture (non-reference) rather than a P picture
    uint32_t refIdxActiveMinus1 = 0;
    std::vector<CraftedSlice> slices;  // each from the macroblock after the last one's
    Damage damage;
    // A syntax error conceals from its row's start; a skip run from where it starts.
    bool fromRowStart = true;
    // When set, no damage but a code read as another: the intended stream writes this instead,
    // and both go on with the slice's macroblocks.
    Damage equivalent;
};

class DamageWriter : protected h264test::CraftedSliceWriter {
public:
    explicit DamageWriter(const h264test::CavlcCodeTables& t, uint32_t mbHeight = kMbHeight, uint32_t level = 30)
        : CraftedSliceWriter(t, kMbWidth, mbHeight, 5), m_mbHeight(mbHeight) {
        m_sps.profile_idc = 77;
        m_sps.level_idc = level;
        m_sps.pic_width_in_mbs_minus1 = kMbWidth - 1;
        m_sps.pic_height_in_map_units_minus1 = mbHeight - 1;
        m_sps.num_ref_frames = 1;
        m_sps.pic_order_cnt_type = 2;  // 0 with m_pocLsb set
        m_pps.entropy_coding_mode_flag = false;
    }

    std::vector<uint8_t> Idr() {
        std::vector<uint8_t> out = h264test::JoinUnits({h264test::WriteSps(m_sps), h264test::WritePps(m_pps)});
        h264test::SliceFields f;
        f.slice_data = false;
        h264test::BitWriter w = Header(f);
        m_rng.seed(m_seed);
        for (uint32_t i = 0; i < kMbWidth * m_mbHeight; ++i) {
            if (m_sps.mb_adaptive_frame_field_flag && i % 2 == 0)
                w.Flag(i % 4 == 0);  // mb_field_decoding_flag: field and frame pairs in turn
            w.UE(25);
            Pcm(w);
        }
        return Finish(out, w);
    }

    uint32_t m_frameNum = 1;
    int64_t m_pocLsb = -1;     // a count of type 0 for the next pictures, none for type 2
    uint32_t m_firstMb = 0;    // where the picture's first slice starts
    bool m_temporal = false;   // B slices' direct mode

    h264test::SpsFields& Sps() { return m_sps; }

    // The picture of c: damaged, or as intended (the damaged macroblock and the rest of its slice
    // skipped).
    std::vector<uint8_t> Picture(const DamageCase& c, bool damaged) {
        std::vector<uint8_t> out;
        uint32_t first = m_firstMb;
        for (const CraftedSlice& mbs : c.slices) {
            h264test::SliceFields f;
            f.nal_unit_type = 1;
            f.nal_ref_idc = c.b ? 0 : 1;
            f.slice_type = c.b ? 6 : 5;
            f.first_mb_in_slice = first;
            f.frame_num = m_frameNum;
            if (m_pocLsb >= 0)
                f.pic_order_cnt_lsb = uint64_t(m_pocLsb);
            f.direct_spatial_mv_pred_flag = !m_temporal;
            f.override = true;
            f.num_ref_idx_l0_active_minus1 = c.refIdxActiveMinus1;
            f.slice_data = false;
            h264test::BitWriter w = Header(f);
            // Intended, the slice is skipped from the start of the damaged macroblock's row (or
            // from the slice's start within that row) on: the decoder conceals whole rows.
            size_t skipFrom = mbs.size();
            for (size_t i = 0; i < mbs.size() && !c.equivalent; ++i)
                if (mbs[i].kind == 'E') {
                    const size_t rowStart = (first + i) / kMbWidth * kMbWidth;
                    skipFrom = !c.fromRowStart ? i : rowStart > first ? rowStart - first : 0;
                    break;
                }
            uint32_t run = 0;
            bool stopped = false;
            for (size_t i = 0; i < mbs.size() && !stopped; ++i) {
                if (mbs[i].kind == 'E' && c.equivalent) {
                    (damaged ? c.damage : c.equivalent)(w, run, 0);
                    run = 0;
                    continue;
                }
                if (mbs[i].kind == 'E' && damaged) {
                    c.damage(w, run, uint32_t(mbs.size() - i));
                    stopped = true;
                    continue;
                }
                if ((!damaged && i >= skipFrom) || mbs[i].kind == 'S') {
                    ++run;
                    continue;
                }
                w.UE(run);
                run = 0;
                w.UE(c.b ? 1 : 0);  // B_L0_16x16 or P_L0_16x16
                if (c.refIdxActiveMinus1 > 0)
                    w.UE(0);
                w.SE(mbs[i].dx);
                w.SE(mbs[i].dy);
                w.UE(0);  // coded_block_pattern 0
            }
            if (!stopped && run)
                w.UE(run);
            out = Finish(out, w);
            first += uint32_t(mbs.size());
        }
        return out;
    }

private:
    uint32_t m_mbHeight;
};

// n macroblocks of vectors that differ from their neighbours, with the damage at index e.
CraftedSlice Moving(size_t n, size_t e) {
    CraftedSlice mbs(n);
    for (size_t i = 0; i < n; ++i)
        mbs[i] = {i == e ? 'E' : 'M', 4 * int(i % 3) - 4, 4 * int(i % 2)};
    return mbs;
}

// A coded macroblock whose syntax fails at bits, after the skip run before it.
Damage Coded(std::function<void(h264test::BitWriter&)> bits) {
    return [bits](h264test::BitWriter& w, uint32_t run, uint32_t) {
        w.UE(run);
        bits(w);
    };
}

class H264Concealment : public h264test::CraftedPicturesTest {};

TEST_F(H264Concealment, DamagedSlicesEqualTheirIntendedSkips) {
    const uint32_t n = kMbWidth * kMbHeight;
    auto cbp48 = Coded([](h264test::BitWriter& w) {
        w.UE(0);
        w.SE(0);
        w.SE(0);
        w.UE(48);
    });
    auto subMbType = [](uint32_t t) {
        return Coded([t](h264test::BitWriter& w) {
            w.UE(22);  // B_8x8
            w.UE(t);
        });
    };
    // mb_type codes above the intra range read as I_PCM: code with its samples after it.
    auto pcm = [](uint32_t code) {
        return Coded([code](h264test::BitWriter& w) {
            w.UE(code);
            w.AlignZero();
            for (uint32_t i = 0; i < 384; ++i)
                w.Bits(1 + (i * 37) % 255, 8);
        });
    };
    const std::vector<DamageCase> cases = {
        {"cbp codeNum 48 in row 2", false, 0, {Moving(n, 10)}, cbp48},
        {"mb_type 1000 reads as I_PCM", false, 0, {Moving(n, 12)}, pcm(1000), true, pcm(30)},
        {"ref_idx 3 of 3 active", false, 2, {Moving(n, 7)}, Coded([](h264test::BitWriter& w) {
             w.UE(0);
             w.UE(3);
         })},
        {"skip run to the slice's end", false, 0, {Moving(n, 9)},
         [](h264test::BitWriter& w, uint32_t run, uint32_t left) { w.UE(run + left); }, false},
        {"skip run one past the slice's end", false, 0, {Moving(n, 9)},
         [](h264test::BitWriter& w, uint32_t run, uint32_t left) { w.UE(run + left + 1); }, false},
        {"skip run 2^32-2", false, 0, {Moving(n, 9)},
         [](h264test::BitWriter& w, uint32_t, uint32_t) { w.UE(0xFFFFFFFEu); }, false},
        {"skip run ending with no data", false, 0, {Moving(n, 9)},
         [](h264test::BitWriter& w, uint32_t run, uint32_t) { w.UE(run + 2); }, false},
        {"every row a slice failing at its first macroblock", false, 0,
         {Moving(kMbWidth, 0), Moving(kMbWidth, 0), Moving(kMbWidth, 0), Moving(kMbWidth, 0)}, cbp48},
        {"second slice failing mid-row", false, 0, {Moving(7, 99), Moving(n - 7, 2)}, cbp48},
        {"B sub_mb_type 13", true, 0, {Moving(n, 6)}, subMbType(13)},
        {"B sub_mb_type 14", true, 0, {Moving(n, 6)}, subMbType(14)},
        {"B sub_mb_type 15", true, 0, {Moving(n, 6)}, subMbType(15)},
        {"B mb_type 1000 reads as I_PCM", true, 0, {Moving(n, 11)}, pcm(1000), true, pcm(48)},
        {"B cbp codeNum 48", true, 0, {Moving(n, 11)}, Coded([](h264test::BitWriter& w) {
             w.UE(1);
             w.SE(0);
             w.SE(0);
             w.UE(48);
         })},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        DamageWriter writer(*tables);
        const std::vector<uint8_t> idr = writer.Idr();
        std::vector<uint8_t> intended = idr, damaged = idr;
        const std::vector<uint8_t> pi = writer.Picture(c, false), pd = writer.Picture(c, true);
        intended.insert(intended.end(), pi.begin(), pi.end());
        damaged.insert(damaged.end(), pd.begin(), pd.end());
        const std::vector<size_t> packetsIntended = {idr.size(), pi.size()}, packetsDamaged = {idr.size(), pd.size()};
        const std::vector<Picture> peer = h264test::FfmpegYuv420Of(dir, "intended", intended, 16 * kMbWidth, 16 * kMbHeight);
        ASSERT_EQ(peer.size(), 2u);
        EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(intended, packetsIntended).pictures, peer), "");
        for (const uint32_t workers : {1u, 2u, 3u, 8u})
            EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(damaged, packetsDamaged, workers).pictures, peer), "")
                << workers << " workers";
    }
}


// Vectors 2,000 rows down (and back up) in a P picture and in a B picture over it, far beyond
// what level 1.0 allows, in a picture taller than the level's reach: the rows a newer picture
// reads are clamped to those its wavefront waits for, so every worker count gives the same
// pictures, run after run (the case runs under ThreadSanitizer with the threads label).
TEST_F(H264Concealment, VectorsBeyondTheLevelAgreeAtEveryWorkerCount) {
    constexpr uint32_t kTallRows = 40;
    DamageWriter writer(*tables, kTallRows, 10);
    CraftedSlice far(kMbWidth * kTallRows);
    for (size_t i = 0; i < far.size(); ++i)
        far[i] = {'M', 4 * int(i % 3) - 4, i % 4 == 0 ? 8000 : i % 4 == 2 ? -8000 : 0};
    std::vector<uint8_t> stream = writer.Idr();
    std::vector<size_t> packets = {stream.size()};
    for (const bool b : {false, true}) {
        DamageCase c{b ? "B" : "P", b, 0, {far}, {}};
        writer.m_frameNum = b ? 2 : 1;
        const std::vector<uint8_t> picture = writer.Picture(c, false);
        stream.insert(stream.end(), picture.begin(), picture.end());
        packets.push_back(picture.size());
    }
    const h264test::Decoded one = h264test::DecodeAll(stream, packets, 1);
    ASSERT_EQ(one.firstError, QV_STATUS_OK);
    ASSERT_EQ(one.pictures.size(), 3u);
    for (const uint32_t workers : {2u, 3u, 8u})
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(stream, packets, workers).pictures, one.pictures), "")
                << workers << " workers, run " << run;
}

// Field pictures or MBAFF frames at level 1.0, CAVLC, over an I_PCM IDR frame: P_L0_16x16 and
// B_Bi_16x16 macroblocks without residual whose vertical vector differences swing by 2,000 rows
// (field rows in field pictures and field macroblocks), far beyond the level and the picture.
// The frame is taller than the reference reach of a field (and than the doubled reach of an
// MBAFF frame) by several macroblock rows, so that the upper rows of a picture start while its
// references are still being decoded and far vectors read the rows the clamp stops at.
class FarVectorWriter : public DamageWriter {
public:
    static constexpr uint32_t kRows = 96;  // macroblock rows of the frame

    // The IDR frame (an MBAFF frame of field and frame pairs when MBAFF) is DamageWriter's.
    FarVectorWriter(const h264test::CavlcCodeTables& t, bool mbaff) : DamageWriter(t, kRows, 10), m_mbaff(mbaff) {
        m_sps.frame_mbs_only_flag = false;
        m_sps.mb_adaptive_frame_field_flag = mbaff;
        m_sps.pic_height_in_map_units_minus1 = kRows / 2 - 1;
        m_sps.num_ref_frames = 2;
    }

    // A P (or B) picture whose vertical vector differences swing by reach quarter samples: a
    // field of parity (0 top, 1 bottom) in a field stream, an MBAFF frame of mostly field pairs
    // otherwise. B pictures are references too, so that decoding order is output order.
    std::vector<uint8_t> FarPicture(bool b, uint32_t frameNum, int parity, int reach) {
        h264test::SliceFields f;
        f.nal_unit_type = 1;
        f.nal_ref_idc = 1;
        f.slice_type = b ? 6 : 5;
        f.frame_num = frameNum;
        f.field_pic_flag = !m_mbaff;
        f.bottom_field_flag = parity == 1;
        f.direct_spatial_mv_pred_flag = true;
        f.slice_data = false;
        h264test::BitWriter w = Header(f);
        const uint32_t count = kMbWidth * (m_mbaff ? kRows : kRows / 2);
        for (uint32_t i = 0; i < count; ++i) {
            // Two of every three pairs are field pairs: a field macroblock's ref_idx (0 or 1, a
            // field of the one reference frame) takes one bit, a frame macroblock's none.
            const bool field = !m_mbaff || (i / 2) % 3 != 2;
            w.UE(0);  // mb_skip_run
            if (m_mbaff && i % 2 == 0)
                w.Flag(field);
            w.UE(b ? 3 : 0);  // B_Bi_16x16 or P_L0_16x16
            for (uint32_t list = 0; list < (b ? 2u : 1u); ++list)
                if (m_mbaff && field)
                    w.Flag((i + list) % 2 == 0);  // te(v) of range 1: ref_idx 0 as 1
            for (uint32_t list = 0; list < (b ? 2u : 1u); ++list) {
                w.SE(4 * int(i % 3) - 4);
                w.SE((i + list) % 4 == 0 ? reach : (i + list) % 4 == 2 ? -reach : 0);
            }
            w.UE(0);  // coded_block_pattern 0
        }
        return Finish({}, w);
    }

    // Whether the frame is taller than the reach by a macroblock row (a pair row in MBAFF
    // frames): shorter, every row waits for whole reference pictures and no read is clamped.
    static bool TallerThanTheReach(bool mbaff) {
        H264_SEQ_PARAM_SET sps{};
        sps.mb_adaptive_frame_field_flag = mbaff;
        const uint32_t rows = mbaff ? 16 * kRows : 8 * kRows;  // frame rows, or field rows
        return rows > H264ReferenceReach(sps) + (mbaff ? 32 : 16);
    }

private:
    bool m_mbaff;
};

// F24 on field pictures and MBAFF frames: the same far vectors in P and B field pairs (both
// field orders) and in P and B MBAFF frames decode to the same pictures at every worker count,
// run after run (under ThreadSanitizer too, with the threads label). The streams with vectors
// inside the picture equal ffmpeg's decode, which holds the writer's syntax.
TEST_F(H264Concealment, InterlacedVectorsBeyondTheLevelAgreeAtEveryWorkerCount) {
    for (const int mode : {0, 1, 2}) {  // top field first, bottom field first, MBAFF
        SCOPED_TRACE(mode == 2 ? "MBAFF frames" : mode == 1 ? "fields, bottom first" : "fields, top first");
        ASSERT_TRUE(FarVectorWriter::TallerThanTheReach(mode == 2));
        for (const int reach : {24, 8000}) {
            SCOPED_TRACE("vertical differences of " + std::to_string(reach));
            FarVectorWriter writer(*tables, mode == 2);
            std::vector<uint8_t> stream = writer.Idr();
            std::vector<size_t> packets = {stream.size()};
            for (const bool b : {false, true})
                for (int k = 0; k < (mode == 2 ? 1 : 2); ++k) {
                    const std::vector<uint8_t> picture = writer.FarPicture(b, b ? 2 : 1, k ^ mode, reach);
                    stream.insert(stream.end(), picture.begin(), picture.end());
                    packets.push_back(picture.size());
                }
            const h264test::Decoded one = h264test::DecodeAll(stream, packets, 1);
            ASSERT_EQ(one.firstError, QV_STATUS_OK);
            ASSERT_EQ(one.pictures.size(), 3u);
            // The vectors moved the pictures: not a copy of the IDR frame.
            EXPECT_NE(one.pictures[1], one.pictures[0]);
            EXPECT_NE(one.pictures[2], one.pictures[1]);
            if (reach < 100) {
                const std::vector<Picture> peer = h264test::FfmpegYuv420Of(dir, "near_" + std::to_string(mode), stream,
                                                                           16 * kMbWidth, 16 * FarVectorWriter::kRows);
                EXPECT_EQ(h264test::FirstDifference(one.pictures, peer), "");
                continue;
            }
            for (const uint32_t workers : {2u, 3u, 8u})
                for (int run = 0; run < 3; ++run)
                    EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(stream, packets, workers).pictures, one.pictures),
                              "")
                        << workers << " workers, run " << run;
        }
    }
}

// The same under CABAC: field pairs of the CABAC writer at level 1.0, an IDR field and a P field
// over it, then a P and a B field pair over up to two fields of each list, their vertical
// vector differences swinging by 2,000 field rows.
TEST_F(H264Concealment, CabacFieldVectorsBeyondTheLevelAgreeAtEveryWorkerCount) {
    constexpr uint32_t fieldRows = FarVectorWriter::kRows / 2, count = kMbWidth * fieldRows;
    ASSERT_TRUE(FarVectorWriter::TallerThanTheReach(false));
    h264test::CabacStreamWriter writer(kMbWidth, 2 * fieldRows, 13);
    writer.AllowFields();
    writer.Sps().level_idc = 10;
    writer.Sps().num_ref_frames = 2;
    auto far = [&](char kind, uint32_t range) {
        h264test::CabacMbList mbs(count);
        for (uint32_t i = 0; i < count; ++i) {
            h264test::CabacMb& mb = mbs[i];
            mb.kind = kind;
            mb.bType = 3;  // B_Bi_16x16
            for (uint32_t list = 0; list < 2; ++list) {
                mb.refIdx[list] = (i + list) % (range + 1);
                mb.mvd[list][0] = 4 * int32_t(i % 3) - 4;
                mb.mvd[list][1] = (i + list) % 4 == 0 ? 8000 : (i + list) % 4 == 2 ? -8000 : 0;
            }
        }
        return std::vector<std::pair<uint32_t, h264test::CabacMbList>>{{0, mbs}};
    };
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    auto add = [&](const std::vector<uint8_t>& part) {
        stream.insert(stream.end(), part.begin(), part.end());
        packets.push_back(part.size());
    };
    writer.SetField(0);
    add(writer.Idr(0, writer.RandomIntraMbs(count)));
    writer.SetField(1);
    add(writer.P(0, 0, 0, far('P', 0)));
    for (const char type : {'P', 'B'})
        for (int k = 0; k < 2; ++k) {
            writer.SetField(k);
            h264test::PictureFields p;
            p.type = type;
            p.frameNum = type == 'P' ? 1 : 2;
            p.ranges[0] = 1;
            p.ranges[1] = type == 'B' ? 1 : 0;
            p.cabacInitIdc = uint32_t(k + 1);
            add(writer.Picture(p, far(type, 1)));
        }
    const h264test::Decoded one = h264test::DecodeAll(stream, packets, 1);
    ASSERT_EQ(one.firstError, QV_STATUS_OK);
    ASSERT_EQ(one.pictures.size(), 3u);
    EXPECT_NE(one.pictures[1], one.pictures[0]);
    EXPECT_NE(one.pictures[2], one.pictures[1]);
    for (const uint32_t workers : {2u, 3u, 8u})
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(stream, packets, workers).pictures, one.pictures), "")
                << workers << " workers, run " << run;
}

// x264's CABAC MBAFF frames at level 1.0: a tall, narrow picture scrolling 192 frame rows a
// frame, its left half interlaced (each field from its own moment, 96 rows apart) and its right
// half progressive, so that x264 codes both field and frame pairs, with exhaustive search far
// enough to find the content where it moved; the SPS then claims level 1.0. libavcodec's
// export, independent of ours, shows vertical vectors past half as much again as level 1.0's 64
// rows, in frame and in field macroblocks, in P pictures and in B pictures. The decode at one
// worker is ffmpeg's (which ignores the level) and every worker count gives the same pictures,
// run after run (under ThreadSanitizer too, with the threads label): a decoder that trusted
// level 1.0 would stop its reads short of where these vectors point. The picture is taller
// than an MBAFF frame's doubled reach, so its upper pair rows start while their references are
// still being decoded; x264's search stays well within the reach, so no read is clamped: the
// crafted far-vector cases above are the ones that reach the clamp.
TEST_F(H264Concealment, CabacMbaffVectorsBeyondTheLevelAgreeAtEveryWorkerCount) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    constexpr int kWidth = 64, kHeight = 1152;
    // Quarter samples of the macroblock's own rows. The field bound is twice the frame one,
    // so that it holds in field rows even were the export to count them in frame rows.
    constexpr int kFarFrame = 4 * 96, kFarField = 2 * kFarFrame;
    struct Case {
        const char* name;
        int frames;
        const char* options;
        const char* interleave;  // the field of the earlier moment first
        bool b;
    };
    const Case cases[] = {
        {"tff", 4, "--tff --bframes 0", "interleave_top", false},
        {"bff_b", 5, "--bff --bframes 1 --b-adapt 0", "interleave_bottom", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string half = std::to_string(kWidth / 2) + ":" + std::to_string(kHeight);
        // 96 rows a moment, as a fraction of the height.
        const std::string scroll = "scroll=v=" + std::to_string(96.0 / kHeight);
        const std::string filter = "split[a][b];[a]" + scroll + ",tinterlace=mode=" + std::string(c.interleave) +
                                   ",crop=" + half + ":0:0[l];[b]" + scroll + ",framestep=2,crop=" + half + ":" +
                                   std::to_string(kWidth / 2) + ":0[r];[l][r]hstack";
        qvts::FixtureSource src;
        src.width = kWidth;
        src.height = kHeight;
        src.frames = c.frames;
        src.rate = "50";  // two moments a frame
        // x264 keeps its vectors within the level it writes: 4.1's range until the SPS says 1.0.
        const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
            dir, std::string("mbaff_") + c.name, src, filter,
            std::string("--me esa --merange 256 --subme 2 --ref 1 --level 4.1 ") + c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const h264test::RewrittenStream level10 =
            h264test::RewriteParameterSets(fx.file, fx.stream, fx.packetSizes, [](const h264test::TraceSection& s) {
                return s.kind == "Sequence Parameter Set"
                           ? h264test::ReplaceField(s, "level_idc", {false, false, false, false, true, false, true, false})
                           : std::vector<h264test::BitEdit>{};
            });
        ASSERT_TRUE(level10.error.empty()) << level10.error;
        ASSERT_NE(level10.stream, fx.stream);
        const std::vector<uint8_t>& stream = level10.stream;
        const std::vector<size_t>& packets = level10.packetSizes;

        std::string error;
        const std::vector<h264test::VerticalReach> reach = h264test::PeerVerticalReach(stream, packets, &error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_EQ(reach.size(), size_t(c.frames));
        for (const char type : {'P', 'B'}) {
            if (type == 'B' && !c.b)
                continue;
            int frameMbs = 0, fieldMbs = 0;
            for (const h264test::VerticalReach& r : reach)
                if (r.type == type) {
                    frameMbs = std::max(frameMbs, r.frameMbs);
                    fieldMbs = std::max(fieldMbs, r.fieldMbs);
                }
            EXPECT_GT(frameMbs, kFarFrame) << type << " pictures, frame macroblocks";
            EXPECT_GT(fieldMbs, kFarField) << type << " pictures, field macroblocks";
        }

        const std::vector<Picture> peer =
            h264test::FfmpegYuv420Of(dir, std::string("mbaff_level10_") + c.name, stream, kWidth, kHeight);
        ASSERT_EQ(peer.size(), size_t(c.frames));
        const h264test::Decoded one = h264test::DecodeAll(stream, packets, 1);
        EXPECT_EQ(one.firstError, QV_STATUS_OK);
        ASSERT_EQ(h264test::FirstDifference(one.pictures, peer), "");
        for (const uint32_t workers : {2u, 3u, 8u})
            for (int run = 0; run < 3; ++run) {
                const h264test::Decoded d = h264test::DecodeAll(stream, packets, workers);
                EXPECT_EQ(d.firstError, QV_STATUS_OK) << workers << " workers, run " << run;
                EXPECT_EQ(h264test::FirstDifference(d.pictures, one.pictures), "") << workers << " workers, run " << run;
            }
    }
}

// A P picture whose only slice starts in row 2 leaves rows 0 and 1 as allocated: mid-grey, with
// intra records. A B picture over it in temporal direct mode then finds intra colocated blocks
// there, so its skipped macroblocks predict with vector 0 from both lists: the IDR picture
// (list 0) and the P picture (list 1), averaged. The same at every worker count.
TEST_F(H264Concealment, FirstSliceMidPictureInAColocatedPicture) {
    DamageWriter writer(*tables);
    writer.Sps().pic_order_cnt_type = 0;
    writer.Sps().num_ref_frames = 2;
    std::vector<uint8_t> stream = writer.Idr();
    std::vector<size_t> packets = {stream.size()};
    const uint32_t start = 2 * kMbWidth;
    writer.m_firstMb = start;
    writer.m_pocLsb = 8;
    const std::vector<uint8_t> p = writer.Picture({"P", false, 0, {Moving(kMbWidth * kMbHeight - start, 99)}, {}}, false);
    writer.m_firstMb = 0;
    writer.m_pocLsb = 4;
    writer.m_frameNum = 2;
    writer.m_temporal = true;
    // Every macroblock skipped: one run over the picture.
    const std::vector<uint8_t> b =
        writer.Picture({"B", true, 0, {CraftedSlice(kMbWidth * kMbHeight)}, {}}, false);
    for (const auto* part : {&p, &b}) {
        stream.insert(stream.end(), part->begin(), part->end());
        packets.push_back(part->size());
    }
    const h264test::Decoded one = h264test::DecodeAll(stream, packets, 1);
    ASSERT_EQ(one.firstError, QV_STATUS_OK);
    ASSERT_EQ(one.pictures.size(), 3u);  // IDR, B, P in output order
    const Picture& idr = one.pictures[0];
    const Picture& bPicture = one.pictures[1];
    const Picture& pPicture = one.pictures[2];
    const uint32_t width = 16 * kMbWidth;
    // Rows 0 to 28 of luma: above the filtered edge between rows 1 and 2 of macroblocks.
    for (uint32_t y = 0; y < 29; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            ASSERT_EQ(pPicture[i], 128) << "P luma at " << x << "," << y;
            ASSERT_EQ(bPicture[i], (idr[i] + 128 + 1) >> 1) << "B luma at " << x << "," << y;
        }
    for (const uint32_t workers : {2u, 3u, 8u})
        EXPECT_EQ(h264test::FirstDifference(h264test::DecodeAll(stream, packets, workers).pictures, one.pictures), "")
            << workers << " workers";
}

// Loops whose count the stream gives, at their bound and one past it. (The CABAC unary and
// Exp-Golomb runs have theirs in the CABAC tests: ref_idx, mvd, mb_qp_delta, coefficient levels;
// the skip run and the retry of a failing row in the concealment cases above.)
struct HeaderLoopCase {
    const char* name;
    std::function<void(h264test::SpsFields&, h264test::SliceFields&)> edit;
    size_t cutTo;  // bytes of the unit kept, 0 for all
    eQvStatus expected;
};

TEST(H264LoopBounds, SliceHeaderRunsEndWithinTheirBounds) {
    auto P = [](h264test::SliceFields& s, uint64_t activeMinus1) {
        s.nal_unit_type = 1;
        s.slice_type = 5;
        s.frame_num = 1;
        s.override = true;
        s.num_ref_idx_l0_active_minus1 = activeMinus1;
    };
    auto fieldP = [&](h264test::SpsFields& q, h264test::SliceFields& s) {
        q.frame_mbs_only_flag = false;
        s.field_pic_flag = true;
        P(s, 31);
    };
    auto commands = [](size_t n) { return std::vector<std::pair<uint64_t, uint64_t>>(n, {0, 0}); };
    auto operations = [](size_t n) { return std::vector<std::vector<uint64_t>>(n, {1, 0}); };
    const HeaderLoopCase cases[] = {
        {"16 modifications of 16 references", [&](auto&, auto& s) { P(s, 15); s.modification_l0 = commands(16); }, 0, QV_STATUS_OK},
        {"17 modifications of 16 references", [&](auto&, auto& s) { P(s, 15); s.modification_l0 = commands(17); }, 0, QV_ERROR_FAILED},
        {"32 modifications of 32 field references", [&](auto& q, auto& s) { fieldP(q, s); s.modification_l0 = commands(32); },
         0, QV_STATUS_OK},
        {"33 modifications of 32 field references", [&](auto& q, auto& s) { fieldP(q, s); s.modification_l0 = commands(33); },
         0, QV_ERROR_FAILED},
        {"2000 marking operations", [&](auto&, auto& s) { P(s, 0); s.mmco = operations(2000); }, 0, QV_STATUS_OK},
        {"marking operations running past the data", [&](auto&, auto& s) { P(s, 0); s.mmco = operations(2000); },
         600, QV_ERROR_FAILED},
    };
    for (const HeaderLoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        h264test::SpsFields sf;
        sf.num_ref_frames = 16;
        h264test::PpsFields pf;
        h264test::SliceFields slf;
        c.edit(sf, slf);
        const h264test::PaddedUnit su = h264test::PadUnit(h264test::WriteSps(sf));
        H264_SEQ_PARAM_SET_EXT sps;
        ASSERT_EQ(qvDecodeH264SequenceParamSet(&sps, su.data(), su.size), QV_STATUS_OK);
        const h264test::PaddedUnit pu = h264test::PadUnit(h264test::WritePps(pf));
        H264_PIC_PARAM_SET_EXT pps;
        ASSERT_EQ(qvDecodeH264PictureParamSet(&pps, pu.data(), pu.size, &sps), QV_STATUS_OK);
        std::vector<uint8_t> unit = h264test::WriteSliceHeader(slf, sf, pf);
        if (c.cutTo != 0) {
            ASSERT_LT(c.cutTo, unit.size());
            unit.resize(c.cutTo);
        }
        const h264test::PaddedUnit u = h264test::PadUnit(unit);
        H264_BIT_STREAM bs, reordering, marking;
        InitializeBitStream(bs, u.data(), u.data() + u.size);
        H264_SLICE_HEADER h;
        EXPECT_EQ(qvDecodeH264SliceHeader(h, bs, reordering, marking, sps, pps), c.expected);
    }
}

// SEI payloads: as many as the unit holds, and a size that runs past the unit's end, which ends
// the walk without reading beyond the unit and its guard.
TEST(H264LoopBounds, SeiWalkEndsWithTheUnit) {
    H264_SEQ_PARAM_SET sps{};
    sps.vuiParam.pic_struct_present_flag = 1;
    auto walk = [&](const std::vector<uint8_t>& rbsp, H264_SEI_PIC_TIMING& t) {
        std::vector<uint8_t> unit = {0, 0, 1, 6};
        unit.insert(unit.end(), rbsp.begin(), rbsp.end());
        const h264test::PaddedUnit u = h264test::PadUnit(unit, 0x00);
        return qvWalkH264SEIMessages(t, u.data(), u.size, sps);
    };
    std::vector<uint8_t> many;
    for (int i = 0; i < 5000; ++i)
        many.insert(many.end(), {5, 0});  // empty user_data_unregistered payloads
    many.insert(many.end(), {1, 1, 0x30, 0x80});  // pic_timing: pic_struct 3
    H264_SEI_PIC_TIMING t{};
    EXPECT_TRUE(walk(many, t));
    EXPECT_EQ(t.pic_struct, 3);
    // A payload of 300 bytes declared in a unit that holds 299 of them: the walk stops there.
    std::vector<uint8_t> past = {5, 0xFF, 45};
    past.resize(past.size() + 299, 0x11);
    EXPECT_FALSE(walk(past, t));
    past = {5, 0xFF, 44};
    past.resize(past.size() + 299, 0x11);
    past.insert(past.end(), {1, 1, 0x70, 0x80});  // then pic_timing: pic_struct 7
    EXPECT_TRUE(walk(past, t));
    EXPECT_EQ(t.pic_struct, 7);
}

}  // namespace

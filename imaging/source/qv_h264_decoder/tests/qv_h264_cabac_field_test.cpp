// CABAC field pictures from the test-side CABAC writer (I_PCM, Intra 16x16, I_NxN, P_L0_16x16
// with reference indices, vectors and residual under the 4x4 or, in High, the 8x8 transform,
// P_Skip, the B macroblocks; field residual contexts and scans), top or bottom field first,
// second fields over their first, frames among the pairs, decoded at every worker count against
// ffmpeg's decode of the same stream; damaged field slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "h264_cabac_slice_writer.h"
#include "h264_crafted_writer.h"
#include "h264_intra_support.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::CabacMbList;
using h264test::CabacStreamWriter;
using h264test::Picture;

constexpr uint32_t kW = 4, kFieldRows = 3;

struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<size_t> sizes;
    void Add(const std::vector<uint8_t>& part) {
        bytes.insert(bytes.end(), part.begin(), part.end());
        sizes.push_back(part.size());
    }
};

struct FieldCase {
    const char* name;
    int first;             // parity of the first field: 0 top, 1 bottom
    bool frames;           // every third picture a P frame
    bool intraSecond;      // the IDR's second field an I field, not a P field over the first
    uint32_t deblocking;   // disable_deblocking_filter_idc
    bool pcmOnly = false;  // no predicted intra macroblock
    bool oneSlice = false; // each field one slice, not two
    bool high = false;     // High, P macroblocks with the 8x8 transform
    bool c422 = false;     // High 4:2:2
    uint32_t bitDepth = 8;
};

// An IDR field of intra macroblocks and its second field, then five pictures: P field pairs
// whose reference ranges grow to four fields of both parities, each field in two slices (the
// second starting inside row 1, unless one slice is asked for), cabac_init_idc 0, 1 and 2 in turn; with frames, every third
// picture is a P frame.
Stream FieldPairs(uint32_t seed, const FieldCase& c) {
    CabacStreamWriter w(kW, 2 * kFieldRows, seed);
    w.AllowFields();
    w.SetDeblocking(c.deblocking);
    w.SetPcmOnly(c.pcmOnly);
    if (c.high)
        w.AllowTransform8x8();
    if (c.c422)
        w.UseChroma422();
    if (c.bitDepth != 8)
        w.SetBitDepth(c.bitDepth);
    Stream s;
    const uint32_t count = kW * kFieldRows;
    w.SetField(c.first);
    s.Add(w.Idr(0, w.RandomIntraMbs(count)));
    w.SetField(1 - c.first);
    if (c.intraSecond)
        s.Add(w.I(0, {{0, w.RandomIntraMbs(count)}}));
    else
        s.Add(w.P(0, 0, 0, {{0, w.RandomPMbs(count, 0)}}));
    uint32_t fields = 2;  // reference fields so far (num_ref_frames 4 keeps up to 8)
    for (uint32_t n = 1; n <= 5; ++n) {
        const uint32_t idc = n % 3;
        if (c.frames && n % 3 == 0) {
            w.SetField(-1);
            const uint32_t range = std::min(fields / 2, 4u) - 1;
            s.Add(w.P(n, range, idc, {{0, w.RandomPMbs(2 * count, range)}}));
            fields += 2;
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            w.SetField(k ? 1 - c.first : c.first);
            const uint32_t range = std::min(fields, 4u) - 1;
            if (c.oneSlice) {
                s.Add(w.P(n, range, idc, {{0, w.RandomPMbs(count, range)}}));
            } else {
                constexpr uint32_t split = 5;
                const CabacMbList a = w.RandomPMbs(split, range);
                const CabacMbList b = w.RandomPMbs(count - split, range);
                s.Add(w.P(n, range, idc, {{0, a}, {split, b}}));
            }
            ++fields;
        }
    }
    return s;
}

// ffmpeg's decode of the stream, which must hold no error ffmpeg can detect: what the writer
// gets wrong most often desynchronises the arithmetic decoder, which ffmpeg then reports.
std::vector<Picture> PeerOf(const qvts::TempDir& dir, const std::string& name, const std::vector<uint8_t>& stream,
                            bool c422 = false, bool deep = false) {
    const std::filesystem::path file = dir.path() / (name + ".264");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    const size_t luma = size_t(16 * kW) * 32 * kFieldRows;
    // Above 8 bits libavcodec's x86 bi-weighting departs from its own C code (and the standard's
    // formula) at many explicit weight pairs and at the implicit weights -64 and 128 of B fields
    // over two earlier fields: its C code is the peer there.
    std::vector<Picture> peer =
        h264test::FfmpegRawFrames(dir, file, std::string(c422 ? "yuv422p" : "yuv420p") + (deep ? "10le" : ""),
                                  (c422 ? 2 * luma : luma * 3 / 2) * (deep ? 2 : 1), deep ? "-cpuflags 0" : "");
    const qvts::CommandResult r = qvts::CachedPeerRun({"ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-err_detect",
                                                       "explode", "-xerror", "-i", "{in0}", "-f", "rawvideo", "-y",
                                                       "/dev/null"},
                                                      file, true);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "") << name;
    return peer;
}

// Our decode of the stream at each worker count: no error, and the peer's pictures.
void ExpectDecodesAs(const Stream& s, const std::vector<Picture>& peer, std::initializer_list<uint32_t> workers) {
    for (uint32_t w : workers) {
        const h264test::Decoded ours = h264test::DecodeAll(s.bytes, s.sizes, w);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK) << "workers " << w;
        EXPECT_EQ(h264test::FirstDifference(ours.pictures, peer), "") << "workers " << w;
    }
}

class H264CabacField : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qvts::HaveProgram("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is needed";
    }
    qvts::TempDir dir;
};

}  // namespace

TEST_F(H264CabacField, FieldPairsDecodeAsFfmpegDecodesThem) {
    const FieldCase cases[] = {
        {"top_first", 0, false, false, 1},          {"bottom_first", 1, false, false, 1},
        {"top_first_intra_pair", 0, false, true, 1}, {"bottom_first_frames", 1, true, false, 1},
        {"top_first_filtered", 0, true, false, 0},  {"bottom_first_filtered", 1, false, true, 0},
        // ffmpeg filters predicted intra macroblocks of field pictures under idc 2 unlike
        // under idc 0 even inside one slice (see below), so this case has I_PCM only.
        {"top_first_slice_edges", 0, true, false, 2, true},
        {"high_top_first_frames", 0, true, false, 1, false, false, true},
        {"high_bottom_first_filtered", 1, false, true, 0, false, false, true},
        {"high_422_top_first_frames", 0, true, false, 0, false, false, true, true},
        {"high_422_bottom_first", 1, false, false, 1, false, false, false, true},
        {"high10_top_first_filtered", 0, true, false, 0, false, false, true, false, 10},
        {"high_422_10bit_bottom_first", 1, false, true, 1, false, false, true, true, 10},
    };
    for (const FieldCase& c : cases) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const Stream s = FieldPairs(seed, c);
            const std::vector<Picture> peer = PeerOf(dir, c.name, s.bytes, c.c422, c.bitDepth > 8);
            ASSERT_EQ(peer.size(), 6u);
            ExpectDecodesAs(s, peer, {1u, 2u, 3u, 8u});
        }
    }
}

// The writer on frame pictures, which the decoder has long decoded: what fails here is the
// writer's, not the field rows'.
TEST_F(H264CabacField, WriterFramesDecodeAsFfmpegDecodesThem) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CabacStreamWriter w(kW, 2 * kFieldRows, seed);
        w.SetDeblocking(seed % 3);
        if (seed > 2)
            w.AllowTransform8x8();
        Stream s;
        const uint32_t count = 2 * kW * kFieldRows;
        s.Add(w.Idr(0, w.RandomIntraMbs(count)));
        for (uint32_t n = 1; n <= 4; ++n) {
            const uint32_t range = std::min(n, 4u) - 1;
            s.Add(w.P(n, range, n % 3, {{0, w.RandomPMbs(7, range)}, {7, w.RandomPMbs(count - 7, range)}}));
        }
        s.Add(w.I(5, {{0, w.RandomIntraMbs(count)}}));
        const std::vector<Picture> peer = PeerOf(dir, "frames", s.bytes);
        ASSERT_EQ(peer.size(), 6u);
        ExpectDecodesAs(s, peer, {1u, 3u});
    }
}

// Inside one slice disable_deblocking_filter_idc 2 filters every edge idc 0 filters. ffmpeg 5.1
// departs from that in field pictures with predicted intra macroblocks (its decode of such a
// stream changes with the idc alone), so ours under idc 2 is held to ffmpeg's decode of the same
// stream written with idc 0.
TEST_F(H264CabacField, OneSliceFieldsFilterUnderIdc2AsUnderIdc0) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FieldCase c{"one_slice", int(seed % 2), seed == 3, true, 2};
        c.oneSlice = true;
        const Stream s = FieldPairs(seed, c);
        c.deblocking = 0;
        const std::vector<Picture> peer = PeerOf(dir, "one_slice_idc0", FieldPairs(seed, c).bytes);
        ASSERT_EQ(peer.size(), 6u);
        ExpectDecodesAs(s, peer, {1u, 3u});
    }
}

// Where a B field stream carries scaling matrices: none; random lists in the sequence parameter
// set; in the picture parameter set; in both; or none in the sequence parameter set and the
// first picture parameter set, and random lists in a second one that every second field of a
// pair refers to; lists in the sequence parameter set and a second picture parameter set of its
// own lists for every second field.
enum class Scaling { None, Sps, Pps, Both, SecondFieldPps, SpsAndSecondFieldPps };

struct BFieldCase {
    const char* name;
    int first;
    uint32_t deblocking;
    uint32_t weightedBipred;  // 0 default, 1 explicit (random tables), 2 implicit
    bool high = false;
    bool c422 = false;
    uint32_t bitDepth = 8;
    int32_t qpOffset = 0;  // pic_init_qp_minus26
    Scaling scaling = Scaling::None;  // with lists, levels of at most 3
};

// Random scaling lists, each absent, the default one or of entries 6 to 24, the 4x4 ones before
// the 8x8 ones. Default lists scale some coefficients by up to 42 / 16, so streams with them
// keep their levels small (see BFieldCase).
std::vector<std::vector<int64_t>> RandomScalingLists(std::mt19937& gen) {
    std::vector<std::vector<int64_t>> lists(8);
    for (size_t i = 0; i < lists.size(); ++i) {
        const uint32_t r = gen() % 5;
        if (r == 0)
            continue;
        if (r == 1) {
            lists[i] = {0};
            continue;
        }
        lists[i].resize(i < 6 ? 16 : 64);
        for (int64_t& v : lists[i])
            v = 6 + int64_t(gen() % 19);
    }
    return lists;
}

// Explicit weights for each index of both ranges: weights of either sign (-64 to 63, so every
// pair's sum stays within -128..127), offsets, some flags clear; logWD 0 to 7, at 7 every flag
// set, as the default weight 128 would take a pair past that sum.
void RandomWeights(std::mt19937& gen, h264test::PictureFields& p) {
    p.lumaLog2WeightDenom = gen() % 8;
    p.chromaLog2WeightDenom = gen() % 8;
    for (int l = 0; l < 2; ++l) {
        p.weights[l].resize(p.ranges[l] + 1);
        for (h264test::WeightEntry& e : p.weights[l]) {
            e.luma_weight_flag = gen() % 3 != 0 || p.lumaLog2WeightDenom == 7;
            e.luma_weight = int64_t(gen() % 128) - 64;
            e.luma_offset = int64_t(gen() % 41) - 20;
            e.chroma_weight_flag = gen() % 3 != 0 || p.chromaLog2WeightDenom == 7;
            for (int c = 0; c < 2; ++c) {
                e.chroma_weight[c] = int64_t(gen() % 128) - 64;
                e.chroma_offset[c] = int64_t(gen() % 41) - 20;
            }
        }
    }
}

// Field pairs and frames over 4x6 macroblocks (4x3 per field), first field of parity first, in
// decoding order with their picture order counts: an IDR field pair (0, 1; the second field P),
// a P field pair (12, 13), a B field pair (4, 5) over that pair's fields, a B frame (8) over the
// field pairs, a P frame (24), a reference B field pair (16, 17) over the frame's fields, its
// second field also over its first, a B field pair (20, 21), a P field pair (36, 37) over the
// reference B fields and a B field pair (28, 29). Each B slice draws spatial or temporal direct
// prediction; the first field of a B pair has two slices, the second starting inside row 1.
Stream BFields(uint32_t seed, const BFieldCase& c) {
    CabacStreamWriter w(kW, 2 * kFieldRows, seed);
    w.AllowFields();
    w.CountPictureOrder();
    w.SetDeblocking(c.deblocking);
    w.Pps().weighted_bipred_idc = c.weightedBipred;
    w.Pps().pic_init_qp_minus26 = c.qpOffset;
    if (c.high)
        w.AllowTransform8x8();
    if (c.c422)
        w.UseChroma422();
    if (c.bitDepth != 8)
        w.SetBitDepth(c.bitDepth);
    std::mt19937 gen(seed);
    std::mt19937 lists(seed + 100);
    const bool secondPps = c.scaling == Scaling::SecondFieldPps || c.scaling == Scaling::SpsAndSecondFieldPps;
    if (c.scaling == Scaling::Sps || c.scaling == Scaling::Both || c.scaling == Scaling::SpsAndSecondFieldPps) {
        w.Sps().seq_scaling_matrix_present_flag = true;
        w.Sps().scaling_lists = RandomScalingLists(lists);
    }
    if (c.scaling == Scaling::Pps || c.scaling == Scaling::Both) {
        w.Pps().pic_scaling_matrix_present_flag = true;
        w.Pps().scaling_lists = RandomScalingLists(lists);
    }
    if (c.scaling != Scaling::None)
        w.SetLevelCap(3);
    if (secondPps) {
        h264test::PpsFields other = w.Pps();
        other.pic_parameter_set_id = 1;
        other.pic_scaling_matrix_present_flag = true;
        other.scaling_lists = RandomScalingLists(lists);
        w.AddPps(other);
    }
    Stream s;
    const uint32_t n = kW * kFieldRows;
    const int second = 1 - c.first;
    auto picture = [&](char type, uint32_t frameNum, uint32_t poc, const uint32_t (&r)[2], bool reference,
                       uint32_t count, bool split) {
        h264test::PictureFields p;
        p.type = type;
        p.frameNum = frameNum;
        p.poc = poc;
        p.ranges[0] = r[0];
        p.ranges[1] = r[1];
        p.cabacInitIdc = gen() % 3;
        p.spatial = gen() % 2 != 0;
        p.reference = reference;
        if (type == 'B' && c.weightedBipred == 1)
            RandomWeights(gen, p);
        auto mbs = [&](uint32_t k) { return type == 'B' ? w.RandomBMbs(k, r) : w.RandomPMbs(k, r[0]); };
        if (split) {
            const CabacMbList a = mbs(5);
            s.Add(w.Picture(p, {{0, a}, {5, mbs(count - 5)}}));
        } else {
            s.Add(w.Picture(p, {{0, mbs(count)}}));
        }
    };
    auto pair = [&](char type, uint32_t frameNum, uint32_t poc, const uint32_t (&r0)[2], const uint32_t (&r1)[2],
                    bool reference) {
        w.SetField(c.first);
        picture(type, frameNum, poc, r0, reference, n, type == 'B');
        w.SetField(second);
        w.UsePps(secondPps ? 1 : 0);
        picture(type, frameNum, poc + 1, r1, reference, n, false);
        w.UsePps(0);
    };
    auto frame = [&](char type, uint32_t frameNum, uint32_t poc, const uint32_t (&r)[2]) {
        w.SetField(-1);
        picture(type, frameNum, poc, r, type == 'P', 2 * n, false);
    };
    w.SetField(c.first);
    s.Add(w.Idr(0, w.RandomIntraMbs(n)));
    w.SetField(second);
    picture('P', 0, 1, {0, 0}, true, n, false);
    pair('P', 1, 12, {1, 0}, {2, 0}, true);
    pair('B', 2, 4, {1, 1}, {2, 1}, false);
    frame('B', 2, 8, {0, 1});
    frame('P', 2, 24, {1, 0});
    pair('B', 3, 16, {3, 1}, {2, 2}, true);
    pair('B', 4, 20, {1, 1}, {1, 3}, false);
    pair('P', 4, 36, {3, 0}, {3, 0}, true);
    pair('B', 5, 28, {2, 1}, {1, 1}, false);
    return s;
}

// B field pictures under CABAC: B_Skip, B_Direct_16x16 (spatial and temporal, over colocated
// field pairs, frames and, for the B frame, a field pair), B_L0, B_L1 and B_Bi_16x16 with both
// lists' indices and vectors, intra macroblocks in B slices; top and bottom field first, default
// and implicit weights, filtered and not, Main and High.
TEST_F(H264CabacField, BFieldsDecodeAsFfmpegDecodesThem) {
    const BFieldCase cases[] = {
        {"top_first", 0, 1, 0},          {"bottom_first_filtered", 1, 0, 0},
        {"top_first_implicit", 0, 0, 2}, {"bottom_first_implicit", 1, 1, 2},
        {"high_top_first", 0, 0, 2, true}, {"high_bottom_first", 1, 1, 0, true},
    };
    for (const BFieldCase& c : cases) {
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const Stream s = BFields(seed, c);
            const std::vector<Picture> peer = PeerOf(dir, c.name, s.bytes);
            ASSERT_EQ(peer.size(), 9u);
            ExpectDecodesAs(s, peer, {1u, 2u, 3u, 8u});
        }
    }
}

// B field pictures as above in the deeper and wider formats: 4:2:2, 10 bits, scaling matrices
// from either parameter set or both, a second picture parameter set for second fields; default,
// explicit and implicit weights; QP high enough that 10-bit residual leaves 16 bits, and below 0.
void ExpectBFieldCases(const qvts::TempDir& dir, std::initializer_list<BFieldCase> cases) {
    for (const BFieldCase& c : cases) {
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            const Stream s = BFields(seed, c);
            const std::vector<Picture> peer = PeerOf(dir, c.name, s.bytes, c.c422, c.bitDepth > 8);
            ASSERT_EQ(peer.size(), 9u);
            ExpectDecodesAs(s, peer, {1u, 2u, 3u, 8u});
        }
    }
}

TEST_F(H264CabacField, BFields422DecodeAsFfmpegDecodesThem) {
    ExpectBFieldCases(dir, {
                               {"b422_top_first", 0, 1, 0, true, true},
                               {"b422_bottom_first_implicit", 1, 0, 2, true, true},
                               {"b422_top_first_explicit", 0, 0, 1, false, true},
                           });
}

TEST_F(H264CabacField, BFields10BitDecodeAsFfmpegDecodesThem) {
    ExpectBFieldCases(dir, {
                               {"b10_top_first_implicit", 0, 0, 2, true, false, 10},
                               {"b10_bottom_first_explicit_high_qp", 1, 1, 1, true, false, 10, 16},
                               {"b10_top_first_low_qp", 0, 0, 0, true, false, 10, -34},
                               {"b422_10_bottom_first_implicit", 1, 0, 2, true, true, 10},
                               {"b422_10_top_first_explicit_high_qp", 0, 1, 1, true, true, 10, 16},
                           });
}

TEST_F(H264CabacField, BFieldsWithScalingMatricesDecodeAsFfmpegDecodesThem) {
    ExpectBFieldCases(dir, {
                               {"bscale_sps_top_first_implicit", 0, 0, 2, true, false, 8, 0, Scaling::Sps},
                               {"bscale_pps_bottom_first_explicit", 1, 1, 1, true, false, 8, 0, Scaling::Pps},
                               {"bscale_second_field_pps", 0, 0, 0, true, false, 8, 0, Scaling::SecondFieldPps},
                               {"bscale_422_both_bottom_first", 1, 0, 2, true, true, 8, 0, Scaling::Both},
                           });
}

TEST_F(H264CabacField, BFieldsWithScalingMatrices10BitDecodeAsFfmpegDecodesThem) {
    ExpectBFieldCases(dir, {
                               {"bscale10_sps_top_first_explicit", 0, 1, 1, true, false, 10, 8, Scaling::Sps},
                               {"bscale10_422_second_field_pps", 1, 0, 2, true, true, 10, 0,
                                Scaling::SpsAndSecondFieldPps},
                           });
}

// The IDR field pair (of the stream's format) that closes a damaged stream, and ffmpeg's decode
// of the whole.
std::vector<Picture> EndWithIdrPair(const qvts::TempDir& dir, const char* name, Stream& s, bool c422 = false,
                                    uint32_t bitDepth = 8) {
    CabacStreamWriter w(kW, 2 * kFieldRows, 9);
    w.AllowFields();
    if (c422)
        w.UseChroma422();
    if (bitDepth != 8)
        w.SetBitDepth(bitDepth);
    w.SetField(0);
    s.Add(w.Idr(1, w.RandomIntraMbs(kW * kFieldRows)));
    w.SetField(1);
    s.Add(w.I(0, {{0, w.RandomIntraMbs(kW * kFieldRows)}}));
    return PeerOf(dir, name, s.bytes, c422, bitDepth > 8);
}

// Damaged CABAC field slices: every cut of a second field's packet (a P field over the IDR
// field, High, two reference fields after it) and random bit flips in the field slices of P and
// B streams (B also in 4:2:2 10-bit with matrices and explicit weights) decode without a crash
// or a hang, identically at every worker count, and the IDR field pair after them is ffmpeg's.
TEST_F(H264CabacField, DamagedFieldSlicesDecodeSafely) {
    {
        CabacStreamWriter w(kW, 2 * kFieldRows, 5);
        w.AllowFields();
        w.AllowTransform8x8();
        w.SetDeblocking(0);
        Stream s;
        const uint32_t n = kW * kFieldRows;
        w.SetField(0);
        s.Add(w.Idr(0, w.RandomIntraMbs(n)));
        w.SetField(1);
        s.Add(w.P(0, 0, 1, {{0, w.RandomPMbs(n, 0)}}));
        for (int k = 0; k < 2; ++k) {
            w.SetField(k);
            s.Add(w.P(1, 1, 2, {{0, w.RandomPMbs(5, 1)}, {5, w.RandomPMbs(n - 5, 1)}}));
        }
        const std::vector<Picture> peer = EndWithIdrPair(dir, "cuts", s);
        ASSERT_EQ(peer.size(), 3u);
        h264test::ExpectSecondPacketCutsDecodeSafely(s.bytes, s.sizes, peer.back());
    }
    const BFieldCase deepB = {"flips_b422_10", 0, 0, 1, true, true, 10, 0, Scaling::SpsAndSecondFieldPps};
    for (int b = 0; b < 3; ++b) {
        const char* name = b == 2 ? deepB.name : b ? "flips_b" : "flips_p";
        SCOPED_TRACE(name);
        Stream s = b == 2 ? BFields(5, deepB)
                   : b    ? BFields(5, {"flips_b", 1, 0, 2, true})
                          : FieldPairs(5, {"flips_p", 0, true, false, 0, false, false, true});
        const size_t damageable = s.sizes.size();
        const std::vector<Picture> peer = EndWithIdrPair(dir, name, s, b == 2, b == 2 ? 10 : 8);
        ASSERT_FALSE(peer.empty());
        std::mt19937 rng(17 + b);
        for (int trial = 0; trial < 40; ++trial) {
            std::vector<uint8_t> damaged = s.bytes;
            for (int k = 0; k < 1 + trial % 4; ++k) {
                const size_t packet = 1 + rng() % (damageable - 1);  // a field or frame after the IDR field
                size_t start = 0;
                for (size_t i = 0; i < packet; ++i)
                    start += s.sizes[i];
                const size_t at = start + 8 + rng() % (s.sizes[packet] - 8);  // behind the slice header's start
                damaged[at] ^= uint8_t(1u << (rng() % 8));
            }
            SCOPED_TRACE("trial " + std::to_string(trial));
            h264test::ExpectDamagedStreamDecodesSafely(damaged, s.sizes, 1 + trial % 8, peer.back());
        }
    }
}

// Not a check: writes the CABAC field seeds of qv_h264_decoder_fuzz (tests/qv_h264_decoder_fuzz_
// seeds) into the folder QV_H264_FIELD_SEEDS names, each stream behind the target's pick byte
// (bit 0 three workers, bits 1-2 the destination size), its pictures cut by 2-byte big-endian
// length prefixes. Run with --gtest_also_run_disabled_tests.
TEST_F(H264CabacField, DISABLED_WriteFuzzSeeds) {
    const char* folder = std::getenv("QV_H264_FIELD_SEEDS");
    ASSERT_NE(folder, nullptr) << "QV_H264_FIELD_SEEDS names no folder";
    struct Seed {
        const char* name;
        uint8_t pick;
        Stream stream;
    };
    const Seed seeds[] = {
        {"cabac_fields_top_frames", 0x00, FieldPairs(7, {"", 0, true, false, 1})},
        {"cabac_fields_bottom_threads", 0x01, FieldPairs(7, {"", 1, false, true, 0})},
        {"cabac_fields_slice_edges_threads", 0x05, FieldPairs(7, {"", 0, false, false, 2, true})},
        {"cabac_fields_high_8x8", 0x02, FieldPairs(7, {"", 1, true, false, 0, false, false, true})},
        {"cabac_fields_422_10bit_threads", 0x07, FieldPairs(7, {"", 0, false, false, 0, false, false, true, true, 10})},
        {"cabac_b_fields_top_threads", 0x03, BFields(7, {"", 0, 1, 0})},
        {"cabac_b_fields_bottom_implicit_high", 0x00, BFields(7, {"", 1, 0, 2, true})},
        {"cabac_b_fields_422_10bit_matrices_threads", 0x03,
         BFields(7, {"", 1, 0, 1, true, true, 10, 0, Scaling::SpsAndSecondFieldPps})},
    };
    for (const Seed& seed : seeds) {
        const Stream& s = seed.stream;
        std::vector<uint8_t> out = {seed.pick};
        size_t at = 0;
        for (size_t size : s.sizes) {
            ASSERT_LT(size, 65536u);
            out.push_back(uint8_t(size >> 8));
            out.push_back(uint8_t(size));
            out.insert(out.end(), s.bytes.begin() + ptrdiff_t(at), s.bytes.begin() + ptrdiff_t(at + size));
            at += size;
        }
        std::ofstream(std::filesystem::path(folder) / seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    }
}

// CAVLC B pictures decoded by the core with its decoding unit, every frame equal to ffmpeg's
// decode of the same x264 stream, byte for byte, at every worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/CH264FusionCore.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Decoded;
using h264test::DecodeAll;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct GateCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;
    const char* filter = nullptr;  // a -vf chain over testsrc2
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

// Main profile without the 8x8 transform: the CAVLC B rows of frame pictures.
const char* const kBase = "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 4 ";
// The same under CABAC.
const char* const kCabacBase = "--no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 4 ";

using Fixture = h264test::PeerFixture;
using h264test::ExpectPeersPictures;

Fixture MakeFixture(const qvts::TempDir& dir, const GateCase& c, bool filtered, const char* base = kBase) {
    return h264test::MakeGateFixture(dir, c, filtered, base, base != kBase);
}

// One gate case of a coder at 1 and 3 workers; under CABAC every slice also ends with its last
// macroblock where its data ends.
void ExpectGateCase(const GateCase& c, bool filtered, const char* base) {
    qvts::TempDir dir;
    const Fixture f = MakeFixture(dir, c, filtered, base);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(c.frames));
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        ExpectPeersPictures(f, f.fx.stream, workers, c.width, c.height);
    }
    if (base == kCabacBase)
        h264test::ExpectEverySliceEndsWithItsLastMacroblock(f.fx.stream, f.fx.packetSizes, f.peer, true);
}

// Whether some B slice header of the stream carries field = value.
bool IsBSliceHeader(const h264test::TraceSection& s) {
    if (s.kind != "Slice Header")
        return false;
    for (const h264test::TraceField& f : s.fields)
        if (f.name == "slice_type")
            return f.value % 5 == 1;
    return false;
}

// The NAL units of an Annex B stream: where each payload (from its header byte) starts and ends.
struct NalUnit {
    size_t begin;
    size_t end;
};
std::vector<NalUnit> NalUnits(const std::vector<uint8_t>& s) {
    std::vector<NalUnit> units;
    for (size_t i = 0; i + 3 <= s.size(); ++i) {
        if (s[i] != 0 || s[i + 1] != 0 || s[i + 2] != 1)
            continue;
        if (!units.empty()) {
            size_t end = i;
            while (end > units.back().begin && s[end - 1] == 0)
                --end;
            units.back().end = end;
        }
        units.push_back({i + 3, s.size()});
        i += 2;
    }
    return units;
}

// A stream whose NAL units of one kind have single-bit fields rewritten: for the k-th section
// of that kind in the trace (counted over the stream), edit(k, section) names the fields to
// flip. The payload is unescaped, flipped and escaped again, so packet sizes may change.
struct EditedStream {
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    size_t flips = 0;
};
EditedStream FlipFields(const qvts::CodecFixture& fx, const std::string& kind, uint32_t nalMask,
                        const std::function<std::vector<std::string>(size_t, const h264test::TraceSection&)>& edit) {
    std::string error;
    const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(fx.file, &error);
    std::vector<const h264test::TraceSection*> ofKind;
    for (const h264test::TraceSection& s : sections)
        if (s.kind == kind)
            ofKind.push_back(&s);
    EditedStream out;
    const std::vector<NalUnit> units = NalUnits(fx.stream);
    std::vector<size_t> packetEnds;
    size_t at = 0;
    for (size_t size : fx.packetSizes)
        packetEnds.push_back(at += size);
    out.packets.assign(fx.packetSizes.size(), 0);
    size_t copied = 0;
    size_t k = 0;
    size_t packet = 0;
    // Original bytes [from, from + n) or, for an edited payload, n bytes standing for the
    // payload that starts at from; either goes to the packets the original bytes were in.
    auto emit = [&](const uint8_t* p, size_t n, size_t from, bool original = true) {
        for (size_t i = 0; i < n; ++i) {
            const size_t pos = original ? from + i : from;
            while (packet + 1 < packetEnds.size() && pos >= packetEnds[packet])
                ++packet;
            out.stream.push_back(p[i]);
            out.packets[packet] += 1;
        }
    };
    for (const NalUnit& u : units) {
        const uint32_t type = fx.stream[u.begin] & 0x1F;
        emit(fx.stream.data() + copied, u.begin - copied, copied);
        copied = u.begin;
        if (((nalMask >> type) & 1) == 0 || k >= ofKind.size())
            continue;
        const h264test::TraceSection& section = *ofKind[k];
        const std::vector<std::string> names = edit(k++, section);
        if (names.empty())
            continue;
        std::vector<uint8_t> rbsp;
        int rawZeros = 0;
        for (size_t i = u.begin; i < u.end; ++i) {
            const uint8_t b = fx.stream[i];
            if (rawZeros >= 2 && b == 3) {
                rawZeros = 0;
                continue;
            }
            rbsp.push_back(b);
            rawZeros = b == 0 ? rawZeros + 1 : 0;
        }
        for (const h264test::TraceField& f : section.fields)
            for (const std::string& name : names)
                if (f.name == name && f.length == 1 && size_t(f.position / 8) < rbsp.size()) {
                    rbsp[size_t(f.position / 8)] ^= uint8_t(0x80u >> (f.position % 8));
                    ++out.flips;
                }
        std::vector<uint8_t> escaped;
        int zeros = 0;
        for (uint8_t b : rbsp) {
            if (zeros >= 2 && b <= 3) {
                escaped.push_back(3);
                zeros = 0;
            }
            escaped.push_back(b);
            zeros = b == 0 ? zeros + 1 : 0;
        }
        emit(escaped.data(), escaped.size(), u.begin, false);
        copied = u.end;
    }
    emit(fx.stream.data() + copied, fx.stream.size() - copied, copied);
    return out;
}

// ffmpeg's decode of the edited stream, all the case's pictures; ours equal at 1 and 3 workers.
void ExpectFfmpegsOfEdited(const qvts::TempDir& dir, const std::string& name, const EditedStream& e, const GateCase& c) {
    const std::vector<Picture> peer = h264test::FfmpegYuv420Of(dir, name, e.stream, c.width, c.height);
    ASSERT_EQ(peer.size(), size_t(c.frames));
    for (uint32_t workers : {1u, 3u}) {
        const Decoded ours = DecodeAll(e.stream, e.packets, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        h264test::ExpectSameYuv420Pictures(ours.pictures, peer, c.width, c.height);
    }
}

}  // namespace

// Each case with the loop filter off (--no-deblock) and on.
class H264BGate : public ::testing::TestWithParam<std::tuple<GateCase, bool>> {};

TEST_P(H264BGate, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    ExpectGateCase(std::get<0>(GetParam()), std::get<1>(GetParam()), kBase);
}

// The same cases under CABAC.
class H264BGateCabac : public ::testing::TestWithParam<std::tuple<GateCase, bool>> {};

TEST_P(H264BGateCabac, FramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    ExpectGateCase(std::get<0>(GetParam()), std::get<1>(GetParam()), kCabacBase);
}

const auto kGateCases = ::testing::Combine(
        ::testing::Values(GateCase{"pyramid", 176, 144, 16, ""}, GateCase{"pyramid_cif", 352, 288, 12, ""},
                          GateCase{"spatial", 176, 144, 16, "--direct spatial"},
                          GateCase{"temporal", 176, 144, 16, "--direct temporal"},
                          GateCase{"temporal_cif", 352, 288, 12, "--direct temporal --partitions all"},
                          GateCase{"auto", 176, 144, 16, "--direct auto"},
                          GateCase{"weightb", 176, 144, 16, "--weightb --direct temporal", "fade=in:0:16"},
                          GateCase{"no_weightb", 176, 144, 16, "--no-weightb"},
                          GateCase{"b_adapt2", 176, 144, 20, "--b-adapt 2 --direct auto"},
                          GateCase{"open_gop", 176, 144, 24, "--open-gop --keyint 10"},
                          GateCase{"idr_boundaries", 176, 144, 30, "--keyint 12 --min-keyint 12"},
                          GateCase{"slices", 352, 288, 12, "--slices 4"},
                          GateCase{"slice_mbs", 176, 144, 16, "--slice-max-mbs 30 --direct temporal"},
                          GateCase{"sub8x8", 176, 144, 16, "--partitions all --subme 9"},
                          GateCase{"sub8x8_temporal", 176, 144, 16, "--partitions all --subme 9 --direct temporal"},
                          GateCase{"qp26", 176, 144, 16, "--aq-mode 0 --qp 26"},
                          GateCase{"noise", 176, 144, 12, "--partitions all --qp 20", "noise=alls=40:allf=t+u"},
                          GateCase{"scroll", 176, 144, 16, "--me esa --merange 32 --direct auto",
                                   "scroll=h=0.01:v=0.007"}),
        ::testing::Bool());

std::string GateCaseName(const ::testing::TestParamInfo<std::tuple<GateCase, bool>>& i) {
    return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "_filtered" : "");
}

INSTANTIATE_TEST_SUITE_P(X264, H264BGate, kGateCases, GateCaseName);
INSTANTIATE_TEST_SUITE_P(X264, H264BGateCabac, kGateCases, GateCaseName);

// direct_8x8_inference_flag 0: a progressive stream without the 8x8 transform parses the same,
// and direct prediction then works per 4x4 block of the colocated macroblock.
TEST(H264BEdited, NoDirectInferenceEqualsFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* options : {"--direct temporal --partitions all --subme 9", "--direct spatial --partitions all --subme 9"}) {
        SCOPED_TRACE(options);
        const GateCase c{"inference0", 176, 144, 16, options};
        const Fixture f = MakeFixture(dir, c, false);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        const EditedStream e = FlipFields(f.fx, "Sequence Parameter Set", 1u << 7, [](size_t, const h264test::TraceSection& s) {
            for (const h264test::TraceField& fd : s.fields)
                if (fd.name == "direct_8x8_inference_flag" && fd.value == 1)
                    return std::vector<std::string>{"direct_8x8_inference_flag"};
            return std::vector<std::string>{};
        });
        ASSERT_GE(e.flips, 1u);
        ExpectFfmpegsOfEdited(dir, "inference0", e, c);
    }
}

// direct_spatial_mv_pred_flag flipped in every other B slice: temporal direct where the encoder
// chose spatial and the reverse, so both derivations meet pictures neither was made for.
TEST(H264BEdited, FlippedDirectModeEqualsFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    for (const char* options : {"--direct auto --slices 2", "--direct temporal --partitions all", "--direct spatial --weightb"}) {
        SCOPED_TRACE(options);
        const GateCase c{"flipped", 176, 144, 16, options};
        const Fixture f = MakeFixture(dir, c, true);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        const EditedStream e = FlipFields(f.fx, "Slice Header", (1u << 1) | (1u << 5),
                                          [](size_t k, const h264test::TraceSection& s) {
                                              if (!IsBSliceHeader(s) || k % 2)
                                                  return std::vector<std::string>{};
                                              return std::vector<std::string>{"direct_spatial_mv_pred_flag"};
                                          });
        ASSERT_GE(e.flips, 2u);
        ExpectFfmpegsOfEdited(dir, "flipped", e, c);
    }
}

// Damaged B data under either coder: every cut of a B picture's packet and random bit flips in B slices decode
// without a crash or a hang, identically at every worker count. The B pictures are no
// references, so every other picture stays ffmpeg's.
class H264BDamage : public ::testing::TestWithParam<bool> {};

TEST_P(H264BDamage, TruncationsAndBitFlipsDecodeSafely) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const GateCase c{"damage", 64, 48, 8, "--keyint 4 --b-pyramid none --bframes 2 --slices 2 --direct auto --weightb",
                     "fade=in:0:8"};
    const Fixture f = MakeFixture(dir, c, false, GetParam() ? kCabacBase : kBase);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 8u);
    const std::vector<size_t>& sizes = f.fx.packetSizes;
    std::string error;
    std::vector<size_t> bPackets;
    for (const h264test::TraceSection& t : h264test::TraceHeaders(f.fx.file, &error))
        if (IsBSliceHeader(t) && (bPackets.empty() || bPackets.back() != t.packet))
            bPackets.push_back(t.packet);
    ASSERT_GE(bPackets.size(), 2u) << error;
    auto startOf = [&](size_t packet) {
        size_t at = 0;
        for (size_t i = 0; i < packet; ++i)
            at += sizes[i];
        return at;
    };
    // At most the damaged picture differs from ffmpeg's.
    auto expectOthersEqual = [&](const Decoded& d, const std::string& what) {
        ASSERT_EQ(d.pictures.size(), f.peer.size()) << what;
        size_t differing = 0;
        for (size_t i = 0; i < f.peer.size(); ++i)
            differing += d.pictures[i] != f.peer[i];
        EXPECT_LE(differing, 1u) << what;
    };
    const size_t b = bPackets[0];
    const size_t start = startOf(b);
    for (size_t cut = 0; cut <= sizes[b]; ++cut) {
        std::vector<uint8_t> s(f.fx.stream.begin(), f.fx.stream.begin() + ptrdiff_t(start + cut));
        s.insert(s.end(), f.fx.stream.begin() + ptrdiff_t(start + sizes[b]), f.fx.stream.end());
        std::vector<size_t> packets = sizes;
        packets[b] = cut;
        const Decoded one = DecodeAll(s, packets, 1);
        // A cut inside the first slice header loses the picture; every other stays.
        if (one.pictures.size() + 1 == f.peer.size()) {
            EXPECT_EQ(one.pictures.back(), f.peer.back()) << "cut at " << cut;
        } else {
            expectOthersEqual(one, "cut at " + std::to_string(cut));
        }
        if (cut % 5 == 0) {
            const Decoded three = DecodeAll(s, packets, 3);
            EXPECT_EQ(three.pictures, one.pictures) << "cut at " << cut;
        }
    }
    std::mt19937 rng(17);
    for (int trial = 0; trial < 150; ++trial) {
        std::vector<uint8_t> s = f.fx.stream;
        const size_t packet = bPackets[size_t(trial) % bPackets.size()];
        for (int k = 0; k < 1 + trial % 4; ++k)
            s[startOf(packet) + 8 + rng() % (sizes[packet] - 8)] ^= uint8_t(1u << (rng() % 8));
        const Decoded one = DecodeAll(s, sizes, 1);
        const Decoded more = DecodeAll(s, sizes, 1 + trial % 8);
        EXPECT_EQ(more.pictures, one.pictures) << "trial " << trial;
        if (one.pictures.size() == f.peer.size())
            expectOthersEqual(one, "trial " + std::to_string(trial));
    }
}

INSTANTIATE_TEST_SUITE_P(Coders, H264BDamage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "cabac" : "cavlc"); });


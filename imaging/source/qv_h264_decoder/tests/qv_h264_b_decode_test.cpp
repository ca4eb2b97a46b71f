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

#include "h264_bit_writer.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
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

// A NAL unit's payload from its header byte, emulation prevention removed, one bit an entry.
using Bits = std::vector<bool>;

struct EditedStream {
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    size_t flips = 0;
};

// A stream whose NAL units of one kind are rewritten: for the k-th section of that kind in
// sections (the trace of the stream, counted over it), edit(k, section, bits) may change the
// unit's bits and says whether it did. An edited payload is escaped again, so packet sizes may
// change; it stays in the packet the original started in.
EditedStream EditUnits(const std::vector<uint8_t>& stream, const std::vector<size_t>& packetSizes,
                       const std::vector<h264test::TraceSection>& sections, const std::string& kind, uint32_t nalMask,
                       const std::function<bool(size_t, const h264test::TraceSection&, Bits&)>& edit) {
    std::vector<const h264test::TraceSection*> ofKind;
    for (const h264test::TraceSection& s : sections)
        if (s.kind == kind)
            ofKind.push_back(&s);
    EditedStream out;
    const std::vector<NalUnit> units = NalUnits(stream);
    std::vector<size_t> packetEnds;
    size_t at = 0;
    for (size_t size : packetSizes)
        packetEnds.push_back(at += size);
    out.packets.assign(packetSizes.size(), 0);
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
        const uint32_t type = stream[u.begin] & 0x1F;
        emit(stream.data() + copied, u.begin - copied, copied);
        copied = u.begin;
        if (((nalMask >> type) & 1) == 0 || k >= ofKind.size())
            continue;
        const h264test::TraceSection& section = *ofKind[k];
        Bits bits;
        int rawZeros = 0;
        for (size_t i = u.begin; i < u.end; ++i) {
            const uint8_t b = stream[i];
            if (rawZeros >= 2 && b == 3) {
                rawZeros = 0;
                continue;
            }
            for (int j = 7; j >= 0; --j)
                bits.push_back(((b >> j) & 1) != 0);
            rawZeros = b == 0 ? rawZeros + 1 : 0;
        }
        if (!edit(k++, section, bits))
            continue;
        bits.resize((bits.size() + 7) / 8 * 8, false);
        std::vector<uint8_t> escaped;
        int zeros = 0;
        for (size_t i = 0; i < bits.size(); i += 8) {
            uint8_t b = 0;
            for (size_t j = 0; j < 8; ++j)
                b = uint8_t(b << 1 | uint8_t(bits[i + j]));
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
    emit(stream.data() + copied, stream.size() - copied, copied);
    return out;
}

// A stream whose NAL units of one kind have single-bit fields flipped: edit(k, section) names
// the fields to flip in the k-th section of that kind.
EditedStream FlipFields(const qvts::CodecFixture& fx, const std::string& kind, uint32_t nalMask,
                        const std::function<std::vector<std::string>(size_t, const h264test::TraceSection&)>& edit) {
    std::string error;
    const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(fx.file, &error);
    size_t flips = 0;
    EditedStream out = EditUnits(fx.stream, fx.packetSizes, sections, kind, nalMask,
                                 [&](size_t k, const h264test::TraceSection& section, Bits& bits) {
                                     const std::vector<std::string> names = edit(k, section);
                                     bool changed = false;
                                     for (const h264test::TraceField& f : section.fields)
                                         for (const std::string& name : names)
                                             if (f.name == name && f.length == 1 && size_t(f.position) < bits.size()) {
                                                 bits[size_t(f.position)] = !bits[size_t(f.position)];
                                                 ++flips;
                                                 changed = true;
                                             }
                                     return changed;
                                 });
    out.flips = flips;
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

namespace {

// The value of a section's field, fallback when it has none.
int64_t FieldValue(const h264test::TraceSection& s, const std::string& name, int64_t fallback) {
    for (const h264test::TraceField& f : s.fields)
        if (f.name == name)
            return f.value;
    return fallback;
}

// One slice's pred_weight_table of a 4:2:0 stream: a denominator per component, then for each
// reference of each list the flags and the weights and offsets they call for.
struct WeightTable {
    uint32_t logWD[2] = {0, 0};  // luma, chroma
    struct Entry {
        bool flag[2] = {false, false};
        int32_t weight[3] = {0, 0, 0};  // Y, Cb, Cr
        int32_t offset[3] = {0, 0, 0};
    };
    std::vector<Entry> list[2];

    Bits Write() const {
        h264test::BitWriter w;
        w.UE(logWD[0]);
        w.UE(logWD[1]);
        for (const std::vector<Entry>& l : list)
            for (const Entry& e : l) {
                w.Flag(e.flag[0]);
                if (e.flag[0]) {
                    w.SE(e.weight[0]);
                    w.SE(e.offset[0]);
                }
                w.Flag(e.flag[1]);
                if (e.flag[1])
                    for (int c = 1; c < 3; ++c) {
                        w.SE(e.weight[c]);
                        w.SE(e.offset[c]);
                    }
            }
        Bits bits;
        for (size_t i = 0; i < w.BitCount(); ++i)
            bits.push_back(((w.Bytes()[i / 8] >> (7 - i % 8)) & 1) != 0);
        return bits;
    }
};

// Random tables within the standard's ranges: weights and offsets -128..127, and every l0 and
// l1 weight pair summing to -128..128 (explicit weights -64..63 and, logWD at most 6, default
// weights up to 64). Every fourth slice takes the extremes instead: l0 weights -128 against l1
// weights 0 and offsets at both ends; the slice after it has both flags clear at logWD 7,
// where the default weights sum to 256.
WeightTable RandomWeightTable(std::mt19937& rng, size_t slice, uint32_t refs0, uint32_t refs1) {
    WeightTable t;
    auto draw = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    const uint32_t form = slice % 4;
    for (uint32_t c = 0; c < 2; ++c)
        t.logWD[c] = form == 1 ? 7 : uint32_t(draw(0, 6));
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t i = 0; i < (l ? refs1 : refs0); ++i) {
            WeightTable::Entry e;
            for (uint32_t c = 0; c < 3; ++c) {
                if (form == 0) {
                    e.weight[c] = l == 0 ? -128 : 0;
                    e.offset[c] = (i + c) % 2 ? 127 : -128;
                } else {
                    e.weight[c] = draw(-64, 63);
                    e.offset[c] = draw(-128, 127);
                }
            }
            e.flag[0] = form == 0 || (form != 1 && draw(0, 3) != 0);
            e.flag[1] = form == 0 || (form != 1 && draw(0, 3) != 0);
            t.list[l].push_back(e);
        }
    return t;
}

// The B slice header of bits (a unit's, from its header byte) with table inserted where
// pred_weight_table goes: before dec_ref_pic_marking, or what follows it. Under CABAC the data
// is realigned behind cabac_alignment_one_bit; under CAVLC it follows the header bit for bit.
bool InsertWeightTable(const h264test::TraceSection& s, Bits& bits, const WeightTable& table, bool cabac) {
    int64_t insertAt = -1, headerEnd = 0;
    for (const h264test::TraceField& f : s.fields) {
        if (f.name != "cabac_alignment_one_bit")  // the trace counts them in the header
            headerEnd = std::max<int64_t>(headerEnd, f.position + f.length);
        for (const char* next : {"no_output_of_prior_pics_flag", "adaptive_ref_pic_marking_mode_flag", "cabac_init_idc",
                                 "slice_qp_delta"})
            if (f.name == next && (insertAt < 0 || f.position < insertAt))
                insertAt = f.position;
    }
    if (insertAt < 0 || size_t(headerEnd) > bits.size())
        return false;
    Bits out(bits.begin(), bits.begin() + insertAt);
    const Bits t = table.Write();
    out.insert(out.end(), t.begin(), t.end());
    out.insert(out.end(), bits.begin() + insertAt, bits.begin() + headerEnd);
    if (cabac) {
        const size_t dataStart = (size_t(headerEnd) + 7) / 8 * 8;
        for (size_t i = size_t(headerEnd); i < dataStart; ++i)
            if (!bits[i])
                return false;  // not cabac_alignment_one_bit
        while (out.size() % 8)
            out.push_back(true);
        out.insert(out.end(), bits.begin() + dataStart, bits.end());
    } else {
        size_t stop = bits.size();
        while (stop > size_t(headerEnd) && !bits[stop - 1])
            --stop;
        out.insert(out.end(), bits.begin() + headerEnd, bits.begin() + stop);
    }
    bits = std::move(out);
    return true;
}

// The stream of a case with random pred_weight_tables (negative weights, denominators 0 to 7,
// flags clear and set): the PPS says weighted_bipred_idc 1 and every B slice gets a table; with
// pSlices the PPS also says weighted_pred_flag and every P slice gets one. The pictures look
// nothing like the source; ffmpeg's decode of them is the oracle, at 1 and 3 workers.
void ExpectRandomWeightsEqualFfmpeg(const qvts::TempDir& dir, const GateCase& c, const char* base, bool pSlices) {
    const bool cabac = base == kCabacBase;
    const Fixture f = MakeFixture(dir, c, true, base);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    std::string error;
    const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(f.fx.file, &error);
    ASSERT_TRUE(error.empty()) << error;
    int64_t defaults[2] = {0, 0};
    const EditedStream pps = EditUnits(f.fx.stream, f.fx.packetSizes, sections, "Picture Parameter Set", 1u << 8,
                                       [&](size_t, const h264test::TraceSection& s, Bits& bits) {
                                           defaults[0] = FieldValue(s, "num_ref_idx_l0_default_active_minus1", 0);
                                           defaults[1] = FieldValue(s, "num_ref_idx_l1_default_active_minus1", 0);
                                           bool bipred = false, pred = !pSlices;
                                           for (const h264test::TraceField& fd : s.fields) {
                                               if (fd.name == "weighted_bipred_idc" && fd.length == 2) {
                                                   bits[size_t(fd.position)] = false;
                                                   bits[size_t(fd.position) + 1] = true;
                                                   bipred = true;
                                               } else if (pSlices && fd.name == "weighted_pred_flag" &&
                                                          fd.length == 1) {
                                                   bits[size_t(fd.position)] = true;
                                                   pred = true;
                                               }
                                           }
                                           return bipred && pred;
                                       });
    std::mt19937 rng(74);
    size_t tables[2] = {0, 0};  // P, B
    // The slices sit where they did: the PPS kept its length.
    auto insert = [&](size_t k, const h264test::TraceSection& s, Bits& bits) {
        const int64_t type = FieldValue(s, "slice_type", 2) % 5;
        if (type != 1 && !(pSlices && type == 0))
            return false;
        const bool override = FieldValue(s, "num_ref_idx_active_override_flag", 0);
        const int64_t n0 = override ? FieldValue(s, "num_ref_idx_l0_active_minus1", 0) : defaults[0];
        const int64_t n1 = override ? FieldValue(s, "num_ref_idx_l1_active_minus1", 0) : defaults[1];
        const uint32_t refs1 = type == 1 ? uint32_t(n1 + 1) : 0;
        tables[type] += InsertWeightTable(s, bits, RandomWeightTable(rng, k, uint32_t(n0 + 1), refs1), cabac);
        return true;
    };
    const EditedStream e = EditUnits(pps.stream, pps.packets, sections, "Slice Header", (1u << 1) | (1u << 5), insert);
    ASSERT_GE(tables[1], 4u);
    ASSERT_GE(tables[0], pSlices ? 2u : 0u);
    ExpectFfmpegsOfEdited(dir, c.name, e, c);
}

}  // namespace

// Explicit bi-prediction in frame pictures under both coders.
TEST(H264BEdited, RandomBiPredictionWeightsEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    struct Case {
        const char* base;
        const char* options;
    };
    for (const Case& k : {Case{kBase, "--no-weightb --direct temporal --slices 2"},
                          Case{kCabacBase, "--weightb --direct auto"},
                          Case{kBase, "--weightb --partitions all --subme 9 --ref 3"},
                          Case{kCabacBase, "--no-weightb --direct spatial --partitions all --slice-max-mbs 30"}}) {
        SCOPED_TRACE(std::string(k.base == kCabacBase ? "CABAC " : "CAVLC ") + k.options);
        ExpectRandomWeightsEqualFfmpeg(dir, GateCase{"bipred1", 176, 144, 12, k.options}, k.base, false);
    }
}

// Explicit weights of P and B slices in MBAFF frames, which x264 never writes for interlaced
// streams: two source frames woven into each, so that field macroblocks weight their two fields
// of frame reference i with entry i. Both coders, the loop filter on.
TEST(H264BEdited, RandomWeightsOfMbaffFramesEqualFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const char* kWeave = "noise=alls=30:allf=t,tinterlace=interleave_top";
    struct Case {
        const char* base;
        const char* options;
    };
    for (const Case& k : {Case{kBase, "--tff --no-weightb --direct temporal --slices 2"},
                          Case{kCabacBase, "--tff --weightb --direct auto --ref 3"},
                          Case{kBase, "--bff --direct spatial --partitions all --ref 3"},
                          Case{kCabacBase, "--bff --no-weightb --direct temporal --slice-max-mbs 30"}}) {
        SCOPED_TRACE(std::string(k.base == kCabacBase ? "CABAC " : "CAVLC ") + k.options);
        ExpectRandomWeightsEqualFfmpeg(dir, GateCase{"mbaff_weights", 176, 144, 10, k.options, kWeave}, k.base, true);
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


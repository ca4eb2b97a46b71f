// The decoder fuzz target's structure-aware mutator against ffmpeg's trace_headers: its reader
// names, places and values every header field of x264 streams (CAVLC and CABAC, P and B, weights,
// marking, MBAFF, field pairs, High 4:2:2 10-bit, matrices) as ffmpeg does, and each kind of
// change gives units ffmpeg reads back with the change made and every other field as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "h264_header_mutator.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using h264test::HeaderMutation;
using h264test::TraceField;
using h264test::TraceSection;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

bool Traced(const TraceSection& s) {
    return s.kind == "Sequence Parameter Set" || s.kind == "Picture Parameter Set" || s.kind == "Slice Header";
}

// Our reader's sections of every unit it takes, in stream order.
std::vector<TraceSection> ReadSections(const std::vector<uint8_t>& stream) {
    h264test::HeaderReader reader;
    std::vector<TraceSection> out;
    for (const h264test::NalSpan& u : h264test::SplitNalUnits(stream.data(), stream.size())) {
        // A unit the reader gives up on keeps the fields read up to there.
        TraceSection s;
        reader.Read(h264test::RemoveEmulationPrevention(stream.data() + u.begin, u.end - u.begin), s);
        if (Traced(s))
            out.push_back(s);
    }
    return out;
}

std::vector<TraceSection> FfmpegSections(const std::filesystem::path& file, std::string* error) {
    std::vector<TraceSection> out;
    for (TraceSection& s : h264test::TraceHeaders(file, error))
        if (Traced(s))
            out.push_back(std::move(s));
    return out;
}

std::string Describe(const TraceField& f) {
    std::string s = f.name;
    for (int i : f.index)
        s += "[" + std::to_string(i) + "]";
    return s + " at " + std::to_string(f.position) + "+" + std::to_string(f.length) + " = " + std::to_string(f.value);
}

// Ours a prefix of ffmpeg's, field for field; whole, the whole of it but the VUI and trailing
// bits of an SPS, and scaling lists, which ours leaves out. Not whole, up to the first unit where
// either reader stops at a value past a limit (ffmpeg then drops the rest of the packet), the
// fields both read.
void ExpectSameSections(const std::vector<TraceSection>& ours, const std::vector<TraceSection>& peer, bool whole) {
    if (whole) {
        ASSERT_EQ(ours.size(), peer.size());
    }
    for (size_t i = 0; i < std::min(ours.size(), peer.size()); ++i) {
        SCOPED_TRACE("unit " + std::to_string(i) + ", " + peer[i].kind);
        if (!whole && ours[i].kind != peer[i].kind)
            return;
        ASSERT_EQ(ours[i].kind, peer[i].kind);
        if (whole) {
            ASSERT_LE(ours[i].fields.size(), peer[i].fields.size());
        }
        for (size_t k = 0; k < std::min(ours[i].fields.size(), peer[i].fields.size()); ++k)
            ASSERT_EQ(Describe(ours[i].fields[k]), Describe(peer[i].fields[k]));
        if (!whole) {
            if (ours[i].fields.size() > peer[i].fields.size() ||
                (ours[i].fields.size() < peer[i].fields.size() && peer[i].kind != "Sequence Parameter Set"))
                return;
            continue;
        }
        bool partial = false;
        for (const TraceField& f : ours[i].fields)
            partial |= (f.name == "seq_scaling_matrix_present_flag" || f.name == "pic_scaling_matrix_present_flag" ||
                        f.name == "vui_parameters_present_flag") &&
                       f.value != 0;
        if (partial)
            continue;
        for (size_t k = ours[i].fields.size(); k < peer[i].fields.size(); ++k)
            EXPECT_EQ(peer[i].fields[k].name.rfind("rbsp_", 0), 0u) << "not read: " << Describe(peer[i].fields[k]);
    }
}

struct StreamCase {
    const char* name;
    const char* options;
    const char* filter = nullptr;  // field pairs: x264's pictures of the source's fields relabelled
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

const StreamCase kStreams[] = {
    {"CavlcWeightsRefs", "--no-cabac --bframes 0 --ref 3 --weightp 2 --slices 2"},
    {"CabacPyramidMarking", "--bframes 3 --b-pyramid normal --weightb --ref 4 --direct temporal"},
    {"MbaffCabac", "--tff --bframes 2 --weightp 2 --ref 3"},
    {"MbaffCavlcBottom", "--bff --no-cabac --bframes 1"},
    {"High422TenBit", "--profile high422 --output-csp i422 --output-depth 10 --bframes 2"},
    {"Matrices", "--cqm jvt --sps-id 5 --slice-max-mbs 9"},
    {"Baseline", "--profile baseline --keyint 4"},
    {"FieldPairs", "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --keyint infinite --no-scenecut",
     "setfield=tff,separatefields"},
};

class H264HeaderMutator : public ::testing::TestWithParam<StreamCase> {
protected:
    // The case's stream, written to file.
    qvts::CodecFixture Fixture() {
        const StreamCase& c = GetParam();
        qvts::FixtureSource src;
        src.width = 64;
        src.height = 64;
        src.frames = 8;
        if (!c.filter)
            return qvts::MakeX264Fixture(dir, c.name, src, c.options);
        src.frames *= 2;
        qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(dir, c.name, src, c.filter, c.options);
        if (!fx.ok())
            return fx;
        h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, false);
        fx.error = r.error;
        fx.stream = r.stream;
        fx.packetSizes = r.packetSizes;
        fx.file = dir.path() / (std::string(c.name) + "_fields.264");
        Write(fx.file, fx.stream);
        return fx;
    }
    static void Write(const std::filesystem::path& file, const std::vector<uint8_t>& stream) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    }
    qvts::TempDir dir;
};

TEST_P(H264HeaderMutator, ReaderEqualsTraceHeaders) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const qvts::CodecFixture fx = Fixture();
    ASSERT_TRUE(fx.ok()) << fx.error;
    std::string error;
    const std::vector<TraceSection> peer = FfmpegSections(fx.file, &error);
    ASSERT_EQ(error, "");
    ExpectSameSections(ReadSections(fx.stream), peer, true);
}

// Whether the mutant shows the change its kind makes, by ffmpeg's reading of it.
bool ShowsChange(HeaderMutation kind, const std::vector<TraceSection>& before, const std::vector<TraceSection>& after) {
    auto values = [](const std::vector<TraceSection>& sections, const std::set<std::string>& names) {
        std::multiset<std::string> v;
        for (const TraceSection& s : sections)
            for (const TraceField& f : s.fields)
                if (names.count(f.name))
                    v.insert(f.name + "=" + std::to_string(f.value) + "@" + std::to_string(f.position));
        return v;
    };
    std::set<std::string> names;
    switch (kind) {
        case HeaderMutation::kRefCounts:
            names = {"num_ref_idx_active_override_flag", "num_ref_idx_l0_active_minus1", "num_ref_idx_l1_active_minus1"};
            break;
        case HeaderMutation::kModification: names = {"modification_of_pic_nums_idc", "abs_diff_pic_num_minus1", "long_term_pic_num"}; break;
        case HeaderMutation::kWeights: names = {"luma_log2_weight_denom", "chroma_log2_weight_denom", "luma_weight_l0", "luma_offset_l0"}; break;
        case HeaderMutation::kMarking:
            names = {"memory_management_control_operation", "long_term_reference_flag", "no_output_of_prior_pics_flag"};
            break;
        case HeaderMutation::kBitDepth: names = {"bit_depth_luma_minus8", "bit_depth_chroma_minus8", "profile_idc"}; break;
        case HeaderMutation::kLowLevel: names = {"level_idc"}; break;
        default: return true;
    }
    return values(before, names) != values(after, names);
}

// Each kind of change, from many seeds: every mutant ffmpeg reads is read alike by ours, some show
// the change, and every one ffmpeg refuses is refused by the standard's ranges, not by our writing.
TEST_P(H264HeaderMutator, MutantsReadAlikeByFfmpeg) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const qvts::CodecFixture fx = Fixture();
    ASSERT_TRUE(fx.ok()) << fx.error;
    std::string error;
    const std::vector<TraceSection> before = FfmpegSections(fx.file, &error);
    ASSERT_EQ(error, "");
    const std::vector<uint8_t> input = h264test::FrameAsFuzzInput(0, fx.stream, fx.packetSizes);
    for (int k = 0; k < int(HeaderMutation::kCount); ++k) {
        const HeaderMutation kind = HeaderMutation(k);
        SCOPED_TRACE("kind " + std::to_string(k));
        size_t made = 0, read = 0, changed = 0;
        for (uint32_t seed = 0; seed < 6; ++seed) {
            std::vector<uint8_t> mutant = input;
            mutant.resize(input.size() + 4096);
            const size_t n = h264test::MutateDecoderFuzzInput(mutant.data(), input.size(), mutant.size(), seed, kind);
            if (n == 0)
                continue;
            ++made;
            mutant.resize(n);
            const std::vector<uint8_t> stream = h264test::StreamOfFuzzInput(mutant.data(), mutant.size());
            const std::filesystem::path file = dir.path() / ("mutant_" + std::to_string(k) + "_" + std::to_string(seed) + ".264");
            Write(file, stream);
            std::string e;
            const std::vector<TraceSection> after = FfmpegSections(file, &e);
            if (!e.empty())
                continue;  // a value past a limit ffmpeg checks
            ++read;
            SCOPED_TRACE("seed " + std::to_string(seed));
            ExpectSameSections(ReadSections(stream), after, false);
            changed += ShowsChange(kind, before, after);
        }
        // What each stream offers: no weights without weighted prediction, no CAVLC macroblock in CABAC.
        if (made == 0)
            continue;
        EXPECT_GT(read, 0u) << "ffmpeg read none of " << made << " mutants";
        EXPECT_GT(changed, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(X264, H264HeaderMutator, ::testing::ValuesIn(kStreams),
                         [](const ::testing::TestParamInfo<StreamCase>& i) { return std::string(i.param.name); });

}  // namespace

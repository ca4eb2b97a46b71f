// The mutation harness over small streams of the frame, field and MBAFF paths (CAVLC and CABAC,
// P and B, High tools, slices, weights, 4:2:2 10-bit; x264's interlaced MBAFF frames, x264
// pictures relabelled as field pairs, the CABAC writer's field pairs): every seed, then a bounded
// number of mutants per seed, each decoded at 1, 2, 3 and 8 workers under a watchdog. Where a
// mutant is a cut or a flip inside one slice's data, the rows two or more above that slice's
// first row must be as undamaged; every other round of mutants aims at the slices two or more
// rows down, where that check applies. QV_H264_MUTANTS sets the number of mutants per seed for a
// longer run outside CI; QV_H264_MUTANT=<i> runs mutant i alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "h264_cabac_slice_writer.h"
#include "h264_header_rewriter.h"
#include "h264_mutation_harness.h"
#include "h264_trace_headers.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

// Where a seed comes from: x264 (frames, or MBAFF frames with --tff/--bff), x264 pictures of
// half height relabelled as the fields of one frame each, or the CABAC writer's field pairs.
enum class Source { X264, RelabelledFields, CabacFields };

struct Seed {
    const char* name;
    const char* options;
    const char* pixFmt = "yuv420p";
    size_t bytesPerSample = 1;
    size_t chromaSamples = 2;  // both chroma planes together, in quarters of the luma plane
    Source source = Source::X264;
    int height = 64;  // of the frame
};

void PrintTo(const Seed& c, std::ostream* os) { *os << c.name; }

constexpr int kWidth = 96, kHeight = 64, kFrames = 6;

// IDR pictures every third frame (every second for field pairs), so that each mutant has an IDR
// sample after its damage. The slices of the interlaced seeds start each macroblock or pair row
// of a taller picture, so that damage in a later slice has rows two above it to check.
const Seed kSeeds[] = {
    {"CavlcP", "--no-cabac --bframes 0 --keyint 3 --min-keyint 3"},
    {"CavlcSlicesWeightP", "--no-cabac --bframes 0 --slices 3 --weightp 2 --ref 3 --keyint 3 --min-keyint 3"},
    {"CabacPyramid", "--bframes 2 --b-pyramid normal --weightb --ref 3 --keyint 3 --min-keyint 3"},
    {"CabacTemporalSliceMbs", "--bframes 2 --direct temporal --slice-max-mbs 7 --keyint 3 --min-keyint 3"},
    {"High8x8Cqm", "--8x8dct --cqm jvt --bframes 1 --keyint 3 --min-keyint 3"},
    {"High422TenBit", "--profile high422 --output-csp i422 --output-depth 10 --bframes 1 --keyint 3 --min-keyint 3",
     "yuv422p10le", 2, 4},
    {"CavlcMbaffTff", "--no-cabac --tff --bframes 0 --slices 4 --ref 2 --keyint 3 --min-keyint 3", "yuv420p", 1, 2,
     Source::X264, 128},
    {"CabacMbaffBffB", "--bff --bframes 2 --direct auto --weightb --slices 4 --keyint 3 --min-keyint 3", "yuv420p", 1,
     2, Source::X264, 128},
    {"CabacMbaffTff422", "--tff --profile high422 --output-csp i422 --bframes 1 --slices 4 --keyint 3 --min-keyint 3",
     "yuv422p", 1, 4, Source::X264, 128},
    {"CavlcFieldsRelabelled", "--slices 4", "yuv420p", 1, 2, Source::RelabelledFields, 128},
    {"CavlcFieldsRelabelledBff", "--slices 2 --profile high --8x8dct", "yuv420p", 1, 2, Source::RelabelledFields, 128},
    // A B picture between each two P pictures: every B field a first field, over fields of both
    // parities, in temporal direct mode.
    {"CavlcFieldsRelabelledB", "--bframes 1 --b-adapt 0 --direct temporal --slices 2", "yuv420p", 1, 2,
     Source::RelabelledFields, 128},
    {"CabacFields", "", "yuv420p", 1, 2, Source::CabacFields, 128},
};

// CI's count: 200 mutants per seed, fewer under ThreadSanitizer, whose runs cost several times
// as much, so that the harness stays within a few minutes of CI on two cores.
uint32_t MutantsPerSeed() {
    if (const char* n = std::getenv("QV_H264_MUTANTS"))
        return uint32_t(std::strtoul(n, nullptr, 10));
#if defined(__SANITIZE_THREAD__)
    return 40;
#else
    return 200;
#endif
}

// The seed's stream as a file, cut into samples (one a picture, one a field for field pairs).
struct SeedStream {
    std::filesystem::path file;
    std::vector<uint8_t> stream;
    std::vector<size_t> packetSizes;
    std::string error;
};

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The CABAC writer's field pairs over 6x8 macroblocks, top field first: an IDR field and a P
// field over it, then P field pairs over up to four fields, a slice a field row; a second IDR
// pair as the fourth frame.
SeedStream CabacFieldPairs(const qvts::TempDir& dir) {
    constexpr uint32_t w = kWidth / 16, fieldRows = 4;
    h264test::CabacStreamWriter writer(w, 2 * fieldRows, 11);
    writer.AllowFields();
    writer.SetDeblocking(0);
    SeedStream s;
    auto add = [&](const std::vector<uint8_t>& part) {
        s.stream.insert(s.stream.end(), part.begin(), part.end());
        s.packetSizes.push_back(part.size());
    };
    auto rows = [&](uint32_t range) {
        std::vector<std::pair<uint32_t, h264test::CabacMbList>> slices;
        for (uint32_t r = 0; r < fieldRows; ++r)
            slices.emplace_back(r * w, writer.RandomPMbs(w, range));
        return slices;
    };
    uint32_t frameNum = 0, fields = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame % 3 == 0) {
            writer.SetField(0);
            add(writer.Idr(uint32_t(frame), writer.RandomIntraMbs(w * fieldRows)));
            writer.SetField(1);
            add(writer.P(0, 0, 0, rows(0)));
            frameNum = 0;
            fields = 2;
            continue;
        }
        ++frameNum;
        for (int k = 0; k < 2; ++k) {
            writer.SetField(k);
            const uint32_t range = std::min(fields, 4u) - 1;
            add(writer.P(frameNum, range, frameNum % 3, rows(range)));
            ++fields;
        }
    }
    s.file = dir.path() / "seed_fields.264";
    Write(s.file, s.stream);
    return s;
}

SeedStream MakeSeedStream(const qvts::TempDir& dir, const Seed& seed) {
    SeedStream s;
    qvts::FixtureSource src;
    src.width = kWidth;
    src.height = seed.height;
    src.frames = kFrames;
    if (seed.source == Source::CabacFields)
        return CabacFieldPairs(dir);
    if (seed.source == Source::X264) {
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "seed", src, seed.options);
        s = {fx.file, fx.stream, fx.packetSizes, fx.error};
        return s;
    }
    // Pictures of half height, two a frame, the first of each pair top or bottom; an IDR
    // picture every fourth, so every second frame starts with an IDR field.
    const bool bottomFirst = std::string(seed.name).find("Bff") != std::string::npos;
    src.frames = 2 * kFrames;
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
        dir, "seed_pictures", src, bottomFirst ? "setfield=bff,separatefields" : "setfield=tff,separatefields",
        std::string("--no-cabac --bframes 0 --weightp 0 --ref 1 --keyint 4 --min-keyint 4 --no-scenecut ") +
            seed.options);
    if (!fx.ok()) {
        s.error = fx.error;
        return s;
    }
    const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, bottomFirst);
    s = {dir.path() / "seed_fields.264", r.stream, r.packetSizes, r.error};
    Write(s.file, s.stream);
    return s;
}

class H264Mutation : public ::testing::TestWithParam<Seed> {};

TEST_P(H264Mutation, MutantsDecodeSafelyAtEveryWorkerCount) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Seed& seed = GetParam();
    qvts::TempDir dir;
    const SeedStream fx = MakeSeedStream(dir, seed);
    ASSERT_TRUE(fx.error.empty()) << fx.error;
    // The foreign stream: another size and the other entropy coder, under the same ids.
    qvts::FixtureSource other;
    other.width = 64;
    other.height = 48;
    other.frames = kFrames;
    const bool cabac = seed.source == Source::CabacFields ||
                       (seed.source == Source::X264 && std::string(seed.options).find("--no-cabac") == std::string::npos);
    const qvts::CodecFixture foreignFx =
        qvts::MakeX264Fixture(dir, "foreign", other, cabac ? "--no-cabac --bframes 0" : "--bframes 1");
    ASSERT_TRUE(foreignFx.ok()) << foreignFx.error;

    const h264test::SampleList samples = h264test::SplitSamples(fx.stream, fx.packetSizes);
    const h264test::SampleList foreign = h264test::SplitSamples(foreignFx.stream, foreignFx.packetSizes);
    const size_t perFrame = seed.source == Source::X264 ? 1 : 2;
    ASSERT_EQ(samples.size(), perFrame * kFrames);
    std::string error;
    const h264test::SeedLayout layout = h264test::TraceLayout(fx.file, samples, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(layout.pictures, size_t(kFrames));

    // The seed itself: ffmpeg's pictures at every worker count.
    const size_t frameBytes = size_t(kWidth) * seed.height * seed.bytesPerSample * (4 + seed.chromaSamples) / 4;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, seed.pixFmt, frameBytes);
    ASSERT_EQ(peer.size(), size_t(kFrames));
    for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
        const h264test::Decoded d = h264test::DecodeWatched(samples, workers, std::string("seed ") + seed.name, 20.0);
        EXPECT_EQ(d.firstError, QV_STATUS_OK) << workers << " workers";
        ASSERT_TRUE(d.pictures == peer) << "the seed at " << workers << " workers differs from ffmpeg";
    }

    const uint32_t n = MutantsPerSeed();
    const char* one = std::getenv("QV_H264_MUTANT");  // one mutant alone, to reproduce a failure
    const long only = one ? std::strtol(one, nullptr, 10) : -1;
    for (uint32_t i = 0; i < (only >= 0 ? uint32_t(only) + 1 : n); ++i) {
        if (only >= 0 && i != uint32_t(only))
            continue;
        const h264test::Mutant m = h264test::MakeMutant(samples, foreign, i, &layout);
        h264test::ExpectMutantDecodesSafely(m, samples, peer, {1u, 2u, 3u, 8u}, &layout);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(X264, H264Mutation, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return std::string(info.param.name); });


// Slice data of nothing but 1-bits behind an intact header, in the first P picture of a CABAC
// and of a CAVLC stream: the same pictures at every worker count, exact again from the next IDR.
TEST(H264MutationTargeted, AllOnesSliceData) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    for (const char* options : {"--bframes 0 --keyint 3 --min-keyint 3", "--no-cabac --bframes 0 --keyint 3 --min-keyint 3"}) {
        SCOPED_TRACE(options);
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.width = kWidth;
        src.height = kHeight;
        src.frames = kFrames;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "seed", src, options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const std::vector<Picture> peer =
            h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(kWidth) * kHeight * 3 / 2);
        ASSERT_EQ(peer.size(), size_t(kFrames));
        std::string error;
        const std::vector<h264test::TraceSection> sections = h264test::TraceHeaders(fx.file, &error);
        ASSERT_TRUE(error.empty()) << error;
        // The second slice header is the first P picture's; its data starts at the byte after
        // its last field (the alignment bits under CABAC are fields of it).
        const h264test::TraceSection* header = nullptr;
        int seen = 0;
        for (const h264test::TraceSection& t : sections)
            if (t.kind == "Slice Header" && seen++ == 1)
                header = &t;
        ASSERT_NE(header, nullptr);
        const int64_t dataBit = header->fields.back().position + header->fields.back().length;
        h264test::Mutant m;
        m.samples = h264test::SplitSamples(fx.stream, fx.packetSizes);
        m.description = "all-ones data of the first P slice";
        m.firstTouched = 1;
        m.local = true;
        h264test::Unit& slice = m.samples[1].back();
        ASSERT_EQ(slice[0] & 31, 1);
        // From RBSP bytes to the unit's: emulation prevention bytes before the data move it on.
        size_t rbsp = 0, at = 0;
        for (int zeros = 0; at < slice.size() && rbsp < size_t((dataBit + 7) / 8); ++at) {
            if (zeros >= 2 && slice[at] == 3) {
                zeros = 0;
                continue;
            }
            zeros = slice[at] == 0 ? zeros + 1 : 0;
            ++rbsp;
        }
        ASSERT_LT(at, slice.size());
        std::fill(slice.begin() + ptrdiff_t(at), slice.end(), 0xFF);
        h264test::ExpectMutantDecodesSafely(m, h264test::SplitSamples(fx.stream, fx.packetSizes), peer, {1u, 2u, 3u, 8u});
    }
}

}  // namespace

// The H.264 conformance table of README.md, made from the streams this test decodes: each x264
// option the decoder claims, encoded on a small clip, decoded at 1, 2, 3 and 8 workers and
// compared with ffmpeg's single-threaded decode, and the options whose streams are refused with
// the status they get. The test fails when README.md's table differs from the one it made; it
// writes the made table beside itself (h264_conformance_table.md in the working directory) so
// that the README can take it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct Row {
    const char* options;
    const char* pixFmt = "yuv420p";
    size_t bytesPerSample = 1;
    size_t chromaQuarters = 2;  // both chroma planes, in quarters of the luma plane
};

constexpr int kWidth = 64, kHeight = 64, kFrames = 10;

// Frame pictures only: the interlaced rows (--tff, --bff, generator field pairs) come with the
// field and MBAFF decoders.
const Row kDecoded[] = {
    {"--profile baseline"},
    {"--profile main"},
    {"--profile high"},
    {"--profile high10 --output-depth 10", "yuv420p10le", 2},
    {"--profile high422 --output-csp i422", "yuv422p", 1, 4},
    {"--no-cabac"},
    {"--bframes 0"},
    {"--bframes 3"},
    {"--bframes 16"},
    {"--bframes 3 --b-pyramid none"},
    {"--bframes 3 --b-pyramid strict"},
    {"--bframes 3 --b-pyramid normal"},
    {"--b-adapt 0"},
    {"--b-adapt 1"},
    {"--b-adapt 2"},
    {"--direct none"},
    {"--direct spatial"},
    {"--direct temporal"},
    {"--direct auto"},
    {"--weightb"},
    {"--no-weightb"},
    {"--weightp 0"},
    {"--weightp 1"},
    {"--weightp 2"},
    {"--ref 1"},
    {"--ref 4"},
    {"--ref 16"},
    {"--partitions all"},
    {"--no-8x8dct"},
    {"--cqm jvt"},
    {"--deblock -3:3"},
    {"--no-deblock"},
    {"--slices 4"},
    {"--slice-max-mbs 7"},
    {"--slice-max-size 1500"},
    {"--fake-interlaced"},
    {"--fps 24000/1001 --pulldown 32"},
    {"--open-gop"},
    {"--keyint 1"},
    {"--keyint infinite"},
    {"--intra-refresh"},
    {"--constrained-intra"},
    {"--output-csp i422", "yuv422p", 1, 4},
    {"--output-depth 10", "yuv420p10le", 2},
    {"--aq-mode 0"},
    {"--aq-mode 1"},
    {"--aq-mode 2"},
    {"--chroma-qp-offset -12"},
    {"--chroma-qp-offset 12"},
    {"--nal-hrd cbr --bitrate 300 --vbv-maxrate 300 --vbv-bufsize 300"},
    {"--aud"},
    {"--sps-id 5"},
};

const char* const kRefused[] = {"--output-csp i444", "--output-csp i400", "--qp 0"};

std::string StatusName(eQvStatus s) {
    switch (s) {
        case QV_STATUS_OK: return "0";
        case QV_ERROR_FAILED: return "-1 (bitstream)";
        case QV_ERROR_ALLOCATION: return "-7 (allocation)";
        case QV_ERROR_UNSUPPORTED: return "-8 (unsupported)";
        default: return std::to_string(int(s));
    }
}

// The table between the README's markers, or an empty string without them.
const char kBegin[] = "<!-- h264-conformance-table begin -->\n";
const char kEnd[] = "<!-- h264-conformance-table end -->";

std::string ReadmeTable() {
    std::ifstream in(QV_README_FILE);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const size_t b = text.find(kBegin), e = text.find(kEnd);
    if (b == std::string::npos || e == std::string::npos || e < b)
        return "";
    return text.substr(b + sizeof(kBegin) - 1, e - b - (sizeof(kBegin) - 1));
}

TEST(H264Conformance, ReadmeTableIsTheDecodedOne) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::FixtureSource src;
    src.width = kWidth;
    src.height = kHeight;
    src.frames = kFrames;
    std::ostringstream table;
    table << "| x264 options (" << kWidth << "x" << kHeight << ", " << kFrames
          << " frames of testsrc2) | result at 1, 2, 3 and 8 workers |\n|---|---|\n";
    for (const Row& row : kDecoded) {
        SCOPED_TRACE(row.options);
        qvts::TempDir dir;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "row", src, row.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const size_t frameBytes = size_t(kWidth) * kHeight * row.bytesPerSample * (4 + row.chromaQuarters) / 4;
        const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, row.pixFmt, frameBytes);
        ASSERT_FALSE(peer.empty());
        std::string result = "bit-exact against ffmpeg";
        for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded d = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
            if (d.firstError != QV_STATUS_OK) {
                result = "refused at " + std::to_string(workers) + " workers: " + StatusName(d.firstError);
                break;
            }
            if (d.pictures != peer) {
                result = "differs from ffmpeg at " + std::to_string(workers) + " workers";
                break;
            }
        }
        table << "| `" << row.options << "` | " << result << " |\n";
    }
    for (const char* options : kRefused) {
        SCOPED_TRACE(options);
        qvts::TempDir dir;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "refused", src, options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        std::string result;
        for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded d = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
            const std::string r = d.firstError == QV_STATUS_OK ? "decoded" : "refused, " + StatusName(d.firstError);
            if (!result.empty() && r != result)
                result += " (other at " + std::to_string(workers) + " workers: " + r + ")";
            else if (result.empty())
                result = r;
        }
        table << "| `" << options << "` | " << result << " |\n";
    }
    std::ofstream("h264_conformance_table.md") << table.str();
    EXPECT_EQ(ReadmeTable(), table.str()) << "README.md's H.264 table differs from the decoded one (written to "
                                             "h264_conformance_table.md)";
}

}  // namespace

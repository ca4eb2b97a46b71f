// The H.264 conformance table of README.md, made from the streams this test decodes: each x264
// option the decoder claims (MBAFF frames, and x264's pictures relabelled as field pairs too),
// encoded on a small clip, decoded at 1, 2, 3 and 8 workers and compared with ffmpeg's
// single-threaded decode; the options whose streams are refused with the status they get; and
// streams the header rewriter makes of what x264 cannot write (slice groups, data partitions, SP
// and SI slices), refused while the frames around them still equal ffmpeg's. The test fails when
// README.md's table differs from the one it made; it writes the made table beside itself
// (h264_conformance_table.md in the working directory) so that the README can take it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "h264_bit_writer.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::BitWriter;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct Row {
    const char* options;
    const char* pixFmt = "yuv420p";
    size_t bytesPerSample = 1;
    size_t chromaQuarters = 2;  // both chroma planes, in quarters of the luma plane
    // Field pairs made by the header rewriter: x264 codes the source's fields as pictures of half
    // height, which become the two fields of one frame each, in this order.
    enum Fields { kNone, kTopFirst, kBottomFirst } fields = kNone;
};

constexpr int kWidth = 64, kHeight = 64, kFrames = 10;

const char kFieldBase[] = "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --keyint infinite --no-scenecut";
const char kFieldBaseB[] = "--no-cabac --no-8x8dct --bframes 1 --b-adapt 0 --weightp 0 --ref 2 --keyint infinite "
                           "--no-scenecut";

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
    // MBAFF frames under both coders, with and without B pictures, and deep 4:2:2 ones.
    {"--tff"},
    {"--bff"},
    {"--tff --no-cabac"},
    {"--bff --no-cabac"},
    {"--tff --bframes 0"},
    {"--tff --bframes 3 --direct temporal"},
    {"--tff --bframes 3 --direct spatial --weightb --ref 3"},
    {"--tff --weightp 2 --ref 3"},
    {"--tff --slices 4"},
    {"--tff --profile high422 --output-csp i422 --output-depth 10", "yuv422p10le", 2, 4},
    {"--bff --no-cabac --profile high422 --output-csp i422 --output-depth 10", "yuv422p10le", 2, 4},
    // Field pictures: each pair of coded pictures relabelled as the two fields of one frame.
    {kFieldBase, "yuv420p", 1, 2, Row::kTopFirst},
    {kFieldBase, "yuv420p", 1, 2, Row::kBottomFirst},
    {kFieldBaseB, "yuv420p", 1, 2, Row::kTopFirst},
};

const char* const kRefused[] = {"--output-csp i444", "--output-csp i400", "--qp 0"};

// What x264 does not write, made by the header rewriter from the GOP of frames 4 to 7 of a CAVLC
// stream of P pictures (an IDR every 4 frames, each with its parameter sets): the pictures it
// refuses, and the stream's other pictures, which must equal ffmpeg's decode of the untouched
// stream at every worker count.
const char kRewriteBase[] = "--no-cabac --bframes 0 --keyint 4 --no-scenecut";

enum class Rewrite { kSliceGroups, kDataPartitions, kSpSlices, kSiSlices };

struct RewrittenRefusal {
    const char* what;
    Rewrite rewrite;
    size_t firstRefused, lastRefused;  // frames in decoding order
};

const RewrittenRefusal kRewrittenRefusals[] = {
    {"slice groups (a PPS of 2 interleaved groups) for frames 4 to 7", Rewrite::kSliceGroups, 4, 7},
    {"data partitions A, B and C (NAL types 2, 3 and 4) for the P frames 5 to 7", Rewrite::kDataPartitions, 5, 7},
    {"SP slices for the P frames 5 to 7", Rewrite::kSpSlices, 5, 7},
    {"an SI slice for the IDR frame 4, SP slices for the P frames 5 to 7", Rewrite::kSiSlices, 4, 7},
};

int64_t FieldValue(const h264test::TraceSection& s, const std::string& name) {
    for (const h264test::TraceField& f : s.fields)
        if (f.name == name)
            return f.value;
    return -1;
}

std::vector<bool> Join(std::initializer_list<std::vector<bool>> parts) {
    std::vector<bool> bits;
    for (const std::vector<bool>& p : parts)
        bits.insert(bits.end(), p.begin(), p.end());
    return bits;
}

void Append(std::vector<h264test::BitEdit>& edits, std::vector<h264test::BitEdit> more) {
    edits.insert(edits.end(), more.begin(), more.end());
}

// The edit of one unit; picture counts the frames begun before it (the one it starts, for a slice).
h264test::UnitEdit RefusalEdit(Rewrite rewrite, unsigned type, const h264test::TraceSection* s, size_t picture) {
    using h264test::UEBits;
    h264test::UnitEdit e;
    if (!s || picture < 4 || picture > 7)
        return e;
    const bool idr = type == 5;
    switch (rewrite) {
        case Rewrite::kSliceGroups:
            // A PPS of id 1 with two groups of map type 0 (runs of 8 macroblocks), which the GOP's slices take.
            if (type == 8) {
                Append(e.edits, h264test::EditAtField(*s, "pic_parameter_set_id", UEBits(1)));
                Append(e.edits, h264test::EditAtField(*s, "num_slice_groups_minus1",
                                                      Join({UEBits(1), UEBits(0), UEBits(7), UEBits(7)})));
            } else if (type == 1 || type == 5) {
                e.edits = h264test::EditAtField(*s, "pic_parameter_set_id", UEBits(1));
            }
            break;
        case Rewrite::kDataPartitions:
            // Partition A: the header, slice_id 0, the slice's data; B and C: slice_id 0 alone.
            if (type == 1) {
                const h264test::TraceField& last = s->fields.back();
                e.nalUnitType = 2;
                e.edits = {h264test::BitEdit{last.position + last.length, 0, UEBits(0)}};
                for (const unsigned partition : {3u, 4u}) {
                    BitWriter w;
                    w.UE(0);
                    w.TrailingBits();
                    e.after.push_back(h264test::MakeNalUnit(2, partition, w.Bytes()));
                }
            }
            break;
        case Rewrite::kSpSlices:
        case Rewrite::kSiSlices:
            // slice_type 8 (SP) with sp_for_switch_flag 0, or 9 (SI); slice_qs_delta 0.
            if (type == 1 || (idr && rewrite == Rewrite::kSiSlices)) {
                e.edits = h264test::EditAtField(*s, "slice_type", UEBits(idr ? 9 : 8));
                Append(e.edits, h264test::EditAtField(*s, "slice_qp_delta",
                                                      idr ? std::vector<bool>{true} : std::vector<bool>{false, true}, true));
            }
            break;
    }
    return e;
}

// ffmpeg's reading of the rewritten stream holds the syntax asked for: the slice groups' PPS and
// the slices that take it, the SP and SI slice types with their fields. ffmpeg reads no
// partitions; their units are counted.
void ExpectRewriteTraced(const qvts::TempDir& dir, const std::vector<uint8_t>& stream, Rewrite rewrite) {
    if (rewrite == Rewrite::kDataPartitions) {
        size_t partitions[3] = {0, 0, 0};
        for (size_t i = 0; i + 3 < stream.size(); ++i)
            if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 && (stream[i + 3] & 31) >= 2 &&
                (stream[i + 3] & 31) <= 4)
                ++partitions[(stream[i + 3] & 31) - 2];
        EXPECT_EQ(partitions[0], 3u);
        EXPECT_EQ(partitions[1], 3u);
        EXPECT_EQ(partitions[2], 3u);
        return;
    }
    const std::filesystem::path file = dir.path() / "rewritten_refusal.264";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    std::string error;
    size_t groupSets = 0, groupSlices = 0, sp = 0, si = 0;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error)) {
        if (s.kind == "Picture Parameter Set" && FieldValue(s, "num_slice_groups_minus1") == 1 &&
            FieldValue(s, "pic_parameter_set_id") == 1 && FieldValue(s, "slice_group_map_type") == 0)
            ++groupSets;
        if (s.kind != "Slice Header")
            continue;
        groupSlices += FieldValue(s, "pic_parameter_set_id") == 1;
        const int64_t qs = FieldValue(s, "slice_qs_delta");
        sp += FieldValue(s, "slice_type") == 8 && FieldValue(s, "sp_for_switch_flag") == 0 && qs == 0;
        si += FieldValue(s, "slice_type") == 9 && qs == 0;
    }
    EXPECT_EQ(error, "");
    const bool groups = rewrite == Rewrite::kSliceGroups;
    EXPECT_EQ(groupSets, groups ? 1u : 0u);
    EXPECT_EQ(groupSlices, groups ? 4u : 0u);
    EXPECT_EQ(sp, groups ? 0u : 3u);
    EXPECT_EQ(si, rewrite == Rewrite::kSiSlices ? 1u : 0u);
}

std::string StatusName(eQvStatus s) {
    switch (s) {
        case QV_STATUS_OK: return "0";
        case QV_ERROR_FAILED: return "-1 (bitstream)";
        case QV_ERROR_ALLOCATION: return "-7 (allocation)";
        case QV_ERROR_UNSUPPORTED: return "-8 (unsupported)";
        default: return std::to_string(int(s));
    }
}

// The row's stream: x264's, or for field pairs x264's pictures of the source's fields relabelled,
// written beside x264's file so that ffmpeg decodes the relabelled one.
qvts::CodecFixture MakeRowStream(const qvts::TempDir& dir, const qvts::FixtureSource& src, const Row& row) {
    if (row.fields == Row::kNone)
        return qvts::MakeX264Fixture(dir, "row", src, row.options);
    const bool bottomFirst = row.fields == Row::kBottomFirst;
    qvts::FixtureSource fieldSource = src;
    fieldSource.frames = 2 * src.frames;
    qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
        dir, "row", fieldSource, bottomFirst ? "setfield=bff,separatefields" : "setfield=tff,separatefields", row.options);
    if (!fx.ok())
        return fx;
    h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, bottomFirst);
    if (!r.error.empty()) {
        fx.error = r.error;
        return fx;
    }
    fx.file = dir.path() / "row_fields.264";
    std::ofstream(fx.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(r.stream.data()), std::streamsize(r.stream.size()));
    fx.stream = std::move(r.stream);
    fx.packetSizes = std::move(r.packetSizes);
    return fx;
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
        const qvts::CodecFixture fx = MakeRowStream(dir, src, row);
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
        const char* const kFieldNames[] = {"", " (field pairs, top field first)", " (field pairs, bottom field first)"};
        table << "| `" << row.options << "`" << kFieldNames[row.fields] << " | " << result << " |\n";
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
    for (const RewrittenRefusal& r : kRewrittenRefusals) {
        SCOPED_TRACE(r.what);
        qvts::TempDir dir;
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "rewritten", src, kRewriteBase);
        ASSERT_TRUE(fx.ok()) << fx.error;
        std::vector<Picture> peer =
            h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(kWidth) * kHeight * 3 / 2);
        ASSERT_EQ(peer.size(), size_t(kFrames));
        peer.erase(peer.begin() + ptrdiff_t(r.firstRefused), peer.begin() + ptrdiff_t(r.lastRefused + 1));
        size_t pictures = 0;
        const h264test::RewrittenStream rs = h264test::RewriteUnits(
            fx.file, fx.stream, fx.packetSizes, [&](size_t, unsigned type, const h264test::TraceSection* s) {
                const bool starts = (type == 1 || type == 5) && s && FieldValue(*s, "first_mb_in_slice") == 0;
                const size_t picture = starts ? pictures++ : pictures;
                return RefusalEdit(r.rewrite, type, s, picture);
            });
        ASSERT_TRUE(rs.error.empty()) << rs.error;
        ExpectRewriteTraced(dir, rs.stream, r.rewrite);
        std::string result;
        for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
            const h264test::Decoded d = h264test::DecodeAll(rs.stream, rs.packetSizes, workers);
            std::string rw = d.firstError == QV_STATUS_OK ? "decoded" : "refused, " + StatusName(d.firstError);
            rw += d.pictures == peer ? ", the other frames bit-exact against ffmpeg" : ", the other frames differ from ffmpeg";
            if (result.empty())
                result = rw;
            else if (rw != result)
                result += " (other at " + std::to_string(workers) + " workers: " + rw + ")";
        }
        table << "| `" << kRewriteBase << "`, rewritten: " << r.what << " | " << result << " |\n";
    }
    std::ofstream("h264_conformance_table.md") << table.str();
    EXPECT_EQ(ReadmeTable(), table.str()) << "README.md's H.264 table differs from the decoded one (written to "
                                             "h264_conformance_table.md)";
}

}  // namespace

// x264 streams through the real core with stand-in units: the output order must equal
// ffprobe's coded_picture_number sequence, and the short- and long-term references after each
// reference picture, with the operations it carried, must equal ffmpeg's `-debug mmco` trace.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "h264_core_harness.h"
#include "h264_header_writer.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

bool HaveTools() { return qvts::HaveProgram("ffmpeg") && qvts::HaveProgram("ffprobe") && qvts::HaveProgram("x264"); }

std::vector<int> FfprobeOrder(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::CachedPeerRun({"ffprobe", "-v", "error", "-threads", "1", "-show_frames",
                                                       "-show_entries", "frame=coded_picture_number", "-of", "csv", "{in0}"},
                                                      file, false);
    std::vector<int> order;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("frame,", 0) == 0)
            order.push_back(std::stoi(line.substr(6)));
    return order;
}

// ffmpeg's type 0 counts start from 65536 in every IDR period; the fixtures' counts stay small.
int32_t FfmpegPoc(int32_t poc) { return poc >= 32768 ? poc - 65536 : poc; }

// The state ffmpeg prints after the marking of each reference picture: in the lines of a
// reference slice, the last short-term and long-term lists, and the operations read.
std::vector<h264test::MarkingState> FfmpegMarkings(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::CachedPeerRun(
        {"ffmpeg", "-nostdin", "-loglevel", "debug", "-threads", "1", "-debug", "mmco", "-i", "{in0}", "-f", "null", "-"},
        file, true);
    static const std::regex line("\\[h264 @ (0x[0-9a-f]+)\\] (.*)$");
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, int> perContext;
    std::istringstream in(r.output);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            entries.emplace_back(m[1], m[2]);
            ++perContext[m[1]];
        }
    }
    // The decoding context is the busiest; the others only probed the stream.
    std::string main;
    int most = 0;
    for (const auto& [ctx, n] : perContext)
        if (n > most)
            most = n, main = ctx;
    static const std::regex nal("nal_unit_type: (\\d+)\\(.*nal_ref_idc: (\\d+)");
    static const std::regex entry("^(\\d+) fn:(-?\\d+) poc:(-?\\d+)");
    static const std::regex op("^mmco:(\\d+)");
    std::vector<h264test::MarkingState> out;
    bool inRef = false;
    h264test::MarkingState cur;
    int list = 0;  // 1 short, 2 long
    bool listSinceOp = false;
    std::vector<std::pair<int32_t, int32_t>> shortTerm;
    std::vector<std::array<int32_t, 3>> longTerm;
    auto close = [&]() {
        if (!inRef)
            return;
        cur.shortTerm = shortTerm;
        cur.longTerm = longTerm;
        std::sort(cur.shortTerm.begin(), cur.shortTerm.end());
        std::sort(cur.longTerm.begin(), cur.longTerm.end());
        out.push_back(cur);
    };
    for (const auto& [ctx, text] : entries) {
        if (ctx != main)
            continue;
        std::smatch m;
        if (std::regex_search(text, m, nal)) {
            const int type = std::stoi(m[1]);
            if (type == 1 || type == 5) {
                close();
                inRef = std::stoi(m[2]) != 0;
                cur = {};
                shortTerm.clear();
                longTerm.clear();
                list = 0;
            }
            continue;
        }
        if (text.rfind("short term list:", 0) == 0) {
            list = 1;
            shortTerm.clear();
            listSinceOp = true;
        } else if (text.rfind("long term list:", 0) == 0) {
            list = 2;
            longTerm.clear();
        } else if (std::regex_search(text, m, entry) && list != 0) {
            if (list == 1)
                shortTerm.emplace_back(std::stoi(m[2]), FfmpegPoc(std::stoi(m[3])));
            else
                longTerm.push_back({std::stoi(m[1]), std::stoi(m[2]), FfmpegPoc(std::stoi(m[3]))});
        } else if (std::regex_search(text, m, op)) {
            // Frames ffmpeg inserts for a gap print their own operations first; the picture's
            // are the last group.
            if (listSinceOp)
                cur.operations.clear();
            listSinceOp = false;
            cur.operations.push_back(uint32_t(std::stoul(m[1])));
            list = 0;
        } else {
            list = 0;
        }
    }
    close();
    return out;
}

std::string Describe(const h264test::MarkingState& s) {
    std::ostringstream o;
    o << "short";
    for (auto [fn, poc] : s.shortTerm)
        o << " (" << fn << "," << poc << ")";
    o << " long";
    for (auto [idx, fn, poc] : s.longTerm)
        o << " (" << idx << ":" << fn << "," << poc << ")";
    o << " ops";
    for (uint32_t op : s.operations)
        o << " " << op;
    return o.str();
}

// Feeds the packets from the first one at `from` on and drains.
void RunStream(h264test::CoreHarness& core, const qvts::CodecFixture& f, size_t fromPacket, const std::string& name) {
    ASSERT_EQ(core.Start(), QV_STATUS_OK) << name;
    size_t offset = 0;
    for (size_t i = 0; i < f.packetSizes.size(); ++i) {
        const size_t packet = f.packetSizes[i];
        if (i >= fromPacket) {
            size_t left = 1;
            const eQvStatus r = core.Decode(f.stream.data() + offset, packet, &left);
            EXPECT_TRUE(r == QV_STATUS_OK || r == QV_STATUS_DATA_ISNT_ENOUGH) << name << " packet " << i << ": " << r;
            EXPECT_EQ(left, 0u) << name << " packet " << i;
        }
        offset += packet;
    }
    EXPECT_EQ(core.Drain(), QV_ERROR_END_OF_STREAM) << name;
}

void ExpectOracles(const h264test::CoreHarness& core, const std::filesystem::path& file, const std::string& name) {
    const std::vector<int> expected = FfprobeOrder(file);
    ASSERT_FALSE(expected.empty()) << name;
    std::vector<int> got;
    for (const auto& c : core.converted)
        got.push_back(c.decodeIndex);
    EXPECT_EQ(got, expected) << name << ": output order";
    const std::vector<h264test::MarkingState> ff = FfmpegMarkings(file);
    ASSERT_EQ(core.markings.size(), ff.size()) << name << ": reference pictures";
    for (size_t i = 0; i < ff.size(); ++i)
        EXPECT_EQ(core.markings[i], ff[i]) << name << " reference picture " << i << "\n ours:   " << Describe(core.markings[i])
                                           << "\n ffmpeg: " << Describe(ff[i]);
}

size_t FirstIdrPacketAfter(const qvts::CodecFixture& f, size_t after) {
    size_t offset = 0;
    for (size_t i = 0; i < f.packetSizes.size(); ++i) {
        if (i > after) {
            for (size_t k = offset; k + 3 < offset + f.packetSizes[i]; ++k)
                if (f.stream[k] == 0 && f.stream[k + 1] == 0 && f.stream[k + 2] == 1 && (f.stream[k + 3] & 0x1F) == 5)
                    return i;
        }
        offset += f.packetSizes[i];
    }
    return f.packetSizes.size();
}

TEST(H264CoreOracle, X264StreamsFollowFfmpeg) {
    if (!HaveTools())
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    struct Case {
        const char* options;
        int frames;
        bool laterIdr;
    };
    const Case cases[] = {
        {"--bframes 3 --b-pyramid normal --ref 4", 20, false},  // pyramid: operation 1 on B references
        {"--open-gop --bframes 3 --keyint 8", 20, false},       // I frames that are no IDR
        {"--keyint 5 --min-keyint 5", 16, true},                // IDR periods
        {"--bframes 0 --ref 16 --level 4.1", 20, false},        // the sliding window over 16 frames
        {"--weightp 2 --ref 3 --bframes 0", 12, false},         // duplicated references by modification
        {"--tff --bframes 3", 10, false},                       // MBAFF frames
        {"--intra-refresh --bframes 0", 12, false},             // no IDR after the first frame
    };
    for (const Case& c : cases) {
        qvts::TempDir dir;
        qvts::FixtureSource src;
        src.width = 64;
        src.height = 48;
        src.frames = c.frames;
        const qvts::CodecFixture f = qvts::MakeX264Fixture(dir, "s", src, c.options);
        ASSERT_TRUE(f.ok()) << f.error;
        {
            h264test::CoreHarness core;
            RunStream(core, f, 0, c.options);
            ExpectOracles(core, f.file, c.options);
        }
        if (c.laterIdr) {
            const size_t from = FirstIdrPacketAfter(f, 0);
            ASSERT_LT(from, f.packetSizes.size()) << c.options;
            size_t offset = 0;
            for (size_t i = 0; i < from; ++i)
                offset += f.packetSizes[i];
            const std::filesystem::path tail = dir.path() / "tail.264";
            std::ofstream(tail, std::ios::binary)
                .write(reinterpret_cast<const char*>(f.stream.data() + offset), std::streamsize(f.stream.size() - offset));
            h264test::CoreHarness core;
            RunStream(core, f, from, std::string(c.options) + " from a later IDR");
            ExpectOracles(core, tail, std::string(c.options) + " from a later IDR");
        }
    }
}

TEST(H264CoreOracle, JoinedStreamsOfTwoSizes) {
    if (!HaveTools())
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    // The second stream's SPS replaces the first (same id) and shrinks the DPB.
    qvts::TempDir dir;
    qvts::FixtureSource big;
    big.width = 96;
    big.height = 64;
    big.frames = 8;
    qvts::FixtureSource small = big;
    small.width = 48;
    small.height = 32;
    const qvts::CodecFixture a = qvts::MakeX264Fixture(dir, "a", big, "--bframes 2 --ref 4");
    const qvts::CodecFixture b = qvts::MakeX264Fixture(dir, "b", small, "--bframes 1 --ref 1");
    ASSERT_TRUE(a.ok()) << a.error;
    ASSERT_TRUE(b.ok()) << b.error;
    qvts::CodecFixture joined = a;
    joined.stream.insert(joined.stream.end(), b.stream.begin(), b.stream.end());
    joined.packetSizes.insert(joined.packetSizes.end(), b.packetSizes.begin(), b.packetSizes.end());
    joined.file = dir.path() / "joined.264";
    std::ofstream(joined.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(joined.stream.data()), std::streamsize(joined.stream.size()));
    h264test::CoreHarness core;
    RunStream(core, joined, 0, "joined");
    ExpectOracles(core, joined.file, "joined");
    EXPECT_EQ(core.SeqParamSet(0)->pic_width_in_mbs_minus1, 2u);
}

h264test::SliceFields Pic(unsigned nalType, unsigned refIdc, uint64_t sliceType, uint64_t frameNum, uint64_t lsb, int field,
                         std::vector<std::vector<uint64_t>> mmco = {}) {
    h264test::SliceFields f;
    f.nal_unit_type = nalType;
    f.nal_ref_idc = refIdc;
    f.slice_type = sliceType;
    f.frame_num = frameNum;
    f.pic_order_cnt_lsb = lsb;
    f.field_pic_flag = field >= 0;
    f.bottom_field_flag = field == 1;
    f.mmco = std::move(mmco);
    return f;
}

TEST(H264CoreOracle, SyntheticFieldStreamsFollowFfmpeg) {
    if (!HaveTools())
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    // Header-only field pairs with the operations no encoder here writes. ffmpeg conceals their
    // slice data, but marks and orders them from the headers alone.
    h264test::SpsFields sps;
    sps.pic_order_cnt_type = 0;
    sps.log2_max_pic_order_cnt_lsb_minus4 = 4;
    sps.frame_mbs_only_flag = false;
    sps.pic_height_in_map_units_minus1 = 4;
    sps.num_ref_frames = 3;
    h264test::PpsFields pps;
    pps.entropy_coding_mode_flag = false;
    h264test::SliceFields idr = Pic(5, 3, 7, 0, 0, 0);
    idr.long_term_reference_flag = true;
    const std::vector<h264test::SliceFields> pictures = {
        idr,                                        // long-term IDR top field, index 0
        Pic(1, 3, 7, 0, 1, 1, {{6, 0}}),            // its bottom field joins it: a long-term pair
        Pic(1, 2, 5, 1, 4, 0, {{4, 2}, {6, 1}}),    // indices up to 1; this field long-term 1
        Pic(1, 2, 5, 1, 5, 1, {{6, 1}}),            // and its pair
        Pic(1, 2, 5, 2, 8, 0),                      // a short-term pair
        Pic(1, 2, 5, 2, 9, 1),
        Pic(1, 2, 5, 3, 12, 0, {{2, 1}, {2, 0}, {3, 1, 0}}),  // pair 0 released; field 5 to long-term 0
        Pic(1, 2, 5, 3, 13, 1, {{3, 1, 0}}),        // the other field of that pair to the same index
        Pic(1, 2, 5, 4, 16, 0, {{1, 0}, {4, 1}}),   // short-term field released; indices up to 0
        Pic(1, 2, 5, 4, 17, 1, {{1, 0}}),           // the own first field released
        // Everything released, frame_num and counts from 0 again. The count is 0 already: the
        // standard rebases the picture's own counts, ffmpeg keeps them (the marking tables
        // test the rebase).
        Pic(1, 2, 5, 5, 0, 0, {{5}}),
        Pic(1, 2, 5, 0, 1, 1),
        Pic(1, 2, 5, 1, 4, 0),
        Pic(1, 2, 5, 1, 5, 1),
    };
    qvts::TempDir dir;
    qvts::CodecFixture f;
    f.file = dir.path() / "fields.264";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto sample = i == 0 ? h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps),
                                                          h264test::WriteSliceHeader(pictures[i], sps, pps)})
                                   : h264test::JoinUnits({h264test::WriteSliceHeader(pictures[i], sps, pps)});
        f.stream.insert(f.stream.end(), sample.begin(), sample.end());
        f.packetSizes.push_back(sample.size());
    }
    std::ofstream(f.file, std::ios::binary).write(reinterpret_cast<const char*>(f.stream.data()), std::streamsize(f.stream.size()));
    h264test::CoreHarness core;
    RunStream(core, f, 0, "fields");
    const std::vector<h264test::MarkingState> ff = FfmpegMarkings(f.file);
    ASSERT_EQ(core.markings.size(), ff.size());
    for (size_t i = 0; i < ff.size(); ++i)
        EXPECT_EQ(core.markings[i], ff[i]) << "picture " << i << "\n ours:   " << Describe(core.markings[i])
                                           << "\n ffmpeg: " << Describe(ff[i]);
}

TEST(H264CoreOracle, SyntheticFrameStreamFollowsFfmpeg) {
    if (!HaveTools())
        GTEST_SKIP() << "ffmpeg, ffprobe or x264 missing (scripts/install-deps.sh)";
    // Header-only frames with picture order count type 1, a frame_num gap and long-term
    // operations: output order and marking against ffmpeg's.
    h264test::SpsFields sps;
    sps.pic_order_cnt_type = 1;
    sps.num_ref_frames_in_pic_order_cnt_cycle = 2;
    sps.offset_for_ref_frame = {2, 4};
    sps.offset_for_non_ref_pic = -3;
    sps.offset_for_top_to_bottom_field = 1;
    sps.gaps_in_frame_num_value_allowed_flag = true;
    sps.num_ref_frames = 3;
    sps.level_idc = 10;  // a DPB of 4 frames
    h264test::PpsFields pps;
    pps.entropy_coding_mode_flag = false;
    pps.pic_order_present_flag = true;
    auto pic = [](unsigned nalType, unsigned refIdc, uint64_t sliceType, uint64_t frameNum, int64_t delta0, int64_t delta1,
                  std::vector<std::vector<uint64_t>> mmco = {}) {
        h264test::SliceFields f = Pic(nalType, refIdc, sliceType, frameNum, 0, -1, std::move(mmco));
        f.delta_pic_order_cnt[0] = delta0;
        f.delta_pic_order_cnt[1] = delta1;
        return f;
    };
    const std::vector<h264test::SliceFields> pictures = {
        pic(5, 3, 7, 0, 0, 0),
        pic(1, 2, 5, 1, 0, 0),
        pic(1, 0, 6, 2, -4, 0),             // a non-reference B frame before frame 1
        pic(1, 2, 5, 2, 0, 1),
        pic(1, 2, 5, 6, 0, 0),              // frames 3, 4 and 5 are missing
        pic(1, 2, 5, 7, 0, 0, {{4, 1}, {3, 0, 0}}),  // frame 6 long-term 0; one reference too many
        pic(1, 2, 5, 8, 0, 0, {{2, 0}, {4, 2}, {6, 1}}),
        pic(1, 2, 5, 9, 0, 0),
        pic(1, 0, 6, 10, -3, 0),
        pic(1, 2, 5, 10, 2, 0),
    };
    qvts::TempDir dir;
    qvts::CodecFixture f;
    f.file = dir.path() / "frames.264";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto sample = i == 0 ? h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps),
                                                          h264test::WriteSliceHeader(pictures[i], sps, pps)})
                                   : h264test::JoinUnits({h264test::WriteSliceHeader(pictures[i], sps, pps)});
        f.stream.insert(f.stream.end(), sample.begin(), sample.end());
        f.packetSizes.push_back(sample.size());
    }
    std::ofstream(f.file, std::ios::binary).write(reinterpret_cast<const char*>(f.stream.data()), std::streamsize(f.stream.size()));
    h264test::CoreHarness core;
    RunStream(core, f, 0, "frames");
    EXPECT_EQ(core.gapFrames, (std::vector<int32_t>{3, 4, 5}));
    // The counts of frames inserted for a gap are the standard's formula here and ffmpeg's own
    // guess there; no valid stream uses them. They are left out of the comparison.
    auto blankGaps = [&](std::vector<h264test::MarkingState> states) {
        for (auto& st : states)
            for (auto& [fn, poc] : st.shortTerm)
                if (std::find(core.gapFrames.begin(), core.gapFrames.end(), fn) != core.gapFrames.end())
                    poc = 0;
        return states;
    };
    const std::vector<int> expected = FfprobeOrder(f.file);
    std::vector<int> got;
    for (const auto& c : core.converted)
        got.push_back(c.decodeIndex);
    EXPECT_EQ(got, expected) << "output order";
    const auto ours = blankGaps(core.markings);
    const auto ff = blankGaps(FfmpegMarkings(f.file));
    ASSERT_EQ(ours.size(), ff.size());
    for (size_t i = 0; i < ff.size(); ++i)
        EXPECT_EQ(ours[i], ff[i]) << "picture " << i << "\n ours:   " << Describe(ours[i]) << "\n ffmpeg: " << Describe(ff[i]);
}

}  // namespace

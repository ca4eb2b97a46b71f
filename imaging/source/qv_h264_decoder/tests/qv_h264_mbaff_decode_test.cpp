// MBAFF frames of x264 --tff/--bff streams over interlaced sources (two testsrc2 frames woven
// into each) against ffmpeg's decode, frame by frame, at every worker count. The loop filter is
// off in every stream (disable_deblocking_filter_idc 1), so that a difference points at the pair
// walk rather than at the filter, whose gates are qv_h264_mbaff_deblocking_test's. ffmpeg's
// macroblock-type dump shows that each stream mixes frame and field pairs, so both walks and the
// mixed neighbour tables run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct MbaffCase {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;  // x264's, after the common ones
};

void PrintTo(const MbaffCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.options; }

// Both fields of a frame from two source frames under temporal noise: the fields differ, which
// makes x264 choose field pairs in places and frame pairs in others.
constexpr const char* kWeave = "noise=alls=30:allf=t,tinterlace=interleave_top";
constexpr const char* kCommon = "--weightp 0 --no-deblock ";

struct Format {
    const char* pixFmt;
    size_t frameBytes;
};

Format FormatOf(const std::string& options, int width, int height) {
    const bool c422 = options.find("i422") != std::string::npos;
    const bool deep = options.find("--output-depth 10") != std::string::npos;
    const size_t luma = size_t(width) * size_t(height);
    const size_t bytes = (luma + 2 * (luma / (c422 ? 2 : 4))) * (deep ? 2 : 1);
    return {c422 ? (deep ? "yuv422p10le" : "yuv422p") : (deep ? "yuv420p10le" : "yuv420p"), bytes};
}

// ffmpeg's count of frame and field macroblocks over the stream's pictures: its map gives each
// macroblock three characters, the last '=' for an interlaced one.
std::pair<size_t, size_t> PairKinds(const std::filesystem::path& file) {
    const qvts::CommandResult r = qvts::CachedPeerRun(
        {"ffmpeg", "-nostdin", "-hide_banner", "-threads", "1", "-debug", "mb_type", "-i", "{in0}", "-f", "null", "-"},
        file, true);
    size_t field = 0;
    size_t frame = 0;
    bool inMap = false;
    size_t at = 0;
    while (at < r.output.size()) {
        size_t end = r.output.find('\n', at);
        if (end == std::string::npos)
            end = r.output.size();
        const std::string line = r.output.substr(at, end - at);
        at = end + 1;
        if (line.find("New frame") != std::string::npos) {
            inMap = true;
            continue;
        }
        const size_t text = line.find("] ");
        if (!inMap || line.rfind("[h264", 0) != 0 || text == std::string::npos)
            continue;
        // A map line is cells only: a type, a partition mark and an interlace mark each.
        const std::string cells = line.substr(text + 2);
        size_t lineField = 0;
        size_t cellsSeen = 0;
        bool map = cells.size() >= 3;
        for (size_t k = 0; k + 3 <= cells.size() && map; k += 3, ++cellsSeen) {
            map = cells[k] != ' ' && std::string(" -|+").find(cells[k + 1]) != std::string::npos &&
                  (cells[k + 2] == ' ' || cells[k + 2] == '=');
            lineField += cells[k + 2] == '=';
        }
        if (map) {
            field += lineField;
            frame += cellsSeen - lineField;
        }
    }
    return {frame, field};
}

class H264MbaffDecode : public ::testing::TestWithParam<MbaffCase> {};

TEST_P(H264MbaffDecode, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const MbaffCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    const std::string options = std::string(kCommon) + c.options;
    src.rate = "50";
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(dir, c.name, src, kWeave, options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const Format fmt = FormatOf(options, c.width, c.height);
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, fmt.pixFmt, fmt.frameBytes);
    ASSERT_EQ(peer.size(), size_t(c.frames));
    const auto [frameMbs, fieldMbs] = PairKinds(fx.file);
    EXPECT_GT(frameMbs, 0u) << "no frame pair in the stream";
    EXPECT_GT(fieldMbs, 0u) << "no field pair in the stream";
    // Eight workers five times: hand-offs between the rows of a picture differ from run to run.
    for (uint32_t workers : {1u, 2u, 3u, 8u, 8u, 8u, 8u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ASSERT_EQ(ours.pictures.size(), peer.size());
        for (size_t i = 0; i < peer.size(); ++i) {
            const auto m = std::mismatch(ours.pictures[i].begin(), ours.pictures[i].end(), peer[i].begin());
            EXPECT_TRUE(m.first == ours.pictures[i].end())
                << "frame " << i << " differs first at byte " << (m.first - ours.pictures[i].begin());
        }
    }
}

// B pictures: x264's B pyramid over three references, each direct mode.
#define QV_B "--bframes 3 --b-pyramid normal --ref 3 "
const MbaffCase kCases[] = {
    {"cavlc_intra", 176, 144, 3, "--no-cabac --keyint 1 --tff"},
    {"cavlc_intra_bff", 200, 120, 3, "--no-cabac --keyint 1 --bff"},
    {"cavlc_p", 176, 144, 6, "--bframes 0 --no-cabac --tff --ref 3"},
    {"cavlc_p_bff_partitions", 200, 120, 5, "--bframes 0 --no-cabac --bff --partitions all --ref 2"},
    {"cavlc_p_main", 176, 144, 5, "--bframes 0 --no-cabac --tff --profile main --no-8x8dct"},
    {"cavlc_p_slices", 176, 144, 4, "--bframes 0 --no-cabac --tff --slice-max-mbs 30"},
    {"cavlc_p_cqm", 176, 144, 4, "--bframes 0 --no-cabac --tff --cqm jvt --constrained-intra"},
    {"cavlc_p_c422_deep", 176, 144, 4, "--bframes 0 --no-cabac --tff --output-csp i422 --output-depth 10"},
    {"cabac_intra", 176, 144, 3, "--keyint 1 --tff"},
    {"cabac_p", 176, 144, 6, "--bframes 0 --tff --ref 3"},
    {"cabac_p_bff_partitions", 200, 120, 5, "--bframes 0 --bff --partitions all --ref 2 --slices 4"},
    {"cabac_p_main_flat", 176, 144, 5, "--bframes 0 --tff --profile main --aq-mode 0 --qp 26"},
    {"cabac_p_cqm", 176, 144, 4, "--bframes 0 --tff --cqm jvt --no-8x8dct --slice-max-mbs 30"},
    {"cabac_p_c422", 176, 144, 4, "--bframes 0 --tff --output-csp i422"},
    {"cabac_p_deep", 176, 144, 4, "--bframes 0 --tff --output-depth 10"},
    {"cabac_p_constrained", 176, 144, 4, "--bframes 0 --tff --constrained-intra"},
    {"cavlc_p_deep_constrained", 176, 144, 4, "--bframes 0 --no-cabac --tff --output-depth 10 --constrained-intra"},
    {"cavlc_b_temporal", 176, 144, 8, "--no-cabac --tff " QV_B "--direct temporal"},
    {"cavlc_b_spatial_bff", 176, 144, 8, "--no-cabac --bff " QV_B "--direct spatial --partitions all"},
    {"cavlc_b_auto_weightb", 200, 120, 8, "--no-cabac --tff " QV_B "--direct auto --weightb"},
    {"cavlc_b_main", 176, 144, 8, "--no-cabac --tff " QV_B "--profile main --direct auto"},
    {"cabac_b_temporal", 176, 144, 8, "--tff " QV_B "--direct temporal --slice-max-mbs 30"},
    {"cabac_b_spatial_bff", 176, 144, 8, "--bff " QV_B "--direct spatial --partitions all"},
    {"cabac_b_auto_weightb", 200, 120, 8, "--tff " QV_B "--direct auto --weightb --cqm jvt"},
    {"cabac_b_main", 176, 144, 8, "--tff " QV_B "--profile main --direct temporal"},
    {"cabac_b_c422_deep", 176, 144, 8, "--tff " QV_B "--direct auto --output-csp i422 --output-depth 10"},
};
#undef QV_B

INSTANTIATE_TEST_SUITE_P(X264, H264MbaffDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged MBAFF P data: cuts of the first P picture's packet (at every byte of its start, every
// seventh on), bit flips and runs of 0xFF in the slices decode without a crash or a hang,
// identically at every worker count, with the next IDR picture ffmpeg's again. Pair rows well
// above the damage keep their undamaged samples: the rows a cut leaves equal to the undamaged
// picture never fall back by more than two pair rows as the cut moves on through the data.
void RunDamage(bool cabac) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    constexpr int kWidth = 64;
    constexpr int kHeight = 64;
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = kWidth;
    src.height = kHeight;
    src.frames = 4;
    src.rate = "50";
    const std::string options = std::string(kCommon) + (cabac ? "" : "--no-cabac ") +
                                "--bframes 0 --tff --keyint 3 --ref 2 --partitions all --slices 2 --qp 34";
    // Strong noise: field pairs even in so small a picture.
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
        dir, "damage", src, "noise=alls=90:allf=t,tinterlace=interleave_top", options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const size_t frameBytes = size_t(kWidth) * kHeight * 3 / 2;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", frameBytes);
    ASSERT_EQ(peer.size(), 4u);
    EXPECT_GT(PairKinds(fx.file).second, 0u);
    const std::vector<size_t>& sizes = fx.packetSizes;
    ASSERT_EQ(sizes.size(), 4u);

    // Cuts of the first P picture's packet: the last picture (the next IDR picture) is ffmpeg's,
    // the same at 3 workers, and the leading luma rows of the cut picture equal to ffmpeg's.
    size_t best = 0;
    for (size_t cut = 0; cut <= sizes[1]; cut += cut < 64 ? 1 : 7) {
        std::vector<uint8_t> s(fx.stream.begin(), fx.stream.begin() + ptrdiff_t(sizes[0] + cut));
        s.insert(s.end(), fx.stream.begin() + ptrdiff_t(sizes[0] + sizes[1]), fx.stream.end());
        std::vector<size_t> packets = sizes;
        packets[1] = cut;
        const h264test::Decoded d = h264test::DecodeAll(s, packets, 1);
        ASSERT_GE(d.pictures.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(d.pictures.back(), peer.back()) << "cut at " << cut;
        if (cut % 5 == 0) {
            EXPECT_EQ(h264test::DecodeAll(s, packets, 3).pictures, d.pictures) << "cut at " << cut;
        }
        if (d.pictures.size() != peer.size())
            continue;
        const Picture& got = d.pictures[1];
        size_t rows = 0;
        while (rows < size_t(kHeight) &&
               std::equal(got.begin() + ptrdiff_t(rows * kWidth), got.begin() + ptrdiff_t((rows + 1) * kWidth),
                          peer[1].begin() + ptrdiff_t(rows * kWidth)))
            ++rows;
        EXPECT_GE(rows + 64, best) << "cut at " << cut;
        best = std::max(best, rows);
    }
    EXPECT_EQ(best, size_t(kHeight));

    std::mt19937 rng(29);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<uint8_t> s = fx.stream;
        const size_t packet = 1 + rng() % 2;  // the two P pictures after the IDR picture
        size_t start = 0;
        for (size_t i = 0; i < packet; ++i)
            start += sizes[i];
        const size_t at = start + 8 + rng() % (sizes[packet] - 8);
        if (trial % 3 == 2) {
            std::fill(s.begin() + ptrdiff_t(at), s.begin() + ptrdiff_t(std::min(start + sizes[packet], at + 12)), 0xFF);
        } else {
            for (int k = 0; k < 1 + trial % 4; ++k)
                s[start + 8 + rng() % (sizes[packet] - 8)] ^= uint8_t(1u << (rng() % 8));
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        h264test::ExpectDamagedStreamDecodesSafely(s, sizes, 1 + trial % 8, peer.back());
    }
}

TEST(H264MbaffDamage, CutsFlipsAndFillsDecodeSafelyUnderCavlc) { RunDamage(false); }
TEST(H264MbaffDamage, CutsFlipsAndFillsDecodeSafelyUnderCabac) { RunDamage(true); }

// Pair rows of one picture (Y, then Cb and Cr of 4:2:0): how many from the top two pictures
// share.
size_t LeadingPairRows(const Picture& a, const Picture& b, int width, int height) {
    if (a.size() != b.size())
        return 0;
    const size_t w = size_t(width);
    const size_t luma = w * size_t(height);
    const size_t chroma = luma / 4;
    auto same = [&](size_t offset, size_t rowBytes, size_t first, size_t rows) {
        return std::equal(a.begin() + ptrdiff_t(offset + first * rowBytes),
                          a.begin() + ptrdiff_t(offset + (first + rows) * rowBytes),
                          b.begin() + ptrdiff_t(offset + first * rowBytes));
    };
    size_t r = 0;
    while (r < size_t(height) / 32 && same(0, w, 32 * r, 32) && same(luma, w / 2, 16 * r, 16) &&
           same(luma + chroma, w / 2, 16 * r, 16))
        ++r;
    return r;
}

// One MBAFF P slice of four pair rows (both pair kinds), damaged at every byte: cut there, a bit
// flipped there, 0xFF from there on for 12 bytes. Where the damage starts comes from the
// stream and ffmpeg alone: pair row r is whole before byte P(r), the shortest cut from which
// ffmpeg with its concealment off still decodes rows 0 to r as from the whole slice. Damage at
// byte k leaves rows 0 to r whole for every P(r) <= k; the first damaged pair row is the next
// one, and every pair row two or more above it decodes as without the damage. (The slack of
// one row takes in the CABAC engine's read-ahead and the padding after a cut, 0xFF here and 0
// in ffmpeg.) No cut, flip or fill may crash, hang or lose the picture once two pair rows are
// whole.
void RunPairRowDamage(bool cabac) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    // Small enough for a slice of a few hundred bytes, decoded three times a byte.
    constexpr int kWidth = 32;
    constexpr int kHeight = 128;
    constexpr size_t kPairRows = kHeight / 32;
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = kWidth;
    src.height = kHeight;
    src.frames = 2;
    src.rate = "50";
    const std::string options =
        std::string(kCommon) + (cabac ? "" : "--no-cabac ") + "--bframes 0 --tff --keyint 3 --ref 1 --qp 44";
    const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
        dir, "rows", src, "noise=alls=40:allf=t,tinterlace=interleave_top", options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const size_t frameBytes = size_t(kWidth) * kHeight * 3 / 2;
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", frameBytes);
    ASSERT_EQ(peer.size(), 2u);
    const auto [frameMbs, fieldMbs] = PairKinds(fx.file);
    EXPECT_GT(frameMbs, 0u);
    EXPECT_GT(fieldMbs, 0u);
    const std::vector<size_t>& sizes = fx.packetSizes;
    ASSERT_EQ(sizes.size(), 2u);
    const size_t p1 = sizes[0];
    const size_t slice = sizes[1];
    ASSERT_EQ(h264test::DecodeAll(fx.stream, sizes, 1).pictures, peer);

    // The stream with the P packet's bytes from k on replaced (cut when empty).
    auto damaged = [&](size_t k, const std::vector<uint8_t>& tail) {
        std::vector<uint8_t> s(fx.stream.begin(), fx.stream.begin() + ptrdiff_t(p1 + k));
        s.insert(s.end(), tail.begin(), tail.end());
        return s;
    };
    // ffmpeg's whole pair rows after a cut at k, and the P(r) they give.
    std::vector<size_t> whole(slice + 1, SIZE_MAX);
    auto ffmpegRows = [&](size_t k) {
        if (whole[k] == SIZE_MAX) {
            const std::filesystem::path file = dir.path() / "cut.264";
            const std::vector<uint8_t> s = damaged(k, {});
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
            const std::vector<Picture> f = h264test::FfmpegRawFrames(dir, file, "yuv420p", frameBytes, "-ec 0");
            whole[k] = f.size() == 2 ? LeadingPairRows(f[1], peer[1], kWidth, kHeight) : 0;
        }
        return whole[k];
    };
    ASSERT_EQ(ffmpegRows(slice), kPairRows);
    std::vector<size_t> rowEnd(kPairRows);  // P(r)
    size_t lo = 0;
    for (size_t r = 0; r < kPairRows; ++r) {
        size_t hi = slice;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (ffmpegRows(mid) > r)
                hi = mid;
            else
                lo = mid + 1;
        }
        rowEnd[r] = lo;
    }
    // The rows really lie inside the slice's data, one after the other.
    ASSERT_GT(rowEnd[0], 8u);
    for (size_t r = 1; r < kPairRows; ++r)
        ASSERT_GT(rowEnd[r], rowEnd[r - 1]) << "pair row " << r;
    auto kept = [&](size_t k) {  // pair rows our decode must keep after damage at byte k
        size_t whole = 0;
        while (whole < kPairRows && rowEnd[whole] <= k)
            ++whole;
        return whole >= 2 ? whole - 1 : 0;
    };
    auto expectKept = [&](const std::vector<uint8_t>& s, std::vector<size_t> packets, size_t k, uint32_t workers,
                          const std::string& what) {
        const h264test::Decoded d = h264test::DecodeAll(s, packets, workers);
        const size_t need = kept(k);
        if (need == 0)
            return;
        ASSERT_EQ(d.pictures.size(), 2u) << what << " at " << k;
        EXPECT_GE(LeadingPairRows(d.pictures[1], peer[1], kWidth, kHeight), need) << what << " at " << k;
    };

    // Every byte; every fifth under ThreadSanitizer, whose runs cost several times as much and
    // are there for the decodes at three workers.
#if defined(__SANITIZE_THREAD__)
    constexpr size_t kStep = 5;
#else
    constexpr size_t kStep = 1;
#endif
    for (size_t k = 0; k <= slice; k += kStep) {
        SCOPED_TRACE("pair rows end at " + std::to_string(rowEnd[0]) + " " + std::to_string(rowEnd[1]) + " " +
                     std::to_string(rowEnd[2]) + " " + std::to_string(rowEnd[3]));
        expectKept(damaged(k, {}), {p1, k}, k, k % 11 == 0 ? 3 : 1, "cut");
        if (k == slice)
            break;
        std::vector<uint8_t> tail(fx.stream.begin() + ptrdiff_t(p1 + k), fx.stream.end());
        std::vector<uint8_t> flipped = tail;
        flipped[0] ^= uint8_t(1u << (k % 8));
        expectKept(damaged(k, flipped), sizes, k, 1, "bit flip");
        std::fill(tail.begin(), tail.begin() + ptrdiff_t(std::min<size_t>(12, tail.size())), 0xFF);
        expectKept(damaged(k, tail), sizes, k, k % 13 == 0 ? 3 : 1, "0xFF fill");
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(H264MbaffDamage, PairRowsAboveTheDamageKeepTheirSamplesUnderCavlc) { RunPairRowDamage(false); }
TEST(H264MbaffDamage, PairRowsAboveTheDamageKeepTheirSamplesUnderCabac) { RunPairRowDamage(true); }

}  // namespace

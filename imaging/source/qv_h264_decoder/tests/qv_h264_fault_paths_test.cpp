// Fault regressions on the picture kinds and stream shapes the first tests of each fault left out:
// a sequence set of another id arriving mid-stream, redundant slices of MBAFF frames and field
// pairs, picture order counts at their extremes; against ffmpeg's decode of the stream as the
// encoder wrote it, at several worker counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "h264_header_mutator.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::DecodeAtEveryWorkerCount;
using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

// The edits of every named field of section, in increasing position, each replaced by its bits.
// found counts the fields there were.
std::vector<h264test::BitEdit> ReplaceFields(const h264test::TraceSection& section,
                                             const std::vector<std::pair<std::string, std::vector<bool>>>& fields,
                                             size_t& found) {
    std::vector<h264test::BitEdit> edits;
    for (const auto& [name, bits] : fields)
        for (const h264test::BitEdit& e : h264test::ReplaceField(section, name, bits)) {
            edits.push_back(e);
            ++found;
        }
    std::sort(edits.begin(), edits.end(),
              [](const h264test::BitEdit& a, const h264test::BitEdit& b) { return a.position < b.position; });
    return edits;
}

std::vector<bool> Bits8(unsigned v) {
    std::vector<bool> bits;
    for (int i = 7; i >= 0; --i)
        bits.push_back(((v >> i) & 1) != 0);
    return bits;
}

// A sequence parameter set of another id stored while a stream is decoding (no picture names it)
// leaves the buffer of the sequence in force alone: its own buffer would hold one frame, and a
// B-pyramid stream needs several to come out in order. Whether the set travels in front of a
// picture's slices or in a sample of its own, the pictures, their number and their order equal
// ffmpeg's decode of the stream without it.
TEST(H264FaultPaths, ForeignSequenceSetLeavesTheActiveBuffer) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 12;
    const h264test::PeerFixture f =
        h264test::MakePeerFixture(dir, "pyramid", src, nullptr, "--no-cabac --bframes 3 --b-pyramid normal --ref 3");
    const qvts::CodecFixture& fx = f.fx;
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<Picture>& peer = f.peer;
    ASSERT_EQ(peer.size(), 12u);

    // The stream's own SPS as id 1 at level 1.0, 352x288 with one reference frame: a buffer of
    // one frame (396 macroblocks of 396).
    size_t spsEdits = 0;
    const h264test::RewrittenStream other =
        h264test::RewriteParameterSets(fx.file, fx.stream, fx.packetSizes, [&](const h264test::TraceSection& s) {
            if (s.kind != "Sequence Parameter Set")
                return std::vector<h264test::BitEdit>{};
            return ReplaceFields(s, {{"level_idc", Bits8(10)},
                                     {"seq_parameter_set_id", h264test::UEBits(1)},
                                     {"max_num_ref_frames", h264test::UEBits(1)},
                                     {"pic_width_in_mbs_minus1", h264test::UEBits(21)},
                                     {"pic_height_in_map_units_minus1", h264test::UEBits(17)}},
                                 spsEdits);
        });
    ASSERT_TRUE(other.error.empty()) << other.error;
    ASSERT_EQ(spsEdits, 5u) << "fields of the SPS not found";
    const std::vector<uint8_t> sps1 = h264test::FirstUnitOfType(other.stream, 7);
    ASSERT_FALSE(sps1.empty());
    ASSERT_NE(sps1, h264test::FirstUnitOfType(fx.stream, 7));

    for (const bool ownSample : {false, true}) {
        SCOPED_TRACE(ownSample ? "in a sample of its own" : "in front of a picture's slices");
        // Before the third and every third picture after it, in decoding order.
        std::vector<uint8_t> stream;
        std::vector<size_t> packets;
        size_t offset = 0;
        for (size_t i = 0; i < fx.packetSizes.size(); ++i) {
            const size_t size = fx.packetSizes[i];
            const bool insert = i >= 2 && i % 3 == 2;
            if (insert) {
                stream.insert(stream.end(), sps1.begin(), sps1.end());
                if (ownSample)
                    packets.push_back(sps1.size());
            }
            stream.insert(stream.end(), fx.stream.begin() + ptrdiff_t(offset), fx.stream.begin() + ptrdiff_t(offset + size));
            packets.push_back(size + (insert && !ownSample ? sps1.size() : 0));
            offset += size;
        }
        for (const uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            const h264test::Decoded d = h264test::DecodeAll(stream, packets, workers);
            EXPECT_EQ(d.firstError, QV_STATUS_OK);
            h264test::ExpectSameYuv420Pictures(d.pictures, peer, 176, 144);
        }
    }
}

struct InterlacedRedundantCase {
    const char* name;
    const char* options;
    bool fieldPairs;  // x264's pictures relabelled as the fields of frames, else MBAFF (--tff)
};

void PrintTo(const InterlacedRedundantCase& c, std::ostream* os) { *os << c.name; }

class H264InterlacedRedundantSlices : public ::testing::TestWithParam<InterlacedRedundantCase> {};

// Redundant copies of the slices of MBAFF frames and of field pairs are skipped without an error,
// exact or garbage: the pictures equal ffmpeg's decode of the stream without them. A missing
// primary slice of the IDR picture leaves its area concealed whether its copy came or not; in
// MBAFF frames the pair rows above that slice are ffmpeg's and those inside it mid-grey.
TEST_P(H264InterlacedRedundantSlices, CopiesAreSkippedAndMissingPrimariesConcealed) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const InterlacedRedundantCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = c.fieldPairs ? 8 : 4;
    int height = 144;
    std::filesystem::path file;
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    if (c.fieldPairs) {
        // separatefields halves the height: each coded picture is one field of a 176x288 frame.
        src.height = height = 288;
        const qvts::CodecFixture fx =
            h264test::MakeFilteredX264Stream(dir, c.name, src, "setfield=tff,separatefields", c.options);
        ASSERT_TRUE(fx.error.empty()) << fx.error;
        const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, false);
        ASSERT_TRUE(r.error.empty()) << r.error;
        stream = r.stream;
        packets = r.packetSizes;
        file = dir.path() / "fields.264";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    } else {
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, c.name, src, c.options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        stream = fx.stream;
        packets = fx.packetSizes;
        file = fx.file;
    }
    const std::vector<Picture> peer = h264test::FfmpegRawFrames(dir, file, "yuv420p", size_t(176 * height * 3 / 2));
    ASSERT_EQ(peer.size(), 4u);

    // Where the IDR picture's second slice starts and the third begins, in macroblock pair rows
    // (MBAFF), as trace_headers reads them.
    std::string error;
    std::vector<int64_t> firstMbs;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error))
        if (s.kind == "Slice Header" && firstMbs.size() < 3)
            for (const h264test::TraceField& f : s.fields)
                if (f.name == "first_mb_in_slice")
                    firstMbs.push_back(f.value);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(firstMbs.size(), 3u);
    ASSERT_TRUE(firstMbs[0] == 0 && firstMbs[1] > 0 && firstMbs[2] > firstMbs[1]) << "the IDR picture has 3 slices";

    const h264test::RewrittenStream primaries = h264test::AddRedundantSlices(
        file, stream, packets, [](size_t) { return h264test::RedundantChoice{true, false, false}; });
    ASSERT_TRUE(primaries.error.empty()) << primaries.error;
    EXPECT_EQ(h264test::FfmpegYuv420Of(dir, "primaries", primaries.stream, 176, height), peer);

    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged copies" : "exact copies");
        const h264test::RewrittenStream r = h264test::AddRedundantSlices(
            file, stream, packets, [&](size_t) { return h264test::RedundantChoice{true, true, damaged}; });
        ASSERT_TRUE(r.error.empty()) << r.error;
        ASSERT_GT(r.stream.size(), stream.size() * 3 / 2);
        const std::vector<Picture> ours = DecodeAtEveryWorkerCount(r.stream, r.packetSizes);
        h264test::ExpectSameYuv420Pictures(ours, peer, 176, height);
    }

    // The IDR picture's second slice missing, with and without an exact copy: a decoder that
    // rebuilt the slice from its copy would show ffmpeg's picture.
    auto dropSecond = [](bool copy) {
        return [copy](size_t slice) {
            return slice == 1 ? h264test::RedundantChoice{false, copy, false} : h264test::RedundantChoice{true, false, false};
        };
    };
    const h264test::RewrittenStream withCopy = h264test::AddRedundantSlices(file, stream, packets, dropSecond(true));
    const h264test::RewrittenStream without = h264test::AddRedundantSlices(file, stream, packets, dropSecond(false));
    ASSERT_TRUE(withCopy.error.empty()) << withCopy.error;
    ASSERT_TRUE(without.error.empty()) << without.error;
    const std::vector<Picture> concealed = DecodeAtEveryWorkerCount(without.stream, without.packetSizes);
    ASSERT_EQ(concealed.size(), 4u);
    EXPECT_TRUE(DecodeAtEveryWorkerCount(withCopy.stream, withCopy.packetSizes) == concealed);
    EXPECT_NE(concealed[0], peer[0]);
    if (!c.fieldPairs) {
        // MBAFF addresses count pairs: 11 pairs a pair row, 32 lines each. Away from the
        // filtered edges the rows above are ffmpeg's and the rows inside mid-grey.
        const int top = int(firstMbs[1] / 11) * 32, bottom = int(firstMbs[2] / 11) * 32;
        ASSERT_GT(bottom - top, 16);
        for (int y = top + 8; y < std::min(bottom, height) - 8; ++y)
            for (int x = 0; x < 176; ++x)
                ASSERT_EQ(concealed[0][size_t(y) * 176 + x], 128) << "luma at " << x << "," << y;
        ASSERT_GT(top, 8);
        EXPECT_TRUE(std::equal(peer[0].begin(), peer[0].begin() + 176 * (top - 8), concealed[0].begin()))
            << "rows above the missing slice differ";
    }
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264InterlacedRedundantSlices,
    ::testing::Values(InterlacedRedundantCase{"CavlcMbaff", "--no-cabac --bframes 0 --slices 3 --tff", false},
                      InterlacedRedundantCase{"CabacMbaffB", "--bframes 2 --slices 3 --tff", false},
                      InterlacedRedundantCase{"CavlcFieldPairs",
                                              "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --slices 3", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct PocExtremeCase {
    const char* name;
    const char* options;
};

void PrintTo(const PocExtremeCase& c, std::ostream* os) { *os << c.name; }

class H264PictureOrderCountExtremes : public ::testing::TestWithParam<PocExtremeCase> {};

// delta_pic_order_cnt_bottom at its extremes, 2^31 - 1 and -(2^31 - 1), in every other picture of
// a B-pyramid stream with temporal direct prediction and implicit weights: the field and frame
// counts wrap, and the distances direct prediction, the weights and the output order take from
// them span the whole 32 bits. The stream decodes without an error or undefined behaviour into
// as many pictures, the same ones at every worker count; the I picture and the first P picture,
// which no count reaches, equal ffmpeg's.
TEST_P(H264PictureOrderCountExtremes, BottomCountDeltasAtTheirLimitsDecodeDeterministically) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const PocExtremeCase& c = GetParam();
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 9;
    const h264test::PeerFixture f = h264test::MakePeerFixture(dir, c.name, src, nullptr, c.options);
    const qvts::CodecFixture& fx = f.fx;
    ASSERT_TRUE(fx.ok()) << fx.error;
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const int64_t deltas[] = {kMax, 0, -kMax};
    size_t slices = 0;
    const h264test::RewrittenStream r = h264test::RewriteUnits(
        fx.file, fx.stream, fx.packetSizes, [&](size_t, unsigned type, const h264test::TraceSection* section) {
            h264test::UnitEdit e;
            if (section == nullptr)
                return e;
            if (type == 8) {
                e.edits = h264test::ReplaceField(*section, "bottom_field_pic_order_in_frame_present_flag", {true});
            } else if (type == 1 || type == 5) {
                const std::vector<bool> bits = h264test::SEBits(deltas[slices++ % 3]);
                e.edits = h264test::ReplaceField(*section, "delta_pic_order_cnt_bottom", bits);
                if (e.edits.empty())
                    e.edits = h264test::EditAtField(*section, "pic_order_cnt_lsb", bits, true);
            }
            return e;
        });
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(slices, 9u);
    // The counts put most pictures before the IDR picture in output order; which of them a
    // worker count holds back long enough to be overtaken differs, so the pictures are compared
    // as a set here.
    const std::vector<Picture> ours = DecodeAtEveryWorkerCount(r.stream, r.packetSizes, true);
    ASSERT_EQ(ours.size(), 9u);
    // The stream as written, ffmpeg's: its I and P pictures stand unchanged among ours.
    const std::vector<Picture>& peer = f.peer;
    ASSERT_EQ(peer.size(), 9u);
    // In decoding order I0 P4 B2 B1 B3 P8 B6 B5 B7: P8 may predict from B2, a reference.
    for (const size_t k : {size_t(0), size_t(4)})
        EXPECT_TRUE(std::binary_search(ours.begin(), ours.end(), peer[k])) << "picture " << k << " of ffmpeg's";
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264PictureOrderCountExtremes,
    ::testing::Values(
        PocExtremeCase{"Frames", "--no-cabac --bframes 3 --b-pyramid normal --direct temporal --weightb --b-adapt 0"},
        PocExtremeCase{"Mbaff", "--no-cabac --bframes 3 --b-pyramid normal --direct temporal --weightb --b-adapt 0 --tff"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- Faults answered through the decoder object's Decode, one call per sample as a player makes
// them, then the drain.

namespace {

// Ends the process when one decoder call runs longer than its bound: a thread stuck inside the
// decoder cannot be taken back, and a hang must not pass as a slow test.
class CallBound {
public:
    CallBound(std::string what, int seconds) : m_what(std::move(what)), m_ms(seconds * 1000) {
        Arm();
        m_thread = std::thread([this] {
            std::unique_lock<std::mutex> l(m_lock);
            while (!m_done) {
                m_wake.wait_for(l, std::chrono::milliseconds(50));
                if (!m_done && Now() > m_deadline) {
                    std::fprintf(stderr, "a decoder call ran over %d ms: %s\n", m_ms, m_what.c_str());
                    std::fflush(stderr);
                    std::abort();
                }
            }
        });
    }
    ~CallBound() {
        {
            std::lock_guard<std::mutex> l(m_lock);
            m_done = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void Arm() { m_deadline = Now() + m_ms; }

private:
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::string m_what;
    int m_ms;
    std::atomic<int64_t> m_deadline{0};
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// What the decoder object answered over a stream.
struct DecoderRun {
    std::vector<Picture> pictures;                    // each I420 picture a call delivered
    std::vector<std::pair<size_t, eQvStatus>> fails;  // the call (counted from 0) and its failure
    std::vector<size_t> deliveredBefore;              // per failure, the pictures delivered before it
    std::vector<qvSize> described;                    // what GetInfo answered after each call, when it could
    bool ended = false;                               // the drain reached the end of the stream
};

// Feeds stream to a decoder made by qvNewH264Decoder at workers, one call per packet, then drains
// it, every call into a fresh I420 destination of width x height, or the one unproducible(call)
// gives. Each call is bounded; the drain takes at most as many calls as there are packets and 16
// more, so that a picture handed out again and again shows as a missing end.
DecoderRun RunDecoder(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers, int width,
                      int height, const std::function<bool(size_t call, CVideoSample&, std::vector<uint8_t>&)>& unproducible,
                      const std::string& what) {
    DecoderRun out;
    const BasicInterfacePtr object = TakeOwnership(qvNewH264Decoder());
    const std::shared_ptr<IVideoDecoder> decoder = QueryInterface<IVideoDecoder>(object);
    QV_VIDEO_STREAM_INFO avc{};
    avc.compression = QV_VIDEO_AVC;
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = workers;
    if (!decoder || decoder->Initialize(avc, &params) != QV_STATUS_OK) {
        ADD_FAILURE() << "the decoder would not start";
        return out;
    }
    const size_t bytes = size_t(width) * size_t(height) * 3 / 2;
    CallBound bound(what + " at " + std::to_string(workers) + " workers", 20);
    size_t offset = 0;
    const size_t calls = 2 * packets.size() + 16;
    for (size_t call = 0; call < calls; ++call) {
        std::vector<uint8_t> picture(bytes, 0xA5);
        CVideoSample destination;
        if (!unproducible || !unproducible(call, destination, picture)) {
            IMAGE_FORMAT format{};
            format.colorFormat = QV_FORMAT_I420;
            format.dimension = {uint32_t(width), uint32_t(height)};
            destination.SetImageFormat(format);
            destination.SetBufferPointer(picture.data(), picture.size());
        }
        CMediaSample sample;
        const bool drain = call >= packets.size();
        if (!drain) {
            sample.SetBufferPointer(const_cast<uint8_t*>(stream.data() + offset), packets[call]);
            sample.IncreaseDataSize(packets[call]);
            offset += packets[call];
        }
        bound.Arm();
        const eQvStatus r = decoder->Decode(&destination, drain ? nullptr : &sample);
        QV_VIDEO_STREAM_INFO info{};
        if (decoder->GetInfo(info) == QV_STATUS_OK) {
            const IMAGE_FORMAT native = info.nativeFormat;
            out.described.push_back(native.dimension);
        }
        if (r == QV_STATUS_OK) {
            EXPECT_EQ(destination.GetDataSize(), bytes) << "call " << call;
            out.pictures.push_back(picture);
        } else if (drain && r == QV_ERROR_END_OF_STREAM) {
            out.ended = true;
            break;
        } else if (r < 0) {
            out.fails.emplace_back(call, r);
            out.deliveredBefore.push_back(out.pictures.size());
        } else {
            EXPECT_EQ(r, QV_STATUS_DATA_ISNT_ENOUGH) << "call " << call;
        }
    }
    return out;
}

std::string Describe(const DecoderRun& run) {
    std::string s = std::to_string(run.pictures.size()) + " pictures, failures:";
    for (const auto& [call, status] : run.fails)
        s += " call " + std::to_string(call) + " -> " + std::to_string(int(status));
    return s + (run.ended ? ", ended" : ", no end");
}

// testsrc2 at 176x144 through x264 as CAVLC I and P pictures, an IDR picture every fourth, and
// ffmpeg's decode of it.
h264test::PeerFixture MakeTwoGopFixture(const qvts::TempDir& dir, const char* extra = "") {
    qvts::FixtureSource src;
    src.frames = 8;
    return h264test::MakePeerFixture(dir, "gops", src, nullptr,
                                     std::string("--no-cabac --bframes 0 --ref 1 --keyint 4 --min-keyint 4 --scenecut 0 ") +
                                         extra);
}

void WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A P slice with disable_deblocking_filter_idc 3, which no filter mode has, is refused by its
// header: the call that brings it answers -1 and no call hangs. The pictures before it are
// ffmpeg's, and from the next IDR picture on every picture is ffmpeg's again.
TEST(H264FaultPathsDecode, DeblockingIdcAboveTwoFailsItsSampleAndDecodingResumesAtTheIdr) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const h264test::PeerFixture f = MakeTwoGopFixture(dir);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 8u);
    ASSERT_EQ(f.fx.packetSizes.size(), 8u);
    size_t slices = 0;
    const h264test::RewrittenStream r = h264test::RewriteUnits(
        f.fx.file, f.fx.stream, f.fx.packetSizes, [&](size_t, unsigned type, const h264test::TraceSection* section) {
            h264test::UnitEdit e;
            if (section != nullptr && (type == 1 || type == 5) && slices++ == 2)
                e.edits = h264test::ReplaceField(*section, "disable_deblocking_filter_idc", h264test::UEBits(3));
            return e;
        });
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(slices, 8u);
    // trace_headers reads the edit back in the third picture's slice and nowhere else.
    const std::filesystem::path file = dir.path() / "idc3.264";
    WriteFile(file, r.stream);
    std::string error;
    std::vector<int64_t> idcs;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error))
        for (const h264test::TraceField& field : s.fields)
            if (s.kind == "Slice Header" && field.name == "disable_deblocking_filter_idc")
                idcs.push_back(field.value);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(idcs, (std::vector<int64_t>{0, 0, 3, 0, 0, 0, 0, 0}));

    for (const uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const DecoderRun run = RunDecoder(r.stream, r.packetSizes, workers, 176, 144, nullptr, "idc 3");
        EXPECT_TRUE(run.ended) << Describe(run);
        ASSERT_EQ(run.fails.size(), 1u) << Describe(run);
        EXPECT_EQ(run.fails[0], std::make_pair(size_t(2), QV_ERROR_FAILED));
        // The refused picture has no slice to show; the one after it predicts from a picture
        // that never came, so only its presence counts.
        ASSERT_EQ(run.pictures.size(), 7u) << Describe(run);
        const std::vector<Picture> before(run.pictures.begin(), run.pictures.begin() + 2);
        const std::vector<Picture> after(run.pictures.begin() + 3, run.pictures.end());
        h264test::ExpectSameYuv420Pictures(before, {f.peer[0], f.peer[1]}, 176, 144);
        h264test::ExpectSameYuv420Pictures(after, std::vector<Picture>(f.peer.begin() + 4, f.peer.end()), 176, 144);
    }
}

struct UnproducibleCase {
    const char* name;
    eColorFormat format;
    size_t bytes;  // of the buffer offered
};

void PrintTo(const UnproducibleCase& c, std::ostream* os) { *os << c.name; }

class H264UnproducibleDestination : public ::testing::TestWithParam<UnproducibleCase> {};

// A destination the conversion cannot fill fails the call that offers it, once, and gives up the
// picture due: the calls after it deliver the other pictures, in order and as ffmpeg has them,
// and the drain reaches the end of the stream instead of retrying the picture.
TEST_P(H264UnproducibleDestination, FailsOnceAndReleasesThePictureDue) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const UnproducibleCase& c = GetParam();
    qvts::TempDir dir;
    const h264test::PeerFixture f = MakeTwoGopFixture(dir);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 8u);
    auto unproducible = [&](size_t call, CVideoSample& d, std::vector<uint8_t>& buffer) {
        if (call != 4)
            return false;
        IMAGE_FORMAT format{};
        format.colorFormat = c.format;
        format.dimension = {176, 144};
        d.SetImageFormat(format);
        d.SetBufferPointer(buffer.data(), std::min(c.bytes, buffer.size()));
        return true;
    };
    for (const uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const DecoderRun run = RunDecoder(f.fx.stream, f.fx.packetSizes, workers, 176, 144, unproducible, c.name);
        EXPECT_TRUE(run.ended) << Describe(run);
        ASSERT_EQ(run.fails.size(), 1u) << Describe(run);
        EXPECT_EQ(run.fails[0].first, 4u);
        EXPECT_LT(run.fails[0].second, 0);
        std::vector<Picture> expected = f.peer;
        ASSERT_LT(run.deliveredBefore[0], expected.size());
        expected.erase(expected.begin() + ptrdiff_t(run.deliveredBefore[0]));
        h264test::ExpectSameYuv420Pictures(run.pictures, expected, 176, 144);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decode, H264UnproducibleDestination,
    ::testing::Values(UnproducibleCase{"BufferTooSmall", QV_FORMAT_I420, 1000},
                      UnproducibleCase{"UnknownColourFormat", eColorFormat(0x7777), 176 * 144 * 3 / 2},
                      // The buffer refused, so the destination has no planes for the colour rows.
                      UnproducibleCase{"BgraBufferTooSmall", QV_FORMAT_BGRA, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// A crop of 100 columns passes the sequence set's check, which counts samples, but two samples a
// unit make it wider than the picture: each picture of that sequence fails its conversion with
// -4 once and is given up, and GetInfo describes such a picture as 0 samples wide; the sequence
// set of the next IDR picture crops nothing, and its pictures come as ffmpeg has them.
TEST(H264FaultPathsDecode, CropLeavingNoSamplesFailsItsPicturesAndLaterOnesCome) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    const h264test::PeerFixture f = MakeTwoGopFixture(dir);
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), 8u);
    ASSERT_EQ(f.fx.packetSizes.size(), 8u);
    std::vector<size_t> setPackets;
    bool edited = false;
    std::vector<bool> crop = {true};
    for (const uint64_t v : {60u, 40u, 0u, 0u})
        for (const bool b : h264test::UEBits(v))
            crop.push_back(b);
    // Only the first IDR picture's sequence set crops; the encoder repeats the set in front of
    // the second.
    const h264test::RewrittenStream r = h264test::RewriteUnits(
        f.fx.file, f.fx.stream, f.fx.packetSizes, [&](size_t, unsigned type, const h264test::TraceSection* section) {
            h264test::UnitEdit e;
            if (section != nullptr && type == 7) {
                if (setPackets.empty()) {
                    e.edits = h264test::ReplaceField(*section, "frame_cropping_flag", crop);
                    edited = !e.edits.empty();
                }
                setPackets.push_back(section->packet);
            }
            return e;
        });
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(setPackets, (std::vector<size_t>{0, 4}));
    ASSERT_TRUE(edited) << "the sequence set has no frame_cropping_flag";
    // trace_headers reads the offsets back from the first set, and no crop in the second.
    const std::filesystem::path file = dir.path() / "cropped.264";
    WriteFile(file, r.stream);
    std::string error;
    std::vector<int64_t> offsets;
    for (const h264test::TraceSection& s : h264test::TraceHeaders(file, &error))
        for (const h264test::TraceField& field : s.fields)
            if (s.kind == "Sequence Parameter Set" &&
                (field.name == "frame_cropping_flag" || field.name.rfind("frame_crop_", 0) == 0))
                offsets.push_back(field.value);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(offsets, (std::vector<int64_t>{1, 60, 40, 0, 0, 0}));
    for (const uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const DecoderRun run = RunDecoder(r.stream, r.packetSizes, workers, 176, 144, nullptr, "empty crop");
        EXPECT_TRUE(run.ended) << Describe(run);
        ASSERT_EQ(run.fails.size(), 4u) << Describe(run);
        for (size_t k = 0; k < run.fails.size(); ++k) {
            EXPECT_EQ(run.fails[k].second, QV_ERROR_BAD_SIZE) << "failure " << k;
            EXPECT_EQ(run.deliveredBefore[k], 0u) << "failure " << k;
            if (k > 0) {
                EXPECT_GT(run.fails[k].first, run.fails[k - 1].first) << "a picture failed twice";
            }
        }
        h264test::ExpectSameYuv420Pictures(run.pictures, std::vector<Picture>(f.peer.begin() + 4, f.peer.end()), 176,
                                           144);
        ASSERT_FALSE(run.described.empty());
        EXPECT_EQ(run.described.front().width, 0u) << "the first picture, cropped to nothing";
        for (const qvSize& d : run.described) {
            EXPECT_TRUE(d.width == 0 || d.width == 176) << d.width;
            EXPECT_EQ(d.height, 144u);
        }
    }
}

}  // namespace

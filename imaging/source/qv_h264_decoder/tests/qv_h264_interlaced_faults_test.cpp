// Fault regressions on field pairs and MBAFF frames, the picture kinds the first tests of each
// fault left out: a later slice naming another PPS than its picture's, a sample whose slices are
// all refused, slices whose processor cannot be made; against ffmpeg's decode of the stream as the
// encoder wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "h264_header_mutator.h"
#include "h264_header_rewriter.h"
#include "h264_intra_support.h"
#include "h264_trace_headers.h"
#include "qv_h264_decoder/core/CH264DecRecProcessingUnit.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

using h264test::Picture;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

constexpr int kWidth = 176;

// A CAVLC stream of three slices a picture in which nothing is predicted from the last coded
// picture, so that a fault there touches no other; ffmpeg's decode of it. The MBAFF frames are
// coded I0 P2 B1 P3, the B frame no reference; the field pairs are I and P fields.
struct InterlacedStream {
    bool fieldPairs = false;  // x264's pictures relabelled as the fields of frames, else MBAFF (--tff)
    int height = 144;
    std::filesystem::path file;
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    std::vector<Picture> peer;
    std::vector<int64_t> firstMbs;  // first_mb_in_slice of every slice in stream order
    std::vector<int64_t> sliceTypes;  // slice_type of every slice
    std::string error;

    size_t FrameBytes() const { return size_t(kWidth * height * 3 / 2); }
    // The index of the first slice of the last coded picture (the second field of the last frame
    // for field pairs).
    size_t LastPictureStart() const {
        size_t start = 0;
        for (size_t i = 0; i < firstMbs.size(); ++i)
            if (firstMbs[i] == 0)
                start = i;
        return start;
    }
};

InterlacedStream MakeInterlacedStream(const qvts::TempDir& dir, bool fieldPairs) {
    InterlacedStream s;
    s.fieldPairs = fieldPairs;
    qvts::FixtureSource src;
    src.frames = fieldPairs ? 8 : 4;
    if (fieldPairs) {
        // separatefields halves the height: each coded picture is one field of a 176x288 frame.
        src.height = s.height = 288;
        const qvts::CodecFixture fx = h264test::MakeFilteredX264Stream(
            dir, "fields", src, "setfield=tff,separatefields",
            "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1 --slices 3");
        if (!fx.error.empty()) {
            s.error = fx.error;
            return s;
        }
        const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(fx.file, fx.stream, fx.packetSizes, false);
        if (!r.error.empty()) {
            s.error = r.error;
            return s;
        }
        s.stream = r.stream;
        s.packets = r.packetSizes;
        s.file = dir.path() / "fields.264";
        std::ofstream(s.file, std::ios::binary).write(reinterpret_cast<const char*>(s.stream.data()), std::streamsize(s.stream.size()));
    } else {
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "mbaff", src, "--no-cabac --bframes 1 --b-adapt 0 --b-pyramid none --slices 3 --tff");
        if (!fx.ok()) {
            s.error = fx.error;
            return s;
        }
        s.stream = fx.stream;
        s.packets = fx.packetSizes;
        s.file = fx.file;
    }
    s.peer = h264test::FfmpegRawFrames(dir, s.file, "yuv420p", s.FrameBytes());
    for (const h264test::TraceSection& t : h264test::TraceHeaders(s.file, &s.error)) {
        if (t.kind != "Slice Header")
            continue;
        for (const h264test::TraceField& f : t.fields) {
            if (f.name == "first_mb_in_slice")
                s.firstMbs.push_back(f.value);
            else if (f.name == "slice_type")
                s.sliceTypes.push_back(f.value % 5);
        }
    }
    if (s.error.empty() && s.peer.size() != 4)
        s.error = "ffmpeg gave " + std::to_string(s.peer.size()) + " pictures, not 4";
    if (s.error.empty() && (s.firstMbs.size() < 6 || s.firstMbs.size() % 3 != 0 || s.sliceTypes.size() != s.firstMbs.size()))
        s.error = "not three slices a picture";
    if (s.error.empty() && !fieldPairs && (s.sliceTypes.size() != 12 || s.sliceTypes[6] != 1 || s.sliceTypes[9] != 0))
        s.error = "not coded I P B P";
    return s;
}

// The stream with edit's choice for every slice (by index in stream order) and, behind every PPS,
// the units extraPps gives.
h264test::RewrittenStream EditSlices(const InterlacedStream& s,
                                     const std::function<h264test::UnitEdit(size_t slice, const h264test::TraceSection&)>& edit,
                                     const std::vector<uint8_t>& extraPps = {}) {
    size_t slices = 0;
    return h264test::RewriteUnits(s.file, s.stream, s.packets,
                                  [&](size_t, unsigned type, const h264test::TraceSection* section) {
                                      h264test::UnitEdit e;
                                      if (type == 8 && !extraPps.empty())
                                          e.after.push_back(extraPps);
                                      if ((type == 1 || type == 5) && section != nullptr)
                                          e = edit(slices++, *section);
                                      return e;
                                  });
}

// Lines [from, to) of the luma plane of a and b, every step-th, equal.
bool SameLumaLines(const Picture& a, const Picture& b, int from, int to, int step) {
    for (int y = from; y < to; y += step)
        if (!std::equal(a.begin() + y * kWidth, a.begin() + (y + 1) * kWidth, b.begin() + y * kWidth))
            return false;
    return true;
}

// The stream of the parameter (field pairs when set, else MBAFF frames) made for each test.
class H264InterlacedFaults : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (!HavePeers())
            GTEST_SKIP() << "x264 and ffmpeg are needed";
        s = MakeInterlacedStream(dir, GetParam());
        ASSERT_TRUE(s.error.empty()) << s.error;
    }
    qvts::TempDir dir;
    InterlacedStream s;
};

// The second slice of the last coded picture (an MBAFF frame, or the second field of the last
// frame) names PPS 1, a copy of the stream's PPS under another id that the stream stores: the
// slice is left out and the picture keeps its first slice's set, so it decodes as if the slice
// had never come, and no longer as ffmpeg decodes the stream as written. The other pictures
// equal ffmpeg's, and so do the lines above the slice (and, in a field pair, the first field).
TEST_P(H264InterlacedFaults, LaterSliceNamingAnotherPpsIsLeftOut) {

    size_t ppsEdits = 0;
    const h264test::RewrittenStream other =
        h264test::RewriteParameterSets(s.file, s.stream, s.packets, [&](const h264test::TraceSection& t) {
            if (t.kind != "Picture Parameter Set")
                return std::vector<h264test::BitEdit>{};
            std::vector<h264test::BitEdit> e = h264test::ReplaceField(t, "pic_parameter_set_id", h264test::UEBits(1));
            ppsEdits += e.size();
            return e;
        });
    ASSERT_TRUE(other.error.empty()) << other.error;
    ASSERT_EQ(ppsEdits, 1u);
    const std::vector<uint8_t> pps1 = h264test::FirstUnitOfType(other.stream, 8);
    ASSERT_FALSE(pps1.empty());

    const size_t target = s.LastPictureStart() + 1;
    const h264test::RewrittenStream named = EditSlices(
        s,
        [&](size_t slice, const h264test::TraceSection& t) {
            h264test::UnitEdit e;
            if (slice == target)
                e.edits = h264test::ReplaceField(t, "pic_parameter_set_id", h264test::UEBits(1));
            return e;
        },
        pps1);
    ASSERT_TRUE(named.error.empty()) << named.error;
    ASSERT_GT(named.stream.size(), s.stream.size());
    const h264test::RewrittenStream dropped = EditSlices(s, [&](size_t slice, const h264test::TraceSection&) {
        h264test::UnitEdit e;
        e.keep = slice != target;
        return e;
    });
    ASSERT_TRUE(dropped.error.empty()) << dropped.error;

    const std::vector<Picture> ours = h264test::DecodeAtEveryWorkerCount(named.stream, named.packetSizes);
    ASSERT_EQ(ours.size(), s.peer.size());
    const std::vector<Picture> withoutSlice = h264test::DecodeAtEveryWorkerCount(dropped.stream, dropped.packetSizes);
    ASSERT_EQ(withoutSlice.size(), s.peer.size());
    const size_t last = ours.size() - 1;
    h264test::ExpectSameYuv420Pictures(std::vector<Picture>(ours.begin(), ours.begin() + ptrdiff_t(last)),
                                       std::vector<Picture>(s.peer.begin(), s.peer.begin() + ptrdiff_t(last)), kWidth, s.height);
    EXPECT_TRUE(ours[last] == withoutSlice[last]) << "the slice naming PPS 1 was decoded";
    EXPECT_TRUE(ours[last] != s.peer[last]);
    // 11 macroblocks (pairs in MBAFF) a row; away from the filtered edge the rows above the slice
    // are the first slice's.
    const int row = int(s.firstMbs[target] / 11);
    if (s.fieldPairs) {
        // The bottom field's lines are the odd ones; the top field is a picture of its own.
        ASSERT_GT(row, 1);
        EXPECT_TRUE(SameLumaLines(ours[last], s.peer[last], 0, s.height, 2)) << "the first field differs";
        EXPECT_TRUE(SameLumaLines(ours[last], s.peer[last], 1, 2 * (16 * row - 8), 2)) << "lines above the slice differ";
    } else {
        ASSERT_GT(row, 0);
        EXPECT_TRUE(SameLumaLines(ours[last], s.peer[last], 0, 32 * row - 8, 1)) << "lines above the slice differ";
    }
}

// Every slice of a sample refused in its full header (slice_qp_delta 60 takes the QP out of
// range). The last second field so refused leaves its first field a lone field: the frame is
// output (no hang, no error beyond the sample's), its first field's lines ffmpeg's and the others
// repeating them, as lone fields are output. An MBAFF frame so refused leaves nothing set up: the
// sample answers -1 and no picture comes of it, whether it is the B frame or a copy of the IDR
// frame's sample put in front of B1 (a frame left set up as IDR would make B1 an output boundary
// and put it behind P2). The other pictures equal ffmpeg's.
TEST_P(H264InterlacedFaults, SampleOfRefusedSlicesLeavesTheFirstFieldOrNothing) {
    auto refuse = [&](size_t from) {
        size_t edited = 0;
        h264test::RewrittenStream r = EditSlices(s, [&](size_t slice, const h264test::TraceSection& t) {
            h264test::UnitEdit e;
            if (slice >= from && slice < from + 3) {
                e.edits = h264test::ReplaceField(t, "slice_qp_delta", h264test::SEBits(60));
                edited += e.edits.size();
            }
            return e;
        });
        if (r.error.empty() && (edited != 3 || r.packetSizes.size() != s.packets.size()))
            r.error = "the slices of the picture were not all edited";
        return r;
    };

    if (!s.fieldPairs) {
        const h264test::RewrittenStream b = refuse(6);
        ASSERT_TRUE(b.error.empty()) << b.error;
        const h264test::RewrittenStream idr = refuse(0);
        ASSERT_TRUE(idr.error.empty()) << idr.error;
        std::vector<uint8_t> idrCopy = s.stream;
        std::vector<size_t> idrCopyPackets = s.packets;
        const size_t at = s.packets[0] + s.packets[1];  // where B1's sample starts
        idrCopy.insert(idrCopy.begin() + ptrdiff_t(at), idr.stream.begin(), idr.stream.begin() + ptrdiff_t(idr.packetSizes[0]));
        idrCopyPackets.insert(idrCopyPackets.begin() + 2, idr.packetSizes[0]);
        std::vector<Picture> withoutB = s.peer;
        withoutB.erase(withoutB.begin() + 1);
        const struct {
            const char* name;
            const std::vector<uint8_t>& stream;
            const std::vector<size_t>& packets;
            const std::vector<Picture>& expected;
        } cases[] = {{"B frame refused", b.stream, b.packetSizes, withoutB},
                     {"refused IDR copy in front of B1", idrCopy, idrCopyPackets, s.peer}};
        for (const auto& c : cases)
            for (const uint32_t workers : {1u, 3u}) {
                SCOPED_TRACE(std::string(c.name) + ", workers " + std::to_string(workers));
                const h264test::Decoded ours = h264test::DecodeAll(c.stream, c.packets, workers);
                EXPECT_EQ(ours.firstError, QV_ERROR_FAILED);
                h264test::ExpectSameYuv420Pictures(ours.pictures, c.expected, kWidth, s.height);
            }
        return;
    }

    const h264test::RewrittenStream refused = refuse(s.LastPictureStart());
    ASSERT_TRUE(refused.error.empty()) << refused.error;
    const size_t last = s.peer.size() - 1;
    for (const uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const h264test::Decoded ours = h264test::DecodeAll(refused.stream, refused.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_ERROR_FAILED);
        ASSERT_EQ(ours.pictures.size(), s.peer.size());
        h264test::ExpectSameYuv420Pictures(std::vector<Picture>(ours.pictures.begin(), ours.pictures.begin() + ptrdiff_t(last)),
                                           std::vector<Picture>(s.peer.begin(), s.peer.begin() + ptrdiff_t(last)), kWidth, s.height);
        const Picture& lone = ours.pictures[last];
        ASSERT_EQ(lone.size(), s.FrameBytes());
        EXPECT_TRUE(SameLumaLines(lone, s.peer[last], 0, s.height, 2)) << "the first field differs from ffmpeg's";
        // Luma, then the two chroma planes, each a run of rows: odd rows repeat the even ones.
        const int w = kWidth, h = s.height;
        const struct { size_t offset; int w, h; } planes[3] = {
            {0, w, h}, {size_t(w * h), w / 2, h / 2}, {size_t(w * h * 5 / 4), w / 2, h / 2}};
        for (const auto& p : planes)
            for (int y = 0; y < p.h; y += 2) {
                const uint8_t* top = lone.data() + p.offset + size_t(y * p.w);
                EXPECT_TRUE(std::equal(top, top + p.w, top + p.w)) << "rows " << y << " and " << y + 1;
            }
    }
}

// A decoding unit whose processors cannot be allocated while the core's budget of failures lasts
// (for ever when it is negative).
class FailingDecRecUnit : public CH264DecRecProcessingUnit {
public:
    FailingDecRecUnit(std::mutex& guard, size_t t, uint32_t ahead, std::atomic<int>& failures)
        : CH264DecRecProcessingUnit(guard, t, ahead), m_failures(failures) {}

protected:
    IH264Processor* CreateProcessor(uint32_t index) override {
        if (m_failures.load() < 0 || m_failures.fetch_sub(1) > 0)
            return nullptr;
        return CH264DecRecProcessingUnit::CreateProcessor(index);
    }

private:
    std::atomic<int>& m_failures;
};

// The real core and units, its decoding units failing to make processors.
class FailingProcessorsCore : public h264test::CopyingCore {
public:
    FailingProcessorsCore(uint32_t workers, int failures) : CopyingCore(workers), m_failures(failures) {}

protected:
    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override {
        if (const eQvStatus r = CopyingCore::BuildUnits(t, units); r != QV_STATUS_OK)
            return r;
        // With helpers the first decoding unit keeps close to deblocking, the last runs free.
        bool first = true;
        for (auto& u : units)
            if (typeid(*u) == typeid(CH264DecRecProcessingUnit)) {
                const uint32_t ahead = first && m_numThreads > 1 ? 8 : 0x10000;
                u = std::make_unique<FailingDecRecUnit>(m_guard, t, ahead, m_failures);
                first = false;
            }
        return QV_STATUS_OK;
    }

private:
    std::atomic<int> m_failures;
};

// A slice of an MBAFF frame or of a field whose processor cannot be made is concealed and
// finished: no hang, every picture comes out. When no processor can ever be made every picture
// is mid-grey at every worker count. At one worker, with the first four tries failing (the first
// picture's three slices, then its first slice again, which is given up at its second failure),
// the first slice's rows are mid-grey and the picture's other slices, away from the filtered
// edge, are ffmpeg's: in MBAFF frames pair rows of 32 lines, in field pairs the first field's.
TEST_P(H264InterlacedFaults, SliceWithoutProcessorIsConcealedAndFinished) {
    const Picture grey(s.FrameBytes(), 128);
    for (const uint32_t workers : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE("no processor, workers " + std::to_string(workers));
        FailingProcessorsCore core(workers, -1);
        EXPECT_EQ(h264test::DecodePackets(core, s.stream, s.packets, workers), QV_STATUS_OK);
        ASSERT_EQ(core.pictures.size(), s.peer.size());
        for (size_t i = 0; i < core.pictures.size(); ++i)
            EXPECT_TRUE(core.pictures[i] == grey) << "picture " << i;
    }

    FailingProcessorsCore core(1, 4);
    EXPECT_EQ(h264test::DecodePackets(core, s.stream, s.packets, 1), QV_STATUS_OK);
    ASSERT_EQ(core.pictures.size(), s.peer.size());
    const Picture& idr = core.pictures[0];
    // Lines of the IDR picture (every step-th from first) in the first slice and behind it.
    const int step = s.fieldPairs ? 2 : 1;
    constexpr int linesPerRow = 32;  // of a field's macroblock row, or of a pair row
    const int end = int(s.firstMbs[1] / 11) * linesPerRow;
    const int next = int(s.firstMbs[2] / 11) * linesPerRow;
    ASSERT_GT(end, 16);
    for (int y = 0; y < end - 8; y += step)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(idr[size_t(y * kWidth + x)], 128) << "luma at " << x << "," << y;
    EXPECT_TRUE(SameLumaLines(idr, s.peer[0], end + 8, next, step)) << "the second slice differs from ffmpeg's";
    EXPECT_FALSE(SameLumaLines(idr, s.peer[0], 0, end, step));
}

INSTANTIATE_TEST_SUITE_P(X264, H264InterlacedFaults, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FieldPairs" : "Mbaff"); });

}  // namespace

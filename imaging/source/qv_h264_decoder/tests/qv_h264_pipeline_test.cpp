// The decoding pipeline: the output order at one worker against the stream's reorder depth,
// the pictures held for the helpers at several, and 1920x1080 streams decoded at 8 workers
// (several pictures in flight, rows of newer pictures under the wavefront, deblocking beside
// reconstruction) against ffmpeg, five runs each under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "h264_intra_support.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/process_threads.h"

namespace {

using namespace QuovantSoftware;

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

#if defined(__SANITIZE_THREAD__)
constexpr int kRunsAtEight = 5;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kRunsAtEight = 5;
#else
constexpr int kRunsAtEight = 1;
#endif
#else
constexpr int kRunsAtEight = 1;
#endif

// The call (0 for the first sample) at which each picture came out of the decoder, packets
// fed one per call and then the drain; -1 for a call that failed.
struct Calls {
    std::vector<int> outputs;
    uint32_t delay = 0;
    H264_PIPELINE_COUNTERS counters;
};

Calls OutputCalls(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets, uint32_t workers, uint32_t width,
                  uint32_t height) {
    Calls calls;
    CH264Decoder decoder;
    QV_VIDEO_STREAM_INFO info{};
    info.compression = QV_VIDEO_AVC;
    info.nativeFormat.colorFormat = QV_FORMAT_I420;
    info.nativeFormat.dimension = {width, height};
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = workers;
    if (decoder.Initialize(info, &params) != QV_STATUS_OK) {
        calls.outputs.push_back(-1);
        return calls;
    }
    const size_t bytes = size_t(width) * height * 3 / 2;
    std::vector<uint8_t> picture(bytes);
    int call = 0;
    auto deliver = [&](IMediaSample* source) {
        CVideoSample destination;
        IMAGE_FORMAT format{};
        format.colorFormat = QV_FORMAT_I420;
        format.dimension = {width, height};
        destination.SetImageFormat(format);
        destination.SetBufferPointer(picture.data(), bytes);
        const eQvStatus r = decoder.Decode(&destination, source);
        if (r < 0 && r != QV_ERROR_END_OF_STREAM)
            calls.outputs.push_back(-1);
        else if (r == QV_STATUS_OK && destination.GetDataSize() == bytes)
            calls.outputs.push_back(call);
        ++call;
        return r;
    };
    size_t offset = 0;
    for (size_t size : packets) {
        CMediaSample sample;
        sample.SetBufferPointer(const_cast<uint8_t*>(stream.data()) + offset, size);
        sample.IncreaseDataSize(size);
        for (int k = 0; k < 8 && sample.GetDataSize() != 0; ++k)
            deliver(&sample);
        offset += size;
    }
    calls.delay = decoder.Core()->OutputDelay();
    for (int k = 0; k < 64 && deliver(nullptr) == QV_STATUS_OK; ++k) {
    }
    calls.counters = decoder.Core()->GetPipelineCounters();
    return calls;
}

// Hands the decoder the stream's first two packets, one call each, and gives the threads the
// process runs then beyond `before`, the decoder's helpers, which wait for the next sample.
struct SizedFixture {
    qvts::CodecFixture fx;
    uint32_t width, height;
};

size_t HelpersWhileDecoding(CH264Decoder& decoder, const SizedFixture& f, size_t before) {
    const qvts::CodecFixture& fx = f.fx;
    const size_t bytes = size_t(f.width) * f.height * 3 / 2;
    std::vector<uint8_t> picture(bytes);
    size_t offset = 0;
    for (size_t k = 0; k < 2 && k < fx.packetSizes.size(); ++k) {
        CMediaSample sample;
        sample.SetBufferPointer(const_cast<uint8_t*>(fx.stream.data()) + offset, fx.packetSizes[k]);
        sample.IncreaseDataSize(fx.packetSizes[k]);
        CVideoSample destination;
        IMAGE_FORMAT format{};
        format.colorFormat = QV_FORMAT_I420;
        format.dimension = {f.width, f.height};
        destination.SetImageFormat(format);
        destination.SetBufferPointer(picture.data(), bytes);
        EXPECT_GE(decoder.Decode(&destination, &sample), 0) << "packet " << k;
        offset += fx.packetSizes[k];
    }
    return qvts::ThreadsOfProcess() - before;
}

}  // namespace

// x264's b-pyramid stream says num_reorder_frames 2: the first picture leaves as soon as a
// picture more than that is loaded behind it (at the fourth call; a sample holds a whole
// picture), where the window of the DPB size (4 frames) and one more would hold it until the
// fifth. Every picture comes out as ffmpeg's, in its order, at every worker count.
TEST(H264Pipeline, FirstPictureLeavesAtTheReorderDepth) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 12;
    const qvts::CodecFixture fx =
        qvts::MakeX264Fixture(dir, "pyramid", src, "--bframes 3 --b-pyramid normal --ref 3 --no-scenecut");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<h264test::Picture> peer =
        h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(src.width) * src.height * 3 / 2);
    ASSERT_EQ(peer.size(), size_t(src.frames));
    const Calls one = OutputCalls(fx.stream, fx.packetSizes, 1, uint32_t(src.width), uint32_t(src.height));
    ASSERT_EQ(one.outputs.size(), size_t(src.frames));
    EXPECT_EQ(one.delay, 0u);
    EXPECT_EQ(one.outputs[0], 3);

    // With helpers the decoder holds a picture more per helper (the DPB of 4 frames and 3 extra
    // leave room for more than that) and says so.
    const Calls three = OutputCalls(fx.stream, fx.packetSizes, 3, uint32_t(src.width), uint32_t(src.height));
    ASSERT_EQ(three.outputs.size(), size_t(src.frames));
    EXPECT_EQ(three.delay, 2u);
    EXPECT_EQ(three.outputs[0], 3 + 2);
    EXPECT_GE(three.counters.maxPicturesInFlight, 2u);
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        ASSERT_EQ(ours.pictures.size(), peer.size());
        for (size_t i = 0; i < peer.size(); ++i)
            EXPECT_TRUE(ours.pictures[i] == peer[i]) << "frame " << i;
    }
}

// A stream of IDR pictures only, without a reorder depth in its SPS: at one worker call k + 1
// gives picture k (the next IDR picture shows that k is due), at eight the output runs seven
// calls further behind (a DPB of 9 frames and 1 extra leave room for that); a decoder left to
// choose its worker count holds nothing back.
TEST(H264Pipeline, IntraPicturesLeaveOneCallLateOrTheDelayLater) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.frames = 12;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "intra", src, "--keyint 1");
    ASSERT_TRUE(fx.ok()) << fx.error;
    // 0: the decoder's own count (from the processors it may use and the picture), which keeps
    // one worker's output.
    for (uint32_t workers : {0u, 1u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const Calls c = OutputCalls(fx.stream, fx.packetSizes, workers, uint32_t(src.width), uint32_t(src.height));
        ASSERT_EQ(c.outputs.size(), size_t(src.frames));
        EXPECT_EQ(c.delay, workers > 1 ? workers - 1 : 0u);
        for (size_t i = 0; i < c.outputs.size(); ++i)
            EXPECT_EQ(c.outputs[i], int(i + 1 + c.delay)) << "picture " << i;
    }
}

// Left to choose its count, the decoder holds pictures for its workers once the stream predicts
// between pictures (an intra stream keeps one worker's timing, above): under three processors
// (two on a two-processor machine) a 352x288 stream of P pictures runs as many workers, holds one
// picture fewer for them as that count asked for does, and gives every picture as ffmpeg's.
TEST(H264Pipeline, LeftToChooseAPredictedStreamIsHeldForTheWorkers) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const uint32_t n = std::min<uint32_t>(3, uint32_t(qvts::AffinityScope::Allowed()));
    if (n < 2)
        GTEST_SKIP() << "two processors are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 352;
    src.height = 288;
    src.frames = 12;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "held_ip", src, "--bframes 0 --ref 2 --no-scenecut");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const std::vector<h264test::Picture> peer =
        h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(src.width) * src.height * 3 / 2);
    ASSERT_EQ(peer.size(), size_t(src.frames));
    qvts::AffinityScope scope(n);
    ASSERT_TRUE(scope.ok());
    const Calls c = OutputCalls(fx.stream, fx.packetSizes, 0, uint32_t(src.width), uint32_t(src.height));
    ASSERT_EQ(c.outputs.size(), size_t(src.frames));
    // The first picture leaves at the call a count of n asked for lets it out, the others one a
    // call after it (a sample the full DPB cannot take yet is offered again at the next call,
    // which may come between them).
    const Calls asked = OutputCalls(fx.stream, fx.packetSizes, n, uint32_t(src.width), uint32_t(src.height));
    EXPECT_EQ(c.delay, n - 1);
    EXPECT_EQ(asked.delay, n - 1);
    EXPECT_EQ(c.outputs[0], int(1 + n - 1));
    EXPECT_EQ(asked.outputs[0], int(1 + n - 1));
    EXPECT_TRUE(std::adjacent_find(c.outputs.begin(), c.outputs.end(), std::greater_equal<int>()) == c.outputs.end());
    EXPECT_GE(c.counters.maxPicturesInFlight, n - 1);
    const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, 0);
    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
    ASSERT_EQ(ours.pictures.size(), peer.size());
    for (size_t i = 0; i < peer.size(); ++i)
        EXPECT_TRUE(ours.pictures[i] == peer[i]) << "frame " << i;
}

// Left to choose, the decoder starts no more workers than the processors its caller's thread may
// use, nor more than a worker for every three macroblock rows of the first picture: a 64x48
// picture keeps one busy, 352x288 six. The count is settled by the first slice and again after
// a Reset, under the mask then in force. A count asked for is held to the machine's processors
// only. The helpers are the threads beside the caller's while it decodes.
TEST(H264Pipeline, WorkersFollowTheProcessorsAndThePicture) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource cif;
    cif.width = 352;
    cif.height = 288;
    cif.frames = 3;
    qvts::FixtureSource tiny = cif;
    tiny.width = 64;
    tiny.height = 48;
    const SizedFixture large{qvts::MakeX264Fixture(dir, "workers_cif", cif, "--bframes 0"), 352, 288};
    const SizedFixture small{qvts::MakeX264Fixture(dir, "workers_tiny", tiny, "--bframes 0"), 64, 48};
    ASSERT_TRUE(large.fx.ok()) << large.fx.error;
    ASSERT_TRUE(small.fx.ok()) << small.fx.error;
    const size_t allowed = qvts::AffinityScope::Allowed();
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = std::max(1u, std::thread::hardware_concurrency());
    ASSERT_GE(allowed, 1u);

    auto expect = [&](const SizedFixture& fx, uint32_t asked, size_t mask, uint32_t workers) {
        SCOPED_TRACE(std::to_string(fx.width) + "x" + std::to_string(fx.height) + ", asked " + std::to_string(asked) +
                     ", mask of " + (mask ? std::to_string(mask) : std::string("every")) + " processors");
        qvts::AffinityScope scope(mask != 0 ? mask : allowed);
        ASSERT_TRUE(scope.ok());
        const size_t before = qvts::ThreadsOfProcess();
        {
            CH264Decoder decoder;
            QV_VIDEO_STREAM_INFO info{};
            info.compression = QV_VIDEO_AVC;
            VIDEO_DECODER_PARAMETERS params{};
            params.numThreads = asked;
            ASSERT_EQ(decoder.Initialize(info, &params), QV_STATUS_OK);
            EXPECT_EQ(HelpersWhileDecoding(decoder, fx, before), workers - 1);
            EXPECT_EQ(decoder.Core()->WorkerCount(), workers);
        }
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before) << "after the decoder";
    };
    expect(small, 0, 0, 1);
    expect(large, 0, 0, std::min(6u, usable));
    expect(large, 0, 1, 1);
    expect(large, 1, 0, 1);
    if (allowed >= 3) {
        expect(large, 0, 2, std::min(2u, usable));
        expect(large, 5, 2, std::min(5u, machine));
        expect(large, 3, 2, std::min(3u, machine));
    }

    // Reset: the next stream's first slice settles the count again, whatever the sets kept.
    const size_t before = qvts::ThreadsOfProcess();
    {
        CH264Decoder decoder;
        QV_VIDEO_STREAM_INFO info{};
        info.compression = QV_VIDEO_AVC;
        VIDEO_DECODER_PARAMETERS params{};
        ASSERT_EQ(decoder.Initialize(info, &params), QV_STATUS_OK);
        EXPECT_EQ(HelpersWhileDecoding(decoder, large, before), std::min(6u, usable) - 1);
        ASSERT_EQ(decoder.Reset(true), QV_STATUS_OK);
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before) << "the helpers end with the Reset";
        EXPECT_EQ(HelpersWhileDecoding(decoder, small, before), 0u);
        EXPECT_EQ(decoder.Core()->WorkerCount(), 1u);
        ASSERT_EQ(decoder.Reset(false), QV_STATUS_OK);
        {
            qvts::AffinityScope one(1);
            ASSERT_TRUE(one.ok());
            EXPECT_EQ(HelpersWhileDecoding(decoder, large, before), 0u) << "under a mask of one processor";
            ASSERT_EQ(decoder.Reset(false), QV_STATUS_OK);
        }
        EXPECT_EQ(HelpersWhileDecoding(decoder, large, before), std::min(6u, usable) - 1);
        EXPECT_EQ(decoder.Core()->WorkerCount(), std::min(6u, usable));
    }
    EXPECT_EQ(qvts::ThreadsSettledAt(before), before);
}

// A Reset between two calls finds the helpers still at work on the pictures held for them,
// some woken with a job already taken for them: no job may be lost with its frame, nor a row
// store kept from the stores. The stream decoded again from its start gives ffmpeg's
// pictures, at every cut.
TEST(H264Pipeline, ResetWhileHelpersWorkLeavesTheDecoderWhole) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 352;
    src.height = 288;
    src.frames = 8;
    const h264test::PeerFixture f =
        h264test::MakePeerFixture(dir, "reset_workers", src, nullptr, "--bframes 2 --ref 3 --keyint 4");
    ASSERT_TRUE(f.fx.ok()) << f.fx.error;
    ASSERT_EQ(f.peer.size(), size_t(src.frames));
    const std::vector<size_t>& packets = f.fx.packetSizes;
    for (int run = 0; run < kRunsAtEight; ++run) {
        for (size_t cut = 1; cut < packets.size(); ++cut) {
            SCOPED_TRACE("cut after packet " + std::to_string(cut) + ", run " + std::to_string(run));
            h264test::CopyingCore core(8);
            VIDEO_DECODER_PARAMETERS params{};
            params.numThreads = 8;
            ASSERT_EQ(core.Initialize(params), QV_STATUS_OK);
            ASSERT_EQ(h264test::FeedPackets(core, f.fx.stream, packets, cut), QV_STATUS_OK);
            ASSERT_EQ(core.Reset(false), QV_STATUS_OK);
            EXPECT_EQ(core.GetPipelineCounters().rowStoresHeld, 0u) << "after the Reset";
            core.pictures.clear();
            ASSERT_EQ(h264test::FeedPackets(core, f.fx.stream, packets, packets.size()), QV_STATUS_OK);
            h264test::DrainCore(core);
            EXPECT_EQ(core.GetPipelineCounters().rowStoresHeld, 0u) << "after the drain";
            h264test::ExpectSameYuv420Pictures(core.pictures, f.peer, src.width, src.height);
        }
    }
}

// Heavy: 1920x1080 streams, few frames each, at eight workers (five runs under
// ThreadSanitizer): CAVLC I, CABAC IP and CABAC IPB pictures, eight slices a picture, MBAFF
// frames, and vectors far beyond what the level_idc 10 written into the SPS allows.
TEST(H264PipelineLarge, FullHdStreamsEqualFfmpegAtEightWorkers) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    struct Case {
        const char* name;
        int frames;
        const char* options;
        const char* filter;
        bool level10;
    };
    const Case cases[] = {
        {"cavlc_i", 3, "--no-cabac --keyint 1 --profile main --no-8x8dct", nullptr, false},
        {"cabac_ip", 4, "--bframes 0 --ref 3", nullptr, false},
        {"cabac_ipb", 6, "--bframes 3 --b-pyramid normal --ref 3", nullptr, false},
        {"slices8", 3, "--slices 8 --bframes 0", nullptr, false},
        {"tff", 4, "--tff --bframes 2", nullptr, false},
        {"level10_esa", 3, "--bframes 0 --ref 2 --me esa --merange 64 --subme 2", "scroll=h=0.01:v=0.007", true},
    };
    qvts::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::FixtureSource src;
        src.width = 1920;
        src.height = 1080;
        src.frames = c.frames;
        const h264test::PeerFixture f = h264test::MakePeerFixture(dir, c.name, src, c.filter, c.options);
        ASSERT_TRUE(f.fx.ok()) << f.fx.error;
        ASSERT_EQ(f.peer.size(), size_t(c.frames));
        std::vector<uint8_t> stream = f.fx.stream;
        if (c.level10) {
            ASSERT_TRUE(h264test::ClaimLevel(stream, 10));
        }
        for (int run = 0; run < kRunsAtEight; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            h264test::ExpectPeersPictures(f, stream, 8, src.width, src.height);
        }
    }
}

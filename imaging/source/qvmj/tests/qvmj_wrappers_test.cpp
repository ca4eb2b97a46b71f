// The motion-JPEG codec objects as the video codec component drives them:
// thread counts from the platform's cores and the process's processors, the
// answers that are fixed, one or two pictures per frame judged by TurboJPEG,
// a padded destination, and outputs too small for the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "qv_basic/CMediaSample.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/process_threads.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_services/qv_intra_codecs.h"
#include "qv_test_system/codec_oracle.h"
#include "qv_test_system/guarded_buffer.h"

// The platform's core count and the processors the process may use, as the
// codecs see them, are the test's to choose: the test links with --wrap for
// these two functions. -1 leaves the real answer.
namespace {
std::atomic<int64_t> g_fakeCores{-1};
std::atomic<int64_t> g_fakeUsable{-1};
}
extern "C" uint32_t __real__Z27qvGetNumberOfAvailableCoresv();
extern "C" uint32_t __wrap__Z27qvGetNumberOfAvailableCoresv()
{
    const int64_t fake = g_fakeCores.load();
    return fake < 0 ? __real__Z27qvGetNumberOfAvailableCoresv() : uint32_t(fake);
}
extern "C" uint32_t __real__Z29qvGetNumberOfUsableProcessorsv();
extern "C" uint32_t __wrap__Z29qvGetNumberOfUsableProcessorsv()
{
    const int64_t fake = g_fakeUsable.load();
    return fake < 0 ? __real__Z29qvGetNumberOfUsableProcessorsv() : uint32_t(fake);
}

namespace {

using namespace QuovantSoftware;

struct DestroyObject {
    void operator()(IBasicInterface* p) const
    {
        if (p)
            p->Destroy();
    }
};
using Object = std::unique_ptr<IBasicInterface, DestroyObject>;

template <class I>
I* As(const Object& object)
{
    void* p = nullptr;
    EXPECT_EQ(object->QueryInterface(I::GetGuid(), &p), QV_STATUS_OK);
    return static_cast<I*>(p);
}

// A UYVY picture of smooth ramps and some detail; phase makes another one.
std::vector<uint8_t> MakeUyvy(uint32_t W, uint32_t H, double phase = 0)
{
    std::vector<uint8_t> p(size_t(W) * H * 2);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; x += 2) {
            uint8_t* q = &p[(size_t(y) * W + x) * 2];
            auto luma = [&](uint32_t xx) {
                return uint8_t(std::lround(128 + 70 * std::sin(xx / 29.0 + phase) * std::cos(y / 13.0 - phase) +
                                           15 * std::sin((xx + 2 * y) / 7.0)));
            };
            q[0] = uint8_t(std::lround(128 + 50 * std::sin((x + y) / 31.0 + phase)));
            q[1] = luma(x);
            q[2] = uint8_t(std::lround(128 - 50 * std::cos((double(x) - y) / 43.0 + phase)));
            q[3] = luma(x + 1);
        }
    return p;
}

double WorstPsnr(const qvts::OraclePicture& a, const qvts::OraclePicture& b)
{
    double worst = 1e9;
    for (size_t c = 0; c < 3; ++c)
        worst = std::min(worst, qvts::ComparePlanes(a.planes[c], b.planes[c]).psnr);
    return worst;
}

class MjpgCodecs : public ::testing::Test {
protected:
    void TearDown() override
    {
        g_fakeCores = -1;
        g_fakeUsable = -1;
    }

    static Object NewEncoder() { return Object(qvCreateMJPGEncoder()); }
    static Object NewDecoder() { return Object(qvCreateMJPGDecoder()); }

    static QV_VIDEO_STREAM_INFO Stream(uint32_t W, uint32_t H)
    {
        QV_VIDEO_STREAM_INFO s{};
        s.nativeFormat.dimension = {W, H};
        s.compression = QV_VIDEO_MJPEG;
        s.fourcc = qvFourcc("QVMJ");
        s.streamStructure = QV_INTERLACED;
        return s;
    }

    // planes[1] null: one picture of the frame; else the two fields.
    static eQvStatus Encode(IVideoEncoder& enc, uint32_t W, uint32_t H, uint8_t* plane0, ptrdiff_t pitch0,
                            uint8_t* plane1, ptrdiff_t pitch1, uint8_t* out, size_t capacity,
                            std::vector<uint8_t>* frame)
    {
        CVideoSample source;
        IMAGE& image = source.GetImage();
        image.format.colorFormat = QV_FORMAT_UYVY;
        image.format.dimension = {W, H};
        image.pvPlane[0] = plane0;
        image.planeStride[0] = pitch0;
        image.pvPlane[1] = plane1;
        image.planeStride[1] = pitch1;
        CMediaSample destination;
        destination.SetBufferPointer(out, capacity);
        const eQvStatus s = enc.Encode(&destination, &source);
        if (frame)
            frame->assign(out, out + destination.GetDataSize());
        else
            EXPECT_EQ(destination.GetDataSize(), 0u);
        return s;
    }

    static std::vector<uint8_t> EncodeFrame(IVideoEncoder& enc, uint32_t W, uint32_t H, std::vector<uint8_t>& uyvy)
    {
        std::vector<uint8_t> out(size_t(W) * H * 4 + 65536), frame;
        EXPECT_EQ(Encode(enc, W, H, uyvy.data(), ptrdiff_t(W) * 2, nullptr, 0, out.data(), out.size(), &frame),
                  QV_STATUS_OK);
        return frame;
    }

    static eQvStatus Decode(IVideoDecoder& dec, const std::vector<uint8_t>& frame, eColorFormat format, uint32_t W,
                            uint32_t H, uint8_t* plane, ptrdiff_t pitch)
    {
        CVideoSample destination;
        IMAGE& image = destination.GetImage();
        image.format.colorFormat = format;
        image.format.dimension = {W, H};
        image.pvPlane[0] = plane;
        image.planeStride[0] = pitch;
        CMediaSample source;
        source.SetBufferPointer(const_cast<uint8_t*>(frame.data()), frame.size());
        source.IncreaseDataSize(frame.size());
        return dec.Decode(&destination, &source);
    }
};

// The platform's cores decide, capped at 8 and at the processors the process
// may use, never fewer than one thread; the requested count is not
// consulted. The workers are the threads beside the caller's, and they end
// with the object.
TEST_F(MjpgCodecs, ThreadsFollowTheAvailableCores)
{
    struct Case {
        int64_t cores;
        uint32_t requested;
        size_t threads;
        int64_t usable = 64;
    };
    const Case cases[] = {
        {4, 0, 4},
        {4, 1, 4},  // a smaller request changes nothing
        {24, 2, 8}, // capped
        {8, 16, 8},
        {1, 4, 1},
        {0, 3, 1},  // a platform that cannot tell
        {8, 0, 2, 2},   // a process held to two processors
        {24, 0, 3, 3},
        {4, 6, 1, 1},   // nor does a larger request
        {3, 0, 3, 5},   // the cores are fewer still
    };
    std::vector<uint8_t> uyvy = MakeUyvy(128, 64);
    // Some runtimes (ThreadSanitizer's) start a helper thread of their own
    // with the first thread a program makes: let it exist before counting,
    // and the thread that made it be gone.
    pid_t first = 0;
    std::thread([&first] { first = gettid(); }).join();
    qvts::WaitUntilUnlisted(first);
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.cores) + " cores, " + std::to_string(c.usable) + " usable, " +
                                 std::to_string(c.requested) + " asked";
        g_fakeCores = c.cores;
        g_fakeUsable = c.usable;
        const size_t before = qvts::ThreadsOfProcess();
        {
            Object encoder = NewEncoder(), decoder = NewDecoder();
            ASSERT_TRUE(encoder && decoder) << what;
            IVideoEncoder* enc = As<IVideoEncoder>(encoder);
            IVideoDecoder* dec = As<IVideoDecoder>(decoder);
            VIDEO_ENCODER_PARAMETERS ep{c.requested, 0, QV_VIDEO_ENCODE_NO_FLAGS};
            VIDEO_DECODER_PARAMETERS dp{c.requested, 0, QV_VIDEO_DECODE_NO_FLAGS};
            ASSERT_EQ(enc->Initialize(Stream(128, 64), &ep), QV_STATUS_OK) << what;
            EXPECT_EQ(qvts::ThreadsSettledAt(before + c.threads - 1), before + c.threads - 1) << what << ": encoder";
            ASSERT_EQ(dec->Initialize(Stream(128, 64), &dp), QV_STATUS_OK) << what;
            const size_t both = before + 2 * (c.threads - 1);
            EXPECT_EQ(qvts::ThreadsSettledAt(both), both) << what << ": both";
            // Both work at that count.
            const std::vector<uint8_t> frame = EncodeFrame(*enc, 128, 64, uyvy);
            std::vector<uint8_t> out(128 * 64 * 2);
            EXPECT_EQ(Decode(*dec, frame, QV_FORMAT_UYVY, 128, 64, out.data(), 256), QV_STATUS_OK) << what;
            // A second Initialize replaces the core and its threads.
            ASSERT_EQ(enc->Initialize(Stream(128, 64), nullptr), QV_STATUS_OK) << what;
            EXPECT_EQ(qvts::ThreadsSettledAt(both), both) << what << ": again";
        }
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before) << what << ": after Destroy";
    }
}

// The processors the process may use are its thread's mask, as the kernel
// holds it: a mask of one processor leaves no worker beside the caller's.
TEST_F(MjpgCodecs, AMaskOfOneProcessorLeavesOneThread)
{
    g_fakeCores = 8;
    qvts::AffinityScope one(1);
    ASSERT_TRUE(one.ok());
    const size_t before = qvts::ThreadsOfProcess();
    {
        Object encoder = NewEncoder(), decoder = NewDecoder();
        ASSERT_TRUE(encoder && decoder);
        ASSERT_EQ(As<IVideoEncoder>(encoder)->Initialize(Stream(128, 64), nullptr), QV_STATUS_OK);
        ASSERT_EQ(As<IVideoDecoder>(decoder)->Initialize(Stream(128, 64), nullptr), QV_STATUS_OK);
        EXPECT_EQ(qvts::ThreadsOfProcess(), before);
    }
    EXPECT_EQ(qvts::ThreadsSettledAt(before), before);
}

TEST_F(MjpgCodecs, FixedAnswers)
{
    Object encoder = NewEncoder(), decoder = NewDecoder();
    ASSERT_TRUE(encoder && decoder);
    void* p = &p;
    EXPECT_EQ(decoder->QueryInterface(IVideoEncoder_GUID, &p), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(p, nullptr);
    p = &p;
    EXPECT_EQ(encoder->QueryInterface(IVideoDecoder_GUID, &p), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(encoder->QueryInterface(IVideoEncoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(decoder->QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    IVideoEncoder* enc = As<IVideoEncoder>(encoder);
    IVideoDecoder* dec = As<IVideoDecoder>(decoder);
    ASSERT_TRUE(enc && dec);

    // Without a core.
    std::vector<uint8_t> uyvy = MakeUyvy(64, 32), out(65536), frame;
    EXPECT_EQ(enc->SetQuality(5000), QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(Encode(*enc, 64, 32, uyvy.data(), 128, nullptr, 0, out.data(), out.size(), nullptr),
              QV_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(Decode(*dec, uyvy, QV_FORMAT_UYVY, 64, 32, out.data(), 128), QV_ERROR_NOT_INITIALIZED);

    // Nothing is checked, nothing described.
    QV_VIDEO_STREAM_INFO nonsense{};
    nonsense.compression = QV_VIDEO_DV;
    nonsense.nativeFormat.dimension = {7, 3};
    IMAGE_FORMAT odd{};
    odd.colorFormat = QV_FORMAT_V210;
    EXPECT_EQ(dec->IsDecodingPossible(nonsense, &odd), QV_STATUS_OK);
    EXPECT_EQ(enc->IsEncodingPossible(odd, &nonsense), QV_STATUS_OK);
    EXPECT_EQ(enc->IsEncodingPossible(nonsense), QV_STATUS_OK);
    ASSERT_EQ(enc->Initialize(Stream(64, 32), nullptr), QV_STATUS_OK);
    ASSERT_EQ(dec->Initialize(Stream(64, 32), nullptr), QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO info;
    std::memset(&info, 0x5C, sizeof info);
    const QV_VIDEO_STREAM_INFO before = info;
    EXPECT_EQ(dec->GetInfo(info), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(enc->GetInfo(info), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(enc->GetStreamFormat(info, odd), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "the stream info was written";
    EXPECT_EQ(enc->SetBitRate(1000000), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(dec->Reset(true), QV_STATUS_OK);
    EXPECT_EQ(dec->Reset(false), QV_STATUS_OK);
    EXPECT_EQ(enc->SetQuality(7000), QV_STATUS_OK);

    // Samples that are not there are failures, not crashes.
    CMediaSample empty;
    CVideoSample picture;
    EXPECT_EQ(enc->Encode(nullptr, &picture), QV_ERROR_FAILED);
    EXPECT_EQ(enc->Encode(&empty, nullptr), QV_ERROR_FAILED);
    EXPECT_EQ(dec->Decode(&picture, nullptr), QV_ERROR_FAILED);
    EXPECT_EQ(dec->Decode(nullptr, &empty), QV_ERROR_FAILED);
}

// One plane is one progressive picture even for an interlaced stream; two
// plane pointers are two field pictures, plane 0 first. Each picture is
// judged by TurboJPEG against its own source.
TEST_F(MjpgCodecs, OnePlaneOnePictureTwoPlanesTwoFields)
{
    constexpr uint32_t W = 352, H = 288;
    Object encoder = NewEncoder();
    IVideoEncoder* enc = As<IVideoEncoder>(encoder);
    ASSERT_EQ(enc->Initialize(Stream(W, H), nullptr), QV_STATUS_OK);
    ASSERT_EQ(enc->SetQuality(9000), QV_STATUS_OK);
    std::vector<uint8_t> out(size_t(W) * H * 4 + 65536);

    std::vector<uint8_t> whole = MakeUyvy(W, H), frame;
    ASSERT_EQ(Encode(*enc, W, H, whole.data(), W * 2, nullptr, 0, out.data(), out.size(), &frame), QV_STATUS_OK);
    std::vector<std::vector<uint8_t>> pictures = qvts::JpegPicturesOf(frame);
    ASSERT_EQ(pictures.size(), 1u);
    qvts::PeerOutput tj = qvts::DecodeWithTurboJpeg(pictures[0]);
    ASSERT_TRUE(tj.ok()) << tj.error;
    ASSERT_EQ(tj.pictures[0].planes[0].height, H);
    EXPECT_GE(WorstPsnr(tj.pictures[0], qvts::PlanesOfUyvy(whole.data(), W * 2, W, H)), 33.0);

    // Fields of different content, each with a padded pitch of its own.
    const uint32_t lines = H / 2;
    const ptrdiff_t pitch0 = W * 2 + 32, pitch1 = W * 2 + 96;
    std::vector<uint8_t> top(size_t(pitch0) * lines, 0xEE), bottom(size_t(pitch1) * lines, 0x11);
    const std::vector<uint8_t> a = MakeUyvy(W, lines, 0.0), b = MakeUyvy(W, lines, 2.0);
    for (uint32_t y = 0; y < lines; ++y) {
        std::memcpy(&top[y * pitch0], &a[y * W * 2], W * 2);
        std::memcpy(&bottom[y * pitch1], &b[y * W * 2], W * 2);
    }
    ASSERT_EQ(Encode(*enc, W, H, top.data(), pitch0, bottom.data(), pitch1, out.data(), out.size(), &frame),
              QV_STATUS_OK);
    pictures = qvts::JpegPicturesOf(frame);
    ASSERT_EQ(pictures.size(), 2u);
    const std::vector<uint8_t>* sources[2] = {&a, &b};
    for (int p = 0; p < 2; ++p) {
        tj = qvts::DecodeWithTurboJpeg(pictures[size_t(p)]);
        ASSERT_TRUE(tj.ok()) << "field " << p << ": " << tj.error;
        ASSERT_EQ(tj.pictures[0].planes[0].height, lines);
        const qvts::OraclePicture mine = qvts::PlanesOfUyvy(sources[p]->data(), W * 2, W, lines);
        const qvts::OraclePicture other = qvts::PlanesOfUyvy(sources[1 - p]->data(), W * 2, W, lines);
        EXPECT_GE(WorstPsnr(tj.pictures[0], mine), 33.0) << "field " << p;
        EXPECT_LT(WorstPsnr(tj.pictures[0], other), 25.0) << "field " << p << " looks like the other field";
    }
}

// The destination's pitch is kept: rows land pitch bytes apart, the padding
// between them is not written, and the rows equal a packed decode. A pitch
// the core cannot take, and a format without a FourCC, fail untouched.
TEST_F(MjpgCodecs, DecodeKeepsTheDestinationPitch)
{
    constexpr uint32_t W = 176, H = 144;
    Object encoder = NewEncoder(), decoder = NewDecoder();
    IVideoEncoder* enc = As<IVideoEncoder>(encoder);
    IVideoDecoder* dec = As<IVideoDecoder>(decoder);
    ASSERT_EQ(enc->Initialize(Stream(W, H), nullptr), QV_STATUS_OK);
    ASSERT_EQ(dec->Initialize(Stream(W, H), nullptr), QV_STATUS_OK);
    std::vector<uint8_t> uyvy = MakeUyvy(W, H);
    const std::vector<uint8_t> frame = EncodeFrame(*enc, W, H, uyvy);

    std::vector<uint8_t> packed(size_t(W) * H * 2, 0);
    ASSERT_EQ(Decode(*dec, frame, QV_FORMAT_UYVY, W, H, packed.data(), W * 2), QV_STATUS_OK);
    EXPECT_GE(WorstPsnr(qvts::PlanesOfUyvy(packed.data(), W * 2, W, H), qvts::PlanesOfUyvy(uyvy.data(), W * 2, W, H)),
              30.0);

    for (size_t padding : {size_t(2), size_t(64), size_t(1000)}) {
        qvts::GuardedPlane plane(W * 2, H, padding, false, qvts::kEndAtGuard);
        plane.fill(0x33);
        ASSERT_EQ(Decode(*dec, frame, QV_FORMAT_UYVY, W, H, plane.origin(), plane.stride()), QV_STATUS_OK)
            << "padding " << padding;
        for (uint32_t y = 0; y < H; ++y)
            ASSERT_EQ(std::memcmp(plane.row(y), &packed[y * W * 2], W * 2), 0) << "padding " << padding << " row " << y;
        EXPECT_TRUE(plane.canaries_intact()) << "padding " << padding;
    }

    qvts::GuardedPlane upwards(W * 2, H, 0, true, qvts::kEndAtGuard);
    upwards.fill(0x44);
    EXPECT_EQ(Decode(*dec, frame, QV_FORMAT_UYVY, W, H, upwards.origin(), upwards.stride()), QV_ERROR_FAILED);
    qvts::GuardedPlane untouched(W * 2, H, 0, true, qvts::kEndAtGuard);
    untouched.fill(0x44);
    EXPECT_TRUE(upwards.same_pixels(untouched));
    EXPECT_TRUE(upwards.canaries_intact());

    // The decode describes nothing: the destination sample's own fields
    // stay as the caller set them.
    {
        CVideoSample destination;
        IMAGE& image = destination.GetImage();
        image.format.colorFormat = QV_FORMAT_UYVY;
        image.format.dimension = {W, H};
        image.pvPlane[0] = packed.data();
        image.planeStride[0] = W * 2;
        destination.SetPictureStructure(QV_PIC_INTERLACED_BFF);
        destination.SetAspectRatio({7, 5});
        destination.SetTime({1.5, 2.5});
        CMediaSample source;
        source.SetBufferPointer(const_cast<uint8_t*>(frame.data()), frame.size());
        source.IncreaseDataSize(frame.size());
        ASSERT_EQ(dec->Decode(&destination, &source), QV_STATUS_OK);
        EXPECT_EQ(destination.GetPictureStructure(), QV_PIC_INTERLACED_BFF);
        EXPECT_EQ(destination.GetAspectRatio().width, 7);
        EXPECT_EQ(destination.GetAspectRatio().height, 5);
        EXPECT_EQ(destination.GetTime().beginning, 1.5);
        EXPECT_EQ(destination.GetDataSize(), 0u);
        EXPECT_EQ(source.GetDataSize(), frame.size()) << "the source was consumed";
    }

    // V210 has no FourCC in the library's table.
    std::vector<uint8_t> v210(size_t(W) * H * 4, 0x55);
    EXPECT_EQ(Decode(*dec, frame, QV_FORMAT_V210, W, H, v210.data(), ptrdiff_t(W) * 8 / 3 * 2), QV_ERROR_FAILED);
    EXPECT_TRUE(std::all_of(v210.begin(), v210.end(), [](uint8_t v) { return v == 0x55; }));

    // Bytes that are no picture.
    std::vector<uint8_t> junk(4096, 0xA7);
    EXPECT_EQ(Decode(*dec, junk, QV_FORMAT_UYVY, W, H, packed.data(), W * 2), QV_ERROR_FAILED);
}

// An output too small for the frame says so and writes nothing past its
// end, which lies against an inaccessible page; the sample stays empty.
TEST_F(MjpgCodecs, CutOutputIsBufferNotEnough)
{
    constexpr uint32_t W = 128, H = 64;
    std::vector<uint8_t> noise(size_t(W) * H * 2);
    qvts::fill_random(noise.data(), noise.size(), qvts::test_rng());
    Object encoder = NewEncoder();
    IVideoEncoder* enc = As<IVideoEncoder>(encoder);
    ASSERT_EQ(enc->Initialize(Stream(W, H), nullptr), QV_STATUS_OK);
    ASSERT_EQ(enc->SetQuality(10000), QV_STATUS_OK);
    for (bool fields : {false, true}) {
        uint8_t* second = fields ? noise.data() + W * 2 : nullptr;
        const ptrdiff_t pitch = fields ? W * 4 : W * 2;
        std::vector<uint8_t> big(size_t(W) * H * 8), full;
        ASSERT_EQ(Encode(*enc, W, H, noise.data(), pitch, second, pitch, big.data(), big.size(), &full), QV_STATUS_OK);
        for (size_t cap : {size_t(0), size_t(1), size_t(300), full.size() / 2, full.size() - 1}) {
            qvts::GuardedBuffer guard(std::max<size_t>(cap, 1));
            uint8_t* out = guard.place(cap, qvts::kEndAtGuard, 0x77);
            EXPECT_EQ(Encode(*enc, W, H, noise.data(), pitch, second, pitch, out, cap, nullptr),
                      QV_STATUS_BUFFER_ISNT_ENOUGH)
                << (fields ? "fields" : "frame") << ", " << cap << " bytes";
            EXPECT_TRUE(guard.canaries_intact()) << cap << " bytes";
        }
    }
}

} // namespace

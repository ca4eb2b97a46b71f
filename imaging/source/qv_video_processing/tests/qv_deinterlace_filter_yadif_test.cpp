// The YADIF filter object: its ring, field resolution, weaving of field
// pairs, foreign destinations, threads and bands, and its failure forms, as
// sequences of calls whose frames are held against the band entry point.
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_video_processing/cpp/qv_deinterlace_filter_yadif_impl.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qv_video_processing/tests/qv_yadif_test_pictures.h"

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/process_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Non-throwing allocations fail on command: the n-th one from now, counted
// separately for single objects (records, events, thread handles) and
// arrays (picture buffers).
namespace {
std::atomic<long> g_failObjectIn{0};
std::atomic<long> g_failArrayIn{0};

bool should_fail(std::atomic<long>& counter)
{
    long n = counter.load();
    while (n > 0 && !counter.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}
} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (should_fail(g_failObjectIn))
        return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (should_fail(g_failArrayIn))
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using namespace QuovantSoftware;
using yadif_tests::fill_moving;
using yadif_tests::Picture;

constexpr auto TFF = QV_PIC_INTERLACED_TFF;
constexpr auto BFF = QV_PIC_INTERLACED_BFF;

struct Destroyer {
    void operator()(IBasicInterface* p) const { IBasicInterface::Deleter(p); }
};

struct Filter {
    Filter()
    {
        object.reset(qvCreateVideoDeinterlacerYADIF());
        void* p = nullptr;
        if (object && object->QueryInterface(IVideoDeinterlacer_GUID, &p) == QV_STATUS_OK)
            face = static_cast<IVideoDeinterlacer*>(p);
    }
    IVideoDeinterlacer* operator->() const { return face; }
    eQvStatus init(uint32_t mode, uint32_t threads = 1, uint32_t affinity = 0)
    {
        const VIDEO_DEINTERLACER_PARAMETERS params{threads, affinity, QV_VIDEO_DEINTERLACER_NO_FLAGS, mode};
        return face->Initialize(&params);
    }
    std::unique_ptr<IBasicInterface, Destroyer> object;
    IVideoDeinterlacer* face = nullptr;
};

// Threads of this process. The first thread a process starts may bring a
// runtime thread of its own (the thread sanitizer's), so counts are taken
// after one thread came and went.
size_t live_threads()
{
    static const bool warmedUp = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)warmedUp;
    return qvts::ThreadsOfProcess();
}

size_t expected_threads(uint32_t requested)
{
    const size_t cap = std::min<size_t>(qvGetNumberOfProcessors(), 4);
    return requested == 0 ? cap : std::min<size_t>(requested, cap);
}

// The frame of cur by the band entry point, as the filter must give it.
Picture expected_frame(const Picture& prev, const Picture& cur, const Picture& next, eFieldPosition kept,
                       ePictureStructure s, uint32_t check)
{
    Picture out(cur.image()->format.colorFormat, cur.width(), cur.height());
    const qvRegion all{0, 0, static_cast<int32_t>(cur.width()), static_cast<int32_t>(cur.height())};
    EXPECT_EQ(qvDeinterlaceImageYADIF(out.image(), prev.image(), cur.image(), next.image(), all, kept, s, check),
              QV_STATUS_OK);
    return out;
}

std::vector<Picture> moving_pictures(eColorFormat format, uint32_t w, uint32_t h, int count, int t0 = 0)
{
    std::vector<Picture> pics;
    pics.reserve(count);
    for (int t = 0; t < count; ++t) {
        pics.emplace_back(format, w, h);
        fill_moving(pics.back(), t0 + t);
    }
    return pics;
}

TEST(YadifFilter, QueryInterfaceAnswersItsInterfaceOnly)
{
    Filter f;
    ASSERT_NE(f.face, nullptr);
    void* p = reinterpret_cast<void*>(1);
    const qvGuid other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(f.object->QueryInterface(other, &p), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(f.object->QueryInterface(IVideoDeinterlacer_GUID, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(IVideoDeinterlacer::GetGuid(), IVideoDeinterlacer_GUID);
}

TEST(YadifFilter, InitializeTakesModesZeroToThree)
{
    Filter f;
    EXPECT_EQ(f.init(4), QV_ERROR_UNSUPPORTED);
    for (uint32_t mode = 0; mode < 4; ++mode)
        EXPECT_EQ(f.init(mode), QV_STATUS_OK) << mode;
    EXPECT_EQ(f->Initialize(nullptr), QV_ERROR_NULL_POINTER);
}

// Steps of one sequence: a picture in, or a frame out with its expectation.
TEST(YadifFilter, RingLagsOnePictureAndResetsOnANewShape)
{
    for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_YVYU, QV_FORMAT_Y400, QV_FORMAT_Y444,
                                      QV_FORMAT_Y422, QV_FORMAT_I420, QV_FORMAT_IMC2})
        for (const uint32_t mode : {0u, 2u}) {
            Filter f;
            ASSERT_EQ(f.init(mode), QV_STATUS_OK);
            const auto pics = moving_pictures(format, 48, 40, 5);
            Picture dst(format, 48, 40);
            const std::string what = "format " + std::to_string(format) + " mode " + std::to_string(mode);
            ASSERT_EQ(f->SetSourceFrame(*pics[0].image(), TFF), QV_STATUS_OK) << what;
            EXPECT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH) << what;
            ASSERT_EQ(f->SetSourceFrame(*pics[1].image(), TFF), QV_STATUS_OK);
            EXPECT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH) << what;
            for (int t = 2; t < 5; ++t) {
                ASSERT_EQ(f->SetSourceFrame(*pics[t].image(), TFF), QV_STATUS_OK);
                ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK) << what;
                EXPECT_TRUE(dst.same_pixels(
                    expected_frame(pics[t - 2], pics[t - 1], pics[t], QV_TOP_FIELD, TFF, mode < 2 ? 1 : 0)))
                    << what << " after picture " << t;
            }
            Picture wrongSize(format, 48, 44);
            EXPECT_EQ(f->GetFrame(*wrongSize.image(), QV_FIRST_FIELD), QV_ERROR_BAD_SIZE) << what;

            // A new size, then a new held format: the ring starts again.
            const auto taller = moving_pictures(format, 48, 44, 3);
            ASSERT_EQ(f->SetSourceFrame(*taller[0].image(), BFF), QV_STATUS_OK);
            EXPECT_EQ(f->GetFrame(*wrongSize.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH) << what;
            ASSERT_EQ(f->SetSourceFrame(*taller[1].image(), BFF), QV_STATUS_OK);
            EXPECT_EQ(f->GetFrame(*wrongSize.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH) << what;
            ASSERT_EQ(f->SetSourceFrame(*taller[2].image(), BFF), QV_STATUS_OK);
            ASSERT_EQ(f->GetFrame(*wrongSize.image(), QV_FIRST_FIELD), QV_STATUS_OK) << what;
            EXPECT_TRUE(wrongSize.same_pixels(
                expected_frame(taller[0], taller[1], taller[2], QV_BOTTOM_FIELD, BFF, mode < 2 ? 1 : 0)));
            const eColorFormat otherFormat = format == QV_FORMAT_UYVY ? QV_FORMAT_YUY2 : QV_FORMAT_UYVY;
            Picture other(otherFormat, 48, 44);
            ASSERT_EQ(f->SetSourceFrame(*other.image(), BFF), QV_STATUS_OK);
            EXPECT_EQ(f->GetFrame(*wrongSize.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH) << what;
        }
}

// Modes 1 and 3 are modes 0 and 2; a structure other than TFF or BFF is
// refused before anything changes.
TEST(YadifFilter, ModesAndStructures)
{
    const auto pics = moving_pictures(QV_FORMAT_UYVY, 40, 40, 3);
    for (const uint32_t mode : {1u, 3u}) {
        Filter f;
        ASSERT_EQ(f.init(mode), QV_STATUS_OK);
        for (const auto& p : pics) {
            ASSERT_EQ(f->SetSourceFrame(*p.image(), BFF), QV_STATUS_OK);
            EXPECT_EQ(f->SetSourceFrame(*p.image(), QV_PIC_INTERLACED), QV_ERROR_INVALID_PARAMETER);
        }
        Picture dst(QV_FORMAT_UYVY, 40, 40);
        ASSERT_EQ(f->GetFrame(*dst.image(), QV_SECOND_FIELD), QV_STATUS_OK);
        EXPECT_TRUE(dst.same_pixels(expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, BFF, mode == 1 ? 1 : 0)));
    }
}

// FIRST and SECOND follow the ring's structure; TOP and BOTTOM are taken
// as they are.
TEST(YadifFilter, FieldResolution)
{
    const auto pics = moving_pictures(QV_FORMAT_YUY2, 40, 40, 3);
    for (const auto s : {TFF, BFF}) {
        Filter f;
        ASSERT_EQ(f.init(0), QV_STATUS_OK);
        for (const auto& p : pics)
            ASSERT_EQ(f->SetSourceFrame(*p.image(), s), QV_STATUS_OK);
        const struct {
            eFieldPosition asked, kept;
        } cases[] = {
            {QV_FIRST_FIELD, s == TFF ? QV_TOP_FIELD : QV_BOTTOM_FIELD},
            {QV_SECOND_FIELD, s == TFF ? QV_BOTTOM_FIELD : QV_TOP_FIELD},
            {QV_TOP_FIELD, QV_TOP_FIELD},
            {QV_BOTTOM_FIELD, QV_BOTTOM_FIELD},
        };
        for (const auto& c : cases) {
            Picture dst(QV_FORMAT_YUY2, 40, 40);
            ASSERT_EQ(f->GetFrame(*dst.image(), c.asked), QV_STATUS_OK);
            EXPECT_TRUE(dst.same_pixels(expected_frame(pics[0], pics[1], pics[2], c.kept, s, 1)))
                << "structure " << s << " field " << c.asked;
        }
    }
}

// Two fields become one frame of twice their height: with TFF the first
// field on the even rows, with BFF on the odd rows; planar fields too.
TEST(YadifFilter, FieldPairsAreWoven)
{
    for (const eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_Y422})
        for (const auto s : {TFF, BFF}) {
            const auto frames = moving_pictures(format, 40, 40, 3);
            Filter f;
            ASSERT_EQ(f.init(0), QV_STATUS_OK);
            for (const Picture& frame : frames) {
                // The frame's two fields as separate pictures.
                Picture even(format, 40, 20), odd(format, 40, 20);
                for (uint32_t i = 0; i < frame.planes(); ++i)
                    for (uint32_t y = 0; y < 20; ++y) {
                        std::copy_n(frame.row(i, 2 * y), frame.row_bytes(i), even.row(i, y));
                        std::copy_n(frame.row(i, 2 * y + 1), frame.row_bytes(i), odd.row(i, y));
                    }
                const Picture& first = s == TFF ? even : odd;
                const Picture& second = s == TFF ? odd : even;
                ASSERT_EQ(f->SetSourceFields(*first.image(), *second.image(), s), QV_STATUS_OK);
            }
            Picture dst(format, 40, 40);
            ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
            EXPECT_TRUE(dst.same_pixels(
                expected_frame(frames[0], frames[1], frames[2], s == TFF ? QV_TOP_FIELD : QV_BOTTOM_FIELD, s, 1)))
                << "format " << format << " structure " << s;
        }
    Filter f;
    ASSERT_EQ(f.init(0), QV_STATUS_OK);
    Picture a(QV_FORMAT_UYVY, 40, 20), b(QV_FORMAT_UYVY, 40, 22), c(QV_FORMAT_YUY2, 40, 20);
    EXPECT_EQ(f->SetSourceFields(*a.image(), *b.image(), TFF), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(f->SetSourceFields(*a.image(), *c.image(), TFF), QV_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(f->SetSourceFields(*a.image(), *a.image(), QV_PIC_PROGRESSIVE), QV_ERROR_INVALID_PARAMETER);
}

// A destination of another format is written through the temporary picture
// and the converter of the ring's format: the frame the converter makes of
// the ring-format frame, with the converter's status.
TEST(YadifFilter, ForeignDestinationsGoThroughTheRingFormatsConverter)
{
    struct Case {
        eColorFormat ring, destination;
        eQvStatus (*converter)(const IMAGE*, const IMAGE*);
    };
    const Case cases[] = {
        {QV_FORMAT_UYVY, QV_FORMAT_YUY2, &qvConvertUYVYImage},
        {QV_FORMAT_UYVY, QV_FORMAT_BGRA, &qvConvertUYVYImage},
        {QV_FORMAT_Y400, QV_FORMAT_I420, &qvConvertY400Image},
        {QV_FORMAT_I420, QV_FORMAT_UYVY, &qvConvertI420Image},
        {QV_FORMAT_Y444, QV_FORMAT_Y422, &qvConvertY444Image},
    };
    for (const Case& c : cases) {
        const auto pics = moving_pictures(c.ring, 48, 40, 3);
        Filter f;
        ASSERT_EQ(f.init(0), QV_STATUS_OK);
        for (const auto& p : pics)
            ASSERT_EQ(f->SetSourceFrame(*p.image(), TFF), QV_STATUS_OK);
        const Picture frame = expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, TFF, 1);
        Picture want(c.destination, 48, 40), got(c.destination, 48, 40);
        const eQvStatus expected = c.converter(want.image(), frame.image());
        EXPECT_EQ(f->GetFrame(*got.image(), QV_FIRST_FIELD), expected) << "ring " << c.ring << " into " << c.destination;
        if (expected == QV_STATUS_OK) {
            EXPECT_TRUE(got.same_pixels(want)) << "ring " << c.ring << " into " << c.destination;
        }
    }
}

// The component describes a destination by plane 0 alone: the filter
// completes its own copy, so a planar destination fills as a full one does.
TEST(YadifFilter, PlanarDestinationDescribedByPlaneZeroOnly)
{
    const auto pics = moving_pictures(QV_FORMAT_I420, 64, 48, 3);
    Filter f;
    ASSERT_EQ(f.init(0), QV_STATUS_OK);
    for (const auto& p : pics)
        ASSERT_EQ(f->SetSourceFrame(*p.image(), TFF), QV_STATUS_OK);
    Picture full(QV_FORMAT_I420, 64, 48), bare(QV_FORMAT_I420, 64, 48);
    bare.fill(0);
    IMAGE plane0 = *bare.image();
    IMAGE fixed = plane0;
    fixed.pvPlane[1] = fixed.pvPlane[2] = nullptr;
    fixed.planeStride[1] = fixed.planeStride[2] = 0;
    ASSERT_EQ(qvFixUpImage(&fixed), QV_STATUS_OK);
    // Only meaningful where the completion finds the planes the set-up made.
    ASSERT_EQ(fixed.pvPlane[1], plane0.pvPlane[1]);
    ASSERT_EQ(fixed.pvPlane[2], plane0.pvPlane[2]);
    plane0.pvPlane[1] = plane0.pvPlane[2] = nullptr;
    plane0.planeStride[1] = plane0.planeStride[2] = 0;
    ASSERT_EQ(f->GetFrame(*full.image(), QV_FIRST_FIELD), QV_STATUS_OK);
    ASSERT_EQ(f->GetFrame(plane0, QV_FIRST_FIELD), QV_STATUS_OK);
    EXPECT_TRUE(bare.same_pixels(full));
    EXPECT_EQ(plane0.pvPlane[1], nullptr) << "the caller's descriptor is not written";
}

// A 4:2:0 ring whose height is 2 modulo 4 is held, and its frames refused.
TEST(YadifFilter, FourTwoZeroRingOfHeightTwoModuloFourIsRefusedAtGetFrame)
{
    const auto pics = moving_pictures(QV_FORMAT_I420, 64, 38, 3);
    Filter f;
    ASSERT_EQ(f.init(0), QV_STATUS_OK);
    for (const auto& p : pics)
        ASSERT_EQ(f->SetSourceFrame(*p.image(), TFF), QV_STATUS_OK);
    Picture dst(QV_FORMAT_I420, 64, 38);
    EXPECT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_ERROR_BAD_SIZE_ALIGN);
}

TEST(YadifFilter, BandsOfThePictureHeight)
{
    struct Case {
        size_t threads;
        uint32_t height;
        std::vector<int32_t> heights;
    };
    const Case cases[] = {
        {4, 1080, {272, 268, 272, 268}},
        {4, 486, {124, 120, 120, 122}},
        {4, 576, {144, 144, 144, 144}},
        {4, 40, {20, 20}}, // 2 bands whatever the thread count above 1
        {3, 40, {20, 20}},
        {4, 31, {31}},     // below 32 rows, one band
        {1, 1080, {1080}},
        {2, 1080, {540, 540}},
    };
    for (const Case& c : cases) {
        qvRegion regions[4]{};
        const size_t n = yadif::thread_regions(c.threads, 720, c.height, regions);
        ASSERT_EQ(n, c.heights.size()) << c.height;
        int32_t y = 0;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(regions[i].y, y) << c.height << " band " << i;
            EXPECT_EQ(regions[i].height, c.heights[i]) << c.height << " band " << i;
            EXPECT_EQ(regions[i].x, 0);
            EXPECT_EQ(regions[i].width, 720);
            y += regions[i].height;
        }
        EXPECT_EQ(y, static_cast<int32_t>(c.height));
    }
}

// Workers alive after Initialize: min(requested, processors, 4) threads in
// all, the caller's included; the affinity and priority calls, unsupported
// here, change nothing.
TEST(YadifFilter, ThreadCountsFollowTheProcessorCount)
{
    for (const uint32_t requested : {0u, 2u, 9u, 1u}) {
        const size_t before = live_threads();
        {
            Filter f;
            ASSERT_EQ(f.init(0, requested, requested == 2 ? 0x3u : 0u), QV_STATUS_OK);
            const size_t started = before + expected_threads(requested) - 1;
            EXPECT_EQ(qvts::ThreadsSettledAt(started), started) << "requested " << requested;
        }
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before) << "Destroy ends every worker";
    }
}

// One thread and four give the same frames, call after call; Initialize
// may come again at any time, and Destroy ends workers that wait.
TEST(YadifFilter, FourThreadsGiveTheFramesOfOne)
{
    const auto pics = moving_pictures(QV_FORMAT_UYVY, 96, 96, 8);
    Filter one, four;
    ASSERT_EQ(one.init(0, 1), QV_STATUS_OK);
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(four.init(cycle == 1 ? 2 : 0, 4), QV_STATUS_OK);
        ASSERT_EQ(one.init(cycle == 1 ? 2 : 0, 1), QV_STATUS_OK);
        for (size_t t = 0; t < pics.size(); ++t) {
            ASSERT_EQ(four->SetSourceFrame(*pics[t].image(), BFF), QV_STATUS_OK);
            ASSERT_EQ(one->SetSourceFrame(*pics[t].image(), BFF), QV_STATUS_OK);
            for (const auto field : {QV_FIRST_FIELD, QV_SECOND_FIELD}) {
                Picture a(QV_FORMAT_UYVY, 96, 96), b(QV_FORMAT_UYVY, 96, 96);
                const eQvStatus sa = four->GetFrame(*a.image(), field);
                ASSERT_EQ(sa, one->GetFrame(*b.image(), field));
                if (sa == QV_STATUS_OK) {
                    EXPECT_TRUE(a.same_pixels(b)) << "cycle " << cycle << " picture " << t;
                }
            }
        }
    }
    Filter idle;
    ASSERT_EQ(idle.init(0, 4), QV_STATUS_OK);
}

// Calls before Initialize run on the caller's thread alone.
TEST(YadifFilter, CallsBeforeInitializeRunOnOneThread)
{
    const auto pics = moving_pictures(QV_FORMAT_Y400, 64, 96, 3);
    Filter f;
    for (const auto& p : pics)
        ASSERT_EQ(f->SetSourceFrame(*p.image(), TFF), QV_STATUS_OK);
    Picture dst(QV_FORMAT_Y400, 64, 96);
    ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
    EXPECT_TRUE(dst.same_pixels(expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, TFF, 1)));
}

// No memory for a picture: -7 and the ring as it was; no memory for the
// temporary picture: -7 from GetFrame.
TEST(YadifFilter, AllocationFailures)
{
    const auto pics = moving_pictures(QV_FORMAT_UYVY, 48, 40, 3);
    Filter f;
    ASSERT_EQ(f.init(0), QV_STATUS_OK);
    ASSERT_EQ(f->SetSourceFrame(*pics[0].image(), TFF), QV_STATUS_OK);
    ASSERT_EQ(f->SetSourceFrame(*pics[1].image(), TFF), QV_STATUS_OK);
    g_failArrayIn = 1;
    EXPECT_EQ(f->SetSourceFrame(*pics[2].image(), TFF), QV_ERROR_ALLOCATION);
    g_failArrayIn = 0;
    Picture dst(QV_FORMAT_UYVY, 48, 40);
    EXPECT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_DATA_ISNT_ENOUGH);
    ASSERT_EQ(f->SetSourceFrame(*pics[2].image(), TFF), QV_STATUS_OK);
    ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
    EXPECT_TRUE(dst.same_pixels(expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, TFF, 1)));
    Picture foreign(QV_FORMAT_YUY2, 48, 40);
    g_failArrayIn = 1;
    EXPECT_EQ(f->GetFrame(*foreign.image(), QV_FIRST_FIELD), QV_ERROR_ALLOCATION);
    g_failArrayIn = 0;
}

// One source picture as the filter is given it: a whole frame, or a frame's
// two fields; with rows stored bottom first (negative pitches) on request.
struct Source {
    std::vector<Picture> pictures;
    std::vector<IMAGE> images;
};

IMAGE bottom_first(const Picture& p)
{
    IMAGE image = *p.image();
    for (uint32_t i = 0; i < p.planes(); ++i) {
        image.pvPlane[i] = p.row(i, p.rows(i) - 1);
        image.planeStride[i] = -image.planeStride[i];
    }
    return image;
}

Source random_source(eColorFormat format, eColorSpace space, uint32_t w, uint32_t h, bool fields,
                     bool bottomFirst, std::mt19937_64& rng)
{
    Source s;
    const int n = fields ? 2 : 1;
    s.pictures.reserve(n);
    for (int k = 0; k < n; ++k) {
        s.pictures.emplace_back(format, w, fields ? h / 2 : h);
        s.pictures.back().image()->format.colorSpace = space;
        s.pictures.back().fill_random(rng);
    }
    for (const Picture& p : s.pictures)
        s.images.push_back(bottomFirst ? bottom_first(p) : *p.image());
    return s;
}

// The same source made UYVY first by the front end's own conversion, into a
// descriptor that differs from the source's in its colour format alone.
Source as_uyvy(const Source& source)
{
    Source s;
    s.pictures.reserve(source.images.size());
    for (const IMAGE& image : source.images) {
        s.pictures.emplace_back(QV_FORMAT_UYVY, image.format.dimension.width, image.format.dimension.height);
        IMAGE& out = *s.pictures.back().image();
        out.format = image.format;
        out.format.colorFormat = QV_FORMAT_UYVY;
        EXPECT_EQ(qvConvertToUYVYImage(&out, &image), QV_STATUS_OK) << "format " << image.format.colorFormat;
        s.images.push_back(out);
    }
    return s;
}

eQvStatus feed(Filter& f, const Source& s, ePictureStructure structure)
{
    return s.images.size() == 2 ? f->SetSourceFields(s.images[0], s.images[1], structure)
                                : f->SetSourceFrame(s.images[0], structure);
}

// Sources no driver takes are held as UYVY: frames of every such layout,
// 4:2:0 field pairs, stored either way up, give frame for frame what the
// same pictures give when the front end has made them UYVY beforehand,
// into a UYVY destination and into a foreign one.
TEST(YadifFilter, ConvertedSourcesGiveTheFramesOfTheirUYVYConversions)
{
    struct Case {
        eColorFormat format;
        eColorSpace space;
        uint32_t w, h;
        bool fields, bottomFirst;
    };
    const Case cases[] = {
        {QV_FORMAT_BGRA, DEFAULT, 48, 40, false, false},
        {QV_FORMAT_BGRA, ITUR_BT709_5, 64, 36, false, true},
        {QV_FORMAT_BGR, DEFAULT, 48, 40, false, false},
        {QV_FORMAT_BGR, ITUR_BT601_5, 34, 22, false, true},
        {QV_FORMAT_Y16, ITUR_BT601_5, 48, 40, false, false},
        {QV_FORMAT_BGRA, DEFAULT, 48, 40, true, false},
        {QV_FORMAT_I420, ITUR_BT601_5, 48, 40, true, false},
        {QV_FORMAT_I420, ITUR_BT709_5, 64, 72, true, true},
        {QV_FORMAT_YV12, ITUR_BT601_5, 48, 40, true, false},
        {QV_FORMAT_YV12, ITUR_BT601_5, 32, 24, true, false},
        {QV_FORMAT_IMC4, ITUR_BT601_5, 48, 40, true, false},
    };
    std::mt19937_64 rng(20240611);
    for (const Case& c : cases)
        for (const auto structure : {TFF, BFF}) {
            const std::string what = "format " + std::to_string(c.format) + " " + std::to_string(c.w) + "x" +
                                     std::to_string(c.h) + (c.fields ? " fields" : " frame") +
                                     (c.bottomFirst ? " bottom first" : "") + " structure " +
                                     std::to_string(structure);
            Filter direct, converted;
            ASSERT_EQ(direct.init(0, 2), QV_STATUS_OK);
            ASSERT_EQ(converted.init(0, 2), QV_STATUS_OK);
            for (int t = 0; t < 5; ++t) {
                const Source source = random_source(c.format, c.space, c.w, c.h, c.fields, c.bottomFirst, rng);
                const Source uyvy = as_uyvy(source);
                ASSERT_EQ(feed(direct, source, structure), QV_STATUS_OK) << what << " picture " << t;
                ASSERT_EQ(feed(converted, uyvy, structure), QV_STATUS_OK) << what << " picture " << t;
                for (const eColorFormat out : {QV_FORMAT_UYVY, QV_FORMAT_BGRA})
                    for (const auto field : {QV_FIRST_FIELD, QV_SECOND_FIELD}) {
                        Picture got(out, c.w, c.h), want(out, c.w, c.h);
                        want.fill(1);
                        const eQvStatus status = direct->GetFrame(*got.image(), field);
                        ASSERT_EQ(status, converted->GetFrame(*want.image(), field)) << what << " picture " << t;
                        ASSERT_EQ(status, t < 2 ? QV_STATUS_DATA_ISNT_ENOUGH : QV_STATUS_OK) << what;
                        if (status == QV_STATUS_OK) {
                            EXPECT_TRUE(got.same_pixels(want))
                                << what << " picture " << t << " into " << out << " field " << field;
                        }
                    }
            }
        }
}

// A source the conversion into UYVY refuses answers that conversion's -3,
// and the ring goes on as if it had never been offered: same frames, same
// count, the structure of the pictures held. This holds when the refused
// picture's held format differs from the ring's too.
TEST(YadifFilter, ARefusedSourceLeavesTheRingAsItWas)
{
    struct Case {
        eColorFormat ring, refused;
        bool fields;
    };
    const Case cases[] = {
        {QV_FORMAT_UYVY, QV_FORMAT_NV12, false},
        {QV_FORMAT_UYVY, QV_FORMAT_AYUV, false},
        {QV_FORMAT_YUY2, QV_FORMAT_NV12, false},
        {QV_FORMAT_I420, QV_FORMAT_Y41P, false},
        {QV_FORMAT_UYVY, QV_FORMAT_NV12, true},
        {QV_FORMAT_Y422, QV_FORMAT_NV12, true},
    };
    for (const Case& c : cases)
        for (const int refusedAt : {1, 3, 4}) {
            const std::string what = "ring " + std::to_string(c.ring) + " refused " + std::to_string(c.refused) +
                                     (c.fields ? " fields" : " frame") + " after " + std::to_string(refusedAt);
            const auto pics = moving_pictures(c.ring, 48, 40, 6);
            Filter offered, never;
            ASSERT_EQ(offered.init(0), QV_STATUS_OK);
            ASSERT_EQ(never.init(0), QV_STATUS_OK);
            Picture refusedPicture(c.refused, 48, c.fields ? 20 : 40);
            refusedPicture.fill(200);
            for (int t = 0; t < 6; ++t) {
                if (t == refusedAt) {
                    const IMAGE& r = *refusedPicture.image();
                    EXPECT_EQ(c.fields ? offered->SetSourceFields(r, r, BFF) : offered->SetSourceFrame(r, BFF),
                              QV_ERROR_BAD_FORMAT)
                        << what;
                }
                ASSERT_EQ(offered->SetSourceFrame(*pics[t].image(), TFF), QV_STATUS_OK) << what;
                ASSERT_EQ(never->SetSourceFrame(*pics[t].image(), TFF), QV_STATUS_OK) << what;
                for (const auto field : {QV_FIRST_FIELD, QV_SECOND_FIELD}) {
                    Picture got(c.ring, 48, 40), want(c.ring, 48, 40);
                    want.fill(1);
                    const eQvStatus status = offered->GetFrame(*got.image(), field);
                    ASSERT_EQ(status, never->GetFrame(*want.image(), field)) << what << " picture " << t;
                    ASSERT_EQ(status, t < 2 ? QV_STATUS_DATA_ISNT_ENOUGH : QV_STATUS_OK) << what;
                    if (status == QV_STATUS_OK) {
                        EXPECT_TRUE(got.same_pixels(want)) << what << " picture " << t << " field " << field;
                    }
                }
            }
        }
}

// No memory for a picture of a new size: -7, and the ring of the old size
// is still whole.
TEST(YadifFilter, AFailedPictureOfANewSizeKeepsTheRing)
{
    const auto pics = moving_pictures(QV_FORMAT_UYVY, 48, 40, 4);
    Filter f;
    ASSERT_EQ(f.init(0), QV_STATUS_OK);
    for (int t = 0; t < 3; ++t)
        ASSERT_EQ(f->SetSourceFrame(*pics[t].image(), TFF), QV_STATUS_OK);
    Picture larger(QV_FORMAT_UYVY, 96, 80);
    g_failArrayIn = 1;
    EXPECT_EQ(f->SetSourceFrame(*larger.image(), TFF), QV_ERROR_ALLOCATION);
    g_failArrayIn = 0;
    Picture dst(QV_FORMAT_UYVY, 48, 40);
    ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
    EXPECT_TRUE(dst.same_pixels(expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, TFF, 1)));
    ASSERT_EQ(f->SetSourceFrame(*pics[3].image(), TFF), QV_STATUS_OK);
    ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
    EXPECT_TRUE(dst.same_pixels(expected_frame(pics[1], pics[2], pics[3], QV_TOP_FIELD, TFF, 1)));
}

// Worker start-up failing part-way: Initialize gives the failing status,
// only the workers that started take bands, and the frames stay right.
TEST(YadifFilter, PartlyFailedInitializeUsesTheWorkersThatStarted)
{
    const size_t wanted = expected_threads(4);
    if (wanted < 2)
        GTEST_SKIP() << "one processor: Initialize starts no worker";
    const auto pics = moving_pictures(QV_FORMAT_UYVY, 64, 96, 3);
    const Picture want = expected_frame(pics[0], pics[1], pics[2], QV_TOP_FIELD, TFF, 1);
    // Each worker takes four single-object allocations: its record, its two
    // events and its thread handle.
    const size_t before = live_threads();
    for (long failAt = 1; failAt <= static_cast<long>(4 * (wanted - 1)); ++failAt) {
        Filter f;
        g_failObjectIn = failAt;
        EXPECT_EQ(f.init(0, 4), QV_ERROR_ALLOCATION) << "allocation " << failAt;
        g_failObjectIn = 0;
        const size_t started = static_cast<size_t>((failAt - 1) / 4);
        EXPECT_EQ(qvts::ThreadsSettledAt(before + started), before + started) << "allocation " << failAt;
        for (const auto& p : pics)
            ASSERT_EQ(f->SetSourceFrame(*p.image(), TFF), QV_STATUS_OK);
        Picture dst(QV_FORMAT_UYVY, 64, 96);
        ASSERT_EQ(f->GetFrame(*dst.image(), QV_FIRST_FIELD), QV_STATUS_OK);
        EXPECT_TRUE(dst.same_pixels(want)) << "allocation " << failAt;
    }
}

} // namespace

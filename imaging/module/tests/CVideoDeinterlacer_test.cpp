// The deinterlacer component over a recording fake of the filter: the
// pictures it describes, the parameters it starts the filter with, and how
// the filter's statuses reach the caller.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CVideoDeinterlacer.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;

// The fake files calls under these keys: the creator's name, then a dot and the method. The same
// strings select a call to look up and a status to force, so one misspelt key would watch nothing.
const char kCreate[] = "qvCreateVideoDeinterlacerYADIF";
const char kInitialize[] = "qvCreateVideoDeinterlacerYADIF.Initialize";
const char kSetSourceFrame[] = "qvCreateVideoDeinterlacerYADIF.SetSourceFrame";
const char kSetSourceFields[] = "qvCreateVideoDeinterlacerYADIF.SetSourceFields";
const char kGetFrame[] = "qvCreateVideoDeinterlacerYADIF.GetFrame";

// The fake is one object shared by all tests, so each test must start and end with it reset. The
// component is held in a smart pointer and has no filter until a test calls Initialize.
class VideoDeinterlacer : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::IVideoDeinterlacer2>(&qvcvi::CreateVideoDeinterlacerFactory, m_object);
        // A fatal failure here skips the test body, so the tests can use m_object without checking
        // it.
        ASSERT_TRUE(m_object.get() != nullptr);
    }
    void TearDown() override
    {
        // The release has to come first: the member's own destructor runs after TearDown, too late
        // for the count of live filters below. The reset comes last so that it can't hide a leak.
        m_object.Release();
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << "the filter outlived its component";
        FakeServices::Get().Reset();
    }

    qv::QVSmartPtr<qvcvi::IVideoDeinterlacer2> m_object;
    // Stands in for pictures much larger than 64 bytes, up to 1920 x 1080. The tests compare
    // addresses and sizes, not pixels.
    uint8_t m_pixels[64] = {};
};

TEST_F(VideoDeinterlacer, NothingReachesAFilterBeforeInitialize)
{
    // The arguments are ones an initialized object accepts, structure 5 included, so E_NOTIMPL can
    // come only from the absent filter.
    EXPECT_EQ(m_object->SetSourceFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), 5), E_NOTIMPL);
    EXPECT_EQ(m_object->SetSourceFields(m_pixels, m_pixels, 4, 2, 1, qvFourcc("UYVY"), 5), E_NOTIMPL);
    EXPECT_EQ(m_object->GetFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), 0), E_NOTIMPL);
    EXPECT_TRUE(FakeServices::Get().Calls().empty());
}

TEST_F(VideoDeinterlacer, InitializeStartsAFreshFilterWithTheMode)
{
    // The second pass initializes an object that already has a filter, which is how the
    // replacement gets tested.
    for (uint32_t mode : {0u, 3u}) {
        ASSERT_EQ(m_object->Initialize(mode), S_OK) << mode;
        const qvfakes::Call call = FakeServices::Get().Last(kInitialize);
        // Fatal, because the lines below dereference the optional.
        ASSERT_TRUE(call.deinterlacerParameters.has_value());
        EXPECT_EQ(call.deinterlacerParameters->numThreads, 0u);
        EXPECT_EQ(call.deinterlacerParameters->threadAffinityMask, 0u);
        EXPECT_EQ(call.deinterlacerParameters->flags, QuovantSoftware::QV_VIDEO_DEINTERLACER_NO_FLAGS);
        EXPECT_EQ(call.deinterlacerParameters->mode, mode);
        // After the second pass two filters have been created, yet one is alive: the first must be
        // gone by the time Initialize returns.
        EXPECT_EQ(FakeServices::Get().LiveObjects(), 1) << "the previous filter is released";
    }
    EXPECT_EQ(FakeServices::Get().Count(kCreate), 2u);
}

TEST_F(VideoDeinterlacer, InitializeFailures)
{
    // The failure is forced in the filter's own Initialize. Status -8 there must come out as
    // E_INVALIDARG, not as the general E_FAIL that frame calls give.
    FakeServices::Get().SetStatus(kInitialize, -8);
    EXPECT_EQ(m_object->Initialize(4), E_INVALIDARG);

    // No filter made, or one that refuses its interface: out of memory, and
    // the object is back to its first state.
    FakeServices::Get().Reset();
    // The reset above also dropped the forced -8, so creation is now the one step that fails.
    FakeServices::Get().SetStatus(kCreate, -7);
    EXPECT_EQ(m_object->Initialize(0), E_OUTOFMEMORY);
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 0);
    // E_NOTIMPL is the answer of an object that was never initialized, which shows that no
    // half-made filter was kept.
    EXPECT_EQ(m_object->GetFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), 0), E_NOTIMPL);

    FakeServices::Get().Reset();
    // Here creation succeeds and the interface query fails, so there is an object to give back;
    // the live count below catches a path that returns without releasing it.
    FakeServices::Get().SetStatus("qvCreateVideoDeinterlacerYADIF.QueryInterface", -13);
    EXPECT_EQ(m_object->Initialize(0), E_OUTOFMEMORY);
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 0) << "the refusing filter is released";
    EXPECT_EQ(FakeServices::Get().Count(kInitialize), 0u);
}

TEST_F(VideoDeinterlacer, FramesAreDescribedAsOnePlaneOfTheCallersFormat)
{
    ASSERT_EQ(m_object->Initialize(1), S_OK);

    // Three things at once: the lower-case code must match like the upper-case one, the negative
    // pitch must keep its sign, and the pointer must go on unadjusted.
    ASSERT_EQ(m_object->SetSourceFrame(m_pixels, -1440, 720, 576, qvFourcc("uyvy"), 6), S_OK);
    qvfakes::Call call = FakeServices::Get().Last(kSetSourceFrame);
    ASSERT_EQ(call.images.size(), 1u);
    qvcvitest::ExpectRecord(call.images[0], QV_FORMAT_UYVY, ITUR_BT601_5, m_pixels, -1440, 720, 576);
    // The scalar arguments are recorded in values, apart from the images; here that is the
    // structure, 6.
    EXPECT_EQ(call.values, std::vector<int64_t>{6});

    // A format id is taken as it is: 43 is I420 in BT.709.
    ASSERT_EQ(m_object->GetFrame(m_pixels + 8, 1920, 1920, 1080, 43, 3), S_OK);
    call = FakeServices::Get().Last(kGetFrame);
    ASSERT_EQ(call.images.size(), 1u);
    qvcvitest::ExpectRecord(call.images[0], QV_FORMAT_I420, ITUR_BT709_5, m_pixels + 8, 1920, 1920, 1080);
    EXPECT_EQ(call.values, std::vector<int64_t>{3}) << "the field position goes on unchecked";

    // An unknown code describes no format; the filter decides.
    FakeServices::Get().SetStatus(kSetSourceFrame, -3);
    // E_FAIL comes from the forced -3, not from a check in the component: the call did reach the
    // filter, as the next line shows by reading its record.
    EXPECT_EQ(m_object->SetSourceFrame(m_pixels, 4, 2, 2, qvFourcc("ZZZZ"), 5), E_FAIL);
    // Using at() turns a missing image into an exception, which the test framework reports as a
    // failure, instead of an invalid read.
    EXPECT_EQ(FakeServices::Get().Last(kSetSourceFrame).images.at(0).format.colorFormat, QV_FORMAT_NONE);
}

TEST_F(VideoDeinterlacer, FieldsAreTwoPicturesOfOneFieldsSize)
{
    ASSERT_EQ(m_object->Initialize(0), S_OK);
    // The second field starts 32 bytes after the first, so swapped fields would show. The height
    // of 288 is that of one field and must arrive neither doubled nor halved.
    ASSERT_EQ(m_object->SetSourceFields(m_pixels, m_pixels + 32, 64, 32, 288, qvFourcc("YUY2"), 5), S_OK);
    const qvfakes::Call call = FakeServices::Get().Last(kSetSourceFields);
    ASSERT_EQ(call.images.size(), 2u);
    qvcvitest::ExpectRecord(call.images[0], QV_FORMAT_YUY2, ITUR_BT601_5, m_pixels, 64, 32, 288);
    qvcvitest::ExpectRecord(call.images[1], QV_FORMAT_YUY2, ITUR_BT601_5, m_pixels + 32, 64, 32, 288);
    EXPECT_EQ(call.values, std::vector<int64_t>{5});
}

TEST_F(VideoDeinterlacer, OnlyInterlacedStructuresReachTheFilter)
{
    // Without a filter the calls would answer E_NOTIMPL, and the structure check would not be
    // seen.
    ASSERT_EQ(m_object->Initialize(0), S_OK);
    // The other tests pass 5 and 6 and have them accepted. 4 and 7 are the values on either side
    // of that pair.
    for (uint32_t structure : {0u, 1u, 2u, 4u, 7u}) {
        EXPECT_EQ(m_object->SetSourceFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), structure), E_INVALIDARG)
            << structure;
        EXPECT_EQ(m_object->SetSourceFields(m_pixels, m_pixels, 4, 2, 1, qvFourcc("UYVY"), structure),
                  E_INVALIDARG)
            << structure;
    }
    // The result code alone could also come from a refusing filter; zero calls prove that the
    // check is made before the filter is asked.
    EXPECT_EQ(FakeServices::Get().Count(kSetSourceFrame), 0u);
    EXPECT_EQ(FakeServices::Get().Count(kSetSourceFields), 0u);
}

TEST_F(VideoDeinterlacer, FilterStatusesBecomeComponentResults)
{
    ASSERT_EQ(m_object->Initialize(0), S_OK);
    // One filter status with the result expected from GetFrame and the one expected from both
    // source calls, since the two kinds map it differently.
    struct Case {
        int32_t filter;
        HRESULT frame;
        HRESULT source;
    };
    // Status 1 is positive and separates the two mappings: GetFrame reports it as E_PENDING, while
    // for a source call anything but 0 is a failure. -7, which means E_OUTOFMEMORY when creation
    // fails, is plain E_FAIL here.
    for (const Case& c : {Case{0, S_OK, S_OK}, Case{1, E_PENDING, E_FAIL}, Case{-4, E_FAIL, E_FAIL},
                          Case{-7, E_FAIL, E_FAIL}}) {
        // Each pass overwrites the statuses of the one before, so no reset is needed; a reset
        // would also wipe the creation count checked at the end.
        FakeServices::Get().SetStatus(kGetFrame, c.filter);
        FakeServices::Get().SetStatus(kSetSourceFrame, c.filter);
        FakeServices::Get().SetStatus(kSetSourceFields, c.filter);
        EXPECT_EQ(m_object->GetFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), 0), c.frame) << c.filter;
        EXPECT_EQ(m_object->SetSourceFrame(m_pixels, 4, 2, 2, qvFourcc("UYVY"), 5), c.source) << c.filter;
        EXPECT_EQ(m_object->SetSourceFields(m_pixels, m_pixels, 4, 2, 1, qvFourcc("UYVY"), 6), c.source)
            << c.filter;
    }
    // A failing filter is kept.
    EXPECT_EQ(FakeServices::Get().Count(kCreate), 1u);
    EXPECT_EQ(FakeServices::Get().LiveObjects(), 1);
}

}  // namespace

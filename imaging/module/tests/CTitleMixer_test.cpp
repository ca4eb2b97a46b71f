// The title mixer components over recording fakes of the title compositing:
// which service each operation reaches, the records and region alpha it
// passes, the fills over the real kernels, and what each class answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CTitleMixer.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_service_fakes.h"

namespace {

using qvfakes::FakeServices;
using qvcvitest::ExpectRecord;

// Each test starts with a new mixer and an empty record in the one shared FakeServices instance.
// The 64-byte arrays serve mostly as addresses to compare: 3 rows at a stride of 32, or upward at
// -24, would not fit in them, so those calls hold up only while the services behind them are fakes
// that leave the pixels alone.
class TitleMixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeServices::Get().Reset();
        qvcvitest::CreateInProcess<qvcvi::ITitleMixer5>(&qvcvi::CreateTitleMixer3Factory, m_mixer);
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests
        // dereference m_mixer without checking it again.
        ASSERT_TRUE(m_mixer.get() != nullptr);
    }
    void TearDown() override { FakeServices::Get().Reset(); }

    qv::QVSmartPtr<qvcvi::ITitleMixer5> m_mixer;
    unsigned char m_dst[64] = {}, m_src[64] = {};
};

// Runs each operation once for its records and then again with failing statuses. All calls share
// one size and one pair of strides, so a swapped argument or a swapped record shows up in the
// comparison.
TEST_F(TitleMixer, EachOperationReachesItsServiceWithItsRecords)
{
    struct Case {
        // Doubles as the key for looking up the recorded call, for setting its status and as the
        // label of a failure.
        const char* service;
        std::function<HRESULT(qvcvi::ITitleMixer5&, unsigned char*, unsigned char*)> call;
        eColorFormat dstFormat;
        eColorSpace dstSpace;
        eColorFormat srcFormat;
        eColorSpace srcSpace;
        // Tells whether the operation takes a region alpha, which the service must then receive as
        // its single plain value.
        bool alpha;
    };
    using M = qvcvi::ITitleMixer5;
    // Where a call ends in a format id, the expected record shows which side it describes: 5 makes
    // the source YUY2 in ConvertImageToNPTitle, while 6 makes the destination YVYU in
    // AddTitleToImage. The UYVY buffer calls end in two ids, destination first, so 1280 gives a
    // Y216 destination. Its partner 9 yields a source of QV_FORMAT_NONE, and the call still
    // reaches the service instead of being refused.
    const Case cases[] = {
        {"qvConvertBGRAToTitle", [](M& m, auto d, auto s) { return m.MovTitle(d, s, 6, 3, -24, 32, 77); },
         QV_FORMAT_BGRA, DEFAULT, QV_FORMAT_BGRA, DEFAULT, true},
        {"qvAddBGRAToTitle", [](M& m, auto d, auto s) { return m.AddTitle(d, s, 6, 3, -24, 32, 77); },
         QV_FORMAT_BGRA, DEFAULT, QV_FORMAT_BGRA, DEFAULT, true},
        {"qvConvertImageToTitle",
         [](M& m, auto d, auto s) { return m.ConvertImageToTitle(d, s, 6, 3, -24, 32, 77, 32); }, QV_FORMAT_BGRA,
         DEFAULT, QV_FORMAT_UYVY, ITUR_BT709_5, true},
        {"qvConvertImageToNPTitle",
         [](M& m, auto d, auto s) { return m.ConvertImageToNPTitle(d, s, 6, 3, -24, 32, 77, 5); }, QV_FORMAT_BGRA,
         DEFAULT, QV_FORMAT_YUY2, ITUR_BT601_5, true},
        // Top-down BGR is taken as it is.
        {"qvAddImageToTitle", [](M& m, auto d, auto s) { return m.AddImageToTitle(d, s, 6, 3, -24, 32, 77, 17); },
         QV_FORMAT_BGRA, DEFAULT, QV_FORMAT_BGR, DEFAULT, true},
        {"qvAddTitleToImage", [](M& m, auto d, auto s) { return m.AddTitleToImage(d, s, 6, 3, -24, 32, 77, 6); },
         QV_FORMAT_YVYU, ITUR_BT601_5, QV_FORMAT_BGRA, DEFAULT, true},
        {"qvConvertTitleToImage", [](M& m, auto d, auto s) { return m.ConvertTitleToImage(d, s, 6, 3, -24, 32, 18); },
         QV_FORMAT_BGRA, DEFAULT, QV_FORMAT_BGRA, DEFAULT, false},
        {"qvMoveImageToXYZYBuffer",
         [](M& m, auto d, auto s) { return m.MoveImageToUYVYBuffer(d, s, 6, 3, -24, 32, 77, 1280, 9); },
         QV_FORMAT_Y216, ITUR_BT601_5, QV_FORMAT_NONE, DEFAULT, true},
        {"qvAddImageToXYZYBuffer",
         [](M& m, auto d, auto s) { return m.AddImageToUYVYBuffer(d, s, 6, 3, -24, 32, 77, 0, 8); },
         QV_FORMAT_UYVY, ITUR_BT601_5, QV_FORMAT_BGRA, DEFAULT, true},
    };
    for (const Case& c : cases) {
        FakeServices::Get().Reset();
        ASSERT_EQ(c.call(*m_mixer, m_dst, m_src), S_OK) << c.service;
        // Looking up the expected service alone would not notice a second service being called as
        // well, hence the count.
        ASSERT_EQ(FakeServices::Get().Calls().size(), 1u) << c.service;
        const qvfakes::Call call = FakeServices::Get().Last(c.service);
        ASSERT_EQ(call.images.size(), 2u) << c.service;
        SCOPED_TRACE(c.service);
        // The destination is record 0 and the source record 1, whichever of them the format id
        // described. The negative stride must arrive unchanged, with the pointer still at the
        // address the caller gave.
        ExpectRecord(call.images[0], c.dstFormat, c.dstSpace, m_dst, -24, 6, 3);
        ExpectRecord(call.images[1], c.srcFormat, c.srcSpace, m_src, 32, 6, 3);
        EXPECT_EQ(call.values, c.alpha ? std::vector<int64_t>{77} : std::vector<int64_t>{});

        // No status value gets through to the caller: both negative codes and the positive 1 come
        // back as the same E_FAIL.
        for (int32_t status : {-3, -8, 1}) {
            FakeServices::Get().SetStatus(c.service, status);
            EXPECT_EQ(c.call(*m_mixer, m_dst, m_src), E_FAIL) << status;
        }
    }
}

TEST_F(TitleMixer, RegionAlphaIsClampedAtTheBoundary)
{
    // The pairs separate clamping from cutting down to a byte: 256 and 1 << 30 would be cut to 0
    // and -1 to 255, while clamping gives 255, 255 and 0. The ends 0 and 255 must pass unchanged.
    for (auto [given, passed] : {std::pair{255, 255}, std::pair{0, 0}, std::pair{256, 255}, std::pair{-1, 0},
                                 std::pair{1 << 30, 255}}) {
        ASSERT_EQ(m_mixer->MovTitle(m_dst, m_src, 1, 1, 4, 4, given), S_OK);
        EXPECT_EQ(FakeServices::Get().Last("qvConvertBGRAToTitle").values, std::vector<int64_t>{passed}) << given;
    }
}

// The last argument is the format id of a separate alpha plane. Three ids are refused and three
// accepted, and the accepted ones all lead to the same pair of records.
TEST_F(TitleMixer, BlendImagesByPlaneNeedsAGreyAlphaPlane)
{
    unsigned char alpha[8];
    for (int id : {27, 0, 9}) {
        EXPECT_EQ(m_mixer->BlendImagesByPlane(m_dst, m_src, 4, 2, 8, 8, alpha, 4, 0, 0, id), E_INVALIDARG) << id;
    }
    // The refusal has to come before any service is reached, so a bad id cannot leave a
    // half-blended picture.
    EXPECT_TRUE(FakeServices::Get().Calls().empty());

    for (int id : {1536, 1568, 1632}) {
        ASSERT_EQ(m_mixer->BlendImagesByPlane(m_dst, m_src, 4, 2, -16, 8, alpha, 4, 1280, 32, id), S_OK) << id;
        // The blend goes to the same service as AddImageToUYVYBuffer. What differs is that the
        // caller's alpha pointer and stride become the ALPHA_PLANE entry of the source record.
        const qvfakes::Call call = FakeServices::Get().Last("qvAddImageToXYZYBuffer");
        ASSERT_EQ(call.images.size(), 2u);
        const IMAGE& destination = call.images[0];
        EXPECT_EQ(destination.format.colorFormat, QV_FORMAT_Y216);
        EXPECT_EQ(destination.format.bitDepthMinus8, 8) << "depths come with the format";
        EXPECT_EQ(destination.pvPlane[0], m_dst);
        EXPECT_EQ(destination.planeStride[0], -16);
        // The alpha belongs to the source; a pointer here would describe the destination as having
        // a plane of its own.
        EXPECT_EQ(destination.pvPlane[ALPHA_PLANE], nullptr);
        const IMAGE& source = call.images[1];
        EXPECT_EQ(source.format.colorFormat, QV_FORMAT_UYVY);
        EXPECT_EQ(source.format.colorSpace, ITUR_BT709_5);
        EXPECT_EQ(source.format.dimension.width, 4u);
        EXPECT_EQ(source.format.dimension.height, 2u);
        EXPECT_EQ(source.pvPlane[0], m_src);
        EXPECT_EQ(source.pvPlane[1], nullptr);
        EXPECT_EQ(source.pvPlane[ALPHA_PLANE], alpha);
        EXPECT_EQ(source.planeStride[ALPHA_PLANE], 4);
        // The method has no region alpha parameter, so full opacity is passed and the plane alone
        // decides the blend.
        EXPECT_EQ(call.values, std::vector<int64_t>{255});
    }
}

TEST_F(TitleMixer, FillsCoverTheRowsAndNothingBetweenThem)
{
    // 3 rows of 5 words at a 12-byte stride: 2 bytes of each row stay.
    std::vector<unsigned char> buffer(64, 0xEE);
    // A word fill keeps the low 16 bits: 0x12345 becomes 0x2345, stored low byte first as 0x45,
    // 0x23.
    ASSERT_EQ(m_mixer->SetImageWord(buffer.data() + 8, 12, 5, 3, 0x12345), S_OK);
    for (size_t i = 0; i < buffer.size(); ++i) {
        // The rows start at bytes 8, 20 and 32. Within each 12 bytes the first 10 are filled, so
        // bytes 18 and 19, for example, must still hold 0xEE, as must the bytes before 8 and from
        // 44 on.
        const bool inRow = i >= 8 && i < 8 + 36 && (i - 8) % 12 < 10;
        const unsigned char expected = inRow ? ((i - 8) % 2 ? 0x23 : 0x45) : 0xEE;
        EXPECT_EQ(buffer[i], expected) << i;
    }

    // A negative stride fills upward from the pointer.
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    // Starting at 40 with a stride of -16, the rows begin at 40, 24 and 8, each 3 bytes wide. The
    // value 0x1AB is cut to 0xAB.
    ASSERT_EQ(m_mixer->SetImageByte(buffer.data() + 40, -16, 3, 3, 0x1AB), S_OK);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const bool inRow = (i >= 40 && i < 43) || (i >= 24 && i < 27) || (i >= 8 && i < 11);
        EXPECT_EQ(buffer[i], inRow ? 0xAB : 0xEE) << i;
    }

    // Rows without gaps, and height 0.
    std::vector<uint32_t> dwords(20, 7);
    // Four dwords fill the 16-byte stride exactly, so the 4 rows form one run over elements 1 to
    // 16. Elements 0 and 17 to 19 catch a fill that starts early or runs on, and -2 is stored as
    // 0xFFFFFFFE.
    ASSERT_EQ(m_mixer->SetImageDword(reinterpret_cast<unsigned char*>(dwords.data() + 1), 16, 4, 4, -2), S_OK);
    for (size_t i = 0; i < dwords.size(); ++i)
        EXPECT_EQ(dwords[i], i >= 1 && i < 17 ? 0xFFFFFFFEu : 7u) << i;
    // With no rows the call succeeds even though the stride of 3 is shorter than a row of 16
    // bytes. The fill value 0 differs from the 7 in place, so a stray write would show.
    ASSERT_EQ(m_mixer->SetImageDword(reinterpret_cast<unsigned char*>(dwords.data()), 3, 4, 0, 0), S_OK);
    EXPECT_EQ(dwords[0], 7u);
}

TEST_F(TitleMixer, CompressionOfNothingLeavesTheStreamWhereItWas)
{
    unsigned char stream[8] = {};
    unsigned char* output = stream + 4;
    int* count = reinterpret_cast<int*>(stream);
    // Each pair has one dimension of 0 and the other not, so either zero must be enough on its own
    // to end the work with S_OK.
    for (auto [w, h] : {std::pair{0u, 4u}, std::pair{16u, 0u}}) {
        EXPECT_EQ(m_mixer->CompressToRLE(&output, m_src, w, h, 64, &count), S_OK);
        // Both cursors are passed by address and could be advanced by the call; for an empty
        // picture they must come back unmoved.
        EXPECT_EQ(output, stream + 4);
        EXPECT_EQ(count, reinterpret_cast<int*>(stream));
    }
}

// What each class answers; every view of one object runs the same code.
TEST(TitleMixerClasses, AnswerTheirVersionsOnly)
{
    struct Row {
        qv::QVCreateClassFactoryFn creator;
        std::vector<qv::IID> answered;
        std::vector<qv::IID> refused;
    };
    // The newest class does not extend the first one: it answers versions 2 to 5 and refuses
    // ITitleMixer, so a caller of that interface needs the first factory.
    const Row rows[] = {
        {&qvcvi::CreateTitleMixerFactory, {qvcvi::ITitleMixer::__uuid},
         {qvcvi::ITitleMixer2::__uuid, qvcvi::ITitleMixer3::__uuid}},
        {&qvcvi::CreateTitleMixer2Factory, {qvcvi::ITitleMixer2::__uuid},
         {qvcvi::ITitleMixer::__uuid, qvcvi::ITitleMixer3::__uuid}},
        {&qvcvi::CreateTitleMixer3Factory,
         {qvcvi::ITitleMixer2::__uuid, qvcvi::ITitleMixer3::__uuid, qvcvi::ITitleMixer4::__uuid,
          qvcvi::ITitleMixer5::__uuid},
         {qvcvi::ITitleMixer::__uuid}},
    };
    for (const Row& row : rows) {
        // Held as the base interface, so that each version is asked for through QueryInterface and
        // not already settled at creation.
        qv::QVSmartPtr<qv::IQVUnknown> object;
        qvcvitest::CreateInProcess<qv::IQVUnknown>(row.creator, object);
        ASSERT_TRUE(object.get() != nullptr);
        for (const qv::IID& iid : row.answered) {
            void* view = nullptr;
            EXPECT_EQ(object->QueryInterface(iid, &view), S_OK) << qv::guid_to_string(iid);
            // A successful QueryInterface hands over a reference that the caller must give back,
            // or the object would never be destroyed.
            if (view)
                static_cast<qv::IQVUnknown*>(view)->Release();
        }
        for (const qv::IID& iid : row.refused) {
            // Starts as a non-null pointer, so the check for nullptr below proves that a refusal
            // clears the output.
            void* view = &view;
            EXPECT_EQ(object->QueryInterface(iid, &view), E_NOINTERFACE) << qv::guid_to_string(iid);
            EXPECT_EQ(view, nullptr);
        }
    }

    qv::QVSmartPtr<qvcvi::ITitleMixer4> mixer4;
    qvcvitest::CreateInProcess<qvcvi::ITitleMixer4>(&qvcvi::CreateTitleMixer3Factory, mixer4);
    ASSERT_TRUE(mixer4.get() != nullptr);
    unsigned char pixels[6] = {};
    // Two rows of 2 bytes at a stride of 2 starting at byte 1 fill bytes 1 to 4, leaving one
    // untouched byte at each end.
    ASSERT_EQ(mixer4->SetImageByte(pixels + 1, 2, 2, 2, 9), S_OK);
    EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 6), (std::vector<unsigned char>{0, 9, 9, 9, 9, 0}));

    qv::QVSmartPtr<qvcvi::ITitleMixer> mixer1;
    qvcvitest::CreateInProcess<qvcvi::ITitleMixer>(&qvcvi::CreateTitleMixerFactory, mixer1);
    ASSERT_TRUE(mixer1.get() != nullptr);
    FakeServices::Get().Reset();
    unsigned char dst[4], src[4];
    ASSERT_EQ(mixer1->AddTitle(dst, src, 1, 1, 4, 4, 3), S_OK);
    EXPECT_EQ(FakeServices::Get().Count("qvAddBGRAToTitle"), 1u);
    // This test has no fixture to clean up after it, so the shared record is emptied by hand for
    // the tests that follow.
    FakeServices::Get().Reset();
}

}  // namespace

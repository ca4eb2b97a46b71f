// The deinterlacer component in process over the real filter and its rows:
// three UYVY 1920 x 1080 frames, top field first, in mode 0, give for the
// first and the second field the frames of the band entry point run with
// the reference rows, whichever rows the processor selects (each row
// against the reference under every mask is the kernel check's).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "CVideoDeinterlacer.h"
#include "ImageRecords.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qv_video_processing/tests/qv_yadif_test_pictures.h"

namespace {

// Fills n bytes with a repeatable pattern that varies along the row, down the rows and by a
// scattered term from the index. The width is in bytes, not pixels. Each step of t adds 17 to
// every byte modulo 256, so no two of the frames used here are alike at any position.
std::vector<uint8_t> Moving(size_t n, uint32_t width, int t)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i % width) * 3 + (i / width) * 5 + t * 17 + ((i * 2654435761u) >> 29));
    return v;
}

// Describes a packed UYVY picture in memory that stays the caller's. Nothing is copied, so the
// buffer must outlive the record; the unused planes stay null.
IMAGE Describe(uint8_t* data, uint32_t width, uint32_t height, int32_t pitch)
{
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {width, height};
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    return image;
}

TEST(VideoDeinterlacerOverTheFilter, FramesOfEverySelectedRowAreTheReferenceRowsFrames)
{
    // Puts the selected rows in the test log, so a mismatch can be tied to the processor it ran
    // on.
    std::printf("%s", yadif_tests::selected_yadif_rows().c_str());
    constexpr uint32_t w = 1920, h = 1080;
    // UYVY takes 2 bytes a pixel, so a row is 3840 bytes.
    constexpr int32_t pitch = w * 2;
    qv::QVSmartPtr<qvcvi::IVideoDeinterlacer2> d;
    qvcvitest::CreateInProcess<qvcvi::IVideoDeinterlacer2>(&qvcvi::CreateVideoDeinterlacerFactory, d);
    ASSERT_TRUE(d.get() != nullptr);
    ASSERT_EQ(d->Initialize(0), S_OK);
    // Keeps all three frames for the direct filter call after the loop. When the outer vector
    // grows it moves the inner ones, which keeps their data where it is.
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < 3; ++t) {
        frames.push_back(Moving(size_t{pitch} * h, pitch, t));
        ASSERT_EQ(d->SetSourceFrame(frames.back().data(), pitch, w, h, qvFourcc("UYVY"), QV_PIC_INTERLACED_TFF),
                  S_OK);
    }
    // With three frames given, the one deinterlaced is the middle one, between its two neighbours.
    const IMAGE prev = Describe(frames[0].data(), w, h, pitch);
    const IMAGE cur = Describe(frames[1].data(), w, h, pitch);
    const IMAGE next = Describe(frames[2].data(), w, h, pitch);
    // With the top field first, the first output picture keeps the top field's lines and the
    // second the bottom field's.
    for (const auto& [field, kept] :
         {std::pair{QV_FIRST_FIELD, QV_TOP_FIELD}, std::pair{QV_SECOND_FIELD, QV_BOTTOM_FIELD}}) {
        // The two buffers start out different, so a call that succeeds without writing cannot pass
        // as equal.
        std::vector<uint8_t> got(frames[0].size(), 0), want(frames[0].size(), 1);
        ASSERT_EQ(d->GetFrame(got.data(), pitch, w, h, qvFourcc("UYVY"), field), S_OK);
        {
            // Created after GetFrame and limited to this block, so the component has run with the
            // rows the processor selected and just the direct call uses the reference rows.
            const yadif_tests::ReferenceRows referenceRows;
            IMAGE out = Describe(want.data(), w, h, pitch);
            ASSERT_EQ(qvDeinterlaceImageYADIF(&out, &prev, &cur, &next, {0, 0, w, h}, kept, QV_PIC_INTERLACED_TFF, 1),
                      QV_STATUS_OK);
        }
        // Compared as a plain truth value, because a failing EXPECT_EQ would try to describe two
        // vectors of over 4 million bytes.
        EXPECT_TRUE(got == want) << "field " << field;
    }
}

// A BGRA caller: its frames are held as UYVY, so they give what the same
// frames give when the caller has converted them to UYVY beforehand.
TEST(VideoDeinterlacerOverTheFilter, BGRAFramesGiveTheFramesOfTheirUYVYConversions)
{
    constexpr uint32_t w = 64, h = 36;
    constexpr int32_t bgraPitch = w * 4, uyvyPitch = w * 2;
    // Two components are needed because each keeps its own history of source frames.
    qv::QVSmartPtr<qvcvi::IVideoDeinterlacer2> direct, converted;
    qvcvitest::CreateInProcess<qvcvi::IVideoDeinterlacer2>(&qvcvi::CreateVideoDeinterlacerFactory, direct);
    qvcvitest::CreateInProcess<qvcvi::IVideoDeinterlacer2>(&qvcvi::CreateVideoDeinterlacerFactory, converted);
    ASSERT_TRUE(direct.get() != nullptr && converted.get() != nullptr);
    ASSERT_EQ(direct->Initialize(0), S_OK);
    ASSERT_EQ(converted->Initialize(0), S_OK);
    for (int t = 0; t < 4; ++t) {
        // Both buffers end with this pass, while later pictures still depend on these frames, so
        // the test relies on each component keeping its own copy.
        std::vector<uint8_t> bgra = Moving(size_t{bgraPitch} * h, bgraPitch, t);
        std::vector<uint8_t> uyvy(size_t{uyvyPitch} * h);
        IMAGE from = qvcvi::ImageRecordOfId(FourccToFormatId(qvFourcc("BGRA")), w, h);
        from.pvPlane[0] = bgra.data();
        from.planeStride[0] = bgraPitch;
        // Copying the record carries the size and colour description over to the converted frame;
        // just the format, pointer and stride are replaced.
        IMAGE to = from;
        to.format.colorFormat = QV_FORMAT_UYVY;
        to.pvPlane[0] = uyvy.data();
        to.planeStride[0] = uyvyPitch;
        ASSERT_EQ(qvConvertToUYVYImage(&to, &from), QV_STATUS_OK);
        ASSERT_EQ(direct->SetSourceFrame(bgra.data(), bgraPitch, w, h, qvFourcc("BGRA"), QV_PIC_INTERLACED_TFF),
                  S_OK);
        ASSERT_EQ(converted->SetSourceFrame(uyvy.data(), uyvyPitch, w, h, qvFourcc("UYVY"), QV_PIC_INTERLACED_TFF),
                  S_OK);
        for (const auto field : {QV_FIRST_FIELD, QV_SECOND_FIELD}) {
            // Both output formats are asked of both components, so the direct one also has to
            // convert its held UYVY back to BGRA.
            for (const auto& [out, pitch] : {std::pair{qvFourcc("UYVY"), uyvyPitch}, std::pair{qvFourcc("BGRA"), bgraPitch}}) {
                const size_t bytes = static_cast<size_t>(pitch) * h;
                std::vector<uint8_t> got(bytes, 0), want(bytes, 1);
                const HRESULT r = direct->GetFrame(got.data(), pitch, w, h, out, field);
                ASSERT_EQ(r, converted->GetFrame(want.data(), pitch, w, h, out, field)) << t;
                // A picture needs a frame on either side, so the first two passes are pending and
                // the third is the first to deliver.
                ASSERT_EQ(r, t < 2 ? E_PENDING : S_OK) << "picture " << t;
                // While pending there is no picture to compare, and the buffers still hold their
                // different fills.
                if (r == S_OK) {
                    EXPECT_TRUE(got == want) << "picture " << t << " field " << field << " into " << out;
                }
            }
        }
    }
}

} // namespace

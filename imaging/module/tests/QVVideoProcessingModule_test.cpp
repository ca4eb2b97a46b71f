// Deinterlacing and combining in the built module: the deinterlacer and
// interpolation components created by class identifier, their frames held
// against the band entry point and libyuv run here directly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <libyuv/planar_functions.h>

#include <cstdint>
#include <random>
#include <vector>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qvcvi/IVideoDeinterlacer.h"
#include "qvcvi/IVideoInterpolation.h"
#include "qvcvi/QVConvertImage.h"

namespace {

// Each test loads the built module, obtains its objects through the exported class-object
// function, and requires their output to be byte-identical to a direct call of the library
// underneath. SetUp runs before every test and must succeed before Create can be used, because
// Create calls through the function pointer resolved there.
class VideoProcessingModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_handle = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(m_handle, "DllGetClassObject"));
        ASSERT_NE(m_getClassObject, nullptr);
    }

    // Asks the module for the class factory, then the factory for the object. Failures are
    // recorded with EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value. The result may therefore be null and callers must check it; a non-null
    // result is theirs to Release.
    template <class Interface>
    Interface* Create(const qv::CLSID& clsid)
    {
        qv::IQVClassFactory* factory = nullptr;
        EXPECT_EQ(m_getClassObject(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        if (factory == nullptr)
            return nullptr;
        Interface* object = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, Interface::__uuid, reinterpret_cast<void**>(&object)), S_OK);
        factory->Release();
        return object;
    }

    void* m_handle = nullptr;
    qv::DllGetClassObjectFn* m_getClassObject = nullptr;
};

// Byte i depends on its column, row and frame number, modulo 256. With width 64 and t = 1, byte 65
// is column 1 of row 1: 3 + 5 + 17 = 25. Every byte moves by 17 from one frame to the next, so
// mixing up the previous, current and next frames changes the result.
std::vector<uint8_t> Moving(size_t n, uint32_t width, int t)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>((i % width) * 3 + (i / width) * 5 + t * 17);
    return v;
}

// The image borrows the buffer, which must outlive it. Only plane 0 is filled in here;
// qvFixUpImage is left to complete the zeroed rest.
IMAGE Describe(eColorFormat format, uint8_t* data, uint32_t width, uint32_t height, ptrdiff_t pitch)
{
    IMAGE image{};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.pvPlane[0] = data;
    image.planeStride[0] = pitch;
    EXPECT_EQ(qvFixUpImage(&image), QV_STATUS_OK);
    return image;
}

// Three UYVY frames of 1920 x 1080, top field first, in mode 0: the first
// and the second field of the middle one.
TEST_F(VideoProcessingModule, DeinterlacerGivesTheBandEntryPointsFrames)
{
    constexpr uint32_t w = 1920, h = 1080;
    constexpr int32_t pitch = w * 2;
    qvcvi::IVideoDeinterlacer* d = Create<qvcvi::IVideoDeinterlacer>(qvcvi::CLSID_VideoDeinterlacer);
    ASSERT_NE(d, nullptr);
    // Mode 0 is matched by a last argument of 1 in the direct call below; the planar test pairs
    // mode 2 with 0.
    ASSERT_EQ(d->Initialize(0), S_OK);
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < 3; ++t) {
        // Growing the outer vector moves the inner ones without reallocating their bytes, so
        // pointers already handed to the component stay valid.
        frames.push_back(Moving(size_t{pitch} * h, pitch, t));
        ASSERT_EQ(d->SetSourceFrame(frames.back().data(), pitch, w, h, qvFourcc("UYVY"), QV_PIC_INTERLACED_TFF),
                  S_OK);
    }
    IMAGE prev = Describe(QV_FORMAT_UYVY, frames[0].data(), w, h, pitch);
    IMAGE cur = Describe(QV_FORMAT_UYVY, frames[1].data(), w, h, pitch);
    IMAGE next = Describe(QV_FORMAT_UYVY, frames[2].data(), w, h, pitch);
    // With the top field first, the first field keeps the top lines and the second the bottom
    // lines.
    for (const auto& [field, kept] : {std::pair{QV_FIRST_FIELD, QV_TOP_FIELD}, std::pair{QV_SECOND_FIELD, QV_BOTTOM_FIELD}}) {
        // Different fill values keep two calls that write nothing from comparing equal.
        std::vector<uint8_t> got(frames[0].size(), 0), want(frames[0].size(), 1);
        ASSERT_EQ(d->GetFrame(got.data(), pitch, w, h, qvFourcc("UYVY"), field), S_OK);
        IMAGE out = Describe(QV_FORMAT_UYVY, want.data(), w, h, pitch);
        ASSERT_EQ(qvDeinterlaceImageYADIF(&out, &prev, &cur, &next, {0, 0, w, h}, kept, QV_PIC_INTERLACED_TFF, 1),
                  QV_STATUS_OK);
        EXPECT_TRUE(got == want) << "field " << field;
    }
    d->Release();
}

// The component describes pictures by plane 0 alone: an I420 ring still
// fills all three planes of an I420 destination (FourCC IYUV).
TEST_F(VideoProcessingModule, PlanarPicturesDescribedByPlaneZeroOnly)
{
    constexpr uint32_t w = 64, h = 48;
    qvcvi::IVideoDeinterlacer* d = Create<qvcvi::IVideoDeinterlacer>(qvcvi::CLSID_VideoDeinterlacer);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Initialize(2), S_OK);
    // 64 x 48 gives 3072 luma bytes and two chroma planes of 768, 4608 in all.
    const size_t bytes = size_t{w} * h * 3 / 2;
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < 3; ++t) {
        frames.push_back(Moving(bytes, w, t));
        ASSERT_EQ(d->SetSourceFrame(frames.back().data(), w, w, h, qvFourcc("IYUV"), QV_PIC_INTERLACED_BFF), S_OK);
    }
    std::vector<uint8_t> got(bytes, 0), want(bytes, 1);
    ASSERT_EQ(d->GetFrame(got.data(), w, w, h, qvFourcc("IYUV"), QV_FIRST_FIELD), S_OK);
    IMAGE prev = Describe(QV_FORMAT_I420, frames[0].data(), w, h, w);
    IMAGE cur = Describe(QV_FORMAT_I420, frames[1].data(), w, h, w);
    IMAGE next = Describe(QV_FORMAT_I420, frames[2].data(), w, h, w);
    IMAGE out = Describe(QV_FORMAT_I420, want.data(), w, h, w);
    // Bottom field first, so the first field requested above keeps the bottom lines.
    ASSERT_EQ(qvDeinterlaceImageYADIF(&out, &prev, &cur, &next, {0, 0, w, h}, QV_BOTTOM_FIELD, QV_PIC_INTERLACED_BFF, 0),
              QV_STATUS_OK);
    EXPECT_TRUE(got == want);
    d->Release();
}

TEST_F(VideoProcessingModule, CombineBuffersAlphaEqualsLibyuv)
{
    constexpr uint32_t w = 100, h = 7;
    // The pitch exceeds the width by 12 bytes, so whole-buffer comparison also covers the row
    // padding, zero in both destinations beforehand.
    constexpr int32_t pitch = 112;
    qvcvi::IVideoInterpolation2* v = Create<qvcvi::IVideoInterpolation2>(qvcvi::CLSID_VideoInterpolation);
    ASSERT_NE(v, nullptr);
    std::mt19937 rng(7);
    std::vector<uint8_t> fg(pitch * h), bg(pitch * h), dst(pitch * h, 0), want(pitch * h, 0);
    for (size_t i = 0; i < fg.size(); ++i) {
        fg[i] = static_cast<uint8_t>(rng());
        bg[i] = static_cast<uint8_t>(rng());
    }
    ASSERT_EQ(v->CombineBuffersAlpha(dst.data(), fg.data(), bg.data(), pitch, w, h, 100), S_OK);
    // libyuv weights its second source by fraction / 256, hence the background comes first. At
    // 100, foreground 200 over background 72 gives (200 * 100 + 72 * 156) / 256 = 122.
    ASSERT_EQ(libyuv::InterpolatePlane(bg.data(), pitch, fg.data(), pitch, want.data(), pitch, w, h, 100), 0);
    EXPECT_TRUE(dst == want);
    std::vector<uint8_t> untouched(dst.size(), 0x33);
    // An alpha of 300 must be refused before any byte of the destination is written, padding
    // included.
    EXPECT_EQ(v->CombineBuffersAlpha(untouched.data(), fg.data(), bg.data(), pitch, w, h, 300), E_FAIL);
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x33), static_cast<ptrdiff_t>(untouched.size()));
    v->Release();
}

}  // namespace

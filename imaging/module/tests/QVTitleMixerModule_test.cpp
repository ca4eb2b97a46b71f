// The title mixers of the built module on real pictures: MovTitle and
// AddTitle through classes created by class identifier, against the
// reference kernels of the compositing run here directly.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <random>
#include <vector>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qv_color_conversion/qv_title_compositing_rows.h"
#include "qvcvi/ITitleMixer.h"
#include "qvcvi/QVConvertImage.h"

namespace {

IMAGE Image(void* pixels, uint32_t width, uint32_t height, int32_t stride)
{
    IMAGE image = {};
    image.format.colorFormat = QV_FORMAT_BGRA;
    image.format.dimension = {width, height};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

class TitleMixerModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_handle = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(m_handle, "DllGetClassObject"));
        ASSERT_NE(m_getClassObject, nullptr);
    }

    template <class Interface>
    Interface* Create(const qv::CLSID& clsid)
    {
        qv::IQVClassFactory* factory = nullptr;
        EXPECT_EQ(m_getClassObject(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        if (factory == nullptr)
            return nullptr;
        Interface* mixer = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, Interface::__uuid, reinterpret_cast<void**>(&mixer)), S_OK);
        factory->Release();
        return mixer;
    }

    void* m_handle = nullptr;
    qv::DllGetClassObjectFn* m_getClassObject = nullptr;
};

std::vector<uint8_t> Random(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

// A 1920 x 1080 picture into a title stored bottom-up, then a second
// picture behind it; both equal to the references.
TEST_F(TitleMixerModule, Mixer3MovesAndAddsARealPictureAsTheReferencesDo)
{
    constexpr uint32_t w = 1920, h = 1080;
    constexpr int stride = int(w) * 4;
    qvcvi::ITitleMixer3* mixer = Create<qvcvi::ITitleMixer3>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);
    std::vector<uint8_t> picture = Random(size_t{w} * h * 4, 1), second = Random(size_t{w} * h * 4, 2);
    std::vector<uint8_t> title(picture.size(), 0x11), want(picture.size(), 0x11);
    uint8_t* lastRow = title.data() + size_t{h - 1} * stride;
    uint8_t* wantLast = want.data() + size_t{h - 1} * stride;

    ASSERT_EQ(mixer->MovTitle(lastRow, picture.data(), w, h, -stride, stride, 200), S_OK);
    const IMAGE wi = Image(wantLast, w, h, -stride), pi = Image(picture.data(), w, h, stride);
    qv_convert_bgra_to_title_8u_reference(&wi, &pi, 200);
    ASSERT_EQ(title, want);

    ASSERT_EQ(mixer->AddTitle(lastRow, second.data(), w, h, -stride, stride, 255), S_OK);
    const IMAGE si = Image(second.data(), w, h, stride);
    qv_add_bgra_to_title_8u_namespace::qv_add_bgra_to_title_8u_reference(&wi, &si, 255);
    EXPECT_EQ(title, want);
    mixer->Release();
}

TEST_F(TitleMixerModule, Mixer3OpaqueWhiteInPlaceAndRegionAlphaEnds)
{
    qvcvi::ITitleMixer3* mixer = Create<qvcvi::ITitleMixer3>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);
    constexpr uint32_t w = 33, h = 3;
    std::vector<uint8_t> white(w * h * 4, 255), out(w * h * 4, 7);
    ASSERT_EQ(mixer->MovTitle(out.data(), white.data(), w, h, w * 4, w * 4, 255), S_OK);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 4 == 3 ? 255 : 254) << i;
    ASSERT_EQ(mixer->MovTitle(out.data(), white.data(), w, h, w * 4, w * 4, 0), S_OK);
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0));
    // In place: the picture becomes its own title. Region alphas past the
    // ends are taken as the ends.
    std::vector<uint8_t> picture = Random(w * h * 4, 3), want = picture;
    const IMAGE wi = Image(want.data(), w, h, w * 4);
    qv_convert_bgra_to_title_8u_reference(&wi, &wi, 255);
    ASSERT_EQ(mixer->MovTitle(picture.data(), picture.data(), w, h, w * 4, w * 4, 1000), S_OK);
    EXPECT_EQ(picture, want);
    mixer->Release();
}

// The first two mixers call the same compositing.
TEST_F(TitleMixerModule, Mixer1And2ComposeAsTheReferencesDo)
{
    constexpr uint32_t w = 130, h = 4;
    std::vector<uint8_t> picture = Random(w * h * 4, 4), image = Random(w * h * 4, 5);
    std::vector<uint8_t> want(picture.size());
    const IMAGE wi = Image(want.data(), w, h, w * 4), pi = Image(picture.data(), w, h, w * 4),
                ii = Image(image.data(), w, h, w * 4);
    qv_convert_bgra_to_title_8u_reference(&wi, &pi, 128);
    qv_add_bgra_to_title_8u_namespace::qv_add_bgra_to_title_8u_reference(&wi, &ii, 64);

    qvcvi::ITitleMixer* one = Create<qvcvi::ITitleMixer>(qvcvi::CLSID_TitleMixer);
    ASSERT_NE(one, nullptr);
    std::vector<uint8_t> title(picture.size());
    ASSERT_EQ(one->MovTitle(title.data(), picture.data(), w, h, w * 4, w * 4, 128), S_OK);
    ASSERT_EQ(one->AddTitle(title.data(), image.data(), w, h, w * 4, w * 4, 64), S_OK);
    EXPECT_EQ(title, want);
    one->Release();

    qvcvi::ITitleMixer2* two = Create<qvcvi::ITitleMixer2>(qvcvi::CLSID_TitleMixer2);
    ASSERT_NE(two, nullptr);
    std::vector<uint8_t> title2(picture.size());
    ASSERT_EQ(two->MovTitle(title2.data(), picture.data(), w, h, w * 4, w * 4, 128), S_OK);
    ASSERT_EQ(two->AddTitle(title2.data(), image.data(), w, h, w * 4, w * 4, 64), S_OK);
    EXPECT_EQ(title2, want);
    two->Release();
}

} // namespace

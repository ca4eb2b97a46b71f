// The title mixers of the built module on real pictures: every compositing
// operation through classes created by class identifier, against the
// reference rows of the compositing's families run here directly.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_rows.h"
#include "qvcvi/ITitleMixer.h"
#include "qvcvi/QVConvertImage.h"

namespace {

// Loads the built module, composes pictures through its mixer objects and compares the bytes with
// those that reference functions linked into the test write to a second buffer. The mixer takes
// bare pointers, sizes, strides and format ids, while the references take IMAGE records, so each
// test describes the same pixels in both ways. A record only points at its pixels, and its vector
// has to outlive it. Where steps follow one another, both buffers carry the result forward, so
// each step starts from equal bytes. Inputs come from seeded generators, which makes a failure
// repeatable.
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
        // RTLD_NOW resolves the module's undefined functions during loading, so a missing one
        // fails here with the text of dlerror and not in the middle of a test.
        m_handle = dlopen(QV_CONVERT_IMAGE_MODULE, RTLD_NOW);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        m_getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(m_handle, "DllGetClassObject"));
        ASSERT_NE(m_getClassObject, nullptr);
    }

    // Goes through the class factory as a client of the module would. The checks are EXPECT
    // because a fatal assertion cannot be used in a function that returns a value; callers
    // therefore test the result for null themselves, and they own the one reference they get.
    template <class Interface>
    Interface* Create(const qv::CLSID& clsid)
    {
        qv::IQVClassFactory* factory = nullptr;
        EXPECT_EQ(m_getClassObject(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        if (factory == nullptr)
            return nullptr;
        Interface* mixer = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, Interface::__uuid, reinterpret_cast<void**>(&mixer)), S_OK);
        // The factory is needed only to make the object; the mixer has its own reference count and
        // outlives it.
        factory->Release();
        return mixer;
    }

    void* m_handle = nullptr;
    qv::DllGetClassObjectFn* m_getClassObject = nullptr;
};

// The output of mt19937 is fixed by the C++ standard, so a seed gives the same bytes everywhere.
// Different seeds keep the pictures of one test distinct.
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
    // A bottom-up title is passed as the address of its last row in memory with a negative stride.
    // Here that is byte 1079 * 7680 = 8286720, and each further picture row lies 7680 bytes lower,
    // ending at the start of the vector.
    uint8_t* lastRow = title.data() + size_t{h - 1} * stride;
    uint8_t* wantLast = want.data() + size_t{h - 1} * stride;

    ASSERT_EQ(mixer->MovTitle(lastRow, picture.data(), w, h, -stride, stride, 200), S_OK);
    // wi is used again for the add below: it points into want, which by then holds the moved
    // picture.
    const IMAGE wi = Image(wantLast, w, h, -stride), pi = Image(picture.data(), w, h, stride);
    qv_convert_bgra_to_title_8u_reference(&wi, &pi, 200);
    // This check is fatal because the add composes onto the moved title, and a difference here
    // would only repeat itself there.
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
    // A width of 33 is one more than a multiple of 32, so a row does not divide evenly into groups
    // of 4, 8, 16 or 32 pixels and the leftover pixel is checked too.
    constexpr uint32_t w = 33, h = 3;
    std::vector<uint8_t> white(w * h * 4, 255), out(w * h * 4, 7);
    ASSERT_EQ(mixer->MovTitle(out.data(), white.data(), w, h, w * 4, w * 4, 255), S_OK);
    // Byte 3 of each pixel is alpha. Opaque white keeps alpha 255, but its colour comes out as
    // 254, so the scaling by alpha is not exact at the top end and the test pins that value.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i % 4 == 3 ? 255 : 254) << i;
    // Region alpha 0 still writes: the white left by the previous call has to become zero in every
    // byte, not stay as it was.
    ASSERT_EQ(mixer->MovTitle(out.data(), white.data(), w, h, w * 4, w * 4, 0), S_OK);
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0));
    // In place: the picture becomes its own title. Region alphas past the
    // ends are taken as the ends.
    std::vector<uint8_t> picture = Random(w * h * 4, 3), want = picture;
    // want starts as a copy of picture and one record serves as both destination and source, so
    // the reference also works in place.
    const IMAGE wi = Image(want.data(), w, h, w * 4);
    qv_convert_bgra_to_title_8u_reference(&wi, &wi, 255);
    // The region alpha of 1000 has to give what the reference gives for 255.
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
    // The expected title is composed once, a move at 128 and then an add at 64, and serves both
    // mixers.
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

// ---- the operations of CTitleMixer3 beyond MovTitle and AddTitle ----------------

constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005);
// Kept apart from kFail because the two are not interchangeable: the plane blend below answers a
// refused last argument with this code, while the refused moves and title conversions answer
// kFail.
constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);

// A record as the mixer builds it from a format id (bit depths as GetFormat
// gives them where the mixer takes them from there).
IMAGE ById(uint32_t id, void* pixels, uint32_t width, uint32_t height, int32_t stride, bool fullFormat = false)
{
    IMAGE image = {};
    if (fullFormat) {
        // The format is assigned whole, which is why the dimension is set only after this branch;
        // set earlier, it would be overwritten.
        image.format = QuovantSoftware::GetFormat(id);
    } else {
        eColorSpace space = DEFAULT;
        // The colour space is stored after the call, because the lookup receives the variable and
        // can replace DEFAULT with the space that belongs to the id.
        image.format.colorFormat = QuovantSoftware::qvGetFormat(space, id);
        image.format.colorSpace = space;
    }
    image.format.dimension = {width, height};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = stride;
    return image;
}

// Takes the first entry of a family's table as the reference row, so the tests depend on the
// reference standing at index 0. The return type is deduced because the families differ in
// signature: the blend takes two images, the others shown here take a region alpha as well.
template <class Impl>
auto reference()
{
    return Impl::table[0].pFunction;
}

// Legal packed 4:2:2 samples: luma 16..235, chroma 16..240.
std::vector<uint8_t> LegalPacked(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    // The remainder runs from 0 to 219, so bytes run from 16 to 235. Luma and chroma bytes share
    // this range, which keeps both legal without tracking which is which.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(16 + rng() % 220);
    return v;
}

// A 1080p UYVY frame laid down by a BGRA move, a YUY2 picture added over it
// at region alpha 127, then a UYVY picture blended in by a grey plane: each
// step equal to the reference rows on a copy.
TEST_F(TitleMixerModule, Mixer3ComposesA1080pUyvyFrameAsTheReferenceRowsDo)
{
    constexpr uint32_t w = 1920, h = 1080;
    constexpr int bufferStride = int(w) * 2, bgraStride = int(w) * 4;
    // The class is CLSID_TitleMixer3 but the interface asked for is ITitleMixer5, which is used
    // here for its BlendImagesByPlane.
    qvcvi::ITitleMixer5* mixer = Create<qvcvi::ITitleMixer5>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);
    std::vector<uint8_t> bgra = Random(size_t{w} * h * 4, 11), yuy2 = LegalPacked(size_t{w} * h * 2, 12),
                         uyvy = LegalPacked(size_t{w} * h * 2, 13), plane = Random(size_t{w} * h, 14);
    std::vector<uint8_t> buffer(size_t{w} * h * 2, 0x33), want = buffer;

    // The last two arguments are format ids, first the buffer's and then the source's: 0 for UYVY
    // and 8 for BGRA, the same ids the records below are built from.
    ASSERT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), bgra.data(), w, h, bufferStride, bgraStride, 200, 0, 8), S_OK);
    const IMAGE wb = ById(0, want.data(), w, h, bufferStride), sb = ById(8, bgra.data(), w, h, bgraStride);
    reference<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl>()(&wb, &sb, 200);
    ASSERT_EQ(buffer, want) << "move";

    // The source is YUY2, id 5, while the buffer stays UYVY, so the samples have to be reordered
    // as they are added. Both have 2 bytes per pixel and hence the same stride of 3840.
    ASSERT_EQ(mixer->AddImageToUYVYBuffer(buffer.data(), yuy2.data(), w, h, bufferStride, bufferStride, 127, 0, 5), S_OK);
    const IMAGE sy = ById(5, yuy2.data(), w, h, bufferStride);
    reference<qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl>()(&wb, &sy, 127);
    ASSERT_EQ(buffer, want) << "add";

    ASSERT_EQ(mixer->BlendImagesByPlane(buffer.data(), uyvy.data(), w, h, bufferStride, bufferStride, plane.data(),
                                        int(w), 0, 0, 1536),
              S_OK);
    // The blend's records need the bit depths, so they use the full format. This one is not const
    // because the grey plane is attached to it next.
    IMAGE su = ById(0, uyvy.data(), w, h, bufferStride, true);
    // The reference finds the blending weights in the alpha plane slot of the source record, one
    // byte per pixel, whereas the mixer gets them as a separate pointer and stride.
    su.pvPlane[ALPHA_PLANE] = plane.data();
    su.planeStride[ALPHA_PLANE] = int32_t(w);
    // Describes the same bytes as wb, now with the full format, so the blend continues on the
    // result of the add.
    const IMAGE wf = ById(0, want.data(), w, h, bufferStride, true);
    reference<qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl>()(&wf, &su);
    EXPECT_EQ(buffer, want) << "blend";
    // The same call with only the last argument changed from 1536 to 27 is refused, and the buffer
    // must still hold the finished blend.
    EXPECT_EQ(mixer->BlendImagesByPlane(buffer.data(), uyvy.data(), w, h, bufferStride, bufferStride, plane.data(),
                                        int(w), 0, 0, 27),
              kInvalidArg);
    EXPECT_EQ(buffer, want) << "blend refused";
    mixer->Release();
}

// A Y216 buffer: QV10 moved in, Y210 added over it.
TEST_F(TitleMixerModule, Mixer3ComposesAY216BufferFromQv10AndY210)
{
    constexpr uint32_t w = 1280, h = 8;
    qvcvi::ITitleMixer4* mixer = Create<qvcvi::ITitleMixer4>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);
    // QV10 takes 5 bytes for 2 pixels, so a row of 1280 pixels is 3200 bytes; Y210 takes 4 bytes
    // per pixel, or 5120.
    std::vector<uint8_t> qv10 = Random(size_t{w} * h * 5 / 2, 21), y210 = Random(size_t{w} * h * 4, 22);
    // Even offsets hold the low byte of each little-endian 16-bit sample. Keeping its top two bits
    // next to the full high byte leaves 8 + 2 = 10 significant bits.
    for (size_t i = 0; i < y210.size(); i += 2)
        y210[i] &= 0xC0; // 10-bit samples in the high bits
    std::vector<uint8_t> buffer(size_t{w} * h * 4, 0x55), want = buffer;
    const int stride = int(w) * 4, qv10Stride = int(w) * 5 / 2;
    // The 1280 near the end is the format id of the buffer and only happens to equal the width;
    // 256 is the id of the source.
    ASSERT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), qv10.data(), w, h, stride, qv10Stride, 200, 1280, 256), S_OK);
    const IMAGE wb = ById(1280, want.data(), w, h, stride), sq = ById(256, qv10.data(), w, h, qv10Stride);
    reference<qv_move_qv10_to_y216_buffer_16u_namespace::impl>()(&wb, &sq, 200);
    ASSERT_EQ(buffer, want) << "move";
    ASSERT_EQ(mixer->AddImageToUYVYBuffer(buffer.data(), y210.data(), w, h, stride, stride, 100, 1280, 768), S_OK);
    const IMAGE sy = ById(768, y210.data(), w, h, stride);
    reference<qv_add_y21x_to_y216_buffer_16u_namespace::impl>()(&wb, &sy, 100);
    EXPECT_EQ(buffer, want) << "add";
    mixer->Release();
}

// Titles from and to images through the dispatchers.
TEST_F(TitleMixerModule, Mixer3TitlesFromAndToImagesAsTheReferenceRowsDo)
{
    constexpr uint32_t w = 258, h = 6;
    constexpr int titleStride = int(w) * 4;
    qvcvi::ITitleMixer3* mixer = Create<qvcvi::ITitleMixer3>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);

    // Packed 4:2:2 at region alpha 255 in each colour space of the ids,
    // rows flipped; mid grey is 130 at BT.601.
    std::vector<uint8_t> uyvy = LegalPacked(size_t{w} * h * 2, 31);
    // The same pixels go through one reference for all four ids. Only the format that ById derives
    // from the id changes, so a colour space that the mixer mixed up would show as different
    // colours.
    for (uint32_t id : {0u, 32u, 96u, 128u}) {
        std::vector<uint8_t> title(size_t{w} * h * 4, 1), want = title;
        ASSERT_EQ(mixer->ConvertImageToTitle(title.data(), uyvy.data(), w, h, titleStride, int(w) * 2, 255, int(id)),
                  S_OK)
            << id;
        const IMAGE wt = Image(want.data(), w, h, titleStride), su = ById(id, uyvy.data(), w, h, int(w) * 2);
        reference<qv_convert_uyvy_to_title_temporal_8u_namespace::impl>()(&wt, &su, 255);
        EXPECT_EQ(title, want) << "uyvy id " << id;
    }
    {
        // With luma 128 and neutral chroma, blue, green and red are equal: (128 - 16) * 255 / 219
        // is about 130.4, hence 130. This checks against a known number and not only against the
        // reference.
        std::vector<uint8_t> grey(size_t{w} * h * 2, 128), title(size_t{w} * h * 4);
        ASSERT_EQ(mixer->ConvertImageToTitle(title.data(), grey.data(), w, h, titleStride, int(w) * 2, 255, 0), S_OK);
        for (size_t i = 0; i < title.size(); ++i)
            ASSERT_EQ(title[i], i % 4 == 3 ? 255 : 130) << i;
    }
    // NP titles from BGRA and UYVY.
    {
        std::vector<uint8_t> bgra = Random(size_t{w} * h * 4, 32), title(bgra.size()), want(bgra.size());
        ASSERT_EQ(mixer->ConvertImageToNPTitle(title.data(), bgra.data(), w, h, titleStride, titleStride, 127, 8), S_OK);
        const IMAGE wt = Image(want.data(), w, h, titleStride), sb = Image(bgra.data(), w, h, titleStride);
        qv_convert_bgra_to_np_title_8u_reference(&wt, &sb, 127);
        EXPECT_EQ(title, want) << "np bgra";
        ASSERT_EQ(mixer->ConvertImageToNPTitle(title.data(), bgra.data(), w, h, titleStride, titleStride, 255, 8), S_OK);
        EXPECT_EQ(title, bgra) << "np bgra at 255 is a copy";
        ASSERT_EQ(mixer->ConvertImageToNPTitle(title.data(), uyvy.data(), w, h, titleStride, int(w) * 2, 90, 0), S_OK);
        // A title made at region alpha 255 carries unscaled colour, so it supplies the expected
        // colour bytes for the call above. It overwrites want, whose earlier contents are no
        // longer needed, and only the alpha, 90, is checked separately.
        ASSERT_EQ(mixer->ConvertImageToTitle(want.data(), uyvy.data(), w, h, titleStride, int(w) * 2, 255, 0), S_OK);
        for (size_t i = 0; i < title.size(); ++i)
            ASSERT_EQ(title[i], i % 4 == 3 ? 90 : want[i]) << "np uyvy: unscaled colour, alpha r, byte " << i;
    }
    // BGR behind a title, ids 7 and 17 alike.
    for (uint32_t id : {7u, 17u}) {
        std::vector<uint8_t> bgr = Random(size_t{w} * h * 3, 33), title = Random(size_t{w} * h * 4, 34);
        // The copy must be taken before the mixer runs, because the add reads the title as well as
        // writing it.
        std::vector<uint8_t> want = title;
        ASSERT_EQ(mixer->AddImageToTitle(title.data(), bgr.data(), w, h, titleStride, int(w) * 3, 180, int(id)), S_OK);
        const IMAGE wt = Image(want.data(), w, h, titleStride), sb = ById(id, bgr.data(), w, h, int(w) * 3);
        reference<qv_add_bgr_to_title_8u_namespace::impl>()(&wt, &sb, 180);
        EXPECT_EQ(title, want) << "bgr id " << id;
    }
    // Titles back to BGRA ids; anything else fails and writes nothing.
    {
        // The title is random, so a colour can exceed its alpha and an alpha can be 0; the
        // division that turns a title back into a picture has to agree with the reference there
        // too.
        std::vector<uint8_t> title = Random(size_t{w} * h * 4, 35), want(title.size());
        const IMAGE st = Image(title.data(), w, h, titleStride), wi = Image(want.data(), w, h, titleStride);
        qv_convert_title_to_bgra_8u_reference(&wi, &st);
        for (uint32_t id : {8u, 18u, 512u}) {
            // The output is made afresh for each id, so bytes written for an earlier id cannot
            // pass for the result of a later one.
            std::vector<uint8_t> out(title.size(), 9);
            ASSERT_EQ(mixer->ConvertTitleToImage(out.data(), title.data(), w, h, titleStride, titleStride, int(id)), S_OK);
            // The vector rows divide by a reciprocal estimate: colour within
            // one, alpha exact.
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_LE(std::abs(out[i] - want[i]), i % 4 == 3 ? 0 : 1) << "id " << id << " byte " << i;
        }
        // Id 0 is UYVY, which this direction refuses; the filler value 9 has to survive in every
        // byte.
        std::vector<uint8_t> out(title.size(), 9);
        EXPECT_EQ(mixer->ConvertTitleToImage(out.data(), title.data(), w, h, titleStride, int(w) * 2, 0), kFail);
        EXPECT_EQ(out, std::vector<uint8_t>(title.size(), 9));
    }
    mixer->Release();
}

TEST_F(TitleMixerModule, Mixer3FailuresWriteNothing)
{
    qvcvi::ITitleMixer4* mixer = Create<qvcvi::ITitleMixer4>(qvcvi::CLSID_TitleMixer3);
    ASSERT_NE(mixer, nullptr);
    // The width of 7 is used for the first two calls only. Packed 4:2:2 shares chroma between two
    // pixels, so an odd width would leave half a pair.
    constexpr uint32_t w = 7, h = 2;
    std::vector<uint8_t> source = Random(64 * h, 41), buffer(64 * h, 0x66);
    // Both snapshots are compared once, after all the calls, so a stray write to either buffer by
    // any of them is caught.
    const auto untouched = buffer;
    const auto sourceBefore = source;
    // Odd widths refused: UYVY and BGR moves into UYVY.
    EXPECT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), source.data(), w, h, 64, 64, 255, 0, 0), kFail);
    EXPECT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), source.data(), w, h, 64, 64, 255, 0, 7), kFail);
    // Id 9 names no format.
    EXPECT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), source.data(), 8, h, 64, 64, 255, 9, 0), kFail);
    // Id 9 is tried as the buffer's format in the call before and as the source's here. The width
    // is 8 in both, so the refusal cannot come from an odd width.
    EXPECT_EQ(mixer->MoveImageToUYVYBuffer(buffer.data(), source.data(), 8, h, 64, 64, 255, 0, 9), kFail);
    // A title onto an image is not built, whatever the ids.
    for (int id : {0, 8, 7, 1280})
        EXPECT_EQ(mixer->AddTitleToImage(buffer.data(), source.data(), 8, h, 64, 64, 255, id), kFail) << id;
    // This one comparison covers the eight refused calls above; if it fails, the calls have to be
    // tried one at a time to find which of them wrote.
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(source, sourceBefore);
    mixer->Release();
}

} // namespace

// The dispatcher, relabelling and wrapper forms over tables of recording
// actions: the check order, what the copies hold when an action runs, and
// that the caller's descriptors never change.
#include "qv_color_conversion/qv_conversion_forms.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace QuovantSoftware::conversion;

struct Seen {
    IMAGE destination;
    IMAGE source;
    unsigned extra;
};
std::vector<Seen> g_seen;

// A relabelling dispatcher hands a null destination on unchecked.
eQvStatus Record(const IMAGE* pDestination, const IMAGE* pSource)
{
    g_seen.push_back({pDestination ? *pDestination : IMAGE{}, *pSource, 0});
    return QV_STATUS_OK;
}

eQvStatus Answer7(const IMAGE*, const IMAGE*)
{
    return static_cast<eQvStatus>(7);
}

eQvStatus Throw(const IMAGE*, const IMAGE*)
{
    throw std::runtime_error("kernel fault");
}

constexpr destination_table kTable = make_destination_table({
    {QV_FORMAT_UYVY, &Record},
    {QV_FORMAT_NV12, &Record},
    {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &Record>},
    {QV_FORMAT_IMC3, &destination_as<QV_FORMAT_I420, planes::kept, &Record>},
    {QV_FORMAT_YUY2, &source_as<QV_FORMAT_YUY2, planes::kept, &Record>},
    {QV_FORMAT_Y400, &Answer7},
    {QV_FORMAT_BGR, &Throw},
});

bool SameBytes(const IMAGE& a, const IMAGE& b)
{
    return std::memcmp(&a, &b, sizeof(IMAGE)) == 0;
}

IMAGE Image(eColorFormat format, uint32_t width, uint32_t height, void* plane0, ptrdiff_t stride)
{
    IMAGE image{};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    image.format.colorSpace = ITUR_BT709_5;
    image.pvPlane[0] = plane0;
    image.planeStride[0] = stride;
    return image;
}

void* At(uint8_t* base, ptrdiff_t offset)
{
    return base + offset;
}

class Forms : public ::testing::Test {
protected:
    void SetUp() override { g_seen.clear(); }
    uint8_t m_dst[512] = {};
    uint8_t m_src[512] = {};
};

TEST_F(Forms, ChecksRunInOrderBeforeAnyAction)
{
    const source_dispatcher form{QV_FORMAT_YVYU, kTable};
    const IMAGE yvyu = Image(QV_FORMAT_YVYU, 8, 4, m_src, 16);
    const IMAGE uyvy = Image(QV_FORMAT_UYVY, 8, 4, m_dst, 16);
    const IMAGE wider = Image(QV_FORMAT_UYVY, 10, 4, m_dst, 20);
    const IMAGE taller = Image(QV_FORMAT_UYVY, 8, 5, m_dst, 16);
    const IMAGE wrongSource = Image(QV_FORMAT_YUY2, 8, 4, m_src, 16);
    const IMAGE wrongSourceAndSize = Image(QV_FORMAT_YUY2, 2, 2, m_src, 4);
    IMAGE unknown = uyvy;
    unknown.format.colorFormat = static_cast<eColorFormat>(1);
    IMAGE unknownAndWider = wider;
    unknownAndWider.format.colorFormat = static_cast<eColorFormat>(46);
    IMAGE notInTable = uyvy;
    notInTable.format.colorFormat = QV_FORMAT_Y16;

    const struct {
        const char* why;
        const IMAGE* destination;
        const IMAGE* source;
        eQvStatus expected;
    } cases[] = {
        {"null destination", nullptr, &yvyu, QV_ERROR_NULL_POINTER},
        {"null source", &uyvy, nullptr, QV_ERROR_NULL_POINTER},
        {"null before the source format", nullptr, &wrongSource, QV_ERROR_NULL_POINTER},
        {"source format before sizes", &uyvy, &wrongSourceAndSize, QV_ERROR_BAD_FORMAT},
        {"widths differ", &wider, &yvyu, QV_ERROR_BAD_SIZE},
        {"heights differ", &taller, &yvyu, QV_ERROR_BAD_SIZE},
        {"sizes before the destination's completion", &unknownAndWider, &yvyu, QV_ERROR_BAD_SIZE},
        {"destination without layout record", &unknown, &yvyu, QV_ERROR_BAD_FORMAT},
        {"destination not in the table", &notInTable, &yvyu, QV_ERROR_BAD_FORMAT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dispatch(form, c.destination, c.source), c.expected) << c.why;
    EXPECT_TRUE(g_seen.empty());

    IMAGE grey = uyvy;
    grey.format.colorFormat = QV_FORMAT_Y400;
    EXPECT_EQ(dispatch(form, &grey, &yvyu), 7) << "the action's status comes back unchanged";
}

TEST_F(Forms, ActionsSeeCompletedCopiesAndTheCallersDescriptorsStay)
{
    const source_dispatcher form{QV_FORMAT_I420, kTable};
    // I420 6x4 with plane 0 only, stride 8: U at 32 (stride 4), V at 40.
    const IMAGE source = Image(QV_FORMAT_I420, 6, 4, m_src, 8);
    const IMAGE destination = Image(QV_FORMAT_NV12, 6, 4, m_dst, 8);
    const IMAGE sourceBefore = source, destinationBefore = destination;

    ASSERT_EQ(dispatch(form, &destination, &source), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(SameBytes(source, sourceBefore));
    EXPECT_TRUE(SameBytes(destination, destinationBefore));

    const Seen& seen = g_seen[0];
    EXPECT_EQ(seen.destination.pvPlane[1], At(m_dst, 32));
    EXPECT_EQ(seen.destination.planeStride[1], 8);
    EXPECT_EQ(seen.source.pvPlane[1], At(m_src, 32));
    EXPECT_EQ(seen.source.planeStride[1], 4);
    EXPECT_EQ(seen.source.pvPlane[2], At(m_src, 40));
    EXPECT_EQ(seen.source.planeStride[2], 4);
}

TEST_F(Forms, RelabellingActionsWorkOnCopies)
{
    const source_dispatcher form{QV_FORMAT_YVYU, kTable};
    const IMAGE source = Image(QV_FORMAT_YVYU, 4, 4, m_src, 8);
    // YV12 4x4, stride 4: V (plane 1) at 16, U (plane 2) at 20.
    const IMAGE yv12 = Image(QV_FORMAT_YV12, 4, 4, m_dst, 4);
    // IMC3 4x4, stride 8: U at 32 and V at 48, both of the luma stride.
    const IMAGE imc3 = Image(QV_FORMAT_IMC3, 4, 4, m_dst, 8);
    const IMAGE yuy2 = Image(QV_FORMAT_YUY2, 4, 4, m_dst, 8);

    ASSERT_EQ(dispatch(form, &yv12, &source), QV_STATUS_OK);
    ASSERT_EQ(dispatch(form, &imc3, &source), QV_STATUS_OK);
    ASSERT_EQ(dispatch(form, &yuy2, &source), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 3u);

    EXPECT_EQ(g_seen[0].destination.format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(g_seen[0].destination.pvPlane[1], At(m_dst, 20)) << "U first after the exchange";
    EXPECT_EQ(g_seen[0].destination.pvPlane[2], At(m_dst, 16));
    EXPECT_EQ(g_seen[0].destination.planeStride[1], 2);
    EXPECT_EQ(g_seen[0].destination.format.colorSpace, ITUR_BT709_5);

    EXPECT_EQ(g_seen[1].destination.format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(g_seen[1].destination.pvPlane[1], At(m_dst, 32));
    EXPECT_EQ(g_seen[1].destination.pvPlane[2], At(m_dst, 48));
    EXPECT_EQ(g_seen[1].destination.planeStride[2], 8);

    EXPECT_EQ(g_seen[2].source.format.colorFormat, QV_FORMAT_YUY2) << "the source copy relabelled";
    EXPECT_EQ(g_seen[2].source.pvPlane[0], m_src);
    EXPECT_EQ(g_seen[2].destination.format.colorFormat, QV_FORMAT_YUY2);
}

TEST_F(Forms, AnExceptionFromAnActionIsAStatus)
{
    const source_dispatcher form{QV_FORMAT_UYVY, kTable};
    const IMAGE source = Image(QV_FORMAT_UYVY, 4, 2, m_src, 8);
    const IMAGE bgr = Image(QV_FORMAT_BGR, 4, 2, m_dst, 12);
    EXPECT_EQ(dispatch(form, &bgr, &source), QV_ERROR_EXCEPTION_OCCURED);
}

TEST_F(Forms, TargetFirstChoosesBySourceAndCompletesOnlyTheSource)
{
    constexpr source_table sources = make_source_table({
        {QV_FORMAT_I420, &Record},
        {QV_FORMAT_BGR, &Throw},
    });
    const target_dispatcher form{QV_FORMAT_UYVY, sources};
    const IMAGE destination = Image(QV_FORMAT_UYVY, 6, 4, m_dst, 12);
    const IMAGE source = Image(QV_FORMAT_I420, 6, 4, m_src, 8);
    const IMAGE bgr = Image(QV_FORMAT_BGR, 6, 4, m_src, 20);
    const IMAGE nv12 = Image(QV_FORMAT_NV12, 6, 4, m_src, 8);
    const IMAGE yuy2 = Image(QV_FORMAT_YUY2, 6, 4, m_dst, 12);
    const IMAGE shorter = Image(QV_FORMAT_I420, 6, 2, m_src, 8);

    EXPECT_EQ(dispatch(form, &destination, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(dispatch(form, &yuy2, &source), QV_ERROR_BAD_FORMAT) << "the destination's format is checked";
    EXPECT_EQ(dispatch(form, &destination, &shorter), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(dispatch(form, &destination, &nv12), QV_ERROR_BAD_FORMAT) << "a source not in the table";
    EXPECT_EQ(dispatch(form, &destination, &bgr), QV_ERROR_EXCEPTION_OCCURED);
    ASSERT_EQ(dispatch(form, &destination, &source), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(SameBytes(g_seen[0].destination, destination)) << "the destination goes on as received";
    EXPECT_EQ(g_seen[0].source.pvPlane[2], At(m_src, 40));
}

TEST_F(Forms, RelabellingDispatchersCompleteUnderTheirOwnLayoutFirst)
{
    const relabelling_dispatcher imc2{
        .source = QV_FORMAT_IMC2,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_I420,
        .chroma = planes::swapped,
        .plane0Offset = 0,
        .catchAll = true,
        .target = &Record,
    };
    // IMC2 4x4, stride 8: V at 32, U at 36, both of stride 8.
    const IMAGE source = Image(QV_FORMAT_IMC2, 4, 4, m_src, 8);
    const IMAGE before = source;
    const IMAGE i420 = Image(QV_FORMAT_I420, 4, 4, m_src, 8);

    EXPECT_EQ(dispatch(imc2, nullptr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(dispatch(imc2, nullptr, &i420), QV_ERROR_BAD_FORMAT);
    ASSERT_EQ(dispatch(imc2, nullptr, &source), QV_STATUS_OK) << "the target checks the destination";
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(SameBytes(source, before));
    const IMAGE& seen = g_seen[0].source;
    EXPECT_EQ(seen.format.colorFormat, QV_FORMAT_I420);
    EXPECT_EQ(seen.pvPlane[1], At(m_src, 36));
    EXPECT_EQ(seen.pvPlane[2], At(m_src, 32));
    EXPECT_EQ(seen.planeStride[1], 8);
    EXPECT_EQ(seen.planeStride[2], 8);
}

TEST_F(Forms, TheSecondSampleSetIsTheFirstSetSixteenBytesOn)
{
    const relabelling_dispatcher y32second{
        .source = QV_FORMAT_Y32_2,
        .completeFirst = false,
        .relabelAs = QV_FORMAT_Y32,
        .chroma = planes::kept,
        .plane0Offset = 16,
        .catchAll = true,
        .target = &Record,
    };
    const IMAGE source = Image(QV_FORMAT_Y32_2, 16, 2, m_src, 64);
    ASSERT_EQ(dispatch(y32second, nullptr, &source), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].source.format.colorFormat, QV_FORMAT_Y32);
    EXPECT_EQ(g_seen[0].source.pvPlane[0], At(m_src, 16));
    EXPECT_EQ(g_seen[0].source.planeStride[0], 64);
}

TEST_F(Forms, OnlyRelabellingsWithAHandlerTurnExceptionsIntoStatuses)
{
    relabelling_dispatcher form{
        .source = QV_FORMAT_P420,
        .completeFirst = true,
        .relabelAs = QV_FORMAT_S420,
        .chroma = planes::kept,
        .plane0Offset = 0,
        .catchAll = true,
        .target = &Throw,
    };
    const IMAGE source = Image(QV_FORMAT_P420, 4, 4, m_src, 8);
    EXPECT_EQ(dispatch(form, nullptr, &source), QV_ERROR_EXCEPTION_OCCURED);
    form.catchAll = false;
    EXPECT_THROW(dispatch(form, nullptr, &source), std::runtime_error);
}

// The wrapper form over a plain recording function in place of a family.
void RecordingKernel(const IMAGE* pDestination, const IMAGE* pSource, unsigned alpha)
{
    g_seen.push_back({*pDestination, *pSource, alpha});
}

TEST_F(Forms, WrappersRefuseSizesTheirFamilyCannotTakeAndWriteNothing)
{
    const struct {
        uint32_t width, height;
        eQvStatus evenWidth, blocksEvenHeight;
    } cases[] = {
        {0, 0, QV_STATUS_OK, QV_STATUS_OK}, // the size-zero probe of a supported pair
        {2, 1, QV_STATUS_OK, QV_ERROR_BAD_SIZE_ALIGN},
        {719, 576, QV_ERROR_BAD_SIZE_ALIGN, QV_ERROR_BAD_SIZE_ALIGN},
        {712, 4, QV_STATUS_OK, QV_ERROR_BAD_SIZE_ALIGN}, // even, not whole blocks
        {720, 3, QV_STATUS_OK, QV_ERROR_BAD_SIZE_ALIGN},
        {720, 576, QV_STATUS_OK, QV_STATUS_OK},
    };
    constexpr auto evenWidth = &kernel_wrapper<even_width, RecordingKernel, 255u>;
    constexpr auto blocks = &kernel_wrapper<blocks_of_16_even_height, RecordingKernel, 255u>;
    for (const auto& c : cases) {
        const IMAGE source = Image(QV_FORMAT_UYVY, c.width, c.height, m_src, 0);
        const IMAGE destination = Image(QV_FORMAT_BGRA, c.width, c.height, m_dst, 0);
        g_seen.clear();
        EXPECT_EQ(evenWidth(&destination, &source), c.evenWidth) << c.width << "x" << c.height;
        EXPECT_EQ(g_seen.size(), c.evenWidth == QV_STATUS_OK ? 1u : 0u);
        g_seen.clear();
        EXPECT_EQ(blocks(&destination, &source), c.blocksEvenHeight) << c.width << "x" << c.height;
        EXPECT_EQ(g_seen.size(), c.blocksEvenHeight == QV_STATUS_OK ? 1u : 0u);
    }

    // The descriptors reach the kernel as received, the caller's alpha too.
    const IMAGE source = Image(QV_FORMAT_UYVY, 4, 2, m_src, 8);
    const IMAGE destination = Image(QV_FORMAT_BGRA, 4, 2, m_dst, -16);
    g_seen.clear();
    ASSERT_EQ((run_kernel<even_width, RecordingKernel>(&destination, &source, 77u)), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(SameBytes(g_seen[0].destination, destination));
    EXPECT_TRUE(SameBytes(g_seen[0].source, source));
    EXPECT_EQ(g_seen[0].extra, 77u);
}

} // namespace

// A family as the kernel folders declare them, to hold the wrapper form to
// the selector it calls in real use.
namespace forms_test_family_namespace {
using function_t = void (*)(const IMAGE* pDestination, const IMAGE* pSource, unsigned alpha);
inline void forms_test_family_reference(const IMAGE* pDestination, const IMAGE* pSource, unsigned alpha)
{
    RecordingKernel(pDestination, pSource, alpha);
}
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(forms_test_family_reference, eCpu_plain),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace forms_test_family_namespace

namespace {

TEST_F(Forms, WrappersCallTheirFamilyThroughItsSelector)
{
    const IMAGE source = Image(QV_FORMAT_UYVY, 6, 2, m_src, 12);
    const IMAGE destination = Image(QV_FORMAT_BGRA, 6, 2, m_dst, 24);
    constexpr auto wrapper = &kernel_wrapper<even_width, forms_test_family_namespace::impl::p, 255u>;
    ASSERT_EQ(wrapper(&destination, &source), QV_STATUS_OK);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].extra, 255u);
    const IMAGE odd = Image(QV_FORMAT_UYVY, 5, 2, m_src, 12);
    EXPECT_EQ(wrapper(&destination, &odd), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST(FormTables, FindActionNeverIndexesPastTheTable)
{
    EXPECT_NE(find_action(kTable, QV_FORMAT_UYVY), nullptr);
    for (uint32_t code : {0u, 1u, 2u, 45u, 46u, 1000u, 0xFFFFFFFFu})
        EXPECT_EQ(find_action(kTable, code), nullptr) << code;
}

} // namespace

// The packed 4:2:2 routes and the packed to NV12 scaler: statuses in their
// order of checks and the families each call reaches, seen through spies in
// the dispatch pointers; field views as the DV codecs pass them; a buffer
// that cannot be had.
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_families.h"
#include "qv_image_resize/tests/qv_resize_failing_new.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Shared by the spies and the tests: a spy is a plain static function without an object to record
// into, so it needs a variable at namespace scope. Clear it before a call whose list is to be
// compared.
std::vector<std::string> g_reached;

// Each family once, in the order first reached.
void reach(std::string_view family)
{
    // Skipping a name already present lets a route call the same kernel several times, say once
    // per strip, and still leave one entry.
    for (const std::string& f : g_reached)
        if (f == family)
            return;
    g_reached.emplace_back(family);
}

template <class Impl>
struct Spy {
    static void pixel(const IMAGE*, const IMAGE*) { reach(Impl::family); }
    static void buffer(IMAGE*, IMAGE*, uint32_t) { reach(Impl::family); }
    static void height(const IMAGE*, const IMAGE*, uint32_t, uint32_t) { reach(Impl::family); }
};

// Holds the spies in place for its own lifetime. The dispatch pointers are global to the program,
// so the destructor must run before any test that needs real pixels.
class Spies {
public:
    Spies()
    {
        // List here all families that a row of the route table can reach. One left out would run
        // its real kernel on the descriptors of describe(), which claim up to 3840x2160 pixels but
        // own 64 bytes.
        swap<qv_scale_uyvy_image_down_horz_8to6_8u_namespace::impl>();
        swap<qv_scale_yuy2_image_down_horz_8to6_8u_namespace::impl>();
        swap<qv_scale_uyvy_image_down_horz_6to4_8u_namespace::impl>();
        swap<qv_scale_yuy2_image_down_horz_6to4_8u_namespace::impl>();
        swap<qv_scale_uyvy_image_up_horz_6to8_8u_namespace::impl>();
        swap<qv_scale_yuy2_image_up_horz_6to8_8u_namespace::impl>();
        swap<qv_scale_uyvy_image_up_horz_4to6_8u_namespace::impl>();
        swap<qv_scale_yuy2_image_up_horz_4to6_8u_namespace::impl>();
        swap<qv_scale_uyvy_image_up_horz_8u_namespace::impl>();
        swap<qv_scale_yuy2_image_up_horz_8u_namespace::impl>();
        swap<qv_scale_yxyz_image_down_horz_8u_namespace::impl>();
        swap<qv_scale_yxyz_image_down_horz_1till3to1_8u_namespace::impl>();
        swap<qv_scale_yxyz_image_up_1to2_8u_namespace::impl>();
        swap<qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_namespace::impl>();
        swap<qv_scale_yxyz_image_up_1to3_8u_namespace::impl>();
        swap<qv_scale_xyzy_to_nv12_down_horz_2to1_8u_namespace::impl>();
        swap<qv_scale_xyzy_to_nv12_down_horz_8u_namespace::impl>();
        swap<qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u_namespace::impl>();
        swap<qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_namespace::impl>();
        swap<qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_namespace::impl>();
        swap<qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_namespace::impl>();
        swap<qv_convert_buffer_to_nv12_descale_16u8u_namespace::impl>();
        swap<qv_convert_buffer_to_nv12_descale_log2_16u8u_namespace::impl>();
        swap<qv_resize_plane_image_height_in_8u_namespace::impl>();
        swap<qv_resize_plane_image_height_out_8u_namespace::impl>();
        g_reached.clear();
    }
    ~Spies()
    {
        // No family is swapped twice above, so the order of restoring does not matter.
        for (auto& r : m_restore)
            r();
    }

private:
    // Chooses the spy by the number of arguments that the family's function type accepts: two give
    // pixel, four give height, and what remains is taken as buffer with three. A family with
    // another shape stops the build at the assignment, since no spy then has the right type.
    template <class Impl>
    void swap()
    {
        typename Impl::function_t spy;
        if constexpr (requires(typename Impl::function_t f) { f(nullptr, nullptr); })
            spy = &Spy<Impl>::pixel;
        else if constexpr (requires(typename Impl::function_t f) { f(nullptr, nullptr, 0u, 0u); })
            spy = &Spy<Impl>::height;
        else
            spy = &Spy<Impl>::buffer;
        // The exchange installs the spy and hands back the previous pointer in one step. The
        // lambda keeps that pointer by value and Impl as a type, so families of different function
        // types fit in one list of std::function<void()>.
        const auto old = Impl::p.exchange(spy);
        m_restore.push_back([old] { Impl::p.store(old); });
    }
    std::vector<std::function<void()>> m_restore;
};

// Descriptors whose pixels the spies never touch: every plane points into
// one small block.
IMAGE describe(eColorFormat f, uint32_t w, uint32_t h)
{
    // Static, because the descriptor returned still points here after the function ends. Source
    // and destination of a case share this block, which does no harm while no pixel is read or
    // written.
    static uint8_t block[64];
    IMAGE i{};
    i.format = {f, {w, h}, 0, 0, {}};
    i.pvPlane[0] = block;
    // NV12 has one luma byte per pixel, packed 4:2:2 has two: 1920 pixels give a stride of 1920 or
    // 3840. The cast comes before the multiplication, so the product is formed in the signed
    // stride type.
    i.planeStride[0] = f == QV_FORMAT_NV12 ? w : 2 * static_cast<ptrdiff_t>(w);
    return i;
}

// Names the function under test, so that a table row can carry it as data. The first three entries
// take any of the packed formats, while others are tied to one; the table holds the exact rules.
enum Entry { kWhole, kWidth, kHeight, kUyvy, kUyvyWidth, kUyvyHeight, kYuy2, kYvyu, kYvyuWidth, kConvert };

eQvStatus call(Entry e, const IMAGE* d, const IMAGE* s)
{
    switch (e) {
    case kWhole: return qvResizeImage(d, s);
    case kWidth: return qvResizeImageWidth(d, s);
    case kHeight: return qvResizeImageHeight(d, s);
    case kUyvy: return qvResizeUYVYImage(d, s);
    case kUyvyWidth: return qvResizeUYVYImageWidth(d, s);
    case kUyvyHeight: return qvResizeUYVYImageHeight(d, s);
    case kYuy2: return qvResizeYUY2Image(d, s);
    case kYvyu: return qvResizeYVYUImage(d, s);
    case kYvyuWidth: return qvResizeYVYUImageWidth(d, s);
    case kConvert: return QuovantSoftware::image_scaling::ScaleConvertXYZYImage(d, s);
    }
    // Reached just for a value outside the enumerators. No row expects this status, so an entry
    // added without a case above shows up as a failed check.
    return QV_ERROR_FAILED;
}

constexpr eColorFormat U = QV_FORMAT_UYVY, Y = QV_FORMAT_YUY2, V = QV_FORMAT_YVYU, N = QV_FORMAT_NV12;

// Fields run source first, then destination, while the resize functions take the destination
// first. An empty list in reached means that the call must return before it gets to any kernel, so
// refused cases leave it empty.
struct RouteCase {
    const char* name;
    Entry entry;
    eColorFormat sf;
    uint32_t sw, sh;
    eColorFormat df;
    uint32_t dw, dh;
    eQvStatus expected;
    // Compared as a whole, so both the names and their order count: a reduction through the 16-bit
    // buffer lists the scaler before the converter.
    std::vector<std::string> reached;
};

TEST(PackedRoutes, StatusAndFamilyReached)
{
    // Taken for reductions that match no fixed ratio, up to and including 3:1: 2000 to 800 is
    // 2.5:1 and 1920 to 640 is exactly 3:1. 2000 to 600 is above 3:1 and goes to the general
    // reduction.
    const std::string till3 = "qv_scale_yxyz_image_down_horz_1till3to1_8u";
    // The converter follows from the total reduction, width factor times height factor. 2x2 = 4,
    // 8x8 = 64 and 16x8 = 128 are powers of two and take the log2 family; 3x3 = 9 takes the other
    // one. The limit lies at 128: 3840x2160 to 240x216 is 16x10 = 160 and is refused.
    const std::string log2 = "qv_convert_buffer_to_nv12_descale_log2_16u8u";
    const std::string div = "qv_convert_buffer_to_nv12_descale_16u8u";
    // The width kernels go by ratio: 1920 to 1440 is 4:3 and counts as 8:6, 1440 to 960 is 3:2 and
    // counts as 6:4, and 720 to 1920 is 3:8, which has no width kernel of its own and takes the
    // general enlargement. The rows that expect success all change a dimension; a copy at equal
    // size moves pixels and has its own test with real buffers.
    const RouteCase cases[] = {
        {"8:6", kWidth, U, 1920, 8, U, 1440, 8, QV_STATUS_OK, {"qv_scale_uyvy_image_down_horz_8to6_8u"}},
        {"6:4", kWidth, U, 1440, 8, U, 960, 8, QV_STATUS_OK, {"qv_scale_uyvy_image_down_horz_6to4_8u"}},
        {"6:8", kWidth, U, 1440, 8, U, 1920, 8, QV_STATUS_OK, {"qv_scale_uyvy_image_up_horz_6to8_8u"}},
        {"4:6", kWidth, U, 960, 8, U, 1440, 8, QV_STATUS_OK, {"qv_scale_uyvy_image_up_horz_4to6_8u"}},
        {"any enlargement", kWidth, U, 720, 8, U, 1920, 8, QV_STATUS_OK, {"qv_scale_uyvy_image_up_horz_8u"}},
        {"yuy2 8:6", kWidth, Y, 1920, 8, Y, 1440, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_down_horz_8to6_8u"}},
        {"yuy2 6:4", kWidth, Y, 1920, 8, Y, 1280, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_down_horz_6to4_8u"}},
        {"yuy2 6:8", kWidth, Y, 960, 8, Y, 1280, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_up_horz_6to8_8u"}},
        {"yuy2 4:6", kWidth, Y, 1280, 8, Y, 1920, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_up_horz_4to6_8u"}},
        {"yuy2 enlarge", kWidth, Y, 1000, 8, Y, 1920, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_up_horz_8u"}},
        {"yvyu 8:6 as yuy2", kWidth, V, 1920, 8, V, 1440, 8, QV_STATUS_OK, {"qv_scale_yuy2_image_down_horz_8to6_8u"}},
        {"8:6 needs a multiple of 8", kWidth, U, 12, 2, U, 9, 2, QV_ERROR_BAD_SIZE, {}},
        {"4:6 of 6 pixels: any ratio", kWidth, U, 6, 2, U, 9, 2, QV_ERROR_BAD_SIZE, {}},
        {"6:8 of 6 pixels", kWidth, U, 6, 2, U, 8, 2, QV_STATUS_OK, {"qv_scale_uyvy_image_up_horz_6to8_8u"}},
        {"4:6 of 4 pixels", kWidth, U, 4, 2, U, 6, 2, QV_STATUS_OK, {"qv_scale_uyvy_image_up_horz_4to6_8u"}},
        {"6:4 of 6 pixels", kWidth, U, 6, 2, U, 4, 2, QV_STATUS_OK, {"qv_scale_uyvy_image_down_horz_6to4_8u"}},
        {"2.5:1", kWidth, U, 2000, 8, U, 800, 8, QV_STATUS_OK, {till3}},
        {"above 3:1", kWidth, U, 2000, 8, U, 600, 8, QV_STATUS_OK, {"qv_scale_yxyz_image_down_horz_8u"}},
        {"exactly 3:1", kWidth, U, 1920, 8, U, 640, 8, QV_STATUS_OK, {till3}},
        {"odd width first", kWidth, U, 1921, 8, U, 1921, 8, QV_ERROR_BAD_SIZE, {}},
        {"odd height passes", kWidth, U, 1920, 9, U, 1440, 9, QV_STATUS_OK, {"qv_scale_uyvy_image_down_horz_8to6_8u"}},
        {"heights differ", kUyvyWidth, U, 1920, 8, U, 1440, 9, QV_ERROR_BAD_SIZE, {}},
        {"width route source format", kUyvyWidth, Y, 1920, 8, U, 1440, 8, QV_ERROR_BAD_FORMAT, {}},
        {"equal widths into NV12", kWidth, U, 64, 8, N, 64, 8, QV_ERROR_UNSUPPORTED, {}},
        {"yuy2 into uyvy", kWidth, Y, 1920, 8, U, 1440, 8, QV_ERROR_BAD_FORMAT, {}},
        // Height: one function for every packed source.
        {"uyvy height entry, yuy2", kUyvyHeight, Y, 64, 8, Y, 64, 4, QV_STATUS_OK,
         {"qv_resize_plane_image_height_in_8u"}},
        {"height enlarges", kHeight, V, 64, 4, V, 64, 9, QV_STATUS_OK, {"qv_resize_plane_image_height_out_8u"}},
        {"height widths differ", kHeight, U, 64, 4, U, 62, 9, QV_ERROR_BAD_SIZE, {}},
        {"height odd width", kHeight, U, 63, 4, U, 63, 9, QV_ERROR_BAD_SIZE, {}},
        {"height from one row", kHeight, U, 64, 1, U, 64, 2, QV_ERROR_BAD_SIZE, {}},
        {"height to one row", kHeight, U, 64, 4, U, 64, 1, QV_STATUS_OK, {"qv_resize_plane_image_height_in_8u"}},
        {"height route format", kUyvyHeight, N, 64, 4, N, 64, 2, QV_ERROR_BAD_FORMAT, {}},
        {"equal heights into NV12", kUyvyHeight, U, 64, 4, N, 64, 4, QV_ERROR_UNSUPPORTED, {}},
        // Both dimensions.
        {"1:2", kWhole, U, 960, 540, U, 1920, 1080, QV_STATUS_OK, {"qv_scale_yxyz_image_up_1to2_8u"}},
        {"3:8 x 1:2", kWhole, Y, 720, 540, Y, 1920, 1080, QV_STATUS_OK,
         {"qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u"}},
        {"1:3", kWhole, V, 640, 360, V, 1920, 1080, QV_STATUS_OK, {"qv_scale_yxyz_image_up_1to3_8u"}},
        {"1.5 both", kUyvy, U, 1920, 1080, U, 1280, 720, QV_ERROR_NOT_IMPLEMENTED, {}},
        {"2:1 both", kUyvy, U, 720, 576, U, 360, 288, QV_ERROR_NOT_IMPLEMENTED, {}},
        {"whole odd width", kYuy2, Y, 64, 4, Y, 33, 8, QV_ERROR_BAD_SIZE, {}},
        {"whole source format", kYvyu, Y, 64, 4, V, 128, 8, QV_ERROR_BAD_FORMAT, {}},
        {"whole equal widths", kYvyu, V, 64, 4, V, 64, 8, QV_STATUS_OK, {"qv_resize_plane_image_height_out_8u"}},
        {"whole equal heights", kYvyu, V, 64, 4, V, 48, 4, QV_STATUS_OK, {"qv_scale_yuy2_image_down_horz_8to6_8u"}},
        {"whole equal sizes NV12", kUyvy, U, 64, 4, N, 64, 4, QV_ERROR_UNSUPPORTED, {}},
        // Into NV12: the three roads in order.
        {"nv12 2:1", kWidth, U, 1920, 1080, N, 960, 1080, QV_STATUS_OK,
         {"qv_scale_xyzy_to_nv12_down_horz_2to1_8u"}},
        {"nv12 area", kWidth, U, 1920, 1080, N, 1280, 1080, QV_STATUS_OK, {"qv_scale_xyzy_to_nv12_down_horz_8u"}},
        {"nv12 2x2", kWhole, U, 1920, 1080, N, 960, 540, QV_STATUS_OK,
         {"qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u", log2}},
        {"nv12 3x3", kWhole, Y, 1920, 1080, N, 640, 360, QV_STATUS_OK,
         {"qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u", div}},
        {"nv12 8x8", kWhole, V, 3840, 2160, N, 480, 270, QV_STATUS_OK,
         {"qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u", log2}},
        {"nv12 16x8, total 128", kWhole, U, 3840, 2160, N, 240, 270, QV_STATUS_OK,
         {"qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u", log2}},
        {"nv12 total 160", kWhole, U, 3840, 2160, N, 240, 216, QV_ERROR_BAD_SIZE, {}},
        {"nv12 1.5 both", kWhole, U, 1920, 1080, N, 1280, 720, QV_ERROR_BAD_SIZE, {}},
        {"nv12 enlarging", kWhole, U, 720, 576, N, 1920, 1080, QV_ERROR_BAD_SIZE, {}},
        {"nv12 odd source height", kConvert, U, 1920, 1081, N, 960, 1081, QV_ERROR_BAD_SIZE, {}},
        {"nv12 odd destination width", kConvert, U, 1920, 1080, N, 962 - 1, 1080, QV_ERROR_BAD_SIZE, {}},
        {"nv12 equal width lower", kHeight, U, 64, 8, N, 64, 4, QV_ERROR_BAD_SIZE, {}},
        {"convert into uyvy", kConvert, Y, 64, 4, U, 32, 4, QV_ERROR_BAD_FORMAT, {}},
        {"convert from nv12", kConvert, N, 64, 4, N, 32, 4, QV_ERROR_BAD_FORMAT, {}},
        // Sizes no kernel can serve.
        {"zero destination width", kWidth, U, 64, 4, U, 0, 4, QV_ERROR_BAD_SIZE, {}},
        {"zero source width", kWidth, U, 0, 4, U, 64, 4, QV_ERROR_BAD_SIZE, {}},
        {"zero heights", kWidth, U, 64, 0, U, 32, 0, QV_ERROR_BAD_SIZE, {}},
        {"zero destination height", kHeight, U, 64, 4, U, 64, 0, QV_ERROR_BAD_SIZE, {}},
        {"whole from one row", kUyvy, U, 64, 1, U, 128, 2, QV_ERROR_BAD_SIZE, {}},
        {"65536 wide", kWidth, U, 65536, 1, U, 32768, 1, QV_ERROR_BAD_SIZE, {}},
        {"65536 high", kHeight, U, 64, 65536, U, 64, 2, QV_ERROR_BAD_SIZE, {}},
        {"convert 65536 wide", kConvert, U, 65536, 2, N, 32768, 2, QV_ERROR_BAD_SIZE, {}},
        {"convert zero width", kConvert, U, 64, 2, N, 0, 2, QV_ERROR_BAD_SIZE, {}},
        {"65534 wide", kWidth, U, 65534, 1, U, 32768, 1, QV_STATUS_OK, {"qv_scale_yxyz_image_down_horz_1till3to1_8u"}},
    };
    // Lives to the end of the test, so the real kernels are back before another test starts, also
    // when a check here has failed.
    Spies spies;
    for (const RouteCase& c : cases) {
        const IMAGE s = describe(c.sf, c.sw, c.sh), d = describe(c.df, c.dw, c.dh);
        // Without this the families of earlier rows would still be in the list, and a refused row
        // could not show that it reached none.
        g_reached.clear();
        // EXPECT, not ASSERT, so one wrong row does not hide the rows after it; the name tells
        // them apart in the output.
        EXPECT_EQ(call(c.entry, &d, &s), c.expected) << c.name;
        EXPECT_EQ(g_reached, c.reached) << c.name;
    }
    // With spies still in place, null descriptors must come back as a status of their own, at a
    // public entry and at two functions of the inner namespace.
    EXPECT_EQ(qvResizeUYVYImage(nullptr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(QuovantSoftware::image_scaling::ScaleXYZYImageHeight(nullptr, nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(QuovantSoftware::image_scaling::ScaleConvertXYZYImage(nullptr, nullptr), QV_ERROR_NULL_POINTER);
}

// A packed image in one vector with rows `pad` bytes longer than needed.
struct Img {
    // Its plane pointer aims into px of the same object. A copied Img would therefore still point
    // at the pixels of the first one, so build these in place and copy just the descriptor when a
    // view is wanted.
    IMAGE image{};
    std::vector<uint8_t> px;
    Img(eColorFormat f, uint32_t w, uint32_t h, uint32_t pad = 0)
    {
        image.format = {f, {w, h}, 0, 0, {}};
        const size_t stride = (f == QV_FORMAT_NV12 ? w : 2 * size_t{w}) + pad;
        // For NV12 the block also holds the chroma rows, half as many as the luma rows: 32x4 takes
        // 32 * (4 + 2) = 192 bytes. All bytes start equal, so two images of one shape can be
        // compared whole, and a byte nobody wrote does not differ by chance.
        px.assign(stride * (f == QV_FORMAT_NV12 ? h + h / 2 : h), 0x5a);
        // Must follow the assign above, which allocates the storage that data() points to.
        image.pvPlane[0] = px.data();
        image.planeStride[0] = static_cast<ptrdiff_t>(stride);
    }
};

TEST(PackedRoutes, EqualSizesCopy)
{
    // The source stride is 128 bytes and the destination stride 136, so a single block copy would
    // put rows 1 and 2 in the wrong place. Three rows also show that an odd height is accepted for
    // packed images.
    Img s(QV_FORMAT_YVYU, 64, 3), d(QV_FORMAT_YVYU, 64, 3, 8);
    // The counter wraps at 256: row 0 holds 0 to 127, row 1 holds 128 to 255 and row 2 starts
    // again at 0, so neighbouring rows always differ.
    std::iota(s.px.begin(), s.px.end(), uint8_t{0});
    ASSERT_EQ(qvResizeImage(&d.image, &s.image), QV_STATUS_OK);
    for (uint32_t y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(d.px.data() + y * (128 + 8), s.px.data() + y * 128, 128), 0);
}

// The 16-bit buffer cannot be had: -7 before any pixel is written, through
// every route that reaches it.
TEST(PackedRoutes, BufferThatCannotBeHad)
{
    for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
        // 64x8 to 32x4 halves both dimensions, the kind of reduction that goes through the 16-bit
        // buffer. A change of width alone into NV12 uses direct kernels and would not meet the
        // failure.
        Img s(f, 64, 8), d(QV_FORMAT_NV12, 32, 4);
        const std::vector<uint8_t> before = d.px;
        qv_resize_tests::fail_nothrow_arrays(true);
        // Both results are stored and checked after the switch is off again, so the test framework
        // does not run its own code under failing allocations.
        const eQvStatus whole = qvResizeImage(&d.image, &s.image);
        const eQvStatus direct = QuovantSoftware::image_scaling::ScaleDownConvertImage(&d.image, &s.image);
        qv_resize_tests::fail_nothrow_arrays(false);
        EXPECT_EQ(whole, QV_ERROR_ALLOCATION);
        EXPECT_EQ(direct, QV_ERROR_ALLOCATION);
        EXPECT_EQ(d.px, before);
        // The same call on the same images now succeeds, which shows that the failure came from
        // the buffer and not from the sizes or formats.
        EXPECT_EQ(qvResizeImage(&d.image, &s.image), QV_STATUS_OK);
    }
}

// Field views as the DV codecs pass them: every other row (doubled stride)
// and a two-line view stored bottom-up give what the same change gives on
// the rows they cover.
TEST(PackedRoutes, FieldViews)
{
    // Ratios 3:4 twice, 2:3, 4:3, 3:2 and last 1.92:1, which matches no fixed ratio, so that fixed
    // and general width kernels both meet these strides.
    struct Change {
        uint32_t sw, dw;
    } changes[] = {{1440, 1920}, {960, 1280}, {1280, 1920}, {1920, 1440}, {1920, 1280}, {1920, 1000}};
    // A fixed seed makes a failure repeatable. The generator stands outside the loops, so each
    // frame gets fresh noise.
    std::mt19937_64 rng(7);
    for (const Change& c : changes)
        for (eColorFormat f : {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}) {
            // Even, so that the two fields have three rows each and together cover the frame.
            const uint32_t H = 6;
            Img frame(f, c.sw, H), out(f, c.dw, H);
            for (auto& v : frame.px)
                v = static_cast<uint8_t>(rng());
            const ptrdiff_t ss = frame.image.planeStride[0], ds = out.image.planeStride[0];
            // Field 0 takes rows 0, 2 and 4, field 1 takes rows 1, 3 and 5. After both passes all
            // six rows of out are written, which the comparison of the whole vector below relies
            // on.
            for (uint32_t field = 0; field < 2; ++field) {
                // Copies of the descriptors, not of the pixels: the changes below leave
                // frame.image and out.image as they were, and the views write straight into
                // out.px.
                IMAGE sv = frame.image, dv = out.image;
                // Both heights change together because the width route refuses images whose
                // heights differ.
                sv.format.dimension.height = dv.format.dimension.height = H / 2;
                sv.pvPlane[0] = frame.px.data() + field * ss;
                dv.pvPlane[0] = out.px.data() + field * ds;
                sv.planeStride[0] = 2 * ss;
                dv.planeStride[0] = 2 * ds;
                ASSERT_EQ(qvResizeImageWidth(&dv, &sv), QV_STATUS_OK);
            }
            // The same rows resized as one compact image.
            Img whole(f, c.dw, H);
            ASSERT_EQ(qvResizeImageWidth(&whole.image, &frame.image), QV_STATUS_OK);
            // A width change treats each row by itself, so two interleaved passes must equal one
            // pass over the frame. The images have no padding here, so all bytes compared are
            // pixels.
            EXPECT_EQ(out.px, whole.px) << c.sw << "->" << c.dw << " doubled stride";

            // Rows 1 and 0 seen bottom-up.
            Img two(f, c.dw, 2);
            IMAGE sv = frame.image, dv = two.image;
            sv.format.dimension.height = dv.format.dimension.height = 2;
            // The view begins at frame row 1 and steps back, so its second row is frame row 0. The
            // destination is turned the same way, which puts the result of frame row 0 back at the
            // start of two.px.
            sv.pvPlane[0] = frame.px.data() + ss;
            sv.planeStride[0] = -ss;
            dv.pvPlane[0] = two.px.data() + two.image.planeStride[0];
            dv.planeStride[0] = -two.image.planeStride[0];
            ASSERT_EQ(qvResizeImageWidth(&dv, &sv), QV_STATUS_OK);
            // Covers two rows of two bytes per pixel, the first two of whole: for a width of 1920
            // that is 7680 bytes.
            EXPECT_EQ(std::memcmp(two.px.data(), whole.px.data(), 2 * size_t{c.dw} * 2), 0)
                << c.sw << "->" << c.dw << " negative stride";
        }
}

} // namespace

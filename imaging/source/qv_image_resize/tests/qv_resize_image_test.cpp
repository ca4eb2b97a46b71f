// The entry points and routes: statuses in their order of checks (spies in
// the families' dispatch pointers show that a refused call runs no kernel),
// exceptions, and every plane of a served call against the filter of its
// direction.
#include "qv_image_resize/qv_image_resize.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_families.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_families.h"
#include "qv_test_system/guarded_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Checks the resize entry points by building guarded image pairs, calling through one helper and
// comparing statuses or pixels. Tests about routing put a Spies object in scope first, so a call
// that reaches a kernel lands in a Spy function that logs its arguments in g_seen or throws when
// g_throw is set. The filter and copy tests install no spies, so the real kernels run and their
// output is compared with reference arithmetic done in double, or with the source itself. The log
// and the throw switch are plain globals without locking, so spied calls have to run one after
// another on one thread.
struct Seen {
    std::string family;
    uint32_t plane;
    uint32_t dw, dh, sw, sh; // plane size as the family finds it
    bool operator==(const Seen&) const = default;
};

// Appended to by Spy::record and emptied by the Spies constructor. A test that loops over calls
// must also empty it between them, or one call's entries are taken for the next one's.
std::vector<Seen> g_seen;
// Makes each spy throw instead of logging. The Spies constructor and destructor both reset it, so
// a test sets it after creating its Spies object.
bool g_throw = false;

template <class Impl>
struct Spy {
    // The call shape of function_t tells the kinds of family apart: four arguments mean a height
    // family. The expression is only checked for validity and never evaluated, so the null
    // pointers are not used.
    static constexpr bool kHeight = requires(typename Impl::function_t f) { f(nullptr, nullptr, 0u, 0u); };
    // Two arguments mean a family whose signature carries no plane number. Function pointers have
    // no default arguments, so a three-argument type satisfies neither test and is left as the
    // width kind.
    static constexpr bool kPixel = requires(typename Impl::function_t f) { f(nullptr, nullptr); };
    // The U/V pair families work on plane 1 of NV12.
    static constexpr uint32_t kPixelPlane = Impl::family.starts_with("qv_scale_uv_plane") ? 1 : 0;
    // The width families but one read the plane's size from the plane scale.
    static constexpr bool kPassedSize = Impl::family == "qv_resize_plane_image_width_out_8u";

    // Common end of the three spy functions. The width argument counts only for height families;
    // the others pass 0 for it.
    static void record(const IMAGE* d, const IMAGE* s, uint32_t plane, uint32_t width)
    {
        // Throws before anything is logged, so a throwing spy leaves g_seen as it was.
        if (g_throw)
            throw std::runtime_error("spy");
        qvSize ds = d->format.Dimension(plane), ss = s->format.Dimension(plane);
        // Starts from the size of the single plane, then falls back to the whole image's size for
        // families that do not take theirs from the plane scale.
        if (kPassedSize || kHeight) {
            ds = d->format.dimension;
            ss = s->format.dimension;
        }
        // A height family is told its row width by the caller, so that argument replaces the width
        // on both sides; the heights stay those of the image formats.
        if (kHeight)
            ds.width = ss.width = width;
        g_seen.push_back({std::string(Impl::family), plane, ds.width, ds.height, ss.width, ss.height});
    }
    static void width(const IMAGE* d, const IMAGE* s, uint32_t plane) { record(d, s, plane, 0); }
    static void height(const IMAGE* d, const IMAGE* s, uint32_t w, uint32_t plane) { record(d, s, plane, w); }
    // The signature has no plane argument, so the logged plane comes from the family's name: 1 for
    // the U/V pair families, otherwise 0.
    static void pixel(const IMAGE* d, const IMAGE* s) { record(d, s, kPixelPlane, 0); }
};

// Swaps spies into every family for the scope.
class Spies {
public:
    // Installs the spies first and then resets the log and the throw switch, so every scope starts
    // with an empty log and spies that do not throw. A family left out of this list would keep its
    // real kernel, and a refused call that ran it would go unnoticed.
    Spies()
    {
        swap<qv_scale_plane_image_down_horz_8u_namespace::impl>();
        swap<qv_scale_plane_image_down_horz_2to1_8u_namespace::impl>();
        swap<qv_scale_plane_image_down_horz_1till3to1_8u_namespace::impl>();
        swap<qv_resize_plane_image_width_out_8u_namespace::impl>();
        swap<qv_resize_plane_image_height_in_8u_namespace::impl>();
        swap<qv_resize_plane_image_height_out_8u_namespace::impl>();
        swap<qv_scale_plane_image_down_horz_16u_namespace::impl>();
        swap<qv_resize_plane_image_width_out_16u_namespace::impl>();
        swap<qv_resize_plane_image_height_in_16u_namespace::impl>();
        swap<qv_resize_plane_image_height_out_16u_namespace::impl>();
        swap<qv_resize_bgra_image_width_out_8u_namespace::impl>();
        swap<qv_scale_bgra_image_down_horz_8u_namespace::impl>();
        swap<qv_scale_bgra_image_down_horz_1till3to1_8u_namespace::impl>();
        swap<qv_resize_bgr_image_width_out_8u_namespace::impl>();
        swap<qv_scale_bgr_image_down_horz_8u_namespace::impl>();
        swap<qv_scale_uv_plane_up_horz_8u_namespace::impl>();
        swap<qv_scale_uv_plane_down_horz_8u_namespace::impl>();
        swap<qv_scale_uv_plane_down_horz_1till3to1_8u_namespace::impl>();
        g_seen.clear();
        g_throw = false;
    }
    // Puts the saved pointers back, so tests that follow run real kernels again even when this one
    // ended early on a failed assertion. Each family is swapped once, so the order of restoring
    // does not matter.
    ~Spies()
    {
        for (auto& r : m_restore)
            r();
        g_throw = false;
    }

private:
    // Replaces one family's dispatch pointer with the spy of matching signature and queues the
    // undo step.
    template <class Impl>
    void swap()
    {
        typename Impl::function_t spy;
        // The choice must be made at compile time: the three spy functions have different
        // signatures, and assigning the wrong one to function_t would not compile. Only the chosen
        // branch is instantiated.
        if constexpr (Spy<Impl>::kPixel)
            spy = &Spy<Impl>::pixel;
        else if constexpr (Spy<Impl>::kHeight)
            spy = &Spy<Impl>::height;
        else
            spy = &Spy<Impl>::width;
        // Reads the old pointer and writes the spy in one step, so the value saved is exactly the
        // one replaced.
        const auto old = Impl::p.exchange(spy);
        // The closure captures only the old pointer; the family it belongs to is fixed by the
        // template argument.
        m_restore.push_back([old] { Impl::p.store(old); });
    }
    // One undo step for each swapped family. The steps are type-erased because function_t differs
    // from family to family.
    std::vector<std::function<void()>> m_restore;
};

// Owns the destination and source of one call. Pointers taken from image() should not be used
// after the Pair is gone.
struct Pair {
    std::unique_ptr<qvts::GuardedImage> d, s;
};

// Builds a destination and a source, in the same argument order as the entry points: destination
// first, width before height. It fills in no pixels itself; a test that compares pixels calls
// fill_random afterwards. The depths default to 0 and matter only to rows that set them.
Pair images(eColorFormat df, uint32_t dw, uint32_t dh, eColorFormat sf, uint32_t sw, uint32_t sh, uint8_t ddepth = 0,
            uint8_t sdepth = 0)
{
    auto make = [](eColorFormat f, uint32_t w, uint32_t h, uint8_t depth) {
        // Even-rounded storage keeps odd sizes describable; the status
        // checks come before any pixel is touched.
        IMAGE_FORMAT fmt{f, {w, h}, depth, depth, {}};
        return std::make_unique<qvts::GuardedImage>(fmt, qvts::PlaneLayout{});
    };
    return {make(df, dw, dh, ddepth), make(sf, sw, sh, sdepth)};
}

// Which public entry point a table row goes through. The kHeight here is unrelated to the flag of
// that name inside Spy.
enum Entry { kWhole, kWidth, kHeight };

// Lets the tables name an entry point as data, so one loop can cover all three.
eQvStatus call(Entry e, const IMAGE* d, const IMAGE* s)
{
    switch (e) {
    case kWhole: return qvResizeImage(d, s);
    case kWidth: return qvResizeImageWidth(d, s);
    case kHeight: return qvResizeImageHeight(d, s);
    }
    // Reached only for a value outside the enumeration. No row of the status table expects this
    // status, so such a value would show up there as a failure.
    return QV_ERROR_FAILED;
}

// One row of the status table. Sizes are those of the whole image, destination before source, and
// name is printed when the row fails.
struct StatusCase {
    const char* name;
    Entry entry;
    eColorFormat df;
    uint32_t dw, dh;
    eColorFormat sf;
    uint32_t sw, sh;
    eQvStatus expected;
    // Last and defaulted, so only rows about sample depth have to spell them out.
    uint8_t ddepth = 0, sdepth = 0;
};

TEST(ResizeRoutes, StatusesInTheOrderOfChecks)
{
    // Several rows break two rules at once, and the expected status shows which check comes first.
    // "s420 depth before sizes" has depths 2 and 0 and an odd width of 321, and must answer with
    // the format error. "i420 both one odd" changes both directions and has a height of 481, and
    // must answer with the alignment error rather than "not implemented". The same mistake can
    // also have different codes by format: heights of 240 and 241 in a width resize give the
    // alignment error for Y422 but the plain size error for Y444. Callers can see these
    // differences, so keep them when sharing checks between routes.
    const StatusCase cases[] = {
        {"i420 both even", kWhole, QV_FORMAT_I420, 320, 240, QV_FORMAT_I420, 640, 480, QV_ERROR_NOT_IMPLEMENTED},
        {"i420 both one odd", kWhole, QV_FORMAT_I420, 320, 240, QV_FORMAT_I420, 640, 481, QV_ERROR_BAD_SIZE_ALIGN},
        {"yv12 both", kWhole, QV_FORMAT_YV12, 320, 240, QV_FORMAT_YV12, 640, 480, QV_ERROR_NOT_IMPLEMENTED},
        {"y400 both", kWhole, QV_FORMAT_Y400, 320, 240, QV_FORMAT_Y400, 640, 480, QV_ERROR_NOT_IMPLEMENTED},
        {"y422 both odd width", kWhole, QV_FORMAT_Y422, 321, 240, QV_FORMAT_Y422, 640, 480, QV_ERROR_BAD_SIZE_ALIGN},
        {"s420 both", kWhole, QV_FORMAT_S420, 320, 240, QV_FORMAT_S420, 640, 480, QV_ERROR_NOT_IMPLEMENTED},
        {"ayuv width", kWidth, QV_FORMAT_AYUV, 320, 240, QV_FORMAT_AYUV, 640, 240, QV_ERROR_UNSUPPORTED},
        {"formats differ", kWidth, QV_FORMAT_Y422, 320, 240, QV_FORMAT_I420, 640, 240, QV_ERROR_BAD_FORMAT},
        {"formats differ whole", kWhole, QV_FORMAT_Y444, 320, 240, QV_FORMAT_I420, 640, 240, QV_ERROR_BAD_FORMAT},
        {"s420 depth before sizes", kWidth, QV_FORMAT_S420, 321, 240, QV_FORMAT_S420, 640, 240, QV_ERROR_BAD_FORMAT,
         2, 0},
        {"s400 depths not compared", kWidth, QV_FORMAT_S400, 320, 240, QV_FORMAT_S400, 640, 240, QV_STATUS_OK, 2, 0},
        {"s422 480 to 241", kHeight, QV_FORMAT_S422, 64, 241, QV_FORMAT_S422, 64, 480, QV_STATUS_OK},
        {"s420 480 to 241", kHeight, QV_FORMAT_S420, 64, 241, QV_FORMAT_S420, 64, 480, QV_ERROR_BAD_SIZE},
        {"y422 width heights differ", kWidth, QV_FORMAT_Y422, 320, 240, QV_FORMAT_Y422, 640, 241,
         QV_ERROR_BAD_SIZE_ALIGN},
        {"y444 width heights differ", kWidth, QV_FORMAT_Y444, 320, 240, QV_FORMAT_Y444, 640, 241, QV_ERROR_BAD_SIZE},
        {"i420 width odd", kWidth, QV_FORMAT_I420, 321, 240, QV_FORMAT_I420, 640, 240, QV_ERROR_BAD_SIZE_ALIGN},
        {"s420 width 1", kWidth, QV_FORMAT_S420, 1, 240, QV_FORMAT_S420, 640, 240, QV_ERROR_BAD_SIZE},
        {"s400 height 1", kHeight, QV_FORMAT_S400, 64, 1, QV_FORMAT_S400, 64, 4, QV_ERROR_BAD_SIZE},
        {"y400 width 0", kWidth, QV_FORMAT_Y400, 0, 8, QV_FORMAT_Y400, 64, 8, QV_ERROR_BAD_SIZE},
        // A route refuses what its kernels cannot serve: no rows, or one row
        // to interpolate from.
        {"y444 height 0", kHeight, QV_FORMAT_Y444, 64, 0, QV_FORMAT_Y444, 64, 8, QV_ERROR_BAD_SIZE},
        {"y444 from 1 row", kHeight, QV_FORMAT_Y444, 64, 8, QV_FORMAT_Y444, 64, 1, QV_ERROR_BAD_SIZE},
        {"y422 from 1 row", kHeight, QV_FORMAT_Y422, 64, 8, QV_FORMAT_Y422, 64, 1, QV_ERROR_BAD_SIZE_ALIGN},
        {"y400 from 1 row", kHeight, QV_FORMAT_Y400, 64, 8, QV_FORMAT_Y400, 64, 1, QV_ERROR_BAD_SIZE},
        {"y400 to 1 row", kHeight, QV_FORMAT_Y400, 64, 1, QV_FORMAT_Y400, 64, 8, QV_STATUS_OK},
        // The Q16 weights hold sizes below 65536 only.
        {"y400 65536 wide", kWidth, QV_FORMAT_Y400, 65536, 1, QV_FORMAT_Y400, 64, 1, QV_ERROR_BAD_SIZE},
        {"i420 65536 high", kHeight, QV_FORMAT_I420, 64, 65536, QV_FORMAT_I420, 64, 2, QV_ERROR_BAD_SIZE_ALIGN},
        {"y400 65535 wide", kWidth, QV_FORMAT_Y400, 65535, 1, QV_FORMAT_Y400, 64, 1, QV_STATUS_OK},
        {"nv12 width", kWidth, QV_FORMAT_NV12, 320, 240, QV_FORMAT_NV12, 640, 240, QV_STATUS_OK},
        {"bgra both", kWhole, QV_FORMAT_BGRA, 320, 120, QV_FORMAT_BGRA, 640, 240, QV_ERROR_NOT_IMPLEMENTED},
        {"uyvy height", kHeight, QV_FORMAT_UYVY, 320, 120, QV_FORMAT_UYVY, 320, 240, QV_STATUS_OK},
        {"yuy2 width", kWidth, QV_FORMAT_YUY2, 320, 120, QV_FORMAT_YUY2, 640, 120, QV_STATUS_OK},
        {"yvyu whole", kWhole, QV_FORMAT_YVYU, 320, 121, QV_FORMAT_YVYU, 640, 120, QV_ERROR_NOT_IMPLEMENTED},
        {"imc3 height", kHeight, QV_FORMAT_IMC3, 64, 32, QV_FORMAT_IMC3, 64, 64, QV_STATUS_OK},
        {"p422 height", kHeight, QV_FORMAT_P422, 64, 33, QV_FORMAT_P422, 64, 64, QV_STATUS_OK},
        {"p420 height odd", kHeight, QV_FORMAT_P420, 64, 33, QV_FORMAT_P420, 64, 64, QV_ERROR_BAD_SIZE},
        // BGR and BGRA: sizes, then copies; heights the height families can serve.
        {"bgr both", kWhole, QV_FORMAT_BGR, 320, 120, QV_FORMAT_BGR, 640, 240, QV_ERROR_NOT_IMPLEMENTED},
        {"bgr width heights differ", kWidth, QV_FORMAT_BGR, 320, 120, QV_FORMAT_BGR, 640, 121, QV_ERROR_BAD_SIZE},
        {"bgr width 0", kWidth, QV_FORMAT_BGR, 0, 8, QV_FORMAT_BGR, 64, 8, QV_ERROR_BAD_SIZE},
        {"bgr height 0", kHeight, QV_FORMAT_BGR, 64, 0, QV_FORMAT_BGR, 64, 8, QV_ERROR_BAD_SIZE},
        {"bgr from 1 row", kHeight, QV_FORMAT_BGR, 64, 8, QV_FORMAT_BGR, 64, 1, QV_ERROR_BAD_SIZE},
        {"bgr to 1 row", kHeight, QV_FORMAT_BGR, 64, 1, QV_FORMAT_BGR, 64, 8, QV_STATUS_OK},
        {"bgr 65536 wide", kWidth, QV_FORMAT_BGR, 65536, 1, QV_FORMAT_BGR, 64, 1, QV_ERROR_BAD_SIZE},
        {"bgr formats differ", kWidth, QV_FORMAT_BGRA, 32, 8, QV_FORMAT_BGR, 64, 8, QV_ERROR_BAD_FORMAT},
        {"bgra widths differ", kHeight, QV_FORMAT_BGRA, 32, 8, QV_FORMAT_BGRA, 64, 4, QV_ERROR_BAD_SIZE},
        {"bgra height 0 dst", kHeight, QV_FORMAT_BGRA, 64, 0, QV_FORMAT_BGRA, 64, 8, QV_ERROR_BAD_SIZE},
        {"bgra height 0 src", kHeight, QV_FORMAT_BGRA, 64, 8, QV_FORMAT_BGRA, 64, 0, QV_ERROR_BAD_SIZE},
        {"bgra from 1 row", kHeight, QV_FORMAT_BGRA, 64, 2, QV_FORMAT_BGRA, 64, 1, QV_ERROR_BAD_SIZE},
        {"bgra 65536 high", kHeight, QV_FORMAT_BGRA, 64, 65536, QV_FORMAT_BGRA, 64, 2, QV_ERROR_BAD_SIZE},
        {"bgra 65535 wide", kWidth, QV_FORMAT_BGRA, 65535, 1, QV_FORMAT_BGRA, 64, 1, QV_STATUS_OK},
        {"bgra width 0", kWidth, QV_FORMAT_BGRA, 64, 4, QV_FORMAT_BGRA, 0, 4, QV_ERROR_BAD_SIZE},
        // NV12: every size even, heights of 2 rows or more.
        {"nv12 whole", kWhole, QV_FORMAT_NV12, 320, 120, QV_FORMAT_NV12, 640, 240, QV_ERROR_NOT_IMPLEMENTED},
        {"nv12 whole odd", kWhole, QV_FORMAT_NV12, 320, 121, QV_FORMAT_NV12, 640, 240, QV_ERROR_BAD_SIZE},
        {"nv12 width odd", kWidth, QV_FORMAT_NV12, 321, 240, QV_FORMAT_NV12, 640, 240, QV_ERROR_BAD_SIZE},
        {"nv12 width odd height", kWidth, QV_FORMAT_NV12, 320, 241, QV_FORMAT_NV12, 640, 241, QV_ERROR_BAD_SIZE},
        {"nv12 height odd", kHeight, QV_FORMAT_NV12, 640, 121, QV_FORMAT_NV12, 640, 240, QV_ERROR_BAD_SIZE},
        {"nv12 height odd width", kHeight, QV_FORMAT_NV12, 641, 120, QV_FORMAT_NV12, 641, 240, QV_ERROR_BAD_SIZE},
        {"nv12 height 0", kHeight, QV_FORMAT_NV12, 64, 0, QV_FORMAT_NV12, 64, 4, QV_ERROR_BAD_SIZE},
        {"nv12 height from 0", kHeight, QV_FORMAT_NV12, 64, 4, QV_FORMAT_NV12, 64, 0, QV_ERROR_BAD_SIZE},
        {"nv12 formats differ", kWidth, QV_FORMAT_I420, 320, 240, QV_FORMAT_NV12, 640, 240, QV_ERROR_BAD_FORMAT},
        {"nv12 65536 wide", kWidth, QV_FORMAT_NV12, 65536, 2, QV_FORMAT_NV12, 64, 2, QV_ERROR_BAD_SIZE},
        {"nv12 height", kHeight, QV_FORMAT_NV12, 64, 2, QV_FORMAT_NV12, 64, 4, QV_STATUS_OK},
    };
    // Stays in place for the whole table, so accepted rows end in a spy too and need no meaningful
    // pixels, even at 65535 wide.
    Spies spies;
    for (const StatusCase& c : cases) {
        Pair p = images(c.df, c.dw, c.dh, c.sf, c.sw, c.sh, c.ddepth, c.sdepth);
        EXPECT_EQ(call(c.entry, p.d->image(), p.s->image()), c.expected) << c.name;
        // Accepted rows are expected to reach a family, so only refused ones must leave the log
        // empty.
        if (c.expected != QV_STATUS_OK) {
            EXPECT_TRUE(g_seen.empty()) << c.name << ": a kernel ran on a refused call";
        }
        // Without this, an accepted row's entries would count against the refused row after it:
        // "s422 480 to 241" is served, and "s420 480 to 241", the next row, must find the log
        // empty.
        g_seen.clear();
    }
}

// The image that is not null is a valid one, so the missing pointer is the only reason to refuse.
// Between them the calls leave out the destination and the source.
TEST(ResizeRoutes, NullsAnswerMinusTwo)
{
    Pair p = images(QV_FORMAT_BGR, 320, 240, QV_FORMAT_BGR, 640, 240);
    EXPECT_EQ(qvResizeImage(nullptr, p.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeImageWidth(p.d->image(), nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeImageHeight(p.d->image(), nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeImageWidth(nullptr, p.s->image()), QV_ERROR_NULL_POINTER);
    // Repeats the missing destination with a planar format, as the source's format may lead to a
    // different route from BGR's.
    Pair y = images(QV_FORMAT_Y444, 320, 240, QV_FORMAT_Y444, 640, 240);
    EXPECT_EQ(qvResizeImageWidth(nullptr, y.s->image()), QV_ERROR_NULL_POINTER);
}

// One plane of a resize as its layout gives it: samples of `channels`
// interleaved components (2 for NV12's U/V pairs, 3 for BGR, 4 for BGRA),
// `bytes` to a sample, and the plane's size in pixels of those components.
struct PlaneGeometry {
    uint32_t plane, channels, bytes;
    // Sizes count pixels, not samples or bytes. The U/V plane of an NV12 image 640 wide has a
    // width of 320 with 2 channels, so one row holds 640 samples.
    uint32_t dw, dh, sw, sh;
};

// One resize with the geometry expected of each plane. The plane sizes are written out in the
// table instead of being asked of the format, so they are an independent statement of the layout.
struct FilterCase {
    const char* name;
    Entry entry;
    eColorFormat f;
    uint32_t dw, dh, sw, sh;
    std::vector<PlaneGeometry> planes;
};

// Reads one sample as a number. The x here counts samples, so callers multiply a pixel index by
// the channel count and add the component.
uint32_t sample(const qvts::GuardedPlane& p, uint32_t bytes, uint32_t x, uint32_t y)
{
    const unsigned char* r = p.row(y) + size_t{x} * bytes;
    // Two-byte samples are put together low byte first, whatever the host's byte order: bytes
    // 0x34, 0x12 give 0x1234.
    return bytes == 1 ? r[0] : uint32_t(r[0] | r[1] << 8);
}

// The exact mean of the source samples destination j covers, each weighted
// by the length of its overlap, and the end-aligned linear interpolation:
// both over one line of S source values read by at(i), in double.
template <class At>
double area_mean(At at, uint32_t S, uint32_t D, uint32_t j)
{
    // Both lines are laid on a common scale of S * D units, where a source sample is D long and a
    // destination sample S long, so every edge is a whole number. For 8 to 3 and j = 1, the
    // destination covers 8 to 16, and sources 2, 3, 4 and 5 overlap it by 1, 3, 3 and 1.
    double acc = 0;
    // Starts at the source sample containing the left edge (1 * 8 / 3 = 2 in that example) and
    // stops at the first one that begins at or past the right edge. The products are taken in 64
    // bits because a size times an index can pass 32 bits.
    for (uint32_t i = uint32_t(uint64_t{j} * S / D); i < S && uint64_t{i} * D < uint64_t{j + 1} * S; ++i) {
        const double lo = std::max<double>(double(i) * D, double(j) * S);
        const double hi = std::min<double>(double(i + 1) * D, double(j + 1) * S);
        acc += (hi - lo) * at(i);
    }
    // The overlaps of one destination sample add up to S, 1 + 3 + 3 + 1 = 8 above, so this
    // division turns the sum into a mean.
    return acc / S;
}

template <class At>
double end_aligned_line(At at, uint32_t S, uint32_t D, uint32_t j)
{
    // With one source sample there is no neighbour to blend and S - 2 would wrap around; with one
    // destination sample the division by D - 1 would be by zero. Both cases take the first sample.
    if (S == 1 || D == 1)
        return at(0);
    // Maps the first destination sample onto the first source sample and the last onto the last.
    // For 5 to 6, j = 1 lands at 1 * 4 / 5 = 0.8, a blend of 0.2 of source 0 and 0.8 of source 1.
    const double pos = double(j) * (S - 1) / (D - 1);
    // Held to S - 2 so that at(i + 1) stays inside the line. For 5 to 6, j = 5 gives position 4; i
    // becomes 3 and the fraction 1, which yields exactly source 4.
    const uint32_t i = std::min<uint32_t>(uint32_t(pos), S - 2);
    const double f = pos - i;
    return at(i) * (1 - f) + at(i + 1) * f;
}

// Every plane a route writes, against the filter its direction stands for:
// reductions the area mean, enlargements the end-aligned line, widths and
// heights apart. The bounds are the kernels' stated precision: the mean
// rounded to nearest (either neighbour at a tie); the line within half a
// level plus the weights' 15-bit truncation of the largest step; a height
// reduction at most half a level above the mean and below it by the shifts
// of its two partial weights and the truncation of its normalising factor.
TEST(ResizeRoutes, EachPlaneIsResampledByItsDirectionsFilter)
{
    // Each row changes one direction only, including those sent through the whole-image entry
    // point. The ratios sit on and around likely switching points: 900 to 450 is exactly 2 to 1,
    // 900 to 300 exactly 3 to 1, 900 to 299 just beyond it, and 640 to 641 the smallest possible
    // enlargement. A new row needs a geometry entry for each plane it wants compared; a plane left
    // out is not checked against the filter.
    const FilterCase cases[] = {
        {"imc2 640 to 320",
         kWidth,
         QV_FORMAT_IMC2,
         320,
         64,
         640,
         64,
         {{0, 1, 1, 320, 64, 640, 64}, {1, 1, 1, 160, 32, 320, 32}, {2, 1, 1, 160, 32, 320, 32}}},
        {"i420 320 to 720",
         kWhole,
         QV_FORMAT_I420,
         720,
         64,
         320,
         64,
         {{0, 1, 1, 720, 64, 320, 64}, {1, 1, 1, 360, 32, 160, 32}, {2, 1, 1, 360, 32, 160, 32}}},
        {"y422 320 to 720",
         kWidth,
         QV_FORMAT_Y422,
         720,
         64,
         320,
         64,
         {{0, 1, 1, 720, 64, 320, 64}, {1, 1, 1, 360, 64, 160, 64}, {2, 1, 1, 360, 64, 160, 64}}},
        {"y444 320 to 720",
         kWidth,
         QV_FORMAT_Y444,
         720,
         4,
         320,
         4,
         {{0, 1, 1, 720, 4, 320, 4}, {1, 1, 1, 720, 4, 320, 4}, {2, 1, 1, 720, 4, 320, 4}}},
        {"y400 900 to 300", kWidth, QV_FORMAT_Y400, 300, 4, 900, 4, {{0, 1, 1, 300, 4, 900, 4}}},
        {"y400 900 to 299", kWidth, QV_FORMAT_Y400, 299, 4, 900, 4, {{0, 1, 1, 299, 4, 900, 4}}},
        {"y400 900 to 450", kWidth, QV_FORMAT_Y400, 450, 4, 900, 4, {{0, 1, 1, 450, 4, 900, 4}}},
        {"y422 height 64 to 40",
         kHeight,
         QV_FORMAT_Y422,
         64,
         40,
         64,
         64,
         {{0, 1, 1, 64, 40, 64, 64}, {1, 1, 1, 32, 40, 32, 64}, {2, 1, 1, 32, 40, 32, 64}}},
        {"yv12 height 64 to 96",
         kWhole,
         QV_FORMAT_YV12,
         64,
         96,
         64,
         64,
         {{0, 1, 1, 64, 96, 64, 64}, {1, 1, 1, 32, 48, 32, 32}, {2, 1, 1, 32, 48, 32, 32}}},
        {"s420 width 64 to 40",
         kWidth,
         QV_FORMAT_S420,
         40,
         8,
         64,
         8,
         {{0, 1, 2, 40, 8, 64, 8}, {1, 1, 2, 20, 4, 32, 4}, {2, 1, 2, 20, 4, 32, 4}}},
        {"p422 height 8 to 13",
         kHeight,
         QV_FORMAT_P422,
         64,
         13,
         64,
         8,
         {{0, 1, 2, 64, 13, 64, 8}, {1, 1, 2, 32, 13, 32, 8}, {2, 1, 2, 32, 13, 32, 8}}},
        {"s400 width 8 to 13", kWidth, QV_FORMAT_S400, 13, 2, 8, 2, {{0, 1, 2, 13, 2, 8, 2}}},
        {"bgra 640 to 320", kWidth, QV_FORMAT_BGRA, 320, 4, 640, 4, {{0, 4, 1, 320, 4, 640, 4}}},
        {"bgra 1920 to 640", kWhole, QV_FORMAT_BGRA, 640, 2, 1920, 2, {{0, 4, 1, 640, 2, 1920, 2}}},
        {"bgra 1920 to 639", kWidth, QV_FORMAT_BGRA, 639, 2, 1920, 2, {{0, 4, 1, 639, 2, 1920, 2}}},
        {"bgra 640 to 641", kWidth, QV_FORMAT_BGRA, 641, 2, 640, 2, {{0, 4, 1, 641, 2, 640, 2}}},
        {"bgra height 64 to 40", kHeight, QV_FORMAT_BGRA, 10, 40, 10, 64, {{0, 4, 1, 10, 40, 10, 64}}},
        {"bgra height 40 to 64", kWhole, QV_FORMAT_BGRA, 10, 64, 10, 40, {{0, 4, 1, 10, 64, 10, 40}}},
        {"bgr 1920 to 1919", kWidth, QV_FORMAT_BGR, 1919, 2, 1920, 2, {{0, 3, 1, 1919, 2, 1920, 2}}},
        {"bgr 5 to 6", kWidth, QV_FORMAT_BGR, 6, 2, 5, 2, {{0, 3, 1, 6, 2, 5, 2}}},
        {"bgr height 8 to 3", kHeight, QV_FORMAT_BGR, 10, 3, 10, 8, {{0, 3, 1, 10, 3, 10, 8}}},
        {"nv12 640 to 320",
         kWidth,
         QV_FORMAT_NV12,
         320,
         4,
         640,
         4,
         {{0, 1, 1, 320, 4, 640, 4}, {1, 2, 1, 160, 2, 320, 2}}},
        {"nv12 1920 to 1280",
         kWidth,
         QV_FORMAT_NV12,
         1280,
         2,
         1920,
         2,
         {{0, 1, 1, 1280, 2, 1920, 2}, {1, 2, 1, 640, 1, 960, 1}}},
        {"nv12 1920 to 638",
         kWidth,
         QV_FORMAT_NV12,
         638,
         2,
         1920,
         2,
         {{0, 1, 1, 638, 2, 1920, 2}, {1, 2, 1, 319, 1, 960, 1}}},
        {"nv12 242 to 484",
         kWidth,
         QV_FORMAT_NV12,
         484,
         2,
         242,
         2,
         {{0, 1, 1, 484, 2, 242, 2}, {1, 2, 1, 242, 1, 121, 1}}},
        {"nv12 480 to 240 rows",
         kHeight,
         QV_FORMAT_NV12,
         64,
         240,
         64,
         480,
         {{0, 1, 1, 64, 240, 64, 480}, {1, 2, 1, 32, 120, 32, 240}}},
        {"nv12 240 to 480 rows",
         kWhole,
         QV_FORMAT_NV12,
         64,
         480,
         64,
         240,
         {{0, 1, 1, 64, 480, 64, 240}, {1, 2, 1, 32, 240, 32, 120}}},
    };
    // The generator runs on through all the rows, so adding or moving a row changes the pixels of
    // those after it.
    std::mt19937_64 rng(qvts::test_seed() + 29);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p = images(c.f, c.dw, c.dh, c.f, c.sw, c.sh);
        p.s->fill_random(rng);
        // The destination gets random content too, so samples a kernel fails to write are very
        // unlikely to match the expected values by chance.
        p.d->fill_random(rng);
        // Copies the descriptor only, to show that the call leaves it alone. The pixels are not
        // part of this comparison, as the destination's are meant to change.
        const IMAGE before = *p.d->image();
        ASSERT_EQ(call(c.entry, p.d->image(), p.s->image()), QV_STATUS_OK);
        // This check and the next come before the pixel loops because a failed ASSERT there leaves
        // the test at once.
        EXPECT_EQ(std::memcmp(&before, p.d->image(), sizeof(IMAGE)), 0) << "descriptor written";
        EXPECT_EQ(p.d->damage(), "");
        for (const PlaneGeometry& g : c.planes) {
            const qvts::GuardedPlane &src = p.s->plane(g.plane), &dst = p.d->plane(g.plane);
            // Largest sample value, which scales the tolerance for enlargements.
            const double top = g.bytes == 1 ? 255.0 : 65535.0;
            const bool horizontal = g.dw != g.sw;
            // Guards the table: a plane may change along one axis only, as the comparison below
            // applies a single filter.
            ASSERT_TRUE(horizontal ? g.dh == g.sh : g.dw == g.sw);
            // From here on both directions are treated alike: S and D are the lengths along the
            // resampled axis, and lines counts the rows or columns across it.
            const uint32_t S = horizontal ? g.sw : g.sh, D = horizontal ? g.dw : g.dh;
            const uint32_t lines = horizontal ? g.dh : g.dw;
            for (uint32_t line = 0; line < lines; ++line)
                for (uint32_t k = 0; k < g.channels; ++k) {
                    // Presents one component of one row or column as a plain sequence to the
                    // filters. Along a row, neighbours are g.channels samples apart: with 2
                    // channels and k = 1, index 3 reads sample 7. Down a column, the sample
                    // position is fixed and i picks the row.
                    const auto at = [&](uint32_t i) {
                        return double(horizontal ? sample(src, g.bytes, i * g.channels + k, line)
                                                 : sample(src, g.bytes, line * g.channels + k, i));
                    };
                    for (uint32_t j = 0; j < D; ++j) {
                        const double got = horizontal ? sample(dst, g.bytes, j * g.channels + k, line)
                                                      : sample(dst, g.bytes, line * g.channels + k, j);
                        // A lambda, so the text is put together only when an assertion fails; it
                        // is streamed for one sample in many thousands at most.
                        const auto where = [&] {
                            return testing::Message() << "plane " << g.plane << " line " << line << " component " << k
                                                      << " sample " << j << " of " << S << " to " << D;
                        };
                        if (D > S) {
                            const double e = end_aligned_line(at, S, D, j);
                            // The second term grows with the sample range: about 0.008 for 8-bit
                            // samples, so 0.508 in all, and about 2 for 16-bit ones, so 2.5 in
                            // all.
                            ASSERT_LE(std::fabs(got - e), 0.5 + top / 32768) << where() << ": " << got << " for " << e;
                        } else if (horizontal) {
                            const double e = area_mean(at, S, D, j);
                            // The tiny extra term covers the rounding of the double arithmetic, so
                            // that an exact tie can go to either neighbour.
                            ASSERT_LE(std::fabs(got - e), 0.5 + 1e-9) << where() << ": " << got << " for " << e;
                        } else {
                            const double e = area_mean(at, S, D, j);
                            // The division is done in whole numbers on purpose, to repeat the
                            // truncation of the 15-bit factor D / S. For 64 to 40 rows it gives 40
                            // * 32768 / 64 = 20480 with nothing lost. The shift stays within 32
                            // bits for D below 131072.
                            const double nm = double((D << 15) / S);
                            // How far below the mean a result may fall: rounding, the two partial
                            // weights (doubled for two-byte samples), and the share of the mean
                            // lost when the factor was truncated. For 8-bit rows from 64 to 40
                            // that is 0.5 + 2 * 40 / 64 = 1.75, with a last term of 0.
                            const double loss =
                                0.5 + 2.0 * (g.bytes == 1 ? 1.0 : 2.0) * D / S + e * (1 - nm * S / (D * 32768.0));
                            // The two limits are checked apart because the truncations only ever
                            // lower the result; a single symmetric bound would let values that are
                            // too high pass.
                            ASSERT_LE(got - e, 0.5 + 1e-9) << where() << ": " << got << " for " << e;
                            ASSERT_GE(got - e, -loss) << where() << ": " << got << " for " << e;
                        }
                    }
                }
        }
    }
}

TEST(ResizeRoutes, ExceptionsResetAndAnswerMinusSixWhereHandled)
{
    Spies spies;
    // Has to follow the Spies constructor, which clears the switch. The sizes used below are all
    // acceptable ones, since a refused call would return before any spy could throw.
    g_throw = true;
    Pair i420 = images(QV_FORMAT_I420, 320, 64, QV_FORMAT_I420, 640, 64);
    EXPECT_EQ(qvResizeImageWidth(i420.d->image(), i420.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    Pair y400 = images(QV_FORMAT_Y400, 64, 32, QV_FORMAT_Y400, 64, 64);
    EXPECT_EQ(qvResizeImageHeight(y400.d->image(), y400.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    // The Y400 width route has no handler: the exception reaches the caller.
    Pair y400w = images(QV_FORMAT_Y400, 32, 64, QV_FORMAT_Y400, 64, 64);
    // Expecting the spy's own exception type shows that it arrives unchanged. This pins down
    // current behaviour: adding a handler to the route would make the test fail.
    EXPECT_THROW(qvResizeImageWidth(y400w.d->image(), y400w.s->image()), std::runtime_error);
}

// The same throwing spies, now for the interleaved formats. Some calls go through the general
// entry points and some straight to a format's own function, so the handler is shown to cover both
// ways in.
TEST(ResizeRoutes, PixelRoutesHandleExceptionsOnlyWhereBuiltTo)
{
    Spies spies;
    g_throw = true;
    Pair bgra = images(QV_FORMAT_BGRA, 320, 4, QV_FORMAT_BGRA, 640, 4);
    EXPECT_EQ(qvResizeImageWidth(bgra.d->image(), bgra.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    Pair bgrah = images(QV_FORMAT_BGRA, 32, 4, QV_FORMAT_BGRA, 32, 8);
    // An 8 to 4 row reduction is used for both BGRA functions, so the whole-image one has a single
    // direction to serve and reaches a kernel.
    EXPECT_EQ(qvResizeBGRAImageHeight(bgrah.d->image(), bgrah.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    EXPECT_EQ(qvResizeBGRAImage(bgrah.d->image(), bgrah.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    Pair nv12 = images(QV_FORMAT_NV12, 320, 4, QV_FORMAT_NV12, 640, 4);
    EXPECT_EQ(qvResizeImageWidth(nv12.d->image(), nv12.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    Pair nv12h = images(QV_FORMAT_NV12, 32, 4, QV_FORMAT_NV12, 32, 8);
    EXPECT_EQ(qvResizeImage(nv12h.d->image(), nv12h.s->image()), QV_ERROR_EXCEPTION_OCCURED);
    // The BGR routes have none.
    Pair bgr = images(QV_FORMAT_BGR, 320, 4, QV_FORMAT_BGR, 640, 4);
    // As with the Y400 width route, both BGR directions are held to letting the exception through
    // to the caller.
    EXPECT_THROW(qvResizeImageWidth(bgr.d->image(), bgr.s->image()), std::runtime_error);
    Pair bgrh = images(QV_FORMAT_BGR, 32, 4, QV_FORMAT_BGR, 32, 8);
    EXPECT_THROW(qvResizeImageHeight(bgrh.d->image(), bgrh.s->image()), std::runtime_error);
}

TEST(ResizeRoutes, PixelRoutesRefuseNullsThemselves)
{
    Pair bgr = images(QV_FORMAT_BGR, 320, 4, QV_FORMAT_BGR, 640, 4);
    EXPECT_EQ(qvResizeImageWidth(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    // From here the format-specific functions are called directly, so a null check made only in
    // the general entry points would not be enough.
    EXPECT_EQ(qvResizeBGRImageWidth(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeBGRImageHeight(bgr.d->image(), nullptr), QV_ERROR_NULL_POINTER);
    // The BGR source is the wrong format for this function, yet the missing destination must be
    // reported first. The NV12 calls below rely on the same order: nulls before formats.
    EXPECT_EQ(qvResizeBGRAImageWidth(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeBGRAImageHeight(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeBGRAImage(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeNV12ImageWidth(bgr.d->image(), nullptr), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeNV12ImageHeight(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvResizeNV12Image(nullptr, bgr.s->image()), QV_ERROR_NULL_POINTER);
    // A BGR source is not the NV12 or BGRA routes' format.
    EXPECT_EQ(qvResizeNV12ImageWidth(bgr.d->image(), bgr.s->image()), QV_ERROR_BAD_FORMAT);
    EXPECT_EQ(qvResizeBGRAImageWidth(bgr.d->image(), bgr.s->image()), QV_ERROR_BAD_FORMAT);
}

// When neither direction changes, the whole-image entry point must succeed and reproduce the
// source exactly. No spies are installed, so the copy is really made. The width of 66 gives chroma
// planes of 33 by 5, odd in both directions, which a copy working in even steps would get wrong.
TEST(ResizeRoutes, EqualSizesCopy)
{
    Pair p = images(QV_FORMAT_I420, 66, 10, QV_FORMAT_I420, 66, 10);
    // A fixed seed, so this image is the same on every run.
    std::mt19937_64 rng(5);
    const_cast<qvts::GuardedImage&>(*p.s).fill_random(rng);
    EXPECT_EQ(qvResizeImage(p.d->image(), p.s->image()), QV_STATUS_OK);
    EXPECT_TRUE(p.d->same_pixels(*p.s));
}

} // namespace

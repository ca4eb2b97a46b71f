// The title dispatchers and the mixing-buffer entry points: every format
// value through each of the nine entries, held against the routing tables
// written out here (a listed status with nothing written, or the same
// status and bytes as a direct call of the listed function); their edge
// cases; and -6 from every guarded function they reach, passed on as it is.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_mixing_buffer.h"
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_color_conversion/qv_packed_422_title/qv_packed_422_title_families.h"
#include "qv_color_conversion/qv_rgb_buffer.h"
#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_color_conversion/qv_title_compositing.h"
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"
#include "qv_color_conversion/qv_yuv422_to_bgr/qv_yuv422_to_bgr_families.h"

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using Call = std::function<eQvStatus(const IMAGE*, const IMAGE*, uint32_t)>;

constexpr uint32_t kWidth = 6, kHeight = 2, kStride = 64;
constexpr size_t kBytes = kStride * kHeight;

struct Pictures {
    std::vector<uint8_t> source, destination;
    std::vector<uint8_t> alpha;
    IMAGE s{}, d{};

    Pictures(uint32_t sourceFormat, uint32_t destinationFormat, bool withAlpha, uint32_t seed)
        : source(kBytes), destination(kBytes), alpha(kWidth * kHeight)
    {
        std::mt19937 rng(seed);
        for (auto* v : {&source, &destination, &alpha})
            for (auto& b : *v)
                b = static_cast<uint8_t>(rng());
        s.format.colorFormat = static_cast<eColorFormat>(sourceFormat);
        s.format.dimension = {kWidth, kHeight};
        s.pvPlane[0] = source.data();
        s.planeStride[0] = kStride;
        if (withAlpha) {
            s.pvPlane[ALPHA_PLANE] = alpha.data();
            s.planeStride[ALPHA_PLANE] = kWidth;
        }
        d.format.colorFormat = static_cast<eColorFormat>(destinationFormat);
        d.format.dimension = {kWidth, kHeight};
        d.pvPlane[0] = destination.data();
        d.planeStride[0] = kStride;
    }
};

Call three(eQvStatus (*f)(const IMAGE*, const IMAGE*, uint32_t))
{
    return f;
}

Call two(eQvStatus (*f)(const IMAGE*, const IMAGE*))
{
    return [f](const IMAGE* d, const IMAGE* s, uint32_t) { return f(d, s); };
}

// What an entry does with one pairing: a status, or the function it hands
// the call to.
using Route = std::variant<eQvStatus, Call>;

bool title_known(uint32_t f)
{
    return f == 5 || f == 6 || f == 10 || f == 11 || (f >= 16 && f <= 26);
}

Route to_title(uint32_t f, uint32_t)
{
    switch (f) {
    case 3: return three(&qvConvertBGRToTitle);
    case 4: return three(&qvConvertBGRAToTitle);
    case 7: return three(&qvConvertUYVYToTitle);
    case 8: return three(&qvConvertYUY2ToTitle);
    case 9: return three(&qvConvertYVYUToTitle);
    default: return title_known(f) ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
    }
}

Route to_np_title(uint32_t f, uint32_t)
{
    switch (f) {
    case 3: return QV_ERROR_UNSUPPORTED;
    case 4: return three(&qvConvertBGRAToNPTitle);
    case 7: return three(&qvConvertUYVYToNPTitle);
    case 8: return three(&qvConvertYUY2ToNPTitle);
    case 9: return three(&qvConvertYVYUToNPTitle);
    default: return title_known(f) ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
    }
}

Route add_to_title(uint32_t f, uint32_t)
{
    switch (f) {
    case 3: return three(&qvAddBGRToTitle);
    case 4: return three(&qvAddBGRAToTitle);
    case 7: return three(&qvAddUYVYToTitle);
    case 8: return three(&qvAddYUY2ToTitle);
    case 9: return three(&qvAddYVYUToTitle);
    default: return title_known(f) ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
    }
}

Route title_to_image(uint32_t f, uint32_t)
{
    if (f == 4)
        return two(&qvConvertTitleToBGRA);
    const bool known = f == 3 || (f >= 5 && f <= 11) || (f >= 16 && f <= 26);
    return known ? QV_ERROR_UNSUPPORTED : QV_ERROR_BAD_FORMAT;
}

Route title_to_image_untouched(uint32_t, uint32_t)
{
    return QV_ERROR_UNSUPPORTED;
}

bool packed(uint32_t f)
{
    return f == 7 || f == 8 || f == 9;
}
bool deep(uint32_t f)
{
    return f == 37 || f == 38 || f == 43;
}

Route add_image_to_buffer(uint32_t f, uint32_t)
{
    if (f == 3)
        return three(&qvAddBGRToXYZYBuffer);
    if (f == 4)
        return three(&qvAddBGRAToXYZYBuffer);
    if (packed(f) || deep(f))
        return three(&qvAddXYZYToXYZYBuffer);
    return QV_ERROR_UNSUPPORTED;
}

// The front end of the packed sources, without an alpha plane.
Route add_packed_to_buffer(uint32_t f, uint32_t b)
{
    if (b != 7 && b != 8 && b != 37)
        return QV_ERROR_BAD_FORMAT;
    if (b == 37) {
        if (packed(f))
            return three(&QuovantSoftware::qvAddXYZYToY216Buffer_8u16u);
        if (f == 37 || f == 38)
            return three(&QuovantSoftware::qvAddY21XToY216Buffer_16u);
        if (f == 43)
            return three(&QuovantSoftware::qvAddQV10ToY216Buffer_16u);
        return QV_ERROR_BAD_FORMAT;
    }
    return packed(f) ? Route{three(&QuovantSoftware::qvAddXYZYToXYZYBuffer_8u)} : Route{QV_ERROR_BAD_FORMAT};
}

Route move_image_to_buffer(uint32_t f, uint32_t)
{
    if (f == 3)
        return three(&qvMoveBGRToXYZYBuffer);
    if (f == 4)
        return three(&qvMoveBGRAToXYZYBuffer);
    if (packed(f) || deep(f))
        return three(&qvMoveXYZYToXYZYBuffer);
    return QV_ERROR_UNSUPPORTED;
}

Route move_image_to_any_buffer(uint32_t f, uint32_t b)
{
    const bool buffer = b == 7 || b == 8 || b == 37;
    if (f == 3 && buffer)
        return three(&qvMoveBGRToXYZYBuffer);
    if (f == 4 && b == 3)
        return two(&qvMoveBGRAToBGRBuffer);
    if (f == 4 && buffer)
        return three(&qvMoveBGRAToXYZYBuffer);
    if (packed(f) && buffer)
        return three(&qvMoveXYZYToXYZYBuffer);
    return QV_ERROR_UNSUPPORTED;
}

struct Entry {
    const char* name;
    Call call;
    std::vector<uint32_t> destinations;
    Route (*route)(uint32_t source, uint32_t destination);
};

const std::vector<Entry>& entries()
{
    static const std::vector<Entry> all = {
        {"qvConvertImageToTitle", three(&qvConvertImageToTitle), {4, 3}, &to_title},
        {"qvConvertImageToNPTitle", three(&qvConvertImageToNPTitle), {4, 7}, &to_np_title},
        {"qvAddImageToTitle", three(&qvAddImageToTitle), {4, 8}, &add_to_title},
        {"qvConvertTitleToImage", two(&qvConvertTitleToImage), {4, 3, 7}, &title_to_image},
        {"qvAddTitleToImage", three(&qvAddTitleToImage), {4, 3, 7, 37}, &title_to_image_untouched},
        {"qvAddImageToXYZYBuffer", three(&qvAddImageToXYZYBuffer), {7, 8, 37, 9, 38}, &add_image_to_buffer},
        {"qvAddXYZYToXYZYBuffer", three(&qvAddXYZYToXYZYBuffer), {7, 8, 37, 9, 38, 4}, &add_packed_to_buffer},
        {"qvMoveImageToXYZYBuffer", three(&qvMoveImageToXYZYBuffer), {7, 8, 37, 9, 38}, &move_image_to_buffer},
        {"qvMoveImageToBuffer", three(&qvMoveImageToBuffer), {7, 8, 37, 3, 9, 38, 4}, &move_image_to_any_buffer},
    };
    return all;
}

std::vector<uint32_t> format_values()
{
    std::vector<uint32_t> v;
    for (uint32_t f = 0; f <= 46; ++f)
        v.push_back(f);
    v.push_back(0xFFFFFFFFu);
    return v;
}

TEST(TitleDispatch, EveryFormatValueThroughEveryEntryFollowsItsTable)
{
    for (const Entry& e : entries())
        for (uint32_t dst : e.destinations)
            for (uint32_t src : format_values())
                for (uint32_t r : {127u, 255u}) {
                    const std::string what = std::string(e.name) + " source " + std::to_string(src) +
                                             " destination " + std::to_string(dst) + " r " + std::to_string(r);
                    Pictures entry(src, dst, false, src * 977 + dst), direct(src, dst, false, src * 977 + dst);
                    const std::vector<uint8_t> before = entry.destination, sourceBefore = entry.source;
                    const eQvStatus got = e.call(&entry.d, &entry.s, r);
                    const Route route = e.route(src, dst);
                    if (const auto* status = std::get_if<eQvStatus>(&route)) {
                        ASSERT_EQ(got, *status) << what;
                        ASSERT_EQ(entry.destination, before) << what << ": written";
                    } else {
                        const eQvStatus want = std::get<Call>(route)(&direct.d, &direct.s, r);
                        ASSERT_EQ(got, want) << what;
                        ASSERT_EQ(entry.destination, direct.destination) << what;
                    }
                    ASSERT_EQ(entry.source, sourceBefore) << what << ": source written";
                }
}

TEST(TitleDispatch, ANullSourceIsMinusTwoWhateverTheDestination)
{
    for (const Entry& e : entries())
        for (uint32_t dst : e.destinations) {
            Pictures p(4, dst, false, 1);
            EXPECT_EQ(e.call(&p.d, nullptr, 255), QV_ERROR_NULL_POINTER) << e.name;
            EXPECT_EQ(e.call(nullptr, nullptr, 255), QV_ERROR_NULL_POINTER) << e.name;
        }
    // A null destination reaches the function, which says -2 too.
    Pictures p(4, 4, false, 2);
    for (const char* name : {"qvConvertImageToTitle", "qvConvertImageToNPTitle", "qvAddImageToTitle",
                             "qvConvertTitleToImage", "qvAddTitleToImage", "qvAddImageToXYZYBuffer",
                             "qvMoveImageToXYZYBuffer"})
        for (const Entry& e : entries())
            if (std::string(e.name) == name) {
                EXPECT_EQ(e.call(nullptr, &p.s, 255), QV_ERROR_NULL_POINTER) << name;
            }
}

TEST(TitleDispatch, TheEdgeCasesOfTheBufferEntries)
{
    // NV12 is not served, even with no buffer at all.
    Pictures nv12(QV_FORMAT_NV12, QV_FORMAT_UYVY, false, 3);
    EXPECT_EQ(qvAddImageToXYZYBuffer(nullptr, &nv12.s, 127), QV_ERROR_UNSUPPORTED);
    EXPECT_EQ(qvMoveImageToXYZYBuffer(nullptr, &nv12.s, 127), QV_ERROR_UNSUPPORTED);
    // 16-bit and QV10 images go into Y216 buffers only.
    for (uint32_t src : {37u, 38u, 43u})
        for (uint32_t dst : {7u, 8u}) {
            Pictures p(src, dst, false, 4);
            const auto before = p.destination;
            EXPECT_EQ(qvAddImageToXYZYBuffer(&p.d, &p.s, 127), QV_ERROR_BAD_FORMAT) << src << " into " << dst;
            EXPECT_EQ(p.destination, before);
        }
    // Y216: not served by the second move entry, moved by the first.
    {
        Pictures a(QV_FORMAT_Y216, QV_FORMAT_Y216, false, 5), b(QV_FORMAT_Y216, QV_FORMAT_Y216, false, 5);
        const auto before = a.destination;
        EXPECT_EQ(qvMoveImageToBuffer(&a.d, &a.s, 200), QV_ERROR_UNSUPPORTED);
        EXPECT_EQ(a.destination, before);
        EXPECT_EQ(qvMoveImageToXYZYBuffer(&a.d, &a.s, 200), QV_STATUS_OK);
        EXPECT_NE(a.destination, before);
        EXPECT_EQ(QuovantSoftware::qvMoveY21XToY216Buffer_16u(&b.d, &b.s, 200), QV_STATUS_OK);
        EXPECT_EQ(a.destination, b.destination);
    }
    // BGRA into BGR: checked, then not built.
    {
        Pictures p(QV_FORMAT_BGRA, QV_FORMAT_BGR, false, 6);
        const auto before = p.destination;
        EXPECT_EQ(qvMoveImageToBuffer(&p.d, &p.s, 255), QV_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(p.destination, before);
    }
    // A title onto an image: refused, both untouched.
    {
        Pictures p(QV_FORMAT_BGRA, QV_FORMAT_BGRA, false, 7);
        const auto d = p.destination, s = p.source;
        EXPECT_EQ(qvAddTitleToImage(&p.d, &p.s, 255), QV_ERROR_UNSUPPORTED);
        EXPECT_EQ(p.destination, d);
        EXPECT_EQ(p.source, s);
    }
}

// With an alpha plane the blend runs and the region alpha has no part:
// region alphas 0 and 255 give one buffer, the blend's own.
TEST(TitleDispatch, AnAlphaPlaneChoosesTheBlendWhateverTheRegionAlpha)
{
    const struct {
        uint32_t source, buffer;
        eQvStatus (*blend)(const IMAGE*, const IMAGE*);
    } cases[] = {
        {7, 7, &QuovantSoftware::qvBlendXYZYToXYZYByPlane_8u},
        {9, 8, &QuovantSoftware::qvBlendXYZYToXYZYByPlane_8u},
        {8, 37, &QuovantSoftware::qvBlendXYZYToY216ByPlane_8u16u},
        {38, 37, &QuovantSoftware::qvBlendY21XToY216ByPlane_16u},
        {43, 37, &QuovantSoftware::qvBlendQV10ToY216ByPlane_16u},
    };
    for (const auto& c : cases) {
        Pictures at0(c.source, c.buffer, true, 8), at255(c.source, c.buffer, true, 8), direct(c.source, c.buffer, true, 8),
            plain(c.source, c.buffer, false, 8);
        EXPECT_EQ(qvAddImageToXYZYBuffer(&at0.d, &at0.s, 0), QV_STATUS_OK);
        EXPECT_EQ(qvAddImageToXYZYBuffer(&at255.d, &at255.s, 255), QV_STATUS_OK);
        EXPECT_EQ(c.blend(&direct.d, &direct.s), QV_STATUS_OK);
        EXPECT_EQ(at0.destination, at255.destination) << c.source << " into " << c.buffer;
        EXPECT_EQ(at0.destination, direct.destination) << c.source << " into " << c.buffer;
        EXPECT_EQ(qvAddImageToXYZYBuffer(&plain.d, &plain.s, 0), QV_STATUS_OK);
        EXPECT_NE(plain.destination, at0.destination) << "without the plane the region alpha counts";
    }
}

// ---- -6 from every guarded function the entries reach ----------------------------

template <class F>
struct Thrower;
template <class... A>
struct Thrower<void (*)(A...)> {
    static void call(A...) { throw std::runtime_error("kernel"); }
};

template <class Impl>
struct Swapped {
    typename Impl::function_t saved;
    Swapped() : saved(Impl::p.exchange(&Thrower<typename Impl::function_t>::call)) {}
    ~Swapped() { Impl::p.store(saved); }
};

struct GuardCase {
    const char* what;
    Call entry;
    uint32_t source, destination, regionAlpha;
    bool alphaPlane;
    std::function<eQvStatus(const Call&, Pictures&, uint32_t)> run;
};

template <class Impl>
std::function<eQvStatus(const Call&, Pictures&, uint32_t)> swapping()
{
    return [](const Call& entry, Pictures& p, uint32_t r) {
        Swapped<Impl> s;
        return entry(&p.d, &p.s, r);
    };
}

TEST(TitleDispatch, EveryGuardedFunctionReachedGivesMinusSixThroughItsEntry)
{
    const auto ctt = three(&qvConvertImageToTitle), cnp = three(&qvConvertImageToNPTitle),
               ait = three(&qvAddImageToTitle), tti = two(&qvConvertTitleToImage),
               aib = three(&qvAddImageToXYZYBuffer), axb = three(&qvAddXYZYToXYZYBuffer),
               mib = three(&qvMoveImageToXYZYBuffer), mab = three(&qvMoveImageToBuffer);
    // Small pictures take the temporal families; region alpha 0 keeps the
    // a255 families and the NP copy out of the way.
    const std::vector<GuardCase> cases = {
        {"bgra title", ctt, 4, 4, 0, false, swapping<qv_convert_bgra_to_title_temporal_8u_namespace::impl>()},
        {"bgr title", ctt, 3, 4, 0, false, swapping<qv_convert_bgr_to_title_temporal_8u_namespace::impl>()},
        {"uyvy title", ctt, 7, 4, 0, false, swapping<qv_convert_uyvy_to_title_temporal_8u_namespace::impl>()},
        {"yuy2 title", ctt, 8, 4, 0, false, swapping<qv_convert_yuy2_to_title_temporal_8u_namespace::impl>()},
        {"yvyu title", ctt, 9, 4, 0, false, swapping<qv_convert_yvyu_to_title_temporal_8u_namespace::impl>()},
        {"bgra np title", cnp, 4, 4, 0, false, swapping<qv_convert_bgra_to_np_title_temporal_8u_namespace::impl>()},
        {"uyvy np title", cnp, 7, 4, 0, false, swapping<qv_convert_uyvy_to_bgra_8u_namespace::impl>()},
        {"yuy2 np title", cnp, 8, 4, 0, false, swapping<qv_convert_yuy2_to_bgra_8u_namespace::impl>()},
        {"yvyu np title", cnp, 9, 4, 0, false, swapping<qv_convert_yvyu_to_bgra_8u_namespace::impl>()},
        {"add bgra", ait, 4, 4, 0, false, swapping<qv_add_bgra_to_title_8u_namespace::impl>()},
        {"add bgr", ait, 3, 4, 0, false, swapping<qv_add_bgr_to_title_8u_namespace::impl>()},
        {"add uyvy", ait, 7, 4, 0, false, swapping<qv_add_uyvy_to_title_8u_namespace::impl>()},
        {"add yuy2", ait, 8, 4, 0, false, swapping<qv_add_yuy2_to_title_8u_namespace::impl>()},
        {"add yvyu", ait, 9, 4, 0, false, swapping<qv_add_yvyu_to_title_8u_namespace::impl>()},
        {"title back", tti, 4, 4, 0, false, swapping<qv_convert_title_to_bgra_temporal_8u_namespace::impl>()},
        {"bgra into uyvy", aib, 4, 7, 0, false, swapping<qv_add_bgra_to_xyzy_buffer_8u_namespace::impl>()},
        {"bgra into y216", aib, 4, 37, 0, false, swapping<qv_add_bgra_to_y216_buffer_8u16u_namespace::impl>()},
        {"bgr into yuy2", aib, 3, 8, 0, false, swapping<qv_add_bgr_to_xyzy_buffer_8u_namespace::impl>()},
        {"bgr into y216", aib, 3, 37, 0, false, swapping<qv_add_bgr_to_y216_buffer_8u16u_namespace::impl>()},
        {"uyvy into yuy2", aib, 7, 8, 0, false, swapping<qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl>()},
        {"yvyu into y216", axb, 9, 37, 0, false, swapping<qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl>()},
        {"y210 into y216", aib, 38, 37, 0, false, swapping<qv_add_y21x_to_y216_buffer_16u_namespace::impl>()},
        {"qv10 into y216", aib, 43, 37, 0, false, swapping<qv_add_qv10_to_y216_buffer_16u_namespace::impl>()},
        {"blend uyvy", aib, 7, 7, 0, true, swapping<qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl>()},
        {"blend into y216", axb, 8, 37, 0, true, swapping<qv_blend_xyzy_to_y216_by_plane_8u16u_namespace::impl>()},
        {"blend y216", aib, 37, 37, 0, true, swapping<qv_blend_y21x_to_y216_by_plane_16u_namespace::impl>()},
        {"blend qv10", aib, 43, 37, 0, true, swapping<qv_blend_qv10_to_y216_by_plane_16u_namespace::impl>()},
        {"move bgra", mib, 4, 7, 0, false, swapping<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl>()},
        {"move bgra y216", mib, 4, 37, 0, false, swapping<qv_move_bgra_to_y216_buffer_8u16u_namespace::impl>()},
        {"move bgr", mib, 3, 8, 0, false, swapping<qv_move_bgr_to_xyzy_buffer_8u_namespace::impl>()},
        {"move bgr y216", mib, 3, 37, 0, false, swapping<qv_move_bgr_to_y216_buffer_8u16u_namespace::impl>()},
        {"move uyvy", mib, 7, 7, 0, false, swapping<qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl>()},
        {"move yuy2 y216", mib, 8, 37, 0, false, swapping<qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl>()},
        {"move y216", mib, 37, 37, 0, false, swapping<qv_move_y21x_to_y216_buffer_16u_namespace::impl>()},
        {"move qv10", mib, 43, 37, 0, false, swapping<qv_move_qv10_to_y216_buffer_16u_namespace::impl>()},
        {"second move bgra", mab, 4, 8, 0, false, swapping<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl>()},
        {"second move bgr", mab, 3, 7, 0, false, swapping<qv_move_bgr_to_xyzy_buffer_8u_namespace::impl>()},
        {"second move yvyu", mab, 9, 37, 0, false, swapping<qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl>()},
    };
    for (const GuardCase& c : cases) {
        Pictures p(c.source, c.destination, c.alphaPlane, 9);
        EXPECT_EQ(c.run(c.entry, p, c.regionAlpha), QV_ERROR_EXCEPTION_OCCURED) << c.what;
        // The family is back: the same call succeeds.
        Pictures q(c.source, c.destination, c.alphaPlane, 9);
        EXPECT_EQ(c.entry(&q.d, &q.s, c.regionAlpha), QV_STATUS_OK) << c.what;
    }
}

} // namespace

// The vector rows of the BGRA into mixing-buffer families beside row 0, in
// every byte order the family serves (the kernel check runs one): widths
// through every step, buffer rows at every line offset, sources at odd
// offsets and against the guard page, both stride signs, worst-case alphas
// and colours and chroma steps between pairs, every colour-space code.
// Moves start from different garbage for each row, so a row that read its
// buffer would differ; adds start from the same buffer.
#include <gtest/gtest.h>

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_families.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/guarded_buffer.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qvts::GuardedPlane;
using function_t = void (*)(const IMAGE*, const IMAGE*, uint32_t);

// Runs the vector rows directly from the family tables, past the dispatcher, and compares them
// with row 0 on guarded planes. families() flattens the differently typed tables into a list of
// this struct, which each test walks row by row, leaving out rows the processor lacks features for
// where it calls them. fill_source and describe prepare the planes and the IMAGE headers over
// them. The pointers refer to the tables' own storage and own nothing.
struct Family {
    std::string_view name;
    const QuovantSoftware::impl_table_row<function_t>* table;
    size_t tableSize;
    const std::string_view* names;
    bool move, a255;
    std::vector<eColorFormat> buffers;
};

template <class Impl>
Family family(bool move, bool a255, std::vector<eColorFormat> buffers)
{
    // names[0] is the reference's name, so the family is known by a string ending in _reference;
    // the table test cuts that ending off again.
    return {Impl::names[0], Impl::table.data(), Impl::tableSize, Impl::names.data(), move, a255, std::move(buffers)};
}

std::vector<Family> families()
{
    // Only the families with vector rows belong here, since a lone reference has nothing to be
    // compared with. The flags must match the family: move decides how the buffers are filled,
    // a255 which region alpha is passed.
    return {
        family<qv_add_bgra_to_xyzy_buffer_8u_namespace::impl>(false, false, {QV_FORMAT_UYVY, QV_FORMAT_YUY2}),
        family<qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl>(false, true, {QV_FORMAT_UYVY, QV_FORMAT_YUY2}),
        family<qv_move_bgra_to_xyzy_buffer_8u_namespace::impl>(true, false, {QV_FORMAT_UYVY, QV_FORMAT_YUY2}),
        family<qv_move_bgra_to_xyzy_buffer_a255_8u_namespace::impl>(true, true, {QV_FORMAT_UYVY, QV_FORMAT_YUY2}),
        family<qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl>(true, true, {QV_FORMAT_Y216}),
    };
}

constexpr eColorSpace kSpaces[] = {DEFAULT, ITUR_BT601_5, ITUR_BT709_5, ITUR_BT2020, ITUR_BT601_5_FULL_RANGE,
                                   GRAYSCALE, UNKNOWN};

// Source rows: random, or the worst cases (alphas at their edges, colour
// extremes and legal limits, chroma stepping from one pair to the next).
void fill_source(GuardedPlane& plane, std::mt19937_64& rng, bool structured)
{
    // Both lists have seven entries, and the indices below wrap at 7.
    static constexpr uint8_t kAlphas[] = {0, 1, 2, 127, 128, 254, 255};
    static constexpr uint8_t kLevels[] = {0, 255, 16, 235, 240, 1, 128};
    plane.fill_random(rng);
    if (!structured)
        return;
    for (size_t y = 0; y < plane.height(); ++y) {
        uint8_t* row = plane.row(y);
        // The plane's width is in bytes, so dividing by 4 gives BGRA pixels.
        for (size_t x = 0; x < plane.width() / 4; ++x) {
            const size_t pair = x / 2;
            uint8_t* p = row + 4 * x;
            // Blue and green change with the pair, red with the pixel. In row 0, pair 0 has blue 0
            // and green 255, pair 1 blue 255 and green 240, so chroma jumps between neighbours.
            // Red is 16 on even and 235 on odd pixels, so a row that took chroma from one pixel
            // instead of both would differ.
            p[0] = kLevels[(pair + y) % 7];
            p[1] = kLevels[(pair * 3 + 1) % 7];
            p[2] = kLevels[(pair * 5 + 2 + x) % 7];
            p[3] = kAlphas[(x + y) % 7];
        }
    }
}

// Width counts pixels here, while the planes are built in bytes. The colour space counts on the
// buffer's side, where the reference walk takes its coefficients; sources are passed DEFAULT.
IMAGE describe(eColorFormat format, const GuardedPlane& plane, uint32_t width, uint32_t height, eColorSpace space)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.colorSpace = space;
    image.format.dimension = {width, height};
    image.pvPlane[0] = plane.origin();
    image.planeStride[0] = static_cast<int32_t>(plane.stride());
    return image;
}

TEST(RgbBufferRows, EveryVectorRowEqualsRowZeroInEveryByteOrder)
{
    const uint32_t cpu = qvGetCpuType();
    std::mt19937_64& rng = qvts::test_rng();
    // Even widths on, just below and just above multiples of 8, 16, 32, 64 and 128 reach both the
    // full vector steps and the leftovers after them.
    const uint32_t widths[] = {2, 6, 8, 10, 16, 30, 32, 34, 40, 62, 64, 66, 96, 126, 128, 130, 1922};
    const size_t sourceOffsets[] = {0, 1, 2, 3, 4, 8, 12, 16, 32, 60, qvts::kEndAtGuard};
    const uint32_t general[] = {0, 1, 37, 127, 128, 200, 254};
    std::vector<std::string> skipped;
    size_t cases = 0;
    for (const Family& f : families()) {
        for (size_t i = 1; i < f.tableSize; ++i) {
            // A row is skipped if even one feature bit it needs is missing, since calling it could
            // stop the test on an illegal instruction.
            if ((f.table[i].requiredCpu & ~cpu) != 0) {
                skipped.emplace_back(f.names[i]);
                continue;
            }
            const auto reference = f.table[0].pFunction;
            const auto row = f.table[i].pFunction;
            // Comparing a function with itself would pass without testing anything.
            ASSERT_NE(reference, row) << f.names[i] << " is row 0 under another name";
            size_t n = 0;
            for (const eColorFormat bufferFormat : f.buffers)
                for (const uint32_t width : widths)
                    for (size_t offset = 0; offset < 65; ++offset, ++n) {
                        // The widest row at a few offsets and at the guard.
                        if (width > 256 && offset % 13 != 0 && offset != 64)
                            continue;
                        // Offsets 0 to 63 move the buffer through a 64-byte line, and 64 stands
                        // for a row ending at the guard page. Width 1922 keeps only 0, 13, 26, 39,
                        // 52 and 64.
                        const size_t dstOffset = offset == 64 ? qvts::kEndAtGuard : offset;
                        // The counter n picks the remaining settings, so they vary without a full
                        // cross product. It goes on from one width to the next: offset 0 meets
                        // source offset 0 at width 2 (n = 0) but kEndAtGuard at width 6 (n = 65,
                        // 65 % 11 = 10).
                        const size_t srcOffset = sourceOffsets[n % std::size(sourceOffsets)];
                        const uint32_t height = 1 + n % 3;
                        const bool negative = n % 2 == 1;
                        const size_t padding = n % 4 == 3 ? 0 : (n * 7) % 77;
                        const uint32_t alpha = f.a255 ? 255 : general[n % std::size(general)];
                        const eColorSpace space = kSpaces[n % std::size(kSpaces)];
                        const size_t pixelBytes = bufferFormat == QV_FORMAT_Y216 ? 4 : 2;

                        // Source and buffer get opposite stride signs, so neither direction can be
                        // inferred from the other.
                        GuardedPlane src(4 * size_t{width}, height, padding, !negative, srcOffset);
                        // Heights 1 and 2 get the structured worst cases, height 3 plain random
                        // pixels.
                        fill_source(src, rng, n % 3 != 2);
                        GuardedPlane want(pixelBytes * width, height, padding + 3, negative, dstOffset);
                        GuardedPlane got(pixelBytes * width, height, padding + 3, negative, dstOffset);
                        want.fill_random(rng);
                        // An add reads its buffer, so both planes must start out equal. A move
                        // must not, so differing garbage exposes a row that does.
                        if (f.move)
                            got.fill_random(rng);
                        else
                            got.copy_from(want);
                        const IMAGE s = describe(QV_FORMAT_BGRA, src, width, height, DEFAULT);
                        const IMAGE dw = describe(bufferFormat, want, width, height, space);
                        const IMAGE dg = describe(bufferFormat, got, width, height, space);
                        reference(&dw, &s, alpha);
                        row(&dg, &s, alpha);
                        const auto diff = got.first_difference(want);
                        const auto damage = got.damaged_canary();
                        // Built as a lambda because gtest evaluates the streamed message only on
                        // failure, which spares the string work in passing cases.
                        const auto where = [&] {
                            return std::string(f.names[i]) + " buffer " + std::to_string(bufferFormat) + " width " +
                                   std::to_string(width) + " height " + std::to_string(height) + " offsets " +
                                   std::to_string(offset) + "/" + std::to_string(srcOffset) + " padding " +
                                   std::to_string(padding) + (negative ? " negative" : "") + " r " +
                                   std::to_string(alpha) + " space " + std::to_string(space);
                        };
                        // A negative y means that no difference was found; the canary check below
                        // reads the same way.
                        ASSERT_LT(diff.y, 0) << where() << ": first difference at row " << diff.y << " byte "
                                             << diff.x;
                        ASSERT_LT(damage.y, 0) << where() << ": canary at row " << damage.y << " byte " << damage.x;
                        ++cases;
                    }
        }
    }
    if (!skipped.empty()) {
        std::string list;
        for (const auto& s : skipped)
            list += " " + s;
        std::printf("rows this processor cannot run, skipped:%s\n", list.c_str());
    }
    // If the processor can run none of the vector rows, this fails rather than passing with
    // nothing compared.
    EXPECT_GT(cases, 0u);
}

// The twelve tables: their sizes, rising masks, every row its own function.
TEST(RgbBufferRows, TablesHoldTheirRowsInRisingOrder)
{
    using namespace QuovantSoftware;
    // These sizes are written out by hand, so a row added to or dropped from a ladder has to be
    // changed here too.
    EXPECT_EQ(qv_add_bgra_to_xyzy_buffer_8u_namespace::impl::tableSize, 3u);
    EXPECT_EQ(qv_add_bgra_to_xyzy_buffer_a255_8u_namespace::impl::tableSize, 3u);
    EXPECT_EQ(qv_add_bgra_to_y216_buffer_8u16u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_add_bgra_to_y216_buffer_a255_8u16u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_add_bgr_to_xyzy_buffer_8u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_add_bgr_to_y216_buffer_8u16u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_move_bgra_to_xyzy_buffer_8u_namespace::impl::tableSize, 3u);
    EXPECT_EQ(qv_move_bgra_to_xyzy_buffer_a255_8u_namespace::impl::tableSize, 3u);
    EXPECT_EQ(qv_move_bgra_to_y216_buffer_8u16u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_move_bgra_to_y216_buffer_a255_8u16u_namespace::impl::tableSize, 3u);
    EXPECT_EQ(qv_move_bgr_to_xyzy_buffer_8u_namespace::impl::tableSize, 1u);
    EXPECT_EQ(qv_move_bgr_to_y216_buffer_8u16u_namespace::impl::tableSize, 1u);
    for (const Family& f : families()) {
        ASSERT_EQ(f.tableSize, 3u) << f.name;
        EXPECT_EQ(f.table[0].requiredCpu, uint32_t{eCpu_plain}) << f.name;
        EXPECT_EQ(f.table[1].requiredCpu, uint32_t{eCpu_sse3s}) << f.name;
        EXPECT_EQ(f.table[2].requiredCpu, uint32_t{eCpu_avx2}) << f.name;
        EXPECT_NE(f.table[1].pFunction, f.table[0].pFunction) << f.name;
        EXPECT_NE(f.table[2].pFunction, f.table[0].pFunction) << f.name;
        EXPECT_NE(f.table[2].pFunction, f.table[1].pFunction) << f.name;
        // The 10 is the length of _reference: qv_add_bgra_to_xyzy_buffer_8u_reference is cut to
        // its stem and becomes qv_add_bgra_to_xyzy_buffer_8u_sse3s_asm. This ties each name to its
        // place in the table.
        EXPECT_EQ(f.names[1], std::string(f.name.substr(0, f.name.size() - 10)) + "_sse3s_asm");
        EXPECT_EQ(f.names[2], std::string(f.name.substr(0, f.name.size() - 10)) + "_avx2_asm");
    }
}

// A move writes every byte of its rows whatever was there: twice over
// different garbage, every row gives the same buffer.
TEST(RgbBufferRows, MovesForgetTheGarbageUnderThem)
{
    const uint32_t cpu = qvGetCpuType();
    std::mt19937_64& rng = qvts::test_rng();
    for (const Family& f : families()) {
        if (!f.move)
            continue;
        // Row 0 is included here, because the comparison test takes the reference as given.
        for (size_t i = 0; i < f.tableSize; ++i) {
            if ((f.table[i].requiredCpu & ~cpu) != 0)
                continue;
            const auto row = f.table[i].pFunction;
            for (const eColorFormat bufferFormat : f.buffers)
                for (const uint32_t width : {2u, 34u, 130u}) {
                    const size_t pixelBytes = bufferFormat == QV_FORMAT_Y216 ? 4 : 2;
                    GuardedPlane src(4 * size_t{width}, 2, 8, false, 4);
                    fill_source(src, rng, true);
                    GuardedPlane a(pixelBytes * width, 2, 5, false, 12), b(pixelBytes * width, 2, 5, false, 12);
                    // The two fills differ in every bit, so a byte left unwritten, or one that let
                    // the old value through, shows up as a difference.
                    a.fill(0x00);
                    b.fill(0xFF);
                    const IMAGE s = describe(QV_FORMAT_BGRA, src, width, 2, DEFAULT);
                    const IMAGE da = describe(bufferFormat, a, width, 2, ITUR_BT709_5);
                    const IMAGE db = describe(bufferFormat, b, width, 2, ITUR_BT709_5);
                    // Any alpha below 255 would serve the general families; 99 leaves the move
                    // partly transparent, where old buffer content could leak in.
                    row(&da, &s, f.a255 ? 255 : 99);
                    row(&db, &s, f.a255 ? 255 : 99);
                    EXPECT_LT(a.first_difference(b).y, 0) << f.names[i] << " width " << width;
                }
        }
    }
}

} // namespace

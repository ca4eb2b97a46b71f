// The 16-bit planar to Y21X references: the worked values, the chroma row
// each output row takes at heights 1 to 5 (planes ending at a guard page,
// so a chroma row past the image's faults), and a model written over the
// sample accessors at luma and chroma depths apart.
#include "qv_color_conversion/qv_to_y21x/qv_to_y21x_rows.h"

#include "qv_test_system/guarded_image.h"
#include "qv_test_system/pixel_access.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace {

using qvts::GuardedImage;
using qvts::PixelAccess;
using qvts::PlaneLayout;
using qvts::Sample;
using kernel_t = void (*)(const IMAGE*, const IMAGE*);

// Depths are given minus 8, so the defaults mean 16-bit luma and chroma. Bytes that nobody writes
// afterwards stay 0x5A, which HeightZeroWritesNothing relies on; source samples have to be set
// after this call.
std::unique_ptr<GuardedImage> image_of(eColorFormat f, uint32_t w, uint32_t h, uint8_t luma = 8, uint8_t chroma = 8,
                                       const PlaneLayout& layout = {})
{
    const IMAGE_FORMAT format{f, {w, h}, luma, chroma, DEFAULT};
    auto image = std::make_unique<GuardedImage>(format, layout);
    image->fill(0x5A);
    return image;
}

// True for sources whose chroma row serves two output rows. The worked values and the model both
// use it to decide where interpolation applies.
bool is_420(eColorFormat f)
{
    return f == QV_FORMAT_P010 || f == QV_FORMAT_P016 || f == QV_FORMAT_S420;
}

// True for sources whose samples sit in the low bits and must be shifted left by 8 minus the depth
// field; P01X and P21X words are used as they stand.
bool low_aligned(eColorFormat f)
{
    return f == QV_FORMAT_S420 || f == QV_FORMAT_S422;
}

// A source without a case of its own runs the S422 kernel, so a new source format needs a case
// here.
kernel_t kernel_for(eColorFormat source)
{
    switch (source) {
    case QV_FORMAT_P010: case QV_FORMAT_P016: return qv_convert_p01x_to_y21x_16u_reference;
    case QV_FORMAT_P210: case QV_FORMAT_P216: return qv_convert_p21x_to_y21x_16u_reference;
    case QV_FORMAT_S420: return qv_convert_s420_to_y21x_16u_reference;
    default: return qv_convert_s422_to_y21x_16u_reference;
    }
}

// Runs the kernel that matches the source's format into a fresh destination of the same size. The
// destination's depth fields can be 0, since the writers pick their mask from its colour format
// alone.
std::unique_ptr<GuardedImage> convert(eColorFormat destination, GuardedImage& src)
{
    const IMAGE_FORMAT& f = src.image()->format;
    auto dst = image_of(destination, f.dimension.width, f.dimension.height, 0, 0);
    kernel_for(f.colorFormat)(dst->image(), src.image());
    // The source is checked as well, since a kernel may only read it. EXPECT rather than ASSERT
    // lets the caller still compare samples after damage is reported.
    EXPECT_EQ(src.damage(), "");
    EXPECT_EQ(dst->damage(), "");
    return dst;
}

// The worked values: one chroma value in rows 0-1 of the image's chroma
// and another in rows 2-3, so output row 1 is the interpolated row of a
// 4:2:0 source (height 4 takes c(0), i(0), c(1), c(1)).
TEST(ToY21x, WorkedValues)
{
    struct Case {
        const char* why;
        eColorFormat source, destination;
        uint8_t depthMinus8;
        uint32_t luma, chromaTop, chromaBottom;
        uint32_t wantLuma, wantChromaRow1;
    };
    // P010: 0x8040 and 0x8080 average to 0x8060, which Y216 keeps and the Y210 mask cuts to
    // 0x8040. S420 at 10 bits: the shift is 6, so the sum 0x401 goes left by 5 and gives 0x8020,
    // half a source step above 0x8000; Y210 masks that half away. At 16 bits there is no spare
    // bit, and 0x10001 >> 1 gives 0x8000.
    const Case kCases[] = {
        {"p010 mean rounded up", QV_FORMAT_P010, QV_FORMAT_Y216, 8, 0x1234, 0x8040, 0x8080, 0x1234, 0x8060},
        {"p010 mean masked after", QV_FORMAT_P010, QV_FORMAT_Y210, 8, 0x1234, 0x8040, 0x8080, 0x1200, 0x8040},
        {"p216 low bits kept", QV_FORMAT_P216, QV_FORMAT_Y216, 8, 0xABCD, 0x813F, 0x0000, 0xABCD, 0x813F},
        {"p216 low bits lost", QV_FORMAT_P216, QV_FORMAT_Y210, 8, 0xABCD, 0x813F, 0x0000, 0xABC0, 0x8100},
        {"s422 10-bit top", QV_FORMAT_S422, QV_FORMAT_Y210, 2, 0x3FF, 0x3FF, 0x3FF, 0xFFC0, 0xFFC0},
        {"s422 8-bit top", QV_FORMAT_S422, QV_FORMAT_Y216, 0, 0xFF, 0xFF, 0xFF, 0xFF00, 0xFF00},
        {"s422 16-bit copied", QV_FORMAT_S422, QV_FORMAT_Y216, 8, 0x1235, 0xFEDB, 0xFEDB, 0x1235, 0xFEDB},
        {"s420 10-bit half bit", QV_FORMAT_S420, QV_FORMAT_Y216, 2, 0x200, 0x200, 0x201, 0x8000, 0x8020},
        {"s420 10-bit masked", QV_FORMAT_S420, QV_FORMAT_Y210, 2, 0x200, 0x200, 0x201, 0x8000, 0x8000},
        {"s420 16-bit truncated", QV_FORMAT_S420, QV_FORMAT_Y216, 8, 0x8000, 0x8000, 0x8001, 0x8000, 0x8000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        auto src = image_of(c.source, 2, 4, c.depthMinus8, c.depthMinus8);
        const PixelAccess in(*src->image());
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 2; ++x) {
                // A 4:2:2 source gets chromaTop in all four rows, so its chromaBottom never
                // reaches the image.
                const bool top = is_420(c.source) ? y < 2 : true;
                in.set(Sample::Y, x, y, c.luma);
                // Coordinates are those of the full picture, so pixels that share a chroma sample
                // write it repeatedly, here with the same value.
                in.set(Sample::U, x, y, top ? c.chromaTop : c.chromaBottom);
                in.set(Sample::V, x, y, top ? c.chromaTop : c.chromaBottom);
            }
        auto dst = convert(c.destination, *src);
        const PixelAccess out(*dst->image());
        EXPECT_EQ(out.get(Sample::Y, 0, 1), c.wantLuma);
        EXPECT_EQ(out.get(Sample::Y, 1, 1), c.wantLuma);
        EXPECT_EQ(out.get(Sample::U, 0, 1), c.wantChromaRow1);
        EXPECT_EQ(out.get(Sample::V, 0, 1), c.wantChromaRow1);
    }
}

// Chroma row k holds 0x1000 (k + 1) in U and 0x0800 (k + 1) in V: each
// output row shows which row, or which mean of rows, it took.
TEST(ToY21x, ChromaRowsPerHeight)
{
    // Indexed by height, so entry 0 is a filler. c is a chroma row taken alone, i the mean of that
    // row and the next. At height 3, walk_420 runs k = 0 (2 < 3) for c0 i0, then stops at k = 1 (4
    // < 3 fails), which leaves c1 for row 2.
    const char* const kWant[] = {"", "c0", "c0 c0", "c0 i0 c1", "c0 i0 c1 c1", "c0 i0 c1 i1 c2"};
    for (const eColorFormat source : {QV_FORMAT_P010, QV_FORMAT_S420})
        for (uint32_t h = 1; h <= 5; ++h)
            for (const bool bottomUp : {false, true}) {
                SCOPED_TRACE(std::to_string(source) + " h" + std::to_string(h));
                // Both values of bottomUp must give the same row sequence, as the kernels step
                // rows by a signed stride.
                auto src = image_of(source, 4, h, 8, 8, {0, bottomUp, qvts::kEndAtGuard});
                const PixelAccess in(*src->image());
                for (uint32_t y = 0; y < h; ++y)
                    for (uint32_t x = 0; x < 4; ++x) {
                        in.set(Sample::Y, x, y, 0x100 * y);
                        in.set(Sample::U, x, y, 0x1000 * (y / 2 + 1));
                        in.set(Sample::V, x, y, 0x0800 * (y / 2 + 1));
                    }
                auto dst = convert(QV_FORMAT_Y216, *src);
                const PixelAccess out(*dst->image());
                std::string got;
                for (uint32_t y = 0; y < h; ++y) {
                    // Columns 2 and 3 belong to the second pixel pair, so a wrong step between the
                    // 8-byte groups shows up too.
                    const uint32_t u = out.get(Sample::U, 2, y), v = out.get(Sample::V, 2, y);
                    EXPECT_EQ(out.get(Sample::Y, 3, y), 0x100 * y);
                    // V was written as half of U, and the means keep that ratio, so swapped chroma
                    // samples fail here.
                    EXPECT_EQ(v * 2, u) << "row " << y;
                    got += (y ? " " : "");
                    // A row taken alone is a multiple of 0x1000, and a mean lies 0x800 above one.
                    // For example 0x2000 reads as c1, while 0x1800, the mean of 0x1000 and 0x2000,
                    // reads as i0.
                    got += u % 0x1000 == 0 ? "c" + std::to_string(u / 0x1000 - 1)
                                           : "i" + std::to_string((u - 0x800) / 0x1000 - 1);
                }
                EXPECT_EQ(got, kWant[h]);
            }
}

// The rules of the Y21X writers, stated per output sample over the
// accessors: high-align, keep 16 bits, interpolate on odd rows that have a
// chroma row below, mask last.
uint32_t model(const PixelAccess& in, eColorFormat destination, Sample sample, uint32_t x, uint32_t y)
{
    const IMAGE_FORMAT& f = in.image().format;
    const bool low = low_aligned(f.colorFormat);
    const uint32_t mask = destination == QV_FORMAT_Y210 ? 0xFFC0 : 0xFFFF;
    const uint32_t depth = sample == Sample::Y ? f.bitDepthMinus8 : f.bitDepthChromaMinus8;
    // The subtraction is unsigned, so the depths fed to the model must not exceed 8; high_shift in
    // the kernels clamps instead.
    const uint32_t shift = low ? 8 - depth : 0;
    const uint32_t h = f.dimension.height;
    // The test y + 1 >= h matches the kernel's loop bound: with h = 4, row 1 interpolates but row
    // 3 has no chroma row below and takes its own.
    if (sample == Sample::Y || !is_420(f.colorFormat) || y % 2 == 0 || y + 1 >= h)
        return ((in.get(sample, x, y) << shift) & 0xFFFF) & mask;
    // y is odd here, so y - 1 falls in the row's own chroma row and y + 1 in the next one.
    const uint32_t a = in.get(sample, x, y - 1), b = in.get(sample, x, y + 1);
    // Only high-aligned sources round half up. Shifting before halving equals the kernel's shift
    // by one less, and needs a shift of at least 1, hence the separate case for 0.
    const uint32_t mean = !low ? (a + b + 1) / 2 : shift == 0 ? (a + b) / 2 : ((a + b) << shift) / 2;
    // Samples beyond their depth wrap rather than clamp: bits shifted past the sixteenth are
    // dropped before the mask.
    return (mean & 0xFFFF) & mask;
}

TEST(ToY21x, AgreesWithModel)
{
    // The fixed seed makes failures repeatable, but one generator serves all combinations, so
    // adding a case changes the samples of those after it.
    std::mt19937_64 rng(0x5921);
    struct Depths {
        uint8_t luma, chroma;
    };
    // Unequal pairs expose a kernel that applies the luma shift to chroma or the reverse: {0, 8}
    // needs shifts of 8 and 0.
    const Depths kDepths[] = {{0, 8}, {8, 0}, {2, 2}, {2, 8}, {7, 4}, {8, 8}};
    const eColorFormat kSources[] = {QV_FORMAT_P010, QV_FORMAT_P016, QV_FORMAT_P210,
                                     QV_FORMAT_P216, QV_FORMAT_S420, QV_FORMAT_S422};
    for (const eColorFormat source : kSources)
        for (const Depths d : kDepths)
            for (const bool inRange : {true, false})
                for (const uint32_t w : {2u, 6u, 34u})
                    for (uint32_t h = 1; h <= 5; ++h)
                        for (const eColorFormat destination : {QV_FORMAT_Y210, QV_FORMAT_Y216}) {
                            // Leaves high-aligned sources one run per size and destination, at {8,
                            // 8}.
                            if (!low_aligned(source) && (d.luma != 8 || d.chroma != 8 || !inRange))
                                continue; // high-aligned words have no depth and no range
                            SCOPED_TRACE(std::to_string(source) + "->" + std::to_string(destination) + " w" +
                                         std::to_string(w) + " h" + std::to_string(h) + " depths " +
                                         std::to_string(d.luma) + "/" + std::to_string(d.chroma) +
                                         (inRange ? " in range" : " arbitrary"));
                            // Even heights run with the layout flag that the previous test calls
                            // bottomUp, odd heights without it.
                            auto src = image_of(source, w, h, d.luma, d.chroma, {3, h % 2 == 0, 1});
                            const PixelAccess in(*src->image());
                            for (uint32_t y = 0; y < h; ++y)
                                for (uint32_t x = 0; x < w; ++x)
                                    for (const Sample s : {Sample::Y, Sample::U, Sample::V}) {
                                        const uint32_t top = inRange ? in.max_value(s) : 0xFFFF;
                                        // Adding 1 makes top itself reachable. Where pixels share
                                        // a chroma sample the last write wins; that does no harm,
                                        // because the model reads the stored samples back.
                                        in.set(s, x, y, static_cast<uint32_t>(rng() % (uint64_t{top} + 1)));
                                    }
                            auto dst = convert(destination, *src);
                            const PixelAccess out(*dst->image());
                            // Stops after the pixel that brings the count to three or more, so one
                            // broken combination does not flood the log.
                            int bad = 0;
                            for (uint32_t y = 0; y < h && bad < 3; ++y)
                                for (uint32_t x = 0; x < w && bad < 3; ++x)
                                    for (const Sample s : {Sample::Y, Sample::U, Sample::V})
                                        if (out.get(s, x, y) != model(in, destination, s, x, y)) {
                                            ++bad;
                                            ADD_FAILURE() << "x" << x << " y" << y << " sample " << int(s) << ": "
                                                          << out.get(s, x, y) << " want "
                                                          << model(in, destination, s, x, y);
                                        }
                        }
}

// With no rows, the bound 2 * k + 2 < height in walk_420 is false at once; a bound that subtracted
// from the unsigned height would wrap.
TEST(ToY21x, HeightZeroWritesNothing)
{
    auto src = image_of(QV_FORMAT_P010, 4, 2);
    auto dst = image_of(QV_FORMAT_Y216, 4, 2);
    // The copy still points at dst's planes, so a stray write through it lands in the two rows
    // checked below.
    IMAGE empty = *dst->image();
    empty.format.dimension.height = 0;
    for (const eColorFormat source : {QV_FORMAT_P010, QV_FORMAT_P210, QV_FORMAT_S420, QV_FORMAT_S422}) {
        auto s = image_of(source, 4, 2);
        kernel_for(source)(&empty, s->image());
    }
    EXPECT_EQ(dst->damage(), "");
    // One check after the loop covers all four kernels. A row is 16 bytes: two pixel pairs of 8
    // bytes each.
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(dst->plane(0).row(y)[i], 0x5A);
}

} // namespace

// The sample layouts of the YUV formats, through the test system's
// accessors: every sample against libavutil's reader of the same layout,
// and byte-exact golden cases for the layouts libavutil does not have.
#include "qv_test_system/pixel_access.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using qvts::PixelAccess;
using qvts::Sample;

// In the order of libavutil's components, so one index serves both this array and desc->comp.
constexpr Sample kComponents[3] = {Sample::Y, Sample::U, Sample::V};

// image points into buffer. Moving a Frame keeps the vector's storage and so the pointer; a copy's
// image would still point at the original's bytes.
struct Frame {
    std::vector<uint8_t> buffer;
    IMAGE image{};
};

// Plane 0 only, rows padded by 8 bytes; the chroma planes come from the
// default placement, as callers usually give them.
Frame MakeFrame(eColorFormat format, uint32_t width, uint32_t height, uint8_t depthMinus8 = 0,
                uint8_t chromaDepthMinus8 = 0)
{
    Frame frame;
    frame.image.format.colorFormat = format;
    frame.image.format.dimension = {width, height};
    frame.image.format.bitDepthMinus8 = depthMinus8;
    frame.image.format.bitDepthChromaMinus8 = chromaDepthMinus8;
    // The plane width depends on the format and size set above, so it is asked for only now. It
    // counts as bytes here: a 14-byte row gets a stride of 22.
    const ptrdiff_t stride = static_cast<ptrdiff_t>(qvGetImagePlaneWidth(&frame.image, 0)) + 8;
    // Room for three planes at full stride with one spare row each, plus 64 bytes, which is more
    // than the subsampled layouts need. Stride 22 and height 6 give 22 * 7 * 3 + 64 = 526 bytes.
    frame.buffer.resize(static_cast<size_t>(stride) * (height + 1) * 3 + 64);
    frame.image.pvPlane[0] = frame.buffer.data();
    frame.image.planeStride[0] = stride;
    return frame;
}

// One layout that both sides know. pixFmt is looked up by name at run time, and depthMinus8 serves
// luma and chroma alike.
struct AvCase {
    const char* pixFmt;
    eColorFormat format;
    uint32_t width, height;
    uint8_t depthMinus8;
    int ourPlane[3]; // our plane behind each of libavutil's planes
};

std::string Name(const AvCase& c)
{
    return std::string(c.pixFmt) + " as format " + std::to_string(c.format);
}

// Widths are odd where chroma is not subsampled or is absent, and even elsewhere. The 4:2:0 cases
// are higher, so that they have several chroma rows. A new entry needs a plane order that matches
// libavutil's, as the YV12 line shows.
const AvCase kAvCases[] = {
    {"uyvy422", QV_FORMAT_UYVY, 14, 3, 0, {0, 1, 2}},
    {"yuyv422", QV_FORMAT_YUY2, 14, 3, 0, {0, 1, 2}},
    {"yvyu422", QV_FORMAT_YVYU, 14, 3, 0, {0, 1, 2}},
    {"yuv422p", QV_FORMAT_Y422, 14, 3, 0, {0, 1, 2}},
    {"yuv444p", QV_FORMAT_Y444, 13, 3, 0, {0, 1, 2}},
    {"gray", QV_FORMAT_Y400, 13, 3, 0, {0, 1, 2}},
    {"nv12", QV_FORMAT_NV12, 14, 6, 0, {0, 1, 2}},
    {"nv12", QV_FORMAT_DV12, 32, 4, 0, {0, 1, 2}}, // the same bytes, other siting
    {"yuv420p", QV_FORMAT_I420, 14, 6, 0, {0, 1, 2}},
    {"yuv420p", QV_FORMAT_YV12, 14, 6, 0, {0, 2, 1}}, // V in plane 1
    {"p010le", QV_FORMAT_P010, 14, 6, 2, {0, 1, 2}},
    {"p016le", QV_FORMAT_P016, 14, 6, 8, {0, 1, 2}},
    {"p210le", QV_FORMAT_P210, 14, 3, 2, {0, 1, 2}},
    {"p216le", QV_FORMAT_P216, 14, 3, 8, {0, 1, 2}},
    {"y210le", QV_FORMAT_Y210, 14, 3, 2, {0, 1, 2}},
    {"y210le", QV_FORMAT_Y216, 14, 3, 8, {0, 1, 2}}, // the top ten bits of the same layout
    {"gray9le", QV_FORMAT_S400, 13, 3, 1, {0, 1, 2}},
    {"gray10le", QV_FORMAT_S400, 13, 3, 2, {0, 1, 2}},
    {"gray12le", QV_FORMAT_S400, 13, 3, 4, {0, 1, 2}},
    {"gray14le", QV_FORMAT_S400, 13, 3, 6, {0, 1, 2}},
    {"gray16le", QV_FORMAT_S400, 13, 3, 8, {0, 1, 2}},
    {"yuv420p9le", QV_FORMAT_S420, 14, 6, 1, {0, 1, 2}},
    {"yuv420p10le", QV_FORMAT_S420, 14, 6, 2, {0, 1, 2}},
    {"yuv420p12le", QV_FORMAT_S420, 14, 6, 4, {0, 1, 2}},
    {"yuv420p14le", QV_FORMAT_S420, 14, 6, 6, {0, 1, 2}},
    {"yuv420p16le", QV_FORMAT_S420, 14, 6, 8, {0, 1, 2}},
    {"yuv422p9le", QV_FORMAT_S422, 14, 3, 1, {0, 1, 2}},
    {"yuv422p10le", QV_FORMAT_S422, 14, 3, 2, {0, 1, 2}},
    {"yuv422p12le", QV_FORMAT_S422, 14, 3, 4, {0, 1, 2}},
    {"yuv422p14le", QV_FORMAT_S422, 14, 3, 6, {0, 1, 2}},
    {"yuv422p16le", QV_FORMAT_S422, 14, 3, 8, {0, 1, 2}},
    {"yuv420p10le", QV_FORMAT_P420, 14, 6, 2, {0, 1, 2}},
    {"yuv422p12le", QV_FORMAT_P422, 14, 3, 4, {0, 1, 2}},
};

// Borrowed pointers into a Frame's buffer, in the form av_read_image_line2 takes; the Frame has to
// outlive the view.
struct AvView {
    const AVPixFmtDescriptor* desc;
    const uint8_t* data[4] = {};
    int linesize[4] = {};
};

// Takes the planes from the accessor's image and not from the Frame, where only plane 0 was set:
// the accessor's image is the one that carries the default chroma placement.
AvView ViewOf(const AvCase& c, const PixelAccess& access)
{
    AvView view;
    // An unknown name leaves desc null.
    view.desc = av_pix_fmt_desc_get(av_get_pix_fmt(c.pixFmt));
    const IMAGE& image = access.image();
    for (int k = 0; k < 3; ++k) {
        view.data[k] = static_cast<const uint8_t*>(image.pvPlane[c.ourPlane[k]]);
        view.linesize[k] = static_cast<int>(image.planeStride[c.ourPlane[k]]);
    }
    return view;
}

// What libavutil reads of a container value: the component's bits.
uint32_t AsAv(const AVComponentDescriptor& comp, uint32_t value)
{
    // The shift drops the bits below the component and the mask those above it. At shift 6 and
    // depth 10 the 16-bit value 0xABCD becomes 0x2AF; at shift 0 a value within the depth stays as
    // it is.
    return (value >> comp.shift) & ((1u << comp.depth) - 1);
}

// Compares the two readers on random bytes, so no writer of either side is involved and a wrong
// offset, order or shift shows as a mismatch.
TEST(PixelLayouts, EverySampleReadsAsLibavutilReadsIt)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const AvCase& c : kAvCases) {
        SCOPED_TRACE(Name(c));
        Frame frame = MakeFrame(c.format, c.width, c.height, c.depthMinus8, c.depthMinus8);
        qvts::fill_random(frame.buffer.data(), frame.buffer.size(), rng);
        const PixelAccess access(frame.image);
        const AvView av = ViewOf(c, access);
        ASSERT_NE(av.desc, nullptr);
        // Guards the loop below: a format with chroma on one side and none on the other would
        // index samples that do not exist.
        ASSERT_EQ(av.desc->nb_components, access.has(Sample::U) ? 3 : 1);
        for (int comp = 0; comp < av.desc->nb_components; ++comp) {
            const bool chroma = comp > 0;
            const int lw = chroma ? av.desc->log2_chroma_w : 0;
            const int lh = chroma ? av.desc->log2_chroma_h : 0;
            for (uint32_t y = 0; y < c.height; ++y) {
                // Division rounding up: the right shift of a negative number rounds down, and
                // negating turns that round. Width 14 at lw 1 gives 7, and 13 would give 7 too.
                // The cast comes first because negating the unsigned width would not give a
                // negative number.
                const int rowWidth = static_cast<int>(-((-static_cast<int64_t>(c.width)) >> lw));
                std::vector<uint32_t> line(rowWidth);
                // The row is counted in the component's own rows, so in 4:2:0 two pixel rows read
                // the same chroma line. The last two arguments ask for no palette lookup and for
                // four-byte elements, the size of line's entries.
                av_read_image_line2(line.data(), const_cast<const uint8_t**>(av.data), av.linesize, av.desc, 0,
                                    static_cast<int>(y >> lh), comp, rowWidth, 0, 4);
                // Every pixel, so that pixels sharing a chroma sample find it too.
                for (uint32_t x = 0; x < c.width; ++x)
                    ASSERT_EQ(AsAv(av.desc->comp[comp], access.get(kComponents[comp], x, y)), line[x >> lw])
                        << "component " << comp << " at " << x << "," << y;
            }
        }
    }
}

// The opposite direction: samples go in through the accessor and come out through libavutil.
TEST(PixelLayouts, WrittenSamplesReadBackThroughLibavutilAndPaddingStays)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const AvCase& c : kAvCases) {
        SCOPED_TRACE(Name(c));
        Frame frame = MakeFrame(c.format, c.width, c.height, c.depthMinus8, c.depthMinus8);
        // A known background, so that a write past the samples can be seen in the padding at the
        // end.
        std::memset(frame.buffer.data(), 0xA5, frame.buffer.size());
        const PixelAccess access(frame.image);
        const AvView av = ViewOf(c, access);
        for (int comp = 0; comp < av.desc->nb_components; ++comp) {
            const bool chroma = comp > 0;
            const int lw = chroma ? av.desc->log2_chroma_w : 0;
            const int lh = chroma ? av.desc->log2_chroma_h : 0;
            const Sample sample = kComponents[comp];
            // The limit is the accessor's own for this sample, so the full range of the container
            // is used; AsAv later cuts it down to the bits libavutil reads.
            std::uniform_int_distribution<uint32_t> value(0, access.max_value(sample));
            // The component's own size, rounded up: 14 pixels at lw 1 are (14 + 1) >> 1 = 7
            // samples.
            const uint32_t w = (c.width + (1u << lw) - 1) >> lw, h = (c.height + (1u << lh) - 1) >> lh;
            std::vector<uint32_t> written(w * h);
            // Each chroma sample is written once, through the first pixel that shares it. The
            // whole component is written before the first read, so a write that spills into a
            // neighbouring sample of the same component is caught.
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    access.set(sample, x << lw, y << lh, written[y * w + x] = value(rng));
            for (uint32_t y = 0; y < h; ++y) {
                std::vector<uint32_t> line(w);
                av_read_image_line2(line.data(), const_cast<const uint8_t**>(av.data), av.linesize, av.desc, 0,
                                    static_cast<int>(y), comp, static_cast<int>(w), 0, 4);
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(line[x], AsAv(av.desc->comp[comp], written[y * w + x]))
                        << "component " << comp << " sample " << x << "," << y;
            }
        }
        // Nothing past the samples of a luma row is touched.
        const size_t rowBytes = qvGetImagePlaneWidth(&frame.image, 0);
        // Looks at the 8 bytes MakeFrame added to each row of plane 0. The rows stop at c.height
        // because chroma may begin right after them.
        for (uint32_t y = 0; y < c.height; ++y)
            for (size_t b = rowBytes; b < rowBytes + 8; ++b)
                ASSERT_EQ(frame.buffer[y * frame.image.planeStride[0] + b], 0xA5) << "row " << y << " byte " << b;
    }
}

// The default chroma placement of the 4:2:0 and 16-bit planar layouts,
// seen through the samples a caller writes.
TEST(PixelLayouts, ChromaLiesWhereTheDefaultPlacementPutsIt)
{
    // The offsets follow from stride and height. I420 6x5: luma takes 6 rows of 8, so U is at 48;
    // its 3 rows at stride 4 take 12 bytes, so V is at 60. IMC1 4x4: V follows the luma at 32 and
    // keeps stride 8 for 2 rows, so U is at 48.
    const struct {
        const char* why;
        eColorFormat format;
        uint32_t width, height;
        ptrdiff_t stride;
        size_t uAt, vAt;  // byte offsets of the first U and V sample
        size_t uRowStep;  // bytes from one chroma row to the next
        size_t sampleSize;
    } cases[] = {
        {"I420 6x4", QV_FORMAT_I420, 6, 4, 8, 32, 40, 4, 1},
        {"I420 6x5: the height rounds to 6", QV_FORMAT_I420, 6, 5, 8, 48, 60, 4, 1},
        {"YV12 6x4: V first", QV_FORMAT_YV12, 6, 4, 8, 40, 32, 4, 1},
        {"IMC1 4x4: V first, full stride", QV_FORMAT_IMC1, 4, 4, 8, 48, 32, 8, 1},
        {"IMC2 4x4: V then U on one line", QV_FORMAT_IMC2, 4, 4, 8, 36, 32, 8, 1},
        {"IMC3 4x4: full stride", QV_FORMAT_IMC3, 4, 4, 8, 32, 48, 8, 1},
        {"IMC4 4x4: U then V on one line", QV_FORMAT_IMC4, 4, 4, 8, 32, 36, 8, 1},
        {"NV12 4x4: U0 V0 U1 V1", QV_FORMAT_NV12, 4, 4, 4, 16, 17, 4, 1},
        {"S420 4x4: side by side", QV_FORMAT_S420, 4, 4, 8, 32, 36, 8, 2},
        {"P420 4x4: separate planes", QV_FORMAT_P420, 4, 4, 8, 32, 40, 4, 2},
        {"S422 4x3", QV_FORMAT_S422, 4, 3, 8, 24, 28, 8, 2},
        {"P010 4x4", QV_FORMAT_P010, 4, 4, 8, 32, 34, 8, 2},
        {"P210 4x2", QV_FORMAT_P210, 4, 2, 8, 16, 18, 8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint8_t> buffer(256, 0);
        IMAGE image{};
        image.format.colorFormat = c.format;
        image.format.dimension = {c.width, c.height};
        // Ten bits for luma and chroma, enough for the values written below.
        image.format.bitDepthMinus8 = image.format.bitDepthChromaMinus8 = 2;
        image.pvPlane[0] = buffer.data();
        image.planeStride[0] = c.stride;
        const PixelAccess access(image);
        // True where chroma has half the rows; the two 4:2:2 layouts of the table are the
        // exceptions.
        const bool half = c.format != QV_FORMAT_S422 && c.format != QV_FORMAT_P210;
        // The low bytes 1, 2 and 3 tell the samples apart, and the set high byte shows that a
        // 16-bit layout stores both bytes. P010 and P210 are expected to hold the value as given,
        // not shifted up.
        access.set(Sample::U, 0, 0, 0x101);
        access.set(Sample::V, 0, 0, 0x102);
        // The second chroma row: pixel row 2 in 4:2:0, row 1 in 4:2:2.
        access.set(Sample::U, 0, half ? 2 : 1, 0x103);
        const size_t samples = c.sampleSize;
        // Reads one stored sample, low byte first where it has two; a one-byte layout keeps only
        // the low byte, so 0x101 is expected back as 0x01.
        auto at = [&](size_t offset) {
            return samples == 1 ? buffer[offset] : uint32_t{buffer[offset]} | uint32_t{buffer[offset + 1]} << 8;
        };
        EXPECT_EQ(at(c.uAt), samples == 1 ? 0x01u : 0x101u);
        EXPECT_EQ(at(c.vAt), samples == 1 ? 0x02u : 0x102u);
        EXPECT_EQ(at(c.uAt + c.uRowStep), samples == 1 ? 0x03u : 0x103u);
    }
}

// The same four values are written in each case, U 0x10, Y0 0x20, V 0x30 and Y1 0x40, so the
// expected bytes spell out the order: YVYU gives Y0 V Y1 U, or 20 30 40 10.
TEST(PixelLayouts, PackedOrdersHoldOnePairThreeWays)
{
    const struct {
        eColorFormat format;
        uint8_t bytes[4];
    } cases[] = {
        {QV_FORMAT_UYVY, {0x10, 0x20, 0x30, 0x40}},
        {QV_FORMAT_YUY2, {0x20, 0x10, 0x40, 0x30}},
        {QV_FORMAT_YVYU, {0x20, 0x30, 0x40, 0x10}},
    };
    for (const auto& c : cases) {
        uint8_t pair[4] = {};
        IMAGE image{};
        image.format.colorFormat = c.format;
        image.format.dimension = {2, 1};
        image.pvPlane[0] = pair;
        image.planeStride[0] = 4;
        const PixelAccess access(image);
        // U goes in through pixel 0 and V through pixel 1, because either pixel of a pair must
        // reach the shared chroma.
        access.set(Sample::U, 0, 0, 0x10);
        access.set(Sample::Y, 0, 0, 0x20);
        access.set(Sample::V, 1, 0, 0x30);
        access.set(Sample::Y, 1, 0, 0x40);
        EXPECT_EQ(std::memcmp(pair, c.bytes, 4), 0) << c.format;
        EXPECT_EQ(access.get(Sample::U, 1, 0), 0x10u) << "a pair shares its chroma";
    }
}

TEST(PixelLayouts, BoardBlocksAndY41PGroups)
{
    // Y16 and Y16A, width 16: one block; Y(i) = i, A(i) = 0x40 + i, U(j) = 0x80 + j, V(j) = 0xC0 + j.
    for (const eColorFormat format : {QV_FORMAT_Y16, QV_FORMAT_Y16A}) {
        const bool alpha = format == QV_FORMAT_Y16A;
        // 16 luma, 8 U and 8 V bytes make 32; the 16 alpha bytes of Y16A make it 48.
        std::vector<uint8_t> block(alpha ? 48 : 32, 0);
        IMAGE image{};
        image.format.colorFormat = format;
        image.format.dimension = {16, 1};
        image.pvPlane[0] = block.data();
        image.planeStride[0] = static_cast<ptrdiff_t>(block.size());
        const PixelAccess access(image);
        ASSERT_EQ(access.has(Sample::A), alpha);
        for (uint32_t i = 0; i < 16; ++i) {
            access.set(Sample::Y, i, 0, i);
            if (alpha)
                access.set(Sample::A, i, 0, 0x40 + i);
            // Pixels 2j and 2j + 1 both write sample j, with the same value, so the second write
            // must change nothing.
            access.set(Sample::U, i, 0, 0x80 + i / 2);
            access.set(Sample::V, i, 0, 0xC0 + i / 2);
        }
        // Built in storage order: luma, then alpha if there is any, then U, then V.
        std::vector<uint8_t> expected;
        for (uint8_t i = 0; i < 16; ++i)
            expected.push_back(i);
        if (alpha)
            for (uint8_t i = 0; i < 16; ++i)
                expected.push_back(0x40 + i);
        for (uint8_t j = 0; j < 8; ++j)
            expected.push_back(0x80 + j);
        for (uint8_t j = 0; j < 8; ++j)
            expected.push_back(0xC0 + j);
        EXPECT_EQ(block, expected) << format;
    }

    // Y41P: U0 Y0 V0 Y1 U4 Y2 V4 Y3 Y4 Y5 Y6 Y7.
    uint8_t group[24] = {};
    IMAGE y41p{};
    y41p.format.colorFormat = QV_FORMAT_Y41P;
    y41p.format.dimension = {16, 1};
    y41p.pvPlane[0] = group;
    // Two groups of 8 pixels in 12 bytes each.
    y41p.planeStride[0] = 24;
    const PixelAccess access(y41p);
    // Only the first group is written, so the second stays zero for the checks below. Pixels 0 to
    // 3 share one chroma pair and 4 to 7 the other.
    for (uint32_t x = 0; x < 8; ++x) {
        access.set(Sample::Y, x, 0, 0x10 + x);
        access.set(Sample::U, x, 0, x < 4 ? 0xA0 : 0xA4);
        access.set(Sample::V, x, 0, x < 4 ? 0xB0 : 0xB4);
    }
    const uint8_t expected[12] = {0xA0, 0x10, 0xB0, 0x11, 0xA4, 0x12, 0xB4, 0x13, 0x14, 0x15, 0x16, 0x17};
    EXPECT_EQ(std::memcmp(group, expected, 12), 0);
    EXPECT_EQ(access.get(Sample::Y, 12, 0), 0u) << "the second group starts at byte 12";
    // Pixel 8 is the first luma of the second group, which sits one byte in, behind its U: 12 + 1
    // = 13.
    access.set(Sample::Y, 8, 0, 0x77);
    EXPECT_EQ(group[13], 0x77);
}

// Reads the same memory in two ways: as the second set from the block start, and as the first set
// from 16 bytes further on. Both must give the same Y, U and V.
TEST(PixelLayouts, TheSecondSampleSetIsTheFirstSixteenBytesOn)
{
    std::mt19937_64& rng = qvts::test_rng();
    for (const auto& [first, second, blockSize] :
         {std::tuple{QV_FORMAT_Y32, QV_FORMAT_Y32_2, 64}, std::tuple{QV_FORMAT_Y32A, QV_FORMAT_Y32A_2, 80}}) {
        // Two rows of two blocks, as 32 pixels are two blocks of 16. The 16 extra bytes keep the
        // last block of the advanced view inside the buffer.
        std::vector<uint8_t> rows(2 * 2 * blockSize + 16);
        qvts::fill_random(rows.data(), rows.size(), rng);
        IMAGE set2{};
        set2.format.colorFormat = second;
        set2.format.dimension = {32, 2};
        set2.pvPlane[0] = rows.data();
        set2.planeStride[0] = 2 * blockSize;
        IMAGE advanced = set2;
        // Only the format and the base change; size and stride stay those of the copy, so both
        // views step through the blocks alike.
        advanced.format.colorFormat = first;
        advanced.pvPlane[0] = rows.data() + 16;
        const PixelAccess a(set2), b(advanced);
        EXPECT_FALSE(a.has(Sample::A)) << "the second set carries no alpha";
        EXPECT_EQ(b.has(Sample::A), first == QV_FORMAT_Y32A);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                for (Sample s : kComponents)
                    ASSERT_EQ(a.get(s, x, y), b.get(s, x, y)) << first << " " << x << "," << y;
    }
    // Y32A: the alpha of set 1 lies between the two luma sets and the chroma.
    uint8_t block[80] = {};
    IMAGE y32a{};
    y32a.format.colorFormat = QV_FORMAT_Y32A;
    y32a.format.dimension = {16, 1};
    y32a.pvPlane[0] = block;
    y32a.planeStride[0] = 80;
    // The accessors are temporaries; what they write lands in block and outlasts them.
    PixelAccess(y32a).set(Sample::A, 5, 0, 0xEE);
    PixelAccess(y32a).set(Sample::V, 15, 0, 0xCC);
    // The alpha starts at byte 32, behind two luma sets of 16. The V samples of set 1 start at
    // byte 56, and pixel 15 uses number 15 / 2 = 7 of them.
    EXPECT_EQ(block[32 + 5], 0xEE);
    EXPECT_EQ(block[56 + 7], 0xCC);
}

// The values form one run of 40 bits, lowest bits first, in the order U, Y0, V, Y1. U 0x200 fills
// byte 0 and the low two bits of byte 1. Y0 0x040 starts at bit 10, so its single set bit lands at
// bit 16 and gives byte 2 its low 1. V 0x3FF starts at bit 20 and fills the F of byte 2 and the
// low six bits of byte 3. Y1 0x3AC starts at bit 30 and leaves 0xEB in byte 4.
TEST(PixelLayouts, QV10PacksFourComponentsInFiveBytes)
{
    uint8_t group[5] = {};
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_QV10;
    image.format.dimension = {2, 1};
    image.pvPlane[0] = group;
    image.planeStride[0] = 5;
    const PixelAccess access(image);
    access.set(Sample::U, 0, 0, 0x200);
    access.set(Sample::Y, 0, 0, 0x040);
    access.set(Sample::V, 0, 0, 0x3FF);
    access.set(Sample::Y, 1, 0, 0x3AC);
    const uint8_t expected[5] = {0x00, 0x02, 0xF1, 0x3F, 0xEB};
    EXPECT_EQ(std::memcmp(group, expected, 5), 0);
    // The top eight bits of each: 0x80, 0x10, 0xFF, 0xEB.
    EXPECT_EQ(access.get(Sample::U, 1, 0) >> 2, 0x80u);
    // Dropping the two low bits gives the 8-bit value: 0x040 >> 2 is 0x10.
    EXPECT_EQ(access.get(Sample::Y, 0, 0) >> 2, 0x10u);
    EXPECT_EQ(access.get(Sample::V, 1, 0) >> 2, 0xFFu);
    EXPECT_EQ(access.get(Sample::Y, 1, 0) >> 2, 0xEBu);
}

uint32_t Word(const uint8_t* p)
{
    // Put together byte by byte, so the result depends on neither the host's byte order nor the
    // alignment of p. Widening first keeps the shift by 24 out of signed int.
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

TEST(PixelLayouts, V210PartialBlocksKeepWhatTheyDoNotCarry)
{
    // Width 8: one whole block, then pixels 6 and 7 in the next one.
    uint8_t row[32];
    // All ones beforehand, so that bits a write leaves alone can be told from bits it sets or
    // clears.
    std::memset(row, 0xFF, sizeof row);
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_V210;
    image.format.dimension = {8, 1};
    image.pvPlane[0] = row;
    image.planeStride[0] = 32;
    const PixelAccess access(image);
    for (uint32_t x = 0; x < 8; ++x) {
        access.set(Sample::Y, x, 0, 0x100 + x);
        // Chroma belongs to pixel pairs, so writing it at even pixels covers all of it: samples 0
        // to 3 of U and V.
        if (x % 2 == 0) {
            access.set(Sample::U, x, 0, 0x200 + x / 2);
            access.set(Sample::V, x, 0, 0x300 + x / 2);
        }
    }
    // Three ten-bit fields from the low end, with bits 30 and 31 zero: pack(0x200, 0x100, 0x300)
    // is 0x30040200. As the row began as all ones, a match also proves that the writes clear the
    // top two bits.
    auto pack = [](uint32_t a, uint32_t b, uint32_t c) { return a | b << 10 | c << 20; };
    EXPECT_EQ(Word(row + 0), pack(0x200, 0x100, 0x300));
    EXPECT_EQ(Word(row + 4), pack(0x101, 0x201, 0x102));
    EXPECT_EQ(Word(row + 8), pack(0x301, 0x103, 0x202));
    EXPECT_EQ(Word(row + 12), pack(0x104, 0x302, 0x105));
    // The second block starts again with U, Y, V, here for pixels 6 and 7; its next word holds
    // only Y7.
    EXPECT_EQ(Word(row + 16), pack(0x203, 0x106, 0x303));
    EXPECT_EQ(Word(row + 20), 0x3FFFFC00u | 0x107) << "Y7, the old bits 10-29, bits 30-31 cleared";
    EXPECT_EQ(Word(row + 24), 0xFFFFFFFFu) << "word 2 of the partial block is not touched";
    EXPECT_EQ(Word(row + 28), 0xFFFFFFFFu);
}

TEST(PixelLayouts, LowAlignedSamplesSitInTheLowBits)
{
    uint8_t plane[64] = {};
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_S420;
    image.format.dimension = {4, 2};
    image.format.bitDepthMinus8 = 2;
    image.pvPlane[0] = plane;
    image.planeStride[0] = 8;
    PixelAccess ten(image);
    EXPECT_EQ(ten.max_value(Sample::Y), 1023u);
    // 1023 is 0x03FF, stored low byte first in the second two-byte sample, at bytes 2 and 3.
    ten.set(Sample::Y, 1, 0, 1023);
    EXPECT_EQ(plane[2], 0xFF);
    EXPECT_EQ(plane[3], 0x03);
    // Luma at 8 bits and chroma at 14 in one image, so a depth taken from the wrong field would
    // show in max_value. The new depths are read through a new accessor.
    image.format.bitDepthMinus8 = 0;
    image.format.bitDepthChromaMinus8 = 6;
    PixelAccess eight(image);
    EXPECT_EQ(eight.max_value(Sample::Y), 255u);
    EXPECT_EQ(eight.max_value(Sample::U), 16383u) << "the chroma depth is the chroma's own";
    // Even at 8 bits a sample takes two bytes: the third one is at bytes 4 and 5, with a zero high
    // byte.
    eight.set(Sample::Y, 2, 0, 255);
    EXPECT_EQ(plane[4], 0xFF);
    EXPECT_EQ(plane[5], 0x00);
}

TEST(PixelLayouts, AlphaComesFromTheAlphaPlaneWhereTheFormatHasNone)
{
    uint8_t pixels[32] = {}, alpha[16] = {};
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = {4, 2};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = 8;
    // Without an alpha plane UYVY has no alpha; the same image gains it once the plane pointer is
    // set.
    EXPECT_FALSE(PixelAccess(image).has(Sample::A));
    image.pvPlane[ALPHA_PLANE] = alpha;
    image.planeStride[ALPHA_PLANE] = 8;
    const PixelAccess access(image);
    ASSERT_TRUE(access.has(Sample::A));
    // Pixel 3 of row 1, one byte a pixel at the alpha plane's own stride: 8 + 3 = 11.
    access.set(Sample::A, 3, 1, 0x99);
    EXPECT_EQ(alpha[8 + 3], 0x99);
}

TEST(PixelLayouts, FormatsWithoutASampleLayoutAreRefused)
{
    IMAGE image{};
    image.format.dimension = {2, 2};
    uint8_t pixels[64];
    // Plane, stride and size are all given, so the format code is the only ground for a refusal.
    image.pvPlane[0] = pixels;
    image.planeStride[0] = 16;
    // The accessor's constructor must throw for each code. The braces in the check matter:
    // PixelAccess(image) as a statement would declare a new variable called image and not build a
    // temporary from this one.
    for (uint32_t format : {0u, 1u, 3u, 4u, 5u, 20u, 22u, 29u, 35u, 45u, 46u}) {
        image.format.colorFormat = static_cast<eColorFormat>(format);
        EXPECT_THROW(PixelAccess{image}, std::invalid_argument) << format;
    }
}

} // namespace

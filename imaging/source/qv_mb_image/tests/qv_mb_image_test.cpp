// The JPEG MCU writers and readers: which image line every coded line lands
// on (field walks, line walks, the field-order shift, bottom-up images), edge
// clipping, refused formats, and no byte outside the picture changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_mb_image/MJPEGImageReaders.h"
#include "qv_mb_image/TMJPEGImageWriter.h"
#include "qv_mb_image/TMJPEGImageWriter420.h"
#include "qv_test_system/guarded_buffer.h"

namespace {

using namespace QuovantSoftware;

// Luma sample of coded line i: distinct for lines close together, so a line
// landing one or two lines off is caught.
int16_t TagOf(uint32_t codedLine) { return int16_t(int(codedLine % 61) * 4 - 120); }

size_t BytesPerPixel(eColorFormat f)
{
    switch (f) {
    case QV_FORMAT_BGR: return 3;
    case QV_FORMAT_BGRA: return 4;
    default: return 2;
    }
}

// The byte a save kernel stores for a grey sample: learned from one direct
// kernel call, so the test depends on the kernel's conversion only through it.
uint8_t LumaByte(save_mcu_t kernel, eColorFormat format, bool is420, int16_t sample)
{
    alignas(64) int16_t mcu[6 * 64] = {};
    for (int i = 0; i < (is420 ? 4 : 2) * 64; ++i)
        mcu[i] = sample;
    std::vector<uint8_t> out(16 * 4 * 16, 0);
    QV_SAVE_MCU rec{};
    rec.pbImage[0] = out.data();
    rec.imageStep = 64;
    rec.psMCU = mcu;
    rec.width = 16;
    rec.height = is420 ? 16 : 8;
    kernel(&rec);
    // The luma byte of pixel 0: UYVY keeps it at byte 1, YUY2/YVYU at 0, BGR(A) in B.
    return format == QV_FORMAT_UYVY ? out[1] : out[0];
}

// Packed 4:2:2 rows hold whole pixel pairs.
size_t RowBytes(eColorFormat f, uint32_t W)
{
    const size_t bpp = BytesPerPixel(f);
    return bpp == 2 ? size_t((W + 1) & ~1u) * 2 : W * bpp;
}

struct WalkCase {
    uint32_t W, H;
    bool is420, progressive;
    uint32_t field, change;
    eColorFormat format;
    const char* why;
};

// The image line the layout puts coded line i on.
uint32_t ExpectedLine(const WalkCase& c, uint32_t i, uint32_t Hc)
{
    if (c.progressive)
        return c.change ? (i + 1 < c.H ? i + 1 : 0) : i;
    if (!c.change)
        return 2 * i + c.field;
    if (c.field == 0)
        return 2 * i + 1;
    return i + 1 < Hc ? 2 * i + 2 : 0;
}

// padding: bytes after each line (a multiple of 64 with a line that is one
// gives rows on 64 bytes).
template <typename Writer>
void RunWalk(const WalkCase& c, save_mcu_t kernel, size_t padding = 24)
{
    const size_t bpp = BytesPerPixel(c.format);
    qvts::GuardedPlane plane(RowBytes(c.format, c.W), c.H, padding, false, 0);
    plane.fill(0x5A);
    IMAGE image{};
    image.format.colorFormat = c.format;
    image.format.dimension = qvSize{c.W, c.H};
    image.pvPlane[0] = plane.origin();
    image.planeStride[0] = plane.stride();
    Writer writer;
    ASSERT_EQ(writer.SetDestination(image, c.field, c.change), QV_STATUS_OK) << c.why;
    const uint32_t heightMCU = c.is420 ? 16 : 8;
    const uint32_t L = heightMCU * (c.progressive ? 1 : 2);
    EXPECT_EQ(writer.MbWidth(), (c.W + 15) / 16) << c.why;
    EXPECT_EQ(writer.MbHeight(), (c.H + L - 1) / L) << c.why;
    const uint32_t Hc = c.progressive ? c.H : c.H / 2;
    const int numLuma = c.is420 ? 4 : 2;
    alignas(64) int16_t mcu[6 * 64];
    writer.BeginImage();
    for (uint32_t y = 0; y < writer.MbHeight() + 2; ++y) { // two rows past the picture do nothing
        writer.BeginMbRow(y);
        for (uint32_t x = 0; x < writer.MbWidth(); ++x) {
            std::memset(mcu, 0, sizeof mcu);
            for (int b = 0; b < numLuma; ++b)
                for (int r = 0; r < 8; ++r)
                    for (int col = 0; col < 8; ++col)
                        mcu[b * 64 + r * 8 + col] = TagOf(y * heightMCU + uint32_t(b / 2) * 8 + uint32_t(r));
            writer.SaveMb(mcu);
            writer.AdvanceMb();
        }
        writer.FinishMbRow();
    }
    writer.FinishImage();
    EXPECT_TRUE(plane.canaries_intact()) << c.why << ": canary at row " << plane.damaged_canary().y << " byte "
                                         << plane.damaged_canary().x;

    std::map<int16_t, uint8_t> bytes;
    const bool bottomUp = c.format == QV_FORMAT_BGR || c.format == QV_FORMAT_BGRA;
    const size_t lumaAt = c.format == QV_FORMAT_UYVY ? 1 : 0;
    std::vector<bool> written(c.H, false);
    for (uint32_t i = 0; i < Hc; ++i) {
        const uint32_t line = ExpectedLine(c, i, Hc);
        ASSERT_LT(line, c.H) << c.why;
        written[line] = true;
        const int16_t tag = TagOf(i);
        if (!bytes.count(tag))
            bytes[tag] = LumaByte(kernel, c.format, c.is420, tag);
        const uint8_t* row = plane.row(bottomUp ? c.H - 1 - line : line);
        for (uint32_t px = 0; px < c.W; ++px)
            ASSERT_EQ(row[px * bpp + (bpp == 2 ? lumaAt : 0)], bytes[tag])
                << c.why << ": coded line " << i << " image line " << line << " pixel " << px;
    }
    // Lines no coded line maps to keep their bytes.
    for (uint32_t line = 0; line < c.H; ++line)
        if (!written[line]) {
            const uint8_t* row = plane.row(bottomUp ? c.H - 1 - line : line);
            for (size_t b = 0; b < RowBytes(c.format, c.W); ++b)
                ASSERT_EQ(row[b], 0x5A) << c.why << ": line " << line;
        }
}

TEST(MbImageWriter, WalksPutEveryCodedLineInPlace)
{
    const WalkCase kCases[] = {
        {720, 576, false, false, 0, 0, QV_FORMAT_UYVY, "45 columns, field 0 of 576: 36 rows"},
        {728, 576, false, false, 1, 0, QV_FORMAT_UYVY, "46 columns, the last 8 pixels"},
        {720, 570, false, false, 0, 0, QV_FORMAT_YUY2, "field of 570: last row 5 lines"},
        {720, 570, false, false, 1, 1, QV_FORMAT_UYVY, "field 1, order changed: last line on line 0"},
        {720, 570, false, false, 0, 1, QV_FORMAT_UYVY, "field 0, order changed: odd lines"},
        {1920, 1080, false, true, 0, 0, QV_FORMAT_UYVY, "1080 progressive 4:2:2: 135 rows"},
        {1920, 1080, true, true, 0, 0, QV_FORMAT_UYVY, "1080 progressive 4:2:0: 68 rows, last 8 lines"},
        {64, 6, false, false, 1, 1, QV_FORMAT_UYVY, "field 1 of 6 lines onto 2, 4, 0"},
        {64, 4, false, true, 0, 1, QV_FORMAT_UYVY, "progressive 4 lines onto 1, 2, 3, 0"},
        {720, 36, false, true, 0, 0, QV_FORMAT_BGR, "BGR bottom-up"},
        {721, 40, false, false, 1, 0, QV_FORMAT_BGRA, "BGRA bottom-up, field 1, 1-pixel last column"},
        {720, 576, true, false, 0, 0, QV_FORMAT_UYVY, "4:2:0 field 0 on the even lines"},
        {720, 576, true, false, 1, 0, QV_FORMAT_YUY2, "4:2:0 field 1 on the odd lines"},
        {40, 50, true, true, 0, 1, QV_FORMAT_BGRA, "4:2:0 progressive, order changed, bottom-up"},
    };
    for (const WalkCase& c : kCases) {
        SCOPED_TRACE(c.why);
        if (c.is420) {
            const save_mcu_t k = c.format == QV_FORMAT_UYVY ? qvSave420MCUToUYVYImage_MJPG
                                 : c.format == QV_FORMAT_YUY2 ? qvSave420MCUToYUY2Image_MJPG
                                                              : qvSave420MCUToBGRAImage_MJPG;
            if (c.progressive)
                RunWalk<TMJPEGImageWriter420<1>>(c, k);
            else
                RunWalk<TMJPEGImageWriter420<0>>(c, k);
        } else {
            const save_mcu_t k = c.format == QV_FORMAT_UYVY ? qvSave422MCUToUYVYImage_MJPG
                                 : c.format == QV_FORMAT_YUY2 ? qvSave422MCUToYUY2Image_MJPG
                                 : c.format == QV_FORMAT_BGR  ? qvSave422MCUToBGRImage_MJPG
                                                              : qvSave422MCUToBGRAImage_MJPG;
            if (c.progressive)
                RunWalk<TMJPEGImageWriter<1>>(c, k);
            else
                RunWalk<TMJPEGImageWriter<0>>(c, k);
        }
    }
}

TEST(MbImageWriter, LastColumnWidthsOneToSixteen)
{
    for (uint32_t last = 1; last <= 16; ++last) {
        const WalkCase c{32 + last, 20, false, false, 1, 1, QV_FORMAT_UYVY, "last column"};
        SCOPED_TRACE(last);
        RunWalk<TMJPEGImageWriter<0>>(c, qvSave422MCUToUYVYImage_MJPG);
        const WalkCase p{32 + last, 9, true, true, 0, 1, QV_FORMAT_BGR, "last column 4:2:0"};
        RunWalk<TMJPEGImageWriter420<1>>(p, qvSave420MCUToBGRImage_MJPG);
    }
}

// The kernel a writer picks for a picture of W x H.
template <typename Writer>
save_mcu_t Picked(eColorFormat format, uint32_t W, uint32_t H)
{
    static uint8_t pixels[64];
    IMAGE image{};
    image.format.colorFormat = format;
    image.format.dimension = qvSize{W, H};
    image.pvPlane[0] = pixels;
    image.planeStride[0] = ptrdiff_t(RowBytes(format, W));
    Writer writer;
    EXPECT_EQ(writer.SetDestination(image, 0, 0), QV_STATUS_OK);
    return writer.SaveKernel();
}

// BGRA pictures past qv_memory's temporal limit take the streaming kernel,
// ones within it the temporal one; layouts whose MCU rows are not whole lines
// stay temporal at any size.
TEST(MbImageWriter, StoreKindFollowsTheTemporalLimit)
{
    const uint32_t H0 = uint32_t(qvGetCpuL2CacheSize() / 4 / (64 * 4));
    ASSERT_FALSE(qvIsBeyondTemporalLimit(size_t(64) * H0 * 4));
    ASSERT_TRUE(qvIsBeyondTemporalLimit(size_t(64) * (H0 + 1) * 4));
    EXPECT_EQ(Picked<TMJPEGImageWriter<1>>(QV_FORMAT_BGRA, 64, H0), qvSave422MCUToBGRAImage_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter<1>>(QV_FORMAT_BGRA, 64, H0 + 1), qvSave422MCUToBGRAImageNonTemporal_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter<0>>(QV_FORMAT_BGRA, 1920, 1080), qvSave422MCUToBGRAImageNonTemporal_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter<0>>(QV_FORMAT_BGRA, 64, H0), qvSave422MCUToBGRAImage_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter<1>>(QV_FORMAT_UYVY, 1920, 1080), qvSave422MCUToUYVYImage_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter<1>>(QV_FORMAT_BGR, 1920, 1080), qvSave422MCUToBGRImage_MJPG);
    EXPECT_EQ(Picked<TMJPEGImageWriter420<1>>(QV_FORMAT_BGRA, 1920, 1080), qvSave420MCUToBGRAImage_MJPG);
}

// The streaming kernel's walk past the limit, rows on 64 bytes (its
// streaming path) and not (its temporal one), progressive and a field.
TEST(MbImageWriter, StreamingWalkPutsEveryLineInPlace)
{
    const uint32_t H = uint32_t(qvGetCpuL2CacheSize() / 4 / (256 * 4)) + 5;
    const WalkCase progressive{256, H, false, true, 0, 0, QV_FORMAT_BGRA, "BGRA past the limit, progressive"};
    const WalkCase field{256, 2 * H, false, false, 1, 0, QV_FORMAT_BGRA, "BGRA past the limit, field 1"};
    for (size_t padding : {size_t(64), size_t(24)}) {
        SCOPED_TRACE(padding);
        RunWalk<TMJPEGImageWriter<1>>(progressive, qvSave422MCUToBGRAImageNonTemporal_MJPG, padding);
        RunWalk<TMJPEGImageWriter<0>>(field, qvSave422MCUToBGRAImageNonTemporal_MJPG, padding);
    }
}

TEST(MbImageWriter, RefusedFormatsAndFields)
{
    IMAGE image{};
    image.format.dimension = qvSize{64, 16};
    std::vector<uint8_t> buf(64 * 16 * 4);
    image.pvPlane[0] = buf.data();
    image.planeStride[0] = 64 * 4;
    struct Refusal {
        eColorFormat format;
        uint32_t field;
        int which; // 0: 4:2:2 field walk, 1: 4:2:2 progressive, 2: 4:2:0 progressive, 3: 4:2:0 field
        eQvStatus result;
    };
    const Refusal kCases[] = {
        {QV_FORMAT_Y16, 0, 2, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_Y16A, 0, 3, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_AYUV, 0, 2, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_Y444, 0, 0, QV_ERROR_INVALID_FORMAT},
        {QV_FORMAT_AYUV, 0, 0, QV_STATUS_OK},
        {QV_FORMAT_Y16, 1, 0, QV_STATUS_OK},
        {QV_FORMAT_UYVY, 1, 1, QV_ERROR_INVALID_PARAMETER}, // a line walk has no second field
        {QV_FORMAT_UYVY, 1, 2, QV_ERROR_INVALID_PARAMETER},
        {QV_FORMAT_UYVY, 1, 3, QV_STATUS_OK},
    };
    for (const Refusal& r : kCases) {
        image.format.colorFormat = r.format;
        eQvStatus got;
        switch (r.which) {
        case 0: got = TMJPEGImageWriter<0>().SetDestination(image, r.field, 0); break;
        case 1: got = TMJPEGImageWriter<1>().SetDestination(image, r.field, 0); break;
        case 2: got = TMJPEGImageWriter420<1>().SetDestination(image, r.field, 0); break;
        default: got = TMJPEGImageWriter420<0>().SetDestination(image, r.field, 0); break;
        }
        EXPECT_EQ(got, r.result) << r.format << " " << r.which;
    }
    image.format.colorFormat = QV_FORMAT_AYUV;
    EXPECT_EQ(MJPEG::CImageReader().SetSource(image, 0, 0), QV_ERROR_INVALID_FORMAT);
    EXPECT_EQ(MJPEG::CFieldReader().SetSource(image, 0, 0), QV_ERROR_INVALID_FORMAT);
}

// A writer's walk read back by the matching reader returns the same MCUs:
// the two walks agree line for line (UYVY keeps 4:2:2 samples exactly).
template <typename Reader>
void RoundTrip(uint32_t W, uint32_t H, uint32_t field, uint32_t change, bool progressive)
{
    qvts::GuardedPlane plane(RowBytes(QV_FORMAT_UYVY, W), H, 8, false, 0);
    plane.fill(0);
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = qvSize{W, H};
    image.pvPlane[0] = plane.origin();
    image.planeStride[0] = plane.stride();
    Reader reader;
    ASSERT_EQ(reader.SetSource(image, field, change), QV_STATUS_OK);
    // Every line gets its own bytes, so the reader's line choice shows in the MCUs.
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t b = 0; b < RowBytes(QV_FORMAT_UYVY, W); ++b)
            plane.row(y)[b] = uint8_t(y * 7 + b % 5);
    alignas(64) int16_t mcu[4 * 64];
    std::vector<std::vector<int16_t>> got;
    for (uint32_t y = 0; y < reader.MbHeight(); ++y) {
        reader.BeginMbRow(y);
        for (uint32_t x = 0; x < reader.MbWidth(); ++x) {
            std::memset(mcu, 0, sizeof mcu);
            reader.LoadMb(mcu);
            got.emplace_back(mcu, mcu + 4 * 64);
        }
        reader.FinishMbRow();
    }
    // Store them back through the writer into a zeroed copy: the walked lines return.
    qvts::GuardedPlane copy(RowBytes(QV_FORMAT_UYVY, W), H, 8, false, 0);
    copy.fill(0);
    IMAGE out = image;
    out.pvPlane[0] = copy.origin();
    out.planeStride[0] = copy.stride();
    if (progressive) {
        TMJPEGImageWriter<1> writer;
        ASSERT_EQ(writer.SetDestination(out, 0, change), QV_STATUS_OK);
        size_t k = 0;
        for (uint32_t y = 0; y < writer.MbHeight(); ++y) {
            writer.BeginMbRow(y);
            for (uint32_t x = 0; x < writer.MbWidth(); ++x, ++k) {
                writer.SaveMb(got[k].data());
                writer.AdvanceMb();
            }
            writer.FinishMbRow();
        }
    } else {
        TMJPEGImageWriter<0> writer;
        ASSERT_EQ(writer.SetDestination(out, field, change), QV_STATUS_OK);
        size_t k = 0;
        for (uint32_t y = 0; y < writer.MbHeight(); ++y) {
            writer.BeginMbRow(y);
            for (uint32_t x = 0; x < writer.MbWidth(); ++x, ++k) {
                writer.SaveMb(got[k].data());
                writer.AdvanceMb();
            }
            writer.FinishMbRow();
        }
    }
    EXPECT_TRUE(copy.canaries_intact());
    const uint32_t Hc = progressive ? H : H / 2;
    for (uint32_t i = 0; i < Hc; ++i) {
        WalkCase c{W, H, false, progressive, field, change, QV_FORMAT_UYVY, ""};
        const uint32_t line = ExpectedLine(c, i, Hc);
        // With an odd width the second luma byte of the last pair is no pixel.
        for (size_t b = 0; b < RowBytes(QV_FORMAT_UYVY, W); ++b)
            if (W % 2 == 0 || b != 2 * W + 1) {
                ASSERT_EQ(copy.row(line)[b], plane.row(line)[b])
                << W << "x" << H << " field " << field << " change " << change << ": coded line " << i << " line "
                << line << " byte " << b;
            }
    }
}

TEST(MbImageReader, RoundTripsThroughTheWriter)
{
    RoundTrip<MJPEG::CImageReader>(728, 570, 0, 0, false);
    RoundTrip<MJPEG::CImageReader>(728, 570, 1, 1, false);
    RoundTrip<MJPEG::CImageReader>(37, 6, 1, 1, false);
    RoundTrip<MJPEG::CFieldReader>(37, 4, 0, 0, true);
}

TEST(MbImageReader, FieldReaderIgnoresFieldAndFlag)
{
    // Set up with field 1 and the change flag, it still walks from line 0.
    qvts::GuardedPlane plane(64, 16, 0, false, 0);
    for (uint32_t y = 0; y < 16; ++y)
        std::memset(plane.row(y), int(y * 10), 64);
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_Y16;
    image.format.dimension = qvSize{32, 16};
    image.pvPlane[0] = plane.origin();
    image.planeStride[0] = plane.stride();
    MJPEG::CFieldReader a, b;
    ASSERT_EQ(a.SetSource(image, 1, 1), QV_STATUS_OK);
    ASSERT_EQ(b.SetSource(image, 0, 0), QV_STATUS_OK);
    alignas(64) int16_t ma[4 * 64], mb[4 * 64];
    for (uint32_t y = 0; y < a.MbHeight(); ++y) {
        a.BeginMbRow(y);
        b.BeginMbRow(y);
        for (uint32_t x = 0; x < a.MbWidth(); ++x) {
            a.LoadMb(ma);
            b.LoadMb(mb);
            ASSERT_EQ(std::memcmp(ma, mb, sizeof ma), 0);
        }
    }
}

} // namespace

namespace {

// A short last MCU row leaves nothing of what the MCU buffer held before:
// its lines below the picture repeat the picture's last line in all four
// blocks, for both readers and every MCU of the row, the narrow last one too.
template <typename Reader>
void ShortRowRepeatsLastLine(uint32_t W, uint32_t H, uint32_t field)
{
    qvts::GuardedPlane plane(RowBytes(QV_FORMAT_UYVY, W), H, 8, false, 0);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t b = 0; b < RowBytes(QV_FORMAT_UYVY, W); ++b)
            plane.row(y)[b] = uint8_t(y * 29 + b * 3);
    IMAGE image{};
    image.format.colorFormat = QV_FORMAT_UYVY;
    image.format.dimension = qvSize{W, H};
    image.pvPlane[0] = plane.origin();
    image.planeStride[0] = plane.stride();
    Reader reader;
    ASSERT_EQ(reader.SetSource(image, field, 0), QV_STATUS_OK);
    const uint32_t last = reader.MbHeight() - 1;
    const uint32_t coded = std::is_same_v<Reader, MJPEG::CFieldReader> ? H : H / 2;
    const uint32_t rows = coded - 8 * last;
    ASSERT_LT(rows, 8u);
    reader.BeginMbRow(last);
    for (uint32_t x = 0; x < reader.MbWidth(); ++x) {
        alignas(64) int16_t mcu[4 * 64];
        std::fill(std::begin(mcu), std::end(mcu), int16_t(0x7777));
        reader.LoadMb(mcu);
        for (int b = 0; b < 4; ++b)
            for (uint32_t r = rows; r < 8; ++r)
                ASSERT_EQ(std::memcmp(mcu + 64 * b + 8 * r, mcu + 64 * b + 8 * (rows - 1), 16), 0)
                    << W << "x" << H << " MCU " << x << " block " << b << " row " << r;
    }
}

} // namespace

TEST(MbImageReader, ShortLastRowRepeatsTheLastLine)
{
    ShortRowRepeatsLastLine<MJPEG::CFieldReader>(40, 13, 0);
    ShortRowRepeatsLastLine<MJPEG::CImageReader>(40, 26, 1);
    ShortRowRepeatsLastLine<MJPEG::CImageReader>(24, 2, 0);
}

// Descriptor set-up, completion, sizes, regions and fields.
#include "qv_basic/qv_basic_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Checks the functions that fill, complete, measure and cut image descriptors. MakeImage returns a
// zeroed descriptor with a format and size, the function under test fills in or moves plane
// pointers and strides, and Offset turns the pointers into byte distances that are compared with
// worked numbers. Most tests run over a table of cases, and refused calls are checked by comparing
// the whole descriptor with a copy taken before. Because the descriptor starts zeroed, a plane
// that was left alone shows up as a null pointer. Many buffers serve only as addresses.
IMAGE MakeImage(eColorFormat format, uint32_t width, uint32_t height)
{
    IMAGE image{};
    image.format.colorFormat = format;
    image.format.dimension = {width, height};
    return image;
}

// The distance is signed and in bytes: a plane below the base, as with a negative pitch, gives a
// negative result.
ptrdiff_t Offset(const void* plane, const void* base)
{
    return static_cast<const uint8_t*>(plane) - static_cast<const uint8_t*>(base);
}

// Rounds up, so 577 rows with divisor 2 give (577 + 1) / 2 = 289. A divisor of 0 returns the count
// unchanged, which avoids a division by zero for table rows that hold 0 there.
uint32_t CeilDiv(uint32_t a, uint32_t b)
{
    return b == 0 ? a : (a + b - 1) / b;
}

std::string Name(const COLOR_FORMAT_INFO& f, uint32_t w, uint32_t h)
{
    return "format " + std::to_string(f.colorFormat) + " at " + std::to_string(w) + "x" + std::to_string(h);
}

// Bytes a plane really covers per row: chroma rows of odd widths round up,
// and so do the rows of packed pairs.
size_t CoveredRowBytes(const IMAGE& image, uint32_t plane)
{
    return qvGetImagePlaneWidth(&image, plane);
}

// Every format with a layout row, set up at its minimum pitch inside a
// buffer of qvGetImageSize, keeps every byte of every plane inside the
// buffer, and no two planes share a byte.
TEST(ImageSetUp, EveryPlaneLiesInsideTheImageSizeAndPlanesDoNotOverlap)
{
    for (const COLOR_FORMAT_INFO& f : ColorFormatInfo) {
        // Table rows without planes have no layout to check; other tests cover how such formats
        // are refused.
        if (f.numberOfPlanes == 0)
            continue;
        const uint32_t wa = f.widthAlignment, ha = f.heightAlignment;
        const qvSize sizes[] = {
            {720, 576},
            {wa * 3, ha * 5},      // odd multiples of the alignment
            {wa * 181, ha * 3},
            {wa, ha},              // the smallest region the format allows
            {721, 577},            // off every alignment: set-up must still stay inside
        };
        for (const qvSize& s : sizes) {
            IMAGE image = MakeImage(f.colorFormat, s.width, s.height);
            const size_t size = qvGetImageSize(&image.format);
            ASSERT_GT(size, 0u) << Name(f, s.width, s.height);
            // The buffer is exactly as long as the reported size, so a plane that needs one byte
            // more fails the bounds checks below.
            std::vector<uint8_t> buffer(size);
            ASSERT_EQ(qvSetUpImageByPointer(&image, buffer.data(), size), QV_STATUS_OK) << Name(f, s.width, s.height);

            // One entry per buffer byte: 0 means unclaimed, otherwise the number of the plane that
            // claimed it plus one. The offset by one keeps plane 0 apart from unclaimed bytes, and
            // the failure message subtracts it again.
            std::vector<uint8_t> owner(size, 0);
            for (uint32_t p = 0; p < f.numberOfPlanes; ++p) {
                // Chroma rows are worked out here from the divisor and rounded up, so the last
                // luma row of an odd height still has its chroma row checked.
                const uint32_t rows = p == 0 ? s.height : CeilDiv(s.height, f.heightDivisor);
                const size_t rowBytes = CoveredRowBytes(image, p);
                const ptrdiff_t stride = qvGetImagePlaneBytePitch(&image, p);
                for (uint32_t r = 0; r < rows; ++r) {
                    // Each row starts a whole number of strides after the plane. The two bounds
                    // are asserted before the byte loop, since that loop indexes owner with this
                    // value and would run outside it otherwise.
                    const ptrdiff_t start = Offset(image.pvPlane[p], buffer.data()) + ptrdiff_t(r) * stride;
                    ASSERT_GE(start, 0) << Name(f, s.width, s.height) << " plane " << p << " row " << r;
                    ASSERT_LE(start + ptrdiff_t(rowBytes), ptrdiff_t(size))
                        << Name(f, s.width, s.height) << " plane " << p << " row " << r;
                    for (size_t b = 0; b < rowBytes; ++b) {
                        // The test must come before the claim below; the other way round each byte
                        // would look taken by its own plane.
                        ASSERT_EQ(owner[start + b], 0) << Name(f, s.width, s.height) << " plane " << p << " row " << r
                                                       << " overlaps plane " << int(owner[start + b]) - 1;
                        owner[start + b] = uint8_t(p + 1);
                    }
                }
            }
        }
    }
}

TEST(ImageSetUp, HighDefinitionFramesFitTheirSize)
{
    for (const COLOR_FORMAT_INFO& f : ColorFormatInfo) {
        if (f.numberOfPlanes == 0)
            continue;
        IMAGE image = MakeImage(f.colorFormat, 1920, 1080);
        const size_t size = qvGetImageSize(&image.format);
        uint8_t* base = reinterpret_cast<uint8_t*>(uintptr_t{1} << 20); // never dereferenced
        ASSERT_EQ(qvSetUpImageByPointer(&image, base, size), QV_STATUS_OK);
        for (uint32_t p = 0; p < f.numberOfPlanes; ++p) {
            const ptrdiff_t rows = p == 0 ? 1080 : CeilDiv(1080, f.heightDivisor);
            // The last row counts with its covered bytes and not a full stride. Plane 2 of I420
            // ends at 2073600 + 518400 + 539 * 960 + 960 = 3110400, exactly the image size.
            const ptrdiff_t end = Offset(image.pvPlane[p], base) + (rows - 1) * image.planeStride[p] +
                                  ptrdiff_t(CoveredRowBytes(image, p));
            EXPECT_LE(end, ptrdiff_t(size)) << Name(f, 1920, 1080) << " plane " << p;
        }
    }
}

TEST(ImageSetUp, ByPitchPlacesChromaPlanes)
{
    // One byte is enough because set-up only computes addresses; the planes placed from it must
    // not be read or written.
    alignas(64) static uint8_t buffer[1];
    struct Case {
        eColorFormat format;
        uint32_t width, height;
        ptrdiff_t pitch;
        ptrdiff_t offset1, stride1, offset2, stride2;
    };
    // The first row traced: luma takes 720 * 576 = 414720 bytes, the first chroma plane 360 * 288
    // = 103680, so the second starts at 518400. For YVU9, 16 * 8 = 128 luma bytes and 4 * 2 = 8
    // chroma bytes give 136. With a negative pitch the same distances and strides change sign.
    const Case cases[] = {
        {QV_FORMAT_I420, 720, 576, 720, 414720, 360, 518400, 360},
        {QV_FORMAT_YV12, 720, 576, 720, 414720, 360, 518400, 360},   // same places, V then U
        {QV_FORMAT_IMC2, 720, 576, 1024, 589824, 1024, 589824 + 512, 1024}, // halves of the same rows
        {QV_FORMAT_NV12, 720, 575, 720, 720 * 576, 720, 0, 0},       // odd height rounds up to 576 rows
        {QV_FORMAT_S420, 8, 4, 32, 128, 32, 144, 32},                // side by side, full stride
        {QV_FORMAT_YVU9, 16, 8, 16, 128, 4, 136, 4},
        {QV_FORMAT_I420, 720, 576, -720, -414720, -360, -518400, -360}, // walking upwards
    };
    for (const Case& c : cases) {
        IMAGE image = MakeImage(c.format, c.width, c.height);
        image.pvPlane[3] = buffer;
        // A marker value that set-up has to leave in place, checked at the end of the loop.
        image.planeStride[3] = 99;
        ASSERT_EQ(qvSetUpImageByPitch(&image, buffer, c.pitch), QV_STATUS_OK) << c.format;
        EXPECT_EQ(image.pvPlane[0], buffer);
        EXPECT_EQ(image.planeStride[0], c.pitch);
        EXPECT_EQ(Offset(image.pvPlane[1], buffer), c.offset1) << c.format;
        EXPECT_EQ(image.planeStride[1], c.stride1) << c.format;
        // A stride2 of 0 marks a two-plane case. Plane 2 is then expected to hold the null pointer
        // it got from MakeImage.
        if (c.stride2) {
            EXPECT_EQ(Offset(image.pvPlane[2], buffer), c.offset2) << c.format;
            EXPECT_EQ(image.planeStride[2], c.stride2) << c.format;
        } else {
            EXPECT_EQ(image.pvPlane[2], nullptr) << "a two-plane format leaves plane 2 alone";
        }
        EXPECT_EQ(image.planeStride[3], 99) << "plane 3 is never touched";
    }
}

TEST(ImageSetUp, RefusalsComeBeforeAnyWrite)
{
    uint8_t buffer[64];
    for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_Y416, QV_FORMAT_Y410, eColorFormat(1), eColorFormat(46),
                                eColorFormat(0xFFFFFFFF)}) {
        IMAGE image = MakeImage(format, 4, 4);
        // The copy lets memcmp cover the format, the pointers and the strides at once, after four
        // refused calls in a row.
        const IMAGE before = image;
        EXPECT_EQ(qvSetUpImageByPitch(&image, buffer, 16), QV_ERROR_BAD_FORMAT) << format;
        EXPECT_EQ(qvSetUpImageByPointer(&image, buffer, sizeof buffer), QV_ERROR_BAD_FORMAT) << format;
        EXPECT_EQ(qvSetUpImageBySize(&image, buffer, sizeof buffer), QV_ERROR_BAD_FORMAT) << format;
        EXPECT_EQ(qvSetImageRegion(&image, qvRegion{0, 0, 2, 2}), QV_ERROR_BAD_FORMAT) << format;
        EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    }
    IMAGE image = MakeImage(QV_FORMAT_I420, 4, 4);
    EXPECT_EQ(qvSetUpImageByPitch(nullptr, buffer, 4), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpImageByPitch(&image, nullptr, 4), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpImageByPointer(&image, nullptr, 4), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpImageBySize(&image, nullptr, 4), QV_ERROR_NULL_POINTER);
    void* planes[4] = {};
    ptrdiff_t pitches[4] = {};
    // Null entries inside the two arrays are accepted; only a missing array is refused, as the
    // next two calls show.
    EXPECT_EQ(qvSetUpImageByPitchs(&image, planes, pitches), QV_STATUS_OK);
    EXPECT_EQ(qvSetUpImageByPitchs(&image, nullptr, pitches), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvSetUpImageByPitchs(&image, planes, nullptr), QV_ERROR_NULL_POINTER);

    // An offset beyond the address range is refused rather than wrapped.
    IMAGE huge = MakeImage(QV_FORMAT_I420, 2, 0xFFFFFFFE);
    // The chroma offset would be about 2^62 times 2^32, far beyond ptrdiff_t, so the
    // multiplication has to be checked before a plane is written.
    EXPECT_EQ(qvSetUpImageByPitch(&huge, buffer, std::numeric_limits<ptrdiff_t>::max() / 2), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(huge.pvPlane[0], nullptr);
    // With a single row the derived pitch is the whole buffer size, here the largest size_t, which
    // has no ptrdiff_t value.
    IMAGE tall = MakeImage(QV_FORMAT_Y400, 2, 1);
    EXPECT_EQ(qvSetUpImageBySize(&tall, buffer, std::numeric_limits<size_t>::max()), QV_ERROR_BAD_SIZE)
        << "a pitch beyond ptrdiff_t";
    EXPECT_EQ(tall.pvPlane[0], nullptr);
}

TEST(ImageSetUp, ByPointerReportsASmallBufferButSetsThePlanes)
{
    std::vector<uint8_t> buffer(720 * 576 * 2);
    IMAGE image = MakeImage(QV_FORMAT_UYVY, 720, 576);
    // One byte less than 1440 * 576 = 829440. This outcome is a status and not a refusal: the
    // planes are filled in all the same, so a caller has to look at the result before writing
    // pixels.
    EXPECT_EQ(qvSetUpImageByPointer(&image, buffer.data(), buffer.size() - 1), QV_STATUS_BUFFER_ISNT_ENOUGH);
    EXPECT_EQ(image.pvPlane[0], buffer.data());
    EXPECT_EQ(image.planeStride[0], 1440);
    EXPECT_EQ(qvSetUpImageByPointer(&image, buffer.data(), buffer.size()), QV_STATUS_OK);
}

// Minimum pitches of 48 and 80 bytes are not powers of two: a mask would
// round 720-pixel Y16A rows (2160 bytes, 45 x 48) up to 2192.
TEST(ImageSizes, PitchesRoundUpByArithmetic)
{
    struct Case {
        eColorFormat format;
        uint32_t width;
        ptrdiff_t pitch;
    };
    // Further rows traced: 721 Y16 pixels take 1442 bytes and go up to 46 * 32 = 1472; 721 BGR
    // pixels take 2163 and go up to 2164; 17 Y32A_2 pixels take 85 and go up to 2 * 80 = 160. For
    // V210, 1280 pixels need 27 blocks of 48, so 27 * 128 = 3456.
    const Case cases[] = {
        {QV_FORMAT_Y16A, 720, 2160},  {QV_FORMAT_Y16A, 16, 48},   {QV_FORMAT_Y16A, 17, 96},
        {QV_FORMAT_Y32A, 720, 3600},  {QV_FORMAT_Y32A, 16, 80},   {QV_FORMAT_Y32A_2, 17, 160},
        {QV_FORMAT_Y16, 720, 1440},   {QV_FORMAT_Y16, 721, 1472}, {QV_FORMAT_BGR, 721, 2164},
        {QV_FORMAT_Y41P, 4, 8},       {QV_FORMAT_QV10, 3, 10}, // two 5-byte pairs: the third pixel keeps its pair
        // V210 rows hold 48-pixel blocks of 128 bytes (the usual 720, 1280 and
        // 1920 line strides of 10-bit 4:2:2 video are 1920, 3456 and 5120).
        {QV_FORMAT_V210, 720, 1920},  {QV_FORMAT_V210, 1280, 3456}, {QV_FORMAT_V210, 1920, 5120},
        {QV_FORMAT_V210, 1, 128},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(size_t(c.pitch) * 2);
        IMAGE image = MakeImage(c.format, c.width, 2);
        EXPECT_EQ(qvSetUpImageByPointer(&image, buffer.data(), buffer.size()), QV_STATUS_OK) << c.format;
        EXPECT_EQ(image.planeStride[0], c.pitch) << c.format << " width " << c.width;
        EXPECT_EQ(qvGetImageSize(&image.format), size_t(c.pitch) * 2) << c.format;
    }
}

TEST(ImageSizes, KnownFrameSizes)
{
    struct Case {
        eColorFormat format;
        uint32_t width, height;
        // 0 leaves the format's own minimum in force. Otherwise the larger alignment counts: a
        // UYVY row of 1440 bytes at 64 becomes 23 * 64 = 1472, and a Y16A row of 2160 at 100
        // becomes 2200.
        size_t pitchAlign;
        size_t size;
    };
    const Case cases[] = {
        {QV_FORMAT_UYVY, 720, 576, 0, 720 * 576 * 2},
        {QV_FORMAT_I420, 720, 576, 0, 720 * 576 * 3 / 2},
        {QV_FORMAT_IMC1, 720, 576, 0, 720 * 576 * 2},
        {QV_FORMAT_IMC3, 100, 100, 0, 160 * 100 + 50 * 100}, // luma and first chroma rows rounded to 16
        {QV_FORMAT_Y444, 720, 576, 0, 720 * 576 * 3},
        {QV_FORMAT_YVU9, 720, 576, 0, 720 * 576 * 9 / 8},
        // 16-bit semi-planar layouts are luma plus one interleaved chroma plane.
        {QV_FORMAT_P010, 1920, 1080, 0, 1920 * 1080 * 3},
        {QV_FORMAT_P216, 1920, 1080, 0, 1920 * 1080 * 4},
        {QV_FORMAT_S420, 1920, 1080, 0, 1920 * 1080 * 3},
        {QV_FORMAT_UYVY, 720, 576, 64, 1472 * 576},  // a caller's alignment wins when larger
        {QV_FORMAT_Y16A, 720, 576, 40, 2160 * 576},  // the format's 48 wins when larger
        {QV_FORMAT_Y16A, 720, 576, 100, 2200 * 576}, // alignments need not be powers of two
        {QV_FORMAT_I420, 720, 575, 0, 720 * 576 * 3 / 2}, // chroma rows follow the rounded height
    };
    for (const Case& c : cases) {
        const IMAGE image = MakeImage(c.format, c.width, c.height);
        EXPECT_EQ(qvGetImageSizeAligned(&image.format, c.pitchAlign), c.size) << c.format;
    }
    EXPECT_EQ(qvGetImageSize(nullptr), 0u);
    for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_Y416, eColorFormat(46)}) {
        const IMAGE image = MakeImage(format, 16, 16);
        EXPECT_EQ(qvGetImageSize(&image.format), 0u) << format;
    }
    // Sizes beyond the address range answer 0 instead of wrapping.
    const IMAGE huge = MakeImage(QV_FORMAT_Y32A, 0xFFFFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(qvGetImageSize(&huge.format), 0u);
    IMAGE image = huge;
    // Only the address of this byte is passed on; the size is refused before any pixel could
    // matter.
    uint8_t byte;
    EXPECT_EQ(qvSetUpImageByPointer(&image, &byte, 1), QV_ERROR_BAD_SIZE);
}

TEST(ImageSetUp, BySizeDerivesThePitch)
{
    struct Case {
        eColorFormat format;
        uint32_t width, height;
        size_t bufferSize;
        eQvStatus status;
        ptrdiff_t pitch;
    };
    // The pitch is worked back from the buffer size and the height. P010 has 5760 bytes per luma
    // row in total, of which two thirds are luma, so the pitch is 3840. The refused I420 row
    // offers 621000 bytes, but 575 rows are laid out as 576 and need 622080.
    const Case cases[] = {
        {QV_FORMAT_UYVY, 720, 576, 1536 * 576, QV_STATUS_OK, 1536}, // padded rows
        {QV_FORMAT_I420, 720, 576, 720 * 576 * 3 / 2, QV_STATUS_OK, 720},
        {QV_FORMAT_P010, 1920, 1080, 1920 * 1080 * 3, QV_STATUS_OK, 3840},
        {QV_FORMAT_P210, 1920, 1080, 1920 * 1080 * 4, QV_STATUS_OK, 3840},
        {QV_FORMAT_S400, 100, 10, 2000, QV_STATUS_OK, 200},
        {QV_FORMAT_P400, 100, 10, 2000, QV_STATUS_OK, 200},  // same rule as S400
        {QV_FORMAT_V210, 720, 2, 3840, QV_STATUS_OK, 1920},
        {QV_FORMAT_UYVY, 720, 576, 1441 * 576, QV_ERROR_BAD_SIZE, 0}, // odd pitch, off the 2-byte alignment
        {QV_FORMAT_UYVY, 720, 576, 2 * 576, QV_ERROR_BAD_SIZE, 0},    // shorter than a row
        {QV_FORMAT_V210, 720, 2, 3000, QV_ERROR_BAD_SIZE, 0},         // 1500 is no multiple of 16
        {QV_FORMAT_I420, 720, 575, 720 * 575 * 3 / 2, QV_ERROR_BAD_SIZE, 0}, // chroma would end past the buffer
        {QV_FORMAT_UYVY, 720, 0, 1000, QV_ERROR_BAD_SIZE, 0},
        {QV_FORMAT_UYVY, 720, 576, 0, QV_ERROR_BAD_SIZE, 0},
        {QV_FORMAT_NONE, 720, 0, 1000, QV_ERROR_BAD_SIZE, 0}, // size checks come first
    };
    std::vector<uint8_t> buffer(1920 * 1080 * 4);
    for (const Case& c : cases) {
        // The cases share one buffer, so a new case larger than it must fail here first.
        ASSERT_LE(c.bufferSize, buffer.size());
        IMAGE image = MakeImage(c.format, c.width, c.height);
        const IMAGE before = image;
        EXPECT_EQ(qvSetUpImageBySize(&image, buffer.data(), c.bufferSize), c.status)
            << c.format << " " << c.bufferSize;
        if (c.status == QV_STATUS_OK) {
            EXPECT_EQ(image.planeStride[0], c.pitch) << c.format;
            // Passing the derived pitch as the alignment rounds a row up to exactly that pitch, so
            // this measures the layout just set up and shows that its chroma also fits the buffer.
            const size_t size = qvGetImageSizeAligned(&image.format, size_t(c.pitch));
            EXPECT_LE(size, c.bufferSize) << c.format;
        } else {
            EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0) << c.format;
        }
    }
}

TEST(ImageFixUp, FillsOnlyWhatIsMissing)
{
    alignas(16) static uint8_t base[1 << 16];
    uint8_t* const b = base;
    // NV12: plane 1 after the rounded luma rows, at the luma stride.
    IMAGE nv12 = MakeImage(QV_FORMAT_NV12, 64, 35);
    nv12.pvPlane[0] = b;
    nv12.planeStride[0] = 80;
    ASSERT_EQ(qvFixUpImage(&nv12), QV_STATUS_OK);
    // The 35 luma rows count as 36, so plane 1 starts at 2880 and not at 2800.
    EXPECT_EQ(Offset(nv12.pvPlane[1], b), 80 * 36);
    EXPECT_EQ(nv12.planeStride[1], 80);
    EXPECT_EQ(nv12.pvPlane[2], nullptr);

    // IMC4: plane 2 half a stride right of plane 1.
    IMAGE imc4 = MakeImage(QV_FORMAT_IMC4, 64, 32);
    imc4.pvPlane[0] = b;
    imc4.planeStride[0] = 64;
    ASSERT_EQ(qvFixUpImage(&imc4), QV_STATUS_OK);
    EXPECT_EQ(Offset(imc4.pvPlane[1], b), 64 * 32);
    // Both chroma planes share the same rows, each using half: the second starts 32 bytes in and
    // keeps the full stride of 64.
    EXPECT_EQ(Offset(imc4.pvPlane[2], b), 64 * 32 + 32);
    EXPECT_EQ(imc4.planeStride[2], 64);

    // What the caller set stays; plane 2 follows the caller's plane 1.
    IMAGE i420 = MakeImage(QV_FORMAT_I420, 64, 32);
    i420.pvPlane[0] = b;
    i420.planeStride[0] = 64;
    i420.pvPlane[1] = b + 10000;
    // A stride other than the derived 32, so the checks below can tell whether plane 2 follows the
    // caller's value: 10000 + 48 * 16 = 10768.
    i420.planeStride[1] = 48;
    ASSERT_EQ(qvFixUpImage(&i420), QV_STATUS_OK);
    EXPECT_EQ(Offset(i420.pvPlane[1], b), 10000);
    EXPECT_EQ(Offset(i420.pvPlane[2], b), 10000 + 48 * 16);
    EXPECT_EQ(i420.planeStride[2], 48);

    // One-plane formats and NONE are not touched.
    for (eColorFormat format : {QV_FORMAT_UYVY, QV_FORMAT_NONE}) {
        IMAGE one = MakeImage(format, 64, 32);
        one.pvPlane[0] = b;
        one.planeStride[0] = 128;
        const IMAGE before = one;
        // QV_FORMAT_NONE succeeds here, unlike in the set-up functions, which refuse it; Y416 is
        // refused by both.
        EXPECT_EQ(qvFixUpImage(&one), QV_STATUS_OK);
        EXPECT_EQ(std::memcmp(&one, &before, sizeof one), 0);
    }

    // Without plane 0 nothing can be placed: pointers stay null rather than
    // becoming small non-null addresses; strides are still derived.
    IMAGE empty = MakeImage(QV_FORMAT_I420, 64, 32);
    empty.planeStride[0] = 64;
    ASSERT_EQ(qvFixUpImage(&empty), QV_STATUS_OK);
    EXPECT_EQ(empty.pvPlane[1], nullptr);
    EXPECT_EQ(empty.pvPlane[2], nullptr);
    // Half of the luma stride of 64, derived although no plane has an address.
    EXPECT_EQ(empty.planeStride[1], 32);

    EXPECT_EQ(qvFixUpImage(nullptr), QV_ERROR_NULL_POINTER);
    IMAGE y416 = MakeImage(QV_FORMAT_Y416, 64, 32);
    EXPECT_EQ(qvFixUpImage(&y416), QV_ERROR_BAD_FORMAT);
}

TEST(ImageRegion, MovesPlanesToTheRegion)
{
    std::vector<uint8_t> buffer(1 << 16);
    uint8_t* const b = buffer.data();

    // Bottom-up BGR: rows 0 to 9 of a 100-row picture are the last 10 stored rows.
    IMAGE bgr = MakeImage(QV_FORMAT_BGR, 16, 100);
    ASSERT_EQ(qvSetUpImageByPitch(&bgr, b, 48), QV_STATUS_OK);
    bgr.pvPlane[3] = b + 7;
    ASSERT_EQ(qvSetImageRegion(&bgr, qvRegion{2, 0, 4, 10}), QV_STATUS_OK);
    // The region's first stored row is 100 - 0 - 10 = 90, and column 2 lies 2 * 3 bytes in, so the
    // offset is 4326.
    EXPECT_EQ(Offset(bgr.pvPlane[0], b), 90 * 48 + 2 * 3);
    EXPECT_EQ(bgr.format.dimension.width, 4u);
    EXPECT_EQ(bgr.format.dimension.height, 10u);
    EXPECT_EQ(Offset(bgr.pvPlane[3], b), 7) << "plane 3 stays";

    IMAGE uyvy = MakeImage(QV_FORMAT_UYVY, 16, 8);
    ASSERT_EQ(qvSetUpImageByPitch(&uyvy, b, 32), QV_STATUS_OK);
    ASSERT_EQ(qvSetImageRegion(&uyvy, qvPoint{4, 3}, qvSize{8, 2}), QV_STATUS_OK);
    // Top-down, so row 3 is simply three strides down, and column 4 lies 4 * 2 = 8 bytes in.
    EXPECT_EQ(Offset(uyvy.pvPlane[0], b), 3 * 32 + 8);

    // Planar: chroma by the divisors. I420 chroma at half rows, half columns.
    IMAGE i420 = MakeImage(QV_FORMAT_I420, 64, 32);
    ASSERT_EQ(qvSetUpImageByPitch(&i420, b, 64), QV_STATUS_OK);
    // Setting a region moves the planes in place, so the starting addresses have to be saved
    // first.
    const IMAGE whole = i420;
    ASSERT_EQ(qvSetImageRegion(&i420, qvRegion{6, 4, 10, 8}), QV_STATUS_OK);
    EXPECT_EQ(Offset(i420.pvPlane[0], whole.pvPlane[0]), 4 * 64 + 6);
    // Row 4 becomes chroma row 2 and column 6 becomes chroma column 3, at the chroma stride of 32:
    // 2 * 32 + 3 = 67.
    EXPECT_EQ(Offset(i420.pvPlane[1], whole.pvPlane[1]), 2 * 32 + 3);
    EXPECT_EQ(Offset(i420.pvPlane[2], whole.pvPlane[2]), 2 * 32 + 3);

    // The region is completed first: an empty plane 1 is placed, then moved.
    IMAGE nv12 = MakeImage(QV_FORMAT_NV12, 64, 32);
    nv12.pvPlane[0] = b;
    nv12.planeStride[0] = 64;
    ASSERT_EQ(qvSetImageRegion(&nv12, qvRegion{6, 4, 10, 8}), QV_STATUS_OK);
    // Placing gives 64 * 32 = 2048. Moving adds two rows of 64 and three U/V pairs of 2 bytes, so
    // the total is 2182.
    EXPECT_EQ(Offset(nv12.pvPlane[1], b), 64 * 32 + 2 * 64 + 6);

    // An interleaved 16-bit chroma row has as many bytes as the luma row.
    IMAGE p010 = MakeImage(QV_FORMAT_P010, 64, 32);
    ASSERT_EQ(qvSetUpImageByPitch(&p010, b, 128), QV_STATUS_OK);
    ASSERT_EQ(qvSetImageRegion(&p010, qvRegion{6, 4, 10, 8}), QV_STATUS_OK);
    // As for NV12, but a U/V pair takes 4 bytes: column 6 is the third pair, 12 bytes in.
    EXPECT_EQ(Offset(p010.pvPlane[1], b), 128 * 32 + 2 * 128 + 12);

    // Missing planes stay null instead of turning into small addresses.
    IMAGE bare = MakeImage(QV_FORMAT_I420, 64, 32);
    bare.planeStride[0] = 64;
    ASSERT_EQ(qvSetImageRegion(&bare, qvRegion{6, 4, 10, 8}), QV_STATUS_OK);
    EXPECT_EQ(bare.pvPlane[0], nullptr);
    EXPECT_EQ(bare.pvPlane[1], nullptr);
    IMAGE bareField{};
    // The bottom field would normally add one stride to the plane address; from a null plane that
    // would give address 64, so the pointer has to stay null.
    ASSERT_EQ(qvGetImageField(&bareField, &bare, QV_BOTTOM_FIELD), QV_STATUS_OK);
    EXPECT_EQ(bareField.pvPlane[0], nullptr);

    // V210 columns start only at six-pixel groups of 16 bytes.
    IMAGE v210 = MakeImage(QV_FORMAT_V210, 48, 2);
    ASSERT_EQ(qvSetUpImageByPitch(&v210, b, 128), QV_STATUS_OK);
    const IMAGE v210Whole = v210;
    // Column 4 falls inside a six-pixel group and has no byte address of its own.
    EXPECT_EQ(qvSetImageRegion(&v210, qvRegion{4, 0, 6, 1}), QV_ERROR_BAD_SIZE_ALIGN);
    ASSERT_EQ(qvSetImageRegion(&v210, qvRegion{12, 1, 6, 1}), QV_STATUS_OK);
    // One row of 128 bytes plus two groups of 16, since column 12 is 2 * 6.
    EXPECT_EQ(Offset(v210.pvPlane[0], v210Whole.pvPlane[0]), 128 + 32);
}

TEST(ImageRegion, RefusesBadRegionsAndLeavesTheImage)
{
    uint8_t buffer[16];
    struct Case {
        eColorFormat format;
        qvRegion region;
        eQvStatus status;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Each region is applied to a 64 x 32 image. Edges are exact: 62 + 4 = 66 is past the width of
    // 64. In the kMax rows, position plus size does not fit 32 signed bits, so the sum has to be
    // formed in a wider type or it would wrap and pass as small.
    const Case cases[] = {
        {QV_FORMAT_UYVY, {1, 0, 2, 2}, QV_ERROR_BAD_SIZE_ALIGN},  // odd x of a 4:2:2 packing
        {QV_FORMAT_UYVY, {0, 0, 3, 2}, QV_ERROR_BAD_SIZE_ALIGN},
        {QV_FORMAT_I420, {0, 1, 2, 2}, QV_ERROR_BAD_SIZE_ALIGN},
        {QV_FORMAT_I420, {0, 0, 2, 3}, QV_ERROR_BAD_SIZE_ALIGN},
        {QV_FORMAT_Y16, {8, 0, 16, 2}, QV_ERROR_BAD_SIZE_ALIGN},
        {QV_FORMAT_UYVY, {-2, 0, 2, 2}, QV_ERROR_BAD_SIZE},
        {QV_FORMAT_UYVY, {0, 0, 2, -2}, QV_ERROR_BAD_SIZE},
        {QV_FORMAT_UYVY, {62, 0, 4, 2}, QV_ERROR_BAD_SIZE},        // past the right edge
        {QV_FORMAT_UYVY, {0, 30, 2, 4}, QV_ERROR_BAD_SIZE},        // past the bottom
        {QV_FORMAT_UYVY, {kMax - 1, 0, kMax - 1, 2}, QV_ERROR_BAD_SIZE}, // x + width beyond 32 bits
        {QV_FORMAT_UYVY, {0, kMax, 2, kMax}, QV_ERROR_BAD_SIZE},
        {QV_FORMAT_Y416, {0, 0, 2, 2}, QV_ERROR_BAD_FORMAT},
        {QV_FORMAT_NONE, {0, 0, 2, 2}, QV_ERROR_BAD_FORMAT},
        {QV_FORMAT_Y416, {0, 0, 200, 2}, QV_ERROR_BAD_SIZE},       // sizes are checked before formats
    };
    for (const Case& c : cases) {
        IMAGE image = MakeImage(c.format, 64, 32);
        image.pvPlane[0] = buffer;
        image.planeStride[0] = 128;
        const IMAGE before = image;
        EXPECT_EQ(qvSetImageRegion(&image, c.region), c.status)
            << c.format << " {" << c.region.x << "," << c.region.y << "," << c.region.width << "," << c.region.height << "}";
        // A refusal must leave both the size and plane 0 as they were, so a caller can go on using
        // the whole image.
        EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    }
    EXPECT_EQ(qvSetImageRegion(nullptr, qvRegion{0, 0, 0, 0}), QV_ERROR_NULL_POINTER);
    IMAGE image = MakeImage(QV_FORMAT_UYVY, 64, 32);
    // This overload takes an unsigned width. 0x80000000 has no positive 32-bit signed value and is
    // refused instead of turning negative.
    EXPECT_EQ(qvSetImageRegion(&image, qvPoint{0, 0}, qvSize{0x80000000u, 2}), QV_ERROR_BAD_SIZE);
}

TEST(ImageField, StartsOnTheRowOfItsParity)
{
    std::vector<uint8_t> buffer(1 << 16);
    uint8_t* const b = buffer.data();
    struct Case {
        eColorFormat format;
        eFieldPosition field;
        bool secondRow;
    };
    // Top-down formats store the top field first; bottom-up BGR the bottom
    // field. FIRST and SECOND match neither flag and start on the second row.
    const Case cases[] = {
        {QV_FORMAT_UYVY, QV_TOP_FIELD, false},   {QV_FORMAT_UYVY, QV_BOTTOM_FIELD, true},
        {QV_FORMAT_BGR, QV_TOP_FIELD, true},     {QV_FORMAT_BGR, QV_BOTTOM_FIELD, false},
        {QV_FORMAT_UYVY, QV_FIRST_FIELD, true},  {QV_FORMAT_BGR, QV_SECOND_FIELD, true},
        {QV_FORMAT_I420, QV_BOTTOM_FIELD, true}, {QV_FORMAT_I420, QV_TOP_FIELD, false},
    };
    for (const Case& c : cases) {
        IMAGE frame = MakeImage(c.format, 16, 8);
        // Plane 0 starts 64 bytes in, so it differs from plane 3 at the start of the buffer and a
        // mix-up of the two would show.
        frame.pvPlane[0] = b + 64;
        frame.planeStride[0] = 64;
        frame.pvPlane[3] = b;
        frame.planeStride[3] = 5;
        const IMAGE before = frame;
        // The frame has only plane 0 set. This completed copy supplies the chroma addresses and
        // strides that the field is measured against, while the frame itself stays incomplete.
        IMAGE full = frame;
        ASSERT_EQ(qvFixUpImage(&full), QV_STATUS_OK);
        IMAGE field{};
        ASSERT_EQ(qvGetImageField(&field, &frame, c.field), QV_STATUS_OK) << c.format << " " << c.field;
        EXPECT_EQ(std::memcmp(&frame, &before, sizeof frame), 0) << "the frame is not changed";
        EXPECT_EQ(field.format.dimension.height, 4u);
        const uint32_t planes = qvGetImageNumberOfPlanes(&frame);
        for (uint32_t p = 0; p < planes; ++p) {
            // A field starts on the frame's first or second stored row and then skips every other
            // row. For the I420 bottom field, plane 1 starts 32 bytes in and its stride goes from
            // 32 to 64.
            EXPECT_EQ(Offset(field.pvPlane[p], full.pvPlane[p]), c.secondRow ? full.planeStride[p] : 0)
                << c.format << " field " << c.field << " plane " << p;
            EXPECT_EQ(field.planeStride[p], 2 * full.planeStride[p]);
        }
        EXPECT_EQ(field.pvPlane[3], b) << "plane 3 is copied unchanged";
        EXPECT_EQ(field.planeStride[3], 5);
    }

    // Seven rows cannot be split into two fields of equal height.
    IMAGE odd = MakeImage(QV_FORMAT_UYVY, 16, 7);
    odd.pvPlane[0] = b;
    IMAGE field{};
    EXPECT_EQ(qvGetImageField(&field, &odd, QV_TOP_FIELD), QV_ERROR_BAD_SIZE_ALIGN);
    // Six rows would give a field of three luma rows, which is one and a half chroma rows.
    IMAGE i420 = MakeImage(QV_FORMAT_I420, 16, 6); // 4:2:0 fields need a multiple of 4 rows
    EXPECT_EQ(qvGetImageField(&field, &i420, QV_TOP_FIELD), QV_ERROR_BAD_SIZE_ALIGN);
    EXPECT_EQ(qvGetImageField(nullptr, &odd, QV_TOP_FIELD), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(qvGetImageField(&field, nullptr, QV_TOP_FIELD), QV_ERROR_NULL_POINTER);
    IMAGE y410 = MakeImage(QV_FORMAT_Y410, 16, 8);
    EXPECT_EQ(qvGetImageField(&field, &y410, QV_TOP_FIELD), QV_ERROR_BAD_FORMAT);

    // The field may be written over its own frame.
    IMAGE inPlace = MakeImage(QV_FORMAT_UYVY, 16, 8);
    inPlace.pvPlane[0] = b;
    inPlace.planeStride[0] = 32;
    // Source and destination are the same object, so the function has to take what it needs from
    // the frame before it overwrites it. The result starts at 32, one old stride, with the stride
    // doubled to 64.
    ASSERT_EQ(qvGetImageField(&inPlace, &inPlace, QV_BOTTOM_FIELD), QV_STATUS_OK);
    EXPECT_EQ(Offset(inPlace.pvPlane[0], b), 32);
    EXPECT_EQ(inPlace.planeStride[0], 64);
}

TEST(ImageQueries, PlaneGeometry)
{
    // The height of 577 is odd on purpose of the chroma row count below: 577 / 2 rounded up is
    // 289.
    IMAGE image = MakeImage(QV_FORMAT_I420, 720, 577);
    image.planeStride[0] = 720;
    image.planeStride[1] = image.planeStride[2] = 360;
    EXPECT_EQ(qvGetImageNumberOfPlanes(&image), 3u);
    EXPECT_EQ(qvGetImageBitCount(&image), 12u);
    EXPECT_EQ(qvGetImagePlaneWidth(&image, 0), 720u);
    EXPECT_EQ(qvGetImagePlaneWidth(&image, 2), 360u);
    EXPECT_EQ(qvGetImagePlaneHeight(&image, 0), 577u);
    EXPECT_EQ(qvGetImagePlaneHeight(&image, 1), 289u); // the last luma row has a chroma row of its own
    EXPECT_EQ(qvGetImagePlaneBytePitch(&image, 2), 360);
    // Plane 3 has a slot in the arrays but none in this format; 4 and 1000 lie outside the arrays,
    // so the index must be checked before it is used.
    for (uint32_t plane : {3u, 4u, 1000u}) {
        EXPECT_EQ(qvGetImagePlaneWidth(&image, plane), 0u);
        EXPECT_EQ(qvGetImagePlaneHeight(&image, plane), 0u);
        EXPECT_EQ(qvGetImagePlaneBytePitch(&image, plane), 0);
    }

    struct Case {
        eColorFormat format;
        uint32_t width;
        uint32_t bits;
        size_t width0, width1;
    };
    // For packed formats such as QV10, width0 follows from the bit count: 720 * 20 / 8 = 1800.
    // V210 is the exception, as its count of 1 says nothing about its row length, which comes from
    // the pixel groups. Widths are in bytes, and a plane the format lacks gives 0.
    const Case cases[] = {
        {QV_FORMAT_UYVY, 720, 16, 1440, 0},
        {QV_FORMAT_Y41P, 720, 12, 1080, 0},
        {QV_FORMAT_QV10, 720, 20, 1800, 0},
        {QV_FORMAT_V210, 720, 1, 1920, 0},   // 120 groups of six pixels in 16 bytes
        {QV_FORMAT_NV12, 720, 12, 720, 720},
        {QV_FORMAT_P010, 720, 24, 1440, 1440}, // interleaved chroma: as many bytes as luma
        {QV_FORMAT_P216, 720, 32, 1440, 1440},
        {QV_FORMAT_NV11, 720, 12, 720, 360},
        {QV_FORMAT_IMC1, 720, 16, 720, 360},
        {QV_FORMAT_S422, 720, 16, 1440, 720},
    };
    for (const Case& c : cases) {
        const IMAGE img = MakeImage(c.format, c.width, 16);
        EXPECT_EQ(qvGetImageBitCount(&img), c.bits) << c.format;
        EXPECT_EQ(qvGetImagePlaneWidth(&img, 0), c.width0) << c.format;
        EXPECT_EQ(qvGetImagePlaneWidth(&img, 1), c.width1) << c.format;
    }

    for (eColorFormat format : {QV_FORMAT_NONE, QV_FORMAT_Y416, eColorFormat(2), eColorFormat(200)}) {
        const IMAGE none = MakeImage(format, 720, 576);
        EXPECT_EQ(qvGetImageNumberOfPlanes(&none), 0u) << format;
        EXPECT_EQ(qvGetImageBitCount(&none), 0u) << format;
        EXPECT_EQ(qvGetImagePlaneWidth(&none, 0), 0u) << format;
    }
    EXPECT_EQ(qvGetImageNumberOfPlanes(nullptr), 0u);
    EXPECT_EQ(qvGetImageBitCount(nullptr), 0u);
    EXPECT_EQ(qvGetImagePlaneHeight(nullptr, 0), 0u);
}

TEST(ImageFormat, PlaneDimensionsAndRange)
{
    struct Case {
        eColorFormat format;
        size_t plane;
        uint32_t width, height;
    };
    // Dimension counts samples and rounds down: 721 x 577 gives 360 x 288 for NV12 chroma, where
    // qvGetImagePlaneHeight rounds up to 289. Do not size buffers from it at odd dimensions.
    // Formats it does not handle, such as IMC1 and P420, give 0 x 0 even for plane 0.
    const Case cases[] = {
        {QV_FORMAT_NV12, 1, 360, 288},  {QV_FORMAT_P210, 1, 360, 577}, {QV_FORMAT_Y422, 2, 360, 577},
        {QV_FORMAT_Y444, 2, 721, 577},  {QV_FORMAT_S420, 1, 360, 288}, {QV_FORMAT_BGR, 0, 721, 577},
        {QV_FORMAT_BGR, 1, 0, 0},       {QV_FORMAT_NV12, 2, 0, 0},     {QV_FORMAT_IMC1, 0, 0, 0},
        {QV_FORMAT_P420, 0, 0, 0},      {QV_FORMAT_DV12, 0, 0, 0},     {QV_FORMAT_NONE, 0, 0, 0},
        {eColorFormat(46), 0, 0, 0},    {eColorFormat(0xFFFFFFFF), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const IMAGE image = MakeImage(c.format, 721, 577);
        const qvSize d = image.format.Dimension(c.plane);
        EXPECT_EQ(d.width, c.width) << c.format << " plane " << c.plane;
        EXPECT_EQ(d.height, c.height) << c.format << " plane " << c.plane;
    }
    IMAGE_FORMAT format{};
    for (uint32_t space : {0u, 1u, 2u, 3u, 4u, 5u, 65535u}) {
        format.colorSpace = eColorSpace(space);
        // Exactly one colour space value counts as full range; an unknown value such as 65535 does
        // not.
        EXPECT_EQ(format.isFullRange(), space == ITUR_BT601_5_FULL_RANGE) << space;
    }
}

TEST(ImageFormat, LookUpFindsEveryRowByItsValue)
{
    for (const COLOR_FORMAT_INFO& f : ColorFormatInfo) {
        IMAGE_FORMAT format{};
        format.colorFormat = f.colorFormat;
        // Compares addresses, so a second table row with the same format value would fail: the
        // look-up could return only one of the two.
        EXPECT_EQ(qvGetColorFormatDescription(&format), &f);
    }
    // The format values have gaps, at 1, 2, 35 and 36 for instance, so a value cannot be used
    // directly as a table index.
    for (uint32_t value : {1u, 2u, 35u, 36u, 46u, 1000u}) {
        IMAGE_FORMAT format{};
        format.colorFormat = eColorFormat(value);
        EXPECT_EQ(qvGetColorFormatDescription(&format), nullptr) << value;
    }
    EXPECT_EQ(qvGetColorFormatDescription(nullptr), nullptr);
    // The plane count of 0 in this row is what makes the layout loops above skip it.
    EXPECT_EQ(ColorFormatInfo[0].numberOfPlanes, 0);
    EXPECT_EQ(ColorFormatInfo[0].minPitchAlign, 0) << "the NONE row is all zero";
}

} // namespace

// Component format ids and caller format codes.
#include "qv_basic/qv_format_ids.h"

#include "qv_basic/qv_basic_fourcc.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using QuovantSoftware::CorrectImage;
using QuovantSoftware::GetFormat;
using QuovantSoftware::qvGetFormat;

// Checks the colour format id table and what is built on it: lookups by id, the mapping of caller
// codes to ids, and the row flip that goes with some RGB ids. Find scans ColorFormatTable itself
// and returns a pointer into it, or null for an id without a row, so the table test does not lean
// on the lookup functions tested after it. The tests only read the table and share no other state.
const COLOR_FORMAT_ID* Find(uint32_t id)
{
    for (const COLOR_FORMAT_ID& row : ColorFormatTable)
        if (row.formatId == id)
            return &row;
    return nullptr;
}

TEST(FormatIds, VariantsKeepTheirBaseFormatAndDepth)
{
    std::set<uint32_t> ids;
    for (const COLOR_FORMAT_ID& row : ColorFormatTable)
        EXPECT_TRUE(ids.insert(row.formatId).second) << "id " << row.formatId << " twice";

    struct Variant {
        uint32_t offset;
        eColorSpace space;
    };
    const Variant variants[] = {{32, ITUR_BT709_5}, {96, ITUR_BT601_5_FULL_RANGE}, {128, GRAYSCALE}};
    size_t derived = 0;
    for (const COLOR_FORMAT_ID& row : ColorFormatTable) {
        // Base ids lie below 32 or on multiples of 256.
        if (!(row.formatId < 32 || row.formatId % 256 == 0))
            continue;
        // A variant's id is its base id plus a fixed offset: base 256 has 288 for BT.709 and 384
        // for greyscale. A base need not have every variant; 352, which would be 256 + 96, has no
        // row, so a missing one is skipped.
        for (const Variant& v : variants) {
            const COLOR_FORMAT_ID* variant = Find(row.formatId + v.offset);
            if (!variant || (row.formatId < 32 && row.formatId + v.offset < 32))
                continue;
            ++derived;
            EXPECT_EQ(variant->colorFormat, row.colorFormat) << variant->formatId;
            EXPECT_EQ(variant->bitDepth, row.bitDepth) << variant->formatId;
            EXPECT_EQ(variant->colorSpace, uint32_t(v.space)) << variant->formatId;
        }
    }
    // 32 is the expected number of base rows. A row that is neither a base nor reached from one by
    // an offset raises size() but not derived, and the sum no longer matches.
    EXPECT_EQ(derived + 32, ColorFormatTable.size()) << "every row is a base id or one of its variants";

    for (uint32_t id : {9u, 19u, 20u, 21u, 22u, 23u, 352u, 33u, 64u})
        EXPECT_EQ(Find(id), nullptr) << id;
    // These base ids carry BT.709 themselves, so the colour space cannot be read from the offset
    // alone.
    for (uint32_t id : {14u, 15u, 16u})
        EXPECT_EQ(Find(id)->colorSpace, uint32_t(ITUR_BT709_5)) << id;
}

TEST(FormatIds, Lookups)
{
    // Starts at a value other than DEFAULT, so the check after id 9 proves that a failed lookup
    // writes the colour space too.
    eColorSpace space = GRAYSCALE;
    EXPECT_EQ(qvGetFormat(space, 9), QV_FORMAT_NONE);
    EXPECT_EQ(space, DEFAULT);
    EXPECT_EQ(qvGetFormat(space, 288), QV_FORMAT_QV10);
    EXPECT_EQ(space, ITUR_BT709_5);
    EXPECT_EQ(qvGetFormat(space, 384), QV_FORMAT_QV10);
    EXPECT_EQ(space, GRAYSCALE);
    EXPECT_EQ(qvGetFormat(space, 1632), QV_FORMAT_Y400);
    EXPECT_EQ(space, ITUR_BT601_5_FULL_RANGE);
    EXPECT_EQ(qvGetFormat(space, 17), QV_FORMAT_BGR);
    EXPECT_EQ(space, DEFAULT);

    const IMAGE_FORMAT p210 = GetFormat(27);
    EXPECT_EQ(p210.colorFormat, QV_FORMAT_P210);
    EXPECT_EQ(p210.bitDepthMinus8, 2);
    EXPECT_EQ(p210.bitDepthChromaMinus8, 2);
    EXPECT_EQ(p210.colorSpace, ITUR_BT601_5);
    EXPECT_EQ(p210.dimension.width, 0u);
    // 1312 is 1280 + 32, the BT.709 variant of base 1280; its 16 bits a sample are stored as 8.
    const IMAGE_FORMAT y216 = GetFormat(1312);
    EXPECT_EQ(y216.bitDepthMinus8, 8);
    EXPECT_EQ(y216.colorSpace, ITUR_BT709_5);
    const IMAGE_FORMAT unknown = GetFormat(9);
    EXPECT_EQ(unknown.colorFormat, QV_FORMAT_NONE);
    EXPECT_EQ(unknown.bitDepthMinus8, 0);
}

TEST(FormatIds, CallerCodes)
{
    struct Case {
        uint32_t code;
        uint32_t id;
    };
    const Case cases[] = {
        {qvFourcc("UYVY"), 0},  {qvFourcc("uyvy"), 0},   {qvFourcc("Y16"), 1},    {qvFourcc("y16a"), 2},
        {qvFourcc("Y32"), 3},   {qvFourcc("Y32A"), 4},   {qvFourcc("YUY2"), 5},   {qvFourcc("yvyu"), 6},
        {qvFourcc("BGR"), 7},   {qvFourcc("BGRA"), 8},   {qvFourcc("Y16R"), 9},   {qvFourcc("YV12"), 10},
        {qvFourcc("iyuv"), 11}, {qvFourcc("NV12"), 24},
        {32, 32}, {1536, 1536}, {288, 288},                   // numeric ids pass through
        {qvFourcc("abcd"), qvFourcc("abcd")},                 // unknown codes pass through unchanged, not upper-cased
        {qvFourcc("I420"), qvFourcc("I420")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FourccToFormatId(c.code), c.id) << std::hex << c.code;
    // Y16R maps to id 9, which has no row, so a recognised code can still end in no format.
    eColorSpace space;
    EXPECT_EQ(qvGetFormat(space, FourccToFormatId(qvFourcc("Y16R"))), QV_FORMAT_NONE);
}

TEST(FormatIds, CorrectImageTurnsTopDownRgbBottomUp)
{
    // No buffer is allocated behind this address, so CorrectImage has to work by pointer
    // arithmetic alone, without reading pixels.
    uint8_t* const base = reinterpret_cast<uint8_t*>(uintptr_t{1} << 32);
    for (uint32_t id : {17u, 18u}) {
        IMAGE image{};
        image.format = GetFormat(id);
        image.format.dimension = {720, 576};
        image.pvPlane[0] = base;
        image.planeStride[0] = 2160;
        image.pvPlane[1] = base;
        CorrectImage(image, id);
        // With 576 rows the last one starts 575 strides in, at byte 1242000; the negated stride
        // then walks back to the first.
        EXPECT_EQ(static_cast<uint8_t*>(image.pvPlane[0]) - base, 575 * 2160) << id;
        EXPECT_EQ(image.planeStride[0], -2160);
        EXPECT_EQ(image.pvPlane[1], base);
    }
    for (uint32_t id : {7u, 8u, 0u, 512u}) {
        IMAGE image{};
        image.format.dimension = {720, 576};
        image.pvPlane[0] = base;
        image.planeStride[0] = 2160;
        CorrectImage(image, id);
        EXPECT_EQ(image.pvPlane[0], base) << id;
        EXPECT_EQ(image.planeStride[0], 2160);
    }
    // Height 0 has no last row to move to.
    IMAGE empty{};
    empty.pvPlane[0] = base;
    empty.planeStride[0] = 2160;
    CorrectImage(empty, 17);
    EXPECT_EQ(empty.pvPlane[0], base);
    EXPECT_EQ(empty.planeStride[0], 2160);
}

} // namespace

// The constant layout tables of the colour formats, usable at compile time.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <array>

// How one colour format is laid out and aligned.
struct COLOR_FORMAT_INFO {
    eColorFormat colorFormat;
    uint8_t numberOfPlanes;              // planes the set-up functions fill
    uint8_t upSideDownFlag;              // 1: the first stored row is the bottom row
    uint8_t mulWidthForPitch;            // bits per pixel of plane 0
    uint8_t divSizeForPitch;             // bits per pixel over all planes
    uint8_t minPitchAlign;               // bytes
    uint8_t widthDivisor;
    uint8_t heightDivisor;
    uint8_t pitchDivisor;                // plane-0 pitch over chroma pitch
    uint8_t pitchDivisorForInterleaving; // non-zero: planes 1 and 2 share rows
    uint8_t widthAlignment;
    uint8_t heightAlignment;
    uint8_t bitsPerElement;
};
static_assert(sizeof(COLOR_FORMAT_INFO) == 16);
static_assert(offsetof(COLOR_FORMAT_INFO, numberOfPlanes) == 4);
static_assert(offsetof(COLOR_FORMAT_INFO, bitsPerElement) == 15);

// One all-zero row for QV_FORMAT_NONE, then one row per format in value
// order; Y416 and Y410 have none.
inline constexpr COLOR_FORMAT_INFO ColorFormatInfo[] = {
    //                 planes flip mul  div  align wdiv hdiv pdiv ilv walign halign bits
    {QV_FORMAT_NONE,    0,    0,    0,   0,   0,   0,   0,   0,   0,   0,   0,   0},
    {QV_FORMAT_BGR,     1,    1,   24,   8,   4,   0,   0,   0,   0,   1,   1,   8},
    {QV_FORMAT_BGRA,    1,    1,   32,   8,   4,   0,   0,   0,   0,   1,   1,   8},
    {QV_FORMAT_AYUV,    1,    0,   32,   8,   4,   0,   0,   0,   0,   1,   1,   8},
    {QV_FORMAT_Y444,    3,    0,    8,  24,   1,   1,   1,   1,   0,   1,   1,   8},
    {QV_FORMAT_UYVY,    1,    0,   16,   8,   2,   0,   0,   0,   0,   2,   1,   8},
    {QV_FORMAT_YUY2,    1,    0,   16,   8,   2,   0,   0,   0,   0,   2,   1,   8},
    {QV_FORMAT_YVYU,    1,    0,   16,   8,   2,   0,   0,   0,   0,   2,   1,   8},
    {QV_FORMAT_Y16,     1,    0,   16,   8,  32,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y16A,    1,    0,   24,   8,  48,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y32,     1,    0,   32,   8,  64,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y32_2,   1,    0,   32,   8,  64,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y32A,    1,    0,   40,   8,  80,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y32A_2,  1,    0,   40,   8,  80,   0,   0,   0,   0,  16,   1,   8},
    {QV_FORMAT_Y422,    3,    0,    8,  16,   2,   2,   1,   2,   0,   2,   1,   8},
    {QV_FORMAT_I420,    3,    0,    8,  12,   2,   2,   2,   2,   0,   2,   2,   8},
    {QV_FORMAT_YV12,    3,    0,    8,  12,   2,   2,   2,   2,   0,   2,   2,   8},
    {QV_FORMAT_NV12,    2,    0,    8,  12,   2,   1,   2,   1,   0,   2,   2,   8},
    {QV_FORMAT_NV11,    2,    0,    8,  12,   4,   2,   1,   2,   0,   4,   1,   8},
    {QV_FORMAT_Y41P,    1,    0,   12,   8,   4,   0,   0,   0,   0,   4,   1,   8},
    {QV_FORMAT_YVU9,    3,    0,    8,   9,   4,   4,   4,   4,   0,   4,   4,   8},
    {QV_FORMAT_IMC1,    3,    0,    8,  16,   2,   2,   2,   1,   0,   2,   2,   8},
    {QV_FORMAT_IMC2,    3,    0,    8,  12,   2,   2,   2,   1,   2,   2,   2,   8},
    {QV_FORMAT_IMC3,    3,    0,    8,  16,   2,   2,   2,   1,   0,   2,   2,   8},
    {QV_FORMAT_IMC4,    3,    0,    8,  12,   2,   2,   2,   1,   2,   2,   2,   8},
    {QV_FORMAT_Y400,    1,    0,    8,   8,   1,   0,   0,   0,   0,   1,   1,   8},
    {QV_FORMAT_DV12,    2,    0,    8,  12,  16,   1,   2,   1,   0,  16,   2,   8},
    {QV_FORMAT_BGR8,    1,    1,    8,   8,   4,   0,   0,   0,   0,   1,   1,   8},
    {QV_FORMAT_S400,    1,    0,   16,   8,   1,   0,   0,   0,   0,   1,   1,  16},
    {QV_FORMAT_S420,    3,    0,   16,  12,   2,   2,   2,   1,   2,   2,   2,  16},
    {QV_FORMAT_S422,    3,    0,   16,  16,   2,   2,   1,   1,   2,   2,   1,  16},
    {QV_FORMAT_P420,    3,    0,   16,  12,   2,   2,   2,   2,   0,   2,   2,  16},
    {QV_FORMAT_P422,    3,    0,   16,  16,   2,   2,   1,   2,   0,   2,   1,  16},
    {QV_FORMAT_Y216,    1,    0,   32,   8,   4,   0,   0,   0,   0,   2,   1,  16},
    {QV_FORMAT_Y210,    1,    0,   32,   8,   4,   0,   0,   0,   0,   2,   1,  16},
    {QV_FORMAT_P216,    2,    0,   16,  32,   4,   1,   1,   1,   0,   2,   1,  16},
    {QV_FORMAT_P210,    2,    0,   16,  32,   4,   1,   1,   1,   0,   2,   1,  16},
    {QV_FORMAT_P016,    2,    0,   16,  24,   4,   2,   2,   1,   0,   2,   2,  16},
    {QV_FORMAT_P010,    2,    0,   16,  24,   4,   2,   2,   1,   0,   2,   2,  16},
    {QV_FORMAT_QV10,    1,    0,   20,   8,   1,   0,   0,   0,   0,   2,   1,  10},
    {QV_FORMAT_V210,    1,    0,    1,   1,  16,   0,   0,   0,   0,   2,   1,  16},
    {QV_FORMAT_P400,    1,    0,   16,  16,   2,   0,   0,   0,   0,   2,   2,  16},
};
static_assert(std::size(ColorFormatInfo) == 42);

namespace qv_color_format_detail {

constexpr bool RowsAreInValueOrder()
{
    for (size_t i = 1; i < std::size(ColorFormatInfo); ++i)
        if (ColorFormatInfo[i - 1].colorFormat >= ColorFormatInfo[i].colorFormat)
            return false;
    return true;
}
static_assert(RowsAreInValueOrder());

// Row index by format value, or -1: the look-up is on every kernel's path.
constexpr std::array<int8_t, QV_NUMBER_OF_COLOR_FORMATS> MakeRowIndex()
{
    std::array<int8_t, QV_NUMBER_OF_COLOR_FORMATS> index{};
    for (auto& i : index)
        i = -1;
    for (size_t r = 0; r < std::size(ColorFormatInfo); ++r)
        index[ColorFormatInfo[r].colorFormat] = static_cast<int8_t>(r);
    return index;
}
inline constexpr auto RowIndex = MakeRowIndex();

} // namespace qv_color_format_detail

// The layout row of a format value, the all-zero row for QV_FORMAT_NONE, or null.
constexpr const COLOR_FORMAT_INFO* qvFindColorFormatInfo(uint32_t colorFormat)
{
    if (colorFormat >= QV_NUMBER_OF_COLOR_FORMATS)
        return nullptr;
    const int row = qv_color_format_detail::RowIndex[colorFormat];
    return row < 0 ? nullptr : &ColorFormatInfo[row];
}

struct COLOR_FORMAT_PLANE_SCALE {
    uint32_t log2Horizontal;
    uint32_t log2Vertical;
};

// Per-plane subsampling, indexed by format value. A row whose format differs
// from its index describes nothing.
struct COLOR_FORMAT_PLANE_LAYOUT {
    eColorFormat colorFormat;
    uint32_t numberOfPlanes;
    COLOR_FORMAT_PLANE_SCALE scale[3];
};
static_assert(sizeof(COLOR_FORMAT_PLANE_LAYOUT) == 32);

namespace qv_color_format_detail {

constexpr std::array<COLOR_FORMAT_PLANE_LAYOUT, QV_NUMBER_OF_COLOR_FORMATS> MakeDescriptions()
{
    std::array<COLOR_FORMAT_PLANE_LAYOUT, QV_NUMBER_OF_COLOR_FORMATS> rows{};
    auto describe = [&rows](eColorFormat f, uint32_t planes, uint32_t h, uint32_t v) {
        rows[f] = {f, planes, {{0, 0}, {h, v}, {h, v}}};
        if (planes < 3)
            rows[f].scale[2] = {0, 0};
        if (planes < 2)
            rows[f].scale[1] = {0, 0};
    };
    for (eColorFormat f : {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU,
                           QV_FORMAT_Y400, QV_FORMAT_S400, QV_FORMAT_Y216, QV_FORMAT_Y210, QV_FORMAT_QV10,
                           QV_FORMAT_V210, QV_FORMAT_P400})
        describe(f, 1, 0, 0);
    describe(QV_FORMAT_Y444, 3, 0, 0);
    describe(QV_FORMAT_Y422, 3, 1, 0);
    describe(QV_FORMAT_S422, 3, 1, 0);
    describe(QV_FORMAT_I420, 3, 1, 1);
    describe(QV_FORMAT_YV12, 3, 1, 1);
    describe(QV_FORMAT_S420, 3, 1, 1);
    describe(QV_FORMAT_NV12, 2, 1, 1);
    describe(QV_FORMAT_P016, 2, 1, 1);
    describe(QV_FORMAT_P010, 2, 1, 1);
    describe(QV_FORMAT_P216, 2, 1, 0);
    describe(QV_FORMAT_P210, 2, 1, 0);
    // Undescribed rows carry a format that differs from their index: NONE,
    // except at index 0, where NONE describes zero planes.
    return rows;
}

} // namespace qv_color_format_detail

inline constexpr auto ColorFormatDescriptions = qv_color_format_detail::MakeDescriptions();

// Format ids of the module's component interfaces and the caller format codes
// (FourCCs or numeric ids) that name them.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <array>

struct COLOR_FORMAT_ID {
    uint32_t formatId;
    eColorFormat colorFormat;
    uint32_t colorSpace; // an eColorSpace
    uint32_t bitDepth;
};
static_assert(sizeof(COLOR_FORMAT_ID) == 16);

namespace qv_format_id_detail {

struct BaseId {
    uint32_t id;
    eColorFormat format;
    eColorSpace space;
    uint32_t depth;
    bool bt709;     // id + 32
    bool fullRange; // id + 96
    bool grey;      // id + 128
};

// Base ids: BT.601 for YUV formats, DEFAULT for RGB. 14 to 16 are BT.709
// forms outside the +32 rule; 9 and 19 to 23 are not assigned.
inline constexpr BaseId kBaseIds[] = {
    {0, QV_FORMAT_UYVY, ITUR_BT601_5, 8, true, true, true},
    {1, QV_FORMAT_Y16, ITUR_BT601_5, 8, false, false, false},
    {2, QV_FORMAT_Y16A, ITUR_BT601_5, 8, false, false, false},
    {3, QV_FORMAT_Y32, ITUR_BT601_5, 8, false, false, false},
    {4, QV_FORMAT_Y32A, ITUR_BT601_5, 8, false, false, false},
    {5, QV_FORMAT_YUY2, ITUR_BT601_5, 8, true, true, false},
    {6, QV_FORMAT_YVYU, ITUR_BT601_5, 8, true, true, false},
    {7, QV_FORMAT_BGR, DEFAULT, 8, false, false, false},
    {8, QV_FORMAT_BGRA, DEFAULT, 8, false, false, false},
    {10, QV_FORMAT_YV12, ITUR_BT601_5, 8, true, true, false},
    {11, QV_FORMAT_I420, ITUR_BT601_5, 8, true, true, false},
    {12, QV_FORMAT_Y32_2, ITUR_BT601_5, 8, false, false, false},
    {13, QV_FORMAT_Y32A_2, ITUR_BT601_5, 8, false, false, false},
    {14, QV_FORMAT_UYVY, ITUR_BT709_5, 8, false, false, false},
    {15, QV_FORMAT_YUY2, ITUR_BT709_5, 8, false, false, false},
    {16, QV_FORMAT_NV12, ITUR_BT709_5, 8, false, false, false},
    {17, QV_FORMAT_BGR, DEFAULT, 8, false, false, false},  // rows stored top-down
    {18, QV_FORMAT_BGRA, DEFAULT, 8, false, false, false}, // rows stored top-down
    {24, QV_FORMAT_NV12, ITUR_BT601_5, 8, true, true, false},
    {25, QV_FORMAT_IMC2, ITUR_BT601_5, 8, true, true, false},
    {26, QV_FORMAT_IMC4, ITUR_BT601_5, 8, true, true, false},
    {27, QV_FORMAT_P210, ITUR_BT601_5, 10, true, true, false},
    {28, QV_FORMAT_P010, ITUR_BT601_5, 10, true, true, false},
    {29, QV_FORMAT_P420, ITUR_BT601_5, 10, true, true, false},
    {30, QV_FORMAT_Y422, ITUR_BT601_5, 8, true, true, false},
    {31, QV_FORMAT_P422, ITUR_BT601_5, 10, true, true, false},
    {256, QV_FORMAT_QV10, ITUR_BT601_5, 10, true, false, true},
    {512, QV_FORMAT_BGRA, DEFAULT, 10, false, false, false},
    {768, QV_FORMAT_Y210, ITUR_BT601_5, 10, true, false, false},
    {1024, QV_FORMAT_V210, ITUR_BT601_5, 10, true, false, false},
    {1280, QV_FORMAT_Y216, ITUR_BT601_5, 16, true, false, false},
    {1536, QV_FORMAT_Y400, ITUR_BT601_5, 8, true, true, false},
};

constexpr size_t CountIds()
{
    size_t n = 0;
    for (const BaseId& b : kBaseIds)
        n += 1 + b.bt709 + b.fullRange + b.grey;
    return n;
}

template <size_t N>
constexpr std::array<COLOR_FORMAT_ID, N> MakeIds()
{
    std::array<COLOR_FORMAT_ID, N> rows{};
    size_t n = 0;
    for (const BaseId& b : kBaseIds) {
        rows[n++] = {b.id, b.format, b.space, b.depth};
        if (b.bt709)
            rows[n++] = {b.id + 32, b.format, ITUR_BT709_5, b.depth};
        if (b.fullRange)
            rows[n++] = {b.id + 96, b.format, ITUR_BT601_5_FULL_RANGE, b.depth};
        if (b.grey)
            rows[n++] = {b.id + 128, b.format, GRAYSCALE, b.depth};
    }
    return rows;
}

} // namespace qv_format_id_detail

inline constexpr auto ColorFormatTable = qv_format_id_detail::MakeIds<qv_format_id_detail::CountIds()>();
static_assert(ColorFormatTable.size() == 66);

// A caller's format code as a component format id: a FourCC of the table
// below (any case) gives its id; any other value is taken unchanged as an id.
uint32_t FourccToFormatId(uint32_t formatCode);

namespace QuovantSoftware {

// The colour format of a format id, with its colour space in `space`;
// QV_FORMAT_NONE and DEFAULT for an unknown id.
eColorFormat qvGetFormat(eColorSpace& space, uint32_t id);

// The image format of a format id with a zero size; all zero for an unknown id.
IMAGE_FORMAT GetFormat(uint32_t id);

// Ids 17 and 18 describe BGR and BGRA stored top-down: turns such a
// descriptor into the bottom-up view the library expects. Other ids, and
// images of height 0, are left as they are.
void CorrectImage(IMAGE& image, uint32_t id);

} // namespace QuovantSoftware

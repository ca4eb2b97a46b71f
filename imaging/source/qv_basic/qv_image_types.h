// Pixel formats, colour spaces and the IMAGE descriptor every kernel takes.
#pragma once

#include "qv_basic/qv_basic_types.h"

#include <type_traits>

// Pixel layouts. 1 and 2 are not assigned; Y416 and Y410 have no layout row.
enum eColorFormat : uint32_t {
    QV_FORMAT_NONE = 0,
    QV_FORMAT_BGR = 3,
    QV_FORMAT_BGRA = 4,
    QV_FORMAT_AYUV = 5,
    QV_FORMAT_Y444 = 6,
    QV_FORMAT_UYVY = 7,
    QV_FORMAT_YUY2 = 8,
    QV_FORMAT_YVYU = 9,
    QV_FORMAT_Y16 = 10,
    QV_FORMAT_Y16A = 11,
    QV_FORMAT_Y32 = 12,
    QV_FORMAT_Y32_2 = 13,
    QV_FORMAT_Y32A = 14,
    QV_FORMAT_Y32A_2 = 15,
    QV_FORMAT_Y422 = 16,
    QV_FORMAT_I420 = 17,
    QV_FORMAT_YV12 = 18,
    QV_FORMAT_NV12 = 19,
    QV_FORMAT_NV11 = 20,
    QV_FORMAT_Y41P = 21,
    QV_FORMAT_YVU9 = 22,
    QV_FORMAT_IMC1 = 23,
    QV_FORMAT_IMC2 = 24,
    QV_FORMAT_IMC3 = 25,
    QV_FORMAT_IMC4 = 26,
    QV_FORMAT_Y400 = 27,
    QV_FORMAT_DV12 = 28,
    QV_FORMAT_BGR8 = 29,
    QV_FORMAT_S400 = 30,
    QV_FORMAT_S420 = 31,
    QV_FORMAT_S422 = 32,
    QV_FORMAT_P420 = 33,
    QV_FORMAT_P422 = 34,
    QV_FORMAT_Y416 = 35,
    QV_FORMAT_Y410 = 36,
    QV_FORMAT_Y216 = 37,
    QV_FORMAT_Y210 = 38,
    QV_FORMAT_P216 = 39,
    QV_FORMAT_P210 = 40,
    QV_FORMAT_P016 = 41,
    QV_FORMAT_P010 = 42,
    QV_FORMAT_QV10 = 43,
    QV_FORMAT_V210 = 44,
    QV_FORMAT_P400 = 45,
    QV_NUMBER_OF_COLOR_FORMATS = 46,
};
static_assert(sizeof(eColorFormat) == 4);

enum eColorSpace : uint16_t {
    DEFAULT = 0,
    ITUR_BT601_5 = 1,
    ITUR_BT709_5 = 2,
    ITUR_BT2020 = 3,
    ITUR_BT601_5_FULL_RANGE = 4,
    JPEG_FULL_RANGE = ITUR_BT601_5_FULL_RANGE,
    GRAYSCALE = 5,
    UNKNOWN = 65535,
};
static_assert(sizeof(eColorSpace) == 2);

// Plane indices. Plane 0 is always luma or the packed plane; which chroma
// component lies in planes 1 and 2 depends on the format.
enum : uint32_t {
    COMPOSITE_PLANE = 0,
    COLOR_PLANE_0 = 0,
    COLOR_PLANE_1 = 1,
    COLOR_PLANE_2 = 2,
    ALPHA_PLANE = 3,
    NUMBER_OF_PLANES = 4,

    Y444_Y_PLANE = 0, Y444_U_PLANE = 1, Y444_V_PLANE = 2,
    Y422_Y_PLANE = 0, Y422_U_PLANE = 1, Y422_V_PLANE = 2,
    I420_Y_PLANE = 0, I420_U_PLANE = 1, I420_V_PLANE = 2,
    IMC3_Y_PLANE = 0, IMC3_U_PLANE = 1, IMC3_V_PLANE = 2,
    IMC4_Y_PLANE = 0, IMC4_U_PLANE = 1, IMC4_V_PLANE = 2,
    S420_Y_PLANE = 0, S420_U_PLANE = 1, S420_V_PLANE = 2,
    S422_Y_PLANE = 0, S422_U_PLANE = 1, S422_V_PLANE = 2,
    P420_Y_PLANE = 0, P420_U_PLANE = 1, P420_V_PLANE = 2,
    P422_Y_PLANE = 0, P422_U_PLANE = 1, P422_V_PLANE = 2,
    YV12_Y_PLANE = 0, YV12_V_PLANE = 1, YV12_U_PLANE = 2,
    YVU9_Y_PLANE = 0, YVU9_V_PLANE = 1, YVU9_U_PLANE = 2,
    IMC1_Y_PLANE = 0, IMC1_V_PLANE = 1, IMC1_U_PLANE = 2,
    IMC2_Y_PLANE = 0, IMC2_V_PLANE = 1, IMC2_U_PLANE = 2,
    NV12_Y_PLANE = 0, NV12_UV_PLANE = 1,
    NV11_Y_PLANE = 0, NV11_UV_PLANE = 1,
    DV12_Y_PLANE = 0, DV12_UV_PLANE = 1,
    P010_Y_PLANE = 0, P010_UV_PLANE = 1,
    P016_Y_PLANE = 0, P016_UV_PLANE = 1,
    P210_Y_PLANE = 0, P210_UV_PLANE = 1,
    P216_Y_PLANE = 0, P216_UV_PLANE = 1,
};

// Which field of a frame a view shows.
enum eFieldPosition : uint32_t {
    QV_TOP_FIELD = 0,
    QV_BOTTOM_FIELD = 1,
    QV_FIRST_FIELD = 2,
    QV_SECOND_FIELD = 3,
};
static_assert(sizeof(eFieldPosition) == 4);

enum ePictureStructure : uint32_t {
    QV_PIC_PROGRESSIVE = 0,
    QV_PIC_TOP_FIELD = 1,
    QV_PIC_BOTTOM_FIELD = 2,
    QV_PIC_INTERLACED = 4,
    QV_PIC_INTERLACED_TFF = 5,
    QV_PIC_INTERLACED_BFF = 6,
};
static_assert(sizeof(ePictureStructure) == 4);

struct IMAGE_FORMAT {
    eColorFormat colorFormat;
    qvSize dimension;              // pixels of plane 0
    uint8_t bitDepthMinus8;        // luma or composite sample bits minus 8
    uint8_t bitDepthChromaMinus8;
    eColorSpace colorSpace;

    // Width and height of one plane; {0, 0} for a format or plane that the
    // plane-scale table does not describe.
    qvSize Dimension(size_t planeIndex) const;

    bool isFullRange() const { return colorSpace == ITUR_BT601_5_FULL_RANGE; }
};
static_assert(sizeof(IMAGE_FORMAT) == 16);
static_assert(std::is_standard_layout_v<IMAGE_FORMAT>);
static_assert(offsetof(IMAGE_FORMAT, colorFormat) == 0);
static_assert(offsetof(IMAGE_FORMAT, dimension) == 4);
static_assert(offsetof(IMAGE_FORMAT, bitDepthMinus8) == 12);
static_assert(offsetof(IMAGE_FORMAT, bitDepthChromaMinus8) == 13);
static_assert(offsetof(IMAGE_FORMAT, colorSpace) == 14);

// A view of caller-owned pixels: the descriptor never owns memory. Each
// plane pointer addresses the first byte of the plane's first stored row;
// a negative stride walks the plane upwards through memory.
struct IMAGE {
    IMAGE_FORMAT format;
    void* pvPlane[NUMBER_OF_PLANES];
    ptrdiff_t planeStride[NUMBER_OF_PLANES];
};
static_assert(sizeof(IMAGE) == 80);
static_assert(std::is_standard_layout_v<IMAGE>);
static_assert(offsetof(IMAGE, format) == 0);
static_assert(offsetof(IMAGE, pvPlane) == 16);
static_assert(offsetof(IMAGE, planeStride) == 48);

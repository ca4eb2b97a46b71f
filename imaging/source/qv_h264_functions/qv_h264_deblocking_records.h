// The record the H.264 loop filter's rows and edge entry points
// (qv_h264_deblocking.h) share: one macroblock's edges of one direction and
// one plane, and the clip table of the 8-bit filters. Plain types only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The SIMD luma and vertical chroma rows read the record in place, so its layout is fixed.
#pragma pack(push, 1)
template <class _data_t>
struct QV_DEBLOCKING_FILTER_PARAMETERS_H264 {
    _data_t* pPlane;            // the macroblock's first sample (MBAFF: of the rows to filter)
    int64_t planePitch;         // in samples
    _data_t alpha[2];           // [0] the macroblock edge, [1] the inner edges; scaled to the depth
    _data_t beta[2];
    _data_t clipValues[16];     // tC0 of edge e, segment s at 4e + s
    const uint8_t* strengths;   // bS of edge e, segment s at 4e + s
    uint32_t bitDepth;
};
#pragma pack(pop)
using QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U = QV_DEBLOCKING_FILTER_PARAMETERS_H264<uint8_t>;
using QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U = QV_DEBLOCKING_FILTER_PARAMETERS_H264<uint16_t>;

static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, planePitch) == 8);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, alpha) == 16);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, beta) == 18);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, clipValues) == 20);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, strengths) == 36);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U, bitDepth) == 44);
static_assert(sizeof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U) == 48);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, planePitch) == 8);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, alpha) == 16);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, beta) == 20);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, clipValues) == 24);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, strengths) == 56);
static_assert(offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U, bitDepth) == 64);
static_assert(sizeof(QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U) == 68);

// The strengths pointer of a packed record, read without forming a misaligned reference.
template <class _data_t>
inline const uint8_t* qvDeblockingStrengths(const QV_DEBLOCKING_FILTER_PARAMETERS_H264<_data_t>& r) {
    const uint8_t* p;
    std::memcpy(&p, reinterpret_cast<const char*>(&r) + offsetof(QV_DEBLOCKING_FILTER_PARAMETERS_H264<_data_t>, strengths),
                sizeof(p));
    return p;
}

// Entry i is i - 256 clamped to 0..255: Clip1 of the 8-bit filters, as ClampTbl[v + 256].
inline constexpr std::array<uint8_t, 768> ClampTbl = [] {
    std::array<uint8_t, 768> t{};
    for (int i = 0; i < 768; ++i)
        t[size_t(i)] = uint8_t(i < 256 ? 0 : i > 511 ? 255 : i - 256);
    return t;
}();

// H.264 loop filter: the record one macroblock's edges of one direction and one plane travel in,
// the argument records of the filters that keep an imaging library's signatures, and the edge
// entry points the deblocking processors call.
//
// The `ippi...` filters are this library's own scalar code; only their argument lists follow
// the imaging library. The module is built with hidden visibility, so none of these names can
// be bound to another library's copy in a client process.
//
// Nothing here checks its arguments: the deblocking processors pass planes that hold every
// sample a non-zero strength reaches, and zero strengths on edge 0 keep every filter from
// reading before pPlane.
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

// The edge function the deblocking templates hold and pass, one per sample type.
template <class _data_t>
using deblocking_proc_t = void (*)(const QV_DEBLOCKING_FILTER_PARAMETERS_H264<_data_t>&);

enum IppStatus : int32_t { ippStsNoErr = 0 };

struct IppiFilterDeblock_8u {
    uint8_t* pSrcDstPlane;
    int32_t srcDstStep;  // in samples
    const uint8_t* pAlpha;
    const uint8_t* pBeta;
    const uint8_t* pThresholds;
    const uint8_t* pBs;
};

struct IppiFilterDeblock_16u {
    uint16_t* pSrcDstPlane;
    int32_t srcDstStep;  // in samples
    const uint16_t* pAlpha;
    const uint16_t* pBeta;
    const uint16_t* pThresholds;
    const uint8_t* pBs;
    int32_t bitDepth;
};

// Entry i is i - 256 clamped to 0..255: Clip1 of the 8-bit filters, as ClampTbl[v + 256].
inline constexpr std::array<uint8_t, 768> ClampTbl = [] {
    std::array<uint8_t, 768> t{};
    for (int i = 0; i < 768; ++i)
        t[size_t(i)] = uint8_t(i < 256 ? 0 : i > 511 ? 255 : i - 256);
    return t;
}();

// Luma filters.
IppStatus ippiFilterDeblockingLuma_VerEdge_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, const uint8_t* pAlpha,
                                                        const uint8_t* pBeta, const uint8_t* pThresholds,
                                                        const uint8_t* pBs);
IppStatus ippiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, uint32_t nAlpha,
                                                              uint32_t nBeta, const uint8_t* pThresholds,
                                                              const uint8_t* pBs);
IppStatus ippiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);

// Chroma filters.
IppStatus ippiFilterDeblockingChroma_VerEdge_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, const uint8_t* pAlpha,
                                                          const uint8_t* pBeta, const uint8_t* pThresholds,
                                                          const uint8_t* pBs);
IppStatus ippiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                          const uint8_t* pBeta, const uint8_t* pThresholds,
                                                          const uint8_t* pBs);
IppStatus ippiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, uint32_t nAlpha,
                                                                uint32_t nBeta, const uint8_t* pThresholds,
                                                                const uint8_t* pBs);
IppStatus ippiFilterDeblockingChromaVerEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);
IppStatus ippiFilterDeblockingChromaHorEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);
IppStatus ippiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);
IppStatus ippiFilterDeblockingChroma422VerEdge_H264_8u_C1IR(const IppiFilterDeblock_8u* pDeblockInfo);
IppStatus ippiFilterDeblockingChroma422VerEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);
IppStatus ippiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(const IppiFilterDeblock_8u* pDeblockInfo);
IppStatus ippiFilterDeblockingChroma422HorEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* pDeblockInfo);

// The dispatched kernels: each calls its family's selected row.
void qv_deblocking_filter_luma_horz_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma420_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma422_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma_horz_edge_h264_8u(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                         const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs);

// The 18 edge entry points: every edge of one direction of one macroblock in one plane (MBAFF:
// the left macroblock edge over half the macroblock's rows).
void qvDoDeblockingLumaVertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingLumaVertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingLumaVertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingLumaVertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingLumaHorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingLumaHorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma420VertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma420VertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma420HorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma420VertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma420VertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma420HorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma422VertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma422VertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma422HorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r);
void qvDoDeblockingChroma422VertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma422VertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);
void qvDoDeblockingChroma422HorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r);

// H.264 loop filter: the argument records of the filters that keep an imaging library's
// signatures, and the edge entry points the deblocking processors call. The record one
// macroblock's edges of one direction and one plane travel in is the rows' too
// (qv_h264_deblocking_records.h).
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

#include "qv_h264_functions/qv_h264_deblocking_records.h"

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
void deblocking_chroma420_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma422_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma422_horz_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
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

// Signatures and rows of the deblocking kernel families: the horizontal luma edges of both sample
// types, the vertical luma edges of both, the left luma edge of an MBAFF half of both, the 8-bit
// 4:2:0 horizontal chroma edges, the 16-bit 4:2:2 horizontal chroma edges, the vertical chroma
// edges of 4:2:0 and 4:2:2 of both, and the left chroma edge of a 4:2:2 MBAFF half of both. Rows
// beyond the reference sit in asm/.
#pragma once

#include "qv_h264_functions/qv_h264_deblocking_records.h"

#include <cstdint>

namespace qv_deblocking_filter_h264_8u_kind {
using function_t = void (*)(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
}
namespace qv_deblocking_filter_h264_16u_kind {
using function_t = void (*)(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
}

// The record is const but the samples behind pPlane are not: a row filters the plane in place.
// Edge 0 lies between this macroblock and the one above, so the luma filter also needs up to four
// rows before pPlane, and these must be valid memory whenever that edge has a nonzero strength.
void qv_deblocking_filter_luma_horz_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_8u_sse3s_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_8u_sse41_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_8u_avx_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

// planePitch counts samples, so code that steps in bytes must double it here: a pitch of 1920 is
// 3840 bytes. Table entries double too: edge 2, segment 1 is clipValues index 4 * 2 + 1 = 9, at
// byte 24 + 18 = 42 of this record but at 20 + 9 = 29 of the 8-bit one.
void qv_deblocking_filter_luma_horz_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u_sse3s_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u_sse41_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u_avx_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_horz_edge_h264_16u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

// Luma edges have to be filtered in order, left to right. Edge 0 can change columns 0 to 2, and
// the next edge, at column 4, reads from column 1 on, so it must see the results already filtered.
void qv_deblocking_filter_luma_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

// The sample type alone does not tell the largest legal value, so the record carries bitDepth:
// 10-bit samples end at 1023. ClampTbl cannot be used for these rows, as it saturates at 255.
void qv_deblocking_filter_luma_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_16u_sse41_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_vert_edge_h264_16u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

namespace deblocking_chroma_horz_edge_h264_8u_namespace {
using function_t = void (*)(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha, const uint8_t* pBeta,
                            const uint8_t* pThresholds, const uint8_t* pBs);
}
// Without a record there is no bit depth argument, and srcdstStep means the same in bytes and in
// samples because a sample is one byte. Only pSrcDst is writable; the thresholds and strengths are
// read-only inputs.
void deblocking_chroma_horz_edge_h264_8u_reference(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                   const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs);
void deblocking_chroma_horz_edge_h264_8u_sse3s_asm(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                   const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs);
void deblocking_chroma_horz_edge_h264_8u_avx2_asm(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                  const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs);

// In the packed 8-bit record the strengths pointer sits at byte 36, which is not a multiple of 8.
// C++ code should fetch it with qvDeblockingStrengths, and SIMD code needs a load that accepts any
// alignment.
void deblocking_chroma420_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma420_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma420_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

// The record has no field for the chroma format, so the caller must choose between the 4:2:0 and
// 4:2:2 functions; the shared signature means the compiler will not catch a mix-up.
void deblocking_chroma422_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma422_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma422_vert_edge_h264_8u_avx2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

// Chroma filtering changes only the one sample on each side of an edge and reads two, so edges
// four samples apart do not affect each other, unlike the luma edges.
void deblocking_chroma420_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma420_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

void deblocking_chroma422_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma422_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

// Takes the same record type as the whole-macroblock luma rows, but only the left edge is
// filtered, so alpha[0] and beta[0], the macroblock edge entries, are the ones that apply.
void qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

void qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

void deblocking_chroma422_mbaff_vert_edge_h264_8u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);
void deblocking_chroma422_mbaff_vert_edge_h264_8u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams);

// The 16-bit record is 68 bytes with no padding, so in an array of them every second one starts
// off an 8-byte boundary, and even its first pointer may be misaligned.
void deblocking_chroma422_mbaff_vert_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma422_mbaff_vert_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

// The samples across the edge are planePitch apart, and edge 0 needs the two chroma rows above
// pPlane.
void deblocking_chroma422_horz_edge_h264_16u_reference(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);
void deblocking_chroma422_horz_edge_h264_16u_sse2_asm(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams);

// The plain luma and chroma edge filters with the imaging library's argument lists, and the
// dispatched 4:2:0 chroma kernel they reach.
#include "qv_h264_functions/qv_h264_deblocking.h"
#include "qv_h264_functions/c/qv_h264_deblocking_reference.h"
#include "qv_h264_functions/qv_h264_deblocking_families.h"

using namespace qv_deblocking_detail;

namespace {

// Turns the imaging library's argument lists into calls on shared edge-filter templates that
// change the samples in place. No argument is checked, so the returned status is ippStsNoErr in
// every case. The 8-bit filters clip with clip_8u; the 16-bit ones take their limit from the
// record through ClipOf, where a bitDepth of 10 gives (1 << 10) - 1 = 1023, so bitDepth must be
// set before the call. The 8-bit 4:2:0 horizontal edge alone goes through a selected function
// pointer; the other filters call their template directly.
clip_depth ClipOf(const IppiFilterDeblock_16u* p) { return clip_depth{(1 << p->bitDepth) - 1}; }

}  // namespace

IppStatus ippiFilterDeblockingLuma_VerEdge_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, const uint8_t* pAlpha,
                                                        const uint8_t* pBeta, const uint8_t* pThresholds,
                                                        const uint8_t* pBs) {
    luma_vertical(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs, clip_8u{});
    return ippStsNoErr;
}

// One edge is filtered here, the left macroblock edge, so alpha and beta arrive as single values
// instead of arrays with an entry per edge.
IppStatus ippiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, uint32_t nAlpha,
                                                              uint32_t nBeta, const uint8_t* pThresholds,
                                                              const uint8_t* pBs) {
    luma_mbaff(pSrcDst, srcdstStep, int(nAlpha), int(nBeta), pThresholds, pBs, clip_8u{});
    return ippStsNoErr;
}

// Entry 0 of pAlpha and pBeta is all that is read, which matches the two scalars of the 8-bit
// form.
IppStatus ippiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    luma_mbaff(p->pSrcDstPlane, p->srcDstStep, p->pAlpha[0], p->pBeta[0], p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

// 8 is the number of rows in a macroblock's 4:2:0 chroma block; the 4:2:2 filters pass 16 to the
// same template.
IppStatus ippiFilterDeblockingChroma_VerEdge_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, const uint8_t* pAlpha,
                                                          const uint8_t* pBeta, const uint8_t* pThresholds,
                                                          const uint8_t* pBs) {
    chroma_vertical(pSrcDst, srcdstStep, 8, pAlpha, pBeta, pThresholds, pBs, clip_8u{});
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                                          const uint8_t* pBeta, const uint8_t* pThresholds,
                                                          const uint8_t* pBs) {
    deblocking_chroma_horz_edge_h264_8u(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs);
    return ippStsNoErr;
}

// 4 is half the 8 chroma rows, as an MBAFF call covers half the macroblock's rows.
IppStatus ippiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcdstStep, uint32_t nAlpha,
                                                                uint32_t nBeta, const uint8_t* pThresholds,
                                                                const uint8_t* pBs) {
    chroma_mbaff(pSrcDst, srcdstStep, 4, int(nAlpha), int(nBeta), pThresholds, pBs, clip_8u{});
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChromaVerEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    chroma_vertical(p->pSrcDstPlane, p->srcDstStep, 8, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

// Calls the template directly where the 8-bit form goes through the dispatched kernel, so a new
// row for that kernel leaves 16-bit samples unaffected.
IppStatus ippiFilterDeblockingChromaHorEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    chroma_horizontal_420(p->pSrcDstPlane, p->srcDstStep, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    chroma_mbaff(p->pSrcDstPlane, p->srcDstStep, 4, p->pAlpha[0], p->pBeta[0], p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChroma422VerEdge_H264_8u_C1IR(const IppiFilterDeblock_8u* p) {
    chroma_vertical(p->pSrcDstPlane, p->srcDstStep, 16, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, clip_8u{});
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChroma422VerEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    chroma_vertical(p->pSrcDstPlane, p->srcDstStep, 16, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

// A 4:2:2 chroma block is as wide as a 4:2:0 one but twice as high. Vertical edges only get
// longer, which a row count covers, but there are more horizontal edges, hence a separate
// template.
IppStatus ippiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(const IppiFilterDeblock_8u* p) {
    chroma_horizontal_422(p->pSrcDstPlane, p->srcDstStep, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, clip_8u{});
    return ippStsNoErr;
}

IppStatus ippiFilterDeblockingChroma422HorEdge_H264_16u_C1IR(const IppiFilterDeblock_16u* p) {
    chroma_horizontal_422(p->pSrcDstPlane, p->srcDstStep, p->pAlpha, p->pBeta, p->pThresholds, p->pBs, ClipOf(p));
    return ippStsNoErr;
}

// The call goes through a pointer, so each row that can be selected must keep exactly this
// signature, the 64-bit step included.
void deblocking_chroma_horz_edge_h264_8u(uint8_t* pSrcDst, int64_t srcdstStep, const uint8_t* pAlpha,
                                         const uint8_t* pBeta, const uint8_t* pThresholds, const uint8_t* pBs) {
    deblocking_chroma_horz_edge_h264_8u_namespace::impl::p(pSrcDst, srcdstStep, pAlpha, pBeta, pThresholds, pBs);
}

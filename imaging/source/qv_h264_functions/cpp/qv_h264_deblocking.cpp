// The deblocking entry points: each repacks one parameter record for the filter of its plane and
// direction. Every filter but the horizontal luma rows takes a 32-bit pitch.
#include "qv_h264_functions/qv_h264_deblocking.h"
#include "qv_h264_functions/c/qv_h264_deblocking_reference.h"
#include "qv_h264_functions/qv_h264_deblocking_families.h"

namespace {

using namespace qv_deblocking_detail;

// Keeps the low 32 bits and reads them as signed, so a negative pitch survives: -1920 becomes
// 0xFFFFF880 and then -1920 again. A pitch outside the int32_t range does not saturate but loses
// its high bits, so 0x100000000 would give 0.
int32_t NarrowPitch(int64_t pitch) { return int32_t(uint32_t(uint64_t(pitch))); }

// A 16-bit record's values, copied out of the packed record so that the filters get aligned
// pointers; thresholds as the entry point hands them on.
struct Unpacked16 {
    uint16_t alpha[2];
    uint16_t beta[2];
    uint16_t clipValues[16];
    uint16_t thresholds[8];  // edge 0's four tC0, then edge 2's
    IppiFilterDeblock_16u info;

    // info ends up pointing at this object's own arrays, so the object must outlive the filter
    // call. A copy of it would still point into the original's arrays, so build one per call as a
    // local and don't pass it by value.
    explicit Unpacked16(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
        for (int i = 0; i < 2; ++i) {
            alpha[i] = r.alpha[i];
            beta[i] = r.beta[i];
        }
        for (int i = 0; i < 16; ++i)
            clipValues[i] = r.clipValues[i];
        // clipValues holds four entries per edge, so edge 2 starts at index 8. Entries 0 to 3 land
        // in thresholds 0 to 3 and entries 8 to 11 in 4 to 7; those of edges 1 and 3 are left out.
        for (int i = 0; i < 4; ++i) {
            thresholds[i] = clipValues[i];
            thresholds[4 + i] = clipValues[8 + i];
        }
        // The initialiser is positional, so its order must follow the fields of
        // IppiFilterDeblock_16u. The full 16-entry table is the default here.
        info = {r.pPlane, NarrowPitch(r.planePitch), alpha, beta, clipValues, qvDeblockingStrengths(r),
                int32_t(r.bitDepth)};
    }
    // Switches info to the compact table for good: a later WithAllEdges on the same object would
    // return the compact table as well. Use one of the two per object. The returned pointer refers
    // to a member and is valid only while the object lives.
    const IppiFilterDeblock_16u* WithEdges0And2() {
        info.pThresholds = thresholds;
        return &info;
    }
    const IppiFilterDeblock_16u* WithAllEdges() { return &info; }
};

// The 8-bit counterpart of the compact table. Alpha and beta need no copy here, since bytes have
// no alignment requirement and can be passed directly from the packed record.
struct Thresholds8 {
    uint8_t t[8];
    explicit Thresholds8(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
        for (int i = 0; i < 4; ++i) {
            t[i] = r.clipValues[i];
            t[4 + i] = r.clipValues[8 + i];
        }
    }
};

}  // namespace

// Passes the record on whole; any repacking for this filter happens behind the call, not here.
void qv_deblocking_filter_luma_horz_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    qv_deblocking_filter_luma_horz_edge_h264_8u_namespace::impl::p(pParams);
}

void qv_deblocking_filter_luma_horz_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    qv_deblocking_filter_luma_horz_edge_h264_16u_namespace::impl::p(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    qv_deblocking_filter_luma_vert_edge_h264_8u_namespace::impl::p(pParams);
}

void qv_deblocking_filter_luma_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    qv_deblocking_filter_luma_vert_edge_h264_16u_namespace::impl::p(pParams);
}

void deblocking_chroma420_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    deblocking_chroma420_vert_edge_h264_8u_namespace::impl::p(pParams);
}

void deblocking_chroma422_vert_edge_h264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U* pParams) {
    deblocking_chroma422_vert_edge_h264_8u_namespace::impl::p(pParams);
}

void deblocking_chroma420_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    deblocking_chroma420_vert_edge_h264_16u_namespace::impl::p(pParams);
}

void deblocking_chroma422_vert_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    deblocking_chroma422_vert_edge_h264_16u_namespace::impl::p(pParams);
}

void deblocking_chroma422_horz_edge_h264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U* pParams) {
    deblocking_chroma422_horz_edge_h264_16u_namespace::impl::p(pParams);
}

// The reference form forwards to the pointer form above, so both routes run the same filter.
void qvDoDeblockingLumaVertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    qv_deblocking_filter_luma_vert_edge_h264_8u(&r);
}

void qvDoDeblockingLumaVertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    qv_deblocking_filter_luma_vert_edge_h264_16u(&r);
}

// Field and frame macroblock pairs can meet at this edge, so MBAFF has its own filter rather than
// sharing the ordinary vertical one.
void qvDoDeblockingLumaVertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    qv_deblocking_filter_luma_mbaff_vert_edge_h264_8u_namespace::impl::p(&r);
}

void qvDoDeblockingLumaVertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    qv_deblocking_filter_luma_mbaff_vert_edge_h264_16u_namespace::impl::p(&r);
}

void qvDoDeblockingLumaHorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    qv_deblocking_filter_luma_horz_edge_h264_8u(&r);
}

void qvDoDeblockingLumaHorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    qv_deblocking_filter_luma_horz_edge_h264_16u(&r);
}

void qvDoDeblockingChroma420VertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    deblocking_chroma420_vert_edge_h264_8u(&r);
}

// Only the first alpha and beta are passed, by value, so the record's second pair has no effect
// here. The clip values go in uncompacted.
void qvDoDeblockingChroma420VertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    ippiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(r.pPlane, NarrowPitch(r.planePitch), r.alpha[0], r.beta[0],
                                                          r.clipValues, qvDeblockingStrengths(r));
}

// A 4:2:0 chroma block is 8 rows high, with edges at rows 0 and 4 that correspond to luma edges 0
// and 2. The filter therefore gets the eight compacted thresholds, not the record's full table.
void qvDoDeblockingChroma420HorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    const Thresholds8 t(r);
    ippiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(r.pPlane, NarrowPitch(r.planePitch), r.alpha, r.beta, t.t,
                                                    qvDeblockingStrengths(r));
}

void qvDoDeblockingChroma420VertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    deblocking_chroma420_vert_edge_h264_16u(&r);
}

// Unlike the 8-bit version, this hands over both alpha and beta entries through the structure,
// along with the full clip table.
void qvDoDeblockingChroma420VertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    Unpacked16 u(r);
    ippiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(u.WithAllEdges());
}

void qvDoDeblockingChroma420HorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    Unpacked16 u(r);
    ippiFilterDeblockingChromaHorEdge_H264_16u_C1IR(u.WithEdges0And2());
}

void qvDoDeblockingChroma422VertEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    deblocking_chroma422_vert_edge_h264_8u(&r);
}

void qvDoDeblockingChroma422VertEdge_H264_MBAFF_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    deblocking_chroma422_mbaff_vert_edge_h264_8u_namespace::impl::p(&r);
}

// A 4:2:2 chroma block is 16 rows high, so the clip table is passed whole instead of being cut
// down to edges 0 and 2. info lives on the stack and is valid just for this call.
void qvDoDeblockingChroma422HorzEdge_H264_8u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_8U& r) {
    const IppiFilterDeblock_8u info = {r.pPlane, NarrowPitch(r.planePitch), r.alpha, r.beta, r.clipValues,
                                       qvDeblockingStrengths(r)};
    ippiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(&info);
}

void qvDoDeblockingChroma422VertEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    deblocking_chroma422_vert_edge_h264_16u(&r);
}

void qvDoDeblockingChroma422VertEdge_H264_MBAFF_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    deblocking_chroma422_mbaff_vert_edge_h264_16u_namespace::impl::p(&r);
}

// Goes through the pointer entry point, whereas the 8-bit version fills the IPP structure itself.
void qvDoDeblockingChroma422HorzEdge_H264_16u(const QV_DEBLOCKING_FILTER_PARAMETERS_H264_16U& r) {
    deblocking_chroma422_horz_edge_h264_16u(&r);
}

// Slice set-up: header, entropy-decoder start, contexts, MBAFF field headers, plane binding and
// reference counters.
#include "qv_h264_decoder/pictures/CH264Slice.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/headers/qv_h264_slice_header.h"

using namespace QuovantSoftware;

CH264Slice::CH264Slice() {
    std::memset(&m_decCtx, 0, sizeof(m_decCtx));
    std::memset(&m_recCtx, 0, sizeof(m_recCtx));
    std::memset(&m_debCtx, 0, sizeof(m_debCtx));
    std::memset(&m_refs, 0, sizeof(m_refs));
    std::memset(m_fieldRefs, 0, sizeof(m_fieldRefs));
    std::memset(&m_bitStreamForReordering, 0, sizeof(m_bitStreamForReordering));
    std::memset(&m_bitStreamForPicMarking, 0, sizeof(m_bitStreamForPicMarking));
    std::memset(&m_slcHeader, 0, sizeof(m_slcHeader));
    std::memset(m_fieldSlcHeader, 0, sizeof(m_fieldSlcHeader));
    m_bDecVacant = true;
    m_bDebVacant = true;
    m_pPic = nullptr;
}

eQvStatus CH264Slice::Initialize(const uint8_t* pbSrc, size_t srcSize, const H264_SEQ_PARAM_SET& sps,
                                 const H264_PIC_PARAM_SET& pps) {
    m_bDecVacant = true;
    m_bDebVacant = true;
    m_bRecVacant = true;
    m_rowSlots = 0;
    m_rowStoreBytes = 0;
    m_lastWorker = kNoWorker;
    m_decProcessorFailures = 0;
    m_failedRowStart = 0xFFFFFFFFu;
    m_debProcessorFailures = 0;
    std::memset(&m_decCtx, 0, sizeof(m_decCtx));
    H264_BIT_STREAM& bs = m_decCtx.bitStream;
    InitializeBitStream(bs, pbSrc, pbSrc + srcSize);
    const eQvStatus r = qvDecodeH264SliceHeader(m_slcHeader, bs, m_bitStreamForReordering, m_bitStreamForPicMarking,
                                                sps, pps);
    if (r != QV_STATUS_OK)
        return r;
    const H264_SLICE_HEADER& h = m_slcHeader;
    m_sliceQPY = 26 + pps.pic_init_qp_minus26 + h.slice_qp_delta;
    m_chromaFormat = sps.chroma_format_idc;
    m_wideSamples = sps.bit_depth_luma_minus8 != 0 || sps.bit_depth_chroma_minus8 != 0;
    if (pps.entropy_coding_mode_flag) {
        InitializeCABACDecoding(m_decCtx.bitStream);
        if (IsISlice(h.slice_type))
            InitializeCABACContextIntra(m_decCtx.bitStream, m_sliceQPY);
        else
            InitializeCABACContextInter(m_decCtx.bitStream, m_sliceQPY, h.cabac_init_idc);
    }

    const uint32_t width = sps.pic_width_in_mbs_minus1 + 1;
    const uint32_t mapUnits = sps.pic_height_in_map_units_minus1 + 1;
    const uint32_t first = h.first_mb_in_slice;
    H264_BASE_CONTEXT base{};
    base.pSlice = this;
    base.mbAddr = base.mbFirst = h.mbaff_pic_flag ? 2 * first - first % width : first;
    base.mbWidth = width;
    base.mbUnit = h.mbaff_pic_flag ? 2 : 1;
    base.mbLast = width * mapUnits * ((!sps.frame_mbs_only_flag && !h.field_pic_flag) ? 2 : 1);
    base.mbX = base.mbAddr % (width * base.mbUnit);
    base.mbY = base.mbAddr / width;
    base.isSecondField = h.bottom_field_flag;
    static_cast<H264_BASE_CONTEXT&>(m_decCtx) = base;
    m_parsedEnd = base.mbAddr;
    m_decCtx.QPyPrev = m_sliceQPY;
    m_decCtx.prev_mb_qp_delta = 0;
    std::memset(&m_recCtx, 0, sizeof(m_recCtx));
    static_cast<H264_BASE_CONTEXT&>(m_recCtx) = base;
    std::memset(&m_debCtx, 0, sizeof(m_debCtx));
    static_cast<H264_BASE_CONTEXT&>(m_debCtx) = base;
    std::memset(&m_refs, 0, sizeof(m_refs));
    std::memset(m_fieldRefs, 0, sizeof(m_fieldRefs));

    if (h.mbaff_pic_flag) {
        // Field macroblocks of an MBAFF frame see each frame reference as two fields: 2i + 1
        // references, the weights of entry i at 2i and 2i + 1. The frame header's counts are at
        // most 15 here, so the field counts stay within the 32 entries.
        H264_SLICE_HEADER& f = m_fieldSlcHeader[0];
        f = h;
        const bool weighted = h.do_uni_dir_weighting || pps.weighted_bipred_idc == 1;
        for (uint32_t list = 0; list < 2; ++list) {
            const uint32_t n = h.num_ref_idx_lx_active_minus1[list];
            f.num_ref_idx_lx_active_minus1[list] = uint8_t(2 * n + 1);
            if (!weighted)
                continue;
            for (uint32_t i = 0; i <= n; ++i) {
                for (uint32_t k = 2 * i; k <= 2 * i + 1; ++k) {
                    f.luma_weight_lx_flag[list][k] = h.luma_weight_lx_flag[list][i];
                    f.luma_weight_lx[list][k] = h.luma_weight_lx[list][i];
                    f.luma_offset_lx[list][k] = h.luma_offset_lx[list][i];
                    f.chroma_weight_lx_flag[list][k] = h.chroma_weight_lx_flag[list][i];
                    for (uint32_t c = 0; c < 2; ++c) {
                        f.chroma_weight_lx[list][c][k] = h.chroma_weight_lx[list][c][i];
                        f.chroma_offset_lx[list][c][k] = h.chroma_offset_lx[list][c][i];
                    }
                }
            }
        }
        m_fieldSlcHeader[1] = f;
        m_fieldSlcHeader[1].bottom_field_flag = 1;
    }
    return QV_STATUS_OK;
}

eQvStatus CH264Slice::SetPlanes(void* const pPlanes[3], ptrdiff_t planeStride, H264_MB_INFO* pMbInfo,
                                ptrdiff_t mbInfoStride) {
    const uint32_t mbX = m_recCtx.mbX;
    const uint32_t mbY = m_recCtx.mbY;
    const qvSize c = ChrominanceMacroBlockSizes[m_chromaFormat & 3];
    const ptrdiff_t sampleBytes = m_wideSamples ? 2 : 1;
    auto at = [&](void* plane, ptrdiff_t rows, ptrdiff_t columns) -> void* {
        if (plane == nullptr)
            return nullptr;
        return static_cast<uint8_t*>(plane) + (planeStride * rows + columns) * sampleBytes;
    };
    void* planes[3] = {
        at(pPlanes[0], ptrdiff_t(mbY) * 16, ptrdiff_t(mbX) * 16),
        at(pPlanes[1], ptrdiff_t(mbY) * c.height, ptrdiff_t(mbX) * c.width),
        at(pPlanes[2], ptrdiff_t(mbY) * c.height, ptrdiff_t(mbX) * c.width),
    };
    H264_MB_INFO* mbInfo = pMbInfo + mbInfoStride * ptrdiff_t(mbY) + mbX;
    for (H264_BASE_CONTEXT* ctx : {static_cast<H264_BASE_CONTEXT*>(&m_decCtx), static_cast<H264_BASE_CONTEXT*>(&m_recCtx),
                                   static_cast<H264_BASE_CONTEXT*>(&m_debCtx)}) {
        ctx->pMBInfo = mbInfo;
        ctx->mbInfoStride = mbInfoStride;
    }
    for (H264_RECONSTRUCTING_CONTEXT* ctx : {&m_recCtx, &m_debCtx}) {
        for (int i = 0; i < 3; ++i)
            ctx->pPlanes[i] = planes[i];
        ctx->planeStride = planeStride;
    }
    return QV_STATUS_OK;
}

std::unique_ptr<H264RowStores::Store> H264RowStores::Take(size_t bytes) {
    std::unique_ptr<Store> store;
    for (size_t i = m_free.size(); i-- > 0;)
        if (m_free[i]->Capacity() >= bytes) {
            store = std::move(m_free[i]);
            m_free.erase(m_free.begin() + ptrdiff_t(i));
            break;
        }
    if (!store && m_count < m_limit) {
        store.reset(new (std::nothrow) Store);
        if (!store)
            return nullptr;
        store->SetAlignment(64);
        ++m_count;
    }
    if (!store && !m_free.empty()) {
        // None is large enough and no other may be made: the one given back last grows.
        store = std::move(m_free.back());
        m_free.pop_back();
    }
    if (!store)
        return nullptr;
    const size_t before = store->Capacity();
    const bool ok = store->Allocate(bytes) == QV_STATUS_OK;
    m_bytes = m_bytes - before + store->Capacity();
    if (!ok) {
        Put(std::move(store));
        return nullptr;
    }
    m_maxHeld = std::max(m_maxHeld, ++m_held);
    return store;
}

void H264RowStores::Give(std::unique_ptr<Store> store) {
    if (!store)
        return;
    --m_held;
    Put(std::move(store));
}

void H264RowStores::Put(std::unique_ptr<Store> store) {
    if (m_count > m_limit) {
        m_bytes -= store->Capacity();
        --m_count;
        return;
    }
    m_free.push_back(std::move(store));
}

void H264RowStores::Clear() {
    for (const auto& store : m_free)
        m_bytes -= store->Capacity();
    m_count -= uint32_t(m_free.size());
    m_free.clear();
}

void CH264Slice::ChangeRefCounters(int delta) {
    for (uint32_t list = 0; list < 2; ++list) {
        for (uint32_t i = 0; i < 32 && m_refs.pRefs[list][i] != nullptr; ++i)
            m_refs.pRefs[list][i]->m_numRefs += uint32_t(delta);
    }
}

void CH264Slice::IncRefCounters() { ChangeRefCounters(+1); }
void CH264Slice::DecRefCounters() { ChangeRefCounters(-1); }

namespace {
int64_t Clip3(int64_t lo, int64_t hi, int64_t v) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void SetPicScaleFactor(H264_REFERENCE_SET& refSet, const CH264Picture* pFwdPic, const CH264Picture* pCurPic,
                       const CH264Picture* pBwdPic, uint32_t fwdPicIdx, uint32_t bwdPicIdx) {
    if (pFwdPic == nullptr || pCurPic == nullptr || pBwdPic == nullptr || fwdPicIdx >= 32 || bwdPicIdx >= 32)
        return;
    int64_t dsf = 128;
    int64_t w1 = 32;
    if (pFwdPic->m_refType != LONG_TERM_REFERENCE && pFwdPic->PicOrderCnt != pBwdPic->PicOrderCnt) {
        // Counts are 32-bit: their differences are formed in 64 bits before clipping.
        const int64_t td = Clip3(-128, 127, int64_t(pBwdPic->PicOrderCnt) - pFwdPic->PicOrderCnt);
        const int64_t tb = Clip3(-128, 127, int64_t(pCurPic->PicOrderCnt) - pFwdPic->PicOrderCnt);
        const int64_t tx = (16384 + (td / 2 < 0 ? -(td / 2) : td / 2)) / td;
        dsf = Clip3(-1024, 1023, (tb * tx + 32) >> 6);
        w1 = dsf >> 2;
    }
    if (bwdPicIdx == 0)
        refSet.distScaleFactorsMV[fwdPicIdx] = int16_t(dsf);
    refSet.distScaleFactorsIW[bwdPicIdx][fwdPicIdx] =
        int16_t(pBwdPic->m_refType == LONG_TERM_REFERENCE || w1 < -64 || w1 > 128 ? 32 : w1);
}

void CH264Slice::SetMVDistScaleFactor() {
    // Every entry is written, so that no index reads a value an earlier slice left.
    for (H264_REFERENCE_SET* set : {&m_refs, &m_fieldRefs[0], &m_fieldRefs[1]}) {
        std::fill(std::begin(set->distScaleFactorsMV), std::end(set->distScaleFactorsMV), int16_t(128));
        for (auto& row : set->distScaleFactorsIW)
            std::fill(std::begin(row), std::end(row), int16_t(32));
    }
    if (m_pPic == nullptr)
        return;
    const uint32_t idc = m_pPic->m_picParamSet.weighted_bipred_idc;
    if (idc != 2 && m_slcHeader.direct_spatial_mv_pred_flag)
        return;
    const uint32_t n0 = m_slcHeader.num_ref_idx_lx_active_minus1[0];
    const uint32_t n1 = idc == 2 ? m_slcHeader.num_ref_idx_lx_active_minus1[1] : 0;
    const CH264Frame* frame = m_slcHeader.mbaff_pic_flag ? m_pPic->GetOwningFrame() : nullptr;
    for (uint32_t j = 0; j <= n1; ++j) {
        for (uint32_t i = 0; i <= n0; ++i) {
            SetPicScaleFactor(m_refs, m_refs.pRefs[0][i], m_pPic, m_refs.pRefs[1][j], i, j);
            if (frame == nullptr || i >= 16 || j >= 16)
                continue;
            for (uint32_t set = 0; set < 2; ++set) {
                H264_REFERENCE_SET& fr = m_fieldRefs[set];
                for (uint32_t a = 0; a < 2; ++a)
                    for (uint32_t b = 0; b < 2; ++b)
                        SetPicScaleFactor(fr, fr.pRefs[0][2 * i + a], &frame->m_fields[set], fr.pRefs[1][2 * j + b],
                                          2 * i + a, 2 * j + b);
            }
        }
    }
}

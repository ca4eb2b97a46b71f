// Construction of Main-profile macroblocks: which neighbours intra prediction may read, the
// quantisers, and the kernels that predict and add the residual into the picture.
#pragma once

#include <algorithm>
#include <type_traits>

#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

namespace construct {
// Whether a luma 4x4 or 8x8 block's mode finds the samples it reads: left, above and the corner
// by the block's position (x, y in 4x4 blocks) from the macroblock's mask. Above-right samples
// are substituted when missing, so no mode needs them.
inline bool LumaBlockModeAvailable(uint32_t mode, uint32_t x, uint32_t y, uint32_t mask) {
    const bool left = x > 0 || (mask & (y < 2 ? H264_LEFT_TOP : H264_LEFT_BOTTOM));
    const bool above = y > 0 || (mask & H264_ABOVE);
    bool corner;
    if (x > 0 && y > 0)
        corner = true;
    else if (x == 0 && y == 0)
        corner = mask & H264_ABOVE_LEFT;
    else if (y == 0)
        corner = mask & H264_ABOVE;
    else
        corner = mask & (y <= 2 ? H264_LEFT_TOP : H264_LEFT_BOTTOM);  // the sample left of row 4y - 1
    switch (mode) {
        case INTRA_PRED_LUMA_VERTICAL:
        case INTRA_PRED_LUMA_DIAGONAL_DOWN_LEFT:
        case INTRA_PRED_LUMA_VERTICAL_LEFT: return above;
        case INTRA_PRED_LUMA_HORIZONTAL:
        case INTRA_PRED_LUMA_HORIZONTAL_UP: return left;
        case INTRA_PRED_LUMA_DC: return true;
        default: return above && left && corner;  // DDR, VR, HD
    }
}

// 16x16 luma and chroma modes: vertical needs above, horizontal left, plane all three.
inline bool MacroblockModeAvailable(uint32_t vertical, uint32_t horizontal, uint32_t plane, uint32_t mode,
                                    uint32_t mask) {
    const bool left = (mask & H264_LEFT) == H264_LEFT;
    const bool above = mask & H264_ABOVE;
    if (mode == vertical)
        return above;
    if (mode == horizontal)
        return left;
    if (mode == plane)
        return above && left && (mask & H264_ABOVE_LEFT);
    return true;
}
}  // namespace construct

template <eProfile profile, ePicStructure pic_structure, class datatypes_t, class mc_t>
class CH264Constructor : public mc_t {
public:
    using data_t = typename datatypes_t::data_t;
    using residual_t = typename datatypes_t::residual_t;
    using luma_record_t = QV_CONSTRUCT_LUMA_BLOCK_H264<data_t, residual_t>;
    using chroma_record_t = QV_CONSTRUCT_CHROMA_BLOCK_H264<data_t, residual_t>;
    // The construction sequences of the sample type, flat and with the scaling matrices.
    using construct_t = TH264Construct<data_t, eH264Scaling::Flat>;
    using construct_scale_t = TH264Construct<data_t, eH264Scaling::Matrix>;
    static_assert(std::is_same_v<luma_record_t, typename construct_t::luma_t>);
    static constexpr bool wide = sizeof(data_t) > 1;

    // The neighbours intra prediction may read (with constrained_intra_pred_flag, intra ones only).
    uint32_t GetAvailableNeighbourMask() const {
        const bool constrained = this->m_pPicParamSet->constrained_intra_pred_flag != 0;
        auto intra = [](const H264_MB_INFO* p) { return (p->mb_type & INTRA_MB) != 0; };
        auto usable = [&](const H264_MB_INFO* p) { return p != nullptr && (!constrained || intra(p)); };
        uint32_t mask = 0;
        const H264_MB_INFO* left = this->m_pLeftMb[0];
        if constexpr (pic_structure == MBAFF) {
            if (left != nullptr) {
                if (!constrained) {
                    mask |= H264_LEFT;
                } else if (!this->m_pMbInfo->isField && left->isField) {
                    // Every left row comes from both macroblocks of the field pair.
                    if (intra(left) && intra(left + this->m_mbInfoStride))
                        mask |= H264_LEFT;
                } else {
                    if (intra(left))
                        mask |= H264_LEFT_TOP;
                    if (this->m_pLeftMb[2] != nullptr && intra(this->m_pLeftMb[2]))
                        mask |= H264_LEFT_BOTTOM;
                }
            }
        } else if (usable(left)) {
            mask |= H264_LEFT;
        }
        if (usable(this->m_pAboveMb))
            mask |= H264_ABOVE;
        if (usable(this->m_pAboveRightMb))
            mask |= H264_ABOVE_RIGHT;
        if (usable(this->m_pAboveLeftMb[0]))
            mask |= H264_ABOVE_LEFT;
        if (usable(this->m_pAboveLeftMb[2]))
            mask |= H264_ABOVE_LEFT_AUX;
        return mask;
    }

    // QP'Y; 8-bit streams have no offset.
    uint32_t LumaQp() const {
        if constexpr (wide)
            return uint32_t(this->m_pMbInfo->QPy + this->QpBdOffsetY);
        return uint32_t(this->m_pMbInfo->QPy);
    }

    // QP'C of plane k (0 Cb, 1 Cr) from the offset in force.
    uint32_t ChromaQp(int32_t offset) const {
        const int32_t low = wide ? -this->QpBdOffsetC : 0;
        const int32_t qpi = std::max(std::min(this->m_pMbInfo->QPy + offset, 51), low);
        const int32_t qpc = qpi < 30 ? qpi : int32_t(H264ChromaQPTable[qpi]);
        return uint32_t(wide ? qpc + this->QpBdOffsetC : qpc);
    }
    // Main takes the Cb offset for both planes.
    uint32_t MainChromaQp() const { return ChromaQp(this->m_pPicParamSet->chroma_qp_index_offset[0]); }

    // The modes against the mask: a mode whose neighbours are missing would read outside the
    // picture or into another slice, so the stream is damaged.
    void CheckLumaModes(uint32_t blockSize, uint32_t mask) const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        if (blockSize == 16) {
            if (!construct::MacroblockModeAvailable(INTRA_PRED_LUMA_VERTICAL, INTRA_PRED_LUMA_HORIZONTAL,
                                                    INTRA_PRED_LUMA_PLANE, mb.lumaIntraPredModes[0], mask))
                throw 0;
            return;
        }
        const uint32_t step = blockSize / 4;
        for (uint32_t y = 0; y < 4; y += step)
            for (uint32_t x = 0; x < 4; x += step)
                if (!construct::LumaBlockModeAvailable(mb.lumaIntraPredModes[4 * y + x], x, y, mask))
                    throw 0;
    }
    void CheckChromaMode(uint32_t mask) const {
        if (!construct::MacroblockModeAvailable(INTRA_PRED_CHROMA_VERTICAL, INTRA_PRED_CHROMA_HORIZONTAL,
                                                INTRA_PRED_CHROMA_PLANE, this->m_pMbInfo->chromaIntraPredMode, mask))
            throw 0;
    }

    luma_record_t LumaRecord(uint32_t mask) const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        return luma_record_t{this->m_recCtx.pPlanes[0],
                             int64_t(this->m_recCtx.planeStride),
                             this->m_pReadCoeffsLuma,
                             mb.lumaCBP,
                             LumaQp(),
                             mask,
                             mb.lumaIntraPredModes,
                             nullptr,
                             wide ? this->bit_depth_luma : 8};
    }
    chroma_record_t ChromaRecord(uint32_t mask, const uint32_t (&qp)[2]) const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        return chroma_record_t{{this->m_recCtx.pPlanes[1], this->m_recCtx.pPlanes[2]},
                               int64_t(this->m_recCtx.planeStride),
                               this->m_pReadCoeffsChroma,
                               {qp[0], qp[1]},
                               {mb.chromaCBP[0], mb.chromaCBP[1]},
                               mask,
                               eH264IntraPredChromaMode(mb.chromaIntraPredMode),
                               {nullptr, nullptr},
                               {nullptr, nullptr},
                               wide ? this->bit_depth_chroma : 8};
    }

    void ConstructLumaIntra16x16(uint32_t mask) {
        const luma_record_t r = LumaRecord(mask);
        construct_t::IntraLuma16x16(&r);
    }
    void ConstructLumaIntra4x4(uint32_t mask) {
        const luma_record_t r = LumaRecord(mask);
        construct_t::IntraLuma4x4(&r);
    }
    void ConstructChroma420Intra(uint32_t mask) const {
        const uint32_t qp[2] = {MainChromaQp(), MainChromaQp()};
        const chroma_record_t r = ChromaRecord(mask, qp);
        construct_t::IntraChroma420(&r);
    }

    // I_NxN with the 4x4 transform.
    void ConstructIMacroBlock() {
        const uint32_t mask = GetAvailableNeighbourMask();
        CheckLumaModes(4, mask);
        CheckChromaMode(mask);
        if (this->m_parseOnly)
            return;
        ConstructLumaIntra4x4(mask);
        ConstructChroma420Intra(mask);
    }
    void ConstructI16x16MacroBlock() {
        const uint32_t mask = GetAvailableNeighbourMask();
        CheckLumaModes(16, mask);
        CheckChromaMode(mask);
        if (this->m_parseOnly)
            return;
        ConstructLumaIntra16x16(mask);
        ConstructChroma420Intra(mask);
    }
    // The 8x8 transform is a High tool: the Main processors never see it.
    void ConstructI8x8MacroBlock() { throw 0; }

    // Inter macroblocks: the prediction into the picture, then the residual added in place.
    void ConstructPMacroBlock() {
        if (this->m_parseOnly)
            return;
        this->CompensateMotionLumaPMacroBlock();
        this->CompensateMotionChromaPMacroBlock();
        if (this->m_pMbInfo->lumaCBP)
            ConstructLumaInter4x4();
        if (this->m_pMbInfo->chromaCBP[0] | this->m_pMbInfo->chromaCBP[1])
            ConstructChroma420Inter();
    }
    void ConstructBMacroBlock() {
        if (this->m_parseOnly)
            return;
        this->CompensateMotionLumaBMacroBlock();
        this->CompensateMotionChromaBMacroBlock();
        if (this->m_pMbInfo->lumaCBP)
            ConstructLumaInter4x4();
        if (this->m_pMbInfo->chromaCBP[0] | this->m_pMbInfo->chromaCBP[1])
            ConstructChroma420Inter();
    }
    void ConstructLumaInter4x4() {
        const luma_record_t r = LumaRecord(0);
        construct_t::InterLuma4x4(&r);
    }
    void ConstructChroma420Inter() {
        const uint32_t qp[2] = {MainChromaQp(), MainChromaQp()};
        const chroma_record_t r = ChromaRecord(0, qp);
        construct_t::InterChroma420(&r);
    }
    void ConstructChromaInter() { ConstructChroma420Inter(); }
};

}  // namespace QuovantSoftware

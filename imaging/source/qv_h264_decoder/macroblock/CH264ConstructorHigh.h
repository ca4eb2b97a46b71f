// Construction of High-profile macroblocks: each plane's own chroma offset, 4:2:2 chroma, the
// 8x8 intra transform, deeper samples and, in the Yes instances, the scaling matrices.
#pragma once

#include "qv_h264_decoder/macroblock/CH264Constructor.h"

namespace QuovantSoftware {

// Lists of the picture's level-scale tables.
enum : uint32_t {
    // The 4x4 and the 8x8 lists are numbered separately, both from 0, so a value alone doesn't say
    // which table it belongs to: 1 is intra Cb for Matrix4x4 but inter luma for Matrix8x8. A
    // Qv_4x4 value passed to Matrix8x8 still compiles and selects another list.
    Qv_4x4_Intra_Y = 0,
    Qv_4x4_Intra_Cb = 1,
    Qv_4x4_Intra_Cr = 2,
    Qv_4x4_Inter_Y = 3,
    Qv_4x4_Inter_Cb = 4,
    Qv_4x4_Inter_Cr = 5,
    Qv_8x8_Intra_Y = 0,
    Qv_8x8_Inter_Y = 1,
};

// Nothing here is virtual: methods with the base's names hide them, and a base method keeps
// calling the base's own versions. That is why the P, B and intra entry points are repeated here
// instead of inherited. The chroma format and the use of matrices (binary == Yes) are fixed at
// compile time; the transform size is read per macroblock.
template <ePicStructure pic_structure, eChromaFormat chroma_format, eBinary binary, class datatypes_t, class mc_t>
class CH264ConstructorHigh : public CH264Constructor<High, pic_structure, datatypes_t, mc_t> {
    using base_t = CH264Constructor<High, pic_structure, datatypes_t, mc_t>;

public:
    using typename base_t::chroma_record_t;
    using typename base_t::construct_scale_t;
    using typename base_t::construct_t;
    using typename base_t::luma_record_t;

    // Fills qp with QP'C of Cb, then Cr, each from its own offset. With 8-bit samples, QPy 28 and
    // offsets 0 and -2 this gives 28 and 26; both are below 30, so the chroma table is not
    // consulted.
    void ChromaQps(uint32_t (&qp)[2]) const {
        for (int k = 0; k < 2; ++k)
            qp[k] = this->ChromaQp(this->m_pPicParamSet->chroma_qp_index_offset[k]);
    }

    // A level-scale matrix of the picture; a picture that has none cannot be decoded with
    // matrices, which is a stream fault rather than a reason to read a null table.
    const uint16_t* Matrix4x4(uint32_t list, uint32_t qp) const {
        // Tested on the owning pointer before the lookup, so the result does not depend on list or
        // qp.
        if (this->m_pPic->m_pScaleMatrices4x4.get() == nullptr)
            throw 0;
        return reinterpret_cast<const uint16_t*>(this->m_pPic->GetScaleMatrix4x4(list, int32_t(qp)));
    }
    const uint16_t* Matrix8x8(uint32_t list, uint32_t qp) const {
        const int16_t* m = this->m_pPic->GetLumaScaleMatrix8x8(list, int32_t(qp));
        // Here the lookup itself reports a missing table by returning null, so its result is what
        // gets tested.
        if (m == nullptr)
            throw 0;
        return reinterpret_cast<const uint16_t*>(m);
    }

    void ConstructLumaIntra16x16Scale(uint32_t mask) {
        luma_record_t r = this->LumaRecord(mask);
        // LumaRecord leaves pScaleMatrix null, so it has to be set before the Matrix kernel runs.
        // The matrix is looked up with the record's own Qp, which for deeper samples already
        // includes the bit-depth offset.
        r.pScaleMatrix = Matrix4x4(Qv_4x4_Intra_Y, r.Qp);
        construct_scale_t::IntraLuma16x16(&r);
    }
    void ConstructLumaIntra4x4Scale(uint32_t mask) {
        luma_record_t r = this->LumaRecord(mask);
        r.pScaleMatrix = Matrix4x4(Qv_4x4_Intra_Y, r.Qp);
        construct_scale_t::IntraLuma4x4(&r);
    }
    void ConstructLumaIntra8x8(uint32_t mask) {
        const luma_record_t r = this->LumaRecord(mask);
        construct_t::IntraLuma8x8(&r);
    }
    void ConstructLumaIntra8x8Scale(uint32_t mask) {
        luma_record_t r = this->LumaRecord(mask);
        // The 8x8 intra list comes from the separate 8x8 tables, whose presence is tested apart
        // from the 4x4 ones.
        r.pScaleMatrix = Matrix8x8(Qv_8x8_Intra_Y, r.Qp);
        construct_scale_t::IntraLuma8x8(&r);
    }

    // Hides the base version, which would use the Cb offset for both planes.
    void ConstructChroma420Intra(uint32_t mask) const {
        uint32_t qp[2];
        ChromaQps(qp);
        const chroma_record_t r = this->ChromaRecord(mask, qp);
        construct_t::IntraChroma420(&r);
    }
    void ConstructChroma420IntraScale(uint32_t mask) const {
        uint32_t qp[2];
        ChromaQps(qp);
        chroma_record_t r = this->ChromaRecord(mask, qp);
        // Each plane pairs its own list with its own QP. The DC matrix pointers stay null for
        // 4:2:0; only the 4:2:2 methods fill them.
        r.pScaleMatrix[0] = Matrix4x4(Qv_4x4_Intra_Cb, qp[0]);
        r.pScaleMatrix[1] = Matrix4x4(Qv_4x4_Intra_Cr, qp[1]);
        construct_scale_t::IntraChroma420(&r);
    }
    void ConstructChroma422Intra(uint32_t mask) const {
        uint32_t qp[2];
        ChromaQps(qp);
        const chroma_record_t r = this->ChromaRecord(mask, qp);
        construct_t::IntraChroma422(&r);
    }
    // The 4:2:2 chroma DC is scaled at QP'C + 3.
    void ConstructChroma422IntraScale(uint32_t mask) const {
        uint32_t qp[2];
        ChromaQps(qp);
        chroma_record_t r = this->ChromaRecord(mask, qp);
        r.pScaleMatrix[0] = Matrix4x4(Qv_4x4_Intra_Cb, qp[0]);
        r.pScaleMatrix[1] = Matrix4x4(Qv_4x4_Intra_Cr, qp[1]);
        // With QP'C 20 for Cb and 22 for Cr, the DC matrices are those of 23 and 25, while the
        // other coefficients keep 20 and 22.
        r.pScaleMatrixDC[0] = Matrix4x4(Qv_4x4_Intra_Cb, qp[0] + 3);
        r.pScaleMatrixDC[1] = Matrix4x4(Qv_4x4_Intra_Cr, qp[1] + 3);
        construct_scale_t::IntraChroma422(&r);
    }
    void ConstructChromaIntra(uint32_t mask) const {
        // Any format other than Chroma422 takes the 4:2:0 branch.
        if constexpr (chroma_format == Chroma422) {
            if constexpr (binary == Yes)
                ConstructChroma422IntraScale(mask);
            else
                ConstructChroma422Intra(mask);
        } else {
            if constexpr (binary == Yes)
                ConstructChroma420IntraScale(mask);
            else
                ConstructChroma420Intra(mask);
        }
    }

    void ConstructIMacroBlock() {
        const uint32_t mask = this->GetAvailableNeighbourMask();
        // The modes are checked before the parse-only return and before any sample is written, so
        // a bad mode throws in both passes and leaves this macroblock's samples untouched.
        this->CheckLumaModes(4, mask);
        this->CheckChromaMode(mask);
        // Intra construction fetches its matrices whatever the coded block patterns say, so the
        // check is unconditional too; luma and chroma both use 4x4 lists here.
        if (this->m_parseOnly)
            return CheckMatrices(true, false);
        if constexpr (binary == Yes)
            ConstructLumaIntra4x4Scale(mask);
        else
            this->ConstructLumaIntra4x4(mask);
        ConstructChromaIntra(mask);
    }
    void ConstructI16x16MacroBlock() {
        const uint32_t mask = this->GetAvailableNeighbourMask();
        // For block size 16 only lumaIntraPredModes[0] is examined.
        this->CheckLumaModes(16, mask);
        this->CheckChromaMode(mask);
        if (this->m_parseOnly)
            return CheckMatrices(true, false);
        if constexpr (binary == Yes)
            ConstructLumaIntra16x16Scale(mask);
        else
            this->ConstructLumaIntra16x16(mask);
        ConstructChromaIntra(mask);
    }
    void ConstructI8x8MacroBlock() {
        const uint32_t mask = this->GetAvailableNeighbourMask();
        // Block size 8 steps by two 4x4 blocks, so the modes are read at indices 0, 2, 8 and 10.
        this->CheckLumaModes(8, mask);
        this->CheckChromaMode(mask);
        // Luma needs an 8x8 matrix, while chroma still uses the 4x4 lists.
        if (this->m_parseOnly)
            return CheckMatrices(true, true);
        if constexpr (binary == Yes)
            ConstructLumaIntra8x8Scale(mask);
        else
            ConstructLumaIntra8x8(mask);
        ConstructChromaIntra(mask);
    }

    // Inter macroblocks: the prediction into the picture, then the residual added in place with
    // the transform the macroblock chose and, in the Yes instances, the inter lists.
    void ConstructPMacroBlock() {
        if (this->m_parseOnly)
            return CheckInterMatrices();
        // The prediction must be in the picture before the residual, which is added onto it.
        this->CompensateMotionLumaPMacroBlock();
        this->CompensateMotionChromaPMacroBlock();
        ConstructInterResidual();
    }
    void ConstructBMacroBlock() {
        if (this->m_parseOnly)
            return CheckInterMatrices();
        this->CompensateMotionLumaBMacroBlock();
        this->CompensateMotionChromaBMacroBlock();
        ConstructInterResidual();
    }
    // A row parsed ahead fails where its construction would: at a matrix the picture lacks.
    void CheckMatrices(bool fourByFour, bool eightByEight) const {
        // Compiles to nothing without matrices. The returned pointers are dropped; the calls are
        // made only for their throw.
        if constexpr (binary == Yes) {
            if (fourByFour)
                Matrix4x4(0, 0);
            if (eightByEight)
                Matrix8x8(0, 0);
        }
    }
    void CheckInterMatrices() const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        const bool luma = mb.lumaCBP != 0;
        // Mirrors the choices of ConstructInterResidual and ConstructLumaInter; change them
        // together. Coded 8x8 luma with no coded chroma asks for the 8x8 tables alone, and coded
        // chroma adds the 4x4 ones. With lumaCBP 0 the transform flag has no effect.
        CheckMatrices((luma && !mb.transform_size_8x8_flag) || (mb.chromaCBP[0] | mb.chromaCBP[1]) != 0,
                      luma && mb.transform_size_8x8_flag);
    }

    void ConstructInterResidual() {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        // Where no coefficients are coded, the motion-compensated prediction is already the final
        // result.
        if (mb.lumaCBP)
            ConstructLumaInter();
        if (mb.chromaCBP[0] | mb.chromaCBP[1])
            ConstructChromaInter();
    }

    void ConstructLumaInter() {
        if (this->m_pMbInfo->transform_size_8x8_flag) {
            if constexpr (binary == Yes)
                ConstructLumaInter8x8Scale();
            else
                ConstructLumaInter8x8();
        } else {
            if constexpr (binary == Yes)
                ConstructLumaInter4x4Scale();
            else
                this->ConstructLumaInter4x4();
        }
    }
    void ConstructLumaInter4x4Scale() {
        // The neighbour mask is 0 because inter blocks take their prediction from the picture, not
        // from intra neighbours.
        luma_record_t r = this->LumaRecord(0);
        r.pScaleMatrix = Matrix4x4(Qv_4x4_Inter_Y, r.Qp);
        construct_scale_t::InterLuma4x4(&r);
    }
    void ConstructLumaInter8x8() {
        const luma_record_t r = this->LumaRecord(0);
        construct_t::InterLuma8x8(&r);
    }
    void ConstructLumaInter8x8Scale() {
        luma_record_t r = this->LumaRecord(0);
        // List 1 of the 8x8 tables, not of the 4x4 ones.
        r.pScaleMatrix = Matrix8x8(Qv_8x8_Inter_Y, r.Qp);
        construct_scale_t::InterLuma8x8(&r);
    }

    // Hides the base method, which handles 4:2:0 only.
    void ConstructChromaInter() {
        if constexpr (chroma_format == Chroma422) {
            if constexpr (binary == Yes)
                ConstructChroma422InterScale();
            else
                ConstructChroma422Inter();
        } else {
            if constexpr (binary == Yes)
                ConstructChroma420InterScale();
            else
                ConstructChroma420Inter();
        }
    }
    void ConstructChroma420Inter() {
        uint32_t qp[2];
        ChromaQps(qp);
        const chroma_record_t r = this->ChromaRecord(0, qp);
        construct_t::InterChroma420(&r);
    }
    void ConstructChroma420InterScale() {
        uint32_t qp[2];
        ChromaQps(qp);
        chroma_record_t r = this->ChromaRecord(0, qp);
        // Inter chroma has its own lists, 4 for Cb and 5 for Cr, where intra chroma uses 1 and 2.
        r.pScaleMatrix[0] = Matrix4x4(Qv_4x4_Inter_Cb, qp[0]);
        r.pScaleMatrix[1] = Matrix4x4(Qv_4x4_Inter_Cr, qp[1]);
        construct_scale_t::InterChroma420(&r);
    }
    void ConstructChroma422Inter() {
        uint32_t qp[2];
        ChromaQps(qp);
        const chroma_record_t r = this->ChromaRecord(0, qp);
        construct_t::InterChroma422(&r);
    }
    // As in intra macroblocks, the 4:2:2 chroma DC is scaled at QP'C + 3.
    void ConstructChroma422InterScale() {
        uint32_t qp[2];
        ChromaQps(qp);
        chroma_record_t r = this->ChromaRecord(0, qp);
        r.pScaleMatrix[0] = Matrix4x4(Qv_4x4_Inter_Cb, qp[0]);
        r.pScaleMatrix[1] = Matrix4x4(Qv_4x4_Inter_Cr, qp[1]);
        // Both DC pointers are needed in addition to the two above, since ChromaRecord sets all
        // four to null.
        r.pScaleMatrixDC[0] = Matrix4x4(Qv_4x4_Inter_Cb, qp[0] + 3);
        r.pScaleMatrixDC[1] = Matrix4x4(Qv_4x4_Inter_Cr, qp[1] + 3);
        construct_scale_t::InterChroma422(&r);
    }
};

}  // namespace QuovantSoftware

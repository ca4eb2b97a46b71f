// The row processor of MBAFF frames: one row of macroblock pairs a call, each pair two frame
// macroblocks or a top- and a bottom-field macroblock, bound in turn to the frame or to the field
// they belong to. I, P and B rows under both coders.
#pragma once

#include <algorithm>

#include "qv_h264_decoder/macroblock/TH264ProcessorBase.h"

namespace QuovantSoftware {

template <eProfile profile, class datatypes_t, class baseclass_t>
class TH264ProcessorMBAFF final : public TH264ProcessorBase<profile, baseclass_t> {
public:
    ~TH264ProcessorMBAFF() override = default;

    void DecompressIMacroBlocksRow() override { DecodeIPairsRow(); }
    void DecompressPMacroBlocksRow() override { DecodeInterPairsRow<false>(); }
    void DecompressBMacroBlocksRow() override { DecodeInterPairsRow<true>(); }
    // A CAVLC instance reads CAVLC syntax whichever row is called, and a CABAC one CABAC syntax.
    void DecompressIMacroBlocksRowCABAC() override { DecodeIPairsRow(); }
    void DecompressPMacroBlocksRowCABAC() override { DecodeInterPairsRow<false>(); }
    void DecompressBMacroBlocksRowCABAC() override { DecodeInterPairsRow<true>(); }

    size_t RowStoreBytes(uint32_t mbWidth) const override {
        return 2 * size_t(mbWidth) * H264_ROW_STORE_COEFFS * sizeof(residual_t);
    }
    void ParseInterMacroBlocksRow(bool bSlice, void* store) override {
        this->m_parseOnly = true;
        this->m_pRowCoeffs = static_cast<residual_t*>(store);
        // Cleared again whichever way the row ends: the processor serves one-pass rows too.
        struct Restore {
            TH264ProcessorMBAFF& p;
            ~Restore() {
                p.m_parseOnly = false;
                p.m_pRowCoeffs = nullptr;
            }
        } restore{*this};
        if (bSlice)
            DecodeInterPairsRow<true>();
        else
            DecodeInterPairsRow<false>();
    }
    void ConstructInterMacroBlocksRow(bool bSlice, const void* store) override {
        if (bSlice)
            ConstructParsedPairs<true>(static_cast<const residual_t*>(store));
        else
            ConstructParsedPairs<false>(static_cast<const residual_t*>(store));
    }

private:
    using data_t = typename datatypes_t::data_t;
    using residual_t = typename datatypes_t::residual_t;
    static constexpr bool cabac = baseclass_t::entropy_coding == CABAC;

    // The pair walk of a parsed row again, on the reconstructing context: each macroblock bound
    // to the frame or to its field by its pair's kind, as its parse bound it, and constructed.
    template <bool bSlice>
    void ConstructParsedPairs(const residual_t* store) {
        this->PrepareMacroBlock(this->m_recCtx);
        this->PrepareNeighbours(this->m_recCtx);
        PrepareReconstruction();
        do {
            const bool field = this->m_pMbInfo->isField != 0;
            const residual_t* const pair = store + 2 * size_t(this->m_mbX) * H264_ROW_STORE_COEFFS;
            this->m_pSlcHeader = field ? this->m_pFieldSlcHeader[0] : this->m_pFrameSlcHeader;
            this->SetNeighbouringMbTop();
            SetFrameFieldMacroBlockParametersTop();
            this->template ConstructParsedMacroBlock<bSlice>(pair);
            this->AdvanceMacroBlockTop();

            this->m_pSlcHeader = field ? this->m_pFieldSlcHeader[1] : this->m_pFrameSlcHeader;
            this->SetNeighbouringMbBottom();
            SetFrameFieldMacroBlockParametersBottom();
            this->template ConstructParsedMacroBlock<bSlice>(pair + H264_ROW_STORE_COEFFS);
            this->AdvanceMacroBlockBottom();
            this->AdvanceNeighbours(this->m_recCtx);
            AdvanceReconstruction();
        } while (this->mbNum < this->mbToProcess);
        FinalizeReconstruction();
    }

    // One pair row of an I slice. Once the data has ended (under CABAC also at end_of_slice_flag
    // 1 after a pair), or the slice was marked after a failed row, every later pair of the slice
    // is a frame pair of placeholder records. A syntax error throws int 0 and leaves both
    // contexts at the row's start.
    void DecodeIPairsRow() {
        this->PrepareDecoding();
        PrepareReconstruction();
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        do {
            this->ResetMacroBlock();
            uint8_t field = 0;
            if (dec.error == H264_NO_ERROR)
                field = uint8_t(this->DecodeMbPairStructure());
            this->m_pMbInfo->isField = field;
            this->SetNeighbouringMbTop();
            SetFrameFieldMacroBlockParametersTop();
            DecodePairIMacroBlock();
            this->AdvanceMacroBlockTop();
            this->AdvanceDecoding();
            if (dec.error == H264_NO_ERROR && !this->IsThereMoreData())
                dec.error = H264_ERROR_END_OF_SLICE;

            this->ResetMacroBlock();
            this->m_pMbInfo->isField = field;
            this->SetNeighbouringMbBottom();
            SetFrameFieldMacroBlockParametersBottom();
            DecodePairIMacroBlock();
            this->AdvanceMacroBlockBottom();
            this->AdvanceNeighbours(dec);
            this->AdvanceDecoding();
            AdvanceReconstruction();
            if (dec.error == H264_NO_ERROR) {
                const bool ended = cabac ? this->DecodeEndOfSlice() : !this->IsThereMoreData();
                if (ended)
                    dec.error = H264_ERROR_END_OF_SLICE;
            }
        } while (this->mbNum < this->mbToProcess);
        this->FinalizeDecoding();
        FinalizeReconstruction();
    }

    void DecodePairIMacroBlock() {
        if (this->m_decCtx.error != H264_NO_ERROR) {
            this->DecodeSkipIMacroBlock();
            return;
        }
        if constexpr (cabac)
            this->DecodeIMacroBlockType();
        else
            this->DecodeIntraMacroBlockType(GetUExpGolombCode(this->bitStream));
        this->ProcessIntraMacroBlock();
    }

    // One pair row of a P or B slice. The pair's field flag is read with its first coded
    // macroblock (under CAVLC at the top, once the skip run is known to end there or before)
    // and inferred when both are skipped. Under CABAC a skipped top has the bottom's skip flag
    // read ahead, before the flag, which the skipped top's prediction needs. Skipped
    // macroblocks are P_Skip, or B_Skip by direct prediction over the colocated pair. Once the
    // data has ended or the slice was marked after a failed row, the rest of the slice is
    // skipped: the skip state of the engine under CABAC (set between the macroblocks of a pair,
    // or after it), the count of the slice's macroblocks under CAVLC. A syntax error throws int
    // 0 and leaves both contexts at the row's start.
    template <bool bSlice>
    void DecodeInterPairsRow() {
        constexpr uint32_t skipContext = bSlice ? B_MB_SKIP_FLAG_CTX : P_MB_SKIP_FLAG_CTX;
        this->PrepareDecoding();
        PrepareReconstruction();
        if constexpr (bSlice)
            this->PrepareColocated();
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        do {
            this->ResetMacroBlock();
            H264_MB_INFO& top = *this->m_pMbInfo;
            uint8_t field = uint8_t(this->InheritMbPairStructure());
            top.isField = field;
            bool topSkipped;
            bool bottomKnown = false;
            bool bottomSkipped = false;
            if constexpr (cabac) {
                this->SetNeighbouringMbTop();
                topSkipped = this->DecodeTopMBSkipFlag(skipContext);
                if (topSkipped) {
                    bottomKnown = true;
                    bottomSkipped = this->DecodeBottomMBSkipFlag(skipContext, true);
                }
                if (!topSkipped || !bottomSkipped)
                    field = uint8_t(this->DecodeMbPairStructure());
            } else {
                topSkipped = this->DecodeSkipping();
                // A run that goes on past the bottom leaves the flag out of the stream.
                if (dec.mb_skip_run <= 1)
                    field = uint8_t(this->DecodeMbPairStructure());
            }
            top.isField = field;
            this->m_pSlcHeader = field ? this->m_pFieldSlcHeader[0] : this->m_pFrameSlcHeader;
            this->SetNeighbouringMbTop();
            SetFrameFieldMacroBlockParametersTop();
            if constexpr (bSlice)
                this->SetColocatedMbTop();
            DecodePairInterMacroBlock<bSlice>(topSkipped);
            this->AdvanceMacroBlockTop();
            this->AdvanceDecoding();
            if (cabac ? !this->IsThereMoreData() : dec.mb_skip_run == 0 && !this->IsThereMoreData()) {
                this->SkipRestOfSlice(skipContext, true);
                bottomKnown = false;
            }

            this->ResetMacroBlock();
            this->m_pMbInfo->isField = field;
            this->m_pSlcHeader = field ? this->m_pFieldSlcHeader[1] : this->m_pFrameSlcHeader;
            this->SetNeighbouringMbBottom();
            SetFrameFieldMacroBlockParametersBottom();
            if constexpr (bSlice)
                this->SetColocatedMbBottom();
            bool skipped;
            if constexpr (cabac) {
                if (bottomKnown) {
                    skipped = bottomSkipped;
                    if (skipped)
                        this->m_pMbInfo->mb_skip_type = Mb_Skip;
                } else {
                    skipped = this->DecodeBottomMBSkipFlag(skipContext, false);
                }
            } else {
                skipped = this->DecodeSkipping();
            }
            DecodePairInterMacroBlock<bSlice>(skipped);
            this->AdvanceMacroBlockBottom();
            this->AdvanceNeighbours(dec);
            this->AdvanceDecoding();
            AdvanceReconstruction();
            if constexpr (bSlice)
                this->AdvanceColocated();
            const bool ended = cabac ? this->DecodeEndOfSlice() : dec.mb_skip_run == 0 && !this->IsThereMoreData();
            if (ended)
                this->SkipRestOfSlice(skipContext, false);
        } while (this->mbNum < this->mbToProcess);
        this->FinalizeDecoding();
        FinalizeReconstruction();
    }

    template <bool bSlice>
    void DecodePairInterMacroBlock(bool skipped) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (skipped) {
            this->template DecodeSkippedMacroBlock<bSlice>();
            return;
        }
        if constexpr (bSlice) {
            if constexpr (cabac)
                this->DecodeBMacroBlockType();
            else
                this->DecodeBMacroBlockType(GetUExpGolombCode(this->bitStream));
            if ((mb.mb_type & INTER_MB_BWD) == 0) {
                this->ProcessIntraMacroBlock();
                return;
            }
            if (mb.mb_type == B_Direct)
                this->DecodeDirectBMacroBlock();
            else
                this->DecodeBMacroBlock();
            this->ConstructBMacroBlock();
        } else {
            if constexpr (cabac)
                this->DecodePMacroBlockType();
            else
                this->DecodePMacroBlockType(GetUExpGolombCode(this->bitStream));
            if (mb.mb_type & INTER_MB) {
                this->DecodePMacroBlock();
                this->ConstructPMacroBlock();
            } else {
                this->ProcessIntraMacroBlock();
            }
        }
    }

    // Row set-up: the pair origin and the frame's stride, and for P and B slices the frame and
    // field forms of the prediction records and plane origins.
    void PrepareReconstruction() {
        for (int i = 0; i < 3; ++i)
            this->m_pPairPlanes[i] = this->m_recCtx.pPlanes[i];
        this->m_pairStride = this->m_recCtx.planeStride;
        if (this->m_pSlcHeader->slice_type != I_SLICE) {
            const CH264Picture& frame = *this->m_pPic;
            const qvSize luma = frame.m_lumaDim;
            const qvSize chroma = frame.m_chromaDim;
            this->m_frameLumaMCParams = {};
            this->m_fieldLumaMCParams = {};
            this->m_frameChromaMCParams = {};
            this->m_fieldChromaMCParams = {};
            this->m_frameLumaMCParams.sizeFrame = luma;
            this->m_fieldLumaMCParams.sizeFrame = {luma.width, luma.height >> 1};
            this->m_frameChromaMCParams.sizeFrame = chroma;
            this->m_fieldChromaMCParams.sizeFrame = {chroma.width, chroma.height >> 1};
            this->m_frameStride = frame.GetPlaneStride();
            for (int i = 0; i < 3; ++i) {
                this->m_pFramePlanes[i] = static_cast<data_t*>(frame.GetPlane(size_t(i)));
                this->m_pFieldPlanes[0][i] = this->m_pFramePlanes[i];
                // Formed only for planes there are: a 4:0:0 picture has no chroma.
                this->m_pFieldPlanes[1][i] = this->m_pFramePlanes[i] ? this->m_pFramePlanes[i] + this->m_frameStride : nullptr;
            }
            this->m_fieldStride = 2 * this->m_frameStride;
        }
        this->m_pReadCoeffsLuma = this->m_pCoeffsBuffer.get();
        this->m_pReadCoeffsChroma = this->m_pCoeffsBuffer.get() + H264_CHROMA_COEFFS_OFFSET;
    }

    // The top macroblock in the frame (upper 16 lines of the pair, the frame's stride) or in the
    // top field (the pair's even lines): its row, picture, planes and, for P and B slices, its
    // reference set, prediction records and picture origin.
    void SetFrameFieldMacroBlockParametersTop() {
        const bool field = this->m_pMbInfo->isField != 0;
        this->m_mbY = field ? this->pairMbY / 2 : this->pairMbY;
        this->m_pPic = field ? this->m_pPicFields[0] : this->m_pPicFrame;
        for (int i = 0; i < 3; ++i)
            this->m_recCtx.pPlanes[i] = this->m_pPairPlanes[i];
        this->m_recCtx.planeStride = field ? 2 * this->m_pairStride : this->m_pairStride;
        if (this->m_pSlcHeader->slice_type == I_SLICE)
            return;
        BindReferenceSet(field ? *this->m_pFieldRefSet[0] : *this->m_pFrameRefSet);
        this->m_lumaMCParams = field ? this->m_fieldLumaMCParams : this->m_frameLumaMCParams;
        this->m_chromaMCParams = field ? this->m_fieldChromaMCParams : this->m_frameChromaMCParams;
        this->m_lumaFrameSize = this->m_lumaMCParams.sizeFrame;
        this->m_chromaFrameSize = this->m_chromaMCParams.sizeFrame;
        for (int i = 0; i < 3; ++i)
            this->m_pImagePlanes[i] = field ? this->m_pFieldPlanes[0][i] : this->m_pFramePlanes[i];
        this->m_imageStride = field ? this->m_fieldStride : this->m_frameStride;
    }

    // The bottom macroblock from the top's binding: 16 lines (a chroma block) lower in the
    // frame, or one line lower in the bottom field.
    void SetFrameFieldMacroBlockParametersBottom() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& rec = this->m_recCtx;
        const bool field = this->m_pMbInfo->isField != 0;
        const ptrdiff_t stride = this->m_pairStride;
        if (!field) {
            this->m_mbY += 1;
            rec.pPlanes[0] += 16 * stride;
            for (int i = 1; i < 3; ++i)
                if (rec.pPlanes[i] != nullptr)
                    rec.pPlanes[i] += ptrdiff_t(this->m_chromaBlockSize.height) * stride;
            return;
        }
        this->m_pPic = this->m_pPicFields[1];
        for (data_t*& p : rec.pPlanes)
            if (p != nullptr)
                p += stride;
        if (this->m_pSlcHeader->slice_type == I_SLICE)
            return;
        BindReferenceSet(*this->m_pFieldRefSet[1]);
        for (int i = 0; i < 3; ++i)
            this->m_pImagePlanes[i] = this->m_pFieldPlanes[1][i];
    }

    void BindReferenceSet(const H264_REFERENCE_SET& refs) {
        this->m_pRefs = refs.pRefs;
        this->m_pRefTypes = refs.refTypes;
        this->m_pDistScaleFactorsMV = refs.distScaleFactorsMV;
        this->m_pDistScaleFactorsIW = refs.distScaleFactorsIW;
    }

    void AdvanceReconstruction() {
        this->m_pPairPlanes[0] += 16;
        for (int i = 1; i < 3; ++i)
            if (this->m_pPairPlanes[i] != nullptr)
                this->m_pPairPlanes[i] += this->m_chromaBlockSize.width;
    }

    // From the pair row to the next: the frame's stride again, the planes at the next pair
    // row's first pair (stepped from the row's start as integer offsets, so that no pointer is
    // formed past a plane at the picture's last pair row), the position two macroblock rows on
    // or at the slice's end.
    void FinalizeReconstruction() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& rec = this->m_recCtx;
        const ptrdiff_t stride = this->m_pairStride;
        rec.planeStride = stride;
        const uint32_t mbX = rec.mbX;
        const uint32_t next = rec.mbAddr + 2 * this->m_mbWidth - mbX;
        if (next < rec.mbLast) {
            const ptrdiff_t width = rec.mbWidth;
            const ptrdiff_t cw = this->m_chromaBlockSize.width;
            const ptrdiff_t ch = this->m_chromaBlockSize.height;
            rec.pPlanes[0] = this->m_pPairPlanes[0] + 32 * stride - 16 * width;
            for (int i = 1; i < 3; ++i)
                if (this->m_pPairPlanes[i] != nullptr)
                    rec.pPlanes[i] = this->m_pPairPlanes[i] + 2 * ch * stride - cw * width;
            rec.pMBInfo += 2 * rec.mbInfoStride - ptrdiff_t(mbX);
        }
        rec.mbAddr = std::min(next, rec.mbLast);
        rec.mbX = 0;
        rec.mbY += 2;
    }
};

}  // namespace QuovantSoftware

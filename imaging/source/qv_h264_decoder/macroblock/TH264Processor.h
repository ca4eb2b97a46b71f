// The row processor of frame and field pictures: the row frame shared by every row kind and the
// I, P and B rows under CAVLC and CABAC.
#pragma once

#include <algorithm>

#include "qv_h264_decoder/macroblock/TH264ProcessorBase.h"

namespace QuovantSoftware {

template <eProfile profile, class datatypes_t, class baseclass_t>
class TH264Processor final : public TH264ProcessorBase<profile, baseclass_t> {
public:
    ~TH264Processor() override = default;

    void DecompressIMacroBlocksRow() override {
        if constexpr (baseclass_t::entropy_coding == CAVLC)
            DecompressIMacroBlocksRowCAVLC();
        else
            DecodeIMacroBlocksRowCABAC();
    }
    void DecompressPMacroBlocksRow() override { DecodeInterMacroBlocksRow<false>(); }
    void DecompressBMacroBlocksRow() override { DecodeInterMacroBlocksRow<true>(); }
    // A CAVLC instance reads CAVLC syntax whichever I row is called.
    void DecompressIMacroBlocksRowCABAC() override { DecompressIMacroBlocksRow(); }
    // A CAVLC instance reads CAVLC syntax whichever P row is called.
    void DecompressPMacroBlocksRowCABAC() override { DecompressPMacroBlocksRow(); }
    // A CAVLC instance reads CAVLC syntax whichever B row is called.
    void DecompressBMacroBlocksRowCABAC() override { DecompressBMacroBlocksRow(); }

    size_t RowStoreBytes(uint32_t mbWidth) const override {
        return size_t(mbWidth) * H264_ROW_STORE_COEFFS * sizeof(residual_t);
    }
    void ParseInterMacroBlocksRow(bool bSlice, void* store) override {
        this->m_parseOnly = true;
        this->m_pRowCoeffs = static_cast<residual_t*>(store);
        // Cleared again whichever way the row ends: the processor serves one-pass rows too.
        struct Restore {
            TH264Processor& p;
            ~Restore() {
                p.m_parseOnly = false;
                p.m_pRowCoeffs = nullptr;
            }
        } restore{*this};
        if (bSlice)
            DecodeInterMacroBlocksRow<true>();
        else
            DecodeInterMacroBlocksRow<false>();
    }
    void ConstructInterMacroBlocksRow(bool bSlice, const void* store) override {
        if (bSlice)
            ConstructParsedRow<true>(static_cast<const residual_t*>(store));
        else
            ConstructParsedRow<false>(static_cast<const residual_t*>(store));
    }

private:
    using data_t = typename datatypes_t::data_t;
    using residual_t = typename datatypes_t::residual_t;

    // The walk of a parsed row again, on the reconstructing context: the neighbours that intra
    // prediction may read, the coefficients of each column, the construction the records name.
    template <bool bSlice>
    void ConstructParsedRow(const residual_t* store) {
        this->PrepareMacroBlock(this->m_recCtx);
        this->PrepareNeighbours(this->m_recCtx);
        PrepareReconstruction();
        while (this->mbNum < this->mbToProcess) {
            this->SetNeighbouringMb();
            this->template ConstructParsedMacroBlock<bSlice>(store + size_t(this->m_mbX) * H264_ROW_STORE_COEFFS);
            this->AdvanceMacroBlock();
            AdvanceReconstruction();
        }
        FinalizeReconstruction();
    }

    // One row of an I slice from the contexts' position, or to the slice's end. Once the data
    // has ended, or the slice was marked after a failed row, the rest of the slice gets
    // placeholder records. A syntax error throws int 0 and leaves both contexts at the row's
    // start.
    void DecompressIMacroBlocksRowCAVLC() {
        this->PrepareDecoding();
        PrepareReconstruction();
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        const uint8_t isField = this->m_pSlcHeader->field_pic_flag;
        while (this->mbNum < this->mbToProcess) {
            this->ResetMacroBlock();
            this->m_pMbInfo->isField = isField;
            this->SetNeighbouringMb();
            if (dec.error != H264_NO_ERROR) {
                this->DecodeSkipIMacroBlock();
            } else {
                this->DecodeIntraMacroBlockType(GetUExpGolombCode(this->bitStream));
                this->ProcessIntraMacroBlock();
            }
            this->AdvanceMacroBlock();
            this->AdvanceNeighbours(dec);
            this->AdvanceDecoding();
            AdvanceReconstruction();
            if (dec.error == H264_NO_ERROR && !this->IsThereMoreData())
                dec.error = H264_ERROR_END_OF_SLICE;
        }
        this->FinalizeDecoding();
        FinalizeReconstruction();
    }

    // One row of an I slice under CABAC; end_of_slice_flag follows every macroblock. Once the
    // slice has ended, run out of data or been marked after a failed row, the rest of the slice
    // gets placeholder records. A syntax error throws int 0 and leaves both contexts at the
    // row's start.
    void DecodeIMacroBlocksRowCABAC() {
        this->PrepareDecoding();
        PrepareReconstruction();
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        const uint8_t isField = this->m_pSlcHeader->field_pic_flag;
        while (this->mbNum < this->mbToProcess) {
            this->ResetMacroBlock();
            this->m_pMbInfo->isField = isField;
            this->SetNeighbouringMb();
            if (dec.error != H264_NO_ERROR) {
                this->DecodeSkipIMacroBlock();
            } else {
                this->DecodeIMacroBlockType();
                this->ProcessIntraMacroBlock();
            }
            this->AdvanceMacroBlock();
            this->AdvanceNeighbours(dec);
            this->AdvanceDecoding();
            AdvanceReconstruction();
            if (dec.error == H264_NO_ERROR && this->DecodeEndOfSlice())
                dec.error = H264_ERROR_END_OF_SLICE;
        }
        this->FinalizeDecoding();
        FinalizeReconstruction();
    }

    // One row of a P or B slice. Under CAVLC a skip run goes before the coded macroblocks; after
    // a coded macroblock that ends the data, or once the slice was marked after a failed row,
    // every later macroblock of the slice is skipped. Under CABAC mb_skip_flag goes before every
    // macroblock and end_of_slice_flag after it; once the slice has ended or its data has run
    // out, the engine is put in the skip state, in which every later mb_skip_flag of the slice
    // decodes as 1 without reading a bit. Skipped macroblocks are P_Skip, or B_Skip by direct
    // prediction. A syntax error throws int 0 and leaves both contexts at the row's start.
    template <bool bSlice>
    void DecodeInterMacroBlocksRow() {
        this->PrepareDecoding();
        if (!this->m_parseOnly)
            PrepareReconstruction();
        if constexpr (bSlice)
            this->PrepareColocated();
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        const uint8_t isField = this->m_pSlcHeader->field_pic_flag;
        while (this->mbNum < this->mbToProcess) {
            this->ResetMacroBlock();
            H264_MB_INFO& mb = *this->m_pMbInfo;
            mb.isField = isField;
            this->SetNeighbouringMb();
            if constexpr (bSlice)
                this->SetColocatedMb();
            if (DecodeSkipped<bSlice>()) {
                this->template DecodeSkippedMacroBlock<bSlice>();
            } else if constexpr (bSlice) {
                DecodeMacroBlockType<true>();
                if ((mb.mb_type & INTER_MB_BWD) == 0) {
                    this->ProcessIntraMacroBlock();
                } else {
                    if (mb.mb_type == B_Direct)
                        this->DecodeDirectBMacroBlock();
                    else
                        this->DecodeBMacroBlock();
                    this->ConstructBMacroBlock();
                }
            } else {
                DecodeMacroBlockType<false>();
                if (mb.mb_type & INTER_MB) {
                    this->DecodePMacroBlock();
                    this->ConstructPMacroBlock();
                } else {
                    this->ProcessIntraMacroBlock();
                }
            }
            this->AdvanceMacroBlock();
            this->AdvanceNeighbours(dec);
            this->AdvanceDecoding();
            if (!this->m_parseOnly)
                AdvanceReconstruction();
            if constexpr (bSlice)
                this->AdvanceColocated();
            const bool ended = baseclass_t::entropy_coding == CAVLC
                                   ? dec.mb_skip_run == 0 && !this->IsThereMoreData()
                                   : this->DecodeEndOfSlice();
            if (ended) {
                if constexpr (bSlice)
                    this->SkipRestOfSliceBSlice();
                else
                    this->SkipRestOfSlicePSlice();
            }
        }
        this->FinalizeDecoding();
        if (!this->m_parseOnly)
            FinalizeReconstruction();
    }

    // Whether the current macroblock is skipped: the skip run under CAVLC, mb_skip_flag with
    // its neighbours' context under CABAC.
    template <bool bSlice>
    bool DecodeSkipped() {
        if constexpr (bSlice) {
            return this->DecodeSkippingBSlice();
        } else if constexpr (baseclass_t::entropy_coding == CAVLC) {
            return this->DecodeSkippingPSlice();
        } else {
            auto coded = [](const H264_MB_INFO* p) { return uint32_t(p != nullptr && p->mb_skip_type != Mb_Skip); };
            if (DecodeCABACBin(this->bitStream, P_MB_SKIP_FLAG_CTX + coded(this->m_pLeftMb[0]) +
                                                    coded(this->m_pAboveMb)) == 0)
                return false;
            this->m_pMbInfo->mb_skip_type = Mb_Skip;
            return true;
        }
    }

    // mb_type of a coded macroblock of a P or B slice.
    template <bool bSlice>
    void DecodeMacroBlockType() {
        if constexpr (baseclass_t::entropy_coding == CAVLC) {
            if constexpr (bSlice)
                this->DecodeBMacroBlockType(GetUExpGolombCode(this->bitStream));
            else
                this->DecodePMacroBlockType(GetUExpGolombCode(this->bitStream));
        } else {
            if constexpr (bSlice)
                this->DecodeBMacroBlockType();
            else
                this->DecodePMacroBlockType();
        }
    }

    void PrepareReconstruction() {
        if (this->m_pSlcHeader->slice_type != I_SLICE) {
            this->BindReferences();
            for (int i = 0; i < 3; ++i)
                this->m_pImagePlanes[i] = static_cast<data_t*>(this->m_pPic->GetPlane(size_t(i)));
            this->m_imageStride = this->m_pPic->GetPlaneStride();
            this->m_lumaFrameSize = this->m_pPic->m_lumaDim;
            this->m_chromaFrameSize = this->m_pPic->m_chromaDim;
            this->m_lumaMCParams.sizeFrame = this->m_lumaFrameSize;
            this->m_chromaMCParams.sizeFrame = this->m_chromaFrameSize;
        }
        this->m_pReadCoeffsLuma = this->m_pCoeffsBuffer.get();
        this->m_pReadCoeffsChroma = this->m_pCoeffsBuffer.get() + H264_CHROMA_COEFFS_OFFSET;
    }

    void AdvanceReconstruction() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& rec = this->m_recCtx;
        rec.pPlanes[0] += 16;
        rec.pPlanes[1] += this->m_chromaBlockSize.width;
        rec.pPlanes[2] += this->m_chromaBlockSize.width;
    }

    // From the end of a row to the first macroblock of the next one.
    void FinalizeReconstruction() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& rec = this->m_recCtx;
        const ptrdiff_t stride = rec.planeStride;
        const ptrdiff_t width = rec.mbWidth;
        const ptrdiff_t cw = this->m_chromaBlockSize.width;
        const ptrdiff_t ch = this->m_chromaBlockSize.height;
        rec.pPlanes[0] += 16 * stride - 16 * width;
        rec.pPlanes[1] += ch * stride - cw * width;
        rec.pPlanes[2] += ch * stride - cw * width;
        const uint32_t mbX = rec.mbX;
        rec.mbAddr = std::min(rec.mbAddr + this->m_mbWidth - mbX, rec.mbLast);
        rec.pMBInfo += rec.mbInfoStride - ptrdiff_t(mbX);
        rec.mbX = 0;
        rec.mbY += 1;
    }
};

}  // namespace QuovantSoftware

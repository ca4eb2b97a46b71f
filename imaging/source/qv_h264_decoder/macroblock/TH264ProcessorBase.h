// The processor interface's context exchange, initialisation and forced skip, written once over
// either parser; and the row set-up and end that every row operation shares.
#pragma once

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

namespace QuovantSoftware {

template <eProfile profile, class parser_t>
class TH264ProcessorBase : public parser_t, public IH264Processor {
public:
    ~TH264ProcessorBase() override = default;

    eQvStatus Initialize() override { return parser_t::Initialize(); }

    void SetDecodingContext(const H264_DECODING_CONTEXT& ctx) override { this->m_decCtx = ctx; }
    const H264_DECODING_CONTEXT& GetDecodingContext() const override { return this->m_decCtx; }
    // The processor holds the same record over its sample type; the untyped view is a copy.
    void SetReconstructingContext(const H264_RECONSTRUCTING_CONTEXT& ctx) override {
        static_assert(sizeof(this->m_recCtx) == sizeof(ctx));
        std::memcpy(static_cast<void*>(&this->m_recCtx), &ctx, sizeof(ctx));
    }
    const H264_RECONSTRUCTING_CONTEXT& GetReconstructingContext() const override {
        std::memcpy(static_cast<void*>(&m_recCtxView), &this->m_recCtx, sizeof(m_recCtxView));
        return m_recCtxView;
    }

    // Every later macroblock of the slice decodes as skipped without reading the stream.
    void SkipRestOfSlicePSlice() override { ForceSkip(P_MB_SKIP_FLAG_CTX); }
    void SkipRestOfSliceBSlice() override { ForceSkip(B_MB_SKIP_FLAG_CTX); }

protected:
    // The same, set between the two macroblocks of an MBAFF pair (topMb) or after a pair: under
    // CABAC the range is then 508, where a reset at the pair's start would stand after the top's
    // skip flag, so that every later end bin fires at the same pair.
    void SkipRestOfSlice(uint32_t firstSkipContext, bool topMb) { ForceSkip(firstSkipContext, topMb ? 508 : 510); }

    // A skipped macroblock of a P or B slice: its inferred prediction, then its samples.
    template <bool bSlice>
    void DecodeSkippedMacroBlock() {
        if constexpr (bSlice) {
            this->DecodeSkipBMacroBlock();
            this->ConstructBMacroBlock();
        } else {
            this->DecodeSkipPMacroBlock();
            this->ConstructPMacroBlock();
        }
    }

protected:
    // One macroblock of a row parsed before: the construction its record names, from its
    // coefficients c. The constructors read through the const pointers, I_PCM samples through
    // the others.
    template <bool bSlice>
    void ConstructParsedMacroBlock(const typename parser_t::residual_t* c) {
        auto* const w = const_cast<typename parser_t::residual_t*>(c);
        this->m_pWriteCoeffsLuma = w;
        this->m_pWriteCoeffsChroma = w + H264_CHROMA_COEFFS_OFFSET;
        this->m_pReadCoeffsLuma = c;
        this->m_pReadCoeffsChroma = c + H264_CHROMA_COEFFS_OFFSET;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        if ((mb.mb_type & INTRA_MB) == 0) {
            if constexpr (bSlice)
                this->ConstructBMacroBlock();
            else
                this->ConstructPMacroBlock();
        } else if (mb.mb_type == I_PCM) {
            this->ConstructPCMMacroBlock();
        } else if (mb.mb_type == I_16x16) {
            this->ConstructI16x16MacroBlock();
        } else if (mb.mb_type == I_8x8) {
            this->ConstructI8x8MacroBlock();
        } else {
            this->ConstructIMacroBlock();
        }
    }

    // Row set-up: the walk on the context's row, the reference set, the working reader, QP and
    // the coefficient write pointers.
    void PrepareDecoding() {
        H264_DECODING_CONTEXT& ctx = this->m_decCtx;
        this->PrepareMacroBlock(ctx);
        this->PrepareNeighbours(ctx);
        if (this->m_pSlcHeader->slice_type != I_SLICE)
            BindReferences();
        static_cast<typename parser_t::bit_stream_t&>(this->bitStream) =
            static_cast<const typename parser_t::bit_stream_t&>(ctx.bitStream);
        this->QPyPrev = ctx.QPyPrev;
        this->m_pWriteCoeffsLuma = this->m_pCoeffsBuffer.get();
        this->m_pWriteCoeffsChroma = this->m_pCoeffsBuffer.get() + H264_CHROMA_COEFFS_OFFSET;
    }

    // Row end: the context stands at the start of the next row (or at the slice's end).
    void FinalizeDecoding() {
        H264_DECODING_CONTEXT& ctx = this->m_decCtx;
        const uint32_t mbX = ctx.mbX;
        ctx.mbAddr = std::min(ctx.mbAddr + this->m_mbWidth * this->m_mbUnit - mbX, ctx.mbLast);
        ctx.pMBInfo += ptrdiff_t(this->m_mbUnit) * ctx.mbInfoStride - ptrdiff_t(mbX);
        ctx.mbX = 0;
        ctx.mbY += this->m_mbUnit;
        static_cast<typename parser_t::bit_stream_t&>(ctx.bitStream) =
            static_cast<const typename parser_t::bit_stream_t&>(this->bitStream);
        ctx.QPyPrev = this->QPyPrev;
    }

    void BindReferences() {
        H264_REFERENCE_SET& refs = this->m_pSlice->m_refs;
        this->m_pRefs = refs.pRefs;
        this->m_pRefTypes = refs.refTypes;
        this->m_pDistScaleFactorsMV = refs.distScaleFactorsMV;
        this->m_pDistScaleFactorsIW = refs.distScaleFactorsIW;
    }

private:
    mutable H264_RECONSTRUCTING_CONTEXT m_recCtxView{};

    void ForceSkip(uint32_t firstSkipContext, uint32_t range = 510) {
        H264_DECODING_CONTEXT& ctx = this->m_decCtx;
        if constexpr (parser_t::entropy_coding == CABAC) {
            // State 63 with MPS 1 has an LPS range of 2 at any range: every mb_skip_flag is 1.
            // Both engines: the context's, which a failed row starts again from, and the
            // working one, which a row ending its slice goes on with.
            for (H264_BIT_STREAM_CABAC* bs : {&ctx.bitStream, &this->bitStream}) {
                bs->codIRange = range;
                bs->codIOffset = cabac_t(258) << 32;
                for (uint32_t i = 0; i < 3; ++i)
                    bs->context[firstSkipContext + i] = 0x7F;
            }
        } else {
            // One more than the slice has left from the context's row: the count goes down
            // before each macroblock, so it must not reach 0 on the slice's last one, or that
            // one would be parsed again.
            ctx.mb_skip_run = (ctx.mbLast - std::min(ctx.mbAddr, ctx.mbLast)) * ctx.mbUnit + 1;
        }
    }
};

}  // namespace QuovantSoftware

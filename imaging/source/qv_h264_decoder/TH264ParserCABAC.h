// The macroblock layer of intra macroblocks under CABAC: mb_type of I slices, prediction modes,
// coded block pattern, QP, the residual of the 4x4 transform with 4:2:0 or 4:2:2 chroma, I_PCM
// and the end of the slice. A syntax error throws int 0.
#pragma once

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/IH264Processor.h"
#include "qv_h264_decoder/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/qv_h264_decode_cabac.h"
#include "qv_h264_decoder/qv_h264_decode_cabac_cbp_qp.h"
#include "qv_h264_decoder/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class constructor_t>
class TH264ParserCABAC : public constructor_t {
public:
    static constexpr eEntropyCoding entropy_coding = CABAC;
    using bit_stream_t = H264_BIT_STREAM_CABAC;
    using residual_t = typename datatypes_t::residual_t;
    static constexpr bool kSamplesAbove8Bits = sizeof(typename datatypes_t::data_t) > 1;

    // mb_type of an I slice (Table 9-36, ctxIdx 3 to 10).
    void DecodeIMacroBlockType() {
        auto notNxN = [](const H264_MB_INFO* p) {
            return uint32_t(p != nullptr && p->mb_type != I_4x4 && p->mb_type != I_8x8);
        };
        const uint32_t inc = notNxN(this->m_pLeftMb[0]) + notNxN(this->m_pAboveMb);
        H264_BIT_STREAM_CABAC& bs = bitStream;
        if (DecodeCABACBin(bs, I_MB_TYPE_CTX + inc) == 0) {
            SetIntraMacroBlockType(0);
            return;
        }
        if (DecodeCABACSymbolEnd(bs)) {
            SetIntraMacroBlockType(25);
            return;
        }
        const uint32_t luma = DecodeCABACBin(bs, I_MB_TYPE_CTX + 3);
        uint32_t chroma = DecodeCABACBin(bs, I_MB_TYPE_CTX + 4);
        if (chroma)
            chroma += DecodeCABACBin(bs, I_MB_TYPE_CTX + 5);
        uint32_t mode = DecodeCABACBin(bs, I_MB_TYPE_CTX + 6) << 1;
        mode |= DecodeCABACBin(bs, I_MB_TYPE_CTX + 7);
        SetIntraMacroBlockType(1 + mode + 4 * chroma + 12 * luma);
    }

    // The record of an intra mb_type value; an I_16x16 one also keeps its coded_block_pattern,
    // which later macroblocks take their contexts from.
    void SetIntraMacroBlockType(uint32_t code) {
        constructor_t::SetIntraMacroBlockType(code);
        if (this->m_pMbInfo->mb_type == I_16x16)
            this->m_pMbInfo->coded_block_pattern = this->coded_block_pattern;
    }

    void ProcessIntraMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (mb.mb_type == I_PCM) {
            // The terminating bin of mb_type has ended arithmetic decoding; the samples follow
            // byte-aligned and decoding starts again behind them.
            TerminateCABACDecoding(bitStream);
            AlignBitStream(bitStream);
            this->DecodePCMMacroBlock(bitStream);
            this->ConstructPCMMacroBlock();
            InitializeCABACDecoding(bitStream);
            return;
        }
        if (mb.mb_type == I_16x16) {
            DecodeI16x16MacroBlock();
            return;
        }
        if constexpr (profile == High) {
            if (this->m_pPicParamSet->transform_8x8_mode_flag) {
                DecodeTransformSize8x8Flag(*this);
                if (mb.transform_size_8x8_flag) {
                    DecodeI8x8MacroBlock();
                    return;
                }
            }
        }
        DecodeIMacroBlock();
    }

    void DecodeI16x16MacroBlock() {
        DecodeChromaIntraPredMode();
        DecodeQp<kSamplesAbove8Bits>(*this);
        DecodeIntraDCResidual();
        Decode4x4ACResidual(15);
        this->ConstructI16x16MacroBlock();
    }

    void DecodeIMacroBlock() {
        DecodeLuma4x4IntraPredModes();
        DecodeChromaIntraPredMode();
        DecodeCBP(*this);
        if (this->coded_block_pattern)
            DecodeQp<kSamplesAbove8Bits>(*this);
        Decode4x4ACResidual(16);
        this->ConstructIMacroBlock();
    }

    // The 8x8 transform under CABAC comes with the 8x8 residual.
    void DecodeI8x8MacroBlock() { throw 0; }

    void DecodeLuma4x4IntraPredModes() {
        H264_BIT_STREAM_CABAC& bs = bitStream;
        uint8_t flag[16];
        uint8_t rem[16];
        for (int k = 0; k < 16; ++k) {
            flag[k] = uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_FLAG_CXT));
            rem[k] = 0;
            if (!flag[k]) {
                rem[k] = uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT));
                rem[k] |= uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT) << 1);
                rem[k] |= uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT) << 2);
            }
        }
        this->SetLuma4x4IntraPredModes(flag, rem);
    }

    void DecodeLuma8x8IntraPredModes() { throw 0; }

    // intra_chroma_pred_mode: truncated unary with cMax 3 (ctxIdx 64 to 67).
    void DecodeChromaIntraPredMode() {
        auto term = [](const H264_MB_INFO* p) {
            return uint32_t(p != nullptr && (p->mb_type & INTRA_MB) != 0 && p->mb_type != I_PCM &&
                            p->chromaIntraPredMode != 0);
        };
        H264_BIT_STREAM_CABAC& bs = bitStream;
        uint32_t mode = 0;
        if (DecodeCABACBin(bs, CHROMA_PRED_MODE_CXT + term(this->m_pLeftMb[0]) + term(this->m_pAboveMb))) {
            mode = 1;
            if (DecodeCABACBin(bs, CHROMA_PRED_MODE_CXT + 3))
                mode += 1 + DecodeCABACBin(bs, CHROMA_PRED_MODE_CXT + 3);
        }
        this->m_pMbInfo->chromaIntraPredMode = uint8_t(mode);
    }

    // The Intra 16x16 DC block: its coded_block_flag from the neighbours' DC blocks.
    void DecodeIntraDCResidual() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        const uint32_t missing = MissingNeighbourTerm();
        const H264_MB_INFO* a = this->m_pLeftMb[0];
        const H264_MB_INFO* b = this->m_pAboveMb;
        const uint32_t inc = (a ? a->lumaCBP & 1 : missing) + 2 * (b ? b->lumaCBP & 1 : missing);
        if (!DecodeCodedBlockFlag(LUMA_DC_LEVELS, inc))
            return;
        qvDecodeBlock4x4Coefficients_CABAC(this->m_pWriteCoeffsLuma, bitStream, 16, CtxIdxBase(), LUMA_DC_LEVELS,
                                           Block4x4ScanMatrices[mb.isField & 1]);
        mb.lumaCBP = 1;
        this->m_pWriteCoeffsLuma += 16;
    }

    // The luma 4x4 blocks of the coded 8x8 quarters (AC blocks with maxNumCoeff 15), then chroma
    // DC and AC. Each present block sets its bit in lumaCBP (1 + luma4x4BlkIdx) or chromaCBP
    // (0 DC, 1 + block) and takes the next 16-value slot of the coefficient buffer.
    void Decode4x4ACResidual(uint32_t maxNumCoeff) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        const uint32_t missing = MissingNeighbourTerm();
        const uint8_t* scan = Block4x4ScanMatrices[mb.isField & 1];
        const uint32_t* base = CtxIdxBase();
        const uint32_t cbp = this->coded_block_pattern;
        const uint32_t cat = maxNumCoeff == 15 ? LUMA_AC_LEVELS : LUMA_LEVELS;
        const H264_MB_INFO* above = this->m_pAboveMb;

        uint32_t lumaBits = mb.lumaCBP;
        auto lumaBit = [](uint32_t bits, uint32_t raster) { return (bits >> (1 + Luma4x4BlkIdxToRaster[raster])) & 1; };
        for (uint32_t q = 0; q < 4; ++q) {
            if (!(cbp & (1u << q)))
                continue;
            for (uint32_t k = 4 * q; k < 4 * q + 4; ++k) {
                const uint32_t raster = Luma4x4BlkIdxToRaster[k];
                const uint32_t x = raster & 3;
                const uint32_t y = raster >> 2;
                uint32_t a;
                if (x > 0)
                    a = lumaBit(lumaBits, raster - 1);
                else if (const H264_MB_INFO* l = this->m_pLeftMb[y])
                    a = lumaBit(l->lumaCBP, this->m_leftLumaBlock[y]);
                else
                    a = missing;
                uint32_t b;
                if (y > 0)
                    b = lumaBit(lumaBits, raster - 4);
                else if (above != nullptr)
                    b = lumaBit(above->lumaCBP, 12 + x);
                else
                    b = missing;
                if (!DecodeCodedBlockFlag(cat, a + 2 * b))
                    continue;
                qvDecodeBlock4x4Coefficients_CABAC(this->m_pWriteCoeffsLuma, bitStream, maxNumCoeff, base, cat, scan);
                lumaBits |= 1u << (1 + k);
                this->m_pWriteCoeffsLuma += 16;
            }
        }
        mb.lumaCBP = lumaBits;

        if ((cbp & 0x30) == 0)
            return;
        constexpr bool k422 = chroma_format == Chroma422;
        // The left macroblock record and block of chroma row y (2 rows in 4:2:0, 4 in 4:2:2).
        auto left = [this](uint32_t y) { return this->m_pLeftMb[k422 ? y : 2 * y]; };
        uint32_t chromaBits[2] = {0, 0};
        for (uint32_t c = 0; c < 2; ++c) {
            const H264_MB_INFO* l = left(0);
            const uint32_t inc = (l ? l->chromaCBP[c] & 1 : missing) + 2 * (above ? above->chromaCBP[c] & 1 : missing);
            if (!DecodeCodedBlockFlag(CHROMA_DC_LEVELS, inc))
                continue;
            if constexpr (k422)
                qvDecodeChroma422DCCoefficients_CABAC(this->m_pWriteCoeffsChroma, bitStream, base);
            else
                qvDecodeChroma420DCCoefficients_CABAC(this->m_pWriteCoeffsChroma, bitStream, base);
            chromaBits[c] |= 1;
            this->m_pWriteCoeffsChroma += 16;
        }
        if (cbp & 0x20) {
            // 2 x 2 blocks per plane in 4:2:0, 2 x 4 in 4:2:2, in raster order.
            constexpr uint32_t blocks = k422 ? 8 : 4;
            for (uint32_t c = 0; c < 2; ++c) {
                for (uint32_t k = 0; k < blocks; ++k) {
                    const uint32_t x = k & 1;
                    const uint32_t y = k >> 1;
                    uint32_t a;
                    if (x > 0)
                        a = (chromaBits[c] >> k) & 1;
                    else if (const H264_MB_INFO* l = left(y))
                        a = (l->chromaCBP[c] >> (1 + this->m_leftChromaBlock[y])) & 1;
                    else
                        a = missing;
                    uint32_t b;
                    if (y > 0)
                        b = (chromaBits[c] >> (k - 1)) & 1;
                    else if (above != nullptr)
                        b = (above->chromaCBP[c] >> (1 + blocks - 2 + x)) & 1;
                    else
                        b = missing;
                    if (!DecodeCodedBlockFlag(CHROMA_AC_LEVELS, a + 2 * b))
                        continue;
                    qvDecodeBlock4x4Coefficients_CABAC(this->m_pWriteCoeffsChroma, bitStream, 15, base,
                                                       CHROMA_AC_LEVELS, scan);
                    chromaBits[c] |= 1u << (1 + k);
                    this->m_pWriteCoeffsChroma += 16;
                }
            }
        }
        mb.chromaCBP[0] |= chromaBits[0];
        mb.chromaCBP[1] |= chromaBits[1];
    }

    void Decode8x8ACResidual() { throw 0; }

    // False once the engine has consumed bits beyond the slice data.
    bool IsThereMoreData() const {
        const H264_BIT_STREAM_CABAC& bs = bitStream;
        if (bs.pbCur < bs.pbSrcEnd)
            return true;
        return int64_t(bs.numBits) + 8 * int64_t(bs.pbSrcEnd - bs.pbCur) >= 0;
    }

    // True at the end of the slice: the data exhausted, or end_of_slice_flag 1.
    bool DecodeEndOfSlice() {
        if (!IsThereMoreData())
            return true;
        return DecodeCABACSymbolEnd(bitStream) != 0;
    }

    H264_BIT_STREAM_CABAC bitStream{};

private:
    const uint32_t* CtxIdxBase() const { return ctxIdxOffset4x4[this->m_pMbInfo->isField & 1]; }

    // condTermFlag of a coded_block_flag whose neighbouring macroblock is missing: 1 for intra
    // macroblocks, 0 for inter ones.
    uint32_t MissingNeighbourTerm() const { return (this->m_pMbInfo->mb_type & INTRA_MB) ? 1 : 0; }

    uint32_t DecodeCodedBlockFlag(uint32_t ctxBlockCat, uint32_t inc) {
        return DecodeCABACBin(bitStream, ctxIdxOffset4x4[0][CODED_BLOCK_FLAG] +
                                             ctxIdxBlockCatOffset[ctxBlockCat][CODED_BLOCK_FLAG] + inc);
    }
};

}  // namespace QuovantSoftware

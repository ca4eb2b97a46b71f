// The macroblock layer of intra macroblocks under CABAC: mb_type of I slices, prediction modes,
// coded block pattern, QP, the residual of the 4x4 transform with 4:2:0 or 4:2:2 chroma, I_PCM
// and the end of the slice. A syntax error throws int 0.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/macroblock/qv_h264_b_macroblock_params.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac_cbp_qp.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

// The inter rows of P-slice mb_type under CABAC, by 2 * b1 + b2 of its bins (Table 9-37).
struct H264_P_MB_PARAM_CABAC {
    eH264MbType mbType;
    eH264DivBlockType divType;
    uint32_t numParts;
};
inline constexpr H264_P_MB_PARAM_CABAC H264PMacroBlockParamCABAC[4] = {
    {P_16x16, Div_16x16, 1},
    {P_8x8, Div_8x8, 4},
    {P_8x16, Div_8x16, 2},
    {P_16x8, Div_16x8, 2},
};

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
        DecodeIntraMacroBlockTypeBins(I_MB_TYPE_CTX + inc, I_MB_TYPE_CTX + 3, I_MB_TYPE_CTX + 4, I_MB_TYPE_CTX + 5,
                                      I_MB_TYPE_CTX + 6, I_MB_TYPE_CTX + 7);
    }

    // mb_type of a P slice (Table 9-37, ctxIdx 14 to 20): an inter row, or after a prefix 1 the
    // intra types.
    void DecodePMacroBlockType() {
        H264_BIT_STREAM_CABAC& bs = bitStream;
        if (DecodeCABACBin(bs, P_MB_TYPE_CTX)) {
            DecodeIntraMacroBlockTypeBins(P_MB_TYPE_CTX + 3, P_MB_TYPE_CTX + 4, P_MB_TYPE_CTX + 5, P_MB_TYPE_CTX + 5,
                                          P_MB_TYPE_CTX + 6, P_MB_TYPE_CTX + 6);
            return;
        }
        const uint32_t b1 = DecodeCABACBin(bs, P_MB_TYPE_CTX + 1);
        const uint32_t b2 = DecodeCABACBin(bs, P_MB_TYPE_CTX + 2 + b1);
        const H264_P_MB_PARAM_CABAC& row = H264PMacroBlockParamCABAC[2 * b1 + b2];
        H264_MB_INFO& mb = *this->m_pMbInfo;
        mb.mb_type = row.mbType;
        mb.mbDivType = row.divType;
        std::memset(mb.predType, PredForward, 16);
        this->numParts[0] = row.numParts;
    }

    // mb_type of a B slice (Table 9-37, ctxIdx 27 to 35): B_Direct_16x16, an inter row, or the
    // intra types after the prefix 1 1 1 1 0 1.
    void DecodeBMacroBlockType() {
        auto regular = [](const H264_MB_INFO* p) { return uint32_t(p != nullptr && p->mb_skip_type == Mb_Regular); };
        H264_BIT_STREAM_CABAC& bs = bitStream;
        if (DecodeCABACBin(bs, B_MB_TYPE_CTX + regular(this->m_pLeftMb[0]) + regular(this->m_pAboveMb)) == 0) {
            this->m_pMbInfo->mb_skip_type = Mb_Direct;
            SetBMacroBlockType(0);
            return;
        }
        if (DecodeCABACBin(bs, B_MB_TYPE_CTX + 3) == 0) {
            SetBMacroBlockType(1 + DecodeCABACBin(bs, B_MB_TYPE_CTX + 5));
            return;
        }
        uint32_t v = DecodeCABACBin(bs, B_MB_TYPE_CTX + 4) << 3;
        v |= DecodeCABACBin(bs, B_MB_TYPE_CTX + 5) << 2;
        v |= DecodeCABACBin(bs, B_MB_TYPE_CTX + 5) << 1;
        v |= DecodeCABACBin(bs, B_MB_TYPE_CTX + 5);
        if (v < 8) {
            SetBMacroBlockType(v + 3);
        } else if (v == 13) {
            DecodeIntraMacroBlockTypeBins(B_MB_TYPE_CTX + 5, B_MB_TYPE_CTX + 6, B_MB_TYPE_CTX + 7, B_MB_TYPE_CTX + 7,
                                          B_MB_TYPE_CTX + 8, B_MB_TYPE_CTX + 8);
        } else if (v == 14) {
            SetBMacroBlockType(11);
        } else if (v == 15) {
            SetBMacroBlockType(22);
        } else {
            SetBMacroBlockType(2 * v + DecodeCABACBin(bs, B_MB_TYPE_CTX + 5) - 4);
        }
    }

    // The four sub_mb_type of a B_8x8 macroblock (Table 9-38, ctxIdx 36 to 39), counting the
    // partitions and vectors of each list on top of the B_8x8 row's zeros.
    void DecodeSubBlockTypesBMacroBlock() {
        static constexpr uint8_t kFirstBlock[4] = {0, 2, 8, 10};
        H264_BIT_STREAM_CABAC& bs = bitStream;
        H264_MB_INFO& mb = *this->m_pMbInfo;
        for (uint32_t i = 0; i < 4; ++i) {
            if (DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX) == 0) {
                mb.blockDirectFlag[i] = 1;
                if (!this->m_pSeqParamSet->direct_8x8_inference_flag)
                    this->SubMbPartSizeLessThan8x8Flag = 1;
                continue;
            }
            uint32_t type;
            if (DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 1) == 0) {
                type = 1 + DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
            } else if (DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 2) == 0) {
                type = 3 + 2 * DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
                type += DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
            } else if (DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3)) {
                type = 11 + DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
            } else {
                type = 7 + 2 * DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
                type += DecodeCABACBin(bs, B_SUB_MB_TYPE_CTX + 3);
            }
            const H264_B_BLOCK_PARAM& row = H264BBlockParam[type];
            mb.blockDivType[i] = uint8_t(row.blockDivType);
            if (row.predType & PredForward) {
                this->numParts[0] += 1;
                this->numMV[0] += row.numMVFwd;
            }
            if (row.predType & PredBackward) {
                this->numParts[1] += 1;
                this->numMV[1] += row.numMVBwd;
            }
            if (type > 3)
                this->SubMbPartSizeLessThan8x8Flag = 1;
            SetBlockParameters8x8(mb.predType + kFirstBlock[i], uint8_t(row.predType));
        }
    }

    // The record of an intra mb_type value; an I_16x16 one also keeps its coded_block_pattern,
    // which later macroblocks take their contexts from.
    void SetIntraMacroBlockType(uint32_t code) {
        constructor_t::SetIntraMacroBlockType(code);
        if (this->m_pMbInfo->mb_type == I_16x16)
            this->m_pMbInfo->coded_block_pattern = this->coded_block_pattern;
    }

    // The intra part of mb_type from its first bin: I_NxN, I_PCM after the terminating bin, or
    // I_16x16 with its luma and chroma pattern and prediction mode (Tables 9-36 and 9-37). The
    // contexts are the slice type's; the second chroma bin and the mode's low bit take the last
    // two.
    void DecodeIntraMacroBlockTypeBins(uint32_t firstCtx, uint32_t lumaCtx, uint32_t chromaCtx, uint32_t chroma2Ctx,
                                       uint32_t modeCtx, uint32_t mode2Ctx) {
        H264_BIT_STREAM_CABAC& bs = bitStream;
        if (DecodeCABACBin(bs, firstCtx) == 0) {
            SetIntraMacroBlockType(0);
            return;
        }
        if (DecodeCABACSymbolEnd(bs)) {
            SetIntraMacroBlockType(25);
            return;
        }
        const uint32_t luma = DecodeCABACBin(bs, lumaCtx);
        uint32_t chroma = DecodeCABACBin(bs, chromaCtx);
        if (chroma)
            chroma += DecodeCABACBin(bs, chroma2Ctx);
        uint32_t mode = DecodeCABACBin(bs, modeCtx) << 1;
        mode |= DecodeCABACBin(bs, mode2Ctx);
        SetIntraMacroBlockType(1 + mode + 4 * chroma + 12 * luma);
    }

    // The record of B mb_type row r: its counts serve as partitions and vectors per list.
    void SetBMacroBlockType(uint32_t r) {
        const H264_B_MB_PARAM& row = H264BMacroBlockParam[r];
        H264_MB_INFO& mb = *this->m_pMbInfo;
        mb.mb_type = row.mbType;
        mb.mbDivType = row.divType;
        std::memcpy(mb.predType, row.predType, 16);
        for (uint32_t l = 0; l < 2; ++l)
            this->numParts[l] = this->numMV[l] = row.numParts[l];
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

    void DecodeI8x8MacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        mb.mb_type = I_8x8;
        mb.mbDivType = Div_8x8;
        DecodeLuma8x8IntraPredModes();
        DecodeChromaIntraPredMode();
        DecodeCBP(*this);
        if (this->coded_block_pattern)
            DecodeQp<kSamplesAbove8Bits>(*this);
        Decode8x8ACResidual();
        this->ConstructI8x8MacroBlock();
    }

    // Each block's prev_intra_pred_mode_flag, then its three rem_intra_pred_mode bins when the
    // flag is clear. prev_intra8x8_pred_mode_flag and rem_intra8x8_pred_mode share the 4x4
    // elements' contexts, so the two forms differ only in the number of blocks.
    template <int blocks>
    void DecodeIntraPredModeElements(uint8_t (&flag)[blocks], uint8_t (&rem)[blocks]) {
        H264_BIT_STREAM_CABAC& bs = bitStream;
        for (int k = 0; k < blocks; ++k) {
            flag[k] = uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_FLAG_CXT));
            rem[k] = 0;
            if (!flag[k]) {
                rem[k] = uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT));
                rem[k] |= uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT) << 1);
                rem[k] |= uint8_t(DecodeCABACBin(bs, LUMA_4X4_PRED_MODE_CXT) << 2);
            }
        }
    }

    void DecodeLuma4x4IntraPredModes() {
        uint8_t flag[16];
        uint8_t rem[16];
        DecodeIntraPredModeElements(flag, rem);
        this->SetLuma4x4IntraPredModes(flag, rem);
    }

    void DecodeLuma8x8IntraPredModes() {
        uint8_t flag[4];
        uint8_t rem[4];
        DecodeIntraPredModeElements(flag, rem);
        this->SetLuma8x8IntraPredModes(flag, rem);
    }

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

    // The coded 8x8 luma blocks, 64 values each, with no coded_block_flag (4:4:4 alone has one),
    // then chroma as with the 4x4 transform. Each coded block sets the lumaCBP bits of its four
    // 4x4 blocks, which later coded_block_flag contexts and the deblocking read.
    void Decode8x8ACResidual() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        const uint32_t field = mb.isField & 1;
        const uint32_t cbp = this->coded_block_pattern;
        uint32_t lumaBits = 0;
        for (uint32_t b = 0; b < 4; ++b) {
            if (!(cbp & (1u << b)))
                continue;
            qvDecodeBlock8x8Coefficients_CABAC(this->m_pWriteCoeffsLuma, bitStream, ctxIdxOffset8x8[field],
                                               ctxIdxIncSignificantCoeffFlag[field], Block8x8ScanMatrixCABAC[field]);
            this->m_pWriteCoeffsLuma += 64;
            lumaBits |= 0x1Eu << (4 * b);
        }
        mb.lumaCBP |= lumaBits;
        if ((cbp & 0x30) == 0)
            return;
        // The chroma half of the 4x4 path, with the luma bits of the pattern cleared.
        this->coded_block_pattern = cbp & 0x30;
        Decode4x4ACResidual(16);
        this->coded_block_pattern = cbp;
    }

    // sub_mb_type of the four quadrants of a P_8x8 macroblock (Table 9-38, ctxIdx 21 to 23).
    void DecodeSubBlockTypesPMacroBlock() {
        H264_BIT_STREAM_CABAC& bs = bitStream;
        H264_MB_INFO& mb = *this->m_pMbInfo;
        for (uint32_t i = 0; i < 4; ++i) {
            uint32_t type = 0;
            if (DecodeCABACBin(bs, P_SUB_MB_TYPE_CTX) == 0) {
                if (DecodeCABACBin(bs, P_SUB_MB_TYPE_CTX + 1) == 0)
                    type = 1;
                else
                    type = DecodeCABACBin(bs, P_SUB_MB_TYPE_CTX + 2) ? 2 : 3;
            }
            mb.blockDivType[i] = uint8_t(Div_8x8 + type);
            this->SubMbPartSizeLessThan8x8Flag |= type;
        }
    }

    // Everything of a P inter macroblock after mb_type: sub_mb_type, ref_idx, mvd and the
    // vectors, the reference numbers, then the tail every inter macroblock shares.
    void DecodePMacroBlock() {
        if (this->m_pMbInfo->mbDivType == Div_8x8)
            DecodeSubBlockTypesPMacroBlock();
        DecodeReferenceIndiciesMacroBlock(PredForward);
        DecodeMotionVectorsPMacroBlock();
        this->SetReferenceNumbersMacroBlock(PredForward);
        DecodeInterMacroBlockTail();
    }

    // coded_block_pattern, transform_size_8x8_flag, mb_qp_delta and the residual of an inter
    // macroblock; the residual syntax runs also for a zero pattern, and then reads nothing.
    void DecodeInterMacroBlockTail() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        DecodeCBP(*this);
        if (this->m_pPicParamSet->transform_8x8_mode_flag && (this->coded_block_pattern & 15) &&
            !this->SubMbPartSizeLessThan8x8Flag)
            DecodeTransformSize8x8Flag(*this);
        if (this->coded_block_pattern)
            DecodeQp<kSamplesAbove8Bits>(*this);
        if (mb.transform_size_8x8_flag)
            Decode8x8ACResidual();
        else
            Decode4x4ACResidual(16);
    }

    // ref_idx of one list for every partition that uses it, each written into its blocks before
    // the next is read (a later partition's neighbour may be one of them). An index past the
    // active range names a list entry the slice never filled: the stream is damaged.
    void DecodeReferenceIndiciesMacroBlock(eH264PredType predType) {
        const uint32_t l = predType == PredForward ? 0 : 1;
        const uint32_t range = this->m_pSlcHeader->num_ref_idx_lx_active_minus1[l];
        if (this->numParts[l] == 0 || range == 0)
            return;
        H264_MB_INFO& mb = *this->m_pMbInfo;
        uint8_t* refIdx = mb.refIdx[l];
        auto checked = [range](uint32_t v) {
            if (v > range)
                throw 0;
            return uint8_t(v);
        };
        auto uses = [&](uint32_t block) { return (mb.predType[block] & predType) != 0; };
        switch (mb.mbDivType) {
            case Div_16x16: SetBlockParameters16x16(refIdx, checked(DecodeTopLeftReferenceIndex(predType))); break;
            case Div_16x8:
                if (uses(0))
                    SetBlockParameters16x8(refIdx, checked(DecodeTopLeftReferenceIndex(predType)));
                if (uses(8))
                    SetBlockParameters16x8(refIdx + 8, checked(DecodeLeftReferenceIndex(predType)));
                break;
            case Div_8x16:
                if (uses(0))
                    SetBlockParameters8x16(refIdx, checked(DecodeTopLeftReferenceIndex(predType)));
                if (uses(2))
                    SetBlockParameters8x16(refIdx + 2, checked(DecodeTopReferenceIndex(predType)));
                break;
            default:
                if (uses(0))
                    SetBlockParameters8x8(refIdx, checked(DecodeTopLeftReferenceIndex(predType)));
                if (uses(2))
                    SetBlockParameters8x8(refIdx + 2, checked(DecodeTopReferenceIndex(predType)));
                if (uses(8))
                    SetBlockParameters8x8(refIdx + 8, checked(DecodeLeftReferenceIndex(predType)));
                if (uses(10))
                    SetBlockParameters8x8(refIdx + 10, checked(DecodeReferenceIndex(predType)));
                break;
        }
    }

    // ref_idx of the partition whose first block is 0, 2, 8 or 10: the neighbours outside the
    // macroblock for the first three, none for the last.
    uint32_t DecodeTopLeftReferenceIndex(eH264PredType predType) {
        const uint32_t leftBlock = this->m_leftLumaBlock[0];
        return ReadReferenceIndex(OutsideRefTerm(this->m_pLeftMb[0], leftBlock, (leftBlock >> 2) | 1, predType) +
                                  2 * OutsideRefTerm(this->m_pAboveMb, 12, 2, predType));
    }
    uint32_t DecodeTopReferenceIndex(eH264PredType predType) {
        return ReadReferenceIndex(InsideRefTerm(1, predType) + 2 * OutsideRefTerm(this->m_pAboveMb, 14, 3, predType));
    }
    uint32_t DecodeLeftReferenceIndex(eH264PredType predType) {
        const uint32_t leftBlock = this->m_leftLumaBlock[2];
        return ReadReferenceIndex(OutsideRefTerm(this->m_pLeftMb[2], leftBlock, (leftBlock >> 2) | 1, predType) +
                                  2 * InsideRefTerm(4, predType));
    }
    uint32_t DecodeReferenceIndex(eH264PredType predType) {
        return ReadReferenceIndex(InsideRefTerm(9, predType) + 2 * InsideRefTerm(6, predType));
    }

    // mvd_lX of the (sub-)partition whose first block is blockNum, x then y, by where its left
    // and upper neighbouring blocks lie: block 0; the rest of the top row; the rest of the left
    // column; inside the macroblock.
    H264_VECTOR DecodeTopLeftMotionVector(eH264PredType predType) {
        const uint32_t l = predType - 1;
        const H264_MB_INFO* left = this->m_pLeftMb[0];
        const H264_MB_INFO* above = this->m_pAboveMb;
        return ReadMotionVector(OutsideMvd(left, LeftBlock(0, 3), l), OutsideMvd(above, 12, l), left, above);
    }
    H264_VECTOR DecodeTopMotionVector(eH264PredType predType, uint32_t blockNum) {
        const uint32_t l = predType - 1;
        const H264_MB_INFO* above = this->m_pAboveMb;
        return ReadMotionVector(this->m_pMbInfo->mvd[l][blockNum - 1], OutsideMvd(above, blockNum + 12, l), nullptr,
                                above);
    }
    H264_VECTOR DecodeLeftMotionVector(eH264PredType predType, uint32_t blockNum) {
        const uint32_t l = predType - 1;
        const H264_MB_INFO* left = this->m_pLeftMb[blockNum >> 2];
        return ReadMotionVector(OutsideMvd(left, LeftBlock(blockNum >> 2, blockNum + 3), l),
                                this->m_pMbInfo->mvd[l][blockNum - 4], left, nullptr);
    }
    H264_VECTOR DecodeMotionVector(eH264PredType predType, uint32_t blockNum) {
        const uint32_t l = predType - 1;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        return ReadMotionVector(mb.mvd[l][blockNum - 1], mb.mvd[l][blockNum - 4], nullptr, nullptr);
    }

    // mvd_l0 of every partition and sub-partition in syntax order, each stored in its blocks
    // before the next is read and in mvd_lx in stream order, then the list-0 vectors. The reader
    // of each first block is fixed by its position.
    void DecodeMotionVectorsPMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        H264_VECTOR* mvd = mb.mvd[0];
        H264_VECTOR* out = this->mvd_lx[0];
        switch (mb.mbDivType) {
            case Div_16x16: SetBlockParameters16x16(mvd, out[0] = MvdAt<0>()); break;
            case Div_16x8:
                SetBlockParameters16x8(mvd, out[0] = MvdAt<0>());
                SetBlockParameters16x8(mvd + 8, out[1] = MvdAt<8>());
                break;
            case Div_8x16:
                SetBlockParameters8x16(mvd, out[0] = MvdAt<0>());
                SetBlockParameters8x16(mvd + 2, out[1] = MvdAt<2>());
                break;
            default: {
                uint32_t k = 0;
                MvdQuadrant<0>(0, k);
                MvdQuadrant<2>(1, k);
                MvdQuadrant<8>(2, k);
                MvdQuadrant<10>(3, k);
                break;
            }
        }
        this->ReconstructMotionVectorsPMacroBlock();
    }

    // Everything of a B inter macroblock after mb_type but B_Direct_16x16: sub_mb_type, ref_idx
    // of list 0 then list 1, mvd of list 0 then list 1, the vectors and reference numbers, then
    // the tail every inter macroblock shares.
    void DecodeBMacroBlock() {
        if (this->m_pMbInfo->mbDivType == Div_8x8)
            DecodeSubBlockTypesBMacroBlock();
        DecodeReferenceIndiciesMacroBlock(PredForward);
        DecodeReferenceIndiciesMacroBlock(PredBackward);
        DecodeMotionVectorsBMacroBlock();
        this->SetReferenceNumbersMacroBlock(PredForward);
        this->SetReferenceNumbersMacroBlock(PredBackward);
        DecodeInterMacroBlockTail();
    }

    // B_Direct_16x16: direct prediction of the whole macroblock, then the inter tail; the 8x8
    // transform goes with direct prediction only under direct_8x8_inference_flag.
    void DecodeDirectBMacroBlock() {
        this->DecodeSkipBMacroBlock();
        this->SubMbPartSizeLessThan8x8Flag = this->m_pSeqParamSet->direct_8x8_inference_flag ? 0 : 1;
        DecodeInterMacroBlockTail();
    }

    // mvd_l0 then mvd_l1 of a B macroblock, then the vectors of both lists.
    void DecodeMotionVectorsBMacroBlock() {
        DecodeMotionVectorDifferencesBMacroBlock<0>();
        DecodeMotionVectorDifferencesBMacroBlock<1>();
        this->ReconstructMotionVectorsBMacroBlock();
    }

    // mb_skip_flag of a B slice (contexts 24 to 26 by the neighbours); a skipped macroblock's
    // record is marked B_Skip.
    bool DecodeSkippingBSlice() {
        auto coded = [](const H264_MB_INFO* p) { return uint32_t(p != nullptr && p->mb_skip_type != Mb_Skip); };
        if (DecodeCABACBin(bitStream, B_MB_SKIP_FLAG_CTX + coded(this->m_pLeftMb[0]) + coded(this->m_pAboveMb)) == 0)
            return false;
        this->m_pMbInfo->mb_skip_type = Mb_Skip;
        return true;
    }

    // mvd_lX of every partition and sub-partition of a B macroblock that uses list l, in syntax
    // order, each stored in its blocks before the next is read and in mvd_lx in stream order.
    template <uint32_t l>
    void DecodeMotionVectorDifferencesBMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        H264_VECTOR* mvd = mb.mvd[l];
        H264_VECTOR* out = this->mvd_lx[l];
        auto uses = [&](uint32_t block) { return (mb.predType[block] & (l + 1)) != 0; };
        uint32_t k = 0;
        switch (mb.mbDivType) {
            case Div_16x16:
                if (uses(0))
                    SetBlockParameters16x16(mvd, out[k++] = MvdAt<0, l>());
                break;
            case Div_16x8:
                if (uses(0))
                    SetBlockParameters16x8(mvd, out[k++] = MvdAt<0, l>());
                if (uses(8))
                    SetBlockParameters16x8(mvd + 8, out[k++] = MvdAt<8, l>());
                break;
            case Div_8x16:
                if (uses(0))
                    SetBlockParameters8x16(mvd, out[k++] = MvdAt<0, l>());
                if (uses(2))
                    SetBlockParameters8x16(mvd + 2, out[k++] = MvdAt<2, l>());
                break;
            default:
                if (uses(0))
                    MvdQuadrant<0, l>(0, k);
                if (uses(2))
                    MvdQuadrant<2, l>(1, k);
                if (uses(8))
                    MvdQuadrant<8, l>(2, k);
                if (uses(10))
                    MvdQuadrant<10, l>(3, k);
                break;
        }
    }

    // MBAFF frames: mb_field_decoding_flag (ctxIdx 70 to 72 by the field flags of the left and
    // above pairs).
    uint32_t DecodeMbPairStructure() {
        auto field = [](const H264_MB_INFO* p) { return uint32_t(p != nullptr && p->isField); };
        return DecodeCABACBin(bitStream, MB_FIELD_PAIR_FLAG_CTX + field(this->m_pLeftNeighbour) +
                                             field(this->m_pAboveNeighbour));
    }

    // MBAFF frames: mb_skip_flag of the top macroblock, with the tables the walk set for the
    // pair's kind (the inferred one while the flag is not yet known). A skipped macroblock is
    // marked so.
    bool DecodeTopMBSkipFlag(uint32_t firstSkipContext) {
        return DecodeSkipFlag(firstSkipContext, this->m_pLeftMb[0], this->m_pAboveMb);
    }
    // mb_skip_flag of the bottom macroblock. structureIsUnknown: read ahead, right after a
    // skipped top whose pair's flag is not known yet: the walk still stands at the top, and the
    // bottom's neighbours come from the pair neighbours for the top's (inferred) kind.
    bool DecodeBottomMBSkipFlag(uint32_t firstSkipContext, bool structureIsUnknown) {
        if (!structureIsUnknown)
            return DecodeSkipFlag(firstSkipContext, this->m_pLeftMb[0], this->m_pAboveMb);
        const H264_MB_INFO* top = this->m_pMbInfo;
        const H264_MB_INFO* left = this->m_pLeftNeighbour;
        const H264_MB_INFO* above = this->m_pAboveNeighbour;
        const bool f = top->isField != 0;
        // A: the left pair's bottom beside a pair of the same kind, else its top. B: the above
        // pair's bottom for a field pair, the own (skipped) top for a frame pair.
        const H264_MB_INFO* a = left == nullptr ? nullptr : (f == (left->isField != 0) ? left + this->m_mbInfoStride : left);
        const H264_MB_INFO* b = f ? (above == nullptr ? nullptr : above + this->m_mbInfoStride) : top;
        return DecodeCABACBin(bitStream, firstSkipContext + Coded(a) + Coded(b)) != 0;
    }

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
    static uint32_t Coded(const H264_MB_INFO* p) { return uint32_t(p != nullptr && p->mb_skip_type != Mb_Skip); }
    bool DecodeSkipFlag(uint32_t firstSkipContext, const H264_MB_INFO* a, const H264_MB_INFO* b) {
        if (DecodeCABACBin(bitStream, firstSkipContext + Coded(a) + Coded(b)) == 0)
            return false;
        this->m_pMbInfo->mb_skip_type = Mb_Skip;
        return true;
    }

    uint32_t ReadReferenceIndex(uint32_t inc) { return qvDecodeReferenceIndex_CABAC(bitStream, inc); }

    // condTermFlag of ref_idx for block n of a neighbouring macroblock (quadrant k): 0 when it is
    // missing, skipped, direct there, or does not use the list; else whether its index is above
    // 0, above 1 for a field neighbour of a frame macroblock in an MBAFF frame.
    uint32_t OutsideRefTerm(const H264_MB_INFO* p, uint32_t n, uint32_t k, eH264PredType predType) const {
        if (p == nullptr || p->blockDirectFlag[k] || p->mb_skip_type != Mb_Regular || !(p->predType[n] & predType))
            return 0;
        uint32_t threshold = 0;
        if constexpr (pic_structure == MBAFF)
            threshold = uint32_t(!this->m_pMbInfo->isField && p->isField);
        return uint32_t(p->refIdx[predType - 1][n] > threshold);
    }
    uint32_t InsideRefTerm(uint32_t n, eH264PredType predType) const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        return uint32_t((mb.predType[n] & predType) && mb.refIdx[predType - 1][n] != 0);
    }

    // The left neighbour's block of 4x4 row r: fixed in frame and field pictures, from the walk's
    // table in MBAFF frames.
    uint32_t LeftBlock(uint32_t r, uint32_t fixed) const {
        if constexpr (pic_structure == MBAFF)
            return this->m_leftLumaBlock[r];
        else
            return fixed;
    }

    static H264_VECTOR OutsideMvd(const H264_MB_INFO* p, uint32_t n, uint32_t l) {
        return p ? p->mvd[l][n] : H264_VECTOR{};
    }

    // Both components with their first-bin contexts from the neighbours' absolute differences;
    // a neighbour in another macroblock (left or above, else null) of the other field/frame kind
    // has its vertical magnitude scaled in MBAFF frames.
    H264_VECTOR ReadMotionVector(H264_VECTOR a, H264_VECTOR b, const H264_MB_INFO* pa, const H264_MB_INFO* pb) {
        uint32_t ay = uint32_t(std::abs(int32_t(a.y)));
        uint32_t by = uint32_t(std::abs(int32_t(b.y)));
        if constexpr (pic_structure == MBAFF) {
            const uint8_t cur = this->m_pMbInfo->isField;
            auto scale = [cur](uint32_t v, const H264_MB_INFO* p) {
                if (p == nullptr || p->isField == cur)
                    return v;
                return cur ? v >> 1 : v * 2;
            };
            ay = scale(ay, pa);
            by = scale(by, pb);
        }
        auto inc = [](uint32_t sum) { return sum < 3 ? 0u : sum <= 32 ? 1u : 2u; };
        const uint32_t sumX = uint32_t(std::abs(int32_t(a.x))) + uint32_t(std::abs(int32_t(b.x)));
        H264_VECTOR v;
        v.x = int16_t(uint16_t(uint32_t(qvDecodeMotionVectorComponent_CABAC(bitStream, MVD_LX_X_CXT, inc(sumX)))));
        v.y = int16_t(uint16_t(uint32_t(qvDecodeMotionVectorComponent_CABAC(bitStream, MVD_LX_Y_CXT, inc(ay + by)))));
        return v;
    }

    // The list-l difference of the (sub-)partition starting at block b, read by its position.
    template <uint32_t b, uint32_t l = 0>
    H264_VECTOR MvdAt() {
        constexpr eH264PredType predType = l == 0 ? PredForward : PredBackward;
        if constexpr (b == 0)
            return DecodeTopLeftMotionVector(predType);
        else if constexpr (b < 4)
            return DecodeTopMotionVector(predType, b);
        else if constexpr ((b & 3) == 0)
            return DecodeLeftMotionVector(predType, b);
        else
            return DecodeMotionVector(predType, b);
    }

    // The list-l sub-partitions of the quadrant starting at block b in sub_mb_pred order.
    template <uint32_t b, uint32_t l = 0>
    void MvdQuadrant(uint32_t quadrant, uint32_t& k) {
        H264_VECTOR* mvd = this->m_pMbInfo->mvd[l];
        H264_VECTOR* out = this->mvd_lx[l];
        switch (this->m_pMbInfo->blockDivType[quadrant]) {
            case Div_8x8: SetBlockParameters8x8(mvd + b, out[k++] = MvdAt<b, l>()); break;
            case Div_8x4:
                SetBlockParameters8x4(mvd + b, out[k++] = MvdAt<b, l>());
                SetBlockParameters8x4(mvd + b + 4, out[k++] = MvdAt<b + 4, l>());
                break;
            case Div_4x8:
                SetBlockParameters4x8(mvd + b, out[k++] = MvdAt<b, l>());
                SetBlockParameters4x8(mvd + b + 1, out[k++] = MvdAt<b + 1, l>());
                break;
            default:
                mvd[b] = out[k++] = MvdAt<b, l>();
                mvd[b + 1] = out[k++] = MvdAt<b + 1, l>();
                mvd[b + 4] = out[k++] = MvdAt<b + 4, l>();
                mvd[b + 5] = out[k++] = MvdAt<b + 5, l>();
                break;
        }
    }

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

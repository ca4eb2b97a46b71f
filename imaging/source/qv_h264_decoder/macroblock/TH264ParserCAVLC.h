// The macroblock layer under CAVLC: intra macroblock types, prediction modes, coded block
// pattern, QP, the residual of the 4x4 and 8x8 transforms with 4:2:0 or 4:2:2 chroma, and I_PCM.
// A syntax error throws int 0.
#pragma once

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/macroblock/qv_h264_b_macroblock_params.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"
#include "qv_h264_decoder/entropy/qv_h264_cavlc_block_decoder.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_memory/qv_memory.h"

namespace QuovantSoftware {

// coded_block_pattern of inter macroblocks by codeNum (ITU-T H.264 Table 9-4, ChromaArrayType 1
// and 2).
inline constexpr uint8_t codeNumToInterCodedBlockPattern[48] = {
    0,  16, 1,  2,  4,  8,  32, 3,  5,  10, 12, 15, 47, 7,  11, 13, 14, 6,  9,  31, 35, 37, 42, 44,
    33, 34, 36, 40, 39, 43, 45, 46, 17, 18, 20, 24, 19, 21, 26, 28, 23, 27, 29, 30, 22, 25, 38, 41,
};

// The inter rows of P-slice mb_type 0-4 (ITU-T H.264 Table 7-13).
struct H264_P_MB_PARAM_CAVLC {
    eH264MbType mbType;
    eH264DivBlockType divType;
    uint32_t numParts;
    uint32_t numMV;
};
inline constexpr H264_P_MB_PARAM_CAVLC H264PMacroBlockParamCAVLC[5] = {
    {P_16x16, Div_16x16, 1, 1}, {P_16x8, Div_16x8, 2, 2},   {P_8x16, Div_8x16, 2, 2},
    {P_8x8, Div_8x8, 4, 0},     {P_8x8ref0, Div_8x8, 4, 0},
};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class constructor_t>
class TH264ParserCAVLC : public constructor_t {
public:
    static constexpr eEntropyCoding entropy_coding = CAVLC;
    using bit_stream_t = H264_BIT_STREAM;
    using residual_t = typename datatypes_t::residual_t;

    // mb_type codes above 25, which the standard leaves undefined in I slices, read as I_PCM.
    void DecodeIntraMacroBlockType(uint32_t code) { this->SetIntraMacroBlockType(code); }

    void ProcessIntraMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (mb.mb_type == I_PCM) {
            AlignBitStream(bitStream);
            this->DecodePCMMacroBlock(bitStream);
            this->ConstructPCMMacroBlock();
            ReloadBitStream(bitStream);
            return;
        }
        if (mb.mb_type == I_16x16) {
            DecodeChromaIntraPredMode();
            DecodeQp();
            DecodeIntraDCResidual();
            Decode4x4ACResidual(15);
            this->ConstructI16x16MacroBlock();
            return;
        }
        if constexpr (profile == High) {
            if (this->m_pPicParamSet->transform_8x8_mode_flag && GetBit(bitStream)) {
                mb.transform_size_8x8_flag = 1;
                mb.mb_type = I_8x8;
                mb.mbDivType = Div_8x8;
                DecodeLuma8x8IntraPredModes();
                DecodeChromaIntraPredMode();
                DecodeIntraCBP();
                if (this->coded_block_pattern)
                    DecodeQp();
                Decode8x8ACResidual();
                this->ConstructI8x8MacroBlock();
                return;
            }
        }
        DecodeLuma4x4IntraPredModes();
        DecodeChromaIntraPredMode();
        DecodeIntraCBP();
        if (this->coded_block_pattern)
            DecodeQp();
        Decode4x4ACResidual(16);
        this->ConstructIMacroBlock();
    }

    // Each block's prev_intra_pred_mode_flag, then its rem_intra_pred_mode when the flag is clear;
    // the 4x4 and 8x8 forms differ only in the number of blocks.
    template <int blocks>
    void DecodeIntraPredModeElements(uint8_t (&flag)[blocks], uint8_t (&rem)[blocks]) {
        for (int k = 0; k < blocks; ++k) {
            flag[k] = uint8_t(GetBit(bitStream));
            rem[k] = flag[k] ? 0 : uint8_t(GetBits(bitStream, 3));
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

    // The residual of a macroblock with the 8x8 transform: each coded 8x8 block arrives as four
    // interleaved 4x4 parts that fill one 64-value block through the runs of the scan, then
    // chroma as with the 4x4 transform. A coded block keeps its slot and its four lumaCBP bits
    // even when no part has a coefficient: the construction finds the slots by those bits.
    void Decode8x8ACResidual() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        uint32_t lumaA[4];
        uint32_t chromaA[2][4];
        uint32_t lumaB[4];
        uint32_t chromaB[2][2];
        const bool haveA = this->GetLeftNeighbourACCoeffNum(lumaA, chromaA) != 0;
        const bool haveB = this->GetAboveNeighbourACCoeffNum(lumaB, chromaB) != 0;
        const uint8_t* scan = Block8x8ScanMatrixCAVLC[mb.isField & 1];
        uint8_t* nc = mb.numCoeffs;
        const uint32_t cbp = this->coded_block_pattern;

        uint8_t counts[kLumaCountCells];
        FillLumaCounts(counts, lumaA, lumaB);
        uint32_t lumaBits = 0;
        {
            // One window for every part of the macroblock: the cache, its count and
            // place stay in registers from block to block, handed back at the end.
            H264CavlcWindow window(bitStream);
            for (uint32_t b = 0; b < 4; ++b) {
                if (!(cbp & (1u << b)))
                    continue;
                residual_t* block = this->m_pWriteCoeffsLuma;
                qvZero64ByteMemory(block, uint32_t(64 * sizeof(residual_t) / 64));
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t x = 2 * (b & 1) + (k & 1);
                    const uint32_t y = 2 * (b >> 1) + (k >> 1);
                    const uint32_t at = LumaCountCell(x, y);
                    const uint32_t nC = PredictNC(x > 0 || haveA, counts[at - 1], y > 0 || haveB, counts[at - 5]);
                    const uint32_t tc = DecodeBlock4x4CoefficientsCAVLC(window, block, 16, nC, scan + 16 * k, false);
                    // The record starts at 0: a block without coefficients stores 0.
                    counts[at] = uint8_t(tc);
                    nc[4 * y + x] = uint8_t(tc);
                }
                this->m_pWriteCoeffsLuma += 64;
                lumaBits |= 0x1Eu << (4 * b);
            }
            window.Release();
        }
        mb.lumaCBP |= lumaBits;

        if (cbp & 0x30)
            DecodeChromaResidual(haveA, chromaA, haveB, chromaB);
    }

    // The luma blocks' counts 5 to a row from cell 6: row 0 the blocks above the
    // macroblock, column 0 those to its left (0 where there are none), so that
    // every block finds both neighbours at fixed distances.
    static constexpr uint32_t kLumaCountCells = 25;
    static constexpr uint32_t LumaCountCell(uint32_t x, uint32_t y) { return 5 * y + x + 6; }
    static void FillLumaCounts(uint8_t (&counts)[kLumaCountCells], const uint32_t (&lumaA)[4],
                               const uint32_t (&lumaB)[4]) {
        std::memset(counts, 0, sizeof counts);
        for (uint32_t i = 0; i < 4; ++i) {
            counts[1 + i] = uint8_t(lumaB[i]);
            counts[5 * (i + 1)] = uint8_t(lumaA[i]);
        }
    }

    void DecodeChromaIntraPredMode() {
        const uint32_t mode = GetUExpGolombCode(bitStream);
        if (mode > 3)
            throw 0;
        this->m_pMbInfo->chromaIntraPredMode = uint8_t(mode);
    }

    void DecodeIntraCBP() {
        const uint32_t codeNum = GetUExpGolombCode(bitStream);
        if (codeNum > 47)
            throw 0;
        this->coded_block_pattern = codeNumToIntraCodedBlockPattern[codeNum];
    }

    void DecodeQp() {
        const int64_t delta = GetSExpGolombCode(bitStream);
        const int64_t offset = this->QpBdOffsetY;
        const int64_t range = 52 + offset;
        // 64 bits: a damaged delta near the 32-bit limits must not overflow.
        int64_t qp = (int64_t(this->QPyPrev) + delta + 52 + 2 * offset) % range - offset;
        qp = std::clamp<int64_t>(qp, -offset, 51);
        this->QPyPrev = int32_t(qp);
        this->m_pMbInfo->QPy = int32_t(qp);
    }

    void DecodeIntraDCResidual() {
        const uint32_t tc = qvDecodeBlock4x4Coefficients_CAVLC(this->m_pWriteCoeffsLuma, bitStream, 16,
                                                               this->GetDCDecodingContext(),
                                                               Block4x4ScanMatrices[this->m_pMbInfo->isField & 1], 1);
        if (tc) {
            this->m_pMbInfo->lumaCBP = 1;
            this->m_pWriteCoeffsLuma += 16;
        }
    }

    void Decode4x4ACResidual(uint32_t maxNumCoeff) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        uint32_t lumaA[4];
        uint32_t chromaA[2][4];
        uint32_t lumaB[4];
        uint32_t chromaB[2][2];
        const bool haveA = this->GetLeftNeighbourACCoeffNum(lumaA, chromaA) != 0;
        const bool haveB = this->GetAboveNeighbourACCoeffNum(lumaB, chromaB) != 0;
        const uint8_t* scan = Block4x4ScanMatrices[mb.isField & 1];
        uint8_t* nc = mb.numCoeffs;
        const uint32_t cbp = this->coded_block_pattern;

        uint8_t counts[kLumaCountCells];
        FillLumaCounts(counts, lumaA, lumaB);
        uint32_t lumaBits = 0;
        {
            // One window for every block of the macroblock, as with the 8x8 transform.
            H264CavlcWindow window(bitStream);
            residual_t* write = this->m_pWriteCoeffsLuma;
            for (uint32_t q = 0; q < 4; ++q) {
                if (!(cbp & (1u << q)))
                    continue;
                for (uint32_t k = 4 * q; k < 4 * q + 4; ++k) {
                    const uint32_t raster = Luma4x4BlkIdxToRaster[k];
                    const uint32_t x = raster & 3;
                    const uint32_t y = raster >> 2;
                    const uint32_t at = LumaCountCell(x, y);
                    // Blocks inside the macroblock are always available.
                    const uint32_t nC = PredictNC(x > 0 || haveA, counts[at - 1], y > 0 || haveB, counts[at - 5]);
                    const uint32_t tc = DecodeBlock4x4CoefficientsCAVLC(window, write, maxNumCoeff, nC, scan, true);
                    // Whether a block has coefficients is close to a coin toss: the
                    // bookkeeping takes no branch on it. The record starts at 0.
                    const uint32_t coded = tc != 0;
                    counts[at] = uint8_t(tc);
                    nc[raster] = uint8_t(tc);
                    lumaBits |= coded << (1 + k);
                    write += 16 * coded;
                }
            }
            this->m_pWriteCoeffsLuma = write;
            window.Release();
        }
        mb.lumaCBP |= lumaBits;

        if (cbp & 0x30)
            DecodeChromaResidual(haveA, chromaA, haveB, chromaB);
    }

    // Chroma DC, then the AC blocks when coded_block_pattern says so, with the neighbour counts
    // fetched for the luma blocks.
    void DecodeChromaResidual(bool haveA, const uint32_t (&chromaA)[2][4], bool haveB, const uint32_t (&chromaB)[2][2]) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        const uint8_t* scan = Block4x4ScanMatrices[mb.isField & 1];
        uint8_t* nc = mb.numCoeffs;
        const uint32_t cbp = this->coded_block_pattern;
        uint32_t chromaBits[2] = {0, 0};
        for (uint32_t c = 0; c < 2; ++c) {
            uint32_t tc;
            if constexpr (chroma_format == Chroma422)
                tc = qvDecodeChroma422DCCoefficients_CAVLC(this->m_pWriteCoeffsChroma, bitStream);
            else
                tc = qvDecodeChroma420DCCoefficients_CAVLC(this->m_pWriteCoeffsChroma, bitStream);
            if (tc) {
                chromaBits[c] |= 1;
                this->m_pWriteCoeffsChroma += 16;
            }
        }
        if (cbp & 0x20) {
            // 2 x 2 blocks per plane in 4:2:0, 2 x 4 in 4:2:2, in raster order.
            constexpr uint32_t blocks = chroma_format == Chroma422 ? 8 : 4;
            H264CavlcWindow window(bitStream);
            residual_t* write = this->m_pWriteCoeffsChroma;
            for (uint32_t c = 0; c < 2; ++c) {
                uint8_t* cc = nc + 16 + 16 * c;
                // The plane's counts 3 to a row, as the luma ones: row 0 above the
                // macroblock, column 0 to its left.
                uint8_t counts[3 * (blocks / 2 + 1)] = {};
                for (uint32_t x = 0; x < 2; ++x)
                    counts[1 + x] = uint8_t(chromaB[c][x]);
                for (uint32_t y = 0; y < blocks / 2; ++y)
                    counts[3 * (y + 1)] = uint8_t(chromaA[c][y]);
                uint32_t bits = 0;
                for (uint32_t k = 0; k < blocks; ++k) {
                    const uint32_t x = k & 1;
                    const uint32_t y = k >> 1;
                    const uint32_t at = 3 * y + x + 4;
                    const uint32_t nC = PredictNC(x > 0 || haveA, counts[at - 1], y > 0 || haveB, counts[at - 3]);
                    const uint32_t tc = DecodeBlock4x4CoefficientsCAVLC(window, write, 15, nC, scan, true);
                    const uint32_t coded = tc != 0;
                    counts[at] = uint8_t(tc);
                    cc[k] = uint8_t(tc);
                    bits |= coded << (1 + k);
                    write += 16 * coded;
                }
                chromaBits[c] |= bits;
            }
            this->m_pWriteCoeffsChroma = write;
            window.Release();
        }
        mb.chromaCBP[0] |= chromaBits[0];
        mb.chromaCBP[1] |= chromaBits[1];
    }

    // mb_type of a P slice: an inter row of the table, or the intra types from code 5 on.
    void DecodePMacroBlockType(uint32_t code) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (code >= 5) {
            DecodeIntraMacroBlockType(code - 5);
            return;
        }
        const H264_P_MB_PARAM_CAVLC& row = H264PMacroBlockParamCAVLC[code];
        mb.mb_type = row.mbType;
        mb.mbDivType = row.divType;
        std::memset(mb.predType, PredForward, 16);
        this->numParts[0] = row.numParts;
        this->numMV[0] = row.numMV;
    }

    // Everything of a P inter macroblock after mb_type: sub_mb_type, ref_idx, mvd, then the
    // vectors, coded_block_pattern, mb_qp_delta and the residual.
    void DecodePMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (mb.mbDivType == Div_8x8) {
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t c = GetUExpGolombCode(bitStream);
                // Table 7-17 has four P sub-macroblock types.
                if (c > 3)
                    throw 0;
                mb.blockDivType[i] = uint8_t(c + Div_8x8);
                this->SubMbPartSizeLessThan8x8Flag |= c;
                this->numMV[0] += c == 0 ? 1 : c == 3 ? 4 : 2;
            }
        }
        if (mb.mb_type == P_8x8ref0)
            mb.mb_type = P_8x8;
        else
            DecodeReferenceIndiciesMacroBlock(PredForward);
        for (uint32_t k = 0; k < this->numMV[0]; ++k) {
            this->mvd_lx[0][k].x = int16_t(uint32_t(GetSExpGolombCode(bitStream)));
            this->mvd_lx[0][k].y = int16_t(uint32_t(GetSExpGolombCode(bitStream)));
        }
        this->ReconstructMotionVectorsPMacroBlock();
        this->SetReferenceNumbersMacroBlock(PredForward);
        DecodeInterCBP();
        if constexpr (profile == High) {
            if (this->m_pPicParamSet->transform_8x8_mode_flag && (this->coded_block_pattern & 15) &&
                !this->SubMbPartSizeLessThan8x8Flag)
                mb.transform_size_8x8_flag = uint8_t(GetBit(bitStream));
        }
        if (this->coded_block_pattern)
            DecodeQp();
        if (mb.transform_size_8x8_flag)
            Decode8x8ACResidual();
        else
            Decode4x4ACResidual(16);
    }

    // ref_idx of one list for every partition that uses it. An index past the active range
    // names a list entry the slice never filled: the stream is damaged.
    void DecodeReferenceIndiciesMacroBlock(eH264PredType predType) {
        const uint32_t l = predType == PredForward ? 0 : 1;
        const uint32_t n = this->numParts[l];
        const uint32_t range = this->m_pSlcHeader->num_ref_idx_lx_active_minus1[l];
        if (n == 0 || range == 0)
            return;
        uint32_t values[4];
        for (uint32_t i = 0; i < n && i < 4; ++i) {
            const uint32_t v = range == 1 ? 1 - GetBit(bitStream) : GetUExpGolombCode(bitStream);
            if (v > range)
                throw 0;
            values[i] = v;
        }
        H264_MB_INFO& mb = *this->m_pMbInfo;
        uint8_t* refIdx = mb.refIdx[l];
        uint32_t k = 0;
        auto uses = [&](uint32_t block) { return (mb.predType[block] & predType) != 0 && k < n && k < 4; };
        switch (mb.mbDivType) {
            case Div_16x16: SetBlockParameters16x16(refIdx, values[0]); break;
            case Div_16x8:
                for (uint32_t b : {0u, 8u})
                    if (uses(b))
                        SetBlockParameters16x8(refIdx + b, values[k++]);
                break;
            case Div_8x16:
                for (uint32_t b : {0u, 2u})
                    if (uses(b))
                        SetBlockParameters8x16(refIdx + b, values[k++]);
                break;
            default:
                for (uint32_t b : {0u, 2u, 8u, 10u})
                    if (uses(b))
                        SetBlockParameters8x8(refIdx + b, values[k++]);
                break;
        }
    }

    void DecodeInterCBP() {
        const uint32_t codeNum = GetUExpGolombCode(bitStream);
        if (codeNum > 47)
            throw 0;
        this->coded_block_pattern = codeNumToInterCodedBlockPattern[codeNum];
    }

    // mb_skip_run: whether the current macroblock is skipped. The run counts down across rows
    // in the decoding context. A run the slice's data ends behind skips the rest of the slice:
    // no macroblock is parsed from the stop bit.
    bool DecodeSkipping() {
        H264_DECODING_CONTEXT& dec = this->m_decCtx;
        uint32_t v = dec.mb_skip_run;
        if (v == 0) {
            v = GetUExpGolombCode(bitStream);
            if (v != 0 && !IsThereMoreData())
                v = std::max(v, (dec.mbLast - dec.mbFirst) * dec.mbUnit + 1);
        } else {
            v -= 1;
        }
        dec.mb_skip_run = v;
        this->m_pMbInfo->mb_skip_type = v ? Mb_Skip : Mb_Regular;
        return v != 0;
    }
    bool DecodeSkippingPSlice() { return DecodeSkipping(); }
    bool DecodeSkippingBSlice() { return DecodeSkipping(); }

    // mb_type of a B slice: a row of Table 7-14, or the intra types from code 23 on.
    void DecodeBMacroBlockType(uint32_t code) {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (code >= 23) {
            DecodeIntraMacroBlockType(code - 23);
            return;
        }
        const H264_B_MB_PARAM& row = H264BMacroBlockParam[code];
        mb.mb_type = row.mbType;
        mb.mbDivType = row.divType;
        std::memcpy(mb.predType, row.predType, 16);
        for (uint32_t l = 0; l < 2; ++l)
            this->numParts[l] = this->numMV[l] = row.numParts[l];
    }

    // Everything of a B macroblock after mb_type but B_Direct_16x16: sub_mb_type, ref_idx and
    // mvd of both lists, then the vectors, coded_block_pattern, mb_qp_delta and the residual.
    void DecodeBMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        if (mb.mbDivType == Div_8x8) {
            const bool inference = this->m_pSeqParamSet->direct_8x8_inference_flag != 0;
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t c = GetUExpGolombCode(bitStream);
                // Table 7-18 has thirteen B sub-macroblock types.
                if (c > 12)
                    throw 0;
                const H264_B_BLOCK_PARAM& r = H264BBlockParam[c];
                mb.blockDivType[i] = uint8_t(r.blockDivType);
                if (r.predType & PredForward) {
                    this->numMV[0] += r.numMVFwd;
                    this->numParts[0] += 1;
                }
                if (r.predType & PredBackward) {
                    this->numMV[1] += r.numMVBwd;
                    this->numParts[1] += 1;
                }
                this->SubMbPartSizeLessThan8x8Flag |= c == 0 ? uint32_t(!inference) : uint32_t(c > 3);
                mb.blockDirectFlag[i] = uint8_t(c == 0);
                const uint32_t b = (i & 1) * 2 + (i >> 1) * 8;
                SetBlockParameters8x8(mb.predType + b, uint8_t(r.predType));
            }
        }
        DecodeReferenceIndiciesMacroBlock(PredForward);
        DecodeReferenceIndiciesMacroBlock(PredBackward);
        for (uint32_t l = 0; l < 2; ++l)
            for (uint32_t k = 0; k < this->numMV[l] && k < 16; ++k) {
                this->mvd_lx[l][k].x = int16_t(uint32_t(GetSExpGolombCode(bitStream)));
                this->mvd_lx[l][k].y = int16_t(uint32_t(GetSExpGolombCode(bitStream)));
            }
        this->ReconstructMotionVectorsBMacroBlock();
        this->SetReferenceNumbersMacroBlock(PredForward);
        this->SetReferenceNumbersMacroBlock(PredBackward);
        DecodeInterCBP();
        if constexpr (profile == High) {
            if (this->m_pPicParamSet->transform_8x8_mode_flag && (this->coded_block_pattern & 15) &&
                !this->SubMbPartSizeLessThan8x8Flag)
                mb.transform_size_8x8_flag = uint8_t(GetBit(bitStream));
        }
        DecodeInterQpAndResidual();
    }

    // B_Direct_16x16 (told by its skip type, as under CABAC): direct prediction of the whole
    // macroblock, then coded_block_pattern, mb_qp_delta and the residual.
    void DecodeDirectBMacroBlock() {
        H264_MB_INFO& mb = *this->m_pMbInfo;
        mb.mb_skip_type = Mb_Direct;
        this->DecodeSkipBMacroBlock();
        DecodeInterCBP();
        if constexpr (profile == High) {
            if (this->m_pPicParamSet->transform_8x8_mode_flag && (this->coded_block_pattern & 15) &&
                this->m_pSeqParamSet->direct_8x8_inference_flag)
                mb.transform_size_8x8_flag = uint8_t(GetBit(bitStream));
        }
        DecodeInterQpAndResidual();
    }

    void DecodeInterQpAndResidual() {
        if (this->coded_block_pattern)
            DecodeQp();
        if (this->m_pMbInfo->transform_size_8x8_flag)
            Decode8x8ACResidual();
        else
            Decode4x4ACResidual(16);
    }

    // mb_field_decoding_flag of an MBAFF pair.
    uint32_t DecodeMbPairStructure() { return GetBit(bitStream); }

    // more_rbsp_data(): false at the stop bit followed by zero bits only.
    bool IsThereMoreData() const {
        const H264_BIT_STREAM& bs = bitStream;
        if (bs.pbCur < bs.pbSrcEnd - 1)
            return true;
        const int64_t bitsLeft = int64_t(bs.numBits) - 8 * int64_t(bs.pbCur - bs.pbSrcEnd);
        if (bitsLeft < 1)
            return false;
        if (bitsLeft > 8)
            return true;
        H264_BIT_STREAM copy = bs;
        const uint32_t v = PeekBits(copy, uint32_t(bitsLeft));
        return (v & ((1u << (bitsLeft - 1)) - 1)) != 0;
    }
    // CAVLC has no end_of_slice_flag: the end is the end of the data.
    bool DecodeEndOfSlice() const { return !IsThereMoreData(); }

    H264_BIT_STREAM bitStream{};
};

}  // namespace QuovantSoftware

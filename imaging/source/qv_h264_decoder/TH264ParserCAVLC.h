// The macroblock layer under CAVLC: intra macroblock types, prediction modes, coded block
// pattern, QP, the residual of the 4x4 transform with 4:2:0 or 4:2:2 chroma, and I_PCM. A
// syntax error throws int 0.
#pragma once

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/IH264Processor.h"
#include "qv_h264_decoder/qv_h264_bit_stream.h"
#include "qv_h264_decoder/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

// Reads one intra macroblock at a time from a CAVLC bit stream and leaves its reconstruction to
// the Construct methods of the base constructor_t. ProcessIntraMacroBlock picks a path by mb_type;
// every read moves bitStream on, so the calls in a path must stay in stream order. Results travel
// through the base: the fields of *m_pMbInfo, coded_block_pattern, QPyPrev and two coefficient
// write pointers, which advance by 16 only for a block that has coefficients. QPyPrev carries over
// from one macroblock to the next.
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
            // PCM samples start on a byte boundary, so the alignment comes before they are read,
            // and the reload comes before the next syntax element. No QP delta is read on this
            // path.
            AlignBitStream(bitStream);
            this->DecodePCMMacroBlock(bitStream);
            this->ConstructPCMMacroBlock();
            ReloadBitStream(bitStream);
            return;
        }
        if (mb.mb_type == I_16x16) {
            DecodeChromaIntraPredMode();
            // Unconditional here, unlike the paths below: an I_16x16 macroblock carries a QP delta
            // even when its coded block pattern is 0.
            DecodeQp();
            DecodeIntraDCResidual();
            // 15, not 16: the DC coefficient of each block has already come in the separate DC
            // block.
            Decode4x4ACResidual(15);
            this->ConstructI16x16MacroBlock();
            return;
        }
        if constexpr (profile == High) {
            // The order of the && matters: the flag's bit is in the stream only when the picture
            // parameter set enables the 8x8 transform, and GetBit consumes it.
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
        // With a pattern of 0 the stream holds no delta; reading one would eat bits of the next
        // macroblock.
        if (this->coded_block_pattern)
            DecodeQp();
        Decode4x4ACResidual(16);
        this->ConstructIMacroBlock();
    }

    void DecodeLuma4x4IntraPredModes() {
        uint8_t flag[16];
        uint8_t rem[16];
        // The 3-bit remainder follows only a flag of 0, so a block takes 1 or 4 bits. All sixteen
        // pairs are collected before the base derives the modes.
        for (int k = 0; k < 16; ++k) {
            flag[k] = uint8_t(GetBit(bitStream));
            rem[k] = flag[k] ? 0 : uint8_t(GetBits(bitStream, 3));
        }
        this->SetLuma4x4IntraPredModes(flag, rem);
    }

    // The 8x8 transform under CAVLC comes with the 8x8 residual.
    void DecodeLuma8x8IntraPredModes() { throw 0; }
    void Decode8x8ACResidual() { throw 0; }

    void DecodeChromaIntraPredMode() {
        const uint32_t mode = GetUExpGolombCode(bitStream);
        if (mode > 3)
            throw 0;
        this->m_pMbInfo->chromaIntraPredMode = uint8_t(mode);
    }

    void DecodeIntraCBP() {
        const uint32_t codeNum = GetUExpGolombCode(bitStream);
        // Keeps the table index below within its 48 entries, 0 to 47.
        if (codeNum > 47)
            throw 0;
        this->coded_block_pattern = codeNumToIntraCodedBlockPattern[codeNum];
    }

    // Adds the delta to the previous QP and wraps it into -offset to 51. With offset 0, a previous
    // QP of 50 and a delta of 5 give 107 % 52 = 3.
    void DecodeQp() {
        const int64_t delta = GetSExpGolombCode(bitStream);
        const int64_t offset = this->QpBdOffsetY;
        const int64_t range = 52 + offset;
        // 64 bits: a damaged delta near the 32-bit limits must not overflow.
        int64_t qp = (int64_t(this->QPyPrev) + delta + 52 + 2 * offset) % range - offset;
        // The remainder takes the sign of its dividend, so a delta far below the legal range
        // leaves it negative: QP 10 with delta -100 gives -38, held here to 0.
        qp = std::clamp<int64_t>(qp, -offset, 51);
        this->QPyPrev = int32_t(qp);
        this->m_pMbInfo->QPy = int32_t(qp);
    }

    void DecodeIntraDCResidual() {
        const uint32_t tc = qvDecodeBlock4x4Coefficients_CAVLC(this->m_pWriteCoeffsLuma, bitStream, 16,
                                                               this->GetDCDecodingContext(),
                                                               Block4x4ScanMatrices[this->m_pMbInfo->isField & 1], 1);
        if (tc) {
            // Bit 0 stands for the DC block; Decode4x4ACResidual adds bits 1 to 16 for the 4x4
            // blocks.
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
        // Counts are written only when non-zero, yet read as neighbours of later blocks, so the
        // array has to be zero on entry for blocks without coefficients.
        uint8_t* nc = mb.numCoeffs;
        const uint32_t cbp = this->coded_block_pattern;

        uint32_t lumaBits = 0;
        for (uint32_t q = 0; q < 4; ++q) {
            // Each of the low four bits covers one 8x8 quadrant; a clear bit means its four blocks
            // have no bits in the stream.
            if (!(cbp & (1u << q)))
                continue;
            for (uint32_t k = 4 * q; k < 4 * q + 4; ++k) {
                const uint32_t raster = Luma4x4BlkIdxToRaster[k];
                const uint32_t x = raster & 3;
                const uint32_t y = raster >> 2;
                // Blocks inside the macroblock are always available.
                const bool inA = x > 0;
                const bool inB = y > 0;
                // Neighbours come from this macroblock where possible, else from the adjoining
                // ones. Raster 4 has x 0 and y 1, so its left count is lumaA[1] and its upper one
                // nc[0].
                const uint32_t nC = PredictNC(inA || haveA, inA ? nc[raster - 1] : lumaA[y], inB || haveB,
                                              inB ? nc[raster - 4] : lumaB[x]);
                const uint32_t tc =
                    qvDecodeBlock4x4Coefficients_CAVLC(this->m_pWriteCoeffsLuma, bitStream, maxNumCoeff, nC, scan, 1);
                // An empty block leaves the write pointer alone and the next block reuses its
                // slot. The stored blocks are thus packed, and the bits of lumaCBP tell which
                // blocks they belong to.
                if (tc) {
                    nc[raster] = uint8_t(tc);
                    lumaBits |= 1u << (1 + k);
                    this->m_pWriteCoeffsLuma += 16;
                }
            }
        }
        mb.lumaCBP |= lumaBits;

        // Either bit announces chroma DC; 0x20 alone announces AC, tested further down.
        if ((cbp & 0x30) == 0)
            return;
        uint32_t chromaBits[2] = {0, 0};
        // The DC blocks of both planes precede any chroma AC in the stream, so this loop cannot be
        // merged with the next.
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
            for (uint32_t c = 0; c < 2; ++c) {
                // Chroma counts follow the 16 luma ones: the first plane starts at entry 16, the
                // second at 32.
                uint8_t* cc = nc + 16 + 16 * c;
                for (uint32_t k = 0; k < blocks; ++k) {
                    const uint32_t x = k & 1;
                    const uint32_t y = k >> 1;
                    const bool inA = x > 0;
                    const bool inB = y > 0;
                    const uint32_t nC = PredictNC(inA || haveA, inA ? cc[k - 1] : chromaA[c][y], inB || haveB,
                                                  inB ? cc[k - 2] : chromaB[c][x]);
                    const uint32_t tc =
                        qvDecodeBlock4x4Coefficients_CAVLC(this->m_pWriteCoeffsChroma, bitStream, 15, nC, scan, 1);
                    if (tc) {
                        cc[k] = uint8_t(tc);
                        chromaBits[c] |= 1u << (1 + k);
                        this->m_pWriteCoeffsChroma += 16;
                    }
                }
            }
        }
        mb.chromaCBP[0] |= chromaBits[0];
        mb.chromaCBP[1] |= chromaBits[1];
    }

    // more_rbsp_data(): false at the stop bit followed by zero bits only.
    bool IsThereMoreData() const {
        const H264_BIT_STREAM& bs = bitStream;
        if (bs.pbCur < bs.pbSrcEnd - 1)
            return true;
        // Unread bits are those counted by numBits plus 8 for each byte before the end; once pbCur
        // has passed the end, the term subtracts instead.
        const int64_t bitsLeft = int64_t(bs.numBits) - 8 * int64_t(bs.pbCur - bs.pbSrcEnd);
        if (bitsLeft < 1)
            return false;
        if (bitsLeft > 8)
            return true;
        // Peeking works on a copy, so this const query leaves the parsing position untouched.
        H264_BIT_STREAM copy = bs;
        const uint32_t v = PeekBits(copy, uint32_t(bitsLeft));
        // The mask drops the leading bit, which is the stop bit when the data has ended. With 3
        // bits left, 100 gives 0 and ends the slice, while 101 gives 1 and means more data.
        return (v & ((1u << (bitsLeft - 1)) - 1)) != 0;
    }
    // CAVLC has no end_of_slice_flag: the end is the end of the data.
    bool DecodeEndOfSlice() const { return !IsThereMoreData(); }

    H264_BIT_STREAM bitStream{};
};

}  // namespace QuovantSoftware

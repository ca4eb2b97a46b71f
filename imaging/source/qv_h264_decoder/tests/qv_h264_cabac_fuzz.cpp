// Fuzz target: the CABAC engine on arbitrary bytes at the very end of a size + 1024 allocation,
// with I_PCM hand-overs, capped bypass runs, the residual block decoders (every shape, frame
// and field offsets, 16- and 32-bit rows, each block in its own exact-size allocation), ref_idx
// and mvd, and the parser's type readers, macroblock residual and P and B inter syntax over
// random neighbour records, in frame and MBAFF form, and its residual of 8x8-transform
// macroblocks (random patterns, neighbours, chroma formats and coefficient widths), until the
// data and its padding are used up.
#include <cstring>
#include <memory>

#include "h264_residual_state.h"
#include "qv_h264_decoder/macroblock/CH264Constructor.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

using namespace QuovantSoftware;

namespace {

// One residual block of shape 0 (4x4, maxNumCoeff 16), 1 (AC, 15), 2 (4:2:0 DC), 3 (4:2:2 DC)
// or 4 (8x8).
template <typename coeff_t>
void DecodeResidualBlockAs(H264_BIT_STREAM_CABAC& bs, uint32_t shape, uint32_t state) {
    const uint32_t field = (state >> 4) & 1;
    const uint32_t* base = ctxIdxOffset4x4[field];
    const uint8_t* scan = Block4x4ScanMatrices[field];
    const bool alt = (state >> 5) & 1;
    const size_t n = shape == 2 ? 4 : shape == 3 ? 8 : shape == 4 ? 64 : 16;
    std::unique_ptr<coeff_t[]> out(new coeff_t[n]);
    switch (shape) {
        case 0: qvDecodeBlock4x4Coefficients_CABAC(out.get(), bs, 16, base, alt ? LUMA_DC_LEVELS : LUMA_LEVELS, scan); break;
        case 1: qvDecodeBlock4x4Coefficients_CABAC(out.get(), bs, 15, base, alt ? LUMA_AC_LEVELS : CHROMA_AC_LEVELS, scan); break;
        case 2: qvDecodeChroma420DCCoefficients_CABAC(out.get(), bs, base); break;
        case 3: qvDecodeChroma422DCCoefficients_CABAC(out.get(), bs, base); break;
        default:
            qvDecodeBlock8x8Coefficients_CABAC(out.get(), bs, ctxIdxOffset8x8[field], ctxIdxIncSignificantCoeffFlag[field],
                                               Block8x8ScanMatrixCABAC[field]);
            break;
    }
}

// One macroblock's Decode8x8ACResidual on the engine's state; the luma and chroma areas each in
// an exact-size allocation.
template <eChromaFormat chroma_format, class datatypes_t>
void DecodeResidual8x8As(H264_BIT_STREAM_CABAC& bs, uint32_t state) {
    using residual_t = typename datatypes_t::residual_t;
    using parser_t = TH264ParserCABAC<High, Frame, chroma_format, datatypes_t, H264ResidualState<residual_t>>;
    parser_t p;
    H264_MB_INFO cur{}, left{}, above{};
    cur.mb_type = (state & 1) ? I_8x8 : P_8x8;
    cur.isField = uint8_t((state >> 1) & 1);
    cur.transform_size_8x8_flag = 1;
    left.lumaCBP = state * 2654435761u;
    left.chromaCBP[0] = state >> 7;
    left.chromaCBP[1] = state >> 11;
    above.lumaCBP = state * 40503u;
    above.chromaCBP[0] = state >> 13;
    above.chromaCBP[1] = state >> 3;
    p.m_pMbInfo = &cur;
    for (H264_MB_INFO*& l : p.m_pLeftMb)
        l = (state >> 2) & 1 ? &left : nullptr;
    p.m_pAboveMb = (state >> 3) & 1 ? &above : nullptr;
    p.coded_block_pattern = (state >> 4) % 48;
    std::unique_ptr<residual_t[]> luma(new residual_t[256]);
    std::unique_ptr<residual_t[]> chroma(new residual_t[chroma_format == Chroma422 ? 18 * 16 : 10 * 16]);
    p.m_pWriteCoeffsLuma = luma.get();
    p.m_pWriteCoeffsChroma = chroma.get();
    std::memcpy(&p.bitStream, &bs, sizeof(bs));
    p.Decode8x8ACResidual();
    std::memcpy(&bs, &p.bitStream, sizeof(bs));
    if (p.m_pWriteCoeffsLuma > luma.get() + 256)
        __builtin_trap();
}

void DecodeResidual8x8(H264_BIT_STREAM_CABAC& bs, uint32_t state) {
    switch ((state >> 9) & 3) {
        case 0: DecodeResidual8x8As<Chroma420, data_types_8bit>(bs, state); break;
        case 1: DecodeResidual8x8As<Chroma420, data_types_16bit>(bs, state); break;
        case 2: DecodeResidual8x8As<Chroma422, data_types_8bit>(bs, state); break;
        default: DecodeResidual8x8As<Chroma422, data_types_16bit>(bs, state); break;
    }
}

void DecodeResidualBlock(H264_BIT_STREAM_CABAC& bs, uint32_t shape, uint32_t state) {
    if ((state >> 7) & 1)
        DecodeResidualBlockAs<int32_t>(bs, shape, state);
    else
        DecodeResidualBlockAs<int16_t>(bs, shape, state);
}

// The walk's members with the parser's own types: a coefficient area of the decoder's size,
// the reference numbers left out (they need pictures).
struct FuzzWalk : CH264Decompressor {
    H264_DECODING_CONTEXT m_decCtx{};
    int16_t coeffs[816] = {};
    int16_t* m_pWriteCoeffsLuma = coeffs;
    int16_t* m_pWriteCoeffsChroma = coeffs + 272;
    void SetReferenceNumbersMacroBlock(eH264PredType) {}
};

template <ePicStructure S>
struct FuzzParser : TH264ParserCABAC<Main, S, Chroma420, data_types_8bit, FuzzWalk> {
    H264_MB_INFO records[3] = {};  // current, left, above
    H264_SLICE_HEADER header{};
    H264_SEQ_PARAM_SET sps{};
    H264_PIC_PARAM_SET pps{};
};

uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A neighbour record of any kind and content the walk could leave, or none.
H264_MB_INFO* RandomRecord(H264_MB_INFO& r, uint32_t& state) {
    if (Next(state) % 5 == 0)
        return nullptr;
    static constexpr eH264MbType kTypes[] = {I_PCM, I_16x16, I_4x4, P_16x16, P_16x8, P_8x16, P_8x8,
                                             B_16x16, B_8x8, B_Direct};
    r = {};
    r.mb_type = kTypes[Next(state) % 10];
    r.mb_skip_type = eH264MbSkipType(int32_t(Next(state) % 3));
    r.isField = uint8_t(Next(state) & 1);
    r.transform_size_8x8_flag = uint8_t(Next(state) & 1);
    r.coded_block_pattern = Next(state) % 48;
    r.lumaCBP = Next(state) & 0x1FFFF;
    r.chromaCBP[0] = Next(state) & 0x1FF;
    r.chromaCBP[1] = Next(state) & 0x1FF;
    for (uint32_t i = 0; i < 4; ++i)
        r.blockDirectFlag[i] = uint8_t(Next(state) & 1);
    for (uint32_t b = 0; b < 16; ++b) {
        r.predType[b] = uint8_t(Next(state) & 3);
        for (uint32_t l = 0; l < 2; ++l) {
            r.refIdx[l][b] = uint8_t(Next(state) % 32);
            r.mvd[l][b].scalar = Next(state) * 2654435761u;
            r.mv[l][b].scalar = Next(state) * 2246822519u;
        }
    }
    return &r;
}

// One syntax reader of the parser on the engine, its records drawn from state.
template <ePicStructure S>
void ParseWith(FuzzParser<S>& p, uint32_t op, uint32_t& state) {
    H264_MB_INFO& mb = p.records[0];
    mb = {};
    mb.isField = uint8_t(Next(state) & 1);
    p.m_pMbInfo = &mb;
    H264_MB_INFO* left = RandomRecord(p.records[1], state);
    for (auto*& l : p.m_pLeftMb)
        l = left;
    p.m_pAboveMb = RandomRecord(p.records[2], state);
    p.m_pAboveRightMb = Next(state) & 1 ? p.m_pAboveMb : nullptr;
    for (auto*& l : p.m_pAboveLeftMb)
        l = Next(state) & 1 ? left : nullptr;
    p.m_pSlcHeader = &p.header;
    p.m_pSeqParamSet = &p.sps;
    p.m_pPicParamSet = &p.pps;
    p.header.num_ref_idx_lx_active_minus1[0] = uint8_t(Next(state) % 32);
    p.header.num_ref_idx_lx_active_minus1[1] = uint8_t(Next(state) % 32);
    p.sps.direct_8x8_inference_flag = uint8_t(Next(state) & 1);
    p.numParts[0] = p.numParts[1] = p.numMV[0] = p.numMV[1] = 0;
    p.SubMbPartSizeLessThan8x8Flag = 0;
    p.m_pWriteCoeffsLuma = p.coeffs;
    p.m_pWriteCoeffsChroma = p.coeffs + 272;
    switch (op) {
        case 0: p.DecodePMacroBlockType(); break;
        case 1: p.DecodeBMacroBlockType(); break;
        case 2: p.DecodeSubBlockTypesBMacroBlock(); break;
        case 3:
            // An inter P macroblock from its mb_type to its vectors.
            p.DecodePMacroBlockType();
            if (mb.mb_type & INTER_MB) {
                if (mb.mbDivType == Div_8x8)
                    p.DecodeSubBlockTypesPMacroBlock();
                p.DecodeReferenceIndiciesMacroBlock(PredForward);
                p.DecodeMotionVectorsPMacroBlock();
            }
            break;
        case 4:
            // ref_idx and mvd of a B macroblock's two lists.
            p.DecodeBMacroBlockType();
            if (mb.mbDivType == Div_8x8 && mb.mb_type != B_Direct)
                p.DecodeSubBlockTypesBMacroBlock();
            p.DecodeReferenceIndiciesMacroBlock(PredForward);
            p.DecodeReferenceIndiciesMacroBlock(PredBackward);
            if ((mb.mb_type & INTER_MB_BWD) != 0 && mb.mb_type != B_Direct) {
                p.template DecodeMotionVectorDifferencesBMacroBlock<0>();
                p.template DecodeMotionVectorDifferencesBMacroBlock<1>();
            }
            break;
        default:
            // The residual of an intra or inter macroblock with any pattern.
            mb.mb_type = Next(state) & 1 ? I_4x4 : P_16x16;
            p.coded_block_pattern = Next(state) % 48;
            p.Decode4x4ACResidual(Next(state) & 1 ? 16 : 15);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> buf(new uint8_t[size + SOURCE_SAFE_GUARD]);
    if (size)
        std::memcpy(buf.get(), data, size);
    std::memset(buf.get() + size, 0xFF, SOURCE_SAFE_GUARD);
    auto frame = std::make_unique<FuzzParser<Frame>>();
    auto mbaff = std::make_unique<FuzzParser<MBAFF>>();
    H264_BIT_STREAM_CABAC& bs = frame->bitStream;
    std::memset(&bs, 0, sizeof(bs));
    InitializeBitStream(bs, buf.get(), buf.get() + size);
    for (size_t i = 0; i < CABAC_CONTEXT_NUMBER; ++i)
        bs.context[i] = uint8_t(size ? data[i % size] % 126 : 0);
    // The operations follow from the data, so every input takes its own path.
    uint32_t state = 0x9E3779B9u ^ uint32_t(size);
    try {
        InitializeCABACDecoding(bs);
        for (int step = 0; step < 200000 && !IsPastEnd(bs); ++step) {
            state = state * 1664525u + 1013904223u;
            const uint32_t op = (state >> 24) % 26;
            if (op < 9) {
                DecodeCABACBin(bs, (state >> 8) % CABAC_CONTEXT_NUMBER);
            } else if (op < 12) {
                DecodeCABACBypassBin(bs);
            } else if (op == 12) {
                DecodeCABACBypassBins(bs, 30);
            } else if (op == 13) {
                uint32_t binIdx = 1;
                DecodeCABACBins(bs, (state >> 8) % CABAC_CONTEXT_NUMBER, binIdx);
            } else if (op == 21) {
                qvDecodeReferenceIndex_CABAC(bs, (state >> 8) & 3);
            } else if (op == 22) {
                qvDecodeMotionVectorComponent_CABAC(bs, (state >> 8) & 1 ? MVD_LX_Y_CXT : MVD_LX_X_CXT,
                                                    ((state >> 9) & 3) % 3);
            } else if (op == 23) {
                ParseWith(*frame, (state >> 8) % 6, state);
            } else if (op == 24) {
                // The MBAFF form on the same engine.
                mbaff->bitStream = bs;
                ParseWith(*mbaff, (state >> 8) % 6, state);
                bs = mbaff->bitStream;
            } else if (op == 25) {
                DecodeResidual8x8(bs, state);
            } else if (op >= 16) {
                DecodeResidualBlock(bs, op - 16, state);
            } else if (DecodeCABACSymbolEnd(bs)) {
                if (op == 14)
                    break;  // end_of_slice_flag
                TerminateCABACDecoding(bs);
                AlignBitStream(bs);
                for (int s = 0; s < 384; ++s)
                    GetBits(bs, 8);
                InitializeCABACDecoding(bs);
            }
        }
    } catch (int) {
        // The bitstream error of a capped run: the row decoders conceal the rest of the slice.
    }
    return 0;
}

// The CABAC parser's inter macroblock syntax through the test-side encoder: P and B mb_type, P
// and B sub_mb_type, ref_idx and mvd with their neighbour contexts, and the order of a P
// macroblock's elements. Bin strings and context increments are written here from ITU-T H.264
// Tables 9-37 to 9-39 and clauses 9.3.3.1.1.6, 9.3.3.1.1.7 and 9.3.3.1.2; the records expected
// come from the standard's type names (Tables 7-13, 7-14, 7-17 and 7-18).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "h264_cabac_bins.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/CH264Constructor.h"
#include "qv_h264_decoder/TH264ParserCABAC.h"

using namespace QuovantSoftware;
using h264test::CabacBins;
using h264test::CabacCase;
using h264test::TestSeed;

namespace {

// The walk's members with the parser's own types; the reference numbers are only recorded.
struct WalkStandIn : CH264Decompressor {
    H264_DECODING_CONTEXT m_decCtx{};
    int16_t coeffs[1024] = {};
    int16_t* m_pWriteCoeffsLuma = coeffs;
    int16_t* m_pWriteCoeffsChroma = coeffs + 272;
    std::vector<std::string> steps;
    void SetReferenceNumbersMacroBlock(eH264PredType) { steps.push_back("refnum"); }
    void ReconstructMotionVectorsPMacroBlock() {
        steps.push_back("mv");
        CH264Decompressor::ReconstructMotionVectorsPMacroBlock();
    }
};

template <ePicStructure S>
struct TestParser : TH264ParserCABAC<Main, S, Chroma420, data_types_8bit, WalkStandIn> {
    H264_MB_INFO current{};
    H264_SLICE_HEADER header{};
    H264_SEQ_PARAM_SET sps{};
    H264_PIC_PARAM_SET pps{};
    TestParser() { Reset(); }
    void Reset() {
        current = {};
        this->m_pMbInfo = &current;
        this->m_pSlcHeader = &header;
        this->m_pSeqParamSet = &sps;
        this->m_pPicParamSet = &pps;
        for (auto*& p : this->m_pLeftMb)
            p = nullptr;
        this->m_pAboveMb = this->m_pAboveRightMb = nullptr;
        for (auto*& p : this->m_pAboveLeftMb)
            p = nullptr;
        this->numParts[0] = this->numParts[1] = 0;
        this->numMV[0] = this->numMV[1] = 0;
        this->SubMbPartSizeLessThan8x8Flag = 0;
        this->coded_block_pattern = 0;
        this->steps.clear();
    }
};
using FrameParser = TestParser<Frame>;

// Prediction of partition p of a standard type name's ("B_L0_Bi_16x8" ...): list bits.
uint8_t PredOf(const std::string& token) {
    return token == "L0" ? PredForward : token == "L1" ? PredBackward : PredBiDir;
}

// The bins of a B mb_type value (Table 9-37) with their ctxIdx (Table 9-39, offset 27: bin 0 by
// the neighbours, bin 1 increment 3, bin 2 increment 5 after b1 = 0 and 4 after b1 = 1, later
// bins 5).
std::vector<h264test::CabacBin> BMbTypeBins(const std::string& bits, uint32_t inc0) {
    std::vector<h264test::CabacBin> r;
    for (size_t i = 0; i < bits.size(); ++i) {
        uint32_t inc = i == 0 ? inc0 : i == 1 ? 3 : i == 2 ? (bits[1] == '1' ? 4 : 5) : 5;
        r.push_back({uint16_t(27 + inc), uint8_t(bits[i] - '0')});
    }
    return r;
}

}  // namespace

// Every B mb_type 0 to 22: the record and counts follow from the standard's type name.
TEST(H264CabacMbTypes, EveryBMacroBlockType) {
    static const char* const kNames[23] = {
        "B_Direct_16x16", "B_L0_16x16",   "B_L1_16x16",   "B_Bi_16x16",   "B_L0_L0_16x8", "B_L0_L0_8x16",
        "B_L1_L1_16x8",   "B_L1_L1_8x16", "B_L0_L1_16x8", "B_L0_L1_8x16", "B_L1_L0_16x8", "B_L1_L0_8x16",
        "B_L0_Bi_16x8",   "B_L0_Bi_8x16", "B_L1_Bi_16x8", "B_L1_Bi_8x16", "B_Bi_L0_16x8", "B_Bi_L0_8x16",
        "B_Bi_L1_16x8",   "B_Bi_L1_8x16", "B_Bi_Bi_16x8", "B_Bi_Bi_8x16", "B_8x8"};
    static const char* const kBins[23] = {"0",       "100",     "101",     "110000",  "110001",  "110010",
                                          "110011",  "110100",  "110101",  "110110",  "110111",  "111110",
                                          "1110000", "1110001", "1110010", "1110011", "1110100", "1110101",
                                          "1110110", "1110111", "1111000", "1111001", "111111"};
    std::mt19937 rng(TestSeed());
    H264_MB_INFO regular{};
    H264_MB_INFO skipped{};
    skipped.mb_skip_type = Mb_Skip;
    H264_MB_INFO direct{};
    direct.mb_skip_type = Mb_Direct;
    struct Neighbours {
        H264_MB_INFO* left;
        H264_MB_INFO* above;
        uint32_t inc;
    };
    const Neighbours neighbours[] = {{nullptr, nullptr, 0}, {&skipped, &direct, 0}, {&regular, &direct, 1},
                                     {&regular, &regular, 2}, {nullptr, &regular, 1}};
    FrameParser p;
    for (uint32_t t = 0; t < 23; ++t) {
        for (const Neighbours& n : neighbours) {
            p.Reset();
            p.m_pLeftMb[0] = n.left;
            p.m_pAboveMb = n.above;
            CabacCase c(h264test::RandomContexts(rng));
            c.Encode([&](CabacBins& b) { b.Raw(BMbTypeBins(kBins[t], n.inc)); });
            c.Start(p.bitStream);
            p.DecodeBMacroBlockType();
            const std::string what = std::string(kNames[t]) + " inc " + std::to_string(n.inc);
            c.ExpectFinished(p.bitStream, what);

            // The expectation from the name.
            const std::string name = kNames[t];
            const H264_MB_INFO& mb = p.current;
            uint8_t pred[2] = {0, 0};
            eH264MbType type = B_8x8;
            eH264DivBlockType div = Div_8x8;
            uint32_t parts = 0;
            if (name == "B_Direct_16x16") {
                type = B_Direct;
                EXPECT_EQ(mb.mb_skip_type, Mb_Direct) << what;
            } else if (name != "B_8x8") {
                const std::string shape = name.substr(name.rfind('_') + 1);
                std::vector<std::string> tokens;
                for (size_t at = 2; at < name.rfind('_'); at = name.find('_', at) + 1)
                    tokens.push_back(name.substr(at, name.find('_', at) - at));
                type = shape == "16x16" ? B_16x16 : shape == "16x8" ? B_16x8 : B_8x16;
                div = shape == "16x16" ? Div_16x16 : shape == "16x8" ? Div_16x8 : Div_8x16;
                parts = uint32_t(tokens.size());
                pred[0] = PredOf(tokens[0]);
                pred[1] = PredOf(tokens.back());
            }
            if (name != "B_Direct_16x16") {
                EXPECT_EQ(mb.mb_skip_type, Mb_Regular) << what;
            }
            EXPECT_EQ(mb.mb_type, type) << what;
            EXPECT_EQ(mb.mbDivType, div) << what;
            uint32_t counts[2] = {0, 0};
            for (uint32_t k = 0; k < parts; ++k)
                for (uint32_t l = 0; l < 2; ++l)
                    counts[l] += (pred[k] >> l) & 1;
            for (uint32_t l = 0; l < 2; ++l) {
                EXPECT_EQ(p.numParts[l], counts[l]) << what << " list " << l;
                EXPECT_EQ(p.numMV[l], counts[l]) << what << " list " << l;
            }
            for (uint32_t b = 0; b < 16; ++b) {
                const bool second = div == Div_16x8 ? b >= 8 : div == Div_8x16 ? (b & 3) >= 2 : false;
                EXPECT_EQ(int(mb.predType[b]), int(parts ? pred[second ? 1 : 0] : 0)) << what << " block " << b;
            }
        }
    }
}

// The intra escape of B and P mb_type: the prefix, then the intra bins with the slice type's
// contexts (32 to 35 in B, 17 to 20 in P; the bin after a zero chroma bin is the mode's).
TEST(H264CabacMbTypes, IntraTypesInPAndBSlices) {
    std::mt19937 rng(TestSeed());
    struct Case {
        bool bSlice;
        std::vector<h264test::CabacBin> suffix;  // after the prefix
        eH264MbType type;
        uint32_t cbp;
        uint8_t mode;
    };
    const std::vector<Case> cases = {
        {false, {{17, 0}}, I_4x4, 0, 0},
        {true, {{32, 0}}, I_4x4, 0, 0},
        {false, {{17, 1}, {0, 1, false}}, I_PCM, 0, 0},  // {0, 1, false} marks the terminating bin
        {true, {{32, 1}, {0, 1, false}}, I_PCM, 0, 0},
        // luma 15, chroma 1, mode 3: I_16x16 code 20.
        {false, {{17, 1}, {0, 0, false}, {18, 1}, {19, 1}, {19, 0}, {20, 1}, {20, 1}}, I_16x16, 0x1F, 3},
        {true, {{32, 1}, {0, 0, false}, {33, 1}, {34, 1}, {34, 0}, {35, 1}, {35, 1}}, I_16x16, 0x1F, 3},
        // luma 0, chroma 0, mode 2.
        {false, {{17, 1}, {0, 0, false}, {18, 0}, {19, 0}, {20, 1}, {20, 0}}, I_16x16, 0, 2},
        {true, {{32, 1}, {0, 0, false}, {33, 0}, {34, 0}, {35, 1}, {35, 0}}, I_16x16, 0, 2},
        // luma 15, chroma 2, mode 1.
        {true, {{32, 1}, {0, 0, false}, {33, 1}, {34, 1}, {34, 1}, {35, 0}, {35, 1}}, I_16x16, 0x2F, 1},
    };
    FrameParser p;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        p.Reset();
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            if (k.bSlice)
                b.Raw(BMbTypeBins("111101", 0));
            else
                b.Decision(14, 1);
            for (const h264test::CabacBin& bin : k.suffix)
                bin.ctx == 0 ? b.Terminate(bin.bin) : b.Decision(bin.ctx, bin.bin);
        });
        c.Start(p.bitStream);
        k.bSlice ? p.DecodeBMacroBlockType() : p.DecodePMacroBlockType();
        if (k.type == I_PCM) {
            // The engine stops at the terminating bin; what follows is the samples.
            EXPECT_EQ(p.current.mb_type, I_PCM) << "case " << i;
            continue;
        }
        c.ExpectFinished(p.bitStream, "case " + std::to_string(i));
        EXPECT_EQ(p.current.mb_type, k.type) << "case " << i;
        EXPECT_EQ(p.coded_block_pattern, k.cbp) << "case " << i;
        if (k.type == I_16x16) {
            EXPECT_EQ(p.current.coded_block_pattern, k.cbp) << "case " << i;
            EXPECT_EQ(int(p.current.lumaIntraPredModes[0]), int(k.mode)) << "case " << i;
        }
        EXPECT_EQ(p.current.mb_skip_type, Mb_Regular) << "case " << i;
        EXPECT_EQ(p.numParts[0] + p.numParts[1] + p.numMV[0] + p.numMV[1], 0u) << "case " << i;
        for (uint8_t pt : p.current.predType)
            EXPECT_EQ(int(pt), int(PredIntra)) << "case " << i;
    }
}

// The four inter P mb_type (bins 0 b1 b2 with ctxIdx 14, 15, 16 + b1) and the four P
// sub_mb_type (bins with ctxIdx 21, 22, 23).
TEST(H264CabacMbTypes, EveryPMacroBlockAndSubMacroBlockType) {
    std::mt19937 rng(TestSeed());
    struct PCase {
        const char* bins;
        eH264MbType type;
        eH264DivBlockType div;
        uint32_t parts;
    };
    const PCase pcases[] = {{"000", P_16x16, Div_16x16, 1},
                            {"011", P_16x8, Div_16x8, 2},
                            {"010", P_8x16, Div_8x16, 2},
                            {"001", P_8x8, Div_8x8, 4}};
    FrameParser p;
    for (const PCase& k : pcases) {
        p.Reset();
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            b.Decision(14, k.bins[0] - '0');
            b.Decision(15, k.bins[1] - '0');
            b.Decision(16 + uint32_t(k.bins[1] - '0'), k.bins[2] - '0');
        });
        c.Start(p.bitStream);
        p.DecodePMacroBlockType();
        c.ExpectFinished(p.bitStream, k.bins);
        EXPECT_EQ(p.current.mb_type, k.type) << k.bins;
        EXPECT_EQ(p.current.mbDivType, k.div) << k.bins;
        EXPECT_EQ(p.numParts[0], k.parts) << k.bins;
        for (uint8_t pt : p.current.predType)
            EXPECT_EQ(int(pt), int(PredForward)) << k.bins;
    }

    // P_L0_8x8 "1", P_L0_8x4 "00", P_L0_4x8 "011", P_L0_4x4 "010".
    static const char* const kSubBins[4] = {"1", "00", "011", "010"};
    static const eH264DivBlockType kSubDiv[4] = {Div_8x8, Div_8x4, Div_4x8, Div_4x4};
    for (int trial = 0; trial < 64; ++trial) {
        p.Reset();
        uint32_t types[4];
        for (uint32_t& t : types)
            t = trial < 4 ? uint32_t(trial) : rng() % 4;
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            for (uint32_t t : types)
                for (size_t i = 0; kSubBins[t][i]; ++i)
                    b.Decision(21 + uint32_t(i), kSubBins[t][i] - '0');
        });
        c.Start(p.bitStream);
        p.DecodeSubBlockTypesPMacroBlock();
        c.ExpectFinished(p.bitStream, "trial " + std::to_string(trial));
        bool small = false;
        for (uint32_t q = 0; q < 4; ++q) {
            EXPECT_EQ(int(p.current.blockDivType[q]), int(kSubDiv[types[q]])) << "trial " << trial;
            small = small || types[q] != 0;
        }
        EXPECT_EQ(p.SubMbPartSizeLessThan8x8Flag != 0, small) << "trial " << trial;
    }
}

// B sub_mb_type 0 to 12 (Table 9-38; ctxIdx 36, 37, then 38 after b1 = 1 and 39 otherwise, 39
// for the rest): the counts per list, the blocks' prediction, direct flags and the
// sub-8x8 flag, with direct_8x8_inference_flag 0 and 1.
TEST(H264CabacMbTypes, EveryBSubMacroBlockType) {
    static const char* const kNames[13] = {"Direct_8x8", "L0_8x8", "L1_8x8", "Bi_8x8", "L0_8x4", "L0_4x8", "L1_8x4",
                                           "L1_4x8",     "Bi_8x4", "Bi_4x8", "L0_4x4", "L1_4x4", "Bi_4x4"};
    static const char* const kBins[13] = {"0",     "100",    "101",    "11000",  "11001", "11010", "11011",
                                          "111000", "111001", "111010", "111011", "11110", "11111"};
    static const uint8_t kFirst[4] = {0, 2, 8, 10};
    std::mt19937 rng(TestSeed());
    FrameParser p;
    for (int trial = 0; trial < 200; ++trial) {
        p.Reset();
        p.sps.direct_8x8_inference_flag = uint8_t(trial & 1);
        uint32_t types[4];
        for (uint32_t q = 0; q < 4; ++q)
            types[q] = trial < 52 ? uint32_t((trial / 4 + q * 5) % 13) : rng() % 13;
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            for (uint32_t t : types) {
                const std::string bits = kBins[t];
                for (size_t i = 0; i < bits.size(); ++i) {
                    const uint32_t inc = i == 0 ? 0 : i == 1 ? 1 : i == 2 ? (bits[1] == '1' ? 2 : 3) : 3;
                    b.Decision(36 + inc, bits[i] - '0');
                }
            }
        });
        c.Start(p.bitStream);
        p.DecodeSubBlockTypesBMacroBlock();
        const std::string what = "trial " + std::to_string(trial);
        c.ExpectFinished(p.bitStream, what);
        uint32_t parts[2] = {0, 0};
        uint32_t mvs[2] = {0, 0};
        bool small = false;
        for (uint32_t q = 0; q < 4; ++q) {
            const std::string name = kNames[types[q]];
            const H264_MB_INFO& mb = p.current;
            if (types[q] == 0) {
                EXPECT_EQ(int(mb.blockDirectFlag[q]), 1) << what;
                small = small || p.sps.direct_8x8_inference_flag == 0;
                for (uint32_t d : {0u, 1u, 4u, 5u})
                    EXPECT_EQ(int(mb.predType[kFirst[q] + d]), 0) << what;
                continue;
            }
            EXPECT_EQ(int(mb.blockDirectFlag[q]), 0) << what;
            const uint8_t pred = PredOf(name.substr(0, 2));
            const std::string shape = name.substr(name.find('_') + 1);
            const eH264DivBlockType div = shape == "8x8" ? Div_8x8 : shape == "8x4" ? Div_8x4 : shape == "4x8" ? Div_4x8 : Div_4x4;
            const uint32_t n = shape == "8x8" ? 1 : shape == "4x4" ? 4 : 2;
            EXPECT_EQ(int(mb.blockDivType[q]), int(div)) << what << " " << name;
            for (uint32_t l = 0; l < 2; ++l)
                if ((pred >> l) & 1) {
                    parts[l] += 1;
                    mvs[l] += n;
                }
            small = small || n > 1;
            for (uint32_t d : {0u, 1u, 4u, 5u})
                EXPECT_EQ(int(mb.predType[kFirst[q] + d]), int(pred)) << what << " " << name;
        }
        for (uint32_t l = 0; l < 2; ++l) {
            EXPECT_EQ(p.numParts[l], parts[l]) << what;
            EXPECT_EQ(p.numMV[l], mvs[l]) << what;
        }
        EXPECT_EQ(p.SubMbPartSizeLessThan8x8Flag != 0, small) << what;
    }
}

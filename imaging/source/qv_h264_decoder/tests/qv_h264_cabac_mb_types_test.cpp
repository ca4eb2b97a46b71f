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
#include "qv_h264_decoder/macroblock/CH264Constructor.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"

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
    // The record an inter P mb_type leaves: all blocks list 0, its partitions counted.
    void SetInter(eH264MbType type, eH264DivBlockType div, uint32_t parts) {
        current.mb_type = type;
        current.mbDivType = div;
        std::memset(current.predType, PredForward, 16);
        this->numParts[0] = parts;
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

namespace {

// One (sub-)partition: its first block and the blocks it covers, raster order.
struct Part {
    uint32_t first;
    std::vector<uint32_t> blocks;
};

std::vector<Part> Partitions(eH264DivBlockType div) {
    switch (div) {
        case Div_16x16: return {{0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}};
        case Div_16x8: return {{0, {0, 1, 2, 3, 4, 5, 6, 7}}, {8, {8, 9, 10, 11, 12, 13, 14, 15}}};
        case Div_8x16: return {{0, {0, 1, 4, 5, 8, 9, 12, 13}}, {2, {2, 3, 6, 7, 10, 11, 14, 15}}};
        default: return {{0, {0, 1, 4, 5}}, {2, {2, 3, 6, 7}}, {8, {8, 9, 12, 13}}, {10, {10, 11, 14, 15}}};
    }
}

std::vector<Part> SubPartitions(uint32_t b, uint32_t subType) {
    switch (subType) {
        case 0: return {{b, {b, b + 1, b + 4, b + 5}}};
        case 1: return {{b, {b, b + 1}}, {b + 4, {b + 4, b + 5}}};
        case 2: return {{b, {b, b + 4}}, {b + 1, {b + 1, b + 5}}};
        default: return {{b, {b}}, {b + 1, {b + 1}}, {b + 4, {b + 4}}, {b + 5, {b + 5}}};
    }
}

// A random neighbour: missing, P_Skip, intra or a coded inter macroblock.
H264_MB_INFO* RandomNeighbour(std::mt19937& rng, H264_MB_INFO& storage) {
    const uint32_t kind = rng() % 4;
    if (kind == 0)
        return nullptr;
    storage = {};
    if (kind == 2) {
        storage.mb_type = I_4x4;
        return &storage;
    }
    storage.mb_type = P_16x16;
    std::memset(storage.predType, PredForward, 16);
    for (uint32_t b = 0; b < 16; ++b)
        storage.refIdx[0][b] = uint8_t(rng() % 3);
    if (kind == 1) {
        storage.mb_skip_type = Mb_Skip;  // its indices must not count; a skip has no differences
        return &storage;
    }
    for (H264_VECTOR& v : storage.mvd[0]) {
        v.x = int16_t(int32_t(rng() % 81) - 40);
        v.y = int16_t(int32_t(rng() % 81) - 40);
    }
    return &storage;
}

uint32_t MvdInc(uint32_t sum) { return sum < 3 ? 0 : sum <= 32 ? 1 : 2; }

}  // namespace

// Random P macroblocks of every shape and sub-macroblock mix beside random neighbours: the
// sub_mb_type, ref_idx and mvd bins are encoded with the contexts of the standard's general
// neighbour derivation (the 4x4 block left of and above each partition's first block), and the
// decoder must give every index and difference back, in its blocks and in stream order.
TEST(H264CabacInterSyntax, RandomPMacroBlocksRoundTrip) {
    std::mt19937 rng(TestSeed());
    static const char* const kSubBins[4] = {"1", "00", "011", "010"};
    FrameParser p;
    for (int trial = 0; trial < 1500; ++trial) {
        p.Reset();
        H264_MB_INFO leftStore{}, aboveStore{};
        H264_MB_INFO* left = RandomNeighbour(rng, leftStore);
        H264_MB_INFO* above = RandomNeighbour(rng, aboveStore);
        for (auto*& l : p.m_pLeftMb)
            l = left;
        p.m_pAboveMb = above;
        const uint32_t range = trial % 5 == 0 ? 0 : 1 + rng() % 6;
        p.header.num_ref_idx_lx_active_minus1[0] = uint8_t(range);

        const eH264DivBlockType div = eH264DivBlockType(rng() % 4);
        uint32_t subTypes[4] = {0, 0, 0, 0};
        if (div == Div_8x8)
            for (uint32_t& t : subTypes)
                t = rng() % 4;
        const std::vector<Part> parts = Partitions(div);
        std::vector<Part> subParts;
        if (div == Div_8x8) {
            for (uint32_t q = 0; q < 4; ++q)
                for (const Part& s : SubPartitions(parts[q].first, subTypes[q]))
                    subParts.push_back(s);
        } else {
            subParts = parts;
        }

        // The expected grids, filled partition by partition as the syntax goes.
        uint8_t refIdx[16] = {};
        H264_VECTOR mvd[16] = {};
        std::vector<H264_VECTOR> order;
        auto outsideRef = [&](const H264_MB_INFO* n, uint32_t block, uint32_t quadrant) {
            if (n == nullptr || n->mb_skip_type != Mb_Regular || n->blockDirectFlag[quadrant] ||
                !(n->predType[block] & PredForward))
                return 0u;
            return uint32_t(n->refIdx[0][block] > 0);
        };
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            if (div == Div_8x8)
                for (uint32_t t : subTypes)
                    for (size_t i = 0; kSubBins[t][i]; ++i)
                        b.Decision(21 + uint32_t(i), kSubBins[t][i] - '0');
            if (range > 0) {
                for (const Part& part : parts) {
                    const uint32_t x = part.first & 3, y = part.first >> 2;
                    const uint32_t a = x > 0 ? uint32_t(refIdx[part.first - 1] > 0)
                                             : outsideRef(left, 4 * y + 3, y >= 2 ? 3 : 1);
                    const uint32_t bb = y > 0 ? uint32_t(refIdx[part.first - 4] > 0)
                                              : outsideRef(above, 12 + x, x >= 2 ? 3 : 2);
                    const uint32_t v = rng() % (range + 1);
                    b.RefIdx(v, a + 2 * bb);
                    for (uint32_t k : part.blocks)
                        refIdx[k] = uint8_t(v);
                }
            }
            for (const Part& part : subParts) {
                const uint32_t x = part.first & 3, y = part.first >> 2;
                const H264_VECTOR none{};
                const H264_VECTOR a = x > 0 ? mvd[part.first - 1] : left ? left->mvd[0][4 * y + 3] : none;
                const H264_VECTOR bb = y > 0 ? mvd[part.first - 4] : above ? above->mvd[0][12 + x] : none;
                H264_VECTOR v;
                const int32_t span = trial % 9 == 0 ? 32767 : trial % 3 == 0 ? 300 : 40;
                v.x = int16_t(int32_t(rng() % uint32_t(2 * span + 1)) - span);
                v.y = int16_t(int32_t(rng() % uint32_t(2 * span + 1)) - span);
                b.Mvd(v.x, MVD_LX_X_CXT, MvdInc(uint32_t(std::abs(a.x) + std::abs(bb.x))));
                b.Mvd(v.y, MVD_LX_Y_CXT, MvdInc(uint32_t(std::abs(a.y) + std::abs(bb.y))));
                for (uint32_t k : part.blocks)
                    mvd[k] = v;
                order.push_back(v);
            }
        });

        c.Start(p.bitStream);
        H264_MB_INFO& mb = p.current;
        mb.mb_type = div == Div_8x8 ? P_8x8 : P_16x16;
        mb.mbDivType = div;
        std::memset(mb.predType, PredForward, 16);
        p.numParts[0] = uint32_t(parts.size());
        if (div == Div_8x8)
            p.DecodeSubBlockTypesPMacroBlock();
        p.DecodeReferenceIndiciesMacroBlock(PredForward);
        p.DecodeMotionVectorsPMacroBlock();
        const std::string what = "trial " + std::to_string(trial) + " div " + std::to_string(div);
        c.ExpectFinished(p.bitStream, what);
        for (uint32_t k = 0; k < 16; ++k) {
            EXPECT_EQ(int(mb.refIdx[0][k]), int(refIdx[k])) << what << " block " << k;
            EXPECT_EQ(mb.mvd[0][k].scalar, mvd[k].scalar) << what << " block " << k;
            EXPECT_EQ(mb.mvd[1][k].scalar, 0u) << what;
        }
        for (size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(p.mvd_lx[0][k].scalar, order[k].scalar) << what << " difference " << k;
        if (::testing::Test::HasFailure())
            break;
    }
}

// ref_idx cases of the neighbour rule that random neighbours rarely meet: a direct quadrant,
// list 1, an index past the range, MBAFF's threshold for field neighbours of frame macroblocks.
TEST(H264CabacInterSyntax, ReferenceIndexNeighbourCases) {
    std::mt19937 rng(TestSeed());
    H264_MB_INFO leftRec{}, aboveRec{};
    for (H264_MB_INFO* r : {&leftRec, &aboveRec}) {
        r->mb_type = B_16x16;
        std::memset(r->predType, PredBiDir, 16);
        std::memset(r->refIdx, 1, sizeof(r->refIdx));
    }
    {
        // The left neighbour's quadrant 1 is direct: A counts 0; B counts 1 (increment 2).
        FrameParser p;
        leftRec.blockDirectFlag[1] = 1;
        p.m_pLeftMb[0] = p.m_pLeftMb[1] = &leftRec;
        p.m_pAboveMb = &aboveRec;
        p.header.num_ref_idx_lx_active_minus1[0] = 3;
        p.SetInter(P_16x16, Div_16x16, 1);
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.RefIdx(2, 2); });
        c.Start(p.bitStream);
        p.DecodeReferenceIndiciesMacroBlock(PredForward);
        c.ExpectFinished(p.bitStream, "direct quadrant");
        EXPECT_EQ(int(p.current.refIdx[0][15]), 2);
        leftRec.blockDirectFlag[1] = 0;
    }
    {
        // B_L0_L1_16x8, list 1: only the lower partition reads, its A outside (1), its B block 4
        // of list 0 only (0).
        FrameParser p;
        p.m_pLeftMb[0] = p.m_pLeftMb[1] = p.m_pLeftMb[2] = p.m_pLeftMb[3] = &leftRec;
        p.header.num_ref_idx_lx_active_minus1[1] = 2;
        p.current.mbDivType = Div_16x8;
        std::memset(p.current.predType, PredForward, 8);
        std::memset(p.current.predType + 8, PredBackward, 8);
        p.numParts[1] = 1;
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.RefIdx(1, 1); });
        c.Start(p.bitStream);
        p.DecodeReferenceIndiciesMacroBlock(PredBackward);
        c.ExpectFinished(p.bitStream, "list 1");
        EXPECT_EQ(int(p.current.refIdx[1][0]), 0);
        EXPECT_EQ(int(p.current.refIdx[1][8]), 1);
    }
    {
        // Above the active range: the bitstream error.
        FrameParser p;
        p.header.num_ref_idx_lx_active_minus1[0] = 2;
        p.SetInter(P_16x16, Div_16x16, 1);
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.RefIdx(3, 0); });
        c.Start(p.bitStream);
        EXPECT_THROW(p.DecodeReferenceIndiciesMacroBlock(PredForward), int);
    }
    // MBAFF: a frame macroblock beside field neighbours with index 1 (A, not counted) and 2 (B,
    // counted); a field macroblock beside frame neighbours with index 1 (both counted).
    for (const uint8_t currentField : {uint8_t(0), uint8_t(1)}) {
        TestParser<MBAFF> p;
        H264_MB_INFO l = leftRec, a = aboveRec;
        l.isField = a.isField = uint8_t(1 - currentField);
        std::memset(a.refIdx[0], currentField ? 1 : 2, 16);
        p.m_pLeftMb[0] = p.m_pLeftMb[1] = p.m_pLeftMb[2] = p.m_pLeftMb[3] = &l;
        p.m_pAboveMb = &a;
        p.current.isField = currentField;
        p.header.num_ref_idx_lx_active_minus1[0] = 5;
        p.SetInter(P_16x16, Div_16x16, 1);
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.RefIdx(4, currentField ? 3 : 2); });
        c.Start(p.bitStream);
        p.DecodeReferenceIndiciesMacroBlock(PredForward);
        c.ExpectFinished(p.bitStream, "MBAFF, field " + std::to_string(currentField));
        EXPECT_EQ(int(p.current.refIdx[0][0]), 4);
    }
}

// mvd context cases: the sums 2, 3, 32 and 33, and MBAFF's scaling of the vertical magnitude of
// a neighbour of the other kind (a field neighbour of a frame macroblock counts twice, a frame
// neighbour of a field macroblock half), the horizontal one never scaled.
TEST(H264CabacInterSyntax, MotionVectorDifferenceContextCases) {
    std::mt19937 rng(TestSeed());
    struct Case {
        bool mbaff;
        uint8_t currentField, neighbourField;
        int16_t ax, ay, bx, by;  // left block 3, above block 12
        uint32_t incX, incY;
    };
    const Case cases[] = {
        {false, 0, 0, 1, 2, 1, 0, 0, 0},     {false, 0, 0, 2, 3, -1, 0, 1, 1},   {false, 0, 0, 16, -16, 16, 16, 1, 1},
        {false, 0, 0, -17, 20, 16, 13, 2, 2}, {false, 0, 0, 0, 0, 0, 0, 0, 0},   {false, 1, 0, 0, 3, 0, 0, 0, 1},
        {true, 0, 1, 0, 0, 2, -2, 0, 1},      {true, 1, 0, 0, 0, 40, 3, 2, 0},   {true, 0, 1, 2, 16, 0, 1, 0, 2},
        {true, 1, 0, 3, 5, 0, 0, 1, 0},
    };
    for (const Case& k : cases) {
        H264_MB_INFO l{}, a{};
        l.isField = a.isField = k.neighbourField;
        l.mvd[0][3].x = k.ax;
        l.mvd[0][3].y = k.ay;
        a.mvd[0][12].x = k.bx;
        a.mvd[0][12].y = k.by;
        const int16_t vx = int16_t(int32_t(rng() % 100) - 50), vy = int16_t(int32_t(rng() % 100) - 50);
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            b.Mvd(vx, MVD_LX_X_CXT, k.incX);
            b.Mvd(vy, MVD_LX_Y_CXT, k.incY);
        });
        H264_VECTOR got;
        if (k.mbaff) {
            TestParser<MBAFF> p;
            p.m_pLeftMb[0] = &l;
            p.m_pAboveMb = &a;
            p.current.isField = k.currentField;
            c.Start(p.bitStream);
            got = p.DecodeTopLeftMotionVector(PredForward);
            c.ExpectFinished(p.bitStream, "MBAFF case");
        } else {
            FrameParser p;
            p.m_pLeftMb[0] = &l;
            p.m_pAboveMb = &a;
            p.current.isField = k.currentField;  // not compared outside MBAFF frames
            c.Start(p.bitStream);
            got = p.DecodeTopLeftMotionVector(PredForward);
            c.ExpectFinished(p.bitStream, "frame case");
        }
        EXPECT_EQ(got.x, vx);
        EXPECT_EQ(got.y, vy);
    }
}

// coded_block_pattern 1 without neighbours: b0 1 (ctxIdx 73), b1 0 (73), b2 0 (73), b3 0 (76),
// chroma 0 (77).
void CodedBlockPatternOne(CabacBins& b) {
    b.Decision(73, 1);
    b.Decision(73, 0);
    b.Decision(73, 0);
    b.Decision(76, 0);
    b.Decision(77, 0);
}

// The order of a P macroblock's elements after mb_type (sub_mb_type, ref_idx, mvd, the vectors,
// the reference numbers, coded_block_pattern, transform_size_8x8_flag, mb_qp_delta, residual),
// with no neighbours, so each context below follows from the standard directly.
TEST(H264CabacInterSyntax, PMacroBlockElementOrder) {
    std::mt19937 rng(TestSeed());
    // P_8x8 of four P_L0_8x8, indices 1 0 2 1, differences, then coded_block_pattern 0x10 (luma
    // bins with ctxIdx 73..76, chroma 77 then 81), mb_qp_delta 0 (60) and the two chroma DC
    // coded_block_flag (97, inter without neighbours) 0.
    FrameParser p;
    p.header.num_ref_idx_lx_active_minus1[0] = 2;
    const uint32_t refs[4] = {1, 0, 2, 1};
    CabacCase c(h264test::RandomContexts(rng));
    c.Encode([&](CabacBins& b) {
        for (int q = 0; q < 4; ++q)
            b.Decision(21, 1);
        b.RefIdx(refs[0], 0);
        b.RefIdx(refs[1], 1);  // A: block 1 holds 1
        b.RefIdx(refs[2], 2);  // B: block 4 holds 1
        b.RefIdx(refs[3], 1);  // A: block 9 holds 2, B: block 6 holds 0
        b.Mvd(5, MVD_LX_X_CXT, 0);
        b.Mvd(-1, MVD_LX_Y_CXT, 0);
        b.Mvd(0, MVD_LX_X_CXT, 1);  // A block 1: |5|
        b.Mvd(0, MVD_LX_Y_CXT, 0);
        b.Mvd(40, MVD_LX_X_CXT, 1);  // B block 4: |5|
        b.Mvd(2, MVD_LX_Y_CXT, 0);
        b.Mvd(1, MVD_LX_X_CXT, 2);  // A block 9: 40, B block 6: 0
        b.Mvd(1, MVD_LX_Y_CXT, 0);  // 2 + 0
        for (uint32_t ctx : {73u, 74u, 75u, 76u})
            b.Decision(ctx, 0);
        b.Decision(77, 1);
        b.Decision(81, 0);
        b.Decision(60, 0);
        b.Decision(97, 0);
        b.Decision(97, 0);
    });
    c.Start(p.bitStream);
    p.SetInter(P_8x8, Div_8x8, 4);
    p.DecodePMacroBlock();
    c.ExpectFinished(p.bitStream, "P_8x8");
    EXPECT_EQ(p.steps, (std::vector<std::string>{"mv", "refnum"}));
    EXPECT_EQ(p.coded_block_pattern, 0x10u);
    EXPECT_EQ(int(p.current.refIdx[0][15]), 1);
    EXPECT_EQ(p.current.mvd[0][15].x, 1);
    EXPECT_EQ(p.current.chromaCBP[0] | p.current.chromaCBP[1], 0u);

    // The 8x8 transform's flag: read (ctxIdx 399) only with the picture parameter set's flag, a
    // non-zero luma pattern and no sub-macroblock below 8x8, before mb_qp_delta.
    for (const bool smaller : {false, true}) {
        FrameParser q;
        q.pps.transform_8x8_mode_flag = 1;
        q.header.num_ref_idx_lx_active_minus1[0] = 0;
        CabacCase t(h264test::RandomContexts(rng));
        t.Encode([&](CabacBins& b) {
            b.Decision(21, smaller ? 0 : 1);
            if (smaller)
                b.Decision(22, 0);  // P_L0_8x4
            for (int k = 0; k < 3; ++k)
                b.Decision(21, 1);
            for (uint32_t k = 0; k < 4 + (smaller ? 1 : 0); ++k) {
                b.Mvd(0, MVD_LX_X_CXT, 0);
                b.Mvd(0, MVD_LX_Y_CXT, 0);
            }
            CodedBlockPatternOne(b);
            if (!smaller)
                b.Decision(399, 0);
            b.Decision(60, 0);
            for (int k = 0; k < 4; ++k)
                b.Decision(93, 0);  // coded_block_flag of the first quadrant's 4x4 blocks (cat 2)
        });
        t.Start(q.bitStream);
        q.SetInter(P_8x8, Div_8x8, 4);
        q.DecodePMacroBlock();
        t.ExpectFinished(q.bitStream, smaller ? "8x4 quadrant" : "8x8 quadrants");
        EXPECT_EQ(int(q.current.transform_size_8x8_flag), 0);
    }
    // The flag read as 1 leads to the 8x8 residual reader (which, while the 8x8 transform is not
    // built, raises the bitstream error).
    FrameParser r;
    r.pps.transform_8x8_mode_flag = 1;
    CabacCase t(h264test::RandomContexts(rng));
    t.Encode([&](CabacBins& b) {
        b.Mvd(0, MVD_LX_X_CXT, 0);
        b.Mvd(0, MVD_LX_Y_CXT, 0);
        CodedBlockPatternOne(b);
        b.Decision(399, 1);
        b.Decision(60, 0);
    });
    t.Start(r.bitStream);
    r.SetInter(P_16x16, Div_16x16, 1);
    try {
        r.DecodePMacroBlock();
    } catch (int) {
    }
    EXPECT_EQ(int(r.current.transform_size_8x8_flag), 1);
    EXPECT_EQ(r.coded_block_pattern, 1u);
}

namespace {

// A random B neighbour: missing, B_Skip, B_Direct_16x16, intra, or a coded B macroblock whose
// quadrants each use list 0, list 1 or both, one of them possibly a direct quadrant. Skipped
// and direct ones and direct quadrants keep indices and no differences, as the walk leaves them.
H264_MB_INFO* RandomBNeighbour(std::mt19937& rng, H264_MB_INFO& storage) {
    const uint32_t kind = rng() % 5;
    if (kind == 0)
        return nullptr;
    storage = {};
    if (kind == 1) {
        storage.mb_type = I_4x4;
        return &storage;
    }
    storage.mb_type = B_8x8;
    for (uint32_t b = 0; b < 16; ++b) {
        storage.predType[b] = uint8_t(1 + rng() % 3);
        storage.refIdx[0][b] = uint8_t(rng() % 3);
        storage.refIdx[1][b] = uint8_t(rng() % 3);
    }
    if (kind == 2 || kind == 3) {
        storage.mb_skip_type = kind == 2 ? Mb_Skip : Mb_Direct;
        return &storage;
    }
    const uint32_t direct = rng() % 5;  // 4: none
    static const uint8_t kFirst[4] = {0, 2, 8, 10};
    for (uint32_t q = 0; q < 4; ++q) {
        const uint8_t pred = uint8_t(1 + rng() % 3);
        for (uint32_t d : {0u, 1u, 4u, 5u})
            storage.predType[kFirst[q] + d] = pred;
        storage.blockDirectFlag[q] = uint8_t(q == direct);
    }
    for (uint32_t l = 0; l < 2; ++l)
        for (uint32_t b = 0; b < 16; ++b) {
            const uint32_t q = (b >> 3) * 2 + ((b & 3) >> 1);
            if (storage.blockDirectFlag[q] || !((storage.predType[b] >> l) & 1))
                continue;
            storage.mvd[l][b].x = int16_t(int32_t(rng() % 81) - 40);
            storage.mvd[l][b].y = int16_t(int32_t(rng() % 81) - 40);
        }
    return &storage;
}

}  // namespace

// Random B macroblocks of every shape, direction and sub-macroblock type beside random B
// neighbours: ref_idx of list 0 for every partition that uses it, then of list 1, then mvd of
// list 0, then of list 1, encoded with the contexts of the standard's neighbour derivation
// (a skipped, direct or unused neighbour counts 0); the decoder gives every index and
// difference back, in its blocks and per list in stream order.
TEST(H264CabacInterSyntax, RandomBMacroBlocksRoundTrip) {
    // The directions of the two partitions of mb_type 4 to 21, by (mb_type - 4) / 2, from the
    // type names B_L0_L0 ... B_Bi_Bi.
    static const uint8_t kPairs[9][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {1, 3}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    // sub_mb_type 0 to 12: direction (0 direct) and shape (0 8x8, 1 8x4, 2 4x8, 3 4x4).
    static const uint8_t kSubPred[13] = {0, 1, 2, 3, 1, 1, 2, 2, 3, 3, 1, 2, 3};
    static const uint8_t kSubShape[13] = {0, 0, 0, 0, 1, 2, 1, 2, 1, 2, 3, 3, 3};
    static const uint8_t kSubDiv[4] = {Div_8x8, Div_8x4, Div_4x8, Div_4x4};
    std::mt19937 rng(TestSeed());
    FrameParser p;
    for (int trial = 0; trial < 2000; ++trial) {
        p.Reset();
        H264_MB_INFO leftStore{}, aboveStore{};
        H264_MB_INFO* left = RandomBNeighbour(rng, leftStore);
        H264_MB_INFO* above = RandomBNeighbour(rng, aboveStore);
        for (auto*& l : p.m_pLeftMb)
            l = left;
        p.m_pAboveMb = above;
        uint32_t range[2];
        for (uint32_t l = 0; l < 2; ++l) {
            range[l] = uint32_t(trial % 7) == l ? 0 : 1 + rng() % 5;
            p.header.num_ref_idx_lx_active_minus1[l] = uint8_t(range[l]);
        }

        // The macroblock: mb_type 1 to 22, its blocks' directions, the quadrants' types.
        const uint32_t type = 1 + rng() % 22;
        H264_MB_INFO& mb = p.current;
        eH264DivBlockType div;
        uint8_t pred[16];
        uint32_t subTypes[4] = {};
        if (type <= 3) {
            div = Div_16x16;
            std::memset(pred, int(type), 16);
        } else if (type <= 21) {
            div = (type & 1) == 0 ? Div_16x8 : Div_8x16;
            for (uint32_t b = 0; b < 16; ++b) {
                const bool second = div == Div_16x8 ? b >= 8 : (b & 3) >= 2;
                pred[b] = kPairs[(type - 4) / 2][second];
            }
        } else {
            div = Div_8x8;
            for (uint32_t q = 0; q < 4; ++q) {
                subTypes[q] = rng() % 13;
                const uint32_t b0 = (q >> 1) * 8 + (q & 1) * 2;
                for (uint32_t d : {0u, 1u, 4u, 5u})
                    pred[b0 + d] = kSubPred[subTypes[q]];
            }
        }
        const std::vector<Part> parts = Partitions(div);
        // Per list: the partitions that use it, and their sub-partitions in syntax order.
        std::vector<Part> listParts[2], listSubParts[2];
        for (uint32_t l = 0; l < 2; ++l)
            for (uint32_t q = 0; q < parts.size(); ++q) {
                if (!((pred[parts[q].first] >> l) & 1))
                    continue;
                listParts[l].push_back(parts[q]);
                if (div == Div_8x8) {
                    for (const Part& s : SubPartitions(parts[q].first, kSubShape[subTypes[q]]))
                        listSubParts[l].push_back(s);
                } else {
                    listSubParts[l].push_back(parts[q]);
                }
            }

        uint8_t refIdx[2][16];
        std::memset(refIdx, 0, sizeof(refIdx));
        H264_VECTOR mvd[2][16] = {};
        std::vector<H264_VECTOR> order[2];
        auto outsideRef = [&](const H264_MB_INFO* n, uint32_t l, uint32_t block, uint32_t quadrant) {
            if (n == nullptr || n->mb_skip_type != Mb_Regular || n->blockDirectFlag[quadrant] ||
                !((n->predType[block] >> l) & 1))
                return 0u;
            return uint32_t(n->refIdx[l][block] > 0);
        };
        auto insideRef = [&](uint32_t l, uint32_t block) {
            return uint32_t(((pred[block] >> l) & 1) && refIdx[l][block] > 0);
        };
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) {
            for (uint32_t l = 0; l < 2; ++l) {
                if (range[l] == 0)
                    continue;
                for (const Part& part : listParts[l]) {
                    const uint32_t x = part.first & 3, y = part.first >> 2;
                    const uint32_t a = x > 0 ? insideRef(l, part.first - 1)
                                             : outsideRef(left, l, 4 * y + 3, y >= 2 ? 3 : 1);
                    const uint32_t bb = y > 0 ? insideRef(l, part.first - 4)
                                              : outsideRef(above, l, 12 + x, x >= 2 ? 3 : 2);
                    const uint32_t v = rng() % (range[l] + 1);
                    b.RefIdx(v, a + 2 * bb);
                    for (uint32_t k : part.blocks)
                        refIdx[l][k] = uint8_t(v);
                }
            }
            for (uint32_t l = 0; l < 2; ++l)
                for (const Part& part : listSubParts[l]) {
                    const uint32_t x = part.first & 3, y = part.first >> 2;
                    const H264_VECTOR none{};
                    const H264_VECTOR a = x > 0 ? mvd[l][part.first - 1] : left ? left->mvd[l][4 * y + 3] : none;
                    const H264_VECTOR bb = y > 0 ? mvd[l][part.first - 4] : above ? above->mvd[l][12 + x] : none;
                    H264_VECTOR v;
                    const int32_t span = trial % 9 == 0 ? 2000 : trial % 3 == 0 ? 300 : 40;
                    v.x = int16_t(int32_t(rng() % uint32_t(2 * span + 1)) - span);
                    v.y = int16_t(int32_t(rng() % uint32_t(2 * span + 1)) - span);
                    b.Mvd(v.x, MVD_LX_X_CXT, MvdInc(uint32_t(std::abs(a.x) + std::abs(bb.x))));
                    b.Mvd(v.y, MVD_LX_Y_CXT, MvdInc(uint32_t(std::abs(a.y) + std::abs(bb.y))));
                    for (uint32_t k : part.blocks)
                        mvd[l][k] = v;
                    order[l].push_back(v);
                }
        });

        c.Start(p.bitStream);
        mb.mb_type = div == Div_8x8 ? B_8x8 : div == Div_16x16 ? B_16x16 : div == Div_16x8 ? B_16x8 : B_8x16;
        mb.mbDivType = div;
        std::memcpy(mb.predType, pred, 16);
        for (uint32_t q = 0; q < 4 && div == Div_8x8; ++q) {
            mb.blockDivType[q] = kSubDiv[kSubShape[subTypes[q]]];
            mb.blockDirectFlag[q] = uint8_t(subTypes[q] == 0);
        }
        for (uint32_t l = 0; l < 2; ++l)
            p.numParts[l] = uint32_t(listParts[l].size());
        p.DecodeReferenceIndiciesMacroBlock(PredForward);
        p.DecodeReferenceIndiciesMacroBlock(PredBackward);
        p.DecodeMotionVectorDifferencesBMacroBlock<0>();
        p.DecodeMotionVectorDifferencesBMacroBlock<1>();
        const std::string what = "trial " + std::to_string(trial) + " mb_type " + std::to_string(type);
        c.ExpectFinished(p.bitStream, what);
        for (uint32_t l = 0; l < 2; ++l) {
            for (uint32_t k = 0; k < 16; ++k) {
                if ((pred[k] >> l) & 1) {
                    EXPECT_EQ(int(mb.refIdx[l][k]), int(refIdx[l][k])) << what << " list " << l << " block " << k;
                }
                EXPECT_EQ(mb.mvd[l][k].scalar, mvd[l][k].scalar) << what << " list " << l << " block " << k;
            }
            for (size_t k = 0; k < order[l].size(); ++k)
                EXPECT_EQ(p.mvd_lx[l][k].scalar, order[l][k].scalar) << what << " list " << l << " difference " << k;
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

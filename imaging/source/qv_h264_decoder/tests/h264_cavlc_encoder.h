// Test-side CAVLC block writer: residual_block_cavlc( ) of ITU-T H.264
// clause 7.3.5.3.2 with the level binarisation of clause 9.2.2, over code
// tables read out of libavcodec, so that our decoder meets codes it did not
// make itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "h264_bit_writer.h"

namespace h264test {

// Every table as (length, bits) per entry, the layout libavcodec keeps them in:
// coeff_token by [nC class][4 * TotalCoeff + TrailingOnes] (classes 0 <= nC <
// 2, 2 <= nC < 4, 4 <= nC < 8, 8 <= nC), total_zeros by [TotalCoeff -
// 1][total_zeros], run_before by [min(zerosLeft, 7) - 1] [run_before]. A length
// of 0 marks a combination without a code.
struct CavlcCodeTables {
    uint8_t coeffTokenLen[4][68], coeffTokenBits[4][68];
    uint8_t chroma420TokenLen[20], chroma420TokenBits[20];
    uint8_t chroma422TokenLen[36], chroma422TokenBits[36];
    uint8_t totalZerosLen[16][16], totalZerosBits[16][16];
    uint8_t chroma420TotalZerosLen[3][4], chroma420TotalZerosBits[3][4];
    uint8_t chroma422TotalZerosLen[7][8], chroma422TotalZerosBits[7][8];
    uint8_t runLen[7][16], runBits[7][16];
};

// The tables of libavcodec-dev's static archive; nullopt with the reason when
// they cannot be read.
std::optional<CavlcCodeTables> LoadLibavcodecCavlcTables(std::string* why);

// The same tables, read once per process; nullptr with the reason when they cannot be read.
const CavlcCodeTables* LibavcodecCavlcTables(std::string* why);

// The total coefficients of every 4x4 block a slice has written, macroblock by macroblock, and
// the nC of a block (clause 9.2.1) from its neighbours to the left and above inside the slice.
class CoeffTotals {
public:
    struct Macroblock {
        uint8_t luma[16] = {};      // raster
        uint8_t chroma[2][4] = {};  // raster of the 2x2 blocks
    };
    CoeffTotals(uint32_t mbWidth, uint32_t mbHeight) : m_mbWidth(mbWidth), m_mbs(size_t(mbWidth) * mbHeight) {}
    void StartSlice(uint32_t first) { m_first = first; }
    Macroblock& operator[](uint32_t addr) { return m_mbs[addr]; }
    int LumaNc(uint32_t addr, uint32_t raster) const {
        const uint32_t x = raster % 4, y = raster / 4;
        const Macroblock& cur = m_mbs[addr];
        const Macroblock* left = Left(addr);
        const Macroblock* above = Above(addr);
        const uint8_t* a = x ? &cur.luma[raster - 1] : left ? &left->luma[4 * y + 3] : nullptr;
        const uint8_t* b = y ? &cur.luma[raster - 4] : above ? &above->luma[12 + x] : nullptr;
        return Nc(a, b);
    }
    int ChromaNc(uint32_t addr, int c, uint32_t blk) const {
        const uint32_t x = blk % 2, y = blk / 2;
        const Macroblock& cur = m_mbs[addr];
        const Macroblock* left = Left(addr);
        const Macroblock* above = Above(addr);
        const uint8_t* a = x ? &cur.chroma[c][blk - 1] : left ? &left->chroma[c][2 * y + 1] : nullptr;
        const uint8_t* b = y ? &cur.chroma[c][blk - 2] : above ? &above->chroma[c][2 + x] : nullptr;
        return Nc(a, b);
    }

private:
    const Macroblock* Left(uint32_t addr) const {
        return addr % m_mbWidth && addr - 1 >= m_first ? &m_mbs[addr - 1] : nullptr;
    }
    const Macroblock* Above(uint32_t addr) const {
        return addr >= m_mbWidth && addr - m_mbWidth >= m_first ? &m_mbs[addr - m_mbWidth] : nullptr;
    }
    static int Nc(const uint8_t* a, const uint8_t* b) {
        if (a && b)
            return (*a + *b + 1) >> 1;
        return a ? *a : b ? *b : 0;
    }

    uint32_t m_mbWidth;
    uint32_t m_first = 0;
    std::vector<Macroblock> m_mbs;
};

// Writes one block whose maxNumCoeff coefficients are given in scan order. nC
// -1 is a 4:2:0 chroma DC block (maxNumCoeff 4), -2 a 4:2:2 one (8); otherwise
// nC >= 0. Returns the bits written. Levels up to 2^24 in magnitude.
size_t WriteCavlcBlock(BitWriter& w, const CavlcCodeTables& t, const int32_t* scanCoeffs, unsigned maxNumCoeff, int nC);

// The syntax of one coded P macroblock up to its residual (ITU-T H.264 clauses 7.3.5, 7.3.5.1
// and 7.3.5.2): mb_type, the four sub_mb_type of P_8x8 and P_8x8ref0, ref_idx_l0 (te() with
// range 1, ue() above, nothing with range 0), the mvd_l0 pairs, the coded_block_pattern
// codeNum and, with a non-zero pattern, mb_qp_delta. Values are written as given, valid or not.
struct PMacroblockSyntax {
    uint32_t mbType = 0;                       // P-slice numbering: 0-4 inter
    uint32_t subMbType[4] = {0, 0, 0, 0};      // P_8x8, P_8x8ref0
    std::vector<uint32_t> refIdx;              // in stream order
    uint32_t refIdxRange = 0;                  // num_ref_idx_l0_active_minus1
    std::vector<std::pair<int32_t, int32_t>> mvd;  // x, y in stream order
    uint32_t cbpCodeNum = 0;
    bool cbpNonZero = false;  // whether the pattern the codeNum names is non-zero
    int32_t qpDelta = 0;
};
void WritePMacroblock(BitWriter& w, const PMacroblockSyntax& mb);

// The syntax of one coded B macroblock up to its residual: mb_type (B-slice numbering, 0
// B_Direct_16x16 to 22 B_8x8), the four sub_mb_type of B_8x8, ref_idx_l0 then ref_idx_l1 (te()
// with range 1, ue() above, nothing with range 0), the mvd_l0 pairs then the mvd_l1 pairs, the
// coded_block_pattern codeNum and, with a non-zero pattern, mb_qp_delta. Values are written as
// given, valid or not.
struct BMacroblockSyntax {
    uint32_t mbType = 0;
    uint32_t subMbType[4] = {0, 0, 0, 0};
    std::vector<uint32_t> refIdx[2];
    uint32_t refIdxRange[2] = {0, 0};
    std::vector<std::pair<int32_t, int32_t>> mvd[2];
    uint32_t cbpCodeNum = 0;
    bool cbpNonZero = false;
    int32_t qpDelta = 0;
};
void WriteBMacroblock(BitWriter& w, const BMacroblockSyntax& mb);
// What a B mb_type 0-22 (Table 7-14) and a B sub_mb_type 0-12 (Table 7-18) predict from: per
// partition the lists as bits (1 list 0, 2 list 1, 0 direct), and the sub-partitions of a
// sub-macroblock type.
std::vector<uint32_t> BPartitionLists(uint32_t mbType);
uint32_t BSubMbLists(uint32_t subMbType);
unsigned BSubMbParts(uint32_t subMbType);

// The P sub_mb_type's motion-vector count (Table 7-17) and the inter codeNum of a pattern
// (Table 9-4, ChromaArrayType 1 and 2).
unsigned PSubMbVectors(uint32_t subMbType);
uint32_t InterCbpCodeNum(uint32_t cbp);

}  // namespace h264test

// Test-side CAVLC block writer.
#include "h264_cavlc_encoder.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "libavcodec_tables.h"

namespace h264test {

// Fills each table by copying a symbol's raw bytes out of h264_cavlc.o. The first symbol that
// can't be read, or whose size differs, ends the load with nullopt, so a partly filled set is
// never returned.
std::optional<CavlcCodeTables> LoadLibavcodecCavlcTables(std::string* why) {
    CavlcCodeTables t;
    struct Item {
        const char* symbol;
        void* dst;
        size_t size;
    };
    const Item items[] = {
        {"coeff_token_len", t.coeffTokenLen, sizeof t.coeffTokenLen},
        {"coeff_token_bits", t.coeffTokenBits, sizeof t.coeffTokenBits},
        {"chroma_dc_coeff_token_len", t.chroma420TokenLen, sizeof t.chroma420TokenLen},
        {"chroma_dc_coeff_token_bits", t.chroma420TokenBits, sizeof t.chroma420TokenBits},
        {"chroma422_dc_coeff_token_len", t.chroma422TokenLen, sizeof t.chroma422TokenLen},
        {"chroma422_dc_coeff_token_bits", t.chroma422TokenBits, sizeof t.chroma422TokenBits},
        {"total_zeros_len", t.totalZerosLen, sizeof t.totalZerosLen},
        {"total_zeros_bits", t.totalZerosBits, sizeof t.totalZerosBits},
        {"chroma_dc_total_zeros_len", t.chroma420TotalZerosLen, sizeof t.chroma420TotalZerosLen},
        {"chroma_dc_total_zeros_bits", t.chroma420TotalZerosBits, sizeof t.chroma420TotalZerosBits},
        {"chroma422_dc_total_zeros_len", t.chroma422TotalZerosLen, sizeof t.chroma422TotalZerosLen},
        {"chroma422_dc_total_zeros_bits", t.chroma422TotalZerosBits, sizeof t.chroma422TotalZerosBits},
        {"run_len", t.runLen, sizeof t.runLen},
        {"run_bits", t.runBits, sizeof t.runBits},
    };
    for (const Item& it : items) {
        const auto bytes = ReadLibavcodecSymbol("h264_cavlc.o", it.symbol, why);
        if (!bytes)
            return std::nullopt;
        // memcpy takes the bytes as they are, so the arrays in CavlcCodeTables must have the same
        // total size as the library's. A changed dimension or element width is caught here instead
        // of shifting every later entry.
        if (bytes->size() != it.size) {
            if (why)
                *why = std::string(it.symbol) + " has an unexpected size";
            return std::nullopt;
        }
        std::memcpy(it.dst, bytes->data(), it.size);
    }
    return t;
}

// Loads once, on the first call, and keeps the result for the life of the process; later calls
// give the same pointer, or the same nullptr and reason. why must point to a string, since it is
// assigned on success too.
const CavlcCodeTables* LibavcodecCavlcTables(std::string* why) {
    // Declared before tables because the initialiser of tables writes into it.
    static std::string reason;
    static const std::optional<CavlcCodeTables> tables = LoadLibavcodecCavlcTables(&reason);
    *why = reason;
    return tables ? &*tables : nullptr;
}

namespace {

// A length of 0 in a table marks a combination that has no code, so it throws rather than write
// nothing and leave a broken stream.
void Code(BitWriter& w, uint8_t len, uint8_t bits) {
    if (len == 0)
        throw std::logic_error("no code for this combination");
    w.Bits(bits, len);
}

// level_prefix zeros, a 1, then the suffix.
void Prefix(BitWriter& w, unsigned prefix) {
    for (unsigned i = 0; i < prefix; ++i)
        w.Bits(0, 1);
    w.Bits(1, 1);
}

// One levelCode with the current suffixLength (clause 9.2.2.1 read backwards):
// the shortest prefix that can carry it.
void WriteLevelCode(BitWriter& w, uint32_t levelCode, unsigned suffixLength) {
    uint32_t rem;
    // Without a suffix, codes 0 to 13 are the prefix alone. Codes 14 to 29 share prefix 14 and add
    // four bits: 20 is prefix 14 with suffix 6.
    if (suffixLength == 0) {
        if (levelCode < 14) {
            Prefix(w, levelCode);
            return;
        }
        if (levelCode < 30) {
            Prefix(w, 14);
            w.Bits(levelCode - 14, 4);
            return;
        }
        rem = levelCode - 30;  // (15 << 0) + 15
    } else {
        // The high part goes into the prefix and the low suffixLength bits follow. With
        // suffixLength 2, levelCode 13 is prefix 3 and suffix 1.
        if ((levelCode >> suffixLength) < 15) {
            Prefix(w, levelCode >> suffixLength);
            w.Bits(levelCode & ((1u << suffixLength) - 1), suffixLength);
            return;
        }
        rem = levelCode - (15u << suffixLength);
    }
    if (rem < 4096) {
        Prefix(w, 15);
        w.Bits(rem, 12);
        return;
    }
    // Each longer prefix adds a suffix bit and starts where the one before ended: prefix 16
    // carries rem 4096 to 12287 in 13 bits, prefix 17 starts at 12288.
    for (unsigned prefix = 16; prefix <= 28; ++prefix) {
        const uint32_t size = prefix - 3;
        const uint32_t offset = (1u << size) - 4096;
        if (rem >= offset && rem - offset < (1u << size)) {
            Prefix(w, prefix);
            w.Bits(rem - offset, size);
            return;
        }
    }
    throw std::logic_error("level out of range");
}

}  // namespace

// Writes one block of maxNumCoeff coefficients, given in scan order, and returns the number of
// bits it took. nC picks the coeff_token table; -1 and -2 stand for the chroma DC blocks of 4:2:0
// and 4:2:2.
size_t WriteCavlcBlock(BitWriter& w, const CavlcCodeTables& t, const int32_t* scanCoeffs, unsigned maxNumCoeff,
                       int nC) {
    const size_t start = w.BitCount();
    // Non-zero levels, highest frequency first, and the zeros before each.
    std::vector<int32_t> levels;
    std::vector<unsigned> zerosBefore;  // zeros between this level and the next lower one
    int last = -1;
    for (int k = int(maxNumCoeff) - 1; k >= 0; --k)
        if (scanCoeffs[k] != 0) {
            last = k;
            break;
        }
    for (int k = last; k >= 0; --k) {
        if (scanCoeffs[k] == 0)
            continue;
        levels.push_back(scanCoeffs[k]);
        unsigned z = 0;
        for (int j = k - 1; j >= 0 && scanCoeffs[j] == 0; --j)
            ++z;
        zerosBefore.push_back(z);
    }
    const unsigned totalCoeff = unsigned(levels.size());
    unsigned trailingOnes = 0;
    // Counts the run of ±1 at the high-frequency end, three at most, and stops at the first larger
    // level: 1, -1, 3, 1 gives 2.
    while (trailingOnes < totalCoeff && trailingOnes < 3 && std::abs(levels[trailingOnes]) == 1)
        ++trailingOnes;

    // The token tables hold four entries per coefficient count, one for each number of trailing
    // ones: 5 coefficients with 2 trailing ones is entry 22.
    const unsigned token = 4 * totalCoeff + trailingOnes;
    if (nC == -1)
        Code(w, t.chroma420TokenLen[token], t.chroma420TokenBits[token]);
    else if (nC == -2)
        Code(w, t.chroma422TokenLen[token], t.chroma422TokenBits[token]);
    else {
        const int cls = nC < 2 ? 0 : nC < 4 ? 1 : nC < 8 ? 2 : 3;
        Code(w, t.coeffTokenLen[cls][token], t.coeffTokenBits[cls][token]);
    }
    // An empty block is its coeff_token alone.
    if (totalCoeff == 0)
        return w.BitCount() - start;

    for (unsigned j = 0; j < trailingOnes; ++j)
        w.Bits(levels[j] < 0 ? 1 : 0, 1);
    unsigned suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;
    for (unsigned j = trailingOnes; j < totalCoeff; ++j) {
        const int64_t level = levels[j];
        // Interleaves the signs: 1, -1, 2, -2 become 0, 1, 2, 3.
        uint32_t levelCode = uint32_t(level > 0 ? 2 * level - 2 : -2 * level - 1);
        // With fewer than three trailing ones, the next level can't be ±1, or it would have been
        // counted among them. Codes 0 and 1 are therefore free and the decoder adds 2 back; a
        // level of 2 is sent as 0.
        if (j == trailingOnes && trailingOnes < 3)
            levelCode -= 2;
        WriteLevelCode(w, levelCode, suffixLength);
        // Leaving 0 comes before the threshold test, so one large level can raise the length
        // twice: after a first level of 4, it goes to 1 and then, as 4 > 3, to 2. The decoder
        // adapts in the same order.
        if (suffixLength == 0)
            suffixLength = 1;
        if (std::abs(level) > (int64_t(3) << (suffixLength - 1)) && suffixLength < 6)
            ++suffixLength;
    }

    // A full block has no room for zeros, so total_zeros is left out. Otherwise it counts the
    // zeros below the last non-zero coefficient: 0, 3, 0, 1 followed by zeros has last 3 and two
    // levels, hence 2.
    if (totalCoeff < maxNumCoeff) {
        const unsigned totalZeros = unsigned(last + 1) - totalCoeff;
        if (maxNumCoeff == 4 && nC == -1)
            Code(w, t.chroma420TotalZerosLen[totalCoeff - 1][totalZeros],
                 t.chroma420TotalZerosBits[totalCoeff - 1][totalZeros]);
        else if (maxNumCoeff == 8 && nC == -2)
            Code(w, t.chroma422TotalZerosLen[totalCoeff - 1][totalZeros],
                 t.chroma422TotalZerosBits[totalCoeff - 1][totalZeros]);
        else
            Code(w, t.totalZerosLen[totalCoeff - 1][totalZeros], t.totalZerosBits[totalCoeff - 1][totalZeros]);
        unsigned zerosLeft = totalZeros;
        // The lowest level gets no run_before, since the zeros left over must all be its own, and
        // the loop also ends once none are left. Rows of the run table go by zerosLeft, with 7 and
        // above sharing the last.
        for (unsigned i = 0; i + 1 < totalCoeff && zerosLeft > 0; ++i) {
            const unsigned row = (zerosLeft < 7 ? zerosLeft : 7) - 1;
            Code(w, t.runLen[row][zerosBefore[i]], t.runBits[row][zerosBefore[i]]);
            zerosLeft -= zerosBefore[i];
        }
    }
    return w.BitCount() - start;
}

// Writes the macroblock's syntax up to mb_qp_delta; the residual is not written here. Every entry
// of refIdx and mvd is sent, so the caller must size them to the partitions and keep cbpNonZero in
// step with cbpCodeNum.
void WritePMacroblock(BitWriter& w, const PMacroblockSyntax& mb) {
    w.UE(mb.mbType);
    if (mb.mbType == 3 || mb.mbType == 4)
        for (uint32_t t : mb.subMbType)
            w.UE(t);
    // Type 4 is P_8x8ref0, whose reference indices are all implied to be 0.
    if (mb.refIdxRange > 0 && mb.mbType != 4)
        for (uint32_t r : mb.refIdx) {
            if (mb.refIdxRange == 1)
                w.Flag(r == 0);  // te() with range 1: the inverted bit
            else
                w.UE(r);
        }
    for (const auto& [x, y] : mb.mvd) {
        w.SE(x);
        w.SE(y);
    }
    w.UE(mb.cbpCodeNum);
    if (mb.cbpNonZero)
        w.SE(mb.qpDelta);
}

// The order is fixed by the syntax: the indices of list 0, those of list 1, then the vector
// differences of list 0 and of list 1. Partitions that don't use a list must have no entry in it.
void WriteBMacroblock(BitWriter& w, const BMacroblockSyntax& mb) {
    w.UE(mb.mbType);
    if (mb.mbType == 22)
        for (uint32_t t : mb.subMbType)
            w.UE(t);
    for (int l = 0; l < 2; ++l)
        if (mb.refIdxRange[l] > 0)
            for (uint32_t r : mb.refIdx[l]) {
                if (mb.refIdxRange[l] == 1)
                    w.Flag(r == 0);
                else
                    w.UE(r);
            }
    for (int l = 0; l < 2; ++l)
        for (const auto& [x, y] : mb.mvd[l]) {
            w.SE(x);
            w.SE(y);
        }
    // Types above 22 are intra, where prediction modes come next and the inter coded_block_pattern
    // doesn't apply, so the rest is left to the caller.
    if (mb.mbType > 22)
        return;
    w.UE(mb.cbpCodeNum);
    if (mb.cbpNonZero)
        w.SE(mb.qpDelta);
}

// Gives a mask per partition, bit 0 for list 0 and bit 1 for list 1, so 3 is bi-predicted. Direct
// and 8x8 types give an empty vector. mbType must not exceed 22.
std::vector<uint32_t> BPartitionLists(uint32_t mbType) {
    // Table 7-14: the two partitions of mb_type 4-21 in pairs.
    static const uint32_t kPairs[9][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}, {1, 3}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    if (mbType == 0 || mbType == 22)
        return {};
    if (mbType <= 3)
        return {mbType};
    // Each even type and the odd one after it differ only in partition shape and share a pair: 12
    // and 13 both take entry 4, {1, 3}.
    const uint32_t* p = kPairs[(mbType - 4) / 2];
    return {p[0], p[1]};
}

uint32_t BSubMbLists(uint32_t subMbType) {
    // Table 7-18: direct, then L0, L1, Bi for 8x8; L0, L0, L1, L1, Bi, Bi for 8x4/4x8; L0, L1, Bi 4x4.
    static const uint32_t kLists[13] = {0, 1, 2, 3, 1, 1, 2, 2, 3, 3, 1, 2, 3};
    return subMbType < 13 ? kLists[subMbType] : 0;
}

// Type 0, direct, also counts as 1 here; it is BSubMbLists returning 0 that tells it carries no
// vectors.
unsigned BSubMbParts(uint32_t subMbType) { return subMbType <= 3 ? 1 : subMbType <= 9 ? 2 : 4; }

unsigned PSubMbVectors(uint32_t subMbType) { return subMbType == 0 ? 1 : subMbType == 3 ? 4 : 2; }

// Searches the table for the code number of a pattern made of four luma bits plus chroma times 16:
// 15 gives 11, and 47 gives 12. A pattern that isn't in the table gives 48, which is no valid code
// number.
uint32_t InterCbpCodeNum(uint32_t cbp) {
    // Table 9-4, inter column, by codeNum.
    static const uint8_t kInter[48] = {0,  16, 1,  2,  4,  8,  32, 3,  5,  10, 12, 15, 47, 7,  11, 13,
                                       14, 6,  9,  31, 35, 37, 42, 44, 33, 34, 36, 40, 39, 43, 45, 46,
                                       17, 18, 20, 24, 19, 21, 26, 28, 23, 27, 29, 30, 22, 25, 38, 41};
    for (uint32_t k = 0; k < 48; ++k)
        if (kInter[k] == cbp)
            return k;
    return 48;
}

}  // namespace h264test

// coeff_token of chroma DC blocks (ITU-T H.264 Table 9-5, columns nC = -1 and
// nC = -2), as two lookup chains.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;
using cavlc_tables::Token;

// nC = -1 (4:2:0)
constexpr std::array<Code, 14> kCodes420 = {{
    {Token(0, 0), "01"},
    {Token(1, 0), "000111"},
    {Token(1, 1), "1"},
    {Token(2, 0), "000100"},
    {Token(2, 1), "000110"},
    {Token(2, 2), "001"},
    {Token(3, 0), "000011"},
    {Token(3, 1), "0000011"},
    {Token(3, 2), "0000010"},
    {Token(3, 3), "000101"},
    {Token(4, 0), "000010"},
    {Token(4, 1), "00000011"},
    {Token(4, 2), "00000010"},
    {Token(4, 3), "0000000"},
}};

// nC = -2 (4:2:2)
constexpr std::array<Code, 30> kCodes422 = {{
    {Token(0, 0), "1"},
    {Token(1, 0), "0001111"},
    {Token(1, 1), "01"},
    {Token(2, 0), "0001110"},
    {Token(2, 1), "0001101"},
    {Token(2, 2), "001"},
    {Token(3, 0), "000000111"},
    {Token(3, 1), "0001100"},
    {Token(3, 2), "0001011"},
    {Token(3, 3), "00001"},
    {Token(4, 0), "000000110"},
    {Token(4, 1), "000000101"},
    {Token(4, 2), "0001010"},
    {Token(4, 3), "000001"},
    {Token(5, 0), "0000000111"},
    {Token(5, 1), "0000000110"},
    {Token(5, 2), "000000100"},
    {Token(5, 3), "0001001"},
    {Token(6, 0), "00000000111"},
    {Token(6, 1), "00000000110"},
    {Token(6, 2), "0000000101"},
    {Token(6, 3), "0001000"},
    {Token(7, 0), "000000000111"},
    {Token(7, 1), "000000000110"},
    {Token(7, 2), "00000000101"},
    {Token(7, 3), "0000000100"},
    {Token(8, 0), "0000000000111"},
    {Token(8, 1), "000000000101"},
    {Token(8, 2), "000000000100"},
    {Token(8, 3), "00000000100"},
}};

}  // namespace

// Up to 3 bits, then 3 zeros and up to 5 more.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 8> qvH264Chroma420TrOnesDecodeTable0 =
    BuildLevel<8>(kCodes420, 0, 3, false, 3);
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264Chroma420TrOnesDecodeTable1 =
    BuildLevel<32>(kCodes420, 3, 0, true, 5);

// Up to 7 bits, then 6 zeros and up to 6 more. The 13-bit code of TotalCoeff 8,
// TrailingOnes 0 ends in a bit this level does not look at, and the three runs
// of 10 or more zeros before it match no code: both take 13 bits.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 128> qvH264Chroma422TrOnesDecodeTable0 =
    BuildLevel<128>(kCodes422, 0, 6, false, 7);
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 64> qvH264Chroma422TrOnesDecodeTable1 =
    BuildLevel<64>(kCodes422, 6, 0, true, 7);

constexpr H264_CAVLC_TABLE_HEADER qvH264Chroma420TrOnesDecodeTableHeader[2] = {
    {3, 3, qvH264Chroma420TrOnesDecodeTable0.data()},
    {5, 0, qvH264Chroma420TrOnesDecodeTable1.data()},
};
constexpr H264_CAVLC_TABLE_HEADER qvH264Chroma422TrOnesDecodeTableHeader[2] = {
    {7, 6, qvH264Chroma422TrOnesDecodeTable0.data()},
    {6, 0, qvH264Chroma422TrOnesDecodeTable1.data()},
};
constexpr const H264_CAVLC_TABLE_HEADER* qvH264ChromaTrOnesDecodeTables[2] = {
    qvH264Chroma420TrOnesDecodeTableHeader,
    qvH264Chroma422TrOnesDecodeTableHeader,
};

}  // namespace QuovantSoftware

// coeff_token of 4x4 blocks for 0 <= nC < 8 (ITU-T H.264 Table 9-5, the first
// three columns), as three lookup chains.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;
using cavlc_tables::Token;

// 0 <= nC < 2
constexpr std::array<Code, 62> kCodesNc0 = {{
    {Token(0, 0), "1"},
    {Token(1, 0), "000101"},
    {Token(1, 1), "01"},
    {Token(2, 0), "00000111"},
    {Token(2, 1), "000100"},
    {Token(2, 2), "001"},
    {Token(3, 0), "000000111"},
    {Token(3, 1), "00000110"},
    {Token(3, 2), "0000101"},
    {Token(3, 3), "00011"},
    {Token(4, 0), "0000000111"},
    {Token(4, 1), "000000110"},
    {Token(4, 2), "00000101"},
    {Token(4, 3), "000011"},
    {Token(5, 0), "00000000111"},
    {Token(5, 1), "0000000110"},
    {Token(5, 2), "000000101"},
    {Token(5, 3), "0000100"},
    {Token(6, 0), "0000000001111"},
    {Token(6, 1), "00000000110"},
    {Token(6, 2), "0000000101"},
    {Token(6, 3), "00000100"},
    {Token(7, 0), "0000000001011"},
    {Token(7, 1), "0000000001110"},
    {Token(7, 2), "00000000101"},
    {Token(7, 3), "000000100"},
    {Token(8, 0), "0000000001000"},
    {Token(8, 1), "0000000001010"},
    {Token(8, 2), "0000000001101"},
    {Token(8, 3), "0000000100"},
    {Token(9, 0), "00000000001111"},
    {Token(9, 1), "00000000001110"},
    {Token(9, 2), "0000000001001"},
    {Token(9, 3), "00000000100"},
    {Token(10, 0), "00000000001011"},
    {Token(10, 1), "00000000001010"},
    {Token(10, 2), "00000000001101"},
    {Token(10, 3), "0000000001100"},
    {Token(11, 0), "000000000001111"},
    {Token(11, 1), "000000000001110"},
    {Token(11, 2), "00000000001001"},
    {Token(11, 3), "00000000001100"},
    {Token(12, 0), "000000000001011"},
    {Token(12, 1), "000000000001010"},
    {Token(12, 2), "000000000001101"},
    {Token(12, 3), "00000000001000"},
    {Token(13, 0), "0000000000001111"},
    {Token(13, 1), "000000000000001"},
    {Token(13, 2), "000000000001001"},
    {Token(13, 3), "000000000001100"},
    {Token(14, 0), "0000000000001011"},
    {Token(14, 1), "0000000000001110"},
    {Token(14, 2), "0000000000001101"},
    {Token(14, 3), "000000000001000"},
    {Token(15, 0), "0000000000000111"},
    {Token(15, 1), "0000000000001010"},
    {Token(15, 2), "0000000000001001"},
    {Token(15, 3), "0000000000001100"},
    {Token(16, 0), "0000000000000100"},
    {Token(16, 1), "0000000000000110"},
    {Token(16, 2), "0000000000000101"},
    {Token(16, 3), "0000000000001000"},
}};

// 2 <= nC < 4
constexpr std::array<Code, 62> kCodesNc2 = {{
    {Token(0, 0), "11"},
    {Token(1, 0), "001011"},
    {Token(1, 1), "10"},
    {Token(2, 0), "000111"},
    {Token(2, 1), "00111"},
    {Token(2, 2), "011"},
    {Token(3, 0), "0000111"},
    {Token(3, 1), "001010"},
    {Token(3, 2), "001001"},
    {Token(3, 3), "0101"},
    {Token(4, 0), "00000111"},
    {Token(4, 1), "000110"},
    {Token(4, 2), "000101"},
    {Token(4, 3), "0100"},
    {Token(5, 0), "00000100"},
    {Token(5, 1), "0000110"},
    {Token(5, 2), "0000101"},
    {Token(5, 3), "00110"},
    {Token(6, 0), "000000111"},
    {Token(6, 1), "00000110"},
    {Token(6, 2), "00000101"},
    {Token(6, 3), "001000"},
    {Token(7, 0), "00000001111"},
    {Token(7, 1), "000000110"},
    {Token(7, 2), "000000101"},
    {Token(7, 3), "000100"},
    {Token(8, 0), "00000001011"},
    {Token(8, 1), "00000001110"},
    {Token(8, 2), "00000001101"},
    {Token(8, 3), "0000100"},
    {Token(9, 0), "000000001111"},
    {Token(9, 1), "00000001010"},
    {Token(9, 2), "00000001001"},
    {Token(9, 3), "000000100"},
    {Token(10, 0), "000000001011"},
    {Token(10, 1), "000000001110"},
    {Token(10, 2), "000000001101"},
    {Token(10, 3), "00000001100"},
    {Token(11, 0), "000000001000"},
    {Token(11, 1), "000000001010"},
    {Token(11, 2), "000000001001"},
    {Token(11, 3), "00000001000"},
    {Token(12, 0), "0000000001111"},
    {Token(12, 1), "0000000001110"},
    {Token(12, 2), "0000000001101"},
    {Token(12, 3), "000000001100"},
    {Token(13, 0), "0000000001011"},
    {Token(13, 1), "0000000001010"},
    {Token(13, 2), "0000000001001"},
    {Token(13, 3), "0000000001100"},
    {Token(14, 0), "0000000000111"},
    {Token(14, 1), "00000000001011"},
    {Token(14, 2), "0000000000110"},
    {Token(14, 3), "0000000001000"},
    {Token(15, 0), "00000000001001"},
    {Token(15, 1), "00000000001000"},
    {Token(15, 2), "00000000001010"},
    {Token(15, 3), "0000000000001"},
    {Token(16, 0), "00000000000111"},
    {Token(16, 1), "00000000000110"},
    {Token(16, 2), "00000000000101"},
    {Token(16, 3), "00000000000100"},
}};

// 4 <= nC < 8
constexpr std::array<Code, 62> kCodesNc4 = {{
    {Token(0, 0), "1111"},        {Token(1, 0), "001111"},      {Token(1, 1), "1110"},
    {Token(2, 0), "001011"},      {Token(2, 1), "01111"},       {Token(2, 2), "1101"},
    {Token(3, 0), "001000"},      {Token(3, 1), "01100"},       {Token(3, 2), "01110"},
    {Token(3, 3), "1100"},        {Token(4, 0), "0001111"},     {Token(4, 1), "01010"},
    {Token(4, 2), "01011"},       {Token(4, 3), "1011"},        {Token(5, 0), "0001011"},
    {Token(5, 1), "01000"},       {Token(5, 2), "01001"},       {Token(5, 3), "1010"},
    {Token(6, 0), "0001001"},     {Token(6, 1), "001110"},      {Token(6, 2), "001101"},
    {Token(6, 3), "1001"},        {Token(7, 0), "0001000"},     {Token(7, 1), "001010"},
    {Token(7, 2), "001001"},      {Token(7, 3), "1000"},        {Token(8, 0), "00001111"},
    {Token(8, 1), "0001110"},     {Token(8, 2), "0001101"},     {Token(8, 3), "01101"},
    {Token(9, 0), "00001011"},    {Token(9, 1), "00001110"},    {Token(9, 2), "0001010"},
    {Token(9, 3), "001100"},      {Token(10, 0), "000001111"},  {Token(10, 1), "00001010"},
    {Token(10, 2), "00001101"},   {Token(10, 3), "0001100"},    {Token(11, 0), "000001011"},
    {Token(11, 1), "000001110"},  {Token(11, 2), "00001001"},   {Token(11, 3), "00001100"},
    {Token(12, 0), "000001000"},  {Token(12, 1), "000001010"},  {Token(12, 2), "000001101"},
    {Token(12, 3), "00001000"},   {Token(13, 0), "0000001101"}, {Token(13, 1), "000000111"},
    {Token(13, 2), "000001001"},  {Token(13, 3), "000001100"},  {Token(14, 0), "0000001001"},
    {Token(14, 1), "0000001100"}, {Token(14, 2), "0000001011"}, {Token(14, 3), "0000001010"},
    {Token(15, 0), "0000000101"}, {Token(15, 1), "0000001000"}, {Token(15, 2), "0000000111"},
    {Token(15, 3), "0000000110"}, {Token(16, 0), "0000000001"}, {Token(16, 1), "0000000100"},
    {Token(16, 2), "0000000011"}, {Token(16, 3), "0000000010"},
}};

}  // namespace

// Codes of up to 8 bits, then 6 zeros and up to 8 more, then 11 zeros and up to
// 5 more; the 15-zero runs match no code and read as an empty token of 15 bits.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable0 =
    BuildLevel<256>(kCodesNc0, 0, 6, false, 8);
// Entered with six zeros already read, so its 8 bits are bits 7 to 14 of the code. The six is
// chosen so that the two levels never overlap: each kCodesNc0 code longer than 8 bits starts with
// six zeros, while no code of 8 bits or fewer has more than five. Token(3, 0), "000000111", is
// found here by its remaining "111", and the other 5 bits of the window are free, so it fills 32
// entries.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable1 =
    BuildLevel<256>(kCodesNc0, 6, 5, false, 8);
// The 11 is the total of zeros passed, 6 and then 5, not the step from the level before. Codes of
// 15 and 16 bits land here: Token(12, 0), "000000000001011", leaves "1011" and fills the two
// entries 10110 and 10111, while Token(13, 0) leaves the full window "01111". Only windows 00000
// and 00001 stay without a code; the 4 passed for them, added to the 11 zeros, makes the 15 bits
// of the empty token.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264LumaTrOnesDecodeTable2 =
    BuildLevel<32>(kCodesNc0, 11, 5, true, 4);

// Up to 8 bits, then 6 zeros and up to 8 more; 13 zeros match no code.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable3 =
    BuildLevel<256>(kCodesNc2, 0, 6, false, 8);
// Two levels are enough because the longest kCodesNc2 code has 14 bits, 6 zeros plus this 8-bit
// window. Token(16, 3), "00000000000100", uses the whole window as "00000100", and Token(15, 3)
// leaves "0000001" and fills two entries. The windows 00000000 and 00000001 belong to no code, and
// their 7 bits after the 6 zeros give the 13.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable4 =
    BuildLevel<256>(kCodesNc2, 6, 0, true, 7);

// Up to 8 bits, then 5 zeros and up to 5 more; 10 zeros match no code.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 256> qvH264LumaTrOnesDecodeTable5 =
    BuildLevel<256>(kCodesNc4, 0, 5, false, 8);
// The split is at five zeros here, since kCodesNc4 has 9-bit codes such as "000001111" with no
// sixth zero, and its codes of up to 8 bits have at most four. The longest code has 10 bits, so 5
// more bits reach its end: Token(16, 0), "0000000001", is entry 00001. Only window 00000 is left
// without a code.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 32> qvH264LumaTrOnesDecodeTable6 =
    BuildLevel<32>(kCodesNc4, 5, 0, true, 5);

// Each row holds a window width in bits, a count of zeros and the table for that width. The width
// has to agree with the table's size, 8 for 256 entries and 5 for 32, or the index would miss
// entries or run past the end. The zeros in the first two rows are steps, 6 and then 5, whereas
// BuildLevel takes their running sum, 6 and then 11; a changed split has to be made in both
// places.
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader0[3] = {
    {8, 6, qvH264LumaTrOnesDecodeTable0.data()},
    {8, 5, qvH264LumaTrOnesDecodeTable1.data()},
    {5, 5, qvH264LumaTrOnesDecodeTable2.data()},
};
// The 6 leads from the first table to the second and equals the 6 that
// qvH264LumaTrOnesDecodeTable4 is built with. The second row ends the chain, so it has no zeros to
// pass.
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader1[2] = {
    {8, 6, qvH264LumaTrOnesDecodeTable3.data()},
    {8, 0, qvH264LumaTrOnesDecodeTable4.data()},
};
// Same layout with a step of 5 and a narrower second window: 5 + 5 covers the 10-bit codes with 32
// entries instead of 256.
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTrOnesDecodeTableHeader2[2] = {
    {8, 5, qvH264LumaTrOnesDecodeTable5.data()},
    {5, 0, qvH264LumaTrOnesDecodeTable6.data()},
};
// Slots 2 and 3 share one chain, so nC >> 1 selects the right table throughout 0 <= nC < 8: nC 1
// gives slot 0, nC 3 slot 1, nC 5 slot 2 and nC 7 slot 3. An nC of 8 would give 4, past the end.
// The chains differ in length, three rows against two, and these pointers carry no row count, so a
// lookup can't learn from them where a chain stops.
constexpr const H264_CAVLC_TABLE_HEADER* qvH264LumaTrOnesDecodeTables[4] = {
    qvH264LumaTrOnesDecodeTableHeader0,
    qvH264LumaTrOnesDecodeTableHeader1,
    qvH264LumaTrOnesDecodeTableHeader2,
    qvH264LumaTrOnesDecodeTableHeader2,
};

}  // namespace QuovantSoftware

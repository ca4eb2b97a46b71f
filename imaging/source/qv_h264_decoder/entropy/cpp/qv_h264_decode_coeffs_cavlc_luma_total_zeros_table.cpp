// total_zeros of 4x4 blocks (ITU-T H.264 Tables 9-7 and 9-8) by TotalCoeff: one
// lookup level each, two for TotalCoeff 1.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;

constexpr std::array<Code, 16> kLuma1 = {{
    {0, "1"},
    {1, "011"},
    {2, "010"},
    {3, "0011"},
    {4, "0010"},
    {5, "00011"},
    {6, "00010"},
    {7, "000011"},
    {8, "000010"},
    {9, "0000011"},
    {10, "0000010"},
    {11, "00000011"},
    {12, "00000010"},
    {13, "000000011"},
    {14, "000000010"},
    {15, "000000001"},
}};
constexpr std::array<Code, 15> kLuma2 = {{
    {0, "111"},
    {1, "110"},
    {2, "101"},
    {3, "100"},
    {4, "011"},
    {5, "0101"},
    {6, "0100"},
    {7, "0011"},
    {8, "0010"},
    {9, "00011"},
    {10, "00010"},
    {11, "000011"},
    {12, "000010"},
    {13, "000001"},
    {14, "000000"},
}};
constexpr std::array<Code, 14> kLuma3 = {{
    {0, "0101"},
    {1, "111"},
    {2, "110"},
    {3, "101"},
    {4, "0100"},
    {5, "0011"},
    {6, "100"},
    {7, "011"},
    {8, "0010"},
    {9, "00011"},
    {10, "00010"},
    {11, "000001"},
    {12, "00001"},
    {13, "000000"},
}};
constexpr std::array<Code, 13> kLuma4 = {{
    {0, "00011"},
    {1, "111"},
    {2, "0101"},
    {3, "0100"},
    {4, "110"},
    {5, "101"},
    {6, "100"},
    {7, "0011"},
    {8, "011"},
    {9, "0010"},
    {10, "00010"},
    {11, "00001"},
    {12, "00000"},
}};
constexpr std::array<Code, 12> kLuma5 = {{
    {0, "0101"},
    {1, "0100"},
    {2, "0011"},
    {3, "111"},
    {4, "110"},
    {5, "101"},
    {6, "100"},
    {7, "011"},
    {8, "0010"},
    {9, "00001"},
    {10, "0001"},
    {11, "00000"},
}};
constexpr std::array<Code, 11> kLuma6 = {{
    {0, "000001"},
    {1, "00001"},
    {2, "111"},
    {3, "110"},
    {4, "101"},
    {5, "100"},
    {6, "011"},
    {7, "010"},
    {8, "0001"},
    {9, "001"},
    {10, "000000"},
}};
constexpr std::array<Code, 10> kLuma7 = {{
    {0, "000001"},
    {1, "00001"},
    {2, "101"},
    {3, "100"},
    {4, "011"},
    {5, "11"},
    {6, "010"},
    {7, "0001"},
    {8, "001"},
    {9, "000000"},
}};
constexpr std::array<Code, 9> kLuma8 = {{
    {0, "000001"},
    {1, "0001"},
    {2, "00001"},
    {3, "011"},
    {4, "11"},
    {5, "10"},
    {6, "010"},
    {7, "001"},
    {8, "000000"},
}};
constexpr std::array<Code, 8> kLuma9 = {{
    {0, "000001"},
    {1, "000000"},
    {2, "0001"},
    {3, "11"},
    {4, "10"},
    {5, "001"},
    {6, "01"},
    {7, "00001"},
}};
constexpr std::array<Code, 7> kLuma10 = {{
    {0, "00001"},
    {1, "00000"},
    {2, "001"},
    {3, "11"},
    {4, "10"},
    {5, "01"},
    {6, "0001"},
}};
constexpr std::array<Code, 6> kLuma11 = {{
    {0, "0000"},
    {1, "0001"},
    {2, "001"},
    {3, "010"},
    {4, "1"},
    {5, "011"},
}};
constexpr std::array<Code, 5> kLuma12 = {{
    {0, "0000"},
    {1, "0001"},
    {2, "01"},
    {3, "1"},
    {4, "001"},
}};
constexpr std::array<Code, 4> kLuma13 = {{
    {0, "000"},
    {1, "001"},
    {2, "1"},
    {3, "01"},
}};
constexpr std::array<Code, 3> kLuma14 = {{
    {0, "00"},
    {1, "01"},
    {2, "1"},
}};
constexpr std::array<Code, 2> kLuma15 = {{
    {0, "0"},
    {1, "1"},
}};

// Single-level tables of one column: 2^n rows for codes of up to n bits.
template <size_t Rows, size_t N>
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, Rows> Level(const std::array<Code, N>& codes) {
    return BuildLevel<Rows>(codes, 0, 0, true, 0);
}

// TotalCoeff 1: codes of up to 6 bits, then 5 zeros and up to 4 more; 9 zeros
// match no code.
constexpr auto qvH264LumaTotalZerosDecodeTable1_0 = BuildLevel<64>(kLuma1, 0, 5, false, 6);
constexpr auto qvH264LumaTotalZerosDecodeTable1_1 = BuildLevel<16>(kLuma1, 5, 0, true, 4);
constexpr auto qvH264LumaTotalZerosDecodeTable2 = Level<64>(kLuma2);
constexpr auto qvH264LumaTotalZerosDecodeTable3 = Level<64>(kLuma3);
constexpr auto qvH264LumaTotalZerosDecodeTable4 = Level<32>(kLuma4);
constexpr auto qvH264LumaTotalZerosDecodeTable5 = Level<32>(kLuma5);
constexpr auto qvH264LumaTotalZerosDecodeTable6 = Level<64>(kLuma6);
constexpr auto qvH264LumaTotalZerosDecodeTable7 = Level<64>(kLuma7);
constexpr auto qvH264LumaTotalZerosDecodeTable8 = Level<64>(kLuma8);
constexpr auto qvH264LumaTotalZerosDecodeTable9 = Level<64>(kLuma9);
constexpr auto qvH264LumaTotalZerosDecodeTable10 = Level<32>(kLuma10);
constexpr auto qvH264LumaTotalZerosDecodeTable11 = Level<16>(kLuma11);
constexpr auto qvH264LumaTotalZerosDecodeTable12 = Level<16>(kLuma12);
constexpr auto qvH264LumaTotalZerosDecodeTable13 = Level<8>(kLuma13);
constexpr auto qvH264LumaTotalZerosDecodeTable14 = Level<4>(kLuma14);
constexpr auto qvH264LumaTotalZerosDecodeTable15 = Level<2>(kLuma15);

// A complete code tree leaves no row unreached.
template <size_t Rows>
constexpr bool Complete(const std::array<H264_CAVLC_TABLE_ELEMENT, Rows>& t) {
    for (const H264_CAVLC_TABLE_ELEMENT& e : t)
        if (e.length == 0)
            return false;
    return true;
}
static_assert(Complete(qvH264LumaTotalZerosDecodeTable2) && Complete(qvH264LumaTotalZerosDecodeTable3) &&
              Complete(qvH264LumaTotalZerosDecodeTable4) && Complete(qvH264LumaTotalZerosDecodeTable5) &&
              Complete(qvH264LumaTotalZerosDecodeTable6) && Complete(qvH264LumaTotalZerosDecodeTable7) &&
              Complete(qvH264LumaTotalZerosDecodeTable8) && Complete(qvH264LumaTotalZerosDecodeTable9) &&
              Complete(qvH264LumaTotalZerosDecodeTable10) && Complete(qvH264LumaTotalZerosDecodeTable11) &&
              Complete(qvH264LumaTotalZerosDecodeTable12) && Complete(qvH264LumaTotalZerosDecodeTable13) &&
              Complete(qvH264LumaTotalZerosDecodeTable14) && Complete(qvH264LumaTotalZerosDecodeTable15));

constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader1[2] = {
    {6, 5, qvH264LumaTotalZerosDecodeTable1_0.data()}, {4, 0, qvH264LumaTotalZerosDecodeTable1_1.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader2[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable2.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader3[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable3.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader4[1] = {
    {5, 0, qvH264LumaTotalZerosDecodeTable4.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader5[1] = {
    {5, 0, qvH264LumaTotalZerosDecodeTable5.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader6[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable6.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader7[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable7.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader8[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable8.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader9[1] = {
    {6, 0, qvH264LumaTotalZerosDecodeTable9.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader10[1] = {
    {5, 0, qvH264LumaTotalZerosDecodeTable10.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader11[1] = {
    {4, 0, qvH264LumaTotalZerosDecodeTable11.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader12[1] = {
    {4, 0, qvH264LumaTotalZerosDecodeTable12.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader13[1] = {
    {3, 0, qvH264LumaTotalZerosDecodeTable13.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader14[1] = {
    {2, 0, qvH264LumaTotalZerosDecodeTable14.data()}};
constexpr H264_CAVLC_TABLE_HEADER qvH264LumaTotalZerosDecodeTableHeader15[1] = {
    {1, 0, qvH264LumaTotalZerosDecodeTable15.data()}};

}  // namespace

constexpr const H264_CAVLC_TABLE_HEADER* qvH264LumaTotalZerosDecodeTables[15] = {
    qvH264LumaTotalZerosDecodeTableHeader1,  qvH264LumaTotalZerosDecodeTableHeader2,
    qvH264LumaTotalZerosDecodeTableHeader3,  qvH264LumaTotalZerosDecodeTableHeader4,
    qvH264LumaTotalZerosDecodeTableHeader5,  qvH264LumaTotalZerosDecodeTableHeader6,
    qvH264LumaTotalZerosDecodeTableHeader7,  qvH264LumaTotalZerosDecodeTableHeader8,
    qvH264LumaTotalZerosDecodeTableHeader9,  qvH264LumaTotalZerosDecodeTableHeader10,
    qvH264LumaTotalZerosDecodeTableHeader11, qvH264LumaTotalZerosDecodeTableHeader12,
    qvH264LumaTotalZerosDecodeTableHeader13, qvH264LumaTotalZerosDecodeTableHeader14,
    qvH264LumaTotalZerosDecodeTableHeader15,
};

}  // namespace QuovantSoftware

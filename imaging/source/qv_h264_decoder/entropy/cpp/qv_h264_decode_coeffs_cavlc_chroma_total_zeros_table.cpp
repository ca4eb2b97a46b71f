// total_zeros of chroma DC blocks (ITU-T H.264 Tables 9-9(a) for 4:2:0 and
// 9-9(b) for 4:2:2), indexed by TotalCoeff - 1 and the next 3 or 5 bits.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;

// The number in a list's name is its TotalCoeff. Values run from 0 to 4 - TotalCoeff, so
// TotalCoeff 4 needs no list.
constexpr std::array<Code, 4> kChroma420_1 = {{
    {0, "1"},
    {1, "01"},
    {2, "001"},
    {3, "000"},
}};
constexpr std::array<Code, 3> kChroma420_2 = {{
    {0, "1"},
    {1, "01"},
    {2, "00"},
}};
constexpr std::array<Code, 2> kChroma420_3 = {{
    {0, "1"},
    {1, "0"},
}};
// The same for 8 coefficients: values run from 0 to 8 - TotalCoeff. The longest code, 5 bits, sets
// the 32 rows of each 4:2:2 level.
constexpr std::array<Code, 8> kChroma422_1 = {{
    {0, "1"},
    {1, "010"},
    {2, "011"},
    {3, "0010"},
    {4, "0011"},
    {5, "0001"},
    {6, "00001"},
    {7, "00000"},
}};
constexpr std::array<Code, 7> kChroma422_2 = {{
    {0, "000"},
    {1, "01"},
    {2, "001"},
    {3, "100"},
    {4, "101"},
    {5, "110"},
    {6, "111"},
}};
constexpr std::array<Code, 6> kChroma422_3 = {{
    {0, "000"},
    {1, "001"},
    {2, "01"},
    {3, "10"},
    {4, "110"},
    {5, "111"},
}};
constexpr std::array<Code, 5> kChroma422_4 = {{
    {0, "110"},
    {1, "00"},
    {2, "01"},
    {3, "10"},
    {4, "111"},
}};
constexpr std::array<Code, 4> kChroma422_5 = {{
    {0, "00"},
    {1, "01"},
    {2, "10"},
    {3, "11"},
}};
constexpr std::array<Code, 3> kChroma422_6 = {{
    {0, "00"},
    {1, "01"},
    {2, "1"},
}};
constexpr std::array<Code, 2> kChroma422_7 = {{
    {0, "0"},
    {1, "1"},
}};

template <size_t Rows, size_t N>
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, Rows> Level(const std::array<Code, N>& codes) {
    // One level with no prefix and no continuation. A code shorter than the level fills every row
    // it begins: in 8 rows, "01" takes rows 2 and 3, both with length 2, so the reader skips only
    // the code's own bits.
    return BuildLevel<Rows>(codes, 0, 0, true, 0);
}

}  // namespace

// The order of the lists is the index TotalCoeff - 1, and 8 rows match the 3 bits peeked by
// decode_chroma_dc.
constexpr std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 8>, 3> qvH264Chroma420TotalZerosDecodeTable = {{
    Level<8>(kChroma420_1),
    Level<8>(kChroma420_2),
    Level<8>(kChroma420_3),
}};

constexpr std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 32>, 7> qvH264Chroma422TotalZerosDecodeTable = {{
    Level<32>(kChroma422_1),
    Level<32>(kChroma422_2),
    Level<32>(kChroma422_3),
    Level<32>(kChroma422_4),
    Level<32>(kChroma422_5),
    Level<32>(kChroma422_6),
    Level<32>(kChroma422_7),
}};

}  // namespace QuovantSoftware

// total_zeros of 4x4 blocks (ITU-T H.264 Tables 9-7 and 9-8) by TotalCoeff: one
// lookup level each, all in one array.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;

// The list for TotalCoeff n holds the values 0 to 16 - n, so a full block of 16 has none.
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
    // The invalid length 0 marks rows that no code reaches, which lets Complete find a gap in the
    // list.
    return BuildLevel<Rows>(codes, 0, 0, true, 0);
}

// TotalCoeff 1 peeks 9 bits, its longest code; 9 zeros match no code and read
// as 0 after all 9.
constexpr auto kRows1 = BuildLevel<512>(kLuma1, 0, 0, true, 9);
// Rows must be 2 to the power of the longest code. With 32 rows here, "000001" and "000000" would
// both land on row 0 and stop the compilation. With 64, "111" fills rows 56 to 63.
constexpr auto kRows2 = Level<64>(kLuma2);
constexpr auto kRows3 = Level<64>(kLuma3);
constexpr auto kRows4 = Level<32>(kLuma4);
constexpr auto kRows5 = Level<32>(kLuma5);
constexpr auto kRows6 = Level<64>(kLuma6);
constexpr auto kRows7 = Level<64>(kLuma7);
constexpr auto kRows8 = Level<64>(kLuma8);
constexpr auto kRows9 = Level<64>(kLuma9);
constexpr auto kRows10 = Level<32>(kLuma10);
// The lists get shorter as TotalCoeff grows, and so do the levels: 4 bits here, 1 bit for
// TotalCoeff 15.
constexpr auto kRows11 = Level<16>(kLuma11);
constexpr auto kRows12 = Level<16>(kLuma12);
constexpr auto kRows13 = Level<8>(kLuma13);
constexpr auto kRows14 = Level<4>(kLuma14);
constexpr auto kRows15 = Level<2>(kLuma15);

// A complete code tree leaves no row unreached.
template <size_t Rows>
constexpr bool Complete(const std::array<H264_CAVLC_TABLE_ELEMENT, Rows>& t) {
    // kRows1 passes as well, because its one unreached row, row 0, was given length 9 instead of
    // 0.
    for (const H264_CAVLC_TABLE_ELEMENT& e : t)
        if (e.length == 0)
            return false;
    return true;
}
static_assert(Complete(kRows1) && Complete(kRows2) && Complete(kRows3) && Complete(kRows4) && Complete(kRows5) &&
              Complete(kRows6) && Complete(kRows7) && Complete(kRows8) && Complete(kRows9) && Complete(kRows10) &&
              Complete(kRows11) && Complete(kRows12) && Complete(kRows13) && Complete(kRows14) &&
              Complete(kRows15));

template <size_t Rows>
constexpr uint8_t Width(const std::array<H264_CAVLC_TABLE_ELEMENT, Rows>&) {
    // Only the array's type matters. The result is the exact base-2 logarithm, since BuildLevel
    // accepts only powers of two: 512 rows give 9.
    uint8_t n = 0;
    while ((size_t(1) << n) < Rows)
        ++n;
    return n;
}

// The levels one after another, and where each begins with how far it peeks.
template <size_t... Rows>
constexpr auto Join(const std::array<H264_CAVLC_TABLE_ELEMENT, Rows>&... levels) {
    // Both array sizes come from the parameter pack, so a further level enlarges them without
    // other edits.
    struct Joined {
        std::array<H264_CAVLC_TABLE_ELEMENT, (Rows + ...)> rows{};
        std::array<H264_CAVLC_FLAT_LEVEL, sizeof...(Rows)> levels{};
    } out;
    size_t next = 0;
    size_t k = 0;
    auto append = [&](const auto& level) {
        // The start is recorded before the rows are appended, so next is still the index of this
        // level's first row. The second field is 64 minus the width: 55 for the 512-row level, and
        // a 64-bit word shifted right by 55 keeps its top 9 bits.
        out.levels[k++] = H264_CAVLC_FLAT_LEVEL{uint16_t(next), uint8_t(64 - Width(level))};
        for (const H264_CAVLC_TABLE_ELEMENT& e : level)
            out.rows[next++] = e;
    };
    (append(levels), ...);
    return out;
}

// The argument order fixes the index, TotalCoeff - 1, so the levels must stay in ascending order.
// They start at rows 0, 512, 576, 640 and so on, well within uint16_t.
constexpr auto kJoined = Join(kRows1, kRows2, kRows3, kRows4, kRows5, kRows6, kRows7, kRows8, kRows9, kRows10,
                              kRows11, kRows12, kRows13, kRows14, kRows15);
// The rows add up to 1038; changing the size of a level means changing the declared count too.
static_assert(kJoined.rows.size() == kH264LumaTotalZerosRowCount);

}  // namespace

// Both arrays come from the same join, so the starts here always fit the rows below. For
// TotalCoeff 3, entry 2 is {576, 58}; the bits 010100 are 20, and row 576 + 20 holds length 4 and
// value 0, the code "0101".
constexpr std::array<H264_CAVLC_FLAT_LEVEL, 15> qvH264LumaTotalZerosLevels = kJoined.levels;
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, kH264LumaTotalZerosRowCount> qvH264LumaTotalZerosRows = kJoined.rows;

}  // namespace QuovantSoftware

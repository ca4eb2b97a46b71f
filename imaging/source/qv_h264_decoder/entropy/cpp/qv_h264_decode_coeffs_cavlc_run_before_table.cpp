// run_before (ITU-T H.264 Table 9-10), indexed by min(zerosLeft, 9) - 1 and
// the next 6 bits. Above 6 zeros left the codes of runs 0 to 9 fit the 6 bits;
// those of runs 10 to 14 begin with six zeros, where the row holds the escape.
#include "qv_h264_cavlc_table_builder.h"

namespace QuovantSoftware {

namespace {

using cavlc_tables::BuildLevel;
using cavlc_tables::Code;

constexpr std::array<Code, 2> kRun1 = {{
    {0, "1"},
    {1, "0"},
}};
constexpr std::array<Code, 3> kRun2 = {{
    {0, "1"},
    {1, "01"},
    {2, "00"},
}};
constexpr std::array<Code, 4> kRun3 = {{
    {0, "11"},
    {1, "10"},
    {2, "01"},
    {3, "00"},
}};
constexpr std::array<Code, 5> kRun4 = {{
    {0, "11"},
    {1, "10"},
    {2, "01"},
    {3, "001"},
    {4, "000"},
}};
constexpr std::array<Code, 6> kRun5 = {{
    {0, "11"},
    {1, "10"},
    {2, "011"},
    {3, "010"},
    {4, "001"},
    {5, "000"},
}};
constexpr std::array<Code, 7> kRun6 = {{
    {0, "11"},
    {1, "000"},
    {2, "001"},
    {3, "011"},
    {4, "010"},
    {5, "101"},
    {6, "100"},
}};
// zerosLeft above 6: runs 0 to 9 (runs 10 to 14 are "0000001" to
// "00000000001", read as the escape).
constexpr std::array<Code, 10> kRunAbove6 = {{
    {0, "111"},
    {1, "110"},
    {2, "101"},
    {3, "100"},
    {4, "011"},
    {5, "010"},
    {6, "001"},
    {7, "0001"},
    {8, "00001"},
    {9, "000001"},
}};

template <size_t N>
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 64> Level(const std::array<Code, N>& codes) {
    return BuildLevel<64>(codes, 0, 0, true, 0);
}

// The row of zerosLeft above 6: a run longer than the zeros left (a damaged
// block) reads as all of them, with its code's length; six zeros read as the
// escape and consume nothing.
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 64> Above6(uint32_t zerosLeft) {
    std::array<H264_CAVLC_TABLE_ELEMENT, 64> rows = Level(kRunAbove6);
    for (H264_CAVLC_TABLE_ELEMENT& e : rows)
        if (e.value > zerosLeft)
            e.value = uint8_t(zerosLeft);
    rows[0] = H264_CAVLC_TABLE_ELEMENT{0, kH264RunBeforeEscape};
    return rows;
}

}  // namespace

constexpr std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 64>, 9> qvH264RunBeforeTable = {{
    Level(kRun1),
    Level(kRun2),
    Level(kRun3),
    Level(kRun4),
    Level(kRun5),
    Level(kRun6),
    Above6(7),
    Above6(8),
    Above6(9),
}};

// The block decoder clamps only the escape to the zeros left: every run looked
// up is one of 0 to zerosLeft (row 9 serves 9 and more), as the codes and the
// clamps above give.
constexpr bool RunsFitTheirZeros() {
    for (size_t row = 0; row < 9; ++row)
        for (const H264_CAVLC_TABLE_ELEMENT& e : qvH264RunBeforeTable[row])
            if (e.value > row + 1 && !(row >= 6 && e.value == kH264RunBeforeEscape && e.length == 0))
                return false;
    return true;
}
static_assert(RunsFitTheirZeros());
static_assert(kH264RunBeforeEscape > 9);

}  // namespace QuovantSoftware

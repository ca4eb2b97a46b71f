// run_before (ITU-T H.264 Table 9-10), indexed by min(zerosLeft, 7) - 1 and
// the next 3 bits. Above 6 the codes of runs 7 to 14 all begin "000": that row
// holds the marker 7 for it, and the zeros that follow count the rest.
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
// zerosLeft above 6: runs 0 to 6 in 3 bits, and "000" as the marker 7 (the
// first 3 bits of "0001" for 7, "00001" for 8, ... "00000000001" for 14).
constexpr std::array<Code, 8> kRun7 = {{
    {0, "111"},
    {1, "110"},
    {2, "101"},
    {3, "100"},
    {4, "011"},
    {5, "010"},
    {6, "001"},
    {7, "000"},
}};

template <size_t N>
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, 8> Level(const std::array<Code, N>& codes) {
    return BuildLevel<8>(codes, 0, 0, true, 0);
}

}  // namespace

constexpr std::array<std::array<H264_CAVLC_TABLE_ELEMENT, 8>, 7> qvH264RunBeforeTable = {{
    Level(kRun1),
    Level(kRun2),
    Level(kRun3),
    Level(kRun4),
    Level(kRun5),
    Level(kRun6),
    Level(kRun7),
}};

// The block decoder clamps only the escape to the zeros left: every run looked
// up for zerosLeft up to 6 is one of 0 to zerosLeft, as the codes above give.
constexpr bool RunsFitTheirZeros() {
    for (size_t row = 0; row < 6; ++row)
        for (const H264_CAVLC_TABLE_ELEMENT& e : qvH264RunBeforeTable[row])
            if (e.value > row + 1)
                return false;
    return true;
}
static_assert(RunsFitTheirZeros());

}  // namespace QuovantSoftware

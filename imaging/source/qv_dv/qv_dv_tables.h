// The scan and area tables of DV blocks (IEC 61834-2), shared by the block
// decoders and encoders. Built at compile time; the tests hold them against
// the standard's scans written out.
#pragma once

#include <array>
#include <cstdint>

namespace QuovantSoftware {

namespace dv_tables {

// The 2-4-8 scan of IEC 61834-2 walks a 4 x 8 grid of (v, h) coefficient
// pairs; at each pair it takes the sum part (rows 0-3 of the block) and
// then the difference part (rows 4-7).
struct Pair {
    uint8_t v, h;
};
inline constexpr Pair kScan248Pairs[32] = {
    {0, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {2, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 3}, {0, 4},
    {1, 3}, {2, 2}, {3, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 5}, {0, 6}, {1, 5}, {2, 4}, {3, 3},
    {3, 4}, {2, 5}, {1, 6}, {0, 7}, {1, 7}, {2, 6}, {3, 5}, {3, 6}, {2, 7}, {3, 7},
};

using Table3x64 = std::array<std::array<uint8_t, 64>, 3>;
using Table2x64 = std::array<std::array<uint8_t, 64>, 2>;

constexpr Table3x64 make_reorder()
{
    Table3x64 t{};
    // Row 0: the 8 x 8 zig-zag, anti-diagonals in turn, the even ones upwards.
    int i = 0;
    for (int d = 0; d < 15; ++d) {
        for (int s = 0; s <= d; ++s) {
            const int r = d % 2 == 0 ? d - s : s;
            const int c = d - r;
            if (r < 8 && c < 8)
                t[0][i++] = static_cast<uint8_t>(8 * r + c);
        }
    }
    for (int p = 0; p < 32; ++p) {
        t[1][2 * p] = static_cast<uint8_t>(8 * kScan248Pairs[p].v + kScan248Pairs[p].h);
        t[1][2 * p + 1] = static_cast<uint8_t>(8 * (4 + kScan248Pairs[p].v) + kScan248Pairs[p].h);
    }
    for (int k = 0; k < 64; ++k)
        t[2][t[0][k]] = t[1][k];
    return t;
}

// The area of scan index i: 0-5, 6-20, 21-42, 43-63.
constexpr uint8_t area_of_scan_index(int i)
{
    return i < 6 ? 0 : i < 21 ? 1 : i < 43 ? 2 : 3;
}

constexpr Table2x64 make_zones(const Table3x64& reorder)
{
    Table2x64 z{};
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 64; ++i)
            z[m][reorder[m][i]] = area_of_scan_index(i);
    return z;
}

} // namespace dv_tables

// [0]: raster position of each 8-8 zig-zag index; [1]: of each 2-4-8 scan
// index (sum part in rows 0-3, difference part in rows 4-7); [2]: their
// composition, [2][[0][i]] = [1][i], which turns a 2-4-8 block into the
// order a zig-zag writer emits as the 2-4-8 scan.
inline constexpr dv_tables::Table3x64 DVReorderTable = dv_tables::make_reorder();
// Area 0-3 of each raster position, for 8-8 blocks ([0]) and 2-4-8 blocks ([1]).
inline constexpr dv_tables::Table2x64 DVQuantZones = dv_tables::make_zones(DVReorderTable);

} // namespace QuovantSoftware

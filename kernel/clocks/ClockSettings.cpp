// The clock chips' records by mode and the genlock tables that point at
// them: constant, shared by every board.
#include "clocks/ClockSettings.h"

namespace {

// Si5342 rows that several modes share, in the order the SDI reference
// table lists them.
constexpr Tag_CSi5342Settings Sdi42A(uint32_t m)
{
    // m_MN / m_MD is 0x9AB000000000 / 0x80000000 = 79200, which is 18 times the 4400 video clock
    // ticks of a mode 9 line in AGenlockModes. Only the mode varies, so an edit here changes modes
    // 26, 12 and 23 together. The braces fill Tag_CSi5342Settings by position: reordering that
    // struct's fields would shift these values, and the compiler objects only where one no longer
    // fits.
    return {m,      4400,   1,    13, 0x1600000, 0x9AB000000000, 0x80000000, 0x07030F0F1E13, 0x070308092E1A,
            0x13EA, 0xC0E7, 0x315};
}
constexpr Tag_CSi5342Settings Sdi42B(uint32_t m)
{
    // The 1/1.001 counterpart of Sdi42A. m_MN / m_MD is 792792 / 10 = 79279.2, or 79200 times
    // 1.001, and m_OofRef is 0x1600000 divided by 1.001. The denominator differs from Sdi42A's so
    // that the fraction stays exact; change numerator and denominator as a pair.
    return {m,      4400,   1,    13, 0x15FA5FA, 0xC18D80000000, 0xA0000000, 0x07030F0F1E13, 0x070308092E1A,
            0x13F0, 0xC119, 0x316};
}
constexpr Tag_CSi5342Settings Sdi42C(uint32_t m)
{
    return {m,      5280,   1,    13, 0x1600000, 0xB9A000000000, 0x80000000, 0x07070F0F1D12, 0x0707090A2B18,
            0x18B2, 0xE77C, 0x3B3};
}
constexpr Tag_CSi5342Settings Sdi42D(uint32_t m)
{
    // Sdi42A with m_PN halved to 2200 and m_OofDiv 12 instead of 13; the other values must stay
    // equal to it. Modes 28, 9 and 15 have half the frame rate or interlaced scan, so their line
    // lasts twice as long as that of modes 26 and 12. Sdi42E and Sdi42F stand in the same relation
    // to Sdi42B and Sdi42C.
    return {m,      2200,   1,    12, 0x1600000, 0x9AB000000000, 0x80000000, 0x07030F0F1E13, 0x070308092E1A,
            0x13EA, 0xC0E7, 0x315};
}
constexpr Tag_CSi5342Settings Sdi42E(uint32_t m)
{
    return {m,      2200,   1,    12, 0x15FA5FA, 0xC18D80000000, 0xA0000000, 0x07030F0F1E13, 0x070308092E1A,
            0x13F0, 0xC119, 0x316};
}
constexpr Tag_CSi5342Settings Sdi42F(uint32_t m)
{
    return {m,      2640,   1,    12, 0x1600000, 0xB9A000000000, 0x80000000, 0x07070F0F1D12, 0x0707090A2B18,
            0x18B2, 0xE77C, 0x3B3};
}
constexpr Tag_CSi5342Settings Sdi42G(uint32_t m)
{
    return {m,      2750,   1,    12, 0x1600000, 0xC15C00000000, 0x80000000, 0x07070F0F170F, 0x0707090A2B18,
            0xEB3E, 0xF121, 0x3DB};
}
constexpr Tag_CSi5342Settings Sdi42H(uint32_t m)
{
    // The numerator is the one in Sdi42B, but over 0x80000000 it gives 792792 / 8 = 99099, which
    // is Sdi42G's 99000 times 1.001.
    return {m,      2750,   1,    12, 0x15FA5FA, 0xC18D80000000, 0x80000000, 0x07070F0F170F, 0x0707090A2B18,
            0xEB7C, 0xF15F, 0x3DC};
}
constexpr Tag_CSi5342Settings Sdi42I(uint32_t m)
{
    return {m,       864,     1,    10, 0x1000000, 0x14E2000000000, 0x80000000, 0x03070F0F1D12, 0x0307090A2B18,
            0x1B726, 0x1A0AB, 0x6AC};
}
constexpr Tag_CSi5342Settings Sdi42K(uint32_t m)
{
    // One record serves modes 6 and 20 although their rasters differ: 3300 is two lines of 1650
    // samples in mode 6 and one line of 3300 in mode 20. Sdi42L and Sdi42M pair modes 5 with 19
    // and 4 with 18 in the same way.
    return {m,     3300,    1,    12, 0x1600000, 0xE80800000000, 0x80000000, 0x07070E0E1F13, 0x070708092D19,
            0xFED, 0x1215B, 0x4A1};
}
constexpr Tag_CSi5342Settings Sdi42L(uint32_t m)
{
    return {m,     3300,    1,    12, 0x15FA5FA, 0x1225440000000, 0xA0000000, 0x07070E0E1F13, 0x070708092D19,
            0xFF2, 0x121A5, 0x4A2};
}
constexpr Tag_CSi5342Settings Sdi42M(uint32_t m)
{
    return {m,      3960,    1,    12, 0x1600000, 0x1167000000000, 0x80000000, 0x07070F0F1E13, 0x0707090A2C19,
            0x1184, 0x15B39, 0x58F};
}

// Find takes the first row of a mode, so the order matters only if a mode is listed twice; the
// later row would then be ignored.
constexpr Tag_CSi5342Settings SDISi5342Settings[] = {
    Sdi42A(26),
    Sdi42A(12),
    Sdi42A(23),
    Sdi42B(25),
    Sdi42B(11),
    Sdi42B(22),
    Sdi42C(24),
    Sdi42C(10),
    Sdi42C(21),
    Sdi42D(28),
    Sdi42D(9),
    Sdi42D(15),
    Sdi42E(27),
    Sdi42E(8),
    Sdi42E(14),
    Sdi42F(29),
    Sdi42F(7),
    Sdi42F(13),
    Sdi42G(30),
    Sdi42G(16),
    Sdi42H(31),
    Sdi42H(17),
    Sdi42I(0),
    Sdi42I(1000),
    {1, 858, 1, 10, 0x1000000, 0x14BCE00000000, 0x80000000, 0x03070F0F1D12, 0x0307090A2B18, 0xD5B8, 0x19DC6, 0x6A0},
    Sdi42K(6),
    Sdi42K(20),
    Sdi42L(5),
    Sdi42L(19),
    Sdi42M(4),
    Sdi42M(18),
    {32, 4125, 1, 12, 0x1600000, 0x1220A00000000, 0x80000000, 0x07070F0F1810, 0x0707090A2C19, 0xAF6C, 0x169B1, 0x5C9},
    {33, 4125, 1, 12, 0x15FA5FA, 0x16AE950000000, 0xA0000000, 0x07070F0F1810, 0x0707090A2C19, 0xAF9A, 0x16A0E, 0x5CB},
};
// This checks the number of rows, not which modes they hold. A mistyped mode still compiles and
// leaves a null chip record in SDIGenlockModes.
static_assert(sizeof SDISi5342Settings / sizeof SDISi5342Settings[0] == 33);

constexpr Tag_CSi5342Settings A42P(uint32_t m)
{
    // m_MN, m_MD, m_H and m_P equal those of Sdi42A, while m_PN is 1 instead of a sample count.
    // A42Q and A42R repeat Sdi42B and Sdi42C in the same four fields, so a change to one of a pair
    // concerns the other.
    return {m, 1, 1, 1, 0x147AE14, 0x9AB000000000, 0x80000000, 0x07030F0F1810, 0x07030B0C2817, 0x3BBBA, 0xC0E7, 0x315};
}
constexpr Tag_CSi5342Settings A42Q(uint32_t m)
{
    return {m, 1, 1, 1, 0x1475A47, 0xC18D80000000, 0xA0000000, 0x07030F0F1810, 0x07030B0C2817, 0x3BBEB, 0xC119, 0x316};
}
constexpr Tag_CSi5342Settings A42R(uint32_t m)
{
    return {m, 1, 1, 1, 0x1111111, 0xB9A000000000, 0x80000000, 0x07070F0F170F, 0x07070B0C2716, 0x3E202, 0xE77C, 0x3B3};
}

constexpr Tag_CSi5342Settings ASi5342Settings[] = {
    {0, 1, 1, 0, 0x12F684C, 0x14E2000000000, 0x80000000, 0x03070F0F170F, 0x03070B0C2716, 0x3CB07, 0x1A0AB, 0x6AC},
    {1, 1, 1, 0, 0x1318776, 0x14BCE00000000, 0x80000000, 0x03070F0F170F, 0x03070B0C2716, 0x3C997, 0x19DC6, 0x6A0},
    A42P(9),
    A42P(15),
    A42Q(8),
    A42Q(14),
    A42R(7),
    A42R(13),
    {16, 1, 1, 1, 0x10624DD, 0xC15C00000000, 0x80000000, 0x07070F0F170F, 0x07070B0C2716, 0x3EB94, 0xF121, 0x3DB},
    {17, 1, 1, 1, 0x105E1D2, 0xC18D80000000, 0x80000000, 0x07070F0F170F, 0x07070B0C2716, 0x3EBD1, 0xF15F, 0x3DC},
    {6, 2, 1, 1, 0x1B4E81B, 0xE80800000000, 0x80000000, 0x07070E0E1910, 0x07070B0C2716, 0x38BDF, 0x1215B, 0x4A1},
    {5, 2, 1, 1, 0x1B4785F, 0x1225440000000, 0xA0000000, 0x07070E0E1910, 0x07070B0C2716, 0x38C04, 0x121A5, 0x4A2},
    {4, 2, 1, 1, 0x16C16C1, 0x1167000000000, 0x80000000, 0x07070F0F1810, 0x07070B0C2817, 0x3A894, 0x15B39, 0x58F},
    {20, 1, 1, 0, 0x1B4E81B, 0xE80800000000, 0x80000000, 0x07070E0E1910, 0x07070B0C2716, 0x38BDF, 0x1215B, 0x4A1},
    {19, 1, 1, 0, 0x1B4785F, 0x1225440000000, 0xA0000000, 0x07070E0E1910, 0x07070B0C2716, 0x38C04, 0x121A5, 0x4A2},
    {18, 1, 1, 0, 0x16C16C1, 0x1167000000000, 0x80000000, 0x07070F0F1810, 0x07070B0C2817, 0x3A894, 0x15B39, 0x58F},
    {32, 1, 1, 0, 0x15D867C, 0x1220A00000000, 0x80000000, 0x07070F0F1810, 0x07070B0C2817, 0x3AFC1, 0x169B1, 0x5C9},
    {33, 1, 1, 0, 0x15D2D19, 0x16AE950000000, 0xA0000000, 0x07070F0F1810, 0x07070B0C2817, 0x3AFEF, 0x16A0E, 0x5CB},
};
static_assert(sizeof ASi5342Settings / sizeof ASi5342Settings[0] == 18);

constexpr Tag_CSi5324Settings Sdi24(uint32_t m, uint32_t row)
{
    // The rows hold mode 0 until the copy is stamped below. In row 0, m_N2Hs * m_N2Ls / (m_N31 *
    // m_N1Hs * m_Nc1Ls) is 11 * 252 / (77 * 9 * 4) = 1, and with m_N32 in place of m_N31 it is
    // 5.5. Row 2 gives 2 and 5.5. The dividers only make sense together, so changing one alone
    // shifts the output frequency.
    constexpr Tag_CSi5324Settings rows[] = {
        {0, 4, 9, 4, 11, 252, 77, 14},   {0, 4, 9, 4, 10, 1800, 500, 91}, {0, 4, 9, 4, 11, 288, 44, 16},
        {0, 4, 9, 4, 10, 1800, 250, 91}, {0, 4, 9, 4, 11, 288, 4, 16},
    };
    // A row above 4 would index past the array, which a constant expression may not do, so a bad
    // row in the table below stops the build.
    Tag_CSi5324Settings r = rows[row];
    r.m_Mode = m;
    return r;
}

constexpr Tag_CSi5324Settings SDISi5324Settings[] = {
    Sdi24(26, 0), Sdi24(24, 0),   Sdi24(12, 0),
    Sdi24(10, 0), Sdi24(23, 0),   Sdi24(21, 0),
    Sdi24(25, 1), Sdi24(11, 1),   Sdi24(22, 1),
    Sdi24(28, 2), Sdi24(29, 2),   Sdi24(30, 2),
    Sdi24(9, 2),  Sdi24(7, 2),    Sdi24(15, 2),
    Sdi24(13, 2), Sdi24(16, 2),   Sdi24(6, 2),
    Sdi24(4, 2),  Sdi24(20, 2),   Sdi24(18, 2),
    Sdi24(32, 2), Sdi24(27, 3),   Sdi24(31, 3),
    Sdi24(8, 3),  Sdi24(14, 3),   Sdi24(17, 3),
    Sdi24(5, 3),  Sdi24(19, 3),   Sdi24(33, 3),
    Sdi24(0, 4),  Sdi24(1000, 4), {1, 6, 6, 6, 9, 8000, 91, 364},
};
static_assert(sizeof SDISi5324Settings / sizeof SDISi5324Settings[0] == 33);

// For mode 9 the dividers give 11 * 14400 / (1 * 9 * 4) = 4400, the m_LineTicks of that mode in
// AGenlockModes; for mode 0 they give 11 * 31104 / 36 = 9504. With m_N32 the same rows give 5.5,
// as in the SDI table.
constexpr Tag_CSi5324Settings ASi5324Settings[] = {
    {0, 3, 9, 4, 11, 31104, 1, 1728},  {1, 1, 6, 6, 9, 264000, 7, 12012}, {9, 5, 9, 4, 11, 14400, 1, 800},
    {15, 5, 9, 4, 11, 14400, 1, 800},  {8, 2, 9, 4, 11, 72000, 5, 4004},  {14, 2, 9, 4, 11, 72000, 5, 4004},
    {7, 4, 9, 4, 11, 17280, 1, 960},   {13, 4, 9, 4, 11, 17280, 1, 960},  {16, 4, 9, 4, 11, 18000, 1, 1000},
    {17, 4, 9, 4, 11, 18000, 1, 1001}, {6, 5, 9, 4, 11, 10800, 1, 600},   {5, 3, 9, 4, 11, 54000, 5, 3003},
    {4, 5, 9, 4, 11, 12960, 1, 720},   {20, 4, 9, 4, 11, 21600, 1, 1200}, {19, 2, 9, 4, 11, 108000, 5, 6006},
    {18, 4, 9, 4, 11, 25920, 1, 1440}, {32, 4, 9, 4, 11, 27000, 1, 1500}, {33, 3, 9, 4, 11, 54000, 2, 3003},
};
static_assert(sizeof ASi5324Settings / sizeof ASi5324Settings[0] == 18);

template <typename T, int N>
constexpr const T* Find(const T (&table)[N], uint32_t mode)
{
    // The result points into a table of static storage, so it is usable in a constant expression
    // and stays valid for the life of the program.
    for (const T& r : table)
        if (r.m_Mode == mode)
            return &r;
    return nullptr;
}

// gap: the latency of the reference path, the frame period less the phase.
constexpr Tag_CSDIGenlockMode Sdi(uint32_t mode, uint32_t period, uint32_t gap, uint32_t rateClass, uint32_t levelB,
                                  uint32_t rate, bool progressive, uint32_t samples, uint32_t lines, uint32_t vpid)
{
    // m_RefPhase is period - gap in unsigned arithmetic, so gap must not exceed period. Mode 26
    // gets 2475000 - 106 = 2474894. The inner braces initialise the base Tag_CGenlockSettings, and
    // a mode absent from a chip table gets null there without a build error.
    return {{mode, period, period - gap, Find(SDISi5324Settings, mode), Find(SDISi5342Settings, mode)},
            rateClass,
            levelB,
            rate,
            progressive ? 1u : 0u,
            samples,
            lines,
            vpid};
}

// line13 and field13 are what recognition compares; line and lines describe the same raster in
// video clock ticks. Their product is the period: 4400 * 1125 = 4950000 for mode 9.
constexpr Tag_CAGenlockMode Ana(uint32_t mode, uint32_t period, uint32_t gap, uint32_t line13, uint32_t field13,
                                uint32_t line, uint32_t lines)
{
    return {{mode, period, period - gap, Find(ASi5324Settings, mode), Find(ASi5342Settings, mode)},
            line13,
            field13,
            line,
            lines};
}

constexpr bool P = true, I = false;

} // namespace

// Scanned in order: the 3 Gb/s kinds that carry a payload identifier come
// before the single-link modes of the same raster.
constinit const Tag_CSDIGenlockMode SDIGenlockModes[kSDIGenlockModes] = {
    Sdi(26, 2475000, 106, 2, 0, 60000, P, 2200, 1125, 0x97CB0000),
    Sdi(25, 2475000, 106, 2, 0, 59940, P, 2200, 1125, 0x97CA0000),
    Sdi(24, 2970000, 106, 2, 0, 50000, P, 2640, 1125, 0x97C90000),
    Sdi(28, 4950000, 106, 2, 0, 30000, P, 2200, 1125, 0x96C70000),
    Sdi(27, 4950000, 106, 2, 0, 29970, P, 2200, 1125, 0x96C60000),
    Sdi(29, 5940000, 106, 2, 0, 25000, P, 2640, 1125, 0x96C50000),
    Sdi(30, 6187500, 106, 2, 0, 24000, P, 2750, 1125, 0x96C30000),
    Sdi(31, 6187500, 106, 2, 0, 23976, P, 2750, 1125, 0x96C20000),
    Sdi(0, 5940000, 422, 1, 0, 50000, I, 864, 625, 0),
    Sdi(1, 4950000, 422, 1, 0, 59940, I, 858, 525, 0),
    Sdi(9, 4950000, 208, 0, 0, 60000, I, 2200, 1125, 0),
    Sdi(8, 4950000, 208, 0, 0, 59940, I, 2200, 1125, 0),
    Sdi(7, 5940000, 208, 0, 0, 50000, I, 2640, 1125, 0),
    Sdi(15, 4950000, 208, 0, 0, 30000, P, 2200, 1125, 0),
    Sdi(14, 4950000, 208, 0, 0, 29970, P, 2200, 1125, 0),
    Sdi(13, 5940000, 208, 0, 0, 25000, P, 2640, 1125, 0),
    Sdi(16, 6187500, 208, 0, 0, 24000, P, 2750, 1125, 0),
    Sdi(17, 6187500, 208, 0, 0, 23976, P, 2750, 1125, 0),
    Sdi(6, 2475000, 208, 0, 0, 60000, P, 1650, 750, 0),
    Sdi(5, 2475000, 208, 0, 0, 59940, P, 1650, 750, 0),
    Sdi(4, 2970000, 208, 0, 0, 50000, P, 1980, 750, 0),
    Sdi(20, 4950000, 208, 0, 0, 30000, P, 3300, 750, 0),
    Sdi(19, 4950000, 208, 0, 0, 29970, P, 3300, 750, 0),
    Sdi(18, 5940000, 208, 0, 0, 25000, P, 3960, 750, 0),
    Sdi(32, 6187500, 208, 0, 0, 24000, P, 4125, 750, 0),
    Sdi(33, 6187500, 208, 0, 0, 23976, P, 4125, 750, 0),
    Sdi(12, 2475000, 106, 2, 0, 60000, P, 2200, 1125, 0),
    Sdi(11, 2475000, 106, 2, 0, 59940, P, 2200, 1125, 0),
    Sdi(10, 2970000, 106, 2, 0, 50000, P, 2640, 1125, 0),
    Sdi(23, 4950000, 103, 2, 1, 60000, P, 2200, 1125, 0),
    Sdi(22, 4950000, 103, 2, 1, 59940, P, 2200, 1125, 0),
    Sdi(21, 5940000, 103, 2, 1, 50000, P, 2640, 1125, 0),
    Sdi(1000, 5940000, 422, 3, 0, 50000, I, 1000, 540, 0),
};

// The gap is a whole number of lines plus a constant: one line plus 302 for mode 9 (4400 + 302),
// two lines plus 302 for progressive mode 15 (8800 + 302), one line plus 900 for modes 0 and 1.
// Modes 9 and 8 share period and line and are told apart by field13 alone, 225000 against 225225.
constinit const Tag_CAGenlockMode AGenlockModes[kAGenlockModes] = {
    Ana(0, 5940000, 10404, 864, 270000, 9504, 625),   Ana(1, 4950000, 10338, 858, 225225, 9438, 525),
    Ana(9, 4950000, 4702, 400, 225000, 4400, 1125),   Ana(8, 4950000, 4702, 400, 225225, 4400, 1125),
    Ana(7, 5940000, 5582, 480, 270000, 5280, 1125),   Ana(15, 4950000, 9102, 400, 450000, 4400, 1125),
    Ana(14, 4950000, 9102, 400, 450450, 4400, 1125),  Ana(13, 5940000, 10862, 480, 540000, 5280, 1125),
    Ana(16, 6187500, 11302, 500, 562500, 5500, 1125), Ana(17, 6187500, 11302, 500, 563062, 5500, 1125),
    Ana(6, 2475000, 6902, 300, 225000, 3300, 750),    Ana(5, 2475000, 6902, 300, 225225, 3300, 750),
    Ana(4, 2970000, 8222, 360, 270000, 3960, 750),    Ana(20, 4950000, 13502, 600, 450000, 6600, 750),
    Ana(19, 4950000, 13502, 600, 450450, 6600, 750),  Ana(18, 5940000, 16142, 720, 540000, 7920, 750),
    Ana(32, 6187500, 16802, 750, 562500, 8250, 750),  Ana(33, 6187500, 16802, 750, 563062, 8250, 750),
};

// The address matters as well as the content: CheckGenlockState compares entries by pointer, so a
// single shared object keeps a measured signal from looking like a new standard on successive
// passes.
constinit const Tag_CGenlockSettings CustomVideoModeGenlockSettings = {2000, 0, 0, nullptr, nullptr};

const Tag_CSDIGenlockMode* GetGenlockVideoModeEntry(uint32_t mode)
{
    for (const Tag_CSDIGenlockMode& e : SDIGenlockModes)
        if (e.m_Mode == mode)
            return &e;
    // The result is never null, and enable_genlock_internal relies on that when it passes the
    // entry on for free running.
    return &SDIGenlockModes[0];
}

void InitGenlockSettings() {}

// These lookups search the tables the genlock records were linked from, so a mode yields the same
// pointer either way. The analogue pair covers fewer modes: mode 26 has an SDI record and gets
// null from both analogue lookups.
const Tag_CSi5342Settings* FindSDISi5342Settings(uint32_t mode) { return Find(SDISi5342Settings, mode); }
const Tag_CSi5324Settings* FindSDISi5324Settings(uint32_t mode) { return Find(SDISi5324Settings, mode); }
const Tag_CSi5342Settings* FindASi5342Settings(uint32_t mode) { return Find(ASi5342Settings, mode); }
const Tag_CSi5324Settings* FindASi5324Settings(uint32_t mode) { return Find(ASi5324Settings, mode); }

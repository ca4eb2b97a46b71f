// tag_CFrameLayout: the mode tables and the stored-size computation.
#include "video/tag_CFrameLayout.h"

namespace {

struct FieldGeometry {
    uint32_t lineBeforeActive, lastActiveLine, lineBeforeField, blankLines, postLines, fieldLines;
};

struct Geometry {
    FieldGeometry first, second;
    uint32_t totalLines;
    uint32_t activeSamples;
};

enum G { G625i, G525i, G625p, G576p, G480p, G720, G1080i, G1080p, G1080B, G2160, G4320, G1000 };

constexpr Geometry kGeometry[] = {
    /* G625i  */ {{21, 309, 624, 22, 2, 312}, {334, 622, 311, 23, 2, 313}, 625, 720},
    /* G525i  */ {{15, 259, 524, 19, 0, 263}, {278, 521, 261, 19, 0, 262}, 525, 720},
    /* G625p  */ {{44, 620, 624, 45, 4, 625}, {44, 620, 624, 45, 4, 625}, 625, 720},
    /* G576p  */ {{48, 624, 624, 45, 4, 625}, {48, 624, 624, 45, 4, 625}, 625, 720},
    /* G480p  */ {{44, 524, 524, 45, 0, 525}, {44, 524, 524, 45, 0, 525}, 525, 720},
    /* G720   */ {{24, 744, 749, 25, 5, 750}, {24, 744, 749, 25, 5, 750}, 750, 1280},
    /* G1080i */ {{19, 559, 1124, 20, 3, 563}, {582, 1122, 562, 20, 2, 562}, 1125, 1920},
    /* G1080p */ {{40, 1120, 1124, 41, 4, 1125}, {40, 1120, 1124, 41, 4, 1125}, 1125, 1920},
    /* G1080B */ {{39, 1119, 2249, 41, 4, 1125}, {1165, 2245, 1125, 41, 4, 1125}, 2250, 1920},
    /* G2160  */ {{81, 2241, 2249, 82, 8, 2250}, {81, 2241, 2249, 82, 8, 2250}, 2250, 3840},
    /* G4320  */ {{163, 4483, 4499, 164, 16, 4500}, {163, 4483, 4499, 164, 16, 4500}, 4500, 1920},
    /* G1000  */ {{11, 267, 539, 12, 2, 270}, {281, 537, 269, 12, 2, 270}, 540, 720},
};

enum Fraction : uint8_t { Whole, Div1001, Ntsc };

struct Mode {
    uint32_t mode;
    G geometry;
    uint32_t totalSamples;
    bool progressive;
    uint32_t rate;
    Fraction fraction;
    bool wide; // 16:9, else 4:3
    uint32_t vpid;
    uint8_t kind, rateClass;
    uint32_t baseMode;
    uint8_t lineCode;
};

constexpr bool P = true, I = false;
constexpr Mode kModes[] = {
    {0, G625i, 864, I, 25, Whole, false, 0x81050001, 0, 1, 0, 6},
    {1, G525i, 858, I, 30, Ntsc, false, 0x81060001, 0, 1, 1, 10},
    {2, G625p, 864, P, 50, Whole, false, 0, 0, 1, 2, 6},
    {4, G720, 1980, P, 50, Whole, true, 0x84C90001, 1, 0, 4, 7},
    {5, G720, 1650, P, 60, Div1001, true, 0x84CA0001, 1, 0, 5, 7},
    {6, G720, 1650, P, 60, Whole, true, 0x84CB0001, 1, 0, 6, 7},
    {7, G1080i, 2640, I, 25, Whole, true, 0x85052001, 1, 0, 7, 7},
    {8, G1080i, 2200, I, 30, Div1001, true, 0x85062001, 1, 0, 8, 7},
    {9, G1080i, 2200, I, 30, Whole, true, 0x85072001, 1, 0, 9, 7},
    {10, G1080p, 2640, P, 50, Whole, true, 0x89C98001, 1, 2, 10, 7},
    {11, G1080p, 2200, P, 60, Div1001, true, 0x89CA8001, 1, 2, 11, 7},
    {12, G1080p, 2200, P, 60, Whole, true, 0x89CB8001, 1, 2, 12, 7},
    {13, G1080p, 2640, P, 25, Whole, true, 0x85C52001, 1, 0, 13, 7},
    {14, G1080p, 2200, P, 30, Div1001, true, 0x85C62001, 1, 0, 14, 7},
    {15, G1080p, 2200, P, 30, Whole, true, 0x85C72001, 1, 0, 15, 7},
    {16, G1080p, 2750, P, 24, Whole, true, 0x85C32001, 1, 0, 16, 7},
    {17, G1080p, 2750, P, 24, Div1001, true, 0x85C22001, 1, 0, 17, 7},
    {18, G720, 3960, P, 25, Whole, true, 0x84C50001, 1, 0, 18, 7},
    {19, G720, 3300, P, 30, Div1001, true, 0x84C60001, 1, 0, 19, 7},
    {20, G720, 3300, P, 30, Whole, true, 0x84C70001, 1, 0, 20, 7},
    {21, G1080B, 2640, P, 50, Whole, true, 0x8A492001, 2, 2, 21, 7},
    {22, G1080B, 2200, P, 60, Div1001, true, 0x8A4A2001, 2, 2, 22, 7},
    {23, G1080B, 2200, P, 60, Whole, true, 0x8A4B2001, 2, 2, 23, 7},
    {24, G2160, 5280, P, 50, Whole, true, 0x97C98001, 3, 2, 10, 14},
    {25, G2160, 4400, P, 60, Div1001, true, 0x97CA8001, 3, 2, 11, 14},
    {26, G2160, 4400, P, 60, Whole, true, 0x97CB8001, 3, 2, 12, 14},
    {27, G2160, 4400, P, 30, Div1001, true, 0x96C62001, 4, 2, 14, 14},
    {28, G2160, 4400, P, 30, Whole, true, 0x96C72001, 4, 2, 15, 14},
    {29, G2160, 5280, P, 25, Whole, true, 0x96C52001, 4, 2, 13, 14},
    {30, G2160, 5500, P, 24, Whole, true, 0x96C32001, 4, 2, 16, 14},
    {31, G2160, 5500, P, 24, Div1001, true, 0x96C22001, 4, 2, 17, 14},
    {32, G720, 4125, P, 24, Whole, true, 0x84C30001, 1, 0, 32, 7},
    {33, G720, 4125, P, 24, Div1001, true, 0x84C20001, 1, 0, 33, 7},
    {34, G576p, 864, P, 50, Whole, false, 0, 0, 0, 34, 6},
    {35, G480p, 858, P, 60, Ntsc, false, 0, 0, 0, 35, 10},
    {36, G720, 1650, P, 120, Whole, true, 0, 1, 0, 36, 7},
    {37, G720, 1650, P, 120, Div1001, true, 0, 1, 0, 37, 7},
    {38, G720, 1980, P, 100, Whole, true, 0, 1, 0, 38, 7},
    {39, G1080p, 2200, P, 120, Whole, true, 0, 1, 0, 39, 7},
    {40, G1080p, 2200, P, 120, Div1001, true, 0, 1, 0, 40, 7},
    {41, G1080p, 2640, P, 100, Whole, true, 0, 1, 0, 41, 7},
    {42, G2160, 5280, P, 50, Whole, true, 0xCEC98001, 3, 5, 10, 14},
    {43, G2160, 4400, P, 60, Div1001, true, 0xCECA8001, 3, 5, 11, 14},
    {44, G2160, 4400, P, 60, Whole, true, 0xCECB8001, 3, 5, 12, 14},
    {45, G2160, 4400, P, 30, Div1001, true, 0xC0C68001, 4, 4, 14, 14},
    {46, G2160, 4400, P, 30, Whole, true, 0xC0C78001, 4, 4, 15, 14},
    {47, G2160, 5280, P, 25, Whole, true, 0xC0C58001, 4, 4, 13, 14},
    {48, G2160, 5500, P, 24, Whole, true, 0xC0C38001, 4, 4, 16, 14},
    {49, G2160, 5500, P, 24, Div1001, true, 0xC0C28001, 4, 4, 17, 14},
    {50, G4320, 2640, P, 50, Whole, true, 0xC0C94001, 3, 4, 10, 28},
    {51, G1080p, 2200, P, 240, Whole, true, 0, 1, 0, 51, 7},
    {52, G1080p, 2200, P, 240, Div1001, true, 0, 1, 0, 52, 7},
    {53, G1080p, 2640, P, 200, Whole, true, 0, 1, 0, 53, 7},
    {54, G1080p, 2112, P, 250, Whole, true, 0, 1, 0, 54, 7},
    {1000, G1000, 1000, I, 25, Whole, true, 0, 1, 3, 1000, 7},
};

void SetGeometry(tag_CFieldLayout& f, const FieldGeometry& g)
{
    f.m_LineBeforeActive = g.lineBeforeActive;
    f.m_LastActiveLine = g.lastActiveLine;
    f.m_LineBeforeField = g.lineBeforeField;
    f.m_BlankLines = g.blankLines;
    f.m_PostLines = g.postLines;
    f.m_FieldLines = g.fieldLines;
    f.m_ActiveLines = g.lastActiveLine - g.lineBeforeActive;
}

uint32_t Min(uint32_t a, uint32_t b) { return a < b ? a : b; }

// The compiler's popcount would call into libgcc without the instruction.
uint32_t BitCount(uint64_t v)
{
    uint32_t n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

uint32_t AlignedPitch(uint32_t samples, uint32_t mask) { return (samples * 20 / 8 + mask) & ~mask; }

} // namespace

uint32_t tag_CFrameLayout::SetVideoMode(uint32_t mode, uint32_t vancEnabled, uint32_t postEnabled, uint32_t vanc10Bit,
                                        uint32_t video10Bit, uint32_t pitchAlignMask, uint32_t pageSize)
{
    __builtin_memset(this, 0, sizeof *this);
    m_AspectX = 16;
    m_AspectY = 9;
    m_Kind = 1;
    m_LineCode = 7;
    m_Mode = m_BaseMode = mode;

    const Mode* m = nullptr;
    for (const Mode& candidate : kModes)
        if (candidate.mode == mode)
            m = &candidate;
    if (!m)
        return 0;

    const Geometry& g = kGeometry[m->geometry];
    SetGeometry(m_Field[0], g.first);
    SetGeometry(m_Field[1], g.second);
    m_TotalSamples = m->totalSamples;
    m_ActiveSamples = g.activeSamples;
    m_TotalLines = g.totalLines;
    m_FrameLines = m->geometry == G1080B ? g.totalLines / 2 : g.totalLines;
    m_Progressive = m->progressive ? 1 : 0;
    m_ActiveFrameLines = m_Field[0].m_ActiveLines + (m->progressive ? 0 : m_Field[1].m_ActiveLines);
    if (!m->wide) {
        m_AspectX = 4;
        m_AspectY = 3;
    }
    m_VPID = m->vpid;
    m_Kind = m->kind;
    m_RateClass = m->rateClass;
    m_BaseMode = m->baseMode;
    m_LineCode = m->lineCode;
    m_Rate1001 = m->fraction == Div1001;
    m_Ntsc = m->fraction == Ntsc;
    m_FrameRate = m->rate;
    m_FrameRateScale = 1;
    m_Valid = 1;
    if (m_Rate1001 || m_Ntsc) {
        m_FrameRate = m->rate * 1000;
        m_FrameRateScale = 1001;
    }

    m_VancEnabled = vancEnabled;
    m_PostEnabled = postEnabled;
    m_Vanc10Bit = vanc10Bit;
    m_Video10Bit = video10Bit;
    m_PitchAlignMask = pitchAlignMask;
    m_PageSize = pageSize;

    // Every line of the blank region by default; formed in 64 bits.
    uint32_t b = m_Field[0].m_BlankLines > m_Field[1].m_BlankLines ? m_Field[0].m_BlankLines : m_Field[1].m_BlankLines;
    uint64_t mask = b >= 63 ? ~uint64_t{0} : (uint64_t{1} << b) - 1;
    Set64(m_VancMaskA, mask);
    Set64(m_VancMask, mask);
    Set64(m_VancMaskB, mask);

    ReCalculateInternal();
    return 1;
}

void tag_CFrameLayout::ReCalculateInternal()
{
    uint64_t mask = Get64(m_VancMask);
    uint32_t n = BitCount(mask);
    uint32_t h = mask ? 64 - uint32_t(__builtin_clzll(mask)) : 0;
    for (tag_CFieldLayout& f : m_Field) {
        if (mask == ~uint64_t{0}) {
            f.m_VancLines = f.m_VancSpan = f.m_BlankLines;
        } else {
            f.m_VancLines = Min(n, f.m_BlankLines);
            f.m_VancSpan = Min(h, f.m_BlankLines);
        }
        f.m_PostLinesStored = f.m_PostLines;
        if (!m_VancEnabled)
            f.m_VancLines = f.m_VancSpan = 0;
        if (!m_PostEnabled)
            f.m_PostLinesStored = 0;
        f.m_StoredLines = f.m_ActiveLines + f.m_VancLines + f.m_PostLinesStored;
    }

    m_VancPitch = m_VideoPitch = 2 * m_ActiveSamples;
    if (m_Vanc10Bit)
        m_VancPitch = AlignedPitch(m_ActiveSamples, m_PitchAlignMask);
    if (m_Video10Bit)
        m_VideoPitch = AlignedPitch(m_ActiveSamples, m_PitchAlignMask);

    for (int i = 0; i < 2; ++i) {
        tag_CFieldLayout& f = m_Field[i];
        if (i == 1 && m_Progressive) {
            f.m_FieldBytes = f.m_VancBytes = f.m_VideoBytes = 0;
            f.m_FieldSamples = f.m_VancSamples = f.m_VideoSamples = 0;
        } else {
            f.m_VancBytes = f.m_VancLines * m_VancPitch;
            f.m_VancSamples = f.m_VancLines * m_ActiveSamples;
            f.m_VideoBytes = f.m_ActiveLines * m_VideoPitch;
            f.m_VideoSamples = f.m_ActiveLines * m_ActiveSamples;
            // The ancillary block is stored three times over.
            f.m_FieldBytes = f.m_VideoBytes + 3 * f.m_VancBytes + f.m_PostLinesStored * m_VancPitch;
            f.m_FieldSamples = f.m_VideoSamples + 3 * f.m_VancSamples + f.m_PostLinesStored * m_ActiveSamples;
        }
        f.m_RawFieldBytes = f.m_FieldLines * m_TotalSamples * 20 / 8;
    }
}

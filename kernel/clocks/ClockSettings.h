// Per-mode records of the two clock chips, and the head of the genlock
// records that points at them.
#pragma once

#include <stdint.h>

// What the Si5342 needs for one mode; each value goes to the chip lowest
// byte first, in as many bytes as its register takes.
struct Tag_CSi5342Settings {
    uint32_t m_Mode;
    uint64_t m_PN; // 48 bits used
    uint32_t m_PD;
    uint8_t m_OofDiv;
    uint32_t m_OofRef;
    uint64_t m_MN; // 56 bits used
    uint32_t m_MD;
    uint64_t m_BS; // 48 bits
    uint64_t m_BF; // 48 bits
    uint32_t m_L;
    uint32_t m_H; // 24 bits used
    uint16_t m_P;
};

// What the Si5324 needs for one mode: its dividers and bandwidth.
struct Tag_CSi5324Settings {
    uint32_t m_Mode;
    uint32_t m_BwSel;
    uint32_t m_N1Hs;
    uint32_t m_Nc1Ls;
    uint32_t m_N2Hs;
    uint32_t m_N2Ls;
    uint32_t m_N31;
    uint32_t m_N32;
};

// The common head of the genlock records: a mode, its frame period and
// reference phase in video clock ticks, and the clock chips' records of it
// (null where the mode has none).
struct Tag_CGenlockSettings {
    uint32_t m_Mode;
    uint32_t m_FramePeriod;
    uint32_t m_RefPhase;
    const Tag_CSi5324Settings* m_Si5324;
    const Tag_CSi5342Settings* m_Si5342;
};

// A reference on an SDI input: the head, then what its input reports.
struct Tag_CSDIGenlockMode : Tag_CGenlockSettings {
    uint32_t m_RateClass; // 0 HD, 1 SD, 2 3 Gb/s, 3 ASI
    uint32_t m_LevelB;
    uint32_t m_FieldRate; // fields (interlaced) or frames per 1000 s
    uint32_t m_Progressive;
    uint32_t m_TotalSamples;
    uint32_t m_TotalLines;
    uint32_t m_VPID; // 0: not compared
};

// An analogue reference: the head, then its line and field periods.
struct Tag_CAGenlockMode : Tag_CGenlockSettings {
    uint32_t m_LineTicks13;  // 13.5 MHz ticks
    uint32_t m_FieldTicks13; // field (interlaced) or frame period, 13.5 MHz ticks
    uint32_t m_LineTicks;    // video clock ticks
    uint32_t m_TotalLines;
};

// The genlock tables: constant, their chip records linked when compiled,
// so every board shares them without writing them.
constexpr int kSDIGenlockModes = 33;
constexpr int kAGenlockModes = 18;
extern const Tag_CSDIGenlockMode SDIGenlockModes[kSDIGenlockModes];
extern const Tag_CAGenlockMode AGenlockModes[kAGenlockModes];
// A signal measured but matching no entry, or off its standard's blanking:
// mode 2000, no period, no chip records.
extern const Tag_CGenlockSettings CustomVideoModeGenlockSettings;

// The SDI entry of mode, or the first one (mode 26) when none has it.
const Tag_CSDIGenlockMode* GetGenlockVideoModeEntry(uint32_t mode);
// Board initialisation calls it; the links it would make are made when compiled.
void InitGenlockSettings();

// The records of the modes an SDI input can carry as a reference, and of
// those of the analogue reference; null for a mode a table lacks.
const Tag_CSi5342Settings* FindSDISi5342Settings(uint32_t mode);
const Tag_CSi5324Settings* FindSDISi5324Settings(uint32_t mode);
const Tag_CSi5342Settings* FindASi5342Settings(uint32_t mode);
const Tag_CSi5324Settings* FindASi5324Settings(uint32_t mode);

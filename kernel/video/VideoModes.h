// Video mode numbers and their groups, and the per-source records that the
// standard set-up fills: sync generators and inputs.
#pragma once

#include <stdint.h>

#include "video/CSourceTiming.h"
#include "kx460ml_abi.h"
#include "video/tag_CFrameLayout.h"

// Modes that name no layout of their own.
constexpr uint32_t kModeAsi = 1000;
constexpr uint32_t kModeMeasured = 2000;
constexpr uint32_t kModeNoSignal = 65535;

// Modes 0..33 whose nominal rate is divided by 1.001.
constexpr uint64_t kRate1001Modes = 0x28A4A4922ull;

// Frame-rate families: modes that can run from one common clock.
uint32_t GetSyncVideoModesGroup(uint32_t mode);
// As above, but only the three 3 Gb/s progressive kinds of one rate share a group.
uint32_t GetSyncVideoModesGroupStrict(uint32_t mode);
bool isSyncableVideoModes(uint32_t a, uint32_t b);
bool isGenlocableVideoModes(uint32_t a, uint32_t b, uint32_t strict);
inline bool IsRate1001Mode(uint32_t mode) { return mode < 34 && (kRate1001Modes >> mode & 1); }

// A sync generator: its timing, the layout of its mode and of the single
// link that one link of a multi-link mode carries.
struct CSyncGenerator : CSourceTiming {
    static constexpr int32_t kGenlockShifts = 1002;
    static constexpr int32_t kGenlockShiftLimit = 901;
    tag_CFrameLayout m_Layout;
    tag_CFrameLayout m_BaseLayout;
    // Generator 0 only: the phase of the genlock signal, one sample a frame.
    int64_t m_GenlockShifts[kGenlockShifts];
    int32_t m_GenlockShiftIndex; // next to write
    int32_t m_GenlockShiftCount; // usable, at most kGenlockShiftLimit
    int32_t m_GenlockShiftSkip;  // samples still to leave out
};

// An input channel: its timing, the layout of the mode found on it, the
// link it carries and its look-up tables.
struct CInput : CSourceTiming {
    static constexpr uint32_t kLutEntries = 1024;
    tag_CFrameLayout m_Layout;
    uint32_t m_LinkNumber;
    int16_t m_Lut[3][kLutEntries];
    uint8_t m_LutPending;
    tag_CInputSignalStats m_Stats;
};

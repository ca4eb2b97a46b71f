// The layout of one video mode as the board moves it: raster, rate, payload
// identifier and the byte layout of a stored field. 71 32-bit words; the
// 64-bit members are word pairs, low word first.
#pragma once

#include <stdint.h>

struct tag_CFieldLayout {
    uint32_t m_LineBeforeActive;
    uint32_t m_LastActiveLine;
    uint32_t m_LineBeforeField;
    uint32_t m_BlankLines;
    uint32_t m_PostLines;
    uint32_t m_FieldLines;
    uint32_t m_VancLines;
    uint32_t m_VancSpan;
    uint32_t m_PostLinesStored;
    uint32_t m_StoredLines;
    uint32_t m_ActiveLines;
    uint32_t m_FieldBytes;
    uint32_t m_VancBytes;
    uint32_t m_VideoBytes;
    uint32_t m_FieldSamples;
    uint32_t m_VancSamples;
    uint32_t m_VideoSamples;
    uint32_t m_RawFieldBytes;
};

struct tag_CFrameLayout {
    // Returns 1 for a known mode (0, 1, 2, 4-54, 1000), else 0 with the
    // layout zeroed but for its defaults and mode number.
    uint32_t SetVideoMode(uint32_t mode, uint32_t vancEnabled, uint32_t postEnabled, uint32_t vanc10Bit,
                          uint32_t video10Bit, uint32_t pitchAlignMask, uint32_t pageSize);
    // Recomputes the stored sizes from geometry, options and m_VancMask.
    void ReCalculateInternal();

    static uint64_t Get64(const uint32_t (&w)[2]) { return uint64_t(w[1]) << 32 | w[0]; }
    static void Set64(uint32_t (&w)[2], uint64_t v)
    {
        w[0] = uint32_t(v);
        w[1] = uint32_t(v >> 32);
    }

    tag_CFieldLayout m_Field[2];
    uint32_t m_TotalSamples;
    uint32_t m_ActiveSamples;
    uint32_t m_TotalLines;
    uint32_t m_FrameLines;
    uint32_t m_ActiveFrameLines;
    uint32_t m_AspectX;
    uint32_t m_AspectY;
    uint32_t m_VPID;
    uint32_t m_Progressive;
    uint32_t m_Kind;
    uint32_t m_FrameRate;
    uint32_t m_FrameRateScale;
    uint32_t m_Valid;
    uint32_t m_Vanc10Bit;
    uint32_t m_Video10Bit;
    uint32_t m_PitchAlignMask;
    uint32_t m_Rate1001;
    uint32_t m_Ntsc;
    uint32_t m_VancPitch;
    uint32_t m_VideoPitch;
    uint32_t m_VancEnabled;
    uint32_t m_PostEnabled;
    uint32_t m_RateClass;
    uint32_t m_Mode;
    uint32_t m_BaseMode;
    uint32_t m_Reserved64[2];
    uint32_t m_VancMaskA[2];
    uint32_t m_VancMask[2];
    uint32_t m_VancMaskB[2];
    uint32_t m_LineCode;
    uint32_t m_PageSize;
};

static_assert(sizeof(tag_CFieldLayout) == 18 * 4, "a field record is 18 words");
static_assert(sizeof(tag_CFrameLayout) == 71 * 4, "a layout is 71 words");

/* Records shared between the kx460ml core and its user-side clients: the
 * I/O-control command, the call context and its function numbers, the board
 * initialisation record. Little-endian, fixed offsets. */
#ifndef KX460ML_ABI_H
#define KX460ML_ABI_H

#include <stddef.h>
#include <stdint.h>

#define KX460ML_IOCTL_CALL 0x220003u

/* m_Check of every call; a context carrying anything else is refused. */
#define KX460ML_CALL_CHECK 0x4B58343630435458ull

#define KX460ML_API_VERSION 38131u
#define KX460ML_API_MIN_VERSION 38131u

#define KX460ML_CALL_SLOTS 19
#define KX460ML_FUNCTION_COUNT 40

enum kx460ml_function {
    KX460ML_FN_GET_VERSION = 0,
    KX460ML_FN_GET_STATUS = 1,
    KX460ML_FN_GET_COMP_VERSION = 2,
    KX460ML_FN_TESTING = 3,
    KX460ML_FN_INIT_BOARD = 4,
    KX460ML_FN_GET_STATS_CNTS = 5,
    KX460ML_FN_GET_BOARD_TIME = 6,
    KX460ML_FN_SET_BOARD_FIFO_BUFF = 7,
    KX460ML_FN_RESET_BOARD_FIFO_BUFF = 8,
    KX460ML_FN_GET_BOARD_FIFO_FRAME_BUFF = 9,
    KX460ML_FN_ADD_BOARD_FIFO_FRAME = 10,
    KX460ML_FN_SKIP_BOARD_FIFO_FRAME = 11,
    KX460ML_FN_ENABLE_BOARD_FIFO_STREAMING = 12,
    KX460ML_FN_GET_BOARD_ID_NUMBERS = 13,
    KX460ML_FN_SET_BOARD_ID_NUMBERS = 14,
    KX460ML_FN_ENABLE_GENLOCK = 15,
    KX460ML_FN_GET_SIGNAL_STATUS = 16,
    KX460ML_FN_PERIODIC_WORKER = 17,
    KX460ML_FN_GET_BOARD_FRAME_INTERVAL = 18,
    KX460ML_FN_RECONNECT_RAWSDI = 19,
    KX460ML_FN_SET_FIFO_EVENT = 20,
    KX460ML_FN_GET_BOARD_FRAMES_STATS = 21,
    KX460ML_FN_GET_BOARD_FIFO_HEADER_COPY = 22,
    KX460ML_FN_SET_BOARD_FIFO_ATC_OPTIONS = 23,
    KX460ML_FN_FLASH_SET_CS = 24,
    KX460ML_FN_FLASH_POLL_STATUS = 25,
    KX460ML_FN_FLASH_ERASE_SECTOR = 26,
    KX460ML_FN_FLASH_PROGRAM_PAGE = 27,
    KX460ML_FN_FLASH_READ_PAGE = 28,
    KX460ML_FN_FLASH_RESET = 29,
    KX460ML_FN_FLASH_READ_NONVOLATILE_PAGE = 30,
    KX460ML_FN_FLASH_UNLOCK_ALL = 31,
    KX460ML_FN_FLASH_LOCK_PAGES = 32,
    KX460ML_FN_SET_SHARED_CLOCK_INFO = 33,
    KX460ML_FN_GET_GENLOCK_OFFSETS_STATS = 34,
    KX460ML_FN_COMPENSATE_GENLOCK_OFFSET = 35,
    KX460ML_FN_SET_INPUT_LUT = 36,
    KX460ML_FN_GET_REFCLOCK_PERF_PAIR = 37,
    KX460ML_FN_GET_SGDMA_TABLE_SIZE = 38,
    KX460ML_FN_GET_GENLOCK_INPUT_STATS = 39
};

/* One call: a u32 lies in the low four bytes of its slot, a bool is true
 * when those are non-zero, a u64 or user address fills the slot. */
typedef struct Call_Context {
    uint64_t m_Check;
    int64_t m_Function;
    uint64_t m_Args[KX460ML_CALL_SLOTS];
} Call_Context;

typedef struct _tag_C460BoardInitParams {
    uint8_t m_Reserved0[24];
    uint32_t m_ChannelPairMode;
    uint32_t m_OutputsMask;
    uint32_t m_SyncGenModes[4];
    uint32_t m_InputModeMapping[8];
    uint32_t m_OutputModeMapping[8];
    uint32_t m_StrictGenlock;
    uint32_t m_QuadLinkInputs;
    uint32_t m_DualLinkInputs01;
    uint32_t m_DualLinkInputs23;
    uint32_t m_QuadLinkOutputs;
    uint32_t m_DualLinkOutputs45;
    uint32_t m_DualLinkOutputs67;
    uint32_t m_FrameStartParity;
    uint32_t m_SoundFactor;
    uint32_t m_LayoutOptions[5];
    uint32_t m_InsertDummyFrames;
    uint32_t m_GenlockDelayBase;
    uint32_t m_MixerConfig[3];
    uint8_t m_Reserved188[8];
    uint32_t m_GenlockNoFollow;
    int64_t m_LateOutputLimit;
    uint32_t m_DmaToDummyPages;
    uint32_t m_InputRateClassEnable;
    uint8_t m_Reserved216[4];
    uint32_t m_DmaTableSize;
    uint64_t m_DmaTableAddress;
} _tag_C460BoardInitParams;

/* Frame FIFOs: the header the client's buffer starts with, the descriptors
 * of its ring at 592 + 424 * slot, and the two field records of a
 * descriptor. Shared with the client: little-endian, fixed offsets. */
typedef struct tag_CHardFifoField {
    uint32_t m_FldDataOffset;
    uint32_t m_FldDataSize;
    uint32_t m_FldVideoOffset;
    uint32_t m_FldVideoSize;
    uint32_t m_FldReserved4[4];
    uint32_t m_FldSoundOffset;
    uint32_t m_FldSoundSize;
    uint32_t m_FldVancLines;
    uint32_t m_FldActiveLines;
    uint32_t m_FldPostLines;
    uint32_t m_FldPending;
    int64_t m_FldTransferNo;
    uint64_t m_FldTimeCode[2];
    int64_t m_FldTimeCodeOffset;
    uint64_t m_FldTimeCodeDate;
    uint32_t m_FldTimeCodeBcd;
    uint32_t m_FldTimeCodeMode;
} tag_CHardFifoField;

typedef struct tag_CHardFifoFrameDescr {
    uint32_t m_Offset;
    uint32_t m_Size;
    uint32_t m_FrameProgressive;
    uint32_t m_Content;
    uint32_t m_FrameKind;
    uint32_t m_Reserved5;
    tag_CHardFifoField m_Field[2];
    uint64_t m_VpidFlags;
    uint32_t m_VpidBits;
    uint32_t m_Reserved61[7];
    uint32_t m_VideoEnd;
    uint32_t m_FrameSoundArea;
    uint32_t m_TailOffset;
    uint32_t m_TailSize;
    uint64_t m_FrameVancMask;
    uint64_t m_PresentationFrame;
    uint64_t m_SystemTime;
    uint64_t m_Ticks;
    uint64_t m_FieldInterval;
    uint32_t m_Reserved82[12];
    int32_t m_FormatWord;
    uint32_t m_FmtProgressive;
    uint32_t m_FmtTotalSamples;
    uint32_t m_FmtFrameLines;
    uint32_t m_FmtActiveSamples;
    uint32_t m_FmtActiveLines;
    uint32_t m_FmtRate;
    uint32_t m_FmtScale;
    uint32_t m_FmtVancPitch;
    uint32_t m_FmtVideoPitch;
    uint32_t m_HoldFrame;
    uint32_t m_Queued;
} tag_CHardFifoFrameDescr;

typedef struct tag_CHardFifoHeader {
    uint64_t m_ChangeBegin;
    uint64_t m_ChangeEnd;
    uint8_t m_Reserved16[64];
    uint32_t m_CapActiveSamples;
    uint32_t m_CapActiveLines;
    uint32_t m_Reserved88[2];
    uint32_t m_CapProgressive;
    uint32_t m_CapKind;
    uint32_t m_CapVideo10Bit;
    uint32_t m_CapVanc10Bit;
    uint32_t m_CapBlankLines1;
    uint32_t m_CapBlankLines2;
    uint32_t m_CapFrameRate;
    uint32_t m_CapFrameRateScale;
    uint32_t m_CapDetectedMode;
    uint32_t m_CapMode;
    uint8_t m_InputStats[184];
    uint64_t m_SoundStartFrame;
    uint64_t m_Reserved328;
    int64_t m_SoundCorrection;
    uint64_t m_Reserved344;
    uint64_t m_FieldCount;
    uint64_t m_FieldSystemTime;
    uint64_t m_FieldTicks;
    uint64_t m_IrqCount;
    uint64_t m_IrqSystemTime;
    uint64_t m_PrevFieldTicks;
    uint64_t m_LastFramePresentation;
    uint64_t m_Reserved408;
    uint64_t m_FramesQueued;
    uint64_t m_FrameCounter;
    uint64_t m_LastFrameVpidFlags;
    uint64_t m_LastFrameSystemTime;
    uint64_t m_LastFrameTicks;
    uint64_t m_TicksPerSecond;
    uint8_t m_Reserved464[80];
    uint32_t m_Flush;
    uint32_t m_Reserved548;
    uint32_t m_Hold;
    uint32_t m_Reserved556;
    uint32_t m_HeaderSize;
    uint32_t m_DataSize;
    uint32_t m_SlotCount;
    uint32_t m_MaxQueued;
    uint32_t m_ReadIndex;
    uint32_t m_WriteIndex;
    uint32_t m_ChangesInProgress;
    uint32_t m_Reserved588;
} tag_CHardFifoHeader;

/* An input's signal statistics, as capture FIFO headers carry them at 136. */
typedef struct tag_CInputSignalStats {
    uint64_t m_StatsValid;
    uint64_t m_SignalPresent;
    uint64_t m_Lock6;
    uint64_t m_Lock1;
    uint64_t m_StatusBit8;
    uint64_t m_InputRateClass;
    uint64_t m_LineCrcSum;
    uint64_t m_LineCrcFields;
    uint64_t m_StreamCrc[8];
    uint64_t m_SavErrors;
    uint64_t m_EavErrors;
    uint64_t m_FieldLenErrors;
    uint64_t m_FrameLenErrors;
    uint64_t m_LineNumErrors;
    uint64_t m_Overflows;
    int64_t m_Window;
} tag_CInputSignalStats;

/* Function 39: the reference on an SDI input or the analogue reference.
 * m_Mode 65535 when there is no signal; the last seven words only for a
 * measured layout (mode 2000, m_Custom 1). */
typedef struct tag_CHardGenlockInputStats {
    uint64_t m_ClockFreq;
    int64_t m_SignalTime;
    int64_t m_FrameStart;
    uint32_t m_FractionalRate;
    uint32_t m_Custom;
    uint32_t m_Mode;
    uint32_t m_ActiveSamples;
    uint32_t m_ActiveLines;
    uint32_t m_TotalSamples;
    uint32_t m_TotalLines;
    uint32_t m_Progressive;
    uint32_t m_FrameRate;
    uint32_t m_FrameRateScale;
} tag_CHardGenlockInputStats;

/* The clock-conversion block a client keeps for the core (function 33):
 * entry m_Current converts tick counts while m_Current < m_Limit. */
typedef struct tag_CSharedClockEntry {
    uint64_t m_Seconds;
    uint64_t m_RefTicks;
    uint8_t m_Reserved[24];
    uint64_t m_Fraction;
    uint64_t m_Multiplier;
    uint64_t m_Shift;
} tag_CSharedClockEntry;

#define KX460ML_CLOCK_ENTRIES 1000
typedef struct tag_CSharedClockInfo {
    int32_t m_Current;
    int32_t m_Limit;
    tag_CSharedClockEntry m_Entries[KX460ML_CLOCK_ENTRIES];
} tag_CSharedClockInfo;

/* One entry of a timing record's frame history (function 21). */
typedef struct tag_CTimerFrameStats {
    uint64_t m_FrameNumber;
    uint64_t m_SystemTime;
    int64_t m_FrameStartTicks;
    int64_t m_RefClock;
    uint64_t m_IrqTicks;
    int64_t m_IrqRefClock;
} tag_CTimerFrameStats;

/* Five board-clock readings between tick counts (function 37). */
typedef struct tag_CPerfRefClockPair {
    uint64_t m_TicksBefore;
    struct {
        uint64_t m_RefClock;
        uint64_t m_TicksAfter;
    } m_Readings[5];
    uint64_t m_TickFrequency;
    uint64_t m_RefClockFrequency;
    uint64_t m_GeneratorPeriod;
    int64_t m_FrameRefClock;
    uint32_t m_Eleven;
    uint32_t m_Fractional;
} tag_CPerfRefClockPair;

/* One statistics line (function 5): the values of a printf-style format
 * the caller formats, an attention flag and value. */
typedef struct tag_CStatsCnt {
    int64_t m_Values[6];
    uint64_t m_Reserved;
    int64_t m_Attention;
    char m_Format[64];
    uint64_t m_Flag;
} tag_CStatsCnt;
#define KX460ML_STATS_MAX_LINES 4096u

#define KX460ML_FIFO_HEADER_BYTES 592u
#define KX460ML_FIFO_DESCR_BYTES 424u

#ifdef __cplusplus
#define KX460ML_STATIC_ASSERT static_assert
#else
#define KX460ML_STATIC_ASSERT _Static_assert
#endif

KX460ML_STATIC_ASSERT(sizeof(Call_Context) == 168, "Call_Context is 168 bytes");
KX460ML_STATIC_ASSERT(offsetof(Call_Context, m_Function) == 8, "m_Function at 8");
KX460ML_STATIC_ASSERT(offsetof(Call_Context, m_Args) == 16, "slots from 16");

KX460ML_STATIC_ASSERT(sizeof(_tag_C460BoardInitParams) == 232, "init record is 232 bytes");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_ChannelPairMode) == 24, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_SyncGenModes) == 32, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_InputModeMapping) == 48, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_OutputModeMapping) == 80, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_StrictGenlock) == 112, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_DualLinkOutputs67) == 136, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_FrameStartParity) == 140, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_SoundFactor) == 144, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_LayoutOptions) == 148, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_InsertDummyFrames) == 168, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_GenlockDelayBase) == 172, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_MixerConfig) == 176, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_GenlockNoFollow) == 196, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_LateOutputLimit) == 200, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_DmaToDummyPages) == 208, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_InputRateClassEnable) == 212, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_DmaTableSize) == 220, "");
KX460ML_STATIC_ASSERT(offsetof(_tag_C460BoardInitParams, m_DmaTableAddress) == 224, "");

KX460ML_STATIC_ASSERT(sizeof(tag_CInputSignalStats) == 184, "the statistics block is 184 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CInputSignalStats, m_LineCrcSum) == 48, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CInputSignalStats, m_StreamCrc) == 64, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CInputSignalStats, m_SavErrors) == 128, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CInputSignalStats, m_Overflows) == 168, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CInputSignalStats, m_Window) == 176, "");
KX460ML_STATIC_ASSERT(sizeof(tag_CHardFifoField) == 26 * 4, "a field record is 26 words");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldSoundOffset) == 8 * 4, "R8");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldPending) == 13 * 4, "R13");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTransferNo) == 14 * 4, "R14");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTimeCode) == 16 * 4, "R16");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTimeCodeOffset) == 20 * 4, "R20");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTimeCodeDate) == 22 * 4, "R22");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTimeCodeBcd) == 24 * 4, "R24");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoField, m_FldTimeCodeMode) == 25 * 4, "R25");

KX460ML_STATIC_ASSERT(sizeof(tag_CHardFifoFrameDescr) == KX460ML_FIFO_DESCR_BYTES, "424 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_Field) == 6 * 4, "word 6");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_VpidFlags) == 58 * 4, "word 58");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_VpidBits) == 60 * 4, "word 60");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_VideoEnd) == 68 * 4, "word 68");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_TailSize) == 71 * 4, "word 71");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_FrameVancMask) == 72 * 4, "word 72");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_PresentationFrame) == 74 * 4, "word 74");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_SystemTime) == 76 * 4, "word 76");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_Ticks) == 78 * 4, "word 78");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_FieldInterval) == 80 * 4, "word 80");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_FormatWord) == 94 * 4, "word 94");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_FmtVideoPitch) == 103 * 4, "word 103");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_HoldFrame) == 104 * 4, "word 104");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoFrameDescr, m_Queued) == 105 * 4, "word 105");

KX460ML_STATIC_ASSERT(sizeof(tag_CHardFifoHeader) == KX460ML_FIFO_HEADER_BYTES, "592 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_ChangeEnd) == 8, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_CapActiveSamples) == 80, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_CapProgressive) == 96, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_CapMode) == 132, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_InputStats) == 136, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_SoundStartFrame) == 320, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_SoundCorrection) == 336, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_FieldCount) == 352, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_PrevFieldTicks) == 392, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_LastFramePresentation) == 400, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_FramesQueued) == 416, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_FrameCounter) == 424, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_LastFrameVpidFlags) == 432, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_TicksPerSecond) == 456, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_Flush) == 544, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_Hold) == 552, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_HeaderSize) == 560, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_DataSize) == 564, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_SlotCount) == 568, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_MaxQueued) == 572, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_ReadIndex) == 576, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_WriteIndex) == 580, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardFifoHeader, m_ChangesInProgress) == 584, "");

KX460ML_STATIC_ASSERT(sizeof(tag_CHardGenlockInputStats) == 64, "genlock input stats are 64 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardGenlockInputStats, m_FractionalRate) == 24, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardGenlockInputStats, m_Mode) == 32, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CHardGenlockInputStats, m_FrameRateScale) == 60, "");

KX460ML_STATIC_ASSERT(sizeof(tag_CSharedClockEntry) == 64, "a conversion entry is 64 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CSharedClockEntry, m_Fraction) == 40, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CSharedClockEntry, m_Shift) == 56, "");
KX460ML_STATIC_ASSERT(sizeof(tag_CSharedClockInfo) == 64008, "the clock block is 64008 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CSharedClockInfo, m_Entries) == 8, "");
KX460ML_STATIC_ASSERT(sizeof(tag_CTimerFrameStats) == 48, "a frame record is 48 bytes");
KX460ML_STATIC_ASSERT(sizeof(tag_CPerfRefClockPair) == 128, "the refclock pair is 128 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CPerfRefClockPair, m_TickFrequency) == 88, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CPerfRefClockPair, m_FrameRefClock) == 112, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CPerfRefClockPair, m_Fractional) == 124, "");
KX460ML_STATIC_ASSERT(sizeof(tag_CStatsCnt) == 136, "a statistics line is 136 bytes");
KX460ML_STATIC_ASSERT(offsetof(tag_CStatsCnt, m_Attention) == 56, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CStatsCnt, m_Format) == 64, "");
KX460ML_STATIC_ASSERT(offsetof(tag_CStatsCnt, m_Flag) == 128, "");

#endif /* KX460ML_ABI_H */

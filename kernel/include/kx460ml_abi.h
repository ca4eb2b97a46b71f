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

#endif /* KX460ML_ABI_H */

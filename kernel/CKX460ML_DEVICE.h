// The KX460 board's device object: one per board, built by the shim's probe
// in memory the shim owns.
#pragma once

#include "BusLock.h"
#include "COMMON_DEVICE.h"
#include "CFlashParams.h"
#include "CSourceTiming.h"
#include "CUserSpacePtr.h"
#include "kx460ml_abi.h"
#include "tag_CFrameLayout.h"

// The kernel's copy of a call: the context, then what only the kernel knows.
struct KernelCallContext {
  Call_Context m_Context;
  qv_file_t* m_File;
  qv_task_t* m_Task;
};

class CKX460ML_DEVICE final : public COMMON_DEVICE {
public:
  explicit CKX460ML_DEVICE(qv_pci_dev_t* pciDevice);
  ~CKX460ML_DEVICE() override = default;

  int Prepare() override { return 0; }
  void Release() override;
  bool ProcessIRQ() override;
  void ProcessDPC() override;
  bool NeedDPC() override;
  void IRQEnabled() override;
  void IRQDisabled() override;

  void EnableInterrupts(uint32_t groups, bool enable);
  // Sound that travels with the frames: 48 kHz periods of 16 × F bytes.
  int64_t SoundPosFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const;
  uint32_t SoundSizeInField(const tag_CFrameLayout& layout) const;
  uint32_t SoundSizeInFrameFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const;

  // One field of a source, dated with this interrupt's stamps.
  void UpdateSourceTiming(CSourceTiming& timing, int64_t latch, bool timed, bool resync,
                          uint32_t parity, bool keepField) {
    timing.Update(CIrqStamps{m_IrqSystemTime, m_IrqTicks, int64_t(m_IrqRefClock)}, latch, timed,
                  resync, parity, keepField);
  }
  void ReadSoftNumber();
  // Board initialisation's firmware recognition: under the lock, the flag
  // and the flash kind from the type in FIRMWARE_VERSION.
  void RecogniseFirmware();

  // Register access. The raw forms reach any BAR and count their time; the
  // guarded ones reach BAR 0, keep registers up to 0x2FF closed until the
  // firmware is recognised, and record writes in m_RegCache.
  void WriteRegNoBAR(uint32_t bar, uint32_t offset, uint32_t value);
  void ReadRegNoBAR(uint32_t bar, uint32_t offset, uint32_t* value);
  void XWriteReg(uint32_t offset, uint32_t value);
  void XReadReg(uint32_t offset, uint32_t* value);
  uint32_t XReadReg(uint32_t offset);
  void XReadRegCached(uint32_t offset, uint32_t* value);
  uint32_t XReadRegCached(uint32_t offset);

  // The board's I2C controller; device is the 8-bit address form.
  int32_t get_board_i2c_register_internal(uint32_t space, uint32_t device, uint32_t reg,
                                          uint32_t* value);
  int32_t rpc_set_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg,
                                     uint32_t data);
  int32_t rpc_get_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg,
                                     CUserSpacePtr<uint32_t> out);
  int32_t rpc_get_board_register(uint32_t space, uint32_t offset, CUserSpacePtr<uint32_t> out);
  int32_t rpc_set_board_register(uint32_t space, uint32_t offset, uint32_t value);
  int32_t rpc_testing(const Call_Context& context);

  // Character-node callbacks 5, 6 and 7.
  int64_t IoControl(qv_file_t* file, uint32_t command, qv_uaddr_t argument);
  int32_t Open(qv_file_t* file);
  int32_t Close(qv_file_t* file);
  void CloseCleanUp(qv_file_t* file);

  int32_t DispatchWin32Call(KernelCallContext& call);

  // Remote functions 0-2.
  int32_t rpc_get_version(CUserSpacePtr<uint32_t> version);
  int32_t rpc_get_status(CUserSpacePtr<uint32_t> status);
  int32_t rpc_get_comp_version(CUserSpacePtr<uint32_t> version);

  // Interrupt source groups of EnableInterrupts.
  static constexpr uint32_t kChannelEvents = 0x00249249;
  static constexpr uint32_t kSyncGenEvents = 0x55000000;
  static constexpr uint32_t kAllEvents = 0x55249249;
  static constexpr uint32_t kFieldBits = 0xAADB6DB6;
  static constexpr uint64_t kSoftNumberMarker = 0xBADBADBADull;

  // Register offsets this layer uses.
  static constexpr uint32_t INT_ENB_CSR_REG = 0x10;
  static constexpr uint32_t INT_STATUS_CLEAR_CSR_REG = 0x14;
  static constexpr uint32_t FIRMWARE_VERSION = 0x3FC;
  static constexpr uint32_t BOARD_ID_LOW = 0x340;
  static constexpr uint32_t BOARD_ID_HIGH = 0x344;
  static constexpr uint32_t kRegCacheWords = 512;

  // Board initialisation record and what initialisation sets beside it.
  _tag_C460BoardInitParams m_InitParams = {};
  bool m_FirmwareLoaded = false;
  uint32_t m_FirmwareVersion = 0;
  uint32_t m_FirmwareRevision = 0;
  uint32_t m_SoundAreaSize = 0;
  uint64_t m_PcieB2H22 = 0, m_PcieB2H11 = 0, m_PcieB2H10 = 0;
  uint64_t m_PcieH2B22 = 0, m_PcieH2B11 = 0, m_PcieH2B01 = 0;

  // Register access
  uint32_t m_RegCache[kRegCacheWords] = {};
  int64_t m_RegWriteMaxTime = 0, m_RegWriteMaxOffs = 0;
  int64_t m_RegReadMaxTime = 0, m_RegReadMaxOffs = 0;
  int64_t m_RegWriteBigTime = 0, m_RegWriteBigOffs = 0, m_RegWriteBigCnt = 0;
  int64_t m_RegReadBigTime = 0, m_RegReadBigOffs = 0, m_RegReadBigCnt = 0;
  // Held across every I2C, SPI and flash sequence, taken before m_Lock.
  BusLock m_BusLock;

  // Clocks
  uint32_t m_VideoClockFrequency = 148500000;
  uint32_t m_ProgramPLL = 1;
  uint32_t m_Si5342Page = 0xFF; // none selected

  // Flash and identity
  CFlashParams m_FlashParams;
  uint64_t m_SoftNumber = kSoftNumberMarker;
  uint64_t m_SoftNumberCopy = kSoftNumberMarker;
  uint64_t m_ChipId = kSoftNumberMarker;
  uint64_t m_BoardId = kSoftNumberMarker;
  uint64_t m_UniqueId[2] = {};

  // Interrupt work
  int64_t m_RefClock64 = 0;
  uint32_t m_RefClockRaw = 0;
  uint64_t m_PerfFreq = 0;
  int64_t m_read_int_csr_time = 0;
  uint64_t m_AllIntEvent = 0;
  uint64_t m_3PartyIntEvent = 0;
  uint64_t m_3PartyIntCurr = 0;
  uint64_t m_3PartyIntMask = 0;
  uint64_t m_IntsWithNoPLL = 0;
  uint32_t m_SyncFieldFlag = 0;
  uint32_t m_SyncDpcRequests = 0;
  uint8_t m_SyncEventPending = 0;
  uint64_t m_SyncEvent = 0;
  uint64_t m_PulseCnts = 0;
  uint8_t m_DpcRequested = 0;

  // Dispatcher; statistics read it without the lock.
  Atomic<uint64_t> m_Requests{0};
  // Files open on the node, for the clean-up of the last close.
  Atomic<uint32_t> m_OpenFiles{0};

private:
  // Null when the BAR is absent or the word lies beyond its mapped length.
  volatile uint32_t* RegisterAddress(uint32_t bar, uint32_t offset);
};

// The KX460 board's device object: one per board, built by the shim's probe
// in memory the shim owns.
#pragma once

#include "device/BusLock.h"
#include "device/COMMON_DEVICE.h"
#include "fifos/DmaTableShape.h"
#include "fifos/CFifo.h"
#include "flash_stats/CFlashParams.h"
#include "video/CSourceTiming.h"
#include "device/CUserSpacePtr.h"
#include "clocks/ClockSettings.h"
#include "video/Channels.h"
#include "video/VideoModes.h"
#include "kx460ml_abi.h"
#include "registers/RegisterMap.h"
#include "video/tag_CFrameLayout.h"

namespace fiforing {
struct Ring;
}
struct CSignalMeasurement;

// The kernel's copy of a call: the context, then what only the kernel knows.
struct KernelCallContext {
    Call_Context m_Context;
    qv_file_t* m_File;
    qv_task_t* m_Task;
};

// The board's fixed shape (registers, channels, the DMA table) comes from
// the three bases beside COMMON_DEVICE; they hold no state.
class CKX460ML_DEVICE final : public COMMON_DEVICE,
                              public KX460Registers,
                              public KX460Channels,
                              public KX460DmaTableShape {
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
    // Both groups off and every pending status bit cleared.
    void ConfigureInterrupts();
    bool IsVideoClockValid(bool strict);
    // The per-field work of generators and channels, dispatched by ProcessIRQ.
    void ProcessFieldSyncGen(uint32_t g, uint32_t status);
    void ProcessFieldOutput(uint32_t k, uint32_t field);
    void ProcessFieldInput(uint32_t k, uint32_t field);
    void ProcessInputSignalStats(uint32_t k, uint32_t status);
    // The ticks of the FIFOs bound to a channel.
    void ProcessFieldIRQAsync(uint32_t fifo, uint32_t field, const CInput& input);
    void ProcessFieldIRQRawSDI(uint32_t fifo, uint32_t field);
    void ProcessPlayFieldIRQ(uint32_t fifo, int32_t parity, const CSyncGenerator* generator);
    // A board-clock latch extended to 64 bits by its difference to the last reading.
    int64_t ExtendLatch(uint32_t raw) const;

    // SMPTE time code of a frame count at 24, 25 or 30 frames a second into
    // the state; false (digits written all the same) for any other rate.
    static bool MakeSmpteTimeCode(int32_t rate, int64_t count, bool secondField, CTimeCodeState& state);
    // The drop-frame code of 30000/1001 for count n.
    static void MakeDropFrameTimeCode(int64_t count, bool secondField, CTimeCodeState& state);
    // The output time code of one field of FIFO 1-8 from its field record:
    // true when it was written to the board.
    bool SendOutputTimeCode(uint32_t fifo, const tag_CHardFifoField& field, uint64_t frameNumber, bool secondField,
                            uint32_t rate, uint32_t scale);
    // Sound that travels with the frames: 48 kHz periods of 16 × F bytes.
    int64_t SoundPosFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const;
    uint32_t SoundSizeInField(const tag_CFrameLayout& layout) const;
    uint32_t SoundSizeInFrameFromFrameNumber(int64_t frame, const tag_CFrameLayout& layout) const;

    // One field of a source, dated with this interrupt's stamps.
    void UpdateSourceTiming(CSourceTiming& timing, int64_t latch, bool timed, bool resync, uint32_t parity,
                            bool keepField)
    {
        timing.Update(CIrqStamps{m_IrqSystemTime, m_IrqTicks, int64_t(m_IrqRefClock)}, latch, timed, resync, parity,
                      keepField);
    }
    // Flash and identity. Every operation runs under m_BusLock, taken by the
    // remote functions; the internal forms expect it held. Kind 0 (no flash
    // known) answers -13; the serial engine's polls end after 10 ms with -110.
    void ReadSoftNumber();
    int32_t WriteSoftNumber(uint64_t number);
    int32_t flash_spi_xfer(const uint8_t* cmd, int32_t cmdLen, const uint8_t* data, int32_t dataLen, uint8_t* rx,
                           int32_t rxLen);
    int32_t flash_spi_writeEnable(bool enable);
    void BPIFlashWriteToAddress(uint32_t wordAddress, uint16_t value);
    void BPIFlashWriteBuffer(uint32_t wordAddress, const uint16_t* words, uint32_t count);
    void BPIFlashReadBuffer(uint32_t wordAddress, uint16_t* words, uint32_t count);
    int32_t flash_poll_status_internal(uint32_t* status);
    void FlashWaitWrite(uint32_t timeoutMs, uint32_t pollMs);
    int32_t flash_program_page_internal(uint32_t address, uint32_t bytes, uint16_t* data);
    int32_t flash_read_page_internal(uint32_t address, uint32_t bytes, uint16_t* data);
    int32_t rpc_get_board_id_numbers(CUserSpacePtr<uint64_t> softOut, CUserSpacePtr<uint64_t> chipOut);
    // -22 for a chip id other than the flash's, -5 when the soft number read
    // back is not the one asked for.
    int32_t rpc_set_board_id_numbers(uint64_t chipId, uint64_t softNumber);
    int32_t rpc_flash_set_cs(uint32_t select);
    int32_t rpc_flash_poll_status(CUserSpacePtr<uint32_t> out);
    int32_t rpc_flash_erase_sector(uint32_t address);
    // op 0 program, 1 read, 2 secured read (parallel flash only, else -53).
    int32_t FlashUserPage(uint32_t address, uint32_t bytes, qv_uaddr_t data, int op);
    int32_t rpc_flash_reset();
    int32_t rpc_flash_unlock_all();
    int32_t rpc_flash_lock_pages(uint32_t first, uint32_t second);
    // Board initialisation's firmware recognition: under the lock, the flag
    // and the flash kind from the type in FIRMWARE_VERSION.
    void RecogniseFirmware();

    // Board initialisation (function 4) and what it is built from. The record
    // is read into a copy and committed only once it has passed its checks.
    int32_t rpc_init_board(qv_file_t* file, qv_uaddr_t buffer, uint32_t size, qv_uaddr_t params);
    void SetVideoStandart();
    void ResetHardware();
    void KX460MLHardwareReset();
    void TestPCIE();
    void SetTestPCIEOnIOs(const uint32_t* inputs, uint32_t na, const uint32_t* outputs, uint32_t nb, bool on);
    // Function 17: the half-second and five-second upkeep. Several callers
    // may race; each period's work is claimed by one of them.
    int32_t rpc_periodic_worker();
    // Its steps, under the lock: an input channel's signal, format and link
    // kind into its capture and raw FIFOs (resynchronised when bad or
    // stale); the multi-link groups; every five seconds the field rates.
    void CheckInputChannel(uint32_t k, int64_t now, int64_t half);
    void SetInputLinkKind(CFifo& raw, uint32_t control);
    void ResyncInput(uint32_t k, CFifo& raw);
    void CheckLinkGroups();
    void MarkLinkGroupBad(uint32_t capture, uint32_t raw);
    uint64_t CheckQuadLinkInputs(uint32_t link);
    uint64_t CheckDualLinkInputs(uint32_t a, uint32_t fieldShift, uint32_t capture, uint32_t raw, uint32_t& link);
    void UpdateFieldRates(uint64_t perSecond);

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
    int32_t get_board_i2c_register_internal(uint32_t space, uint32_t device, uint32_t reg, uint32_t* value);
    int32_t rpc_set_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg, uint32_t data);
    int32_t rpc_get_board_i2c_register(uint32_t space, uint32_t device, uint32_t reg, CUserSpacePtr<uint32_t> out);
    int32_t rpc_get_board_register(uint32_t space, uint32_t offset, CUserSpacePtr<uint32_t> out);
    int32_t rpc_set_board_register(uint32_t space, uint32_t offset, uint32_t value);
    int32_t rpc_testing(const Call_Context& context);

    // Clock chips. Boards above type 0x7200 carry an Si5342 on the SPI
    // master, older ones an Si5324 on the I2C bus. Every sequence runs under
    // m_BusLock, never under the spin lock: the chip sequences sleep.
    bool HasSi5342() const;
    // Answers 0, -22 for a negative length, -110 when the master stays busy.
    int32_t spi_xfer(uint8_t device, const uint8_t* tx, int32_t txLength, uint8_t* rx, int32_t rxLength);
    // bits / 8 bytes each way; a null tx or rx sends or receives nothing.
    int32_t spiTransfer(uint8_t device, uint8_t bits, const uint8_t* tx, uint8_t* rx);
    // reg: page in the high byte; count 1 to 7, lowest byte at reg. The read
    // forms fill only the bytes they read.
    void SI5342_selectBank(uint16_t reg);
    void SI5342_writeData(uint16_t reg, const uint8_t* data, uint8_t count);
    void SI5342_readData(uint16_t reg, uint8_t* data, uint8_t count);
    void SI5342_writeReg(uint16_t reg, uint8_t value);
    void SI5342_writeReg16(uint16_t reg, uint16_t value);
    void SI5342_writeReg24(uint16_t reg, uint32_t value);
    void SI5342_writeReg32(uint16_t reg, uint32_t value);
    void SI5342_writeReg48(uint16_t reg, uint64_t value);
    void SI5342_writeReg56(uint16_t reg, uint64_t value);
    void SI5342_readReg(uint16_t reg, uint8_t* value);
    void SI5342_readReg16(uint16_t reg, uint16_t* value);
    void SI5342_readReg24(uint16_t reg, uint32_t* value);
    void SI5342_readReg32(uint16_t reg, uint32_t* value);
    void SI5342_readReg48(uint16_t reg, uint64_t* value);
    void SI5342_readReg56(uint16_t reg, uint64_t* value);
    // source 0 free run, 1 or 2 an SDI input, 100 the analogue reference;
    // the settings' chip record of this board's chip is what is programmed.
    // Takes m_BusLock.
    void SetPLLToGenLockSettings(uint32_t source, const Tag_CGenlockSettings* settings);
    // Free run for generator 0's mode, then the genlock post-processing.
    void ResetPLL();
    // Applies m_ClockDeviation; the caller holds m_BusLock.
    void SetClockDeviation();
    // Register 3 of the Si5324: follow the input when locked, else run free.
    void WriteSi5324Lock(bool locked);

    // The 100 ms timer: running from the end of board initialisation until
    // release or the last close. StopTimer sleeps: never under the lock.
    void StartTimer();
    void StopTimer();
    static void TimerRoutine(qv_timer_t* timer);
    void TimerDpc();
    // Restarts the frame-interval averaging of all twenty timing records.
    void reset_iotimers();

    // Character-node callbacks 5, 6 and 7.
    int64_t IoControl(qv_file_t* file, uint32_t command, qv_uaddr_t argument);
    int32_t Open(qv_file_t* file);
    int32_t Close(qv_file_t* file);
    void CloseCleanUp(qv_file_t* file);

    int32_t DispatchWin32Call(KernelCallContext& call);

    // Video standards: the set-ups of board initialisation, the FIFO mode
    // mapping, the input check of the periodic worker, functions 16 and 36.
    // The clock family of the configured generators: fractional when any runs
    // a 1/1.001 mode.
    void SetVideoClockFamily();
    void SetVideoStandartSyncGenerator(uint32_t g);
    void SetVideoStandartOutput(uint32_t k);
    void SetVideoStandartInput(uint32_t k);
    // Channel k's output and input records as a new standard starts them:
    // timing reset, no mode found on the input, identity tables pending.
    void ResetChannelRecords(uint32_t k);
    uint32_t GetModeMappingForFifo(uint32_t fifo) const;
    void CheckInputMode(uint32_t k);
    // Genlock. The settings of the signal on source 1..8 (SDI input source - 1)
    // or 100 (the analogue reference), or null; link (may be null) gets the
    // link bits of the input's payload identifier, 0 for the analogue one.
    // Takes the lock unless the caller holds it: it rebuilds m_SignalLayout.
    const Tag_CGenlockSettings* GetGenlockSignalVideoModeEntry(uint32_t source, uint32_t* link);
    // Its steps, under the lock: the analogue reference by its counters; an
    // input's measurement (false when there is no signal to recognise); the
    // first table mode it fits, set up in the layout; the layout of a raster
    // of no table; the measured blanking over either.
    const Tag_CGenlockSettings* AnalogueGenlockEntry();
    bool MeasureSignal(uint32_t k, CSignalMeasurement& m, uint32_t* link);
    const Tag_CSDIGenlockMode* MatchSdiGenlockMode(tag_CFrameLayout& layout, const CSignalMeasurement& m) const;
    void SetMeasuredLayout(tag_CFrameLayout& layout, const CSignalMeasurement& m) const;
    void ApplyMeasuredBlanking(tag_CFrameLayout& layout, const CSignalMeasurement& m) const;
    // The phase of that signal against generator 0 in video clock ticks, in
    // (-P/2, P/2]; 0 when unknown. Takes the lock unless the caller holds it.
    int64_t GetGenlockSignalShift(uint32_t source, const Tag_CGenlockSettings* settings);
    int64_t GetGenlockSignalShift(uint32_t source);
    // Under the lock.
    void SetGenlockDelay(uint32_t delay);
    // Without the lock: a change of source programs the clock chip, which sleeps.
    int32_t enable_genlock_internal(uint32_t source, uint32_t delay, uint32_t locked);
    void start_genlock_postprocessing();
    void check_genlock_postprocessing();
    // The reference clock's watchdog and the lock state machine, every half
    // second from the periodic worker, without the lock. now: shim ticks.
    void CheckRefClockState(int64_t now);
    void CheckGenlockState();
    int32_t rpc_enable_genlock(uint32_t source, uint32_t delay);
    int32_t rpc_get_genlock_offsets_stats(qv_uaddr_t values, uint32_t maxCount, CUserSpacePtr<uint32_t> count,
                                          CUserSpacePtr<int64_t> period);
    int32_t rpc_compensate_genlock_offset(int64_t delta);
    int32_t rpc_get_genlock_input_stats(uint32_t input, CUserSpacePtr<tag_CHardGenlockInputStats> stats);
    void get_signal_status_internal(uint32_t input, uint32_t* present, uint32_t* rate);
    int32_t rpc_get_signal_status(uint32_t input, CUserSpacePtr<uint32_t> present, CUserSpacePtr<uint32_t> rate);
    int32_t rpc_set_input_lut(uint32_t input, qv_uaddr_t t0, qv_uaddr_t t1, qv_uaddr_t t2);

    // Function 5: the statistics lines from the caller's index on, into at
    // most count records (count at most 4096). 0, -22 for a refused count or
    // array, -14 when the index cannot be read or written back.
    int32_t rpc_get_stats_cnts(qv_uaddr_t lines, uint32_t count, CUserSpacePtr<uint32_t> index);
    // Every group of lines in its fixed order (kStatsGroups).
    void EmitStatsLines(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index);

    // Board time and clock queries: functions 6, 18, 21 and 37 (33 is the
    // family layer's). Channels 0-3 are the generators, 4-11 the inputs and
    // 12-19 the outputs of video channels 0-7.
    CSourceTiming* TimingRecord(uint32_t channel);
    // Extends a raw board-clock reading and keeps it as the new reference;
    // the caller holds the lock. GetFullRefClock extends without keeping.
    int64_t GetFullRefClockPlus(uint32_t raw);
    int64_t GetFullRefClock(uint32_t raw) const { return ExtendLatch(raw); }
    int32_t rpc_get_board_time(uint32_t channel, CUserSpacePtr<uint64_t> frameNumber,
                               CUserSpacePtr<uint64_t> frameSystemTime, CUserSpacePtr<uint64_t> fieldNumber,
                               CUserSpacePtr<uint64_t> fieldSystemTime, CUserSpacePtr<uint64_t> frameStartTicks,
                               CUserSpacePtr<uint64_t> fieldTicks);
    // The spans of a record's history; -22 for a channel above 19, spans 0
    // while fewer than two frames are known.
    int32_t get_board_frame_interval_internal(uint32_t channel, uint64_t* tickSpan, uint64_t* frameSpan,
                                              uint64_t* tickFrequency);
    int32_t rpc_get_board_frame_interval(uint32_t channel, CUserSpacePtr<uint64_t> tickSpan,
                                         CUserSpacePtr<uint64_t> frameSpan, CUserSpacePtr<uint64_t> tickFrequency);
    int32_t rpc_get_board_frames_stats(uint32_t channel, qv_uaddr_t records, uint32_t maxCount,
                                       CUserSpacePtr<uint32_t> countOut, CUserSpacePtr<uint64_t> tickFrequencyOut,
                                       CUserSpacePtr<uint64_t> clockFrequencyOut,
                                       CUserSpacePtr<uint32_t> fractionalOut);
    int32_t rpc_get_refclock_perf_pair(CUserSpacePtr<tag_CPerfRefClockPair> out);

    // The DMA page table in kernel pages, the channel windows and the map log.
    // InitDMATable answers 0, or -12 with nothing held.
    int32_t InitDMATable();
    void DeinitDMATable();
    bool IsDMATableHeld() const { return m_DmaDirectory.m_Address != nullptr; }
    void SetupMixerAndDMA();
    void Map_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo, uint64_t transferNo,
                 uint32_t restoreValue, uint32_t testValue);
    void Map_H2B_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo, uint64_t transferNo);
    void Map_B2H_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo, uint64_t transferNo);
    void Map_DMA_NR(const uint32_t* list, uint32_t count, uint32_t first);
    void InitMap_DMA(uint32_t count, uint32_t first, uint32_t value);
    bool Unmap_DMA(uint32_t fifo, uint64_t transferNo);
    bool Unmap_DMA_Fifo(uint32_t fifo);
    void FlushCPUCache(const void* address, uint32_t length);
    // First entries of the picture part and of the second part of a FIFO's
    // window slot; false for a FIFO without a channel.
    bool GetDmaWindow(uint32_t fifo, uint32_t slot, uint32_t* picture, uint32_t* second);
    uint32_t GetDmaEntry(uint32_t entry) const;
    int32_t rpc_get_sgdma_table_size(CUserSpacePtr<uint32_t> out);

    // Frame FIFOs: functions 7-12, 19, 20, 22, 23 and the placing of frames.
    static uint32_t DMADirection(uint32_t fifo);
    const tag_CFrameLayout* GetFLForFifo(uint32_t fifo) const;
    const CSyncGenerator* GetSGForFifo(uint32_t fifo) const;
    // Each answers 1 with an offset in the data area, or 0; under the lock,
    // on an attached FIFO whose header passed CheckFifoHeader.
    uint32_t GetFifoFrameBuff(CFifo& f, uint32_t size, uint32_t* offset);
    uint32_t GetFifoFrameBuffAgr(CFifo& f, uint32_t size, uint32_t* offset);
    // Under the lock: whether the client's header still agrees with the
    // snapshot and its indices lie in the ring; a header that fails stops the FIFO.
    bool CheckFifoHeader(CFifo& f);
    void StopFifo(CFifo& f);
    int32_t rpc_set_board_fifo_buff(qv_file_t* file, uint32_t fifo, qv_uaddr_t buffer, uint32_t size,
                                    CUserSpacePtr<uint32_t> status);
    int32_t rpc_reset_board_fifo_buff(uint32_t fifo);
    int32_t rpc_get_board_fifo_frame_buff(uint32_t fifo, uint32_t size, CUserSpacePtr<uint32_t> offset,
                                          CUserSpacePtr<uint32_t> found);
    int32_t rpc_add_board_fifo_frame(uint32_t fifo, qv_uaddr_t descriptor, CUserSpacePtr<uint32_t> status);
    int32_t rpc_skip_board_fifo_frame(uint32_t fifo, CUserSpacePtr<uint32_t> status);
    int32_t rpc_enable_board_fifo_streaming(uint32_t fifo, bool enable, CUserSpacePtr<uint32_t> status);
    int32_t rpc_reconnect_rawsdi(uint32_t fifo);
    int32_t rpc_set_fifo_event(uint32_t fifo);
    int32_t rpc_get_board_fifo_header_copy(uint32_t fifo, qv_uaddr_t destination, uint32_t length);
    int32_t rpc_set_board_fifo_atc_options(uint32_t fifo, int64_t offset, uint64_t date, uint32_t mode);

    // Frame transfers, one kind per FIFO range; each start returns at once
    // for a FIFO outside its range or not attached. Under the lock.
    void StartTransferInputCaptureFifo(uint32_t fifo);
    void EndTransferInputCaptureFifo(uint32_t fifo);
    void StartTransferOutputFifo(uint32_t fifo);
    void EndTransferOutputFifo(uint32_t fifo);
    void StartTransferRawSDIOutputFifo(uint32_t fifo);
    void StartTransferRawSDIInputCaptureFifo(uint32_t fifo);
    void EndTransferRawSDIInputCaptureFifo(uint32_t fifo);
    void StartTransferOutputSoundFifo(uint32_t fifo);
    // Empty capture frames while an input's fields stop; the periodic
    // worker calls them under the lock with the current tick count.
    void InsertDummyCaptureFrame(uint32_t fifo, uint64_t nowTicks);
    void CheckInputCaptureFifoInsertDummy(uint32_t fifo, uint64_t nowTicks);
    static bool GetUpperFieldFromField(uint32_t field, uint32_t progressive);
    uint32_t SetVPIDFlags(const tag_CHardFifoFrameDescr* frame, uint32_t fifo) const;
    void GetVPIDFlags(tag_CHardFifoFrameDescr* frame, uint32_t vpid, uint32_t fifo) const;

    // Remote functions 0-2.
    int32_t rpc_get_version(CUserSpacePtr<uint32_t> version);
    int32_t rpc_get_status(CUserSpacePtr<uint32_t> status);
    int32_t rpc_get_comp_version(CUserSpacePtr<uint32_t> version);

    // The identity words until the flash has been read.
    static constexpr uint64_t kSoftNumberMarker = 0xBADBADBADull;

    // Board initialisation record and what initialisation sets beside it.
    _tag_C460BoardInitParams m_InitParams = {};
    bool m_FirmwareLoaded = false;
    uint32_t m_FirmwareVersion = 0;
    uint32_t m_FirmwareRevision = 0;
    uint32_t m_SoundAreaSize = 0;
    uint64_t m_PcieB2H22 = 0, m_PcieB2H11 = 0, m_PcieB2H10 = 0;
    uint64_t m_PcieH2B22 = 0, m_PcieH2B11 = 0, m_PcieH2B01 = 0;
    // The transfer rates now, as the statistics last read them (under the lock).
    uint64_t m_B2HCurrRate = 0, m_H2BCurrRate = 0;
    // The file whose function 4 brought the board up: its close tears the
    // board down, whoever else still has the node open.
    qv_file_t* m_InitOwner = nullptr;

    // Periodic maintenance; the check times are claimed by compare-exchange.
    Atomic<int64_t> m_LastQuickCheck{0};
    Atomic<int64_t> m_LastSlowCheck{0};
    Atomic<uint32_t> m_QuickRunBusy{0};
    uint64_t m_InpRsts[kChannels] = {};
    uint64_t m_QuadInpMask = 0, m_DualInpMask01 = 0, m_DualInpMask23 = 0;
    uint64_t m_FieldFreq1000 = 0;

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
    // Shown by the statistics; nothing sets it.
    uint64_t m_PllId = 0;
    // Interrupt re-read counters: shown by the statistics, zeroed by board
    // initialisation, counted by nothing else.
    uint64_t m_RereadIrqN = 0, m_RereadIrqL = 0, m_RereadIrqR1 = 0, m_RereadIrqR2 = 0;

    int64_t m_ClockDeviation = 0;
    uint8_t m_PllFreeRunning = 1;
    uint64_t m_PllToFreeRun = 0;
    uint64_t m_PllFromFreeRun = 0;

    // Genlock: the source asked for and in force, and what follows it.
    uint32_t m_GenlockReqSource = 0;
    uint32_t m_GenlockReqDelay = 0;
    uint32_t m_GenlockSource = 0;
    uint32_t m_GenlockDelay = 0;
    uint32_t m_GenlockLocked = 0;
    int32_t m_NeedPostProcessing = 0;
    int32_t m_GenlockConfidence = 0;
    const Tag_CGenlockSettings* m_GenlockSettings = nullptr;
    uint64_t m_GenlockLostCount = 0;
    uint32_t m_BadRefH = 0;
    uint32_t m_BadRefV = 0;
    int64_t m_LastGoodRefTime = 0;
    uint64_t m_BadRefClockTime = 0;
    uint64_t m_ForceResetPLLCnt = 0;

    // The timer. The shim calls back with the timer record, the first member
    // of a slot that also names the device.
    struct CTimerSlot {
        qv_timer_t m_Timer;
        uint32_t m_Slot;
        CKX460ML_DEVICE* m_Owner;
    };
    static constexpr int32_t kTimerStopped = 0;
    static constexpr int32_t kTimerRunning = 1;
    static constexpr int32_t kTimerStopping = 2;
    CTimerSlot m_Timer = {};
    // The callback reads it in timer context while StopTimer changes it.
    Atomic<int32_t> m_TimerState{kTimerStopped};
    uint64_t m_TimerStartTime = 0;
    int64_t m_TimerPeriod = 1000000;
    // Counted by the tick outside the lock, read by the statistics.
    Atomic<uint64_t> m_TimerTicks{0};
    Atomic<uint64_t> m_DpcWithNoPLL{0};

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
    // Fields dispatched so far: channels 0-7, then generators 0-3. The field
    // processing itself comes with the inputs, outputs and generators.
    uint64_t m_FieldsDispatched[12] = {};

    // Field processing
    CSourceTiming m_OutputTiming[kChannels] = {};
    uint64_t m_B2H_DMAOverflow = 0, m_H2B_DMAUnderflow = 0;
    uint64_t m_NoSeqFilds = 0, m_NoSeqFildsLast = 0, m_NoSeqFildsCurr = 0;
    uint64_t m_NoSeqFildsRawSDI = 0, m_NoSeqFildsRawSDILast = 0, m_NoSeqFildsRawSDICurr = 0;
    uint64_t m_NoSeqFildsOut = 0, m_NoSeqFildsOutLast = 0, m_NoSeqFildsOutCurr = 0;

    // Video standards
    uint8_t m_FractionalRate = 0;
    uint64_t m_VideoClockFreq = kVideoClock;
    CSyncGenerator m_SyncGen[kSyncGenerators] = {};
    CInput m_Input[kChannels] = {};
    tag_CFrameLayout m_AsiLayout = {};
    tag_CFrameLayout m_SignalLayout[kChannels] = {};
    // Function 36's copy of the caller's tables, one caller at a time.
    BusLock m_LutStagingLock;
    int16_t m_LutStaging[3][CInput::kLutEntries] = {};

    // DMA table
    CDmaPage m_DmaDirectory = {};
    CDmaPage m_DmaEntryPages[kDmaEntryPages] = {};
    CDmaPage m_DmaDummies[kDummyPages] = {};
    uint32_t m_DmaDirectoryFrame = 0;
    uint32_t m_DmaDummyFrames[kDummyPages] = {};
    CDmaMapRecord m_DmaMapLog[kDmaMapLogSize] = {};
    uint32_t m_DmaMapCount = 0;

    // Frame FIFOs, indexed by number; record 0 is unused.
    static constexpr uint32_t kFifos = 64;
    CFifo m_Fifo[kFifos + 1] = {};
    // Read by detaches of other clients while a close runs.
    Atomic<bool> m_Closing{false};
    // Function 10's copy of the caller's descriptor, one caller at a time.
    BusLock m_DescriptorStagingLock;
    tag_CHardFifoFrameDescr m_DescriptorStaging = {};
    // The interrupt path's copy of the output frame it works on.
    tag_CHardFifoFrameDescr m_OutputStaging = {};

    // Dispatcher; statistics read it without the lock.
    Atomic<uint64_t> m_Requests{0};
    // Files open on the node, for the clean-up of the last close.
    Atomic<uint32_t> m_OpenFiles{0};
    // Held by a close and by board initialisation, so the board's owner and
    // its teardown change in one context at a time; taken before the bus lock.
    BusLock m_CloseLock;

private:
    // One tick of the timer: count, extend the board clock, re-arm.
    void TimerTick();
    void WriteSi5342OutputDivider(uint32_t trim);
    int32_t FlashSpiWaitIdle();
    int32_t FlashSpiSend(const uint8_t* bytes, int32_t length, uint32_t* local);
    int32_t FlashSpiReadByte(uint8_t command, uint8_t* value);
    int32_t FlashSpiSetProtection(uint8_t bits, bool protect);
    int32_t FlashEraseSector(uint32_t address);
    void BPIUnlock();
    void BPISetSelect(bool select);
    void BPISecuredRead(uint32_t address, uint32_t bytes, uint16_t* data);
    uint32_t SectorWord(uint32_t address) const;
    void SI5342_writeBytes(uint16_t reg, uint64_t value, uint8_t count);
    void SI5342_readBytes(uint16_t reg, uint64_t* value, uint8_t count);
    using EndRoutine = void (CKX460ML_DEVICE::*)(uint32_t fifo);
    bool AtFrameBoundary(const CFifo& f, uint32_t progressive) const;
    // The start common to the transfers: false when there is no ring to work on.
    bool BeginTransfer(CFifo& f, uint32_t fifo, EndRoutine end);
    // Maps the data area's pages under [at, at + bytes) to the window from
    // entry; a run past the page list stops the FIFO and answers false.
    bool MapFifoRun(CFifo& f, uint32_t fifo, uint64_t at, uint64_t bytes, uint32_t entry, bool toHost);
    void WriteCaptureFormat(CFifo& f, const tag_CFrameLayout& layout, bool detected);
    void FillCaptureFrame(CFifo& f, const tag_CFrameLayout& layout);
    void FinishCaptureFields(const CFifo& f, tag_CHardFifoFrameDescr& d, bool shared);
    bool PublishFrame(CFifo& f, const tag_CHardFifoFrameDescr& d);
    void RetireUnshown(CFifo& f, const fiforing::Ring& ring, uint64_t count);
    void SetLayout(tag_CFrameLayout& layout, uint32_t mode) const;
    void SetDmaEntry(uint32_t entry, uint32_t frame);
    void FreeDMATable();
    void UpdateTiming(CSourceTiming& t, int64_t latch, bool timed, bool resync, uint32_t parity, uint32_t counted,
                      bool keepField);
    void FinishFifoTick(CFifo& f, uint32_t field, uint32_t parity, uint32_t modulo, uint64_t newTicks, uint64_t* noSeq,
                        uint64_t* noSeqLast, uint64_t* noSeqCurr, bool parityZeroCounter);
    void ReadDurations(CFifo& f, uint32_t channel);
    void DropOldest(CFifo& f);
    // The measured field rate × 1000 and the progressive flag of a FIFO.
    uint64_t FifoFieldRate1000(uint32_t fifo) const;
    uint8_t FifoProgressive(uint32_t fifo) const;

    // Null when the BAR is absent or the word lies beyond its mapped length.
    volatile uint32_t* RegisterAddress(uint32_t bar, uint32_t offset);

    // Function 5's numbered groups of lines, one function each, and the
    // register rows they walk: a register's offset (from its channel's
    // registers where there is a channel) and the line's text.
    using StatsGroup = void (CKX460ML_DEVICE::*)(tag_CStatsCnt*, uint32_t, uint32_t&);
    static const StatsGroup kStatsGroups[];
    struct StatsRegister {
        uint32_t m_Offset;
        const char* m_Text;
    };
    // Each row's cached and live word, read under the lock; channel >= 0
    // goes first into the line.
    void StatsCachedAndLive(tag_CStatsCnt* l, uint32_t n, uint32_t& i, const StatsRegister* rows, uint32_t count,
                            uint32_t base = 0, int64_t channel = -1);
    void StatsVersions(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsIdentity(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsDeviceState(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsSharedClock(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsGenlock(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsGenlockCandidates(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsGenerators(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsIrqRereads(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsOutOfSequence(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsRefClockResets(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsInputMappings(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsSoundOutputs(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsTimingRecords(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsFifoStates(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsPulses(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsFieldFrequencies(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsInterrupts(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsTransferCounters(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsFrameIntervals(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsTransferRates(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsMemory(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsFirmware(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsDmaRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsLatches(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsChannelRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsOutputChannel(tag_CStatsCnt* l, uint32_t n, uint32_t& i, uint32_t k);
    void StatsInputChannel(tag_CStatsCnt* l, uint32_t n, uint32_t& i, uint32_t k);
    void StatsGeneratorRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsChannelFifos(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsPcie(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsClockChip(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsLinkGroups(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsMonitor(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsCaptureDiagnostics(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsLatchedPhases(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
    void StatsLivePhase(tag_CStatsCnt* l, uint32_t n, uint32_t& i);
};

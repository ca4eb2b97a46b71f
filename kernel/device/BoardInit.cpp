// CKX460ML_DEVICE: board initialisation (function 4), the video standard of
// all generators and channels, the PCIe throughput test and the resets.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEACCES = -13;
constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;

constexpr uint32_t kLinkConfig = 0x64;
// One word holds both directions: board to host in the low 16 bits, host to board in the high 16.
constexpr uint32_t kPcieCounts = 0x60;
constexpr uint32_t kPcieTest = 1u << 31;

} // namespace

// Brings the board up in a fixed order: check the record, build the DMA table, recognise the
// firmware, clear the counters, program the video standard, then enable interrupts, measure the
// link and start the timer. It sleeps several times, so it must not be called under m_Lock.
int32_t CKX460ML_DEVICE::rpc_init_board(qv_file_t* file, qv_uaddr_t buffer, uint32_t size, qv_uaddr_t params)
{
    // A close running now would tear down what this sets up.
    BusLockHolder closing(m_CloseLock);
    // Checked on a copy: a refused record must not change a running board's
    // mappings under the interrupt path.
    _tag_C460BoardInitParams record;
    if (qv_copy_from_user(&record, params, sizeof record) != 0)
        return kEFAULT;
    // A held table means the board is already up; a second initialisation is refused until the
    // table has been given back.
    if (IsDMATableHeld())
        return kEACCES;
    if (record.m_DmaTableAddress == 0 || record.m_DmaTableAddress % QV_PAGE_SIZE != 0 ||
        record.m_DmaTableSize != kSgDmaTableSize)
        return kEINVAL;
    // The table lives in kernel pages; the client's buffer is checked as the
    // interface asks but never pinned or written.
    m_Lock.Lock();
    m_InitParams = record;
    m_Lock.Unlock();
    if (InitDMATable() != 0)
        return kEINVAL;
    // Set only once the table exists, so a failed attempt does not make this file the owner.
    m_InitOwner = file;
    InitGenlockSettings();
    // The read after the write pushes the posted write out to the board before the next step.
    XWriteReg(CONTROLS_STATE_CSR_REG, 0);
    (void)XReadReg(CONTROLS_STATE_CSR_REG);
    if (buffer != 0 || size != 0)
        return kEINVAL;

    // Must come before the channel set-up: registers below 0x300 stay closed until the firmware is
    // recognised.
    RecogniseFirmware();
    ConfigureInterrupts();
    qv_sleep_us(100000);
    m_PllFreeRunning = 1;
    m_PllToFreeRun = m_PllFromFreeRun = 0;

    m_Lock.Lock();
    // Runs up to and including kFifos, because the array has one record more than there are FIFOs.
    for (uint32_t fifo = 0; fifo <= kFifos; ++fifo) {
        CFifo& f = m_Fifo[fifo];
        // A FIFO attached before the board came up keeps its pinned pages: its
        // detach gives them back.
        if (!f.IsAttached())
            __builtin_memset(&f, 0, sizeof f);
        // Set after the clearing, which would leave 0 here, and for attached FIFOs as well.
        f.m_FormatWord = -1;
    }
    m_AllIntEvent = m_3PartyIntEvent = m_3PartyIntCurr = m_3PartyIntMask = 0;
    m_IntsWithNoPLL = 0;
    m_DpcWithNoPLL.store(0);
    m_SyncDpcRequests = 0;
    m_SyncEvent = m_PulseCnts = 0;
    __builtin_memset(m_FieldsDispatched, 0, sizeof m_FieldsDispatched);
    m_PcieB2H22 = m_PcieB2H11 = m_PcieB2H10 = 0;
    m_PcieH2B22 = m_PcieH2B11 = m_PcieH2B01 = 0;
    m_BadRefClockTime = 0;
    m_ForceResetPLLCnt = 0;
    m_RereadIrqN = m_RereadIrqL = m_RereadIrqR1 = m_RereadIrqR2 = 0;
    m_LastGoodRefTime = 0;
    __builtin_memset(m_InpRsts, 0, sizeof m_InpRsts);
    m_LastQuickCheck.store(0);
    m_LastSlowCheck.store(0);
    m_QuadInpMask = m_DualInpMask01 = m_DualInpMask23 = 0;
    m_FieldFreq1000 = 0;
    m_NoSeqFilds = m_NoSeqFildsLast = m_NoSeqFildsCurr = 0;
    m_NoSeqFildsRawSDI = m_NoSeqFildsRawSDILast = m_NoSeqFildsRawSDICurr = 0;
    m_NoSeqFildsOut = m_NoSeqFildsOutLast = m_NoSeqFildsOutCurr = 0;
    m_B2H_DMAOverflow = m_H2B_DMAUnderflow = 0;
    m_ClockDeviation = 0;
    m_RegWriteMaxTime = m_RegWriteMaxOffs = m_RegReadMaxTime = m_RegReadMaxOffs = 0;
    m_RegWriteBigTime = m_RegWriteBigOffs = m_RegWriteBigCnt = 0;
    m_RegReadBigTime = m_RegReadBigOffs = m_RegReadBigCnt = 0;
    m_Closing.store(false);
    m_Lock.Unlock();
    {
        // Taken only now that m_Lock is free, since the bus lock may never be waited for under the
        // spin lock. The page becomes unknown, so the next access has to select one.
        BusLockHolder bus(m_BusLock);
        m_Si5342Page = 0xFF;
    }

    ConfigureInterrupts();
    SetupMixerAndDMA();
    SetVideoStandart();
    {
        BusLockHolder bus(m_BusLock);
        ReadSoftNumber();
    }
    // Both groups go on only after the records, the DMA windows and the channels are set up for
    // the interrupt path.
    EnableInterrupts(3, true);
    qv_sleep_us(100000);
    TestPCIE();
    // Last, so no failing return above leaves a timer armed.
    StartTimer();
    return 0;
}

void CKX460ML_DEVICE::SetVideoStandart()
{
    SetVideoClockFamily();
    ResetPLL();
    for (uint32_t g = 0; g < kSyncGenerators; ++g)
        SetVideoStandartSyncGenerator(g);
    __builtin_memset(&m_AsiLayout, 0, sizeof m_AsiLayout);
    m_AsiLayout.SetVideoMode(1000, 0, 0, 0, 0, 0, QV_PAGE_SIZE);
    // A twentieth of a second of sound at 48000 periods of 16 bytes times the factor: factor 1
    // gives 768000 / 20 = 38400 bytes.
    m_SoundAreaSize = uint32_t(m_InitParams.m_SoundFactor * 48000) * 16 / 20;

    const uint32_t outputs = m_InitParams.m_OutputsMask;
    // All directions are cleared while the control words and records are reset; the outputs' bits
    // return before the per-channel set-up below.
    XWriteReg(kChannelDirections, 0);
    (void)XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k) {
        if ((outputs >> k & 1) && m_FirmwareLoaded)
            XWriteReg(ChannelRegisters(k), 0);
        ResetChannelRecords(k);
    }
    XWriteReg(kChannelDirections, outputs & 0xFF);
    (void)XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k) {
        if (outputs >> k & 1)
            SetVideoStandartOutput(k);
        else
            SetVideoStandartInput(k);
    }

    uint32_t c[4] = {};
    // Read after the set-ups above, so the link bits are merged into the words just programmed for
    // channels 4 to 7.
    for (uint32_t i = 0; i < 4; ++i)
        c[i] = m_FirmwareLoaded ? XReadReg(ChannelRegisters(4 + i)) : 0;
    uint32_t link = 0;
    const _tag_C460BoardInitParams& p = m_InitParams;
    if (p.m_QuadLinkOutputs) {
        c[0] |= 0x30000000;
        link = 0xE40000;
    }
    // Applied after the quad setting and wins over it: bits 28-29 of c[0] go from 3 to 2, and bits
    // 3-4 of both words become 2.
    if (p.m_DualLinkOutputs45) {
        link = (link & ~0xC0000u) | 0x40000;
        c[0] = (c[0] & 0xCFFFFFE7) | 0x20000010;
        c[1] = (c[1] & ~0x18u) | 0x10;
    }
    // The same pattern for channels 6 and 7, with the link field at bits 26-27.
    if (p.m_DualLinkOutputs67) {
        link = (link & ~0xC000000u) | 0x4000000;
        c[2] = (c[2] & 0xCFFFFFE7) | 0x20000010;
        c[3] = (c[3] & ~0x18u) | 0x10;
    }
    if (m_FirmwareLoaded) {
        XWriteReg(kLinkConfig, link);
        for (uint32_t i = 0; i < 4; ++i)
            XWriteReg(ChannelRegisters(4 + i), c[i]);
    }
}

void CKX460ML_DEVICE::ResetHardware()
{
    if (m_FirmwareLoaded)
        ConfigureInterrupts();
    SetupMixerAndDMA();
    SetVideoStandart();
    // Taken only after SetVideoStandart: the bus lock is not recursive, and clock chip sequences
    // in there need it themselves.
    BusLockHolder bus(m_BusLock);
    ReadSoftNumber();
}

// Zeroes each control word twice, once with all channels set as outputs and once with all as
// inputs. The directions word read in between keeps the bits above the low eight.
void CKX460ML_DEVICE::KX460MLHardwareReset()
{
    EnableInterrupts(3, false);
    XWriteReg(kChannelDirections, 0xFF);
    const uint32_t directions = XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k)
        if (m_FirmwareLoaded)
            XWriteReg(ChannelRegisters(k), 0);
    XWriteReg(kChannelDirections, directions & ~0xFFu);
    (void)XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k)
        XWriteReg(ChannelRegisters(k), 0);
}

void CKX460ML_DEVICE::SetTestPCIEOnIOs(const uint32_t* inputs, uint32_t na, const uint32_t* outputs, uint32_t nb,
                                       bool on)
{
    auto set = [this, on](uint32_t reg) {
        // Skips the all-ones placeholder and registers still closed for lack of firmware.
        if (reg == 0xFFFFFFFF || (reg < 0x300 && !m_FirmwareLoaded))
            return;
        // An input's control word reads back its measured status bits: the
        // written word comes from the cache, or the expected rate is lost.
        const uint32_t v = XReadRegCached(reg);
        XWriteReg(reg, on ? v | kPcieTest : v & ~kPcieTest);
    };
    for (uint32_t i = 0; i < na; ++i)
        set(inputs[i]);
    for (uint32_t i = 0; i < nb; ++i)
        set(outputs[i]);
}

// Measures link traffic with the first two, then the first one, of each direction, then each
// direction alone. A test without enough bound channels is skipped and keeps the zero set by board
// initialisation. Each test sleeps 100 ms, so no spin lock may be held.
void CKX460ML_DEVICE::TestPCIE()
{
    uint32_t in[kChannels], out[kChannels];
    uint32_t ni = 0, no = 0;
    // A channel that is bound to nothing carries no traffic to measure.
    for (uint32_t k = 0; k < kChannels; ++k) {
        if (m_InitParams.m_OutputsMask >> k & 1) {
            if (m_InitParams.m_OutputModeMapping[k] != 0)
                out[no++] = ChannelRegisters(k);
        } else if (m_InitParams.m_InputModeMapping[k] != 0) {
            in[ni++] = ChannelRegisters(k);
        }
    }
    const uint64_t scale = (m_FirmwareVersion >> 16) == 0x7301 ? 8 : 4;
    struct Counts {
        uint64_t b2h, h2b;
    };
    auto test = [&](uint32_t a, uint32_t b) {
        SetTestPCIEOnIOs(in, a, out, b, true);
        qv_sleep_us(100000);
        // Read while the test traffic still runs; switching it off comes after.
        const uint32_t v = m_FirmwareLoaded ? XReadReg(kPcieCounts) : 0;
        SetTestPCIEOnIOs(in, a, out, b, false);
        // The 64-bit scale keeps the product from overflowing: a count of 1000 at scale 4 gives
        // 2000000000000 >> 26 = 29802.
        return Counts{(v & 0xFFFF) * scale * 500000000 >> 26, (v >> 16) * scale * 500000000 >> 26};
    };
    if (ni >= 2 && no >= 2) {
        const Counts c = test(2, 2);
        m_PcieB2H22 = c.b2h;
        m_PcieH2B22 = c.h2b;
    }
    if (ni >= 1 && no >= 1) {
        const Counts c = test(1, 1);
        m_PcieB2H11 = c.b2h;
        m_PcieH2B11 = c.h2b;
    }
    if (ni >= 1)
        m_PcieB2H10 = test(1, 0).b2h;
    if (no >= 1)
        m_PcieH2B01 = test(0, 1).h2b;
}

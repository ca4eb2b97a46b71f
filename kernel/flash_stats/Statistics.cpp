// CKX460ML_DEVICE: function 5, the statistics lines in their fixed order.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;
constexpr uint32_t kAnalogueSource = 100;
constexpr uint32_t kCustomMode = 2000;
constexpr uint32_t kTimingChannels = 20;

struct ModeName {
    uint32_t mode;
    const char* name;
};
// The 2160 names carry a third conversion, filled with the link state.
constexpr ModeName kModeNames[] = {
    {0, "PAL"},
    {1, "NTSC"},
    {4, "720p50"},
    {5, "720p59_94"},
    {6, "720p60"},
    {7, "1080i50"},
    {8, "1080i59_94"},
    {9, "1080i60"},
    {10, "1080p50_A"},
    {11, "1080p59_94_A"},
    {12, "1080p60_A"},
    {13, "1080p25"},
    {14, "1080p29_97"},
    {15, "1080p30"},
    {16, "1080p24"},
    {17, "1080p23_97"},
    {18, "720p25"},
    {19, "720p29_97"},
    {20, "720p30"},
    {21, "1080p50_B"},
    {22, "1080p59_94_B"},
    {23, "1080p60_B"},
    {24, "2160p50_4C    St %d"},
    {25, "2160p59_94_4C St %d"},
    {26, "2160p60_4C    St %d"},
    {27, "2160p29_97_2C St %d"},
    {28, "2160p30_2C    St %d"},
    {29, "2160p25_2C    St %d"},
    {30, "2160p24_2C    St %d"},
    {31, "2160p23_97_2C St %d"},
    {32, "720p24"},
    {33, "720p23_98"},
    {1000, "ASI"},
};

const char* ModeNameOf(uint32_t mode)
{
    for (const ModeName& m : kModeNames)
        if (m.mode == mode)
            return m.name;
    return "Unknown";
}

// prefix + name into out (64 bytes with the terminator; longer is cut).
void Join(char (&out)[65], const char* prefix, const char* name)
{
    uint32_t n = 0;
    for (const char* p = prefix; *p && n < 64; ++p)
        out[n++] = *p;
    for (const char* p = name; *p && n < 64; ++p)
        out[n++] = *p;
    out[n] = 0;
}

// A count that deserves attention once above 1, and its value above 10.
bool Over1(uint64_t v) { return v > 1; }
int64_t Above10(uint64_t v) { return v > 10 ? int64_t(v) : 0; }

} // namespace

int32_t CKX460ML_DEVICE::rpc_get_stats_cnts(qv_uaddr_t lines, uint32_t count, CUserSpacePtr<uint32_t> index)
{
    // In 64 bits: a 32-bit product would wrap and pin less than the lines
    // written into it.
    const uint64_t bytes = uint64_t(count) * sizeof(tag_CStatsCnt);
    if (bytes == 0 || lines == 0 || count > KX460ML_STATS_MAX_LINES)
        return kEINVAL;
    qv_pages_t* pages = nullptr;
    if (!qv_lock_pages(&pages, lines, bytes))
        return kEINVAL;
    tag_CStatsCnt* array = static_cast<tag_CStatsCnt*>(qv_map_user(pages, bytes));
    if (array == nullptr) {
        qv_unlock_pages(pages, bytes);
        return kEINVAL;
    }
    uint32_t at = 0;
    int32_t status = index.CopyIn(at) == 0 ? 0 : kEFAULT;
    if (status == 0) {
        EmitStatsLines(array, count, at);
        if (index.CopyOut(at) != 0)
            status = kEFAULT;
    }
    qv_unmap_user(array);
    qv_unlock_pages(pages, bytes);
    return status;
}

// Function 5's groups of lines in their fixed order; the comment on each
// group's function gives its numbers in the list.
const CKX460ML_DEVICE::StatsGroup CKX460ML_DEVICE::kStatsGroups[] = {
    &CKX460ML_DEVICE::StatsVersions,         &CKX460ML_DEVICE::StatsIdentity,
    &CKX460ML_DEVICE::StatsDeviceState,      &CKX460ML_DEVICE::StatsSharedClock,
    &CKX460ML_DEVICE::StatsGenlock,          &CKX460ML_DEVICE::StatsGenlockCandidates,
    &CKX460ML_DEVICE::StatsGenerators,       &CKX460ML_DEVICE::StatsIrqRereads,
    &CKX460ML_DEVICE::StatsOutOfSequence,    &CKX460ML_DEVICE::StatsRefClockResets,
    &CKX460ML_DEVICE::StatsInputMappings,    &CKX460ML_DEVICE::StatsSoundOutputs,
    &CKX460ML_DEVICE::StatsTimingRecords,    &CKX460ML_DEVICE::StatsFifoStates,
    &CKX460ML_DEVICE::StatsPulses,           &CKX460ML_DEVICE::StatsFieldFrequencies,
    &CKX460ML_DEVICE::StatsInterrupts,       &CKX460ML_DEVICE::StatsTransferCounters,
    &CKX460ML_DEVICE::StatsFrameIntervals,   &CKX460ML_DEVICE::StatsTransferRates,
    &CKX460ML_DEVICE::StatsMemory,           &CKX460ML_DEVICE::StatsFirmware,
    &CKX460ML_DEVICE::StatsDmaRegisters,     &CKX460ML_DEVICE::StatsLatches,
    &CKX460ML_DEVICE::StatsChannelRegisters, &CKX460ML_DEVICE::StatsGeneratorRegisters,
    &CKX460ML_DEVICE::StatsChannelFifos,     &CKX460ML_DEVICE::StatsPcie,
    &CKX460ML_DEVICE::StatsClockChip,        &CKX460ML_DEVICE::StatsLinkGroups,
    &CKX460ML_DEVICE::StatsMonitor,          &CKX460ML_DEVICE::StatsCaptureDiagnostics,
    &CKX460ML_DEVICE::StatsLatchedPhases,    &CKX460ML_DEVICE::StatsLivePhase,
};

void CKX460ML_DEVICE::EmitStatsLines(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    for (StatsGroup group : kStatsGroups)
        (this->*group)(l, n, i);
}

// 1. versions
void CKX460ML_DEVICE::StatsVersions(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    set_cnts_line(l, n, i, KX460ML_API_VERSION, "API Version        = %d");
    set_cnts_line(l, n, i, KX460ML_API_MIN_VERSION, "API Min Version    = %d");
}

// 2-4. identity, refreshed from the flash; the bus lock guards it
void CKX460ML_DEVICE::StatsIdentity(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    BusLockHolder bus(m_BusLock);
    ReadSoftNumber();
    const int64_t chip = int64_t(m_ChipId), board = int64_t(m_BoardId);
    const int64_t soft = int64_t(m_SoftNumber), softCopy = int64_t(m_SoftNumberCopy);
    const int64_t unique0 = int64_t(m_UniqueId[0]), unique1 = int64_t(m_UniqueId[1]);
    const uint32_t kind = m_FlashParams.m_FlashKind;
    bus.Release();
    set_cnts_line(l, n, i, chip, chip, "PhID\t\t\t\t = %I64X / %d", true);
    set_cnts_line(l, n, i, board, board, "\t\t\t\t\t = %I64X / %d", true);
    if (kind > 1)
        set_cnts_line(l, n, i, unique0, unique1, "\t\t\t\t\t = ID %I64X / %I64X");
    set_cnts_line(l, n, i, soft, soft, "LogID\t\t\t\t = %I64X / %d", true);
    set_cnts_line(l, n, i, softCopy, softCopy, "\t\t\t\t\t = %I64X / %d", true);
}

// 5. device state
void CKX460ML_DEVICE::StatsDeviceState(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const int64_t pllId = int64_t(m_PllId), loaded = m_FirmwareLoaded ? 1 : 0;
    const int64_t timerTicks = int64_t(m_TimerTicks.load());
    m_Lock.Unlock();
    set_cnts_line(l, n, i, pllId, "PLLID\t\t\t\t = %I64X");
    set_cnts_line(l, n, i, loaded, "FirmwareLoaded\t = %I64X", true);
    set_cnts_line(l, n, i, int64_t(m_Requests.load()), "requests           = %d");
    set_cnts_line(l, n, i, timerTicks, "TimerTicks         = %d");
}

// 6. the client's clock block against the real time
void CKX460ML_DEVICE::StatsSharedClock(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const bool clockBlock = m_ClockInfo != nullptr;
    m_Lock.Unlock();
    if (!clockBlock)
        return;
    uint64_t rate = 0;
    const uint64_t now = qv_time_get(&rate);
    m_Lock.Lock();
    const int64_t shared = QuerySystemTimePrecise(now);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, qv_time_get_real() - shared, "System Time - Shared Time= %d");
}

// 7. genlock
void CKX460ML_DEVICE::StatsGenlock(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const int64_t req = m_GenlockReqSource, source = m_GenlockSource, delay = m_GenlockDelay;
    const int64_t confidence = m_GenlockConfidence, lost = int64_t(m_GenlockLostCount);
    const int64_t needPP = m_NeedPostProcessing, locked = m_GenlockLocked;
    m_Lock.Unlock();
    const int64_t clockValid = IsVideoClockValid(false) ? 1 : 0;
    set_cnts_line(l, n, i, req, source, delay, confidence, lost, "Genlock Stats  = %d / %d /%d / %d / No signal %d",
                  true, lost);
    set_cnts_line(l, n, i, needPP, locked, clockValid, " = NeedPP %d  Enabled %d  ClockValid %d");
}

// 9. generators
void CKX460ML_DEVICE::StatsGenerators(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t v[4][4];
    int64_t delta[4];
    m_Lock.Lock();
    for (uint32_t g = 0; g < kSyncGenerators; ++g) {
        v[0][g] = int64_t(m_SyncGen[g].m_FieldNumber);
        v[1][g] = int64_t(m_SyncGen[g].m_FrameNumber);
        v[2][g] = int64_t(m_SyncGen[g].m_FieldInts0);
        v[3][g] = int64_t(m_SyncGen[g].m_FieldInts1);
    }
    delta[0] = m_SyncGen[0].m_OutputDelta[0];
    delta[1] = m_SyncGen[0].m_OutputDelta[1];
    delta[2] = m_SyncGen[1].m_OutputDelta[0];
    delta[3] = m_SyncGen[1].m_OutputDelta[1];
    m_Lock.Unlock();
    set_cnts_line(l, n, i, v[0][0], v[0][1], v[0][2], v[0][3], "MFieldNumber\t     = %d / %d / %d / %d");
    set_cnts_line(l, n, i, v[1][0], v[1][1], v[1][2], v[1][3], "MFrameNumber       = %d / %d / %d / %d");
    set_cnts_line(l, n, i, v[2][0], v[2][1], v[2][2], v[2][3], "MFldInterrupts0   = %d / %d / %d / %d", true);
    set_cnts_line(l, n, i, v[3][0], v[3][1], v[3][2], v[3][3], "MFldInterrupts1   = %d / %d / %d / %d", true);
    set_cnts_line(l, n, i, delta[0], delta[1], delta[2], delta[3], "OutputDelta   = %d / %d / %d / %d");
}

// 10. interrupt re-reads
void CKX460ML_DEVICE::StatsIrqRereads(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const int64_t rrN = int64_t(m_RereadIrqN), rrL = int64_t(m_RereadIrqL);
    const int64_t rr1 = int64_t(m_RereadIrqR1), rr2 = int64_t(m_RereadIrqR2);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, rrN, rrL, rr1, rr2, rr1 ^ rr2, "RereadIRQ     = N %d L %d R1 %X R2 %X Xor %X");
}

// 11. out-of-sequence fields
void CKX460ML_DEVICE::StatsOutOfSequence(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const uint64_t o[3] = {m_NoSeqFildsOut, m_NoSeqFildsOutLast, m_NoSeqFildsOutCurr};
    const uint64_t c[3] = {m_NoSeqFilds, m_NoSeqFildsLast, m_NoSeqFildsCurr};
    const uint64_t r[3] = {m_NoSeqFildsRawSDI, m_NoSeqFildsRawSDILast, m_NoSeqFildsRawSDICurr};
    m_Lock.Unlock();
    set_cnts_line(l, n, i, int64_t(o[0]), int64_t(o[1]), int64_t(o[2]), "NoSeqFildsOut = %d / %d / %d", Over1(o[0]),
                  Above10(o[0]));
    set_cnts_line(l, n, i, int64_t(c[0]), int64_t(c[1]), int64_t(c[2]), "NoSeqFilds = %d / %d / %d", Over1(c[0]),
                  Above10(c[0]));
    set_cnts_line(l, n, i, int64_t(r[0]), int64_t(r[1]), int64_t(r[2]), "NoSeqFildsRawSDI = %d / %d / %d", Over1(r[0]),
                  Above10(r[0]));
}

// 12. reference clock resets
void CKX460ML_DEVICE::StatsRefClockResets(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const uint64_t resets = m_ForceResetPLLCnt, badTime = m_BadRefClockTime;
    m_Lock.Unlock();
    set_cnts_line(l, n, i, int64_t(resets), "ForceResetPLLCnt = %d", resets != 0, resets > 2 ? 1 : 0);
    set_cnts_line(l, n, i, int64_t(badTime), "BadRefClockTime = %d", resets != 0, resets > 2 ? 1 : 0);
}

// 13-14. input resets and the mappings
void CKX460ML_DEVICE::StatsInputMappings(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t rsts[8], inMap[8], outMap[8];
    m_Lock.Lock();
    for (uint32_t k = 0; k < kChannels; ++k) {
        rsts[k] = int64_t(m_InpRsts[k]);
        inMap[k] = m_InitParams.m_InputModeMapping[k];
        outMap[k] = m_InitParams.m_OutputModeMapping[k];
    }
    const int64_t outputs = m_InitParams.m_OutputsMask;
    m_Lock.Unlock();
    set_cnts_line(l, n, i, rsts[0], rsts[1], rsts[2], rsts[3], "InpRsts = %d / %d / %d / %d");
    set_cnts_line(l, n, i, rsts[4], rsts[5], rsts[6], rsts[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, inMap[0], inMap[1], inMap[2], inMap[3], "InputModeMapping = %d / %d / %d / %d");
    set_cnts_line(l, n, i, inMap[4], inMap[5], inMap[6], inMap[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, outMap[0], outMap[1], outMap[2], outMap[3], "OutputModeMapping = %d / %d / %d / %d");
    set_cnts_line(l, n, i, outMap[4], outMap[5], outMap[6], outMap[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, outputs, "OutputsMask = %x");
}

// 8. genlock candidates: the inputs, then the analogue reference
void CKX460ML_DEVICE::StatsGenlockCandidates(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    const uint32_t directions = XReadRegCached(kChannelDirections);
    for (uint32_t k = 0; k <= kChannels; ++k) {
        const bool analogue = k == kChannels;
        if (!analogue && (directions >> k & 1) != 0)
            continue; // an output
        const uint32_t s = analogue ? kAnalogueSource : k + 1;
        uint32_t state = 0;
        // Takes the lock itself: it rebuilds the measured layout.
        const Tag_CGenlockSettings* entry = GetGenlockSignalVideoModeEntry(s, &state);
        m_Lock.Lock();
        const uint32_t generatorMode = m_SyncGen[0].m_Layout.m_Mode;
        const uint32_t strict = m_InitParams.m_StrictGenlock;
        const uint32_t entryMode = entry ? entry->m_Mode : 0;
        tag_CFrameLayout measured = {};
        uint32_t mode = 0, valid = 0;
        if (!analogue) {
            measured = m_SignalLayout[k];
            mode = m_Input[k].m_Layout.m_Mode;
            valid = m_Input[k].m_Layout.m_Valid;
        }
        const int64_t badH = m_BadRefH, badV = m_BadRefV;
        m_Lock.Unlock();
        const bool syncable = entry != nullptr && isGenlocableVideoModes(entryMode, generatorMode, strict);
        const int64_t shift = syncable ? GetGenlockSignalShift(s, entry) : 0;
        if (entry == nullptr) {
            set_cnts_line(l, n, i, s, 0, state, "Genlock %d signal = Syncable %d  Unknown", true);
        } else if (entryMode == kCustomMode && !analogue) {
            set_cnts_line(l, n, i, s, measured.m_ActiveSamples, measured.m_ActiveFrameLines,
                          measured.m_Progressive ? 1 : 0, measured.m_FrameRate, measured.m_FrameRateScale,
                          "Genlock %d signal = Custom %dx%d P %d Fr %d/%d");
            set_cnts_text(l, n, i, "=");
        } else {
            char format[65];
            Join(format, "Genlock %d signal = Syncable %d  ", ModeNameOf(entryMode));
            set_cnts_line(l, n, i, s, syncable ? 1 : 0, state, format, true);
        }
        if (!analogue) {
            if (syncable)
                set_cnts_line(l, n, i, mode, valid, shift, "= Video Mode %d  Valid %d  gshift %d");
            else
                set_cnts_line(l, n, i, mode, valid, "= Video Mode %d Valid %d");
        } else if (syncable) {
            set_cnts_line(l, n, i, badH, badV, shift, " = Bad  H %d  V %d  gshift %d");
        } else {
            set_cnts_line(l, n, i, badH, badV, " = Bad  H %d  V %d");
        }
    }
}

namespace {

// Names of the transfer-state lines, by FIFO range of eight.
constexpr const char* kFifoStateNames[5] = {"TitleEngine", "SDISrcFr", "SoundMix", "RawSDISrc", "RawSDIOut"};

int64_t Larger(int64_t a, int64_t b) { return a > b ? a : b; }
uint64_t LargerU(uint64_t a, uint64_t b) { return a > b ? a : b; }
int64_t Bits(uint32_t v, uint32_t from, uint32_t count) { return int64_t(v >> from & ((1u << count) - 1)); }

} // namespace

// 15. running sound outputs
void CKX460ML_DEVICE::StatsSoundOutputs(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    char format[65];
    for (uint32_t fifo = 17; fifo <= 24; ++fifo) {
        m_Lock.Lock();
        const CFifo& f = m_Fifo[fifo];
        const bool running = f.m_Running != 0;
        const CSoundState s = f.m_Sound;
        const int64_t average = int64_t(f.m_AverageSize);
        m_Lock.Unlock();
        if (!running)
            continue;
        qv_snprintf(format, sizeof format, "audio_play_delta_%u = %%d / %%d / %%d / %%d / %%d / resync %%d", fifo - 16);
        const uint64_t r = s.m_Resyncs;
        set_cnts_line(l, n, i, s.m_Drift, s.m_Consumed, s.m_LastPosition, s.m_Unit, s.m_Correction, int64_t(r), format,
                      r > 2, Above10(r));
        set_cnts_line(l, n, i, average, "= Avg Sound Frame Size  %d");
        const int64_t* h = s.m_History;
        set_cnts_line(l, n, i, h[0], h[1], h[2], h[3], h[4], "= Corrs 0-4 %d / %d / %d / %d / %d ");
        set_cnts_line(l, n, i, h[5], h[6], h[7], h[8], h[9], "= Corrs 5-9 %d / %d / %d / %d / %d ");
    }
}

// 16. timing records that have timed a frame
void CKX460ML_DEVICE::StatsTimingRecords(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    char format[65];
    for (uint32_t src = 0; src < kTimingChannels; ++src) {
        const CSourceTiming* t = TimingRecord(src);
        int64_t v[6], window[10];
        m_Lock.Lock();
        const bool fresh = t->m_NewField != 0;
        v[0] = int64_t(t->m_FieldInts0);
        v[1] = int64_t(t->m_FieldInts1);
        v[2] = t->m_Parity;
        v[3] = int64_t(t->m_FieldRate1000);
        v[4] = int64_t(t->m_Resyncs);
        v[5] = t->m_LatencyClock;
        const uint64_t outOfWindow = t->m_OutOfWindow;
        const uint64_t perfFreq = m_PerfFreq;
        for (int w = 0; w < 10; ++w)
            window[w] = t->m_OutOfWindowList[w];
        m_Lock.Unlock();
        if (!fresh)
            continue;
        if (src < kSyncGenerators)
            qv_snprintf(format, sizeof format, "SysGen_%u= %%d / %%d / %%d / %%d / %%d / %%d", src + 1);
        else if (src < kSyncGenerators + kChannels)
            qv_snprintf(format, sizeof format, "Input_%u= %%d / %%d / %%d / %%d / %%d / %%d",
                        src - kSyncGenerators + 1);
        else
            qv_snprintf(format, sizeof format, "Output_%u= %%d / %%d / %%d / %%d / %%d / %%d",
                        src - kSyncGenerators - kChannels + 1);
        set_cnts_line(l, n, i, v[0], v[1], v[2], v[3], v[4], v[5], format);
        if (outOfWindow == 0)
            continue;
        int64_t us[10];
        for (int w = 0; w < 10; ++w)
            us[w] = perfFreq == 0 ? 0 : int64_t(uint64_t(window[w]) * 1000000 / perfFreq);
        set_cnts_line(l, n, i, int64_t(outOfWindow), "= LSFramesCnt %d");
        set_cnts_line(l, n, i, us[0], us[1], us[2], us[3], us[4], "= Bad FrDrs 0-4  %d / %d / %d / %d / %d");
        set_cnts_line(l, n, i, us[5], us[6], us[7], us[8], us[9], "= Bad FrDrs 5-9  %d / %d / %d / %d / %d");
    }
}

// 17. transfer state of the FIFOs whose channel is in use
void CKX460ML_DEVICE::StatsFifoStates(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    char format[65];
    for (uint32_t fifo = 1; fifo <= 40; ++fifo) {
        m_Lock.Lock();
        const bool mapped = GetModeMappingForFifo(fifo) != 0;
        const CFifo& f = m_Fifo[fifo];
        const tag_CHardFifoHeader* h = f.m_Header;
        const uint64_t queuedCopy = h ? __atomic_load_n(&h->m_FramesQueued, __ATOMIC_RELAXED) : 0;
        const int64_t state = int64_t(f.m_Streaming ? 1 : 0) | int64_t(f.m_BadInputChecks ? 1 : 0) << 4 |
                              int64_t(uint32_t(f.m_FormatWord) & 0xF) << 8 | int64_t(queuedCopy ? 1 : 0) << 12 |
                              int64_t(f.m_Progressive ? 1 : 0) << 16;
        const int64_t atLast = int64_t(f.m_FramesAtLastTransfer), p0 = int64_t(f.m_Parity0);
        const int64_t p1 = int64_t(f.m_Parity1), lastField = f.m_WindowSlot;
        const int64_t rate = int64_t(f.m_FieldRate1000);
        m_Lock.Unlock();
        if (!mapped)
            continue;
        qv_snprintf(format, sizeof format, "%s_%u%s= PSTRE %%05I64x / %%d / %%d / %%d / %%d / %%d",
                    kFifoStateNames[(fifo - 1) / 8], (fifo - 1) % 8 + 1, fifo <= 8 ? "" : "\t");
        set_cnts_line(l, n, i, state, atLast, p0, p1, lastField, rate, format);
    }
}

// 18. event pulses
void CKX460ML_DEVICE::StatsPulses(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t pulses[8];
    m_Lock.Lock();
    const int64_t all = int64_t(m_PulseCnts);
    for (uint32_t k = 0; k < 8; ++k)
        pulses[k] = int64_t(m_Fifo[25 + k].m_FifoPulseCnts);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, all, "Pulse Cnts = %d");
    set_cnts_line(l, n, i, pulses[0], pulses[1], pulses[2], pulses[3], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, pulses[4], pulses[5], pulses[6], pulses[7], "= %d / %d / %d / %d");
}

// 19. field frequencies of the channels in use
void CKX460ML_DEVICE::StatsFieldFrequencies(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    for (uint32_t out = 0; out < 2; ++out)
        for (uint32_t k = 0; k < kChannels; ++k) {
            m_Lock.Lock();
            const bool used = (out ? m_InitParams.m_OutputModeMapping[k] : m_InitParams.m_InputModeMapping[k]) != 0;
            const int64_t rate =
                out ? int64_t(m_Fifo[k + 1].m_FieldRate1000)
                    : Larger(int64_t(m_Fifo[k + 9].m_FieldRate1000), int64_t(m_Fifo[k + 25].m_FieldRate1000));
            m_Lock.Unlock();
            if (!used)
                continue;
            set_cnts_line(l, n, i, k + 1, rate,
                          out ? "Output %d Field Freq * 1000 = %d" : "Input %d Field Freq * 1000 = %d", !out);
        }
}

// 20-24. interrupts, DMA faults, handler and register timing
void CKX460ML_DEVICE::StatsInterrupts(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const int64_t third = int64_t(m_3PartyIntEvent), mask = int64_t(m_3PartyIntMask);
    const int64_t curr = int64_t(m_3PartyIntCurr), all = int64_t(m_AllIntEvent);
    const int64_t noPllInts = int64_t(m_IntsWithNoPLL), noPllDpc = int64_t(m_DpcWithNoPLL.load());
    const int64_t maps = m_DmaMapCount;
    const uint64_t under = m_H2B_DMAUnderflow, over = m_B2H_DMAOverflow;
    const int64_t perf = int64_t(m_PerfFreq), csr = m_read_int_csr_time;
    const int64_t isrC = m_isr_time_curr, isrM = m_isr_time_max;
    const int64_t dpcC = m_DPC_time_curr, dpcM = m_DPC_time_max;
    const int64_t wT = m_RegWriteMaxTime, wO = m_RegWriteMaxOffs / 4;
    const int64_t rT = m_RegReadMaxTime, rO = m_RegReadMaxOffs / 4;
    const int64_t rbT = m_RegReadBigTime, rbO = m_RegReadBigOffs / 4, rbC = m_RegReadBigCnt;
    const int64_t wbT = m_RegWriteBigTime, wbO = m_RegWriteBigOffs / 4, wbC = m_RegWriteBigCnt;
    const int64_t fieldFreq = int64_t(m_FieldFreq1000);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, third, mask, curr, "3Party IntEvent    = %d  Mask  %x  curr  %x");
    set_cnts_line(l, n, i, all, "All IntEvent       = %d");
    set_cnts_line(l, n, i, noPllInts, noPllDpc, "Ints/DPC With no PLL   = %d / %d");
    set_cnts_line(l, n, i, maps, "DMA_MapsBusyCnt    = %d");
    set_cnts_line(l, n, i, int64_t(under), "H2B_DMAUnderflow\t = %d", under > 0, Above10(under));
    set_cnts_line(l, n, i, int64_t(over), "B2H_DMAOverflow\t = %d", over > 0, Above10(over));
    set_cnts_line(l, n, i, perf, "Perf Freq          = %d");
    set_cnts_line(l, n, i, csr, "read_int_csr_time     = %d");
    set_cnts_line(l, n, i, isrC, isrM, "isr_time = curr %d  max %d");
    set_cnts_line(l, n, i, dpcC, dpcM, "DPC_time = curr %d  max %d");
    set_cnts_line(l, n, i, wT, wO, rT, rO, "RW Regs Max time Offs= W %d / %I64X  R %d / %I64X");
    set_cnts_line(l, n, i, rbT, rbO, rbC, "Regs Big time Offs= R T %d Ofs %I64X  Cnt %d");
    set_cnts_line(l, n, i, wbT, wbO, wbC, "= W T %d Ofs %I64X  Cnt %d");
    set_cnts_line(l, n, i, fieldFreq, "Field Freq * 1000  = %d", true);
}

// 25. transfer counters: video and raw outputs side by side, then raw only
void CKX460ML_DEVICE::StatsTransferCounters(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t zero[8], late[8], future[8], empty[8], started[8];
    m_Lock.Lock();
    for (uint32_t k = 0; k < kChannels; ++k) {
        const CFifo& v = m_Fifo[k + 1];
        const CFifo& r = m_Fifo[k + 33];
        zero[k] = int64_t(LargerU(v.m_NothingToTransfer, r.m_NothingToTransfer));
        late[k] = int64_t(LargerU(v.m_Dropped, r.m_Dropped));
        future[k] = int64_t(r.m_NotDue);
        empty[k] = int64_t(r.m_NoFrame);
        started[k] = int64_t(r.m_Started);
    }
    m_Lock.Unlock();
    const struct {
        const int64_t* v;
        const char* first;
    } groups[] = {{zero, "Zero Size Output Fields Cnts = %d / %d / %d / %d"},
                  {late, "Late Output Frames Cnts = %d / %d / %d / %d"},
                  {future, "Future ASI Frames Cnts = %d / %d / %d / %d"},
                  {empty, "Empty ASI Frames Cnts = %d / %d / %d / %d"},
                  {started, "Output ASI Frames Cnts = %d / %d / %d / %d"}};
    for (const auto& g : groups) {
        set_cnts_line(l, n, i, g.v[0], g.v[1], g.v[2], g.v[3], g.first, true);
        set_cnts_line(l, n, i, g.v[4], g.v[5], g.v[6], g.v[7], "= %d / %d / %d / %d", true);
    }
}

// 26. frame intervals of generators 0 and 1
void CKX460ML_DEVICE::StatsFrameIntervals(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    for (uint32_t src = 0; src < 2; ++src) {
        uint64_t ticks = 0, frames = 0, rate = 0;
        get_board_frame_interval_internal(src, &ticks, &frames, &rate);
        // frames stays within the history and rate within a few GHz: no wrap.
        const uint64_t freq = ticks == 0 ? 0 : frames * rate * 1000000 / ticks;
        set_cnts_line(l, n, i, int64_t(ticks), int64_t(frames), int64_t(rate), int64_t(freq),
                      src == 0 ? "frame interval 0 = %d / %d / %d / %d" : "frame interval 1 = %d / %d / %d / %d");
    }
}

// 27. transfer rates: the PCIe test's averages and the rate now
void CKX460ML_DEVICE::StatsTransferRates(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const uint32_t counts = m_FirmwareLoaded ? XReadReg(0x60) : 0;
    const uint32_t factor = (XReadReg(FIRMWARE_VERSION) >> 16) == 0x7301 ? 2 : 1;
    m_B2HCurrRate = (uint64_t(counts & 0xFFFF) * 2000000000 >> 26) * factor;
    m_H2BCurrRate = (uint64_t(counts >> 16) * 2000000000 >> 26) * factor;
    const int64_t b[4] = {int64_t(m_PcieB2H22), int64_t(m_PcieB2H11), int64_t(m_PcieB2H10), int64_t(m_B2HCurrRate)};
    const int64_t h[4] = {int64_t(m_PcieH2B22), int64_t(m_PcieH2B11), int64_t(m_PcieH2B01), int64_t(m_H2BCurrRate)};
    m_Lock.Unlock();
    set_cnts_line(l, n, i, b[0], b[1], b[2], b[3], "B2H Avg KB/Sec    = 22  %d  11  %d  10  %d  Curr  %d", true);
    set_cnts_line(l, n, i, h[0], h[1], h[2], h[3], "H2B Avg KB/Sec    = 22  %d  11  %d  01  %d  Curr  %d", true);
}

// 28. memory counters
void CKX460ML_DEVICE::StatsMemory(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    set_cnts_line(l, n, i, int64_t(m_LockedMem), "locked_mem         = %d");
    set_cnts_line(l, n, i, int64_t(m_AllocatedMem), "allocated_mem      = %d");
    if (m_BadAllocCnt)
        set_cnts_line(l, n, i, int64_t(m_BadAllocCnt), "bad_allock_cnt     = %d", true, int64_t(m_BadAllocCnt));
    if (m_BadValidCnt)
        set_cnts_line(l, n, i, int64_t(m_BadValidCnt), "bad_valid_cnt      = %d", true, int64_t(m_BadValidCnt));
    if (m_BadLockCnt)
        set_cnts_line(l, n, i, int64_t(m_BadLockCnt), "bad_lock_cnt       = %d", true, int64_t(m_BadLockCnt));
    if (m_StrangePh) {
        set_cnts_line(l, n, i, int64_t(m_StrangePh), "strange_ph         = %d");
        set_cnts_line(l, n, i, int64_t(m_LastStrangePh), "last_strange_ph    = %x");
        set_cnts_line(l, n, i, int64_t(m_TagStrangePh), "tag_strange_ph     = %d");
    }
    if (m_Above4G)
        set_cnts_line(l, n, i, int64_t(m_Above4G), "above_4g           = %d");
    set_cnts_text(l, n, i, "");
}

void CKX460ML_DEVICE::StatsCachedAndLive(tag_CStatsCnt* l, uint32_t n, uint32_t& i, const StatsRegister* rows,
                                         uint32_t count, uint32_t base, int64_t channel)
{
    for (uint32_t r = 0; r < count; ++r) {
        const uint32_t offset = base + rows[r].m_Offset;
        m_Lock.Lock();
        const int64_t cached = XReadRegCached(offset), live = XReadReg(offset);
        m_Lock.Unlock();
        if (channel < 0)
            set_cnts_line(l, n, i, cached, live, rows[r].m_Text);
        else
            set_cnts_line(l, n, i, channel, cached, live, rows[r].m_Text);
    }
}

// 29. firmware and the DMA table's pages
void CKX460ML_DEVICE::StatsFirmware(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    uint32_t flashKind;
    {
        BusLockHolder bus(m_BusLock);
        flashKind = m_FlashParams.m_FlashKind;
    }
    m_Lock.Lock();
    const uint32_t version = XReadReg(FIRMWARE_VERSION);
    const uint32_t other = XReadReg(0xFC); // 0 while the firmware is not loaded
    const int64_t kind = flashKind;
    const bool table = IsDMATableHeld();
    // Bus frame numbers only, in low and high words: the kernel's own
    // addresses stay out of a line any opener of the node can read.
    const uint64_t directory = m_DmaDirectory.m_Bus >> 12;
    const uint64_t firstPage = m_DmaEntryPages[0].m_Bus >> 12;
    m_Lock.Unlock();
    set_cnts_line(l, n, i, version, other, version & 0xFFFF, other & 0xFFFF, kind,
                  "FIRMWARE_VERSION\t= %X / %X   %d / %d BV %d", true);
    if (table)
        set_cnts_line(l, n, i, int64_t(directory & 0xFFFFFFFF), int64_t(directory >> 32),
                      int64_t(firstPage & 0xFFFFFFFF), int64_t(firstPage >> 32),
                      "DTPAGES\t= D B %X  H %X  T B %X  H %X");
}

// 30. DMA and interrupt registers, the field numbers in the live status
void CKX460ML_DEVICE::StatsDmaRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    static constexpr StatsRegister kRows[] = {
        {PAGE_ADDR_CSR_REG, "PAGE_ADDR_CSR_REG\t= %X / %X"},
        {DMA_CSR_REG, "DMA_CSR_REG\t= %X / %X"},
        {INT_ENB_CSR_REG, "INT_ENB_CSR_REG\t= %X / %X"},
        {INT_STATUS_CLEAR_CSR_REG, "INT_STATUS_CLEAR_CSR_REG\t= %X / %X"},
    };
    StatsCachedAndLive(l, n, i, kRows, 4);
    m_Lock.Lock();
    const uint32_t s = XReadReg(INT_STATUS_CLEAR_CSR_REG);
    m_Lock.Unlock();
    int64_t bf[8], sg[4];
    for (uint32_t k = 0; k < kChannels; ++k)
        bf[k] = Bits(s, 3 * k + 1, 2);
    for (uint32_t g = 0; g < kSyncGenerators; ++g)
        sg[g] = Bits(s, 25 + 2 * g, 1);
    set_cnts_line(l, n, i, bf[0], bf[1], bf[2], bf[3], "= Bf0 %d, Bf1 %d, Bf2 %d, Bf3 %d");
    set_cnts_line(l, n, i, bf[4], bf[5], bf[6], bf[7], "= Bf4 %d, Bf5 %d, Bf6 %d, Bf7 %d");
    set_cnts_line(l, n, i, sg[0], sg[1], sg[2], sg[3], "= SGBf0 %d, SGBf1 %d, SGBf2 %d, SGBf3 %d");
}

// 31. board clock and the generators' latches
void CKX460ML_DEVICE::StatsLatches(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    char format[65];
    int64_t latch[4];
    m_Lock.Lock();
    const int64_t counter = XReadReg(VIDEO_REFCLOCK_COUNTER_CSR_REG);
    for (uint32_t g = 0; g < kSyncGenerators; ++g)
        latch[g] = XReadReg(0x28 + 16 * g);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, counter, "VIDEO_REFCLOCK_COUNTER_CSR_REG\t\t= %d");
    for (uint32_t g = 0; g < kSyncGenerators; ++g) {
        qv_snprintf(format, sizeof format, "GENERATOR_REFCLOCK_CSR_REG_%u\t\t= %%d", g);
        set_cnts_line(l, n, i, latch[g], format);
    }
    set_cnts_text(l, n, i, "");
}

// 32. channel registers, by direction
void CKX460ML_DEVICE::StatsChannelRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    const uint32_t directions = XReadRegCached(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k) {
        if (directions >> k & 1)
            StatsOutputChannel(l, n, i, k);
        else
            StatsInputChannel(l, n, i, k);
        set_cnts_text(l, n, i, "");
    }
}

void CKX460ML_DEVICE::StatsOutputChannel(tag_CStatsCnt* l, uint32_t n, uint32_t& i, uint32_t k)
{
    static constexpr StatsRegister kRows[] = {
        {0x00, "VIDEO_OUT_CSR_REG_%d\t\t\t\t\t= %X / %X"},
        {0x04, "VIDEO_OUT_LINE_INFO_CSR_REG_%d\t\t\t= %X / %X"},
        {0x08, "VIDEO_OUT_PIXEL_INFO_CSR_REG_%d\t\t= %X / %X"},
        {0x0C, "VIDEO_OUT_AVIDEO_START_LINES_CSR_REG_%d= %X / %X"},
        {0x10, "VIDEO_OUT_AVIDEO_STOP_LINES_CSR_REG_%d\t= %X / %X"},
        {0x14, "VIDEO_OUT_SWITCH_LINES_CSR_REG_%d\t\t= %X / %X"},
        {0x18, "VIDEO_OUT_AUDIO_FIFO_OFFS_CSR_REG_%d\t= %X / %X"},
        {0x1C, "VIDEO_OUT_VPID_CSR_REG_%d\t\t\t\t= %X / %X"},
        {0x20, "VIDEO_OUT_ODD_DATA_COUNT_CSR_REG_%d\t= %d / %d"},
        {0x24, "VIDEO_OUT_EVEN_DATA_COUNT_CSR_REG_%d\t= %d / %d"},
    };
    StatsCachedAndLive(l, n, i, kRows, 10, ChannelRegisters(k), k);
}

void CKX460ML_DEVICE::StatsInputChannel(tag_CStatsCnt* l, uint32_t n, uint32_t& i, uint32_t k)
{
    const uint32_t base = ChannelRegisters(k);
    uint32_t w[9];
    m_Lock.Lock();
    for (uint32_t r = 0; r < 9; ++r)
        w[r] = XReadReg(base + 4 * r);
    const tag_CFrameLayout& measured = m_SignalLayout[k];
    const int64_t blank0 = measured.m_Field[0].m_BlankLines, blank1 = measured.m_Field[1].m_BlankLines;
    const int64_t post0 = measured.m_Field[0].m_PostLines, post1 = measured.m_Field[1].m_PostLines;
    const tag_CInputSignalStats st = m_Input[k].m_Stats;
    m_Lock.Unlock();
    const uint32_t c = w[0];
    set_cnts_line(l, n, i, k, Bits(c, 0, 1), Bits(c, 6, 1), Bits(c, 7, 1), Bits(c, 1, 1),
                  Bits(c, 2, 1) * 16 + Bits(c, 3, 2), "INPUT NFO_%d = Cr %d   FP %d / %d   Md %d / %d");
    set_cnts_line(l, n, i, Bits(w[2], 16, 13), Bits(w[2], 0, 13), Bits(w[1], 16, 12), Bits(w[1], 0, 12), Bits(c, 2, 1),
                  "= %d / %d / %d / %d  3G_B %d");
    set_cnts_line(l, n, i, Bits(w[5], 0, 8), Bits(w[5], 16, 8), Bits(w[5], 8, 8), Bits(w[5], 24, 8),
                  "= VBI Raw Top %d / %d  Bottom %d / %d");
    set_cnts_line(l, n, i, blank0, blank1, post0, post1, "= VBI Cor Top %d / %d  Bottom %d / %d");
    m_Lock.Lock();
    const uint32_t period = XReadReg(base + 0x20) & 0x1FFFFF;
    m_Lock.Unlock();
    const int64_t freq = period == 0 || period == 0x1FFFFF ? 0 : int64_t(27000000000ull / period);
    set_cnts_line(l, n, i, period, freq, "VIDEO_IN_FRAME_27MHZ_SIZE_CSR_REG = Size %d  Freq %d");
    // The words read above, by their offset in the channel's registers.
    static constexpr StatsRegister kRows[] = {
        {0x0C, "VIDEO_IN_IRQ_INPCLOCK_CSR_REG_%d\t= %d"},
        {0x10, "VIDEO_IN_IRQ_REFCLOCK_CSR_REG_%d\t= %d"},
        {0x18, "VIDEO_IN_METADATA_CNT_CSR_REG_%d\t= %d"},
        {0x1C, "VIDEO_IN_VPID_CSR_REG_%d\t= %X"},
    };
    for (const StatsRegister& r : kRows)
        set_cnts_line(l, n, i, k, w[r.m_Offset / 4], r.m_Text);
    if (!st.m_StatsValid)
        return;
    const int64_t* crc = reinterpret_cast<const int64_t*>(st.m_StreamCrc);
    set_cnts_line(l, n, i, int64_t(st.m_LineCrcFields), int64_t(st.m_LineCrcSum), st.m_Window,
                  "QStats= FR CRC %d  LN CRC %d  Wnd %d");
    set_cnts_line(l, n, i, crc[0], crc[1], crc[2], crc[3], "= StrCrc0_3 %d %d %d %d");
    set_cnts_line(l, n, i, crc[4], crc[5], crc[6], crc[7], "= StrCrc4_7 %d %d %d %d");
    set_cnts_line(l, n, i, int64_t(st.m_SavErrors), int64_t(st.m_EavErrors), int64_t(st.m_FieldLenErrors),
                  int64_t(st.m_FrameLenErrors), int64_t(st.m_LineNumErrors), " = SAV %d EAV %d FLL %d FRL %d LN %d");
}

// 33-34. generators as programmed, genlock and the analogue counters
void CKX460ML_DEVICE::StatsGeneratorRegisters(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    for (uint32_t g = 0; g < kSyncGenerators; ++g) {
        const uint32_t at = 0x20 + 16 * g;
        m_Lock.Lock();
        const uint32_t w0 = XReadRegCached(at), w1 = XReadRegCached(at + 4), w3 = XReadRegCached(at + 0xC);
        m_Lock.Unlock();
        set_cnts_line(l, n, i, g, Bits(w0, 31, 1), Bits(w0, 0, 23), Bits(w1, 0, 23), Bits(w3, 0, 23),
                      "VIDEO_SYNC_GENERATOR_%d\t= S %d  Fr %d  Fl %d Ph %d");
    }
    m_Lock.Lock();
    const uint32_t gl = XReadReg(VIDEO_GENLOCK_CSR_REG), counters = XReadReg(0x18);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, Bits(gl, 0, 2), Bits(gl, 2, 1), Bits(gl, 9, 23),
                  "VIDEO_GENLOCK_CSR_REG\t= M %d  L %d  Offs %d");
    set_cnts_line(l, n, i, Bits(counters, 0, 11), Bits(counters, 11, 20), "VIDEO_SYNC_COUNTERS = H %d V %d");
}

// 35. channel FIFO status
void CKX460ML_DEVICE::StatsChannelFifos(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    const uint32_t directions = XReadRegCached(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k) {
        m_Lock.Lock();
        const uint32_t s = XReadReg(ChannelRegisters(k) + 0x28);
        m_Lock.Unlock();
        set_cnts_line(l, n, i, k, Bits(s, 15, 1), Bits(s, 31, 1), Bits(s, 0, 15), Bits(s, 16, 15),
                      directions >> k & 1 ? "OUT_VIDEO_FIFO_STATUS_CSR_REG_%d = VU %d, AU %d, VD %d, AD %d"
                                          : "IN_VIDEO_FIFO_STATUS_CSR_REG_%d = VO %d, AO %d, VD %d, AD %d");
    }
}

// 36-37. PCIe and board control
void CKX460ML_DEVICE::StatsPcie(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const uint32_t latency = XReadReg(0x6C), total = XReadReg(0x70), perf = XReadReg(0x60);
    const int64_t controlCached = XReadRegCached(CONTROLS_STATE_CSR_REG);
    const int64_t control = XReadReg(CONTROLS_STATE_CSR_REG);
    const uint32_t status = XReadReg(MIXER_CSR_REG), khz = XReadReg(0x328), errors = XReadReg(0x338);
    m_Lock.Unlock();
    const uint64_t reads = latency >> 16 ? uint64_t(latency >> 16) * 4 : 4;
    set_cnts_line(l, n, i, int64_t(latency & 0xFFFF) * 16, int64_t(uint64_t(total) * 16 / reads),
                  "PCIE_MAX_READ_LATENCY_CSR = Max %d, Avg %d ns");
    set_cnts_line(l, n, i, perf >> 16, perf & 0xFFFF, "PCIE_PERFORMANCE_CSR_REG = RX %d, TX %d");
    set_cnts_line(l, n, i, controlCached, control, "CONTROLS_STATE_CSR_REG\t\t\t\t= %X / %X");
    set_cnts_line(l, n, i, Bits(status, 0, 4), Bits(status, 4, 6), int64_t(128) << Bits(status, 10, 3),
                  int64_t(128) << Bits(status, 13, 3), Bits(status, 16, 6), Bits(status, 22, 6),
                  "PCIE_STATUS_CSR_REG = G %d  L %d  W %d  R %d TLP %d RTLP %d", true);
    set_cnts_line(l, n, i, khz, "REFCLOCK FREQ KHZ = %d");
    const int64_t re = Bits(errors, 0, 15), up = Bits(errors, 16, 15);
    set_cnts_line(l, n, i, re, up, "PCIE_ERRORS_CSR_REG = RE %d  UP %d", re + up != 0);
}

// 39. link groups
void CKX460ML_DEVICE::StatsLinkGroups(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t link[8];
    m_Lock.Lock();
    const uint32_t g = XReadRegCached(0x64);
    for (uint32_t k = 0; k < kChannels; ++k)
        link[k] = Bits(XReadReg(ChannelRegisters(k)), 27, 1);
    const int64_t quad = int64_t(m_QuadInpMask), dual01 = int64_t(m_DualInpMask01);
    const int64_t dual23 = int64_t(m_DualInpMask23);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, Bits(g, 0, 8), link[0], link[1], link[2], link[3],
                  "QUAD INP = EQL %03I64x  %d / %d /%d / %d");
    set_cnts_line(l, n, i, Bits(g, 0, 4), link[0], link[1], "DUAL INP 0 1 = EQL %03I64x  %d / %d");
    set_cnts_line(l, n, i, Bits(g, 8, 4), link[2], link[3], "DUAL INP 2 3 = EQL %03I64x  %d / %d");
    set_cnts_line(l, n, i, quad, dual01, dual23, "QUAD/DUAL INP MASKS = 4_0  %d  2_0  %d 2_2  %d");
    set_cnts_line(l, n, i, Bits(g, 16, 8), link[4], link[5], link[6], link[7],
                  "QUAD OUT = EQ %02I64x  %d / %d /%d / %d");
    set_cnts_line(l, n, i, Bits(g, 16, 4), link[4], link[5], link[6], link[7],
                  "DUAL OUT 0 1 = EQ %02I64x  %d / %d /%d / %d");
    set_cnts_line(l, n, i, Bits(g, 24, 4), link[4], link[5], link[6], link[7],
                  "DUAL OUT 2 3 = EQ %02I64x  %d / %d /%d / %d");
}

// 40. monitor
void CKX460ML_DEVICE::StatsMonitor(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    static constexpr StatsRegister kRows[] = {
        {0x304, "MON_STATUS_CSR_REG\t\t= %X"},
        {0x308, "MON_TEMP_CSR_REG\t\t= %X"},
        {0x30C, "MON_PWKERNEL_CSR_REG\t= %X"},
        {0x310, "MON_PWAUX_CSR_REG\t\t= %X"},
    };
    uint32_t w[4];
    m_Lock.Lock();
    for (uint32_t r = 0; r < 4; ++r)
        w[r] = XReadReg(kRows[r].m_Offset);
    const bool newer = (XReadReg(FIRMWARE_VERSION) >> 16) == 0x7301;
    m_Lock.Unlock();
    for (uint32_t r = 0; r < 4; ++r)
        set_cnts_line(l, n, i, w[r], kRows[r].m_Text);
    const uint32_t temp = w[1], kernel = w[2], aux = w[3];
    int64_t t[3], vk[3], va[3];
    for (uint32_t f = 0; f < 3; ++f) {
        const uint32_t v = temp >> (10 * f) & 0x3FF;
        t[f] = newer ? int32_t((v * 509314) >> 10) - 280230 : int32_t((v * 503975) >> 10) - 273150;
        vk[f] = int64_t((kernel >> (10 * f) & 0x3FF) * 3000 >> 10);
        va[f] = int64_t((aux >> (10 * f) & 0x3FF) * 3000 >> 10);
    }
    set_cnts_line(l, n, i, t[0], t[1], t[2], "T * 1000 = %d / %d /%d", true);
    set_cnts_line(l, n, i, vk[0], vk[1], vk[2], "VK * 1000 = %d / %d /%d", true);
    set_cnts_line(l, n, i, va[0], va[1], va[2], "VAux * 1000 = %d / %d /%d", true);
}

// 41. capture diagnostics
void CKX460ML_DEVICE::StatsCaptureDiagnostics(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    int64_t sound[8], block[8], ref[8], real[8];
    m_Lock.Lock();
    for (uint32_t k = 0; k < kChannels; ++k) {
        const CFifo& f = m_Fifo[m_InitParams.m_InputModeMapping[k] == kRawAncMapping ? k + 25 : k + 9];
        sound[k] = f.m_SoundReceived;
        block[k] = f.m_SoundBlock;
        ref[k] = f.m_LatchDiff + f.m_LatchDiffPrev;
        real[k] = f.m_ClockDiff + f.m_ClockDiffPrev;
    }
    m_Lock.Unlock();
    const struct {
        const int64_t* v;
        const char* first;
    } groups[] = {{sound, "META_DATA_COUNTERS\t= %d / %d / %d / %d"},
                  {block, "MAX = %d / %d / %d / %d"},
                  {ref, "INPUT_REF_DURATIONS\t= %d / %d / %d / %d"},
                  {real, "INPUT_REAL_DURATIONS = %d / %d / %d / %d"}};
    for (const auto& g : groups) {
        set_cnts_line(l, n, i, g.v[0], g.v[1], g.v[2], g.v[3], g.first);
        set_cnts_line(l, n, i, g.v[4], g.v[5], g.v[6], g.v[7], "= %d / %d / %d / %d");
    }
}

// 42. phases of the latched board clocks
void CKX460ML_DEVICE::StatsLatchedPhases(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const int64_t in0 = m_Input[0].m_FieldRefClock, in1 = m_Input[1].m_FieldRefClock;
    const int64_t out3 = m_OutputTiming[3].m_FieldRefClock, out4 = m_OutputTiming[4].m_FieldRefClock;
    const int64_t sg0 = m_SyncGen[0].m_FieldRefClock, sg1 = m_SyncGen[1].m_FieldRefClock;
    m_Lock.Unlock();
    set_cnts_line(l, n, i, in0 - out3, in1 - out3, in0 - in1, "IN0:1-OUT3, IN0-IN1 REF CLOCKS = %d / %d / %d");
    set_cnts_line(l, n, i, in0 - sg0, in1 - sg0, "IN0:1-SG0 = %d / %d");
    set_cnts_line(l, n, i, sg0 - out3, sg1 - out3, sg0 - sg1, "SG-OUT3, SG0-SG1 REF CLOCKS = %d / %d / %d");
    set_cnts_line(l, n, i, out4 - out3, sg1 - out4, "OUT4-OUT3, SG1-OUT4 REF CLOCKS = %d / %d");
}

// 43. live phase
void CKX460ML_DEVICE::StatsLivePhase(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    m_Lock.Lock();
    const uint32_t in0 = XReadReg(0x100 + 0x10), sg0 = XReadReg(0x28), out3 = XReadReg(0x100 + 0xC0 + 0x30);
    const uint32_t s = XReadReg(INT_STATUS_CLEAR_CSR_REG);
    const int64_t fullIn0 = ExtendLatch(in0), fullSg0 = ExtendLatch(sg0), fullOut3 = ExtendLatch(out3);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, fullIn0 - fullSg0, int32_t(in0 - sg0), "Direct IN0-SG0 REF CLOCKS = full %d  raw %d");
    set_cnts_line(l, n, i, fullOut3 - fullSg0, int32_t(out3 - sg0), "Direct OUT3 - SG0 REF CLOCKS = full %d  raw %d");
    set_cnts_line(l, n, i, Bits(s, 25, 1), Bits(s, 1, 2), Bits(s, 10, 2),
                  "Direct Buffer Number = SG0 %d  io0 %d  io3 %d");
}

// 38. the clock chip, read under m_BusLock (the caller holds neither lock)
void CKX460ML_DEVICE::StatsClockChip(tag_CStatsCnt* l, uint32_t n, uint32_t& i)
{
    char format[65];
    if (!HasSi5342()) {
        m_Lock.Lock();
        const uint32_t revision = XReadReg(FIRMWARE_VERSION) & 0xFFFF;
        m_Lock.Unlock();
        if (revision > 0x255) {
            m_Lock.Lock();
            const uint32_t trim = XReadReg(0x32C);
            const int64_t deviation = m_ClockDeviation;
            m_Lock.Unlock();
            set_cnts_line(l, n, i, Bits(trim, 31, 1), Bits(trim, 0, 24), deviation,
                          "CLOCK_DEVIATION_CSR = D %d  V %d -> %d");
        }
        return;
    }
    // The chip's pages are shared with every other chip sequence: one at a time.
    BusLockHolder bus(m_BusLock);
    auto chip = [&](uint16_t reg, uint8_t bytes) {
        uint64_t v = 0;
        SI5342_readBytes(reg, &v, bytes);
        return int64_t(v);
    };
    set_cnts_line(l, n, i, chip(5, 1), "SI5342_REV= %X");
    static constexpr uint16_t kPn[3] = {0x0208, 0x0212, 0x021C}, kPd[3] = {0x020E, 0x0218, 0x0222};
    static constexpr uint16_t kDiv[3] = {0x0041, 0x0042, 0x0043}, kRef[3] = {0x005A, 0x005E, 0x0062};
    for (uint32_t k = 0; k < 3; ++k) {
        const int64_t pn = chip(kPn[k], 6), pd = chip(kPd[k], 4);
        qv_snprintf(format, sizeof format, "SI5342_PND%u= PN %%X  PD %%X", k);
        set_cnts_line(l, n, i, pn, pd, format);
        set_cnts_line(l, n, i, pn, pd, "= PN %d  PD %d");
        const int64_t div = chip(kDiv[k], 1), ref = chip(kRef[k], 4);
        qv_snprintf(format, sizeof format, "SI5342_OOF%u= DIV %%X  REF %%X", k);
        set_cnts_line(l, n, i, div, ref, format);
        set_cnts_line(l, n, i, div, ref, "= DIV %d  REF %d");
    }
    const int64_t mn = chip(0x0515, 7), md = chip(0x051C, 4);
    set_cnts_line(l, n, i, mn, md, "SI5342_MND= MN %X  MD %X");
    set_cnts_line(l, n, i, mn, md, "= MN %d  MD %d");
    const int64_t bs = chip(0x0508, 6), bf = chip(0x050E, 6);
    set_cnts_line(l, n, i, bs, bf, "SI5342_B= BS %X  BF %X");
    set_cnts_line(l, n, i, bs, bf, "= BS %d  BF %d");
    set_cnts_line(l, n, i, chip(0x00A9, 4), chip(0x0532, 3), chip(0x0589, 2), "SI5342_LHP= L %X  H %X  P %X");
    set_cnts_line(l, n, i, chip(0x0535, 1), m_PllFreeRunning, chip(0x052A, 1) >> 1 & 0x7F,
                  "SI5342_FreeN= Free %X / %X  N %X");
    set_cnts_line(l, n, i, int64_t(m_PllToFreeRun), 0, 0, int64_t(m_PllFromFreeRun),
                  "PLLFreeRunningCnts= Up %d / %d / %d  Dn %d");
    const int64_t hist = chip(0x053F, 1);
    set_cnts_line(l, n, i, hist >> 1 & 1, hist >> 2 & 1, "SI5342_HHIST= HIST Valid %X FLock %X");
    const int64_t los = chip(13, 1), lol = chip(14, 1), cal = chip(15, 1);
    set_cnts_line(l, n, i, los & 0xF, los >> 4 & 0xF, 0, "SI5342_LOSOOF= LOS %X  OOF %X  / %X");
    set_cnts_line(l, n, i, lol >> 1 & 1, lol >> 5 & 1, 0, "SI5342_LOLHOLD= LOL %X  HOLD %X  / %X");
    set_cnts_line(l, n, i, cal >> 5 & 1, 0, "SI5342_CAL_PLL= Calibrating %X / %X");
    const int64_t nn0 = chip(0x0302, 6), nd0 = chip(0x0308, 4);
    set_cnts_line(l, n, i, nn0, nd0, "SI5342_N0= NN %X  ND %X");
    set_cnts_line(l, n, i, nn0, nd0, "= NN %d  ND %d");
    const int64_t nn1 = chip(0x030D, 6), nd1 = chip(0x0313, 4);
    set_cnts_line(l, n, i, nn1, nd1, "SI5342_N1= NN %X  ND %X");
    set_cnts_line(l, n, i, nn1, nd1, "= NN %d  ND %d");
    set_cnts_line(l, n, i, m_ClockDeviation, "Deviation = %d");
}

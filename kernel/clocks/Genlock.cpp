// CKX460ML_DEVICE: genlock. Recognition of a reference from the board's
// measurements, its phase against generator 0, the delay, the lock state
// machine with the reference-clock watchdog, and remote functions 15, 34,
// 35 and 39.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;

// Sources 1 to kChannels are SDI inputs, 0 is no reference, and this value lies apart from them.
constexpr uint32_t kAnalogueSource = 100;
// Marks a history entry taken without a signal; arithmetic on the history must skip it, as
// rpc_compensate_genlock_offset does.
constexpr int64_t kNoGenlockSignal = 0x7FFFFFFFFFFFFFFF;
constexpr uint32_t kSyncCounters = 0x18;
constexpr uint32_t kGenerator0Period = 0x20;
constexpr uint32_t kGenerator0Phase = 0x2C;
constexpr uint32_t kAnalogueLatch = 0x74;
constexpr uint32_t kClockKHz = 0x328;
// Shares the generator 0 period register with the period in its low 23 bits, so a write must carry
// both. The longest table period, 6187500, fits below 0x7FFFFF.
constexpr uint32_t kFollow = 1u << 31;
constexpr uint32_t kPeriodMask = 0x7FFFFF;

constexpr uint32_t kSi5324Space = 0x100;
constexpr uint32_t kSi5324Device = 0xD0;

// Consecutive valid clock checks wanted after a change of source; one invalid check starts the
// count again.
constexpr int32_t kPostProcessingChecks = 15;
// From 0 it takes ten matching passes to reach kConfidenceFull, and ten failing ones to fall back.
constexpr int32_t kConfidenceStep = 5;
constexpr int32_t kConfidenceFull = 50;
constexpr int64_t kBadRefClockSeconds = 20;

// The VPID bits an entry's payload identifier is compared in.
constexpr uint32_t kVpidCompared = 0x7F000000 | 0x000F0000 | 0x00C00000 | 0x00000F00;

// Measured frame rates within R / 2000 of one of these snap to its fraction.
struct Snap {
    // rate / scale is the exact frame rate and rate1000 the measured form of it: 29970 stands for
    // 30000 / 1001.
    uint32_t rate1000, rate, scale;
};
constexpr Snap kSnaps[] = {
    {23976, 24000, 1001}, {24000, 24, 1},         {24975, 25000, 1001},  {25000, 25, 1},         {29970, 30000, 1001},
    {30000, 30, 1},       {47952, 48000, 1001},   {48000, 48, 1},        {49950, 50000, 1001},   {50000, 50, 1},
    {59940, 60000, 1001}, {60000, 60, 1},         {99900, 100000, 1001}, {100000, 100, 1},       {119880, 120000, 1001},
    {120000, 120, 1},     {199800, 200000, 1001}, {200000, 200, 1},      {239760, 240000, 1001}, {240000, 240, 1},
};

bool Within(uint64_t value, uint64_t measured)
{
    // The band is 0.03 percent each way, narrower than the 0.1 percent between a rate and its
    // 1/1.001 form: 60000 accepts 59982 to 60018, so 59940 stays out. The 64-bit parameters
    // matter, since 563062 * 10003 overflows 32 bits.
    return measured * 9997 / 10000 <= value && value <= measured * 10003 / 10000;
}

// A measured line count: the board's corrections can take it below 0,
// which no layout has.
uint32_t Lines(int32_t n) { return n < 0 ? 0 : uint32_t(n); }

} // namespace

// ---- Recognition ----------------------------------------------------------

// What the board measures of the signal on one input, as recognition reads it.
struct CSignalMeasurement {
    // The first four hold raw register values; the rest are decoded from registers in
    // MeasureSignal, which fills them only when it returns true.
    uint32_t m_Control, m_LineInfo, m_PixelInfo, m_Vpid;
    uint32_t m_Progressive, m_RateClass, m_LevelB, m_TotalLines, m_TotalSamples;
    // Fields a second (frames when progressive).
    uint64_t m_Rate;
    // Blanking before and after the active lines of each field, corrected.
    uint32_t m_Blank[2], m_Post[2];
};

// Recognises the signal on a source and, for an SDI input, rewrites m_SignalLayout for that
// channel as a side effect. Null means no usable signal, while CustomVideoModeGenlockSettings
// means a signal that cannot be matched to a mode.
const Tag_CGenlockSettings* CKX460ML_DEVICE::GetGenlockSignalVideoModeEntry(uint32_t source, uint32_t* link)
{
    if (link)
        *link = 0;
    DeviceLockUnlessHeld lock(m_Lock, true);
    if (source == kAnalogueSource)
        return AnalogueGenlockEntry();
    if (source < 1 || source > kChannels)
        return nullptr;
    const uint32_t k = source - 1;
    // A channel configured as an output has no input to measure, and registers are read only once
    // the firmware is loaded.
    if ((m_InitParams.m_OutputsMask >> k & 1) || !m_FirmwareLoaded)
        return nullptr;
    CSignalMeasurement m;
    if (!MeasureSignal(k, m, link))
        return nullptr;

    tag_CFrameLayout& l = m_SignalLayout[k];
    const Tag_CSDIGenlockMode* found = MatchSdiGenlockMode(l, m);
    // An ASI entry returns before the blanking step, which would otherwise compare and overwrite
    // the layout's blanking.
    if (found && l.m_Mode == kModeAsi)
        return found;
    // A raster of no table: the layout as measured.
    if (!found)
        SetMeasuredLayout(l, m);
    // This can turn a matched layout into a measured one, so the mode must be tested after it and
    // not before.
    ApplyMeasuredBlanking(l, m);
    if (l.m_Mode == kModeMeasured)
        return &CustomVideoModeGenlockSettings;
    // found is not null here: an unmatched raster was given kModeMeasured and left at the test
    // above.
    return found;
}

const Tag_CGenlockSettings* CKX460ML_DEVICE::AnalogueGenlockEntry()
{
    uint32_t h = 0, v = 0;
    if (m_FirmwareLoaded) {
        // Line and field counts come from one register read, so they belong to the same moment.
        // Without firmware both stay 0, which matches no entry.
        const uint32_t r = XReadReg(kSyncCounters);
        h = r & 0x7FF;
        v = r >> 11 & 0xFFFFF;
    }
    // The line count may read up to two below the nominal. With h = 399 and v = 225225, mode 9
    // fails on its field of 225000 and mode 8 is taken.
    for (const Tag_CAGenlockMode& a : AGenlockModes)
        if (h <= a.m_LineTicks13 && a.m_LineTicks13 <= h + 2 && Within(a.m_FieldTicks13, v))
            return &a;
    m_BadRefH = h + 1;
    m_BadRefV = v;
    return nullptr;
}

bool CKX460ML_DEVICE::MeasureSignal(uint32_t k, CSignalMeasurement& m, uint32_t* link)
{
    const uint32_t base = ChannelRegisters(k);
    const uint32_t c = XReadReg(base);
    m.m_Control = c;
    m.m_LineInfo = XReadReg(base + 0x04);
    m.m_PixelInfo = XReadReg(base + 0x08);
    const uint32_t period = XReadReg(base + 0x20);
    m.m_Vpid = XReadReg(base + 0x1C);
    const uint32_t blanking = XReadReg(base + 0x14);
    // The link number is handed out before the signal tests, so a caller may receive it even when
    // the result is false.
    if (link)
        *link = m.m_Vpid >> 6 & 3;

    // Bits 0, 1 and 6 must all be set, and the channel must already have a field rate.
    if ((c & 0x43) != 0x43 || m_Input[k].m_FieldRate1000 == 0)
        return false;
    // Both ends of the 21-bit counter are rejected; 0 would also divide by zero below.
    const uint32_t q = period & 0x1FFFFF;
    if (q == 0 || q == 0x1FFFFF)
        return false;

    m.m_Progressive = c >> 7 & 1;
    // A period of 450000 gives 60000, that is 60 frames a second in units of 1/1000. An interlaced
    // frame of 900000 gives 30000 and is doubled to 60000 fields, the unit of m_FieldRate in the
    // table.
    m.m_Rate = 27000000000ull / q;
    if (!m.m_Progressive)
        m.m_Rate *= 2;
    m.m_RateClass = c >> 3 & 3;
    m.m_LevelB = c >> 2 & 1;
    m.m_TotalLines = m.m_LineInfo & 0xFFF;
    m.m_TotalSamples = m.m_PixelInfo & 0x1FFF;

    // Signed, because the corrections below subtract and may pass 0; Lines then clamps the result.
    const int32_t b0 = int32_t(blanking & 0xFF), b1 = int32_t(blanking >> 8 & 0xFF);
    const int32_t b2 = int32_t(blanking >> 16 & 0xFF), b3 = int32_t(blanking >> 24 & 0xFF);
    if (m.m_LevelB) {
        // A level B signal reports its blanking in two halves, which are added. The +1 and -1 move
        // a line from one side to the other and keep the total.
        m.m_Blank[0] = m.m_Blank[1] = Lines(b0 + b2 + 1);
        m.m_Post[0] = m.m_Post[1] = Lines(b1 + b3 - 1);
    } else {
        // The four 525-line corrections, +3, -2, +2 and -3, add up to 0: lines move between
        // blanking and post without changing the frame's total.
        const bool ntsc = m.m_TotalLines == 525;
        m.m_Blank[0] = Lines(b0 + (ntsc ? 3 : 0));
        m.m_Post[0] = Lines(b1 - (ntsc ? 2 : 0));
        m.m_Blank[1] = Lines(b2 + (ntsc ? 2 : 0));
        m.m_Post[1] = Lines(b3 - (ntsc ? 3 : 0));
    }
    if (m.m_Progressive) {
        m.m_Blank[1] = m.m_Blank[0];
        m.m_Post[1] = m.m_Post[0];
    }
    return true;
}

const Tag_CSDIGenlockMode* CKX460ML_DEVICE::MatchSdiGenlockMode(tag_CFrameLayout& l, const CSignalMeasurement& m) const
{
    const uint32_t* o = m_InitParams.m_LayoutOptions;
    for (const Tag_CSDIGenlockMode& e : SDIGenlockModes) {
        // The rate is compared with a tolerance and the rest exactly. Several entries share a
        // raster, so the first that also passes the identifier test wins.
        if (!Within(e.m_FieldRate, m.m_Rate) || e.m_RateClass != m.m_RateClass || e.m_LevelB != m.m_LevelB ||
            e.m_Progressive != m.m_Progressive || e.m_TotalLines != m.m_TotalLines ||
            e.m_TotalSamples != m.m_TotalSamples)
            continue;
        // An entry with an identifier that differs is passed over, and a later entry without one
        // can still match: the raster of mode 26 falls through to mode 12. The low byte, which
        // holds the link number, is outside the mask, so links of one signal match the same entry.
        if (e.m_VPID != 0 && (m.m_Vpid & kVpidCompared) != (e.m_VPID & kVpidCompared))
            continue;
        if (!l.SetVideoMode(e.m_Mode, o[0], o[1], o[2], o[3], o[4], QV_PAGE_SIZE))
            continue;
        // A link of a multi-link mode carries the raster of its base mode.
        if (l.m_BaseMode != e.m_Mode)
            SetLayout(l, l.m_BaseMode);
        return &e;
    }
    return nullptr;
}

void CKX460ML_DEVICE::SetMeasuredLayout(tag_CFrameLayout& l, const CSignalMeasurement& m) const
{
    const uint32_t* o = m_InitParams.m_LayoutOptions;
    const uint32_t progressive = m.m_Progressive;
    uint64_t rate = m.m_Rate;
    __builtin_memset(&l, 0, sizeof l);
    // Active lines are counted per field when interlaced. A count of 540 becomes 1080 for the
    // frame, and the field rate is halved to a frame rate.
    uint32_t active = m.m_LineInfo >> 16 & 0xFFF;
    if (!progressive) {
        active *= 2;
        rate /= 2;
    }
    // Totals start out equal to the active size; the blanking lines are filled in by
    // ApplyMeasuredBlanking, which runs next.
    l.m_TotalSamples = l.m_ActiveSamples = m.m_PixelInfo >> 16 & 0x1FFF;
    l.m_TotalLines = l.m_FrameLines = l.m_ActiveFrameLines = active;
    for (int f = 0; f < 2; ++f) {
        const uint32_t n = progressive ? active : f == 0 ? active - active / 2 : active / 2;
        l.m_Field[f].m_FieldLines = l.m_Field[f].m_ActiveLines = n;
    }
    l.m_Progressive = progressive;
    l.m_Valid = 1;
    l.m_Mode = kModeMeasured;
    l.m_Vanc10Bit = o[2];
    l.m_Video10Bit = o[3];
    l.m_PitchAlignMask = 0;
    l.m_PageSize = QV_PAGE_SIZE;
    // The rate as measured over 1000 is the default, kept when nothing below fits. For 29970, t is
    // 14 and the first fit is 30000 / 1001. Neighbouring windows do not overlap: 59970 has t = 29
    // and reaches neither 59940 nor 60000.
    const uint64_t t = rate / 2000;
    l.m_FrameRate = uint32_t(rate);
    l.m_FrameRateScale = 1000;
    for (const Snap& s : kSnaps) {
        if (s.rate1000 + t >= rate && s.rate1000 <= rate + t) {
            l.m_FrameRate = s.rate;
            l.m_FrameRateScale = s.scale;
            break;
        }
    }
    l.ReCalculateInternal();
}

// The options, the kind and the measured blanking over the layout; other
// blanking than the mode's makes it a measured one.
void CKX460ML_DEVICE::ApplyMeasuredBlanking(tag_CFrameLayout& l, const CSignalMeasurement& m) const
{
    const uint32_t* o = m_InitParams.m_LayoutOptions;
    l.m_VancEnabled = o[0];
    l.m_PostEnabled = o[1];
    l.m_Kind = m.m_RateClass == 0 ? 1 : 0;
    for (int f = 0; f < 2; ++f) {
        // One differing field replaces the blanking of both, after which nothing is left to
        // compare, hence the break.
        if (l.m_Field[f].m_BlankLines != m.m_Blank[f] || l.m_Field[f].m_PostLines != m.m_Post[f]) {
            for (int g = 0; g < 2; ++g) {
                l.m_Field[g].m_BlankLines = m.m_Blank[g];
                l.m_Field[g].m_PostLines = m.m_Post[g];
            }
            l.m_Mode = kModeMeasured;
            break;
        }
    }
    l.m_Reserved64[0] = l.m_Reserved64[1] = 0;
    const uint32_t lb =
        l.m_Field[0].m_BlankLines > l.m_Field[1].m_BlankLines ? l.m_Field[0].m_BlankLines : l.m_Field[1].m_BlankLines;
    // One bit per blanking line of the longer field: 20 lines give 0xFFFFF. Shifting a 64-bit
    // value by 64 or more is undefined, so large counts take all ones instead.
    const uint64_t mask = lb >= 63 ? ~uint64_t{0} : (uint64_t{1} << lb) - 1;
    tag_CFrameLayout::Set64(l.m_VancMaskA, mask);
    tag_CFrameLayout::Set64(l.m_VancMask, mask);
    tag_CFrameLayout::Set64(l.m_VancMaskB, mask);
    l.ReCalculateInternal();
}

// ---- Phase and delay ------------------------------------------------------

int64_t CKX460ML_DEVICE::GetGenlockSignalShift(uint32_t source, const Tag_CGenlockSettings* s)
{
    // Returns the reference's phase against generator 0 in video clock ticks, folded to the
    // nearest frame. 0 also stands for no entry or no time stamp, so it does not prove alignment.
    if (!s)
        return 0;
    DeviceLockUnlessHeld lock(m_Lock, true);
    int64_t t = 0;
    if (source == kAnalogueSource)
        t = ExtendLatch(m_FirmwareLoaded ? XReadReg(kAnalogueLatch) : 0);
    else if (source >= 1 && source <= kChannels)
        t = m_Input[source - 1].m_FieldRefClock;
    if (t == 0)
        return 0;
    const uint32_t g0 = XReadRegCached(kGenerator0Period) & kPeriodMask;
    // The shorter period is used for folding, because the two may run at different frame rates.
    const int64_t p = s->m_FramePeriod < g0 ? s->m_FramePeriod : g0;
    int64_t x = int64_t(s->m_RefPhase) - m_SyncGen[0].m_FieldRefClock + t;
    // At most ten steps are taken, which also ends the loop for the custom entry, whose period of
    // 0 can never bring x into range.
    for (int i = 0; i < 10 && (x < 0 || x >= p); ++i)
        x += x < 0 ? p : -p;
    // The upper half becomes negative: with p = 2475000, an x of 2474900 returns -100, while 100
    // stays 100.
    return p - x <= x ? x - p : x;
}

int64_t CKX460ML_DEVICE::GetGenlockSignalShift(uint32_t source)
{
    DeviceLockUnlessHeld lock(m_Lock, true);
    // The lock spans recognition and the time stamp, so the entry and the phase describe the same
    // signal.
    return GetGenlockSignalShift(source, GetGenlockSignalVideoModeEntry(source, nullptr));
}

void CKX460ML_DEVICE::SetGenlockDelay(uint32_t delay)
{
    // Stored before the early return, so the value is kept even while no reference is in use.
    m_GenlockDelay = delay;
    const Tag_CGenlockSettings* s = m_GenlockSettings;
    if (m_GenlockSource == 0 || !s)
        return;
    // For mode 9 with a base of 0 and a delay of 300, 4949792 + 300 = 4950092 passes the period of
    // 4950000 and wraps to 92.
    uint32_t v = m_InitParams.m_GenlockDelayBase + s->m_RefPhase + delay;
    if (v > s->m_FramePeriod)
        v -= s->m_FramePeriod;
    const uint32_t g = XReadRegCached(VIDEO_GENLOCK_CSR_REG);
    // The low two bits select the reference: 2 and 3 for inputs 1 and 2, and for the analogue
    // input 1 in modes 0 and 1, else 0. The mask keeps the bits between them and the delay, which
    // starts at bit 9.
    uint32_t w;
    if (m_GenlockSource == kAnalogueSource)
        w = (g & 0x1FC) | (s->m_Mode <= 1 ? 1 : 0);
    else if (m_GenlockSource == 1 || m_GenlockSource == 2)
        w = (g & 0x1FC) | (m_GenlockSource + 1);
    else
        w = g & 0x1FF;
    XWriteReg(VIDEO_GENLOCK_CSR_REG, w | v << 9);
}

// ---- Lock -----------------------------------------------------------------

void CKX460ML_DEVICE::WriteSi5324Lock(bool locked)
{
    // The bus has its own lock. The callers release m_Lock first, so slow I2C traffic does not
    // hold up the device.
    BusLockHolder bus(m_BusLock);
    rpc_set_board_i2c_register(kSi5324Space, kSi5324Device, 3, locked ? 0x05 : 0x45);
}

int32_t CKX460ML_DEVICE::enable_genlock_internal(uint32_t source, uint32_t delay, uint32_t locked)
{
    m_Lock.Lock();
    // With the source unchanged only the delay and the lock flag are brought up to date, and the
    // PLL is left alone. CheckGenlockState comes through here on every pass while locked.
    if (source == m_GenlockSource) {
        bool chip = false;
        if (source != 0) {
            if (m_GenlockReqDelay != m_GenlockDelay)
                SetGenlockDelay(m_GenlockReqDelay);
            if (m_GenlockLocked != locked) {
                m_GenlockLocked = locked;
                chip = !HasSi5342();
            }
        }
        m_Lock.Unlock();
        // Done after unlocking because it is a bus transfer. In this branch a board with an Si5342
        // needs no chip write.
        if (chip)
            WriteSi5324Lock(locked != 0);
        return 0;
    }
    // Must precede SetGenlockDelay below, which reads m_GenlockSource to choose the register bits.
    m_GenlockSource = source;
    m_GenlockLocked = source != 0 ? locked : 0;
    uint32_t g0 = XReadRegCached(kGenerator0Period);
    const Tag_CGenlockSettings* s = m_GenlockSettings;
    uint32_t chipSource = source;
    // Without a source or a recognised standard the PLL runs free on the settings of generator 0's
    // own mode, and the generator stops following.
    if (source == 0 || !s) {
        g0 &= ~kFollow;
        s = GetGenlockVideoModeEntry(m_InitParams.m_SyncGenModes[0]);
        chipSource = 0;
    } else {
        SetGenlockDelay(delay);
        g0 = m_InitParams.m_GenlockNoFollow ? g0 & ~kFollow : g0 | kFollow;
    }
    // Setting the PLL takes time and must not hold the lock. s stays valid meanwhile, since it
    // points at a constant table entry.
    m_Lock.Unlock();
    SetPLLToGenLockSettings(chipSource, s);
    m_Lock.Lock();
    start_genlock_postprocessing();
    // Written after the PLL is set, so the generator's follow bit changes only once the new clock
    // is configured.
    XWriteReg(kGenerator0Period, g0);
    m_Lock.Unlock();
    return 0;
}

void CKX460ML_DEVICE::start_genlock_postprocessing()
{
    DeviceLockUnlessHeld lock(m_Lock, true);
    m_NeedPostProcessing = kPostProcessingChecks;
    reset_iotimers();
}

void CKX460ML_DEVICE::check_genlock_postprocessing()
{
    const bool valid = IsVideoClockValid(false);
    m_Lock.Lock();
    if (!valid) {
        m_NeedPostProcessing = kPostProcessingChecks;
        reset_iotimers();
        m_Lock.Unlock();
        return;
    }
    // The count falls from 15 to 0 over valid checks, and only the check that reaches 0 goes on to
    // the chip.
    m_NeedPostProcessing = m_NeedPostProcessing > 1 ? m_NeedPostProcessing - 1 : 0;
    if (m_NeedPostProcessing > 0) {
        reset_iotimers();
        m_Lock.Unlock();
        return;
    }
    // Copied under the lock because the chip is written after its release.
    const bool locked = m_GenlockLocked != 0;
    m_Lock.Unlock();
    if (!HasSi5342()) {
        WriteSi5324Lock(locked);
    } else if (locked) {
        // Released, the chip follows its input from here on.
        BusLockHolder bus(m_BusLock);
        SI5342_writeReg(0x0535, 0x00);
        uint8_t v = 0;
        SI5342_readReg(0x052A, &v);
        SI5342_writeReg(0x052A, v);
    }
}

bool CKX460ML_DEVICE::IsVideoClockValid(bool strict)
{
    const uint32_t type = m_FirmwareVersion >> 16;
    // Firmware types above 0x7200 report validity in bit 22 alone and ignore strict; the others
    // use bit 16 and, when strict, the measured frequency.
    if (type > 0x7200)
        return (XReadReg(CONTROLS_STATE_CSR_REG) & 1u << 22) != 0;
    if (!(XReadReg(CONTROLS_STATE_CSR_REG) & 1u << 16))
        return false;
    if (!strict)
        return true;
    const uint32_t f = XReadReg(kClockKHz);
    // The two windows do not overlap, so a clock running at the other rate is refused.
    return m_FractionalRate ? f >= 148291 && f <= 148410 : f >= 148440 && f <= 148559;
}

void CKX460ML_DEVICE::CheckRefClockState(int64_t now)
{
    const uint64_t f = XReadReg(kClockKHz);
    const uint64_t e = m_FractionalRate ? 148351 : 148500;
    // The nominal must lie within 0.04 percent of the measured clock. At 148500 kHz the lower
    // bound is 148440, so the fractional nominal of 148351 fails.
    const bool good = f * 9996 / 10000 <= e && e <= f * 10004 / 10000 && IsVideoClockValid(false);
    m_Lock.Lock();
    const int64_t perSecond = int64_t(m_PerfFreq);
    if (good) {
        m_LastGoodRefTime = now;
        m_BadRefClockTime = 0;
        m_Lock.Unlock();
        return;
    }
    int64_t d = 0;
    // The first bad reading with no good one before it only starts the timer.
    if (m_LastGoodRefTime == 0)
        m_LastGoodRefTime = now;
    else
        d = now - m_LastGoodRefTime;
    bool reset = false, freeRun = false;
    if (perSecond > 0 && d >= kBadRefClockSeconds * perSecond) {
        // Restarting the timer spaces the resets: a clock that stays bad triggers the next one
        // after another 20 seconds.
        m_LastGoodRefTime = now;
        m_GenlockConfidence = 0;
        m_GenlockSettings = nullptr;
        reset = true;
        freeRun = m_GenlockSource == 0;
        m_ForceResetPLLCnt += 1;
        d = 0;
    }
    m_BadRefClockTime = perSecond > 0 ? uint64_t(d / perSecond) : 0;
    m_Lock.Unlock();
    if (!reset)
        return;
    // When already free running, enable_genlock_internal would see an unchanged source and do
    // nothing, so the PLL is reset directly.
    if (freeRun)
        ResetPLL();
    else
        enable_genlock_internal(0, 0, 0);
}

void CKX460ML_DEVICE::CheckGenlockState()
{
    m_Lock.Lock();
    const bool post = m_NeedPostProcessing != 0;
    m_Lock.Unlock();
    if (post)
        check_genlock_postprocessing();

    // Decided under the lock, done after it: a change of source sleeps.
    enum Action { kNothing, kFreeRun, kLock, kUnlock } action = kNothing;
    m_Lock.Lock();
    const uint32_t requested = m_GenlockReqSource;
    const uint32_t delay = m_GenlockReqDelay;
    if (requested == 0) {
        if (m_GenlockSource != 0) {
            m_GenlockConfidence = 0;
            m_GenlockSettings = nullptr;
            action = kFreeRun;
        }
    } else if (requested != 1 && requested != 2 && requested != kAnalogueSource) {
        m_GenlockConfidence = 0;
        m_GenlockSettings = nullptr;
        if (m_GenlockSource != 0)
            action = kFreeRun;
    } else {
        const Tag_CGenlockSettings* s = GetGenlockSignalVideoModeEntry(requested, nullptr);
        // Entries are compared by address, which works because recognition returns pointers into
        // constant tables. A changed standard drops the lock at once instead of wearing the
        // confidence down.
        if (s && m_GenlockSettings && m_GenlockSettings != s) {
            // Another standard on the reference.
            m_GenlockConfidence = 0;
            m_GenlockSettings = nullptr;
            if (m_GenlockSource != 0)
                action = kFreeRun;
        } else if (s &&
                   isGenlocableVideoModes(m_InitParams.m_SyncGenModes[0], s->m_Mode, m_InitParams.m_StrictGenlock)) {
            m_GenlockSettings = s;
            if (m_GenlockConfidence < kConfidenceFull)
                m_GenlockConfidence += kConfidenceStep;
            if (m_GenlockConfidence >= kConfidenceFull) {
                m_GenlockConfidence = kConfidenceFull;
                // Requested again on each pass at full confidence; this is how a new delay reaches
                // the hardware while locked.
                action = kLock;
            }
        } else {
            if (s)
                m_GenlockSettings = s;
            if (m_GenlockConfidence > 0)
                m_GenlockConfidence -= kConfidenceStep;
            if (m_GenlockConfidence <= 0) {
                m_GenlockConfidence = 0;
                // The loss is counted once, as the unlock clears m_GenlockLocked. Until confidence
                // reaches 0 the lock is held, so a brief dropout does not disturb the clock.
                if (m_GenlockLocked) {
                    action = kUnlock;
                    m_GenlockLostCount += 1;
                }
            }
        }
    }
    m_Lock.Unlock();

    switch (action) {
    case kFreeRun: enable_genlock_internal(0, 0, 0); break;
    case kLock: enable_genlock_internal(requested, delay, 1); break;
    case kUnlock: enable_genlock_internal(requested, delay, 0); break;
    case kNothing: break;
    }
}

// ---- Remote functions -----------------------------------------------------

int32_t CKX460ML_DEVICE::rpc_enable_genlock(uint32_t source, uint32_t delay)
{
    m_Lock.Lock();
    // Only the request is recorded; CheckGenlockState acts on it later. A new source must earn its
    // confidence from 0, while a new delay alone keeps the lock.
    if (source != m_GenlockReqSource) {
        m_GenlockConfidence = 0;
        m_GenlockSettings = nullptr;
    }
    m_GenlockReqSource = source;
    m_GenlockReqDelay = delay;
    m_Lock.Unlock();
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_get_genlock_offsets_stats(qv_uaddr_t values, uint32_t maxCount,
                                                       CUserSpacePtr<uint32_t> count, CUserSpacePtr<int64_t> period)
{
    // Written first so that the caller reads 0 entries if the function ends early.
    if (count.CopyOut(0) != 0)
        return kEFAULT;
    if (period.CopyOut(int64_t(XReadRegCached(kGenerator0Period) & kPeriodMask)) != 0)
        return kEFAULT;

    // The history moves under the interrupt path: each chunk is copied whole
    // under the lock and written to the caller after it.
    constexpr int32_t kChunk = 32;
    constexpr int32_t kEntries = CSyncGenerator::kGenlockShifts;
    int64_t chunk[kChunk];
    const CSyncGenerator& g = m_SyncGen[0];
    int32_t n = 0, first = 0;
    for (int32_t done = 0;; done += kChunk) {
        m_Lock.Lock();
        // Count and start are fixed on the first pass, so later chunks continue the same window
        // even if new samples arrive. A small maxCount selects the newest samples, returned oldest
        // first.
        if (done == 0) {
            n = g.m_GenlockShiftCount;
            if (int64_t(maxCount) < n)
                n = int32_t(maxCount);
            if (n < 0)
                n = 0;
            first = g.m_GenlockShiftIndex - n;
            if (first < 0)
                first += kEntries;
        }
        const int32_t todo = n - done < kChunk ? n - done : kChunk;
        // Fewer than two samples count as no history.
        if (n < 2 || todo <= 0) {
            m_Lock.Unlock();
            break;
        }
        for (int32_t i = 0; i < todo; ++i) {
            int32_t at = first + done + i;
            while (at >= kEntries)
                at -= kEntries;
            if (at < 0)
                at = 0;
            chunk[i] = g.m_GenlockShifts[at];
        }
        m_Lock.Unlock();
        if (qv_copy_to_user(values + uint64_t(done) * sizeof(int64_t), chunk, uint64_t(todo) * sizeof(int64_t)) != 0)
            return kEFAULT;
    }
    if (n < 2)
        return 0;
    return count.CopyOut(uint32_t(n)) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_compensate_genlock_offset(int64_t delta)
{
    m_Lock.Lock();
    CSyncGenerator& g = m_SyncGen[0];
    int32_t at = g.m_GenlockShiftIndex;
    for (int32_t i = 0; i < g.m_GenlockShiftCount; ++i) {
        // Walks back from the newest sample and wraps from slot 0 to the last one.
        at = at > 0 ? at - 1 : CSyncGenerator::kGenlockShifts - 1;
        // A sample without a signal has no phase to correct and stays marked;
        // any other wraps rather than overflows for a caller's extreme delta.
        int64_t& v = g.m_GenlockShifts[at];
        if (v != kNoGenlockSignal)
            v = int64_t(uint64_t(v) - uint64_t(delta));
    }
    g.m_GenlockShiftSkip = 3;
    // The register takes the low 32 bits: a delta of -100 is written as 0xFFFFFF9C.
    XWriteReg(kGenerator0Phase, uint32_t(delta));
    m_Lock.Unlock();
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_get_genlock_input_stats(uint32_t input, CUserSpacePtr<tag_CHardGenlockInputStats> stats)
{
    tag_CHardGenlockInputStats r;
    __builtin_memset(&r, 0, sizeof r);
    r.m_Mode = kModeNoSignal;
    // The empty record goes out before the input is checked, so a refused input or a missing
    // signal still leaves kModeNoSignal with the caller.
    if (stats.CopyOut(r) != 0)
        return kEFAULT;
    uint32_t source = 0, k = 0;
    // Inputs 4 to 11 are channels 0 to 7 and sources 1 to 8: input 4 gives k = 0 and source 1.
    if (input >= 4 && input <= 11) {
        k = input - 4;
        if (m_InitParams.m_OutputsMask >> k & 1)
            return kEINVAL;
        source = input - 3;
    } else if (input == 20) {
        source = kAnalogueSource;
    } else {
        return kEINVAL;
    }

    {
        // Recognition rewrites m_SignalLayout, so the lock is kept until the layout and the time
        // stamp have been copied.
        DeviceLockUnlessHeld lock(m_Lock, true);
        const Tag_CGenlockSettings* s = GetGenlockSignalVideoModeEntry(source, nullptr);
        if (!s)
            return 0;
        const int64_t t = source == kAnalogueSource ? ExtendLatch(m_FirmwareLoaded ? XReadReg(kAnalogueLatch) : 0)
                                                    : m_Input[k].m_FieldRefClock;
        r.m_ClockFreq = kVideoClock;
        r.m_SignalTime = t;
        // m_RefPhase less the period is minus the gap of the table: for mode 9 the frame starts
        // 208 ticks before the time stamp.
        r.m_FrameStart = t + int64_t(s->m_RefPhase) - int64_t(s->m_FramePeriod);
        r.m_FractionalRate = m_FractionalRate;
        r.m_Mode = s->m_Mode;
        // Analogue recognition never returns the custom entry, so k is a real channel here.
        if (s->m_Mode == kModeMeasured) {
            const tag_CFrameLayout& l = m_SignalLayout[k];
            r.m_Custom = 1;
            r.m_ActiveSamples = l.m_ActiveSamples;
            r.m_ActiveLines = l.m_ActiveFrameLines;
            r.m_TotalSamples = l.m_TotalSamples;
            r.m_TotalLines = l.m_TotalLines;
            r.m_Progressive = l.m_Progressive;
            r.m_FrameRate = l.m_FrameRate;
            r.m_FrameRateScale = l.m_FrameRateScale;
        }
    }
    return stats.CopyOut(r) == 0 ? 0 : kEFAULT;
}

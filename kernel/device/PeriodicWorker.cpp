// CKX460ML_DEVICE: function 17, the upkeep clients call at least twice a second.
#include "device/CKX460ML_DEVICE.h"
#include "fifos/FifoRing.h"

using fiforing::Store;

namespace {

constexpr uint32_t kLinkConfig = 0x64;
constexpr uint32_t kResync = 1u << 5;
constexpr uint32_t kLinkOk = 1u << 27;

// Claims the period that ends at now for this caller: false when it has not
// ended yet or another caller got it first.
bool Claim(Atomic<int64_t>& last, int64_t now, int64_t period)
{
    int64_t seen = last.load();
    // 0: never run since the board came up.
    while (seen == 0 || now - seen >= period)
        if (last.compare_exchange(seen, now))
            return true;
    return false;
}

} // namespace

int32_t CKX460ML_DEVICE::rpc_periodic_worker()
{
    uint64_t perSecond = 0;
    const int64_t now = int64_t(qv_time_get(&perSecond));
    m_Lock.Lock();
    m_PerfFreq = perSecond;
    m_Lock.Unlock();
    const int64_t half = int64_t(perSecond / 2);

    // A run that outlasts its half second (the chip programming sleeps)
    // keeps the next one out rather than racing it.
    uint32_t idle = 0;
    if (Claim(m_LastQuickCheck, now, half) && m_QuickRunBusy.compare_exchange(idle, 1)) {
        // Both may program the clock chip, which sleeps.
        CheckRefClockState(now);
        CheckGenlockState();
        m_Lock.Lock();
        for (uint32_t k = 0; k < kChannels; ++k)
            if (!(m_InitParams.m_OutputsMask >> k & 1))
                CheckInputChannel(k, now, half);
        CheckLinkGroups();
        m_Lock.Unlock();
        m_QuickRunBusy.store(0);
    }

    if (Claim(m_LastSlowCheck, now, 5 * int64_t(perSecond))) {
        m_Lock.Lock();
        UpdateFieldRates(perSecond);
        m_Lock.Unlock();
    }
    return 0;
}

void CKX460ML_DEVICE::CheckInputChannel(uint32_t k, int64_t now, int64_t half)
{
    CFifo& fc = m_Fifo[k + 9];
    CFifo& fr = m_Fifo[k + 25];
    CInput& in = m_Input[k];
    CheckInputMode(k);
    InsertDummyCaptureFrame(k + 9, uint64_t(now));
    const uint32_t c = m_FirmwareLoaded ? XReadReg(ChannelRegisters(k)) : 0;
    const uint64_t present = c & 1;
    bool bad = (c & 0x42) != 0x42;
    ProcessInputSignalStats(k, c);
    fr.m_FramesQueued = fc.m_FramesQueued = present;

    static_assert(sizeof in.m_Stats <= sizeof fc.m_Header->m_InputStats, "");
    if (tag_CHardFifoHeader* h = fc.m_Header) {
        Store(h->m_FramesQueued, present);
        Store(h->m_FrameCounter, fc.m_Progressive ? fc.m_FieldRate1000 : fc.m_FieldRate1000 / 2);
        __builtin_memcpy(h->m_InputStats, &in.m_Stats, sizeof in.m_Stats);
        if (now - fc.m_PubFrameStartTicks > half)
            bad = true;
    }
    bool stale = false;
    if (tag_CHardFifoHeader* h = fr.m_Header) {
        Store(h->m_FramesQueued, present);
        Store(h->m_FrameCounter, fr.m_FieldRate1000);
        __builtin_memcpy(h->m_InputStats, &in.m_Stats, sizeof in.m_Stats);
        if (fr.m_FormatWord == 2 && in.m_Layout.m_Mode != 1000)
            bad = true;
        if (now - fr.m_PubFrameStartTicks > half) {
            if (fc.m_FormatWord != -1 && fr.m_FormatWord == -1)
                fc.m_FormatWord = -1;
            stale = true;
        }
    }
    if (!stale) {
        if (fc.m_FormatWord == -1 || fr.m_FormatWord == -1)
            fc.m_FormatWord = fr.m_FormatWord = -1;
        if (!bad)
            SetInputLinkKind(fr, c);
    }
    if (stale || bad)
        ResyncInput(k, fr);
    if (m_InitParams.m_InputModeMapping[k] == kRawAncMapping && m_FirmwareLoaded) {
        const bool asi = fr.m_FormatWord == 2;
        const uint32_t now11 = XReadRegCached(ChannelRegisters(k));
        if (((now11 >> 11 & 1) != 0) != asi)
            XWriteReg(ChannelRegisters(k), asi ? now11 | 1u << 11 : now11 & ~(1u << 11));
    }
    fc.m_FormatWord = fr.m_FormatWord;
    fr.m_Progressive = uint8_t(c >> 7 & 1);
    fc.m_BadInputChecks = fr.m_BadInputChecks;
    fc.m_LinkKind = fr.m_LinkKind;
}

void CKX460ML_DEVICE::SetInputLinkKind(CFifo& raw, uint32_t control)
{
    raw.m_BadInputChecks = 0;
    raw.m_LinkKind = 1;
    switch (control >> 3 & 3) {
    case 3: raw.m_FormatWord = 2; break;
    case 1:
        raw.m_FormatWord = 1;
        if (m_FirmwareRevision > 0x196)
            raw.m_LinkKind = 11;
        break;
    case 2: raw.m_FormatWord = 0; break;
    default:
        raw.m_FormatWord = 0;
        raw.m_LinkKind = 2;
        break;
    }
}

void CKX460ML_DEVICE::ResyncInput(uint32_t k, CFifo& raw)
{
    raw.m_BadInputChecks += 1;
    raw.m_FormatWord = -1;
    m_InpRsts[k] += 1;
    if (!m_FirmwareLoaded)
        return;
    // The pulse rides on the written word, not on the status read.
    const uint32_t w = XReadRegCached(ChannelRegisters(k));
    XWriteReg(ChannelRegisters(k), w | kResync);
    (void)XReadReg(ChannelRegisters(k));
    XWriteReg(ChannelRegisters(k), w & ~kResync);
    (void)XReadReg(ChannelRegisters(k));
}

// Multi-link input groups: which links arrive, and whether the board has
// bound them in order.
void CKX460ML_DEVICE::CheckLinkGroups()
{
    m_QuadInpMask = m_DualInpMask01 = m_DualInpMask23 = 0;
    uint32_t link = XReadRegCached(kLinkConfig);
    if (m_InitParams.m_QuadLinkInputs)
        m_QuadInpMask = CheckQuadLinkInputs(link);
    if (m_InitParams.m_DualLinkInputs01)
        m_DualInpMask01 = CheckDualLinkInputs(0, 0, 9, 25, link);
    if (m_InitParams.m_DualLinkInputs23)
        m_DualInpMask23 = CheckDualLinkInputs(2, 8, 11, 27, link);
}

void CKX460ML_DEVICE::MarkLinkGroupBad(uint32_t capture, uint32_t raw)
{
    m_Fifo[capture].m_FormatWord = m_Fifo[raw].m_FormatWord = -1;
    m_Fifo[raw].m_BadInputChecks += 1;
    m_Fifo[capture].m_BadInputChecks = m_Fifo[raw].m_BadInputChecks;
}

uint64_t CKX460ML_DEVICE::CheckQuadLinkInputs(uint32_t link)
{
    uint64_t mask = 0xFFF1, m = 0;
    const uint32_t mode = m_Input[0].m_Layout.m_Mode;
    if (mode >= 24 && mode <= 26) {
        mask = 0xFFF2;
        for (uint32_t j = 0; j < 4; ++j) {
            if (m_Input[j].m_Layout.m_Mode != mode)
                continue;
            mask = 0xFFF3;
            m |= 1u << (m_Input[j].m_LinkNumber & 3);
        }
        if (m != 0)
            mask = m;
    }
    const uint32_t c0 = m_FirmwareLoaded ? XReadReg(ChannelRegisters(0)) : 0;
    uint32_t c0n;
    if (m == 0xF) {
        uint32_t l = link;
        for (uint32_t j = 0; j < 4; ++j) {
            const uint32_t n = m_Input[j].m_LinkNumber & 3;
            l = (l & ~(3u << 2 * n)) | j << 2 * n;
        }
        if (l != link)
            XWriteReg(kLinkConfig, l);
        c0n = c0 | 0x30000000;
    } else {
        c0n = (c0 & ~0x20000000u) | 0x10000000;
    }
    if (c0n != c0)
        XWriteReg(ChannelRegisters(0), c0n);
    if (m != 0 && !(m == 0xF && (c0n & kLinkOk)))
        MarkLinkGroupBad(9, 25);
    return mask;
}

uint64_t CKX460ML_DEVICE::CheckDualLinkInputs(uint32_t a, uint32_t fieldShift, uint32_t capture, uint32_t raw,
                                              uint32_t& link)
{
    uint64_t mask = 0xFFF1, m = 0;
    const uint32_t mode = m_Input[a].m_Layout.m_Mode;
    if (mode >= 27 && mode <= 31) {
        m = 1u << (m_Input[a].m_LinkNumber & 3);
        if (m_Input[a + 1].m_Layout.m_Mode == mode)
            m |= 1u << (m_Input[a + 1].m_LinkNumber & 3);
        mask = m;
    }
    const uint32_t c = m_FirmwareLoaded ? XReadReg(ChannelRegisters(a)) : 0;
    uint32_t cn;
    if (m == 5) {
        // Link 0's field, then link 2's, two bits each from fieldShift.
        auto shiftOf = [fieldShift](uint32_t n) { return fieldShift + (n == 2 ? 2 : 0); };
        uint32_t l = link;
        l = (l & ~(3u << shiftOf(m_Input[a].m_LinkNumber))) | 0u << shiftOf(m_Input[a].m_LinkNumber);
        l = (l & ~(3u << shiftOf(m_Input[a + 1].m_LinkNumber))) | 1u << shiftOf(m_Input[a + 1].m_LinkNumber);
        if (l != link) {
            XWriteReg(kLinkConfig, l);
            link = l;
        }
        cn = (c & ~0x30000000u) | 0x20000000;
    } else {
        cn = c & ~0x30000000u;
    }
    if (cn != c)
        XWriteReg(ChannelRegisters(a), cn);
    if (m != 0 && !(m == 5 && (cn & kLinkOk)))
        MarkLinkGroupBad(capture, raw);
    return mask;
}

// Every five seconds: the field rates and average frame sizes of the last
// period, into the FIFOs, the timing records and the output headers.
void CKX460ML_DEVICE::UpdateFieldRates(uint64_t perSecond)
{
    for (uint32_t fifo = 1; fifo <= kFifos; ++fifo) {
        CFifo& f = m_Fifo[fifo];
        f.m_FieldRate1000 = 0;
        if (f.m_IntervalSum != 0) {
            f.m_FieldRate1000 = f.m_IntervalCount * perSecond * 1000 / f.m_IntervalSum;
            f.m_IntervalCount = f.m_IntervalSum = 0;
        }
        if (f.m_SizeCount >= 2000) {
            f.m_AverageSize = f.m_SizeSum * 1000 / f.m_SizeCount;
            f.m_SizeSum = f.m_SizeCount = 0;
        }
    }
    auto rate = [perSecond](CSourceTiming& t) {
        t.m_FieldRate1000 = 0;
        if (t.m_IntervalSum == 0)
            return;
        t.m_FieldRate1000 = t.m_IntervalCount * perSecond * 1000 / t.m_IntervalSum;
        t.m_IntervalCount = t.m_IntervalSum = 0;
    };
    for (CSyncGenerator& g : m_SyncGen)
        rate(g);
    for (CInput& in : m_Input)
        rate(in);
    for (CSourceTiming& t : m_OutputTiming)
        rate(t);
    m_SyncDpcRequests = 0;
    m_FieldFreq1000 = m_Fifo[1].m_FieldRate1000;
    for (uint32_t k = 0; k < kChannels; ++k) {
        if (!(m_InitParams.m_OutputsMask >> k & 1))
            continue;
        CFifo& f = m_Fifo[k + 1];
        if (f.m_Header)
            Store(f.m_Header->m_FrameCounter, f.m_Progressive ? f.m_FieldRate1000 : f.m_FieldRate1000 / 2);
    }
}

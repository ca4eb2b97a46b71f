// Video mode groups, the generator, output and input set-ups, the FIFO mode
// mapping, the input mode check and remote functions 16 and 36.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;

// Loose group of modes 0..33: 0 the 25/50 Hz family, 1 the 29.97/59.94 Hz
// family, 20 the 30/60 Hz family, 32 the 24 Hz and 33 the 23.976 Hz family.
constexpr uint8_t kSyncGroup[34] = {
    0,  1,  0,  1,  0, 1,  20, 0,  1,  20, // 0-9
    0,  1,  20, 0,  1, 20, 32, 33, 0,  1,  // 10-19
    20, 0,  1,  20, 0, 1,  20, 1,  20, 0,  // 20-29
    32, 33, 32, 33,                        // 30-33
};

constexpr uint32_t kControl = 0x00;
constexpr uint32_t kLineInfo = 0x04;
constexpr uint32_t kPixelInfo = 0x08;
constexpr uint32_t kStartLines = 0x0C;
constexpr uint32_t kStopLines = 0x10;
constexpr uint32_t kSwitchLines = 0x14;
constexpr uint32_t kVpid = 0x1C;
constexpr uint32_t kOddCount = 0x20;
constexpr uint32_t kEvenCount = 0x24;
constexpr uint32_t kInputTiming = 0x30;
constexpr uint32_t kInputTimingValue = 0x60640002;

constexpr uint32_t kOutLoad = 1u << 0;
constexpr uint32_t kOutActive = 1u << 10;
constexpr uint32_t kOutRepeat = 1u << 30;
constexpr uint32_t kSignalValid = 0x43; // present and both lock bits

uint32_t Pack12(uint32_t low, uint32_t high) { return (low & 0xFFF) | (high & 0xFFF) << 16; }
bool IsGenerator(uint32_t mapping) { return mapping >= 1 && mapping <= 4; }

} // namespace

uint32_t GetSyncVideoModesGroup(uint32_t mode) { return mode < 34 ? kSyncGroup[mode] : mode; }

uint32_t GetSyncVideoModesGroupStrict(uint32_t mode)
{
    switch (mode) {
    case 21:
    case 24: return 10;
    case 22:
    case 25: return 11;
    case 23:
    case 26: return 12;
    default: return mode;
    }
}

bool isSyncableVideoModes(uint32_t a, uint32_t b) { return GetSyncVideoModesGroup(a) == GetSyncVideoModesGroup(b); }

bool isGenlocableVideoModes(uint32_t a, uint32_t b, uint32_t strict)
{
    if (strict)
        return GetSyncVideoModesGroupStrict(a) == GetSyncVideoModesGroupStrict(b);
    return isSyncableVideoModes(a, b);
}

void CKX460ML_DEVICE::SetLayout(tag_CFrameLayout& layout, uint32_t mode) const
{
    const uint32_t* o = m_InitParams.m_LayoutOptions;
    layout.SetVideoMode(mode, o[0], o[1], o[2], o[3], o[4], QV_PAGE_SIZE);
}

void CKX460ML_DEVICE::SetVideoClockFamily()
{
    m_FractionalRate = 0;
    for (uint32_t mode : m_InitParams.m_SyncGenModes)
        if (IsRate1001Mode(mode))
            m_FractionalRate = 1;
    m_VideoClockFreq = m_FractionalRate ? kVideoClock1001 : kVideoClock;
}

void CKX460ML_DEVICE::SetVideoStandartSyncGenerator(uint32_t g)
{
    if (g >= kSyncGenerators)
        return;
    CSyncGenerator& s = m_SyncGen[g];
    __builtin_memset(&s, 0, sizeof s);
    uint64_t tickFreq = 0;
    qv_time_get(&tickFreq);
    SetLayout(s.m_Layout, m_InitParams.m_SyncGenModes[g]);
    SetLayout(s.m_BaseLayout, s.m_Layout.m_BaseMode);
    // An unknown mode has no rate: its window stays 0 and 0, checking nothing.
    int64_t n = 0;
    if (s.m_Layout.m_FrameRate != 0)
        n = int64_t(tickFreq * s.m_Layout.m_FrameRateScale / s.m_Layout.m_FrameRate);
    s.Init(m_VideoClockFreq, tickFreq, n);

    const tag_CFrameLayout& b = s.m_BaseLayout;
    const tag_CFieldLayout& f1 = b.m_Field[0];
    uint32_t period = b.m_TotalLines * b.m_TotalSamples;
    uint32_t offset =
        (f1.m_LastActiveLine - f1.m_LineBeforeActive + f1.m_BlankLines + f1.m_PostLines) * b.m_TotalSamples;
    // Samples to video clock ticks.
    if (b.m_RateClass == 1 || b.m_RateClass == 3) {
        period *= 11;
        offset *= 11;
    } else if (b.m_RateClass == 0) {
        period *= 2;
        offset *= 2;
    }
    if (b.m_Progressive && b.m_Kind != 2)
        offset = 0xFFFFFFFF;
    if (m_FractionalRate && b.m_Mode == 1) {
        // NTSC on the fractional clock: 525 × 858 × 11 ticks would run 1.001 slow.
        offset = uint32_t(uint64_t(offset) * kNtscFractionalPeriod / period);
        period = kNtscFractionalPeriod;
    } else {
        period &= 0x7FFFFF;
    }
    offset &= 0x7FFFFF;
    if (g > 0 && GetSyncVideoModesGroup(m_InitParams.m_SyncGenModes[g]) ==
                     GetSyncVideoModesGroup(m_InitParams.m_SyncGenModes[0]))
        period |= 1u << 31;
    XWriteReg(0x20 + 0x10 * g, period);
    XWriteReg(0x24 + 0x10 * g, offset);
    if (m_FirmwareLoaded)
        XWriteReg(VIDEO_GENLOCK_CSR_REG, 0);
}

void CKX460ML_DEVICE::SetVideoStandartOutput(uint32_t k)
{
    if (k >= kChannels)
        return;
    const _tag_C460BoardInitParams& p = m_InitParams;
    const uint32_t base = ChannelRegisters(k);
    XWriteReg(base + kControl, 0);

    const uint32_t m = p.m_OutputModeMapping[k];
    const bool pairRepeat = (k & 1) && ((p.m_ChannelPairMode >> (2 * (k / 2))) & 3) == 2;
    const tag_CFrameLayout* a = nullptr;
    const tag_CFrameLayout* b = nullptr;
    uint32_t generator = 0, link = 0;
    bool follower = false;
    if (IsGenerator(m)) {
        generator = m - 1;
        a = &m_SyncGen[generator].m_Layout;
        b = &m_SyncGen[generator].m_BaseLayout;
    } else if (m == 0) {
        uint32_t leader = 0;
        if (p.m_QuadLinkOutputs && k >= 5) {
            leader = p.m_OutputModeMapping[4];
            link = k & 3;
            follower = true;
        } else if (p.m_DualLinkOutputs45 && k == 5) {
            leader = p.m_OutputModeMapping[4];
            link = 1;
            follower = true;
        } else if (p.m_DualLinkOutputs67 && k == 7) {
            leader = p.m_OutputModeMapping[6];
            link = 1;
            follower = true;
        }
        if (follower) {
            if (!IsGenerator(leader))
                return;
            generator = leader - 1;
            a = &m_SyncGen[generator].m_Layout;
            b = &m_SyncGen[generator].m_BaseLayout;
        } else if (pairRepeat) {
            uint32_t w = XReadRegCached(ChannelRegisters(k - 1) + kControl) & ~(kOutLoad | kOutActive | kOutRepeat);
            XWriteReg(base + kControl, w | kOutRepeat | kOutLoad);
            (void)XReadReg(base + kControl);
            XWriteReg(base + kControl, w | kOutRepeat);
            (void)XReadReg(base + kControl);
            return;
        } else {
            return;
        }
    } else if (m == kAsiMapping) {
        a = b = &m_AsiLayout;
    } else {
        return;
    }

    const tag_CFieldLayout& f1 = b->m_Field[0];
    const tag_CFieldLayout& f2 = b->m_Field[1];
    uint32_t lineInfo = b->m_TotalLines & 0xFFF;
    uint32_t pixelInfo = (b->m_ActiveSamples & 0x1FFF) << 16 | (b->m_TotalSamples & 0x1FFF);
    uint32_t startLines = Pack12(f1.m_LineBeforeActive, f2.m_LineBeforeActive);
    uint32_t stopLines = Pack12(f1.m_LastActiveLine, f2.m_LastActiveLine);
    uint32_t switchLines = Pack12(f1.m_LineBeforeField, f2.m_LineBeforeField);
    uint32_t vpid = (a->m_VPID & ~0xC0u) | link << 6;

    uint32_t odd, even;
    if (m == kAsiMapping) {
        odd = f1.m_RawFieldBytes;
        even = f2.m_RawFieldBytes;
    } else {
        odd = ((f1.m_LastActiveLine & 0xFFF) - (f1.m_LineBeforeActive & 0xFFF)) * b->m_VideoPitch;
        even = ((f2.m_LastActiveLine & 0xFFF) - (f2.m_LineBeforeActive & 0xFFF)) * b->m_VideoPitch;
        if (b->m_VancEnabled) {
            odd += f1.m_BlankLines * b->m_VancPitch;
            even += f2.m_BlankLines * b->m_VancPitch;
        }
        if (b->m_PostEnabled) {
            odd += f1.m_PostLines * b->m_VancPitch;
            even += f2.m_PostLines * b->m_VancPitch;
        }
    }

    uint32_t w = 0;
    if (m == kAsiMapping) {
        w |= 1u << 6 | 1u << 11;
        if (m_FractionalRate)
            w |= 1u << 5;
    } else {
        w |= generator << 17 | 1u << 16;
        if (m_FractionalRate)
            w |= 1u << 5;
    }
    if (b->m_Kind == 2)
        w |= 1u << 2;
    if (b->m_RateClass >= 1 && b->m_RateClass <= 3)
        w |= b->m_RateClass << 3;
    if (b->m_Progressive && b->m_Kind != 2)
        w |= 1u << 7;
    w |= ((p.m_SoundFactor - 1) & 3) << 8;
    if (b->m_VancEnabled)
        w |= 1u << 12;
    if (b->m_PostEnabled)
        w |= 1u << 13;
    if (b->m_Vanc10Bit)
        w |= 1u << 15;
    if (pairRepeat)
        w |= kOutRepeat;

    XWriteReg(base + kLineInfo, lineInfo);
    XWriteReg(base + kPixelInfo, pixelInfo);
    XWriteReg(base + kStartLines, startLines);
    XWriteReg(base + kStopLines, stopLines);
    XWriteReg(base + kSwitchLines, switchLines);
    XWriteReg(base + kVpid, vpid);
    XWriteReg(base + kOddCount, odd);
    XWriteReg(base + kEvenCount, even);
    XWriteReg(base + kControl, w | kOutLoad);
    (void)XReadReg(base + kControl);
    XWriteReg(base + kControl, w);
    (void)XReadReg(base + kControl);
    if (!follower) {
        if (!(w & kOutRepeat))
            w |= kOutActive;
        XWriteReg(base + kControl, w);
    }
}

void CKX460ML_DEVICE::SetVideoStandartInput(uint32_t k)
{
    if (k >= kChannels)
        return;
    const _tag_C460BoardInitParams& p = m_InitParams;
    const uint32_t base = ChannelRegisters(k);
    XWriteReg(base + kControl, 0);
    XWriteReg(base + kInputTiming, kInputTimingValue);

    const uint32_t m = p.m_InputModeMapping[k];
    uint32_t options = 0;
    if (IsGenerator(m)) {
        const tag_CFrameLayout& l = m_SyncGen[m - 1].m_Layout;
        if (l.m_VancEnabled)
            options |= 1u << 12;
        if (l.m_PostEnabled)
            options |= 1u << 13;
        if (l.m_Vanc10Bit && options)
            options |= 1u << 15;
    } else if (m == kRawAncMapping) {
        options = 1u << 12 | 1u << 13 | 1u << 15;
    }

    uint32_t rate = 0;
    if (p.m_InputRateClassEnable) {
        const tag_CFrameLayout* expected = nullptr;
        if (IsGenerator(m)) {
            expected = &m_SyncGen[m - 1].m_BaseLayout;
        } else if (m == 0) {
            uint32_t leader = 0;
            if (p.m_QuadLinkInputs) {
                if (k >= 1 && k <= 3)
                    leader = p.m_InputModeMapping[0];
            } else if (p.m_DualLinkInputs01 && k == 1) {
                leader = p.m_InputModeMapping[0];
            } else if (p.m_DualLinkInputs23 && k == 3) {
                leader = p.m_InputModeMapping[2];
            }
            if (IsGenerator(leader))
                expected = &m_SyncGen[leader - 1].m_BaseLayout;
        } else if (m == kAsiMapping) {
            expected = &m_AsiLayout;
        }
        if (expected) {
            switch (expected->m_RateClass) {
            case 1: rate = 0x108; break;
            case 2: rate = 0x110; break;
            case 3: rate = 0x118; break;
            default: rate = 0x100; break;
            }
        }
    }

    uint32_t w = 0x4000000 | options | rate;
    if (m != 0)
        w |= 1u << 10;
    if (m == kAsiMapping || m == kRawMapping)
        w |= 1u << 11;
    XWriteReg(base + kControl, w);
    XWriteReg(base + kLineInfo, 0);
    XWriteReg(base + kPixelInfo, 0);
}

void CKX460ML_DEVICE::ResetChannelRecords(uint32_t k)
{
    if (k >= kChannels)
        return;
    uint64_t tickFreq = 0;
    qv_time_get(&tickFreq);
    m_OutputTiming[k].Init(m_VideoClockFreq, tickFreq);
    CInput& in = m_Input[k];
    in.Init(m_VideoClockFreq, tickFreq);
    __builtin_memset(&in.m_Layout, 0, sizeof in.m_Layout);
    in.m_Layout.m_Mode = kModeNoSignal;
    for (uint32_t t = 0; t < 3; ++t)
        for (uint32_t i = 0; i < CInput::kLutEntries; ++i)
            in.m_Lut[t][i] = int16_t(i);
    in.m_LutPending = 1;
}

uint32_t CKX460ML_DEVICE::GetModeMappingForFifo(uint32_t fifo) const
{
    if ((fifo >= 1 && fifo <= 8) || (fifo >= 17 && fifo <= 24))
        return m_InitParams.m_OutputModeMapping[(fifo - 1) % 8];
    if ((fifo >= 9 && fifo <= 16) || (fifo >= 25 && fifo <= 32))
        return m_InitParams.m_InputModeMapping[(fifo - 1) % 8];
    return 0;
}

void CKX460ML_DEVICE::CheckInputMode(uint32_t k)
{
    if (k >= kChannels)
        return;
    CInput& in = m_Input[k];
    uint32_t link = 0;
    const Tag_CGenlockSettings* e = GetGenlockSignalVideoModeEntry(k + 1, &link);
    if (!e) {
        __builtin_memset(&in.m_Layout, 0, sizeof in.m_Layout);
        in.m_Layout.m_Mode = kModeNoSignal;
        return;
    }
    const uint32_t mode = e->m_Mode;
    if (mode == kModeMeasured) {
        in.m_Layout = m_SignalLayout[k];
    } else {
        SetLayout(in.m_Layout, mode);
        if (in.m_Layout.m_BaseMode != mode) {
            const _tag_C460BoardInitParams& p = m_InitParams;
            bool grouped = p.m_QuadLinkInputs
                               ? k < 4
                               : (p.m_DualLinkInputs01 && k < 2) || (p.m_DualLinkInputs23 && (k == 2 || k == 3));
            if (!grouped)
                SetLayout(in.m_Layout, in.m_Layout.m_BaseMode);
        }
    }
    in.m_LinkNumber = link;
}

uint64_t CKX460ML_DEVICE::FifoFieldRate1000(uint32_t fifo) const
{
    return fifo >= 1 && fifo <= kFifos ? m_Fifo[fifo].m_FieldRate1000 : 0;
}

uint8_t CKX460ML_DEVICE::FifoProgressive(uint32_t fifo) const
{
    return fifo >= 1 && fifo <= kFifos ? m_Fifo[fifo].m_Progressive : 0;
}

void CKX460ML_DEVICE::get_signal_status_internal(uint32_t input, uint32_t* present, uint32_t* rate)
{
    *present = 0;
    *rate = 0;
    if (input == 0) {
        for (uint32_t k = 0; k < kChannels; ++k)
            if (m_FirmwareLoaded && (XReadReg(ChannelRegisters(k)) & kSignalValid) == kSignalValid)
                *present |= 1u << k;
        return;
    }
    if (input > kChannels)
        return;
    uint32_t k = input - 1;
    if (m_FirmwareLoaded && (XReadReg(ChannelRegisters(k)) & kSignalValid) == kSignalValid)
        *present = 1;
    m_Lock.Lock();
    uint64_t a = FifoFieldRate1000(input + 8), b = FifoFieldRate1000(input + 24);
    uint8_t progressive = FifoProgressive(input + 8);
    m_Lock.Unlock();
    uint32_t r = uint32_t(a > b ? a : b);
    if (IsGenerator(m_InitParams.m_InputModeMapping[k]) && !progressive)
        r /= 2;
    *rate = r;
}

int32_t CKX460ML_DEVICE::rpc_get_signal_status(uint32_t input, CUserSpacePtr<uint32_t> present,
                                               CUserSpacePtr<uint32_t> rate)
{
    uint32_t p = 0, r = 0;
    get_signal_status_internal(input, &p, &r);
    if (present.CopyOut(p) != 0 || rate.CopyOut(r) != 0)
        return kEFAULT;
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_set_input_lut(uint32_t input, qv_uaddr_t t0, qv_uaddr_t t1, qv_uaddr_t t2)
{
    if (input >= kChannels)
        return kEINVAL;
    // The copy may sleep: it fills a staging set under a sleeping lock, and
    // only the move into the input happens under the spin lock, so that the
    // field that uploads the tables never sees half of them.
    BusLockHolder staging(m_LutStagingLock);
    const qv_uaddr_t tables[3] = {t0, t1, t2};
    for (int t = 0; t < 3; ++t)
        if (qv_copy_from_user(m_LutStaging[t], tables[t], sizeof m_LutStaging[t]) != 0)
            return kEFAULT;
    m_Lock.Lock();
    CInput& in = m_Input[input];
    __builtin_memcpy(in.m_Lut, m_LutStaging, sizeof in.m_Lut);
    in.m_LutPending = 1;
    m_Lock.Unlock();
    return 0;
}

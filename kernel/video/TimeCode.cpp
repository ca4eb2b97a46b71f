// CKX460ML_DEVICE: SMPTE time codes of output fields, their drop-frame form
// and the three writes that carry them to the board.
#include "device/CKX460ML_DEVICE.h"

namespace {

// Builds the 64-bit time code word of an output field and sends it to the board.
// SendOutputTimeCode resets the FIFO's state, copies the client's settings and picks the plain or
// drop-frame builder by frame rate. Either builder packs the digits first, then the options and
// binary groups, and last the flag bits, which are taken from the finished options. The helpers
// each replace only their own bits of the shared word, so they can be applied one after another.
constexpr uint64_t kDigitMask =
    uint64_t(0xF | 0x3 << 8 | 0xF << 16 | 0x7 << 24) | uint64_t(0xF | 0x7 << 8 | 0xF << 16 | 0x3 << 24) << 32;
constexpr uint64_t kGroupMask = 0xF0F0F0F0F0F0F0F0ull;
constexpr int64_t kFramesPerDay = 2589408; // 30000/1001 drop frame, 24 hours
constexpr int64_t kFramesPerTenMinutes = 17982;
constexpr int64_t kFramesPerMinute = 1798; // a minute that drops two labels

void SetBit(uint64_t& w, int bit, bool on) { w = (w & ~(uint64_t{1} << bit)) | uint64_t(on) << bit; }

// Units and tens go to the low nibbles of successive bytes: 29 frames put 9 in bits 0-3 and 2 in
// bits 8-9. Flag bits and binary groups are left alone.
void PackDigits(uint64_t& w, int64_t frames, int64_t seconds, int64_t minutes, int64_t hours)
{
    auto u = [](int64_t v) { return uint64_t(v % 10); };
    auto t = [](int64_t v) { return uint64_t(v / 10); };
    uint64_t digits = (u(frames) & 0xF) | (t(frames) & 0x3) << 8 | (u(seconds) & 0xF) << 16 | (t(seconds) & 0x7) << 24 |
                      (u(minutes) & 0xF) << 32 | (t(minutes) & 0x7) << 40 | (u(hours) & 0xF) << 48 |
                      (t(hours) & 0x3) << 56;
    w = (w & ~kDigitMask) | digits;
}

// Binary groups and the options' group flags: a day number when the client
// gave a day base, else its eight BCD nibbles.
void PackGroups(CTimeCodeState& s, int64_t days)
{
    uint64_t groups = 0;
    if (s.m_Date != 0) {
        // The sum is written as six decimal digits, lowest first, so anything from 1000000 up
        // loses its leading digits.
        uint64_t x = (uint64_t(days) & 0x3FFFFFF) + s.m_Date;
        for (int i = 0; i < 6; ++i, x /= 10)
            groups |= (x % 10) << (8 * i + 4);
        groups |= uint64_t(8) << (8 * 7 + 4);
    } else {
        for (int i = 0; i < 8; ++i)
            groups |= uint64_t(s.m_Bcd >> (4 * i) & 0xF) << (8 * i + 4);
    }
    s.m_Word = (s.m_Word & ~kGroupMask) | groups;
    s.m_Options = (s.m_Options & ~0x38u) | 1u << 4 | uint32_t(s.m_Date != 0) << 5;
}

} // namespace

bool CKX460ML_DEVICE::MakeSmpteTimeCode(int32_t rate, int64_t n, bool h, CTimeCodeState& s)
{
    s.m_FieldByte = h ? 2 : 1;
    // Keeps the divisions below defined for a rate of 0, which the switch then rejects with false.
    const int64_t r = rate != 0 ? rate : 1;
    const int64_t sec = n / r, fr = n % r;
    const int64_t days = sec / 86400;
    PackDigits(s.m_Word, fr, sec % 60, (sec / 60) % 60, (sec / 3600) % 24);
    s.m_TypeByte = uint8_t((s.m_TypeByte & ~0x1F) | 10);
    s.m_Options = (s.m_Options & 0x3B) | uint32_t(h) << 2 | uint32_t(days) << 6;
    PackGroups(s, days);
    // Read only after PackGroups, which clears option bit 3, sets bit 4 and sets bit 5 when there
    // is a date.
    const uint32_t o = s.m_Options;
    auto ob = [o](int b) { return (o >> b & 1) != 0; };
    // The rate decides where the flags go: h sits in bit 27 at 24 and 30 frames, but in bit 59 at
    // 25.
    switch (rate) {
    case 30:
        SetBit(s.m_Word, 10, ob(0)), SetBit(s.m_Word, 11, ob(1)), SetBit(s.m_Word, 27, h);
        SetBit(s.m_Word, 43, ob(3)), SetBit(s.m_Word, 58, ob(4)), SetBit(s.m_Word, 59, ob(5));
        return true;
    case 25:
        SetBit(s.m_Word, 10, false), SetBit(s.m_Word, 11, ob(1)), SetBit(s.m_Word, 27, ob(3));
        SetBit(s.m_Word, 43, ob(5)), SetBit(s.m_Word, 58, ob(4)), SetBit(s.m_Word, 59, h);
        return true;
    case 24:
        SetBit(s.m_Word, 10, false), SetBit(s.m_Word, 11, false), SetBit(s.m_Word, 27, h);
        SetBit(s.m_Word, 43, ob(3)), SetBit(s.m_Word, 58, ob(4)), SetBit(s.m_Word, 59, ob(5));
        return true;
    default: return false;
    }
}

void CKX460ML_DEVICE::MakeDropFrameTimeCode(int64_t n, bool h, CTimeCodeState& s)
{
    // Labels ;00 and ;01 are skipped at every minute but each tenth; the
    // count starts at the label of counted frame 2.
    const int64_t f = n % kFramesPerDay;
    const int64_t d = f / kFramesPerTenMinutes, m = f % kFramesPerTenMinutes;
    // The first minute of each ten is two frames longer, so the quotient can reach 10 and is
    // capped at 9. Frame 1798 becomes label 1802, 00:01:00;02, while frame 17980 becomes 18000,
    // 00:10:00;00, with no labels skipped.
    const int64_t minutes = m / kFramesPerMinute < 9 ? m / kFramesPerMinute : 9;
    const int64_t label = f + 2 * (9 * d + 1 + minutes);
    const int64_t sec = label / 30;
    const int64_t days = sec / 86400;
    PackDigits(s.m_Word, label % 30, sec % 60, (sec / 60) % 60, (sec / 3600) % 24);
    s.m_FieldByte = uint8_t(h + 1);
    s.m_TypeByte = uint8_t((s.m_TypeByte & ~0x1F) | 10);
    s.m_Options = 1u | uint32_t(h) << 2 | uint32_t(days) << 6;
    PackGroups(s, days);
    const uint32_t o = s.m_Options;
    SetBit(s.m_Word, 10, o & 1), SetBit(s.m_Word, 11, o >> 1 & 1), SetBit(s.m_Word, 27, o >> 2 & 1);
    SetBit(s.m_Word, 43, o >> 3 & 1), SetBit(s.m_Word, 58, o >> 4 & 1), SetBit(s.m_Word, 59, o >> 5 & 1);
}

bool CKX460ML_DEVICE::SendOutputTimeCode(uint32_t fifo, const tag_CHardFifoField& field, uint64_t frameNumber, bool g,
                                         uint32_t rate, uint32_t scale)
{
    if (fifo < 1 || fifo > 8)
        return false;
    CTimeCodeState& s = m_Fifo[fifo].m_TimeCode;
    // The client's words 16-19 are never sent: the state starts clear.
    s = CTimeCodeState{};
    s.m_Offset = field.m_FldTimeCodeOffset;
    s.m_Date = field.m_FldTimeCodeDate;
    s.m_Bcd = field.m_FldTimeCodeBcd;
    s.m_Mode = field.m_FldTimeCodeMode;
    // With mode 0 nothing is packed, yet the cleared word is still sent below.
    if (s.m_Mode != 0) {
        const int64_t n = int64_t(frameNumber) + s.m_Offset;
        if (scale == 1 && (rate == 25 || rate == 30))
            MakeSmpteTimeCode(int32_t(rate), n, g, s);
        else if (scale == 1 && (rate == 48 || rate == 50 || rate == 60))
            MakeSmpteTimeCode(int32_t(rate / 2), n / 2, n % 2 != 0, s);
        else if (scale == 1 && rate == 24)
            MakeSmpteTimeCode(24, n, false, s);
        else if (scale == 1001 && rate == 30000)
            MakeDropFrameTimeCode(n, g, s);
        else if (scale == 1001 && rate == 60000)
            MakeDropFrameTimeCode(n / 2, n % 2 != 0, s);
        else
            return false;
    }
    if (m_FirmwareLoaded) {
        // All three writes go to one register, 0x1AC for FIFO 3. The top two bits number the part,
        // 0 to 2, and leave 30 bits of payload; the last part joins the word's final 4 bits to 26
        // bits of Second().
        const uint32_t reg = 0x12C + 0x40 * (fifo - 1);
        const uint64_t w = s.m_Word, second = s.Second();
        XWriteReg(reg, uint32_t(w & 0x3FFFFFFF));
        XWriteReg(reg, uint32_t(w >> 30 & 0x3FFFFFFF) | 0x40000000);
        XWriteReg(reg, uint32_t(w >> 60 & 0xF) | uint32_t(second & 0x3FFFFFF) << 4 | 0x80000000);
    }
    return true;
}

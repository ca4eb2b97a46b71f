// CKX460ML_DEVICE: the SPI master, the Si5342 behind it, the Si5324 on the
// I2C bus, the switch between free run and a reference, and the trim.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEINVAL = -22;
constexpr int32_t kETIMEDOUT = -110;

constexpr uint32_t kSpiControl = 0x348;
constexpr uint32_t kSpiData = 0x34C;
constexpr int32_t kSpiChunk = 127;
// A transfer of 127 bytes takes well under a millisecond: a master still
// busy after 10 ms is not coming back.
constexpr uint64_t kSpiTimeoutUs = 10000;
constexpr uint32_t kSpiPollUs = 10;

constexpr uint8_t kSi5342Device = 2;
constexpr uint8_t kSi5342MaxBytes = 7;
constexpr uint32_t kSi5342SettleUs = 350000;

constexpr uint32_t kClockDeviationCsr = 0x32C;
constexpr int64_t kDeviationLimit = 0x346DC5D;
constexpr uint32_t kSi5324Space = 0x100;
constexpr uint32_t kSi5324Device = 0xD0;

constexpr uint64_t kOutputDivider = 0x2328000000ull;
constexpr uint64_t kOutputDivider1001 = 0x2331000000ull;
constexpr uint32_t kOutputDenominator = 0xC8000000u;

} // namespace

bool CKX460ML_DEVICE::HasSi5342() const { return (m_FirmwareVersion >> 16) > 0x7200; }

int32_t CKX460ML_DEVICE::spi_xfer(uint8_t device, const uint8_t* tx, int32_t t, uint8_t* rx, int32_t r)
{
    if (t < 0 || r < 0)
        return kEINVAL;
    XWriteReg(kSpiControl, 0);
    int32_t sent = 0, received = 0;
    while (t > 0 || r > 0) {
        int32_t ts = t < kSpiChunk ? t : kSpiChunk;
        int32_t rs = r < kSpiChunk ? r : kSpiChunk;
        XWriteReg(kSpiControl, uint32_t(device) << 24 | (uint32_t(rs) & 0x1FF) << 15 | (uint32_t(ts) * 8 & 0xFF8));
        t -= ts;
        r -= rs;
        while (ts > 0 || rs > 0) {
            if (ts > 0) {
                int32_t n = ts < 4 ? ts : 4;
                uint32_t word = 0;
                for (int32_t i = 0; i < n; ++i)
                    word |= uint32_t(tx[sent + i]) << (24 - 8 * i);
                XWriteReg(kSpiData, word);
                sent += n;
                ts -= n;
            }
            if (rs > 0) {
                int32_t n = rs < 4 ? rs : 4;
                uint32_t word = XReadReg(kSpiData);
                for (int32_t i = 0; i < n; ++i)
                    rx[received + i] = uint8_t(word >> (8 * (n - 1 - i)));
                received += n;
                rs -= n;
            }
        }
    }
    uint64_t rate = 0;
    const uint64_t start = qv_time_get(&rate);
    int32_t status = 0;
    while (XReadReg(kSpiControl) & 0xFFF) {
        if (qv_time_get(&rate) - start >= rate * kSpiTimeoutUs / 1000000) {
            status = kETIMEDOUT;
            break;
        }
        qv_delay_us(kSpiPollUs);
    }
    XWriteReg(kSpiControl, 0);
    return status;
}

int32_t CKX460ML_DEVICE::spiTransfer(uint8_t device, uint8_t bits, const uint8_t* tx, uint8_t* rx)
{
    const int32_t n = bits / 8;
    return spi_xfer(device, tx, tx ? n : 0, rx, rx ? n : 0);
}

void CKX460ML_DEVICE::SI5342_selectBank(uint16_t reg)
{
    const uint8_t page = uint8_t(reg >> 8);
    if (page != m_Si5342Page) {
        const uint8_t frame[4] = {0x00, 0x01, 0x40, page};
        spi_xfer(kSi5342Device, frame, 4, nullptr, 0);
    }
    m_Si5342Page = page;
}

void CKX460ML_DEVICE::SI5342_writeData(uint16_t reg, const uint8_t* data, uint8_t count)
{
    if (count > kSi5342MaxBytes)
        return;
    SI5342_selectBank(reg);
    uint8_t frame[2 + 2 * kSi5342MaxBytes] = {0x00, uint8_t(reg & 0xFF)};
    for (uint8_t i = 0; i < count; ++i) {
        frame[2 + 2 * i] = 0x60;
        frame[3 + 2 * i] = data[i];
    }
    spi_xfer(kSi5342Device, frame, 2 + 2 * count, nullptr, 0);
}

void CKX460ML_DEVICE::SI5342_readData(uint16_t reg, uint8_t* data, uint8_t count)
{
    if (count > kSi5342MaxBytes)
        return;
    SI5342_selectBank(reg);
    uint8_t frame[2 + 2 * kSi5342MaxBytes] = {0x00, uint8_t(reg & 0xFF)};
    uint8_t received[2 + 2 * kSi5342MaxBytes] = {};
    for (uint8_t i = 0; i < count; ++i) {
        frame[2 + 2 * i] = 0xA0;
        frame[3 + 2 * i] = 0x00;
    }
    spi_xfer(kSi5342Device, frame, 2 + 2 * count, received, 2 + 2 * count);
    // The chip answers each read command in the byte after it.
    for (uint8_t i = 0; i < count; ++i)
        data[i] = received[2 * i + 3];
}

void CKX460ML_DEVICE::SI5342_writeBytes(uint16_t reg, uint64_t value, uint8_t count)
{
    uint8_t bytes[8];
    for (uint8_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    SI5342_writeData(reg, bytes, count);
}

void CKX460ML_DEVICE::SI5342_readBytes(uint16_t reg, uint64_t* value, uint8_t count)
{
    uint8_t bytes[8] = {};
    SI5342_readData(reg, bytes, count);
    uint64_t v = *value;
    for (uint8_t i = 0; i < count; ++i)
        v = (v & ~(uint64_t(0xFF) << (8 * i))) | uint64_t(bytes[i]) << (8 * i);
    *value = v;
}

void CKX460ML_DEVICE::SI5342_writeReg(uint16_t reg, uint8_t value) { SI5342_writeBytes(reg, value, 1); }
void CKX460ML_DEVICE::SI5342_writeReg16(uint16_t reg, uint16_t value) { SI5342_writeBytes(reg, value, 2); }
void CKX460ML_DEVICE::SI5342_writeReg24(uint16_t reg, uint32_t value) { SI5342_writeBytes(reg, value, 3); }
void CKX460ML_DEVICE::SI5342_writeReg32(uint16_t reg, uint32_t value) { SI5342_writeBytes(reg, value, 4); }
void CKX460ML_DEVICE::SI5342_writeReg48(uint16_t reg, uint64_t value) { SI5342_writeBytes(reg, value, 6); }
void CKX460ML_DEVICE::SI5342_writeReg56(uint16_t reg, uint64_t value) { SI5342_writeBytes(reg, value, 7); }

void CKX460ML_DEVICE::SI5342_readReg(uint16_t reg, uint8_t* value)
{
    uint64_t v = *value;
    SI5342_readBytes(reg, &v, 1);
    *value = uint8_t(v);
}
void CKX460ML_DEVICE::SI5342_readReg16(uint16_t reg, uint16_t* value)
{
    uint64_t v = *value;
    SI5342_readBytes(reg, &v, 2);
    *value = uint16_t(v);
}
void CKX460ML_DEVICE::SI5342_readReg24(uint16_t reg, uint32_t* value)
{
    uint64_t v = *value;
    SI5342_readBytes(reg, &v, 3);
    *value = uint32_t(v);
}
void CKX460ML_DEVICE::SI5342_readReg32(uint16_t reg, uint32_t* value)
{
    uint64_t v = *value;
    SI5342_readBytes(reg, &v, 4);
    *value = uint32_t(v);
}
void CKX460ML_DEVICE::SI5342_readReg48(uint16_t reg, uint64_t* value) { SI5342_readBytes(reg, value, 6); }
void CKX460ML_DEVICE::SI5342_readReg56(uint16_t reg, uint64_t* value) { SI5342_readBytes(reg, value, 7); }

void CKX460ML_DEVICE::WriteSi5342OutputDivider(uint32_t trim)
{
    SI5342_writeReg48(0x0302, m_FractionalRate ? kOutputDivider1001 : kOutputDivider);
    SI5342_writeReg32(0x0308, kOutputDenominator + trim);
    SI5342_writeReg(0x030C, 0x01);
}

void CKX460ML_DEVICE::SetPLLToGenLockSettings(uint32_t source, const Tag_CGenlockSettings* s)
{
    // The sequences sleep and share the buses and the page register with
    // every other chip access: one at a time, outside the spin lock.
    BusLockHolder bus(m_BusLock);
    if (!HasSi5342()) {
        const Tag_CSi5324Settings* q = s ? s->m_Si5324 : nullptr;
        if (!q)
            return;
        auto w = [&](uint32_t reg, uint32_t value) {
            rpc_set_board_i2c_register(kSi5324Space, kSi5324Device, reg, value & 0xFF);
        };
        const uint8_t fixed[][2] = {{0, 0x34},  {1, 0xE4},  {3, 0x45},  {4, 0x12},  {6, 0x0F},  {7, 0x28},
                                    {10, 0x08}, {19, 0x2F}, {20, 0x3B}, {21, 0xFC}, {137, 0x01}};
        for (const auto& f : fixed)
            w(f[0], f[1]);
        w(2, q->m_BwSel << 4 | 2);
        w(25, (q->m_N1Hs - 4) << 5);
        uint32_t n = q->m_Nc1Ls - 1;
        w(31, (n >> 16) & 0x0F);
        w(32, (n >> 8) & 0xFF);
        w(33, n & 0xFF);
        n = q->m_N2Ls - 1;
        w(40, ((n >> 16) & 0x0F) | (q->m_N2Hs - 4) << 5);
        w(41, (n >> 8) & 0xFF);
        w(42, n & 0xFF);
        n = q->m_N31 - 1;
        w(43, (n >> 16) & 7);
        w(44, (n >> 8) & 0xFF);
        w(45, n & 0xFF);
        n = q->m_N32 - 1;
        w(46, (n >> 16) & 7);
        w(47, (n >> 8) & 0xFF);
        w(48, n & 0xFF);
        w(136, 0x40);
        return;
    }

    const bool reference = (source == 1 || source == 2 || source == 100) && s;
    if (reference) {
        const Tag_CSi5342Settings* r = s->m_Si5342;
        if (!r)
            return;
        const uint32_t i = source == 100 ? 0 : source;
        SI5342_writeReg(0x0B24, 0xC0);
        SI5342_writeReg(0x0B25, 0x00);
        SI5342_writeReg(0x0540, 0x01);
        qv_sleep_us(kSi5342SettleUs);
        static constexpr uint16_t kPDivider[3][2] = {{0x0208, 0x020E}, {0x0212, 0x0218}, {0x021C, 0x0222}};
        SI5342_writeReg48(kPDivider[i][0], r->m_PN);
        SI5342_writeReg32(kPDivider[i][1], r->m_PD);
        SI5342_writeReg(0x0230, uint8_t(1u << i));
        SI5342_writeReg(uint16_t(0x0041 + i), r->m_OofDiv);
        SI5342_writeReg32(uint16_t(0x005A + 4 * i), r->m_OofRef);
        SI5342_writeReg56(0x0515, r->m_MN);
        SI5342_writeReg32(0x051C, r->m_MD);
        SI5342_writeReg(0x0520, 0xFF);
        SI5342_writeReg48(0x0508, r->m_BS);
        SI5342_writeReg48(0x050E, r->m_BF);
        SI5342_writeReg(0x0514, 0x01);
        SI5342_writeReg32(0x00A9, r->m_L);
        SI5342_writeReg24(0x0532, r->m_H);
        SI5342_writeReg16(0x0589, r->m_P);
        WriteSi5342OutputDivider(0);
        SI5342_writeReg(0x0535, 0x01);
        SI5342_writeReg(0x052A, uint8_t(2 * i + 1));
        SI5342_writeReg(0x001C, 0x01);
        SI5342_writeReg(0x0540, 0x00);
        SI5342_writeReg(0x0B24, 0xC3);
        SI5342_writeReg(0x0B25, 0x02);
        // An SDI input counts as free running here; only the analogue
        // reference leaves it.
        if (i != 0) {
            if (m_PllFreeRunning == 0) {
                m_PllToFreeRun += 1;
                m_PllFreeRunning = 1;
            }
        } else if (m_PllFreeRunning == 1) {
            m_PllFromFreeRun += 1;
            m_PllFreeRunning = 0;
        }
        return;
    }

    SI5342_writeReg(0x0B24, 0xC0);
    SI5342_writeReg(0x0B25, 0x00);
    SI5342_writeReg(0x0540, 0x01);
    qv_sleep_us(kSi5342SettleUs);
    WriteSi5342OutputDivider(0);
    SI5342_writeReg(0x052C, 0x8F);
    SI5342_writeReg(0x059B, 0xA8);
    SI5342_writeReg(0x0535, 0x01);
    if (m_PllFreeRunning == 0) {
        m_PllToFreeRun += 1;
        m_PllFreeRunning = 1;
    }
    SI5342_writeReg(0x001C, 0x01);
    SI5342_writeReg(0x0540, 0x00);
    SI5342_writeReg(0x0B24, 0xC3);
    SI5342_writeReg(0x0B25, 0x02);
}

void CKX460ML_DEVICE::ResetPLL()
{
    // The records of generator 0's mode as a reference would carry it; a
    // mode no SDI reference carries takes those of the first entry, mode 26.
    SetPLLToGenLockSettings(0, GetGenlockVideoModeEntry(m_InitParams.m_SyncGenModes[0]));
    start_genlock_postprocessing();
}

void CKX460ML_DEVICE::SetClockDeviation()
{
    const int64_t d = m_ClockDeviation;
    if (HasSi5342()) {
        // d × 0xC8000000 / 2^37, toward zero.
        WriteSi5342OutputDivider(uint32_t(d * 25 / 1024));
        return;
    }
    if (m_FirmwareRevision <= 0x255) {
        m_ClockDeviation = 0;
        return;
    }
    int64_t c = d > kDeviationLimit ? kDeviationLimit : d < -kDeviationLimit ? -kDeviationLimit : d;
    m_ClockDeviation = c;
    const uint64_t magnitude = uint64_t(c < 0 ? -c : c) * 21 / 1024 & 0xFFFFFF;
    XWriteReg(kClockDeviationCsr, uint32_t(magnitude) | (c < 0 ? 0x80000000u : 0));
}

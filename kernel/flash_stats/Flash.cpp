// CKX460ML_DEVICE: the configuration flash (parallel or serial), the board's
// identity kept in it, and remote functions 13, 14 and 24-32.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEIO = -5;
constexpr int32_t kEACCES = -13;
constexpr int32_t kEINVAL = -22;
constexpr int32_t kEBADR = -53;
constexpr int32_t kETIMEDOUT = -110;

constexpr uint32_t kBpiControl = 0x31C;
constexpr uint32_t kBpiData = 0x320;
constexpr uint32_t kBpiAutoIncrement = 1u << 24;
constexpr uint32_t kBpiSelect = 1u << 26;
constexpr uint32_t kBpiBusy = 1u << 27;
constexpr uint32_t kSoftNumberCopy = 0x33C;
constexpr uint32_t kSpiControl = 0x348;
constexpr uint32_t kSpiData = 0x34C;
constexpr uint32_t kSpiStart = 0x1000000; // device 1, the flash
constexpr int32_t kSpiChunk = 127;
constexpr uint32_t kSpiTimeoutUs = 10000;
constexpr uint32_t kSpiPollUs = 1;
constexpr uint32_t kSecuredChipId = 0x200;

void Address4(uint8_t* out, uint8_t command, uint32_t address)
{
    out[0] = command;
    out[1] = uint8_t(address >> 24);
    out[2] = uint8_t(address >> 16);
    out[3] = uint8_t(address >> 8);
    out[4] = uint8_t(address);
}

uint64_t Le64(const uint8_t* b)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}

} // namespace

// ---- The serial engine --------------------------------------------------------

int32_t CKX460ML_DEVICE::FlashSpiWaitIdle()
{
    uint64_t rate = 0;
    const uint64_t start = qv_time_get(&rate);
    while (XReadReg(kSpiControl) & 0xFFF) {
        if (qv_time_get(&rate) - start >= rate * kSpiTimeoutUs / 1000000)
            return kETIMEDOUT;
        qv_delay_us(kSpiPollUs);
    }
    return 0;
}

int32_t CKX460ML_DEVICE::FlashSpiSend(const uint8_t* bytes, int32_t length, uint32_t* local)
{
    int32_t at = 0;
    while (at < length) {
        const int32_t n = length - at < kSpiChunk ? length - at : kSpiChunk;
        *local = (*local & 0xFFF000) | (uint32_t(8 * n) & 0xFF8) | kSpiStart;
        XWriteReg(kSpiControl, *local);
        for (int32_t i = 0; i < n; i += 4) {
            uint32_t word = 0;
            for (int32_t j = 0; j < 4 && i + j < n; ++j)
                word |= uint32_t(bytes[at + i + j]) << (24 - 8 * j);
            XWriteReg(kSpiData, word);
        }
        *local = XReadReg(kSpiControl);
        at += n;
    }
    return FlashSpiWaitIdle();
}

int32_t CKX460ML_DEVICE::flash_spi_xfer(const uint8_t* cmd, int32_t cmdLen, const uint8_t* data, int32_t dataLen,
                                        uint8_t* rx, int32_t rxLen)
{
    if (dataLen < 0 || rxLen < 0 || cmdLen < 1)
        return kEINVAL;
    XWriteReg(kSpiControl, 0);
    uint32_t local = 0;
    // A dead engine ends the transaction where it stalled: chip select off.
    int32_t status = FlashSpiSend(cmd, cmdLen, &local);
    if (status == 0)
        status = FlashSpiSend(data, dataLen, &local);
    local &= ~0xFFFu;
    for (int32_t at = 0; status == 0 && at < rxLen;) {
        const int32_t n = rxLen - at < kSpiChunk ? rxLen - at : kSpiChunk;
        XWriteReg(kSpiControl, uint32_t(8 * n) * 4096 | kSpiStart);
        for (int32_t i = 0; i < n; i += 4) {
            const int32_t m = n - i < 4 ? n - i : 4;
            const uint32_t word = XReadReg(kSpiData);
            for (int32_t j = 0; j < m; ++j)
                rx[at + i + j] = uint8_t(word >> (8 * (m - 1 - j)));
        }
        at += n;
    }
    XWriteReg(kSpiControl, 0);
    return status;
}

int32_t CKX460ML_DEVICE::flash_spi_writeEnable(bool enable)
{
    const uint8_t cmd = enable ? 0x06 : 0x04;
    return flash_spi_xfer(&cmd, 1, nullptr, 0, nullptr, 0);
}

int32_t CKX460ML_DEVICE::FlashSpiReadByte(uint8_t command, uint8_t* value)
{
    return flash_spi_xfer(&command, 1, nullptr, 0, value, 1);
}

// ---- The parallel flash -------------------------------------------------------

void CKX460ML_DEVICE::BPIFlashWriteToAddress(uint32_t wordAddress, uint16_t value)
{
    XWriteReg(kBpiControl, (wordAddress & 0xFFFFFF) | kBpiSelect);
    XWriteReg(kBpiData, value);
}

void CKX460ML_DEVICE::BPIFlashWriteBuffer(uint32_t wordAddress, const uint16_t* words, uint32_t count)
{
    XWriteReg(kBpiControl, (wordAddress & 0xFFFFFF) | kBpiAutoIncrement | kBpiSelect);
    for (uint32_t i = 0; i < count; ++i)
        XWriteReg(kBpiData, words[i]);
}

void CKX460ML_DEVICE::BPIFlashReadBuffer(uint32_t wordAddress, uint16_t* words, uint32_t count)
{
    XWriteReg(kBpiControl, (wordAddress & 0xFFFFFF) | kBpiAutoIncrement | kBpiSelect);
    for (uint32_t i = 0; i < count; ++i)
        words[i] = uint16_t(XReadReg(kBpiData));
}

void CKX460ML_DEVICE::BPIUnlock()
{
    BPIFlashWriteToAddress(0x555, 0xAA);
    BPIFlashWriteToAddress(0x2AA, 0x55);
}

void CKX460ML_DEVICE::BPISetSelect(bool select)
{
    const uint32_t c = XReadReg(kBpiControl);
    XWriteReg(kBpiControl, select ? c | kBpiSelect : c & ~kBpiSelect);
}

uint32_t CKX460ML_DEVICE::SectorWord(uint32_t address) const
{
    const uint32_t words = m_FlashParams.m_SectorSize / 2;
    return address / 2 / words * words;
}

// ---- Operations -----------------------------------------------------------------

int32_t CKX460ML_DEVICE::flash_poll_status_internal(uint32_t* status)
{
    *status = 0;
    switch (m_FlashParams.m_FlashKind) {
    case 1: *status = XReadReg(kBpiControl) & kBpiBusy ? 1 : 0; return 0;
    case 2:
    case 3: {
        uint8_t s = 0;
        const int32_t r = FlashSpiReadByte(0x05, &s);
        *status = s;
        return r;
    }
    default: return kEACCES;
    }
}

void CKX460ML_DEVICE::FlashWaitWrite(uint32_t timeoutMs, uint32_t pollMs)
{
    uint64_t rate = 0;
    const uint64_t deadline = qv_time_get(&rate) + uint64_t(timeoutMs) * rate / 1000;
    const uint32_t kind = m_FlashParams.m_FlashKind;
    if (kind == 0)
        return;
    // Reaching the deadline is not reported: the caller reads the outcome back.
    while (qv_time_get(&rate) < deadline) {
        if (kind == 1) {
            if (!(XReadReg(kBpiControl) & kBpiBusy))
                return;
        } else {
            uint8_t s = 0;
            if (FlashSpiReadByte(0x05, &s) != 0)
                return; // a dead engine answers nothing
            if (!(s & 1))
                return;
        }
        qv_sleep_us(pollMs * 1000);
    }
}

int32_t CKX460ML_DEVICE::FlashEraseSector(uint32_t address)
{
    switch (m_FlashParams.m_FlashKind) {
    case 1:
        BPIUnlock();
        BPIFlashWriteToAddress(0x555, 0x80);
        BPIUnlock();
        BPIFlashWriteToAddress(SectorWord(address), 0x30);
        return 0;
    case 2:
    case 3: {
        const int32_t s = flash_spi_writeEnable(true);
        if (s != 0)
            return s;
        uint8_t cmd[5];
        Address4(cmd, 0xDC, address / m_FlashParams.m_SectorSize * m_FlashParams.m_SectorSize);
        return flash_spi_xfer(cmd, 5, nullptr, 0, nullptr, 0);
    }
    default: return kEACCES;
    }
}

int32_t CKX460ML_DEVICE::flash_program_page_internal(uint32_t address, uint32_t bytes, uint16_t* data)
{
    switch (m_FlashParams.m_FlashKind) {
    case 1: {
        const uint32_t words = bytes / 2;
        if (words == 0)
            return kEINVAL;
        const uint32_t sector = SectorWord(address);
        BPIUnlock();
        BPIFlashWriteToAddress(sector, 0x25);
        BPIFlashWriteToAddress(sector, uint16_t(words - 1));
        BPIFlashWriteBuffer(address / 2, data, words);
        BPIFlashWriteToAddress(sector, 0x29);
        return 0;
    }
    case 2:
    case 3: {
        const int32_t s = flash_spi_writeEnable(true);
        if (s != 0)
            return s;
        uint8_t cmd[5];
        Address4(cmd, 0x12, address);
        return flash_spi_xfer(cmd, 5, reinterpret_cast<const uint8_t*>(data), int32_t(bytes), nullptr, 0);
    }
    default: return kEACCES;
    }
}

int32_t CKX460ML_DEVICE::flash_read_page_internal(uint32_t address, uint32_t bytes, uint16_t* data)
{
    switch (m_FlashParams.m_FlashKind) {
    case 1: BPIFlashReadBuffer(address / 2, data, bytes / 2); return 0;
    case 2:
    case 3: {
        uint8_t cmd[5];
        Address4(cmd, 0x13, address);
        return flash_spi_xfer(cmd, 5, nullptr, 0, reinterpret_cast<uint8_t*>(data), int32_t(bytes));
    }
    default: return kEACCES;
    }
}

void CKX460ML_DEVICE::BPISecuredRead(uint32_t address, uint32_t bytes, uint16_t* data)
{
    BPIUnlock();
    BPIFlashWriteToAddress(0x555, 0x88);
    BPIFlashReadBuffer(address / 2, data, bytes / 2);
    BPIUnlock();
    BPIFlashWriteToAddress(0x555, 0x90);
    BPIFlashWriteToAddress(0, 0x00);
}

// ---- Identity ------------------------------------------------------------------

void CKX460ML_DEVICE::ReadSoftNumber()
{
    m_SoftNumber = m_SoftNumberCopy = m_ChipId = m_BoardId = kSoftNumberMarker;
    m_FlashParams.InitFlashParams(CFlashParams::KindOfFirmwareId(XReadReg(FIRMWARE_VERSION) >> 16));
    const uint32_t kind = m_FlashParams.m_FlashKind;
    const uint32_t at = m_FlashParams.m_FlashSize - 8;
    uint16_t words[8] = {};
    if (kind != 0 && flash_read_page_internal(at, 8, words) == 0)
        m_SoftNumber = Le64(reinterpret_cast<const uint8_t*>(words));
    if (kind == 1) {
        m_SoftNumberCopy = XReadReg(kSoftNumberCopy);
        BPISecuredRead(kSecuredChipId, 8, words);
        m_ChipId = Le64(reinterpret_cast<const uint8_t*>(words));
    } else if (kind != 0) {
        if (flash_read_page_internal(at, 8, words) == 0)
            m_SoftNumberCopy = Le64(reinterpret_cast<const uint8_t*>(words));
        uint8_t cmd[5] = {0x4B, 0, 0, 0, 0};
        uint8_t id[16] = {};
        if (flash_spi_xfer(cmd, 5, nullptr, 0, id, 16) == 0) {
            m_UniqueId[0] = Le64(id);
            m_UniqueId[1] = Le64(id + 8);
            m_ChipId = m_UniqueId[0] ^ m_UniqueId[1];
        }
    }
    m_BoardId = uint64_t(XReadReg(BOARD_ID_HIGH)) << 32 | XReadReg(BOARD_ID_LOW);
}

int32_t CKX460ML_DEVICE::WriteSoftNumber(uint64_t number)
{
    const uint32_t at = m_FlashParams.m_FlashSize - 8;
    int32_t s = FlashEraseSector(at);
    if (s != 0)
        return s;
    FlashWaitWrite(1000, 10);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(number >> (8 * i));
    uint16_t words[4];
    __builtin_memcpy(words, bytes, sizeof words);
    s = flash_program_page_internal(at, 8, words);
    FlashWaitWrite(1000, 10);
    ReadSoftNumber();
    if (m_FlashParams.m_FlashKind == 1)
        BPISetSelect(false);
    return s;
}

int32_t CKX460ML_DEVICE::rpc_get_board_id_numbers(CUserSpacePtr<uint64_t> softOut, CUserSpacePtr<uint64_t> chipOut)
{
    uint64_t soft, chip;
    {
        BusLockHolder bus(m_BusLock);
        ReadSoftNumber();
        soft = m_SoftNumber;
        chip = m_ChipId;
    }
    if (softOut.CopyOut(soft) != 0 || chipOut.CopyOut(chip) != 0)
        return -14;
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_set_board_id_numbers(uint64_t chipId, uint64_t softNumber)
{
    BusLockHolder bus(m_BusLock);
    ReadSoftNumber();
    if (m_FlashParams.m_FlashKind == 0)
        return kEACCES;
    if (chipId != m_ChipId)
        return kEINVAL;
    WriteSoftNumber(softNumber);
    ReadSoftNumber();
    // What the flash holds now is the answer: a write that did not take is an error.
    return m_SoftNumber == softNumber ? 0 : kEIO;
}

// ---- Remote functions 24-32 ------------------------------------------------------

int32_t CKX460ML_DEVICE::rpc_flash_set_cs(uint32_t select)
{
    BusLockHolder bus(m_BusLock);
    const uint32_t kind = m_FlashParams.m_FlashKind;
    if (kind == 0)
        return kEACCES;
    if (kind == 1)
        BPISetSelect(select != 0);
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_flash_poll_status(CUserSpacePtr<uint32_t> out)
{
    uint32_t status = 0;
    int32_t s;
    {
        BusLockHolder bus(m_BusLock);
        s = flash_poll_status_internal(&status);
    }
    if (out.CopyOut(status) != 0)
        return -14;
    return s;
}

int32_t CKX460ML_DEVICE::rpc_flash_erase_sector(uint32_t address)
{
    BusLockHolder bus(m_BusLock);
    return FlashEraseSector(address);
}

int32_t CKX460ML_DEVICE::FlashUserPage(uint32_t address, uint32_t bytes, qv_uaddr_t data, int op)
{
    if (m_FlashParams.m_FlashKind == 0)
        return kEACCES;
    if (op == 2 && m_FlashParams.m_FlashKind != 1)
        return kEBADR;
    if (bytes == 0 || data == 0)
        return kEINVAL;
    qv_pages_t* pages = nullptr;
    if (!qv_lock_pages(&pages, data, bytes))
        return kEINVAL;
    uint16_t* view = static_cast<uint16_t*>(qv_map_user(pages, bytes));
    if (view == nullptr) {
        qv_unlock_pages(pages, bytes);
        return kEINVAL;
    }
    int32_t s = 0;
    {
        BusLockHolder bus(m_BusLock);
        if (op == 0)
            s = flash_program_page_internal(address, bytes, view);
        else if (op == 1)
            s = flash_read_page_internal(address, bytes, view);
        else
            BPISecuredRead(address, bytes, view);
    }
    qv_unmap_user(view);
    qv_unlock_pages(pages, bytes);
    return s;
}

int32_t CKX460ML_DEVICE::rpc_flash_reset()
{
    BusLockHolder bus(m_BusLock);
    const uint32_t kind = m_FlashParams.m_FlashKind;
    if (kind == 0)
        return kEACCES;
    if (kind != 1)
        return 0;
    BPISetSelect(false);
    BPIFlashWriteToAddress(0x555, 0xF0);
    BPIFlashWriteToAddress(0x555, 0xF0);
    BPIUnlock();
    BPIFlashWriteToAddress(0x555, 0xF0);
    BPIFlashWriteToAddress(0x555, 0xF0);
    BPISetSelect(false);
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_flash_unlock_all()
{
    BusLockHolder bus(m_BusLock);
    switch (m_FlashParams.m_FlashKind) {
    case 1:
        BPIUnlock();
        BPIFlashWriteToAddress(0x555, 0xC0);
        BPIFlashWriteToAddress(0x555, 0x80);
        BPIFlashWriteToAddress(0, 0x30);
        FlashWaitWrite(1000, 10);
        BPIFlashWriteToAddress(0x555, 0x90);
        BPIFlashWriteToAddress(0, 0x00);
        return 0;
    case 2:
    case 3: return FlashSpiSetProtection(0x00, false);
    default: return kEACCES;
    }
}

int32_t CKX460ML_DEVICE::FlashSpiSetProtection(uint8_t bits, bool protect)
{
    uint8_t status = 0;
    int32_t s = FlashSpiReadByte(0x05, &status);
    if (s != 0)
        return s;
    if (protect ? (status & 0x7C) == bits : status <= 3)
        return 0;
    uint8_t configuration = 0;
    s = FlashSpiReadByte(0x35, &configuration);
    if (s == 0)
        s = flash_spi_writeEnable(true);
    const uint8_t cmd[3] = {0x01, bits, configuration};
    if (s == 0)
        s = flash_spi_xfer(cmd, 3, nullptr, 0, nullptr, 0);
    if (s != 0)
        return s;
    FlashWaitWrite(1000, 10);
    return flash_spi_writeEnable(false);
}

int32_t CKX460ML_DEVICE::rpc_flash_lock_pages(uint32_t first, uint32_t second)
{
    BusLockHolder bus(m_BusLock);
    switch (m_FlashParams.m_FlashKind) {
    case 1: {
        if (second <= 1)
            return 0;
        // Indexes of m_SectorSize words, programmed at m_SectorSize × index:
        // each index steps over two erase sectors, as the flasher expects.
        const uint32_t size = m_FlashParams.m_SectorSize;
        const uint32_t last = (m_FlashParams.m_FlashSize / 2 - 1) / size; // nothing past the flash
        const uint32_t from = first / 2 / size;
        uint32_t to = uint32_t((uint64_t(first / 2) + second / 2 - 1) / size);
        if (to > last)
            to = last;
        BPIUnlock();
        BPIFlashWriteToAddress(0x555, 0xC0);
        for (uint32_t index = from; index <= to; ++index) {
            BPIFlashWriteToAddress(0x555, 0xA0);
            BPIFlashWriteToAddress(size * index, 0x00);
            FlashWaitWrite(1000, 10);
        }
        BPIFlashWriteToAddress(0x555, 0x90);
        BPIFlashWriteToAddress(0, 0x00);
        return 0;
    }
    case 2:
    case 3:
        if (first != 0 && second != m_FlashParams.m_ProtectBoundary)
            return kEINVAL;
        return FlashSpiSetProtection(0x38, true);
    default: return kEACCES;
    }
}

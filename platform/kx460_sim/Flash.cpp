// The flash models.
#include "Flash.h"

namespace kx460sim {

std::array<uint8_t, FlashArray::kPage>& FlashArray::page(uint32_t address)
{
    auto it = m_Pages.find(address / kPage);
    if (it == m_Pages.end()) {
        it = m_Pages.emplace(address / kPage, std::array<uint8_t, kPage>{}).first;
        it->second.fill(0xFF);
    }
    return it->second;
}

uint8_t FlashArray::read(uint32_t address) const
{
    address %= kBytes;
    auto it = m_Pages.find(address / kPage);
    return it == m_Pages.end() ? 0xFF : it->second[address % kPage];
}

void FlashArray::program(uint32_t address, uint8_t value)
{
    address %= kBytes;
    page(address)[address % kPage] &= value;
}

void FlashArray::set(uint32_t address, uint8_t value)
{
    address %= kBytes;
    page(address)[address % kPage] = value;
}

void FlashArray::erase(uint32_t first, uint32_t bytes)
{
    for (uint32_t p = first / kPage; p < (first + bytes) / kPage; ++p)
        m_Pages.erase(p);
}

// ---- BPI --------------------------------------------------------------------

void BpiFlash::write(uint32_t word, uint16_t value, uint64_t now)
{
    word &= 0xFFFFFF;
    const uint8_t cmd = uint8_t(value);
    if (busy(now)) {
        refused += 1;
        return;
    }
    if (m_BufferState == 1) { // the word count − 1, at the sector's address
        m_BufferLeft = uint32_t(value) + 1;
        m_BufferState = 2;
        m_Buffer.clear();
        return;
    }
    if (m_BufferState == 2) {
        if (m_BufferLeft > 0) {
            m_Buffer.emplace_back(word, value);
            m_BufferLeft -= 1;
            return;
        }
        m_BufferState = 0;
        if (cmd == 0x29 && word / kSectorWords == m_BufferSector) {
            if (Protected(word)) {
                refused += 1;
                return;
            }
            for (auto& [w, v] : m_Buffer) {
                array.program(2 * w, uint8_t(v));
                array.program(2 * w + 1, uint8_t(v >> 8));
            }
            m_BusyUntil = now + kProgramNs;
        } else {
            refused += 1; // an aborted buffer
        }
        return;
    }
    if (cmd == 0xF0) { // reset to reading the array (not out of the protection set)
        m_Cycle = 0;
        m_EraseSetup = false;
        if (m_Mode == kSecured)
            m_Mode = kArray;
        return;
    }
    if (m_Mode == kProtection || m_Mode == kSecured) {
        // Commands of the set without unlock cycles, then the exit pair.
        if (m_ExitSetup) {
            m_ExitSetup = false;
            if (cmd == 0x00) {
                m_Mode = kArray;
                m_Cycle = 0;
                return;
            }
        }
        if (m_Mode == kProtection) {
            if (m_ProtectSetup) {
                m_ProtectSetup = false;
                if (cmd == 0x00) {
                    protectedSectors.insert(word / kSectorWords);
                    m_BusyUntil = now + kProgramNs;
                }
                return;
            }
            if (m_ClearSetup) {
                m_ClearSetup = false;
                if (cmd == 0x30 && word == 0) {
                    protectedSectors.clear();
                    m_BusyUntil = now + kEraseNs;
                }
                return;
            }
            if (word == 0x555 && cmd == 0xA0) {
                m_ProtectSetup = true;
                return;
            }
            if (word == 0x555 && cmd == 0x80) {
                m_ClearSetup = true;
                return;
            }
        }
        if (word == 0x555 && cmd == 0x90) {
            m_ExitSetup = true;
            return;
        }
        // The secured region's entry and exit also come with unlock cycles.
    }
    if (m_Cycle == 0) {
        if (word == 0x555 && cmd == 0xAA)
            m_Cycle = 1;
        return;
    }
    if (m_Cycle == 1) {
        m_Cycle = word == 0x2AA && cmd == 0x55 ? 2 : 0;
        return;
    }
    // Unlocked.
    m_Cycle = 0;
    if (m_EraseSetup) {
        m_EraseSetup = false;
        if (cmd == 0x30) {
            if (Protected(word)) {
                refused += 1;
                return;
            }
            const uint32_t sector = word / kSectorWords;
            array.erase(sector * kSectorWords * 2, kSectorWords * 2);
            m_BusyUntil = now + kEraseNs;
        }
        return;
    }
    if (word == 0x555 && cmd == 0x80) {
        m_EraseSetup = true;
    } else if (cmd == 0x25) {
        m_BufferState = 1;
        m_BufferSector = word / kSectorWords;
    } else if (word == 0x555 && cmd == 0x88) {
        m_Mode = kSecured;
    } else if (word == 0x555 && cmd == 0xC0) {
        m_Mode = kProtection;
    } else if (word == 0x555 && cmd == 0x90 && m_Mode == kSecured) {
        m_ExitSetup = true;
    }
}

uint16_t BpiFlash::read(uint32_t word, uint64_t now) const
{
    word &= 0xFFFFFF;
    if (busy(now))
        return 0xFFFF; // status polling is not modelled beyond the busy line
    if (m_Mode == kSecured) {
        const uint32_t b = (2 * word) % secured.size();
        return uint16_t(secured[b] | secured[b + 1] << 8);
    }
    if (m_Mode == kProtection)
        return Protected(word) ? 0 : 1; // a sector's PPB: 0 protected
    return uint16_t(array.read(2 * word) | array.read(2 * word + 1) << 8);
}

// ---- SPI --------------------------------------------------------------------

bool SpiFlash::Protected(uint32_t address) const
{
    const uint8_t bp = status & 0x7C;
    if (bp == 0)
        return false;
    if (bp == 0x38)
        return address < 0x1000000;
    return true;
}

void SpiFlash::select(uint64_t)
{
    m_In.clear();
    m_ReadAt = 0;
}

uint8_t SpiFlash::byte(uint8_t out, uint64_t now)
{
    m_In.push_back(out);
    const uint8_t cmd = m_In[0];
    const std::size_t n = m_In.size();
    switch (cmd) {
    case 0x05: return n > 1 ? Status(now) : 0xFF;
    case 0x35: return n > 1 ? configuration : 0xFF;
    case 0x13:
        if (n == 5)
            m_ReadAt = uint32_t(m_In[1]) << 24 | m_In[2] << 16 | m_In[3] << 8 | m_In[4];
        if (n > 5)
            return busy(now) ? 0xFF : array.read(m_ReadAt++);
        return 0xFF;
    case 0x4B: return n > 5 && n <= 21 ? uniqueId[n - 6] : 0xFF;
    default: return 0xFF;
    }
}

void SpiFlash::deselect(uint64_t now)
{
    if (m_In.empty())
        return;
    const uint8_t cmd = m_In[0];
    const std::size_t n = m_In.size();
    if (cmd == 0x06 || cmd == 0x04) {
        if (n == 1 && !busy(now))
            status = uint8_t(cmd == 0x06 ? status | 2 : status & ~2);
        return;
    }
    if (cmd != 0x01 && cmd != 0xDC && cmd != 0x12)
        return;
    // A write: refused without the write-enable latch or while one runs.
    if (!(status & 2) || busy(now)) {
        refused += 1;
        return;
    }
    status &= uint8_t(~2);
    const uint32_t at = n >= 5 ? uint32_t(m_In[1]) << 24 | m_In[2] << 16 | m_In[3] << 8 | m_In[4] : 0;
    if (cmd == 0x01) {
        if (n >= 2)
            status = uint8_t((status & 0x83) | (m_In[1] & 0x7C));
        if (n >= 3)
            configuration = m_In[2];
        m_BusyUntil = now + kStatusNs;
    } else if (cmd == 0xDC && n == 5) {
        const uint32_t sector = at % FlashArray::kBytes / kSectorBytes * kSectorBytes;
        if (Protected(sector)) {
            refused += 1;
            return;
        }
        array.erase(sector, kSectorBytes);
        m_BusyUntil = now + kEraseNs;
    } else if (cmd == 0x12 && n > 5) {
        if (Protected(at % FlashArray::kBytes)) {
            refused += 1;
            return;
        }
        // Within its 256-byte page: past the end the address wraps to the page's start.
        const uint32_t page = at & ~0xFFu;
        for (std::size_t i = 5; i < n; ++i)
            array.program(page | ((at + uint32_t(i - 5)) & 0xFF), m_In[i]);
        m_BusyUntil = now + kProgramNs;
    }
}

} // namespace kx460sim

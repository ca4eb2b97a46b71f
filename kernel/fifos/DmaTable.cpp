// CKX460ML_DEVICE: the board's DMA page table in kernel pages, its channel
// windows, the map log and remote function 38.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kENOMEM = -12;
constexpr uint32_t kDmaOn = 1u << 31;
constexpr uint32_t kCoherentTag = 0x4B584D44; // "DMXK"

// Dummy page contents: even bytes 0x80, odd byte i from the pattern.
void FillDummy(uint32_t* page, uint32_t kind)
{
    uint8_t* b = reinterpret_cast<uint8_t*>(page);
    for (uint32_t i = 0; i < QV_PAGE_SIZE; ++i) {
        uint8_t v;
        switch (kind) {
        case CKX460ML_DEVICE::kDummyA: v = (i & 1) ? uint8_t(-int32_t(i)) : 0x80; break;
        case CKX460ML_DEVICE::kDummyZ: v = 0; break;
        case CKX460ML_DEVICE::kDummyC: v = (i & 1) ? uint8_t(i) : 0x80; break;
        default: v = (i & 1) ? 0x40 : 0x80; break; // P and Q
        }
        b[i] = v;
    }
}

bool RunFits(uint32_t first, uint32_t count)
{
    return first < CKX460ML_DEVICE::kDmaEntries && count <= CKX460ML_DEVICE::kDmaEntries - first;
}

} // namespace

void CKX460ML_DEVICE::SetDmaEntry(uint32_t entry, uint32_t frame)
{
    // The board reads entries while they change: one aligned 32-bit store each.
    uint32_t* page = m_DmaEntryPages[entry / kDmaEntriesPerPage].m_Address;
    __atomic_store_n(&page[entry % kDmaEntriesPerPage], frame, __ATOMIC_RELAXED);
}

uint32_t CKX460ML_DEVICE::GetDmaEntry(uint32_t entry) const
{
    if (!IsDMATableHeld() || entry >= kDmaEntries)
        return 0;
    const uint32_t* page = m_DmaEntryPages[entry / kDmaEntriesPerPage].m_Address;
    return __atomic_load_n(&page[entry % kDmaEntriesPerPage], __ATOMIC_RELAXED);
}

int32_t CKX460ML_DEVICE::InitDMATable()
{
    if (IsDMATableHeld())
        return 0;
    m_DmaMapCount = 0;
    // The table lives in kernel pages, so no client can aim the board's DMA
    // at pages of its choosing. A frame number is the bus address >> 12 in
    // 32 bits: a page above that cannot be named and counts as a failure.
    auto alloc = [this](CDmaPage& p) {
        p.m_Address = static_cast<uint32_t*>(qv_dma_alloc_coherent(m_PciDevice, QV_PAGE_SIZE, &p.m_Bus, kCoherentTag));
        if (p.m_Address && (p.m_Bus >> 12) > 0xFFFFFFFFull) {
            qv_dma_free_coherent(m_PciDevice, QV_PAGE_SIZE, p.m_Address, p.m_Bus);
            p.m_Address = nullptr;
        }
        return p.m_Address != nullptr;
    };
    bool ok = alloc(m_DmaDirectory);
    for (uint32_t i = 0; ok && i < kDmaEntryPages; ++i)
        ok = alloc(m_DmaEntryPages[i]);
    for (uint32_t i = 0; ok && i < kDummyPages; ++i)
        ok = alloc(m_DmaDummies[i]);
    if (!ok) {
        FreeDMATable();
        return kENOMEM;
    }
    m_DmaDirectoryFrame = uint32_t(m_DmaDirectory.m_Bus >> 12);
    __builtin_memset(m_DmaDirectory.m_Address, 0, QV_PAGE_SIZE);
    for (uint32_t i = 0; i < kDmaEntryPages; ++i)
        m_DmaDirectory.m_Address[i] = uint32_t(m_DmaEntryPages[i].m_Bus >> 12);
    for (uint32_t i = 0; i < kDummyPages; ++i) {
        m_DmaDummyFrames[i] = uint32_t(m_DmaDummies[i].m_Bus >> 12);
        FillDummy(m_DmaDummies[i].m_Address, i);
    }
    for (uint32_t i = 0; i < kDmaEntryPages; ++i)
        for (uint32_t j = 0; j < kDmaEntriesPerPage; ++j)
            m_DmaEntryPages[i].m_Address[j] = m_DmaDummyFrames[kDummyC];
    return 0;
}

void CKX460ML_DEVICE::FreeDMATable()
{
    auto release = [this](CDmaPage& p) {
        if (p.m_Address)
            qv_dma_free_coherent(m_PciDevice, QV_PAGE_SIZE, p.m_Address, p.m_Bus);
        p = CDmaPage{};
    };
    constexpr uint32_t kOrder[kDummyPages] = {kDummyC, kDummyA, kDummyZ, kDummyQ, kDummyP};
    for (uint32_t i : kOrder)
        release(m_DmaDummies[i]);
    for (CDmaPage& p : m_DmaEntryPages)
        release(p);
    release(m_DmaDirectory);
    m_DmaDirectoryFrame = 0;
    __builtin_memset(m_DmaDummyFrames, 0, sizeof m_DmaDummyFrames);
}

void CKX460ML_DEVICE::DeinitDMATable()
{
    m_DmaMapCount = 0;
    FreeDMATable();
}

void CKX460ML_DEVICE::SetupMixerAndDMA()
{
    const uint32_t* mix = m_InitParams.m_MixerConfig;
    uint32_t v = XReadReg(MIXER_CSR_REG);
    v = (v & 0xE000FFFF) | (mix[0] & 0x3F) << 16 | (mix[1] & 0x3F) << 22 | (mix[2] & 1) << 28;
    XWriteReg(MIXER_CSR_REG, v);

    if (IsDMATableHeld()) {
        for (uint32_t c = 0; c < kChannels; ++c) {
            if (m_InitParams.m_OutputsMask >> c & 1) {
                InitMap_DMA(256, c * 32768 + 16384, m_DmaDummyFrames[kDummyZ]);
                InitMap_DMA(8192, c * 32768, m_DmaDummyFrames[kDummyA]);
            } else {
                InitMap_DMA(16384, c * 32768, m_DmaDummyFrames[kDummyC]);
                InitMap_DMA(1024, c * 32768 + 16384, m_DmaDummyFrames[kDummyC]);
            }
        }
    }

    if (m_FirmwareLoaded) {
        XWriteReg(DMA_CSR_REG, 0);
        uint32_t csr = XReadReg(DMA_CSR_REG);
        XWriteReg(PAGE_ADDR_CSR_REG, m_DmaDirectoryFrame);
        (void)XReadReg(PAGE_ADDR_CSR_REG);
        XWriteReg(DMA_CSR_REG, csr | kDmaOn);
    }
}

void CKX460ML_DEVICE::Map_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo, uint64_t transferNo,
                              uint32_t restoreValue, uint32_t testValue)
{
    if (!IsDMATableHeld() || count == 0 || count > kDmaMaxRun || !RunFits(first, count))
        return;
    if (m_DmaMapCount >= kDmaMapLogSize)
        return;
    m_DmaMapLog[m_DmaMapCount++] = CDmaMapRecord{transferNo, count, first, fifo, restoreValue};
    bool toDummy = m_InitParams.m_DmaToDummyPages != 0;
    for (uint32_t i = 0; i < count; ++i)
        SetDmaEntry(first + i, toDummy ? testValue : list[i]);
}

void CKX460ML_DEVICE::Map_H2B_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo,
                                  uint64_t transferNo)
{
    Map_DMA(list, count, first, fifo, transferNo, m_DmaDummyFrames[kDummyA], m_DmaDummyFrames[kDummyP]);
}

void CKX460ML_DEVICE::Map_B2H_DMA(const uint32_t* list, uint32_t count, uint32_t first, uint32_t fifo,
                                  uint64_t transferNo)
{
    Map_DMA(list, count, first, fifo, transferNo, m_DmaDummyFrames[kDummyC], m_DmaDummyFrames[kDummyQ]);
}

void CKX460ML_DEVICE::Map_DMA_NR(const uint32_t* list, uint32_t count, uint32_t first)
{
    if (!IsDMATableHeld() || count < 1 || count > kDmaMaxRun || !RunFits(first, count))
        return;
    for (uint32_t i = 0; i < count; ++i)
        SetDmaEntry(first + i, list[i]);
}

void CKX460ML_DEVICE::InitMap_DMA(uint32_t count, uint32_t first, uint32_t value)
{
    if (!IsDMATableHeld() || count == 0 || !RunFits(first, count))
        return;
    for (uint32_t i = 0; i < count; ++i)
        SetDmaEntry(first + i, value);
}

bool CKX460ML_DEVICE::Unmap_DMA(uint32_t fifo, uint64_t transferNo)
{
    bool removed = false;
    for (uint32_t i = m_DmaMapCount; i-- > 0;) {
        const CDmaMapRecord r = m_DmaMapLog[i];
        if (r.m_Fifo != fifo || r.m_TransferNo != transferNo)
            continue;
        InitMap_DMA(r.m_Count, r.m_First, r.m_Restore);
        for (uint32_t j = i; j + 1 < m_DmaMapCount; ++j)
            m_DmaMapLog[j] = m_DmaMapLog[j + 1];
        --m_DmaMapCount;
        removed = true;
    }
    return removed;
}

bool CKX460ML_DEVICE::Unmap_DMA_Fifo(uint32_t fifo)
{
    bool removed = false;
    for (uint32_t i = m_DmaMapCount; i-- > 0;) {
        const CDmaMapRecord r = m_DmaMapLog[i];
        if (r.m_Fifo != fifo)
            continue;
        InitMap_DMA(r.m_Count, r.m_First, r.m_Restore);
        for (uint32_t j = i; j + 1 < m_DmaMapCount; ++j)
            m_DmaMapLog[j] = m_DmaMapLog[j + 1];
        --m_DmaMapCount;
        removed = true;
    }
    return removed;
}

void CKX460ML_DEVICE::FlushCPUCache(const void*, uint32_t)
{
    // The table and the frames are coherent DMA memory on this platform.
}

bool CKX460ML_DEVICE::GetDmaWindow(uint32_t fifo, uint32_t slot, uint32_t* picture, uint32_t* second)
{
    const _tag_C460BoardInitParams& p = m_InitParams;
    uint32_t c;
    bool capture = false, soundOut = false;
    if (fifo >= 1 && fifo <= 8) {
        c = fifo - 1;
    } else if (fifo >= 9 && fifo <= 16) {
        c = fifo - 9;
        capture = true;
    } else if (fifo >= 17 && fifo <= 24) {
        c = fifo - 17;
        soundOut = true;
    } else if (fifo >= 25 && fifo <= 32) {
        c = fifo - 25;
        capture = true;
    } else if (fifo >= 33 && fifo <= 40) {
        c = fifo - 33;
    } else {
        return false;
    }
    const uint32_t s = slot;
    *picture = c * 32768 + s * 4096;
    *second = c * 32768 + 16384 + (soundOut ? 0 : s * 256);

    auto links = [this](uint32_t control) { return XReadRegCached(control) >> 28 & 3; };
    if (capture && c == 0) {
        if (p.m_QuadLinkInputs && links(0x100) == 3) {
            *picture = s << 14;
            *second = 65536 + s * 256;
        } else if (p.m_DualLinkInputs01 && links(0x100) == 2) {
            *picture = s << 13;
            *second = 32768 + s * 256;
        }
    } else if (capture && c == 2) {
        if (p.m_DualLinkInputs23 && links(0x180) == 2) {
            *picture = (s << 13) + 65536;
            *second = 98304 + s * 256;
        }
    } else if (!capture && !soundOut && c == 4) {
        if (p.m_QuadLinkOutputs)
            *picture = (s << 14) + 131072;
        else if (p.m_DualLinkOutputs45)
            *picture = (s << 13) + 131072;
    } else if (!capture && !soundOut && c == 6) {
        if (p.m_DualLinkOutputs67)
            *picture = (s << 13) + 196608;
    } else if (soundOut && c == 4) {
        if (p.m_QuadLinkOutputs)
            *second = 196608;
        else if (p.m_DualLinkOutputs45)
            *second = 163840;
    } else if (soundOut && c == 6) {
        if (p.m_DualLinkOutputs67)
            *second = 229376;
    }
    return true;
}

int32_t CKX460ML_DEVICE::rpc_get_sgdma_table_size(CUserSpacePtr<uint32_t> out) { return out.CopyOut(kSgDmaTableSize); }

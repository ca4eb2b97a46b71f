// CKX460ML_DEVICE: frame FIFOs, their shared ring and change bracket,
// remote functions 7-12, 19, 20, 22 and 23, and the close clean-up.
#include "device/CKX460ML_DEVICE.h"
#include "fifos/FifoRing.h"

namespace {
using namespace fiforing;

constexpr int32_t kEACCES = -13;
constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;

constexpr uint32_t kFirstBytes = 1016; // the header and the first descriptor's reach
constexpr uint32_t kSoundAreaMin = 1048576;
constexpr uint32_t kPageListTag = 0x30464946;

bool ValidFifo(uint32_t fifo) { return fifo >= 1 && fifo <= CKX460ML_DEVICE::kFifos; }
bool IsSoundOutput(uint32_t fifo) { return fifo >= 17 && fifo <= 24; }
bool IsRawCapture(uint32_t fifo) { return fifo >= 25 && fifo <= 32; }

// What a detach gives back once the record no longer names it.
struct FifoResources {
    tag_CHardFifoHeader* header;
    uint32_t* pageList;
    qv_pages_t* dataPages;
    qv_pages_t* headerPages;
    uint32_t headerSize, dataSize, pages, direction;
};

} // namespace

uint32_t CKX460ML_DEVICE::DMADirection(uint32_t fifo)
{
    return ((fifo - 9) & ~0x17u) == 0 ? QV_DMA_FROM_DEVICE : QV_DMA_TO_DEVICE;
}

const CSyncGenerator* CKX460ML_DEVICE::GetSGForFifo(uint32_t fifo) const
{
    uint32_t m = GetModeMappingForFifo(fifo);
    return (m >= 1 && m <= 4) ? &m_SyncGen[m - 1] : nullptr;
}

const tag_CFrameLayout* CKX460ML_DEVICE::GetFLForFifo(uint32_t fifo) const
{
    const CSyncGenerator* g = GetSGForFifo(fifo);
    return g ? &g->m_Layout : nullptr;
}

void CKX460ML_DEVICE::StopFifo(CFifo& f)
{
    f.m_Stopped = 1;
    f.m_Streaming = 0;
    f.m_Running = 0;
    Unmap_DMA_Fifo(uint32_t(&f - m_Fifo));
}

bool CKX460ML_DEVICE::CheckFifoHeader(CFifo& f)
{
    const tag_CHardFifoHeader* h = f.m_Header;
    Ring ring;
    bool ok = Load(h->m_HeaderSize) == f.m_HeaderSize && Load(h->m_DataSize) == f.m_DataSize &&
              Load(h->m_SlotCount) == f.m_SlotCount && ReadRing(f, &ring);
    if (!ok)
        StopFifo(f);
    return ok;
}

void CKX460ML_DEVICE::DropOldest(CFifo& f)
{
    tag_CHardFifoHeader* h = f.m_Header;
    Ring ring;
    if (!ReadRing(f, &ring) || ring.empty())
        return;
    BeginChange(h);
    Store(Slot(h, ring.r).m_Queued, 0u);
    Store(h->m_ReadIndex, ring.next(ring.r));
    EndChange(h);
}

uint32_t CKX460ML_DEVICE::GetFifoFrameBuff(CFifo& f, uint32_t size, uint32_t* offset)
{
    Ring ring;
    if (!f.IsAttached() || f.m_SlotCount == 0 || !ReadRing(f, &ring))
        return 0;
    const uint64_t d = f.m_DataSize;
    if (size > d || ring.full())
        return 0;
    if (ring.empty()) {
        *offset = 0;
        return 1;
    }
    const tag_CHardFifoFrameDescr& last = Slot(f.m_Header, ring.w == 0 ? ring.s - 1 : ring.w - 1);
    const uint64_t end = uint64_t(Load(last.m_Offset)) + Load(last.m_Size);
    const uint64_t start = Load(Slot(f.m_Header, ring.r).m_Offset);
    // Frames the client queued outside the data area: nothing can be placed
    // after them, and the FIFO stops.
    if (end > d || start > d) {
        StopFifo(f);
        return 0;
    }
    if (start >= end) {
        if (start - end < size)
            return 0;
        *offset = uint32_t(end);
        return 1;
    }
    if (d - end >= size) {
        *offset = uint32_t(end);
        return 1;
    }
    if (start >= size) {
        *offset = 0;
        return 1;
    }
    return 0;
}

uint32_t CKX460ML_DEVICE::GetFifoFrameBuffAgr(CFifo& f, uint32_t size, uint32_t* offset)
{
    for (uint32_t tries = 0; f.IsAttached() && tries <= f.m_SlotCount; ++tries) {
        if (GetFifoFrameBuff(f, size, offset))
            return 1;
        Ring ring;
        if (f.m_Stopped || !ReadRing(f, &ring) || ring.empty())
            return 0;
        const tag_CHardFifoFrameDescr& oldest = Slot(f.m_Header, ring.r);
        if (Load(oldest.m_HoldFrame) || Load(oldest.m_Field[0].m_FldPending) || Load(oldest.m_Field[1].m_FldPending))
            return 0;
        DropOldest(f);
    }
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_set_board_fifo_buff(qv_file_t* file, uint32_t fifo, qv_uaddr_t buffer, uint32_t,
                                                 CUserSpacePtr<uint32_t> status)
{
    if (status.CopyOut(0) != 0)
        return kEFAULT;
    if (!ValidFifo(fifo))
        return kEINVAL;
    m_Lock.Lock();
    bool attached = m_Fifo[fifo].IsAttached();
    m_Lock.Unlock();
    if (attached)
        return kEACCES;
    if (buffer == 0)
        return kEINVAL;

    // The sizes are read once, from a short-lived view of the buffer's start.
    qv_pages_t* first = nullptr;
    if (!qv_lock_pages(&first, buffer, kFirstBytes))
        return kEINVAL;
    const tag_CHardFifoHeader* peek = static_cast<const tag_CHardFifoHeader*>(qv_map_user(first, kFirstBytes));
    if (!peek) {
        qv_unlock_pages(first, kFirstBytes);
        return kEINVAL;
    }
    const uint32_t h = Load(peek->m_HeaderSize), d = Load(peek->m_DataSize), s = Load(peek->m_SlotCount);
    qv_unmap_user(const_cast<tag_CHardFifoHeader*>(peek));
    qv_unlock_pages(first, kFirstBytes);

    if (IsSoundOutput(fifo) && d < kSoundAreaMin)
        return 0;
    // Sound output uses no descriptors; every other FIFO needs its ring in H.
    if (h < KX460ML_FIFO_HEADER_BYTES)
        return kEINVAL;
    if (!IsSoundOutput(fifo) && (s == 0 || KX460ML_FIFO_HEADER_BYTES + uint64_t(KX460ML_FIFO_DESCR_BYTES) * s > h))
        return kEINVAL;

    uint8_t progressive = 0;
    if (const tag_CFrameLayout* l = GetFLForFifo(fifo))
        progressive = l->m_Progressive != 0;
    if (fifo >= 33 && fifo <= 40)
        progressive = 1;

    FifoResources res = {nullptr, nullptr, nullptr, nullptr, h, d, d / QV_PAGE_SIZE, DMADirection(fifo)};
    auto giveBack = [this](FifoResources& r, uint32_t mapped) {
        for (uint32_t i = 0; i < mapped; ++i)
            qv_pci_dma_unmap_page(m_PciDevice, uint64_t(r.pageList[i]) << 12, r.direction);
        if (r.pageList)
            qv_vfree(r.pageList);
        if (r.dataPages)
            qv_unlock_pages(r.dataPages, r.dataSize);
        if (r.header)
            qv_unmap_user(r.header);
        if (r.headerPages)
            qv_unlock_pages(r.headerPages, r.headerSize);
    };
    bool ok = qv_lock_pages(&res.headerPages, buffer, h) != 0;
    if (ok)
        res.header = static_cast<tag_CHardFifoHeader*>(qv_map_user(res.headerPages, h));
    ok = ok && res.header;
    if (ok && d > 0)
        ok = qv_lock_pages(&res.dataPages, buffer + h, d) != 0;
    if (ok && res.pages > 0) {
        res.pageList = static_cast<uint32_t*>(qv_vmalloc(uint64_t(res.pages) * 4, kPageListTag + (fifo << 24)));
        ok = res.pageList != nullptr;
    }
    uint32_t mapped = 0;
    for (; ok && mapped < res.pages; ++mapped) {
        uint64_t bus =
            qv_pci_dma_map_page(m_PciDevice, res.dataPages, nullptr, uint64_t(mapped) * QV_PAGE_SIZE, res.direction);
        if (bus == 0 || (bus >> 12) > 0xFFFFFFFFull) {
            if (bus)
                qv_pci_dma_unmap_page(m_PciDevice, bus, res.direction);
            ok = false;
            break;
        }
        res.pageList[mapped] = uint32_t(bus >> 12);
    }
    if (!ok) {
        giveBack(res, mapped);
        return 0;
    }

    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    if (f.IsAttached()) {
        // Another caller attached it meanwhile.
        m_Lock.Unlock();
        giveBack(res, mapped);
        return kEACCES;
    }
    const uint64_t event = f.m_FifoEvent;
    __builtin_memset(&f, 0, sizeof f);
    f.m_FifoEvent = event;
    f.m_Header = res.header;
    f.m_PageList = res.pageList;
    f.m_DataPages = res.dataPages;
    f.m_HeaderPages = res.headerPages;
    f.m_HeaderSize = h;
    f.m_DataSize = d;
    f.m_SlotCount = IsSoundOutput(fifo) ? 0 : s;
    f.m_Pages = res.pages;
    f.m_Direction = res.direction;
    f.m_Progressive = progressive;
    f.m_FormatWord = -1;
    f.m_Owner = file;
    m_Lock.Unlock();
    return status.CopyOut(1) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_reset_board_fifo_buff(uint32_t fifo)
{
    if (!ValidFifo(fifo))
        return kEINVAL;
    CFifo& f = m_Fifo[fifo];
    m_Lock.Lock();
    f.m_Streaming = 0;
    if (m_Closing.load())
        f.m_Running = 0;
    Unmap_DMA_Fifo(fifo);
    m_Lock.Unlock();
    if (!m_Closing.load()) {
        // A running transfer notices the stop at its next frame boundary.
        for (int i = 0; i < 10; ++i) {
            m_Lock.Lock();
            bool running = f.m_Running != 0;
            m_Lock.Unlock();
            if (!running)
                break;
            qv_sleep_us(10000);
        }
        m_Lock.Lock();
        Unmap_DMA_Fifo(fifo);
        bool still = f.m_Running != 0;
        f.m_Running = 0;
        m_Lock.Unlock();
        if (still)
            qv_sleep_us(100000);
    }

    m_Lock.Lock();
    // The board keeps reading a sound output's window whether or not the FIFO
    // streams: it must not read the pages given back below.
    uint32_t picture = 0, window = 0;
    if (fifo >= 17 && fifo <= 24 && GetDmaWindow(fifo, 0, &picture, &window))
        InitMap_DMA(256, window, m_DmaDummyFrames[kDummyZ]);
    FifoResources res = {f.m_Header,     f.m_PageList, f.m_DataPages, f.m_HeaderPages,
                         f.m_HeaderSize, f.m_DataSize, f.m_Pages,     f.m_Direction};
    const uint64_t event = f.m_FifoEvent;
    __builtin_memset(&f, 0, sizeof f);
    f.m_FifoEvent = event;
    m_Lock.Unlock();

    if (!res.header)
        return 0;
    for (uint32_t i = 0; i < res.pages; ++i)
        qv_pci_dma_unmap_page(m_PciDevice, uint64_t(res.pageList[i]) << 12, res.direction);
    if (res.pageList)
        qv_vfree(res.pageList);
    if (res.dataPages)
        qv_unlock_pages(res.dataPages, res.dataSize);
    qv_unmap_user(res.header);
    qv_unlock_pages(res.headerPages, res.headerSize);
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_get_board_fifo_frame_buff(uint32_t fifo, uint32_t size, CUserSpacePtr<uint32_t> offset,
                                                       CUserSpacePtr<uint32_t> found)
{
    if (!ValidFifo(fifo))
        return kEINVAL;
    if (found.CopyOut(0) != 0)
        return kEFAULT;
    uint32_t where = 0, placed = 0;
    int32_t result = 0;
    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached())
        result = kEACCES;
    else if (f.m_Stopped || f.m_SlotCount == 0 || !CheckFifoHeader(f))
        result = kEINVAL;
    else
        placed = GetFifoFrameBuff(f, size, &where);
    if (f.m_Stopped)
        result = kEINVAL;
    m_Lock.Unlock();
    if (result != 0)
        return result;
    if (offset.CopyOut(where) != 0 || found.CopyOut(placed) != 0)
        return kEFAULT;
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_add_board_fifo_frame(uint32_t fifo, qv_uaddr_t descriptor, CUserSpacePtr<uint32_t> status)
{
    if (status.CopyOut(0) != 0)
        return kEFAULT;
    if (!ValidFifo(fifo))
        return kEINVAL;
    // Staged in the device: the descriptor is too large for a kernel stack
    // frame, and one caller at a time queues.
    BusLockHolder staging(m_DescriptorStagingLock);
    if (qv_copy_from_user(&m_DescriptorStaging, descriptor, sizeof m_DescriptorStaging) != 0)
        return kEFAULT;
    const tag_CHardFifoFrameDescr& in = m_DescriptorStaging;
    uint32_t queued = 0;
    int32_t result = 0;
    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    Ring ring;
    if (!f.IsAttached()) {
        result = kEACCES;
    } else if (f.m_Stopped || f.m_SlotCount == 0 || !CheckFifoHeader(f) || !ReadRing(f, &ring)) {
        result = kEINVAL;
    } else if (uint64_t(in.m_Offset) + in.m_Size > f.m_DataSize) {
        result = kEINVAL; // a frame outside the data area is refused, not queued
    } else {
        tag_CHardFifoHeader* h = f.m_Header;
        if (!ring.full()) {
            BeginChange(h);
            tag_CHardFifoFrameDescr& slot = Slot(h, ring.w);
            __builtin_memcpy(&slot, &in, sizeof slot);
            Store(slot.m_Queued, 1u);
            Store(h->m_LastFramePresentation, in.m_PresentationFrame);
            Store(h->m_LastFrameSystemTime, in.m_SystemTime);
            Store(h->m_LastFrameTicks, in.m_Ticks);
            Store(h->m_LastFrameVpidFlags, in.m_VpidFlags);
            Store(h->m_WriteIndex, ring.next(ring.w));
            EndChange(h);
            queued = 1;
        }
        Store(h->m_FramesQueued, uint64_t{1});
        f.m_FramesQueued = 1;
    }
    m_Lock.Unlock();
    if (result != 0)
        return result;
    return status.CopyOut(queued) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_skip_board_fifo_frame(uint32_t fifo, CUserSpacePtr<uint32_t> status)
{
    if (status.CopyOut(0) != 0)
        return kEFAULT;
    if (!ValidFifo(fifo))
        return kEINVAL;
    uint32_t dropped = 0;
    int32_t result = 0;
    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    Ring ring;
    if (!f.IsAttached()) {
        result = kEACCES;
    } else if (f.m_Stopped || f.m_SlotCount == 0 || !CheckFifoHeader(f) || !ReadRing(f, &ring)) {
        result = kEINVAL;
    } else if (!ring.empty()) {
        const tag_CHardFifoFrameDescr& oldest = Slot(f.m_Header, ring.r);
        if (!Load(oldest.m_HoldFrame) && !Load(oldest.m_Field[0].m_FldPending) &&
            !Load(oldest.m_Field[1].m_FldPending)) {
            DropOldest(f);
            dropped = 1;
        }
    }
    m_Lock.Unlock();
    if (result != 0)
        return result;
    return status.CopyOut(dropped) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_enable_board_fifo_streaming(uint32_t fifo, bool enable, CUserSpacePtr<uint32_t> status)
{
    if (status.CopyOut(0) != 0)
        return kEFAULT;
    if (!ValidFifo(fifo))
        return kEINVAL;
    int32_t result = 0;
    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    if (f.IsAttached() && f.m_Stopped)
        result = kEINVAL;
    else if (f.IsAttached())
        f.m_Streaming = enable;
    m_Lock.Unlock();
    if (result != 0)
        return result;
    return status.CopyOut(1) == 0 ? 0 : kEFAULT;
}

int32_t CKX460ML_DEVICE::rpc_reconnect_rawsdi(uint32_t fifo)
{
    if (!IsRawCapture(fifo))
        return kEINVAL;
    m_Lock.Lock();
    m_Fifo[fifo].m_RawReconnect = 1;
    m_Lock.Unlock();
    return 0;
}

int32_t CKX460ML_DEVICE::rpc_set_fifo_event(uint32_t fifo) { return IsRawCapture(fifo) ? 0 : kEINVAL; }

int32_t CKX460ML_DEVICE::rpc_get_board_fifo_header_copy(uint32_t fifo, qv_uaddr_t destination, uint32_t length)
{
    if (!ValidFifo(fifo))
        return kEINVAL;
    m_Lock.Lock();
    bool fits = m_Fifo[fifo].IsAttached() && m_Fifo[fifo].m_HeaderSize == length;
    m_Lock.Unlock();
    if (!fits || length == 0)
        return kEINVAL;
    qv_pages_t* pages = nullptr;
    if (!qv_lock_pages(&pages, destination, length))
        return kEINVAL;
    void* view = qv_map_user(pages, length);
    if (!view) {
        qv_unlock_pages(pages, length);
        return kEINVAL;
    }
    int32_t result = 0;
    m_Lock.Lock();
    const CFifo& f = m_Fifo[fifo];
    // Detached or re-attached meanwhile: the length no longer names this view.
    if (f.IsAttached() && f.m_HeaderSize == length)
        __builtin_memcpy(view, f.m_Header, length);
    else
        result = kEINVAL;
    m_Lock.Unlock();
    qv_unmap_user(view);
    qv_unlock_pages(pages, length);
    return result;
}

int32_t CKX460ML_DEVICE::rpc_set_board_fifo_atc_options(uint32_t fifo, int64_t offset, uint64_t date, uint32_t mode)
{
    if (fifo < 1 || fifo > 8)
        return kEINVAL;
    int32_t result = 0;
    m_Lock.Lock();
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached()) {
        result = kEINVAL;
    } else {
        f.m_TimeCode.m_Offset = offset;
        f.m_TimeCode.m_Date = date;
        f.m_TimeCode.m_Mode = mode;
    }
    m_Lock.Unlock();
    return result;
}

void CKX460ML_DEVICE::CloseCleanUp(qv_file_t* file)
{
    // The clock block goes with the file that attached it, whoever else stays.
    ReleaseSharedClockInfo(file);
    // The file that brought the board up owns it: its close ends the board's
    // service even while other files hold FIFOs.
    if (m_OpenFiles.load() != 0 && (file == nullptr || file != m_InitOwner)) {
        // Others still have the node open: only what this file attached goes.
        for (uint32_t fifo = 1; fifo <= kFifos; ++fifo) {
            m_Lock.Lock();
            bool owned = m_Fifo[fifo].IsAttached() && m_Fifo[fifo].m_Owner == file;
            m_Lock.Unlock();
            if (owned)
                rpc_reset_board_fifo_buff(fifo);
        }
        return;
    }
    // The last close: the board stops and gives everything back.
    EnableInterrupts(0xFFFFFFFF, false);
    XWriteReg(kChannelDirections, 0xFF);
    uint32_t directions = XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k)
        XWriteReg(0x100 + 0x40 * k, 0);
    XWriteReg(kChannelDirections, directions & ~0xFFu);
    (void)XReadReg(kChannelDirections);
    for (uint32_t k = 0; k < kChannels; ++k)
        XWriteReg(0x100 + 0x40 * k, 0);
    qv_sleep_us(100000);
    if (m_FirmwareLoaded)
        XWriteReg(DMA_CSR_REG, 0);
    // Its pauses come once the board has stopped reading frames, before
    // anything is detached.
    StopTimer();
    qv_sleep_us(10000);
    if (m_FirmwareLoaded)
        XWriteReg(INT_STATUS_CLEAR_CSR_REG, 0xFFFFFFFF);
    m_Closing.store(true);
    for (uint32_t fifo = 1; fifo <= kFifos; ++fifo)
        rpc_reset_board_fifo_buff(fifo);
    m_Closing.store(false);
    if (m_FirmwareLoaded)
        XWriteReg(INT_STATUS_CLEAR_CSR_REG, 0xFFFFFFFF);
    m_Lock.Lock();
    for (uint32_t fifo = 1; fifo <= kFifos; ++fifo)
        Unmap_DMA_Fifo(fifo);
    m_DmaMapCount = 0;
    m_Lock.Unlock();
    DeinitDMATable();
    m_InitOwner = nullptr;
}

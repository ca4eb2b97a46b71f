// CKX460ML_DEVICE: the frame transfers the interrupt path starts for every
// FIFO whose channel reached a field boundary: video capture and playout,
// and the payload identifiers they carry.
#include "device/CKX460ML_DEVICE.h"
#include "fifos/FifoRing.h"

using namespace fiforing;

namespace {

constexpr uint32_t kTailBytes = 65536;
// Control register bits for one playout channel. StartTransferOutputFifo clears these five as a
// group and sets them again from the outcome of the transfer it has just prepared.
constexpr uint32_t kHold = 1u << 1;
constexpr uint32_t kTaken = 1u << 10;
constexpr uint32_t kTimeCodeSent = 1u << 19;
constexpr uint32_t kWrittenOne = 1u << 20;
constexpr uint32_t kWrittenZero = 1u << 21;

// Each channel has its own 0x40-byte register block, so c is the zero-based channel and not the
// FIFO number: c = 2 gives 0x180.
uint32_t Base(uint32_t c) { return 0x100 + 0x40 * c; }
// Rounds up to a page boundary: 4096 stays 4096, 4097 becomes 8192. Mapping works in whole pages,
// so separately mapped areas have to start on one.
uint64_t Round4096(uint64_t v) { return (v + 4095) & ~uint64_t{4095}; }

} // namespace

// Callers turn true into m_Field[0] and false into m_Field[1]. A progressive frame uses entry 0
// whatever the field indicator says.
bool CKX460ML_DEVICE::GetUpperFieldFromField(uint32_t field, uint32_t progressive)
{
    return field == 0 || progressive != 0;
}

// For progressive video each call is a boundary. For interlaced video a nonzero m_FrameStartParity
// starts the frame at indicator 0, and a zero parity starts it at a nonzero indicator.
bool CKX460ML_DEVICE::AtFrameBoundary(const CFifo& f, uint32_t progressive) const
{
    return progressive != 0 || (m_InitParams.m_FrameStartParity != 0) == (f.m_FieldIndicator == 0);
}

// Common opening step of the transfers. Pages stay mapped for one further call: a run logged as 7
// survives the call that moves the number to 8 and is unmapped by the next one. The end routine
// runs then, while m_TransferNo is still 8, which is why the end routines accept fields whose
// number + 1 <= m_TransferNo. A false return means no new transfer may start, though the unmapping
// and the count have already happened.
bool CKX460ML_DEVICE::BeginTransfer(CFifo& f, uint32_t fifo, EndRoutine end)
{
    if (Unmap_DMA(fifo, f.m_TransferNo - 1) && end)
        (this->*end)(fifo);
    // Advances even for a detached or stopped FIFO, so its older mappings still come up for
    // release on later calls.
    f.m_TransferNo += 1;
    if (!f.IsAttached() || f.m_Stopped || f.m_SlotCount == 0 || !CheckFifoHeader(f))
        return false;
    Ring ring;
    ReadRing(f, &ring);
    // Number of occupied slots, allowing for wraparound: w = 1, r = 6, s = 8 gives 3.
    f.m_FramesAtLastTransfer = (ring.w + ring.s - ring.r) % ring.s;
    return true;
}

// Maps each page the byte range touches, starting at window entry `entry`. For at = 0x1800 and
// bytes = 0x1000, first is 1 and end is 3, so pages 1 and 2 are mapped. The run is logged under
// the current m_TransferNo, the key BeginTransfer later unmaps by. On false the FIFO has been
// stopped and the caller must give up the transfer.
bool CKX460ML_DEVICE::MapFifoRun(CFifo& f, uint32_t fifo, uint64_t at, uint64_t bytes, uint32_t entry, bool toHost)
{
    const uint64_t first = at >> 12, end = (at + bytes + 4095) >> 12;
    if (end <= first)
        return true;
    // A run past the page list would map whatever lies beyond it.
    if (end > f.m_Pages) {
        StopFifo(f);
        return false;
    }
    const uint32_t count = uint32_t(end - first);
    if (toHost)
        Map_B2H_DMA(f.m_PageList + first, count, entry, fifo, f.m_TransferNo);
    else
        Map_H2B_DMA(f.m_PageList + first, count, entry, fifo, f.m_TransferNo);
    return true;
}

// Runs on each capture transfer, before the frame boundary test, so the shared header follows a
// format change even while no frame is being captured. `detected` tells whether the layout came
// from the input or from the FIFO's own setting.
void CKX460ML_DEVICE::WriteCaptureFormat(CFifo& f, const tag_CFrameLayout& l, bool detected)
{
    tag_CHardFifoHeader* h = f.m_Header;
    Store(h->m_CapActiveSamples, l.m_ActiveSamples);
    Store(h->m_CapActiveLines, l.m_ActiveFrameLines);
    Store(h->m_CapProgressive, l.m_Progressive ? 1u : 0u);
    Store(h->m_CapKind, l.m_Kind);
    Store(h->m_CapVideo10Bit, l.m_Video10Bit);
    Store(h->m_CapVanc10Bit, l.m_Vanc10Bit);
    Store(h->m_CapBlankLines1, l.m_Field[0].m_BlankLines);
    Store(h->m_CapBlankLines2, l.m_Field[1].m_BlankLines);
    Store(h->m_CapFrameRate, l.m_FrameRate);
    Store(h->m_CapFrameRateScale, l.m_FrameRateScale);
    Store(h->m_CapDetectedMode, detected ? 1u : 0u);
    Store(h->m_CapMode, l.m_Mode);
}

// Lays out one frame in f.m_InFlight with offsets relative to the frame start. Each field is its
// sound block followed by its data, and an interlaced second field begins on the next page. The
// caller must zero the descriptor first, because the line counts are set only when their option is
// on, and must fill m_Offset and the field sizes itself.
void CKX460ML_DEVICE::FillCaptureFrame(CFifo& f, const tag_CFrameLayout& l)
{
    tag_CHardFifoFrameDescr& d = f.m_InFlight;
    const uint32_t x = f.m_SoundBlock;
    const bool p = l.m_Progressive != 0;
    d.m_FrameProgressive = p;
    d.m_Content = 1;
    d.m_FrameKind = l.m_Kind;
    auto field = [&](uint32_t i, uint64_t soundAt) {
        tag_CHardFifoField& r = d.m_Field[i];
        const tag_CFieldLayout& lf = l.m_Field[i];
        r.m_FldSoundOffset = uint32_t(soundAt);
        r.m_FldDataOffset = uint32_t(soundAt + x);
        // Provisional: FinishCaptureFields moves the video offset once the amount of ancillary
        // data received is known.
        r.m_FldVideoOffset = uint32_t(soundAt + x + lf.m_VancBytes);
        r.m_FldActiveLines = lf.m_ActiveLines;
        if (l.m_VancEnabled)
            r.m_FldVancLines = lf.m_VancLines;
        if (l.m_PostEnabled)
            r.m_FldPostLines = lf.m_PostLinesStored;
        return soundAt + x + lf.m_FieldBytes;
    };
    uint64_t end = field(0, 0);
    if (!p)
        end = field(1, Round4096(end));
    // Behind the fields come the page-rounded frame sound area and the tail. With end = 0x2E801
    // and m_SoundAreaSize = 5000, the video ends at 0x2F000, the tail starts at 0x31000 and m_Size
    // is 0x41000.
    const uint64_t videoEnd = Round4096(end);
    const uint64_t e = Round4096(m_SoundAreaSize);
    d.m_VideoEnd = uint32_t(videoEnd);
    d.m_FrameSoundArea = uint32_t(e);
    d.m_TailOffset = uint32_t(videoEnd + e);
    d.m_TailSize = kTailBytes;
    d.m_Size = uint32_t(videoEnd + e + kTailBytes);
    d.m_FrameVancMask = tag_CFrameLayout::Get64(l.m_VancMask);
    d.m_PresentationFrame = f.m_PubFrameNumber;
    d.m_SystemTime = f.m_PubFrameSystemTime;
    d.m_Ticks = uint64_t(f.m_PubFrameStartTicks);
    d.m_FieldInterval = f.m_PrevInterval;
    // While m_BadInputChecks is nonzero the frame carries -2 in place of a format.
    d.m_FormatWord = f.m_BadInputChecks ? int32_t(0xFFFFFFFE) : f.m_FormatWord;
    d.m_FmtProgressive = l.m_Progressive;
    d.m_FmtTotalSamples = l.m_TotalSamples;
    d.m_FmtFrameLines = l.m_FrameLines;
    d.m_FmtActiveSamples = l.m_ActiveSamples;
    d.m_FmtActiveLines = l.m_ActiveFrameLines;
    d.m_FmtRate = l.m_FrameRate;
    d.m_FmtScale = l.m_FrameRateScale;
    d.m_FmtVancPitch = l.m_VancPitch;
    d.m_FmtVideoPitch = l.m_VideoPitch;
}

// Copies a finished descriptor into the free slot at the write index. Returns false and queues
// nothing when the ring is unreadable or full, or when the frame is larger than the data area. The
// fields may still be pending here; the end routines complete them later inside the ring.
bool CKX460ML_DEVICE::PublishFrame(CFifo& f, const tag_CHardFifoFrameDescr& d)
{
    Ring ring;
    if (!ReadRing(f, &ring) || f.m_DataSize < d.m_Size || ring.full())
        return false;
    tag_CHardFifoHeader* h = f.m_Header;
    BeginChange(h);
    tag_CHardFifoFrameDescr& slot = Slot(h, ring.w);
    __builtin_memcpy(&slot, &d, sizeof slot);
    Store(slot.m_Queued, 1u);
    Store(h->m_LastFramePresentation, d.m_PresentationFrame);
    Store(h->m_LastFrameSystemTime, d.m_SystemTime);
    Store(h->m_LastFrameTicks, d.m_Ticks);
    // The write index moves last, so the slot does not join the queued range before its contents
    // are in place.
    Store(h->m_WriteIndex, ring.next(ring.w));
    EndChange(h);
    return true;
}

// Called once per field for FIFOs 9 to 16, which take inputs 0 to 7. The frame is set up at the
// boundary and the field's pages are mapped on each call; a later call's end routine publishes it.
void CKX460ML_DEVICE::StartTransferInputCaptureFifo(uint32_t fifo)
{
    if (fifo < 9 || fifo > 16)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached())
        return;
    const CInput& in = m_Input[fifo - 9];
    // A layout without m_Valid is an unknown mode: no sizes, no rate.
    const bool detected = in.m_Layout.m_Valid != 0;
    const tag_CFrameLayout* l = detected ? &in.m_Layout : GetFLForFifo(fifo);
    if (!l || !l->m_Valid)
        return;
    // Must precede BeginTransfer, whose end routine reads m_Progressive to decide whether one
    // field or two complete a frame.
    f.m_Progressive = l->m_Progressive != 0;
    if (!BeginTransfer(f, fifo, &CKX460ML_DEVICE::EndTransferInputCaptureFifo))
        return;
    WriteCaptureFormat(f, *l, detected);
    uint32_t picture = 0, second = 0;
    GetDmaWindow(fifo, f.m_WindowSlot, &picture, &second);
    const uint32_t p = f.m_Progressive;
    tag_CHardFifoFrameDescr& d = f.m_InFlight;
    if (AtFrameBoundary(f, p)) {
        // Streaming takes effect only at a boundary, so capture starts and stops on whole frames.
        f.m_Running = f.m_Streaming;
        __builtin_memset(&d, 0, sizeof d);
        // Rounds the last received sound size up to a page and adds 20 spare pages: 5000 bytes
        // give 0x16000. With nothing received, the previous size is kept.
        if (f.m_SoundReceived)
            f.m_SoundBlock = (f.m_SoundReceived + 0x14FFF) & ~0xFFFu;
        if (!f.m_Running)
            return;
        // The second field is sized from this copy, so a layout change in mid-frame cannot
        // disagree with the offsets already handed out.
        f.m_Layout = *l;
        FillCaptureFrame(f, *l);
        d.m_HoldFrame = 1;
        uint32_t offset = 0;
        if (!GetFifoFrameBuffAgr(f, d.m_Size, &offset)) {
            // A zero size makes the call for the second field leave early too, and since no field
            // gets a data size, the frame is not published.
            d.m_Size = 0;
            return;
        }
        d.m_Offset = offset;
    }
    if (!f.m_Running || d.m_Size == 0)
        return;
    const uint32_t i = GetUpperFieldFromField(f.m_FieldIndicator, p) ? 0 : 1;
    tag_CHardFifoField& r = d.m_Field[i];
    const tag_CFieldLayout& lf = f.m_Layout.m_Field[i];
    const uint64_t dSize = f.m_DataSize;
    // A nonzero data size also tells EndTransferInputCaptureFifo that this field was started.
    r.m_FldDataSize = lf.m_FieldBytes;
    r.m_FldVideoSize = lf.m_VideoBytes;
    r.m_FldPending = 1;
    r.m_FldTransferNo = int64_t(f.m_TransferNo);
    // Only the start wraps around the data area. The run itself is contiguous, and MapFifoRun
    // stops the FIFO if it leaves the page list.
    const uint64_t a = (uint64_t(r.m_FldDataOffset) + d.m_Offset) % dSize;
    if (!MapFifoRun(f, fifo, a, r.m_FldDataSize, picture, true))
        return;
    if (f.m_SoundBlock != 0) {
        const uint64_t a2 = (uint64_t(r.m_FldSoundOffset) + d.m_Offset) % dSize;
        // Bit 0 marks the size as an upper limit still to be replaced by the received amount. The
        // block is a multiple of 4096, so the bit is free for this.
        r.m_FldSoundSize = f.m_SoundBlock | 1;
        MapFifoRun(f, fifo, a2, f.m_SoundBlock, second, true);
    }
}

// Completes fields whose transfer has been unmapped: one started as transfer 7 qualifies once
// m_TransferNo is 8. It serves both the ring slots, which the client shares, and the private
// in-flight frame; `shared` selects how the pending flag is written.
void CKX460ML_DEVICE::FinishCaptureFields(const CFifo& f, tag_CHardFifoFrameDescr& d, bool shared)
{
    for (tag_CHardFifoField& r : d.m_Field) {
        if (!Load(r.m_FldPending) || Load(r.m_FldTransferNo) + 1 > int64_t(f.m_TransferNo))
            continue;
        const uint32_t sound = Load(r.m_FldSoundSize);
        if (sound & 1) {
            const uint32_t have = sound & ~1u;
            // The smaller of the two, so the reported sound never exceeds the block that was
            // mapped for it.
            Store(r.m_FldSoundSize, have < f.m_SoundReceived ? have : f.m_SoundReceived);
        }
        // Added in 64 bits so that the sum cannot wrap. If it does not fit in the field's data,
        // the offset from the layout is kept.
        const uint64_t anc = uint64_t(f.m_AncA) + f.m_AncB;
        if (Load(r.m_FldDataSize) >= anc)
            Store(r.m_FldVideoOffset, Load(r.m_FldDataOffset) + f.m_AncA);
        // Cleared after the size and offset are corrected, because a field that is no longer
        // pending counts as final.
        if (shared)
            Store(r.m_FldPending, 0u);
        else
            r.m_FldPending = 0;
    }
}

// Runs from BeginTransfer, before the new transfer touches m_InFlight. Slots published earlier are
// completed first, then the in-flight frame is published if it has all its fields.
void CKX460ML_DEVICE::EndTransferInputCaptureFifo(uint32_t fifo)
{
    CFifo& f = m_Fifo[fifo];
    if (!f.m_Running || !f.IsAttached() || f.m_Stopped)
        return;
    Ring ring;
    if (!ReadRing(f, &ring))
        return;
    for (uint32_t i = ring.r; i != ring.w; i = ring.next(i))
        FinishCaptureFields(f, Slot(f.m_Header, i), true);
    tag_CHardFifoFrameDescr& d = f.m_InFlight;
    FinishCaptureFields(f, d, false);
    // Both fields must have been started for an interlaced frame. After its first field the frame
    // stays in flight and waits for the second.
    if (d.m_Field[0].m_FldDataSize == 0 || (d.m_Field[1].m_FldDataSize == 0 && !f.m_Progressive))
        return;
    // The result is not needed: if the ring is full the frame is dropped, while the counters still
    // advance and the descriptor is cleared for the next frame.
    PublishFrame(f, d);
    tag_CHardFifoHeader* h = f.m_Header;
    Store(h->m_FramesQueued, f.m_FramesQueued);
    Store(h->m_FrameCounter, f.m_Progressive ? f.m_Fields : f.m_Fields / 2);
    f.m_DummyInserted = 0;
    __builtin_memset(&d, 0, sizeof d);
}

// Starts from the layout's identifier and lets the frame override a few bits: bit 15 in modes 0
// and 1, and bits 12, 13, 20 and 21 in modes 24 to 26. Other modes use the layout's value
// unchanged.
uint32_t CKX460ML_DEVICE::SetVPIDFlags(const tag_CHardFifoFrameDescr* d, uint32_t fifo) const
{
    const tag_CFrameLayout* l = GetFLForFifo(fifo);
    if (!l)
        return 0;
    uint32_t v = l->m_VPID;
    if (!d)
        return v;
    if (l->m_Mode <= 1) {
        v = (v & ~(1u << 15)) | uint32_t(d->m_VpidFlags & 1) << 15;
    } else if (l->m_Mode >= 24 && l->m_Mode <= 26) {
        constexpr uint32_t kBits = 1u << 12 | 1u << 13 | 1u << 20 | 1u << 21;
        v = (v & ~kBits) | (d->m_VpidBits & kBits);
    }
    return v;
}

// Counterpart of SetVPIDFlags. In modes 0 and 1 an identifier with bit 31 set is packed with the
// whole word in the upper half and its bit 15 in bit 0, where SetVPIDFlags looks for it:
// 0x80008000 becomes 0x8000800000000001. With bit 31 clear, m_VpidFlags is left as it was.
void CKX460ML_DEVICE::GetVPIDFlags(tag_CHardFifoFrameDescr* d, uint32_t vpid, uint32_t fifo) const
{
    const tag_CFrameLayout* l = GetFLForFifo(fifo);
    if (!l || !d)
        return;
    d->m_VpidBits = vpid;
    if (l->m_Mode > 1)
        d->m_VpidFlags = 1;
    else if (vpid >> 31 & 1)
        d->m_VpidFlags = uint64_t(vpid) << 32 | (vpid >> 15 & 1);
}

// Marks frames that were overtaken before any transfer used them, without moving the read index.
// With frames 10, 11 and 12 queued and count 12, frames 10 and 11 are marked. The newest frame is
// spared because it may have to be repeated.
void CKX460ML_DEVICE::RetireUnshown(CFifo& f, const Ring& ring, uint64_t count)
{
    tag_CHardFifoHeader* h = f.m_Header;
    const int64_t n = int64_t(f.m_TransferNo);
    for (uint32_t i = ring.r; i != ring.w && ring.next(i) != ring.w; i = ring.next(i)) {
        tag_CHardFifoFrameDescr& d = Slot(h, i);
        const int64_t t0 = Load(d.m_Field[0].m_FldTransferNo), t1 = Load(d.m_Field[1].m_FldTransferNo);
        // A frame used by this transfer or the one before may still be mapped.
        if (t0 + 1 >= n || t1 + 1 >= n)
            break;
        if (Load(d.m_PresentationFrame) >= count)
            break;
        // The next frame is not due yet, so this one is still the one to show.
        if (Load(Slot(h, ring.next(i)).m_PresentationFrame) > count)
            break;
        if (t0 == 0 && t1 == 0) {
            // Nonzero, so the frame is counted as dropped only once, and low enough that it is not
            // mistaken for a recent transfer.
            Store(d.m_Field[0].m_FldTransferNo, int64_t{-2});
            Store(d.m_Field[1].m_FldTransferNo, int64_t{-2});
            f.m_Dropped += 1;
        }
    }
}

// Called once per field for FIFOs 1 to 8. It picks the frame due now, maps the matching field
// toward the board and then reports the result in the channel's control register.
void CKX460ML_DEVICE::StartTransferOutputFifo(uint32_t fifo)
{
    if (fifo < 1 || fifo > 8)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached())
        return;
    const uint32_t c = fifo - 1;
    if (!BeginTransfer(f, fifo, &CKX460ML_DEVICE::EndTransferOutputFifo))
        return;
    const tag_CFrameLayout* l = GetFLForFifo(fifo);
    if (!l || !l->m_Valid)
        return;
    uint32_t picture = 0, second = 0;
    GetDmaWindow(fifo, f.m_WindowSlot, &picture, &second);
    const uint32_t p = l->m_Progressive != 0;
    const uint64_t count = f.m_PubFrameNumber;
    tag_CHardFifoHeader* h = f.m_Header;
    Ring ring;
    if (!ReadRing(f, &ring)) {
        StopFifo(f);
        return;
    }
    if (AtFrameBoundary(f, p)) {
        f.m_Running = f.m_Streaming;
        RetireUnshown(f, ring, count);
    }
    if (!f.m_Running)
        return;

    bool found = false;
    uint32_t chosen = 0;
    // Takes the last frame numbered at or below count, so a frame repeats until its successor is
    // due: with 10 and 12 queued, count 11 shows 10. The scan ends at the first later number and
    // so relies on the slots being in ascending order.
    for (uint32_t i = ring.r; i != ring.w && Load(Slot(h, i).m_PresentationFrame) <= count; i = ring.next(i)) {
        chosen = i;
        found = true;
    }
    const int64_t limit = m_InitParams.m_LateOutputLimit;
    uint32_t hold = 0, mapped = 0, sent = 0;
    if (found) {
        // Read once: the client may change its slot while the core works on it.
        tag_CHardFifoFrameDescr& slot = Slot(h, chosen);
        __builtin_memcpy(&m_OutputStaging, &slot, sizeof m_OutputStaging);
        const tag_CHardFifoFrameDescr& d = m_OutputStaging;
        XWriteReg(Base(c) + 0x1C, SetVPIDFlags(&d, fifo));
        const uint32_t i = GetUpperFieldFromField(f.m_FieldIndicator, p) ? 0 : 1;
        const tag_CHardFifoField& r = d.m_Field[i];
        sent = SendOutputTimeCode(fifo, r, count, i == 1, l->m_FrameRate, l->m_FrameRateScale);
        const bool newest = ring.next(chosen) == ring.w;
        // The late limit applies only to the newest frame, when nothing follows it, and 0 turns it
        // off. The signed difference keeps a frame stamped later than the current field from
        // looking very old.
        if (limit != 0 && newest && limit <= int64_t(f.m_FieldTicks - d.m_Ticks)) {
            f.m_NothingToTransfer += 1;
            hold = 1;
        } else if (r.m_FldDataSize != 0) {
            const uint64_t at = uint64_t(r.m_FldDataOffset) + d.m_Offset;
            // Tested on the staged copy, the same values that are then mapped. Unlike capture, a
            // playout frame may not wrap around the data area.
            if (at + r.m_FldDataSize > f.m_DataSize) {
                StopFifo(f); // a frame outside the data area
                return;
            }
            // Goes to the client's slot, not the staged copy, because EndTransferOutputFifo looks
            // there for the fields to release.
            Store(slot.m_Field[i].m_FldPending, 1u);
            Store(slot.m_Field[i].m_FldTransferNo, int64_t(f.m_TransferNo));
            if (!MapFifoRun(f, fifo, at, r.m_FldDataSize, picture, false))
                return;
            mapped = 1;
        } else {
            f.m_NothingToTransfer += 1;
            // A field without data counts as taken, though no pages are mapped.
            mapped = 1;
        }
    } else {
        hold = limit != 0;
    }
    const uint32_t old = XReadRegCached(Base(c));
    // Written only when one of the three states changes. With hold 0, mapped 1 and sent 1, the
    // five bits become 0x180400.
    if ((old >> 19 & 1) != sent || (old >> 1 & 1) != hold || (old >> 10 & 1) != mapped)
        XWriteReg(Base(c), (old & ~(kHold | kTaken | kTimeCodeSent | kWrittenOne | kWrittenZero)) | hold << 1 |
                               mapped << 10 | sent << 19 | kWrittenOne);
}

// Releases fields whose pages are no longer mapped by clearing their pending flag. It walks the
// whole ring, since the frame played need not be the oldest.
void CKX460ML_DEVICE::EndTransferOutputFifo(uint32_t fifo)
{
    CFifo& f = m_Fifo[fifo];
    if (!f.m_Running || !f.IsAttached() || f.m_Stopped)
        return;
    Ring ring;
    if (!ReadRing(f, &ring))
        return;
    for (uint32_t i = ring.r; i != ring.w; i = ring.next(i)) {
        for (tag_CHardFifoField& r : Slot(f.m_Header, i).m_Field)
            if (Load(r.m_FldPending) && Load(r.m_FldTransferNo) + 1 <= int64_t(f.m_TransferNo))
                Store(r.m_FldPending, 0u);
    }
}

// Raw playout for FIFOs 33 to 40. Each call handles one whole unit in m_Field[0], with no boundary
// test and no end routine. Past frames are dropped from the ring first, then the frame numbered
// exactly count is sent.
void CKX460ML_DEVICE::StartTransferRawSDIOutputFifo(uint32_t fifo)
{
    if (fifo < 33 || fifo > 40)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached())
        return;
    const uint32_t c = fifo - 33;
    if (!BeginTransfer(f, fifo, nullptr))
        return;
    uint32_t picture = 0, second = 0;
    GetDmaWindow(fifo, f.m_WindowSlot, &picture, &second);
    f.m_Running = f.m_Streaming;
    const uint64_t count = f.m_PubFrameNumber;
    const int64_t n = int64_t(f.m_TransferNo);
    tag_CHardFifoHeader* h = f.m_Header;
    const uint32_t flush = Load(h->m_Flush);
    Ring ring;
    // The ring is read again on each pass because dropping a frame changes it, and the slot count
    // bounds the passes.
    for (uint32_t tries = 0; tries <= f.m_SlotCount; ++tries) {
        if (!ReadRing(f, &ring)) {
            StopFifo(f);
            return;
        }
        if (ring.empty())
            break;
        const tag_CHardFifoFrameDescr& d = Slot(h, ring.r);
        const int64_t t0 = Load(d.m_Field[0].m_FldTransferNo), t1 = Load(d.m_Field[1].m_FldTransferNo);
        // A slot sent as transfer n is kept on the next call and may go on the one after, when
        // BeginTransfer has unmapped it.
        if (t0 + 1 >= n || t1 + 1 >= n)
            break;
        // A flush request also lets go of frames that are not yet due; line by line the other
        // conditions still hold.
        if (Load(d.m_PresentationFrame) >= count && flush == 0)
            break;
        if (t0 == 0 && t1 == 0)
            f.m_Dropped += 1;
        // Frames leave in order, so one that is held or pending also keeps those behind it.
        if (Load(d.m_HoldFrame) || Load(d.m_Field[0].m_FldPending) || Load(d.m_Field[1].m_FldPending))
            break;
        DropOldest(f);
    }
    Store(h->m_Flush, 0u);

    uint32_t playing = 0;
    if (f.m_Running) {
        bool found = false;
        uint32_t i = ring.r;
        for (; i != ring.w; i = ring.next(i)) {
            // Finds the first frame at or after count but plays it only on an exact match. With 10
            // and 12 queued and count 11, nothing is sent and the frame counts as not due;
            // ordinary playout would repeat 10.
            if (Load(Slot(h, i).m_PresentationFrame) >= count) {
                found = true;
                break;
            }
        }
        if (!found) {
            f.m_NoFrame += 1;
        } else if (Load(Slot(h, i).m_PresentationFrame) == count) {
            tag_CHardFifoFrameDescr& slot = Slot(h, i);
            __builtin_memcpy(&m_OutputStaging, &slot, sizeof m_OutputStaging);
            const tag_CHardFifoField& r = m_OutputStaging.m_Field[0];
            if (r.m_FldDataSize != 0) {
                const uint64_t at = uint64_t(r.m_FldDataOffset) + m_OutputStaging.m_Offset;
                if (at + r.m_FldDataSize > f.m_DataSize) {
                    StopFifo(f);
                    return;
                }
                Store(slot.m_Field[0].m_FldTransferNo, n);
                if (!MapFifoRun(f, fifo, at, r.m_FldDataSize, picture, false))
                    return;
            } else {
                f.m_NothingToTransfer += 1;
            }
            f.m_Started += 1;
            playing = 1;
        } else {
            f.m_NotDue += 1;
            f.m_NoFrame += 1;
        }
    }
    if (m_FirmwareLoaded) {
        const uint32_t old = XReadRegCached(Base(c));
        if ((old >> 16 & 1) != playing)
            XWriteReg(Base(c), (old & ~(1u << 16)) | playing << 16);
    }
}

// Raw capture for FIFOs 25 to 32, inputs 0 to 7. Each call starts a frame of its own, so both
// fields of interlaced video become separate frames. There is no fallback layout: an input without
// a valid one captures nothing.
void CKX460ML_DEVICE::StartTransferRawSDIInputCaptureFifo(uint32_t fifo)
{
    if (fifo < 25 || fifo > 32)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached())
        return;
    const uint32_t c = fifo - 25;
    const tag_CFrameLayout& l = m_Input[c].m_Layout;
    if (!l.m_Valid)
        return;
    f.m_Progressive = l.m_Progressive != 0;
    if (!BeginTransfer(f, fifo, &CKX460ML_DEVICE::EndTransferRawSDIInputCaptureFifo))
        return;
    const tag_CFieldLayout& lf = l.m_Field[f.m_FieldIndicator != 0 && !l.m_Progressive ? 1 : 0];
    tag_CHardFifoHeader* h = f.m_Header;
    tag_CHardFifoFrameDescr& d = f.m_InFlight;
    f.m_Running = f.m_Streaming;
    // Any finished frame was already handled by the end routine inside BeginTransfer. Clearing
    // before the tests below leaves the data size at zero if this call captures nothing, and the
    // next end routine then publishes nothing.
    __builtin_memset(&d, 0, sizeof d);
    if (f.m_BadInputChecks || Load(h->m_Hold))
        return;
    uint32_t picture = 0, second = 0;
    GetDmaWindow(fifo, f.m_WindowSlot, &picture, &second);
    // Counted even while not running, so the running total stored in the descriptor does not
    // restart with the stream.
    f.m_RawBytes += lf.m_RawFieldBytes;
    if (!f.m_Running)
        return;

    uint64_t pictureBytes = lf.m_RawFieldBytes;
    int32_t format = f.m_FormatWord;
    if (GetModeMappingForFifo(fifo) != kRawAncMapping || f.m_FormatWord == 2) {
        d.m_Size = uint32_t(Round4096(pictureBytes));
    } else {
        // Sound size rounded up to a page plus ten spare pages: 5000 bytes give 49152.
        // EndTransferRawSDIInputCaptureFifo later cuts the area down to what arrived.
        const uint64_t e = (uint64_t(f.m_SoundReceived) + 45055) & ~uint64_t{4095};
        // Four samples take 8 bytes on active lines and 10 on the others. For 1920 samples, 1080
        // active and 45 other lines this gives 9090 * 1920 / 4 = 4363200 bytes.
        pictureBytes =
            (uint64_t(lf.m_ActiveLines) * 8 + uint64_t(lf.m_BlankLines + lf.m_PostLines) * 10) * l.m_ActiveSamples / 4;
        d.m_VideoEnd = uint32_t(Round4096(pictureBytes));
        d.m_FrameSoundArea = uint32_t(e);
        d.m_Size = uint32_t(d.m_VideoEnd + e);
        // Formats 0 and 1 become 3 and 4 when picture and sound are stored apart; other values
        // pass through.
        if (format == 0)
            format = 3;
        else if (format == 1)
            format = 4;
    }
    d.m_FrameProgressive = 1;
    d.m_Content = 6;
    d.m_FrameKind = l.m_Kind;
    d.m_PresentationFrame = f.m_PubFrameNumber;
    d.m_SystemTime = f.m_PubFrameSystemTime;
    d.m_Ticks = uint64_t(f.m_PubFrameStartTicks);
    d.m_FieldInterval = f.m_PrevInterval;
    d.m_Reserved82[4] = uint32_t(uint64_t(lf.m_RawFieldBytes) * 8 / 10);
    // Bytes converted to 10-bit units, with the 64-bit total split into low and high words.
    const uint64_t total = f.m_RawBytes * 8 / 10;
    d.m_Reserved82[6] = uint32_t(total);
    d.m_Reserved82[7] = uint32_t(total >> 32);
    d.m_FormatWord = format;
    d.m_FmtProgressive = l.m_Progressive;
    d.m_FmtTotalSamples = l.m_TotalSamples;
    d.m_FmtFrameLines = l.m_FrameLines;
    d.m_FmtActiveSamples = l.m_ActiveSamples;
    d.m_FmtActiveLines = lf.m_ActiveLines;
    const uint32_t mask = m_InitParams.m_LayoutOptions[4];
    // Rounds up to mask + 1, which must be a power of two: 4800 bytes with a mask of 127 become
    // 4864.
    d.m_FmtVancPitch = (l.m_ActiveSamples * 20 / 8 + mask) & ~mask;
    d.m_FmtVideoPitch = 2 * l.m_ActiveSamples;
    d.m_Field[0].m_FldVancLines = lf.m_BlankLines;
    d.m_Field[0].m_FldActiveLines = lf.m_ActiveLines;
    d.m_Field[0].m_FldPostLines = lf.m_PostLines;
    uint32_t offset = 0;
    if (!GetFifoFrameBuffAgr(f, d.m_Size, &offset)) {
        d.m_Size = 0;
        return;
    }
    d.m_Offset = offset;
    tag_CHardFifoField& r = d.m_Field[0];
    r.m_FldVideoSize = uint32_t(pictureBytes);
    r.m_FldDataSize = uint32_t(Round4096(pictureBytes));
    r.m_FldTransferNo = int64_t(f.m_TransferNo);
    r.m_FldPending = 1;
    const uint64_t dSize = f.m_DataSize;
    if (!MapFifoRun(f, fifo, (uint64_t(r.m_FldDataOffset) + offset) % dSize, r.m_FldDataSize, picture, true))
        return;
    // The area is zero in the single-run layout, so only the split layout uses the second window.
    if (d.m_FrameSoundArea != 0)
        MapFifoRun(f, fifo, (uint64_t(d.m_VideoEnd) + offset) % dSize, d.m_FrameSoundArea, second, true);
}

// Completes earlier raw frames still pending in the ring, then publishes the one in flight. That
// frame normally goes out still pending and is completed in its slot by a later call.
void CKX460ML_DEVICE::EndTransferRawSDIInputCaptureFifo(uint32_t fifo)
{
    CFifo& f = m_Fifo[fifo];
    if (!f.m_Running || !f.IsAttached() || f.m_Stopped)
        return;
    Ring ring;
    if (!ReadRing(f, &ring))
        return;
    tag_CHardFifoHeader* h = f.m_Header;
    for (uint32_t i = ring.r; i != ring.w; i = ring.next(i)) {
        tag_CHardFifoFrameDescr& d = Slot(h, i);
        tag_CHardFifoField& r = d.m_Field[0];
        if (!Load(r.m_FldPending) || Load(r.m_FldTransferNo) + 1 > int64_t(f.m_TransferNo))
            continue;
        const uint32_t area = Load(d.m_FrameSoundArea);
        if (area != 0)
            Store(d.m_FrameSoundArea, area < f.m_SoundReceived ? area : f.m_SoundReceived);
        Store(r.m_FldPending, 0u);
    }
    tag_CHardFifoFrameDescr& d = f.m_InFlight;
    if (d.m_Field[0].m_FldDataSize == 0)
        return;
    if (PublishFrame(f, d))
        Store(h->m_LastFrameVpidFlags, d.m_VpidFlags);
    Store(h->m_FramesQueued, f.m_FramesQueued);
    Store(h->m_FrameCounter, f.m_Fields);
    __builtin_memset(&d, 0, sizeof d);
    f.m_RawFrameCompleted = 1;
}

// Sound playout for FIFOs 17 to 24. There are no frames to pick: it compares the board's read
// position with the position expected from the frame count, corrects drift, and refreshes the
// mapped pages ahead. It does its own checks and does not use BeginTransfer.
void CKX460ML_DEVICE::StartTransferOutputSoundFifo(uint32_t fifo)
{
    if (fifo < 17 || fifo > 24)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached() || f.m_Stopped)
        return;
    const uint32_t c = fifo - 17;
    tag_CHardFifoHeader* h = f.m_Header;
    // The subtraction is read as signed so that a writer behind the field count yields 0 and not a
    // huge number.
    const int64_t ahead = int64_t(Load(h->m_LastFramePresentation) - Load(h->m_FieldCount));
    f.m_FramesAtLastTransfer = ahead > 0 ? uint64_t(ahead) : 0;
    const uint32_t p = m_FirmwareLoaded ? XReadReg(Base(c) + 0x18) & 0xFFFFF : 0;
    const tag_CFrameLayout* l = GetFLForFifo(fifo);
    if (!l || !l->m_Valid || l->m_FrameRate == 0)
        return;
    const uint32_t progressive = l->m_Progressive != 0;
    if (!AtFrameBoundary(f, progressive))
        return;
    const int64_t rate = l->m_FrameRate, scale = l->m_FrameRateScale;
    const int64_t bytes = int64_t(m_InitParams.m_SoundFactor) * 16;
    CSoundState& s = f.m_Sound;
    const uint64_t count = f.m_PubFrameNumber;
    // Runs on both start and stop. The consumed count begins below zero by one frame's sound for
    // progressive video, or half a frame's for interlaced: 1920 or 960 samples at rate 25, scale
    // 1.
    if (f.m_Running != f.m_Streaming) {
        Store(h->m_SoundStartFrame, count);
        s.m_StartFrame = count;
        s.m_LastPosition = 0;
        f.m_Running = f.m_Streaming;
        s.m_Consumed = -(scale * 48000 / (progressive ? rate : 2 * rate) * bytes);
    }
    if (!f.m_Running)
        return;
    // The position is a 20-bit counter, and the mask handles its wrap: from 0xFFF00 to 0x100 is
    // 0x200 bytes. This holds as long as it moves less than 1 MiB between calls.
    const uint32_t delta = (p - s.m_LastPosition) & 0xFFFFF;
    s.m_Consumed += delta;
    s.m_Calls += 1;
    s.m_DeltaSum += delta;
    const int64_t n = int64_t(count - s.m_StartFrame);
    const int64_t expected = n * scale * 48000 / rate * bytes + s.m_Correction;
    // Sound bytes of this one frame, as the difference of two rounded totals, so fractions do not
    // accumulate. At 30000/1001 the first frames have 1601 and 1602 samples.
    const int64_t unit = ((n + 1) * 48000 * scale / rate - n * 48000 * scale / rate) * bytes;
    const int64_t margin = (progressive + 1) * unit;
    const int64_t ahead2 = expected - s.m_Consumed;
    s.m_Drift = s.m_Consumed - expected;
    s.m_Unit = unit;
    if (ahead2 < margin - 320 || ahead2 > margin + 320) {
        // Chosen so that the corrected expectation equals consumed + margin. With a margin of
        // 10000 and a lead of 9000, step is 1000. `expected` is not recomputed, so the correction
        // takes effect on the next call.
        const int64_t step = s.m_Consumed - expected + margin;
        for (uint32_t i = CSoundState::kHistory - 1; i > 0; --i)
            s.m_History[i] = s.m_History[i - 1];
        s.m_History[0] = -step;
        s.m_Correction += step;
        s.m_Resyncs += 1;
    }
    s.m_LastPosition = p;
    Store(h->m_SoundCorrection, s.m_Correction);
    // A negative position would turn into a huge page index in the unsigned arithmetic below.
    if (expected < 0)
        return;

    // The board reads the ring through a 256-page window; the pages ahead of
    // its position are refreshed, unlogged, as it goes.
    uint32_t picture = 0, window = 0;
    GetDmaWindow(fifo, 0, &picture, &window);
    const uint32_t ringPages = f.m_Pages;
    if (ringPages == 0)
        return;
    // The same stream position gives two page indexes, one in the 1 MiB window and one in the
    // ring, because the two wrap at different lengths.
    uint32_t w = uint32_t((uint64_t(expected) & 0xFFFFF) >> 12);
    uint32_t r = uint32_t((uint64_t(expected) % f.m_DataSize) >> 12) % ringPages;
    // Leaves out one page plus the pages of one frame's sound: a unit of 122880 bytes is 30 pages,
    // so 225 are refreshed.
    int64_t k = 255 - ((unit + 4095) >> 12);
    while (k > 0) {
        // Each run must be contiguous on both sides, so it is cut at the end of the window and at
        // the end of the ring.
        uint32_t run = uint32_t(k < int64_t(256 - w) ? k : 256 - w);
        if (run > ringPages - r)
            run = ringPages - r;
        if (run == 0) {
            r = 0;
            continue;
        }
        Map_DMA_NR(f.m_PageList + r, run, window + w);
        w = (w + run) % 256;
        r = (r + run) % ringPages;
        k -= run;
    }
}

// Queues a substitute frame when capture has gone quiet, so the client still gets one without a
// signal. No pages are mapped: the frame has sizes and offsets, but its picture area is not filled
// here.
void CKX460ML_DEVICE::InsertDummyCaptureFrame(uint32_t fifo, uint64_t nowTicks)
{
    if (fifo < 9 || fifo > 16)
        return;
    CFifo& f = m_Fifo[fifo];
    if (!f.IsAttached() || f.m_Stopped || !CheckFifoHeader(f))
        return;
    tag_CHardFifoHeader* h = f.m_Header;
    Ring ring;
    ReadRing(f, &ring);
    uint32_t waiting = 0;
    for (uint32_t i = ring.r; i != ring.w; i = ring.next(i)) {
        const tag_CHardFifoFrameDescr& d = Slot(h, i);
        if (!Load(d.m_HoldFrame) && !Load(d.m_Field[0].m_FldPending) && !Load(d.m_Field[1].m_FldPending))
            waiting += 1;
    }
    // With ready frames waiting, a substitute is added only if the option is on and none has been
    // queued since the last real frame. With none waiting, neither condition applies.
    if (waiting != 0 && (f.m_DummyInserted || m_InitParams.m_InsertDummyFrames == 0))
        return;
    if (f.m_Running || f.m_Streaming) {
        // No frame has been stamped yet, so numbering and times start from the current interrupt.
        if (f.m_PubFrameStartTicks == 0) {
            f.m_PubFrameNumber = 1;
            f.m_PubFrameSystemTime = uint64_t(m_IrqSystemTime);
            f.m_PubFrameStartTicks = int64_t(m_IrqTicks);
        }
        const tag_CFrameLayout* l = GetFLForFifo(fifo);
        // Acts only after more than half of m_PerfFreq ticks without a field, and needs the FIFO's
        // own layout, since the input may have none.
        if (nowTicks - Load(h->m_FieldTicks) > m_PerfFreq / 2 && l && l->m_Valid) {
            tag_CHardFifoFrameDescr& d = f.m_InFlight;
            // Reuses the in-flight descriptor, which gives up any frame captured only in part.
            __builtin_memset(&d, 0, sizeof d);
            FillCaptureFrame(f, *l);
            d.m_FrameKind = 0;
            d.m_FieldInterval = 0;
            d.m_FormatWord = int32_t(l->m_RateClass);
            d.m_FmtTotalSamples = 0;
            d.m_FmtFrameLines = 0;
            // In a substitute frame the rate and scale entries carry the two 10-bit settings
            // instead.
            d.m_FmtRate = l->m_Vanc10Bit;
            d.m_FmtScale = l->m_Video10Bit;
            d.m_VpidFlags = 0;
            d.m_HoldFrame = 1;
            // The pending flags stay zero because no transfer is under way, so FinishCaptureFields
            // leaves these fields alone.
            for (uint32_t i = 0; i < (l->m_Progressive ? 1u : 2u); ++i) {
                d.m_Field[i].m_FldDataSize = l->m_Field[i].m_FieldBytes;
                d.m_Field[i].m_FldVideoSize = l->m_Field[i].m_VideoBytes;
            }
            uint32_t offset = 0;
            if (!GetFifoFrameBuffAgr(f, d.m_Size, &offset)) {
                d.m_Size = 0;
                return;
            }
            d.m_Offset = offset;
            PublishFrame(f, d);
            Store(h->m_FramesQueued, f.m_FramesQueued);
            Store(h->m_FrameCounter, l->m_Progressive ? f.m_Fields : f.m_Fields / 2);
            f.m_DummyInserted = 1;
            __builtin_memset(&d, 0, sizeof d);
        }
    }
    if (ReadRing(f, &ring))
        f.m_FramesAtLastTransfer = (ring.w + ring.s - ring.r) % ring.s;
}

void CKX460ML_DEVICE::CheckInputCaptureFifoInsertDummy(uint32_t fifo, uint64_t nowTicks)
{
    if (fifo >= 9 && fifo <= 16)
        InsertDummyCaptureFrame(fifo, nowTicks);
}

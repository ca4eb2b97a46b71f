// The YADIF deinterlacing filter: ring, bands, workers and the way into and
// out of the ring's format.
#include "qv_video_processing/cpp/qv_deinterlace_filter_yadif_impl.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_video_processing/qv_video_processing.h"
#include "qv_vm/qv_vm.h"

#include <algorithm>
#include <new>
#include <utility>

namespace QuovantSoftware {

namespace {

// Stage and InitializeTemporalBuffer both size their pictures with this alignment, so ring
// pictures and the intermediate output are laid out by one rule.
constexpr size_t YADIF_ALIGNMENT = 64;
// UYVY is accepted by held_as_frame, held_as_fields and converter_from alike. A replacement would
// have to be in all three, or converted sources could not be taken in or handed out again.
constexpr eColorFormat internalFormat = QV_FORMAT_UYVY;

using converter_t = eQvStatus (*)(const IMAGE* pDestination, const IMAGE* pSource);

// Into the ring's format: a copy when the source is held as it is, else the
// front end's conversion into UYVY, which answers for the sources it refuses.
eQvStatus write_picture(const IMAGE& destination, const IMAGE& source)
{
    return destination.format.colorFormat == source.format.colorFormat ? qvCopyImage(&destination, &source)
                                                                        : qvConvertToUYVYImage(&destination, &source);
}

// Out of the ring's format into a foreign destination.
converter_t converter_from(eColorFormat ringFormat)
{
    // Lists the same twelve formats as held_as_frame, since whatever the ring can hold may have to
    // be converted on the way out. A format added there without a case here would make GetFrame
    // answer QV_ERROR_UNSUPPORTED for every destination of another format.
    switch (ringFormat) {
    case QV_FORMAT_Y444: return &qvConvertY444Image;
    case QV_FORMAT_UYVY: return &qvConvertUYVYImage;
    case QV_FORMAT_YUY2: return &qvConvertYUY2Image;
    case QV_FORMAT_YVYU: return &qvConvertYVYUImage;
    case QV_FORMAT_Y422: return &qvConvertY422Image;
    case QV_FORMAT_I420: return &qvConvertI420Image;
    case QV_FORMAT_YV12: return &qvConvertYV12Image;
    case QV_FORMAT_IMC1: return &qvConvertIMC1Image;
    case QV_FORMAT_IMC2: return &qvConvertIMC2Image;
    case QV_FORMAT_IMC3: return &qvConvertIMC3Image;
    case QV_FORMAT_IMC4: return &qvConvertIMC4Image;
    case QV_FORMAT_Y400: return &qvConvertY400Image;
    default: return nullptr;
    }
}

// The formats the drivers deinterlace as they are.
bool held_as_frame(eColorFormat format)
{
    switch (format) {
    case QV_FORMAT_Y444:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y422:
    case QV_FORMAT_I420:
    case QV_FORMAT_YV12:
    case QV_FORMAT_IMC1:
    case QV_FORMAT_IMC2:
    case QV_FORMAT_IMC3:
    case QV_FORMAT_IMC4:
    case QV_FORMAT_Y400: return true;
    default: return false;
    }
}

// Field pairs of 4:2:0 are not woven as they are: their chroma rows would
// belong to one field each.
bool held_as_fields(eColorFormat format)
{
    switch (format) {
    case QV_FORMAT_Y444:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU:
    case QV_FORMAT_Y422:
    case QV_FORMAT_Y400: return true;
    default: return false;
    }
}

bool is_interlaced(ePictureStructure s) { return s == QV_PIC_INTERLACED_TFF || s == QV_PIC_INTERLACED_BFF; }

bool same_picture_shape(const IMAGE& a, const IMAGE& b)
{
    // Commit asks this of a new picture and the newest held one. Prev, cur and next are read
    // together for one output, so they must agree in format and size.
    return a.format.colorFormat == b.format.colorFormat && a.format.dimension.width == b.format.dimension.width &&
           a.format.dimension.height == b.format.dimension.height;
}

// A descriptor that names no memory yet: the layout fills the planes it has.
void forget_planes(IMAGE& image)
{
    for (uint32_t i = 0; i < NUMBER_OF_PLANES; ++i) {
        image.pvPlane[i] = nullptr;
        image.planeStride[i] = 0;
    }
}

// One field of a frame: every other row, starting at row 0 or row 1.
IMAGE field_view(const IMAGE& frame, bool bottom)
{
    // The view shares the frame's memory: doubling the stride skips the other field's rows, and
    // the bottom field starts one stride further down. For a 480-row frame, the bottom view has
    // 240 rows, which are frame rows 1, 3, 5 up to 479.
    IMAGE view = frame;
    view.format.dimension.height = frame.format.dimension.height / 2;
    for (uint32_t i = 0; i < NUMBER_OF_PLANES; ++i) {
        // Planes the format does not use stay null; adding a stride to them would turn them into
        // pointers that look valid.
        if (bottom && view.pvPlane[i])
            view.pvPlane[i] = static_cast<uint8_t*>(view.pvPlane[i]) + frame.planeStride[i];
        view.planeStride[i] = frame.planeStride[i] * 2;
    }
    return view;
}

} // namespace

size_t yadif::thread_regions(size_t numThreads, uint32_t width, uint32_t height, qvRegion (&regions)[4])
{
    // A picture lower than 16 rows still gets one band, and a thread count of 0 counts as one, so
    // n is never 0 and the division below holds.
    const size_t byHeight = std::max<size_t>(1, height / 16);
    const size_t n = std::min({numThreads == 0 ? size_t{1} : numThreads, byHeight, size_t{4}});
    uint32_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        // The product is taken in 64 bits because height times the band number can exceed 32 bits.
        const uint64_t share = uint64_t{height} * (i + 1) / n;
        // Each end is rounded up to a multiple of 4 and capped at the height. For 1080 rows and 4
        // threads, the shares 270, 540, 810 and 1080 become ends 272, 540, 812 and 1080, giving
        // bands of 272, 268, 272 and 268 rows. Each band starts where the last one ended, so no
        // row is skipped or written twice.
        const uint64_t end = std::min<uint64_t>(height, (share + 3) & ~uint64_t{3});
        regions[i] = {0, static_cast<int32_t>(start), static_cast<int32_t>(width),
                      static_cast<int32_t>(end - start)};
        start = static_cast<uint32_t>(end);
    }
    return n;
}

CDeinterlaceFilterYADIF::CDeinterlaceFilterYADIF()
{
    m_params.mode = Mode0;
    m_params.flags = QV_VIDEO_DEINTERLACER_NO_FLAGS;
}

CDeinterlaceFilterYADIF::~CDeinterlaceFilterYADIF()
{
    // Workers are joined first, so that none is still running when the picture buffers are
    // released.
    Close();
    m_tmpImageBuffer.Delete();
    for (auto& buffer : m_srcImageBuffers)
        buffer.Delete();
}

void CDeinterlaceFilterYADIF::Close()
{
    // Only the count is cleared; the picture buffers stay allocated for reuse. GetFrame then
    // reports too little data until three new pictures have come in.
    m_numImages = 0;
    for (auto& ctx : m_threadCtx)
        ctx.reset(); // the record's destructor wakes its worker with the quit flag set and joins it
    m_numThreads = 1;
    m_numActiveThreads = 1;
}

eQvStatus CDeinterlaceFilterYADIF::Initialize(const VIDEO_DEINTERLACER_PARAMETERS* pParameters)
{
    // Both parameter checks come before Close, so a refused call leaves the running workers and
    // the held pictures as they were. Past this point the ring is emptied, even if starting a
    // worker fails later.
    if (!pParameters)
        return QV_ERROR_NULL_POINTER;
    if (pParameters->mode > Mode3)
        return QV_ERROR_UNSUPPORTED;
    Close();
    m_params = *pParameters;
    // Modes 0 and 1 run the drivers with the interlacing check, modes 2 and 3 without it.
    m_doTemporalChecking = m_params.mode < Mode2 ? 1 : 0;

    // The count includes the caller's thread, and 0 asks for as many as allowed. With 16
    // processors, 0 gives 4 threads, that is three workers; with 2 processors, a request for 8
    // gives 2.
    const size_t cap = std::min<size_t>(qvGetNumberOfProcessors(), MAX_THREADS);
    const size_t wanted = m_params.numThreads == 0 ? cap : std::min<size_t>(m_params.numThreads, cap);

    int32_t priority = 0;
    if (qv_thread_get_current_priority(&priority) == QV_STATUS_OK)
        m_lastPriority = priority;
    else
        priority = 0;

    // Counted as they start: after a failure no band goes to a worker that
    // does not exist.
    m_numThreads = 1;
    for (size_t j = 1; j < wanted; ++j) {
        std::unique_ptr<thread_ctx_t> ctx(new (std::nothrow) thread_ctx_t(*this, static_cast<uint32_t>(j)));
        if (!ctx)
            return QV_ERROR_ALLOCATION;
        // On failure the local pointer destroys this record, while workers started earlier stay in
        // m_threadCtx and are counted in m_numThreads.
        if (const eQvStatus status = ctx->Initialize(0, &DeinterlaceFilterYADIFThreadRoutine);
            status != QV_STATUS_OK)
            return status;
        // Neither call is supported on this platform; their answers change nothing.
        if (m_params.threadAffinityMask != 0)
            ctx->Thread().SetAffinityMask(m_params.threadAffinityMask);
        ctx->Thread().SetPriority(priority);
        m_threadCtx[j] = std::move(ctx);
        m_numThreads = j + 1;
    }
    return QV_STATUS_OK;
}

void* CDeinterlaceFilterYADIF::DeinterlaceFilterYADIFThreadRoutine(void* pArg)
{
    auto* ctx = static_cast<thread_ctx_t*>(pArg);
    for (;;) {
        // The quit flag is read after the wait, because shutting down also wakes the worker
        // through the start event.
        if (ctx->StartEvent().Wait(QV_VM_TIME_INFINITE) != QV_STATUS_OK || ctx->Quit())
            break;
        // The destination, parity and regions are read without a lock. GetFrame writes them before
        // it sets the start event and leaves them alone until the stop event has come back, so the
        // two events order every access. The three-argument GetFrame used here is const and
        // changes no member of the filter.
        const CDeinterlaceFilterYADIF& owner = ctx->Owner();
        ctx->SetThreadStatus(owner.GetFrame(*owner.m_pDstImage, owner.m_parity, owner.m_threadRegions[ctx->Idx()]));
        ctx->StopEvent().Set();
    }
    return nullptr;
}

void CDeinterlaceFilterYADIF::SetThreadROI(size_t curIdx)
{
    // Runs on every commit, so the bands follow a change of size, and of thread count after a new
    // Initialize. A low picture may use fewer threads than were started; the others simply stay
    // asleep.
    const qvSize size = m_srcImages[curIdx].format.dimension;
    m_numActiveThreads = yadif::thread_regions(m_numThreads, size.width, size.height, m_threadRegions);
}

eQvStatus CDeinterlaceFilterYADIF::Stage(IMAGE& staged)
{
    // The descriptor arrives as a copy of the caller's, so its plane pointers and strides still
    // describe the caller's memory and must go before the new layout is made.
    forget_planes(staged);
    const size_t size = qvGetImageSizeAligned(&staged.format, YADIF_ALIGNMENT);
    if (size == 0)
        return QV_ERROR_INVALID_FORMAT;
    if (m_spareBuffer.Allocate(size) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    return qvSetUpImageBySize(&staged, m_spareBuffer.get(), size);
}

void CDeinterlaceFilterYADIF::Commit(const IMAGE& staged, ePictureStructure picStructure)
{
    // A picture of another shape starts a new ring; the pictures it drops
    // keep their buffers for the ones to come.
    if (m_numImages > 0 && !same_picture_shape(staged, Newest()))
        m_numImages = 0;
    // The count modulo 3 is the slot of the oldest picture once the ring is full: with 3 pictures
    // held, the fourth goes to slot 0. This must follow the reset above, which sends a picture of
    // a new shape to slot 0.
    const size_t slot = m_numImages % 3;
    // The planes of the staged descriptor point into the spare block, so block and descriptor have
    // to enter the same slot together.
    std::swap(m_srcImageBuffers[slot], m_spareBuffer);
    m_srcImages[slot] = staged;
    // One structure is kept for the whole ring: the newest picture's field order also decides how
    // the two older ones are read.
    m_srcImageStructure = picStructure;
    ++m_numImages;
    SetThreadROI(slot);
}

eQvStatus CDeinterlaceFilterYADIF::SetSourceFrame(const IMAGE& srcImage, ePictureStructure picStructure)
{
    if (!is_interlaced(picStructure))
        return QV_ERROR_INVALID_PARAMETER;
    IMAGE staged = srcImage;
    if (!held_as_frame(staged.format.colorFormat))
        staged.format.colorFormat = internalFormat;
    // Written aside and taken into the ring only whole: a picture that fails
    // on the way in leaves every held picture, and their count, as they were.
    if (const eQvStatus status = Stage(staged); status != QV_STATUS_OK)
        return status;
    if (const eQvStatus status = write_picture(staged, srcImage); status != QV_STATUS_OK)
        return status;
    Commit(staged, picStructure);
    return QV_STATUS_OK;
}

eQvStatus CDeinterlaceFilterYADIF::SetSourceFields(const IMAGE& firstField, const IMAGE& secondField,
                                                   ePictureStructure picStructure)
{
    const IMAGE_FORMAT& a = firstField.format;
    const IMAGE_FORMAT& b = secondField.format;
    if (!is_interlaced(picStructure) || a.colorFormat != b.colorFormat || a.dimension.width != b.dimension.width ||
        a.dimension.height != b.dimension.height || a.bitDepthMinus8 != b.bitDepthMinus8 ||
        a.bitDepthChromaMinus8 != b.bitDepthChromaMinus8)
        return QV_ERROR_INVALID_PARAMETER;
    // Doubling a larger height would wrap: 2147483648 rows would become 0.
    if (a.dimension.height > UINT32_MAX / 2)
        return QV_ERROR_BAD_SIZE;
    IMAGE staged = firstField;
    staged.format.dimension.height = a.dimension.height * 2;
    if (!held_as_fields(staged.format.colorFormat))
        staged.format.colorFormat = internalFormat;
    if (const eQvStatus status = Stage(staged); status != QV_STATUS_OK)
        return status;
    // The first field in time goes to the even rows when the top field comes first, and to the odd
    // rows otherwise.
    const bool firstIsTop = picStructure == QV_PIC_INTERLACED_TFF;
    const IMAGE top = field_view(staged, false);
    const IMAGE bottom = field_view(staged, true);
    if (const eQvStatus status = write_picture(firstIsTop ? top : bottom, firstField); status != QV_STATUS_OK)
        return status;
    if (const eQvStatus status = write_picture(firstIsTop ? bottom : top, secondField); status != QV_STATUS_OK)
        return status;
    Commit(staged, picStructure);
    return QV_STATUS_OK;
}

eFieldPosition CDeinterlaceFilterYADIF::ResolveField(eFieldPosition parity) const
{
    // With the bottom field first, QV_SECOND_FIELD becomes the top field. Top and bottom pass
    // through unchanged, so resolving twice is harmless; GetFrame does so, once for the frame and
    // again in each band.
    const bool tff = m_srcImageStructure == QV_PIC_INTERLACED_TFF;
    if (parity == QV_FIRST_FIELD)
        return tff ? QV_TOP_FIELD : QV_BOTTOM_FIELD;
    if (parity == QV_SECOND_FIELD)
        return tff ? QV_BOTTOM_FIELD : QV_TOP_FIELD;
    return parity;
}

eQvStatus CDeinterlaceFilterYADIF::InitializeTemporalBuffer()
{
    // The intermediate picture takes the ring's format and size, as the bands are computed in that
    // format before conversion. m_tmpImage is replaced only when the layout succeeds.
    IMAGE image = Newest();
    forget_planes(image);
    const size_t size = qvGetImageSizeAligned(&image.format, YADIF_ALIGNMENT);
    if (size == 0)
        return QV_ERROR_INVALID_FORMAT;
    if (m_tmpImageBuffer.Allocate(size) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    const eQvStatus status = qvSetUpImageBySize(&image, m_tmpImageBuffer.get(), size);
    if (status == QV_STATUS_OK)
        m_tmpImage = image;
    return status;
}

eQvStatus CDeinterlaceFilterYADIF::GetFrame(IMAGE& dstImage, eFieldPosition parity)
{
    if (m_numImages < 3)
        return QV_STATUS_DATA_ISNT_ENOUGH;
    const IMAGE& ring = Newest();
    if (dstImage.format.dimension.width != ring.format.dimension.width ||
        dstImage.format.dimension.height != ring.format.dimension.height)
        return QV_ERROR_BAD_SIZE;

    // The component describes a destination by plane 0 alone: the drivers
    // write a completed copy, never through a null chroma plane.
    IMAGE direct = dstImage;
    const bool foreign = dstImage.format.colorFormat != ring.format.colorFormat;
    if (foreign) {
        if (const eQvStatus status = InitializeTemporalBuffer(); status != QV_STATUS_OK)
            return status;
        m_pDstImage = &m_tmpImage;
    } else {
        if (const eQvStatus status = qvFixUpImage(&direct); status != QV_STATUS_OK)
            return status;
        m_pDstImage = &direct;
    }
    // The destination and parity must both be in place before any start event is set, since
    // workers read them as soon as they wake.
    m_parity = ResolveField(parity);

    if (m_numActiveThreads > 1) {
        int32_t priority = m_lastPriority;
        // If the priority cannot be read, the one noted at Initialize stands and no worker is
        // changed.
        if (qv_thread_get_current_priority(&priority) != QV_STATUS_OK)
            priority = m_lastPriority;
        for (size_t j = 1; j < m_numActiveThreads; ++j) {
            if (priority != m_lastPriority)
                m_threadCtx[j]->Thread().SetPriority(priority);
            m_threadCtx[j]->StartEvent().Set();
        }
    }
    // The caller's thread works on band 0 itself, so one active thread needs no events at all.
    eQvStatus status = GetFrame(*m_pDstImage, m_parity, m_threadRegions[0]);
    for (size_t j = 1; j < m_numActiveThreads; ++j) {
        // Every started worker is waited for, even when band 0 has failed. The destination may be
        // the local copy, which a worker would otherwise still be using after this call returned.
        // If several bands fail, the status of the last one is returned.
        m_threadCtx[j]->StopEvent().Wait(QV_VM_TIME_INFINITE);
        if (const eQvStatus s = m_threadCtx[j]->GetThreadStatus(); s != QV_STATUS_OK)
            status = s;
    }
    m_pDstImage = nullptr;
    if (status != QV_STATUS_OK)
        return status;
    if (!foreign)
        return QV_STATUS_OK;
    // Conversion runs on the caller's thread once all bands are done, because it reads the whole
    // intermediate picture.
    const converter_t converter = converter_from(ring.format.colorFormat);
    if (!converter)
        return QV_ERROR_UNSUPPORTED;
    return converter(&dstImage, &m_tmpImage);
}

eQvStatus CDeinterlaceFilterYADIF::GetFrame(IMAGE& dstImage, eFieldPosition parity, const qvRegion& roi) const
{
    if (m_numImages < 3)
        return QV_STATUS_DATA_ISNT_ENOUGH;
    // With 5 pictures taken in, prev, cur and next are slots 2, 0 and 1. The output belongs to the
    // middle picture, so it trails the newest input by one. The check for three pictures also
    // keeps these unsigned subtractions from wrapping.
    const IMAGE& prev = m_srcImages[(m_numImages - 3) % 3];
    const IMAGE& cur = m_srcImages[(m_numImages - 2) % 3];
    const IMAGE& next = m_srcImages[(m_numImages - 1) % 3];
    if (dstImage.format.dimension.width != cur.format.dimension.width ||
        dstImage.format.dimension.height != cur.format.dimension.height)
        return QV_ERROR_BAD_SIZE;
    return qvDeinterlaceImageYADIF(&dstImage, &prev, &cur, &next, roi, ResolveField(parity), m_srcImageStructure,
                                   m_doTemporalChecking);
}

} // namespace QuovantSoftware

// The YADIF deinterlacing filter: a ring of the last three pictures, held in
// the caller's format when a driver takes it and as UYVY otherwise, and
// bands of each frame shared between the caller's thread and up to three
// workers.
#pragma once

#include "qv_basic/TBasicObject.h"
#include "qv_services/qv_video_processing.h"
#include "qv_vm/TCodecThreadContext.h"
#include "qv_vm/automatic_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace QuovantSoftware {

namespace yadif {

// The bands of a picture of height rows for up to numThreads threads: at
// least 16 rows each (unless the picture is lower), starts and heights
// multiples of 4 but the last band, which ends at the last row. Fills
// regions[0 .. n - 1] and returns n (1 to 4).
size_t thread_regions(size_t numThreads, uint32_t width, uint32_t height, qvRegion (&regions)[4]);

} // namespace yadif

class CDeinterlaceFilterYADIF : public TBasicObject<IVideoDeinterlacer> {
public:
    // One thread (the caller's) and mode 0 until Initialize says otherwise.
    CDeinterlaceFilterYADIF();

    virtual ~CDeinterlaceFilterYADIF();

    eQvStatus Initialize(const VIDEO_DEINTERLACER_PARAMETERS* pParameters) override;
    eQvStatus SetSourceFrame(const IMAGE& srcImage, ePictureStructure picStructure) override;
    eQvStatus SetSourceFields(const IMAGE& firstField, const IMAGE& secondField,
                              ePictureStructure picStructure) override;
    eQvStatus GetFrame(IMAGE& dstImage, eFieldPosition parity) override;
    // One band of the frame: what each thread runs. Answers as GetFrame for
    // a ring that is not full or a destination of another size.
    eQvStatus GetFrame(IMAGE& dstImage, eFieldPosition parity, const qvRegion& roi) const override;

    CDeinterlaceFilterYADIF(const CDeinterlaceFilterYADIF&) = delete;
    CDeinterlaceFilterYADIF& operator=(const CDeinterlaceFilterYADIF&) = delete;

private:
    using thread_ctx_t = TCodecThreadContext<CDeinterlaceFilterYADIF, short>;

    void Close();
    eQvStatus InitializeTemporalBuffer();
    void SetThreadROI(size_t curIdx);
    static void* DeinterlaceFilterYADIFThreadRoutine(void* pArg);

    // The next picture's descriptor laid out in the spare buffer; the pixels
    // not yet set.
    eQvStatus Stage(IMAGE& staged);
    // The staged picture, written whole, becomes the newest of the ring.
    void Commit(const IMAGE& staged, ePictureStructure picStructure);
    const IMAGE& Newest() const { return m_srcImages[(m_numImages - 1) % 3]; }
    eFieldPosition ResolveField(eFieldPosition parity) const;

    VIDEO_DEINTERLACER_PARAMETERS m_params{};
    uint32_t m_doTemporalChecking = 1;
    IMAGE m_srcImages[3]{};
    automatic_memory<uint8_t> m_srcImageBuffers[3]{automatic_memory<uint8_t>(true), automatic_memory<uint8_t>(true),
                                                   automatic_memory<uint8_t>(true)};
    // Where the next picture is written before it joins the ring; it then
    // trades places with the buffer of the picture it replaces.
    automatic_memory<uint8_t> m_spareBuffer{true};
    ePictureStructure m_srcImageStructure = QV_PIC_INTERLACED_TFF;
    IMAGE m_tmpImage{};
    automatic_memory<uint8_t> m_tmpImageBuffer{true};
    // 64 bits: a 32-bit count wraps after 2.3 years of pictures at 60 Hz.
    uint64_t m_numImages = 0;
    IMAGE* m_pDstImage = nullptr;
    eFieldPosition m_parity = QV_TOP_FIELD;

public:
    static const uint32_t MAX_THREADS = 4;

private:
    size_t m_numThreads = 1;
    size_t m_numActiveThreads = 1;
    std::unique_ptr<thread_ctx_t> m_threadCtx[MAX_THREADS];
    qvRegion m_threadRegions[MAX_THREADS]{};
    int32_t m_lastPriority = 0;
};

} // namespace QuovantSoftware

// One slice of a picture: its decoded header, the reader positions kept for list modification
// and marking, and the decoding, reconstructing and deblocking contexts the row jobs resume.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"
#include "qv_vm/automatic_memory.h"

class CH264Picture;

// Chroma macroblock width and height by chroma_format_idc.
inline constexpr qvSize ChrominanceMacroBlockSizes[4] = {{0, 0}, {8, 8}, {8, 16}, {16, 16}};

// Closes the empty slots of a list while keeping the order: the number of entries.
uint32_t PackRefPicList(CH264Picture* pRefPicList[32]);

// DistScaleFactor (into distScaleFactorsMV[fwdPicIdx] when bwdPicIdx is 0) and the implicit
// weight w1 (distScaleFactorsIW[bwdPicIdx][fwdPicIdx]) of one pair of references.
void SetPicScaleFactor(H264_REFERENCE_SET& refSet, const CH264Picture* pFwdPic, const CH264Picture* pCurPic,
                       const CH264Picture* pBwdPic, uint32_t fwdPicIdx, uint32_t bwdPicIdx);

// The stores of rows parsed ahead, shared by a core's decoding units: a slice holds one only while
// it has rows parsed and not yet constructed, or a stage of them at work, so that their number
// follows the slices in flight, not the slice objects ever pooled. At most Limit() exist; past
// it a slice decodes its rows in one pass. Under the core's lock, or with no worker running.
class H264RowStores {
public:
    using Store = QuovantSoftware::automatic_memory<uint8_t>;
    // A store of at least bytes (64-byte aligned), or null when none may be made or memory is
    // short. Stores given back last are taken first: their lines are still cached.
    std::unique_ptr<Store> Take(size_t bytes);
    // A store back to the free list; beyond the limit it is freed.
    void Give(std::unique_ptr<Store> store);
    void SetLimit(uint32_t limit) { m_limit = limit; }
    uint32_t Limit() const { return m_limit; }
    // Frees every store on the free list.
    void Clear();
    // Stores that exist, free or held; their bytes; those held now; the most held at once.
    uint32_t Count() const { return m_count; }
    size_t Bytes() const { return m_bytes; }
    uint32_t Held() const { return m_held; }
    uint32_t MaxHeld() const { return m_maxHeld; }

private:
    // To the free list, or freed beyond the limit.
    void Put(std::unique_ptr<Store> store);

    std::vector<std::unique_ptr<Store>> m_free;
    uint32_t m_limit = 2;
    uint32_t m_count = 0;
    uint32_t m_held = 0;
    uint32_t m_maxHeld = 0;
    size_t m_bytes = 0;
};

class CH264Slice {
public:
    CH264Slice();
    virtual ~CH264Slice() = default;
    CH264Slice(const CH264Slice&) = delete;
    CH264Slice& operator=(const CH264Slice&) = delete;

    // pbSrc is the unit as stored: start code, header byte, RBSP without emulation prevention,
    // SOURCE_SAFE_GUARD bytes of 0xFF behind pbSrc + srcSize. The result of the header decode.
    eQvStatus Initialize(const uint8_t* pbSrc, size_t srcSize, const H264_SEQ_PARAM_SET& seqParamSet,
                         const H264_PIC_PARAM_SET& picParamSet);
    void SetOwningPicture(CH264Picture& pic) { m_pPic = &pic; }
    // Binds the three contexts to the picture's planes (stride in samples) and records.
    eQvStatus SetPlanes(void* const pPlanes[3], ptrdiff_t planeStride, H264_MB_INFO* pMbInfo, ptrdiff_t mbInfoStride);
    void IncRefCounters();
    void DecRefCounters();
    // Temporal-direct DistScaleFactors and implicit weights of a B slice whose lists are built
    // (clauses 8.4.1.2.3 and 8.4.2.3); every entry outside the active ranges holds 128 and 32.
    void SetMVDistScaleFactor();

    int32_t SliceQPY() const { return m_sliceQPY; }

    H264_DECODING_CONTEXT m_decCtx;
    H264_RECONSTRUCTING_CONTEXT m_recCtx;
    bool m_bDecVacant;
    H264_DEBLOCKING_CONTEXT m_debCtx;
    bool m_bDebVacant;
    H264_REFERENCE_SET m_refs;
    H264_REFERENCE_SET m_fieldRefs[2];
    H264_BIT_STREAM m_bitStreamForReordering;
    H264_BIT_STREAM m_bitStreamForPicMarking;
    CH264Picture* m_pPic;
    H264_SLICE_HEADER m_slcHeader;
    H264_SLICE_HEADER m_fieldSlcHeader[2];
    // Failed attempts to make the slice's decoding and deblocking processors.
    uint32_t m_decProcessorFailures = 0;
    // The row start of the slice's last failed row: a second failure there ends the slice.
    uint32_t m_failedRowStart = 0xFFFFFFFFu;
    uint32_t m_debProcessorFailures = 0;
    // Rows of every picture the slice's lists name that were final when its current row was
    // handed out (a frame's rows, or a field's in a field picture): motion compensation reads
    // within them at once, and asks again for any reference it needs more of.
    uint32_t m_grantedReferenceRows = 0xFFFFFFFFu;
    // While a row runs: the core's lock, under which a reference's readiness is asked again,
    // and the last answers, one a list, which hold for the rest of the row.
    std::mutex* m_pCoreGuard = nullptr;
    const CH264Picture* m_pReadyReference[2] = {nullptr, nullptr};
    uint32_t m_readyReferenceRows[2] = {0, 0};
    // A row that found a reference short of rows: it is handed out again once the picture has
    // them. Under the core's lock.
    const CH264Picture* m_pAwaitedReference = nullptr;
    uint32_t m_awaitedReferenceRows = 0;
    // The worker that took the slice's last row to decode, kNoWorker before its first. Under the
    // core's lock.
    static constexpr size_t kNoWorker = ~size_t(0);
    size_t m_lastWorker = kNoWorker;

    // Rows of a P or B slice parsed ahead of their reconstruction, which may wait for rows of
    // its references that parsing does not need. Under the core's lock. m_bRecVacant: no worker
    // constructs one of them; m_parsedEnd: where the parsed rows end (the decoding context's
    // position, unless the slice was abandoned behind them). The walk's row k (a macroblock row,
    // or a pair row of an MBAFF frame, counted from the picture's top) keeps its coefficients in
    // slot k % m_rowSlots of m_rowStore, m_rowStoreBytes each; the store is the core's
    // (H264RowStores), held while such rows stand or a stage of them is at work.
    bool m_bRecVacant = true;
    uint32_t m_parsedEnd = 0;
    uint32_t m_rowSlots = 0;
    size_t m_rowStoreBytes = 0;
    std::unique_ptr<H264RowStores::Store> m_rowStore;
    // Rows parsed ahead and not yet constructed that a slice may hold.
    static constexpr uint32_t kRowsAhead = 3;

private:
    void ChangeRefCounters(int delta);

    int32_t m_sliceQPY = 0;
    uint8_t m_chromaFormat = 1;
    bool m_wideSamples = false;
};

// One decoded picture: a frame, or one field of a frame, with its slices, parameter-set copies,
// dequantisation scales and plane pointers.
#pragma once

#include <list>
#include <memory>

#include "qv_basic/qv_basic_types.h"
#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"
#include "qv_vm/automatic_memory.h"

class CH264Frame;
class CH264Slice;
namespace QuovantSoftware { class IVideoSample; }

struct H264_COLOR_CONVERTING_CONTEXT {
    CH264Frame* pPicSrc;
    QuovantSoftware::IVideoSample* pPicDst;
};

enum eH264FieldIndex : uint32_t {
    H264_TOP_FIELD = 0,
    H264_BOTTOM_FIELD = 1,
};

// normAdjust of ITU-T H.264 clause 8.5.9 by QP % 6. 4x4 row m: (row, column parity) = (even,
// even), (odd, even), (even, odd), (odd, odd); 8x8 row m: index (row % 4) + 4 * (column % 4).
extern const uint8_t normAdjust4x4[6][4];
extern const uint8_t normAdjust8x8[6][16];

class CH264Picture {
public:
    CH264Picture();
    virtual ~CH264Picture();
    CH264Picture(const CH264Picture&) = delete;
    CH264Picture& operator=(const CH264Picture&) = delete;

    virtual eQvStatus SetPictureParameters(const H264_SEQ_PARAM_SET_EXT& sps, const H264_PIC_PARAM_SET_EXT& pps,
                                           const H264_PARTIAL_SLICE_HEADER& hdr);
    virtual eQvStatus UpdateHeaderInfo(const H264_SLICE_HEADER& hdr);
    virtual void SetMbInfoPointer(H264_MB_INFO* p, ptrdiff_t stride);
    // Luma rows that are final: no later decoding or filtering changes them.
    virtual uint32_t GetReadiness() const;
    // Luma rows whose macroblock records are final: parsed, though maybe not yet constructed.
    virtual uint32_t GetParsedRows() const;

    // LevelScale4x4 (and LevelScale8x8 with transform_8x8_mode_flag) from the lists; a picture
    // below the High profiles keeps none.
    eQvStatus SetScalingLists(const int16_t (*lists4x4)[16], const int16_t (*lists8x8)[64]);

    // One view's planes: luma at image, chroma after lumaDim.height rows; Cr a quarter stride
    // further in a field view (whose stride is the frame's doubled), half a stride in a frame view.
    template <typename T>
    void SetPlanePointers(T* image, ptrdiff_t stride, const qvSize& lumaDim, const qvSize& chromaDim,
                          eH264ChromaFormatIdc chroma, eH264PicStructure view) {
        m_pPlanes[0] = image;
        m_planeStride = stride;
        m_lumaDim = lumaDim;
        m_chromaDim = chromaDim;
        if (chroma == H264_CHROMA_FORMAT_IDC_400) {
            m_pPlanes[1] = m_pPlanes[2] = nullptr;
            return;
        }
        T* cb = image + stride * ptrdiff_t(lumaDim.height);
        m_pPlanes[1] = cb;
        if (chroma == H264_CHROMA_FORMAT_IDC_444) {
            m_pPlanes[2] = cb + stride * ptrdiff_t(chromaDim.height);
        } else {
            const bool fieldView = view == H264_PIC_UPPER_FIELD || view == H264_PIC_LOWER_FIELD;
            m_pPlanes[2] = cb + (fieldView ? stride / 4 : stride / 2);
        }
    }

    void SetOwningFrame(const CH264Frame* p) { m_pFrame = p; }
    const CH264Frame* GetOwningFrame() const { return m_pFrame; }
    void MarkSliceAsDone(CH264Slice& slice);

    void* GetPlane(size_t i) const { return m_pPlanes[i]; }
    ptrdiff_t GetPlaneStride() const { return m_planeStride; }
    void* const* GetPlanes() const { return m_pPlanes; }

    // 96 entries (16 positions, 6 lists) of the QP % 6 block; the lists in the order of the
    // parameter sets (Intra Y, Cb, Cr, Inter Y, Cb, Cr).
    const int16_t* GetScaleMatrix4x4(int32_t qP) const { return m_pScaleMatrices4x4.get() + (qP % 6) * 96; }
    const int16_t* GetScaleMatrix4x4(uint32_t list, int32_t qP) const { return GetScaleMatrix4x4(qP) + list * 16; }
    // 128 entries: Intra Y then Inter Y of the QP % 6 block; null without 8x8 transform.
    const int16_t* GetLumaScaleMatrix8x8(int32_t qP) const {
        return m_pScaleMatrices8x8.get() ? m_pScaleMatrices8x8.get() + (qP % 6) * 128 : nullptr;
    }
    const int16_t* GetLumaScaleMatrix8x8(uint32_t list, int32_t qP) const {
        const int16_t* p = GetLumaScaleMatrix8x8(qP);
        return p ? p + list * 64 : nullptr;
    }

    eH264PicStructure m_picStructure = H264_UNKNOWN_STRUCTURE;
    eH264PicStructure m_frameStructure = H264_UNKNOWN_STRUCTURE;
    eH264ReferenceType m_refType = UNUSED_FOR_REFERENCE;
    std::list<std::unique_ptr<CH264Slice>> m_slices;
    std::list<std::unique_ptr<CH264Slice>> m_usedSlices;
    uint32_t m_numRefs = 0;
    H264_MB_INFO* m_pMbInfo = nullptr;
    ptrdiff_t m_mbInfoStride = 0;
    H264_COLOR_CONVERTING_CONTEXT m_cnvCtx{};
    qvSize m_lumaDim{};
    qvSize m_chromaDim{};
    H264_SEI_PIC_TIMING m_seiPicTimig{};
    int32_t PicNum = 0;
    int32_t LongTermPicNum = 0;
    int32_t PicOrderCnt = 0;
    int32_t LongTermFrameIdx = 0;
    uint32_t m_ordinalFrameNum = 0;
    H264_SEQ_PARAM_SET m_seqParamSet{};
    H264_PIC_PARAM_SET m_picParamSet{};
    H264_SLICE_HEADER_INFO m_slcHeaderInfo{};
    QuovantSoftware::automatic_memory<int16_t> m_pScaleMatrices4x4;
    QuovantSoftware::automatic_memory<int16_t> m_pScaleMatrices8x8;
    const CH264Frame* m_pFrame = nullptr;
    void* m_pPlanes[3] = {nullptr, nullptr, nullptr};
    ptrdiff_t m_planeStride = 0;
};

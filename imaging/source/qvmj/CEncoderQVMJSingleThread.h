// The QVMJ encoder core: quality tables, the segment table of each picture
// and the coding of one segment; a frame is one progressive 4:2:2 picture or
// two field pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qv_basic/qv_stream_types.h"
#include "qv_basic/qv_vfw_codec_functions.h"
#include "qv_codec/qv_codec_records.h"
#include "qv_mb_image/MJPEGImageReaders.h"
#include "qv_vm/automatic_memory.h"
#include "qvmj/CMCU.h"
#include "qvmj/qvmj_stream.h"

namespace QuovantSoftware::qvmj {

#pragma pack(push, 1)
struct ICCOMPRESS {
    uint32_t dwFlags;
    BITMAPINFOHEADER* lpbiOutput;
    void* lpOutput;
    BITMAPINFOHEADER* lpbiInput;
    void* lpInput;
    uint32_t* lpckid;
    uint32_t* lpdwFlags;
    int32_t lFrameNum;
    uint32_t dwFrameSize;
    uint32_t dwQuality;
    BITMAPINFOHEADER* lpbiPrev;
    void* lpPrev;
};
#pragma pack(pop)
static_assert(sizeof(ICCOMPRESS) == 80);

enum eMode : uint32_t { Frame = 0, Fields = 1 };

inline constexpr uint32_t SCALE = 11;
inline constexpr uint32_t MIN_MB_SEGMENT = 675;
inline constexpr uint32_t PADDING_SIZE = 8;

class IEncoder {
public:
    virtual ~IEncoder() = default;
    virtual HRESULT Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput) = 0;
    virtual HRESULT SetQuality(uint32_t quality) = 0;
    virtual HRESULT GetQuality(uint32_t* pQuality) = 0;
    virtual HRESULT Compress(ICCOMPRESS* pIc, uint8_t* const planes[2], const ptrdiff_t pitches[2],
                             eVideoEncodingFlags flags, eMode readMode, eMode encMode) = 0;
};

class CEncoderQVMJSingleThread : public IEncoder {
public:
    struct SEGMENT_CONTEXT {
        IImageReader* pImageReader;
        int16_t* psMCU;
        QV_ENCODE_VLC_CONTEXT ctx;
        int32_t lumaDCPred;
        int32_t chromaDCPred[2];
        uint32_t mbY;
        uint32_t mbRowCount;
        // The coder stops before a row whose worst case would pass this end.
        const uint8_t* pEnd;
        eQvStatus status;
    };

    CEncoderQVMJSingleThread();
    ~CEncoderQVMJSingleThread() override;

    // Neither header is read. S_OK, E_OUTOFMEMORY, or E_POINTER when the
    // table buffer could not be had.
    HRESULT Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput) override;
    // S_OK, or E_POINTER before Init. Leaves m_quality as it is.
    HRESULT SetQuality(uint32_t quality) override;
    HRESULT GetQuality(uint32_t* pQuality) override;
    // The output's capacity is the output header's biSizeImage on entry; a
    // frame that does not fit gives E_FAIL and writes nothing past it.
    HRESULT Compress(ICCOMPRESS* pIc, uint8_t* const planes[2], const ptrdiff_t pitches[2], eVideoEncodingFlags flags,
                     eMode readMode, eMode encMode) override;
    // Why the last Compress ended as it did: QV_STATUS_OK,
    // QV_STATUS_BUFFER_ISNT_ENOUGH when the frame did not fit the output,
    // else another failure.
    eQvStatus LastStatus() const { return m_lastStatus; }
    // Codes the pictures one after the other on the calling thread.
    virtual eQvStatus EncodeFrame();
    virtual eQvStatus TransformField(FIELD_INFO& field);

    void SetNumberOfEncTasks();
    void EncodeSegment(SEGMENT_CONTEXT& ctx);
    void Release();

    const FIELD_INFO& Field(size_t i) const { return m_EncFieldsInfo[i]; }
    const int16_t* LumaQT() const { return m_psLumaQT; }
    const int16_t* ChromaQT() const { return m_psChromaQT; }
    const int16_t* ILumaQT() const { return m_psILumaQT; }
    const int16_t* IChromaQT() const { return m_psIChromaQT; }
    // The worst case of one MCU row of the coded pictures.
    size_t WorstRowBytes() const;

protected:
    // The source image and reader of a picture, set up for thread j.
    eQvStatus PrepareReader(const FIELD_INFO& field, size_t picture, uint32_t j, IImageReader*& pReader);
    bool FieldsCoded() const { return m_encMode == Fields; }

    FIELD_INFO m_EncFieldsInfo[2]{};
    CStreamWriterMJPG m_HeaderWriter;
    uint32_t m_quality = 0xFFFFFFFF;
    automatic_memory<int16_t> m_qTableBuffer;
    int16_t* m_psLumaQT = nullptr;
    int16_t* m_psChromaQT = nullptr;
    int16_t* m_psILumaQT = nullptr;
    int16_t* m_psIChromaQT = nullptr;
    std::vector<std::unique_ptr<IImageReader>> m_interlacedReaders;
    std::vector<std::unique_ptr<IImageReader>> m_progressiveReaders;
    std::vector<std::unique_ptr<CMCU>> m_pMCU;
    IMAGE m_frame{};
    IMAGE m_image[2]{};
    eMode m_readMode = Frame;
    eMode m_encMode = Frame;
    // End of the output buffer for the frame in hand.
    uint8_t* m_pOutputEnd = nullptr;
    eQvStatus m_lastStatus = QV_STATUS_OK;
};

} // namespace QuovantSoftware::qvmj

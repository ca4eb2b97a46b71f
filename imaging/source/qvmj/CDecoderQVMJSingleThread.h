// The QVMJ decoder core on the calling thread: parses the one or two pictures
// of a frame and decodes every segment of their tables into the output image.
#pragma once

#include <memory>
#include <vector>

#include "qv_basic/qv_stream_types.h"
#include "qv_basic/qv_vfw_codec_functions.h"
#include "qv_codec/qv_codec_records.h"
#include "qv_mb_image/TMJPEGImageWriter.h"
#include "qv_mb_image/TMJPEGImageWriter420.h"
#include "qvmj/CMCU.h"
#include "qvmj/qvmj_stream.h"

namespace QuovantSoftware::qvmj {

#pragma pack(push, 1)
struct ICDECOMPRESS {
    uint32_t dwFlags;
    BITMAPINFOHEADER* lpbiInput;
    void* lpInput;
    BITMAPINFOHEADER* lpbiOutput;
    void* lpOutput;
    uint32_t ckid;
};
#pragma pack(pop)
static_assert(sizeof(ICDECOMPRESS) == 40);

class IDecoder {
public:
    virtual ~IDecoder() = default;
    virtual HRESULT Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput) = 0;
    // outputPitch: bytes between lines of the output's plane 0; 0 keeps the
    // format's minimum pitch. S_OK or E_FAIL.
    virtual HRESULT Decompress(const ICDECOMPRESS* pIc, eVideoDecodingFlags flags, ptrdiff_t outputPitch = 0) = 0;
};

class CDecoderQVMJSingleThread : public IDecoder {
public:
    struct SEGMENT_CONTEXT {
        CImageWriter<8, 0>* pWriter422Field;
        CImageWriter<8, 1>* pWriter422;
        CImageWriter<16, 1>* pWriter420;
        CImageWriter<16, 0>* pWriter420Field;
        int16_t* psMCU;
        QV_DECODE_VLC_CONTEXT ctx;
        int32_t lumaDCPred;
        int32_t chromaDCPred[2];
        uint32_t mbY;
        uint32_t mbRowCount;
        uint32_t numLumaBlocks;
        const int16_t* pLumaQuantTable;
        const int16_t* pChromaQuantTable;
    };

    CDecoderQVMJSingleThread();
    ~CDecoderQVMJSingleThread() override;

    HRESULT Init(const BITMAPINFOHEADER* pInput, const BITMAPINFOHEADER* pOutput) override;
    HRESULT Decompress(const ICDECOMPRESS* pIc, eVideoDecodingFlags flags, ptrdiff_t outputPitch = 0) override;
    virtual eQvStatus DecodeFrame();
    void Release();

    // Parses the frame into the two pictures. 0, or the reader's failure;
    // QV_ERROR_FAILED for a picture whose size does not fit the output.
    eQvStatus ObtainFieldsInfo(const uint8_t* pbSource, size_t size);
    eQvStatus TransformField(const FIELD_INFO& field);
    void DecodeSegment(SEGMENT_CONTEXT& ctx);

    const FIELD_INFO& Field(size_t i) const { return m_DecFieldsInfo[i]; }

protected:
    // Decodes entry `entry` of the picture with the objects of thread j.
    eQvStatus DecodeEntry(const FIELD_INFO& field, uint32_t entry, uint32_t j);
    bool Progressive() const { return m_DecFieldsInfo[0].bProgressive; }

    BITMAPINFOHEADER m_srcFormat{};
    FIELD_INFO m_DecFieldsInfo[2]{};
    CStreamReaderMJPG m_HeaderReader;
    automatic_memory<int16_t> m_qTableBuffer;
    uint16_t m_qTables16[4][64]{}; // the tables as the reader fills them
    IMAGE m_image{};
    std::vector<std::unique_ptr<TMJPEGImageWriter<0>>> m_imageWriter;
    std::vector<std::unique_ptr<TMJPEGImageWriter<1>>> m_imageWriterProgressive;
    std::vector<std::unique_ptr<TMJPEGImageWriter420<1>>> m_imageWriter420;
    std::vector<std::unique_ptr<TMJPEGImageWriter420<0>>> m_imageWriter420Field;
    std::vector<std::unique_ptr<CMCU>> m_pMCU;
};

} // namespace QuovantSoftware::qvmj

// The QVMJ encoder core: tables, frame set-up, segment tables and the serial
// coding of a picture.
#include "qvmj/CEncoderQVMJSingleThread.h"

#include <algorithm>
#include <cstring>

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_ksxd/qv_ksxd_quality.h"

namespace QuovantSoftware::qvmj {

namespace {

// One block at its worst with every byte stuffed, and what the coder's wide
// stores may touch past its last byte.
constexpr size_t kWorstBlockBytes = 416;
constexpr size_t kStoreSlack = 16;
// What follows the last row: the flush (up to 3 cached bytes and 11 zero
// bytes), the zero padding and the EOI.
constexpr size_t kTailBytes = 3 + 11 + PADDING_SIZE + 2 + kStoreSlack;

} // namespace

CEncoderQVMJSingleThread::CEncoderQVMJSingleThread() : m_qTableBuffer(true) { m_qTableBuffer.SetAlignment(64); }

CEncoderQVMJSingleThread::~CEncoderQVMJSingleThread() { Release(); }

void CEncoderQVMJSingleThread::Release()
{
    m_quality = 0xFFFFFFFF;
    m_interlacedReaders.clear();
    m_progressiveReaders.clear();
    m_pMCU.clear();
    m_qTableBuffer.Delete();
    m_psLumaQT = m_psChromaQT = m_psILumaQT = m_psIChromaQT = nullptr;
}

HRESULT CEncoderQVMJSingleThread::Init(const BITMAPINFOHEADER*, const BITMAPINFOHEADER*)
{
    Release();
    try {
        m_interlacedReaders.push_back(std::make_unique<MJPEG::CImageReader>());
        m_progressiveReaders.push_back(std::make_unique<MJPEG::CFieldReader>());
        m_pMCU.push_back(std::make_unique<CMCU>(4, 4));
    } catch (...) {
        Release();
        return E_OUTOFMEMORY;
    }
    if (!m_pMCU[0]->m_lpsMCUData) {
        Release();
        return E_OUTOFMEMORY;
    }
    if (m_qTableBuffer.Allocate(256) == QV_STATUS_OK) {
        int16_t* t = m_qTableBuffer;
        m_psLumaQT = t;
        m_psChromaQT = t + 64;
        m_psILumaQT = t + 128;
        m_psIChromaQT = t + 192;
    }
    return SetQuality(8000);
}

HRESULT CEncoderQVMJSingleThread::SetQuality(uint32_t quality)
{
    if (!m_psLumaQT)
        return E_POINTER;
    const uint32_t scale = qvKsxdQualityScale(quality);
    int16_t* steps[2] = {m_psLumaQT, m_psChromaQT};
    int16_t* reciprocals[2] = {m_psILumaQT, m_psIChromaQT};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 64; ++i) {
            // The DC step is 4 at every quality.
            const uint32_t q = i == 0 ? 4 : qvKsxdQuantStep(JpegDefaultQuantTable[t][i], scale);
            steps[t][i] = int16_t(q);
            reciprocals[t][i] = int16_t((1u << SCALE) / q);
        }
    }
    return S_OK;
}

HRESULT CEncoderQVMJSingleThread::GetQuality(uint32_t* pQuality)
{
    if (pQuality)
        *pQuality = m_quality;
    return S_OK;
}

size_t CEncoderQVMJSingleThread::WorstRowBytes() const
{
    const size_t mcus = (size_t(m_image[0].format.dimension.width) + 15) / 16;
    return mcus * 4 * kWorstBlockBytes + kStoreSlack;
}

HRESULT CEncoderQVMJSingleThread::Compress(ICCOMPRESS* pIc, uint8_t* const planes[2], const ptrdiff_t pitches[2],
                                           eVideoEncodingFlags flags, eMode readMode, eMode encMode)
{
    m_lastStatus = QV_ERROR_FAILED;
    if (readMode == Fields && encMode == Frame)
        return E_FAIL;
    if (!pIc || !pIc->lpbiInput || !pIc->lpbiOutput || !pIc->lpOutput || !planes || !pitches || m_pMCU.empty())
        return E_FAIL;
    m_readMode = readMode;
    m_encMode = encMode;
    m_EncFieldsInfo[0] = FIELD_INFO{};
    m_EncFieldsInfo[1] = FIELD_INFO{};
    m_frame = IMAGE{};
    m_image[0] = m_image[1] = IMAGE{};

    BITMAPINFOHEADER header = *pIc->lpbiInput;
    if (header.biWidth <= 0 || header.biHeight <= 0)
        return E_FAIL;
    if (qvSetUpImageFormatByBitmapInfo(&m_frame.format, &header) != QV_STATUS_OK)
        return E_FAIL;
    if (readMode == Frame && (!planes[0] || qvSetUpImageByPitch(&m_frame, planes[0], pitches[0]) != QV_STATUS_OK))
        return E_FAIL;
    if (encMode == Fields)
        header.biHeight /= 2;
    if (header.biHeight <= 0)
        return E_FAIL;
    if (qvSetUpImageFormatByBitmapInfo(&m_image[0].format, &header) != QV_STATUS_OK)
        return E_FAIL;
    if (readMode == Fields && (!planes[0] || qvSetUpImageByPitch(&m_image[0], planes[0], pitches[0]) != QV_STATUS_OK))
        return E_FAIL;
    if (encMode == Fields) {
        if (qvSetUpImageFormatByBitmapInfo(&m_image[1].format, &header) != QV_STATUS_OK)
            return E_FAIL;
        if (readMode == Fields &&
            (!planes[1] || qvSetUpImageByPitch(&m_image[1], planes[1], pitches[1]) != QV_STATUS_OK))
            return E_FAIL;
    }

    uint8_t* const output = static_cast<uint8_t*>(pIc->lpOutput);
    m_pOutputEnd = output + pIc->lpbiOutput->biSizeImage;
    FIELD_INFO& f0 = m_EncFieldsInfo[0];
    f0.pData = output;
    f0._dwQuality = pIc->dwQuality;
    f0.pImage = planes[0];
    f0.imageSize = pIc->lpbiInput->biSizeImage;
    f0._lpwLumaQT = reinterpret_cast<uint16_t*>(m_psLumaQT);
    f0._lpwChromaQT = reinterpret_cast<uint16_t*>(m_psChromaQT);
    f0.bProgressive = encMode == Frame;
    if (encMode == Fields) {
        FIELD_INFO& f1 = m_EncFieldsInfo[1];
        f1 = f0;
        f1.m_nEncodedTag = 1;
        f1._dwTag = 1;
        f1.pImage = planes[1];
        if (flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_SPATIAL) {
            f0.m_nEncodedTag = 1;
            f1.m_nEncodedTag = 0;
        }
        if (readMode == Frame && (flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_TEMPORAL))
            f0._iChangeFieldsOrder = f1._iChangeFieldsOrder = 1;
    }

    eQvStatus r;
    try {
        if (pIc->dwQuality != m_quality && SetQuality(pIc->dwQuality) != S_OK) {
            qvResetCpuState();
            return E_FAIL;
        }
        SetNumberOfEncTasks();
        r = EncodeFrame();
    } catch (...) {
        r = QV_ERROR_EXCEPTION_OCCURED;
    }
    qvResetCpuState();
    m_lastStatus = r;
    if (r != QV_STATUS_OK)
        return E_FAIL;
    pIc->lpbiOutput->biSizeImage = uint32_t(f0.dataSize + (encMode == Fields ? m_EncFieldsInfo[1].dataSize : 0));
    if (pIc->lpdwFlags)
        *pIc->lpdwFlags |= 0x10;
    return S_OK;
}

void CEncoderQVMJSingleThread::SetNumberOfEncTasks()
{
    const uint32_t W = m_image[0].format.dimension.width;
    const uint32_t H = m_image[0].format.dimension.height;
    const uint32_t rows = (H + 7) / 8;
    const uint32_t columns = (W + 15) / 16;
    const uint32_t m = std::min<uint32_t>(rows, 2);
    uint32_t s = std::clamp<uint32_t>(uint32_t(uint64_t(columns) * rows / MIN_MB_SEGMENT), 1, kMaxSegmentEntries);
    const uint32_t n = m == 0 ? 1 : (s + m - 1) / m * m;
    APP1_PARAMS& t = m_EncFieldsInfo[0].app1Params;
    t.id = FOURCC_QVTH;
    t.numEntries = n;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t start = uint32_t(uint64_t(rows) * k / n);
        const uint32_t next = k + 1 == n ? rows : uint32_t(uint64_t(rows) * (k + 1) / n);
        t.entries[k] = APP1_ENTRY{0, 8, {0, 0, 0}, uint16_t(start), uint16_t(next - start)};
    }
    if (FieldsCoded())
        m_EncFieldsInfo[1].app1Params = t;
}

eQvStatus CEncoderQVMJSingleThread::PrepareReader(const FIELD_INFO& field, size_t picture, uint32_t j,
                                                  IImageReader*& pReader)
{
    const IMAGE* source;
    if (m_readMode == Fields) {
        source = &m_image[picture];
        pReader = m_progressiveReaders[j].get();
    } else {
        source = &m_frame;
        pReader = FieldsCoded() ? m_interlacedReaders[j].get() : m_progressiveReaders[j].get();
    }
    if (const eQvStatus s = pReader->SetSource(*source, field.m_nEncodedTag, uint32_t(field._iChangeFieldsOrder));
        s != QV_STATUS_OK)
        return s;
    pReader->BeginImage();
    return QV_STATUS_OK;
}

void CEncoderQVMJSingleThread::EncodeSegment(SEGMENT_CONTEXT& c)
{
    const uint32_t mcus = (m_image[0].format.dimension.width + 15) / 16;
    // Checked per MCU, so that a slot need only hold what is really coded.
    constexpr size_t mcuRoom = 4 * kWorstBlockBytes + kStoreSlack + kTailBytes;
    int16_t* mcu = c.psMCU;
    IImageReader& reader = *c.pImageReader;
    c.status = QV_STATUS_OK;
    for (uint32_t y = c.mbY; y < c.mbY + c.mbRowCount; ++y) {
        reader.BeginMbRow(y);
        for (uint32_t x = 0; x < mcus; ++x) {
            if (c.ctx.pbDestination > c.pEnd || size_t(c.pEnd - c.ctx.pbDestination) < mcuRoom) {
                c.status = QV_STATUS_BUFFER_ISNT_ENOUGH;
                return;
            }
            uint32_t levels[4];
            reader.LoadMb(mcu);
            qvDo8x8DCTScale_16s(mcu, 4);
            qvQuantizeBlock11BitsAndDescale_16s(mcu, &levels[0], mcu, m_psILumaQT);
            qvQuantizeBlock11BitsAndDescale_16s(mcu + 64, &levels[1], mcu + 64, m_psILumaQT);
            qvQuantizeBlock11BitsAndDescale_16s(mcu + 128, &levels[2], mcu + 128, m_psIChromaQT);
            qvQuantizeBlock11BitsAndDescale_16s(mcu + 192, &levels[3], mcu + 192, m_psIChromaQT);
            qvEncodeVLCLumaBlock_JPEG_16s(&c.ctx, mcu, levels[0], &c.lumaDCPred);
            qvEncodeVLCLumaBlock_JPEG_16s(&c.ctx, mcu + 64, levels[1], &c.lumaDCPred);
            qvEncodeVLCChromaBlock_JPEG_16s(&c.ctx, mcu + 128, levels[2], &c.chromaDCPred[0]);
            qvEncodeVLCChromaBlock_JPEG_16s(&c.ctx, mcu + 192, levels[3], &c.chromaDCPred[1]);
        }
        reader.FinishMbRow();
    }
}

eQvStatus CEncoderQVMJSingleThread::EncodeFrame()
{
    FIELD_INFO& f0 = m_EncFieldsInfo[0];
    if (const eQvStatus r = TransformField(f0); r != QV_STATUS_OK)
        return r;
    if (!FieldsCoded())
        return QV_STATUS_OK;
    FIELD_INFO& f1 = m_EncFieldsInfo[1];
    f1.pData = f0.pData + f0.dataSize;
    return TransformField(f1);
}

eQvStatus CEncoderQVMJSingleThread::TransformField(FIELD_INFO& field)
{
    const size_t picture = &field == &m_EncFieldsInfo[1] ? 1 : 0;
    IImageReader* reader = nullptr;
    if (const eQvStatus s = PrepareReader(field, m_readMode == Fields ? field.m_nEncodedTag : picture, 0, reader);
        s != QV_STATUS_OK)
        return s;
    const size_t headerSize = CStreamWriterMJPG::GetHeaderSize(field);
    if (field.pData > m_pOutputEnd || size_t(m_pOutputEnd - field.pData) < headerSize + kTailBytes)
        return QV_STATUS_BUFFER_ISNT_ENOUGH;
    SEGMENT_CONTEXT c{};
    c.pImageReader = reader;
    c.psMCU = m_pMCU[0]->m_lpsMCUData;
    c.pEnd = m_pOutputEnd;
    qvInitVLCEncoding_JPEG(&c.ctx, field.pData + headerSize);
    APP1_PARAMS& t = field.app1Params;
    for (uint32_t k = 0; k < t.numEntries; ++k) {
        APP1_ENTRY& e = t.entries[k];
        qvRefreshVCLEncoding_JPEG(&c.ctx);
        const uint32_t free = c.ctx.numBits;
        const size_t written = size_t(c.ctx.pbDestination - c.ctx.pbDestinationBeginning);
        e.firstByteValidBits = uint16_t((free - 1) % 8 + 1);
        e.byteOffset = uint32_t(written + 8 - (free + 7) / 8);
        e.prediction[0] = int16_t(c.lumaDCPred);
        e.prediction[1] = int16_t(c.chromaDCPred[0]);
        e.prediction[2] = int16_t(c.chromaDCPred[1]);
        c.mbY = e.startMbRow;
        c.mbRowCount = e.mbRowCount;
        EncodeSegment(c);
        if (c.status != QV_STATUS_OK)
            return c.status;
    }
    reader->FinishImage();
    qvFlushVLCEncoding_JPEG(&c.ctx);
    std::memset(c.ctx.pbDestination, 0, PADDING_SIZE);
    c.ctx.pbDestination += PADDING_SIZE;
    field.dataSize = headerSize + size_t(c.ctx.pbDestination - c.ctx.pbDestinationBeginning);
    field.width = m_image[0].format.dimension.width;
    field.height = m_image[0].format.dimension.height;
    return m_HeaderWriter.WriteFrameHeader(field.pData, m_image[m_readMode == Fields ? field.m_nEncodedTag : 0], field);
}

} // namespace QuovantSoftware::qvmj

// The QVMJ decoder core on the calling thread.
#include "qvmj/CDecoderQVMJSingleThread.h"

#include <cstring>

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_memory/qv_memory.h"

namespace QuovantSoftware::qvmj {

namespace {

// A "QVTH" table is used only when its entries run in order over all of the
// picture's rows, each starting where the last ended, inside the data.
bool SegmentTableSound(const FIELD_INFO& f, uint32_t pictureRows)
{
    const APP1_PARAMS& t = f.app1Params;
    if (t.numEntries == 0 || t.numEntries > kMaxSegmentEntries)
        return false;
    uint32_t nextRow = 0;
    uint32_t lastOffset = 0;
    for (uint32_t k = 0; k < t.numEntries; ++k) {
        const APP1_ENTRY& e = t.entries[k];
        if (e.startMbRow != nextRow || e.mbRowCount == 0 || e.firstByteValidBits > 8)
            return false;
        if (e.byteOffset < lastOffset || e.byteOffset >= f.dataSize)
            return false;
        if (k == 0 && (e.byteOffset != 0 || e.firstByteValidBits != 8))
            return false;
        nextRow = uint32_t(e.startMbRow) + e.mbRowCount;
        lastOffset = e.byteOffset;
    }
    return nextRow == pictureRows;
}

void DefaultTable(FIELD_INFO& f, uint32_t rows)
{
    f.app1Params.numEntries = 1;
    f.app1Params.entries[0] = APP1_ENTRY{0, 8, {0, 0, 0}, 0, uint16_t(rows)};
}

} // namespace

CDecoderQVMJSingleThread::CDecoderQVMJSingleThread() : m_qTableBuffer(true) { m_qTableBuffer.SetAlignment(64); }

CDecoderQVMJSingleThread::~CDecoderQVMJSingleThread() { Release(); }

void CDecoderQVMJSingleThread::Release()
{
    m_imageWriter.clear();
    m_imageWriterProgressive.clear();
    m_imageWriter420.clear();
    m_imageWriter420Field.clear();
    m_pMCU.clear();
}

HRESULT CDecoderQVMJSingleThread::Init(const BITMAPINFOHEADER*, const BITMAPINFOHEADER*)
{
    Release();
    try {
        m_imageWriter.push_back(std::make_unique<TMJPEGImageWriter<0>>());
        m_imageWriterProgressive.push_back(std::make_unique<TMJPEGImageWriter<1>>());
        m_imageWriter420.push_back(std::make_unique<TMJPEGImageWriter420<1>>());
        m_imageWriter420Field.push_back(std::make_unique<TMJPEGImageWriter420<0>>());
        m_pMCU.push_back(std::make_unique<CMCU>(6, 6));
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!m_pMCU[0]->m_lpsMCUData || m_qTableBuffer.Allocate(256) != QV_STATUS_OK)
        return E_OUTOFMEMORY;
    return S_OK;
}

eQvStatus CDecoderQVMJSingleThread::ObtainFieldsInfo(const uint8_t* pbSource, size_t size)
{
    try {
        const uint32_t W = uint32_t(m_srcFormat.biWidth), H = uint32_t(m_srcFormat.biHeight);
        for (uint32_t i = 0; i < 2; ++i) {
            FIELD_INFO& f = m_DecFieldsInfo[i];
            f = FIELD_INFO{};
            f._dwTag = i;
            DefaultTable(f, (H + 15) / 16);
            f.ar = qvAspectRatio{1, 1};
            f.width = W;
            f.height = H / 2;
            f._lpwLumaQT = m_qTables16[2 * i];
            f._lpwChromaQT = m_qTables16[2 * i + 1];
        }
        std::vector<jpeg::bitstream::SEGMENT> segments;
        segments.reserve(32);
        jpeg::bitstream::GetSegments(segments, pbSource, size);
        size_t segIdx = 0;
        FIELD_INFO& f0 = m_DecFieldsInfo[0];
        FIELD_INFO& f1 = m_DecFieldsInfo[1];
        if (const int32_t r = m_HeaderReader.InitFieldInfo(f0, 0, pbSource, size, segments, segIdx); r != 0)
            return eQvStatus(r);
        // The picture must be the output's width and its height or half of it.
        if (f0.header.SOFn != jpeg::SOF || f0.width != W || (f0.height != H && f0.height != H / 2))
            return QV_ERROR_FAILED;
        const uint32_t mbRowLines = f0.header.V[0] == 1 ? 8 : 16;
        if (f0.height == H) {
            f0.bProgressive = true;
            f0._dwTag = 0;
            f1.app1Params.numEntries = 0;
        } else {
            f0.bProgressive = false;
            const int32_t r1 = m_HeaderReader.InitFieldInfo(f1, 1, pbSource, size, segments, segIdx);
            const bool usable = r1 == 0 && f1.header.SOFn == jpeg::SOF && f1.width == W && f1.height == f0.height &&
                                f1.header.V[0] == f0.header.V[0];
            if (!usable) {
                f1.pData = f0.pData;
                f1.dataSize = f0.dataSize;
                f1.header = f0.header;
                f1.width = f0.width;
                f1.height = f0.height;
                std::memcpy(f1._lpwLumaQT, f0._lpwLumaQT, 64 * sizeof(uint16_t));
                std::memcpy(f1._lpwChromaQT, f0._lpwChromaQT, 64 * sizeof(uint16_t));
                f1.app1Params = f0.app1Params;
            }
        }
        for (FIELD_INFO* f : {&f0, &f1}) {
            if (f == &f1 && f0.bProgressive)
                break;
            const uint32_t rows = (f->height + mbRowLines - 1) / mbRowLines;
            if (!SegmentTableSound(*f, rows))
                DefaultTable(*f, rows);
        }
        return QV_STATUS_OK;
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

HRESULT CDecoderQVMJSingleThread::Decompress(const ICDECOMPRESS* pIc, eVideoDecodingFlags flags, ptrdiff_t outputPitch)
{
    if (!pIc || !pIc->lpbiInput || !pIc->lpbiOutput || !pIc->lpInput || !pIc->lpOutput || m_pMCU.empty())
        return E_FAIL;
    m_srcFormat = *pIc->lpbiInput;
    m_image = IMAGE{};
    if (qvSetUpImageFormatByBitmapInfo(&m_image.format, pIc->lpbiOutput) != QV_STATUS_OK)
        return E_FAIL;
    const size_t bufferSize = pIc->lpbiOutput->biSizeImage;
    if (qvSetUpImageByPointer(&m_image, pIc->lpOutput, bufferSize) != QV_STATUS_OK)
        return E_FAIL;
    if (outputPitch != 0) {
        const ptrdiff_t minimum = m_image.planeStride[0];
        const uint32_t lines = m_image.format.dimension.height;
        if (outputPitch < minimum || m_image.pvPlane[1] != nullptr ||
            (lines > 0 && size_t(outputPitch) * (lines - 1) + size_t(minimum) > bufferSize))
            return E_FAIL;
        m_image.planeStride[0] = outputPitch;
    }
    // Y16 and Y16A kernels store 16 pixels at a time.
    const eColorFormat cf = m_image.format.colorFormat;
    if ((cf == QV_FORMAT_Y16 || cf == QV_FORMAT_Y16A) && m_image.format.dimension.width % 16 != 0)
        return E_FAIL;
    if (m_srcFormat.biWidth <= 0 || m_srcFormat.biHeight <= 0 ||
        uint32_t(m_srcFormat.biWidth) != m_image.format.dimension.width ||
        uint32_t(m_srcFormat.biHeight) != m_image.format.dimension.height)
        return E_FAIL;
    if (ObtainFieldsInfo(static_cast<const uint8_t*>(pIc->lpInput), m_srcFormat.biSizeImage) != QV_STATUS_OK)
        return E_FAIL;
    // The tables as the inverse quantiser takes them, filled before any
    // thread starts: luma and chroma of picture 0, then of picture 1.
    int16_t* tables = static_cast<int16_t*>(m_qTableBuffer);
    for (size_t p = 0; p < 2; ++p) {
        FIELD_INFO& f = m_DecFieldsInfo[p];
        f.pImage = static_cast<uint8_t*>(pIc->lpOutput);
        f.imageSize = bufferSize;
        for (int i = 0; i < 64; ++i) {
            tables[128 * p + i] = int16_t(f._lpwLumaQT[i]);
            tables[128 * p + 64 + i] = int16_t(f._lpwChromaQT[i]);
        }
    }
    if (!Progressive()) {
        if (flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER_SPATIAL)
            std::swap(m_DecFieldsInfo[0]._dwTag, m_DecFieldsInfo[1]._dwTag);
        const int32_t change = (flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER_TEMPORAL) ? 1 : 0;
        m_DecFieldsInfo[0]._iChangeFieldsOrder = m_DecFieldsInfo[1]._iChangeFieldsOrder = change;
    }
    eQvStatus r;
    try {
        r = DecodeFrame();
    } catch (...) {
        r = QV_ERROR_EXCEPTION_OCCURED;
    }
    qvResetCpuState();
    return r == QV_STATUS_OK ? S_OK : E_FAIL;
}

eQvStatus CDecoderQVMJSingleThread::DecodeFrame()
{
    try {
        const eQvStatus r0 = TransformField(m_DecFieldsInfo[0]);
        if (Progressive())
            return r0;
        const eQvStatus r1 = TransformField(m_DecFieldsInfo[1]);
        return r0 != QV_STATUS_OK ? r0 : r1;
    } catch (...) {
        return QV_ERROR_EXCEPTION_OCCURED;
    }
}

eQvStatus CDecoderQVMJSingleThread::TransformField(const FIELD_INFO& field)
{
    for (uint32_t k = 0; k < field.app1Params.numEntries; ++k)
        if (const eQvStatus r = DecodeEntry(field, k, 0); r != QV_STATUS_OK)
            return r;
    return QV_STATUS_OK;
}

eQvStatus CDecoderQVMJSingleThread::DecodeEntry(const FIELD_INFO& field, uint32_t entry, uint32_t j)
{
    SEGMENT_CONTEXT c{};
    const bool is420 = field.header.V[0] != 1;
    const uint32_t fieldNum = field._dwTag;
    const uint32_t change = uint32_t(field._iChangeFieldsOrder);
    eQvStatus r;
    if (is420 && Progressive()) {
        c.pWriter420 = m_imageWriter420[j].get();
        r = c.pWriter420->SetDestination(m_image, 0, 0);
    } else if (is420) {
        c.pWriter420Field = m_imageWriter420Field[j].get();
        r = c.pWriter420Field->SetDestination(m_image, fieldNum, change);
    } else if (Progressive()) {
        c.pWriter422 = m_imageWriterProgressive[j].get();
        r = c.pWriter422->SetDestination(m_image, 0, 0);
    } else {
        c.pWriter422Field = m_imageWriter[j].get();
        r = c.pWriter422Field->SetDestination(m_image, fieldNum, change);
    }
    if (r != QV_STATUS_OK)
        return r;
    const APP1_ENTRY& e = field.app1Params.entries[entry];
    if (e.byteOffset < field.dataSize)
        qvInitVLCDecodingOffset_JPEG(&c.ctx, field.pData + e.byteOffset, field.dataSize - e.byteOffset,
                                     e.firstByteValidBits);
    else
        qvInitVLCDecodingOffset_JPEG(&c.ctx, field.pData, field.dataSize, 8);
    c.lumaDCPred = e.prediction[0];
    c.chromaDCPred[0] = e.prediction[1];
    c.chromaDCPred[1] = e.prediction[2];
    c.mbY = e.startMbRow;
    c.mbRowCount = e.mbRowCount;
    c.numLumaBlocks = uint32_t(field.header.V[0]) * field.header.H[0];
    const size_t slot = (&field == &m_DecFieldsInfo[0]) ? 0 : 1;
    const int16_t* tables = static_cast<const int16_t*>(m_qTableBuffer) + 128 * slot;
    c.pLumaQuantTable = tables;
    c.pChromaQuantTable = tables + 64;
    c.psMCU = m_pMCU[j]->m_lpsMCUData;
    DecodeSegment(c);
    return QV_STATUS_OK;
}

namespace {
template <typename Writer>
void DecodeRows(Writer& w, CDecoderQVMJSingleThread::SEGMENT_CONTEXT& c, uint32_t mcuPerRow)
{
    const uint32_t nb = c.numLumaBlocks + 2;
    uint32_t levels[6];
    // Rows past the picture are never decoded.
    const uint32_t end = std::min<uint32_t>(c.mbY + c.mbRowCount, w.MbHeight());
    w.BeginImage();
    for (uint32_t y = c.mbY; y < end; ++y) {
        w.BeginMbRow(y);
        for (uint32_t x = 0; x < mcuPerRow; ++x) {
            qvZero64ByteMemory(c.psMCU, 2 * nb);
            for (uint32_t b = 0; b < c.numLumaBlocks; ++b)
                qvDecodeVLCLumaBlock_JPEG_16s(c.psMCU + 64 * b, &levels[b], &c.lumaDCPred, &c.ctx);
            qvDecodeVLCChromaBlock_JPEG_16s(c.psMCU + 64 * c.numLumaBlocks, &levels[c.numLumaBlocks],
                                            &c.chromaDCPred[0], &c.ctx);
            qvDecodeVLCChromaBlock_JPEG_16s(c.psMCU + 64 * (c.numLumaBlocks + 1), &levels[c.numLumaBlocks + 1],
                                            &c.chromaDCPred[1], &c.ctx);
            const QV_INVERSE_QUANTIZING_PARAMETERS luma{c.psMCU, c.pLumaQuantTable, levels, c.numLumaBlocks};
            qvInverseQuantizeBlocks_16s(&luma);
            const QV_INVERSE_QUANTIZING_PARAMETERS chroma{c.psMCU + 64 * c.numLumaBlocks, c.pChromaQuantTable,
                                                          levels + c.numLumaBlocks, 2};
            qvInverseQuantizeBlocks_16s(&chroma);
            const QV_IDCT_MCU idct{c.psMCU, levels, nb, 0};
            qvDo8x8IDCT_16s(&idct);
            w.SaveMb(c.psMCU);
            w.AdvanceMb();
        }
        w.FinishMbRow();
    }
}
} // namespace

void CDecoderQVMJSingleThread::DecodeSegment(SEGMENT_CONTEXT& c)
{
    const uint32_t mcuPerRow = (m_image.format.dimension.width + 15) / 16;
    if (c.numLumaBlocks + 2 > 6)
        return;
    if (c.pWriter420)
        DecodeRows(*c.pWriter420, c, mcuPerRow);
    else if (c.pWriter420Field)
        DecodeRows(*c.pWriter420Field, c, mcuPerRow);
    else if (c.pWriter422)
        DecodeRows(*c.pWriter422, c, mcuPerRow);
    else if (c.pWriter422Field)
        DecodeRows(*c.pWriter422Field, c, mcuPerRow);
}

} // namespace QuovantSoftware::qvmj

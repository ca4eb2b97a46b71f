// The DVCPRO100 encoder and its quantiser option search.
#include "qv_dv/CDVCPRO100Encoder.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDV100_1080i60MbPos.h"
#include "qv_dv/CDV100_720p50MbPos.h"
#include "qv_dv/CDV100_720p60MbPos.h"
#include "qv_dv/qv_dv100_quantizing.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_stream.h"

#include <cstring>
#include <initializer_list>

namespace QuovantSoftware {

namespace {

constexpr uint32_t kMBs = DV_NUM_MB_IN_VIDEO_SEQ;
constexpr size_t kMBCoefficients = 8 * 64;
// Above this coefficient-56 sum the field arrangement is tried.
constexpr uint32_t kFieldModeThreshold = 10;

bool is_one_of(eColorFormat f, std::initializer_list<eColorFormat> list)
{
    for (eColorFormat g : list)
        if (f == g)
            return true;
    return false;
}

bool same_size(qvSize a, uint32_t w, uint32_t h) { return a.width == w && a.height == h; }

uint32_t sum_of_coefficient_56(const int16_t* psBlocks)
{
    uint32_t s = 0;
    for (uint32_t b = 0; b < 8; ++b) {
        const int32_t v = psBlocks[64 * b + 56];
        s += static_cast<uint32_t>(v < 0 ? -v : v);
    }
    return s;
}

// The FIFO of the refinement: a macroblock is queued at most once at a time.
class MBQueue {
public:
    bool empty() const { return m_count == 0; }
    void push(uint32_t j)
    {
        m_items[(m_head + m_count) % kMBs] = j;
        ++m_count;
    }
    uint32_t pop()
    {
        const uint32_t j = m_items[m_head];
        m_head = (m_head + 1) % kMBs;
        --m_count;
        return j;
    }

private:
    uint32_t m_items[kMBs] = {};
    uint32_t m_head = 0, m_count = 0;
};

} // namespace

CDVCPRO100Encoder::CDVCPRO100Encoder(bool b60HzSystem)
    : CDVEncoder(QV_VIDEO_DVCPRO100, 4, 4), m_streamType(b60HzSystem ? DV100_1080i60 : DV100_1080i50),
      m_b60HzSystem(b60HzSystem)
{
}

CDVCPRO100Encoder::~CDVCPRO100Encoder() { m_imageReader.Close(); }

eQvStatus CDVCPRO100Encoder::IsEncodingPossible(const IMAGE_FORMAT& sourceFormat,
                                                const QV_VIDEO_STREAM_INFO* pDestination) const
{
    const qvSize s = sourceFormat.dimension;
    const bool coded1080 = m_b60HzSystem ? same_size(s, 1280, 1080) : same_size(s, 1440, 1080);
    const bool is1080 = same_size(s, 1920, 1080) || coded1080;
    const bool is720 = same_size(s, 1280, 720) || same_size(s, 960, 720);
    if (!is1080 && !is720)
        return QV_ERROR_BAD_SIZE;
    if (!is_one_of(sourceFormat.colorFormat,
                   {QV_FORMAT_BGR, QV_FORMAT_BGRA, QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU}))
        return QV_ERROR_INVALID_FORMAT;
    if (!pDestination)
        return QV_STATUS_OK;
    if (pDestination->compression != QV_VIDEO_DVCPRO100)
        return QV_ERROR_INVALID_FORMAT;
    // Only the listed pairs, the coded 1080-line sizes included: their own
    // size or the display size of their line count.
    const qvSize d = pDestination->nativeFormat.dimension;
    const bool ok = same_size(d, s.width, s.height) || (is1080 && same_size(d, 1920, 1080)) ||
                    (is720 && (same_size(d, 960, 720) || same_size(d, 1280, 720)));
    return ok ? QV_STATUS_OK : QV_ERROR_BAD_SIZE;
}

eQvStatus CDVCPRO100Encoder::IsEncodingPossible(const QV_VIDEO_STREAM_INFO& d) const
{
    if (d.chromaFormat != QV_CHROMA_FORMAT_DEFAULT && d.chromaFormat != QV_CHROMA_FORMAT_422)
        return QV_ERROR_INVALID_FORMAT;
    if (d.compression != QV_VIDEO_DVCPRO100)
        return QV_ERROR_INVALID_FORMAT;
    const bool lines720 = d.nativeFormat.dimension.height == 720;
    const eStreamStructure st = d.streamStructure;
    if (st != QV_STRUCTURE_DEFAULT && !(st == QV_PROGRESSIVE && lines720) && !(st == QV_INTERLACED_TFF && !lines720))
        return QV_ERROR_INVALID_FORMAT;
    return QV_STATUS_OK;
}

eQvStatus CDVCPRO100Encoder::GetStreamFormat(QV_VIDEO_STREAM_INFO& d, const IMAGE_FORMAT& sourceFormat) const
{
    if (const eQvStatus s = IsEncodingPossible(sourceFormat, nullptr); s != QV_STATUS_OK)
        return s;
    const bool lines720 = sourceFormat.dimension.height == 720;
    d = {};
    d.nativeFormat.colorFormat = QV_FORMAT_UYVY;
    d.nativeFormat.dimension = {lines720 ? 1280u : 1920u, sourceFormat.dimension.height};
    d.aspectRatio = {16, 9};
    d.frameRate = m_b60HzSystem ? 30000 : 25025;
    d.frameRateScale = 1001;
    d.streamStructure = lines720 ? QV_PROGRESSIVE : QV_INTERLACED_TFF;
    d.chromaFormat = QV_CHROMA_FORMAT_422;
    d.compression = QV_VIDEO_DVCPRO100;
    d.fixedSampleSize = lines720 ? (m_b60HzSystem ? 240000 : 288000) : (m_b60HzSystem ? 480000 : 576000);
    return QV_STATUS_OK;
}

eQvStatus CDVCPRO100Encoder::Initialize(const QV_VIDEO_STREAM_INFO& destinationStream,
                                        const VIDEO_ENCODER_PARAMETERS* pParameters)
{
    if (const eQvStatus s = CDVEncoder::Initialize(destinationStream, pParameters); s != QV_STATUS_OK)
        return s;
    const qvSize d = destinationStream.nativeFormat.dimension;
    const bool lines720 = d.height == 720 && (d.width == 960 || d.width == 1280);
    if (lines720) {
        m_streamType = m_b60HzSystem ? DV100_720p60 : DV100_720p50;
        m_lumaWType = DV100_WEIGHTING_LUMA_720P;
        m_chromaWType = DV100_WEIGHTING_CHROMA_720P;
    } else {
        m_streamType = m_b60HzSystem ? DV100_1080i60 : DV100_1080i50;
        m_lumaWType = DV100_WEIGHTING_LUMA_1080I;
        m_chromaWType = DV100_WEIGHTING_CHROMA_1080I;
    }
    m_channelOffset = 0;
    return QV_STATUS_OK;
}

eQvStatus CDVCPRO100Encoder::Encode(IMediaSample* pDestination, IVideoSample* pSource)
{
    const eQvStatus s = CDVEncoder::Encode(pDestination, pSource);
    if (s == QV_STATUS_OK && Is720())
        m_channelOffset = (m_channelOffset + 2) % 4;
    return s;
}

void CDVCPRO100Encoder::GetNumDIFSequences(uint32_t& numDIFSeq, size_t& sampleSize, const IMAGE_FORMAT&) const
{
    numDIFSeq = qvDVNumDIFSequences(m_streamType);
    sampleSize = qvDVFrameSize(m_streamType);
}

DV_HEADER_PARAMETERS CDVCPRO100Encoder::HeaderParameters() const
{
    return {m_streamType, m_channelOffset, m_srcImage.format.dimension.height, VAUX_DISP_16_9};
}

void CDVCPRO100Encoder::GetDIFSequenceId(DIF_ID_DATA& id, uint32_t i) const
{
    auto* b = reinterpret_cast<uint8_t*>(&id);
    b[0] = 0;
    b[1] = qvDVSequenceIdByte(m_streamType, i, m_channelOffset);
    b[2] = 0;
}

void CDVCPRO100Encoder::EncodeHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i)
{
    // The layout's STYPE (720p or 1080i) and DISP 16:9 come with the stream type.
    CDVEncoder::EncodeHeaderBlocks(sequence, i);
}

eQvStatus CDVCPRO100Encoder::SetSource(IVideoSample* pSource)
{
    m_srcImage = pSource->GetImage();
    const DV_STREAM_LAYOUT& l = *qvDVStreamLayout(m_streamType);
    const eColorFormat f = m_srcImage.format.colorFormat;
    const bool rgb = f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA;
    const uint32_t displayWidth = l.height == 1080 ? 1920 : 1280;
    m_bUseInternalBuffer = rgb || (m_encParams.flags & QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER) != 0 ||
                           m_srcImage.format.dimension.width == displayWidth;
    if (!m_bUseInternalBuffer)
        return m_imageReader.Initialize(m_srcImage, QV_VIDEO_DVCPRO100, m_encParams.flags);
    const ptrdiff_t pitch = l.width == 1280 ? 2624 : l.width == 1440 ? 2880 : 1984;
    if (m_pBuffer.Allocate(size_t{l.height} * static_cast<size_t>(pitch)) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    m_bufferStride = pitch;
    m_tmpImage = {};
    m_tmpImage.format = m_srcImage.format;
    m_tmpImage.format.dimension = {l.width, l.height};
    m_tmpImage.format.colorFormat = rgb ? QV_FORMAT_UYVY : f;
    if (const eQvStatus s = qvSetUpImageByPitch(&m_tmpImage, m_pBuffer, pitch); s != QV_STATUS_OK)
        return s;
    return m_imageReader.Initialize(m_tmpImage, QV_VIDEO_DVCPRO100, m_encParams.flags);
}

void CDVCPRO100Encoder::ProcessProgressiveMacroblock(DV_MBLOCK_HEADER& header, int16_t* psBlock) const
{
    uint32_t maxima[8];
    qvDo8x8DCTScale_16s(psBlock, 8);
    qvWeightBlock15Bits_DV100_16s(psBlock, maxima, m_lumaWType, 4);
    qvWeightBlock15Bits_DV100_16s(psBlock + 256, maxima + 4, m_chromaWType, 4);
    header.mbmo = 0;
    for (uint32_t b = 0; b < 4; ++b) {
        header.luma[b].maxACLevel = static_cast<uint16_t>(maxima[b]);
        header.chroma[b].maxACLevel = static_cast<uint16_t>(maxima[4 + b]);
    }
}

void CDVCPRO100Encoder::ProcessInterlacedMacroblock(DV_MBLOCK_HEADER& header, int16_t* psData, int16_t* psTemp) const
{
    // The field arrangement: even lines into blocks 0, 1, Cr0, Cb0, odd
    // lines into 2, 3, Cr1, Cb1, from the 16 x 16 luma area and the two
    // 8 x 16 chroma columns.
    for (uint32_t line = 0; line < 16; ++line) {
        const uint32_t field = line & 1, row = line >> 1;
        const int16_t* lumaLeft = psData + 64 * (2 * (line / 8)) + 8 * (line % 8);
        std::memcpy(psTemp + 64 * (2 * field) + 8 * row, lumaLeft, 16);
        std::memcpy(psTemp + 64 * (2 * field + 1) + 8 * row, lumaLeft + 64, 16);
        for (uint32_t c = 0; c < 2; ++c) {
            const int16_t* chroma = psData + 64 * (4 + 2 * c + line / 8) + 8 * (line % 8);
            std::memcpy(psTemp + 64 * (4 + 2 * c + field) + 8 * row, chroma, 16);
        }
    }
    ProcessProgressiveMacroblock(header, psData);
    const uint32_t sFrame = sum_of_coefficient_56(psData);
    if (sFrame <= kFieldModeThreshold)
        return;
    DV_MBLOCK_HEADER field = header;
    ProcessProgressiveMacroblock(field, psTemp);
    if (sum_of_coefficient_56(psTemp) < sFrame) {
        std::memcpy(psData, psTemp, kMBCoefficients * sizeof(int16_t));
        header = field;
        header.mbmo = 1;
    }
}

void CDVCPRO100Encoder::DoKestrixQuantizationMCU(int16_t* psDst, DV_MBLOCK_HEADER (&headers)[5], const int16_t* psSrc,
                                                 unsigned long& lastQnoIdx)
{
    DV100_MB_QUANT_RESULT cache[DV100_NUM_QNO_OPTIONS][kMBs] = {};
    auto estimate_mb = [&](uint32_t j, uint32_t q) {
        return QuantizeAndEstimateMB(psDst + j * kMBCoefficients, cache[q][j], headers[j], psSrc + j * kMBCoefficients,
                                     q);
    };
    // The segment at option q; failed when a macroblock cannot take it.
    bool failed = false;
    auto estimate = [&](uint32_t q) {
        uint32_t total = 0;
        failed = false;
        for (uint32_t j = 0; j < kMBs; ++j) {
            const uint32_t s = estimate_mb(j, q);
            if (s == DV_ERROR_SIZE) {
                failed = true;
                return total;
            }
            total += s;
        }
        return total;
    };

    uint32_t q = static_cast<uint32_t>(lastQnoIdx);
    if (q > DV100_MAX_QNO_INDEX)
        q = DV100_MAX_QNO_INDEX;
    uint32_t size = estimate(q);
    bool down = failed, refine = false;
    if (!down && q != DV100_MAX_QNO_INDEX && size != DVCPRO100_MIN_MCU_SIZE) {
        if (size > DV_MCU_BIT_SIZE) {
            down = true;
        } else {
            uint32_t next = q + 1;
            for (; next <= DV100_MAX_QNO_INDEX; ++next) {
                const uint32_t s = estimate(next);
                if (failed || s > DV_MCU_BIT_SIZE) {
                    // Served from the cache: the headers of next - 1 again.
                    size = estimate(next - 1);
                    break;
                }
                size = s;
            }
            q = next - 1;
            refine = true;
        }
    } else if (!down) {
        // q is 30, or the segment is flat at q.
        if (q != DV100_MAX_QNO_INDEX) {
            q = DV100_MAX_QNO_INDEX;
            size = estimate(q);
            down = failed;
        }
        if (!down) {
            if (size > DV_MCU_BIT_SIZE) {
                down = true;
            } else {
                if (size != DVCPRO100_MIN_MCU_SIZE)
                    lastQnoIdx = DV100_MAX_QNO_INDEX;
                return;
            }
        }
    }
    if (down) {
        while (q > DV100_MIN_QNO_INDEX) {
            --q;
            size = estimate(q);
            if (!failed && size <= DV_MCU_BIT_SIZE) {
                refine = true;
                break;
            }
        }
        if (!refine)
            lastQnoIdx = DV100_MIN_QNO_INDEX;
    }

    if (refine) {
        lastQnoIdx = q;
        if (size <= DV_MCU_BIT_BUDGET - 1) {
            MBQueue queue;
            for (uint32_t j = 0; j < kMBs; ++j)
                if (headers[j].qnoIdx < DV100_MAX_QNO_INDEX && cache[headers[j].qnoIdx][j].size > DVCPRO100_MIN_MB_SIZE)
                    queue.push(j);
            while (!queue.empty()) {
                const uint32_t j = queue.pop();
                const uint32_t qm = headers[j].qnoIdx;
                const uint32_t old = cache[qm][j].size;
                uint32_t total;
                if (cache[qm + 1][j].size == 0) {
                    total = size - old + estimate_mb(j, qm + 1);
                    if (total > DV_MCU_BIT_SIZE) {
                        estimate_mb(j, qm); // the destination is put right below
                        continue;
                    }
                } else {
                    total = size - old + cache[qm + 1][j].size;
                    if (total > DV_MCU_BIT_SIZE)
                        continue;
                    estimate_mb(j, qm + 1);
                }
                size = total;
                if (headers[j].qnoIdx < DV100_MAX_QNO_INDEX)
                    queue.push(j);
                if (size >= DV_MCU_BIT_BUDGET)
                    break;
            }
        }
    }

    // The blocks of every macroblock quantised with the option it keeps.
    for (uint32_t j = 0; j < kMBs; ++j)
        if (headers[j].qnoIdx != headers[j].qnoIdxApplied)
            qvRequantizeMB_DV100(psDst + j * kMBCoefficients, cache[headers[j].qnoIdx][j], headers[j],
                                 psSrc + j * kMBCoefficients);
}

void CDVCPRO100Encoder::EncodeHuffman(DIF_VIDEO_BLOCK (&segment)[5], const int16_t* psBlocks,
                                      const DV_MBLOCK_HEADER (&headers)[5])
{
    qvEncodeMCUVLC_DVCPRO100_16s(*reinterpret_cast<DIF_VIDEO_BLOCK_DV100(*)[5]>(&segment), psBlocks, headers);
}

template <class Pos>
void CDVCPRO100Encoder::encode_mcu(DIF_VIDEO_BLOCK_DV100 (&segment)[5], uint32_t i, uint32_t k,
                                   unsigned long& lastQnoIdx, uint32_t threadIdx)
{
    Pos pos(i, k, m_channelOffset);
    if (!pos.IsValidSegment()) {
        std::memset(segment, 0xFF, sizeof segment);
        qvDVWriteVideoBlockIDs(m_pDestination[i], i, k, HeaderParameters());
        return;
    }
    int16_t* src = Scratch(threadIdx);
    int16_t* dst = src + size_t{m_numBlocksInMCU} * 64;
    DV_MBLOCK_HEADER headers[kMBs]{};
    alignas(64) int16_t units[kMBCoefficients];
    alignas(64) int16_t temp[kMBCoefficients];
    // The units' blocks Y0 Y1 Cr0 Cb0 and Y2 Y3 Cr1 Cb1 into macroblock order.
    constexpr uint32_t kFrom[8] = {0, 1, 4, 5, 2, 6, 3, 7};
    for (uint32_t j = 0; j < kMBs; ++j) {
        m_imageReader.LoadMB(units, pos, j, false);
        int16_t* mb = src + j * kMBCoefficients;
        for (uint32_t b = 0; b < 8; ++b)
            std::memcpy(mb + 64 * b, units + 64 * kFrom[b], 64 * sizeof(int16_t));
        if (Is720() || pos.IsBottomMacroblock())
            ProcessProgressiveMacroblock(headers[j], mb);
        else
            ProcessInterlacedMacroblock(headers[j], mb, temp);
    }
    DoKestrixQuantizationMCU(dst, headers, src, lastQnoIdx);
    qvDVWriteVideoBlockIDs(m_pDestination[i], i, k, HeaderParameters());
    EncodeHuffman(*reinterpret_cast<DIF_VIDEO_BLOCK(*)[5]>(&segment), dst, headers);
}

void CDVCPRO100Encoder::EncodeMCU(DIF_VIDEO_BLOCK (&segment)[5], uint32_t i, uint32_t k, unsigned long& lastQnoIdx,
                                  uint32_t threadIdx)
{
    auto& s = *reinterpret_cast<DIF_VIDEO_BLOCK_DV100(*)[5]>(&segment);
    switch (m_streamType) {
    case DV100_1080i60: encode_mcu<CDV100_1080i60MbPos>(s, i, k, lastQnoIdx, threadIdx); break;
    case DV100_1080i50: encode_mcu<CDV100_1080i50MbPos>(s, i, k, lastQnoIdx, threadIdx); break;
    case DV100_720p60: encode_mcu<CDV100_720p60MbPos>(s, i, k, lastQnoIdx, threadIdx); break;
    default: encode_mcu<CDV100_720p50MbPos>(s, i, k, lastQnoIdx, threadIdx); break;
    }
}

} // namespace QuovantSoftware

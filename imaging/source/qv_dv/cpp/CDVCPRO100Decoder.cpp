// The DVCPRO100 decoder.
#include "qv_dv/CDVCPRO100Decoder.h"

#include "qv_basic/qv_basic_image.h"
#include "qv_codec/qv_codec.h"
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDV100_1080i60MbPos.h"
#include "qv_dv/CDV100_720p50MbPos.h"
#include "qv_dv/CDV100_720p60MbPos.h"
#include "qv_dv/qv_dv_block_decoding.h"
#include "qv_dv/qv_dv_quant_tables.h"

#include <cstring>

namespace QuovantSoftware {

namespace {

// The source pack's STYPE byte of the first sequence, and the frame's
// layouts by its low five bits; bit 5 marks 50 Hz.
constexpr size_t kSTypeByte = 451;
constexpr uint8_t kSType1080 = 0x14;
constexpr uint8_t kSType720 = 0x18;
constexpr uint8_t kSType50Hz = 0x20;
// FSP, bit 2 of ID byte 1 of the frame's first block: set when a 720-line
// frame carries channels 0 and 1.
constexpr uint8_t kFSPBit = 0x04;

constexpr size_t kMinSampleBytes = 120000;

bool is_1080(eDVStreamType t)
{
    return t == DV100_1080i60 || t == DV100_1080i50;
}

qvSize coded_size(eDVStreamType t)
{
    switch (t) {
    case DV100_1080i50: return {1440, 1080};
    case DV100_1080i60: return {1280, 1080};
    default: return {960, 720};
    }
}

qvSize display_size(eDVStreamType t)
{
    return is_1080(t) ? qvSize{1920, 1080} : qvSize{1280, 720};
}

bool same(qvSize a, qvSize b)
{
    return a.width == b.width && a.height == b.height;
}

// Line step of the internal picture of a layout; it holds the coded lines.
ptrdiff_t internal_pitch(eDVStreamType t)
{
    switch (t) {
    case DV100_1080i50: return 2880;
    case DV100_1080i60: return 2624;
    default: return 1984;
    }
}

uint8_t byte_of(const DIF_VIDEO_BLOCK& vb, uint32_t i)
{
    return reinterpret_cast<const uint8_t*>(&vb)[i];
}

bool takes_internal_format(eColorFormat f)
{
    return f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA || f == QV_FORMAT_NONE;
}

// The macroblock writer places the frame's macroblocks at the coded size;
// the display size goes through the internal picture. Any other pairing
// would write outside the destination.
bool destination_fits(eDVStreamType t, const IMAGE_FORMAT& f)
{
    return f.colorFormat == QV_FORMAT_NONE || same(f.dimension, coded_size(t)) || same(f.dimension, display_size(t));
}

} // namespace

CDVCPRO100Decoder::~CDVCPRO100Decoder()
{
    m_imageWriter.Close();
}

eQvStatus CDVCPRO100Decoder::IsDecodingPossible(const QV_VIDEO_STREAM_INFO& source,
                                                const IMAGE_FORMAT* pDestination) const
{
    const qvSize size = source.nativeFormat.dimension;
    const bool sized = (size.height == 720 && (size.width == 960 || size.width == 1280)) ||
                       (size.height == 1080 && (size.width == 1280 || size.width == 1440 || size.width == 1920));
    if (!sized)
        return QV_ERROR_BAD_SIZE;
    if (source.compression != m_compression)
        return QV_ERROR_BAD_FORMAT;
    if (!pDestination || pDestination->colorFormat == QV_FORMAT_NONE)
        return QV_STATUS_OK;
    const qvSize d = pDestination->dimension;
    if (!same(d, size)) {
        bool fits;
        if (size.height == 720) {
            fits = d.height == 720 && (d.width == 1280 || d.width == 960);
        } else if (d.height != 1080) {
            fits = false;
        } else if (d.width == 1920) {
            fits = true;
        } else if (m_haveFrame) {
            fits = d.width == coded_size(m_streamType).width;
        } else {
            // Before the first frame the coded width follows the description;
            // a full-width description may hold either 1080-line layout.
            fits = size.width == 1920 ? (d.width == 1280 || d.width == 1440) : d.width == size.width;
        }
        if (!fits)
            return QV_ERROR_BAD_SIZE;
    }
    switch (pDestination->colorFormat) {
    case QV_FORMAT_BGR:
    case QV_FORMAT_BGRA:
    case QV_FORMAT_UYVY:
    case QV_FORMAT_YUY2:
    case QV_FORMAT_YVYU: return QV_STATUS_OK;
    default: return QV_ERROR_BAD_FORMAT;
    }
}

void CDVCPRO100Decoder::GetNumDIFSequences(uint32_t& count, size_t& sampleSize, const DIF_SEQUENCE& first) const
{
    const uint8_t stype = reinterpret_cast<const uint8_t*>(&first)[kSTypeByte];
    const bool fiftyHz = (stype & kSType50Hz) != 0;
    if ((stype & 0x1F) == kSType1080)
        count = fiftyHz ? 48 : 40;
    else
        count = fiftyHz ? 24 : 20;
    sampleSize = size_t{count} * DV_DIF_SEQUENCE_SIZE;
}

eQvStatus CDVCPRO100Decoder::Decode(IVideoSample* pDestination, IMediaSample* pSource)
{
    if (!pDestination || !pSource)
        return QV_ERROR_NULL_POINTER;
    const uint8_t* data = pSource->GetDataPointer();
    if (!data || pSource->GetDataSize() < kMinSampleBytes)
        return QV_ERROR_BAD_SIZE;
    // Not initialised: the empty stream description fails the size check.
    if (const eQvStatus s = IsDecodingPossible(m_streamInfo, nullptr); s != QV_STATUS_OK)
        return s;

    const uint8_t stype = data[kSTypeByte];
    const bool fiftyHz = (stype & kSType50Hz) != 0;
    eDVStreamType type;
    uint32_t channelOffset = 0;
    switch (stype & 0x1F) {
    case kSType1080:
        type = fiftyHz ? DV100_1080i50 : DV100_1080i60;
        break;
    case kSType720:
        type = fiftyHz ? DV100_720p50 : DV100_720p60;
        channelOffset = (data[1] & kFSPBit) != 0 ? 0 : 2;
        break;
    default: return QV_ERROR_BAD_FORMAT;
    }
    // Checked against this frame before anything is consumed or written.
    if (!destination_fits(type, pDestination->GetImage().format))
        return QV_ERROR_BAD_SIZE;

    m_streamType = type;
    m_channelOffset = channelOffset;
    m_haveFrame = true;
    m_lumaWType = is_1080(type) ? DV100_WEIGHTING_LUMA_1080I : DV100_WEIGHTING_LUMA_720P;
    m_chromaWType = is_1080(type) ? DV100_WEIGHTING_CHROMA_1080I : DV100_WEIGHTING_CHROMA_720P;

    if (const eQvStatus s = CDVDecoder::Decode(pDestination, pSource); s != QV_STATUS_OK)
        return s;
    pDestination->SetPictureStructure(is_1080(type) ? QV_PIC_INTERLACED_TFF : QV_PIC_PROGRESSIVE);
    return QV_STATUS_OK;
}

eQvStatus CDVCPRO100Decoder::SetDestination(IVideoSample* pDestination)
{
    m_dstImage = pDestination->GetImage();
    const eColorFormat f = m_dstImage.format.colorFormat;
    const uint32_t width = m_dstImage.format.dimension.width;
    m_bUseInternalBuffer = takes_internal_format(f) || (m_decParams.flags & QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER) != 0 ||
                           (is_1080(m_streamType) && width == 1920) || (!is_1080(m_streamType) && width == 1280);
    if (!m_bUseInternalBuffer)
        return m_imageWriter.Initialize(m_dstImage, m_compression, m_decParams.flags);

    const qvSize coded = coded_size(m_streamType);
    const ptrdiff_t pitch = internal_pitch(m_streamType);
    if (m_pBuffer.Allocate(static_cast<size_t>(pitch) * coded.height) != QV_STATUS_OK)
        return QV_ERROR_ALLOCATION;
    m_bufferStride = pitch;
    m_tmpImage = {};
    m_tmpImage.format = m_streamInfo.nativeFormat;
    m_tmpImage.format.dimension = coded;
    m_tmpImage.format.colorFormat = takes_internal_format(f) ? QV_FORMAT_UYVY : f;
    if (const eQvStatus s = qvSetUpImageByPitch(&m_tmpImage, m_pBuffer, pitch); s != QV_STATUS_OK)
        return s;
    return m_imageWriter.Initialize(m_tmpImage, m_compression, m_decParams.flags);
}

template <class Pos>
void CDVCPRO100Decoder::decode_mcu(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx)
{
    Pos pos(s, k, m_channelOffset);
    if (!pos.IsValidSegment())
        return;
    constexpr uint32_t kBlocksPerMB = 8;
    constexpr uint32_t kBlocks = DV_NUM_MB_IN_VIDEO_SEQ * kBlocksPerMB;
    // Buffer slots (Y0, Y1, Cr0, Cb0, Y2, Y3, Cr1, Cb1): the byte of each
    // block's class in the video block, and whether it is luma.
    static constexpr uint32_t kHeaderByte[kBlocksPerMB] = {5, 15, 45, 65, 25, 35, 55, 73};
    static constexpr bool kLuma[kBlocksPerMB] = {true, true, false, false, true, true, false, false};

    int16_t* mcu = Scratch(threadIdx);
    std::memset(mcu, 0, kBlocks * 64 * sizeof(int16_t));
    uint32_t levels[kBlocks];
    qvDecodeMCUVLC_DVCPRO100_16s(mcu, levels, segment);
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        const uint32_t qno = byte_of(segment[j], 3) & 15;
        for (uint32_t b = 0; b < kBlocksPerMB; ++b) {
            const uint32_t classNumber = (byte_of(segment[j], kHeaderByte[b]) >> 4) & 3;
            qvInverseQuantizeBlock_DV100_16s(mcu + (j * kBlocksPerMB + b) * 64, levels[j * kBlocksPerMB + b],
                                             kLuma[b] ? m_lumaWType : m_chromaWType,
                                             DV100QuantizationSteps[qno][classNumber]);
        }
    }
    const QV_IDCT_MCU idct{mcu, levels, kBlocks, 0};
    qvDo8x8IDCT_16s(&idct);
    for (uint32_t j = 0; j < DV_NUM_MB_IN_VIDEO_SEQ; ++j) {
        // The macroblock's DCT mode is the mode bit of its first luma block.
        const bool fieldMode = (byte_of(segment[j], 5) & 0x40) != 0;
        m_imageWriter.SaveMB(mcu + j * kBlocksPerMB * 64, pos, j, fieldMode);
    }
}

void CDVCPRO100Decoder::DecodeMCU(uint32_t s, uint32_t k, const DIF_VIDEO_BLOCK (&segment)[5], uint32_t threadIdx)
{
    switch (m_streamType) {
    case DV100_1080i60: decode_mcu<CDV100_1080i60MbPos>(s, k, segment, threadIdx); break;
    case DV100_1080i50: decode_mcu<CDV100_1080i50MbPos>(s, k, segment, threadIdx); break;
    case DV100_720p60: decode_mcu<CDV100_720p60MbPos>(s, k, segment, threadIdx); break;
    case DV100_720p50: decode_mcu<CDV100_720p50MbPos>(s, k, segment, threadIdx); break;
    default: break;
    }
}

} // namespace QuovantSoftware

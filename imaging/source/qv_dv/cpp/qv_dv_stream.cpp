// The frame layouts of the DV family and the writers of the fixed blocks.
#include "qv_dv/qv_dv_stream.h"

#include <cstring>
#include <iterator>

namespace QuovantSoftware {

namespace {

constexpr DV_STREAM_LAYOUT kLayouts[] = {
    {DV_525i30, 720, 480, 1, 10, 0, 0, VAUX_COLOR_411, false},
    {DV_625i25, 720, 576, 1, 12, 0, 0, VAUX_COLOR_411, false},
    {DV25_525i30, 720, 480, 1, 10, 1, 3, VAUX_COLOR_411, false},
    {DV25_625i25, 720, 576, 1, 12, 1, 3, VAUX_COLOR_411, false},
    {DV50_525i30, 720, 480, 2, 10, 1, 3, VAUX_COLOR_422, false},
    {DV50_625i25, 720, 576, 2, 12, 1, 3, VAUX_COLOR_422, false},
    {DV100_1080i60, 1280, 1080, 4, 10, 1, 3, VAUX_1080i, true},
    {DV100_1080i50, 1440, 1080, 4, 12, 1, 3, VAUX_1080i, true},
    {DV100_720p60, 960, 720, 2, 10, 1, 3, VAUX_720p, true},
    {DV100_720p50, 960, 720, 2, 12, 1, 3, VAUX_720p, true},
};
static_assert(std::size(kLayouts) == 10);

constexpr uint8_t kArbHeader = 0x0F;
constexpr uint8_t kArbOther = 0x08;

void write_id(DIF_ID_DATA& id, eDVSectionType sct, uint8_t byte1, uint8_t dbn)
{
    uint8_t bytes[3] = {static_cast<uint8_t>(sct << 5 | 0x10 | (sct == DVSectionHeader ? kArbHeader : kArbOther)),
                        byte1, dbn};
    std::memcpy(&id, bytes, sizeof bytes);
}

const DV_STREAM_LAYOUT& layout_of(eDVStreamType t)
{
    const DV_STREAM_LAYOUT* l = qvDVStreamLayout(t);
    return l ? *l : kLayouts[0];
}

} // namespace

const DV_STREAM_LAYOUT* qvDVStreamLayout(eDVStreamType streamType)
{
    for (const DV_STREAM_LAYOUT& l : kLayouts)
        if (l.streamType == streamType)
            return &l;
    return nullptr;
}

uint32_t qvDVNumDIFSequences(eDVStreamType streamType)
{
    const DV_STREAM_LAYOUT* l = qvDVStreamLayout(streamType);
    return l ? l->channels * l->sequencesPerChannel : 0;
}

size_t qvDVFrameSize(eDVStreamType streamType)
{
    return qvDVNumDIFSequences(streamType) * DV_DIF_SEQUENCE_SIZE;
}

bool qvDVSequenceCarriesPicture(eDVStreamType streamType, uint32_t i)
{
    switch (streamType) {
    case DV100_1080i50:
        return !(i % 12 == 11 && i > 11);
    case DV100_720p50:
        return i % 12 < 10;
    default:
        return true;
    }
}

uint8_t qvDVSequenceIdByte(eDVStreamType streamType, uint32_t i, uint32_t channelOffset)
{
    const DV_STREAM_LAYOUT& l = layout_of(streamType);
    const uint32_t ch = i / l.sequencesPerChannel;
    const uint32_t dseq = i % l.sequencesPerChannel;
    uint32_t fsc = 0, fsp = 1;
    if (l.channels > 1)
        fsc = ch % 2;
    if (l.dv100)
        fsp = ((channelOffset + ch) & 2) == 0 ? 1 : 0;
    return static_cast<uint8_t>(dseq << 4 | fsc << 3 | fsp << 2 | 0x03);
}

eVAUXDISP qvDVDisplayAspect(eDVStreamType streamType, qvAspectRatio aspect)
{
    if (layout_of(streamType).dv100)
        return VAUX_DISP_16_9;
    return 4u * aspect.height < 3u * aspect.width ? VAUX_DISP_16_9 : VAUX_DISP_4_3;
}

void qvDVWriteHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i, const DV_HEADER_PARAMETERS& params)
{
    const DV_STREAM_LAYOUT& l = layout_of(params.streamType);
    const uint8_t byte1 = qvDVSequenceIdByte(params.streamType, i, params.channelOffset);
    const bool fifty = l.sequencesPerChannel == DV_NUM_DIF_SEQ_625;

    DIF_HEADER_BLOCK& h = sequence.H0;
    std::memset(&h, 0xFF, sizeof h);
    write_id(h.id, DVSectionHeader, byte1, 0);
    h.DSF = fifty ? 1 : 0;
    h.Zero = 0;
    h.APT = l.apt;
    h.TF1 = 1;
    h.AP1 = l.apt;
    h.TF2 = 0;
    h.AP2 = l.apt;
    h.TF3 = 1;
    h.AP3 = l.apt;

    for (uint8_t n = 0; n < 2; ++n) {
        std::memset(&sequence.SC[n], 0xFF, sizeof sequence.SC[n]);
        write_id(sequence.SC[n].id, DVSectionSubcode, byte1, n);
    }
    for (uint8_t n = 0; n < 3; ++n) {
        std::memset(&sequence.VA[n], 0xFF, sizeof sequence.VA[n]);
        write_id(sequence.VA[n].id, DVSectionVAUX, byte1, n);
    }
    // Odd sequences carry the two packs at the start of VAUX block 0, even
    // ones in packs 9 and 10 of block 2.
    VAUX_PACK* packs = i % 2 == 1 ? &sequence.VA[0].packs[0] : &sequence.VA[2].packs[9];
    VAUX_SOURCE_PACK& vs = packs[0].source;
    vs.pack_id = VAUX_PACK_VS;
    vs.SOURCE_CODE = l.sourceCode;
    vs.fieldSystem = fifty ? 1 : 0;
    vs.STYPE = l.stype;
    vs.VISC = 0x7F;
    VAUX_SOURCE_CONTROL_PACK& vsc = packs[1].control;
    vsc.pack_id = VAUX_PACK_VSC;
    vsc.CGMS = 0;
    vsc.zero0 = 0;
    vsc.DISP = l.dv100 ? VAUX_DISP_16_9 : params.disp;
    vsc.zero1 = 0;
}

void qvDVWriteAudioBlock(DIF_SEQUENCE& sequence, uint32_t i, uint32_t g, const DV_HEADER_PARAMETERS& params)
{
    DIF_AUDIO_BLOCK& a = sequence.audioVideo[g].audio;
    write_id(a.id, DVSectionAudio, qvDVSequenceIdByte(params.streamType, i, params.channelOffset),
             static_cast<uint8_t>(g));
    std::memset(a.audio_data, 0, sizeof a.audio_data);
    const uint32_t first = i % 2 == 0 ? 3 : 0;
    AAUX_PACK& p = a.audio_auxiliary_section;
    if (g == first) {
        const uint8_t bytes[5] = {AAUX_PACK_AS, 0x40, 0x1F,
                                  static_cast<uint8_t>(params.pictureHeight == 576 ? 0xE0 : 0xC0), 0xC0};
        std::memcpy(p.bytes, bytes, sizeof bytes);
    } else if (g == first + 1) {
        const uint8_t bytes[5] = {AAUX_PACK_ASC, 0x3F, 0xFF, 0xFF, 0xFF};
        std::memcpy(p.bytes, bytes, sizeof bytes);
    } else {
        std::memset(p.bytes, 0xFF, sizeof p.bytes);
    }
}

void qvDVWriteVideoBlockIDs(DIF_SEQUENCE& sequence, uint32_t i, uint32_t k, const DV_HEADER_PARAMETERS& params)
{
    const uint8_t byte1 = qvDVSequenceIdByte(params.streamType, i, params.channelOffset);
    for (uint32_t b = 0; b < DV_NUM_MB_IN_VIDEO_SEQ; ++b)
        write_id(qvDVVideoBlock(sequence, 5 * k + b).id, DVSectionVideo, byte1, static_cast<uint8_t>(5 * k + b));
}

} // namespace QuovantSoftware

// The nine frame layouts of the DV family and the writers of the fixed DIF
// blocks: header, subcode, VAUX and audio blocks of a sequence, and the IDs
// of a segment's five video blocks. The encoders call these; what they
// write is this library's choice within the standards: silent audio, no
// subcode, fixed packs.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_dv/qv_dv_dif.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware {

struct DV_STREAM_LAYOUT {
    eDVStreamType streamType;
    uint32_t width, height;       // coded picture
    uint32_t channels;
    uint32_t sequencesPerChannel; // 10 (60 Hz) or 12 (50 Hz)
    uint8_t apt;                  // APT, AP1-AP3
    uint8_t sourceCode;           // SOURCE_CODE of the VAUX source pack
    uint8_t stype;                // STYPE of the VAUX source pack
    bool dv100;
};

// The layout of a stream type; null for a value outside the enumeration.
const DV_STREAM_LAYOUT* qvDVStreamLayout(eDVStreamType streamType);
// Sequences per frame and frame bytes; 0 for an unknown type.
uint32_t qvDVNumDIFSequences(eDVStreamType streamType);
size_t qvDVFrameSize(eDVStreamType streamType);
// False for the sequences written without picture: Dseq 11 of channels 1-3
// of 1080/50, Dseq 10 and 11 of 720/50.
bool qvDVSequenceCarriesPicture(eDVStreamType streamType, uint32_t i);

// Byte 1 of every block ID of sequence i (Dseq, FSC, FSP, 11). The channel
// offset (0 or 2) matters to DVCPRO100 only: FSP is set when bit 1 of
// (offset + channel) is clear.
uint8_t qvDVSequenceIdByte(eDVStreamType streamType, uint32_t i, uint32_t channelOffset);

// DISP of the VAUX source control pack: DVCPRO100 is always 16:9; the others
// are 16:9 when 4 x height < 3 x width of the sample's aspect ratio.
eVAUXDISP qvDVDisplayAspect(eDVStreamType streamType, qvAspectRatio aspect);

// What the fixed blocks of a frame depend on besides the sequence index.
struct DV_HEADER_PARAMETERS {
    eDVStreamType streamType;
    uint32_t channelOffset;  // DVCPRO100 720-line frames: 0 or 2; else 0
    uint32_t pictureHeight;  // of the source picture: the AAUX field-system bit (576)
    eVAUXDISP disp;
};

// Writes H0, SC[0..1] and VA[0..2] of sequence i whole.
void qvDVWriteHeaderBlocks(DIF_SEQUENCE& sequence, uint32_t i, const DV_HEADER_PARAMETERS& params);
// Writes the audio block of group g (0-8; segments 3g to 3g+2) of sequence i whole.
void qvDVWriteAudioBlock(DIF_SEQUENCE& sequence, uint32_t i, uint32_t g, const DV_HEADER_PARAMETERS& params);
// Writes the IDs of the video blocks of segment k (DBN 5k to 5k+4) of sequence i.
void qvDVWriteVideoBlockIDs(DIF_SEQUENCE& sequence, uint32_t i, uint32_t k, const DV_HEADER_PARAMETERS& params);

} // namespace QuovantSoftware

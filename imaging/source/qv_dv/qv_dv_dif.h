// The DIF layout of DV, DVCPRO, DVCPRO50 and DVCPRO100 frames (IEC 61834-2,
// SMPTE 314M, SMPTE 370M): sequences, blocks, packs and the constants of
// the format. Bit fields are declared least significant bit first, as this
// ABI (x86-64 System V) allocates them; the tests hold every field against
// its byte and bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace QuovantSoftware {

inline constexpr size_t DV_DIF_BLOCK_SIZE = 80;
inline constexpr size_t DV_NUM_DIF_BLOCKS_IN_DIF_SEQ = 150;
inline constexpr size_t DV_DIF_SEQUENCE_SIZE = 12000;
inline constexpr uint32_t DV_NUM_DIF_SEQ_525 = 10;
inline constexpr uint32_t DV_NUM_DIF_SEQ_625 = 12;
inline constexpr size_t DV_CHANNEL_SIZE_525 = DV_NUM_DIF_SEQ_525 * DV_DIF_SEQUENCE_SIZE;
inline constexpr size_t DV_CHANNEL_SIZE_625 = DV_NUM_DIF_SEQ_625 * DV_DIF_SEQUENCE_SIZE;
inline constexpr uint32_t DV_NUM_VIDEO_SEQ_IN_DIF_SEQ = 27;     // video segments of a sequence
inline constexpr uint32_t DV_NUM_VIDEO_BLOCKS_IN_DIF_SEQ = 135;
inline constexpr uint32_t DV_NUM_AUDIO_BLOCKS_IN_DIF_SEQ = 9;
inline constexpr uint32_t DV_NUM_MB_IN_VIDEO_SEQ = 5;           // macroblocks of a segment
inline constexpr uint32_t DV_MB_BIT_SIZE = 608;                 // payload bits of one video block
inline constexpr uint32_t DV_MCU_BIT_SIZE = 5 * DV_MB_BIT_SIZE; // payload bits of one segment
inline constexpr size_t DV_LUMA_STREAM_SIZE = 14;
inline constexpr size_t DV_CHROMA_STREAM_SIZE = 10;
inline constexpr size_t DV100_LUMA_STREAM_SIZE = 10;
inline constexpr size_t DV100_CHROMA_CR_STREAM_SIZE = 10;
inline constexpr size_t DV100_CHROMA_CB_STREAM_SIZE = 8;
inline constexpr uint32_t DV_EOB_CODE = 6; // 0110
inline constexpr uint32_t DV_EOB_CODE_SIZE = 4;
inline constexpr uint32_t DV_MIN_QNO = 0;
inline constexpr uint32_t DV_MAX_QNO = 15;

enum eDVStreamType : int32_t {
    DV_525i30 = 0,
    DV_625i25 = 1,
    DV25_525i30 = 2,
    DV25_625i25 = 3,
    DV50_525i30 = 4,
    DV50_625i25 = 5,
    DV100_1080i60 = 6,
    DV100_1080i50 = 7,
    DV100_720p60 = 8,
    DV100_720p50 = 9,
};

enum eDVSectionType : uint8_t {
    DVSectionHeader = 0,
    DVSectionSubcode = 1,
    DVSectionVAUX = 2,
    DVSectionAudio = 3,
    DVSectionVideo = 4,
};

enum eDVBlockMode : uint8_t {
    DV_8X8_MODE = 0,
    DV_2X4X8_MODE = 1,
};

enum eVAUXDISP : uint8_t {
    VAUX_DISP_4_3 = 0,
    VAUX_DISP_16_9 = 2,
};

// STYPE of the VAUX source pack.
enum : uint8_t {
    VAUX_COLOR_411 = 0,
    VAUX_COLOR_422 = 4,
    VAUX_1080i = 20,
    VAUX_720p = 24,
};

// Pack identifiers.
enum : uint8_t {
    AAUX_PACK_AS = 0x50,
    AAUX_PACK_ASC = 0x51,
    VAUX_PACK_VS = 0x60,
    VAUX_PACK_VSC = 0x61,
    DV_PACK_NO_INFO = 0xFF,
};

#pragma pack(push, 1)

// The first three bytes of every block.
struct DIF_ID_DATA {
    uint8_t Arb : 4;  // 1111 in the header block, 1000 elsewhere
    uint8_t Res0 : 1; // 1
    uint8_t SCT : 3;  // eDVSectionType
    uint8_t Res1 : 2; // 11
    uint8_t FSP : 1;  // channel-pair bit
    uint8_t FSC : 1;  // channel bit
    uint8_t Dseq : 4; // sequence number within the channel
    uint8_t DBN;      // block number within the section type
};

struct DIF_HEADER_BLOCK {
    DIF_ID_DATA id;
    uint8_t Res2 : 6;
    uint8_t Zero : 1;
    uint8_t DSF : 1; // 0: 10 sequences per channel (60 Hz), 1: 12 (50 Hz)
    uint8_t APT : 3;
    uint8_t Res3 : 5;
    uint8_t AP1 : 3;
    uint8_t Res4 : 4;
    uint8_t TF1 : 1; // 1: audio not valid
    uint8_t AP2 : 3;
    uint8_t Res5 : 4;
    uint8_t TF2 : 1; // 0: video valid
    uint8_t AP3 : 3;
    uint8_t Res6 : 4;
    uint8_t TF3 : 1; // 1: subcode not valid
    uint8_t Res7[72];
};

struct DIF_BLOCK {
    DIF_ID_DATA id;
    uint8_t data[77];
};

struct VAUX_SOURCE_PACK {
    uint8_t pack_id; // VAUX_PACK_VS
    uint8_t Res0;
    uint8_t Res1 : 4;
    uint8_t CLF : 2;
    uint8_t EN : 1;
    uint8_t BW : 1;
    uint8_t STYPE : 5;
    uint8_t fieldSystem : 1; // 1: 50 Hz
    uint8_t SOURCE_CODE : 2;
    uint8_t VISC;
};

struct VAUX_SOURCE_CONTROL_PACK {
    uint8_t pack_id; // VAUX_PACK_VSC
    uint8_t Res0 : 6;
    uint8_t CGMS : 2;
    uint8_t DISP : 3; // eVAUXDISP
    uint8_t Res1 : 1;
    uint8_t zero0 : 2;
    uint8_t Res2 : 2;
    uint8_t zero1 : 2;
    uint8_t Res3 : 2;
    uint8_t IL : 1;
    uint8_t FC : 1;
    uint8_t FS : 1;
    uint8_t FF : 1;
    uint8_t Res4;
};

union VAUX_PACK {
    uint8_t bytes[5];
    VAUX_SOURCE_PACK source;
    VAUX_SOURCE_CONTROL_PACK control;
};

struct DIF_VAUX_BLOCK {
    DIF_ID_DATA id;
    VAUX_PACK packs[15];
    uint8_t reserved[2];
};

struct AAUX_SOURCE_PACK {
    uint8_t pack_id; // AAUX_PACK_AS
    uint8_t AF_SIZE : 6;
    uint8_t Res0 : 1;
    uint8_t LF : 1;
    uint8_t AUDIO_MODE : 4;
    uint8_t Res1 : 1;
    uint8_t CHN : 2;
    uint8_t zero0 : 1;
    uint8_t STYPE : 5;
    uint8_t fieldSystem : 1; // 1: 576-line source picture
    uint8_t Res2 : 2;
    uint8_t QU : 3;
    uint8_t SMP : 3;
    uint8_t Res3 : 2;
};

struct AAUX_SOURCE_CONTROL_PACK_DV {
    uint8_t pack_id; // AAUX_PACK_ASC
    uint8_t SS : 2;
    uint8_t CMP : 2;
    uint8_t ISR : 2;
    uint8_t CGMS : 2;
    uint8_t INSERT_CH : 3;
    uint8_t REC_MODE : 3;
    uint8_t REC_END : 1;
    uint8_t REC_START : 1;
    uint8_t SPEED : 7;
    uint8_t DRF : 1;
    uint8_t GENRE : 7;
    uint8_t Res2 : 1;
};

union AAUX_PACK {
    uint8_t bytes[5];
    AAUX_SOURCE_PACK source;
    AAUX_SOURCE_CONTROL_PACK_DV control;
};

struct DIF_AUDIO_BLOCK {
    DIF_ID_DATA id;
    AAUX_PACK audio_auxiliary_section;
    uint8_t audio_data[72];
};

// One block area: a 12-bit block header, then the block's AC bits.
template <size_t N>
struct DIF_COMPONENT_BLOCK {
    uint8_t DC0;      // DC bits 8-1 (two's complement, 9 bits)
    uint8_t AC0 : 4;  // first AC bits
    uint8_t c1c0 : 2; // class 0-3
    uint8_t mo : 1;   // eDVBlockMode
    uint8_t DC1 : 1;  // DC bit 0
    uint8_t AC1[N - 2];
};

struct DIF_VIDEO_BLOCK {
    DIF_ID_DATA id;
    uint8_t QNO : 4;
    uint8_t STA : 4;
    DIF_COMPONENT_BLOCK<DV_LUMA_STREAM_SIZE> luma[4];
    DIF_COMPONENT_BLOCK<DV_CHROMA_STREAM_SIZE> chroma[2]; // Cr, Cb
};

struct DIF_VIDEO_BLOCK_DV100 {
    DIF_ID_DATA id;
    uint8_t QNO : 4;
    uint8_t STA : 4;
    DIF_COMPONENT_BLOCK<DV100_LUMA_STREAM_SIZE> luma[4];
    DIF_COMPONENT_BLOCK<DV100_CHROMA_CR_STREAM_SIZE> cr[2];
    DIF_COMPONENT_BLOCK<DV100_CHROMA_CB_STREAM_SIZE> cb[2];
};

struct DIF_AUDIO_VIDEO {
    DIF_AUDIO_BLOCK audio;
    DIF_VIDEO_BLOCK video[15];
};

struct DIF_SEQUENCE {
    DIF_HEADER_BLOCK H0;
    DIF_BLOCK SC[2];
    DIF_VAUX_BLOCK VA[3];
    DIF_AUDIO_VIDEO audioVideo[9];
};

#pragma pack(pop)

// The in-memory companion of one block of a segment.
struct DV_BLOCK_HEADER {
    uint32_t numLevels;  // last non-zero scan position + 1 after quantisation
    uint8_t mo;          // eDVBlockMode
    uint8_t c1c0;        // class 0-3
    uint16_t maxACLevel; // largest weighted AC magnitude before quantisation
};

// ...and of one video block: its quantiser, the DVCPRO100 macroblock mode and
// options, and the block headers in block order.
struct DV_MBLOCK_HEADER {
    uint8_t qno;
    uint8_t mbmo;
    uint8_t qnoIdx;
    uint8_t qnoIdxApplied;
    DV_BLOCK_HEADER luma[4];
    DV_BLOCK_HEADER chroma[4];
};

static_assert(sizeof(DIF_ID_DATA) == 3);
static_assert(sizeof(DIF_HEADER_BLOCK) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_HEADER_BLOCK, Res7) == 8);
static_assert(sizeof(DIF_BLOCK) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_BLOCK, data) == 3);
static_assert(sizeof(VAUX_SOURCE_PACK) == 5 && sizeof(VAUX_SOURCE_CONTROL_PACK) == 5 && sizeof(VAUX_PACK) == 5);
static_assert(sizeof(DIF_VAUX_BLOCK) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_VAUX_BLOCK, packs) == 3 && offsetof(DIF_VAUX_BLOCK, reserved) == 78);
static_assert(sizeof(AAUX_SOURCE_PACK) == 5 && sizeof(AAUX_SOURCE_CONTROL_PACK_DV) == 5 && sizeof(AAUX_PACK) == 5);
static_assert(sizeof(DIF_AUDIO_BLOCK) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_AUDIO_BLOCK, audio_auxiliary_section) == 3 && offsetof(DIF_AUDIO_BLOCK, audio_data) == 8);
static_assert(sizeof(DIF_COMPONENT_BLOCK<14>) == 14 && sizeof(DIF_COMPONENT_BLOCK<10>) == 10 &&
              sizeof(DIF_COMPONENT_BLOCK<8>) == 8);
static_assert(offsetof(DIF_COMPONENT_BLOCK<14>, AC1) == 2);
static_assert(sizeof(DIF_VIDEO_BLOCK) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_VIDEO_BLOCK, luma) == 4 && offsetof(DIF_VIDEO_BLOCK, chroma) == 60);
static_assert(sizeof(DIF_VIDEO_BLOCK_DV100) == DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_VIDEO_BLOCK_DV100, luma) == 4 && offsetof(DIF_VIDEO_BLOCK_DV100, cr) == 44 &&
              offsetof(DIF_VIDEO_BLOCK_DV100, cb) == 64);
static_assert(sizeof(DIF_AUDIO_VIDEO) == 16 * DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_AUDIO_VIDEO, video) == DV_DIF_BLOCK_SIZE);
static_assert(sizeof(DIF_SEQUENCE) == DV_DIF_SEQUENCE_SIZE);
static_assert(sizeof(DIF_SEQUENCE) == DV_NUM_DIF_BLOCKS_IN_DIF_SEQ * DV_DIF_BLOCK_SIZE);
static_assert(offsetof(DIF_SEQUENCE, SC) == 80 && offsetof(DIF_SEQUENCE, VA) == 240 &&
              offsetof(DIF_SEQUENCE, audioVideo) == 480);
static_assert(sizeof(DV_BLOCK_HEADER) == 8 && offsetof(DV_BLOCK_HEADER, maxACLevel) == 6);
static_assert(sizeof(DV_MBLOCK_HEADER) == 68 && offsetof(DV_MBLOCK_HEADER, luma) == 4 &&
              offsetof(DV_MBLOCK_HEADER, chroma) == 36);
static_assert(std::is_trivially_copyable_v<DIF_SEQUENCE>);

// Byte of video block v (DBN 0-134) within its sequence.
constexpr size_t qvDVVideoBlockOffset(uint32_t v)
{
    return 560 + (v / 15) * 1280 + (v % 15) * DV_DIF_BLOCK_SIZE;
}
// Byte of the first video block of segment k (0-26) within its sequence.
constexpr size_t qvDVSegmentOffset(uint32_t k)
{
    return 560 + (k / 3) * 1280 + (k % 3) * 400;
}
static_assert(qvDVSegmentOffset(26) == qvDVVideoBlockOffset(130));

inline DIF_VIDEO_BLOCK& qvDVVideoBlock(DIF_SEQUENCE& seq, uint32_t v)
{
    return seq.audioVideo[v / 15].video[v % 15];
}

} // namespace QuovantSoftware

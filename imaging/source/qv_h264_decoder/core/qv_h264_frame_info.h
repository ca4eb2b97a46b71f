// The per-macroblock description of a decoded picture (record version 100) that the decoder
// writes into the buffer of a destination offering IH264VideoSample2: a 12-byte header, then one
// packed record per macroblock of the cropping window, row by row from the top, left to right.
// Every field is little-endian; the enumerations of the records are stored in 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv_h264_decoder/headers/qv_h264_decoder_types.h"

namespace QuovantSoftware {

inline constexpr uint32_t FRAME_INFO_VERSION = 100;

// The type byte of every record.
enum mb_class_e : uint32_t {
    I_4x4_ = 0,
    I_8x8_ = 1,
    I_16x16_ = 2,
    I_PCM_ = 3,
    P_L0_ = 4,
    P_8x8_ = 5,
    P_SKIP_ = 6,
    B_DIRECT_ = 7,
    B_L0_L0_ = 8,
    B_L0_L1_ = 9,
    B_L0_BI_ = 10,
    B_L1_L0_ = 11,
    B_L1_L1_ = 12,
    B_L1_BI_ = 13,
    B_BI_L0_ = 14,
    B_BI_L1_ = 15,
    B_BI_BI_ = 16,
    B_8x8_ = 17,
    B_SKIP_ = 18,
};

enum mb_partition_e : uint32_t {
    D_L0_4x4 = 0,
    D_L0_8x4 = 1,
    D_L0_4x8 = 2,
    D_L0_8x8 = 3,
    D_L1_4x4 = 4,
    D_L1_8x4 = 5,
    D_L1_4x8 = 6,
    D_L1_8x8 = 7,
    D_BI_4x4 = 8,
    D_BI_8x4 = 9,
    D_BI_4x8 = 10,
    D_BI_8x8 = 11,
    D_DIRECT_8x8 = 12,
    D_8x8 = 13,
    D_16x8 = 14,
    D_8x16 = 15,
    D_16x16 = 16,
};

// Values 0 to 8 are the Intra4x4PredMode and Intra8x8PredMode values of ITU-T H.264 Tables 8-2
// and 8-3; the decoder stores no other.
enum intra4x4_pred_e : uint32_t {
    I_PRED_4x4_V = 0,
    I_PRED_4x4_H = 1,
    I_PRED_4x4_DC = 2,
    I_PRED_4x4_DDL = 3,
    I_PRED_4x4_DDR = 4,
    I_PRED_4x4_VR = 5,
    I_PRED_4x4_HD = 6,
    I_PRED_4x4_VL = 7,
    I_PRED_4x4_HU = 8,
    I_PRED_4x4_DC_LEFT = 9,
    I_PRED_4x4_DC_TOP = 10,
    I_PRED_4x4_DC_128 = 11,
};

enum intra8x8_pred_e : uint32_t {
    I_PRED_8x8_V = 0,
    I_PRED_8x8_H = 1,
    I_PRED_8x8_DC = 2,
    I_PRED_8x8_DDL = 3,
    I_PRED_8x8_DDR = 4,
    I_PRED_8x8_VR = 5,
    I_PRED_8x8_HD = 6,
    I_PRED_8x8_VL = 7,
    I_PRED_8x8_HU = 8,
    I_PRED_8x8_DC_LEFT = 9,
    I_PRED_8x8_DC_TOP = 10,
    I_PRED_8x8_DC_128 = 11,
};

// Values 0 to 3: Intra16x16PredMode of ITU-T H.264 Table 8-4.
enum intra16x16_pred_e : uint32_t {
    I_PRED_16x16_V = 0,
    I_PRED_16x16_H = 1,
    I_PRED_16x16_DC = 2,
    I_PRED_16x16_P = 3,
    I_PRED_16x16_DC_LEFT = 4,
    I_PRED_16x16_DC_TOP = 5,
    I_PRED_16x16_DC_128 = 6,
};

// Values 0 to 3: intra_chroma_pred_mode of ITU-T H.264 Table 8-5.
enum intra_chroma_pred_e : uint32_t {
    I_PRED_CHROMA_DC = 0,
    I_PRED_CHROMA_H = 1,
    I_PRED_CHROMA_V = 2,
    I_PRED_CHROMA_P = 3,
    I_PRED_CHROMA_DC_LEFT = 4,
    I_PRED_CHROMA_DC_TOP = 5,
    I_PRED_CHROMA_DC_128 = 6,
};

#pragma pack(push, 1)

struct QV_H264_FRAME_PARAMETERS {
    uint32_t size;  // header and records; 0 until a description is complete
    uint32_t version;
    uint32_t headerSize;
};

// The head of every record: its length in bytes, head included, and its mb_class_e.
struct QV_H264_MB_PARAMETERS {
    uint8_t size;
    uint8_t type;
};

struct QV_H264_I_4x4_MB_PARAMETERS {
    QV_H264_MB_PARAMETERS head;
    intra4x4_pred_e lumaPredMode[16];  // raster order of the 4x4 blocks
    intra_chroma_pred_e chromaPredMode;
};

struct QV_H264_I_8x8_MB_PARAMETERS {
    QV_H264_MB_PARAMETERS head;
    intra8x8_pred_e lumaPredMode[4];  // 8x8 blocks 0 to 3
    intra_chroma_pred_e chromaPredMode;
};

struct QV_H264_I_16x16_MB_PARAMETERS {
    QV_H264_MB_PARAMETERS head;
    intra16x16_pred_e lumaPredMode;
    intra_chroma_pred_e chromaPredMode;
};

struct QV_H264_MV {
    int16_t x;
    int16_t y;
};

// P_L0_ and P_8x8_; subPartition is written for P_8x8_ only and otherwise keeps what the buffer
// held. Vectors and reference indices per 4x4 block in raster order.
struct QV_H264_P_MB_PARAMETERS {
    QV_H264_MB_PARAMETERS head;
    mb_partition_e partition;
    mb_partition_e subPartition[4];
    QV_H264_MV mv_list[16];
    int8_t i_ref_list[16];
};

// B_L0_L0_ to B_8x8_; subPartition is written for B_8x8_ only.
struct QV_H264_B_MB_PARAMETERS {
    QV_H264_MB_PARAMETERS head;
    mb_partition_e partition;
    mb_partition_e subPartition[4];
    QV_H264_MV mv_list_0[16];
    QV_H264_MV mv_list_1[16];
    int8_t i_ref_list_0[16];
    int8_t i_ref_list_1[16];
};

#pragma pack(pop)

static_assert(sizeof(QV_H264_FRAME_PARAMETERS) == 12);
static_assert(sizeof(QV_H264_MB_PARAMETERS) == 2);
static_assert(sizeof(QV_H264_I_4x4_MB_PARAMETERS) == 70);
static_assert(offsetof(QV_H264_I_4x4_MB_PARAMETERS, chromaPredMode) == 66);
static_assert(sizeof(QV_H264_I_8x8_MB_PARAMETERS) == 22);
static_assert(offsetof(QV_H264_I_8x8_MB_PARAMETERS, chromaPredMode) == 18);
static_assert(sizeof(QV_H264_I_16x16_MB_PARAMETERS) == 10);
static_assert(offsetof(QV_H264_I_16x16_MB_PARAMETERS, chromaPredMode) == 6);
static_assert(sizeof(QV_H264_P_MB_PARAMETERS) == 102);
static_assert(offsetof(QV_H264_P_MB_PARAMETERS, subPartition) == 6);
static_assert(offsetof(QV_H264_P_MB_PARAMETERS, mv_list) == 22);
static_assert(offsetof(QV_H264_P_MB_PARAMETERS, i_ref_list) == 86);
static_assert(sizeof(QV_H264_B_MB_PARAMETERS) == 182);
static_assert(offsetof(QV_H264_B_MB_PARAMETERS, mv_list_1) == 86);
static_assert(offsetof(QV_H264_B_MB_PARAMETERS, i_ref_list_0) == 150);
static_assert(offsetof(QV_H264_B_MB_PARAMETERS, i_ref_list_1) == 166);

// Room every record needs at its start, whatever its own length.
inline constexpr size_t H264_FRAME_INFO_RECORD_ROOM = sizeof(QV_H264_B_MB_PARAMETERS);

// Describes the macroblocks of sps's cropping window from the picture's records (mbInfo, rows
// mbInfoStride records apart) into buffer. dataSize and the header's size are the bytes written
// on success and 0 otherwise. QV_ERROR_NULL_POINTER for a null buffer or records;
// QV_ERROR_BAD_SIZE when the header does not fit or fewer than H264_FRAME_INFO_RECORD_ROOM bytes
// remain at the start of a record; QV_ERROR_NOT_IMPLEMENTED for a macroblock of a type the
// records cannot describe. A window without samples gives the header alone.
eQvStatus qvH264FillFrameInfo(void* buffer, size_t& dataSize, size_t bufferSize, const H264_MB_INFO* mbInfo,
                              ptrdiff_t mbInfoStride, const H264_SEQ_PARAM_SET& sps);

}  // namespace QuovantSoftware

// Compressed-stream descriptions, codec parameters and sample format records.
#pragma once

#include "qv_basic/qv_image_types.h"

// Defines the values and records that describe a compressed video stream, its decoder and encoder
// settings, and the data stored with a sample. The enums have a fixed 32-bit underlying type, so
// the records built from them keep one size, and static_assert pins the record sizes and many
// offsets. The stream record joins a native image format with codec, chroma, profile and level
// values. A member change that moves an asserted offset or size stops the build.
enum eVideoFormat : int32_t {
    QV_VIDEO_UNKNOWN = -1,
    QV_VIDEO_UNCOMPRESSED = 0,
    QV_VIDEO_AVC = 1,
    QV_VIDEO_DV = 2,
    QV_VIDEO_DVCPRO = 3,
    QV_VIDEO_DVCPRO50 = 4,
    QV_VIDEO_DVCPRO100 = 5,
    QV_VIDEO_KSXD = 6,
    QV_VIDEO_KSXT = 7,
    QV_VIDEO_KSXU = 8,
    QV_VIDEO_MJPEG = 9,
    QV_VIDEO_MMES = 10,
    QV_VIDEO_HEVC = 11,
    QV_VIDEO_KSXD10 = 12,
    // Counts the formats 0 to 12, so a format added at 13 must push it to 14; QV_VIDEO_UNKNOWN at
    // -1 lies outside the count.
    QV_NUMBER_OF_VIDEO_FORMATS = 13,
};
static_assert(sizeof(eVideoFormat) == 4);

enum eStreamStructure : uint32_t {
    QV_STRUCTURE_DEFAULT = 0,
    QV_INTERLACED_TFF = 1,
    QV_INTERLACED_BFF = 2,
    // 3 is QV_INTERLACED_TFF | QV_INTERLACED_BFF, so testing for either field order with & also
    // matches this value.
    QV_INTERLACED = 3,
    QV_PROGRESSIVE = 4,
};
static_assert(sizeof(eStreamStructure) == 4);

enum eChromaFormat : uint32_t {
    QV_CHROMA_FORMAT_DEFAULT = 0,
    QV_CHROMA_FORMAT_400 = 1,
    QV_CHROMA_FORMAT_420 = 2,
    QV_CHROMA_FORMAT_422 = 3,
    QV_CHROMA_FORMAT_444 = 4,
    QV_CHROMA_FORMAT_411 = 5,
};
static_assert(sizeof(eChromaFormat) == 4);

// The AVC values are the profile_idc numbers of the H.264 standard, so they must not be
// renumbered.
enum eProfile : uint32_t {
    QV_PROFILE_DEFAULT = 0,
    QV_PROFILE_AVC_BASELINE = 66,
    QV_PROFILE_AVC_MAIN = 77,
    QV_PROFILE_AVC_EXTENDED = 88,
    QV_PROFILE_AVC_HIGH = 100,
    QV_PROFILE_AVC_HIGH_10 = 110,
    QV_PROFILE_AVC_HIGH_422 = 122,
};
static_assert(sizeof(eProfile) == 4);

// H.264 levels are the level number times ten; level 1b has its own code.
enum eLevel : uint32_t {
    QV_LEVEL_DEFAULT = 0,
    QV_LEVEL_AVC_1b = 9,
    QV_LEVEL_AVC_10 = 10,
    QV_LEVEL_AVC_11 = 11,
    QV_LEVEL_AVC_12 = 12,
    QV_LEVEL_AVC_13 = 13,
    QV_LEVEL_AVC_20 = 20,
    QV_LEVEL_AVC_21 = 21,
    QV_LEVEL_AVC_22 = 22,
    QV_LEVEL_AVC_30 = 30,
    QV_LEVEL_AVC_31 = 31,
    QV_LEVEL_AVC_32 = 32,
    QV_LEVEL_AVC_40 = 40,
    QV_LEVEL_AVC_41 = 41,
    QV_LEVEL_AVC_42 = 42,
    QV_LEVEL_AVC_50 = 50,
    QV_LEVEL_AVC_51 = 51,
    QV_LEVEL_AVC_52 = 52,
};
static_assert(sizeof(eLevel) == 4);

// Description of a compressed stream. Packed: the record crosses the
// library boundary byte for byte, so no padding may appear in it.
struct __attribute__((packed)) QV_VIDEO_STREAM_INFO {
    IMAGE_FORMAT nativeFormat;
    qvAspectRatio aspectRatio;
    uint32_t frameRate;
    uint32_t frameRateScale;
    eStreamStructure streamStructure;
    eChromaFormat chromaFormat;
    eVideoFormat compression;
    uint32_t fourcc;
    // An 8-byte field at offset 44: natural alignment would move it to 48, so a size_t pointer to
    // it is misaligned.
    size_t fixedSampleSize;
    // Copying the record copies this address, not the privateFormatSize bytes behind it, so the
    // block must outlive each copy that is read.
    const void* pPrivateFormat;
    size_t privateFormatSize;
    uint32_t bitRate;
    eProfile profile;
    eLevel level;
};
// 44 bytes up to and including fourcc, three 8-byte fields to 68, three 4-byte ones to 80. With
// 4-byte pointers and size_t the sum would be 68, so a 32-bit build stops here.
static_assert(sizeof(QV_VIDEO_STREAM_INFO) == 80);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, nativeFormat) == 0);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, aspectRatio) == 16);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, frameRate) == 20);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, frameRateScale) == 24);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, streamStructure) == 28);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, chromaFormat) == 32);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, compression) == 36);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, fourcc) == 40);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, fixedSampleSize) == 44);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, pPrivateFormat) == 52);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, privateFormatSize) == 60);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, bitRate) == 68);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, profile) == 72);
static_assert(offsetof(QV_VIDEO_STREAM_INFO, level) == 76);

namespace QuovantSoftware {

enum eVideoDecodingFlags : uint32_t {
    QV_VIDEO_DECODE_NO_FLAGS = 0,
    QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER = 1,
    QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER_TEMPORAL = QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER,
    QV_VIDEO_DECODE_ALPHA = 2,
    QV_VIDEO_DECODE_CHANGE_FIELDS_ORDER_SPATIAL = 16,
};

// Bits 1, 2 and 16 match the decoding flags; 8 exists only here. Joining flags with | yields a
// uint32_t, which needs a cast before it fits a flags field.
enum eVideoEncodingFlags : uint32_t {
    QV_VIDEO_ENCODE_NO_FLAGS = 0,
    QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER = 1,
    QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_TEMPORAL = QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER,
    QV_VIDEO_ENCODE_ALPHA = 2,
    QV_VIDEO_ENCODE_COMPATIBLE = 8,
    QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_SPATIAL = 16,
};

struct VIDEO_DECODER_PARAMETERS {
    uint32_t numThreads;           // 0 asks for the codec's own default
    uint32_t threadAffinityMask;
    eVideoDecodingFlags flags;
};
static_assert(sizeof(VIDEO_DECODER_PARAMETERS) == 12);

struct VIDEO_ENCODER_PARAMETERS {
    uint32_t numThreads;           // 0 asks for the codec's own default
    uint32_t threadAffinityMask;
    eVideoEncodingFlags flags;
};
static_assert(sizeof(VIDEO_ENCODER_PARAMETERS) == 12);

// What a sample saves of itself; `size` carries the record's own size so a
// reader can refuse a record that is too short for it.
struct MEDIA_SAMPLE_FORMAT_INFO {
    size_t size;
    qvTimePeriod time;
};
static_assert(sizeof(MEDIA_SAMPLE_FORMAT_INFO) == 24);

// Begins with the same size and time as MEDIA_SAMPLE_FORMAT_INFO, at offsets 0 and 8, and adds the
// picture fields from 24 on.
struct VIDEO_SAMPLE_FORMAT_INFO {
    size_t size;
    qvTimePeriod time;
    IMAGE_FORMAT format;
    ePictureStructure picStructure;
    qvAspectRatio aspectRatio;
};
static_assert(sizeof(VIDEO_SAMPLE_FORMAT_INFO) == 48);
static_assert(offsetof(VIDEO_SAMPLE_FORMAT_INFO, time) == 8);
static_assert(offsetof(VIDEO_SAMPLE_FORMAT_INFO, format) == 24);
static_assert(offsetof(VIDEO_SAMPLE_FORMAT_INFO, picStructure) == 40);
static_assert(offsetof(VIDEO_SAMPLE_FORMAT_INFO, aspectRatio) == 44);

} // namespace QuovantSoftware

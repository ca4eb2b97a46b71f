// The QVMJ motion-JPEG picture format: markers, segment records, the header
// records a picture is parsed into, and the writer and reader of its headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qv/status.h"
#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware::jpeg {

enum eMarker : uint32_t {
    SOF = 0xFFC0,
    SOF1 = 0xFFC1,
    SOF2 = 0xFFC2,
    SOF3 = 0xFFC3,
    DHT = 0xFFC4,
    SOF5 = 0xFFC5,
    SOF6 = 0xFFC6,
    SOF7 = 0xFFC7,
    SOF8 = 0xFFC8,
    SOF9 = 0xFFC9,
    SOFA = 0xFFCA,
    SOFD = 0xFFCD,
    SOFE = 0xFFCE,
    SOFF = 0xFFCF,
    SOI = 0xFFD8,
    EOI = 0xFFD9,
    SOS = 0xFFDA,
    DQT = 0xFFDB,
    DRI = 0xFFDD,
    APP0 = 0xFFE0,
    APP1 = 0xFFE1,
    MJPG = 0xFFE1,
};

namespace bitstream {

struct SEGMENT {
    eMarker id;      // the 16-bit value found at the segment's position, marker or not
    uint32_t offset; // from the start of the buffer handed to GetSegments
};

// Appends one SEGMENT per segment of the buffer; the SOS segment spans its
// scan header and the entropy-coded data. Never reads outside
// [pbSrc, pbSrc + srcSize). Always 0.
int32_t GetSegments(std::vector<SEGMENT>& segments, const uint8_t* pbSrc, size_t srcSize);

} // namespace bitstream
} // namespace QuovantSoftware::jpeg

namespace QuovantSoftware::qvmj {

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

enum : uint32_t {
    FOURCC_AVI1 = FourCC('A', 'V', 'I', '1'),
    FOURCC_QVTH = FourCC('Q', 'V', 'T', 'H'),
    FOURCC_QVAR = FourCC('Q', 'V', 'A', 'R'),
    FOURCC_MJPG = FourCC('m', 'j', 'p', 'g'),
};
enum : uint32_t { MAX_Q_TABLES = 2, MAX_SEGMENT_SIZE = 65536 };
inline constexpr uint32_t kMaxSegmentEntries = 8;

struct JPEG_FRAME_HEADER {
    uint16_t SOFn;
    uint16_t Lf;
    uint16_t P;
    uint16_t Y;
    uint16_t X;
    uint16_t Nf;
    uint16_t C[3];
    uint16_t V[3];
    uint16_t H[3];
    uint16_t Tq[3];
};

// One entry point into the scan; stored in the stream in exactly this
// layout, little-endian.
struct APP1_ENTRY {
    uint32_t byteOffset;
    uint16_t firstByteValidBits;
    int16_t prediction[3];
    uint16_t startMbRow;
    uint16_t mbRowCount;
};
static_assert(sizeof(APP1_ENTRY) == 16);
static_assert(offsetof(APP1_ENTRY, firstByteValidBits) == 4 && offsetof(APP1_ENTRY, prediction) == 6 &&
              offsetof(APP1_ENTRY, startMbRow) == 12 && offsetof(APP1_ENTRY, mbRowCount) == 14);

struct APP1_PARAMS {
    uint32_t id;
    uint32_t numEntries;
    APP1_ENTRY entries[kMaxSegmentEntries];
};

struct FIELD_INFO {
    uint32_t m_nEncodedTag;
    uint32_t _dwTag;
    int32_t _iChangeFieldsOrder;
    uint8_t* pData;
    size_t dataSize;
    uint8_t* pImage;
    size_t imageSize;
    uint32_t _dwQuality;
    uint16_t* _lpwLumaQT;   // 64 entries, natural order; storage belongs to the caller
    uint16_t* _lpwChromaQT; // likewise
    uint32_t width;
    uint32_t height;
    JPEG_FRAME_HEADER header;
    bool bProgressive;
    APP1_PARAMS app1Params;
    qvAspectRatio ar;
};

#pragma pack(push, 1)
struct APP0_PARAMS {
    uint8_t id[4];
    uint8_t fieldTag;
    uint8_t zero;
    uint8_t imageSize[4];     // big-endian
    uint8_t imageSizeCopy[4]; // big-endian
};
struct Q_DATA {
    uint8_t PqTq;
    uint8_t Q[64]; // zig-zag order
};
#pragma pack(pop)
static_assert(sizeof(APP0_PARAMS) == 14 && sizeof(Q_DATA) == 65);

// Natural (row-major) index of zig-zag position k (ITU-T T.81 Figure A.6).
struct ZigZag {
    uint8_t natural[64];
};
constexpr ZigZag MakeZigZag()
{
    ZigZag z{};
    int row = 0, col = 0;
    for (int k = 0; k < 64; ++k) {
        z.natural[k] = uint8_t(row * 8 + col);
        if ((row + col) % 2 == 0) {
            if (col == 7) ++row;
            else if (row == 0) ++col;
            else { --row; ++col; }
        } else {
            if (row == 7) ++col;
            else if (col == 0) ++row;
            else { ++row; --col; }
        }
    }
    return z;
}
inline constexpr ZigZag kZigZag = MakeZigZag();

// Writes the headers of one picture. Every Write* returns the bytes written;
// multi-byte JPEG values are big-endian. The caller owns the capacity check.
class CStreamWriterMJPG {
public:
    virtual ~CStreamWriterMJPG() = default;

    static uint32_t GetHeaderSize(const FIELD_INFO& field) { return 16 * field.app1Params.numEntries + 263; }
    static uint32_t WriteShortToStream(uint8_t* pDst, uint16_t value);
    static uint32_t WriteDWORDToStream(uint8_t* pDst, uint32_t value);
    uint32_t WriteSOISegment(uint8_t* pDst);
    uint32_t WriteAPP0Segment(uint8_t* pDst, uint8_t fieldNumber, uint32_t dataSize);
    uint32_t WriteAPP1Segment(uint8_t* pDst, const FIELD_INFO& field);
    uint32_t WriteMJPGSegment(uint8_t* pDst, uint32_t fieldNumber, uint32_t dataSize);
    uint32_t WriteDRISegment(uint8_t* pDst);
    uint32_t WriteDQTSegment(uint8_t* pDst, const uint16_t* pLumaQT, const uint16_t* pChromaQT);
    uint32_t WriteSOFSegment(uint8_t* pDst, qvSize size);
    uint32_t WriteSOSSegment(uint8_t* pDst);

    // Requires the entropy-coded data at field.pData + GetHeaderSize(field)
    // and field.dataSize = bytes from SOI to the end of the data and its zero
    // padding. Writes the header at pDst (the picture's SOI), the EOI at
    // field.pData + field.dataSize, and adds 2 to field.dataSize.
    eQvStatus WriteFrameHeader(uint8_t* pDst, const IMAGE& picture, FIELD_INFO& field);

private:
    uint8_t* m_lpbQTOffSet = nullptr;
    uint8_t* m_lpbSOFOffSet = nullptr;
    uint8_t* m_lpbSOSOffSet = nullptr;
    uint32_t m_dwFieldSize = 0;
};

// Quantisation tables as defined by a picture's DQT segments, by Tq slot.
struct QUANT_SLOTS {
    uint16_t table[4][64]; // natural order
    bool defined[4];
};

// Parses the pictures of a frame. Every read stays inside the segment and
// the buffer; a read that would pass either gives QV_ERROR_BAD_STREAM.
class CStreamReaderMJPG {
public:
    virtual ~CStreamReaderMJPG() = default;

    // Fills pic from the segments from segIdx on and leaves segIdx after the
    // picture's EOI. pic._lpwLumaQT and _lpwChromaQT must point at 64 entries
    // each. 0; -1 (no picture left, no DQT or SOS, no luma table); -8
    // (unsupported coding); -17 (a length or count that leaves its segment
    // or the buffer, SOF0 shorter than 17 bytes).
    int32_t InitFieldInfo(FIELD_INFO& pic, uint32_t picIdx, const uint8_t* pbSrc, size_t srcSize,
                          const std::vector<jpeg::bitstream::SEGMENT>& segments, size_t& segIdx);

    // Reads the DQT segments at base + offsets[i] (numQTables of them, 1 or 2)
    // and selects luma and chroma tables by pic.header.Tq. S_OK or E_FAIL.
    HRESULT InitQT(FIELD_INFO& pic, const uint8_t* base, size_t baseSize, const uint32_t* offsets,
                   uint32_t numQTables);

    // The field byte of an APP0 segment, or -1 when it is not one.
    int32_t GetFieldNumber(const uint8_t* pSegment, size_t available);

    // Reads the first APP1 within MAX_SEGMENT_SIZE bytes as an "mjpg" header;
    // returns its next-field offset, 0 when none is found or it is cut short.
    uint32_t ReadMJPGSegment(const uint8_t* pbSrc, size_t srcSize, uint32_t& qtOffset, uint32_t& dataOffset);

    // The tables of the DQT segments by slot; E_FAIL on a bad marker or a
    // 16-bit table.
    static HRESULT ReadQuantSlots(const uint8_t* base, size_t baseSize, const uint32_t* offsets, uint32_t numQTables,
                                  QUANT_SLOTS& slots);
};

} // namespace QuovantSoftware::qvmj

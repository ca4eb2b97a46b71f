// The picture parser of QVMJ frames: one FIELD_INFO from the segments of one
// picture, every read bounded by its segment and the buffer.
#include "qvmj/qvmj_stream.h"

#include <cstring>

#include "qv_codec/qv_codec_vlc_jpeg_tables.h"

namespace QuovantSoftware::qvmj {

namespace {

using jpeg::bitstream::SEGMENT;
namespace tables = QuovantSoftware::codec::jpeg_tables;

uint32_t BE16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t LE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t LE32(const uint8_t* p) { return LE16(p) | LE16(p + 2) << 16; }

// ITU-T T.81 Table K.2, natural order.
constexpr uint8_t kChromaK2[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
};

constexpr int32_t kBadStream = QV_ERROR_BAD_STREAM;
constexpr int32_t kUnsupported = QV_ERROR_UNSUPPORTED;

// A DHT is accepted only when each of its tables restates the Annex K table
// its class and identifier name.
int32_t CheckDHT(const uint8_t* payload, size_t size)
{
    size_t at = 0;
    while (size - at > 16) {
        const uint8_t tcth = payload[at];
        const bool ac = (tcth & 0x10) != 0;
        const bool chroma = (tcth & 0x01) != 0;
        const tables::HuffmanCounts& std = ac ? (chroma ? tables::kChromaAC : tables::kLumaAC)
                                              : (chroma ? tables::kChromaDC : tables::kLumaDC);
        const size_t need = 17 + size_t(std.numSymbols);
        if (std::memcmp(payload + at + 1, std.counts.data(), 16) != 0)
            return kUnsupported;
        if (size - at < need)
            return kBadStream;
        if (std::memcmp(payload + at + 17, std.symbols.data(), size_t(std.numSymbols)) != 0)
            return kUnsupported;
        at += need;
    }
    return 0;
}

bool Defined(const QUANT_SLOTS& slots, uint32_t tq) { return tq < 4 && slots.defined[tq]; }

void HalvedK2(uint16_t* table)
{
    for (int i = 0; i < 64; ++i)
        table[i] = uint16_t((kChromaK2[i] + 1) / 2);
}

} // namespace

HRESULT CStreamReaderMJPG::ReadQuantSlots(const uint8_t* base, size_t baseSize, const uint32_t* offsets,
                                          uint32_t numQTables, QUANT_SLOTS& slots)
{
    for (bool& d : slots.defined)
        d = false;
    // Tables count across segments; a segment is opened only while fewer
    // tables than segments have been read, so one DQT holding both keeps both.
    uint32_t tablesRead = 0;
    for (uint32_t s = 0; s < numQTables && tablesRead < numQTables; ++s) {
        const size_t off = offsets[s];
        if (off > baseSize || baseSize - off < 4 || BE16(base + off) != jpeg::DQT)
            return E_FAIL;
        const size_t length = BE16(base + off + 2);
        if (length < 2 || baseSize - off - 2 < length)
            return E_FAIL;
        const uint8_t* q = base + off + 4;
        size_t left = length - 2;
        while (left > 64) {
            const uint8_t pqtq = q[0];
            if (pqtq > 15)
                return E_FAIL;
            // Identifiers above 3 name no slot a frame header can select.
            if (pqtq < 4) {
                for (int k = 0; k < 64; ++k)
                    slots.table[pqtq][kZigZag.natural[k]] = q[1 + k];
                slots.defined[pqtq] = true;
            }
            ++tablesRead;
            q += 65;
            left -= 65;
        }
    }
    return S_OK;
}

HRESULT CStreamReaderMJPG::InitQT(FIELD_INFO& pic, const uint8_t* base, size_t baseSize, const uint32_t* offsets,
                                  uint32_t numQTables)
{
    QUANT_SLOTS slots;
    if (ReadQuantSlots(base, baseSize, offsets, numQTables, slots) != S_OK)
        return E_FAIL;
    const uint32_t luma = pic.header.Tq[0], chroma = pic.header.Tq[1];
    if (!Defined(slots, luma))
        return E_FAIL;
    std::memcpy(pic._lpwLumaQT, slots.table[luma], sizeof slots.table[luma]);
    if (Defined(slots, chroma))
        std::memcpy(pic._lpwChromaQT, slots.table[chroma], sizeof slots.table[chroma]);
    else
        HalvedK2(pic._lpwChromaQT);
    return S_OK;
}

int32_t CStreamReaderMJPG::GetFieldNumber(const uint8_t* pSegment, size_t available)
{
    if (available < 9 || BE16(pSegment) != jpeg::APP0)
        return -1;
    return pSegment[8];
}

uint32_t CStreamReaderMJPG::ReadMJPGSegment(const uint8_t* pbSrc, size_t srcSize, uint32_t& qtOffset,
                                            uint32_t& dataOffset)
{
    const size_t limit = srcSize < size_t(MAX_SEGMENT_SIZE) ? srcSize : size_t(MAX_SEGMENT_SIZE);
    for (size_t i = 0; i + 1 < srcSize && i < limit; ++i) {
        if (pbSrc[i] != 0xFF || pbSrc[i + 1] != 0xE1)
            continue;
        if (srcSize - i < 44)
            return 0;
        qtOffset = BE32(pbSrc + i + 24);
        dataOffset = BE32(pbSrc + i + 40);
        return BE32(pbSrc + i + 20);
    }
    return 0;
}

int32_t CStreamReaderMJPG::InitFieldInfo(FIELD_INFO& pic, uint32_t picIdx, const uint8_t* pbSrc, size_t srcSize,
                                         const std::vector<SEGMENT>& segments, size_t& segIdx)
{
    pic._dwTag = picIdx;
    if (segIdx >= segments.size())
        return -1;
    uint32_t dqt[MAX_Q_TABLES];
    uint32_t numDQT = 0;
    bool sawSOS = false;
    bool sawSOF = false;
    for (; segIdx < segments.size(); ++segIdx) {
        const SEGMENT& seg = segments[segIdx];
        const uint32_t marker = seg.id;
        if (marker == jpeg::EOI) {
            ++segIdx;
            break;
        }
        if (marker == jpeg::SOI || (marker >= 0xFFD0 && marker <= 0xFFD7))
            continue; // no length follows these
        const size_t at = seg.offset;
        if (at > srcSize || srcSize - at < 4)
            return kBadStream;
        const size_t length = BE16(pbSrc + at + 2);
        const uint8_t* payload = pbSrc + at + 4;
        // The scan's segment covers its data; only its header need fit its length.
        if (length < 2 || srcSize - at - 2 < length)
            return kBadStream;
        const size_t size = length - 2;
        switch (marker) {
        case jpeg::SOF: {
            JPEG_FRAME_HEADER& h = pic.header;
            h.SOFn = uint16_t(marker);
            h.Lf = uint16_t(length);
            if (size < 1)
                return kBadStream;
            h.P = payload[0];
            if (h.P != 8)
                return kUnsupported;
            if (size < 6)
                return kBadStream;
            h.Y = uint16_t(BE16(payload + 1));
            h.X = uint16_t(BE16(payload + 3));
            h.Nf = payload[5];
            if (h.Nf != 3)
                return kUnsupported;
            if (length < 17)
                return kBadStream;
            for (int c = 0; c < 3; ++c) {
                const uint8_t* comp = payload + 6 + 3 * c;
                h.C[c] = comp[0];
                h.V[c] = comp[1] & 0x0F;
                h.H[c] = comp[1] >> 4;
                h.Tq[c] = comp[2];
            }
            if (h.H[0] != 2 || (h.V[0] != 1 && h.V[0] != 2) || h.H[1] != 1 || h.V[1] != 1 || h.H[2] != 1 ||
                h.V[2] != 1)
                return kUnsupported;
            pic.width = h.X;
            pic.height = h.Y;
            sawSOF = true;
            break;
        }
        case jpeg::SOF1: case jpeg::SOF2: case jpeg::SOF3: case jpeg::SOF5: case jpeg::SOF6:
        case jpeg::SOF7: case jpeg::SOF8: case jpeg::SOF9: case jpeg::SOFA: case jpeg::SOFD:
        case jpeg::SOFE: case jpeg::SOFF:
            return kUnsupported;
        case jpeg::DHT:
            if (const int32_t r = CheckDHT(payload, size); r != 0)
                return r;
            break;
        case jpeg::DQT:
            if (numDQT < MAX_Q_TABLES)
                dqt[numDQT++] = uint32_t(at);
            break;
        case jpeg::DRI:
            if (size < 2)
                return kBadStream;
            if (BE16(payload) != 0)
                return kUnsupported;
            break;
        case jpeg::SOS: {
            const size_t dataStart = at + length + 2;
            const size_t dataEnd = segIdx + 1 < segments.size() ? segments[segIdx + 1].offset : srcSize;
            if (dataEnd < dataStart || dataEnd > srcSize)
                return kBadStream;
            pic.pData = const_cast<uint8_t*>(pbSrc) + dataStart;
            pic.dataSize = dataEnd - dataStart;
            sawSOS = true;
            break;
        }
        case jpeg::APP0:
            if (size >= 14 && LE32(payload) == FOURCC_AVI1 && BE32(payload + 6) != 0) {
                const int32_t fieldByte = GetFieldNumber(pbSrc + at, srcSize - at);
                // Any byte but 1 or 2 leaves the picture's position in the frame.
                if (fieldByte == 1 || fieldByte == 2)
                    pic._dwTag = uint32_t(fieldByte - 1);
            }
            break;
        case jpeg::APP1:
            if (size >= 4 && LE32(payload) == FOURCC_QVTH) {
                if (size < 6)
                    return kBadStream;
                uint32_t n = LE16(payload + 4);
                if (n > kMaxSegmentEntries)
                    n = kMaxSegmentEntries;
                if (size - 6 < 16 * size_t(n))
                    return kBadStream;
                APP1_PARAMS& t = pic.app1Params;
                t.id = FOURCC_QVTH;
                t.numEntries = n;
                for (uint32_t i = 0; i < n; ++i) {
                    const uint8_t* e = payload + 6 + 16 * i;
                    APP1_ENTRY& entry = t.entries[i];
                    entry.byteOffset = LE32(e);
                    entry.firstByteValidBits = uint16_t(LE16(e + 4));
                    for (int c = 0; c < 3; ++c)
                        entry.prediction[c] = int16_t(LE16(e + 6 + 2 * c));
                    entry.startMbRow = uint16_t(LE16(e + 12));
                    entry.mbRowCount = uint16_t(LE16(e + 14));
                }
            } else if (size >= 4 && LE32(payload) == FOURCC_QVAR) {
                if (size < 12)
                    return kBadStream;
                pic.ar.width = uint16_t(LE32(payload + 4));
                pic.ar.height = uint16_t(LE32(payload + 8));
            }
            break;
        default:
            break;
        }
    }
    if (numDQT == 0 || !sawSOS)
        return -1;
    QUANT_SLOTS slots;
    if (ReadQuantSlots(pbSrc, srcSize, dqt, numDQT, slots) != S_OK)
        return -1;
    if (!sawSOF) {
        pic.header.Tq[0] = 0;
        pic.header.Tq[1] = pic.header.Tq[2] = 1;
    }
    const uint32_t cb = pic.header.Tq[1], cr = pic.header.Tq[2];
    if (cb != cr && (Defined(slots, cb) != Defined(slots, cr) ||
                     (Defined(slots, cb) && std::memcmp(slots.table[cb], slots.table[cr], sizeof slots.table[cb]) != 0)))
        return kUnsupported;
    return InitQT(pic, pbSrc, srcSize, dqt, numDQT) == S_OK ? 0 : -1;
}

} // namespace QuovantSoftware::qvmj

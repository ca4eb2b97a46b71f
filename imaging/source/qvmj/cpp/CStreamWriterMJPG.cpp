// The header writer of QVMJ pictures.
#include "qvmj/qvmj_stream.h"

#include <cstring>

namespace QuovantSoftware::qvmj {

namespace {
uint32_t WriteLE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    return 2;
}
uint32_t WriteLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
    return 4;
}
uint32_t WriteTag(uint8_t* p, uint32_t fourcc) { return WriteLE32(p, fourcc); }
} // namespace

uint32_t CStreamWriterMJPG::WriteShortToStream(uint8_t* pDst, uint16_t value)
{
    pDst[0] = uint8_t(value >> 8);
    pDst[1] = uint8_t(value);
    return 2;
}

uint32_t CStreamWriterMJPG::WriteDWORDToStream(uint8_t* pDst, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        pDst[i] = uint8_t(value >> (24 - 8 * i));
    return 4;
}

uint32_t CStreamWriterMJPG::WriteSOISegment(uint8_t* pDst) { return WriteShortToStream(pDst, jpeg::SOI); }

uint32_t CStreamWriterMJPG::WriteAPP0Segment(uint8_t* pDst, uint8_t fieldNumber, uint32_t dataSize)
{
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::APP0);
    p += WriteShortToStream(p, 16);
    p += WriteTag(p, FOURCC_AVI1);
    *p++ = uint8_t(fieldNumber + 1);
    *p++ = 0;
    p += WriteDWORDToStream(p, dataSize + 2);
    p += WriteDWORDToStream(p, dataSize + 2);
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteAPP1Segment(uint8_t* pDst, const FIELD_INFO& field)
{
    const uint32_t n = field.app1Params.numEntries;
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::APP1);
    p += WriteShortToStream(p, uint16_t(8 + 16 * n));
    p += WriteTag(p, FOURCC_QVTH);
    p += WriteLE16(p, uint16_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        const APP1_ENTRY& e = field.app1Params.entries[i];
        p += WriteLE32(p, e.byteOffset);
        p += WriteLE16(p, e.firstByteValidBits);
        for (int c = 0; c < 3; ++c)
            p += WriteLE16(p, uint16_t(e.prediction[c]));
        p += WriteLE16(p, e.startMbRow);
        p += WriteLE16(p, e.mbRowCount);
    }
    p += WriteShortToStream(p, jpeg::APP1);
    p += WriteShortToStream(p, 14);
    p += WriteTag(p, FOURCC_QVAR);
    p += WriteLE32(p, field.ar.width);
    p += WriteLE32(p, field.ar.height);
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteMJPGSegment(uint8_t* pDst, uint32_t fieldNumber, uint32_t dataSize)
{
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::APP1);
    p += WriteShortToStream(p, 42);
    p += WriteDWORDToStream(p, 0);
    p += WriteTag(p, FOURCC_MJPG);
    p += WriteDWORDToStream(p, dataSize + 2);
    p += WriteDWORDToStream(p, dataSize + 2);
    p += WriteDWORDToStream(p, fieldNumber == 0 ? dataSize + 2 : 0);
    m_lpbQTOffSet = p;
    p += WriteDWORDToStream(p, 0);
    p += WriteDWORDToStream(p, 0); // no DHT: the Annex K tables are implied
    m_lpbSOFOffSet = p;
    p += WriteDWORDToStream(p, 0);
    m_lpbSOSOffSet = p;
    p += WriteDWORDToStream(p, 0);
    p += WriteDWORDToStream(p, 0);
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteDRISegment(uint8_t* pDst)
{
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::DRI);
    p += WriteShortToStream(p, 4);
    p += WriteShortToStream(p, 0);
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteDQTSegment(uint8_t* pDst, const uint16_t* pLumaQT, const uint16_t* pChromaQT)
{
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::DQT);
    p += WriteShortToStream(p, 132);
    const uint16_t* tables[2] = {pLumaQT, pChromaQT};
    for (int t = 0; t < 2; ++t) {
        *p++ = uint8_t(t);
        for (int k = 0; k < 64; ++k)
            *p++ = uint8_t(tables[t][kZigZag.natural[k]]);
    }
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteSOFSegment(uint8_t* pDst, qvSize size)
{
    static constexpr uint8_t kComponents[9] = {0x01, 0x21, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::SOF);
    p += WriteShortToStream(p, 17);
    *p++ = 8;
    p += WriteShortToStream(p, uint16_t(size.height));
    p += WriteShortToStream(p, uint16_t(size.width));
    *p++ = 3;
    std::memcpy(p, kComponents, sizeof kComponents);
    p += sizeof kComponents;
    return uint32_t(p - pDst);
}

uint32_t CStreamWriterMJPG::WriteSOSSegment(uint8_t* pDst)
{
    static constexpr uint8_t kScan[10] = {3, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3F, 0x00};
    uint8_t* p = pDst;
    p += WriteShortToStream(p, jpeg::SOS);
    p += WriteShortToStream(p, 12);
    std::memcpy(p, kScan, sizeof kScan);
    p += sizeof kScan;
    return uint32_t(p - pDst);
}

eQvStatus CStreamWriterMJPG::WriteFrameHeader(uint8_t* pDst, const IMAGE& picture, FIELD_INFO& field)
{
    const uint32_t dataSize = uint32_t(field.dataSize);
    uint8_t* p = pDst;
    p += WriteSOISegment(p);
    p += WriteAPP0Segment(p, uint8_t(field._dwTag), dataSize);
    p += WriteAPP1Segment(p, field);
    p += WriteMJPGSegment(p, field._dwTag, dataSize);
    p += WriteDRISegment(p);
    WriteDWORDToStream(m_lpbQTOffSet, uint32_t(p - pDst));
    p += WriteDQTSegment(p, field._lpwLumaQT, field._lpwChromaQT);
    WriteDWORDToStream(m_lpbSOFOffSet, uint32_t(p - pDst));
    p += WriteSOFSegment(p, picture.format.dimension);
    WriteDWORDToStream(m_lpbSOSOffSet, uint32_t(p - pDst));
    WriteDWORDToStream(m_lpbSOSOffSet + 4, uint32_t(p - pDst) + 14);
    WriteSOSSegment(p);
    m_lpbQTOffSet = m_lpbSOFOffSet = m_lpbSOSOffSet = nullptr;
    WriteShortToStream(field.pData + field.dataSize, jpeg::EOI);
    field.dataSize += 2;
    return QV_STATUS_OK;
}

} // namespace QuovantSoftware::qvmj

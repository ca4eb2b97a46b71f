// The QVMJ picture format: header bytes against the published layout, the
// segment finder, the picture parser's cases and refusals, and the coders' scratch.
#include "qvmj/qvmj_stream.h"
#include "qvmj/CMCU.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware::qvmj;
using QuovantSoftware::jpeg::bitstream::GetSegments;
using QuovantSoftware::jpeg::bitstream::SEGMENT;

// ITU-T T.81 Table K.1, natural order.
constexpr uint16_t kK1[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                              14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                              18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                              49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// ITU-T T.81 Table K.2, natural order.
constexpr uint16_t kK2[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The spot checks pin 20 positions. The loop over `seen` covers the rest: 64 entries can set all
// 64 flags only if none repeats, so the table is a full permutation. That matters because the
// table builders below index with it and a repeated index would silently drop a coefficient.
TEST(QvmjZigZag, MatchesFigureA6)
{
    // ITU-T T.81 Figure A.6: natural index of the first 16 and the last 4 zig-zag positions.
    constexpr int kFirst[16] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(kZigZag.natural[k], kFirst[k]) << k;
    EXPECT_EQ(kZigZag.natural[60], 47);
    EXPECT_EQ(kZigZag.natural[61], 55);
    EXPECT_EQ(kZigZag.natural[62], 62);
    EXPECT_EQ(kZigZag.natural[63], 63);
    bool seen[64] = {};
    for (int k = 0; k < 64; ++k)
        seen[kZigZag.natural[k]] = true;
    for (bool s : seen)
        EXPECT_TRUE(s);
}

// Byte builder for the expected pictures, written from the published layout.
struct Bytes {
    std::vector<uint8_t> v;
    // Each appender returns the builder so that a segment can be written as one chain in byte
    // order. Wider values are cut down to their low byte here, so be16(0xFFD8) becomes u8(0xFF)
    // then u8(0xD8), and callers need no masking.
    Bytes& u8(uint32_t x) { v.push_back(uint8_t(x)); return *this; }
    Bytes& be16(uint32_t x) { return u8(x >> 8).u8(x); }
    Bytes& be32(uint32_t x) { return be16(x >> 16).be16(x); }
    Bytes& le16(uint32_t x) { return u8(x).u8(x >> 8); }
    Bytes& le32(uint32_t x) { return le16(x).le16(x >> 16); }
    // Stops at the terminator and does not write it, so "AVI1" takes four bytes in the length
    // sums.
    Bytes& text(const char* s) { while (*s) u8(uint8_t(*s++)); return *this; }
    Bytes& raw(const std::vector<uint8_t>& b) { v.insert(v.end(), b.begin(), b.end()); return *this; }
};

struct Picture {
    std::vector<uint8_t> bytes; // SOI to EOI
    // Offset in `bytes` of the first scan byte, as GetHeaderSize reported it.
    uint32_t headerSize;
};

std::vector<APP1_ENTRY> Entries(uint32_t n)
{
    std::vector<APP1_ENTRY> e(n);
    // Every field differs from its neighbours, so swapped or shifted fields show up. Entry 0 is
    // {7, 8, {-5, 0, 300}, 0, 3} and entry 1 is {1007, 1, {-6, 1, 300}, 3, 3}. The negative
    // prediction tests the sign, and 300 needs both bytes. The valid-bits value stays within 1 to
    // 8 for up to eight entries; a ninth would get 0.
    for (uint32_t i = 0; i < n; ++i)
        e[i] = APP1_ENTRY{i * 1000 + 7, uint16_t(i == 0 ? 8 : i % 8), {int16_t(-5 - int(i)), int16_t(i), 300},
                          uint16_t(i * 3), 3};
    return e;
}

// What the layout says one picture holds: header, data, eight zero bytes, EOI.
std::vector<uint8_t> ExpectedPicture(uint32_t fieldTag, const std::vector<APP1_ENTRY>& entries, qvAspectRatio ar,
                                     uint32_t w, uint32_t h, const uint16_t* luma, const uint16_t* chroma,
                                     const std::vector<uint8_t>& data)
{
    const uint32_t n = uint32_t(entries.size());
    // 263 is the sum of the fixed header parts: SOI 2, APP0 18, "QVTH" 10, "QVAR" 16, "mjpg" 44,
    // DRI 6, DQT 134, SOF 19 and SOS 14. Each entry adds 16 bytes. With one entry and the 13 bytes
    // of kData the picture has 263 + 16 + 13 + 8 + 2 = 302 bytes.
    const uint32_t fieldSize = 263 + 16 * n + uint32_t(data.size()) + 8 + 2;
    Bytes b;
    b.be16(0xFFD8);
    b.be16(0xFFE0).be16(16).text("AVI1").u8(fieldTag + 1).u8(0).be32(fieldSize).be32(fieldSize);
    // The segment length is big-endian as JPEG demands and counts itself: 2 length bytes, 4 for
    // the tag, 2 for the count. The payload after the tag is little-endian, hence le16 and le32
    // from here to the end of "QVAR".
    b.be16(0xFFE1).be16(8 + 16 * n).text("QVTH").le16(n);
    for (const APP1_ENTRY& e : entries) {
        b.le32(e.byteOffset).le16(e.firstByteValidBits);
        for (int16_t p : e.prediction)
            b.le16(uint16_t(p));
        b.le16(e.startMbRow).le16(e.mbRowCount);
    }
    b.be16(0xFFE1).be16(14).text("QVAR").le32(ar.width).le32(ar.height);
    // Back to big-endian for this segment. Its length of 42 is 2 for itself, 4 zero bytes, 4 for
    // the tag, three sizes and five offsets of 4 bytes each.
    b.be16(0xFFE1).be16(42).be32(0).text("mjpg").be32(fieldSize).be32(fieldSize).be32(fieldTag == 0 ? fieldSize : 0);
    // Offsets from the picture's own SOI to the DQT, SOF and SOS markers and to the scan data.
    // They grow by 16 per entry because the entry table lies before all four, so a change to any
    // earlier segment's size must be carried into these numbers.
    b.be32(96 + 16 * n).be32(0).be32(230 + 16 * n).be32(249 + 16 * n).be32(263 + 16 * n);
    b.be16(0xFFDD).be16(4).be16(0);
    // One segment holds both tables: 132 = 2 length bytes + 2 * (1 identifier + 64 values).
    b.be16(0xFFDB).be16(132).u8(0);
    // The arrays are in natural order but DQT carries zig-zag order. For example k = 2 writes
    // luma[8], which is 12 in Table K.1, not luma[2], which is 10.
    for (int k = 0; k < 64; ++k)
        b.u8(luma[kZigZag.natural[k]]);
    b.u8(1);
    for (int k = 0; k < 64; ++k)
        b.u8(chroma[kZigZag.natural[k]]);
    b.be16(0xFFC0).be16(17).u8(8).be16(h).be16(w).u8(3);
    // Identifier, sampling and table selector for each component: luma is 2x1 with table 0, both
    // chroma components are 1x1 with table 1. The reader cases edit these bytes by their distance
    // from the SOF marker.
    b.u8(1).u8(0x21).u8(0).u8(2).u8(0x11).u8(1).u8(3).u8(0x11).u8(1);
    b.be16(0xFFDA).be16(12).u8(3).u8(1).u8(0).u8(2).u8(0x11).u8(3).u8(0x11).u8(0).u8(0x3F).u8(0);
    b.raw(data);
    // The padding belongs to the picture: it is counted in fieldSize and comes back as part of the
    // reader's dataSize.
    for (int i = 0; i < 8; ++i)
        b.u8(0);
    b.be16(0xFFD9);
    return b.v;
}

// One picture through the writer: data placed after the header, then the header and EOI.
Picture WritePicture(uint32_t fieldTag, const std::vector<APP1_ENTRY>& entries, qvAspectRatio ar, uint32_t w,
                     uint32_t h, const uint16_t* luma, const uint16_t* chroma, const std::vector<uint8_t>& data)
{
    FIELD_INFO field{};
    field._dwTag = fieldTag;
    field.app1Params.numEntries = uint32_t(entries.size());
    // Nothing here checks the count against the size of the array in the field; the tests pass at
    // most eight entries.
    std::copy(entries.begin(), entries.end(), field.app1Params.entries);
    field.ar = ar;
    // Local copies, because the field's table pointers are also what the reader writes through and
    // so do not take const data. They only have to live until WriteFrameHeader returns.
    uint16_t lumaQT[64], chromaQT[64];
    std::memcpy(lumaQT, luma, sizeof lumaQT);
    std::memcpy(chromaQT, chroma, sizeof chromaQT);
    field._lpwLumaQT = lumaQT;
    field._lpwChromaQT = chromaQT;
    // The entry count has to be set before this call, since the header grows with it and the scan
    // data is placed right behind it.
    const uint32_t header = CStreamWriterMJPG::GetHeaderSize(field);
    // Room for header, data, eight zero bytes and the EOI, then 16 guard bytes. The 0xEE fill
    // makes a write past the EOI visible in the loop below.
    std::vector<uint8_t> buffer(header + data.size() + 8 + 2 + 16, 0xEE);
    std::copy(data.begin(), data.end(), buffer.begin() + header);
    std::fill_n(buffer.begin() + header + data.size(), 8, 0);
    field.pData = buffer.data();
    // On the way in, dataSize covers header, data and padding but no EOI. The writer adds the two
    // EOI bytes, which is why it is 10 rather than 8 above header plus data afterwards.
    field.dataSize = header + data.size() + 8;
    IMAGE image{};
    image.format.dimension = qvSize{w, h};
    CStreamWriterMJPG writer;
    // EXPECT and not ASSERT, as googletest's ASSERT macros return without a value and cannot be
    // used in a function that returns a Picture.
    EXPECT_EQ(writer.WriteFrameHeader(buffer.data(), image, field), QV_STATUS_OK);
    EXPECT_EQ(field.dataSize, header + data.size() + 10);
    // Nothing past the EOI is touched.
    for (size_t i = field.dataSize; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << i;
    // Cuts the guard off so that `bytes` ends with the EOI; Join and the segment offsets rely on
    // that.
    buffer.resize(field.dataSize);
    return Picture{buffer, header};
}

// Scan bytes chosen to trouble a marker search: 0xFF 0x00 is a stuffed data byte, and 0xFF 0xD3
// and 0xFF 0xD7 are restart markers. None of them may end the scan or show up as a segment of its
// own.
const std::vector<uint8_t> kData = {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0x00, 0xFF, 0xD7, 0x9A, 0xA0};

TEST(QvmjStreamWriter, HeadersEqualTheLayout)
{
    struct Case {
        uint32_t n, fieldTag, w, h;
        qvAspectRatio ar;
    };
    constexpr Case kCases[] = {
        {1, 0, 720, 576, {0, 0}},   // progressive: field byte 1, next-field offset = own size
        {8, 1, 1920, 540, {16, 15}}, // second field, full table: header 391 bytes
        {3, 0, 1000, 288, {4, 3}},
    };
    for (const Case& c : kCases) {
        const auto entries = Entries(c.n);
        const Picture got = WritePicture(c.fieldTag, entries, c.ar, c.w, c.h, kK1, kK2, kData);
        const auto want = ExpectedPicture(c.fieldTag, entries, c.ar, c.w, c.h, kK1, kK2, kData);
        EXPECT_EQ(got.headerSize, 263 + 16 * c.n);
        // Fatal, because the loop below indexes both vectors up to the expected size.
        ASSERT_EQ(got.bytes.size(), want.size()) << "n " << c.n;
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got.bytes[i], want[i]) << "n " << c.n << " byte " << i;
    }
    const Picture one = WritePicture(0, Entries(1), {0, 0}, 720, 576, kK1, kK2, kData);
    // The marker positions the layout names for n = 1.
    EXPECT_EQ(one.bytes[112], 0xFF);
    EXPECT_EQ(one.bytes[113], 0xDB);
    EXPECT_EQ(one.bytes[247], 0xC0);
    EXPECT_EQ(one.bytes[266], 0xDA);
    EXPECT_EQ(one.headerSize, 279u);
    EXPECT_EQ(WritePicture(0, Entries(8), {0, 0}, 720, 576, kK1, kK2, kData).headerSize, 391u);
}

std::vector<uint8_t> Join(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<uint8_t> r(a);
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

TEST(QvmjSegments, TwoPicturesStuffingAndRestartPairs)
{
    // Different entry counts give the two pictures different header sizes, so offsets worked out
    // from the first picture cannot pass for the second.
    const Picture f0 = WritePicture(0, Entries(2), {0, 0}, 720, 288, kK1, kK2, kData);
    const Picture f1 = WritePicture(1, Entries(1), {0, 0}, 720, 288, kK1, kK2, kData);
    const auto frame = Join(f0.bytes, f1.bytes);
    std::vector<SEGMENT> segs;
    EXPECT_EQ(GetSegments(segs, frame.data(), frame.size()), 0);
    // SOI APP0 APP1 APP1 APP1 DRI DQT SOF SOS EOI, twice.
    const uint32_t kIds[] = {0xFFD8, 0xFFE0, 0xFFE1, 0xFFE1, 0xFFE1, 0xFFDD, 0xFFDB, 0xFFC0, 0xFFDA, 0xFFD9};
    ASSERT_EQ(segs.size(), 20u);
    for (size_t pic = 0; pic < 2; ++pic) {
        const uint32_t base = pic == 0 ? 0 : uint32_t(f0.bytes.size());
        const uint32_t n = pic == 0 ? 2 : 1;
        // For the first picture, n = 2, these are 0, 2, 20, 62, 78, 122, 128, 262, 281 and 316.
        // The second picture starts at 318, and the finder's offsets count from the start of the
        // whole buffer, hence `base`.
        const uint32_t kOffsets[] = {0, 2, 20, 30 + 16 * n, 46 + 16 * n, 90 + 16 * n, 96 + 16 * n, 230 + 16 * n,
                                     249 + 16 * n,
                                     uint32_t((pic == 0 ? f0 : f1).bytes.size()) - 2};
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(uint32_t(segs[pic * 10 + i].id), kIds[i]) << pic << "/" << i;
            EXPECT_EQ(segs[pic * 10 + i].offset, base + kOffsets[i]) << pic << "/" << i;
        }
    }

    // Without the declared sizes the scan is found by its markers alone: an
    // APP0 that is no "AVI1" header leaves the size unknown.
    auto plain = f0.bytes;
    // Byte 6 is the 'A' of "AVI1", after SOI, marker and length.
    plain[6] = 'X';
    segs.clear();
    GetSegments(segs, plain.data(), plain.size());
    ASSERT_EQ(segs.size(), 10u);
    EXPECT_EQ(segs[9].id, 0xFFD9u);
    EXPECT_EQ(segs[9].offset, plain.size() - 2);

    // A scan that ends at the buffer's end runs to it.
    segs.clear();
    // Two bytes fewer leaves out the EOI. The finder then reports nine segments with SOS last and
    // makes up no EOI.
    GetSegments(segs, plain.data(), plain.size() - 2);
    ASSERT_EQ(segs.size(), 9u);
}

struct Parsed {
    int32_t result;
    FIELD_INFO pic;
    // Read the tables from these arrays and not through the pointers in `pic`: those are set
    // inside Parse, and copying the struct does not redirect them.
    uint16_t luma[64];
    uint16_t chroma[64];
    size_t segIdx;
};

Parsed Parse(const std::vector<uint8_t>& bytes, uint32_t picIdx = 0, size_t startSeg = 0,
             std::vector<SEGMENT>* segsOut = nullptr)
{
    std::vector<SEGMENT> segs;
    GetSegments(segs, bytes.data(), bytes.size());
    Parsed p{};
    p.pic._lpwLumaQT = p.luma;
    p.pic._lpwChromaQT = p.chroma;
    // segIdx goes in as the segment to start from and comes back as the first one after the
    // picture, so parsing the second picture means passing the first result's value on.
    p.segIdx = startSeg;
    CStreamReaderMJPG reader;
    p.result = reader.InitFieldInfo(p.pic, picIdx, bytes.data(), bytes.size(), segs, p.segIdx);
    if (segsOut)
        *segsOut = segs;
    return p;
}

TEST(QvmjReader, ReadsBackWhatTheWriterWrote)
{
    uint16_t chroma[64];
    // 64 distinct values, so one coefficient put back in the wrong zig-zag place fails the
    // comparison. Table K.2, being mostly 99, would hide that.
    for (int i = 0; i < 64; ++i)
        chroma[i] = uint16_t(i + 1);
    const Picture f0 = WritePicture(0, Entries(5), {16, 11}, 1000, 288, kK1, chroma, kData);
    // The tables are swapped for the second picture, which shows that its tables come from its own
    // DQT and are not left over from the first.
    const Picture f1 = WritePicture(1, Entries(1), {0, 0}, 1000, 288, chroma, kK1, kData);
    const auto frame = Join(f0.bytes, f1.bytes);
    std::vector<SEGMENT> segs;
    Parsed a = Parse(frame, 0, 0, &segs);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.segIdx, 10u);
    EXPECT_EQ(a.pic._dwTag, 0u);
    EXPECT_EQ(a.pic.width, 1000u);
    EXPECT_EQ(a.pic.height, 288u);
    EXPECT_EQ(a.pic.pData, frame.data() + f0.headerSize);
    // Unlike the writer's dataSize, the reader's leaves out the header and counts just the scan
    // with its eight padding bytes, without the EOI.
    EXPECT_EQ(a.pic.dataSize, kData.size() + 8);
    EXPECT_EQ(a.pic.ar.width, 16);
    EXPECT_EQ(a.pic.ar.height, 11);
    ASSERT_EQ(a.pic.app1Params.numEntries, 5u);
    const auto entries = Entries(5);
    EXPECT_EQ(std::memcmp(a.pic.app1Params.entries, entries.data(), 5 * sizeof(APP1_ENTRY)), 0);
    EXPECT_EQ(std::memcmp(a.luma, kK1, sizeof kK1), 0);
    EXPECT_EQ(std::memcmp(a.chroma, chroma, sizeof chroma), 0);

    Parsed b = Parse(frame, 1, a.segIdx);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.segIdx, 20u);
    EXPECT_EQ(b.pic._dwTag, 1u);
    EXPECT_EQ(b.pic.pData, frame.data() + f0.bytes.size() + f1.headerSize);
    EXPECT_EQ(std::memcmp(b.luma, chroma, sizeof chroma), 0);

    EXPECT_EQ(Parse(frame, 2, b.segIdx).result, -1); // no picture left
}

// Picture surgery for the parser's cases.
size_t Find(const std::vector<uint8_t>& b, uint8_t m1, size_t from = 0)
{
    for (size_t i = from; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == m1)
            return i;
    return b.size();
}
// Moves everything from `at` onwards, so offsets found earlier stay right only for bytes before
// it.
void Insert(std::vector<uint8_t>& b, size_t at, const std::vector<uint8_t>& what)
{
    b.insert(b.begin() + ptrdiff_t(at), what.begin(), what.end());
}

// A DHT holding Tables K.3 to K.6 of ITU-T T.81 (counts and values as printed there).
std::vector<uint8_t> StandardDHT()
{
    // Each list is the 16 counts of codes per length followed by the values, the order a DHT
    // segment stores them in.
    const std::vector<uint8_t> dcL = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<uint8_t> dcC = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<uint8_t> acL = {
        0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d,
        0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
        0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
        0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
        0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
        0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
        0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
        0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
        0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
        0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
    const std::vector<uint8_t> acC = {
        0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77,
        0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
        0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
        0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
        0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
        0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
        0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
        0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
        0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
        0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
    Bytes b;
    // 2 length bytes, 4 class/identifier bytes, two DC tables of 28 and two AC tables of 178 (16
    // counts + 162 values): 418.
    const size_t len = 2 + 4 + dcL.size() + dcC.size() + acL.size() + acC.size();
    b.be16(0xFFC4).be16(uint32_t(len));
    // The high half of each leading byte is the class (0 for DC, 1 for AC), the low half the table
    // identifier.
    b.u8(0x00).raw(dcL).u8(0x01).raw(dcC).u8(0x10).raw(acL).u8(0x11).raw(acC);
    return b.v;
}

// A DQT of one table (identifier id) in place of the picture's two-table DQT.
std::vector<uint8_t> WithOneTableDQT(std::vector<uint8_t> b, uint8_t id, const uint16_t* table)
{
    const size_t dqt = Find(b, 0xDB);
    // 134 is the marker plus the 132-byte segment. The replacement takes 69 bytes, so all that
    // follows moves 65 bytes forward and a SOF offset taken before is stale. The sizes declared in
    // the APP0 stay as they were.
    b.erase(b.begin() + ptrdiff_t(dqt), b.begin() + ptrdiff_t(dqt + 134));
    Bytes d;
    d.be16(0xFFDB).be16(67).u8(id);
    for (int k = 0; k < 64; ++k)
        d.u8(table[kZigZag.natural[k]]);
    Insert(b, dqt, d.v);
    return b;
}

TEST(QvmjReader, Cases)
{
    const std::vector<uint8_t> base = WritePicture(0, Entries(1), {0, 0}, 720, 288, kK1, kK2, kData).bytes;
    // 246 here. Every block below edits a fresh copy of `base`, so this holds until that block
    // changes something in front of the SOF.
    const size_t sof = Find(base, 0xC0);

    {   // a "QVTH" count of 9 reads 8 entries
        auto b = base;
        const size_t app1 = Find(b, 0xE1);
        Bytes extra;
        for (int i = 0; i < 8; ++i)
            extra.le32(100 + i).le16(8).le16(0).le16(0).le16(0).le16(i).le16(1);
        // 26 = marker 2 + length 2 + tag 4 + count 2 + the one existing entry, so the eight new
        // entries follow it directly.
        Insert(b, app1 + 26, extra.v);
        b[app1 + 2] = 0;
        // 8 + 16 * 9 = 152 still fits the low length byte, which is why the high one is zero.
        b[app1 + 3] = uint8_t(8 + 16 * 9);
        b[app1 + 8] = 9;
        Parsed p = Parse(b);
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(p.pic.app1Params.numEntries, 8u);
        // Index 7 is the seventh inserted entry, 100 + 6, since index 0 is the original one.
        EXPECT_EQ(p.pic.app1Params.entries[7].byteOffset, 106u);
    }
    {   // "AVI1" with zero sizes keeps the picture's position in the frame
        auto b = base;
        b[10] = 2;
        std::fill_n(b.begin() + 12, 8, 0);
        Parsed p = Parse(b, 1);
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(p.pic._dwTag, 1u);
        // Byte 12 is the top byte of the first big-endian size. Just the tag is checked here, not
        // the result.
        b[12] = 1; // non-zero size: field byte 2 is the second field
        EXPECT_EQ(Parse(b, 0).pic._dwTag, 1u);
        b[10] = 7; // neither 1 nor 2
        EXPECT_EQ(Parse(b, 1).pic._dwTag, 1u);
    }
    {   // DHT restating Tables K.3 to K.6 is accepted; one changed count or value is not
        auto b = base;
        Insert(b, sof, StandardDHT());
        EXPECT_EQ(Parse(b).result, 0);
        auto c = b;
        // Skips marker and length (4), the class/identifier byte (1) and the count of 1-bit codes
        // (1).
        c[sof + 4 + 1 + 1] ^= 1; // first table's count of 2-bit codes
        EXPECT_EQ(Parse(c).result, QV_ERROR_UNSUPPORTED);
        auto d = b;
        // The counts stay intact here, so the values have to be compared as well to notice it.
        d[sof + 4 + 17 + 3] = 0x0B; // first table's fourth value
        EXPECT_EQ(Parse(d).result, QV_ERROR_UNSUPPORTED);
    }
    {   // restart interval 0 accepted, 1 refused
        auto b = base;
        const size_t dri = Find(b, 0xDD);
        EXPECT_EQ(Parse(b).result, 0);
        // Low byte of the interval, behind marker and length.
        b[dri + 5] = 1;
        EXPECT_EQ(Parse(b).result, QV_ERROR_UNSUPPORTED);
    }
    {   // one DQT, id 0, selectors 0/1/1: chroma is Table K.2 halved, rounded up
        Parsed p = Parse(WithOneTableDQT(base, 0, kK1));
        ASSERT_EQ(p.result, 0);
        // (v + 1) / 2 on the first row of Table K.2: 17 gives 9, 18 gives 9, 47 gives 24, 99 gives
        // 50. Halving the transmitted Table K.1 would give 8, 6, 5 instead.
        const uint16_t kRow0[8] = {9, 9, 12, 24, 50, 50, 50, 50};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(p.chroma[i], kRow0[i]);
        EXPECT_EQ(std::memcmp(p.luma, kK1, sizeof kK1), 0);
    }
    {   // one DQT, selectors 0/0/0 (ffmpeg's form): the one table serves all three
        auto b = WithOneTableDQT(base, 0, kK2);
        // Searched again because the shorter DQT moved the SOF from 246 to 181. Bytes 12, 15 and
        // 18 from the marker are the three table selectors.
        const size_t s = Find(b, 0xC0);
        b[s + 12] = 0;
        b[s + 15] = 0;
        b[s + 18] = 0;
        Parsed p = Parse(b);
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(std::memcmp(p.chroma, kK2, sizeof kK2), 0);
        EXPECT_EQ(std::memcmp(p.luma, kK2, sizeof kK2), 0);
    }
    {   // one DQT, id 1 only: no luma table
        EXPECT_EQ(Parse(WithOneTableDQT(base, 1, kK1)).result, -1);
    }
    {   // one DQT segment holding both tables, followed by a second DQT: both of the first kept
        auto b = base;
        const size_t dqt = Find(b, 0xDB);
        Bytes d;
        d.be16(0xFFDB).be16(67).u8(2);
        for (int k = 0; k < 64; ++k)
            d.u8(1);
        Insert(b, dqt + 134, d.v);
        Parsed p = Parse(b);
        ASSERT_EQ(p.result, 0);
        EXPECT_EQ(std::memcmp(p.chroma, kK2, sizeof kK2), 0);
    }
    {   // Cb and Cr naming different tables with different contents
        auto b = base;
        // Cr's selector. This edit must come before the insert below, which pushes the SOF back by
        // 65 bytes.
        b[sof + 18] = 2;
        const size_t dqt = Find(b, 0xDB);
        // Grows the segment to three tables; 197 fits the low length byte.
        b[dqt + 3] = 132 + 65;
        Bytes d;
        d.u8(2);
        for (int k = 0; k < 64; ++k)
            d.u8(3);
        Insert(b, dqt + 134, d.v);
        EXPECT_EQ(Parse(b).result, QV_ERROR_UNSUPPORTED);
    }
    {   // refused frame headers
        struct Edit {
            size_t at;
            uint8_t value;
            int32_t result;
            const char* why;
        };
        const Edit kEdits[] = {
            {sof + 1, 0xC2, QV_ERROR_UNSUPPORTED, "progressive DCT"},
            {sof + 1, 0xC1, QV_ERROR_UNSUPPORTED, "extended sequential"},
            {sof + 4, 12, QV_ERROR_UNSUPPORTED, "12-bit samples"},
            {sof + 9, 1, QV_ERROR_UNSUPPORTED, "one component"},
            {sof + 11, 0x22, 0, "2x2 luma: 4:2:0 is taken"},
            {sof + 14, 0x21, QV_ERROR_UNSUPPORTED, "Cb 2x1"},
            {sof + 11, 0x11, QV_ERROR_UNSUPPORTED, "luma 1x1"},
            {sof + 3, 16, QV_ERROR_BAD_STREAM, "Lf below 17"},
        };
        for (const Edit& e : kEdits) {
            auto b = base;
            b[e.at] = e.value;
            EXPECT_EQ(Parse(b).result, e.result) << e.why;
        }
    }
    {   // no SOS, no DQT
        auto b = base;
        b.resize(Find(b, 0xDA));
        EXPECT_EQ(Parse(b).result, -1);
        auto c = base;
        // 0xFFED is an application marker, so the segment keeps its length and can be stepped
        // over, but the picture has no tables left.
        c[Find(c, 0xDB) + 1] = 0xED;
        EXPECT_EQ(Parse(c).result, -1);
    }
}

// Every truncation and every single-byte length or count change stays in
// bounds (the sanitizers watch) and gives a status from the list.
TEST(QvmjReader, TruncatedAndCorruptedPicturesStayInBounds)
{
    auto picture = WritePicture(0, Entries(3), {0, 0}, 720, 288, kK1, kK2, kData).bytes;
    // With the DHT in place, the damage also reaches the comparison against the standard Huffman
    // tables.
    Insert(picture, Find(picture, 0xC0), StandardDHT());
    const auto check = [](const std::vector<uint8_t>& b) {
        // A buffer of exactly that size, so any overrun is an ASan report.
        std::vector<uint8_t> exact(b);
        const int32_t r = Parse(exact).result;
        EXPECT_TRUE(r == 0 || r == -1 || r == QV_ERROR_UNSUPPORTED || r == QV_ERROR_BAD_STREAM) << r;
    };
    // Starts at zero, so an empty buffer goes through the segment finder and the parser too.
    for (size_t n = 0; n < picture.size(); ++n)
        check(std::vector<uint8_t>(picture.begin(), picture.begin() + ptrdiff_t(n)));
    // The DHT starts at 278 for three entries, so 300 bytes cover all segments before it, its
    // length, and the first table's 16 counts and first value.
    for (size_t i = 0; i < 300 && i < picture.size(); ++i)
        for (uint8_t v : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0xFF)}) {
            auto b = picture;
            b[i] = v;
            check(b);
        }
}

} // namespace

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;

// The coefficient scratch every coder thread owns: six blocks for a decoder.
TEST(QvmjScratch, SixAlignedBlocksEveryValueWritable)
{
    const CMCU m(6, 6);
    ASSERT_NE(m.m_lpsMCUData, nullptr);
    EXPECT_EQ(m.m_dwAllUnits, 6u);
    EXPECT_EQ(m.m_dwDCTUnits, 6u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m.m_lpsMCUData) % 64, 0u);
    // Both members are views of one buffer, so a write through either is seen through the other.
    EXPECT_EQ(static_cast<void*>(m.m_lpsMCUData), static_cast<void*>(m.m_lpwData));
    // Every value of the six blocks is ours to write (the sanitizers watch the guard).
    std::memset(m.m_lpsMCUData, 0x7F, 6 * 64 * sizeof(int16_t));
}

} // namespace

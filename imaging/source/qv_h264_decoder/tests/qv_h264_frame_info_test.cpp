// The frame-information export and the H.264 sample interfaces: records of hand-made macroblocks
// read back by byte offset, x264 streams whose export (read by a Python reader written from the
// record layout) names the macroblock classes ffmpeg's `-debug mb_type` prints, and the decoder's
// handling of a buffer too small for the export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "h264_bit_writer.h"
#include "h264_header_rewriter.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"

#include "qv_basic/CMediaSample.h"
#include "qv_h264_decoder/core/CH264Decoder.h"
#include "qv_h264_decoder/core/CH264VideoSample2.h"
#include "qv_h264_decoder/core/qv_h264_frame_info.h"
#include "qv_services/qv_h264_decoder.h"
#include "qv_test_system/codec_fixture.h"

using namespace QuovantSoftware;

namespace {

// ---------------------------------------------------------------------------------------------
// Hand-made records, read back at the offsets of the published layout
// ---------------------------------------------------------------------------------------------

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The bytes are put together one at a time, low byte first, so the offset needs no alignment:
    // the records hold 32-bit values at offsets such as 14. The bytes 4C A9 16 00 give 0x0016A94C
    // = 1485132.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The sum is an int, so it is narrowed to 16 unsigned bits first and then read as signed: FF FF
// becomes 65535 and then -1. Vector components need this sign.
int16_t S16(const std::vector<uint8_t>& b, size_t at) { return int16_t(uint16_t(b[at] | b[at + 1] << 8)); }

H264_MB_INFO Record(eH264MbType type, eH264MbSkipType skip = Mb_Regular) {
    // Value initialisation leaves the fields not named here at zero: vectors, reference indices,
    // prediction directions and partition shapes. A test has to set only what its record is about,
    // and a B record without directions stays one that names no list.
    H264_MB_INFO mb{};
    mb.mb_type = type;
    mb.mb_skip_type = skip;
    return mb;
}

void SetPred(H264_MB_INFO& mb, uint8_t top, uint8_t bottom) {
    // predType has one entry per 4x4 block in raster order, so entries 0 to 7 are the upper two
    // block rows and 8 to 15 the lower two. That fits whole and 16x8 partitions; a split into left
    // and right halves must be filled column by column instead.
    std::memset(mb.predType, top, 8);
    std::memset(mb.predType + 8, bottom, 8);
}

// One 16x16 picture (a single macroblock) with the record given.
H264_SEQ_PARAM_SET OneMacroblock() {
    // The two size fields stay 0, and as they hold the size minus one, the picture is 1 x 1
    // macroblock. With frame_mbs_only_flag set a map unit is one macroblock row, and no cropping
    // is switched on.
    H264_SEQ_PARAM_SET sps{};
    sps.frame_mbs_only_flag = 1;
    sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    return sps;
}

// What one export call leaves behind: its return value, the size it reported, and the whole
// buffer, including the bytes it did not touch, so that a test can also check what was not
// written.
struct Exported {
    eQvStatus status;
    size_t dataSize;
    std::vector<uint8_t> bytes;
};

// The export of one record into a buffer of canary bytes 0xA5.
Exported ExportOne(const H264_MB_INFO& mb, size_t bufferSize = 12 + 182) {
    // The size starts at 999, a value that no case expects, so the call has to set it on success
    // and on refusal alike. The default room of 194 bytes is the 12-byte header and one record of
    // the longest kind, 182 bytes, the least the export accepts for one macroblock.
    Exported e{QV_STATUS_OK, 999, std::vector<uint8_t>(bufferSize, 0xA5)};
    e.status = qvH264FillFrameInfo(e.bytes.data(), e.dataSize, e.bytes.size(), &mb, 1, OneMacroblock());
    return e;
}

TEST(H264FrameInfo, HeadOnlyRecords) {
    struct Case {
        const char* name;
        H264_MB_INFO mb;
        uint8_t type;
    };
    H264_MB_INFO bSkip = Record(B_16x16, Mb_Skip);
    // Both halves name both lists, yet the record must come out as type 0x12 with no vectors: the
    // skip type decides before the partition's directions do.
    SetPred(bSkip, PredBiDir, PredBiDir);
    const Case kCases[] = {
        {"P_Skip", Record(P_16x16, Mb_Skip), 0x06},
        {"P_Skip as the parser's P_Skip type", Record(P_Skip, Mb_Skip), 0x06},
        {"B_Direct_16x16 before the direct derivation", Record(B_Direct, Mb_Direct), 0x07},
        // The derivation rewrites mb_type; mb_skip_type still tells it.
        {"B_Direct_16x16 after the direct derivation", Record(B_8x8, Mb_Direct), 0x07},
        {"B_Skip", bSkip, 0x12},
        {"I_PCM", Record(I_PCM), 0x03},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Exported e = ExportOne(c.mb);
        ASSERT_EQ(e.status, QV_STATUS_OK);
        EXPECT_EQ(e.dataSize, 14u);
        // Three little-endian words, then the record: total size 14, version 100, header length
        // 12, and the record's own length 2 and type. A skipped, direct or PCM macroblock carries
        // nothing after these two bytes, so 12 + 2 is the whole export.
        const std::vector<uint8_t> head = {14, 0, 0, 0, 100, 0, 0, 0, 12, 0, 0, 0, 0x02, c.type};
        EXPECT_EQ(std::vector<uint8_t>(e.bytes.begin(), e.bytes.begin() + 14), head);
        EXPECT_EQ(e.bytes[14], 0xA5) << "written past the record";
    }
}

TEST(H264FrameInfo, IntraRecords) {
    H264_MB_INFO i4 = Record(I_4x4);
    // Stepping by 5 modulo 9 gives 0, 5, 1, 6, 2, 7, 3, 8, 4 and starts again, so the nine modes
    // all occur and neighbours differ. An export in coding order would show: its third entry would
    // be raster block 4 with mode 2, where raster block 2 with mode 1 is expected.
    for (uint8_t i = 0; i < 16; ++i)
        i4.lumaIntraPredModes[i] = uint8_t((i * 5) % 9);  // raster order, as the parsers store them
    i4.chromaIntraPredMode = 3;
    Exported e = ExportOne(i4);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    // A 4x4 record has 70 bytes: length and type, sixteen 32-bit luma modes from byte 2, and the
    // 32-bit chroma mode at byte 66.
    ASSERT_EQ(e.dataSize, 12u + 70);
    EXPECT_EQ(e.bytes[12], 70);
    EXPECT_EQ(e.bytes[13], 0);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(U32(e.bytes, 12 + 2 + 4 * i), (i * 5) % 9) << "raster block " << i;
    EXPECT_EQ(U32(e.bytes, 12 + 66), 3u);

    // Each 8x8 mode fills the four blocks of its quadrant.
    H264_MB_INFO i8 = Record(I_8x8);
    const uint8_t quadrantMode[4] = {7, 0, 8, 4};
    // i / 8 picks the upper or lower half and (i % 4) / 2 the left or right one. Block 6 lies in
    // row 1, column 2, so it takes quadrant 0 * 2 + 1 = 1 and mode 0; block 9 takes quadrant 2 and
    // mode 8.
    for (size_t i = 0; i < 16; ++i)
        i8.lumaIntraPredModes[i] = quadrantMode[(i / 8) * 2 + (i % 4) / 2];
    i8.chromaIntraPredMode = 1;
    e = ExportOne(i8);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    // The sixteen stored modes shrink to one per quadrant: 2 + 4 * 4 + 4 = 22 bytes, with the
    // chroma mode at byte 18.
    ASSERT_EQ(e.dataSize, 12u + 22);
    EXPECT_EQ(e.bytes[12], 22);
    EXPECT_EQ(e.bytes[13], 1);
    for (size_t q = 0; q < 4; ++q)
        EXPECT_EQ(U32(e.bytes, 12 + 2 + 4 * q), quadrantMode[q]) << "8x8 block " << q;
    EXPECT_EQ(U32(e.bytes, 12 + 18), 1u);

    H264_MB_INFO i16 = Record(I_16x16);
    std::memset(i16.lumaIntraPredModes, 2, 16);
    // Only the first entry differs from the other fifteen, so reading back 3 shows that the export
    // takes the macroblock's single luma mode from entry 0.
    i16.lumaIntraPredModes[0] = 3;
    i16.chromaIntraPredMode = 2;
    e = ExportOne(i16);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    ASSERT_EQ(e.dataSize, 12u + 10);
    EXPECT_EQ(e.bytes[12], 10);
    EXPECT_EQ(e.bytes[13], 2);
    EXPECT_EQ(U32(e.bytes, 14), 3u);
    EXPECT_EQ(U32(e.bytes, 18), 2u);
}

TEST(H264FrameInfo, PRecords) {
    H264_MB_INFO p = Record(P_16x8);
    p.mbDivType = Div_16x8;
    // The x values are negative, -1, -4, -7 and so on, and the y values are multiples of 100, so a
    // lost sign, swapped components or a wrong block order each change what is read back. The
    // reference index changes between blocks 7 and 8, at the border of the two 16x8 partitions.
    for (int i = 0; i < 16; ++i) {
        p.mv[0][i].x = int16_t(-3 * i - 1);
        p.mv[0][i].y = int16_t(100 * i);
        p.refIdx[0][i] = i < 8 ? 0 : 2;
    }
    Exported e = ExportOne(p);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    // The 102 bytes are length and type, the partition at 2, four 32-bit sub-partition values from
    // 6, sixteen vectors of 4 bytes from 22 and sixteen reference indices from 86: 86 + 16 = 102.
    ASSERT_EQ(e.dataSize, 12u + 102);
    EXPECT_EQ(e.bytes[12], 102);
    EXPECT_EQ(e.bytes[13], 4);  // P_L0_
    EXPECT_EQ(U32(e.bytes, 12 + 2), 14u);  // D_16x8
    for (size_t k = 6; k < 22; ++k)
        EXPECT_EQ(e.bytes[12 + k], 0xA5) << "subPartition byte " << k << " is left as the buffer held it";
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(S16(e.bytes, 12 + 22 + 4 * i), -3 * int(i) - 1);
        EXPECT_EQ(S16(e.bytes, 12 + 24 + 4 * i), 100 * int(i));
        EXPECT_EQ(e.bytes[12 + 86 + i], i < 8 ? 0 : 2);
    }

    H264_MB_INFO p8 = Record(P_8x8);
    p8.mbDivType = Div_8x8;
    // The four shapes all differ, one per quadrant, so each sub-partition word has its own
    // expected value and an exchange of two quadrants cannot go unnoticed.
    const uint8_t div[4] = {Div_8x8, Div_8x4, Div_4x8, Div_4x4};
    std::memcpy(p8.blockDivType, div, 4);
    e = ExportOne(p8);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    EXPECT_EQ(e.bytes[13], 5);  // P_8x8_
    EXPECT_EQ(U32(e.bytes, 12 + 2), 13u);  // D_8x8
    const uint32_t sub[4] = {3, 1, 2, 0};  // D_L0_8x8, D_L0_8x4, D_L0_4x8, D_L0_4x4
    for (size_t j = 0; j < 4; ++j)
        EXPECT_EQ(U32(e.bytes, 12 + 6 + 4 * j), sub[j]) << j;
    // The first byte after a P record is still the canary. A P record ends with the list 0
    // indices; writing it with the length of a B record would run over this byte.
    EXPECT_EQ(e.bytes[12 + 102], 0xA5);
}

TEST(H264FrameInfo, BRecords) {
    struct Case {
        const char* name;
        eH264MbType type;
        eH264DivBlockType div;
        uint8_t top, bottom;
        // The class is 8 + 3 * first + last, where a partition counts 0 for list 0, 1 for list 1
        // and 2 for both. List 0 above and both below give 8 + 0 + 2 = 10; both on the left and
        // list 0 on the right give 8 + 6 + 0 = 14.
        uint8_t cls;
        uint32_t partition;
    };
    const Case kCases[] = {
        {"B_16x16 from list 1", B_16x16, Div_16x16, PredBackward, PredBackward, 12, 16},
        {"B_16x8 list 0 above, both below", B_16x8, Div_16x8, PredForward, PredBiDir, 10, 14},
        {"B_8x16 both, then list 0", B_8x16, Div_8x16, PredBiDir, PredForward, 14, 15},
        {"B_16x16 from list 0", B_16x16, Div_16x16, PredForward, PredForward, 8, 16},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        H264_MB_INFO b = Record(c.type);
        b.mbDivType = c.div;
        // For the 8x16 split the two directions lie side by side: columns 0 and 1 of each block
        // row belong to the first partition, columns 2 and 3 to the second.
        if (c.div == Div_8x16) {
            for (int i = 0; i < 16; ++i)
                b.predType[i] = (i % 4) < 2 ? c.top : c.bottom;
        } else {
            SetPred(b, c.top, c.bottom);
        }
        // List 0 gets only x components and list 1 only y components, so vectors exported to the
        // wrong list or with the axes exchanged do not match. List 1's index 0xFF marks a list not
        // used and must come back as -1 when read as a signed byte.
        for (int i = 0; i < 16; ++i) {
            b.mv[0][i].x = int16_t(i);
            b.mv[1][i].y = int16_t(-i);
            b.refIdx[0][i] = uint8_t(i % 3);
            b.refIdx[1][i] = 0xFF;
        }
        const Exported e = ExportOne(b);
        ASSERT_EQ(e.status, QV_STATUS_OK);
        // A B record is the P layout with a second list: vectors of list 0 from 22 and of list 1
        // from 86, then sixteen indices of list 0 from 150 and of list 1 from 166, which ends at
        // 182. A record that predicts from one list only has the same length.
        ASSERT_EQ(e.dataSize, 12u + 182);
        EXPECT_EQ(e.bytes[12], 182);
        EXPECT_EQ(e.bytes[13], c.cls);
        EXPECT_EQ(U32(e.bytes, 12 + 2), c.partition);
        for (size_t k = 6; k < 22; ++k)
            EXPECT_EQ(e.bytes[12 + k], 0xA5);
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(S16(e.bytes, 12 + 22 + 4 * i), int(i));
            EXPECT_EQ(S16(e.bytes, 12 + 86 + 4 * i + 2), -int(i));
            EXPECT_EQ(e.bytes[12 + 150 + i], i % 3);
            EXPECT_EQ(int8_t(e.bytes[12 + 166 + i]), -1);
        }
    }

    // B_8x8: a direct second block, list 1 in the third, both lists in the fourth.
    H264_MB_INFO b8 = Record(B_8x8);
    b8.mbDivType = Div_8x8;
    const uint8_t div[4] = {Div_8x4, Div_8x8, Div_4x8, Div_4x4};
    std::memcpy(b8.blockDivType, div, 4);
    // The direct block is marked twice, by this flag and by PredDirect in its four predType
    // entries below. Its shape is Div_8x8, but the export must name it direct and not a list 0
    // block of 8x8.
    b8.blockDirectFlag[1] = 1;
    const uint8_t quadrantPred[4] = {PredForward, PredDirect, PredBackward, PredBiDir};
    for (size_t i = 0; i < 16; ++i)
        b8.predType[i] = quadrantPred[(i / 8) * 2 + (i % 4) / 2];
    const Exported e = ExportOne(b8);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    EXPECT_EQ(e.bytes[13], 17);  // B_8x8_
    EXPECT_EQ(U32(e.bytes, 12 + 2), 13u);
    // Apart from direct, which is 12, a value is 4 times the direction plus the shape, with 4x4 =
    // 0, 8x4 = 1, 4x8 = 2 and 8x8 = 3. The third block predicts from list 1 in 4x8 parts, so 4 + 2
    // = 6; the fourth uses both lists in 4x4 parts, so 8 + 0 = 8.
    const uint32_t sub[4] = {1, 12, 6, 8};  // D_L0_8x4, D_DIRECT_8x8, D_L1_4x8, D_BI_4x4
    for (size_t j = 0; j < 4; ++j)
        EXPECT_EQ(U32(e.bytes, 12 + 6 + 4 * j), sub[j]) << j;
}

TEST(H264FrameInfo, RefusalsKeepTheHeaderEmpty) {
    struct Case {
        const char* name;
        H264_MB_INFO mb;
        size_t bufferSize;
        eQvStatus status;
    };
    H264_MB_INFO noDirection = Record(B_16x16);  // a B partition that uses no list
    const Case kCases[] = {
        {"P_8x8ref0", Record(P_8x8ref0), 12 + 182, QV_ERROR_NOT_IMPLEMENTED},
        {"I_NxN is never stored", Record(I_NxN), 12 + 182, QV_ERROR_NOT_IMPLEMENTED},
        {"B partition without a list", noDirection, 12 + 182, QV_ERROR_NOT_IMPLEMENTED},
        // Every record needs the room of the longest at its start.
        {"room for a PCM record only", Record(I_PCM), 12 + 181, QV_ERROR_BAD_SIZE},
        {"no room for the header", Record(I_PCM), 11, QV_ERROR_BAD_SIZE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Exported e = ExportOne(c.mb, c.bufferSize);
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.dataSize, 0u);
        // The buffer was filled with 0xA5, so a zero here was written by the call itself: a reader
        // of a refused export finds an empty size and not an old or half-made one. With 11 bytes
        // there is no room for a header, so its contents are not looked at.
        if (c.bufferSize >= 12) {
            EXPECT_EQ(U32(e.bytes, 0), 0u) << "the header's size stays 0";
        }
    }
    // The size starts at 5 to show that the null-buffer refusal also sets it to 0 and does not
    // leave the caller's old value.
    size_t dataSize = 5;
    const H264_MB_INFO mb = Record(I_PCM);
    EXPECT_EQ(qvH264FillFrameInfo(nullptr, dataSize, 100, &mb, 1, OneMacroblock()), QV_ERROR_NULL_POINTER);
    EXPECT_EQ(dataSize, 0u);
}

// 1920 x 1080 is coded as 120 x 68 macroblocks, the last row partly outside the window; with the
// longest records 12 + 182 x 8160 bytes are needed and enough.
TEST(H264FrameInfo, WindowOf1080Lines) {
    H264_SEQ_PARAM_SET sps{};
    sps.frame_mbs_only_flag = 1;
    sps.chroma_format_idc = H264_CHROMA_FORMAT_IDC_420;
    sps.pic_width_in_mbs_minus1 = 119;
    sps.pic_height_in_map_units_minus1 = 67;
    sps.frame_cropping_flag = 1;
    // In a 4:2:0 frame the vertical crop unit is two luma lines, so an offset of 4 removes 8 of
    // the 68 * 16 = 1088 coded lines. The window ends inside macroblock row 67, and that row must
    // still be exported.
    sps.frame_crop_bottom_offset = 4;
    // One record wider than the picture, so stepping by the picture width instead of the stride
    // would read the wrong macroblocks from the second row on.
    const ptrdiff_t stride = 121;
    std::vector<H264_MB_INFO> records(size_t(stride) * 68, Record(B_16x16));
    for (H264_MB_INFO& mb : records) {
        mb.mbDivType = Div_16x16;
        SetPred(mb, PredBiDir, PredBiDir);
    }
    std::vector<uint8_t> buffer(1485132);
    size_t dataSize = 0;
    ASSERT_EQ(qvH264FillFrameInfo(buffer.data(), dataSize, buffer.size(), records.data(), stride, sps), QV_STATUS_OK);
    EXPECT_EQ(dataSize, 1485132u);
    EXPECT_EQ(U32(buffer, 0), 1485132u);
    // One byte less leaves the last record 181 bytes, so the same call must refuse. The size from
    // the good call is still in dataSize, and the check below shows that it is reset to 0.
    buffer.pop_back();
    EXPECT_EQ(qvH264FillFrameInfo(buffer.data(), dataSize, buffer.size(), records.data(), stride, sps), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(dataSize, 0u);

    // The window starts at the crop's macroblock; a crop leaving no samples gives the header only.
    sps.frame_crop_left_offset = 8;  // 16 luma columns
    // Again units of two lines: 8 removes the 16 lines of row 0, as the left offset removes column
    // 0. With the bottom offset at 0, rows 1 to 67 remain, which makes 119 * 67 = 7973 records.
    sps.frame_crop_top_offset = 8;
    sps.frame_crop_bottom_offset = 0;
    // This record alone is PCM, so it marks where the window begins: it must be the first one
    // exported. It also shortens the export by 180 bytes, as the expected size counts one record
    // of 2 bytes and 7972 of 182.
    records[size_t(stride) + 1].mb_type = I_PCM;
    // Brings the buffer back to its full length after the byte taken off above.
    buffer.assign(1485132, 0);
    ASSERT_EQ(qvH264FillFrameInfo(buffer.data(), dataSize, buffer.size(), records.data(), stride, sps), QV_STATUS_OK);
    EXPECT_EQ(buffer[12 + 1], 3) << "the first record is the macroblock at column 1 of row 1";
    EXPECT_EQ(dataSize, 12u + 182 * (119 * 67 - 1) + 2);
    // The largest offset the field can hold; in units of two columns it no longer fits 32 bits. It
    // lies far beyond the 1920 columns, so the window is empty, and that counts as success with a
    // header that gives its own 12 bytes as the size.
    sps.frame_crop_left_offset = 0xFFFFFFFFu;
    ASSERT_EQ(qvH264FillFrameInfo(buffer.data(), dataSize, buffer.size(), records.data(), stride, sps), QV_STATUS_OK);
    EXPECT_EQ(dataSize, 12u);
    EXPECT_EQ(U32(buffer, 0), 12u);
}

// ---------------------------------------------------------------------------------------------
// x264 streams through the decoder, against ffmpeg's macroblock map
// ---------------------------------------------------------------------------------------------

// Written from the record layout alone: offsets, lengths and value ranges of version 100.
const char* const kReaderPy = R"PY(
import struct, sys
cols, rows = int(sys.argv[1]), int(sys.argv[2])
LENGTH = {0: 70, 1: 22, 2: 10, 3: 2, 4: 102, 5: 102, 6: 2, 7: 2, 17: 182, 18: 2}
LENGTH.update({t: 182 for t in range(8, 17)})
def fail(why):
    print('ERROR', why)
    sys.exit(1)
for name in sys.argv[3:]:
    data = open(name, 'rb').read()
    size, version, header = struct.unpack_from('<III', data, 0)
    if (version, header) != (100, 12) or size != len(data):
        fail('%s: header %d %d %d for %d bytes' % (name, size, version, header, len(data)))
    pos, letters, modes = 12, [], []
    for n in range(cols * rows):
        if pos + 2 > size:
            fail('%s: %d records of %d' % (name, n, cols * rows))
        length, kind = struct.unpack_from('<BB', data, pos)
        if LENGTH.get(kind) != length:
            fail('%s: record %d of type %d is %d bytes' % (name, n, kind, length))
        if kind == 0:
            luma = struct.unpack_from('<16I', data, pos + 2)
            chroma, = struct.unpack_from('<I', data, pos + 66)
        elif kind == 1:
            luma = struct.unpack_from('<4I', data, pos + 2)
            chroma, = struct.unpack_from('<I', data, pos + 18)
        elif kind == 2:
            luma = struct.unpack_from('<I', data, pos + 2)
            chroma, = struct.unpack_from('<I', data, pos + 6)
        else:
            luma, chroma = (), 0
        if any(m > (3 if kind == 2 else 8) for m in luma) or chroma > 3:
            fail('%s: record %d has modes %s, %d' % (name, n, luma, chroma))
        if kind in (4, 5):
            partition, = struct.unpack_from('<I', data, pos + 2)
            if partition not in (13, 14, 15, 16):
                fail('%s: record %d partition %d' % (name, n, partition))
        if 8 <= kind <= 16:
            # Directions of the first and the last partition: list 0, list 1, both.
            used = {(kind - 8) // 3, (kind - 8) % 3}
            letter = 'X' if 2 in used or used == {0, 1} else '>' if used == {0} else '<'
        else:
            letter = {0: 'i', 1: 'i', 2: 'I', 3: 'P', 4: '>', 5: '>', 6: 'S', 7: 'D', 17: '?', 18: 'd'}[kind]
        letters.append(letter)
        modes.append('%d %d %s' % (kind, chroma, ' '.join(str(m) for m in luma)))
        pos += length
    if pos != size:
        fail('%s: %d bytes after the last record' % (name, size - pos))
    for r in range(rows):
        print(''.join(letters[r * cols:(r + 1) * cols]))
    print('modes')
    for line in modes:
        print(line)
    print('--')
)PY";

// One picture as the reader prints it. The letters are grouped by macroblock row, but the modes
// are one flat list in raster order, so the entry for column x of row y is y * columns + x.
struct PictureInfo {
    std::vector<std::string> letters;  // one string per macroblock row
    std::vector<std::string> modes;    // per macroblock: type, chroma mode, luma modes
};

// The reader's view of every dump, in order; empty with the reader's complaint on failure.
std::vector<PictureInfo> ReadDumps(const qvts::TempDir& dir, size_t columns, size_t rows,
                                   const std::vector<std::string>& dumps, std::string& complaint) {
    const std::string script = (dir.path() / "frame_info_reader.py").string();
    // The stream object is a temporary: it is closed at the end of this statement, so the script
    // is complete on disk before python3 starts. The dumps written by the callers rely on the same
    // rule.
    std::ofstream(script) << kReaderPy;
    std::string cmd = "python3 " + qvts::ShellQuote(script) + " " + std::to_string(columns) + " " + std::to_string(rows);
    for (const std::string& d : dumps)
        cmd += " " + qvts::ShellQuote(d);
    // Error output is folded into the result, so a Python traceback reaches the complaint as well
    // as the reader's own ERROR line. The reader stops at the first bad dump, and then no picture
    // is returned, not even those it had printed.
    const qvts::CommandResult r = qvts::RunCommand(cmd + " 2>&1");
    std::vector<PictureInfo> pictures;
    if (r.exitCode != 0) {
        complaint = r.output;
        return pictures;
    }
    std::istringstream in(r.output);
    PictureInfo pic;
    // The output is read with one bit of state. Lines are macroblock rows until "modes", then one
    // line per macroblock until "--", which ends the picture and stores it; a picture without that
    // end line is not stored.
    bool inModes = false;
    for (std::string line; std::getline(in, line);) {
        if (line == "--") {
            pictures.push_back(std::move(pic));
            // A moved-from vector may hold anything, so the picture is reset before the next one's
            // lines are appended.
            pic = {};
            inModes = false;
        } else if (line == "modes") {
            inModes = true;
        } else {
            (inModes ? pic.modes : pic.letters).push_back(line);
        }
    }
    return pictures;
}

// ffmpeg's letters per macroblock of every picture it outputs, from the real decode only (the
// stream probe before "Stream mapping:" prints pictures too).
std::vector<std::vector<std::string>> FfmpegMaps(const std::filesystem::path& file, size_t columns, size_t rows) {
    const qvts::CommandResult r = qvts::CachedPeerRun(
        {"ffmpeg", "-threads", "1", "-debug", "mb_type", "-i", "{in0}", "-f", "null", "-"}, file, true);
    std::vector<std::vector<std::string>> maps;
    const size_t start = r.output.find("Stream mapping:");
    // Both failures give an empty list. The callers compare the number of maps with the number of
    // pictures they expect, so a peer that did not run fails the test there.
    if (r.exitCode != 0 || start == std::string::npos)
        return maps;
    std::istringstream in(r.output.substr(start));
    for (std::string line; std::getline(in, line);) {
        if (line.find("New frame, type:") == std::string::npos)
            continue;
        std::vector<std::string> map;
        // The map follows its "New frame" line directly, one line per macroblock row. Only the
        // first rows and columns asked for are taken, so what ffmpeg prints for macroblocks beyond
        // them is left out.
        for (size_t y = 0; y < rows && std::getline(in, line); ++y) {
            // "[h264 @ 0x...] " then three characters per macroblock, the first its type.
            const size_t at = line.find("] ");
            // Macroblock x has its type at at + 2 + 3 * x, so macroblock 4 is 14 characters after
            // the bracket. A line that is too short or has no bracket gives a short or empty row,
            // which the comparison with our rows reports.
            std::string row;
            for (size_t x = 0; at != std::string::npos && x < columns && at + 2 + 3 * x < line.size(); ++x)
                row += line[at + 2 + 3 * x];
            map.push_back(row);
        }
        maps.push_back(std::move(map));
    }
    return maps;
}

// The four lists grow together, once per delivered picture, so one index names the same picture in
// each of them, in output order.
struct Delivered {
    std::vector<std::string> dumps;  // one file per picture with its export
    std::vector<eH264FrameType> types;
    std::vector<uint32_t> profiles, levels;
    eQvStatus firstError = QV_STATUS_OK;
};

// Every packet as one sample through the decoder the codec table creates, then the drain; each
// picture lands in an I420 CH264VideoSample2 whose export is written to a file.
Delivered DecodeWithExport(const qvts::TempDir& dir, const qvts::CodecFixture& fx, qvSize size, uint32_t workers) {
    Delivered out;
    const BasicInterfacePtr object = TakeOwnership(qvCreateH264Decoder());
    const std::shared_ptr<IVideoDecoder> decoder = QueryInterface<IVideoDecoder>(object);
    // Without a decoder the result has no dumps and no error set, so callers learn of it from the
    // picture count, which they must check before they index the lists.
    if (!decoder)
        return out;
    QV_VIDEO_STREAM_INFO avc{};
    avc.compression = QV_VIDEO_AVC;
    VIDEO_DECODER_PARAMETERS params{};
    params.numThreads = workers;
    if ((out.firstError = decoder->Initialize(avc, &params)) != QV_STATUS_OK)
        return out;
    const size_t bytes = size_t(size.width) * size.height * 3 / 2;
    std::vector<uint8_t> picture(bytes);
    // Room for the longest record at each macroblock of the window, with partly covered ones
    // rounded up: 200 x 120 gives 13 * 8 = 104 records and 12 + 182 * 104 = 18940 bytes.
    std::vector<uint8_t> info(12 + 182 * size_t((size.width + 15) / 16) * ((size.height + 15) / 16));
    // Makes one Decode call with a new destination sample around the same two buffers. The next
    // call overwrites them, so the export goes to its file here, cut to the size the sample
    // reports.
    auto call = [&](IMediaSample* source) {
        CH264VideoSample2 destination;
        IMAGE_FORMAT format{};
        format.colorFormat = QV_FORMAT_I420;
        format.dimension = size;
        destination.SetImageFormat(format);
        destination.SetBufferPointer(picture.data(), picture.size());
        destination.SetFrameInfoBuffer(info.data(), info.size());
        const eQvStatus r = decoder->Decode(&destination, source);
        if (r == QV_STATUS_OK && destination.GetDataSize() == bytes) {
            const std::string name = (dir.path() / ("info" + std::to_string(out.dumps.size()) + ".bin")).string();
            std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(info.data()),
                                                        std::streamsize(destination.GetFrameInfoSize()));
            out.dumps.push_back(name);
            out.types.push_back(destination.GetFrameType());
            out.profiles.push_back(destination.GetProfile());
            out.levels.push_back(destination.GetLevel());
        } else if (r < 0 && source != nullptr && out.firstError == QV_STATUS_OK) {
            // Only the first error is kept, and only from calls that passed data: the drain ends
            // with an error status as its normal end, which must not count as a failure.
            out.firstError = r;
        }
        return r;
    };
    size_t offset = 0;
    for (size_t packet : fx.packetSizes) {
        CMediaSample sample;
        // The sample points into the fixture's stream and does not own it, so the fixture must
        // outlive the call. SetBufferPointer takes a pointer to non-const data, hence the cast;
        // IncreaseDataSize then states that the whole packet is filled.
        sample.SetBufferPointer(const_cast<uint8_t*>(fx.stream.data() + offset), packet);
        sample.IncreaseDataSize(packet);
        // One call may leave data in the sample, for example when it delivers a picture first, so
        // the same sample is offered until it is empty. The limit of 8 calls keeps a decoder that
        // takes nothing from hanging the test.
        for (int calls = 0; calls < 8 && sample.GetDataSize() != 0; ++calls)
            call(&sample);
        // The step is the packet's full size, whatever the decoder left of it, so the next packet
        // starts at its own first byte.
        offset += packet;
    }
    // A null source asks for the pictures still held back, one per call, until the status is no
    // longer OK. The limit of 64 again only bounds the loop.
    for (int calls = 0; calls < 64 && call(nullptr) == QV_STATUS_OK; ++calls) {
    }
    return out;
}

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg") && qvts::HaveProgram("python3"); }

// With --keyint 1 each picture is a key picture, so no inter macroblock can occur and each
// delivered picture can be expected to be H264_I_FRAME.
const char* const kIntraOnly = "--no-cabac --no-8x8dct --keyint 1 --profile main ";

// testsrc2 under heavy noise, through x264: I_PCM beside other macroblocks at the right QP.
qvts::CodecFixture NoiseFixture(const qvts::TempDir& dir, const std::string& name, int width, int height,
                                const std::string& options) {
    qvts::FixtureSource src;
    src.width = width;
    src.height = height;
    src.frames = 2;
    return h264test::MakeFilteredX264Stream(dir, name, src, "noise=alls=60:allf=t", options);
}

struct StreamCase {
    const char* name;
    int width, height;
    const char* options;
    bool noise;
};

}  // namespace

class H264FrameInfoStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(H264FrameInfoStreams, ClassesEqualFfmpegMbTypes) {
    if (!HavePeers())
        GTEST_SKIP() << "x264, ffmpeg and python3 are needed (scripts/install-deps.sh)";
    const StreamCase& c = GetParam();
    qvts::TempDir dir;
    qvts::CodecFixture fx;
    if (c.noise) {
        fx = NoiseFixture(dir, c.name, c.width, c.height, std::string(kIntraOnly) + c.options);
    } else {
        qvts::FixtureSource src;
        src.width = c.width;
        src.height = c.height;
        src.frames = 2;
        fx = qvts::MakeX264Fixture(dir, c.name, src, std::string(kIntraOnly) + c.options);
    }
    ASSERT_TRUE(fx.ok()) << fx.error;
    // Sizes are rounded up to whole macroblocks: 200 x 120 becomes 13 x 8, as 120 / 16 = 7.5 still
    // needs an eighth row.
    const size_t columns = size_t(c.width + 15) / 16, rows = size_t(c.height + 15) / 16;
    const std::vector<std::vector<std::string>> peer = FfmpegMaps(fx.file, columns, rows);
    ASSERT_EQ(peer.size(), 2u);
    for (uint32_t workers : {1u, 3u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        const Delivered ours = DecodeWithExport(dir, fx, {uint32_t(c.width), uint32_t(c.height)}, workers);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        std::string complaint;
        const std::vector<PictureInfo> read = ReadDumps(dir, columns, rows, ours.dumps, complaint);
        // The picture counts must agree before the loop, as i also indexes the peer's maps and the
        // decoder's frame types. The reader's complaint is shown here because a failed read
        // arrives as an empty list.
        ASSERT_EQ(read.size(), peer.size()) << complaint;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].letters, peer[i]) << "picture " << i;
            EXPECT_EQ(ours.types[i], H264_I_FRAME);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    X264, H264FrameInfoStreams,
    ::testing::Values(StreamCase{"plain", 176, 144, "", false},
                      StreamCase{"cropped", 200, 120, "", false},       // window 13 x 8 of coded 208 x 128
                      StreamCase{"i16", 176, 144, "--partitions none", false},
                      StreamCase{"slice_mbs", 176, 144, "--slice-max-mbs 7", false},
                      StreamCase{"pcm", 176, 144, "--qp 1 --no-psy", true},  // I_PCM alone
                      StreamCase{"pcm_mixed", 176, 144, "--qp 14 --no-psy --subme 7", true}),
    [](const ::testing::TestParamInfo<StreamCase>& i) { return std::string(i.param.name); });

namespace {

// Our letters of a picture against ffmpeg's; B_8x8 ('?' here) stands for any letter.
void ExpectSameClasses(const std::vector<std::string>& ours, const std::vector<std::string>& peer,
                       const std::string& what) {
    // ASSERT ends this helper only, not the test that called it; the failure is recorded and the
    // caller goes on with its next picture. The row and column counts are asserted first because
    // the comparison indexes both maps with our sizes.
    ASSERT_EQ(ours.size(), peer.size()) << what;
    for (size_t y = 0; y < ours.size(); ++y) {
        ASSERT_EQ(ours[y].size(), peer[y].size()) << what;
        for (size_t x = 0; x < ours[y].size(); ++x)
            if (ours[y][x] != '?') {
                EXPECT_EQ(ours[y][x], peer[y][x]) << what << " macroblock " << x << ", " << y;
            }
    }
}

}  // namespace

// B pictures under either coder: B_Skip, B_Direct_16x16, the directions of the other
// partitions and the intra classes equal ffmpeg's letters; B_8x8 ('?' here) stands for any.
TEST(H264FrameInfoB, ClassesEqualFfmpegMbTypes) {
    if (!HavePeers())
        GTEST_SKIP() << "x264, ffmpeg and python3 are needed (scripts/install-deps.sh)";
    qvts::TempDir dir;
    for (const char* options : {"--no-cabac --direct spatial", "--no-cabac --direct temporal --weightb",
                                "--direct spatial --slices 2", "--direct temporal"}) {
        SCOPED_TRACE(options);
        qvts::FixtureSource src;
        src.width = 176;
        src.height = 144;
        src.frames = 8;
        // Two option sets name --no-cabac and two leave x264's default coder, CABAC, so spatial
        // and temporal direct prediction are each met under both coders.
        const qvts::CodecFixture fx = qvts::MakeX264Fixture(
            dir, "b", src, std::string("--no-8x8dct --profile main --bframes 3 --b-pyramid normal --ref 3 ") + options);
        ASSERT_TRUE(fx.ok()) << fx.error;
        const size_t columns = 11, rows = 9;
        const std::vector<std::vector<std::string>> peer = FfmpegMaps(fx.file, columns, rows);
        ASSERT_EQ(peer.size(), 8u);
        const Delivered ours = DecodeWithExport(dir, fx, {176, 144}, 1);
        EXPECT_EQ(ours.firstError, QV_STATUS_OK);
        std::string complaint;
        const std::vector<PictureInfo> read = ReadDumps(dir, columns, rows, ours.dumps, complaint);
        ASSERT_EQ(read.size(), peer.size()) << complaint;
        // Counted over the pictures of one stream, so that the comparison cannot pass on a stream
        // without B_Direct_16x16 ('D') or B_Skip ('d') macroblocks, the classes this test is
        // about.
        size_t direct = 0, skipped = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            ExpectSameClasses(read[i].letters, peer[i], "picture " + std::to_string(i));
            for (const std::string& row : read[i].letters) {
                direct += size_t(std::count(row.begin(), row.end(), 'D'));
                skipped += size_t(std::count(row.begin(), row.end(), 'd'));
            }
        }
        EXPECT_GT(direct, 0u);
        EXPECT_GT(skipped, 0u);
    }
}

// A CABAC B slice of 396 macroblocks whose data stops after a few bytes: from some macroblock on
// every record is B_Skip to the slice's end, kept by the skip state that end_of_slice_flag arms
// again every 63 macroblocks; the other pictures keep ffmpeg's classes.
TEST(H264FrameInfoB, CutCabacSliceIsSkippedToItsEnd) {
    if (!HavePeers())
        GTEST_SKIP() << "x264, ffmpeg and python3 are needed (scripts/install-deps.sh)";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 352;
    src.height = 288;
    src.frames = 4;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(
        dir, "cut", src, "--no-8x8dct --profile main --keyint 4 --bframes 2 --b-pyramid none --direct spatial");
    ASSERT_TRUE(fx.ok()) << fx.error;
    const size_t columns = 22, rows = 18;
    const std::vector<std::vector<std::string>> peer = FfmpegMaps(fx.file, columns, rows);
    ASSERT_EQ(peer.size(), 4u);
    // Decode order I P B B: packet 2 is the first B picture, shown second.
    ASSERT_EQ(fx.packetSizes.size(), 4u);
    const size_t start = fx.packetSizes[0] + fx.packetSizes[1];
    for (size_t keep : {size_t(12), size_t(24)}) {
        SCOPED_TRACE("bytes kept " + std::to_string(keep));
        qvts::CodecFixture cut = fx;
        // Removes the end of this packet and closes the gap. The packet's size is set to the bytes
        // kept, because the offset of the packet after it is the sum of the sizes before; with the
        // old size the last picture would start in the wrong place.
        cut.stream.erase(cut.stream.begin() + ptrdiff_t(start + keep),
                         cut.stream.begin() + ptrdiff_t(start + fx.packetSizes[2]));
        cut.packetSizes[2] = keep;
        for (uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            const Delivered ours = DecodeWithExport(dir, cut, {352, 288}, workers);
            std::string complaint;
            const std::vector<PictureInfo> read = ReadDumps(dir, columns, rows, ours.dumps, complaint);
            ASSERT_EQ(read.size(), 4u) << complaint;
            for (size_t i : {size_t(0), size_t(2), size_t(3)})
                ExpectSameClasses(read[i].letters, peer[i], "picture " + std::to_string(i));
            // The rows joined in raster order are the order of the slice, so its skipped end is
            // one run of 'd' at the end of a string of 22 * 18 = 396 letters.
            std::string all;
            for (const std::string& row : read[1].letters)
                all += row;
            // Finds the last macroblock that is not B_Skip. If it is number 50, then 396 - 1 - 50
            // = 345 follow it and the check passes; number 95 leaves exactly 300 and fails. If
            // there is none, the whole picture counts as skipped.
            const size_t lastOther = all.find_last_not_of('d');
            const size_t skipped = lastOther == std::string::npos ? all.size() : all.size() - 1 - lastOther;
            EXPECT_GT(skipped, 300u) << all;
        }
    }
}

// An export that cannot be written gives its picture up: Decode reports it once, the picture is
// not offered again, and the pictures after it arrive as they do when nothing fails.
TEST(H264FrameInfoDecoder, FailedExportIsReportedAndReleased) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 64;
    src.height = 48;
    src.frames = 4;
    const qvts::CodecFixture fx = qvts::MakeX264Fixture(dir, "small", src, kIntraOnly);
    ASSERT_TRUE(fx.ok()) << fx.error;
    struct Run {
        std::vector<std::vector<uint8_t>> pictures;
        size_t failures = 0;
    };
    // With fail set, the calls after the first delivered picture offer room for one record
    // until an export fails.
    auto run = [&](bool fail) {
        Run out;
        const BasicInterfacePtr object = TakeOwnership(qvCreateH264Decoder());
        const std::shared_ptr<IVideoDecoder> decoder = QueryInterface<IVideoDecoder>(object);
        QV_VIDEO_STREAM_INFO avc{};
        avc.compression = QV_VIDEO_AVC;
        // Checks inside the lambda are EXPECTs, as ASSERT cannot be used where a value is
        // returned. A decoder that does not start gives a run without pictures, which the count of
        // 4 after the first run catches.
        if (!decoder || decoder->Initialize(avc, nullptr) != QV_STATUS_OK)
            return out;
        std::vector<uint8_t> picture(64 * 48 * 3 / 2);
        // 64 x 48 is 4 x 3 = 12 macroblocks, so this is room for twelve records of the longest
        // kind.
        std::vector<uint8_t> info(12 + 182 * 12);
        size_t offset = 0;
        // One call per packet, then up to 16 calls without data to drain the decoder; the loop
        // normally leaves earlier, at the end-of-stream status.
        for (size_t k = 0; k < fx.packetSizes.size() + 16; ++k) {
            CH264VideoSample2 destination;
            IMAGE_FORMAT format{};
            format.colorFormat = QV_FORMAT_I420;
            format.dimension = {64, 48};
            destination.SetImageFormat(format);
            destination.SetBufferPointer(picture.data(), picture.size());
            // The small buffer is offered only between the first delivered picture and the first
            // failure. Calls that deliver nothing in that span get it too, so it is the second
            // picture's export that meets 194 bytes where twelve records need more.
            const bool tight = fail && !out.pictures.empty() && out.failures == 0;
            destination.SetFrameInfoBuffer(info.data(), tight ? 12 + 182 : info.size());
            CMediaSample sample;
            const bool drain = k >= fx.packetSizes.size();
            if (!drain) {
                sample.SetBufferPointer(const_cast<uint8_t*>(fx.stream.data() + offset), fx.packetSizes[k]);
                sample.IncreaseDataSize(fx.packetSizes[k]);
                offset += fx.packetSizes[k];
            }
            const eQvStatus r = decoder->Decode(&destination, drain ? nullptr : &sample);
            if (r == QV_STATUS_OK) {
                // The size the sample reports and the size in the export's own header must be the
                // same number, at each delivered picture.
                EXPECT_EQ(destination.GetFrameInfoSize(), U32(info, 0));
                out.pictures.push_back(picture);
            } else if (r == QV_ERROR_BAD_SIZE) {
                // A size error is accepted only while the small buffer is offered. The sample must
                // then report an empty export, so that nothing left in the buffer from the picture
                // before is taken for this one.
                EXPECT_TRUE(tight);
                EXPECT_EQ(destination.GetFrameInfoSize(), 0u);
                ++out.failures;
            } else if (drain) {
                EXPECT_EQ(r, QV_ERROR_END_OF_STREAM);
                break;
            } else {
                EXPECT_EQ(r, QV_STATUS_DATA_ISNT_ENOUGH) << "call " << k + 1;
            }
        }
        return out;
    };
    const Run whole = run(false);
    ASSERT_EQ(whole.pictures.size(), 4u);
    EXPECT_EQ(whole.failures, 0u);
    // The same stream through a new decoder, so the two runs share no state and differ only in the
    // size of the buffer offered.
    Run failed = run(true);
    EXPECT_EQ(failed.failures, 1u);
    std::vector<std::vector<uint8_t>> expected = whole.pictures;
    // Frames 0, 2 and 3 are expected with the same bytes as in the undisturbed run. Had the failed
    // picture been offered again, four pictures would have arrived; had more been lost with it,
    // fewer than three.
    expected.erase(expected.begin() + 1);
    EXPECT_TRUE(failed.pictures == expected) << "the failed picture is dropped, the others delivered in order";
}

// A 1920 x 1080 stream is coded as 1920 x 1088 with 4 lines cropped: GetInfo describes the
// window, the picture comes with its profile and level (as ffprobe reads them), and its export
// covers 120 x 68 macroblocks in the room of 8160 of the longest records.
TEST(H264FrameInfoDecoder, StreamOf1080Lines) {
    if (!HavePeers() || !qvts::HaveProgram("ffprobe"))
        GTEST_SKIP() << "x264, ffmpeg, ffprobe and python3 are needed";
    qvts::TempDir dir;
    qvts::FixtureSource src;
    src.width = 1920;
    src.height = 1080;
    src.frames = 1;
    const qvts::CodecFixture fx =
        qvts::MakeX264Fixture(dir, "hd", src, std::string("--preset ultrafast ") + kIntraOnly);
    ASSERT_TRUE(fx.ok()) << fx.error;
    const qvts::CommandResult probe =
        qvts::CachedPeerRun({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=profile,level",
                             "-of", "default=nw=1:nk=1", "{in0}"},
                            fx.file, false);
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    std::istringstream fields(probe.output);
    std::string profile, levelText;
    // ffprobe prints the bare values one to a line, the profile before the level, and they are
    // read in that order.
    std::getline(fields, profile);
    std::getline(fields, levelText);
    // x264 marks a stream that needs no Main tool as (constrained) Baseline.
    const uint32_t profileIdc = profile == "Main" ? 77 : profile.find("Baseline") != std::string::npos ? 66 : 0;
    // Any other profile name is mapped to 0 and stops the test here, before a number is compared
    // that nobody derived.
    ASSERT_NE(profileIdc, 0u) << profile;
    const uint32_t level = uint32_t(std::stoul(levelText));

    const BasicInterfacePtr object = TakeOwnership(qvCreateH264Decoder());
    const std::shared_ptr<IVideoDecoder> decoder = QueryInterface<IVideoDecoder>(object);
    ASSERT_TRUE(decoder);
    QV_VIDEO_STREAM_INFO avc{};
    avc.compression = QV_VIDEO_AVC;
    ASSERT_EQ(decoder->Initialize(avc, nullptr), QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(decoder->GetInfo(info), QV_STATUS_DATA_ISNT_ENOUGH) << "no picture yet";

    std::vector<uint8_t> picture(1920 * 1080 * 3 / 2);
    // 12 + 182 * 120 * 68 bytes, the room for the longest record at each macroblock, although the
    // intra records of this stream are shorter.
    std::vector<uint8_t> frameInfo(1485132);
    CH264VideoSample2 destination;
    IMAGE_FORMAT format{};
    format.colorFormat = QV_FORMAT_I420;
    format.dimension = {1920, 1080};
    destination.SetImageFormat(format);
    destination.SetBufferPointer(picture.data(), picture.size());
    destination.SetFrameInfoBuffer(frameInfo.data(), frameInfo.size());
    CMediaSample sample;
    // The stream has a single frame, so the parameter sets and the picture go in as one sample and
    // no second packet follows that could push the picture out.
    sample.SetBufferPointer(const_cast<uint8_t*>(fx.stream.data()), fx.stream.size());
    sample.IncreaseDataSize(fx.stream.size());
    EXPECT_NE(decoder->Decode(&destination, &sample), QV_STATUS_OK) << "the picture is held back";

    // The structure is filled with 0xA5 first, so the fields checked below can only match if
    // GetInfo wrote them.
    std::memset(&info, 0xA5, sizeof(info));
    ASSERT_EQ(decoder->GetInfo(info), QV_STATUS_OK);
    EXPECT_EQ(info.nativeFormat.dimension.width, 1920u);
    EXPECT_EQ(info.nativeFormat.dimension.height, 1080u);
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_IMC4);
    EXPECT_EQ(info.streamStructure, QV_PROGRESSIVE);
    EXPECT_EQ(info.chromaFormat, QV_CHROMA_FORMAT_420);
    EXPECT_EQ(info.compression, QV_VIDEO_AVC);
    // Rate and scale are compared as a ratio by cross-multiplying in 64 bits: 25 / 1 and 25000 /
    // 1000 both stand for 25 pictures a second.
    EXPECT_EQ(uint64_t(info.frameRate) * 1, uint64_t(info.frameRateScale) * 25) << info.frameRate << "/" << info.frameRateScale;

    // The call without data delivers the held picture into the same destination, whose picture and
    // export buffers were set before the first call.
    ASSERT_EQ(decoder->Decode(&destination, nullptr), QV_STATUS_OK);
    EXPECT_EQ(destination.GetFrameType(), H264_I_FRAME);
    EXPECT_EQ(destination.GetProfile(), profileIdc);
    EXPECT_EQ(destination.GetLevel(), level);
    const std::string dump = (dir.path() / "hd.bin").string();
    std::ofstream(dump, std::ios::binary).write(reinterpret_cast<const char*>(frameInfo.data()),
                                                std::streamsize(destination.GetFrameInfoSize()));
    std::string complaint;
    const std::vector<PictureInfo> read = ReadDumps(dir, 120, 68, {dump}, complaint);
    ASSERT_EQ(read.size(), 1u) << complaint;
    // The reader has already checked each record's length against its type and that they fill the
    // file exactly; 120 * 68 = 8160 lines show that one was read per macroblock.
    EXPECT_EQ(read[0].modes.size(), 8160u);
}

// ---------------------------------------------------------------------------------------------
// Streams written here, whose prediction modes are known before any decoder sees them
// ---------------------------------------------------------------------------------------------

namespace {

// One CAVLC I picture of Main profile: I_NxN and I_16x16 macroblocks without residual and I_PCM
// macroblocks, each prediction mode drawn among those the macroblock's neighbours allow. The
// syntax is that of ITU-T H.264 clauses 7.3.5 and 7.3.5.1; the predicted 4x4 mode follows clause
// 8.3.1.1, the coded_block_pattern code Table 9-4 and the empty DC block's coeff_token Table 9-5.
struct GeneratedPicture {
    std::vector<uint8_t> slice;          // the slice unit, without emulation prevention
    std::vector<std::string> letters;    // ffmpeg's letters per macroblock row
    std::vector<std::string> modes;      // the reader's line per macroblock
};

GeneratedPicture GeneratePicture(const h264test::SpsFields& sps, const h264test::PpsFields& pps, uint64_t idrPicId,
                                 std::mt19937& rng) {
    const int cols = int(sps.pic_width_in_mbs_minus1 + 1), rows = int(sps.pic_height_in_map_units_minus1 + 1);
    h264test::SliceFields slice;
    slice.slice_type = 7;
    slice.idr_pic_id = idrPicId;
    slice.disable_deblocking_filter_idc = 1;
    slice.slice_data = false;
    size_t headerBits = 0;
    const std::vector<uint8_t> header = h264test::WriteSliceHeader(slice, sps, pps, &headerBits);
    h264test::BitWriter w;
    // The header ends at any bit, not at a byte border, so it is copied bit by bit, highest bit
    // first, and the first macroblock follows at once. The copy starts at byte 4, after the start
    // code and the unit's header byte, which are put in front again at the end.
    for (size_t i = 0; i < headerBits; ++i)
        w.Bits((header[4 + i / 8] >> (7 - i % 8)) & 1, 1);

    enum Kind { kNxN, k16x16, kPcm };
    // kind and modes4x4 keep what was written for the whole picture, because later macroblocks
    // look back at their left and upper neighbours. Mode entries of macroblocks that are not I_NxN
    // stay -1 and are not read: the lookup tests the kind first.
    std::vector<Kind> kind(size_t(cols) * rows);
    std::vector<int> modes4x4(size_t(cols) * rows * 16, -1);  // raster blocks of each macroblock
    GeneratedPicture out;
    // Takes the raw generator output modulo the list length. The sequence of std::mt19937 is fixed
    // by the C++ standard, which the library's distributions are not, so the same seed gives the
    // same stream with each standard library.
    auto pick = [&](const std::vector<int>& allowed) { return allowed[rng() % allowed.size()]; };
    for (int my = 0; my < rows; ++my) {
        std::string letters;
        for (int mx = 0; mx < cols; ++mx) {
            const size_t mb = size_t(my) * cols + mx;
            const bool left = mx > 0, above = my > 0;
            // One macroblock in five is PCM, and a second draw splits the rest evenly, which comes
            // to about 20, 40 and 40 percent.
            const Kind k = Kind(rng() % 5 == 0 ? kPcm : rng() % 2 ? kNxN : k16x16);
            kind[mb] = k;
            // Chroma mode 0 (DC) works without neighbours, 1 (horizontal) needs the left
            // macroblock, 2 (vertical) the one above and 3 (plane) both. The top left macroblock
            // can therefore only have mode 0.
            std::vector<int> chromaAllowed = {0};
            if (left)
                chromaAllowed.push_back(1);
            if (above)
                chromaAllowed.push_back(2);
            if (left && above)
                chromaAllowed.push_back(3);
            std::string line;
            if (k == kPcm) {
                w.UE(25);
                w.AlignZero();
                for (int s = 0; s < 384; ++s)
                    w.Bits(1 + rng() % 255, 8);
                letters += 'P';
                line = "3 0 ";
            } else if (k == k16x16) {
                // The 16x16 modes are numbered differently from the chroma ones: 2 is DC and
                // always possible, 0 is vertical and needs the row above, 1 is horizontal and
                // needs the left column, 3 is plane and needs both.
                std::vector<int> allowed = {2};
                if (above)
                    allowed.push_back(0);
                if (left)
                    allowed.push_back(1);
                if (left && above)
                    allowed.push_back(3);
                const int mode = pick(allowed);
                const int chroma = pick(chromaAllowed);
                // For I_16x16 the mode and the coded block pattern are part of mb_type: 1 to 4 are
                // modes 0 to 3 without coded AC or chroma coefficients, so plane prediction is
                // written as 4.
                w.UE(uint64_t(1 + mode));  // coded_block_pattern 0
                w.UE(uint64_t(chroma));
                // I_16x16 always carries a quantiser change and a DC block, even with nothing
                // coded. I_NxN with an empty pattern has neither, which is why its branch below
                // writes no such element.
                w.SE(0);  // mb_qp_delta
                // The empty Intra16x16DCLevel block: nC from the neighbours' total_coeff, 16 for
                // an I_PCM macroblock and 0 for the others here.
                const int nA = left ? (kind[mb - 1] == kPcm ? 16 : 0) : -1;
                const int nB = above ? (kind[mb - size_t(cols)] == kPcm ? 16 : 0) : -1;
                // With both neighbours present their counts are averaged and rounded up; with one,
                // its count is used alone; with none, 0. PCM on one side and an empty macroblock
                // on the other give (16 + 0 + 1) >> 1 = 8, which selects the six-bit code. A wrong
                // code here would shift all bits that follow.
                const int nC = nA >= 0 && nB >= 0 ? (nA + nB + 1) >> 1 : nA >= 0 ? nA : nB >= 0 ? nB : 0;
                if (nC < 2)
                    w.Bits(1, 1);
                else if (nC < 4)
                    w.Bits(3, 2);
                else if (nC < 8)
                    w.Bits(15, 4);
                else
                    w.Bits(3, 6);
                letters += 'I';
                line = "2 " + std::to_string(chroma) + " " + std::to_string(mode);
            } else {
                w.UE(0);
                int* m = &modes4x4[mb * 16];
                // luma4x4BlkIdx order: 8x8 quadrants, then 4x4 blocks within each, raster inside.
                for (int blk = 0; blk < 16; ++blk) {
                    // Turns the coding index into a raster position. Block 6 is the third block of
                    // the upper right quadrant: bx = 2 + 0 = 2 and by = 0 + 1 = 1. Block 13 is the
                    // second of the lower right one: bx = 3, by = 2.
                    const int bx = (blk / 4 % 2) * 2 + blk % 2, by = (blk / 8) * 2 + blk % 4 / 2;
                    const bool haveLeft = bx > 0 || left, haveAbove = by > 0 || above;
                    // DC is always possible. Modes 0, 3 and 7 read samples above, 1 and 8 samples
                    // on the left, and 4, 5 and 6 both. Availability is asked per 4x4 block, so
                    // only blocks on the picture's left or upper edge are limited.
                    std::vector<int> allowed = {2};
                    if (haveAbove)
                        allowed.insert(allowed.end(), {0, 3, 7});
                    if (haveLeft)
                        allowed.insert(allowed.end(), {1, 8});
                    if (haveAbove && haveLeft)
                        allowed.insert(allowed.end(), {4, 5, 6});
                    const int mode = pick(allowed);
                    // Neighbouring modes: DC for a macroblock that is not I_NxN.
                    auto neighbour = [&](int nbx, int nby) {
                        // A position of -1 moves to the macroblock on the left or above and to its
                        // last column or row, 3. Inside the current macroblock the lookup works
                        // because its kind is already stored and coding order has written the left
                        // and upper blocks before this one.
                        int x = mx, y = my;
                        if (nbx < 0) { --x; nbx += 4; }
                        if (nby < 0) { --y; nby += 4; }
                        const size_t n = size_t(y) * cols + x;
                        return kind[n] == kNxN ? modes4x4[n * 16 + size_t(nby) * 4 + nbx] : 2;
                    };
                    // The predicted mode is the smaller of the two neighbours' modes. If either
                    // block lies outside the picture it is 2, whatever the other one holds.
                    const int predicted = haveLeft && haveAbove ? std::min(neighbour(bx - 1, by), neighbour(bx, by - 1)) : 2;
                    if (mode == predicted) {
                        w.Flag(true);
                    } else {
                        w.Flag(false);
                        // The predicted mode has its own flag, so eight modes remain for three
                        // bits, and those above it move down by one. With 2 predicted, mode 1 is
                        // written as 1, mode 5 as 4 and mode 8 as 7.
                        w.Bits(uint64_t(mode < predicted ? mode : mode - 1), 3);
                    }
                    m[by * 4 + bx] = mode;
                }
                const int chroma = pick(chromaAllowed);
                w.UE(uint64_t(chroma));
                // The pattern is coded through a table, not as its own value: for an intra
                // macroblock in 4:2:0, code number 3 stands for pattern 0 and code number 0 for
                // 47.
                w.UE(3);  // coded_block_pattern 0 of an intra macroblock
                letters += 'i';
                line = "0 " + std::to_string(chroma);
                for (int i = 0; i < 16; ++i)
                    line += " " + std::to_string(m[i]);
            }
            out.modes.push_back(line);
        }
        out.letters.push_back(letters);
    }
    w.TrailingBits();
    // A three-byte start code and the unit's header byte, with the reference priority in bits 5
    // and 6 and the unit type below, go in front of the finished bits.
    out.slice = {0, 0, 1, uint8_t((slice.nal_ref_idc << 5) | slice.nal_unit_type)};
    out.slice.insert(out.slice.end(), w.Bytes().begin(), w.Bytes().end());
    return out;
}

// The reader prints a PCM record as "3 0 " (no luma modes).
std::string Trimmed(std::string s) {
    // Used on both sides of the comparison, as the reader and the generator end a record without
    // luma modes with a blank. A string of blanks alone ends up empty.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

TEST(H264FrameInfoDecoder, ModesOfWrittenStreams) {
    if (!qvts::HaveProgram("ffmpeg") || !qvts::HaveProgram("python3"))
        GTEST_SKIP() << "ffmpeg and python3 are needed";
    qvts::TempDir dir;
    h264test::SpsFields sps;
    sps.profile_idc = 77;
    sps.pic_width_in_mbs_minus1 = 7;
    sps.pic_height_in_map_units_minus1 = 5;
    h264test::PpsFields pps;
    pps.entropy_coding_mode_flag = false;
    // The seed is fixed and one generator runs through the three pictures, so they differ from
    // each other but are the same at each run, and a reported macroblock can be found again.
    std::mt19937 rng(20261217);
    std::vector<GeneratedPicture> pictures;
    qvts::CodecFixture fx;
    fx.file = dir.path() / "written.264";
    for (uint64_t i = 0; i < 3; ++i) {
        // i becomes idr_pic_id, which must differ between two IDR pictures in a row so that a
        // decoder sees where the next one begins. The parameter sets go only into the first packet
        // and hold for the later ones.
        pictures.push_back(GeneratePicture(sps, pps, i, rng));
        const std::vector<uint8_t> sample = i == 0 ? h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps),
                                                                         pictures.back().slice})
                                                   : h264test::JoinUnits({pictures.back().slice});
        fx.stream.insert(fx.stream.end(), sample.begin(), sample.end());
        fx.packetSizes.push_back(sample.size());
    }
    std::ofstream(fx.file, std::ios::binary).write(reinterpret_cast<const char*>(fx.stream.data()),
                                                   std::streamsize(fx.stream.size()));
    // ffmpeg takes the stream as valid and sees the macroblocks as written.
    const qvts::CommandResult check = qvts::CachedPeerRun(
        {"ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-xerror", "-i", "{in0}", "-f", "null", "-"}, fx.file, true);
    // The stream is checked with ffmpeg before our decoder sees it: -xerror makes a decoding error
    // end in a failing exit code, and the maps must equal the letters the generator noted. A
    // mistake in the generator therefore stops the test here.
    ASSERT_EQ(check.exitCode, 0) << check.output;
    const std::vector<std::vector<std::string>> peer = FfmpegMaps(fx.file, 8, 6);
    ASSERT_EQ(peer.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        ASSERT_EQ(peer[i], pictures[i].letters) << "picture " << i;

    // 8 x 6 macroblocks are 128 x 96 samples. No cropping is asked for, so the export must hold
    // exactly the 48 macroblocks generated.
    const Delivered ours = DecodeWithExport(dir, fx, {128, 96}, 2);
    EXPECT_EQ(ours.firstError, QV_STATUS_OK);
    std::string complaint;
    const std::vector<PictureInfo> read = ReadDumps(dir, 8, 6, ours.dumps, complaint);
    ASSERT_EQ(read.size(), pictures.size()) << complaint;
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].letters, pictures[i].letters) << "picture " << i;
        ASSERT_EQ(read[i].modes.size(), pictures[i].modes.size());
        for (size_t m = 0; m < read[i].modes.size(); ++m)
            EXPECT_EQ(Trimmed(read[i].modes[m]), Trimmed(pictures[i].modes[m])) << "picture " << i << " macroblock " << m;
    }
}

// MBAFF frames (field and frame pairs, P and B slices under either coder) and field pairs (the
// fields' records interleaved by rows, as the buffer holds them): skips and direct macroblocks,
// the partitions and the intra classes equal ffmpeg's letters; B_8x8 ('?') stands for any.
TEST(H264FrameInfoInterlaced, ClassesEqualFfmpegMbTypes) {
    if (!HavePeers())
        GTEST_SKIP() << "x264, ffmpeg and python3 are needed (scripts/install-deps.sh)";
    qvts::TempDir dir;
    const struct {
        const char* name;
        const char* options;
        bool fieldPairs;  // x264's pictures relabelled as the fields of frames, else MBAFF (--tff)
    } cases[] = {
        {"mbaff_cavlc", "--no-cabac --bframes 2 --direct spatial --tff", false},
        {"mbaff_cabac", "--bframes 2 --direct temporal --tff", false},
        {"fields", "--no-cabac --no-8x8dct --bframes 0 --weightp 0 --ref 1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::FixtureSource src;
        src.width = 176;
        // The separated fields are 144 lines high, so the rebuilt frame has 288 and 18 macroblock
        // rows. The MBAFF streams show 9 rows, although interlaced coding works in pairs of rows
        // and needs an even number; the tenth lies outside the window.
        src.height = c.fieldPairs ? 288 : 144;
        src.frames = 6;
        qvts::CodecFixture fx;
        if (c.fieldPairs) {
            // separatefields halves the height: each coded picture is one field of a 176x288 frame.
            const qvts::CodecFixture coded = h264test::MakeFilteredX264Stream(
                dir, c.name, src, "setfield=tff,separatefields", std::string("--no-8x8dct --profile main ") + c.options);
            ASSERT_TRUE(coded.error.empty()) << coded.error;
            const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(coded.file, coded.stream, coded.packetSizes, false);
            ASSERT_TRUE(r.error.empty()) << r.error;
            // From here on fx describes the relabelled stream. File, bytes and packet sizes must
            // all come from the rewritten one, as ffmpeg reads the file and our decoder the bytes.
            fx.stream = r.stream;
            fx.packetSizes = r.packetSizes;
            fx.file = dir.path() / "fields.264";
            std::ofstream(fx.file, std::ios::binary)
                .write(reinterpret_cast<const char*>(fx.stream.data()), std::streamsize(fx.stream.size()));
        } else {
            fx = qvts::MakeX264Fixture(dir, c.name, src, std::string("--no-8x8dct --profile main ") + c.options);
            ASSERT_TRUE(fx.ok()) << fx.error;
        }
        const size_t columns = 11, rows = size_t(src.height / 16);
        const std::vector<std::vector<std::string>> peer = FfmpegMaps(fx.file, columns, rows);
        ASSERT_EQ(peer.size(), c.fieldPairs ? 3u : 6u);  // the filter leaves 3 frames of 6
        for (uint32_t workers : {1u, 3u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            const Delivered ours = DecodeWithExport(dir, fx, {176, uint32_t(src.height)}, workers);
            EXPECT_EQ(ours.firstError, QV_STATUS_OK);
            std::string complaint;
            const std::vector<PictureInfo> read = ReadDumps(dir, columns, rows, ours.dumps, complaint);
            ASSERT_EQ(read.size(), peer.size()) << complaint;
            // Counts P_Skip ('S') and B_Skip ('d') together: the field stream has no B pictures,
            // so only P_Skip can occur there. A count above 0 shows that the comparison met
            // skipped macroblocks in each of the streams.
            size_t skipped = 0;
            for (size_t i = 0; i < read.size(); ++i) {
                ExpectSameClasses(read[i].letters, peer[i], "picture " + std::to_string(i));
                for (const std::string& row : read[i].letters)
                    skipped += size_t(std::count(row.begin(), row.end(), 'S') + std::count(row.begin(), row.end(), 'd'));
            }
            EXPECT_GT(skipped, 0u);
        }
    }
}

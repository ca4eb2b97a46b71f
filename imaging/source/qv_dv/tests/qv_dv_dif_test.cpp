// The DIF records, the fixed blocks our encoders write and the scan tables,
// against bytes built here field by field from the format's tables
// (IEC 61834-2, SMPTE 314M, SMPTE 370M).
#include "qv_dv/qv_dv_dif.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_dv/qv_dv_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;

// Checks the DV block writers, the bit field records and the scan tables byte by byte against
// expectations spelled out as literals. Each row of kLayouts drives golden_sequence, which
// assembles one sequence by hand, and written_sequence, which runs the writers over a patterned
// buffer, and the first test compares the two. The remaining tests pin single values: ID bytes,
// pack positions, frame sizes, display aspect, field positions, scan order and quantiser zones.
// The tests share only the constant tables here, so they can run in any order.
struct Layout {
    eDVStreamType type;
    const char* name;
    uint32_t sequences;
    uint32_t perChannel;
    uint32_t height;  // of the source picture
    uint32_t apt;
    uint32_t sourceCode;
    uint32_t stype;
    bool dv100;
};

constexpr Layout kLayouts[] = {
    {DV_525i30, "dv525", 10, 10, 480, 0, 0, 0, false},
    {DV_625i25, "dv625", 12, 12, 576, 0, 0, 0, false},
    {DV25_525i30, "dvcpro525", 10, 10, 480, 1, 3, 0, false},
    {DV25_625i25, "dvcpro625", 12, 12, 576, 1, 3, 0, false},
    {DV50_525i30, "dvcpro50_525", 20, 10, 480, 1, 3, 4, false},
    {DV50_625i25, "dvcpro50_625", 24, 12, 576, 1, 3, 4, false},
    {DV100_1080i60, "dvcpro100_1080i60", 40, 10, 1080, 1, 3, 20, true},
    {DV100_1080i50, "dvcpro100_1080i50", 48, 12, 1080, 1, 3, 20, true},
    {DV100_720p60, "dvcpro100_720p60", 20, 10, 720, 1, 3, 24, true},
    {DV100_720p50, "dvcpro100_720p50", 24, 12, 720, 1, 3, 24, true},
};

// Byte 1 from the format's table: Dseq, FSC, FSP, then 11.
uint8_t id_byte1(const Layout& l, uint32_t i, uint32_t offset)
{
    // Sequences are numbered through all channels of the frame: with 10 per channel, i = 13 is
    // channel 1, Dseq 3.
    const uint32_t ch = i / l.perChannel, dseq = i % l.perChannel;
    // FSC has one bit, so four channels give 0, 1, 0, 1; FSP below is what tells the first pair
    // from the second.
    const uint32_t fsc = l.sequences > l.perChannel ? ch % 2 : 0;
    // With offset 0, channels 0 and 1 get FSP 1 and channels 2 and 3 get 0. A two-channel layout
    // at offset 2 behaves like the second pair and gets 0.
    const uint32_t fsp = l.dv100 ? (((offset + ch) >> 1) & 1) == 0 : 1;
    // Sequence 13 of dvcpro50_525 gives 0x30 | 0x08 | 0x04 | 3 = 0x3F.
    return static_cast<uint8_t>((dseq << 4) | (fsc << 3) | (fsp << 2) | 3);
}

void put_id(std::vector<uint8_t>& s, size_t at, uint32_t sct, uint8_t byte1, uint32_t dbn)
{
    // Arb is all ones in the header section only. A header block starts with 0x1F, a video block
    // (section 4) with 0x98.
    const uint32_t arb = sct == 0 ? 0xF : 0x8;
    s[at] = static_cast<uint8_t>((sct << 5) | (1 << 4) | arb);
    s[at + 1] = byte1;
    s[at + 2] = static_cast<uint8_t>(dbn);
}

// The first 8 video-free blocks' bytes and the nine audio blocks of
// sequence i, as the format's tables give them; video areas left 0.
std::vector<uint8_t> golden_sequence(const Layout& l, uint32_t i, uint32_t offset, eVAUXDISP disp)
{
    std::vector<uint8_t> s(DV_DIF_SEQUENCE_SIZE, 0);
    const uint8_t b1 = id_byte1(l, i, offset);
    // Twelve sequences per channel mark the 50 Hz layouts, including the 1080 and 720 line ones,
    // so the picture height can't be used for this.
    const bool fifty = l.perChannel == 12;
    // The first six blocks start as all ones, so every byte not set below is expected to be 0xFF.
    // This has to come before the IDs and packs are placed.
    std::memset(s.data(), 0xFF, 480);
    put_id(s, 0, 0, b1, 0);
    s[3] = static_cast<uint8_t>((fifty ? 0x80 : 0) | 0x3F); // DSF, Zero 0, reserved 1s
    s[4] = static_cast<uint8_t>(0xF8 | l.apt);
    s[5] = static_cast<uint8_t>(0x80 | 0x78 | l.apt); // TF1 1
    s[6] = static_cast<uint8_t>(0x00 | 0x78 | l.apt); // TF2 0
    s[7] = static_cast<uint8_t>(0x80 | 0x78 | l.apt); // TF3 1
    put_id(s, 80, 1, b1, 0);
    put_id(s, 160, 1, b1, 1);
    for (uint32_t n = 0; n < 3; ++n)
        put_id(s, 240 + 80 * n, 2, b1, n);
    // Odd sequences carry the pack right after the ID of the first VAUX block, 240 + 3. Even ones
    // carry it in the third, at 400 + 3 + 9 packs of 5 bytes = 448.
    const size_t vs = i % 2 == 1 ? 243 : 448;
    // For dvcpro100_1080i50 the fourth byte is 0xC0 | 0x20 | 20 = 0xF4.
    const uint8_t source[5] = {0x60, 0xFF, 0xFF,
                               static_cast<uint8_t>((l.sourceCode << 6) | ((fifty ? 1 : 0) << 5) | l.stype), 0x7F};
    // CGMS 00, reserved; 11 00 1 DISP; FF FS FC IL 1111, 11, 00
    const uint8_t control[5] = {0x61, 0x3F, static_cast<uint8_t>(0xC0 | 0x08 | (l.dv100 ? 2 : disp)), 0xFC, 0xFF};
    std::memcpy(&s[vs], source, 5);
    std::memcpy(&s[vs + 5], control, 5);
    // One audio block leads each group of 15 video blocks, so audio blocks are 16 x 80 = 1280
    // bytes apart.
    for (uint32_t g = 0; g < 9; ++g) {
        const size_t at = 480 + 1280 * g;
        put_id(s, at, 3, b1, g);
        // The source pack moves between audio blocks 3 and 0 with the parity of the sequence, and
        // the control pack is always in the block after it. The other seven blocks hold 0xFF
        // there.
        const uint32_t first = i % 2 == 0 ? 3 : 0;
        // The system bit in the fourth byte follows height 576, not the 50 Hz flag, so the 1080
        // and 720 line layouts expect 0xC0 at either rate.
        const uint8_t as[5] = {0x50, 0x40, 0x1F, static_cast<uint8_t>(l.height == 576 ? 0xE0 : 0xC0), 0xC0};
        const uint8_t asc[5] = {0x51, 0x3F, 0xFF, 0xFF, 0xFF};
        if (g == first)
            std::memcpy(&s[at + 3], as, 5);
        else if (g == first + 1)
            std::memcpy(&s[at + 3], asc, 5);
        else
            std::memset(&s[at + 3], 0xFF, 5);
        // 72 bytes of silence stay 0.
    }
    // Block numbers run through the sequence, but each group of 15 skips an audio block: v = 15
    // lies at 560 + 1280 = 1840, not at 1760.
    for (uint32_t v = 0; v < 135; ++v)
        put_id(s, 560 + (v / 15) * 1280 + (v % 15) * 80, 4, b1, v);
    return s;
}

// Our writers over a sequence pre-filled with a pattern; the video areas
// (not ours to write) are cleared afterwards as the golden has them.
std::vector<uint8_t> written_sequence(const Layout& l, uint32_t i, uint32_t offset, eVAUXDISP disp)
{
    auto seq = std::make_unique<DIF_SEQUENCE>();
    // The pattern is neither 0 nor 0xFF, the two common fill values of the golden bytes, so a
    // reserved or silent byte that a writer forgets shows up as a difference.
    std::memset(seq.get(), 0xA5, sizeof *seq);
    const DV_HEADER_PARAMETERS p{l.type, offset, l.height, disp};
    // The 135 video blocks are labelled in 27 steps of five. The header blocks go with step 0 and
    // an audio block with every third step, which gives audio blocks 0 to 8.
    for (uint32_t k = 0; k < 27; ++k) {
        if (k == 0)
            qvDVWriteHeaderBlocks(*seq, i, p);
        if (k % 3 == 0)
            qvDVWriteAudioBlock(*seq, i, k / 3, p);
        qvDVWriteVideoBlockIDs(*seq, i, k, p);
    }
    std::vector<uint8_t> s(DV_DIF_SEQUENCE_SIZE);
    std::memcpy(s.data(), seq.get(), s.size());
    // Clears the 77 bytes behind each 3-byte ID, so the IDs are still compared while the payload
    // is not.
    for (uint32_t v = 0; v < 135; ++v)
        std::memset(&s[qvDVVideoBlockOffset(v) + 3], 0, 77);
    return s;
}

TEST(DvDif, FixedBlocksOfEveryLayoutEqualTheFormatTables)
{
    for (const Layout& l : kLayouts) {
        const uint32_t offsets[] = {0, 2};
        for (uint32_t offset : offsets) {
            // The channel offset enters the golden bytes only through the FSP of the dv100
            // layouts; the others would repeat the same case.
            if (offset == 2 && !l.dv100)
                continue;
            for (eVAUXDISP disp : {VAUX_DISP_4_3, VAUX_DISP_16_9}) {
                // An even and an odd sequence, and the last.
                for (uint32_t i : {0u, 1u, l.sequences - 1}) {
                    // On dv100 layouts both disp values must give the same bytes, because the
                    // golden sequence fixes DISP to 2 there.
                    const auto want = golden_sequence(l, i, offset, disp);
                    const auto got = written_sequence(l, i, offset, disp);
                    for (size_t b = 0; b < want.size(); ++b)
                        ASSERT_EQ(got[b], want[b]) << l.name << " seq " << i << " offset " << offset << " disp "
                                                   << int(disp) << ": byte " << b;
                }
            }
        }
    }
}

TEST(DvDif, WorkedValues)
{
    const DV_HEADER_PARAMETERS dv625{DV_625i25, 0, 576, VAUX_DISP_4_3};
    // DV 625: Dseq 0-11, FSC 0, FSP 1, DSF 1, APT 0, SOURCE_CODE 00.
    auto frame = std::make_unique<DIF_SEQUENCE[]>(24);
    for (uint32_t i = 0; i < 12; ++i) {
        qvDVWriteHeaderBlocks(frame[i], i, dv625);
        const auto* b = reinterpret_cast<const uint8_t*>(&frame[i]);
        // Sequence 11 gives 0xB0 | 0x07 = 0xB7.
        EXPECT_EQ(b[1], (i << 4) | 0x07) << i;
        EXPECT_EQ(b[3] >> 7, 1);
        EXPECT_EQ(b[4] & 7, 0);
    }
    EXPECT_EQ(qvDVFrameSize(DV_625i25), 144000u);
    // The source pack of sequence 0 at frame byte 448, of sequence 1 at 12243.
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.get());
    EXPECT_EQ(bytes[448], 0x60);
    EXPECT_EQ(bytes[453], 0x61);
    // A sequence is 150 blocks of 80 bytes, so sequence 1 starts at 12000 and its odd position 243
    // lands at 12243.
    EXPECT_EQ(bytes[12243], 0x60);
    EXPECT_EQ(bytes[12248], 0x61);
    EXPECT_EQ(bytes[451] >> 6, 0) << "SOURCE_CODE 00";
    // DVCPRO50 625: sequences 12-23 repeat Dseq 0-11 with FSC 1.
    for (uint32_t i = 0; i < 24; ++i)
        EXPECT_EQ(qvDVSequenceIdByte(DV50_625i25, i, 0), ((i % 12) << 4) | ((i / 12) << 3) | 0x07) << i;
    EXPECT_EQ(qvDVFrameSize(DV50_625i25), 288000u);
    // DVCPRO100: FSP by channel offset.
    for (uint32_t i = 0; i < 40; ++i)
        EXPECT_EQ((qvDVSequenceIdByte(DV100_1080i60, i, 0) >> 2) & 1, i < 20 ? 1 : 0) << i;
    // Both channels of the 720 line layout share one FSP, and offset 2 flips it for all 20
    // sequences.
    for (uint32_t i = 0; i < 20; ++i) {
        EXPECT_EQ((qvDVSequenceIdByte(DV100_720p60, i, 0) >> 2) & 1, 1) << i;
        EXPECT_EQ((qvDVSequenceIdByte(DV100_720p60, i, 2) >> 2) & 1, 0) << i;
    }
    // DISP: 16:9 only when 4 x height < 3 x width; DVCPRO100 always.
    EXPECT_EQ(qvDVDisplayAspect(DV_525i30, {4, 3}), VAUX_DISP_4_3);
    EXPECT_EQ(qvDVDisplayAspect(DV_525i30, {16, 9}), VAUX_DISP_16_9);
    // An unset aspect compares 0 < 0, which is false, and so falls to 4:3.
    EXPECT_EQ(qvDVDisplayAspect(DV50_625i25, {0, 0}), VAUX_DISP_4_3);
    EXPECT_EQ(qvDVDisplayAspect(DV100_720p50, {4, 3}), VAUX_DISP_16_9);
    // Frame sizes of the nine layouts, 120000 to 576000.
    const size_t sizes[] = {120000, 144000, 120000, 144000, 240000, 288000, 480000, 576000, 240000, 288000};
    // The sizes are matched to kLayouts by index, so a new layout needs its size at the same
    // place.
    for (size_t n = 0; n < std::size(kLayouts); ++n)
        EXPECT_EQ(qvDVFrameSize(kLayouts[n].type), sizes[n]) << kLayouts[n].name;
    // Sequences without picture.
    std::string empty;
    // The list names the last sequence of channels 1, 2 and 3; sequence 11, the last of channel 0,
    // does carry picture.
    for (uint32_t i = 0; i < 48; ++i)
        if (!qvDVSequenceCarriesPicture(DV100_1080i50, i))
            empty += std::to_string(i) + " ";
    EXPECT_EQ(empty, "23 35 47 ");
    empty.clear();
    // Here Dseq 10 and 11 are without picture in both channels.
    for (uint32_t i = 0; i < 24; ++i)
        if (!qvDVSequenceCarriesPicture(DV100_720p50, i))
            empty += std::to_string(i) + " ";
    EXPECT_EQ(empty, "10 11 22 23 ");
}

// Every bit field sits at the byte and bits the format gives it.
TEST(DvDif, BitFieldsSitWhereTheFormatPutsThem)
{
    // Reads the record's bytes as stored. The records start zeroed, so a field that spills into a
    // neighbour's bits changes the expected byte.
    auto byte_of = [](const auto& rec, size_t at) { return reinterpret_cast<const uint8_t*>(&rec)[at]; };
    DIF_ID_DATA id{};
    id.SCT = 5;
    id.Dseq = 0xA;
    id.FSC = 1;
    EXPECT_EQ(byte_of(id, 0), 0xA0);
    EXPECT_EQ(byte_of(id, 1), 0xA8);
    id = {};
    id.Arb = 0xF;
    id.FSP = 1;
    id.Res1 = 1;
    EXPECT_EQ(byte_of(id, 0), 0x0F);
    EXPECT_EQ(byte_of(id, 1), 0x05);

    DIF_VIDEO_BLOCK vb{};
    vb.STA = 0xC;
    vb.QNO = 3;
    vb.luma[1].DC0 = 0x81;
    vb.luma[1].DC1 = 1;
    vb.luma[1].mo = 1;
    vb.luma[1].c1c0 = 2;
    vb.chroma[1].AC0 = 0x9;
    EXPECT_EQ(byte_of(vb, 3), 0xC3);
    EXPECT_EQ(byte_of(vb, 18), 0x81);
    // DC1 is bit 7, mo bit 6 and c1c0 bits 5 and 4, so class 2 appears as 0x20.
    EXPECT_EQ(byte_of(vb, 19), 0x80 | 0x40 | 0x20);
    EXPECT_EQ(byte_of(vb, 71), 0x09);
    DIF_VIDEO_BLOCK_DV100 hd{};
    hd.cb[1].mo = 1;
    hd.cr[0].c1c0 = 3;
    // The 100 Mbit record has eight areas, with cb[1] starting at byte 72 and cr[0] at 44; the
    // mode and class bits are in the second byte of each.
    EXPECT_EQ(byte_of(hd, 73), 0x40);
    EXPECT_EQ(byte_of(hd, 45), 0x30);

    VAUX_SOURCE_PACK vs{};
    vs.SOURCE_CODE = 3;
    vs.fieldSystem = 1;
    vs.STYPE = 20;
    vs.BW = 1;
    EXPECT_EQ(byte_of(vs, 3), 0xF4);
    EXPECT_EQ(byte_of(vs, 2), 0x80);
    VAUX_SOURCE_CONTROL_PACK vsc{};
    vsc.DISP = 2;
    vsc.Res2 = 3;
    vsc.IL = 1;
    vsc.FF = 1;
    vsc.CGMS = 2;
    EXPECT_EQ(byte_of(vsc, 1), 0x80);
    EXPECT_EQ(byte_of(vsc, 2), 0xC2);
    EXPECT_EQ(byte_of(vsc, 3), 0x90);
    AAUX_SOURCE_PACK as{};
    as.LF = 1;
    as.fieldSystem = 1;
    as.CHN = 3;
    as.SMP = 7;
    EXPECT_EQ(byte_of(as, 1), 0x80);
    EXPECT_EQ(byte_of(as, 2), 0x60);
    EXPECT_EQ(byte_of(as, 3), 0x20);
    EXPECT_EQ(byte_of(as, 4), 0x38);
    DIF_HEADER_BLOCK h{};
    h.DSF = 1;
    h.APT = 5;
    h.TF2 = 1;
    h.AP3 = 2;
    EXPECT_EQ(byte_of(h, 3), 0x80);
    EXPECT_EQ(byte_of(h, 4), 0x05);
    EXPECT_EQ(byte_of(h, 6), 0x80);
    EXPECT_EQ(byte_of(h, 7), 0x02);
    EXPECT_EQ(qvDVVideoBlockOffset(0), 560u);
    EXPECT_EQ(qvDVVideoBlockOffset(15), 1840u);
    // Segment 4 starts at video block 20, which is block 5 of the second group: 5 x 80 = 400 bytes
    // into it.
    EXPECT_EQ(qvDVSegmentOffset(4), 560u + 1280 + 400);
}

// The scans of IEC 61834-2 as raster positions (row 8v + h; in the 2-4-8
// block the sum part fills rows 0-3 and the difference part rows 4-7).
constexpr uint8_t kZigZag88[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};
// Entries come in pairs, a sum position p and then p + 32, the same place in the difference part.
constexpr uint8_t kScan248[64] = {
    0,  32, 1,  33, 8,  40, 2,  34, 9,  41, 16, 48, 24, 56, 17, 49, 10, 42, 3,  35, 4,  36,
    11, 43, 18, 50, 25, 57, 26, 58, 19, 51, 12, 44, 5,  37, 6,  38, 13, 45, 20, 52, 27, 59,
    28, 60, 21, 53, 14, 46, 7,  39, 15, 47, 22, 54, 29, 61, 30, 62, 23, 55, 31, 63,
};

TEST(DvTables, ReorderRowsAreTheStandardScansAndRowTwoTheirComposition)
{
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(DVReorderTable[0][i], kZigZag88[i]) << "8-8 scan index " << i;
        EXPECT_EQ(DVReorderTable[1][i], kScan248[i]) << "2-4-8 scan index " << i;
        // Row 2 takes a raster position of the 8-8 scan to the 2-4-8 position of equal scan index:
        // index 1 sends position 1 to 32, index 2 sends 8 to 1.
        EXPECT_EQ(DVReorderTable[2][DVReorderTable[0][i]], DVReorderTable[1][i]) << i;
    }
    // Row 2 is a permutation: a reordered block loses no coefficient.
    std::vector<int> seen(64, 0);
    for (int i = 0; i < 64; ++i)
        seen[DVReorderTable[2][i]]++;
    EXPECT_EQ(seen, std::vector<int>(64, 1));
}

TEST(DvTables, QuantZonesByScanIndex)
{
    for (int mode = 0; mode < 2; ++mode) {
        const uint8_t* scan = mode == 0 ? kZigZag88 : kScan248;
        for (int i = 0; i < 64; ++i) {
            // Zones are cut by scan index, while the table is looked up by raster position.
            // Position 32 in mode 1 has scan index 1 and so belongs to zone 0.
            const int area = i <= 5 ? 0 : i <= 20 ? 1 : i <= 42 ? 2 : 3;
            EXPECT_EQ(DVQuantZones[mode][scan[i]], area) << "mode " << mode << " scan index " << i;
        }
    }
}

} // namespace

// The encoder's pictures read by libjpeg and by a parser of the picture
// layout: every quantised block as the core made it, every header field, and
// a segment table that a Huffman walk of the scan confirms entry by entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "qv_codec/qv_codec.h"
#include "qv_mb_image/MJPEGImageReaders.h"
#include "qvmj_encoder_support.h"
#include "qvmj_segment_table.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;
using namespace qvmjtest;

constexpr uint32_t kSwap = QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_SPATIAL;
constexpr uint32_t kShift = QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_TEMPORAL;

// ---- libjpeg's reading of a picture -----------------------------------------

struct LibjpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    std::vector<int> warnings; // message codes
    std::string fatal;
};

void OnError(j_common_ptr c)
{
    auto* e = reinterpret_cast<LibjpegError*>(c->err);
    char text[JMSG_LENGTH_MAX];
    c->err->format_message(c, text);
    e->fatal = text;
    std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr c, int level)
{
    if (level < 0)
        reinterpret_cast<LibjpegError*>(c->err)->warnings.push_back(c->err->msg_code);
}

struct LibjpegBlocks {
    std::string fatal;
    std::vector<int> warnings;
    uint32_t width = 0, height = 0;
    int sampling[3][2] = {};
    // Per component: blocks in raster order, natural order, DC absolute.
    std::vector<std::vector<int16_t>> blocks;
};

// jpeg_read_coefficients over the picture as it stands: no DHT, so libjpeg
// falls back on the tables of Annex K, as a motion-JPEG reader does.
LibjpegBlocks ReadCoefficients(const std::vector<uint8_t>& jpeg)
{
    LibjpegBlocks out;
    jpeg_decompress_struct d;
    LibjpegError err;
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnError;
    err.mgr.emit_message = OnMessage;
    jpeg_create_decompress(&d);
    if (setjmp(err.jump)) {
        out.fatal = err.fatal;
        jpeg_destroy_decompress(&d);
        return out;
    }
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    out.width = d.image_width;
    out.height = d.image_height;
    out.blocks.resize(size_t(d.num_components));
    for (int ci = 0; ci < d.num_components && ci < 3; ++ci) {
        const jpeg_component_info& c = d.comp_info[ci];
        out.sampling[ci][0] = c.h_samp_factor;
        out.sampling[ci][1] = c.v_samp_factor;
        // Every block the MCUs hold, the ones past the picture's edge included.
        const JDIMENSION wide = (c.width_in_blocks + c.h_samp_factor - 1) / c.h_samp_factor * c.h_samp_factor;
        for (JDIMENSION by = 0; by < c.height_in_blocks; ++by) {
            JBLOCKARRAY rows = d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[ci], by, 1, FALSE);
            for (JDIMENSION bx = 0; bx < wide; ++bx)
                out.blocks[size_t(ci)].insert(out.blocks[size_t(ci)].end(), rows[0][bx], rows[0][bx] + 64);
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    out.warnings = err.warnings;
    return out;
}

// What the core should have quantised for a picture whose lines are `coded`:
// the line-by-line walk, the forward transform and the quantiser of the core's
// tables at that quality, in libjpeg's layout.
std::vector<std::vector<int16_t>> QuantisedBlocks(const Picture& coded, uint32_t quality)
{
    CEncoderQVMJSingleThread tables;
    EXPECT_EQ(tables.Init(nullptr, nullptr), S_OK);
    EXPECT_EQ(tables.SetQuality(quality), S_OK);
    MJPEG::CFieldReader reader;
    EXPECT_EQ(reader.SetSource(coded.image, 0, 0), QV_STATUS_OK);
    const uint32_t mbW = (coded.width() + 15) / 16, mbH = (coded.height() + 7) / 8;
    std::vector<std::vector<int16_t>> out(3);
    out[0].resize(size_t(mbW) * 2 * mbH * 64);
    out[1].resize(size_t(mbW) * mbH * 64);
    out[2].resize(size_t(mbW) * mbH * 64);
    alignas(64) int16_t mcu[256];
    reader.BeginImage();
    for (uint32_t y = 0; y < mbH; ++y) {
        reader.BeginMbRow(y);
        for (uint32_t x = 0; x < mbW; ++x) {
            // Rows of a short last MCU row are not the source's: mark them.
            std::fill(std::begin(mcu), std::end(mcu), int16_t(0x5A5A));
            reader.LoadMb(mcu);
            qvDo8x8DCTScale_16s(mcu, 4);
            uint32_t levels;
            for (int b = 0; b < 4; ++b)
                qvQuantizeBlock11BitsAndDescale_16s(mcu + 64 * b, &levels, mcu + 64 * b,
                                                    b < 2 ? tables.ILumaQT() : tables.IChromaQT());
            std::memcpy(&out[0][(size_t(y) * mbW * 2 + 2 * x) * 64], mcu, 256);
            std::memcpy(&out[1][(size_t(y) * mbW + x) * 64], mcu + 128, 128);
            std::memcpy(&out[2][(size_t(y) * mbW + x) * 64], mcu + 192, 128);
        }
        reader.FinishMbRow();
    }
    reader.FinishImage();
    return out;
}

// ---- the picture layout ------------------------------------------------------

uint32_t BE16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t BE32(const uint8_t* p) { return BE16(p) << 16 | BE16(p + 2); }
uint32_t LE16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
uint32_t LE32(const uint8_t* p) { return LE16(p + 2) << 16 | LE16(p); }
bool Text(const uint8_t* p, const char* four) { return std::memcmp(p, four, 4) == 0; }

// Natural index of zig-zag position k (ITU-T T.81 Figure A.6), by walking
// the anti-diagonals.
int ZigZag(int k)
{
    int i = 0;
    for (int s = 0; s < 15; ++s) {
        const int lo = s < 8 ? 0 : s - 7, hi = s < 8 ? s : 7;
        for (int t = lo; t <= hi; ++t) {
            // Even diagonals run upwards (row falls), odd ones downwards.
            const int row = s % 2 == 0 ? s - t : t;
            if (i++ == k)
                return row * 8 + (s - row);
        }
    }
    return -1;
}

// The picture with a DHT of the Annex K tables (as libjpeg sets them up)
// after its SOI, for the test's Huffman walker.
std::vector<uint8_t> WithStandardTables(const std::vector<uint8_t>& jpeg)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    c.in_color_space = JCS_YCbCr;
    c.input_components = 3;
    jpeg_set_defaults(&c);
    const JHUFF_TBL* tables[4] = {c.dc_huff_tbl_ptrs[0], c.ac_huff_tbl_ptrs[0], c.dc_huff_tbl_ptrs[1],
                                  c.ac_huff_tbl_ptrs[1]};
    const uint8_t classId[4] = {0x00, 0x10, 0x01, 0x11};
    std::vector<uint8_t> f(jpeg.begin(), jpeg.begin() + 2);
    for (int t = 0; t < 4; ++t) {
        int n = 0;
        for (int i = 1; i <= 16; ++i)
            n += tables[t]->bits[i];
        const int length = 2 + 1 + 16 + n;
        f.insert(f.end(), {0xFF, 0xC4, uint8_t(length >> 8), uint8_t(length), classId[t]});
        for (int i = 1; i <= 16; ++i)
            f.push_back(tables[t]->bits[i]);
        f.insert(f.end(), tables[t]->huffval, tables[t]->huffval + n);
    }
    jpeg_destroy_compress(&c);
    f.insert(f.end(), jpeg.begin() + 2, jpeg.end());
    return f;
}

struct Layout {
    uint32_t p, pictures, width, lines, entries;
    bool joined; // made by the threaded core (exactly the padding after the scan)
    const int16_t* luma;
    const int16_t* chroma;
};

// Every byte the layout fixes, and a segment table that the scan bears out.
void CheckPicture(const std::vector<uint8_t>& b, const Layout& l)
{
    const uint32_t n = l.entries, size = uint32_t(b.size());
    ASSERT_GE(size, 263 + 16 * n + 8 + 2);
    EXPECT_EQ(BE16(&b[0]), 0xFFD8u);
    // APP0 "AVI1": field byte, 0, the field size twice.
    EXPECT_EQ(BE16(&b[2]), 0xFFE0u);
    EXPECT_EQ(BE16(&b[4]), 16u);
    EXPECT_TRUE(Text(&b[6], "AVI1"));
    EXPECT_EQ(b[10], l.p + 1);
    EXPECT_EQ(b[11], 0);
    EXPECT_EQ(BE32(&b[12]), size);
    EXPECT_EQ(BE32(&b[16]), size);
    // APP1 "QVTH".
    EXPECT_EQ(BE16(&b[20]), 0xFFE1u);
    EXPECT_EQ(BE16(&b[22]), 8 + 16 * n);
    EXPECT_TRUE(Text(&b[24], "QVTH"));
    ASSERT_EQ(LE16(&b[28]), n);
    std::vector<APP1_ENTRY> table(n);
    for (uint32_t k = 0; k < n; ++k) {
        const uint8_t* e = &b[30 + 16 * k];
        table[k] = APP1_ENTRY{LE32(e), uint16_t(LE16(e + 4)),
                              {int16_t(LE16(e + 6)), int16_t(LE16(e + 8)), int16_t(LE16(e + 10))},
                              uint16_t(LE16(e + 12)), uint16_t(LE16(e + 14))};
    }
    const size_t q = 30 + 16 * n;
    // APP1 "QVAR": the encoder knows no aspect ratio.
    EXPECT_EQ(BE16(&b[q]), 0xFFE1u);
    EXPECT_EQ(BE16(&b[q + 2]), 14u);
    EXPECT_TRUE(Text(&b[q + 4], "QVAR"));
    EXPECT_EQ(LE32(&b[q + 8]), 0u);
    EXPECT_EQ(LE32(&b[q + 12]), 0u);
    // APP1 "mjpg": sizes, the next field, the segment offsets.
    const size_t m = q + 16;
    EXPECT_EQ(BE16(&b[m]), 0xFFE1u);
    EXPECT_EQ(BE16(&b[m + 2]), 42u);
    EXPECT_EQ(BE32(&b[m + 4]), 0u);
    EXPECT_TRUE(Text(&b[m + 8], "mjpg"));
    EXPECT_EQ(BE32(&b[m + 12]), size);
    EXPECT_EQ(BE32(&b[m + 16]), size);
    EXPECT_EQ(BE32(&b[m + 20]), l.p == 0 ? size : 0u);
    EXPECT_EQ(BE32(&b[m + 24]), 96 + 16 * n);
    EXPECT_EQ(BE32(&b[m + 28]), 0u);
    EXPECT_EQ(BE32(&b[m + 32]), 230 + 16 * n);
    EXPECT_EQ(BE32(&b[m + 36]), 249 + 16 * n);
    EXPECT_EQ(BE32(&b[m + 40]), 263 + 16 * n);
    // DRI 0.
    EXPECT_EQ(BE16(&b[90 + 16 * n]), 0xFFDDu);
    EXPECT_EQ(BE16(&b[92 + 16 * n]), 4u);
    EXPECT_EQ(BE16(&b[94 + 16 * n]), 0u);
    // DQT: both tables in zig-zag order, the steps the picture was coded with.
    const size_t t = 96 + 16 * n;
    EXPECT_EQ(BE16(&b[t]), 0xFFDBu);
    EXPECT_EQ(BE16(&b[t + 2]), 132u);
    EXPECT_EQ(b[t + 4], 0x00);
    EXPECT_EQ(b[t + 69], 0x01);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(b[t + 5 + k], l.luma[ZigZag(k)]) << "luma zig-zag " << k;
        EXPECT_EQ(b[t + 70 + k], l.chroma[ZigZag(k)]) << "chroma zig-zag " << k;
    }
    // SOF0: 8 bits, the picture's lines and width, Y 2x1 on table 0, Cb Cr 1x1 on table 1.
    const size_t s = 230 + 16 * n;
    const std::vector<uint8_t> sof = {0xFF, 0xC0, 0, 17, 8, uint8_t(l.lines >> 8), uint8_t(l.lines),
                                      uint8_t(l.width >> 8), uint8_t(l.width), 3, 1, 0x21, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + ptrdiff_t(s), b.begin() + ptrdiff_t(s + 19)), sof);
    const std::vector<uint8_t> sos = {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 0x3F, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + ptrdiff_t(s + 19), b.begin() + ptrdiff_t(s + 33)), sos);
    EXPECT_EQ(BE16(&b[size - 2]), 0xFFD9u);

    // The scan, walked with the Annex K tables: where each entry's rows
    // begin and the DC predictions there, and where the scan ends.
    const size_t header = 263 + 16 * n;
    qvmj_test::ScanEnd end;
    const auto walked = qvmj_test::SegmentTableOf(WithStandardTables(b), n, &end);
    ASSERT_TRUE(walked.has_value()) << "the scan does not walk";
    const uint8_t* scan = &b[header];
    for (uint32_t k = 0; k < n; ++k) {
        APP1_ENTRY e = table[k];
        if (k == 0) {
            EXPECT_EQ(e.byteOffset, 0u);
            EXPECT_EQ(e.firstByteValidBits, 8u);
        }
        EXPECT_LE(e.firstByteValidBits, 8u) << "entry " << k;
        // An entry of 0 valid bits starts with the data byte after its byte.
        if (e.firstByteValidBits == 0) {
            e.byteOffset += scan[e.byteOffset] == 0xFF ? 2 : 1;
            e.firstByteValidBits = 8;
        }
        const APP1_ENTRY& w = (*walked)[k];
        EXPECT_EQ(e.byteOffset, w.byteOffset) << "entry " << k;
        EXPECT_EQ(e.firstByteValidBits, w.firstByteValidBits) << "entry " << k;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(e.prediction[c], w.prediction[c]) << "entry " << k << " component " << c;
        EXPECT_EQ(e.startMbRow, w.startMbRow) << "entry " << k;
        EXPECT_EQ(e.mbRowCount, w.mbRowCount) << "entry " << k;
    }
    // After the scan: zero bits to the byte's end, then at least eight zero
    // bytes up to the EOI (the serial coder's flush adds a few, and a join
    // that ends on a byte boundary leaves one empty byte before them).
    size_t tail = header + end.byte;
    if (end.used > 0) {
        EXPECT_EQ(b[tail] & ((1 << (8 - end.used)) - 1), 0) << "bits after the scan";
        ++tail;
    }
    ASSERT_LE(tail + 8 + 2, size);
    for (size_t i = tail; i + 2 < size; ++i)
        ASSERT_EQ(b[i], 0) << "byte " << i - tail << " after the scan";
    if (l.joined) {
        EXPECT_LE(size - 2 - tail, 9u);
    }
}

// Samples of 0 and 255 at random: at the finest quality their segments need
// more than the slots hold, so the threaded core recodes them.
Picture NoisePicture(uint32_t W, uint32_t H)
{
    Picture p(QV_FORMAT_UYVY, W, H);
    uint64_t s = 0x2545F4914F6CDD1Dull;
    for (uint8_t& b : p.buffer) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        b = (s >> 29) & 1 ? 255 : 0;
    }
    return p;
}

TEST(QvmjEncoderOracle, LibjpegReadsTheQuantisedBlocksAndTheLayoutHolds)
{
    struct Case {
        uint32_t W, H;
        eColorFormat format;
        eMode readMode, encMode;
        uint32_t quality, flags;
        size_t threads;
        bool noise;
    };
    const Case cases[] = {
        {720, 576, QV_FORMAT_UYVY, Frame, Frame, 8000, 0, 4, false},
        {720, 576, QV_FORMAT_BGRA, Frame, Fields, 10000, kShift, 3, false},
        {1920, 1080, QV_FORMAT_YVYU, Frame, Fields, 5000, 0, 8, false},
        {720, 576, QV_FORMAT_Y16, Frame, Frame, 1000, 0, 0, false},
        {728, 570, QV_FORMAT_BGR, Fields, Fields, 9000, kSwap, 2, false},
        {728, 570, QV_FORMAT_YUY2, Frame, Fields, 7000, kShift | kSwap, 0, false},
        {96, 40, QV_FORMAT_Y16, Fields, Fields, 6000, kSwap, 0, false},
        {64, 12, QV_FORMAT_YUY2, Frame, Frame, 10000, 0, 2, false},
        {720, 48, QV_FORMAT_UYVY, Frame, Fields, 10000, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FormatName(c.format)) + " " + std::to_string(c.W) + "x" + std::to_string(c.H) +
                     (c.encMode == Fields ? " fields" : "") + (c.readMode == Fields ? " from field images" : "") +
                     " flags " + std::to_string(c.flags) + " q" + std::to_string(c.quality) + " threads " +
                     std::to_string(c.threads) + (c.noise ? " noise" : ""));
        const Picture src = c.noise ? NoisePicture(c.W, c.H) : Converted(UyvyPicture(c.W, c.H), c.format);
        EncodeOptions o;
        o.readMode = c.readMode;
        o.encMode = c.encMode;
        o.quality = c.quality;
        o.flags = c.flags;
        o.threads = c.threads;
        const Encoded e = Encode(src, o);
        ASSERT_EQ(e.hr, S_OK);
        CEncoderQVMJSingleThread tables;
        ASSERT_EQ(tables.Init(nullptr, nullptr), S_OK);
        ASSERT_EQ(tables.SetQuality(c.quality), S_OK);
        const uint32_t pictures = c.encMode == Fields ? 2 : 1;
        for (uint32_t p = 0; p < pictures; ++p) {
            SCOPED_TRACE("picture " + std::to_string(p));
            const std::vector<uint8_t> jpeg = PictureBytes(e, int(p));
            CheckPicture(jpeg, Layout{p, pictures, c.W, c.H / pictures, e.entries[p], c.threads > 0,
                                      tables.LumaQT(), tables.ChromaQT()});
            const LibjpegBlocks got = ReadCoefficients(jpeg);
            ASSERT_EQ(got.fatal, "");
            for (int w : got.warnings)
                EXPECT_EQ(w, JWRN_EXTRANEOUS_DATA) << "libjpeg warning " << w;
            EXPECT_EQ(got.width, c.W);
            EXPECT_EQ(got.height, c.H / pictures);
            ASSERT_EQ(got.blocks.size(), 3u);
            const auto want = QuantisedBlocks(CodedPicture(src, p, pictures, c.flags, c.readMode), c.quality);
            for (int ci = 0; ci < 3; ++ci) {
                ASSERT_EQ(got.blocks[ci].size(), want[ci].size()) << "component " << ci;
                size_t first = 0;
                while (first < want[ci].size() && got.blocks[ci][first] == want[ci][first])
                    ++first;
                EXPECT_EQ(first, want[ci].size()) << "component " << ci << ": first difference in block " << first / 64
                                                  << " at coefficient " << first % 64;
            }
        }
    }
}

} // namespace

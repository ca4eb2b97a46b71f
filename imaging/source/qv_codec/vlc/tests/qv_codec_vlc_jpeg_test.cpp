// JPEG and KSXD block VLC coding against libjpeg-turbo's coefficient API:
// pictures written from seeded coefficients decode to those coefficients on
// every row, our encoding equals libjpeg's entropy bytes and reads back
// through libjpeg, KSXD is the same bits unstuffed in words, and joined
// segments equal one stream. Then the known cases of the stream functions.
#include "qv_codec/qv_codec_vlc.h"
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_checkers.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_test_util.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace qv_codec_test;

// A YCbCr picture as coefficient blocks, per component in raster block order.
struct Picture {
    // The divisions below drop remainders, so width has to be a multiple of 16 and height a
    // multiple of 8 * vY. The test geometries keep to that.
    int width, height;
    int vY; // 1: 4:2:2 (H2V1), 2: 4:2:0
    std::vector<Block> comp[3];
    // Chroma is halved horizontally in both formats: a width of 48 has 6 luma blocks and 3 chroma
    // blocks a row.
    int blocksWide(int ci) const { return ci == 0 ? width / 8 : width / 16; }
    // Chroma height follows vY: with 32 rows there are 4 chroma block rows for vY 1 and 2 for vY
    // 2.
    int blocksHigh(int ci) const { return ci == 0 ? height / 8 : height / (8 * vY); }
    // An MCU covers 16 by 8 * vY pixels, so 112 x 32 in 4:2:0 has 7 * 2 = 14.
    int mcus() const { return (width / 16) * (height / (8 * vY)); }
    // The blocks of MCU m in stream order, with their component.
    std::vector<std::pair<int, Block*>> mcu(int m)
    {
        // Column and row of the MCU: at a width of 112, MCU 8 is column 1 of row 1.
        const int mx = m % (width / 16), my = m / (width / 16);
        std::vector<std::pair<int, Block*>> out;
        // Luma comes first, left to right and then down, 2 * vY blocks, followed by one block of
        // each chroma component. The pointers lead into comp, so they hold only until one of those
        // vectors is resized.
        for (int y = 0; y < vY; ++y)
            for (int x = 0; x < 2; ++x)
                out.push_back({0, &comp[0][(my * vY + y) * blocksWide(0) + mx * 2 + x]});
        out.push_back({1, &comp[1][my * blocksWide(1) + mx]});
        out.push_back({2, &comp[2][my * blocksWide(2) + mx]});
        return out;
    }
};

// Fills each component with blocks of random shape. The coefficients are the picture; there are no
// pixels and no transform in these tests.
Picture random_picture(std::mt19937_64& rng, int width, int height, int vY)
{
    Picture p{width, height, vY, {}};
    std::uniform_int_distribution<int> dc(-1020, 1020), shape(0, std::size(kShapes) - 1);
    for (int ci = 0; ci < 3; ++ci) {
        p.comp[ci].resize(p.blocksWide(ci) * p.blocksHigh(ci));
        for (auto& b : p.comp[ci]) {
            // Alternating extremes give DC differences up to 2040.
            b.c[0] = static_cast<int16_t>(rng() % 3 == 0 ? (rng() % 2 ? 1020 : -1020) : dc(rng));
            random_ac(b.c, kShapes[shape(rng)], rng);
        }
    }
    return p;
}

// Writes the coefficients straight into a JPEG file through libjpeg's transcoding calls, so no
// transform or quantisation can alter them.
std::vector<uint8_t> libjpeg_write(Picture& pic)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = pic.width;
    c.image_height = pic.height;
    c.input_components = 3;
    c.in_color_space = JCS_YCbCr;
    // The defaults depend on in_color_space, so that is set first, and they set the sampling
    // factors, so those are changed afterwards.
    jpeg_set_defaults(&c);
    // Keeps the standard Huffman tables. With optimised tables libjpeg would pick codes to suit
    // the picture, and its bytes could not be compared with ours.
    c.optimize_coding = FALSE;
    c.comp_info[0].h_samp_factor = 2;
    c.comp_info[0].v_samp_factor = pic.vY;
    for (int ci = 1; ci < 3; ++ci)
        c.comp_info[ci].h_samp_factor = c.comp_info[ci].v_samp_factor = 1;
    unsigned int ones[64];
    std::fill(std::begin(ones), std::end(ones), 1u);
    // Steps of one at scale 100, so a reader that multiplies by the table gets the same
    // coefficients.
    jpeg_add_quant_table(&c, 0, ones, 100, TRUE);
    jpeg_add_quant_table(&c, 1, ones, 100, TRUE);
    jvirt_barray_ptr arrays[3];
    // The arrays must be requested before jpeg_write_coefficients, which allocates them along with
    // libjpeg's own. The last argument is the number of block rows accessed at a time, so luma
    // needs vY.
    for (int ci = 0; ci < 3; ++ci)
        arrays[ci] = c.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE, TRUE,
                                                pic.blocksWide(ci), pic.blocksHigh(ci), ci == 0 ? pic.vY : 1);
    jpeg_write_coefficients(&c, arrays);
    // Filling the arrays after jpeg_write_coefficients is in time, because the entropy coding runs
    // only in jpeg_finish_compress.
    for (int ci = 0; ci < 3; ++ci)
        for (int by = 0; by < pic.blocksHigh(ci); ++by) {
            // TRUE asks for write access; without it libjpeg need not keep what is stored through
            // the pointer.
            JBLOCKARRAY rows =
                c.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&c), arrays[ci], by, 1, TRUE);
            for (int bx = 0; bx < pic.blocksWide(ci); ++bx)
                for (int k = 0; k < 64; ++k)
                    rows[0][bx][k] = pic.comp[ci][by * pic.blocksWide(ci) + bx].c[k];
        }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The bytes are copied out before the free. jpeg_mem_dest allocated the buffer with malloc and
    // jpeg_destroy_compress does not release it, so that is left to the caller.
    std::vector<uint8_t> out(mem, mem + size);
    free(mem);
    return out;
}

// The entropy-coded bytes of the one scan, stuffing included.
std::vector<uint8_t> scan_of(const std::vector<uint8_t>& file)
{
    // Starts after the two SOI bytes, which carry no length field.
    size_t i = 2;
    // Hops from marker to marker. A segment's length counts its own two bytes but not the marker,
    // so a DQT with length 67 is a step of 69.
    while (i + 4 < file.size() && !(file[i] == 0xFF && file[i + 1] == 0xDA))
        i += 2 + (file[i + 2] << 8 | file[i + 3]);
    i += 2 + (file[i + 2] << 8 | file[i + 3]);
    size_t end = i;
    // 0xFF 0x00 is a data byte with its stuffing and is stepped over as a pair; 0xFF before
    // anything else is a marker and ends the scan. A restart marker would end it as well, but
    // these files have none.
    while (end + 1 < file.size() && !(file[end] == 0xFF && file[end + 1] != 0))
        end += file[end] == 0xFF ? 2 : 1;
    return {file.begin() + i, file.begin() + end};
}

// Our stream as a file: SOI, DQT of ones, SOF0, SOS, the data, EOI; the
// Annex K tables are what a decoder takes without DHT.
std::vector<uint8_t> wrap(const Picture& pic, const std::vector<uint8_t>& scan)
{
    std::vector<uint8_t> f = {0xFF, 0xD8};
    // Two tables of ones, numbers 0 and 1. The length 67 is 2 bytes for itself, 1 for the table
    // number and 64 entries.
    for (int t = 0; t < 2; ++t) {
        f.insert(f.end(), {0xFF, 0xDB, 0, 67, static_cast<uint8_t>(t)});
        f.insert(f.end(), 64, 1);
    }
    // Length 17 is 8 fixed bytes and 3 for each of three components. Luma sampling is 2
    // horizontally and vY vertically, so 4:2:0 gives 0x22; both chroma components use 0x11 and
    // quantisation table 1.
    f.insert(f.end(), {0xFF, 0xC0, 0, 17, 8, static_cast<uint8_t>(pic.height >> 8), static_cast<uint8_t>(pic.height),
                       static_cast<uint8_t>(pic.width >> 8), static_cast<uint8_t>(pic.width), 3, 1,
                       static_cast<uint8_t>(0x20 | pic.vY), 0, 2, 0x11, 1, 3, 0x11, 1});
    // Luma takes DC and AC table 0 and chroma table 1 (0x11). The closing 0, 63, 0 is the full
    // spectral range of a sequential scan.
    f.insert(f.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    f.insert(f.end(), scan.begin(), scan.end());
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// Reads the coefficients back without an inverse transform. vY comes from the caller, as it fixes
// the layout of the returned picture and is not taken from the file.
Picture libjpeg_read(const std::vector<uint8_t>& file, int vY)
{
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    // This decodes the whole file into arrays owned by the decompressor, so they have to be copied
    // before it is finished and destroyed.
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    Picture p{static_cast<int>(d.image_width), static_cast<int>(d.image_height), vY, {}};
    for (int ci = 0; ci < 3; ++ci) {
        p.comp[ci].resize(p.blocksWide(ci) * p.blocksHigh(ci));
        for (int by = 0; by < p.blocksHigh(ci); ++by) {
            JBLOCKARRAY rows =
                d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[ci], by, 1, FALSE);
            for (int bx = 0; bx < p.blocksWide(ci); ++bx)
                for (int k = 0; k < 64; ++k)
                    p.comp[ci][by * p.blocksWide(ci) + bx].c[k] = static_cast<int16_t>(rows[0][bx][k]);
        }
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return p;
}

// Picture size in pixels and the vertical luma sampling factor.
struct Geometry {
    int width, height, vY;
};
// From a single MCU in either format up to 32 MCUs. Widths are multiples of 16 and heights
// multiples of 8 * vY, as Picture needs.
constexpr Geometry kGeometries[] = {{16, 8, 1}, {48, 16, 1}, {256, 16, 1}, {16, 16, 2}, {112, 32, 2}, {256, 32, 2}};

// Decodes the MCUs [first, pic.mcus()) of a stream into pic's layout,
// luma rows a and chroma rows b switching with row 0 block by block.
template <class Luma, class Chroma>
void decode_mcus(Picture& out, QV_DECODE_VLC_CONTEXT* ctx, int first, int32_t pred[3], size_t lumaRow,
                 size_t chromaRow, std::vector<uint32_t>& levels)
{
    // Counts decoded blocks over both components; its parity chooses between the row under test
    // and row 0, so each has to continue from the context the other left.
    int n = 0;
    for (int m = first; m < out.mcus(); ++m)
        for (auto [ci, b] : out.mcu(m)) {
            // The callers start from a copy of the expected picture. Without the clearing, a
            // decoder that stored nothing would appear to be right.
            std::memset(b->c, 0, sizeof b->c);
            uint32_t l = 0;
            const bool useRow = (n++ % 2) == 0;
            if (ci == 0)
                Luma::table[useRow ? lumaRow : 0].pFunction(b->c, &l, &pred[0], ctx);
            else
                Chroma::table[useRow ? chromaRow : 0].pFunction(b->c, &l, &pred[ci], ctx);
            // Levels are added in decode order, starting with the first decoded MCU, and
            // expect_same_picture walks the blocks in the same order.
            levels.push_back(l);
        }
}

// Compares the MCUs from first on, 128 bytes (64 coefficients) a block. m starts at first but n at
// 0, since levels holds only what was decoded. ASSERT here leaves just this function, and the
// calling test carries on.
void expect_same_picture(Picture& want, Picture& got, const std::vector<uint32_t>& levels, int first,
                         const std::string& what)
{
    int n = 0;
    for (int m = first; m < want.mcus(); ++m) {
        auto a = want.mcu(m), b = got.mcu(m);
        for (size_t i = 0; i < a.size(); ++i, ++n) {
            ASSERT_EQ(0, std::memcmp(a[i].second->c, b[i].second->c, 128)) << what << " mcu " << m << " block " << i;
            ASSERT_EQ(levels[n], levels_of(a[i].second->c)) << what << " mcu " << m << " block " << i;
        }
    }
}

// Table indices of the rows this processor can run. Callers use size() - 1 as an index, so the
// list must not be empty.
template <class Impl>
std::vector<size_t> runnable_rows()
{
    std::vector<size_t> rows;
    qvts::for_each_runnable_row<Impl>([&](const auto& r) { rows.push_back(r.index); });
    return rows;
}

using LumaJ = qv_decode_luma_block_jpeg_16s_namespace::impl;
using ChromaJ = qv_decode_chroma_block_jpeg_16s_namespace::impl;

TEST(JpegOracle, LibjpegPicturesDecodeOnEveryRow)
{
    auto& rng = qvts::test_rng();
    const auto lumaRows = runnable_rows<LumaJ>(), chromaRows = runnable_rows<ChromaJ>();
    for (const auto& g : kGeometries) {
        Picture pic = random_picture(rng, g.width, g.height, g.vY);
        const auto scan = scan_of(libjpeg_write(pic));
        // Walks both lists at once; the shorter one repeats its last row. With three luma rows and
        // two chroma rows the third pass takes chroma's second again.
        for (size_t r = 0; r < std::max(lumaRows.size(), chromaRows.size()); ++r) {
            const size_t lr = lumaRows[std::min(r, lumaRows.size() - 1)];
            const size_t cr = chromaRows[std::min(r, chromaRows.size() - 1)];
            qvts::GuardedBuffer buf(scan.size());
            uint8_t* p = buf.place(scan.size(), qvts::kEndAtGuard);
            std::memcpy(p, scan.data(), scan.size());
            QV_DECODE_VLC_CONTEXT ctx;
            qvInitVLCDecoding_JPEG(&ctx, p, scan.size());
            // The copy supplies sizes and layout only; decode_mcus clears each block before
            // decoding into it.
            Picture got = pic;
            int32_t pred[3] = {0, 0, 0};
            std::vector<uint32_t> levels;
            decode_mcus<LumaJ, ChromaJ>(got, &ctx, 0, pred, lr, cr, levels);
            expect_same_picture(pic, got, levels, 0, "whole scan, rows " + std::to_string(lr) + "/" + std::to_string(cr));
            // After the last MCU the luma predictor must equal the DC of the last luma block,
            // which is also the last in raster order.
            EXPECT_EQ(pred[0], pic.comp[0].back().c[0]);
        }
    }
}

// A segment may start inside a byte: from a random MCU boundary, the rest of
// the scan restuffed with 0..8 valid bits in its first byte.
TEST(JpegOracle, SegmentsFromAnyBitOffset)
{
    auto& rng = qvts::test_rng();
    for (const auto& g : kGeometries) {
        Picture pic = random_picture(rng, g.width, g.height, g.vY);
        const auto scan = scan_of(libjpeg_write(pic));
        // Stuffing depends on how bits fall into bytes, so cutting at a bit position has to work
        // on unstuffed data and stuff the result again.
        const auto plain = unstuff(scan.data(), scan.size());
        for (int rep = 0; rep < 6; ++rep) {
            // Between 0 and mcus() - 1, so at least one MCU is left to decode.
            const int first = static_cast<int>(rng() % pic.mcus());
            // Bit position of MCU `first`: encode the MCUs before it.
            std::vector<uint8_t> head(first * 6 * 420 + 64);
            QV_ENCODE_VLC_CONTEXT e;
            qvInitVLCEncoding_JPEG(&e, head.data());
            // Besides giving the bit position, encoding the head leaves here the predictors the
            // decoder needs at MCU first.
            int32_t pred[3] = {0, 0, 0};
            for (int m = 0; m < first; ++m)
                for (auto [ci, b] : pic.mcu(m))
                    (ci == 0 ? qvEncodeVLCLumaBlock_JPEG_16s : qvEncodeVLCChromaBlock_JPEG_16s)(
                        &e, b->c, levels_of(b->c), &pred[ci]);
            // Refresh moves the complete bytes to memory without padding, so fewer than 8 bits
            // remain in the cache for the sum below.
            qvRefreshVCLEncoding_JPEG(&e);
            // Complete bytes without stuffing, times 8, plus the cached bits: 5 bytes and 3 bits
            // leave numBits at 61 and give 43. The MCU then starts in byte 5 with 8 - 3 = 5 valid
            // bits.
            const size_t bitPos = unstuff(head.data(), e.pbDestination - head.data()).size() * 8 + (64 - e.numBits);
            size_t byte = bitPos / 8;
            uint32_t valid = 8 - bitPos % 8;
            // At a byte boundary the segment can start with 8 valid bits, or one byte earlier with
            // none; both are tried, except at the very start, where there is no earlier byte.
            if (valid == 8 && byte > 0 && rng() % 2) {
                --byte; // the whole previous byte stale
                valid = 0;
            }
            std::vector<uint8_t> seg(plain.begin() + byte, plain.end());
            // Mixes random ones into the bits before the MCU, which the decoder must ignore: with
            // 5 valid bits the mask is 0xE0, the top three. With 8 valid bits nothing is stale and
            // the byte stays as it is.
            seg[0] = static_cast<uint8_t>(seg[0] | (valid < 8 ? (rng() & (0xFF00u >> (8 - valid)) & 0xFF) : 0));
            // Stuffed after the change, because the first byte may only now have become 0xFF.
            seg = stuff(seg);
            qvts::GuardedBuffer buf(seg.size());
            uint8_t* p = buf.place(seg.size(), qvts::kEndAtGuard);
            std::memcpy(p, seg.data(), seg.size());
            QV_DECODE_VLC_CONTEXT ctx;
            qvInitVLCDecodingOffset_JPEG(&ctx, p, seg.size(), valid);
            Picture got = pic;
            std::vector<uint32_t> levels;
            // Row 0 is enough here, as the start inside a byte is done by the initialiser; pred
            // carries the values the head left.
            decode_mcus<LumaJ, ChromaJ>(got, &ctx, first, pred, 0, 0, levels);
            expect_same_picture(pic, got, levels, first, "from mcu " + std::to_string(first) + " valid " +
                                                             std::to_string(valid));
        }
    }
}

// Our stream of a picture, refreshed: bytes up to the partial byte, and the
// number of bits in it.
std::vector<uint8_t> our_scan(Picture& pic, uint32_t& partialBits, bool useEntries = true, size_t lumaRow = 0,
                              size_t chromaRow = 0)
{
    // Room for six blocks an MCU, the 4:2:0 count; 4:2:2 uses four.
    std::vector<uint8_t> out(pic.mcus() * 6 * 420 + 64, 0xEE);
    QV_ENCODE_VLC_CONTEXT e;
    qvInitVLCEncoding_JPEG(&e, out.data());
    int32_t pred[3] = {0, 0, 0};
    int n = 0;
    for (int m = 0; m < pic.mcus(); ++m)
        for (auto [ci, b] : pic.mcu(m)) {
            const bool row = (n++ % 2) == 0;
            // With useEntries the public entry points encode and the row arguments have no effect;
            // otherwise the given rows alternate with row 0.
            if (useEntries)
                (ci == 0 ? qvEncodeVLCLumaBlock_JPEG_16s : qvEncodeVLCChromaBlock_JPEG_16s)(&e, b->c, levels_of(b->c),
                                                                                          &pred[ci]);
            else if (ci == 0)
                qv_encode_vlc_luma_block_jpeg_16s_namespace::impl::table[row ? lumaRow : 0].pFunction(
                    &e, b->c, levels_of(b->c), &pred[0]);
            else
                qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl::table[row ? chromaRow : 0].pFunction(
                    &e, b->c, levels_of(b->c), &pred[ci]);
        }
    qvRefreshVCLEncoding_JPEG(&e);
    // 0 to 7 bits, as the refresh has already stored the complete bytes.
    partialBits = 64 - e.numBits;
    // The refresh also writes the partial byte at pbDestination without moving past it, so one
    // byte is added when there is one. Its unused low bits are zero.
    out.resize(e.pbDestination - out.data() + (partialBits ? 1 : 0));
    return out;
}

TEST(JpegOracle, EncodingEqualsLibjpegAndReadsBack)
{
    auto& rng = qvts::test_rng();
    const auto lumaRows = runnable_rows<qv_encode_vlc_luma_block_jpeg_16s_namespace::impl>();
    const auto chromaRows = runnable_rows<qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl>();
    for (const auto& g : kGeometries) {
        Picture pic = random_picture(rng, g.width, g.height, g.vY);
        auto theirs = scan_of(libjpeg_write(pic));
        for (size_t r = 0; r < std::max(lumaRows.size(), chromaRows.size()); ++r) {
            uint32_t partial = 0;
            // Indices are clamped as in the decoding test, so both row lists are used up to their
            // ends.
            auto ours = our_scan(pic, partial, false, lumaRows[std::min(r, lumaRows.size() - 1)],
                                 chromaRows[std::min(r, chromaRows.size() - 1)]);
            // libjpeg pads with 1-bits, we with 0-bits; a padded 0xFF is stuffed.
            auto mine = ours;
            if (partial) {
                // With 3 bits in the last byte, (1 << 5) - 1 = 0x1F turns the five padding bits
                // into ones.
                mine.back() |= static_cast<uint8_t>((1u << (8 - partial)) - 1);
                if (mine.back() == 0xFF)
                    mine.push_back(0);
            }
            ASSERT_EQ(mine, theirs) << g.width << "x" << g.height << " v" << g.vY << " row " << r;
        }
        uint32_t partial = 0;
        // The file is wrapped with our zero padding unchanged; a decoder stops after the last MCU
        // and does not look at it.
        Picture back = libjpeg_read(wrap(pic, our_scan(pic, partial)), g.vY);
        for (int ci = 0; ci < 3; ++ci)
            for (size_t i = 0; i < pic.comp[ci].size(); ++i)
                ASSERT_EQ(0, std::memcmp(pic.comp[ci][i].c, back.comp[ci][i].c, 128)) << "component " << ci << " block " << i;
    }
}

// KSXD carries the same bits, unstuffed, in little-endian 16-bit words, and
// decodes to the same blocks.
TEST(KsxdStream, IsTheJpegBitsInWords)
{
    auto& rng = qvts::test_rng();
    for (bool luma : {true, false})
        for (int rep = 0; rep < 8; ++rep) {
            const auto blocks = random_blocks(rng, 1 + rng() % 30);
            // Both streams come from the reference encoders and the same blocks, so only the
            // packing may differ.
            const auto jpeg = encoded_stream(StreamKind::jpeg, luma, blocks);
            const auto ksxd = encoded_stream(StreamKind::ksxd, luma, blocks);
            auto plain = unstuff(jpeg.data(), jpeg.size());
            // Drop the trailing zeros of both flushes, then compare the bits.
            while (!plain.empty() && plain.back() == 0)
                plain.pop_back();
            std::vector<uint8_t> fromWords;
            // A word holds the earlier bits in its high byte, which is second in little-endian
            // memory, so each pair is swapped to get the bytes in bit order.
            for (size_t i = 0; i + 1 < ksxd.size(); i += 2) {
                fromWords.push_back(ksxd[i + 1]);
                fromWords.push_back(ksxd[i]);
            }
            // Real zero bytes at the end of the data go too, but from both sides alike, so the
            // comparison stays fair.
            while (!fromWords.empty() && fromWords.back() == 0)
                fromWords.pop_back();
            ASSERT_EQ(plain, fromWords);

            std::vector<uint16_t> words(ksxd.size() / 2);
            // Copied because a byte vector does not promise the alignment that reading 16-bit
            // words needs.
            std::memcpy(words.data(), ksxd.data(), ksxd.size());
            QV_DECODE_VLC_CONTEXT kc, jc;
            // KSXD is given a length in words, JPEG one in bytes.
            qvInitVLCDecoding_KSXD(&kc, words.data(), words.size());
            qvInitVLCDecoding_JPEG(&jc, jpeg.data(), jpeg.size());
            int32_t pk = 0, pj = 0;
            for (const auto& b : blocks) {
                Block k{}, j{};
                uint32_t lk = 0, lj = 0;
                (luma ? qvDecodeVLCLumaBlock_KSXD_16s : qvDecodeVLCChromaBlock_KSXD_16s)(k.c, &lk, &pk, &kc);
                (luma ? qvDecodeVLCLumaBlock_JPEG_16s : qvDecodeVLCChromaBlock_JPEG_16s)(j.c, &lj, &pj, &jc);
                // Compared with the source blocks as well as with each other, so a mistake shared
                // by the two decoders would still show.
                ASSERT_EQ(0, std::memcmp(k.c, b.c, 128));
                ASSERT_EQ(0, std::memcmp(j.c, b.c, 128));
                ASSERT_EQ(lk, lj);
                ASSERT_EQ(pk, pj);
            }
        }
}

// Segments encoded apart and joined equal the one stream, on every row.
TEST(JpegJoin, SplitAtMcusEqualsOneStream)
{
    auto& rng = qvts::test_rng();
    const auto rows = runnable_rows<qv_copy_bit_stream_jpeg_namespace::impl>();
    for (const auto& g : kGeometries) {
        Picture pic = random_picture(rng, g.width, g.height, g.vY);
        uint32_t partial = 0;
        const auto whole = our_scan(pic, partial);
        for (size_t row : rows) {
            // Segment boundaries at random MCUs.
            std::vector<int> cuts = {0};
            // Each inner MCU boundary is a cut with a chance of one in three, so segments vary in
            // length and some pictures stay whole.
            for (int m = 1; m < pic.mcus(); ++m)
                if (rng() % 3 == 0)
                    cuts.push_back(m);
            cuts.push_back(pic.mcus());
            std::vector<uint8_t> frame(whole.size() + 64, 0xEE);
            uint8_t* dst = nullptr;
            uint32_t freeBits = 0;
            // The predictors run on across the cuts. Starting them at zero for each segment would
            // give other DC codes, and the joined stream could not equal the whole one.
            int32_t pred[3] = {0, 0, 0};
            for (size_t s = 0; s + 1 < cuts.size(); ++s) {
                std::vector<uint8_t> seg(size_t(cuts[s + 1] - cuts[s]) * 6 * 420 + 64, 0);
                QV_ENCODE_VLC_CONTEXT e;
                // The first segment is encoded straight into the frame; later ones go to their own
                // buffer and are joined on.
                qvInitVLCEncoding_JPEG(&e, s == 0 ? frame.data() : seg.data());
                for (int m = cuts[s]; m < cuts[s + 1]; ++m)
                    for (auto [ci, b] : pic.mcu(m))
                        (ci == 0 ? qvEncodeVLCLumaBlock_JPEG_16s : qvEncodeVLCChromaBlock_JPEG_16s)(
                            &e, b->c, levels_of(b->c), &pred[ci]);
                qvRefreshVCLEncoding_JPEG(&e);
                const uint32_t pending = 64 - e.numBits;
                // With no bits pending the last data byte is the one before pbDestination, or the
                // zero stuffed after a final 0xFF; the join goes on from either.
                uint8_t* last = pending ? e.pbDestination : e.pbDestination - 1;
                if (s == 0) {
                    dst = last;
                    // 3 pending bits leave 5 free. With none pending the last byte is full, so 0
                    // are free.
                    freeBits = 8 - (pending ? pending : 8);
                    continue;
                }
                // The length includes the partial byte, whose number of valid bits is passed
                // separately.
                const size_t size = last + 1 - seg.data();
                // The rows take only 1 to 7 free bits. At 0 or 8 there is nothing to shift, and
                // the entry point is called instead.
                if (freeBits % 8 != 0)
                    qv_copy_bit_stream_jpeg_namespace::impl::table[row].pFunction(&dst, &freeBits, seg.data(), size,
                                                                                 pending ? pending : 8);
                else
                    qvCopyBitStream_JPEG(&dst, &freeBits, seg.data(), size, pending ? pending : 8);
            }
            // A join that fills its last byte exactly points at the empty byte after it.
            const std::vector<uint8_t> joined(frame.data(), dst + (freeBits == 8 ? 0 : 1));
            ASSERT_EQ(joined, whole) << g.width << "x" << g.height << " row " << row;
            // Taken modulo 8 because a full last byte can be reported as 0 free, or as 8 free in
            // the empty byte after it.
            EXPECT_EQ(freeBits % 8, partial ? 8 - partial : 0);
        }
    }
}

// The join against a bit-list model, every F and V, sources full of 0xFF.
TEST(JpegJoin, EveryFreeAndValidPairMatchesTheBitModel)
{
    auto& rng = qvts::test_rng();
    const auto rows = runnable_rows<qv_copy_bit_stream_jpeg_namespace::impl>();
    for (size_t row : rows)
        for (uint32_t f = 0; f <= 8; ++f)
            for (uint32_t v = 1; v <= 8; ++v)
                for (int ones = 0; ones < 2; ++ones) {
                    const auto src = join_source(rng, 1 + rng() % 30, v, ones);
                    // The output so far: some stuffed bytes, the last with 8 - f bits.
                    std::vector<uint8_t> headPlain(1 + rng() % 4);
                    for (auto& b : headPlain)
                        b = ones && rng() % 2 ? 0xFF : static_cast<uint8_t>(rng());
                    // Clears the f free bits: for f = 3, 0xFF00 >> 5 has the low byte 0xF8. f = 0
                    // keeps the whole byte and f = 8 keeps none of it.
                    headPlain.back() &= static_cast<uint8_t>(0xFF00u >> (8 - f));
                    if (f == 8)
                        headPlain.back() = 0;
                    const auto head = stuff(headPlain);
                    // Twice the source allows for every joined byte being stuffed; the fill 0xEE
                    // tells untouched bytes from written zeros.
                    std::vector<uint8_t> out(head.size() + 2 * src.size() + 8, 0xEE);
                    std::memcpy(out.data(), head.data(), head.size());
                    // A final 0xFF of the head (f 0) keeps its stuffing as the current byte.
                    uint8_t* dst = out.data() + head.size() - 1;
                    if (f == 8)
                        out[head.size() - 1] = 0;
                    uint32_t freeBits = f;
                    // Only the entry point takes 0 and 8 free bits, so those two cases do not
                    // depend on the row.
                    if (f % 8 == 0)
                        qvCopyBitStream_JPEG(&dst, &freeBits, src.data(), src.size(), v);
                    else
                        qv_copy_bit_stream_jpeg_namespace::impl::table[row].pFunction(&dst, &freeBits, src.data(),
                                                                                     src.size(), v);
                    // Model: the bits of both, concatenated, restuffed.
                    const size_t headBits = headPlain.size() * 8 - f;
                    Bits bits = Bits::of_bytes(headPlain, headBits);
                    const auto srcPlain = unstuff(src.data(), src.size());
                    // The source's last byte has v valid bits, so 8 - v are taken off the
                    // unstuffed length.
                    const Bits sb = Bits::of_bytes(srcPlain, srcPlain.size() * 8 - (8 - v));
                    bits.v.insert(bits.v.end(), sb.v.begin(), sb.v.end());
                    auto want = stuff(bits.bytes());
                    // 13 head bits and 10 source bits make 23, which is 7 modulo 8 and leaves 1
                    // free. The outer modulo turns 8 into 0.
                    const uint32_t wantFree = (8 - bits.v.size() % 8) % 8;
                    // A join that fills its last byte exactly leaves an empty current byte.
                    const std::vector<uint8_t> got(out.data(), dst + (freeBits == 8 ? 0 : 1));
                    SCOPED_TRACE("row " + std::to_string(row) + " F " + std::to_string(f) + " V " +
                                 std::to_string(v) + (ones ? " ones" : ""));
                    ASSERT_EQ(got, want);
                    EXPECT_EQ(freeBits % 8, wantFree);
                    if (freeBits == 8) {
                        // An empty current byte must be zero, the same state the f = 8 cases above
                        // start from, so the next join can continue there.
                        EXPECT_EQ(*dst, 0);
                    }
                }
}

// --- known cases -------------------------------------------------------

struct DecodeCase {
    // Each entry gives a raw stream, the state before the block and the state expected after it.
    const char* name;
    std::vector<uint8_t> bytes;
    bool luma;
    int32_t pred;
    uint32_t levels;
    int32_t predAfter;
    std::vector<std::pair<int, int>> coefficients; // zig-zag position, value
    uint32_t nextBits;                             // the 8 bits after the block
};

TEST(JpegDecodeCases, KnownBlocks)
{
    // The level count is the last position reached plus one: 1 for a lone DC, 17 after a ZRL,
    // which moves on 16 positions without storing a value. In the empty stream luma reads 00 as
    // run 0, size 1, and the zero level bit means -1, so all 63 AC positions fill up.
    const DecodeCase cases[] = {
        // 00 (size 0), 1010 (EOB), then 11 and zeros.
        {"dc_equal_eob", {0x2B, 0x00}, true, 77, 1, 77, {{0, 77}}, 0xC0},
        // Chroma 00, 00.
        {"chroma_dc_equal_eob", {0x0F, 0xF0}, false, -5, 1, -5, {{0, -5}}, 0xFF},
        // Luma: size 1 diff +1 (010 1), ZRL (11111111001), EOB 1010.
        {"zrl_then_eob", {0x5F, 0xF3, 0x40}, true, 0, 17, 1, {{0, 1}, {16, 0}}, 0x00},
        // Sixteen 1-bits where an AC code is expected.
        {"sixteen_ones", {0x3F, 0xFF, 0x00, 0xC0}, false, 3, 1, 3, {{0, 3}}, 0x00},
        // The stream bytes FF 00 are one 0xFF of data; FF D0 too.
        {"stuffing_ff00", {0x3F, 0xFF, 0x00, 0xC0}, true, 0, 1, 0, {{0, 0}}, 0x00},
        {"stuffing_ffd0", {0x3F, 0xFF, 0xD0, 0xC0}, true, 0, 1, 0, {{0, 0}}, 0x00},
        // Run out of data: luma reads -1 at every position.
        {"zero_bits", {}, true, 0, 64, 0, {{1, -1}, {30, -1}, {63, -1}}, 0x00},
        // Chroma DC of size 11 by counting: 11111111110 then 11 bits.
        {"chroma_dc_size11", {0xFF, 0x00, 0xDF, 0xFC}, false, 0, 1, 2047, {{0, 2047}}, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One byte more than the stream, so the empty case still has a buffer to point into.
        qvts::GuardedBuffer buf(c.bytes.size() + 1);
        uint8_t* p = buf.place(c.bytes.size(), qvts::kEndAtGuard);
        if (!c.bytes.empty())
            std::memcpy(p, c.bytes.data(), c.bytes.size());
        QV_DECODE_VLC_CONTEXT ctx;
        qvInitVLCDecoding_JPEG(&ctx, p, c.bytes.size());
        Block b{};
        uint32_t levels = 0;
        int32_t pred = c.pred;
        (c.luma ? qvDecodeVLCLumaBlock_JPEG_16s : qvDecodeVLCChromaBlock_JPEG_16s)(b.c, &levels, &pred, &ctx);
        EXPECT_EQ(levels, c.levels);
        EXPECT_EQ(pred, c.predAfter);
        // Cases name zig-zag positions, and ReorderTable turns them into indices in the block.
        for (auto [pos, value] : c.coefficients)
            EXPECT_EQ(b.c[QuovantSoftware::codec::ReorderTable[pos]], value) << "position " << pos;
        // The peek shows whether exactly the right number of bits was used. For sixteen_ones it
        // must be 0: the DC's 2 bits and all 16 ones are gone.
        QuovantSoftware::codec::vlc::jpeg_check_bits_available(&ctx, 8);
        EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 8), c.nextBits);
    }
}

TEST(JpegDecodeCases, PositionsNearTheEnd)
{
    // A coefficient at position 63 ends the block without an EOB; a run that
    // would pass 63 ends it with its level bits consumed.
    for (int last : {62, 63}) {
        // At 62 an EOB follows the coefficient, at 63 none does; these are the two sides of the
        // rule.
        Block src{};
        src.c[0] = 5;
        src.c[QuovantSoftware::codec::ReorderTable[last]] = -3;
        // A second block makes the position visible: if the first read an EOB that is not there,
        // or left one behind, this DC would not come out as 9.
        Block next{};
        next.c[0] = 9;
        std::vector<Block> blocks = {src, next};
        const auto s = encoded_stream(StreamKind::jpeg, true, blocks);
        QV_DECODE_VLC_CONTEXT ctx;
        qvInitVLCDecoding_JPEG(&ctx, s.data(), s.size());
        Block a{}, b{};
        uint32_t la = 0, lb = 0;
        int32_t pred = 0;
        qvDecodeVLCLumaBlock_JPEG_16s(a.c, &la, &pred, &ctx);
        qvDecodeVLCLumaBlock_JPEG_16s(b.c, &lb, &pred, &ctx);
        EXPECT_EQ(la, static_cast<uint32_t>(last + 1));
        EXPECT_EQ(0, std::memcmp(a.c, src.c, 128));
        EXPECT_EQ(b.c[0], 9);
        EXPECT_EQ(lb, 1u);
    }
    // Three ZRLs and run 11 size 1 put a coefficient at 60; then run 5 size
    // 2 would pass 63: levels 61, its level bits consumed, nothing stored.
    Bits bits;
    bits.put(0b00, 2);           // DC size 0
    for (int i = 0; i < 3; ++i)
        bits.put(0x7F9, 11);     // ZRL: 16, 32, 48
    // Three ZRLs reach position 48, and a run of 11 puts the coefficient at 48 + 11 + 1 = 60.
    bits.put(0b1111111001, 10);  // run 11 size 1 -> 60
    bits.put(1, 1);
    // 60 + 5 + 1 = 66 lies past 63, so the decoder must stop without storing outside the block.
    bits.put(0b11111110111, 11); // run 5 size 2
    bits.put(0b11, 2);
    bits.put(0b1010, 4);         // the bits after the block
    auto bytes = stuff(bits.bytes());
    QV_DECODE_VLC_CONTEXT ctx;
    qvInitVLCDecoding_JPEG(&ctx, bytes.data(), bytes.size());
    Block a{};
    uint32_t l = 0;
    int32_t pred = 0;
    qvDecodeVLCLumaBlock_JPEG_16s(a.c, &l, &pred, &ctx);
    EXPECT_EQ(l, 61u);
    EXPECT_EQ(a.c[QuovantSoftware::codec::ReorderTable[60]], 1);
    QuovantSoftware::codec::vlc::jpeg_check_bits_available(&ctx, 4);
    // 1010 here means that the code and its two level bits were used and nothing after them. It
    // also shows the block ended without reading these four bits as an EOB.
    EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 4), 0b1010u);
}

TEST(JpegDecodeCases, StreamStarts)
{
    const uint8_t s[] = {0xAB, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78};
    QV_DECODE_VLC_CONTEXT ctx;
    // 3 valid bits of 0xAB are 011. The bytes FF, 12 and 34 follow, with the stuffed zero dropped,
    // which makes 3 + 24 = 27 bits from five bytes of source.
    qvInitVLCDecodingOffset_JPEG(&ctx, s, sizeof s, 3);
    EXPECT_EQ(ctx.numBits, 27u);
    EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 27), (0x3u << 24) | 0xFF1234u);
    EXPECT_EQ(ctx.pbSource, s + 5);
    // With 0 valid bits the first byte is passed over completely and the four data bytes after it
    // give 32 bits.
    qvInitVLCDecodingOffset_JPEG(&ctx, s, sizeof s, 0);
    EXPECT_EQ(ctx.numBits, 32u);
    EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 32), 0xFF123456u);
    qvInitVLCDecodingOffset_JPEG(&ctx, s, 0, 5); // no stream: zero bits
    EXPECT_EQ(ctx.numBits, 32u);
    EXPECT_EQ(ctx.readyBits, 0u);
    qvInitVLCDecoding_JPEG(&ctx, s, 0);
    EXPECT_EQ(ctx.numBits, 32u);
    EXPECT_EQ(ctx.readyBits, 0u);
    EXPECT_EQ(ctx.pbSource, s);
    EXPECT_EQ(ctx.pbSourceEnd, s);

    // The alignment matters: the number of words the KSXD initialiser loads depends on whether the
    // address is a multiple of 4.
    alignas(4) const uint16_t w[6] = {0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x1111, 0x2222};
    qvInitVLCDecoding_KSXD(&ctx, w, 6);
    EXPECT_EQ(ctx.numBits, 32u);
    EXPECT_EQ(ctx.psSource, w + 2);
    // From w + 1, two bytes off, three words are loaded instead of two. That gives 48 bits and
    // leaves the source at w + 4, a multiple of 4 again.
    qvInitVLCDecoding_KSXD(&ctx, w + 1, 5);
    EXPECT_EQ(ctx.numBits, 48u);
    EXPECT_EQ(ctx.psSource, w + 4);
    EXPECT_EQ(QuovantSoftware::codec::vlc::peek_bits(&ctx, 32), 0x56789ABCu);
    // A stream shorter than the start's words reads zeros past its end.
    qvInitVLCDecoding_KSXD(&ctx, w + 1, 1);
    // The cache is filled as for 48 bits: the one real word is at the top and the two missing
    // words read as zero, while the source pointer stops at the end.
    EXPECT_EQ(ctx.readyBits, 0x5678ull << 32);
    EXPECT_EQ(ctx.psSource, w + 2);
}

TEST(JpegDecodeCases, PredictorBeyondSixteenBits)
{
    // Luma size 11 diff +2047 (111111110 + 11 ones), then EOB.
    Bits bits;
    // Nine code bits and eleven level bits; eleven ones are the largest value of size 11, +2047.
    bits.put(0x1FE, 9);
    bits.put(0x7FF, 11);
    bits.put(0b1010, 4);
    const auto bytes = stuff(bits.bytes());
    QV_DECODE_VLC_CONTEXT ctx;
    qvInitVLCDecoding_JPEG(&ctx, bytes.data(), bytes.size());
    Block b{};
    uint32_t l = 0;
    int32_t pred = 32000;
    qvDecodeVLCLumaBlock_JPEG_16s(b.c, &l, &pred, &ctx);
    // 32000 + 2047 = 34047 is kept in full in the 32-bit predictor. Only the stored coefficient
    // wraps to 16 bits, as -31489; wrapping the predictor too would change later differences.
    EXPECT_EQ(pred, 34047);
    EXPECT_EQ(b.c[0], static_cast<int16_t>(34047 - 65536));
}

// Every 16-bit pattern finds an AC item whose code is its prefix.
TEST(JpegTables, EveryPatternDecodes)
{
    using namespace QuovantSoftware::codec;
    // Both tables have the same layout, so the same look-up steps are used for each.
    for (auto* table : {jpeg_decode::vlcLumaACTable.data(), jpeg_decode::vlcChromaACTable.data()})
        for (uint32_t p = 0; p < 65536; ++p) {
            // Three steps: the top 8 bits unless they start with five ones, then the 7 bits after
            // those five, then the low 7 bits. 0xF800 gives 248 and then 0, so entry 256; 0xFFFF
            // gives 255 and then 127, so entry 384 + 127 = 511.
            const uint32_t b8 = p >> 8;
            const QV_VLC_AC_DECODE_ITEM_8U item =
                b8 < 248 ? table[b8]
                         : (((p >> 4) & 127) < 120 ? table[256 + ((p >> 4) & 127)] : table[384 + (p & 127)]);
            // A length of 0 would let a decoder meet a pattern and not move on, so even patterns
            // that belong to no code need a positive length.
            ASSERT_GT(item.codeLength, 0) << std::hex << p;
        }
}

TEST(JpegEncodeCases, KnownBits)
{
    // The expected bits are written as text, split into one literal a code; the compiler joins the
    // pieces.
    struct Case {
        const char* name;
        bool luma;
        int32_t pred;
        std::vector<std::pair<int, int>> coefficients;
        const char* bits;
    };
    // Negative levels are coded as the low bits of value - 1: -16 has size 5, and -17 & 31 is 15,
    // hence 01111. In the last case a run of 62 is three ZRLs (48) and a run of 14.
    const Case cases[] = {
        {"dc_equal", true, 9, {{0, 9}}, "00" "1010"},
        {"chroma_dc_equal", false, 9, {{0, 9}}, "00" "00"},
        {"diff_15", true, 0, {{0, 15}}, "101" "1111" "1010"},
        {"diff_16", true, 0, {{0, 16}}, "110" "10000" "1010"},
        {"diff_minus16", true, 0, {{0, -16}}, "110" "01111" "1010"},
        {"chroma_diff_16", false, 0, {{0, 16}}, "11110" "10000" "00"},
        // 40 zeros, then 1 at 41: two ZRLs and run 8 size 1 (111111000).
        {"run_40", true, 0, {{0, 0}, {41, 1}}, "00" "11111111001" "11111111001" "111111000" "1" "1010"},
        // Position 63: no EOB.
        {"last_position", true, 0, {{0, 0}, {63, -1}}, "00" "11111111001" "11111111001" "11111111001"
                                                            "1111111111101011" "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Block b{};
        for (auto [pos, v] : c.coefficients)
            b.c[QuovantSoftware::codec::ReorderTable[pos]] = static_cast<int16_t>(v);
        std::vector<uint8_t> out(64, 0xEE);
        QV_ENCODE_VLC_CONTEXT e;
        qvInitVLCEncoding_JPEG(&e, out.data());
        int32_t pred = c.pred;
        (c.luma ? qvEncodeVLCLumaBlock_JPEG_16s : qvEncodeVLCChromaBlock_JPEG_16s)(&e, b.c, levels_of(b.c), &pred);
        // The encoder must leave the block's DC as the new predictor.
        EXPECT_EQ(pred, b.c[0]);
        qvRefreshVCLEncoding_JPEG(&e);
        Bits want;
        for (const char* q = c.bits; *q; ++q)
            want.v.push_back(*q == '1');
        const auto wantBytes = stuff(want.bytes());
        // Only the expected length is compared: the partial byte is in memory after the refresh,
        // and the bytes behind it are not output.
        EXPECT_EQ(std::vector<uint8_t>(out.data(), out.data() + wantBytes.size()), wantBytes);
        // The bits left in the cache are the remainder modulo 8: dc_equal has 6 bits, so numBits
        // is 58.
        EXPECT_EQ(64 - e.numBits, want.v.size() % 8);
    }
}

TEST(JpegEncodeCases, RefreshAndFlush)
{
    // The flush padding depends on the address modulo 4, so the buffer is aligned and the offsets
    // below are exact.
    alignas(16) uint8_t out[64];
    std::memset(out, 0xEE, sizeof out);
    QV_ENCODE_VLC_CONTEXT e;
    qvInitVLCEncoding_JPEG(&e, out + 1);
    // Exactly one byte of ones, to see that the refresh puts a zero after it.
    QuovantSoftware::codec::vlc::put_bits<QuovantSoftware::codec::vlc::jpeg_check_space_available>(&e, 0xFF, 8);
    QuovantSoftware::codec::vlc::put_bits<QuovantSoftware::codec::vlc::jpeg_check_space_available>(&e, 0b101, 3);
    qvRefreshVCLEncoding_JPEG(&e);
    // The 0xFF is stuffed; the 3 bits show unstuffed and stay pending.
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], 0xA0);
    // The pointer stays on the partial byte, so later codes overwrite it with the completed one.
    EXPECT_EQ(e.pbDestination, out + 3);
    EXPECT_EQ(e.numBits, 61u);
    // Flush at 3 modulo 4 -> the partial byte ends at 4 modulo 4 -> 8 zeros;
    // from 1 modulo 4, 9.
    qvFlushVLCEncoding_JPEG(&e);
    EXPECT_EQ(out[3], 0xA0);
    EXPECT_EQ(e.pbDestination, out + 4 + 8);
    for (int i = 4; i < 12; ++i)
        EXPECT_EQ(out[i], 0);
    // The first byte after the padding still holds its fill, so the flush wrote no further.
    EXPECT_EQ(out[12], 0xEE);
    qvInitVLCEncoding_JPEG(&e, out + 1);
    qvFlushVLCEncoding_JPEG(&e);
    EXPECT_EQ(e.pbDestination, out + 1 + 9);

    alignas(8) uint16_t words[16];
    std::fill(std::begin(words), std::end(words), 0xEEEE);
    qvInitVLCEncoding_KSXD(&e, words);
    QuovantSoftware::codec::vlc::put_bits<QuovantSoftware::codec::vlc::ksxd_check_space_available>(&e, 0x5, 3);
    qvFlushVLCEncoding_KSXD(&e); // one word of data at 0 mod 4 -> one zero word
    // The first bits of a word go to its top: 101 gives 0xA000.
    EXPECT_EQ(words[0], 0xA000);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(e.psDestination, words + 2);
    qvInitVLCEncoding_KSXD(&e, words + 4);
    qvFlushVLCEncoding_KSXD(&e); // nothing pending at a multiple of 4: nothing
    EXPECT_EQ(e.psDestination, words + 4);
}

TEST(JpegJoin, KnownFreeBitCases)
{
    struct Case {
        uint32_t f, v, freeAfter;
        bool onCarry;
    };
    // Two source bytes go in behind 3 free bits. v = 2 is 10 bits: 3 fill the first byte and 7 the
    // next, so 1 is free. v = 3 adds one more and fills that byte exactly, so dst moves to an
    // empty one with 8 free. v = 8 is 16 bits: 3 + 8 + 5, with 3 free in the third byte.
    const Case cases[] = {{3, 2, 1, false}, {3, 3, 8, true}, {3, 8, 3, true}};
    for (const auto& c : cases) {
        uint8_t out[16] = {0xA8}; // 5 bits used, 3 free
        // The last byte has its top v bits set and the others zero: 0xC0 for v = 2.
        const uint8_t src[] = {0x5A, static_cast<uint8_t>(0xFF00u >> c.v)};
        uint8_t* dst = out;
        uint32_t freeBits = c.f;
        qvCopyBitStream_JPEG(&dst, &freeBits, src, 2, c.v);
        EXPECT_EQ(freeBits, c.freeAfter) << c.v;
        EXPECT_EQ(dst, c.onCarry ? out + 2 : out + 1) << c.v;
    }
    // F 0: the copy starts one byte on; F 8: at the byte.
    uint8_t out[8] = {0x11, 0xEE, 0xEE, 0xEE};
    const uint8_t src[] = {0x22, 0x80};
    uint8_t* dst = out;
    // 0 free means the current byte is full, so 0x11 must survive and the data starts after it.
    // One valid bit in the last source byte leaves 7 free there.
    uint32_t freeBits = 0;
    qvCopyBitStream_JPEG(&dst, &freeBits, src, 2, 1);
    EXPECT_EQ(out[1], 0x22);
    EXPECT_EQ(dst, out + 2);
    EXPECT_EQ(freeBits, 7u);
    dst = out + 3;
    *dst = 0;
    // 8 free means the current byte is empty and takes the first source byte itself. A full last
    // byte is then reported as 0 free, not 8.
    freeBits = 8;
    qvCopyBitStream_JPEG(&dst, &freeBits, src, 2, 8);
    EXPECT_EQ(out[3], 0x22);
    EXPECT_EQ(dst, out + 4);
    EXPECT_EQ(freeBits, 0u);
}

} // namespace

namespace {

// BMI needs no SSE bit: any mask with ABM and BMI1 takes it, whatever else.
TEST(JpegDecodeRows, BmiRowForAnyMaskWithAbmAndBmi1)
{
    using QuovantSoftware::select_row;
    // Both tables are searched with the luma table's size, so the two families must keep the same
    // number of rows in the same order. The expected numbers are row indices and change if a row
    // is inserted.
    for (auto* table : {LumaJ::table.data(), ChromaJ::table.data()}) {
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_bmi), 2u);
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_bmi | eCpu_sse2), 2u);
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_sse41), 1u);
        // ABM without BMI1 is not enough, so the choice falls back to row 1.
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_abm | eCpu_sse2), 1u);
    }
}

// BMI2 takes the wide-cache row; a mask that lacks it keeps the BMI row.
TEST(JpegDecodeRows, Bmi2RowOnlyWithBmi2)
{
    using QuovantSoftware::select_row;
    for (auto* table : {LumaJ::table.data(), ChromaJ::table.data()}) {
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_bmi2), 3u);
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_avx2 | eCpu_bmi2), 3u);
        // VBMI2 is a vector feature and does not stand for BMI2, so this mask stays at the BMI
        // row.
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_avx512vbmi2 | eCpu_bmi), 2u);
        // BMI2 without the bits it shares with eCpu_bmi satisfies neither of the two upper rows,
        // and SSE2 leaves row 1.
        EXPECT_EQ(select_row(table, LumaJ::tableSize, eCpu_sse2 | (eCpu_bmi2 & ~eCpu_bmi)), 1u);
    }
}

} // namespace

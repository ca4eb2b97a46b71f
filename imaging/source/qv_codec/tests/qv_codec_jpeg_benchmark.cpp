// The motion-JPEG chain beside libjpeg-turbo on a textured 1080p 4:2:2
// picture at quality 50 and 90, identical tables on both sides: entropy
// coding against libjpeg's coefficient API, the forward and inverse chains
// against TurboJPEG's YUV-plane calls, BGR to JPEG and back against its
// BGR calls; each hot and cold (sources evicted outside the timed part).
// Every pair checks its agreement before it is timed.
#include "qv_codec/tests/qv_codec_jpeg_benchmark.h"

#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_test_system/aligned_vector.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <turbojpeg.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <new>
#include <vector>

namespace qv_codec_bench {
namespace {

// Both sizes divide evenly into 16x8 MCUs, 120 across and 135 down, 16200 in all. The loops below
// have no path for a partial MCU, so another picture size must keep this.
constexpr int kW = 1920, kH = 1080;
constexpr int kMcus = (kW / 16) * (kH / 8);
constexpr double kMpix = kW * kH / 1e6;

// Maps a zig-zag position to its raster index by walking the 15 antidiagonals, even ones upwards
// and odd ones downwards: 0, 1, 8, 16, 9, 2 and so on. From the ninth diagonal on, some steps fall
// outside the block and are skipped.
constexpr std::array<uint8_t, 64> zigzag()
{
    std::array<uint8_t, 64> z{};
    int k = 0;
    for (int d = 0; d < 15; ++d)
        for (int i = 0; i <= d; ++i) {
            const int r = d % 2 ? i : d - i, c = d - r;
            if (r < 8 && c < 8)
                z[k++] = static_cast<uint8_t>(8 * r + c);
        }
    return z;
}
constexpr auto kZigzag = zigzag();

// ITU-T T.81 Tables K.1 and K.2 (zig-zag order).
constexpr uint8_t kLumaK1[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                 26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                 56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
constexpr uint8_t kChromaK2[64] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The tables of one quality, as the IJG code scales them.
struct Tables {
    // The first index is 0 for luma and 1 for chroma in the three tables.
    std::array<uint8_t, 64> q[2];       // zig-zag
    alignas(64) int16_t fwd[2][64];     // 2048 / q, raster
    alignas(64) int16_t inv[2][64];     // q, raster
    explicit Tables(int quality)
    {
        // Quality 50 gives s = 100 and leaves the Annex K values as they are; quality 90 gives s =
        // 20. Quality must be above 0, as it is a divisor here.
        const int s = quality < 50 ? 5000 / quality : 200 - 2 * quality;
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < 64; ++k) {
                // The clamp keeps the step in one byte for the file header and off zero for the
                // division below. First luma entry at quality 90: (16 * 20 + 50) / 100 = 3.
                const int v = std::clamp(((t ? kChromaK2 : kLumaK1)[k] * s + 50) / 100, 1, 255);
                q[t][k] = static_cast<uint8_t>(v);
                // The forward table holds a truncated reciprocal: a step of 3 gives 682, and the
                // smallest step, 1, gives 2048, which still fits 16 bits. Writing through kZigzag
                // turns the order from zig-zag to raster.
                fwd[t][kZigzag[k]] = static_cast<int16_t>(2048 / v);
                inv[t][kZigzag[k]] = static_cast<int16_t>(v);
            }
    }
};

// The seeded textured picture in the layouts the pairs read.
struct Picture {
    std::vector<uint8_t> y, u, v;  // planes, 4:2:2
    std::vector<uint8_t> y16, bgr; // our Y16 rows, BGR rows
    Picture() : y(kW * kH), u(kW / 2 * kH), v(kW / 2 * kH), y16(2 * kW * kH), bgr(3 * kW * kH)
    {
        // A fixed seed makes the picture, and with it the stream sizes and agreements, repeatable
        // from run to run. The order of the draws matters: luma first, then U and V at even x.
        std::mt19937_64 rng(20261217);
        for (int r = 0; r < kH; ++r)
            for (int x = 0; x < kW; ++x) {
                // Smooth waves plus a checkerboard of 96x64 tiles and noise of -4 to 4 give the
                // blocks both flat and busy content. The clamps keep the samples in limited range,
                // 16 to 235 for luma and 16 to 240 for chroma.
                const double wave = 60 * std::sin(x / 37.0) * std::cos(r / 23.0);
                const double edge = ((x / 96 + r / 64) % 2) ? 40 : -40;
                y[r * kW + x] = static_cast<uint8_t>(std::clamp(126 + wave + edge + int(rng() % 9) - 4.0, 16.0, 235.0));
                if (x % 2 == 0) {
                    u[r * kW / 2 + x / 2] = static_cast<uint8_t>(std::clamp(128 + 50 * std::sin((x + r) / 80.0) + int(rng() % 9) - 4.0, 16.0, 240.0));
                    v[r * kW / 2 + x / 2] = static_cast<uint8_t>(std::clamp(128 + 50 * std::cos((x - r) / 60.0) + int(rng() % 9) - 4.0, 16.0, 240.0));
                }
            }
        // A Y16 row is made of 32-byte groups for 16 pixels: 16 luma bytes, then 8 U and 8 V. Row
        // bytes are therefore twice the width, and one group is one MCU wide.
        for (int r = 0; r < kH; ++r)
            for (int g = 0; g < kW / 16; ++g) {
                uint8_t* q = y16.data() + static_cast<size_t>(r) * 2 * kW + 32 * g;
                std::memcpy(q, &y[r * kW + 16 * g], 16);
                std::memcpy(q + 16, &u[r * kW / 2 + 8 * g], 8);
                std::memcpy(q + 24, &v[r * kW / 2 + 8 * g], 8);
            }
        // libyuv's RGB24 lies in memory as B, G, R, the order the BGR calls on both sides read.
        libyuv::I422ToRGB24(y.data(), kW, u.data(), kW / 2, v.data(), kW / 2, bgr.data(), 3 * kW, kW, kH);
    }
};

// Built on the first call and shared from then on. The Quality constructor already asks for it, so
// building it does not fall into a timed loop.
const Picture& picture()
{
    static const Picture p;
    return p;
}

// Quantised coefficients of the picture in MCU order (Y0 Y1 Cb Cr) and
// their levels.
// The AVX-512 encoder rows load whole blocks aligned.
struct Coefficients {
    // 256 coefficients per MCU, four blocks of 64, and one level per block. Both are sized in full
    // here, so the functions that fill them can write by index.
    qvts::aligned_vector<int16_t> c;
    std::vector<uint32_t> levels;
    Coefficients() : c(static_cast<size_t>(kMcus) * 256), levels(static_cast<size_t>(kMcus) * 4) {}
};

// --- our side -----------------------------------------------------------

alignas(64) int16_t gMcu[256];

// The encoder is handed a start address and no length, so the buffer has to be large enough
// beforehand: 26,956,864 bytes here. Callers that keep the stream shrink it to the length finish
// returns.
size_t scan_capacity() { return static_cast<size_t>(kMcus) * 4 * 416 + 64; }

// Ends a stream: its data length, the partial byte included.
size_t finish(QV_ENCODE_VLC_CONTEXT& ctx, const uint8_t* begin)
{
    // The order matters: the refresh comes first so that pbDestination and numBits are current,
    // and the length is read before the flush can change them. A numBits of 64 means nothing is
    // pending; anything lower adds one byte.
    qvRefreshVCLEncoding_JPEG(&ctx);
    const size_t n = static_cast<size_t>(ctx.pbDestination - begin) + (ctx.numBits < 64 ? 1 : 0);
    qvFlushVLCEncoding_JPEG(&ctx);
    return n;
}

// Block order and predictors follow the interleaved 4:2:2 scan. The two luma blocks share dc[0],
// while Cb and Cr have their own. The caller zeroes dc once per scan and must keep it from one MCU
// to the next.
void encode_mcu(QV_ENCODE_VLC_CONTEXT& ctx, const int16_t* m, const uint32_t* lv, int32_t dc[3])
{
    qvEncodeVLCLumaBlock_JPEG_16s(&ctx, m, lv[0], &dc[0]);
    qvEncodeVLCLumaBlock_JPEG_16s(&ctx, m + 64, lv[1], &dc[0]);
    qvEncodeVLCChromaBlock_JPEG_16s(&ctx, m + 128, lv[2], &dc[1]);
    qvEncodeVLCChromaBlock_JPEG_16s(&ctx, m + 192, lv[3], &dc[2]);
}

void decode_mcu(QV_DECODE_VLC_CONTEXT& ctx, int16_t* m, uint32_t* lv, int32_t dc[3])
{
    // Clears the 256 coefficients of the MCU, so that a position the decoder does not write reads
    // as zero and not as a value from the MCU before.
    std::memset(m, 0, 512);
    qvDecodeVLCLumaBlock_JPEG_16s(m, lv, &dc[0], &ctx);
    qvDecodeVLCLumaBlock_JPEG_16s(m + 64, lv + 1, &dc[0], &ctx);
    qvDecodeVLCChromaBlock_JPEG_16s(m + 128, lv + 2, &dc[1], &ctx);
    qvDecodeVLCChromaBlock_JPEG_16s(m + 192, lv + 3, &dc[2], &ctx);
}

// Load (Y16 or BGR), DCT, quantiser and encoders; keeps the coefficients
// when asked.
template <bool Bgr>
size_t our_forward(const Tables& t, uint8_t* out, Coefficients* keep)
{
    // One pass over the picture, MCU by MCU in scan order, with each stage working in place on
    // gMcu. That buffer is shared with our_inverse, so the two cannot run at the same time on
    // different threads.
    const Picture& p = picture();
    QV_ENCODE_VLC_CONTEXT ctx{};
    qvInitVLCEncoding_JPEG(&ctx, out);
    int32_t dc[3] = {0, 0, 0};
    uint32_t lv[4];
    for (int my = 0; my < kH / 8; ++my)
        for (int mx = 0; mx < kW / 16; ++mx) {
            QV_LOAD_MCU l{};
            l.psMCU[0] = gMcu;
            // An MCU starts 8 rows further down per my and 16 pixels further right per mx, which
            // is 48 bytes in BGR and 32 in Y16. For my = 1, mx = 2 the Y16 offset is 8 * 3840 + 64
            // = 30784.
            l.pbImage[0] = Bgr ? p.bgr.data() + static_cast<size_t>(8 * my) * 3 * kW + 48 * mx
                               : p.y16.data() + static_cast<size_t>(8 * my) * 2 * kW + 32 * mx;
            l.imageStep = Bgr ? 3 * kW : 2 * kW;
            l.width = 16;
            l.height = 8;
            if (Bgr)
                qvLoad422MCUFromBGRImage_MJPG(&l);
            else
                qvLoad422MCUFromY16Image_MJPG(&l);
            qvDo8x8DCTScale_16s(gMcu, 4);
            // Blocks 0 and 1 are luma and take table 0; blocks 2 and 3 are chroma and take table
            // 1. The quantiser also sets the block's level, which the encoders need next.
            for (int b = 0; b < 4; ++b)
                qvQuantizeBlock11BitsAndDescale_16s(gMcu + 64 * b, lv + b, gMcu + 64 * b, t.fwd[b < 2 ? 0 : 1]);
            // The timed runs pass null, so this copy is not part of what they measure. It has to
            // follow the quantiser, since the entropy pairs and libjpeg_write work on quantised
            // values.
            if (keep) {
                const size_t m = static_cast<size_t>(my) * (kW / 16) + mx;
                std::memcpy(&keep->c[256 * m], gMcu, 512);
                std::memcpy(&keep->levels[4 * m], lv, 16);
            }
            encode_mcu(ctx, gMcu, lv, dc);
        }
    return finish(ctx, out);
}

size_t our_entropy_encode(const Coefficients& c, uint8_t* out)
{
    // Repeats the coding half of our_forward on kept coefficients, with the same MCU order and
    // zeroed predictors. The levels must be those stored with the same coefficients.
    QV_ENCODE_VLC_CONTEXT ctx{};
    qvInitVLCEncoding_JPEG(&ctx, out);
    int32_t dc[3] = {0, 0, 0};
    for (int m = 0; m < kMcus; ++m)
        encode_mcu(ctx, &c.c[256 * static_cast<size_t>(m)], &c.levels[4 * static_cast<size_t>(m)], dc);
    return finish(ctx, out);
}

void our_entropy_decode(const std::vector<uint8_t>& scan, Coefficients& c)
{
    // Expects the bare entropy-coded bytes without file headers, as scan_of returns them, and a c
    // already sized for the whole picture.
    QV_DECODE_VLC_CONTEXT ctx{};
    qvInitVLCDecoding_JPEG(&ctx, scan.data(), scan.size());
    int32_t dc[3] = {0, 0, 0};
    for (int m = 0; m < kMcus; ++m)
        decode_mcu(ctx, &c.c[256 * static_cast<size_t>(m)], &c.levels[4 * static_cast<size_t>(m)], dc);
}

// Decoders, inverse quantiser, IDCT and the Y16 (or BGR) save.
template <bool Bgr>
void our_inverse(const Tables& t, const std::vector<uint8_t>& scan, uint8_t* out)
{
    // The stream carries no tables on this path: t must hold the ones the scan was made with,
    // otherwise the coefficients are scaled wrongly without an error.
    QV_DECODE_VLC_CONTEXT ctx{};
    qvInitVLCDecoding_JPEG(&ctx, scan.data(), scan.size());
    int32_t dc[3] = {0, 0, 0};
    uint32_t lv[4];
    for (int my = 0; my < kH / 8; ++my)
        for (int mx = 0; mx < kW / 16; ++mx) {
            decode_mcu(ctx, gMcu, lv, dc);
            // The four blocks go through as two pairs because the tables differ: luma from the
            // start of gMcu with lv[0] and lv[1], chroma from 128 on with lv[2] and lv[3].
            const QV_INVERSE_QUANTIZING_PARAMETERS iqY{gMcu, t.inv[0], lv, 2}, iqC{gMcu + 128, t.inv[1], lv + 2, 2};
            qvInverseQuantizeBlocks_16s(&iqY);
            qvInverseQuantizeBlocks_16s(&iqC);
            // One call transforms the four blocks, using the levels the decoders left in lv, which
            // therefore have to survive the inverse quantiser.
            const QV_IDCT_MCU idct{gMcu, lv, 4, 0};
            qvDo8x8IDCT_16s(&idct);
            QV_SAVE_MCU s{};
            s.pbImage[0] = Bgr ? out + static_cast<size_t>(8 * my) * 3 * kW + 48 * mx
                               : out + static_cast<size_t>(8 * my) * 2 * kW + 32 * mx;
            s.imageStep = Bgr ? 3 * kW : 2 * kW;
            s.psMCU = gMcu;
            s.width = 16;
            s.height = 8;
            if (Bgr)
                qvSave422MCUToBGRImage_MJPG(&s);
            else
                qvSave422MCUToY16Image_MJPG(&s);
        }
}

// --- libjpeg-turbo ------------------------------------------------------

std::vector<uint8_t> file_of(const Tables& t, const uint8_t* scan, size_t n)
{
    // Wraps a bare scan in baseline headers. No Huffman tables are written, so a reader must
    // supply the Annex K ones itself.
    std::vector<uint8_t> f = {0xFF, 0xD8};
    for (int q = 0; q < 2; ++q) {
        // Segment length 67 is 2 length bytes, 1 id byte and 64 steps. The steps go in as stored,
        // since the file format wants zig-zag order too.
        f.insert(f.end(), {0xFF, 0xDB, 0, 67, static_cast<uint8_t>(q)});
        f.insert(f.end(), t.q[q].begin(), t.q[q].end());
    }
    // The frame header gives height before width, 1080 as 04 38 and 1920 as 07 80. The sampling
    // byte 0x21 makes luma two blocks wide and one high per MCU, and both chroma components use
    // quantiser table 1.
    f.insert(f.end(), {0xFF, 0xC0, 0, 17, 8, kH >> 8, kH & 0xFF, kW >> 8, kW & 0xFF, 3, 1, 0x21, 0, 2, 0x11, 1, 3,
                       0x11, 1});
    f.insert(f.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    f.insert(f.end(), scan, scan + n);
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// Cuts the entropy-coded bytes out of a file, which must contain a start-of-scan segment. Segments
// are skipped by their stated length, which counts its own two bytes but not the marker: length 67
// moves on by 69.
std::vector<uint8_t> scan_of(const std::vector<uint8_t>& f)
{
    size_t i = 2;
    while (i + 4 < f.size() && !(f[i] == 0xFF && f[i + 1] == 0xDA))
        i += 2 + (f[i + 2] << 8 | f[i + 3]);
    i += 2 + (f[i + 2] << 8 | f[i + 3]);
    size_t end = i;
    // A 0xFF followed by 0 is a stuffed data byte, so the pair is stepped over; followed by
    // anything else it is a marker and ends the scan. A restart marker would end it too, so the
    // scan must have none.
    while (end + 1 < f.size() && !(f[end] == 0xFF && f[end + 1] != 0))
        end += f[end] == 0xFF ? 2 : 1;
    return {f.begin() + static_cast<ptrdiff_t>(i), f.begin() + static_cast<ptrdiff_t>(end)};
}

// jpeg_write_coefficients on the same coefficients and tables, no Huffman
// optimisation (the Annex K tables, as ours).
std::vector<uint8_t> libjpeg_write(const Tables& t, const Coefficients& c)
{
    jpeg_compress_struct cs;
    jpeg_error_mgr err;
    // libjpeg's standard error handler ends the program on a fatal error, so no error return needs
    // checking below.
    cs.err = jpeg_std_error(&err);
    jpeg_create_compress(&cs);
    // Starting from null and 0 makes libjpeg allocate the output and grow it as needed. The memory
    // then belongs to the caller, hence the free after the copy.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cs, &mem, &size);
    cs.image_width = kW;
    cs.image_height = kH;
    cs.input_components = 3;
    cs.in_color_space = JCS_YCbCr;
    // Has to come after the colour space and before the settings below, as it resets them. Its
    // default of two luma rows per MCU is what v_samp_factor = 1 then overrides.
    jpeg_set_defaults(&cs);
    cs.optimize_coding = FALSE;
    cs.comp_info[0].h_samp_factor = 2;
    cs.comp_info[0].v_samp_factor = 1;
    for (int ci = 1; ci < 3; ++ci)
        cs.comp_info[ci].h_samp_factor = cs.comp_info[ci].v_samp_factor = 1;
    for (int q = 0; q < 2; ++q) {
        // libjpeg takes quantiser tables in raster order, so the zig-zag table is spread out
        // first. A scale of 100 leaves the steps unchanged.
        unsigned int natural[64];
        for (int k = 0; k < 64; ++k)
            natural[kZigzag[k]] = t.q[q][k];
        jpeg_add_quant_table(&cs, q, natural, 100, TRUE);
    }
    jvirt_barray_ptr arrays[3];
    const int wide[3] = {kW / 8, kW / 16, kW / 16};
    // The arrays must be requested before jpeg_write_coefficients, which gives them their memory,
    // and can be filled only afterwards.
    for (int ci = 0; ci < 3; ++ci)
        arrays[ci] = cs.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&cs), JPOOL_IMAGE, TRUE,
                                                 static_cast<JDIMENSION>(wide[ci]), kH / 8, 1);
    jpeg_write_coefficients(&cs, arrays);
    for (int ci = 0; ci < 3; ++ci)
        for (int by = 0; by < kH / 8; ++by) {
            JBLOCKARRAY rows = cs.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&cs), arrays[ci],
                                                          static_cast<JDIMENSION>(by), 1, TRUE);
            for (int bx = 0; bx < wide[ci]; ++bx) {
                // Finds a component's block in our MCU order. Luma block 5 of the top row is the
                // second block of MCU 2, at 256 * 2 + 64 = 576. Chroma has one block per MCU, at
                // 128 for Cb and 192 for Cr.
                const size_t m = static_cast<size_t>(by) * (kW / 16) + (ci == 0 ? bx / 2 : bx);
                const int16_t* b = &c.c[256 * m + 64 * (ci == 0 ? bx % 2 : ci + 1)];
                std::copy(b, b + 64, rows[0][bx]);
            }
        }
    // The entropy coding takes place here, once the arrays are full. The timed call covers the
    // whole function, so the peer's time includes the setup and the copying.
    jpeg_finish_compress(&cs);
    jpeg_destroy_compress(&cs);
    std::vector<uint8_t> out(mem, mem + size);
    free(mem);
    return out;
}

// jpeg_read_coefficients, back into our MCU order when asked.
void libjpeg_read(const std::vector<uint8_t>& file, Coefficients* into)
{
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    // Decodes the whole file to quantised coefficients, with no inverse quantiser or transform.
    // That makes it the counterpart of our_entropy_decode.
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
    // Timed runs pass null and skip the copy. Only the coefficients are filled in; the levels of
    // into stay as they were.
    if (into)
        for (int ci = 0; ci < 3; ++ci)
            for (int by = 0; by < kH / 8; ++by) {
                JBLOCKARRAY rows = d.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&d), arrays[ci],
                                                             static_cast<JDIMENSION>(by), 1, FALSE);
                const int wide = ci == 0 ? kW / 8 : kW / 16;
                for (int bx = 0; bx < wide; ++bx) {
                    const size_t m = static_cast<size_t>(by) * (kW / 16) + (ci == 0 ? bx / 2 : bx);
                    std::copy(rows[0][bx], rows[0][bx] + 64, &into->c[256 * m + 64 * (ci == 0 ? bx % 2 : ci + 1)]);
                }
            }
    // The arrays belong to the decompressor and go away with it, so the copy above has to come
    // first.
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

struct Turbo {
    tjhandle c = tjInitCompress(), d = tjInitDecompress();
    ~Turbo()
    {
        tjDestroy(c);
        tjDestroy(d);
    }
};
Turbo& turbo()
{
    // One pair of handles serves the whole run, so creating them stays out of the per-frame work.
    // Calls sharing a handle must not overlap.
    static Turbo t;
    return t;
}

unsigned long turbo_compress_planes(int quality, int flags, unsigned char*& jpeg)
{
    const Picture& p = picture();
    const unsigned char* planes[3] = {p.y.data(), p.u.data(), p.v.data()};
    int strides[3] = {kW, kW / 2, kW / 2};
    // TJFLAG_NOREALLOC forbids TurboJPEG to replace the buffer, so jpeg must already hold
    // tjBufSize bytes for this size and sampling. On return size holds the bytes actually used.
    unsigned long size = tjBufSize(kW, kH, TJSAMP_422);
    tjCompressFromYUVPlanes(turbo().c, planes, kW, strides, kH, TJSAMP_422, &jpeg, &size, quality,
                            flags | TJFLAG_NOREALLOC);
    return size;
}

void turbo_decompress_planes(const std::vector<uint8_t>& jpeg, uint8_t* y, uint8_t* u, uint8_t* v)
{
    // The planes are written without padding: y needs 1920 * 1080 bytes, u and v half of that
    // each.
    unsigned char* planes[3] = {y, u, v};
    int strides[3] = {kW, kW / 2, kW / 2};
    tjDecompressToYUVPlanes(turbo().d, jpeg.data(), static_cast<unsigned long>(jpeg.size()), planes, kW, strides, kH,
                            TJFLAG_ACCURATEDCT);
}

// --- timing -------------------------------------------------------------

std::vector<uint8_t>& evictor()
{
    static std::vector<uint8_t> e(64 << 20, 1);
    return e;
}

void evict()
{
    // Touches 64 MiB with one write per 64 bytes, about a million writes, to push the sources out
    // of the caches. A processor whose last-level cache is larger than that may keep part of them.
    auto& e = evictor();
    for (size_t i = 0; i < e.size(); i += 64)
        e[i] = static_cast<uint8_t>(e[i] + 1);
    benchmark::DoNotOptimize(e.data());
}

// A time of 0 means the side has not been run, and a size of 0 means no byte rate applies; the
// printing relies on both.
struct PairRow {
    std::string pair, quality, cache;
    double ours = 0, peer = 0;  // median seconds per frame
    double oursBytes = 0, peerBytes = 0;
    std::string agreement;
};
// Keyed "<pair>/q<Q>/<cache>". The map keeps the printed table sorted and lets a result find its
// row by name.
std::map<std::string, PairRow> gRows;

// One timed side: name "<pair>/q<Q>/<cache>/<side>".
template <class F>
void side(const std::string& pair, int quality, bool cold, bool ours, double bytes, F f)
{
    const std::string key = pair + "/q" + std::to_string(quality) + "/" + (cold ? "cold" : "hot");
    // Both sides of a pair reach the same row through this key, so it is created at registration,
    // before a result can arrive.
    auto& row = gRows[key];
    row.pair = pair;
    row.quality = std::to_string(quality);
    row.cache = cold ? "cold" : "hot";
    (ours ? row.oursBytes : row.peerBytes) = bytes;
    // The body is captured by value because the benchmark runs long after this function has
    // returned. Five repetitions are reported as aggregates only, and record_jpeg_run keeps their
    // median.
    benchmark::RegisterBenchmark((key + (ours ? "/ours" : "/peer")).c_str(),
                                 [f, cold](benchmark::State& s) {
                                     for (auto _ : s) {
                                         if (cold) {
                                             // The eviction runs with the clock stopped, and
                                             // before each iteration, since one run of f brings
                                             // the sources back into the cache.
                                             s.PauseTiming();
                                             evict();
                                             s.ResumeTiming();
                                         }
                                         f();
                                     }
                                 })
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void set_agreement(const std::string& pair, int quality, const std::string& text)
{
    // The agreement does not depend on the cache state, so the hot and cold rows get the same
    // text. The pair name must match the one given to side, or the text lands in a row of its own.
    for (const char* cache : {"hot", "cold"})
        gRows[pair + "/q" + std::to_string(quality) + "/" + cache].agreement = text;
}

std::string plane_agreement(const uint8_t* a, const uint8_t* b, size_t n)
{
    int worst = 0;
    double sq = 0;
    for (size_t i = 0; i < n; ++i) {
        const int d = a[i] - b[i];
        worst = std::max(worst, std::abs(d));
        sq += d * d;
    }
    char text[64];
    // Equal planes would divide by zero, so they are shown as 99 dB. For scale, a difference of 1
    // in every byte gives 10 * log10(65025), about 48.1 dB.
    std::snprintf(text, sizeof text, "max |d| %d, %.1f dB", worst,
                  sq == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(n) / sq));
    return text;
}

// Data each quality's pairs share, built once.
struct Quality {
    // The tables are declared ahead of the rest and are ready when the constructor body runs; the
    // steps there build on one another, from our scan to libjpeg's file of the same coefficients.
    int q;
    Tables t;
    Coefficients coef;
    std::vector<uint8_t> ourScan, ourFile, libFile, libScan, turboFile, turboScan;
    explicit Quality(int quality) : q(quality), t(quality)
    {
        ourScan.resize(scan_capacity());
        // The buffer is sized for the largest stream first, then encoded into, then cut to the
        // length returned.
        ourScan.resize(our_forward<false>(t, ourScan.data(), &coef));
        ourFile = file_of(t, ourScan.data(), ourScan.size());
        libFile = libjpeg_write(t, coef);
        libScan = scan_of(libFile);
        unsigned char* j = tjAlloc(static_cast<int>(tjBufSize(kW, kH, TJSAMP_422)));
        // The buffer is not replaced during the call, so both uses of j name the same address
        // whichever is evaluated first.
        turboFile.assign(j, j + turbo_compress_planes(quality, TJFLAG_ACCURATEDCT, j));
        tjFree(j);
        turboScan = scan_of(turboFile);
    }
};

} // namespace

void register_jpeg_benchmarks()
{
    for (int quality : {50, 90}) {
        auto* Q = new Quality(quality); // lives as long as the benchmarks
        const double scanBytes = static_cast<double>(Q->ourScan.size());

        // Entropy bytes: equal but the last byte's padding (ours 0, libjpeg 1).
        {
            const auto& a = Q->ourScan;
            const auto& b = Q->libScan;
            // Sizes are compared first, which also keeps the byte comparison inside b. With the
            // last byte left out, a difference in the padding alone does not count.
            const bool same = a.size() == b.size() && std::equal(a.begin(), a.end() - 1, b.begin());
            set_agreement("entropy encode", quality, same ? "bytes equal but the pad" : "BYTES DIFFER");
            Coefficients ours, theirs;
            // Both decoders read the stream libjpeg wrote, so a mismatch points to the decoding
            // and not to the encoder.
            our_entropy_decode(Q->libScan, ours);
            libjpeg_read(Q->libFile, &theirs);
            set_agreement("entropy decode", quality, ours.c == theirs.c ? "coefficients equal" : "COEFFICIENTS DIFFER");
        }
        // Planes of both inverse chains, and of both BGR decodes.
        {
            std::vector<uint8_t> y16(2 * kW * kH), y(kW * kH), u(kW / 2 * kH), v(kW / 2 * kH);
            // Both inverse chains start from TurboJPEG's file. Q->t can stand for its tables
            // because both sides scale the Annex K tables by the same quality rule.
            our_inverse<false>(Q->t, scan_of(Q->turboFile), y16.data());
            turbo_decompress_planes(Q->turboFile, y.data(), u.data(), v.data());
            // The luma bytes are picked out of the 32-byte Y16 groups into a plain plane, so that
            // they line up with TurboJPEG's.
            std::vector<uint8_t> oy(kW * kH);
            for (int r = 0; r < kH; ++r)
                for (int g = 0; g < kW / 16; ++g)
                    std::memcpy(&oy[r * kW + 16 * g], &y16[static_cast<size_t>(r) * 2 * kW + 32 * g], 16);
            set_agreement("inverse chain", quality, "Y " + plane_agreement(oy.data(), y.data(), oy.size()));
            std::vector<uint8_t> ourBgr(3 * kW * kH), theirBgr(3 * kW * kH);
            our_inverse<true>(Q->t, scan_of(Q->turboFile), ourBgr.data());
            tjDecompress2(turbo().d, Q->turboFile.data(), static_cast<unsigned long>(Q->turboFile.size()),
                          theirBgr.data(), kW, 3 * kW, kH, TJPF_BGR, TJFLAG_ACCURATEDCT);
            set_agreement("jpeg to bgr", quality,
                          "BGR " + plane_agreement(ourBgr.data(), theirBgr.data(), ourBgr.size()) + ", BT.601 vs JFIF");
            const std::string sizes =
                "JPEG bytes " + std::to_string(Q->ourScan.size()) + " / " + std::to_string(Q->turboFile.size());
            set_agreement("forward chain", quality, sizes);
            set_agreement("forward chain (peer fast DCT)", quality, sizes);
            // libjpeg converts full-range JFIF YCbCr and upsamples chroma with a
            // triangle filter; ours is BT.601 limited range with pair means, so
            // the BGR pairs do comparable work with other bytes.
            std::vector<uint8_t> bgrScan(scan_capacity());
            bgrScan.resize(our_forward<true>(Q->t, bgrScan.data(), nullptr));
            set_agreement("bgr to jpeg", quality,
                          "JPEG bytes " + std::to_string(bgrScan.size()) + " (ours), BT.601 vs JFIF");
        }
        // Statics inside the timed lambdas are output buffers only: one lambda
        // serves both qualities, so everything a quality owns lives in Q.
        for (bool cold : {false, true}) {
            side("entropy encode", quality, cold, true, scanBytes, [Q] {
                static std::vector<uint8_t> out(scan_capacity());
                benchmark::DoNotOptimize(our_entropy_encode(Q->coef, out.data()));
            });
            side("entropy encode", quality, cold, false, scanBytes, [Q] { benchmark::DoNotOptimize(libjpeg_write(Q->t, Q->coef)); });
            side("entropy decode", quality, cold, true, scanBytes, [Q] {
                static Coefficients c;
                our_entropy_decode(Q->libScan, c);
            });
            // The peer gets the whole file, as libjpeg has to read the headers, while ours starts
            // at the scan. The null target leaves out the copy into our order.
            side("entropy decode", quality, cold, false, scanBytes, [Q] { libjpeg_read(Q->libFile, nullptr); });
            side("forward chain", quality, cold, true, 0, [Q] {
                static std::vector<uint8_t> out(scan_capacity());
                benchmark::DoNotOptimize(our_forward<false>(Q->t, out.data(), nullptr));
            });
            // The peer is timed with its accurate and its fast DCT as two pairs. A printed row
            // needs both sides, which is why our forward chain is registered again under the
            // second name below.
            for (int fast : {0, 1})
                side(fast ? "forward chain (peer fast DCT)" : "forward chain", quality, cold, false, 0, [quality, fast] {
                    // One buffer serves both qualities and both DCT settings: its size depends on
                    // the picture alone, and the static is set up on the first run.
                    static unsigned char* j = tjAlloc(static_cast<int>(tjBufSize(kW, kH, TJSAMP_422)));
                    benchmark::DoNotOptimize(turbo_compress_planes(quality, fast ? TJFLAG_FASTDCT : TJFLAG_ACCURATEDCT, j));
                });
            side("forward chain (peer fast DCT)", quality, cold, true, 0, [Q] {
                static std::vector<uint8_t> out(scan_capacity());
                benchmark::DoNotOptimize(our_forward<false>(Q->t, out.data(), nullptr));
            });
            side("inverse chain", quality, cold, true, 0, [Q] {
                static std::vector<uint8_t> out(2 * kW * kH);
                // The scan was cut out when Q was built, so the search through the headers is not
                // timed on our side.
                our_inverse<false>(Q->t, Q->turboScan, out.data());
            });
            side("inverse chain", quality, cold, false, 0, [Q] {
                static std::vector<uint8_t> y(kW * kH), u(kW / 2 * kH), v(kW / 2 * kH);
                turbo_decompress_planes(Q->turboFile, y.data(), u.data(), v.data());
            });
            side("bgr to jpeg", quality, cold, true, 0, [Q] {
                static std::vector<uint8_t> out(scan_capacity());
                benchmark::DoNotOptimize(our_forward<true>(Q->t, out.data(), nullptr));
            });
            side("bgr to jpeg", quality, cold, false, 0, [quality] {
                static unsigned char* j = tjAlloc(static_cast<int>(tjBufSize(kW, kH, TJSAMP_422)));
                // Set again on each run because the call overwrites it with the size of the
                // finished JPEG.
                unsigned long size = tjBufSize(kW, kH, TJSAMP_422);
                tjCompress2(turbo().c, picture().bgr.data(), kW, 3 * kW, kH, TJPF_BGR, &j, &size, TJSAMP_422, quality,
                            TJFLAG_ACCURATEDCT | TJFLAG_NOREALLOC);
            });
            side("jpeg to bgr", quality, cold, true, 0, [Q] {
                static std::vector<uint8_t> out(3 * kW * kH);
                our_inverse<true>(Q->t, Q->turboScan, out.data());
            });
            side("jpeg to bgr", quality, cold, false, 0, [Q] {
                static std::vector<uint8_t> out(3 * kW * kH);
                tjDecompress2(turbo().d, Q->turboFile.data(), static_cast<unsigned long>(Q->turboFile.size()),
                              out.data(), kW, 3 * kW, kH, TJPF_BGR, TJFLAG_ACCURATEDCT);
            });
        }
    }
}

// Fills blocks with n dequantised blocks taken at even distances from the quality 90 picture, and
// levels with their levels. The caller provides 64 * n coefficients and n levels.
void picture_blocks(int16_t* blocks, uint32_t* levels, int n)
{
    const Tables t(90);
    Coefficients c;
    std::vector<uint8_t> scan(scan_capacity());
    our_forward<false>(t, scan.data(), &c);
    // n must lie between 1 and the 64800 blocks of the picture: 0 would divide by zero, and a
    // larger n gives a stride of 0 and repeats the first block. With n = 4096 the stride is 15 and
    // the last block taken is 61425.
    const size_t stride = c.levels.size() / static_cast<size_t>(n);
    for (int i = 0; i < n; ++i) {
        const size_t b = stride * static_cast<size_t>(i);
        // The position within the MCU decides the table: 0 and 1 are luma, 2 and 3 chroma.
        const int16_t* table = t.inv[b % 4 < 2 ? 0 : 1];
        for (int k = 0; k < 64; ++k)
            blocks[64 * i + k] = static_cast<int16_t>(c.c[64 * b + static_cast<size_t>(k)] * table[k]);
        // The level of the quantised block is passed on unchanged; the steps are at least 1, so a
        // zero coefficient is still zero after the multiplication.
        levels[i] = c.levels[b];
    }
}

// Files one reported result under its row and returns whether it was used. Aggregates other than
// the median and names without a registered row are turned away.
bool record_jpeg_run(const std::string& name, const std::string& aggregate, double seconds)
{
    if (aggregate != "median")
        return false;
    // The name must end in the side, without the suffixes the benchmark library adds. "jpeg to
    // bgr/q90/cold/peer" splits into the row key "jpeg to bgr/q90/cold" and "peer".
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string key = name.substr(0, slash), who = name.substr(slash + 1);
    auto it = gRows.find(key);
    if (it == gRows.end())
        return false;
    (who == "ours" ? it->second.ours : it->second.peer) = seconds;
    return true;
}

void print_jpeg_table()
{
    if (gRows.empty())
        return;
    std::printf("\n| pair | Q | cache | ours Mpix/s | peer Mpix/s | ratio | ours MB/s | peer MB/s | agreement |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [key, r] : gRows) {
        // A run filtered to some benchmarks leaves times at 0; skipping such rows also avoids
        // dividing by them.
        if (r.ours <= 0 || r.peer <= 0)
            continue;
        auto mbs = [](double bytes, double s) { return bytes > 0 ? bytes / s / 1e6 : 0.0; };
        // Times are seconds per frame of 2.0736 Mpix, so 4 ms prints as 518.4 Mpix/s. The ratio is
        // peer time over ours, above 1 where ours is faster.
        std::printf("| %s | %s | %s | %.1f | %.1f | %.2fx | %.1f | %.1f | %s |\n", r.pair.c_str(), r.quality.c_str(),
                    r.cache.c_str(), kMpix / r.ours, kMpix / r.peer, r.peer / r.ours, mbs(r.oursBytes, r.ours),
                    mbs(r.peerBytes, r.peer), r.agreement.c_str());
    }
    // The transform and quantiser share of each chain: the chain less its
    // entropy pair, on both sides.
    std::printf("\n| share | Q | cache | ours ms | peer ms | ratio |\n|---|---|---|---|---|---|\n");
    for (const char* q : {"50", "90"})
        for (const char* cache : {"hot", "cold"}) {
            const std::string tail = std::string("/q") + q + "/" + cache;
            // Subtracts the entropy pair's median from the chain's at the same quality and cache
            // state. Nothing is printed when either row is missing or has no time for our side.
            auto share = [&](const char* chain, const char* entropy, const char* name) {
                const auto a = gRows.find(chain + tail), b = gRows.find(entropy + tail);
                if (a == gRows.end() || b == gRows.end() || a->second.ours <= 0 || b->second.ours <= 0)
                    return;
                // A difference of two separate medians, not a measured time, so noise in either
                // one shows up in full here.
                const double ours = a->second.ours - b->second.ours, peer = a->second.peer - b->second.peer;
                std::printf("| %s | %s | %s | %.2f | %.2f | %.2fx |\n", name, q, cache, ours * 1e3, peer * 1e3,
                            peer / ours);
            };
            // Uses the pair in which the peer runs its accurate DCT; the fast one has no line in
            // this table.
            share("forward chain", "entropy encode", "load + DCT + quantiser");
            share("inverse chain", "entropy decode", "inverse quantiser + IDCT + save");
        }
}

} // namespace qv_codec_bench

// A whole picture through the motion-JPEG chain: our MCU loads, DCT,
// quantiser and JPEG encoders make a baseline JPEG that libjpeg-turbo
// decodes, and our decoders, inverse quantiser, IDCT and Y16 save decode it
// to the same planes; libjpeg-turbo's own JPEG of the picture decodes alike
// on both sides.
#include "qv_codec/qv_codec.h"
#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_codec/qv_codec_vlc.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Builds one textured 4:2:2 picture and takes it through two codecs, comparing decoded planes with
// each other and not with the source. our_jpeg writes a file, parse splits a file into tables and
// scan, our_decode rebuilds planes from those, and turbo_decode supplies the peer's planes for
// expect_close. Both decoders get the same file, so quantising loss is common to them and only
// their arithmetic can differ. Quantiser tables travel in zig-zag order and become raster order
// just before use. The width must stay a multiple of 16 and the height of 8, since the MCU loops
// handle no remainder.
constexpr int kWidth = 1920, kHeight = 1080;

// The zig-zag order of ITU-T T.81 Figure A.6 (scan position -> raster
// index), walked along the anti-diagonals.
constexpr std::array<uint8_t, 64> zigzag()
{
    std::array<uint8_t, 64> z{};
    int k = 0;
    // Odd diagonals run downwards and even ones upwards. d = 1 gives indices 1, 8 and d = 2 gives
    // 16, 9, 2, so the order starts 0, 1, 8, 16, 9, 2. From d = 8 on, the range test drops
    // positions outside the block.
    for (int d = 0; d < 15; ++d)
        for (int i = 0; i <= d; ++i) {
            const int r = d % 2 ? i : d - i, c = d - r;
            if (r < 8 && c < 8)
                z[k++] = static_cast<uint8_t>(8 * r + c);
        }
    return z;
}
constexpr auto kZigzag = zigzag();
// A transposed walk would put 1 at position 2 and 8 at position 1, so these entries pin the
// direction as well as the end.
static_assert(kZigzag[2] == 8 && kZigzag[3] == 16 && kZigzag[5] == 2 && kZigzag[63] == 63);

// ITU-T T.81 Table K.1 and K.2 in zig-zag order, scaled for a quality as
// the IJG code does (quality 90: factor 20 %).
constexpr uint8_t kLumaK1[64] = {16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40,
                                 26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61, 60, 57, 51,
                                 56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87,
                                 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99};
constexpr uint8_t kChromaK2[64] = {17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

std::array<uint8_t, 64> scaled(const uint8_t* table, int quality)
{
    // Quality 90 gives s = 20, so 16 becomes (320 + 50) / 100 = 3 and 99 becomes 20. The lower
    // clamp keeps every step at 1 or more, which the division 2048 / q needs. Quality must not be
    // 0.
    const int s = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    std::array<uint8_t, 64> q{};
    for (int i = 0; i < 64; ++i)
        q[i] = static_cast<uint8_t>(std::clamp((table[i] * s + 50) / 100, 1, 255));
    return q;
}

// A seeded picture with texture: smooth gradients, edges and noise.
std::vector<uint8_t> textured_uyvy(uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<uint8_t> p(static_cast<size_t>(kWidth) * 2 * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 2) {
            uint8_t* q = p.data() + static_cast<size_t>(y) * kWidth * 2 + 2 * x;
            auto level = [&](double base) {
                return static_cast<uint8_t>(std::clamp(base + static_cast<int>(rng() % 9) - 4.0, 16.0, 235.0));
            };
            // The luma extremes are 126 + 60 + 40 + 3 + 4 = 233 and 126 - 60 - 40 - 4 = 22, so the
            // clamp in level never flattens the texture.
            const double wave = 60 * std::sin(x / 37.0) * std::cos(y / 23.0);
            // Cells of 96 by 64 pixels end on block borders, so the jump of 80 lies between blocks
            // and loads the DC differences rather than the coefficients within a block.
            const double edge = ((x / 96 + y / 64) % 2) ? 40 : -40;
            q[1] = level(126 + wave + edge);
            q[3] = level(126 + wave + edge + 3);
            q[0] = level(128 + 50 * std::sin((x + y) / 80.0));
            q[2] = level(128 + 50 * std::cos((x - y) / 60.0));
        }
    return p;
}

struct Planes {
    std::vector<uint8_t> y, u, v;
    Planes() : y(kWidth * kHeight), u(kWidth / 2 * kHeight), v(kWidth / 2 * kHeight) {}
};

// Baseline JPEG from our chain: per 16x8 MCU a load, the DCT, the
// quantiser (reciprocal tables 2048 / q) and the encoders.
std::vector<uint8_t> our_jpeg(const std::vector<uint8_t>& uyvy, const std::array<uint8_t, 64>& qy,
                              const std::array<uint8_t, 64>& qc)
{
    alignas(64) int16_t tableY[64], tableC[64];
    // qy[k] belongs to scan position k, but the blocks are in raster order, hence the index
    // through kZigzag. A step of 3 is stored as 2048 / 3 = 682.
    for (int k = 0; k < 64; ++k) {
        tableY[kZigzag[k]] = static_cast<int16_t>(2048 / qy[k]);
        tableC[kZigzag[k]] = static_cast<int16_t>(2048 / qc[k]);
    }
    // The encoder gets a bare pointer and no length, so this allocation is its only bound: 120 *
    // 135 MCUs of four blocks at 416 bytes, plus 64.
    std::vector<uint8_t> scan(static_cast<size_t>(kWidth / 16) * (kHeight / 8) * 4 * 416 + 64);
    QV_ENCODE_VLC_CONTEXT ctx{};
    qvInitVLCEncoding_JPEG(&ctx, scan.data());
    // One DC predictor each for Y, Cb and Cr. They run on through the whole scan, as the file
    // declares no restart interval.
    int32_t dc[3] = {0, 0, 0};
    alignas(64) int16_t mcu[256];
    for (int my = 0; my < kHeight / 8; ++my)
        for (int mx = 0; mx < kWidth / 16; ++mx) {
            QV_LOAD_MCU l{};
            l.psMCU[0] = mcu;
            l.pbImage[0] = uyvy.data() + static_cast<size_t>(8 * my) * kWidth * 2 + 32 * mx;
            l.imageStep = kWidth * 2;
            l.width = 16;
            l.height = 8;
            qvLoad422MCUFromUYVYImage_MJPG(&l);
            qvDo8x8DCTScale_16s(mcu, 4);
            uint32_t levels[4];
            // Each block is quantised in place, and its entry in levels goes on to the encoder of
            // the same block.
            for (int b = 0; b < 4; ++b)
                qvQuantizeBlock11BitsAndDescale_16s(mcu + 64 * b, levels + b, mcu + 64 * b, b < 2 ? tableY : tableC);
            // The order Y, Y, Cb, Cr is what the 2x1 luma sampling in the frame header announces.
            // Both luma blocks share dc[0], so the second is coded against the first.
            qvEncodeVLCLumaBlock_JPEG_16s(&ctx, mcu, levels[0], &dc[0]);
            qvEncodeVLCLumaBlock_JPEG_16s(&ctx, mcu + 64, levels[1], &dc[0]);
            qvEncodeVLCChromaBlock_JPEG_16s(&ctx, mcu + 128, levels[2], &dc[1]);
            qvEncodeVLCChromaBlock_JPEG_16s(&ctx, mcu + 192, levels[3], &dc[2]);
        }
    // The data ends with the partial byte the refresh shows; the flush's
    // zero bytes after it would be extraneous bytes to a marker reader.
    qvRefreshVCLEncoding_JPEG(&ctx);
    // The count has to be taken before the flush; the resize below then cuts off whatever the
    // flush appended.
    const size_t bytes = static_cast<size_t>(ctx.pbDestination - scan.data()) + (ctx.numBits < 64 ? 1 : 0);
    qvFlushVLCEncoding_JPEG(&ctx);
    scan.resize(bytes);
    std::vector<uint8_t> f = {0xFF, 0xD8};
    for (int t = 0; t < 2; ++t) {
        // Length 67 is 2 length bytes, 1 byte for precision and table id, and 64 steps, which the
        // format wants in zig-zag order as q already holds them.
        f.insert(f.end(), {0xFF, 0xDB, 0, 67, static_cast<uint8_t>(t)});
        const auto& q = t ? qc : qy;
        f.insert(f.end(), q.begin(), q.end());
    }
    // Length 17 is 8 + 3 * 3. 0x21 gives luma two blocks across and one down, 0x11 gives each
    // chroma one, and the last byte of each component picks quantiser table 0 or 1.
    f.insert(f.end(), {0xFF, 0xC0, 0, 17, 8, kHeight >> 8, kHeight & 0xFF, kWidth >> 8, kWidth & 0xFF, 3, 1, 0x21, 0,
                       2, 0x11, 1, 3, 0x11, 1});
    // No Huffman table segment comes before the scan, so a decoder has to fall back on the
    // standard tables, as libjpeg-turbo does for motion-JPEG frames.
    f.insert(f.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    f.insert(f.end(), scan.begin(), scan.end());
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// The two quantiser tables (zig-zag order) and the scan of a baseline
// 4:2:2 JPEG file, as libjpeg-turbo writes it.
struct Parsed {
    std::array<uint8_t, 64> q[2];
    std::vector<uint8_t> scan;
};
Parsed parse(const std::vector<uint8_t>& f)
{
    Parsed p{};
    // Starts behind the two-byte SOI marker, which has no length field.
    size_t i = 2;
    while (i + 4 < f.size()) {
        const uint8_t marker = f[i + 1];
        const size_t len = static_cast<size_t>(f[i + 2] << 8 | f[i + 3]);
        // A segment may hold one table or several, so the loop moves by 65 bytes, an id byte and
        // 64 steps. The low bit of the id picks the slot, which suffices for ids 0 and 1.
        if (marker == 0xDB)
            for (size_t t = i + 4; t < i + 2 + len; t += 65)
                std::copy(f.begin() + static_cast<ptrdiff_t>(t + 1), f.begin() + static_cast<ptrdiff_t>(t + 65),
                          p.q[f[t] & 1].begin());
        if (marker == 0xDA) {
            size_t end = i + 2 + len;
            const size_t start = end;
            // A 0xFF followed by 0 is a stuffed data byte and is skipped as a pair; 0xFF before
            // anything else is a marker and ends the scan. The stuffing stays in the copy for the
            // decoder to handle.
            while (end + 1 < f.size() && !(f[end] == 0xFF && f[end + 1] != 0))
                end += f[end] == 0xFF ? 2 : 1;
            p.scan.assign(f.begin() + static_cast<ptrdiff_t>(start), f.begin() + static_cast<ptrdiff_t>(end));
            break;
        }
        i += 2 + len;
    }
    return p;
}

// Our decode: the decoders into cleared blocks, the inverse quantiser, the
// IDCT and the Y16 save, whose rows hold 16 Y, 8 U and 8 V per MCU.
Planes our_decode(const Parsed& p)
{
    alignas(64) int16_t tableY[64], tableC[64];
    // Here the tables hold the steps themselves, not the reciprocals used for encoding.
    for (int k = 0; k < 64; ++k) {
        tableY[kZigzag[k]] = p.q[0][k];
        tableC[kZigzag[k]] = p.q[1][k];
    }
    std::vector<uint8_t> y16(static_cast<size_t>(kWidth) * 2 * kHeight);
    QV_DECODE_VLC_CONTEXT ctx{};
    qvInitVLCDecoding_JPEG(&ctx, p.scan.data(), p.scan.size());
    int32_t dc[3] = {0, 0, 0};
    alignas(64) int16_t mcu[256];
    for (int my = 0; my < kHeight / 8; ++my)
        for (int mx = 0; mx < kWidth / 16; ++mx) {
            // The block buffer still holds the previous MCU's samples, since the IDCT works in
            // place; any position the decoder does not store must read as zero.
            std::fill(std::begin(mcu), std::end(mcu), int16_t{0});
            uint32_t levels[4];
            qvDecodeVLCLumaBlock_JPEG_16s(mcu, levels, &dc[0], &ctx);
            qvDecodeVLCLumaBlock_JPEG_16s(mcu + 64, levels + 1, &dc[0], &ctx);
            qvDecodeVLCChromaBlock_JPEG_16s(mcu + 128, levels + 2, &dc[1], &ctx);
            qvDecodeVLCChromaBlock_JPEG_16s(mcu + 192, levels + 3, &dc[2], &ctx);
            // Two calls because luma and chroma use different tables: blocks 0 and 1 first, then
            // blocks 2 and 3, which start at sample 128 with their own levels.
            const QV_INVERSE_QUANTIZING_PARAMETERS iqY{mcu, tableY, levels, 2}, iqC{mcu + 128, tableC, levels + 2, 2};
            qvInverseQuantizeBlocks_16s(&iqY);
            qvInverseQuantizeBlocks_16s(&iqC);
            const QV_IDCT_MCU idct{mcu, levels, 4, 0};
            qvDo8x8IDCT_16s(&idct);
            QV_SAVE_MCU s{};
            s.pbImage[0] = y16.data() + static_cast<size_t>(8 * my) * kWidth * 2 + 32 * mx;
            s.imageStep = kWidth * 2;
            s.psMCU = mcu;
            s.width = 16;
            s.height = 8;
            qvSave422MCUToY16Image_MJPG(&s);
        }
    Planes out;
    for (int y = 0; y < kHeight; ++y)
        for (int g = 0; g < kWidth / 16; ++g) {
            // MCU 3 of a row starts at byte 96 and fills luma columns 48..63 and chroma columns
            // 24..31.
            const uint8_t* q = y16.data() + static_cast<size_t>(y) * kWidth * 2 + 32 * g;
            std::copy(q, q + 16, out.y.begin() + y * kWidth + 16 * g);
            std::copy(q + 16, q + 24, out.u.begin() + y * kWidth / 2 + 8 * g);
            std::copy(q + 24, q + 32, out.v.begin() + y * kWidth / 2 + 8 * g);
        }
    return out;
}

Planes turbo_decode(const std::vector<uint8_t>& jpeg)
{
    Planes out;
    tjhandle h = tjInitDecompress();
    unsigned char* planes[3] = {out.y.data(), out.u.data(), out.v.data()};
    int strides[3] = {kWidth, kWidth / 2, kWidth / 2};
    // Decoding to planes avoids chroma upsampling and colour conversion, so the comparison sees
    // only entropy decoding, dequantising and IDCT.
    const int rc = tjDecompressToYUVPlanes(h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), planes, kWidth,
                                           strides, kHeight, TJFLAG_ACCURATEDCT);
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result. The error text is read before the handle goes.
    EXPECT_EQ(rc, 0) << tjGetErrorStr2(h);
    tjDestroy(h);
    return out;
}

void expect_close(const Planes& a, const Planes& b, const char* what)
{
    const std::vector<uint8_t>* pa[3] = {&a.y, &a.u, &a.v};
    const std::vector<uint8_t>* pb[3] = {&b.y, &b.u, &b.v};
    constexpr const char* names[] = {"Y", "U", "V"};
    for (int c = 0; c < 3; ++c) {
        int worst = 0;
        double sq = 0;
        for (size_t i = 0; i < pa[c]->size(); ++i) {
            const int d = (*pa[c])[i] - (*pb[c])[i];
            worst = std::max(worst, std::abs(d));
            sq += d * d;
        }
        const double mse = sq / static_cast<double>(pa[c]->size());
        // Identical planes have an error of zero, which would divide by zero, so they report 99
        // dB.
        const double psnr = mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
        std::printf("%s %s: max |d| %d, PSNR %.2f dB\n", what, names[c], worst, psnr);
        EXPECT_LE(worst, 3) << what << " " << names[c];
        // The PSNR limit catches small differences spread widely: an error of 3 on every sample
        // passes the limit above but gives only about 38.6 dB, while 45 dB allows a mean square
        // error of about 2.06.
        EXPECT_GE(psnr, 45.0) << what << " " << names[c];
    }
}

TEST(SaveMcuJpegChain, OursAndLibjpegTurboDecodeAlike)
{
    const auto uyvy = textured_uyvy(qvts::test_seed());
    const auto qy = scaled(kLumaK1, 90), qc = scaled(kChromaK2, 90);

    // Our JPEG, decoded by libjpeg-turbo and by us.
    const auto ours = our_jpeg(uyvy, qy, qc);
    expect_close(turbo_decode(ours), our_decode(parse(ours)), "our JPEG");

    // libjpeg-turbo's JPEG of the same picture (Annex K tables at quality
    // 90, accurate DCT), decoded by both.
    Planes in;
    // Splits the same UYVY bytes into planes, so both encoders start from equal samples. At x = 2
    // the four bytes go to u[1], y[2], v[1] and y[3] of the row.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 2) {
            const uint8_t* q = uyvy.data() + static_cast<size_t>(y) * kWidth * 2 + 2 * x;
            in.u[y * kWidth / 2 + x / 2] = q[0];
            in.y[y * kWidth + x] = q[1];
            in.v[y * kWidth / 2 + x / 2] = q[2];
            in.y[y * kWidth + x + 1] = q[3];
        }
    tjhandle h = tjInitCompress();
    const unsigned char* planes[3] = {in.y.data(), in.u.data(), in.v.data()};
    int strides[3] = {kWidth, kWidth / 2, kWidth / 2};
    // A null pointer lets the library allocate the output, which is why it is copied to a vector
    // and released with tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompressFromYUVPlanes(h, planes, kWidth, strides, kHeight, TJSAMP_422, &jpeg, &size, 90,
                                      TJFLAG_ACCURATEDCT),
              0)
        << tjGetErrorStr2(h);
    const std::vector<uint8_t> theirs(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(h);
    const Parsed parsed = parse(theirs);
    // Confirms that scaled follows the library's own rounding, so both files were quantised with
    // the same steps.
    ASSERT_EQ(parsed.q[0], qy);
    ASSERT_EQ(parsed.q[1], qc);
    // parse skips Huffman tables, so this works only while the library codes the scan with the
    // standard ones, as it does unless asked to optimise them.
    expect_close(turbo_decode(theirs), our_decode(parsed), "libjpeg-turbo's JPEG");
}

} // namespace

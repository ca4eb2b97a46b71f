// The MMES syntax, quality, image reader and writer and the decoder's
// refusals, on samples of our own encoder and a test-side header rewriter.
#include "qv_mpeg2/CMMESDecoder.h"
#include "qv_mpeg2/CMMESEncoder.h"
#include "qv_mpeg2/CMMESImage.h"
#include "qv_mpeg2/mmes_syntax.h"
#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_mpeg2_test_util.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/process_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;
using namespace qv_mpeg2_test;

// The sum wraps at 256: x = 40 in the first line of component 0 gives 280 and so 24. That puts
// sharp steps into the ramp.
uint8_t Ramp(uint32_t x, uint32_t y, uint32_t c) { return static_cast<uint8_t>((x * 7 + y * 3 + c * 50) & 255); }

std::vector<uint8_t> Encode(uint32_t w, uint32_t h, eChromaFormat chroma, eStreamStructure s, uint32_t flags,
                            uint32_t quality = 8000, uint32_t threads = 1)
{
    // The source is UYVY whatever chroma format is asked for. A failed encode is recorded as a
    // test failure, but the bytes are returned all the same.
    const SourcePicture src = MakeSource(w, h, QV_FORMAT_UYVY, Ramp);
    const EncodedSample e = EncodeOurs(src, EncoderStream(w, h, chroma, s), flags, threads, quality);
    EXPECT_EQ(e.status, QV_STATUS_OK);
    return e.bytes;
}

// Offsets of the start codes with the given code byte.
std::vector<size_t> StartCodes(const std::vector<uint8_t>& b, int code = -1)
{
    std::vector<size_t> at;
    // A code of -1 matches any code byte. The sum on the left of the comparison keeps buffers
    // shorter than four bytes from underflowing. Offsets come in rising order, and callers take
    // them with at(), which throws when the code is missing.
    for (size_t i = 0; i + 3 < b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && (code < 0 || b[i + 3] == code))
            at.push_back(i);
    return at;
}

// Writes value into bits [bit, bit + n) counted from byte `at`.
void SetBits(std::vector<uint8_t>& b, size_t at, size_t bit, uint32_t n, uint32_t value)
{
    // The most significant bit goes first, as in the stream. Writing 2 into 3 bits at bit 10 puts
    // 0, 1, 0 under the masks 0x20, 0x10 and 0x08 of the next byte. The neighbouring bits and the
    // length stay as they were.
    for (uint32_t k = 0; k < n; ++k) {
        const size_t pos = at * 8 + bit + k;
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (pos % 8));
        if ((value >> (n - 1 - k)) & 1)
            b[pos / 8] |= mask;
        else
            b[pos / 8] &= static_cast<uint8_t>(~mask);
    }
}

// --- tables and syntax ----------------------------------------------------------

TEST(MmesSyntax, AspectRatiosAndVideoFormats)
{
    // The code depends on the ratio of the sides: 3 is 16:9, 2 is 4:3, and 1 is what remains. 1366
    // by 768 is slightly off 16:9 and must still get 3, while 704 by 576 is near neither.
    EXPECT_EQ(GetAspectRatioCode(1920, 1080), 3);
    EXPECT_EQ(GetAspectRatioCode(720, 576), 2);
    EXPECT_EQ(GetAspectRatioCode(704, 576), 1);
    EXPECT_EQ(GetAspectRatioCode(640, 480), 2);
    EXPECT_EQ(GetAspectRatioCode(1366, 768), 3);
    EXPECT_EQ(GetAspectRatioCode(352, 288), 1);
    // The rate decides first: 55/2 is 27.5 and counts as PAL even with 1080 lines.
    EXPECT_EQ(GetVideoFormat(30000, 1001, 1080), MPEG2_NTSC);
    EXPECT_EQ(GetVideoFormat(55, 2, 1080), MPEG2_PAL);
    EXPECT_EQ(GetVideoFormat(100, 1, 1080), MPEG2_PAL);
    // A rate with a zero numerator or denominator says nothing, so the number of lines decides:
    // 480 gives NTSC, 576 gives PAL. The zero denominator must not lead to a division.
    EXPECT_EQ(GetVideoFormat(25, 0, 480), MPEG2_NTSC);
    EXPECT_EQ(GetVideoFormat(0, 1, 576), MPEG2_PAL);
    EXPECT_EQ(GetChromaCode(QV_CHROMA_FORMAT_420), 1);
    // 4:1:1 is written with the code of 4:2:2.
    EXPECT_EQ(GetChromaCode(QV_CHROMA_FORMAT_411), 2);
    EXPECT_EQ(GetChromaFormat(0), QV_CHROMA_FORMAT_400);
    // 6 has 2 in its low two bits and reads as 4:2:2.
    EXPECT_EQ(GetChromaFormat(6), QV_CHROMA_FORMAT_422);
}

TEST(MmesSyntax, AddressIncrementsWithEscapes)
{
    // Each escape adds 33 to the code that follows it, so an escape and the code for 1 give 34. An
    // increment is at least 1, which leaves 0 free to mean that no code matched.
    struct {
        std::vector<uint8_t> bytes;
        uint32_t increment;
    } cases[] = {
        {{0x80}, 1},
        {{0x60}, 2},
        {{0x0E}, 8},                 // 0000 111
        {{0x03, 0x00}, 33},          // 0000 0011 000
        {{0x01, 0x10}, 34},          // escape, then 1
        {{0x01, 0x00, 0x20, 0x0C, 0x00}, 66 + 33}, // two escapes, then 33
        {{0x00, 0x00}, 0},           // no code
    };
    for (const auto& c : cases) {
        CBitStreamReader r;
        r.Start(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(DecodeMacroblockAddressIncrement(r), c.increment) << c.increment;
    }
}

TEST(MmesSyntax, ReaderReadsZerosPastTheEnd)
{
    const uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
    CBitStreamReader r;
    // The reader is given two of the three bytes; the third is also 0xFF, so reading beyond the
    // limit would show as ones. After 12 bits only four ones remain, and the next 8 bits read
    // 0xF0.
    r.Start(bytes, 2);
    EXPECT_EQ(r.GetBits(12), 0xFFFu);
    EXPECT_EQ(r.GetBits(8), 0xF0u);
    EXPECT_TRUE(r.PassedEnd());
    // Reading on after the end stays allowed and keeps giving zeros, which lets callers check
    // PassedEnd once after a run of reads.
    EXPECT_EQ(r.GetBits(32), 0u);
}

TEST(MmesSyntax, HeadersOfBothVariants)
{
    const std::vector<uint8_t> qves = Encode(720, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0);
    const std::vector<uint8_t> qvif =
        Encode(720, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, QV_VIDEO_ENCODE_COMPATIBLE, 1);
    // 127 bytes and the user data text with its zero byte; 64 fewer without the matrix.
    const size_t userData = sizeof("Created by Quovant.");
    // The text takes 20 bytes with its zero, so the first slices start at 147 and 83.
    EXPECT_EQ(StartCodes(qves, 1).at(0), 127 + userData);
    EXPECT_EQ(StartCodes(qvif, 1).at(0), 63 + userData);
    const size_t picture = StartCodes(qves, 0).at(0);
    // The text's own zero byte stands right before the picture start code. It also ends the string
    // built in the next check, which starts 20 bytes ahead of the picture.
    EXPECT_EQ(qves[picture - 1], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&qves[picture - userData])), "Created by Quovant.");

    // Read back by our parsers: the variants differ only as stated.
    MPEG2_SEQUENCE_HEADER hs, hi;
    int16_t matrix[64] = {};
    const uint8_t* p = qves.data();
    size_t n = qves.size();
    ASSERT_EQ(sequence_header(hs, matrix, nullptr, ReorderTables[0], p, n), QV_STATUS_OK);
    EXPECT_EQ(matrix[0], 8);
    // The pointer and the size are set again for the second stream; the values left by the first
    // call must not be reused.
    p = qvif.data();
    n = qvif.size();
    ASSERT_EQ(sequence_header(hi, matrix, nullptr, ReorderTables[0], p, n), QV_STATUS_OK);
    EXPECT_EQ(hs.load_intra_quantiser_matrix, 1);
    EXPECT_EQ(hi.load_intra_quantiser_matrix, 0);
    // The one flag that may differ is made equal, so that the comparison of the whole structure
    // covers every other field.
    hi.load_intra_quantiser_matrix = 1;
    EXPECT_EQ(std::memcmp(&hs, &hi, sizeof hs), 0);
    // Cuts the bytes from a given offset up to the first slice: the extensions, the group, the
    // user data and the picture headers, but no coded blocks.
    auto after = [](const std::vector<uint8_t>& b, size_t from) { return std::vector<uint8_t>(b.begin() + from, b.begin() + StartCodes(b, 1).at(0)); };
    const size_t seqExt = StartCodes(qves, 0xB5).at(0);
    const size_t seqExtI = StartCodes(qvif, 0xB5).at(0);
    std::vector<uint8_t> a = after(qves, seqExt), b = after(qvif, seqExtI);
    ASSERT_EQ(a.size(), b.size());
    size_t diffs = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diffs += a[i] != b[i];
    EXPECT_EQ(diffs, 1u); // q_scale_type alone
    const size_t s0 = StartCodes(qves, 1).at(0), s1 = StartCodes(qvif, 1).at(0);
    // The scale code is the top five bits of the byte behind the slice start code. 12 belongs to
    // the default quality of 8000, 14 to the compatible stream's quality of 1.
    EXPECT_EQ(qves[s0 + 4] >> 3, 12);
    EXPECT_EQ(qvif[s1 + 4] >> 3, 14);
}

TEST(MmesSyntax, Width4096ReadsBack)
{
    const std::vector<uint8_t> s = Encode(4096, 16, QV_CHROMA_FORMAT_DEFAULT, QV_PROGRESSIVE, 0, 8000, 2);
    MPEG2_SEQUENCE_HEADER h;
    MPEG2_SEQUENCE_EXTENSION e;
    int16_t matrix[64];
    const uint8_t* p = s.data();
    size_t n = s.size();
    ASSERT_EQ(sequence_header(h, matrix, nullptr, ReorderTables[0], p, n), QV_STATUS_OK);
    // 4096 is 0x1000: its low 12 bits, which the sequence header holds, are all zero, and the
    // extension carries the 1 above them. A reader that takes the header alone would see a width
    // of 0.
    EXPECT_EQ(h.horizontal_size_value, 0);
    p = s.data() + StartCodes(s, 0xB5).at(0);
    n = s.size() - (p - s.data());
    ASSERT_EQ(sequence_extension(e, p, n), QV_STATUS_OK);
    EXPECT_EQ(e.horizontal_size_extension, 1);
    EXPECT_EQ(e.profile_and_level_indication, 0x44);
    // The decoder too has to join both parts, or the size would not match its destination.
    const DecodedPicture d = DecodeOurs(s, 4096, 16, 2);
    EXPECT_EQ(d.status, QV_STATUS_OK);
}

// --- quality ----------------------------------------------------------------------

class Quality : public ::testing::Test {
protected:
    // Each call replaces the encoder held by the fixture, so a reference from an earlier call is
    // dead afterwards.
    CMMESEncoder& Make(uint32_t flags, eStreamStructure s = QV_STRUCTURE_DEFAULT)
    {
        m_enc = std::make_unique<CMMESEncoder>();
        VIDEO_ENCODER_PARAMETERS p{1, 0, static_cast<eVideoEncodingFlags>(flags)};
        EXPECT_EQ(m_enc->Initialize(EncoderStream(64, 32, QV_CHROMA_FORMAT_DEFAULT, s), &p), QV_STATUS_OK);
        return *m_enc;
    }
    std::unique_ptr<CMMESEncoder> m_enc;
};

TEST_F(Quality, CompatibleScales)
{
    CMMESEncoder& e = Make(QV_VIDEO_ENCODE_COMPATIBLE);
    EXPECT_EQ(e.PictureCodingExtension().q_scale_type, 1);
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 2);
    // Copied, because the encoder's own matrix changes with SetQuality. The encoder has not been
    // given a quality yet; the next checks treat this state as that of 8000.
    const std::vector<int16_t> m8000(e.QuantisingMatrix(), e.QuantisingMatrix() + 64);
    EXPECT_EQ(m8000[0], 2048);
    // The quantising matrix holds reciprocals: 32768 divided by scale times weight, here 2 * 16,
    // which gives 1024.
    EXPECT_EQ(m8000[1], 32768 / (2 * 16));
    // Qualities fall into bands: 8999 must give the same matrix as 8000.
    ASSERT_EQ(e.SetQuality(8999), QV_STATUS_OK);
    EXPECT_EQ(std::vector<int16_t>(e.QuantisingMatrix(), e.QuantisingMatrix() + 64), m8000);
    ASSERT_EQ(e.SetQuality(10000), QV_STATUS_OK);
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 1);
    ASSERT_EQ(e.SetQuality(1), QV_STATUS_OK);
    // The lowest band changes to the linear scale, where code 14 means 28. The last entry is then
    // 32768 / (28 * 83), which truncates to 14.
    EXPECT_EQ(e.PictureCodingExtension().q_scale_type, 0);
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 14);
    EXPECT_EQ(e.QuantisingMatrix()[63], 32768 / (28 * 83));
    // Going up to 10000 first makes sure that 0 really sets the lowest band and does not just
    // leave the state of the call before.
    ASSERT_EQ(e.SetQuality(10000), QV_STATUS_OK);
    ASSERT_EQ(e.SetQuality(0), QV_STATUS_OK); // like 1
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 14);
    ASSERT_EQ(e.SetQuality(1), QV_STATUS_OK); // recomputed, the same
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 14);
    // This replaces the encoder behind e, which must not be touched from here on. A progressive
    // stream has half the DC reciprocal, 1024 instead of 2048.
    CMMESEncoder& p = Make(QV_VIDEO_ENCODE_COMPATIBLE, QV_PROGRESSIVE);
    EXPECT_EQ(p.QuantisingMatrix()[0], 1024);
}

TEST_F(Quality, AdvancedMatrices)
{
    CMMESEncoder& e = Make(0);
    // The matrix is asked for anew at each use, so W shows the state after the latest SetQuality.
    auto W = [&](int i) { return e.InverseQuantisingMatrix()[i]; };
    EXPECT_EQ(e.PictureCodingExtension().q_scale_type, 1);
    EXPECT_EQ(e.SliceTemplate().quantiser_scale_code, 12);
    // The first entry belongs to the DC and stays at 8 when the quality changes; only the AC
    // weights follow it.
    const int row8000[8] = {8, 1, 1, 2, 2, 2, 3, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(W(i), row8000[i]) << i;
    ASSERT_EQ(e.SetQuality(5000), QV_STATUS_OK);
    const int row5000[8] = {8, 3, 3, 4, 4, 5, 6, 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(W(i), row5000[i]) << i;
    EXPECT_EQ(W(60), 9);
    EXPECT_EQ(W(61), 10);
    EXPECT_EQ(W(62), 12);
    EXPECT_EQ(W(63), 13);
    ASSERT_EQ(e.SetQuality(10000), QV_STATUS_OK);
    // At the top quality the AC weights are all 1, the smallest a matrix can hold; at quality 1
    // they are all 255, the largest that fits its eight bits.
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(W(i), 1);
    ASSERT_EQ(e.SetQuality(1), QV_STATUS_OK);
    EXPECT_EQ(W(0), 8);
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(W(i), 255);
    EXPECT_EQ(e.QuantisingMatrix()[0], 2048);
    // 32768 / (16 * 255) truncates to 8, while the DC reciprocal above is still 2048.
    EXPECT_EQ(e.QuantisingMatrix()[1], 32768 / (16 * 255));
}

TEST(MmesQuality, PsnrRisesOverTheBands)
{
    for (uint32_t flags : {0u, uint32_t(QV_VIDEO_ENCODE_COMPATIBLE)}) {
        const SourcePicture src = MakeSource(176, 144, QV_FORMAT_UYVY, Ramp);
        const qvts::OraclePicture original = qvts::PlanesOfImage(src.image);
        // Starts again for each variant, since the rise is asked for within one variant and not
        // between the two.
        double last = 0;
        for (uint32_t q : {1u, 2500u, 5000u, 7500u, 10000u}) {
            const EncodedSample e =
                EncodeOurs(src, EncoderStream(176, 144, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT), flags, 1, q);
            ASSERT_EQ(e.status, QV_STATUS_OK);
            const DecodedPicture d = DecodeOurs(e.bytes, 176, 144, 1);
            ASSERT_EQ(d.status, QV_STATUS_OK);
            // Only the luma plane is compared.
            const double psnr = qvts::ComparePlanes(original.planes[0], qvts::PlanesOfImage(d.image).planes[0]).psnr;
            // Each step must be strictly better than the last, so two of these qualities falling
            // into one band would fail here.
            EXPECT_GT(psnr, last) << flags << " quality " << q;
            last = psnr;
        }
    }
}

// --- reader and writer ------------------------------------------------------------

TEST(MmesImage, ReaderPadsTheLastRowAndKeepsItsStep)
{
    const SourcePicture src = MakeSource(1920, 1080, QV_FORMAT_UYVY, Ramp);
    CMMESImageReader reader;
    reader.m_chromaFormat = QV_CHROMA_FORMAT_422;
    ASSERT_EQ(reader.SetSource(src.image, 0, 0), QV_STATUS_OK);
    alignas(64) int16_t mb[512];
    reader.BeginMbRow(67);
    reader.LoadMb(mb);
    // Lines 1072..1079 in the upper half; the lower half repeats line 1079.
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(mb[128 + 8 * r + x], mb[56 + x]) << r;
            // The same for chroma: 384 is the lower block, 256 + 56 the last line of the upper
            // one.
            EXPECT_EQ(mb[384 + 8 * r + x], mb[256 + 56 + x]) << r;
        }
    // A UYVY line of 1920 pixels takes 3840 bytes, and the first luma sample is its second byte.
    EXPECT_EQ(mb[56], src.buffer[size_t(1079) * 3840 + 1]); // luma of line 1079, column 0

    CMMESImageReader swapped;
    ASSERT_EQ(swapped.SetSource(src.image, 0, 1), QV_STATUS_OK);
    // 3904 is the line of 3840 bytes plus 64, so code that walks the buffer has to use BufStep and
    // not the length of a line.
    EXPECT_EQ(swapped.BufStep(), 3904u);

    CMMESImageWriter writer;
    writer.m_chromaFormat = QV_CHROMA_FORMAT_420;
    // Only the colour format differs from the source image, so the refusals below come from the
    // format and not from size or step.
    IMAGE bgr = src.image;
    bgr.format.colorFormat = QV_FORMAT_BGR;
    EXPECT_EQ(writer.SetDestination(bgr, 0, 0), QV_ERROR_BAD_FORMAT);
    bgr.format.colorFormat = QV_FORMAT_Y16;
    EXPECT_EQ(writer.SetDestination(bgr, 0, 0), QV_ERROR_BAD_FORMAT);
}

TEST(MmesImage, BgrSourcesAreReadTopDown)
{
    // Bottom-up BGR: the first line in memory is the picture's last.
    const SourcePicture src = MakeSource(64, 32, QV_FORMAT_BGR,
                                         [](uint32_t, uint32_t y, uint32_t) -> uint8_t { return y < 16 ? 16 : 235; });
    const EncodedSample e = EncodeOurs(src, EncoderStream(64, 32, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT), 0, 1);
    ASSERT_EQ(e.status, QV_STATUS_OK);
    const DecodedPicture d = DecodeOurs(e.bytes, 64, 32, 1);
    ASSERT_EQ(d.status, QV_STATUS_OK);
    const qvts::OraclePicture p = qvts::PlanesOfImage(d.image);
    // The bounds are wide because the values pass through colour conversion and lossy coding. A
    // picture read in memory order would swap the two and fail both checks.
    EXPECT_GT(p.planes[0].at(10, 2), 200);  // top: the bright lines
    EXPECT_LT(p.planes[0].at(10, 29), 40);  // bottom: the dark ones
}

TEST(MmesImage, WriterStoresOnlyThePicturesLines)
{
    // 1080 lines: the last row's 8 lines and nothing below; a width of 1000
    // stores 1000 columns.
    for (uint32_t w : {1920u, 1000u}) {
        // 1080 lines end in half a macroblock row. 1000 columns are 62 macroblocks and 8 columns,
        // so the second width cuts the right edge too, while 1920 divides evenly.
        const std::vector<uint8_t> s = Encode(w, 1080, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0, 8000, 2);
        const qvts::GuardedSample sample(s);
        const DecodedPicture d = DecodeOurs(sample.data(), sample.size(), w, 1080, 2);
        ASSERT_EQ(d.status, QV_STATUS_OK);
    }
}

// --- the decoder's refusals ---------------------------------------------------------

TEST(MmesDecoder, RefusesWhatItDoesNotRead)
{
    const std::vector<uint8_t> good = Encode(64, 32, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0);
    // The untouched stream must decode first, so that each refusal below can be put down to the
    // one change made to it.
    ASSERT_EQ(DecodeOurs(good, 64, 32, 1).status, QV_STATUS_OK);
    const size_t seqExt = StartCodes(good, 0xB5).at(0);
    const size_t pic = StartCodes(good, 0x00).at(0);
    // The third extension is the picture coding extension; the two before it belong to the
    // sequence.
    const size_t picExt = StartCodes(good, 0xB5).at(2);

    std::vector<uint8_t> p = good;
    // The ten bits of the temporal reference come first, then the three bits of the picture type,
    // where 2 means P.
    SetBits(p, pic + 4, 10, 3, 2); // a P picture
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_BAD_STREAM);
    p = good;
    // The chroma format lies behind the 4 bits of the extension's identifier, 8 of profile and
    // level and 1 for progressive: bit 13.
    SetBits(p, seqExt + 4, 13, 2, 3); // 4:4:4
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_BAD_STREAM);
    p = good;
    // 4 bits of identifier, 16 of f_code and 2 of DC precision come before the picture structure,
    // at bit 22.
    SetBits(p, picExt + 4, 22, 2, 1); // a top field picture
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_UNSUPPORTED);
    p = std::vector<uint8_t>(good.begin() + seqExt, good.end()); // no sequence header
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_BAD_STREAM);
    // MPEG-1: the sequence header is followed by something else.
    p = good;
    // The first cut uses offsets from good, which still fit because p is a fresh copy. After it
    // everything has moved, so the second cut, up to the group header, searches p again.
    p.erase(p.begin() + seqExt, p.begin() + StartCodes(good, 0xB5).at(1));
    p.erase(p.begin() + StartCodes(p, 0xB5).at(0), p.begin() + StartCodes(p, 0xB8).at(0));
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_BAD_FORMAT);
    // A quant_matrix_extension would change the matrices.
    p = good;
    const uint8_t qme[] = {0, 0, 1, 0xB5, 0x30};
    // The high four bits of 0x30 are 3, the identifier of the quant matrix extension. It goes in
    // right before the picture start code.
    p.insert(p.begin() + pic, qme, qme + sizeof qme);
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_UNSUPPORTED);
    // A header size unlike the destination's: nothing is written.
    const DecodedPicture wrong = DecodeOurs(good, 64, 16, 1);
    EXPECT_EQ(wrong.status, QV_ERROR_BAD_STREAM);
    // The buffer must still hold 0xA5 in every byte, so the size has to be compared before
    // anything is written.
    EXPECT_TRUE(std::all_of(wrong.buffer.begin(), wrong.buffer.end(), [](uint8_t b) { return b == 0xA5; }));
    // A truncated sample: a failure, never a success.
    p = std::vector<uint8_t>(good.begin(), good.begin() + StartCodes(good, 2).at(0) + 10);
    // The cut falls ten bytes behind the start of the second slice, so the first row is whole and
    // the failure comes only while slices are being read.
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).status, QV_ERROR_BAD_STREAM);
}

TEST(MmesDecoder, NonIntraMatrixIsPassedOver)
{
    const std::vector<uint8_t> good =
        Encode(64, 32, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, QV_VIDEO_ENCODE_COMPATIBLE);
    std::vector<uint8_t> p = good;
    // Bit 63 behind the start code is the last bit of byte 11 and announces a non-intra matrix.
    // This holds only when no intra matrix is loaded, as its 64 bytes would come in between; hence
    // the compatible variant.
    SetBits(p, 4, 63, 1, 1);
    std::vector<uint8_t> matrix(64, 0x55);
    // The 64 bytes of the matrix follow the flag directly, so they go in at byte 12.
    p.insert(p.begin() + 12, matrix.begin(), matrix.end());
    const DecodedPicture a = DecodeOurs(good, 64, 32, 1), b = DecodeOurs(p, 64, 32, 1);
    ASSERT_EQ(b.status, QV_STATUS_OK);
    // Intra blocks do not use this matrix, so the pictures must agree byte for byte. A parser that
    // did not skip the 64 bytes would lose its place in the header.
    EXPECT_TRUE(a.buffer == b.buffer);
}

// Two slices for one row, decoded with 4 threads: one of them is refused
// and no two threads write that row.
TEST(MmesDecoder, SecondSliceOfARowIsRefused)
{
    const std::vector<uint8_t> good = Encode(64, 128, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0);
    const auto slices = StartCodes(good, -1);
    // From one start code to the next, so the copy is the complete slice of the third row.
    const size_t row3 = StartCodes(good, 3).at(0), row4 = StartCodes(good, 4).at(0);
    std::vector<uint8_t> p = good;
    // The copy goes in ahead of the last four bytes, after the fourth row's slice and so out of
    // order.
    p.insert(p.end() - 4, good.begin() + row3, good.begin() + row4);
    for (uint32_t t : {1u, 4u}) {
        const DecodedPicture d = DecodeOurs(p, 64, 128, t);
        EXPECT_EQ(d.status, QV_ERROR_BAD_STREAM) << t;
        // The sample is refused, yet the picture equals that of the good stream: the copy carries
        // the same data, so it makes no difference which of the two slices is taken.
        EXPECT_TRUE(d.buffer == DecodeOurs(good, 64, 128, 1).buffer) << t;
    }
    (void)slices;
}

TEST(MmesDecoder, PictureStructureAndAspectOfTheSample)
{
    const std::vector<uint8_t> i = Encode(1920, 1080, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT, 0, 8000, 4);
    const DecodedPicture d = DecodeOurs(i, 1920, 1080, 3);
    ASSERT_EQ(d.status, QV_STATUS_OK);
    EXPECT_EQ(d.structure, QV_PIC_INTERLACED_BFF);
    EXPECT_EQ(d.aspect.width, 16);
    EXPECT_EQ(d.aspect.height, 9);
    const std::vector<uint8_t> p = Encode(64, 32, QV_CHROMA_FORMAT_420, QV_PROGRESSIVE, 0);
    EXPECT_EQ(DecodeOurs(p, 64, 32, 1).structure, QV_PIC_PROGRESSIVE);
    std::vector<uint8_t> five = p;
    // The aspect code follows the two 12-bit sizes, at bit 24. 5 is a reserved value, so the
    // decoder reports a width of 0 instead of a ratio, and the stream is otherwise unchanged.
    SetBits(five, 4, 24, 4, 5);
    EXPECT_EQ(DecodeOurs(five, 64, 32, 1).aspect.width, 0);
}

// --- threads ----------------------------------------------------------------------

// Left to choose, the decoder and the encoder run a thread per processor the
// caller's thread may use, within the decoder's cap and the encoder's
// segments (a row of macroblocks each); a count asked for is held to the
// machine's processors only. The decoder's helpers are the threads beside
// the caller's.
TEST(MmesThreads, FollowTheProcessorsTheCallerMayUse)
{
    const size_t allowed = qvts::AffinityScope::Allowed();
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = qvGetNumberOfProcessors();
    const uint32_t cap = QV_MMES_DECODER_MAX_THREADS;
    // The mask is a number of processors, not a bit pattern. An asked count of 0 leaves the choice
    // to the codec; the last two fields are the thread totals expected.
    struct Case {
        size_t mask;
        uint32_t asked, decoder, encoder;
    };
    std::vector<Case> cases = {
        {1, 0, 1, 1},
        {1, 3, std::min({3u, machine, cap}), std::min(3u, machine)}, // beyond the mask
        {allowed, 0, std::min(usable, cap), std::min(usable, 36u)},
    };
    // With fewer than three processors allowed, a mask of 2 would repeat the case above or ask for
    // more than there is.
    if (allowed >= 3)
        cases.push_back({2, 0, std::min(2u, usable), std::min(2u, usable)});
    for (const Case& c : cases) {
        SCOPED_TRACE("mask of " + std::to_string(c.mask) + ", asked " + std::to_string(c.asked));
        // Lives to the end of the loop body, so the decoder and the encoder are both created under
        // the same mask.
        qvts::AffinityScope scope(c.mask);
        ASSERT_TRUE(scope.ok());
        // Taken before the decoder exists, so that the difference counts its helper threads and no
        // others of the process.
        const size_t before = qvts::ThreadsOfProcess();
        {
            // The object owns the decoder and dec is just a view of it, never released by itself.
            // The end of this block destroys both, which the check behind it needs.
            std::unique_ptr<IBasicInterface, void (*)(IBasicInterface*)> object(qvCreateMMESDecoder(),
                                                                               IBasicInterface::Deleter);
            IVideoDecoder* dec = nullptr;
            ASSERT_TRUE(object);
            ASSERT_EQ(object->QueryInterface(IVideoDecoder::GetGuid(), reinterpret_cast<void**>(&dec)), QV_STATUS_OK);
            VIDEO_DECODER_PARAMETERS params{c.asked, 0, QV_VIDEO_DECODE_NO_FLAGS};
            ASSERT_EQ(dec->Initialize(StreamInfo(720, 576, QV_CHROMA_FORMAT_422), &params), QV_STATUS_OK);
            EXPECT_EQ(qvts::ThreadsOfProcess() - before, c.decoder - 1) << "decoder";
        }
        // All helpers must have ended with the decoder, bringing the process back to its earlier
        // count.
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before);
        CMMESEncoder enc;
        VIDEO_ENCODER_PARAMETERS params{c.asked, 0, QV_VIDEO_ENCODE_NO_FLAGS};
        ASSERT_EQ(enc.Initialize(EncoderStream(720, 576, QV_CHROMA_FORMAT_422, QV_STRUCTURE_DEFAULT), &params),
                  QV_STATUS_OK);
        // The encoder is asked for its number directly; this total includes the caller's thread,
        // so nothing is subtracted.
        EXPECT_EQ(enc.Threads(), c.encoder) << "encoder";
    }
}

} // namespace

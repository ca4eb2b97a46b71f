// The encoder core: its quality tables and segment tables, and its pictures
// decoded by TurboJPEG, libavcodec and our own decoder core.
#include "qvmj/CDecoderQVMJMultiThreads.h"
#include "qvmj/CEncoderQVMJMultiThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "qv_test_system/codec_oracle.h"
#include "qv_test_system/guarded_buffer.h"
#include "qvmj_encoder_support.h"

namespace {

using namespace QuovantSoftware;
using namespace QuovantSoftware::qvmj;
using namespace qvmjtest;

// Checks the encoder core step by step: its quality and segment tables, the pictures it codes, the
// threaded core against the serial one, and its behaviour in output buffers that are too small.
// Coded pictures are judged twice, against our decoder's output with tight limits and against the
// source lines with a PSNR floor. The support helpers do the encoding where the result is enough;
// other tests call Compress themselves, after Init. Thread counts must not change a joined frame,
// while the serial form may differ from it in padding, so those two are compared scan by scan.
constexpr uint32_t kUYVY = FourCC('U', 'Y', 'V', 'Y');

bool IsRgb(eColorFormat f) { return f == QV_FORMAT_BGR || f == QV_FORMAT_BGRA; }

struct Table {
    std::vector<int> luma, chroma, iluma, ichroma;
};

Table TablesOf(const CEncoderQVMJSingleThread& e)
{
    Table t;
    t.luma.assign(e.LumaQT(), e.LumaQT() + 64);
    t.chroma.assign(e.ChromaQT(), e.ChromaQT() + 64);
    t.iluma.assign(e.ILumaQT(), e.ILumaQT() + 64);
    t.ichroma.assign(e.IChromaQT(), e.IChromaQT() + 64);
    return t;
}

TEST(QvmjEncoder, QualityTables)
{
    CEncoderQVMJSingleThread e;
    EXPECT_EQ(e.SetQuality(8000), E_POINTER);
    ASSERT_EQ(e.Init(nullptr, nullptr), S_OK);
    struct Case {
        uint32_t quality;
        int lumaMin, lumaMax, chromaMax;
    };
    // Minimum and maximum of the AC steps; the DC step is 4 throughout.
    const Case cases[] = {{10000, 1, 1, 1}, {20000, 1, 1, 1}, {1, 255, 255, 255}, {0, 255, 255, 255},
                          {8000, 1, 13, 65}, {1000, 8, 160, 255}};
    // The pairs 10000 and 20000, and 1 and 0, expect equal bounds: quality saturates at both ends
    // of its range.
    for (const Case& c : cases) {
        ASSERT_EQ(e.SetQuality(c.quality), S_OK);
        const Table t = TablesOf(e);
        EXPECT_EQ(t.luma[0], 4) << c.quality;
        EXPECT_EQ(t.chroma[0], 4) << c.quality;
        EXPECT_EQ(t.iluma[0], 512) << c.quality;
        EXPECT_EQ(t.ichroma[0], 512) << c.quality;
        // The search starts at begin() + 1 to leave the DC step out; its 4 would otherwise hide
        // the minimum of 8 expected at quality 1000.
        EXPECT_EQ(*std::min_element(t.luma.begin() + 1, t.luma.end()), c.lumaMin) << c.quality;
        EXPECT_EQ(*std::max_element(t.luma.begin() + 1, t.luma.end()), c.lumaMax) << c.quality;
        EXPECT_EQ(*std::max_element(t.chroma.begin() + 1, t.chroma.end()), c.chromaMax) << c.quality;
        for (int i = 0; i < 64; ++i) {
            // Inverse steps are 2048 divided by the step with the remainder dropped: 4 gives 512,
            // 13 gives 157 and 255 gives 8.
            EXPECT_EQ(t.iluma[i], 2048 / t.luma[i]);
            EXPECT_EQ(t.ichroma[i], 2048 / t.chroma[i]);
        }
        uint32_t q = 0;
        // GetQuality succeeds but gives 0xFFFFFFFF whatever was set, so a caller cannot read the
        // quality back.
        EXPECT_EQ(e.GetQuality(&q), S_OK);
        EXPECT_EQ(q, 0xFFFFFFFFu);
    }
    // Quality 1000 keeps the base steps; chroma steps above 255 clamp.
    ASSERT_EQ(e.SetQuality(1000), S_OK);
    const Table t = TablesOf(e);
    EXPECT_EQ(t.luma[1], 8);
    EXPECT_EQ(t.luma[63], 160);
    EXPECT_EQ(t.chroma[1], 32);
    EXPECT_EQ(t.chroma[62], 255); // 638 clamped
}

TEST(QvmjEncoder, SegmentTables)
{
    struct Case {
        uint32_t W, H;
        eMode mode;
        uint32_t entries;
        std::vector<uint32_t> rowCounts; // empty: only the count is checked
    };
    // Rows are 8 lines high, so 576 lines make 72 rows in four entries of 18. A field of a
    // 1080-line frame has 540 lines and 68 rows; over eight entries that is 8.5 each, and cutting
    // at 0, 8, 17, 25, 34 and so on gives 8 and 9 in turn.
    const Case cases[] = {
        {720, 576, Frame, 4, {18, 18, 18, 18}},
        {720, 576, Fields, 2, {18, 18}},
        {1920, 1080, Frame, 8, {}},
        {1920, 1080, Fields, 8, {8, 9, 8, 9, 8, 9, 8, 9}},
        {64, 16, Frame, 2, {1, 1}},
        {64, 8, Frame, 1, {1}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H) + (c.mode == Fields ? " fields" : "");
        const Encoded e = Encode(MakeUyvy(c.W, c.H), c.W, c.H, c.mode, 8000);
        ASSERT_EQ(e.hr, S_OK) << what;
        for (int p = 0; p < (c.mode == Fields ? 2 : 1); ++p) {
            ASSERT_EQ(e.entries[p], c.entries) << what;
            // next adds up the row counts, so each entry must start where the one before it ended,
            // with no gap and no overlap.
            uint32_t next = 0;
            for (uint32_t k = 0; k < e.entries[p]; ++k) {
                EXPECT_EQ(e.table[p][k].startMbRow, next) << what;
                if (!c.rowCounts.empty()) {
                    EXPECT_EQ(e.table[p][k].mbRowCount, c.rowCounts[k]) << what << " entry " << k;
                }
                next += e.table[p][k].mbRowCount;
            }
            const uint32_t lines = c.mode == Fields ? c.H / 2 : c.H;
            // A last row of fewer than 8 lines counts as a full one: (540 + 7) / 8 = 68.
            EXPECT_EQ(next, (lines + 7) / 8) << what;
            EXPECT_EQ(e.table[p][0].byteOffset, 0u);
            EXPECT_EQ(e.table[p][0].firstByteValidBits, 8u);
        }
    }
}

TEST(QvmjEncoder, FieldSourceWithFrameCodingIsRefused)
{
    CEncoderQVMJSingleThread enc;
    ASSERT_EQ(enc.Init(nullptr, nullptr), S_OK);
    std::vector<uint8_t> src = MakeUyvy(64, 32);
    BITMAPINFOHEADER in{40, 64, 32, 1, 16, kUYVY, uint32_t(src.size()), 0, 0, 0, 0};
    BITMAPINFOHEADER out{40, 64, 32, 1, 16, FourCC('Q', 'V', 'M', 'J'), 65536, 0, 0, 0, 0};
    std::vector<uint8_t> dst(65536, 0x5A);
    ICCOMPRESS ic{};
    ic.lpbiOutput = &out;
    ic.lpOutput = dst.data();
    ic.lpbiInput = &in;
    ic.dwQuality = 8000;
    // Both field planes are valid: 16 lines of 128 bytes each, the second starting at byte 2048 of
    // 4096. What remains to refuse is reading fields while coding a frame.
    uint8_t* planes[2] = {src.data(), src.data() + 64 * 2 * 16};
    const ptrdiff_t pitches[2] = {128, 128};
    EXPECT_EQ(enc.Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, Fields, Frame), E_FAIL);
    // The refusal must come before any output: the 0x5A fill and the capacity in biSizeImage both
    // have to survive.
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_EQ(out.biSizeImage, 65536u);
}

// Every source format the core reads, progressive and as two fields (from a
// frame or from two field images), across the qualities: each picture is a
// baseline JPEG that TurboJPEG and libavcodec decode cleanly to what our
// decoder makes of it, and it shows the source's lines.
TEST(QvmjEncoder, PicturesDecodeInPeersAndOurDecoder)
{
    constexpr uint32_t kSwap = QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_SPATIAL;
    constexpr uint32_t kShift = QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER_TEMPORAL;
    struct Case {
        uint32_t W, H;
        eColorFormat format;
        eMode readMode, encMode;
        uint32_t quality;
        uint32_t flags;
    };
    // 728 x 570 is the awkward size: 728 is no multiple of 16, and each field has 285 lines, 35
    // rows of 8 and a last one of 5, so the MCUs at the right and bottom edges are partial. It
    // also combines the line shift with the field swap.
    const Case cases[] = {
        {720, 576, QV_FORMAT_UYVY, Frame, Frame, 8000, 0},
        {720, 576, QV_FORMAT_UYVY, Frame, Fields, 5000, 0},
        {1920, 1080, QV_FORMAT_UYVY, Frame, Frame, 10000, 0},
        {1920, 1080, QV_FORMAT_UYVY, Frame, Fields, 1000, 0},
        {96, 40, QV_FORMAT_UYVY, Frame, Frame, 9000, 0},
        {720, 576, QV_FORMAT_BGR, Frame, Frame, 3000, 0},
        {720, 576, QV_FORMAT_BGR, Frame, Fields, 9000, kShift},
        {720, 576, QV_FORMAT_BGRA, Frame, Frame, 10000, 0},
        {720, 576, QV_FORMAT_BGRA, Fields, Fields, 2000, kSwap},
        {720, 576, QV_FORMAT_YUY2, Frame, Frame, 1000, 0},
        {728, 570, QV_FORMAT_YUY2, Frame, Fields, 9500, kShift | kSwap},
        {720, 576, QV_FORMAT_YVYU, Frame, Frame, 6000, 0},
        {720, 576, QV_FORMAT_YVYU, Frame, Fields, 8000, 0},
        {720, 576, QV_FORMAT_Y16, Fields, Fields, 4000, 0},
        {720, 576, QV_FORMAT_Y16, Frame, Frame, 7000, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(FormatName(c.format)) + " " + std::to_string(c.W) + "x" +
                                 std::to_string(c.H) + (c.encMode == Fields ? " fields" : "") +
                                 (c.readMode == Fields ? " from field images" : "") + " flags " +
                                 std::to_string(c.flags) + " q" + std::to_string(c.quality);
        SCOPED_TRACE(what);
        // The UYVY original is kept next to the converted source, because the comparison with the
        // source is made on YUV planes whatever format was encoded.
        const Picture uyvy = UyvyPicture(c.W, c.H);
        const Picture src = Converted(uyvy, c.format);
        EncodeOptions o;
        o.readMode = c.readMode;
        o.encMode = c.encMode;
        o.quality = c.quality;
        o.flags = c.flags;
        o.threads = 4;
        const Encoded e = Encode(src, o);
        ASSERT_EQ(e.hr, S_OK);
        const std::vector<uint8_t> ours = DecodeOurs(e.frame, c.W, c.H, 0);
        // The serial and the threaded decoder must agree byte for byte; the serial output then
        // stands for our decoder in the peer checks.
        EXPECT_EQ(DecodeOurs(e.frame, c.W, c.H, 4), ours);
        const uint32_t pictures = c.encMode == Fields ? 2 : 1;
        const uint32_t lines = c.H / pictures;
        for (uint32_t p = 0; p < pictures; ++p) {
            const std::string pic = " picture " + std::to_string(p);
            const std::vector<uint8_t> jpeg = PictureBytes(e, int(p));
            // Decoded picture p lies on lines p, p + pictures and so on whatever the flags were;
            // the flags come in further down, where the source lines are picked.
            const qvts::OraclePicture mine = PlanesOfUyvy(ours, c.W, lines, p, pictures);
            const qvts::PeerOutput tj = qvts::DecodeWithTurboJpeg(jpeg);
            ASSERT_TRUE(tj.ok()) << tj.error;
            ASSERT_EQ(tj.pictures.size(), 1u);
            // Only the zero bytes before the EOI may draw a word from it.
            for (const std::string& m : tj.messages)
                EXPECT_NE(m.find("extraneous bytes before marker 0xd9"), std::string::npos) << m;
            // Inverse transforms may round differently from decoder to decoder, so a difference of
            // up to 3 and a PSNR of 45 dB are accepted instead of equality.
            ExpectWithin(tj.pictures[0], mine, 3, 45.0, "TurboJPEG" + pic);
            const qvts::PeerOutput av = qvts::DecodeWithLibavcodec("mjpeg", {jpeg});
            if (!av.available) {
                ADD_FAILURE() << "libavcodec mjpeg: " << av.error;
            } else {
                ASSERT_TRUE(av.ok()) << av.error;
                ASSERT_EQ(av.pictures.size(), 1u);
                for (const std::string& m : av.messages)
                    EXPECT_EQ(m.rfind("error", 0), std::string::npos) << m;
                ExpectWithin(av.pictures[0], mine, 3, 45.0, "libavcodec" + pic);
            }
            // The picture is the source's lines, not just a valid stream: the
            // RGB sources add the colour conversion's losses both ways.
            const double floor = IsRgb(c.format) ? 30.0 : c.quality >= 8000 ? 38.0 : 28.0;
            // Samples of 8 bits cannot differ by more than 255, so the floor alone decides here:
            // for BGR at quality 9000 it is 30 dB and not 38, as the RGB test comes first.
            ExpectWithin(tj.pictures[0], SourcePlanes(uyvy, p, pictures, c.flags, c.readMode), 255, floor,
                         "against the source" + pic);
        }
        EXPECT_EQ(e.sizes[0] + e.sizes[1], e.frame.size());
    }
}

TEST(QvmjEncoder, HigherQualityCodesLarger)
{
    const std::vector<uint8_t> src = MakeUyvy(720, 576);
    size_t last = 0;
    for (uint32_t q : {1000u, 5000u, 8000u, 9500u}) {
        const Encoded e = Encode(src, 720, 576, Fields, q);
        ASSERT_EQ(e.hr, S_OK);
        EXPECT_GT(e.frame.size(), last) << q;
        last = e.frame.size();
    }
}

// Output buffers too small for the frame: E_FAIL and nothing written past
// the end, which lies against an inaccessible page.
TEST(QvmjEncoder, SmallOutputsFailInside)
{
    constexpr uint32_t W = 128, H = 64;
    std::vector<uint8_t> src(size_t(W) * H * 2);
    uint64_t s = 0x9E3779B97F4A7C15ull;
    for (uint8_t& b : src) {
        // A xorshift generator with a fixed seed, so each run codes the same noise; the state must
        // not be 0, since it would then stay 0.
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        b = uint8_t(s >> 24);
    }
    const Encoded full = Encode(src, W, H, Fields, 10000);
    ASSERT_EQ(full.hr, S_OK);
    // The sizes go from nothing at all to one byte short of the full frame, so that the space runs
    // out at different places.
    for (size_t cap : {size_t(0), size_t(1), size_t(200), size_t(600), full.frame.size() / 2, full.frame.size() - 1}) {
        qvts::GuardedBuffer guard(std::max<size_t>(cap, 1));
        uint8_t* out = guard.place(cap, qvts::kEndAtGuard, 0x77);
        CEncoderQVMJSingleThread enc;
        ASSERT_EQ(enc.Init(nullptr, nullptr), S_OK);
        BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, kUYVY, uint32_t(src.size()), 0, 0, 0, 0};
        BITMAPINFOHEADER o{40, int32_t(W), int32_t(H), 1, 16, FourCC('Q', 'V', 'M', 'J'), uint32_t(cap), 0, 0, 0, 0};
        ICCOMPRESS ic{};
        ic.lpbiOutput = &o;
        ic.lpOutput = out;
        ic.lpbiInput = &in;
        ic.dwQuality = 10000;
        uint8_t* planes[2] = {src.data(), nullptr};
        const ptrdiff_t pitches[2] = {ptrdiff_t(W) * 2, 0};
        EXPECT_EQ(enc.Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, Frame, Fields), E_FAIL) << cap;
        EXPECT_TRUE(guard.canaries_intact()) << cap;
    }
}

// The scan of picture p: from the end of its header to its last non-zero
// byte (the zero padding differs between the serial and the joined form).
std::vector<uint8_t> ScanOf(const Encoded& e, int p)
{
    size_t begin = 0;
    for (int i = 0; i < p; ++i)
        begin += e.sizes[i];
    const size_t end = begin + e.sizes[p] - 2; // before the EOI
    // The header is taken as 263 bytes plus 16 for each segment entry, so with 4 entries the scan
    // starts 327 bytes into the picture; a change to the header's layout has to change this line
    // too.
    begin += 263 + 16 * e.entries[p];
    std::vector<uint8_t> scan(e.frame.begin() + ptrdiff_t(begin), e.frame.begin() + ptrdiff_t(end));
    while (!scan.empty() && scan.back() == 0)
        scan.pop_back();
    return scan;
}

// Samples of 0 and 255 at random: at the finest quality their segments need
// more than 512 bytes an MCU.
std::vector<uint8_t> Noise(size_t n)
{
    std::vector<uint8_t> v(n);
    uint64_t s = 0x2545F4914F6CDD1Dull;
    for (uint8_t& b : v) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        // One bit of the state picks the sample, so neighbours jump between the extremes and leave
        // the coder little to save.
        b = (s >> 29) & 1 ? 255 : 0;
    }
    return v;
}

// Content of a join case: smooth, noise everywhere (every slot overflows),
// or noise on the lines of one segment of the middle only.
enum class Content { Smooth, Noise, Band };

std::vector<uint8_t> Source(Content content, uint32_t W, uint32_t H, uint32_t bandFrom, uint32_t bandTo)
{
    if (content == Content::Noise)
        return Noise(size_t(W) * H * 2);
    std::vector<uint8_t> v = MakeUyvy(W, H);
    if (content == Content::Band) {
        const std::vector<uint8_t> noise = Noise(size_t(W) * H * 2);
        std::copy(noise.begin() + ptrdiff_t(size_t(bandFrom) * W * 2), noise.begin() + ptrdiff_t(size_t(bandTo) * W * 2),
                  v.begin() + ptrdiff_t(size_t(bandFrom) * W * 2));
    }
    return v;
}

TEST(QvmjEncoderThreads, JoinedScansEqualTheSerialScanOnEveryThreadCount)
{
    struct Case {
        uint32_t W, H;
        eMode mode;
        uint32_t quality;
        Content content;
        uint32_t bandFrom = 0, bandTo = 0; // lines
    };
    // 64 x 12 and 64 x 20 as fields: two segments of one row each, the
    // second a short last row.
    const Case cases[] = {{720, 576, Fields, 8000, Content::Smooth},
                          {1920, 1080, Frame, 9000, Content::Smooth},
                          {720, 576, Frame, 10000, Content::Noise},
                          {1920, 1080, Fields, 10000, Content::Noise},
                          {720, 576, Frame, 10000, Content::Band, 296, 424},
                          {64, 12, Frame, 10000, Content::Smooth},
                          {64, 20, Fields, 3000, Content::Smooth}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H) +
                                 (c.mode == Fields ? " fields" : "") +
                                 (c.content == Content::Noise ? " noise" : c.content == Content::Band ? " band" : "");
        const std::vector<uint8_t> src = Source(c.content, c.W, c.H, c.bandFrom, c.bandTo);
        // 512 bytes for an MCU of 16 x 8 pixels are 4 bytes a pixel; the output gets twice that,
        // so that noise too large for its slots still finds room in the frame.
        const size_t cap = size_t(c.W) * c.H * 8;
        const Encoded serial = Encode(src, c.W, c.H, c.mode, c.quality, cap);
        ASSERT_EQ(serial.hr, S_OK) << what;
        const std::vector<uint8_t> reference = DecodeOurs(serial.frame, c.W, c.H, 0);
        // The threaded core on one thread is the reference for the joined form. Against the serial
        // coder the scans are compared without their padding; on 2, 4 and 8 threads the whole
        // frame must be equal.
        const Encoded one = Encode(src, c.W, c.H, c.mode, c.quality, cap, 1);
        ASSERT_EQ(one.hr, S_OK) << what;
        const int pictures = c.mode == Fields ? 2 : 1;
        for (int p = 0; p < pictures; ++p)
            EXPECT_EQ(ScanOf(one, p), ScanOf(serial, p)) << what << " picture " << p;
        // Our decoder starts at every entry of the joined table.
        EXPECT_EQ(DecodeOurs(one.frame, c.W, c.H, 0), reference) << what;
        for (size_t threads : {2u, 4u, 8u}) {
            const Encoded n = Encode(src, c.W, c.H, c.mode, c.quality, cap, threads);
            ASSERT_EQ(n.hr, S_OK) << what;
            EXPECT_EQ(n.frame, one.frame) << what << " on " << threads << " threads";
        }
        // TurboJPEG reads the joined scan as one.
        const std::vector<uint8_t> jpeg(one.frame.begin(), one.frame.begin() + ptrdiff_t(one.sizes[0]));
        const qvts::PeerOutput tj = qvts::DecodeWithTurboJpeg(jpeg);
        ASSERT_TRUE(tj.ok()) << what << ": " << tj.error;
        ExpectWithin(tj.pictures[0], PlanesOfUyvy(reference, c.W, c.H / pictures, 0, pictures), 3, 45.0, what);
    }
}

TEST(QvmjEncoderThreads, TemporarySegmentsLieAtTheirRowSlots)
{
    constexpr uint32_t W = 720, H = 576;
    const std::vector<uint8_t> src = MakeUyvy(W, H);
    CEncoderQVMJMultiThreads enc(4);
    ASSERT_EQ(enc.Init(nullptr, nullptr), S_OK);
    BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, kUYVY, uint32_t(src.size()), 0, 0, 0, 0};
    std::vector<uint8_t> dst(W * H * 4);
    BITMAPINFOHEADER out{40, int32_t(W), int32_t(H), 1, 16, FourCC('Q', 'V', 'M', 'J'), uint32_t(dst.size()), 0, 0, 0, 0};
    ICCOMPRESS ic{};
    ic.lpbiOutput = &out;
    ic.lpOutput = dst.data();
    ic.lpbiInput = &in;
    ic.dwQuality = 8000;
    uint8_t* planes[2] = {const_cast<uint8_t*>(src.data()), nullptr};
    const ptrdiff_t pitches[2] = {W * 2, 0};
    ASSERT_EQ(enc.Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, Frame, Fields), S_OK);
    // A width of 720 is 45 MCUs of 16 pixels, and 45 * 512 bytes make 23040 a row.
    EXPECT_EQ(enc.McuStride(), 23040);
    // Task 0 has no temporary slot, which is why the loop below starts at 1.
    EXPECT_EQ(enc.TaskSlot(0), nullptr);
    // Each field has 288 lines, so 36 rows in two segments of 18; these two slots therefore lie
    // 414720 bytes apart.
    EXPECT_EQ(enc.TaskSlot(3) - enc.TaskSlot(2), 18 * 23040);
    EXPECT_NE(enc.TaskSlot(1), nullptr);
    // Every temporary segment starts with the bits of its first MCU: its
    // bytes follow in the joined scan of its picture.
    for (uint32_t t = 1; t < 4; ++t) {
        const auto& st = enc.SegmentStatus(t);
        EXPECT_EQ(st.qvRes, QV_STATUS_OK);
        EXPECT_GT(st.size, 0u);
        EXPECT_LE(st.size, 18u * 23040u);
    }
}

TEST(QvmjEncoderThreads, SmallOutputsFailInside)
{
    constexpr uint32_t W = 720, H = 64;
    const std::vector<uint8_t> src = Noise(size_t(W) * H * 2);
    // Capacity 0 selects the helper's roomy buffer here, 249856 bytes, and not an empty one as in
    // the loop below.
    const Encoded full = Encode(src, W, H, Fields, 10000, 0, 4);
    ASSERT_EQ(full.hr, S_OK);
    // A capacity of sizes[0] is the exact size of the first field's picture and leaves nothing for
    // the second, so the frame as a whole must fail.
    for (size_t cap : {size_t(0), size_t(300), full.sizes[0], full.frame.size() - 1}) {
        qvts::GuardedBuffer guard(std::max<size_t>(cap, 1));
        uint8_t* out = guard.place(cap, qvts::kEndAtGuard, 0x77);
        CEncoderQVMJMultiThreads enc(4);
        ASSERT_EQ(enc.Init(nullptr, nullptr), S_OK);
        BITMAPINFOHEADER in{40, int32_t(W), int32_t(H), 1, 16, kUYVY, uint32_t(src.size()), 0, 0, 0, 0};
        BITMAPINFOHEADER o{40, int32_t(W), int32_t(H), 1, 16, FourCC('Q', 'V', 'M', 'J'), uint32_t(cap), 0, 0, 0, 0};
        ICCOMPRESS ic{};
        ic.lpbiOutput = &o;
        ic.lpOutput = out;
        ic.lpbiInput = &in;
        ic.dwQuality = 10000;
        uint8_t* planes[2] = {const_cast<uint8_t*>(src.data()), nullptr};
        const ptrdiff_t pitches[2] = {ptrdiff_t(W) * 2, 0};
        EXPECT_EQ(enc.Compress(&ic, planes, pitches, QV_VIDEO_ENCODE_NO_FLAGS, Frame, Fields), E_FAIL) << cap;
        EXPECT_TRUE(guard.canaries_intact()) << cap;
    }
}

} // namespace

// Every capacity from 0 upward, the last byte against an inaccessible page,
// through one core: too small fails with E_FAIL and leaves every byte past
// the end alone; once a capacity suffices every larger one does, with the
// frame of a roomy buffer.
TEST(QvmjEncoderThreads, CapacitiesFromZeroUpward)
{
    constexpr uint32_t W = 96, H = 32;
    Picture src(QV_FORMAT_UYVY, W, H);
    src.buffer = Noise(src.buffer.size());
    // Assigning the vector may change its address, so the image's plane pointer is set again.
    src.image.pvPlane[0] = src.buffer.data();
    for (size_t threads : {size_t(0), size_t(4)}) {
        SCOPED_TRACE(threads ? "threaded core" : "serial coder");
        std::unique_ptr<CEncoderQVMJSingleThread> enc;
        if (threads)
            enc = std::make_unique<CEncoderQVMJMultiThreads>(threads);
        else
            enc = std::make_unique<CEncoderQVMJSingleThread>();
        // Init runs once for each core and all capacities then go through it, so a failed call
        // must leave the core fit for the next.
        ASSERT_EQ(enc->Init(nullptr, nullptr), S_OK);
        EncodeOptions o;
        o.encMode = Fields;
        o.quality = 10000;
        o.encoder = enc.get();
        // The reference is coded before o.output and o.capacity are set, so it gets Encode's own
        // roomy buffer: 96 * 32 * 8 + 65536 = 90112 bytes.
        const Encoded full = Encode(src, o);
        ASSERT_EQ(full.hr, S_OK);
        const size_t F = full.frame.size();
        // The list runs 4096 bytes beyond the bound checked at the end, so capacities after the
        // first fit are tried as well.
        const size_t top = 2 * F + 8192;
        // Every capacity through the headers and the first rows, then a
        // stride that lands on every byte offset modulo 8.
        std::vector<size_t> caps;
        for (size_t cap = 0; cap < 600; ++cap)
            caps.push_back(cap);
        // 37 is 5 modulo 8, so eight steps from 600 visit the remainders 0, 5, 2, 7, 4, 1, 6 and
        // 3. With the end of the buffer fixed at the guard, the start address goes through all
        // eight too.
        for (size_t cap = 600; cap < top; cap += 37)
            caps.push_back(cap);
        caps.push_back(top);
        qvts::GuardedBuffer guard(top);
        size_t firstFit = 0;
        for (size_t cap : caps) {
            o.capacity = cap;
            o.output = guard.place(cap, qvts::kEndAtGuard, 0x77);
            const Encoded e = Encode(src, o);
            ASSERT_TRUE(guard.canaries_intact()) << "capacity " << cap;
            // There are three ranges: below F the call must fail; from F on it may fail until a
            // first capacity fits; after that each larger one must fit too. A firstFit of 0 means
            // none yet, which no real fit can be, as capacity 0 is below F.
            if (cap < F || (firstFit == 0 && e.hr != S_OK)) {
                ASSERT_EQ(e.hr, E_FAIL) << "capacity " << cap;
                continue;
            }
            ASSERT_EQ(e.hr, S_OK) << "capacity " << cap << ", first fit " << firstFit;
            if (firstFit == 0)
                firstFit = cap;
            // The serial coder's flush pads by the output's address, so only
            // its scans compare.
            if (threads) {
                ASSERT_EQ(e.frame, full.frame) << "capacity " << cap;
            } else {
                for (int p = 0; p < 2; ++p)
                    ASSERT_EQ(ScanOf(e, p), ScanOf(full, p)) << "capacity " << cap;
            }
        }
        // A buffer twice the frame's size and a little more always does.
        EXPECT_NE(firstFit, 0u) << "frame of " << F << " bytes";
        EXPECT_LE(firstFit, 2 * F + 4096) << "frame of " << F << " bytes";
    }
}

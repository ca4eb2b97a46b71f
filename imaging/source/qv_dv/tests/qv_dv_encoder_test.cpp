// The DV encoders' quantiser choice on crafted and random weighted
// segments, judged by the exact sizes of the kernels, and the frame-level
// rules: stream checks, destination size, display aspect, the fixed
// blocks as the shared writers give them, the split over threads.
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_dv/CDVEncoder.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_stream.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_test_system/affinity_scope.h"
#include "qv_test_system/process_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace QuovantSoftware;

// Exposes the split of a frame for a thread count.
class SplitEncoder : public CDVEncoder {
public:
    SplitEncoder() : CDVEncoder(QV_VIDEO_DV, 4, 2) {}
    // Puts in place the two values the split depends on without calling Initialize, so a split can
    // be checked for any thread count, whatever the machine has.
    void Set(uint32_t sequences, uint32_t threads)
    {
        m_numDIFSeq = sequences;
        m_numActiveThreads = threads;
    }
};

// One segment as the quantiser sees it: 5 macroblocks of 6 blocks of 64 coefficients. Block k of
// macroblock j starts at (j * 6 + k) * 64, so block 4 of macroblock 1 starts at 640. The weighted
// input in src is kept, which lets a test quantise it again with other headers.
struct Segment {
    // The kernels store whole vectors: their blocks are aligned as the
    // encoder's own are.
    alignas(64) std::array<int16_t, 30 * 64> src{};
    // Quantised levels, valid only together with the QNOs, classes and modes that headers held
    // when they were written.
    alignas(64) std::array<int16_t, 30 * 64> dst{};
    DV_MBLOCK_HEADER headers[5]{};
};

// Maps a block's number in its macroblock to its header: 0 to 3 are luma, 4 and 5 are chroma[0]
// and chroma[1]. It returns a reference so that callers can set fields through it.
DV_BLOCK_HEADER& block(DV_MBLOCK_HEADER& h, uint32_t k)
{
    return k < 4 ? h.luma[k] : h.chroma[k - 4];
}

// Weighted blocks with the given density of AC levels up to amp; classes
// from their maxima as ProcessBlock sets them.
Segment weighted_segment(std::mt19937& rng, double density, int amp)
{
    Segment s;
    std::uniform_real_distribution<double> u(0, 1);
    for (uint32_t j = 0; j < 5; ++j)
        for (uint32_t k = 0; k < 6; ++k) {
            int16_t* b = &s.src[(j * 6 + k) * 64];
            // DC from -2000 to 1999. The cast to int comes before the subtraction because rng() is
            // unsigned and a small value would wrap round.
            b[0] = static_cast<int16_t>(static_cast<int>(rng() % 4000) - 2000);
            // DC is left out of the maximum, as the class depends on the AC levels alone.
            uint32_t maxAC = 0;
            for (int p = 1; p < 64; ++p)
                if (u(rng) < density) {
                    // For amp 60 the remainder runs from 0 to 120 and the level from -60 to 60.
                    // Zero can be drawn too, so the density is an upper bound on the share of
                    // nonzero levels.
                    const int v = static_cast<int>(rng() % (2 * amp + 1)) - amp;
                    b[p] = static_cast<int16_t>(v);
                    maxAC = std::max<uint32_t>(maxAC, static_cast<uint32_t>(std::abs(v)));
                }
            DV_BLOCK_HEADER& h = block(s.headers[j], k);
            h.mo = static_cast<uint8_t>(rng() % 2);
            h.maxACLevel = static_cast<uint16_t>(maxAC);
            // Block 4 is classed as Cr and block 5 as Cb. The type matters, since chroma reaches
            // class 3 at far lower levels than luma.
            h.c1c0 = CDVEncoder::ClassOf(maxAC, k < 4 ? DV_LUMA_BLOCK : k == 4 ? DV_CR_BLOCK : DV_CB_BLOCK);
        }
    return s;
}

struct Measured {
    uint32_t total;
    uint32_t mb[5];
};

// Sizes dst as it stands and quantises nothing, so the segment must have been through the
// quantiser with its present headers.
Measured measure(const CDVEncoder& e, Segment& s)
{
    Measured m{};
    m.total = e.GetMCUSize(m.mb, s.dst.data(), s.headers);
    return m;
}

// The segment with every macroblock at q (and the headers' classes).
uint32_t size_at(const CDVEncoder& e, const Segment& s, const uint32_t (&q)[5])
{
    // Works on a copy and quantises from src again, so the caller's levels and QNOs survive and
    // any combination of QNOs can be tried on a finished segment.
    Segment t = s;
    for (uint32_t j = 0; j < 5; ++j)
        t.headers[j].qno = static_cast<uint8_t>(q[j]);
    e.QuantizeMCU(t.dst.data(), t.src.data(), t.headers);
    uint32_t mb[5];
    return e.GetMCUSize(mb, t.dst.data(), t.headers);
}

// The limits are inclusive: luma stays in class 2 up to 4080 and chroma only up to 16. A largest
// level of 17 therefore gives class 2 in a luma block and class 3 in a chroma block. None of the
// cases expects class 1.
TEST(DvQuantiserChoice, ClassesByLargestLevel)
{
    EXPECT_EQ(CDVEncoder::ClassOf(0, DV_LUMA_BLOCK), 0);
    EXPECT_EQ(CDVEncoder::ClassOf(1, DV_LUMA_BLOCK), 2);
    EXPECT_EQ(CDVEncoder::ClassOf(4080, DV_LUMA_BLOCK), 2);
    EXPECT_EQ(CDVEncoder::ClassOf(4081, DV_LUMA_BLOCK), 3);
    for (eDVBlockType t : {DV_CR_BLOCK, DV_CB_BLOCK}) {
        EXPECT_EQ(CDVEncoder::ClassOf(0, t), 0);
        EXPECT_EQ(CDVEncoder::ClassOf(16, t), 2);
        EXPECT_EQ(CDVEncoder::ClassOf(17, t), 3);
    }
}

TEST(DvQuantiserChoice, FlatBlocksAreEightByEightWithClassZero)
{
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    // Zero and both ends of the signed 8-bit range, so a rounding error that grows with the level
    // would show as a stray AC coefficient.
    for (int level : {0, -128, 127}) {
        int16_t b[64];
        for (auto& v : b)
            v = static_cast<int16_t>(level);
        DV_BLOCK_HEADER h{};
        // A value that is no valid mode, so the check below proves that ProcessBlock writes the
        // field even when it settles on the default.
        h.mo = 7;
        // The block is transformed in place: b holds samples before the call and coefficients
        // after it. No quantiser tables are needed for this step.
        e.ProcessBlock(h, b, DV_LUMA_BLOCK);
        EXPECT_EQ(h.mo, DV_8X8_MODE) << level; // equal sums keep 8x8
        EXPECT_EQ(h.c1c0, 0) << level;
        EXPECT_EQ(h.maxACLevel, 0) << level;
        for (int p = 1; p < 64; ++p)
            ASSERT_EQ(b[p], 0);
    }
}

TEST(DvQuantiserChoice, InterlacedBlockTakesTwoFourEight)
{
    // Lines alternating between two levels: the 2-4-8 transform puts it all
    // in the difference part's DC.
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    int16_t b[64];
    for (int p = 0; p < 64; ++p)
        b[p] = static_cast<int16_t>((p / 8) % 2 ? 60 : -60);
    DV_BLOCK_HEADER h{};
    e.ProcessBlock(h, b, DV_LUMA_BLOCK);
    EXPECT_EQ(h.mo, DV_2X4X8_MODE);
}

TEST(DvQuantiserChoice, BlackSegmentAtFifteenKeepsTheRememberedQno)
{
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    ASSERT_EQ(e.InitializeQuantTables(), QV_STATUS_OK);
    Segment s;
    // Only the DCs are set, from 0 to 2900. The headers stay zeroed, which means class 0 and a
    // largest AC level of 0 in every block.
    for (uint32_t b = 0; b < 30; ++b)
        s.src[b * 64] = static_cast<int16_t>(100 * b);
    // Passed by reference: the QNO remembered from the segment before goes in, and the one for the
    // next segment comes out. Here it has to stay 6 although the macroblocks get 15, or one empty
    // segment would wipe out what earlier ones had taught.
    unsigned long last = 6;
    e.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
    EXPECT_EQ(last, 6u);
    for (const auto& h : s.headers)
        EXPECT_EQ(h.qno, 15);
    EXPECT_EQ(measure(e, s).total, DV_MIN_MCU_SIZE);
}

TEST(DvQuantiserChoice, OverfullSegmentIsClassThreeAtQnoZero)
{
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    ASSERT_EQ(e.InitializeQuantTables(), QV_STATUS_OK);
    std::mt19937 rng(1);
    // Every AC position is drawn, with levels up to 4000. That is below the luma limit of 4080, so
    // luma blocks start in class 2 and reach class 3 only if the quantiser raises them.
    Segment s = weighted_segment(rng, 1.0, 4000);
    // Some blocks start below class 3: all become class 3.
    s.headers[0].luma[0].c1c0 = 0;
    s.headers[1].chroma[1].c1c0 = 2;
    unsigned long last = 8;
    e.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
    // The remembered QNO drops from 8 to 0 with the segment, unlike in the case without AC levels,
    // where it is kept.
    EXPECT_EQ(last, 0u);
    for (auto& h : s.headers) {
        EXPECT_EQ(h.qno, 0);
        for (uint32_t k = 0; k < 6; ++k)
            EXPECT_EQ(block(h, k).c1c0, 3);
    }
    // Even the coarsest choice does not fit here. The quantiser accepts the overrun instead of
    // failing, so code that packs the bits has to cope with more than a segment holds.
    EXPECT_GT(measure(e, s).total, DV_MCU_BIT_SIZE);
}

// Checks the quantiser's rules as properties of its result, not against stored numbers: levels
// match headers, the size fits, the common QNO is the highest that fits, and single macroblocks
// were raised as far as the bits allow.
TEST(DvQuantiserChoice, RandomSegmentsFillTheirBitsAsTheRulesSay)
{
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    ASSERT_EQ(e.InitializeQuantTables(), QV_STATUS_OK);
    std::mt19937 rng(115);
    // Carried from round to round, so each search starts from the QNO the last segment left, and
    // the checks below must hold from any start.
    unsigned long last = 8;
    int refined = 0, fallbacks = 0;
    for (int round = 0; round < 150; ++round) {
        std::uniform_real_distribution<double> d(0.02, 0.6);
        // Small levels up to 60 and large ones up to 600, sparse to dense, so that both easy
        // segments and ones that overrun turn up.
        Segment s = weighted_segment(rng, d(rng), rng() % 2 ? 60 : 600);
        const unsigned long start = last;
        e.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
        const Measured m = measure(e, s);
        // The destination is what the headers say.
        Segment again = s;
        e.QuantizeMCU(again.dst.data(), again.src.data(), again.headers);
        ASSERT_EQ(again.dst, s.dst) << round;
        // The class-3 fallback at QNO 0 (refinement may raise it after).
        bool fallback = last == 0;
        for (auto& h : s.headers)
            for (uint32_t k = 0; k < 6; ++k)
                fallback = fallback && block(h, k).c1c0 == 3;
        bool atZero = true;
        for (auto& h : s.headers)
            atZero = atZero && h.qno == 0;
        // An overrun is tolerated only while the fallback still has every macroblock at QNO 0.
        // Once refinement has raised one of them, the segment must fit like any other.
        if (!(fallback && atZero)) {
            ASSERT_LE(m.total, DV_MCU_BIT_SIZE) << round;
        }
        // A segment of minimum size may have left the remembered QNO untouched, so q would belong
        // to an earlier segment and the checks below would mean nothing.
        if (m.total == DV_MIN_MCU_SIZE)
            continue;
        // The common QNO before refinement is the finest that fits.
        const auto q = static_cast<uint32_t>(last);
        // Refinement only ever raises a macroblock above the common QNO.
        for (auto& h : s.headers)
            ASSERT_GE(h.qno, q) << round;
        // In the fallback q is 0 because nothing fitted, and above 15 there is no finer step, so
        // neither case has a neighbour to try. Otherwise, with q at 6, all five macroblocks at 7
        // must be too big.
        if (!fallback && q < 15) {
            const uint32_t up[5] = {q + 1, q + 1, q + 1, q + 1, q + 1};
            EXPECT_GT(size_at(e, s, up), DV_MCU_BIT_SIZE) << round << " from " << start;
        }
        // Refinement stopped only with the budget reached or every raise refused.
        if (m.total < DV_MCU_BIT_BUDGET) {
            for (uint32_t j = 0; j < 5; ++j) {
                if (s.headers[j].qno == 15)
                    continue;
                // Raises macroblock j alone by one step. With QNOs 7, 6, 6, 6, 6 and j = 1 it
                // tries 7, 7, 6, 6, 6, which must overrun; if it fitted, refinement would have
                // given up too early.
                uint32_t qs[5];
                for (uint32_t i = 0; i < 5; ++i)
                    qs[i] = s.headers[i].qno + (i == j ? 1 : 0);
                EXPECT_GT(size_at(e, s, qs), DV_MCU_BIT_SIZE) << round << " mb " << j;
            }
        }
        for (auto& h : s.headers)
            refined += h.qno != q;
        fallbacks += fallback;
    }
    // Guards against an empty pass: if no round had refined a macroblock or used the fallback, the
    // checks for those paths would never have run.
    EXPECT_GT(refined, 0);
    EXPECT_GT(fallbacks, 0);
}

// 12 sequences of 27 segments make 324, or 108 for each of 3 threads. A share is a half-open
// range, so one thread's end is the next one's beginning and no segment is missed or done twice.
TEST(DvEncoderFrame, ThreeThreadsSplitTwelveSequences)
{
    SplitEncoder e;
    e.Set(12, 3);
    uint32_t b, end;
    const uint32_t expect[3][2] = {{0, 108}, {108, 216}, {216, 324}};
    for (uint32_t t = 0; t < 3; ++t) {
        e.ShareOf(t, b, end);
        EXPECT_EQ(b, expect[t][0]);
        EXPECT_EQ(end, expect[t][1]);
    }
    // Thread 1 starts at segment 0 of sequence 4, so it writes its headers.
    EXPECT_EQ(expect[1][0] % DV_NUM_VIDEO_SEQ_IN_DIF_SEQ, 0u);
    EXPECT_EQ(expect[1][0] / DV_NUM_VIDEO_SEQ_IN_DIF_SEQ, 4u);
}

// A synthetic UYVY picture and the sample that points into it. The sample keeps only the address,
// so a Source has to outlive the encode, and writing to pixels later changes the picture the
// encoder will see.
struct Source {
    std::vector<uint8_t> pixels;
    CVideoSample sample;
    explicit Source(uint32_t height, qvAspectRatio aspect = {4, 3})
        : pixels(size_t{1440} * height)
    {
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 11));
        IMAGE_FORMAT f{};
        f.dimension = {720, height};
        f.colorFormat = QV_FORMAT_UYVY;
        sample.SetImageFormat(f);
        sample.SetBufferPointer(pixels.data(), pixels.size());
        sample.SetAspectRatio(aspect);
    }
};

// Gives an encoder ready for Encode at 720 samples a line. A thread count of 0 leaves the choice
// to the encoder. Setup errors are reported here, but the encoder is returned all the same.
std::unique_ptr<CDVEncoder> initialised(eVideoFormat c, uint32_t height, uint32_t threads = 1,
                                        eVideoEncodingFlags flags = QV_VIDEO_ENCODE_NO_FLAGS)
{
    std::unique_ptr<CDVEncoder> e(c == QV_VIDEO_DVCPRO50 ? new CDVCPRO50Encoder : new CDVEncoder(c, 4, 2));
    IMAGE_FORMAT f{};
    f.dimension = {720, height};
    f.colorFormat = QV_FORMAT_UYVY;
    QV_VIDEO_STREAM_INFO info{};
    EXPECT_EQ(e->GetStreamFormat(info, f), QV_STATUS_OK);
    const VIDEO_ENCODER_PARAMETERS p{threads, 0, flags};
    EXPECT_EQ(e->Initialize(info, &p), QV_STATUS_OK);
    return e;
}

TEST(DvEncoderFrame, DestinationMustHoldTheFrame)
{
    auto e = initialised(QV_VIDEO_DV, 576);
    Source src(576);
    std::vector<uint8_t> out(144000);
    CMediaSample small;
    // Declares one byte less than the 144000 (12 sequences of 12000) that a 625-line frame needs,
    // though the memory behind it is large enough.
    small.SetBufferPointer(out.data(), 143999);
    EXPECT_EQ(e->Encode(&small, &src.sample), QV_STATUS_BUFFER_ISNT_ENOUGH);
    EXPECT_EQ(small.GetDataSize(), 0u);
    // The same encoder is used again, so a refused destination must not leave it unable to encode
    // the next frame.
    CMediaSample fits;
    fits.SetBufferPointer(out.data(), out.size());
    EXPECT_EQ(e->Encode(&fits, &src.sample), QV_STATUS_OK);
    EXPECT_EQ(fits.GetDataSize(), 144000u);
    EXPECT_EQ(e->Encode(nullptr, &src.sample), QV_ERROR_NULL_POINTER);
}

TEST(DvEncoderFrame, FixedBlocksAreTheSharedWritersAndDispFollowsTheAspect)
{
    struct Case {
        qvAspectRatio aspect;
        eVAUXDISP disp;
    };
    // Only 16:9 is signalled as wide. Square and unset aspects both fall back to 4:3 and are not
    // refused.
    for (const Case c : {Case{{16, 9}, VAUX_DISP_16_9}, Case{{4, 3}, VAUX_DISP_4_3}, Case{{1, 1}, VAUX_DISP_4_3},
                         Case{{0, 0}, VAUX_DISP_4_3}}) {
        for (eVideoFormat comp : {QV_VIDEO_DV, QV_VIDEO_DVCPRO50}) {
            const uint32_t height = 480;
            auto e = initialised(comp, height);
            Source src(height, c.aspect);
            const size_t bytes = comp == QV_VIDEO_DV ? 120000 : 240000;
            std::vector<uint8_t> out(bytes);
            CMediaSample dst;
            dst.SetBufferPointer(out.data(), out.size());
            ASSERT_EQ(e->Encode(&dst, &src.sample), QV_STATUS_OK);
            const eDVStreamType type = comp == QV_VIDEO_DV ? DV_525i30 : DV50_525i30;
            const DV_HEADER_PARAMETERS params{type, 0, height, c.disp};
            auto* frame = reinterpret_cast<DIF_SEQUENCE*>(out.data());
            for (uint32_t i = 0; i < bytes / 12000; ++i) {
                DIF_SEQUENCE expect;
                // Starts from the encoder's own sequence and lets the shared writers overwrite the
                // blocks they own. The coded picture data is then equal by construction, and any
                // difference is a fixed byte the encoder wrote otherwise.
                std::memcpy(&expect, &frame[i], sizeof expect);
                qvDVWriteHeaderBlocks(expect, i, params);
                // 9 audio blocks and 27 x 5 = 135 video blocks, with the 6 header blocks written
                // above, make up the 150 blocks of 80 bytes in a sequence of 12000.
                for (uint32_t g = 0; g < 9; ++g)
                    qvDVWriteAudioBlock(expect, i, g, params);
                for (uint32_t k = 0; k < 27; ++k)
                    qvDVWriteVideoBlockIDs(expect, i, k, params);
                ASSERT_EQ(std::memcmp(&expect, &frame[i], sizeof expect), 0) << "sequence " << i;
            }
        }
    }
}

// bytes must be at least the format's frame size. If the encode fails, the test is marked as
// failed and the buffer is returned as it is.
std::vector<uint8_t> encode_frame(CDVEncoder& e, Source& src, size_t bytes)
{
    std::vector<uint8_t> out(bytes);
    CMediaSample dst;
    dst.SetBufferPointer(out.data(), out.size());
    EXPECT_EQ(e.Encode(&dst, &src.sample), QV_STATUS_OK);
    return out;
}

TEST(DvEncoderFrame, FieldOrderInputMovesThePictureUpOneLine)
{
    // The swapped picture of a source encodes as the source moved up one
    // line with its line 0 at the bottom, on one thread and with the
    // colour-conversion worker.
    for (eVideoFormat comp : {QV_VIDEO_DV, QV_VIDEO_DVCPRO50}) {
        const uint32_t h = 576;
        const size_t bytes = comp == QV_VIDEO_DV ? 144000 : 288000;
        Source src(h);
        Source moved(h);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(&moved.pixels[size_t{y} * 1440], &src.pixels[size_t{(y + 1) % h} * 1440], 1440);
        auto plain = initialised(comp, h);
        const std::vector<uint8_t> expect = encode_frame(*plain, moved, bytes);
        for (uint32_t threads : {1u, 2u}) {
            auto swapped = initialised(comp, h, threads, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER);
            EXPECT_TRUE(encode_frame(*swapped, src, bytes) == expect) << comp << " threads " << threads;
        }
    }
}

// Exposes which field converters an encoder holds.
class ConverterEncoder : public CDVEncoder {
public:
    ConverterEncoder() : CDVEncoder(QV_VIDEO_DV, 4, 2) {}
    // Reads the pointer only; the converters remain the encoder's own.
    bool HasConverter(uint32_t i) const { return m_pImageConverter[i] != nullptr; }
};

// Every source of these encoders is 720 samples wide, so a field is always
// converted at equal size (into Y16 by the format's conversion); the
// converters, one per converting thread, wait for sources of other sizes.
// A Y16 picture and the UYVY picture it was made from give one frame,
// swapped or not; BGRA takes the same path.
TEST(DvEncoderFrame, FieldsAreConvertedAtEqualSize)
{
    for (uint32_t threads : {1u, 2u}) {
        ConverterEncoder e;
        IMAGE_FORMAT f{};
        f.dimension = {720, 576};
        f.colorFormat = QV_FORMAT_UYVY;
        QV_VIDEO_STREAM_INFO info{};
        ASSERT_EQ(e.GetStreamFormat(info, f), QV_STATUS_OK);
        const VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
        ASSERT_EQ(e.Initialize(info, &p), QV_STATUS_OK);
        EXPECT_TRUE(e.HasConverter(0));
        // Compared with the threads really running and not with the number asked for, since a
        // machine with one processor grants one thread even when two are requested.
        EXPECT_EQ(e.HasConverter(1), e.Threads() > 1);
    }
    Source uyvy(576);
    IMAGE_FORMAT yf{};
    yf.dimension = {720, 576};
    yf.colorFormat = QV_FORMAT_Y16;
    std::vector<uint8_t> y16Pixels(size_t{1440} * 576);
    CVideoSample y16;
    ASSERT_EQ(y16.SetImageFormat(yf), QV_STATUS_OK);
    ASSERT_EQ(y16.SetBufferPointer(y16Pixels.data(), y16Pixels.size()), QV_STATUS_OK);
    ASSERT_EQ(qvConvertToY16Image(&y16.GetImage(), &uyvy.sample.GetImage()), QV_STATUS_OK);
    // The aspect goes into the frame's headers, so it has to equal the 4:3 that Source sets by
    // default, or the byte comparison would fail for a reason unrelated to the pixels.
    y16.SetAspectRatio({4, 3});
    for (eVideoEncodingFlags flags : {QV_VIDEO_ENCODE_NO_FLAGS, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER}) {
        // Two encoders set up alike, so neither frame can depend on what the other encode left
        // behind.
        auto a = initialised(QV_VIDEO_DV, 576, 2, flags);
        auto b = initialised(QV_VIDEO_DV, 576, 2, flags);
        const std::vector<uint8_t> fromUyvy = encode_frame(*a, uyvy, 144000);
        std::vector<uint8_t> fromY16(144000);
        CMediaSample dst;
        dst.SetBufferPointer(fromY16.data(), fromY16.size());
        ASSERT_EQ(b->Encode(&dst, &y16), QV_STATUS_OK);
        EXPECT_TRUE(fromY16 == fromUyvy) << "flags " << flags;
    }
    // A bottom-up BGRA source swapped: the picture moved up one line, its
    // first line at the bottom. Expected: the same move made in the Y16
    // picture of the source, read as it is.
    const uint32_t h = 576;
    std::vector<uint8_t> bgra(size_t{2880} * h);
    for (size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = static_cast<uint8_t>((i % 2880) / 12 + (i / 2880) * 3 + (i % 4) * 50);
    IMAGE_FORMAT bf = yf;
    bf.colorFormat = QV_FORMAT_BGRA;
    CVideoSample bgraSample;
    ASSERT_EQ(bgraSample.SetImageFormat(bf), QV_STATUS_OK);
    ASSERT_EQ(bgraSample.SetBufferPointer(bgra.data(), bgra.size()), QV_STATUS_OK);
    // Reuses the Y16 buffer from above; from here on it holds the BGRA picture, and the UYVY one
    // is gone.
    ASSERT_EQ(qvConvertToY16Image(&y16.GetImage(), &bgraSample.GetImage()), QV_STATUS_OK);
    std::vector<uint8_t> movedPixels(y16Pixels.size());
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(&movedPixels[size_t{y} * 1440], &y16Pixels[size_t{(y + 1) % h} * 1440], 1440);
    CVideoSample moved;
    ASSERT_EQ(moved.SetImageFormat(yf), QV_STATUS_OK);
    ASSERT_EQ(moved.SetBufferPointer(movedPixels.data(), movedPixels.size()), QV_STATUS_OK);
    // Neither sample passed to this has had its aspect set, so both frames carry the same default
    // and differ only if the pictures do.
    auto frame_of = [](CVideoSample& sample, eVideoEncodingFlags flags) {
        auto e = initialised(QV_VIDEO_DV, 576, 2, flags);
        std::vector<uint8_t> out(144000);
        CMediaSample dst;
        dst.SetBufferPointer(out.data(), out.size());
        EXPECT_EQ(e->Encode(&dst, &sample), QV_STATUS_OK);
        return out;
    };
    // The left side swaps inside the encoder while converting from BGRA; the right side gets lines
    // already moved and uses no flag. Equality shows that the swap works on picture lines, not on
    // the order in which BGRA stores them.
    EXPECT_TRUE(frame_of(bgraSample, QV_VIDEO_ENCODE_CHANGE_FIELDS_ORDER) == frame_of(moved, QV_VIDEO_ENCODE_NO_FLAGS));
}

TEST(DvEncoderStream, ChecksAndFixedAnswers)
{
    CDVEncoder e(QV_VIDEO_DV, 4, 2);
    IMAGE_FORMAT f{};
    f.dimension = {720, 576};
    f.colorFormat = QV_FORMAT_UYVY;
    QV_VIDEO_STREAM_INFO info{};
    ASSERT_EQ(e.GetStreamFormat(info, f), QV_STATUS_OK);
    EXPECT_EQ(info.fixedSampleSize, 144000u);
    EXPECT_EQ(info.nativeFormat.colorFormat, QV_FORMAT_DV12);
    EXPECT_EQ(info.streamStructure, QV_INTERLACED_BFF);
    // Only bottom field first is accepted. Each refusal must also leave the encoder uninitialised,
    // because the Encode call further down counts on that.
    for (eStreamStructure s : {QV_PROGRESSIVE, QV_INTERLACED_TFF, QV_INTERLACED}) {
        QV_VIDEO_STREAM_INFO bad = info;
        bad.streamStructure = s;
        EXPECT_EQ(e.Initialize(bad, nullptr), QV_ERROR_INVALID_FORMAT) << s;
    }
    QV_VIDEO_STREAM_INFO wrongChroma = info;
    // 625-line DV is coded as 4:2:0, so a 4:1:1 description contradicts its own line count.
    wrongChroma.chromaFormat = QV_CHROMA_FORMAT_411;
    EXPECT_EQ(e.IsEncodingPossible(wrongChroma), QV_ERROR_INVALID_FORMAT);
    // The format fixes the size of every frame, so there is no rate or quality to set, and both
    // calls answer with the same code.
    EXPECT_EQ(e.SetBitRate(25000000), -8);
    EXPECT_EQ(e.SetQuality(50), -8);
    IMAGE_FORMAT odd = f;
    odd.dimension.width = 704;
    EXPECT_EQ(e.IsEncodingPossible(odd, nullptr), QV_ERROR_BAD_SIZE);
    // Starts again from the valid format, so that the colour format is the only thing wrong and
    // the width error can't hide it.
    odd = f;
    odd.colorFormat = QV_FORMAT_Y41P;
    EXPECT_EQ(e.IsEncodingPossible(odd, nullptr), QV_ERROR_INVALID_FORMAT);
    // Not initialised: the empty description refuses.
    Source src(576);
    std::vector<uint8_t> out(144000);
    CMediaSample dst;
    dst.SetBufferPointer(out.data(), out.size());
    EXPECT_EQ(e.Encode(&dst, &src.sample), QV_ERROR_BAD_SIZE);
    CDVCPRO50Encoder e50;
    QV_VIDEO_STREAM_INFO info50{};
    ASSERT_EQ(e50.GetStreamFormat(info50, f), QV_STATUS_OK);
    EXPECT_EQ(info50.fixedSampleSize, 288000u);
    // The parameters may be left out: a null pointer is accepted here.
    ASSERT_EQ(e50.Initialize(info50, nullptr), QV_STATUS_OK);
    QV_VIDEO_STREAM_INFO got{};
    EXPECT_EQ(e50.GetInfo(got), QV_STATUS_OK);
    // GetInfo has to give back the very description Initialize was given.
    EXPECT_EQ(std::memcmp(&got, &info50, sizeof got), 0);
}

// Left to choose, an encoder runs a thread per processor its caller's thread
// may use, within its cap of four; a count asked for is held to the
// machine's processors only. Beside the caller's thread it starts the
// workers and, with more than one thread, the colour worker.
TEST(DvEncoderFrame, ThreadsFollowTheProcessorsTheCallerMayUse)
{
    // All three counts are taken before any mask is set, since the expected values describe the
    // caller as it was at the start.
    const size_t allowed = qvts::AffinityScope::Allowed();
    const uint32_t usable = qvGetNumberOfUsableProcessors();
    const uint32_t machine = qvGetNumberOfProcessors();
    const uint32_t cap = QV_DV_ENCODER_MAX_THREADS;
    struct Case {
        size_t mask;
        uint32_t asked, threads;
    };
    std::vector<Case> cases = {
        {1, 0, 1},
        {1, 3, std::min({3u, machine, cap})}, // beyond the mask
        {allowed, 0, std::min(usable, cap)},
    };
    // With fewer than three processors allowed, a mask of two would not narrow anything, so the
    // case would prove nothing.
    if (allowed >= 3)
        cases.push_back({2, 0, std::min(2u, usable)});
    Source src(576);
    std::vector<uint8_t> out(144000);
    for (const Case& c : cases) {
        SCOPED_TRACE("mask of " + std::to_string(c.mask) + ", asked " + std::to_string(c.asked));
        // The mask must be in place before the encoder is initialised, as that is when the thread
        // count is settled.
        qvts::AffinityScope scope(c.mask);
        ASSERT_TRUE(scope.ok());
        const size_t before = qvts::ThreadsOfProcess();
        auto e = initialised(QV_VIDEO_DV, 576, c.asked);
        EXPECT_EQ(e->Threads(), c.threads);
        // For 3 threads, 2 workers join the caller's thread and the colour worker is the third new
        // one, so the increase equals the thread count. With one thread nothing is started, hence
        // 0 and not 1.
        EXPECT_EQ(qvts::ThreadsOfProcess() - before, c.threads > 1 ? c.threads : 0);
        CMediaSample frame;
        frame.SetBufferPointer(out.data(), out.size());
        EXPECT_EQ(e->Encode(&frame, &src.sample), QV_STATUS_OK);
        // Destroying the encoder has to end all its threads. The process must come back to its
        // earlier count before the next case takes its own baseline.
        e.reset();
        EXPECT_EQ(qvts::ThreadsSettledAt(before), before);
    }
}

} // namespace

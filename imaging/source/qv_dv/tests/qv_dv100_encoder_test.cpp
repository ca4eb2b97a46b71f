// The DVCPRO100 encoder's quantiser option search on crafted and random
// weighted segments, judged by the exact block sizes and the decoder's step
// table, and its frame rules: sizes, structures, the channel alternation of
// 720-line frames, the sequences without picture and the macroblock mode.
#include "qv_basic/CMediaSample.h"
#include "qv_codec/qv_codec.h"
#include "qv_basic/CVideoSample.h"
#include "qv_dv/CDV100_1080i50MbPos.h"
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/qv_dv100_quantizing.h"
#include "qv_dv/qv_dv_block_encoding.h"
#include "qv_dv/qv_dv_quant_tables.h"
#include "qv_dv/qv_dv_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace QuovantSoftware;

// Five macroblocks of eight 64-coefficient blocks: block b of macroblock j starts at (j * 8 + b) *
// 64, so macroblock j starts at j * 512. Everything starts at zero, so a block a test leaves alone
// is an all-zero block with maxACLevel 0.
struct Segment {
    // The kernels store whole vectors: their blocks are aligned as the
    // encoder's own are.
    alignas(64) std::array<int16_t, 40 * 64> src{};
    alignas(64) std::array<int16_t, 40 * 64> dst{};
    DV_MBLOCK_HEADER headers[5]{};
};

// Maps the block's place in the coefficient array to its header: 0 to 3 are luma, 4 to 7 are
// chroma 0 to 3. It returns a reference, so writes through it reach the macroblock header.
DV_BLOCK_HEADER& block(DV_MBLOCK_HEADER& h, uint32_t b) { return b < 4 ? h.luma[b] : h.chroma[b - 4]; }

// Macroblock j of s: weighted blocks with AC levels up to amp at the given
// density; maxima as the macroblock processing sets them.
void fill_mb(Segment& s, uint32_t j, std::mt19937& rng, double density, int amp)
{
    std::uniform_real_distribution<double> u(0, 1);
    for (uint32_t b = 0; b < 8; ++b) {
        int16_t* p = &s.src[(j * 8 + b) * 64];
        std::fill(p, p + 64, int16_t{0});
        // DC lies in -250..249 and stays out of maxAC, which covers coefficients 1 to 63.
        p[0] = static_cast<int16_t>(static_cast<int>(rng() % 500) - 250);
        uint32_t maxAC = 0;
        for (int i = 1; i < 64; ++i)
            if (u(rng) < density) {
                // An amp of 3 gives rng() % 7 - 3, so levels from -3 to 3; zero can come up, which
                // makes the real density a little lower than asked.
                const int v = static_cast<int>(rng() % (2 * amp + 1)) - amp;
                p[i] = static_cast<int16_t>(v);
                maxAC = std::max<uint32_t>(maxAC, static_cast<uint32_t>(std::abs(v)));
            }
        // The class of a block is chosen from this maximum and not from a scan of the
        // coefficients, so it has to agree with what was just written.
        block(s.headers[j], b).maxACLevel = static_cast<uint16_t>(maxAC);
    }
}

// Measures blocks that are already quantised: h must hold the numLevels that belong to them. An
// all-zero-AC block costs 16 bits, so the smallest macroblock is 8 * 16 = 128 bits.
uint32_t mb_bits(const int16_t* blocks, DV_MBLOCK_HEADER& h)
{
    uint32_t total = 0;
    for (uint32_t b = 0; b < 8; ++b) {
        uint32_t size;
        qvGetBlockSizeVLC_DV_16s(&size, blocks + 64 * b, block(h, b));
        total += size;
    }
    return total;
}

TEST(Dv100QuantiserSearch, OptionsUseTheDecodersSteps)
{
    for (const DV100_QNO_OPTIONS& o : dv100QnoOptions)
        for (uint32_t c = 0; c < 4; ++c) {
            // An option covers the classes from classNumber up to, but not including, classNumber
            // + numClasses: with classNumber 1 and numClasses 2 these are classes 1 and 2, and the
            // steps of classes 0 and 3 have to be 0.
            const bool allowed = c >= o.classNumber && c < o.classNumber + o.numClasses;
            if (allowed)
                EXPECT_EQ(o.qSteps[c], DV100QuantizationSteps[o.qno][c]) << "qno " << int{o.qno} << " class " << c;
            else
                EXPECT_EQ(o.qSteps[c], 0);
        }
}

TEST(Dv100QuantiserSearch, FlatSegmentTakesTheFinestOptionAndKeepsTheRememberedIndex)
{
    CDVCPRO100Encoder enc(true);
    Segment s;
    for (uint32_t j = 0; j < 5; ++j)
        for (uint32_t b = 0; b < 8; ++b)
            s.src[(j * 8 + b) * 64] = static_cast<int16_t>(100 * j - 7 * b);
    // Passed by reference: the search starts at this option and leaves in it the start for the
    // next segment. 5 differs from the 30 the macroblocks end at, so an update would show.
    unsigned long last = 5;
    enc.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
    EXPECT_EQ(last, 5u);
    uint32_t total = 0;
    for (uint32_t j = 0; j < 5; ++j) {
        // The index into the option table and the QNO written to the stream are different numbers:
        // index 30, the finest option, has QNO 1.
        EXPECT_EQ(s.headers[j].qnoIdx, 30);
        EXPECT_EQ(s.headers[j].qno, 1);
        total += mb_bits(&s.dst[j * 512], s.headers[j]);
    }
    // Forty blocks without AC at 16 bits come to 640 bits. This is the total that sends the search
    // straight to option 30.
    EXPECT_EQ(total, DVCPRO100_MIN_MCU_SIZE);
}

TEST(Dv100QuantiserSearch, LevelsOf256AndMoreTakeACoarserClass)
{
    alignas(64) std::array<int16_t, 512> src{}, dst{};
    DV_MBLOCK_HEADER h{};
    for (uint32_t b = 0; b < 8; ++b) {
        // At step 2 the level 300 becomes 150, which is below 256. Chroma goes to the option's
        // last class, here with step 8: 300 / 8 = 37.5, stored as 38.
        src[64 * b + 1] = 300;
        src[64 * b + 9] = -255;
        block(h, b).maxACLevel = 300;
    }
    // A zeroed result is an empty cache, so the first call has to quantise and measure for itself.
    DV100_MB_QUANT_RESULT r{};
    const uint32_t size = QuantizeAndEstimateMB(dst.data(), r, h, src.data(), 30);
    EXPECT_EQ(size, mb_bits(dst.data(), h));
    EXPECT_EQ(r.size, size);
    for (uint32_t b = 0; b < 4; ++b) {
        EXPECT_EQ(h.luma[b].c1c0, 1) << b;
        EXPECT_EQ(dst[64 * b + 1], 150);
        EXPECT_EQ(dst[64 * b + 9], -127); // -127.5 rounded up, as the kernel does
        EXPECT_EQ(h.chroma[b].c1c0, 3) << b;
        EXPECT_EQ(dst[256 + 64 * b + 1], 38);
    }
    // A second evaluation comes from the cache and leaves the blocks alone.
    std::fill(dst.begin(), dst.end(), int16_t{7});
    // This header has maxACLevel 0 and no classes, so the classes 1 and 3 expected below can come
    // from nowhere but the cached result.
    DV_MBLOCK_HEADER again{};
    EXPECT_EQ(QuantizeAndEstimateMB(dst.data(), r, again, src.data(), 30), size);
    EXPECT_EQ(again.luma[0].c1c0, 1);
    EXPECT_EQ(again.chroma[3].c1c0, 3);
    // A cache hit fills in classes and size but quantises nothing, so the header must not claim
    // that the blocks hold option 30. The 7s put into dst show the same from the side of the
    // blocks.
    EXPECT_EQ(again.qnoIdxApplied, 0);
    EXPECT_EQ(dst[0], 7);
    // An option whose only class still leaves 256 or more refuses it.
    DV_MBLOCK_HEADER big{};
    alignas(64) std::array<int16_t, 512> huge{};
    // 32000 / 8 = 4000 is far above 255, and option 23 has no further class to move to. The
    // refusal comes back as the error size, while the cached size stays 0.
    huge[1] = 32000;
    big.luma[0].maxACLevel = 32000;
    DV100_MB_QUANT_RESULT none{};
    EXPECT_EQ(QuantizeAndEstimateMB(dst.data(), none, big, huge.data(), 23), DV_ERROR_SIZE); // step 8 only
    EXPECT_EQ(none.size, 0u);
}

// Random segments of every weight: every block quantised with the option
// its header names and the first class that keeps it below 256, the
// segment within its bits unless it is at the coarsest option.
TEST(Dv100QuantiserSearch, RandomSegmentsKeepTheRules)
{
    CDVCPRO100Encoder enc(false);
    std::mt19937 rng(81);
    const double densities[] = {0.05, 0.2, 0.5, 0.9};
    // The amplitudes reach both sides of the 256 limit: 3 and 20 never need a coarser class, while
    // a level of 4000 needs a step of 16 (4000 / 16 = 250).
    const int amps[] = {3, 20, 300, 4000};
    for (int n = 0; n < 160; ++n) {
        Segment s;
        for (uint32_t j = 0; j < 5; ++j)
            fill_mb(s, j, rng, densities[rng() % 4], amps[rng() % 4]);
        // Any option index, 0 to 30, can be the starting point, so the search is entered from both
        // ends and from between.
        unsigned long last = rng() % 31;
        enc.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
        ASSERT_LE(last, 30u);
        uint32_t total = 0;
        bool coarsest = true;
        for (uint32_t j = 0; j < 5; ++j) {
            DV_MBLOCK_HEADER& h = s.headers[j];
            coarsest = coarsest && h.qnoIdx == 0;
            // The search may measure several options before it settles. The blocks in dst have to
            // be those of the option finally named, not of the last one tried.
            ASSERT_EQ(h.qnoIdx, h.qnoIdxApplied);
            ASSERT_EQ(h.qno, dv100QnoOptions[h.qnoIdx].qno);
            alignas(64) std::array<int16_t, 512> fresh{};
            // The copy keeps the maxACLevel values needed to choose classes, and the empty result
            // below forces a real quantisation, so the comparison does not lean on anything the
            // search cached.
            DV_MBLOCK_HEADER f = h;
            DV100_MB_QUANT_RESULT r{};
            ASSERT_NE(QuantizeAndEstimateMB(fresh.data(), r, f, &s.src[j * 512], h.qnoIdx), DV_ERROR_SIZE);
            for (uint32_t b = 0; b < 8; ++b) {
                const DV_BLOCK_HEADER& bh = block(h, b);
                ASSERT_EQ(bh.c1c0, block(f, b).c1c0) << "segment " << n << " mb " << j << " block " << b;
                ASSERT_EQ(bh.numLevels, block(f, b).numLevels);
                ASSERT_GT(DV100QuantizationSteps[h.qno][bh.c1c0], 0);
                // Starts at 1 because the limit of 255 is for AC levels; DC is not bound by it.
                for (int i = 1; i < 64; ++i)
                    ASSERT_LT(std::abs(s.dst[j * 512 + b * 64 + i]), 256);
            }
            ASSERT_TRUE(std::equal(fresh.begin(), fresh.end(), s.dst.begin() + j * 512))
                << "segment " << n << " mb " << j;
            total += mb_bits(&s.dst[j * 512], h);
        }
        // A segment may exceed its bits when all five macroblocks are at option 0, since nothing
        // coarser is left. One macroblock above option 0 is enough to make the limit binding.
        if (!coarsest) {
            EXPECT_LE(total, DV_MCU_BIT_SIZE) << "segment " << n;
        }
    }
}

// The segment search as the rules state it, on sizes measured afresh at
// every step (no cache, which only saves work): the kernels quantise and
// measure, the class of a block is the first of its option that keeps its
// largest level below 256 (chroma: the option's last class).
class SearchModel {
public:
    // Holds a reference, so the segment must outlive the model and its coefficients and maxima
    // must stay as they were until run() is done.
    explicit SearchModel(const Segment& s) : m_s(s) {}

    // Size of macroblock j at option q, or 4096.
    uint32_t size(uint32_t j, uint32_t q) const
    {
        const DV100_QNO_OPTIONS& o = dv100QnoOptions[q];
        // Index of the last class, inclusive: classNumber 1 with two classes gives 2.
        const uint32_t last = o.classNumber + o.numClasses - 1u;
        uint32_t total = 0;
        for (uint32_t b = 0; b < 8; ++b) {
            // Works on a copy, so measuring many options leaves the segment's own headers as they
            // were.
            DV_MBLOCK_HEADER h = m_s.headers[j];
            DV_BLOCK_HEADER& bh = block(h, b);
            // Luma starts at the option's finest class and may move up to last. Chroma starts at
            // last, so a chroma level that is still 256 or more there refuses the option at once.
            uint32_t c = b < 4 ? o.classNumber : last;
            while (c <= last && bh.maxACLevel >= 256 && qvQuantizeOnValue_16s(bh.maxACLevel, o.qSteps[c]) >= 256)
                ++c;
            if (c > last)
                return DV_ERROR_SIZE;
            alignas(32) int16_t q16[64];
            // Quantising writes bh.numLevels, which the size function then reads; the two calls
            // cannot change places.
            QV_QUANTIZE_PARAMETERS p{&m_s.src[(j * 8 + b) * 64], q16, nullptr, &bh.numLevels, o.qSteps[c], 1};
            qvQuantizeBlocksOnValue_16s(&p);
            uint32_t bits;
            qvGetBlockSizeVLC_DV_16s(&bits, q16, bh);
            total += bits;
        }
        return total;
    }
    // The segment at q; false when a macroblock refuses it.
    bool segment(uint32_t q, uint32_t& total) const
    {
        // After a refusal total holds the sum of the macroblocks before the refusing one, so
        // callers must test the result before they look at total.
        total = 0;
        for (uint32_t j = 0; j < 5; ++j) {
            const uint32_t t = size(j, q);
            if (t == DV_ERROR_SIZE)
                return false;
            total += t;
        }
        return true;
    }

    uint32_t options[5] = {};
    unsigned long last = 0;
    // What the refinement met.
    int exactFits = 0, rejectedRaises = 0, dcOnlySkips = 0, refinements = 0;

    // There are three ways through. A start that fits climbs to finer options until one fails; a
    // start that is refused or too large walks down to the first that fits; a 640-bit segment is
    // tried directly at 30. The first two end in refine(), unless no option fits.
    void run(unsigned long start)
    {
        last = start;
        uint32_t q = static_cast<uint32_t>(start), total = 0;
        bool ok = segment(q, total);
        if (ok && q != 30 && total != 640) {
            if (total <= 3040) {
                uint32_t n = q + 1, t = 0;
                // Stops at the first option that is refused or too large, even if a finer one
                // beyond it would fit. From a start of 8, if 9 and 10 fit and 11 needs 3100 bits,
                // the result is 10.
                for (; n <= 30; ++n) {
                    if (!segment(n, t) || t > 3040)
                        break;
                    // Taken over only after the option is accepted, so total belongs to n - 1 when
                    // the loop ends. If the very first step fails, it is still the total of the
                    // start.
                    total = t;
                }
                return refine(n - 1, total);
            }
        } else if (ok) {
            // Here q is either 30 already or the segment measured 640 bits. If option 30 then
            // refuses or overflows, q stays 30 and the walk down begins at 29.
            if (q != 30) {
                q = 30;
                ok = segment(q, total);
            }
            if (ok && total <= 3040) {
                // A segment that is still 640 bits at option 30 leaves the remembered index at the
                // start; one with AC bits there moves it to 30.
                if (total != 640)
                    last = 30;
                std::fill(options, options + 5, 30u);
                return;
            }
        }
        // Decrements before measuring, because q itself has failed by now. A refusal does not end
        // the walk, it just moves on to the next coarser option.
        while (q > 0) {
            --q;
            if (segment(q, total) && total <= 3040)
                return refine(q, total);
        }
        // Nothing fitted, or the start was already 0: all five macroblocks take option 0, whatever
        // their size.
        last = 0;
        std::fill(options, options + 5, 0u);
    }

private:
    // Spends the bits left over at the common option q by raising macroblocks one option at a
    // time, in turn. total must be the size of the whole segment at q.
    void refine(uint32_t q, uint32_t total)
    {
        // The next segment starts from the common option, not from the raised ones, so this is set
        // before the raises and not touched again.
        last = q;
        std::fill(options, options + 5, q);
        // Needs at least 32 free bits: at 3008 there are exactly 3040 - 3008 = 32 and the
        // refinement runs, at 3009 it does not.
        if (total > 3008)
            return;
        ++refinements;
        std::vector<uint32_t> queue;
        for (uint32_t j = 0; j < 5; ++j) {
            // The size is checked once, at the common option. At option 30 nobody enters the
            // queue, as there is no finer option to go to.
            if (q < 30 && size(j, q) > 128)
                queue.push_back(j);
            else if (q < 30)
                ++dcOnlySkips;
        }
        while (!queue.empty()) {
            const uint32_t j = queue.front();
            queue.erase(queue.begin());
            // A total of 2900 with a macroblock going from 500 to 640 bits gives 3040, which still
            // fits. If the finer option is refused, its size counts as 4096 and the sum is above
            // 3040 by itself, so no separate test is needed.
            const uint32_t next = total - size(j, options[j]) + size(j, options[j] + 1);
            // A macroblock whose raise does not fit leaves the queue for good and keeps its
            // option; the others go on trying with the same total.
            if (next > 3040) {
                ++rejectedRaises;
                continue;
            }
            exactFits += next == 3040;
            total = next;
            // Goes to the back of the queue, so the other waiting macroblocks get their turn
            // before this one is raised again.
            if (++options[j] < 30)
                queue.push_back(j);
            // Ends the refinement with fewer than 32 bits left, even if macroblocks are still
            // waiting.
            if (total > 3008)
                break;
        }
    }

    const Segment& m_s;
};

TEST(Dv100QuantiserSearch, ChoicesFollowTheRulesOnRandomSegments)
{
    CDVCPRO100Encoder enc(true);
    std::mt19937 rng(1081);
    int total = 0, exact = 0, rejected = 0, skipped = 0, refined = 0;
    // At least 300 segments are run, then more, up to 2000, until three raises have landed exactly
    // on 3040 bits. The fixed seed makes each run see the same segments.
    for (int n = 0; n < 2000 && (n < 300 || exact < 3); ++n) {
        Segment s;
        for (uint32_t j = 0; j < 5; ++j)
            fill_mb(s, j, rng, 0.02 + 0.01 * (rng() % 60), static_cast<int>(2 + rng() % 400));
        if (rng() % 4 == 0)
            for (uint32_t b = 0; b < 8; ++b) // a macroblock that only fine options code
                block(s.headers[rng() % 5], b).maxACLevel = 0;
        const unsigned long start = rng() % 31;
        // The model runs before the encoder, because it reads the same headers that the encoder
        // then writes its choices into.
        SearchModel model(s);
        model.run(start);
        unsigned long last = start;
        enc.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
        ++total;
        // The remembered index is compared as well as the options: a wrong one would not show in
        // this segment but would shift the start of the next.
        ASSERT_EQ(last, model.last) << "segment " << n << " from " << start;
        for (uint32_t j = 0; j < 5; ++j)
            ASSERT_EQ(s.headers[j].qnoIdx, model.options[j]) << "segment " << n << " from " << start << " mb " << j;
        exact += model.exactFits;
        rejected += model.rejectedRaises;
        skipped += model.dcOnlySkips;
        refined += model.refinements;
    }
    // The thresholds were met: raises to exactly 3040 kept, raises past it
    // refused, refinements run, DC-only macroblocks left out of the queue.
    EXPECT_GT(exact, 0) << total << " segments";
    EXPECT_GT(rejected, 0);
    EXPECT_GT(refined, 0);
    EXPECT_GT(skipped, 0);
    std::printf("%d segments: %d refined, %d raises to 3040, %d refused, %d DC-only left alone\n", total, refined,
                exact, rejected, skipped);
}

// A macroblock whose size at its option is 128 bits (DC only) is not
// raised, though the room would take the raise.
TEST(Dv100QuantiserSearch, DcOnlyMacroblocksAreNotRefined)
{
    CDVCPRO100Encoder enc(true);
    std::mt19937 rng(3);
    int found = 0;
    for (int n = 0; n < 400 && found < 3; ++n) {
        Segment s;
        for (uint32_t j = 1; j < 5; ++j)
            fill_mb(s, j, rng, 0.3 + 0.1 * (rng() % 5), 60);
        // Levels of 20: zero under steps above 40, coded under finer ones.
        for (uint32_t b = 0; b < 8; ++b) {
            // One small coefficient per block makes macroblock 0 vanish to 128 bits at coarse
            // steps and gain AC bits at finer ones, while the four dense macroblocks hold the
            // common option down.
            s.src[b * 64 + 1] = 20;
            block(s.headers[0], b).maxACLevel = 20;
        }
        unsigned long last = 8;
        enc.DoKestrixQuantizationMCU(s.dst.data(), s.headers, s.src.data(), last);
        DV_MBLOCK_HEADER& h = s.headers[0];
        // Keeps just the segments where the case arises: macroblock 0 coded as DC only, with a
        // finer option still to be had.
        if (mb_bits(s.dst.data(), h) != DVCPRO100_MIN_MB_SIZE || h.qnoIdx >= 30)
            continue;
        uint32_t total = 0;
        for (uint32_t j = 0; j < 5; ++j)
            total += mb_bits(&s.dst[j * 512], s.headers[j]);
        alignas(64) std::array<int16_t, 512> finer{};
        DV_MBLOCK_HEADER f = h;
        DV100_MB_QUANT_RESULT r{};
        // What macroblock 0 would cost one option finer. With a total of 2900 and 200 bits for the
        // raise, 2900 - 128 + 200 = 2972 would fit, so room is not the reason it stayed. A refusal
        // gives the error size and fails the test below.
        const uint32_t raised = QuantizeAndEstimateMB(finer.data(), r, f, s.src.data(), h.qnoIdx + 1u);
        if (total > 3008 || total - DVCPRO100_MIN_MB_SIZE + raised > DV_MCU_BIT_SIZE)
            continue;
        ++found;
        // last is the option the whole segment had before refinement, so equality means that
        // macroblock 0 was never raised.
        EXPECT_EQ(h.qnoIdx, last) << "segment " << n;
    }
    // Without this the test would pass even if the filters above let no segment through.
    EXPECT_GT(found, 0);
}

// ---- The encoder object.

IMAGE_FORMAT format_of(uint32_t w, uint32_t h, eColorFormat f = QV_FORMAT_UYVY)
{
    IMAGE_FORMAT fmt{};
    fmt.dimension = {w, h};
    fmt.colorFormat = f;
    return fmt;
}

QV_VIDEO_STREAM_INFO stream_of(uint32_t w, uint32_t h)
{
    QV_VIDEO_STREAM_INFO s{};
    s.nativeFormat.dimension = {w, h};
    s.nativeFormat.colorFormat = QV_FORMAT_UYVY;
    s.compression = QV_VIDEO_DVCPRO100;
    return s;
}

TEST(Dv100EncoderStream, SizesAndPairs)
{
    CDVCPRO100Encoder e60(true), e50(false);
    const QV_VIDEO_STREAM_INFO hd = stream_of(1920, 1080);
    // Each rate has its own coded width for 1080 lines, 1280 at 60 Hz and 1440 at 50 Hz, and
    // refuses the other's even for a 1920 x 1080 stream.
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1440, 1080), &hd), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e50.IsEncodingPossible(format_of(1280, 1080), &hd), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1280, 1080), &hd), QV_STATUS_OK);
    EXPECT_EQ(e50.IsEncodingPossible(format_of(1440, 1080), &hd), QV_STATUS_OK);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1920, 1080, QV_FORMAT_Y16), &hd), QV_ERROR_INVALID_FORMAT);
    // The coded 1080-line sizes take only their own size and 1920 x 1080.
    const QV_VIDEO_STREAM_INFO coded = stream_of(1280, 1080), p720 = stream_of(1280, 720), odd = stream_of(720, 576);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1280, 1080), &coded), QV_STATUS_OK);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1280, 1080), &p720), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1280, 1080), &odd), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e50.IsEncodingPossible(format_of(1440, 1080), &p720), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(960, 720), &p720), QV_STATUS_OK);
    // Width may be scaled but the number of lines may not change: 720-line sources do not go into
    // 1080-line streams, nor the other way round.
    EXPECT_EQ(e60.IsEncodingPossible(format_of(960, 720), &hd), QV_ERROR_BAD_SIZE);
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1920, 1080), &p720), QV_ERROR_BAD_SIZE);
    QV_VIDEO_STREAM_INFO other = hd;
    other.compression = QV_VIDEO_DVCPRO50;
    EXPECT_EQ(e60.IsEncodingPossible(format_of(1920, 1080), &other), QV_ERROR_INVALID_FORMAT);
}

TEST(Dv100EncoderStream, StructuresAndStreamFormat)
{
    CDVCPRO100Encoder e(true);
    QV_VIDEO_STREAM_INFO s = stream_of(1280, 720);
    for (eStreamStructure st : {QV_STRUCTURE_DEFAULT, QV_PROGRESSIVE}) {
        s.streamStructure = st;
        EXPECT_EQ(e.IsEncodingPossible(s), QV_STATUS_OK);
    }
    s.streamStructure = QV_INTERLACED_TFF;
    EXPECT_EQ(e.IsEncodingPossible(s), QV_ERROR_INVALID_FORMAT);
    s = stream_of(1920, 1080);
    s.streamStructure = QV_INTERLACED_TFF;
    EXPECT_EQ(e.IsEncodingPossible(s), QV_STATUS_OK);
    for (eStreamStructure st : {QV_PROGRESSIVE, QV_INTERLACED_BFF}) {
        s.streamStructure = st;
        EXPECT_EQ(e.IsEncodingPossible(s), QV_ERROR_INVALID_FORMAT);
    }
    // Clears the refused structure the loop left behind; otherwise that alone would cause the
    // error and the chroma check would prove nothing.
    s.streamStructure = QV_STRUCTURE_DEFAULT;
    s.chromaFormat = QV_CHROMA_FORMAT_420;
    EXPECT_EQ(e.IsEncodingPossible(s), QV_ERROR_INVALID_FORMAT);

    QV_VIDEO_STREAM_INFO d{};
    ASSERT_EQ(e.GetStreamFormat(d, format_of(960, 720)), QV_STATUS_OK);
    // The source has the coded width 960, but the stream is described by its display width, 1280.
    EXPECT_EQ(d.nativeFormat.dimension.width, 1280u);
    EXPECT_EQ(d.nativeFormat.dimension.height, 720u);
    EXPECT_EQ(d.aspectRatio.width, 16u);
    EXPECT_EQ(d.aspectRatio.height, 9u);
    EXPECT_EQ(d.streamStructure, QV_PROGRESSIVE);
    // 20 sequences of 12000 bytes. The 1080-line frames below have 40 sequences at 60 Hz (480000)
    // and 48 at 50 Hz (576000).
    EXPECT_EQ(d.fixedSampleSize, 240000u);
    ASSERT_EQ(e.GetStreamFormat(d, format_of(1280, 1080)), QV_STATUS_OK);
    EXPECT_EQ(d.nativeFormat.dimension.width, 1920u);
    EXPECT_EQ(d.streamStructure, QV_INTERLACED_TFF);
    EXPECT_EQ(d.fixedSampleSize, 480000u);
    CDVCPRO100Encoder e50(false);
    ASSERT_EQ(e50.GetStreamFormat(d, format_of(1440, 1080)), QV_STATUS_OK);
    EXPECT_EQ(d.fixedSampleSize, 576000u);
    EXPECT_EQ(d.frameRate, 25025u);
    EXPECT_EQ(e.SetBitRate(100000000), QV_ERROR_UNSUPPORTED);
}

struct Frames {
    CDVCPRO100Encoder enc;
    IMAGE_FORMAT fmt;
    QV_VIDEO_STREAM_INFO info{};
    std::vector<uint8_t> pixels;

    // Takes the stream format from the source format and initialises the encoder with it, so
    // encode() can be called right away and repeatedly. The picture is a ramp with a little noise,
    // seeded by the size, and so the same each time.
    Frames(bool hz60, uint32_t w, uint32_t h, eColorFormat f = QV_FORMAT_UYVY, uint32_t threads = 2)
        : enc(hz60), fmt(format_of(w, h, f))
    {
        EXPECT_EQ(enc.GetStreamFormat(info, fmt), QV_STATUS_OK);
        const VIDEO_ENCODER_PARAMETERS p{threads, 0, QV_VIDEO_ENCODE_NO_FLAGS};
        EXPECT_EQ(enc.Initialize(info, &p), QV_STATUS_OK);
        const uint32_t bpp = f == QV_FORMAT_BGRA ? 4 : f == QV_FORMAT_BGR ? 3 : 2;
        pixels.resize(size_t{w} * h * bpp);
        std::mt19937 rng(w + h);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(((i / bpp) % w) / 4 + (i / (size_t{w} * bpp)) / 5 + (rng() & 7));
    }
    eQvStatus encode(std::vector<uint8_t>& out, size_t capacity = 0)
    {
        CVideoSample src;
        src.SetImageFormat(fmt);
        src.SetBufferPointer(pixels.data(), pixels.size());
        // Differs on purpose from the 16:9 of the stream, so a header test can tell which of the
        // two was written.
        src.SetAspectRatio({4, 3});
        // A capacity of 0 means a buffer of exactly one frame. The 0xEE fill is neither 0x00 nor
        // 0xFF, so bytes the encoder leaves unwritten do not pass for padding.
        out.assign(capacity ? capacity : info.fixedSampleSize, 0xEE);
        CMediaSample dst;
        dst.SetBufferPointer(out.data(), out.size());
        return enc.Encode(&dst, &src);
    }
};

TEST(Dv100EncoderFrame, InternalPictureOnlyWhereTheSourceNeedsIt)
{
    struct Case {
        // The source is read directly when it has the coded width and is UYVY or YUY2. Scaling
        // (1920 to 1280, 1280 to 960) or an RGB source needs the internal picture.
        uint32_t w, h;
        eColorFormat f;
        bool internal;
    } cases[] = {{1920, 1080, QV_FORMAT_UYVY, true},
                 {1280, 1080, QV_FORMAT_UYVY, false},
                 {1280, 1080, QV_FORMAT_BGRA, true},
                 {960, 720, QV_FORMAT_YUY2, false},
                 {1280, 720, QV_FORMAT_YUY2, true},
                 {1920, 1080, QV_FORMAT_YVYU, true},
                 {1280, 720, QV_FORMAT_BGR, true}};
    for (const Case& c : cases) {
        Frames f(true, c.w, c.h, c.f, 1);
        std::vector<uint8_t> out;
        ASSERT_EQ(f.encode(out), QV_STATUS_OK) << c.w << "x" << c.h;
        EXPECT_EQ(f.enc.UsesInternalPicture(), c.internal) << c.w << "x" << c.h;
    }
}

TEST(Dv100EncoderFrame, SeventTwentyLineFramesAlternateAndAFailedFrameDoesNot)
{
    Frames f(true, 960, 720);
    std::vector<uint8_t> out;
    const uint8_t fsp[3] = {1, 0, 1};
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(f.encode(out), QV_STATUS_OK);
        for (uint32_t i = 0; i < 20; ++i)
            ASSERT_EQ((out[i * DV_DIF_SEQUENCE_SIZE + 1] >> 2) & 1, fsp[n]) << "frame " << n << " seq " << i;
        if (n == 0) {
            // One byte short of the 240000 needed. The channel offset must stay at the 2 left by
            // frame 0, so that the next good frame still carries FSP 0; the loop encodes into out
            // afresh before reading it again.
            EXPECT_EQ(f.encode(out, 239999), QV_STATUS_BUFFER_ISNT_ENOUGH);
            EXPECT_EQ(f.enc.ChannelOffset(), 2u);
        }
    }
    Frames hd(true, 1280, 1080);
    ASSERT_EQ(hd.encode(out), QV_STATUS_OK);
    EXPECT_EQ(hd.enc.ChannelOffset(), 0u);
}

TEST(Dv100EncoderFrame, SequencesWithoutPictureHoldOnlyTheirIds)
{
    struct Case {
        uint32_t w, h;
        std::vector<uint32_t> empty;
    } cases[] = {{1440, 1080, {23, 35, 47}}, {960, 720, {10, 11, 22, 23}}};
    for (const Case& c : cases) {
        Frames f(false, c.w, c.h);
        std::vector<uint8_t> out;
        ASSERT_EQ(f.encode(out), QV_STATUS_OK);
        const uint32_t sequences = static_cast<uint32_t>(out.size() / DV_DIF_SEQUENCE_SIZE);
        for (uint32_t i = 0; i < sequences; ++i) {
            const bool empty = std::find(c.empty.begin(), c.empty.end(), i) != c.empty.end();
            for (uint32_t v = 0; v < 135; ++v) {
                const uint8_t* vb = out.data() + size_t{i} * DV_DIF_SEQUENCE_SIZE + qvDVVideoBlockOffset(v);
                ASSERT_EQ(vb[0] >> 5, DVSectionVideo);
                ASSERT_EQ(vb[2], v);
                // The three ID bytes are left out, leaving 77 bytes. The comparison works both
                // ways: a picture block made up of 0xFF fails just as an empty sequence with data
                // does.
                const bool allFF = std::all_of(vb + 3, vb + 80, [](uint8_t b) { return b == 0xFF; });
                ASSERT_EQ(allFF, empty) << c.h << " lines, sequence " << i << " block " << v;
            }
            // The header blocks are written in every sequence.
            ASSERT_EQ(out[size_t{i} * DV_DIF_SEQUENCE_SIZE] >> 5, DVSectionHeader);
        }
    }
}

TEST(Dv100EncoderFrame, HeadersCarryTheLayoutAndSixteenByNine)
{
    for (uint32_t h : {720u, 1080u}) {
        Frames f(true, h == 720 ? 960 : 1280, h);
        std::vector<uint8_t> out;
        ASSERT_EQ(f.encode(out), QV_STATUS_OK); // the sample says 4:3
        for (uint32_t i : {0u, 1u}) {
            const auto& seq = *reinterpret_cast<const DIF_SEQUENCE*>(out.data() + size_t{i} * DV_DIF_SEQUENCE_SIZE);
            // The place of the packs depends on the parity of the sequence: pack 0 of VA[0] in odd
            // ones, pack 9 of VA[2] in even ones, with the control pack right after the source
            // pack. Sequences 0 and 1 cover both.
            const VAUX_PACK* packs = i % 2 == 1 ? &seq.VA[0].packs[0] : &seq.VA[2].packs[9];
            EXPECT_EQ(packs[0].source.STYPE, h == 720 ? VAUX_720p : VAUX_1080i);
            EXPECT_EQ(packs[1].control.DISP, VAUX_DISP_16_9);
        }
    }
}

TEST(Dv100EncoderFrame, BottomStripSegmentOfTheFiftyHertzFrame)
{
    CDV100_1080i50MbPos pos(11, 10);
    const qvPoint16u expected[5] = {{160, 0}, {592, 0}, {1024, 0}, {32, 1072}, {896, 1072}};
    for (uint32_t j = 0; j < 5; ++j) {
        pos.SetMacroblockIndex(j);
        EXPECT_EQ(pos.GetMacroblockCoord().x, expected[j].x) << j;
        EXPECT_EQ(pos.GetMacroblockCoord().y, expected[j].y) << j;
        EXPECT_EQ(pos.IsBottomMacroblock(), j >= 3);
    }
}

// The first columns of lines alternating by a: the field arrangement has no
// vertical detail at all, so it is taken exactly when the frame's
// coefficient-56 sum is above 10.
TEST(Dv100EncoderFrame, FieldModeOnlyAboveTheThreshold)
{
    CDVCPRO100Encoder enc(true);
    bool small = false, large = false;
    for (int a = 1; a <= 24; ++a)
        for (uint32_t columns : {1u, 16u}) {
            alignas(64) std::array<int16_t, 512> mb{}, temp{};
            for (uint32_t line = 0; line < 16; ++line)
                for (uint32_t x = 0; x < 16; ++x) {
                    const int16_t v = static_cast<int16_t>(x >= columns ? 0 : line % 2 ? a : -a);
                    mb[64 * (2 * (line / 8) + x / 8) + 8 * (line % 8) + x % 8] = v;
                    if (x < 8) {
                        // Each chroma plane is 8 wide and 16 lines high, so its two blocks lie one
                        // above the other: 4 and 5 for one plane, 6 and 7 for the other.
                        mb[64 * (4 + line / 8) + 8 * (line % 8) + x] = v;
                        mb[64 * (6 + line / 8) + 8 * (line % 8) + x] = v;
                    }
                }
            // Both calls transform their blocks in place, so the frame-mode result needs its own
            // copy, made before either runs.
            alignas(64) std::array<int16_t, 512> frame = mb;
            DV_MBLOCK_HEADER fh{}, h{};
            enc.ProcessProgressiveMacroblock(fh, frame.data());
            // Coefficient 56 is row 7, column 0, the highest vertical frequency, where lines of
            // alternating sign show up most. The sum runs over luma and chroma alike.
            uint32_t s56 = 0;
            for (uint32_t b = 0; b < 8; ++b)
                s56 += static_cast<uint32_t>(std::abs(frame[64 * b + 56]));
            enc.ProcessInterlacedMacroblock(h, mb.data(), temp.data());
            if (s56 <= 10) {
                // A sum of 0 would satisfy the rule trivially, so the low side counts as met only
                // with a sum from 1 to 10.
                small = small || s56 > 0;
                EXPECT_EQ(h.mbmo, 0) << "a " << a;
                // When frame mode is kept, the blocks must be exactly those of the progressive
                // path, with no trace of the field attempt.
                EXPECT_EQ(mb, frame);
            } else {
                large = true;
                EXPECT_EQ(h.mbmo, 1) << "a " << a;
                for (uint32_t b = 0; b < 8; ++b)
                    for (int i = 8; i < 64; i += 8)
                        ASSERT_EQ(mb[64 * b + i], 0) << "a " << a << " block " << b;
            }
        }
    EXPECT_TRUE(small);
    EXPECT_TRUE(large);
}

} // namespace

// The CABAC engine against a test-side encoder written from the standard, and its tables
// against libavcodec's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "cabac_block_encoder.h"
#include "cabac_encoder.h"
#include "h264_bit_writer.h"
#include "h264_residual_state.h"
#include "h264_test_seed.h"
#include "libavcodec_tables.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac.h"
#include "qv_h264_decoder/macroblock/TH264ParserCABAC.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

using namespace QuovantSoftware;
using h264test::BitWriter;
using h264test::BlockEncoder;
using h264test::CabacEncoder;
using h264test::TestSeed;

namespace {

// A slice buffer as the decoder stores it: the data, then exactly SOURCE_SAFE_GUARD bytes of
// 0xFF and nothing more, so ASan sees any read beyond.
struct SliceBuffer {
    explicit SliceBuffer(const std::vector<uint8_t>& data) : buf(new uint8_t[data.size() + SOURCE_SAFE_GUARD]) {
        std::memcpy(buf.get(), data.data(), data.size());
        std::memset(buf.get() + data.size(), 0xFF, SOURCE_SAFE_GUARD);
        std::memset(&bs, 0, sizeof(bs));
        InitializeBitStream(bs, buf.get(), buf.get() + data.size());
    }
    std::unique_ptr<uint8_t[]> buf;
    H264_BIT_STREAM_CABAC bs;
    int64_t Position() const { return BitPosition(bs, buf.get()); }
};

enum class Op : uint8_t { Decision, Bypass, Terminate0, Pcm };
struct Step {
    Op op;
    uint16_t ctx;
    uint8_t bin;
};

TEST(H264Cabac, RandomBinsRoundTripBitExactly) {
    std::mt19937 rng(TestSeed());
    constexpr size_t kBins = 1000000;
    // Skewed contexts: each context gets its own probability of a 1.
    std::vector<double> p1(CABAC_CONTEXT_NUMBER);
    for (double& p : p1)
        p = std::uniform_real_distribution<double>(0.0, 1.0)(rng) < 0.5 ? 0.02 + 0.1 * (rng() % 3) : 0.98 - 0.1 * (rng() % 3);
    std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER);
    for (uint8_t& c : initial)
        c = uint8_t(rng() % 126);

    BitWriter w;
    const unsigned headerBits = rng() % 21;
    w.Bits(rng(), headerBits);
    while (w.BitCount() % 8)
        w.Bits(1, 1);  // cabac_alignment_one_bit
    CabacEncoder enc(w);
    std::vector<uint8_t> encCtx = initial;
    std::vector<Step> steps;
    std::vector<std::vector<uint8_t>> pcm;
    steps.reserve(kBins);
    for (size_t i = 0; i < kBins; ++i) {
        const uint32_t r = rng() % 1000;
        if (r < 700) {
            const uint16_t ctx = uint16_t(rng() % CABAC_CONTEXT_NUMBER);
            const uint8_t bin = std::bernoulli_distribution(p1[ctx])(rng);
            enc.EncodeDecision(encCtx[ctx], bin);
            steps.push_back({Op::Decision, ctx, bin});
        } else if (r < 990) {
            const uint8_t bin = uint8_t(rng() & 1);
            enc.EncodeBypass(bin);
            steps.push_back({Op::Bypass, 0, bin});
        } else if (r < 999) {
            enc.EncodeTerminate(0);
            steps.push_back({Op::Terminate0, 0, 0});
        } else {
            // I_PCM: terminating bin 1, flush, pcm_alignment_zero_bits, samples, restart.
            enc.EncodeTerminate(1);
            w.AlignZero();
            std::vector<uint8_t> samples(1 + rng() % 64);
            for (uint8_t& s : samples) {
                s = uint8_t(rng());
                w.Bits(s, 8);
            }
            pcm.push_back(samples);
            enc.Init();
            steps.push_back({Op::Pcm, 0, 1});
        }
    }
    enc.EncodeTerminate(1);  // end_of_slice_flag; the flush's last bit is the stop bit
    const size_t totalBits = w.BitCount();
    w.AlignZero();

    SliceBuffer sb(w.Bytes());
    std::memcpy(sb.bs.context, initial.data(), CABAC_CONTEXT_NUMBER);
    GetBits(sb.bs, headerBits);
    InitializeCABACDecoding(sb.bs);
    size_t pcmIndex = 0;
    size_t failures = 0;
    for (size_t i = 0; i < steps.size() && failures < 5; ++i) {
        const Step& s = steps[i];
        uint32_t got = 0;
        switch (s.op) {
            case Op::Decision: got = DecodeCABACBin(sb.bs, s.ctx); break;
            case Op::Bypass: got = DecodeCABACBypassBin(sb.bs); break;
            case Op::Terminate0: got = DecodeCABACSymbolEnd(sb.bs); break;
            case Op::Pcm: {
                got = DecodeCABACSymbolEnd(sb.bs);
                if (got != 1)
                    break;
                TerminateCABACDecoding(sb.bs);
                AlignBitStream(sb.bs);
                for (uint8_t expected : pcm[pcmIndex]) {
                    const uint32_t sample = GetBits(sb.bs, 8);
                    if (sample != expected) {
                        ADD_FAILURE() << "PCM sample of break " << pcmIndex << ": " << sample << " != " << int(expected);
                        ++failures;
                        break;
                    }
                }
                ++pcmIndex;
                InitializeCABACDecoding(sb.bs);
                break;
            }
        }
        if (got != s.bin) {
            ADD_FAILURE() << "bin " << i << " (kind " << int(s.op) << ", ctx " << s.ctx << "): " << got
                          << " != " << int(s.bin);
            ++failures;
        }
    }
    ASSERT_EQ(failures, 0u);
    EXPECT_EQ(std::memcmp(sb.bs.context, encCtx.data(), CABAC_CONTEXT_NUMBER), 0);
    ASSERT_EQ(DecodeCABACSymbolEnd(sb.bs), 1u);
    TerminateCABACDecoding(sb.bs);
    // The 9-bit register ends on the encoder's last flush bit.
    EXPECT_EQ(sb.Position(), int64_t(totalBits));
    EXPECT_GT(pcmIndex, 100u);
}

// Streams of a few chosen bins, made by the encoder, then decoded step by step.
struct Encoded {
    std::vector<uint8_t> bytes;
};
template <typename F>
std::vector<uint8_t> Encode(F body) {
    BitWriter w;
    CabacEncoder enc(w);
    body(enc);
    enc.EncodeTerminate(1);
    w.AlignZero();
    return w.Bytes();
}

TEST(H264Cabac, EngineEdgeCases) {
    {
        // codIRange 510, codIOffset 0: byte 1 (pStateIdx 0, valMPS 1) gives 1, range 270, byte 3.
        std::vector<uint8_t> zeros(16, 0);
        SliceBuffer sb(zeros);
        InitializeCABACDecoding(sb.bs);
        ASSERT_EQ(sb.bs.codIOffset >> 32, 0u);
        sb.bs.context[0] = 1;
        sb.bs.context[1] = 0;
        EXPECT_EQ(DecodeCABACBin(sb.bs, 0), 1u);
        EXPECT_EQ(sb.bs.codIRange, 270u);
        EXPECT_EQ(sb.bs.context[0], 3);
        SliceBuffer sb2(zeros);
        InitializeCABACDecoding(sb2.bs);
        sb2.bs.context[1] = 0;
        EXPECT_EQ(DecodeCABACBin(sb2.bs, 1), 0u);
        EXPECT_EQ(sb2.bs.context[1], 2);
        // State 63: LPS range 2, the state stays, valMPS comes out.
        sb2.bs.context[2] = 0x7F;
        const cabac_t before = sb2.bs.codIRange;
        EXPECT_EQ(DecodeCABACBin(sb2.bs, 2), 1u);
        EXPECT_EQ(sb2.bs.context[2], 0x7F);
        EXPECT_EQ(sb2.bs.codIRange, before - 2 >= 256 ? before - 2 : (before - 2) << 1);
    }
    {
        // A terminating bin of 1 changes nothing.
        const auto bytes = Encode([](CabacEncoder& e) { e.EncodeBypass(1); });
        SliceBuffer sb(bytes);
        InitializeCABACDecoding(sb.bs);
        EXPECT_EQ(DecodeCABACBypassBin(sb.bs), 1u);
        const H264_BIT_STREAM_CABAC before = sb.bs;
        EXPECT_EQ(DecodeCABACSymbolEnd(sb.bs), 1u);
        EXPECT_EQ(sb.bs.codIRange, before.codIRange);
        EXPECT_EQ(sb.bs.codIOffset, before.codIOffset);
        EXPECT_EQ(sb.bs.numBits, before.numBits);
        EXPECT_EQ(sb.bs.pbCur, before.pbCur);
    }
    {
        // DecodeCABACBins from binIdx 1: fourteen 1-bins stop after 13 with binIdx 14; 1, 1, 0
        // returns 0 with binIdx 4.
        uint8_t ctx = 20;
        const auto ones = Encode([&](CabacEncoder& e) { for (int i = 0; i < 14; ++i) e.EncodeDecision(ctx, 1); });
        SliceBuffer sb(ones);
        InitializeCABACDecoding(sb.bs);
        sb.bs.context[5] = 20;
        uint32_t binIdx = 1;
        EXPECT_EQ(DecodeCABACBins(sb.bs, 5, binIdx), 1u);
        EXPECT_EQ(binIdx, 14u);
        EXPECT_EQ(DecodeCABACBin(sb.bs, 5), 1u);  // the fourteenth, left for the caller
        ctx = 20;
        const auto short_ = Encode([&](CabacEncoder& e) { e.EncodeDecision(ctx, 1); e.EncodeDecision(ctx, 1); e.EncodeDecision(ctx, 0); });
        SliceBuffer sb2(short_);
        InitializeCABACDecoding(sb2.bs);
        sb2.bs.context[5] = 20;
        binIdx = 1;
        EXPECT_EQ(DecodeCABACBins(sb2.bs, 5, binIdx), 0u);
        EXPECT_EQ(binIdx, 4u);
        EXPECT_EQ(sb2.bs.context[5], ctx);
    }
    {
        // DecodeCABACBypassBins: 0 on a first 0; a run beyond the cap raises the error.
        const auto bytes = Encode([](CabacEncoder& e) { e.EncodeBypass(0); for (int i = 0; i < 5; ++i) e.EncodeBypass(1); e.EncodeBypass(0); });
        SliceBuffer sb(bytes);
        InitializeCABACDecoding(sb.bs);
        EXPECT_EQ(DecodeCABACBypassBins(sb.bs, 30), 0u);
        SliceBuffer sb2(bytes);
        InitializeCABACDecoding(sb2.bs);
        DecodeCABACBypassBin(sb2.bs);
        EXPECT_THROW(DecodeCABACBypassBins(sb2.bs, 4), int);
    }
    {
        // A header ending 3 bits into a byte: the other 5 bits are ignored.
        BitWriter w;
        w.Bits(0b101, 3);
        w.Bits(0b10101, 5);  // not looked at
        CabacEncoder e(w);
        e.EncodeBypass(1);
        e.EncodeBypass(0);
        e.EncodeBypass(1);
        e.EncodeTerminate(1);
        w.AlignZero();
        SliceBuffer sb(w.Bytes());
        EXPECT_EQ(GetBits(sb.bs, 3), 0b101u);
        InitializeCABACDecoding(sb.bs);
        EXPECT_TRUE(sb.bs.numBits == 7 || sb.bs.numBits == 15 || sb.bs.numBits == 23 || sb.bs.numBits == 31);
        EXPECT_EQ(sb.Position(), 8 + 9);
        EXPECT_EQ(DecodeCABACBypassBin(sb.bs), 1u);
        EXPECT_EQ(DecodeCABACBypassBin(sb.bs), 0u);
        EXPECT_EQ(DecodeCABACBypassBin(sb.bs), 1u);
        EXPECT_EQ(DecodeCABACSymbolEnd(sb.bs), 1u);
    }
}

TEST(H264Cabac, PaddingOnlyDataStaysInsideItsBuffer) {
    // All-0xFF data (and a broken initial offset of 511): bypass bins are all 1 and the refills
    // stop at the end of the padding.
    SliceBuffer sb(std::vector<uint8_t>(8, 0xFF));
    InitializeCABACDecoding(sb.bs);
    for (int i = 0; i < 200000; ++i)
        DecodeCABACBypassBin(sb.bs);
    for (int i = 0; i < 200000; ++i)
        DecodeCABACBin(sb.bs, size_t(i) % CABAC_CONTEXT_NUMBER);
    EXPECT_LE(sb.bs.pbCur, sb.bs.pbSrcEnd + SOURCE_SAFE_GUARD);
    EXPECT_TRUE(IsPastEnd(sb.bs));
    SliceBuffer sb2(std::vector<uint8_t>(8, 0xFF));
    InitializeCABACDecoding(sb2.bs);
    EXPECT_THROW(DecodeCABACBypassBins(sb2.bs, 1000), int);
}

TEST(H264Cabac, ContextInitialisationEdgeCases) {
    struct Case {
        int32_t m, n, qp;
        uint8_t byte;
    };
    const Case cases[] = {
        {20, -15, 26, 92},    // ctxIdx 3 of an I slice: preCtxState 17, pStateIdx 46, valMPS 0
        {-28, 127, 26, 35},   // ctxIdx 6: (-728 >> 4) = -46, preCtxState 81, pStateIdx 17, valMPS 1
        {-28, 127, -6, InitializeContext(-28, 127, 0)},  // a negative SliceQPY counts as 0
        {0, 127, 26, 2 * 126 - 127},  // clipped at 126: pStateIdx 62, valMPS 1
        {0, -40, 51, 2 * 62},         // clipped at 1: pStateIdx 62, valMPS 0
        {0, 64, 0, 1},                // preCtxState 64: pStateIdx 0, valMPS 1
        {0, 63, 0, 0},                // preCtxState 63: pStateIdx 0, valMPS 0
        {-1, 0, 60, 2 * 62},          // an SliceQPY above 51 only pushes towards the limits
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitializeContext(c.m, c.n, c.qp), c.byte) << c.m << "," << c.n << " at " << c.qp;
}

TEST(H264Cabac, TablesEqualLibavcodec) {
    std::string why;
    const auto t = h264test::ReadLibavcodecSymbol("cabac.o", "ff_h264_cabac_tables", &why);
    if (!t)
        GTEST_SKIP() << why << " (libavcodec-dev, scripts/install-deps.sh)";
    // libavcodec's layout: renormalisation shifts by range at 0, LPS ranges at 512 indexed
    // [q * 128 + state byte], next states at 1024 + 128: [s] after an MPS, [-1 - s] after an LPS.
    ASSERT_GE(t->size(), size_t(1024 + 256));
    const uint8_t* normShift = t->data();
    const uint8_t* lpsRange = t->data() + 512;
    const uint8_t* mlps = t->data() + 1024 + 128;
    for (int s = 0; s < 128; ++s) {
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(rangeTabLPS[s][q], lpsRange[q * 128 + s]) << "rangeTabLPS[" << s << "][" << q << "]";
        if ((s >> 1) < 63) {  // libavcodec leaves state 63 out of its transitions
            EXPECT_EQ(transIdxMPS[s], mlps[s]) << "transIdxMPS[" << s << "]";
            EXPECT_EQ(transIdxLPS[s], mlps[-1 - s]) << "transIdxLPS[" << s << "]";
        }
    }
    for (int i = 1; i < 128; ++i)
        EXPECT_EQ(BitsToUpdateTab[i], normShift[4 * i]) << "BitsToUpdateTab[" << i << "]";
    EXPECT_EQ(BitsToUpdateTab[0], 7);
}

}  // namespace

namespace {

// Clause 9.3.1.1, written here apart from the decoder's form.
uint8_t ContextByteFromStandard(int m, int n, int sliceQPy) {
    const int qp = std::max(0, sliceQPy);
    const int pre = std::clamp(((m * qp) >> 4) + n, 1, 126);
    const int pStateIdx = pre <= 63 ? 63 - pre : pre - 64;
    const int valMPS = pre <= 63 ? 0 : 1;
    return uint8_t(2 * pStateIdx + valMPS);
}

}  // namespace

// Every context byte an I slice and a P or B slice of each cabac_init_idc reads, at every
// SliceQPY from -30 to 60, against the bytes of libavcodec's (m, n) tables; the contexts a slice
// type never reads (and end_of_slice_flag's 276) are left as they were.
TEST(H264Cabac, ContextInitialisationEqualsLibavcodecTables) {
    std::string why;
    const auto intra = h264test::ReadLibavcodecSymbol("h264_cabac.o", "cabac_context_init_I", &why);
    const auto inter = intra ? h264test::ReadLibavcodecSymbol("h264_cabac.o", "cabac_context_init_PB", &why)
                             : std::nullopt;
    if (!intra || !inter)
        GTEST_SKIP() << why << " (libavcodec-dev, scripts/install-deps.sh)";
    // int8 pairs (m, n) by ctxIdx: [1024][2] for I, [3][1024][2] for the three idc columns.
    ASSERT_GE(intra->size(), size_t(1024 * 2));
    ASSERT_GE(inter->size(), size_t(3 * 1024 * 2));
    auto mn = [](const std::vector<uint8_t>& t, size_t column, size_t ctx, int k) {
        return int(int8_t(t[(column * 1024 + ctx) * 2 + size_t(k)]));
    };
    constexpr uint8_t kUntouched = 0xEE;
    for (int qp = -30; qp <= 60; ++qp) {
        H264_BIT_STREAM_CABAC bs{};
        std::memset(bs.context, kUntouched, sizeof(bs.context));
        InitializeCABACContextIntra(bs, qp);
        for (size_t ctx = 0; ctx < CABAC_CONTEXT_NUMBER; ++ctx) {
            const bool read = (ctx <= 10 || ctx >= 60) && ctx != 276;
            const uint8_t want = read ? ContextByteFromStandard(mn(*intra, 0, ctx, 0), mn(*intra, 0, ctx, 1), qp) : kUntouched;
            ASSERT_EQ(bs.context[ctx], want) << "I slice, SliceQPY " << qp << ", ctxIdx " << ctx;
        }
        for (uint32_t idc = 0; idc < 3; ++idc) {
            std::memset(bs.context, kUntouched, sizeof(bs.context));
            InitializeCABACContextInter(bs, qp, idc);
            for (size_t ctx = 0; ctx < CABAC_CONTEXT_NUMBER; ++ctx) {
                const bool read = ctx >= 11 && ctx != 276;
                const uint8_t want =
                    read ? ContextByteFromStandard(mn(*inter, idc, ctx, 0), mn(*inter, idc, ctx, 1), qp) : kUntouched;
                ASSERT_EQ(bs.context[ctx], want) << "idc " << idc << ", SliceQPY " << qp << ", ctxIdx " << ctx;
            }
        }
    }
}

// The standard's worked values: ctxIdx 3 and 6 of an I slice at SliceQPY 26, ctxIdx 11 of a P
// slice under idc 0 and 2, and a negative SliceQPY taken as 0.
TEST(H264Cabac, ContextInitialisationSpotValues) {
    H264_BIT_STREAM_CABAC bs{};
    InitializeCABACContextIntra(bs, 26);
    EXPECT_EQ(bs.context[3], 92);
    EXPECT_EQ(bs.context[6], 35);
    H264_BIT_STREAM_CABAC zero{};
    InitializeCABACContextIntra(zero, 0);
    H264_BIT_STREAM_CABAC negative{};
    InitializeCABACContextIntra(negative, -6);
    EXPECT_EQ(std::memcmp(zero.context, negative.context, sizeof(zero.context)), 0);
    InitializeCABACContextInter(bs, 26, 0);
    EXPECT_EQ(bs.context[11], ContextByteFromStandard(23, 33, 26));
    InitializeCABACContextInter(bs, 26, 2);
    EXPECT_EQ(bs.context[11], ContextByteFromStandard(29, 16, 26));
}

namespace {

enum class Shape { Luma16, Ac15, Dc420, Dc422 };

// A random block of the shape, levels drawn up to maxAbs, at least one non-zero.
std::vector<int64_t> RandomBlock(std::mt19937& rng, size_t n, int64_t maxAbs) {
    std::vector<int64_t> c(n, 0);
    const uint32_t density = 1 + rng() % 4;
    for (int64_t& v : c) {
        if (rng() % 4 >= density)
            continue;
        const uint32_t r = rng() % 8;
        int64_t a = r < 4 ? 1 : r < 6 ? 2 + int64_t(rng() % 14) : 1 + int64_t(rng() % uint64_t(maxAbs));
        v = rng() % 2 ? -a : a;
    }
    if (std::all_of(c.begin(), c.end(), [](int64_t v) { return v == 0; }))
        c[rng() % n] = rng() % 2 ? 1 : -1;
    return c;
}

constexpr uint32_t kBlockCat[] = {LUMA_LEVELS, LUMA_AC_LEVELS, CHROMA_DC_LEVELS, CHROMA_DC_LEVELS};

// Encodes coeffs (scan order) of the shape with field or frame offsets, then a marker decision
// the decoder reads back to show it stayed in step.
std::vector<uint8_t> EncodeBlock(Shape shape, const std::vector<int64_t>& coeffs, int field,
                                 const std::vector<uint8_t>& initial) {
    BitWriter w;
    CabacEncoder enc(w);
    std::vector<uint8_t> ctx = initial;
    BlockEncoder be{enc, ctx};
    const uint32_t cat = kBlockCat[int(shape)];
    const uint32_t* base = ctxIdxOffset4x4[field];
    const uint32_t sig = base[1] + ctxIdxBlockCatOffset[cat][1];
    const uint32_t last = base[2] + ctxIdxBlockCatOffset[cat][2];
    const uint32_t level = base[3] + ctxIdxBlockCatOffset[cat][3];
    if (shape == Shape::Dc422)
        be.Block(coeffs, sig, last, level, true, [](uint32_t i) { return std::min<uint32_t>(i / 2, 2); });
    else
        be.Block(coeffs, sig, last, level, shape == Shape::Dc420, [](uint32_t i) { return i; });
    enc.EncodeDecision(ctx[0], 1);
    enc.EncodeTerminate(1);
    w.AlignZero();
    return w.Bytes();
}

template <typename coeff_t>
std::vector<int64_t> DecodeBlock(Shape shape, const std::vector<uint8_t>& bytes, int field,
                                 const std::vector<uint8_t>& initial, const uint8_t* scan, uint32_t* marker) {
    SliceBuffer sb(bytes);
    std::memcpy(sb.bs.context, initial.data(), CABAC_CONTEXT_NUMBER);
    InitializeCABACDecoding(sb.bs);
    coeff_t out[16];
    std::fill(std::begin(out), std::end(out), coeff_t(0x5A5A));
    const uint32_t* base = ctxIdxOffset4x4[field];
    switch (shape) {
        case Shape::Luma16: qvDecodeBlock4x4Coefficients_CABAC(out, sb.bs, 16, base, LUMA_LEVELS, scan); break;
        case Shape::Ac15: qvDecodeBlock4x4Coefficients_CABAC(out, sb.bs, 15, base, LUMA_AC_LEVELS, scan); break;
        case Shape::Dc420: qvDecodeChroma420DCCoefficients_CABAC(out, sb.bs, base); break;
        case Shape::Dc422: qvDecodeChroma422DCCoefficients_CABAC(out, sb.bs, base); break;
    }
    *marker = DecodeCABACBin(sb.bs, 0);
    const size_t n = shape == Shape::Dc420 ? 4 : shape == Shape::Dc422 ? 8 : 16;
    return std::vector<int64_t>(out, out + n);
}

// The decoder's raster layout of scan-order coefficients.
std::vector<int64_t> Place(Shape shape, const std::vector<int64_t>& coeffs, const uint8_t* scan) {
    static constexpr uint8_t k422[8] = {0, 2, 1, 4, 6, 3, 5, 7};  // clause 8.5.11.1: c0 c2 / c1 c5 / c3 c6 / c4 c7
    std::vector<int64_t> r(shape == Shape::Dc420 ? 4 : shape == Shape::Dc422 ? 8 : 16, 0);
    for (size_t i = 0; i < coeffs.size(); ++i) {
        switch (shape) {
            case Shape::Luma16: r[scan[i]] = coeffs[i]; break;
            case Shape::Ac15: r[scan[i + 1]] = coeffs[i]; break;
            case Shape::Dc420: r[i] = coeffs[i]; break;
            case Shape::Dc422: r[k422[i]] = coeffs[i]; break;
        }
    }
    return r;
}

}  // namespace

// Random blocks of every shape, frame and field, through the test encoder: the 32-bit rows give
// every level back (up to 2^21 + 13, the largest whose suffix stays within 20 1-bins), the 16-bit
// rows its low 16 bits; the decoder ends in step with the encoder.
TEST(H264CabacResidual, RandomBlocksRoundTrip) {
    std::mt19937 rng(TestSeed());
    const uint8_t scans[2][16] = {{0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15},
                                  {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}};
    for (int trial = 0; trial < 4000; ++trial) {
        const Shape shape = Shape(trial % 4);
        const int field = (trial / 4) % 2;
        const size_t n = shape == Shape::Luma16 ? 16 : shape == Shape::Ac15 ? 15 : shape == Shape::Dc420 ? 4 : 8;
        const int64_t maxAbs = trial % 50 == 0 ? (int64_t(1) << 21) + 13 : trial % 7 == 0 ? 70000 : 40;
        std::vector<int64_t> coeffs = RandomBlock(rng, n, maxAbs);
        std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER);
        for (uint8_t& c : initial)
            c = uint8_t(rng() % 126);
        const std::vector<uint8_t> bytes = EncodeBlock(shape, coeffs, field, initial);
        const std::vector<int64_t> want = Place(shape, coeffs, scans[field]);
        uint32_t marker = 0;
        EXPECT_EQ(DecodeBlock<int32_t>(shape, bytes, field, initial, scans[field], &marker), want) << "trial " << trial;
        EXPECT_EQ(marker, 1u) << "trial " << trial;
        std::vector<int64_t> low = want;
        for (int64_t& v : low)
            v = int16_t(uint16_t(uint64_t(v) & 0xFFFF));
        EXPECT_EQ(DecodeBlock<int16_t>(shape, bytes, field, initial, scans[field], &marker), low) << "trial " << trial;
        EXPECT_EQ(marker, 1u) << "trial " << trial;
    }
}

// The level suffix's cap: 20 1-bins in its unary part decode, the 21st raises the bitstream
// error; the standard's edge levels (15 and 20) come out as written.
TEST(H264CabacResidual, LevelSuffixCap) {
    const uint8_t* scan = Block4x4ScanMatrices[0];
    std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER, 20);
    uint32_t marker = 0;
    for (int64_t level : {int64_t(15), int64_t(20), (int64_t(1) << 21) + 13, -((int64_t(1) << 21) + 13)}) {
        std::vector<int64_t> coeffs(16, 0);
        coeffs[3] = level;
        const std::vector<uint8_t> bytes = EncodeBlock(Shape::Luma16, coeffs, 0, initial);
        EXPECT_EQ(DecodeBlock<int32_t>(Shape::Luma16, bytes, 0, initial, scan, &marker), Place(Shape::Luma16, coeffs, scan));
    }
    std::vector<int64_t> coeffs(16, 0);
    coeffs[3] = (int64_t(1) << 21) + 14;  // 21 1-bins
    const std::vector<uint8_t> bytes = EncodeBlock(Shape::Luma16, coeffs, 0, initial);
    EXPECT_THROW(DecodeBlock<int32_t>(Shape::Luma16, bytes, 0, initial, scan, &marker), int);
}

// The 8x8 scans and context increments against libavcodec's tables: the zig-zag and field scans,
// significant_coeff_flag's frame and field increments and last_significant_coeff_flag's.
TEST(H264CabacResidual, Block8x8TablesEqualLibavcodec) {
    std::string why;
    const auto zigzag = h264test::ReadLibavcodecSymbol("mathtables.o", "ff_zigzag_direct", &why);
    const auto field = zigzag ? h264test::ReadLibavcodecSymbol("h264_slice.o", "field_scan8x8", &why) : std::nullopt;
    const auto sig = field ? h264test::ReadLibavcodecSymbol("h264_cabac.o", "significant_coeff_flag_offset_8x8", &why)
                           : std::nullopt;
    const auto tables = sig ? h264test::ReadLibavcodecSymbol("cabac.o", "ff_h264_cabac_tables", &why) : std::nullopt;
    if (!tables)
        GTEST_SKIP() << why << " (libavcodec-dev, scripts/install-deps.sh)";
    ASSERT_GE(zigzag->size(), 64u);
    ASSERT_GE(field->size(), 64u);
    ASSERT_GE(sig->size(), 2u * 63u);
    ASSERT_GE(tables->size(), 1280u + 63u);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(Block8x8ScanMatrixCABAC[0][i], (*zigzag)[size_t(i)]) << "zig-zag " << i;
        EXPECT_EQ(Block8x8ScanMatrixCABAC[1][i], (*field)[size_t(i)]) << "field " << i;
    }
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 63; ++i)
            EXPECT_EQ(ctxIdxIncSignificantCoeffFlag[f][i], (*sig)[size_t(63 * f + i)]) << "row " << f << ", " << i;
    // last_significant_coeff_flag's increments, read back through the decoder: a block whose
    // only coefficient sits at scan position i reads its last flag at lastBase + inc(i).
    const uint8_t* last = tables->data() + 1280;
    for (uint32_t i = 0; i < 63; ++i) {
        std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER, 62);  // state 31, MPS 0
        BitWriter w;
        CabacEncoder enc(w);
        std::vector<uint8_t> ctx = initial;
        for (uint32_t k = 0; k < i; ++k)
            enc.EncodeDecision(ctx[402 + ctxIdxIncSignificantCoeffFlag[0][k]], 0);
        enc.EncodeDecision(ctx[402 + ctxIdxIncSignificantCoeffFlag[0][i]], 1);
        enc.EncodeDecision(ctx[417 + last[i]], 1);
        BlockEncoder{enc, ctx}.Levels({1}, 426, false);
        enc.EncodeTerminate(1);
        w.AlignZero();
        SliceBuffer sb(w.Bytes());
        std::memcpy(sb.bs.context, initial.data(), CABAC_CONTEXT_NUMBER);
        InitializeCABACDecoding(sb.bs);
        int32_t out[64];
        qvDecodeBlock8x8Coefficients_CABAC(out, sb.bs, ctxIdxOffset8x8[0], ctxIdxIncSignificantCoeffFlag[0],
                                           Block8x8ScanMatrixCABAC[0]);
        EXPECT_EQ(out[Block8x8ScanMatrixCABAC[0][i]], 1) << "position " << i;
        EXPECT_EQ(std::memcmp(sb.bs.context, ctx.data(), CABAC_CONTEXT_NUMBER), 0) << "position " << i;
    }
}

// Random 8x8 blocks, frame and field, through the test encoder: 32-bit rows give every level
// back, 16-bit rows its low 16 bits.
TEST(H264CabacResidual, RandomBlocks8x8RoundTrip) {
    std::mt19937 rng(TestSeed());
    for (int trial = 0; trial < 1000; ++trial) {
        const int field = trial % 2;
        const int64_t maxAbs = trial % 25 == 0 ? (int64_t(1) << 21) + 13 : trial % 5 == 0 ? 70000 : 40;
        const std::vector<int64_t> coeffs = RandomBlock(rng, 64, maxAbs);
        std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER);
        for (uint8_t& c : initial)
            c = uint8_t(rng() % 126);
        BitWriter w;
        CabacEncoder enc(w);
        std::vector<uint8_t> ctx = initial;
        const uint32_t* base = ctxIdxOffset8x8[field];
        // Table 9-43's increments as libavcodec holds them are checked above; the last flag's
        // run lengths are the standard's.
        auto lastInc = [](uint32_t i) -> uint32_t {
            static constexpr uint32_t kEnds[] = {1, 16, 32, 40, 48, 52, 56, 60, 63};
            uint32_t inc = 0;
            while (i >= kEnds[inc])
                ++inc;
            return inc;
        };
        size_t lastPos = 0;
        for (size_t i = 0; i < 64; ++i)
            if (coeffs[i] != 0)
                lastPos = i;
        for (size_t i = 0; i < 63 && i <= lastPos; ++i) {
            enc.EncodeDecision(ctx[base[1] + ctxIdxIncSignificantCoeffFlag[field][i]], coeffs[i] != 0);
            if (coeffs[i] != 0)
                enc.EncodeDecision(ctx[base[2] + lastInc(uint32_t(i))], i == lastPos);
        }
        BlockEncoder{enc, ctx}.Levels(coeffs, base[3] + ctxIdxBlockCatOffset[LUMA_8X8_AC_LEVELS][3], false);
        enc.EncodeDecision(ctx[0], 1);
        enc.EncodeTerminate(1);
        w.AlignZero();
        std::vector<int64_t> want(64, 0);
        for (size_t i = 0; i < 64; ++i)
            want[Block8x8ScanMatrixCABAC[field][i]] = coeffs[i];
        for (int wide = 0; wide < 2; ++wide) {
            SliceBuffer sb(w.Bytes());
            std::memcpy(sb.bs.context, initial.data(), CABAC_CONTEXT_NUMBER);
            InitializeCABACDecoding(sb.bs);
            std::vector<int64_t> got(64);
            if (wide) {
                int32_t out[64];
                qvDecodeBlock8x8Coefficients_CABAC(out, sb.bs, base, ctxIdxIncSignificantCoeffFlag[field],
                                                   Block8x8ScanMatrixCABAC[field]);
                std::copy(std::begin(out), std::end(out), got.begin());
                EXPECT_EQ(got, want) << "trial " << trial;
            } else {
                int16_t out[64];
                qvDecodeBlock8x8Coefficients_CABAC(out, sb.bs, base, ctxIdxIncSignificantCoeffFlag[field],
                                                   Block8x8ScanMatrixCABAC[field]);
                std::copy(std::begin(out), std::end(out), got.begin());
                std::vector<int64_t> low = want;
                for (int64_t& v : low)
                    v = int16_t(uint16_t(uint64_t(v) & 0xFFFF));
                EXPECT_EQ(got, low) << "trial " << trial;
            }
            EXPECT_EQ(DecodeCABACBin(sb.bs, 0), 1u) << "trial " << trial;
        }
    }
}

namespace {

using ResidualWalk = H264ResidualState<int32_t>;

// One macroblock's 4x4-transform residual as clauses 7.3.5.3 and 9.3.3.1.1.9 order and model it,
// over random neighbour records: every coded_block_flag's ctxIdxInc from the neighbouring blocks'
// flags in raster terms (left and upper block, inside the macroblock or in the neighbour's
// record, a missing macroblock as 1 for intra and 0 for inter), the blocks' bins by the test
// block writer. Returns the expected coefficient slots and pattern bits.
struct MacroblockCase {
    bool k422;
    bool intra;
    int field;
    uint32_t maxNumCoeff;
    uint32_t cbp;
    H264_MB_INFO records[3]{};  // two left candidates, the above one
    H264_MB_INFO* left[4] = {};
    uint32_t leftLuma[4] = {};
    uint32_t leftChroma[4] = {};
    H264_MB_INFO* above = nullptr;
    uint32_t lumaBitsIn = 0;
};

struct Written {
    std::vector<uint8_t> bytes;
    std::vector<int64_t> luma;    // 16 values per coded block, in decoding order
    std::vector<int64_t> chroma;  // 16-value slots; DC slots hold 4 or 8 values then zeros
    uint32_t lumaCBP = 0;
    uint32_t chromaCBP[2] = {};
};

Written WriteMacroblock(std::mt19937& rng, const MacroblockCase& mc, const std::vector<uint8_t>& initial) {
    static constexpr uint8_t kScans[2][16] = {{0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15},
                                              {0, 4, 1, 8, 12, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}};
    // luma4x4BlkIdx of each raster block (clause 6.4.3), and the inverse.
    static constexpr uint8_t kBlkOfRaster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
    uint8_t rasterOfBlk[16];
    for (uint32_t r = 0; r < 16; ++r)
        rasterOfBlk[kBlkOfRaster[r]] = uint8_t(r);
    const uint32_t missing = mc.intra ? 1 : 0;
    // ctxIdxOffset of coded_block_flag 85, significant 105 / 277 (field), last 166 / 338,
    // levels 227; the ctxBlockCat offsets of Table 9-40.
    const uint32_t sigBase = mc.field ? 277 : 105;
    const uint32_t lastBase = mc.field ? 338 : 166;
    static constexpr uint32_t kCbfCat[5] = {0, 4, 8, 12, 16};
    static constexpr uint32_t kSigCat[5] = {0, 15, 29, 44, 47};
    static constexpr uint32_t kLevelCat[5] = {0, 10, 20, 30, 39};

    BitWriter w;
    CabacEncoder enc(w);
    std::vector<uint8_t> ctx = initial;
    BlockEncoder be{enc, ctx};
    Written out;
    auto same = [](uint32_t i) { return i; };

    const uint32_t lumaCat = mc.maxNumCoeff == 15 ? 1 : 2;
    bool coded[16] = {};  // raster
    for (uint32_t r = 0; r < 16; ++r)
        coded[r] = (mc.lumaBitsIn >> (1 + kBlkOfRaster[r])) & 1;
    for (uint32_t blk = 0; blk < 16; ++blk) {
        if (!(mc.cbp & (1u << (blk / 4))))
            continue;
        const uint32_t r = rasterOfBlk[blk];
        const uint32_t x = r % 4, y = r / 4;
        uint32_t a, b;
        if (x > 0)
            a = coded[r - 1];
        else if (const H264_MB_INFO* l = mc.left[y])
            a = (l->lumaCBP >> (1 + kBlkOfRaster[mc.leftLuma[y]])) & 1;
        else
            a = missing;
        if (y > 0)
            b = coded[r - 4];
        else if (mc.above)
            b = (mc.above->lumaCBP >> (1 + kBlkOfRaster[12 + x])) & 1;
        else
            b = missing;
        const bool present = rng() % 3 != 0;
        enc.EncodeDecision(ctx[85 + kCbfCat[lumaCat] + a + 2 * b], present);
        if (!present)
            continue;
        std::vector<int64_t> c = RandomBlock(rng, mc.maxNumCoeff, 40);
        be.Block(c, sigBase + kSigCat[lumaCat], lastBase + kSigCat[lumaCat], 227 + kLevelCat[lumaCat], false, same);
        std::vector<int64_t> slot(16, 0);
        for (size_t i = 0; i < c.size(); ++i)
            slot[kScans[mc.field][i + 16 - mc.maxNumCoeff]] = c[i];
        out.luma.insert(out.luma.end(), slot.begin(), slot.end());
        coded[r] = true;
        out.lumaCBP |= 1u << (1 + blk);
    }
    out.lumaCBP |= mc.lumaBitsIn;

    if (mc.cbp & 0x30) {
        const uint32_t blocks = mc.k422 ? 8 : 4;
        bool acCoded[2][8] = {};
        for (int c = 0; c < 2; ++c) {
            const H264_MB_INFO* l0 = mc.left[0];
            const uint32_t a = l0 ? l0->chromaCBP[c] & 1 : missing;
            const uint32_t b = mc.above ? mc.above->chromaCBP[c] & 1 : missing;
            const bool present = rng() % 4 != 0;
            enc.EncodeDecision(ctx[85 + kCbfCat[3] + a + 2 * b], present);
            if (!present)
                continue;
            std::vector<int64_t> dc = RandomBlock(rng, blocks, 40);
            if (mc.k422)
                be.Block(dc, sigBase + kSigCat[3], lastBase + kSigCat[3], 227 + kLevelCat[3], true,
                         [](uint32_t i) { return std::min<uint32_t>(i / 2, 2); });
            else
                be.Block(dc, sigBase + kSigCat[3], lastBase + kSigCat[3], 227 + kLevelCat[3], true, same);
            // 4:2:2 DC in raster order from its scan (clause 8.5.11.1).
            static constexpr uint8_t k422[8] = {0, 2, 1, 4, 6, 3, 5, 7};
            std::vector<int64_t> slot(16, 0x5A5A);
            for (uint32_t i = 0; i < blocks; ++i)
                slot[mc.k422 ? k422[i] : i] = dc[i];
            out.chroma.insert(out.chroma.end(), slot.begin(), slot.end());
            out.chromaCBP[c] |= 1;
        }
        if (mc.cbp & 0x20) {
            for (int c = 0; c < 2; ++c) {
                for (uint32_t k = 0; k < blocks; ++k) {
                    const uint32_t x = k % 2, y = k / 2;
                    uint32_t a, b;
                    if (x > 0)
                        a = acCoded[c][k - 1];
                    else if (const H264_MB_INFO* l = mc.left[mc.k422 ? y : 2 * y])
                        a = (l->chromaCBP[c] >> (1 + mc.leftChroma[y])) & 1;
                    else
                        a = missing;
                    if (y > 0)
                        b = acCoded[c][k - 2];
                    else if (mc.above)
                        b = (mc.above->chromaCBP[c] >> (1 + blocks - 2 + x)) & 1;
                    else
                        b = missing;
                    const bool present = rng() % 3 != 0;
                    enc.EncodeDecision(ctx[85 + kCbfCat[4] + a + 2 * b], present);
                    if (!present)
                        continue;
                    std::vector<int64_t> ac = RandomBlock(rng, 15, 40);
                    be.Block(ac, sigBase + kSigCat[4], lastBase + kSigCat[4], 227 + kLevelCat[4], false, same);
                    std::vector<int64_t> slot(16, 0);
                    for (size_t i = 0; i < ac.size(); ++i)
                        slot[kScans[mc.field][i + 1]] = ac[i];
                    out.chroma.insert(out.chroma.end(), slot.begin(), slot.end());
                    acCoded[c][k] = true;
                    out.chromaCBP[c] |= 1u << (1 + k);
                }
            }
        }
    }
    enc.EncodeDecision(ctx[0], 1);  // the marker
    enc.EncodeTerminate(1);
    w.AlignZero();
    out.bytes = w.Bytes();
    return out;
}

template <eChromaFormat chroma>
void DecodeMacroblock(const MacroblockCase& mc, const Written& want, const std::vector<uint8_t>& initial) {
    using parser_t = TH264ParserCABAC<High, Frame, chroma, data_types_16bit, ResidualWalk>;
    auto p = std::make_unique<parser_t>();
    MacroblockCase local = mc;  // the records the parser may read, as written
    H264_MB_INFO cur{};
    cur.mb_type = mc.intra ? I_4x4 : P_8x8;
    cur.isField = uint8_t(mc.field);
    cur.lumaCBP = mc.lumaBitsIn;
    p->m_pMbInfo = &cur;
    for (int y = 0; y < 4; ++y) {
        p->m_pLeftMb[y] = mc.left[y] ? &local.records[mc.left[y] - mc.records] : nullptr;
        p->m_leftLumaBlock[y] = mc.leftLuma[y];
        p->m_leftChromaBlock[y] = mc.leftChroma[y];
    }
    p->m_pAboveMb = mc.above ? &local.records[2] : nullptr;
    p->coded_block_pattern = mc.cbp;
    std::vector<int32_t> luma(16 * 16 + 1, 0x5A5A);
    std::vector<int32_t> chromaBuf(18 * 16 + 1, 0x5A5A);
    p->m_pWriteCoeffsLuma = luma.data();
    p->m_pWriteCoeffsChroma = chromaBuf.data();
    SliceBuffer sb(want.bytes);
    std::memcpy(&p->bitStream, &sb.bs, sizeof(sb.bs));
    std::memcpy(p->bitStream.context, initial.data(), CABAC_CONTEXT_NUMBER);
    InitializeCABACDecoding(p->bitStream);
    p->Decode4x4ACResidual(mc.maxNumCoeff);

    ASSERT_EQ(p->m_pWriteCoeffsLuma - luma.data(), ptrdiff_t(want.luma.size()));
    ASSERT_EQ(p->m_pWriteCoeffsChroma - chromaBuf.data(), ptrdiff_t(want.chroma.size()));
    EXPECT_EQ(std::vector<int64_t>(luma.begin(), luma.begin() + ptrdiff_t(want.luma.size())), want.luma);
    EXPECT_EQ(std::vector<int64_t>(chromaBuf.begin(), chromaBuf.begin() + ptrdiff_t(want.chroma.size())), want.chroma);
    EXPECT_EQ(luma[want.luma.size()], 0x5A5A);
    EXPECT_EQ(cur.lumaCBP, want.lumaCBP);
    EXPECT_EQ(uint32_t(cur.chromaCBP[0]), want.chromaCBP[0]);
    EXPECT_EQ(uint32_t(cur.chromaCBP[1]), want.chromaCBP[1]);
    EXPECT_EQ(DecodeCABACBin(p->bitStream, 0), 1u);
}

}  // namespace

// Whole macroblocks of 4x4-transform residual through the parser, 4:2:0 and 4:2:2, intra and
// inter, frame and field, maxNumCoeff 15 and 16, random patterns and neighbour records (missing,
// shared by rows or not, any neighbour block): every coded_block_flag must be read on the context
// its neighbours give, or the decoder leaves step with the writer; the coefficient slots and the
// pattern bits come out as written.
TEST(H264CabacResidual, MacroblockCodedBlockFlagContexts) {
    std::mt19937 rng(TestSeed());
    for (int trial = 0; trial < 1500; ++trial) {
        MacroblockCase mc;
        mc.k422 = trial % 2;
        mc.intra = (trial / 2) % 2;
        mc.field = (trial / 4) % 2;
        mc.maxNumCoeff = (trial / 8) % 2 ? 15 : 16;
        mc.cbp = uint32_t(rng() % 48);
        for (H264_MB_INFO& r : mc.records) {
            r.lumaCBP = uint32_t(rng()) & 0x1FFFF;
            r.chromaCBP[0] = uint16_t(rng() & 0x1FF);
            r.chromaCBP[1] = uint16_t(rng() & 0x1FF);
        }
        const uint32_t leftShape = rng() % 4;  // none, one record, two (MBAFF-like), mixed with none
        for (int y = 0; y < 4; ++y) {
            mc.left[y] = leftShape == 0   ? nullptr
                         : leftShape == 1 ? &mc.records[0]
                         : leftShape == 2 ? &mc.records[y / 2]
                                          : (rng() % 2 ? &mc.records[rng() % 2] : nullptr);
            mc.leftLuma[y] = rng() % 16;
            mc.leftChroma[y] = rng() % 8;
        }
        mc.above = rng() % 4 ? &mc.records[2] : nullptr;
        mc.lumaBitsIn = rng() % 2;  // an Intra 16x16 DC block's bit
        std::vector<uint8_t> initial(CABAC_CONTEXT_NUMBER);
        for (uint8_t& c : initial)
            c = uint8_t(rng() % 126);
        const Written want = WriteMacroblock(rng, mc, initial);
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (mc.k422)
            DecodeMacroblock<Chroma422>(mc, want, initial);
        else
            DecodeMacroblock<Chroma420>(mc, want, initial);
    }
}

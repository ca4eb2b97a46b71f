// The reference rows a row job waits for against the rows the inter-prediction kernels really
// read: every block is predicted twice, once from a plane and once from the same plane with
// every row from the count on replaced, and the two predictions must agree; the last row
// counted black or white must change the prediction, so that the count is no wider than what
// is read.
// Vectors run over fractions, the plane's edges and beyond, and the 16-bit extremes, whose
// doubled 4:2:2 chroma vector may point the other way from its luma vector.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace {

using namespace QuovantSoftware;

constexpr int64_t kWidth = 48;
constexpr int64_t kStride = 64;
constexpr int64_t kPlaneRows = 64;  // rows allocated; a prediction may use fewer

template <class data_t>
struct Plane {
    std::vector<data_t> samples = std::vector<data_t>(size_t(kStride * kPlaneRows));
    data_t& at(int64_t row, int64_t column) { return samples[size_t(row * kStride + column)]; }
};

template <class data_t>
uint32_t MaxSample(uint32_t bitDepth) {
    return sizeof(data_t) == 1 ? 255u : (1u << bitDepth) - 1;
}

template <class data_t>
void Fill(Plane<data_t>& p, std::mt19937& rng, uint32_t bitDepth, int64_t fromRow = 0) {
    for (int64_t r = fromRow; r < kPlaneRows; ++r)
        for (int64_t c = 0; c < kStride; ++c)
            p.at(r, c) = data_t(rng() % (MaxSample<data_t>(bitDepth) + 1));
}

struct Block {
    bool chroma;
    uint32_t log2Width;
    uint32_t log2Height;
    int32_t top;
    int16_t x;
    int16_t y;
    uint32_t rows;  // the plane's rows the prediction is given
};

std::string Describe(const Block& b) {
    return std::string(b.chroma ? "chroma " : "luma ") + std::to_string(1 << b.log2Width) + "x" +
           std::to_string(1 << b.log2Height) + " at row " + std::to_string(b.top) + ", vector (" +
           std::to_string(b.x) + ", " + std::to_string(b.y) + "), " + std::to_string(b.rows) + " rows";
}

template <class data_t>
std::vector<data_t> Predict(const Plane<data_t>& p, const Block& b, uint32_t bitDepth) {
    std::vector<data_t> out(16 * 16, 0);
    QV_PREDICT_INTER<data_t> r{};
    r.pDestination = out.data();
    r.dstStride = 16;
    r.pSource = p.samples.data();
    r.srcStride = kStride;
    r.log2BlockSize = {b.log2Width, b.log2Height};
    r.posBlock = {8, b.top};
    r.sizeFrame = {uint32_t(kWidth), b.rows};
    r.mv.vector.x = b.x;
    r.mv.vector.y = b.y;
    r.bitDepth = bitDepth;
    if constexpr (sizeof(data_t) == 1) {
        b.chroma ? qvPredictInterChroma_H264_8u(&r) : qvPredictInterLuma_H264_8u(&r);
    } else {
        b.chroma ? qvPredictInterChroma_H264_16u(&r) : qvPredictInterLuma_H264_16u(&r);
    }
    return out;
}

int64_t Counted(const Block& b) {
    return b.chroma ? H264PredictionRowsRead(b.top, 1u << b.log2Height, b.y, 3, 1, b.rows)
                    : H264PredictionRowsRead(b.top, 1u << b.log2Height, b.y, 2, 3, b.rows);
}

// The rows from the count on do not matter; the last one counted does.
template <class data_t>
void ExpectCountIsWhatIsRead(const Block& b, std::mt19937& rng, uint32_t bitDepth) {
    SCOPED_TRACE(Describe(b));
    const int64_t n = Counted(b);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, int64_t(b.rows));
    Plane<data_t> plane;
    Fill(plane, rng, bitDepth);
    const std::vector<data_t> first = Predict(plane, b, bitDepth);
    Plane<data_t> beyond = plane;
    Fill(beyond, rng, bitDepth, n);
    EXPECT_EQ(Predict(beyond, b, bitDepth), first) << "reads row " << n << " or below";
    // The last row counted all black, then all white: a tap on it moves every sample it weighs.
    Plane<data_t> black = plane, white = plane;
    for (int64_t c = 0; c < kStride; ++c) {
        black.at(n - 1, c) = 0;
        white.at(n - 1, c) = data_t(MaxSample<data_t>(bitDepth));
    }
    EXPECT_NE(Predict(black, b, bitDepth), Predict(white, b, bitDepth)) << "never reads row " << n - 1;
}

std::vector<Block> Blocks() {
    std::vector<Block> blocks;
    const int16_t ys[] = {0,    1,    2,    3,    4,     5,    -1,    -2,    -3,    -4,     -5,     7,      8,
                          9,    12,   13,   -12,  -13,   40,   41,    -40,   -41,   64,     65,     -64,    -65,
                          100,  -100, 127,  -127, 200,   -200, 257,   -257,  -20548, 24440, 16591, -32354,
                          32767, -32768, 32766, -32767};
    const uint32_t heights[] = {48, 40, 17};  // the whole plane, fewer rows given than it holds
    for (bool chroma : {false, true})
        for (uint32_t rows : heights)
            for (int32_t top : {0, 8, 16, 24, 32})
                for (int16_t y : ys)
                    for (int16_t x : {0, 1, 2, 3, 5})
                        for (uint32_t log2Height : {1u, 2u, 3u, 4u}) {
                            if (top + (1 << log2Height) > int32_t(rows))
                                continue;
                            if (!chroma && log2Height < 2)
                                continue;
                            const uint32_t log2Width = chroma ? 1 + uint32_t(top / 8) % 3 : 2 + uint32_t(top / 8) % 3;
                            blocks.push_back({chroma, log2Width, log2Height, top, x, y, rows});
                        }
    return blocks;
}

TEST(H264RowsRead, CountIsWhatThePredictionReads8Bit) {
    std::mt19937 rng(7);
    for (const Block& b : Blocks())
        ExpectCountIsWhatIsRead<uint8_t>(b, rng, 8);
}

TEST(H264RowsRead, CountIsWhatThePredictionReads16Bit) {
    std::mt19937 rng(11);
    for (uint32_t depth : {10u, 14u})
        for (const Block& b : Blocks())
            ExpectCountIsWhatIsRead<uint16_t>(b, rng, depth);
}

// A block's luma and chroma together: the luma rows counted cover what its luma reads with
// vector y and, as the luma rows over them, what its chroma (ch rows a macroblock) reads with
// the chroma vector cy.
void ExpectBlockCountCovers(uint32_t ch, int16_t y, int16_t cy, int32_t top, uint32_t log2Height, std::mt19937& rng) {
    const uint32_t lumaRows = 48;
    const uint32_t chromaRows = lumaRows * ch / 16;
    const int64_t n = H264BlockRowsRead(top, 1u << log2Height, y, lumaRows, cy, ch, chromaRows);
    SCOPED_TRACE("chroma rows a macroblock " + std::to_string(ch) + ", chroma vector " + std::to_string(cy));
    const uint32_t chromaLog2Height = ch == 16 ? log2Height : log2Height - 1;
    const Block luma{false, 3, log2Height, top, 1, y, lumaRows};
    const Block chroma{true, 2, chromaLog2Height, int32_t(top * ch / 16), 3, cy, chromaRows};
    for (const Block& b : {luma, chroma}) {
        const int64_t final = b.chroma ? n * ch / 16 : n;
        ASSERT_GE(final, 1) << Describe(b);
        Plane<uint16_t> plane;
        Fill(plane, rng, 10);
        Plane<uint16_t> beyond = plane;
        Fill(beyond, rng, 10, final);
        EXPECT_EQ(Predict(beyond, b, 10), Predict(plane, b, 10))
            << Describe(b) << " reads row " << final << " or below";
    }
}

// The chroma vector the prediction takes, in 16 bits: the luma one as it is (4:2:0 frames),
// moved a quarter chroma row by a field's parity, or doubled under 4:2:2. The long vectors
// wrap.
TEST(H264RowsRead, BlockCountCoversLumaAndChroma) {
    std::mt19937 rng(5);
    const int16_t ys[] = {0, 3, -3, 6, -6, 100, -100, 16383, 16384, -16384, -16385, -20548, 16591, 32767, -32768};
    for (int16_t y : ys)
        for (int32_t top : {0, 16, 32})
            for (uint32_t log2Height : {2u, 3u, 4u}) {
                for (int32_t parity : {0, 2, -2}) {
                    const int16_t cy = int16_t(uint16_t(uint16_t(y) + uint16_t(parity)));
                    ExpectBlockCountCovers(8, y, cy, top, log2Height, rng);
                }
                ExpectBlockCountCovers(16, y, int16_t(uint16_t(uint16_t(y) << 1)), top, log2Height, rng);
            }
}

}  // namespace

// The title RLE compressor component: arguments, format ids, whole blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CMixTitleStreamReader.h"
#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qvcvi/IY16ARLECompressor.h"

namespace {

using qvcvitest::RLEBuffer;

// No service fake is needed here: the tests read back the stream that the component really writes.
class Y16ARLECompressor : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvcvitest::CreateInProcess<qvcvi::IY16ARLECompressor>(&qvcvi::CreateY16ARLECompressorFactory, m_rle);
        ASSERT_TRUE(m_rle.get() != nullptr);
    }

    // Compress takes the addresses of the output and count positions and moves them along. The
    // output position goes through a local of the type the interface wants and is then stored
    // back, so that Read and Used see where writing ended.
    HRESULT Compress(RLEBuffer& out, uint8_t* source, unsigned width, unsigned height, int stride, int formatId)
    {
        auto* output = reinterpret_cast<unsigned char*>(out.output);
        const HRESULT hr = m_rle->Compress(&output, source, width, height, stride, &out.count, formatId);
        out.output = output;
        return hr;
    }

    qv::QVSmartPtr<qvcvi::IY16ARLECompressor> m_rle;
};

// Opaque Y16A of luma 235 and chroma 128: shifted by 8, so 234 and 127.
std::vector<uint8_t> OpaqueY16A(unsigned blocks, unsigned rows)
{
    // A block takes 48 bytes: 16 of luma, 16 of alpha, then 8 of U and 8 of V. Rows follow each
    // other without padding, so the stride to pass is 48 x blocks.
    std::vector<uint8_t> y16a(size_t{48} * blocks * rows);
    for (size_t b = 0; b < size_t{blocks} * rows; ++b) {
        uint8_t* block = &y16a[48 * b];
        std::memset(block, 235, 16);
        std::memset(block + 16, 255, 16);
        std::memset(block + 32, 128, 16);
    }
    return y16a;
}

TEST_F(Y16ARLECompressor, CompressesY16AAndStraightBGRA)
{
    std::vector<uint8_t> y16a = OpaqueY16A(2, 2);
    RLEBuffer y16aOut(1024);
    // 32 pixels are two blocks, hence the stride of 96, and two rows make four blocks.
    ASSERT_EQ(Compress(y16aOut, y16a.data(), 32, 2, 96, 2), S_OK);
    const auto stream = y16aOut.Read();
    ASSERT_EQ(stream.blocks.size(), 4u);
    // One count of 4, not one for each row: the run goes on across the row end.
    EXPECT_EQ(stream.counts, std::vector<int32_t>{4});
    EXPECT_EQ((*stream.blocks[0])[0], 234);
    // Bytes 32 and 40 are the first U and the first V of the block.
    EXPECT_EQ((*stream.blocks[0])[32], 127);
    EXPECT_EQ((*stream.blocks[0])[40], 127);

    // Straight bottom-up BGRA goes from its last stored row: row 1 is white.
    std::vector<uint8_t> bgra(16 * 4 * 2, 0);
    // Row 0 becomes opaque black and row 1, starting 16 x 4 = 64 bytes in, opaque white, so the
    // order of the output blocks tells which row was read first.
    for (int x = 0; x < 16; ++x) {
        std::memset(&bgra[4 * x], 0, 3);
        bgra[4 * x + 3] = 255;
        std::memset(&bgra[64 + 4 * x], 255, 4);
    }
    RLEBuffer bgraOut(1024);
    ASSERT_EQ(Compress(bgraOut, bgra.data(), 16, 2, 64, 8), S_OK);
    const auto bgraStream = bgraOut.Read();
    ASSERT_EQ(bgraStream.blocks.size(), 2u);
    // White gives luma 235 and black gives 16, so the first block is stored row 1.
    EXPECT_EQ((*bgraStream.blocks[0])[0], 235);
    EXPECT_EQ((*bgraStream.blocks[1])[0], 16);
}

TEST_F(Y16ARLECompressor, RoundsTheWidthDownToWholeBlocks)
{
    // Width 20 on a stride of two blocks: one block per row; the four pixels
    // beyond it are left out, whatever they hold.
    std::vector<uint8_t> y16a = OpaqueY16A(2, 3);
    RLEBuffer out(1024);
    ASSERT_EQ(Compress(out, y16a.data(), 20, 3, 96, 2), S_OK);
    EXPECT_EQ(out.Read().blocks.size(), 3u);
    // One 4-byte count and three blocks of 48 bytes, 148 in all. The second block of each row
    // holds the same pixels as the first, so the amount written is what shows that it was left
    // out.
    EXPECT_EQ(out.Used(), 4u + 3u * 48u);
}

TEST_F(Y16ARLECompressor, RefusesBadArgumentsAndWritesNothing)
{
    // One block in one row is a valid image, and each case below spoils a single argument of that
    // valid call, so the refusal can have no other cause.
    std::vector<uint8_t> y16a = OpaqueY16A(1, 1);
    struct Case {
        unsigned width, height;
        int formatId;
        bool nullSource, nullOutput, nullCount;
        const char* why;
    };
    const Case cases[] = {
        {15, 1, 2, false, false, false, "no whole block"},
        {16, 0, 2, false, false, false, "height 0"},
        {16, 1, 18, false, false, false, "top-down BGRA is another id"},
        {16, 1, 9, false, false, false, "the stream's own id"},
        {16, 1, 0, false, false, false, "UYVY"},
        {16, 1, 2, true, false, false, "null source"},
        {16, 1, 2, false, true, false, "null output position"},
        {16, 1, 2, false, false, true, "null count position"},
    };
    for (const Case& c : cases) {
        // The buffer is made afresh for each case and has room for the block, so a compressor that
        // went on by mistake would leave visible bytes.
        RLEBuffer out(64);
        const std::vector<uint8_t> before = out.bytes;
        // Local copies of both positions are passed, so that out keeps the originals to compare
        // with.
        auto* output = reinterpret_cast<unsigned char*>(out.output);
        int* count = out.count;
        // What is null is the address of the position, not the position itself.
        const HRESULT hr = m_rle->Compress(c.nullOutput ? nullptr : &output, c.nullSource ? nullptr : y16a.data(),
                                           c.width, c.height, 48, c.nullCount ? nullptr : &count, c.formatId);
        EXPECT_EQ(hr, E_INVALIDARG) << c.why;
        EXPECT_EQ(out.bytes, before) << c.why;
        // A refused call must leave the positions alone too, since a caller goes on writing from
        // them.
        EXPECT_EQ(output, reinterpret_cast<unsigned char*>(out.output)) << c.why;
        EXPECT_EQ(count, out.count) << c.why;
    }
}

}  // namespace

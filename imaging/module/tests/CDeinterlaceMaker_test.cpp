// The field restore component: where each line lands, how missing lines are
// blended, and what it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QVConvertImageFactories.h"
#include "QVConvertImageTestSupport.h"
#include "qv_test_system/guarded_buffer.h"
#include "qvcvi/IDeinterlaceMaker.h"

namespace {

// One field of Y16 or Y16A blocks, ceil(width / 16) blocks per line.
struct Field {
    Field(bool alpha, unsigned w, unsigned h)
        : blockSize(alpha ? 48 : 32), chroma(alpha ? 32 : 16), hasAlpha(alpha), blocks((w + 15) / 16), height(h),
          pitch(static_cast<int32_t>(blocks * blockSize)), bytes(size_t(pitch) * h)
    {
        for (unsigned line = 0; line < h; ++line)
            SetLine(line, 16);
    }
    uint8_t* Block(unsigned line, unsigned b) { return &bytes[size_t(line) * pitch + size_t(b) * blockSize]; }
    void SetLine(unsigned line, uint8_t y, uint8_t u = 128, uint8_t v = 128, uint8_t a = 255)
    {
        for (unsigned b = 0; b < blocks; ++b) {
            uint8_t* block = Block(line, b);
            std::memset(block, y, 16);
            if (hasAlpha)
                std::memset(block + 16, a, 16);
            std::memset(block + chroma, u, 8);
            std::memset(block + chroma + 8, v, 8);
        }
    }
    void SetY(unsigned x, unsigned line, uint8_t y) { Block(line, x / 16)[x % 16] = y; }

    int32_t blockSize, chroma;
    bool hasAlpha;
    unsigned blocks, height;
    int32_t pitch;
    std::vector<uint8_t> bytes;
};

// A BGRA frame of 2 x height rows of 64 bytes per block; the last row ends
// against an inaccessible page.
struct Frame {
    Frame(unsigned blocks, unsigned fieldHeight)
        : plane(size_t(blocks) * 64, 2 * size_t(fieldHeight), 16, false, qvts::kEndAtGuard)
    {
        plane.fill(0xEE);
    }
    const uint8_t* Pixel(unsigned x, unsigned memoryRow) const { return plane.row(memoryRow) + 4 * x; }
    int32_t Pitch() const { return static_cast<int32_t>(plane.stride()); }
    qvts::GuardedPlane plane;
};

enum class Op { Lower, Upper, LowerAlpha, UpperAlpha };

const char* Name(Op op)
{
    switch (op) {
    case Op::Lower: return "RestoreLowerField";
    case Op::Upper: return "RestoreUpperField";
    case Op::LowerAlpha: return "RestoreLowerFieldAlpha";
    case Op::UpperAlpha: return "RestoreUpperFieldAlpha";
    }
    return "?";
}

bool WithAlpha(Op op) { return op == Op::LowerAlpha || op == Op::UpperAlpha; }
bool RestoresLower(Op op) { return op == Op::Lower || op == Op::LowerAlpha; }

class DeinterlaceMaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvcvitest::CreateInProcess<qvcvi::IDeinterlaceMaker>(&qvcvi::CreateDeinterlaceMakerFactory, m_maker);
        ASSERT_TRUE(m_maker.get() != nullptr);
    }

    HRESULT Run(Op op, uint8_t* dst, uint8_t* ref1, uint8_t* ref2, uint8_t* src, uint32_t width, uint32_t height,
                int32_t dstPitch, int32_t fieldPitch, uint32_t lower, uint32_t upper)
    {
        switch (op) {
        case Op::Lower:
            return m_maker->RestoreLowerField(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower, upper);
        case Op::Upper:
            return m_maker->RestoreUpperField(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower, upper);
        case Op::LowerAlpha:
            return m_maker->RestoreLowerFieldAlpha(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower,
                                                   upper);
        case Op::UpperAlpha:
            return m_maker->RestoreUpperFieldAlpha(dst, ref1, ref2, src, width, height, dstPitch, fieldPitch, lower,
                                                   upper);
        }
        return E_FAIL;
    }

    HRESULT Run(Op op, Frame& frame, Field& ref1, Field& ref2, Field& src, uint32_t width, uint32_t lower,
                uint32_t upper)
    {
        return Run(op, frame.plane.origin(), ref1.bytes.data(), ref2.bytes.data(), src.bytes.data(), width,
                   src.height, frame.Pitch(), src.pitch, lower, upper);
    }

    qv::QVSmartPtr<qvcvi::IDeinterlaceMaker> m_maker;
};

// Memory row r of the frame is picture line 2h - 1 - r.
unsigned MemoryRow(unsigned pictureLine, unsigned h) { return 2 * h - 1 - pictureLine; }

// Source lines carry grey markers 30, 60, 90, 120 (converted: 16, 51, 86,
// 121); the identical references 150, 180, 210, 240, which a still picture
// restores as 156, 191, 226, 255 (the restoration's integer matrix).
TEST_F(DeinterlaceMaker, EveryLineLandsInItsPlace)
{
    const unsigned h = 4;
    const int converted[h] = {16, 51, 86, 121};
    const int restored[h] = {156, 191, 226, 255};
    for (Op op : {Op::Lower, Op::Upper, Op::LowerAlpha, Op::UpperAlpha}) {
        const bool alpha = WithAlpha(op);
        Field src(alpha, 32, h), ref1(alpha, 32, h), ref2(alpha, 32, h);
        for (unsigned line = 0; line < h; ++line) {
            src.SetLine(line, static_cast<uint8_t>(30 * (line + 1)));
            ref1.SetLine(line, static_cast<uint8_t>(150 + 30 * line));
            ref2.SetLine(line, static_cast<uint8_t>(150 + 30 * line));
        }
        Frame frame(2, h);
        ASSERT_EQ(Run(op, frame, ref1, ref2, src, 32, 0, 64), S_OK) << Name(op);
        ASSERT_TRUE(frame.plane.canaries_intact()) << Name(op);

        // {picture line, grey, fourth byte}
        std::vector<std::array<int, 3>> lines;
        const int restoredAlpha = alpha ? 255 : 0;
        if (RestoresLower(op)) {
            for (unsigned i = 0; i < h; ++i)
                lines.push_back({int(2 * i), converted[i], 255});
            for (unsigned i = 0; i + 1 < h; ++i)
                lines.push_back({int(2 * i + 1), restored[i], restoredAlpha});
            lines.push_back({int(2 * h - 1), converted[h - 1], 255});  // repeats the last line
        } else {
            for (unsigned i = 0; i < h; ++i)
                lines.push_back({int(2 * i + 1), converted[i], 255});
            for (unsigned i = 0; i + 1 < h; ++i)
                lines.push_back({int(2 * i + 2), restored[i + 1], restoredAlpha});
            lines.push_back({0, converted[0], 255});  // repeats the first line
        }
        ASSERT_EQ(lines.size(), 2 * h);
        for (const auto& [line, grey, fourth] : lines)
            for (unsigned x = 0; x < 32; ++x) {
                const uint8_t* p = frame.Pixel(x, MemoryRow(line, h));
                ASSERT_EQ(p[0], grey) << Name(op) << " picture line " << line << " pixel " << x;
                ASSERT_EQ(p[1], grey);
                ASSERT_EQ(p[2], grey);
                ASSERT_EQ(p[3], fourth) << Name(op) << " picture line " << line;
            }
    }
}

// Restored pixel 0 of one line between source lines above and below, with
// per-pixel reference lumas.
struct BlendCase {
    int s0, s1;    // source luma above and below
    int r1, r2;    // reference lumas
    int du;        // the second reference's U above the first's
    uint32_t lower, upper;
    int grey;      // restored B = G = R
    const char* why;
};

TEST_F(DeinterlaceMaker, MissingLinesBlendByMotion)
{
    const BlendCase cases[] = {
        {16, 16, 128, 128, 0, 0, 64, 130, "still: the references' average"},
        {60, 60, 200, 200, 0, 0, 0, 214, "thresholds 0: m = 0 still takes the references"},
        {60, 60, 200, 180, 0, 0, 0, 51, "thresholds 0: any motion takes the lines above and below"},
        {40, 40, 100, 130, 0, 10, 50, 71, "m = 30 in 10..50: wS = 20 x 255 / 40 = 127, wT = 128"},
        {60, 60, 200, 180, 0, 30, 20, 203, "m at or below the lower threshold wins over the upper"},
        {60, 60, 200, 0, 30, 0, 1000, 51, "m = 200 + 2 x 30 above 255 is full motion whatever the upper threshold"},
    };
    for (const BlendCase& c : cases) {
        Field src(false, 16, 2), ref1(false, 16, 2), ref2(false, 16, 2);
        src.SetLine(0, static_cast<uint8_t>(c.s0));
        src.SetLine(1, static_cast<uint8_t>(c.s1));
        ref1.SetLine(0, static_cast<uint8_t>(c.r1));
        ref2.SetLine(0, static_cast<uint8_t>(c.r2), static_cast<uint8_t>(128 + c.du));
        Frame frame(1, 2);
        ASSERT_EQ(Run(Op::Lower, frame, ref1, ref2, src, 16, c.lower, c.upper), S_OK) << c.why;
        // Picture line 1, memory row 2.
        const uint8_t* p = frame.Pixel(0, 2);
        EXPECT_EQ(p[0], c.grey) << c.why;
        EXPECT_EQ(p[1], c.grey) << c.why;
        EXPECT_EQ(p[2], c.grey) << c.why;
    }
}

// Chroma motion counts twice; each pixel of a pair weighs its own luma.
TEST_F(DeinterlaceMaker, MotionIsPerPixelAndCountsChromaTwice)
{
    Field src(false, 16, 2), ref1(false, 16, 2), ref2(false, 16, 2);
    for (unsigned line = 0; line < 2; ++line)
        src.SetLine(line, 60);
    ref1.SetLine(0, 200);
    ref2.SetLine(0, 200);
    ref2.SetY(3, 0, 190);                // pixel 3 moves by 10
    ref2.Block(0, 0)[16 + 5] = 131;      // U of pair 5 (pixels 10, 11) moves by 3: m = 6
    Frame frame(1, 2);
    ASSERT_EQ(Run(Op::Lower, frame, ref1, ref2, src, 16, 5, 6), S_OK);
    EXPECT_EQ(frame.Pixel(2, 2)[1], 214) << "still pixel";
    EXPECT_EQ(frame.Pixel(3, 2)[1], 51) << "m = 10 above the upper threshold";
    EXPECT_EQ(frame.Pixel(10, 2)[1], 51) << "m = 2 x 3 reaches the upper threshold";
    EXPECT_EQ(frame.Pixel(11, 2)[1], 51);
}

TEST_F(DeinterlaceMaker, FaintNeighboursAreRestoredFromThemselves)
{
    // Spatial alphas 100 + 100 < 256: restored from the lines above and
    // below even though the references are identical.
    Field src(true, 16, 2), ref1(true, 16, 2), ref2(true, 16, 2);
    src.SetLine(0, 60, 128, 128, 100);
    src.SetLine(1, 60, 128, 128, 100);
    ref1.SetLine(0, 200, 128, 128, 200);
    ref2.SetLine(0, 200, 128, 128, 200);
    Frame frame(1, 2);
    ASSERT_EQ(Run(Op::LowerAlpha, frame, ref1, ref2, src, 16, 0, 64), S_OK);
    EXPECT_EQ(frame.Pixel(0, 2)[1], 51);
    EXPECT_EQ(frame.Pixel(0, 2)[3], 100) << "the blended alpha of the neighbours";

    // Opaque enough neighbours (128 + 128) let the still references through.
    src.SetLine(0, 60, 128, 128, 128);
    src.SetLine(1, 60, 128, 128, 128);
    Frame opaque(1, 2);
    ASSERT_EQ(Run(Op::LowerAlpha, opaque, ref1, ref2, src, 16, 0, 64), S_OK);
    EXPECT_EQ(opaque.Pixel(0, 2)[1], 214);
    EXPECT_EQ(opaque.Pixel(0, 2)[3], 200);
}

TEST_F(DeinterlaceMaker, AFieldOfOneLineGivesTwoRowsAndNothingRestored)
{
    for (Op op : {Op::Lower, Op::Upper, Op::LowerAlpha, Op::UpperAlpha}) {
        Field src(WithAlpha(op), 16, 1), ref(WithAlpha(op), 16, 1);
        src.SetLine(0, 235);
        Frame frame(1, 1);
        ASSERT_EQ(Run(op, frame, ref, ref, src, 16, 0, 64), S_OK) << Name(op);
        EXPECT_TRUE(frame.plane.canaries_intact()) << Name(op);
        for (unsigned row = 0; row < 2; ++row)
            for (unsigned x = 0; x < 16; ++x)
                ASSERT_EQ(std::memcmp(frame.Pixel(x, row), "\xFF\xFF\xFF\xFF", 4), 0) << Name(op) << " row " << row;
    }
}

// A width that is not a multiple of 16 is processed as whole blocks, and
// no byte past them is written.
TEST_F(DeinterlaceMaker, APartialBlockIsRestoredWhole)
{
    for (Op op : {Op::Lower, Op::UpperAlpha}) {
        Field src(WithAlpha(op), 20, 3), ref(WithAlpha(op), 20, 3);
        for (unsigned line = 0; line < 3; ++line)
            src.SetLine(line, 60);
        Frame frame(2, 3);
        ASSERT_EQ(Run(op, frame, ref, ref, src, 20, 0, 1), S_OK) << Name(op);
        EXPECT_TRUE(frame.plane.canaries_intact()) << Name(op);
        for (unsigned row = 0; row < 6; ++row)
            EXPECT_NE(frame.Pixel(31, row)[0], 0xEE) << Name(op) << " row " << row;
    }
}

TEST_F(DeinterlaceMaker, RefusesBadArgumentsBeforeWritingAnything)
{
    struct Case {
        int nullArgument;  // 0 none, 1..4 dst, ref1, ref2, src
        uint32_t width, height;
        int32_t dstPitch, fieldPitch;
        const char* why;
    };
    const Case cases[] = {
        {1, 16, 2, 64, 48, "null destination"},
        {2, 16, 2, 64, 48, "null first reference"},
        {3, 16, 2, 64, 48, "null second reference"},
        {4, 16, 2, 64, 48, "null source"},
        {0, 0, 2, 64, 48, "width 0"},
        {0, 16, 0, 64, 48, "height 0: h - 1 would wrap"},
        {0, 16, 2, 0, 48, "destination pitch 0"},
        {0, 16, 2, -64, 48, "negative destination pitch"},
        {0, 16, 2, 64, 0, "field pitch 0"},
        {0, 16, 2, 64, -48, "negative field pitch"},
        {0, 16, 2, 0x40000000, 48, "a destination pitch whose double overflows"},
    };
    Field src(true, 16, 2), ref(true, 16, 2);
    for (Op op : {Op::Lower, Op::Upper, Op::LowerAlpha, Op::UpperAlpha})
        for (const Case& c : cases) {
            Frame frame(1, 2);
            const HRESULT hr =
                Run(op, c.nullArgument == 1 ? nullptr : frame.plane.origin(),
                    c.nullArgument == 2 ? nullptr : ref.bytes.data(), c.nullArgument == 3 ? nullptr : ref.bytes.data(),
                    c.nullArgument == 4 ? nullptr : src.bytes.data(), c.width, c.height, c.dstPitch, c.fieldPitch, 0,
                    64);
            EXPECT_EQ(hr, E_INVALIDARG) << Name(op) << ": " << c.why;
            EXPECT_TRUE(frame.plane.canaries_intact()) << Name(op) << ": " << c.why;
            for (unsigned row = 0; row < 4; ++row)
                ASSERT_EQ(frame.Pixel(0, row)[0], 0xEE) << Name(op) << ": " << c.why;
        }
}

}  // namespace

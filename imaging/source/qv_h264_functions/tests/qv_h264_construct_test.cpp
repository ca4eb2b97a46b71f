// The construction entry points. First with recording stand-ins in every
// slot they reach: block order, positions, per-block neighbour bits, modes,
// cbp values, DC indices, Qp, matrices, depths and the cursor of all 36
// entry points over every neighbour mask and the coded-block patterns.
// Then with the real kernels, against the model of ITU-T H.264 8.3 and 8.5
// over a whole macroblock, block by block on the samples of the blocks before.
// Its own program: the stand-ins replace process-wide slots.
#include "qv_h264_construct_spy.h"
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_golden_model.h"
#include "qv_h264_intra_test_support.h"
#include "qv_test_system/guarded_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using h264_spy::Call;

namespace {

// 6.4.3: the position of 4x4 block k (luma4x4BlkIdx) in its macroblock.
int block_x(int k)
{
    // Blocks are numbered in a Z inside each 8x8 quarter, and the quarters follow the same Z.
    // Block 6 lies in quarter 1, so x is 8 * 1 + 4 * 0 = 8, and block_y gives 0 + 4 * (2 / 2) = 4.
    return 8 * ((k / 4) % 2) + 4 * (k % 2);
}
int block_y(int k)
{
    return 8 * (k / 8) + 4 * ((k % 4) / 2);
}
// Inverse of block_x and block_y by search. It expects the top-left sample of a 4x4 block.
// Coordinates off the 4x4 grid or outside the macroblock match no block and give -1, so block_mask
// tests the range before it compares the results.
int block_at(int x, int y)
{
    for (int k = 0; k < 16; ++k)
        if (block_x(k) == x && block_y(k) == y)
            return k;
    return -1;
}

// The neighbours of a 4x4 or 8x8 block from the macroblock's bits and the
// block's place: inside the macroblock a neighbour exists when it was
// reconstructed before; outside, the macroblock's bits say. The 4x4 blocks
// get the corner bit only where the entry points give it (block 3): their
// kernels never read it.
uint32_t block_mask(int size, int x, int y, uint32_t n)
{
    uint32_t m = 0;
    const bool leftOutside = x == 0;
    // The left macroblock edge has two availability bits, one for each half of eight rows. A block
    // at y 0 or 4 depends on the top one, a block at y 8 or 12 on the bottom one. Away from the
    // edge the left block always comes earlier in decoding order.
    if (!leftOutside || (n & (y < 8 ? H264_LEFT_TOP : H264_LEFT_BOTTOM)))
        m |= H264_LEFT;
    if (y > 0 || (n & H264_ABOVE))
        m |= H264_ABOVE;
    // The block diagonally above right starts at this position. A negative ay means it lies in the
    // row of macroblocks above, where ax < 16 picks the macroblock straight above and ax = 16 the
    // one to its right.
    const int ax = x + size, ay = y - size;
    if (ay < 0) {
        if (ax < 16 ? (n & H264_ABOVE) : (n & H264_ABOVE_RIGHT))
            m |= H264_ABOVE_RIGHT;
    } else if (ax < 16) {
        // Inside the macroblock the neighbour counts only when its decoding index is lower. Block
        // 2 at (0,4) looks at (4,0), block 1, and gets the bit; block 3 at (4,4) looks at (8,0),
        // block 4, which comes later, and does not. For 8x8 blocks the index of the first 4x4
        // block is divided by 4. With ay >= 0 and ax = 16 the neighbour belongs to the next
        // macroblock, so no bit is set.
        const int here = size == 4 ? block_at(x, y) : block_at(x, y) / 4;
        const int there = size == 4 ? block_at(ax, ay) : block_at(ax, ay) / 4;
        if (there < here)
            m |= H264_ABOVE_RIGHT;
    }
    if (size == 4) {
        if (block_at(x, y) == 3)
            m |= H264_ABOVE_LEFT;
    } else if (x > 0 && y > 0) {
        m |= H264_ABOVE_LEFT;
    } else if (x > 0) {
        // On the top edge but not the left one, the corner sample of the 8x8 block at (8,0) is
        // (7,-1), which belongs to the macroblock above. Its availability is therefore that of the
        // above bit, not of the corner bit.
        m |= (n & H264_ABOVE) ? H264_ABOVE_LEFT : 0;
    } else if (y > 0) {
        // The 8x8 block at (0,8) has its corner at (-1,7), in the left column rather than in the
        // diagonal macroblock. A separate bit covers that sample, independent of the bits for the
        // left halves.
        m |= (n & H264_ABOVE_LEFT_AUX) ? H264_ABOVE_LEFT : 0;
    } else {
        m |= n & H264_ABOVE_LEFT;
    }
    return m;
}

enum class LumaKind { intra4x4, inter4x4, intra8x8, inter8x8, intra16x16 };
enum class ChromaKind { intra420, inter420, intra422, inter422 };

// Tells the expectations which record fields an entry point has to honour: scale means the
// matrices are used, high means bitDepth is used. Where a flag is false, the expected calls carry
// a null matrix or a depth of 8, whatever the record holds.
struct Variant {
    bool scale, high;
};

// Builds the exact sequence of kernel calls one luma entry point must make for a record. Order
// counts, because spy_luma compares the whole vector. The cursor is the offset in coefficients
// from pCoeffs and moves only for blocks whose bits are set, so an error in one block shifts the
// expected offsets after it.
template <class Rec>
std::vector<Call> expected_luma(LumaKind kind, const Rec& r, Variant v)
{
    std::vector<Call> calls;
    const uint32_t depth = v.high ? r.bitDepth : 8;
    const uint16_t* matrix = v.scale ? r.pScaleMatrix : nullptr;
    const uint32_t n = r.availableNeighbours, cbp = r.lumaCBP;
    ptrdiff_t cursor = 0;
    auto pairs = [&](char kindChar, bool always, const int* dcIndex) {
        for (int p = 0; p < 8; ++p) {
            const int k = 2 * p;
            // Bit 0 of the pattern is the DC flag and bit k + 1 stands for block k, so a pair
            // takes two neighbouring bits from k + 1 up. For 0x1A, pair 0 gets bits 1 at cursor 0
            // and pair 1 gets bits 3 at cursor 16, which leaves the cursor at 48.
            const uint32_t bits = (cbp >> (k + 1)) & 3;
            // Without DC values a pair with no coefficients adds nothing, so its call is left out.
            // With DC values the call has to be made even for bits 0, since the block still
            // receives its DC part.
            if (!bits && !always)
                continue;
            calls.push_back({kindChar, 0, block_x(k), block_y(k), 0, 0, bits, cursor, dcIndex ? dcIndex[k] : -1, r.Qp, matrix, depth});
            cursor += 16 * std::popcount(bits);
        }
    };
    switch (kind) {
    case LumaKind::intra4x4:
        for (int k = 0; k < 16; ++k) {
            const int x = block_x(k), y = block_y(k);
            // Prediction and residual alternate block by block, since the next block predicts from
            // the finished samples of this one. The prediction is expected for blocks without
            // coefficients too. Modes are read in raster order: block 6 at (8,4) uses entry 4 * 1
            // + 2 = 6, while block 2 at (0,4) uses entry 4.
            calls.push_back({'P', 0, x, y, block_mask(4, x, y, n), r.pIntraPredModes[4 * (y / 4) + x / 4], 0, 0, -1, 0, nullptr, depth});
            if (cbp & (1u << (k + 1))) {
                calls.push_back({'4', 0, x, y, 0, 0, 0, cursor, -1, r.Qp, matrix, depth});
                cursor += 16;
            }
        }
        break;
    case LumaKind::inter4x4:
        pairs('E', false, nullptr);
        break;
    case LumaKind::intra8x8:
    case LumaKind::inter8x8:
        for (int b = 0; b < 4; ++b) {
            const int x = 8 * (b & 1), y = 8 * (b >> 1);
            if (kind == LumaKind::intra8x8)
                calls.push_back({'P', 0, x, y, block_mask(8, x, y, n), r.pIntraPredModes[4 * (y / 4) + x / 4], 0, 0, -1, 0, nullptr, depth});
            // An 8x8 block is coded when at least one of its four bits is set, and then it takes
            // all 64 coefficients. Pattern 0x80 has only bit 7, which falls in the mask 0x1E0 of
            // block 1, so just that block is transformed, with the cursor at 0.
            if (cbp & (0xFu << (4 * b + 1))) {
                calls.push_back({'8', 0, x, y, 0, 0, 0, cursor, -1, r.Qp, matrix, depth});
                cursor += 64;
            }
        }
        break;
    case LumaKind::intra16x16: {
        calls.push_back({'P', 0, 0, 0, n, r.pIntraPredModes[0], 0, 0, -1, 0, nullptr, depth});
        // With no DC values the blocks are handled as in the inter case: pairs with set bits only,
        // and coefficients from the start of the buffer. With neither DC nor AC the prediction is
        // the single call.
        if (!(cbp & 1)) {
            if (cbp & 0x1FFFE)
                pairs('E', false, nullptr);
            break;
        }
        calls.push_back({'L', -1, 0, 0, 0, 0, 0, 0, -1, r.Qp, matrix, depth});
        // The DC matrix takes the first 16 coefficients, so the AC data begins after it. Every one
        // of the eight pairs is then visited, because DC values can reach blocks that have no AC
        // data.
        cursor = 16;
        int dcIndex[16];
        for (int k = 0; k < 16; ++k)
            dcIndex[k] = 4 * (block_y(k) / 4) + block_x(k) / 4; // raster order of the DC matrix
        pairs('I', true, dcIndex);
        break;
    }
    }
    return calls;
}

// Builds the call sequence for one chroma entry point, with Cb and Cr in one record. The
// coefficients are laid out as Cb DC, Cr DC, Cb AC, Cr AC, hence two passes over the planes
// sharing one cursor.
template <class Rec>
std::vector<Call> expected_chroma(ChromaKind kind, const Rec& r, Variant v)
{
    std::vector<Call> calls;
    const uint32_t depth = v.high ? r.bitDepth : 8;
    const bool is422 = kind == ChromaKind::intra422 || kind == ChromaKind::inter422;
    const bool intra = kind == ChromaKind::intra420 || kind == ChromaKind::intra422;
    if (intra) {
        calls.push_back({'P', 0, 0, 0, r.availableNeighbours, r.intraPredMode, 0, 0, -1, 0, nullptr, depth});
        // Only the intra kinds stop early when both patterns are zero. The inter kinds are still
        // expected to make both DC calls, with bit 0 clear.
        if (!r.chromaCBP[0] && !r.chromaCBP[1])
            return calls;
    }
    ptrdiff_t cursor = 0;
    for (int p = 0; p < 2; ++p) {
        // 4:2:2 scales its chroma DC with a matrix of its own, 4:2:0 with the same matrix as its
        // AC blocks. The AC calls further down use pScaleMatrix in both formats.
        const uint16_t* m = v.scale ? (is422 ? r.pScaleMatrixDC[p] : r.pScaleMatrix[p]) : nullptr;
        calls.push_back({'C', -1, 0, 0, 0, 0, r.chromaCBP[p] & 1, cursor, -1, r.Qp[p], m, depth});
        // A coded DC block moves the cursor by 16 in both formats, although 4:2:0 has four DC
        // values and 4:2:2 eight. With patterns 0x3 and 0x5 in 4:2:0, the DC blocks sit at 0 and
        // 16, block 0 of Cb at 32 and block 1 of Cr at 48.
        cursor += 16 * (r.chromaCBP[p] & 1);
    }
    for (int p = 0; p < 2; ++p) {
        if (!r.chromaCBP[p])
            continue;
        for (int row = 0; row < (is422 ? 4 : 2); ++row) {
            // Each row of two 4x4 blocks is one call, made even for bits 0 as long as the plane
            // has any bit set, because the DC values must still be added. The DC index steps by
            // two per row, and the second plane starts at 16.
            const uint32_t bits = (r.chromaCBP[p] >> (2 * row + 1)) & 3;
            calls.push_back({'I', p, 0, 4 * row, 0, 0, bits, cursor, 16 * p + 2 * row, r.Qp[p], v.scale ? r.pScaleMatrix[p] : nullptr, depth});
            cursor += 16 * std::popcount(bits);
        }
    }
    return calls;
}

// Pairs an entry point with the behaviour expected of it. Rec fixes the sample width, so the
// tables for 8-bit and 16-bit records can't be mixed. The same rows drive both the call tests and
// the golden tests.
template <class Rec>
struct LumaEntry {
    const char* name;
    void (*fn)(const Rec*);
    LumaKind kind;
    Variant variant;
};

template <class Rec>
struct ChromaEntry {
    const char* name;
    void (*fn)(const Rec*);
    ChromaKind kind;
    Variant variant;
};

// The function name is used as the text in failure messages and as the pointer to call. The kind
// and the two flags are stated by hand, so a new row must agree with what its function does or
// both test families compare against the wrong expectation.
#define QV_LUMA(fn, kind, scale, high) {#fn, &fn, LumaKind::kind, {scale, high}}
#define QV_CHROMA(fn, kind, scale, high) {#fn, &fn, ChromaKind::kind, {scale, high}}

const LumaEntry<QV_CONSTRUCT_LUMA_BLOCK_H264_8U> kLuma8u[] = {
    QV_LUMA(qvConstructIntraLuma4x4_H264_8u, intra4x4, false, false),
    QV_LUMA(qvConstructIntraLuma4x4Scale_H264_8u, intra4x4, true, false),
    QV_LUMA(qvConstructInterLuma4x4_H264_8u, inter4x4, false, false),
    QV_LUMA(qvConstructInterLuma4x4Scale_H264_8u, inter4x4, true, false),
    QV_LUMA(qvConstructIntraLuma8x8_H264_8u, intra8x8, false, false),
    QV_LUMA(qvConstructIntraLuma8x8Scale_H264_8u, intra8x8, true, false),
    QV_LUMA(qvConstructInterLuma8x8_H264_8u, inter8x8, false, false),
    QV_LUMA(qvConstructInterLuma8x8Scale_H264_8u, inter8x8, true, false),
    QV_LUMA(qvConstructIntraLuma16x16_H264_8u, intra16x16, false, false),
    QV_LUMA(qvConstructIntraLuma16x16Scale_H264_8u, intra16x16, true, false),
};
const LumaEntry<QV_CONSTRUCT_LUMA_BLOCK_H264_16U> kLuma16u[] = {
    QV_LUMA(qvConstructIntraLuma4x4_H264_16u, intra4x4, false, true),
    QV_LUMA(qvConstructIntraLuma4x4Scale_H264_16u, intra4x4, true, true),
    QV_LUMA(qvConstructInterLuma4x4_H264_16u, inter4x4, false, true),
    QV_LUMA(qvConstructInterLuma4x4Scale_H264_16u, inter4x4, true, true),
    QV_LUMA(qvConstructIntraLuma8x8_H264_16u, intra8x8, false, true),
    QV_LUMA(qvConstructIntraLuma8x8Scale_H264_16u, intra8x8, true, true),
    QV_LUMA(qvConstructInterLuma8x8_H264_16u, inter8x8, false, true),
    QV_LUMA(qvConstructInterLuma8x8Scale_H264_16u, inter8x8, true, true),
    QV_LUMA(qvConstructIntraLuma16x16_H264_16u, intra16x16, false, true),
    QV_LUMA(qvConstructIntraLuma16x16Scale_H264_16u, intra16x16, true, true),
};
const ChromaEntry<QV_CONSTRUCT_CHROMA_BLOCK_H264_8U> kChroma8u[] = {
    QV_CHROMA(qvConstructIntraChroma420_H264_8u, intra420, false, false),
    QV_CHROMA(qvConstructIntraChroma420Scale_H264_8u, intra420, true, false),
    QV_CHROMA(qvConstructInterChroma420_H264_8u, inter420, false, false),
    QV_CHROMA(qvConstructInterChroma420Scale_H264_8u, inter420, true, false),
    QV_CHROMA(qvConstructIntraChroma422_H264_8u, intra422, false, false),
    QV_CHROMA(qvConstructIntraChroma422Scale_H264_8u, intra422, true, false),
    QV_CHROMA(qvConstructInterChroma422_H264_8u, inter422, false, false),
    QV_CHROMA(qvConstructInterChroma422Scale_H264_8u, inter422, true, false),
};
const ChromaEntry<QV_CONSTRUCT_CHROMA_BLOCK_H264_16U> kChroma16u[] = {
    QV_CHROMA(qvConstructIntraChroma420_H264_16u, intra420, false, true),
    QV_CHROMA(qvConstructIntraChroma420Scale_H264_16u, intra420, true, true),
    QV_CHROMA(qvConstructInterChroma420_H264_16u, inter420, false, true),
    QV_CHROMA(qvConstructInterChroma420Scale_H264_16u, inter420, true, true),
    QV_CHROMA(qvConstructIntraChroma422_H264_16u, intra422, false, true),
    QV_CHROMA(qvConstructIntraChroma422Scale_H264_16u, intra422, true, true),
    QV_CHROMA(qvConstructInterChroma422_H264_16u, inter422, false, true),
    QV_CHROMA(qvConstructInterChroma422Scale_H264_16u, inter422, true, true),
};

// The coded-block patterns every luma entry is driven with: the corner
// cases, every single bit, then random ones.
std::vector<uint32_t> luma_patterns(std::mt19937_64& rng, bool exhaustive)
{
    // Bit 0 is DC and bits 1 to 16 are the blocks, so 0x1FFFF is everything and 0x1FFFE all AC
    // without DC. 0xAAAA sets the first block of each pair and 0x15554 the second. 0x1E fills the
    // first 8x8 quarter and 0x1E000 the last.
    std::vector<uint32_t> v = {0, 1, 0x1FFFF, 0x1FFFE, 0x80, 0x15554, 0xAAAA, 0x1E, 0x1E000};
    for (int b = 0; b < 17; ++b)
        v.push_back(1u << b);
    if (exhaustive)
        for (uint32_t c = 0; c < (1u << 17); ++c)
            v.push_back(c);
    else
        for (int i = 0; i < 600; ++i)
            v.push_back(static_cast<uint32_t>(rng()) & 0x1FFFF);
    return v;
}

template <class Rec, size_t N>
void spy_luma(const LumaEntry<Rec> (&entries)[N])
{
    using data_t = std::remove_pointer_t<decltype(Rec::pPlane)>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    auto& rng = qvts::test_rng();
    constexpr ptrdiff_t kStride = 48;
    std::vector<data_t> plane(kStride * 20);
    std::vector<R> coeffs(1024);
    const uint16_t matrix[64] = {};
    for (const auto& e : entries) {
        // Every pattern for the first variant of each kind whose bits act one
        // by one or in pairs; the 8x8 kinds read four groups, which the single
        // bits and random patterns cover.
        const bool exhaustive = !e.variant.scale && !e.variant.high && e.kind != LumaKind::intra8x8 && e.kind != LumaKind::inter8x8;
        int failures = 0;
        for (const uint32_t cbp : luma_patterns(rng, exhaustive)) {
            // Patterns 0 and 1 run with all 64 neighbour masks, which drives the mask logic
            // exhaustively with little or no residual. Other patterns get a single round with a
            // random mask.
            for (int maskRound = 0; maskRound < (cbp < 2 ? 64 : 1); ++maskRound) {
                uint8_t modes[16];
                // Modes are drawn from the full range of the kind without regard to the mask,
                // since here they are only compared as numbers. golden_luma, which really
                // predicts, has to pick them through valid_mode.
                for (auto& m : modes)
                    m = static_cast<uint8_t>(rng() % (e.kind == LumaKind::intra16x16 ? 4 : 9));
                const uint32_t n = cbp < 2 ? static_cast<uint32_t>(maskRound) : static_cast<uint32_t>(rng() % 64);
                // The matrix is passed to entries without scaling as well, and bitDepth is 9 to 14
                // even for 8-bit entries. The expectation holds a null matrix or depth 8 for
                // those, so an entry that forwards a field it should ignore fails the comparison.
                const Rec r{plane.data() + kStride + 16, kStride, coeffs.data(), cbp, static_cast<uint32_t>(rng() % 52), n, modes,
                            matrix, 9 + static_cast<uint32_t>(rng() % 6)};
                // The recorder is global, so it is cleared before each call; leftovers from the
                // previous round would otherwise sit in front of the new calls. Origin, stride and
                // the sizes describe this record's buffers and must match r, as the expected
                // positions and cursors are relative to them.
                h264_spy::g = {};
                h264_spy::g.origin[0] = r.pPlane;
                h264_spy::g.stride = kStride;
                h264_spy::g.sampleSize = sizeof(data_t);
                h264_spy::g.coeffs = coeffs.data();
                h264_spy::g.coeffSize = sizeof(R);
                e.fn(&r);
                const auto expected = expected_luma(e.kind, r, e.variant);
                // Every mismatch is counted but only the first three per entry are printed, which
                // keeps an exhaustive run over 2^17 patterns readable when something breaks.
                if (h264_spy::g.calls != expected && failures++ < 3) {
                    std::string detail;
                    for (size_t i = 0; i < std::max(expected.size(), h264_spy::g.calls.size()); ++i) {
                        std::ostringstream os;
                        if (i < h264_spy::g.calls.size())
                            os << "  got " << h264_spy::g.calls[i] << "\n";
                        if (i < expected.size())
                            os << " want " << expected[i] << "\n";
                        detail += os.str();
                    }
                    ADD_FAILURE() << e.name << " cbp 0x" << std::hex << cbp << " n " << std::dec << n << ":\n" << detail;
                }
            }
        }
    }
}

template <class Rec, size_t N>
void spy_chroma(const ChromaEntry<Rec> (&entries)[N])
{
    using data_t = std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    auto& rng = qvts::test_rng();
    constexpr ptrdiff_t kStride = 48;
    std::vector<data_t> plane(kStride * 40);
    std::vector<R> coeffs(1024);
    // Four separate arrays, because the expected calls hold pointers: their contents are equal,
    // but mixing up Cb and Cr or the DC and AC matrices still gives a different address.
    const uint16_t matrices[4][16] = {};
    for (const auto& e : entries) {
        const bool is422 = e.kind == ChromaKind::intra422 || e.kind == ChromaKind::inter422;
        // One DC bit plus one bit per 4x4 block: 1 + 4 bits for 4:2:0 and 1 + 8 for 4:2:2.
        const uint32_t all = is422 ? 0x1FF : 0x1F;
        std::vector<std::pair<uint32_t, uint32_t>> patterns;
        // Every pattern of each plane against a few of the other.
        for (uint32_t a = 0; a <= all; ++a)
            for (const uint32_t b : {0u, 1u, all, static_cast<uint32_t>(rng()) & all}) {
                // Both orders are added, so that each plane in turn runs through all its patterns.
                // For 4:2:0 that makes 32 * 4 * 2 = 256 pairs, for 4:2:2 it is 512 * 4 * 2 = 4096.
                // The second plane's cursor depends on the first plane's bits, which is why they
                // are tested together.
                patterns.push_back({a, b});
                patterns.push_back({b, a});
            }
        int failures = 0;
        for (const auto& [cb, cr] : patterns) {
            const uint32_t n = static_cast<uint32_t>(rng() % 64);
            // Both planes share one buffer, Cr starting 19 rows below Cb. A 4:2:2 block is 16 rows
            // high, so the two areas don't overlap.
            const Rec r{{plane.data() + kStride + 16, plane.data() + 20 * kStride + 16},
                        kStride,
                        coeffs.data(),
                        {static_cast<uint32_t>(rng() % 52), static_cast<uint32_t>(rng() % 52)},
                        {cb, cr},
                        n,
                        static_cast<eH264IntraPredChromaMode>(rng() % 4),
                        {matrices[0], matrices[1]},
                        {matrices[2], matrices[3]},
                        9 + static_cast<uint32_t>(rng() % 6)};
            h264_spy::g = {};
            h264_spy::g.origin[0] = r.pPlanes[0];
            h264_spy::g.origin[1] = r.pPlanes[1];
            h264_spy::g.stride = kStride;
            h264_spy::g.sampleSize = sizeof(data_t);
            h264_spy::g.coeffs = coeffs.data();
            h264_spy::g.coeffSize = sizeof(R);
            e.fn(&r);
            const auto expected = expected_chroma(e.kind, r, e.variant);
            if (h264_spy::g.calls != expected && failures++ < 3) {
                std::ostringstream os;
                for (size_t i = 0; i < std::max(expected.size(), h264_spy::g.calls.size()); ++i) {
                    if (i < h264_spy::g.calls.size())
                        os << "  got " << h264_spy::g.calls[i] << "\n";
                    if (i < expected.size())
                        os << " want " << expected[i] << "\n";
                }
                ADD_FAILURE() << e.name << " cbp " << cb << "/" << cr << " n " << n << ":\n" << os.str();
            }
        }
    }
}

} // namespace

TEST(ConstructCalls, LumaEntryPoints)
{
    h264_spy::SpyInstaller spies;
    spy_luma(kLuma8u);
    spy_luma(kLuma16u);
}

TEST(ConstructCalls, ChromaEntryPoints)
{
    h264_spy::SpyInstaller spies;
    spy_chroma(kChroma8u);
    spy_chroma(kChroma16u);
}

// ---- Whole macroblocks against the model ----

namespace {

using h264_test::Kind;

// A model copy of the samples around and in a macroblock: x from -1 to 23,
// y from -1 to 15.
struct ModelPlane {
    std::vector<int64_t> s = std::vector<int64_t>(25 * 17);
    // Row -1 and column -1 are stored too, so both coordinates are shifted by one: (-1,-1) is
    // element 0 and (23,15) is 16 * 25 + 24 = 424, the last. Coordinates are not checked.
    int64_t& at(int x, int y) { return s[(y + 1) * 25 + x + 1]; }
    // Collects the samples around a block from the current state of the plane, so the model must
    // have finished the earlier blocks first. Samples are copied whether or not the mask allows
    // them; mark_availability alone says which ones may be used.
    h264_model::Neighbourhood neighbours(Kind kind, int x0, int y0, uint32_t mask)
    {
        h264_model::Neighbourhood nb;
        h264_test::mark_availability(kind, mask, nb);
        for (int i = 0; i < 16; ++i) {
            // Up to 16 samples are taken above so that the above-right part is included. The 8x8
            // block at x = 8 needs x 8 to 23, which is why the plane is 24 samples wide to the
            // right of the edge column. Blocks nearer the border get fewer.
            if (x0 + i < 24)
                nb.above[i] = at(x0 + i, y0 - 1);
            if (y0 + i < 16)
                nb.left[i] = at(x0 - 1, y0 + i);
        }
        nb.corner = at(x0 - 1, y0 - 1);
        return nb;
    }
};

// Coefficients of one block, drawn small enough that the residual stays in
// the range the standard allows for the depth (checked by the model).
struct Run {
    std::vector<int64_t> c;
    size_t next = 0;
    // Hands out the next n coefficients, the model's counterpart of the cursor in the call tests.
    // There is no bounds check: the largest needs are 16 + 256 = 272 for luma and 2 * 16 + 2 * 128
    // = 288 for chroma, against 1024 assigned.
    const int64_t* take(size_t n)
    {
        const int64_t* p = c.data() + next;
        next += n;
        return p;
    }
};

// Level scale tables as the caller of a scaling entry point would supply them: weight times the
// norm factor for Qp % 6. The default weight of 16 is the flat matrix, which gives the same result
// as the variants without scaling.
struct Matrices {
    std::vector<int> weights = std::vector<int>(64, 16);
    std::vector<uint16_t> ls4, ls8, ls4dc;
    void build(int qp, int qpDc)
    {
        ls4.assign(16, 0);
        ls8.assign(64, 0);
        ls4dc.assign(16, 0);
        for (int k = 0; k < 64; ++k) {
            if (k < 16) {
                ls4[k] = static_cast<uint16_t>(weights[k] * h264_model::norm_adjust_4x4(qp % 6, k / 4, k % 4));
                // The DC table differs only in its Qp. For 4:2:2 chroma with Qp 28 the AC table
                // uses 28 % 6 = 4, while the DC table uses 31 % 6 = 1.
                ls4dc[k] = static_cast<uint16_t>(weights[k] * h264_model::norm_adjust_4x4(qpDc % 6, k / 4, k % 4));
            }
            ls8[k] = static_cast<uint16_t>(weights[k] * h264_model::norm_adjust_8x8(qp % 6, k / 8, k % 8));
        }
    }
    std::vector<int64_t> wide(const std::vector<uint16_t>& v) const { return {v.begin(), v.end()}; }
};

void add_residual(ModelPlane& m, int x0, int y0, int n, const int64_t* r, int depth)
{
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            m.at(x0 + x, y0 + y) = h264_model::clip1(m.at(x0 + x, y0 + y) + r[n * y + x], depth); // 8.5.14
}

// A mode the stream may use with this mask, at random.
int valid_mode(Kind kind, uint32_t mask, std::mt19937_64& rng)
{
    h264_model::Neighbourhood nb;
    h264_test::mark_availability(kind, mask, nb);
    const int count = (kind == Kind::luma4x4 || kind == Kind::luma8x8) ? 9 : 4;
    // Draws again until the model accepts the mode with the neighbours at hand. This ends because
    // DC prediction is defined for every kind even with no neighbours. The sample values don't
    // matter here, only the availability, so depth 8 serves for all.
    for (;;) {
        const int mode = static_cast<int>(rng() % count);
        if (h264_test::model_predict(kind, mode, nb, 8))
            return mode;
    }
}

// Reconstructs one macroblock in m as the standard describes and returns whether all values stayed
// in range for the depth. Only Qp, pattern, mask and modes are read from r, so its pointers may be
// null. Run is taken by value, which makes every attempt start at the first coefficient.
template <class Rec>
bool model_luma(LumaKind kind, const Rec& r, bool scale, int depth, const Matrices& mx, ModelPlane& m, Run run)
{
    h264_model::Range rg(depth);
    const int qp = static_cast<int>(r.Qp);
    std::vector<int64_t> ls4(16), ls8(64);
    for (int k = 0; k < 64; ++k) {
        if (k < 16)
            ls4[k] = scale ? mx.ls4[k] : 16 * h264_model::norm_adjust_4x4(qp % 6, k / 4, k % 4);
        ls8[k] = scale ? mx.ls8[k] : 16 * h264_model::norm_adjust_8x8(qp % 6, k / 8, k % 8);
    }
    const uint32_t n = r.availableNeighbours, cbp = r.lumaCBP;
    auto block4 = [&](int k, const int64_t* dc) {
        const int64_t zero[16] = {};
        // A block without its bit uses zeros and leaves the run where it is, as the entry points
        // skip nothing in the buffer for such a block. It is still transformed when called with a
        // DC value, which then supplies the whole residual.
        const int64_t* c = (cbp & (1u << (k + 1))) ? run.take(16) : zero;
        const auto res = h264_model::transform_4x4(h264_model::scale_4x4(c, ls4.data(), qp, dc), rg);
        add_residual(m, block_x(k), block_y(k), 4, res.data(), depth);
    };
    switch (kind) {
    case LumaKind::intra4x4:
        for (int k = 0; k < 16; ++k) {
            const int x = block_x(k), y = block_y(k);
            // The prediction exists only if the mode fits the mask, so the modes must come from
            // valid_mode with this same block_mask. Writing it to m before the residual matters:
            // later blocks read their neighbours from m.
            const auto pred = h264_model::intra_4x4(r.pIntraPredModes[4 * (y / 4) + x / 4], m.neighbours(Kind::luma4x4, x, y, block_mask(4, x, y, n)), depth);
            for (int i = 0; i < 16; ++i)
                m.at(x + i % 4, y + i / 4) = (*pred)[i];
            if (cbp & (1u << (k + 1)))
                block4(k, nullptr);
        }
        break;
    case LumaKind::inter4x4:
        for (int k = 0; k < 16; ++k)
            if (cbp & (1u << (k + 1)))
                block4(k, nullptr);
        break;
    case LumaKind::intra8x8:
    case LumaKind::inter8x8:
        for (int b = 0; b < 4; ++b) {
            const int x = 8 * (b & 1), y = 8 * (b >> 1);
            if (kind == LumaKind::intra8x8) {
                const auto pred = h264_model::intra_8x8(r.pIntraPredModes[4 * (y / 4) + x / 4], m.neighbours(Kind::luma8x8, x, y, block_mask(8, x, y, n)), depth);
                for (int i = 0; i < 64; ++i)
                    m.at(x + i % 8, y + i / 8) = (*pred)[i];
            }
            if (cbp & (0xFu << (4 * b + 1))) {
                const auto res = h264_model::transform_8x8(h264_model::scale_8x8(run.take(64), ls8.data(), qp), rg);
                add_residual(m, x, y, 8, res.data(), depth);
            }
        }
        break;
    case LumaKind::intra16x16: {
        const auto pred = h264_model::intra_16x16(r.pIntraPredModes[0], m.neighbours(Kind::luma16x16, 0, 0, n), depth);
        for (int i = 0; i < 256; ++i)
            m.at(i % 16, i / 16) = (*pred)[i];
        if (!(cbp & 1)) {
            for (int k = 0; k < 16; ++k)
                if (cbp & (1u << (k + 1)))
                    block4(k, nullptr);
            break;
        }
        // The DC values come first in the run and are scaled and transformed together. Block k
        // then takes its value in raster order, so block 4 at (8,0) uses dc[2].
        const auto dc = h264_model::luma_dc(run.take(16), ls4[0], qp); // 8.5.10
        for (auto v : dc)
            rg(v);
        for (int k = 0; k < 16; ++k)
            block4(k, &dc[4 * (block_y(k) / 4) + block_x(k) / 4]);
        break;
    }
    }
    return rg.ok;
}

template <class Rec, size_t N>
void golden_luma(const LumaEntry<Rec> (&entries)[N])
{
    using data_t = std::remove_pointer_t<decltype(Rec::pPlane)>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    constexpr bool high = sizeof(data_t) == 2;
    auto& rng = qvts::test_rng();
    for (const auto& e : entries) {
        int failures = 0;
        for (int trial = 0; trial < 250 && failures < 3; ++trial) {
            const bool negative = trial % 2;
            qvts::GuardedPlane plane(25 * sizeof(data_t), 17, 6 * sizeof(data_t), negative, 0);
            const int depth = high ? 9 + static_cast<int>(rng() % 6) : 8;
            // The Qp range grows by 6 for each bit above 8: 0 to 51 at depth 8, 0 to 63 at depth
            // 10 and 0 to 87 at depth 14.
            const int qp = static_cast<int>(rng() % (52 + 6 * (depth - 8)));
            const uint32_t n = static_cast<uint32_t>(rng() % 64);
            uint32_t cbp = static_cast<uint32_t>(rng()) & 0x1FFFF;
            if (trial % 7 == 0)
                cbp &= 1; // DC alone, or nothing
            uint8_t modes[16] = {};
            for (int k = 0; k < 16; ++k) {
                const int x = block_x(k), y = block_y(k);
                // Modes have to be legal for each block's own neighbours, not only for those of
                // the macroblock. The 8x8 kind needs one mode per quarter, stored at the raster
                // position of the quarter's first 4x4 block; the other entries stay 0.
                if (e.kind == LumaKind::intra4x4)
                    modes[4 * (y / 4) + x / 4] = static_cast<uint8_t>(valid_mode(Kind::luma4x4, block_mask(4, x, y, n), rng));
                else if (e.kind == LumaKind::intra8x8 && x % 8 == 0 && y % 8 == 0)
                    modes[4 * (y / 4) + x / 4] = static_cast<uint8_t>(valid_mode(Kind::luma8x8, block_mask(8, x, y, n), rng));
            }
            modes[0] = e.kind == LumaKind::intra16x16 ? static_cast<uint8_t>(valid_mode(Kind::luma16x16, n, rng)) : modes[0];
            Matrices mx;
            // Every third trial keeps the flat weights, so the scaling entries are also checked
            // with a matrix that has no effect.
            if (e.variant.scale && trial % 3)
                for (auto& w : mx.weights)
                    w = 1 + static_cast<int>(rng() % 255);
            mx.build(qp, qp);
            // Samples, then coefficients small enough for the range.
            ModelPlane m;
            const int64_t top = (int64_t{1} << depth) - 1;
            // One trial in five uses a checkerboard of 0 and the largest sample, which gives the
            // strongest contrasts for prediction and pushes the clipping at both ends. The other
            // trials use random samples.
            for (int y = -1; y < 16; ++y)
                for (int x = -1; x < 24; ++x)
                    m.at(x, y) = trial % 5 == 1 ? (((x + y) & 1) ? top : 0) : static_cast<int64_t>(rng() % (top + 1));
            Run run;
            ModelPlane expected;
            bool ok = false;
            // Coefficients are redrawn with half the limit until the model reports a legal stream:
            // 2000, 1000, 500 and so on down to 1 and then 0. At 0 all coefficients are zero, so
            // the loop ends. The expectation is reset to m each time, because a rejected attempt
            // has already written into it.
            for (int limit = 2000; !ok; limit /= 2) {
                run.c.assign(1024, 0);
                for (auto& c : run.c)
                    c = (limit && rng() % 3 == 0) ? static_cast<int64_t>(rng() % (2 * limit + 1)) - limit : 0;
                expected = m;
                ok = model_luma(e.kind, Rec{nullptr, 0, nullptr, cbp, static_cast<uint32_t>(qp), n, modes, nullptr, 0u}, e.variant.scale,
                                depth, mx, expected, run);
            }
            for (int y = -1; y < 16; ++y)
                for (int x = -1; x < 24; ++x)
                    reinterpret_cast<data_t*>(plane.row(y + 1))[x + 1] = static_cast<data_t>(m.at(x, y));
            std::vector<R> coeffs(run.c.begin(), run.c.end());
            // The stride is counted in samples for the record. The cast keeps the division signed;
            // dividing by the plain sizeof would turn a negative stride into a huge positive
            // number.
            const ptrdiff_t stride = plane.stride() / static_cast<ptrdiff_t>(sizeof(data_t));
            // Row 1, column 1 of the guarded plane is sample (0,0), as row 0 and column 0 hold the
            // neighbours. Entries without scaling get a null matrix, and 8-bit entries get a
            // bitDepth of 3 while the model used 8, so those fields have to stay out of the
            // result.
            const Rec r{reinterpret_cast<data_t*>(plane.row(1)) + 1, stride, coeffs.data(), cbp, static_cast<uint32_t>(qp), n, modes,
                        e.variant.scale ? (e.kind == LumaKind::intra8x8 || e.kind == LumaKind::inter8x8 ? mx.ls8.data() : mx.ls4.data()) : nullptr,
                        high ? static_cast<uint32_t>(depth) : 3u};
            e.fn(&r);
            // The whole area is compared, not just the macroblock, so a write to the neighbour
            // samples above, left or right of it shows up too. After a wrong sample the check goes
            // on with the next row, up to three reports per entry.
            for (int y = -1; y < 16 && failures < 3; ++y)
                for (int x = -1; x < 24; ++x) {
                    const int64_t got = reinterpret_cast<data_t*>(plane.row(y + 1))[x + 1];
                    if (got != expected.at(x, y)) {
                        ADD_FAILURE() << e.name << " trial " << trial << " cbp 0x" << std::hex << cbp << std::dec << " n " << n << " qp " << qp
                                      << " depth " << depth << ": sample " << x << "," << y << " is " << got << ", the standard gives "
                                      << expected.at(x, y);
                        ++failures;
                        break;
                    }
                }
            EXPECT_TRUE(plane.canaries_intact()) << e.name;
        }
    }
}

// The chroma counterpart of model_luma, working on both planes at once because they share one run.
// It takes the coefficients in the order expected_chroma lays down.
template <class Rec>
bool model_chroma(ChromaKind kind, const Rec& r, bool scale, int depth, const Matrices (&mx)[2], ModelPlane (&m)[2], Run run)
{
    h264_model::Range rg(depth);
    const bool is422 = kind == ChromaKind::intra422 || kind == ChromaKind::inter422;
    const int height = is422 ? 16 : 8;
    if (kind == ChromaKind::intra420 || kind == ChromaKind::intra422) {
        for (int p = 0; p < 2; ++p) {
            const auto pred = h264_model::intra_chroma(r.intraPredMode, m[p].neighbours(is422 ? Kind::chroma422 : Kind::chroma420, 0, 0,
                                                                                         r.availableNeighbours), height, depth);
            for (int i = 0; i < 8 * height; ++i)
                m[p].at(i % 8, i / 8) = (*pred)[i];
        }
        // Returning here leaves the pure prediction. Nothing was transformed, so there is no range
        // to judge.
        if (!r.chromaCBP[0] && !r.chromaCBP[1])
            return true;
    }
    std::vector<int64_t> dc[2];
    for (int p = 0; p < 2; ++p) {
        const int qp = static_cast<int>(r.Qp[p]);
        // This Qp only selects the scale factor for the DC values; chroma_dc receives the plain
        // one. With a matrix, ls4dc was already built for Qp + 3, so its first entry is taken as
        // it is.
        const int qpDc = is422 ? qp + 3 : qp; // 8.5.11.1
        const int64_t ls00 = scale ? (is422 ? mx[p].ls4dc[0] : mx[p].ls4[0]) : 16 * h264_model::norm_adjust_4x4(qpDc % 6, 0, 0);
        if (r.chromaCBP[p] & 1)
            dc[p] = h264_model::chroma_dc(run.take(16), is422, ls00, qp);
        else
            dc[p].assign(is422 ? 8 : 4, 0);
        // The DC values of both planes are checked before any AC block is added, and a failure
        // here makes golden_chroma draw smaller coefficients.
        for (auto v : dc[p])
            rg(v);
    }
    for (int p = 0; p < 2; ++p) {
        if (!r.chromaCBP[p])
            continue;
        const int qp = static_cast<int>(r.Qp[p]);
        std::vector<int64_t> ls(16);
        for (int k = 0; k < 16; ++k)
            ls[k] = scale ? mx[p].ls4[k] : 16 * h264_model::norm_adjust_4x4(qp % 6, k / 4, k % 4);
        // Blocks run in raster order, two per row, and use the DC value with the same number:
        // block 5 of 4:2:2 lies at (4,8) and takes dc[p][5]. Blocks without their bit still go
        // through the transform to receive that value.
        for (int b = 0; b < (is422 ? 8 : 4); ++b) {
            const int64_t zero[16] = {};
            const int64_t* c = (r.chromaCBP[p] & (1u << (b + 1))) ? run.take(16) : zero;
            const auto res = h264_model::transform_4x4(h264_model::scale_4x4(c, ls.data(), qp, &dc[p][b]), rg);
            add_residual(m[p], 4 * (b & 1), 4 * (b >> 1), 4, res.data(), depth);
        }
    }
    return rg.ok;
}

template <class Rec, size_t N>
void golden_chroma(const ChromaEntry<Rec> (&entries)[N])
{
    using data_t = std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>;
    using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
    constexpr bool high = sizeof(data_t) == 2;
    auto& rng = qvts::test_rng();
    for (const auto& e : entries) {
        const bool is422 = e.kind == ChromaKind::intra422 || e.kind == ChromaKind::inter422;
        const uint32_t all = is422 ? 0x1FF : 0x1F;
        int failures = 0;
        for (int trial = 0; trial < 250 && failures < 3; ++trial) {
            const bool negative = trial % 2;
            qvts::GuardedPlane planes[2] = {qvts::GuardedPlane(25 * sizeof(data_t), 17, 6 * sizeof(data_t), negative, 0),
                                            qvts::GuardedPlane(25 * sizeof(data_t), 17, 6 * sizeof(data_t), negative, 0)};
            const int depth = high ? 9 + static_cast<int>(rng() % 6) : 8;
            const uint32_t qps[2] = {static_cast<uint32_t>(rng() % (52 + 6 * (depth - 8))), static_cast<uint32_t>(rng() % (52 + 6 * (depth - 8)))};
            const uint32_t n = static_cast<uint32_t>(rng() % 64);
            uint32_t cbp[2] = {static_cast<uint32_t>(rng()) & all, static_cast<uint32_t>(rng()) & all};
            // These rare patterns are forced on one plane while the other usually keeps a random
            // one. Trial 5 leaves Cr with DC only, trial 15 leaves it with nothing, and trial 7
            // takes the DC bit from Cb.
            if (trial % 5 == 0)
                cbp[trial % 2] = trial % 3 ? 1 : 0; // DC alone, or no residual
            if (trial % 7 == 0)
                cbp[1 - trial % 2] &= ~1u; // AC without DC
            // One mode serves both planes, as the record has a single field for it, and the mask
            // is shared too.
            const auto mode = static_cast<eH264IntraPredChromaMode>(valid_mode(is422 ? Kind::chroma422 : Kind::chroma420, n, rng));
            Matrices mx[2];
            for (int p = 0; p < 2; ++p) {
                if (e.variant.scale && trial % 3)
                    for (auto& w : mx[p].weights)
                        w = 1 + static_cast<int>(rng() % 255);
                // The + 3 is applied for both formats, but the model uses the DC table for 4:2:2
                // only. A 4:2:0 entry that took its scale from pScaleMatrixDC would therefore get
                // the factors of another Qp.
                mx[p].build(static_cast<int>(qps[p]), static_cast<int>(qps[p]) + 3);
            }
            ModelPlane m[2];
            const int64_t top = (int64_t{1} << depth) - 1;
            for (int p = 0; p < 2; ++p)
                for (int y = -1; y < 16; ++y)
                    for (int x = -1; x < 24; ++x)
                        m[p].at(x, y) = static_cast<int64_t>(rng() % (top + 1));
            Run run;
            ModelPlane expected[2];
            const Rec shape{{}, 0, nullptr, {qps[0], qps[1]}, {cbp[0], cbp[1]}, n, mode, {}, {}, 0};
            bool ok = false;
            for (int limit = 2000; !ok; limit /= 2) {
                run.c.assign(1024, 0);
                for (auto& c : run.c)
                    c = (limit && rng() % 3 == 0) ? static_cast<int64_t>(rng() % (2 * limit + 1)) - limit : 0;
                expected[0] = m[0];
                expected[1] = m[1];
                ok = model_chroma(e.kind, shape, e.variant.scale, depth, mx, expected, run);
            }
            for (int p = 0; p < 2; ++p)
                for (int y = -1; y < 16; ++y)
                    for (int x = -1; x < 24; ++x)
                        reinterpret_cast<data_t*>(planes[p].row(y + 1))[x + 1] = static_cast<data_t>(m[p].at(x, y));
            std::vector<R> coeffs(run.c.begin(), run.c.end());
            const ptrdiff_t stride = planes[0].stride() / static_cast<ptrdiff_t>(sizeof(data_t));
            const bool sc = e.variant.scale;
            const Rec r{{reinterpret_cast<data_t*>(planes[0].row(1)) + 1, reinterpret_cast<data_t*>(planes[1].row(1)) + 1},
                        stride,
                        coeffs.data(),
                        {qps[0], qps[1]},
                        {cbp[0], cbp[1]},
                        n,
                        mode,
                        {sc ? mx[0].ls4.data() : nullptr, sc ? mx[1].ls4.data() : nullptr},
                        {sc ? mx[0].ls4dc.data() : nullptr, sc ? mx[1].ls4dc.data() : nullptr},
                        high ? static_cast<uint32_t>(depth) : 3u};
            e.fn(&r);
            for (int p = 0; p < 2; ++p) {
                // For 4:2:0 only rows 0 to 7 and columns 0 to 7 may change, yet all 17 rows are
                // compared, so the samples below and beside the block must come back as they went
                // in.
                for (int y = -1; y < 16 && failures < 3; ++y)
                    for (int x = -1; x < 24; ++x) {
                        const int64_t got = reinterpret_cast<data_t*>(planes[p].row(y + 1))[x + 1];
                        if (got != expected[p].at(x, y)) {
                            ADD_FAILURE() << e.name << " trial " << trial << " plane " << p << " cbp " << cbp[0] << "/" << cbp[1] << " n " << n
                                          << " qp " << qps[0] << "/" << qps[1] << " depth " << depth << ": sample " << x << "," << y << " is "
                                          << got << ", the standard gives " << expected[p].at(x, y);
                            ++failures;
                            break;
                        }
                    }
                EXPECT_TRUE(planes[p].canaries_intact()) << e.name;
            }
        }
    }
}

} // namespace

TEST(ConstructGolden, LumaMacroblocks)
{
    golden_luma(kLuma8u);
    golden_luma(kLuma16u);
}

TEST(ConstructGolden, ChromaMacroblocks)
{
    golden_chroma(kChroma8u);
    golden_chroma(kChroma16u);
}

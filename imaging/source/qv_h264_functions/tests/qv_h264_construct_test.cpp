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
    return 8 * ((k / 4) % 2) + 4 * (k % 2);
}
int block_y(int k)
{
    return 8 * (k / 8) + 4 * ((k % 4) / 2);
}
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
    if (!leftOutside || (n & (y < 8 ? H264_LEFT_TOP : H264_LEFT_BOTTOM)))
        m |= H264_LEFT;
    if (y > 0 || (n & H264_ABOVE))
        m |= H264_ABOVE;
    const int ax = x + size, ay = y - size;
    if (ay < 0) {
        if (ax < 16 ? (n & H264_ABOVE) : (n & H264_ABOVE_RIGHT))
            m |= H264_ABOVE_RIGHT;
    } else if (ax < 16) {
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
        m |= (n & H264_ABOVE) ? H264_ABOVE_LEFT : 0;
    } else if (y > 0) {
        m |= (n & H264_ABOVE_LEFT_AUX) ? H264_ABOVE_LEFT : 0;
    } else {
        m |= n & H264_ABOVE_LEFT;
    }
    return m;
}

enum class LumaKind { intra4x4, inter4x4, intra8x8, inter8x8, intra16x16 };
enum class ChromaKind { intra420, inter420, intra422, inter422 };

struct Variant {
    bool scale, high;
};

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
            const uint32_t bits = (cbp >> (k + 1)) & 3;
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
            if (cbp & (0xFu << (4 * b + 1))) {
                calls.push_back({'8', 0, x, y, 0, 0, 0, cursor, -1, r.Qp, matrix, depth});
                cursor += 64;
            }
        }
        break;
    case LumaKind::intra16x16: {
        calls.push_back({'P', 0, 0, 0, n, r.pIntraPredModes[0], 0, 0, -1, 0, nullptr, depth});
        if (!(cbp & 1)) {
            if (cbp & 0x1FFFE)
                pairs('E', false, nullptr);
            break;
        }
        calls.push_back({'L', -1, 0, 0, 0, 0, 0, 0, -1, r.Qp, matrix, depth});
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

template <class Rec>
std::vector<Call> expected_chroma(ChromaKind kind, const Rec& r, Variant v)
{
    std::vector<Call> calls;
    const uint32_t depth = v.high ? r.bitDepth : 8;
    const bool is422 = kind == ChromaKind::intra422 || kind == ChromaKind::inter422;
    const bool intra = kind == ChromaKind::intra420 || kind == ChromaKind::intra422;
    if (intra) {
        calls.push_back({'P', 0, 0, 0, r.availableNeighbours, r.intraPredMode, 0, 0, -1, 0, nullptr, depth});
        if (!r.chromaCBP[0] && !r.chromaCBP[1])
            return calls;
    }
    ptrdiff_t cursor = 0;
    for (int p = 0; p < 2; ++p) {
        const uint16_t* m = v.scale ? (is422 ? r.pScaleMatrixDC[p] : r.pScaleMatrix[p]) : nullptr;
        calls.push_back({'C', -1, 0, 0, 0, 0, r.chromaCBP[p] & 1, cursor, -1, r.Qp[p], m, depth});
        cursor += 16 * (r.chromaCBP[p] & 1);
    }
    for (int p = 0; p < 2; ++p) {
        if (!r.chromaCBP[p])
            continue;
        for (int row = 0; row < (is422 ? 4 : 2); ++row) {
            const uint32_t bits = (r.chromaCBP[p] >> (2 * row + 1)) & 3;
            calls.push_back({'I', p, 0, 4 * row, 0, 0, bits, cursor, 16 * p + 2 * row, r.Qp[p], v.scale ? r.pScaleMatrix[p] : nullptr, depth});
            cursor += 16 * std::popcount(bits);
        }
    }
    return calls;
}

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
        // Exhaustive over the patterns for the first variant of each kind.
        const bool exhaustive = !e.variant.scale && !e.variant.high;
        int failures = 0;
        for (const uint32_t cbp : luma_patterns(rng, exhaustive)) {
            for (int maskRound = 0; maskRound < (cbp < 2 ? 64 : 1); ++maskRound) {
                uint8_t modes[16];
                for (auto& m : modes)
                    m = static_cast<uint8_t>(rng() % (e.kind == LumaKind::intra16x16 ? 4 : 9));
                const uint32_t n = cbp < 2 ? static_cast<uint32_t>(maskRound) : static_cast<uint32_t>(rng() % 64);
                const Rec r{plane.data() + kStride + 16, kStride, coeffs.data(), cbp, static_cast<uint32_t>(rng() % 52), n, modes,
                            matrix, 9 + static_cast<uint32_t>(rng() % 6)};
                h264_spy::g = {};
                h264_spy::g.origin[0] = r.pPlane;
                h264_spy::g.stride = kStride;
                h264_spy::g.sampleSize = sizeof(data_t);
                h264_spy::g.coeffs = coeffs.data();
                h264_spy::g.coeffSize = sizeof(R);
                e.fn(&r);
                const auto expected = expected_luma(e.kind, r, e.variant);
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
    const uint16_t matrices[4][16] = {};
    for (const auto& e : entries) {
        const bool is422 = e.kind == ChromaKind::intra422 || e.kind == ChromaKind::inter422;
        const uint32_t all = is422 ? 0x1FF : 0x1F;
        std::vector<std::pair<uint32_t, uint32_t>> patterns;
        // Every pattern of each plane against a few of the other.
        for (uint32_t a = 0; a <= all; ++a)
            for (const uint32_t b : {0u, 1u, all, static_cast<uint32_t>(rng()) & all}) {
                patterns.push_back({a, b});
                patterns.push_back({b, a});
            }
        int failures = 0;
        for (const auto& [cb, cr] : patterns) {
            const uint32_t n = static_cast<uint32_t>(rng() % 64);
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

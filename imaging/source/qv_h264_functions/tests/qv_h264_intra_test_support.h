// Planes around one intra block for the tests: the block's neighbours
// filled by a pattern, the samples whose availability bit is clear filled
// with noise, and the model's view of the same neighbourhood.
#pragma once

#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_golden_model.h"
#include "qv_test_system/guarded_buffer.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace h264_test {

enum class Kind { luma4x4, luma8x8, luma16x16, chroma420, chroma422 };

struct Shape {
    int width, height; // of the block
    int aboveCount;    // samples of the row above that a mode may read
};

inline Shape shape_of(Kind k)
{
    switch (k) {
    case Kind::luma4x4: return {4, 4, 8};
    case Kind::luma8x8: return {8, 8, 16};
    case Kind::luma16x16: return {16, 16, 16};
    case Kind::chroma420: return {8, 8, 8};
    default: return {8, 16, 8};
    }
}

inline bool is_chroma(Kind k)
{
    return k == Kind::chroma420 || k == Kind::chroma422;
}

// Which neighbours the bits n make available, per block kind: the luma
// 4x4 and 8x8 blocks see "left" only with both bits, the macroblock-sized
// blocks judge the two halves of the left column apart.
inline void mark_availability(Kind k, uint32_t n, h264_model::Neighbourhood& nb)
{
    const Shape s = shape_of(k);
    for (int y = 0; y < 16; ++y) {
        if (k == Kind::luma4x4 || k == Kind::luma8x8)
            nb.leftAvail[y] = y < s.height && (n & H264_LEFT) == H264_LEFT;
        else
            nb.leftAvail[y] = y < s.height && (n & (y < s.height / 2 ? H264_LEFT_TOP : H264_LEFT_BOTTOM));
    }
    for (int x = 0; x < 16; ++x) {
        if (x < s.width)
            nb.aboveAvail[x] = n & H264_ABOVE;
        else
            nb.aboveAvail[x] = x < s.aboveCount && (n & H264_ABOVE_RIGHT) && s.aboveCount > s.width;
    }
    nb.cornerAvail = n & H264_ABOVE_LEFT;
}

enum class Pattern { random, zero, maximum, alternating, ramp_up, ramp_down };
inline constexpr Pattern kPatterns[] = {Pattern::random,      Pattern::random,  Pattern::random,   Pattern::zero,
                                        Pattern::maximum,     Pattern::alternating, Pattern::ramp_up, Pattern::ramp_down};

inline const char* pattern_name(Pattern p)
{
    switch (p) {
    case Pattern::random: return "random";
    case Pattern::zero: return "zero";
    case Pattern::maximum: return "max";
    case Pattern::alternating: return "alternating";
    case Pattern::ramp_up: return "ramp_up";
    default: return "ramp_down";
    }
}

// One plane of samples with the block at (1, 1): one row above, one column
// left, and room for the above-right samples.
template <class data_t>
class BlockPlane {
public:
    BlockPlane(Kind k, bool negativeStride, size_t offset)
        : m_shape(shape_of(k)),
          m_cols(1 + std::max(m_shape.aboveCount, m_shape.width)),
          m_rows(1 + m_shape.height),
          m_plane(m_cols * sizeof(data_t), m_rows, 2 * sizeof(data_t), negativeStride, offset)
    {
    }

    data_t* block() const { return at(0, 0); }
    ptrdiff_t stride() const { return m_plane.stride() / static_cast<ptrdiff_t>(sizeof(data_t)); }
    // p[x,y] relative to the block, x and y from -1.
    data_t* at(int x, int y) const { return reinterpret_cast<data_t*>(m_plane.row(y + 1)) + x + 1; }
    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    const qvts::GuardedPlane& guarded() const { return m_plane; }

    int64_t pattern_value(Pattern p, int i, int64_t top, std::mt19937_64& rng) const
    {
        switch (p) {
        case Pattern::random: return static_cast<int64_t>(rng() % static_cast<uint64_t>(top + 1));
        case Pattern::zero: return 0;
        case Pattern::maximum: return top;
        case Pattern::alternating: return (i & 1) ? top : 0;
        case Pattern::ramp_up: return (i * (top + 1) / 24) % (top + 1);
        default: return top - (i * (top + 1) / 24) % (top + 1);
        }
    }

    // Fills every sample, then returns the neighbourhood the model sees and
    // gives every sample the bits make unavailable a noise value.
    h264_model::Neighbourhood fill(Kind k, uint32_t n, Pattern p, int bitDepth, std::mt19937_64& rng)
    {
        const int64_t top = (int64_t{1} << bitDepth) - 1;
        int i = 0;
        for (int y = -1; y < m_rows - 1; ++y)
            for (int x = -1; x < m_cols - 1; ++x)
                *at(x, y) = static_cast<data_t>(pattern_value(p, i++, top, rng));
        h264_model::Neighbourhood nb;
        mark_availability(k, n, nb);
        for (int x = 0; x < 16 && x < m_cols - 1; ++x)
            nb.above[x] = *at(x, -1);
        for (int y = 0; y < 16 && y < m_rows - 1; ++y)
            nb.left[y] = *at(-1, y);
        nb.corner = *at(-1, -1);
        poison(nb, bitDepth, rng);
        return nb;
    }

    // New noise behind every clear bit, and in the block itself.
    void poison(const h264_model::Neighbourhood& nb, int bitDepth, std::mt19937_64& rng)
    {
        const uint64_t range = uint64_t{1} << bitDepth;
        for (int x = 0; x < m_cols - 1; ++x)
            if (x >= 16 || !nb.aboveAvail[x])
                *at(x, -1) = static_cast<data_t>(rng() % range);
        for (int y = 0; y < m_rows - 1; ++y)
            if (y >= 16 || !nb.leftAvail[y])
                *at(-1, y) = static_cast<data_t>(rng() % range);
        if (!nb.cornerAvail)
            *at(-1, -1) = static_cast<data_t>(rng() % range);
        for (int y = 0; y < m_shape.height; ++y)
            for (int x = 0; x < m_shape.width; ++x)
                *at(x, y) = static_cast<data_t>(rng() % range);
        // Samples right of the block that no mode reads.
        for (int y = 0; y < m_shape.height; ++y)
            for (int x = m_shape.width; x < m_cols - 1; ++x)
                *at(x, y) = static_cast<data_t>(rng() % range);
    }

    std::vector<data_t> snapshot() const
    {
        std::vector<data_t> v;
        for (int y = -1; y < m_rows - 1; ++y)
            for (int x = -1; x < m_cols - 1; ++x)
                v.push_back(*at(x, y));
        return v;
    }

    // First sample outside the block that differs from before, as "x,y", or "".
    std::string changed_outside(const std::vector<data_t>& before) const
    {
        size_t i = 0;
        for (int y = -1; y < m_rows - 1; ++y)
            for (int x = -1; x < m_cols - 1; ++x, ++i) {
                const bool inside = x >= 0 && y >= 0 && x < m_shape.width && y < m_shape.height;
                if (!inside && *at(x, y) != before[i])
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return {};
    }

private:
    Shape m_shape;
    int m_cols, m_rows;
    qvts::GuardedPlane m_plane;
};

inline std::optional<h264_model::Block> model_predict(Kind k, int mode, const h264_model::Neighbourhood& nb, int bitDepth)
{
    switch (k) {
    case Kind::luma4x4: return h264_model::intra_4x4(mode, nb, bitDepth);
    case Kind::luma8x8: return h264_model::intra_8x8(mode, nb, bitDepth);
    case Kind::luma16x16: return h264_model::intra_16x16(mode, nb, bitDepth);
    case Kind::chroma420: return h264_model::intra_chroma(mode, nb, 8, bitDepth);
    default: return h264_model::intra_chroma(mode, nb, 16, bitDepth);
    }
}

} // namespace h264_test

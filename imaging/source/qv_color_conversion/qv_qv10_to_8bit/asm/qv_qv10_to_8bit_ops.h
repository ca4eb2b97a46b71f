// The operations the QV10 to 8-bit rows give the streaming row loop. Four
// groups (8 pixels, 20 bytes) are read as 16 bytes plus 4, so no byte past
// the groups converted is touched; each sample's two source bytes land in a
// 16-bit lane that a multiply by 64, 16, 4 or 1 and a shift right by 8 turn
// into the sample's top eight bits. Unnamed namespace: each instruction-set
// unit compiles its own copy.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

#include <cstring>

namespace {
namespace qv_qv10_to_8bit_rows {

using namespace qv_streaming;

// A byte shuffle and the lane multipliers that go with it.
struct lane_plan {
    uint8_t shuffle[16];
    int16_t multiply[8];
};

enum sample_kind : uint8_t { kU, kY0, kV, kY1 };
// Offset of a sample's lane inside its group and the multiplier bringing
// its top eight bits to bits 8-15.
constexpr uint8_t kOffset[4] = {0, 1, 2, 3};
constexpr int16_t kMultiply[4] = {64, 16, 4, 1};

constexpr void put_lane(lane_plan& p, int lane, int group, sample_kind k)
{
    p.shuffle[2 * lane] = static_cast<uint8_t>(5 * group + kOffset[k]);
    p.shuffle[2 * lane + 1] = static_cast<uint8_t>(5 * group + kOffset[k] + 1);
    p.multiply[lane] = kMultiply[k];
}

constexpr lane_plan empty_plan()
{
    lane_plan p{};
    for (uint8_t& b : p.shuffle)
        b = 0x80;
    return p;
}

// Two groups at bytes 0-9 into the four bytes of each pair in a packed order.
constexpr lane_plan packed_plan(qv_packed_422::order o)
{
    lane_plan p = empty_plan();
    for (int g = 0; g < 2; ++g) {
        put_lane(p, 4 * g + o.u, g, kU);
        put_lane(p, 4 * g + o.y0, g, kY0);
        put_lane(p, 4 * g + o.v, g, kV);
        put_lane(p, 4 * g + o.y1, g, kY1);
    }
    return p;
}

// Two groups at bytes 0-9 into lanes first .. first + 3: the two luma or the
// two chroma samples of each group.
constexpr lane_plan half_plan(int first, sample_kind a, sample_kind b)
{
    lane_plan p = empty_plan();
    for (int g = 0; g < 2; ++g) {
        put_lane(p, first + 2 * g, g, a);
        put_lane(p, first + 2 * g + 1, g, b);
    }
    for (int lane = 0; lane < 8; ++lane)
        p.multiply[lane] = kMultiply[lane % 2 ? b : a];
    return p;
}

constexpr lane_plan kPackedUYVY = packed_plan(qv_packed_422::kUYVY);
constexpr lane_plan kPackedYUY2 = packed_plan(qv_packed_422::kYUY2);
constexpr lane_plan kPackedYVYU = packed_plan(qv_packed_422::kYVYU);
constexpr lane_plan kLumaLow = half_plan(0, kY0, kY1);
constexpr lane_plan kLumaHigh = half_plan(4, kY0, kY1);
constexpr lane_plan kChromaLow = half_plan(0, kU, kV);
constexpr lane_plan kChromaHigh = half_plan(4, kU, kV);

inline __m128i shuffle_of(const lane_plan& p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.shuffle));
}
inline __m128i multiply_of(const lane_plan& p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p.multiply));
}

// Four groups: groups 0-1 at bytes 0-9 of a, groups 2-3 at bytes 0-9 of b.
struct four_groups {
    __m128i a, b;
};
inline four_groups load_groups(const unsigned char* s)
{
    int32_t tail;
    std::memcpy(&tail, s + 16, 4);
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return {lo, _mm_alignr_epi8(_mm_cvtsi32_si128(tail), lo, 10)};
}

inline __m128i top_bits(__m128i lanes, const lane_plan& p)
{
    return _mm_srli_epi16(_mm_mullo_epi16(lanes, multiply_of(p)), 8);
}

// 8 pixels in a packed order: 16 bytes.
inline __m128i packed8(const unsigned char* s, const lane_plan& p)
{
    const four_groups g = load_groups(s);
    return _mm_packus_epi16(top_bits(_mm_shuffle_epi8(g.a, shuffle_of(p)), p),
                            top_bits(_mm_shuffle_epi8(g.b, shuffle_of(p)), p));
}

// 8 pixels' luma (or chroma pairs) as eight 16-bit lanes of byte values.
inline __m128i half8(const four_groups& g, const lane_plan& low, const lane_plan& high)
{
    return top_bits(_mm_or_si128(_mm_shuffle_epi8(g.a, shuffle_of(low)), _mm_shuffle_epi8(g.b, shuffle_of(high))), low);
}

inline void store8(unsigned char* d, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v);
}

inline const unsigned char* row_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<const unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}
inline unsigned char* out_of(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// Top eight bits of one group, scalar.
struct group8 {
    unsigned char u, y0, v, y1;
};
inline group8 scalar_group(const unsigned char* b)
{
    return {static_cast<unsigned char>((b[0] >> 2) | (b[1] << 6)), static_cast<unsigned char>((b[1] >> 4) | (b[2] << 4)),
            static_cast<unsigned char>((b[2] >> 6) | (b[3] << 2)), b[4]};
}

// One source row, one destination row of DestinationBytes a pixel.
template <size_t DestinationBytes>
struct row_cursor {
    const unsigned char* s;
    unsigned char* d;
    ptrdiff_t sourceStride, destinationStride;

    unsigned char* dst() const { return d; }
    void advance(uint32_t pixels)
    {
        s += size_t{pixels} / 2 * 5;
        d += size_t{pixels} * DestinationBytes;
    }
    void next_row()
    {
        s += sourceStride;
        d += destinationStride;
    }
};

struct sse_finish {
    static void run() { _mm_sfence(); }
};

template <class Ops>
void rows_of(const IMAGE* d, const IMAGE* s)
{
    stream_rows<Ops>({row_of(s, 0, 0), out_of(d, 0, 0), s->planeStride[0], d->planeStride[0]},
                     d->format.dimension.width, d->format.dimension.height);
}

// QV10 to a packed order, 16 pixels (32 bytes) a main step.
template <const lane_plan& Plan, class O>
struct packed_ops {
    using Cursor = row_cursor<2>;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = 6;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<4>(c.d); }
    static bool streams(const Cursor& c) { return on<16>(c.d); }
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool, bool Stream>
    static void main(Cursor& c)
    {
        qv_vectors::v128::store<Stream>(c.d, packed8(c.s, Plan));
        qv_vectors::v128::store<Stream>(c.d + 16, packed8(c.s + 20, Plan));
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            qv_vectors::v128::store<false>(c.d, packed8(c.s, Plan));
        } else {
            static_assert(Pixels == 2);
            const group8 g = scalar_group(c.s);
            c.d[O::value.u] = g.u, c.d[O::value.y0] = g.y0, c.d[O::value.v] = g.v, c.d[O::value.y1] = g.y1;
        }
    }

    static void finish() { sse_finish::run(); }
};

struct uyvy_order {
    static constexpr qv_packed_422::order value = qv_packed_422::kUYVY;
};
struct yuy2_order {
    static constexpr qv_packed_422::order value = qv_packed_422::kYUY2;
};
struct yvyu_order {
    static constexpr qv_packed_422::order value = qv_packed_422::kYVYU;
};

// QV10 luma into Y400, 16 pixels a main step (Main gives wider ones).
struct luma_steps {
    static void luma8(unsigned char* d, const unsigned char* s)
    {
        const __m128i v = half8(load_groups(s), kLumaLow, kLumaHigh);
        store8(d, _mm_packus_epi16(v, v));
    }
    static __m128i luma16(const unsigned char* s)
    {
        return _mm_packus_epi16(half8(load_groups(s), kLumaLow, kLumaHigh),
                                half8(load_groups(s + 20), kLumaLow, kLumaHigh));
    }
    static void pair(unsigned char* d, const unsigned char* s)
    {
        const group8 g = scalar_group(s);
        d[0] = g.y0, d[1] = g.y1;
    }
};

template <class Main, class Finish>
struct luma_ops {
    using Cursor = row_cursor<1>;
    static constexpr uint32_t kMainPixels = Main::kPixels;
    static constexpr uint32_t kPrologueMinimum = 14;
    using prologue = stages<stage<2, 8>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<2>(c.d); }
    static bool streams(const Cursor& c) { return on<Main::kAlignment>(c.d); }
    static bool aligned_loads(const Cursor&) { return false; }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool, bool Stream>
    static void main(Cursor& c)
    {
        Main::template run<Stream>(c.d, c.s);
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8)
            luma_steps::luma8(c.d, c.s);
        else
            luma_steps::pair(c.d, c.s);
    }

    static void finish() { Finish::run(); }
};

struct luma_main16 {
    static constexpr uint32_t kPixels = 16;
    static constexpr uintptr_t kAlignment = 16;
    template <bool Stream>
    static void run(unsigned char* d, const unsigned char* s)
    {
        qv_vectors::v128::store<Stream>(d, luma_steps::luma16(s));
    }
};

} // namespace qv_qv10_to_8bit_rows
} // namespace

// The operations the P010/P210 to 8-bit rows give the streaming row loop:
// planes narrowed to their high bytes (NV12 luma and P010 chroma), two
// chroma rows averaged into one (P210 to NV12), and luma with chroma woven
// into packed pairs. Unnamed namespace: each instruction-set unit compiles
// its own copy.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/asm/qv_vector_ops.h"

#include <cstring>

namespace {
namespace qv_deep_to_8bit_rows {

using namespace qv_streaming;

inline uint32_t word_at(const unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Two source rows (the second used only when averaging) and one destination
// row; source rows advance by sourceRows strides a destination row.
template <size_t DestinationBytes>
struct pair_cursor {
    const unsigned char *a, *b;
    unsigned char* d;
    ptrdiff_t sourceStep, destinationStride;

    unsigned char* dst() const { return d; }
    void advance(uint32_t samples)
    {
        a += 2 * size_t{samples};
        b += 2 * size_t{samples};
        d += DestinationBytes * size_t{samples};
    }
    void next_row()
    {
        a += sourceStep;
        b += sourceStep;
        d += destinationStride;
    }
};

// 16-bit words to their high bytes, optionally the rounded mean of two rows
// first ((a + b + 1) >> 1, so the byte is (a + b + 1) >> 9).
template <bool Mean>
struct narrow_ops {
    using Cursor = pair_cursor<1>;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uint32_t kPrologueMinimum = 64;
    using prologue = stages<stage<1, 16>, stage<16, 64>>;
    using rest = steps<16, 1>;

    static bool aligned_row(const Cursor&) { return true; }
    static bool streams(const Cursor& c) { return on<16>(c.d); }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.a) && (!Mean || on<16>(c.b)); }
    static void prefetch(const Cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.a + 256), _MM_HINT_NTA);
        if constexpr (Mean)
            _mm_prefetch(reinterpret_cast<const char*>(c.b + 256), _MM_HINT_NTA);
    }

    template <bool Aligned>
    static __m128i high_bytes(const Cursor& c, size_t at)
    {
        using qv_vectors::v128;
        __m128i lo = v128::load<Aligned>(c.a + at), hi = v128::load<Aligned>(c.a + at + 16);
        if constexpr (Mean) {
            lo = _mm_avg_epu16(lo, v128::load<Aligned>(c.b + at));
            hi = _mm_avg_epu16(hi, v128::load<Aligned>(c.b + at + 16));
        }
        return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        qv_vectors::v128::store<Stream>(c.d, high_bytes<AlignedLoads>(c, 0));
        qv_vectors::v128::store<Stream>(c.d + 16, high_bytes<AlignedLoads>(c, 32));
    }

    template <uint32_t Samples>
    static void step(Cursor& c)
    {
        if constexpr (Samples == 16) {
            qv_vectors::v128::store<false>(c.d, high_bytes<false>(c, 0));
        } else {
            static_assert(Samples == 1);
            const uint32_t v = Mean ? (word_at(c.a) + word_at(c.b) + 1) >> 1 : word_at(c.a);
            c.d[0] = static_cast<unsigned char>(v >> 8);
        }
    }

    static void finish()
    {
        _mm_sfence();
    }
};

template <class Ops>
void narrow_rows(const unsigned char* a, const unsigned char* b, ptrdiff_t sourceStep, unsigned char* d,
                 ptrdiff_t destinationStride, uint32_t samples, uint32_t rows)
{
    stream_rows<Ops>({a, b, d, sourceStep, destinationStride}, samples, rows);
}

// The packed orders the vector lanes are built for: a 16-bit output lane is
// one luma byte and one chroma byte, U before V in YUY2 and UYVY, V before
// U in YVYU.
enum class weave { uyvy, yuy2, yvyu };

// Luma row, one or two chroma rows, destination row; 2 bytes a pixel each.
struct weave_cursor {
    const unsigned char *luma, *a, *b;
    unsigned char* d;

    unsigned char* dst() const { return d; }
    void advance(uint32_t pixels)
    {
        luma += 2 * size_t{pixels};
        a += 2 * size_t{pixels};
        b += 2 * size_t{pixels};
        d += 2 * size_t{pixels};
    }
    void next_row() {}
};

// V is the vector type (qv_vectors::v128 or v256); Lanes the matching
// lane operations. The mean is the truncating one, (a + b) >> 1, as in
// the reference: the rounding average less the parity bit it added.
template <class V, class Lanes, weave Order, bool Mean, class Finish>
struct weave_ops {
    using Cursor = weave_cursor;
    using T = typename V::type;
    static constexpr uint32_t kMainPixels = 32;
    static constexpr uint32_t kPrologueMinimum = 32;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<4>(c.d); }
    static bool streams(const Cursor& c) { return on<V::kBytes>(c.d); }
    static bool aligned_loads(const Cursor& c)
    {
        return on<V::kBytes>(c.luma) && on<V::kBytes>(c.a) && (!Mean || on<V::kBytes>(c.b));
    }
    static void prefetch(const Cursor& c)
    {
        _mm_prefetch(reinterpret_cast<const char*>(c.luma + 256), _MM_HINT_NTA);
        _mm_prefetch(reinterpret_cast<const char*>(c.a + 256), _MM_HINT_NTA);
        if constexpr (Mean)
            _mm_prefetch(reinterpret_cast<const char*>(c.b + 256), _MM_HINT_NTA);
    }

    template <class W, bool Aligned>
    static typename W::type lanes(const Cursor& c, size_t at)
    {
        using L = typename Lanes::template of<W>;
        const typename W::type y = W::template load<Aligned>(c.luma + at);
        typename W::type u = W::template load<Aligned>(c.a + at);
        if constexpr (Mean) {
            const typename W::type v = W::template load<Aligned>(c.b + at);
            u = L::sub(L::avg(u, v), L::band(L::bxor(u, v), L::ones()));
        }
        if constexpr (Order == weave::yvyu)
            u = L::swap_pairs(u);
        if constexpr (Order == weave::uyvy)
            return L::bor(L::band(y, L::high()), L::shr8(u));
        else
            return L::bor(L::band(u, L::high()), L::shr8(y));
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (size_t i = 0; i < 64; i += V::kBytes)
            V::template store<Stream>(c.d + i, lanes<V, AlignedLoads>(c, i));
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            qv_vectors::v128::store<false>(c.d, lanes<qv_vectors::v128, false>(c, 0));
        } else {
            static_assert(Pixels == 2);
            for (int k = 0; k < 2; ++k) {
                const uint32_t y = word_at(c.luma + 2 * k);
                const int chroma = Order == weave::yvyu ? 1 - k : k;
                uint32_t u = word_at(c.a + 2 * chroma);
                if constexpr (Mean)
                    u = (u + word_at(c.b + 2 * chroma)) >> 1;
                const uint32_t lane = Order == weave::uyvy ? (y & 0xFF00) | (u >> 8) : (u & 0xFF00) | (y >> 8);
                c.d[2 * k] = static_cast<unsigned char>(lane);
                c.d[2 * k + 1] = static_cast<unsigned char>(lane >> 8);
            }
        }
    }

    static void finish() { Finish::run(); }
};

struct lanes128 {
    static __m128i avg(__m128i a, __m128i b) { return _mm_avg_epu16(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
    static __m128i band(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
    static __m128i bor(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
    static __m128i bxor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
    static __m128i ones() { return _mm_set1_epi16(1); }
    static __m128i high() { return _mm_set1_epi16(static_cast<short>(0xFF00)); }
    static __m128i shr8(__m128i a) { return _mm_srli_epi16(a, 8); }
    static __m128i swap_pairs(__m128i a)
    {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xB1), 0xB1);
    }
};

#ifdef __AVX2__
struct lanes256 {
    static __m256i avg(__m256i a, __m256i b) { return _mm256_avg_epu16(a, b); }
    static __m256i sub(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
    static __m256i band(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
    static __m256i bor(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
    static __m256i bxor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
    static __m256i ones() { return _mm256_set1_epi16(1); }
    static __m256i high() { return _mm256_set1_epi16(static_cast<short>(0xFF00)); }
    static __m256i shr8(__m256i a) { return _mm256_srli_epi16(a, 8); }
    static __m256i swap_pairs(__m256i a)
    {
        return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xB1), 0xB1);
    }
};
#endif

// Picks the lane operations of a vector type.
struct lanes_by_width {
    template <class W>
    struct pick;
    template <class W>
    using of = typename pick<W>::type;
};
template <>
struct lanes_by_width::pick<qv_vectors::v128> {
    using type = lanes128;
};
#ifdef __AVX2__
template <>
struct lanes_by_width::pick<qv_vectors::v256> {
    using type = lanes256;
};
#endif

struct sse_finish {
    static void run() { _mm_sfence(); }
};
#ifdef __AVX2__
struct avx_finish {
    static void run()
    {
        _mm_sfence();
        _mm256_zeroupper();
    }
};
#endif

const unsigned char* plane_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<const unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

unsigned char* out_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<unsigned char*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// One packed row: luma row y, chroma rows a and b (b only when averaging).
template <class V, weave Order, class Finish>
void weave_row(const IMAGE* d, const IMAGE* s, uint32_t y, uint32_t a, uint32_t b, bool mean)
{
    const weave_cursor c{plane_row(s, 0, y), plane_row(s, 1, a), plane_row(s, 1, b), out_row(d, 0, y)};
    const uint32_t width = d->format.dimension.width;
    if (mean)
        stream_row<weave_ops<V, lanes_by_width, Order, true, Finish>>(c, width);
    else
        stream_row<weave_ops<V, lanes_by_width, Order, false, Finish>>(c, width);
}

template <class V, weave Order, class Finish>
void p210_to_packed(const IMAGE* d, const IMAGE* s)
{
    for (uint32_t y = 0; y < d->format.dimension.height; ++y)
        weave_row<V, Order, Finish>(d, s, y, y, y, false);
    Finish::run();
}

// Pairs of rows take chroma row k and the mean of rows k and k+1 while a
// further pair follows; the last pair takes the last chroma row twice.
template <class V, weave Order, class Finish>
void p010_to_packed(const IMAGE* d, const IMAGE* s)
{
    const uint32_t height = d->format.dimension.height;
    uint32_t k = 0;
    for (; 2 * k + 2 < height; ++k) {
        weave_row<V, Order, Finish>(d, s, 2 * k, k, k, false);
        weave_row<V, Order, Finish>(d, s, 2 * k + 1, k, k + 1, true);
    }
    for (uint32_t y = 2 * k; y < height; ++y)
        weave_row<V, Order, Finish>(d, s, y, k, k, false);
    Finish::run();
}

template <class V, class Finish>
void p210_to_xyzy(const IMAGE* d, const IMAGE* s)
{
    switch (d->format.colorFormat) {
    case QV_FORMAT_UYVY: return p210_to_packed<V, weave::uyvy, Finish>(d, s);
    case QV_FORMAT_YVYU: return p210_to_packed<V, weave::yvyu, Finish>(d, s);
    default: return p210_to_packed<V, weave::yuy2, Finish>(d, s);
    }
}

} // namespace qv_deep_to_8bit_rows
} // namespace

// What the two-dimensional packed 4:2:2 enlarger rows share, written once:
// compile-time shuffle and phase-weight tables per layout, the horizontal
// sums of one source row serving every row of its band, and the recurrence
// finishing the last columns (where the right neighbour repeats) one sample
// at a time. Each unit includes it under its own flags; everything sits in
// an unnamed namespace. Built with AVX2 the whole periods go two 16-byte
// vectors a 256-bit register (each half loading its own window), over a
// period twice the SSSE3 row's.
#pragma once

#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_packed_up2d {

// Destination column x reads source sample floor(x nom / denom) with weight
// denom - (x nom mod denom), and the next sample with the rest.
template <uint32_t nom, uint32_t denom>
struct Phase {
    static constexpr uint32_t src(uint32_t x) { return x * nom / denom; }
    static constexpr uint32_t left(uint32_t x) { return denom - x * nom % denom; }
};

struct alignas(16) Lanes {
    int8_t v[16];
};

// One 16-byte destination vector of the period: where its source window
// starts (bytes past the period's start) and its two shuffles and weights.
struct Vec {
    uint32_t srcOffset;
    Lanes shuffle[2], weight[2];
};

// A period of P destination pixels from P nom / denom source pixels, as
// 2P / 16 vectors.
template <uint32_t nom, uint32_t denom, uint32_t P>
struct Table {
    static constexpr uint32_t vectors = 2 * P / 16;
    static constexpr uint32_t srcBytes = 2 * P * nom / denom;
    Vec vec[vectors];
};

template <uint32_t nom, uint32_t denom, uint32_t P>
constexpr Table<nom, denom, P> make_table(bool uyvy)
{
    using Ph = Phase<nom, denom>;
    const uint32_t lb = uyvy ? 1 : 0, cb = uyvy ? 0 : 1;
    Table<nom, denom, P> t{};
    for (uint32_t v = 0; v < t.vectors; ++v) {
        // Byte positions (from the period's start) of each lane's samples.
        uint32_t a[16] = {}, b[16] = {}, wa[16] = {}, wb[16] = {};
        uint32_t lowest = ~0u;
        for (uint32_t p = 0; p < 16; ++p) {
            const uint32_t q = 16 * v + p; // destination byte in the period
            if (q % 2 == lb) {
                const uint32_t x = q / 2;
                a[p] = 2 * Ph::src(x) + lb;
                b[p] = a[p] + 2;
                wa[p] = Ph::left(x);
            } else {
                const uint32_t j = q / 4, c = (q / 2) & 1;
                a[p] = 4 * Ph::src(j) + cb + 2 * c;
                b[p] = a[p] + 4;
                wa[p] = Ph::left(j);
            }
            wb[p] = denom - wa[p];
            if (wb[p] == 0)
                b[p] = a[p];
            lowest = a[p] < lowest ? a[p] : lowest;
        }
        t.vec[v].srcOffset = lowest / 4 * 4;
        for (uint32_t p = 0; p < 16; ++p) {
            const uint32_t h = p / 8, L = p % 8;
            const uint32_t ra = a[p] - t.vec[v].srcOffset, rb = b[p] - t.vec[v].srcOffset;
            if (ra > 15 || rb > 15)
                throw "a window past 16 bytes"; // not a constant expression: the build fails
            t.vec[v].shuffle[h].v[2 * L] = static_cast<int8_t>(ra);
            t.vec[v].shuffle[h].v[2 * L + 1] = static_cast<int8_t>(rb);
            t.vec[v].weight[h].v[2 * L] = static_cast<int8_t>(wa[p]);
            t.vec[v].weight[h].v[2 * L + 1] = static_cast<int8_t>(wb[p]);
        }
    }
    return t;
}

inline __m128i lanes(const Lanes& l) { return _mm_load_si128(reinterpret_cast<const __m128i*>(l.v)); }

// One destination sample of the reference's formula: column x of a stream
// whose samples lie step bytes apart, the last regular column given.
template <uint32_t nom, uint32_t denom>
inline uint8_t sample(const uint8_t* a, const uint8_t* b, uint32_t x, uint32_t step, uint32_t regular,
                      uint32_t above, uint32_t below, uint32_t inv)
{
    using Ph = Phase<nom, denom>;
    const uint32_t s = Ph::src(x) * step;
    const uint32_t l = Ph::left(x), r = denom - l;
    const uint32_t next = x < regular ? step : 0;
    const uint32_t sum = above * (l * a[s] + r * a[s + next]) + below * (l * b[s] + r * b[s + next]);
    return static_cast<uint8_t>((inv * sum + 16384) >> 15);
}

template <uint32_t nom, uint32_t denom, uint32_t vd, uint32_t P, bool kStream>
void band(uint8_t* o, ptrdiff_t ds, const uint8_t* a, const uint8_t* b, uint32_t width, bool uyvy,
          const Table<nom, denom, P>& t)
{
    constexpr uint32_t scale = denom * vd;
    constexpr uint32_t inv = (32768 + scale / 2) / scale;
    const uint32_t srcRow = 2 * (width * nom / denom);
    // Columns past these repeat their last sample instead of reading on.
    const uint32_t edge = denom / nom;
    const uint32_t chroma = width / 2;
    const uint32_t regularY = width > edge ? width - edge : 0;
    const uint32_t regularC = chroma > edge ? chroma - edge : 0;
    __m128i weights[Table<nom, denom, P>::vectors][2], shuffles[Table<nom, denom, P>::vectors][2];
    for (uint32_t v = 0; v < t.vectors; ++v)
        for (int h = 0; h < 2; ++h) {
            shuffles[v][h] = lanes(t.vec[v].shuffle[h]);
            weights[v][h] = lanes(t.vec[v].weight[h]);
        }
    const __m128i m = _mm_set1_epi16(static_cast<int16_t>(inv));
    uint32_t x = 0;
    const uint8_t* sa = a;
    const uint8_t* sb = b;
    // Whole periods while every window stays inside the source row and no
    // column of the period is an edge column.
#if defined(__AVX2__)
    static_assert(Table<nom, denom, P>::vectors % 2 == 0, "the AVX2 period holds whole register pairs");
    __m256i wide[Table<nom, denom, P>::vectors / 2][2][2]; // [pair][h][shuffle, weight]
    for (uint32_t v = 0; v < t.vectors; v += 2)
        for (int h = 0; h < 2; ++h) {
            wide[v / 2][h][0] = _mm256_inserti128_si256(_mm256_castsi128_si256(shuffles[v][h]), shuffles[v + 1][h], 1);
            wide[v / 2][h][1] = _mm256_inserti128_si256(_mm256_castsi128_si256(weights[v][h]), weights[v + 1][h], 1);
        }
    const __m256i m2 = _mm256_set1_epi16(static_cast<int16_t>(inv));
    auto window = [&](const uint8_t* src, uint32_t v) {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + t.vec[v].srcOffset))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + t.vec[v + 1].srcOffset)), 1);
    };
    while (x + P <= 2 * regularC && static_cast<uint32_t>(sa - a) + t.vec[t.vectors - 1].srcOffset + 16 <= srcRow) {
        _mm_prefetch(reinterpret_cast<const char*>(sb + 256), _MM_HINT_NTA);
        for (uint32_t v = 0; v < t.vectors; v += 2) {
            const __m256i wa = window(sa, v), wb = window(sb, v);
            __m256i ha[2], hb[2];
            for (int h = 0; h < 2; ++h) {
                ha[h] = _mm256_maddubs_epi16(_mm256_shuffle_epi8(wa, wide[v / 2][h][0]), wide[v / 2][h][1]);
                hb[h] = _mm256_maddubs_epi16(_mm256_shuffle_epi8(wb, wide[v / 2][h][0]), wide[v / 2][h][1]);
            }
            for (uint32_t r = 0; r < vd; ++r) {
                const __m256i ab = _mm256_set1_epi16(static_cast<int16_t>(vd - r)),
                              bb = _mm256_set1_epi16(static_cast<int16_t>(r));
                __m256i out[2];
                for (int h = 0; h < 2; ++h)
                    out[h] = _mm256_mulhrs_epi16(
                        _mm256_add_epi16(_mm256_mullo_epi16(ha[h], ab), _mm256_mullo_epi16(hb[h], bb)), m2);
                auto* p = reinterpret_cast<__m256i*>(o + static_cast<ptrdiff_t>(r) * ds + 2 * size_t{x} + 16 * v);
                // Each half packs its own vector: the two land side by side.
                const __m256i bytes = _mm256_packus_epi16(out[0], out[1]);
                if constexpr (kStream)
                    _mm256_stream_si256(p, bytes);
                else
                    _mm256_storeu_si256(p, bytes);
            }
        }
        x += P;
        sa += t.srcBytes;
        sb += t.srcBytes;
    }
#endif
    while (x + P <= 2 * regularC && static_cast<uint32_t>(sa - a) + t.vec[t.vectors - 1].srcOffset + 16 <= srcRow) {
        _mm_prefetch(reinterpret_cast<const char*>(sb + 256), _MM_HINT_NTA);
        for (uint32_t v = 0; v < t.vectors; ++v) {
            const __m128i wa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sa + t.vec[v].srcOffset));
            const __m128i wb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sb + t.vec[v].srcOffset));
            __m128i ha[2], hb[2];
            for (int h = 0; h < 2; ++h) {
                ha[h] = _mm_maddubs_epi16(_mm_shuffle_epi8(wa, shuffles[v][h]), weights[v][h]);
                hb[h] = _mm_maddubs_epi16(_mm_shuffle_epi8(wb, shuffles[v][h]), weights[v][h]);
            }
            for (uint32_t r = 0; r < vd; ++r) {
                const __m128i ab = _mm_set1_epi16(static_cast<int16_t>(vd - r)), bb = _mm_set1_epi16(static_cast<int16_t>(r));
                __m128i out[2];
                for (int h = 0; h < 2; ++h)
                    out[h] = _mm_mulhrs_epi16(_mm_add_epi16(_mm_mullo_epi16(ha[h], ab), _mm_mullo_epi16(hb[h], bb)), m);
                auto* p = reinterpret_cast<__m128i*>(o + static_cast<ptrdiff_t>(r) * ds + 2 * size_t{x} + 16 * v);
                const __m128i bytes = _mm_packus_epi16(out[0], out[1]);
                if constexpr (kStream)
                    _mm_stream_si128(p, bytes);
                else
                    _mm_storeu_si128(p, bytes);
            }
        }
        x += P;
        sa += t.srcBytes;
        sb += t.srcBytes;
    }
    const uint32_t lb = uyvy ? 1 : 0, cb = uyvy ? 0 : 1;
    for (uint32_t r = 0; r < vd; ++r) {
        uint8_t* row = o + static_cast<ptrdiff_t>(r) * ds;
        for (uint32_t xx = x; xx < width; ++xx)
            row[2 * xx + lb] = sample<nom, denom>(a + lb, b + lb, xx, 2, regularY, vd - r, r, inv);
        for (uint32_t j = x / 2; j < chroma; ++j)
            for (uint32_t c = 0; c < 2; ++c)
                row[4 * j + cb + 2 * c] =
                    sample<nom, denom>(a + cb + 2 * c, b + cb + 2 * c, j, 4, regularC, vd - r, r, inv);
    }
}

template <uint32_t nom, uint32_t denom, uint32_t vd, uint32_t P>
void enlarge(const IMAGE* pDestination, const IMAGE* pSource, const Table<nom, denom, P>& uyvyTable,
             const Table<nom, denom, P>& yuy2Table)
{
    const bool uyvy = pSource->format.colorFormat == QV_FORMAT_UYVY;
    const Table<nom, denom, P>& t = uyvy ? uyvyTable : yuy2Table;
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const ptrdiff_t ds = pDestination->planeStride[0], ss = pSource->planeStride[0];
    auto* o = static_cast<uint8_t*>(pDestination->pvPlane[0]);
    auto* s = static_cast<const uint8_t*>(pSource->pvPlane[0]);
#if defined(__AVX2__)
    constexpr uintptr_t kLine = 32;
#else
    constexpr uintptr_t kLine = 16;
#endif
    const bool stream = (reinterpret_cast<uintptr_t>(o) & (kLine - 1)) == 0 && ds % static_cast<ptrdiff_t>(kLine) == 0;
    for (uint32_t y = 0; y + vd <= height; y += vd) {
        const bool last = y + vd == height;
        const uint8_t* below = last ? s : s + ss;
        if (stream)
            band<nom, denom, vd, P, true>(o, ds, s, below, width, uyvy, t);
        else
            band<nom, denom, vd, P, false>(o, ds, s, below, width, uyvy, t);
        o += static_cast<ptrdiff_t>(vd) * ds;
        s += ss;
    }
    _mm_sfence();
#if defined(__AVX2__)
    _mm256_zeroupper();
#endif
}

} // namespace qv_packed_up2d
} // namespace

#define QV_PACKED_UP2D_ROW(name, nom, denom, vd, period)                                                       \
    namespace {                                                                                              \
    constexpr auto name##_uyvy = qv_packed_up2d::make_table<nom, denom, period>(true);                       \
    constexpr auto name##_yuy2 = qv_packed_up2d::make_table<nom, denom, period>(false);                      \
    }                                                                                                        \
    QV_SCALE_PACKED_ROW(name)                                                                                \
    {                                                                                                        \
        qv_packed_up2d::enlarge<nom, denom, vd, period>(pDestination, pSource, name##_uyvy, name##_yuy2);     \
    }

// Packed 4:2:2 area reduction of any ratio, SSSE3 row. Per row the three
// streams are split out of the pixel pairs and summed up as running totals
// 16 source bytes a step; each destination sample is then its inner samples'
// total difference times D plus its two cut end samples, the same integer as
// the reference's walk, and takes the same single-precision step. The sample
// positions and end weights depend on the widths only, so both rows of a
// pair share them.
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

// 16-bit weight lanes hold D up to 32767, as in the other reducer rows.
constexpr uint32_t kMaxWidth = 32767;

alignas(16) constexpr int8_t kSplit[2][16] = {
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 4, 8, 12, 2, 6, 10, 14}, // UYVY: luma, then U, then V
    {0, 2, 4, 6, 8, 10, 12, 14, 1, 5, 9, 13, 3, 7, 11, 15}, // YUY2 layout
};

// A call's working array; no standard template, so nothing the unit
// instantiates can leak out with its instruction set.
template <class T>
struct Scratch {
    T* p = nullptr;
    explicit Scratch(size_t n) : p(new (std::nothrow) T[n]) {}
    ~Scratch() { delete[] p; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

inline __m128i prefix4(__m128i x)
{
    x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
    return _mm_add_epi32(x, _mm_slli_si128(x, 8));
}

// Running totals T[0] = 0, T[i + 1] = T[i] + s_i of the luma (S samples), U
// and V (S / 2 samples) streams of one row.
void totals(const uint8_t* in, uint32_t S, __m128i split, int32_t* TY, int32_t* TU, int32_t* TV, bool uyvy)
{
    const uint32_t lo = uyvy ? 1 : 0, co = uyvy ? 0 : 1;
    TY[0] = TU[0] = TV[0] = 0;
    int32_t cy = 0, cu = 0, cv = 0;
    const __m128i zero = _mm_setzero_si128();
    auto last = [](__m128i v) { return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 0xff)); };
    uint32_t p = 0; // source pairs done
    for (; 2 * p + 8 <= S; p += 4) {
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * p)), split);
        const __m128i y = _mm_unpacklo_epi8(b, zero);
        const __m128i c = _mm_unpackhi_epi8(b, zero);
        const __m128i y0 = _mm_add_epi32(prefix4(_mm_unpacklo_epi16(y, zero)), _mm_set1_epi32(cy));
        const __m128i y1 = _mm_add_epi32(prefix4(_mm_unpackhi_epi16(y, zero)), _mm_set1_epi32(last(y0)));
        const __m128i u = _mm_add_epi32(prefix4(_mm_unpacklo_epi16(c, zero)), _mm_set1_epi32(cu));
        const __m128i v = _mm_add_epi32(prefix4(_mm_unpackhi_epi16(c, zero)), _mm_set1_epi32(cv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TY + 2 * p + 1), y0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TY + 2 * p + 5), y1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TU + p + 1), u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(TV + p + 1), v);
        cy = last(y1);
        cu = last(u);
        cv = last(v);
    }
    for (; p < S / 2; ++p) {
        TY[2 * p + 1] = TY[2 * p] + in[4 * p + lo];
        TY[2 * p + 2] = TY[2 * p + 1] + in[4 * p + 2 + lo];
        TU[p + 1] = TU[p] + in[4 * p + co];
        TV[p + 1] = TV[p] + in[4 * p + co + 2];
    }
}

// One destination sample of a stream: source samples first ... last, the end
// ones weighing wFirst and wLast (one sample weighing S when they meet).
struct Span {
    uint32_t first, last;
    int32_t cutFirst, cutLast; // D - weight of each end sample
};

inline int32_t span_sum(const Span& s, const int32_t* T, const uint8_t* in, uint32_t step, int32_t D)
{
    return D * (T[s.last + 1] - T[s.first]) - s.cutFirst * in[step * s.first] - s.cutLast * in[step * s.last];
}


// Destination sample j: it covers [j n, (j + 1) n) against source samples
// of width m, n = S and m = D for luma and chroma alike (a chroma pair weighs
// D and a destination pair collects S, as in the reference).
inline Span span(uint64_t j, uint32_t n, uint32_t m)
{
    const uint64_t lo = j * n, hi = (j + 1) * n;
    Span s;
    s.first = static_cast<uint32_t>(lo / m);
    s.last = static_cast<uint32_t>((hi - 1) / m);
    const int32_t wf = static_cast<int32_t>((uint64_t{s.first} + 1) * m - lo);
    const int32_t wl = static_cast<int32_t>(hi - uint64_t{s.last} * m);
    s.cutFirst = static_cast<int32_t>(m) - wf;
    s.cutLast = static_cast<int32_t>(m) - wl;
    if (s.first == s.last) // one sample weighing n (never while reducing)
        s.cutLast = static_cast<int32_t>(m) - static_cast<int32_t>(n) - s.cutFirst;
    return s;
}

} // namespace

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_8u_sse3s_asm)
{
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    const uint32_t H = pDestination->format.dimension.height;
    if (D > kMaxWidth || D < 2 || S < 2) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const bool uyvy = pDestination->format.colorFormat == QV_FORMAT_UYVY;
    const uint32_t lo = uyvy ? 1 : 0, co = uyvy ? 0 : 1;
    // Running totals of two rows: luma S + 1, U and V S / 2 + 1 each; and
    // the spans of every destination pair, which depend on the widths only.
    const size_t perRow = (S + 1) + 2 * (S / 2 + 1);
    const uint32_t pairs = D / 2;
    Scratch<int32_t> scratch(2 * perRow);
    Scratch<Span> spanScratch(3 * size_t{pairs});
    Span* spans = spanScratch.p;
    if (!scratch.p || !spans) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    for (uint32_t q = 0; q < pairs; ++q) {
        spans[3 * q] = span(2 * q, S, D);
        spans[3 * q + 1] = span(2 * q + 1, S, D);
        spans[3 * q + 2] = span(q, S, D);
    }
    const __m128i split = _mm_load_si128(reinterpret_cast<const __m128i*>(kSplit[uyvy ? 0 : 1]));
    const float inverse = 1.0f / static_cast<float>(S);
    const __m128 scale = _mm_set1_ps(inverse), half = _mm_set1_ps(0.5f);
    const int32_t d = static_cast<int32_t>(D);
    for (uint32_t y = 0; y < H; y += 2) {
        const uint32_t rows = y + 1 < H ? 2 : 1;
        const uint8_t* in[2];
        uint8_t* out[2];
        int32_t* T[2][3];
        for (uint32_t r = 0; r < rows; ++r) {
            in[r] = static_cast<const uint8_t*>(pSource->pvPlane[0]) + static_cast<ptrdiff_t>(y + r) * pSource->planeStride[0];
            out[r] = static_cast<uint8_t*>(pDestination->pvPlane[0]) +
                     static_cast<ptrdiff_t>(y + r) * pDestination->planeStride[0];
            T[r][0] = scratch.p + r * perRow;
            T[r][1] = T[r][0] + S + 1;
            T[r][2] = T[r][1] + S / 2 + 1;
            totals(in[r], S, split, T[r][0], T[r][1], T[r][2], uyvy);
        }
        for (uint32_t q = 0; q < pairs; ++q) {
            const Span& a = spans[3 * q];
            const Span& b = spans[3 * q + 1];
            const Span& c = spans[3 * q + 2];
            for (uint32_t r = 0; r < rows; ++r) {
                const int32_t ya = span_sum(a, T[r][0], in[r] + lo, 2, d);
                const int32_t yb = span_sum(b, T[r][0], in[r] + lo, 2, d);
                const int32_t u = span_sum(c, T[r][1], in[r] + co, 4, d);
                const int32_t v = span_sum(c, T[r][2], in[r] + co + 2, 4, d);
                const __m128i sums = uyvy ? _mm_setr_epi32(u, ya, v, yb) : _mm_setr_epi32(ya, u, yb, v);
                const __m128i w = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), scale), half));
                const __m128i p16 = _mm_packs_epi32(w, w);
                const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(p16, p16));
                __builtin_memcpy(out[r] + 4 * q, &bytes, 4);
            }
        }
    }
}

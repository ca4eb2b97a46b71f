// The AVX2 rows of the interleaved-pixel scalers: the BGRA area reducers at
// any ratio and from 1:1 to 3:1. One unit holds an instruction set's rows:
// its name gives them their compiler options; each row's own steps sit in a
// namespace of its name, which the row opens.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_pixel_down_body.h"
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_bgra_1till3to1_body.h"

#include <immintrin.h>

// BGRA area reduction at any ratio, AVX2 row: the first H mod 4 rows one at
// a time, then 4 rows a pass sharing the walk, rows 0 and 2 in one register
// and 1 and 3 in the other; two source pixels a multiply-add.
namespace {
namespace scale_bgra_image_down_horz_8u {

using namespace qv_pixel_down;

inline __m256i both(__m128i lo, __m128i hi) { return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1); }

// The sums of one span on two rows.
inline __m256i span_sums2(const uint8_t* a, const uint8_t* b, const Span& s, uint32_t D)
{
    auto weight = [&](uint32_t k) { return k == 0 ? s.c : k == s.j ? D - s.over : D; };
    __m256i acc = _mm256_setzero_si256();
    uint32_t k = 0;
    for (; k + 1 <= s.j; k += 2) {
        const size_t at = 4 * size_t{s.first + k};
        const __m256i w = _mm256_set1_epi32(static_cast<int>((weight(k + 1) << 16) | weight(k)));
        acc = _mm256_add_epi32(acc, _mm256_madd_epi16(both(load_pair<4>(a + at, true), load_pair<4>(b + at, true)), w));
    }
    if (k == s.j) {
        const size_t at = 4 * size_t{s.first + k};
        const __m256i w = _mm256_set1_epi32(static_cast<int>(weight(k)));
        acc = _mm256_add_epi32(acc,
                               _mm256_madd_epi16(both(load_pair<4>(a + at, false), load_pair<4>(b + at, false)), w));
    }
    return acc;
}

// Two pixels' scaled sums: row a's in the low half, row b's in the high.
inline void store2(qv_bytes::BlockWriter<4>& a, qv_bytes::BlockWriter<4>& b, uint32_t x, __m256i sums, __m256 scale)
{
    const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), scale), _mm256_set1_ps(0.5f));
    const __m256i v = _mm256_cvttps_epi32(f);
    const __m256i p = _mm256_packs_epi32(v, v);
    const __m256i q = _mm256_packus_epi16(p, p);
    const uint32_t lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(q)));
    const uint32_t hi = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(q, 1)));
    a.put(x, lo);
    b.put(x, hi);
}

} // namespace scale_bgra_image_down_horz_8u
} // namespace

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_avx2_asm)
{
    using namespace scale_bgra_image_down_horz_8u;
    const uint32_t D = pDestination->format.dimension.width;
    const uint32_t S = pSource->format.dimension.width;
    const uint32_t H = pDestination->format.dimension.height;
    if (D == 0 || D >= S || D > 32767) {
        qv_scale_bgra_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const Rows r{pDestination, pSource, 0};
    const uint32_t single = H % 4;
    IMAGE head = *pDestination;
    head.format.dimension.height = single;
    scale_down<4, 1>({&head, pSource, 0}, D, S, single);
    const __m256 scale = _mm256_set1_ps(1.0f / static_cast<float>(S));
    for (uint32_t y = single; y < H; y += 4) {
        qv_bytes::BlockWriter<4> out[4];
        const uint8_t* in[4];
        for (int i = 0; i < 4; ++i) {
            out[i].start(r.out(y + i), D);
            in[i] = r.in(y + i);
        }
        uint32_t first = 0, c = D;
        for (uint32_t x = 0; x < D; ++x) {
            const Span s = next_span(first, c, D, S);
            _mm_prefetch(reinterpret_cast<const char*>(in[0] + 4 * size_t{s.first}) + 512, _MM_HINT_NTA);
            store2(out[0], out[2], x, span_sums2(in[0], in[2], s, D), scale);
            store2(out[1], out[3], x, span_sums2(in[1], in[3], s, D), scale);
        }
    }
    _mm_sfence();
}

// BGRA area reduction from 1:1 to 3:1, AVX2 row: single table steps up to
// the row's 64-byte boundary, then the row kernel, 8 pixels a step from a
// table re-laid for 256-bit loads (one per number of single steps a row
// starts with, made on first use and kept for the call), then single steps
// and the recurrence to the row's end.
namespace {
namespace scale_bgra_image_down_horz_1till3to1_8u {

inline __m256i pair_load(const uint8_t* lo, const uint8_t* hi)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(qv_till3::load16(lo)), qv_till3::load16(hi), 1);
}

inline __m256i entry(const sse3s::const_t* e) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(e)); }

// Eight pixels r ... r + 7 from one 512-byte group of the re-laid table.
inline __m256i group8(const uint8_t* const* w, const sse3s::const_t* g, __m256 scale)
{
    __m256i v[4];
    for (int k = 0; k < 4; ++k) {
        const sse3s::const_t* e = g + 8 * k;
        const __m256i win = pair_load(w[k], w[k + 4]);
        const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(win, entry(e)), entry(e + 4));
        const __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(win, entry(e + 2)), entry(e + 6));
        const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(a, b)), scale),
                                       _mm256_set1_ps(0.5f));
        v[k] = _mm256_cvttps_epi32(f);
    }
    // Within each half: pixels r, r+1, r+2, r+3 (low) and r+4 ... r+7 (high).
    return _mm256_packus_epi16(_mm256_packs_epi32(v[0], v[1]), _mm256_packs_epi32(v[2], v[3]));
}

// The window starts of the next 8 records; src moves to the ninth.
inline void windows(const uint8_t*& src, const int8_t* inc, const uint8_t** w)
{
    for (int i = 0; i < 8; ++i) {
        w[i] = src;
        src += static_cast<uint8_t>(inc[i]);
    }
}

// The re-laid tables of one call, freed from the last slot to the first.
// (Owned here rather than by a library template, which this unit would
// otherwise instantiate with its own instruction set.)
struct Relaid {
    sse3s::const_t* slot[16] = {};
    bool tried[16] = {};
    Relaid() = default;
    Relaid(const Relaid&) = delete;
    Relaid& operator=(const Relaid&) = delete;
    ~Relaid()
    {
        for (int i = 16; i-- > 0;)
            QuovantSoftware::qvFree(slot[i]);
    }
};

} // namespace scale_bgra_image_down_horz_1till3to1_8u
} // namespace

uint32_t qv_scale_bgra_row_down_horz_1till3to1_8u_avx2_asm(uint8_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
    using namespace scale_bgra_image_down_horz_1till3to1_8u;
    const __m256 scale = _mm256_set1_ps(1.0f / static_cast<float>(srcWidth));
    const uint32_t done = count & ~7u;
    uint32_t x = 0;
    const uint8_t* w[8];
    if ((reinterpret_cast<uintptr_t>(pDst) & 63) == 0) {
        for (; x + 16 <= done; x += 16) {
            windows(pSrc, pSrcInc + x, w);
            const __m256i a = group8(w, pTable + 4 * size_t{x}, scale);
            windows(pSrc, pSrcInc + x + 8, w);
            const __m256i b = group8(w, pTable + 4 * size_t{x + 8}, scale);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(pDst + 4 * x), a);
            _mm256_stream_si256(reinterpret_cast<__m256i*>(pDst + 4 * x + 32), b);
        }
    }
    for (; x < done; x += 8) {
        windows(pSrc, pSrcInc + x, w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pDst + 4 * x), group8(w, pTable + 4 * size_t{x}, scale));
    }
    return done;
}

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_avx2_asm)
{
    using namespace qv_till3;
    using namespace scale_bgra_image_down_horz_1till3to1_8u;
    if (!table_path(pDestination, pSource)) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    const BgraCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_bgra_image_down_horz_1till3to1_8u_reference(pDestination, pSource);
        return;
    }
    Relaid relaid;
    for (uint32_t y = 0; y < call.H; ++y) {
        uint8_t* out = dst_row(pDestination, y);
        const uint8_t* w = src_row(pSource, y);
        uint32_t x = 0;
        call.singles(out, w, x, call.head(out));
        const uint32_t remain = call.limit - x;
        if (remain >= 8) {
            if (!relaid.tried[x]) {
                relaid.tried[x] = true;
                relaid.slot[x] = QuovantSoftware::qvAlloc<sse3s::const_t>(remain, 64);
                if (relaid.slot[x])
                    avx2::RepackConstants(remain, call.rec(x), relaid.slot[x]);
            }
            if (!relaid.slot[x]) {
                // Without its table the row goes on one pixel at a time.
                call.finish(out, w, x);
                continue;
            }
            const uint32_t done = qv_scale_bgra_row_down_horz_1till3to1_8u_avx2_asm(
                out + 4 * x, w, call.S, remain, call.t.inc + x, relaid.slot[x]);
            x += done;
        }
        call.singles(out, w, x, call.limit);
        call.finish(out, w, x);
    }
    _mm_sfence();
}

// BGRA area reduction from 1:1 to 3:1, AVX2 row: single table steps up to
// the row's 64-byte boundary, then the row kernel, 8 pixels a step from a
// table re-laid for 256-bit loads (one per number of single steps a row
// starts with, made on first use and kept for the call), then single steps
// and the recurrence to the row's end.
#include "qv_image_resize/qv_scale_pixel/asm/qv_scale_bgra_1till3to1_body.h"

#include <immintrin.h>

namespace {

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

} // namespace

uint32_t qv_scale_bgra_row_down_horz_1till3to1_8u_avx2_asm(uint8_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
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

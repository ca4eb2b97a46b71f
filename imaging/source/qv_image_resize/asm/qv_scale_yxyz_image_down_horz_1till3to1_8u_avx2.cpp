// Packed 4:2:2 area reduction from 1:1 to 3:1, AVX2 row: the records re-laid
// so that one 256-bit load serves pairs k and k + 4 of a block of 8, 16
// pixels a step; then 8-pixel steps and the recurrence finish the row.
#include "qv_image_resize/asm/qv_scale_yxyz_1till3to1_body.h"

#include <immintrin.h>

namespace {

// Owns the re-laid table for one call. p stays null when the row has fewer than 8 pairs or memory
// is short, and the row loop then works from the original records alone, so a null p is no error.
struct Repacked {
    sse3s::const_t* p = nullptr;
    explicit Repacked(const qv_till3_packed::PackedCall& c)
    {
        // Whole blocks only: D = 50 gives 25 pairs, 3 blocks and 24 re-laid records, and pair 24
        // is left to the later steps.
        const uint32_t blocks = c.pairs / 8;
        if (blocks == 0)
            return;
        p = QuovantSoftware::qvAlloc<sse3s::const_t>(8 * blocks, 64);
        if (p)
            avx2::RepackConstants(8 * blocks, c.t.rec, p);
    }
    ~Repacked() { QuovantSoftware::qvFree(p); }
    Repacked(const Repacked&) = delete;
    Repacked& operator=(const Repacked&) = delete;
};

} // namespace

// count pixels at most from pair 0 of the table (pSrc the window of its
// first record); returns count rounded down to 16, the pixels written.
uint32_t qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(uint16_t* pDst, const uint8_t*& pSrc, uint32_t srcWidth,
                                                           uint32_t count, const int8_t* pSrcInc,
                                                           const sse3s::const_t* pTable)
{
    const __m256 scale = _mm256_set1_ps(1.0f / static_cast<float>(srcWidth));
    const __m256 half = _mm256_set1_ps(0.5f);
    uint8_t* out = reinterpret_cast<uint8_t*>(pDst);
    const uint32_t blocks = count / 16;
    const uint8_t* src = pSrc;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint8_t* w[8];
        // All eight window starts are needed before the first load, because pair k + 4 shares a
        // register with pair k. The increments are not re-laid and are read in plain pair order.
        for (int i = 0; i < 8; ++i) {
            w[i] = src;
            src += static_cast<uint8_t>(pSrcInc[8 * b + i]);
        }
        // A block takes 32 const_t, 512 bytes. The aligned loads below rely on the table's 64-byte
        // alignment.
        const __m256i* e = reinterpret_cast<const __m256i*>(pTable + 32 * b);
        __m256i r[4];
        for (int k = 0; k < 4; ++k) {
            const __m256i win = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k]))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w[k + 4])), 1);
            const __m256i* ek = e + 4 * k;
            const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(win, _mm256_load_si256(ek + 0)),
                                                _mm256_load_si256(ek + 2));
            const __m256i c = _mm256_madd_epi16(_mm256_shuffle_epi8(win, _mm256_load_si256(ek + 1)),
                                                _mm256_load_si256(ek + 3));
            const __m256 f = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(a, c)), scale), half);
            r[k] = _mm256_cvttps_epi32(f);
        }
        // Both packs work within 128-bit halves. r[k] holds pair k low and pair k + 4 high, so the
        // bytes come out as pairs 0 to 3, then 4 to 7, with no permute. The unsigned pack also
        // caps 256 at 255, as byte() does.
        const __m256i lo = _mm256_packs_epi32(r[0], r[1]);
        const __m256i hi = _mm256_packs_epi32(r[2], r[3]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * b), _mm256_packus_epi16(lo, hi));
    }
    pSrc = src;
    return 16 * blocks;
}

QV_SCALE_PACKED_ROW(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm)
{
    using namespace qv_till3_packed;
    if (pDestination->format.dimension.width > kMaxTableWidth) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const PackedCall call(pDestination, pSource);
    if (!call.t.present()) {
        qv_scale_yxyz_image_down_horz_8u_reference(pDestination, pSource);
        return;
    }
    const Repacked table(call);
    for (uint32_t y = 0; y < call.H; ++y) {
        uint8_t* out = dst_row(pDestination, y);
        const uint8_t* in = src_row(pSource, y);
        uint32_t k = 0, pos = 0;
        // Each window load reads 8 source pixels, so the last guardPixels are held back to keep
        // loads inside the row. D = 100, S = 200 gives a guard of 4: 96 pixels are done here and
        // finish() writes pairs 48 and 49. The comparison also keeps the unsigned subtraction from
        // wrapping.
        if (table.p && call.guardPixels < call.D) {
            const uint8_t* w = in;
            const uint32_t done = qv_scale_yxyz_row_down_horz_1till3to1_8u_avx2_asm(
                reinterpret_cast<uint16_t*>(out), w, call.S, call.D - call.guardPixels, call.t.inc, table.p);
            k = done / 2;
            // k and pos must move on together, since later steps read record k against the window
            // at pos.
            pos = static_cast<uint32_t>(w - in);
        }
        while (2 * k + 8 + call.guardPixels <= call.D)
            call.step8(out + 4 * k, in, k, pos);
        call.finish(out, in, k, pos);
    }
}

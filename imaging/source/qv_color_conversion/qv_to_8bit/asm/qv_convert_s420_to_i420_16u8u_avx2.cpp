// S420 to I420, AVX2 row: each plane reduced on its own, 32 samples a
// vector. A sample takes its rounding constant with a saturating add, is
// shifted by its depth and clamped to 255 before the byte pack: a sum past
// 65535 saturates to a value whose shift is still at least 255 at every
// depth up to 16 bits, so the clamp gives what the exact sum would.
//
// The destination streams when the call is too large for the cache to keep
// (qv_store_choice.h); rows whose destination is on a cache line, or gets
// there with single samples and one 32-sample step, go in 64-sample steps,
// the others with ordinary stores throughout. Single samples finish a row,
// so nothing past it is read or written.
#include "qv_color_conversion/qv_to_8bit/qv_to_8bit_rows.h"

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/base/qv_store_choice.h"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

using namespace qv_streaming;
using qv_vectors::v256;

struct reduce_cursor {
    const unsigned char* s;
    unsigned char* d;
    ptrdiff_t sourceStride, destinationStride;
    __m256i round;
    __m128i shift;
    uint32_t roundScalar, shiftScalar;
    bool stream;

    unsigned char* dst() const { return d; }
    void advance(uint32_t samples)
    {
        s += 2 * size_t{samples};
        d += samples;
    }
    void next_row()
    {
        s += sourceStride;
        d += destinationStride;
    }
};

struct reduce_ops {
    using Cursor = reduce_cursor;
    static constexpr uint32_t kMainPixels = 64;
    static constexpr uint32_t kPrologueMinimum = 128;
    using prologue = stages<stage<1, 32>, stage<32, 64>>;
    using rest = steps<32, 1>;

    static bool aligned_row(const Cursor&) { return true; }
    static bool streams(const Cursor& c) { return c.stream && on<32>(c.d); }
    static bool aligned_loads(const Cursor& c) { return on<32>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 512), _MM_HINT_NTA); }

    template <bool Aligned>
    static __m256i words(const Cursor& c, size_t at)
    {
        const __m256i x = _mm256_srl_epi16(_mm256_adds_epu16(v256::load<Aligned>(c.s + at), c.round), c.shift);
        return _mm256_min_epu16(x, _mm256_set1_epi16(255));
    }

    // Samples 0-31 as bytes in order: the pack works in 128-bit halves.
    template <bool Aligned>
    static __m256i bytes32(const Cursor& c, size_t at)
    {
        const __m256i packed = _mm256_packus_epi16(words<Aligned>(c, at), words<Aligned>(c, at + 32));
        return _mm256_permute4x64_epi64(packed, 0xD8);
    }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        v256::store<Stream>(c.d, bytes32<AlignedLoads>(c, 0));
        v256::store<Stream>(c.d + 32, bytes32<AlignedLoads>(c, 64));
    }

    template <uint32_t Samples>
    static void step(Cursor& c)
    {
        if constexpr (Samples == 32) {
            v256::store<false>(c.d, bytes32<false>(c, 0));
        } else {
            static_assert(Samples == 1);
            const uint32_t v = uint32_t{c.s[0]} | uint32_t{c.s[1]} << 8;
            const uint32_t x = (v + c.roundScalar) >> c.shiftScalar;
            c.d[0] = static_cast<unsigned char>(x > 255 ? 255 : x);
        }
    }

    static void finish() {}
};

void reduce_plane(const IMAGE* d, const IMAGE* s, int plane, uint32_t samples, uint32_t rows, uint32_t shift,
                  bool stream)
{
    const uint32_t round = shift == 0 ? 0 : 1u << (shift - 1);
    reduce_cursor c{static_cast<const unsigned char*>(s->pvPlane[plane]),
                    static_cast<unsigned char*>(d->pvPlane[plane]),
                    s->planeStride[plane],
                    d->planeStride[plane],
                    _mm256_set1_epi16(static_cast<short>(round)),
                    _mm_cvtsi32_si128(static_cast<int>(shift)),
                    round,
                    shift,
                    stream};
    stream_rows<reduce_ops>(c, samples, rows);
}

} // namespace

void qv_convert_s420_to_i420_16u8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    const bool stream = qv_conversion_streams(pDestination, pSource, false);
    reduce_plane(pDestination, pSource, 0, width, height, pSource->format.bitDepthMinus8, stream);
    for (int plane = 1; plane <= 2; ++plane)
        reduce_plane(pDestination, pSource, plane, width / 2, height / 2, pSource->format.bitDepthChromaMinus8, stream);
    _mm256_zeroupper();
    _mm_sfence();
}

// The operations the reordering rows give the streaming row loop: four
// vectors of pixel pairs per main step, one 16-byte group per 8 pixels, one
// pair per 2 pixels. Permute names the vector width and the byte
// permutation of the row's instruction set; Pattern (from the layouts)
// serves the single pairs.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"
#include "qv_color_conversion/asm/qv_vector_ops.h"
#include "qv_color_conversion/qv_packed_422_layout.h"

namespace {
namespace qv_reorder_rows {

using namespace qv_streaming;

template <class Permute, class Finish>
struct reorder_ops {
    using Cursor = plane_cursor<2, 2>;
    using V = typename Permute::vector;
    static constexpr uint32_t kMainPixels = 2 * V::kBytes; // four vectors of 2-byte pixels
    static constexpr uint32_t kPrologueMinimum = 6;
    using prologue = stages<stage<2, 16>, stage<8, 64>>;
    using rest = steps<8, 2>;

    static bool aligned_row(const Cursor& c) { return on<4>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<V::kBytes>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        for (int i = 0; i < 4; ++i)
            V::template store<Stream>(c.d + i * V::kBytes,
                                      Permute::apply(V::template load<AlignedLoads>(c.s + i * V::kBytes)));
    }

    template <uint32_t Pixels>
    static void step(Cursor& c)
    {
        if constexpr (Pixels == 8) {
            qv_vectors::v128::store<false>(c.d, Permute::apply128(qv_vectors::v128::load<false>(c.s)));
        } else {
            static_assert(Pixels == 2);
            const unsigned char pair[4] = {c.s[0], c.s[1], c.s[2], c.s[3]};
            for (int k = 0; k < 4; ++k)
                c.d[k] = pair[Permute::kPattern.bytes[k]];
        }
    }

    static void finish() { Finish::run(); }
};

struct sse_finish {
    static void run()
    {
        _mm_sfence();
        _mm_empty();
    }
};

template <class Ops>
void reorder(const IMAGE* pDestination, const IMAGE* pSource)
{
    stream_rows<Ops>({static_cast<const unsigned char*>(pSource->pvPlane[0]),
                      static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                      pDestination->planeStride[0]},
                     pDestination->format.dimension.width, pDestination->format.dimension.height);
}

} // namespace qv_reorder_rows
} // namespace

// The operations the board-block rows give the streaming row loop: one
// 16-pixel block per step, whole blocks only, no prologue and no rest; a
// destination row off 16 bytes goes unaligned throughout, otherwise the
// source position picks the loads and the stores stream. Block names the
// row's loads, stores and the arrangement of one block.
#pragma once

#include "qv_color_conversion/asm/qv_streaming_row_loop.h"

#include <immintrin.h>

namespace {
namespace qv_board_block_rows {

using namespace qv_streaming;

template <class Block>
struct block_ops {
    using Cursor = plane_cursor<Block::kSourceBlockBytes / 16, Block::kDestinationBlockBytes / 16>;
    static constexpr uint32_t kMainPixels = 16;
    static constexpr uint32_t kPrologueMinimum = ~0u;
    using prologue = stages<>;
    using rest = steps<>;

    static bool aligned_row(const Cursor& c) { return on<16>(c.d); }
    static bool streams(const Cursor&) { return true; }
    static bool aligned_loads(const Cursor& c) { return on<16>(c.s); }
    static void prefetch(const Cursor& c) { _mm_prefetch(reinterpret_cast<const char*>(c.s + 256), _MM_HINT_NTA); }

    template <bool AlignedLoads, bool Stream>
    static void main(Cursor& c)
    {
        Block::template convert<AlignedLoads, Stream>(c.d, c.s);
    }
    template <uint32_t>
    static void step(Cursor&)
    {
    }

    static void finish()
    {
        _mm_sfence();
        _mm_empty();
    }
};

template <bool Aligned>
__m128i load(const unsigned char* p)
{
    return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <bool Stream>
void store(unsigned char* p, __m128i v)
{
    if constexpr (Stream)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

template <class Block>
void convert(const IMAGE* pDestination, const IMAGE* pSource)
{
    stream_rows<block_ops<Block>>({static_cast<const unsigned char*>(pSource->pvPlane[0]),
                                   static_cast<unsigned char*>(pDestination->pvPlane[0]), pSource->planeStride[0],
                                   pDestination->planeStride[0]},
                                  pDestination->format.dimension.width, pDestination->format.dimension.height);
}

} // namespace qv_board_block_rows
} // namespace

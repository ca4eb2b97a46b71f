// The row walk of the board-block to BGR references: the pairs of a row are
// numbered across its blocks, so pixel 15 of every block but the last takes
// the mean of its pair 7 and the next block's pair 0.
#pragma once

#include "qv_color_conversion/qv_board_block_layout.h"
#include "qv_color_conversion/qv_yuv_pair_walk.h"

#include <cstddef>
#include <cstdint>

namespace QuovantSoftware::color_conversion::block_walk {

using qv_board_block::kPairs;
using qv_board_block::kPixels;

// One row of blocks read through a layout; fourth() is the block alpha when
// CopyAlpha, else 255.
template <bool CopyAlpha>
struct BlockRow {
    const uint8_t* row;
    qv_board_block::layout l;
    int32_t y(uint32_t x) const { return row[size_t{x / kPixels} * l.bytes + l.luma + x % kPixels]; }
    int32_t u(uint32_t p) const { return row[size_t{p / kPairs} * l.bytes + l.u + p % kPairs]; }
    int32_t v(uint32_t p) const { return row[size_t{p / kPairs} * l.bytes + l.v + p % kPairs]; }
    uint8_t fourth(uint32_t x) const
    {
        if constexpr (CopyAlpha)
            return row[size_t{x / kPixels} * l.bytes + l.alpha + x % kPixels];
        else
            return 255;
    }
};

// Bytes: 3 (BGR) or 4 (BGRX, or BGRA with the block alpha). Whole blocks
// only: width / 16 of them.
template <size_t Bytes, bool CopyAlpha>
void convert(const IMAGE* pDestination, const IMAGE* pSource, qv_board_block::layout l)
{
    static_assert(!CopyAlpha || Bytes == 4);
    const uint32_t width = pDestination->format.dimension.width;
    const uint32_t height = pDestination->format.dimension.height;
    const uint32_t blocks = width / kPixels;
    if (blocks == 0 || height == 0)
        return;
    const yuv_to_bgr::Converter c(yuv_to_bgr::GetConstants(pSource->format), 0, 0);
    pair_walk::BottomUp dst(pDestination, height);
    const uint8_t* src = static_cast<const uint8_t*>(pSource->pvPlane[0]);
    const ptrdiff_t srcStride = pSource->planeStride[0];
    for (uint32_t r = 0; r < height; ++r) {
        pair_walk::pair_row<Bytes, pair_walk::ExactMean>(dst.row(), BlockRow<CopyAlpha>{src, l}, blocks * kPairs, c);
        src = Advance(src, srcStride);
        dst.next();
    }
}

} // namespace QuovantSoftware::color_conversion::block_walk

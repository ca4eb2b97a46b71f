// Chroma intra prediction of 4:2:0 (8x8) and 4:2:2 (8x16) blocks, one
// template per mode over the record and the block height; each kernel runs
// on Cb and then on Cr with the same mode and bits.
#pragma once

#include "qv_h264_functions/c/qv_h264_intra_prediction_reference.h"

namespace qv_h264_intra_detail {

template <class data_t>
struct ChromaBlock {
    data_t* p;
    ptrdiff_t stride;
    int32_t operator()(int x, int y) const { return p[y * stride + x]; }
    void set(int x, int y, int32_t v) const { p[y * stride + x] = static_cast<data_t>(v); }
};

template <int Height, class Rec>
void chroma_dc(const Rec* r, ChromaBlock<chroma_sample_t<Rec>> p)
{
    const uint32_t n = r->availableNeighbours;
    const bool above = n & H264_ABOVE;
    const int32_t none = no_neighbour_dc<chroma_sample_t<Rec>>(r->bitDepth);
    for (int yO = 0; yO < Height; yO += 4)
        for (int xO = 0; xO < 8; xO += 4) {
            // Each 4x4 block judges the left half its rows lie in.
            const bool left = n & (yO < Height / 2 ? H264_LEFT_TOP : H264_LEFT_BOTTOM);
            int32_t sumAbove = 0, sumLeft = 0;
            for (int i = 0; i < 4; ++i) {
                if (above)
                    sumAbove += p(xO + i, -1);
                if (left)
                    sumLeft += p(-1, yO + i);
            }
            int32_t dc;
            if ((xO == 0 && yO == 0) || (xO == 4 && yO > 0)) {
                if (above && left)
                    dc = (sumAbove + sumLeft + 4) >> 3;
                else if (left)
                    dc = (sumLeft + 2) >> 2;
                else if (above)
                    dc = (sumAbove + 2) >> 2;
                else
                    dc = none;
            } else if (yO == 0) { // (4,0): above first
                dc = above ? (sumAbove + 2) >> 2 : left ? (sumLeft + 2) >> 2 : none;
            } else { // xO == 0, below the first row: left first
                dc = left ? (sumLeft + 2) >> 2 : above ? (sumAbove + 2) >> 2 : none;
            }
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    p.set(xO + x, yO + y, dc);
        }
}

template <int Height, class Rec>
void chroma_horizontal(const Rec*, ChromaBlock<chroma_sample_t<Rec>> p)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < 8; ++x)
            p.set(x, y, p(-1, y));
}

template <int Height, class Rec>
void chroma_vertical(const Rec*, ChromaBlock<chroma_sample_t<Rec>> p)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < 8; ++x)
            p.set(x, y, p(x, -1));
}

template <int Height, class Rec>
void chroma_plane(const Rec* r, ChromaBlock<chroma_sample_t<Rec>> p)
{
    constexpr int yCF = Height == 16 ? 4 : 0;
    int32_t H = 0, V = 0;
    for (int i = 0; i < 4; ++i)
        H += (i + 1) * (p(4 + i, -1) - p(2 - i, -1));
    for (int i = 0; i < 4 + yCF; ++i)
        V += (i + 1) * (p(-1, 4 + yCF + i) - p(-1, 2 + yCF - i));
    const int32_t a = 16 * (p(-1, Height - 1) + p(7, -1));
    const int32_t b = (34 * H + 32) >> 6;
    const int32_t c = ((Height == 16 ? 5 : 34) * V + 32) >> 6;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < 8; ++x)
            p.set(x, y, clip_sample<chroma_sample_t<Rec>>((a + b * (x - 3) + c * (y - 3 - yCF) + 16) >> 5, r->bitDepth));
}

template <class Rec, class Mode>
void on_both_planes(const Rec* r, Mode mode)
{
    for (int plane = 0; plane < 2; ++plane)
        mode(r, ChromaBlock<chroma_sample_t<Rec>>{r->pPlanes[plane], r->planeStride});
}

} // namespace qv_h264_intra_detail

// Reference rows of the luma positions: the six-tap half samples b, h and j of ITU-T H.264
// clause 8.4.2.2.1 and the quarter samples as rounded averages of their two neighbours. The
// source is the block's full-sample position with the filter margins around it.
#include "qv_h264_functions/c/qv_h264_inter_prediction_reference.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {

using qv_h264_inter_reference::clip;
using qv_h264_inter_reference::max_sample;

// Computes luma predictions one sample at a time, directly from the source plane. Window holds the
// source pointer, stride and sample limit, and its sample method picks the formula for a pair of
// quarter fractions. The predict template walks the block, and the macros at the end bind
// fractions and width to named rows for both sample sizes. Nothing is kept between samples. The
// filters reach two samples left of and above the block and three beyond its right and bottom
// sides, which must be readable.
template <class data_t>
struct Window {
    const data_t* s;
    int64_t stride;
    int32_t maxValue;

    int32_t at(int x, int y) const { return s[y * stride + x]; }
    int32_t tapH(int x, int y) const
    {
        // The taps add up to 32, so a flat area of 100 gives 3200. The sum is returned unrounded
        // because j filters it again.
        return at(x - 2, y) - 5 * at(x - 1, y) + 20 * at(x, y) + 20 * at(x + 1, y) - 5 * at(x + 2, y) + at(x + 3, y);
    }
    int32_t tapV(int x, int y) const
    {
        return at(x, y - 2) - 5 * at(x, y - 1) + 20 * at(x, y) + 20 * at(x, y + 1) - 5 * at(x, y + 2) + at(x, y + 3);
    }
    // The clip is needed because the negative taps can overshoot: 0, 0, 255, 255, 0, 0 gives
    // 10200, which rounds to 319 and is cut to 255.
    int32_t b(int x, int y) const { return clip((tapH(x, y) + 16) >> 5, maxValue); }
    int32_t h(int x, int y) const { return clip((tapV(x, y) + 16) >> 5, maxValue); }
    int32_t j(int x, int y) const
    {
        // Works on unrounded row sums, so the gain is 32 * 32 = 1024 and one rounding by 512 with
        // a shift of 10 suffices. Starting from b would round and clip twice.
        const int32_t j1 = tapH(x, y - 2) - 5 * tapH(x, y - 1) + 20 * tapH(x, y) + 20 * tapH(x, y + 1) -
                           5 * tapH(x, y + 2) + tapH(x, y + 3);
        return clip((j1 + 512) >> 10, maxValue);
    }

    // The sample at quarter fractions (xf, yf) right and below full sample (x, y).
    int32_t sample(int xf, int yf, int x, int y) const
    {
        // Halves round up: 10 and 11 give 11.
        auto avg = [](int32_t u, int32_t v) { return (u + v + 1) >> 1; };
        // The vertical fraction counts in fours: xf 3 and yf 1 select case 7.
        switch (yf * 4 + xf) {
            case 0: return at(x, y);
            case 1: return avg(at(x, y), b(x, y));
            case 2: return b(x, y);
            case 3: return avg(b(x, y), at(x + 1, y));
            case 4: return avg(at(x, y), h(x, y));
            // The four diagonal positions (cases 5, 7, 13 and 15) average the nearest b and h, not
            // j; the nearest one may lie in the next row or column.
            case 5: return avg(b(x, y), h(x, y));
            case 6: return avg(b(x, y), j(x, y));
            case 7: return avg(b(x, y), h(x + 1, y));
            case 8: return h(x, y);
            case 9: return avg(h(x, y), j(x, y));
            case 10: return j(x, y);
            case 11: return avg(j(x, y), h(x + 1, y));
            case 12: return avg(h(x, y), at(x, y + 1));
            case 13: return avg(h(x, y), b(x, y + 1));
            case 14: return avg(j(x, y), b(x, y + 1));
            // With both fractions in 0 to 3, only 15 is left.
            default: return avg(h(x + 1, y), b(x, y + 1));
        }
    }
};

template <int xf, int yf, int width, class data_t>
void predict(const QV_PREDICT_INTER<data_t>* p)
{
    // The fractions come from the template arguments and the record's vector is not read, so the
    // caller must choose the row that matches it.
    const Window<data_t> w{p->pSource, p->srcStride, max_sample<data_t>(p)};
    const int height = 1 << p->log2BlockSize.height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p->pDestination[y * p->dstStride + x] = static_cast<data_t>(w.sample(xf, yf, x, y));
}

} // namespace

#define QV_LUMA_ROW(letter, xf, yf, width)                                                                             \
    void qv_predict_inter_luma_type_##letter##_w##width##_h264_8u_reference(const QV_PREDICT_INTER_8U* p)              \
    {                                                                                                                  \
        predict<xf, yf, width>(p);                                                                                     \
    }                                                                                                                  \
    void qv_predict_inter_luma_type_##letter##_w##width##_h264_16u_reference(const QV_PREDICT_INTER_16U* p)            \
    {                                                                                                                  \
        predict<xf, yf, width>(p);                                                                                     \
    }
#define QV_LUMA_WIDTH(width)                                                                                           \
    QV_LUMA_ROW(0, 0, 0, width) QV_LUMA_ROW(a, 1, 0, width) QV_LUMA_ROW(b, 2, 0, width) QV_LUMA_ROW(c, 3, 0, width)     \
    QV_LUMA_ROW(d, 0, 1, width) QV_LUMA_ROW(e, 1, 1, width) QV_LUMA_ROW(f, 2, 1, width) QV_LUMA_ROW(g, 3, 1, width)     \
    QV_LUMA_ROW(h, 0, 2, width) QV_LUMA_ROW(i, 1, 2, width) QV_LUMA_ROW(j, 2, 2, width) QV_LUMA_ROW(k, 3, 2, width)     \
    QV_LUMA_ROW(n, 0, 3, width) QV_LUMA_ROW(p, 1, 3, width) QV_LUMA_ROW(q, 2, 3, width) QV_LUMA_ROW(r, 3, 3, width)

QV_LUMA_WIDTH(4)
QV_LUMA_WIDTH(8)
QV_LUMA_WIDTH(16)

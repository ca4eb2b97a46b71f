// Reference kernels of luma Intra_8x8 prediction. Every mode first filters
// the neighbours it needs, then predicts from the filtered samples only.
#include "qv_h264_functions/c/qv_h264_intra_prediction_reference.h"
#include "qv_h264_functions/qv_h264_intra_prediction_rows.h"

using namespace qv_h264_intra_detail;

namespace {

template <class Rec>
int32_t at(const Rec* r, int x, int y)
{
    return r->pPlane[y * r->planeStride + x];
}

template <class Rec>
void put(const Rec* r, int x, int y, int32_t v)
{
    r->pPlane[y * r->planeStride + x] = static_cast<sample_t<Rec>>(v);
}

int32_t tap3(int32_t a, int32_t b, int32_t c)
{
    return (a + 2 * b + c + 2) >> 2;
}

} // namespace

// p'[0..7,-1]. The corner is read only when H264_ABOVE_LEFT says it exists,
// p[8,-1] only with H264_ABOVE_RIGHT.
template <class Rec>
void qv_filter_intra_luma_prediction_8_above(sample_t<Rec>* out, const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    out[0] = static_cast<sample_t<Rec>>((n & H264_ABOVE_LEFT) ? tap3(at(pParams, -1, -1), at(pParams, 0, -1), at(pParams, 1, -1))
                                                             : (3 * at(pParams, 0, -1) + at(pParams, 1, -1) + 2) >> 2);
    for (int x = 1; x < 7; ++x)
        out[x] = static_cast<sample_t<Rec>>(tap3(at(pParams, x - 1, -1), at(pParams, x, -1), at(pParams, x + 1, -1)));
    out[7] = static_cast<sample_t<Rec>>((n & H264_ABOVE_RIGHT) ? tap3(at(pParams, 6, -1), at(pParams, 7, -1), at(pParams, 8, -1))
                                                              : (at(pParams, 6, -1) + 3 * at(pParams, 7, -1) + 2) >> 2);
}

// p'[-1,0..7].
template <class Rec>
void qv_filter_intra_luma_prediction_8_left(sample_t<Rec>* out, const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    out[0] = static_cast<sample_t<Rec>>((n & H264_ABOVE_LEFT) ? tap3(at(pParams, -1, -1), at(pParams, -1, 0), at(pParams, -1, 1))
                                                             : (3 * at(pParams, -1, 0) + at(pParams, -1, 1) + 2) >> 2);
    for (int y = 1; y < 7; ++y)
        out[y] = static_cast<sample_t<Rec>>(tap3(at(pParams, -1, y - 1), at(pParams, -1, y), at(pParams, -1, y + 1)));
    out[7] = static_cast<sample_t<Rec>>((at(pParams, -1, 6) + 3 * at(pParams, -1, 7) + 2) >> 2);
}

// p'[0..15,-1]. Without above-right the filtered row ends at p'[7,-1] and
// p[7,-1] itself stands for the eight missing samples.
template <class Rec>
void qv_filter_intra_luma_prediction_16_above(sample_t<Rec>* out, const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    out[0] = static_cast<sample_t<Rec>>((n & H264_ABOVE_LEFT) ? tap3(at(pParams, -1, -1), at(pParams, 0, -1), at(pParams, 1, -1))
                                                             : (3 * at(pParams, 0, -1) + at(pParams, 1, -1) + 2) >> 2);
    if (n & H264_ABOVE_RIGHT) {
        for (int x = 1; x < 15; ++x)
            out[x] = static_cast<sample_t<Rec>>(tap3(at(pParams, x - 1, -1), at(pParams, x, -1), at(pParams, x + 1, -1)));
        out[15] = static_cast<sample_t<Rec>>((at(pParams, 14, -1) + 3 * at(pParams, 15, -1) + 2) >> 2);
    } else {
        for (int x = 1; x < 7; ++x)
            out[x] = static_cast<sample_t<Rec>>(tap3(at(pParams, x - 1, -1), at(pParams, x, -1), at(pParams, x + 1, -1)));
        out[7] = static_cast<sample_t<Rec>>((at(pParams, 6, -1) + 3 * at(pParams, 7, -1) + 2) >> 2);
        for (int x = 8; x < 16; ++x)
            out[x] = static_cast<sample_t<Rec>>(at(pParams, 7, -1));
    }
}

// The corner, left and above together, for the modes that exist only with
// the corner: left[0] and above[0] are both p'[-1,-1].
template <class Rec>
void qv_filter_intra_luma_prediction_8_left_and_8_above(sample_t<Rec>* left, sample_t<Rec>* above, const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    const int32_t corner = tap3(at(pParams, 0, -1), at(pParams, -1, -1), at(pParams, -1, 0));
    left[0] = above[0] = static_cast<sample_t<Rec>>(corner);
    above[1] = static_cast<sample_t<Rec>>(tap3(at(pParams, -1, -1), at(pParams, 0, -1), at(pParams, 1, -1)));
    for (int x = 1; x < 7; ++x)
        above[1 + x] = static_cast<sample_t<Rec>>(tap3(at(pParams, x - 1, -1), at(pParams, x, -1), at(pParams, x + 1, -1)));
    above[8] = static_cast<sample_t<Rec>>((n & H264_ABOVE_RIGHT) ? tap3(at(pParams, 6, -1), at(pParams, 7, -1), at(pParams, 8, -1))
                                                                : (at(pParams, 6, -1) + 3 * at(pParams, 7, -1) + 2) >> 2);
    left[1] = static_cast<sample_t<Rec>>(tap3(at(pParams, -1, -1), at(pParams, -1, 0), at(pParams, -1, 1)));
    for (int y = 1; y < 7; ++y)
        left[1 + y] = static_cast<sample_t<Rec>>(tap3(at(pParams, -1, y - 1), at(pParams, -1, y), at(pParams, -1, y + 1)));
    left[8] = static_cast<sample_t<Rec>>((at(pParams, -1, 6) + 3 * at(pParams, -1, 7) + 2) >> 2);
}

template <class Rec>
void qv_predict_intra_luma_8x8_vertical_h264_reference(const Rec* pParams)
{
    sample_t<Rec> a[8];
    qv_filter_intra_luma_prediction_8_above(a, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            put(pParams, x, y, a[x]);
}

template <class Rec>
void qv_predict_intra_luma_8x8_horizontal_h264_reference(const Rec* pParams)
{
    sample_t<Rec> l[8];
    qv_filter_intra_luma_prediction_8_left(l, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            put(pParams, x, y, l[y]);
}

template <class Rec>
void qv_predict_intra_luma_8x8_dc_h264_reference(const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    sample_t<Rec> a[8], l[8];
    int32_t sumAbove = 0, sumLeft = 0;
    if (n & H264_ABOVE) {
        qv_filter_intra_luma_prediction_8_above(a, pParams);
        for (int i = 0; i < 8; ++i)
            sumAbove += a[i];
    }
    if (has_left(n)) {
        qv_filter_intra_luma_prediction_8_left(l, pParams);
        for (int i = 0; i < 8; ++i)
            sumLeft += l[i];
    }
    int32_t dc;
    if (has_left(n) && (n & H264_ABOVE))
        dc = (sumAbove + sumLeft + 8) >> 4;
    else if (n & H264_ABOVE)
        dc = (sumAbove + 4) >> 3;
    else if (has_left(n))
        dc = (sumLeft + 4) >> 3;
    else
        dc = no_neighbour_dc<sample_t<Rec>>(pParams->bitDepth);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            put(pParams, x, y, dc);
}

template <class Rec>
void qv_predict_intra_luma_8x8_diagonal_down_left_h264_reference(const Rec* pParams)
{
    sample_t<Rec> a[16];
    qv_filter_intra_luma_prediction_16_above(a, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            put(pParams, x, y, (x == 7 && y == 7) ? (a[14] + 3 * a[15] + 2) >> 2 : tap3(a[x + y], a[x + y + 1], a[x + y + 2]));
}

// In the modes below, T[1 + x] is p'[x,-1], L[1 + y] is p'[-1,y] and T[0],
// L[0] the corner.
template <class Rec>
void qv_predict_intra_luma_8x8_diagonal_down_right_h264_reference(const Rec* pParams)
{
    sample_t<Rec> L[9], T[9];
    qv_filter_intra_luma_prediction_8_left_and_8_above(L, T, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int32_t v;
            if (x > y)
                v = tap3(T[x - y - 1], T[x - y], T[x - y + 1]);
            else if (x < y)
                v = tap3(L[y - x - 1], L[y - x], L[y - x + 1]);
            else
                v = tap3(T[1], T[0], L[1]);
            put(pParams, x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_8x8_vertical_right_h264_reference(const Rec* pParams)
{
    sample_t<Rec> L[9], T[9];
    qv_filter_intra_luma_prediction_8_left_and_8_above(L, T, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int z = 2 * x - y;
            const int a = x - (y >> 1);
            int32_t v;
            if (z >= 0 && (z & 1) == 0)
                v = (T[a] + T[a + 1] + 1) >> 1;
            else if (z >= 0)
                v = tap3(T[a - 1], T[a], T[a + 1]);
            else if (z == -1)
                v = tap3(L[1], L[0], T[1]);
            else
                v = tap3(L[y - 2 * x], L[y - 2 * x - 1], L[y - 2 * x - 2]);
            put(pParams, x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_8x8_horizontal_down_h264_reference(const Rec* pParams)
{
    sample_t<Rec> L[9], T[9];
    qv_filter_intra_luma_prediction_8_left_and_8_above(L, T, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int z = 2 * y - x;
            const int a = y - (x >> 1);
            int32_t v;
            if (z >= 0 && (z & 1) == 0)
                v = (L[a] + L[a + 1] + 1) >> 1;
            else if (z >= 0)
                v = tap3(L[a - 1], L[a], L[a + 1]);
            else if (z == -1)
                v = tap3(L[1], L[0], T[1]);
            else
                v = tap3(T[x - 2 * y], T[x - 2 * y - 1], T[x - 2 * y - 2]);
            put(pParams, x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_8x8_vertical_left_h264_reference(const Rec* pParams)
{
    sample_t<Rec> a[16];
    qv_filter_intra_luma_prediction_16_above(a, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int i = x + (y >> 1);
            put(pParams, x, y, (y & 1) ? tap3(a[i], a[i + 1], a[i + 2]) : (a[i] + a[i + 1] + 1) >> 1);
        }
}

template <class Rec>
void qv_predict_intra_luma_8x8_horizontal_up_h264_reference(const Rec* pParams)
{
    sample_t<Rec> l[8];
    qv_filter_intra_luma_prediction_8_left(l, pParams);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int z = x + 2 * y;
            const int i = y + (x >> 1);
            int32_t v;
            if (z > 13)
                v = l[7];
            else if (z == 13)
                v = (l[6] + 3 * l[7] + 2) >> 2;
            else if (z & 1)
                v = tap3(l[i], l[i + 1], l[i + 2]);
            else
                v = (l[i] + l[i + 1] + 1) >> 1;
            put(pParams, x, y, v);
        }
}

// The kernels proper: the templates bound to the 8-bit and the 16-bit record.
void qv_predict_intra_luma_8x8_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_diagonal_down_left_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_diagonal_down_left_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_diagonal_down_right_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_diagonal_down_right_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_vertical_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_right_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_vertical_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_right_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_down_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_down_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_down_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_down_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_vertical_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_left_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_vertical_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_vertical_left_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_up_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_up_h264_reference(pParams);
}

void qv_predict_intra_luma_8x8_horizontal_up_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_8x8_horizontal_up_h264_reference(pParams);
}

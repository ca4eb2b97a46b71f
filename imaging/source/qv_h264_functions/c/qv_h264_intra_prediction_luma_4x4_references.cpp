// Reference kernels of luma Intra_4x4 prediction: one template per mode over
// the record, bound to the 8-bit and the 16-bit record.
#include "qv_h264_functions/c/qv_h264_intra_prediction_reference.h"
#include "qv_h264_functions/qv_h264_intra_prediction_rows.h"

using namespace qv_h264_intra_detail;

namespace {

// p[x,y] around the block at pPlane; x or y may be -1.
template <class data_t>
struct Neighbours {
    data_t* p;
    ptrdiff_t stride;
    int32_t operator()(int x, int y) const { return p[y * stride + x]; }
    void set(int x, int y, int32_t v) const { p[y * stride + x] = static_cast<data_t>(v); }
};

template <class Rec>
Neighbours<sample_t<Rec>> neighbours(const Rec* r)
{
    return {r->pPlane, r->planeStride};
}

} // namespace

// The row above and above-right; without above-right, p[3,-1] stands for p[4..7,-1].
template <class Rec>
void qv_read_intra_luma_prediction_8_above(int32_t* q, const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int x = 0; x < 4; ++x)
        q[x] = p(x, -1);
    const bool aboveRight = pParams->availableNeighbours & H264_ABOVE_RIGHT;
    for (int x = 4; x < 8; ++x)
        q[x] = aboveRight ? p(x, -1) : q[3];
}

template <class Rec>
void qv_predict_intra_luma_4x4_vertical_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.set(x, y, p(x, -1));
}

template <class Rec>
void qv_predict_intra_luma_4x4_horizontal_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.set(x, y, p(-1, y));
}

template <class Rec>
void qv_predict_intra_luma_4x4_dc_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    const uint32_t n = pParams->availableNeighbours;
    int32_t above = 0, left = 0;
    for (int i = 0; i < 4; ++i) {
        if (n & H264_ABOVE)
            above += p(i, -1);
        if (has_left(n))
            left += p(-1, i);
    }
    int32_t dc;
    if (has_left(n) && (n & H264_ABOVE))
        dc = (above + left + 4) >> 3;
    else if (n & H264_ABOVE)
        dc = (above + 2) >> 2;
    else if (has_left(n))
        dc = (left + 2) >> 2;
    else
        dc = no_neighbour_dc<sample_t<Rec>>(pParams->bitDepth);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.set(x, y, dc);
}

template <class Rec>
void qv_predict_intra_luma_4x4_diagonal_down_left_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    int32_t q[8];
    qv_read_intra_luma_prediction_8_above(q, pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.set(x, y, (x == 3 && y == 3) ? (q[6] + 3 * q[7] + 2) >> 2
                                           : (q[x + y] + 2 * q[x + y + 1] + q[x + y + 2] + 2) >> 2);
}

template <class Rec>
void qv_predict_intra_luma_4x4_diagonal_down_right_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    // p(-1,-1) is the corner, reached from either side.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int32_t v;
            if (x > y)
                v = (p(x - y - 2, -1) + 2 * p(x - y - 1, -1) + p(x - y, -1) + 2) >> 2;
            else if (x < y)
                v = (p(-1, y - x - 2) + 2 * p(-1, y - x - 1) + p(-1, y - x) + 2) >> 2;
            else
                v = (p(0, -1) + 2 * p(-1, -1) + p(-1, 0) + 2) >> 2;
            p.set(x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_4x4_vertical_right_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int z = 2 * x - y;
            const int a = x - (y >> 1);
            int32_t v;
            if (z >= 0 && (z & 1) == 0)
                v = (p(a - 1, -1) + p(a, -1) + 1) >> 1;
            else if (z >= 0)
                v = (p(a - 2, -1) + 2 * p(a - 1, -1) + p(a, -1) + 2) >> 2;
            else if (z == -1)
                v = (p(-1, 0) + 2 * p(-1, -1) + p(0, -1) + 2) >> 2;
            else
                v = (p(-1, y - 1) + 2 * p(-1, y - 2) + p(-1, y - 3) + 2) >> 2;
            p.set(x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_4x4_horizontal_down_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int z = 2 * y - x;
            const int a = y - (x >> 1);
            int32_t v;
            if (z >= 0 && (z & 1) == 0)
                v = (p(-1, a - 1) + p(-1, a) + 1) >> 1;
            else if (z >= 0)
                v = (p(-1, a - 2) + 2 * p(-1, a - 1) + p(-1, a) + 2) >> 2;
            else if (z == -1)
                v = (p(-1, 0) + 2 * p(-1, -1) + p(0, -1) + 2) >> 2;
            else
                v = (p(x - 1, -1) + 2 * p(x - 2, -1) + p(x - 3, -1) + 2) >> 2;
            p.set(x, y, v);
        }
}

template <class Rec>
void qv_predict_intra_luma_4x4_vertical_left_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    int32_t q[8];
    qv_read_intra_luma_prediction_8_above(q, pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int a = x + (y >> 1);
            p.set(x, y, (y & 1) ? (q[a] + 2 * q[a + 1] + q[a + 2] + 2) >> 2 : (q[a] + q[a + 1] + 1) >> 1);
        }
}

template <class Rec>
void qv_predict_intra_luma_4x4_horizontal_up_h264_reference(const Rec* pParams)
{
    const auto p = neighbours(pParams);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int z = x + 2 * y;
            const int a = y + (x >> 1);
            int32_t v;
            if (z > 5)
                v = p(-1, 3);
            else if (z == 5)
                v = (p(-1, 2) + 3 * p(-1, 3) + 2) >> 2;
            else if (z & 1)
                v = (p(-1, a) + 2 * p(-1, a + 1) + p(-1, a + 2) + 2) >> 2;
            else
                v = (p(-1, a) + p(-1, a + 1) + 1) >> 1;
            p.set(x, y, v);
        }
}

// The kernels proper: the templates bound to the 8-bit and the 16-bit record.
void qv_predict_intra_luma_4x4_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_diagonal_down_left_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_diagonal_down_left_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_diagonal_down_right_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_diagonal_down_right_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_vertical_right_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_right_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_vertical_right_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_right_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_down_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_down_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_down_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_down_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_vertical_left_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_left_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_vertical_left_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_vertical_left_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_up_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_up_h264_reference(pParams);
}

void qv_predict_intra_luma_4x4_horizontal_up_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_4x4_horizontal_up_h264_reference(pParams);
}

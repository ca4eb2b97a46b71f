// Reference kernels of luma Intra_16x16 prediction.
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
void fill(const Rec* r, int32_t v)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            r->pPlane[y * r->planeStride + x] = static_cast<sample_t<Rec>>(v);
}

} // namespace

template <class Rec>
void qv_predict_intra_luma_16x16_vertical_h264_reference(const Rec* pParams)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pParams->pPlane[y * pParams->planeStride + x] = pParams->pPlane[-pParams->planeStride + x];
}

template <class Rec>
void qv_predict_intra_luma_16x16_horizontal_h264_reference(const Rec* pParams)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pParams->pPlane[y * pParams->planeStride + x] = pParams->pPlane[y * pParams->planeStride - 1];
}

template <class Rec>
void qv_predict_intra_luma_16x16_dc_h264_reference(const Rec* pParams)
{
    const uint32_t n = pParams->availableNeighbours;
    int32_t above = 0, left = 0;
    for (int i = 0; i < 16; ++i) {
        if (n & H264_ABOVE)
            above += at(pParams, i, -1);
        if (has_left(n))
            left += at(pParams, -1, i);
    }
    if (has_left(n) && (n & H264_ABOVE))
        fill(pParams, (above + left + 16) >> 5);
    else if (n & H264_ABOVE)
        fill(pParams, (above + 8) >> 4);
    else if (has_left(n))
        fill(pParams, (left + 8) >> 4);
    else
        fill(pParams, no_neighbour_dc<sample_t<Rec>>(pParams->bitDepth));
}

template <class Rec>
void qv_predict_intra_luma_16x16_plane_h264_reference(const Rec* pParams)
{
    int32_t H = 0, V = 0;
    for (int i = 0; i < 8; ++i) {
        H += (i + 1) * (at(pParams, 8 + i, -1) - at(pParams, 6 - i, -1));
        V += (i + 1) * (at(pParams, -1, 8 + i) - at(pParams, -1, 6 - i));
    }
    const int32_t a = 16 * (at(pParams, -1, 15) + at(pParams, 15, -1));
    const int32_t b = (5 * H + 32) >> 6;
    const int32_t c = (5 * V + 32) >> 6;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pParams->pPlane[y * pParams->planeStride + x] =
                clip_sample<sample_t<Rec>>((a + b * (x - 7) + c * (y - 7) + 16) >> 5, pParams->bitDepth);
}

// The kernels proper: the templates bound to the 8-bit and the 16-bit record.
void qv_predict_intra_luma_16x16_vertical_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_16x16_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_vertical_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_16x16_vertical_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_16x16_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_16x16_horizontal_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_dc_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_16x16_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_dc_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_16x16_dc_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_plane_h264_8u_reference(const QV_PREDICT_INTRA_LUMA_H264_8U* pParams)
{
    qv_predict_intra_luma_16x16_plane_h264_reference(pParams);
}

void qv_predict_intra_luma_16x16_plane_h264_16u_reference(const QV_PREDICT_INTRA_LUMA_H264_16U* pParams)
{
    qv_predict_intra_luma_16x16_plane_h264_reference(pParams);
}

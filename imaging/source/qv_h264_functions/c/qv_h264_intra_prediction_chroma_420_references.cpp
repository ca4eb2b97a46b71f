// Reference kernels of chroma intra prediction in 4:2:0 sampling (8 x 8 blocks).
#include "qv_h264_functions/c/qv_h264_intra_prediction_chroma_reference.h"
#include "qv_h264_functions/qv_h264_intra_prediction_rows.h"

using namespace qv_h264_intra_detail;

// Predicts 8x8 chroma blocks in the DC, horizontal, vertical and plane modes. Each template gives
// on_both_planes a small lambda that runs the kernel of its mode, and the plain functions below
// bind the templates to the 8-bit and 16-bit records.
template <class Rec>
void qv_predict_intra_chroma_420_dc_h264_reference(const Rec* pParams)
{
    // The lambda captures nothing: all the kernel needs must arrive through r and p. p is auto, so
    // its type is left to on_both_planes.
    on_both_planes(pParams, [](const Rec* r, auto p) { chroma_dc<8>(r, p); });
}

template <class Rec>
void qv_predict_intra_chroma_420_horizontal_h264_reference(const Rec* pParams)
{
    on_both_planes(pParams, [](const Rec* r, auto p) { chroma_horizontal<8>(r, p); });
}

template <class Rec>
void qv_predict_intra_chroma_420_vertical_h264_reference(const Rec* pParams)
{
    on_both_planes(pParams, [](const Rec* r, auto p) { chroma_vertical<8>(r, p); });
}

template <class Rec>
void qv_predict_intra_chroma_420_plane_h264_reference(const Rec* pParams)
{
    // The 8 is what ties the kernel to 4:2:0; the SSE2 plane rows for 4:2:2 pass 16.
    on_both_planes(pParams, [](const Rec* r, auto p) { chroma_plane<8>(r, p); });
}

// The kernels proper: the templates bound to the 8-bit and the 16-bit record.
void qv_predict_intra_chroma_420_dc_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    // Rec is deduced from the pointer, so the signature alone selects the sample type.
    qv_predict_intra_chroma_420_dc_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_dc_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    qv_predict_intra_chroma_420_dc_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_horizontal_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    qv_predict_intra_chroma_420_horizontal_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_horizontal_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    qv_predict_intra_chroma_420_horizontal_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_vertical_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    qv_predict_intra_chroma_420_vertical_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_vertical_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    qv_predict_intra_chroma_420_vertical_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_plane_h264_8u_reference(const QV_PREDICT_INTRA_CHROMA_H264_8U* pParams)
{
    qv_predict_intra_chroma_420_plane_h264_reference(pParams);
}

void qv_predict_intra_chroma_420_plane_h264_16u_reference(const QV_PREDICT_INTRA_CHROMA_H264_16U* pParams)
{
    // The template's name lacks the 16u part, so this calls the template and not the function
    // itself.
    qv_predict_intra_chroma_420_plane_h264_reference(pParams);
}

// The luma positions built from two others: i and k of 8-bit samples, f, i, k and q of 16-bit
// ones (whose j has its reference row only). The first operand goes to the destination, the
// second to an aligned block on the stack, and the averaging entry point of the block size
// joins them; each operand runs the row its family chose for the processor.
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inter_prediction_families.h"

#include <cstdint>

namespace {

// xShift and yShift move the second operand's source: one sample right for m, one row down for s.
template <class data_t, int W, auto& First, auto& Second, int xShift, int yShift>
void compose(const QV_PREDICT_INTER<data_t>* p)
{
    alignas(32) data_t temp[W * 16];
    First(p);
    QV_PREDICT_INTER<data_t> other = *p;
    other.pDestination = temp;
    other.dstStride = W;
    other.pSource = p->pSource + xShift + yShift * p->srcStride;
    Second(&other);
    QV_WEIGHT_BIDIR_PREDICTION_H264<data_t> w{};
    w.pDst = p->pDestination;
    w.dstStride = p->dstStride;
    w.pFrw = p->pDestination;
    w.frwStride = p->dstStride;
    w.pBck = temp;
    w.bckStride = W;
    w.log2BlockSize = p->log2BlockSize;
    // 16x4 is no partition and has no averaging family; its reference row serves it.
    const bool partition = W < 16 || p->log2BlockSize.height >= 3;
    if constexpr (sizeof(data_t) == 1)
        partition ? qvAveragePrediction_H264_8u(&w) : qv_average_prediction_16x16_h264_8u_reference(&w);
    else
        partition ? qvAveragePrediction_H264_16u(&w) : qv_average_prediction_16x16_h264_16u_reference(&w);
}

} // namespace

#define QV_FAMILY(letter, width, depth) qv_predict_inter_luma_type_##letter##_w##width##_h264_##depth##_namespace::impl::p
#define QV_COMPOSE(letter, width, depth, type, first, second, dx, dy)                                                  \
    void qv_predict_inter_luma_type_##letter##_w##width##_h264_##depth##_sse2_asm(const QV_PREDICT_INTER<type>* p)     \
    {                                                                                                                  \
        compose<type, width, QV_FAMILY(first, width, depth), QV_FAMILY(second, width, depth), dx, dy>(p);              \
    }
#define QV_COMPOSE_WIDTHS(letter, depth, type, first, second, dx, dy)                                                  \
    QV_COMPOSE(letter, 4, depth, type, first, second, dx, dy)                                                          \
    QV_COMPOSE(letter, 8, depth, type, first, second, dx, dy)                                                          \
    QV_COMPOSE(letter, 16, depth, type, first, second, dx, dy)

QV_COMPOSE_WIDTHS(i, 8u, uint8_t, h, j, 0, 0)
QV_COMPOSE_WIDTHS(k, 8u, uint8_t, j, h, 1, 0)
QV_COMPOSE_WIDTHS(f, 16u, uint16_t, b, j, 0, 0)
QV_COMPOSE_WIDTHS(i, 16u, uint16_t, h, j, 0, 0)
QV_COMPOSE_WIDTHS(k, 16u, uint16_t, j, h, 1, 0)
QV_COMPOSE_WIDTHS(q, 16u, uint16_t, j, b, 0, 1)

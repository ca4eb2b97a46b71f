// Reference rows of averaging and of explicit one- and two-direction weighting (ITU-T H.264
// clause 8.4.2.3). Every row takes its width from its name's size class and its height from the
// record, so the families that serve a taller slot too are right there as well.
#include "qv_h264_functions/c/qv_h264_inter_prediction_reference.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {

using qv_h264_inter_reference::clip;
using qv_h264_inter_reference::max_sample;

// Rounded mean of the two predictions. The width is fixed at compile time by the instantiation,
// the height is read from the record, and the weights and offsets are not used.
template <int width, class data_t>
void average(const QV_WEIGHT_BIDIR_PREDICTION_H264<data_t>* p)
{
    const int height = 1 << p->log2BlockSize.height;
    // Strides index the sample pointers directly, so they count samples, not bytes. The added 1
    // rounds halves up: 10 and 13 give (23 + 1) >> 1 = 12.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p->pDst[y * p->dstStride + x] =
                static_cast<data_t>((p->pFrw[y * p->frwStride + x] + p->pBck[y * p->bckStride + x] + 1) >> 1);
}

// Weights one prediction in place: pData is both source and destination, so running it twice on a
// block would apply the weight twice.
template <int width, class data_t>
void weight_unidir(const QV_WEIGHT_UNIDIR_PREDICTION_H264<data_t>* p)
{
    const int height = 1 << p->log2BlockSize.height;
    const int32_t maxValue = max_sample<data_t>(p);
    const uint32_t d = p->weightDenom;
    // 64 bits: weights and offsets stay inside the standard's ranges, but nothing here relies on it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            data_t& s = p->pData[y * p->dataStride + x];
            const int64_t v = int64_t(s) * p->weight;
            // The test on d avoids a shift by d - 1 when d is 0, which would wrap because d is
            // unsigned. The offset is added after the shift and is not scaled by depth here. With
            // sample 100, weight 40, d 5 and offset 3: (4000 + 16) >> 5 = 125, plus 3 gives 128.
            const int64_t r = (d >= 1 ? ((v + (int64_t(1) << (d - 1))) >> d) : v) + p->offset;
            s = static_cast<data_t>(std::clamp<int64_t>(r, 0, maxValue));
        }
}

template <int width, class data_t>
void weight_bidir(const QV_WEIGHT_BIDIR_PREDICTION_H264<data_t>* p)
{
    const int height = 1 << p->log2BlockSize.height;
    const int32_t maxValue = max_sample<data_t>(p);
    const uint32_t d = p->weightDenom;
    // The two offsets are merged once for the whole block, rounding halves up: 2 and 3 give 3.
    const int64_t offset = (int64_t(p->frwOffset) + p->bckOffset + 1) >> 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int64_t v = int64_t(p->pFrw[y * p->frwStride + x]) * p->frwWeight +
                              int64_t(p->pBck[y * p->bckStride + x]) * p->bckWeight;
            // The extra bit in d + 1 takes the mean of the two weighted samples, and d = 0 needs
            // no special case. With samples 100 and 120, both weights 32 and d 5: (7040 + 32) >> 6
            // = 110, the same as the plain average.
            const int64_t r = ((v + (int64_t(1) << d)) >> (d + 1)) + offset;
            p->pDst[y * p->dstStride + x] = static_cast<data_t>(std::clamp<int64_t>(r, 0, maxValue));
        }
}

} // namespace

// Defines the 8u and 16u functions of one size. h only becomes part of the name; op receives just
// w.
#define QV_WEIGHT_ROWS(prefix, op, rec8, rec16, w, h)                                                                  \
    void prefix##_##w##x##h##_h264_8u_reference(const rec8* p) { op<w>(p); }                                           \
    void prefix##_##w##x##h##_h264_16u_reference(const rec16* p) { op<w>(p); }

// QV_UNIDIR(8, 4), for example, defines qv_weight_unidir_prediction_8x4_h264_8u_reference and its
// 16u twin.
#define QV_UNIDIR(w, h)                                                                                                \
    QV_WEIGHT_ROWS(qv_weight_unidir_prediction, weight_unidir, QV_WEIGHT_UNIDIR_PREDICTION_H264_8U,                    \
                   QV_WEIGHT_UNIDIR_PREDICTION_H264_16U, w, h)
#define QV_AVERAGE(w, h)                                                                                               \
    QV_WEIGHT_ROWS(qv_average_prediction, average, QV_WEIGHT_BIDIR_PREDICTION_H264_8U,                                \
                   QV_WEIGHT_BIDIR_PREDICTION_H264_16U, w, h)
#define QV_BIDIR(w, h)                                                                                                 \
    QV_WEIGHT_ROWS(qv_weight_bidir_prediction, weight_bidir, QV_WEIGHT_BIDIR_PREDICTION_H264_8U,                       \
                   QV_WEIGHT_BIDIR_PREDICTION_H264_16U, w, h)

// The three lists are not equal: only the average has 16x16, and the one-direction list also lacks
// 8x16. As the height comes from the record, a 16x8 function handles 16 rows when
// log2BlockSize.height is 4.
QV_UNIDIR(2, 2) QV_UNIDIR(4, 2) QV_UNIDIR(2, 4) QV_UNIDIR(4, 4) QV_UNIDIR(8, 4) QV_UNIDIR(2, 8) QV_UNIDIR(4, 8)
QV_UNIDIR(8, 8) QV_UNIDIR(16, 8) QV_UNIDIR(4, 16)
QV_AVERAGE(2, 2) QV_AVERAGE(4, 2) QV_AVERAGE(2, 4) QV_AVERAGE(4, 4) QV_AVERAGE(8, 4) QV_AVERAGE(2, 8) QV_AVERAGE(4, 8)
QV_AVERAGE(8, 8) QV_AVERAGE(16, 8) QV_AVERAGE(4, 16) QV_AVERAGE(8, 16) QV_AVERAGE(16, 16)
QV_BIDIR(2, 2) QV_BIDIR(4, 2) QV_BIDIR(2, 4) QV_BIDIR(4, 4) QV_BIDIR(8, 4) QV_BIDIR(2, 8) QV_BIDIR(4, 8)
QV_BIDIR(8, 8) QV_BIDIR(16, 8) QV_BIDIR(4, 16) QV_BIDIR(8, 16)

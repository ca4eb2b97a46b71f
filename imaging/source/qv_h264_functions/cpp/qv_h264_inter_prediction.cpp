// The inter-prediction entry points: the slot of the block's width and fractions, and the edge
// buffer that hands a kernel a reference area leaving the plane with its edges replicated.
#include <algorithm>
#include <cstring>

#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_functions/qv_h264_inter_prediction_families.h"

namespace QuovantSoftware {

// Sends each prediction block to a kernel in a function table, indexed by block size and, for
// motion compensation, by the vector's fractions. For a non-zero vector, the buffer class first
// checks whether the samples the filter needs lie inside the plane. If so, the record's source
// pointer just moves to the block; if not, the area is rebuilt in the caller's stack buffer with
// edge samples repeated, and pointer and stride are redirected there. The record is changed in
// place, so pSource must again be the plane's origin, and srcStride its stride, before the next
// block. Weighting and averaging use the block size alone.
template <uint32_t filterWidth, uint32_t mvFractionBits, class data_t>
class TInterPredictionBuffer {
public:
    // The flags combine: an area leaving the plane at its top left corner gives 1 + 4 = 5, and a
    // plane narrower than the area can set both left and right.
    enum : uint32_t { OVERLAP_LEFT = 1, OVERLAP_RIGHT = 2, OVERLAP_TOP = 4, OVERLAP_BOTTOM = 8 };

    // Extra samples the filter reads around the block: a 6-tap filter needs 2 before and 3 after,
    // a 2-tap filter 0 before and 1 after.
    const size_t padLeft = filterWidth / 2 - 1;
    const size_t padTop = filterWidth / 2 - 1;
    const size_t padRight = filterWidth / 2;
    const size_t padBottom = filterWidth / 2;
    const uint32_t mvFractionBitsMask = (1u << mvFractionBits) - 1;

    // Points the record at the block's full-sample position, in the plane or, when the filter
    // area leaves the plane, in pTemp.
    void Prepare(QV_PREDICT_INTER<data_t>& rec, data_t* pTemp) const
    {
        // The mask gives a fraction that is never negative, which pairs with the downward-rounding
        // shift below: with 2 fraction bits, -3 splits into full sample -1 and fraction 1, as -1 *
        // 4 + 1 = -3.
        const uint32_t horzFrac = uint32_t(rec.mv.vector.x) & mvFractionBitsMask;
        const uint32_t vertFrac = uint32_t(rec.mv.vector.y) & mvFractionBitsMask;
        // Arithmetic shifts of the 16-bit components: towards minus infinity.
        const int32_t xi = rec.posBlock.x + (int32_t(rec.mv.vector.x) >> mvFractionBits);
        const int32_t yi = rec.posBlock.y + (int32_t(rec.mv.vector.y) >> mvFractionBits);
        // Margins are added only in a direction that has a fraction. A 16x16 block with both
        // fractions and 6 taps needs 21x21 samples starting 2 left and 2 above; without fractions
        // it needs just its own 16x16.
        const qvPoint dataPos{xi - int32_t(horzFrac ? padLeft : 0), yi - int32_t(vertFrac ? padTop : 0)};
        const qvSize dataSize{(1u << rec.log2BlockSize.width) + uint32_t(horzFrac ? padLeft + padRight : 0),
                              (1u << rec.log2BlockSize.height) + uint32_t(vertFrac ? padTop + padBottom : 0)};
        const int32_t W = int32_t(rec.sizeFrame.width);
        const int32_t H = int32_t(rec.sizeFrame.height);
        uint32_t dataLocation = 0;
        if (dataPos.x < 0)
            dataLocation |= OVERLAP_LEFT;
        // An area that ends exactly at the plane's width is still inside.
        if (W < dataPos.x + int32_t(dataSize.width))
            dataLocation |= OVERLAP_RIGHT;
        if (dataPos.y < 0)
            dataLocation |= OVERLAP_TOP;
        if (H < dataPos.y + int32_t(dataSize.height))
            dataLocation |= OVERLAP_BOTTOM;
        if (dataLocation == 0) {
            rec.pSource += int64_t(yi) * rec.srcStride + xi;
            return;
        }
        const int64_t tempStride = GetTempStride(dataSize.width);
        // Must run before the two assignments below, because it still reads pSource as the plane's
        // origin and srcStride as the plane's stride.
        PrepareTemporalBuffer(pTemp, tempStride, rec, dataPos, dataSize, dataLocation);
        // Skips the margins so that pSource is the block's first sample and the kernel can read
        // backwards from it: with both fractions, 6 taps and stride 32, that is offset 2 * 32 + 2
        // = 66.
        rec.pSource = pTemp + int64_t(vertFrac ? padTop : 0) * tempStride + int64_t(horzFrac ? padLeft : 0);
        rec.srcStride = tempStride;
    }

    // Finds the smallest power of two, from 16 up, that holds a row: 9 and 16 give 16, 21 gives
    // 32. The callers' stack buffers are sized for these strides, so a change here must be matched
    // there.
    int64_t GetTempStride(uint32_t dataWidth) const
    {
        int64_t minStride = 16;
        while (minStride < int64_t(dataWidth))
            minStride *= 2;
        return minStride;
    }

    void Set(data_t* p, data_t value, size_t count) const { std::fill(p, p + count, value); }
    // The count is in samples and memcpy wants bytes, hence the factor. Source and destination
    // must not overlap.
    void Copy(data_t* pDst, const data_t* pSrc, size_t count) const { std::memcpy(pDst, pSrc, count * sizeof(data_t)); }

    void PrepareTemporalBuffer(data_t* pTemp, int64_t tempStride, const QV_PREDICT_INTER<data_t>& rec, qvPoint dataPos,
                               qvSize dataSize, uint32_t dataLocation) const
    {
        // 64 bits: positions come from any 16-bit vector and a 32-bit block position.
        const int64_t px = dataPos.x, py = dataPos.y;
        const int64_t w = dataSize.width, h = dataSize.height;
        const int64_t W = rec.sizeFrame.width, H = rec.sizeFrame.height;
        // Capped at w - 1 so that one real column remains to copy from, even when the area lies
        // wholly outside. With px = -30 and w = 21, 20 samples are filled on the left and column 0
        // supplies the last.
        const int64_t setLeft = (dataLocation & OVERLAP_LEFT) ? std::min(-px, w - 1) : 0;
        const int64_t setRight = (dataLocation & OVERLAP_RIGHT) ? std::min(px + w - W, w - 1) : 0;
        const int64_t copyMiddle = std::max<int64_t>(w - setLeft - setRight, 1);
        const int64_t copyAbove = (dataLocation & OVERLAP_TOP) ? std::min(-py, h - 1) : 0;
        const int64_t copyBelow = (dataLocation & OVERLAP_BOTTOM) ? std::min(py + h - H, h - 1) : 0;
        const int64_t rowsMiddle = std::max<int64_t>(h - copyAbove - copyBelow, 1);
        // A plane narrower than the area leaves both sides to fill: the middle never passes
        // the plane's last column.
        const int64_t x0 = std::clamp<int64_t>(px, 0, W - 1);
        const int64_t middle = std::min(copyMiddle, W - x0);
        // The clamped row and column keep the first read inside the plane: an area far below it
        // starts from row H - 1.
        const data_t* pSrc = rec.pSource + std::clamp<int64_t>(py, 0, H - 1) * rec.srcStride + x0;
        data_t* pDst = pTemp + copyAbove * tempStride;
        // Each row is written as left fill, copied samples, right fill. With px = -2, w = 9 and a
        // wide plane, that is 2 copies of column 0, then columns 0 to 6, and no right fill.
        for (int64_t r = 0; r < rowsMiddle; ++r) {
            Set(pDst, pSrc[0], size_t(setLeft));
            Copy(pDst + setLeft, pSrc, size_t(middle));
            Set(pDst + setLeft + middle, pSrc[middle - 1], size_t(w - setLeft - middle));
            pSrc += rec.srcStride;
            pDst += tempStride;
        }
        // Rows above and below repeat whole finished rows, sides included, which also gives the
        // corners their values. The middle rows must therefore be complete first.
        for (int64_t r = 0; r < copyAbove; ++r)
            Copy(pTemp + r * tempStride, pTemp + copyAbove * tempStride, size_t(w));
        const int64_t last = copyAbove + rowsMiddle - 1;
        for (int64_t r = last + 1; r < h; ++r)
            Copy(pTemp + r * tempStride, pTemp + last * tempStride, size_t(w));
    }
};

} // namespace QuovantSoftware

namespace {

using QuovantSoftware::TInterPredictionBuffer;

template <class data_t, class table_t>
void qvPredictInterLuma_H264(QV_PREDICT_INTER<data_t>* pParams, table_t& callTable)
{
    // Widths 4, 8 and 16: log2 width 2 to 4, each width's slots 16 apart.
    const auto widthSlot = static_cast<eH264LumaWidthSlot>((pParams->log2BlockSize.width - 2) * H264_LUMA_W8);
    // A zero vector skips the edge buffer, so the block itself must lie inside the plane.
    if (pParams->mv.scalar == 0) {
        pParams->pSource += int64_t(pParams->posBlock.y) * pParams->srcStride + pParams->posBlock.x;
        callTable[uint32_t(widthSlot) + H264_LUMA_POS_0](pParams);
        return;
    }
    // 21 rows of stride 32 at most, from a 64-byte boundary.
    alignas(64) data_t temp[21 * 32 + 64 / sizeof(data_t)];
    data_t* pTemp = QuovantSoftware::align_pointer(temp, QuovantSoftware::QV_DEFAULT_ALIGNMENT);
    // Six taps and quarter-sample vectors: a 16x16 block grows to at most 21 rows of 21 samples,
    // which the stride of 32 holds.
    const TInterPredictionBuffer<6, 2, data_t> buffer;
    buffer.Prepare(*pParams, pTemp);
    // Prepare leaves the vector as it was, so the fractions can still be read. For x = -3 and y =
    // 6 they are 1 and 2, giving position 4 * 2 + 1 = 9; width 8 adds 16, so slot 25 is called.
    const auto position =
        static_cast<eH264LumaPosition>(4 * (uint32_t(pParams->mv.vector.y) & 3) + (uint32_t(pParams->mv.vector.x) & 3));
    callTable[uint32_t(widthSlot) + position](pParams);
}

template <class data_t, class table_t>
void qvPredictInterChroma_H264(QV_PREDICT_INTER<data_t>* pParams, table_t& callTable)
{
    // Widths 2, 4 and 8: log2 width 1 to 3, each width's slots 4 apart.
    const auto widthSlot = static_cast<eH264ChromaWidthSlot>((pParams->log2BlockSize.width - 1) * H264_CHROMA_W4);
    if (pParams->mv.scalar == 0) {
        pParams->pSource += int64_t(pParams->posBlock.y) * pParams->srcStride + pParams->posBlock.x;
        callTable[uint32_t(widthSlot) + H264_CHROMA_COPY](pParams);
        return;
    }
    // 17 rows of stride 16 at most.
    alignas(64) data_t temp[17 * 16 + 64 / sizeof(data_t)];
    data_t* pTemp = QuovantSoftware::align_pointer(temp, QuovantSoftware::QV_DEFAULT_ALIGNMENT);
    // Two taps and eighth-sample vectors: one extra column and row at most, so an 8x16 block needs
    // 17 rows of 9 samples.
    const TInterPredictionBuffer<2, 3, data_t> buffer;
    buffer.Prepare(*pParams, pTemp);
    // The kind from one bit a fraction.
    static_assert(H264_CHROMA_HORZ == 1 && H264_CHROMA_VERT == 2 && H264_CHROMA_FRAC == 3);
    const uint32_t v = (uint32_t(pParams->mv.vector.y) & 7) ? uint32_t(H264_CHROMA_VERT) : 0;
    const uint32_t h = (uint32_t(pParams->mv.vector.x) & 7) ? uint32_t(H264_CHROMA_HORZ) : 0;
    // Width 4 with both fractions non-zero gives slot 4 + 3 = 7. The kernel reads the actual
    // fractions from the record; the slot tells only which are non-zero.
    callTable[uint32_t(widthSlot) + (v | h)](pParams);
}

// Four widths, 2 to 16, per height: 2x2 gives 0, 16x8 gives 2 * 4 + 3 = 11, 16x16 gives 15. A log2
// size of 0 would wrap below zero, as would be out of range for the table.
inline eH264WeightBlock GetFunctionIndex(qvSize log2BlockSize)
{
    return static_cast<eH264WeightBlock>((log2BlockSize.height - 1) * 4 + (log2BlockSize.width - 1));
}

} // namespace

void qvPredictInterLuma_H264_8u(QV_PREDICT_INTER_8U* pParams)
{
    qvPredictInterLuma_H264(pParams, qv_predict_inter_luma_h264_8u_namespace::table);
}
void qvPredictInterLuma_H264_16u(QV_PREDICT_INTER_16U* pParams)
{
    qvPredictInterLuma_H264(pParams, qv_predict_inter_luma_h264_16u_namespace::table);
}
void qvPredictInterChroma_H264_8u(QV_PREDICT_INTER_8U* pParams)
{
    qvPredictInterChroma_H264(pParams, qv_predict_inter_chroma_h264_8u_namespace::table);
}
void qvPredictInterChroma_H264_16u(QV_PREDICT_INTER_16U* pParams)
{
    qvPredictInterChroma_H264(pParams, qv_predict_inter_chroma_h264_16u_namespace::table);
}
void qvWeightUniDirPrediction_H264_8u(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* pParams)
{
    qv_weight_unidir_prediction_h264_8u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}
void qvWeightUniDirPrediction_H264_16u(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* pParams)
{
    qv_weight_unidir_prediction_h264_16u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}
// Takes the bidirectional weighting record, but the luma compositions fill in only its pointers,
// strides and block size. They keep 16x4, index 7, away from here, as it has no averaging family.
void qvAveragePrediction_H264_8u(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams)
{
    qv_average_prediction_h264_8u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}
void qvAveragePrediction_H264_16u(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams)
{
    qv_average_prediction_h264_16u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}
void qvWeightBiDirPrediction_H264_8u(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* pParams)
{
    qv_weight_bidir_prediction_h264_8u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}
void qvWeightBiDirPrediction_H264_16u(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* pParams)
{
    qv_weight_bidir_prediction_h264_16u_namespace::table[GetFunctionIndex(pParams->log2BlockSize)](pParams);
}

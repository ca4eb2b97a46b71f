// Motion compensation of P and B macroblocks (ITU-T H.264 clause 8.4.2): every partition's
// reference block through the inter-prediction kernels, straight into the picture at the
// macroblock's place, then explicit weighting in place, or the combination of two lists.
#pragma once

#include <algorithm>
#include <cassert>
#include <mutex>

#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"

namespace QuovantSoftware {

// (log2 width, log2 height) by eH264DivBlockType; chroma by chroma_format_idc too.
inline constexpr qvSize LuminanceLog2BlockSizes[7] = {{4, 4}, {4, 3}, {3, 4}, {3, 3}, {3, 2}, {2, 3}, {2, 2}};
// The index is 7 * chroma_format + division, so the rows must stay in chroma_format_idc order and
// the columns in eH264DivBlockType order. An 8x8 quadrant in 4:2:0 is entry 7 + 3 = 10, {2, 2}, a
// block of 4x4 samples; in 4:2:2 it is entry 17, {2, 3}, 4 wide and 8 high.
inline constexpr qvSize ChrominanceLog2BlockSizes[4 * 7] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  //
    {3, 3}, {3, 2}, {2, 3}, {2, 2}, {2, 1}, {1, 2}, {1, 1},  //
    {3, 4}, {3, 3}, {2, 4}, {2, 3}, {2, 2}, {1, 3}, {1, 2},  //
    {4, 4}, {4, 3}, {3, 4}, {3, 3}, {3, 2}, {2, 3}, {2, 2},
};

// A quadrant's division: anything but a sub-partition shape is taken as one 8x8 block, so no
// record can make motion compensation write past its macroblock.
inline uint32_t QuadrantDivision(uint8_t divType) {
    // The range test relies on the sub-partition shapes being consecutive enumerators from Div_8x8
    // to Div_4x4. The two prediction loops and the walk that awaits reference rows all take their
    // division from here, so they agree on the blocks even for an odd record.
    return divType >= Div_8x8 && divType <= Div_4x4 ? divType : uint32_t(Div_8x8);
}

namespace mc {
// The overloads in this namespace let the template call one name for both sample widths: the
// parameter struct, chosen by data_t, selects the 8-bit or the 16-bit kernel at compile time.
inline void PredictLuma(QV_PREDICT_INTER_8U* p) { qvPredictInterLuma_H264_8u(p); }
inline void PredictLuma(QV_PREDICT_INTER_16U* p) { qvPredictInterLuma_H264_16u(p); }
inline void PredictChroma(QV_PREDICT_INTER_8U* p) { qvPredictInterChroma_H264_8u(p); }
inline void PredictChroma(QV_PREDICT_INTER_16U* p) { qvPredictInterChroma_H264_16u(p); }
inline void WeightUniDir(const QV_WEIGHT_UNIDIR_PREDICTION_H264_8U* p) { qvWeightUniDirPrediction_H264_8u(p); }
inline void WeightUniDir(const QV_WEIGHT_UNIDIR_PREDICTION_H264_16U* p) { qvWeightUniDirPrediction_H264_16u(p); }
inline void Average(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* p) { qvAveragePrediction_H264_8u(p); }
inline void Average(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* p) { qvAveragePrediction_H264_16u(p); }
inline void WeightBiDir(const QV_WEIGHT_BIDIR_PREDICTION_H264_8U* p) { qvWeightBiDirPrediction_H264_8u(p); }
inline void WeightBiDir(const QV_WEIGHT_BIDIR_PREDICTION_H264_16U* p) { qvWeightBiDirPrediction_H264_16u(p); }
}  // namespace mc

// The base class supplies the macroblock record, the reference lists, the slice state and the
// kernel parameter blocks that these methods fill in. For one macroblock the luma call has to come
// before the chroma call: the wait for reference rows happens in the luma pass and covers the rows
// chroma reads too. The frame sizes must have been set before either call.
template <ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t, class decompressor_template_t>
class TH264MotionCompensation : public decompressor_template_t {
public:
    using data_t = typename datatypes_t::data_t;
    using mc_params_t = QV_PREDICT_INTER<data_t>;
    // True when samples take two bytes. The bit depth handed to the kernels then comes from the
    // stream's parameters; otherwise it is fixed at 8.
    static constexpr bool wide = sizeof(data_t) > 1;

    // The flag passed on is bSlice. With false the predType entries of the record are not
    // consulted and list 0 is used throughout.
    void CompensateMotionLumaPMacroBlock() { CompensateMotionLuma(false); }
    void CompensateMotionChromaPMacroBlock() { CompensateMotionChroma(false); }
    void CompensateMotionLumaBMacroBlock() { CompensateMotionLuma(true); }
    void CompensateMotionChromaBMacroBlock() { CompensateMotionChroma(true); }

    // One partition from one list, weighted when the slice's table says so.
    void CompensateMotionLumaMxNUniDir(uint32_t blockNum, uint32_t predType) {
        // The prediction has to be in the picture first, because weighting then reads and
        // overwrites the same samples. The block size is the whole partition's, as the caller left
        // it in the parameters.
        CompensateMotionLumaUniDir(blockNum, predType);
        WeightLuma(blockNum, predType, this->m_lumaMCParams.log2BlockSize);
    }
    void CompensateMotionChromaMxNUniDir(uint32_t blockNum, uint32_t predType) {
        CompensateMotionChromaUniDir(blockNum, predType);
        WeightChroma(blockNum, predType, this->m_chromaMCParams.log2BlockSize);
    }

    // A quadrant's sub-partitions from one list, weighted once as one 8x8 (chroma: the 8x8
    // quadrant's chroma size) block: they share one reference index.
    void CompensateMotionLuma8x8UniDir(uint32_t blockNum, uint32_t predType, uint32_t divType) {
        // The walk ends with the destination back at the quadrant's origin, which is where the
        // weighting below starts. The size is passed explicitly because log2BlockSize in the
        // parameters still holds the sub-partition's shape, for example 4x4.
        WalkLumaQuadrant(blockNum, divType, [&](uint32_t b) { CompensateMotionLumaUniDir(b, predType); });
        WeightLuma(blockNum, predType, LuminanceLog2BlockSizes[Div_8x8]);
    }
    void CompensateMotionChroma8x8UniDir(uint32_t blockNum, uint32_t predType, uint32_t divType) {
        WalkChromaQuadrant(blockNum, divType, [&](uint32_t b) { CompensateMotionChromaUniDir(b, predType); });
        WeightChroma(blockNum, predType, ChrominanceLog2BlockSizes[7 * chroma_format + Div_8x8]);
    }
    void CompensateMotionLuma8x8BiDir(uint32_t blockNum, uint32_t divType) {
        // With two lists the combination is done per sub-partition inside the operation, so no
        // weighting step follows the walk.
        WalkLumaQuadrant(blockNum, divType, [&](uint32_t b) { CompensateMotionLumaBiDir(b); });
    }
    void CompensateMotionChroma8x8BiDir(uint32_t blockNum, uint32_t divType) {
        WalkChromaQuadrant(blockNum, divType, [&](uint32_t b) { CompensateMotionChromaBiDir(b); });
    }

    void CompensateMotionLumaUniDir(uint32_t blockNum, uint32_t predType) {
        // PredForward is 1 and gives list 0, PredBackward is 2 and gives list 1. PredBiDir must
        // not be passed here; it is split into two calls by the BiDir methods.
        const uint32_t l = (predType - 1) & 1;
        mc_params_t& r = this->m_lumaMCParams;
        const CH264Picture& ref = Reference(l, blockNum);
        // The source is the start of the reference plane, not the address of the block: the
        // block's place is carried by posBlock and the vector, and sizeFrame bounds the rows and
        // columns.
        r.pSource = static_cast<const data_t*>(ref.GetPlane(0));
        r.srcStride = ref.GetPlaneStride();
        r.mv.scalar = this->m_pMbInfo->mv[l][blockNum].scalar;
        mc::PredictLuma(&r);
    }

    void CompensateMotionChromaUniDir(uint32_t blockNum, uint32_t predType) {
        const uint32_t l = (predType - 1) & 1;
        mc_params_t& r = this->m_chromaMCParams;
        const CH264Picture& ref = Reference(l, blockNum);
        // One adjusted vector serves both chroma planes. It depends on the reference picture as
        // well as on the coded vector, so it has to be derived again for each block.
        r.mv = AdjustChromaMotionVector(this->m_pMbInfo->mv[l][blockNum], ref);
        for (int c = 0; c < 2; ++c) {
            // The destination is reloaded from m_chromaDestination for each plane. A caller that
            // wants the prediction elsewhere, as the two-list method does, must therefore redirect
            // that array and not pDestination.
            r.pDestination = this->m_chromaDestination[c];
            r.pSource = static_cast<const data_t*>(ref.GetPlane(size_t(1 + c)));
            r.srcStride = ref.GetPlaneStride();
            mc::PredictChroma(&r);
        }
    }

    // Both lists of one block: list 0 into the picture (or read in place for a zero vector),
    // list 1 into a stack block (or in place), then averaged or weighted into the picture.
    void CompensateMotionLumaBiDir(uint32_t blockNum) {
        mc_params_t& r = this->m_lumaMCParams;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        // A 16x16 block at a stride of 16 takes 256 samples; the other 16 leave room for moving
        // the start to an aligned address. Strides are counted in samples, not bytes.
        alignas(32) data_t tempBlock[272];
        data_t* temp = align_pointer(tempBlock, 32);
        QV_WEIGHT_BIDIR_PREDICTION_H264<data_t> w{};
        // The block's distance from the start of the current plane, reused below as its distance
        // in a reference plane. This finds the co-located block only if the reference has the same
        // stride as the picture being decoded.
        const ptrdiff_t offset = r.pDestination - this->m_pImagePlanes[0];
        // The scalar covers both components, so this is true if either is nonzero. A zero vector
        // points at whole samples, which the combining kernel can read straight from the reference
        // without interpolation or a copy.
        if (mb.mv[0][blockNum].scalar != 0) {
            CompensateMotionLumaUniDir(blockNum, PredForward);
            // Here the forward source and the final destination are the same block: the combining
            // kernel reads the list 0 prediction from the picture and overwrites it with the
            // result.
            w.pFrw = r.pDestination;
            w.frwStride = r.dstStride;
        } else {
            const CH264Picture& ref = Reference(0, blockNum);
            w.pFrw = static_cast<const data_t*>(ref.GetPlane(0)) + offset;
            w.frwStride = ref.GetPlaneStride();
        }
        if (mb.mv[1][blockNum].scalar != 0) {
            // List 1 has to be predicted elsewhere, since the picture may already hold the list 0
            // prediction. Destination and stride are swapped together and restored straight after
            // the call, because the final output and the quadrant walk's later moves both start
            // from them.
            data_t* const dst = r.pDestination;
            const int64_t dstStride = r.dstStride;
            r.pDestination = temp;
            r.dstStride = 16;
            CompensateMotionLumaUniDir(blockNum, PredBackward);
            r.pDestination = dst;
            r.dstStride = dstStride;
            w.pBck = temp;
            w.bckStride = 16;
        } else {
            const CH264Picture& ref = Reference(1, blockNum);
            w.pBck = static_cast<const data_t*>(ref.GetPlane(0)) + offset;
            w.bckStride = ref.GetPlaneStride();
        }
        w.pDst = r.pDestination;
        w.dstStride = r.dstStride;
        w.log2BlockSize = r.log2BlockSize;
        w.bitDepth = wide ? this->bit_depth_luma : 8;
        const H264_SLICE_HEADER& h = *this->m_pSlcHeader;
        // The mask keeps the index within 32 entries, the same way Reference does, so that weights
        // and picture are taken from the same list entry.
        const uint32_t f = mb.refIdx[0][blockNum] & 31, b = mb.refIdx[1][blockNum] & 31;
        // A value of 0 is a plain average and needs no weights, 1 takes the weights sent in the
        // slice header, and the remaining case derives them from picture distances.
        switch (this->m_pPicParamSet->weighted_bipred_idc) {
            case 0: mc::Average(&w); return;
            case 1:
                w.weightDenom = h.luma_log2_weight_denom;
                // Unlike the single-list path, no weight flag is tested here. Entries for which
                // the stream sent no weight must therefore already hold the neutral values, a
                // weight of 1 << denominator and an offset of 0.
                w.frwWeight = h.luma_weight_lx[0][f];
                w.frwOffset = h.luma_offset_lx[0][f];
                w.bckWeight = h.luma_weight_lx[1][b];
                w.bckOffset = h.luma_offset_lx[1][b];
                break;
            default: SetImplicitWeights(w, f, b); break;
        }
        mc::WeightBiDir(&w);
    }

    void CompensateMotionChromaBiDir(uint32_t blockNum) {
        mc_params_t& r = this->m_chromaMCParams;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        alignas(32) data_t tempBlock[272];
        data_t* temp = align_pointer(tempBlock, 32);
        const CH264Picture& ref0 = Reference(0, blockNum);
        const CH264Picture& ref1 = Reference(1, blockNum);
        // The zero test below has to use the adjusted vectors, not the coded ones. Between fields
        // of opposite parity a coded vertical component of 0 becomes 2 or -2, and then the block
        // needs interpolation although its luma vector is zero.
        const qvMotionVector mv0 = AdjustChromaMotionVector(mb.mv[0][blockNum], ref0);
        const qvMotionVector mv1 = AdjustChromaMotionVector(mb.mv[1][blockNum], ref1);
        const data_t* frw[2];
        const data_t* bck[2];
        int64_t frwStride, bckStride;
        if (mv0.scalar != 0) {
            // This call adjusts the vector again from the record and so arrives at mv0. It writes
            // both planes into the picture, where the combination later picks them up.
            CompensateMotionChromaUniDir(blockNum, PredForward);
            frw[0] = this->m_chromaDestination[0];
            frw[1] = this->m_chromaDestination[1];
            frwStride = r.dstStride;
        } else {
            for (int c = 0; c < 2; ++c)
                frw[c] = static_cast<const data_t*>(ref0.GetPlane(size_t(1 + c))) +
                         (this->m_chromaDestination[c] - this->m_pImagePlanes[1 + c]);
            frwStride = ref0.GetPlaneStride();
        }
        if (mv1.scalar != 0) {
            data_t* const dst[2] = {this->m_chromaDestination[0], this->m_chromaDestination[1]};
            const int64_t dstStride = r.dstStride;
            // Both planes share the one stack block side by side: the first takes columns 0 to 7
            // of each 16-sample row, the second columns 8 to 15. Chroma blocks up to 8 wide and 16
            // high fit, which covers 4:2:0 and 4:2:2.
            this->m_chromaDestination[0] = temp;
            this->m_chromaDestination[1] = temp + 8;
            r.dstStride = 16;
            CompensateMotionChromaUniDir(blockNum, PredBackward);
            // The picture pointers must be back before the combination below, which writes through
            // them, and before a quadrant walk moves them on to its next block.
            this->m_chromaDestination[0] = dst[0];
            this->m_chromaDestination[1] = dst[1];
            r.dstStride = dstStride;
            bck[0] = temp;
            bck[1] = temp + 8;
            bckStride = 16;
        } else {
            for (int c = 0; c < 2; ++c)
                bck[c] = static_cast<const data_t*>(ref1.GetPlane(size_t(1 + c))) +
                         (this->m_chromaDestination[c] - this->m_pImagePlanes[1 + c]);
            bckStride = ref1.GetPlaneStride();
        }
        const H264_SLICE_HEADER& h = *this->m_pSlcHeader;
        const uint32_t f = mb.refIdx[0][blockNum] & 31, b = mb.refIdx[1][blockNum] & 31;
        for (int c = 0; c < 2; ++c) {
            QV_WEIGHT_BIDIR_PREDICTION_H264<data_t> w{};
            w.pDst = this->m_chromaDestination[c];
            w.dstStride = r.dstStride;
            w.pFrw = frw[c];
            w.frwStride = frwStride;
            w.pBck = bck[c];
            w.bckStride = bckStride;
            w.log2BlockSize = r.log2BlockSize;
            w.bitDepth = wide ? this->bit_depth_chroma : 8;
            switch (this->m_pPicParamSet->weighted_bipred_idc) {
                // The continue belongs to the plane loop: it skips the weighting call after the
                // switch and goes on to the second plane.
                case 0: mc::Average(&w); continue;
                case 1:
                    w.weightDenom = h.chroma_log2_weight_denom;
                    // Chroma weights are indexed by list, then plane, then reference index, so the
                    // two planes can have different weights for the same reference.
                    w.frwWeight = h.chroma_weight_lx[0][c][f];
                    w.frwOffset = h.chroma_offset_lx[0][c][f];
                    w.bckWeight = h.chroma_weight_lx[1][c][b];
                    w.bckOffset = h.chroma_offset_lx[1][c][b];
                    break;
                default: SetImplicitWeights(w, f, b); break;
            }
            mc::WeightBiDir(&w);
        }
    }

    // The implicit weights of clause 8.4.3 from the slice's table: w1 there, w0 = 64 - w1.
    void SetImplicitWeights(QV_WEIGHT_BIDIR_PREDICTION_H264<data_t>& w, uint32_t fwdRefIdx, uint32_t bwdRefIdx) const {
        // The table is indexed by the list 1 reference first and the list 0 reference second, the
        // reverse of the parameter order.
        const int32_t distScaleFactor = this->m_pDistScaleFactorsIW[bwdRefIdx & 31][fwdRefIdx & 31];
        // The two weights add up to 64, and two-list weighting shifts right by the denominator
        // plus one, here 6, so the overall gain is 1. A table value of 32 gives 32 and 32, an even
        // average; 48 gives 16 and 48, favouring list 1.
        w.weightDenom = 5;
        w.frwWeight = 64 - distScaleFactor;
        w.bckWeight = distScaleFactor;
        w.frwOffset = w.bckOffset = 0;
    }

    // The chroma vector of clause 8.4.1.4, in eighth samples of the chroma plane both ways.
    qvMotionVector AdjustChromaMotionVector(H264_VECTOR mv, const CH264Picture& ref) const {
        qvMotionVector r;
        r.vector.x = mv.x;
        r.vector.y = mv.y;
        if constexpr (chroma_format == Chroma422) {
            // In 4:2:2 chroma has as many rows as luma, so a quarter luma row is a quarter chroma
            // row and must be doubled to count in eighths: 3 becomes 6. In 4:2:0 the halved height
            // makes the coded value count in eighths already. The unsigned arithmetic makes a
            // large vector wrap instead of overflowing a signed type.
            r.vector.y = int16_t(uint16_t(uint16_t(mv.y) << 1));
        } else if constexpr (pic_structure != Frame) {
            const bool fieldMb = pic_structure == Field || this->m_pMbInfo->isField;
            if (fieldMb) {
                // Rows of opposite fields lie half a field row apart, which the chroma vector has
                // to make up for. A bottom field predicting from a top field adds 2 eighths, a top
                // field predicting from a bottom field subtracts 2, and fields of equal parity
                // leave the vector as it is.
                const bool refTop = ref.m_picStructure == H264_PIC_UPPER_FIELD;
                const bool curBottom = this->m_pSlcHeader->bottom_field_flag != 0;
                if (refTop && curBottom)
                    r.vector.y = int16_t(uint16_t(uint16_t(mv.y) + 2));
                else if (!refTop && !curBottom)
                    r.vector.y = int16_t(uint16_t(uint16_t(mv.y) - 2));
            }
        }
        return r;
    }

    // The rows of the reference planes that the scheduler has guaranteed for the current
    // macroblock row: a vector reaching further reads the last of them, replicated, so that
    // no worker ever reads rows another may still be writing.
    uint32_t GuaranteedLumaRows() const {
        uint64_t ahead = H264ReferenceReach(*this->m_pSeqParamSet);
        // A field macroblock of an MBAFF frame counts rows of its field: half the frame's.
        if constexpr (pic_structure == MBAFF)
            ahead >>= this->m_pMbInfo->isField & 1;
        // Counts the rows down to the end of the current macroblock row plus the reach beyond it,
        // capped at the picture height. For m_mbY 2 and a reach of 48 that is 16 * 3 + 48 = 96
        // rows. The sum is taken in 64 bits so that it can't wrap before the cap applies.
        const uint64_t reach = uint64_t(16) * (this->m_mbY + 1) + ahead;
        return uint32_t(std::min<uint64_t>(this->m_lumaFrameSize.height, reach));
    }

    // Luma and chroma sizes of the picture being decoded, set by the row's set-up.
    qvSize m_lumaFrameSize{};
    qvSize m_chromaFrameSize{};

private:
    const CH264Picture& Reference(uint32_t l, uint32_t blockNum) const {
        // The list entry for an index in use must have been filled before compensation starts; the
        // assertion checks this in builds that keep assertions.
        const CH264Picture* p = this->m_pRefs[l][this->m_pMbInfo->refIdx[l][blockNum] & 31];
        assert(p != nullptr);
        return *p;
    }

    void WeightLuma(uint32_t blockNum, uint32_t predType, qvSize log2BlockSize) {
        const H264_SLICE_HEADER& h = *this->m_pSlcHeader;
        const uint32_t l = (predType - 1) & 1;
        const uint32_t i = this->m_pMbInfo->refIdx[l][blockNum] & 31;
        // Both the slice-wide switch and the flag of this reference index must be set; otherwise
        // the prediction already in the picture is the final result and stays untouched.
        if (!h.do_uni_dir_weighting || !h.luma_weight_lx_flag[l][i])
            return;
        const mc_params_t& r = this->m_lumaMCParams;
        const QV_WEIGHT_UNIDIR_PREDICTION_H264<data_t> w{r.pDestination,          r.dstStride,
                                                         log2BlockSize,           h.luma_log2_weight_denom,
                                                         h.luma_weight_lx[l][i], h.luma_offset_lx[l][i],
                                                         wide ? this->bit_depth_luma : 8};
        mc::WeightUniDir(&w);
    }

    void WeightChroma(uint32_t blockNum, uint32_t predType, qvSize log2BlockSize) {
        const H264_SLICE_HEADER& h = *this->m_pSlcHeader;
        const uint32_t l = (predType - 1) & 1;
        const uint32_t i = this->m_pMbInfo->refIdx[l][blockNum] & 31;
        // One flag per reference index decides for both chroma planes, though each plane then gets
        // its own weight and offset.
        if (!h.do_uni_dir_weighting || !h.chroma_weight_lx_flag[l][i])
            return;
        const mc_params_t& r = this->m_chromaMCParams;
        for (int c = 0; c < 2; ++c) {
            const QV_WEIGHT_UNIDIR_PREDICTION_H264<data_t> w{this->m_chromaDestination[c],
                                                             r.dstStride,
                                                             log2BlockSize,
                                                             h.chroma_log2_weight_denom,
                                                             h.chroma_weight_lx[l][c][i],
                                                             h.chroma_offset_lx[l][c][i],
                                                             wide ? this->bit_depth_chroma : 8};
            mc::WeightUniDir(&w);
        }
    }

    // Position and destination have to move together: posBlock decides which reference samples are
    // read, pDestination where the result goes. Negative steps go back, so a walk can undo its own
    // moves.
    void MoveLuma(int32_t dx, int32_t dy) {
        mc_params_t& r = this->m_lumaMCParams;
        r.posBlock.x += dx;
        r.posBlock.y += dy;
        r.pDestination += dx + dy * r.dstStride;
    }
    // Moves both plane pointers by the same step. The pDestination of the parameters is left
    // alone, since the prediction reloads it for each plane.
    void MoveChroma(int32_t dx, int32_t dy) {
        mc_params_t& r = this->m_chromaMCParams;
        r.posBlock.x += dx;
        r.posBlock.y += dy;
        for (data_t*& d : this->m_chromaDestination)
            d += dx + dy * r.dstStride;
    }

    template <typename Op>
    void WalkLumaQuadrant(uint32_t b, uint32_t divType, Op op) {
        // Block numbers run in raster order with four 4x4 blocks per row, so b + 1 is the right
        // neighbour and b + 4 the one below. For quadrant 2, an 8x4 division visits blocks 2 and
        // 6. The moves in each case add up to zero, which the weighting after the walk relies on.
        // The caller must have set log2BlockSize to the division's shape.
        switch (divType) {
            case Div_8x4: op(b); MoveLuma(0, 4); op(b + 4); MoveLuma(0, -4); break;
            case Div_4x8: op(b); MoveLuma(4, 0); op(b + 1); MoveLuma(-4, 0); break;
            case Div_4x4:
                op(b); MoveLuma(4, 0); op(b + 1); MoveLuma(-4, 4); op(b + 4); MoveLuma(4, 0); op(b + 5); MoveLuma(-4, -4);
                break;
            default: op(b); break;
        }
    }
    template <typename Op>
    void WalkChromaQuadrant(uint32_t b, uint32_t divType, Op op) {
        mc_params_t& r = this->m_chromaMCParams;
        // Unlike the luma walk, this one sets the block size itself, and leaves it at the
        // sub-partition's shape when it returns.
        r.log2BlockSize = ChrominanceLog2BlockSizes[7 * chroma_format + divType];
        // The vertical step is the sub-partition's own chroma height: an 8x4 division is 4x2
        // samples in 4:2:0 and steps by 2, but 4x4 in 4:2:2 and steps by 4. The horizontal step is
        // 2 in both, half of a quadrant that is 4 samples wide.
        const int32_t bh = 1 << r.log2BlockSize.height;
        switch (divType) {
            case Div_8x4: op(b); MoveChroma(0, bh); op(b + 4); MoveChroma(0, -bh); break;
            case Div_4x8: op(b); MoveChroma(2, 0); op(b + 1); MoveChroma(-2, 0); break;
            case Div_4x4:
                op(b); MoveChroma(2, 0); op(b + 1); MoveChroma(-2, bh); op(b + 4); MoveChroma(2, 0); op(b + 5); MoveChroma(-2, -bh);
                break;
            default: op(b); break;
        }
    }

    // The partition's operation by its direction: P macroblocks always list 0.
    void LumaPartition(bool bSlice, uint32_t b) {
        // In a B slice the direction is read from the partition's first block, which stands for
        // the whole partition. A direction that is neither backward nor two-list falls through to
        // list 0.
        const uint32_t pt = bSlice ? this->m_pMbInfo->predType[b] : uint32_t(PredForward);
        assert(pt != 0);
        if (pt == PredBiDir)
            CompensateMotionLumaBiDir(b);
        else
            CompensateMotionLumaMxNUniDir(b, pt == PredBackward ? PredBackward : PredForward);
    }
    void ChromaPartition(bool bSlice, uint32_t b) {
        const uint32_t pt = bSlice ? this->m_pMbInfo->predType[b] : uint32_t(PredForward);
        if (pt == PredBiDir)
            CompensateMotionChromaBiDir(b);
        else
            CompensateMotionChromaMxNUniDir(b, pt == PredBackward ? PredBackward : PredForward);
    }

    void PrepareLuma() {
        mc_params_t& r = this->m_lumaMCParams;
        // Position and destination are set afresh for each macroblock, because the partition moves
        // are not undone: after a 16x8 macroblock, for instance, both still point 8 rows down.
        r.pDestination = this->m_recCtx.pPlanes[0];
        r.dstStride = this->m_recCtx.planeStride;
        r.posBlock = {int32_t(16 * this->m_mbX), int32_t(16 * this->m_mbY)};
        // The height given to the kernel is the guaranteed row count, not the picture height, so
        // replication of the last row starts there.
        r.sizeFrame = {this->m_lumaFrameSize.width, GuaranteedLumaRows()};
        r.bitDepth = wide ? this->bit_depth_luma : 8;
        // A division beyond Div_8x8 is taken as 8x8. In that case the quadrant loop sets the size
        // again for each quadrant.
        r.log2BlockSize = LuminanceLog2BlockSizes[std::min<uint32_t>(this->m_pMbInfo->mbDivType, Div_8x8)];
    }

    // Each block the macroblock predicts as its motion compensation walks them: its first 4x4
    // block and, in luma rows, its rows' offset in the macroblock and its height. A quadrant's
    // sub-partitions are blocks of their own: each has its own vectors.
    template <typename Op>
    void ForEachPredictedBlock(Op op) const {
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        // These cases must list the same blocks as the luma and chroma prediction loops. A block
        // left out here would be predicted without a check that its reference rows are ready.
        switch (mb.mbDivType) {
            case Div_16x16: op(0u, 0u, 16u); break;
            case Div_16x8: op(0u, 0u, 8u); op(8u, 8u, 8u); break;
            case Div_8x16: op(0u, 0u, 16u); op(2u, 0u, 16u); break;
            default:
                for (uint32_t q = 0; q < 4; ++q) {
                    // Quadrants 0 to 3 start at blocks 0, 2, 8 and 10. For q = 3 this is 1 * 2 + 1
                    // * 8 = 10, and its rows begin at 8.
                    const uint32_t b = (q & 1) * 2 + (q >> 1) * 8;
                    const uint32_t y = (q >> 1) * 8;
                    switch (QuadrantDivision(mb.blockDivType[q])) {
                        case Div_8x4: op(b, y, 4u); op(b + 4, y + 4, 4u); break;
                        case Div_4x8: op(b, y, 8u); op(b + 1, y, 8u); break;
                        case Div_4x4: op(b, y, 4u); op(b + 1, y, 4u); op(b + 4, y + 4, 4u); op(b + 5, y + 4, 4u); break;
                        default: op(b, y, 8u); break;
                    }
                }
                break;
        }
    }

    // Luma rows of ref, from its first, that block b (rows y to y + h - 1 of the macroblock)
    // reads from list l, its luma and its chroma, each within the rows its planes are read with.
    uint64_t RowsRead(uint32_t l, uint32_t b, uint32_t y, uint32_t h, const CH264Picture& ref) const {
        const H264_VECTOR mv = this->m_pMbInfo->mv[l][b];
        const int64_t guaranteed = GuaranteedLumaRows();
        const uint32_t ch = this->m_chromaBlockSize.height;
        // Has to match the chroma height that CompensateMotionChroma hands to the kernel, or the
        // rows awaited would differ from those read. With 96 guaranteed luma rows and chroma
        // blocks 8 high, the limit is 96 * 8 / 16 = 48 chroma rows.
        const int64_t chromaRows = std::min<int64_t>(this->m_chromaFrameSize.height, guaranteed * ch / 16);
        // The block's row in the picture is passed as a signed 64-bit value, since a vector can
        // point above the first row.
        return uint64_t(H264BlockRowsRead(int64_t(16) * this->m_mbY + y, h, mv.y, guaranteed,
                                          AdjustChromaMotionVector(mv, ref).vector.y, ch, chromaRows));
    }

    // The rows of its references that the macroblock's luma and chroma predictions read, before
    // any is read: within what was ready when the row was handed out at once, else the named
    // picture is asked again under the core's lock. A picture still short of them sends the row
    // back to its slice unfinished (nothing it wrote is final before the row ends), to run again
    // once the picture has them; an intra row never gets here.
    void AwaitReferenceRows(bool bSlice) {
        CH264Slice* const slice = this->m_pSlice;
        // Outside the core (a processor driven on its own) every reference is complete.
        if (slice == nullptr || slice->m_pCoreGuard == nullptr)
            return;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        // A field macroblock of an MBAFF frame counts rows of its field against a grant of frame
        // rows.
        uint32_t fieldRows = 0;
        if constexpr (pic_structure == MBAFF)
            fieldRows = mb.isField & 1;
        const uint64_t granted = slice->m_grantedReferenceRows;
        for (uint32_t l = 0; l < (bSlice ? 2u : 1u); ++l) {
            ForEachPredictedBlock([&](uint32_t b, uint32_t y, uint32_t h) {
                if (bSlice) {
                    const uint32_t pt = mb.predType[b];
                    // Follows the choice the prediction makes: list 0 serves whatever is not
                    // purely backward, list 1 serves backward and two-list blocks. The return
                    // below leaves the lambda, so the walk goes on with the next block.
                    const bool used = l == 0 ? pt != PredBackward : (pt == PredBackward || pt == PredBiDir);
                    if (!used)
                        return;
                }
                const CH264Picture& ref = Reference(l, b);
                const uint64_t wanted = RowsRead(l, b, y, h, ref);
                // The shift turns rows of a field into rows of a frame: 40 field rows are compared
                // with the grant as 80. Most of the work ends here, without a lock, when the grant
                // covers the block.
                if ((wanted << fieldRows) <= granted)
                    return;
                // A vector may reach below the picture, where the last row is repeated. Without
                // this cap the row could wait for more rows than the picture has.
                const uint64_t rows = std::min<uint64_t>(wanted, ref.m_lumaDim.height);
                // The slice remembers, per list, the last picture asked about and its answer.
                // Blocks that use the same reference can then be settled without taking the lock
                // again; this relies on rows staying ready once they are.
                if (slice->m_pReadyReference[l] == &ref && rows <= slice->m_readyReferenceRows[l])
                    return;
                uint32_t ready;
                {
                    // The lock is held for the query alone and is released before the slice's
                    // record is updated or the exception is thrown.
                    std::lock_guard<std::mutex> lock(*slice->m_pCoreGuard);
                    ready = H264ReferenceReadiness(ref);
                }
                slice->m_pReadyReference[l] = &ref;
                slice->m_readyReferenceRows[l] = ready;
                // The exception carries the picture and the number of rows needed, which tells the
                // catcher when it makes sense to run the row again.
                if (rows > ready)
                    throw H264ReferenceRowsPending{&ref, uint32_t(rows)};
            });
        }
    }

    void CompensateMotionLuma(bool bSlice) {
        // Must stay first: it can throw, and at this point the macroblock has written no sample.
        // It also checks the rows chroma will read, which is why the chroma pass has no wait of
        // its own.
        AwaitReferenceRows(bSlice);
        PrepareLuma();
        mc_params_t& r = this->m_lumaMCParams;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        switch (mb.mbDivType) {
            case Div_16x16: LumaPartition(bSlice, 0); break;
            case Div_16x8: LumaPartition(bSlice, 0); MoveLuma(0, 8); LumaPartition(bSlice, 8); break;
            case Div_8x16: LumaPartition(bSlice, 0); MoveLuma(8, 0); LumaPartition(bSlice, 2); break;
            default:
                for (uint32_t q = 0; q < 4; ++q) {
                    // The quadrants are visited in Z order: right by 8, back and down by 8, right
                    // by 8 again. This works because each quadrant's walk returns to its origin.
                    if (q == 1 || q == 3)
                        MoveLuma(8, 0);
                    else if (q == 2)
                        MoveLuma(-8, 8);
                    const uint32_t b = (q & 1) * 2 + (q >> 1) * 8;
                    const uint32_t divType = QuadrantDivision(mb.blockDivType[q]);
                    // The luma walk takes its block size from here, so it has to be set before
                    // either quadrant method is called.
                    r.log2BlockSize = LuminanceLog2BlockSizes[divType];
                    const uint32_t pt = bSlice ? mb.predType[b] : uint32_t(PredForward);
                    // Direct quadrants have their lists by now; a 0 left here predicts from list 0.
                    assert(pt != 0);
                    if (pt == PredBiDir)
                        CompensateMotionLuma8x8BiDir(b, divType);
                    else
                        CompensateMotionLuma8x8UniDir(b, pt == PredBackward ? PredBackward : PredForward, divType);
                }
                break;
        }
    }

    void CompensateMotionChroma(bool bSlice) {
        mc_params_t& r = this->m_chromaMCParams;
        const H264_MB_INFO& mb = *this->m_pMbInfo;
        const uint32_t cw = this->m_chromaBlockSize.width, ch = this->m_chromaBlockSize.height;
        this->m_chromaDestination[0] = this->m_recCtx.pPlanes[1];
        this->m_chromaDestination[1] = this->m_recCtx.pPlanes[2];
        r.dstStride = this->m_recCtx.planeStride;
        r.posBlock = {int32_t(cw * this->m_mbX), int32_t(ch * this->m_mbY)};
        // The height limit is scaled from luma to chroma rows, so a chroma vector cannot read rows
        // beyond those guaranteed in luma either.
        r.sizeFrame = {this->m_chromaFrameSize.width,
                       std::min(this->m_chromaFrameSize.height, uint32_t(uint64_t(GuaranteedLumaRows()) * ch / 16))};
        r.bitDepth = wide ? this->bit_depth_chroma : 8;
        // The clamp keeps the table lookup on a macroblock division and sends larger values to the
        // quadrant case.
        const uint32_t div = std::min<uint32_t>(mb.mbDivType, Div_8x8);
        r.log2BlockSize = ChrominanceLog2BlockSizes[7 * chroma_format + div];
        // The lower 16x8 partition starts one partition height down: 4 rows in 4:2:0, 8 in 4:2:2.
        // The sideways steps of 4 below are half of a chroma macroblock 8 samples wide.
        const int32_t bh = 1 << r.log2BlockSize.height;
        switch (div) {
            case Div_16x16: ChromaPartition(bSlice, 0); break;
            case Div_16x8: ChromaPartition(bSlice, 0); MoveChroma(0, bh); ChromaPartition(bSlice, 8); break;
            case Div_8x16: ChromaPartition(bSlice, 0); MoveChroma(4, 0); ChromaPartition(bSlice, 2); break;
            default: {
                // A quadrant's chroma height, 4 rows in 4:2:0 and 8 in 4:2:2. It is kept apart
                // from log2BlockSize, which the quadrant walk overwrites with sub-partition
                // shapes.
                const int32_t qh = int32_t(ch / 2);
                for (uint32_t q = 0; q < 4; ++q) {
                    if (q == 1 || q == 3)
                        MoveChroma(4, 0);
                    else if (q == 2)
                        MoveChroma(-4, qh);
                    const uint32_t b = (q & 1) * 2 + (q >> 1) * 8;
                    const uint32_t divType = QuadrantDivision(mb.blockDivType[q]);
                    const uint32_t pt = bSlice ? mb.predType[b] : uint32_t(PredForward);
                    if (pt == PredBiDir)
                        CompensateMotionChroma8x8BiDir(b, divType);
                    else
                        CompensateMotionChroma8x8UniDir(b, pt == PredBackward ? PredBackward : PredForward, divType);
                }
                break;
            }
        }
    }
};

}  // namespace QuovantSoftware

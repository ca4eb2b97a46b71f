// The processor's copies of a slice's contexts, the coefficient buffer of one macroblock and
// the I_PCM samples, over the macroblock walk of the picture structure.
#pragma once

#include <cstring>

#include "qv_h264_decoder/pictures/IH264Processor.h"
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"
#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_vm/automatic_memory.h"

namespace QuovantSoftware {

// I_PCM chroma samples by chroma_format_idc.
inline constexpr uint32_t NumChromaPCMValues[4] = {0, 128, 256, 512};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class decompressor_t>
class TH264DecompressorTemplate : public decompressor_t {
public:
    using data_t = typename datatypes_t::data_t;
    using residual_t = typename datatypes_t::residual_t;
    static constexpr bool wide = sizeof(data_t) > 1;

    TH264DecompressorTemplate() { m_pCoeffsBuffer.SetAlignment(64); }
    ~TH264DecompressorTemplate() override = default;

    // Any previous buffer is released first: the buffer reallocates on every request.
    virtual eQvStatus Initialize() {
        if (m_pCoeffsBuffer.Allocate(H264_COEFFS_BUFFER_SIZE) != QV_STATUS_OK)
            return QV_ERROR_ALLOCATION;
        return QV_STATUS_OK;
    }

    // The samples of an I_PCM macroblock, from a byte-aligned reader, into the coefficient
    // buffer as data_t; then the record as neighbours and deblocking see an I_PCM macroblock.
    // Reads past the data land in the padding of 0xFF behind every payload.
    void DecodePCMMacroBlock(H264_BIT_STREAM& bitStream) {
        const uint32_t lumaBits = wide ? this->bit_depth_luma : 8;
        const uint32_t chromaBits = wide ? this->bit_depth_chroma : 8;
        data_t* luma = reinterpret_cast<data_t*>(m_pWriteCoeffsLuma);
        for (uint32_t i = 0; i < 256; ++i)
            luma[i] = data_t(GetBits(bitStream, lumaBits));
        data_t* chroma = reinterpret_cast<data_t*>(m_pWriteCoeffsChroma);
        const uint32_t n = NumChromaPCMValues[this->m_pSeqParamSet->chroma_format_idc & 3];
        for (uint32_t i = 0; i < n; ++i)
            chroma[i] = data_t(GetBits(bitStream, chromaBits));
        H264_MB_INFO& mb = *this->m_pMbInfo;
        std::memset(mb.lumaIntraPredModes, INTRA_PRED_LUMA_DC, 16);
        mb.coded_block_pattern = 0x3F;
        mb.lumaCBP = 0x1FFFF;
        mb.chromaCBP[0] = mb.chromaCBP[1] = 0x1FFFF;
        mb.QPy = 0;
        std::memset(mb.numCoeffs, 16, sizeof(mb.numCoeffs));
    }

    // The I_PCM samples from the coefficient buffer into the picture at the current macroblock.
    void ConstructPCMMacroBlock() {
        if (m_parseOnly)
            return;
        const ptrdiff_t stride = m_recCtx.planeStride;
        const data_t* luma = reinterpret_cast<const data_t*>(m_pWriteCoeffsLuma);
        for (int r = 0; r < 16; ++r)
            std::memcpy(m_recCtx.pPlanes[0] + stride * r, luma + 16 * r, 16 * sizeof(data_t));
        const uint32_t w = this->m_chromaBlockSize.width;
        const uint32_t h = this->m_chromaBlockSize.height;
        const data_t* chroma = reinterpret_cast<const data_t*>(m_pWriteCoeffsChroma);
        for (int c = 0; c < 2 && w != 0; ++c)
            for (uint32_t r = 0; r < h; ++r)
                std::memcpy(m_recCtx.pPlanes[1 + c] + stride * ptrdiff_t(r), chroma + (c * h + r) * w,
                            w * sizeof(data_t));
    }

    // Before each macroblock: the walk's reset and the write pointers at the buffer's start.
    void ResetMacroBlock() {
        decompressor_t::ResetMacroBlock();
        residual_t* const c = MacroBlockCoefficients();
        m_pWriteCoeffsLuma = c;
        m_pWriteCoeffsChroma = c + H264_CHROMA_COEFFS_OFFSET;
    }

    // Where the current macroblock's coefficients go: the one buffer when a row is decoded and
    // constructed in one pass, its column's place in the row store otherwise.
    residual_t* MacroBlockCoefficients() const {
        if (m_pRowCoeffs == nullptr)
            return m_pCoeffsBuffer.get();
        // A pair's two macroblocks stand side by side, the top one first.
        const size_t column = pic_structure == MBAFF ? 2 * size_t(this->m_mbX) + (this->mbNum & 1) : this->m_mbX;
        return m_pRowCoeffs + column * H264_ROW_STORE_COEFFS;
    }

    // After each macroblock: the QP delta the next macroblock's syntax sees.
    void AdvanceDecoding() { m_decCtx.prev_mb_qp_delta = this->prev_mb_qp_delta; }

    H264_DECODING_CONTEXT m_decCtx{};
    H264_RECONSTRUCTING_CONTEXT_T<data_t> m_recCtx{};
    automatic_memory<residual_t> m_pCoeffsBuffer{true};
    residual_t* m_pWriteCoeffsLuma = nullptr;
    residual_t* m_pWriteCoeffsChroma = nullptr;
    const residual_t* m_pReadCoeffsLuma = nullptr;
    const residual_t* m_pReadCoeffsChroma = nullptr;
    // A row parsed ahead of its reconstruction: the construction steps only check what
    // construction will need (a fault there conceals the row as parsing would), and each
    // macroblock's coefficients stay in m_pRowCoeffs for the pass that constructs the row later.
    bool m_parseOnly = false;
    residual_t* m_pRowCoeffs = nullptr;
    // Prediction state of motion compensation: the kernel records (sizeFrame set by the row's
    // set-up, every other field scratch of each macroblock) and the chroma destinations.
    QV_PREDICT_INTER<data_t> m_lumaMCParams{};
    QV_PREDICT_INTER<data_t> m_chromaMCParams{};
    data_t* m_chromaDestination[2] = {};
    data_t* m_pImagePlanes[3] = {};
    ptrdiff_t m_imageStride = 0;
    // MBAFF rows: the prediction records of frame and of field macroblocks, set once a row.
    QV_PREDICT_INTER<data_t> m_frameLumaMCParams{};
    QV_PREDICT_INTER<data_t> m_fieldLumaMCParams{};
    QV_PREDICT_INTER<data_t> m_frameChromaMCParams{};
    QV_PREDICT_INTER<data_t> m_fieldChromaMCParams{};
    data_t* m_pPairPlanes[3] = {};
    ptrdiff_t m_pairStride = 0;
    data_t* m_pFramePlanes[3] = {};
    ptrdiff_t m_frameStride = 0;
    data_t* m_pFieldPlanes[2][3] = {};
    ptrdiff_t m_fieldStride = 0;
};

}  // namespace QuovantSoftware

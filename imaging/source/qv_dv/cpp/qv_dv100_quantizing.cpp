// The DVCPRO100 quantisation of one macroblock with one option.
#include "qv_dv/qv_dv100_quantizing.h"

#include "qv_codec/qv_codec.h"
#include "qv_dv/qv_dv_block_encoding.h"

namespace QuovantSoftware {

namespace {

DV_BLOCK_HEADER& block_of(DV_MBLOCK_HEADER& h, uint32_t b) { return b < 4 ? h.luma[b] : h.chroma[b - 4]; }

// AC times the step's reciprocal, rounded; the DC as it is.
void quantize_block(int16_t* psDst, const int16_t* psSrc, uint32_t step, DV_BLOCK_HEADER& header)
{
    QV_QUANTIZE_PARAMETERS p{};
    p.psSource = psSrc;
    p.psDestination = psDst;
    p.pNumLevels = &header.numLevels;
    p.qValue = step;
    p.numBlocks = 1;
    qvQuantizeBlocksOnValue_16s(&p);
}

} // namespace

uint32_t QuantizeAndEstimateMB(int16_t* psDst, DV100_MB_QUANT_RESULT& mbQResult, DV_MBLOCK_HEADER& mbHeader,
                               const int16_t* psSrc, size_t qnoIdx)
{
    const DV100_QNO_OPTIONS& o = dv100QnoOptions[qnoIdx];
    mbHeader.qnoIdx = static_cast<uint8_t>(qnoIdx);
    mbHeader.qno = o.qno;
    if (mbQResult.size != 0) {
        for (uint32_t b = 0; b < 4; ++b) {
            mbHeader.luma[b].c1c0 = mbQResult.lumaClassNumbers[b];
            mbHeader.chroma[b].c1c0 = mbQResult.chromaClassNumbers[b];
        }
        return mbQResult.size;
    }
    mbHeader.qnoIdxApplied = static_cast<uint8_t>(qnoIdx);
    const uint32_t lastClass = o.classNumber + o.numClasses - 1u;
    uint32_t total = 0;
    for (uint32_t b = 0; b < 8; ++b) {
        DV_BLOCK_HEADER& h = block_of(mbHeader, b);
        // Chroma blocks try only the option's last class.
        const uint32_t first = b < 4 ? o.classNumber : lastClass;
        uint32_t c = first;
        for (; c <= lastClass; ++c) {
            const uint32_t s = o.qSteps[c];
            if (h.maxACLevel < DV100_MAX_LEVEL || qvQuantizeOnValue_16s(h.maxACLevel, s) < DV100_MAX_LEVEL)
                break;
        }
        if (c > lastClass)
            return DV_ERROR_SIZE;
        quantize_block(psDst + 64 * b, psSrc + 64 * b, o.qSteps[c], h);
        h.c1c0 = static_cast<uint8_t>(c);
        (b < 4 ? mbQResult.lumaClassNumbers[b] : mbQResult.chromaClassNumbers[b - 4]) = static_cast<uint8_t>(c);
        uint32_t size;
        qvGetBlockSizeVLC_DV_16s(&size, psDst + 64 * b, h);
        total += size;
    }
    mbQResult.size = total;
    return total;
}

void qvRequantizeMB_DV100(int16_t* psDst, const DV100_MB_QUANT_RESULT& mbQResult, DV_MBLOCK_HEADER& mbHeader,
                          const int16_t* psSrc)
{
    const DV100_QNO_OPTIONS& o = dv100QnoOptions[mbHeader.qnoIdx];
    mbHeader.qnoIdxApplied = mbHeader.qnoIdx;
    for (uint32_t b = 0; b < 8; ++b) {
        const uint8_t c = b < 4 ? mbQResult.lumaClassNumbers[b] : mbQResult.chromaClassNumbers[b - 4];
        DV_BLOCK_HEADER& h = block_of(mbHeader, b);
        h.c1c0 = c;
        quantize_block(psDst + 64 * b, psSrc + 64 * b, o.qSteps[c & 3], h);
    }
}

} // namespace QuovantSoftware

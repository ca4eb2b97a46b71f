// The deblocking processors. The loop filter is not applied yet: a row job moves the deblocking
// context on by one row, and the deblockers hold only the strengths their construction sets.
#pragma once

#include <algorithm>
#include <cstring>

#include "qv_h264_decoder/IH264Processor.h"

namespace QuovantSoftware {

// bS of the picture's outer intra edges, one byte per edge segment.
inline constexpr uint32_t QV_INTRA_STRENGTH_FRAME = 0x04040404u;
inline constexpr uint32_t QV_INTRA_STRENGTH_FIELD = 0x03030303u;

class CH264Deblocker {
public:
    uint32_t m_maxVerDiff = 0;
    uint32_t m_outerEdgeIntraStrengths = 0;
};

class CH264DeblockerMBAFF : public CH264Deblocker {
public:
    uint32_t m_complexEdgeStrengths = 0;
    uint32_t m_outerEdgeStrengths = 0;
    uint32_t m_extraEdgeStrengths = 0;
};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class deblocker_t>
class TH264DeblockingTemplate : public deblocker_t {
public:
    using data_t = typename datatypes_t::data_t;

    TH264DeblockingTemplate() {
        // Field rows are twice as far apart in the frame: a smaller vertical step and the
        // field strength of intra edges.
        const bool frame = pic_structure == Frame;
        this->m_maxVerDiff = frame ? 4 : 2;
        this->m_outerEdgeIntraStrengths = frame ? QV_INTRA_STRENGTH_FRAME : QV_INTRA_STRENGTH_FIELD;
    }

    // One row: to the next row start, or to the slice's end.
    void DeblockMacroBlocksRow() {
        H264_RECONSTRUCTING_CONTEXT_T<data_t>& deb = m_debCtx;
        const uint32_t rowStart = deb.mbAddr - deb.mbAddr % deb.mbWidth;
        deb.mbAddr = std::min(deb.mbLast, rowStart + deb.mbWidth * deb.mbUnit);
        deb.mbX = deb.mbAddr % deb.mbWidth;
        deb.mbY = deb.mbAddr / deb.mbWidth;
    }

    H264_RECONSTRUCTING_CONTEXT_T<data_t> m_debCtx{};
};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t,
          class deblocker_t>
using TH264DeblockingTemplateMBAFF = TH264DeblockingTemplate<profile, pic_structure, chroma_format, datatypes_t, deblocker_t>;

// The deblocking interface over a deblocking template, the same for frames, fields and MBAFF.
template <class deblocking_t>
class TH264DeblockingInterface : public deblocking_t, public IH264DeblockingProcessor {
public:
    void SetDeblockingContext(const H264_DEBLOCKING_CONTEXT& ctx) override {
        std::memcpy(static_cast<void*>(&this->m_debCtx), &ctx, sizeof(ctx));
    }
    const H264_DEBLOCKING_CONTEXT& GetDeblockingContext() const override {
        std::memcpy(static_cast<void*>(&m_debCtxView), &this->m_debCtx, sizeof(m_debCtxView));
        return m_debCtxView;
    }
    void DeblockIMacroBlocksRow() override { this->DeblockMacroBlocksRow(); }
    void DeblockPMacroBlocksRow() override { this->DeblockMacroBlocksRow(); }
    void DeblockBMacroBlocksRow() override { this->DeblockMacroBlocksRow(); }

private:
    mutable H264_DEBLOCKING_CONTEXT m_debCtxView{};
};

template <eProfile profile, ePicStructure pic_structure, eChromaFormat chroma_format, class datatypes_t>
class TH264DeblockingProcessor final
    : public TH264DeblockingInterface<
          TH264DeblockingTemplate<profile, pic_structure, chroma_format, datatypes_t, CH264Deblocker>> {};

template <eProfile profile, eChromaFormat chroma_format, class datatypes_t>
class TH264DeblockingProcessorMBAFF final
    : public TH264DeblockingInterface<
          TH264DeblockingTemplateMBAFF<profile, MBAFF, chroma_format, datatypes_t, CH264DeblockerMBAFF>> {};

// The deblocking processor of a named index.
template <uint32_t index>
struct H264DeblockingProcessorOf {
    static constexpr eProfile profile = (index & deblocking::HIGH_PROFILE_FLAG) ? High : Main;
    static constexpr ePicStructure structure =
        (index & deblocking::FIELD_FLAG) ? Field : (index & deblocking::MBAFF_FLAG) ? MBAFF : Frame;
    static constexpr eChromaFormat chroma =
        (index & deblocking::CHROMA_444_FLAG) == deblocking::CHROMA_422_FLAG ? Chroma422 : Chroma420;
    using datatypes_t = std::conditional_t<(index & deblocking::DATA_16_BITS) != 0, data_types_16bit, data_types_8bit>;
    using type = std::conditional_t<structure == MBAFF, TH264DeblockingProcessorMBAFF<profile, chroma, datatypes_t>,
                                    TH264DeblockingProcessor<profile, structure, chroma, datatypes_t>>;
};

}  // namespace QuovantSoftware

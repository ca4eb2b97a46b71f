// The decoding-and-reconstruction unit: one macroblock row of a slice per job, under the
// wavefront rule, through the processor the slice's picture selects; a bitstream error conceals
// the rest of the slice.
#pragma once

#include <array>
#include <memory>

#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

class CH264Frame;
class CH264Slice;
namespace QuovantSoftware { struct H264ReferenceRowsPending; }

class CH264DecRecProcessingUnit : public CH264ProcessingUnit {
public:
    // mbRowDecodeAhead: how many rows reconstruction may run ahead of deblocking.
    CH264DecRecProcessingUnit(std::mutex& guard, size_t threadIndex, uint32_t mbRowDecodeAhead = 0x10000)
        : CH264ProcessingUnit(guard, threadIndex), m_mbRowDecodeAhead(mbRowDecodeAhead) {}
    ~CH264DecRecProcessingUnit() override;
    bool LoadJob(const H264FrameList& dpb) override;
    int DoJob() override;
    // After a bitstream error: the slice's rows from the failed one on are concealed.
    void HandleError() override;
    void UnloadJob() override;

    // Makes the slice's decoding processor current, creating, initialising and caching it the
    // first time its index is needed. 0; -13 for an index that names no processor; -7 when the
    // processor cannot be allocated; -1 when its Initialize fails. On failure nothing changes.
    eQvStatus SetProcessor(const CH264Slice& slice);
    QuovantSoftware::IH264Processor* CurrentProcessor() const { return m_pProcessor; }
    uint64_t DeferredRows() const override { return m_deferredRows; }

protected:
    // A new processor of a named index, or null when it cannot be allocated (tests replace it).
    virtual QuovantSoftware::IH264Processor* CreateProcessor(uint32_t index);

private:
    // Whether the slice's next row may be handed out; granted: the rows every picture its lists
    // name has final, in the slice's rows.
    bool Eligible(const CH264Slice& s, uint32_t& granted) const;
    // One pass over the slices: those another worker ran last, or the others.
    bool LoadSliceJob(const H264FrameList& dpb, bool ranElsewhere);
    // A row that found a reference short of rows goes back to its slice, awaiting them.
    void DeferJob(const QuovantSoftware::H264ReferenceRowsPending& pending);
    // A slice whose processor cannot be made: its remaining macroblocks get placeholder records
    // and it is finished, so that the picture completes.
    void AbandonSlice(CH264Slice& s);

    QuovantSoftware::IH264Processor* m_pProcessor = nullptr;
    std::array<std::unique_ptr<QuovantSoftware::IH264Processor>, 256> m_processors;
    CH264Slice* m_pSlice = nullptr;
    // A job of a frame's mid-grey in place of a row: the frame and its band.
    CH264Frame* m_pGreyFrame = nullptr;
    uint32_t m_greyBand = 0;
    const uint32_t m_mbRowDecodeAhead;
    uint64_t m_deferredRows = 0;  // under m_guard
};

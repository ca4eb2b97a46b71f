// The deblocking unit: one macroblock row of a slice per job, kept behind reconstruction by the
// lag rule, through the deblocking processor the slice's picture selects. A slice whose context
// reaches its end is complete.
#pragma once

#include <memory>
#include <vector>

#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

class CH264Slice;

class CH264DebProcessingUnit : public CH264ProcessingUnit {
public:
    CH264DebProcessingUnit(std::mutex& guard, size_t threadIndex, uint32_t mbRowDecodeAhead)
        : CH264ProcessingUnit(guard, threadIndex), m_mbRowDecodeAhead(mbRowDecodeAhead) {}
    ~CH264DebProcessingUnit() override;
    // Makes room for every deblocking index; -7 when it cannot.
    eQvStatus Initialize() override;
    bool LoadJob(const H264FrameList& dpb) override;
    int DoJob() override;
    void HandleError() override;
    void UnloadJob() override;

    // Makes the slice's deblocking processor current, creating and caching it the first time.
    // 0; -13 for an index that names no processor; -7 when it cannot be allocated.
    eQvStatus SetProcessor(const CH264Slice& slice);
    QuovantSoftware::IH264DeblockingProcessor* CurrentProcessor() const { return m_pProcessor; }

protected:
    // A new processor of a named index, or null when it cannot be allocated (tests replace it).
    virtual QuovantSoftware::IH264DeblockingProcessor* CreateProcessor(uint32_t index);

private:
    QuovantSoftware::IH264DeblockingProcessor* m_pProcessor = nullptr;
    std::vector<std::unique_ptr<QuovantSoftware::IH264DeblockingProcessor>> m_processors;
    CH264Slice* m_pSlice = nullptr;
    const uint32_t m_mbRowDecodeAhead;
};

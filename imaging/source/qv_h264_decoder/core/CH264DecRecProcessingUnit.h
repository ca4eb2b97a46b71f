// The decoding-and-reconstruction unit: one macroblock row of a slice per job, under the
// wavefront rule, through the processor the slice's picture selects; a bitstream error conceals
// the rest of the slice.
#pragma once

#include <array>
#include <memory>

#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/pictures/IH264Processor.h"

class CH264Frame;
class CH264Slice;
namespace QuovantSoftware { struct H264ReferenceRowsPending; }

class CH264DecRecProcessingUnit : public CH264ProcessingUnit {
public:
    // mbRowDecodeAhead: how many rows reconstruction may run ahead of deblocking. A unit that
    // lets it run free (kRunsFree) also parses rows ahead of their reconstruction when no row
    // can be constructed.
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
    void ShareRowStores(H264RowStores& stores) override { m_pRowStores = &stores; }

protected:
    // A new processor of a named index, or null when it cannot be allocated (tests replace it).
    virtual QuovantSoftware::IH264Processor* CreateProcessor(uint32_t index);

private:
    // Whether the slice's next row may be handed out; granted: the rows every picture its lists
    // name has final, in the slice's rows.
    bool Eligible(const CH264Slice& s, uint32_t& granted) const;
    // Rows of P and B slices parsed ahead. Whether the reconstruction of the slice's row mbY
    // may start: the reach of deblocking, the awaited reference, the rows every list's picture
    // has final (granted), which a row's still macroblocks read at least.
    bool ReferencesReady(const CH264Slice& s, uint32_t mbY, uint32_t& granted) const;
    // Whether the slice's next row may be parsed: a free slot of its store and, in a B slice,
    // the records direct prediction reads.
    static bool ParseReady(const CH264Slice& s);
    // The same but for the store's slot.
    static bool ParseInputsReady(const CH264Slice& s);
    // The store of the slice's rows parsed ahead, sized for the current processor: false when
    // it cannot be had (the slice's rows are then decoded in one pass).
    bool PrepareRowStore(CH264Slice& s);
    // Under the lock: the store back to the shared ones once the slice has no row parsed ahead
    // and no stage at work.
    void SettleRowStore(CH264Slice& s);
    void* RowSlot(const CH264Slice& s, uint32_t mbY) const;
    // A job on a slice whose rows are parsed ahead: parse, construct, or parse and construct.
    bool LoadSplitJob(CH264Slice& s, bool parse, bool construct, uint32_t granted);
    int DoSplitJob();
    // Under the lock: the parsed row kept, its slot now filled.
    void CommitParse();
    // Under the lock: the constructed row; a slice abandoned behind its parsed rows ends there.
    void CommitConstruct();
    // One pass over the slices: those another worker ran last, or the others; rows to construct
    // (parsed ahead or not), or, with parseAhead, rows to parse ahead of their construction.
    bool LoadSliceJob(const H264FrameList& dpb, bool ranElsewhere, bool parseAhead);
    // The bound of a unit that lets reconstruction run as far ahead of deblocking as it can.
    static constexpr uint32_t kRunsFree = 0x10000;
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
    // What the current slice job runs: the one-pass row, or the parse and the construction of a
    // row parsed ahead (either or both).
    bool m_parseJob = false;
    bool m_constructJob = false;
    bool m_splitJob = false;
    void* m_parseSlot = nullptr;
    void* m_constructSlot = nullptr;
    // The stores rows are parsed into: the unit's own until a core shares its.
    H264RowStores m_ownRowStores;
    H264RowStores* m_pRowStores = &m_ownRowStores;
};

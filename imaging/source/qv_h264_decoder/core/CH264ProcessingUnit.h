// The processing units the workers run: the interface every unit offers the core, and the break
// unit that ends worker 0's loop on the caller's thread.
#pragma once

#include <list>
#include <memory>
#include <mutex>

#include "qv_basic/qv_basic_types.h"

class CH264Frame;
class H264RowStores;

using H264FrameList = std::list<std::unique_ptr<CH264Frame>>;

class CH264ProcessingUnitBase {
public:
    virtual ~CH264ProcessingUnitBase() = default;
    virtual eQvStatus Initialize() = 0;
    // Called with the core's mutex held: true when the unit has taken a job.
    virtual bool LoadJob(const H264FrameList& dpb) = 0;
    // Runs the job without the lock and unloads it. 1: work was done, wake the others; 0: end
    // the calling worker's loop; anything else: go on.
    virtual int DoJob() = 0;
    // Gives the job back under the mutex after DoJob threw.
    virtual void HandleError() = 0;
    virtual void UnloadJob() = 0;
    // A failure the unit kept for DecodeFrame to report (the conversion's); reading clears it.
    virtual eQvStatus TakeStatus() { return QV_STATUS_OK; }
    // Whether the last LoadJob changed slice state without taking a job (a slice given up),
    // which may have opened work for other units; reading clears it. Under the mutex.
    virtual bool TakeStateChange() { return false; }
    // Rows the unit sent back to their slices because a reference did not have the rows they
    // read final yet. Under the mutex.
    virtual uint64_t DeferredRows() const { return 0; }
    // The core's stores of rows parsed ahead, for the units that parse so; before the unit's
    // first job.
    virtual void ShareRowStores(H264RowStores&) {}
};

class CH264ProcessingUnit : public CH264ProcessingUnitBase {
public:
    CH264ProcessingUnit(std::mutex& guard, size_t threadIndex) : m_guard(guard), m_threadIndex(threadIndex) {}
    eQvStatus Initialize() override { return QV_STATUS_OK; }
    void HandleError() override {}
    bool TakeStateChange() override {
        const bool changed = m_stateChanged;
        m_stateChanged = false;
        return changed;
    }

protected:
    std::mutex& m_guard;
    const size_t m_threadIndex;
    bool m_stateChanged = false;  // under m_guard
};

enum H264BreakingCondition : uint32_t {
    BREAK_AT_NOTHING_TO_DO = 0,
    BREAK_AT_FREE_FRAME = 1,
};

inline constexpr size_t MAIN_THREAD = 0;

class CH264BreakProcessingUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    bool LoadJob(const H264FrameList& dpb) override;
    int DoJob() override { return int(m_qvRes); }
    void UnloadJob() override {}
    void SetCondition(H264BreakingCondition condition) { m_condition = condition; }

private:
    H264BreakingCondition m_condition = BREAK_AT_NOTHING_TO_DO;
    eQvStatus m_qvRes = QV_STATUS_OK;
};

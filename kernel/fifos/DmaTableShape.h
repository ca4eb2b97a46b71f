// The board's DMA page table as the core keeps it: 262144 entries in 256
// kernel pages, their directory, five dummy pages and the log of mapped runs.
#pragma once

#include <stdint.h>

#include "qv_shim.h"

struct KX460DmaTableShape {
    static constexpr uint32_t kDmaEntries = 0x40000;
    static constexpr uint32_t kDmaEntryPages = 256;
    static constexpr uint32_t kDmaEntriesPerPage = QV_PAGE_SIZE / 4;
    static constexpr uint32_t kDmaMaxRun = 16384;
    static constexpr uint32_t kDmaMapLogSize = 100;
    static constexpr uint32_t kSgDmaTableSize = 1097748;
    enum DummyPage : uint32_t { kDummyA, kDummyZ, kDummyC, kDummyP, kDummyQ, kDummyPages };

    struct CDmaPage {
        uint32_t* m_Address;
        uint64_t m_Bus;
    };
    // One mapped run of a FIFO's transfer, kept until it is unmapped.
    struct CDmaMapRecord {
        uint64_t m_TransferNo;
        uint32_t m_Count;
        uint32_t m_First;
        uint32_t m_Fifo;
        uint32_t m_Restore;
    };
};

// Board-family layer of the device chain: the shared clock block and the
// precise system time computed from it.
#pragma once

#include "device/PCIDevice.h"
#include "kx460ml_abi.h"

class COMMON_DEVICE : public PCIDevice {
    static void put_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, const int64_t* values,
                              int count, const char* format, bool flag, int64_t attention);

public:
    explicit COMMON_DEVICE(qv_pci_dev_t* pciDevice) : PCIDevice(pciDevice) {}
    ~COMMON_DEVICE() override = default;

    // System time, in 100-ns units, for a tick count. Without a clock block,
    // or while the client's block has no entry in use, it is the shim's real
    // time; an entry index at or above the limit gives 0. The block is the
    // client's memory and is read without a lock, each index once.
    int64_t QuerySystemTimePrecise(uint64_t ticks);

    // Function 33: pin and map the client's block for file. 0; -22 for a size
    // other than 64008; -14 while a block is attached; -12 when it cannot be
    // pinned or mapped.
    int32_t rpc_set_shared_clock_info(qv_file_t* file, qv_uaddr_t block, uint32_t size);
    // Gives the block back when file attached it (any file for nullptr).
    void ReleaseSharedClockInfo(qv_file_t* file);

    // Statistics lines. Each writes its values, the flag and the attention
    // value and 64 bytes of format into lines[index] and advances index while
    // index < capacity; a line past the capacity is dropped.
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, const char* format,
                              bool flag = false, int64_t attention = 0);
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                              const char* format, bool flag = false, int64_t attention = 0);
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                              int64_t v3, const char* format, bool flag = false, int64_t attention = 0);
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                              int64_t v3, int64_t v4, const char* format, bool flag = false, int64_t attention = 0);
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                              int64_t v3, int64_t v4, int64_t v5, const char* format, bool flag = false,
                              int64_t attention = 0);
    static void set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                              int64_t v3, int64_t v4, int64_t v5, int64_t v6, const char* format, bool flag = false,
                              int64_t attention = 0);
    // A line without values (a separator).
    static void set_cnts_text(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, const char* format);
    // Copies source up to its NUL and pads with NUL: exactly n bytes written,
    // no terminator when source has n characters or more.
    static char* qv_strncpy(char* destination, const char* source, uint32_t n);

    qv_pages_t* m_ClockInfoPages = nullptr;
    void* m_ClockInfo = nullptr;
    qv_file_t* m_ClockInfoOwner = nullptr;

    // Memory counters the statistics show; nothing here counts into them, so
    // they stay 0 and the lines printed only when non-zero never appear.
    uint64_t m_LockedMem = 0, m_AllocatedMem = 0, m_BadAllocCnt = 0, m_BadValidCnt = 0;
    uint64_t m_BadLockCnt = 0, m_StrangePh = 0, m_LastStrangePh = 0, m_TagStrangePh = 0;
    uint64_t m_Above4G = 0;
};

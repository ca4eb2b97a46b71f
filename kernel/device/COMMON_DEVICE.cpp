// COMMON_DEVICE: the client's clock-conversion block and the precise time.
#include "device/COMMON_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kENOMEM = -12;
constexpr int32_t kEINVAL = -22;

// The client rewrites its block while the core reads it: every word is read
// once, whole, and the values read are the ones used.
template <typename T>
T ReadShared(const T& word)
{
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}

} // namespace

int64_t COMMON_DEVICE::QuerySystemTimePrecise(uint64_t ticks)
{
    const tag_CSharedClockInfo* block = static_cast<const tag_CSharedClockInfo*>(m_ClockInfo);
    if (block == nullptr)
        return qv_time_get_real();
    const int32_t current = ReadShared(block->m_Current);
    const int32_t limit = ReadShared(block->m_Limit);
    if (current == limit)
        return qv_time_get_real();
    if (current > limit || current < 0 || current >= KX460ML_CLOCK_ENTRIES)
        return 0;
    const tag_CSharedClockEntry& e = block->m_Entries[current];
    const uint64_t shift = ReadShared(e.m_Shift);
    // A shift of 64 or more has no defined product; such an entry converts
    // nothing, like a block with no entry in use.
    if (shift < 1 || shift > 63)
        return qv_time_get_real();
    const uint64_t refTicks = ReadShared(e.m_RefTicks);
    const uint64_t multiplier = ReadShared(e.m_Multiplier);
    const uint64_t base = ReadShared(e.m_Seconds) * 10000000u + ReadShared(e.m_Fraction);
    const bool after = ticks >= refTicks;
    const uint64_t d = after ? ticks - refTicks : refTicks - ticks;
    // The whole 128-bit product, shifted: a multiply and a shift, no division.
    const unsigned __int128 product = static_cast<unsigned __int128>(d) * multiplier;
    const uint64_t p = uint64_t(product >> (64 - shift));
    return int64_t(after ? base + p : base - p);
}

int32_t COMMON_DEVICE::rpc_set_shared_clock_info(qv_file_t* file, qv_uaddr_t block, uint32_t size)
{
    if (size != sizeof(tag_CSharedClockInfo))
        return kEINVAL;
    m_Lock.Lock();
    const bool attached = m_ClockInfo != nullptr || m_ClockInfoPages != nullptr;
    m_Lock.Unlock();
    if (attached)
        return kEFAULT;
    qv_pages_t* pages = nullptr;
    if (!qv_lock_pages(&pages, block, size))
        return kENOMEM;
    void* mapped = qv_map_user(pages, size);
    if (mapped == nullptr) {
        qv_unlock_pages(pages, size);
        return kENOMEM;
    }
    m_Lock.Lock();
    // Two attaches may have raced past the first look: the later one yields.
    const bool lost = m_ClockInfo != nullptr || m_ClockInfoPages != nullptr;
    if (!lost) {
        m_ClockInfoPages = pages;
        m_ClockInfo = mapped;
        m_ClockInfoOwner = file;
    }
    m_Lock.Unlock();
    if (lost) {
        qv_unmap_user(mapped);
        qv_unlock_pages(pages, size);
        return kEFAULT;
    }
    return 0;
}

void COMMON_DEVICE::ReleaseSharedClockInfo(qv_file_t* file)
{
    m_Lock.Lock();
    qv_pages_t* pages = m_ClockInfoPages;
    void* mapped = m_ClockInfo;
    const bool mine = pages != nullptr && (file == nullptr || file == m_ClockInfoOwner);
    if (mine) {
        m_ClockInfoPages = nullptr;
        m_ClockInfo = nullptr;
        m_ClockInfoOwner = nullptr;
    }
    m_Lock.Unlock();
    if (!mine)
        return;
    qv_unmap_user(mapped);
    qv_unlock_pages(pages, sizeof(tag_CSharedClockInfo));
}

char* COMMON_DEVICE::qv_strncpy(char* destination, const char* source, uint32_t n)
{
    uint32_t i = 0;
    for (; i < n && source[i] != 0; ++i)
        destination[i] = source[i];
    for (; i < n; ++i)
        destination[i] = 0;
    return destination;
}

void COMMON_DEVICE::put_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, const int64_t* values,
                                  int count, const char* format, bool flag, int64_t attention)
{
    if (index >= capacity)
        return;
    tag_CStatsCnt& line = lines[index];
    // The values a format does not use, and the reserved word, keep the
    // caller's bytes.
    for (int i = 0; i < count; ++i)
        line.m_Values[i] = values[i];
    line.m_Attention = attention;
    qv_strncpy(line.m_Format, format, sizeof line.m_Format);
    line.m_Flag = flag ? 1 : 0;
    index += 1;
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1,
                                  const char* format, bool flag, int64_t attention)
{
    const int64_t v[] = {v1};
    put_cnts_line(lines, capacity, index, v, 1, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                                  const char* format, bool flag, int64_t attention)
{
    const int64_t v[] = {v1, v2};
    put_cnts_line(lines, capacity, index, v, 2, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                                  int64_t v3, const char* format, bool flag, int64_t attention)
{
    const int64_t v[] = {v1, v2, v3};
    put_cnts_line(lines, capacity, index, v, 3, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                                  int64_t v3, int64_t v4, const char* format, bool flag, int64_t attention)
{
    const int64_t v[] = {v1, v2, v3, v4};
    put_cnts_line(lines, capacity, index, v, 4, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                                  int64_t v3, int64_t v4, int64_t v5, const char* format, bool flag, int64_t attention)
{
    const int64_t v[] = {v1, v2, v3, v4, v5};
    put_cnts_line(lines, capacity, index, v, 5, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_line(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, int64_t v1, int64_t v2,
                                  int64_t v3, int64_t v4, int64_t v5, int64_t v6, const char* format, bool flag,
                                  int64_t attention)
{
    const int64_t v[] = {v1, v2, v3, v4, v5, v6};
    put_cnts_line(lines, capacity, index, v, 6, format, flag, attention);
}

void COMMON_DEVICE::set_cnts_text(tag_CStatsCnt* lines, uint32_t capacity, uint32_t& index, const char* format)
{
    put_cnts_line(lines, capacity, index, nullptr, 0, format, false, 0);
}

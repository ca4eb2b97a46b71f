// Guarded test buffers and the test's random generator.
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qvts {
namespace {

size_t page_size()
{
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

size_t round_up(size_t v, size_t to)
{
    return (v + to - 1) / to * to;
}

// Position-dependent, so a kernel that copies canary bytes about is caught.
uint8_t canary_at(const unsigned char* p)
{
    const auto a = reinterpret_cast<uintptr_t>(p);
    return static_cast<uint8_t>(0xA5 ^ (a * 37) ^ (a >> 8));
}

void write_canaries(unsigned char* from, unsigned char* to)
{
    for (unsigned char* p = from; p < to; ++p)
        *p = canary_at(p);
}

unsigned char* first_damaged(const unsigned char* from, const unsigned char* to)
{
    for (const unsigned char* p = from; p < to; ++p)
        if (*p != canary_at(p))
            return const_cast<unsigned char*>(p);
    return nullptr;
}

// Checks make and drop a guarded mapping per case, and the mmap, mprotect
// and munmap behind each (an munmap flushes TLBs) cost more than most cases.
// Dropped mappings are kept here, guard page and all, and handed out again
// for the same size, zeroed as a fresh mapping is.
class MappingCache {
public:
    unsigned char* take(size_t mapSize)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
            if (it->second != mapSize)
                continue;
            unsigned char* map = it->first;
            m_free.erase(std::next(it).base());
            m_bytes -= mapSize;
            std::memset(map, 0, mapSize - page_size());
            return map;
        }
        return nullptr;
    }

    void give(unsigned char* map, size_t mapSize)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        if (mapSize > kMaxBytes) {
            munmap(map, mapSize);
            return;
        }
        while (m_bytes + mapSize > kMaxBytes) {
            munmap(m_free.front().first, m_free.front().second);
            m_bytes -= m_free.front().second;
            m_free.erase(m_free.begin());
        }
        m_free.emplace_back(map, mapSize);
        m_bytes += mapSize;
    }

private:
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    std::mutex m_guard;
    std::vector<std::pair<unsigned char*, size_t>> m_free; // oldest first
    size_t m_bytes = 0;
};

// Never destroyed: buffers may outlive static destruction.
MappingCache& mapping_cache()
{
    static MappingCache* cache = new MappingCache;
    return *cache;
}

// Maps bytes + one page, the last page inaccessible; returns the page start.
unsigned char* map_with_guard(size_t bytes, unsigned char*& map, size_t& mapSize)
{
    const size_t usable = round_up(bytes, page_size());
    mapSize = usable + page_size();
    map = mapping_cache().take(mapSize);
    if (map)
        return map + usable;
    void* m = mmap(nullptr, mapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::runtime_error("guarded buffer: mmap failed");
    map = static_cast<unsigned char*>(m);
    unsigned char* guard = map + usable;
    if (mprotect(guard, page_size(), PROT_NONE) != 0) {
        munmap(m, mapSize);
        throw std::runtime_error("guarded buffer: mprotect failed");
    }
    return guard;
}

void unmap_with_guard(unsigned char* map, size_t mapSize)
{
    mapping_cache().give(map, mapSize);
}

} // namespace

GuardedBuffer::GuardedBuffer(size_t capacity) : m_capacity(capacity)
{
    // Room for the head canary and the line offset on top of the tail.
    m_guard = map_with_guard(capacity + 5 * kCanary, m_map, m_mapSize);
}

GuardedBuffer::~GuardedBuffer()
{
    unmap_with_guard(m_map, m_mapSize);
}

unsigned char* GuardedBuffer::place(size_t n, size_t offset, uint8_t fill)
{
    if (n > m_capacity)
        throw std::invalid_argument("guarded buffer: block larger than the capacity");
    unsigned char* start;
    if (offset == kEndAtGuard) {
        start = m_guard - n;
    } else {
        // At least one canary line after the block, the rest up to the page.
        const auto latest = reinterpret_cast<uintptr_t>(m_guard - kCanary - n - 63);
        start = reinterpret_cast<unsigned char*>((latest & ~uintptr_t{63}) + (offset & 63));
    }
    m_block = start;
    m_size = n;
    write_canaries(start - kCanary, start);
    std::memset(start, fill, n);
    write_canaries(start + n, m_guard);
    return start;
}

std::optional<ptrdiff_t> GuardedBuffer::damaged_canary() const
{
    if (const unsigned char* p = first_damaged(m_block - kCanary, m_block))
        return p - m_block;
    if (const unsigned char* p = first_damaged(m_block + m_size, m_guard))
        return p - m_block;
    return std::nullopt;
}

GuardedPlane::GuardedPlane(size_t widthBytes, size_t height, size_t padding, bool negativeStride, size_t offset)
    : m_width(widthBytes), m_height(height), m_pitch(widthBytes + padding)
{
    m_stride = negativeStride ? -static_cast<ptrdiff_t>(m_pitch) : static_cast<ptrdiff_t>(m_pitch);
    // The span from the lowest row's start to the highest row's last byte.
    const size_t span = height == 0 ? 0 : (height - 1) * m_pitch + widthBytes;
    unsigned char* guard = map_with_guard(span + 3 * GuardedBuffer::kCanary, m_map, m_mapSize);
    if (offset == kEndAtGuard) {
        m_lowest = guard - span;
    } else {
        const auto latest = reinterpret_cast<uintptr_t>(guard - span - 63);
        m_lowest = reinterpret_cast<unsigned char*>((latest & ~uintptr_t{63}) + (offset & 63));
    }
    m_origin = negativeStride && height > 0 ? m_lowest + (height - 1) * m_pitch : m_lowest;
    write_canaries(m_lowest - GuardedBuffer::kCanary, guard);
    fill(0);
}

GuardedPlane::~GuardedPlane()
{
    unmap_with_guard(m_map, m_mapSize);
}

void GuardedPlane::fill(uint8_t value)
{
    for (size_t y = 0; y < m_height; ++y)
        std::memset(row(y), value, m_width);
}

void GuardedPlane::fill_random(std::mt19937_64& rng)
{
    for (size_t y = 0; y < m_height; ++y)
        qvts::fill_random(row(y), m_width, rng);
}

bool GuardedPlane::same_pixels(const GuardedPlane& other) const
{
    if (other.m_width != m_width || other.m_height != m_height)
        return false;
    for (size_t y = 0; y < m_height; ++y)
        if (std::memcmp(row(y), other.row(y), m_width) != 0)
            return false;
    return true;
}

GuardedPlane::Damage GuardedPlane::first_difference(const GuardedPlane& other) const
{
    for (size_t y = 0; y < m_height; ++y)
        if (const ptrdiff_t x = qvts::first_difference(row(y), other.row(y), m_width); x >= 0)
            return {static_cast<ptrdiff_t>(y), x};
    return {-1, 0};
}

void GuardedPlane::copy_from(const GuardedPlane& other)
{
    for (size_t y = 0; y < m_height; ++y)
        std::memcpy(row(y), other.row(y), m_width);
}

GuardedPlane::Damage GuardedPlane::damaged_canary() const
{
    const unsigned char* begin = m_lowest - GuardedBuffer::kCanary;
    const unsigned char* end = m_map + m_mapSize - page_size();
    for (const unsigned char* p = begin; p < end; ++p) {
        const ptrdiff_t fromLowest = p - m_lowest;
        // Inside a row's data?
        // Rows of no bytes and no padding hold no data: every byte is a canary.
        if (fromLowest >= 0 && m_height > 0 && m_pitch > 0) {
            const auto memRow = static_cast<size_t>(fromLowest) / m_pitch;
            const auto col = static_cast<size_t>(fromLowest) % m_pitch;
            if (memRow < m_height && col < m_width)
                continue;
        }
        if (*p == canary_at(p))
            continue;
        // Name the damage by the nearest row in memory, as the kernel counts rows.
        ptrdiff_t memRow = fromLowest < 0 || m_pitch == 0 ? 0 : fromLowest / static_cast<ptrdiff_t>(m_pitch);
        if (memRow >= static_cast<ptrdiff_t>(m_height))
            memRow = static_cast<ptrdiff_t>(m_height) - 1;
        const ptrdiff_t x = fromLowest - memRow * static_cast<ptrdiff_t>(m_pitch);
        const ptrdiff_t y = m_stride < 0 ? static_cast<ptrdiff_t>(m_height) - 1 - memRow : memRow;
        return {y < 0 ? 0 : y, x};
    }
    return {-1, 0};
}

uint64_t test_seed()
{
    static const uint64_t seed = [] {
        uint64_t s;
        if (const char* env = std::getenv("QV_TEST_SEED"); env && *env)
            s = std::strtoull(env, nullptr, 0);
        else
            s = (uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
        std::printf("random seed %llu (set QV_TEST_SEED to repeat)\n", static_cast<unsigned long long>(s));
        return s;
    }();
    return seed;
}

std::mt19937_64& test_rng()
{
    static std::mt19937_64 rng(test_seed());
    return rng;
}

void fill_random(void* p, size_t n, std::mt19937_64& rng)
{
    auto* d = static_cast<unsigned char*>(p);
    while (n >= 8) {
        const uint64_t v = rng();
        std::memcpy(d, &v, 8);
        d += 8;
        n -= 8;
    }
    if (n != 0) {
        const uint64_t v = rng();
        std::memcpy(d, &v, n);
    }
}

} // namespace qvts

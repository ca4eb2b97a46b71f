// The positioned byte buffer.
#include "util/VBuffRW.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace util {

// Reads and writes a growing byte buffer through one shared position. Read stops at the end and
// returns the bytes copied, 0 if none are left. Since Write leaves the position behind its last
// byte, SetPos must step back before that data can be read.
uint32_t VBuffRW::Read(void* dest, uint32_t count) {
    const uint32_t size = Bytes();
    if (m_pos >= size) return 0;
    const uint32_t n = std::min(count, size - m_pos);
    std::memcpy(dest, data() + m_pos, n);
    m_pos += n;
    return n;
}

void VBuffRW::Write(const void* src, uint32_t count) {
    const auto* bytes = static_cast<const unsigned char*>(src);
    const uint32_t size = Bytes();
    // With 10 bytes, position 8 and count 5, two are overwritten and three appended.
    if (m_pos < size) {
        const uint32_t k = std::min(count, size - m_pos);
        std::memcpy(data() + m_pos, bytes, k);
        m_pos += k;
        bytes += k;
        count -= k;
    }
    if (count == 0) return;
    if (static_cast<uint64_t>(this->size()) + count > std::numeric_limits<uint32_t>::max())
        throw std::length_error("VBuffRW: 4 GiB reached");
    insert(end(), bytes, bytes + count);
    m_pos = Bytes();
}

void VBuffRW::Clear() {
    clear();
    m_pos = 0;
}

uint32_t VBuffRW::Bytes() const {
    return static_cast<uint32_t>(size());
}

// Clamps to the end and returns the old position, so a caller can restore it.
uint32_t VBuffRW::SetPos(uint32_t pos) {
    const uint32_t before = m_pos;
    m_pos = std::min(pos, Bytes());
    return before;
}

}  // namespace util

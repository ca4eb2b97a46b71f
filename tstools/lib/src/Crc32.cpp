// CRC-32/MPEG-2, table driven, one byte per step.
#include "util/Crc32.h"

namespace util {

uint32_t Crc32::update(const unsigned char* data, size_t n) {
    uint32_t state = m_state;
    for (size_t i = 0; i < n; ++i) state = (state << 8) ^ crc_table[((state >> 24) ^ data[i]) & 0xFF];
    m_state = state;
    return state;
}

uint32_t Crc32::update_r(const unsigned char* data, size_t n) {
    uint32_t state = m_state;
    while (n > 0) {
        --n;
        state = (state << 8) ^ crc_table[((state >> 24) ^ data[n]) & 0xFF];
    }
    m_state = state;
    return state;
}

uint32_t crc32(const unsigned char* data, size_t n) {
    Crc32 crc;
    return crc.update(data, n);
}

}  // namespace util

// The packet builder: payload in, stuffing out.
#include "util/TPBuild.h"

#include <algorithm>
#include <cstring>

namespace util {

namespace {
// Collects payload behind the packet header and turns the room left over into adaptation-field
// stuffing. The payload start is worked out from the header on each call, while m_count holds the
// payload length. Open starts a packet and Close ends it by pushing the payload against the
// packet's end.
constexpr unsigned char kAdaptation = 0x20;
}  // namespace

unsigned TPBuild::PayloadStart() const {
    const unsigned start = (data[3] & kAdaptation) ? 5u + data[4] : 4u;
    // The clamp makes FreeRoom report 0 when the field length runs past the packet.
    return std::min<unsigned>(start, kSize);
}

unsigned TPBuild::FreeRoom() const {
    const unsigned used = PayloadStart() + m_count;
    return used < kSize ? kSize - used : 0;
}

void TPBuild::Open() {
    data[1] = 0;
    data[3] = 0x10;
    m_count = 0;
}

bool TPBuild::Put(unsigned char b) {
    if (FreeRoom() == 0) return false;
    data[PayloadStart() + m_count] = b;
    ++m_count;
    return true;
}

// Advances src and shrinks size by what fitted, so the caller can carry the rest into the next
// packet.
void TPBuild::Put(const unsigned char*& src, unsigned int& size) {
    const unsigned n = std::min(FreeRoom(), size);
    if (n == 0) return;
    std::memcpy(data + PayloadStart() + m_count, src, n);
    m_count = static_cast<uint8_t>(m_count + n);
    src += n;
    size -= n;
}

void TPBuild::Set(unsigned char value, unsigned char index) {
    const unsigned at = PayloadStart() + index;
    if (at < kSize) data[at] = value;
}

// Opens a gap of n bytes before the payload; the gap keeps its old bytes until Set fills it.
bool TPBuild::Insert(unsigned int n) {
    if (n == 0 || FreeRoom() < n) return n == 0;
    const unsigned start = PayloadStart();
    std::memmove(data + start + n, data + start, m_count);
    m_count = static_cast<uint8_t>(m_count + n);
    return true;
}

bool TPBuild::Inject(const PCR& pcr) {
    const unsigned start = PayloadStart();
    unsigned shift = 0;
    if (data[3] & kAdaptation) {
        // Length 1 means flags only, so the PCR adds 6 bytes; without a field, length and flags
        // bytes make it 8.
        if (data[4] != 1 || FreeRoom() < 6) return false;
        shift = 6;
    } else {
        if (FreeRoom() < 8) return false;
        shift = 8;
    }
    // The payload moves first because set_PCR overwrites its old place.
    std::memmove(data + start + shift, data + start, m_count);
    set_PCR(pcr);
    return true;
}

void TPBuild::Close() {
    const unsigned start = PayloadStart();
    if (!(data[3] & kAdaptation)) {
        const unsigned k = FreeRoom();
        if (k == 0) return;
        data[3] |= 0x30;
        std::memmove(data + start + k, data + start, m_count);
        // One spare byte becomes a lone length of 0; ten become length 9, a flags byte and eight
        // 0xFF.
        data[4] = static_cast<unsigned char>(k - 1);
        if (k >= 2) data[5] = 0;
        if (k >= 3) std::memset(data + 6, 0xFF, k - 2);
        return;
    }
    const unsigned k = FreeRoom();
    if (k == 0) return;
    data[4] = static_cast<unsigned char>(data[4] + k);
    std::memmove(data + start + k, data + start, m_count);
    std::memset(data + start, 0xFF, k);
}

}  // namespace util

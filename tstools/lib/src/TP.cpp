// The special forms of a transport packet and its PCR field.
#include "util/TP.h"

#include "util/Panic.h"

#include <cstring>

namespace util {

namespace {
// Edits the header and adaptation field of a packet in place. Bit 0x20 of byte 3 tells whether an
// adaptation field exists; set_discont and set_PCR create one if it is absent. They do not move
// payload, so room must be made first, as TPBuild::Inject does.
constexpr unsigned char kAdaptation = 0x20;
constexpr unsigned char kPcrFlag = 0x10;
constexpr unsigned char kDiscontinuity = 0x80;
}  // namespace

void TP::set_NULL() {
    data[1] = 0x1F;
    data[2] = 0xFF;
    data[3] = 0x10;
    std::memset(data + 4, 0xFF, kSize - 4);
}

void TP::set_no_data() {
    // The mask keeps the scrambling bits and continuity counter. Length 183 then covers everything
    // after the length byte.
    data[3] = static_cast<unsigned char>((data[3] & 0xCF) | kAdaptation);
    data[4] = 183;
    data[5] = 0;
    std::memset(data + 6, 0xFF, kSize - 6);
}

void TP::set_discont() {
    if (!(data[3] & kAdaptation)) {
        data[3] |= 0x30;
        data[4] = 1;
        data[5] = kDiscontinuity;
        return;
    }
    // A field of length 0 has no flags byte, so byte 5 would already be payload.
    if (data[4] == 0) Panic::Fatal("Fatal error!");
    data[5] |= kDiscontinuity;
}

void TP::set_PCR(const PCR& pcr) {
    if (!(data[3] & kAdaptation)) {
        data[3] |= 0x30;
        data[4] = 7;
        data[5] = kPcrFlag;
    } else {
        // Seven bytes are the flags plus six of PCR.
        if (data[4] < 7) data[4] = 7;
        data[5] |= kPcrFlag;
    }
    const int64_t ticks = pcr_norm(pcr).count();
    const uint64_t base = static_cast<uint64_t>(ticks / 300);
    const unsigned extension = static_cast<unsigned>(ticks % 300);
    data[6] = static_cast<unsigned char>(base >> 25);
    data[7] = static_cast<unsigned char>(base >> 17);
    data[8] = static_cast<unsigned char>(base >> 9);
    data[9] = static_cast<unsigned char>(base >> 1);
    // This byte holds the base's lowest bit, six reserved ones and the extension's ninth bit:
    // extension 299 (0x12B) puts 1 here and 0x2B in the next byte.
    data[10] = static_cast<unsigned char>((base & 1) << 7 | 0x7E | extension >> 8);
    data[11] = static_cast<unsigned char>(extension & 0xFF);
}

void TP::get_PCR(PCR& out) const {
    const uint64_t base = uint64_t{data[6]} << 25 | uint64_t{data[7]} << 17 | uint64_t{data[8]} << 9 |
                          uint64_t{data[9]} << 1 | uint64_t{data[10]} >> 7;
    const unsigned extension = (unsigned{data[10]} & 1) << 8 | data[11];
    out = PCR(static_cast<int64_t>(base * 300 + extension));
}

}  // namespace util

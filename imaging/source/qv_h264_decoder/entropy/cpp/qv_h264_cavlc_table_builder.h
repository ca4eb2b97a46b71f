// Builds the CAVLC lookup levels at compile time from the code lists of ITU-T
// H.264 clause 9.2, so that the tables hold the standard's codes and nothing
// else. A list that is not prefix-free, or a code that fits no level, stops the
// compilation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qv_h264_decoder/entropy/qv_h264_decode_coeffs_cavlc.h"

namespace QuovantSoftware::cavlc_tables {

// A code as the standard prints it, most significant bit first, and the value
// it decodes to.
struct Code {
    uint8_t value;
    std::string_view bits;
};

constexpr uint32_t LeadingZeros(std::string_view bits) {
    uint32_t n = 0;
    while (n < bits.size() && bits[n] == '0')
        ++n;
    return n;
}

constexpr uint32_t BitsValue(std::string_view bits, size_t from, size_t count) {
    uint32_t v = 0;
    for (size_t i = from; i < from + count; ++i)
        v = (v << 1) | (bits[i] == '1' ? 1u : 0u);
    return v;
}

// The level of a chain that starts peeking after `prefix` zeros (the extraBits
// of the levels before it). It takes the codes that begin with those zeros;
// unless it is the chain's last level, codes beginning with prefix + extraBits
// zeros go on to the next level and the rows under that run hold {0, 0}. Rows
// that no code reaches hold {invalidLength, 0}. A code longer than the level
// (counted from its start) fills the one row of its first addrLength bits.
template <size_t Rows, size_t N>
constexpr std::array<H264_CAVLC_TABLE_ELEMENT, Rows> BuildLevel(const std::array<Code, N>& codes, uint32_t prefix,
                                                                uint32_t extraBits, bool last, uint8_t invalidLength) {
    constexpr uint32_t addrLength = [] {
        uint32_t n = 0;
        while ((size_t(1) << n) < Rows)
            ++n;
        return n;
    }();
    static_assert((size_t(1) << addrLength) == Rows);
    std::array<H264_CAVLC_TABLE_ELEMENT, Rows> rows{};
    std::array<bool, Rows> taken{};
    const size_t continuation = last ? 0 : (size_t(1) << (addrLength - extraBits));
    for (size_t r = 0; r < Rows; ++r) {
        rows[r] = H264_CAVLC_TABLE_ELEMENT{r < continuation ? uint8_t(0) : invalidLength, 0};
        taken[r] = r < continuation;
    }
    for (const Code& c : codes) {
        const uint32_t zeros = LeadingZeros(c.bits);
        if (zeros < prefix)
            continue;  // an earlier level's code
        if (!last && zeros >= prefix + extraBits)
            continue;  // a later level's code
        const uint32_t rel = uint32_t(c.bits.size()) - prefix;
        size_t first;
        size_t count;
        if (rel <= addrLength) {
            first = size_t(BitsValue(c.bits, prefix, rel)) << (addrLength - rel);
            count = size_t(1) << (addrLength - rel);
        } else {
            first = BitsValue(c.bits, prefix, addrLength);
            count = 1;
        }
        for (size_t r = first; r < first + count; ++r) {
            if (taken[r])
                throw "CAVLC code list is not prefix-free";
            taken[r] = true;
            rows[r] = H264_CAVLC_TABLE_ELEMENT{uint8_t(rel), c.value};
        }
    }
    return rows;
}

// A coeff_token value from the standard's columns.
constexpr uint8_t Token(uint32_t totalCoeff, uint32_t trailingOnes) {
    return uint8_t(totalCoeff * 4 + trailingOnes);
}

}  // namespace QuovantSoftware::cavlc_tables

// Test-only: "QVTH" segment tables for baseline JPEG pictures made by other
// encoders. A small Huffman walker of its own (from the picture's DHT
// tables, no library code) finds the bit position and the DC predictions at
// the start of every MCU row, so that a cjpeg picture can be cut into
// entries the parallel decoder runs side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "qvmj/qvmj_stream.h"

namespace qvmj_test {

namespace detail {

struct Huffman {
    int minCode[17] = {}, maxCode[17] = {}, valPtr[17] = {};
    std::vector<uint8_t> values;
    bool defined = false;
};

// Reads the entropy bytes bit by bit, stepping over the stuffed zero after
// each 0xFF, and knows at every moment which byte holds the next bit.
struct BitWalker {
    const uint8_t* data;
    size_t size;
    size_t byte = 0;
    int used = 0; // bits of data[byte] already taken
    bool overrun = false;

    void Normalize()
    {
        if (used == 8) {
            byte += (data[byte] == 0xFF && byte + 1 < size && data[byte + 1] == 0) ? 2 : 1;
            used = 0;
        }
    }
    int Bit()
    {
        Normalize();
        if (byte >= size) {
            overrun = true;
            return 0;
        }
        return (data[byte] >> (7 - used++)) & 1;
    }
    int Bits(int n)
    {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 1 | Bit();
        return v;
    }
    int Decode(const Huffman& h)
    {
        int code = 0;
        for (int len = 1; len <= 16; ++len) {
            code = code << 1 | Bit();
            if (h.maxCode[len] >= 0 && code <= h.maxCode[len] && code >= h.minCode[len])
                return h.values[size_t(h.valPtr[len] + code - h.minCode[len])];
        }
        overrun = true;
        return 0;
    }
};

inline uint16_t BE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

} // namespace detail

// Where the scan's last bit lies: `byte` (from the first byte of the scan) is
// the first byte that holds no scan bit when `used` is 0, else the byte whose
// high `used` bits end the scan.
struct ScanEnd {
    size_t byte = 0;
    int used = 0;
};

// The table of `entries` segments (rows shared out evenly) of a baseline
// 4:2:2 or 4:2:0 picture, or nothing when the picture is not one the walker
// understands; `end`, when given, receives where the scan ends.
inline std::optional<std::vector<QuovantSoftware::qvmj::APP1_ENTRY>> SegmentTableOf(const std::vector<uint8_t>& jpeg,
                                                                                    uint32_t entries,
                                                                                    ScanEnd* end = nullptr)
{
    using namespace detail;
    Huffman tables[2][4]; // [class][id]
    uint32_t width = 0, height = 0, lumaH = 0, lumaV = 0;
    uint8_t compIds[3] = {}, dcSel[3] = {}, acSel[3] = {};
    size_t scan = 0;
    for (size_t i = 2; i + 4 <= jpeg.size() && scan == 0;) {
        if (jpeg[i] != 0xFF)
            return std::nullopt;
        const uint8_t marker = jpeg[i + 1];
        const size_t length = BE16(&jpeg[i + 2]);
        if (i + 2 + length > jpeg.size())
            return std::nullopt;
        const uint8_t* p = &jpeg[i + 4];
        if (marker == 0xC4) {
            for (size_t at = 0; at + 17 <= length - 2;) {
                Huffman& h = tables[p[at] >> 4 & 1][p[at] & 3];
                const uint8_t* counts = p + at + 1;
                size_t total = 0;
                for (int l = 0; l < 16; ++l)
                    total += counts[l];
                h.values.assign(p + at + 17, p + at + 17 + total);
                int code = 0, k = 0;
                for (int l = 1; l <= 16; ++l) {
                    h.valPtr[l] = k;
                    h.minCode[l] = code;
                    code += counts[l - 1];
                    k += counts[l - 1];
                    h.maxCode[l] = counts[l - 1] ? code - 1 : -1;
                    code <<= 1;
                }
                h.defined = true;
                at += 17 + total;
            }
        } else if (marker == 0xC0) {
            height = BE16(p + 1);
            width = BE16(p + 3);
            if (p[5] != 3)
                return std::nullopt;
            for (int c = 0; c < 3; ++c)
                compIds[c] = p[6 + 3 * c];
            lumaH = p[7] >> 4;
            lumaV = p[7] & 15;
        } else if (marker == 0xDA) {
            if (p[0] != 3)
                return std::nullopt;
            for (int c = 0; c < 3; ++c) {
                if (p[1 + 2 * c] != compIds[c])
                    return std::nullopt;
                dcSel[c] = p[2 + 2 * c] >> 4 & 3;
                acSel[c] = p[2 + 2 * c] & 3;
            }
            scan = i + 2 + length;
        }
        i += 2 + length;
    }
    if (scan == 0 || lumaH != 2 || (lumaV != 1 && lumaV != 2) || entries == 0)
        return std::nullopt;
    for (int c = 0; c < 3; ++c)
        if (!tables[0][dcSel[c]].defined || !tables[1][acSel[c]].defined)
            return std::nullopt;

    const uint32_t rows = (height + 8 * lumaV - 1) / (8 * lumaV);
    const uint32_t mcus = (width + 15) / 16;
    if (entries > rows)
        return std::nullopt;
    BitWalker w{jpeg.data() + scan, jpeg.size() - scan};
    int pred[3] = {0, 0, 0};
    std::vector<QuovantSoftware::qvmj::APP1_ENTRY> table;
    for (uint32_t row = 0; row < rows; ++row) {
        const uint32_t k = uint32_t(table.size());
        if (k < entries && row == k * rows / entries) {
            w.Normalize();
            const uint32_t last = (k + 1) * rows / entries;
            table.push_back({uint32_t(w.byte), uint16_t(8 - w.used),
                             {int16_t(pred[0]), int16_t(pred[1]), int16_t(pred[2])}, uint16_t(row),
                             uint16_t(last - row)});
        }
        for (uint32_t m = 0; m < mcus; ++m)
            for (int c = 0; c < 3; ++c)
                for (uint32_t b = 0; b < (c == 0 ? lumaH * lumaV : 1); ++b) {
                    const int s = w.Decode(tables[0][dcSel[c]]);
                    if (s > 0) {
                        int v = w.Bits(s);
                        if (v < (1 << (s - 1)))
                            v -= (1 << s) - 1;
                        pred[c] += v;
                    }
                    for (int i = 1; i < 64; ++i) {
                        const int rs = w.Decode(tables[1][acSel[c]]);
                        const int r = rs >> 4, sz = rs & 15;
                        if (sz == 0) {
                            if (r != 15)
                                break;
                            i += 15;
                            continue;
                        }
                        i += r;
                        w.Bits(sz);
                    }
                }
        if (w.overrun)
            return std::nullopt;
    }
    w.Normalize();
    if (end)
        *end = ScanEnd{w.byte, w.used};
    return table;
}

// The picture with a "QVTH" APP1 of the given entries right after its SOI.
inline std::vector<uint8_t> WithSegmentTable(const std::vector<uint8_t>& jpeg,
                                             const std::vector<QuovantSoftware::qvmj::APP1_ENTRY>& entries)
{
    const size_t length = 8 + 16 * entries.size();
    std::vector<uint8_t> seg = {jpeg[0], jpeg[1], 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length),
                                'Q', 'V', 'T', 'H', uint8_t(entries.size()), 0};
    for (const auto& e : entries) {
        auto le = [&seg](uint32_t v, int bytes) {
            for (int b = 0; b < bytes; ++b)
                seg.push_back(uint8_t(v >> (8 * b)));
        };
        le(e.byteOffset, 4);
        le(e.firstByteValidBits, 2);
        for (int16_t p : e.prediction)
            le(uint16_t(p), 2);
        le(e.startMbRow, 2);
        le(e.mbRowCount, 2);
    }
    seg.insert(seg.end(), jpeg.begin() + 2, jpeg.end());
    return seg;
}

} // namespace qvmj_test

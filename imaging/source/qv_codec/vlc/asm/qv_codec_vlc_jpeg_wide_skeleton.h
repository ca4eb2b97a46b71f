// The JPEG block decoders that keep the bit cache above 32 bits: one refill
// takes up to seven bytes at once when none of them is 0xFF, so a whole code
// and its value bits are always held; one look-up of the next kLookBits bits
// then gives the code's length, its run and, when they fit as well, its
// sign-extended value. Longer codes go through the three-level table the
// other rows use, so every bit pattern, valid or not, decodes as there.
// Everything has internal linkage, the tables are plain arrays built at
// compile time.
#pragma once

#include "qv_codec/vlc/qv_codec_vlc_rows.h"

#include <cstdint>
#include <cstring>

namespace {
namespace wide {

constexpr uint32_t kLookBits = 11;

struct Item {
    uint8_t length, run, level;
    constexpr bool operator==(const Item&) const = default;
};

// The three-level look-up of the other rows, by the next 16 bits (used
// while the tables are built; the decoder reads the copies in Tables).
constexpr Item item_of(bool luma, uint32_t bits)
{
    uint32_t i = bits >> 8;
    if (i >= 248)
        i = ((bits >> 4) & 127) < 120 ? 256 + ((bits >> 4) & 127) : 384 + (bits & 127);
    const auto& e = luma ? QuovantSoftware::codec::jpeg_decode::vlcLumaACTable[i]
                         : QuovantSoftware::codec::jpeg_decode::vlcChromaACTable[i];
    return {e.codeLength, e.run, static_cast<uint8_t>(e.levelLength)};
}

constexpr int32_t extend(uint32_t v, uint32_t s)
{
    return s == 0 ? 0 : ((v >> (s - 1)) & 1 ? static_cast<int32_t>(v) : static_cast<int32_t>(v) - (1 << s) + 1);
}

// An entry: bits 0-7 the bits to drop, 8-14 the step in scan position
// (run + 1), bit 15 set when the value bits still follow (then bits 16-31
// hold their count), else bits 16-31 the value itself. Zero: the code is
// longer than the look-up, or the patterns it covers do not agree.
constexpr uint32_t kValueFollows = 0x8000;

struct Lookup {
    uint32_t e[1u << kLookBits];
};
constexpr Lookup lookup(bool luma)
{
    Lookup t{};
    constexpr uint32_t rest = 16 - kLookBits;
    for (uint32_t p = 0; p < (1u << kLookBits); ++p) {
        const Item it = item_of(luma, p << rest);
        bool same = it.length > 0 && it.length <= kLookBits;
        for (uint32_t low = 1; same && low < (1u << rest); ++low)
            same = item_of(luma, p << rest | low) == it;
        if (!same)
            continue;
        const uint32_t step = it.run + 1u;
        if (it.length + it.level <= kLookBits) {
            const uint32_t bits = (p >> (kLookBits - it.length - it.level)) & ((1u << it.level) - 1);
            const int32_t v = extend(bits, it.level);
            t.e[p] = static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16 | step << 8 | (it.length + it.level);
        } else {
            t.e[p] = static_cast<uint32_t>(it.level) << 16 | kValueFollows | step << 8 | it.length;
        }
    }
    return t;
}
constexpr Lookup kLumaLookup = lookup(true);
constexpr Lookup kChromaLookup = lookup(false);

struct Tables {
    uint8_t zigzag[64];
    uint8_t acLength[2][512], acRun[2][512], acLevel[2][512]; // [luma]
    uint8_t lumaDcLength[32], lumaDcSize[32];
    uint8_t chromaDcLength[16], chromaDcSize[16];
};
constexpr Tables kTables = [] {
    Tables t{};
    for (int k = 0; k < 64; ++k)
        t.zigzag[k] = QuovantSoftware::codec::ReorderTable[k];
    for (int i = 0; i < 512; ++i)
        for (int luma = 0; luma < 2; ++luma) {
            const auto& e = luma ? QuovantSoftware::codec::jpeg_decode::vlcLumaACTable[i]
                                 : QuovantSoftware::codec::jpeg_decode::vlcChromaACTable[i];
            t.acLength[luma][i] = e.codeLength;
            t.acRun[luma][i] = e.run;
            t.acLevel[luma][i] = static_cast<uint8_t>(e.levelLength);
        }
    for (int i = 0; i < 32; ++i) {
        t.lumaDcLength[i] = QuovantSoftware::codec::jpeg_decode::vlcLumaDCLength[i].codeLength;
        t.lumaDcSize[i] = QuovantSoftware::codec::jpeg_decode::vlcLumaDCLength[i].value;
    }
    for (int i = 0; i < 16; ++i) {
        t.chromaDcLength[i] = QuovantSoftware::codec::jpeg_decode::vlcChromaDCLength[i].codeLength;
        t.chromaDcSize[i] = QuovantSoftware::codec::jpeg_decode::vlcChromaDCLength[i].value;
    }
    return t;
}();

// The cache in registers for one block, its n valid bits at the top of acc
// and zeros below them, so that a look-up needs one shift of acc and a code
// is dropped by shifting acc by the entry itself; written back at the end.
struct Reader {
    uint64_t acc;
    uint32_t n;
    const uint8_t* src;
    const uint8_t* end;

    Reader(const QV_DECODE_VLC_CONTEXT* c)
        : acc(c->numBits ? c->readyBits << (64 - c->numBits) : 0), n(c->numBits), src(c->pbSource),
          end(c->pbSourceEnd)
    {
    }
    void store(QV_DECODE_VLC_CONTEXT* c) const
    {
        c->readyBits = n ? acc >> (64 - n) : 0;
        c->numBits = n;
        c->pbSource = src;
    }

    // Next m bits, 1 to 32.
    uint32_t peek(uint32_t m) const { return static_cast<uint32_t>(acc >> (64 - m)); }
    void drop(uint32_t m)
    {
        acc <<= m;
        n -= m;
    }

    // Called below 32 bits held; leaves 56 to 63. Bytes past the end are
    // zeros; a 0xFF steps over the byte after it, as the other rows do.
    void refill()
    {
        if (end - src >= 8) {
            uint64_t raw;
            std::memcpy(&raw, src, 8);
            const uint32_t k = (63 - n) >> 3; // 4 to 7 bytes fit
            // A 0xFF byte is a zero byte of ~raw; the lowest one is always
            // flagged, so none flagged among the first k means none there.
            const uint64_t ff = (~raw - 0x0101010101010101u) & raw & 0x8080808080808080u;
            if ((ff & ((uint64_t{1} << (8 * k)) - 1)) == 0) {
                acc |= (__builtin_bswap64(raw) & ~uint64_t{0} << (64 - 8 * k)) >> n;
                src += k;
                n += 8 * k;
                return;
            }
        }
        while (n <= 55) {
            uint64_t b = 0;
            if (src < end) {
                b = *src;
                src += (b == 0xFF && src + 1 < end) ? 2 : 1;
            }
            acc |= b << (56 - n);
            n += 8;
        }
    }
};

template <bool Luma>
inline void decode_block(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDC, QV_DECODE_VLC_CONTEXT* c)
{
    Reader r(c);
    if (r.n < 32)
        r.refill();
    // The size of the DC difference, as the other rows read it.
    uint32_t size;
    const uint32_t p = r.peek(4);
    if (p < 15) {
        r.drop(Luma ? kTables.lumaDcLength[p] : kTables.chromaDcLength[p]);
        size = Luma ? kTables.lumaDcSize[p] : kTables.chromaDcSize[p];
    } else if (Luma) {
        const uint32_t q = 16 + (r.peek(8) & 15);
        r.drop(kTables.lumaDcLength[q]);
        size = kTables.lumaDcSize[q];
    } else {
        const uint32_t ones = static_cast<uint32_t>(__builtin_clz(~(r.peek(11) << 21) | 0x200000u));
        size = ones == 4 ? 5 : (ones >= 10 ? 11 : ones + 1);
        r.drop(size);
    }
    if (size == 0) {
        psBlock[0] = static_cast<int16_t>(*pDC);
    } else {
        const int32_t diff = extend(r.peek(size), size);
        r.drop(size);
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(*pDC) + static_cast<uint32_t>(diff));
        *pDC = v;
        psBlock[0] = static_cast<int16_t>(v);
    }
    const Lookup& t = Luma ? kLumaLookup : kChromaLookup;
    uint32_t idx = 0;
    for (;;) {
        if (r.n < 32)
            r.refill();
        const uint32_t e = t.e[r.peek(kLookBits)];
        uint32_t step = (e >> 8) & 0x7F;
        int32_t v = static_cast<int32_t>(e) >> 16;
        if (e & kValueFollows) [[unlikely]] {
            r.drop(e & 0xFF);
            const uint32_t s = e >> 16;
            v = extend(r.peek(s), s);
            r.drop(s);
        } else if (e == 0) [[unlikely]] {
            const uint32_t bits = r.peek(16);
            uint32_t i = bits >> 8;
            if (i >= 248)
                i = ((bits >> 4) & 127) < 120 ? 256 + ((bits >> 4) & 127) : 384 + (bits & 127);
            r.drop(kTables.acLength[Luma][i]);
            step = kTables.acRun[Luma][i] + 1u;
            const uint32_t s = kTables.acLevel[Luma][i];
            v = s ? extend(r.peek(s), s) : 0;
            r.drop(s);
        } else {
            // Both code and value fit the look-up: under 32 bits.
            r.drop(e & 63);
        }
        const uint32_t pos = idx + step;
        if (pos >= 63) [[unlikely]] {
            if (pos == 63)
                psBlock[kTables.zigzag[63]] = static_cast<int16_t>(v);
            *pNumLevels = pos == 63 ? 64 : idx + 1;
            break;
        }
        psBlock[kTables.zigzag[pos]] = static_cast<int16_t>(v);
        idx = pos;
    }
    r.store(c);
}

} // namespace wide
} // namespace

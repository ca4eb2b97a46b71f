// The DV block kernel families in the kernel check, decoding and encoding:
// each row against row 0 on blocks that are zero from numLevels on in their
// scan (the callers' promise; the weightings take any block), every level
// count, mode, QNO, class, weighting type and the steps in use, with 16-bit
// extremes, at line offsets and against a guard page.
#include "qv_dv/qv_dv_ac_code.h"
#include "qv_dv/qv_dv_block_families.h"
#include "qv_dv/qv_dv_encode_families.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <cstring>
#include <vector>
#include <random>
#include <string>

namespace {

using namespace QuovantSoftware;

enum class Fill { random16, small, max, min, alternating, zero };
constexpr Fill kFills[] = {Fill::random16, Fill::small, Fill::max, Fill::min, Fill::alternating, Fill::zero};
constexpr const char* kFillNames[] = {"random16", "small", "max", "min", "alternating", "zero"};

void fill_block(int16_t* b, Fill f, std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> any(-32768, 32767), small(-300, 300);
    for (int i = 0; i < 64; ++i) {
        int v = 0;
        switch (f) {
        case Fill::random16: v = any(rng); break;
        case Fill::small: v = small(rng); break;
        case Fill::max: v = 32767; break;
        case Fill::min: v = -32768; break;
        case Fill::alternating: v = (i & 1) ? 32767 : -32767; break;
        case Fill::zero: v = 0; break;
        }
        b[i] = static_cast<int16_t>(v);
    }
}

constexpr size_t kOffsets[] = {0, 2, 16, 48, qvts::kEndAtGuard};

std::string place_name(size_t o)
{
    return o == qvts::kEndAtGuard ? "atguard" : "off" + std::to_string(o);
}

// One block for each side at the same place; compare() is empty when both
// sides agree and neither wrote outside its 128 bytes.
struct BlockPair {
    qvts::GuardedBuffer a{256}, b{256};
    int16_t* pa;
    int16_t* pb;
    explicit BlockPair(size_t offset)
    {
        pa = reinterpret_cast<int16_t*>(a.place(128, offset));
        pb = reinterpret_cast<int16_t*>(b.place(128, offset));
    }
    std::string compare() const
    {
        for (int i = 0; i < 64; ++i)
            if (pa[i] != pb[i])
                return "index " + std::to_string(i) + ": reference " + std::to_string(pa[i]) + ", row " +
                       std::to_string(pb[i]);
        if (auto c = b.damaged_canary())
            return "row wrote outside the block at byte " + std::to_string(*c);
        if (auto c = a.damaged_canary())
            return "reference wrote outside the block at byte " + std::to_string(*c);
        return {};
    }
};

void prepare(BlockPair& bp, Fill f, uint32_t levels, uint32_t mo, std::mt19937_64& rng)
{
    fill_block(bp.pa, f, rng);
    for (uint32_t k = levels; k < 64; ++k)
        bp.pa[DVReorderTable[mo][k]] = 0;
    std::memcpy(bp.pb, bp.pa, 128);
}

template <class Check>
void check_dv(Check& c)
{
    std::uniform_int_distribution<size_t> pickOffset(0, std::size(kOffsets) - 1);
    for (uint32_t mo = 0; mo < 2; ++mo)
        for (uint32_t levels = 0; levels <= 64; ++levels)
            for (uint32_t qno = 0; qno < 16; ++qno)
                for (uint32_t cls = 0; cls < 4; ++cls)
                    for (Fill f : kFills) {
                        if (f == Fill::zero && (qno | cls) != 0)
                            continue;
                        const size_t o = kOffsets[pickOffset(c.rng())];
                        BlockPair bp(o);
                        prepare(bp, f, levels, mo, c.rng());
                        c.reference(bp.pa, levels, qno, cls, mo);
                        c.row(bp.pb, levels, qno, cls, mo);
                        if (auto e = bp.compare(); !e.empty())
                            c.fail("mo" + std::to_string(mo) + "_levels" + std::to_string(levels) + "_qno" +
                                       std::to_string(qno) + "_class" + std::to_string(cls) + "_" +
                                       kFillNames[static_cast<int>(f)] + "_" + place_name(o),
                                   e);
                    }
}

template <class Check>
void check_dv100(Check& c)
{
    // Every step of the table, and values beyond it where the 32-bit
    // products wrap.
    uint32_t steps[80];
    size_t n = 0;
    for (int q = 0; q < 16; ++q)
        for (int k = 0; k < 4; ++k)
            steps[n++] = DV100QuantizationSteps[q][k];
    for (uint32_t s : {0u, 255u, 1000u, 70000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        steps[n++] = s;
    std::uniform_int_distribution<size_t> pickOffset(0, std::size(kOffsets) - 1);
    for (uint32_t type = 0; type < 4; ++type)
        for (uint32_t levels = 0; levels <= 64; ++levels)
            for (size_t s = 0; s < n; ++s)
                for (Fill f : kFills) {
                    const size_t o = kOffsets[pickOffset(c.rng())];
                    BlockPair bp(o);
                    prepare(bp, f, levels, 0, c.rng());
                    const auto t = static_cast<eDV100WeightingType>(type);
                    c.reference(bp.pa, levels, t, steps[s]);
                    c.row(bp.pb, levels, t, steps[s]);
                    if (auto e = bp.compare(); !e.empty())
                        c.fail("type" + std::to_string(type) + "_levels" + std::to_string(levels) + "_step" +
                                   std::to_string(steps[s]) + "_" + kFillNames[static_cast<int>(f)] + "_" +
                                   place_name(o),
                               e);
                }
}

// Bits written first bit highest into a zeroed area, those past its end dropped.
struct CodeWriter {
    uint8_t* out;
    size_t bytes;
    size_t bit = 0;

    bool room() const { return bit < bytes * 8; }
    void put(uint32_t v, uint32_t n)
    {
        for (uint32_t i = n; i-- > 0 && room(); ++bit)
            if ((v >> i) & 1)
                out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
    // Code i of the table, with a random sign where it has one; past the table an escape with
    // a random 9-bit value.
    void code(size_t i, std::mt19937_64& rng)
    {
        if (i >= std::size(DVACCodes)) {
            put(0x7F, 7);
            put(static_cast<uint32_t>(rng() & 0x1FF), 9);
            return;
        }
        const DV_AC_CODE& c = DVACCodes[i];
        put(c.code, c.length);
        if (c.run >= 0 && c.amp > 0)
            put(rng() & 1, 1);
    }
};

// The AC decoder from states a segment decoder can reach: a block just
// started on its own area, or one carrying its last bits into another
// area whose stream stopped anywhere. The areas hold random bits or runs
// of valid codes (escapes, long zero runs, the end of block), and end at
// a guard page, so a row that fetches past its area faults.
std::vector<uint8_t> coded_bits(std::mt19937_64& rng, size_t bytes)
{
    std::vector<uint8_t> out(bytes, 0);
    CodeWriter w{out.data(), bytes};
    std::uniform_int_distribution<size_t> pick(0, std::size(DVACCodes) + 8);
    while (w.room())
        w.code(pick(rng), rng);
    return out;
}

struct AcSide {
    qvts::GuardedBuffer area{64}, coefficients{256};
    int16_t* block = nullptr;
    DV_BLOCK_CONTEXT b{};
    DV_STREAM_CONTEXT s{};
};

template <class Check>
void check_ac(Check& c)
{
    std::mt19937_64& rng = c.rng();
    static constexpr size_t kAreaBytes[] = {14, 12, 10, 8};
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 6000; ++round) {
        const size_t bytes = kAreaBytes[round % 4];
        std::vector<uint8_t> data(bytes);
        if (coin(rng))
            data = coded_bits(rng, bytes);
        else
            for (auto& v : data)
                v = static_cast<uint8_t>(rng());
        // The state: started fresh, or a carried block on a stream that
        // stopped after whole units (the fetched bits ready).
        const bool fresh = round % 3 == 0;
        const uint32_t carried = fresh ? 0 : static_cast<uint32_t>(rng() % 16);
        const uint16_t remain = static_cast<uint16_t>(rng() & ((1u << carried) - 1));
        const uint32_t lastIndex = fresh ? 0 : static_cast<uint32_t>(rng() % 64);
        const uint32_t mo = static_cast<uint32_t>(rng() & 1);
        const uint32_t units = static_cast<uint32_t>(bytes / 2);
        const uint32_t fetched = fresh ? 1 : static_cast<uint32_t>(rng() % (units + 1));
        // Ready: the last readyN bits of what was fetched; a fetch comes at
        // 15 bits or fewer, so up to 31 are ready.
        const uint32_t prefix = 16 * fetched;
        const uint32_t readyN = fresh ? 4 : static_cast<uint32_t>(rng() % ((prefix < 31 ? prefix : 31) + 1));
        uint32_t readyBits = 0;
        for (uint32_t i = prefix - readyN; i < prefix; ++i)
            readyBits = (readyBits << 1) | ((data[i / 8] >> (7 - i % 8)) & 1);
        AcSide side[2];
        for (AcSide& x : side) {
            uint8_t* a = x.area.place(bytes, qvts::kEndAtGuard);
            std::memcpy(a, data.data(), bytes);
            x.block = reinterpret_cast<int16_t*>(x.coefficients.place(128, 0));
            std::memset(x.block, 0, 128);
            x.b.psBlock = x.block;
            x.b.remainBits = remain;
            x.b.numRemainBits = static_cast<uint8_t>(carried);
            x.b.lastIndex = static_cast<uint8_t>(lastIndex);
            x.b.mo = static_cast<uint8_t>(mo);
            x.s.pbSource = a + 2 * fetched;
            x.s.readyBits = readyBits;
            x.s.numReadyBits = static_cast<uint8_t>(readyN);
            x.s.numAvailableBits = static_cast<uint8_t>(readyN + 16 * (units - fetched));
        }
        const eDVDecodeStatus ra = c.reference(&side[0].b, &side[0].s);
        const eDVDecodeStatus rb = c.row(&side[1].b, &side[1].s);
        std::string e;
        if (ra != rb)
            e = "status " + std::to_string(ra) + " against " + std::to_string(rb);
        for (int i = 0; i < 64 && e.empty(); ++i)
            if (side[0].block[i] != side[1].block[i])
                e = "coefficient " + std::to_string(i);
        const DV_BLOCK_CONTEXT &b0 = side[0].b, &b1 = side[1].b;
        const DV_STREAM_CONTEXT &s0 = side[0].s, &s1 = side[1].s;
        if (e.empty() && (b0.lastIndex != b1.lastIndex || b0.remainBits != b1.remainBits ||
                          b0.numRemainBits != b1.numRemainBits))
            e = "block context: lastIndex " + std::to_string(b0.lastIndex) + "/" + std::to_string(b1.lastIndex) +
                " remain " + std::to_string(b0.numRemainBits) + "/" + std::to_string(b1.numRemainBits);
        const auto off0 = s0.pbSource - side[0].area.data();
        const auto off1 = s1.pbSource - side[1].area.data();
        if (e.empty() && (off0 != off1 || s0.readyBits != s1.readyBits || s0.numReadyBits != s1.numReadyBits ||
                          s0.numAvailableBits != s1.numAvailableBits))
            e = "stream context: ready " + std::to_string(s0.numReadyBits) + "/" + std::to_string(s1.numReadyBits) +
                " available " + std::to_string(s0.numAvailableBits) + "/" + std::to_string(s1.numAvailableBits);
        if (e.empty())
            if (auto d = side[1].coefficients.damaged_canary())
                e = "row wrote outside the block at byte " + std::to_string(*d);
        if (!e.empty())
            c.fail("round" + std::to_string(round) + "_bytes" + std::to_string(bytes) +
                       (fresh ? "_fresh" : "_carried" + std::to_string(carried)),
                   e);
    }
}

// The segment decoder on whole segments of each layout: every area random
// bits, or runs of valid codes that end their blocks often, seldom or never
// (so that blocks overflow into the areas of their macroblock and of the
// segment, or find them full), behind headers whose mode, class and end of
// block vary. The segment ends at a guard page.
struct SegmentArea {
    uint8_t start, bytes;
    bool block; // starts with a block's header
};

std::vector<SegmentArea> segment_areas(uint32_t kind)
{
    switch (kind) {
    case 1: return {{4, 14, true}, {20, 12, false}, {32, 14, true}, {48, 12, false}, {60, 10, true}, {70, 10, true}};
    case 2:
        return {{4, 10, true},  {14, 10, true}, {24, 10, true}, {34, 10, true},
                {44, 10, true}, {54, 10, true}, {64, 8, true},  {72, 8, true}};
    default: return {{4, 14, true}, {18, 14, true}, {32, 14, true}, {46, 14, true}, {60, 10, true}, {70, 10, true}};
    }
}

void put_codes(std::mt19937_64& rng, uint8_t* out, size_t bytes, uint32_t eobOneIn)
{
    std::memset(out, 0, bytes);
    CodeWriter w{out, bytes};
    std::uniform_int_distribution<size_t> pick(0, std::size(DVACCodes) + 8);
    while (w.room()) {
        if (eobOneIn != 0 && rng() % eobOneIn == 0) {
            w.put(0b0110, 4);
            continue;
        }
        // Mostly the short codes, as in a picture.
        w.code(rng() % 4 == 0 ? pick(rng) : static_cast<size_t>(rng() % 24), rng);
    }
}

template <class Check>
void check_segment(Check& c)
{
    std::mt19937_64& rng = c.rng();
    constexpr size_t kSegmentBytes = 5 * 80;
    static constexpr uint32_t kBlocks[] = {30, 20, 40};
    static constexpr uint32_t kEob[] = {0, 3, 12, 40, 0};
    qvts::GuardedBuffer in{kSegmentBytes + 64}, outA{40 * 128 + 64}, outB{40 * 128 + 64};
    for (int round = 0; round < 3000; ++round) {
        const uint32_t kind = static_cast<uint32_t>(round % 3);
        const uint32_t eob = kEob[(round / 3) % std::size(kEob)];
        // Every fourth segment of random bits only; the others with
        // code runs in most areas.
        const bool noise = (round / 15) % 4 == 3;
        uint8_t* seg = in.place(kSegmentBytes, qvts::kEndAtGuard);
        for (size_t i = 0; i < kSegmentBytes; ++i)
            seg[i] = static_cast<uint8_t>(rng());
        if (!noise)
            for (uint32_t j = 0; j < 5; ++j)
                for (const SegmentArea& a : segment_areas(kind)) {
                    if (rng() % 8 == 0)
                        continue;
                    uint8_t* p = seg + j * 80 + a.start;
                    if (!a.block) {
                        put_codes(rng, p, a.bytes, eob);
                        continue;
                    }
                    // DC, mode and class random in the first 12 bits; the
                    // codes from bit 12 on, the header's last four bits, at
                    // times with an end of block there.
                    uint8_t codes[16];
                    put_codes(rng, codes, a.bytes, eob);
                    if (rng() % 6 == 0)
                        codes[0] = static_cast<uint8_t>((codes[0] & 0x0F) | 0x60);
                    const auto header = static_cast<uint32_t>(rng() & 0xFFF);
                    std::memset(p, 0, a.bytes);
                    for (size_t bit = 0; bit < size_t{a.bytes} * 8; ++bit) {
                        const uint32_t v = bit < 12 ? (header >> (11 - bit)) & 1
                                                    : (codes[(bit - 12) / 8] >> (7 - (bit - 12) % 8)) & 1;
                        p[bit / 8] |= static_cast<uint8_t>(v << (7 - bit % 8));
                    }
                }
        const size_t n = kBlocks[kind] * 64;
        auto* a = reinterpret_cast<int16_t*>(outA.place(n * 2, 0));
        auto* b = reinterpret_cast<int16_t*>(outB.place(n * 2, 0));
        std::memset(a, 0, n * 2);
        std::memset(b, 0, n * 2);
        uint32_t levelsA[40], levelsB[40];
        std::memset(levelsA, 0xA5, sizeof levelsA);
        std::memset(levelsB, 0xA5, sizeof levelsB);
        c.reference(a, levelsA, seg, kind);
        c.row(b, levelsB, seg, kind);
        std::string e;
        for (uint32_t k = 0; k < 40 && e.empty(); ++k)
            if (levelsA[k] != levelsB[k])
                e = "block " + std::to_string(k) + ": levels " + std::to_string(levelsA[k]) + " against " +
                    std::to_string(levelsB[k]);
        for (size_t i = 0; i < n && e.empty(); ++i)
            if (a[i] != b[i])
                e = "block " + std::to_string(i / 64) + " coefficient " + std::to_string(i % 64);
        if (e.empty())
            if (auto d = outB.damaged_canary())
                e = "row wrote outside the blocks at byte " + std::to_string(*d);
        if (!e.empty())
            c.fail("round" + std::to_string(round) + "_kind" + std::to_string(kind) + "_eob" + std::to_string(eob) +
                       (noise ? "_noise" : ""),
                   e);
    }
}

// ---- The block encoding families. The weightings: blocks and maxima for
// any input, one to four blocks. The AC writer and the bit copy have their
// reference row only. ----

struct Side {
    qvts::GuardedBuffer blocks{4 * 128 + 64}, maxima{64};
    int16_t* b = nullptr;
    uint32_t* m = nullptr;
};

// Empty when both sides agree and neither wrote outside its blocks.
template <class Run>
std::string run_pair(uint32_t numBlocks, size_t offset, Fill f, std::mt19937_64& rng, Run run)
{
    Side s[2];
    for (Side& x : s) {
        x.b = reinterpret_cast<int16_t*>(x.blocks.place(128 * numBlocks, offset));
        x.m = reinterpret_cast<uint32_t*>(x.maxima.place(4 * numBlocks, qvts::kEndAtGuard));
    }
    for (uint32_t k = 0; k < numBlocks; ++k)
        fill_block(s[0].b + 64 * k, f, rng);
    std::memcpy(s[1].b, s[0].b, 128 * numBlocks);
    run(s[0].b, s[0].m, s[1].b, s[1].m);
    for (uint32_t i = 0; i < 64 * numBlocks; ++i)
        if (s[0].b[i] != s[1].b[i])
            return "coefficient " + std::to_string(i) + ": reference " + std::to_string(s[0].b[i]) + ", row " +
                   std::to_string(s[1].b[i]);
    for (uint32_t k = 0; k < numBlocks; ++k)
        if (s[0].m[k] != s[1].m[k])
            return "maximum of block " + std::to_string(k) + ": reference " + std::to_string(s[0].m[k]) +
                   ", row " + std::to_string(s[1].m[k]);
    if (auto d = s[1].blocks.damaged_canary())
        return "row wrote outside the blocks at byte " + std::to_string(*d);
    if (auto d = s[1].maxima.damaged_canary())
        return "row wrote outside the maxima at byte " + std::to_string(*d);
    return {};
}

template <class Check>
void check_weight_dv(Check& c)
{
    for (uint32_t mode = 0; mode < 2; ++mode)
        for (Fill f : kFills)
            for (size_t o : kOffsets)
                for (int round = 0; round < (f == Fill::random16 || f == Fill::small ? 40 : 1); ++round) {
                    auto e = run_pair(1, o, f, c.rng(), [&](int16_t* a, uint32_t* ma, int16_t* b, uint32_t* mb) {
                        c.reference(a, ma, mode);
                        c.row(b, mb, mode);
                    });
                    if (!e.empty())
                        c.fail("mode" + std::to_string(mode) + "_" + kFillNames[static_cast<int>(f)] + "_" +
                                   place_name(o),
                               e);
                }
}

template <class Check>
void check_weight_dv100(Check& c)
{
    for (uint32_t type = 0; type < 4; ++type)
        for (uint32_t n = 1; n <= 4; ++n)
            for (Fill f : kFills)
                for (size_t o : kOffsets)
                    for (int round = 0; round < (f == Fill::random16 || f == Fill::small ? 20 : 1); ++round) {
                        const auto t = static_cast<eDV100WeightingType>(type);
                        auto e = run_pair(n, o, f, c.rng(), [&](int16_t* a, uint32_t* ma, int16_t* b, uint32_t* mb) {
                            c.reference(a, ma, t, n);
                            c.row(b, mb, t, n);
                        });
                        if (!e.empty())
                            c.fail("type" + std::to_string(type) + "_blocks" + std::to_string(n) + "_" +
                                       kFillNames[static_cast<int>(f)] + "_" + place_name(o),
                                   e);
                    }
}

// The AC writer from a block's header on, areas of every size, blocks with
// runs and escapes; status, bytes and context equal.
template <class Check>
void check_encode_ac(Check& c)
{
    std::mt19937_64& rng = c.rng();
    for (int round = 0; round < 3000; ++round) {
        int16_t block[64] = {};
        const uint32_t n = static_cast<uint32_t>(rng() % 65);
        const uint32_t density = 1 + static_cast<uint32_t>(rng() % 8);
        for (uint32_t i = 1; i < n; ++i)
            if (rng() % density == 0) {
                const int m = rng() % 8 == 0 ? static_cast<int>(rng() % 400) : 1 + static_cast<int>(rng() % 6);
                block[DVReorderTable[0][i]] = static_cast<int16_t>(rng() % 2 ? m : -m);
            }
        const int16_t area = static_cast<int16_t>(64 + 16 * (rng() % 4));
        uint8_t out[2][1040];
        DV_STREAM_ENC_CONTEXT s[2];
        eDVEncodeStatus st[2];
        const DV_BLOCK_ENC_CONTEXT b{block, static_cast<uint8_t>(n), 0, 0, 0};
        for (int k = 0; k < 2; ++k) {
            std::memset(out[k], 0x5A, sizeof out[k]);
            s[k] = {out[k], 0xABC00000u, 20, 0, static_cast<int16_t>(area - 12)};
            st[k] = k == 0 ? c.reference(&s[k], &b) : c.row(&s[k], &b);
        }
        std::string e;
        if (st[0] != st[1])
            e = "status " + std::to_string(st[0]) + " against " + std::to_string(st[1]);
        else if (std::memcmp(out[0], out[1], sizeof out[0]) != 0)
            e = "bytes differ";
        else if (s[0].pbDestination - out[0] != s[1].pbDestination - out[1] || s[0].readyBits != s[1].readyBits ||
                 s[0].numReadyBits != s[1].numReadyBits || s[0].numAvailableBits != s[1].numAvailableBits)
            e = "context differs";
        if (!e.empty())
            c.fail("round" + std::to_string(round) + "_levels" + std::to_string(n), e);
    }
}

// A donor's overflow into a recipient, every room and overflow size.
template <class Check>
void check_copy(Check& c)
{
    std::mt19937_64& rng = c.rng();
    for (int round = 0; round < 3000; ++round) {
        uint8_t donorBytes[128], out[2][130];
        for (auto& v : donorBytes)
            v = static_cast<uint8_t>(rng());
        const auto used = static_cast<uint32_t>(rng() % 32);
        const int16_t room = static_cast<int16_t>(1 + rng() % 112);
        const int16_t bits = static_cast<int16_t>(1 + rng() % 900);
        const uint32_t start = static_cast<uint32_t>(rng());
        DV_STREAM_ENC_CONTEXT r[2], d[2];
        eDVEncodeStatus st[2];
        for (int k = 0; k < 2; ++k) {
            std::memset(out[k], 0x5A, sizeof out[k]);
            r[k] = {out[k], used ? start & ~((1u << (32 - used)) - 1) : 0, static_cast<uint8_t>(32 - used), 0, room};
            d[k] = {donorBytes, 0, 0, 0, bits};
            st[k] = k == 0 ? c.reference(&r[k], &d[k]) : c.row(&r[k], &d[k]);
        }
        std::string e;
        if (st[0] != st[1])
            e = "status " + std::to_string(st[0]) + " against " + std::to_string(st[1]);
        else if (std::memcmp(out[0], out[1], sizeof out[0]) != 0)
            e = "bytes differ";
        else if (r[0].numAvailableBits != r[1].numAvailableBits || d[0].numAvailableBits != d[1].numAvailableBits ||
                 r[0].readyBits != r[1].readyBits || r[0].numReadyBits != r[1].numReadyBits)
            e = "context differs";
        if (!e.empty())
            c.fail("round" + std::to_string(round), e);
    }
}

} // namespace

QVTS_REGISTER_FAMILY(qv_decode_ac_dv_16s_namespace::impl, [](auto& check) { check_ac(check); });
QVTS_REGISTER_FAMILY(qv_decode_segment_vlc_dv_16s_namespace::impl, [](auto& check) { check_segment(check); });
QVTS_REGISTER_FAMILY(qv_inverse_quantize_block_dv_16s_namespace::impl, [](auto& check) { check_dv(check); });
QVTS_REGISTER_FAMILY(qv_inverse_quantize_block_dv100_16s_namespace::impl, [](auto& check) { check_dv100(check); });
QVTS_REGISTER_FAMILY(qv_encode_ac_vlc_dv_16s_namespace::impl, [](auto& check) { check_encode_ac(check); });
QVTS_REGISTER_FAMILY(qv_copy_ac_bits_vlc_dv_8u_namespace::impl, [](auto& check) { check_copy(check); });
QVTS_REGISTER_FAMILY(qv_weight_block_15bits_dv_16s_namespace::impl, [](auto& check) { check_weight_dv(check); });
QVTS_REGISTER_FAMILY(qv_weight_block_15bits_dv100_16s_namespace::impl, [](auto& check) { check_weight_dv100(check); });

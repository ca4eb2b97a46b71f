// The DV block kernel families in the kernel check: each row against row 0
// on blocks that are zero from numLevels on in their scan (the callers'
// promise), every level count, mode, QNO, class, weighting type and the
// steps in use, with 16-bit extremes, at line offsets and against a guard
// page.
#include "qv_dv/qv_dv_ac_code.h"
#include "qv_dv/qv_dv_block_families.h"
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

// The AC decoder from states a segment decoder can reach: a block just
// started on its own area, or one carrying its last bits into another
// area whose stream stopped anywhere. The areas hold random bits or runs
// of valid codes (escapes, long zero runs, the end of block), and end at
// a guard page, so a row that fetches past its area faults.
std::vector<uint8_t> coded_bits(std::mt19937_64& rng, size_t bytes)
{
    std::vector<uint8_t> out(bytes, 0);
    size_t bit = 0;
    auto put = [&](uint32_t v, uint32_t n) {
        for (uint32_t i = n; i-- > 0 && bit < bytes * 8; ++bit)
            if ((v >> i) & 1)
                out[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    };
    std::uniform_int_distribution<size_t> pick(0, std::size(DVACCodes) + 8);
    while (bit < bytes * 8) {
        const size_t i = pick(rng);
        if (i >= std::size(DVACCodes)) {
            put(0x7F, 7);
            put(static_cast<uint32_t>(rng() & 0x1FF), 9);
            continue;
        }
        const DV_AC_CODE& c = DVACCodes[i];
        put(c.code, c.length);
        if (c.run >= 0 && c.amp > 0)
            put(rng() & 1, 1);
    }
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

} // namespace

QVTS_REGISTER_FAMILY(qv_decode_ac_dv_16s_namespace::impl, [](auto& check) { check_ac(check); });
QVTS_REGISTER_FAMILY(qv_inverse_quantize_block_dv_16s_namespace::impl, [](auto& check) { check_dv(check); });
QVTS_REGISTER_FAMILY(qv_inverse_quantize_block_dv100_16s_namespace::impl, [](auto& check) { check_dv100(check); });

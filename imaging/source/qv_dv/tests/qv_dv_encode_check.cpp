// The DV block encoding families in the kernel check. The weightings: each
// row against row 0, blocks and maxima, on random full-range blocks, the
// 16-bit extremes and alternating extremes, every mode and weighting type,
// one to four blocks, at line offsets and against a guard page. The AC
// writer and the bit copy have their reference row only.
#include "qv_dv/qv_dv_encode_families.h"
#include "qv_dv/qv_dv_tables.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <cstring>
#include <random>
#include <string>

namespace {

using namespace QuovantSoftware;

// Runs the reference row and another row of four encoding families on equal input and reports a
// failure when their results differ. For the two weightings, run_pair fills guarded buffers, lets
// both rows work in place, then compares coefficients, maxima and the canaries around them. The AC
// writer and the bit copy work on stream contexts instead, over patterned output arrays, and are
// compared by status, bytes and context. Random data is drawn from the check's own generator, and
// the registrations at the end tie each checker to its family.
enum class Fill { random16, small, max, min, alternating, zero };
constexpr Fill kFills[] = {Fill::random16, Fill::small, Fill::max, Fill::min, Fill::alternating, Fill::zero};
// Indexed by the value of Fill, so the names must stay in the order of the enumerators.
constexpr const char* kFillNames[] = {"random16", "small", "max", "min", "alternating", "zero"};
// The numbers shift the start of the blocks; kEndAtGuard instead puts their end against the guard
// page, where reading or writing past the last coefficient faults.
constexpr size_t kOffsets[] = {0, 2, 16, 48, qvts::kEndAtGuard};

void fill(int16_t* b, size_t n, Fill f, std::mt19937_64& rng)
{
    // The distributions work on int because the result passes through int v; both ranges fit
    // int16_t, so the cast at the end loses nothing.
    std::uniform_int_distribution<int> any(-32768, 32767), small(-300, 300);
    for (size_t i = 0; i < n; ++i) {
        int v = 0;
        switch (f) {
        case Fill::random16: v = any(rng); break;
        case Fill::small: v = small(rng); break;
        case Fill::max: v = 32767; break;
        case Fill::min: v = -32768; break;
        // Even positions get -32768 and odd ones 32767, which puts the largest possible step
        // between neighbours.
        case Fill::alternating: v = (i & 1) ? 32767 : -32768; break;
        case Fill::zero: v = 0; break;
        }
        b[i] = static_cast<int16_t>(v);
    }
}

// One side of a comparison. The block buffer holds four blocks of 128 bytes plus 64 spare bytes,
// enough for the largest shift of 48. The pointers are set once the block count and offset are
// known.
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
        // The maxima end at the guard page at every block offset, so a row that stores a full
        // vector for fewer than four blocks is caught.
        x.m = reinterpret_cast<uint32_t*>(x.maxima.place(4 * numBlocks, qvts::kEndAtGuard));
    }
    fill(s[0].b, 64 * numBlocks, f, rng);
    // The input is generated once and copied, since a second fill would draw other random numbers.
    // The copy must precede the run, which changes the blocks in place.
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
    // Only the second side's canaries are checked. They catch writes that stay within the buffer,
    // which the guard page alone would miss.
    if (auto d = s[1].blocks.damaged_canary())
        return "row wrote outside the blocks at byte " + std::to_string(*d);
    if (auto d = s[1].maxima.damaged_canary())
        return "row wrote outside the maxima at byte " + std::to_string(*d);
    return {};
}

std::string place_name(size_t o)
{
    return o == qvts::kEndAtGuard ? "atguard" : "off" + std::to_string(o);
}

template <class Check>
void check_dv(Check& c)
{
    for (uint32_t mode = 0; mode < 2; ++mode)
        for (Fill f : kFills)
            for (size_t o : kOffsets)
                for (int round = 0; round < (f == Fill::random16 || f == Fill::small ? 40 : 1); ++round) {
                    // The random fills are repeated 40 times, the constant ones run once because a
                    // repeat would be the same input.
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
void check_dv100(Check& c)
{
    for (uint32_t type = 0; type < 4; ++type)
        for (uint32_t n = 1; n <= 4; ++n)
            for (Fill f : kFills)
                for (size_t o : kOffsets)
                    for (int round = 0; round < (f == Fill::random16 || f == Fill::small ? 20 : 1); ++round) {
                        const auto t = static_cast<eDV100WeightingType>(type);
                        // Both rows get the same block count n, so one to three blocks also
                        // exercise the paths for less than a full group of four.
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
        // With density 1 every coefficient is a candidate; with 8 about one in eight is, which
        // leaves the long zero runs.
        const uint32_t density = 1 + static_cast<uint32_t>(rng() % 8);
        for (uint32_t i = 1; i < n; ++i)
            if (rng() % density == 0) {
                // One value in eight is drawn from 0 to 399, so escapes, magnitudes above 255 and
                // further zeros occur; the rest are 1 to 6.
                const int m = rng() % 8 == 0 ? static_cast<int>(rng() % 400) : 1 + static_cast<int>(rng() % 6);
                block[DVReorderTable[0][i]] = static_cast<int16_t>(rng() % 2 ? m : -m);
            }
        // Areas of 64, 80, 96 or 112 bits, small enough that many blocks overflow them.
        const int16_t area = static_cast<int16_t>(64 + 16 * (rng() % 4));
        uint8_t out[2][1040];
        DV_STREAM_ENC_CONTEXT s[2];
        eDVEncodeStatus st[2];
        const DV_BLOCK_ENC_CONTEXT b{block, static_cast<uint8_t>(n), 0, 0, 0};
        for (int k = 0; k < 2; ++k) {
            std::memset(out[k], 0x5A, sizeof out[k]);
            // The state just after a block header: 12 bits (0xABC) sit at the top of the ready
            // word, 20 bits of it are free, and the area has 12 bits less room.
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
        // At most 900 bits, which the 1024 random bits of donorBytes cover.
        const int16_t bits = static_cast<int16_t>(1 + rng() % 900);
        const uint32_t start = static_cast<uint32_t>(rng());
        DV_STREAM_ENC_CONTEXT r[2], d[2];
        eDVEncodeStatus st[2];
        for (int k = 0; k < 2; ++k) {
            std::memset(out[k], 0x5A, sizeof out[k]);
            // Keeps the top used bits of a random word: used = 8 keeps 0xFF000000. With used = 0
            // the shift would be by 32, which is undefined, so that case is set to 0 directly.
            r[k] = {out[k], used ? start & ~((1u << (32 - used)) - 1) : 0, static_cast<uint8_t>(32 - used), 0, room};
            // For a donor the last field counts the bits still to be moved, not room.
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

// The generic lambda lets the checker template be instantiated with whatever check type the
// registry passes in.
QVTS_REGISTER_FAMILY(qv_encode_ac_vlc_dv_16s_namespace::impl, [](auto& check) { check_encode_ac(check); });
QVTS_REGISTER_FAMILY(qv_copy_ac_bits_vlc_dv_8u_namespace::impl, [](auto& check) { check_copy(check); });
QVTS_REGISTER_FAMILY(qv_weight_block_15bits_dv_16s_namespace::impl, [](auto& check) { check_dv(check); });
QVTS_REGISTER_FAMILY(qv_weight_block_15bits_dv100_16s_namespace::impl, [](auto& check) { check_dv100(check); });

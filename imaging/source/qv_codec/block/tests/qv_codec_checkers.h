// The checkers of the block families, one per signature kind: a row against
// row 0 on seeded random blocks and the hand-made extremes, runs of 0 to 9
// blocks (the tails of the two- and four-block rows), in place and apart,
// canaries around every block and an inaccessible page right after the
// last one. A checker takes any check object with reference, row, family,
// rowName, rng() and fail(geometry, detail).
#pragma once

#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/block/qv_codec_block_families.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qv_codec_test {

using QuovantSoftware::codec::ReorderTable;

// Compares one row of a block kernel with the reference, value for value, over generated inputs. A
// typical checker fills side a of a BlockPair, calls sync() to copy it to side b, runs the
// reference on a and the row on b, and hands a non-empty message from compare() to fail(). The
// quantiser checkers on blocks also compare level counts through LevelPair and keep their inputs
// within the bounds from range_of. Random inputs are drawn from the check object's generator, so
// adding or moving a draw changes the data of later cases.
enum class Fill { random16, centred8, samples8, zero, one, minusOne, max, min, checker8, checker16, small };
constexpr Fill kFills[] = {Fill::random16, Fill::centred8, Fill::samples8, Fill::zero,      Fill::one,      Fill::minusOne,
                           Fill::max,      Fill::min,      Fill::checker8, Fill::checker16, Fill::small};
// Indexed by the numeric value of Fill, so a new fill has to take the same position here as in the
// enum, and it needs an entry in kFills to be run at all.
constexpr const char* kFillNames[] = {"random16", "centred8", "samples8", "zero",      "one",  "minus1",
                                      "max",      "min",      "checker8", "checker16", "small"};

inline const char* name_of(Fill f) { return kFillNames[static_cast<int>(f)]; }

// Writes 64 values of one pattern. random16, max, min and checker16 follow lo and hi, while the
// other patterns have fixed values or ranges of their own and meet the bounds only in the final
// clamp.
inline void fill_block(int16_t* b, Fill f, std::mt19937_64& rng, int lo = -32768, int hi = 32767)
{
    std::uniform_int_distribution<int> any(lo, hi), c8(-128, 127), s8(0, 255), sm(-40, 40);
    for (int i = 0; i < 64; ++i) {
        // Parity of row plus column: indices 1 and 8 are odd and index 9 is even, so the two
        // checker fills alternate along rows and columns alike.
        const bool odd = ((i >> 3) + (i & 7)) & 1;
        int v = 0;
        switch (f) {
        case Fill::random16: v = any(rng); break;
        case Fill::centred8: v = c8(rng); break;
        case Fill::samples8: v = s8(rng); break;
        case Fill::zero: v = 0; break;
        case Fill::one: v = 1; break;
        case Fill::minusOne: v = -1; break;
        case Fill::max: v = hi; break;
        case Fill::min: v = lo; break;
        case Fill::checker8: v = odd ? 127 : -128; break;
        case Fill::checker16: v = odd ? hi : lo; break;
        case Fill::small: v = sm(rng); break;
        }
        // The fixed patterns lie between -128 and 255, so the clamp alters them only for narrower
        // bounds; the tightest bounds used here are -4096 to 4095.
        b[i] = static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
    }
}

// Two equal guarded runs of n blocks (at least one block's room, so a run of
// 0 can be seen untouched), at a line offset or ending at the guard page.
struct BlockPair {
    // Each buffer is asked for 1344 bytes. The longest run, nine blocks, takes 1152, and the
    // largest plain offset, 48, brings that to 1200.
    qvts::GuardedBuffer a, b;
    int16_t* pa;
    int16_t* pb;
    size_t bytes;
    BlockPair(uint32_t n, size_t offset)
        : a(10 * 128 + 64), b(10 * 128 + 64), bytes((n ? n : 1) * size_t{128}), blocks(n)
    {
        // Both runs get the same offset, so the reference and the row work under the same
        // placement, the one named in the failure message.
        pa = reinterpret_cast<int16_t*>(a.place(bytes, offset));
        pb = reinterpret_cast<int16_t*>(b.place(bytes, offset));
    }
    std::vector<int16_t> original;
    uint32_t blocks;
    // Makes side b equal to side a and keeps a snapshot of both. Call it after the last write to
    // side a and before either kernel: a later write would make the inputs differ, and compare()
    // reads the snapshot when the run has no blocks.
    void sync()
    {
        std::memcpy(pb, pa, bytes);
        original.assign(pa, pa + bytes / 2);
    }
    // Empty when the two runs and their canaries agree, and a run of no
    // blocks was left as it was.
    std::string compare() const
    {
        // Each side is held against the snapshot here, because two kernels that changed an empty
        // run in the same way would show no difference between the sides.
        if (blocks == 0 && std::memcmp(original.data(), pa, bytes) != 0)
            return "the reference changed a run of no blocks";
        if (blocks == 0 && std::memcmp(original.data(), pb, bytes) != 0)
            return "the row changed a run of no blocks";
        const ptrdiff_t d = qvts::first_difference(pa, pb, bytes);
        if (d >= 0) {
            // The difference is a byte offset and a coefficient takes two bytes: byte 131 is
            // element 65, reported as block 1 index 1.
            const size_t i = static_cast<size_t>(d) / 2;
            return "block " + std::to_string(i / 64) + " index " + std::to_string(i % 64) + ": reference " +
                   std::to_string(pa[i]) + ", row " + std::to_string(pb[i]);
        }
        // Canaries are looked at after the values, so a write outside the run is reported only
        // when the runs themselves agree.
        if (auto c = b.damaged_canary())
            return "row wrote outside the run at byte " + std::to_string(*c);
        if (auto c = a.damaged_canary())
            return "reference wrote outside the run at byte " + std::to_string(*c);
        return {};
    }
};

// Offsets are in bytes: 2 shifts the run by a single coefficient, while 16 and 48 are multiples of
// 16 but not of 32.
constexpr size_t kOffsets[] = {0, 2, 16, 48, qvts::kEndAtGuard};

inline std::string offset_name(size_t o) { return o == qvts::kEndAtGuard ? "atguard" : "off" + std::to_string(o); }

// Calls body(n, fill, offset, geometry) over the run lengths, fills and offsets.
template <class Body>
void for_each_run(Body&& body, std::vector<Fill> fills = {})
{
    // An empty list stands for every fill. The full set makes 10 lengths, 11 fills and 5 offsets,
    // so body is called 550 times.
    if (fills.empty())
        fills.assign(std::begin(kFills), std::end(kFills));
    for (uint32_t n = 0; n <= 9; ++n)
        for (Fill f : fills)
            for (size_t o : kOffsets)
                body(n, f, o, "n" + std::to_string(n) + "_" + name_of(f) + "_" + offset_name(o));
}

// Mixed fills: block 0 gets f, the rest random choices, so one run holds
// extremes next to ordinary blocks.
inline void fill_run(int16_t* p, uint32_t n, Fill f, std::mt19937_64& rng, int lo = -32768, int hi = 32767)
{
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kFills)) - 1);
    // With n at 0 one block is still filled, which gives compare() known contents that the kernels
    // must leave alone.
    for (uint32_t i = 0; i < (n ? n : 1); ++i)
        fill_block(p + 64 * i, i == 0 ? f : kFills[pick(rng)], rng, lo, hi);
}

// Zero every coefficient past numLevels in zig-zag order: what the decoders
// leave behind.
inline void clear_beyond(int16_t* b, uint32_t levels)
{
    // levels is a count, not a last position: 3 keeps raster indices 0, 1 and 8 and zeroes the
    // other 61. A count of 0 clears the block, and 64 or more clears nothing.
    for (uint32_t k = levels; k < 64; ++k)
        b[ReorderTable[k]] = 0;
}

// --- transforms ----------------------------------------------------------

template <class Check>
void check_dct_blocks(Check& c)
{
    // These transforms overwrite their input, so the row needs its own copy, taken before the
    // reference runs.
    for_each_run([&](uint32_t n, Fill f, size_t o, const std::string& g) {
        BlockPair bp(n, o);
        fill_run(bp.pa, n, f, c.rng());
        bp.sync();
        c.reference(bp.pa, n);
        c.row(bp.pb, n);
        if (auto e = bp.compare(); !e.empty())
            c.fail(g, e);
    });
}

template <class Check>
void check_dct_depth(Check& c)
{
    // Every value of bd repeats the full set of runs, and both kernels get the same bd, which is
    // added to the geometry so that a failure can be traced to it.
    for (uint32_t bd = 0; bd <= 4; ++bd)
        for_each_run([&](uint32_t n, Fill f, size_t o, const std::string& g) {
            BlockPair bp(n, o);
            fill_run(bp.pa, n, f, c.rng());
            bp.sync();
            c.reference(bp.pa, n, bd);
            c.row(bp.pb, n, bd);
            if (auto e = bp.compare(); !e.empty())
                c.fail(g + "_bd" + std::to_string(bd), e);
        });
}

template <class Check>
void check_dct_pair(Check& c)
{
    for (Fill f : kFills)
        for (size_t o : kOffsets)
            for (bool inPlace : {false, true}) {
                const std::string g = std::string(name_of(f)) + "_" + offset_name(o) + (inPlace ? "_inplace" : "");
                // Only the destination moves through the offsets; a separate source stays at
                // offset 0.
                BlockPair dst(1, o), src(1, 0);
                fill_block(src.pa, f, c.rng());
                src.sync();
                // Equal random contents on both sides make a coefficient that the row forgets to
                // write stand out against the reference's result.
                fill_block(dst.pa, Fill::random16, c.rng());
                if (inPlace)
                    std::memcpy(dst.pa, src.pa, 128);
                // This has to come after the in-place copy, or the row's side would still hold the
                // random contents instead of the source.
                dst.sync();
                c.reference(dst.pa, inPlace ? dst.pa : src.pa);
                c.row(dst.pb, inPlace ? dst.pb : src.pb);
                if (auto e = dst.compare(); !e.empty())
                    c.fail(g, e);
                // In place the source is the destination and is meant to change, so this
                // comparison applies to the separate source only.
                if (!inPlace && std::memcmp(src.pa, src.pb, 128) != 0)
                    c.fail(g, "the source changed");
            }
}

// Counts on each side of the path boundaries, above 64 too.
constexpr uint32_t kLevelChoices[] = {0, 1, 2, 3, 5, 9, 10, 11, 12, 30, 63, 64, 65, 1000};

inline uint32_t pick_levels(std::mt19937_64& rng)
{
    // Each of the 14 entries is equally likely. Entries 65 and 1000 exceed what a block holds, so
    // a caller that needs a real count has to cap the result.
    return kLevelChoices[std::uniform_int_distribution<size_t>(0, std::size(kLevelChoices) - 1)(rng)];
}

template <class Check>
void check_idct_record(Check& c)
{
    // With bd at 0 all fills are run; from 1 to 4 only random16 and small are, which is 100 runs
    // for each instead of 550.
    for (uint32_t bd = 0; bd <= 4; ++bd)
        for_each_run(
            [&](uint32_t n, Fill f, size_t o, const std::string& g) {
                BlockPair bp(n, o);
                fill_run(bp.pa, n, f, c.rng());
                // One entry exists even for a run of no blocks, because the failure message reads
                // levels[0].
                std::vector<uint32_t> levels(n ? n : 1);
                // The counts are drawn independently of the contents and nothing past them is
                // cleared, so a row must treat non-zero leftovers exactly as the reference does.
                for (auto& l : levels)
                    l = pick_levels(c.rng());
                bp.sync();
                const QV_IDCT_MCU ra{bp.pa, levels.data(), n, bd}, rb{bp.pb, levels.data(), n, bd};
                c.reference(&ra);
                c.row(&rb);
                if (auto e = bp.compare(); !e.empty())
                    c.fail(g + "_bd" + std::to_string(bd) + "_levels" + std::to_string(levels[0]), e);
            },
            bd == 0 ? std::vector<Fill>{} : std::vector<Fill>{Fill::random16, Fill::small});
}

template <class Check>
void check_idct_block(Check& c)
{
    // Every count is paired with every fill and offset, 770 cases in all, so no boundary count
    // depends on a random draw.
    for (uint32_t levels : kLevelChoices)
        for (Fill f : kFills)
            for (size_t o : kOffsets) {
                BlockPair bp(1, o);
                fill_block(bp.pa, f, c.rng());
                bp.sync();
                c.reference(bp.pa, levels);
                c.row(bp.pb, levels);
                if (auto e = bp.compare(); !e.empty())
                    c.fail(std::string(name_of(f)) + "_" + offset_name(o) + "_levels" + std::to_string(levels), e);
            }
}

// --- quantisers ------------------------------------------------------------

// The ranges within which each row promises to equal row 0.
struct QuantRange {
    int tableLo = -32768, tableHi = 32767;
    int sourceLo = -32768, sourceHi = 32767;
    bool acOnly = false; // the source range binds the AC coefficients only
};

// Starts from the full int16_t range and narrows it by substrings of the family and row names. A
// row or family that matches no branch is tested on the full range.
inline QuantRange range_of(std::string_view family, std::string_view row)
{
    QuantRange r;
    const bool sse2 = row == "sse2";
    if (family.find("11bits") != std::string_view::npos && sse2)
        r.tableLo = -8192, r.tableHi = 8191;
    // This is the one family where the source is bounded for every row: -16384 to 16383 in
    // general, and -4096 to 4095 for sse2.
    if (family.find("14bits") != std::string_view::npos)
        r.sourceLo = sse2 ? -4096 : -16384, r.sourceHi = sse2 ? 4095 : 16383;
    // The DC coefficient stays unbounded; fill_source sees acOnly and draws it again from the full
    // range.
    if (family.find("on_value") != std::string_view::npos && sse2)
        r.sourceLo = -8192, r.sourceHi = 8191, r.acOnly = true;
    return r;
}

// The zig-zag order walked here on its own: along each anti-diagonal,
// downwards on odd ones, upwards on even ones.
inline uint32_t scanned_levels(const int16_t* b)
{
    uint32_t position = 0, levels = 0;
    for (int d = 0; d < 15; ++d)
        for (int k = 0; k <= d; ++k) {
            // Diagonal 2 is even and visits rows 2, 1, 0, that is raster indices 16, 9, 2;
            // diagonal 1 visits indices 1 and then 8.
            const int row = (d & 1) ? k : d - k, col = d - row;
            // From diagonal 8 on, the walk leaves the block at both ends. Skipping before the
            // increment keeps position within 64. Raster index 56 ends diagonal 7, after 28
            // earlier cells and 7 on its own, and so counts as 36.
            if (row > 7 || col > 7)
                continue;
            ++position;
            if (b[8 * row + col] != 0)
                levels = position;
        }
    return levels;
}

// Level counts of the reference in a and of the row in b, each with two entries more than there
// are blocks.
struct LevelPair {
    std::vector<uint32_t> a, b;
    // Both sides start with the same marker, so a count the row leaves unwritten, or a write into
    // the two spare entries, differs from the reference's side.
    explicit LevelPair(uint32_t n) : a(n + 2, 0xA5A5A5A5u), b(n + 2, 0xA5A5A5A5u) {}
    // Empty when row 0's counts are those of a plain scan of its blocks.
    std::string against_scan(const int16_t* blocks, uint32_t n) const
    {
        // Only a is scanned, since compare() already ties b to it. The spare entries are left out
        // because they belong to no block.
        for (uint32_t i = 0; i < n; ++i)
            if (a[i] != scanned_levels(blocks + 64 * i))
                return "reference numLevels[" + std::to_string(i) + "] " + std::to_string(a[i]) + ", scan " +
                       std::to_string(scanned_levels(blocks + 64 * i));
        return {};
    }
    std::string compare() const
    {
        // Runs over the spare entries as well, so with no blocks it still checks two of them.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return "numLevels[" + std::to_string(i) + "]: reference " + std::to_string(a[i]) + ", row " +
                       std::to_string(b[i]);
        return {};
    }
};

inline void fill_source(int16_t* p, uint32_t n, Fill f, std::mt19937_64& rng, const QuantRange& r)
{
    fill_run(p, n, f, rng, r.sourceLo, r.sourceHi);
    // Replaces index 0 of each block whatever the fill was, so even a zero fill gets a random DC
    // here.
    if (r.acOnly)
        for (uint32_t i = 0; i < (n ? n : 1); ++i)
            p[64 * i] = static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(rng));
}

inline void fill_table(int16_t* t, Fill f, std::mt19937_64& rng, const QuantRange& r)
{
    std::uniform_int_distribution<int> entry(r.tableLo, r.tableHi);
    // The small table runs 2048, 1024, 682 and so on down to 66 at index 30, then starts again at
    // index 31. Its entries fit the narrowest table range.
    for (int i = 0; i < 64; ++i)
        t[i] = static_cast<int16_t>(f == Fill::small ? 2048 / (1 + (i % 31)) : entry(rng));
    // These two fills put every entry on a bound of the row's own range, not of int16_t: 8191 or
    // -8192 for the sse2 row of an 11bits family.
    if (f == Fill::max || f == Fill::min)
        for (int i = 0; i < 64; ++i)
            t[i] = static_cast<int16_t>(f == Fill::max ? r.tableHi : r.tableLo);
}

// Quantisers are aligned to 32 bytes: the two 32-byte places of a line and
// the one that ends at the guard (128-byte blocks keep it aligned).
constexpr size_t kQuantOffsets[] = {0, 32, qvts::kEndAtGuard};

template <class Check>
void check_quantize_record(Check& c)
{
    const QuantRange r = range_of(c.family, c.rowName);
    // Families with on_value in their name take a quantiser number from the record and get a null
    // table; the others get the table and a quantiser number of 0.
    const bool onValue = c.family.find("on_value") != std::string_view::npos;
    alignas(64) int16_t table[64];
    for (uint32_t n = 0; n <= 9; ++n)
        for (Fill f : kFills)
            for (size_t o : kQuantOffsets)
                for (bool inPlace : {false, true}) {
                    const uint32_t q = onValue ? std::uniform_int_distribution<uint32_t>(0, 127)(c.rng()) : 0;
                    const std::string g = "n" + std::to_string(n) + "_" + name_of(f) + "_" + offset_name(o) +
                                          (inPlace ? "_inplace" : "") + (onValue ? "_q" + std::to_string(q) : "");
                    BlockPair dst(n, o), src(n, o);
                    fill_source(src.pa, n, f, c.rng(), r);
                    src.sync();
                    // The destination starts out random and equal on both sides, so an output the
                    // row skips is noticed. When working in place, the source then replaces it,
                    // before sync() copies the result to side b.
                    fill_run(dst.pa, n, Fill::random16, c.rng());
                    if (inPlace)
                        std::memcpy(dst.pa, src.pa, dst.bytes);
                    dst.sync();
                    fill_table(table, f, c.rng(), r);
                    LevelPair lv(n);
                    // In place, source and destination are the same pointer, so a kernel must not
                    // read a coefficient after overwriting it.
                    const QV_QUANTIZE_PARAMETERS pa{inPlace ? dst.pa : src.pa, dst.pa, onValue ? nullptr : table,
                                                    lv.a.data(), q, n};
                    const QV_QUANTIZE_PARAMETERS pb{inPlace ? dst.pb : src.pb, dst.pb, onValue ? nullptr : table,
                                                    lv.b.data(), q, n};
                    c.reference(&pa);
                    c.row(&pb);
                    if (auto e = dst.compare(); !e.empty())
                        c.fail(g, e);
                    if (auto e = lv.compare(); !e.empty())
                        c.fail(g, e);
                    // By now dst.pa holds the reference's quantised output, so the expected counts
                    // come from the results, not from the source. This catches a wrong count even
                    // where row and reference agree.
                    if (auto e = lv.against_scan(dst.pa, n); !e.empty())
                        c.fail(g, e);
                }
    // Every quantiser value once, on one block of AC magnitudes up to the range.
    if (onValue)
        for (uint32_t q = 0; q < 128; ++q) {
            // The loops above draw q at random and can miss values; here each of the 128 runs
            // once, in place.
            BlockPair dst(1, 0);
            fill_source(dst.pa, 1, Fill::random16, c.rng(), r);
            dst.sync();
            LevelPair lv(1);
            const QV_QUANTIZE_PARAMETERS pa{dst.pa, dst.pa, nullptr, lv.a.data(), q, 1};
            const QV_QUANTIZE_PARAMETERS pb{dst.pb, dst.pb, nullptr, lv.b.data(), q, 1};
            c.reference(&pa);
            c.row(&pb);
            // The two messages are joined, so a difference in either coefficients or counts fails
            // the case.
            if (auto e = dst.compare() + lv.compare(); !e.empty())
                c.fail("q" + std::to_string(q), e);
        }
}

template <class Check>
void check_quantize_block(Check& c)
{
    const QuantRange r = range_of(c.family, c.rowName);
    alignas(64) int16_t table[64];
    for (Fill f : kFills)
        for (size_t o : kQuantOffsets)
            for (bool inPlace : {false, true}) {
                const std::string g = std::string(name_of(f)) + "_" + offset_name(o) + (inPlace ? "_inplace" : "");
                BlockPair dst(1, o), src(1, o);
                fill_source(src.pa, 1, f, c.rng(), r);
                src.sync();
                fill_block(dst.pa, Fill::random16, c.rng());
                if (inPlace)
                    std::memcpy(dst.pa, src.pa, 128);
                dst.sync();
                fill_table(table, f, c.rng(), r);
                LevelPair lv(1);
                // The destination comes first and the source third, the other way round from the
                // record, where the source leads.
                c.reference(dst.pa, lv.a.data(), inPlace ? dst.pa : src.pa, table);
                c.row(dst.pb, lv.b.data(), inPlace ? dst.pb : src.pb, table);
                if (auto e = dst.compare() + lv.compare() + lv.against_scan(dst.pa, 1); !e.empty())
                    c.fail(g, e);
            }
}

// One magnitude on every quantiser value: the extremes, the powers of two
// either side and random magnitudes.
template <class Check>
void check_quantize_value(Check& c)
{
    std::vector<uint16_t> values{0, 1, 2, 255, 256, 32767, 32768, 65534, 65535};
    // Keeps the low 16 bits of each draw, bringing the list to 25 magnitudes for each quantiser
    // value.
    for (int i = 0; i < 16; ++i)
        values.push_back(static_cast<uint16_t>(c.rng()()));
    for (uint32_t q = 0; q < QuovantSoftware::codec::InverseQValues.size(); ++q)
        for (uint16_t v : values)
            if (const uint16_t a = c.reference(v, q), b = c.row(v, q); a != b)
                c.fail("q" + std::to_string(q) + "_v" + std::to_string(v),
                       "reference " + std::to_string(a) + ", row " + std::to_string(b));
}

template <class Check>
void check_sum_of_abs(Check& c)
{
    // -32768 is left out: the rows count it 32767 or -32768.
    for (Fill f : kFills)
        for (size_t o : {size_t{0}, size_t{16}, size_t{48}, qvts::kEndAtGuard}) {
            BlockPair bp(1, o);
            // The lower bound also moves the min and checker16 fills to -32767, so no fill can
            // produce the value left out.
            fill_block(bp.pa, f, c.rng(), -32767, 32767);
            bp.sync();
            const uint32_t a = c.reference(bp.pa), b = c.row(bp.pb);
            if (a != b)
                c.fail(std::string(name_of(f)) + "_" + offset_name(o),
                       "reference " + std::to_string(a) + ", row " + std::to_string(b));
        }
}

template <class Check>
void check_inverse_quantize(Check& c)
{
    alignas(64) int16_t table[64];
    for_each_run(
        [&](uint32_t n, Fill f, size_t o, const std::string& g) {
            // Drops offset 2, the only entry of kOffsets not listed here, so the runs at plain
            // offsets stay on multiples of 16.
            if (o != 0 && o != 16 && o != 48 && o != qvts::kEndAtGuard)
                return;
            BlockPair bp(n, o);
            fill_run(bp.pa, n, f, c.rng());
            std::vector<uint32_t> levels(n ? n : 1);
            for (uint32_t i = 0; i < levels.size(); ++i) {
                // Capped because 65 and 1000 are no real counts of a block; both become 64.
                levels[i] = std::min<uint32_t>(pick_levels(c.rng()), 64);
                // A row may skip coefficients past the count, as the sse2 row does with 10 levels
                // or fewer. Zeros there give the same result whether they are multiplied or
                // skipped.
                clear_beyond(bp.pa + 64 * i, levels[i]);
            }
            bp.sync();
            // small keeps the entries within -40 to 40; all other fills use the full range, where
            // products overflow 16 bits and must wrap alike.
            fill_block(table, f == Fill::small ? Fill::small : Fill::random16, c.rng());
            const QV_INVERSE_QUANTIZING_PARAMETERS pa{bp.pa, table, levels.data(), n}, pb{bp.pb, table, levels.data(), n};
            c.reference(&pa);
            c.row(&pb);
            if (auto e = bp.compare(); !e.empty())
                c.fail(g + "_levels" + std::to_string(levels[0]), e);
        },
        {Fill::random16, Fill::small, Fill::max, Fill::min, Fill::checker16});
}

template <class Check>
void check_matrix(Check& c)
{
    alignas(64) int16_t user[64];
    // Four values of idp, seven scales and two matrix choices make 56 cases. The scale 70000 does
    // not fit 16 bits, so the rows must also reduce large products as the reference does.
    for (uint32_t idp = 0; idp <= 3; ++idp)
        for (uint32_t qs : {1u, 2u, 7u, 31u, 62u, 112u, 70000u})
            for (bool useUser : {false, true}) {
                fill_block(user, Fill::random16, c.rng());
                BlockPair bp(1, 0);
                // Makes both outputs start equal, so an entry neither kernel writes is not
                // reported as a difference.
                bp.sync();
                // A null matrix selects the default one, so both sources of entries are covered
                // for each scale.
                c.reference(bp.pa, useUser ? user : nullptr, idp, qs);
                c.row(bp.pb, useUser ? user : nullptr, idp, qs);
                if (auto e = bp.compare(); !e.empty())
                    c.fail("idp" + std::to_string(idp) + "_qs" + std::to_string(qs) + (useUser ? "_user" : "_default"),
                           e);
            }
}

} // namespace qv_codec_test

// The cases and comparisons of the ready-made checkers.
#include "qv_test_system/kernel_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace qvts {
namespace {

// ---- memory -----------------------------------------------------------------

// Lengths around the block sizes of the streaming rows and one far past L2.
constexpr size_t kLargeLengths[] = {4095, 4096, 4097, 8191, 8192, 8193, (1u << 20) + 13};
// Counts bytes for the copy cases and elements for the fill cases. It is also the length up to
// which check_memory_copy_case keeps reusing one pair of buffers.
constexpr size_t kSmallLimit = 300;

// Names a copy case for the reports: 7 bytes to destination offset 3 from a source ending at the
// guard page gives "n7_dst3_srcend". The sentinel is spelled out because it is not a real offset.
std::string memory_geometry(size_t n, size_t dstOffset, size_t srcOffset)
{
    std::string g = "n" + std::to_string(n) + "_dst" + std::to_string(dstOffset);
    if (srcOffset != kEndAtGuard)
        g += "_src" + std::to_string(srcOffset);
    else
        g += "_srcend";
    return g;
}

// The values are passed as unsigned so that %02x prints plain bytes. A text longer than the buffer
// is cut by snprintf, not overrun.
std::string byte_detail(const char* what, ptrdiff_t at, unsigned expected, unsigned actual)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s: first bad byte %td, expected 0x%02x, got 0x%02x", what, at, expected, actual);
    return buf;
}

// ---- images and planes ------------------------------------------------------

// Line offsets, padding, bottom-up rows, and the last row ending at the
// inaccessible page (so a read past the last row faults).
const PlaneLayout kLayouts[] = {
    {0, false, 0},  {0, false, 3},           {16, false, 5},  {0, true, 0},
    {0, false, kEndAtGuard}, {3, true, 60}, {64, false, 1}, {0, true, kEndAtGuard},
};
constexpr size_t kLayoutCount = std::size(kLayouts);

// Values::beyond stays last: value_set may leave it out, and the indexes of the others then do not
// move.
const Values kAllValues[] = {Values::random, Values::zero, Values::maximum,
                             Values::video,  Values::alternating, Values::beyond};

// Yields six value sets for word samples with beyondRange and five otherwise. Geometry::valueIndex
// indexes this list, so code that turns an index back into a value has to call it with the same
// arguments that gave the count.
std::vector<Values> value_set(bool words, bool beyondRange)
{
    std::vector<Values> v;
    for (Values x : kAllValues)
        if (x != Values::beyond || (words && beyondRange))
            v.push_back(x);
    return v;
}

// The layout {3, true, 60} becomes "_off60_pad3_neg". Zero padding and a top-down plane add
// nothing, so the plain layout is just "_off0".
std::string layout_geometry(const PlaneLayout& l)
{
    std::string g = l.offset == kEndAtGuard ? "_end" : "_off" + std::to_string(l.offset);
    if (l.padding)
        g += "_pad" + std::to_string(l.padding);
    if (l.negativeStride)
        g += "_neg";
    return g;
}

// valueIndex is a position in the list from value_set, not a Values enumerator.
struct Geometry {
    uint32_t width, height;
    PlaneLayout layout;
    size_t valueIndex;
};

// Every legal width up to twice the widest vector step, the common line
// widths 718, 720 and 1920, the heights 0, 1, 2, 3, 5, 8, 17 where legal,
// and every layout with every value set at one width past the vectors.
std::vector<Geometry> geometries(uint32_t widthStep, uint32_t minWidth, uint32_t heightStep, uint32_t minHeight,
                                 uint32_t vectorStep, size_t valueCount, bool fullSweep)
{
    // Both steps are divisors below, and a zero width step would also keep the width loop from
    // advancing.
    if (widthStep == 0 || heightStep == 0)
        throw std::invalid_argument("checker: zero width or height step");
    // A minimum of 0 means one step, so width 0 does not occur in this sweep; run_empty_cases
    // covers it for image pairs.
    if (minWidth == 0)
        minWidth = widthStep;
    // Rounds up to a whole step: a minimum of 5 with steps of 4 starts at 8.
    minWidth = (minWidth + widthStep - 1) / widthStep * widthStep;
    std::vector<uint32_t> heights;
    // With a height step of 2 and no minimum this keeps 0, 2 and 8. Height 0 passes the modulo
    // test for any step and is dropped only by a minimum above 0.
    for (uint32_t h : {0u, 1u, 2u, 3u, 5u, 8u, 17u})
        if (h % heightStep == 0 && h >= minHeight)
            heights.push_back(h);
    // The smallest non-empty height, so that the width sweep below always has rows to process.
    uint32_t firstHeight = 0;
    for (uint32_t h : heights)
        if (h > 0) {
            firstHeight = h;
            break;
        }
    // A step of 32 with a minimum of 40 gives 64. The outer max covers a minimum of 0, which would
    // otherwise round to 0 rows.
    if (firstHeight == 0) // steps past 17 rows
        firstHeight = std::max(heightStep, (minHeight + heightStep - 1) / heightStep * heightStep);
    // The sweep takes k modulo heights.size(), so the list must not stay empty.
    if (heights.empty())
        heights.push_back(firstHeight);

    std::vector<Geometry> out;
    // Runs on through the sweep and the common widths, so that layouts and value sets rotate from
    // case to case instead of being fully multiplied out.
    size_t k = 0;
    // Takes any running number for layout and values and wraps it here. With 8 layouts, equal
    // numbers for both repeat a pairing after 40 cases for 5 value sets and after 24 for 6.
    auto add = [&](uint32_t w, uint32_t h, size_t layout, size_t values) {
        out.push_back({w, h, kLayouts[layout % kLayoutCount], values % valueCount});
    };
    uint32_t widest = minWidth;
    // The max lets the loop run at least once when the smallest legal width already exceeds two
    // vector steps. With steps of 2 and a vector step of 16 it visits 2, 4, up to 32.
    for (uint32_t w = minWidth; w <= std::max(2 * vectorStep, minWidth); w += widthStep, ++k) {
        widest = w;
        add(w, firstHeight, k, k);
        // A second case at the same width with other rotations (k + 3, k + 1), so it differs from
        // the first in layout and values and may also have height 0.
        if (fullSweep)
            add(w, heights[k % heights.size()], k + 3, k + 1);
    }
    // The short form, one case per width, is what image_pair_checker::cases asks for on each
    // variant after its first.
    if (!fullSweep)
        return out;
    // Widths off the step are skipped: with steps of 4, 718 drops out while 720 and 1920 remain.
    for (uint32_t w : {718u, 720u, 1920u}) {
        if (w < minWidth || w % widthStep != 0)
            continue;
        for (uint32_t h : heights) {
            add(w, h, k, k);
            ++k;
        }
    }
    // One step past the widest sweep width: the tail after whole vectors.
    const uint32_t past = widest + widthStep;
    // For a step of 1 and no minimum this is 3 rows. Coarser steps can leave fewer than four
    // heights, as 0, 2 and 8 do for a step of 2, and then the first non-empty one is used.
    const uint32_t h = heights.size() > 3 ? heights[3] : firstHeight;
    // The one place where layouts and value sets are fully crossed: 8 layouts by 5 or 6 value
    // sets, so 40 or 48 cases at a single size.
    for (size_t l = 0; l < kLayoutCount; ++l)
        for (size_t v = 0; v < valueCount; ++v)
            add(past, h, l, v);
    return out;
}

// Ten bits give 1023. The 32-bit case is split off because shifting a 32-bit value by 32 is
// undefined.
uint32_t max_sample(SampleKind kind)
{
    return kind.bits >= 32 ? 0xFFFFFFFFu : (1u << kind.bits) - 1;
}

// Writes one sample low byte first, whatever the host's byte order, and byte by byte, because
// plane offsets such as 3 leave words unaligned.
void store(unsigned char* p, SampleKind kind, uint32_t v)
{
    if (kind.bytes == 1) {
        *p = static_cast<unsigned char>(v);
        return;
    }
    // Moves the value to the top of the word: 10-bit 1023 becomes 0xFFC0, stored as C0 FF. For 16
    // bits the shift is 0.
    if (kind.highAligned)
        v <<= 16 - kind.bits;
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

std::string plane_damage(const char* who, size_t plane, GuardedPlane::Damage d)
{
    return std::string(who) + " wrote outside its rows: plane " + std::to_string(plane) + " row " +
           std::to_string(d.y) + " byte " + std::to_string(d.x);
}

// Holds the row's plane against row 0's; "" when equal.
std::string compare_planes(size_t plane, const GuardedPlane& expected, const GuardedPlane& actual)
{
    // Canaries come before contents, and row 0's before the row's, so that damage done by the
    // reference is not reported against the row under test. A negative y means nothing was found.
    if (const auto d = expected.damaged_canary(); d.y >= 0)
        return plane_damage("row 0", plane, d);
    if (const auto d = actual.damaged_canary(); d.y >= 0)
        return plane_damage("the row", plane, d);
    const auto d = expected.first_difference(actual);
    if (d.y < 0)
        return {};
    // d.y is known to be 0 or more here, so the cast to size_t for row() keeps its value.
    char buf[200];
    std::snprintf(buf, sizeof buf, "plane %zu row %td: first bad byte %td, row 0 wrote 0x%02x, the row 0x%02x", plane,
                  d.y, d.x, expected.row(static_cast<size_t>(d.y))[d.x], actual.row(static_cast<size_t>(d.y))[d.x]);
    return buf;
}

} // namespace

// ---- memory -----------------------------------------------------------------

std::vector<MemoryCopyCase> memory_copy_cases()
{
    // The large lengths add 7 x 4 x 6 = 168 cases. For a source offset of 5 the destinations are
    // 0, 1, 63, 5, 6 and 21, of which 5 and 21 are congruent to it modulo 16 and the others are
    // not.
    std::vector<MemoryCopyCase> out;
    // 301 lengths by 64 destination offsets, 19264 cases, each with the source ending at the guard
    // page so that reading too far faults even for the shortest copies.
    for (size_t n = 0; n <= kSmallLimit; ++n)
        for (size_t off = 0; off < 64; ++off)
            out.push_back({n, off, kEndAtGuard});
    // Both source paths (destination congruent to the source modulo 16 or
    // not) and the extremes, with the source at a line offset of its own.
    for (size_t n : kLargeLengths)
        for (size_t src : {size_t{0}, size_t{5}, size_t{16}, kEndAtGuard})
            for (size_t dst : {size_t{0}, size_t{1}, size_t{63}, src & 63, (src + 1) % 64, (src + 16) % 64})
                out.push_back({n, dst, src});
    return out;
}

// Runs one copy between two guarded buffers, then checks in turn the copied bytes, the
// destination's surroundings and the source's surroundings. The first problem is reported through
// check.fail and ends the case with false.
bool check_memory_copy_case(RowCheckBase& check, const MemoryCopyCase& c,
                            const std::function<void(void*, const void*, size_t)>& call)
{
    // Buffers are reused while the lengths stay small.
    thread_local std::unique_ptr<GuardedBuffer> src, dst;
    // Describes both buffers, which are only ever replaced together; that is why testing src alone
    // for null is enough below.
    thread_local size_t capacity = 0;
    // Rebuilds on first use, when the buffers are too small, and when a small case follows a large
    // one. Lengths 0 to 300 thus share one pair of 300 bytes, and 4095 replaces it. A later return
    // to 300 bytes or less shrinks it again, while 4096 after 1048589 keeps the larger pair.
    if (capacity < c.bytes || (capacity > kSmallLimit && c.bytes <= kSmallLimit) || !src) {
        capacity = std::max(c.bytes, kSmallLimit);
        src = std::make_unique<GuardedBuffer>(capacity);
        dst = std::make_unique<GuardedBuffer>(capacity);
    }
    const std::string g = memory_geometry(c.bytes, c.dstOffset, c.srcOffset);
    // The pointers from place depend on this case's length and offset, so they are taken anew each
    // time, and the random bytes go in only after the source has its position.
    unsigned char* s = src->place(c.bytes, c.srcOffset);
    fill_random(s, c.bytes, check.rng());
    unsigned char* d = dst->place(c.bytes, c.dstOffset, 0xC3);
    check.begin_case(g);
    call(d, s, c.bytes);
    // memcpy's result is the source's bytes.
    if (const ptrdiff_t at = first_difference(s, d, c.bytes); at >= 0) {
        check.fail(g, byte_detail("differs from memcpy", at, s[at], d[at]));
        return false;
    }
    // Looks for writes beyond the requested bytes, which the comparison above cannot see because
    // it stops at c.bytes.
    if (const auto at = dst->damaged_canary()) {
        check.fail(g, "wrote outside the destination at byte " + std::to_string(*at));
        return false;
    }
    if (const auto at = src->damaged_canary()) {
        check.fail(g, "wrote outside the source at byte " + std::to_string(*at));
        return false;
    }
    return true;
}

// Gives 301 x 64 small cases and 7 x 6 large ones. The small limit counts elements here, so
// elements of 4 bytes reach 1200 bytes. Large lengths are cut to whole elements: 4095 bytes become
// 1023 elements of 4. Offsets are in bytes and may leave elements unaligned. elementSize is a
// divisor and must not be 0.
std::vector<MemoryFillCase> memory_fill_cases(size_t elementSize)
{
    std::vector<MemoryFillCase> out;
    for (size_t count = 0; count <= kSmallLimit; ++count)
        for (size_t off = 0; off < 64; ++off)
            out.push_back({count, off});
    for (size_t bytes : kLargeLengths)
        for (size_t off : {0u, 1u, 2u, 3u, 5u, 63u})
            out.push_back({bytes / elementSize, off});
    return out;
}

// Builds the expected bytes without the kernel, lets call fill the destination, and compares
// contents before canaries. value is passed to the kernel whole, while the expectation uses only
// its low elementSize bytes.
bool check_memory_fill_case(RowCheckBase& check, size_t elementSize, uint32_t value, const MemoryFillCase& c,
                            const std::function<void(void*, uint32_t, size_t)>& call)
{
    // The pattern below holds 4 bytes, so a larger element would read past its end.
    if (elementSize != 1 && elementSize != 2 && elementSize != 4)
        throw std::invalid_argument("memory fill checker: elements of 1, 2 or 4 bytes");
    const size_t bytes = c.count * elementSize;
    thread_local std::unique_ptr<GuardedBuffer> dst;
    thread_local size_t capacity = 0;
    thread_local std::vector<unsigned char> expected;
    // 300 elements of the widest size, 1200 bytes, so that small cases of all three element sizes
    // share one buffer.
    const size_t wanted = std::max(bytes, kSmallLimit * 4);
    // Also rebuilds when the buffer is larger than this case wants, so each drop in length after a
    // large case allocates again, down to 1200 bytes.
    if (!dst || capacity < bytes || (capacity > wanted)) {
        capacity = wanted;
        dst = std::make_unique<GuardedBuffer>(capacity);
    }
    expected.resize(bytes);
    if (elementSize == 1) {
        // An empty vector may return a null data pointer, which memset must not be given even for
        // a length of 0.
        if (bytes)
            std::memset(expected.data(), static_cast<int>(value & 0xFF), bytes);
    } else {
        // Low byte first: 0x11223344 with 2-byte elements gives 44 33 repeated, and the upper half
        // is ignored.
        unsigned char element[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        for (size_t i = 0; i < c.count; ++i)
            std::memcpy(expected.data() + i * elementSize, element, elementSize);
    }
    const std::string g = "count" + std::to_string(c.count) + "_dst" + std::to_string(c.dstOffset);
    unsigned char* d = dst->place(bytes, c.dstOffset, 0x3C);
    check.begin_case(g);
    // The kernel takes a count of elements, not bytes.
    call(d, value, c.count);
    if (const ptrdiff_t at = first_difference(expected.data(), d, bytes); at >= 0) {
        check.fail(g, byte_detail(elementSize == 1 ? "differs from memset" : "differs from the value's bytes", at,
                                  expected[at], d[at]));
        return false;
    }
    if (const auto at = dst->damaged_canary()) {
        check.fail(g, "wrote outside the destination at byte " + std::to_string(*at));
        return false;
    }
    return true;
}

// ---- values -----------------------------------------------------------------

const char* values_name(Values v)
{
    switch (v) {
    case Values::random: return "random values";
    case Values::zero: return "all 0";
    case Values::maximum: return "all at the maximum";
    case Values::video: return "16, 235, 128 repeated";
    case Values::alternating: return "0 and the maximum alternating";
    case Values::beyond: return "16-bit words past the depth's range";
    }
    // Reached only by a value outside the enumerators handled above.
    return "?";
}

// Tells fill_plane how samples of a plane are stored: bytes per sample, used bits, and whether
// those bits sit at the top of the word. Formats not listed, and plane 3 of any format, get the
// default SampleKind.
SampleKind sample_kind(const IMAGE_FORMAT& format, size_t plane)
{
    // Planes 1 and 2 take the chroma depth. Only the planar group below uses the result; the other
    // word formats have a fixed depth.
    const unsigned depth = 8u + (plane == 0 || plane == 3 ? format.bitDepthMinus8 : format.bitDepthChromaMinus8);
    if (plane == 3)
        return {};
    switch (format.colorFormat) {
    case QV_FORMAT_S400:
    case QV_FORMAT_S420:
    case QV_FORMAT_S422:
    case QV_FORMAT_P420:
    case QV_FORMAT_P422:
        // The value sits in the low bits, and the depth is capped at what two bytes can hold.
        return {2, std::min(depth, 16u), false};
    case QV_FORMAT_P010:
    case QV_FORMAT_P210:
    case QV_FORMAT_Y210:
        // Ten bits at the top of the word: store shifts each sample left by 6.
        return {2, 10, true};
    case QV_FORMAT_P016:
    case QV_FORMAT_P216:
    case QV_FORMAT_Y216:
        return {2, 16, true};
    default:
        return {};
    }
}

// Fills the plane's rows from kind and v, going through row(y) so that padding and bottom-up order
// do not matter. The amount drawn from rng depends on plane size, kind and values, so equal
// generators give equal contents only for planes of the same shape.
void fill_plane(GuardedPlane& plane, SampleKind kind, Values v, std::mt19937_64& rng)
{
    const uint32_t top = max_sample(kind);
    const size_t samples = plane.width() / kind.bytes;
    for (size_t y = 0; y < plane.height(); ++y) {
        unsigned char* r = plane.row(y);
        // Raw random bytes serve both cases: for words they also set bits outside the depth, which
        // is what beyond asks for, and for single bytes no range has to be kept.
        if (v == Values::beyond || (v == Values::random && kind.bytes == 1)) {
            fill_random(r, plane.width(), rng);
            continue;
        }
        for (size_t i = 0; i < samples; ++i) {
            uint32_t s = 0;
            switch (v) {
            // The sum is done in 64 bits because a top of 0xFFFFFFFF plus 1 would wrap to 0 in 32
            // bits and make the modulo divide by zero.
            case Values::random: s = static_cast<uint32_t>(rng() % (uint64_t{top} + 1)); break;
            case Values::zero: s = 0; break;
            case Values::maximum: s = top; break;
            case Values::video: {
                static constexpr uint32_t kLevels[] = {16, 235, 128};
                // Scales the 8-bit levels to the depth: at 10 bits they become 64, 940 and 512.
                // Adding y shifts the pattern by one sample per row, so columns vary too. The
                // depth must be at least 8.
                s = kLevels[(i + y) % 3] << (kind.bits - 8);
                break;
            }
            // Adding y turns the alternation into a checkerboard, so neighbours differ vertically
            // as well as horizontally.
            case Values::alternating: s = (i + y) % 2 ? top : 0; break;
            // Handled by the raw fill above; listed to keep the switch complete.
            case Values::beyond: break;
            }
            store(r + i * kind.bytes, kind, s);
        }
        // An odd byte of a word plane keeps random contents.
        if (plane.width() % kind.bytes)
            r[plane.width() - 1] = static_cast<unsigned char>(rng());
    }
}

// ---- image pair ---------------------------------------------------------------

std::vector<image_pair_checker::Case> image_pair_checker::cases() const
{
    // An empty list would make the loops below produce no cases at all, and a check without cases
    // would look like a pass. depths[0] is read right after this as well.
    if (extras.empty() || depths.empty() || colorSpaces.empty())
        throw std::invalid_argument("image pair checker: empty extras, depths or colour spaces");
    // Only the format and depth matter to sample_kind, so the 2x2 size is a placeholder. The first
    // depth stands for all of them when choosing the value sets.
    IMAGE_FORMAT probe{source, {2, 2}, depths[0].sourceMinus8, depths[0].sourceMinus8, DEFAULT};
    const bool words = sample_kind(probe, 0).bytes == 2;
    const size_t valueCount = value_set(words, beyondRange).size();
    std::vector<Case> out;
    // Numbers the combinations of extra, depth and colour space. Only number 0 gets the full
    // sweep: 2 extras by 2 depths by 1 colour space give one full sweep and three short ones,
    // which keeps the case count down.
    size_t variant = 0;
    for (size_t e = 0; e < extras.size(); ++e)
        for (size_t d = 0; d < depths.size(); ++d)
            for (size_t cs = 0; cs < colorSpaces.size(); ++cs, ++variant)
                for (const Geometry& g :
                     geometries(widthStep, minWidth, heightStep, minHeight, vectorStep, valueCount, variant == 0))
                    out.push_back({g.width, g.height, g.layout, value_set(words, beyondRange)[g.valueIndex], e, d, cs});
    return out;
}

// Depth and colour space appear only when there is a choice, extras whenever the variant has some.
// Width 720, 2 rows, offset 3, depths 8 to 10 and an extra of 1 read "w720_h2_off3_d8to10_x1".
std::string image_pair_checker::geometry(const Case& c) const
{
    std::string g = "w" + std::to_string(c.width) + "_h" + std::to_string(c.height) + layout_geometry(c.layout);
    if (depths.size() > 1)
        g += "_d" + std::to_string(8 + depths[c.depth].sourceMinus8) + "to" +
             std::to_string(8 + depths[c.depth].destinationMinus8);
    if (colorSpaces.size() > 1)
        g += "_cs" + std::to_string(colorSpaces[c.colorSpace]);
    for (int64_t x : extras[c.extra])
        g += "_x" + std::to_string(x);
    return g;
}

// Runs row 0 (flag true) on the A images and the row under test (flag false) on the B images, then
// compares destinations and sources plane by plane. The layout applies to source and destination
// alike.
bool image_pair_checker::run_case(RowCheckBase& check, const Case& c,
                                  const std::function<void(const IMAGE*, const IMAGE*, bool)>& call) const
{
    const std::string g = geometry(c);
    const ImageDepth depth = depths[c.depth];
    const eColorSpace cs = colorSpaces[c.colorSpace];
    const IMAGE_FORMAT srcFormat{source, {c.width, c.height}, depth.sourceMinus8, depth.sourceMinus8, cs};
    const IMAGE_FORMAT dstFormat{destination, {c.width, c.height}, depth.destinationMinus8, depth.destinationMinus8, cs};
    GuardedImage srcA(srcFormat, c.layout, sourceAlpha), srcB(srcFormat, c.layout, sourceAlpha);
    GuardedImage dstA(dstFormat, c.layout, destinationAlpha), dstB(dstFormat, c.layout, destinationAlpha);

    // Identical inputs and identical pre-filled outputs for both rows.
    if (values) {
        // One draw seeds two equal generators, so the custom filler, run once per image, produces
        // the same source twice.
        std::mt19937_64 a(check.rng()());
        std::mt19937_64 b = a;
        values(srcA, c.values, a);
        values(srcB, c.values, b);
    } else {
        for (size_t i = 0; i < srcA.planes(); ++i) {
            if (!srcA.has_plane(i))
                continue;
            fill_plane(srcA.plane(i), sample_kind(srcFormat, i), c.values, check.rng());
            // Copying, rather than filling again, is needed here because the shared generator has
            // already moved on.
            srcB.plane(i).copy_from(srcA.plane(i));
        }
    }
    {
        // Equal random pre-fills make bytes that neither call writes compare equal, while a byte
        // written by only one of them shows up unless it happens to store the value already there.
        std::mt19937_64 a(check.rng()());
        std::mt19937_64 b = a;
        dstA.fill_random(a);
        dstB.fill_random(b);
    }
    check.begin_case(g);
    call(dstA.image(), srcA.image(), true);
    call(dstB.image(), srcB.image(), false);

    for (size_t i = 0; i < dstA.planes(); ++i) {
        if (!dstA.has_plane(i))
            continue;
        if (std::string bad = compare_planes(i, dstA.plane(i), dstB.plane(i)); !bad.empty()) {
            check.fail(g, bad + " (" + values_name(c.values) + ")");
            return false;
        }
    }
    // The sources began equal, so a difference now means that a call wrote to its input.
    for (size_t i = 0; i < srcA.planes(); ++i) {
        if (!srcA.has_plane(i))
            continue;
        if (std::string bad = compare_planes(i, srcA.plane(i), srcB.plane(i)); !bad.empty()) {
            check.fail(g, "source changed: " + bad);
            return false;
        }
    }
    return true;
}

namespace {

// The smallest width of at least n steps the kernel accepts; the same of heights.
uint32_t at_least(uint32_t n, uint32_t step, uint32_t minimum)
{
    // With steps of 2 and no minimum, n = 9 gives 18. With steps of 4 and a minimum of 6, n = 1
    // gives 8, as the minimum itself need not be a multiple. step must not be 0.
    const uint32_t w = std::max(n * step, minimum);
    return (w + step - 1) / step * step;
}

// Every byte of an image's rows, flipped: a second pre-fill that differs
// from the first in each byte, so a stray write shows whatever value it stores.
void invert(GuardedImage& image)
{
    for (size_t i = 0; i < image.planes(); ++i)
        if (image.has_plane(i))
            for (size_t y = 0; y < image.plane(i).height(); ++y)
                for (size_t x = 0; x < image.plane(i).width(); ++x)
                    image.plane(i).row(y)[x] ^= 0xFF;
}

// "" when image still holds kept's bytes and its canaries, else where not.
std::string changed(const char* what, const GuardedImage& kept, const GuardedImage& image)
{
    // kept must have the same format and layout as image, since planes are matched by index.
    // Canaries are read from image alone, because kept is never handed to a kernel.
    for (size_t i = 0; i < image.planes(); ++i) {
        if (!image.has_plane(i))
            continue;
        if (const auto d = image.plane(i).damaged_canary(); d.y >= 0)
            return plane_damage("the row", i, d) + " (" + what + ")";
        if (const auto d = kept.plane(i).first_difference(image.plane(i)); d.y >= 0)
            return std::string("wrote the ") + what + ": plane " + std::to_string(i) + " row " + std::to_string(d.y) +
                   " byte " + std::to_string(d.x);
    }
    return {};
}

} // namespace

// Uses the custom filler if one is set, else fill_plane for each present plane. The format is
// passed separately and supplies the sample kinds. Two calls with equal generators give equal
// images, which run_empty_cases relies on for its kept copies.
void image_pair_checker::fill_source(GuardedImage& image, const IMAGE_FORMAT& format, Values v,
                                     std::mt19937_64& rng) const
{
    if (values) {
        values(image, v, rng);
        return;
    }
    for (size_t i = 0; i < image.planes(); ++i)
        if (image.has_plane(i))
            fill_plane(image.plane(i), sample_kind(format, i), v, rng);
}

// Calls the kernel with a width or height of 0 on planes that really have rows, and expects
// destination and source to stay as they were. No row 0 is needed, since the right result is
// known: nothing changes.
bool image_pair_checker::run_empty_cases(RowCheckBase& check, const AloneCall& call) const
{
    const uint32_t w = at_least(1, widthStep, minWidth);
    // At least 3 rows, rounded to the step: a height step of 2 gives 4.
    const uint32_t h = at_least(1, heightStep, std::max(3u, minHeight));
    // Zero width with two different heights, zero height, and both zero. The non-zero sizes fit
    // within the planes allocated below.
    const std::pair<uint32_t, uint32_t> shapes[] = {{0, h}, {0, h + heightStep}, {w, 0}, {0, 0}};
    const PlaneLayout layouts[] = {{0, false, 0}, {0, true, kEndAtGuard}};
    // at() throws on an empty list, so this function does not depend on cases() having checked it.
    const ImageDepth depth = depths.at(0);
    const eColorSpace cs = colorSpaces.at(0);
    // Planes of a whole image, so that a stray write lands in bytes that
    // can be read back rather than in a guard page.
    const IMAGE_FORMAT srcFormat{source, {w, h + heightStep}, depth.sourceMinus8, depth.sourceMinus8, cs};
    const IMAGE_FORMAT dstFormat{destination, {w, h + heightStep}, depth.destinationMinus8, depth.destinationMinus8,
                                 cs};
    for (const PlaneLayout& layout : layouts)
        for (size_t e = 0; e < extras.size(); ++e)
            for (auto [sw, sh] : shapes) {
                GuardedImage src(srcFormat, layout, sourceAlpha), srcKept(srcFormat, layout, sourceAlpha);
                GuardedImage dst(dstFormat, layout, destinationAlpha), dstKept(dstFormat, layout, destinationAlpha);
                {
                    // Each image and its kept copy are filled from equal generators, one seed for
                    // the sources and another for the destinations.
                    std::mt19937_64 a(check.rng()());
                    std::mt19937_64 b = a;
                    fill_source(src, srcFormat, Values::random, a);
                    fill_source(srcKept, srcFormat, Values::random, b);
                    std::mt19937_64 c(check.rng()());
                    std::mt19937_64 d = c;
                    dst.fill_random(c);
                    dstKept.fill_random(d);
                }
                // The second pass starts from the state the first one left. That state still
                // equals the kept copy, as a change would have returned, so inverting both
                // destinations keeps them equal.
                for (bool flipped : {false, true}) {
                    if (flipped) {
                        invert(dst);
                        invert(dstKept);
                    }
                    std::string g = "empty_w" + std::to_string(sw) + "_h" + std::to_string(sh) + layout_geometry(layout);
                    for (int64_t x : extras[e])
                        g += "_x" + std::to_string(x);
                    if (flipped)
                        g += "_flipped";
                    // Only the size the kernel sees is reduced. The planes keep their allocated
                    // rows, so changed() still examines every byte of them.
                    src.image()->format.dimension = dst.image()->format.dimension = {sw, sh};
                    check.begin_case(g);
                    call(dst.image(), src.image(), e);
                    std::string bad = changed("destination", dstKept, dst);
                    if (bad.empty())
                        bad = changed("source", srcKept, src);
                    if (!bad.empty()) {
                        check.fail(g, "an empty image " + bad);
                        return false;
                    }
                }
            }
    return true;
}

// Runs the kernel on tightly packed images, then on the same pixels in five other layouts, and
// requires identical rows. This tests the row against itself and needs no row 0, so it finds
// results that depend on alignment, padding or row order.
bool image_pair_checker::run_placement_cases(RowCheckBase& check, const AloneCall& call) const
{
    const PlaneLayout layouts[] = {
        {0, false, kEndAtGuard}, {0, true, kEndAtGuard}, {3, false, 5}, {65, true, 1}, {16, false, 63}};
    // Six sizes are run, so lists of up to six entries are gone through completely. All indexes
    // advance together: two extras and two depths meet as 0 with 0 and 1 with 1, not in every
    // combination. None of the lists may be empty, as their sizes are divisors.
    size_t k = 0;
    for (uint32_t m : {1u, 2u, 9u})
        for (uint32_t n : {1u, 3u}) {
            // m and n count steps: with width steps of 2 and no minimum the widths are 2, 4 and
            // 18.
            const uint32_t w = at_least(m, widthStep, minWidth), h = at_least(n, heightStep, minHeight);
            // The variants in turn: every extra, depth and colour space at some size.
            const size_t e = k % extras.size();
            const ImageDepth depth = depths[k % depths.size()];
            const eColorSpace cs = colorSpaces[k % colorSpaces.size()];
            ++k;
            const IMAGE_FORMAT sf{source, {w, h}, depth.sourceMinus8, depth.sourceMinus8, cs};
            const IMAGE_FORMAT df{destination, {w, h}, depth.destinationMinus8, depth.destinationMinus8, cs};
            GuardedImage tightSrc(sf, {}, sourceAlpha), tightDst(df, {}, destinationAlpha);
            fill_source(tightSrc, sf, Values::random, check.rng());
            // The same constant goes into each placed destination below, so bytes the kernel
            // leaves alone still match.
            tightDst.fill(0x33);
            std::string g = "placed_w" + std::to_string(w) + "_h" + std::to_string(h) + "_d" +
                            std::to_string(8 + depth.sourceMinus8) + "to" + std::to_string(8 + depth.destinationMinus8) +
                            "_cs" + std::to_string(cs);
            for (int64_t x : extras[e])
                g += "_x" + std::to_string(x);
            check.begin_case(g + "_tight");
            call(tightDst.image(), tightSrc.image(), e);
            // The tight result must be sound before it serves as the expectation for the other
            // layouts.
            if (const std::string d = tightDst.damage(); !d.empty()) {
                check.fail(g + "_tight", "wrote outside its rows: " + d);
                return false;
            }
            for (const PlaneLayout& l : layouts) {
                GuardedImage src(sf, l, sourceAlpha), dst(df, l, destinationAlpha);
                // Copies plane by plane so that only the placement differs, not the pixels.
                for (size_t p = 0; p < src.planes(); ++p)
                    if (src.has_plane(p))
                        src.plane(p).copy_from(tightSrc.plane(p));
                dst.fill(0x33);
                const std::string gl = g + layout_geometry(l);
                check.begin_case(gl);
                call(dst.image(), src.image(), e);
                for (size_t p = 0; p < dst.planes(); ++p) {
                    if (!dst.has_plane(p))
                        continue;
                    if (const auto d = dst.plane(p).damaged_canary(); d.y >= 0) {
                        check.fail(gl, plane_damage("the row", p, d));
                        return false;
                    }
                    if (const auto d = tightDst.plane(p).first_difference(dst.plane(p)); d.y >= 0) {
                        check.fail(gl, "not the tightly packed result: plane " + std::to_string(p) + " row " +
                                           std::to_string(d.y) + " byte " + std::to_string(d.x));
                        return false;
                    }
                }
            }
        }
    return true;
}

// ---- bare plane -----------------------------------------------------------------

std::vector<plane_checker::Case> plane_checker::cases() const
{
    // A bare plane has no variants, so the full sweep is always taken. The minimum height of 0
    // brings empty planes in.
    const auto values = value_set(sourceSamples.bytes == 2, beyondRange);
    std::vector<Case> out;
    for (const Geometry& g : geometries(widthStep, minWidth, heightStep, 0, vectorStep, values.size(), true))
        out.push_back({g.width, g.height, g.layout, values[g.valueIndex]});
    return out;
}

std::string plane_checker::geometry(const Case& c) const
{
    return "w" + std::to_string(c.width) + "_h" + std::to_string(c.height) + layout_geometry(c.layout);
}

// Works like the image pair's run_case, but passes bare origins and signed strides, so a bottom-up
// plane can be described by a negative stride. The flag is true for row 0 and false for the row
// under test.
bool plane_checker::run_case(
    RowCheckBase& check, const Case& c,
    const std::function<void(void*, ptrdiff_t, const void*, ptrdiff_t, uint32_t, uint32_t, bool)>& call) const
{
    const std::string g = geometry(c);
    // Source and destination rows can differ in length, as their bytes per sample are set
    // separately. Widening the width first keeps the product out of 32-bit arithmetic.
    const size_t srcBytes = size_t{c.width} * sourceSamples.bytes, dstBytes = size_t{c.width} * destinationBytesPerSample;
    GuardedPlane srcA(srcBytes, c.height, c.layout.padding, c.layout.negativeStride, c.layout.offset);
    GuardedPlane srcB(srcBytes, c.height, c.layout.padding, c.layout.negativeStride, c.layout.offset);
    GuardedPlane dstA(dstBytes, c.height, c.layout.padding, c.layout.negativeStride, c.layout.offset);
    GuardedPlane dstB(dstBytes, c.height, c.layout.padding, c.layout.negativeStride, c.layout.offset);
    fill_plane(srcA, sourceSamples, c.values, check.rng());
    srcB.copy_from(srcA);
    {
        // As for image pairs, equal pre-fills let bytes that both calls leave alone compare equal.
        std::mt19937_64 a(check.rng()());
        std::mt19937_64 b = a;
        dstA.fill_random(a);
        dstB.fill_random(b);
    }
    check.begin_case(g);
    call(dstA.origin(), dstA.stride(), srcA.origin(), srcA.stride(), c.width, c.height, true);
    call(dstB.origin(), dstB.stride(), srcB.origin(), srcB.stride(), c.width, c.height, false);
    if (std::string bad = compare_planes(0, dstA, dstB); !bad.empty()) {
        check.fail(g, bad + " (" + values_name(c.values) + ")");
        return false;
    }
    if (std::string bad = compare_planes(0, srcA, srcB); !bad.empty()) {
        check.fail(g, "source changed: " + bad);
        return false;
    }
    return true;
}

} // namespace qvts

// ---- benchmark workloads ---------------------------------------------------------

namespace qvts {

// From 64 bytes to 16 MiB, shared by the copy and fill workloads.
std::vector<size_t> memory_benchmark_sizes()
{
    return {64, 4096, 65536, 1u << 20, 16u << 20};
}

// Makes an aligned and a misaligned-source workload for each size, with memcpy as the peer to
// measure against. The lambdas hold shared pointers by value, so the buffers live as long as the
// returned workloads.
std::vector<Workload> memory_copy_checker::copy_workloads(std::function<void(void*, const void*, size_t)> call)
{
    std::vector<Workload> out;
    for (size_t n : memory_benchmark_sizes()) {
        for (size_t misalign : {0u, 3u}) {
            // The 64 spare bytes leave room for the source to start 3 bytes in and still supply n
            // bytes.
            auto src = std::make_shared<std::vector<unsigned char>>(n + 64);
            fill_random(src->data(), src->size(), test_rng());
            auto dst = std::make_shared<std::vector<unsigned char>>(n + 64);
            auto peerDst = std::make_shared<std::vector<unsigned char>>(n + 64);
            const std::string name = "n" + std::to_string(n) + (misalign ? "_unaligned_source" : "_aligned");
            // The peer writes to a buffer of its own, so the agreement test can run both and
            // compare two separate results.
            auto peer = [=] { std::memcpy(peerDst->data(), src->data() + misalign, n); };
            out.push_back({name, n, [=] { call(dst->data(), src->data() + misalign, n); }, "memcpy", peer, [=] {
                               call(dst->data(), src->data() + misalign, n);
                               peer();
                               return std::memcmp(dst->data(), peerDst->data(), n) == 0;
                           }});
        }
    }
    return out;
}

std::vector<Workload> memory_fill_checker::fill_workloads(std::function<void(void*, uint32_t, size_t)> call) const
{
    std::vector<Workload> out;
    // Local copies make the [=] lambdas capture plain values instead of this, so the workloads do
    // not depend on the checker's lifetime.
    const size_t element = elementSize;
    const uint32_t v = value;
    for (size_t n : memory_benchmark_sizes()) {
        auto dst = std::make_shared<std::vector<unsigned char>>(n + 64);
        auto peerDst = std::make_shared<std::vector<unsigned char>>(n + 64);
        const size_t count = n / element;
        // The size is recounted from whole elements, so the reported bytes are those really
        // filled.
        Workload w{"n" + std::to_string(n), count * element, [=] { call(dst->data(), v, count); }, {}, {}, {}};
        // memset repeats a single byte, so wider elements get no peer. With elements of 1 byte,
        // count is also the byte length that memset and memcmp need.
        if (element == 1) {
            w.peerName = "memset";
            w.peer = [=] { std::memset(peerDst->data(), static_cast<int>(v & 0xFF), count); };
            // The peer is copied into the lambda by name because w itself is moved into the list
            // afterwards.
            w.agree = [=, peer = w.peer] {
                call(dst->data(), v, count);
                peer();
                return std::memcmp(dst->data(), peerDst->data(), count) == 0;
            };
        }
        out.push_back(std::move(w));
    }
    return out;
}

std::vector<Workload> image_pair_checker::frame_workloads(std::function<void(const IMAGE*, const IMAGE*)> call) const
{
    std::vector<Workload> out;
    const uint32_t mw = std::max(minWidth, widthStep);
    for (qvSize frame : {qvSize{720, 576}, qvSize{1920, 1080}}) {
        // Rounds the frame down to whole steps but not below the minimum: 1080 rows with a height
        // step of 16 become 1072.
        const uint32_t w = std::max(mw, frame.width / widthStep * widthStep);
        const uint32_t h = std::max(std::max(minHeight, heightStep), frame.height / heightStep * heightStep);
        const IMAGE_FORMAT srcFormat{source, {w, h}, depths[0].sourceMinus8, depths[0].sourceMinus8, colorSpaces[0]};
        const IMAGE_FORMAT dstFormat{destination, {w, h}, depths[0].destinationMinus8, depths[0].destinationMinus8,
                                     colorSpaces[0]};
        // Shared ownership again keeps the images alive inside the returned lambda. Both use the
        // default layout and the first depth and colour space.
        auto src = std::make_shared<GuardedImage>(srcFormat, PlaneLayout{}, sourceAlpha);
        auto dst = std::make_shared<GuardedImage>(dstFormat, PlaneLayout{}, destinationAlpha);
        // A fixed seed, so that each run measures the same pixels.
        std::mt19937_64 rng(1);
        for (size_t i = 0; i < src->planes(); ++i)
            if (src->has_plane(i))
                fill_plane(src->plane(i), sample_kind(srcFormat, i), Values::random, rng);
        // Throughput is counted in source bytes over the planes that exist; destination bytes are
        // not included.
        size_t bytes = 0;
        for (size_t i = 0; i < src->planes(); ++i)
            if (src->has_plane(i))
                bytes += src->plane(i).width() * src->plane(i).height();
        out.push_back({std::to_string(w) + "x" + std::to_string(h), bytes,
                       [=] { call(dst->image(), src->image()); }, {}, {}, {}});
    }
    return out;
}

} // namespace qvts

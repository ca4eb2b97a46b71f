// The inter-prediction families in the kernel check: each row on the same
// random records as row 0 (depths 8 to 14 for the 16-bit families, every
// block height the family serves, positive and negative strides, weights and
// offsets across their ranges, samples at the extremes so that six-tap sums
// saturate, the source area at every offset within a 64-byte line and ending
// at an inaccessible page) must leave the same destination, including the
// samples around the block it must not touch.
#include "qv_h264_functions/qv_h264_inter_prediction_families.h"

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_registry.h"

#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Declared without a body on purpose: a kernel whose type is not a pointer to a void function
// taking one pointer to a const record matches no specialization, so the checkers fail to compile
// rather than run with a wrong record type.
template <class F>
struct record_of;
// Deduces the record type from the kernel's own signature. The checkers therefore name no record
// type themselves, and one checker serves both the 8-bit and the 16-bit families.
template <class Rec>
struct record_of<void (*)(const Rec*)> {
    using type = Rec;
};

// The record of the family under check, taken from the function type that Check exposes. Each
// checker fills this type by field name, so a renamed record field shows up here as a compile
// error.
template <class Check>
using record_t = typename record_of<typename Check::function_t>::type;

// A plane of samples with a margin of kMargin on every side of a block of up
// to 16x16: enough for the six-tap filter's reach and for stray writes to land
// inside the buffer, where the comparison sees them.
// Mode 0: any sample; 1: 0 or the largest, so that filter windows reach their
// extreme sums; 2: the largest only; 3: alternating bands of 0 and the largest
// with some noise.
template <class data_t>
data_t draw_sample(std::mt19937_64& rng, uint32_t depth, int mode)
{
    // The largest sample of the depth, which doubles as a bit mask: 255 at depth 8, 16383 at depth
    // 14. Masking a random number with it keeps the draw inside the range the record's bitDepth
    // announces.
    const uint32_t mask = (1u << depth) - 1;
    // Modes outside 1 to 3 fall to the default and draw any sample, so a caller may pass a
    // computed number without checking its range.
    switch (mode) {
        case 1: return static_cast<data_t>((rng() & 1) ? mask : 0);
        case 2: return static_cast<data_t>(mask);
        // Each rng() here is a fresh draw. Three times in four the sample is an extreme, picked by
        // bit 1 of a second draw; otherwise it is any value of the depth. Windows thus mix full
        // swings with ordinary samples.
        case 3: return static_cast<data_t>((rng() % 4) ? ((rng() & 2) ? mask : 0) : (rng() & mask));
        default: return static_cast<data_t>(rng() & mask);
    }
}

// Holds the samples by value, so assigning one Area to another copies the block, its margins and
// its direction. The cases rely on this to start the row and row 0 from identical buffers; block()
// must be called on the copy itself, as its pointer leads into that object's own vector.
template <class data_t>
class Area {
public:
    // The six-tap filter reaches at most 3 samples past a block, so 8 leaves room for it, and in a
    // destination the rest catches writes that miss the block by a few samples.
    static constexpr int64_t kMargin = 8;
    // 16 + 2 * 8 = 32 samples per row and as many rows. Blocks smaller than 16x16 use the same
    // buffer and simply have wider margins to the right and below.
    static constexpr int64_t kSide = 16 + 2 * kMargin;

    // The samples start at zero. An Area must be filled or assigned from a filled one before use,
    // or a kernel that writes zeros outside its block would go unnoticed.
    Area(bool negative) : m_samples(size_t(kSide * kSide)), m_negative(negative) {}

    // Fills the margins as well as the block. In a source they are the neighbours the filters
    // read; in a destination they are the random background against which a stray write stands
    // out.
    void fill(std::mt19937_64& rng, uint32_t depth, int mode = 0)
    {
        for (data_t& s : m_samples)
            s = draw_sample<data_t>(rng, depth, mode);
    }
    // Sample (0, 0) of the block; rows run downwards in memory unless the
    // stride is negative.
    data_t* block() { return &m_samples[size_t((m_negative ? kSide - 1 - kMargin : kMargin) * kSide + kMargin)]; }
    // In samples, not bytes, as the records expect. With a positive stride a 16-row block takes
    // buffer rows 8 to 23 from the top down; with a negative one it starts at row 32 - 1 - 8 = 23
    // and climbs to row 8. Both ways 8 rows of margin remain on either side.
    int64_t stride() const { return m_negative ? -kSide : kSide; }
    // The whole buffer in memory order, margins included, whatever the direction of the rows.
    const std::vector<data_t>& samples() const { return m_samples; }

private:
    // kSide * kSide samples, a size that is fixed at construction. Equal sizes let two areas be
    // compared index by index.
    std::vector<data_t> m_samples;
    // Set once by the constructor, though an assignment overwrites it along with the samples. It
    // affects where block() points and the sign of stride(), not how the samples are stored.
    bool m_negative;
};

// Compares two whole buffers and describes the first sample that differs, or returns an empty
// string when they agree. The coordinates are those of the buffer, not of the block: sample (0, 0)
// of the block is reported as 8,8 with a positive stride and as 8,23 with a negative one.
template <class data_t>
std::string first_difference(const Area<data_t>& got, const Area<data_t>& want)
{
    // Both vectors hold kSide * kSide samples, so one index is valid for both and running over the
    // first covers the second.
    const auto& x = got.samples();
    const auto& y = want.samples();
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i])
            return "buffer sample " + std::to_string(i % Area<data_t>::kSide) + "," + std::to_string(i / Area<data_t>::kSide) +
                   " is " + std::to_string(x[i]) + ", row 0 gives " + std::to_string(y[i]);
    // Empty means equal. Callers test the string with empty() and pass it on as the failure text
    // otherwise.
    return {};
}

// The pointer has to be removed before the const: in a pointer to const samples the const belongs
// to the sample, and removing const from the pointer type first would leave it in place. The
// result is a type that buffers can be filled with.
template <class Rec>
using sample_t = std::remove_const_t<std::remove_pointer_t<decltype(Rec::pSource)>>;

// The highest depth tried for a sample type: 8 for one-byte samples, 14 for wider ones. Loops from
// depth 8 to this value run once for the 8-bit families and seven times for the 16-bit ones.
template <class data_t>
constexpr uint32_t kTopDepth = sizeof(data_t) == 1 ? 8 : 14;

// The samples a row may read beyond its block on each side.
struct Reach {
    // Filled by position in braces, so the order of the members matters: a filter that works along
    // x with six taps is {2, 3, 0, 0}, the same along y is {0, 0, 2, 3}.
    int left, right, top, bottom;
};

// One record on the source at G through the row and row 0, into destinations
// that start alike; false (and the failure reported) when they differ.
template <class Check, class Setup, class data_t>
bool predict_once(Check& check, const std::string& g, const data_t* source, int64_t stride, uint32_t log2Width,
                  uint32_t log2Height, uint32_t depth, bool negative, Setup& setup)
{
    using Rec = record_t<Check>;
    // Two destinations with the same direction as the source. They must be separate, since the row
    // and row 0 each write their own result.
    Area<data_t> got(negative), want(negative);
    // Random background at the depth under test; copying it to the other area afterwards means
    // that any later difference comes from the kernels.
    got.fill(check.rng(), depth);
    want = got;
    // Value-initialized, so fields that neither this function nor setup assigns are zero for both
    // kernels rather than indeterminate.
    Rec r{};
    // The source is shared: the copy made below hands the same pointer to row 0, so both kernels
    // predict from the very same samples.
    r.pSource = source;
    r.srcStride = stride;
    r.log2BlockSize = {log2Width, log2Height};
    // A block of up to 16 samples at 64 ends at 80, well inside a frame of 256, so the position is
    // far from all frame edges. The values are the same in each case and do not depend on where
    // the source buffer lies.
    r.posBlock = {64, 64};
    r.sizeFrame = {256, 256};
    r.bitDepth = depth;
    // Runs once, before the record is copied. It draws random numbers, so calling it separately
    // for each record would give the row and row 0 different vectors.
    setup(r, check.rng());
    // Copied after the shared fields are complete and before the destinations are set; the lines
    // after it are the one place where the two records part.
    Rec ref = r;
    r.pDestination = got.block();
    r.dstStride = got.stride();
    ref.pDestination = want.block();
    ref.dstStride = want.stride();
    // The case name is handed over before the kernels run, and the row runs ahead of row 0.
    // Neither order affects the result, as the two records write to different buffers.
    check.begin_case(g);
    check.row(&r);
    check.reference(&ref);
    // Looks at the entire buffer, so a wrong sample in the block and a write into the margin are
    // both found by this one comparison.
    if (const std::string d = first_difference(got, want); !d.empty()) {
        check.fail(g, d);
        // Lets the caller stop after the first mismatch instead of repeating it for each remaining
        // run.
        return false;
    }
    return true;
}

// The source area alone in a plane of its own: at a given offset within a
// 64-byte line, or ending right before an inaccessible page
// (qvts::kEndAtGuard), so that a row reading past the area faults.
template <class Check, class Setup>
void guarded_source_cases(Check& check, uint32_t log2Width, uint32_t log2Height, const Reach& reach, Setup setup)
{
    using Rec = record_t<Check>;
    using data_t = sample_t<Rec>;
    // Just the top depth is used: these cases are about addresses and alignment, while the loop in
    // predict_cases goes through the depths.
    const uint32_t depth = kTopDepth<data_t>;
    const size_t w = size_t(1) << log2Width, h = size_t(1) << log2Height;
    // The block plus exactly what the filter may read. A 16x16 block filtered in both directions
    // needs 16 + 2 + 3 = 21 samples by 21 rows; a plain copy needs 16 by 16. Too small a reach
    // would make a correct row fault, too large a one would hide an overread.
    const size_t areaWidth = w + size_t(reach.left + reach.right), areaHeight = h + size_t(reach.top + reach.bottom);
    std::vector<size_t> offsets;
    // Steps by the sample size, so that samples stay naturally aligned: 64 offsets for one-byte
    // samples, 32 for two-byte ones. With the guard position that makes 65 or 33 placements, each
    // tried with both stride signs.
    for (size_t o = 0; o < 64; o += sizeof(data_t))
        offsets.push_back(o);
    offsets.push_back(qvts::kEndAtGuard);
    for (const bool negative : {false, true})
        for (const size_t offset : offsets) {
            // The name carries size, direction and placement, such as 8x4_neg_area_at_12. The
            // guard placement gets a word of its own because kEndAtGuard is a marker, not an
            // offset to print.
            const std::string g = std::to_string(w) + "x" + std::to_string(h) + (negative ? "_neg" : "") + "_area_at_" +
                                  (offset == qvts::kEndAtGuard ? std::string("guard") : std::to_string(offset));
            // GuardedPlane measures widths in bytes, hence the factors of the sample size; the
            // height is in rows.
            qvts::GuardedPlane plane(areaWidth * sizeof(data_t), areaHeight, 3 * sizeof(data_t), negative, offset);
            // Cycles through the four sample patterns as the offset grows, so neighbouring offsets
            // test different data. For the guard marker the remainder may be anything from -3 to
            // 3; values outside 1 to 3 draw any sample.
            const int mode = int(offset / sizeof(data_t)) % 4;
            // Rows are addressed through row(y) rather than by adding strides, so the same loop
            // fills planes of either direction. Each sample of the area is written, including the
            // neighbours around the block.
            for (size_t y = 0; y < areaHeight; ++y) {
                data_t* row = reinterpret_cast<data_t*>(plane.row(y));
                for (size_t x = 0; x < areaWidth; ++x)
                    row[x] = draw_sample<data_t>(check.rng(), depth, mode);
            }
            // Skips the rows above and the samples to the left that the filter may read, so the
            // furthest permitted read lands on the first sample of the area. For a 4x4 block
            // filtered in both directions the area is 9x9 and the block starts at row 2, sample 2.
            const data_t* g0 = reinterpret_cast<const data_t*>(plane.row(size_t(reach.top))) + reach.left;
            // The plane's stride is in bytes and the record's in samples. The cast to ptrdiff_t
            // matters: sizeof is unsigned, and dividing a negative stride by it directly would
            // turn the stride into a huge positive number. A failure leaves both loops, but the
            // caller goes on with its other heights and with the unguarded cases.
            if (!predict_once(check, g, g0, plane.stride() / ptrdiff_t(sizeof(data_t)), log2Width, log2Height, depth,
                              negative, setup))
                return;
        }
}

// Runs one prediction record through the row and row 0 on copies of the same
// planes; the source is positioned at the block's full-sample position, as
// the entry points hand it over.
template <class Check, class Setup>
void predict_cases(Check& check, const std::vector<uint32_t>& log2Heights, uint32_t log2Width, const Reach& reach,
                   Setup setup)
{
    using Rec = record_t<Check>;
    using data_t = sample_t<Rec>;
    // Row 0 skips the guarded cases when it is itself the row under check. It still runs on
    // guarded sources, because it is the reference on the same plane for each of the other rows.
    if (check.rowIndex != 0)
        for (const uint32_t log2Height : log2Heights)
            guarded_source_cases(check, log2Width, log2Height, reach, setup);
    // Each combination of depth, height and direction gets 8 runs. A 16-bit family with three
    // heights thus has 7 * 3 * 2 * 8 = 336 cases here, its 8-bit counterpart 48.
    for (uint32_t depth = 8; depth <= kTopDepth<data_t>; ++depth)
        for (const uint32_t log2Height : log2Heights)
            for (const bool negative : {false, true})
                for (int run = 0; run < 8; ++run) {
                    const std::string g = std::to_string(1 << log2Width) + "x" + std::to_string(1 << log2Height) + "_d" +
                                          std::to_string(depth) + (negative ? "_neg" : "") + "_run" + std::to_string(run);
                    // A source with full margins, so the filter's neighbours are ordinary samples
                    // of the same pattern. An overread of a few samples does not fault here; that
                    // is what the guarded cases are for.
                    Area<data_t> source(negative);
                    // Eight runs use each of the four sample patterns twice, with new random
                    // vectors and samples each time.
                    source.fill(check.rng(), depth, run % 4);
                    if (!predict_once(check, g, static_cast<const data_t*>(source.block()), source.stride(), log2Width,
                                      log2Height, depth, negative, setup))
                        return;
                }
}

// Builds one vector component from a fraction and a random whole part. The fraction must be below
// 1 << fractionBits, since a larger one would spill into the whole part.
int16_t vector_component(std::mt19937_64& rng, uint32_t fraction, uint32_t fractionBits)
{
    // A whole-sample part anywhere in the 16-bit range: the rows must not read it.
    const int32_t whole = int32_t(rng() % 4096) - 2048;
    // Multiplies instead of shifting because whole may be negative. The low bits still hold the
    // fraction in two's complement: whole -1 and fraction 3 with 2 bits give -4 + 3 = -1, and -1 &
    // 3 is 3. With 3 bits the result spans -16384 to 16383, so the cast to 16 bits loses nothing.
    return static_cast<int16_t>(whole * (1 << fractionBits) + int32_t(fraction));
}

// Benchmark workload: a record filled by make(rec, rng, buffers) run by the row
// and, on copies of the same buffers, by row 0 (the peer), whose outputs must agree.
template <class Check, class Make>
qvts::Workload workload(Check& check, const std::string& name, size_t bytes, Make make)
{
    using Rec = record_t<Check>;
    // Buffers and records live together because the records point into the buffers. The vectors
    // must not be resized once make has set those pointers.
    struct State {
        std::vector<std::vector<uint8_t>> got, want;
        Rec r{}, ref{};
    };
    // Shared ownership keeps the state alive as long as one of the workload's functions exists,
    // and at one address however often those functions are copied, so the record pointers remain
    // valid.
    auto st = std::make_shared<State>();
    // A fixed seed: the rows of a family are timed on the same samples and vectors, from one run
    // of the benchmark to the next as well.
    std::mt19937_64 rng(7);
    // Called right here, before this function returns. Whatever make refers to, such as the
    // checker behind a captured this, therefore need not outlive the call.
    make(st->r, st->ref, st->got, st->want, rng);
    // The function pointers are copied out of check, so the lambdas below hold no reference to it
    // and may be called after it is gone.
    const auto row = check.row, reference = check.reference;
    qvts::Workload w;
    w.name = name;
    w.bytes = bytes;
    w.call = [st, row] { row(&st->r); };
    w.peerName = "reference";
    w.peer = [st, reference] { reference(&st->ref); };
    // Runs both kernels once more and compares all buffers, not just the destinations, so a kernel
    // that alters its input also counts as a disagreement.
    w.agree = [st, row, reference] {
        row(&st->r);
        reference(&st->ref);
        return st->got == st->want;
    };
    return w;
}

// One prediction of a w x h block from a plane of random samples of the top depth.
template <class Check, class Setup>
std::vector<qvts::Workload> prediction_workloads(Check& check, uint32_t log2Width, uint32_t log2Height, Setup setup)
{
    using Rec = record_t<Check>;
    using data_t = sample_t<Rec>;
    const std::string name = std::to_string(1 << log2Width) + "x" + std::to_string(1 << log2Height);
    // The byte count covers the samples of the predicted block and not the neighbours read for it:
    // a 16x16 block of two-byte samples is 2 << 8 = 512 bytes.
    return {workload(check, name, sizeof(data_t) << (log2Width + log2Height),
                     [=](Rec& r, Rec& ref, auto& got, auto& want, std::mt19937_64& rng) {
                         // The stride is in samples, the buffers are allocated in bytes. From row
                         // 8 the tallest block of 16 rows plus 3 below it ends at row 27, inside
                         // the 32.
                         constexpr size_t kStride = 64, kRows = 32;
                         // Buffer 0 is the source, buffer 1 the destination, which starts as
                         // zeros. The copy made next gives row 0 buffers of the same sizes, but
                         // the source samples are not drawn yet.
                         got.assign(2, std::vector<uint8_t>(kStride * kRows * sizeof(data_t)));
                         want = got;
                         // 10-bit samples for 16-bit rows: the depth of the record.
                         constexpr uint32_t depth = kTopDepth<data_t> < 10 ? kTopDepth<data_t> : 10;
                         data_t* src = reinterpret_cast<data_t*>(got[0].data());
                         for (size_t i = 0; i < kStride * kRows; ++i)
                             src[i] = draw_sample<data_t>(rng, depth, 0);
                         // Repeats the copy for the source now that it is filled; without it row 0
                         // would predict from zeros and the outputs would differ.
                         want[0] = got[0];
                         // Starts 8 rows down and 8 samples in, so the 2 samples a six-tap filter
                         // reads before the block lie inside the buffer.
                         r.pSource = reinterpret_cast<const data_t*>(got[0].data()) + 8 * kStride + 8;
                         ref.pSource = reinterpret_cast<const data_t*>(want[0].data()) + 8 * kStride + 8;
                         r.srcStride = ref.srcStride = kStride;
                         r.pDestination = reinterpret_cast<data_t*>(got[1].data());
                         ref.pDestination = reinterpret_cast<data_t*>(want[1].data());
                         r.dstStride = ref.dstStride = kStride;
                         r.log2BlockSize = ref.log2BlockSize = {log2Width, log2Height};
                         r.bitDepth = ref.bitDepth = depth;
                         // Applied to one record only, since a second call would advance the
                         // generator and yield another vector.
                         setup(r, rng);
                         // Of what setup writes, the vector alone is carried over. That suffices
                         // for the luma and chroma checkers, which set nothing else; a setup that
                         // assigned further fields would need them copied here too.
                         ref.mv = r.mv;
                     })};
}

// One of the sixteen quarter-sample positions (x fraction in the low two
// bits) and a width of 4, 8 or 16.
struct luma_checker {
    // 0 to 15, x fraction plus four times y fraction: position 6 is x 2/4, y 1/4. Both the vectors
    // and the reach are derived from it.
    uint32_t position;
    // 2, 3 or 4. Any value other than 2 and 3 is given the heights of width 16.
    uint32_t log2Width;

    template <class Check>
    void operator()(Check& check) const
    {
        // The heights follow the luma partitions of H.264: 4x4 and 4x8; 8x4, 8x8 and 8x16; 16x8
        // and 16x16. The numbers are base 2 logarithms.
        const std::vector<uint32_t> heights = log2Width == 2 ? std::vector<uint32_t>{2, 3}
                                              : log2Width == 3 ? std::vector<uint32_t>{2, 3, 4}
                                                               : std::vector<uint32_t>{3, 4};
        const int xf = int(position & 3), yf = int(position >> 2);
        // Six taps read 2 samples before and 3 after the current one, but only along an axis with
        // a fraction. Position 1 gives {2, 3, 0, 0}, so a horizontal row that touches the rows
        // above or below can run into the inaccessible page, while position 0 may read nothing
        // beyond the block.
        const Reach reach{xf ? 2 : 0, xf ? 3 : 0, yf ? 2 : 0, yf ? 3 : 0};
        // The lambda runs once per case, so each case has a new whole part while the fraction
        // stays that of the family.
        predict_cases(check, heights, log2Width, reach, [this](auto& r, std::mt19937_64& rng) {
            r.mv.vector.x = vector_component(rng, position & 3, 2);
            r.mv.vector.y = vector_component(rng, position >> 2, 2);
        });
    }

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        // The width serves as the height as well, which gives the square blocks. The lambda is
        // used up while the workload is being built and is not stored in it.
        return prediction_workloads(check, log2Width, log2Width, [this](auto& r, std::mt19937_64& rng) {
            r.mv.vector.x = vector_component(rng, position & 3, 2);
            r.mv.vector.y = vector_component(rng, position >> 2, 2);
        });
    }
};

// Copy, horizontal, vertical or two-dimensional eighth-sample filter, of
// width 2, 4 or 8; heights of 4:2:0 and 4:2:2 blocks.
struct chroma_checker {
    uint32_t kind; // bit 0: a horizontal fraction, bit 1: a vertical one
    uint32_t log2Width;

    template <class Check>
    void operator()(Check& check) const
    {
        // Chroma blocks are half as wide as luma ones, and half as high in 4:2:0 but of full
        // height in 4:2:2. A 4x8 luma block becomes 2x4 or 2x8, an 8x16 one 4x8 or 4x16, a 16x16
        // one 8x8 or 8x16, which is how width 4 gets heights from 2 to 16.
        const std::vector<uint32_t> heights = log2Width == 1 ? std::vector<uint32_t>{1, 2, 3}
                                              : log2Width == 2 ? std::vector<uint32_t>{1, 2, 3, 4}
                                                               : std::vector<uint32_t>{2, 3, 4};
        // The chroma filter is bilinear: it needs one sample to the right or one row below, and
        // that only where there is a fraction. Nothing is read to the left or above, so those two
        // are 0 for all kinds.
        const Reach reach{0, (kind & 1) ? 1 : 0, 0, (kind & 2) ? 1 : 0};
        predict_cases(check, heights, log2Width, reach, [this](auto& r, std::mt19937_64& rng) {
            // 1 + rng() % 7 gives 1 to 7 and never 0, because a zero fraction belongs to another
            // family: horizontal without its fraction would be a copy. Three fraction bits stand
            // for eighths of a sample.
            r.mv.vector.x = vector_component(rng, (kind & 1) ? uint32_t(1 + rng() % 7) : 0, 3);
            r.mv.vector.y = vector_component(rng, (kind & 2) ? uint32_t(1 + rng() % 7) : 0, 3);
        });
    }

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        // The fractions are drawn here too, but from the fixed seed of the workload, so a given
        // family is timed at the same fraction each time.
        return prediction_workloads(check, log2Width, log2Width, [this](auto& r, std::mt19937_64& rng) {
            r.mv.vector.x = vector_component(rng, (kind & 1) ? uint32_t(1 + rng() % 7) : 0, 3);
            r.mv.vector.y = vector_component(rng, (kind & 2) ? uint32_t(1 + rng() % 7) : 0, 3);
        });
    }
};

// A block of w x h samples alone in a plane whose last stored row ends right
// before an inaccessible page, filled with samples of the given depth.
template <class data_t>
std::unique_ptr<qvts::GuardedPlane> guarded_block(std::mt19937_64& rng, uint32_t log2Width, uint32_t log2Height,
                                                  bool negative, uint32_t depth)
{
    const size_t w = size_t(1) << log2Width, h = size_t(1) << log2Height;
    // No extra samples around the block: the callers are the weighting and averaging checks, which
    // work sample by sample and have no reason to read neighbours.
    auto plane = std::make_unique<qvts::GuardedPlane>(w * sizeof(data_t), h, 2 * sizeof(data_t), negative, qvts::kEndAtGuard);
    // Written through row(y), so sample (x, y) means the same whichever way the plane runs in
    // memory.
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            reinterpret_cast<data_t*>(plane->row(y))[x] = draw_sample<data_t>(rng, depth, 0);
    return plane;
}

// A typed view of a plane's origin for the read-only inputs of a record. The template argument has
// to be written out at the call, as it cannot be deduced from the plane.
template <class data_t>
const data_t* origin_of(const qvts::GuardedPlane& p)
{
    return reinterpret_cast<const data_t*>(p.origin());
}

// Explicit weighting in place: denominators 0 to 7, weights and offsets
// across the standard's ranges (offsets scaled to the depth).
// Run 7 of every 8 weights by 1 << d, which reaches 128 at d = 7 (the weight
// inferred without an explicit one); a second height is the taller block the
// dispatch also sends to the family (8x16 to 8x8, 16x16 to 16x8).
struct unidir_checker {
    uint32_t log2Width;
    uint32_t log2Height;
    // Zero means there is no second height. It cannot be mistaken for a real one, since a block
    // one row high does not occur among the families.
    uint32_t alsoLog2Height = 0;

    template <class Check>
    void operator()(Check& check) const
    {
        using Rec = record_t<Check>;
        using data_t = std::remove_pointer_t<decltype(Rec::pData)>;
        // The block ending at an inaccessible page: a row reading or writing past it faults.
        for (const bool negative : {false, true}) {
            // One depth and one fixed set of weights are enough for the guarded cases, whose
            // subject is where a row reads and writes. The loop below varies the numbers.
            const uint32_t depth = kTopDepth<data_t>;
            const std::string g = std::string("block_at_guard") + (negative ? "_neg" : "");
            auto got = guarded_block<data_t>(check.rng(), log2Width, log2Height, negative, depth);
            // The kernel overwrites its input, so row 0 needs a plane of its own. It is built with
            // the same size, direction and placement, which is what allows the stride to be reused
            // for it further down.
            qvts::GuardedPlane want(got->width(), got->height(), 2 * sizeof(data_t), negative, qvts::kEndAtGuard);
            want.copy_from(*got);
            Rec r{};
            r.log2BlockSize = {log2Width, log2Height};
            // A weight of 77 over 1 << 6 is about 1.2. By the standard's formula a sample of 100
            // becomes ((100 * 77 + 32) >> 6) - 5 = 120 - 5 = 115.
            r.weightDenom = 6;
            r.weight = 77;
            r.offset = -5;
            r.bitDepth = depth;
            // Copied before the pointers are set: parameters are common to both records, the data
            // is not.
            Rec ref = r;
            r.pData = reinterpret_cast<data_t*>(got->origin());
            r.dataStride = got->stride() / ptrdiff_t(sizeof(data_t));
            ref.pData = reinterpret_cast<data_t*>(want.origin());
            ref.dataStride = r.dataStride;
            check.begin_case(g);
            check.row(&r);
            check.reference(&ref);
            // A row index of 0 or more means that a difference was found, a negative one that
            // there is none. The canaries are tested as well because writes outside the block's
            // rows need not show up in the comparison of the block.
            if (got->first_difference(want).y >= 0 || !got->canaries_intact())
                return check.fail(g, "the block differs from row 0's or a canary changed");
        }
        // Without a second height the inner loop visits the first height twice, with new random
        // data the second time. Each depth therefore always has 2 * 2 * 64 = 256 cases, which is
        // 1792 for a 16-bit family.
        for (uint32_t depth = 8; depth <= kTopDepth<data_t>; ++depth)
            for (const uint32_t height : {log2Height, alsoLog2Height ? alsoLog2Height : log2Height})
            for (const bool negative : {false, true})
                for (int run = 0; run < 64; ++run) {
                    const std::string g = "d" + std::to_string(depth) + "_h" + std::to_string(1 << height) +
                                          (negative ? "_neg" : "") + "_run" + std::to_string(run);
                    Area<data_t> got(negative), want(negative);
                    // The margins receive the same pattern as the block. The copy must be taken
                    // before the kernels run, as they write over their input.
                    got.fill(check.rng(), depth, run % 4);
                    want = got;
                    std::mt19937_64& rng = check.rng();
                    Rec r{};
                    r.log2BlockSize = {log2Width, height};
                    // 0 to 7. Zero is worth having in the range, since the rounding term of the
                    // standard's formula then disappears.
                    r.weightDenom = uint32_t(rng() % 8);
                    // Random weights span -128 to 127, so 128 is reached through the special run
                    // alone. It matters because 128 does not fit a signed byte, which a row
                    // packing its weights into bytes has to handle.
                    r.weight = run % 8 == 7 ? 1 << r.weightDenom : int32_t(rng() % 256) - 128;
                    // Offsets are defined at 8 bits and grow with the depth: at depth 10 the
                    // factor is 4 and the range -512 to 508. Multiplying avoids shifting a
                    // negative number.
                    r.offset = (int32_t(rng() % 256) - 128) * (1 << (depth - 8));
                    r.bitDepth = depth;
                    Rec ref = r;
                    // One pointer serves as input and output. Each record gets its own area, or
                    // row 0 would weight what the row has already changed.
                    r.pData = got.block();
                    r.dataStride = got.stride();
                    ref.pData = want.block();
                    ref.dataStride = want.stride();
                    check.begin_case(g);
                    check.row(&r);
                    check.reference(&ref);
                    // Ends the whole check at the first mismatch, not just the current depth or
                    // height.
                    if (const std::string d = first_difference(got, want); !d.empty())
                        return check.fail(g, d);
                }
    }

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        using Rec = record_t<Check>;
        using data_t = std::remove_pointer_t<decltype(Rec::pData)>;
        // Times the taller block when the family serves two heights, so the family registered with
        // {4, 3, 4} is measured, and named, as 16x16.
        const uint32_t lh = alsoLog2Height ? alsoLog2Height : log2Height;
        const std::string name = std::to_string(1 << log2Width) + "x" + std::to_string(1 << lh);
        return {workload(check, name, sizeof(data_t) << (log2Width + lh),
                         [=, this](Rec& r, Rec& ref, auto& got, auto& want, std::mt19937_64& rng) {
                             // 64 samples per row and 16 rows, the tallest block. Nothing
                             // surrounds the block because weighting reads no neighbours.
                             got.assign(1, std::vector<uint8_t>(64 * 16 * sizeof(data_t)));
                             for (auto& b : got[0])
                                 b = uint8_t(rng() & 0x3F);
                             want = got;
                             r.pData = reinterpret_cast<data_t*>(got[0].data());
                             // Row 0 works on its own copy of the data, since the kernel writes in
                             // place.
                             ref.pData = reinterpret_cast<data_t*>(want[0].data());
                             r.dataStride = ref.dataStride = 64;
                             r.log2BlockSize = ref.log2BlockSize = {log2Width, lh};
                             r.weightDenom = ref.weightDenom = 5;
                             r.weight = ref.weight = 40;
                             r.offset = ref.offset = 3;
                             r.bitDepth = ref.bitDepth = sizeof(data_t) == 1 ? 8 : 10;
                         })};
    }
};

// Two predictions into a third plane or into the forward one (the decoder
// writes over it): averaged, or with explicit weights.
// Weighted runs: random weights (their sum may leave -128..128), and every 8
// runs one pair of 1 << d each and one implicit pair (d 5, w0 + w1 = 64).
struct bidir_checker {
    uint32_t log2Width;
    uint32_t log2Height;
    // Tested at run time, so both branches are compiled for each family: the averaging records
    // must have the weight and offset fields too, although they stay zero there.
    bool weighted;
    // As in the unidirectional checker, zero stands for no second height.
    uint32_t alsoLog2Height = 0;

    template <class Check>
    void operator()(Check& check) const
    {
        using Rec = record_t<Check>;
        using data_t = std::remove_const_t<std::remove_pointer_t<decltype(Rec::pFrw)>>;
        // Both inputs ending at inaccessible pages: a row reading past either faults.
        for (const bool negative : {false, true}) {
            const uint32_t depth = kTopDepth<data_t>;
            const std::string g = std::string("inputs_at_guard") + (negative ? "_neg" : "");
            auto frw = guarded_block<data_t>(check.rng(), log2Width, log2Height, negative, depth);
            // The backward input runs the opposite way to the forward one. A row that used one
            // stride for both inputs would read the wrong rows or fault.
            auto bck = guarded_block<data_t>(check.rng(), log2Width, log2Height, !negative, depth);
            // The destination is an ordinary area with margins: the guard pages watch the reads,
            // the margins the writes.
            Area<data_t> got(negative), want(negative);
            got.fill(check.rng(), depth);
            want = got;
            Rec r{};
            r.log2BlockSize = {log2Width, log2Height};
            r.bitDepth = depth;
            if (weighted) {
                // The weights add up to 20 + 44 = 64 = 2 << 5, which keeps the overall brightness.
                // By the standard's formula two samples of 100 give (6400 + 32) >> 6 = 100, and
                // the offsets add (3 - 8 + 1) >> 1 = -2, so the result is 98.
                r.weightDenom = 5;
                r.frwWeight = 20;
                r.bckWeight = 44;
                r.frwOffset = 3;
                r.bckOffset = -8;
            }
            r.pFrw = origin_of<data_t>(*frw);
            r.frwStride = frw->stride() / ptrdiff_t(sizeof(data_t));
            r.pBck = origin_of<data_t>(*bck);
            r.bckStride = bck->stride() / ptrdiff_t(sizeof(data_t));
            // Copied once both inputs are in place, so the two kernels read the same guarded
            // planes and differ in their destinations alone.
            Rec ref = r;
            r.pDst = got.block();
            r.dstStride = got.stride();
            ref.pDst = want.block();
            ref.dstStride = want.stride();
            check.begin_case(g);
            check.row(&r);
            check.reference(&ref);
            if (const std::string d = first_difference(got, want); !d.empty())
                return check.fail(g, d);
        }
        // Each depth has 2 heights, 2 destinations, 2 directions and 32 runs, 256 cases in all.
        // Where there is no second height the first is repeated with new data.
        for (uint32_t depth = 8; depth <= kTopDepth<data_t>; ++depth)
            for (const uint32_t height : {log2Height, alsoLog2Height ? alsoLog2Height : log2Height})
            for (const bool inPlace : {false, true})
                for (const bool negative : {false, true})
                    for (int run = 0; run < 32; ++run) {
                        const std::string g = "d" + std::to_string(depth) + "_h" + std::to_string(1 << height) +
                                              (inPlace ? "_in_place" : "") + (negative ? "_neg" : "") + "_run" +
                                              std::to_string(run);
                        // Here too the backward plane runs against the other two, so all cases mix
                        // a positive and a negative stride.
                        Area<data_t> frwGot(negative), bck(!negative), got(negative);
                        frwGot.fill(check.rng(), depth, run % 4);
                        // The forward pattern changes with each run and the backward one every
                        // four, so 16 runs cover all pairs of patterns and 32 cover them twice.
                        // Among them are an input of the largest samples against one of extremes.
                        bck.fill(check.rng(), depth, (run / 4) % 4);
                        got.fill(check.rng(), depth);
                        // Row 0 gets its own forward plane because the in-place cases write over
                        // it. The backward plane is not a destination and is shared.
                        Area<data_t> frwWant = frwGot, want = got;
                        std::mt19937_64& rng = check.rng();
                        Rec r{};
                        r.log2BlockSize = {log2Width, height};
                        r.bitDepth = depth;
                        if (weighted) {
                            r.weightDenom = uint32_t(rng() % 8);
                            r.frwWeight = int32_t(rng() % 256) - 128;
                            r.bckWeight = int32_t(rng() % 256) - 128;
                            // An implicit pair: the backward weight is drawn from -64 to 128 and
                            // the forward one completes it to 64, so it runs from 128 down to -64.
                            // For example -64 goes with 128.
                            if (run % 8 == 6) {
                                r.weightDenom = 5;
                                r.bckWeight = int32_t(rng() % 193) - 64;
                                r.frwWeight = 64 - r.bckWeight;
                            } else if (run % 8 == 7) {
                                // Equal weights of 1 << d, which amount to a plain average apart
                                // from the offsets. At d = 7 both are 128 and their sum is 256,
                                // beyond what the random weights can reach.
                                r.frwWeight = r.bckWeight = 1 << r.weightDenom;
                            }
                            r.frwOffset = (int32_t(rng() % 256) - 128) * (1 << (depth - 8));
                            r.bckOffset = (int32_t(rng() % 256) - 128) * (1 << (depth - 8));
                        }
                        // Set before the record is copied, as both kernels share the backward
                        // input; the forward pointers follow after the copy because they differ.
                        r.pBck = bck.block();
                        r.bckStride = bck.stride();
                        Rec ref = r;
                        r.pFrw = frwGot.block();
                        r.frwStride = frwGot.stride();
                        ref.pFrw = frwWant.block();
                        ref.frwStride = frwWant.stride();
                        // In place, the destination takes both the pointer and the stride of the
                        // forward plane. The separate area is then not handed to the kernel at
                        // all.
                        r.pDst = inPlace ? frwGot.block() : got.block();
                        r.dstStride = inPlace ? frwGot.stride() : got.stride();
                        ref.pDst = inPlace ? frwWant.block() : want.block();
                        ref.dstStride = inPlace ? frwWant.stride() : want.stride();
                        check.begin_case(g);
                        check.row(&r);
                        check.reference(&ref);
                        std::string d = first_difference(got, want);
                        // The second comparison is needed in both settings: in place the result
                        // itself is in the forward plane, and otherwise it shows whether a row has
                        // changed its forward input.
                        if (d.empty())
                            d = first_difference(frwGot, frwWant);
                        if (!d.empty())
                            return check.fail(g, d);
                    }
    }

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        using Rec = record_t<Check>;
        using data_t = std::remove_const_t<std::remove_pointer_t<decltype(Rec::pFrw)>>;
        const uint32_t lh = alsoLog2Height ? alsoLog2Height : log2Height;
        const std::string name = std::to_string(1 << log2Width) + "x" + std::to_string(1 << lh);
        return {workload(check, name, sizeof(data_t) << (log2Width + lh),
                         [=, this](Rec& r, Rec& ref, auto& got, auto& want, std::mt19937_64& rng) {
                             // Three planes in the order forward, backward, destination. The
                             // destination is filled as well, so each plane starts with the same
                             // contents for the row and row 0.
                             got.assign(3, std::vector<uint8_t>(64 * 16 * sizeof(data_t)));
                             for (auto& plane : got)
                                 for (auto& b : plane)
                                     b = uint8_t(rng() & 0x3F);
                             want = got;
                             r.pFrw = reinterpret_cast<const data_t*>(got[0].data());
                             r.pBck = reinterpret_cast<const data_t*>(got[1].data());
                             r.pDst = reinterpret_cast<data_t*>(got[2].data());
                             ref.pFrw = reinterpret_cast<const data_t*>(want[0].data());
                             ref.pBck = reinterpret_cast<const data_t*>(want[1].data());
                             ref.pDst = reinterpret_cast<data_t*>(want[2].data());
                             // A positive stride of 64 samples for all planes; the mixed
                             // directions are left to the check.
                             r.frwStride = r.bckStride = r.dstStride = ref.frwStride = ref.bckStride = ref.dstStride = 64;
                             r.log2BlockSize = ref.log2BlockSize = {log2Width, lh};
                             r.bitDepth = ref.bitDepth = sizeof(data_t) == 1 ? 8 : 10;
                             // 24 + 40 = 64 with d = 5 is again a pair that keeps the brightness,
                             // and the offsets add (2 - 1 + 1) >> 1 = 1. The averaging families
                             // skip this and leave the fields at zero.
                             if (weighted) {
                                 r.weightDenom = ref.weightDenom = 5;
                                 r.frwWeight = ref.frwWeight = 24;
                                 r.bckWeight = ref.bckWeight = 40;
                                 r.frwOffset = ref.frwOffset = 2;
                                 r.bckOffset = ref.bckOffset = -1;
                             }
                         })};
    }
};

} // namespace

// The braces do not protect the comma from the preprocessor, so the macro has to accept a variable
// number of arguments. The first number is the position, x fraction plus four times y fraction: 0,
// a, b, c are 0 to 3, d to g 4 to 7, h to k 8 to 11, and n, p, q, r 12 to 15. It must match the
// family, since the reach that sizes the guarded source depends on it.
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w4_h264_8u_namespace::impl, luma_checker{0, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w4_h264_8u_namespace::impl, luma_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w4_h264_8u_namespace::impl, luma_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w4_h264_8u_namespace::impl, luma_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w4_h264_8u_namespace::impl, luma_checker{4, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w4_h264_8u_namespace::impl, luma_checker{5, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w4_h264_8u_namespace::impl, luma_checker{6, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w4_h264_8u_namespace::impl, luma_checker{7, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w4_h264_8u_namespace::impl, luma_checker{8, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w4_h264_8u_namespace::impl, luma_checker{9, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w4_h264_8u_namespace::impl, luma_checker{10, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w4_h264_8u_namespace::impl, luma_checker{11, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w4_h264_8u_namespace::impl, luma_checker{12, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w4_h264_8u_namespace::impl, luma_checker{13, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w4_h264_8u_namespace::impl, luma_checker{14, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w4_h264_8u_namespace::impl, luma_checker{15, 2});
// Same sixteen positions at width 8, where blocks of 4, 8 and 16 rows are checked.
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w8_h264_8u_namespace::impl, luma_checker{0, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w8_h264_8u_namespace::impl, luma_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w8_h264_8u_namespace::impl, luma_checker{2, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w8_h264_8u_namespace::impl, luma_checker{3, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w8_h264_8u_namespace::impl, luma_checker{4, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w8_h264_8u_namespace::impl, luma_checker{5, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w8_h264_8u_namespace::impl, luma_checker{6, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w8_h264_8u_namespace::impl, luma_checker{7, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w8_h264_8u_namespace::impl, luma_checker{8, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w8_h264_8u_namespace::impl, luma_checker{9, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w8_h264_8u_namespace::impl, luma_checker{10, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w8_h264_8u_namespace::impl, luma_checker{11, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w8_h264_8u_namespace::impl, luma_checker{12, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w8_h264_8u_namespace::impl, luma_checker{13, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w8_h264_8u_namespace::impl, luma_checker{14, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w8_h264_8u_namespace::impl, luma_checker{15, 3});
// Width 16, with blocks of 8 and 16 rows.
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w16_h264_8u_namespace::impl, luma_checker{0, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w16_h264_8u_namespace::impl, luma_checker{1, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w16_h264_8u_namespace::impl, luma_checker{2, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w16_h264_8u_namespace::impl, luma_checker{3, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w16_h264_8u_namespace::impl, luma_checker{4, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w16_h264_8u_namespace::impl, luma_checker{5, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w16_h264_8u_namespace::impl, luma_checker{6, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w16_h264_8u_namespace::impl, luma_checker{7, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w16_h264_8u_namespace::impl, luma_checker{8, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w16_h264_8u_namespace::impl, luma_checker{9, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w16_h264_8u_namespace::impl, luma_checker{10, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w16_h264_8u_namespace::impl, luma_checker{11, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w16_h264_8u_namespace::impl, luma_checker{12, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w16_h264_8u_namespace::impl, luma_checker{13, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w16_h264_8u_namespace::impl, luma_checker{14, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w16_h264_8u_namespace::impl, luma_checker{15, 4});
// The first number holds the two fraction bits: copy 0, horizontal 1, vertical 2, both 3. The
// second is the logarithm of the width, so {3, 1} is the two-dimensional filter on blocks 2 wide.
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w2_h264_8u_namespace::impl, chroma_checker{0, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w2_h264_8u_namespace::impl, chroma_checker{1, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w2_h264_8u_namespace::impl, chroma_checker{2, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w2_h264_8u_namespace::impl, chroma_checker{3, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w4_h264_8u_namespace::impl, chroma_checker{0, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w4_h264_8u_namespace::impl, chroma_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w4_h264_8u_namespace::impl, chroma_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w4_h264_8u_namespace::impl, chroma_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w8_h264_8u_namespace::impl, chroma_checker{0, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w8_h264_8u_namespace::impl, chroma_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w8_h264_8u_namespace::impl, chroma_checker{2, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w8_h264_8u_namespace::impl, chroma_checker{3, 3});
// Width and height as logarithms: 4x2 is {2, 1}. The name of the family gives the block size, so
// the two should be changed together.
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x2_h264_8u_namespace::impl, unidir_checker{1, 1});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x2_h264_8u_namespace::impl, unidir_checker{2, 1});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x4_h264_8u_namespace::impl, unidir_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x4_h264_8u_namespace::impl, unidir_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_8x4_h264_8u_namespace::impl, unidir_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x8_h264_8u_namespace::impl, unidir_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x8_h264_8u_namespace::impl, unidir_checker{2, 3});
// The third number adds a height of 16 rows, as this family also handles 8x16 blocks; there is no
// 8x16 family for unidirectional weighting in the list.
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_8x8_h264_8u_namespace::impl, unidir_checker{3, 3, 4});
// Likewise used for 16x16 blocks, which have no unidirectional family of their own here.
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_16x8_h264_8u_namespace::impl, unidir_checker{4, 3, 4});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x16_h264_8u_namespace::impl, unidir_checker{2, 4});
// The averaging families have one fixed size each, up to 8x16 and 16x16, so none is given a second
// height.
QVTS_REGISTER_FAMILY(qv_average_prediction_2x2_h264_8u_namespace::impl, bidir_checker{1, 1, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x2_h264_8u_namespace::impl, bidir_checker{2, 1, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_2x4_h264_8u_namespace::impl, bidir_checker{1, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x4_h264_8u_namespace::impl, bidir_checker{2, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x4_h264_8u_namespace::impl, bidir_checker{3, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_2x8_h264_8u_namespace::impl, bidir_checker{1, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x8_h264_8u_namespace::impl, bidir_checker{2, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x8_h264_8u_namespace::impl, bidir_checker{3, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_16x8_h264_8u_namespace::impl, bidir_checker{4, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x16_h264_8u_namespace::impl, bidir_checker{2, 4, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x16_h264_8u_namespace::impl, bidir_checker{3, 4, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_16x16_h264_8u_namespace::impl, bidir_checker{4, 4, false});
// True switches on the random weights and offsets in the same checker that serves the averaging
// families.
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x2_h264_8u_namespace::impl, bidir_checker{1, 1, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x2_h264_8u_namespace::impl, bidir_checker{2, 1, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x4_h264_8u_namespace::impl, bidir_checker{1, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x4_h264_8u_namespace::impl, bidir_checker{2, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x4_h264_8u_namespace::impl, bidir_checker{3, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x8_h264_8u_namespace::impl, bidir_checker{1, 3, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x8_h264_8u_namespace::impl, bidir_checker{2, 3, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x8_h264_8u_namespace::impl, bidir_checker{3, 3, true});
// The one bidirectional weighting size with a second height: it is checked at 16x8 and at 16x16.
// 8x16 has its own family below, so the 8x8 entry needs no extra height, unlike the unidirectional
// one.
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_16x8_h264_8u_namespace::impl, bidir_checker{4, 3, true, 4});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x16_h264_8u_namespace::impl, bidir_checker{2, 4, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x16_h264_8u_namespace::impl, bidir_checker{3, 4, true});
// The 16-bit families take the same checkers with the same numbers. The sample type comes from
// their records, which raises the top depth to 14 and adds depths 9 to 14 to the loops.
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w4_h264_16u_namespace::impl, luma_checker{0, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w4_h264_16u_namespace::impl, luma_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w4_h264_16u_namespace::impl, luma_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w4_h264_16u_namespace::impl, luma_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w4_h264_16u_namespace::impl, luma_checker{4, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w4_h264_16u_namespace::impl, luma_checker{5, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w4_h264_16u_namespace::impl, luma_checker{6, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w4_h264_16u_namespace::impl, luma_checker{7, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w4_h264_16u_namespace::impl, luma_checker{8, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w4_h264_16u_namespace::impl, luma_checker{9, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w4_h264_16u_namespace::impl, luma_checker{10, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w4_h264_16u_namespace::impl, luma_checker{11, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w4_h264_16u_namespace::impl, luma_checker{12, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w4_h264_16u_namespace::impl, luma_checker{13, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w4_h264_16u_namespace::impl, luma_checker{14, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w4_h264_16u_namespace::impl, luma_checker{15, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w8_h264_16u_namespace::impl, luma_checker{0, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w8_h264_16u_namespace::impl, luma_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w8_h264_16u_namespace::impl, luma_checker{2, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w8_h264_16u_namespace::impl, luma_checker{3, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w8_h264_16u_namespace::impl, luma_checker{4, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w8_h264_16u_namespace::impl, luma_checker{5, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w8_h264_16u_namespace::impl, luma_checker{6, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w8_h264_16u_namespace::impl, luma_checker{7, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w8_h264_16u_namespace::impl, luma_checker{8, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w8_h264_16u_namespace::impl, luma_checker{9, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w8_h264_16u_namespace::impl, luma_checker{10, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w8_h264_16u_namespace::impl, luma_checker{11, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w8_h264_16u_namespace::impl, luma_checker{12, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w8_h264_16u_namespace::impl, luma_checker{13, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w8_h264_16u_namespace::impl, luma_checker{14, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w8_h264_16u_namespace::impl, luma_checker{15, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_0_w16_h264_16u_namespace::impl, luma_checker{0, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_a_w16_h264_16u_namespace::impl, luma_checker{1, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_b_w16_h264_16u_namespace::impl, luma_checker{2, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_c_w16_h264_16u_namespace::impl, luma_checker{3, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_d_w16_h264_16u_namespace::impl, luma_checker{4, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_e_w16_h264_16u_namespace::impl, luma_checker{5, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_f_w16_h264_16u_namespace::impl, luma_checker{6, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_g_w16_h264_16u_namespace::impl, luma_checker{7, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_h_w16_h264_16u_namespace::impl, luma_checker{8, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_i_w16_h264_16u_namespace::impl, luma_checker{9, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_j_w16_h264_16u_namespace::impl, luma_checker{10, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_k_w16_h264_16u_namespace::impl, luma_checker{11, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_n_w16_h264_16u_namespace::impl, luma_checker{12, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_p_w16_h264_16u_namespace::impl, luma_checker{13, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_q_w16_h264_16u_namespace::impl, luma_checker{14, 4});
QVTS_REGISTER_FAMILY(qv_predict_inter_luma_type_r_w16_h264_16u_namespace::impl, luma_checker{15, 4});
// Chroma in 16 bits, with the same kinds and widths as the 8-bit list.
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w2_h264_16u_namespace::impl, chroma_checker{0, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w2_h264_16u_namespace::impl, chroma_checker{1, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w2_h264_16u_namespace::impl, chroma_checker{2, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w2_h264_16u_namespace::impl, chroma_checker{3, 1});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w4_h264_16u_namespace::impl, chroma_checker{0, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w4_h264_16u_namespace::impl, chroma_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w4_h264_16u_namespace::impl, chroma_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w4_h264_16u_namespace::impl, chroma_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_copy_w8_h264_16u_namespace::impl, chroma_checker{0, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_horz_w8_h264_16u_namespace::impl, chroma_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_vert_w8_h264_16u_namespace::impl, chroma_checker{2, 3});
QVTS_REGISTER_FAMILY(qv_predict_inter_chroma_frac_w8_h264_16u_namespace::impl, chroma_checker{3, 3});
// Offsets are scaled by the depth in these cases, so at depth 14 they reach -128 * 64 = -8192.
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x2_h264_16u_namespace::impl, unidir_checker{1, 1});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x2_h264_16u_namespace::impl, unidir_checker{2, 1});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x4_h264_16u_namespace::impl, unidir_checker{1, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x4_h264_16u_namespace::impl, unidir_checker{2, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_8x4_h264_16u_namespace::impl, unidir_checker{3, 2});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_2x8_h264_16u_namespace::impl, unidir_checker{1, 3});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x8_h264_16u_namespace::impl, unidir_checker{2, 3});
// As in the 8-bit list, this family and the 16x8 one after it are also checked with 16 rows.
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_8x8_h264_16u_namespace::impl, unidir_checker{3, 3, 4});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_16x8_h264_16u_namespace::impl, unidir_checker{4, 3, 4});
QVTS_REGISTER_FAMILY(qv_weight_unidir_prediction_4x16_h264_16u_namespace::impl, unidir_checker{2, 4});
QVTS_REGISTER_FAMILY(qv_average_prediction_2x2_h264_16u_namespace::impl, bidir_checker{1, 1, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x2_h264_16u_namespace::impl, bidir_checker{2, 1, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_2x4_h264_16u_namespace::impl, bidir_checker{1, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x4_h264_16u_namespace::impl, bidir_checker{2, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x4_h264_16u_namespace::impl, bidir_checker{3, 2, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_2x8_h264_16u_namespace::impl, bidir_checker{1, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x8_h264_16u_namespace::impl, bidir_checker{2, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x8_h264_16u_namespace::impl, bidir_checker{3, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_16x8_h264_16u_namespace::impl, bidir_checker{4, 3, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_4x16_h264_16u_namespace::impl, bidir_checker{2, 4, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_8x16_h264_16u_namespace::impl, bidir_checker{3, 4, false});
QVTS_REGISTER_FAMILY(qv_average_prediction_16x16_h264_16u_namespace::impl, bidir_checker{4, 4, false});
// Largest intermediate values of the set: 14-bit samples times two weights of up to 128 each come
// to 16383 * 256 = 4194048 before rounding, which does not fit 16 bits.
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x2_h264_16u_namespace::impl, bidir_checker{1, 1, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x2_h264_16u_namespace::impl, bidir_checker{2, 1, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x4_h264_16u_namespace::impl, bidir_checker{1, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x4_h264_16u_namespace::impl, bidir_checker{2, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x4_h264_16u_namespace::impl, bidir_checker{3, 2, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_2x8_h264_16u_namespace::impl, bidir_checker{1, 3, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x8_h264_16u_namespace::impl, bidir_checker{2, 3, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x8_h264_16u_namespace::impl, bidir_checker{3, 3, true});
// Checked at 16x8 and 16x16, like its 8-bit counterpart.
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_16x8_h264_16u_namespace::impl, bidir_checker{4, 3, true, 4});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_4x16_h264_16u_namespace::impl, bidir_checker{2, 4, true});
QVTS_REGISTER_FAMILY(qv_weight_bidir_prediction_8x16_h264_16u_namespace::impl, bidir_checker{3, 4, true});

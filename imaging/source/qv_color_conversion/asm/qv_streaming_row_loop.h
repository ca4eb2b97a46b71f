// The streaming row loop of the conversion kernels' instruction-set rows,
// written once. Each row's unit instantiates it with its own operations
// type; everything here sits in an unnamed namespace, so every unit gets its
// own copy compiled for its own instruction set and nothing leaves the unit.
//
// Per row: a destination that fails the operations' alignment test takes
// the unaligned path (the same steps, ordinary stores). Otherwise, unless the
// destination is already on a cache line or too few pixels remain for the
// prologue to stay inside the row, small steps align it stage by stage; the
// main loop then streams whole cache lines (non-temporal stores, aligned
// loads when the source allows, a prefetch ahead); the rest of the row goes
// in ever smaller steps with ordinary stores. After the last row: a store
// fence and a clean vector state, also when there was no row.
//
// An operations type gives:
//   Cursor                     pointers of one row (dst() for alignment
//                              tests, advance(pixels), next_row())
//   kMainPixels                pixels of one main step
//   kPrologueMinimum           pixels a row needs for the prologue to run
//   prologue                   stages<stage<pixels, alignment>...>
//   rest                       steps<pixels...>, largest first
//   aligned_row(c)             false: the unaligned path for the whole row
//   streams(c)                 false: the rest of the row after the
//                              prologue goes without streaming stores
//   aligned_loads(c)           the source position allows aligned loads
//   main<AlignedLoads, Stream>(c), step<pixels>(c), prefetch(c), finish()
//   first_pass<AlignedLoads, Stream>(c, n)
//                              optional: run before the main steps over the
//                              pixels they will cover
#pragma once

#include <cstddef>
#include <cstdint>

namespace {
namespace qv_streaming {

template <uint32_t Pixels, uintptr_t Alignment>
struct stage {};
template <class... Stages>
struct stages {};
template <uint32_t... Pixels>
struct steps {};

template <uintptr_t Alignment>
bool on(const void* p)
{
    return (reinterpret_cast<uintptr_t>(p) & (Alignment - 1)) == 0;
}

template <class Ops, uint32_t Pixels, uintptr_t Alignment>
void run_stage(typename Ops::Cursor& c, uint32_t& n, stage<Pixels, Alignment>)
{
    while (!on<Alignment>(c.dst()) && n >= Pixels) {
        Ops::template step<Pixels>(c);
        c.advance(Pixels);
        n -= Pixels;
    }
}

template <class Ops, class... Stages>
void run_prologue(typename Ops::Cursor& c, uint32_t& n, stages<Stages...>)
{
    (run_stage<Ops>(c, n, Stages{}), ...);
}

template <class Ops, uint32_t Pixels>
void run_step(typename Ops::Cursor& c, uint32_t& n)
{
    while (n >= Pixels) {
        Ops::template step<Pixels>(c);
        c.advance(Pixels);
        n -= Pixels;
    }
}

template <class Ops, uint32_t... Pixels>
void run_rest(typename Ops::Cursor& c, uint32_t& n, steps<Pixels...>)
{
    (run_step<Ops, Pixels>(c, n), ...);
}

template <class Ops, bool AlignedLoads, bool Stream>
void run_main(typename Ops::Cursor& c, uint32_t& n)
{
    // A copy in locals: walked through the references, the cursor stayed in
    // memory and each step waited on the stores of the last one's advance.
    typename Ops::Cursor l = c;
    uint32_t m = n;
    if constexpr (requires { Ops::template first_pass<AlignedLoads, Stream>(l, m); })
        Ops::template first_pass<AlignedLoads, Stream>(l, m);
    while (m >= Ops::kMainPixels) {
        Ops::prefetch(l);
        Ops::template main<AlignedLoads, Stream>(l);
        l.advance(Ops::kMainPixels);
        m -= Ops::kMainPixels;
    }
    c = l;
    n = m;
}

template <class Ops>
void stream_row(typename Ops::Cursor c, uint32_t n)
{
    if (!Ops::aligned_row(c)) {
        run_main<Ops, false, false>(c, n);
        run_rest<Ops>(c, n, typename Ops::rest{});
        return;
    }
    if (!on<64>(c.dst()) && n >= Ops::kPrologueMinimum)
        run_prologue<Ops>(c, n, typename Ops::prologue{});
    if (!Ops::streams(c))
        run_main<Ops, false, false>(c, n);
    else if (Ops::aligned_loads(c))
        run_main<Ops, true, true>(c, n);
    else
        run_main<Ops, false, true>(c, n);
    run_rest<Ops>(c, n, typename Ops::rest{});
}

// rows rows of width pixels from the first row's cursor.
template <class Ops>
void stream_rows(typename Ops::Cursor c, uint32_t width, uint32_t rows)
{
    for (uint32_t r = 0; r < rows; ++r) {
        stream_row<Ops>(c, width);
        c.next_row();
    }
    Ops::finish();
}

// One source and one destination plane, whole rows; bytes per pixel of each.
template <size_t SourceBytes, size_t DestinationBytes>
struct plane_cursor {
    const unsigned char* s;
    unsigned char* d;
    ptrdiff_t sourceStride, destinationStride;

    unsigned char* dst() const { return d; }
    const unsigned char* src() const { return s; }
    void advance(uint32_t pixels)
    {
        s += size_t{pixels} * SourceBytes;
        d += size_t{pixels} * DestinationBytes;
    }
    void next_row()
    {
        s += sourceStride;
        d += destinationStride;
    }
};

} // namespace qv_streaming
} // namespace

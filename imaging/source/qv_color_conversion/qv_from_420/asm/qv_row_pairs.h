// The row-pair driver of the 4:2:0 to 4:2:2 vector rows, written once, and
// the row walk of the packed rows: an unaligned path for a destination off
// 4 bytes, else a head of pair steps to 16 bytes and 8-pixel steps to 64,
// main steps with streaming stores unless the caller passes stream = false
// (the call's store kind, qv_store_choice.h), then 8-pixel and pair steps. A unit
// gives its steps (Ops) and includes this in its own unnamed namespace, so
// every unit compiles its own copy with its own instruction set.
#pragma once

#include "qv_basic/qv_compiler.h"
#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
namespace qv_from_420_rows {

// The row being written: destination, luma, the chroma of row k at the
// current pixel pair and the offsets that lead to row k+1.
struct cursor {
    uint8_t* d;
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
    ptrdiff_t uNext, vNext;
};

inline uint8_t* plane_row(const IMAGE* image, size_t plane, uint32_t r)
{
    return static_cast<uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{r} * image->planeStride[plane];
}

template <uintptr_t N>
bool on(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % N == 0;
}

// Ops: kMain pixels per main step, kChromaStep bytes of chroma per pair
// (1 for two planes, 2 interleaved), bDestination output bytes per pixel,
// and template <bool Odd> steps pair, step8<bool Aligned> and
// main<bool Stream> that write and advance the cursor.
template <class Ops, bool Odd, class Cursor>
void walk_row(Cursor c, uint32_t m, bool stream = true)
{
    if (!on<4>(c.d)) {
        for (; m >= Ops::kMain; m -= Ops::kMain)
            Ops::template main<Odd, false>(c);
        for (; m >= 8; m -= 8)
            Ops::template step8<Odd, false>(c);
        for (; m >= 2; m -= 2)
            Ops::template pair<Odd>(c);
        return;
    }
    if (!on<64>(c.d) && m >= 6) {
        for (; !on<16>(c.d) && m >= 2; m -= 2)
            Ops::template pair<Odd>(c);
        for (; m >= 8 && !on<64>(c.d); m -= 8)
            Ops::template step8<Odd, true>(c);
    }
    if (stream)
        for (; m >= Ops::kMain; m -= Ops::kMain)
            Ops::template main<Odd, true>(c);
    else
        for (; m >= Ops::kMain; m -= Ops::kMain)
            Ops::template main<Odd, false>(c);
    for (; m >= 8; m -= 8)
        Ops::template step8<Odd, true>(c);
    for (; m >= 2; m -= 2)
        Ops::template pair<Odd>(c);
}

// Rows 2k and 2k+1 for every pair but the last (the odd row averages
// chroma rows k and k+1), then the even routine twice on the last pair.
// interleaved: U and V share plane 1, V one byte after U. Rows that pass
// their routines as pointers of one type name themselves in Row, so that
// each has a driver of its own, kept from folding: one driver for several
// rows of a unit would not be inlined into them, nor its pointers made calls.
template <class EvenRow, class OddRow, class Row = void>
QV_NO_ICF void drive_row_pairs(const IMAGE* d, const IMAGE* s, bool interleaved, EvenRow even, OddRow odd)
{
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    if (h < 2)
        return;
    const size_t vPlane = interleaved ? 1 : 2;
    const ptrdiff_t vByte = interleaved ? 1 : 0;
    uint32_t k = 0;
    for (uint32_t n = h - 2;; n -= 2, ++k) {
        const cursor c0{plane_row(d, 0, 2 * k),         plane_row(s, 0, 2 * k),
                        plane_row(s, 1, k),             plane_row(s, vPlane, k) + vByte,
                        s->planeStride[1],              s->planeStride[vPlane]};
        cursor c1 = c0;
        c1.d = plane_row(d, 0, 2 * k + 1);
        c1.y = plane_row(s, 0, 2 * k + 1);
        even(c0, w);
        if (n == 0) {
            even(c1, w);
            return;
        }
        odd(c1, w);
    }
}

inline uint32_t load32(const void* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t load64(const void* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint8_t mean(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

// One pixel pair of a packed row; U at byte u, V at byte v, luma at y0 and
// y1 (UYVY 0 2 1 3, YUY2 1 3 0 2).
template <bool Odd, size_t U, size_t V, size_t Y0, size_t Y1, size_t ChromaStep>
void packed_pair(cursor& c)
{
    c.d[U] = Odd ? mean(c.u[0], c.u[c.uNext]) : c.u[0];
    c.d[V] = Odd ? mean(c.v[0], c.v[c.vNext]) : c.v[0];
    c.d[Y0] = c.y[0];
    c.d[Y1] = c.y[1];
    c.d += 4;
    c.y += 2;
    c.u += ChromaStep;
    c.v += ChromaStep;
}

} // namespace qv_from_420_rows
} // namespace

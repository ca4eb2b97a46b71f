// Recording stand-ins for the kernels behind the construction entry points:
// each call is logged with its block position, neighbour bits, mode, cbp,
// cursor, DC index, Qp, matrix and depth, and the cursor moves as the real
// kernels move it. Installed into the process-wide slots by SpyInstaller.
#pragma once

#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <vector>

namespace h264_spy {

struct Call {
    char kind; // P predict, L luma DC, C chroma DC, 4 and 8 single blocks, I intra pair, E inter pair
    int plane;
    int x, y;
    uint32_t mask;
    int mode;
    uint32_t cbp;
    ptrdiff_t coeff;  // cursor, from the start of the run
    int dc;           // DC index of a pair's left block, plane * 16 + index; -1 where none
    uint32_t qp;
    const uint16_t* matrix;
    uint32_t depth;
    bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << c.kind << " plane " << c.plane << " at " << c.x << "," << c.y << " mask " << c.mask << " mode " << c.mode
              << " cbp " << c.cbp << " coeff " << c.coeff << " dc " << c.dc << " qp " << c.qp << " matrix "
              << static_cast<const void*>(c.matrix) << " depth " << c.depth;
}

// Where the macroblock under test lies.
struct Context {
    const void* origin[2] = {};
    ptrdiff_t stride = 0; // samples
    size_t sampleSize = 1;
    const void* coeffs = nullptr;
    size_t coeffSize = 2;
    const void* dcBase[2] = {}; // luma DC array, or Cb and Cr
    int dcArrays = 0;
    std::vector<Call> calls;
};
inline Context g;

inline void position(const void* p, int& plane, int& x, int& y)
{
    for (plane = 0; plane < 2; ++plane) {
        const ptrdiff_t off = (static_cast<const char*>(p) - static_cast<const char*>(g.origin[plane])) /
                              static_cast<ptrdiff_t>(g.sampleSize);
        if (g.origin[plane] && off >= 0 && off < 16 * g.stride + 16) {
            y = static_cast<int>(off / g.stride);
            x = static_cast<int>(off % g.stride);
            return;
        }
    }
    plane = x = y = -1;
}

inline ptrdiff_t cursor(const void* p)
{
    return (static_cast<const char*>(p) - static_cast<const char*>(g.coeffs)) / static_cast<ptrdiff_t>(g.coeffSize);
}

inline int dc_index(const void* p)
{
    // Latest array first: the two chroma arrays may lie back to back.
    for (int a = std::min(g.dcArrays, 2) - 1; a >= 0; --a) {
        const ptrdiff_t off = (static_cast<const char*>(p) - static_cast<const char*>(g.dcBase[a])) / static_cast<ptrdiff_t>(g.coeffSize);
        if (off >= 0 && off < 16)
            return 16 * a + static_cast<int>(off);
    }
    return -100;
}

template <class Rec>
void predict_luma(const Rec* r)
{
    Call c{'P', 0, 0, 0, r->availableNeighbours, r->intraPredMode, 0, 0, -1, 0, nullptr, r->bitDepth};
    position(r->pPlane, c.plane, c.x, c.y);
    g.calls.push_back(c);
}

template <class Rec>
void predict_chroma(const Rec* r)
{
    Call c{'P', 0, 0, 0, r->availableNeighbours, r->intraPredMode, 0, 0, -1, 0, nullptr, r->bitDepth};
    int p1, x1, y1;
    position(r->pPlanes[0], c.plane, c.x, c.y);
    position(r->pPlanes[1], p1, x1, y1);
    if (p1 != 1 || x1 != 0 || y1 != 0)
        c.plane = -1; // the Cr pointer is not the Cr macroblock
    g.calls.push_back(c);
}

template <class Rec>
void luma_dc(Rec* r)
{
    g.dcBase[0] = r->pValues;
    g.dcArrays = 1;
    g.calls.push_back({'L', -1, 0, 0, 0, 0, 0, cursor(r->pCoeffs), -1, r->Qp, r->pScaleMatrix, r->bitDepth});
}

template <class Rec, uint32_t Slot>
void chroma_dc(Rec* r)
{
    g.dcBase[g.dcArrays++ & 1] = r->pValues;
    g.calls.push_back({'C', -1, 0, 0, 0, 0, Slot, cursor(r->pCoeffs), -1, r->Qp, r->pScaleMatrix, r->bitDepth});
    r->pCoeffs += 16 * Slot;
}

template <char Kind, int Consumed, class Rec>
void single(Rec* r)
{
    Call c{Kind, 0, 0, 0, 0, 0, 0, cursor(r->pCoeffs), -1, r->Qp, r->pScaleMatrix, r->bitDepth};
    position(r->pPlane, c.plane, c.x, c.y);
    g.calls.push_back(c);
    r->pCoeffs += Consumed;
}

template <class Rec, uint32_t Slot>
void inter_pair(Rec* r)
{
    Call c{'E', 0, 0, 0, 0, 0, Slot, cursor(r->pCoeffs), -1, r->Qp, r->pScaleMatrix, r->bitDepth};
    position(r->pPlane, c.plane, c.x, c.y);
    g.calls.push_back(c);
    r->pCoeffs += 16 * std::popcount(Slot);
}

template <class Rec, class R, uint32_t Slot>
void intra_pair(Rec* r, const R* dc)
{
    Call c{'I', 0, 0, 0, 0, 0, Slot, cursor(r->pCoeffs), dc_index(dc), r->Qp, r->pScaleMatrix, r->bitDepth};
    position(r->pPlane, c.plane, c.x, c.y);
    g.calls.push_back(c);
    r->pCoeffs += 16 * std::popcount(Slot);
}

// Swaps the spies into every slot and own pointer the construction entry
// points reach, and puts the previous values back on destruction.
class SpyInstaller {
public:
    SpyInstaller();
    ~SpyInstaller();
    SpyInstaller(const SpyInstaller&) = delete;
    SpyInstaller& operator=(const SpyInstaller&) = delete;

private:
    struct Saved {
        void* slot;
        void (*restore)(void* slot, const void* value);
        const void* value;
    };
    std::vector<Saved> m_saved;
    template <class F>
    void swap(QuovantSoftware::kernel_pointer<F>& slot, F spy)
    {
        m_saved.push_back({&slot,
                           [](void* s, const void* v) {
                               static_cast<QuovantSoftware::kernel_pointer<F>*>(s)->store(reinterpret_cast<F>(const_cast<void*>(v)));
                           },
                           reinterpret_cast<const void*>(slot.exchange(spy))});
    }
    template <class Table, class F>
    void swap_all(Table& table, F spy)
    {
        for (auto& slot : table)
            swap(slot, spy);
    }
};

} // namespace h264_spy

// A model of H.264 inter-prediction samples written from ITU-T H.264 clause 8.4.2.2: each
// sample from the whole reference plane, whose coordinates are clipped into it (8-228, 8-229),
// through the standard's intermediate values and the letters of Table 8-12. P is any plane with
// ref(x, y) (clipping itself) and bitDepth.
#pragma once

#include <algorithm>
#include <cstdint>

namespace h264_inter_model {

inline int64_t Clip1(int64_t v, int depth) { return std::clamp<int64_t>(v, 0, (int64_t{1} << depth) - 1); }

// Luma sample at quarter position (xFrac, yFrac) of full sample (xInt, yInt): 8-241 to 8-261.
template <class P>
int64_t ModelLuma(const P& p, int64_t xInt, int64_t yInt, int xFrac, int yFrac)
{
    auto tap = [](int64_t e, int64_t f, int64_t g, int64_t h, int64_t i, int64_t j) {
        return e - 5 * f + 20 * g + 20 * h - 5 * i + j;
    };
    auto b1 = [&](int64_t x, int64_t y) {
        return tap(p.ref(x - 2, y), p.ref(x - 1, y), p.ref(x, y), p.ref(x + 1, y), p.ref(x + 2, y), p.ref(x + 3, y));
    };
    auto h1 = [&](int64_t x, int64_t y) {
        return tap(p.ref(x, y - 2), p.ref(x, y - 1), p.ref(x, y), p.ref(x, y + 1), p.ref(x, y + 2), p.ref(x, y + 3));
    };
    const int d = p.bitDepth;
    const int64_t G = p.ref(xInt, yInt), H = p.ref(xInt + 1, yInt), M = p.ref(xInt, yInt + 1);
    const int64_t b = Clip1((b1(xInt, yInt) + 16) >> 5, d);
    const int64_t h = Clip1((h1(xInt, yInt) + 16) >> 5, d);
    const int64_t m = Clip1((h1(xInt + 1, yInt) + 16) >> 5, d);
    const int64_t s = Clip1((b1(xInt, yInt + 1) + 16) >> 5, d);
    // j from the intermediate b1 values of the rows around (8-250).
    const int64_t j1 = tap(b1(xInt, yInt - 2), b1(xInt, yInt - 1), b1(xInt, yInt), b1(xInt, yInt + 1),
                           b1(xInt, yInt + 2), b1(xInt, yInt + 3));
    const int64_t j = Clip1((j1 + 512) >> 10, d);
    auto avg = [](int64_t u, int64_t v) { return (u + v + 1) >> 1; };
    // Table 8-12: rows xFracL 0..3, columns yFracL 0..3.
    const int64_t table[4][4] = {
        {G, avg(G, h), h, avg(M, h)},
        {avg(G, b), avg(b, h), avg(h, j), avg(h, s)},
        {b, avg(b, j), j, avg(j, s)},
        {avg(H, b), avg(b, m), avg(j, m), avg(m, s)},
    };
    return table[xFrac][yFrac];
}

// Chroma: 8-266 to 8-270.
template <class P>
int64_t ModelChroma(const P& p, int64_t xInt, int64_t yInt, int xFrac, int yFrac)
{
    const int64_t A = p.ref(xInt, yInt), B = p.ref(xInt + 1, yInt), C = p.ref(xInt, yInt + 1),
                  D = p.ref(xInt + 1, yInt + 1);
    return ((8 - xFrac) * (8 - yFrac) * A + xFrac * (8 - yFrac) * B + (8 - xFrac) * yFrac * C + xFrac * yFrac * D +
            32) >> 6;
}


} // namespace h264_inter_model

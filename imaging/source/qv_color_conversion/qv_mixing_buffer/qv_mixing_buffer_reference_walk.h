// The pair walk of the mixing-buffer references: rows from the destination's
// height, width / 2 pairs, each image through its own plane pointer and
// signed stride; the op gets one pair's buffer bytes, source bytes and (for
// blends) the pair's two alpha samples.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_color_conversion/qv_deep_colour_layout.h"
#include "qv_color_conversion/qv_mixing_buffer_layout.h"

#include <cstddef>
#include <cstdint>

namespace qv_mixing_reference {

inline const uint8_t* plane_row(const IMAGE* image, size_t plane, uint32_t y)
{
    return static_cast<const uint8_t*>(image->pvPlane[plane]) + ptrdiff_t{y} * image->planeStride[plane];
}

// Bytes one source pair takes: 4 for 8-bit orders, 8 for Y21X, 5 for QV10.
inline size_t source_pair_bytes(const IMAGE* source)
{
    switch (static_cast<uint32_t>(source->format.colorFormat)) {
    case QV_FORMAT_Y210:
    case QV_FORMAT_Y216: return 8;
    case QV_FORMAT_QV10: return qv_qv10::kGroupBytes;
    default: return 4;
    }
}

template <class Op>
void walk_pairs(const IMAGE* pDestination, const IMAGE* pSource, size_t destinationPairBytes, bool alphaPlane, Op op)
{
    const uint32_t width = pDestination->format.dimension.width, height = pDestination->format.dimension.height;
    const size_t sourceBytes = source_pair_bytes(pSource);
    for (uint32_t y = 0; y < height; ++y) {
        auto* d = const_cast<uint8_t*>(plane_row(pDestination, 0, y));
        const uint8_t* s = plane_row(pSource, 0, y);
        const uint8_t* a = alphaPlane ? plane_row(pSource, ALPHA_PLANE, y) : nullptr;
        for (uint32_t x = 0; x + 1 < width; x += 2) {
            op(d, s, a);
            d += destinationPairBytes;
            s += sourceBytes;
            if (a)
                a += 2;
        }
    }
}

inline uint16_t word(const uint8_t* p, int i)
{
    return static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
}

inline void put_word(uint8_t* p, int i, uint16_t v)
{
    p[2 * i] = static_cast<uint8_t>(v);
    p[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

// One source pair as Y216 words Y0, U, Y1, V: 8-bit samples as bytes (the
// caller widens), Y21X words as stored, QV10 fields as v << 6.
struct pair_samples {
    uint16_t s[4];
};

inline pair_samples packed_samples(const uint8_t* p, qv_packed_422::order from)
{
    return {{p[from.y0], p[from.u], p[from.y1], p[from.v]}};
}

inline pair_samples y21x_samples(const uint8_t* p)
{
    return {{word(p, 0), word(p, 1), word(p, 2), word(p, 3)}};
}

inline pair_samples qv10_samples(const uint8_t* p)
{
    const qv_qv10::group g = qv_qv10::unpack(p);
    return {{static_cast<uint16_t>(g.y0 << 6), static_cast<uint16_t>(g.u << 6), static_cast<uint16_t>(g.y1 << 6),
             static_cast<uint16_t>(g.v << 6)}};
}

// Black in the Y216 word order Y0, U, Y1, V.
inline constexpr uint16_t kBlackWords[4] = {16 << 8, 128 << 8, 16 << 8, 128 << 8};

} // namespace qv_mixing_reference

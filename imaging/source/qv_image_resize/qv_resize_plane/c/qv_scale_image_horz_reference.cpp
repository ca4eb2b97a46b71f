// Width references: the area reducer (any ratio and 1:1 to 3:1, which is
// the same arithmetic) and the end-aligned linear enlarger, for planes and
// for pixels of several channels (BGR, BGRA, NV12 chroma pairs).
//
// Each step of the area average is one single-precision operation; the
// unit is built without contraction, since a fused multiply-add would move
// results across the .5 boundary.
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_walk.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"

#include <cstddef>
#include <cstdint>

using qv_resize_plane_detail::plane_row;

namespace {

// Acc is the accumulator: 32-bit for 8-bit samples; 64-bit for 16-bit
// ones, whose sums of D × p pass 2^31 once S + D reaches 32768.
template <class T, class Acc, uint32_t kMax>
void scale_down_horz(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
{
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    // The weights cross over: a source sample weighs the destination width and a destination
    // sample gathers the source width, which keeps the sums in integers. For 3 samples 10, 20, 40
    // reduced to 2, the first output takes 2 * 10 + 1 * 20 = 40, and 40 / 3 gives 13; the second
    // takes 1 * 20 + 2 * 40 = 100 and gives 33.
    const uint32_t srcWeight = d.width;
    const uint32_t dstWeight = s.width;
    if (srcWeight == 0 || dstWeight == 0)
        return;
    const float reciprocal = 1.0f / static_cast<float>(dstWeight);
    for (uint32_t row = 0; row < d.height; ++row) {
        T* out = plane_row<T>(pDestination, planeIndex, row);
        const T* in = plane_row<const T>(pSource, planeIndex, row);
        uint32_t sum = 0;
        Acc acc = 0;
        for (uint32_t j = 0; j < srcWeight; ++j) {
            // Resetting p is sound while the destination is no wider than the source: the carried
            // sum is then below dstWeight, so the loop below runs at least once and sets p.
            Acc p = 0;
            while (sum < dstWeight) {
                p = *in++;
                acc += static_cast<Acc>(srcWeight) * p;
                sum += srcWeight;
            }
            const Acc excess = sum - dstWeight;
            // The excess is taken off in integers before the single conversion to float. Sums
            // above 2^24 are rounded by that conversion, so regrouping these steps can change
            // output bytes.
            const float scaled = static_cast<float>(acc - excess * p) * reciprocal;
            const float rounded = scaled + 0.5f;
            const uint32_t value = static_cast<uint32_t>(rounded);
            out[j] = static_cast<T>(value > kMax ? kMax : value);
            // The part of the last sample beyond this output opens the next one. Over a row the
            // weights total S * D, so exactly S samples are read and the last excess is 0.
            acc = excess * p;
            sum = static_cast<uint32_t>(excess);
        }
    }
}

// Walks the row with an integer position: remainWeight out of D - 1 is the share of in[x], the
// rest belongs to in[x + 1]. It needs D >= S. For S = 3 and D = 5 the weights run 4, 2, 4, 2, 4,
// so outputs 0, 2 and 4 are copies and the others are midpoints.
template <class T>
void width_out(T* out, const T* in, uint32_t S, uint32_t D, float f)
{
    const uint32_t last = D - 1;
    uint32_t remainWeight = last;
    uint32_t x = 0;
    for (uint32_t j = 0; j < D; ++j) {
        // The last output always lands here on the last sample, so in[x + 1] stays inside the row.
        if (remainWeight == last) {
            out[j] = in[x];
        } else {
            const float weight = static_cast<float>(remainWeight) * f;
            const int64_t k = static_cast<int64_t>(weight + 0.5f);
            const int64_t s0 = in[x];
            const int64_t s1 = in[x + 1];
            // The difference may be negative, so the shift must be arithmetic: for 10 and 20 at k
            // = 16384 it yields -5, and the result is 15.
            out[j] = static_cast<T>(s1 + (((s0 - s1) * k + 16384) >> 15));
        }
        // Adding D - S is subtracting S - 1 and refilling by D - 1 as x moves on. With S = 1
        // nothing is ever subtracted, so the whole row repeats sample 0.
        if (S - 1 >= remainWeight) {
            remainWeight += D - S;
            ++x;
        } else {
            remainWeight -= S - 1;
        }
    }
}

template <class T>
void width_out_plane(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex, qvSize d, qvSize s)
{
    // Returns before D - 1 can become a zero divisor in f.
    if (d.width < 2 || s.width == 0)
        return;
    const float f = 32768.0f / static_cast<float>(d.width - 1);
    for (uint32_t row = 0; row < d.height; ++row)
        width_out(plane_row<T>(pDestination, planeIndex, row), plane_row<const T>(pSource, planeIndex, row),
                  s.width, d.width, f);
}

// A pixel of N channels, stored (T = unsigned char) or summed (T = int).
template <class T, size_t N>
struct pixel_t {
    static constexpr size_t channels = N;
    T c[N];
};

// The area recurrence over whole pixels: every channel takes the same
// weights; a source pixel weighs D, a destination pixel covers S.
template <class P, class A>
void qv_scale_image_down_horz_reference(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
{
    // The row pointers step by whole P, so any padding would shift them off the packed channel
    // bytes.
    static_assert(sizeof(P) == P::channels);
    constexpr size_t C = P::channels;
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    const uint32_t D = d.width;
    const uint32_t S = s.width;
    if (D == 0 || S == 0)
        return;
    const float scale = 1.0f / static_cast<float>(S);
    for (uint32_t row = 0; row < d.height; ++row) {
        P* out = plane_row<P>(pDestination, planeIndex, row);
        const P* in = plane_row<const P>(pSource, planeIndex, row);
        uint32_t sum = 0;
        A carry{};
        // Kept across outputs, unlike p in scale_down_horz: an output that reads no new pixel
        // still subtracts the right one.
        P last{};
        for (uint32_t x = 0; x < D; ++x) {
            A acc = carry;
            while (sum < S) {
                last = *in++;
                sum += D;
                for (size_t c = 0; c < C; ++c)
                    acc.c[c] += static_cast<int>(last.c[c]) * static_cast<int>(D);
            }
            const uint32_t over = sum - S;
            for (size_t c = 0; c < C; ++c) {
                // The overshoot's share of the last pixel is removed from this output and starts
                // the next, so no weight is lost or counted twice.
                carry.c[c] = static_cast<int>(last.c[c]) * static_cast<int>(over);
                const float scaled = static_cast<float>(acc.c[c] - carry.c[c]) * scale;
                const int value = static_cast<int>(scaled + 0.5f);
                out[x].c[c] = static_cast<unsigned char>(value >= 256 ? 255 : value);
            }
            sum = over;
        }
    }
}

// End-aligned linear interpolation of whole pixels: a landing on a source
// pixel copies it, so the right-hand pixel is never read past the row.
template <size_t C>
void width_out_pixels(const IMAGE* pDestination, const IMAGE* pSource, uint32_t planeIndex)
{
    using P = pixel_t<unsigned char, C>;
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    const uint32_t D = d.width;
    const uint32_t S = s.width;
    if (D == 0 || S == 0)
        return;
    const uint32_t L = D - 1;
    // When D is 1, L is 0 and this factor is never used, because the only pixel takes the copy
    // branch.
    const float factor = 32768.0f / static_cast<float>(L);
    for (uint32_t row = 0; row < d.height; ++row) {
        P* out = plane_row<P>(pDestination, planeIndex, row);
        const P* in = plane_row<const P>(pSource, planeIndex, row);
        uint32_t r = L;
        uint32_t x = 0;
        for (uint32_t j = 0; j < D; ++j) {
            if (r == L) {
                out[j] = in[x];
            } else {
                // For S = 2 and D = 4, r runs 3, 2, 1, 3 and the blended pixels get w = 21845 and
                // 10923; a channel going from 0 to 90 becomes 0, 30, 60, 90.
                const int w = static_cast<int>(static_cast<float>(r) * factor + 0.5f);
                for (size_t c = 0; c < C; ++c) {
                    const int left = in[x].c[c];
                    const int right = in[x + 1].c[c];
                    out[j].c[c] = static_cast<unsigned char>(right + (((left - right) * w + 16384) >> 15));
                }
            }
            // The same walk as in width_out: r stays within 1..L for D >= S > 1, and reaching L
            // again means the next output is a copy.
            if (r <= S - 1) {
                ++x;
                r += L - (S - 1);
            } else {
                r -= S - 1;
            }
        }
    }
}

} // namespace

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_8u_reference)
{
    qv_scale_image_down_horz_reference<pixel_t<unsigned char, 4>, pixel_t<int, 4>>(pDestination, pSource, 0);
}

QV_SCALE_PIXEL_ROW(qv_scale_bgra_image_down_horz_1till3to1_8u_reference)
{
    qv_scale_image_down_horz_reference<pixel_t<unsigned char, 4>, pixel_t<int, 4>>(pDestination, pSource, 0);
}

QV_SCALE_PIXEL_ROW(qv_scale_bgr_image_down_horz_8u_reference)
{
    qv_scale_image_down_horz_reference<pixel_t<unsigned char, 3>, pixel_t<int, 3>>(pDestination, pSource, 0);
}

// A P here is two bytes, so the width of plane 1 has to count chroma pairs, not bytes.
QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_8u_reference)
{
    qv_scale_image_down_horz_reference<pixel_t<unsigned char, 2>, pixel_t<int, 2>>(pDestination, pSource, 1);
}

QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_down_horz_1till3to1_8u_reference)
{
    qv_scale_image_down_horz_reference<pixel_t<unsigned char, 2>, pixel_t<int, 2>>(pDestination, pSource, 1);
}

QV_SCALE_PIXEL_ROW(qv_resize_bgra_image_width_out_8u_reference)
{
    width_out_pixels<4>(pDestination, pSource, 0);
}

QV_SCALE_PIXEL_ROW(qv_resize_bgr_image_width_out_8u_reference)
{
    width_out_pixels<3>(pDestination, pSource, 0);
}

QV_SCALE_PIXEL_ROW(qv_scale_uv_plane_up_horz_8u_reference)
{
    width_out_pixels<2>(pDestination, pSource, 1);
}

// The SSE2 row hands over to this one when D is 0 or above 32767 or S is 0, so both must give the
// same bytes. The 32-bit accumulator holds while 255 * (S + D) stays below 2^31.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_8u_reference)
{
    scale_down_horz<uint8_t, int32_t, 255>(pDestination, pSource, planeIndex);
}

// Fallback of the SSSE3 row for D below 4 or above 32767, for S of 0 or above 3 * D, and for a
// failed table allocation.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_1till3to1_8u_reference)
{
    scale_down_horz<uint8_t, int32_t, 255>(pDestination, pSource, planeIndex);
}

// Clamps to the full 16-bit range; the format's bit depth isn't consulted, unlike in the height
// reducer.
QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_16u_reference)
{
    scale_down_horz<uint16_t, int64_t, 65535>(pDestination, pSource, planeIndex);
}

QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_reference)
{
    // This family alone takes the plane's size as passed: the routes halve
    // the descriptors for the chroma planes.
    width_out_plane<uint8_t>(pDestination, pSource, planeIndex, pDestination->format.dimension,
                             pSource->format.dimension);
}

// Sizes come from Dimension(planeIndex), not from the dimension field the 8-bit row reads, so the
// two expect differently prepared descriptors for chroma.
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_16u_reference)
{
    width_out_plane<uint16_t>(pDestination, pSource, planeIndex, pDestination->format.Dimension(planeIndex),
                              pSource->format.Dimension(planeIndex));
}

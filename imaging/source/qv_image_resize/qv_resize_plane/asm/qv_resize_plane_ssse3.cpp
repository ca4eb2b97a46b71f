// The SSSE3 rows of the plane resizers. One unit holds an instruction set's
// rows: its name gives them their compiler options.

#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_in_8u_body.h"
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_height_out_8u_body.h"
#include "qv_image_resize/qv_resize_plane/asm/qv_resize_width_out_8u_body.h"
#include "qv_image_resize/qv_resize_plane/qv_resize_plane_rows.h"

#include <tmmintrin.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// The 8-bit height reducer, sse3s row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_in_8u_sse3s_asm)
{
    qv_height_in_sse::height_in(pDestination, pSource, imageWidth, planeIndex);
}

// The 8-bit height enlarger, sse3s row.
QV_RESIZE_HEIGHT_ROW(qv_resize_plane_image_height_out_8u_sse3s_asm)
{
    qv_height_out_sse::height_out(pDestination, pSource, imageWidth, planeIndex);
}

// The 8-bit width enlarger, sse3s row.
QV_RESIZE_WIDTH_ROW(qv_resize_plane_image_width_out_8u_sse3s_asm)
{
    qv_width_out_sse::width_out(pDestination, pSource, planeIndex);
}

// Area reduction for ratios above 1:1 up to 3:1, SSSE3 row. Once per call a
// record is made for each group of 4 destination samples: two byte shuffles
// that pick, from a 16-byte window of the source row, the up to 4 source
// samples under each destination sample (as 16-bit words), and their 16-bit
// weights (the carried boundary part, D for whole samples, the rest of D for
// the last). A group is one window load, two shuffles, two multiply-adds and a
// horizontal add, then the reference's single-precision steps. Four
// destination samples span at most 13 source samples, so one window holds a
// group; the margin keeps the window inside the row.
namespace {
namespace scale_plane_image_down_horz_1till3to1_8u {

struct alignas(16) Record {
    uint8_t shuffle[2][16];
    int16_t weight[2][8];
};
static_assert(sizeof(Record) == 64);

// The reference's integer weights as records; step[g] is how far the
// window moves from group g to group g + 1.
void build(Record* records, uint8_t* step, uint32_t groups, uint32_t S, uint32_t D)
{
    uint32_t x = 0;      // next source sample to take
    uint32_t carry = 0;  // weight of sample x - 1 that belongs to the next destination sample
    uint32_t sum = 0;
    uint32_t windowStart = 0;
    for (uint32_t g = 0; g < groups; ++g) {
        Record& r = records[g];
        std::memset(r.shuffle, 0x80, sizeof r.shuffle);
        std::memset(r.weight, 0, sizeof r.weight);
        const uint32_t start = carry != 0 ? x - 1 : x;
        windowStart = start;
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t j = g * 4 + i;
            if (j >= D)
                break;
            uint32_t lane = 0;
            auto put = [&](uint32_t sample, uint32_t w) {
                const uint32_t word = (i % 2) * 4 + lane++;
                r.shuffle[i / 2][2 * word] = static_cast<uint8_t>(sample - windowStart);
                r.weight[i / 2][word] = static_cast<int16_t>(w);
            };
            if (carry != 0)
                put(x - 1, carry);
            sum = carry;
            uint32_t lastSample = 0;
            while (sum < S) {
                lastSample = x++;
                sum += D;
                put(lastSample, D);
            }
            const uint32_t excess = sum - S;
            // The last sample's share of this destination sample.
            r.weight[i / 2][(i % 2) * 4 + lane - 1] = static_cast<int16_t>(D - excess);
            carry = excess;
        }
        const uint32_t nextStart = carry != 0 ? x - 1 : x;
        step[g] = static_cast<uint8_t>(nextStart - windowStart);
    }
}

inline uint32_t finish(int32_t acc, float reciprocal)
{
    const float scaled = static_cast<float>(acc) * reciprocal;
    const uint32_t v = static_cast<uint32_t>(scaled + 0.5f);
    return v > 255 ? 255 : v;
}

// One group from a full window: four sums, four bytes.
inline uint32_t group(const uint8_t* window, const Record& r, __m128 reciprocal)
{
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    const __m128i a = _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(r.shuffle[0])));
    const __m128i b = _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(r.shuffle[1])));
    const __m128i pa = _mm_madd_epi16(a, _mm_load_si128(reinterpret_cast<const __m128i*>(r.weight[0])));
    const __m128i pb = _mm_madd_epi16(b, _mm_load_si128(reinterpret_cast<const __m128i*>(r.weight[1])));
    const __m128i sums = _mm_hadd_epi32(pa, pb);
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sums), reciprocal), _mm_set1_ps(0.5f));
    const __m128i v = _mm_cvttps_epi32(scaled);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
}

// Samples one at a time from the records, reading only the samples they name.
inline void samples(uint8_t* out, const uint8_t* window, const Record& r, uint32_t first, uint32_t count,
                    float reciprocal)
{
    for (uint32_t i = first; i < count; ++i) {
        int32_t acc = 0;
        for (uint32_t lane = 0; lane < 4; ++lane) {
            const uint32_t word = (i % 2) * 4 + lane;
            const uint8_t index = r.shuffle[i / 2][2 * word];
            if (index != 0x80)
                acc += r.weight[i / 2][word] * window[index];
        }
        out[i] = static_cast<uint8_t>(finish(acc, reciprocal));
    }
}

} // namespace scale_plane_image_down_horz_1till3to1_8u
} // namespace

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_1till3to1_8u_sse3s_asm)
{
    using namespace scale_plane_image_down_horz_1till3to1_8u;
    const qvSize d = pDestination->format.Dimension(planeIndex);
    const qvSize s = pSource->format.Dimension(planeIndex);
    const uint32_t D = d.width;
    const uint32_t S = s.width;
    // Weights live in 16-bit lanes; small rows have no group to share.
    if (D < 4 || D > 32767 || S == 0 || S > 3 * D) {
        qv_scale_plane_image_down_horz_1till3to1_8u_reference(pDestination, pSource, planeIndex);
        return;
    }
    const uint32_t groups = (D + 3) / 4;
    uint8_t* block = new (std::nothrow) uint8_t[size_t{groups} * sizeof(Record) + 64];
    uint8_t* step = new (std::nothrow) uint8_t[groups];
    if (!block || !step) {
        delete[] block;
        delete[] step;
        qv_scale_plane_image_down_horz_1till3to1_8u_reference(pDestination, pSource, planeIndex);
        return;
    }
    auto* records = reinterpret_cast<Record*>(block + ((64 - (reinterpret_cast<uintptr_t>(block) & 63)) & 63));
    build(records, step, groups, S, D);
    const float reciprocalScalar = 1.0f / static_cast<float>(S);
    const __m128 reciprocal = _mm_set1_ps(reciprocalScalar);
    const uint32_t margin = (S + 12 * D) / S;
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    for (uint32_t row = 0; row < d.height; ++row) {
        uint8_t* out = dRow + static_cast<ptrdiff_t>(row) * pDestination->planeStride[planeIndex];
        const uint8_t* window = sRow + static_cast<ptrdiff_t>(row) * pSource->planeStride[planeIndex];
        uint32_t g = 0;
        // Whole groups while the 16-byte window stays inside the row.
        for (; g < groups && D - g * 4 >= margin + 4 + 4; ++g) {
            const uint32_t bytes = group(window, records[g], reciprocal);
            std::memcpy(out + g * 4, &bytes, 4);
            window += step[g];
        }
        for (; g < groups; ++g) {
            const uint32_t count = D - g * 4 < 4 ? D - g * 4 : 4;
            samples(out + g * 4, window, records[g], 0, count, reciprocalScalar);
            window += step[g];
        }
    }
    delete[] block;
    delete[] step;
}

// Pair average, SSSE3 row: pair sums by a byte multiply-add with weight 1,
// then a rounding multiply by 16384, which is (a + b + 1) >> 1.
namespace {
namespace scale_plane_image_down_horz_2to1_8u {

__m128i pairs16(const uint8_t* in)
{
    const __m128i ones = _mm_set1_epi8(1);
    const __m128i half = _mm_set1_epi16(16384);
    const __m128i a = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), ones);
    const __m128i b = _mm_maddubs_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16)), ones);
    return _mm_packus_epi16(_mm_mulhrs_epi16(a, half), _mm_mulhrs_epi16(b, half));
}

} // namespace scale_plane_image_down_horz_2to1_8u
} // namespace

QV_RESIZE_WIDTH_ROW(qv_scale_plane_image_down_horz_2to1_8u_sse3s_asm)
{
    using namespace scale_plane_image_down_horz_2to1_8u;
    const qvSize d = pDestination->format.Dimension(planeIndex);
    auto* dRow = static_cast<uint8_t*>(pDestination->pvPlane[planeIndex]);
    const auto* sRow = static_cast<const uint8_t*>(pSource->pvPlane[planeIndex]);
    const ptrdiff_t dStride = pDestination->planeStride[planeIndex];
    const ptrdiff_t sStride = pSource->planeStride[planeIndex];
    for (uint32_t row = 0; row < d.height; ++row, dRow += dStride, sRow += sStride) {
        uint8_t* out = dRow;
        const uint8_t* in = sRow;
        auto one = [&](uint32_t x) { out[x] = static_cast<uint8_t>((in[2 * x] + in[2 * x + 1] + 1) >> 1); };
        uint32_t x = 0;
        if (d.width >= 64) {
            while ((reinterpret_cast<uintptr_t>(out + x) & 15) != 0)
                one(x++);
            for (; (reinterpret_cast<uintptr_t>(out + x) & 63) != 0 && x + 16 <= d.width; x += 16)
                _mm_store_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
            for (; x + 32 <= d.width; x += 32) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
                _mm_stream_si128(reinterpret_cast<__m128i*>(out + x + 16), pairs16(in + 2 * x + 32));
            }
        }
        for (; x + 16 <= d.width; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pairs16(in + 2 * x));
        for (; x < d.width; ++x)
            one(x);
    }
    _mm_sfence();
}

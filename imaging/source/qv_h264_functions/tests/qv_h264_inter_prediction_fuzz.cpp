// Fuzz target: the inter-prediction entry points on records drawn from the data within their
// contract (any plane from 1x1, any position in it, any 16-bit vector, the partition sizes,
// depths 8-14, weights and offsets of the standard's ranges), every reference plane ending at a
// protected page and every destination block too, each result against the model of the
// standard's formulas.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "qv_h264_functions/qv_h264_functions.h"
#include "qv_h264_inter_model.h"

namespace {

// Bytes from the data, then zeros.
struct Reader {
    const uint8_t* p;
    size_t n;
    // Once the data is used up every draw gives 0, so a record that was cut short is still
    // completed, with zeros in its remaining fields.
    uint32_t u8() { return n ? (--n, *p++) : 0; }
    uint32_t u16() { return u8() | (u8() << 8); }
};

// A buffer whose last byte lies just before an inaccessible page.
struct Guarded {
    uint8_t* base = nullptr;
    size_t mapped = 0;
    uint8_t* end = nullptr;
    explicit Guarded(size_t bytes)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // The size is rounded up to whole pages, plus one page for the guard. With 4096-byte
        // pages, 100 bytes take (100 + 4095) / 4096 + 1 = 2 pages; end is then base + 4096 and the
        // data begins at base + 3996.
        const size_t pages = (bytes + page - 1) / page + 1;
        mapped = pages * page;
        void* m = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            __builtin_trap();
        base = static_cast<uint8_t*>(m);
        mprotect(base + (pages - 1) * page, page, PROT_NONE);
        end = base + (pages - 1) * page;
    }
    ~Guarded() { munmap(base, mapped); }
    // Gives the last count elements before the guard page, so reading or writing element count
    // faults at once. The caller must not ask for more bytes than it passed to the constructor.
    // The end is page-aligned, which keeps the result aligned for both sample types.
    template <class T>
    T* last(size_t count) { return reinterpret_cast<T*>(end) - count; }
};

template <class T>
struct View {
    const T* s;
    int64_t stride;
    int width, height, bitDepth;
    // Positions outside the plane take the nearest edge sample: with a width of 5, x = -3 reads
    // column 0 and x = 9 reads column 4.
    int64_t ref(int64_t x, int64_t y) const
    {
        x = x < 0 ? 0 : x >= width ? width - 1 : x;
        y = y < 0 ? 0 : y >= height ? height - 1 : y;
        return s[y * stride + x];
    }
};

template <class T>
void Predict(Reader& r, bool luma)
{
    const int width = 1 + int(r.u8() % 80), height = 1 + int(r.u8() % 64);
    // Only the 16-bit form draws a byte for the depth, so the same data yields different records
    // for the two sample types.
    const int depth = sizeof(T) == 1 ? 8 : 8 + int(r.u8() % 7);
    const int64_t stride = width + int64_t(r.u8() % 8);
    // The plane's last sample is the buffer's last.
    const size_t count = size_t(stride * (height - 1) + width);
    Guarded plane(count * sizeof(T));
    T* p = plane.last<T>(count);
    const uint32_t mask = (1u << depth) - 1;
    // One data byte fills one sample. Multiplying by 257 repeats the byte in the upper half, so
    // depths above 8 get their high bits set too: 0xAB becomes 0xABAB, and 0x3AB at 10 bits.
    for (size_t i = 0; i < count; ++i)
        p[i] = T(r.u8() * 257u & mask);
    QV_PREDICT_INTER<T> rec{};
    const uint32_t lw = luma ? 2 + r.u8() % 3 : 1 + r.u8() % 3;
    const uint32_t lh = luma ? 2 + r.u8() % 3 : 1 + r.u8() % 4;
    const int bw = 1 << lw, bh = 1 << lh;
    // The destination stride equals the block width, so no slack lies between rows and the last
    // row ends at the guard page.
    Guarded dst(size_t(bw * bh) * sizeof(T));
    T* d = dst.last<T>(size_t(bw * bh));
    rec.pDestination = d;
    rec.dstStride = bw;
    rec.pSource = p;
    rec.srcStride = stride;
    rec.log2BlockSize = {lw, lh};
    // The block's origin lies in the plane, but the block may run past the right or bottom edge;
    // in a 1x1 plane all of it but one sample does.
    rec.posBlock = {int32_t(r.u8() % uint32_t(width)), int32_t(r.u8() % uint32_t(height))};
    rec.sizeFrame = {uint32_t(width), uint32_t(height)};
    rec.mv.vector.x = int16_t(r.u16());
    rec.mv.vector.y = int16_t(r.u16());
    rec.bitDepth = uint32_t(depth);
    // A zero vector is given only for a block inside the plane.
    if (rec.mv.scalar == 0 && (rec.posBlock.x + bw > width || rec.posBlock.y + bh > height))
        rec.mv.vector.x = 1;
    // The expected values are computed from this copy, so they follow the request as it was made
    // even if the call changes rec.
    const QV_PREDICT_INTER<T> asked = rec;
    if constexpr (sizeof(T) == 1)
        luma ? qvPredictInterLuma_H264_8u(&rec) : qvPredictInterChroma_H264_8u(&rec);
    else
        luma ? qvPredictInterLuma_H264_16u(&rec) : qvPredictInterChroma_H264_16u(&rec);
    const View<T> v{p, stride, width, height, depth};
    const int shift = luma ? 2 : 3;
    const int fm = (1 << shift) - 1;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // The arithmetic shift rounds down and the mask keeps the rest, so the two agree for
            // negative vectors as well. A luma component of -5 gives -5 >> 2 = -2 and -5 & 3 = 3,
            // that is -2 + 3/4 = -1.25 samples.
            const int64_t xi = asked.posBlock.x + (asked.mv.vector.x >> shift) + x;
            const int64_t yi = asked.posBlock.y + (asked.mv.vector.y >> shift) + y;
            const int xf = asked.mv.vector.x & fm, yf = asked.mv.vector.y & fm;
            const int64_t want = luma ? h264_inter_model::ModelLuma(v, xi, yi, xf, yf)
                                      : h264_inter_model::ModelChroma(v, xi, yi, xf, yf);
            if (int64_t(d[y * bw + x]) != want)
                __builtin_trap();
        }
}

template <class T>
void Weight(Reader& r)
{
    static const qvSize sizes[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};
    const qvSize sz = sizes[r.u8() % 12];
    const int w = 1 << sz.width, h = 1 << sz.height;
    const int depth = sizeof(T) == 1 ? 8 : 8 + int(r.u8() % 7);
    const size_t n = size_t(w * h);
    Guarded a(n * sizeof(T)), b(n * sizeof(T)), o(n * sizeof(T));
    T* pa = a.last<T>(n);
    T* pb = b.last<T>(n);
    T* po = o.last<T>(n);
    const uint32_t mask = (1u << depth) - 1;
    for (size_t i = 0; i < n; ++i) {
        pa[i] = T(r.u16() & mask);
        pb[i] = T(r.u16() & mask);
    }
    const uint32_t logWD = r.u8() % 8;
    const int32_t w0 = int32_t(r.u8()) - 128;
    const int32_t limit = logWD == 7 ? 127 : 128;
    int32_t w1 = int32_t(r.u8()) - 128;
    // The sum of both weights is held within -128..limit. With w0 = 100 and logWD = 3, w1 may lie
    // in -228..28, so a drawn 90 becomes 28 and the sum is 128.
    w1 = w1 < -128 - w0 ? -128 - w0 : w1 > limit - w0 ? limit - w0 : w1;
    const int32_t o0 = (int32_t(r.u8()) - 128) * (1 << (depth - 8));
    const int32_t o1 = (int32_t(r.u8()) - 128) * (1 << (depth - 8));
    const QV_WEIGHT_BIDIR_PREDICTION_H264<T> bi{po, w, pa, w, pb, w, sz, logWD, w0, o0, w1, o1, uint32_t(depth)};
    const QV_WEIGHT_UNIDIR_PREDICTION_H264<T> uni{pb, w, sz, logWD, w0, o0, uint32_t(depth)};
    // The one-direction call works in place on pb, so its input has to be saved for the
    // comparison.
    std::unique_ptr<T[]> before(new T[n]);
    std::memcpy(before.get(), pb, n * sizeof(T));
    const uint32_t kind = r.u8() % 3;
    if constexpr (sizeof(T) == 1) {
        kind == 0 ? qvAveragePrediction_H264_8u(&bi) : kind == 1 ? qvWeightBiDirPrediction_H264_8u(&bi) : qvWeightUniDirPrediction_H264_8u(&uni);
    } else {
        kind == 0 ? qvAveragePrediction_H264_16u(&bi) : kind == 1 ? qvWeightBiDirPrediction_H264_16u(&bi) : qvWeightUniDirPrediction_H264_16u(&uni);
    }
    for (size_t i = 0; i < n; ++i) {
        int64_t want;
        // With both weights 32, logWD 5 and no offsets, samples 100 and 101 give (3200 + 3232 +
        // 32) >> 6 = 101, the same as their average. The one-direction formula has its own case
        // for logWD 0, where the rounding shift logWD - 1 would be negative.
        if (kind == 0)
            want = (int64_t(pa[i]) + pb[i] + 1) >> 1;
        else if (kind == 1)
            want = h264_inter_model::Clip1(((int64_t(pa[i]) * w0 + int64_t(pb[i]) * w1 + (int64_t{1} << logWD)) >> (logWD + 1)) +
                                           ((o0 + o1 + 1) >> 1), depth);
        else
            want = logWD ? h264_inter_model::Clip1(((int64_t(before[i]) * w0 + (int64_t{1} << (logWD - 1))) >> logWD) + o0, depth)
                         : h264_inter_model::Clip1(int64_t(before[i]) * w0 + o0, depth);
        if (int64_t(kind == 2 ? pb[i] : po[i]) != want)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    // Each record takes at least its selector byte, so the loop ends. One input can hold many
    // records, and the data left by one is where the next begins.
    while (r.n) {
        switch (r.u8() % 6) {
            case 0: Predict<uint8_t>(r, true); break;
            case 1: Predict<uint16_t>(r, true); break;
            case 2: Predict<uint8_t>(r, false); break;
            case 3: Predict<uint16_t>(r, false); break;
            case 4: Weight<uint8_t>(r); break;
            default: Weight<uint16_t>(r); break;
        }
    }
    return 0;
}

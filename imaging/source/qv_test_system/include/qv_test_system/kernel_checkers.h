// Checkers written once per signature kind. Each runs the row under test and
// row 0 on identical inputs and identical pre-filled outputs, compares the
// whole outputs, and names the first bad byte; the memory checkers also hold
// every row, row 0 included, against memcpy and memset.
#pragma once

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/guarded_image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvts {

class RowCheckBase;
struct Workload;

// Sizes the memory benchmarks run at, from one line to far past the L2.
std::vector<size_t> memory_benchmark_sizes();

// ---- memory: void(void* pDst, const void* pSrc, size_t numBytes) ----------

struct MemoryCopyCase {
    size_t bytes, dstOffset, srcOffset;
};
std::vector<MemoryCopyCase> memory_copy_cases();
// Runs call(dst, src, n) on one case and holds the result against memcpy.
bool check_memory_copy_case(RowCheckBase& check, const MemoryCopyCase& c,
                            const std::function<void(void*, const void*, size_t)>& call);

struct memory_copy_checker {
    template <class Check>
    std::vector<Workload> workloads(Check& check) const
    {
        const auto row = check.row;
        return copy_workloads([row](void* d, const void* s, size_t n) { row(d, s, n); });
    }
    static std::vector<Workload> copy_workloads(std::function<void(void*, const void*, size_t)> call);

    template <class Check>
    void operator()(Check& check) const
    {
        const auto row = check.row;
        for (const MemoryCopyCase& c : memory_copy_cases())
            if (!check_memory_copy_case(check, c, [row](void* d, const void* s, size_t n) { row(d, s, n); }))
                return;
    }
};

// ---- memory: void(void* pDst, uint32_t value, size_t count) ----------------

struct MemoryFillCase {
    size_t count, dstOffset;
};
std::vector<MemoryFillCase> memory_fill_cases(size_t elementSize);
// Runs call(dst, value, count) and holds the result against memset (bytes)
// or the value's little-endian bytes repeated (wider elements).
bool check_memory_fill_case(RowCheckBase& check, size_t elementSize, uint32_t value, const MemoryFillCase& c,
                            const std::function<void(void*, uint32_t, size_t)>& call);

struct memory_fill_checker {
    size_t elementSize = 1;
    uint32_t value = 0; // bits above the element must not be written

    template <class Check>
    std::vector<Workload> workloads(Check& check) const
    {
        const auto row = check.row;
        return fill_workloads([row](void* d, uint32_t v, size_t n) { row(d, v, n); });
    }
    std::vector<Workload> fill_workloads(std::function<void(void*, uint32_t, size_t)> call) const;

    template <class Check>
    void operator()(Check& check) const
    {
        const auto row = check.row;
        for (const MemoryFillCase& c : memory_fill_cases(elementSize))
            if (!check_memory_fill_case(check, elementSize, value, c,
                                        [row](void* d, uint32_t v, size_t n) { row(d, v, n); }))
                return;
    }
};

// ---- sample values ----------------------------------------------------------

// The inputs every image and plane case draws from, one per case in turn.
enum class Values {
    random,      // seeded random samples within range
    zero,        // every sample 0
    maximum,     // every sample at the top of its range (255 for bytes)
    video,       // 16, 235, 128 repeated (scaled to the sample depth)
    alternating, // 0 and the maximum, sample after sample
    beyond,      // 16-bit samples: random 16-bit words, past the depth's range
};
const char* values_name(Values v);

// How the samples of a plane are stored, for the value patterns.
struct SampleKind {
    size_t bytes = 1;     // 1 or 2 (little-endian words)
    unsigned bits = 8;    // significant bits
    bool highAligned = false; // significant bits at the top of the word
};
// Fills rows of a plane with a pattern of the kind's samples.
void fill_plane(GuardedPlane& plane, SampleKind kind, Values v, std::mt19937_64& rng);
// The sample kind of plane i of an image format (S4xx/P4xx low-aligned at
// their depth, P01x/P21x/Y21x high-aligned, the rest bytes).
SampleKind sample_kind(const IMAGE_FORMAT& format, size_t plane);

// Overrides the built-in source values: fills the source image for a case.
using ImageValueGenerator = std::function<void(GuardedImage& source, Values v, std::mt19937_64& rng)>;

// ---- image pair: void(const IMAGE* pDestination, const IMAGE* pSource, extra...) --

struct ImageDepth {
    uint8_t sourceMinus8 = 0;      // luma and chroma bit depth of the source, minus 8
    uint8_t destinationMinus8 = 0; // the same of the destination
};

struct image_pair_checker {
    eColorFormat destination = QV_FORMAT_NONE;
    eColorFormat source = QV_FORMAT_NONE;
    uint32_t widthStep = 1;  // widths the kernel accepts are multiples of this
    uint32_t minWidth = 0;   // smallest accepted width (0: widthStep)
    uint32_t heightStep = 1; // heights the kernel accepts are multiples of this
    uint32_t minHeight = 0;
    uint32_t vectorStep = 64; // widest step of any row, in pixels: widths run to twice it
    // Trailing arguments of one call each (alpha values, ...), cast to the
    // signature's types; one empty list for kernels without any.
    std::vector<std::vector<int64_t>> extras = {{}};
    std::vector<ImageDepth> depths = {{}};
    std::vector<eColorSpace> colorSpaces = {DEFAULT};
    bool sourceAlpha = false;      // the source carries plane 3
    bool destinationAlpha = false; // the destination carries plane 3
    bool beyondRange = true;       // also feed 16-bit samples past the depth's range
    ImageValueGenerator values;    // replaces the built-in source values when set

    // 720x576 and 1920x1080 frames (the legal sizes nearest them).
    template <class Check>
    std::vector<Workload> workloads(Check& check) const
    {
        const auto row = check.row;
        const std::vector<int64_t> x = extras.at(0);
        return frame_workloads([row, x](const IMAGE* d, const IMAGE* s) { invoke(row, d, s, x); });
    }
    std::vector<Workload> frame_workloads(std::function<void(const IMAGE*, const IMAGE*)> call) const;

    template <class Check>
    void operator()(Check& check) const
    {
        for (const Case& c : cases()) {
            const std::vector<int64_t>& x = extras.at(c.extra);
            auto call = [&](auto f, const IMAGE* d, const IMAGE* s) { invoke(f, d, s, x); };
            if (!run_case(check, c, [&](const IMAGE* d, const IMAGE* s, bool reference) {
                    call(reference ? check.reference : check.row, d, s);
                }))
                return;
        }
        // What no comparison with row 0 can show, since row 0 would share
        // the fault: a row alone writes nothing on an empty image, and row 0
        // gives one result wherever its planes lie (the later rows then do
        // too, being held against it in every layout above).
        const auto alone = [&](const IMAGE* d, const IMAGE* s, size_t extra) { invoke(check.row, d, s, extras.at(extra)); };
        if (!run_empty_cases(check, alone))
            return;
        if (check.rowIndex == 0)
            run_placement_cases(check, alone);
    }

    struct Case {
        uint32_t width, height;
        PlaneLayout layout;
        Values values;
        size_t extra, depth, colorSpace;
    };
    std::vector<Case> cases() const;
    std::string geometry(const Case& c) const;
    bool run_case(RowCheckBase& check, const Case& c,
                  const std::function<void(const IMAGE*, const IMAGE*, bool reference)>& call) const;

    using AloneCall = std::function<void(const IMAGE*, const IMAGE*, size_t extra)>;
    // Width 0 over a few rows, the narrowest width over no row, and both 0,
    // every extra argument, described on planes that do hold pixels: no
    // byte of either image may change, canaries included.
    bool run_empty_cases(RowCheckBase& check, const AloneCall& call) const;
    // One, two and nine width steps over one and three height steps, each
    // at line offsets, padding, negative strides and rows ending at an
    // inaccessible page, against the same input tightly packed.
    bool run_placement_cases(RowCheckBase& check, const AloneCall& call) const;

private:
    void fill_source(GuardedImage& image, const IMAGE_FORMAT& format, Values v, std::mt19937_64& rng) const;

    template <class R, class... Rest, size_t... I>
    static void invoke_at(R (*f)(const IMAGE*, const IMAGE*, Rest...), const IMAGE* d, const IMAGE* s,
                          const std::vector<int64_t>& x, std::index_sequence<I...>)
    {
        f(d, s, static_cast<Rest>(x[I])...);
    }
    template <class R, class... Rest>
    static void invoke(R (*f)(const IMAGE*, const IMAGE*, Rest...), const IMAGE* d, const IMAGE* s,
                       const std::vector<int64_t>& x)
    {
        if (x.size() != sizeof...(Rest))
            throw std::invalid_argument("image pair checker: extras do not match the signature's trailing arguments");
        invoke_at(f, d, s, x, std::index_sequence_for<Rest...>{});
    }
};

// ---- bare plane: void(dst, ptrdiff_t dstPitch, src, ptrdiff_t srcPitch, uint32_t width, uint32_t height) --

struct plane_checker {
    SampleKind sourceSamples;          // how source samples are stored and their range
    size_t destinationBytesPerSample = 1;
    uint32_t widthStep = 1; // widths in samples
    uint32_t minWidth = 0;
    uint32_t heightStep = 1;
    uint32_t vectorStep = 64; // widest step of any row, in samples
    bool beyondRange = true;

    template <class Check>
    void operator()(Check& check) const
    {
        for (const Case& c : cases())
            if (!run_case(check, c, [&](void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t w, uint32_t h,
                                        bool reference) { invoke(reference ? check.reference : check.row, d, dp, s, sp, w, h); }))
                return;
    }

    struct Case {
        uint32_t width, height;
        PlaneLayout layout;
        Values values;
    };
    std::vector<Case> cases() const;
    std::string geometry(const Case& c) const;
    bool run_case(RowCheckBase& check, const Case& c,
                  const std::function<void(void*, ptrdiff_t, const void*, ptrdiff_t, uint32_t, uint32_t, bool)>& call) const;

private:
    template <class R, class D, class DP, class S, class SP, class W, class H>
    static void invoke(R (*f)(D, DP, S, SP, W, H), void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t w,
                       uint32_t h)
    {
        f(static_cast<D>(d), static_cast<DP>(dp), static_cast<S>(s), static_cast<SP>(sp), static_cast<W>(w),
          static_cast<H>(h));
    }
};

} // namespace qvts

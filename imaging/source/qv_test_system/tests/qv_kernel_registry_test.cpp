// The registry and the check program against families with planted faults:
// each fault is found and named with its row and geometry, rows the chosen
// processor type could not run are named as skipped, and families whose
// rows share a function or break the naming rule are refused.
#include "qv_basic/qv_basic_image.h"
#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_test_system/kernel_registry.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// UYVY to YUY2 is a byte swap in each pair: simple enough that every fault
// below is plainly planted. No width reaches the default wrongAtWidth, so a
// sound row writes nothing on an empty image.
constexpr uint32_t kNeverWrong = ~0u;
// Copies row by row, exchanging the two bytes of each pair; a row of w pixels is 2 * w bytes.
// Called with wrongAtWidth 18 on an 18 pixel wide image, it flips bit 0x40 in byte 35 of each row
// and leaves the rest right. The default cannot be 0: on an empty image 2 * w - 1 would wrap
// around and the write would land far outside the row.
void swap_pairs(const IMAGE* d, const IMAGE* s, uint32_t wrongAtWidth = kNeverWrong)
{
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    for (uint32_t y = 0; y < h; ++y) {
        // The row number is widened to ptrdiff_t before the multiplication, so the offset is
        // worked out signed and at pointer width instead of in 32-bit unsigned arithmetic, where
        // it could wrap.
        const auto* in = static_cast<const unsigned char*>(s->pvPlane[0]) + static_cast<ptrdiff_t>(y) * s->planeStride[0];
        auto* out = static_cast<unsigned char*>(d->pvPlane[0]) + static_cast<ptrdiff_t>(y) * d->planeStride[0];
        for (uint32_t i = 0; i < 2 * w; i += 2) {
            out[i] = in[i + 1];
            out[i + 1] = in[i];
        }
        // Placed after the pair loop, so the byte already holds its right value. An XOR with a
        // nonzero constant changes it whatever that value is, so the fault shows for any input
        // data.
        if (w == wrongAtWidth)
            out[2 * w - 1] ^= 0x40;
    }
}

// A body unlike swap_pairs also matters to a linker that folds identical functions: two rows
// folded to one address would look like rows sharing a function, which the registry refuses.
void stride_rows(const IMAGE* d, const IMAGE* s)
{
    // The same result as swap_pairs, walked backwards: a distinct function.
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    // The test reads y and then lowers it, so the body sees h - 1 down to 0. With h equal to 0 the
    // loop ends at once, although y is unsigned.
    for (uint32_t y = h; y-- > 0;) {
        const auto* in = static_cast<const unsigned char*>(s->pvPlane[0]) + static_cast<ptrdiff_t>(y) * s->planeStride[0];
        auto* out = static_cast<unsigned char*>(d->pvPlane[0]) + static_cast<ptrdiff_t>(y) * d->planeStride[0];
        // The index points one past the pair being written. For w = 3 it takes 6, 4 and 2,
        // covering bytes 4-5, 2-3 and 0-1; it stops at 0 without wrapping because 2 * w is even.
        for (uint32_t i = 2 * w; i >= 2; i -= 2) {
            out[i - 2] = in[i - 1];
            out[i - 1] = in[i - 2];
        }
    }
}

constexpr uint32_t kVectorStep = 16; // pixels
// This comes to 18. The planted fault and the label the test looks for both use this constant, so
// they move together if the vector step changes.
constexpr uint32_t kWrongWidth = kVectorStep + 2; // one width step past the vectors

// Shared by all the swap families. The width step is 2 because both formats store pixels in pairs
// that share their chroma, so an odd width would cut a pair in half. Keep it above the
// registrations that take it: objects of one file that need run-time initialisation get it in
// order of definition.
const qvts::image_pair_checker kSwapChecker{
    .destination = QV_FORMAT_YUY2, .source = QV_FORMAT_UYVY, .widthStep = 2, .vectorStep = kVectorStep};

} // namespace

// Names follow the family rule, so these stay at namespace scope.
void qvts_planted_width_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// The faulty row is marked SSE2 so that it runs on every host.
void qvts_planted_width_8u_sse2_asm(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s, kWrongWidth); }
// This row is correct on purpose. It shows that a fault in one row of a family is not blamed on
// its neighbour.
void qvts_planted_width_8u_avx2_asm(const IMAGE* d, const IMAGE* s) { stride_rows(d, s); }
// Correct for any image of practical size, since a row of 1 << 30 pixels would take 2 GiB. The odd
// argument makes the body differ from the reference's, so the two are not one function under
// folding.
void qvts_planted_width_8u_avx512bw_asm(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s, 1u << 30); }

void qvts_planted_overwrite_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// The pixels come out right, so comparing them with the reference finds nothing; only a check of
// the bytes around the rows can. At width 2 the stray write hits byte 4, just after the row's
// bytes 0 to 3.
void qvts_planted_overwrite_8u_sse2_asm(const IMAGE* d, const IMAGE* s)
{
    stride_rows(d, s);
    auto* out = static_cast<unsigned char*>(d->pvPlane[0]);
    out[2 * d->format.dimension.width] = 0; // one byte past row 0
}

void qvts_planted_overread_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// The output is right and nothing outside the rows is written, so the extra read shows only where
// the byte after the last row cannot be read. The check's cases ending in _end place the image
// that way.
void qvts_planted_overread_8u_sse2_asm(const IMAGE* d, const IMAGE* s)
{
    stride_rows(d, s);
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    // With no rows, h - 1 would wrap to the largest uint32_t and the address below would point
    // nowhere near the image.
    if (h == 0)
        return;
    // One byte past the last row, a vector load's overshoot.
    const auto* last = static_cast<const unsigned char*>(s->pvPlane[0]) + static_cast<ptrdiff_t>(h - 1) * s->planeStride[0];
    // The volatile target forces the byte to be loaded and stored. Without it the compiler could
    // drop a read whose value is not used, and the planted fault would vanish with it.
    volatile unsigned char past = last[2 * w];
    (void)past;
}

// An instruction no processor has: the row dies of SIGILL.
void qvts_planted_trap_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// Every call traps before anything is written, so the case that gets named is the first one,
// w2_h1_off0.
void qvts_planted_trap_8u_sse2_asm(const IMAGE*, const IMAGE*) { __builtin_trap(); }

// Right, but stopped in its first case by the signal a time limit sends.
void qvts_planted_stopped_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
void qvts_planted_stopped_8u_sse2_asm(const IMAGE* d, const IMAGE* s)
{
    // The flag lasts for the whole process, so the signal is sent on the first call only. A death
    // test runs this in a child process, and the flag set there does not reach the parent.
    static bool sent = false;
    // std::exchange stores true and returns the old value, so the branch is taken once. Unlike a
    // trapping instruction, a signal sent by kill does not come back when its handler returns, so
    // the run ends only if something ends it on purpose.
    if (!std::exchange(sent, true))
        kill(getpid(), SIGABRT);
    stride_rows(d, s);
}

// Wrong on one input in eight: which case fails first depends on the seed.
uint32_t qvts_planted_seeded_32u_reference(uint32_t v) { return v ^ 0x5555u; }
// Multiples of 8 come back unchanged: for v = 8 this returns 8 where the reference returns 0x555D.
// The XOR constant is nonzero, so each such input really differs.
uint32_t qvts_planted_seeded_32u_sse2_asm(uint32_t v) { return v % 8 == 0 ? v : v ^ 0x5555u; }

// Right on every input: only where its pointer points can be wrong.
uint32_t qvts_planted_latch_32u_reference(uint32_t v) { return v ^ 0x5555u; }
// XOR gives the same result with its operands in either order, so comparing results cannot tell
// the rows apart. The pointer tests compare addresses instead.
uint32_t qvts_planted_latch_32u_sse2_asm(uint32_t v) { return 0x5555u ^ v; }

void qvts_planted_shared_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// A reference to a function is another name for it, not a new function, so both rows of the table
// hold one address. The name itself fits the family rule, which leaves the sharing as the only
// fault.
constexpr auto& qvts_planted_shared_8u_sse2_asm = qvts_planted_shared_8u_reference;

void qvts_planted_badname_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// The function is correct; only the missing _asm ending breaks the naming rule, so a refusal can
// have no other cause.
void qvts_planted_badname_8u_sse2(const IMAGE* d, const IMAGE* s) { stride_rows(d, s); }

// Reference-only families: one sound, one that writes past its last row.
void qvts_planted_alone_8u_reference(const IMAGE* d, const IMAGE* s) { swap_pairs(d, s); }
// Here the reference itself is at fault, and the family has no other row to compare it with. Both
// runs of it produce the same pixels, so only the guards around the rows can report it.
void qvts_planted_alone_overwrite_8u_reference(const IMAGE* d, const IMAGE* s)
{
    swap_pairs(d, s);
    const uint32_t h = d->format.dimension.height;
    // The conditional keeps h - 1 from wrapping on an image without rows; the pointer then stays
    // at the start of the plane.
    auto* out = static_cast<unsigned char*>(d->pvPlane[0]) + static_cast<ptrdiff_t>(h ? h - 1 : 0) * d->planeStride[0];
    out[2 * d->format.dimension.width] = 0; // one byte past the last row's pixels
}

namespace qvts_planted_width_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
// Order is part of the meaning: of the rows a processor can run, the last one in the table is
// selected. Row 0 is the reference that the others are compared with, and its plain mask asks for
// nothing, so some row can be run under any mask. The array itself is the template argument of
// kernel_family, so it needs static storage.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_width_8u_reference,    eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_width_8u_sse2_asm,     eCpu_sse2),
    QV_KERNEL_VARIANT(qvts_planted_width_8u_avx2_asm,     eCpu_avx2),
    QV_KERNEL_VARIANT(qvts_planted_width_8u_avx512bw_asm, eCpu_avx512bw),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_width_8u_namespace

namespace qvts_planted_overwrite_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_overwrite_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_overwrite_8u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_overwrite_8u_namespace

namespace qvts_planted_overread_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_overread_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_overread_8u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_overread_8u_namespace

namespace qvts_planted_shared_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
// The two entries differ in name and mask but hold the same function address.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_shared_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_shared_8u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_shared_8u_namespace

namespace qvts_planted_badname_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_badname_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_badname_8u_sse2,      eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_badname_8u_namespace

namespace qvts_planted_trap_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_trap_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_trap_8u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_trap_8u_namespace

namespace qvts_planted_stopped_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_stopped_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_stopped_8u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_stopped_8u_namespace

namespace qvts_planted_seeded_32u_namespace {
using function_t = uint32_t (*)(uint32_t);
// The faulty row comes last, so it is the one picked wherever SSE2 is available. The pointer test
// relies on this to reach a wrong row through the family's pointer.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_seeded_32u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_seeded_32u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_seeded_32u_namespace

namespace qvts_planted_latch_32u_namespace {
using function_t = uint32_t (*)(uint32_t);
// Keep this at two rows: a pointer test finds the row that was not picked as 1 - picked, which
// works only for the indices 0 and 1.
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_latch_32u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qvts_planted_latch_32u_sse2_asm,  eCpu_sse2),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_latch_32u_namespace

namespace {

// Random values from the row's generator, named by their draw.
struct draw_checker {
    // The check object hands out the random generator, the row under test and the reference. Being
    // a template, this works with any check type that offers those calls.
    template <class Check>
    void operator()(Check& check) const
    {
        // With one input in eight wrong, the chance that 256 draws all miss the planted fault is
        // (7/8)^256, about 1.4e-15. The loop returns at the first difference, so a faulty row
        // gives one failure line.
        for (int t = 0; t < 256; ++t) {
            const auto v = static_cast<uint32_t>(check.rng()());
            const std::string g = "t" + std::to_string(t);
            // The case is announced before the row is called, so that a crash inside the row can
            // be put down to this draw and not to the one before.
            check.begin_case(g);
            if (check.row(v) != check.reference(v))
                return check.fail(g, "differs on " + std::to_string(v));
        }
    }
};

} // namespace

// These families fail by design, so a run over all registered families would fail too. The tests
// here that run rows therefore name their families with --family.
QVTS_REGISTER_FAMILY(qvts_planted_trap_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_stopped_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_seeded_32u_namespace::impl, draw_checker{});
QVTS_REGISTER_FAMILY(qvts_planted_latch_32u_namespace::impl, draw_checker{});
QVTS_REGISTER_FAMILY(qvts_planted_width_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_overwrite_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_overread_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_shared_8u_namespace::impl, kSwapChecker);
namespace qvts_planted_alone_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_alone_8u_reference, eCpu_plain),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_alone_8u_namespace

namespace qvts_planted_alone_overwrite_8u_namespace {
using function_t = void (*)(const IMAGE*, const IMAGE*);
inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
    QV_KERNEL_VARIANT(qvts_planted_alone_overwrite_8u_reference, eCpu_plain),
};
using impl = QuovantSoftware::kernel_family<variants>;
} // namespace qvts_planted_alone_overwrite_8u_namespace

// Registering a misnamed family still compiles; the refusal comes when the check program is run on
// it.
QVTS_REGISTER_FAMILY(qvts_planted_badname_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_alone_8u_namespace::impl, kSwapChecker);
QVTS_REGISTER_FAMILY(qvts_planted_alone_overwrite_8u_namespace::impl, kSwapChecker);

// Correct rows of every signature kind and several layouts: the checkers
// must pass them, whatever the planes, depths and extra arguments.
namespace {

// Copies each plane with the source's geometry, so both images must have the same format and size.
// The direction changes only the order in which rows are visited, not the result, which gives a
// family two different rows that agree.
void copy_planes(const IMAGE* d, const IMAGE* s, bool upwards)
{
    for (uint32_t p = 0; p < qvGetImageNumberOfPlanes(s); ++p) {
        // The plane width serves as a byte count: memcpy takes it unscaled, for the 16-bit layout
        // as well as the 8-bit ones.
        const size_t bytes = qvGetImagePlaneWidth(s, p);
        const uint32_t rows = qvGetImagePlaneHeight(s, p);
        for (uint32_t i = 0; i < rows; ++i) {
            // For 4 rows going upwards this gives 3, 2, 1, 0. It cannot wrap, because i is below
            // rows whenever it is computed.
            const uint32_t y = upwards ? rows - 1 - i : i;
            std::memcpy(static_cast<unsigned char*>(d->pvPlane[p]) + static_cast<ptrdiff_t>(y) * d->planeStride[p],
                        static_cast<const unsigned char*>(s->pvPlane[p]) + static_cast<ptrdiff_t>(y) * s->planeStride[p],
                        bytes);
        }
    }
}

// The copy has to come first: done afterwards it would put the source's alpha back. Only the copy
// follows the direction; the alpha pass runs from the top either way.
void set_alpha(const IMAGE* d, const IMAGE* s, unsigned alpha, bool upwards)
{
    copy_planes(d, s, upwards);
    const uint32_t w = d->format.dimension.width, h = d->format.dimension.height;
    // Pixels are four bytes with alpha last, so pixel 2 has its alpha in byte 11. The cast keeps
    // the low 8 bits of the argument, and the registered values 0, 128 and 255 all fit.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            (static_cast<unsigned char*>(d->pvPlane[0]) + static_cast<ptrdiff_t>(y) * d->planeStride[0])[4 * x + 3] =
                static_cast<unsigned char>(alpha);
}

// Turns each 8-bit sample into a 16-bit one with the sample in the high byte. The strides dp and
// sp are in bytes, as they are added to byte pointers; the destination needs 2 * w bytes per row.
void widen(void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t w, uint32_t h, bool upwards)
{
    for (uint32_t i = 0; i < h; ++i) {
        const uint32_t y = upwards ? h - 1 - i : i;
        const auto* in = static_cast<const unsigned char*>(s) + static_cast<ptrdiff_t>(y) * sp;
        auto* out = static_cast<unsigned char*>(d) + static_cast<ptrdiff_t>(y) * dp;
        for (uint32_t x = 0; x < w; ++x) {
            // Low byte first: a sample of 0x12 is stored as 00 12, which a little-endian processor
            // reads as 0x1200.
            out[2 * x] = 0;
            out[2 * x + 1] = in[x];
        }
    }
}

} // namespace

// In these clean families the reference goes down the rows and the SSE2 row goes up. That flag is
// all that separates them, so a failure reported here points to the checker or to the helpers
// above.
void qvts_clean_i420_8u_reference(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, false); }
void qvts_clean_i420_8u_sse2_asm(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, true); }
void qvts_clean_nv12_8u_reference(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, false); }
void qvts_clean_nv12_8u_sse2_asm(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, true); }
void qvts_clean_s420_16u_reference(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, false); }
void qvts_clean_s420_16u_sse2_asm(const IMAGE* d, const IMAGE* s) { copy_planes(d, s, true); }
void qvts_clean_bgra_alpha_8u_reference(const IMAGE* d, const IMAGE* s, unsigned a) { set_alpha(d, s, a, false); }
void qvts_clean_bgra_alpha_8u_sse2_asm(const IMAGE* d, const IMAGE* s, unsigned a) { set_alpha(d, s, a, true); }
void qvts_clean_expand_8u16u_reference(void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t w, uint32_t h)
{
    widen(d, dp, s, sp, w, h, false);
}
void qvts_clean_expand_8u16u_sse2_asm(void* d, ptrdiff_t dp, const void* s, ptrdiff_t sp, uint32_t w, uint32_t h)
{
    widen(d, dp, s, sp, w, h, true);
}

// Builds the table and family from a name whose _reference and _sse2_asm functions must already be
// declared. Because the row names are pasted from the family name, they fit the naming rule by
// construction. For qvts_clean_i420_8u it opens qvts_clean_i420_8u_namespace, and the registration
// below takes impl from there.
#define QVTS_TWO_ROW_FAMILY(name, signature)                                                                    \
    namespace name##_namespace {                                                                                \
    using function_t = signature;                                                                               \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {                                \
        QV_KERNEL_VARIANT(name##_reference, eCpu_plain),                                                        \
        QV_KERNEL_VARIANT(name##_sse2_asm, eCpu_sse2),                                                          \
    };                                                                                                          \
    using impl = QuovantSoftware::kernel_family<variants>;                                                      \
    }

using image_kernel_t = void (*)(const IMAGE*, const IMAGE*);
using alpha_kernel_t = void (*)(const IMAGE*, const IMAGE*, unsigned);
using plane_kernel_t = void (*)(void*, ptrdiff_t, const void*, ptrdiff_t, uint32_t, uint32_t);
QVTS_TWO_ROW_FAMILY(qvts_clean_i420_8u, image_kernel_t)
QVTS_TWO_ROW_FAMILY(qvts_clean_nv12_8u, image_kernel_t)
QVTS_TWO_ROW_FAMILY(qvts_clean_s420_16u, image_kernel_t)
QVTS_TWO_ROW_FAMILY(qvts_clean_bgra_alpha_8u, alpha_kernel_t)
QVTS_TWO_ROW_FAMILY(qvts_clean_expand_8u16u, plane_kernel_t)

QVTS_REGISTER_FAMILY(qvts_clean_i420_8u_namespace::impl,
                     qvts::image_pair_checker{.destination = QV_FORMAT_I420, .source = QV_FORMAT_I420,
                                              .widthStep = 2, .heightStep = 2, .vectorStep = 16});
// Both steps are 2 because 4:2:0 chroma is halved in each direction, so an odd width or height
// would leave a chroma sample half covered.
QVTS_REGISTER_FAMILY(qvts_clean_nv12_8u_namespace::impl,
                     qvts::image_pair_checker{.destination = QV_FORMAT_NV12, .source = QV_FORMAT_NV12,
                                              .widthStep = 2, .heightStep = 2, .vectorStep = 16});
// Samples take two bytes here, so a vector step of 8 spans 16 bytes of luma, as much as the step
// of 16 in the 8-bit families.
QVTS_REGISTER_FAMILY(qvts_clean_s420_16u_namespace::impl,
                     qvts::image_pair_checker{.destination = QV_FORMAT_S420, .source = QV_FORMAT_S420,
                                              .widthStep = 2, .heightStep = 2, .vectorStep = 8,
                                              .depths = {{2, 2}, {8, 8}}});
// Each inner list supplies the arguments after the two images, here the alpha: both ends of the
// byte range and a value between them.
QVTS_REGISTER_FAMILY(qvts_clean_bgra_alpha_8u_namespace::impl,
                     qvts::image_pair_checker{.destination = QV_FORMAT_BGRA, .source = QV_FORMAT_BGRA,
                                              .vectorStep = 8, .extras = {{0}, {128}, {255}}});
// This kernel takes bare pointers and strides instead of images. The two bytes per destination
// sample must match what widen writes, or the checker would expect rows of another length.
QVTS_REGISTER_FAMILY(qvts_clean_expand_8u16u_namespace::impl,
                     qvts::plane_checker{.destinationBytesPerSample = 2, .vectorStep = 32});

namespace {

// What a run of the check program left behind. As the tests below show, status 0 means success, 1
// a failed or refused family, and 2 bad options or an empty selection.
struct CheckRun {
    int status;
    std::string output;
};

// Runs the check program inside this process and captures its report. A run that dies of a signal
// does not return from here, which is why such runs are made in death tests.
CheckRun check(std::vector<std::string> args)
{
    // The program name goes in before any pointer is taken. Inserting moves the strings, and a
    // short string may keep its characters inside the object, so pointers taken earlier could
    // dangle.
    args.insert(args.begin(), "qv_kernel_check");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // argv ends with a null pointer by convention, but argc does not count it: for {"--list"} argc
    // is 2 and argv has 3 entries.
    argv.push_back(nullptr);
    std::ostringstream out;
    const int status = qvts::kernel_check_main(static_cast<int>(args.size()), argv.data(), out);
    return {status, out.str()};
}

// Tells whether this machine can run a row with the given mask. Expectations that a vector row
// really ran must ask this first, since a mask option can allow a row that the host cannot run.
bool host_has(uint32_t mask)
{
    return qvts::can_execute(mask, qvts::detected_cpu_type());
}

TEST(KernelCheck, ARowWrongOneWidthPastItsStepIsNamedWithItsGeometry)
{
    const CheckRun r = check({"--family=qvts_planted_width_8u", "--seed=7"});
    EXPECT_EQ(r.status, 1) << r.output;
    // The label stops after "_h" because only the width is planted; the height of the first
    // failing case is left open.
    const std::string label = "[ FAILED   ] qvts_planted_width_8u/sse2/w" + std::to_string(kWrongWidth) + "_h";
    EXPECT_NE(r.output.find(label), std::string::npos) << r.output;
    // Width 18 gives rows of 36 bytes, and the flipped one is the last, byte 35.
    EXPECT_NE(r.output.find("first bad byte " + std::to_string(2 * kWrongWidth - 1)), std::string::npos) << r.output;
    // This holds on a host without AVX2 as well: there the row is skipped and no case of it is
    // named.
    EXPECT_EQ(r.output.find("/avx2/"), std::string::npos) << "the correct row passes\n" << r.output;
    EXPECT_NE(r.output.find("[ families ] 0 passed, 1 failed: qvts_planted_width_8u"), std::string::npos) << r.output;

    // The seed repeats the run exactly.
    EXPECT_EQ(check({"--family=qvts_planted_width_8u", "--seed=7"}).output, r.output);
}

TEST(KernelCheck, AWriteOnePastTheRowIsNamed)
{
    // No seed is needed, as the fault shows in the smallest case: 2 pixels are bytes 0 to 3, so
    // byte 4 is the first outside the row.
    const CheckRun r = check({"--family=qvts_planted_overwrite_8u"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("[ FAILED   ] qvts_planted_overwrite_8u/sse2/w2_h1_off0: the row wrote outside its rows: "
                            "plane 0 row 0 byte 4"),
              std::string::npos)
        << r.output;
}

// The read faults on the page after the last row; the fault names the case.
TEST(KernelCheckDeathTest, AReadPastTheLastRowFaultsNamingTheCase)
{
    // The statement runs in a child process, so the crash leaves the test program alive. The
    // predicate accepts a signal or any nonzero exit, including the 3 for a failure reported
    // normally; the pattern on stderr is what ties the death to the named case.
    EXPECT_EXIT(
        {
            const CheckRun r = check({"--family=qvts_planted_overread_8u"});
            std::fputs(r.output.c_str(), stderr);
            std::exit(r.status == 0 ? 0 : 3);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
        "fault while testing qvts_planted_overread_8u/sse2/w[0-9]+_h[0-9]+_end");
}

// A fault ends the run before any report: the handler names the case and
// the command that repeats it, whatever the signal.
TEST(KernelCheckDeathTest, AFaultNamesTheCaseAndTheCommandThatRepeatsIt)
{
    // Call this only as the statement of a death test, since it ends the process it runs in. The
    // report is copied to stderr because that is the stream the patterns are matched against.
    const auto dies_running = [](std::vector<std::string> args) {
        const CheckRun r = check(std::move(args));
        std::fputs(r.output.c_str(), stderr);
        std::exit(r.status == 0 ? 0 : 3);
    };
    const auto died = [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); };
    EXPECT_EXIT(dies_running({"--family=qvts_planted_overread_8u", "--seed=12"}), died,
                "fault while testing qvts_planted_overread_8u/sse2/w[0-9]+_h[0-9]+_end\n"
                "repeat: qv_kernel_check --family=qvts_planted_overread_8u --seed=12\n");
    // The mask goes in as 0x1F and comes back as 0x1f: the repeat line is written from the parsed
    // number, not from the option's text. 0x1f is the SSE2 level itself, so the trapping row still
    // runs.
    EXPECT_EXIT(dies_running({"--family=qvts_planted_trap_8u", "--seed=5", "--cpu-mask=0x1F"}), died,
                "fault while testing qvts_planted_trap_8u/sse2/w2_h1_off0\n"
                "repeat: qv_kernel_check --family=qvts_planted_trap_8u --seed=5 --cpu-mask=0x1f\n");
    // A signal sent from outside repeats nothing by itself: the run still ends.
    EXPECT_EXIT(dies_running({"--family=qvts_planted_stopped_8u", "--seed=9"}), died,
                "fault while testing qvts_planted_stopped_8u/sse2/w2_h1_off0\n"
                "repeat: qv_kernel_check --family=qvts_planted_stopped_8u --seed=9\n");
}

// Returns the matching lines in their order of appearance, without line ends. A line shorter than
// the prefix compares unequal and is left out; no match gives an empty vector.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

// Each failing family of a run is named with the command that repeats it
// alone, with the seed the run drew: that command fails on the same case,
// although which case fails depends on the seed.
TEST(KernelCheck, AFailingFamilyNamesTheCommandThatRepeatsIt)
{
    const std::string seeded = "[ FAILED   ] qvts_planted_seeded_32u/";
    // The mask stops at the SSE2 level, so the wider rows are skipped on any host and the output
    // does not depend on the machine.
    const CheckRun r = check({"--family=qvts_planted_w*", "--family=qvts_planted_alone_8u",
                              "--family=qvts_planted_seeded_32u", "--cpu-mask=0x1F"});
    EXPECT_EQ(r.status, 1) << r.output;
    // The run was given no seed, so the one it used is read back here, before the later runs that
    // are given seeds of their own.
    const std::string seed = std::to_string(qvts::test_seed());
    // Two lines for three families, because the sound one passed. The seeded family comes first
    // although the options name the width family first.
    EXPECT_EQ(lines_starting(r.output, "repeat: "),
              (std::vector<std::string>{
                  "repeat: qv_kernel_check --family=qvts_planted_seeded_32u --seed=" + seed + " --cpu-mask=0x1f",
                  "repeat: qv_kernel_check --family=qvts_planted_width_8u --seed=" + seed + " --cpu-mask=0x1f"}))
        << r.output;
    const std::vector<std::string> failed = lines_starting(r.output, seeded);
    ASSERT_EQ(failed.size(), 1u) << r.output;

    // The whole line is compared, with its draw number and value, so failing on some other input
    // would not count as a repeat.
    const CheckRun again = check({"--family=qvts_planted_seeded_32u", "--seed=" + seed, "--cpu-mask=0x1f"});
    EXPECT_EQ(lines_starting(again.output, seeded), failed) << again.output;

    // Not the same case on every seed, or the repeat would prove nothing.
    std::set<std::string> cases;
    // The seeds are fixed, so the outcome does not hang on chance. The set drops equal lines: more
    // than one entry means that at least two seeds failed differently.
    for (const char* other : {"--seed=1", "--seed=2", "--seed=3", "--seed=4", "--seed=5"})
        for (const std::string& line : lines_starting(check({"--family=qvts_planted_seeded_32u", other}).output, seeded))
            cases.insert(line);
    EXPECT_GT(cases.size(), 1u);

    // A passing family repeats nothing.
    EXPECT_EQ(check({"--family=qvts_planted_alone_8u", "--seed=3"}).output.find("repeat:"), std::string::npos);
}

TEST(KernelCheck, ACpuMaskLimitsTheRowsAndNamesTheSkippedOnes)
{
    // 0x937F is the AVX2 level. The AVX-512 row needs 0x14937F, and the difference, 0x140000, is
    // two bits: the two features named in the skip message.
    const CheckRun r = check({"--family=qvts_planted_width_8u", "--cpu-mask=0x937F"});
    EXPECT_NE(r.output.find("skipped avx512bw (needs avx512f avx512bw)"), std::string::npos) << r.output;
    if (host_has(eCpu_avx2)) {
        EXPECT_NE(r.output.find("ran reference sse2 avx2;"), std::string::npos) << r.output;
    }

    // With mask 0 only the reference is left. The faulty SSE2 row does not run, so the family
    // passes.
    const CheckRun plain = check({"--family=qvts_planted_width_8u", "--cpu-mask=0"});
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_NE(plain.output.find("ran reference; skipped sse2 (needs"), std::string::npos) << plain.output;
}

// A reference-only family runs against a second run of itself, and says so:
// its guards still catch a write outside its rows.
TEST(KernelCheck, AReferenceOnlyFamilySaysItRanOnlyCanariesAndDeterminism)
{
    const CheckRun sound = check({"--family=qvts_planted_alone_8u"});
    EXPECT_EQ(sound.status, 0) << sound.output;
    EXPECT_NE(sound.output.find("[ rows     ] qvts_planted_alone_8u: ran reference; skipped none; "
                                "reference only: canaries and determinism\n"),
              std::string::npos)
        << sound.output;

    // The label names the reference row, since that is the one at fault.
    const CheckRun overwrite = check({"--family=qvts_planted_alone_overwrite_8u"});
    EXPECT_EQ(overwrite.status, 1) << overwrite.output;
    EXPECT_NE(overwrite.output.find("[ FAILED   ] qvts_planted_alone_overwrite_8u/reference/"), std::string::npos)
        << overwrite.output;
    EXPECT_NE(overwrite.output.find("wrote outside its rows"), std::string::npos) << overwrite.output;

    // A family with rows beside its reference makes no such statement.
    EXPECT_EQ(check({"--family=qvts_planted_width_8u", "--cpu-mask=0"}).output.find("reference only"),
              std::string::npos);
}

TEST(KernelCheck, RowsSharingAFunctionOrMisnamedAreRefused)
{
    // A refusal gives status 1 like a failed row, not the 2 of a bad option.
    const CheckRun shared = check({"--family=qvts_planted_shared_8u"});
    EXPECT_EQ(shared.status, 1);
    EXPECT_NE(shared.output.find("[ refused  ] qvts_planted_shared_8u: rows 0 and 1 share one function"),
              std::string::npos)
        << shared.output;
    const CheckRun misnamed = check({"--family=qvts_planted_badname_8u"});
    EXPECT_EQ(misnamed.status, 1);
    EXPECT_NE(misnamed.output.find("[ refused  ] qvts_planted_badname_8u: row 1 (qvts_planted_badname_8u_sse2) is "
                                   "not named qvts_planted_badname_8u_<isa>_asm"),
              std::string::npos)
        << misnamed.output;
}

TEST(KernelCheck, ListNamesFamiliesAndRowsAndOptionsAreChecked)
{
    const CheckRun r = check({"--list", "--family=qvts_planted_w*"});
    EXPECT_EQ(r.status, 0);
    // Listing shows the whole table with each row's mask, whatever the host can run, so the text
    // can be compared exactly.
    EXPECT_EQ(r.output, "qvts_planted_width_8u: reference(0x0) sse2(0x1f) avx2(0x937f) avx512bw(0x14937f)\n");
    // A pattern that matches no family is an error; otherwise a mistyped name would look like a
    // pass.
    EXPECT_EQ(check({"--family=nothing_like_it"}).status, 2);
    // This value needs 33 bits, one more than a mask holds, and must be turned down instead of cut
    // to 32.
    EXPECT_EQ(check({"--cpu-mask=0x1FFFFFFFF"}).status, 2);
    EXPECT_EQ(check({"--seed=x"}).status, 2);
    EXPECT_EQ(check({"--bogus"}).status, 2);
}

// A folder whose check units sit in unit folders names each of them: the
// families of any folder given are run, and a folder given alone takes
// nothing from its neighbours.
TEST(KernelCheck, RepeatedFoldersSelectTheUnionOfTheirFamilies)
{
    const std::string width = "qvts_planted_width_8u: reference(0x0) sse2(0x1f) avx2(0x937f) avx512bw(0x14937f)\n";
    // A folder that matches nothing is accepted as long as another one given with it does match.
    const CheckRun both = check({"--list", "--folder=no_such_folder", "--folder=qv_test_system", "--family=qvts_planted_w*"});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.output, width);
    EXPECT_EQ(check({"--list", "--folder=no_such_folder", "--family=qvts_planted_w*"}).status, 2);
    // qv_test is only the beginning of a folder's name, and folder names must match whole.
    EXPECT_EQ(check({"--list", "--folder=qv_test", "--family=qvts_planted_w*"}).status, 2);
}

// The parts of a selection share its families out: each family is in one
// part only, and together they hold them all.
TEST(KernelCheck, PartsShareTheSelectedFamiliesOut)
{
    const CheckRun whole = check({"--list", "--family=qvts_clean_*"});
    ASSERT_EQ(whole.status, 0) << whole.output;
    auto lines_of = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    std::vector<std::string> expected = lines_of(whole.output);
    // The count is pinned because the run of part 2/2 below expects exactly two of these five
    // families.
    ASSERT_EQ(expected.size(), 5u) << whole.output;

    std::vector<std::string> seen;
    for (const char* part : {"1/3", "2/3", "3/3"}) {
        const CheckRun r = check({"--list", "--family=qvts_clean_*", std::string("--part=") + part});
        ASSERT_EQ(r.status, 0) << part << "\n" << r.output;
        for (std::string& line : lines_of(r.output))
            seen.push_back(std::move(line));
    }
    // Sorting makes the comparison independent of how families are dealt out. Duplicates stay in
    // the vector, so a family in two parts fails the test just as a missing one does.
    std::sort(expected.begin(), expected.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);

    // Five families do not halve evenly: the second part gets two, which leaves three for the
    // first.
    const CheckRun run = check({"--family=qvts_clean_*", "--part=2/2"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[ families ] 2 passed, 0 failed"), std::string::npos) << run.output;

    // In turn: a part number of 0, one above the count, no count, a count of 0, no part number,
    // and a count that is not a number.
    for (const char* bad : {"--part=0/2", "--part=3/2", "--part=1", "--part=1/0", "--part=/2", "--part=1/x"})
        EXPECT_EQ(check({"--family=qvts_clean_*", bad}).status, 2) << bad;
    // A part past the last family holds none.
    EXPECT_EQ(check({"--family=qvts_planted_width_8u", "--part=2/2"}).status, 2);
}

TEST(KernelCheck, CorrectRowsOfEverySignatureKindPass)
{
    const CheckRun r = check({"--family=qvts_clean_*"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[ families ] 5 passed, 0 failed"), std::string::npos) << r.output;
}

// A ladder of the given rows, short names and masks, for the selection rule
// alone: no row runs, so the functions only need to be distinct.
qvts::RegisteredFamily ladder(std::vector<std::pair<std::string_view, uint32_t>> rows)
{
    // Only the addresses matter, one byte per row, which allows ladders of up to 16 rows. The
    // array is static so that the pointers stay valid after the return.
    static const char distinct[16] = {};
    qvts::RegisteredFamily f;
    f.family = "qvts_ladder";
    // The one text serves as both the full and the short name. The names come in as views, so
    // callers pass literals, which outlive the returned family.
    for (size_t i = 0; i < rows.size(); ++i)
        f.rows.push_back({rows[i].first, rows[i].first, rows[i].second, distinct + i});
    return f;
}

// With nested set, each row must also contain the requirements of the rows before it; without it,
// only which row gets selected is judged. Vendor rows need the second form, as their masks do not
// contain one another.
std::vector<std::string> faults(const qvts::RegisteredFamily& f, bool nested = true)
{
    return qvts::ladder_faults(f, qvts::known_cpu_masks(), nested);
}

// An empty list gives an empty string, so comparing with "" asserts that there are no faults and
// prints them if there are.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

bool has(const std::vector<std::string>& lines, std::string_view text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(Ladders, ARisingLadderAndTheVendorRowsTheRuleOrdersPass)
{
    EXPECT_EQ(joined(faults(ladder({{"reference", eCpu_plain}, {"sse2", eCpu_sse2}, {"sse3s", eCpu_sse3s},
                                    {"avx2", eCpu_avx2}, {"avx512vbmi", eCpu_avx512vbmi}}))),
              "");
    // Vendor rows: neither contains the other, so only their place decides.
    EXPECT_EQ(joined(faults(ladder({{"reference", eCpu_plain}, {"willamette", eCpu_willamette},
                                    {"clawhammer", eCpu_clawhammer}, {"erms", eCpu_erms}}),
                            false)),
              "");
    // ...which a ladder meant to rise may not do.
    const auto unordered = faults(ladder({{"reference", eCpu_plain}, {"sse2", eCpu_sse2}, {"bmi", eCpu_bmi}}));
    // The masks 0x4400 and 0x1f have no bit in common, so neither row implies the other.
    EXPECT_TRUE(has(unordered, "qvts_ladder: row 2 (bmi, 0x4400) lacks sse2, which earlier row 1 (sse2, 0x1f) "
                               "requires"))
        << joined(unordered);
    // 0x1003f7ff contains both masks, so both rows could run there and the later one, bmi, wins.
    EXPECT_TRUE(has(unordered, "qvts_ladder: under haswell (0x1003f7ff) row 2 (bmi, 0x4400) is selected, though "
                               "row 1 (sse2, 0x1f) runs there"))
        << joined(unordered);
}

TEST(Ladders, SwappedRowsAreNamedWithTheRowTheyShadowAndTheMask)
{
    // 0x17f lies wholly within 0x937f, so SSE4.1 runs wherever AVX2 does. Standing later in the
    // table it wins each time, and the AVX2 row cannot be reached.
    const auto swapped = faults(ladder({{"reference", eCpu_plain}, {"sse2", eCpu_sse2}, {"avx2", eCpu_avx2},
                                        {"sse41", eCpu_sse41}}));
    EXPECT_TRUE(has(swapped, "qvts_ladder: row 2 (avx2, 0x937f) is never selected: under its own mask row 3 "
                             "(sse41, 0x17f) is"))
        << joined(swapped);
    EXPECT_TRUE(has(swapped, "qvts_ladder: under avx2 (0x937f) row 3 (sse41, 0x17f) is selected, though row 2 "
                             "(avx2, 0x937f) runs there"))
        << joined(swapped);
    // A vendor row before the plain row it refines is never reached, even
    // where the table order decides.
    const auto shadowed = faults(ladder({{"reference", eCpu_plain}, {"willamette", eCpu_willamette},
                                         {"sse2", eCpu_sse2}, {"erms", eCpu_erms}}),
                                 false);
    // 0x1000001f is 0x1f with one more bit, so the same shadowing happens between a vendor row and
    // the plain row after it.
    EXPECT_TRUE(has(shadowed, "qvts_ladder: row 1 (willamette, 0x1000001f) is never selected: under its own mask "
                              "row 2 (sse2, 0x1f) is"))
        << joined(shadowed);
}

TEST(Ladders, ARowWhoseMaskIsNotItsNamesLevelIsNamed)
{
    const auto wrong = faults(ladder({{"reference", eCpu_plain}, {"sse2", eCpu_sse2}, {"avx2", eCpu_avx512bw}}));
    // The whole text is compared, so this must be the only fault: the masks still rise, and
    // nothing but the name disagrees.
    EXPECT_EQ(joined(wrong), "qvts_ladder: row 2 (avx2, 0x14937f) requires avx512bw where its name says avx2 "
                             "(0x937f)\n");
    const auto unknown = faults(ladder({{"reference", eCpu_plain}, {"sse5", eCpu_sse42}}));
    EXPECT_EQ(joined(unknown), "qvts_ladder: row 1 (sse5, 0x37f) ends with sse5, no level or generation\n");
    // A row borrowed from another family ends with that family's level.
    EXPECT_EQ(joined(faults(ladder({{"reference", eCpu_plain}, {"qv_other_w4_8u_sse2", eCpu_sse2}}))), "");
}

TEST(Ladders, TheMasksCoverEveryLevelGenerationEmulatedModelAndSingleBit)
{
    const std::vector<qvts::NamedCpuMask> masks = qvts::known_cpu_masks();
    const auto holds = [&](uint32_t mask) {
        return std::any_of(masks.begin(), masks.end(), [&](const qvts::NamedCpuMask& m) { return m.mask == mask; });
    };
    // The braces turn the enumerators into uint32_t, so the list has a single element type, and
    // they reject a value that would not fit.
    for (const uint32_t m : {uint32_t{eCpu_barcelona}, uint32_t{eCpu_penryn}, uint32_t{eCpu_haswell},
                             uint32_t{eCpu_zen}, uint32_t{eCpu_avx2}, uint32_t{eCpu_avx512bwdqvl},
                             uint32_t{eCpu_avx512vbmi2}, 0x1002037Fu, 0x2003F7FFu, 0xFFFFFFFFu,
                             qvts::detected_cpu_type()})
        EXPECT_TRUE(holds(m)) << std::hex << m;
    // Doubles from the lowest bit up to and including avx512vbmi2, trying each feature bit on its
    // own.
    for (uint32_t bit = 1; bit <= QuovantSoftware::cpu_bit::avx512vbmi2; bit <<= 1)
        EXPECT_TRUE(holds(bit)) << std::hex << bit;
    EXPECT_TRUE(holds(eCpu_Intel));
    EXPECT_TRUE(holds(eCpu_AMD));
}

TEST(Ladders, TheProgramHoldsTheChosenFamiliesAgainstTheRule)
{
    // The family has a row with wrong output, yet the status is 0: this mode judges only the
    // table's order and masks.
    const CheckRun r = check({"--ladders", "--family=qvts_planted_width_8u"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("[ ladders  ] 1 families select by the rule under "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("[ rows     ]"), std::string::npos) << "no row runs: " << r.output;
    // Whether a ladder must rise is decided by the family's name; this one is exempt, while a name
    // without an exemption has to rise.
    EXPECT_FALSE(qvts::ladder_rises("qv_copy_memory_non_temporal"));
    EXPECT_TRUE(qvts::ladder_rises("qvts_planted_width_8u"));
}

// Throws when the name is unknown, so a misspelt family ends the test with its name in the
// message. The reference returned points into the registry and is not a copy.
const qvts::RegisteredFamily& registered(std::string_view name)
{
    for (const qvts::RegisteredFamily& f : qvts::registered_families())
        if (f.family == name)
            return f;
    throw std::runtime_error("not registered: " + std::string(name));
}

TEST(Pointers, APointerCalledOnItsCheckersInputsLatchesThePickedRow)
{
    using impl = qvts_planted_latch_32u_namespace::impl;
    const qvts::RegisteredFamily& f = registered("qvts_planted_latch_32u");
    ASSERT_NE(f.selector, nullptr);
    const uint32_t mask = qvGetCpuType();
    EXPECT_EQ(joined(qvts::pointer_faults(f, mask, 1)), "");
    // The expected row is worked out from the table apart from the call, so the pointer is checked
    // against the selection rule and not against itself.
    const size_t picked = QuovantSoftware::select_row(impl::table.data(), impl::tableSize, mask);
    EXPECT_EQ(impl::p.load(), impl::table[picked].pFunction);
    EXPECT_EQ(qvGetCpuType(), mask) << "the type forced for the second call is restored";
}

TEST(Pointers, APointerOnAnotherRowIsNamedBeforeAndAfterItsCall)
{
    using impl = qvts_planted_latch_32u_namespace::impl;
    const qvts::RegisteredFamily& f = registered("qvts_planted_latch_32u");
    const uint32_t mask = qvGetCpuType();
    const size_t picked = QuovantSoftware::select_row(impl::table.data(), impl::tableSize, mask);
    // The pointer is shared by the whole process. It is set to the wrong row here and put back
    // before any expectation is checked, so later tests find it as it was.
    const auto saved = impl::p.exchange(impl::table[1 - picked].pFunction);
    const auto found = qvts::pointer_faults(f, mask, 1);
    impl::p.store(saved);
    const std::string other(f.rows[1 - picked].shortName);
    EXPECT_TRUE(has(found, "qvts_planted_latch_32u: holds row " + other + " before its first call")) << joined(found);
    EXPECT_TRUE(has(found, "qvts_planted_latch_32u: holds row " + other + " after its first call, where select_row "
                           "picks row " + std::string(f.rows[picked].shortName)))
        << joined(found);
}

TEST(Pointers, APickedRowThatDiffersFromRowZeroIsNamedWithItsCase)
{
    using impl = qvts_planted_seeded_32u_namespace::impl;
    // With row 0 picked, the pointer call would be compared with the same function and no
    // difference could appear.
    if (QuovantSoftware::select_row(impl::table.data(), impl::tableSize, qvGetCpuType()) == 0)
        GTEST_SKIP() << "the processor type picks row 0, which agrees with itself";
    // Wrong on one input in eight: the checker's 256 cases, not the default few calls.
    const auto found = qvts::pointer_faults(registered("qvts_planted_seeded_32u"), qvGetCpuType(), 1, 256);
    // The case label has "pointer" where a row's name would stand, as the call went through the
    // family's pointer. The draw number is left open.
    EXPECT_TRUE(has(found, "qvts_planted_seeded_32u: called through its pointer first, qvts_planted_seeded_32u/pointer/t"))
        << joined(found);
}

TEST(KernelCheck, GlobMatch)
{
    // A pattern must cover the whole name: "?" stands for exactly one character, so "qv_cop?"
    // takes "qv_copy" but not "qv_copy_x", and "*set" needs a name that ends in "set".
    EXPECT_TRUE(qvts::glob_match("qv_*", "qv_copy"));
    EXPECT_TRUE(qvts::glob_match("*copy*", "qv_copy_memory"));
    EXPECT_TRUE(qvts::glob_match("qv_cop?", "qv_copy"));
    EXPECT_FALSE(qvts::glob_match("qv_cop?", "qv_copy_x"));
    EXPECT_FALSE(qvts::glob_match("*set", "qv_copy"));
}

} // namespace

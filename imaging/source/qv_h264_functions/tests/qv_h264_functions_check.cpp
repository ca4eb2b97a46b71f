// The H.264 reconstruction families in the kernel check, with two checkers:
// intra prediction (each mode under every neighbour mask a conforming stream
// may use it with, depths 8 to 14, block origins on and off alignment,
// positive and negative strides, noise behind the clear bits) and inverse
// transforms (coefficients inside the standard's range for the 16-bit
// kernels and anywhere for the 32-bit ones, DC values, the cursor after the
// call). Each row runs on the same inputs as row 0 and must leave the same
// planes, values and cursor; outside the 16-bit kernels' range only the
// block's bounds and the cursor are held to row 0.
#include "qv_h264_functions/qv_h264_intra_prediction_families.h"
#include "qv_h264_functions/qv_h264_inverse_transform_families.h"
#include "qv_h264_golden_model.h"
#include "qv_h264_intra_test_support.h"

#include "qv_test_system/kernel_registry.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using h264_test::BlockPlane;
using h264_test::Kind;
using h264_test::Pattern;

// Left undefined, so a kernel type that does not fit the specialisation below stops the build.
template <class F>
struct first_argument;
// Takes the record type from a kernel's pointer type. The const of the intra kernels' parameter is
// removed so that the checkers can declare records of that type.
template <class Rec, class... Rest>
struct first_argument<void (*)(Rec*, Rest...)> {
    using type = std::remove_cv_t<Rec>;
    // True when exactly one parameter follows the record, which in the transform families is the
    // pointer to the DC pair.
    static constexpr bool takesDC = sizeof...(Rest) == 1;
};

// Tells the chroma records from the luma ones by their array of plane pointers.
template <class Rec>
constexpr bool kChroma = requires(Rec r) { r.pPlanes; };

// Exists for its return type, which the checker reads through decltype: the branch chosen at
// compile time decides what auto becomes. For chroma the array extent has to go before the pointer
// can.
template <class Rec>
auto sample_of()
{
    if constexpr (kChroma<Rec>)
        return std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>{};
    else
        return std::remove_pointer_t<decltype(Rec::pPlane)>{};
}

// Checks one mode of one block kind. Every case is set up twice from the same random state, once
// for the row and once for row 0, and the two results are compared sample by sample. The model is
// asked only whether the mode may be used; the expected samples come from row 0.
struct intra_prediction_checker {
    Kind kind;
    int mode;

    template <class Check>
    void operator()(Check& check) const
    {
        using Rec = typename first_argument<typename Check::function_t>::type;
        using data_t = decltype(sample_of<Rec>());
        // Two-byte samples run at every depth from 8 to 14, one-byte samples at 8 only, so the
        // same checker serves both record families.
        constexpr bool high = sizeof(data_t) == 2;
        // For luma the second plane of each pair is built but neither filled nor compared.
        const int planes = h264_test::is_chroma(kind) ? 2 : 1;
        for (const bool negative : {false, true})
            for (const size_t offset : {size_t{0}, size_t{2}, size_t{34}}) { // aligned, off by a sample, odd line offset
                // got and want are built with the same arguments, so the row and row 0 see the
                // same layout and a difference can come only from the kernels. The second plane's
                // offset is 8 more, so the two chroma blocks are not placed alike.
                BlockPlane<data_t> got[2] = {BlockPlane<data_t>(kind, negative, offset), BlockPlane<data_t>(kind, negative, offset + 8)};
                BlockPlane<data_t> want[2] = {BlockPlane<data_t>(kind, negative, offset), BlockPlane<data_t>(kind, negative, offset + 8)};
                // Goes through all 64 combinations of the six neighbour bits and drops those the
                // model refuses for this mode.
                for (uint32_t n = 0; n < 64; ++n) {
                    h264_model::Neighbourhood probe;
                    h264_test::mark_availability(kind, n, probe);
                    // Only success or failure matters here, so the fixed depth of 8 stands for the
                    // other depths as well.
                    if (!h264_test::model_predict(kind, mode, probe, 8))
                        continue; // no conforming stream uses the mode with these neighbours
                    for (int depth = 8; depth <= (high ? 14 : 8); ++depth) {
                        // Mask 63 at depth 8, offset 34 and a negative stride is named
                        // n63_d8_off34_neg, which is enough to find the failing setup again.
                        const std::string g = "n" + std::to_string(n) + "_d" + std::to_string(depth) + "_off" + std::to_string(offset) +
                                              (negative ? "_neg" : "");
                        // Besides random samples, the extreme and regular patterns push the sums
                        // and the clipping to places noise seldom reaches.
                        for (const Pattern pattern : {Pattern::random, Pattern::maximum, Pattern::alternating, Pattern::ramp_up}) {
                            for (int p = 0; p < planes; ++p) {
                                // One draw seeds a generator that is then copied, so both planes
                                // get identical samples, including the noise behind clear
                                // neighbour bits. Filling both from the shared generator in turn
                                // would give them different inputs.
                                std::mt19937_64 a(check.rng()());
                                std::mt19937_64 b = a;
                                got[p].fill(kind, n, pattern, depth, a);
                                want[p].fill(kind, n, pattern, depth, b);
                            }
                            // Builds the record for either set of planes. A chroma record has one
                            // stride for both blocks; the first plane's serves, as the two are
                            // built with the same direction and kind.
                            auto record = [&](BlockPlane<data_t>* pl) {
                                if constexpr (kChroma<Rec>)
                                    return Rec{{pl[0].block(), pl[1].block()}, pl[0].stride(), n, static_cast<eH264IntraPredChromaMode>(mode),
                                               static_cast<uint32_t>(depth)};
                                else
                                    return Rec{pl[0].block(), pl[0].stride(), n, static_cast<eH264IntraPredLumaMode>(mode),
                                               static_cast<uint32_t>(depth)};
                            };
                            const Rec r = record(got), ref = record(want);
                            check.begin_case(g);
                            check.row(&r);
                            check.reference(&ref);
                            for (int p = 0; p < planes; ++p) {
                                // The snapshots take in the neighbours above and to the left as
                                // well as the block, so a row that overwrites a neighbour differs
                                // too.
                                const auto x = got[p].snapshot(), y = want[p].snapshot();
                                if (x != y) {
                                    size_t i = 0;
                                    // Needs no bound: the snapshots are known to differ and are of
                                    // equal size, so a difference turns up before the end.
                                    while (x[i] == y[i])
                                        ++i;
                                    // Positions are relative to the block, hence the -1: index 0
                                    // is reported as sample -1,-1, the corner above and to the
                                    // left. Returning ends the check at the first fault, so a
                                    // broken row gives one message and not thousands.
                                    return check.fail(g + "_" + h264_test::pattern_name(pattern),
                                                      std::string(p ? "Cr " : "") + "sample " + std::to_string(int(i % got[p].cols()) - 1) +
                                                          "," + std::to_string(int(i / got[p].cols()) - 1) + " is " + std::to_string(x[i]) +
                                                          ", row 0 gives " + std::to_string(y[i]));
                                }
                                // Looks at the row's plane only, since row 0 is the yardstick.
                                if (!got[p].guarded().canaries_intact())
                                    return check.fail(g, "wrote outside the plane");
                            }
                        }
                    }
                }
            }
    }
};

// The shape of the work a kernel does. In add, only the two single-block values are told apart and
// everything else is a pair of 4x4 blocks; in dc, the value sets how many results are compared.
enum class Transform { block4x4, block8x8, inter_both, intra_none, intra_left, intra_right, intra_both, luma_dc, chroma420_dc, chroma422_dc, no_dc };

// Checks both groups of transforms: those that add a residual to the plane and those that write
// out DC values. Which of the two applies comes from the record type, so kind must agree with the
// family it is registered with.
struct inverse_transform_checker {
    Transform kind;
    // Read only when kind is no_dc, where the kind alone does not tell 4:2:0 from 4:2:2.
    int dcCount = 0; // values a no-block DC kernel writes

    template <class Check>
    void operator()(Check& check) const
    {
        using Arg = first_argument<typename Check::function_t>;
        using Rec = typename Arg::type;
        // Only the DC records have a pValues field. The choice has to be made at compile time
        // because each branch uses fields the other record lacks.
        if constexpr (requires(Rec r) { r.pValues; })
            dc(check);
        else
            add(check);
    }

    // Coefficients the standard allows for 8-bit video, or any 32-bit value.
    template <class R>
    static void draw(std::mt19937_64& rng, R* c, size_t n, int sizeClass)
    {
        // sizeClass bounds the 16-bit draws only; the 32-bit branch ignores it.
        for (size_t k = 0; k < n; ++k) {
            if constexpr (sizeof(R) == 4) {
                // One value in four is any 32-bit pattern and the rest lie between -1000 and 1000.
                // The subtraction wraps in 64 bits and the cast brings it back: a remainder of 5
                // becomes -995.
                c[k] = static_cast<R>(rng() % 4 == 0 ? rng() : rng() % 2001 - 1000);
            } else {
                // Class 4 allows up to 8000 either way and class 0 gives nothing but zeros, so
                // lowering the class makes a block steadily easier to keep in range.
                static constexpr int kLimit[] = {0, 4, 60, 900, 8000};
                const int lim = kLimit[sizeClass];
                // About one coefficient in three is drawn. With a limit of 60 that is rng() % 121
                // - 60, or -60 to 60; the int cast comes first so that the result can be negative.
                c[k] = static_cast<R>(lim && rng() % 3 == 0 ? static_cast<int>(rng() % (2 * lim + 1)) - lim : 0);
            }
        }
    }

    // The row on a, row 0 on b, with the DC pair where the family takes one.
    template <class Check, class Rec, class R>
    static void run_both(Check& check, const std::string& g, Rec& a, Rec& b, const R* dcs)
    {
        // The two records are separate because each call may move its own cursor, while the DC
        // pair is const and shared.
        check.begin_case(g);
        // Decided at compile time, since a call with the wrong number of arguments would not
        // build.
        if constexpr (first_argument<typename Check::function_t>::takesDC) {
            check.row(&a, dcs);
            check.reference(&b, dcs);
        } else {
            check.row(&a);
            check.reference(&b);
        }
    }

    // Runs row and row 0 on twin planes with shared coefficients, then compares the samples, the
    // cursor, the plane pointer, the coefficients and the guard areas, in that order. For 16-bit
    // coefficients each plane layout ends with a pass of unrestricted inputs.
    template <class Check>
    void add(Check& check) const
    {
        using Arg = first_argument<typename Check::function_t>;
        using Rec = typename Arg::type;
        using data_t = std::remove_pointer_t<decltype(Rec::pPlane)>;
        using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
        constexpr bool wide = sizeof(R) == 4;
        const int n = kind == Transform::block8x8 ? 8 : 4;
        // A single block is as wide as it is high; every other kind covers two 4x4 blocks side by
        // side, 8 samples by 4.
        const int width = (kind == Transform::block4x4 || kind == Transform::block8x8) ? n : 8;
        auto& rng = check.rng();
        for (const bool negative : {false, true})
            for (const size_t offset : {size_t{0}, size_t{16}, size_t{32}}) {
                // Both planes share size, direction and offset, so the row and row 0 work under
                // the same alignment.
                qvts::GuardedPlane got(width * sizeof(data_t), n, 2 * sizeof(data_t), negative, offset);
                qvts::GuardedPlane want(width * sizeof(data_t), n, 2 * sizeof(data_t), negative, offset);
                // 51 is the highest QP for 8-bit video. Each further bit of depth adds 6, so 14
                // bits reach 51 + 6 * 6 = 87.
                for (int qp = 0; qp <= (wide ? 87 : 51); ++qp)
                for (int trial = 0; trial < 6; ++trial) {
                    // Walks through the depths 8 to 14 as QP and trial advance, instead of looping
                    // over all of them: QP 10 with trial 3 gives 8 + 13 % 7 = 14.
                    const int depth = wide ? 8 + (qp + trial) % 7 : 8;
                    const std::string g = "qp" + std::to_string(qp) + "_d" + std::to_string(depth) + "_t" + std::to_string(trial) +
                                          "_off" + std::to_string(offset) + (negative ? "_neg" : "");
                    // 128 coefficients hold two 8x8 blocks or eight 4x4 ones, more than one call
                    // transforms, so the data goes on beyond the block in use.
                    std::vector<R> coeffs(128);
                    std::vector<uint16_t> matrix(64);
                    R dcs[2];
                    // 16-bit kernels: redraw until the model keeps inside the range.
                    for (int attempt = 0;; ++attempt) {
                        // The class falls by one every four attempts: 0 to 3 draw up to 8000, 4 to
                        // 7 up to 900, and from attempt 16 on everything is zero. The loop has no
                        // bound of its own, so this step down is what brings it to an end.
                        const int sizeClass = std::max(0, 4 - attempt / 4);
                        draw(rng, coeffs.data(), coeffs.size(), sizeClass);
                        draw(rng, dcs, 2, sizeClass);
                        // For 16-bit kernels an entry is a weight of 1 to 255 times the norm
                        // factor for qp % 6 at that position. In the 4x4 case the 16 positions
                        // repeat through the array: k = 21 is row 1, column 1. The 32-bit kernels
                        // get any 16-bit value.
                        for (int k = 0; k < 64; ++k)
                            matrix[k] = static_cast<uint16_t>(
                                wide ? rng() : (1 + rng() % 255) * (n == 4 ? h264_model::norm_adjust_4x4(qp % 6, (k % 16) / 4, k % 4)
                                                                            : h264_model::norm_adjust_8x8(qp % 6, k / 8, k % 8)));
                        // The 32-bit kernels take the first draw as it is.
                        if (wide || in_range(coeffs.data(), dcs, matrix.data(), qp, n))
                            break;
                    }
                    // The largest sample at this depth, 255 for 8 bits and 16383 for 14.
                    const int64_t top = (int64_t{1} << depth) - 1;
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < width; ++x) {
                            // Trial 1 starts from all zeros and trial 2 from the largest sample,
                            // so that residuals of either sign run into the clipping. The other
                            // trials are random.
                            const auto v = static_cast<data_t>(trial == 1 ? 0 : trial == 2 ? top : static_cast<int64_t>(rng() % (top + 1)));
                            reinterpret_cast<data_t*>(got.row(y))[x] = v;
                            reinterpret_cast<data_t*>(want.row(y))[x] = v;
                        }
                    // Row and row 0 read the same coefficients one after the other, so a row that
                    // altered them would also disturb the reference. This copy shows it.
                    const auto before = coeffs;
                    // The guarded plane counts in bytes and the record in samples. sizeof is cast
                    // to a signed type because dividing a negative stride by an unsigned size
                    // would give a huge positive number.
                    const ptrdiff_t stride = got.stride() / static_cast<ptrdiff_t>(sizeof(data_t));
                    Rec a{reinterpret_cast<data_t*>(got.origin()), stride, coeffs.data(), matrix.data(), static_cast<uint32_t>(qp), static_cast<uint32_t>(depth)};
                    Rec b{reinterpret_cast<data_t*>(want.origin()), stride, coeffs.data(), matrix.data(), static_cast<uint32_t>(qp), static_cast<uint32_t>(depth)};
                    run_both(check, g, a, b, dcs);
                    // The planes are first compared as a whole; the loops run only after a
                    // mismatch, to name the first sample that differs.
                    if (!got.same_pixels(want))
                        for (int y = 0; y < n; ++y)
                            for (int x = 0; x < width; ++x) {
                                const auto u = reinterpret_cast<data_t*>(got.row(y))[x], v = reinterpret_cast<data_t*>(want.row(y))[x];
                                if (u != v)
                                    return check.fail(g, "sample " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(u) +
                                                             ", row 0 gives " + std::to_string(v));
                            }
                    // Callers continue with the next block from where the cursor stops, so a wrong
                    // advance would spoil later blocks even when this one is right. Both advances
                    // are reported in coefficients from the start.
                    if (a.pCoeffs != b.pCoeffs)
                        return check.fail(g, "cursor moved " + std::to_string(a.pCoeffs - coeffs.data()) + ", row 0 moves it " +
                                                 std::to_string(b.pCoeffs - coeffs.data()));
                    // Row 0 sets no standard here: the plane pointer and the coefficients have to
                    // be exactly what they were before the call.
                    if (a.pPlane != reinterpret_cast<data_t*>(got.origin()) || coeffs != before)
                        return check.fail(g, "changed its plane pointer or the coefficients");
                    if (!got.canaries_intact())
                        return check.fail(g, "wrote outside the block");
                }
                // Left out for the 32-bit kernels, whose coefficients were drawn without a range
                // above. A false result has already been reported, so the check just stops.
                if constexpr (!wide)
                    if (!outside_range(check, got, want, width, n, negative, offset))
                        return;
            }
    }

    // Coefficients, matrices and DC values anywhere in 16 bits: the rows may
    // saturate where row 0 wraps, so only the block, the cursor and the
    // coefficients left unchanged are checked.
    template <class Check>
    bool outside_range(Check& check, qvts::GuardedPlane& got, qvts::GuardedPlane& want, int width, int n, bool negative, size_t offset) const
    {
        using Arg = first_argument<typename Check::function_t>;
        using Rec = typename Arg::type;
        using data_t = std::remove_pointer_t<decltype(Rec::pPlane)>;
        using R = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pCoeffs)>>;
        // Draws from the same generator as the main loop, so the inputs here depend on every draw
        // made before them.
        auto& rng = check.rng();
        for (int trial = 0; trial < 64; ++trial) {
            const uint32_t qp = static_cast<uint32_t>(rng() % 52);
            const std::string g = "outside_qp" + std::to_string(qp) + "_t" + std::to_string(trial) + "_off" + std::to_string(offset) +
                                  (negative ? "_neg" : "");
            std::vector<R> coeffs(128);
            std::vector<uint16_t> matrix(64);
            // The casts keep the low 16 bits of each draw, so the full range turns up, both
            // extremes included.
            for (auto& c : coeffs)
                c = static_cast<R>(rng());
            for (auto& m : matrix)
                m = static_cast<uint16_t>(rng());
            const R dcs[2] = {static_cast<R>(rng()), static_cast<R>(rng())};
            // The chained assignment gives both planes the same noise, although their samples are
            // not compared afterwards.
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < width; ++x)
                    reinterpret_cast<data_t*>(got.row(y))[x] = reinterpret_cast<data_t*>(want.row(y))[x] = static_cast<data_t>(rng());
            const auto before = coeffs;
            const ptrdiff_t stride = got.stride() / static_cast<ptrdiff_t>(sizeof(data_t));
            Rec a{reinterpret_cast<data_t*>(got.origin()), stride, coeffs.data(), matrix.data(), qp, 8};
            Rec b{reinterpret_cast<data_t*>(want.origin()), stride, coeffs.data(), matrix.data(), qp, 8};
            // Row 0 runs as well, because the cursor it leaves is what the row's cursor is held
            // to.
            run_both(check, g, a, b, dcs);
            if (a.pCoeffs != b.pCoeffs || coeffs != before) {
                check.fail(g, "moved its cursor unlike row 0 or changed the coefficients");
                // The failure is already recorded; false only tells add to stop trying further
                // layouts.
                return false;
            }
            if (!got.canaries_intact()) {
                check.fail(g, "wrote outside the block");
                return false;
            }
        }
        return true;
    }

    // The model's range for 8-bit video over every block the kernel may transform.
    template <class R>
    bool in_range(const R* c, const R* dcs, const uint16_t* matrix, int qp, int n) const
    {
        // Collects the outcome of every transform below. Its ok flag is read once at the end, so a
        // single value out of range anywhere rejects the whole draw.
        h264_model::Range rg(8);
        // Everything is widened to 64 bits so that the model can compute values that would not fit
        // in 16 and judge them, instead of overflowing itself.
        std::vector<int64_t> ls(matrix, matrix + n * n), flat(n * n), cc(c, c + 128);
        // The table for a weight of 16 at every position; a norm factor of 10 gives 160.
        for (int k = 0; k < n * n; ++k)
            flat[k] = 16 * (n == 4 ? h264_model::norm_adjust_4x4(qp % 6, k / 4, k % 4) : h264_model::norm_adjust_8x8(qp % 6, k / 8, k % 8));
        // The checker is not told whether its family applies the given matrix or flat scaling, so
        // the coefficients have to stay in range under both.
        for (const auto* l : {&ls, &flat}) {
            if (n == 8) {
                // An 8x8 kernel transforms one block without a separate DC, so the first 64
                // coefficients settle it.
                h264_model::transform_8x8(h264_model::scale_8x8(cc.data(), l->data(), qp), rg);
                continue;
            }
            // A pair kernel reads its blocks from the cursor on: the right-only
            // one transforms the first 16 coefficients with the second DC, so
            // every block meets every DC.
            for (int b = 0; b < 2; ++b) {
                // Copied into 64-bit variables because the model takes the DC by address in its
                // own type.
                for (const int64_t dc : {int64_t{dcs[0]}, int64_t{dcs[1]}})
                    h264_model::transform_4x4(h264_model::scale_4x4(cc.data() + 16 * b, l->data(), qp, &dc), rg);
                // Once more with no DC passed in, for the kernels that take the record alone. With
                // the two DC values this makes three transforms for each block and table, twelve
                // in all.
                h264_model::transform_4x4(h264_model::scale_4x4(cc.data() + 16 * b, l->data(), qp, nullptr), rg);
            }
        }
        return rg.ok;
    }

    // Checks the kernels that turn DC coefficients into a short list of values. There is no plane
    // here, so layouts do not vary; the guarded buffers watch for writes past the values instead.
    template <class Check>
    void dc(Check& check) const
    {
        using Rec = typename first_argument<typename Check::function_t>::type;
        using R = std::remove_pointer_t<decltype(Rec::pValues)>;
        constexpr bool wide = sizeof(R) == 4;
        auto& rng = check.rng();
        // Sized for 16 values, the largest count, and used again for every case.
        qvts::GuardedBuffer coeffBuffer(16 * sizeof(R)), gotBuffer(16 * sizeof(R)), wantBuffer(16 * sizeof(R));
        for (int qp = 0; qp <= (wide ? 87 : 51); ++qp)
            for (int trial = 0; trial < 8; ++trial) {
                const std::string g = "qp" + std::to_string(qp) + "_t" + std::to_string(trial);
                R* coeffs = reinterpret_cast<R*>(coeffBuffer.place(16 * sizeof(R), 0));
                // How many results the kernel writes: 16 for luma, 8 for 4:2:2 chroma, dcCount
                // when there is no block, and 4 for the one kind left, 4:2:0 chroma.
                const int count = kind == Transform::luma_dc ? 16 : kind == Transform::chroma422_dc ? 8 : kind == Transform::no_dc ? dcCount : 4;
                // A single entry is enough, since DC scaling uses only the factor for position
                // 0,0. For 16-bit kernels it is built like the entries in add.
                const uint16_t matrix[1] = {static_cast<uint16_t>(wide ? rng() : (1 + rng() % 255) * h264_model::norm_adjust_4x4(qp % 6, 0, 0))};
                // 16-bit kernels: DC coefficients whose values the standard allows.
                for (int k = 0; k < 16; ++k)
                    coeffs[k] = static_cast<R>(wide ? static_cast<R>(rng()) : static_cast<R>(static_cast<int>(rng() % 129) - 64) >> (qp / 12));
                // All 16 are kept, whatever the count, so a change to a coefficient the kernel has
                // no use for is noticed as well.
                std::vector<R> before(coeffs, coeffs + 16);
                // The area is placed to fit count values exactly, so that a kernel writing one too
                // many runs into the guard.
                R* got = reinterpret_cast<R*>(gotBuffer.place(count * sizeof(R), 0, 0x5A));
                R* want = reinterpret_cast<R*>(wantBuffer.place(count * sizeof(R), 0, 0x5A));
                Rec a{got, coeffs, matrix, static_cast<uint32_t>(qp), 8};
                Rec b{want, coeffs, matrix, static_cast<uint32_t>(qp), 8};
                check.begin_case(g);
                check.row(&a);
                check.reference(&b);
                // Goes by count and not by 16, since the buffers hold nothing beyond it.
                for (int k = 0; k < count; ++k)
                    if (got[k] != want[k])
                        return check.fail(g, "value " + std::to_string(k) + " is " + std::to_string(got[k]) + ", row 0 gives " + std::to_string(want[k]));
                if (a.pCoeffs != b.pCoeffs)
                    return check.fail(g, "cursor differs from row 0's");
                // The coefficients are compared as bytes with the copy taken before either call,
                // so a change by the row or by row 0 counts.
                if (std::memcmp(before.data(), coeffs, 16 * sizeof(R)) || !gotBuffer.canaries_intact())
                    return check.fail(g, "changed its coefficients or wrote past its values");
            }
    }
};

} // namespace

// Intra prediction
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 0});
// The number is the mode that goes into the record and to the model, and so decides which
// neighbour masks are tried. It has to be the mode this kernel computes: with another mode's
// number the row could be run without neighbours it needs, or miss masks it must handle.
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_dc_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 4});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 5});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_down_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 6});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 7});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_up_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 8});
// The 16-bit families use the same kinds and modes; the wider sample type alone makes the checker
// run depths 8 to 14.
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_dc_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_left_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_diagonal_down_right_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 4});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_right_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 5});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_down_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 6});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_vertical_left_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 7});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_4x4_horizontal_up_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma4x4, 8});
// The 8x8 blocks number their nine modes as the 4x4 ones do, so only the kind changes.
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_dc_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 4});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 5});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 6});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 7});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 8});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_dc_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_left_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_diagonal_down_right_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 4});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_right_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 5});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_down_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 6});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_vertical_left_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 7});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_8x8_horizontal_up_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma8x8, 8});
// 16x16 blocks have just four modes, and 3 is plane here, not diagonal down left as for the
// smaller blocks.
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_vertical_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_dc_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_plane_h264_8u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_vertical_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_horizontal_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_dc_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_luma_16x16_plane_h264_16u_namespace::impl, intra_prediction_checker{Kind::luma16x16, 3});
// Chroma numbers its modes differently from luma: 0 is DC and 2 is vertical, the reverse of the
// 16x16 order. Copying a luma line without changing the number would check the wrong mode.
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_dc_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma420, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_horizontal_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma420, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_vertical_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma420, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_plane_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma420, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_dc_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma420, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_horizontal_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma420, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_vertical_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma420, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_420_plane_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma420, 3});
// Same modes as 4:2:0; the kind tells the support code that the blocks are 8 samples wide and 16
// high.
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_dc_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma422, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_horizontal_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma422, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_vertical_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma422, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_plane_h264_8u_namespace::impl, intra_prediction_checker{Kind::chroma422, 3});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_dc_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma422, 0});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_horizontal_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma422, 1});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_vertical_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma422, 2});
QVTS_REGISTER_FAMILY(qv_predict_intra_chroma_422_plane_h264_16u_namespace::impl, intra_prediction_checker{Kind::chroma422, 3});

// Inverse transforms
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::luma_dc});
// The luma DC families go through dc and are compared on all 16 values.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_luma_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::luma_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_luma_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::luma_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_luma_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::luma_dc});
// From here the records carry a plane, so the checks go through add, here with one block of 4 by 4
// samples.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::block4x4});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::block4x4});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::block4x4});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::block4x4});
// A pair in which neither block has coefficients of its own, so the residual comes from the two DC
// values alone. It still covers 8 samples by 4, and its cursor must end where row 0 leaves it.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_none});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_no_blocks_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_none});
// One block of the pair is coded here, yet both halves of the 8 by 4 area are compared, since the
// other block still gets its DC.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_left});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_left});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_left});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_left_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_left});
// The coded block is the right one, but its coefficients are the first 16 at the cursor and go
// with the second DC value; in_range allows for that by trying each block with each DC.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_right});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_right});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_right});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_right_block_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_right});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_both});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_both});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::intra_both});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_intra_both_blocks_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::intra_both});
// The inter kernels take no DC pair. The checker learns that from the function type, not from the
// kind given here.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::inter_both});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::inter_both});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_16s_namespace::impl, inverse_transform_checker{Transform::inter_both});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_inter_both_blocks_4x4_h264_32s_namespace::impl, inverse_transform_checker{Transform::inter_both});
// This kind switches the block size to 8 and the norm factors to the 8x8 set, both when drawing
// matrices and in the range test.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_16s_namespace::impl, inverse_transform_checker{Transform::block8x8});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_add_block_8x8_h264_32s_namespace::impl, inverse_transform_checker{Transform::block8x8});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_16s_namespace::impl, inverse_transform_checker{Transform::block8x8});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_add_block_8x8_h264_32s_namespace::impl, inverse_transform_checker{Transform::block8x8});
// Without a block the kind does not say how many values are written, so the count is given: 4 for
// 4:2:0. Leaving it out would give 0, and no value would be compared.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::no_dc, 4});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::no_dc, 4});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::no_dc, 4});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_420_dc_no_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::no_dc, 4});
// The 4:2:0 block kind has no test of its own in dc and takes the final default of 4 values.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_420_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::chroma420_dc});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_420_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::chroma420_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_420_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::chroma420_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_420_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::chroma420_dc});
// Eight values for 4:2:2, which has twice as many chroma blocks as 4:2:0.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::no_dc, 8});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::no_dc, 8});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::no_dc, 8});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_422_dc_no_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::no_dc, 8});
// Compared on 8 values, which follow from the kind, so no count is passed.
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_422_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::chroma422_dc});
QVTS_REGISTER_FAMILY(qv_inverse_quant_transform_chroma_422_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::chroma422_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_422_dc_block_h264_16s_namespace::impl, inverse_transform_checker{Transform::chroma422_dc});
QVTS_REGISTER_FAMILY(qv_inverse_scale_transform_chroma_422_dc_block_h264_32s_namespace::impl, inverse_transform_checker{Transform::chroma422_dc});

// The mixing-buffer families in the kernel check: every row against row 0
// over the checker's sweep for each source and buffer format the family
// serves, then over placements of its own: widths round the 32-pixel step
// and 1922, buffer rows at every offset in a line, sources and alpha planes
// off it, padded and bottom-up planes, last rows against the guard page.
// Region alphas stay in each family's range (the 8-bit-into-8-bit ones also
// at 32766 or 32767, where their rows still agree); moves run their two
// rows over different garbage, so a move that reads its buffer shows. The
// 8-bit moves run everything twice: their buffers stored and streamed.
#include "qv_color_conversion/qv_mixing_buffer/qv_mixing_buffer_families.h"
#include "qv_cpu_features/qv_cpu_type.h"

#include "qv_test_system/kernel_checkers.h"
#include "qv_test_system/kernel_registry.h"

#include <string>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::PlaneLayout;

enum class Kind { add, move, blend };

template <class... Rest>
void call(void (*f)(const IMAGE*, const IMAGE*, Rest...), const IMAGE* d, const IMAGE* s, int64_t alpha)
{
    if constexpr (sizeof...(Rest) == 1)
        f(d, s, static_cast<uint32_t>(alpha));
    else
        f(d, s);
}

struct format_pair {
    eColorFormat destination, source;
};

// The alpha plane of one case: random, all 0, all 255, or 0 and 255 within
// every pair.
void fill_alpha(qvts::GuardedPlane& plane, size_t pattern, std::mt19937_64& rng)
{
    if (pattern == 0) {
        plane.fill_random(rng);
        return;
    }
    for (size_t y = 0; y < plane.height(); ++y)
        for (size_t x = 0; x < plane.width(); ++x)
            plane.row(y)[x] = pattern == 1 ? 0 : pattern == 2 ? 255 : (x % 2 ? 255 : 0);
}

struct placement {
    uint32_t width, height;
    PlaneLayout destination, source;
};

std::vector<placement> placements()
{
    std::vector<placement> out;
    // Every buffer offset within a line, the source at its own offsets.
    for (size_t off = 0; off < 64; ++off)
        out.push_back({130, 2, {0, false, off}, {0, false, (off * 7 + 1) % 64}});
    // Widths round the main step and a line of 1922 pixels, buffers on 4, 8,
    // 16 and off them.
    for (uint32_t w : {126u, 128u, 130u, 254u, 256u, 258u, 1922u})
        for (size_t off : {size_t{0}, size_t{4}, size_t{8}, size_t{3}, size_t{36}})
            out.push_back({w, 2, {0, false, off}, {0, false, (off + 5) % 64}});
    // Padded and bottom-up planes, last rows ending at the guard page.
    out.push_back({66, 5, {3, true, 12}, {17, false, 2}});
    out.push_back({98, 3, {0, true, qvts::kEndAtGuard}, {5, true, qvts::kEndAtGuard}});
    out.push_back({34, 4, {0, false, qvts::kEndAtGuard}, {0, true, 0}});
    out.push_back({2, 3, {0, false, 62}, {0, false, qvts::kEndAtGuard}});
    out.push_back({6, 2, {0, false, 20}, {0, false, 63}});
    out.push_back({64, 0, {}, {}});
    return out;
}

std::string name(const placement& p, const format_pair& f, int64_t alpha, size_t pattern, Kind kind)
{
    auto layout = [](const PlaneLayout& l) {
        std::string g = l.offset == qvts::kEndAtGuard ? "end" : std::to_string(l.offset);
        if (l.padding)
            g += "_pad" + std::to_string(l.padding);
        if (l.negativeStride)
            g += "_neg";
        return g;
    };
    std::string g = "w" + std::to_string(p.width) + "_h" + std::to_string(p.height) + "_dst" + layout(p.destination) +
                    "_src" + layout(p.source) + "_f" + std::to_string(f.source) + "to" + std::to_string(f.destination);
    if (kind == Kind::blend)
        g += "_alpha" + std::to_string(pattern);
    else
        g += "_r" + std::to_string(alpha);
    return g;
}

// The largest cache as the rows see it, for one scope.
class cache_size_scope {
public:
    explicit cache_size_scope(uint32_t bytes) : saved_(QuovantSoftware::cpu::cacheSize.exchange(bytes)) {}
    ~cache_size_scope() { QuovantSoftware::cpu::cacheSize.store(saved_); }
    cache_size_scope(const cache_size_scope&) = delete;
    cache_size_scope& operator=(const cache_size_scope&) = delete;

private:
    uint32_t saved_;
};

struct mixing_checker {
    Kind kind;
    std::vector<format_pair> formats;
    std::vector<int64_t> alphas; // region alphas of the family's range
    // Rows that stream only a buffer larger than the largest cache: every
    // case again with a cache of one byte, so the streamed steps run too.
    bool byCacheSize = false;

    qvts::image_pair_checker sweep(const format_pair& f) const
    {
        qvts::image_pair_checker c;
        c.destination = f.destination;
        c.source = f.source;
        c.widthStep = 2;
        c.vectorStep = 64;
        c.sourceAlpha = kind == Kind::blend;
        if (kind == Kind::blend)
            c.extras = {{}};
        else {
            c.extras.clear();
            for (int64_t a : alphas)
                c.extras.push_back({a});
        }
        return c;
    }

    template <class Check>
    bool run(Check& check, const placement& p, const format_pair& f, int64_t alpha, size_t pattern,
             const char* suffix) const
    {
        const std::string g = name(p, f, alpha, pattern, kind) + suffix;
        const IMAGE_FORMAT sf{f.source, {p.width, p.height}, 0, 0, DEFAULT};
        const IMAGE_FORMAT df{f.destination, {p.width, p.height}, 0, 0, DEFAULT};
        const bool plane = kind == Kind::blend;
        GuardedImage src(sf, p.source, plane), dstA(df, p.destination), dstB(df, p.destination);
        std::mt19937_64 gen(check.rng()());
        src.plane(0).fill_random(gen);
        if (plane)
            fill_alpha(src.plane(ALPHA_PLANE), pattern, gen);
        std::mt19937_64 a(check.rng()());
        std::mt19937_64 b = a;
        if (kind == Kind::move)
            b.discard(1); // different garbage: a move must not read it
        dstA.fill_random(a);
        dstB.fill_random(b);
        check.begin_case(g);
        call(check.reference, dstA.image(), src.image(), alpha);
        call(check.row, dstB.image(), src.image(), alpha);
        std::string bad = dstA.damage();
        if (bad.empty())
            bad = dstB.damage();
        if (bad.empty()) {
            const auto d = dstA.plane(0).first_difference(dstB.plane(0));
            if (d.y >= 0)
                bad = "row " + std::to_string(d.y) + " byte " + std::to_string(d.x) + ": row 0 wrote " +
                      std::to_string(dstA.plane(0).row(size_t(d.y))[d.x]) + ", the row " +
                      std::to_string(dstB.plane(0).row(size_t(d.y))[d.x]);
        }
        if (bad.empty())
            bad = src.damage();
        if (!bad.empty()) {
            check.fail(g, bad);
            return false;
        }
        return true;
    }

    template <class Check>
    bool all_cases(Check& check, const char* suffix) const
    {
        for (const format_pair& f : formats) {
            sweep(f)(check);
            if (check.failed())
                return false;
        }
        size_t k = 0;
        for (const placement& p : placements())
            for (const format_pair& f : formats) {
                ++k;
                const int64_t alpha = kind == Kind::blend ? 0 : alphas[k % alphas.size()];
                if (!run(check, p, f, alpha, k % 4, suffix))
                    return false;
            }
        return true;
    }

    template <class Check>
    void operator()(Check& check) const
    {
        if (!all_cases(check, "") || !byCacheSize)
            return;
        const cache_size_scope oneByte(1);
        all_cases(check, "_streamed");
    }
};

constexpr eColorFormat kPacked[] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU};

std::vector<format_pair> packed_into(std::initializer_list<eColorFormat> buffers)
{
    std::vector<format_pair> out;
    for (eColorFormat b : buffers)
        for (eColorFormat s : kPacked)
            out.push_back({b, s});
    return out;
}

const std::vector<format_pair> kPackedInto8 = packed_into({QV_FORMAT_UYVY, QV_FORMAT_YUY2});
const std::vector<format_pair> kPackedIntoY216 = packed_into({QV_FORMAT_Y216});
const std::vector<format_pair> kWordsIntoY216 = {{QV_FORMAT_Y216, QV_FORMAT_Y216}, {QV_FORMAT_Y216, QV_FORMAT_Y210}};
const std::vector<format_pair> kQV10IntoY216 = {{QV_FORMAT_Y216, QV_FORMAT_QV10}};

// 0..255 with the ends and the middle; the 16-bit sources' wrappers stop at
// 254; the 8-bit-into-8-bit rows agree to 32766 (add) and 32767 (move).
const std::vector<int64_t> kFull = {255, 0, 1, 127, 128, 254, 37};
const std::vector<int64_t> kTo254 = {254, 0, 1, 127, 128, 200};
const std::vector<int64_t> kAddWide = {255, 0, 1, 127, 128, 254, 511, 32766};
const std::vector<int64_t> kMoveWide = {255, 0, 1, 127, 128, 254, 511, 32767};

} // namespace

QVTS_REGISTER_FAMILY(qv_add_xyzy_to_xyzy_buffer_8u_namespace::impl, mixing_checker{Kind::add, kPackedInto8, kAddWide});
QVTS_REGISTER_FAMILY(qv_add_xyzy_to_y216_buffer_8u16u_namespace::impl, mixing_checker{Kind::add, kPackedIntoY216, kFull});
QVTS_REGISTER_FAMILY(qv_add_y21x_to_y216_buffer_16u_namespace::impl, mixing_checker{Kind::add, kWordsIntoY216, kTo254});
QVTS_REGISTER_FAMILY(qv_add_qv10_to_y216_buffer_16u_namespace::impl, mixing_checker{Kind::add, kQV10IntoY216, kTo254});
QVTS_REGISTER_FAMILY(qv_move_xyzy_to_xyzy_buffer_8u_namespace::impl,
                     mixing_checker{Kind::move, kPackedInto8, kMoveWide, true});
QVTS_REGISTER_FAMILY(qv_move_xyzy_to_y216_buffer_8u16u_namespace::impl, mixing_checker{Kind::move, kPackedIntoY216, kFull});
QVTS_REGISTER_FAMILY(qv_move_y21x_to_y216_buffer_16u_namespace::impl, mixing_checker{Kind::move, kWordsIntoY216, kTo254});
QVTS_REGISTER_FAMILY(qv_move_qv10_to_y216_buffer_16u_namespace::impl, mixing_checker{Kind::move, kQV10IntoY216, kTo254});
QVTS_REGISTER_FAMILY(qv_blend_xyzy_to_xyzy_by_plane_8u_namespace::impl, mixing_checker{Kind::blend, kPackedInto8, {}});
QVTS_REGISTER_FAMILY(qv_blend_xyzy_to_y216_by_plane_8u16u_namespace::impl, mixing_checker{Kind::blend, kPackedIntoY216, {}});
QVTS_REGISTER_FAMILY(qv_blend_y21x_to_y216_by_plane_16u_namespace::impl, mixing_checker{Kind::blend, kWordsIntoY216, {}});
QVTS_REGISTER_FAMILY(qv_blend_qv10_to_y216_by_plane_16u_namespace::impl, mixing_checker{Kind::blend, kQV10IntoY216, {}});

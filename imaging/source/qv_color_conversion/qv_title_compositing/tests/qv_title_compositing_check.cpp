// The title families in the kernel check: every row against row 0 over the
// checker's geometries, with sources that put the hard alphas (0, 1, 2,
// 127, 128, 254, 255) and colours at, below and above alpha in front. The
// conversions and adds are exact; titles back to BGRA use a reciprocal
// estimate, so there colour may differ by one, alpha never, and pixels of
// alpha 0 or 255 not at all.
#include "qv_color_conversion/qv_title_compositing/qv_title_compositing_families.h"

#include "qv_test_system/kernel_checkers.h"
#include "qv_test_system/kernel_registry.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qvts::GuardedImage;
using qvts::Values;

constexpr uint8_t kHardAlphas[] = {0, 1, 2, 127, 128, 254, 255};

// One BGRA or BGR pixel of the sources the families meet: hard alphas
// often, colours equal to, below and above alpha.
void title_like_pixel(uint8_t* p, size_t bytes, std::mt19937_64& rng)
{
    const uint64_t r = rng();
    const uint8_t a = (r & 1) ? kHardAlphas[(r >> 1) % std::size(kHardAlphas)] : static_cast<uint8_t>(r >> 8);
    for (size_t k = 0; k < 3; ++k) {
        const uint64_t c = rng();
        switch (c & 3) {
        case 0: p[k] = a; break;
        case 1: p[k] = a == 0 ? 0 : static_cast<uint8_t>((c >> 8) % (a + 1u)); break;
        default: p[k] = static_cast<uint8_t>(c >> 8); break;
        }
    }
    if (bytes == 4)
        p[3] = a;
}

qvts::ImageValueGenerator title_values(size_t bytes)
{
    return [bytes](GuardedImage& source, Values v, std::mt19937_64& rng) {
        qvts::GuardedPlane& plane = source.plane(0);
        if (v != Values::random) {
            qvts::fill_plane(plane, qvts::sample_kind(source.image()->format, 0), v, rng);
            return;
        }
        for (size_t y = 0; y < plane.height(); ++y)
            for (size_t x = 0; x + bytes <= plane.width(); x += bytes)
                title_like_pixel(plane.row(y) + x, bytes, rng);
    };
}

// Region alphas of a family's range, the ends and the middle first.
std::vector<std::vector<int64_t>> alphas(std::initializer_list<int64_t> values)
{
    std::vector<std::vector<int64_t>> out;
    for (int64_t v : values)
        out.push_back({v});
    return out;
}

qvts::image_pair_checker title_checker(eColorFormat source, std::vector<std::vector<int64_t>> extras)
{
    qvts::image_pair_checker c;
    c.destination = QV_FORMAT_BGRA;
    c.source = source;
    c.vectorStep = 64;
    c.extras = std::move(extras);
    c.values = title_values(source == QV_FORMAT_BGR ? 3 : 4);
    return c;
}

const auto kConversionAlphas = alphas({255, 0, 1, 127, 128, 254, 37});
// NP titles serve 0..254: the entry copies at 255, where the SSE4.1
// multiplier would wrap.
const auto kNpAlphas = alphas({254, 0, 1, 127, 128, 253, 37});
const auto kAddAlphas = alphas({255, 0, 1, 127, 128, 254, 256});

// Titles back to BGRA: the image pair cases, compared within one.
struct title_to_bgra_checker {
    qvts::image_pair_checker pairs = title_checker(QV_FORMAT_BGRA, {{}});

    template <class Check>
    std::vector<qvts::Workload> workloads(Check& check) const
    {
        return pairs.workloads(check);
    }

    // The first pixel where the row leaves the allowance, or "".
    static std::string compare(const qvts::GuardedPlane& title, const qvts::GuardedPlane& ref,
                               const qvts::GuardedPlane& row)
    {
        for (size_t y = 0; y < ref.height(); ++y)
            for (size_t x = 0; x + 4 <= ref.width(); x += 4) {
                const uint8_t a = title.row(y)[x + 3];
                for (size_t k = 0; k < 4; ++k) {
                    const int r = ref.row(y)[x + k], v = row.row(y)[x + k];
                    const bool exact = k == 3 || a == 0 || a == 255;
                    if (exact ? r != v : std::abs(r - v) > 1)
                        return "pixel " + std::to_string(x / 4) + " row " + std::to_string(y) + " byte " +
                               std::to_string(k) + ": reference " + std::to_string(r) + ", row " + std::to_string(v) +
                               " (title alpha " + std::to_string(a) + ")";
                }
            }
        return {};
    }

    template <class Check>
    void operator()(Check& check) const
    {
        for (const auto& c : pairs.cases()) {
            const std::string g = pairs.geometry(c);
            const IMAGE_FORMAT format{QV_FORMAT_BGRA, {c.width, c.height}, 0, 0, DEFAULT};
            GuardedImage title(format, c.layout), refOut(format, c.layout), rowOut(format, c.layout);
            std::mt19937_64 gen(check.rng()());
            pairs.values(title, c.values, gen);
            std::mt19937_64 fill(check.rng()());
            refOut.fill_random(fill);
            rowOut.plane(0).copy_from(refOut.plane(0));
            check.begin_case(g);
            check.reference(refOut.image(), title.image());
            check.row(rowOut.image(), title.image());
            std::string bad = compare(title.plane(0), refOut.plane(0), rowOut.plane(0));
            if (bad.empty() && !rowOut.plane(0).canaries_intact())
                bad = "wrote outside its rows";
            if (!bad.empty()) {
                check.fail(g, bad);
                return;
            }
        }
    }
};

} // namespace

QVTS_REGISTER_FAMILY(qv_convert_bgra_to_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGRA, kConversionAlphas));
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGRA, kConversionAlphas));
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_np_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGRA, kNpAlphas));
QVTS_REGISTER_FAMILY(qv_convert_bgra_to_np_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGRA, kNpAlphas));
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_title_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGR, kConversionAlphas));
QVTS_REGISTER_FAMILY(qv_convert_bgr_to_title_non_temporal_8u_namespace::impl, title_checker(QV_FORMAT_BGR, kConversionAlphas));
QVTS_REGISTER_FAMILY(qv_add_bgra_to_title_8u_namespace::impl, title_checker(QV_FORMAT_BGRA, kAddAlphas));
QVTS_REGISTER_FAMILY(qv_add_bgr_to_title_8u_namespace::impl, title_checker(QV_FORMAT_BGR, kAddAlphas));
QVTS_REGISTER_FAMILY(qv_convert_title_to_bgra_temporal_8u_namespace::impl, title_to_bgra_checker{});
QVTS_REGISTER_FAMILY(qv_convert_title_to_bgra_non_temporal_8u_namespace::impl, title_to_bgra_checker{});

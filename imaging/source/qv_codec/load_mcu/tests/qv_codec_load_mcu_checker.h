// The checker of the MCU load families: a row against row 0 on one image
// area, at every line offset and with steps that keep or break 16- and
// 32-byte alignment (both load paths), padded and negative; an area whose
// last byte lies right before an inaccessible page and exactly as many
// rows as the family reads, so any read outside it faults. MCU, chroma
// and alpha buffers start from the same random bytes in both runs and are
// compared whole, canaries included, so rows left unwritten must stay so.
// A second pass puts an inaccessible page right before the area's lowest
// byte, for either sign of the step.
// Rows only ever see width 16 (the entry points route every other width to
// row 0), so the area is always 16 pixels wide.
#pragma once

#include "qv_codec/load_mcu/qv_codec_load_mcu_families.h"
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace qv_codec_test {

// What one family reads and writes.
struct LoadGeometry {
    uint32_t rowBytes = 0;     // bytes of one area row
    uint32_t rows = 8;         // rows of a whole area
    bool readsHeight = false;  // loads `height` rows (1..8) instead of all
    uint32_t mcuSamples = 256; // samples written from psMCU[0] on
    bool alpha = false;        // writes 16 alpha bytes a row
    bool chroma420 = false;    // MPEG-2 4:2:0: chroma rows at psMCU[1], colorFormat read
};

constexpr bool contains(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

constexpr LoadGeometry load_geometry(std::string_view family)
{
    LoadGeometry g;
    const bool bgrx = contains(family, "_bgrx_") || contains(family, "_bgra_");
    const bool bgr = contains(family, "_bgr_");
    const bool y16ax = contains(family, "_y16a_") || contains(family, "_y16x_");
    const bool wide = contains(family, "_411_") && !contains(family, "_edge_");
    g.rowBytes = (bgr ? 48 : bgrx ? 64 : y16ax ? 48 : 32) * (wide ? 2 : 1);
    if (contains(family, "_411_") || (contains(family, "_420_") && contains(family, "_dv_"))) {
        g.rows = wide ? 8 : 16;
        g.mcuSamples = 384;
    } else if (contains(family, "_xyzy_")) {
        g.readsHeight = true;
        g.mcuSamples = 128;
        g.chroma420 = true;
    } else {
        // DV 4:2:2 references load 8 rows whatever height says, so the rows
        // are held to them at 8; every other 4:2:2 family loads height rows.
        g.readsHeight = !contains(family, "_dv_") || contains(family, "_y16_");
        g.mcuSamples = contains(family, "_mpeg2_") ? 384 : 256;
        g.alpha = contains(family, "_bgra_") || contains(family, "_y16a_");
    }
    return g;
}

enum class ImageFill { random, zero, full, alternate, yuvLevels };
inline constexpr ImageFill kImageFills[] = {ImageFill::random, ImageFill::zero, ImageFill::full, ImageFill::alternate,
                                            ImageFill::yuvLevels};
inline const char* name_of(ImageFill f)
{
    constexpr const char* names[] = {"random", "zero", "full", "alternate", "yuvlevels"};
    return names[static_cast<int>(f)];
}

inline void fill_image(qvts::GuardedPlane& plane, ImageFill f, std::mt19937_64& rng)
{
    static constexpr uint8_t levels[] = {0, 1, 16, 128, 235, 255};
    for (size_t y = 0; y < plane.height(); ++y) {
        uint8_t* row = plane.row(y);
        for (size_t x = 0; x < plane.width(); ++x) {
            switch (f) {
            case ImageFill::random: row[x] = static_cast<uint8_t>(rng()); break;
            case ImageFill::zero: row[x] = 0; break;
            case ImageFill::full: row[x] = 255; break;
            case ImageFill::alternate: row[x] = ((x + y) & 1) ? 255 : 0; break;
            case ImageFill::yuvLevels: row[x] = levels[rng() % 6]; break;
            }
        }
    }
}

// Both runs' outputs: MCU, chroma rows and alpha rows, each guarded.
struct LoadOutputs {
    qvts::GuardedBuffer mcu{512 * 2}, chroma{128 * 2}, alpha{8 * 32};
    uint8_t* pMcu;
    uint8_t* pChroma;
    uint8_t* pAlpha;
    size_t mcuBytes, alphaBytes;
    LoadOutputs(const LoadGeometry& g, size_t alphaStep)
        : pMcu(mcu.place(g.mcuSamples * 2, 0)), pChroma(chroma.place(128 * 2, 0)),
          pAlpha(alpha.place(8 * alphaStep, 0)), mcuBytes(g.mcuSamples * 2), alphaBytes(8 * alphaStep)
    {
    }
    void copy_from(const LoadOutputs& o)
    {
        std::memcpy(pMcu, o.pMcu, mcuBytes);
        std::memcpy(pChroma, o.pChroma, 256);
        std::memcpy(pAlpha, o.pAlpha, alphaBytes);
    }
};

// Empty when a and b agree, canaries included; else where they first differ.
inline std::string compare_outputs(const LoadOutputs& a, const LoadOutputs& b)
{
    auto first = [](const uint8_t* x, const uint8_t* y, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (x[i] != y[i])
                return static_cast<long>(i);
        return -1L;
    };
    char text[160];
    if (long i = first(a.pMcu, b.pMcu, a.mcuBytes); i >= 0) {
        int16_t x, y;
        std::memcpy(&x, a.pMcu + (i & ~1L), 2);
        std::memcpy(&y, b.pMcu + (i & ~1L), 2);
        std::snprintf(text, sizeof text, "MCU sample %ld (block %ld row %ld col %ld): reference %d, row %d", i / 2,
                      i / 128, (i / 16) % 8, (i / 2) % 8, x, y);
        return text;
    }
    if (long i = first(a.pChroma, b.pChroma, 256); i >= 0) {
        std::snprintf(text, sizeof text, "psMCU[1] sample %ld differs", i / 2);
        return text;
    }
    if (long i = first(a.pAlpha, b.pAlpha, a.alphaBytes); i >= 0) {
        std::snprintf(text, sizeof text, "alpha byte %ld: reference %d, row %d", i, a.pAlpha[i], b.pAlpha[i]);
        return text;
    }
    for (const auto* o : {&a, &b}) {
        if (!o->mcu.canaries_intact() || !o->chroma.canaries_intact() || !o->alpha.canaries_intact())
            return o == &a ? "the reference wrote past its buffers" : "the row wrote past its buffers";
    }
    return {};
}

// An area whose lowest byte follows an inaccessible page: a read before
// the first byte of the lowest row (row 0, or the last row for a negative
// step) faults. The guarded planes above catch reads past the highest byte.
class LowGuardedArea {
public:
    LowGuardedArea(uint32_t rowBytes, uint32_t rows, uint32_t pad, bool negative)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t pitch = rowBytes + pad, span = (rows - 1) * pitch + rowBytes;
        m_size = page + ((span + page - 1) / page) * page;
        void* map = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_map = map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
        if (m_map) {
            mprotect(m_map, page, PROT_NONE);
            m_lowest = m_map + page;
        }
        m_stride = negative ? -static_cast<ptrdiff_t>(pitch) : static_cast<ptrdiff_t>(pitch);
        m_origin = negative ? m_lowest + (rows - 1) * pitch : m_lowest;
        m_rows = rows;
        m_rowBytes = rowBytes;
    }
    ~LowGuardedArea()
    {
        if (m_map)
            munmap(m_map, m_size);
    }
    LowGuardedArea(const LowGuardedArea&) = delete;
    LowGuardedArea& operator=(const LowGuardedArea&) = delete;
    bool ok() const { return m_map != nullptr; }
    const uint8_t* origin() const { return m_origin; }
    ptrdiff_t stride() const { return m_stride; }
    void fill_random(std::mt19937_64& rng)
    {
        for (uint32_t y = 0; y < m_rows; ++y)
            qvts::fill_random(m_origin + y * m_stride, m_rowBytes, rng);
    }

private:
    uint8_t* m_map = nullptr;
    uint8_t* m_lowest = nullptr;
    uint8_t* m_origin = nullptr;
    size_t m_size = 0;
    ptrdiff_t m_stride = 0;
    uint32_t m_rows = 0, m_rowBytes = 0;
};

struct load_mcu_checker {
    template <class Check>
    void operator()(Check& check) const
    {
        const LoadGeometry g = load_geometry(check.family);
        auto& rng = check.rng();
        // Steps: a multiple of 32, of 16 only, and of neither (by padding).
        const uint32_t pads[] = {(32 - g.rowBytes % 32) % 32, (32 - g.rowBytes % 32) % 32 + 16, 5};
        const size_t offsets[] = {0, 1, 3, 8, 16, 32, 48, qvts::kEndAtGuard};
        static constexpr uint32_t formats[] = {QV_FORMAT_UYVY, QV_FORMAT_YUY2, QV_FORMAT_YVYU, QV_FORMAT_BGR,
                                               0xFFFFFFFFu};
        int failures = 0;
        for (uint32_t pad : pads)
            for (size_t offset : offsets)
                for (bool negative : {false, true})
                    for (uint32_t h = g.readsHeight ? 1 : 8; h <= 8; ++h) {
                        const uint32_t rows = g.readsHeight ? h : g.rows;
                        qvts::GuardedPlane image(g.rowBytes, rows, pad, negative, offset);
                        const size_t alphaStep = (h & 1) ? 16 : 32;
                        for (ImageFill fill : kImageFills) {
                            fill_image(image, fill, rng);
                            LoadOutputs ref(g, alphaStep), got(g, alphaStep);
                            qvts::fill_random(ref.pMcu, ref.mcuBytes, rng);
                            qvts::fill_random(ref.pChroma, 256, rng);
                            qvts::fill_random(ref.pAlpha, ref.alphaBytes, rng);
                            got.copy_from(ref);
                            const uint32_t format = formats[rng() % 5];
                            auto record = [&](LoadOutputs& o) {
                                QV_LOAD_MCU r{};
                                r.psMCU[0] = reinterpret_cast<int16_t*>(o.pMcu);
                                r.psMCU[1] = reinterpret_cast<int16_t*>(o.pChroma);
                                r.pbImage[0] = image.origin();
                                r.imageStep = image.stride();
                                r.width = 16;
                                // A family that reads neither gets any height.
                                r.height = g.readsHeight || g.rows == 8 ? h : static_cast<uint32_t>(rng() % 9);
                                r.pbAlpha = o.pAlpha;
                                r.alphaStep = static_cast<ptrdiff_t>(alphaStep);
                                r.colorFormat = static_cast<eColorFormat>(format);
                                r.mcuColorSpace = static_cast<eColorSpace>(rng() & 0xFFFF);
                                return r;
                            };
                            const std::string geometry = "w16_h" + std::to_string(h) + "_off" +
                                                         (offset == qvts::kEndAtGuard ? std::string("guard")
                                                                                      : std::to_string(offset)) +
                                                         "_step" + std::to_string(image.stride()) + "_" +
                                                         name_of(fill) + (g.chroma420 ? "_cf" + std::to_string(format) : "");
                            if constexpr (requires { check.begin_case(geometry); })
                                check.begin_case(geometry);
                            const QV_LOAD_MCU a = record(ref), b = record(got);
                            check.reference(&a);
                            check.row(&b);
                            if (std::string d = compare_outputs(ref, got); !d.empty()) {
                                check.fail(geometry, d);
                                if (++failures >= 8)
                                    return;
                            }
                        }
                    }
        // Nothing read before the area's lowest byte, either step sign.
        for (bool negative : {false, true})
            for (uint32_t h = g.readsHeight ? 1 : 8; h <= 8; ++h) {
                const uint32_t rows = g.readsHeight ? h : g.rows;
                LowGuardedArea image(g.rowBytes, rows, pads[2], negative);
                if (!image.ok()) {
                    check.fail("lowguard", "no mapping for the area");
                    return;
                }
                image.fill_random(rng);
                const size_t alphaStep = 16;
                LoadOutputs ref(g, alphaStep), got(g, alphaStep);
                qvts::fill_random(ref.pMcu, ref.mcuBytes, rng);
                qvts::fill_random(ref.pChroma, 256, rng);
                qvts::fill_random(ref.pAlpha, ref.alphaBytes, rng);
                got.copy_from(ref);
                auto record = [&](LoadOutputs& o) {
                    QV_LOAD_MCU r{};
                    r.psMCU[0] = reinterpret_cast<int16_t*>(o.pMcu);
                    r.psMCU[1] = reinterpret_cast<int16_t*>(o.pChroma);
                    r.pbImage[0] = image.origin();
                    r.imageStep = image.stride();
                    r.width = 16;
                    r.height = h;
                    r.pbAlpha = o.pAlpha;
                    r.alphaStep = static_cast<ptrdiff_t>(alphaStep);
                    r.colorFormat = QV_FORMAT_UYVY;
                    return r;
                };
                const std::string geometry = "w16_h" + std::to_string(h) + "_lowguard_step" + std::to_string(image.stride());
                if constexpr (requires { check.begin_case(geometry); })
                    check.begin_case(geometry);
                const QV_LOAD_MCU a = record(ref), b = record(got);
                check.reference(&a);
                check.row(&b);
                if (std::string d = compare_outputs(ref, got); !d.empty()) {
                    check.fail(geometry, d);
                    return;
                }
            }
    }
};

} // namespace qv_codec_test

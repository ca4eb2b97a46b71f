// The checker of the MCU save families: a row against row 0 on one MCU, on
// image areas at line offsets 0, 1, 16 and 32 and right before an
// inaccessible page, with steps that are multiples of 64, of 16 only and of
// neither (the streaming, aligned and unaligned store paths), either sign.
// Both images start from the same random bytes and are compared whole,
// canaries included, so rows left unwritten must stay so. Samples are
// random over all of int16, random within the nominal range, and extremes.
// Rows only ever see width 16 (the entry points send every other width to
// row 0); the families that read a height get every height a row may see.
#pragma once

#include "qv_codec/save_mcu/qv_codec_save_mcu_families.h"
#include "qv_test_system/guarded_buffer.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace qv_codec_test {

constexpr bool has(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

// What one family writes and reads.
struct SaveGeometry {
    uint32_t rowBytes = 32;
    uint32_t rows = 8;
    bool readsHeight = false;  // writes `height` rows
    bool evenHeights = false;  // rows see even heights only (4:2:0 motion JPEG)
    bool dv12 = false;         // a chroma plane of 8 rows of 16 bytes at pbImage[1]
    bool mpeg2 = false;        // samples are 0..255 codes
    uint32_t mcuSamples = 384; // samples read from psMCU on
};

constexpr SaveGeometry save_geometry(std::string_view family)
{
    SaveGeometry g;
    const bool wide = has(family, "_411_") && !has(family, "_edge_");
    const uint32_t w = wide ? 32 : 16;
    if (has(family, "_bgr_"))
        g.rowBytes = 3 * w;
    else if (has(family, "_bgr0_") || has(family, "_bgra_") || has(family, "_ayuv_") || has(family, "_0yuv_"))
        g.rowBytes = 4 * w;
    else if (has(family, "_y41p_"))
        g.rowBytes = 3 * w / 2;
    else if (has(family, "_y16a_") || has(family, "_y160_"))
        g.rowBytes = 48;
    else if (has(family, "_dv12_"))
        g.rowBytes = 16;
    else
        g.rowBytes = 2 * w;
    if (has(family, "_411_"))
        g.rows = wide ? 8 : 16;
    else if (has(family, "_420_") && (has(family, "_dv_") || has(family, "_mjpg_")))
        g.rows = 16;
    g.readsHeight = has(family, "_mjpg_") || has(family, "_mpeg2_");
    g.evenHeights = has(family, "_420_") && has(family, "_mjpg_");
    g.dv12 = has(family, "_dv12_");
    g.mpeg2 = has(family, "_mpeg2_");
    if (has(family, "_xyzy_"))
        g.mcuSamples = 128;
    else if (has(family, "_422_") && !g.mpeg2)
        g.mcuSamples = 256;
    return g;
}

enum class SampleFill { any, nominal, extremes };

inline void fill_samples(int16_t* p, size_t n, SampleFill f, bool mpeg2, std::mt19937_64& rng)
{
    for (size_t i = 0; i < n; ++i) {
        switch (f) {
        case SampleFill::any: p[i] = static_cast<int16_t>(rng()); break;
        case SampleFill::nominal:
            p[i] = static_cast<int16_t>(static_cast<int>(rng() % 512) + (mpeg2 ? -128 : -256));
            break;
        case SampleFill::extremes: {
            static constexpr int16_t v[] = {-32768, 32767, -257, -256, 255, 256, 0, -1, 383, 384, -128, -129};
            p[i] = v[rng() % std::size(v)];
            break;
        }
        }
    }
}

struct save_mcu_checker {
    template <class Check>
    void operator()(Check& check) const
    {
        const SaveGeometry g = save_geometry(check.family);
        auto& rng = check.rng();
        const uint32_t pad64 = (64 - g.rowBytes % 64) % 64;
        const uint32_t pads[] = {pad64, pad64 + 16, pad64 + 5};
        const size_t offsets[] = {0, 1, 16, 32, qvts::kEndAtGuard};
        // The MCU, chroma and alpha inputs end right before an inaccessible
        // page, so a row reading past what its family reads faults.
        qvts::GuardedBuffer mcuBuf(512 * 2), chromaBuf(128 * 2), alphaBuf(8 * 16);
        auto* mcu = reinterpret_cast<int16_t*>(mcuBuf.place(g.mcuSamples * 2, qvts::kEndAtGuard));
        auto* chroma = reinterpret_cast<int16_t*>(chromaBuf.place(128 * 2, qvts::kEndAtGuard));
        uint8_t* alpha = alphaBuf.place(8 * 16, qvts::kEndAtGuard);
        int failures = 0;
        for (uint32_t pad : pads)
            for (size_t offset : offsets)
                for (bool negative : {false, true})
                    for (uint32_t h = g.readsHeight ? 0 : g.rows; h <= g.rows; h += g.evenHeights ? 2 : 1) {
                        for (SampleFill fill : {SampleFill::any, SampleFill::nominal, SampleFill::extremes}) {
                            qvts::GuardedPlane ref(g.rowBytes, g.rows, pad, negative, offset);
                            qvts::GuardedPlane got(g.rowBytes, g.rows, pad, negative, offset);
                            qvts::GuardedPlane ref2(16, g.dv12 ? 8 : 1, g.rowBytes + pad - 16, negative, offset);
                            qvts::GuardedPlane got2(16, g.dv12 ? 8 : 1, g.rowBytes + pad - 16, negative, offset);
                            ref.fill_random(rng);
                            got.copy_from(ref);
                            ref2.fill_random(rng);
                            got2.copy_from(ref2);
                            fill_samples(mcu, g.mcuSamples, fill, g.mpeg2, rng);
                            fill_samples(chroma, 128, fill, g.mpeg2, rng);
                            qvts::fill_random(alpha, 8 * 16, rng);
                            auto record = [&](qvts::GuardedPlane& image, qvts::GuardedPlane& plane2) {
                                QV_SAVE_MCU r{};
                                r.pbImage[0] = image.origin();
                                r.pbImage[1] = plane2.origin();
                                r.imageStep = image.stride();
                                r.psMCU = mcu;
                                r.psMCUChroma = chroma;
                                r.width = 16;
                                r.height = g.readsHeight ? h : static_cast<uint32_t>(rng() % 17);
                                r.pbAlpha = alpha;
                                r.alphaStep = 16;
                                r.colorFormat = static_cast<eColorFormat>(rng() % 12);
                                r.colorSpace = static_cast<eColorSpace>(rng() & 0xFFFF);
                                return r;
                            };
                            const QV_SAVE_MCU a = record(ref, ref2);
                            QV_SAVE_MCU b = a;
                            b.pbImage[0] = got.origin();
                            b.pbImage[1] = got2.origin();
                            static constexpr const char* fills[] = {"any", "nominal", "extremes"};
                            const std::string geometry =
                                std::to_string(g.rowBytes) + "B_h" + std::to_string(h) + "_off" +
                                (offset == qvts::kEndAtGuard ? std::string("guard") : std::to_string(offset)) + "_step" +
                                std::to_string(ref.stride()) + "_" + fills[static_cast<int>(fill)];
                            check.reference(&a);
                            check.row(&b);
                            std::string detail;
                            char text[160];
                            if (auto d = ref.first_difference(got); d.y >= 0) {
                                std::snprintf(text, sizeof text, "image row %td byte %td: reference %d, row %d", d.y,
                                              d.x, ref.row(d.y)[d.x], got.row(d.y)[d.x]);
                                detail = text;
                            } else if (auto d2 = ref2.first_difference(got2); d2.y >= 0) {
                                std::snprintf(text, sizeof text, "chroma plane row %td byte %td differs", d2.y, d2.x);
                                detail = text;
                            } else if (!got.canaries_intact() || !got2.canaries_intact()) {
                                detail = "the row wrote outside the area";
                            } else if (!ref.canaries_intact() || !ref2.canaries_intact()) {
                                detail = "the reference wrote outside the area";
                            }
                            if (!detail.empty()) {
                                check.fail(geometry, detail);
                                if (++failures >= 8)
                                    return;
                            }
                        }
                    }
    }
};

} // namespace qv_codec_test

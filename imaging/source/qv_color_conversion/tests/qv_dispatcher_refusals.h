// The refusal drivers of the per-source dispatcher tests: every destination
// code through a source's dispatcher, and a table of refused conversions
// through the front end, each checking that a refusal writes nothing.
#pragma once

#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_test_system/guarded_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace qv_conversion_tests {

// Null for a format without a layout.
inline std::unique_ptr<qvts::GuardedImage> MaybeImage(const IMAGE_FORMAT& format)
{
    try {
        return std::make_unique<qvts::GuardedImage>(format, qvts::PlaneLayout{});
    } catch (const std::invalid_argument&) {
        return nullptr;
    }
}

// The bytes inside every plane, row by row.
inline std::vector<std::vector<uint8_t>> Snapshot(const qvts::GuardedImage& image)
{
    std::vector<std::vector<uint8_t>> out;
    for (size_t p = 0; p < image.planes(); ++p) {
        if (!image.has_plane(p))
            continue;
        const auto& plane = image.plane(p);
        for (size_t y = 0; y < plane.height(); ++y)
            out.emplace_back(plane.row(y), plane.row(y) + plane.width());
    }
    return out;
}

struct DestinationSweep {
    eQvStatus (*dispatcher)(const IMAGE*, const IMAGE*);
    eColorFormat source;
    std::function<bool(uint32_t code)> served;
    // The descriptor of an image of code (source or destination).
    std::function<IMAGE_FORMAT(uint32_t code, uint32_t width, uint32_t height)> format;
    std::function<void(const IMAGE&)> fillSource;
    // The front end too, at size zero.
    bool frontEndAtZero = false;
};

// Every destination code to three past the last: at size zero with
// placeholder planes, as the component's probe hands them in (nothing may
// be touched), then on a 32 x 2 frame, where a served code converts inside
// its planes and any other answers -3 and leaves every byte as it was.
inline void ExpectStatusOfEveryDestinationCode(const DestinationSweep& s)
{
    for (uint32_t code = 0; code < QV_NUMBER_OF_COLOR_FORMATS + 3; ++code) {
        SCOPED_TRACE(testing::Message() << "source " << s.source << " destination " << code);
        const eQvStatus expected = s.served(code) ? QV_STATUS_OK : QV_ERROR_BAD_FORMAT;

        IMAGE probeDestination{}, probeSource{};
        probeDestination.format = s.format(code, 0, 0);
        probeSource.format = s.format(s.source, 0, 0);
        probeDestination.pvPlane[0] = probeSource.pvPlane[0] = reinterpret_cast<void*>(uintptr_t{1});
        EXPECT_EQ(s.dispatcher(&probeDestination, &probeSource), expected) << "at 0x0";
        if (s.frontEndAtZero) {
            EXPECT_EQ(::qvConvertImage(&probeDestination, &probeSource), expected) << "at 0x0";
        }

        qvts::GuardedImage source(s.format(s.source, 32, 2), qvts::PlaneLayout{});
        s.fillSource(*source.image());
        const auto destination = MaybeImage(s.format(code, 32, 2));
        if (!destination) {
            std::vector<uint8_t> bytes(4096, 0xA5);
            IMAGE raw{};
            raw.format = s.format(code, 32, 2);
            raw.pvPlane[0] = bytes.data();
            raw.planeStride[0] = 128;
            EXPECT_EQ(s.dispatcher(&raw, source.image()), QV_ERROR_BAD_FORMAT);
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xA5; }));
            continue;
        }
        std::mt19937_64 rng(code);
        destination->fill_random(rng);
        const auto before = Snapshot(*destination);
        EXPECT_EQ(s.dispatcher(destination->image(), source.image()), expected);
        EXPECT_EQ(destination->damage(), "");
        if (expected != QV_STATUS_OK) {
            EXPECT_EQ(Snapshot(*destination), before) << "written on a refusal";
        }
    }
}

struct Refusal {
    const char* why;
    eColorFormat source, destination;
    uint32_t width, height, destinationHeight;
    eQvStatus expected;
};

// Each refused conversion through the front end: the status, and nothing
// written. make gives an image of a code and size for a source code;
// fillSource fills the source.
inline void ExpectRefusalsWriteNothing(
    std::initializer_list<Refusal> cases,
    const std::function<std::unique_ptr<qvts::GuardedImage>(eColorFormat code, uint32_t width, uint32_t height,
                                                            eColorFormat source)>& make,
    const std::function<void(qvts::GuardedImage& source, std::mt19937_64& rng)>& fillSource)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto source = make(c.source, c.width, c.height, c.source);
        const auto destination = make(c.destination, c.width, c.destinationHeight, c.source);
        ASSERT_TRUE(source && destination);
        std::mt19937_64 rng(1);
        fillSource(*source, rng);
        destination->fill_random(rng);
        const auto before = Snapshot(*destination);
        EXPECT_EQ(::qvConvertImage(destination->image(), source->image()), c.expected);
        EXPECT_EQ(Snapshot(*destination), before);
        EXPECT_EQ(destination->damage(), "");
    }
}

// Every served destination of every source (each with .format and
// .dispatcher; served(source) names its destination codes): a destination
// of random bytes converted by the source's dispatcher and then by
// qvConvertImage, checked by expect(destination, source) after each call
// (refilled between) when checkEach, else once after both; no guard
// damaged. format(code, source code) gives an image's format; fillSource
// fills the source.
template <class Sources, class Served>
void ExpectServedDestinationsConvert(const Sources& sources, Served served,
                                     const std::function<IMAGE_FORMAT(eColorFormat code, eColorFormat source)>& format,
                                     const std::function<void(const IMAGE& source)>& fillSource,
                                     const std::function<void(const IMAGE& destination, const IMAGE& source)>& expect,
                                     bool checkEach)
{
    for (const auto& s : sources)
        for (const eColorFormat f : served(s)) {
            SCOPED_TRACE(testing::Message() << "source " << s.format << " destination " << f);
            qvts::GuardedImage source(format(s.format, s.format), qvts::PlaneLayout{});
            fillSource(*source.image());
            qvts::GuardedImage destination(format(f, s.format), qvts::PlaneLayout{});
            std::mt19937_64 rng(f);
            destination.fill_random(rng);
            ASSERT_EQ(s.dispatcher(destination.image(), source.image()), QV_STATUS_OK);
            if (checkEach) {
                expect(*destination.image(), *source.image());
                destination.fill_random(rng);
            }
            ASSERT_EQ(::qvConvertImage(destination.image(), source.image()), QV_STATUS_OK);
            expect(*destination.image(), *source.image());
            EXPECT_EQ(destination.damage(), "");
        }
}

} // namespace qv_conversion_tests

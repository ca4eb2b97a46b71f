// The decoder fuzz target's converter stand-ins against the libraries they stand in for: on the
// decoder's source layouts, crops and I420 destinations, both answer one status and write the
// same destination bytes, so the fuzz target refuses and reaches what the decoder really would.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_services/qv_color_conversion.h"

// The stand-ins under names of their own, beside the libraries' functions in one program.
#define qvConvertY422Image StandInConvertY422Image
#define qvConvertIMC4Image StandInConvertIMC4Image
#define qvConvertS420Image StandInConvertS420Image
#define qvConvertS422Image StandInConvertS422Image
#define qvCreateImageConverter StandInCreateImageConverter
#include "h264_fuzz_converter_standin.cpp"
#undef qvConvertY422Image
#undef qvConvertIMC4Image
#undef qvConvertS420Image
#undef qvConvertS422Image
#undef qvCreateImageConverter

namespace {

// The conversion unit's function, once over each set of dispatchers.
eQvStatus LibraryFunction(const IMAGE* d, const IMAGE* s) {
    switch (s->format.colorFormat) {
        case QV_FORMAT_Y422: return qvConvertY422Image(d, s);
        case QV_FORMAT_IMC4: return qvConvertIMC4Image(d, s);
        case QV_FORMAT_S420: return qvConvertS420Image(d, s);
        case QV_FORMAT_S422: return qvConvertS422Image(d, s);
        default: return QV_ERROR_UNSUPPORTED;
    }
}

eQvStatus StandInFunction(const IMAGE* d, const IMAGE* s) {
    switch (s->format.colorFormat) {
        case QV_FORMAT_Y422: return StandInConvertY422Image(d, s);
        case QV_FORMAT_IMC4: return StandInConvertIMC4Image(d, s);
        case QV_FORMAT_S420: return StandInConvertS420Image(d, s);
        case QV_FORMAT_S422: return StandInConvertS422Image(d, s);
        default: return QV_ERROR_UNSUPPORTED;
    }
}

struct Case {
    const char* name;
    eColorFormat format;
    uint32_t width, height;  // the frame's luma size
    qvRegion crop;           // width 0: no crop
    qvSize destination;
};

constexpr Case kCases[] = {
    {"imc4_equal", QV_FORMAT_IMC4, 64, 48, {}, {64, 48}},
    {"imc4_smaller", QV_FORMAT_IMC4, 176, 144, {}, {64, 48}},  // resized in the source's layout first
    {"imc4_larger", QV_FORMAT_IMC4, 32, 16, {}, {200, 120}},   // converted first
    {"imc4_width_only", QV_FORMAT_IMC4, 64, 48, {}, {32, 48}},
    {"imc4_cropped", QV_FORMAT_IMC4, 64, 48, {2, 4, 58, 38}, {176, 144}},
    {"imc4_cropped_equal", QV_FORMAT_IMC4, 80, 48, {16, 2, 64, 44}, {64, 44}},
    {"imc4_odd_destination", QV_FORMAT_IMC4, 32, 16, {}, {33, 16}},
    {"imc4_one_pair", QV_FORMAT_IMC4, 32, 16, {}, {2, 2}},
    {"s420_equal", QV_FORMAT_S420, 48, 32, {}, {48, 32}},
    {"s420_resized", QV_FORMAT_S420, 48, 32, {4, 2, 40, 28}, {64, 48}},
    {"y422_equal", QV_FORMAT_Y422, 32, 32, {}, {32, 32}},
    {"y422_resized", QV_FORMAT_Y422, 32, 32, {}, {64, 48}},
    {"s422_equal", QV_FORMAT_S422, 32, 16, {}, {32, 16}},  // no 4:2:2 deep source reaches I420
    {"s422_resized", QV_FORMAT_S422, 32, 16, {}, {200, 120}},
};

// The frame as the conversion unit describes it: one buffer for 4:2:0, three planes of one pitch
// for 4:2:2, the pitch wider than the row as the decoder's frames are.
struct Source {
    std::vector<uint8_t> bytes;
    IMAGE image{};
};

std::unique_ptr<Source> MakeSource(const Case& c, std::mt19937& random) {
    auto s = std::make_unique<Source>();
    const bool deep = c.format == QV_FORMAT_S420 || c.format == QV_FORMAT_S422;
    const ptrdiff_t pitch = ptrdiff_t(c.width + 32) * (deep ? 2 : 1);
    const bool planes422 = c.format == QV_FORMAT_Y422 || c.format == QV_FORMAT_S422;
    s->bytes.resize(size_t(pitch) * c.height * (planes422 ? 3 : 2));
    for (auto& b : s->bytes)
        b = static_cast<uint8_t>(random());
    if (deep)  // samples of 10 bits
        for (size_t i = 1; i < s->bytes.size(); i += 2)
            s->bytes[i] &= 3;
    s->image.format.colorFormat = c.format;
    s->image.format.dimension = {c.width, c.height};
    if (deep) {
        s->image.format.bitDepthMinus8 = 2;
        s->image.format.bitDepthChromaMinus8 = 2;
    }
    if (planes422) {
        for (int p = 0; p < 3; ++p) {
            s->image.pvPlane[p] = s->bytes.data() + size_t(p) * size_t(pitch) * c.height;
            s->image.planeStride[p] = pitch;
        }
    } else {
        EXPECT_EQ(qvSetUpImageByPitch(&s->image, s->bytes.data(), pitch), QV_STATUS_OK);
    }
    if (c.crop.width != 0) {
        EXPECT_EQ(qvSetImageRegion(&s->image, c.crop), QV_STATUS_OK);
    }
    return s;
}

struct Outcome {
    eQvStatus status;
    std::vector<bool> written;  // per byte of the destination buffer, padding included
};

// Two runs into buffers filled apart: a byte the converter writes comes out equal in both.
Outcome Convert(IBasicInterface* (*create)(), conversion_function_t function, const IMAGE& source, qvSize size) {
    IMAGE_FORMAT format{};
    format.colorFormat = QV_FORMAT_I420;
    format.dimension = size;
    const size_t bytes = qvGetImageSizeAligned(&format, 64);
    std::vector<uint8_t> runs[2];
    eQvStatus statuses[2];
    for (int run = 0; run < 2; ++run) {
        const BasicInterfacePtr object = TakeOwnership(create());
        const auto converter = QueryInterface<IImageConverter>(object);
        EXPECT_TRUE(converter);
        if (!converter)
            return {QV_ERROR_ALLOCATION, {}};
        EXPECT_EQ(converter->Initialize(function), QV_STATUS_OK);
        runs[run].assign(bytes, run == 0 ? 0x00 : 0xFF);
        IMAGE destination{};
        destination.format = format;
        EXPECT_EQ(qvSetUpImageBySize(&destination, runs[run].data(), bytes), QV_STATUS_OK);
        statuses[run] = converter->ConvertImage(destination, source);
    }
    EXPECT_EQ(statuses[0], statuses[1]);
    Outcome o{statuses[0], std::vector<bool>(bytes)};
    for (size_t i = 0; i < bytes; ++i)
        o.written[i] = runs[0][i] == runs[1][i];
    return o;
}

TEST(H264FuzzConverterStandIn, AnswersAndWritesAsTheLibraries) {
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto source = MakeSource(c, random);
        const Outcome library = Convert(&qvCreateImageConverter, &LibraryFunction, source->image, c.destination);
        const Outcome standIn = Convert(&StandInCreateImageConverter, &StandInFunction, source->image, c.destination);
        EXPECT_EQ(standIn.status, library.status);
        EXPECT_TRUE(standIn.written == library.written) << "the written bytes differ";
    }
}

// Refusals of the dispatchers themselves, on descriptors the converter would not hand over.
TEST(H264FuzzConverterStandIn, RefusesAsTheLibraries) {
    std::vector<uint8_t> bytes(64 * 48 * 2);
    IMAGE imc4{};
    imc4.format.colorFormat = QV_FORMAT_IMC4;
    imc4.format.dimension = {32, 16};
    ASSERT_EQ(qvSetUpImageByPitch(&imc4, bytes.data(), 64), QV_STATUS_OK);
    IMAGE i420{};
    i420.format.colorFormat = QV_FORMAT_I420;
    i420.format.dimension = {32, 16};
    ASSERT_EQ(qvSetUpImageByPitch(&i420, bytes.data() + 64 * 24, 32), QV_STATUS_OK);

    IMAGE shortPitch = i420;
    shortPitch.planeStride[0] = 16;
    IMAGE noPlane = i420;
    noPlane.pvPlane[2] = nullptr;
    noPlane.pvPlane[1] = nullptr;
    noPlane.pvPlane[0] = nullptr;
    IMAGE otherSize = i420;
    otherSize.format.dimension = {32, 18};
    IMAGE nv11 = i420;
    nv11.format.colorFormat = QV_FORMAT_NV11;
    const struct {
        const char* name;
        const IMAGE* destination;
        const IMAGE* source;
    } rows[] = {
        {"null destination", nullptr, &imc4},
        {"null source", &i420, nullptr},
        {"source of another format", &i420, &i420},
        {"other size", &otherSize, &imc4},
        {"short destination pitch", &shortPitch, &imc4},
        {"destination without planes", &noPlane, &imc4},
        {"destination the table lacks", &nv11, &imc4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(StandInConvertIMC4Image(r.destination, r.source), qvConvertIMC4Image(r.destination, r.source));
    }
}

}  // namespace

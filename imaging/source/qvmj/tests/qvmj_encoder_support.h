// Test-only helpers of the encoder tests: source pictures in every format the
// encoder reads, one-call encodes of a frame through the core, our decoder's
// UYVY output, and which source lines each coded picture stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qv_test_system/codec_oracle.h"
#include "qvmj/CEncoderQVMJMultiThreads.h"

namespace qvmjtest {

using QuovantSoftware::qvmj::APP1_ENTRY;
using QuovantSoftware::qvmj::eMode;

// A picture in one of the library's formats over a buffer of its own (minimum
// pitch; BGR and BGRA stored bottom-up, as the library keeps them).
struct Picture {
    std::vector<uint8_t> buffer;
    IMAGE image{};
    Picture(eColorFormat format, uint32_t width, uint32_t height);
    Picture(const Picture& o) : buffer(o.buffer), image(o.image) { image.pvPlane[0] = buffer.data(); }
    Picture& operator=(const Picture&) = delete;
    uint32_t width() const { return image.format.dimension.width; }
    uint32_t height() const { return image.format.dimension.height; }
    // Line y of the picture counted from the top, wherever it is stored.
    uint8_t* line(uint32_t y);
    const uint8_t* line(uint32_t y) const { return const_cast<Picture*>(this)->line(y); }
    size_t lineBytes() const { return size_t(image.planeStride[0]); }
};

// A smooth UYVY picture with some detail, different on every line.
std::vector<uint8_t> MakeUyvy(uint32_t W, uint32_t H);
Picture UyvyPicture(uint32_t W, uint32_t H);
// The same content in another format, through the library's converters.
Picture Converted(const Picture& uyvy, eColorFormat format);
const char* FormatName(eColorFormat format);

// Which source line picture p (of pictures 1 or 2) takes as its line j: the
// field walk with the order change (flag 1, read mode Frame only: the picture
// moves down one line, the last line of field 1 coming round to line 0) and
// the swap of the two pictures' sources (flag 16).
uint32_t SourceLine(uint32_t p, uint32_t j, uint32_t pictures, uint32_t H, uint32_t flags, eMode readMode);
// The lines of picture p of a frame as a picture of its own.
Picture CodedPicture(const Picture& frame, uint32_t p, uint32_t pictures, uint32_t flags, eMode readMode);

struct EncodeOptions {
    eMode readMode = QuovantSoftware::qvmj::Frame;
    eMode encMode = QuovantSoftware::qvmj::Frame;
    uint32_t quality = 8000;
    size_t capacity = 0; // 0 without an output buffer: roomy
    size_t threads = 0;  // 0: the serial coder, else the threaded core
    uint32_t flags = 0;  // eVideoEncodingFlags
    uint8_t* output = nullptr; // a caller's buffer of capacity bytes instead of one of our own
    // A core to reuse (Init already called; threads then says nothing).
    QuovantSoftware::qvmj::CEncoderQVMJSingleThread* encoder = nullptr;
};

struct Encoded {
    HRESULT hr = E_FAIL;
    std::vector<uint8_t> frame;
    size_t sizes[2] = {};
    uint32_t entries[2] = {};
    std::vector<APP1_ENTRY> table[2];
    uint32_t biSizeImage = 0; // the output header's after the call
};

// One frame through a fresh core. In read mode Fields the two field images
// are made from the frame's lines (field f from lines f, f + 2, ...).
Encoded Encode(const Picture& frame, const EncodeOptions& o);
// UYVY lines in a vector (the older tests' sources).
Encoded Encode(const std::vector<uint8_t>& uyvy, uint32_t W, uint32_t H, eMode encMode, uint32_t quality,
               size_t capacity = 0, size_t threads = 0);

// Our decoder core's UYVY output of a frame (threads 0: the serial core).
std::vector<uint8_t> DecodeOurs(const std::vector<uint8_t>& frame, uint32_t W, uint32_t H, size_t threads);

// Y, Cb, Cr planes (4:2:2) of the UYVY lines line0, line0 + step, ...
qvts::OraclePicture PlanesOfUyvy(const std::vector<uint8_t>& uyvy, uint32_t W, uint32_t lines, uint32_t line0,
                                 uint32_t step);
// The planes of a YUV picture's lines SourceLine(p, 0 ...) as one picture.
qvts::OraclePicture SourcePlanes(const Picture& yuv, uint32_t p, uint32_t pictures, uint32_t flags, eMode readMode);

void ExpectWithin(const qvts::OraclePicture& a, const qvts::OraclePicture& b, int maxDiff, double minPsnr,
                  const std::string& what);

// Bytes [begin, begin + size) of picture p of an encoded frame.
std::vector<uint8_t> PictureBytes(const Encoded& e, int p);

} // namespace qvmjtest

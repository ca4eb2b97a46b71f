// A client program of the installed development files, built with nothing
// but pkg-config's qvruntime flags: it creates the image converter by class
// through the registration links and turns one UYVY picture into BGRA.
// Exit 0 when the picture came out right.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "qv/QVSmartPtr.h"
#include "qvcvi/IConvertImage.h"
#include "qvcvi/QVConvertImage.h"

namespace {

constexpr int32_t FourCC(char a, char b, char c, char d) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(a)) |
                                static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24);
}

}  // namespace

int main() {
    qv::QVSmartPtr<qvcvi::IConvertImage> convert;
    HRESULT hr = convert.CoCreateInstance(qvcvi::CLSID_ConvertImage);
    if (hr != S_OK || !convert) {
        std::printf("CoCreateInstance(CLSID_ConvertImage) failed: 0x%08x\n", static_cast<unsigned>(hr));
        return 1;
    }

    // Video levels: luma 235 is white and 16 black, chroma 128 is no colour,
    // so the left half must come out (255, 255, 255) and the right (0, 0, 0)
    // in any of the usual matrices.
    constexpr int32_t width = 32, height = 4;
    std::vector<uint8_t> uyvy(size_t{2} * width * height), bgra(size_t{4} * width * height, 0x5A);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; x += 2) {
            uint8_t* p = &uyvy[size_t{2} * (size_t(y) * width + x)];
            uint8_t luma = x < width / 2 ? 235 : 16;
            p[0] = 128;
            p[1] = luma;
            p[2] = 128;
            p[3] = luma;
        }
    hr = convert->ConvertImage(bgra.data(), uyvy.data(), width, height, 4 * width, 2 * width,
                               FourCC('B', 'G', 'R', 'A'), FourCC('U', 'Y', 'V', 'Y'));
    if (hr != S_OK) {
        std::printf("ConvertImage UYVY to BGRA failed: 0x%08x\n", static_cast<unsigned>(hr));
        return 1;
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = &bgra[size_t{4} * (size_t(y) * width + x)];
            int want = x < width / 2 ? 255 : 0;
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - want) > 1) {
                    std::printf("pixel (%d, %d) is (%d, %d, %d), not %d\n", x, y, p[2], p[1], p[0], want);
                    return 1;
                }
        }
    std::printf("ConvertImage: %dx%d UYVY to BGRA through the registrations\n", width, height);
    return 0;
}
